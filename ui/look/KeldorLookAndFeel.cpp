/*
 * Supplies the window's colours and fonts and prints shapes and text as ink on the faceplate. The
 * constructor stores dark defaults, and applyColourScheme then replaces the scheme-dependent ones
 * according to lightMode. Fonts made here share two typefaces that are created on first use.
 * drawInkText turns text into an outline and hands it to drawInkPath, which reads printLayer,
 * printOwner and printArea to decide whether texture is laid over the ink.
 */
#include "ui/look/KeldorLookAndFeel.h"

#include "ui/settings/AudioPanel.h"
#include "ui/settings/Settings.h"

#include <DravokFonts.h>

KeldorLookAndFeel::KeldorLookAndFeel()
{
    // applyColourScheme does not touch the tooltip, pop-up menu and alert window colours set here,
    // so they stay dark in the light scheme too.
    setColour (juce::Label::textColourId, Palette::ivory);
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xf0141518));
    setColour (juce::TooltipWindow::textColourId, Palette::ivory);
    setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xff34363c));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xfe17181b));
    setColour (juce::PopupMenu::textColourId, Palette::ivory);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff2a2d33));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::ComboBox::textColourId, Palette::ivory);
    setColour (juce::ComboBox::arrowColourId, SchemeColours::darkGreyText);
    setColour (juce::AlertWindow::backgroundColourId, SchemeColours::darkBackground);
    setColour (juce::AlertWindow::textColourId, Palette::ivory);
    setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xff34363c));
    setColour (juce::TextEditor::backgroundColourId, SchemeColours::field.dark);
    setColour (juce::TextEditor::textColourId, Palette::ivory);
    setColour (juce::TextEditor::outlineColourId, SchemeColours::outline.dark);
    setColour (juce::TextEditor::focusedOutlineColourId, SchemeColours::strongOutline.dark);
    setColour (juce::TextEditor::highlightColourId, Palette::coral.withAlpha (0.35f));
    setColour (juce::CaretComponent::caretColourId, Palette::ivory);
}

// pick reads lightMode at the moment of the call and the resolved colours are stored, so a later
// change of lightMode has no effect on them until this runs again.
void KeldorLookAndFeel::applyColourScheme()
{
    using namespace SchemeColours;
    setColour (juce::Label::textColourId, pick (text));
    setColour (juce::ComboBox::textColourId, pick (text));
    setColour (juce::ComboBox::backgroundColourId, pick (field));
    setColour (juce::ComboBox::outlineColourId, pick (outline));
    setColour (juce::ListBox::backgroundColourId, pick (field));
    setColour (juce::ListBox::outlineColourId, pick (outline));
    setColour (juce::ListBox::textColourId, pick (text));
    setColour (juce::TextButton::textColourOffId, pick (text));
    setColour (juce::TextButton::textColourOnId, pick (coralTextOn));
    setColour (juce::ToggleButton::textColourId, pick (text));
    setColour (juce::ToggleButton::tickColourId, Palette::coral);
    setColour (juce::ToggleButton::tickDisabledColourId, pick (greyText));
    setColour (juce::TextEditor::backgroundColourId, pick (field));
    setColour (juce::TextEditor::textColourId, pick (text));
    // The highlight is a light tint over the light field: the framework's white text would vanish on it.
    setColour (juce::TextEditor::highlightedTextColourId, pick (text));
    setColour (juce::TextEditor::outlineColourId, pick (outline));
    setColour (juce::ResizableWindow::backgroundColourId, pick (background));
    setColour (juce::ScrollBar::thumbColourId, pick (outline));
}

juce::Colour KeldorLookAndFeel::warmTint (juce::Colour c)
{
    // Alpha is mixed along with the colour, so a translucent input comes out slightly more opaque.
    // Opaque white becomes about (235, 233, 231).
    return c.interpolatedWith (juce::Colour (0xff4a3a28), 0.11f);
}

juce::Colour KeldorLookAndFeel::agedInk (juce::Colour c)
{
    // Red and alpha stay as they are. Black is unchanged, and opaque white ends up at about (255,
    // 243, 230).
    const auto aged = juce::Colour::fromFloatRGBA (c.getFloatRed(), c.getFloatGreen() * 0.9411765f,
                                                   c.getFloatBlue() * 0.8784314f, c.getFloatAlpha());
    return c.interpolatedWith (aged, 0.8f);
}

