/*
 * Tests the state that a host saves and restores through the processor: its byte layout, a full
 * round trip, tolerance for odd but legal text, and refusal of everything else. The helpers build
 * a blob from text or take the text out of one, so a test can hand in any state and read what the
 * next save writes. Two rules run through the tests: a refused blob changes nothing, and an
 * accepted one leads to a state that saves and reloads to itself. Preset files matter as well,
 * because a restored preset name or index decides the reference that the parameters are compared
 * with. Tests that touch those files keep a TemporaryAppData alive around their processors.
 */
#include "engine/presets/ExternalXml.h"
#include "tests/engine/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

namespace
{
/** A blob in the framework's binary XML wrapping, with a chosen magic and length field. */
juce::MemoryBlock makeBlob (const juce::String& text, juce::uint32 magic = 0x21324356,
                            std::optional<juce::uint32> lengthField = std::nullopt)
{
    // Lays out magic, length, text and one zero byte. Without a lengthField the real byte count is
    // written, which leaves out the zero byte; a given value is written as it is, so a test can
    // make the field lie.
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt ((int) lengthField.value_or ((juce::uint32) text.getNumBytesAsUTF8()));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Uses the same declaration and single blank before the root as a saved state, and leaves
// attributes and children to the caller. Both are inserted unescaped, so the caller must pass
// valid markup.
juce::String stateText (const juce::String& rootAttributes, const juce::String& children = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE " + rootAttributes + ">" + children + "</STATE>";
}

void restore (KeldorBassProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

// Skips the 8 header bytes and drops the closing zero byte, hence 9 less than the size. The blob
// must hold at least those 9 bytes.
juce::String textOf (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}
} // namespace

TEST (HostState, BlobLayoutOfAFreshProcessor)
{
    KeldorBassProcessor processor;
    juce::MemoryBlock blob;
    // Starts with leftover bytes in the block, so the checks below also show that saving replaces
    // old content and does not append to it.
    blob.fillWith (0x7f);
    blob.setSize (3);
    processor.getStateInformation (blob);

    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    // The magic 0x21324356 is stored with its low byte first, so the bytes run 56, 43, 32, 21.
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // Puts the length together byte by byte, so the test fixes the order in the blob whatever the
    // byte order of the machine.
    const auto length = (juce::uint32) bytes[4] | (juce::uint32) bytes[5] << 8 | (juce::uint32) bytes[6] << 16 |
                        (juce::uint32) bytes[7] << 24;
    EXPECT_EQ (length, blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = textOf (blob);
    // strlen stops at the first zero byte, so equality shows that the text has none inside and
    // that one follows directly after it.
    EXPECT_EQ (std::strlen (static_cast<const char*> (blob.getData()) + 8), (size_t) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
                                  "<STATE userPreset=\"\" factoryPreset=\"0\" uiScale=\"1.0\">"))
        << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    // Reads the text with the general parser and not with ExternalXml, so the layout check doesn't
    // depend on the code under test elsewhere.
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    juce::StringArray ids;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        EXPECT_TRUE (child->hasAttribute ("value"));
        ids.add (child->getStringAttribute ("id"));
    }
    // Sorting takes the order of the children out of the comparison; only the set of eleven ids is
    // fixed here.
    ids.sort (false);
    EXPECT_EQ (ids.joinIntoString (","),
               "ampBass,ampDrive,ampPresence,ampTreble,cab,comp,grind,grindOn,input,output,scoop");
}

TEST (HostState, RoundTripOfEveryParameterNameIndexAndScale)
{
    TemporaryAppData appData;
    KeldorBassProcessor source;
    // Chosen before the values are set, so that nothing the program loads can replace them.
    source.setCurrentProgram (3);
    // Values off the defaults, on each parameter's grid.
    const std::pair<const char*, float> values[] = {
        { "comp", 1.23f },      { "ampDrive", 9.87f }, { "ampPresence", 0.01f }, { "ampBass", 4.56f },
        { "ampTreble", 10.0f }, { "grind", 0.0f },     { "scoop", 7.77f },       { "cab", 1.0f },
        { "grindOn", 0.0f },    { "input", -23.9f },   { "output", 11.9f },
    };
    for (const auto& [id, value] : values)
        setPlainValue (source, id, value);
    // No preset of this name is saved, so the test also shows that the name survives without a
    // file. The ampersand and quotes need escaping on the way out.
    source.userPresetName = "Warm & \"loud\"";
    source.uiScale = 1.2f;

    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    // The scale is a float written as a double, so 1.2f shows its nearest float value,
    // 1.200000047683716. Reading that back gives exactly 1.2f again.
    EXPECT_TRUE (textOf (blob).contains ("uiScale=\"1.200000047683716\"")) << textOf (blob);

    KeldorBassProcessor restored;
    restore (restored, blob);
    for (const auto& [id, value] : values)
    {
        SCOPED_TRACE (id);
        // The normalised values must match bit for bit. The tolerance in the next check only
        // covers the conversion to plain units.
        EXPECT_EQ (restored.apvts.getParameter (id)->getValue(), source.apvts.getParameter (id)->getValue());
        EXPECT_NEAR (plainValue (restored, id), value, 1.0e-5f);
    }
    EXPECT_EQ (restored.userPresetName, "Warm & \"loud\"");
    EXPECT_EQ (restored.getCurrentProgram(), 3);
    EXPECT_EQ (restored.uiScale, 1.2f);

    // A second save of the restored processor writes the same blob.
    juce::MemoryBlock again;
    restored.getStateInformation (again);
    EXPECT_EQ (textOf (again), textOf (blob));
}

TEST (HostState, EveryRefusedBlobLeavesTheProcessorExactlyAsItWas)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    // The index 4, scoop 1.11 and scale 1.5 all differ from what the good text holds (1, 9.0 and
    // 0.8), so a blob that was applied even in part would be noticed.
    processor.setCurrentProgram (4);
    setPlainValue (processor, "scoop", 1.11f);
    setPlainValue (processor, "input", 6.0f);
    processor.uiScale = 1.5f;

