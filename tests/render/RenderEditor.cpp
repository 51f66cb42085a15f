// Renders the editor into PNG files at 70 %, 100 % and 200 % and reports the time from the editor's construction
// to the end of its first paint.
//   DravokRenderEditor OUTPUT_DIR [--light] [--knobs min|centre|max] [--tuner]   headless: paints into images
//   DravokRenderEditor --faceplate OUTPUT_DIR  headless: a crop of the faceplate at render scale 4
//   DravokRenderEditor --memory PERCENT       headless: the bytes of one view's cached images
//   DravokRenderEditor --cold PERCENT         headless: one build, the first of the process
//   DravokRenderEditor --repaint PERCENT      headless: one full repaint of a built editor
//   DravokRenderEditor --window               on the display in DISPLAY: first paint of a real window
//   DravokRenderEditor --cpu SECONDS          on the display in DISPLAY: the process's CPU use beyond the audio
//                                             thread while a 100 % editor shows meters moving with a bass tone

#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"
#include "tests/ui/UiTestHelpers.h"
#include "tests/window/AudioThread.h"
#include "tests/window/TestDisplay.h"
#include "ui/KeldorBassEditor.h"
#include "ui/look/KeldorLookAndFeel.h"
#include "ui/painting/faceplate/FaceplateRender.h"
#include "ui/settings/Settings.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <iostream>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace
{
const float scales[] = { 0.7f, 1.0f, 2.0f };
constexpr int runsPerScale = 6;

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** Builds an editor at the scale and paints it once into an image, as a window's first paint does. */
double constructAndPaint (KeldorBassProcessor& processor, float scale, juce::Image& image)
{
    processor.uiScale = scale;
    const auto start = now();
    auto editor = std::make_unique<KeldorBassEditor> (processor);
    image = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
    }
    return now() - start;
}

/** Holds the editor in a window and notes when the window's first paint has drawn it. */
struct TimedContent : juce::Component
{
    void paintOverChildren (juce::Graphics&) override
    {
        if (firstPaintEnd == 0.0)
            firstPaintEnd = now();
    }
    void childBoundsChanged (juce::Component* child) override { setSize (child->getWidth(), child->getHeight()); }

    double firstPaintEnd = 0.0;
};

