#pragma once

#include <juce_core/juce_core.h>

/** The name a user preset is stored under: blanks trimmed, characters illegal in file names removed, at most
    128 characters, and empty when nothing usable is left. Cleaning a cleaned name changes nothing. */
juce::String cleanPresetName (const juce::String& name);

/** True for a non-empty name that cleaning leaves as it is, so it names a file inside the preset folder. */
bool isCleanPresetName (const juce::String& name);