    const auto good =
        stateText ("userPreset=\"\" factoryPreset=\"1\" uiScale=\"0.8\"", "<PARAM id=\"scoop\" value=\"9.0\"/>");
    const auto goodBlob = makeBlob (good);

    struct Case
    {
        const char* what;
        juce::MemoryBlock blob;
    };
    // The first five cases fail on the wrapping, before the text matters; the last three are
    // soundly wrapped but hold the wrong text. 0x80000010 is negative when read as a signed
    // length.
    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (goodBlob.getData(), 8) },
        { "other magic", makeBlob (good, 0x21324357) },
        { "length zero", makeBlob (good, 0x21324356, 0u) },
        { "length with its top bit set", makeBlob (good, 0x21324356, 0x80000010u) },
        { "not XML", makeBlob ("this is not XML") },
        { "other root", makeBlob ("<DRAVOK_PRESET name=\"x\"><PARAM id=\"scoop\" value=\"9.0\"/></DRAVOK_PRESET>") },
        { "root that only starts like STATE", makeBlob ("<STATES><PARAM id=\"scoop\" value=\"9.0\"/></STATES>") },
    };

    // One snapshot serves all the cases, so a change made by an earlier blob would still show up
    // in a later one.
    const ProcessorSnapshot before (processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        restore (processor, c.blob);
        EXPECT_TRUE (ProcessorSnapshot (processor) == before);
    }
    // A null pointer must be refused even though the size claims 100 bytes.
    processor.setStateInformation (nullptr, 100);
    EXPECT_TRUE (ProcessorSnapshot (processor) == before);

    // The same text in a sound blob is taken, so the cases above fail for their own reason.
    restore (processor, goodBlob);
    EXPECT_NEAR (plainValue (processor, "scoop"), 9.0f, 1.0e-5f);
    EXPECT_EQ (processor.getCurrentProgram(), 1);
}

