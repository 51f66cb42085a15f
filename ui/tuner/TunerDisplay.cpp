#include "ui/tuner/TunerDisplay.h"

#include "ui/KeldorBassView.h"
#include "ui/look/KeldorLookAndFeel.h"

#include <algorithm>
#include <cmath>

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
    const int x0 = area.getX() + 40;
    const int width = area.getWidth() - 80;
    const int y0 = area.getY() + (area.getHeight() - 290) / 2;
    const int barWidth = std::min (width, 560);
    const int barX = width >= 560 ? x0 + (width - 560) / 2 : x0;
    const int left = std::min (x0, barX - 14);
    const int right = std::max (x0 + width, barX + barWidth + 15);
    return juce::Rectangle<int> (left, y0, right - left, 290).expanded (4).getIntersection (area);
}

void KeldorBassView::drawTuner (juce::Graphics& g, juce::Rectangle<int> area)
{
    const int x0 = area.getX() + 40;
    const int width = area.getWidth() - 80;
    const int y0 = area.getY() + (area.getHeight() - 290) / 2;
    const bool holding = tunerHoldTicks > 0;
    const bool inTune = holding && std::abs (tunerCents) < 3.0f;

    // note name and octave
    const auto noteColour = inTune ? Palette::green : (holding ? Palette::ivory : Palette::slate);
    const auto noteText = holding ? tunerNoteName : juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93"));
    const auto noteFont = KeldorLookAndFeel::makeBoldFont (150.0f);
    const float noteWidth = juce::GlyphArrangement::getStringWidth (noteFont, noteText);
    const int noteBoxWidth = (int) noteWidth + 10;
    g.setColour (noteColour);
    g.setFont (noteFont);
    g.drawText (noteText, x0 + (width - noteBoxWidth) / 2, y0, noteBoxWidth, 190, juce::Justification::centred, true);

    if (holding)
    {
        g.setFont (KeldorLookAndFeel::makeBoldFont (34.0f));
        g.setColour (noteColour.withAlpha ((juce::uint8) 0xb2));
        const int octaveX = (int) ((float) (x0 + width / 2) + noteWidth / 2.0f + 4.0f);
        g.drawText (juce::String (tunerOctave), octaveX, y0 + 115, 60, 40, juce::Justification::centredLeft);
    }

    // bar panel: highlight, face, inner shadow
    const int barWidth = std::min (width, 560);
    const int barX = width >= 560 ? x0 + (width - 560) / 2 : x0;
    const auto panel = juce::Rectangle<int> (barX - 14, y0 + 188, std::max (barWidth + 28, 0), 64).toFloat();
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x12));
    g.fillRoundedRectangle (panel.translated (0.8f, 1.0f), 10.0f);
    g.setColour (juce::Colour (0xff0b0c0e));
    g.fillRoundedRectangle (panel, 10.0f);
    {
        juce::Path outline;
        outline.addRoundedRectangle (panel, 10.0f);
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (outline);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xb2));
        g.strokePath (outline, juce::PathStrokeType (3.0f), juce::AffineTransform::translation (1.2f, 1.5f));
    }

    // flat and sharp arrows at the ends
    const int leftWidth = std::min (barWidth, 40);
    const int rightWidth = std::min (barWidth - leftWidth, 40);
    const int runWidth = barWidth - leftWidth - rightWidth;
    drawTuneArrow (g, { barX, y0 + 198, leftWidth, 44 }, true, holding && tunerCents <= -3.0f);
    drawTuneArrow (g, { barX + barWidth - rightWidth, y0 + 198, rightWidth, 44 }, false, holding && tunerCents >= 3.0f);

    // 41 segments, one per 2.5 cents; the one under the reading lit, the centre one too when in tune
    const int litIndex = holding ? std::clamp (juce::roundToInt ((tunerCents + 50.0f) / 100.0f * 40.0f), 0, 40) : -1;
    const float absCents = std::abs (tunerCents);
    const auto litColour = absCents < 3.0f ? Palette::green : (absCents < 15.0f ? Palette::amber : Palette::coral);
    const float step = (float) runWidth / 41.0f;
    for (int i = 0; i <= 40; ++i)
    {
        const bool centre = i == 20;
        const bool major = i % 5 == 0;
        const float height = centre ? 44.0f : (major ? 30.8f : 22.0f);
        const auto idle = juce::Colour (centre ? 0xff3d6a50 : (major ? 0xff50545c : 0xff363940));
        const juce::Rectangle<float> segment ((float) (barX + leftWidth) + (float) i * step + 0.2f * step,
                                              (float) (y0 + 220) - height / 2.0f, 0.6f * step, height);
        const float corner = 0.3f * step;

        if (i == litIndex || (centre && inTune))
        {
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
    }

    // frequency and deviation, or the hint
    g.setFont (KeldorLookAndFeel::makeMediumFont (15.0f));
    if (holding)
    {
        g.setColour (Palette::ivory.withAlpha ((juce::uint8) 0xd9));
        g.drawText (juce::String (tunerFrequency, 2) + " Hz   " + (tunerCents >= 0.0f ? "+" : "") +
                        juce::String (tunerCents, 1) + " cents",
                    x0, y0 + 250, width, 40, juce::Justification::centred, true);
    }
    else
    {
        g.setColour (SchemeColours::darkGreyText);
        g.drawText ("Play a single open string", x0, y0 + 250, width, 40, juce::Justification::centred, true);
    }
}
