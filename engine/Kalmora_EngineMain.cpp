#include "engine/Kalmora_EngineMain.h"

Kalmora_EngineMain::Kalmora_EngineMain()
{
    initialise();
}

void Kalmora_EngineMain::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
}

void Kalmora_EngineMain::process (const juce::dsp::ProcessContextReplacing<float>&, int)
{
}

void Kalmora_EngineMain::setParameterById (const juce::String&, float)
{
}
