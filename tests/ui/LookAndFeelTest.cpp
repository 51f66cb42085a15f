/*
 * Checks KeldorLookAndFeel in three respects: the colours it holds, the fonts it hands to widgets
 * and the ink it paints. The colour tests compare single ids with literal ARGB values, and whole
 * snapshots taken before and after the scheme switch, which is driven by the global lightMode
 * followed by a call to applyColourScheme. The font tests build small component trees, because a
 * label's font depends on what it sits in. The ink tests paint into small images and read pixels
 * back, with a print layer attached through fields of the look-and-feel. Both pieces of
 * process-wide state, lightMode and JUCE's default look-and-feel, are put back for the tests that
 * follow.
 */
#include "ui/look/KeldorLookAndFeel.h"
#include "ui/settings/AudioPanel.h"
#include "ui/settings/Settings.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using ColourMap = std::map<int, juce::uint32>;

// Every colour the look-and-feel knows in the framework's id range.
ColourMap snapshot (const juce::LookAndFeel& laf)
{
    ColourMap colours;
    // Probes 0x100000 (1,048,576) ids one by one. isColourSpecified has to come first: for an id
    // that was never set, JUCE's findColour asserts in debug builds and returns black, so the map
    // would fill up with colours nobody chose.
    for (int id = 0x1000000; id < 0x1100000; ++id)
        if (laf.isColourSpecified (id))
            colours[id] = laf.findColour (id).getARGB();
    return colours;
}

// Expected colours of one id in the two schemes. The name is only streamed into failure messages,
// where a bare id would tell the reader little.
struct SchemeColour
{
    int id;
    const char* name;
    // Rows are filled by position, light first and then dark, each as 0xAARRGGBB.
    juce::uint32 light, dark;
};

// Used in two ways by the switch test: the values check both schemes, and the ids are the ones
// allowed to change. An id whose colour starts to differ between schemes therefore needs a row
// here, or that test fails. The two values may be equal, as for ToggleButton::tick.
const SchemeColour schemeColours[] = {
    { juce::Label::textColourId, "Label::text", 0xff1a1917, 0xfff1efe9 },
    { juce::ComboBox::textColourId, "ComboBox::text", 0xff1a1917, 0xfff1efe9 },
    { juce::ComboBox::backgroundColourId, "ComboBox::background", 0xfffbfaf7, 0xff1c1d21 },
    { juce::ComboBox::outlineColourId, "ComboBox::outline", 0xff9e988e, 0xff303237 },
    { juce::ListBox::backgroundColourId, "ListBox::background", 0xfffbfaf7, 0xff1c1d21 },
    { juce::ListBox::outlineColourId, "ListBox::outline", 0xff9e988e, 0xff303237 },
    { juce::ListBox::textColourId, "ListBox::text", 0xff1a1917, 0xfff1efe9 },
    { juce::TextButton::textColourOffId, "TextButton::textOff", 0xff1a1917, 0xfff1efe9 },
    { juce::TextButton::textColourOnId, "TextButton::textOn", 0xffcc483e, 0xffffffff },
    { juce::ToggleButton::textColourId, "ToggleButton::text", 0xff1a1917, 0xfff1efe9 },
    { juce::ToggleButton::tickColourId, "ToggleButton::tick", 0xffff5a4e, 0xffff5a4e },
    { juce::ToggleButton::tickDisabledColourId, "ToggleButton::tickDisabled", 0xff4f4b45, 0xff8a8d95 },
    { juce::TextEditor::backgroundColourId, "TextEditor::background", 0xfffbfaf7, 0xff1c1d21 },
    { juce::TextEditor::textColourId, "TextEditor::text", 0xff1a1917, 0xfff1efe9 },
    { juce::TextEditor::highlightedTextColourId, "TextEditor::highlightedText", 0xff1a1917, 0xfff1efe9 },
    { juce::TextEditor::outlineColourId, "TextEditor::outline", 0xff9e988e, 0xff303237 },
    { juce::ResizableWindow::backgroundColourId, "ResizableWindow::background", 0xfff6f4ef, 0xff17181b },
    { juce::ScrollBar::thumbColourId, "ScrollBar::thumb", 0xff9e988e, 0xff303237 },
};

