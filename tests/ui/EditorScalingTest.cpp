/*
 * Checks that the editor's size, the processor's stored uiScale, the view's transform and the
 * resolution of the faceplate image stay in step. A resize changes the transform and uiScale at
 * once, while a sharper faceplate waits for a one-shot timer and then a background render, so the
 * tests pump the message loop before they look at images. A fresh editor has this timer running
 * too, and tests that resize let it expire first. FaceplateCache is one instance shared by the
 * whole process, and images are compared by the identity of their pixel data as well as by
 * content.
 */
#include "engine/KeldorBassProcessor.h"
#include "tests/ui/DrawingTestHelpers.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The address of the shared pixel data, used as an identity: copies of a juce::Image refer to the
// same data, so an unchanged address means no new image was put in place. The pointer holds no
// reference and is for comparing, not for reading through.
const void* faceplatePixels (const KeldorBassEditor& editor)
{
    return editor.view.faceplateImage.getPixelData().get();
}

/** Waits for the editor's one-shot timer to expire and for the faceplate it asks for, rendered in the background. */
bool waitForRenderTimer (KeldorBassEditor& editor)
{
    return uitest::pumpUntil (
        [&]
        {
            // Both halves are needed. Before the timer expires the old image still matches the old
            // renderScale, and after it renderScale is already new while the image is still being
            // rendered. For renderScale 2.5 the wait ends at a width of 1350.
            return !editor.isTimerRunning() &&
                   editor.view.faceplateImage.getWidth() == juce::roundToInt (540.0f * editor.view.renderScale);
        },
        4000);
}

// Returns the view's scale after checking that the transform is a plain uniform zoom from the top
// left corner, with no shear, no offset and equal factors on both axes.
float transformScale (const juce::Component& c)
{
    const auto t = c.getTransform();
    EXPECT_FLOAT_EQ (t.mat01, 0.0f);
    EXPECT_FLOAT_EQ (t.mat10, 0.0f);
    EXPECT_FLOAT_EQ (t.mat02, 0.0f);
    EXPECT_FLOAT_EQ (t.mat12, 0.0f);
    EXPECT_FLOAT_EQ (t.mat00, t.mat11);
    return t.mat00;
}
} // namespace

TEST (EditorScaling, OpensAtTheRestoredScaleWithinTheLimits)
{
    struct Case
    {
        float restored;
        int width, height;
        // Expected in processor.uiScale once the editor is open, and also as the factor of the
        // view's transform.
        float stored;
    };
    // The base size is 690 x 596 and the scale is held to 0.7 to 2.0. A restored 0.5 becomes 0.7,
    // giving 483 x 417 (417.2 rounded). Infinity ends at the upper limit, but NaN compares false
    // with every limit and so has to fall back to 1.0.
    const Case cases[] = {
        { 1.0f, 690, 596, 1.0f },
        { 2.5f, 1380, 1192, 2.0f },
        { 0.5f, 483, 417, 0.7f },
        { 1.3f, 897, 775, 1.3f },
        { std::numeric_limits<float>::quiet_NaN(), 690, 596, 1.0f },
        { std::numeric_limits<float>::infinity(), 1380, 1192, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.restored);
        KeldorBassProcessor processor;
        processor.uiScale = c.restored;
        KeldorBassEditor editor (processor);

        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_NEAR (processor.uiScale, c.stored, 1.0e-6f);
        // The view keeps its unscaled bounds at every scale, so its layout never changes; the
        // transform alone enlarges it.
        EXPECT_EQ (editor.view.getBounds(), juce::Rectangle<int> (0, 0, 690, 596));
        EXPECT_NEAR (transformScale (editor.view), c.stored, 1.0e-6f);
        ASSERT_NE (editor.resizer, nullptr);
        // The resizer is placed in the editor's own coordinates and stays 30 x 30 pixels whatever
        // the scale.
        EXPECT_EQ (editor.resizer->getBounds(), juce::Rectangle<int> (c.width - 30, c.height - 30, 30, 30));
        EXPECT_TRUE (editor.isResizable());
        EXPECT_EQ (&editor.getLookAndFeel(), &editor.view.lookAndFeel);
    }
}