TEST (HostState, RestoredIndexAndScaleAreClampedOrDefaulted)
{
    TemporaryAppData appData;
    struct Case
    {
        const char* attributes;
        int index;
        float scale;
    };
    // The index is held to 0..5 and the scale to 0.7..2.0. A missing scale gives 1.0, and so does
    // "nan", but "abc" reads as 0 and is then raised to 0.7. "2 and more" counts as 2, because
    // reading stops after the leading number.
    const Case cases[] = {
        { "factoryPreset=\"9\" uiScale=\"5\"", 5, 2.0f },
        { "factoryPreset=\"-3\" uiScale=\"0.1\"", 0, 0.7f },
        { "", 0, 1.0f },
        { "factoryPreset=\"4\" uiScale=\"1.5\"", 4, 1.5f },
        { "factoryPreset=\"abc\" uiScale=\"abc\"", 0, 0.7f },
        { "factoryPreset=\"2 and more\" uiScale=\"nan\"", 2, 1.0f },
        { "factoryPreset=\"99999999999\" uiScale=\"inf\"", 5, 2.0f },
        { "uiScale=\"-inf\"", 0, 0.7f },
        { "uiScale=\"1e300\"", 0, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        KeldorBassProcessor processor;
        // Values that no case expects, so a result of 0 or 1.0 must have come from the restore and
        // not been left over.
        processor.factoryPresetIndex = 3;
        processor.uiScale = 1.3f;
        restore (processor, makeBlob (stateText (c.attributes)));
        EXPECT_EQ (processor.getCurrentProgram(), c.index);
        EXPECT_EQ (processor.uiScale, c.scale);
        EXPECT_TRUE (processor.userPresetName.isEmpty());
    }
}

TEST (HostState, TolerantReading)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    // These three are set because the state below gives them no usable value: comp and output
    // appear only under OTHER, and grind holds "nan". Finding them unchanged shows that a restore
    // doesn't reset what it can't read.
    setPlainValue (processor, "comp", 2.0f);
    setPlainValue (processor, "output", -5.0f);
    setPlainValue (processor, "grind", 1.5f);
    processor.bypassed = true;
    processor.tunerEnabled = true;
    processor.muteWhileTuning = false;

    // Lower-case root, a length field past the end of the data, values that are no numbers.
    const auto text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <state userPreset=\"\" "
                                    "factoryPreset=\"2\" uiScale=\"1.1\">"
                                    "<PARAM id=\"grind\" value=\"nan\"/><PARAM id=\"ampBass\" value=\"inf\"/>"
                                    "<PARAM id=\"ampTreble\" value=\"-inf\"/><PARAM id=\"scoop\" value=\"3.5\"/>"
                                    "<PARAM id=\"input\" value=\"-12.0\"/><OTHER id=\"comp\" value=\"1.0\"/>"
                                    "<param id=\"ampDrive\" value=\"2.5\"/><OTHER id=\"output\" value=\"1.0\"/>"
                                    "</state>");
    // The length field claims 100000 bytes, far more than the blob has; the text then runs to the
    // end of the data and is still taken.
    restore (processor, makeBlob (text, 0x21324356, 100000u));

    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (processor.uiScale, 1.1f);
    // Both come from ordinary PARAM children, so one unreadable value doesn't stop the others from
    // being applied. The lower-case param for ampDrive is taken too, as case in the tag doesn't
    // matter.
    EXPECT_NEAR (plainValue (processor, "scoop"), 3.5f, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "input"), -12.0f, 1.0e-5f);
    // Not numbers: the parameters keep their values.
    EXPECT_NEAR (plainValue (processor, "ampDrive"), 2.5f, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "grind"), 1.5f, 1.0e-5f);
    // 8.5 and 5.0 are what a new processor holds, as the test never set these two.
    EXPECT_NEAR (plainValue (processor, "ampBass"), 8.5f, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "ampTreble"), 5.0f, 1.0e-5f);
    // Parameters without a "PARAM" child keep their values.
    EXPECT_NEAR (plainValue (processor, "comp"), 2.0f, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "output"), -5.0f, 1.0e-5f);
    // The flags are not part of the state.
    EXPECT_TRUE (processor.bypassed.load());
    EXPECT_TRUE (processor.tunerEnabled.load());
    EXPECT_FALSE (processor.muteWhileTuning.load());

    // The next save names the tree as the value-tree state does.
    juce::MemoryBlock blob;
    // The root came in as "state" but must go out as "STATE", so the spelling of the input doesn't
    // leak into later saves.
    processor.getStateInformation (blob);
    EXPECT_TRUE (textOf (blob).contains ("<STATE userPreset=\"\" factoryPreset=\"2\" uiScale=\"1.100000023841858\""))
        << textOf (blob);
    EXPECT_FALSE (textOf (blob).containsIgnoreCase ("nan"));
    EXPECT_FALSE (textOf (blob).containsIgnoreCase ("inf"));
}

