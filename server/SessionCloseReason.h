#pragma once
// Why the server ended a connection; the first reason recorded wins.

namespace Quillmere::Server {

enum class SessionCloseReason {
    None,
    PeerClosed,      // the client closed its side
    ReadFailed,
    WriteFailed,
    MalformedFrame,  // a bad length, a body that does not decode, or a request id that is not positive
    OversizedFrame,  // a request frame larger than any request can be
    OutboxFull,      // the client stopped reading its replies
    AuthTimeout,     // it did not authenticate in time
    FrameTimeout,    // it left a frame incomplete for too long
    Evicted,         // it had not authenticated and a newer connection needed its place
    ServerStopping,
};

const char* SessionCloseReasonName(SessionCloseReason reason);

} // namespace Quillmere::Server
