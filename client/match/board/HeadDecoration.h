#pragma once
// Scenery: shows one of two alternative objects, chosen with equal chance each time it is shown, and hides
// it again when hidden.

#include "engine/scene/Component.h"

namespace Quillmere::Match {

class HeadDecoration : public Engine::Component {
public:
    Engine::Node* first = nullptr;
    Engine::Node* second = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    static constexpr auto ReferenceFields() { return Engine::References<&HeadDecoration::first, &HeadDecoration::second>{}; }

private:
    Engine::Node* shown = nullptr;
};

} // namespace Quillmere::Match
