/*
 * Feeds a recorded list of inputs back into a running world and checks what the client sends
 * against the same list. NextFrame sets the clock and the frame's length and delivers early what
 * must precede the frame; Update delivers the rest while the frame runs. Both move the one cursor
 * nextInput forward, so no input is delivered twice and the recorded order holds. Requests come
 * back from the replay's peers through CheckRequest, which has a cursor of its own. The first
 * difference sets mismatched for good, which ends delivery and decides the status Finish returns.
 */
#include "client/replay/SessionReplay.h"

#include "client/transport/ServerProxy.h"
#include "engine/scene/Application.h"
#include "engine/scene/World.h"
#include "engine/support/Log.h"
#include "engine/ui/InputSystem.h"
#include "messages/UnionCodec.h"
#include "platform/PlatformServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <chrono>

namespace Quillmere::Replay {
namespace {

using Engine::InputKind;

// A framed request as a person reads it: its id, its record type and its body's bytes.
std::string DescribeRequest(std::span<const std::uint8_t> frame) {
    // The id lies in bytes 4 to 7 and the body starts at byte 8, so anything shorter has no id to
    // show.
    if (frame.size() < 8)
        return "(no request)";
    // Low byte first: 2C 01 00 00 reads as 300. Each byte is widened to unsigned before its shift,
    // because a high byte of 0x80 or more would not fit a signed int.
    const std::int32_t id = static_cast<std::int32_t>(static_cast<std::uint32_t>(frame[4]) |
                                                      static_cast<std::uint32_t>(frame[5]) << 8 |
                                                      static_cast<std::uint32_t>(frame[6]) << 16 |
                                                      static_cast<std::uint32_t>(frame[7]) << 24);
    const auto body = frame.subspan(8);
    Models::DecodeResult decoded = Models::DecodeLeadingUnion(body);
    // A body that does not decode still gets its bytes printed below, so the two sides of a
    // mismatch can be compared anyway.
    const std::string type = decoded && decoded.Value ? decoded.Value->TypeName() : "(does not decode)";
    std::string hex;
    for (std::uint8_t byte : body)
        hex += fmt::format("{:02x}", byte);
    return fmt::format("request {} {} [{}]", id, type, hex);
}

// The four kinds named here are the ones DeliverUntil can fail to deliver.
const char* KindName(InputKind kind) {
    switch (kind) {
    case InputKind::PeerFrame: return "received frame";
    case InputKind::PeerNotice: return "connection notice";
    case InputKind::Http: return "HTTP result";
    case InputKind::Ping: return "ping result";
    default: return "input";
    }
}

Engine::DateTime FromMilliseconds(std::int64_t milliseconds) {
    return Engine::DateTime::FromTimePoint(Engine::LocalTimePoint(Engine::Duration(milliseconds)));
}

// The result points into the given vector and is null when no entry has the kind.
const Engine::RecordedInput* FirstOf(const std::vector<Engine::RecordedInput>& inputs, InputKind kind) {
    const auto found = std::find_if(inputs.begin(), inputs.end(),
        [kind](const Engine::RecordedInput& input) { return input.Kind == kind; });
    return found == inputs.end() ? nullptr : &*found;
}

} // namespace

// requests holds pointers into inputs, so inputs must not grow, shrink or be reassigned once this
// has run.
SessionReplay::SessionReplay(std::vector<Engine::RecordedInput> recorded) : inputs(std::move(recorded)) {
    for (const Engine::RecordedInput& input : inputs)
        if (input.Kind == InputKind::PeerRequest)
            requests.push_back(&input);
    // The first Frame entry carries the whole date-time in Channel, while the later ones carry
    // only the step that NextFrame adds. Without a Frame entry the clock starts at 0.
    if (const Engine::RecordedInput* start = FirstOf(inputs, InputKind::Frame))
        nowMs = start->Channel;
    now = FromMilliseconds(nowMs);
}

// The factory is static and its lambda captures this object, so it must not outlive it.
SessionReplay::~SessionReplay() {
    Networking::ServerProxy::PeerFactory = nullptr;
}

std::string SessionReplay::CommandLine() const {
    const Engine::RecordedInput* input = FirstOf(inputs, InputKind::CommandLine);
    return input ? input->Text : std::string();
}

// Number is signed, and the cast restores the upper half of the seed's range: a stored -1 comes
// back as 2^64 - 1. A missing entry gives 0, just as a recorded seed of 0 does.
std::uint64_t SessionReplay::Seed() const {
    const Engine::RecordedInput* input = FirstOf(inputs, InputKind::Seed);
    return input ? static_cast<std::uint64_t>(input->Number) : 0;
}

std::string SessionReplay::DeviceIdentifier() const {
    const Engine::RecordedInput* input = FirstOf(inputs, InputKind::Device);
    return input ? input->Text : std::string();
}

void SessionReplay::Install(Engine::World& replayed, Platform::PlatformServices& platform) {
    Attach(replayed);
    auto replayHttp = std::make_unique<ReplayHttpClient>();
    // The pointer is taken before the move, which leaves replayHttp empty; the pinger below
    // follows the same order.
    http = replayHttp.get();
    platform.ReplaceHttp(std::move(replayHttp));
    auto replayPinger = std::make_unique<ReplayPinger>();
    pinger = replayPinger.get();
    platform.ReplacePinger(std::move(replayPinger));
    // The inner call runs first, and what it returns goes into the replay's device facts; only
    // then does the outer call put these in place.
    platform.ReplaceDevice(std::make_unique<ReplayDeviceInfo>(inputs, platform.ReplaceDevice(nullptr)));
}

void SessionReplay::Attach(Engine::World& replayed) {
    world = &replayed;
    // The lambda reads now at each call, so the date-time stands still until NextFrame changes it.
    world->GetClock().SetNowSource([this] { return now; });
    Networking::ServerProxy::PeerFactory = [this](int channel) -> std::unique_ptr<Networking::IPeer> {
        auto peer = std::make_unique<ReplayPeer>(
            channel, [this](int from, std::span<const std::uint8_t> frame) { CheckRequest(from, frame); });
        // A channel opened again replaces its earlier peer here, and later recorded frames and
        // notices go to the new one.
        peers[channel] = peer.get();
        return peer;
    };
}

bool SessionReplay::NextFrame(std::int64_t& deltaNs) {
    if (mismatched)
        return false;
    // The Frame entry of frame 0 only gave Now() before the first frame.
    const std::int64_t wanted = world->FrameCount() + 1;
    bool found = false;
    // The search goes on where the last one stopped, just behind the entry it found. A search that
    // finds nothing ends at the list's end, so later calls find nothing either.
    for (; nextFrame < inputs.size() && !found; ++nextFrame) {
        const Engine::RecordedInput& input = inputs[nextFrame];
        if (input.Kind != InputKind::Frame || input.Frame != wanted)
            continue;
        deltaNs = input.Number;
        // Channel is the step in milliseconds since the previous frame: a step of 16 takes 1000 to
        // 1016.
        nowMs += input.Channel;
        now = FromMilliseconds(nowMs);
        found = true;
    }
    if (!found)
        return false;
    // A pause or resume that came between two frames came before the next frame's own inputs, and a
    // stopped world would not have run that frame until the resume.
    std::size_t through = nextInput;
    // With an event at 10, such a pause at 11 and an HTTP result at 12, through becomes 12: the
    // event and the pause go out now, the result waits for Update. Without such a pause, through
    // stays at nextInput and nothing is delivered.
    for (std::size_t at = nextInput; at < inputs.size() && inputs[at].Frame <= wanted; ++at)
        if (inputs[at].Kind == InputKind::Pause && inputs[at].Channel == 1)
            through = at + 1;
    DeliverUntil(through);
    return !mismatched;
}

void SessionReplay::FrameRefused() {
    Mismatch("the recorded frame did not run: the client stands paused where the recorded one went on");
}

ReplayPeer* SessionReplay::PeerOf(std::int64_t channel) {
    // A lookup with the index operator would add a null peer for an unknown channel.
    const auto found = peers.find(channel);
    return found == peers.end() ? nullptr : found->second;
}

void SessionReplay::Update(float) {
    const std::int64_t frame = world->FrameCount();
    std::size_t end = nextInput;
    while (end < inputs.size() && inputs[end].Frame <= frame)
        ++end;
    DeliverUntil(end);
}

void SessionReplay::DeliverUntil(std::size_t end) {
    // mismatched is tested before each input, so nothing more reaches the client once the replay
    // has failed.
    for (; nextInput < end && !mismatched; ++nextInput) {
        const Engine::RecordedInput& input = inputs[nextInput];
        bool delivered = true;
        switch (input.Kind) {
        case InputKind::PeerFrame:
            if (ReplayPeer* peer = PeerOf(input.Channel))
                peer->Deliver(static_cast<std::int32_t>(input.Number), input.Bytes);
            else
                delivered = false;
            break;
        case InputKind::PeerNotice:
            if (ReplayPeer* peer = PeerOf(input.Channel))
                peer->Notice(static_cast<int>(input.Number));
            else
                delivered = false;
            break;
        case InputKind::Http:
            // After Attach alone there is no HTTP client or pinger, and a recorded result for one
            // counts as undelivered.
            delivered = http && http->Complete(input);
            break;
        case InputKind::Ping:
            delivered = pinger && pinger->Complete(input);
            break;
        case InputKind::Event: {
            // A number outside the enum's range is passed over without a mismatch, since casting
            // it would give a kind that does not exist.
            if (input.Number < 0 || input.Number > static_cast<std::int64_t>(Engine::InputSystem::Kind::Submit))
                break;
            // Two floats travel as raw bits in one number, the first in the upper half:
            // 0x3F80000040000000 gives 1.0 and 2.0. The bits are kept exactly, with no rounding.
            const auto packed = static_cast<std::uint64_t>(input.Channel);
            const Engine::Vec2 position{std::bit_cast<float>(static_cast<std::uint32_t>(packed >> 32)),
                                        std::bit_cast<float>(static_cast<std::uint32_t>(packed))};
            Engine::InputSystem::Of(*world).Queue(
                {static_cast<Engine::InputSystem::Kind>(input.Number), position, input.Text});
            break;
        }
        case InputKind::Pause:
            Engine::Application::NotifyPause(input.Number != 0);
            break;
        // Frame and PeerRequest entries pass through here with nothing to deliver; NextFrame and
        // CheckRequest read them.
        default:
            break;
        }
        if (!delivered)
            Mismatch(fmt::format("the recording delivers a {} ({}) to connection or request {}, which this run "
                                 "never made", KindName(input.Kind), input.Number, input.Channel));
    }
}

void SessionReplay::CheckRequest(int channel, std::span<const std::uint8_t> frame) {
    // What the teardown sends after the last frame was not recorded either.
    if (mismatched || finished)
        return;
    if (nextRequest >= requests.size()) {
        Mismatch("the client sent a request the recording did not send:\n  replayed: " + DescribeRequest(frame));
        return;
    }
    // The index moves on before the comparison, so the message below counts from one. Requests are
    // matched in one order across all connections: the right bytes on another channel, or two
    // requests swapped, are a mismatch.
    const Engine::RecordedInput& recorded = *requests[nextRequest++];
    if (recorded.Channel == channel && std::equal(frame.begin(), frame.end(), recorded.Bytes.begin(), recorded.Bytes.end()))
        return;
    Mismatch(fmt::format("request {} differs from the recording's (sent at frame {}):\n  recorded: connection {} {}\n"
                         "  replayed: connection {} {}",
        nextRequest, recorded.Frame, recorded.Channel, DescribeRequest(recorded.Bytes), channel, DescribeRequest(frame)));
}

void SessionReplay::Mismatch(const std::string& what) {
    if (mismatched)
        return;
    // Only the first difference is reported, as later ones may merely follow from it.
    mismatched = true;
    Log::Error(fmt::format("Replay stopped at frame {}: {}", world ? world->FrameCount() : 0, what));
    Engine::Application::Quit(MismatchStatus);
}

int SessionReplay::Finish(int clientStatus, bool clientQuit) {
    // Set first, so that requests sent from here on are no longer compared.
    finished = true;
    // With 12 requests recorded and 10 matched, this reports 2 more and names the eleventh.
    if (!mismatched && nextRequest < requests.size())
        Mismatch(fmt::format("the recording sent {} more requests, the next at frame {}: {}",
            requests.size() - nextRequest, requests[nextRequest]->Frame, DescribeRequest(requests[nextRequest]->Bytes)));
    if (mismatched)
        return MismatchStatus;
    // A mismatch outranks the client's own exit, and that outranks the recorded End entry.
    if (clientQuit)
        return clientStatus;
    const Engine::RecordedInput* end = FirstOf(inputs, InputKind::End);
    return end ? static_cast<int>(end->Number) : clientStatus;
}

} // namespace Quillmere::Replay
