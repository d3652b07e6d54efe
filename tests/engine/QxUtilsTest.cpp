/*
 * Checks value curves in two ways: against a table of listed results and against formulas
 * evaluated over a grid of 65 points. The curves are handled through pointers, and their addresses
 * select the matching formula. The fast square root is rebuilt from its integer steps and compared
 * bit for bit, since its error is part of its definition. Two in-place triangle functions are held
 * to the same results.
 */
#include <gtest/gtest.h>

#include "core/qxutils.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
struct CurveCase
{
    const char* name;
    // The address also identifies the curve in formulaFor, so it has to point at the qxutils
    // object itself; a copy would match no formula.
    const qxutils::ValueCurve* curve;
    float x;
    float expected;     // value given for the curve
    // Zero demands equality and is used where the result is exact in binary, such as -0.125 for
    // the cube at 0.25.
    float tolerance;
};

// Values listed for each curve at 0, 0.25, 0.5, 0.75 and 1, and outside 0..1.
const CurveCase curveCases[] = {
    { "expCurve 0",          &qxutils::expCurve, 0.0f, 0.0f, 1e-6f },
    { "expCurve 0.25",       &qxutils::expCurve, 0.25f, 0.058671f, 1e-6f },
    { "expCurve 0.5",        &qxutils::expCurve, 0.5f, 0.182744f, 1e-6f },
    { "expCurve 0.75",       &qxutils::expCurve, 0.75f, 0.445127f, 1e-6f },
    { "expCurve 1",          &qxutils::expCurve, 1.0f, 1.0f, 1e-6f },
    { "expCurve 2",          &qxutils::expCurve, 2.0f, 21.0f, 1e-5f },
    { "mirror 0",            &qxutils::expCurveMirror, 0.0f, 0.0f, 1e-6f },
    { "mirror 0.25",         &qxutils::expCurveMirror, 0.25f, 0.554873f, 1e-6f },
    { "mirror 0.5",          &qxutils::expCurveMirror, 0.5f, 0.817256f, 1e-6f },
    { "mirror 0.75",         &qxutils::expCurveMirror, 0.75f, 0.941329f, 1e-6f },
    { "mirror 1",            &qxutils::expCurveMirror, 1.0f, 1.0f, 1e-6f },
    { "range20 0",           &qxutils::expRange0p1To20, 0.0f, 0.1f, 1e-6f },
    { "range20 0.25",        &qxutils::expRange0p1To20, 0.25f, 0.376060f, 1e-6f },
    { "range20 0.5",         &qxutils::expRange0p1To20, 0.5f, 1.414214f, 1e-5f },
    { "range20 0.75",        &qxutils::expRange0p1To20, 0.75f, 5.318296f, 1e-5f },
    { "range20 1",           &qxutils::expRange0p1To20, 1.0f, 20.0f, 1e-4f },
    { "cube 0",              &qxutils::bipolarCube, 0.0f, -1.0f, 0.0f },
    { "cube 0.25",           &qxutils::bipolarCube, 0.25f, -0.125f, 0.0f },
    { "cube 0.5",            &qxutils::bipolarCube, 0.5f, 0.0f, 0.0f },
    { "cube 0.75",           &qxutils::bipolarCube, 0.75f, 0.125f, 0.0f },
    { "cube 1",              &qxutils::bipolarCube, 1.0f, 1.0f, 0.0f },
    { "cube -0.5",           &qxutils::bipolarCube, -0.5f, -8.0f, 0.0f },
    { "dB 0",                &qxutils::expCurveDecibels, 0.0f, -60.0f, 0.0f },
    { "dB -1",               &qxutils::expCurveDecibels, -1.0f, -60.0f, 0.0f },
    { "dB 0.001",            &qxutils::expCurveDecibels, 0.001f, -76.03f, 0.01f },
    { "dB 0.25",             &qxutils::expCurveDecibels, 0.25f, -24.63f, 0.01f },
    { "dB 0.5",              &qxutils::expCurveDecibels, 0.5f, -14.763137f, 1e-4f },
    { "dB 1",                &qxutils::expCurveDecibels, 1.0f, 0.0f, 1e-5f },
    { "range1 0",            &qxutils::expRange0p03To1, 0.0f, 0.03f, 1e-7f },
    { "range1 0.25",         &qxutils::expRange0p03To1, 0.25f, 0.072084f, 1e-6f },
    { "range1 0.5",          &qxutils::expRange0p03To1, 0.5f, 0.173205f, 1e-6f },
    { "range1 0.75",         &qxutils::expRange0p03To1, 0.75f, 0.416179f, 1e-6f },
    { "range1 1",            &qxutils::expRange0p03To1, 1.0f, 1.0f, 1e-6f },
    { "fastSqrt 0.25",       &qxutils::fastSqrt, 0.25f, 0.5f, 0.0f },
    { "fastSqrt 0.5",        &qxutils::fastSqrt, 0.5f, 0.75f, 0.0f },
    { "fastSqrt 1",          &qxutils::fastSqrt, 1.0f, 1.0f, 0.0f },
    { "fastSqrt 2",          &qxutils::fastSqrt, 2.0f, 1.5f, 0.0f },
    { "fastSqrt 4",          &qxutils::fastSqrt, 4.0f, 2.0f, 0.0f },
    { "fastSqrt 16",         &qxutils::fastSqrt, 16.0f, 4.0f, 0.0f },
    { "fastSqrt 0",          &qxutils::fastSqrt, 0.0f, std::ldexp (1.5f, -64), 0.0f },
    { "tan 0",               &qxutils::tanSeries, 0.0f, 0.0f, 0.0f },
    { "tan 0.25",            &qxutils::tanSeries, 0.25f, 0.255339f, 1e-6f },
    { "tan 0.5",             &qxutils::tanSeries, 0.5f, 0.545833f, 1e-6f },
    { "tan 0.75",            &qxutils::tanSeries, 0.75f, 0.922265f, 1e-6f },
    { "tan 1",               &qxutils::tanSeries, 1.0f, 1.466666f, 1e-6f },
    { "tan -1",              &qxutils::tanSeries, -1.0f, -1.466666f, 1e-6f },
};

