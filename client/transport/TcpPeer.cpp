/*
 * Runs one connection on two threads: a connect thread that blocks until the name lookup, TCP
 * connect and optional TLS handshake are done, and an I/O thread that owns the socket and performs
 * its asynchronous operations. The two meet in a wait state guarded by connectMutex: the I/O side
 * stores a result and signals, and the connect side reads it or abandons the wait. Once connected,
 * reads loop on the I/O thread, passing bytes through the reassembler to reply callbacks or event
 * handlers. Requests are registered under their id, then posted to a queue that writes one frame
 * at a time. A fault on an established connection ends in HandleDisconnect, which takes effect
 * once.
 */
#include "client/transport/TcpPeer.h"

#include "client/transport/InboundTag.h"

#include "engine/support/Log.h"
#include "messages/UnionCodec.h"

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cassert>
#include <chrono>
#include <exception>
#include <limits>
#include <utility>

namespace Quillmere::Networking {
namespace {

// Connect threads copy the settings while another thread may be replacing them, so the strings are
// read and written only under this mutex.
std::mutex tlsSettingsMutex;
TlsSettings tlsSettings;

std::string SocketFault(const asio::error_code& error) {
    return TransportError{TransportErrorKind::Socket, error.message(), {}}.Describe();
}

// The send and receive time-outs only govern blocking calls; they are set so that any such call made on this
// socket (the operating system's own, or a future synchronous path) cannot hang the thread.
asio::error_code SetTimeout(asio::ip::tcp::socket& socket, int option, int milliseconds) {
    // Splits the milliseconds into whole seconds and the rest in microseconds: 1500 becomes 1 s
    // and 500000 us, and 10000 becomes 10 s and 0 us.
    timeval value{};
    value.tv_sec = milliseconds / 1000;
    value.tv_usec = (milliseconds % 1000) * 1000;
    if (::setsockopt(socket.native_handle(), SOL_SOCKET, option, &value, sizeof value) != 0)
        return asio::error_code(errno, asio::system_category());
    return {};
}

// Stops at the first option that fails and returns its error. OnResolved takes that as the outcome
// of the connect, so a socket without its options is never used.
asio::error_code ApplySocketOptions(asio::ip::tcp::socket& socket) {
    asio::error_code error;
    socket.set_option(asio::ip::tcp::no_delay(true), error);
    if (!error)
        socket.set_option(asio::socket_base::linger(false, 0), error);
    if (!error)
        error = SetTimeout(socket, SO_SNDTIMEO, TcpPeer::SendTimeout);
    if (!error)
        error = SetTimeout(socket, SO_RCVTIMEO, TcpPeer::ReceiveTimeout);
    return error;
}

// Only a bad frame length counts as a protocol violation; the other frame errors are reported as
// decoding faults.
TransportError FrameFault(const Models::FrameResult& result) {
    const bool badLength =
        result.Error == Models::FrameError::NegativeLength || result.Error == Models::FrameError::LengthTooLarge;
    return TransportError{badLength ? TransportErrorKind::ProtocolViolation : TransportErrorKind::Decoding,
        result.ErrorText, {}};
}

bool IsAddressLiteral(const std::string& host) {
    asio::error_code error;
    asio::ip::make_address(host, error);
    return !error;
}

} // namespace

std::atomic<bool> TcpPeer::UseSSL{false};

void TcpPeer::SetTlsSettings(TlsSettings settings) {
    std::lock_guard lock(tlsSettingsMutex);
    tlsSettings = std::move(settings);
}

TlsSettings TcpPeer::GetTlsSettings() {
    std::lock_guard lock(tlsSettingsMutex);
    return tlsSettings;
}

// The work guard keeps run() from returning while no operation is pending, as happens before the
// first post and between connecting and reading.
TcpPeer::TcpPeer(int channel) : channel(channel), workGuard(asio::make_work_guard(ioContext)) {}

TcpPeer::~TcpPeer() {
    assert(!OnOwnThread() && "a peer must not be destroyed by one of its own callbacks");
    // The flag is set before connectMutex is taken below. A connect thread that has just found it
    // false still holds the mutex until it waits, so the notification cannot slip in between its
    // check and its wait.
    shuttingDown = true;
    m_Closed = true;
    std::shared_ptr<NameLookup> pendingLookup;
    {
        std::lock_guard lock(connectMutex);
        pendingLookup = lookup;
    }
    // The system's resolver may take seconds; the lookup's thread is left to finish on its own.
    if (pendingLookup)
        pendingLookup->Cancel();
    connectDone.notify_all();
    // The connect thread goes first, while the I/O thread still runs, because it may still be
    // posting work to the context.
    if (connectThread.joinable())
        connectThread.join();
    // Stopping abandons every pending operation; their handlers are destroyed with the context, never run.
    ioContext.stop();
    if (ioThread.joinable())
        ioThread.join();
}

bool TcpPeer::OnOwnThread() const {
    // A thread that was never started has the default id, which no running thread shares, so this
    // is false before Connect.
    const auto self = std::this_thread::get_id();
    return self == ioThread.get_id() || self == connectThread.get_id();
}

void TcpPeer::Connect(const std::string& hostname, int port, int connectionTimeout) {
    // The exchange lets exactly one caller through, even when two threads call at once.
    if (connectStarted.exchange(true)) {
        // A peer serves one connection; the layers above create a new peer for every attempt.
        Log::Debug("Connection failed : this peer has already connected once");
        OnConnectFailed.Raise();
        return;
    }
    // These are set before the threads start, so the connect thread can read them without a lock.
    m_Hostname = hostname;
    m_Port = port;
    m_ConnectionTimeout = connectionTimeout;
    m_BytesSent = 0;
    m_BytesReceived = 0;
    Log::Debug("Connecting to " + Log::Printable(hostname) + ":" + std::to_string(port) + "...");
    ioThread = std::thread([this] {
        // A handler that throws must not take the process down; the context simply carries on.
        for (;;) {
            try {
                // Returns normally only after the destructor stops the context. After a handler
                // has thrown, asio allows run() to be called again without a restart.
                ioContext.run();
                return;
            } catch (const std::exception& exception) {
                Log::Error(std::string("TcpPeer I/O handler failed: ") + exception.what());
            }
        }
    });
    // The waiting needs a thread of its own: the caller must not block, and the I/O thread must
    // stay free to complete the operations being waited for.
    connectThread = std::thread([this] {
        try {
            ConnectProcedure();
        } catch (const std::exception& exception) {
            Log::Error(std::string("TcpPeer connect procedure failed: ") + exception.what());
        }
    });
}

void TcpPeer::OnResolved(const asio::error_code& error, const NameLookup::Endpoints& endpoints) {
    std::lock_guard lock(connectMutex);
    // After a time-out the socket is being closed; connecting now would open it again.
    if (connectWait != Wait::Pending)
        return;
    // A failed lookup finishes the wait at once. A successful one leaves it pending, so the same
    // time-out goes on to cover the TCP connect.
    if (error) {
        resolveFailed = true;
        connectError = error;
        connectWait = Wait::Done;
        connectDone.notify_all();
        return;
    }
    // Tries the endpoints in turn until one accepts. The completion handler is never run from
    // inside this call, so it can take connectMutex although the mutex is held here.
    asio::async_connect(*m_Client, endpoints,
        [this](const asio::error_code& connectResult, const asio::ip::tcp::endpoint&) {
            std::lock_guard guard(connectMutex);
            if (connectWait != Wait::Pending)
                return;
            connectError = connectResult ? connectResult : ApplySocketOptions(*m_Client);
            connectWait = Wait::Done;
            connectDone.notify_all();
        });
}

// Runs on the connect thread and carries the attempt from lookup to first read. Each failure
// closes the socket and raises OnConnectFailed, unless the peer is shutting down, when nothing is
// raised.
void TcpPeer::ConnectProcedure() {
    if (m_Closed) {
        FailConnect("Connection failed : the connection was closed before it was made");
        return;
    }
    // Both settings are taken once, so a change made during the attempt does not affect it.
    const bool useSsl = UseSSL;
    const TlsSettings tls = GetTlsSettings();

    // The socket is made on the I/O thread, the only one to touch it, and is posted ahead of the
    // lookup so that it exists when OnResolved runs.
    asio::post(ioContext, [this] { m_Client = std::make_unique<Socket>(ioContext); });
    // Held from the shutdown check until the lookup is stored: either this thread sees the flag,
    // or the destructor finds the lookup and cancels it.
    std::unique_lock lock(connectMutex);
    if (shuttingDown)
        return;
    lookup = NameLookup::Start(m_Hostname, m_Port,
        [this](const asio::error_code& error, const NameLookup::Endpoints& endpoints) {
            // Hops to the I/O thread because OnResolved takes connectMutex, which is held here,
            // and uses the socket.
            asio::post(ioContext, [this, error, endpoints] { OnResolved(error, endpoints); });
        });

    if (!AwaitConnect(lock, m_ConnectionTimeout)) {
        lock.unlock();
        // Closing also aborts a TCP connect still in progress; its handler then finds the wait
        // abandoned and changes nothing.
        asio::post(ioContext, [this] { CloseSocket(); });
        if (shuttingDown)
            return;
        Log::Debug("Connection Timout");
        OnConnectFailed.Raise();
        return;
    }
    // Copied while the lock is held, because the I/O thread writes them under it.
    const asio::error_code error = connectError;
    const bool cannotReach = resolveFailed;
    lock.unlock();
    if (cannotReach) {
        FailConnect("Cannot reach destination: " + error.message());
        return;
    }
    if (error) {
        FailConnect("Connection failed : " + error.message());
        return;
    }
    // Handshake has already reported its own failure, so there is nothing to raise here.
    if (useSsl && !Handshake(tls))
        return;
    // Disconnect may have been called from another thread during the attempt; without this check
    // the connection would still be announced.
    if (m_Closed) {
        FailConnect("Connection failed : the connection was closed while it was being made");
        return;
    }

    // Set before OnConnect is raised, because Send refuses frames until then and a subscriber may
    // want to send at once.
    connected = true;
    Log::Debug("Connected");
    asio::post(ioContext, [this] { BeginRead(); });
    if (!shuttingDown)
        OnConnect.Raise();
}

// Needs connectMutex held and returns with it held; the wait releases it meanwhile so that the I/O
// handlers can store their result. True means a result is ready, good or bad. One call covers
// lookup and connect together: with a time-out of 5000 ms, a lookup of 3000 ms leaves 2000 ms for
// the connect.
bool TcpPeer::AwaitConnect(std::unique_lock<std::mutex>& lock, int timeoutMs) {
    const bool finished = connectDone.wait_for(lock, std::chrono::milliseconds(timeoutMs),
        [this] { return connectWait != Wait::Pending || shuttingDown; });
    if (!finished || shuttingDown) {
        // Whatever completes later finds the wait abandoned and leaves the result alone.
        connectWait = Wait::Abandoned;
        return false;
    }
    return true;
}

// Runs on the connect thread once TCP is connected. False means that the attempt is over and,
// unless the peer is shutting down, that the failure has been raised.
bool TcpPeer::Handshake(const TlsSettings& tls) {
    const std::string serverName = tls.ServerName.empty() ? m_Hostname : tls.ServerName;
    asio::error_code error;
    tlsContext = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
    tlsContext->set_default_verify_paths(error);
    if (!error && !tls.CaFile.empty())
        tlsContext->load_verify_file(tls.CaFile, error);
    // Refuses a server whose certificate does not lead to a trusted CA. The context must be
    // complete before the stream is built, since a stream takes over its settings on creation.
    if (!error)
        tlsContext->set_verify_mode(asio::ssl::verify_peer, error);
    if (error) {
        FailConnect("Connection failed : " + error.message());
        return false;
    }

    {
        // The TCP connect left the state at Done. Without this reset AwaitConnect would return at
        // once with that old result, before the handshake had begun.
        std::lock_guard lock(connectMutex);
        connectWait = Wait::Pending;
        connectError = {};
    }
    asio::post(ioContext, [this, serverName] {
        m_Stream = std::make_unique<TlsStream>(*m_Client, *tlsContext);
        // Server name indication carries host names only, never address literals.
        if (!IsAddressLiteral(serverName))
            SSL_set_tlsext_host_name(m_Stream->native_handle(), serverName.c_str());
        // Checking the chain alone would accept a valid certificate issued for some other host;
        // this callback also compares the name.
        m_Stream->set_verify_callback(asio::ssl::host_name_verification(serverName));
        m_Stream->async_handshake(asio::ssl::stream_base::client, [this](const asio::error_code& result) {
            std::lock_guard lock(connectMutex);
            if (connectWait != Wait::Pending)
                return;
            connectError = result;
            connectWait = Wait::Done;
            connectDone.notify_all();
        });
    });

    std::unique_lock lock(connectMutex);
    // The handshake has its own limit of 10000 ms, apart from the time-out given to Connect.
    if (!AwaitConnect(lock, ReceiveTimeout)) {
        lock.unlock();
        if (!shuttingDown)
            FailConnect("Connection failed : the TLS handshake timed out");
        else
            asio::post(ioContext, [this] { CloseSocket(); });
        return false;
    }
    error = connectError;
    lock.unlock();
    if (error) {
        FailConnect("Connection failed : " + error.message());
        return false;
    }
    return true;
}

void TcpPeer::FailConnect(const std::string& logLine) {
    Log::Debug(logLine);
    // Posted because the socket belongs to the I/O thread; the notification is raised on the
    // calling thread without waiting for the close.
    asio::post(ioContext, [this] { CloseSocket(); });
    if (!shuttingDown)
        OnConnectFailed.Raise();
}

// Starts one read on the I/O thread. OnRead starts the next only after it has used the bytes,
// since each read overwrites the same buffer.
void TcpPeer::BeginRead() {
    if (m_Closed || !m_Client)
        return;
    auto handler = [this](const asio::error_code& error, std::size_t count) { OnRead(error, count); };
    if (m_Stream)
        m_Stream->async_read_some(asio::buffer(m_Buffer), handler);
    else
        m_Client->async_read_some(asio::buffer(m_Buffer), handler);
}

void TcpPeer::OnRead(const asio::error_code& error, std::size_t count) {
    if (m_Closed)
        return;
    // A TLS peer that drops the connection without a closing message gives stream_truncated, which
    // is treated like an ordinary end of stream.
    if (error == asio::error::eof || error == asio::ssl::error::stream_truncated || (!error && count == 0)) {
        Log::Debug("No data to read. -> Disconnected");
        HandleDisconnect();
        return;
    }
    if (error) {
        Log::Debug("Exception on read. -> Disconnected. EX: " + SocketFault(error));
        HandleDisconnect();
        return;
    }

    // The reassembler's result carries only the text of a handler's failure, so the full error,
    // with its kind, is kept here for the log.
    TransportError packetFault;
    // A read returns whatever bytes have arrived, at most 1024, and may stop inside a frame; the
    // reassembler is a member so that it can continue with the next read.
    const Models::FrameResult fed = reassembler.Feed(std::span<const std::uint8_t>(m_Buffer.data(), count),
        [this, &packetFault](std::int32_t id, std::span<const std::uint8_t> body) {
            // While recording, every callback this frame queues carries the frame's bytes to the main thread.
            if (Engine::InputRecorder::Active()) {
                auto tag = std::make_shared<InboundTag>();
                tag->Input.Kind = Engine::InputKind::PeerFrame;
                tag->Input.Number = id;
                tag->Input.Bytes.assign(body.begin(), body.end());
                CurrentInboundTag() = std::move(tag);
            }
            packetFault = HandlePacket(id, body);
            // Cleared once the frame is handled, so that work queued later does not carry its
            // bytes.
            CurrentInboundTag() = nullptr;
            if (!packetFault)
                return Models::FrameResult::Ok();
            return Models::FrameResult::Failed(Models::FrameError::Handler, packetFault.Text);
        });
    // No attempt is made to find the next frame after a fault; the connection ends.
    if (!fed) {
        if (!packetFault)
            packetFault = FrameFault(fed);
        Log::Debug("Exception on read. -> Disconnected. EX: " + packetFault.Describe());
        HandleDisconnect();
        return;
    }
    // Counts only reads that were handled without a fault. Under TLS these are the decrypted
    // bytes, not those on the wire.
    m_BytesReceived += static_cast<std::int64_t>(count);
    BeginRead();
}

// The sign of the id tells the two kinds of frame apart: -7 is the reply to request 7, while zero
// or a positive id is an event. An empty error means that the connection goes on.
TransportError TcpPeer::HandlePacket(std::int32_t id, std::span<const std::uint8_t> body) {
    if (body.empty())
        return TransportError{TransportErrorKind::Decoding, "The frame carries no message", {}};
    try {
        Models::DecodeResult decoded = Models::DecodeLeadingUnion(body);
        if (!decoded)
            return TransportError{TransportErrorKind::Decoding, decoded.ErrorText, {}};
        // Only an empty frame is an error: a peer that pads its frames keeps its connection.
        if (decoded.UnreadBytes > 0)
            Log::Warning("Frame " + std::to_string(id) + " carries " + std::to_string(decoded.UnreadBytes) +
                         " bytes after its message; they are ignored");
        std::shared_ptr<Models::Message> message(std::move(decoded.Value));
        // Widened before negating, because the lowest 32-bit value, -2147483648, has no positive
        // counterpart in 32 bits. It becomes 2147483648, which DeliverReply ignores as out of
        // range.
        if (id < 0)
            return DeliverReply(-static_cast<std::int64_t>(id), std::move(message));
        return DeliverEvent(std::move(message));
    } catch (const std::exception& exception) {
        // A handler that throws ends the connection like any other fault on the reading thread.
        return TransportError{TransportErrorKind::Callback, exception.what(), {}};
    }
}

// Takes the callback out of the table under the lock but runs it after the lock is released, so
// that it can send another request, which needs the same mutex. A reply to an unknown id is
// dropped without ending the connection.
TransportError TcpPeer::DeliverReply(std::int64_t requestId, std::shared_ptr<Models::Message> message) {
    RawReplyCallback callback;
    {
        std::lock_guard lock(requestQueueMutex);
        if (requestId > std::numeric_limits<std::int32_t>::max())
            return {};
        const auto entry = m_RequestQueue.find(static_cast<std::int32_t>(requestId));
        if (entry == m_RequestQueue.end())
            return {};
        // Ids are never reused, so the entry has served its purpose.
        callback = std::move(entry->second);
        m_RequestQueue.erase(entry);
    }
    if (!callback)
        return {};
    // An error record goes into the first argument and any other reply into the second. A null
    // message also takes the second path and arrives as an absent reply.
    if (auto error = std::dynamic_pointer_cast<Models::ErrorMessage>(message))
        return callback(std::move(error), nullptr);
    return callback(nullptr, std::move(message));
}

TransportError TcpPeer::DeliverEvent(std::shared_ptr<Models::Message> message) {
    if (!message)
        return {};
    // Holding this snapshot keeps the map and its lists alive while handlers run without the lock,
    // even if HandlersFor installs a new map meanwhile.
    std::shared_ptr<const HandlerMap> handlers;
    {
        std::lock_guard lock(handlersMutex);
        handlers = m_EventHandlers;
    }
    // Through a reference, typeid gives the record's actual type. The match is exact: handlers
    // registered for a base type are not called.
    const Models::Message& value = *message;
    const auto list = handlers->find(std::type_index(typeid(value)));
    if (list == handlers->end())
        return {};
    list->second->Handle(message);
    return {};
}

// Returns the list for a type, making it on first use. The published map is never changed: a copy
// with the new entry replaces it, so readers holding the old one are undisturbed. Copies share the
// lists, so the returned reference stays valid. The create function runs under the lock and must
// not call back into this method.
IEventHandlers& TcpPeer::HandlersFor(std::type_index type,
    const std::function<std::shared_ptr<IEventHandlers>()>& create) {
    std::lock_guard lock(handlersMutex);
    const auto existing = m_EventHandlers->find(type);
    if (existing != m_EventHandlers->end())
        return *existing->second;
    auto next = std::make_shared<HandlerMap>(*m_EventHandlers);
    IEventHandlers& list = *next->emplace(type, create()).first->second;
    m_EventHandlers = std::move(next);
    return list;
}

void TcpPeer::RequestMessage(const Models::Message& args, RawReplyCallback cb) {
    // Ids count up from 1, so a request never uses 0 or a negative id.
    const std::int32_t id = m_NextRequestID++;
    std::vector<std::uint8_t> frame;
    Models::AppendFrame(frame, id, &args);
    {
        // Registered before sending, because the reply may arrive on the I/O thread before Send
        // returns.
        std::lock_guard lock(requestQueueMutex);
        m_RequestQueue.emplace(id, std::move(cb));
    }
    // A request whose frame is not written is never answered; dropping it keeps its callback from ever
    // running and the table from growing.
    Engine::InputRecorder* recorder = Engine::InputRecorder::Active();
    std::vector<std::uint8_t> recorded;
    // Copied now because Send takes the frame's bytes away.
    if (recorder)
        recorded = frame;
    if (!Send(std::move(frame))) {
        std::lock_guard lock(requestQueueMutex);
        m_RequestQueue.erase(id);
        return;
    }
    // Only a request that was written counts as sent; a replay compares its own with it byte for byte.
    if (recorder)
        recorder->Record({Engine::InputKind::PeerRequest, 0, channel, 0, {}, std::move(recorded)});
}

// True means that the frame was handed to the I/O thread, not that it has been written; a later
// write error ends the connection instead.
bool TcpPeer::Send(std::vector<std::uint8_t> data) {
    if (!IsConnected())
        return false;
    // The size must be read before the next statement moves the data away. Frames count as sent
    // from this point.
    m_BytesSent += static_cast<std::int64_t>(data.size());
    asio::post(ioContext, [this, frame = std::move(data)]() mutable { QueueWrite(std::move(frame)); });
    return true;
}

void TcpPeer::QueueWrite(std::vector<std::uint8_t> frame) {
    if (m_Closed || !m_Client)
        return;
    // Only one write runs at a time, since overlapping writes could mix the bytes of two frames.
    // Appending to a deque leaves the front element in place, so the write in progress keeps its
    // buffer.
    writeQueue.push_back(std::move(frame));
    if (!writing)
        BeginWrite();
}

// Needs a non-empty queue and no write in progress. The frame stays at the front until its handler
// pops it, because the asio buffer only points at the bytes. With A, B and C queued, A is written
// and popped, then B, then C.
void TcpPeer::BeginWrite() {
    writing = true;
    auto handler = [this](const asio::error_code& error, std::size_t) {
        writeQueue.pop_front();
        writing = false;
        // Frames still queued when the connection closes are not sent.
        if (m_Closed)
            return;
        if (error) {
            Log::Debug(SocketFault(error));
            HandleDisconnect();
            return;
        }
        if (!writeQueue.empty())
            BeginWrite();
    };
    if (m_Stream)
        asio::async_write(*m_Stream, asio::buffer(writeQueue.front()), handler);
    else
        asio::async_write(*m_Client, asio::buffer(writeQueue.front()), handler);
}

void TcpPeer::Disconnect() {
    Log::Debug("Disconnecting...");
    // Set first so that IsConnected turns false at once and a connect still in progress gives up
    // at its next check.
    m_Closed = true;
    HandleDisconnect();
}

void TcpPeer::HandleDisconnect() {
    // One connection ends once: later faults on the same connection (a failed write after a failed read,
    // a second Disconnect) find it handled and report nothing more.
    if (disconnectHandled.exchange(true))
        return;
    Log::Debug("On Disconnected");
    if (OnTrafficReport.HasSubscribers())
        OnTrafficReport.Raise(m_BytesSent, m_BytesReceived);
    m_Closed = true;
    connected = false;
    // Closing makes the pending read and write complete with an error; their handlers find
    // m_Closed set and return.
    asio::post(ioContext, [this] { CloseSocket(); });
    if (!shuttingDown)
        OnDisconnect.Raise();
}

// Runs on the I/O thread. Several paths may post it for one connection, so a missing or already
// closed socket is simply left alone.
void TcpPeer::CloseSocket() {
    if (!m_Client || !m_Client->is_open())
        return;
    asio::error_code error;
    m_Client->close(error);
    if (error)
        Log::Debug(SocketFault(error));
}

} // namespace Quillmere::Networking
