#pragma once
// Process-wide log: debug, warning and error lines carrying the system's own texts unchanged,
// written to standard output as "[debug] TEXT" and optionally to a file. Safe from any thread.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::Log {

enum class Level { Trace, Debug, Warning, Error };

const char* LevelName(Level level);

void Debug(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

// Text from outside (the network, a file) made safe for one log line: control characters are written as
// escapes ("\n", "\x1b"), so that such text cannot start a line of its own, and a text longer than
// `maxBytes` is cut with a note of its full length.
inline constexpr std::size_t PrintableLimit = 1024;
std::string Printable(std::string_view text, std::size_t maxBytes = PrintableLimit);

// "[trace] ..." lines for scripts and tests; written only while tracing is enabled.
void Trace(std::string_view text);
void EnableTrace(bool enabled);
bool TraceEnabled();

// Also append every line to this file (created or truncated). Returns false when it cannot be opened.
bool SetFile(const std::string& path);
// Standard output on or off (tests silence it; the sinks below still see every line).
void SetConsole(bool enabled);

// Extra receivers of every line, for tests and tools. The returned id removes it again.
using Sink = std::function<void(Level, std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);

} // namespace Quillmere::Log
