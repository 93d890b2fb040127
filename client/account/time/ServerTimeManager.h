#pragma once
// The difference between the device's clock and the server's, learnt once at authentication, and the
// conversion of every server date-time into the device's local clock, so that countdowns compare with the
// device's own time. Main thread only; the difference lives for the whole process.

#include "engine/time/Clock.h"

#include <optional>
#include <string_view>

namespace Quillmere::Account {

class ServerTimeManager {
public:
    // Only years inside this range are real moments; others (year 1, year 9999) are placeholders.
    static constexpr int FirstConvertedYear = 1001;
    static constexpr int LastConvertedYear = 2999;

    ServerTimeManager() = delete;

    // serverTime: the server's "year,month,day,hour,minute,second" stamp; requestRequiredTime: the round trip of
    // the request that carried it. Half the round trip is taken as the stamp's age on arrival. A stamp that is
    // not a date-time, or a placeholder year outside the converted range, leaves the difference as it was.
    static void Initialize(std::string_view serverTime, Engine::Duration requestRequiredTime);

    // The server's text as a date-time of the server's clock. Text that does not hold six integers forming a
    // valid date and time logs a warning and gives the year-1 placeholder.
    static Engine::DateTime ConvertStringToDateTime(std::string_view dateTimeString);
    // The moment in the device's local clock; placeholders come back unchanged.
    static Engine::DateTime SyncTimeWithServer(std::string_view dateTimeString);
    static Engine::DateTime SyncTimeWithServer(const Engine::DateTime& dateTime);

    // Local time minus server time; zero until the first authentication.
    static Engine::Duration TimeDifferenceBetweenServerClient();
    static void SetTimeDifferenceBetweenServerClient(Engine::Duration difference);

    // Makes the records' date-time accessors (MatchStartEvent.MatchStartDateTime and the like) convert
    // through this manager. Initialize and the setter do it too.
    static void InstallDateTimeHook();

private:
    static std::optional<Engine::DateTime> Parse(std::string_view dateTimeString);
};

} // namespace Quillmere::Account
