#pragma once

#include "ui/settings/Settings.h"

#include <juce_graphics/juce_graphics.h>

/** Colours shared by the look-and-feel and all of the view's painting. */
namespace Palette
{
inline const juce::Colour silver{ 0xffd8dae0 };
inline const juce::Colour ivory{ 0xfff1efe9 };
inline const juce::Colour slate{ 0xff5d6068 };
inline const juce::Colour coral{ 0xffff5a4e };
inline const juce::Colour amber{ 0xffffb547 };
inline const juce::Colour green{ 0xff4fd18b };
} // namespace Palette

/** A colour of the light scheme and its counterpart in the dark one. */
struct SchemePair
{
    juce::Colour light, dark;
};

/** The pair's colour in the active scheme, or in the one given; the one place that chooses between the schemes. */
inline juce::Colour pick (const SchemePair& pair, bool light = lightMode)
{
    return light ? pair.light : pair.dark;
}

/** The light and dark scheme's colours that more than one part of the window uses. */
namespace SchemeColours
{
/** Dark text on the light scheme's faces. */
inline const juce::Colour ink{ 0xff1a1917 };
/** Secondary text: the light scheme's, the dark scheme's. */
inline const juce::Colour lightGreyText{ 0xff4f4b45 };
inline const juce::Colour darkGreyText{ 0xff8a8d95 };
/** Window background: the light scheme's, the dark scheme's. */
inline const juce::Colour lightBackground{ 0xfff6f4ef };
inline const juce::Colour darkBackground{ 0xff17181b };

/** Text, and the face it stands on. */
inline const SchemePair text{ ink, Palette::ivory };
inline const SchemePair greyText{ lightGreyText, darkGreyText };
/** The window's background, also the overlays' card. */
inline const SchemePair background{ lightBackground, darkBackground };
/** Fields (combo box, list, text editor) and their outlines. */
inline const SchemePair field{ juce::Colour (0xfffbfaf7), juce::Colour (0xff1c1d21) };
inline const SchemePair outline{ juce::Colour (0xff9e988e), juce::Colour (0xff303237) };
/** The outline of a field or button that has the focus or the mouse. */
inline const SchemePair strongOutline{ juce::Colour (0xff6c665d), juce::Colour (0xff4a4c53) };
/** One-pixel rules: the header's dividers, the overlays' card outline and separator. */
inline const SchemePair rule{ juce::Colour (0xffb3aea5), juce::Colour (0xff26282d) };
/** The amber of the view's lit buttons and the COMP knob, and the text of its text buttons when on. */
inline const SchemePair amberAccent{ juce::Colour (0xffd4820a), Palette::amber };
inline const SchemePair amberTextOn{ juce::Colour (0xffa36407), juce::Colours::white };
/** Text of the other text buttons when on (the light value is coral darkened by a quarter). */
inline const SchemePair coralTextOn{ Palette::coral.darker (0.25f), juce::Colours::white };
} // namespace SchemeColours
