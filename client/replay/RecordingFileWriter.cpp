#include "client/replay/RecordingFileWriter.h"

#include "client/replay/SessionFile.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace Quillmere::Replay {
namespace {

template <class Bytes>
void ReplaceAll(Bytes& bytes, const std::string& text, const std::string& standIn) {
    if (text.empty() || bytes.size() < text.size())
        return;
    auto at = bytes.begin();
    while ((at = std::search(at, bytes.end(), text.begin(), text.end())) != bytes.end()) {
        std::copy(standIn.begin(), standIn.end(), at);
        at += static_cast<std::ptrdiff_t>(text.size());
    }
}

} // namespace

RecordingFileWriter::~RecordingFileWriter() {
    Close();
}

bool RecordingFileWriter::Open(const std::string& path) {
    file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const std::vector<std::uint8_t> header = SessionFile::Header();
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size() || std::fflush(file) != 0) {
        std::fclose(file);
        file = nullptr;
        return false;
    }
    written = header.size();
    thread = std::thread([this] { Run(); });
    return true;
}

void RecordingFileWriter::SetPrivateTexts(std::vector<PrivateText> texts) {
    std::lock_guard lock(mutex);
    privateTexts = std::move(texts);
}

void RecordingFileWriter::Append(Engine::RecordedInput input) {
    // No wake-up: the writing thread looks every WriteEveryMs, so the main thread pays a lock and a move.
    std::lock_guard lock(mutex);
    pending.push_back(std::move(input));
}

void RecordingFileWriter::Close() {
    if (!thread.joinable())
        return;
    {
        std::lock_guard lock(mutex);
        closing = true;
    }
    wake.notify_one();
    thread.join();
    std::fclose(file);
    file = nullptr;
}

std::uint64_t RecordingFileWriter::BytesWritten() const {
    std::lock_guard lock(mutex);
    return written;
}

void RecordingFileWriter::Run() {
    std::vector<Engine::RecordedInput> batch;
    std::vector<std::uint8_t> bytes;
    std::int64_t lastFrame = 0;
    for (;;) {
        std::vector<PrivateText> texts;
        bool last = false;
        {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::milliseconds(WriteEveryMs), [this] { return closing; });
            batch.swap(pending);
            texts = privateTexts;
            last = closing;
        }
        bytes.clear();
        for (Engine::RecordedInput& input : batch) {
            // The search runs here, off the main thread; stand-ins have the text's length, so every
            // MessagePack header inside a frame stays valid.
            for (const PrivateText& text : texts) {
                ReplaceAll(input.Text, text.Text, text.StandIn);
                ReplaceAll(input.Bytes, text.Text, text.StandIn);
            }
            SessionFile::AppendEntry(bytes, input, lastFrame);
            lastFrame = input.Frame;
        }
        batch.clear();
        const bool ok = bytes.empty() || (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                                          std::fflush(file) == 0);
        if (ok) {
            std::lock_guard lock(mutex);
            written += bytes.size();
        }
        if (last)
            return;
    }
}

} // namespace Quillmere::Replay
