/*
 * Logs the type names of a request and of the reply that did not fit it, with "none" for a null
 * reply.
 */
#include "client/transport/request/OutgoingRequest.h"

#include "engine/support/Log.h"

#include <string>

namespace Quillmere::Networking {

void OutgoingRequest::ReportUnexpectedReply(const Models::Message& args, const Models::ResponseMessage* reply) {
    Log::Error(std::string("Unexpected reply to ") + args.TypeName() + ": " + (reply ? reply->TypeName() : "none"));
}

} // namespace Quillmere::Networking
