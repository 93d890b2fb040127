#pragma once
// Appends encoded entries to a recording on a thread of its own. The main thread encodes each entry into a
// buffer of its own and hands the buffer's bytes over once a frame, under one short lock; the thread
// leaves the private texts out, frames each entry with its checksum, and writes and flushes what it was
// handed every WriteEveryMs, so a crash loses at most that much of the session.

#include "engine/support/InputRecorder.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quillmere::Replay {

class RecordingFileWriter {
public:
    static constexpr int WriteEveryMs = 50;

    // A text that identifies the player, replaced in every entry by a stand-in of the same length.
    struct PrivateText {
        std::string Text;
        std::string StandIn;
    };

    RecordingFileWriter() = default;
    ~RecordingFileWriter();
    RecordingFileWriter(const RecordingFileWriter&) = delete;
    RecordingFileWriter& operator=(const RecordingFileWriter&) = delete;

    // Creates the file with its header and starts the writing thread; false when it cannot be written.
    bool Open(const std::string& path);

    // The rest is for one thread, the main one. A private text applies to the entries handed over with it
    // and after it, those appended before it too.
    void AddPrivateText(PrivateText text);
    // Encodes the entry, delivered at frame, after the ones appended before; nothing of it reaches the
    // file before the next HandOver.
    void Append(const Engine::RecordedInput& input, std::int64_t frame);
    void Append(const Engine::RecordedInput& input) { Append(input, input.Frame); }
    // Passes what was appended since the last hand-over to the writing thread.
    void HandOver();
    // Hands over and writes what is left, and joins the thread.
    void Close();
    std::uint64_t BytesWritten() const;

private:
    void Run();

    std::FILE* file = nullptr;
    std::thread thread;

    // The main thread's own: entries as a four-byte length and the entry's MessagePack array.
    std::vector<std::uint8_t> staged;
    std::vector<PrivateText> stagedTexts;
    std::int64_t lastFrame = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::uint8_t> pending;
    std::vector<PrivateText> pendingTexts;
    bool closing = false;
    std::uint64_t written = 0;
};

} // namespace Quillmere::Replay
