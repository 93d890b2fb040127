#pragma once
// The profile's list of the last matches kept on this device: opponent, result and date, newest first; a
// tap on one plays it again. A kept file that no longer reads is listed too, and its tap says why it
// cannot be played.

#include "client/replay/match/MatchStore.h"
#include "client/services/popups/Popup.h"

#include <array>
#include <vector>

namespace Quillmere::Engine {
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

class LastMatchesPopup : public Services::Popup {
public:
    struct Row {
        Engine::Node* node = nullptr;
        Engine::TextLabel* label = nullptr;
    };
    struct Views {
        std::array<Row, Replay::MatchStore::Keep> rows;
        Engine::TextLabel* emptyText = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "LastMatchesPopup");
        views = value;
    }

    // Reads the kept matches and shows them.
    void Show();
    void OnRowBtn(std::size_t index);

    // "Opponent · Won · 2027-01-03 02:40:00"; a file that does not read says so instead.
    static std::string RowText(const Replay::MatchStore::Listing& listing);

private:
    Views views;
    std::vector<Replay::MatchStore::Listing> listings;
};

} // namespace Quillmere::Menu
