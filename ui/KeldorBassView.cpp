/*
 * Builds the 690 x 596 view, ties its controls to the processor and keeps the prerendered
 * faceplate images in step with the scale it is shown at. The constructor sets the render scale
 * first, wires the controls and then calls setSize, whose resized lays everything out, obtains the
 * faceplate and applies the tuner's visibility. Knobs and the CAB and grind switches work through
 * parameter attachments, while tuner, mute and bypass copy their toggle states to processor flags.
 * After a resize the editor calls setRenderScale, which changes the images without waiting for
 * them.
 */
#include "ui/KeldorBassView.h"

#include "engine/KeldorBassProcessor.h"
#include "ui/PropertyIds.h"
#include "ui/painting/BackdropPainting.h"
#include "ui/settings/Settings.h"
#include "ui/settings/Standalone.h"

#include <cmath>

namespace
{
const juce::Colour ampAccent{ 0xff58c4b4 };
const juce::Colour grindBody{ 0xff3c0b0c };
const char* const ampScale = "0,1,2,3,4,5,6,7,8,9,10";

// KeldorBassEditor.cpp holds the same two numbers to turn its width into a scale, so both places
// must change together.
constexpr int viewWidth = 690;
constexpr int viewHeight = 596;

// Packs a colour for a component property. An opaque colour comes out as a negative int because
// its alpha fills the top bits; the bits are unchanged, so a reader converts back to unsigned.
int asArgbInt (juce::Colour c)
{
    return (int) c.getARGB();
}
} // namespace

// The attachment refers to both the state and the button, so it has to be destroyed before either
// of them.
std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
makeButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button)
{
    return std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, parameterId, button);
}

