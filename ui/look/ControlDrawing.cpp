// Labels, text buttons, the toggle switch, the preset box, popup menus, tooltips, the corner resizer and the
// device selector's level bar.

#include "ui/KeldorBassView.h"
#include "ui/look/ColourChannels.h"
#include "ui/look/ControlGeometry.h"
#include "ui/look/KeldorLookAndFeel.h"
#include "ui/settings/AudioPanel.h"
#include "ui/settings/Settings.h"
#include "ui/settings/SettingsPanel.h"

namespace
{
// Shared by the menu tick, the sub-menu chevron and the corner resizer's lines, so a change of
// width here alters all three.
const juce::PathStrokeType markStroke{ 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

using SchemeColours::field;
using SchemeColours::outline;
using SchemeColours::strongOutline;

// Both getTooltipBounds and drawTooltip lay the text out through here, so the measured size and
// the painted lines break at the same places. The colour has no effect on the size, which is why
// measuring can pass any colour.
juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centredLeft);
    s.append (text, KeldorLookAndFeel::makeMediumFont (13.5f), colour);

    juce::TextLayout layout;
    // Lines wrap at 340 wide; the huge height means the text is never cut off vertically.
    layout.createLayout (s, 340.0f, 10000000.0f);
    return layout;
}

/** The label's text leaning right with a trailing star, centred in the label: the preset has been changed. */
void drawModifiedText (juce::Graphics& g, juce::Label& label, const juce::Font& font)
{
    // The text is turned into outlines because the lean and the star need exact glyph bounds. It
    // is laid out with its baseline at y = 0, which the shear and the final translation both rely
    // on.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, label.getText(), 0.0f, 0.0f);
    juce::Path text;
    glyphs.createPath (text);
    // The shear adds -0.2 * y to x. Glyph tops have negative y, so a point 10 above the baseline
    // moves 2 to the right while the baseline stays put.
    text.applyTransform (juce::AffineTransform::shear (-0.2f, 0.0f));

    juce::GlyphArrangement starGlyphs;
    starGlyphs.addLineOfText (KeldorLookAndFeel::makeBoldFont (font.getHeight() * 0.72f), "*", 0.0f, 0.0f);
    juce::Path star;
    starGlyphs.createPath (star);
    // Measured after the shear, so the star clears the leaning top of the last letter. Its left
    // edge lands 1.5 right of the text and its top 1 above it.
    const auto textBounds = text.getBounds(), starBounds = star.getBounds();
    star.applyTransform (juce::AffineTransform::translation (textBounds.getRight() + 1.5f - starBounds.getX(),
                                                             textBounds.getY() - 1.0f - starBounds.getY()));
    text.addPath (star);

    // Centres the font's ascent-to-descent box rather than the ink, so names with and without
    // descenders share a baseline. With height 30, ascent 12 and descent 4 the baseline is 15 + 4
    // = 19, and the box spans 7 to 23.
    const float baseline = (float) label.getHeight() * 0.5f + (font.getAscent() - font.getDescent()) * 0.5f;
    // The star is already part of the path here, so text and star are centred together and the
    // name sits slightly left of the middle.
    text.applyTransform (
        juce::AffineTransform::translation ((float) label.getWidth() * 0.5f - text.getBounds().getCentreX(), baseline));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.fillPath (text);
}

/** True for buttons inside the view and its panels, the only ones that follow the light scheme. */
bool isThemed (const juce::Button& button)
{
    // The view counts only as the direct parent, whereas the two panels count at any depth. A
    // button nested deeper in the view, outside both panels, is therefore treated as unthemed.
    return dynamic_cast<KeldorBassView*> (button.getParentComponent()) != nullptr ||
           button.findParentComponentOfClass<SettingsPanel>() != nullptr ||
           button.findParentComponentOfClass<AudioPanel>() != nullptr;
}

void strokeLine (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b)
{
    juce::Path p;
    p.startNewSubPath (a);
    p.lineTo (b);
    g.strokePath (p, markStroke);
}
} // namespace

// The order of the tests matters: editing comes first, then the modified preset, then "ink", and
// the framework's drawing handles what is left. A label that qualifies for two of them takes the
// earlier one.
void KeldorLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While the text editor is open it shows the text itself, so custom text painted here would
    // appear behind it.
    if (label.isBeingEdited())
    {
        juce::LookAndFeel_V4::drawLabel (g, label);
        return;
    }

    // The flag sits on the combo box, not on its label, and a property that was never set converts
    // to false. This branch paints the text alone, without the label's background or outline.
    auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent());
    if (box != nullptr && static_cast<bool> (box->getProperties()["modified"]))
    {
        drawModifiedText (g, label, getLabelFont (label));
        return;
    }

    // For slider value boxes this flag is copied from the slider by createSliderTextBox.
    if (static_cast<bool> (label.getProperties()["ink"]))
    {
        const auto colour =
            label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f);
        drawInkText (g, &label, label.getText(), getLabelFont (label),
                     label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat(),
                     label.getJustificationType(), colour, label.getMinimumHorizontalScale());
        return;
    }

    juce::LookAndFeel_V4::drawLabel (g, label);
}

