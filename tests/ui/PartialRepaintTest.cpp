// The window is mostly repainted in parts: a meter, the tuner's text line, an expose from the window system. A
// part must show what a whole paint shows there, and the composited layers what the direct paint draws.

#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassEditor.h"
#include "ui/settings/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace
{
// Restores the process-wide theme flag on leaving the scope, even after a fatal assertion. Each
// Editor overwrites the flag as well, so a test creates this guard before its first Editor.
struct ThemeScope
{
    explicit ThemeScope (bool light) { lightMode = light; }
    ~ThemeScope() { lightMode = saved; }
    // Initialised before the constructor's body runs, so it holds the flag's value from before the
    // overwrite.
    bool saved = lightMode;
};

/** An editor at a scale, in a theme, with the tuner on (showing a reading) or off. */
struct Editor
{
    Editor (float scale, bool light, bool tuner)
    {
        // Scale and tuner state go into the processor before the editor is created from it, so the
        // editor meets them from the start.
        processor.uiScale = scale;
        processor.tunerEnabled = tuner;
        editor = std::make_unique<KeldorBassEditor> (processor);
        lightMode = light;
        // Must follow the assignment to lightMode, which the editor's construction has already
        // preceded.
        view().applyTheme();
        // The reading is written straight into the view's fields, so no audio is needed and paints
        // of the same state can be compared pixel by pixel. The fields are filled even when the
        // tuner is off.
        view().tunerHoldTicks = 12;
        view().tunerNoteName = "A";
        view().tunerOctave = 1;
        view().tunerFrequency = 55.21f;
        view().tunerCents = 7.4f;
    }

    KeldorBassView& view() { return editor->view; }

    /** The editor painted over base (or into a new image) within clip (or whole). */
    juce::Image paint (const juce::Image& base = {}, const juce::RectangleList<int>* clip = nullptr)
    {
        // A juce::Image shares its pixels when copied by value. createCopy keeps the caller's base
        // unchanged, so one base can serve many clips.
        auto image = base.isValid() ? base.createCopy()
                                    : juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        if (clip != nullptr)
            g.reduceClipRegion (*clip);
        editor->paintEntireComponent (g, true);
        return image;
    }

    /** A view rectangle as the editor's pixels it reaches. */
    juce::Rectangle<int> onEditor (juce::Rectangle<int> viewArea)
    {
        // Rounds outwards, so a pixel that is only partly covered is included: an edge at 45.2
        // goes back to 45 and one at 58.9 goes on to 59.
        return editor->getLocalArea (&editor->view, viewArea.toFloat()).getSmallestIntegerContainer();
    }

    // Declared before the editor and so destroyed after it, because the editor is built on a
    // reference to the processor.
    KeldorBassProcessor processor;
    std::unique_ptr<KeldorBassEditor> editor;
};

/** Where two images differ within an area. */
struct Difference
{
    // largest is the greatest difference in any single channel, not a sum over the channels.
    int pixels = 0, largest = 0;
    juce::Rectangle<int> bounds;

    std::string describe() const
    {
        std::ostringstream s;
        s << pixels << " pixels differ, by up to " << largest << " levels, within (" << bounds.toString() << ")";
        return s.str();
    }
};

// Counts each pixel that isn't identical and leaves the tolerance to the caller. The area is cut
// to the bounds of a, and callers pass two images of the same size; an empty area gives zero
// differences.
Difference compare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    Difference d;
    area = area.getIntersection (a.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (p == q)
                continue;
            const int level = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                          std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            d.largest = juce::jmax (d.largest, level);
            // The post-increment returns the count before this pixel, so the first difference
            // starts the bounds and later ones widen them.
            d.bounds = d.pixels++ == 0 ? juce::Rectangle<int> (x, y, 1, 1)
                                       : d.bounds.getUnion (juce::Rectangle<int> (x, y, 1, 1));
        }
    return d;
}

/** Clip rectangles in the editor's pixels: random ones from a fixed seed, and strips along what a clip edge cuts
    through: beside and under the feet, around the meters and the tuner display, along the faceplate's edges. */