KeldorBassView::KeldorBassView (KeldorBassProcessor& processorToUse, float initialScale)
    : processor (processorToUse)
{
    // Rendered once, at the scale the editor opens at, rather than first at 2.0 and again 300 ms later.
    renderScale = renderScaleFor (initialScale);

    siteLink.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    siteLink.setName ("Quenmire logo");

    loadSettings();
    lookAndFeel.applyColourScheme();
    setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (siteLink);

    // The header knobs pass an empty scale text, which makes setupKnobGroup leave their text
    // colours and "ink" marks alone.
    setupKnobGroup (inputKnob, "input", "INPUT", Palette::silver, {}, true);
    setupKnobGroup (compKnob, "comp", "COMP", pick (SchemeColours::amberAccent), {}, false);
    setupKnobGroup (outputKnob, "output", "OUTPUT", Palette::silver, {}, true);
    for (auto* group : { &inputKnob, &compKnob, &outputKnob })
        group->slider.getProperties().set (PropertyIds::flat, true);

    addAndMakeVisible (inMeter);
    addAndMakeVisible (outMeter);
    addAndMakeVisible (grMeter);
    inMeter.setName ("IN meter");
    outMeter.setName ("OUT meter");
    grMeter.setName ("GR meter");
    presetBox.setName ("Presets");

    grLabel.setText ("GR", juce::dontSendNotification);
    grLabel.setFont (KeldorLookAndFeel::makeBoldFont (11.0f));
    grValueLabel.setFont (KeldorLookAndFeel::makeMediumFont (13.0f));
    grValueLabel.setText ("0 dB", juce::dontSendNotification);
    for (auto* label : { &grLabel, &grValueLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        label->setBorderSize ({ 0, 0, 0, 0 });
        addAndMakeVisible (*label);
    }

    rebuildPresetMenu();
    presetBox.onItemChosen = [this] (int itemId) { onPresetChosen (itemId); };
    presetBox.onChange = [this] { onPresetBoxChange(); };
    addAndMakeVisible (presetBox);

    prevButton.onClick = [this] { onPrevPreset(); };
    nextButton.onClick = [this] { onNextPreset(); };
    addAndMakeVisible (prevButton);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (bypassButton);
    addAndMakeVisible (tunerButton);
    addAndMakeVisible (cabButton);

    tunerButton.setClickingTogglesState (true);
    // The processor outlives its editor, so a reopened view takes the toggle states from it.
    // Nothing is notified here; the matching visibility comes from resized, which reads this
    // button.
    tunerButton.setToggleState (processor.tunerEnabled.load(), juce::dontSendNotification);
    tunerButton.onClick = [this] { onTunerClicked(); };

    muteButton.setColour (juce::ToggleButton::tickColourId, Palette::green);
    muteButton.setToggleState (processor.muteWhileTuning.load(), juce::dontSendNotification);
    muteButton.onClick = [this] { onMuteClicked(); };
    // Added hidden, unlike its neighbours: setTunerVisible shows it together with the tuner.
    addChildComponent (muteButton);

    // The attachment writes the button's toggle state to the parameter, so a click has to flip
    // that state or it would change nothing.
    cabButton.setClickingTogglesState (true);
    cabAttachment = makeButtonAttachment (processor.apvts, "cab", cabButton);

    settingsButton.onClick = [this] { onSettingsClicked(); };
    addAndMakeVisible (settingsButton);

    bypassButton.setClickingTogglesState (true);
    bypassButton.getProperties().set ("smallText", true);

    tunerButton.caption = "TUNER";
    tunerButton.repaint();
    cabButton.caption = "CAB";
    cabButton.repaint();

    bypassButton.setToggleState (processor.bypassed.load(), juce::dontSendNotification);
    bypassButton.onClick = [this] { onBypassClicked(); };

    setupKnobGroup (driveKnob, "ampDrive", "DRIVE", ampAccent, ampScale, false);
    setupKnobGroup (grindKnob, "grind", "GRIND", Palette::coral, ampScale, false);
    setupKnobGroup (bassKnob, "ampBass", "BASS", ampAccent, ampScale, false);
    setupKnobGroup (trebleKnob, "ampTreble", "TREBLE", ampAccent, ampScale, false);
    setupKnobGroup (presenceKnob, "ampPresence", "PRESENCE", ampAccent, ampScale, false);
    setupKnobGroup (scoopKnob, "scoop", "SCOOP", ampAccent, ampScale, false);

    for (auto* group : { &driveKnob, &grindKnob, &bassKnob, &trebleKnob, &presenceKnob, &scoopKnob })
        group->label.setFont (KeldorLookAndFeel::makeBoldFont (15.0f));
    grindKnob.label.setColour (juce::Label::textColourId, Palette::coral);

    grindKnob.slider.getProperties().set (PropertyIds::bodyColour, asArgbInt (grindBody));
    grindKnob.slider.getProperties().set (PropertyIds::worn, true);
    for (auto* group : { &bassKnob, &trebleKnob, &presenceKnob, &scoopKnob })
        group->slider.getProperties().set (PropertyIds::barTop, true);

    grindSwitch.setColour (juce::TextButton::buttonOnColourId, Palette::coral);
    grindSwitch.setClickingTogglesState (true);
    grindAttachment = makeButtonAttachment (processor.apvts, "grindOn", grindSwitch);
    // The attachment also moves the switch when the parameter changes, and this callback catches
    // that too. It fires on hover and press as well, so its handler must be harmless to repeat.
    grindSwitch.onStateChange = [this] { onGrindSwitchChanged(); };
    addAndMakeVisible (grindSwitch);

    // The attachment set the switch to the parameter's value before onStateChange was assigned, so
    // the first state is applied by hand.
    updateGrindState();
    applyControlColours();

    // Runs resized for the first time. What that reads must be ready by now: renderScale, the
    // controls with their label fonts and the tuner button's state.
    setSize (viewWidth, viewHeight);

    startTimer (33);
}

KeldorBassView::~KeldorBassView()
{
    // The default look-and-feel is shared by the whole process, so a saved one is put back.
    // Setting it makes the desktop's components refresh, and the panel is destroyed before that
    // happens.
    if (previousDefaultLookAndFeel != nullptr)
    {
        audioPanel = nullptr;
        juce::LookAndFeel::setDefaultLookAndFeel (previousDefaultLookAndFeel);
    }

    stopTimer();
    // lookAndFeel is a member and is destroyed before the Component base, so the base must stop
    // referring to it first.
    setLookAndFeel (nullptr);
}

// Sets up a slider with its label and attachment. parameterId must name a parameter in apvts. A
// non-empty scaleText also chooses the amplifier style: ivory label, dark value text and the "ink"
// marks.
void KeldorBassView::setupKnobGroup (KnobGroup& group, const char* parameterId, const juce::String& labelText,
                                     juce::Colour accent, const juce::String& scaleText, bool bipolar)
{
    auto& slider = group.slider;
    auto& props = slider.getProperties();

    props.set (PropertyIds::scale, scaleText);
    // Clearing the sign bit keeps the remainder from going negative, so the seed lies in 1 ..
    // 100000. It depends on the label text alone: a knob has the same seed in each run, and
    // renaming it changes the seed.
    props.set (PropertyIds::wearSeed, (labelText.hashCode() & 0x7fffffff) % 100000 + 1);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // Angles run clockwise from twelve o'clock: 225 to 495 degrees, a 270 degree sweep from lower
    // left over the top to lower right, with the middle of the travel pointing straight up. The
    // last argument stops the knob at its ends.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    props.set (PropertyIds::accent, asArgbInt (accent));
    props.set (PropertyIds::bipolar, bipolar);
    // layoutKnobGroup relies on this box size: it makes the slider at least 90 wide and adds 18 to
    // the knob's height.
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 90, 18);

    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    // The header knobs' scheme colours come from applyControlColours.
    if (scaleText.isNotEmpty())
        slider.setColour (juce::Slider::textBoxTextColourId, SchemeColours::darkGreyText);
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0x40ffffff));

    auto* parameter = processor.apvts.getParameter (parameterId);
    jassert (parameter != nullptr);
    // getDefaultValue is normalised to 0 .. 1, while the slider works in the parameter's plain
    // units.
    slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));
    slider.setMouseDragSensitivity (240);

    addAndMakeVisible (slider);
    slider.setName (labelText);

    auto& label = group.label;
    label.setText (labelText, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (KeldorLookAndFeel::makeBoldFont (13.0f));
    if (scaleText.isNotEmpty())
        label.setColour (juce::Label::textColourId, Palette::ivory);
    // Clicks on the text fall through to what lies behind, so the window can also be dragged by a
    // header label.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    group.attachment =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, parameterId, slider);

    if (scaleText.isNotEmpty())
    {
        // On the slider too: the look-and-feel marks every value box it makes for it later.
        props.set ("ink", true);
        // The slider already has a value box from setTextBoxStyle, so that one is marked directly,
        // along with the name label.
        label.getProperties().set ("ink", true);
        for (auto* child : slider.getChildren())
            if (dynamic_cast<juce::Label*> (child) != nullptr)
                child->getProperties().set ("ink", true);
    }
}

