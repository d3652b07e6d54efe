#include "engine/Kalmora_EngineMain.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

namespace
{
constexpr double bypassRampSeconds = 0.0004;
constexpr float preFilterHz = 13000.0f;
constexpr double preFilterDesignRate = 44100.0;
constexpr float masterCeilingDb = 14.0f;

using FVO = juce::FloatVectorOperations;

// The framework filters flush tiny filter memories to zero at the end of each
// block; the fused loop does the same so both paths stay identical.
inline void snapToZero (float& x) noexcept
{
    if (! (x < -1.0e-8f || x > 1.0e-8f))
        x = 0.0f;
}

inline float unitRange (float value) noexcept
{
    return juce::jlimit (0.0f, 1.0f, value);
}

// Calls fn with each run-time flag turned into a std::bool_constant, in order,
// so that a block picks the loop compiled for its case.
template <typename Fn>
void withFlags (Fn&& fn)
{
    fn();
}

template <typename Fn, typename... Flags>
void withFlags (Fn&& fn, bool flag, Flags... rest)
{
    if (flag)
        withFlags ([&] (auto... tail) { fn (std::true_type {}, tail...); }, rest...);
    else
        withFlags ([&] (auto... tail) { fn (std::false_type {}, tail...); }, rest...);
}

// The LFO side of one fused-loop sample, as the tremolo computes it: advance and
// wrap the phase accumulator, step the width ramp, derive the left and the right
// phase and look the modulation up for both channels. The phase stays in a
// register for the block; finish() hands it back to the LFO.
template <bool sampleHold, bool rightIsCopy>
class FusedModulation
{
public:
    FusedModulation (QxTremoloPanner& tremoloToUse, int waveform, float phaseOffset) noexcept
        : lfo (tremoloToUse.lfo),
          table (lfo.waveTables[(size_t) (sampleHold ? 0 : waveform)]),
          width (tremoloToUse.width),
          phase (lfo.phase),
          increment (lfo.phaseIncrement),
          offset (phaseOffset),
          settledWidth (width.getTargetValue()),
          widthRamping (width.isSmoothing())
    {
    }

    struct Values { float left = 0.0f, right = 0.0f; };

    // withRight false (one channel) skips the right lookup; the ramp still moves.
    template <bool withRight>
    forcedinline Values next() noexcept
    {
        phase = phase + increment;
        const bool cycleStarts = phase >= 1.0f;

        if (cycleStarts)
            phase = 0.0f;

        float leftPhase = offset + phase;

        if (leftPhase >= 1.0f)
            leftPhase = leftPhase - 1.0f;

        const float w = widthRamping ? width.getNextValue() : settledWidth;
        Values mod;

        if constexpr (sampleHold)
            mod.left = lfo.sampleAndHoldAt (cycleStarts);
        else
            mod.left = table.processSampleUnchecked (leftPhase);

        if constexpr (withRight)
        {
            if constexpr (rightIsCopy)
            {
                mod.right = mod.left;
            }
            else if constexpr (sampleHold)
            {
                mod.right = 1.0f - mod.left;
            }
            else
            {
                float rightPhase = w + leftPhase;

                if (rightPhase >= 1.0f)
                    rightPhase = rightPhase - 1.0f;

                mod.right = table.processSampleUnchecked (rightPhase);
            }
        }

        return mod;
    }

