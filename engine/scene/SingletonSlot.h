#pragma once
// The one slot through which a process-wide or per-screen manager is reached by its static Instance().
// A manager's Awake registers, its OnDestroy clears; the policy is part of the slot's type:
//   KeepFirst             the first registered copy stays; a later copy is refused and destroys its own node
//   KeepFirstIgnoreLater  the first registered copy stays; a later copy is refused but lives on, unregistered
//   KeepLatest            the latest registered copy takes the slot; clearing an older copy leaves the newer one
// A manager whose Instance() must also find a copy that never registered (one on the current screen) names
// that lookup as the slot's third argument; it is asked only while the slot is empty.
//
//   class AudioManager : public Engine::Component {
//   public:
//       using Slot = Engine::SingletonSlot<AudioManager, Engine::SingletonPolicy::KeepLatest>;
//       static AudioManager* Instance() { return Slot::Instance(); }
//       void Awake() override { Slot::Register(this); }
//       void OnDestroy() override { Slot::Clear(this); }
//   };

#include "engine/scene/Node.h"

namespace Quillmere::Engine {

enum class SingletonPolicy { KeepFirst, KeepFirstIgnoreLater, KeepLatest };

// The lookup of a slot without one: an empty slot has no instance.
template <class T>
T* NoSingletonFallback() {
    return nullptr;
}

template <class T, SingletonPolicy Policy, T* (*Fallback)() = &NoSingletonFallback<T>>
class SingletonSlot {
public:
    static constexpr SingletonPolicy Kept = Policy;

    // The registered copy; while there is none, what the fallback finds (or null).
    static T* Instance() { return instance ? instance : Fallback(); }

    // Returns true when `self` holds the slot. Under KeepFirst a refused copy's node is destroyed (at the
    // end of the frame), so the caller only has to return from its Awake.
    static bool Register(T* self) {
        if (instance == self)
            return true;
        if constexpr (Policy != SingletonPolicy::KeepLatest) {
            if (instance) {
                if constexpr (Policy == SingletonPolicy::KeepFirst) {
                    if (Node* node = self->GetNode())
                        Node::Destroy(node);
                }
                return false;
            }
        }
        instance = self;
        return true;
    }

    // Empties the slot if `self` holds it; returns whether it did.
    static bool Clear(const T* self) {
        if (!self || instance != self)
            return false;
        instance = nullptr;
        return true;
    }

    // For tests that build and tear down screens by hand.
    static void ResetForTests() { instance = nullptr; }

private:
    static inline T* instance = nullptr;
};

} // namespace Quillmere::Engine
