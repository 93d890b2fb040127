#pragma once
// The object through which the whole client talks to the game server: it logs every request, shows the
// loading indicator on the main menu, turns a reply's validity into success or the server-error dialog, keeps
// every request until its reply arrives so that requests lost with a dropped connection can be sent again,
// and re-publishes the six match events.

#include "client/transport/IPeer.h"
#include "client/transport/Notification.h"
#include "client/transport/ServerProxy.h"
#include "client/transport/request/RequestFeedback.h"
#include "client/transport/request/UnFinishedRequest.h"
#include "messages/Records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Olvenar::ClientSDK {

template <class T>
using ServerEventHandler = std::function<void(std::shared_ptr<const T> serverEvent)>;

// A multicast notification of one server event type; its handlers are ServerEventHandler<T>.
template <class T>
using ServerEventNotification = Quillmere::Networking::Notification<std::shared_ptr<const T>>;

class ServerConnection : public Quillmere::Networking::ServerProxy {
public:
    // What the caller of a request T is handed: T's own reply record.
    template <Quillmere::Models::RequestRecord T>
    using ReplyCallback = std::function<void(std::shared_ptr<Quillmere::Models::ReplyOf<T>>)>;
    using FailedCallback = std::function<void()>;
    using RequestList = std::vector<std::shared_ptr<UnFinishedRequest>>;

    ServerEventNotification<Quillmere::Models::MatchStartEvent> OnMatchStartEvent;
    ServerEventNotification<Quillmere::Models::OpponentMovePawnEvent> OnMovePawnEvent;
    ServerEventNotification<Quillmere::Models::OpponentMovePawnEndedEvent> OnMovePawnEndedEvent;
    ServerEventNotification<Quillmere::Models::PlayerStatusUpdatedEvent> OnPlayerStatusUpdatedEvent;
    ServerEventNotification<Quillmere::Models::BoosterActivatedEvent> OnBoosterActivatedEvent;
    ServerEventNotification<Quillmere::Models::MatchEndEvent> OnMatchEndEvent;

    // Subscribes to the six match events before any connect, so none can arrive unheard. The feedback must
    // outlive the connection.
    ServerConnection(std::string Host, std::uint16_t Port, RequestFeedback& feedback);

    // Sends a request (main thread). OnResult gets a Valid reply; OnFailed runs when the server answers with an
    // error outside the match screen. Either may be empty.
    template <Quillmere::Models::RequestRecord T>
    void Send(const T& args, ReplyCallback<T> OnResult = nullptr, FailedCallback OnFailed = nullptr);

    // Sends every recorded request again, in the order first sent, then forgets them all (the re-sends too).
    void ExecuteUnFinishedRequestsAfterReconnect();
    static void ClearUnfinishedRequests();
    static void RemoveUnfinishedRequest(const UnFinishedRequest* unFinishedRequest);
    // One list for the whole process, shared by every connection object and outliving each of them.
    static const RequestList& UnFinishedRequests();

private:
    template <Quillmere::Models::RequestRecord T>
    std::shared_ptr<UnFinishedRequest> Record(const T& args, ReplyCallback<T> OnResult, FailedCallback OnFailed);
    template <Quillmere::Models::RequestRecord T>
    void SendAgain(const T& args, ReplyCallback<T> OnResult, FailedCallback OnFailed);
    template <class T>
    void Republish(ServerEventNotification<T>& notification);

    // Logs, shows the loading indicator where it belongs and records the request.
    std::shared_ptr<UnFinishedRequest> Record(const Quillmere::Models::Message& args, FailedCallback onFailed);
    // Forgets the request and reports a refusal; true when the reply is a valid one for the caller.
    bool Accept(const std::shared_ptr<UnFinishedRequest>& entry, const Quillmere::Models::ResponseMessage* reply);
    Quillmere::Networking::FailureCallback ErrorHandler(std::shared_ptr<UnFinishedRequest> entry);
    void HandleError(const std::shared_ptr<UnFinishedRequest>& entry,
        const std::shared_ptr<Quillmere::Models::ErrorMessage>& error);
    static void ReportWrongReplyType(const Quillmere::Models::ResponseMessage& reply, const std::type_info& expected);
    static RequestList& Requests();

    RequestFeedback& feedback;
};

template <Quillmere::Models::RequestRecord T>
void ServerConnection::Send(const T& args, ReplyCallback<T> OnResult, FailedCallback OnFailed) {
    std::shared_ptr<UnFinishedRequest> entry = Record(args, OnResult, std::move(OnFailed));
    Request(
        args,
        [this, entry, OnResult = std::move(OnResult)](std::shared_ptr<Quillmere::Models::ReplyOf<T>> reply) {
            if (Accept(entry, reply.get()) && OnResult)
                OnResult(std::move(reply));
        },
        ErrorHandler(entry));
}

template <Quillmere::Models::RequestRecord T>
std::shared_ptr<UnFinishedRequest> ServerConnection::Record(const T& args, ReplyCallback<T> OnResult,
    FailedCallback OnFailed) {
    std::shared_ptr<UnFinishedRequest> entry = Record(args, OnFailed);
    entry->SendAgain = [args, OnResult = std::move(OnResult), OnFailed = std::move(OnFailed)](
                           ServerConnection& connection) { connection.SendAgain(args, OnResult, OnFailed); };
    return entry;
}

template <Quillmere::Models::RequestRecord T>
void ServerConnection::SendAgain(const T& args, ReplyCallback<T> OnResult, FailedCallback OnFailed) {
    using Reply = Quillmere::Models::ReplyOf<T>;
    std::shared_ptr<UnFinishedRequest> entry = Record(args, OnResult, std::move(OnFailed));
    // NOTE: a re-sent request takes any reply record. One of another type is reported here, on the main
    // thread, instead of ending the connection that has only just come back.
    RequestMessage(entry->Args,
        MakeReplyHandler<Quillmere::Models::ResponseMessage>(
            [this, entry, OnResult = std::move(OnResult)](std::shared_ptr<Quillmere::Models::ResponseMessage> reply) {
                if (!Accept(entry, reply.get()) || !OnResult)
                    return;
                std::shared_ptr<Reply> typed = Quillmere::Networking::ConvertReply<Reply>(reply);
                if (!typed) {
                    ReportWrongReplyType(*reply, typeid(Reply));
                    return;
                }
                OnResult(std::move(typed));
            },
            ErrorHandler(entry)));
}

template <class T>
void ServerConnection::Republish(ServerEventNotification<T>& notification) {
    Subscribe<T>([&notification](std::shared_ptr<const T> serverEvent) {
        if (notification.HasSubscribers())
            notification.Raise(std::move(serverEvent));
    });
}

} // namespace Olvenar::ClientSDK
