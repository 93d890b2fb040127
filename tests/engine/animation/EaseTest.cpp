/*
 * Compares each easing curve with a formula written independently in double precision. The
 * reference table pairs curves with formulas, and one test walks it at five points. The others
 * cover clamping, the two optional shape parameters, the flash curves as trains of half-waves, and
 * the conversion between curves and names. The first parameter is the overshoot, amplitude or
 * flash count, depending on the curve, and the second is the period.
 */
#include "engine/animation/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace Quillmere::Engine {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double c1 = 1.70158;       // classic back overshoot
constexpr double c2 = c1 * 1.525;    // its in-out form
// One more than the overshoot, so that the cubic and square terms of the back curve leave exactly
// 1 at t = 1.
constexpr double c3 = c1 + 1;

double BounceOut(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * std::pow(t - 1.5 / d, 2) + 0.75;
    if (t < 2.5 / d) return n * std::pow(t - 2.25 / d, 2) + 0.9375;
    return n * std::pow(t - 2.625 / d, 2) + 0.984375;
}

// Elastic curves with amplitude a and period p, written from their definition: an exponentially decaying
// sine whose phase is shifted so that it passes through the end point.
double ElasticOut(double t, double a, double p) {
    // The decaying sine has not quite died out at t = 1, so the ends are returned exactly.
    if (t == 0 || t == 1) return t;
    // The shift makes the sine equal -1 / a at t = 0, so the curve starts at a * (-1 / a) + 1 = 0.
    // The amplitude must be at least 1, or asin has no real result.
    double s = p / (2 * pi) * std::asin(1 / a);
    return a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * pi / p) + 1;
}
double ElasticIn(double t, double a, double p) {
    if (t == 0 || t == 1) return t;
    double s = p / (2 * pi) * std::asin(1 / a);
    // Here the wave grows towards the end. At t = 1 the same shift turns the expression into -a *
    // (-1 / a) = 1.
    return -a * std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * pi / p);
}
double ElasticInOut(double t, double a, double p) {
    if (t == 0 || t == 1) return t;
    double s = p / (2 * pi) * std::asin(1 / a);
    // Stretches t to the range from -1 to 1, so each half has its own sign of u. Both formulas
    // give 0.5 at u = 0, and the curve has no jump in the middle.
    double u = 2 * t - 1;
    if (u < 0) return -0.5 * a * std::pow(2, 10 * u) * std::sin((u - s) * 2 * pi / p);
    return 0.5 * a * std::pow(2, -10 * u) * std::sin((u - s) * 2 * pi / p) + 1;
}

// Ties an engine curve to the formula it is measured against. The formulas take and return double,
// so their own rounding hardly counts.
struct Reference {
    Ease ease;
    std::function<double(double)> formula;
};

