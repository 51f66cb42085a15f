#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The system folders under which the program keeps its files. */
namespace SpecialFolders
{
/** The user's roaming application-data folder, or nothing when the system cannot name it. */
std::optional<juce::File> getUserApplicationDataFolder();

/** The application-data folder shared by all users, or nothing when the system cannot name it. */
std::optional<juce::File> getCommonApplicationDataFolder();

/** While it lives, both lookups answer these folders instead (nothing stands for a failed lookup); for tests. */
class ScopedOverride
{
public:
    /** Replaces both answers; the previous ones come back when this is destroyed. */
    ScopedOverride (std::optional<juce::File> userApplicationData, std::optional<juce::File> commonApplicationData);
    ~ScopedOverride();

private:
    bool previousActive;
    std::optional<juce::File> previousUser, previousCommon;

    JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
};
} // namespace SpecialFolders
