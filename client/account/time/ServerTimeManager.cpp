/*
 * One clock difference, shared by the whole process, is measured by Initialize or set directly,
 * and SyncTimeWithServer adds it to server times. The installed hook sends the records' date-times
 * through the same conversion. Until a difference is stored, conversion adds zero.
 */
#include "client/account/time/ServerTimeManager.h"

#include "engine/support/Log.h"
#include "messages/DateTime.h"

#include <string>

namespace Quillmere::Account {
namespace {

// Returned by reference, so the setter writes the same value that the conversions read.
Engine::Duration& Difference() {
    static Engine::Duration difference{0};
    return difference;
}

Models::DateTime ToRecordDateTime(const Engine::DateTime& value) {
    // Records carry whole seconds; the sub-second part of the clock difference is dropped.
    return Models::DateTime{value.Year, value.Month, value.Day, value.Hour, value.Minute, value.Second};
}

} // namespace

std::optional<Engine::DateTime> ServerTimeManager::Parse(std::string_view dateTimeString) {
    // Six comma-separated decimal integers; pieces after the sixth are ignored, as the server never sends any.
    const std::optional<Models::DateTime> fields = Models::ParseServerDateTime(dateTimeString);
    if (!fields)
        return std::nullopt;
    Engine::DateTime value;
    value.Year = fields->Year;
    value.Month = fields->Month;
    value.Day = fields->Day;
    value.Hour = fields->Hour;
    value.Minute = fields->Minute;
    value.Second = fields->Second;
    // Six readable numbers need not form a real date and time. The year range is not checked here
    // but by the callers that need it.
    if (!value.IsValid())
        return std::nullopt;
    return value;
}

Engine::DateTime ServerTimeManager::ConvertStringToDateTime(std::string_view dateTimeString) {
    if (std::optional<Engine::DateTime> value = Parse(dateTimeString))
        return *value;
    Log::Warning("ServerTimeManager: \"" + Log::Printable(dateTimeString) +
                 "\" is not a server date-time; it stands for the year-1 placeholder");
    // Its year lies below FirstConvertedYear, so SyncTimeWithServer returns it unshifted.
    return Engine::DateTime{};
}

void ServerTimeManager::Initialize(std::string_view serverTime, Engine::Duration requestRequiredTime) {
    std::optional<Engine::DateTime> stamp = Parse(serverTime);
    if (stamp && (stamp->Year < FirstConvertedYear || stamp->Year > LastConvertedYear))
        stamp.reset();
    if (!stamp) {
        // A placeholder stamp would shift every later conversion by some two thousand years.
        Log::Warning("ServerTimeManager: the server's time \"" + Log::Printable(serverTime) +
                     "\" is not a server date-time; the clock difference is left as it was");
        // Installed even without a usable stamp, so records still convert, with the earlier
        // difference.
        InstallDateTimeHook();
        return;
    }
    const Engine::DateTime now = Engine::Clock::LocalNow();
    // With a stamp of 12:00:00, a round trip of 2 seconds and a local time of 14:00:05, the
    // server's clock now reads 12:00:01 and the difference is 2:00:04. A later stamp of 12:30:00
    // then converts to 14:30:04.
    SetTimeDifferenceBetweenServerClient(now - (*stamp + requestRequiredTime / 2));
}

Engine::DateTime ServerTimeManager::SyncTimeWithServer(std::string_view dateTimeString) {
    return SyncTimeWithServer(ConvertStringToDateTime(dateTimeString));
}

Engine::DateTime ServerTimeManager::SyncTimeWithServer(const Engine::DateTime& dateTime) {
    if (dateTime.Year < FirstConvertedYear || dateTime.Year > LastConvertedYear)
        return dateTime;
    return dateTime + Difference();
}

Engine::Duration ServerTimeManager::TimeDifferenceBetweenServerClient() {
    return Difference();
}

void ServerTimeManager::SetTimeDifferenceBetweenServerClient(Engine::Duration difference) {
    Difference() = difference;
    InstallDateTimeHook();
}

void ServerTimeManager::InstallDateTimeHook() {
    // The difference is read at each call, so a new one takes effect without installing the hook
    // again.
    Models::ServerDateTimeHook = [](std::string_view serverDateTimeString) {
        return ToRecordDateTime(SyncTimeWithServer(serverDateTimeString));
    };
}

} // namespace Quillmere::Account
