#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The module's own interfaces, for calls of other hosts that JUCE's hosting does not make.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

/** The built Dravok.vst3, loaded from disk through JUCE's VST3 hosting. */
class HostedPlugin
{
public:
    HostedPlugin()
    {
        juce::String error;
        instance = format.createInstanceFromDescription (describe(), 48000.0, 512, error);
        if (instance == nullptr)
            throw std::runtime_error (("could not load Dravok.vst3: " + error).toStdString());
    }

    /** The bundle's description as the host scans it. */
    static juce::PluginDescription describe()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, DRAVOK_VST3_BUNDLE);
        if (found.isEmpty())
            throw std::runtime_error ("no plug-in found in " DRAVOK_VST3_BUNDLE);
        /* Returned by value, because the array deletes its descriptions on return. */
        return *found.getFirst();
    }

    /** The module's own component. */
    Steinberg::Vst::IComponent& component() const
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { found = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* found = nullptr;
        } visitor;
        instance->getExtensions (visitor);
        if (visitor.found == nullptr)
            throw std::runtime_error ("no IComponent");
        return *visitor.found;
    }

    juce::AudioPluginInstance* operator->() const { return instance.get(); }
    juce::AudioPluginInstance& operator*() const { return *instance; }

private:
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
