#include "ui/painting/RandomJump.h"

juce::Random randomAfterDraws (juce::int64 seed, juce::uint64 draws)
{
    // juce::Random is the linear congruential step x -> a x + c modulo 2^48; n steps compose to x -> A x + C, built
    // from the step's powers of two.
    constexpr juce::uint64 mask = (juce::uint64 (1) << 48) - 1;
    juce::uint64 a = 0x5deece66d, c = 11, multiplier = 1, increment = 0;
    for (; draws > 0; draws >>= 1)
    {
        if ((draws & 1) != 0)
        {
            multiplier = (multiplier * a) & mask;
            increment = (increment * a + c) & mask;
        }
        c = ((a + 1) * c) & mask;
        a = (a * a) & mask;
    }
    return juce::Random ((juce::int64) ((multiplier * (juce::uint64) seed + increment) & mask));
}
