/*
 * Checks how the light mode flag travels between the global lightMode and the settings file, and
 * where the manual is opened from. The flag is shared state that loadSettings() changes and
 * saveSettings() writes, so the load checks start it at a value that would give away a wrong
 * result. The folders are replaced by temporary ones, and some tests take one of them away to show
 * that no path is then made up.
 */
#include "platform/ShellOpen.h"
#include "tests/ui/SettingsTestSupport.h"
#include "ui/settings/WebAddresses.h"

#include <gtest/gtest.h>

namespace
{
using SettingsFile = SettingsTest;

// Returns the content as stored, so the line endings in the expected text count too. A file that
// cannot be read gives an empty string.
juce::String bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.toString();
}

/** Where the manual would be opened: "file <path>" or "web <address>". */
juce::StringArray openManualRecorded()
{
    juce::StringArray opened;
    // The handlers are in force until the function returns, so openManual() has to be called while
    // they are in scope. Both report success.
    const ShellOpen::ScopedHandlers handlers (
        [&] (const juce::File& file)
        {
            opened.add ("file " + file.getFullPathName());
            return true;
        },
        [&] (const juce::URL& address)
        {
            opened.add ("web " + address.toString (false));
            return true;
        });
    openManual();
    return opened;
}
} // namespace

TEST_F (SettingsFile, LivesInTheProductFolderAndHoldsExactlyTheseBytes)
{
    EXPECT_EQ (getSettingsFile(), settingsFile());

    // The folder is created on the way.
    lightMode = true;
    saveSettings();
    EXPECT_EQ (bytesOf (settingsFile()),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<DravokSettings lightMode=\"1\"/>\r\n");

    lightMode = false;
    saveSettings();
    EXPECT_EQ (bytesOf (settingsFile()),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<DravokSettings lightMode=\"0\"/>\r\n");
    // A single entry in the folder shows that saving leaves no temporary or backup file behind.
    EXPECT_EQ (settingsFile().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false).size(),
               1);
}

// Where the file should decide, the flag starts at the opposite value; where it must stay, before
// and after are equal. The framework looks at the first character after leading blanks, so "  Y"
// is true and "2" is false. A missing attribute in well-formed text reads as false and does not
// keep the old value.
TEST_F (SettingsFile, ReadsTheAttributeAsTheFrameworkReadsABoolean)
{
    struct Case
    {
        const char* content;
        bool before, after;
    };
    const Case cases[] = {
        { "<DravokSettings lightMode=\"1\"/>", false, true },
        { "<DravokSettings lightMode=\"true\"/>", false, true },
        { "<DravokSettings lightMode=\"yes\"/>", false, true },
        { "<DravokSettings lightMode=\"  Y\"/>", false, true },
        { "<DravokSettings lightMode=\"0\"/>", true, false },
        { "<DravokSettings lightMode=\"2\"/>", true, false },
        { "<DravokSettings lightMode=\"false\"/>", true, false },
        { "<DravokSettings/>", true, false },
        // Another root tag: the attribute still counts.
        { "<?xml version=\"1.0\"?><OtherRoot lightMode=\"1\"/>", false, true },
        // Not well-formed, or no element at all: the flag stays.
        { "<DravokSettings lightMode=\"1\"><a></DravokSettings>", false, false },
        { "<DravokSettings lightMode=\"0\"><a></DravokSettings>", true, true },
        { "<DravokSettings lightMode=1/>", false, false },
        { "", true, true },
        { "plain text", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content);
        TemporaryAppData::write (settingsFile(), c.content);
        lightMode = c.before;
        loadSettings();
        EXPECT_EQ (lightMode, c.after);
    }

    // No file, and a folder in the file's place: the flag stays.
    settingsFile().deleteFile();
    for (const bool before : { false, true })
    {
        lightMode = before;
        loadSettings();
        EXPECT_EQ (lightMode, before);
    }
    // A folder of that name exists but holds no text, and must count as no settings at all.
    ASSERT_TRUE (settingsFile().createDirectory());
    lightMode = true;
    loadSettings();
    EXPECT_TRUE (lightMode);
}

