#pragma once
// The path through which the account screens send their requests. In the running client it is the server
// manager's Send (the request layer's logging, loading indicator, error dialog and re-send list); a test
// installs a stand-in that records the requests and answers them on the virtual clock.

#include "messages/Message.h"

#include <functional>
#include <memory>

namespace Quillmere::Account {

class RequestSender {
public:
    using ResultHandler = std::function<void(std::shared_ptr<Models::ResponseMessage>)>;
    using FailedHandler = std::function<void()>;

    virtual ~RequestSender() = default;

    // Sends `args`; `onResult` gets a valid reply, `onFailed` (may be empty) a failed request.
    virtual void SendMessage(const Models::Message& args, ResultHandler onResult, FailedHandler onFailed) = 0;

    // The installed stand-in, or the server manager's path.
    static RequestSender& Current();
    // Installs a stand-in; null goes back to the server manager's path.
    static void Use(RequestSender* sender);

    // Sends through Current() and hands `onResult` the reply as TRes. A reply of another type is logged
    // as an error and reaches nobody.
    template <class TRes, class TArgs>
    static void Send(const TArgs& args, std::function<void(std::shared_ptr<TRes>)> onResult,
                     FailedHandler onFailed = {});

private:
    static void ReportUnexpectedReply(const Models::Message& args, const Models::ResponseMessage* reply);
};

template <class TRes, class TArgs>
void RequestSender::Send(const TArgs& args, std::function<void(std::shared_ptr<TRes>)> onResult,
                         FailedHandler onFailed) {
    std::shared_ptr<const Models::Message> sent(args.Clone());
    ResultHandler forward = [sent, onResult = std::move(onResult)](std::shared_ptr<Models::ResponseMessage> reply) {
        auto typed = std::dynamic_pointer_cast<TRes>(reply);
        if (!typed) {
            ReportUnexpectedReply(*sent, reply.get());
            return;
        }
        if (onResult)
            onResult(std::move(typed));
    };
    Current().SendMessage(args, std::move(forward), std::move(onFailed));
}

} // namespace Quillmere::Account