// One expected value that holds in both schemes. Alpha is part of the comparison, so
// TextEditor::highlight must keep its 0x59, which is 89 of 255 or about 35 %.
struct FixedColour
{
    int id;
    const char* name;
    juce::uint32 value;
};

// Set by the constructor and left alone by the scheme switch.
const FixedColour fixedColours[] = {
    { juce::TooltipWindow::backgroundColourId, "TooltipWindow::background", 0xf0141518 },
    { juce::TooltipWindow::textColourId, "TooltipWindow::text", 0xfff1efe9 },
    { juce::TooltipWindow::outlineColourId, "TooltipWindow::outline", 0xff34363c },
    { juce::PopupMenu::backgroundColourId, "PopupMenu::background", 0xfe17181b },
    { juce::PopupMenu::textColourId, "PopupMenu::text", 0xfff1efe9 },
    { juce::PopupMenu::highlightedBackgroundColourId, "PopupMenu::highlightedBackground", 0xff2a2d33 },
    { juce::PopupMenu::highlightedTextColourId, "PopupMenu::highlightedText", 0xffffffff },
    { juce::ComboBox::arrowColourId, "ComboBox::arrow", 0xff8a8d95 },
    { juce::AlertWindow::backgroundColourId, "AlertWindow::background", 0xff17181b },
    { juce::AlertWindow::textColourId, "AlertWindow::text", 0xfff1efe9 },
    { juce::AlertWindow::outlineColourId, "AlertWindow::outline", 0xff34363c },
    { juce::TextEditor::focusedOutlineColourId, "TextEditor::focusedOutline", 0xff4a4c53 },
    { juce::TextEditor::highlightColourId, "TextEditor::highlight", 0x59ff5a4e },
    { juce::CaretComponent::caretColourId, "CaretComponent::caret", 0xfff1efe9 },
};

// The flag is process-wide; every test leaves it dark.
class LookAndFeelScheme : public ::testing::Test
{
protected:
    // googletest also runs this after a fatal ASSERT has left the test body early, so a failure in
    // the light half of a test can't pass light mode on to the next one.
    void TearDown() override { lightMode = false; }
    // A new instance for each test, since googletest builds a new fixture object every time;
    // colours changed by one test don't reach another.
    KeldorLookAndFeel laf;
};
} // namespace

// applyColourScheme is deliberately absent from this test, so the values come from construction
// alone. The five ids checked at the end also have rows in schemeColours, and the literals equal
// the dark column there.
TEST_F (LookAndFeelScheme, ConstructorSetsTheDarkDefaults)
{
    for (const auto& c : fixedColours)
        EXPECT_EQ (laf.findColour (c.id).getARGB(), c.value) << c.name;

    // Constructor values of the ids the scheme switch also sets.
    EXPECT_EQ (laf.findColour (juce::Label::textColourId).getARGB(), 0xfff1efe9u);
    EXPECT_EQ (laf.findColour (juce::ComboBox::textColourId).getARGB(), 0xfff1efe9u);
    EXPECT_EQ (laf.findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xff1c1d21u);
    EXPECT_EQ (laf.findColour (juce::TextEditor::textColourId).getARGB(), 0xfff1efe9u);
    EXPECT_EQ (laf.findColour (juce::TextEditor::outlineColourId).getARGB(), 0xff303237u);
}

