/*
 * Turns inputs into the bytes of a recording and back. Writing has two steps, AppendPayload and
 * AppendFramed, so that a caller can alter a payload before its checksum is taken. Reading has to
 * go from the start, because each entry holds its frame as a step from the one before. It stops at
 * the first bad entry and returns the inputs decoded until then along with the error.
 */
#include "client/replay/SessionFile.h"

#include "client/replay/FileBytes.h"
#include "messages/MsgPackReader.h"
#include "messages/MsgPackWriter.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace Quillmere::Replay {
namespace {

using namespace FileBytes;

constexpr std::array<std::uint8_t, 4> Magic{'Q', 'M', 'R', 'S'};
// Kind, frame step, channel, number, text and bytes, in that order. DecodeEntry refuses any other
// count, so a new field also calls for a new Version.
constexpr std::uint32_t EntryFields = 6;
// No entry of a session comes near this; a larger length is a damaged file, not a reason to allocate.
constexpr std::uint32_t MaxEntryBytes = 64u << 20;

// The codec writes 32-bit integers in their shortest form; a value beyond them travels as an array of its
// high and low halves.
void WriteInt64(Models::MsgPackWriter& writer, std::int64_t value) {
    if (value >= INT32_MIN && value <= INT32_MAX) {
        writer.WriteInt32(static_cast<std::int32_t>(value));
        return;
    }
    // For example 4294967301, which is 2^32 + 5, becomes the array [1, 5].
    writer.WriteArrayHeader(2);
    writer.WriteInt32(static_cast<std::int32_t>(static_cast<std::uint64_t>(value) >> 32));
    writer.WriteInt32(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value))));
}

bool ReadInt64(Models::MsgPackReader& reader, std::int64_t& value) {
    constexpr std::uint8_t TwoHalves = 0x92; // a fixarray of two
    // Peeks without consuming: no MessagePack integer begins with this byte, so it alone tells the
    // two forms apart.
    if (reader.Remaining() == 0 || *reader.Peek() != TwoHalves) {
        std::int32_t small = 0;
        if (!reader.ReadInt32(small))
            return false;
        value = small;
        return true;
    }
    std::uint32_t count = 0;
    std::int32_t high = 0, low = 0;
    if (!reader.ReadArrayHeader(count) || !reader.ReadInt32(high) || !reader.ReadInt32(low))
        return false;
    // The low half goes through an unsigned type first; a negative one would otherwise be
    // sign-extended and overwrite the high half with ones.
    value = static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32 |
                                      static_cast<std::uint32_t>(low));
    return true;
}

