#pragma once

#include "engine/KeldorBassProcessor.h"
#include "platform/SpecialFolders.h"
#include "tests/TemporaryFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A temporary folder standing in for both application-data folders while it lives. */
struct TemporaryAppData
{
    TemporaryAppData()
        : root (makeUniqueTemporaryFolder ("dravok-test"))
        , user (root.getChildFile ("user"))
        , common (root.getChildFile ("common"))
        , folders (user, common)
    {
    }

    ~TemporaryAppData() { root.deleteRecursively(); }

    /** Where the preset files of this folder belong. */
    juce::File presetFolder() const { return user.getChildFile ("Audio/Presets/Quenmire/Dravok"); }

    /** The older place of the preset files. */
    juce::File olderPresetFolder() const { return user.getChildFile ("Audio/Presets/Dravok"); }

    /** Writes a file (and its folders) with this exact text. */
    static void write (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }

    juce::File root, user, common;
    SpecialFolders::ScopedOverride folders;
};

/** The plain value of a parameter as the processor's own range gives it. */
inline float plainValue (const KeldorBassProcessor& processor, const char* id)
{
    auto* parameter = processor.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

/** Sets a parameter to a plain value as a host would (normalised, notified). */
inline void setPlainValue (KeldorBassProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Everything a preset or state change can touch, to compare before and after. */
struct ProcessorSnapshot
{
    explicit ProcessorSnapshot (const KeldorBassProcessor& processor)
        : name (processor.userPresetName)
        , index (processor.factoryPresetIndex)
        , scale (processor.uiScale)
        , reference (processor.presetReference)
    {
        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());
    }

    bool operator== (const ProcessorSnapshot& other) const
    {
        return name == other.name && index == other.index && scale == other.scale && reference == other.reference &&
               values == other.values;
    }

    juce::String name;
    int index;
    float scale;
    juce::NamedValueSet reference;
    std::vector<float> values;
};
