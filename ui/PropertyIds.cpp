/*
 * Defines each key once for the whole program; static objects in other source files must not use
 * them during their own construction.
 */
#include "ui/PropertyIds.h"

namespace PropertyIds
{
const juce::Identifier accent{ "accent" };
const juce::Identifier flat{ "flat" };
const juce::Identifier bodyColour{ "bodyColour" };
const juce::Identifier bipolar{ "bipolar" };
const juce::Identifier scale{ "scale" };
const juce::Identifier wearSeed{ "wearSeed" };
const juce::Identifier barTop{ "barTop" };
const juce::Identifier worn{ "worn" };
} // namespace PropertyIds