// Goes dark, light and dark again on one instance. The tables check known ids by value, while the
// snapshots catch a change in an id that neither table lists.
TEST_F (LookAndFeelScheme, SwitchChangesExactlyTheSchemeColours)
{
    // Makes the starting point a result of the switch itself rather than of the constructor, so
    // the last comparison sets two runs of the same function against each other.
    laf.applyColourScheme();
    const auto darkBefore = snapshot (laf);
    for (const auto& c : schemeColours)
        EXPECT_EQ (laf.findColour (c.id).getARGB(), c.dark) << "dark " << c.name;

    // applyColourScheme takes no argument, so the flag must be set before the call; in the other
    // order the dark colours would simply be written again.
    lightMode = true;
    laf.applyColourScheme();
    const auto light = snapshot (laf);
    for (const auto& c : schemeColours)
        EXPECT_EQ (laf.findColour (c.id).getARGB(), c.light) << "light " << c.name;
    for (const auto& c : fixedColours)
        EXPECT_EQ (laf.findColour (c.id).getARGB(), c.value) << "light keeps " << c.name;

    // Apart from the scheme ids, every colour of the look-and-feel is the same in both schemes.
    std::map<int, bool> isSchemeId;
    for (const auto& c : schemeColours)
        isSchemeId[c.id] = true;

    // Equal sizes, together with each dark id being found in the light map, mean that both maps
    // hold the same ids: the switch may neither add nor drop one.
    ASSERT_EQ (darkBefore.size(), light.size());
    for (const auto& [id, argb] : darkBefore)
    {
        // Fatal on purpose, because light.at below would throw for a missing id.
        ASSERT_EQ (light.count (id), 1u) << std::hex << id;
        // operator[] inserts false for an id the map doesn't hold, so an unlisted id counts as one
        // that must not change.
        if (!isSchemeId[id])
        {
            EXPECT_EQ (light.at (id), argb) << "id 0x" << std::hex << id << " changed with the scheme";
        }
    }

    lightMode = false;
    // The way back must restore the whole map, which shows that no light value survives the switch
    // to dark.
    laf.applyColourScheme();
    EXPECT_EQ (snapshot (laf), darkBefore);
}

//==============================================================================
namespace
{
// Checks the name the font carries and also the typeface it resolves to. The name alone would
// still match if JUCE had fallen back to some other face, so the resolved typeface has to report
// Jost and the wanted style as well.
void expectJost (const juce::Font& font, const char* style, float height)
{
    EXPECT_EQ (font.getTypefaceName(), "Jost");
    EXPECT_EQ (font.getTypefacePtr()->getName(), "Jost");
    EXPECT_EQ (font.getTypefacePtr()->getStyle(), style);
    EXPECT_FLOAT_EQ (font.getHeight(), height);
}
} // namespace

TEST (LookAndFeelFonts, FactoriesBuildJostFromTheEmbeddedFiles)
{
    expectJost (KeldorLookAndFeel::makeBoldFont (150.0f), "Bold", 150.0f);
    expectJost (KeldorLookAndFeel::makeMediumFont (12.5f), "Medium", 12.5f);
    EXPECT_TRUE (KeldorLookAndFeel::makeBoldFont (10.0f).isBold());
    EXPECT_FALSE (KeldorLookAndFeel::makeMediumFont (10.0f).isBold());

    // One shared typeface per weight.
    EXPECT_EQ (KeldorLookAndFeel::getBoldTypeface().get(), KeldorLookAndFeel::getBoldTypeface().get());
    // Raw pointers are compared to test identity: repeated calls give the same object, and the two
    // weights are different objects.
    EXPECT_NE (KeldorLookAndFeel::getBoldTypeface().get(), KeldorLookAndFeel::getMediumTypeface().get());

    // The glyphs really come from the files: Bold sets the same text wider than Medium.
    const auto bold = juce::GlyphArrangement::getStringWidth (KeldorLookAndFeel::makeBoldFont (40.0f), "DRAVOK");
    const auto medium = juce::GlyphArrangement::getStringWidth (KeldorLookAndFeel::makeMediumFont (40.0f), "DRAVOK");
    // Gives the next comparison a footing: a face without usable glyphs could measure close to
    // zero, and "wider" would then mean little.
    EXPECT_GT (medium, 50.0f);
    EXPECT_GT (bold, medium);
}

