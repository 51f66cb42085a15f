/*
 * Holds the XML check and the parse functions behind it to one contract: text that the program
 * saves is accepted and parsed, and text outside that narrow subset is refused. The two large
 * tables send their samples through isAcceptable and then through parse, so the two can't drift
 * apart unnoticed. Later tests repeat this for the binary wrapping that a host stores and for
 * files on disk. The size, depth and attribute limits come from ExternalXml itself, so changing
 * one there moves the samples with it. A helper that sets text against an unreadable page turns a
 * read past the end into a crash.
 */
#include "engine/presets/ExternalXml.h"
#include "tests/engine/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Passes the length separately, so a text with a NUL byte inside reaches the check whole.
bool accepted (const std::string& text)
{
    return ExternalXml::isAcceptable (text.data(), text.size());
}

/** Bytes placed at the very end of a readable page, before one that faults when read. */
class BytesBeforeGuardPage
{
public:
    explicit BytesBeforeGuardPage (const std::string& bytes)
        : pageSize ((size_t)::sysconf (_SC_PAGESIZE))
    {
        // Maps two pages in one piece, so the second is sure to follow the first directly.
        pages = ::mmap (nullptr, 2 * pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // The order matters: a failed mapping is caught first, so mprotect never works on an
        // address derived from MAP_FAILED. Bytes longer than one page would start before the
        // mapping, hence the size test ahead of the copy.
        if (pages == MAP_FAILED || bytes.size() > pageSize ||
            ::mprotect (static_cast<char*> (pages) + pageSize, pageSize, PROT_NONE) != 0)
            throw std::runtime_error ("cannot map the guarded pages");
        // With a page of 4096 bytes and a text of 5, data is at offset 4091; data[4] is the last
        // readable byte and data[5] faults. An empty text puts data on the guard page itself.
        data = static_cast<char*> (pages) + pageSize - bytes.size();
        std::memcpy (data, bytes.data(), bytes.size());
        size = bytes.size();
    }

    ~BytesBeforeGuardPage() { ::munmap (pages, 2 * pageSize); }

    // The destructor unmaps the pages, so a copy would unmap the same pages a second time.
    BytesBeforeGuardPage (const BytesBeforeGuardPage&) = delete;
    BytesBeforeGuardPage& operator= (const BytesBeforeGuardPage&) = delete;

    size_t pageSize;
    void* pages = nullptr;
    char* data = nullptr;
    size_t size = 0;
};

// Builds depth elements, one inside the other: nested (2) is "<a><a></a></a>". The result is well
// formed at any depth, so a refusal can only come from the depth limit or the size limit.
std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}
} // namespace

TEST (ExternalXml, AcceptsWhatTheProgramAndTheFrameworkWrite)
{
    TemporaryAppData appData;
    KeldorBassProcessor processor;
    // Mixes two-byte and three-byte UTF-8 with characters that must be escaped in an attribute,
    // and a line break that would read back as a blank if it were written raw.
    const juce::String name = juce::CharPointer_UTF8 ("Caf\xc3\xa9 & <\"loud\"> \xe9\x9f\xb3\n");
    processor.userPresetName = name;
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    ASSERT_TRUE (processor.saveUserPreset ("Saved"));
    const auto preset = appData.presetFolder().getChildFile ("Saved.dravok").loadFileAsString().toStdString();

    // The first case strips the wrapping from the state: 4 bytes of magic and 4 of length in
    // front, and the closing zero byte, 9 in all. The last sits exactly at the depth limit and
    // pairs with the refused case one deeper in the next test.
    const std::string cases[] = {
        std::string (static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9),
        preset,
        "<a/>",
        "<?xml version='1.0' encoding='utf-8' standalone='yes'?><a/>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<a b='1' c = \"&amp;&lt;&gt;&quot;&apos;&#10;&#x1F3B8;\"/>",
        "<!-- before --><a><!-- inside -- - --><b/>\n\t<c></c ></a><!-- after -->\n",
        "<a b=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb8\t\"/>",
        nested (ExternalXml::maxDepth),
    };
    for (const auto& text : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (accepted (text));
        EXPECT_NE (ExternalXml::parse (text.data(), text.size()), nullptr);
    }

    // Acceptance alone would not show that the name came through unharmed, so the wrapped state is
    // parsed and the attribute compared with the original string.
    const auto xml = ExternalXml::parseBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("userPreset"), name);
}

