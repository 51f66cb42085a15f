/*
 * Looks up application-data folders through JUCE and turns its empty File into nullopt. A single
 * process-wide record is consulted first, so a scoped override can replace both answers at once.
 * Each override saves the record it replaces and puts it back on destruction, so nested overrides
 * must end in reverse order.
 */
#include "platform/SpecialFolders.h"

namespace SpecialFolders
{
namespace
{
struct Override
{
    // Separate from the folders because an active override holding nullopt must answer nothing, as
    // a failed lookup would, instead of falling through to the system.
    bool active = false;
    std::optional<juce::File> user, common;
};

Override& getOverride()
{
    static Override instance;
    return instance;
}

std::optional<juce::File> lookUp (juce::File::SpecialLocationType type)
{
    auto folder = juce::File::getSpecialLocation (type);
    if (folder == juce::File())
        return std::nullopt;
    return folder;
}
} // namespace

std::optional<juce::File> getUserApplicationDataFolder()
{
    if (getOverride().active)
        return getOverride().user;

    // Without a known home folder the framework would answer a folder below the root.
    if (juce::File::getSpecialLocation (juce::File::userHomeDirectory) == juce::File())
        return std::nullopt;

    return lookUp (juce::File::userApplicationDataDirectory);
}

std::optional<juce::File> getCommonApplicationDataFolder()
{
    if (getOverride().active)
        return getOverride().common;

    return lookUp (juce::File::commonApplicationDataDirectory);
}

ScopedOverride::ScopedOverride (std::optional<juce::File> userApplicationData,
                                std::optional<juce::File> commonApplicationData)
    : previousActive (getOverride().active)
    , previousUser (getOverride().user)
    , previousCommon (getOverride().common)
{
    getOverride() = { true, std::move (userApplicationData), std::move (commonApplicationData) };
}

ScopedOverride::~ScopedOverride()
{
    getOverride() = { previousActive, std::move (previousUser), std::move (previousCommon) };
}
} // namespace SpecialFolders
