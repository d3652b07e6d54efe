/*
 * Connects the host to the engine. Audio passes through processBlock into the engine and then
 * through a clip, while parameter changes arrive in parameterChanged on whichever thread made them
 * and go straight to the engine. State leaves as one XML element filled by fillStateXml and comes
 * back through loadStateXml. Two timers serve the message thread: the relay does the work other
 * threads only flag, and timer 0 closes an undo step once changes pause. The engine is created
 * before the parameters and destroyed after their listeners are removed, because parameterChanged
 * uses it without a null check.
 */
#include "core/KalmoraAudioProcessor.h"

#include "core/QxStateXml.h"
#include "editor/KalmoraAudioProcessorEditor.h"

#include <cfloat>
#include <cmath>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

#ifndef JucePlugin_VersionString
 // Used when the build defines no version. The state element stores it as a number.
 #define JucePlugin_VersionString "1.0.0.2"
#endif

namespace
{
// A change made off the message thread waits up to one tick before it restarts timer 0, so its
// undo step closes roughly 50 to 70 ms after the last change.
constexpr int relayIntervalMs = 20;
}

KalmoraAudioProcessor::KalmoraAudioProcessor (KalmoraEngineObserver* engineObserver)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      observer (engineObserver)
{
    engine = std::make_unique<Kalmora_EngineMain>();
    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, undoManager.get());
    // Must come before the bypass lookup below, since getParameter returns null for an id that has
    // not been added yet.
    createParameters();

    // JUCE's LV2 wrapper would overwrite a named bypass parameter from the host's
    // "enabled" port on every block, so a bypass the user set or saved would not
    // stick. There the host's switch stays the wrapper's own.
    if (wrapperType != wrapperType_LV2)
        bypassParameter = valueTreeState->getParameter ("bypass");

    loadSettings();
    // Started last, so that a tick finds the engine, the parameters and the settings in place.
    relay.startTimer (relayIntervalMs);
}

KalmoraAudioProcessor::~KalmoraAudioProcessor()
{
    // Stopped first because a tick can restart timer 0 and write the preset name value.
    relay.stopTimer();

    // No parameter change may reach a half-destroyed processor.
    for (const auto& id : paramIds)
        valueTreeState->removeParameterListener (id, this);

    saveSettings();
    engine.reset();
}

//==============================================================================
void KalmoraAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Written as a negated comparison so that a NaN rate is refused too; "sampleRate <= 0.0" would
    // let it through. A refused call leaves the earlier preparation and limits in force.
    if (! (sampleRate > 0.0) || maximumExpectedSamplesPerBlock < 1)
        return;

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumExpectedSamplesPerBlock,
                                        (juce::uint32) getTotalNumInputChannels() };
    engine->prepare (spec);
    // processBlock splits and narrows its buffer by these two, so they must always match what the
    // engine was last prepared for.
    engineMaxBlock = maximumExpectedSamplesPerBlock;
    engineChannels = getTotalNumInputChannels();

    if (observer != nullptr)
        observer->enginePrepared (spec);
}

void KalmoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    // Outputs without a matching input may hold leftover data. With the layouts accepted below,
    // input and output counts are equal and the loop does nothing.
    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels() && ch < numChannels; ++ch)
        buffer.clear (ch, 0, numSamples);

    // Done at the first block, ahead of the return for empty buffers, so a first call with no
    // samples already hands the play head over.
    if (! playHeadHandedToEngine)
    {
        auto* playHead = getPlayHead();
        engine->setPlayHead (playHead);
        playHeadHandedToEngine = true;

        if (observer != nullptr)
            observer->enginePlayHeadSet (playHead);
    }

    if (numSamples < 1)
        return;

    // One engine call for the whole buffer; only a host that sends more samples
    // or channels than it prepared for gets its block split or narrowed.
    const auto channelsForEngine = juce::jmin (numChannels, engineChannels.load());
    // At least 1, because a step of 0 would keep the loop below from ever ending.
    const auto maxBlock = juce::jmax (1, engineMaxBlock.load());

    if (channelsForEngine > 0)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        auto engineBlock = block.getSubsetChannelBlock (0, (size_t) channelsForEngine);

        // Prepared for 512, a buffer of 1000 samples is processed as 512 and then 488. The parts
        // are views into the host's buffer, so nothing is copied and their order in time is kept.
        for (int start = 0; start < numSamples; start += maxBlock)
        {
            const auto length = juce::jmin (maxBlock, numSamples - start);
            auto part = engineBlock.getSubBlock ((size_t) start, (size_t) length);
            juce::dsp::ProcessContextReplacing<float> context (part);
            engine->process (context, length);

            if (observer != nullptr)
                observer->engineProcessed (part.getNumChannels(), length);
        }
    }

    // Covers every channel of the buffer, including those the engine was not given.
    for (int ch = 0; ch < numChannels; ++ch)
        limitOutput (buffer.getWritePointer (ch), numSamples);
}