TEST (ExternalXml, RefusesWhatTheFormatsNeverHold)
{
    struct Case
    {
        const char* what;
        // A std::string, since one case holds a NUL byte and others are built at run time.
        std::string text;
    };
    // Cases mostly break one rule each, so a failure points at that rule. The NUL case gives its
    // length of 11, because a plain literal would end at the NUL. The "too large" text is maxBytes
    // plus 9 bytes of markup.
    const Case cases[] = {
        { "nothing", "" },
        { "blanks only", "  \n" },
        { "processing instruction in content (the parser loops)", "<STATE><?x?>b" },
        { "processing instruction before the root", "<?xml version=\"1.0\"?><?x?><a/>" },
        { "declaration not at the start", " <?xml version=\"1.0\"?><a/>" },
        { "declaration of another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>" },
        { "declaration with another key", "<?xml version=\"1.0\" x=\"1\"?><a/>" },
        { "self-referencing entity", "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a b=\"&e;\"/>" },
        { "external document type", "<!DOCTYPE a SYSTEM \"/dev/zero\"><a/>" },
        { "undeclared entity", "<a b=\"&e;\"/>" },
        { "entity in other case", "<a b=\"&AMP;\"/>" },
        { "unterminated reference", "<a b=\"&amp\"/>" },
        { "reference to NUL", "<a b=\"&#0;\"/>" },
        { "reference to a control character", "<a b=\"&#x1;\"/>" },
        { "reference to a surrogate", "<a b=\"&#xD800;\"/>" },
        { "reference beyond Unicode", "<a b=\"&#x110000;\"/>" },
        { "reference with too many digits", "<a b=\"&#00000065;\"/>" },
        { "decimal reference with a hex digit", "<a b=\"&#6a;\"/>" },
        { "empty reference", "<a b=\"&#;\"/>" },
        { "CDATA section", "<a><![CDATA[x]]></a>" },
        { "text content", "<a>text</a>" },
        { "unterminated comment", "<a/><!-- x" },
        { "less-than in a value", "<a b=\"<\"/>" },
        { "unquoted value", "<a b=1/>" },
        { "attribute without value", "<a b/>" },
        { "attributes without a blank between", "<a b=\"1\"c=\"2\"/>" },
        { "duplicate attribute", "<a b=\"1\" b=\"2\"/>" },
        { "mismatched end tag", "<a></b>" },
        { "missing end tag", "<a><b/>" },
        { "blank after the opening bracket", "< a/>" },
        { "name starting with a digit", "<1a/>" },
        { "non-ASCII name", "<\xc3\xa9/>" },
        { "two roots", "<a/><b/>" },
        { "trailing text", "<a/>x" },
        { "nesting one deeper than allowed", nested (ExternalXml::maxDepth + 1) },
        { "nesting of 100 000", nested (100000) },
        { "NUL byte", std::string ("<a b=\"x\0\"/>", 11) },
        { "control character", "<a b=\"\x01\"/>" },
        { "invalid UTF-8 at the end", "<a/>\xE2\x82" },
        { "invalid UTF-8 inside a number", "<a value=\"0\xC0\xB6\"/>" },
        { "lone continuation byte", "<a b=\"\x80\"/>" },
        { "overlong form", "<a b=\"\xC0\xAF\"/>" },
        { "encoded surrogate", "<a b=\"\xED\xA0\x80\"/>" },
        { "beyond U+10FFFF", "<a b=\"\xF4\x90\x80\x80\"/>" },
        { "non-character U+FFFE", "<a b=\"\xEF\xBF\xBE\"/>" },
        { "too large", "<a b=\"" + std::string (ExternalXml::maxBytes, 'x') + "\"/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (accepted (c.text));
        EXPECT_EQ (ExternalXml::parse (c.text.data(), c.text.size()), nullptr);
    }

    // The loop runs up to and including maxAttributes, which gives one attribute too many. The
    // names a0, a1 and so on differ, so the duplicate rule can't be what refuses the text.
    std::string manyAttributes = "<a";
    for (int i = 0; i <= ExternalXml::maxAttributes; ++i)
        manyAttributes += " a" + std::to_string (i) + "=\"\"";
    EXPECT_FALSE (accepted (manyAttributes + "/>"));
}

TEST (ExternalXml, BinaryWrappingAsTheFrameworkReadsIt)
{
    // Writes magic, length, text and optional zero byte separately, so that a case can make the
    // length field disagree with the text. writeInt stores the low byte first.
    const auto blob = [] (const std::string& text, juce::uint32 magic, juce::int32 length, bool zero = true)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt (length);
        out.write (text.data(), text.size());
        if (zero)
            out.writeByte (0);
        return out.getMemoryBlock();
    };
    const auto parsed = [] (const juce::MemoryBlock& b)
    { return ExternalXml::parseBinary (b.getData(), (int) b.getSize()) != nullptr; };
    // This text has 14 bytes, so a length of 13 cuts off the final ">" and leaves an unfinished
    // tag.
    const std::string good = "<STATE a=\"1\"/>";
    const auto size = (juce::int32) good.size();

    EXPECT_TRUE (parsed (blob (good, 0x21324356, size)));
    EXPECT_TRUE (parsed (blob (good, 0x21324356, size + 100)));     // text up to the end of the data
    EXPECT_TRUE (parsed (blob (good, 0x21324356, size, false)));    // no zero byte
    EXPECT_FALSE (parsed (blob (good, 0x21324356, size - 1)));      // cut short
    EXPECT_FALSE (parsed (blob (good, 0x21324357, size)));          // other magic
    EXPECT_FALSE (parsed (blob (good, 0x21324356, 0)));             // no length
    EXPECT_FALSE (parsed (blob (good, 0x21324356, -5)));            // top bit set
    EXPECT_FALSE (parsed (blob ("<STATE><?x?>b", 0x21324356, 13))); // the 22-byte loop
    // Confirms the size named above: 8 bytes of header, 13 of text and the zero byte make 22.
    EXPECT_EQ (blob ("<STATE><?x?>b", 0x21324356, 13).getSize(), 22u);
    // A null pointer is refused whatever size comes with it, and 8 bytes leave no room for text
    // after the header.
    EXPECT_EQ (ExternalXml::parseBinary (nullptr, 100), nullptr);
    EXPECT_EQ (ExternalXml::parseBinary (good.data(), 8), nullptr);
}

