/*
 * Shows the player's stored avatar and name, sends name changes to the server and fills in the
 * statistics labels. Show reads from Preferences, and the stored name is replaced only after the
 * server answers OK, so the end-of-edit handler compares against the last stored name. Replies
 * arrive later through callbacks, which must not assume that the popup still exists.
 */
#include "client/menu/profile/ProfilePopup.h"

#include "client/account/auth/RequestSender.h"
#include "client/menu/profile/SelectAvatarPopup.h"
#include "client/menu/shell/ShowPopup.h"
#include "client/services/pictures/AvatarManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "messages/MenuMessages.h"

namespace Quillmere::Menu {
namespace {

// Matches ASCII white space only. Bytes of multi-byte UTF-8 characters are 0x80 or above and never
// match, so trimming cannot cut a character in half.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void SetNumber(Engine::TextLabel* label, int value) {
    if (label)
        label->SetText(std::to_string(value));
}

void ShowDialog(const char* key) {
    if (Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance())
        dialog->ShowMessageWithCloseButton(key);
}

} // namespace

// Moves both ends inwards past blanks: " Ann " gives begin 1 and end 4, hence "Ann". For all-blank
// text begin reaches end, the second loop does not run and the result is empty.
std::string TrimUsername(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (0xC3 0xA9) counts
    // as 1.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

void ProfilePopup::Awake() {
    if (views.UsernameInput) {
        views.UsernameInput->OnEndEdit().Subscribe([this](const std::string& text) {
            // Leaving the field with the stored name unchanged sends no request.
            if (text != Engine::Preferences::Shared().GetString("Username"))
                OnSaveUsernameBtn();
        });
        // An edit under way can be saved.
        views.UsernameInput->OnValueChanged().Subscribe([this](const std::string&) {
            if (views.SaveButton)
                views.SaveButton->SetActive(true);
        });
    }
}

void ProfilePopup::Show() {
    ShowPopup(*this);
    Engine::Preferences& prefs = Engine::Preferences::Shared();
    if (Services::AvatarManager* avatars = Services::AvatarManager::Instance())
        avatars->SetAvatarImage(views.CurrentAvatar, prefs.GetInt("PlayerAvatar"));
    // Set without notifying, because the value-changed handler would bring up the save button.
    if (views.UsernameInput)
        views.UsernameInput->SetTextWithoutNotify(prefs.GetString("Username"));
    if (views.SaveButton)
        views.SaveButton->SetActive(false);
    if (views.EditButton)
        views.EditButton->SetActive(true);
    if (!statsRequested) {
        // Set before the request goes out, so reopening the popup while the reply is pending does
        // not send another.
        statsRequested = true;
        GetProfileStats();
    }
}

void ProfilePopup::GetProfileStats() {
    // The callback holds a handle instead of `this`, since the popup may be destroyed before the
    // reply comes.
    const Engine::Handle<Engine::Component> self = GetHandle();
    Account::RequestSender::Send<Models::GetProfileResponse>(Models::GetProfileRequest{},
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
    if (views.UsernameInput)
        views.UsernameInput->Focus();
}

void ProfilePopup::OnSaveUsernameBtn() {
    if (!views.UsernameInput)
        return;
    const std::string text = TrimUsername(views.UsernameInput->Text());
    // The field shows the trimmed text, exactly what is checked and sent.
    views.UsernameInput->SetTextWithoutNotify(text);
    // Three characters are refused and four accepted. A refusal returns before the save button is
    // hidden, so the player can correct the name.
    if (CharacterCount(text) < MinimumUsernameLength) {
        ShowDialog("change_username_minlength");
        return;
    }
    if (views.SaveButton)
        views.SaveButton->SetActive(false);
    Models::ChangeUsernameRequest request;
    request.NewUsername = text;
    Account::RequestSender::Send<Models::ChangeUsernameResponse>(request,
        [text](std::shared_ptr<Models::ChangeUsernameResponse> reply) {
            Log::Debug(std::string("<< ChangeUsernameResponse ") + Models::ChangeUsernameResultName(reply->Result));
            if (reply->Result == Models::ChangeUsernameResult::OK)
                Engine::Preferences::Shared().SetString("Username", text);
            else
                ShowDialog("change_username_repetitive");
        },
        [] { Log::Debug("XX ChangeUsernameResponse FAIL"); });
}

void ProfilePopup::OpenAvatarsPopup() {
    if (views.AvatarsPopup)
        views.AvatarsPopup->Open(views.CurrentAvatar);
}

} // namespace Quillmere::Menu
