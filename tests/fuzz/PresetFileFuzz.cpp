// Any bytes as a user preset file: loading never hangs, crashes or reads a file outside the preset folder, a
// refused file changes nothing, and a loaded preset saved again loads to the same values.
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& environment = FuzzEnvironment::get();
    const auto folder = environment.presetFolder();
    folder.createDirectory();
    FUZZ_CHECK (folder.getChildFile ("Fuzz.dravok").replaceWithData (data, size));

    KeldorBassProcessor processor;
    processor.setCurrentProgram (2);
    const auto before = stateOf (processor);
    if (!processor.loadUserPreset ("Fuzz"))
    {
        FUZZ_CHECK (stateOf (processor) == before);
        return 0;
    }

    const auto loaded = valuesOf (processor);
    const auto reference = processor.presetReference;
    FUZZ_CHECK (processor.saveUserPreset ("Again"));
    FUZZ_CHECK (processor.loadUserPreset ("Again"));
    FUZZ_CHECK (valuesOf (processor) == loaded);

    // The reference of the file as loaded, rebuilt from its own file.
    FUZZ_CHECK (processor.loadUserPreset ("Fuzz"));
    FUZZ_CHECK (processor.presetReference == reference);
    return 0;
}
