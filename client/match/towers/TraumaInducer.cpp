#include "client/match/towers/TraumaInducer.h"

#include "client/match/towers/ParticleBurst.h"
#include "client/match/towers/StressReceiver.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Quillmere::Match {

void TraumaInducer::OnEnable() { StartRoutine(Induce()); }

float TraumaInducer::StressAt(float distance) const {
    if (Range <= 0 || distance > Range)
        return 0;
    const float ratio = distance / Range;
    return (1 - ratio * ratio) * MaximumStress;
}

void TraumaInducer::PlayParticles() {
    for (ParticleBurst* burst : GetNode()->GetComponentsInChildren<ParticleBurst>())
        burst->Play();
}

Engine::Routine TraumaInducer::Induce() {
    co_await Engine::WaitSeconds(Delay);
    PlayParticles();
    Engine::World* world = GetWorld();
    if (!world)
        co_return;
    const Engine::Vec3 at = GetNode()->WorldPosition();
    for (Engine::Node* root : {&world->ScreenRoot(), &world->PersistentRoot()}) {
        for (StressReceiver* receiver : root->GetComponentsInChildren<StressReceiver>()) {
            // Measured in the space the receiver moves in (for the match camera, the board's world units):
            // world positions are in screen layout units, in which Range would mean a few pixels.
            Engine::Node* node = receiver->GetNode();
            const Engine::Vec3 here = node->Parent() ? node->Parent()->InverseTransformPoint(at) : at;
            const float distance = (node->Position() - here).Length();
            if (distance > Range)
                continue;
            receiver->InduceStress(StressAt(distance));
        }
    }
}

} // namespace Quillmere::Match