// Dims the GRIND knob and greys its label while the switch is off. The knob is not disabled: it
// can still be turned, and its parameter still follows.
void KeldorBassView::updateGrindState()
{
    const bool on = grindSwitch.getToggleState();
    grindKnob.label.setColour (juce::Label::textColourId, on ? Palette::coral : Palette::slate);
    grindKnob.slider.setAlpha (on ? 1.0f : 0.45f);
}

// The button has already flipped when onClick runs, so its state is the new one. The processor's
// flag and the visible controls change together here.
void KeldorBassView::onTunerClicked()
{
    const bool on = tunerButton.getToggleState();
    processor.tunerEnabled.store (on);
    setTunerVisible (on);
}

void KeldorBassView::onMuteClicked()
{
    processor.muteWhileTuning.store (muteButton.getToggleState());
}

void KeldorBassView::onBypassClicked()
{
    processor.bypassed.store (bypassButton.getToggleState());
}

void KeldorBassView::onGrindSwitchChanged()
{
    updateGrindState();
}

void KeldorBassView::onSettingsClicked()
{
    openSettingsPanel();
}

//==============================================================================
void KeldorBassView::layoutKnobGroup (KnobGroup& group, juce::Rectangle<int> area, int knobSize, int extraWidth)
{
    // The 40 is the label's 18, a gap of 4 and the value box's 18. A 66 knob makes a block of 106,
    // and in the header's 102 high row starting at 26 that gives a top of 24, so it overhangs by 2
    // at both ends.
    const int blockHeight = knobSize + 40;
    const int top = area.getY() + (area.getHeight() - blockHeight) / 2;
    group.label.setBounds (area.getX(), top, area.getWidth(), 18);
    group.slider.getProperties().set ("fillUnderText", extraWidth > 0);
    // A 66 knob gets a 90 wide slider, the value box's width, and 176 with 14 extra gets 190. The
    // slider is centred and may be wider than its area: in the 84 wide input column it starts 3 to
    // the left.
    const int sliderWidth = juce::jmax (90, knobSize + extraWidth);
    group.slider.setBounds (area.getX() + (area.getWidth() - sliderWidth) / 2, top + 22, sliderWidth, knobSize + 18);
}