// The background colour handed in by the framework is ignored; the face comes from the scheme, or
// from the button's own "on" colour when it is toggled on. Face, outline and pressed shade are
// painted in that order, each over the last.
void KeldorLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Buttons of other windows (alert windows, the standalone wrapper's bar) keep the dark faces in both themes.
    const bool light = isThemed (button) && lightMode;
    const bool on = button.getToggleState();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const auto bounds = ControlGeometry::insetBounds (button.getWidth(), button.getHeight());

    // withAlpha replaces the alpha, so a toggled-on face is a thin tint through which whatever
    // lies behind the button shows.
    g.setColour (on ? onColour.withAlpha (light ? 0.16f : 0.22f) : pick (field, light));
    g.fillRoundedRectangle (bounds, 6.0f);

    // The "on" colour takes precedence over the hover outline, so hovering changes the outline
    // only while the button is off.
    g.setColour (on ? onColour : pick (shouldDrawButtonAsHighlighted ? strongOutline : outline, light));
    g.drawRoundedRectangle (bounds, 6.0f, 1.0f);

    // Painted last so that it darkens face and outline alike, whether the button is on or off.
    if (shouldDrawButtonAsDown)
    {
        g.setColour (juce::Colours::black.withAlpha (0.2f));
        g.fillRoundedRectangle (bounds, 6.0f);
    }
}

void KeldorLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The scheme's text colours are light-theme ink, unreadable on the dark face of a button outside the view.
    const bool on = button.getToggleState();
    // isColourSpecified looks at the button itself, so a colour set directly on a button outside
    // the view still wins. Only without one does the dark scheme's text colour step in.
    const int id = on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    const auto colour = isThemed (button) || button.isColourSpecified (id)
                            ? button.findColour (id)
                            : pick (on ? SchemeColours::coralTextOn : SchemeColours::text, false);

    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // The framework's own text placement.
    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    // An 80 x 24 button with no neighbours has cornerSize 12 and indents of 2 + 12 / 2 = 8,
    // provided fontHeight is at least 8, which leaves 64 for the text. A side joined to another
    // button needs less room for its corner: 2 + 12 / 4 = 5.
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // A button narrower than its two indents shows no text instead of passing a negative width on.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2);
}

// lightMode is not consulted: the off colours and the text colour are the same in both schemes,
// and the "on" colour comes from the button's tickColourId.
void KeldorLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                          bool shouldDrawButtonAsHighlighted, bool)
{
    const bool on = button.getToggleState();
    const auto parts = ControlGeometry::toggleSwitch ((float) button.getWidth(), (float) button.getHeight(), on);
    const auto tick = button.findColour (juce::ToggleButton::tickColourId);

    g.setColour (on ? tick : juce::Colour (0xff24262b));
    g.fillRoundedRectangle (parts.track, 7.5f);

    // When on, the outline is a slightly paler version of the track: a channel of 195 becomes 255
    // - 60 * 0.8333 = 205.
    g.setColour (on ? liftedChannels (tick, 0.8333333f) : strongOutline.dark);
    // Pulled in by half the line width so the outline stays inside the filled track.
    g.drawRoundedRectangle (parts.track.reduced (0.5f), 7.5f, 1.0f);

    g.setColour (on ? juce::Colours::white : juce::Colour (0xffa6a9b0));
    g.fillEllipse (parts.thumb);

    if (shouldDrawButtonAsHighlighted)
    {
        // The cast selects the overload that takes alpha as 0 to 255, so 15 means about 6 percent
        // white. The float overload expects 0 to 1.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 15));
        g.fillRoundedRectangle (parts.track, 7.5f);
    }

    // Right-justified so that the caption ends beside the switch however short it is.
    if (button.getButtonText().isNotEmpty())
    {
        g.setFont (makeBoldFont (12.5f));
        g.setColour (SchemeColours::darkGreyText);
        g.drawFittedText (button.getButtonText(), parts.text.toNearestInt(), juce::Justification::centredRight, 1);
    }
}

// The pressed state and the framework's button rectangle are ignored; the arrow is placed from the
// right edge alone.
void KeldorLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    const auto bounds = ControlGeometry::insetBounds (width, height);
    g.setColour (pick (field));
    g.fillRoundedRectangle (bounds, 6.0f);
    // Passing true counts focus in child components too, so the outline stays strong while the
    // box's label is being edited.
    g.setColour (pick (box.hasKeyboardFocus (true) ? strongOutline : outline));
    g.drawRoundedRectangle (bounds, 6.0f, 1.0f);

    const float w = (float) width, h = (float) height;
    juce::Path arrow;
    // In a box 120 wide the arrow runs from x = 100 to 108 with its tip at 104, inside the 24 that
    // positionComboBoxText keeps free of text.
    arrow.addTriangle (w - 20.0f, h * 0.5f - 2.0f, w - 12.0f, h * 0.5f - 2.0f, w - 16.0f, h * 0.5f + 3.0f);
    g.setColour (SchemeColours::darkGreyText);
    g.fillPath (arrow);
}

void KeldorLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Equal margins on both sides keep the text centred in the whole box, not just in the space
    // left of the arrow. A box narrower than 48 gets a label of zero width.
    label.setBounds (24, 0, juce::jmax (0, box.getWidth() - 48), box.getHeight());
    if (label.getJustificationType() != juce::Justification::centred)
        label.setJustificationType (juce::Justification::centred);
    label.setFont (getComboBoxFont (box));
}

void KeldorLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto bounds = ControlGeometry::insetBounds (width, height);
    // Alpha is forced to full, so a translucent background colour still gives an opaque menu.
    g.setColour (findColour (juce::PopupMenu::backgroundColourId).withAlpha (1.0f));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (outline.dark);
    g.drawRoundedRectangle (bounds, 6.0f, 1.0f);
}

// The shortcut text and icon arguments are not drawn. One colour, chosen before any mark is
// painted, serves the tick, the chevron and the text, so they dim or highlight together.
void KeldorLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String&, const juce::Drawable*,
                                           const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.18f));
        // A 1-high line in the middle with 8 free at each end: an area of 100 x 10 at the origin
        // gives x = 8, y = 5, width 84.
        g.fillRect (juce::Rectangle<int> (area.getX() + 8, area.getY() + juce::jmax (0, area.getHeight()) / 2,
                                          juce::jmax (0, area.getWidth() - 16), 1));
        return;
    }

    const juce::Rectangle<int> inner (area.getX() + 2, area.getY() + 1, juce::jmax (0, area.getWidth() - 4),
                                      juce::jmax (0, area.getHeight() - 2));
    juce::Colour colour;
    // A disabled item under the pointer gets no highlight. On an enabled one the highlight text
    // colour replaces even the item's own textColour.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (inner.toFloat(), 4.0f);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    else
    {
        colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
        if (!isActive)
            colour = colour.withMultipliedAlpha (0.5f);
    }
    g.setColour (colour);

    const auto columns = ControlGeometry::popupColumns (inner, hasSubMenu);
    const float cy = inner.toFloat().getCentreY();
    if (isTicked)
    {
        const float cx = columns.tick.toFloat().getCentreX();
        juce::Path mark;
        mark.startNewSubPath (cx - 4.05f, cy + 0.18f);
        mark.lineTo (cx - 1.08f, cy + 3.06f);
        mark.lineTo (cx + 4.32f, cy - 3.24f);
        g.strokePath (mark, markStroke);
    }
    if (hasSubMenu)
    {
        const float ax = columns.arrow.toFloat().getCentreX();
        juce::Path chevron;
        chevron.startNewSubPath (ax - 2.0f, cy - 4.0f);
        chevron.lineTo (ax + 2.0f, cy);
        chevron.lineTo (ax - 2.0f, cy + 4.0f);
        g.strokePath (chevron, markStroke);
    }

    g.setFont (getPopupMenuFont());
    g.drawFittedText (text, columns.text, juce::Justification::centredLeft, 1);
}

juce::Rectangle<int> KeldorLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    // The extra 20 and 12 are the margins drawTooltip takes off again, 10 at each side and 6 above
    // and below, so the numbers must change together. A 100 x 16 text gives a 120 x 28 tooltip.
    return ControlGeometry::tooltipBounds (screenPos, parentArea, (int) (layout.getWidth() + 20.0f),
                                           (int) (layout.getHeight() + 12.0f));
}

void KeldorLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (ControlGeometry::insetBounds (width, height), 5.0f, 1.0f);

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, { 10.0f, 6.0f, (float) juce::jmax (0, width - 20), (float) juce::jmax (0, height - 12) });
}

void KeldorLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    if (isMouseOver || isMouseDragging)
        g.setColour (pick (SchemeColours::text).withAlpha (0.75f));
    else
        g.setColour (pick (SchemeColours::greyText).withAlpha (0.55f));

    // d is the distance of a line's middle from the bottom-right corner along the diagonal, l is
    // half its length, and 0.7071 is 1 / sqrt(2). For d = 18 and l = 5 the middle lies 12.73 in
    // from both edges and the ends 3.54 away on each axis, giving a stroke 10 long across the
    // diagonal.
    for (const auto& [d, l] : { std::pair (12.5f, 2.4f), std::pair (18.0f, 5.0f) })
    {
        const juce::Point<float> m ((float) w - 0.7071f * d, (float) h - 0.7071f * d);
        strokeLine (g, m + juce::Point<float> (-0.7071f * l, 0.7071f * l),
                    m + juce::Point<float> (0.7071f * l, -0.7071f * l));
    }
}

void KeldorLookAndFeel::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    const auto colour = pick ({ SchemeColours::ink, juce::Colours::white });
    const float y = (float) height * 0.5f - 2.0f;
    g.setColour (colour.withAlpha (0.14f));
    g.fillRoundedRectangle (0.0f, y, (float) width, 4.0f, 2.0f);

    const float length = ControlGeometry::levelBarLength ((float) width, level);
    // At or below half a unit only the faint track remains, so silence shows no stray dot.
    if (length > 0.5f)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (0.0f, y, length, 4.0f, 2.0f);
    }
}
