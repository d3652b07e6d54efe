#include <gtest/gtest.h>

#include "core/KalmoraAudioProcessor.h"
#include "engine/EngineTestSupport.h"

#include <cmath>

// What leaves processBlock, computed here sample by sample from the sound's
// own definition: constant input through the fixed 13 kHz pre-filter, times
// 1 - depth + depth x the smoothed waveform, times the master gain. The
// shelves at their 0 dB defaults pass the signal unchanged.
namespace
{
using namespace engine_test;

struct AudioCase
{
    const char* name;
    float wave;    // lfo_wave, 0..7
    float rate;    // tp_rate
    float depth;   // tp_depth (the depth is its square root)
    float width;   // tp_width (the right phase runs 0.5 x width ahead)
    float master;  // mastervol (24 x value - 12 dB)
    bool mono;
};

void PrintTo (const AudioCase& c, std::ostream* os) { *os << c.name; }

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;
constexpr int numBlocks = 40;
constexpr float dcLeft = 0.5f, dcRight = -0.25f;

std::vector<std::vector<float>> expectedOutput (const AudioCase& c, int numChannels)
{
    const auto rateCurve = (std::exp (std::log (20.0f) * c.rate) - 1.0f) / 19.0f;
    const auto increment = (float) ((double) (rateCurve * 14.99f + 0.01f) / sampleRate);
    const auto depth = std::sqrt (c.depth);
    const auto widthCycles = 0.5f * c.width;
    const auto gain = std::pow (10.0f, 0.05f * (24.0f * c.master - 12.0f));
    const Table table ((int) c.wave);

    std::vector<std::vector<float>> out ((size_t) numChannels);
    std::vector<BiquadRunner> preFilter ((size_t) numChannels, BiquadRunner { designLowPass (44100.0, 13000.0f, 0.70710677f) });
    std::vector<FirstOrderRunner> smoothing ((size_t) numChannels, FirstOrderRunner { designFirstOrderLowPass (sampleRate, 100.0f) });

    float phase = 0.0f;

    for (int i = 0; i < numBlocks * blockSize; ++i)
    {
        phase += increment;
        if (phase >= 1.0f)
            phase = 0.0f;

        auto right = widthCycles + phase;
        if (right >= 1.0f)
            right -= 1.0f;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto in = ch == 0 ? dcLeft : dcRight;
            const auto modulation = smoothing[(size_t) ch] (table (ch == 0 ? phase : right));
            out[(size_t) ch].push_back (preFilter[(size_t) ch] (in) * (1.0f - depth + depth * modulation) * gain);
        }
    }

    return out;
}
} // namespace

class ProcessorAudio : public ::testing::TestWithParam<AudioCase>
{
};

TEST_P (ProcessorAudio, ConstantInputComesOutAsTheTremolosModulation)
{
    const auto& c = GetParam();
    const auto numChannels = c.mono ? 1 : 2;

    KalmoraAudioProcessor p;

    if (c.mono)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        ASSERT_TRUE (p.setBusesLayout (mono));
    }

    // Set before preparing, so that the depth and width ramps start at their targets.
    p.setParamValue (0, c.wave / 7.0f);
    p.setParamValue (3, c.rate);
    p.setParamValue (5, c.depth);
    p.setParamValue (6, c.width);
    p.setParamValue (9, c.master);
    p.prepareToPlay (sampleRate, blockSize);

    const auto expected = expectedOutput (c, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    float lowest = 1.0e9f, highest = -1.0e9f;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), ch == 0 ? dcLeft : dcRight, blockSize);

        p.processBlock (buffer, midi);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto n = (size_t) (block * blockSize + i);
                const auto e = expected[(size_t) ch][n];
                ASSERT_NEAR (buffer.getSample (ch, i), e, 2.0e-4f + 1.0e-4f * std::abs (e))
                    << "channel " << ch << ", sample " << n;

                if (ch == 0)
                {
                    lowest = juce::jmin (lowest, e);
                    highest = juce::jmax (highest, e);
                }
            }
    }

    // The reference itself moves: the comparison above is not of two constants.
    EXPECT_GT (highest - lowest, 0.1f);
}

INSTANTIATE_TEST_SUITE_P (Cases, ProcessorAudio,
    ::testing::Values (
        AudioCase { "bump_full_depth", 0.0f, 0.8f, 1.0f, 0.0f, 0.5f, false },
        AudioCase { "triangle_half_depth_full_width", 1.0f, 0.8f, 0.25f, 1.0f, 0.5f, false },
        AudioCase { "bump_half_width_plus_12dB", 0.0f, 0.9f, 1.0f, 0.5f, 1.0f, false },
        AudioCase { "bump_mono_minus_12dB", 0.0f, 0.7f, 0.64f, 1.0f, 0.0f, true }),
    [] (const ::testing::TestParamInfo<AudioCase>& info) { return std::string (info.param.name); });
