// Runs a fixed stretch of audio through processBlock for one case, for an instruction count under callgrind:
//   valgrind --tool=callgrind --toggle-collect='KeldorBassProcessor::processBlock*'
//       build/bench/DravokCost RATE BLOCK mono|stereo grind-on|grind-off still|moving [SECONDS]
// Instructions per frame = the collected count / the frames it prints.

#include "bench/BenchSession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf (stderr, "usage: %s RATE BLOCK mono|stereo grind-on|grind-off still|moving [SECONDS]\n", argv[0]);
        return 2;
    }

    BenchCase c;
    c.sampleRate = std::atof (argv[1]);
    c.blockSize = std::atoi (argv[2]);
    c.stereoInput = std::strcmp (argv[3], "stereo") == 0;
    c.grindOn = std::strcmp (argv[4], "grind-on") == 0;
    c.moving = std::strcmp (argv[5], "moving") == 0;
    const double seconds = argc > 6 ? std::atof (argv[6]) : 1.0;
    if (c.sampleRate <= 0.0 || c.blockSize <= 0 || seconds <= 0.0)
        return 2;

    juce::ScopedJuceInitialiser_GUI juce;
    BenchSession session (c);

    const long blocks = (long) (seconds * c.sampleRate) / c.blockSize;
    float sink = 0.0f;
    for (long b = 0; b < blocks; ++b)
        sink += session.processNextBlock()[0];

    std::printf ("%s frames %ld (%g)\n", c.name().c_str(), blocks * c.blockSize, (double) sink);
    return 0;
}
