/*
 * Converts between menu ids and preset indices and steps around the ids in a ring, keeping no
 * state, so a user preset's id holds only for the list it was made from.
 */
#include "ui/presets/PresetMenu.h"

#include <algorithm>

namespace PresetMenu
{
bool isActionId (int id)
{
    return id == savePresetId || id == showFolderId;
}

int factoryIndexOf (int id)
{
    return id >= 1 && id < firstUserPresetId && !isActionId (id) ? id - 1 : -1;
}

int userIndexOf (int id)
{
    return id >= firstUserPresetId ? id - firstUserPresetId : -1;
}

int currentPresetId (const juce::String& userPresetName, const juce::StringArray& userPresetNames, int currentProgram)
{
    // The comparison is case-sensitive.
    if (userPresetName.isNotEmpty())
        if (const auto k = userPresetNames.indexOf (userPresetName, false); k >= 0)
            return firstUserPresetId + k;

    return currentProgram + 1;
}

std::vector<int> stepOrder (int numPrograms, int numUserPresets)
{
    std::vector<int> ids;
    for (int i = 0; i < numPrograms; ++i)
        ids.push_back (i + 1);
    for (int k = 0; k < numUserPresets; ++k)
        ids.push_back (firstUserPresetId + k);
    return ids;
}

int steppedPresetId (int currentId, int delta, int numPrograms, int numUserPresets)
{
    const auto ids = stepOrder (numPrograms, numUserPresets);
    if (ids.empty())
        return currentId;

    const auto n = (int) ids.size();
    const auto found = std::find (ids.begin(), ids.end(), currentId);
    // An id outside the cycle steps as if it stood just before the first entry or just after the last.
    const auto p = found != ids.end() ? (int) (found - ids.begin()) : (delta > 0 ? -1 : n);
    // The remainder takes the sign of its left side, so n is added before the second one: with n =
    // 5, p = 0 and delta = -1, (-1 + 5) % 5 = 4, the last entry.
    return ids[(size_t) (((p + delta) % n + n) % n)];
}
} // namespace PresetMenu
