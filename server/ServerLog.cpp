/*
 * Passes each line through the escape and on to the engine's log at the same level. Trace first
 * asks whether tracing is on, which spares the escaping of lines that would not be written.
 */
#include "server/ServerLog.h"

#include "engine/support/Log.h"
#include "server/ClientText.h"

namespace Quillmere::Server::ServerLog {

void Debug(std::string_view text) {
    Log::Debug(ClientText::EscapeForLog(text));
}

void Warning(std::string_view text) {
    Log::Warning(ClientText::EscapeForLog(text));
}

void Error(std::string_view text) {
    Log::Error(ClientText::EscapeForLog(text));
}

void Trace(std::string_view text) {
    if (Log::TraceEnabled())
        Log::Trace(ClientText::EscapeForLog(text));
}

bool TraceEnabled() {
    return Log::TraceEnabled();
}

} // namespace Quillmere::Server::ServerLog
