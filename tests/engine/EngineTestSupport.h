#pragma once

// Independent single-precision references for the engine tests: filter designs
// written out from their textbook formulas, the filters themselves, the
// waveform tables, linear ramps, and a scripted play head. None of this calls
// the engine's own code.

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/Kalmora_EngineMain.h"

#include <cmath>
#include <complex>
#include <vector>

namespace engine_test
{
constexpr float pi = 3.14159265358979323846f;

// Normalised second-order section: b0 b1 b2 a1 a2 (a0 divided out).
struct Biquad
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

struct FirstOrder
{
    float b0 = 1, b1 = 0, a1 = 0;
};

inline Biquad normalised (float b0, float b1, float b2, float a0, float a1, float a2)
{
    const float inv = 1.0f / a0;
    return { b0 * inv, b1 * inv, b2 * inv, a1 * inv, a2 * inv };
}

// Bilinear-transform low-pass with prewarped corner.
inline Biquad designLowPass (double sampleRate, float hz, float q)
{
    const float n = 1.0f / std::tan (pi * hz / (float) sampleRate);
    const float n2 = n * n;
    const float invQ = 1.0f / q;
    const float c1 = 1.0f / (1.0f + invQ * n + n2);
    return normalised (c1, c1 * 2.0f, c1, 1.0f, c1 * 2.0f * (1.0f - n2), c1 * (1.0f - invQ * n + n2));
}

// Audio-EQ-cookbook shelves, gain given as a linear factor.
inline Biquad designLowShelf (double sampleRate, float hz, float q, float gain)
{
    const float A = std::sqrt (gain);
    const float w = 2.0f * pi * hz / (float) sampleRate;
    const float c = std::cos (w);
    const float beta = std::sin (w) * std::sqrt (A) / q;
    return normalised (A * ((A + 1) - (A - 1) * c + beta),
                       2 * A * ((A - 1) - (A + 1) * c),
                       A * ((A + 1) - (A - 1) * c - beta),
                       (A + 1) + (A - 1) * c + beta,
                       -2 * ((A - 1) + (A + 1) * c),
                       (A + 1) + (A - 1) * c - beta);
}

inline Biquad designHighShelf (double sampleRate, float hz, float q, float gain)
{
    const float A = std::sqrt (gain);
    const float w = 2.0f * pi * hz / (float) sampleRate;
    const float c = std::cos (w);
    const float beta = std::sin (w) * std::sqrt (A) / q;
    return normalised (A * ((A + 1) + (A - 1) * c + beta),
                       -2 * A * ((A - 1) + (A + 1) * c),
                       A * ((A + 1) + (A - 1) * c - beta),
                       (A + 1) - (A - 1) * c + beta,
                       2 * ((A - 1) - (A + 1) * c),
                       (A + 1) - (A - 1) * c - beta);
}

inline FirstOrder designFirstOrderLowPass (double sampleRate, float hz)
{
    const float n = std::tan (pi * hz / (float) sampleRate);
    const float inv = 1.0f / (n + 1.0f);
    return { n * inv, n * inv, (n - 1.0f) * inv };
}

// Magnitude in dB of a section at a frequency (double precision evaluation).
inline double magnitudeDb (const Biquad& f, double hz, double sampleRate)
{
    const std::complex<double> z1 = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz / sampleRate);
    const auto z2 = z1 * z1;
    const auto num = (double) f.b0 + (double) f.b1 * z1 + (double) f.b2 * z2;
    const auto den = 1.0 + (double) f.a1 * z1 + (double) f.a2 * z2;
    return 20.0 * std::log10 (std::abs (num / den));
}

// Coefficients the framework holds, read back as a section.
inline Biquad readBiquad (const juce::dsp::IIR::Coefficients<float>& c)
{
    const auto* r = c.getRawCoefficients();
    return { r[0], r[1], r[2], r[3], r[4] };
}

inline void expectClose (const Biquad& actual, const Biquad& expected, float tolerance = 2.0e-6f)
{
    EXPECT_NEAR (actual.b0, expected.b0, tolerance);
    EXPECT_NEAR (actual.b1, expected.b1, tolerance);
    EXPECT_NEAR (actual.b2, expected.b2, tolerance);
    EXPECT_NEAR (actual.a1, expected.a1, tolerance);
    EXPECT_NEAR (actual.a2, expected.a2, tolerance);
}

