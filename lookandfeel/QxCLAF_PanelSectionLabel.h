#pragma once

#include "lookandfeel/QxCLAF_Base.h"

// Panel titles: centred bold text over an underline along the bottom edge, in
// fixed dark colours. The label's own font, colours and justification are unused.
class QxCLAF_PanelSectionLabel : public QxCLAF_Base
{
public:
    QxCLAF_PanelSectionLabel() = default;
    ~QxCLAF_PanelSectionLabel() override = default;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_PanelSectionLabel)
};
