#include "engine/presets/CleanPresetName.h"

namespace
{
// A file name holds at most 255 bytes on the common file systems, the extension included.
constexpr int maxFileNameBytes = 255;

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

juce::String withoutControlCharacters (const juce::String& name)
{
    juce::String result;
    for (auto p = name.getCharPointer(); !p.isEmpty();)
        if (const auto c = p.getAndAdvance(); !isControlCharacter (c))
            result += c;
    return result;
}

/** The longest start of the name, in whole characters, of at most maxBytes bytes of UTF-8. */
juce::String limitedToBytes (const juce::String& name, int maxBytes)
{
    int bytes = 0, characters = 0;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++characters)
    {
        bytes += (int) juce::CharPointer_UTF8::getBytesRequiredFor (p.getAndAdvance());
        if (bytes > maxBytes)
            return name.substring (0, characters);
    }
    return name;
}
} // namespace

juce::String cleanPresetName (const juce::String& name)
{
    auto clean = juce::File::createLegalFileName (withoutControlCharacters (name).trim()).trim();

    // A leading "~" names a home folder to the framework's path functions.
    while (clean.startsWithChar ('~'))
        clean = clean.substring (1).trimStart();

    const auto extensionBytes = (int) juce::String (presetExtension).getNumBytesAsUTF8();
    clean = limitedToBytes (clean, maxFileNameBytes - extensionBytes).trimEnd();

    // "." and ".." name folders, not presets.
    if (clean.containsOnly ("."))
        return {};

    return clean;
}

bool isCleanPresetName (const juce::String& name)
{
    return name.isNotEmpty() && cleanPresetName (name) == name;
}

bool isLoadablePresetName (const juce::String& name)
{
    return name.isNotEmpty() && !name.containsAnyOf ("/\\") && name != "." && name != ".." &&
           !name.startsWithChar ('~');
}
