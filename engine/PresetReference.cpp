/*
 * Records the parameter values of the loaded preset, from the user preset's XML if one is named,
 * else from the factory table, and later compares the live parameters with them.
 */
#include "engine/ExternalXml.h"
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

        const auto xml = ExternalXml::parseFile (file);
        if (xml == nullptr)
            return;

        for (auto* child : xml->getChildIterator())
        {
            if (!child->getTagName().equalsIgnoreCase ("PARAM"))
                continue;

            const auto id = child->getStringAttribute ("id");
            const auto value = child->getDoubleAttribute ("value");
            // A NaN reference would never count as modified and an infinite one always would, so
            // neither is kept.
            if (id.isNotEmpty() && isPresetParameterId (id) && std::isfinite (value))
                presetReference.set (id, value);
        }
        return;
    }

    // A negative index becomes a huge unsigned number, so one comparison rejects both ends.
    if ((unsigned int) factoryPresetIndex < (unsigned int) getNumPrograms())
    {
        for (const auto& entry : getPresetValues (factoryPresets[factoryPresetIndex]))
            presetReference.set (entry.id, (double) entry.value);
    }
}

// An empty reference, as left when the preset file can't be parsed, counts as unmodified.
bool KeldorBassProcessor::isPresetModified() const
{
    for (const auto& entry : presetReference)
    {
        auto* parameter = apvts.getParameter (entry.name.toString());
        if (parameter == nullptr)
            continue;

        const auto current = parameter->convertFrom0to1 (parameter->getValue());
        const auto reference = (float) (double) entry.value;
        // The tolerance is in the parameter's own units: against 5.0, 5.005 passes and 5.01 counts
        // as modified.
        if (std::abs (current - reference) > 0.006f)
            return true;
    }
    return false;
}
