#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <stdexcept>

/** A new, empty folder of its own in the temporary folder. Test processes run in parallel: each folder is
    created atomically under its own name. */
inline juce::File makeUniqueTemporaryFolder (const char* prefix)
{
    auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile (juce::String (prefix) + "-XXXXXX")
                    .getFullPathName()
                    .toStdString();
    if (mkdtemp (path.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary folder");
    return juce::File (path);
}
