#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/QxMidiLearnHandler.h"
#include "core/QxParamTable.h"

#include <map>
#include <memory>

// The parameter layer of the processor: creates the eleven parameters in the
// value-tree state, keeps their ids in index order, owns the undo manager that
// records their changes and offers the index-based operations the state XML and
// the editor use. parameterChanged is left to the processor.
class QxParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    private QxMidiLearnHandler
{
public:
    QxParamBase();
    ~QxParamBase() override;

    // Called once by the processor, after it has created valueTreeState.
    void createParameters();

    // Sets parameter `index` from a value in 0..1 (times the range end, then
    // clamped and snapped by the parameter itself).
    void setParamValue (int index, float value);

    // Writes the parameter's normalised value (0..1) into `out`.
    void getParamValue (float& out, int index) const;

    // The parameter's default in normalised form.
    float getParamDefault (int index) const;

    // Indices 0..5 to random values, or to their defaults.
    void randomizeParams (bool toDefault);

    // Indices 0..9 to their defaults; bypass keeps its value.
    void initializeAllParams();

    void undo();
    void redo();
    void beginNewUndoTransaction();

    juce::AudioProcessorValueTreeState& getValueTreeState() { return *valueTreeState; }

    static constexpr int numParams = QxParamTable::numParams;

    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    std::unique_ptr<juce::UndoManager> undoManager;
    std::unique_ptr<QxParamTable> paramTable;
    juce::StringArray paramIds;
    juce::Random random;
    std::map<int, float> rangeEnd;

protected:
    juce::RangedAudioParameter* parameterAt (int index) const;

private:
    JUCE_DECLARE_NON_COPYABLE (QxParamBase)
};
