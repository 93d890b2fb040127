#pragma once
// A pressable interface element: a click on it (or Click()) runs OnClick while it is interactable.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandler.h"

namespace Quillmere::Engine {

class Button : public Component, public PointerHandler {
public:
    Button() = default;
    // A copy is a new button: configuration is copied, the listeners stay with the original.
    Button(const Button& other) : Component(other), interactable(other.interactable) {}

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    Event<>& OnClick() { return onClick; }
    // Runs OnClick when the button is live, enabled and interactable; returns whether it ran.
    bool Click();
    int ClickCount() const { return clickCount; }

    // Held down by the pointer now (the window draws it pressed in).
    bool IsPressed() const { return pressed; }

    bool HandlesClick() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { pressed = interactable; }
    void OnPointerUp(const PointerEventData&) override { pressed = false; }
    void OnPointerClick(const PointerEventData&) override { Click(); }
    void OnDisable() override { pressed = false; }

private:
    bool interactable = true;
    bool pressed = false;
    int clickCount = 0;
    Event<> onClick;
};

} // namespace Quillmere::Engine
