#pragma once
// Appends encoded entries to a recording on a thread of its own. The main thread encodes each entry into a
// buffer of its own; once a frame it offers the buffer to the thread, without a lock: when the thread has
// taken the previous one, the two buffers change hands, else the main thread goes on filling its own. The
// thread leaves the private texts out, frames each entry with its checksum, and writes and flushes what it
// took every WriteEveryMs, so a crash loses little more than that much of the session.

#include "engine/support/InputRecorder.h"

#include <atomic>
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
    // Passes what was appended since the last hand-over to the writing thread, if it has taken that one.
    void HandOver();
    // Hands over and writes what is left, and joins the thread.
    void Close();
    std::uint64_t BytesWritten() const;

private:
    // Entries as a four-byte length and the entry's MessagePack array, and the private texts learned with
    // them.
    struct Batch {
        std::vector<std::uint8_t> Bytes;
        std::vector<PrivateText> Texts;
    };

    void Run();
    // Leaves the private texts out of the batch's entries and writes them; empties the batch.
    void Write(Batch& batch);

    std::FILE* file = nullptr;
    std::thread thread;

    // Two batches change hands: the main thread fills one while the writing thread writes the other.
    Batch batches[2];
    Batch* filling = &batches[0];               // the main thread's
    std::atomic<Batch*> handed{nullptr};         // full, for the writing thread to take
    std::atomic<Batch*> returned{&batches[1]};   // written and empty, for the main thread to take
    std::int64_t lastFrame = 0;                  // the main thread's

    // The writing thread's: the texts of every batch taken so far, and the bytes of one write.
    std::vector<PrivateText> texts;
    std::vector<std::uint8_t> bytes;

    std::mutex mutex; // only for waking the thread to close
    std::condition_variable wake;
    bool closing = false;
    std::atomic<std::uint64_t> written{0};
};

} // namespace Quillmere::Replay
