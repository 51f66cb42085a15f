#pragma once

#include <juce_graphics/juce_graphics.h>

/** An image on the very pixels of image that tells no listener of its changes: contexts and bitmap data on several
    threads at once can write to parts of it that do not overlap, which the framework's own image, announcing every
    write to its listener list, does not allow. It keeps image alive; image must not be drawn into meanwhile. */
juce::Image sharedPixelsOf (const juce::Image& image);