/** Builds an editor at the scale in a new window and waits for the window's first paint. */
double constructAndShow (KeldorBassProcessor& processor, float scale)
{
    processor.uiScale = scale;
    juce::DocumentWindow window ("Dravok", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    TimedContent content;

    const auto start = now();
    auto editor = std::make_unique<KeldorBassEditor> (processor);
    content.addAndMakeVisible (*editor);
    content.setSize (editor->getWidth(), editor->getHeight());
    window.setContentNonOwned (&content, true);
    window.setVisible (true);
    const bool painted = uitest::pumpUntil ([&] { return content.firstPaintEnd != 0.0; }, 5000);
    const auto elapsed = painted ? content.firstPaintEnd - start : -1.0;

    window.clearContentComponent();
    editor = nullptr;
    uitest::pumpMessages (50);
    return elapsed;
}

/** Puts every knob of the window at the same point of its travel. */
void setKnobs (KeldorBassProcessor& processor, float proportion)
{
    for (const char* id :
         { "input", "comp", "output", "ampDrive", "grind", "ampBass", "ampTreble", "ampPresence", "scoop" })
        processor.apvts.getParameter (id)->setValueNotifyingHost (proportion);
}

/** Times full repaints of one built editor into an image: the first and the median of the rest. */
void reportRepaints (float scale)
{
    KeldorBassProcessor processor;
    processor.uiScale = scale;
    KeldorBassEditor editor (processor);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    std::vector<double> times;
    for (int run = 0; run < 21; ++run)
    {
        juce::Graphics g (image);
        const auto start = now();
        editor.paintEntireComponent (g, true);
        times.push_back (now() - start);
    }
    const auto first = times.front();
    std::sort (times.begin() + 1, times.end());
    std::cout << "headless " << juce::roundToInt (scale * 100.0f) << " %: one full repaint of the editor "
              << juce::String (times[times.size() / 2 + 1], 2) << " ms (median of 20; first paint "
              << juce::String (first, 2) << " ms)\n";
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (!stream.openedOk() || !juce::PNGImageFormat().writeImageToStream (image, stream))
    {
        std::cerr << "could not write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return true;
}

/** The upper-left part of the plate with its badge, at render scale 4: a screw, the bevel, the wear, the badge. */
bool writeFaceplateCrop (const juce::File& outputDir)
{
    const auto images = renderFaceplateImages (4.0f, { 75, 160, 540, 514 }, { 0, 0, 690, 596 });
    juce::Image crop (juce::Image::ARGB, 1200, 960, true);
    {
        juce::Graphics g (crop);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (images.plate, 0, 0);
        g.drawImageAt (images.extras, 0, 0);
    }
    outputDir.createDirectory();
    return writePng (crop, outputDir.getChildFile ("faceplate-rs4-crop.png"));
}

size_t bytesOf (const juce::Image& image)
{
    if (image.isNull())
        return 0;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return (size_t) data.lineStride * (size_t) image.getHeight();
}

/** The cached images one view holds at the scale, once its faceplate is rendered for it and it has painted. */
void reportMemory (float scale)
{
    KeldorBassProcessor processor;
    processor.uiScale = scale;
    KeldorBassEditor editor (processor);
    editor.view.setRenderScale (scale);
    uitest::render (editor);
    const auto& v = editor.view;
    const std::pair<const char*, const juce::Image*> images[] = {
        { "plate", &v.faceplateImage },
        { "print layer", &v.printLayer },
        { "badge", &v.faceplateExtras },
        { "glow", &v.glowImage },
        { "backdrop", &v.backgroundTexture },
        { "grain", &v.grainTile },
        { "under-children layer", &v.layers.under.image },
        { "shade layer", &v.layers.shade.image },
        { "grain layer", &v.layers.grain.image },
    };
    size_t total = 0;
    std::cout << "cached images of one view at " << juce::roundToInt (scale * 100.0f) << " %:";
    for (const auto& [name, image] : images)
    {
        total += bytesOf (*image);
        std::cout << " " << name << " " << juce::String ((double) bytesOf (*image) / 1.0e6, 2) << " MB,";
    }
    std::cout << " total " << juce::String ((double) total / 1.0e6, 1) << " MB\n";
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1.0e-6 + (double) usage.ru_stime.tv_sec +
           (double) usage.ru_stime.tv_usec * 1.0e-6;
}

/** Shows a 100 % editor in a window while a looping bass pluck plays through the processor at a 48 kHz device's
    pace; reports the process's CPU time beyond the audio thread's as a share of one core. */
void reportCpu (double seconds)
{
    KeldorBassProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.uiScale = 1.0f;
    auto editor = std::make_unique<KeldorBassEditor> (processor);
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    uitest::pumpUntil ([&] { return editor->isShowing(); }, 2000);
    uitest::pumpMessages (1000);

    const auto cpuStart = processCpuSeconds();
    const auto wallStart = now();
    AudioThread audio (processor, testsignals::tunedPluck (55.0, 48000.0, 72000, 0.3, 0.6f, 5u));

    // The framework's own message loop, which waits for events as a host's does, until the time is up.
    struct Watch : juce::Timer
    {
        Watch (KeldorBassEditor& e, double endTime)
            : editor (e)
            , end (endTime)
        {
            startTimer (33);
        }
        void timerCallback() override
        {
            lowest = std::min (lowest, editor.view.inMeter.level);
            highest = std::max (highest, editor.view.inMeter.level);
            if (now() >= end)
                juce::MessageManager::getInstance()->stopDispatchLoop();
        }
        KeldorBassEditor& editor;
        double end;
        float lowest = 1.0f, highest = 0.0f;
    } watch (*editor, wallStart + seconds * 1000.0);
    juce::MessageManager::getInstance()->runDispatchLoop();
    const float lowest = watch.lowest, highest = watch.highest;
    audio.join();
    const auto audioCpu = audio.cpuSeconds;
    const auto wall = (now() - wallStart) / 1000.0;
    const auto cpu = processCpuSeconds() - cpuStart;
    std::cout << "window 100 %, meters moving (input meter between " << juce::String (lowest, 2) << " and "
              << juce::String (highest, 2) << "): CPU beyond the audio thread "
              << juce::String (100.0 * (cpu - audioCpu) / wall, 2) << " % of one core (audio thread "
              << juce::String (100.0 * audioCpu / wall, 2) << " %, over " << juce::String (wall, 1) << " s)\n";
    editor->removeFromDesktop();
}

struct Times
{
    double first, median;
};

Times summarise (std::vector<double> times)
{
    const auto first = times.front();
    std::sort (times.begin() + 1, times.end());
    return { first, times[1 + (times.size() - 1) / 2] };
}

void report (const juce::String& what, float scale, Times t)
{
    std::cout << what << " " << juce::roundToInt (scale * 100.0f) << " %: construction to first paint "
              << juce::String (t.first, 1) << " ms at the first build, then median " << juce::String (t.median, 1)
              << " ms\n";
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: DravokRenderEditor OUTPUT_DIR [--light] [--knobs min|centre|max] | --cold PERCENT | "
                     "--repaint PERCENT | --window\n";
        return 2;
    }

    const juce::String firstArgument (argv[1]);
    const bool inWindow = firstArgument == "--window";
    if (inWindow || firstArgument == "--cpu")
        testdisplay::ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String knobs;
    bool tuner = false;
    for (int i = 2; i < argc; ++i)
    {
        const juce::String option (argv[i]);
        if (option == "--light")
            lightMode = true;
        else if (option == "--knobs" && i + 1 < argc)
            knobs = argv[++i];
        else if (option == "--tuner")
            tuner = true;
    }

    if (firstArgument == "--cpu" && argc > 2)
    {
        reportCpu (juce::String (argv[2]).getDoubleValue());
        return 0;
    }

    if (firstArgument == "--faceplate" && argc > 2)
        return writeFaceplateCrop (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])) ? 0 : 1;

    if (firstArgument == "--memory" && argc > 2)
    {
        reportMemory ((float) juce::String (argv[2]).getIntValue() / 100.0f);
        return 0;
    }

    if (firstArgument == "--repaint" && argc > 2)
    {
        reportRepaints ((float) juce::String (argv[2]).getIntValue() / 100.0f);
        return 0;
    }

    if (firstArgument == "--cold" && argc > 2)
    {
        const auto scale = (float) juce::String (argv[2]).getIntValue() / 100.0f;
        KeldorBassProcessor processor;
        juce::Image image;
        const auto elapsed = constructAndPaint (processor, scale, image);
        std::cout << "headless " << argv[2] << " %, first editor of the process: construction to first paint "
                  << juce::String (elapsed, 1) << " ms (fonts and caches included)\n";
        return 0;
    }

    // The typefaces load once per process, at the first editor; timed on their own.
    const auto fontStart = now();
    KeldorLookAndFeel::getBoldTypeface();
    KeldorLookAndFeel::getMediumTypeface();
    std::cout << "typefaces loaded in " << juce::String (now() - fontStart, 1) << " ms (once per process)\n";

    KeldorBassProcessor processor;
    if (knobs.isNotEmpty())
        setKnobs (processor, knobs == "min" ? 0.0f : knobs == "max" ? 1.0f : 0.5f);
    processor.tunerEnabled = tuner;
    const auto outputDir = juce::File::getCurrentWorkingDirectory().getChildFile (firstArgument);
    if (!inWindow)
        outputDir.createDirectory();

    for (const float scale : scales)
    {
        std::vector<double> times;
        juce::Image image;
        for (int run = 0; run < runsPerScale; ++run)
            times.push_back (inWindow ? constructAndShow (processor, scale)
                                      : constructAndPaint (processor, scale, image));

        if (inWindow)
        {
            report ("window", scale, summarise (times));
            continue;
        }

        const auto name = "editor-" + juce::String (juce::roundToInt (scale * 100.0f)) + (lightMode ? "-light" : "") +
                          (knobs.isNotEmpty() ? "-" + knobs : juce::String()) + (tuner ? "-tuner" : "") + ".png";
        if (!writePng (image, outputDir.getChildFile (name)))
            return 1;
        report ("headless", scale, summarise (times));
    }
    return 0;
}
