#include "client/match/towers/ParticleBurst.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Ease.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillmere::Match {

namespace {
// The share of its life in which a particle grows to its full size; it shrinks over the rest.
constexpr float GrowShare = 0.15f;
std::uint64_t burstSerial = 0;
} // namespace

void ParticleBurst::OnInstantiated() {
    state.clear();
    alive = 0;
}

void ParticleBurst::Play() {
    ++playCount;
    if (anim && anim->HasState(PlayState))
        anim->Play(PlayState);
    state.assign(particles.size(), Particle{});
    alive = 0;
    random.Seed(0xb1a57 + ++burstSerial);
    const float count = static_cast<float>(std::max<std::size_t>(particles.size(), 1));
    for (std::size_t i = 0; i < particles.size(); ++i) {
        if (!particles[i])
            continue;
        Particle& p = state[i];
        // Evenly around the circle, each nudged a little, so that no side of the burst is empty.
        const float angle = (static_cast<float>(i) + random.Float(-0.4f, 0.4f)) / count * 2 * std::numbers::pi_v<float>;
        p.direction = {std::cos(angle), std::sin(angle), 0};
        p.speed = random.Float(settings.MinSpeed, settings.MaxSpeed);
        p.life = random.Float(settings.MinLife, settings.MaxLife);
        p.size = random.Float(settings.MinSize, settings.MaxSize);
        p.spin = random.Float(-settings.MaxSpin, settings.MaxSpin);
        Engine::Node* node = particles[i]->GetNode();
        node->SetRotation({0, 0, random.Float(0, 360)});
        particles[i]->SetColor(settings.Tint);
        node->SetActive(true);
        ++alive;
        Place(i);
    }
}

void ParticleBurst::Place(std::size_t index) {
    Engine::Image* picture = particles[index];
    const Particle& p = state[index];
    Engine::Node* node = picture->GetNode();
    const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    // Thrown out fast and slowing down: the distance covered eases out to where the start speed would have
    // taken it in half its life.
    const float distance = p.speed * p.life * 0.5f * Engine::Evaluate(Engine::Ease::OutCubic, t);
    node->SetPosition(p.direction * distance + Engine::Vec3{0, settings.Rise * t, 0});
    const float grow = t < GrowShare ? 0.3f + 0.7f * Engine::Evaluate(Engine::Ease::OutQuad, t / GrowShare)
                                     : 1 - Engine::Evaluate(Engine::Ease::InQuad, (t - GrowShare) / (1 - GrowShare));
    const float scale = p.size * grow;
    node->SetScale({scale, scale, 1});
    Engine::Color color = settings.Tint;
    color.a *= 1 - Engine::Evaluate(Engine::Ease::InQuad, t);
    picture->SetColor(color);
}

void ParticleBurst::Update(float dt) {
    if (alive <= 0)
        return;
    for (std::size_t i = 0; i < state.size() && i < particles.size(); ++i) {
        Particle& p = state[i];
        Engine::Image* picture = particles[i];
        if (!picture || p.age >= p.life)
            continue;
        p.age += dt;
        Engine::Node* node = picture->GetNode();
        Engine::Vec3 turn = node->Rotation();
        turn.z += p.spin * dt;
        node->SetRotation(turn);
        if (p.age >= p.life) {
            node->SetActive(false);
            --alive;
            continue;
        }
        Place(i);
    }
}

} // namespace Quillmere::Match
