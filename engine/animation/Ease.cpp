/*
 * Maps a progress of 0 to 1 onto easing curves and converts between eases and their names.
 * Evaluate clamps its input once and then picks a formula, handing the elastic, bounce and flash
 * families to helpers that rely on that clamp. The two-argument form fills in default parameters
 * first. Results may leave the 0 to 1 range for the back and elastic curves.
 */
#include "engine/animation/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillmere::Engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float HalfPi = Pi / 2;
constexpr float TwoPi = Pi * 2;

// Four parabolas that meet at 1. Since n equals d squared, the first reaches 1 at t = 1 / d; the
// others are centred between their ends and lifted, so the second dips to 0.75 and returns to 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve of this amplitude pass through its end points.
float ElasticShift(float& amplitude, float period) {
    // asin needs an argument of at most 1, so smaller amplitudes are raised to 1, in the caller's
    // variable too. A quarter period is what the formula below gives for amplitude 1.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / TwoPi * std::asin(1 / amplitude);
}

float InElastic(float t, EaseParameters p) {
    // Both ends are returned exactly, since the decaying sine still leaves a small remainder at
    // the far one.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float period = p.Period == 0 ? 0.3f : p.Period;
    float amplitude = p.Overshoot;
    float s = ElasticShift(amplitude, period);
    t -= 1;
    return -(amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * TwoPi / period));
}

float OutElastic(float t, EaseParameters p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float period = p.Period == 0 ? 0.3f : p.Period;
    float amplitude = p.Overshoot;
    float s = ElasticShift(amplitude, period);
    return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - s) * TwoPi / period) + 1;
}

float InOutElastic(float t, EaseParameters p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float period = p.Period == 0 ? 0.3f * 1.5f : p.Period;
    float amplitude = p.Overshoot;
    float s = ElasticShift(amplitude, period);
    // Maps t to -1 to 1 so the halves meet at 0, where the shift makes both formulas give 0.5.
    t = t * 2 - 1;
    if (t < 0)
        return -0.5f * (amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * TwoPi / period));
    return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - s) * TwoPi / period) * 0.5f + 1;
}

// Flash curves run `count` half-waves: odd ones towards the end value, even ones back to the start. Each
// half-wave is shaped by `shape`, then weighted by `Period` as described in Ease.h.
template <typename Shape>
float FlashCurve(float t, EaseParameters p, Shape shape) {
    float count = p.Overshoot > 0 ? p.Overshoot : 1;
    // With 4 half-waves, t = 0.3 falls in step 2, 0.05 after its start. Time becomes 0.05 - 0.25 =
    // -0.2, and the shape gets 0.8: a falling wave runs its shape backwards from 1.
    int step = static_cast<int>(std::ceil(t * count));
    float stepLength = 1 / count;
    float time = t - stepLength * static_cast<float>(step - 1);
    float direction = step % 2 != 0 ? 1.0f : -1.0f;
    if (direction < 0)
        time -= stepLength;
    float result = shape(time * direction / stepLength);

    float weighted = 0;
    float decimals = 0;
    // An odd count that starts on an even step reuses the previous index so that the last wave is not cut.
    if (direction > 0 && static_cast<int>(count) % 2 == 0)
        ++step;
    else if (direction < 0 && static_cast<int>(count) % 2 != 0)
        ++step;
    float period = p.Period;
    // A positive period fades later waves and a negative one strengthens them. For 4 half-waves
    // the weights are 0.5, 0.5, 0, 0 at period 1, and 0.5, 0.5, 1, 1 at -1.
    if (period > 0) {
        float truncated = std::trunc(count);
        decimals = count - truncated;
        if (std::fmod(truncated, 2.0f) > 0)
            decimals = 1 - decimals;
        decimals = decimals * static_cast<float>(step) / count;
        weighted = result * (count - static_cast<float>(step)) / count;
    } else if (period < 0) {
        period = -period;
        weighted = result * static_cast<float>(step) / count;
    }
    // The size of the period blends from the plain wave to the weighted one; 0 leaves the wave
    // unchanged.
    result += (weighted - result) * period + decimals;
    return std::min(result, 1.0f);
}

} // namespace

