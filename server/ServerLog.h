#pragma once
// The server's log lines: the engine's log, with every line passed through ClientText::EscapeForLog first, since
// most of them carry something a client sent (a device id, an address, a query parameter) and a newline in it
// must not be able to write a line of its own.

#include <string_view>

namespace Quillmere::Server::ServerLog {

void Debug(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
// Only while tracing is enabled.
void Trace(std::string_view text);
bool TraceEnabled();

} // namespace Quillmere::Server::ServerLog
