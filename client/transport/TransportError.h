#pragma once
// Why the transport gave up on something: the kind of fault, its text and the fault beneath it, in the
// "{type}: {text}\n{inner}" shape the transport's log lines use.

#include <string>

namespace Quillmere::Networking {

enum class TransportErrorKind {
    None,
    ProtocolViolation, // a frame length outside 0..10485760
    Decoding,          // a frame body that is not one valid union value
    InvalidCast,       // a reply of another record type than the request expects
    Callback,          // a reply or event handler that failed
    Socket,            // the operating system or TLS refused an operation
};

const char* TransportErrorKindName(TransportErrorKind kind);

struct TransportError {
    TransportErrorKind Kind = TransportErrorKind::None;
    std::string Text;
    std::string Inner;

    explicit operator bool() const { return Kind != TransportErrorKind::None; }
    // "{type}: {text}\n{inner}".
    std::string Describe() const;
};

} // namespace Quillmere::Networking