    void finish() noexcept    { lfo.phase = phase; }

private:
    QxWaveTableLfo& lfo;
    const juce::dsp::LookupTableTransform<float>& table;
    juce::LinearSmoothedValue<float>& width;
    float phase;
    const float increment, offset, settledWidth;
    const bool widthRamping;
};

#if JUCE_USE_SSE_INTRINSICS
// Coefficients and filter memories of the vector loop. A pair holds the left
// channel in lane 0 and the right in lane 1; preAndLow holds the pre-filter's
// coefficients in lanes 0 and 1 and the low shelf's in lanes 2 and 3.
struct VectorCoefficients
{
    __m128 preAndLow[5], pre[5], low[5], high[5], smooth[3];
    __m128 depth, dryShare, master, mix, wetShare;
};

struct VectorStates
{
    __m128 pre1, pre2, sm1, low1, low2, high1, high2;
};

// One transposed direct form II biquad step on every lane, with the
// coefficients b0 b1 b2 a1 a2 in c.
forcedinline __m128 biquad (__m128 x, const __m128* c, __m128& s1, __m128& s2) noexcept
{
    const __m128 y = _mm_add_ps (_mm_mul_ps (x, c[0]), s1);
    s1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, c[1]), _mm_mul_ps (y, c[3])), s2);
    s2 = _mm_sub_ps (_mm_mul_ps (x, c[2]), _mm_mul_ps (y, c[4]));
    return y;
}

// The tremolo gain on the pre-filtered pair p with the smoothed modulation s.
forcedinline __m128 tremoloGain (__m128 p, __m128 s, const VectorCoefficients& k) noexcept
{
    return _mm_add_ps (_mm_mul_ps (_mm_mul_ps (p, s), k.depth), _mm_mul_ps (p, k.dryShare));
}

// Master gain and crossfade of the shelved pair h against the input pair x.
template <bool mixing>
forcedinline __m128 output (__m128 h, __m128 x, const VectorCoefficients& k) noexcept
{
    __m128 y = _mm_mul_ps (h, k.master);

    if constexpr (mixing)
        y = _mm_add_ps (_mm_mul_ps (y, k.wetShare), _mm_mul_ps (x, k.mix));

    return y;
}

forcedinline __m128 loadPair (const float* left, const float* right) noexcept
{
    return _mm_unpacklo_ps (_mm_load_ss (left), _mm_load_ss (right));
}

