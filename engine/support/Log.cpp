/*
 * Builds each log line once and hands it, under one lock, to the console, an optional file and the
 * registered sinks. The level functions meet in Write, which works on a single State shared by the
 * whole process. Console and file receive the prefixed line, while sinks get the level and the
 * bare text. Write does not call Printable, so text from outside must be escaped by the caller.
 */
#include "engine/support/Log.h"

#include <algorithm>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace Quillmere::Log {
namespace {

struct State {
    std::recursive_mutex mutex; // a sink may itself log
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::map<int, Sink> sinks;
    int nextSinkId = 1;
    // Both flags are atomic because they are set, and trace is read, without taking the mutex.
    std::atomic<bool> consoleOn{true};
    std::atomic<bool> trace{false};

    State() {
        console = std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stdout_sink_mt>());
        Configure(*console);
    }

    static void Configure(spdlog::logger& logger) {
        // The line arrives already prefixed with our own level name, so the pattern adds nothing.
        logger.set_pattern("%v");
        // Write sends every line at info level, whatever its own level, so the logger must not
        // filter it; the flush setting pushes each line out at once.
        logger.set_level(spdlog::level::trace);
        logger.flush_on(spdlog::level::trace);
    }
};

// The static is built on first use, thread-safely, so logging also works during static
// initialisation.
State& GetState() {
    static State state;
    return state;
}

void Write(Level level, std::string_view text) {
    State& state = GetState();
    std::string line;
    // The longest prefix, "[warning] ", takes 10 bytes, so 12 spare bytes are enough.
    line.reserve(text.size() + 12);
    line += '[';
    line += LevelName(level);
    line += "] ";
    line += text;

    std::lock_guard lock(state.mutex);
    if (state.consoleOn)
        state.console->info(line);
    if (state.file)
        state.file->info(line);
    for (auto& [id, sink] : state.sinks)
        sink(level, text);
}

} // namespace

const char* LevelName(Level level) {
    switch (level) {
    case Level::Trace: return "trace";
    case Level::Debug: return "debug";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    }
    return "debug";
}

void Debug(std::string_view text) { Write(Level::Debug, text); }
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }

void Trace(std::string_view text) {
    if (GetState().trace)
        Write(Level::Trace, text);
}

void EnableTrace(bool enabled) { GetState().trace = enabled; }
bool TraceEnabled() { return GetState().trace; }

bool SetFile(const std::string& path) {
    State& state = GetState();
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        auto logger = std::make_shared<spdlog::logger>("file", sink);
        State::Configure(*logger);
        // The file is already open here, so a path that fails leaves the previous file logger in
        // place.
        std::lock_guard lock(state.mutex);
        state.file = logger;
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void SetConsole(bool enabled) { GetState().consoleOn = enabled; }

int AddSink(Sink sink) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // Ids are not reused, so an old id cannot remove a later sink.
    int id = state.nextSinkId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void RemoveSink(int id) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

std::string Printable(std::string_view text, std::size_t maxBytes) {
    const std::size_t shown = std::min(text.size(), maxBytes);
    std::string out;
    out.reserve(shown + 16);
    static constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        // Escaping the backslash keeps a real newline distinct from a typed backslash followed by
        // n.
        case '\\': out += "\\\\"; break;
        default:
            // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    // The limit counts input bytes, not escaped output: "abcdef" with a limit of 4 gives "abcd...
    // (6 bytes)".
    if (shown < text.size())
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace Quillmere::Log
