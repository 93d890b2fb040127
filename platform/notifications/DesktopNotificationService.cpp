/*
 * Keeps the waiting notifications in one vector and mirrors it to a JSON file, which is rewritten
 * whole when the list changes. Construction reads the file back, Schedule turns a relative delay
 * into an absolute due time, and ShowDue moves what has come due out of the vector and on to the
 * display. The vector has no lock, so calls belong on one thread.
 */
#include "platform/notifications/DesktopNotificationService.h"

#include "engine/support/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quillmere::Platform {
namespace {

using Json = nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// The cast drops the fraction below a millisecond, so an entry read back from the file can fall
// due slightly earlier than it would have in memory.
long long ToUnixMilliseconds(system_clock::time_point moment) {
    return std::chrono::duration_cast<milliseconds>(moment.time_since_epoch()).count();
}

Json ToJson(const DesktopNotificationService::Entry& entry) {
    const LocalNotification& n = entry.Notification;
    return Json{{"id", n.Id},
                {"dueUnixMilliseconds", ToUnixMilliseconds(entry.Due)},
                {"title", n.Title},
                {"text", n.Text},
                {"ticker", n.Ticker},
                {"sound", n.Sound},
                {"vibration", n.Vibration},
                {"light", n.Light},
                {"smallIcon", n.SmallIcon},
                {"largeIcon", n.LargeIcon},
                {"smallIconTint", {n.SmallIconTint.R, n.SmallIconTint.G, n.SmallIconTint.B, n.SmallIconTint.A}}};
}

// A missing id or due time throws from at(), while the other fields fall back to a default when
// absent. A value of the wrong type throws as well, and Load catches both.
DesktopNotificationService::Entry FromJson(const Json& item) {
    DesktopNotificationService::Entry entry;
    LocalNotification& n = entry.Notification;
    n.Id = item.at("id").get<int>();
    entry.Due = system_clock::time_point(milliseconds(item.at("dueUnixMilliseconds").get<long long>()));
    n.Title = item.value("title", "");
    n.Text = item.value("text", "");
    n.Ticker = item.value("ticker", "");
    n.Sound = item.value("sound", true);
    n.Vibration = item.value("vibration", true);
    n.Light = item.value("light", true);
    n.SmallIcon = item.value("smallIcon", "");
    n.LargeIcon = item.value("largeIcon", "");
    // A tint that is not an array of exactly four keeps the default of 1 in each channel.
    if (const auto tint = item.find("smallIconTint"); tint != item.end() && tint->is_array() && tint->size() == 4)
        n.SmallIconTint = {(*tint)[0].get<float>(), (*tint)[1].get<float>(), (*tint)[2].get<float>(),
                           (*tint)[3].get<float>()};
    return entry;
}

} // namespace

// An empty Clock is replaced by the system clock, since calling an empty std::function throws.
// Load runs in the body because it needs both files and clock.
DesktopNotificationService::DesktopNotificationService(DataFiles dataFiles, NotificationDisplay* shownOn, Clock now)
    : files(std::move(dataFiles)), display(shownOn), clock(now ? std::move(now) : Clock(&system_clock::now)) {
    Load();
}

void DesktopNotificationService::Load() {
    auto text = files.Read(FileName);
    if (!text)
        return;
    try {
        const Json document = Json::parse(*text);
        for (const Json& item : document.at("scheduled"))
            scheduled.push_back(FromJson(item));
    } catch (const Json::exception& failure) {
        Log::Warning(std::string("Ignoring the unreadable notification schedule: ") + failure.what());
        // Entries read before the failure are already in the list, so one bad entry discards the
        // whole schedule. The file itself stays as it is until the next Store.
        scheduled.clear();
        return;
    }
    const auto now = clock();
    const auto missed = std::erase_if(scheduled, [&](const Entry& entry) { return entry.Due <= now; });
    if (missed > 0) {
        Log::Debug("Dropped " + std::to_string(missed) + " local notification(s) that fell due while the game was closed");
        Store();
    }
}

bool DesktopNotificationService::Store() const {
    Json list = Json::array();
    for (const Entry& entry : scheduled)
        list.push_back(ToJson(entry));
    return files.Write(FileName, Json{{"scheduled", list}}.dump(2)).HasValue();
}

Expected<void, NotificationError> DesktopNotificationService::Schedule(const LocalNotification& notification) {
    // Removing the old entry first keeps each id in the list at most once.
    std::erase_if(scheduled, [&](const Entry& entry) { return entry.Notification.Id == notification.Id; });
    // The clock counts nanoseconds, which hold only some 292 years: a delay beyond a century (from a caller
    // that did not bound it) is kept as a century rather than overflowing into the past.
    constexpr milliseconds century = std::chrono::duration_cast<milliseconds>(std::chrono::years(100));
    // A negative delay gives a due time in the past: with -5000 the entry is five seconds overdue,
    // and the next ShowDue shows it.
    const milliseconds delay = std::clamp(notification.Delay, -century, century);
    scheduled.push_back(Entry{notification, clock() + delay});
    // After a failed write the entry stays in the vector, so this run can still show it.
    if (!Store())
        return MakeUnexpected(NotificationError::StoreFailed);
    return {};
}

void DesktopNotificationService::CancelAll() {
    scheduled.clear();
    Store();
}

void DesktopNotificationService::RequestPermission(std::function<void(bool granted)> onAnswer) {
    // The desktop needs no permission to post notifications.
    if (onAnswer)
        onAnswer(true);
}

int DesktopNotificationService::ShowDue() {
    const auto now = clock();
    std::vector<Entry> due;
    std::vector<Entry> waiting;
    for (Entry& entry : scheduled)
        (entry.Due <= now ? due : waiting).push_back(std::move(entry));
    // The entries moved into due are left hollow in the old vector, which is replaced here before
    // anything reads it.
    scheduled = std::move(waiting);
    if (due.empty())
        return 0;
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.Due < b.Due; });
    Store();
    // The loop walks the local list, so a display that calls back into Schedule or CancelAll
    // cannot invalidate it.
    for (const Entry& entry : due) {
        Log::Debug("Local notification " + std::to_string(entry.Notification.Id) + ": " + entry.Notification.Title +
                   " - " + entry.Notification.Text);
        if (display)
            display->Show(entry.Notification);
    }
    return static_cast<int>(due.size());
}

} // namespace Quillmere::Platform
