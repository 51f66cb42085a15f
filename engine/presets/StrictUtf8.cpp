#include "engine/presets/StrictUtf8.h"

std::optional<juce::uint32> readStrictUtf8 (const unsigned char*& p, const unsigned char* end)
{
    const juce::uint32 first = *p++;
    if (first < 0x80)
        return first;

    int extra = 0;
    juce::uint32 c = 0, lowest = 0;
    if ((first & 0xE0) == 0xC0)
        extra = 1, c = first & 0x1F, lowest = 0x80;
    else if ((first & 0xF0) == 0xE0)
        extra = 2, c = first & 0x0F, lowest = 0x800;
    else if ((first & 0xF8) == 0xF0)
        extra = 3, c = first & 0x07, lowest = 0x10000;
    else
        return std::nullopt;

    if (end - p < extra)
        return std::nullopt;

    for (int i = 0; i < extra; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;

    if (c < lowest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return std::nullopt;
    return c;
}

bool isStrictUtf8 (std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes.data());
    const auto* end = p + bytes.size();
    while (p < end)
        if (!readStrictUtf8 (p, end).has_value())
            return false;
    return true;
}