TEST (ExternalXml, NeverReadsPastTheEndOfTheText)
{
    // Every text ends where a quote, a name or a reference has just begun.
    const std::string texts[] = {
        "<?xml version=\"",
        "<?xml version='",
        "<?xml encoding=\"",
        "<?xml version=\"1.0",
        "<?xml",
        "<a b=\"",
        "<a b=\"&",
        "<a b=\"&#x",
        "<a b=\"&#12",
        "<!--",
        "<a",
        "<a></",
        "<a/><!-- -",
    };
    // Runs each text twice against the guard page, bare and wrapped, because parseBinary works out
    // the end of the text from the header and the data size.
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        const BytesBeforeGuardPage guarded (text);
        EXPECT_FALSE (ExternalXml::isAcceptable (guarded.data, guarded.size));

        juce::MemoryOutputStream blob;
        blob.writeInt (0x21324356);
        blob.writeInt ((int) text.size());
        blob.write (text.data(), text.size());
        // No zero byte is added, so the last byte of the text is also the last readable one.
        // "<?xml" becomes 13 bytes, and reading a 14th would fault.
        const std::string state (static_cast<const char*> (blob.getData()), blob.getDataSize());
        const BytesBeforeGuardPage guardedState (state);
        EXPECT_EQ (ExternalXml::parseBinary (guardedState.data, (int) guardedState.size), nullptr);
    }
}

TEST (ExternalXml, OnlyRegularFilesOfSaneSizeAreRead)
{
    TemporaryAppData appData;
    const auto regular = appData.root.getChildFile ("regular.xml");
    TemporaryAppData::write (regular, "<a/>");
    const auto large = appData.root.getChildFile ("large.xml");
    // One byte over the limit, the smallest size that must be refused.
    const std::string largeText (ExternalXml::maxBytes + 1, ' ');
    large.replaceWithData (largeText.data(), largeText.size());
    const auto fifo = appData.root.getChildFile ("fifo");
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a reader that
    // opened it in the plain way would hang the test.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto linkToDevice = appData.root.getChildFile ("zero");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (linkToDevice, false));
    // Together with the link to the device, this shows that the target of a link decides, not the
    // fact that it is a link.
    const auto linkToRegular = appData.root.getChildFile ("link.xml");
    ASSERT_TRUE (regular.createSymbolicLink (linkToRegular, false));

    const auto read = ExternalXml::readRegularFile (regular);
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->toString(), "<a/>");
    EXPECT_NE (ExternalXml::parseFile (regular), nullptr);
    EXPECT_NE (ExternalXml::parseFile (linkToRegular), nullptr);

    // Beyond the large file, these are a FIFO, a device reached through a link and directly, a
    // directory, a missing path and an empty File. /dev/zero never ends, so reading it to the end
    // would not return.
    for (const auto& file : { large, fifo, linkToDevice, juce::File ("/dev/zero"), appData.root,
                              appData.root.getChildFile ("missing"), juce::File() })
    {
        SCOPED_TRACE (file.getFullPathName());
        EXPECT_FALSE (ExternalXml::readRegularFile (file).has_value());
        EXPECT_EQ (ExternalXml::parseFile (file), nullptr);
    }
}
