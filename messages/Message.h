// The base of every wire record, the reply base with its validity flag, the two keyless replies, and what
// makes a record a request.
#pragma once

#include "messages/FieldList.h"
#include "messages/FixedString.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quillmere::Models {

enum class RequestValidityState : std::int32_t { Valid = 0, Invalid = 1 };

const char* RequestValidityStateName(RequestValidityState value);

// Abstract base of every record that travels as a top-level union value.
struct Message {
    Message() = default;
    Message(const Message&) = default;
    Message(Message&&) = default;
    Message& operator=(const Message&) = default;
    Message& operator=(Message&&) = default;
    virtual ~Message() = default;

    // The record's type name, e.g. "FindMatchRequest" (used in log lines).
    virtual const char* TypeName() const = 0;
    // A deep copy; the request layer keeps re-sendable copies of unfinished requests.
    virtual std::unique_ptr<Message> Clone() const = 0;
};

// Implements TypeName and Clone for a concrete record type Derived, deriving from Base.
template <class Derived, FixedString Name, class Base = Message>
struct MessageRecord : Base {
    static constexpr std::string_view RecordName = Name.View();

    const char* TypeName() const override { return Name.Text; }
    std::unique_ptr<Message> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Every reply derives from this; "RequestValidityState" is always its last wire key.
struct ResponseMessage : Message {
    Models::RequestValidityState RequestValidityState = Models::RequestValidityState::Valid;

    const char* TypeName() const override { return "ResponseMessage"; }
    std::unique_ptr<Message> Clone() const override { return std::make_unique<ResponseMessage>(*this); }

    static constexpr auto Fields()
    {
        return FieldList<Field<"RequestValidityState", &ResponseMessage::RequestValidityState>>{};
    }
};

// The field every reply ends with.
using ValidityField = Field<"RequestValidityState", &ResponseMessage::RequestValidityState>;

// A refusal with a text. It has a record encoder but no union key, so it never travels on its own.
struct ErrorMessage : MessageRecord<ErrorMessage, "ErrorMessage", ResponseMessage> {
    std::optional<std::string> Message;

    static constexpr auto Fields() { return FieldList<Field<"Message", &ErrorMessage::Message>, ValidityField>{}; }
};

// An acknowledgement with a text; like ErrorMessage it has no union key.
struct SuccessMessage : MessageRecord<SuccessMessage, "SuccessMessage", ResponseMessage> {
    std::optional<std::string> Message;

    static constexpr auto Fields() { return FieldList<Field<"Message", &SuccessMessage::Message>, ValidityField>{}; }
};

// A request names the record that answers it (`using Response = FindMatchResponse;`), so that whoever sends
// it never names the reply type.
template <class T>
concept RequestRecord = std::derived_from<T, Message> && std::derived_from<typename T::Response, ResponseMessage>;

template <RequestRecord T>
using ReplyOf = typename T::Response;

} // namespace Quillmere::Models
