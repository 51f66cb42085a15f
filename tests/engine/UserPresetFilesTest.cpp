/*
 * Drives the processor's saving, listing and loading of user presets against real files and checks
 * both the file tree and the processor's state afterwards. Tests with a processor first create a
 * TemporaryAppData, which stands in for the user's application data, then lay out files and only
 * then ask the processor. Refusals are checked by comparing a ProcessorSnapshot, or the list of
 * files, from before and after the call. The helpers use POSIX calls for entries such as sockets
 * and for names that are not valid UTF-8.
 */
#include "engine/presets/CleanPresetName.h"
#include "tests/engine/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// The params go in as raw XML, without escaping. The name attribute differs from the file names on
// purpose: a preset is known by its file name, so "ignored" must not turn up as the current
// preset.
const juce::String presetOf (const juce::String& params)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DRAVOK_PRESET name=\"ignored\">" + params +
           "</DRAVOK_PRESET>\n";
}

/** Every file below a folder, as paths relative to it, sorted. */
juce::StringArray filesBelow (const juce::File& folder)
{
    // Folders are left out, so an empty folder does not show in the result. Tests that care about
    // a created folder check for it separately.
    juce::StringArray paths;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
        paths.add (file.getRelativePathFrom (folder));
    // The order in which a folder is read is not fixed; sorting, with case counted, lets the lists
    // be compared directly.
    paths.sort (false);
    return paths;
}

/** Makes a fresh temporary folder the current directory while it lives. */
struct ScopedWorkingDirectory
{
    // Both members are initialised before this body runs, so the previous directory is recorded
    // before it changes. The folder is so far just an unused name and has to be created before it
    // can become the current one.
    ScopedWorkingDirectory()
    {
        folder.createDirectory();
        folder.setAsCurrentWorkingDirectory();
    }
    ~ScopedWorkingDirectory()
    {
        // The process leaves the folder before it is deleted, so that the current directory does
        // not end up pointing at something that is gone.
        previous.setAsCurrentWorkingDirectory();
        folder.deleteRecursively();
    }

    juce::File previous = juce::File::getCurrentWorkingDirectory();
    juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("dravok-cwd", "", false);
};
/** Writes a file under a name given byte for byte, whatever the framework's strings would make of it. */
void writeUnderRawName (const juce::File& folder, const std::string& name, const juce::String& text)
{
    // The path is joined as plain bytes, so a name such as "bad\xff.dravok" reaches the system
    // call unchanged.
    const auto path = folder.getFullPathName().toStdString() + "/" + name;
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A fatal assertion leaves this helper alone, which must return void for it; the calling test
    // is marked as failed but carries on.
    ASSERT_GE (fd, 0) << path;
    const auto bytes = (size_t) text.getNumBytesAsUTF8();
    // The byte count excludes the terminating zero, and a short write fails the check as well as
    // an error, which returns -1.
    EXPECT_EQ (::write (fd, text.toRawUTF8(), bytes), (ssize_t) bytes);
    ::close (fd);
}

/** The kind of entry at the path (S_IFREG, S_IFSOCK, ...), links not followed; 0 when there is none. */
mode_t entryKind (const juce::File& file)
{
    struct stat info;
    // The mask drops the permission bits, so results can be compared with one another and with the
    // S_IF constants. A dangling link still reports S_IFLNK here, where a check that followed it
    // would find nothing.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

/** Binds a Unix socket at the path; the socket file stays when the descriptor is closed. */
bool makeSocket (const juce::File& file)
{
    // Starting from zeros keeps the copied path terminated, since copy adds no terminator itself.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto path = file.getFullPathName().toStdString();
    // The comparison is >= because one byte must stay for the terminator: with an array of 108
    // bytes, a path of 107 still fits. A longer one is refused rather than cut, which would bind
    // the socket somewhere else.
    if (path.size() >= sizeof (address.sun_path))
        return false;
    path.copy (address.sun_path, path.size());
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    // The bind runs only if the socket was opened, so a negative descriptor reaches neither bind
    // nor close.
    const bool bound = fd >= 0 && ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    if (fd >= 0)
        ::close (fd);
    return bound;
}
} // namespace

TEST (UserPresetFiles, FolderBelowTheUserApplicationDataNotCreatedByAsking)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    EXPECT_EQ (processor.getUserPresetFolder(), appData.user.getChildFile ("Audio/Presets/Quenmire/Dravok"));
    // Checked after both the construction and the question for the folder, so neither of them may
    // create anything.
    EXPECT_FALSE (appData.user.exists());
    EXPECT_TRUE (processor.getUserPresetNames().isEmpty());
}