// Transposed direct form II, one channel.
struct BiquadRunner
{
    Biquad c;
    float s1 = 0, s2 = 0;

    float operator() (float x)
    {
        const float y = x * c.b0 + s1;
        s1 = x * c.b1 - y * c.a1 + s2;
        s2 = x * c.b2 - y * c.a2;
        return y;
    }
};

struct FirstOrderRunner
{
    FirstOrder c;
    float s1 = 0;

    float operator() (float x)
    {
        const float y = x * c.b0 + s1;
        s1 = x * c.b1 - y * c.a1;
        return y;
    }
};

// A linear ramp of a fixed number of steps: each step adds (target - start) / N,
// the last one lands on the target.
struct Ramp
{
    float current = 0, target = 0, step = 0;
    int length = 0, remaining = 0;

    void setTarget (float t)
    {
        if (t == target)
            return;

        target = t;

        if (length <= 0)
        {
            current = t;
            remaining = 0;
            return;
        }

        remaining = length;
        step = (target - current) / (float) remaining;
    }

    float next()
    {
        if (remaining <= 0)
            return target;

        if (--remaining > 0)
            current += step;
        else
            current = target;

        return current;
    }
};

// The waveform shapes at phase x in [0, 1].
inline float waveShape (int waveform, float x)
{
    switch (waveform)
    {
        case 0: return 0.46f - 0.5f * std::cos (2.0f * pi * x) + 0.04f * std::cos (4.0f * pi * x);
        case 1: return 2.0f * x <= 1.0f ? 2.0f * x : 2.0f - 2.0f * x;
        case 2: return x;
        case 3: return 1.0f - x;
        case 4: return std::pow (x, 2.3f);
        case 5: return 1.0f - std::pow (x, 0.43f);
        case 6: return x <= 0.5f ? 1.0f : 0.0f;
        default: return 0.0f;
    }
}

// 256 points at i / 255 plus a guard point, read by linear interpolation.
struct Table
{
    std::vector<float> points;

    explicit Table (int waveform)
    {
        for (int i = 0; i < 256; ++i)
            points.push_back (waveShape (waveform, (float) i / 255.0f));

        points.push_back (points.back());
    }

    float operator() (float phase) const
    {
        const float position = 255.0f * phase;
        const int i = (int) position;
        return points[(size_t) i] + (position - (float) i) * (points[(size_t) i + 1] - points[(size_t) i]);
    }
};

// A play head whose answers the test sets.
struct ScriptedPlayHead : public juce::AudioPlayHead
{
    juce::Optional<double> bpm;
    juce::Optional<double> ppq;
    bool playing = false;
    bool answers = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! answers)
            return {};

        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }
};

// Pushes every parameter's default, in index order, the way the plug-in does.
inline void pushDefaults (Kalmora_EngineMain& engine)
{
    engine.setParameterById ("lfo_wave", 0.0f);
    engine.setParameterById ("lfo_phase", 0.0f);
    engine.setParameterById ("lfo_smooth", 0.0f);
    engine.setParameterById ("tp_rate", 0.5f);
    engine.setParameterById ("tp_ratesync", 0.0f);
    engine.setParameterById ("tp_depth", 1.0f);
    engine.setParameterById ("tp_width", 0.0f);
    engine.setParameterById ("filter_low", 0.5f);
    engine.setParameterById ("filter_high", 0.5f);
    engine.setParameterById ("mastervol", 0.5f);
    engine.setParameterById ("bypass", 0.0f);
}

inline void processBuffer (Kalmora_EngineMain& engine, juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    engine.process (context, buffer.getNumSamples());
}

// Deterministic test signal in -0.5..0.5.
inline void fillNoise (juce::AudioBuffer<float>& buffer, juce::int64 seed)
{
    juce::Random random (seed);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, random.nextFloat() - 0.5f);
}

inline void fillConstant (juce::AudioBuffer<float>& buffer, float value)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, buffer.getNumSamples());
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;

    return true;
}
} // namespace engine_test