forcedinline void storePair (__m128 y, float* left, float* right) noexcept
{
    _mm_store_ss (left, y);
    _mm_store_ss (right, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
}

// The block a stretch of up to 64 samples at a time, in two passes. The LFO
// does not depend on the audio, so the first pass looks the modulation up for
// the stretch into a buffer on the stack. The second smooths it and runs the
// audio through the filters with two samples in flight: lanes 0 and 1 take
// sample j through the pre-filter while lanes 2 and 3 take sample j - 2
// through the low shelf, so one set of vector operations does the work of two
// filters. Every lane still sees exactly its own filter's operations in order.
// Each pass is a short chain of dependent operations per sample, so the
// processor overlaps consecutive samples.
//
// The LFO and the filter memories live in locals here, so that the compiler
// keeps them in registers rather than in memory the audio might alias.
template <bool mixing, bool sampleHold, bool rightIsCopy>
forcedinline void runStereoStretches (QxTremoloPanner& tremolo, int waveform, float offset, VectorStates& states,
                                      const VectorCoefficients& k, float* left, float* right, int numSamples) noexcept
{
    FusedModulation<sampleHold, rightIsCopy> modulation (tremolo, waveform, offset);
    VectorStates st = states;
    constexpr int stretch = 64;
    alignas (16) float raw[2 * stretch];   // left and right modulation, side by side

    for (int start = 0; start < numSamples; start += stretch)
    {
        const int n = juce::jmin (stretch, numSamples - start);
        float* const l0 = left + start;
        float* const r0 = right + start;

        for (int i = 0; i < n; ++i)
        {
            const auto mod = modulation.template next<true>();
            raw[2 * i] = mod.left;
            raw[2 * i + 1] = mod.right;
        }

        // The smoothed modulation of sample i.
        const auto smooth = [&] (int i) noexcept
        {
            double bothChannels;
            std::memcpy (&bothChannels, raw + 2 * i, sizeof (bothChannels));
            const __m128 m = _mm_castpd_ps (_mm_set_sd (bothChannels));
            const __m128 s = _mm_add_ps (_mm_mul_ps (m, k.smooth[0]), st.sm1);
            st.sm1 = _mm_sub_ps (_mm_mul_ps (m, k.smooth[1]), _mm_mul_ps (s, k.smooth[2]));
            return s;
        };

        if (n < 3)
        {
            for (int i = 0; i < n; ++i)
            {
                const __m128 x = loadPair (l0 + i, r0 + i);
                const __m128 p = biquad (x, k.pre, st.pre1, st.pre2);
                const __m128 t = tremoloGain (p, smooth (i), k);
                const __m128 h = biquad (biquad (t, k.low, st.low1, st.low2), k.high, st.high1, st.high2);
                storePair (output<mixing> (h, x, k), l0 + i, r0 + i);
            }

            continue;
        }

        // Samples 0 and 1 through the pre-filter alone.
        const __m128 p0 = biquad (loadPair (l0, r0), k.pre, st.pre1, st.pre2);
        __m128 tOlder = tremoloGain (p0, smooth (0), k);
        const __m128 p1 = biquad (loadPair (l0 + 1, r0 + 1), k.pre, st.pre1, st.pre2);
        __m128 tOld = tremoloGain (p1, smooth (1), k);

        __m128 s1 = _mm_movelh_ps (st.pre1, st.low1);
        __m128 s2 = _mm_movelh_ps (st.pre2, st.low2);

        for (int j = 2; j < n; ++j)
        {
            const __m128 in = _mm_movelh_ps (loadPair (l0 + j, r0 + j), tOlder);
            const __m128 y = biquad (in, k.preAndLow, s1, s2);

            tOlder = tOld;
            tOld = tremoloGain (y, smooth (j), k);

            const __m128 h = biquad (_mm_movehl_ps (y, y), k.high, st.high1, st.high2);
            const int i = j - 2;
            storePair (output<mixing> (h, mixing ? loadPair (l0 + i, r0 + i) : h, k), l0 + i, r0 + i);
        }

        st.pre1 = s1;
        st.pre2 = s2;
        st.low1 = _mm_movehl_ps (s1, s1);
        st.low2 = _mm_movehl_ps (s2, s2);

        // The last two samples through the shelves alone.
        for (int i = n - 2; i < n; ++i)
        {
            const __m128 h = biquad (biquad (tOlder, k.low, st.low1, st.low2), k.high, st.high1, st.high2);
            storePair (output<mixing> (h, mixing ? loadPair (l0 + i, r0 + i) : h, k), l0 + i, r0 + i);
            tOlder = tOld;
        }
    }

    modulation.finish();
    states = st;
}

#endif
} // namespace

struct Kalmora_EngineMain::BlockValues
{
    float mix = 0.0f, wetShare = 1.0f;     // bypass position m and 1 - m
    float pre[5] {};                       // b0 b1 b2 a1 a2 of the pre-filter
    float smooth[3] {};                    // b0 b1 a1 of the modulation smoothing
    float depth = 1.0f, dryShare = 0.0f;   // d and 1 - d
    float low[5] {}, high[5] {};           // the two shelves
    float master = 1.0f;
    float offset = 0.0f;
    int waveform = 0;
};

Kalmora_EngineMain::Kalmora_EngineMain()
{
    initialise();
}

void Kalmora_EngineMain::initialise()
{
    *preFilter.state = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (
        preFilterDesignRate, preFilterHz, 1.0f / std::sqrt (2.0f));

    bypassMix.reset (17);
    bypassMix.setCurrentAndTargetValue (0.0f);
    bypassTarget.store (0.0f, std::memory_order_relaxed);

    wetGain.setGainLinear (0.0f);
    masterGain.setGainLinear (0.0f);
}

