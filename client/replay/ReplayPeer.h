#pragma once
// The peer of one connection in a replayed session: nothing goes on the network. Requests are numbered and
// framed as a TcpPeer frames them and handed to the replay to compare with the recorded ones; recorded
// frames and notices are delivered, on the main thread, at the frame they were recorded at.

#include "client/transport/IPeer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quillmere::Replay {

class ReplayPeer final : public Networking::IPeer {
public:
    using RequestCheck = std::function<void(int channel, std::span<const std::uint8_t> frame)>;

    ReplayPeer(int channel, RequestCheck check) : channel(channel), check(std::move(check)) {}

    void Connect(const std::string&, int, int) override {}
    // A disconnect the client asks for arrives, as it did, among the recorded notices.
    void Disconnect() override {}
    void RequestMessage(const Models::Message& args, Networking::RawReplyCallback cb) override;

    // One recorded frame: a reply to a numbered request (negative id) or an event.
    void Deliver(std::int32_t id, std::span<const std::uint8_t> body);
    // 1 connected, 2 connect failed, 3 disconnected.
    void Notice(int notice);

protected:
    Networking::IEventHandlers& HandlersFor(std::type_index type,
        const std::function<std::shared_ptr<Networking::IEventHandlers>()>& create) override;

private:
    int channel;
    RequestCheck check;
    bool connected = false;
    std::int32_t nextRequestId = 1;
    std::map<std::int32_t, Networking::RawReplyCallback> waiting;
    std::unordered_map<std::type_index, std::shared_ptr<Networking::IEventHandlers>> handlers;
};

} // namespace Quillmere::Replay
