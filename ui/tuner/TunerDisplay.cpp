/*
 * Lays out the tuner, works out which parts a new reading changes and draws them. TunerLayout
 * derives the positions from the area, and both tunerChanges() and the drawing code use it, so a
 * reported area matches what is painted there. tunerFaceOf() reduces a reading to what can be
 * seen, and tunerChanges() compares two such faces. drawTuner() paints the panel and then the
 * reading over it. drawTunerReading() works from the view's own tuner fields, not from a face, so
 * its thresholds have to agree with those in tunerFaceOf().
 */
#include "ui/tuner/TunerDisplay.h"

#include "ui/KeldorBassView.h"
#include "ui/look/KeldorLookAndFeel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
/** Draws one part of the display, nothing when the clip misses its bounds. */
template <typename Draw>
void drawPart (juce::Graphics& g, juce::Rectangle<int> bounds, Draw&& draw)
{
    if (g.clipRegionIntersects (bounds))
        draw();
}

bool lit (const TunerFace& face, int i)
{
    // Two segments can be lit at once: 2 cents gives index 21, and being in tune adds the centre,
    // 20.
    return i == face.litIndex || (i == 20 && face.inTune);
}
} // namespace

void drawTuneArrow (juce::Graphics& g, juce::Rectangle<int> box, bool pointsLeft, bool lit)
{
    const float cx = (float) (box.getX() + box.getWidth() / 2);
    const float cy = (float) (box.getY() + box.getHeight() / 2);
    const float back = pointsLeft ? cx + 9.0f : cx - 9.0f;
    const float tip = pointsLeft ? cx - 9.0f : cx + 9.0f;

    juce::Path triangle;
    triangle.addTriangle (back, cy - 11.0f, back, cy + 11.0f, tip, cy);
    g.setColour (lit ? Palette::amber : juce::Colour (0xff4a4d55));
    g.fillPath (triangle);
}

juce::Rectangle<int> tunerDisplayBounds (juce::Rectangle<int> area)
{
    const TunerLayout layout (area);
    const int left = std::min (layout.x0, layout.barX - 14);
    // The panel reaches 14 beyond the bar and its highlight 0.8 further, hence 15. In a narrow
    // area the panel sticks out past the text line; in a wide one the text line is the wider of
    // the two.
    const int right = std::max (layout.x0 + layout.width, layout.barX + layout.barWidth + 15);
    return juce::Rectangle<int> (left, layout.y0, right - left, 290).expanded (4).getIntersection (area);
}

TunerLayout::TunerLayout (juce::Rectangle<int> area)
    : x0 (area.getX() + 40)
    , width (area.getWidth() - 80)
    , y0 (area.getY() + (area.getHeight() - 290) / 2)
{
    // An area 720 wide starting at 0 gives x0 = 40, width = 640, barX = 80 and barWidth = 560. The
    // arrows' boxes then start at 80 and 600, with 480 pixels between them for the segments.
    barWidth = std::min (width, 560);
    barX = width >= 560 ? x0 + (width - 560) / 2 : x0;
    panel = juce::Rectangle<int> (barX - 14, y0 + 188, std::max (barWidth + 28, 0), 64).toFloat();
    // The arrows take their room first: a barWidth of 60 leaves 40 for the flat one, 20 for the
    // sharp one and none for the segments.
    leftWidth = std::min (barWidth, 40);
    rightWidth = std::min (barWidth - leftWidth, 40);
    runWidth = barWidth - leftWidth - rightWidth;
    step = (float) runWidth / 41.0f;
    flatBox = { barX, y0 + 198, leftWidth, 44 };
    sharpBox = { barX + barWidth - rightWidth, y0 + 198, rightWidth, 44 };

    // the highlight lies 0.8 right of and 1 below the panel
    panelBounds = panel.withWidth (panel.getWidth() + 0.8f)
                      .withHeight (panel.getHeight() + 1.0f)
                      .getSmallestIntegerContainer()
                      .expanded (1);
    noteBounds = juce::Rectangle<int> (area.getX(), y0, area.getWidth(), 188);
    // The line's box begins inside the panel, its text well below it: a new line need not redraw the panel.
    lineBounds = juce::Rectangle<int> (x0, y0 + 250, width, 40).withTop (panelBounds.getBottom());
}

juce::Rectangle<float> TunerLayout::segment (int i) const
{
    const bool centre = i == 20;
    const bool major = i % 5 == 0;
    const float height = centre ? 44.0f : (major ? 30.8f : 22.0f);
    // A segment fills the middle 0.6 of its step, with 0.2 free on both sides, so segment 20 is
    // centred 20.5 steps along, the middle of the 41.
    return { (float) (barX + leftWidth) + (float) i * step + 0.2f * step, (float) (y0 + 220) - height / 2.0f,
             0.6f * step, height };
}

juce::Rectangle<int> TunerLayout::segmentBounds (int i) const
{
    // The 3 is the glow's margin in drawTunerReading(), and the last pixel leaves room for soft
    // edges. A wider glow needs a wider margin here, or its rim stays on screen after the segment
    // goes dark.
    return segment (i).expanded (3.0f).getSmallestIntegerContainer().expanded (1);
}