void KalmoraAudioProcessor::limitOutput (float* samples, int numSamples) noexcept
{
    // Clip to -10..+10. NaN and denormals leave as 0, never as noise or a
    // constant full-scale output.
    int i = 0;

   #if JUCE_USE_SSE_INTRINSICS
    // Four at a time, the same result: a NaN fails the comparison like below.
    const __m128 magnitudeMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    // FLT_MIN is the smallest normal float. Zero, denormals and NaN fail the comparison with it;
    // infinities pass and are then clipped to -10 or +10.
    const __m128 smallest = _mm_set1_ps (FLT_MIN);
    const __m128 low = _mm_set1_ps (-10.0f), high = _mm_set1_ps (10.0f);

    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 x = _mm_loadu_ps (samples + i);
        const __m128 keep = _mm_cmpge_ps (_mm_and_ps (x, magnitudeMask), smallest);
        const __m128 limited = _mm_min_ps (_mm_max_ps (x, low), high);
        // The mask is all ones where a sample is kept and all zeros elsewhere, so a dropped sample
        // becomes +0 even if it was -0. For a NaN, the max above yields -10, which the mask then
        // clears. The inputs 12, -0, NaN and 0.5 leave as 10, 0, 0 and 0.5.
        _mm_storeu_ps (samples + i, _mm_and_ps (keep, limited));
    }
   #endif

    // Finishes what the vector loop left, at most three samples, or does the whole buffer when SSE
    // is not used. Of 10 samples, the last 2 are handled here.
    for (; i < numSamples; ++i)
    {
        const auto x = samples[i];
        samples[i] = std::abs (x) >= FLT_MIN ? juce::jlimit (-10.0f, 10.0f, x) : 0.0f;
    }
}

bool KalmoraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    // Audio is processed in place, so only mono to mono and stereo to stereo are accepted.
    return layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessorParameter* KalmoraAudioProcessor::getBypassParameter() const
{
    return bypassParameter;
}

//==============================================================================
void KalmoraAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Both the engine and the observer get 0 in place of a NaN or an infinity.
    if (! std::isfinite (newValue))
        newValue = 0.0f;

    engine->setParameterById (parameterID, newValue);

    if (observer != nullptr)
        observer->engineParameterSet (parameterID, newValue);

    // Restarting a timer takes a lock: from the audio thread (host automation)
    // the message thread does it on the relay's next tick.
    if (juce::MessageManager::existsAndIsCurrentThread())
        startTimer (undoTimerId, undoTimerMs);
    else
        undoTimerRestartPending = true;
}

void KalmoraAudioProcessor::timerCallback (int timerID)
{
    if (timerID != undoTimerId)
        return;

    // Reached only after 50 ms without a restart, because each change starts the countdown anew:
    // ten changes 10 ms apart undo as one step.
    undoManager->beginNewTransaction ({});
    // JUCE timers repeat until stopped, and this one should fire once per pause.
    stopTimer (undoTimerId);
}

void KalmoraAudioProcessor::runMessageThreadRelay()
{
    // Reads and clears the flag in one step, so a request that arrives just afterwards is kept for
    // the next tick.
    if (undoTimerRestartPending.exchange (false))
        startTimer (undoTimerId, undoTimerMs);

    deliverPendingPresetName();
}

//==============================================================================
juce::XmlElement KalmoraAudioProcessor::createStateXml()
{
    juce::XmlElement element (QxStateXml::stateTag);
    fillStateXml (&element);
    return element;
}

void KalmoraAudioProcessor::fillStateXml (juce::XmlElement* element)
{
    if (element == nullptr)
        return;

    // "1.0.0.2" read as a number ends at the second point: 1.
    element->setAttribute ("pluginVersion", QxStateXml::formatNumber (QxStateXml::readNumber (JucePlugin_VersionString)));
    element->setAttribute (QxStateXml::presetNameAttribute, getPresetName());
    element->setAttribute (QxStateXml::presetFileAttribute, getCurrentPresetFile());

    const auto& parameters = getParameters();

    // The parameter ids serve as attribute names, so renaming one cuts it off from values saved
    // under the old name. An id with no matching parameter writes no attribute.
    for (const auto& id : paramIds)
    {
        for (auto* parameter : parameters)
        {
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            {
                if (withId->paramID == id)
                {
                    // getValue is the normalised 0..1 value, not the one in the parameter's own
                    // units.
                    element->setAttribute (id, QxStateXml::formatNumber ((double) parameter->getValue()));
                    break;
                }
            }
        }
    }
}

void KalmoraAudioProcessor::loadStateXml (const juce::XmlElement* element)
{
    if (! QxStateXml::isStateElement (element))
        return;

    // May run on a host thread: both setters take the preset lock, and the name's juce::Value then
    // catches up on the relay's next tick.
    setPresetName (element->getStringAttribute (QxStateXml::presetNameAttribute));
    setCurrentPresetFile (element->getStringAttribute (QxStateXml::presetFileAttribute));

    for (int i = 0; i < numParams; ++i)
        setParamValue (i, QxStateXml::readParameterValue (*element, paramIds[i]));
}

void KalmoraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement element (QxStateXml::stateTag);
    fillStateXml (&element);
    QxStateXml::writeChunk (element, destData);
}

void KalmoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // When no element can be read from the chunk, the current state stays as it is.
    if (auto element = QxStateXml::readChunk (data, sizeInBytes))
        loadStateXml (element.get());
}

//==============================================================================
juce::AudioProcessorEditor* KalmoraAudioProcessor::createEditor()
{
    // The caller takes ownership of the editor.
    return new KalmoraAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // JUCE's plug-in wrappers call this for each instance and own the result. No observer is
    // passed.
    return new KalmoraAudioProcessor();
}
