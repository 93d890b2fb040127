#pragma once
// Runs a recorded session again without the network: every frame lasts as long as it did and sees the
// date-time it saw, and every input is delivered at the frame it was recorded at. Each request the client
// sends is compared byte for byte with the one the recording sent; the first difference stops the replay.

#include "client/replay/ReplayPeer.h"
#include "client/replay/ReplayServices.h"
#include "engine/scene/FrameSystem.h"
#include "engine/support/InputRecorder.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Engine {
class World;
}
namespace Quillmere::Platform {
class PlatformServices;
}

namespace Quillmere::Replay {

class SessionReplay final : public Engine::FrameSystem {
public:
    static constexpr int Order = Engine::FrameOrder::Backend - 1;
    // The exit status of a replay whose client did not do what the recording did.
    static constexpr int MismatchStatus = 4;

    explicit SessionReplay(std::vector<Engine::RecordedInput> inputs);
    ~SessionReplay() override;

    // What the recorded session started with.
    std::string CommandLine() const;
    std::uint64_t Seed() const;
    std::string DeviceIdentifier() const;

    // Puts the replay's peers, HTTP client, pinger and device facts in place and takes over the world
    // clock's Now().
    void Install(Engine::World& world, Platform::PlatformServices& platform);
    // The part of Install without the platform: the peers and the clock.
    void Attach(Engine::World& world);
    // The length of the next recorded frame; false when none is left or the replay has stopped. What
    // entered before that frame began and had to come first (a pause or a resume, which decides whether a
    // frame runs, and everything recorded ahead of it) is delivered now; the rest when the frame runs.
    bool NextFrame(std::int64_t& deltaNs);
    // The frame NextFrame gave did not run, where the recorded one did (the client stands paused).
    void FrameRefused();
    void Update(float dt) override;

    bool Mismatched() const { return mismatched; }
    // After the last frame: a mismatch, requests the recording sent that the replay did not, or the
    // recorded session's exit status.
    int Finish(int clientStatus, bool clientQuit);

private:
    // Delivers the inputs before end, from the next one on.
    void DeliverUntil(std::size_t end);
    void CheckRequest(int channel, std::span<const std::uint8_t> frame);
    void Mismatch(const std::string& what);
    ReplayPeer* PeerOf(std::int64_t channel);

    std::vector<Engine::RecordedInput> inputs;
    std::vector<const Engine::RecordedInput*> requests; // the recorded requests, in the order sent
    std::size_t nextRequest = 0;
    std::size_t nextInput = 0;   // the next input to deliver
    std::size_t nextFrame = 0;   // where the search for the next Frame entry goes on
    Engine::World* world = nullptr;
    ReplayHttpClient* http = nullptr;
    ReplayPinger* pinger = nullptr;
    std::map<std::int64_t, ReplayPeer*> peers;
    std::int64_t nowMs = 0;
    Engine::DateTime now;
    bool mismatched = false;
    bool finished = false;
};

} // namespace Quillmere::Replay