void Kalmora_EngineMain::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // A rate or block size that cannot be processed leaves the engine as it was.
    if (! (newSpec.sampleRate > 0.0) || ! std::isfinite (newSpec.sampleRate) || newSpec.maximumBlockSize < 1)
        return;

    if (prepared
        && newSpec.sampleRate == spec.sampleRate
        && spec.maximumBlockSize >= newSpec.maximumBlockSize
        && newSpec.numChannels == spec.numChannels)
        return;

    spec.sampleRate = newSpec.sampleRate;
    spec.maximumBlockSize = juce::jmax (spec.maximumBlockSize, newSpec.maximumBlockSize);
    spec.numChannels = newSpec.numChannels;

    bypassMix.setCurrentAndTargetValue (bypassTarget.load (std::memory_order_relaxed));
    bypassMix.reset (spec.sampleRate, bypassRampSeconds);

    dryBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    dryBuffer.clear();

    preFilter.prepare (spec);
    wetGain.prepare (spec);
    tremolo.prepare (spec);
    shelves.prepare (spec);
    masterGain.prepare (spec);

    setPlayConfigDetails ((int) spec.numChannels, (int) spec.numChannels,
                          spec.sampleRate, (int) spec.maximumBlockSize);

    fused = {};
    prepared = true;
}

void Kalmora_EngineMain::setParameterById (const juce::String& parameterId, float value)
{
    // Nothing that is not a number ever reaches the sound.
    if (! std::isfinite (value))
        value = 0.0f;

    auto& lfo = tremolo.lfo;
    constexpr auto relaxed = std::memory_order_relaxed;

    if (parameterId == "lfo_wave")
        lfo.setWaveform (juce::jlimit (0.0f, 7.0f, value));
    else if (parameterId == "lfo_smooth")
        lfo.setSmooth (unitRange (value));
    else if (parameterId == "lfo_phase")
        lfo.phaseOffset.store (unitRange (value), relaxed);
    else if (parameterId == "tp_rate")
        lfo.rate.store (unitRange (value), relaxed);
    else if (parameterId == "tp_ratesync")
        lfo.tempoSync.store (value >= 0.5f, relaxed);
    else if (parameterId == "tp_depth")
        tremolo.setDepth (unitRange (value));
    else if (parameterId == "tp_width")
        tremolo.setWidth (unitRange (value));
    else if (parameterId == "filter_low")
        shelves.setLowGain (unitRange (value));
    else if (parameterId == "filter_high")
        shelves.setHighGain (unitRange (value));
    else if (parameterId == "mastervol")
        masterVolDb.store (24.0f * unitRange (value) - 12.0f, relaxed);
    else if (parameterId == "bypass")
        bypassTarget.store (unitRange (value), relaxed);
}

void Kalmora_EngineMain::readPlayHead() noexcept
{
    auto* playHead = getPlayHead();

    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();

    if (! position.hasValue())
        return;

    const auto hostBpm = position->getBpm();

    if (! hostBpm.hasValue() || ! (*hostBpm > 0.0))
        return;

    auto& lfo = tremolo.lfo;
    const auto t = (float) *hostBpm;

    if (t != bpm)
    {
        bpm = t;
        lfo.setBpm (t);
    }

    const auto ppq = position->getPpqPosition();

    if (! ppq.hasValue())
        return;

    const auto p = (float) *ppq;

    if (p >= 0.0f && position->getIsPlaying() && lfo.tempoSync.load (std::memory_order_relaxed))
    {
        const float x = lfo.phaseIncrement * lfo.samplesPerBeat * p;

        // A position or tempo too large for a float gives no usable phase.
        if (std::isfinite (x))
            lfo.phase = x - std::floor (x);
    }
}

void Kalmora_EngineMain::process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples)
{
    juce::ScopedNoDenormals noDenormals;

    if (! prepared || numSamples < 1)
        return;

    auto block = context.getOutputBlock();
    const auto total = juce::jmin ((size_t) numSamples, block.getNumSamples());

    if (total == 0)
        return;

    // The increment as the current settings give it, before this block's tempo.
    tremolo.lfo.updatePhaseIncrement();
    readPlayHead();

    // At most two channels, and no more than prepared; any others stay untouched.
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) spec.numChannels, (size_t) 2);

    if (channels == 0)
        return;

    auto active = block.getSubsetChannelBlock (0, channels);
    const auto pieceLength = (size_t) spec.maximumBlockSize;

    // A block longer than prepared is processed in pieces of the prepared size.
    for (size_t start = 0; start < total; start += pieceLength)
        processPiece (active.getSubBlock (start, juce::jmin (pieceLength, total - start)));
}

