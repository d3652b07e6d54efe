#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

// Stateless value curves that shape a normalised control value (nominally 0..1).
//
// Each curve is a function object. They are file-static on purpose: every source
// file that includes this header gets its own set, built during static
// initialisation, so no file depends on another file's initialisation order.
// All arithmetic is single precision and follows the order written here; inputs
// and results are not clamped unless a curve says so.
namespace qxutils
{
using ValueCurve   = std::function<float (const float&)>;
using InPlaceCurve = std::function<void (float&)>;

// 0: (20^x - 1) / 19, rising convexly from 0 to 1. The free LFO rate and the
// rate text both use it.
static const ValueCurve expCurve = [] (const float& x) -> float
{
    const float a = std::log (20.0f);
    const float b = a * x;
    const float c = std::exp (b);
    return (c - 1.0f) / 19.0f;
};

// 1: 1 - (20^(1 - x) - 1) / 19, the mirror image of expCurve.
static const ValueCurve expCurveMirror = [] (const float& x) -> float
{
    const float a = std::log (20.0f);
    const float b = a * (1.0f - x);
    const float c = std::exp (b);
    return 1.0f - (c - 1.0f) / 19.0f;
};

// 2: 0.1 * 200^x, geometric from 0.1 to 20.
static const ValueCurve expRange0p1To20 = [] (const float& x) -> float
{
    const float lo = std::log (0.1f);
    const float hi = std::log (20.0f);
    return std::exp ((hi - lo) * x + lo);
};

// 3: (2x - 1)^3, odd about 0.5.
static const ValueCurve bipolarCube = [] (const float& x) -> float
{
    float t = x - 0.5f;
    t = t + t;
    return (t * t) * t;
};

// 4: expCurve in decibels; -60 stands in for the logarithm of a value that is
// not positive (it is not a floor).
static const ValueCurve expCurveDecibels = [] (const float& x) -> float
{
    const float a = std::log (20.0f);
    const float b = a * x;
    const float c = std::exp (b);
    const float t = (c - 1.0f) / 19.0f;

    if (t > 0.0f)
        return 20.0f * std::log10 (t);

    return -60.0f;
};

// 5: 0.03^(1 - x), geometric from 0.03 to 1.
static const ValueCurve expRange0p03To1 = [] (const float& x) -> float
{
    const float lo = std::log (0.03f);
    const float hi = std::log (1.0f);
    return std::exp ((hi - lo) * x + lo);
};

// 6: square-root estimate by bit manipulation: exact at even powers of two,
// otherwise up to about 6 % high. 0 gives 2^-64 * 1.5; negative inputs are not
// special-cased.
static const ValueCurve fastSqrt = [] (const float& x) -> float
{
    std::int32_t i;
    std::memcpy (&i, &x, sizeof (i));
    i = (i >> 1) + 0x1FC00000;
    float result;
    std::memcpy (&result, &i, sizeof (result));
    return result;
};

// 7: the first three terms of the tangent's series, with the coefficients
// truncated to six decimals.
static const ValueCurve tanSeries = [] (const float& x) -> float
{
    const float s = x * x;
    const float c = s * x;
    return ((c * s) * 0.133333f + c * 0.333333f) + x;
};

// 8: squared triangle by folding: 0 at 0 and 1, 1 at 0.5.
static const InPlaceCurve triangleSquaredFold = [] (float& x)
{
    float t = 2.0f * x;

    if (t > 1.0f)
        t = 2.0f - t;

    x = t * t;
};

// 9: the same squared triangle through the distance from 0.5.
static const InPlaceCurve triangleSquaredAbs = [] (float& x)
{
    const float d = std::abs (x - 0.5f);
    const float t = 1.0f - (d + d);
    x = t * t;
};
} // namespace qxutils