TEST (EditorScaling, ConstrainerKeepsLimitsAndAspectRatio)
{
    KeldorBassProcessor processor;
    KeldorBassEditor editor (processor);
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 483);
    EXPECT_EQ (constrainer->getMinimumHeight(), 417);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1380);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1192);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.157718120805369);

    // What the corner resizer and the wrappers ask for, off the ratio and outside the limits.
    const juce::Rectangle<int> requests[] = { { 0, 0, 3000, 400 }, { 0, 0, 100, 100 }, { 0, 0, 900, 600 } };
    for (const auto& request : requests)
    {
        SCOPED_TRACE (request.toString());
        editor.setBoundsConstrained (request);
        EXPECT_GE (editor.getWidth(), 483);
        EXPECT_LE (editor.getWidth(), 1380);
        // Whole-pixel sizes can't hold the ratio exactly: 483 / 417 is 1.1583 against 1.1577. The
        // tolerance leaves room for that rounding.
        EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), 690.0 / 596.0, 0.005);
        // The scale follows from the width actually granted, not the one requested, so a width of
        // 483 stores 0.7.
        EXPECT_FLOAT_EQ (processor.uiScale, (float) editor.getWidth() / 690.0f);
        EXPECT_FLOAT_EQ (transformScale (editor.view), (float) editor.getWidth() / 690.0f);
    }
}

// The expected render scale is ceil (4 x width / 690) x 0.5, but at least 2.0. Width 1036 gives 4
// x 1.5014 = 6.006, rounded up to 7, hence 3.5, while 1035 gives exactly 6 and stays at 3.0.
TEST (EditorScaling, RendersTheFaceplateAgainOnlyWhenTheRenderScaleSteps)
{
    struct Case
    {
        int width;
        float renderScale;
        bool rendersAgain;
    };
    // From a fresh editor at 690 (render scale 2.0) to each width.
    const Case cases[] = {
        { 600, 2.0f, false }, // below 1.0
        { 483, 2.0f, false }, // 0.7
        { 700, 2.5f, true },  // ceil (4.058) x 0.5
        { 759, 2.5f, true },  // 1.1
        { 897, 3.0f, true },  // 1.3
        { 1035, 3.0f, true }, // 1.5 exactly
        { 1036, 3.5f, true }, // just above 1.5
        { 1380, 4.0f, true }, // 2.0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        KeldorBassProcessor processor;
        KeldorBassEditor editor (processor);
        const auto* before = faceplatePixels (editor);
        EXPECT_TRUE (editor.isTimerRunning());
        ASSERT_TRUE (waitForRenderTimer (editor));
        // The first expiry at 100 % keeps the faceplate rendered by the first layout.
        EXPECT_FLOAT_EQ (editor.view.renderScale, 2.0f);
        EXPECT_EQ (faceplatePixels (editor), before);
        EXPECT_EQ (editor.view.faceplateImage.getWidth(), 1080);
        EXPECT_EQ (editor.view.faceplateImage.getHeight(), 1028);

        editor.setSize (c.width, juce::roundToInt ((float) c.width * 596.0f / 690.0f));
        // The timer starts for each new width, including those that turn out to need no new image;
        // the choice falls when it expires.
        EXPECT_TRUE (editor.isTimerRunning());
        EXPECT_EQ (faceplatePixels (editor), before) << "rendered before the timer expired";
        ASSERT_TRUE (waitForRenderTimer (editor));

        EXPECT_FLOAT_EQ (editor.view.renderScale, c.renderScale);
        EXPECT_EQ (faceplatePixels (editor) != before, c.rendersAgain);
        EXPECT_EQ (editor.view.faceplateImage.getWidth(), juce::roundToInt (540.0f * c.renderScale));
        EXPECT_EQ (editor.view.faceplateImage.getHeight(), juce::roundToInt (514.0f * c.renderScale));
    }
}

