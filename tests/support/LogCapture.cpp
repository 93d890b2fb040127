/*
 * Collects log lines through a sink registered for the lifetime of the capture and answers
 * questions about them. Lines can arrive from other threads while a test reads, so the mutex
 * guards the entries in the sink and in each query. Every new line also wakes the waiters in
 * WaitFor.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <atomic>

namespace Quillmere::TestSupport {
namespace {

// Captures may nest (a fixture's and a test's own); the console comes back only when the last one goes.
std::atomic<int> liveCaptures{0};

} // namespace

LogCapture::LogCapture() {
    if (liveCaptures++ == 0)
        Log::SetConsole(false);
    sink = Log::AddSink([this](Log::Level level, std::string_view text) {
        {
            std::lock_guard lock(mutex);
            entries.push_back({level, std::string(text)});
        }
        // Called after the lock is released, so a woken waiter can take the mutex at once.
        changed.notify_all();
    });
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it is removed before the members it writes to
    // are destroyed.
    Log::RemoveSink(sink);
    if (--liveCaptures == 0)
        Log::SetConsole(true);
}

std::vector<LogLine> LogCapture::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

std::vector<std::string> LogCapture::Lines(std::optional<Log::Level> level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> texts;
    for (const LogLine& line : entries)
        if (!level || line.Level == *level)
            texts.push_back(line.Text);
    return texts;
}

std::vector<std::string> LogCapture::Tagged() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> tagged;
    for (const LogLine& line : entries)
        tagged.push_back(std::string(Log::LevelName(line.Level)) + " " + line.Text);
    return tagged;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex);
    return CountLocked(text);
}

// The caller must already hold the mutex. It cannot be locked twice by one thread, so WaitFor uses
// this and not Count.
int LogCapture::CountLocked(std::string_view text) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const LogLine& line) { return line.Text == text; }));
}

int LogCapture::CountStartingWith(std::string_view prefix) const {
    std::lock_guard lock(mutex);
    // A line shorter than the prefix yields a shorter piece and does not match.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
        [&](const LogLine& line) { return std::string_view(line.Text).substr(0, prefix.size()) == prefix; }));
}

bool LogCapture::Mentions(std::string_view fragment, std::optional<Log::Level> level) const {
    std::lock_guard lock(mutex);
    return std::any_of(entries.begin(), entries.end(), [&](const LogLine& line) {
        return (!level || line.Level == *level) && line.Text.find(fragment) != std::string::npos;
    });
}

bool LogCapture::InOrder(const std::vector<std::string>& expected) const {
    std::lock_guard lock(mutex);
    auto at = entries.begin();
    for (const std::string& text : expected) {
        at = std::find_if(at, entries.end(), [&](const LogLine& line) { return line.Text == text; });
        if (at == entries.end())
            return false;
        // Steps past the match, so a text listed twice needs two lines.
        ++at;
    }
    return true;
}

bool LogCapture::WaitFor(std::string_view text, int count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex);
    // The condition is tested before waiting, so lines logged earlier count and the call can
    // return at once.
    return changed.wait_for(lock, limit, [&] { return CountLocked(text) >= count; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

} // namespace Quillmere::TestSupport