// The editor scales the view with a transform and leaves its size alone, so these numbers are in
// unscaled 690 x 596 coordinates. The order matters: areas are taken from the remaining row, and
// later parts use the positions of earlier ones.
void KeldorBassView::resized()
{
    const int width = getWidth();

    headerArea = { 0, 0, width, 142 };
    auto inner = headerArea.withTrimmedLeft (14).withTrimmedRight (14).withTrimmedTop (26).withTrimmedBottom (14);
    // For the two side meters just the horizontal place counts here; top and height are replaced
    // below, once the GR meter has been placed.
    inMeter.setBounds (inner.removeFromLeft (12));
    outMeter.setBounds (inner.removeFromRight (12));

    auto row = inner.reduced (8, 0);
    // 560 is the sum of the 84, 124 and 84 columns and the 268 preset strip. At full width the row
    // is 622, so the gap is 62 / 3 = 20 and the preset area gets 270.
    const int gap = juce::jmax (12, (row.getWidth() - 560) / 3);
    inputArea = row.removeFromLeft (84);
    dividerX[0] = inputArea.getRight() + gap / 2;
    row.removeFromLeft (gap);
    compArea = row.removeFromLeft (124);
    dividerX[1] = compArea.getRight() + gap / 2;
    row.removeFromLeft (gap);
    outputArea = row.removeFromRight (84);
    dividerX[2] = outputArea.getX() - gap / 2;
    row.removeFromRight (gap);
    presetArea = row;

    layoutKnobGroup (inputKnob, inputArea, 66, 0);
    layoutKnobGroup (outputKnob, outputArea, 66, 0);

    // gain-reduction column: label 18, gap 4, meter 66, value 18
    auto compRest = compArea;
    // Taking 34 from the 124 wide area leaves 90, exactly the smallest slider width
    // layoutKnobGroup gives the COMP knob.
    const auto column = compRest.removeFromRight (34);
    // 106 is also the height of a 66 knob's block, so the GR label lines up with the knob names
    // and the meter with the knobs.
    const int columnTop = compArea.getY() + (compArea.getHeight() - 106) / 2;
    grLabel.setBounds (column.getX(), columnTop, 34, 18);
    grMeter.setBounds (column.getX() + 11, columnTop + 22, 12, 66);
    grValueLabel.setBounds (column.getX(), columnTop + 88, 34, 18);
    layoutKnobGroup (compKnob, compRest, 66, 0);

    inMeter.setBounds (inMeter.getX(), grMeter.getY(), 12, grMeter.getHeight());
    outMeter.setBounds (outMeter.getX(), grMeter.getY(), 12, grMeter.getHeight());

    // preset block: two rows of 30 and 28 with a gap of 8
    const int stripWidth = juce::jmin (268, presetArea.getWidth());
    const int x0 = presetArea.getX() + (presetArea.getWidth() - stripWidth) / 2;
    const int y1 = presetArea.getY() + (presetArea.getHeight() - 66) / 2;

    juce::Rectangle<int> firstRow (x0, y1, stripWidth, 30);
    prevButton.setBounds (firstRow.removeFromLeft (30));
    firstRow.removeFromLeft (8);
    nextButton.setBounds (firstRow.removeFromRight (30));
    firstRow.removeFromRight (8);
    presetBox.setBounds (firstRow);

    juce::Rectangle<int> secondRow (x0, y1 + 38, stripWidth, 28);
    bypassButton.setBounds (secondRow.removeFromRight (58));
    secondRow.removeFromRight (8);
    settingsButton.setBounds (secondRow.removeFromRight (34));
    secondRow.removeFromRight (8);
    // The 268 strip has 160 left after bypass, settings and their gaps: 76 for the tuner, a gap of
    // 8 and 76 for the cabinet button.
    tunerButton.setBounds (
        secondRow.removeFromLeft (juce::jmin (secondRow.getWidth(), (secondRow.getWidth() - 8) / 2)));
    secondRow.removeFromLeft (8);
    cabButton.setBounds (secondRow);

    panelArea = panelAreaFor (width);
    // The panel starts at 160 and is 514 high, so it runs past the view's bottom edge at 596. The
    // tuner area is the part in view: 160 + 436 = 596.
    tunerArea = panelArea.withHeight (436);

    siteLink.setBounds (panelArea.getX() + 250, panelArea.getY() + 181, 40, 44);
    if (settingsPanel != nullptr)
        settingsPanel->setBounds (getLocalBounds());
    if (audioPanel != nullptr)
        audioPanel->setBounds (getLocalBounds());

    // Layout can run again with nothing changed for the faceplate; the images are requested anew
    // just when neither held nor pending ones match this scale and these areas.
    if (!faceplate.holdsOrAwaits (renderScale, panelArea, getLocalBounds()))
        renderFaceplate();

    // upper amplifier row: DRIVE and GRIND
    const auto content = tunerArea.withTrimmedTop (10).withTrimmedBottom (10);
    // The content is 416 high, so the upper row gets 416 * 56 / 100 = 232 in whole numbers and the
    // lower row the remaining 184.
    const int upperHeight = juce::jmin (416, content.getHeight() * 56 / 100);
    // 452 is two knob areas of 226, centred between side margins of 24: 75 + 24 + (492 - 452) / 2
    // = 119.
    const int x1 = tunerArea.getX() + 24 + ((tunerArea.getWidth() - 48) - 452) / 2;
    layoutKnobGroup (driveKnob, { x1, content.getY(), 226, upperHeight }, 176, 14);
    layoutKnobGroup (grindKnob, { x1 + 226, content.getY(), 226, upperHeight }, 176, 14);

    // The switch is placed from the label's position before the shift. layoutKnobGroup has just
    // reset that position, so repeated layouts do not add up the 10 pixels.
    const auto grindLabelBounds = grindKnob.label.getBounds();
    grindKnob.label.setBounds (grindLabelBounds.translated (-10, 0));
    const int cx = grindLabelBounds.getX() + grindLabelBounds.getWidth() / 2;
    const int cy = grindLabelBounds.getY() + grindLabelBounds.getHeight() / 2;
    const float textWidth =
        juce::GlyphArrangement::getStringWidth (grindKnob.label.getFont(), grindKnob.label.getText());
    // The offsets add up to half the text width plus 4 from the unshifted centre. With the text
    // moved left by 10 and the switch 20 wide, this leaves about 4 pixels between them, whatever
    // the width of the text.
    float fx = (float) cx - 9.7f;
    fx += textWidth * 0.5f;
    fx += 8.0f;
    fx += 5.7f;
    const int switchX = juce::roundToInt (fx);
    grindSwitch.setBounds (switchX - 10, cy - 10, 20, 20);

    // lower amplifier row: BASS, TREBLE, PRESENCE, SCOOP
    const int lowerY = content.getY() + upperHeight;
    const int lowerHeight = content.getHeight() - upperHeight;
    // Four areas of 123 make 492, exactly the width between the margins, so the row starts at 99
    // and the areas follow at 222, 345 and 468.
    const int lowerX = tunerArea.getX() + 24 + ((tunerArea.getWidth() - 48) - 492) / 2;
    int i = 0;
    for (auto* group : { &bassKnob, &trebleKnob, &presenceKnob, &scoopKnob })
        layoutKnobGroup (*group, { lowerX + 123 * i++, lowerY, 123, lowerHeight }, 112, 0);

    muteButton.setBounds (tunerArea.getRight() - 120, tunerArea.getBottom() - 46, 96, 22);

    // Comes last because it repaints tunerArea, and it gives a newly built view the state restored
    // from the processor.
    setTunerVisible (tunerButton.getToggleState());
}