TEST (UserPresetFiles, SavedFileOfAFreshInstanceByteForByte)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    ASSERT_TRUE (processor.saveUserPreset ("Fresh"));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (appData.presetFolder().getChildFile ("Fresh.dravok").loadFileAsData (bytes));
    // Pins the whole format: CRLF line ends, the blank line after the declaration, the order of
    // the parameters and at least one decimal. Values that were not changed are written too, and
    // "input" and "output" are absent.
    EXPECT_EQ (bytes.toString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "\r\n"
                                 "<DRAVOK_PRESET name=\"Fresh\">\r\n"
                                 "  <PARAM id=\"comp\" value=\"8.0\"/>\r\n"
                                 "  <PARAM id=\"ampDrive\" value=\"5.0\"/>\r\n"
                                 "  <PARAM id=\"ampPresence\" value=\"5.0\"/>\r\n"
                                 "  <PARAM id=\"ampBass\" value=\"8.5\"/>\r\n"
                                 "  <PARAM id=\"ampTreble\" value=\"5.0\"/>\r\n"
                                 "  <PARAM id=\"grind\" value=\"5.0\"/>\r\n"
                                 "  <PARAM id=\"scoop\" value=\"2.0\"/>\r\n"
                                 "  <PARAM id=\"cab\" value=\"0.0\"/>\r\n"
                                 "  <PARAM id=\"grindOn\" value=\"1.0\"/>\r\n"
                                 "</DRAVOK_PRESET>\r\n");
}

TEST (UserPresetFiles, ValuesAreTheGridsSinglePrecisionValueWidened)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    processor.setCurrentProgram (1);
    setPlainValue (processor, "input", 5.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Rock"));

    const auto text = appData.presetFolder().getChildFile ("Rock.dravok").loadFileAsString();
    // Floats near 5.84 are 2^-21 apart. The expected text is 12247367 / 2^21, the one just below
    // 5.84, while the float nearest to 5.84 is one step up, about 5.84000015. The check therefore
    // fails if the value is rounded to "5.84" or taken from the decimal instead of the grid.
    EXPECT_TRUE (text.contains ("\r\n  <PARAM id=\"ampDrive\" value=\"5.839999675750732\"/>\r\n")) << text;
    EXPECT_TRUE (text.contains ("\r\n  <PARAM id=\"comp\" value=\"10.0\"/>\r\n")) << text;
    // Input was set by hand just before saving, so its absence shows that the level is left out of
    // presets and not merely out of this one by chance.
    EXPECT_FALSE (text.contains ("\"input\""));
    EXPECT_FALSE (text.contains ("\"output\""));
}

TEST (UserPresetFiles, NameCleaningIsStable)
{
    const juce::String x127 = juce::String::repeatedString ("x", 127);
    const juce::String a124 = juce::String::repeatedString ("a", 124);
    // Repeats one character given as UTF-8 bytes, so that the cases can count in characters while
    // the limit counts in bytes.
    const auto repeated = [] (const char* utf8, int times)
    { return juce::String::repeatedString (juce::CharPointer_UTF8 (utf8), times); };
    struct Case
    {
        juce::String typed, clean;
    };
    // Forbidden characters go first and the ends are trimmed after that, so "Bass ?" loses its
    // blank too. Names that are just "." or ".." become empty, while "...dots" stays. Shortening
    // keeps an extension: 130 letters and ".txt" become 124 + 4 = 128. The byte limit leaves 248
    // for the name: 124 characters of 2 bytes, 82 of 3 (246) or 62 of 4. In the last row 1 + 246 +
    // 2 = 249 is one too many; dropping the "b" bares a blank, which goes as well.
    const Case cases[] = {
        { "  Warm  ", "Warm" },
        { "a/b:c", "abc" },
        { "???", "" },
        { "Bass ?", "Bass" },
        { "? Bass ?", "Bass" },
        { "\t\"Bass\"\n", "Bass" },
        { "a\\b", "ab" },
        { "#@,;:<>*^|?", "" },
        { "..", "" },
        { ".", "" },
        { " . / . ", ".  ." },
        { "...dots", "...dots" },
        { "Pre.set 2", "Pre.set 2" },
        { "My preset", "My preset" },
        // Control characters and line breaks go, wherever they are.
        { "Bass\nLine\r\x01\x1f\x7f", "BassLine" },
        { "Tab\tbed", "Tabbed" },
        { juce::String ("Line") + juce::String::charToString (0x2028) + "break", "Linebreak" },
        { juce::String ("C1") + juce::String::charToString (0x85) + "next", "C1next" },
        // A leading "~" would name a home folder.
        { "~backup", "backup" },
        { "~", "" },
        { " ~ ~two", "two" },
        { "back~up~", "back~up~" },
        { juce::String::repeatedString ("a", 200), juce::String::repeatedString ("a", 128) },
        // Shortened to 128 characters, the blank it ends with goes too.
        { x127 + " ?yyyy", x127 },
        { juce::String::repeatedString ("a", 130) + ".txt", a124 + ".txt" },
        // The file name with ".dravok" stays within 255 bytes: 2-, 3- and 4-byte characters.
        { repeated ("\xc3\xa9", 200), repeated ("\xc3\xa9", 124) },
        { repeated ("\xe9\x9f\xb3", 100), repeated ("\xe9\x9f\xb3", 82) },
        { repeated ("\xf0\x9f\x8e\xb8", 70), repeated ("\xf0\x9f\x8e\xb8", 62) },
        { "a" + repeated ("\xe9\x9f\xb3", 82) + " b", "a" + repeated ("\xe9\x9f\xb3", 82) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.toStdString());
        const auto clean = cleanPresetName (c.typed);
        EXPECT_EQ (clean, c.clean);
        // Cleaning a clean name must change nothing, or a preset would be looked for under another
        // name than the one it was saved under.
        EXPECT_EQ (cleanPresetName (clean), clean);
        // The 7 is the length of ".dravok"; 124 two-byte characters give 248 + 7 = 255, exactly at
        // the limit.
        EXPECT_LE (clean.getNumBytesAsUTF8() + 7, 255u);
        // A typed name counts as clean when cleaning leaves it as it is and it is not empty, so ""
        // and "Bass ?" both fail.
        EXPECT_EQ (isCleanPresetName (c.typed), c.typed == c.clean && c.clean.isNotEmpty());
        EXPECT_EQ (isCleanPresetName (clean), clean.isNotEmpty());
        // Ties saving to loading: whatever non-empty name cleaning produces must also be accepted
        // by the loader.
        EXPECT_EQ (isLoadablePresetName (clean), clean.isNotEmpty());
    }
}

