#pragma once
// The HTTP client of a recorded session: the real one, with every result written down at the frame its
// completion runs on the main thread.

#include "platform/http/HttpClient.h"

#include <memory>

namespace Quillmere::Replay {

class RecordingHttpClient final : public Platform::HttpClient {
public:
    explicit RecordingHttpClient(std::unique_ptr<Platform::HttpClient> inner) : inner(std::move(inner)) {}
    std::shared_ptr<Platform::HttpOperation> Get(Platform::HttpRequest request, Completion onDone = {}) override;

private:
    std::unique_ptr<Platform::HttpClient> inner;
    int requests = 0;
};

} // namespace Quillmere::Replay
