/*
 * Keeps the log texts written during the object's lifetime by way of a sink, with one mutex
 * guarding the list between the logging threads and the test that reads it.
 */
#include "tests/server/LogLines.h"

#include "engine/support/Log.h"

#include <algorithm>

namespace Quillmere::Server::Testing {

LogLines::LogLines() {
    sink = Log::AddSink([this](Log::Level, std::string_view text) {
        std::lock_guard lock(mutex);
        lines.emplace_back(text);
    });
}

LogLines::~LogLines() {
    // The sink holds this object's address, so it must be gone before the members are.
    Log::RemoveSink(sink);
}

std::vector<std::string> LogLines::Lines() {
    std::lock_guard lock(mutex);
    // Returns a copy made under the lock, so the caller can go through it while logging continues.
    return lines;
}

int LogLines::Count(std::string_view start) {
    std::lock_guard lock(mutex);
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [start](const std::string& line) { return line.starts_with(start); }));
}

} // namespace Quillmere::Server::Testing
