#include "core/KalmoraAudioProcessor.h"

KalmoraAudioProcessor::KalmoraAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (std::make_unique<Kalmora_EngineMain>())
{
}

KalmoraAudioProcessor::~KalmoraAudioProcessor() = default;

void KalmoraAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    if (sampleRate > 0.0 && maximumExpectedSamplesPerBlock >= 1)
        engine->prepare ({ sampleRate, (juce::uint32) maximumExpectedSamplesPerBlock,
                           (juce::uint32) getTotalNumInputChannels() });
}

void KalmoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        if (ch < buffer.getNumChannels())
            buffer.clear (ch, 0, buffer.getNumSamples());

    if (buffer.getNumSamples() < 1)
        return;

    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    engine->process (context, buffer.getNumSamples());

    for (auto ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clip (buffer.getWritePointer (ch), buffer.getReadPointer (ch),
                                           -10.0f, 10.0f, buffer.getNumSamples());
}

bool KalmoraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

void KalmoraAudioProcessor::getStateInformation (juce::MemoryBlock&)
{
}

void KalmoraAudioProcessor::setStateInformation (const void*, int)
{
}

juce::AudioProcessorEditor* KalmoraAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KalmoraAudioProcessor();
}
