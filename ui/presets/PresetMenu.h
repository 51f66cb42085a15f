#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The preset selector's menu ids and stepping order. Factory preset i has id i + 1, entry k of the user preset
    list id 1001 + k; 900 and 901 are the two action items. */
namespace PresetMenu
{
constexpr int savePresetId = 900;
constexpr int showFolderId = 901;
constexpr int firstUserPresetId = 1001;

/** True for the two action items. */
bool isActionId (int id);

/** The program index a factory preset id stands for, or -1 for any other id. */
int factoryIndexOf (int id);

/** The user preset list index an id stands for, or -1 for any other id. */
int userIndexOf (int id);

/** The id of the current preset: the first listed entry equal to the current user preset's name, else the current
    factory program's. */
int currentPresetId (const juce::String& userPresetName, const juce::StringArray& userPresetNames, int currentProgram);

/** Every preset id in menu order: the factory presets, then the user presets. */
std::vector<int> stepOrder (int numPrograms, int numUserPresets);

/** The id delta places on from currentId in the step order, wrapping around at both ends. */
int steppedPresetId (int currentId, int delta, int numPrograms, int numUserPresets);
} // namespace PresetMenu
