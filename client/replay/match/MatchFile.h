#pragma once
// A stored match on disk: the magic "QMMR", the format version and the payload's length and checksum (four
// little-endian bytes each), then the payload, one MessagePack array written with the project's codec. A
// file of another version, cut short or with a changed byte is refused with its reason; nothing of it is
// read as a match.

#include "client/replay/match/StoredMatch.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quillmere::Replay {

enum class MatchFileError { None, NotAReplay, OtherVersion, CutShort, Damaged, Unreadable };
const char* MatchFileErrorName(MatchFileError error);

class MatchFile {
public:
    static constexpr std::uint32_t Version = 1;
    static constexpr std::size_t HeaderSize = 16;

    static std::vector<std::uint8_t> Encode(const StoredMatch& match);

    struct ReadResult {
        std::optional<StoredMatch> Match;
        MatchFileError Error = MatchFileError::None;
        std::string Detail; // for the log: what exactly was wrong
    };
    // The whole match, or why not.
    static ReadResult Decode(std::span<const std::uint8_t> bytes);
    // Only the summary, for lists; the whole file is still checked.
    static ReadResult DecodeSummary(std::span<const std::uint8_t> bytes);
    static ReadResult ReadFile(const std::string& path, bool summaryOnly = false);
};

} // namespace Quillmere::Replay