// Single-precision re-evaluation of each curve from its defining formula.
float formulaFor (const qxutils::ValueCurve* curve, float x)
{
    // Scaled so that 0 gives 0 and 1 gives 1. Nothing clamps it: at 2 it gives (400 - 1) / 19 =
    // 21.
    if (curve == &qxutils::expCurve)          return (std::pow (20.0f, x) - 1.0f) / 19.0f;
    // The first curve turned about the centre: at 0.25 it is 1 minus that curve at 0.75, so 1 -
    // 0.445127 = 0.554873.
    if (curve == &qxutils::expCurveMirror)    return 1.0f - (std::pow (20.0f, 1.0f - x) - 1.0f) / 19.0f;
    if (curve == &qxutils::expRange0p1To20)   return 0.1f * std::pow (200.0f, x);
    if (curve == &qxutils::bipolarCube)       return std::pow (2.0f * x - 1.0f, 3.0f);
    // The exponent runs backwards, so x = 0 gives 0.03 and x = 1 gives 1; halfway is the square
    // root of 0.03, about 0.1732.
    if (curve == &qxutils::expRange0p03To1)   return std::pow (0.03f, 1.0f - x);
    if (curve == &qxutils::tanSeries)         return x + 0.333333f * x * x * x + 0.133333f * x * x * x * x * x;
    if (curve == &qxutils::expCurveDecibels)
    {
        const float t = (std::pow (20.0f, x) - 1.0f) / 19.0f;
        // The -60 applies only where t is zero or negative; it is not a lower limit. At x = 0.001,
        // t is about 0.000158 and the result is -76.03 dB, below the value at 0.
        return t > 0.0f ? 20.0f * std::log10 (t) : -60.0f;
    }
    // A curve without a formula gets NaN, which is within no tolerance of anything, so adding one
    // to a test's list without a branch here fails instead of passing unnoticed.
    return std::numeric_limits<float>::quiet_NaN();
}
} // namespace

TEST (QxUtils, CurvesGiveTheirListedValues)
{
    for (const auto& c : curveCases)
        EXPECT_NEAR ((*c.curve) (c.x), c.expected, c.tolerance) << c.name;
}

