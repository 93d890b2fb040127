#pragma once
// The one slot through which a process-wide or per-screen manager is reached by its static Instance().
// A manager's Awake registers, its OnDestroy clears; the policy is part of the slot's type:
//   KeepFirst   the first registered copy stays; a later copy is refused and destroys its own node
//   KeepLatest  the latest registered copy takes the slot; clearing an older copy leaves the newer one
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

enum class SingletonPolicy { KeepFirst, KeepLatest };

template <class T, SingletonPolicy Policy>
class SingletonSlot {
public:
    static constexpr SingletonPolicy Kept = Policy;

    static T* Instance() { return instance; }

    // Returns true when `self` holds the slot. Under KeepFirst a refused copy's node is destroyed (at the
    // end of the frame), so the caller only has to return from its Awake.
    static bool Register(T* self) {
        if (instance == self)
            return true;
        if constexpr (Policy == SingletonPolicy::KeepFirst) {
            if (instance) {
                if (Node* node = self->GetNode())
                    Node::Destroy(node);
                return false;
            }
        }
        instance = self;
        return true;
    }

    // Empties the slot if `self` holds it.
    static void Clear(const T* self) {
        if (instance == self)
            instance = nullptr;
    }

    // For tests that build and tear down screens by hand.
    static void ResetForTests() { instance = nullptr; }

private:
    static inline T* instance = nullptr;
};

} // namespace Quillmere::Engine
