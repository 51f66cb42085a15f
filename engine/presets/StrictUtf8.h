#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>

/** The character that starts at p, with p moved past it; nothing for bytes that are no strict UTF-8: a stray or
    missing continuation byte, an overlong form, a surrogate or a value above U+10FFFF. Needs p < end. */
std::optional<juce::uint32> readStrictUtf8 (const unsigned char*& p, const unsigned char* end);

/** True when the bytes are characters in strict UTF-8 from the first to the last. */
bool isStrictUtf8 (std::string_view bytes);
