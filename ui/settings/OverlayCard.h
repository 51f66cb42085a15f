#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look shared by the overlays: a card centred over the dimmed view. */
namespace OverlayCard
{
/** A card of the given size centred in a component of the given size (halves rounded towards zero). */
juce::Rectangle<int> centred (int componentWidth, int componentHeight, int cardWidth, int cardHeight);

/** Dims the whole component, then draws the card's shadow, face and outline for the active scheme. */
void paint (juce::Graphics& g, juce::Rectangle<int> card);
} // namespace OverlayCard