void Kalmora_EngineMain::processPiece (const juce::dsp::AudioBlock<float>& block) noexcept
{
    bypassMix.setTargetValue (bypassTarget.load (std::memory_order_relaxed));
    const float mix = bypassMix.getNextValue();

    // The level's gain is worked out again only when the level moved.
    const float level = juce::jmin (masterVolDb.load (std::memory_order_relaxed), masterCeilingDb);

    if (! masterLevel.valid || std::memcmp (&masterLevel.db, &level, sizeof (float)) != 0)
        masterLevel = { level, juce::Decibels::decibelsToGain (level), true };

    masterGain.setGainLinear (masterLevel.gain);
    const float master = masterGain.getGainLinear();

    if (mix > 0.0f)
        wetGain.setGainLinear (1.0f - mix);

    if (path == ProcessingPath::stageByStage)
        processStageByStage (block, mix, master);
    else
        processSinglePass (block, mix, master);
}

void Kalmora_EngineMain::processStageByStage (const juce::dsp::AudioBlock<float>& blockIn,
                                              float mix, float master) noexcept
{
    auto block = blockIn;
    const auto numChannels = block.getNumChannels();
    const int n = (int) block.getNumSamples();
    juce::dsp::ProcessContextReplacing<float> context (block);

    if (mix > 0.0f)
        for (size_t c = 0; c < numChannels; ++c)
            FVO::multiply (dryBuffer.getWritePointer ((int) c), block.getChannelPointer (c), mix, n);

    preFilter.process (context);
    tremolo.process (context);
    shelves.process (context);

    for (size_t c = 0; c < numChannels; ++c)
        FVO::multiply (block.getChannelPointer (c), master, n);

    if (mix > 0.0f)
    {
        const float wet = wetGain.getGainLinear();

        for (size_t c = 0; c < numChannels; ++c)
        {
            FVO::multiply (block.getChannelPointer (c), wet, n);
            FVO::add (block.getChannelPointer (c), dryBuffer.getReadPointer ((int) c), n);
        }
    }
}

void Kalmora_EngineMain::processSinglePass (const juce::dsp::AudioBlock<float>& block,
                                            float mix, float master) noexcept
{
    BlockValues values;
    values.mix = mix;
    values.wetShare = 1.0f - mix;
    values.master = master;

    std::copy_n (preFilter.state->getRawCoefficients(), 5, values.pre);

    tremolo.takeNewTargets();
    tremolo.lfo.updatePhaseIncrement();
    tremolo.updateSmoothingCoefficients();
    std::copy_n (tremolo.lfo.smoothingFilter.state->getRawCoefficients(), 3, values.smooth);
    values.depth = tremolo.depth.getNextValue();
    values.dryShare = 1.0f - values.depth;
    values.offset = tremolo.lfo.phaseOffset.load (std::memory_order_relaxed);
    values.waveform = tremolo.lfo.waveIndex.load (std::memory_order_relaxed);

    shelves.updateCoefficients();
    std::copy_n (shelves.lowShelf().state->getRawCoefficients(), 5, values.low);
    std::copy_n (shelves.highShelf().state->getRawCoefficients(), 5, values.high);

    float* channels[2] = { block.getChannelPointer (0),
                           block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr };
    const int n = (int) block.getNumSamples();
    const bool mixing = mix > 0.0f;
    const bool sampleHold = values.waveform == QxWaveTableLfo::sampleAndHoldWaveform;

    if (block.getNumChannels() == 1)
    {
        withFlags ([&] (auto mixingFlag, auto holdFlag)
        {
            runSinglePass<1, decltype (mixingFlag)::value, decltype (holdFlag)::value, false> (channels, n, values);
        }, mixing, sampleHold);

        return;
    }

    const bool rightIsCopy = tremolo.width.getTargetValue() == 0.0f;
    const bool vector = path == ProcessingPath::singlePassVector;

    withFlags ([&] (auto mixingFlag, auto holdFlag, auto copyFlag)
    {
        constexpr bool m = decltype (mixingFlag)::value, h = decltype (holdFlag)::value, c = decltype (copyFlag)::value;

        if (vector)
            runStereoVector<m, h, c> (channels, n, values);
        else
            runSinglePass<2, m, h, c> (channels, n, values);
    }, mixing, sampleHold, rightIsCopy);
}

