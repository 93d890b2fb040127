/*
 * Picks the sender for account requests: the installed one, or else a fallback that passes each
 * message to the server manager living at that moment.
 */
#include "client/account/auth/RequestSender.h"

#include "client/account/connection/ServerManager.h"
#include "engine/support/Log.h"

#include <string>
#include <utility>

namespace Quillmere::Account {
namespace {

class ServerManagerSender final : public RequestSender {
public:
    void SendMessage(const Models::Message& args, ResultHandler onResult, FailedHandler onFailed) override {
        if (ServerManager* manager = ServerManager::Instance()) {
            manager->SendMessage(args, std::move(onResult), std::move(onFailed));
            return;
        }
        Log::Error(std::string("No server manager to send ") + args.TypeName());
        // Without a manager the failure is reported at once, before SendMessage returns; the
        // handler may be empty.
        if (onFailed)
            onFailed();
    }
};

RequestSender*& Installed() {
    static RequestSender* sender = nullptr;
    return sender;
}

} // namespace

RequestSender& RequestSender::Current() {
    static ServerManagerSender serverManagerPath;
    return Installed() ? *Installed() : serverManagerPath;
}

void RequestSender::Use(RequestSender* sender) {
    // Only the pointer is kept, so the sender must outlive its use; null brings back the fallback.
    Installed() = sender;
}

void RequestSender::ReportUnexpectedReply(const Models::Message& args, const Models::ResponseMessage* reply) {
    Log::Error(std::string("Unexpected reply to ") + args.TypeName() + ": " + (reply ? reply->TypeName() : "none"));
}

} // namespace Quillmere::Account
