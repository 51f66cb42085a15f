#include "ui/painting/BackdropPainting.h"
#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassView.h"
#include "ui/painting/NoiseGrid.h"
#include "ui/painting/faceplate/FaceplateRender.h"
#include "ui/settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pa.getPixelColour (x, y) != pb.getPixelColour (x, y))
                return false;
    return true;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    return a.getBounds() == b.getBounds() && a.getFormat() == b.getFormat() && samePixels (a, b, a.getBounds());
}

struct ThemeScope
{
    explicit ThemeScope (bool light) { lightMode = light; }
    ~ThemeScope() { lightMode = saved; }
    bool saved = lightMode;
};
} // namespace

TEST (NoiseGrid, SizesItsGridAndInterpolatesSmoothlyBetweenItsValues)
{
    struct Case
    {
        int cell, cols, rows;
    };
    for (const auto c : { Case{ 260, 7, 6 }, Case{ 90, 17, 15 }, Case{ 28, 51, 44 } })
    {
        const NoiseGrid grid (c.cell, 1380, 1192, 11);
        EXPECT_EQ (grid.cols, c.cols);
        EXPECT_EQ (grid.rows, c.rows);
        EXPECT_EQ (grid.values.size(), (size_t) (c.cols * c.rows));
    }

    const NoiseGrid grid (90, 1380, 1192, 23);
    juce::Random random (23);
    for (size_t i = 0; i < grid.values.size(); ++i)
        ASSERT_FLOAT_EQ (grid.values[i], random.nextFloat() * 2.0f - 1.0f) << i;

    const auto v = [&] (int row, int col) { return grid.values[(size_t) (row * grid.cols + col)]; };
    // At a grid point the value itself; halfway along an edge the mean; a quarter of the way the smoothstep 0.15625.
    EXPECT_FLOAT_EQ (grid.sample (180.0f, 270.0f), v (3, 2));
    EXPECT_FLOAT_EQ (grid.sample (225.0f, 270.0f), 0.5f * (v (3, 2) + v (3, 3)));
    EXPECT_NEAR (grid.sample (180.0f + 22.5f, 270.0f), v (3, 2) + (v (3, 3) - v (3, 2)) * 0.15625f, 1.0e-6f);
    EXPECT_NEAR (grid.sample (225.0f, 315.0f), 0.25f * (v (3, 2) + v (3, 3) + v (4, 2) + v (4, 3)), 1.0e-6f);
    // Beyond the last column and row the grid holds its edge values.
    EXPECT_FLOAT_EQ (grid.sample (90.0f * 40.0f, 90.0f * 30.0f), v (grid.rows - 1, grid.cols - 1));
}

TEST (Backdrop, ChannelsBeforeDitherStayInTheirThemesRangeAndAreWarmestAtTheLift)
{
    const Backdrop::Field field (1380, 1192);
    for (const bool light : { false, true })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        float lo = 1000.0f, hi = -1000.0f;
        for (int y = 0; y < 1192; y += 3)
            for (int x = 0; x < 1380; x += 3)
                for (const float c : field.channels (x, y, 0.0f, light))
                {
                    lo = juce::jmin (lo, c);
                    hi = juce::jmax (hi, c);
                }
        if (light)
        {
            EXPECT_GT (lo, 178.0f);
            EXPECT_LT (hi, 227.0f);
        }
        else
        {
            EXPECT_LT (hi, 35.0f);
            EXPECT_GT (hi, 25.0f);
            EXPECT_LT (lo, 3.0f) << "the darkest corners clamp at 0";
        }

        // At the lift's centre (248.4, 59.6) L = 15 and w = 1.65: red above green above blue by the lift's tint.
        const auto centre = field.channels (248, 60, 0.0f, light);
        EXPECT_NEAR (centre[0] - centre[1], 0.75f * 1.65f, 0.01f);
        const float e = light ? -4.0f : 1.2f;
        EXPECT_NEAR (centre[1] - centre[2], 1.05f * 1.65f - e, 0.01f);
    }

    // The vignette leaves pixels within sqrt (0.05) of the centre (normalised) alone: only noise and lift differ
    // between a pixel's dark and light value there.
    const auto darkCentre = field.channels (690, 596, 0.0f, false);
    const auto lightCentre = field.channels (690, 596, 0.0f, true);
    const float dx = 690.0f - 0.18f * 1380.0f, dy = 596.0f - 0.05f * 1192.0f;
    const float r = std::sqrt (dx * dx + dy * dy) / (0.95f * 1380.0f);
    const float lift = 15.0f * std::exp (-2.2f * r * r);
    EXPECT_NEAR (lightCentre[0] - darkCentre[0], 0.1f * lift + 191.0f, 0.01f);
    // Far in the corner the vignette, 14 x (2 x (0.4993² + 0.4992²) - 0.1) = 12.56 in the dark theme, 1.2 times
    // that in the light one, narrows the gap; the lift there is only 0.57.
    const auto corner = field.channels (1379, 1191, 0.0f, true);
    const auto cornerDark = field.channels (1379, 1191, 0.0f, false);
    EXPECT_NEAR (corner[0] - cornerDark[0], 191.0f - 0.2f * 12.56f + 0.057f, 0.05f);
}