TEST (UserPresetFiles, SavingCleansTheNameAndWritesOnlyIntoTheFolder)
{
    struct Case
    {
        const char* typed;
        const char* written; // nullptr: nothing saved
    };
    // These strings must stay alive as long as the cases, which hold bare pointers into them.
    const std::string e124 = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 124).toStdString();
    // 125 characters of two bytes and the extension make 257 bytes, so the last character has to
    // go.
    const std::string e125 = e124 + "\xc3\xa9";
    const std::string cjk100 =
        juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe9\x9f\xb3"), 100).toStdString();
    const std::string cjk82 = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe9\x9f\xb3"), 82).toStdString();
    const Case cases[] = {
        { "  Warm  ", "Warm" },
        { "a/b:c", "abc" },
        { "???", nullptr },
        { "Bass ?", "Bass" },
        { "~backup", "backup" },
        { "~", nullptr },
        { "~/escape", "escape" },
        { "..", nullptr },
        { "  ", nullptr },
        { "../up", "..up" },
        { "Café ü", "Café ü" },
        { "Two\nlines", "Twolines" },
        { e125.c_str(), e124.c_str() }, // 255 bytes with the extension
        { cjk100.c_str(), cjk82.c_str() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        TemporaryAppData appData;
        // A name that were taken for a relative path would leave its file in the current
        // directory; a fresh, empty one makes that visible.
        ScopedWorkingDirectory workingDirectory;
        KeldorBassProcessor processor;
        // A program other than the first is chosen so that the check after the save would notice a
        // reset to it.
        processor.setCurrentProgram (2);

        EXPECT_EQ (processor.saveUserPreset (juce::CharPointer_UTF8 (c.typed)), c.written != nullptr);
        EXPECT_TRUE (filesBelow (appData.presetFolder()).size() <= 1);
        EXPECT_TRUE (filesBelow (workingDirectory.folder).isEmpty());
        EXPECT_EQ (processor.getCurrentProgram(), 2);

        if (c.written == nullptr)
        {
            // Looks at the whole temporary tree and not just at the preset folder, so a refused
            // name may not leave a file in a neighbouring folder either.
            EXPECT_TRUE (filesBelow (appData.root).isEmpty());
            EXPECT_TRUE (processor.userPresetName.isEmpty());
            continue;
        }

        const juce::String name = juce::CharPointer_UTF8 (c.written);
        // The single entry expected in the whole tree also covers "../up": its slash is removed,
        // and the file "..up.dravok" lands in the folder itself and not in the one above.
        EXPECT_EQ (filesBelow (appData.root),
                   juce::StringArray ("user/Audio/Presets/Quenmire/Dravok/" + name + ".dravok"));
        // Not getChildFile, which takes "~backup.dravok" for a path of its own.
        const auto xml =
            juce::parseXML (juce::File (appData.presetFolder().getFullPathName() + "/" + name + ".dravok"));
        ASSERT_NE (xml, nullptr);
        // The stored name is the cleaned one, the same as in the file name, the current preset and
        // the listing, so all four agree after a save.
        EXPECT_EQ (xml->getStringAttribute ("name"), name);
        EXPECT_EQ (processor.userPresetName, name);
        EXPECT_EQ (processor.getUserPresetNames(), juce::StringArray (name));
        EXPECT_FALSE (processor.isPresetModified());
        EXPECT_TRUE (processor.loadUserPreset (name));
    }
}