TunerFace tunerFaceOf (int holdTicks, const juce::String& noteName, int octave, float cents, float frequency)
{
    TunerFace face;
    face.holding = holdTicks > 0;
    face.inTune = face.holding && std::abs (cents) < 3.0f;
    // Without a hold the remaining fields keep their defaults, so old numbers passed in cannot
    // make two idle faces differ.
    if (!face.holding)
        return face;

    face.noteName = noteName;
    face.octave = octave;
    // The limits meet without overlap: a held reading less than 3 cents off is in tune, and from
    // exactly 3 on an arrow lights instead.
    face.flatLit = cents <= -3.0f;
    face.sharpLit = cents >= 3.0f;
    // Maps -50..+50 cents to 0..40: 12 cents gives 24.8, so segment 25. The clamp keeps a value
    // beyond that range on an end segment.
    face.litIndex = std::clamp (juce::roundToInt ((cents + 50.0f) / 100.0f * 40.0f), 0, 40);
    const float absCents = std::abs (cents);
    // 0, 1 and 2 stand for the green, amber and coral that drawTunerReading() picks at the same
    // limits.
    face.litColour = absCents < 3.0f ? 0 : (absCents < 15.0f ? 1 : 2);
    // the text line's numbers print as std::fixed does, which is what juce::String's decimal places use
    std::snprintf (face.line.data(), face.line.size(), "%.2f %s%.1f", (double) frequency, cents >= 0.0f ? "+" : "",
                   (double) cents);
    return face;
}

void TunerChanges::add (juce::Rectangle<int> r)
{
    jassert (count < (int) areas.size());
    // tunerChanges() can add up to seven areas: the note, two arrows, three segments and the text
    // line. The jassert is gone in release builds, where this check leaves out an area that does
    // not fit.
    if (count < (int) areas.size())
        areas[(size_t) count++] = r;
}

TunerChanges tunerChanges (juce::Rectangle<int> area, const TunerFace& before, const TunerFace& after)
{
    const TunerLayout layout (area);
    TunerChanges changes;
    // inTune and holding count here because they choose the note's colour, even when name and
    // octave stay the same.
    if (before.holding != after.holding || before.inTune != after.inTune || before.noteName != after.noteName ||
        before.octave != after.octave)
        changes.add (layout.noteBounds);
    if (before.flatLit != after.flatLit)
        changes.add (layout.flatBox);
    if (before.sharpLit != after.sharpLit)
        changes.add (layout.sharpBox);

    const auto segmentChanged = [&] (int i)
    {
        // A segment that stays lit can still change colour: 14 and 16 cents both light segment 26,
        // but the first is amber and the second coral.
        return lit (before, i) != lit (after, i) ||
               (lit (after, i) && (after.inTune != before.inTune || before.litColour != after.litColour));
    };
    // The centre is checked as well because being in tune lights it without litIndex naming it.
    // Going from 2 to 10 cents changes 21, 24 and 20. The search for equal bounds drops repeats,
    // as when the index is the same before and after.
    for (const int i : { before.litIndex, after.litIndex, 20 })
        if (i >= 0 && segmentChanged (i) &&
            std::none_of (changes.areas.begin(), changes.areas.begin() + changes.count,
                          [&] (juce::Rectangle<int> r) { return r == layout.segmentBounds (i); }))
            changes.add (layout.segmentBounds (i));

    // The line holds the numbers at the precision they are shown with, so a change too small to
    // alter the digits does not redraw the text.
    if (before.holding != after.holding || before.line != after.line)
        changes.add (layout.lineBounds);
    return changes;
}

void KeldorBassView::drawTuner (juce::Graphics& g, juce::Rectangle<int> area)
{
    // The note ends above the bar panel, so the panel may come first.
    drawTunerPanel (g, area);
    drawTunerReading (g, area);
}

void drawTunerPanel (juce::Graphics& g, juce::Rectangle<int> area)
{
    // bar panel: highlight, face, inner shadow
    const TunerLayout layout (area);
    const auto panel = layout.panel;
    drawPart (g, layout.panelBounds,
              [&]
              {
                  g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x12));
                  g.fillRoundedRectangle (panel.translated (0.8f, 1.0f), 10.0f);
                  g.setColour (juce::Colour (0xff0b0c0e));
                  g.fillRoundedRectangle (panel, 10.0f);
                  juce::Path outline;
                  outline.addRoundedRectangle (panel, 10.0f);
                  const juce::Graphics::ScopedSaveState saved (g);
                  // With the clip, the shifted stroke shows just inside the panel and looks like a
                  // shadow from the upper left: 1.5 + 1.5 = 3 pixels at the top, 1.5 + 1.2 = 2.7
                  // at the left, 0.3 at the right and none at the bottom.
                  g.reduceClipRegion (outline);
                  g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xb2));
                  g.strokePath (outline, juce::PathStrokeType (3.0f), juce::AffineTransform::translation (1.2f, 1.5f));
              });
}

