/*
 * Looks up the entry for a request and either runs it or answers in its place: nil without an
 * entry, the entry's own refusal when a needed player is absent or a text is invalid.
 */
#include "server/RequestRouter.h"

namespace Quillmere::Server {

void RequestRouter::Dispatch(Session& session, const Models::Message* request, bool hasPlayer, Answer answer) const {
    if (!request) {
        answer(nullptr);
        return;
    }
    auto found = entries.find(std::type_index(typeid(*request)));
    if (found == entries.end()) {
        answer(nullptr);
        return;
    }
    const Entry& entry = found->second;
    if ((entry.Required == Access::Player && !hasPlayer) || !entry.TextsValid(*request)) {
        answer(entry.Refuse());
        return;
    }
    entry.Run(session, *request, answer);
}

} // namespace Quillmere::Server
