/*
 * Shows the player's avatar, username and statistics, and sends a changed name to the server.
 * Awake hooks the input field, so the end of an edit and the save button both lead to
 * OnSaveUsernameBtn, which trims the text, checks its length and sends it. The stored name changes
 * only when the server answers OK. A reply may outlive the popup, so the statistics handler goes
 * through a handle and the name handler does without the popup.
 */
#include "client/menu/profile/ProfilePopup.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/transport/request/RequestSender.h"
#include "client/menu/profile/SelectAvatarPopup.h"
#include "client/menu/shell/ShowPopup.h"
#include "client/services/pictures/AvatarManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/support/Utf8.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "messages/MenuMessages.h"

namespace Quillmere::Menu {
namespace {

// The white space a name loses at its ends: the ASCII blanks, the next-line control (U+0085), the no-break
// spaces, the typographic spaces (U+1680, U+2000-U+200A, U+205F, U+3000) and the line and paragraph separators.
// A keyboard or a paste can put any of them around a name, where they would count towards its length unseen.
bool IsBlank(char32_t c) {
    switch (c) {
    case U'\t': case U'\n': case U'\v': case U'\f': case U'\r': case U' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// A null label is skipped, so one that is absent does not keep the other statistics from being
// written.
void SetNumber(Engine::TextLabel* label, int value) {
    if (label)
        label->SetText(std::to_string(value));
}

void ShowDialog(const char* key) {
    if (Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance())
        dialog->ShowMessageWithCloseButton(key);
}

} // namespace

std::string TrimUsername(const std::string& text) {
    // Blanks are well-formed characters, so their bytes are exactly what encoding them again gives; a broken
    // sequence decodes to U+FFFD, which is no blank, and stays as it was.
    const std::u32string characters = Engine::Utf8::Decode(text);
    std::size_t first = 0;
    while (first < characters.size() && IsBlank(characters[first]))
        ++first;
    std::size_t last = characters.size();
    // The bound `last > first` stops the scan on a text of blanks only: both indexes then equal
    // the size, and the result is empty.
    while (last > first && IsBlank(characters[last - 1]))
        --last;
    const std::u32string_view all = characters;
    // The cut is found in characters but made in bytes, so the encoded size of each trimmed end is
    // measured. For U+00A0, "Anna" and a space, text has 2 + 4 + 1 = 7 bytes; first is 1 and last
    // is 5, so begin is 2, end is 7 - 1 = 6, and the four bytes of "Anna" remain.
    const std::size_t begin = Engine::Utf8::Encode(all.substr(0, first)).size();
    const std::size_t end = text.size() - Engine::Utf8::Encode(all.substr(last)).size();
    return text.substr(begin, end - begin);
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the top bits 10 and are passed over, so each character counts
    // once, by its lead byte. "é" is C3 A9: C3 counts, A9 does not, which gives 1.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

void ProfilePopup::Awake() {
    views.UsernameInput->OnEndEdit().Subscribe([this](const std::string& text) {
        // Leaving the field with the stored name unchanged sends no request.
        if (text != Account::PlayerPreferences::Username())
            OnSaveUsernameBtn();
    });
    // An edit under way can be saved.
    views.UsernameInput->OnValueChanged().Subscribe(
        [this](const std::string&) { views.SaveButton->SetActive(true); });
}

void ProfilePopup::Show() {
    ShowPopup(*this);
    if (Services::AvatarManager* avatars = Services::AvatarManager::Instance())
        avatars->SetAvatarImage(views.CurrentAvatar, Account::PlayerPreferences::PlayerAvatar());
    // Set without notifying, since this is not an edit by the player and the OnValueChanged
    // handler from Awake would offer the save button.
    views.UsernameInput->SetTextWithoutNotify(Account::PlayerPreferences::Username());
    views.SaveButton->SetActive(false);
    views.EditButton->SetActive(true);
    if (!statsRequested) {
        // Set before the request goes out, so reopening the popup while the reply is still on its
        // way does not ask again.
        statsRequested = true;
        GetProfileStats();
    }
}

void ProfilePopup::GetProfileStats() {
    // The handler keeps a handle instead of `this`, because the reply can come after the popup is
    // destroyed; the pointer must be checked before use.
    const Engine::Handle<Engine::Component> self = GetHandle();
    Networking::RequestSender::Send(Models::GetProfileRequest{},
        [self](std::shared_ptr<Models::GetProfileResponse> reply) {
            if (auto* popup = static_cast<ProfilePopup*>(self.Get()))
                popup->ShowStats(*reply);
        },
        [] { Log::Debug("XX GetProfileResponse FAIL"); });
}

void ProfilePopup::ShowStats(const Models::GetProfileResponse& stats) {
    SetNumber(views.Trophies, stats.HighestTrophy);
    SetNumber(views.Games, stats.GamesCount);
    SetNumber(views.Wins, stats.WinCount);
    SetNumber(views.Losses, stats.LoseCount);
    SetNumber(views.WinStreak, stats.WinStreak);
    SetNumber(views.BestStreak, stats.MaxWinStreak);
    SetNumber(views.DaysInGame, stats.DaysInGame);
}

void ProfilePopup::OnEditUsernameBtn() {
    views.UsernameInput->Focus();
}

void ProfilePopup::OnSaveUsernameBtn() {
    const std::string text = TrimUsername(views.UsernameInput->Text());
    // The trimmed name goes back into the field, so the player sees exactly what is checked and
    // sent.
    views.UsernameInput->SetTextWithoutNotify(text);
    // The length is taken after trimming: " Bob " has three characters left and is refused, while
    // "Anna" has four and passes.
    if (CharacterCount(text) < MinimumUsernameLength) {
        ShowDialog("change_username_minlength");
        return;
    }
    // Hidden once the name is on its way; typing again brings it back through the OnValueChanged
    // handler.
    views.SaveButton->SetActive(false);
    Models::ChangeUsernameRequest request;
    request.NewUsername = text;
    // The handler captures the sent name by value, as the field may hold other text by the time
    // the reply comes.
    Networking::RequestSender::Send(request,
        [text](std::shared_ptr<Models::ChangeUsernameResponse> reply) {
            Log::Debug(std::string("<< ChangeUsernameResponse ") + Models::ChangeUsernameResultName(reply->Result));
            if (reply->Result == Models::ChangeUsernameResult::OK)
                Account::PlayerPreferences::SetUsername(text);
            else
                ShowDialog("change_username_repetitive");
        },
        [] { Log::Debug("XX ChangeUsernameResponse FAIL"); });
}

void ProfilePopup::OpenAvatarsPopup() {
    views.AvatarsPopup->Open(views.CurrentAvatar);
}

} // namespace Quillmere::Menu