TEST (UserPresetFiles, SavingNeverReplacesAPresetTheUserWasNotAskedAbout)
{
    TemporaryAppData appData;
    const auto folder = appData.presetFolder();
    KeldorBassProcessor processor;

    // What the save dialog asks about is exactly what saving would replace.
    TemporaryAppData::write (folder.getChildFile ("Bass.dravok"), presetOf ("<PARAM id=\"comp\" value=\"1.0\"/>"));
    EXPECT_TRUE (processor.userPresetExists ("Bass ?"));
    EXPECT_TRUE (processor.userPresetExists ("  Bass"));
    EXPECT_FALSE (processor.userPresetExists ("Bass 2"));
    EXPECT_FALSE (processor.userPresetExists ("???"));
    ASSERT_TRUE (processor.saveUserPreset ("Bass ?"));
    EXPECT_EQ (filesBelow (folder), juce::StringArray ("Bass.dravok"));
    // The file held 1.0 before; 8.0 is the value of a fresh processor, so this shows that the
    // existing file was really overwritten and not just left in place.
    EXPECT_NEAR (juce::parseXML (folder.getChildFile ("Bass.dravok"))
                     ->getChildByAttribute ("id", "comp")
                     ->getDoubleAttribute ("value"),
                 8.0, 1.0e-9);

    // A listed preset whose extension differs in case is the one its name saves over.
    TemporaryAppData::write (folder.getChildFile ("Warm.DRAVOK"), presetOf ("<PARAM id=\"comp\" value=\"1.0\"/>"));
    EXPECT_TRUE (processor.userPresetExists ("Warm"));
    ASSERT_TRUE (processor.saveUserPreset ("Warm"));
    // The save reuses the file with its upper-case extension. A new Warm.dravok beside it would
    // leave two files claiming one name in the list.
    EXPECT_EQ (filesBelow (folder), juce::StringArray ("Bass.dravok", "Warm.DRAVOK"));
    EXPECT_EQ (processor.getUserPresetNames(), juce::StringArray ("Bass", "Warm"));

    // Whether names that differ only in case are one preset is the file system's answer.
    const bool sameFile = !juce::File::areFileNamesCaseSensitive();
    EXPECT_EQ (processor.userPresetExists ("bass"), sameFile);
    ASSERT_TRUE (processor.saveUserPreset ("bass"));
    // Where case matters, "bass" becomes a third file beside Bass and Warm; elsewhere it goes into
    // Bass.dravok and the count stays at 2.
    EXPECT_EQ (filesBelow (folder).size(), sameFile ? 2 : 3);
}

