/*
 * Static input calls are forwarded to the InputSystem of the current world, looked up afresh on
 * each call, so nothing is cached here. Queueing calls share one helper, which hands the event to
 * an active InputRecorder first and then to the world's queue. Reading calls answer false, or a
 * default position, when no world is current.
 */
#include "engine/input/Input.h"

#include "engine/ui/InputField.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/scene/World.h"
#include "engine/support/InputRecorder.h"

#include <bit>
#include <cstdint>

namespace Quillmere::Engine {
namespace {

InputSystem* System() {
    World* world = World::Current();
    return world ? &InputSystem::Of(*world) : nullptr;
}

void Queue(InputSystem::Kind kind, Vec2 position = {}, std::string text = {}) {
    // Every event that enters here comes from outside the game code (the backend, the session script).
    InputSystem* system = System();
    // Recording comes first because the text is moved away below; it also happens without a world,
    // where the event is then dropped.
    if (InputRecorder* recorder = InputRecorder::Active()) {
        // Keeps both floats bit for bit, x in the high half: (1, 2) packs to 0x3F80000040000000.
        // Widening before the shift matters, since shifting a 32-bit value by 32 is undefined.
        const std::uint64_t packed = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(position.x)) << 32 |
                                     std::bit_cast<std::uint32_t>(position.y);
        const RecordedInput input{
            InputKind::Event, 0, static_cast<std::int64_t>(packed), static_cast<std::int64_t>(kind), text, {}};
        // Without a world or a focused field, text is recorded the ordinary way.
        const InputField* field = system && kind == InputSystem::Kind::Text ? system->Focused() : nullptr;
        if (field && field->IsPrivate())
            recorder->RecordTypedPrivately(input);
        else
            recorder->Record(input);
    }
    if (system)
        system->Queue({kind, position, std::move(text)});
}

} // namespace

void Input::PointerDown(Vec2 p) { Queue(InputSystem::Kind::PointerDown, p); }
void Input::PointerMove(Vec2 p) { Queue(InputSystem::Kind::PointerMove, p); }
void Input::PointerUp(Vec2 p) { Queue(InputSystem::Kind::PointerUp, p); }

void Input::Click(Vec2 p) {
    PointerDown(p);
    PointerUp(p);
}

bool Input::ClickNode(const Node& node) {
    // True means only that the click was queued; whatever lies front-most at that centre gets the
    // press.
    auto rect = UiRaycaster::VisibleRectOf(node);
    if (!rect || rect->Empty())
        return false;
    Click(rect->Center());
    return true;
}

void Input::PressBack() { Queue(InputSystem::Kind::Back); }
void Input::TypeText(const std::string& text) { Queue(InputSystem::Kind::Text, {}, text); }
void Input::PressSubmit() { Queue(InputSystem::Kind::Submit); }

bool Input::GetBackKeyDown() {
    InputSystem* system = System();
    return system && system->BackKeyDown();
}
bool Input::GetPointerDown() {
    InputSystem* system = System();
    return system && system->PointerDownThisFrame();
}
bool Input::GetPointerUp() {
    InputSystem* system = System();
    return system && system->PointerUpThisFrame();
}
bool Input::IsPointerHeld() {
    InputSystem* system = System();
    return system && system->PointerHeld();
}
Vec2 Input::PointerPosition() {
    InputSystem* system = System();
    return system ? system->PointerPosition() : Vec2{};
}

} // namespace Quillmere::Engine
