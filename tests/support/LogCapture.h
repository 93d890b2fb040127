#pragma once
// Every log line written while it lives, from any thread, with its level. The console is silent while
// any capture lives; the lines still reach every other sink.

#include "engine/support/Log.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::TestSupport {

struct LogLine {
    Log::Level Level;
    std::string Text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Entries() const;
    // The texts in order; with a level, only the lines of that level.
    std::vector<std::string> Lines(std::optional<Log::Level> level = std::nullopt) const;
    // The lines as "<level> <text>" ("warning Cannot ..."), for comparing whole transcripts.
    std::vector<std::string> Tagged() const;

    // Lines whose whole text is `text`.
    int Count(std::string_view text) const;
    int CountStartingWith(std::string_view prefix) const;
    bool Contains(std::string_view text) const { return Count(text) != 0; }
    // Whether some line (of `level`, if given) has `fragment` anywhere in its text.
    bool Mentions(std::string_view fragment, std::optional<Log::Level> level = std::nullopt) const;
    // The given texts appear in this order (other lines may stand between them).
    bool InOrder(const std::vector<std::string>& expected) const;

    // Waits until `text` has been logged at least `count` times, or the limit passes.
    bool WaitFor(std::string_view text, int count = 1,
        std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) const;

    void Clear();

private:
    int CountLocked(std::string_view text) const;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<LogLine> entries;
    int sink = 0;
};

} // namespace Quillmere::TestSupport
