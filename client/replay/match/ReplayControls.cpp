#include "client/replay/match/ReplayControls.h"

#include "client/replay/match/MatchPlayback.h"
#include "engine/scene/Node.h"

namespace Quillmere::Replay {

void ReplayControls::Start() { Show(); }

void ReplayControls::OnPauseBtn() {
    views.playback->TogglePause();
    Show();
}

void ReplayControls::OnSpeedBtn() {
    views.playback->ToggleFast();
    Show();
}

void ReplayControls::Update(float) {
    // The controls' canvas is drawn above the match's, the result window's included.
    if (views.playback->ShowsResult())
        GetNode()->SetActive(false);
}

void ReplayControls::Show() {
    const PlaybackClock& clock = views.playback->Clock();
    views.pauseButton->SetActive(!clock.IsPaused());
    views.resumeButton->SetActive(clock.IsPaused());
    views.fastButton->SetActive(!clock.IsFast());
    views.normalButton->SetActive(clock.IsFast());
}

} // namespace Quillmere::Replay
