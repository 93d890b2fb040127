#pragma once
// One request on its way, as a send path sees it: the record, and the caller's callbacks behind the request's
// own reply type, so that a send path can be written once for every request.

#include "client/transport/IPeer.h"
#include "client/transport/request/ServerConnection.h"
#include "messages/Message.h"

#include <functional>
#include <memory>
#include <utility>

namespace Quillmere::Networking {

class OutgoingRequest {
public:
    using FailedHandler = std::function<void()>;

    virtual ~OutgoingRequest() = default;

    virtual const Models::Message& Args() const = 0;
    // Hands the request to the request layer, which calls back with the typed reply.
    virtual void SendOn(Olvenar::ClientSDK::ServerConnection& connection) = 0;
    // A reply that comes from a send path without a connection (a test's stand-in). A reply of another record
    // type is logged as an error and reaches nobody.
    virtual void Answer(std::shared_ptr<Models::ResponseMessage> reply) = 0;
    // Runs the caller's failure callback, if there is one.
    virtual void Fail() = 0;

protected:
    static void ReportUnexpectedReply(const Models::Message& args, const Models::ResponseMessage* reply);
};

template <Models::RequestRecord T>
class TypedOutgoingRequest final : public OutgoingRequest {
public:
    using ReplyHandler = Olvenar::ClientSDK::ServerConnection::ReplyCallback<T>;

    TypedOutgoingRequest(const T& args, ReplyHandler onReply, FailedHandler onFailed)
        : args(args), onReply(std::move(onReply)), onFailed(std::move(onFailed)) {}

    const Models::Message& Args() const override { return args; }
    void SendOn(Olvenar::ClientSDK::ServerConnection& connection) override { connection.Send(args, onReply, onFailed); }
    void Answer(std::shared_ptr<Models::ResponseMessage> reply) override {
        std::shared_ptr<Models::ReplyOf<T>> typed = Networking::ConvertReply<Models::ReplyOf<T>>(reply);
        if (!typed) {
            ReportUnexpectedReply(args, reply.get());
            return;
        }
        if (onReply)
            onReply(std::move(typed));
    }
    void Fail() override {
        if (onFailed)
            onFailed();
    }

private:
    T args;
    ReplyHandler onReply;
    FailedHandler onFailed;
};

} // namespace Quillmere::Networking
