// Cost of the editor's painting once the faceplate images are cached: a whole frame, a new editor's construction
// with its first frame (as when an editor is reopened), and the repaint of one meter's area (30 times a second
// while the meters move).

#include "engine/KeldorBassProcessor.h"
#include "ui/KeldorBassEditor.h"
#include "ui/tuner/TunerDisplay.h"

#include <benchmark/benchmark.h>

namespace
{
float scaleOf (const benchmark::State& state)
{
    return (float) state.range (0) / 100.0f;
}

void paintInto (KeldorBassEditor& editor, juce::Image& image, juce::Rectangle<int> area)
{
    juce::Graphics g (image);
    g.reduceClipRegion (area);
    editor.paintEntireComponent (g, true);
}

void wholeFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KeldorBassProcessor processor;
    processor.uiScale = scaleOf (state);
    KeldorBassEditor editor (processor);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    paintInto (editor, image, editor.getLocalBounds());
    for (auto _ : state)
        paintInto (editor, image, editor.getLocalBounds());
}
BENCHMARK (wholeFrame)
    ->Name ("Editor/frame")
    ->Arg (70)
    ->Arg (100)
    ->Arg (200)
    ->ArgName ("percent")
    ->Unit (benchmark::kMillisecond);

void reopen (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KeldorBassProcessor processor;
    processor.uiScale = scaleOf (state);
    auto first = std::make_unique<KeldorBassEditor> (processor);
    juce::Image image (juce::Image::ARGB, first->getWidth(), first->getHeight(), true);
    paintInto (*first, image, first->getLocalBounds());
    first = nullptr;
    for (auto _ : state)
    {
        KeldorBassEditor editor (processor);
        paintInto (editor, image, editor.getLocalBounds());
    }
}
BENCHMARK (reopen)->Name ("Editor/reopen")->Arg (100)->Arg (200)->ArgName ("percent")->Unit (benchmark::kMillisecond);

void meterRepaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KeldorBassProcessor processor;
    processor.uiScale = scaleOf (state);
    KeldorBassEditor editor (processor);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    paintInto (editor, image, editor.getLocalBounds());
    const auto area = editor.getLocalArea (&editor.view.inMeter, editor.view.inMeter.getLocalBounds());
    for (auto _ : state)
        paintInto (editor, image, area);
}
BENCHMARK (meterRepaint)
    ->Name ("Editor/meterArea")
    ->Arg (100)
    ->Arg (200)
    ->ArgName ("percent")
    ->Unit (benchmark::kMicrosecond);
/** One tick's repaint while the tuner shows a reading: the whole tuner area (second argument 0) or only the
    display's drawn bounds (1). */
void tunerRepaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KeldorBassProcessor processor;
    processor.uiScale = scaleOf (state);
    processor.tunerEnabled = true;
    KeldorBassEditor editor (processor);
    auto& view = editor.view;
    view.tunerHoldTicks = 10;
    view.tunerNoteName = "A";
    view.tunerOctave = 1;
    view.tunerFrequency = 55.4f;
    view.tunerCents = 12.0f;
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    paintInto (editor, image, editor.getLocalBounds());
    const auto viewArea = state.range (1) == 0 ? view.tunerArea : tunerDisplayBounds (view.tunerArea);
    const auto area = editor.getLocalArea (&view, viewArea);
    for (auto _ : state)
        paintInto (editor, image, area);
}
BENCHMARK (tunerRepaint)
    ->Name ("Editor/tunerRepaint")
    ->ArgsProduct ({ { 100, 200 }, { 0, 1 } })
    ->ArgNames ({ "percent", "displayOnly" })
    ->Unit (benchmark::kMillisecond);
} // namespace