TEST (QxUtils, CurvesFollowTheirFormulasAcrossTheRange)
{
    // The decibel curve is left out because it changes steeply near 0 and is compared from 0.25
    // upwards below; the fast square root has its own test.
    const qxutils::ValueCurve* curves[] = { &qxutils::expCurve, &qxutils::expCurveMirror, &qxutils::expRange0p1To20,
                                            &qxutils::bipolarCube, &qxutils::expRange0p03To1, &qxutils::tanSeries };

    for (auto* curve : curves)
        for (int i = 0; i <= 64; ++i)
        {
            // Sixty-fourths are exact in binary, so the curve and the formula start from the same
            // x without rounding.
            const float x = (float) i / 64.0f;
            const float expected = formulaFor (curve, x);
            // The tolerance is absolute up to 1 and relative above it: 2e-6 for a result of 0.5,
            // but 4e-5 for 20.
            EXPECT_NEAR ((*curve) (x), expected, 2e-6f * std::max (1.0f, std::abs (expected))) << "x = " << x;
        }

    // The decibel curve away from 0, where the logarithm is well conditioned.
    for (int i = 16; i <= 64; ++i)
    {
        const float x = (float) i / 64.0f;
        EXPECT_NEAR (qxutils::expCurveDecibels (x), formulaFor (&qxutils::expCurveDecibels, x), 2e-4f) << x;
    }
}

TEST (QxUtils, FastSqrtIsTheShiftedBitPattern)
{
    const float inputs[] = { 0.0f, 1e-30f, 0.1f, 0.3f, 0.5f, 0.9f, 1.0f, 3.0f, 7.5f, 100.0f, 12345.0f, -1.0f };

    for (float x : inputs)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, 4);
        // The shift halves the exponent and the constant restores its bias: 0.5f is 0x3F000000,
        // which becomes 0x1F800000 and then 0x3F400000, or 0.75. The shift must be signed. For
        // -1.0f it keeps the top bit and ends at 0xFF800000, negative infinity; an unsigned shift
        // would end at positive infinity.
        std::uint32_t resultBits = (std::uint32_t) ((std::int32_t) bits >> 1) + 0x1FC00000u;
        float expected;
        std::memcpy (&expected, &resultBits, 4);

        const float actual = qxutils::fastSqrt (x);
        EXPECT_EQ (std::memcmp (&actual, &expected, 4), 0) << x;

        // Zero and negative inputs have no useful ratio to the true root; 0 gives 1.5 x 2^-64
        // instead of 0.
        if (x > 0.0f)
        {
            EXPECT_GE (actual, std::sqrt (x) * 0.9999f) << x;
            // The approximation lies on or above the root, apart from the bit lost in the shift.
            // It is furthest off at odd powers of two: 0.5 gives 0.75 against 0.7071, a ratio of
            // 1.0607.
            EXPECT_LE (actual, std::sqrt (x) * 1.0608f) << x;
        }
    }

    EXPECT_TRUE (std::isinf (qxutils::fastSqrt (-1.0f)));
    EXPECT_LT (qxutils::fastSqrt (-1.0f), 0.0f);
}

TEST (QxUtils, InPlaceTriangleCurves)
{
    // Outside 0..1 the triangle goes on below zero and squaring turns it positive: at 2 it is 1 -
    // 2 x 1.5 = -2, giving 4.
    struct Case { float x, expected; };
    const Case cases[] = { { 0.0f, 0.0f }, { 0.25f, 0.25f }, { 0.5f, 1.0f }, { 0.75f, 0.25f },
                           { 1.0f, 0.0f }, { 1.5f, 1.0f }, { 2.0f, 4.0f } };

    for (const auto& c : cases)
    {
        // Both functions overwrite their argument, so each needs its own copy of the input.
        float a = c.x, b = c.x;
        qxutils::triangleSquaredFold (a);
        qxutils::triangleSquaredAbs (b);
        EXPECT_FLOAT_EQ (a, c.expected) << c.x;
        EXPECT_FLOAT_EQ (b, c.expected) << c.x;
    }

    for (int i = 1; i < 64; ++i)
    {
        float a = (float) i / 64.0f, b = a;
        // Has to be computed before the calls below, which replace a with the result.
        const float t = 1.0f - 2.0f * std::abs (a - 0.5f);
        qxutils::triangleSquaredFold (a);
        qxutils::triangleSquaredAbs (b);
        EXPECT_NEAR (a, t * t, 1e-6f);
        EXPECT_NEAR (b, t * t, 1e-6f);
    }
}