TEST (HostState, RestoreRebuildsTheReferenceFromTheRestoredPreset)
{
    TemporaryAppData appData;
    KeldorBassProcessor source;
    setPlainValue (source, "comp", 2.0f);
    ASSERT_TRUE (source.saveUserPreset ("Warm"));
    // Moved after saving, so the file holds 2 and the state 3. With equal values the test couldn't
    // tell which of the two a number came from.
    setPlainValue (source, "comp", 3.0f);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    KeldorBassProcessor restored;
    restore (restored, blob);
    EXPECT_EQ (restored.userPresetName, "Warm");
    EXPECT_NEAR (plainValue (restored, "comp"), 3.0f, 1.0e-5f);
    // The parameters come from the state; the file gives only the reference.
    EXPECT_EQ ((double) restored.presetReference["comp"], 2.0);
    // Follows from the two checks above: the parameter is 3 and the reference 2, so the preset
    // counts as changed right after a restore.
    EXPECT_TRUE (restored.isPresetModified());

    // Restoring a factory preset index instead gives that preset's reference.
    restore (restored, makeBlob (stateText ("userPreset=\"\" factoryPreset=\"5\"")));
    EXPECT_EQ ((double) restored.presetReference["ampTreble"], 0.0);
    // The reference of a factory preset has nine entries, though a saved state lists eleven
    // parameters.
    EXPECT_EQ (restored.presetReference.size(), 9);
}