std::vector<juce::Rectangle<int>> clipsFor (Editor& e)
{
    auto& view = e.view();
    std::vector<juce::Rectangle<int>> clips;
    for (const float cx : { 197.04f, 492.96f })
    {
        // Whole view coordinates: 197.04 becomes 197, so the first strip starts at x 230. onEditor
        // then scales the strips, and they cut the same places at every scale.
        const int x = (int) cx;
        for (const auto r : { juce::Rectangle<int> (x + 33, 148, 8, 14), juce::Rectangle<int> (x - 37, 148, 6, 14),
                              juce::Rectangle<int> (x - 30, 162, 64, 9), juce::Rectangle<int> (x - 5, 140, 10, 30) })
            clips.push_back (e.onEditor (r));
    }
    for (auto* meter : { &view.inMeter, &view.outMeter, &view.grMeter })
        clips.push_back (e.onEditor (meter->getBounds()));
    auto tuner = tunerDisplayBounds (view.tunerArea);
    clips.push_back (e.onEditor (tuner));
    // removeFromBottom also shortens tuner, so the whole display has to be added first.
    clips.push_back (e.onEditor (tuner.removeFromBottom (40)));
    const auto panel = view.panelArea;
    // These four straddle the panel's edges. This one runs from 12 outside the left edge to 4
    // inside it.
    clips.push_back (e.onEditor ({ panel.getX() - 12, panel.getY() + 100, 16, 60 }));
    clips.push_back (e.onEditor ({ panel.getRight() - 4, panel.getY() + 200, 20, 60 }));
    clips.push_back (e.onEditor ({ panel.getX() + 20, panel.getY() - 6, 120, 10 }));
    clips.push_back (e.onEditor ({ panel.getX() - 4, panel.getY() - 4, 30, 30 }));

    juce::Random random (2027);
    const int w = e.editor->getWidth(), h = e.editor->getHeight();
    for (int i = 0; i < 16; ++i)
    {
        // nextInt (n) gives 0 to n - 1, so sizes run from 1 to a third of the editor. The position
        // is drawn below w - cw and h - ch, which keeps the whole clip inside the image.
        const int cw = 1 + random.nextInt (w / 3), ch = 1 + random.nextInt (h / 3);
        clips.push_back ({ random.nextInt (w - cw), random.nextInt (h - ch), cw, ch });
    }
    return clips;
}
} // namespace

TEST (PartialRepaint, CompositedLayersDrawWhatTheDirectPaintDraws)
{
    const ThemeScope theme (false);
    for (const float scale : { 0.7f, 1.0f, 1.37f, 2.0f })
        for (const bool light : { false, true })
            for (const bool tuner : { false, true })
            {
                SCOPED_TRACE (testing::Message() << scale << (light ? " light" : " dark") << " tuner " << tuner);
                Editor e (scale, light, tuner);
                const auto composited = e.paint();
                // Switches the same editor over between two paints, so the way of painting is the
                // only thing that differs. The match must be exact at each scale, fractional ones
                // included.
                e.view().paintDirectly = true;
                const auto direct = e.paint();
                const auto d = compare (composited, direct, composited.getBounds());
                EXPECT_EQ (d.pixels, 0) << d.describe();
            }
}

TEST (PartialRepaint, AClippedPaintEqualsTheSameAreaOfAWholePaint)
{
    const ThemeScope theme (false);
    for (const float scale : { 1.0f, 2.0f })
        for (const bool light : { false, true })
            for (const bool tuner : { false, true })
                for (const bool direct : { false, true })
                {
                    SCOPED_TRACE (testing::Message() << scale << (light ? " light" : " dark") << " tuner " << tuner
                                                     << (direct ? " direct" : " composited"));
                    Editor e (scale, light, tuner);
                    e.view().paintDirectly = direct;
                    const auto whole = e.paint();
                    // under the clipped paint, pixels no paint gives
                    juce::Image base (juce::Image::ARGB, whole.getWidth(), whole.getHeight(), true);
                    // A pixel that the clipped paint fails to cover stays magenta and shows up as
                    // a difference.
                    base.clear (base.getBounds(), juce::Colours::magenta);
                    for (const auto clip : clipsFor (e))
                    {
                        const juce::RectangleList<int> list (clip);
                        const auto part = e.paint (base, &list);
                        // The framework resamples a scaled image fill along each span from the clip's edge, which
                        // can move the clip's first and last column by up to three levels; everything else is exact.
                        const auto inside = clip.reduced (1, 0);
                        // Takes one column off each side. A clip one or two pixels wide leaves
                        // nothing here and is covered by the column check below.
                        const auto d = compare (part, whole, inside);
                        EXPECT_EQ (d.pixels, 0) << "clip (" << clip.toString() << "): " << d.describe();
                        // The first and the last column, each one pixel wide; for a clip of width
                        // 1 they are the same column.
                        for (const auto column : { clip.withWidth (1), clip.withTrimmedLeft (clip.getWidth() - 1) })
                        {
                            const auto edge = compare (part, whole, column);
                            EXPECT_LE (edge.largest, 3) << "clip (" << clip.toString() << "): " << edge.describe();
                        }
                    }
                }
}