TEST (UserPresetFiles, AnyEntryOfTheNameExistsAndOnlyPresetFilesAreReplaced)
{
    TemporaryAppData appData;
    const auto folder = appData.presetFolder();
    folder.createDirectory();
    const auto outside = appData.root.getChildFile ("outside.dravok");
    TemporaryAppData::write (outside, presetOf ("<PARAM id=\"comp\" value=\"1.0\"/>"));
    // The text is kept to prove at the end that saving under the name "away" did not write through
    // the link to its target.
    const auto outsideText = outside.loadFileAsString();
    TemporaryAppData::write (folder.getChildFile ("Inside.dravok"), presetOf ("<PARAM id=\"comp\" value=\"1.0\"/>"));

    ASSERT_TRUE (makeSocket (folder.getChildFile ("sock.dravok")));
    ASSERT_TRUE (makeSocket (folder.getChildFile ("Upper.DRAVOK")));
    ASSERT_EQ (mkfifo (folder.getChildFile ("fifo.dravok").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (folder.getChildFile ("folder.dravok").createDirectory());
    // The link is made by calling its target, with the place of the link as the argument.
    // "nowhere" does not exist, so this link leads to nothing.
    ASSERT_TRUE (folder.getChildFile ("nowhere").createSymbolicLink (folder.getChildFile ("dangling.dravok"), false));
    ASSERT_TRUE (outside.createSymbolicLink (folder.getChildFile ("away.dravok"), false));
    ASSERT_TRUE (folder.getChildFile ("Inside.dravok").createSymbolicLink (folder.getChildFile ("link.dravok"), false));

    struct Case
    {
        const char* name;
        const char* fileName;
        bool saved; // replaced by a preset file, else left as it was
    };
    // Replaceable are a regular file and a link that leads to one inside the folder. Sockets,
    // FIFOs, folders, dangling links and links out of the folder are refused.
    const Case cases[] = {
        { "sock", "sock.dravok", false },     { "fifo", "fifo.dravok", false },
        { "folder", "folder.dravok", false }, { "dangling", "dangling.dravok", false },
        { "away", "away.dravok", false },     { "link", "link.dravok", true },
        { "Inside", "Inside.dravok", true },
    };
    KeldorBassProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto entry = folder.getChildFile (c.fileName);
        // Read before the save, because the refused cases are compared with what was there.
        const auto kind = entryKind (entry);
        // True even for entries that cannot be replaced, the dangling link included, so the user
        // learns that the name is taken.
        EXPECT_TRUE (processor.userPresetExists (c.name));
        EXPECT_EQ (processor.saveUserPreset (c.name), c.saved);
        // A saved "link" is a regular file afterwards: the link itself is replaced, since
        // entryKind would report S_IFLNK if the save had gone through it.
        EXPECT_EQ (entryKind (entry), c.saved ? S_IFREG : kind);
    }
    EXPECT_EQ (outside.loadFileAsString(), outsideText);
    EXPECT_FALSE (processor.userPresetExists ("Missing"));

    // What is no file, with the extension in another case, has another name: saving writes beside it.
    EXPECT_FALSE (processor.userPresetExists ("Upper"));
    // Unlike the regular file Warm.DRAVOK in the test above, a socket with an upper-case extension
    // is not adopted as the target of the save.
    EXPECT_TRUE (processor.saveUserPreset ("Upper"));
    EXPECT_EQ (entryKind (folder.getChildFile ("Upper.DRAVOK")), S_IFSOCK);
    EXPECT_EQ (entryKind (folder.getChildFile ("Upper.dravok")), S_IFREG);
}

TEST (UserPresetFiles, EveryListedNameLoadsItsOwnFileAndNothingElseIsListed)
{
    TemporaryAppData appData;
    const auto folder = appData.presetFolder();
    folder.createDirectory();

    struct Entry
    {
        // A byte string, since several of these names are not valid UTF-8 and a framework string
        // might not keep them as they are.
        std::string fileName;
        const char* listedAs; // nullptr: never listed
    };
    // Without the extension, "...dravok" is ".." and ".dravok" is empty. Among the invalid byte
    // sequences, \xff does not occur in UTF-8 at all, \xe2\x82 lacks its third byte and
    // \xed\xa0\x80 encodes a surrogate.
    const Entry entries[] = {
        { "Warm.dravok", "Warm" },
        { "Warm.DRAVOK", nullptr }, // "Warm" loads Warm.dravok
        { "Cold.DRAVOK", "Cold" },
        { "Caf\xc3\xa9.dravok", "Caf\xc3\xa9" },
        { "Bass: fat.dravok", "Bass: fat" }, // not a name saving makes, but it loads
        { "...dravok", nullptr },
        { ".dravok", nullptr },
        { "~tilde.dravok", nullptr },
        { "back\\slash.dravok", nullptr },
        { "bad\xff.dravok", nullptr },
        { "cut\xe2\x82.dravok", nullptr },
        { "over\xc0\xaflong.dravok", nullptr }, // an overlong "/"
        { "sur\xed\xa0\x80rogate.dravok", nullptr },
    };
    // Each file gets its own value, 0.5 more than the one before: Warm.dravok holds 0.5,
    // Warm.DRAVOK 1.0 and Cold.DRAVOK 1.5. The value loaded later tells which file was read.
    float comp = 0.0f;
    for (const auto& e : entries)
        writeUnderRawName (folder, e.fileName,
                           presetOf ("<PARAM id=\"comp\" value=\"" + juce::String (comp += 0.5f) + "\"/>"));
    // A folder and a FIFO with the right extension must stay out of the list too.
    ASSERT_TRUE (folder.getChildFile ("Folder.dravok").createDirectory());
    ASSERT_EQ (mkfifo (folder.getChildFile ("Fifo.dravok").getFullPathName().toRawUTF8(), 0600), 0);

    KeldorBassProcessor processor;
    EXPECT_EQ (processor.getUserPresetNames().joinIntoString ("|"),
               juce::String (juce::CharPointer_UTF8 ("Bass: fat|Caf\xc3\xa9|Cold|Warm")));

    comp = 0.0f;
    for (const auto& e : entries)
    {
        // Counts before the unlisted entries are skipped, so that the value stays in step with the
        // one written. Loading "Warm" must give 0.5; 1.0 would mean that the upper-case file was
        // taken.
        comp += 0.5f;
        if (e.listedAs == nullptr)
            continue;
        SCOPED_TRACE (e.listedAs);
        ASSERT_TRUE (processor.loadUserPreset (juce::CharPointer_UTF8 (e.listedAs)));
        EXPECT_NEAR (plainValue (processor, "comp"), comp, 1.0e-5f);
    }
}

TEST (UserPresetFiles, TolerantLoading)
{
    TemporaryAppData appData;
    // The root and one parameter are in lower case and are still accepted, while the element OTHER
    // is passed over although its attributes look right.
    TemporaryAppData::write (appData.presetFolder().getChildFile ("Odd.dravok"),
                             "<?xml version=\"1.0\"?>\n<dravok_preset name=\"Something else\">"
                             "<PARAM id=\"input\" value=\"12.0\"/>"
                             "<PARAM id=\"output\" value=\"-12.0\"/>"
                             "<PARAM id=\"unknown\" value=\"3.0\"/>"
                             "<PARAM value=\"3.0\"/>"
                             "<PARAM id=\"comp\"/>"
                             "<param id=\"ampBass\" value=\"12\"/>"
                             "<PARAM id=\"ampTreble\" value=\"-3\" extra=\"1\"/>"
                             "<OTHER id=\"ampDrive\" value=\"1.0\"/>"
                             "<PARAM id=\"grind\" value=\"nan\"/>"
                             "<PARAM id=\"scoop\" value=\"inf\"/>"
                             "<PARAM id=\"ampPresence\" value=\"1e300\"/>"
                             "<PARAM id=\"grindOn\" value=\"1.0\"/><PARAM id=\"grindOn\" value=\"0.0\"/>"
                             "<PARAM id=\"cab\" value=\"0.7\"/>"
                             "</dravok_preset>");

    KeldorBassProcessor processor;
    // The program supplies the values that must survive where the file offers nothing usable, such
    // as 3.13 for grind and 6.2 for scoop.
    processor.setCurrentProgram (3);
    setPlainValue (processor, "input", -6.0f);

    ASSERT_TRUE (processor.loadUserPreset ("Odd"));
    EXPECT_EQ (processor.userPresetName, "Odd");
    EXPECT_EQ (processor.getCurrentProgram(), 3);

    struct Expected
    {
        const char* id;
        float value;
    };
    // A parameter without a value reads as 0, whereas "nan" and "inf" leave the old value alone.
    // 1e300 is finite as a double although no float can hold it, so it is clamped to 10 and not
    // treated like "inf".
    const Expected expected[] = {
        { "input", -6.0f },                            // never loaded
        { "output", 0.0f },                            // never loaded
        { "comp", 0.0f },                              // no value
        { "ampBass", 10.0f },                          // clamped
        { "ampTreble", 0.0f },                         // clamped
        { "ampDrive", 5.84f },                         // other element: kept from the program
        { "grind", 3.13f },                            // not a number: kept
        { "scoop", 6.2f },                             // not finite: kept
        { "ampPresence", 10.0f }, { "grindOn", 0.0f }, // the later one wins
        { "cab", 1.0f },                               // snapped to the switch
    };
    for (const auto& e : expected)
        EXPECT_NEAR (plainValue (processor, e.id), e.value, 1.0e-5f) << e.id;
}

TEST (UserPresetFiles, LongExponentsReadAsTheNumbersTheyWrite)
{
    TemporaryAppData appData;
    // 4294967296 is 2^32, so an exponent counted in 32 bits would wrap to 0 and turn the first
    // three values into 1, -1 and 1. Read properly they are infinite, infinite and 0. The last one
    // is 1e-10 times 1e10, which is 1, so the digits and the exponent have to be combined before
    // either is judged.
    TemporaryAppData::write (appData.presetFolder().getChildFile ("Long.dravok"),
                             presetOf ("<PARAM id=\"comp\" value=\"1e4294967296\"/>"
                                       "<PARAM id=\"ampBass\" value=\"-1e4294967296\"/>"
                                       "<PARAM id=\"ampTreble\" value=\"1e-4294967296\"/>"
                                       "<PARAM id=\"scoop\" value=\"0.0000000001e10\"/>"));

    KeldorBassProcessor processor;
    // Moved away from its initial 8.0, so that "kept" can be told from "reset"; a wrapped exponent
    // would give 1.
    setPlainValue (processor, "comp", 3.0f);
    ASSERT_TRUE (processor.loadUserPreset ("Long"));

    EXPECT_NEAR (plainValue (processor, "comp"), 3.0f, 1.0e-5f);    // infinite: kept
    EXPECT_NEAR (plainValue (processor, "ampBass"), 8.5f, 1.0e-5f); // infinite: kept
    EXPECT_NEAR (plainValue (processor, "ampTreble"), 0.0f, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "scoop"), 1.0f, 1.0e-5f);
    // The reference holds what the file really supplied. An ignored value gets no entry, while the
    // 0 from the tiny number is a real value and does.
    EXPECT_FALSE (processor.presetReference.contains ("comp"));
    EXPECT_FALSE (processor.presetReference.contains ("ampBass"));
    EXPECT_EQ ((double) processor.presetReference["ampTreble"], 0.0);
    EXPECT_EQ ((double) processor.presetReference["scoop"], 1.0);
}

