// Cost of the procedural picture: each faceplate pass at render scales 2, 3 and 4, the whole render, the
// backdrop texture, and what the first editor of a process spends on them between its construction and its first
// paint. The passes draw onto the images of one frame, as the render does.

#include "engine/KeldorBassProcessor.h"
#include "ui/KeldorBassEditor.h"
#include "ui/painting/BackdropPainting.h"
#include "ui/painting/faceplate/FaceplateCache.h"
#include "ui/painting/faceplate/FaceplateGlow.h"
#include "ui/painting/faceplate/FaceplateRender.h"
#include "ui/painting/faceplate/LogoBadge.h"
#include "ui/painting/faceplate/PanelBevel.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace juce::detail
{
// The framework's own step of its message loop, which the tests' helpers pump as well.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
// The panel spans y 160 to 674 and so reaches 78 units below the view, which ends at 596. Its 540
// x 514 size is repeated in timePass and must stay equal to it.
const juce::Rectangle<int> panelArea (75, 160, 540, 514);
const juce::Rectangle<int> viewBounds (0, 0, 690, 596);

using Pass = std::function<void (Faceplate::Frame&)>;

/** Times one pass on one thread: its recording, on a frame whose generator has advanced through the passes before
    it, and the painting of what it recorded on the plate and the print layer. */
void timePass (benchmark::State& state, std::vector<Pass> before, Pass pass)
{
    const float rs = (float) state.range (0) * 0.5f;
    for (auto _ : state)
    {
        state.PauseTiming();
        Faceplate::Frame earlier (rs, 540.0f, 514.0f);
        for (auto& p : before)
            p (earlier);
        auto frame = std::make_unique<Faceplate::Frame> (rs, 540.0f, 514.0f);
        frame->random = earlier.random;
        state.ResumeTiming();
        pass (*frame);
        benchmark::DoNotOptimize (Faceplate::paintLayer (*frame, frame->plate, { 1 }));
        benchmark::DoNotOptimize (Faceplate::paintLayer (*frame, frame->print, { 1 }));
    }
}

void registerPasses()
{
    using namespace Faceplate;
    const std::vector<std::pair<const char*, Pass>> passes{
        { "base", drawBase },
        { "warmLight", drawWarmLight },
        { "shade", drawShade },
        { "dust", drawDust },
        { "chips", drawChips },
        { "lightPools", drawLightPools },
        { "scratches", drawScratchSet },
        { "scuffs", drawScuffs },
        { "edgeWear", drawEdgeWear },
        { "edgeChips", drawEdgeChips },
        { "badge", [] (Frame& f) { renderLogoBadge (f.rs, f.width, f.height); } },
        { "sheen", drawSheen },
        { "stripes", drawStripes },
        { "printGradients", drawPrintGradients },
        { "printSpeckles", drawPrintSpeckles },
        { "bevel", [] (Frame& f) { drawPanelBevel (f.plate, f.rs, f.W, f.H); } },
        { "screws", [] (Frame& f) { drawScrews (f.plate, f.random, f.W, f.H); } },
    };

    std::vector<Pass> before;
    for (const auto& [name, pass] : passes)
    {
        benchmark::RegisterBenchmark ((std::string ("Faceplate/pass/") + name).c_str(),
                                      [before, p = pass] (benchmark::State& s) { timePass (s, before, p); })
            ->DenseRange (4, 8, 2)
            ->ArgName ("rsx2")
            ->Iterations (5)
            ->Unit (benchmark::kMillisecond);
        before.push_back (pass);
    }
}

// The comma expression turns a void call into an initialiser, so the registration happens during
// static initialisation, before the benchmarks are run.
const bool registered = (registerPasses(), true);

// The source images are rendered once outside the loop, which leaves only the glow itself in the
// time.
void glow (benchmark::State& state)
{
    const auto images = renderFaceplateImages ((float) state.range (0) * 0.5f, panelArea, viewBounds);
    const auto area = Faceplate::glowAreaFor (panelArea, viewBounds);
    for (auto _ : state)
        benchmark::DoNotOptimize (Faceplate::renderGlow (images.plate, images.extras, panelArea, area));
}
BENCHMARK (glow)->Name ("Faceplate/pass/glow")->DenseRange (4, 8, 2)->ArgName ("rsx2")->Unit (benchmark::kMillisecond);

/** The whole render on one thread (threads 1) or on as many as the machine gives it (0). */
void wholeRender (benchmark::State& state)
{
    const RenderSchedule schedule{ (int) state.range (1) };
    for (auto _ : state)
        benchmark::DoNotOptimize (
            renderFaceplateImages ((float) state.range (0) * 0.5f, panelArea, viewBounds, schedule));
}
BENCHMARK (wholeRender)
    ->Name ("Faceplate/whole")
    ->ArgsProduct ({ { 4, 6, 8 }, { 1, 2, 4, 8 } })
    ->ArgNames ({ "rsx2", "threads" })
    ->Unit (benchmark::kMillisecond);

void backdropTexture (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (Backdrop::renderTexture (690, 596, state.range (0) != 0));
}
BENCHMARK (backdropTexture)
    ->Name ("Backdrop/texture")
    ->Arg (0)
    ->Arg (1)
    ->ArgName ("light")
    ->Unit (benchmark::kMillisecond);

/** From the construction of an editor at the given percent to the end of its first paint, opened as (second
    argument) 0: the first editor of a process, JUCE started afresh so that no process-wide cache holds anything;
    1: again at the scale the previous one used; 2: the first of a process whose processor was prepared and whose
    message loop then ran until the faceplate rendered ahead was there, as in a host that plays before the window
    opens. */
void firstEditor (benchmark::State& state)
{
    const float scale = (float) state.range (0) / 100.0f;
    const bool reopen = state.range (1) == 1;
    const bool prepared = state.range (1) == 2;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        auto processor = std::make_unique<KeldorBassProcessor>();
        processor->uiScale = scale;
        const auto paint = [] (KeldorBassEditor& editor)
        {
            juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
        };
        if (reopen)
        {
            KeldorBassEditor previous (*processor);
            paint (previous);
        }
        if (prepared)
        {
            processor->prepareToPlay (48000.0, 256);
            const auto until = juce::Time::getMillisecondCounter() + 3000;
            do
                if (!juce::detail::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (1);
            while (FaceplateCache::getInstance()->isRendering() && juce::Time::getMillisecondCounter() < until);
        }
        state.ResumeTiming();

        auto editor = std::make_unique<KeldorBassEditor> (*processor);
        paint (*editor);

        state.PauseTiming();
        editor = nullptr;
        processor = nullptr;
        juce = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK (firstEditor)
    ->Name ("Editor/firstPaint")
    ->ArgsProduct ({ { 100, 200 }, { 0, 1, 2 } })
    ->ArgNames ({ "percent", "opened" })
    ->Iterations (1)
    ->Repetitions (9)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMillisecond);
/** The longest the message thread is held once a resize from 100 % to 200 % has come to rest: the expiry of the
    editor's render timer, every message until the faceplate for the new scale shows, and the repaint after it. */
void resizeAcrossARenderStep (benchmark::State& state)
{
    for (auto _ : state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        KeldorBassProcessor processor;
        KeldorBassEditor editor (processor);
        juce::Image image (juce::Image::ARGB, 1380, 1192, true);
        editor.setSize (1380, 1192);

        double longest = 0.0;
        const auto timed = [&] (auto&& run)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            run();
            longest = juce::jmax (longest, juce::Time::getMillisecondCounterHiRes() - start);
        };
        timed ([&] { editor.timerCallback(); });
        const auto until = juce::Time::getMillisecondCounter() + 3000;
        while (editor.view.faceplateImage.getWidth() != 2160 && juce::Time::getMillisecondCounter() < until)
            timed (
                [&]
                {
                    if (!juce::detail::dispatchNextMessageOnSystemQueue (true))
                        juce::Thread::sleep (1);
                });
        timed (
            [&]
            {
                juce::Graphics g (image);
                editor.paintEntireComponent (g, true);
            });
        state.SetIterationTime (longest / 1000.0);
    }
}
BENCHMARK (resizeAcrossARenderStep)
    ->Name ("Editor/resizeLongestBlock")
    ->Iterations (1)
    ->Repetitions (9)
    ->ReportAggregatesOnly (true)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);
} // namespace