TEST (HostState, RestoredPresetNamesNeverLeadOutOfTheFolder)
{
    TemporaryAppData appData;
    // Each name points at a readable preset, outside the folder or under a name that is not clean.
    const auto presetText =
        juce::String ("<DRAVOK_PRESET name=\"x\"><PARAM id=\"comp\" value=\"1.0\"/></DRAVOK_PRESET>");
    // Files are placed wherever a name from the table could lead if it were simply joined to the
    // folder: "../escape" to the parent, "sub/inner" to a subfolder, and ".." to "...dravok"
    // inside the folder. A refusal therefore can't be put down to a missing file.
    const auto folder = appData.presetFolder();
    TemporaryAppData::write (folder.getChildFile ("Warm .dravok"), presetText);
    TemporaryAppData::write (folder.getChildFile (" Warm.dravok"), presetText);
    TemporaryAppData::write (folder.getChildFile ("Wa?rm.dravok"), presetText);
    TemporaryAppData::write (folder.getParentDirectory().getChildFile ("escape.dravok"), presetText);
    TemporaryAppData::write (folder.getChildFile ("sub/inner.dravok"), presetText);
    TemporaryAppData::write (folder.getChildFile ("...dravok"), presetText);

    struct Case
    {
        const char* name;
        bool inFolder;
    };
    // inFolder tells whether the name may be loaded. The three true cases contain blanks or a
    // question mark but match a file listed directly in the folder; the false ones have a path
    // separator or consist of dots only.
    const Case cases[] = {
        { "../escape", false }, { "sub/inner", false }, { "..", false },
        { "Warm ", true },      { " Warm", true },      { "Wa?rm", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Builds the state through XmlElement and the framework's own wrapping, so that the name
        // is escaped properly and only its meaning is on trial.
        juce::XmlElement state ("STATE");
        state.setAttribute ("userPreset", c.name);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (state, blob);

        KeldorBassProcessor processor;
        restore (processor, blob);
        // The name is restored as text even when no file is read for it.
        EXPECT_EQ (processor.userPresetName, c.name);
        // A listed file loads under its own name, however it is spelled; nothing outside is read.
        EXPECT_EQ (processor.presetReference.size(), c.inFolder ? 1 : 0);
        // The preset file holds a single parameter, hence one reference entry or none. Loading
        // sets comp to 1.0; when it is refused, comp stays at 8.0, the value of a new processor.
        EXPECT_EQ (processor.loadUserPreset (c.name), c.inFolder);
        EXPECT_NEAR (plainValue (processor, "comp"), c.inFolder ? 1.0f : 8.0f, 1.0e-5f);
    }
}

TEST (HostState, StatesFromOutsideAreCheckedBeforeParsing)
{
    TemporaryAppData appData;
    const auto fifo = appData.root.getChildFile ("fifo");
    // Nothing writes to this FIFO, so a parser that followed the document type and opened it in
    // the plain way would hang.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const juce::String param = "<PARAM id=\"input\" value=\"0.0\"/>";
    // Invalid UTF-8 never goes through a juce::String here.
    const auto rawBlob = [] (const std::string& text)
    {
        // Takes a std::string, so the bytes enter the blob exactly as given, with the true length
        // and the closing zero byte.
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    };
    struct Case
    {
        const char* what;
        juce::MemoryBlock blob;
    };
    // Apart from the first case, each state names factory preset 3, and several set input to 0.0,
    // so taking one would move the processor away from index 1 and 6 dB. In the last case the
    // literal is split after \xC0, because the 6 would otherwise count as another hex digit of the
    // escape.
    const Case cases[] = {
        { "a processing instruction in the content", makeBlob ("<STATE><?x?>b") },
        { "a self-referencing entity",
          makeBlob ("<!DOCTYPE STATE [<!ENTITY a \"&a;\">]><STATE userPreset=\"&a;\" factoryPreset=\"3\"/>") },
        { "100 000 nested elements",
          makeBlob ("<STATE factoryPreset=\"3\">" + juce::String::repeatedString ("<PARAM>", 100000) +
                    juce::String::repeatedString ("</PARAM>", 100000) + "</STATE>") },
        { "a document type naming /dev/zero",
          makeBlob ("<!DOCTYPE STATE SYSTEM \"/dev/zero\"><STATE factoryPreset=\"3\">" + param + "</STATE>") },
        { "a document type naming a FIFO", makeBlob ("<!DOCTYPE STATE SYSTEM \"" + fifo.getFullPathName() +
                                                     "\"><STATE factoryPreset=\"3\">" + param + "</STATE>") },
        { "invalid UTF-8 at the end", rawBlob (stateText ("factoryPreset=\"3\"", param).toStdString() + "\xE2\x82") },
        // Read as it was, the input gain 0 dB would come back as +6 dB after a save and reload.
        { "invalid UTF-8 inside a number", rawBlob ("<STATE factoryPreset=\"3\"><PARAM id=\"input\" value=\"0\xC0"
                                                    "6\"/></STATE>") },
    };

    KeldorBassProcessor processor;
    // Index 1 and input 6.0 are not what the states ask for, so the snapshot would differ if one
    // were applied.
    processor.setCurrentProgram (1);
    setPlainValue (processor, "input", 6.0f);
    const ProcessorSnapshot before (processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        restore (processor, c.blob);
        EXPECT_TRUE (ProcessorSnapshot (processor) == before);
    }
}

TEST (HostState, EveryAcceptedStateSurvivesItsOwnSaveAndReload)
{
    TemporaryAppData appData;
    // Legal but unusual forms: single quotes, comments, a byte order mark, character references,
    // unknown ids and attributes, numbers too large for a double, and repeated parameters.
    const char* const states[] = {
        "<?xml version='1.0' encoding='utf-8'?>\n<!-- saved by hand -->\n<state userPreset='Caf&#233; &amp; "
        "&#x1F3B8;' factoryPreset='2' uiScale='1.25' extra=\"a&#10;b&#13;c&#9;d\">\n"
        "  <PARAM id='comp' value='3.5'/>\n  <OTHER id='grind' value='9'/><PARAM id='nope' value='1'/>\n</state>",
        "\xEF\xBB\xBF<STATE userPreset=\"\xc3\xa9\xe9\x9f\xb3 &lt;&gt;&quot;&apos;\" factoryPreset=\"x\" "
        "uiScale=\"1e999\"><PARAM id=\"input\" value=\"-1e999\" more=\"\"><PARAM/></PARAM></STATE>",
        "<STATE a:b=\"1\" _c.d-e=\"2\"></STATE >",
        // A parameter named twice, and one without a value.
        "<STATE><PARAM id=\"output\" valueue=\"0.0\"/><PARAM id=\"comp\" value=\"8.0\"/>"
        "<PARAM id=\"comp\" vaue=\"2.0\"/><PARAM id=\"comp\" value=\"3.0\"/></STATE>",
    };

    for (const auto* text : states)
    {
        SCOPED_TRACE (text);
        const auto blob = makeBlob (juce::CharPointer_UTF8 (text));
        // Makes sure the text is really accepted. A refused state would leave the first processor
        // untouched, and the round trip would then pass without testing anything.
        ASSERT_NE (ExternalXml::parseBinary (blob.getData(), (int) blob.getSize()), nullptr);

        KeldorBassProcessor first;
        restore (first, blob);
        juce::MemoryBlock saved;
        first.getStateInformation (saved);

        KeldorBassProcessor second;
        // Starts the second processor on another program, so that its match with the first must
        // come from the saved blob.
        second.setCurrentProgram (4);
        restore (second, saved);
        EXPECT_TRUE (ProcessorSnapshot (second) == ProcessorSnapshot (first));
        juce::MemoryBlock again;
        second.getStateInformation (again);
        // Equal snapshots could still be written differently; comparing the text shows that saving
        // has reached a fixed form after one pass.
        EXPECT_EQ (textOf (again), textOf (saved));
    }
}

TEST (HostState, EveryParameterTakesExactlyTheRestoredValue)
{
    TemporaryAppData appData;
    KeldorBassProcessor source;
    // The targets are the ends of the two switches and a knob value on its grid, which is 4.0 of
    // 10, or 0.4 normalised.
    setPlainValue (source, "cab", 1.0f);
    setPlainValue (source, "grindOn", 0.0f);
    setPlainValue (source, "comp", 4.0f);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    // a host set the switches between their steps, and a knob off its grid
    KeldorBassProcessor processor;
    // 0.77 and 0.3 already round to the switch positions being restored, and 0.4000001f is almost
    // 0.4. A restore that skipped parameters which look unchanged would leave these raw values in
    // place.
    processor.apvts.getParameter ("cab")->setValueNotifyingHost (0.77f);
    processor.apvts.getParameter ("grindOn")->setValueNotifyingHost (0.3f);
    processor.apvts.getParameter ("comp")->setValueNotifyingHost (0.4000001f);
    restore (processor, blob);

    // Compared exactly, because a tolerance would let 0.4000001f pass for 0.4f.
    EXPECT_EQ (processor.apvts.getParameter ("cab")->getValue(), 1.0f);
    EXPECT_EQ (processor.apvts.getParameter ("grindOn")->getValue(), 0.0f);
    EXPECT_EQ (processor.apvts.getParameter ("comp")->getValue(), 0.4f);
}

TEST (HostState, ANonFiniteParameterNeverReachesAStateOrAPresetFile)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    // Finite values come first, so the NaN below replaces a known number in each of the two
    // parameters.
    setPlainValue (processor, "comp", 3.0f);
    setPlainValue (processor, "input", -6.0f);

    // a host that writes NaN straight into two parameters, and text that would have made one infinite
    processor.apvts.getParameter ("comp")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    processor.apvts.getParameter ("input")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    auto* drive = processor.apvts.getParameter ("ampDrive");
    // The text goes through the parameter's own conversion before it is set. The checks below
    // expect it to end as a finite 5.0.
    drive->setValueNotifyingHost (drive->getValueForText ("inf"));

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    ASSERT_TRUE (processor.saveUserPreset ("Odd"));
    const auto file = appData.presetFolder().getChildFile ("Odd.dravok").loadFileAsString();

    // The state and the preset file are written by separate calls, so both are searched. A
    // parameter that holds NaN is left out altogether; no substitute number is written for it.
    for (const auto& text : { textOf (blob), file })
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (text.containsIgnoreCase ("nan"));
        EXPECT_FALSE (text.containsIgnoreCase ("inf"));
        EXPECT_TRUE (text.contains ("id=\"ampDrive\" value=\"5.0\""));
        EXPECT_FALSE (text.contains ("\"comp\""));
    }
    EXPECT_FALSE (textOf (blob).contains ("\"input\""));

    // restored, the state leaves the two parameters it does not hold as they are
    KeldorBassProcessor restored;
    // Values that differ from the 3.0 and -6.0 the source once had, so a number kept from before
    // the NaN would be noticed too.
    setPlainValue (restored, "comp", 9.0f);
    setPlainValue (restored, "input", 3.0f);
    restore (restored, blob);
    EXPECT_NEAR (plainValue (restored, "comp"), 9.0f, 1.0e-5f);
    EXPECT_NEAR (plainValue (restored, "input"), 3.0f, 1.0e-5f);
    EXPECT_NEAR (plainValue (restored, "ampDrive"), 5.0f, 1.0e-5f);
}

