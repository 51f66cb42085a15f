/*
 * Stress test for preset state shared between two threads. One thread keeps saving and parsing the
 * state while the main thread switches, loads, restores and saves presets. A read counts as wrong
 * if the XML does not parse, or if a name or index is not one the main thread could have set.
 */
#include "tests/engine/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A host saves its state from threads of its own (autosave, undo) while the message thread changes presets.
TEST (PresetBookkeeping, TheStateReadOnAnotherThreadWhilePresetsChangeIsWhole)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    ASSERT_TRUE (processor.saveUserPreset ("Warm"));
    ASSERT_TRUE (processor.saveUserPreset ("A much longer name so that its text has a buffer of its own"));
    processor.setCurrentProgram (4);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    const juce::StringArray names{ "", "Warm", "A much longer name so that its text has a buffer of its own" };
    std::atomic<bool> stop{ false };
    std::atomic<int> reads{ 0 }, wrong{ 0 };

    // From here until join there must be no ASSERT in the main thread: an early return would
    // destroy a running std::thread, which terminates the process.
    std::thread host (
        [&]
        {
            while (!stop)
            {
                juce::MemoryBlock blob;
                processor.getStateInformation (blob);
                // JUCE's binary form puts 8 bytes of header before the XML text and a zero byte
                // after it, hence the offset of 8 and the length reduced by 9.
                const auto xml = juce::parseXML (
                    juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9));
                const auto index = xml != nullptr ? xml->getIntAttribute ("factoryPreset", -1) : -1;
                if (xml == nullptr || !names.contains (xml->getStringAttribute ("userPreset")) || index < 0 ||
                    index > 5 || !names.contains (processor.getUserPresetName()) || processor.getCurrentProgram() < 0 ||
                    processor.getCurrentProgram() > 5)
                    ++wrong;
                ++reads;
            }
        });

    // Goes on past 60 rounds until 20 reads are done, so a slow start of the other thread cannot
    // leave the changes unobserved.
    for (int round = 0; round < 60 || reads < 20; ++round)
    {
        processor.setCurrentProgram (round % 6);
        // Loads one preset and later saves under the other name: round 0 loads "Warm" and saves
        // the long name, round 1 the reverse.
        processor.loadUserPreset (names[1 + round % 2]);
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
        processor.saveUserPreset (names[2 - round % 2]);
        processor.isPresetModified();
    }
    stop = true;
    host.join();

    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (wrong.load(), 0);
}
