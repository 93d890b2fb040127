#pragma once
// The stored state of one tween or sequence inside a TweenManager. Internal to the tween system: game code
// works with the Tween and Sequence handles.

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Ease.h"
#include "engine/scene/Handle.h"
#include "engine/support/Math.h"
#include "engine/animation/TweenPath.h"
#include "engine/animation/TweenPunch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quillmere::Engine {

class Node;
class Component;
using NodeHandle = Handle<Node>;

// What a tween writes.
enum class TweenProperty : std::uint8_t {
    None,             // sequences, intervals
    Position,         // world position
    LocalPosition,
    AnchoredPosition, // interface rectangle, 2 components
    Scale,
    Rotation,         // local Euler angles, blended component by component
    Value,            // a float handed to a setter
    ComponentColor,   // colour of a component, through the accessors of its kind
    ComponentAlpha,
    ComponentFill,
};

// How progress turns into a value.
enum class TweenShape : std::uint8_t { Line, Jump, Punch, Path, Sequence };

enum class TweenPhase : std::uint8_t {
    Free,     // slot unused
    Pending,  // created; joins the frame at the next start pass
    Active,   // advanced by the manager each frame
    Child,    // advanced by its sequence
    Finished, // completed or killed; its slot is released at the next prune
};

// Reads and writes a four-component value of a component (a colour, an alpha, a fill amount).
struct ComponentAccess {
    void (*Read)(Component&, float out[4]) = nullptr;
    void (*Write)(Component&, const float in[4]) = nullptr;
};

struct SequenceItem {
    std::uint32_t Index = 0;      // the child tween's slot, or unused for a callback
    std::uint32_t Generation = 0;
    double Start = 0;             // seconds from the sequence's start
    std::function<void()> Callback;
    bool IsCallback = false;
    bool Fired = false;
};

struct TweenState {
    std::uint32_t Generation = 1;
    TweenPhase Phase = TweenPhase::Free;
    TweenProperty Property = TweenProperty::None;
    TweenShape Shape = TweenShape::Line;
    std::uint8_t Dimensions = 3;
    std::uint8_t AxisMask = 0xf; // which components a line tween writes
    bool Started = false;   // start values captured
    bool Completed = false;
    bool Killed = false;
    bool Relative = false;
    bool HasTarget = false;
    bool HasComponent = false;
    bool ParametersSet = false;
    bool InSequence = false;
    bool Evaluating = false;        // inside its own evaluation (a value setter may try to complete it)
    bool CompleteRequested = false;
    bool HasLink = false;

    Ease EaseType = Ease::OutQuad;
    EaseParameters Parameters{};
    std::shared_ptr<const AnimationCurve> Curve; // replaces EaseType when set

    std::int64_t CreatedNs = 0; // manager time at creation: the tween's clock starts there
    double Delay = 0;
    double Duration = 0;
    double LastTime = -1;       // local time (after the delay) at the last evaluation

    NodeHandle Target;
    Handle<Component> TargetComponent;
    NodeHandle Link;
    ComponentAccess Access;

    float From[4] = {};
    float To[4] = {};
    float Begin[4] = {}; // captured at start

    // Jump
    float JumpPower = 0;
    int JumpCount = 1;
    // Punch
    TweenPunch Punch;
    // Path
    std::vector<Vec3> Waypoints;
    TweenPath PathShape;
    int PathResolution = 10;

    std::function<float()> Getter;
    std::function<void(float)> Setter;
    std::function<void()> OnUpdate;
    std::function<void()> OnComplete;

    // Sequence
    std::vector<SequenceItem> Items;
    double LastItemStart = 0;
    std::uint32_t ParentIndex = 0;
    std::uint32_t ParentGeneration = 0;
};

} // namespace Quillmere::Engine
