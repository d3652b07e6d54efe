/*
 * Registers one parameter and supplies the default calls: a tempo is stored, while blocks and
 * parameter changes are ignored.
 */
#include "engine/QxProcessorBase.h"

QxProcessorBase::QxProcessorBase()
{
    auto param = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "test", 1 }, "test",
                                                               juce::NormalisableRange<float> (0.0f, 1.0f), 0.1f);
    // Keep the pointer first: release() empties param as addParameter() takes ownership.
    testParameter = param.get();
    addParameter (param.release());
}

void QxProcessorBase::process (const juce::dsp::ProcessContextReplacing<float>&, int) {}

void QxProcessorBase::setBpm (float newBpm) { bpm = newBpm; }

void QxProcessorBase::setParameterById (const juce::String&, float) {}