TEST (Backdrop, TexturesMatchThemselvesAndDifferBetweenThemes)
{
    const auto dark = Backdrop::renderTexture (690, 596, false);
    const auto light = Backdrop::renderTexture (690, 596, true);
    EXPECT_EQ (dark.getBounds(), juce::Rectangle<int> (0, 0, 1380, 1192));
    EXPECT_EQ (dark.getFormat(), juce::Image::RGB);
    EXPECT_TRUE (samePixels (dark, Backdrop::renderTexture (690, 596, false)));
    EXPECT_TRUE (samePixels (light, Backdrop::renderTexture (690, 596, true)));
    EXPECT_LT (dark.getPixelAt (690, 596).getBrightness(), 0.2f);
    EXPECT_GT (light.getPixelAt (690, 596).getBrightness(), 0.7f);

    const auto grain = Backdrop::makeGrainTile();
    EXPECT_TRUE (samePixels (grain, Backdrop::makeGrainTile()));
    int light0 = 0, dark0 = 0, maxWhite = 0, maxBlack = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const auto c = grain.getPixelAt (x, y);
            if (c.getAlpha() == 0)
                continue;
            const bool white = c.getRed() > 128;
            (white ? light0 : dark0)++;
            (white ? maxWhite : maxBlack) = juce::jmax (white ? maxWhite : maxBlack, (int) c.getAlpha());
        }
    // The sum of three uniform draws minus 1.5 is symmetric: many grains light, many dark; the strongest reach 0.045
    // x 1.5 and 0.06 x 1.5 of full alpha.
    EXPECT_GT (light0, 20000);
    EXPECT_GT (dark0, 20000);
    EXPECT_LE (maxWhite, 18);
    EXPECT_GE (maxWhite, 14);
    EXPECT_LE (maxBlack, 23);
    EXPECT_GE (maxBlack, 19);
}

TEST (Backdrop, CachedPanelShadowDrawsWhatTheFrameworksShadowDraws)
{
    const juce::Rectangle<int> panel (75, 160, 540, 514), view (0, 0, 690, 596);
    juce::Image framework (juce::Image::ARGB, 690, 596, true);
    {
        juce::Graphics g (framework);
        juce::Path outline;
        outline.addRoundedRectangle (panel.toFloat(), 24.0f);
        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x99), 26, { 7, 9 }).drawForPath (g, outline);
    }
    juce::Image once (juce::Image::ARGB, 690, 596, true);
    {
        juce::Graphics g (once);
        Backdrop::drawPanelShadow (g, panel, view);
    }
    EXPECT_TRUE (samePixels (framework, once));
    EXPECT_GT (once.getPixelAt (345, 640 - 90).getAlpha(), 0x90);
}

