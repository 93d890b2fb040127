#include "server/RequestRouter.h"

namespace Quillmere::Server {

std::unique_ptr<Models::Message> RequestRouter::Answer(Session& session, const Models::Message* request,
                                                       bool hasPlayer) const {
    if (!request)
        return nullptr;
    auto found = entries.find(std::type_index(typeid(*request)));
    if (found == entries.end())
        return nullptr;
    const Entry& entry = found->second;
    if (entry.Required == Access::Player && !hasPlayer)
        return entry.Refuse();
    return entry.Handle(session, *request);
}

} // namespace Quillmere::Server