juce::Typeface::Ptr KeldorLookAndFeel::getBoldTypeface()
{
    // The static lets one typeface serve all callers, so the font data is parsed once instead of
    // at every paint.
    static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
        BinaryData::JostBold_ttf, static_cast<size_t> (BinaryData::JostBold_ttfSize));
    return typeface;
}

juce::Typeface::Ptr KeldorLookAndFeel::getMediumTypeface()
{
    static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
        BinaryData::JostMedium_ttf, static_cast<size_t> (BinaryData::JostMedium_ttfSize));
    return typeface;
}

juce::Font KeldorLookAndFeel::makeBoldFont (float height)
{
    return juce::Font (juce::FontOptions (getBoldTypeface()).withHeight (height));
}

juce::Font KeldorLookAndFeel::makeMediumFont (float height)
{
    return juce::Font (juce::FontOptions (getMediumTypeface()).withHeight (height));
}

void KeldorLookAndFeel::drawInkPath (juce::Graphics& g, juce::Component* c, const juce::Path& p, juce::Colour colour)
{
    // The plain fill comes first and is all that a component outside printOwner gets. The colour
    // is set before the state is saved, so g keeps it after the return.
    g.setColour (printLayer != nullptr ? agedInk (colour) : colour);
    g.fillPath (p);

    if (printLayer == nullptr || printOwner == nullptr || !printLayer->isValid() || c == nullptr)
        return;

    if (c != printOwner && !printOwner->isParentOf (c))
        return;

    // The whole print layer covers printArea of the owner; seen from c it is shifted by c's position in the owner.
    const auto origin = printOwner->getLocalPoint (c, juce::Point<float>());
    // For printArea at (0, 0) and c at (100, 40) in the owner, the target starts at (-100, -40),
    // so neighbouring components show continuous parts of one texture.
    const auto target = printArea.translated (-origin.x, -origin.y);
    const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                               .getTransformToFit (printLayer->getBounds().toFloat(), target);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (p);
    // The texture follows the ink's alpha: an alpha of 128 gives about 0.5. Without this, faded
    // ink would be covered by texture at full strength.
    g.setOpacity (colour.getAlpha() / 255.0f);
    g.drawImageTransformed (*printLayer, transform);
}

void KeldorLookAndFeel::drawInkText (juce::Graphics& g, juce::Component* c, const juce::String& text,
                                     const juce::Font& font, juce::Rectangle<float> area,
                                     juce::Justification justification, juce::Colour colour,
                                     float minimumHorizontalScale)
{
    if (text.isEmpty())
        return;

    juce::GlyphArrangement glyphs;
    // One line at most: text that is too wide is squeezed down to minimumHorizontalScale and then
    // shortened with an ellipsis.
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, 1,
                          minimumHorizontalScale);

    juce::Path path;
    glyphs.createPath (path);
    drawInkPath (g, c, path, colour);
}

juce::Typeface::Ptr KeldorLookAndFeel::getTypefaceForFont (const juce::Font& f)
{
    return f.isBold() ? getBoldTypeface() : getMediumTypeface();
}

juce::Font KeldorLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    // A button without the property yields a void value, which converts to false and so selects
    // 12.5.
    return makeBoldFont (static_cast<bool> (button.getProperties()["smallText"]) ? 11.0f : 12.5f);
}

juce::Font KeldorLookAndFeel::getAlertWindowTitleFont()
{
    return makeBoldFont (16.0f);
}

juce::Font KeldorLookAndFeel::getAlertWindowMessageFont()
{
    return makeMediumFont (14.0f);
}

juce::Font KeldorLookAndFeel::getAlertWindowFont()
{
    return makeMediumFont (14.0f);
}

juce::Font KeldorLookAndFeel::getPopupMenuFont()
{
    return makeMediumFont (14.0f);
}

int KeldorLookAndFeel::getPopupMenuBorderSize()
{
    return 6;
}

juce::Font KeldorLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeBoldFont (14.5f);
}

juce::Font KeldorLookAndFeel::getLabelFont (juce::Label& label)
{
    // The device selector's labels sit below the audio panel; the panel's own labels keep their fonts.
    auto* parent = label.getParentComponent();
    // The search starts above the parent, so being a direct child of the AudioPanel is not enough
    // to match. This test precedes the slider test, so the value box of a slider below the panel
    // gets 13.5 rather than 14.
    if (parent != nullptr && parent->findParentComponentOfClass<AudioPanel>() != nullptr)
        return makeMediumFont (13.5f);

    // A label without a parent gives a null cast here and falls through to its own font.
    if (dynamic_cast<juce::Slider*> (parent) != nullptr)
        return makeMediumFont (14.0f);

    return label.getFont();
}