// One pass over the block doing, per sample, exactly what the stages do in turn:
// the same coefficients, the same operations in the same order, so the output
// is identical to the stage-by-stage chain.
template <int numChannels, bool mixing, bool sampleHold, bool rightIsCopy>
void Kalmora_EngineMain::runSinglePass (float* const* channels, int numSamples, const BlockValues& v) noexcept
{
    const float pb0 = v.pre[0], pb1 = v.pre[1], pb2 = v.pre[2], pa1 = v.pre[3], pa2 = v.pre[4];
    const float sb0 = v.smooth[0], sb1 = v.smooth[1], sa1 = v.smooth[2];
    const float lb0 = v.low[0], lb1 = v.low[1], lb2 = v.low[2], la1 = v.low[3], la2 = v.low[4];
    const float hb0 = v.high[0], hb1 = v.high[1], hb2 = v.high[2], ha1 = v.high[3], ha2 = v.high[4];
    const float mix = v.mix, wetShare = v.wetShare, depth = v.depth, dryShare = v.dryShare;
    const float master = v.master;

    struct Memories { float pre1, pre2, sm1, low1, low2, high1, high2; };
    Memories mem[2];

    for (int c = 0; c < numChannels; ++c)
        mem[c] = { fused.pre[c].s1, fused.pre[c].s2, fused.smooth[c].s1,
                   fused.low[c].s1, fused.low[c].s2, fused.high[c].s1, fused.high[c].s2 };

    // One channel's sample through pre-filter, tremolo gain, shelves, master
    // and crossfade.
    auto processSample = [&] (float x, float modulation, Memories& m) noexcept
    {
        const float p = (x * pb0) + m.pre1;
        m.pre1 = (x * pb1) - (p * pa1) + m.pre2;
        m.pre2 = (x * pb2) - (p * pa2);

        const float s = modulation * sb0 + m.sm1;
        m.sm1 = (modulation * sb1) - (s * sa1);
        const float t = ((p * s) * depth) + (p * dryShare);

        const float l = (t * lb0) + m.low1;
        m.low1 = (t * lb1) - (l * la1) + m.low2;
        m.low2 = (t * lb2) - (l * la2);

        const float h = (l * hb0) + m.high1;
        m.high1 = (l * hb1) - (h * ha1) + m.high2;
        m.high2 = (l * hb2) - (h * ha2);

        float y = h * master;

        if constexpr (mixing)
            y = (y * wetShare) + (x * mix);

        return y;
    };

    FusedModulation<sampleHold, rightIsCopy> modulation (tremolo, v.waveform, v.offset);

    float* __restrict left = channels[0];
    float* __restrict right = channels[numChannels - 1];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto mod = modulation.template next<numChannels == 2>();

        left[i] = processSample (left[i], mod.left, mem[0]);

        if constexpr (numChannels == 2)
            right[i] = processSample (right[i], mod.right, mem[1]);
    }

    modulation.finish();

    for (int c = 0; c < numChannels; ++c)
    {
        auto& m = mem[c];
        snapToZero (m.pre1);  snapToZero (m.pre2);
        snapToZero (m.sm1);
        snapToZero (m.low1);  snapToZero (m.low2);
        snapToZero (m.high1); snapToZero (m.high2);

        fused.pre[c] = { m.pre1, m.pre2 };
        fused.smooth[c] = { m.sm1 };
        fused.low[c] = { m.low1, m.low2 };
        fused.high[c] = { m.high1, m.high2 };
    }
}

