#pragma once
// The one seam through which everything that enters the client from outside (received frames, connection
// notices, HTTP and ping results, the platform's events, the clock, the random seed, device facts) can be
// written down as it is delivered. Each place where an input enters reports it here when a recorder is in
// use; without one the report costs a null check. So does each place where the client learns a text that
// identifies the player, so that a recording can leave it out.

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
    Pause = 11,      // Number: 1 paused, 0 resumed; Channel: 1 when it came between two frames, 0 within one
    End = 12,        // Number: the exit status
    DeviceFact = 13, // Channel: which (DeviceFactKind); Text, or Number for the network's reachability
};
inline constexpr InputKind LastInputKind = InputKind::DeviceFact;

// The device facts a recording holds: each but the reachability once, at the start; the reachability at
// every reading, since the network can come and go while the session runs.
enum class DeviceFactKind : std::int64_t {
    Name = 1,
    Model = 2,
    OperatingSystem = 3,
    ApplicationVersion = 4,
    TimeZone = 5, // Text: id, standard name, daylight name and display name, one a line; Number: base offset (s)
    NetworkReachable = 6, // Number: 1 reachable, 0 not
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
    // Main thread only: the frame is the one running (or the next one, between frames). The input's Frame
    // is set by the recorder.
    virtual void Record(const RecordedInput& input) = 0;
    // The same for text typed into a field that asks for a text identifying the player (an e-mail address):
    // its letters and digits are left out, as they are from the whole text once it is known.
    virtual void RecordTypedPrivately(const RecordedInput& input) = 0;
    // A text that identifies the player, learned as the session runs (an e-mail address): from the entries
    // of this frame on, the recording holds a stand-in of its length in its place.
    virtual void KeepOut(const std::string& text) = 0;

    // The recorder in use, or null. Set once before the first frame and cleared after the last.
    static InputRecorder* Active() { return active; }
    static void Use(InputRecorder* recorder) { active = recorder; }
    static void KeepOutOfRecording(const std::string& text) {
        if (active)
            active->KeepOut(text);
    }

    // What a recording holds instead of a text that identifies the player: letters and digits become '0',
    // the rest stays, so the stand-in keeps the text's length and the shape a server checks ("0000@000.00"),
    // and the stand-in of a text typed piece by piece is the pieces' stand-ins one after the other.
    static std::string StandInFor(std::string text) {
        for (char& c : text)
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                c = '0';
        return text;
    }

private:
    static inline InputRecorder* active = nullptr;
};

} // namespace Quillmere::Engine
