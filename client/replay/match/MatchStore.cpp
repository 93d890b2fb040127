#include "client/replay/match/MatchStore.h"

#include "engine/support/Log.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

namespace Quillmere::Replay {
namespace {

constexpr std::string_view Prefix = "match-";
constexpr std::string_view Extension = ".qmr";

// The number in "match-<number>.qmr"; false for any other name (temporary files included).
bool NumberOf(const std::string& name, std::uint64_t& number) {
    if (name.size() <= Prefix.size() + Extension.size() || !name.starts_with(Prefix) || !name.ends_with(Extension))
        return false;
    const char* first = name.data() + Prefix.size();
    const char* last = name.data() + name.size() - Extension.size();
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc{} && end == last;
}

} // namespace

std::vector<std::pair<std::uint64_t, std::filesystem::path>> MatchStore::Files() const {
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::uint64_t number = 0;
        if (it->is_regular_file(error) && NumberOf(it->path().filename().string(), number))
            files.emplace_back(number, it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool MatchStore::Save(const StoredMatch& match) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Warning("MatchStore: cannot create " + folder.string() + ": " + error.message() + "; the match is not kept");
        return false;
    }
    const auto files = Files();
    const std::uint64_t number = files.empty() ? 1 : files.back().first + 1;
    const std::filesystem::path path = folder / (std::string(Prefix) + std::to_string(number) + std::string(Extension));
    const std::filesystem::path temporary = path.string() + ".part";
    const std::vector<std::uint8_t> bytes = MatchFile::Encode(match);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            Log::Warning("MatchStore: cannot write " + temporary.string() + "; the match is not kept");
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Warning("MatchStore: cannot keep " + path.string() + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    Log::Debug("MatchStore: kept " + path.string() + " (" + std::to_string(bytes.size()) + " bytes)");
    // The new file counts among the kept ones: what lies beyond the newest Keep goes, oldest first.
    const auto kept = Files();
    for (std::size_t i = 0; i + Keep < kept.size(); ++i)
        std::filesystem::remove(kept[i].second, error);
    return true;
}

std::vector<MatchStore::Listing> MatchStore::List() const {
    std::vector<Listing> listings;
    const auto files = Files();
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        Listing listing;
        listing.Number = it->first;
        listing.Path = it->second;
        MatchFile::ReadResult read = MatchFile::ReadFile(it->second.string(), true);
        listing.Error = read.Error;
        if (read.Match)
            listing.About = read.Match->About;
        listings.push_back(std::move(listing));
    }
    return listings;
}

std::filesystem::path MatchStore::Newest() const {
    const auto files = Files();
    return files.empty() ? std::filesystem::path{} : files.back().second;
}

} // namespace Quillmere::Replay
