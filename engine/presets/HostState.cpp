#include "engine/KeldorBassProcessor.h"
#include "engine/NumberText.h"
#include "engine/presets/ExternalXml.h"

#include <cmath>

void KeldorBassProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();

    // A value a host made NaN or infinite is left out: restoring the state keeps that parameter as it is.
    // The text of a parameter this version does not know is read here too, never by the framework's reader.
    for (int i = state.getNumChildren(); --i >= 0;)
        if (!std::isfinite (readNumber (state.getChild (i).getProperty ("value", 0.0))))
            state.removeChild (i, nullptr);

    {
        const std::scoped_lock lock (presetLock);
        state.setProperty ("userPreset", userPresetName, nullptr);
        state.setProperty ("factoryPreset", factoryPresetIndex.load(), nullptr);
    }
    state.setProperty ("uiScale", (double) uiScale.load(), nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void KeldorBassProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return;

    const auto xml = ExternalXml::parseBinary (data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    // The tree keeps the types the value-tree state uses, whatever their case in the text, and only its
    // "PARAM" children: the value-tree state would take a parameter's value from any child with its ID.
    const auto parsed = juce::ValueTree::fromXml (*xml);
    juce::ValueTree restored (apvts.state.getType());
    restored.copyPropertiesFrom (parsed, nullptr);

    for (const auto& child : parsed)
    {
        if (!child.getType().toString().equalsIgnoreCase ("PARAM"))
            continue;

        juce::ValueTree param ("PARAM");
        param.copyPropertiesFrom (child, nullptr);

        // The value-tree state reads the first child of an ID only; a later one would come back changed.
        const auto id = param.getProperty ("id").toString();
        auto* parameter = apvts.getParameter (id);
        if (parameter != nullptr && restored.getChildWithProperty ("id", id).isValid())
            continue;

        // A value that is missing or not a finite number keeps the parameter's present value. The value-tree
        // state is handed a number, limited to the float range, never text to read.
        if (parameter != nullptr)
        {
            const auto value =
                param.hasProperty ("value") ? readFiniteNumber (param.getProperty ("value")) : std::nullopt;
            param.setProperty ("value", value.value_or (parameter->convertFrom0to1 (parameter->getValue())), nullptr);
        }

        restored.appendChild (param, nullptr);
    }

    // The value-tree state would set a parameter the state does not name to its default; it keeps its value.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (!restored.getChildWithProperty ("id", ranged->getParameterID()).isValid())
                restored.appendChild (
                    juce::ValueTree ("PARAM", { { "id", ranged->getParameterID() },
                                                { "value", ranged->convertFrom0to1 (ranged->getValue()) } }),
                    nullptr);

    {
        const std::scoped_lock lock (presetLock);
        userPresetName = restored.getProperty ("userPreset").toString();
        const auto index = readNumber (restored.getProperty ("factoryPreset", 0));
        factoryPresetIndex = std::isnan (index) ? 0 : (int) juce::jlimit (0.0, (double) (getNumPrograms() - 1), index);
    }

    const auto scale = readNumber (restored.getProperty ("uiScale", 1.0));
    uiScale = std::isnan (scale) ? 1.0f : (float) juce::jlimit (0.7, 2.0, scale);

    // the values are read from a copy: once replaced, the tree is also written by whoever saves the state
    const auto restoredValues = restored.createCopy();
    apvts.replaceState (restored);
    settleRestoredParameters (restoredValues);
    rebuildPresetReference();
}
