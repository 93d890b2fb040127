#pragma once
// Appends encoded entries to a recording on a thread of its own, so that the main thread only hands
// over what it recorded. The thread writes and flushes what it was handed every WriteEveryMs, so a crash
// loses at most that much of the session.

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

    // Texts that identify the player, each replaced in every entry by a stand-in of the same length.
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
    void SetPrivateTexts(std::vector<PrivateText> texts);
    void Append(Engine::RecordedInput input);
    // Writes what is left and joins the thread.
    void Close();
    std::uint64_t BytesWritten() const;

private:
    void Run();

    std::FILE* file = nullptr;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<Engine::RecordedInput> pending;
    std::vector<PrivateText> privateTexts;
    bool closing = false;
    std::uint64_t written = 0;
};

} // namespace Quillmere::Replay
