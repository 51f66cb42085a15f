// Cost of the procedural picture: each faceplate pass at render scales 2, 3 and 4, the whole render, and the
// backdrop texture. The passes draw onto the images of one frame, as the render does.

#include "ui/painting/BackdropPainting.h"
#include "ui/painting/faceplate/FaceplateGlow.h"
#include "ui/painting/faceplate/FaceplateRender.h"
#include "ui/painting/faceplate/LogoBadge.h"
#include "ui/painting/faceplate/PanelBevel.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
const juce::Rectangle<int> panelArea (75, 160, 540, 514);
const juce::Rectangle<int> viewBounds (0, 0, 690, 596);

using Pass = std::function<void (Faceplate::Frame&)>;

/** Times one pass on a fresh frame whose generator has advanced through the passes before it. */
void timePass (benchmark::State& state, std::vector<Pass> before, Pass pass)
{
    const float rs = (float) state.range (0) * 0.5f;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto frame = std::make_unique<Faceplate::Frame> (rs, 540.0f, 514.0f);
        for (auto& p : before)
            p (*frame);
        state.ResumeTiming();
        pass (*frame);
        benchmark::DoNotOptimize (frame->plateImage.getPixelData());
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
        { "badge", [] (Frame& f) { renderLogoBadge (f.rs, f.plateImage.getWidth(), f.plateImage.getHeight()); } },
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
            ->Unit (benchmark::kMillisecond);
        before.push_back (pass);
    }
}

const bool registered = (registerPasses(), true);

void glow (benchmark::State& state)
{
    const auto images = renderFaceplateImages ((float) state.range (0) * 0.5f, panelArea, viewBounds);
    const auto area = Faceplate::glowAreaFor (panelArea, viewBounds);
    for (auto _ : state)
        benchmark::DoNotOptimize (Faceplate::renderGlow (images.plate, images.extras, panelArea, area));
}
BENCHMARK (glow)->Name ("Faceplate/pass/glow")->DenseRange (4, 8, 2)->ArgName ("rsx2")->Unit (benchmark::kMillisecond);

void wholeRender (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (renderFaceplateImages ((float) state.range (0) * 0.5f, panelArea, viewBounds));
}
BENCHMARK (wholeRender)
    ->Name ("Faceplate/whole")
    ->DenseRange (4, 8, 2)
    ->ArgName ("rsx2")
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
} // namespace
