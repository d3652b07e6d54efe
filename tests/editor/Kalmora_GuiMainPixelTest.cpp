#include "EditorTestRig.h"

using kalmora_test::coloursNear;
using kalmora_test::MainViewRig;
using kalmora_test::savePng;
using Rect = juce::Rectangle<int>;

TEST (Kalmora_GuiMainPixels, SnapshotsAtDefaultAndMinimumSize)
{
    MainViewRig rig;
    kalmora_test::runMessageLoopFor (20);
    savePng (rig.render(), "Kalmora_GuiMain_718x222");
    rig.view->setSize (359, 111);
    savePng (rig.render(), "Kalmora_GuiMain_359x111");
    rig.view->setSize (1436, 444);
    savePng (rig.render(), "Kalmora_GuiMain_1436x444");
}
