#include "engine/KeldorBassProcessor.h"
#include "tests/ui/SettingsTestSupport.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassView.h"
#include "ui/PropertyIds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
class ViewTheme : public SettingsTest
{
protected:
    KeldorBassProcessor processor;
};

/** The property under which a component keeps one of its colours, as the framework names it. */
juce::Identifier colourKey (int colourId)
{
    juce::Component probe;
    probe.setColour (colourId, juce::Colours::red);
    return probe.getProperties().getName (0);
}

using Snapshot = std::map<std::pair<juce::Component*, juce::String>, juce::var>;

/** Every property of the view's direct children. */
Snapshot propertiesOfChildren (KeldorBassView& v)
{
    Snapshot all;
    for (auto* child : v.getChildren())
    {
        const auto& properties = child->getProperties();
        for (int i = 0; i < properties.size(); ++i)
            all[{ child, properties.getName (i).toString() }] = properties.getValueAt (i);
    }
    return all;
}

struct Change
{
    juce::Component* component;
    juce::Identifier key;
    juce::uint32 light, dark;
};

/** The colours and the property a theme change sets on the view's own controls, with their values. */
std::vector<Change> themeTable (KeldorBassView& v)
{
    std::vector<Change> table;
    const auto add = [&] (std::initializer_list<juce::Component*> components, juce::Identifier key, juce::uint32 light,
                          juce::uint32 dark)
    {
        for (auto* c : components)
            table.push_back ({ c, key, light, dark });
    };
    add ({ &v.inputKnob.label, &v.compKnob.label, &v.outputKnob.label }, colourKey (juce::Label::textColourId),
         0xff1a1917, 0xfff1efe9);
    add ({ &v.inputKnob.slider, &v.compKnob.slider, &v.outputKnob.slider },
         colourKey (juce::Slider::textBoxTextColourId), 0xff4f4b45, 0xff8a8d95);
    add ({ &v.compKnob.slider }, PropertyIds::accent, 0xffd4820a, 0xffffb547);
    add ({ &v.grLabel, &v.grValueLabel }, colourKey (juce::Label::textColourId), 0xff4f4b45, 0xff8a8d95);
    add ({ &v.bypassButton, &v.prevButton, &v.nextButton }, colourKey (juce::TextButton::textColourOffId), 0xff1a1917,
         0xfff1efe9);
    add ({ &v.bypassButton, &v.prevButton, &v.nextButton }, colourKey (juce::TextButton::textColourOnId), 0xffa36407,
         0xffffffff);
    add ({ &v.tunerButton, &v.bypassButton, &v.cabButton }, colourKey (juce::TextButton::buttonOnColourId), 0xffd4820a,
         0xffffb547);
    add ({ &v.presetBox }, colourKey (juce::ComboBox::textColourId), 0xff1a1917, 0xfff1efe9);
    return table;
}

void expectScheme (KeldorBassView& v, bool light)
{
    for (const auto& c : themeTable (v))
        EXPECT_EQ ((juce::uint32) (int) c.component->getProperties()[c.key], light ? c.light : c.dark)
            << c.component->getName() << " / " << c.key.toString() << (light ? " light" : " dark");
    EXPECT_EQ (v.lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId).getARGB(),
               light ? 0xfff6f4efu : 0xff17181bu);
}

} // namespace

TEST_F (ViewTheme, ApplyThemeChangesExactlyItsTableAndDropsOnlyTheBackdrop)
{
    KeldorBassView v (processor);
    expectScheme (v, false);
    const auto before = propertiesOfChildren (v);
    const juce::Image texture (juce::Image::ARGB, 4, 4, true);
    v.backgroundTexture = texture;
    const juce::Image kept[] = { v.grainTile, v.faceplateImage, v.faceplateExtras, v.printLayer, v.glowImage };
    ASSERT_TRUE (v.faceplateImage.isValid());

    lightMode = true;
    v.applyTheme();
    expectScheme (v, true);
    EXPECT_TRUE (v.backgroundTexture.isNull());
    // The same image objects: nothing else is rendered again.
    const juce::Image imagesAfter[] = { v.grainTile, v.faceplateImage, v.faceplateExtras, v.printLayer, v.glowImage };
    for (size_t i = 0; i < std::size (kept); ++i)
        EXPECT_TRUE (imagesAfter[i] == kept[i]) << "image " << i;

    std::set<std::pair<juce::Component*, juce::String>> expected;
    for (const auto& c : themeTable (v))
        expected.insert ({ c.component, c.key.toString() });
    const auto after = propertiesOfChildren (v);
    ASSERT_EQ (after.size(), before.size());
    for (const auto& [where, value] : after)
    {
        if (expected.count (where) == 0)
        {
            EXPECT_EQ (value, before.at (where)) << where.first->getName() << " / " << where.second;
        }
    }

    lightMode = false;
    v.applyTheme();
    expectScheme (v, false);
    EXPECT_EQ (propertiesOfChildren (v), before);
}

TEST_F (ViewTheme, ANewViewTakesTheSchemeFromTheFile)
{
    TemporaryAppData::write (settingsFile(), "<DravokSettings lightMode=\"1\"/>");
    KeldorBassView v (processor);
    EXPECT_TRUE (lightMode);
    expectScheme (v, true);

    // Deleting the file while running changes nothing: a later view finds no file and keeps the flag.
    ASSERT_TRUE (settingsFile().deleteFile());
    KeldorBassView later (processor);
    EXPECT_TRUE (lightMode);
    expectScheme (later, true);
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (ViewTheme, AChangeIsSavedAtOnceAndTheActiveSchemeWritesNothing)
{
    KeldorBassView v (processor);
    v.onThemeChanged (false);
    EXPECT_FALSE (settingsFile().exists()) << "the active scheme";

    v.onThemeChanged (true);
    EXPECT_TRUE (lightMode);
    expectScheme (v, true);
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("lightMode=\"1\""));

    // The same choice again writes nothing and re-colours nothing.
    ASSERT_TRUE (settingsFile().deleteFile());
    v.compKnob.label.setColour (juce::Label::textColourId, juce::Colours::red);
    v.onThemeChanged (true);
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (v.compKnob.label.findColour (juce::Label::textColourId), juce::Colours::red);
}

// A second window of the process: the first one's switch does not re-colour its controls, but its own choice
// always brings it into the chosen scheme; the file is written only for the change of the process's flag.
TEST_F (ViewTheme, ASecondViewFollowsItsOwnChoiceEvenWhenTheFlagIsSetAlready)
{
    KeldorBassView first (processor);
    KeldorBassView second (processor);

    first.onThemeChanged (true);
    expectScheme (first, true);
    expectScheme (second, false);
    ASSERT_TRUE (settingsFile().deleteFile());

    second.onThemeChanged (true);
    expectScheme (second, true);
    EXPECT_FALSE (settingsFile().exists()) << "the flag was light already";

    // Back to dark from the second: saved, and the first stays as it is until its own choice.
    second.onThemeChanged (false);
    EXPECT_FALSE (lightMode);
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("lightMode=\"0\""));
    expectScheme (first, true);
    first.onThemeChanged (false);
    expectScheme (first, false);
}