void KeldorBassView::drawTunerReading (juce::Graphics& g, juce::Rectangle<int> area)
{
    const TunerLayout layout (area);
    const int x0 = layout.x0, width = layout.width, y0 = layout.y0;
    const bool holding = tunerHoldTicks > 0;
    const bool inTune = holding && std::abs (tunerCents) < 3.0f;

    // The renderer sizes each shape's edge table by the clip's bounds: a repaint of the meters with the text line
    // would give every small shape one as tall as the window. The display's bounds hold all it draws.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (tunerDisplayBounds (area));

    // Each part only where the clip reaches it: a meter's or a text line's repaint draws little of the display.
    drawPart (
        g, layout.noteBounds,
        [&]
        {
            const auto noteColour = inTune ? Palette::green : (holding ? Palette::ivory : Palette::slate);
            const auto noteText = holding ? tunerNoteName : juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93"));
            const auto noteFont = KeldorLookAndFeel::makeBoldFont (150.0f);
            const float noteWidth = juce::GlyphArrangement::getStringWidth (noteFont, noteText);
            // The cast cuts off the fraction of the measured width; the 10 spare pixels keep
            // drawText from shortening the note with an ellipsis.
            const int noteBoxWidth = (int) noteWidth + 10;
            g.setColour (noteColour);
            g.setFont (noteFont);
            g.drawText (noteText, x0 + (width - noteBoxWidth) / 2, y0, noteBoxWidth, 190, juce::Justification::centred,
                        true);

            if (holding)
            {
                g.setFont (KeldorLookAndFeel::makeBoldFont (34.0f));
                g.setColour (noteColour.withAlpha ((juce::uint8) 0xb2));
                // The note is centred on x0 + width / 2, so half its measured width leads to its
                // right edge, and the octave starts 4 pixels after that.
                const int octaveX = (int) ((float) (x0 + width / 2) + noteWidth / 2.0f + 4.0f);
                g.drawText (juce::String (tunerOctave), octaveX, y0 + 115, 60, 40, juce::Justification::centredLeft);
            }
        });

    // flat and sharp arrows at the ends
    drawPart (g, layout.flatBox, [&] { drawTuneArrow (g, layout.flatBox, true, holding && tunerCents <= -3.0f); });
    drawPart (g, layout.sharpBox, [&] { drawTuneArrow (g, layout.sharpBox, false, holding && tunerCents >= 3.0f); });

    // 41 segments, one per 2.5 cents; the one under the reading lit, the centre one too when in tune
    const int litIndex = holding ? std::clamp (juce::roundToInt ((tunerCents + 50.0f) / 100.0f * 40.0f), 0, 40) : -1;
    const float absCents = std::abs (tunerCents);
    const auto litColour = absCents < 3.0f ? Palette::green : (absCents < 15.0f ? Palette::amber : Palette::coral);
    for (int i = 0; i <= 40; ++i)
        drawPart (g, layout.segmentBounds (i),
                  [&]
                  {
                      const bool centre = i == 20;
                      const bool major = i % 5 == 0;
                      const auto idle = juce::Colour (centre ? 0xff3d6a50 : (major ? 0xff50545c : 0xff363940));
                      const auto segment = layout.segment (i);
                      const float corner = 0.3f * layout.step;

                      if (i == litIndex || (centre && inTune))
                      {
                          // At the full bar width a step is 480 / 41 = 11.7 pixels and the gap
                          // between segments 4.7, so the 3-pixel glow ends before the neighbour.
                          // It is filled first, and the segment is drawn over it.
                          const juce::Rectangle<float> glow (segment.getX() - 3.0f, segment.getY() - 3.0f,
                                                             std::max (segment.getWidth() + 6.0f, 0.0f),
                                                             std::max (segment.getHeight() + 6.0f, 0.0f));
                          g.setColour (litColour.withAlpha ((juce::uint8) 0x40));
                          g.fillRoundedRectangle (glow, corner + 3.0f);
                          g.setColour (litColour);
                      }
                      else
                      {
                          g.setColour (idle);
                      }
                      g.fillRoundedRectangle (segment, corner);
                  });

    // frequency and deviation, or the hint
    drawPart (g, layout.lineBounds,
              [&]
              {
                  g.setFont (KeldorLookAndFeel::makeMediumFont (15.0f));
                  if (holding)
                  {
                      g.setColour (Palette::ivory.withAlpha ((juce::uint8) 0xd9));
                      // The decimals, 2 and 1, and the plus sign for zero and above match the line
                      // built in tunerFaceOf(). If they differ, the text can change without
                      // tunerChanges() reporting it.
                      g.drawText (juce::String (tunerFrequency, 2) + " Hz   " + (tunerCents >= 0.0f ? "+" : "") +
                                      juce::String (tunerCents, 1) + " cents",
                                  x0, y0 + 250, width, 40, juce::Justification::centred, true);
                  }
                  else
                  {
                      g.setColour (SchemeColours::darkGreyText);
                      g.drawText ("Play a single open string", x0, y0 + 250, width, 40, juce::Justification::centred,
                                  true);
                  }
              });
}
