#pragma once
// Bounded waiting for the transport tests: a record of what happened on other threads, waited on with a
// deadline, and a capture of the process log.

#include "engine/support/Log.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quillmere::Networking::Testing {

inline constexpr std::chrono::milliseconds WaitLimit{5000};

// Polls a condition that has no notification of its own, until it holds or the limit passes.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = WaitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Texts noted from any thread, in order.
class Journal {
public:
    void Note(std::string text) {
        {
            std::lock_guard lock(mutex);
            entries.push_back(std::move(text));
        }
        changed.notify_all();
    }

    std::vector<std::string> Entries() const {
        std::lock_guard lock(mutex);
        return entries;
    }

    std::size_t Count(const std::string& text) const {
        std::lock_guard lock(mutex);
        std::size_t count = 0;
        for (const auto& entry : entries)
            count += entry == text;
        return count;
    }

    bool Contains(const std::string& text) const { return Count(text) != 0; }

    // Waits until text has been noted at least count times.
    bool WaitFor(const std::string& text, std::size_t count = 1, std::chrono::milliseconds limit = WaitLimit) const {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] {
            std::size_t seen = 0;
            for (const auto& entry : entries)
                seen += entry == text;
            return seen >= count;
        });
    }

    bool WaitForSize(std::size_t size, std::chrono::milliseconds limit = WaitLimit) const {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return entries.size() >= size; });
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<std::string> entries;
};

// Every log line written while it lives, without the console.
class LogCapture {
public:
    LogCapture() {
        Log::SetConsole(false);
        sink = Log::AddSink([this](Log::Level, std::string_view text) { Lines.Note(std::string(text)); });
    }
    ~LogCapture() {
        Log::RemoveSink(sink);
        Log::SetConsole(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    Journal Lines;

private:
    int sink = 0;
};

} // namespace Quillmere::Networking::Testing
