#include "ui/settings/Settings.h"

#include "engine/presets/ExternalXml.h"
#include "platform/ShellOpen.h"
#include "platform/SpecialFolders.h"
#include "ui/settings/WebAddresses.h"

bool lightMode = false;

namespace
{
/** Quenmire/Dravok/name under a base folder, or an empty file without one. */
juce::File productFile (const std::optional<juce::File>& base, const char* name)
{
    if (!base.has_value())
        return {};
    return base->getChildFile ("Quenmire").getChildFile ("Dravok").getChildFile (name);
}

/** Every read of the settings file goes through here: the file comes from outside, so it is checked first. */
std::unique_ptr<juce::XmlElement> readSettingsXml (const juce::File& file)
{
    return ExternalXml::parseFile (file);
}
} // namespace

juce::File getSettingsFile()
{
    return productFile (SpecialFolders::getUserApplicationDataFolder(), "settings.xml");
}

void saveSettings()
{
    const auto file = getSettingsFile();
    if (file == juce::File())
        return;

    juce::XmlElement settings ("DravokSettings");
    settings.setAttribute ("lightMode", lightMode ? 1 : 0);
    file.getParentDirectory().createDirectory();
    settings.writeTo (file);
}

void loadSettings()
{
    const auto file = getSettingsFile();
    if (file == juce::File())
        return;

    // The root's tag is not checked: only the attribute matters.
    if (const auto settings = readSettingsXml (file))
        lightMode = settings->getBoolAttribute ("lightMode");
}

void openManual()
{
    const auto manual = productFile (SpecialFolders::getCommonApplicationDataFolder(), "Dravok Manual.pdf");
    if (manual.existsAsFile())
        ShellOpen::openFile (manual);
    else
        ShellOpen::openWebAddress (WebAddresses::manualPage);
}