TEST (ViewPainting, TunerHidesTheBadgeAndKeepsFeetGlowShadeAndGrain)
{
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    const auto withAll = uitest::render (view);

    // Without the badge image the tuner-off picture changes at the badge.
    const auto extras = view.faceplateExtras;
    view.faceplateExtras = {};
    EXPECT_FALSE (samePixels (withAll, uitest::render (view), { 325, 341, 40, 44 }));
    view.faceplateExtras = extras;

    view.tunerButton.setToggleState (true, juce::dontSendNotification);
    const auto tunerOn = uitest::render (view);
    view.faceplateExtras = {};
    EXPECT_TRUE (samePixels (tunerOn, uitest::render (view))) << "the badge is drawn under the tuner";
    view.faceplateExtras = extras;

    // The feet and the glow above the panel's top edge, the header and its grain look the same in both states.
    EXPECT_TRUE (samePixels (withAll, tunerOn, { 0, 120, 690, 40 }));
    const auto glow = view.glowImage;
    view.glowImage = {};
    EXPECT_FALSE (samePixels (tunerOn, uitest::render (view), { 45, 130, 600, 30 })) << "no glow with the tuner on";
    view.glowImage = glow;

    // The shade darkens the bottom-right of the panel over the children.
    const auto plain = uitest::render (view);
    EXPECT_LT (plain.getPixelAt (600, 590).getBrightness(), plain.getPixelAt (90, 175).getBrightness());
}

TEST (ViewPainting, PaintBeforeTheFaceplateExistsDrawsEverythingElse)
{
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    const auto full = uitest::render (view);
    view.faceplateImage = {};
    view.faceplateExtras = {};
    view.glowImage = {};
    const auto bare = uitest::render (view);

    EXPECT_TRUE (samePixels (full, bare, { 0, 0, 690, 125 }));
    EXPECT_FALSE (samePixels (full, bare, { 80, 300, 20, 40 }));
}

TEST (ViewPainting, BackdropFollowsTheThemeWhenDropped)
{
    ThemeScope dark (false);
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    const auto darkPicture = uitest::render (view);
    EXPECT_LT (darkPicture.getPixelAt (20, 580).getBrightness(), 0.2f);

    lightMode = true;
    view.backgroundTexture = {};
    const auto lightPicture = uitest::render (view);
    EXPECT_GT (lightPicture.getPixelAt (20, 580).getBrightness(), 0.6f);
    // The faceplate is the same metal in both themes.
    EXPECT_TRUE (samePixels (darkPicture, lightPicture, { 80, 300, 20, 40 }));
}

TEST (ViewPainting, DrawsTheSamePixelsAsEveryLayerPaintedWhole)
{
    // The paint skips what the opaque plate covers and draws the badge and the glow only where they are not
    // transparent; layered one over the other in full, the same steps give the same pixels at every scale.
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    // the layers themselves, not their composited copy (PartialRepaintTest compares the two)
    view.paintDirectly = true;
    for (const float scale : { 0.7f, 1.0f, 1.37f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const int w = juce::roundToInt (690.0f * scale), h = juce::roundToInt (596.0f * scale);
        juce::Image painted (juce::Image::ARGB, w, h, true), layered (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics g (painted);
            g.addTransform (juce::AffineTransform::scale (scale));
            view.paint (g);
        }
        {
            juce::Graphics g (layered);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (juce::Colours::black);
            g.drawImage (view.backgroundTexture, view.getLocalBounds().toFloat(),
                         juce::RectanglePlacement::stretchToFit);
            Backdrop::drawHeaderDividers (g, view.headerArea, view.dividerX, lightMode);
            Backdrop::drawPanelShadow (g, view.panelArea, view.getLocalBounds());
            Backdrop::drawPanelFeet (g, view.panelArea);
            g.setOpacity (1.0f);
            for (const auto& [image, area] :
                 { std::pair (view.faceplateImage, view.panelArea), std::pair (view.faceplateExtras, view.panelArea),
                   std::pair (view.glowImage, view.glowArea) })
                g.drawImage (image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
            Backdrop::drawSectionDivider (g, view.panelArea,
                                          (view.driveKnob.slider.getBottom() + view.bassKnob.label.getY()) / 2);
        }
        EXPECT_TRUE (samePixels (painted, layered));
    }
}
