// Framing shared by the client's peer and the reference server: L (int32 LE), id (int32 LE), one union value.
#pragma once

#include "messages/FrameResult.h"
#include "messages/Message.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quillmere::Models {

// The largest accepted L (it counts the id and the body, not itself).
inline constexpr std::int32_t MaxFrameLength = 10485760;

// Appends one whole frame: L, id, then the message encoded as a union value.
void AppendFrame(std::vector<std::uint8_t>& out, std::int32_t id, const Message* message);

// Rebuilds frames from a byte stream cut at arbitrary points.
class FrameReassembler {
public:
    // Feeds bytes; calls onFrame(id, body) for each complete frame, where body is the union value after the id
    // (frames with L = 0 are skipped). Returns the first error: a length outside 0..MaxFrameLength, a frame
    // shorter than its id, or an error that onFrame returned. After an error the reassembler stays failed and
    // every later Feed returns the same error without looking at its bytes.
    template <class OnFrame>
    FrameResult Feed(std::span<const std::uint8_t> bytes, OnFrame&& onFrame)
    {
        using Callable = std::remove_reference_t<OnFrame>;
        FrameHandlerRef handler{
            &onFrame,
            [](void* context, std::int32_t id, std::span<const std::uint8_t> body) -> FrameResult {
                return (*static_cast<Callable*>(context))(id, body);
            }};
        return FeedBytes(bytes, handler);
    }

    // True while a partial frame (length or body) has been collected.
    bool HasPartialFrame() const { return headerReceived || bytesReceived > 0; }
    bool Failed() const { return failure.Error != FrameError::None; }

private:
    struct FrameHandlerRef {
        void* Context;
        FrameResult (*Call)(void* context, std::int32_t id, std::span<const std::uint8_t> body);
    };

    FrameResult FeedBytes(std::span<const std::uint8_t> bytes, FrameHandlerRef handler);
    FrameResult ReadLength(std::int32_t length);
    FrameResult HandleFrame(std::span<const std::uint8_t> frame, FrameHandlerRef handler);
    FrameResult Fail(FrameResult result);

    bool headerReceived = false;             // true while a frame body is being collected
    std::size_t bytesReceived = 0;           // bytes collected so far (into lengthBytes, then msgBuffer)
    std::uint8_t lengthBytes[4] = {};        // the length while it is awaited
    std::vector<std::uint8_t> msgBuffer;     // exactly L bytes of id and body while a body is collected
    FrameResult failure;                     // the first error; it sticks
};

} // namespace Quillmere::Models