TEST_F (SettingsFile, IsCheckedBeforeTheFrameworkParsesIt)
{
    // Each would hang, exhaust the memory or read past the text if parsed as it is; all hold lightMode="1".
    const std::string cases[] = {
        "<DravokSettings lightMode=\"1\"><?x?>b",
        "<!DOCTYPE DravokSettings SYSTEM \"/dev/zero\"><DravokSettings lightMode=\"1\"/>",
        "<!DOCTYPE DravokSettings [<!ENTITY a \"&a;\">]><DravokSettings lightMode=\"1\" x=\"&a;\"/>",
        "<DravokSettings lightMode=\"1\">" + juce::String::repeatedString ("<a>", 100000).toStdString(),
        "<DravokSettings lightMode=\"1\"/>\xE2\x82",
    };
    for (const auto& content : cases)
    {
        // Cut short because one case holds 100000 nested tags.
        SCOPED_TRACE (content.substr (0, 80));
        settingsFile().getParentDirectory().createDirectory();
        // Written as raw bytes, because the last case ends two bytes into a three-byte UTF-8
        // character.
        ASSERT_TRUE (settingsFile().replaceWithData (content.data(), content.size()));
        // The content asks for light mode, so a flag that is still false shows that the text was
        // turned down.
        lightMode = false;
        loadSettings();
        EXPECT_FALSE (lightMode);
    }
}

TEST_F (SettingsFile, WithoutAUserFolderNothingIsReadOrWritten)
{
    // Where a missing base folder would have put the file: beside the working directory.
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    // The working directory is moved into the temporary tree, so a stray relative path would end
    // up where the test can see it.
    const auto workingDirectory = folders.root.getChildFile ("cwd");
    ASSERT_TRUE (workingDirectory.createDirectory());
    ASSERT_TRUE (workingDirectory.setAsCurrentWorkingDirectory());
    // A decoy at the relative path: if it were read, the flag would become true.
    TemporaryAppData::write (workingDirectory.getChildFile ("Quenmire/Dravok/settings.xml"),
                             "<DravokSettings lightMode=\"1\"/>");
    {
        const SpecialFolders::ScopedOverride noUserFolder (std::nullopt, folders.common);
        EXPECT_EQ (getSettingsFile(), juce::File());

        loadSettings();
        EXPECT_FALSE (lightMode);

        // The decoy has to go before saving, so that whatever is found afterwards was written by
        // saveSettings().
        workingDirectory.getChildFile ("Quenmire").deleteRecursively();
        lightMode = true;
        saveSettings();
    }
    // The working directory belongs to the whole process. The checks above do not end the test
    // when they fail, so this line is still reached.
    previousDirectory.setAsCurrentWorkingDirectory();
    EXPECT_EQ (workingDirectory.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);
    EXPECT_FALSE (folders.user.exists());
}

TEST_F (SettingsFile, OpenManualOpensTheInstalledFileElseTheWebPage)
{
    const auto manual = folders.common.getChildFile ("Quenmire/Dravok/Dravok Manual.pdf");
    const juce::String webPage = "web https://quenmire.com/manual";
    EXPECT_EQ (WebAddresses::manualPage.toString (false), "https://quenmire.com/manual");

    EXPECT_EQ (openManualRecorded(), juce::StringArray (webPage)) << "nothing installed";

    // Existing under the right name is not enough; the manual has to be a file.
    ASSERT_TRUE (manual.createDirectory());
    EXPECT_EQ (openManualRecorded(), juce::StringArray (webPage)) << "a folder of the manual's name";

    ASSERT_TRUE (manual.deleteRecursively());
    TemporaryAppData::write (manual, "%PDF-1.4");
    EXPECT_EQ (openManualRecorded(), juce::StringArray ("file " + manual.getFullPathName()));

    // The shared folder cannot be named: the web page, never a path beside the working directory.
    const SpecialFolders::ScopedOverride noCommonFolder (folders.user, std::nullopt);
    // The manual is still installed at this point, but without the shared folder its path cannot
    // be formed.
    EXPECT_EQ (openManualRecorded(), juce::StringArray (webPage));
}
