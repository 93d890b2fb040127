#pragma once
// The path through which the screens send their requests. In the running client it is the connection
// owner's (the request layer's logging, loading indicator, error dialog and re-send list); a test installs a
// stand-in that records the requests and answers them on the virtual clock.

#include "client/transport/request/OutgoingRequest.h"
#include "messages/Message.h"

#include <memory>

namespace Quillmere::Networking {

class RequestSender {
public:
    template <Models::RequestRecord T>
    using ReplyHandler = typename TypedOutgoingRequest<T>::ReplyHandler;
    using FailedHandler = OutgoingRequest::FailedHandler;

    virtual ~RequestSender() = default;

    // Sends one request on its way, or fails it.
    virtual void Dispatch(std::shared_ptr<OutgoingRequest> request) = 0;

    // Sends `args` through Current(); `onReply` gets a valid reply as the request's own reply record,
    // `onFailed` (may be empty) a failed request.
    template <Models::RequestRecord T>
    static void Send(const T& args, ReplyHandler<T> onReply, FailedHandler onFailed = {}) {
        Current().Dispatch(std::make_shared<TypedOutgoingRequest<T>>(args, std::move(onReply), std::move(onFailed)));
    }

    // The installed stand-in, else the running client's path, else one that fails every request.
    static RequestSender& Current();
    // Installs a stand-in; null goes back to the running client's path.
    static void Use(RequestSender* sender);
    // Installs (or, with null, removes) the running client's path; the connection owner sets itself.
    static void SetDefault(RequestSender* sender);
};

} // namespace Quillmere::Networking
