#include "tests/TemporaryFolder.h"
#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace
{
/** The plug-in's part of a host state: the IComponent chunk the host keeps for it. */
juce::String componentChunkOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    return xml != nullptr && xml->getChildByName ("IComponent") != nullptr
               ? xml->getChildByName ("IComponent")->getAllSubText()
               : juce::String();
}

/** A host state whose IComponent chunk is these bytes, as a project file from outside would hold it. */
juce::MemoryBlock hostStateHolding (const juce::MemoryBlock& componentState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (state, blob);
    return blob;
}

/** HOME pointing at a new empty folder while it lives: the plug-in finds its preset folder below it. */
struct ScopedHome
{
    ScopedHome() { setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1); }
    ~ScopedHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File presetFolder() const { return folder.getChildFile (".config/Audio/Presets/Quenmire/Dravok"); }

    juce::String previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    juce::File folder = makeUniqueTemporaryFolder ("dravok-host-home");
};
} // namespace

TEST (Vst3StateSafety, StatesThatOnceHungOrCrashedTheHostChangeNothing)
{
    const ScopedHome home;
    HostedPlugin plugin;

    // Reproducers of the fuzz targets, with the program each restores; none: the state is refused and changes nothing.
    const std::pair<const char*, std::optional<int>> cases[] = {
        { "instruction-loop", {} },
        { "self-referencing-entity", {} },
        { "nesting-30000", {} },
        { "doctype-dev-zero", {} },
        { "doctype-etc-hostname", {} },
        { "invalid-utf8-at-end", {} },
        { "invalid-utf8-in-number", {} },
        { "length-negative", {} },
        { "eight-bytes", {} },
        // Sound states naming presets outside the folder: restored, and nothing outside is read.
        { "user-preset-outside", 1 },
        { "user-preset-home", 1 },
        { "length-past-the-end", 2 },
    };
    for (const auto& [name, program] : cases)
    {
        SCOPED_TRACE (name);
        plugin->setCurrentProgram (4);
        const auto before = componentChunkOf (*plugin);
        ASSERT_TRUE (before.isNotEmpty());

        juce::MemoryBlock bytes;
        ASSERT_TRUE (juce::File (DRAVOK_FUZZ_REPRODUCERS "/host-state").getChildFile (name).loadFileAsData (bytes));
        const auto blob = hostStateHolding (bytes);
        plugin->setStateInformation (blob.getData(), (int) blob.getSize());
        if (program.has_value())
        {
            EXPECT_EQ (plugin->getCurrentProgram(), *program);
        }
        else
        {
            EXPECT_EQ (componentChunkOf (*plugin), before);
            EXPECT_EQ (plugin->getCurrentProgram(), 4);
        }
    }
}

TEST (Vst3StateSafety, AStateWhoseFrameworkTrailerDoesNotFitInItChangesNothing)
{
    const ScopedHome home;
    HostedPlugin plugin;
    plugin->setCurrentProgram (4);
    plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
    const auto before = componentChunkOf (*plugin);
    ASSERT_TRUE (before.isNotEmpty());

    const auto reproducer = [] (const char* name)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (juce::File (DRAVOK_FUZZ_REPRODUCERS "/host-state").getChildFile (name).loadFileAsData (bytes));
        return bytes;
    };
    const auto restore = [&plugin] (const juce::MemoryBlock& componentState)
    {
        const auto blob = hostStateHolding (componentState);
        plugin->setStateInformation (blob.getData(), (int) blob.getSize());
    };

    // Each ends in the trailer's size field and "JUCEPrivateData"; the size does not fit in front of them.
    for (const auto* name : { "vst3-private-size-bit-flipped", "vst3-private-size-huge", "vst3-private-size-1000" })
    {
        SCOPED_TRACE (name);
        restore (reproducer (name));
        EXPECT_EQ (componentChunkOf (*plugin), before);
        EXPECT_EQ (plugin->getCurrentProgram(), 4);
        EXPECT_EQ (plugin->getBypassParameter()->getValue(), 1.0f);
    }

    // The saved state the first was made from, its bit put back (2^32 in the size field in front of the magic):
    // the program and the bypass it holds are restored.
    auto saved = reproducer ("vst3-private-size-bit-flipped");
    ASSERT_EQ (saved.getSize(), 525u);
    saved[525 - 15 - 8 + 4] ^= 1;
    restore (saved);
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    EXPECT_EQ (plugin->getBypassParameter()->getValue(), 0.0f);
}

TEST (Vst3StateSafety, AProjectNamingAPresetFileFromOutsideReadsNothingOutsideTheFolder)
{
    const ScopedHome home;
    const auto folder = home.presetFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto fifo = home.folder.getChildFile ("fifo");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Parsed as they are, the first would fill the memory and the second block for ever.
    const auto preset = [] (const juce::String& system)
    {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE DRAVOK_PRESET SYSTEM \"" + system +
               "\">\n<DRAVOK_PRESET><PARAM id=\"comp\" value=\"1.0\"/></DRAVOK_PRESET>\n";
    };
    folder.getChildFile ("Zero.dravok").replaceWithText (preset ("/dev/zero"));
    folder.getChildFile ("Fifo.dravok").replaceWithText (preset (fifo.getFullPathName()));

    HostedPlugin plugin;
    for (const auto* name : { "Zero", "Fifo" })
    {
        SCOPED_TRACE (name);
        // The state itself is sound: its parameters are restored, the preset it names only marks the current one.
        juce::MemoryOutputStream text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE userPreset=\"" << name
             << "\" factoryPreset=\"0\" uiScale=\"1.0\"><PARAM id=\"comp\" value=\"3.0\"/></STATE>";
        juce::MemoryOutputStream component;
        component.writeInt (0x21324356);
        component.writeInt ((int) text.getDataSize());
        component.write (text.getData(), text.getDataSize());
        component.writeByte (0);

        const auto blob = hostStateHolding (component.getMemoryBlock());
        plugin->setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_NEAR (plugin->getParameters()[0]->getValue(), 0.3f, 1.0e-6f);
        plugin->getParameters()[0]->setValueNotifyingHost (0.9f);
    }
}