TEST (PartialRepaint, ATunerTickRepaintsEveryPixelItsReadingChanged)
{
    struct Reading
    {
        int holdTicks;
        const char* note;
        int octave;
        float cents, frequency;
    };
    struct Case
    {
        const char* what;
        Reading before, after;
        // True where the change must be confined to the text line, so that a repaint of more than
        // the line fails the test too.
        bool lineOnly;
    };
    const Case cases[] = {
        { "a first reading", { 0, "", 0, 0.0f, 0.0f }, { 30, "A", 1, 7.4f, 55.24f }, false },
        { "the frequency's last digit", { 30, "A", 1, 7.4f, 55.24f }, { 30, "A", 1, 7.4f, 55.25f }, true },
        { "a tenth of a cent in the same segment", { 30, "A", 1, 7.4f, 55.24f }, { 29, "A", 1, 7.5f, 55.24f }, true },
        { "the next segment", { 30, "A", 1, 7.4f, 55.24f }, { 30, "A", 1, 9.9f, 55.32f }, false },
        { "out of tune, sharp", { 30, "A", 1, 2.0f, 55.06f }, { 30, "A", 1, 3.5f, 55.11f }, false },
        { "into tune from flat", { 30, "E", 1, -3.0f, 41.13f }, { 30, "E", 1, -2.9f, 41.13f }, false },
        { "amber to coral in one segment", { 30, "A", 1, 14.9f, 55.47f }, { 30, "A", 1, 15.1f, 55.48f }, false },
        { "another note", { 30, "A", 1, 40.0f, 56.29f }, { 30, "A#", 1, -45.0f, 56.8f }, false },
        { "another octave", { 30, "A", 1, 1.0f, 55.03f }, { 30, "A", 2, 1.0f, 110.06f }, false },
        { "the hold runs out", { 1, "A", 1, 1.0f, 55.03f }, { 0, "A", 1, 1.0f, 55.03f }, false },
    };

    const ThemeScope theme (false);
    for (const float scale : { 1.0f, 2.0f })
    {
        Editor e (scale, false, true);
        auto& view = e.view();
        // Puts a reading into the view and returns the face computed from the same values, so what
        // is painted and what tunerChanges compares can't drift apart.
        const auto show = [&view] (const Reading& r)
        {
            view.tunerHoldTicks = r.holdTicks;
            view.tunerNoteName = r.note;
            view.tunerOctave = r.octave;
            view.tunerCents = r.cents;
            view.tunerFrequency = r.frequency;
            return tunerFaceOf (r.holdTicks, r.note, r.octave, r.cents, r.frequency);
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << scale << ": " << c.what);
            const auto before = show (c.before);
            // Has to be painted before the next reading is shown: this image plays the part of
            // what is on screen when the tick arrives.
            const auto shown = e.paint();
            const auto after = show (c.after);
            const auto changes = tunerChanges (view.tunerArea, before, after);

            juce::RectangleList<int> clip;
            for (int i = 0; i < changes.count; ++i)
                clip.add (e.onEditor (changes.areas[(size_t) i]));
            // Paints only the reported areas over the old image and compares the result with a
            // whole new paint. The comparison covers the full image, so a changed pixel outside
            // the reported areas still holds its old colour and is found.
            const auto d = compare (e.paint (shown, &clip), e.paint(), shown.getBounds());
            EXPECT_EQ (d.pixels, 0) << d.describe();
            if (c.lineOnly)
            {
                // Fatal, so that areas[0] is read only when exactly one area was reported.
                ASSERT_EQ (changes.count, 1);
                EXPECT_EQ (changes.areas[0], TunerLayout (view.tunerArea).lineBounds);
            }
        }
    }
}
