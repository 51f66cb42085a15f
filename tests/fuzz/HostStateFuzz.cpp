// Any bytes as a host state: a restore never hangs, crashes or reads a file outside the preset folder, and
// whatever it accepts reads back the same once saved.
#include "engine/presets/ExternalXml.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    KeldorBassProcessor first;
    const auto untouched = stateOf (first);
    first.setStateInformation (data, (int) size);
    const auto saved = stateOf (first);

    if (ExternalXml::parseBinary (data, (int) size) == nullptr)
        FUZZ_CHECK (saved == untouched);

    KeldorBassProcessor second;
    second.setCurrentProgram (3);
    second.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto again = stateOf (second);
    if (again != saved)
        std::fprintf (stderr, "saved:   %s\nreloaded: %s\n", saved.toString().toRawUTF8() + 8,
                      again.toString().toRawUTF8() + 8);
    FUZZ_CHECK (again == saved);
    FUZZ_CHECK (valuesOf (second) == valuesOf (first));
    FUZZ_CHECK (second.userPresetName == first.userPresetName);
    FUZZ_CHECK (second.presetReference == first.presetReference);
    return 0;
}
