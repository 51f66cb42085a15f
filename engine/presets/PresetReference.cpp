#include "engine/KeldorBassProcessor.h"
#include "engine/NumberText.h"
#include "engine/presets/ExternalXml.h"
#include "engine/presets/FactoryPresets.h"

#include <cmath>

void KeldorBassProcessor::rebuildPresetReference()
{
    // built aside, so that the lock is never held while a file is read
    const auto name = getUserPresetName();
    const int index = factoryPresetIndex.load();
    juce::NamedValueSet reference;

    if (name.isNotEmpty())
    {
        const auto file = getUserPresetFile (name);
        if (const auto xml = file != juce::File() ? ExternalXml::parseFile (file) : nullptr)
        {
            for (auto* child : xml->getChildIterator())
            {
                if (!child->getTagName().equalsIgnoreCase ("PARAM"))
                    continue;

                const auto id = child->getStringAttribute ("id");
                const auto value = readFiniteNumber (child->getStringAttribute ("value"));
                if (id.isNotEmpty() && isPresetParameterId (id) && value.has_value())
                    reference.set (id, *value);
            }
        }
    }
    else if ((unsigned int) index < (unsigned int) getNumPrograms())
    {
        for (const auto& entry : getPresetValues (factoryPresets[index]))
            reference.set (entry.id, (double) entry.value);
    }

    const std::scoped_lock lock (presetLock);
    presetReference = std::move (reference);
}

bool KeldorBassProcessor::isPresetModified() const
{
    const std::scoped_lock lock (presetLock);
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

juce::String KeldorBassProcessor::getUserPresetName() const
{
    const std::scoped_lock lock (presetLock);
    return userPresetName;
}