// Reference forms, mostly in the shapes easings.net gives them (different from the engine's, on purpose).
const Reference references[] = {
    {Ease::Linear, [](double t) { return t; }},
    {Ease::InSine, [](double t) { return 1 - std::cos(t * pi / 2); }},
    {Ease::OutSine, [](double t) { return std::sin(t * pi / 2); }},
    {Ease::InOutSine, [](double t) { return -(std::cos(pi * t) - 1) / 2; }},
    {Ease::InQuad, [](double t) { return t * t; }},
    {Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {Ease::InCubic, [](double t) { return t * t * t; }},
    {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Ease::InOutCubic, [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {Ease::InQuart, [](double t) { return std::pow(t, 4); }},
    {Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
    {Ease::InOutQuart, [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }},
    {Ease::InQuint, [](double t) { return std::pow(t, 5); }},
    {Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Ease::InOutQuint, [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
    {Ease::InExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
    {Ease::OutExpo, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {Ease::InOutExpo,
     [](double t) {
         // The power of two is never 0, so without this the curve would start at about 0.0005
         // rather than 0, more than the test's tolerance allows.
         if (t == 0 || t == 1) return t;
         return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
     }},
    {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::OutCirc, [](double t) { return std::sqrt(1 - std::pow(t - 1, 2)); }},
    {Ease::InOutCirc,
     [](double t) {
         return t < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * t, 2))) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
     }},
    {Ease::InBack, [](double t) { return c3 * t * t * t - c1 * t * t; }},
    {Ease::OutBack, [](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
    {Ease::InOutBack,
     [](double t) {
         // The in-out form uses the larger overshoot c2 in each half. The halves meet at 0.5: the
         // second gives (-1 + 2) / 2 there.
         return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InElastic, [](double t) { return ElasticIn(t, c1, 0.3); }},
    {Ease::OutElastic, [](double t) { return ElasticOut(t, c1, 0.3); }},
    {Ease::InOutElastic, [](double t) { return ElasticInOut(t, c1, 0.45); }},
    {Ease::InBounce, [](double t) { return 1 - BounceOut(1 - t); }},
    {Ease::OutBounce, [](double t) { return BounceOut(t); }},
    {Ease::InOutBounce, [](double t) { return t < 0.5 ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2; }},
    // By default a flash curve makes one flash: the plain curve of its shape.
    {Ease::Flash, [](double t) { return t; }},
    {Ease::InFlash, [](double t) { return t * t; }},
    {Ease::OutFlash, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutFlash, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
};

TEST(Ease, EveryCurveMatchesItsReferenceAtFivePoints) {
    // A curve added to the enum without an entry in the table stops the test here, before the loop
    // could pass over it unnoticed.
    ASSERT_EQ(std::size(references), static_cast<size_t>(EaseCount)) << "a curve has no reference";
    for (const Reference& reference : references) {
        // These five values are exact in float, so both sides are evaluated at the same point and
        // the tolerance covers only the arithmetic.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            EXPECT_NEAR(Evaluate(reference.ease, static_cast<float>(t)), reference.formula(t), 2e-5)
                << EaseName(reference.ease) << " at t = " << t;
        }
    }
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    for (int i = 0; i < EaseCount; ++i) {
        // Relies on the curves being numbered from 0 without gaps up to EaseCount.
        auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, -3.0f), Evaluate(ease, 0.0f)) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 7.0f), Evaluate(ease, 1.0f)) << EaseName(ease);
        // NaN must act as progress 0 and not spread into the animated value.
        EXPECT_EQ(Evaluate(ease, std::nanf("")), Evaluate(ease, 0.0f)) << EaseName(ease);
    }
}

TEST(Ease, OvershootAndAmplitudeShapeBackAndElastic) {
    // No overshoot turns the back curve into a plain cubic.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, {0, 0}), 0.125, 1e-6);
    // A larger overshoot pulls further back at the start: at 0.25 an overshoot of 3 gives 4 / 64 -
    // 3 / 16 = -0.125, against about -0.064 by default.
    EXPECT_LT(Evaluate(Ease::InBack, 0.25f, {3, 0}), Evaluate(Ease::InBack, 0.25f));
    // Amplitude 1 with the classic period is the textbook elastic curve.
    double c4 = 2 * pi / 3;
    // With amplitude 1 the phase shift is a quarter of the period, which is the 0.75 in the
    // formula below: 0.75 * 2 * pi / 3 = pi / 2.
    for (double t : {0.1, 0.25, 0.6}) {
        EXPECT_NEAR(Evaluate(Ease::OutElastic, static_cast<float>(t), {1, 0.3f}),
                    std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1, 2e-5);
        // An amplitude below 1 acts as 1.
        EXPECT_NEAR(Evaluate(Ease::OutElastic, static_cast<float>(t), {0.2f, 0.3f}),
                    Evaluate(Ease::OutElastic, static_cast<float>(t), {1, 0.3f}), 1e-6);
    }
}

// With `count` flashes and no weighting, a flash curve is a train of half-waves of its shape: odd waves go
// towards the end value, even ones come back.
double FlashTrain(double t, int count, const std::function<double(double)>& shape) {
    if (t <= 0) return 0;
    double position = t * count;
    // Rounding up puts a boundary into the wave that ends there. With two flashes t = 0.5 is the
    // end of wave 1 and reads as its peak.
    double wave = std::ceil(position);
    double local = position - (wave - 1);
    // An even wave runs its shape backwards. For t = 0.6 and three flashes the position is 1.8, so
    // wave 2 is 0.8 through and reads shape(0.2).
    return static_cast<int>(wave) % 2 != 0 ? shape(local) : shape(1 - local);
}

TEST(Ease, FlashCountsHalfWaves) {
    struct Case {
        Ease ease;
        std::function<double(double)> shape;
    };
    const Case cases[] = {
        {Ease::Flash, [](double u) { return u; }},
        {Ease::InFlash, [](double u) { return u * u; }},
        {Ease::OutFlash, [](double u) { return 1 - (1 - u) * (1 - u); }},
        {Ease::InOutFlash, [](double u) { return u < 0.5 ? 2 * u * u : 1 - std::pow(-2 * u + 2, 2) / 2; }},
    };
    for (const Case& c : cases) {
        for (int count : {2, 3, 4}) {
            // The points include peaks and turns as well as places within a wave. The train is
            // continuous, so a boundary that float rounding moves to the neighbouring wave still
            // agrees.
            for (double t : {0.1, 0.2, 0.3, 0.45, 0.5, 0.6, 0.7, 0.85, 0.95, 1.0}) {
                EXPECT_NEAR(Evaluate(c.ease, static_cast<float>(t), {static_cast<float>(count), 0}),
                            FlashTrain(t, count, c.shape), 1e-4)
                    << EaseName(c.ease) << " count " << count << " t " << t;
            }
        }
    }
    // An even count ends back at the start, an odd count at the end.
    EXPECT_NEAR(Evaluate(Ease::InOutFlash, 1.0f, {2, 0}), 0, 1e-6);
    EXPECT_NEAR(Evaluate(Ease::InOutFlash, 1.0f, {5, 0}), 1, 1e-6);
}

TEST(Ease, FlashPeriodDrawsTheFlashesTowardsAnEnd) {
    // Three linear flashes peak at t = 1/3 and t = 1 and dip at t = 2/3.
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3, {3, -1}), 1.0 / 3, 1e-4); // towards the start: the first peak is low
    // Weighted towards the start, the peaks grow along the way: the first reaches only a third,
    // the last the full value.
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f, {3, -1}), 1, 1e-4);
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3, {3, 1}), 1, 1e-4);        // towards the end: the dip is filled in
    EXPECT_NEAR(Evaluate(Ease::Flash, 2.0f / 3, {3, 1}), 1, 1e-4);
    // Whatever the sign or strength of the weighting, a linear flash must not rise above the end
    // value.
    for (float period : {-1.0f, -0.5f, 0.5f, 1.0f})
        for (float t : {0.1f, 0.4f, 0.7f, 0.9f})
            EXPECT_LE(Evaluate(Ease::Flash, t, {3, period}), 1.0f);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < EaseCount; ++i) {
        auto ease = static_cast<Ease>(i);
        // Preset to a fixed curve, so for the other curves a parser that reports success without
        // writing its result is caught below.
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(ease), parsed)) << EaseName(ease);
        EXPECT_EQ(parsed, ease);
    }
    // Holds a value other than the first curve, so a failed parse that overwrote its output with a
    // default would be noticed.
    Ease unchanged = Ease::OutBack;
    EXPECT_FALSE(ParseEase("OutWobble", unchanged));
    EXPECT_EQ(unchanged, Ease::OutBack);
}

} // namespace
} // namespace Quillmere::Engine
