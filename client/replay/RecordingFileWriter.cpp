#include "client/replay/RecordingFileWriter.h"

#include "client/replay/SessionFile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <span>
#include <utility>

namespace Quillmere::Replay {
namespace {

constexpr std::size_t StagedLengthBytes = 4;

void ReplaceAll(std::span<std::uint8_t> bytes, const std::string& text, const std::string& standIn) {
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

void RecordingFileWriter::AddPrivateText(PrivateText text) {
    filling->Texts.push_back(std::move(text));
}

void RecordingFileWriter::Append(const Engine::RecordedInput& input, std::int64_t frame) {
    // Encoded where it is: no allocation once the buffer has grown to what a hand-over holds, no lock.
    std::vector<std::uint8_t>& staged = filling->Bytes;
    const std::size_t start = staged.size();
    staged.resize(start + StagedLengthBytes);
    SessionFile::AppendPayload(staged, input, frame, lastFrame);
    const auto length = static_cast<std::uint32_t>(staged.size() - start - StagedLengthBytes);
    std::memcpy(staged.data() + start, &length, sizeof length);
    lastFrame = frame;
}

void RecordingFileWriter::HandOver() {
    // Most frames the thread has not yet taken the last hand-over: one load, and the frame's entries stay
    // in the buffer with the ones before them.
    if (handed.load(std::memory_order_acquire) != nullptr || (filling->Bytes.empty() && filling->Texts.empty()))
        return;
    Batch* empty = returned.exchange(nullptr, std::memory_order_acquire);
    if (!empty)
        return;
    handed.store(filling, std::memory_order_release);
    filling = empty;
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
    // The thread is gone: what it did not take is written here, the older batch first.
    if (Batch* last = handed.exchange(nullptr))
        Write(*last);
    Write(*filling);
    std::fclose(file);
    file = nullptr;
}

std::uint64_t RecordingFileWriter::BytesWritten() const {
    return written.load(std::memory_order_relaxed);
}

void RecordingFileWriter::Write(Batch& batch) {
    for (PrivateText& text : batch.Texts)
        texts.push_back(std::move(text));
    batch.Texts.clear();
    bytes.clear();
    for (std::size_t at = 0; at + StagedLengthBytes <= batch.Bytes.size();) {
        std::uint32_t length = 0;
        std::memcpy(&length, batch.Bytes.data() + at, sizeof length);
        const std::span<std::uint8_t> payload(batch.Bytes.data() + at + StagedLengthBytes, length);
        // The search runs here, off the main thread; stand-ins have the text's length, so every MessagePack
        // header inside the entry stays valid.
        for (const PrivateText& text : texts)
            ReplaceAll(payload, text.Text, text.StandIn);
        SessionFile::AppendFramed(bytes, payload);
        at += StagedLengthBytes + length;
    }
    batch.Bytes.clear();
    const bool ok = bytes.empty() ||
                    (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0);
    if (ok)
        written.fetch_add(bytes.size(), std::memory_order_relaxed);
}

void RecordingFileWriter::Run() {
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::milliseconds(WriteEveryMs), [this] { return closing; });
            last = closing;
        }
        if (Batch* batch = handed.exchange(nullptr, std::memory_order_acquire)) {
            Write(*batch);
            returned.store(batch, std::memory_order_release);
        }
        if (last)
            return;
    }
}

} // namespace Quillmere::Replay
