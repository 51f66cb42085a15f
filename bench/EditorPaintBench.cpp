// Cost of the editor's painting once the faceplate images are cached: a whole frame (composited, and drawn directly
// as during a resize), a new editor's construction with its first frame (as when an editor is reopened), and the
// repaints of one tick: a meter's area, the tuner's text line, the tuner display, a tick of a slow vibrato.

#include "engine/KeldorBassProcessor.h"
#include "ui/KeldorBassEditor.h"
#include "ui/tuner/TunerDisplay.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
float scaleOf (const benchmark::State& state)
{
    // Benchmark arguments are integers, so the scale travels as a percentage: 70 becomes 0.7.
    return (float) state.range (0) / 100.0f;
}

void paintInto (KeldorBassEditor& editor, juce::Image& image, const juce::RectangleList<int>& area)
{
    juce::Graphics g (image);
    g.reduceClipRegion (area);
    editor.paintEntireComponent (g, true);
}

/** An editor at the benchmark's scale, painted once whole; with the tuner on it shows an A1, 12 cents sharp. */
struct PaintedEditor
{
    PaintedEditor (const benchmark::State& state, bool tuner)
    {
        processor.uiScale = scaleOf (state);
        processor.tunerEnabled = tuner;
        editor = std::make_unique<KeldorBassEditor> (processor);
        auto& view = editor->view;
        view.tunerHoldTicks = 10;
        view.tunerNoteName = "A";
        view.tunerOctave = 1;
        view.tunerFrequency = 55.4f;
        view.tunerCents = 12.0f;
        image = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        paint (editor->getLocalBounds());
    }

    void paint (const juce::RectangleList<int>& area) { paintInto (*editor, image, area); }

    /** A view rectangle in the editor's pixels. */
    juce::Rectangle<int> onEditor (juce::Rectangle<int> viewArea) const
    {
        return editor->getLocalArea (&editor->view, viewArea);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    KeldorBassProcessor processor;
    std::unique_ptr<KeldorBassEditor> editor;
    juce::Image image;
};

void wholeFrame (benchmark::State& state)
{
    PaintedEditor e (state, false);
    for (auto _ : state)
        e.paint (e.editor->getLocalBounds());
}
BENCHMARK (wholeFrame)
    ->Name ("Editor/frame")
    ->Arg (70)
    ->Arg (100)
    ->Arg (200)
    ->ArgName ("percent")
    ->Unit (benchmark::kMillisecond);

/** A whole frame while the editor's size changes, when the view paints its layers directly. */
void directFrame (benchmark::State& state)
{
    PaintedEditor e (state, false);
    e.editor->view.paintDirectly = true;
    for (auto _ : state)
        e.paint (e.editor->getLocalBounds());
}
BENCHMARK (directFrame)
    ->Name ("Editor/directFrame")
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
    // The first editor has filled the caches and is gone before timing starts. Each iteration then
    // covers construction, one frame and destruction of a single editor.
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
    PaintedEditor e (state, false);
    const auto area = e.onEditor (e.editor->view.inMeter.getBounds());
    for (auto _ : state)
        e.paint (area);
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
    PaintedEditor e (state, true);
    const auto& view = e.editor->view;
    const auto area = e.onEditor (state.range (1) == 0 ? view.tunerArea : tunerDisplayBounds (view.tunerArea));
    for (auto _ : state)
        e.paint (area);
}
BENCHMARK (tunerRepaint)
    ->Name ("Editor/tunerRepaint")
    ->ArgsProduct ({ { 100, 200 }, { 0, 1 } })
    ->ArgNames ({ "percent", "displayOnly" })
    ->Unit (benchmark::kMillisecond);

/** A tick whose reading moved only in the text line: the repaint the timer asks for then. */
void tunerLineRepaint (benchmark::State& state)
{
    PaintedEditor e (state, true);
    const auto area = e.onEditor (TunerLayout (e.editor->view.tunerArea).lineBounds);
    for (auto _ : state)
        e.paint (area);
}
BENCHMARK (tunerLineRepaint)
    ->Name ("Editor/tunerLineRepaint")
    ->Arg (100)
    ->Arg (200)
    ->ArgName ("percent")
    ->Unit (benchmark::kMillisecond);

/** The repaints of a tick as the timer asks for them while a slow vibrato (+-20 cents, once every two seconds)
    moves the reading every tick: the text line, mostly a segment, now and then an arrow and the note's colour. */
void tunerVibratoTick (benchmark::State& state)
{
    PaintedEditor e (state, true);
    auto& view = e.editor->view;
    view.tunerHoldTicks = 30;
    auto shown = tunerFaceOf (view.tunerHoldTicks, view.tunerNoteName, view.tunerOctave, 0.0f, 55.0f);
    int tick = 0;
    for (auto _ : state)
    {
        view.tunerCents = 20.0f * std::sin (6.2831853f * 0.5f * 0.033f * (float) tick++);
        view.tunerFrequency = 55.0f * std::exp2 (view.tunerCents / 1200.0f);
        const auto face = tunerFaceOf (view.tunerHoldTicks, view.tunerNoteName, view.tunerOctave, view.tunerCents,
                                       view.tunerFrequency);
        const auto changes = tunerChanges (view.tunerArea, shown, face);
        shown = face;
        juce::RectangleList<int> area;
        for (int i = 0; i < changes.count; ++i)
            area.add (e.onEditor (changes.areas[(size_t) i]));
        e.paint (area);
    }
}
BENCHMARK (tunerVibratoTick)
    ->Name ("Editor/tunerVibratoTick")
    ->Arg (100)
    ->Arg (200)
    ->ArgName ("percent")
    ->Unit (benchmark::kMillisecond);
} // namespace
