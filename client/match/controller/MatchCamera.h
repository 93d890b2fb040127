#pragma once
// The match's orthographic camera. The board is laid out in world units; the camera's size is the half
// height of the view in those units, and the node it sits on maps world units to the screen's layout units.
// The camera's own node is the one that shakes (StressReceiver): the board is drawn relative to it.

#include "engine/scene/Component.h"

namespace Quillmere::Match {

class MatchCamera : public Engine::Component {
public:
    // The layout's default: 10 world units from the centre to the top edge.
    static constexpr float DefaultOrthographicSize = 10;

    float OrthographicSize() const { return orthographicSize; }
    // Rescales the view node (the camera's parent) so that 2 × size world units fill the screen's height.
    void SetOrthographicSize(float size);

    void Awake() override;

private:
    void ApplyScale();

    float orthographicSize = DefaultOrthographicSize;
};

} // namespace Quillmere::Match
