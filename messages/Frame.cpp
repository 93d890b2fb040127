/*
 * Writes length-prefixed frames and rebuilds them from a byte stream. On the way in, FeedBytes
 * collects a length, has ReadLength check it, collects that many bytes and passes them to
 * HandleFrame, which splits off the id and calls the handler. A frame that lies whole in the input
 * skips the buffer; otherwise the collection state carries over to the next call. Errors found on
 * this path go through Fail, which stores the first one and so ends the stream for good.
 */
#include "messages/Frame.h"

#include "messages/UnionCodec.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

namespace Quillmere::Models {

namespace {

std::int32_t ReadInt32LittleEndian(const std::uint8_t* bytes)
{
    // The bytes are widened to unsigned before shifting, so a top byte of 0x80 or more does not
    // overflow a signed int. 0e 00 00 00 reads as 14, ff ff ff ff as -1.
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(value);
}

void WriteInt32LittleEndian(std::uint8_t* bytes, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    bytes[0] = static_cast<std::uint8_t>(bits);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
    bytes[2] = static_cast<std::uint8_t>(bits >> 16);
    bytes[3] = static_cast<std::uint8_t>(bits >> 24);
}

} // namespace

const char* FrameErrorName(FrameError error)
{
    switch (error) {
    case FrameError::None: return "None";
    case FrameError::NegativeLength: return "NegativeLength";
    case FrameError::LengthTooLarge: return "LengthTooLarge";
    case FrameError::BodyTooShort: return "BodyTooShort";
    case FrameError::Handler: return "Handler";
    }
    return "Unknown";
}

void AppendFrame(std::vector<std::uint8_t>& out, std::int32_t id, const Message* message)
{
    // Kept as an offset, not a pointer, because encoding may grow the vector and move its storage.
    const std::size_t start = out.size();
    out.resize(start + 8);
    EncodeUnion(message, out);
    // L counts the id and the body but not itself: a 10-byte body grows the vector by 18, and 18 -
    // 4 gives 14.
    const std::size_t length = out.size() - start - 4;
    WriteInt32LittleEndian(out.data() + start, static_cast<std::int32_t>(length));
    WriteInt32LittleEndian(out.data() + start + 4, id);
}

FrameResult FrameReassembler::Fail(FrameResult result)
{
    // Stores a copy and hands the same result back, so callers can record and return an error in
    // one step.
    failure = result;
    return result;
}

FrameResult FrameReassembler::ReadLength(std::int32_t length)
{
    // Zero passes all three checks; FeedBytes skips such frames itself.
    if (length < 0) {
        return Fail(FrameResult::Failed(FrameError::NegativeLength, "Message length is less than zero"));
    }
    if (length > MaxFrameLength) {
        return Fail(FrameResult::Failed(FrameError::LengthTooLarge,
                                        "Message length " + std::to_string(length) +
                                            " is larger than maximum message size " +
                                            std::to_string(MaxFrameLength)));
    }
    // A frame too short for its id can never be handled; refusing it now saves waiting for its bytes.
    if (length > 0 && length < 4) {
        return Fail(FrameResult::Failed(FrameError::BodyTooShort,
                                        "Message of " + std::to_string(length) +
                                            " bytes is too short to hold its 4-byte id"));
    }
    return FrameResult::Ok();
}

FrameResult FrameReassembler::HandleFrame(std::span<const std::uint8_t> frame, FrameHandlerRef handler)
{
    // Holds because ReadLength refuses lengths 1 to 3 and FeedBytes skips 0. At exactly 4 the
    // handler gets an empty body.
    assert(frame.size() >= 4);
    const std::int32_t id = ReadInt32LittleEndian(frame.data());
    FrameResult result = handler.Call(handler.Context, id, frame.subspan(4));
    if (!result) {
        if (result.Error == FrameError::None) {
            result.Error = FrameError::Handler;
        }
        return Fail(std::move(result));
    }
    return result;
}

FrameResult FrameReassembler::FeedBytes(std::span<const std::uint8_t> bytes, FrameHandlerRef handler)
{
    // A bad length loses the frame boundaries, so nothing after the first error can be read
    // reliably.
    if (!failure) {
        return failure;
    }
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        if (!headerReceived) {
            // Fast path: a whole frame lies in the input, so it is handed over without being copied.
            if (bytesReceived == 0 && bytes.size() - offset >= 4) {
                const std::int32_t length = ReadInt32LittleEndian(bytes.data() + offset);
                if (FrameResult checked = ReadLength(length); !checked) {
                    return checked;
                }
                offset += 4;
                if (length == 0) {
                    continue;
                }
                const auto frameSize = static_cast<std::size_t>(length);
                if (bytes.size() - offset >= frameSize) {
                    FrameResult handled = HandleFrame(bytes.subspan(offset, frameSize), handler);
                    if (!handled) {
                        return handled;
                    }
                    offset += frameSize;
                    continue;
                }
                // Only part of the frame is here. With L = 14 and 6 bytes left, the next pass
                // copies those 6 and later calls supply the other 8.
                msgBuffer.assign(frameSize, 0);
                headerReceived = true;
                bytesReceived = 0;
                continue;
            }
            // The length itself may be split: after 3 bytes in one call, the next call takes just
            // 1.
            const std::size_t take = std::min<std::size_t>(4 - bytesReceived, bytes.size() - offset);
            std::memcpy(lengthBytes + bytesReceived, bytes.data() + offset, take);
            bytesReceived += take;
            offset += take;
            if (bytesReceived < 4) {
                continue;
            }
            const std::int32_t length = ReadInt32LittleEndian(lengthBytes);
            // Reset before the checks because the same counter next counts body bytes, or the
            // bytes of a new length when this one is 0.
            bytesReceived = 0;
            if (FrameResult checked = ReadLength(length); !checked) {
                return checked;
            }
            if (length == 0) {
                continue;
            }
            msgBuffer.assign(static_cast<std::size_t>(length), 0);
            headerReceived = true;
            continue;
        }
        const std::size_t take = std::min(msgBuffer.size() - bytesReceived, bytes.size() - offset);
        std::memcpy(msgBuffer.data() + bytesReceived, bytes.data() + offset, take);
        bytesReceived += take;
        offset += take;
        if (bytesReceived == msgBuffer.size()) {
            // The handler may keep nothing of the body, so the buffer is released before it runs again.
            std::vector<std::uint8_t> frame = std::move(msgBuffer);
            // A moved-from vector has an unspecified value, so it is emptied explicitly. The state
            // is reset before the handler runs, so the reassembler already stands between frames
            // by then.
            msgBuffer = {};
            headerReceived = false;
            bytesReceived = 0;
            FrameResult handled = HandleFrame(frame, handler);
            if (!handled) {
                return handled;
            }
        }
    }
    return FrameResult::Ok();
}

} // namespace Quillmere::Models