TEST (EditorScaling, ABurstOfResizesRendersOnceAfterTheLast)
{
    KeldorBassProcessor processor;
    KeldorBassEditor editor (processor);
    ASSERT_TRUE (waitForRenderTimer (editor));

    // A drag from 100 % to 200 % crossing every render-scale step, one resize every 20 ms.
    auto* pixels = faceplatePixels (editor);
    int renders = 0;
    double lastResize = 0.0, renderedAt = 0.0;
    // Polled from within the pump, as a finished image is swapped in while messages are handled.
    // It counts changes of the pixel data and notes when the latest was seen.
    const auto watch = [&]
    {
        if (faceplatePixels (editor) != pixels)
        {
            pixels = faceplatePixels (editor);
            ++renders;
            renderedAt = juce::Time::getMillisecondCounterHiRes();
        }
    };

    // 18 widths, 20 ms apart, last at least 360 ms. That is longer than the 250 ms checked below,
    // so a delay counted from the first resize instead of the last could show up as a render
    // during the drag.
    for (int width = 700; width <= 1380; width += 40)
    {
        editor.setSize (width, juce::roundToInt ((float) width * 596.0f / 690.0f));
        lastResize = juce::Time::getMillisecondCounterHiRes();
        uitest::pumpUntil (
            [&]
            {
                watch();
                return juce::Time::getMillisecondCounterHiRes() - lastResize >= 20.0;
            },
            100);
    }
    EXPECT_EQ (renders, 0) << "rendered during the drag";

    // The render runs in the background once the timer fires: slow builds take a while for render scale 4.
    uitest::pumpUntil (
        [&]
        {
            watch();
            return juce::Time::getMillisecondCounterHiRes() - lastResize >= 600.0 &&
                   editor.view.faceplateImage.getWidth() == 2160;
        },
        10000);
    EXPECT_EQ (renders, 1);
    EXPECT_GE (renderedAt - lastResize, 250.0);              // the framework's timer may fire a few ms early
    EXPECT_EQ (editor.view.faceplateImage.getWidth(), 2160); // the last width, 1380, renders at 4.0
}

TEST (EditorScaling, ANewRenderScaleRendersInTheBackgroundWhileThePresentFaceplateShows)
{
    KeldorBassProcessor processor;
    KeldorBassEditor editor (processor);
    ASSERT_TRUE (waitForRenderTimer (editor));
    const auto* before = faceplatePixels (editor);

    editor.setSize (1380, 1192);
    // Waits for the timer alone, not for the image as waitForRenderTimer does, to stop in the
    // state between the request and the arrival of the new faceplate.
    ASSERT_TRUE (uitest::pumpUntil ([&] { return !editor.isTimerRunning(); }, 2000));
    // The timer has handed the render to other threads: the message thread is back, the old images still show
    // and paint scaled.
    EXPECT_FLOAT_EQ (editor.view.renderScale, 4.0f);
    EXPECT_EQ (faceplatePixels (editor), before);
    EXPECT_TRUE (FaceplateCache::getInstance()->isRendering());
    const auto meanwhile = uitest::render (editor);
    EXPECT_EQ (meanwhile.getWidth(), 1380);

    ASSERT_TRUE (waitForRenderTimer (editor));
    EXPECT_EQ (editor.view.faceplateImage.getWidth(), 2160);
    EXPECT_FALSE (FaceplateCache::getInstance()->isRendering());
    // What arrived is what rendering on the message thread gives.
    const auto direct = renderFaceplateImages (4.0f, editor.view.panelArea, editor.view.getLocalBounds(), { 1, 0 });
    EXPECT_TRUE (drawtest::samePixels (editor.view.faceplateImage, direct.plate));
    EXPECT_TRUE (drawtest::samePixels (editor.view.glowImage, direct.glow));
}

TEST (EditorScaling, APreparedProcessorsFirstEditorFindsItsFaceplateRenderedAhead)
{
    KeldorBassProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto* cache = FaceplateCache::getInstance();
    // Looks up the images for render scale 2.0 and the base layout, which is what an editor
    // opening at 100 % needs. The result is null until the render started by prepareToPlay has
    // finished.
    const auto ahead = [&] { return cache->find (2.0f, KeldorBassView::panelAreaFor (690), { 0, 0, 690, 596 }); };
    ASSERT_TRUE (uitest::pumpUntil ([&] { return !cache->isRendering() && ahead() != nullptr; }, 4000));

    KeldorBassEditor editor (processor);
    // Equal addresses show that the editor took the cached image itself and did not render an
    // identical one.
    EXPECT_EQ (faceplatePixels (editor), ahead()->plate.getPixelData().get());
}