EaseParameters DefaultEaseParameters(Ease ease) {
    switch (ease) {
    // One half-wave with no weighting, so a flash without parameters simply runs from start to
    // end.
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
        return {1, 0};
    default:
        return {};
    }
}

float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultEaseParameters(ease)); }

float Evaluate(Ease ease, float t, EaseParameters p) {
    // The circular curves need this range to keep their square roots real.
    if (!(t > 0)) // also catches NaN
        t = 0;
    if (t > 1)
        t = 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * HalfPi);
    case Ease::OutSine: return std::sin(t * HalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(Pi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    // The InOut power curves double t and join two halves at 0.5. Here t = 0.75 becomes 1.5, then
    // 0.5, and gives 0.875.
    case Ease::InOutQuad: {
        t *= 2;
        if (t < 1) return 0.5f * t * t;
        t -= 1;
        return -0.5f * (t * (t - 2) - 1);
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: t -= 1; return t * t * t + 1;
    case Ease::InOutCubic: {
        t *= 2;
        if (t < 1) return 0.5f * t * t * t;
        t -= 2;
        return 0.5f * (t * t * t + 2);
    }
    case Ease::InQuart: return t * t * t * t;
    // An even power loses the sign of t - 1, so it is negated here; the odd powers need no such
    // step.
    case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
    case Ease::InOutQuart: {
        t *= 2;
        if (t < 1) return 0.5f * t * t * t * t;
        t -= 2;
        return -0.5f * (t * t * t * t - 2);
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
    case Ease::InOutQuint: {
        t *= 2;
        if (t < 1) return 0.5f * t * t * t * t * t;
        t -= 2;
        return 0.5f * (t * t * t * t * t + 2);
    }
    // The power alone would give about 0.001 at 0, so the end point is returned explicitly.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo: {
        if (t == 0) return 0;
        if (t == 1) return 1;
        t *= 2;
        if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
        return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
    }
    case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
    case Ease::InOutCirc: {
        t *= 2;
        if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
        t -= 2;
        return 0.5f * (std::sqrt(1 - t * t) + 1);
    }
    case Ease::InBack: {
        float s = p.Overshoot;
        // Negative while t is below s / (s + 1): with s = 1, t = 0.25 gives -0.03125.
        return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
        float s = p.Overshoot;
        t -= 1;
        return t * t * ((s + 1) * t + s) + 1;
    }
    case Ease::InOutBack: {
        float s = p.Overshoot * 1.525f;
        t *= 2;
        if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
        t -= 2;
        return 0.5f * (t * t * ((s + 1) * t + s) + 2);
    }
    case Ease::InElastic: return InElastic(t, p);
    case Ease::OutElastic: return OutElastic(t, p);
    case Ease::InOutElastic: return InOutElastic(t, p);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        // Each half is a bounce at half height, the first one mirrored: t = 0.25 gives (1 -
        // 0.765625) / 2, about 0.117.
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
    case Ease::Flash: return FlashCurve(t, p, [](float u) { return u; });
    case Ease::InFlash: return FlashCurve(t, p, [](float u) { return u * u; });
    case Ease::OutFlash: return FlashCurve(t, p, [](float u) { return -u * (u - 2); });
    case Ease::InOutFlash:
        return FlashCurve(t, p, [](float u) {
            u *= 2;
            if (u < 1) return 0.5f * u * u;
            u -= 1;
            return -0.5f * (u * (u - 2) - 1);
        });
    }
    // Reached only by a value that matches no case; it behaves as linear.
    return t;
}

namespace {
// Indexed by the numeric value of Ease, so the order must match the enum. A name too few would
// leave a null pointer at the end, which ParseEase would compare against.
constexpr const char* easeNames[EaseCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};
} // namespace

const char* EaseName(Ease ease) {
    int index = static_cast<int>(ease);
    return index >= 0 && index < EaseCount ? easeNames[index] : "Unknown";
}

// The match is exact, including case. On failure the caller's ease is left unchanged, so it can
// hold a fallback beforehand.
bool ParseEase(std::string_view name, Ease& ease) {
    for (int i = 0; i < EaseCount; ++i) {
        if (name == easeNames[i]) {
            ease = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

} // namespace Quillmere::Engine
