#pragma once
// Finds the handler of a request by its exact record type, and answers for it when the connection may not
// make that request yet or a text of the request is not UTF-8. A handler answers at once or later (after the
// storage thread), exactly once.

#include "server/ClientText.h"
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
    // Takes the reply frame's record; empty for a nil reply.
    using Answer = std::function<void(std::unique_ptr<Models::Message>)>;
    template <class Response>
    using Reply = std::function<void(Response)>;

    // Answered at once: handler(Session&, const Request&) returns a Response or a std::unique_ptr<Response>.
    template <class Request, class Response, class Handler>
    void Route(Access access, Handler handler) {
        Add<Request, Response>(access, [handler = std::move(handler)](Session& session, const Models::Message& message,
                                                                      const Answer& answer) {
            auto reply = handler(session, static_cast<const Request&>(message));
            if constexpr (std::is_same_v<decltype(reply), std::unique_ptr<Response>>)
                answer(std::move(reply));
            else
                answer(std::make_unique<Response>(std::move(reply)));
        });
    }

    // Answered later: handler(Session&, const Request&, Reply<Response>) calls the reply exactly once, from the
    // game thread. It copies what it needs of the request.
    template <class Request, class Response, class Handler>
    void RouteLater(Access access, Handler handler) {
        Add<Request, Response>(access, [handler = std::move(handler)](Session& session, const Models::Message& message,
                                                                      const Answer& answer) {
            handler(session, static_cast<const Request&>(message),
                    Reply<Response>([answer](Response reply) { answer(std::make_unique<Response>(std::move(reply))); }));
        });
    }

    // Calls answer once with the reply to send: empty (a nil reply) for nothing, an unknown record or a record
    // that is not a request. hasPlayer tells whether the connection currently speaks for a player.
    void Dispatch(Session& session, const Models::Message* request, bool hasPlayer, Answer answer) const;

private:
    using Handle = std::function<void(Session&, const Models::Message&, const Answer&)>;

    struct Entry {
        Access Required = Access::Player;
        bool (*TextsValid)(const Models::Message&) = nullptr;
        Handle Run;
        std::function<std::unique_ptr<Models::Message>()> Refuse;
    };

    template <class Request, class Response>
    void Add(Access access, Handle run) {
        Entry entry;
        entry.Required = access;
        entry.TextsValid = [](const Models::Message& message) {
            return ClientText::AllValidUtf8(static_cast<const Request&>(message));
        };
        entry.Run = std::move(run);
        entry.Refuse = [] {
            return std::unique_ptr<Models::Message>(std::make_unique<Response>(InvalidReply<Response>()));
        };
        entries[std::type_index(typeid(Request))] = std::move(entry);
    }

    std::unordered_map<std::type_index, Entry> entries;
};

} // namespace Quillmere::Server
