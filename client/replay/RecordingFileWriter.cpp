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
    stagedTexts.push_back(std::move(text));
}

void RecordingFileWriter::Append(const Engine::RecordedInput& input, std::int64_t frame) {
    // Encoded where it is: no allocation once the buffer has grown to a frame's entries, no lock.
    const std::size_t start = staged.size();
    staged.resize(start + StagedLengthBytes);
    SessionFile::AppendPayload(staged, input, frame, lastFrame);
    const auto length = static_cast<std::uint32_t>(staged.size() - start - StagedLengthBytes);
    std::memcpy(staged.data() + start, &length, sizeof length);
    lastFrame = frame;
}

void RecordingFileWriter::HandOver() {
    if (staged.empty() && stagedTexts.empty())
        return;
    {
        // No wake-up: the writing thread looks every WriteEveryMs.
        std::lock_guard lock(mutex);
        pending.insert(pending.end(), staged.begin(), staged.end());
        for (PrivateText& text : stagedTexts)
            pendingTexts.push_back(std::move(text));
    }
    staged.clear();
    stagedTexts.clear();
}

void RecordingFileWriter::Close() {
    if (!thread.joinable())
        return;
    HandOver();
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
    std::vector<std::uint8_t> batch;
    std::vector<std::uint8_t> bytes;
    std::vector<PrivateText> texts;
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::milliseconds(WriteEveryMs), [this] { return closing; });
            batch.swap(pending);
            for (PrivateText& text : pendingTexts)
                texts.push_back(std::move(text));
            pendingTexts.clear();
            last = closing;
        }
        bytes.clear();
        for (std::size_t at = 0; at + StagedLengthBytes <= batch.size();) {
            std::uint32_t length = 0;
            std::memcpy(&length, batch.data() + at, sizeof length);
            const std::span<std::uint8_t> payload(batch.data() + at + StagedLengthBytes, length);
            // The search runs here, off the main thread; stand-ins have the text's length, so every
            // MessagePack header inside the entry stays valid.
            for (const PrivateText& text : texts)
                ReplaceAll(payload, text.Text, text.StandIn);
            SessionFile::AppendFramed(bytes, payload);
            at += StagedLengthBytes + length;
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
