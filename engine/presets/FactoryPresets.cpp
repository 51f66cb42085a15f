#include "engine/presets/FactoryPresets.h"

#include "engine/KeldorBassProcessor.h"

// clang-format off
const FactoryPreset factoryPresets[numFactoryPresets] = {
    //  name               comp    drive   bass    treble  presence grind  scoop   grindOn cab
    { "Default",           8.0f,   5.0f,   8.5f,   5.0f,   5.0f,    5.0f,  2.0f,   true,   false },
    { "Articulate Rock",   10.0f,  5.84f,  8.55f,  6.92f,  6.99f,   5.37f, 6.2f,   true,   false },
    { "Big Grind",         8.0f,   5.0f,   10.0f,  6.92f,  5.0f,    7.05f, 10.0f,  true,   false },
    { "2000s Pop Punk",    10.0f,  5.84f,  8.55f,  6.92f,  6.99f,   3.13f, 6.2f,   false,  false },
    { "Grind God",         8.0f,   10.0f,  7.91f,  5.07f,  5.12f,   10.0f, 7.15f,  true,   false },
    { "Scooper",           10.0f,  10.0f,  7.01f,  0.0f,   0.0f,    10.0f, 7.15f,  true,   false },
};
// clang-format on

int KeldorBassProcessor::getNumPrograms()
{
    return numFactoryPresets;
}

int KeldorBassProcessor::getCurrentProgram()
{
    return factoryPresetIndex.load();
}

std::array<PresetValue, 9> getPresetValues (const FactoryPreset& preset)
{
    return { { { "comp", preset.comp },
               { "ampDrive", preset.ampDrive },
               { "ampBass", preset.ampBass },
               { "ampTreble", preset.ampTreble },
               { "ampPresence", preset.ampPresence },
               { "grind", preset.grind },
               { "scoop", preset.scoop },
               { "grindOn", preset.grindOn ? 1.0f : 0.0f },
               { "cab", preset.cab ? 1.0f : 0.0f } } };
}

void KeldorBassProcessor::setCurrentProgram (int index)
{
    // Unsigned, so that every negative index is out of range too.
    if ((unsigned int) index >= (unsigned int) getNumPrograms())
        return;

    {
        const std::scoped_lock lock (presetLock);
        factoryPresetIndex = index;
        userPresetName = {};
    }

    for (const auto& entry : getPresetValues (factoryPresets[index]))
        setParameterPlainValue (entry.id, entry.value);

    rebuildPresetReference();
}

const juce::String KeldorBassProcessor::getProgramName (int index)
{
    if ((unsigned int) index >= (unsigned int) getNumPrograms())
        return {};

    return factoryPresets[index].name;
}
