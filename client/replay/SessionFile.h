#pragma once
// The recording of one session on disk: a header (the magic "QMRS" and the format version), then one entry
// per input, each its length (LEB128) and a little-endian checksum followed by a MessagePack array written
// with the project's codec. Entries are written as they happen, so a file cut by a crash stays readable up to its
// last whole entry; a cleanly ended session closes with an End entry.

#include "engine/support/InputRecorder.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quillmere::Replay {

class SessionFile {
public:
    static constexpr std::uint32_t Version = 2;
    static constexpr std::size_t HeaderSize = 8;

    static std::vector<std::uint8_t> Header();
    // One entry as it is appended to the file, after an entry of previousFrame.
    static void AppendEntry(std::vector<std::uint8_t>& out, const Engine::RecordedInput& input,
                            std::int64_t previousFrame);
    // The two halves of AppendEntry: the entry's MessagePack array at frame (appended to out), and that
    // array framed with its length and checksum as the file holds it.
    static void AppendPayload(std::vector<std::uint8_t>& out, const Engine::RecordedInput& input, std::int64_t frame,
                              std::int64_t previousFrame);
    static void AppendFramed(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> payload);

    struct ReadResult {
        std::vector<Engine::RecordedInput> Inputs;
        std::string Error; // empty when the whole file is sound and ends with its End entry
    };
    // Reads and checks a whole recording: header, version, every entry's length and checksum, the order of
    // frames, and the End entry.
    static ReadResult Read(std::span<const std::uint8_t> bytes);
    static ReadResult ReadFile(const std::string& path);
};

} // namespace Quillmere::Replay