TEST (EditorScaling, ScaledViewCoversTheEditorAndDrawsTheSamePicture)
{
    KeldorBassProcessor processor;
    KeldorBassEditor normal (processor);
    const auto atOne = uitest::render (normal);

    // An editor reads uiScale when it is constructed, so the value has to be set between the two;
    // the 100 % picture has been taken by then.
    processor.uiScale = 2.0f;
    KeldorBassEditor doubled (processor);
    const auto atTwo = uitest::render (doubled);
    ASSERT_EQ (atTwo.getWidth(), 1380);

    // The editor's own fill shows nowhere: the view covers it at both sizes.
    const juce::Colour editorFill (0xff131315);
    // Painting the editor without its children confirms the fill colour first. If the fill changed
    // and this constant did not, the count below would find nothing and pass without testing
    // anything.
    juce::Image fillOnly (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (fillOnly);
        doubled.paint (g);
    }
    ASSERT_EQ (fillOnly.getPixelAt (4, 4), editorFill);
    // The knobs' darkest shades can equal the fill: count only where the view itself paints another colour.
    juce::Image viewOnly (juce::Image::ARGB, atTwo.getWidth(), atTwo.getHeight(), true);
    {
        juce::Graphics g (viewOnly);
        // paintEntireComponent draws in the component's own coordinates and leaves out its
        // transform, which a parent normally applies. Without this line the view would cover just
        // the top left quarter of the image.
        g.addTransform (doubled.view.getTransform());
        doubled.view.paintEntireComponent (g, true);
    }
    // Samples every seventh pixel in both directions. Where the view paints nothing, viewOnly
    // stays transparent and so differs from the fill, which makes a gap count as uncovered.
    int uncovered = 0;
    for (int y = 0; y < atTwo.getHeight(); y += 7)
        for (int x = 0; x < atTwo.getWidth(); x += 7)
            uncovered += atTwo.getPixelAt (x, y) == editorFill && viewOnly.getPixelAt (x, y) != editorFill ? 1 : 0;
    EXPECT_EQ (uncovered, 0);

    // The 200 % picture reduced to 100 % matches the 100 % picture.
    const auto reduced = atTwo.rescaled (690, 596, juce::Graphics::highResamplingQuality);
    double difference = 0.0;
    for (int y = 0; y < 596; ++y)
        for (int x = 0; x < 690; ++x)
        {
            const auto a = atOne.getPixelAt (x, y), b = reduced.getPixelAt (x, y);
            difference += std::abs (a.getBrightness() - b.getBrightness());
        }
    // The mean difference per pixel, with brightness running from 0 to 1. Averaging lets resampled
    // edges and text differ locally while a shifted or missing part would raise the mean.
    EXPECT_LT (difference / (690.0 * 596.0), 0.02);
}

TEST (EditorScaling, OutsideTheStandaloneProgramNoOptionsButtonIsHidden)
{
    KeldorBassProcessor processor;
    juce::DocumentWindow window ("host", juce::Colours::black, 0, false);
    juce::TextButton options ("Options");
    // The button becomes a direct child of the window, next to the content. The call names
    // Component because ResizableWindow declares its own version in debug builds to warn against
    // doing this.
    window.Component::addAndMakeVisible (options);

    auto* editor = new KeldorBassEditor (processor);
    window.setContentOwned (editor, true);
    // Gives anything the editor posts on being added to a window time to run, so that the checks
    // below don't pass merely by coming too early.
    uitest::pumpMessages (50);

    EXPECT_FALSE (editor->optionsButtonHidden);
    EXPECT_TRUE (options.isVisible());
    // The window owns the editor, and this deletes it while the button and the processor still
    // exist.
    window.clearContentComponent();
}
