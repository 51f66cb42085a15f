// Renders the editor into PNG files at 70 %, 100 % and 200 % and reports the time from the editor's construction
// to the end of its first paint.
//   DravokRenderEditor OUTPUT_DIR [--light]   headless: paints into images
//   DravokRenderEditor --cold PERCENT         headless: one build, the first of the process
//   DravokRenderEditor --window               on the display in DISPLAY: first paint of a real window

#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "tests/window/TestDisplay.h"
#include "ui/KeldorBassEditor.h"
#include "ui/KeldorLookAndFeel.h"
#include "ui/Settings.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <iostream>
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
        std::cerr << "usage: DravokRenderEditor OUTPUT_DIR [--light] | --cold PERCENT | --window\n";
        return 2;
    }

    const juce::String firstArgument (argv[1]);
    const bool inWindow = firstArgument == "--window";
    if (inWindow)
        testdisplay::ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI juce;
    lightMode = argc > 2 && juce::String (argv[2]) == "--light";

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

        const auto name =
            "editor-" + juce::String (juce::roundToInt (scale * 100.0f)) + (lightMode ? "-light" : "") + ".png";
        const auto file = outputDir.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        if (!stream.openedOk() || !juce::PNGImageFormat().writeImageToStream (image, stream))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
        report ("headless", scale, summarise (times));
    }
    return 0;
}
