// The knobs' entry point, slider layout and value box, and the flat arc style of the header knobs.

#include "ui/PropertyIds.h"
#include "ui/look/KeldorLookAndFeel.h"
#include "ui/settings/Settings.h"

namespace
{
const SchemePair track{ juce::Colour (0xffaaa49a), juce::Colour (0xff3a3b40) };
const SchemePair discFill{ juce::Colour (0xfffdfcfa), juce::Colour (0xff36373c) };
const SchemePair pointerFill{ SchemeColours::ink, juce::Colours::white };
// Track and value arc share this stroke and one radius, so the value arc covers the track exactly.
const juce::PathStrokeType arcStroke{ 2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

juce::Colour colourProperty (const juce::Component& c, const juce::Identifier& key, juce::Colour fallback)
{
    const auto* value = c.getProperties().getVarPointer (key);
    // Colours are stored as a signed int, so an opaque one reads back negative; 0xffffffff is held
    // as -1. The cast to uint32 restores the same bits.
    return value != nullptr ? juce::Colour ((juce::uint32) (int) *value) : fallback;
}

void strokeArc (juce::Graphics& g, KnobGeometry::Circle knob, float arcRadius, float from, float to)
{
    juce::Path arc;
    arc.addCentredArc (knob.cx, knob.cy, arcRadius, arcRadius, 0.0f, from, to, true);
    g.strokePath (arc, arcStroke);
}
} // namespace

// The "flat" property on the slider picks the style; a slider without it converts to false and
// gets the amp knob.
void KeldorLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto knob = KnobGeometry::knobCircle ((float) x, (float) y, (float) width, (float) height);
    const float angle = KnobGeometry::angleAt (sliderPos, rotaryStartAngle, rotaryEndAngle);

    if (static_cast<bool> (slider.getProperties()[PropertyIds::flat]))
        drawFlatKnob (g, slider, knob, angle, rotaryStartAngle, rotaryEndAngle);
    else
        drawAmpKnob (g, slider, knob, angle, rotaryStartAngle, rotaryEndAngle);
}

void KeldorLookAndFeel::drawFlatKnob (juce::Graphics& g, juce::Slider& slider, KnobGeometry::Circle knob, float angle,
                                      float rotaryStartAngle, float rotaryEndAngle)
{
    const bool light = lightMode;
    // For a knob radius of 20 this gives r = 18, a disc of 13.32 and an arc radius of 15.5. The
    // 2.5-wide stroke then covers 14.25 to 16.75, clear of the disc and inside the knob.
    const float r = knob.radius - 2.0f;
    const float disc = r * 0.74f;
    const float arcRadius = r - 2.5f;

    g.setColour (pick (track));
    strokeArc (g, knob, arcRadius, rotaryStartAngle, rotaryEndAngle);

    float from = rotaryStartAngle;
    // A bipolar knob fills from zero instead of from the start: on an evenly spread range of -12
    // to 12 that is the middle of the travel. Zero must lie strictly inside the range, otherwise
    // the arc begins at the start angle as usual.
    if (static_cast<bool> (slider.getProperties()[PropertyIds::bipolar]) && slider.getMinimum() < 0.0 &&
        slider.getMaximum() > 0.0)
        from = KnobGeometry::angleAt ((float) slider.valueToProportionOfLength (0.0), rotaryStartAngle, rotaryEndAngle);

    const auto arc = KnobGeometry::valueArc (angle, from);
    // Skipped when empty, because the rounded stroke ends could otherwise leave a dot.
    if (!arc.isEmpty())
    {
        auto accent = colourProperty (slider, PropertyIds::accent, juce::Colours::white);
        // Only the silver accent is swapped for a dark tone in the light scheme; other accents are
        // used unchanged.
        if (light && accent == Palette::silver)
            accent = juce::Colour (0xff3d3a35);
        g.setColour (accent);
        strokeArc (g, knob, arcRadius, arc.getStart(), arc.getEnd());
    }

    const auto discArea = juce::Rectangle<float> (disc * 2.0f, disc * 2.0f).withCentre ({ knob.cx, knob.cy });
    g.setColour (pick (discFill));
    g.fillEllipse (discArea);
    if (light)
    {
        g.setColour (SchemeColours::outline.light);
        g.drawEllipse (discArea, 1.0f);
    }

    juce::Path pointer;
    // Built pointing straight up from the origin, reaching from 0.25 to 0.95 of the disc radius;
    // the transform at the fill then places and turns it.
    pointer.addRoundedRectangle (-1.3f, -0.95f * disc, 2.6f, 0.7f * disc, 1.3f);
    g.setColour (pick (pointerFill));
    g.fillPath (pointer, KnobGeometry::rotationAbout (knob.cx, knob.cy, angle));
}

juce::Slider::SliderLayout KeldorLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    auto layout = juce::LookAndFeel_V4::getSliderLayout (slider);
    // The knob takes the slider's whole area while the text box keeps its place from the base
    // layout, so the two overlap.
    if (static_cast<bool> (slider.getProperties()["fillUnderText"]))
        layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

juce::Label* KeldorLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (slider);
    box->setFont (makeMediumFont (12.5f));

    // The slider makes its box anew on every look-and-feel change; the view's text colour and "ink" live on
    // the slider so that a new box still carries them.
    if (!slider.isColourSpecified (juce::Slider::textBoxTextColourId))
        box->setColour (juce::Label::textColourId, SchemeColours::darkGreyText);
    // The label's own frame is invisible, so the value reads as plain text; the editor colours
    // below apply only while a value is being typed.
    box->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    box->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    box->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    box->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff3a3c42));
    box->setColour (juce::TextEditor::backgroundColourId, SchemeColours::darkBackground);
    box->setColour (juce::TextEditor::textColourId, Palette::ivory);
    // drawLabel looks for the flag on the label and not on its parent slider, so it has to be
    // copied across.
    if (static_cast<bool> (slider.getProperties()["ink"]))
        box->getProperties().set ("ink", true);
    return box;
}