// Entry lengths as LEB128: one byte for the many short entries (a frame's clock readings).
void PutLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Seven bits a byte, lowest first, with the top bit meaning that more follow: 300 is written
    // as AC 02.
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// False when the bytes end inside the length or it is longer than five bytes.
bool ReadLength(std::span<const std::uint8_t> bytes, std::size_t& at, std::uint32_t& value) {
    value = 0;
    // Shifts of 0, 7, 14, 21 and 28, so five bytes at most. The position moves past each byte
    // read, even when the length turns out incomplete.
    for (int shift = 0; shift < 35; shift += 7) {
        if (at >= bytes.size())
            return false;
        const std::uint8_t byte = bytes[at++];
        value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

// Leaves the step in input.Frame, not the frame itself; Read adds up the steps. Bytes left over
// after the last field make the entry invalid.
bool DecodeEntry(std::span<const std::uint8_t> payload, Engine::RecordedInput& input) {
    Models::MsgPackReader reader(payload);
    std::uint32_t count = 0;
    std::int32_t kind = 0;
    std::string bytes;
    if (!reader.ReadArrayHeader(count) || count != EntryFields || !reader.ReadInt32(kind) ||
        !ReadInt64(reader, input.Frame) || !ReadInt64(reader, input.Channel) || !ReadInt64(reader, input.Number) ||
        !ReadBytes(reader, input.Text) || !ReadBytes(reader, bytes) || !reader.AtEnd())
        return false;
    // Checked while still a plain integer, so that no value outside the enumeration gets into an
    // input.
    if (kind < static_cast<std::int32_t>(Engine::InputKind::CommandLine) ||
        kind > static_cast<std::int32_t>(Engine::LastInputKind))
        return false;
    input.Kind = static_cast<Engine::InputKind>(kind);
    input.Bytes.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

std::vector<std::uint8_t> SessionFile::Header() {
    std::vector<std::uint8_t> out(Magic.begin(), Magic.end());
    PutLittle32(out, Version);
    return out;
}

void SessionFile::AppendEntry(std::vector<std::uint8_t>& out, const Engine::RecordedInput& input,
                              std::int64_t previousFrame) {
    std::vector<std::uint8_t> payload;
    AppendPayload(payload, input, input.Frame, previousFrame);
    AppendFramed(out, payload);
}

void SessionFile::AppendPayload(std::vector<std::uint8_t>& out, const Engine::RecordedInput& input,
                                std::int64_t frame, std::int64_t previousFrame) {
    // Room for the array's header, its four numbers at their longest and both strings' headers.
    constexpr std::size_t FixedRoom = 1 + 5 + 3 * 11 + 2 * 5;
    // The fixed part comes to 49 bytes: 1 for the array, 5 for the kind, 11 for each of three
    // numbers (an array header and two five-byte halves) and 5 for each string header.
    Models::MsgPackWriter writer(out, FixedRoom + input.Text.size() + input.Bytes.size());
    writer.WriteArrayHeader(EntryFields);
    writer.WriteInt32(static_cast<std::int32_t>(input.Kind));
    // Frames are written as the step from the previous entry's: mostly 0 or 1, one byte.
    WriteInt64(writer, frame - previousFrame);
    WriteInt64(writer, input.Channel);
    WriteInt64(writer, input.Number);
    writer.WriteString(input.Text);
    writer.WriteString(std::string_view(reinterpret_cast<const char*>(input.Bytes.data()), input.Bytes.size()));
    writer.Finish();
}

void SessionFile::AppendFramed(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> payload) {
    PutLength(out, static_cast<std::uint32_t>(payload.size()));
    // Covers the payload alone, so it must be computed after the last change to those bytes.
    PutLittle32(out, Checksum(payload));
    out.insert(out.end(), payload.begin(), payload.end());
}

SessionFile::ReadResult SessionFile::Read(std::span<const std::uint8_t> bytes) {
    ReadResult result;
    if (bytes.size() < 8 || !std::equal(Magic.begin(), Magic.end(), bytes.begin())) {
        result.Error = "it is not a session recording";
        return result;
    }
    const std::uint32_t version = Little32(bytes.data() + 4);
    if (version != Version) {
        result.Error = fmt::format("it was recorded in format {}; this client replays format {}", version, Version);
        return result;
    }
    std::size_t at = 8;
    std::int64_t lastFrame = 0;
    while (at < bytes.size()) {
        const std::size_t start = at;
        std::uint32_t size = 0;
        const bool lengthRead = ReadLength(bytes, at, size);
        // Tested before the remaining size, so an absurd length is reported as damage and not as a
        // file cut short.
        if (lengthRead && size > MaxEntryBytes) {
            result.Error = fmt::format("entry {} (byte {}) is damaged", result.Inputs.size() + 1, start);
            return result;
        }
        // The order matters: the second test makes sure four bytes are left, without which the
        // unsigned subtraction in the third would wrap around.
        if (!lengthRead || bytes.size() - at < 4 || bytes.size() - at - 4 < size) {
            result.Error = fmt::format("it is cut short inside entry {} (byte {})", result.Inputs.size() + 1, start);
            return result;
        }
        const std::uint32_t checksum = Little32(bytes.data() + at);
        const auto payload = bytes.subspan(at + 4, size);
        Engine::RecordedInput input;
        // The checksum comes first, so a payload that fails it is never decoded.
        if (Checksum(payload) != checksum || !DecodeEntry(payload, input)) {
            result.Error = fmt::format("entry {} (byte {}) is damaged", result.Inputs.size() + 1, start);
            return result;
        }
        // Still a step here, so a negative value means a frame earlier than the previous entry's.
        if (input.Frame < 0) {
            result.Error = fmt::format("entry {} (byte {}) goes back in time", result.Inputs.size() + 1, start);
            return result;
        }
        // Steps 0, 1, 0, 2 give the frames 0, 1, 1, 3.
        input.Frame += lastFrame;
        lastFrame = input.Frame;
        at += 4 + size;
        result.Inputs.push_back(std::move(input));
        // Only an End entry that is also the last thing in the file leaves the error empty.
        if (result.Inputs.back().Kind == Engine::InputKind::End) {
            if (at != bytes.size())
                result.Error = fmt::format("it goes on after its end (byte {})", at);
            return result;
        }
    }
    // Reached when the bytes run out exactly between two entries, or right after the header; the
    // inputs read so far are returned too.
    result.Error = fmt::format("it is cut short after frame {}: the session did not end", lastFrame);
    return result;
}

SessionFile::ReadResult SessionFile::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReadResult result;
        result.Error = "it cannot be read";
        return result;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Read(bytes);
}

} // namespace Quillmere::Replay
