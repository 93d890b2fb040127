/*
 * Stands in for a connection by feeding recorded frames and notices to the client. Requests wait
 * in a map under their number until Deliver brings the frame with the negated number; other frames
 * go to the handlers of their message type. Notice switches the connected state, without which
 * requests are neither numbered nor checked.
 */
#include "client/replay/ReplayPeer.h"

#include "engine/support/Log.h"
#include "messages/Frame.h"
#include "messages/UnionCodec.h"

#include <string>

namespace Quillmere::Replay {

void ReplayPeer::RequestMessage(const Models::Message& args, Networking::RawReplyCallback cb) {
    // Only a connected peer writes its request, so only then was one recorded.
    if (!connected)
        return;
    // Numbers start at 1, so a reply's id is always below zero: request 3 is answered by frame -3.
    const std::int32_t id = nextRequestId++;
    std::vector<std::uint8_t> frame;
    Models::AppendFrame(frame, id, &args);
    waiting.emplace(id, std::move(cb));
    check(channel, frame);
}

void ReplayPeer::Deliver(std::int32_t id, std::span<const std::uint8_t> body) {
    Models::DecodeResult decoded = Models::DecodeLeadingUnion(body);
    if (!decoded) {
        Log::Warning("Replay: recorded frame " + std::to_string(id) + " does not decode: " + decoded.ErrorText);
        return;
    }
    std::shared_ptr<Models::Message> message(std::move(decoded.Value));
    if (id < 0) {
        const auto entry = waiting.find(-id);
        if (entry == waiting.end())
            return;
        // Taken out of the map before it runs, so the callback may send further requests and a
        // repeated reply finds nothing.
        Networking::RawReplyCallback callback = std::move(entry->second);
        waiting.erase(entry);
        if (!callback)
            return;
        // A fault the callback reports ended the recorded connection; its notice follows in the recording.
        if (auto error = std::dynamic_pointer_cast<Models::ErrorMessage>(message))
            callback(std::move(error), nullptr);
        else
            callback(nullptr, std::move(message));
        return;
    }
    if (!message)
        return;
    // typeid of a reference to a polymorphic object gives its dynamic type, so the lookup is by
    // the concrete message, not the base.
    const Models::Message& value = *message;
    const auto list = handlers.find(std::type_index(typeid(value)));
    if (list != handlers.end())
        list->second->Handle(message);
}

void ReplayPeer::Notice(int notice) {
    switch (notice) {
    case 1:
        // Set before the event is raised, so a handler that sends a request at once gets it
        // numbered and checked.
        connected = true;
        OnConnect.Raise();
        break;
    case 2:
        connected = false;
        OnConnectFailed.Raise();
        break;
    case 3:
        connected = false;
        OnDisconnect.Raise();
        break;
    default:
        Log::Warning("Replay: unknown connection notice " + std::to_string(notice));
    }
}

Networking::IEventHandlers& ReplayPeer::HandlersFor(std::type_index type,
    const std::function<std::shared_ptr<Networking::IEventHandlers>()>& create) {
    auto existing = handlers.find(type);
    if (existing == handlers.end())
        existing = handlers.emplace(type, create()).first;
    return *existing->second;
}

} // namespace Quillmere::Replay