// The same loop with the left and right channel side by side in SSE registers:
// each vector operation is the scalar operation on both channels, with the same
// rounding, so the output is again identical.
template <bool mixing, bool sampleHold, bool rightIsCopy>
void Kalmora_EngineMain::runStereoVector (float* const* channels, int numSamples, const BlockValues& v) noexcept
{
   #if JUCE_USE_SSE_INTRINSICS
    VectorCoefficients k;
    k.preAndLow[0] = _mm_setr_ps (v.pre[0], v.pre[0], v.low[0], v.low[0]);
    k.preAndLow[1] = _mm_setr_ps (v.pre[1], v.pre[1], v.low[1], v.low[1]);
    k.preAndLow[2] = _mm_setr_ps (v.pre[2], v.pre[2], v.low[2], v.low[2]);
    k.preAndLow[3] = _mm_setr_ps (v.pre[3], v.pre[3], v.low[3], v.low[3]);
    k.preAndLow[4] = _mm_setr_ps (v.pre[4], v.pre[4], v.low[4], v.low[4]);

    for (int i = 0; i < 5; ++i)
    {
        k.pre[i] = _mm_set1_ps (v.pre[i]);
        k.low[i] = _mm_set1_ps (v.low[i]);
        k.high[i] = _mm_set1_ps (v.high[i]);
    }

    for (int i = 0; i < 3; ++i)
        k.smooth[i] = _mm_set1_ps (v.smooth[i]);

    k.depth = _mm_set1_ps (v.depth);
    k.dryShare = _mm_set1_ps (v.dryShare);
    k.master = _mm_set1_ps (v.master);
    k.mix = _mm_set1_ps (v.mix);
    k.wetShare = _mm_set1_ps (v.wetShare);

    const auto pair = [] (float l, float r) noexcept { return _mm_setr_ps (l, r, 0.0f, 0.0f); };

    VectorStates st;
    st.pre1 = pair (fused.pre[0].s1, fused.pre[1].s1);
    st.pre2 = pair (fused.pre[0].s2, fused.pre[1].s2);
    st.sm1 = pair (fused.smooth[0].s1, fused.smooth[1].s1);
    st.low1 = pair (fused.low[0].s1, fused.low[1].s1);
    st.low2 = pair (fused.low[0].s2, fused.low[1].s2);
    st.high1 = pair (fused.high[0].s1, fused.high[1].s1);
    st.high2 = pair (fused.high[0].s2, fused.high[1].s2);

    runStereoStretches<mixing, sampleHold, rightIsCopy> (tremolo, v.waveform, v.offset, st, k,
                                                         channels[0], channels[1], numSamples);

    const auto store = [] (__m128 pairOfValues, float& leftValue, float& rightValue) noexcept
    {
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, pairOfValues);
        leftValue = lanes[0];
        rightValue = lanes[1];
        snapToZero (leftValue);
        snapToZero (rightValue);
    };

    store (st.pre1, fused.pre[0].s1, fused.pre[1].s1);
    store (st.pre2, fused.pre[0].s2, fused.pre[1].s2);
    store (st.sm1, fused.smooth[0].s1, fused.smooth[1].s1);
    store (st.low1, fused.low[0].s1, fused.low[1].s1);
    store (st.low2, fused.low[0].s2, fused.low[1].s2);
    store (st.high1, fused.high[0].s1, fused.high[1].s1);
    store (st.high2, fused.high[0].s2, fused.high[1].s2);
   #else
    runSinglePass<2, mixing, sampleHold, rightIsCopy> (channels, numSamples, v);
   #endif
}