TEST (UserPresetFiles, RefusedLoadsChangeNothing)
{
    TemporaryAppData appData;
    const auto folder = appData.presetFolder();
    const auto preset = presetOf ("<PARAM id=\"comp\" value=\"1.0\"/>");
    TemporaryAppData::write (folder.getChildFile ("Broken.dravok"), "<DRAVOK_PRESET><PARAM");
    // Well-formed XML with a usable parameter, but under another root element, so the root has to
    // be checked and not just the parsing.
    TemporaryAppData::write (folder.getChildFile ("State.dravok"), "<STATE><PARAM id=\"comp\" value=\"1.0\"/></STATE>");
    TemporaryAppData::write (folder.getChildFile ("Warm.dravok"), preset);
    // This file and the next ones are valid presets placed where a name used as a path would lead:
    // "../escape", "sub/inner", and ".." and "" with the extension added. A refusal therefore
    // comes from the name and not from a missing file.
    TemporaryAppData::write (folder.getParentDirectory().getChildFile ("escape.dravok"), preset);
    TemporaryAppData::write (folder.getChildFile ("sub/inner.dravok"), preset);
    TemporaryAppData::write (folder.getChildFile ("...dravok"), preset);
    TemporaryAppData::write (folder.getChildFile (".dravok"), preset);
    // Joined by hand for the same reason as in the saving test: getChildFile would treat the
    // leading "~" as the start of another path.
    TemporaryAppData::write (juce::File (folder.getFullPathName() + "/~home.dravok"), preset);
    folder.getChildFile ("Folder.dravok").createDirectory();
    // Links inside the folder that lead out of it.
    ASSERT_TRUE (folder.getParentDirectory()
                     .getChildFile ("escape.dravok")
                     .createSymbolicLink (folder.getChildFile ("Linked.dravok"), false));
    ASSERT_TRUE (folder.getChildFile ("sub").createSymbolicLink (folder.getChildFile ("Into.dravok"), false));

    KeldorBassProcessor processor;
    processor.setCurrentProgram (5);
    // Taken once, after the program is chosen, and compared after each refused name, so a change
    // by any of them shows in the following rounds too.
    const ProcessorSnapshot before (processor);

    // Loading does not clean a name as saving does: " Warm" and "Warm/" are refused although
    // Warm.dravok is there.
    for (const auto* name : { "Missing", "Broken", "State", "Folder", "", " Warm", "Warm/", "../escape", "sub/inner",
                              "sub\\inner", "..", ".", "~home", "~", "Linked", "Into", "Into/inner" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (processor.loadUserPreset (name));
        EXPECT_TRUE (ProcessorSnapshot (processor) == before);
    }

    // A restored state naming them reads none of them.
    for (const auto* name : { "../escape", "Linked", "~home" })
    {
        SCOPED_TRACE (name);
        // Sets the name directly, past the checks in loadUserPreset, so that rebuilding the
        // reference has to do its own.
        processor.userPresetName = name;
        processor.rebuildPresetReference();
        EXPECT_EQ (processor.presetReference.size(), 0);
    }
}

TEST (UserPresetFiles, PresetFilesFromOutsideAreCheckedBeforeParsing)
{
    TemporaryAppData appData;
    const auto folder = appData.presetFolder();
    folder.createDirectory();

    // Outside the folder: a DTD whose entity would change a value if it were ever read, and a FIFO that would
    // block a reader for ever.
    const auto outside = appData.root.getChildFile ("outside.dtd");
    // Were this file read, &v; would become 9.0 and the preset would load with that value for
    // comp.
    TemporaryAppData::write (outside, "<!ENTITY v \"9.0\">");
    const auto fifo = appData.root.getChildFile ("fifo");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto withDoctype = [] (const juce::String& system)
    {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE DRAVOK_PRESET SYSTEM \"" + system +
               "\">\n<DRAVOK_PRESET><PARAM id=\"comp\" value=\"&v;\"/></DRAVOK_PRESET>\n";
    };
    // "Zero" names a source that has no end, and "Entity" refers to itself, so expanding it would
    // not finish. "Nested" opens 100000 elements and closes none, which a parser that recurses for
    // each level could not survive. "Instruction" and "Nested" also end before their root is
    // closed.
    const std::pair<const char*, juce::String> files[] = {
        { "Outside DTD", withDoctype (outside.getFullPathName()) },
        { "Zero", withDoctype ("/dev/zero") },
        { "Fifo", withDoctype (fifo.getFullPathName()) },
        { "Entity", "<!DOCTYPE DRAVOK_PRESET [<!ENTITY a \"&a;\">]><DRAVOK_PRESET name=\"&a;\"/>" },
        { "Instruction", "<DRAVOK_PRESET><?x?>b" },
        { "Nested", "<DRAVOK_PRESET>" + juce::String::repeatedString ("<a>", 100000) },
    };
    for (const auto& [name, text] : files)
        TemporaryAppData::write (folder.getChildFile (juce::String (name) + ".dravok"), text);

    // Invalid UTF-8 inside a number and at the end.
    const auto writeBytes = [&] (const char* name, const std::string& bytes)
    { folder.getChildFile (juce::String (name) + ".dravok").replaceWithData (bytes.data(), bytes.size()); };
    // The bytes C0 B6 are an overlong form of the digit 6; a lenient decoder would read the value
    // as 16.
    writeBytes ("Number", "<DRAVOK_PRESET><PARAM id=\"comp\" value=\"1\xC0\xB6\"/></DRAVOK_PRESET>");
    // The preset itself is complete and would load; the refusal must come from the cut three-byte
    // sequence after it.
    writeBytes ("End", "<DRAVOK_PRESET><PARAM id=\"comp\" value=\"1.0\"/></DRAVOK_PRESET>\xE2\x82");
    // The preset folder's own FIFO and a link to a device.
    ASSERT_EQ (mkfifo (folder.getChildFile ("Pipe.dravok").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (folder.getChildFile ("Device.dravok"), false));

    KeldorBassProcessor processor;
    processor.setCurrentProgram (2);
    const ProcessorSnapshot before (processor);
    for (const auto* name :
         { "Outside DTD", "Zero", "Fifo", "Entity", "Instruction", "Nested", "Number", "End", "Pipe", "Device" })
    {
        SCOPED_TRACE (name);
        // files are listed whatever they hold; what is no file is never opened, so never listed
        const bool isFile = juce::String (name) != "Pipe" && juce::String (name) != "Device";
        EXPECT_EQ (processor.getUserPresetNames().contains (name), isFile);
        // Opening "Pipe" for reading would wait for a writer that does not exist, so a mistake
        // there appears as a test that hangs and not as a failed check.
        EXPECT_FALSE (processor.loadUserPreset (name));
        EXPECT_TRUE (ProcessorSnapshot (processor) == before);
    }
}

TEST (UserPresetFiles, WithoutAFolderNothingIsReadOrWrittenAnywhere)
{
    TemporaryAppData appData;
    TemporaryAppData::write (appData.presetFolder().getChildFile ("Warm.dravok"),
                             presetOf ("<PARAM id=\"comp\" value=\"1.0\"/>"));
    KeldorBassProcessor processor;
    // Loaded while the folder still exists, so that a current preset is set when the folder
    // disappears.
    ASSERT_TRUE (processor.loadUserPreset ("Warm"));

    // From here on there is no base folder to build a path from. Being declared after appData,
    // this override is also undone before it.
    const SpecialFolders::ScopedOverride noFolders (std::nullopt, std::nullopt);
    ScopedWorkingDirectory workingDirectory;
    // A random name, because a check below looks at a real path of the machine, where a fixed name
    // might already exist.
    const auto name = "Nowhere " + juce::String (juce::Random::getSystemRandom().nextInt64());

    EXPECT_EQ (processor.getUserPresetFolder(), juce::File());
    EXPECT_TRUE (processor.getUserPresetNames().isEmpty());
    EXPECT_FALSE (processor.userPresetExists ("Warm"));
    EXPECT_FALSE (processor.saveUserPreset (name));
    EXPECT_FALSE (processor.loadUserPreset ("Warm"));
    // The failed load keeps the earlier preset as the current one.
    EXPECT_EQ (processor.userPresetName, "Warm");

    // The rebuilt reference of a current preset that cannot be found is empty.
    processor.rebuildPresetReference();
    EXPECT_EQ (processor.presetReference.size(), 0);

    EXPECT_TRUE (filesBelow (workingDirectory.folder).isEmpty());
    // This is where the relative preset path would end up if it were appended to an empty base
    // folder.
    EXPECT_FALSE (juce::File ("/Audio/Presets/Quenmire/Dravok").getChildFile (name + ".dravok").exists());
    EXPECT_EQ (filesBelow (appData.root), juce::StringArray ("user/Audio/Presets/Quenmire/Dravok/Warm.dravok"));
}

TEST (UserPresetFiles, TheOlderFolderIsMovedAndNeverHidden)
{
    struct Case
    {
        const char* what;
        bool older, current, blockMove;
        const char* listed;
        const char* folderAfter; // relative to the user's application data
    };
    // With both folders present the older one stays where it is and "Old" is not listed. If the
    // move fails, the older folder remains in use, so its presets can still be reached.
    const Case cases[] = {
        { "only the older folder", true, false, false, "Old", "Audio/Presets/Quenmire/Dravok" },
        { "both folders", true, true, false, "New", "Audio/Presets/Quenmire/Dravok" },
        { "neither folder", false, false, false, "", "Audio/Presets/Quenmire/Dravok" },
        { "the move fails", true, false, true, "Old", "Audio/Presets/Dravok" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryAppData appData;
        if (c.older)
            TemporaryAppData::write (appData.olderPresetFolder().getChildFile ("Old.dravok"),
                                     presetOf ("<PARAM id=\"comp\" value=\"1.0\"/>"));
        if (c.current)
            TemporaryAppData::write (appData.presetFolder().getChildFile ("New.dravok"),
                                     presetOf ("<PARAM id=\"comp\" value=\"2.0\"/>"));
        // With a regular file named Quenmire, no folder can be created below that path, and so the
        // move has no destination.
        if (c.blockMove) // a file where the new folder's parent belongs
            TemporaryAppData::write (appData.user.getChildFile ("Audio/Presets/Quenmire"), "in the way");

        const auto filesBefore = filesBelow (appData.root);
        KeldorBassProcessor processor;
        const auto folder = processor.getUserPresetFolder();
        EXPECT_EQ (folder, appData.user.getChildFile (c.folderAfter));
        EXPECT_EQ (processor.getUserPresetNames().joinIntoString ("|"), c.listed);

        if (c.older && !c.current && !c.blockMove)
        {
            EXPECT_FALSE (appData.olderPresetFolder().exists());
            EXPECT_TRUE (appData.presetFolder().getChildFile ("Old.dravok").existsAsFile());
        }
        else
        {
            // Compared before anything is saved: apart from the successful move, asking for the
            // folder and listing it must leave the files as they were.
            EXPECT_EQ (filesBelow (appData.root), filesBefore);
        }

        if (!c.older && !c.current)
        {
            // The file lists would not reveal an empty folder, so the absence of the folder is
            // checked itself.
            EXPECT_FALSE (appData.user.exists());
        }

        // A listed preset loads, and a save goes where the listing looks.
        if (juce::String (c.listed).isNotEmpty())
        {
            EXPECT_TRUE (processor.loadUserPreset (juce::StringArray::fromTokens (c.listed, "|", "")[0]));
        }
        // Without any earlier folder this save has to create it; after a failed move it goes to
        // the older folder, beside "Old".
        ASSERT_TRUE (processor.saveUserPreset ("Saved"));
        EXPECT_TRUE (folder.getChildFile ("Saved.dravok").existsAsFile());
        EXPECT_TRUE (processor.getUserPresetNames().contains ("Saved"));
    }
}

TEST (UserPresetFiles, FailedSavesChangeNothing)
{
    struct Case
    {
        const char* what;
        const char* obstacle; // a file, relative to the user's application data
    };
    // The obstacles hit three different steps: creating the parent folder, creating the folder
    // itself and putting the file in place. In the last case "keep" makes Warm.dravok a folder
    // that is not empty, so it cannot simply be removed or replaced by a file.
    const Case cases[] = {
        { "the folder cannot be created", "Audio/Presets/Quenmire" },
        { "the folder is a file", "Audio/Presets/Quenmire/Dravok" },
        { "the target is a folder with files in it", "Audio/Presets/Quenmire/Dravok/Warm.dravok/keep" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryAppData appData;
        TemporaryAppData::write (appData.user.getChildFile (c.obstacle), "in the way");
        KeldorBassProcessor processor;
        processor.setCurrentProgram (1);
        const ProcessorSnapshot before (processor);
        const auto filesBefore = filesBelow (appData.root);

        EXPECT_FALSE (processor.saveUserPreset ("Warm"));
        EXPECT_TRUE (ProcessorSnapshot (processor) == before);
        // Also catches a temporary file left behind by a save that stopped halfway.
        EXPECT_EQ (filesBelow (appData.root), filesBefore);
    }
}
