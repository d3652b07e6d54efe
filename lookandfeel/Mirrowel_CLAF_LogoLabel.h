#pragma once

#include "lookandfeel/QxCLAF_Base.h"

// The two name labels of the main view: "Kalmora" in the product face and
// "Qelvix" in the maker face, in the label's text colour and justification.
// Any other text keeps whatever font the graphics context holds.
class Mirrowel_CLAF_LogoLabel : public QxCLAF_Base
{
public:
    Mirrowel_CLAF_LogoLabel() = default;
    ~Mirrowel_CLAF_LogoLabel() override = default;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mirrowel_CLAF_LogoLabel)
};
