// CPU that the open editor costs beyond the audio thread: the real editor in a window on the X display in
// DRAVOK_TEST_DISPLAY (Xvfb), a bass tone fed through processBlock on a thread of its own at real time, for a
// stretch of seconds. Prints the process's CPU time minus the audio thread's own, as % of one core.
//
//   DravokEditorCpu [--scale 100|200] [--tuner on|off] [--tone steady|vibrato] [--seconds 15]

#include "engine/KeldorBassProcessor.h"
#include "tests/TestHome.h"
#include "tests/window/AudioThread.h"
#include "tests/window/EditorWindow.h"
#include "tests/window/TestDisplay.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <pthread.h>
#include <time.h>

namespace
{
struct Options
{
    int percent = 100;
    bool tuner = true;
    bool vibrato = false;
    double seconds = 15.0;
};

Options parse (int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--scale")
            o.percent = std::stoi (value);
        else if (key == "--tuner")
            o.tuner = value == "on";
        else if (key == "--tone")
            o.vibrato = value == "vibrato";
        else if (key == "--seconds")
            o.seconds = std::stod (value);
    }
    return o;
}

/** An A string held at a constant level, its fundamental and two harmonics; with vibrato its pitch swings
    +-20 cents once every two seconds. Four seconds long, so that the loop joins without a step. */
std::vector<float> bassTone (bool vibrato)
{
    constexpr double rate = 48000.0, base = 55.0, twoPi = 6.283185307179586;
    std::vector<float> signal ((size_t) (4.0 * rate));
    double phase = 0.0;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const double t = (double) i / rate;
        const double cents = vibrato ? 20.0 * std::sin (twoPi * 0.5 * t) : 0.0;
        phase += twoPi * base * std::pow (2.0, cents / 1200.0) / rate;
        signal[i] = (float) (0.35 * std::sin (phase) + 0.12 * std::sin (2.0 * phase) + 0.05 * std::sin (3.0 * phase));
    }
    return signal;
}

/** Runs the message loop for a while as an application's does: waiting for the next event, not polling. */
void runMessageLoop (double milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::detail::dispatchNextMessageOnSystemQueue (false);
}

double seconds (clockid_t clock)
{
    timespec t{};
    clock_gettime (clock, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parse (argc, argv);
    const ScopedTestHome home;
    if (!testdisplay::useTestDisplay())
    {
        std::fprintf (stderr, "DRAVOK_TEST_DISPLAY names no X display\n");
        return 1;
    }
    const juce::ScopedJuceInitialiser_GUI juce;

    double percentOfCore = 0.0;
    {
        KeldorBassProcessor processor;
        processor.uiScale = (float) options.percent / 100.0f;
        processor.tunerEnabled = options.tuner;
        processor.prepareToPlay (48000.0, 512);
        EditorWindow window (processor);
        AudioThread audio (processor, bassTone (options.vibrato));

        // settle: the first paints, the faceplate, a full tuner history
        runMessageLoop (1500.0);

        clockid_t audioClock{};
        pthread_getcpuclockid (audio.thread.native_handle(), &audioClock);
        const double wall0 = juce::Time::getMillisecondCounterHiRes() * 1.0e-3;
        const double process0 = seconds (CLOCK_PROCESS_CPUTIME_ID), audio0 = seconds (audioClock);
        runMessageLoop (options.seconds * 1000.0);
        const double process1 = seconds (CLOCK_PROCESS_CPUTIME_ID), audio1 = seconds (audioClock);
        const double wall1 = juce::Time::getMillisecondCounterHiRes() * 1.0e-3;

        percentOfCore = 100.0 * ((process1 - process0) - (audio1 - audio0)) / (wall1 - wall0);
        std::printf ("scale %d %%, tuner %s, %s tone: %.2f %% of a core beyond the audio thread (audio thread "
                     "%.2f %%), over %.1f s\n",
                     options.percent, options.tuner ? "on" : "off", options.vibrato ? "vibrato" : "steady",
                     percentOfCore, 100.0 * (audio1 - audio0) / (wall1 - wall0), wall1 - wall0);
    }
    return 0;
}
