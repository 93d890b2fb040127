/*
 * Shakes a node by noise scaled with a stored trauma, which InduceStress raises and Update drains.
 * While trauma lasts, each Update writes the node as rest plus a new offset; the first Update
 * after it runs out takes the last offset away. Nonzero last offsets also mark a shake in
 * progress, which decides whether the rest is captured anew or carried on.
 */
#include "client/match/towers/StressReceiver.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/support/PerlinNoise.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Match {

namespace {
bool IsZero(Engine::Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
} // namespace

// Stress adds up but is capped: 0.8 plus 0.5 holds at 1, so repeated hits cannot shake beyond the
// maximum.
void StressReceiver::InduceStress(float stress) { _trauma = std::clamp(_trauma + stress, 0.0f, 1.0f); }

float StressReceiver::Noise(float seed, float t) { return Engine::PerlinNoise::Sample(seed, NoiseFrequency * t) * 2 - 1; }

void StressReceiver::Update(float dt) {
    Engine::Node* node = GetNode();
    // The exponent must stay above 0: pow(0, 0) is 1, and the shake would never end. At 2, a
    // trauma of 0.5 would shake at 0.25.
    const float shake = std::pow(_trauma, TraumaExponent);
    if (shake > 0) {
        const bool resting = IsZero(_lastPosition) && IsZero(_lastRotation);
        if (resting) {
            restPosition = node->Position();
            restRotation = node->Rotation();
        } else {
            // Someone else moved the node since the last frame: carry the rest along.
            const Engine::Vec3 expectedPosition = restPosition + _lastPosition;
            const Engine::Vec3 expectedRotation = restRotation + _lastRotation;
            // With rest x at 2 and an offset of 0.5, a node found at 3.5 instead of 2.5 moves the
            // rest to 3.
            if (node->Position() != expectedPosition)
                restPosition = restPosition + (node->Position() - expectedPosition);
            if (node->Rotation() != expectedRotation)
                restRotation = restRotation + (node->Rotation() - expectedRotation);
        }
        const float t = GetWorld() ? static_cast<float>(GetWorld()->GetClock().Time()) : 0.0f;
        // Each axis reads its own noise row, 0 to 2 here and 3 to 5 for the rotation, so the axes
        // don't swing in step.
        const Engine::Vec3 position{MaximumTranslationShake.x * Noise(0, t), MaximumTranslationShake.y * Noise(1, t),
            MaximumTranslationShake.z * Noise(2, t)};
        const Engine::Vec3 rotation{MaximumAngularShake.x * Noise(3, t), MaximumAngularShake.y * Noise(4, t),
            MaximumAngularShake.z * Noise(5, t)};
        _lastPosition = position * shake;
        _lastRotation = rotation * shake;
        node->SetPosition(restPosition + _lastPosition);
        node->SetRotation(restRotation + _lastRotation);
        // Drained after use, so the frame that reaches 0 still shakes and the next one restores
        // the node.
        _trauma = std::clamp(_trauma - dt, 0.0f, 1.0f);
        return;
    }
    if (!IsZero(_lastPosition) || !IsZero(_lastRotation)) {
        const Engine::Vec3 expectedPosition = restPosition + _lastPosition;
        const Engine::Vec3 expectedRotation = restRotation + _lastRotation;
        // An undisturbed node gets the stored rest itself, free of rounding error; a moved one
        // only loses the offset, which keeps the other move.
        node->SetPosition(node->Position() == expectedPosition ? restPosition : node->Position() - _lastPosition);
        node->SetRotation(node->Rotation() == expectedRotation ? restRotation : node->Rotation() - _lastRotation);
        // Clearing the offsets stops this branch from running again and lets the next shake
        // capture a fresh rest.
        _lastPosition = {};
        _lastRotation = {};
    }
}

} // namespace Quillmere::Match