// Swaps the amplifier controls for the tuner in the same area. The hidden knobs keep their
// attachments, so they still follow their parameters.
void KeldorBassView::setTunerVisible (bool on)
{
    for (auto* group : { &driveKnob, &grindKnob, &bassKnob, &trebleKnob, &presenceKnob, &scoopKnob })
    {
        group->slider.setVisible (!on);
        group->label.setVisible (!on);
    }
    grindSwitch.setVisible (!on);
    siteLink.setVisible (!on);
    muteButton.setVisible (on);

    // Switching off drops the held note and the collected pitches, so the next time the tuner
    // opens it does not start from old readings.
    if (!on)
    {
        tunerHoldTicks = 0;
        numRecentPitches = 0;
    }

    shownTuner = tunerFaceOf (tunerHoldTicks, tunerNoteName, tunerOctave, tunerCents, tunerFrequency);
    repaint (tunerArea);
}

//==============================================================================
void KeldorBassView::mouseDown (const juce::MouseEvent& event)
{
    // Clicks on header controls go to those controls, so this mostly sees the bare header. The
    // flag is decided at the press: a drag begun there continues when the pointer leaves the
    // header, and one begun below it never moves the window.
    isDraggingWindow = isRunningStandalone() && event.y < headerArea.getBottom();
    if (isDraggingWindow)
        windowDragger.startDraggingComponent (getTopLevelComponent(), event);
}