TEST (LookAndFeelFonts, WidgetFontsHaveTheirWeightsAndSizes)
{
    KeldorLookAndFeel laf;
    juce::ComboBox box;
    juce::TextButton plain ("PREV");
    juce::TextButton small ("BYPASS");
    small.getProperties().set ("smallText", true);
    juce::TextButton notSmall ("NEXT");
    // The key is present but false. The expected 12.5 equals that of a button without the key, so
    // the value has to be read, not just the presence of the property.
    notSmall.getProperties().set ("smallText", false);

    struct Case
    {
        const char* name;
        juce::Font font;
        const char* style;
        float height;
    };
    // The button height passed in varies on purpose. At 30 the size is 12.5, or 11.0 with
    // smallText; at 11 it is still 12.5, so a low button doesn't shrink its font.
    const Case cases[] = {
        { "alert title", laf.getAlertWindowTitleFont(), "Bold", 16.0f },
        { "alert message", laf.getAlertWindowMessageFont(), "Medium", 14.0f },
        { "alert", laf.getAlertWindowFont(), "Medium", 14.0f },
        { "popup menu", laf.getPopupMenuFont(), "Medium", 14.0f },
        { "combo box", laf.getComboBoxFont (box), "Bold", 14.5f },
        { "text button", laf.getTextButtonFont (plain, 30), "Bold", 12.5f },
        { "text button, smallText", laf.getTextButtonFont (small, 30), "Bold", 11.0f },
        { "text button, smallText false", laf.getTextButtonFont (notSmall, 11), "Bold", 12.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectJost (c.font, c.style, c.height);
    }

    EXPECT_EQ (laf.getPopupMenuBorderSize(), 6);
}

// The same call gives different answers by parent: a slider's value box becomes Medium 14, while a
// label in a plain component keeps its own Bold 21.
TEST (LookAndFeelFonts, LabelFontDependsOnItsParent)
{
    KeldorLookAndFeel laf;

    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    knob.setLookAndFeel (&laf);
    juce::Label* valueBox = nullptr;
    // The value box is an internal child of the slider, so it is found by type. The search must
    // follow setLookAndFeel, because JUCE's Slider recreates that label when its look-and-feel
    // changes and an earlier pointer would dangle.
    for (auto* child : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            valueBox = label;
    ASSERT_NE (valueBox, nullptr);
    expectJost (laf.getLabelFont (*valueBox), "Medium", 14.0f);

    // Any other label keeps the font it was given.
    juce::Component panel;
    juce::Label caption ("caption", "DRIVE");
    caption.setFont (KeldorLookAndFeel::makeBoldFont (21.0f));
    panel.addChildComponent (caption);
    expectJost (laf.getLabelFont (caption), "Bold", 21.0f);

    // setLookAndFeel takes no ownership, and JUCE expects a look-and-feel to have no users left
    // when it is destroyed.
    knob.setLookAndFeel (nullptr);
}

TEST (LookAndFeelFonts, LabelsNestedInTheAudioPanelAreMedium13Point5)
{
    KeldorLookAndFeel laf;
    juce::AudioDeviceManager devices;
    AudioPanel panel (devices, 1, 2, nullptr);
    expectJost (laf.getLabelFont (panel.titleLabel), "Bold", 20.0f);
    // A plain component that adds one level, so what is put into it below is a grandchild of the
    // panel rather than a direct child.
    juce::Component selector;
    panel.addChildComponent (selector);

    juce::Label title ("title", "Audio settings");
    title.setFont (KeldorLookAndFeel::makeBoldFont (20.0f));
    panel.addChildComponent (title);
    expectJost (laf.getLabelFont (title), "Bold", 20.0f);

    // Starts with the same Bold 20 as the title above. The title, a direct child, keeps it; this
    // label sits one level deeper and must come out as Medium 13.5.
    juce::Label deviceLabel ("device", "Output:");
    deviceLabel.setFont (KeldorLookAndFeel::makeBoldFont (20.0f));
    selector.addChildComponent (deviceLabel);
    expectJost (laf.getLabelFont (deviceLabel), "Medium", 13.5f);

    // A slider's value box deep inside the panel follows the panel's rule.
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);
    selector.addChildComponent (slider);
    juce::Label* valueBox = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            valueBox = label;
    ASSERT_NE (valueBox, nullptr);
    // A value box outside the panel gets 14.0, so 13.5 shows that the panel's rule wins over the
    // slider's.
    expectJost (laf.getLabelFont (*valueBox), "Medium", 13.5f);
}

// Fonts without a typeface of their own resolve through the process default look-and-feel.
TEST (LookAndFeelFonts, DefaultLookAndFeelResolvesPlainFontsToJost)
{
    KeldorLookAndFeel laf;
    // Asks laf directly first, which needs no global state; the rest of the test takes the route
    // through JUCE's default look-and-feel.
    EXPECT_EQ (laf.getTypefaceForFont (juce::FontOptions (13.0f, juce::Font::bold)).get(),
               KeldorLookAndFeel::getBoldTypeface().get());
    EXPECT_EQ (laf.getTypefaceForFont (juce::FontOptions (13.0f)).get(), KeldorLookAndFeel::getMediumTypeface().get());

    juce::LookAndFeel::setDefaultLookAndFeel (&laf);
    // JUCE caches resolved typefaces, so a face found under the previous default could be returned
    // without laf being asked.
    juce::Typeface::clearTypefaceCache();
    const juce::Font boldFont (juce::FontOptions (18.0f, juce::Font::bold));
    const juce::Font plainFont (juce::FontOptions (18.0f));
    // A font looks up its typeface when it is first needed, so this must happen while laf is the
    // default. Only strings are kept, and the checks wait until the default has been restored.
    const auto boldName = boldFont.getTypefacePtr()->getName();
    const auto boldStyle = boldFont.getTypefacePtr()->getStyle();
    const auto plainStyle = plainFont.getTypefacePtr()->getStyle();
    // laf is a local, so JUCE must stop pointing at it before the test ends. Clearing the cache
    // again keeps faces resolved through laf from turning up in later tests.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();

    EXPECT_EQ (boldName, "Jost");
    EXPECT_EQ (boldStyle, "Bold");
    EXPECT_EQ (plainStyle, "Medium");
}

//==============================================================================
namespace
{
// Compares the four channels separately with an inclusive tolerance: green 243 against 241 passes
// at 2, and a tolerance of 0 asks for an exact match. All channels share one expectation, so a
// mismatch gives a single message with both colours.
void expectNear (juce::Colour actual, juce::uint32 expected, int tolerance, const char* what)
{
    const juce::Colour e (expected);
    const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    EXPECT_TRUE (near (actual.getAlpha(), e.getAlpha()) && near (actual.getRed(), e.getRed()) &&
                 near (actual.getGreen(), e.getGreen()) && near (actual.getBlue(), e.getBlue()))
        << what << ": got " << actual.toString() << ", expected " << e.toString();
}
} // namespace

TEST (LookAndFeelColours, TintAndAgeing)
{
    struct Case
    {
        // Worked for white: warm red is 255 - 0.11 * (255 - 74) = 235, or 0xeb. Aged green is 255
        // - 0.8 * (255 - 240) = 243, or 0xf3, and aged blue is 255 - 0.8 * (255 - 224) = 230, or
        // 0xe6.
        juce::uint32 in, warm, aged;
    };
    // warm: 11 % towards 0xff4a3a28; aged: 80 % towards (r, g * 240/255, b * 224/255), alpha kept
    const Case cases[] = {
        { 0xffffffff, 0xffebe9e7, 0xfffff3e6 },
        { 0xff000000, 0xff080604, 0xff000000 },
        { 0xff3a3b40, 0xff3b3b3d, 0xff3a383a },
        { 0x80ffffff, 0x80ffffff, 0x80fff3e6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::Colour (c.in).toString().toStdString());
        expectNear (KeldorLookAndFeel::agedInk (juce::Colour (c.in)), c.aged, 2, "agedInk");
        // The half-transparent row is there for agedInk and its alpha; its warm entry just repeats
        // the input and isn't compared.
        if (c.in != 0x80ffffff)
            expectNear (KeldorLookAndFeel::warmTint (juce::Colour (c.in)), c.warm, 2, "warmTint");
    }
}

//==============================================================================
namespace
{
constexpr juce::uint32 red = 0xffff0000, blue = 0xff0000ff, white = 0xffffffff;
// The aged value of white from the table in TintAndAgeing: what white ink looks like where the
// layer adds nothing.
constexpr juce::uint32 agedWhite = 0xfffff3e6;

// An owner 200 x 100 with a child at (50, 20) of 100 x 60, and a 100 x 50 print layer stretched over
// (20, 10, 160, 80) of the owner: layer x 50 falls on child x 50, layer y 25 on child y 30. The layer is
// red on its left half, blue on its top right quarter and clear on its bottom right quarter.
struct InkFixture : public ::testing::Test
{
    InkFixture()
    {
        owner.setBounds (0, 0, 200, 100);
        owner.addAndMakeVisible (child);
        child.setBounds (50, 20, 100, 60);
        // Has the child's bounds but is never added to the owner, so the missing parent is the
        // only thing that sets it apart.
        outsider.setBounds (50, 20, 100, 60);

        juce::Graphics g (layer);
        g.setColour (juce::Colour (red));
        g.fillRect (0, 0, 50, 50);
        g.setColour (juce::Colour (blue));
        g.fillRect (50, 0, 50, 25);

        // In the child's coordinates, x 10 to 90 and y 5 to 55. The canvas is 100 x 60, which
        // leaves a bare margin on each side for checking that nothing spills out.
        shape.addRectangle (10.0f, 5.0f, 80.0f, 50.0f);
    }

    // Kept out of the constructor so that a test can also draw with no layer attached. The layer
    // and the owner are passed by address and stay members of the fixture.
    void attachPrintLayer()
    {
        laf.printLayer = &layer;
        laf.printOwner = &owner;
        // Both axes are stretched by 1.6 (160 / 100 and 80 / 50). Child point (20, 15) is (70, 35)
        // in the owner and (31.25, 15.6) in the layer, which is red; child (56, 36) becomes
        // (53.75, 28.75), in the clear quarter.
        laf.printArea = { 20.0f, 10.0f, 160.0f, 80.0f };
    }

    // The canvas has the child's size and starts clear, so its pixel (x, y) is the child's (x, y).
    // The component only tells drawInkPath where the ink lies; it may be null.
    juce::Image drawShape (juce::Component* c, juce::uint32 colour)
    {
        juce::Image canvas (juce::Image::ARGB, 100, 60, true);
        juce::Graphics g (canvas);
        laf.drawInkPath (g, c, shape, juce::Colour (colour));
        return canvas;
    }

    static bool isClear (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }

    KeldorLookAndFeel laf;
    juce::Component owner, child, outsider;
    // The last argument clears the image. The bottom right quarter is never painted, so its
    // transparency rests on this.
    juce::Image layer{ juce::Image::ARGB, 100, 50, true };
    juce::Path shape;
};
} // namespace

// The result is exact white, not agedWhite: with no layer attached the ink isn't aged either.
TEST_F (InkFixture, BeforeTheFirstRenderInkIsThePlainColour)
{
    const auto canvas = drawShape (&child, white);
    EXPECT_EQ (canvas.getPixelAt (20, 15).getARGB(), white);
    EXPECT_EQ (canvas.getPixelAt (70, 45).getARGB(), white);
    EXPECT_EQ (canvas.getPixelAt (5, 30).getAlpha(), 0);
}

TEST_F (InkFixture, PrintLayerShowsThroughTheShapeAtItsPlaceOnThePanel)
{
    attachPrintLayer();
    const auto canvas = drawShape (&child, white);

    // The tolerance is 0 because the layer is opaque here and the points lie some pixels away from
    // its colour borders, where scaling would blend neighbours.
    expectNear (canvas.getPixelAt (20, 15), red, 0, "left half");
    expectNear (canvas.getPixelAt (45, 50), red, 0, "left half, low");
    expectNear (canvas.getPixelAt (56, 10), blue, 0, "top right");
    expectNear (canvas.getPixelAt (85, 25), blue, 0, "top right, near the edge");
    expectNear (canvas.getPixelAt (56, 36), agedWhite, 2, "clear part of the layer: aged fill");
    expectNear (canvas.getPixelAt (85, 50), agedWhite, 2, "clear part of the layer: aged fill");

    // The texture stays inside the shape.
    EXPECT_EQ (canvas.getPixelAt (5, 30).getAlpha(), 0);
    EXPECT_EQ (canvas.getPixelAt (95, 15).getAlpha(), 0);
    EXPECT_EQ (canvas.getPixelAt (50, 58).getAlpha(), 0);
}

TEST_F (InkFixture, ComponentOutsideTheOwnerGetsAgedInkWithoutTexture)
{
    attachPrintLayer();
    const auto outside = drawShape (&outsider, white);
    expectNear (outside.getPixelAt (20, 15), agedWhite, 2, "outsider");
    // For the child, these two points would fall on red and on blue; here both must be plain aged
    // ink.
    expectNear (outside.getPixelAt (70, 15), agedWhite, 2, "outsider");

    const auto noComponent = drawShape (nullptr, white);
    expectNear (noComponent.getPixelAt (20, 15), agedWhite, 2, "no component");
}

TEST_F (InkFixture, TextureFollowsTheColourOpacity)
{
    attachPrintLayer();
    // The layer is opaque red at this place, yet ink with alpha 0 must leave no trace of it.
    EXPECT_TRUE (isClear (drawShape (&child, 0x00ffffff)));

    // Half-transparent ink over a clear canvas, then red at the same opacity: alpha 1 - (1 - a)^2.
    const auto half = drawShape (&child, 0x80ffffff).getPixelAt (20, 15);
    // With a = 128 / 255 = 0.502, alpha is 1 - 0.498 * 0.498 = 0.752, or 192. Green comes only
    // from the aged white underneath, at 243: 243 * 0.502 * 0.498 / 0.752 = 81. Red is full in
    // both coats and stays 255.
    EXPECT_NEAR (half.getAlpha(), 192, 3);
    EXPECT_NEAR (half.getRed(), 255, 3);
    EXPECT_NEAR (half.getGreen(), 81, 4);
}

TEST_F (InkFixture, InkTextPrintsFittedGlyphsThroughTheLayer)
{
    attachPrintLayer();
    const juce::Rectangle<float> area (10.0f, 5.0f, 80.0f, 50.0f);
    const auto draw = [&] (const juce::String& text)
    {
        juce::Image canvas (juce::Image::ARGB, 100, 60, true);
        juce::Graphics g (canvas);
        laf.drawInkText (g, &child, text, KeldorLookAndFeel::makeBoldFont (40.0f), area, juce::Justification::centred,
                         juce::Colour (white), 0.5f);
        return canvas;
    };

    EXPECT_TRUE (isClear (draw ({})));

    const auto canvas = draw ("HHHHHH");
    int redInside = 0, outsideArea = 0, wrong = 0;
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
        {
            const auto p = canvas.getPixelAt (x, y);
            if (p.getAlpha() == 0)
                continue;
            // One pixel of slack for antialiased edges: x from 9 to 90 and y from 4 to 55 still
            // count as inside.
            if (!area.expanded (1.0f).contains (static_cast<float> (x), static_cast<float> (y)))
                ++outsideArea;
            // Red ends at child x 50, so stopping before 48 keeps out columns where red and its
            // neighbours may blend. Partly covered edge pixels are left out because their colour
            // is subject to rounding.
            if (p.getAlpha() == 255 && x < 48)
                (p.getARGB() == red ? redInside : wrong) += 1;
        }
    // The two zero counts below would also hold for an empty canvas; this one proves that text was
    // drawn.
    EXPECT_GT (redInside, 100);
    EXPECT_EQ (wrong, 0);
    EXPECT_EQ (outsideArea, 0);
}
