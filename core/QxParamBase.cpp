#include "core/QxParamBase.h"

#include <cmath>
#include <functional>

namespace
{
// Hosts show a parameter's value as its normalised position with two decimals
// ("0.43" for waveform 3, "0.50" for a centred gain), whatever its own range.
std::function<juce::String (float, int)> normalisedText (juce::NormalisableRange<float> range)
{
    return [range] (float value, int maximumLength)
    {
        const juce::String text (range.convertTo0to1 (value), 2);
        return maximumLength > 0 ? text.substring (0, maximumLength) : text;
    };
}
} // namespace

QxParamBase::QxParamBase()
    : undoManager (std::make_unique<juce::UndoManager>()),
      paramTable (std::make_unique<QxParamTable>())
{
    undoManager->clearUndoHistory();
    random.setSeedRandomly();

    rangeEnd[0] = 7.0f;
    for (int i = 1; i < numParams; ++i)
        rangeEnd[i] = 1.0f;
}

QxParamBase::~QxParamBase()
{
    // The undo history goes first, then the table; the value-tree state last.
    undoManager.reset();
    paramTable.reset();
}

void QxParamBase::createParameters()
{
    using Parameter = juce::AudioProcessorValueTreeState::Parameter;
    using Attributes = juce::AudioProcessorValueTreeStateParameterAttributes;

    paramIds.clear();
    for (int i = 0; i < numParams; ++i)
        paramIds.add ({});

    for (int i = 0; i < numParams; ++i)
    {
        const auto id = paramTable->idAt (i);
        const auto name = paramTable->nameAt (i);
        const auto defaultValue = paramTable->defaultAt (i);
        const auto range = paramTable->rangeAt (i);

        // A parameter with an interval (waveform, bypass) is stepped for the
        // host too: hosts then offer, show and store whole steps only, and a
        // one-step parameter is a switch.
        const auto stepped = range.interval > 0.0f;
        const auto isSwitch = stepped && range.end - range.start <= range.interval;

        valueTreeState->createAndAddParameter (std::make_unique<Parameter> (juce::ParameterID { id, 1 },
                                                                            name,
                                                                            range,
                                                                            defaultValue,
                                                                            Attributes().withLabel (name)
                                                                                .withStringFromValueFunction (normalisedText (range))
                                                                                .withDiscrete (stepped)
                                                                                .withBoolean (isSwitch)));
        valueTreeState->addParameterListener (id, this);
        paramIds.set (i, id);
        parameterChanged (id, defaultValue);
    }

    // Never saved or read: the state XML is built from the parameters directly.
    valueTreeState->state = juce::ValueTree ("Kalmora");
}

juce::RangedAudioParameter* QxParamBase::parameterAt (int index) const
{
    return valueTreeState != nullptr ? valueTreeState->getParameter (paramIds[index]) : nullptr;
}

void QxParamBase::setParamValue (int index, float value)
{
    if (! std::isfinite (value))
        value = 0.0f;

    const auto end = rangeEnd.find (index);
    const auto x = value * (end != rangeEnd.end() ? end->second : 1.0f);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Through the value tree, so that the undo manager records the change.
        auto v = valueTreeState->getParameterAsValue (paramIds[index]);
        v = (double) x;
    }
    else if (auto* p = parameterAt (index))
    {
        // The value tree and the undo manager belong to the message thread; from
        // any other thread set the parameter the way host automation does. The
        // value tree catches up (and records the change) on the message thread.
        p->setValueNotifyingHost (p->convertTo0to1 (x));
    }
}

void QxParamBase::getParamValue (float& out, int index) const
{
    if (auto* p = parameterAt (index))
        out = p->getValue();
}

float QxParamBase::getParamDefault (int index) const
{
    if (auto* p = parameterAt (index))
        return p->getDefaultValue();

    return 0.0f;
}

void QxParamBase::randomizeParams (bool toDefault)
{
    random.setSeedRandomly();

    for (int i = 0; i <= 5; ++i)
        setParamValue (i, toDefault ? getParamDefault (i) : random.nextFloat());
}

void QxParamBase::initializeAllParams()
{
    for (int i = 0; i <= 9; ++i)
        setParamValue (i, getParamDefault (i));
}

void QxParamBase::undo()
{
    if (undoManager->canUndo())
        undoManager->undo();
}

void QxParamBase::redo()
{
    if (undoManager->canRedo())
        undoManager->redo();
}

void QxParamBase::beginNewUndoTransaction()
{
    undoManager->beginNewTransaction ({});
}
