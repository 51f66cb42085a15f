/*
 * Checks that the folder overrides of SpecialFolders nest and unwind, and on Linux that the real
 * lookups follow HOME. The override test compares against values read before the first override,
 * so it holds on any machine, whatever its folders are. The Linux tests change the environment of
 * the whole process through ScopedHome, whose destructor puts it back before the next test runs.
 */
#include "platform/SpecialFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** Sets HOME for the scope of a test and puts the old value back. */
struct ScopedHome
{
    explicit ScopedHome (const char* value)
    {
        if (const auto* old = std::getenv ("HOME"))
            previous = old;
        ::setenv ("HOME", value, 1);
    }
    ~ScopedHome()
    {
        // An empty optional means HOME was unset, which differs from HOME set to an empty string,
        // so the variable is removed rather than set to "".
        if (previous.has_value())
            ::setenv ("HOME", previous->c_str(), 1);
        else
            ::unsetenv ("HOME");
    }

    std::optional<std::string> previous;
};
} // namespace

TEST (SpecialFolders, OverridesNestAndComeBack)
{
    const auto before = SpecialFolders::getUserApplicationDataFolder();
    const auto beforeCommon = SpecialFolders::getCommonApplicationDataFolder();
    const juce::File a ("/tmp/dravok-a"), b ("/tmp/dravok-b");
    {
        const SpecialFolders::ScopedOverride outer (a, b);
        EXPECT_EQ (SpecialFolders::getUserApplicationDataFolder(), a);
        EXPECT_EQ (SpecialFolders::getCommonApplicationDataFolder(), b);
        {
            // An override of nullopt is itself an answer, "no such folder": it must hide a and b,
            // not fall through to them.
            const SpecialFolders::ScopedOverride inner (std::nullopt, std::nullopt);
            EXPECT_FALSE (SpecialFolders::getUserApplicationDataFolder().has_value());
            EXPECT_FALSE (SpecialFolders::getCommonApplicationDataFolder().has_value());
        }
        EXPECT_EQ (SpecialFolders::getUserApplicationDataFolder(), a);
        EXPECT_EQ (SpecialFolders::getCommonApplicationDataFolder(), b);
    }
    EXPECT_EQ (SpecialFolders::getUserApplicationDataFolder(), before);
    EXPECT_EQ (SpecialFolders::getCommonApplicationDataFolder(), beforeCommon);
}

#if JUCE_LINUX
TEST (SpecialFolders, LinuxFoldersFollowTheHomeFolder)
{
    const auto home =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("dravok-home", "", false);
    // getNonexistentChildFile only picks a free name; the folder itself is made here.
    ASSERT_TRUE (home.createDirectory());
    {
        const ScopedHome scopedHome (home.getFullPathName().toRawUTF8());
        EXPECT_EQ (SpecialFolders::getUserApplicationDataFolder(), home.getChildFile (".config"));
        EXPECT_EQ (SpecialFolders::getCommonApplicationDataFolder(), juce::File ("/opt"));
    }
    home.deleteRecursively();
}

TEST (SpecialFolders, AnUnknownHomeFolderGivesNoUserFolder)
{
    // Without a home the framework would name "/.config"; there is no such folder for the user.
    const ScopedHome scopedHome ("");
    EXPECT_FALSE (SpecialFolders::getUserApplicationDataFolder().has_value());
    EXPECT_EQ (SpecialFolders::getCommonApplicationDataFolder(), juce::File ("/opt"));
}
#endif
