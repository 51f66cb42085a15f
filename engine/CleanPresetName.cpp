#include "engine/CleanPresetName.h"

juce::String cleanPresetName (const juce::String& name)
{
    // Trimming again after the removal and the shortening keeps the result stable under a second cleaning.
    auto clean = juce::File::createLegalFileName (name.trim()).trim();

    // "." and ".." name folders, not presets.
    if (clean.containsOnly ("."))
        return {};

    return clean;
}

bool isCleanPresetName (const juce::String& name)
{
    return name.isNotEmpty() && cleanPresetName (name) == name;
}
