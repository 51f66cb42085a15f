#pragma once

#include <juce_core/juce_core.h>

/** The name a user preset is stored under: control characters and line breaks dropped, blanks trimmed,
    characters illegal in file names removed, at most 128 characters, no leading "~", and short enough that
    the file name with its extension fits the file system's 255 bytes; empty when nothing usable is left.
    Cleaning a cleaned name changes nothing. */
juce::String cleanPresetName (const juce::String& name);

/** True for a non-empty name that cleaning leaves as it is. */
bool isCleanPresetName (const juce::String& name);

/** True for a name that can only stand for a file directly inside the preset folder: not empty, no path
    separator, not "." or "..", no leading "~". Whatever else a listed file is called, it loads. */
bool isLoadablePresetName (const juce::String& name);

/** The extension of preset files. */
constexpr auto presetExtension = ".dravok";
