#pragma once
// Bounded waiting for the transport tests: a record of what happened on other threads, waited on with a
// deadline; the shared polling wait and log capture.

#include "tests/support/LogCapture.h"
#include "tests/support/Waiting.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Quillmere::Networking::Testing {

inline constexpr std::chrono::milliseconds WaitLimit{5000};

using TestSupport::LogCapture;
using TestSupport::WaitUntil;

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

} // namespace Quillmere::Networking::Testing
