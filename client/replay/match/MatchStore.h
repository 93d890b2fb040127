#pragma once
// The last matches kept under the data directory, one file each ("match-<number>.qmr", numbered in the
// order they were kept). Saving writes a whole file under a temporary name and renames it into place, so a
// crash or a full disk never leaves half a match among the kept ones; the match beyond the last Keep drops
// the oldest.

#include "client/replay/match/MatchFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Quillmere::Replay {

class MatchStore {
public:
    static constexpr std::size_t Keep = 10;
    static constexpr const char* FolderName = "replays";

    explicit MatchStore(std::filesystem::path folder) : folder(std::move(folder)) {}
    // The store under a data directory.
    static MatchStore In(const std::filesystem::path& dataDirectory) { return MatchStore(dataDirectory / FolderName); }

    // Keeps the match as the newest; false (logged) when it cannot be written.
    bool Save(const StoredMatch& match);

    struct Listing {
        std::filesystem::path Path;
        std::uint64_t Number = 0;
        StoredMatch::Summary About;
        MatchFileError Error = MatchFileError::None; // a kept file that no longer reads is listed with its error
    };
    // The kept matches, newest first.
    std::vector<Listing> List() const;
    // The newest kept match's file, or an empty path.
    std::filesystem::path Newest() const;

    const std::filesystem::path& Folder() const { return folder; }

private:
    // The kept files' numbers and paths, oldest first.
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> Files() const;

    std::filesystem::path folder;
};

} // namespace Quillmere::Replay
