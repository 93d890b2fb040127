#pragma once
// Builds the Ranks page's leaderboard: the scrolling list with its three top rows and the row template,
// the pinned copy of the local player's row under it, and the manager behind them.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class PlayerLeaderboardManager;

class LeaderboardLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* ViewName = "Leaderboard/View";
    static constexpr const char* ListName = "Leaderboard/View/List";
    static constexpr const char* ContentName = "Leaderboard/View/List/Content";
    static constexpr const char* RowTemplateName = "Leaderboard/View/List/Content/Row";
    static constexpr const char* PinnedRowName = "Leaderboard/View/CurrentUserRow";
    // Inside a row.
    static constexpr const char* RankName = "Rank";
    static constexpr const char* NameName = "Name";
    static constexpr const char* TrophyName = "Trophy";
    static constexpr const char* AvatarName = "AvatarFrame/Avatar";

    static constexpr float RowHeight = 150;
    static constexpr float ListHeight = 1120;
    static constexpr float HighlightSeconds = 1.2f;

    // Builds under `page` (the Ranks page); returns the manager.
    static PlayerLeaderboardManager* Build(Engine::Node& page);
};

} // namespace Quillmere::Menu