TEST (HostState, LongExponentsReadAsTheNumbersTheyWrite)
{
    TemporaryAppData appData;
    struct Case
    {
        const char* value;
        float comp;
    };
    // 4294967296 is 2^32, so an exponent counted in 32 bits would wrap to 0 and make
    // "1e4294967296" read as 1. The twenty nines go beyond 64 bits as well. The last case has an
    // ordinary exponent: 0.0000000001 x 10^10 = 1.
    const Case cases[] = {
        { "1e4294967296", 3.0f },           // infinite: kept
        { "-1e4294967296", 3.0f },          // infinite: kept
        { "1e99999999999999999999", 3.0f }, // infinite: kept
        { "1e-4294967296", 0.0f },          // zero
        { "0.0000000001e10", 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        KeldorBassProcessor processor;
        // 3.0 is the value that the infinite cases must leave alone, and no finite case gives it.
        setPlainValue (processor, "comp", 3.0f);
        restore (processor, makeBlob (stateText ("factoryPreset=\"0\"",
                                                 juce::String ("<PARAM id=\"comp\" value=\"") + c.value + "\"/>")));
        EXPECT_NEAR (plainValue (processor, "comp"), c.comp, 1.0e-5f);
    }

    // the index and the scale the same way
    KeldorBassProcessor processor;
    // Unlike a parameter, the index and the scale are clamped when infinite and don't keep their
    // old value: the index goes to 5, and the scale, read as 0, goes to 0.7.
    restore (processor, makeBlob (stateText ("factoryPreset=\"1e4294967296\" uiScale=\"1e-4294967296\"")));
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (processor.uiScale, 0.7f);
    // The lowest 32-bit integer is held to index 0, and an infinite scale to 2.0.
    restore (processor, makeBlob (stateText ("factoryPreset=\"-2147483648\" uiScale=\"1e4294967296\"")));
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.uiScale, 2.0f);
}

TEST (HostState, AnUnknownParameterIsKeptOnlyWithAFiniteValue)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    // None of the three ids belongs to the processor. "unknown" has an infinite value and must go;
    // "later" and "tiny" are finite, since the exponent of "tiny" makes it zero.
    restore (processor, makeBlob (stateText ("factoryPreset=\"0\"", "<PARAM id=\"unknown\" value=\"1e4294967296\"/>"
                                                                    "<PARAM id=\"later\" value=\"0.25\"/>"
                                                                    "<PARAM id=\"tiny\" value=\"1e-4294967296\"/>")));

    // saved twice: the text is read at every save
    for (int save = 0; save < 2; ++save)
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        const auto text = textOf (blob);
        SCOPED_TRACE (text);
        EXPECT_FALSE (text.contains ("unknown"));
        // Kept parameters are written with their original text: "1e-4294967296" stays as it is and
        // doesn't turn into "0.0".
        EXPECT_TRUE (text.contains ("<PARAM id=\"later\" value=\"0.25\"/>"));
        EXPECT_TRUE (text.contains ("<PARAM id=\"tiny\" value=\"1e-4294967296\"/>"));
    }
}
