/*
 * Renders a transport fault as log text: the kind's printed name and the fault's own text on one
 * line, the inner fault after a newline.
 */
#include "client/transport/TransportError.h"

namespace Quillmere::Networking {

const char* TransportErrorKindName(TransportErrorKind kind) {
    switch (kind) {
    case TransportErrorKind::None: return "None";
    case TransportErrorKind::ProtocolViolation: return "ProtocolViolationException";
    case TransportErrorKind::Decoding: return "DecodingException";
    case TransportErrorKind::InvalidCast: return "InvalidCastException";
    case TransportErrorKind::Callback: return "CallbackException";
    case TransportErrorKind::Socket: return "SocketException";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "None";
}

std::string TransportError::Describe() const {
    std::string text = TransportErrorKindName(Kind);
    text += ": ";
    text += Text;
    text += '\n';
    text += Inner;
    return text;
}

} // namespace Quillmere::Networking
