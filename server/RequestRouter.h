#pragma once
// Finds the handler of a request by its exact record type, and answers for it when the connection may not
// make that request yet.

#include "server/InvalidReply.h"
#include "server/Session.h"

#include "messages/Message.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Quillmere::Server {

class RequestRouter {
public:
    enum class Access { Anyone, Player };

    // handler(Session&, const Request&) returns a Response or a std::unique_ptr<Response>.
    template <class Request, class Response, class Handler>
    void Route(Access access, Handler handler) {
        Entry entry;
        entry.Required = access;
        entry.Handle = [handler = std::move(handler)](Session& session, const Models::Message& message)
            -> std::unique_ptr<Models::Message> {
            auto reply = handler(session, static_cast<const Request&>(message));
            if constexpr (std::is_same_v<decltype(reply), std::unique_ptr<Response>>)
                return reply;
            else
                return std::make_unique<Response>(std::move(reply));
        };
        entry.Refuse = [] {
            return std::unique_ptr<Models::Message>(std::make_unique<Response>(InvalidReply<Response>()));
        };
        entries[std::type_index(typeid(Request))] = std::move(entry);
    }

    // The reply to send. Empty (a nil reply) for nothing, an unknown record or a record that is not a
    // request. hasPlayer tells whether the connection currently speaks for a player.
    std::unique_ptr<Models::Message> Answer(Session& session, const Models::Message* request, bool hasPlayer) const;

private:
    struct Entry {
        Access Required = Access::Player;
        std::function<std::unique_ptr<Models::Message>(Session&, const Models::Message&)> Handle;
        std::function<std::unique_ptr<Models::Message>()> Refuse;
    };

    std::unordered_map<std::type_index, Entry> entries;
};

} // namespace Quillmere::Server
