#include "engine/FactoryPresets.h"
#include "engine/KeldorBassProcessor.h"

#include <cmath>

void KeldorBassProcessor::rebuildPresetReference()
{
    presetReference.clear();

    if (userPresetName.isNotEmpty())
    {
        const auto file = getUserPresetFile (userPresetName);
        if (file == juce::File())
            return;

        const auto xml = juce::parseXML (file);
        if (xml == nullptr)
            return;

        for (auto* child : xml->getChildIterator())
        {
            if (!child->getTagName().equalsIgnoreCase ("PARAM"))
                continue;

            const auto id = child->getStringAttribute ("id");
            const auto value = child->getDoubleAttribute ("value");
            if (id.isNotEmpty() && isPresetParameterId (id) && std::isfinite (value))
                presetReference.set (id, value);
        }
        return;
    }

    if ((unsigned int) factoryPresetIndex < (unsigned int) getNumPrograms())
    {
        const auto& preset = factoryPresets[factoryPresetIndex];
        presetReference.set ("comp", (double) preset.comp);
        presetReference.set ("ampDrive", (double) preset.ampDrive);
        presetReference.set ("ampBass", (double) preset.ampBass);
        presetReference.set ("ampTreble", (double) preset.ampTreble);
        presetReference.set ("ampPresence", (double) preset.ampPresence);
        presetReference.set ("grind", (double) preset.grind);
        presetReference.set ("scoop", (double) preset.scoop);
        presetReference.set ("grindOn", preset.grindOn ? 1.0 : 0.0);
        presetReference.set ("cab", preset.cab ? 1.0 : 0.0);
    }
}

bool KeldorBassProcessor::isPresetModified() const
{
    for (const auto& entry : presetReference)
    {
        auto* parameter = apvts.getParameter (entry.name.toString());
        if (parameter == nullptr)
            continue;

        const auto current = parameter->convertFrom0to1 (parameter->getValue());
        const auto reference = (float) (double) entry.value;
        if (std::abs (current - reference) > 0.006f)
            return true;
    }
    return false;
}
