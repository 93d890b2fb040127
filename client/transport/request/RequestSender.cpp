/*
 * Keeps two process-wide sender pointers and chooses between them at every call, so a change
 * applies from the next request on.
 */
#include "client/transport/request/RequestSender.h"

#include "engine/support/Log.h"

#include <string>

namespace Quillmere::Networking {
namespace {

// The path while no connection owner lives: nothing could record the request.
class NoServerSender final : public RequestSender {
public:
    void Dispatch(std::shared_ptr<OutgoingRequest> request) override {
        Log::Error(std::string("No server manager to send ") + request->Args().TypeName());
        // Runs the caller's failure callback before Send returns, not on a later frame.
        request->Fail();
    }
};

// The reference lets Use assign the pointer; nothing here owns the sender, so reset it before
// destroying that object.
RequestSender*& Installed() {
    static RequestSender* sender = nullptr;
    return sender;
}

RequestSender*& Default() {
    static RequestSender* sender = nullptr;
    return sender;
}

} // namespace

RequestSender& RequestSender::Current() {
    static NoServerSender noServer;
    if (Installed())
        return *Installed();
    return Default() ? *Default() : noServer;
}

void RequestSender::Use(RequestSender* sender) {
    Installed() = sender;
}

void RequestSender::SetDefault(RequestSender* sender) {
    Default() = sender;
}

} // namespace Quillmere::Networking
