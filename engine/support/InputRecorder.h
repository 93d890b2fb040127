#pragma once
// The one seam through which everything that enters the client from outside (received frames, connection
// notices, HTTP and ping results, the platform's events, the clock, the random seed, device facts) can be
// written down as it is delivered. Each place where an input enters reports it here when a recorder is in
// use; without one the report costs a null check.

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::Engine {

enum class InputKind : std::int32_t {
    CommandLine = 1, // Text: the arguments, one per line
    Seed = 2,        // Number: the random seed
    Device = 3,      // Text: the device identifier (or its stand-in)
    Frame = 4,       // Number: the frame's unscaled delta in nanoseconds; Channel: Now() in milliseconds
                     // (frame 0), then its step from the previous frame's
    PeerFrame = 5,   // Channel: the connection; Number: the frame id; Bytes: its body
    PeerNotice = 6,  // Channel: the connection; Number: 1 connected, 2 connect failed, 3 disconnected
    PeerRequest = 7, // Channel: the connection; Bytes: one sent request frame
    Http = 8,        // Channel: the request's ordinal; Number: status; Text: result and error; Bytes: body
    Ping = 9,        // Channel: the ping's ordinal; Number: milliseconds or -1; Text: failure
    Event = 10,      // Number: the input event's kind; Channel: its position (x and y as float bits); Text
    Pause = 11,      // Number: 1 paused, 0 resumed (FIXME: neither written nor replayed yet)
    End = 12,        // Number: the exit status
};

struct RecordedInput {
    InputKind Kind = InputKind::End;
    std::int64_t Frame = 0; // the frame at which it was delivered
    std::int64_t Channel = 0;
    std::int64_t Number = 0;
    std::string Text;
    std::vector<std::uint8_t> Bytes;
};

class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    // Main thread only: the frame is the one running (or the next one, between frames).
    virtual void Record(RecordedInput input) = 0;

    // The recorder in use, or null. Set once before the first frame and cleared after the last.
    static InputRecorder* Active() { return active; }
    static void Use(InputRecorder* recorder) { active = recorder; }

private:
    static inline InputRecorder* active = nullptr;
};

} // namespace Quillmere::Engine
