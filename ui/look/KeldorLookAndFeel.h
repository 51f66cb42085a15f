#pragma once

#include "ui/look/KnobGeometry.h"
#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The window's look-and-feel: colour schemes, the embedded Jost fonts and ink printing on the faceplate. */
class KeldorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Starts from the V4 dark scheme and sets the window's dark defaults. */
    KeldorLookAndFeel();

    /** Sets the scheme-dependent colours to the light or dark values, following lightMode. */
    void applyColourScheme();

    /** Returns c moved 11 % towards a warm brown. */
    static juce::Colour warmTint (juce::Colour c);
    /** Returns c moved 80 % towards a yellowed version of itself (green and blue pulled down). */
    static juce::Colour agedInk (juce::Colour c);

    /** The shared Jost Bold typeface, created from the embedded data on first use. */
    static juce::Typeface::Ptr getBoldTypeface();
    /** The shared Jost Medium typeface, created from the embedded data on first use. */
    static juce::Typeface::Ptr getMediumTypeface();
    /** Jost Bold of the given height in view units. */
    static juce::Font makeBoldFont (float height);
    /** Jost Medium of the given height in view units. */
    static juce::Font makeMediumFont (float height);

    /** Fills p as printed ink; inside printOwner the print layer's texture shows through the shape.
        g must belong to c's paint call. */
    void drawInkPath (juce::Graphics& g, juce::Component* c, const juce::Path& p, juce::Colour colour);
    /** Prints one fitted line of text as ink (see drawInkPath); an empty text draws nothing. */
    void drawInkText (juce::Graphics& g, juce::Component* c, const juce::String& text, const juce::Font& font,
                      juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour,
                      float minimumHorizontalScale);

    //==============================================================================
    /** Bold fonts get the Jost Bold typeface, all others Jost Medium. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& f) override;

    /** Bold 11 for buttons with the "smallText" property, else bold 12.5. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    /** Bold 16. */
    juce::Font getAlertWindowTitleFont() override;
    /** Medium 14. */
    juce::Font getAlertWindowMessageFont() override;
    /** Medium 14. */
    juce::Font getAlertWindowFont() override;

    /** Medium 14. */
    juce::Font getPopupMenuFont() override;
    /** 6. */
    int getPopupMenuBorderSize() override;

    /** Bold 14.5. */
    juce::Font getComboBoxFont (juce::ComboBox& box) override;

    /** Medium 13.5 for labels nested inside the audio panel, medium 14 for a slider's value box,
        else the label's own font. */
    juce::Font getLabelFont (juce::Label& label) override;

    //==============================================================================
    // Knobs (FlatKnobDrawing.cpp, AmpKnobDrawing.cpp)

    /** The flat arc style when the slider's "flat" property is true, else the amplifier style. */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    /** The V4 layout; with "fillUnderText" the knob takes the slider's whole bounds. */
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    /** The V4 value box in medium 12.5 with transparent faces; it keeps the slider's text colour and "ink". */
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

    //==============================================================================
    // Standard controls (ControlDrawing.cpp)

    /** The preset box's label slanted with a star while the box is "modified"; "ink" labels printed on the
        faceplate (half alpha when disabled); every other label and any label being edited as V2 draws it. */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    /** A rounded face, lit in the on colour when toggled; light faces only inside the view and its panels. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    /** The button's text; outside the view and its panels in the dark scheme's colours, as its face is. */
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    /** A 28 x 15 switch at the right, the text right-aligned before it. */
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    /** The preset box's rounded face with its arrow. */
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    /** The text centred between margins of 24, in bold 14.5. */
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    /** An opaque rounded panel, dark in both themes. */
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    /** A separator line, or an item with its tick, sub-menu arrow and text columns. */
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    /** Beside the pointer, away from the nearer edges of the parent area and inside it. */
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    /** A dark rounded panel with the text in medium 13.5, at most 340 wide. */
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;
    /** Two short strokes across the corner's diagonal. */
    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    /** The device selector's input level: a thin track and a bar of the level's fourth root. */
    void drawLevelMeter (juce::Graphics& g, int width, int height, float level) override;

    //==============================================================================
    /** The view's print-layer image laid over ink; null until the faceplate has been rendered. Not owned. */
    juce::Image* printLayer = nullptr;
    /** The view that owns printLayer; only components inside it receive the texture. Not owned. */
    juce::Component* printOwner = nullptr;
    /** The rectangle of printOwner's coordinates onto which printLayer is stretched. */
    juce::Rectangle<float> printArea;

private:
    void drawFlatKnob (juce::Graphics& g, juce::Slider& slider, KnobGeometry::Circle knob, float angle,
                       float rotaryStartAngle, float rotaryEndAngle);
    void drawAmpKnob (juce::Graphics& g, juce::Slider& slider, KnobGeometry::Circle knob, float angle,
                      float rotaryStartAngle, float rotaryEndAngle);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeldorLookAndFeel)
};
