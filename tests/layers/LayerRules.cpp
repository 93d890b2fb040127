#include "LayerRules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>

namespace Quillmere::Layers {
namespace {

// A text shorter than the prefix is simply unequal, since substr stops at the end of the text.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Compares plain text, so the folders must be given with their closing slash. Without it,
// engine/sdl would also match a folder named engine/sdlextra.
bool UnderAny(std::string_view path, std::initializer_list<std::string_view> folders) {
    return std::any_of(folders.begin(), folders.end(), [&](std::string_view f) { return StartsWith(path, f); });
}

// The engine's folders from the bottom up. A folder may include its own files and those of lower ranks;
// folders of one rank are peers and include nothing of each other.
struct EngineFolder {
    std::string_view Name;
    int Rank;
};
// The size has to agree with the rows: a missing row would leave an entry with an empty name and
// rank 0, and files directly in engine/ would then get a rank.
constexpr std::array<EngineFolder, 9> EngineOrder{{
    {"support", 0},
    {"time", 1},
    {"scene", 2},
    {"ui", 3},
    {"animation", 4},
    {"audio", 4},
    {"input", 5},
    {"sdl", 6},
    {"testing", 6},
}};

// "engine/ui/Image.h" -> "ui"; a file directly in engine/ has the empty folder.
std::string_view EngineFolderOf(std::string_view path) {
    // The path must begin with engine/, as removing more than the view holds is undefined. Both
    // uses in EngineRule are covered: CrossedLayer checks the file and EngineRule the header.
    path.remove_prefix(std::string_view("engine/").size());
    const auto slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

// An unknown folder gives no value rather than 0, because 0 is the real rank of support.
std::optional<int> RankOf(std::string_view folder) {
    for (const EngineFolder& f : EngineOrder)
        if (f.Name == folder)
            return f.Rank;
    return std::nullopt;
}

bool IsSdlHeader(std::string_view included) {
    // Looks at the last part of the path, so SDL3/SDL.h counts as well as SDL.h. The match is
    // case-sensitive.
    const auto slash = included.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? included : included.substr(slash + 1);
    return StartsWith(name, "SDL") && name.size() > 2 && name.substr(name.size() - 2) == ".h";
}

bool IsProjectPath(std::string_view path) {
    for (const std::string& folder : ScannedFolders())
        if (StartsWith(path, folder + "/"))
            return true;
    return false;
}

std::optional<std::string> EngineRule(std::string_view file, std::string_view included) {
    // Together with engine/ this list names the same folders as ScannedFolders. A folder added
    // there but not here would pass the next check without a rule.
    if (UnderAny(included, {"app/", "client/", "platform/", "messages/", "server/", "tests/", "bench/", "fuzz/"}))
        return "the engine includes nothing above it";
    if (!StartsWith(included, "engine/"))
        return std::nullopt;
    const std::string_view from = EngineFolderOf(file), to = EngineFolderOf(included);
    const auto fromRank = RankOf(from), toRank = RankOf(to);
    // Tested before the comparison of the two folders, so a folder without a rank is reported even
    // when it includes its own files.
    if (!fromRank)
        return "engine/" + std::string(from) + " has no place in the engine's folder order";
    if (!toRank)
        return "engine/" + std::string(to) + " has no place in the engine's folder order";
    // Must come before the ranks are compared, or a folder would count as its own peer.
    if (from == to)
        return std::nullopt;
    // For example ui, rank 3, may not include animation, rank 4, while the other way round is
    // allowed. Animation and audio share rank 4 and fall under the next check.
    if (*toRank > *fromRank)
        return "engine/" + std::string(from) + " stands below engine/" + std::string(to);
    if (*toRank == *fromRank)
        return "engine/" + std::string(from) + " and engine/" + std::string(to) + " are peers";
    return std::nullopt;
}

// The rooms of the client, as "client/<room>/"; a file directly in client/ has the empty room.
std::string_view ClientRoomOf(std::string_view path) {
    path.remove_prefix(std::string_view("client/").size());
    const auto slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

// The one include by which the menu reaches into the match: matchmaking hands the room it found (the
// players, the start and end times) to the match's network adapter, which the match screen reads when it
// starts.
constexpr std::string_view StartingRoomHandOver = "client/match/network/GameplayNetwork.h";

// Inside the client: client/common (what every room shares, the screens' identities) stands at the bottom
// and the transport right above it, each including no room above itself; the menu and the match stand side
// by side and include nothing of each other, but for the hand-over of the starting room.
std::optional<std::string> ClientRule(std::string_view file, std::string_view included) {
    if (!StartsWith(included, "client/"))
        return std::nullopt;
    const std::string_view from = ClientRoomOf(file), to = ClientRoomOf(included);
    if (from == to)
        return std::nullopt;
    if (from == "common")
        return "client/common stands below every other room of the client and includes none of them (here "
               "client/" + std::string(to) + ")";
    if (from == "transport" && to != "common")
        return "client/transport stands below every room of the client but client/common and includes none "
               "of them (here client/" + std::string(to) + ")";
    if (from == "menu" && to == "match") {
        if (StartsWith(file, "client/menu/matchmaking/") && included == StartingRoomHandOver)
            return std::nullopt;
        return "client/menu and client/match stand side by side; the menu reaches the match only where "
               "matchmaking hands over the starting room (client/menu/matchmaking/ including " +
               std::string(StartingRoomHandOver) + ")";
    }
    if (from == "match" && to == "menu")
        return "client/match and client/menu stand side by side; the match includes nothing of the menu";
    return std::nullopt;
}

// The line without its comments, given whether a block comment is open at its start (updated for the
// next line). A literal is kept whole, so that "/*" inside one opens no comment.
std::string CodeOf(const std::string& line, bool& inComment) {
    std::string code;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inComment) {
            if (line.compare(i, 2, "*/") == 0) {
                inComment = false;
                ++i;
            }
        } else if (line.compare(i, 2, "/*") == 0) {
            inComment = true;
            ++i;
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else if (line[i] == '"' || line[i] == '\'') {
            const char quote = line[i];
            std::size_t end = i + 1;
            while (end < line.size() && line[end] != quote)
                end += line[end] == '\\' ? 2 : 1;
            // Includes both quotes, which the include pattern needs to find a quoted header. For a
            // literal left open, append stops at the end of the line and the loop ends after it.
            code.append(line, i, end + 1 - i);
            i = end;
        } else {
            code += line[i];
        }
    }
    return code;
}

} // namespace

const std::vector<std::string>& ScannedFolders() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The names carry no slash; users add it.
    static const std::vector<std::string> folders{
        "app", "bench", "client", "engine", "fuzz", "messages", "platform", "server", "tests"};
    return folders;
}

std::optional<std::string> CrossedLayer(std::string_view file, std::string_view included) {
    if (IsSdlHeader(included) && !UnderAny(file, {"engine/sdl/", "tests/engine/sdl/", "bench/engine/sdl/"}))
        return "SDL appears only in the engine's backend, engine/sdl/ (and its tests and benchmarks)";
    if (!IsProjectPath(included))
        return std::nullopt;
    if (StartsWith(file, "engine/"))
        return EngineRule(file, included);
    if (StartsWith(file, "messages/") && !StartsWith(included, "messages/"))
        return "the wire format includes nothing of the project but its own files";
    if (StartsWith(file, "server/")) {
        if (StartsWith(included, "client/"))
            return "the server stands beside the client and includes none of it";
        if (!UnderAny(included, {"server/", "messages/"}) && included != "engine/support/Log.h")
            return "the server includes only the wire format and the engine's logging";
    }
    if (UnderAny(file, {"client/", "platform/"}) && StartsWith(included, "engine/sdl/"))
        return "the game rooms never include the engine's backend";
    if (StartsWith(file, "client/"))
        return ClientRule(file, included);
    return std::nullopt;
}

std::vector<IncludeLine> ReadIncludes(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    // The first group holds the opening quote or bracket and the second the header. Static, so the
    // pattern is compiled once and not on each call.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    static const std::array<std::string_view, 9> extensions{".h", ".hh", ".hpp", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx"};
    std::vector<IncludeLine> found;
    for (const std::string& folder : ScannedFolders()) {
        // A root without one of the folders is fine; opening an iterator on a missing folder would
        // throw.
        if (!fs::is_directory(root / folder))
            continue;
        for (auto it = fs::recursive_directory_iterator(root / folder, fs::directory_options::skip_permission_denied);
             it != fs::recursive_directory_iterator(); ++it) {
            const std::string name = it->path().filename().string();
            if (it->is_directory()) {
                // Build trees and hidden folders hold no sources of ours.
                if (StartsWith(name, ".") || StartsWith(name, "build"))
                    it.disable_recursion_pending();
                continue;
            }
            const std::string extension = it->path().extension().string();
            if (!it->is_regular_file() ||
                std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
                continue;
            const fs::path relative = it->path().lexically_relative(root);
            std::ifstream in(it->path());
            std::string line;
            bool inComment = false;
            for (int number = 1; std::getline(in, line); ++number) {
                // Has to run on each line, even one without an include, since it carries the state
                // of an open block comment to the next line.
                const std::string code = CodeOf(line, inComment);
                std::smatch match;
                // The plain search spares most lines the far slower regular expression.
                if (code.find("include") == std::string::npos || !std::regex_search(code, match, include))
                    continue;
                const bool quoted = match[1] == "\"";
                const std::string header = match[2].str();
                IncludeLine entry{relative.generic_string(), number, quoted ? "\"" + header + "\"" : "<" + header + ">", header};
                // A quoted include is found beside its file before it is looked for from the root.
                const fs::path beside = (relative.parent_path() / header).lexically_normal();
                if (quoted && fs::is_regular_file(root / beside))
                    entry.Included = beside.generic_string();
                found.push_back(std::move(entry));
            }
        }
    }
    // Entries of one file stand in line order, but the order of the files is that of the directory
    // iterator, which the standard leaves open.
    return found;
}

} // namespace Quillmere::Layers
