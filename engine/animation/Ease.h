#pragma once
// Easing curves: map a tween's linear progress 0..1 to eased progress, with the overshoot and period
// parameters the usual tweening libraries give the back, elastic and flash families.

#include <string_view>

namespace Quillmere::Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// The parameters that shape an easing curve. For back curves, `Overshoot` is how far the curve swings past
// its ends. For elastic curves it is the amplitude (values below 1 act as 1) and `Period` the oscillation
// period as a fraction of the tween (0 picks the classic 0.3, or 0.45 for in-out). For flash curves,
// `Overshoot` is the number of flashes (an odd count ends on the end value, an even count back at the start)
// and `Period` in -1..1 draws the flashes towards the start value (-1) or the end value (1); 0 keeps every
// flash full.
struct EaseParameters {
    float Overshoot = 1.70158f;
    float Period = 0;
};

// The parameters a tween uses when none are set: the classic overshoot for back and elastic curves, and a
// single flash for the flash family so that a tween that flashes also ends on its end value.
EaseParameters DefaultEaseParameters(Ease ease);

// Eased progress for linear progress t (clamped to 0..1). Every curve starts at 0; every curve but the
// flash family with an even or fractional count ends at 1.
float Evaluate(Ease ease, float t, EaseParameters parameters);
float Evaluate(Ease ease, float t);

const char* EaseName(Ease ease);
// The ease named by EaseName; false when the name is unknown.
bool ParseEase(std::string_view name, Ease& ease);

inline constexpr int EaseCount = static_cast<int>(Ease::InOutFlash) + 1;

} // namespace Quillmere::Engine
