#pragma once

// Preset files and menu readings shared by the selector's headless and window tests.

#include "tests/engine/PresetTestSupport.h"
#include "ui/controls/PresetBox.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace presettest
{
/** Writes a user preset file of that name holding these plain values. */
inline juce::File writeUserPreset (const TemporaryAppData& appData, const juce::String& name,
                                   std::initializer_list<std::pair<const char*, double>> values)
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DRAVOK_PRESET name=\"" + name + "\">\n";
    for (const auto& [id, value] : values)
        text << "  <PARAM id=\"" << id << "\" value=\"" << juce::String (value, 2) << "\"/>\n";
    text << "</DRAVOK_PRESET>\n";

    const auto file = appData.presetFolder().getChildFile (name + ".dravok");
    TemporaryAppData::write (file, text);
    return file;
}

/** One line of the box's menu: its id and text, "-" for a separator, "# text" for a heading. */
inline std::vector<std::pair<int, juce::String>> menuOf (PresetBox& box)
{
    std::vector<std::pair<int, juce::String>> lines;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu(), true); it.next();)
    {
        const auto& item = it.getItem();
        lines.emplace_back (item.itemID, item.isSeparator       ? juce::String ("-")
                                         : item.isSectionHeader ? "# " + item.text
                                                                : item.text);
    }
    return lines;
}
} // namespace presettest
