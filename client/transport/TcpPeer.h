#pragma once
// One TCP connection to the game server, optionally under TLS: numbers and frames outgoing requests,
// reassembles incoming frames, matches replies to their requests and hands events to the handlers of their
// exact record type. Callbacks run on the peer's own threads, never on the caller's.

#include "client/transport/IPeer.h"
#include "client/transport/NameLookup.h"
#include "client/transport/Notification.h"
#include "messages/Frame.h"

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quillmere::Networking {

// Process-wide TLS settings, read when a connection starts.
struct TlsSettings {
    std::string ServerName; // the name the certificate must carry; empty means the host connected to
    std::string CaFile;     // an extra trusted CA bundle (PEM) besides the system's; empty for none
};

class TcpPeer final : public IPeer {
public:
    static constexpr int DefaultConnectionTimeout = 2000;
    static constexpr int SendTimeout = 10000;
    static constexpr int ReceiveTimeout = 10000; // also bounds the TLS handshake
    static constexpr std::size_t ReadBufferSize = 1024;

    // Wrap connections in TLS; off unless configured.
    static std::atomic<bool> UseSSL;
    static void SetTlsSettings(TlsSettings settings);
    static TlsSettings GetTlsSettings();

    // Told the connection's byte totals (sent, received) when it ends.
    Notification<std::int64_t, std::int64_t> OnTrafficReport;

    // The channel names this connection in a recording of the session.
    explicit TcpPeer(int channel = 0);
    // Closes the connection without raising any notification and joins the peer's threads. Must not run
    // on one of those threads (callbacks never destroy their peer).
    ~TcpPeer() override;
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    void Connect(const std::string& hostname, int port, int connectionTimeout) override;
    void Disconnect() override;
    // Writes one complete frame. False when there is no connected socket.
    bool Send(std::vector<std::uint8_t> data);
    void RequestMessage(const Models::Message& args, RawReplyCallback cb) override;

    bool IsConnected() const { return connected && !m_Closed; }
    std::int64_t BytesSent() const { return m_BytesSent; }
    std::int64_t BytesReceived() const { return m_BytesReceived; }

protected:
    IEventHandlers& HandlersFor(std::type_index type,
        const std::function<std::shared_ptr<IEventHandlers>()>& create) override;

private:
    using Socket = asio::ip::tcp::socket;
    using TlsStream = asio::ssl::stream<Socket&>;
    using HandlerMap = std::unordered_map<std::type_index, std::shared_ptr<IEventHandlers>>;
    enum class Wait { Pending, Done, Abandoned };

    void ConnectProcedure();
    void OnResolved(const asio::error_code& error, const NameLookup::Endpoints& endpoints); // I/O thread
    bool AwaitConnect(std::unique_lock<std::mutex>& lock, int timeoutMs);
    bool Handshake(const TlsSettings& tls);
    void FailConnect(const std::string& logLine);
    void BeginRead();
    void OnRead(const asio::error_code& error, std::size_t count);
    TransportError HandlePacket(std::int32_t id, std::span<const std::uint8_t> body);
    TransportError DeliverReply(std::int64_t requestId, std::shared_ptr<Models::Message> message);
    TransportError DeliverEvent(std::shared_ptr<Models::Message> message);
    void QueueWrite(std::vector<std::uint8_t> frame);
    void BeginWrite();
    void HandleDisconnect();
    void CloseSocket();
    bool OnOwnThread() const;

    // The I/O context comes first so that it outlives every socket and stream below.
    int channel;
    asio::io_context ioContext;
    asio::executor_work_guard<asio::io_context::executor_type> workGuard;
    std::thread ioThread;
    std::thread connectThread;

    std::string m_Hostname;
    int m_Port = 0;
    std::unique_ptr<Socket> m_Client;            // touched on the I/O thread only
    std::unique_ptr<asio::ssl::context> tlsContext;
    std::unique_ptr<TlsStream> m_Stream;         // the TLS stream over m_Client, when UseSSL is on
    std::array<std::uint8_t, ReadBufferSize> m_Buffer{};
    std::atomic<bool> m_Closed{false};
    int m_ConnectionTimeout = DefaultConnectionTimeout;
    std::atomic<std::int64_t> m_BytesSent{0};
    std::atomic<std::int64_t> m_BytesReceived{0};
    Models::FrameReassembler reassembler;        // read side only, one read at a time

    std::mutex handlersMutex;                    // guards swapping the map; lists are never removed
    std::shared_ptr<const HandlerMap> m_EventHandlers = std::make_shared<const HandlerMap>();
    std::atomic<std::int32_t> m_NextRequestID{1};
    std::mutex requestQueueMutex;
    std::map<std::int32_t, RawReplyCallback> m_RequestQueue;

    std::mutex connectMutex;
    std::condition_variable connectDone;
    Wait connectWait = Wait::Pending;
    asio::error_code connectError;
    bool resolveFailed = false;
    std::shared_ptr<NameLookup> lookup;          // guarded by connectMutex; cancelled on destruction
    std::atomic<bool> connectStarted{false};
    std::atomic<bool> connected{false};
    std::atomic<bool> disconnectHandled{false};
    std::atomic<bool> shuttingDown{false};

    std::deque<std::vector<std::uint8_t>> writeQueue; // I/O thread only
    bool writing = false;                             // I/O thread only
};

} // namespace Quillmere::Networking
