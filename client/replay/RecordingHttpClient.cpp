/*
 * Sends each request through the wrapped client and, when a recorder is active, records the
 * response just before the caller's completion sees it.
 */
#include "client/replay/RecordingHttpClient.h"

#include "client/replay/RecordedResults.h"

namespace Quillmere::Replay {

std::shared_ptr<Platform::HttpOperation> RecordingHttpClient::Get(Platform::HttpRequest request, Completion onDone) {
    // Counted from 1 in call order, the numbering ReplayHttpClient repeats to match results.
    const int ordinal = ++requests;
    return inner->Get(std::move(request), [ordinal, onDone = std::move(onDone)](const Platform::HttpResponse& response) {
        if (Engine::InputRecorder* recorder = Engine::InputRecorder::Active())
            recorder->Record(RecordedResults::ToInput(ordinal, response));
        if (onDone)
            onDone(response);
    });
}

} // namespace Quillmere::Replay
