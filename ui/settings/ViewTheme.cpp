/*
 * Switches this view between the light and dark schemes. onThemeChanged() updates and saves the
 * process-wide flag, then applyTheme() restyles what this view shows. The flag has to be set
 * first, since saveSettings(), the settings panel and appliedLightMode read it. appliedLightMode
 * records the scheme this view's controls wear, which can lag behind the flag.
 */
#include "engine/KeldorBassProcessor.h"
#include "ui/KeldorBassView.h"
#include "ui/PropertyIds.h"
#include "ui/settings/Settings.h"

void KeldorBassView::onThemeChanged (bool light)
{
    // Another view of the process may have switched the flag: this one's controls still need the new scheme.
    if (light == lightMode && light == appliedLightMode)
        return;

    // A view that is merely catching up skips the write, because the flag already holds the
    // scheme.
    if (light != lightMode)
    {
        lightMode = light;
        saveSettings();
    }
    applyTheme();
}

void KeldorBassView::applyTheme()
{
    lookAndFeel.applyColourScheme();
    applyControlColours();

    // The faceplate looks the same in both schemes; only the backdrop is built again.
    backgroundTexture = {};

    if (settingsPanel != nullptr)
        settingsPanel->refresh();

    repaint();
    for (auto* child : getChildren())
        child->repaint();
}

void KeldorBassView::applyControlColours()
{
    using namespace SchemeColours;
    appliedLightMode = lightMode;

    for (auto* group : { &inputKnob, &compKnob, &outputKnob })
    {
        group->label.setColour (juce::Label::textColourId, pick (text));
        group->slider.setColour (juce::Slider::textBoxTextColourId, pick (greyText));
    }
    // The property holds a signed int, so an opaque colour is stored as a negative number; a
    // reader has to cast it back to unsigned to get the same ARGB bits.
    compKnob.slider.getProperties().set (PropertyIds::accent, (int) pick (amberAccent).getARGB());

    for (auto* label : { &grLabel, &grValueLabel })
        label->setColour (juce::Label::textColourId, pick (greyText));

    for (auto* button : { &bypassButton, &prevButton, &nextButton })
    {
        button->setColour (juce::TextButton::textColourOffId, pick (text));
        button->setColour (juce::TextButton::textColourOnId, pick (amberTextOn));
    }
    for (auto* button : std::initializer_list<juce::Button*>{ &tunerButton, &bypassButton, &cabButton })
        button->setColour (juce::TextButton::buttonOnColourId, pick (amberAccent));

    presetBox.setColour (juce::ComboBox::textColourId, pick (text));
}
