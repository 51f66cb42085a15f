/*
 * Computes the rectangle of an overlay's card and paints it from back to front: dimming, shadow,
 * face, outline.
 */
#include "ui/settings/OverlayCard.h"

#include "ui/look/Palette.h"

namespace OverlayCard
{
juce::Rectangle<int> centred (int componentWidth, int componentHeight, int cardWidth, int cardHeight)
{
    // A card larger than the component starts at a negative position and overhangs both sides: 540
    // in 500 gives -20.
    return { (componentWidth - cardWidth) / 2, (componentHeight - cardHeight) / 2, cardWidth, cardHeight };
}

void paint (juce::Graphics& g, juce::Rectangle<int> card)
{
    constexpr float cornerSize = 14.0f;
    const auto black = juce::Colours::black;

    g.fillAll (pick ({ black.withAlpha (0.35f), black.withAlpha (0.62f) }));
    juce::DropShadow (pick ({ black.withAlpha (0.35f), black.withAlpha (0.6f) }), 24, { 0, 8 })
        .drawForRectangle (g, card);

    g.setColour (pick (SchemeColours::background));
    g.fillRoundedRectangle (card.toFloat(), cornerSize);
    g.setColour (pick (SchemeColours::rule));
    // A one-pixel line along the card's edge, inside it.
    const auto edge = card.toFloat();
    // A stroke spreads half its width to both sides of its path, so the 0.5 inset makes it fill
    // the outermost pixel row.
    g.drawRoundedRectangle (edge.getX() + 0.5f, edge.getY() + 0.5f, edge.getWidth() - 1.0f, edge.getHeight() - 1.0f,
                            cornerSize, 1.0f);
}
} // namespace OverlayCard