void KeldorBassView::mouseDrag (const juce::MouseEvent& event)
{
    if (!isDraggingWindow)
        return;

    auto* window = getTopLevelComponent();
    // The null constrainer puts no limit on the position, so the window can be dragged partly off
    // the screen.
    windowDragger.dragComponent (window, event.getEventRelativeTo (window), nullptr);
}

void KeldorBassView::mouseUp (const juce::MouseEvent&)
{
    isDraggingWindow = false;
}

//==============================================================================
juce::Rectangle<int> KeldorBassView::panelAreaFor (int width)
{
    // For a width of 690: 654 is available, the panel takes its maximum of 540 and starts at 18 +
    // 114 / 2 = 75. Widths under 36 give an empty panel rather than a negative one.
    const int available = juce::jmax (0, width - 36);
    const int panelWidth = juce::jmin (540, available);
    return { 18 + (available - panelWidth) / 2, 160, panelWidth, 514 };
}

// Needs no view. Scale, panel area and bounds must be worked out just as a new view does it, or
// that view would ask for a different faceplate and this work would be wasted.
void KeldorBassView::renderFaceplateAhead (float scale)
{
    const juce::Rectangle<int> bounds (viewWidth, viewHeight);
    FaceplateCache::getInstance()->renderInBackground (renderScaleFor (scale), panelAreaFor (bounds.getWidth()),
                                                       bounds);
}

float KeldorBassView::renderScaleFor (float scale)
{
    // Twice the scale, rounded up to the next half, and at least 2.0: 0.7 and 1.0 give 2.0, 1.1
    // gives ceil (4.4) / 2 = 2.5, and 2.0 gives 4.0. The steps let nearby scales share one set of
    // images.
    return std::ceil (4.0f * juce::jmax (scale, 1.0f)) * 0.5f;
}

void KeldorBassView::setRenderScale (float scale)
{
    const float r = renderScaleFor (scale);
    // Render scales are multiples of 0.5, so this is a plain equality test. Going from 1.1 to 1.2
    // stays at 2.5 and keeps the present images.
    if (std::abs (r - renderScale) < 0.01f)
        return;

    renderScale = r;
    // Rendered on other threads while the present images are drawn scaled; the view shows the new ones once
    // they are there.
    const auto show = [this]
    {
        showFaceplate();
        repaint();
    };
    // A true result means the images are ready and are shown right away; otherwise show has been
    // handed over to run later.
    if (faceplate.acquireSoon (renderScale, panelArea, getLocalBounds(), show))
        show();
}

void KeldorBassView::renderFaceplate()
{
    // While other threads render a missing faceplate, this one makes the backdrop's pictures the first paint
    // needs; then it waits for the faceplate.
    if (FaceplateCache::getInstance()->find (renderScale, panelArea, getLocalBounds()) == nullptr)
    {
        // Started before the work below so that both run at the same time.
        FaceplateCache::getInstance()->renderInBackground (renderScale, panelArea, getLocalBounds());
        renderBackgroundTexture();
        // What is drawn on this single pixel is thrown away; the call is made for the shadow
        // picture it prepares.
        juce::Image scratch (juce::Image::ARGB, 1, 1, true);
        juce::Graphics g (scratch);
        Backdrop::drawPanelShadow (g, panelArea, getLocalBounds());
    }
    faceplate.acquire (renderScale, panelArea, getLocalBounds());
    showFaceplate();
}

// Requires a faceplate that has arrived, since the result of get is dereferenced unchecked. Both
// callers make sure of that first.
void KeldorBassView::showFaceplate()
{
    const auto& images = *faceplate.get();
    faceplateImage = images.plate;
    printLayer = images.print;
    faceplateExtras = images.extras;
    glowImage = images.glow;
    glowArea = images.glowArea;

    // The look-and-feel gets the address of the member, not a copy, so it sees each later
    // replacement of the image. printArea is in this view's coordinates.
    lookAndFeel.printLayer = &printLayer;
    lookAndFeel.printOwner = this;
    lookAndFeel.printArea = panelArea.toFloat();
}

void KeldorBassView::renderBackgroundTexture()
{
    // The texture depends on the view's size and on lightMode, so a change to either calls for
    // another run.
    backgroundTexture = Backdrop::sharedTexture (getWidth(), getHeight(), lightMode);
}
