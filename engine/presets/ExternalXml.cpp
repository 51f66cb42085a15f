#include "engine/presets/ExternalXml.h"
#include "engine/presets/StrictUtf8.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ExternalXml
{
namespace
{
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isXmlChar (juce::uint32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

/** Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) of characters XML allows. */
bool isValidText (const unsigned char* p, const unsigned char* end)
{
    while (p < end)
    {
        const auto c = readStrictUtf8 (p, end);
        if (!c.has_value() || !isXmlChar (*c))
            return false;
    }
    return true;
}

bool isNameStart (char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar (char c)
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isUtf8Name (std::string_view value)
{
    constexpr std::string_view utf8 = "utf-8";
    if (value.size() != utf8.size())
        return false;
    for (size_t i = 0; i < utf8.size(); ++i)
        if ((value[i] >= 'A' && value[i] <= 'Z' ? (char) (value[i] - 'A' + 'a') : value[i]) != utf8[i])
            return false;
    return true;
}

/** Walks text that is already known to be valid UTF-8; every construct outside the accepted subset fails. */
class Checker
{
public:
    Checker (const char* text, size_t numBytes)
        : p (text)
        , end (text + numBytes)
    {
    }

    bool document()
    {
        if (startsWith ("<?xml") && (isSpace (at (5)) || at (5) == '?') && !declaration())
            return false;
        if (!misc() || !startsWith ("<") || !element (1))
            return false;
        return misc() && p == end;
    }

private:
    char at (size_t offset) const { return (size_t) (end - p) > offset ? p[offset] : '\0'; }

    bool startsWith (std::string_view s) const
    {
        return (size_t) (end - p) >= s.size() && std::memcmp (p, s.data(), s.size()) == 0;
    }

    bool skipSpace()
    {
        const auto* start = p;
        while (p < end && isSpace (*p))
            ++p;
        return p != start;
    }

    bool expect (char c)
    {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    }

    bool name (std::string_view& result)
    {
        if (p == end || !isNameStart (*p))
            return false;
        const auto* start = p;
        while (p < end && isNameChar (*p))
            ++p;
        result = std::string_view (start, (size_t) (p - start));
        return true;
    }

    // White space and comments between elements.
    bool misc()
    {
        for (;;)
        {
            skipSpace();
            if (!startsWith ("<!--"))
                return true;
            const std::string_view rest (p + 4, (size_t) (end - p - 4));
            const auto close = rest.find ("-->");
            if (close == std::string_view::npos)
                return false;
            p += 4 + close + 3;
        }
    }

    // version, encoding and standalone, with plain values; the encoding can only be UTF-8.
    bool declaration()
    {
        p += 5;
        for (;;)
        {
            const bool spaced = skipSpace();
            if (startsWith ("?>"))
            {
                p += 2;
                return true;
            }

            std::string_view key;
            if (!spaced || !name (key) || (key != "version" && key != "encoding" && key != "standalone"))
                return false;
            skipSpace();
            if (!expect ('='))
                return false;
            skipSpace();

            const auto quote = at (0);
            if (quote != '"' && quote != '\'')
                return false;
            const auto* start = ++p;
            while (p < end && *p != quote)
            {
                if (!isNameChar (*p))
                    return false;
                ++p;
            }
            const std::string_view value (start, (size_t) (p - start));
            if (!expect (quote) || (key == "encoding" && !isUtf8Name (value)))
                return false;
        }
    }

    // The five predefined entities and character references of characters XML allows.
    bool reference()
    {
        for (const std::string_view entity : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
        {
            if (startsWith (entity))
            {
                p += entity.size();
                return true;
            }
        }

        if (!startsWith ("&#"))
            return false;
        p += 2;
        const bool hex = at (0) == 'x';
        if (hex)
            ++p;

        juce::uint32 code = 0;
        int digits = 0;
        for (; p < end && *p != ';'; ++p, ++digits)
        {
            const int value = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p);
            if (value < 0 || (!hex && value > 9) || digits == (hex ? 6 : 7))
                return false;
            code = code * (hex ? 16u : 10u) + (juce::uint32) value;
        }
        return digits > 0 && expect (';') && isXmlChar (code);
    }

    bool attributeValue()
    {
        const auto quote = at (0);
        if (quote != '"' && quote != '\'')
            return false;
        ++p;
        while (p < end && *p != quote)
        {
            if (*p == '<')
                return false;
            if (*p == '&')
            {
                if (!reference())
                    return false;
            }
            else
            {
                ++p;
            }
        }
        return expect (quote);
    }

    bool element (int depth)
    {
        std::string_view tag;
        if (depth > maxDepth || !expect ('<') || !name (tag))
            return false;

        std::vector<std::string_view> attributes;
        for (;;)
        {
            const bool spaced = skipSpace();
            if (startsWith ("/>"))
            {
                p += 2;
                return true;
            }
            if (expect ('>'))
                break;

            std::string_view attribute;
            if (!spaced || !name (attribute) || (int) attributes.size() == maxAttributes)
                return false;
            for (const auto& other : attributes)
                if (other == attribute)
                    return false;
            attributes.push_back (attribute);

            skipSpace();
            if (!expect ('='))
                return false;
            skipSpace();
            if (!attributeValue())
                return false;
        }

        // Content: child elements, white space and comments, up to the matching end tag.
        for (;;)
        {
            if (!misc())
                return false;
            if (startsWith ("</"))
            {
                p += 2;
                std::string_view closing;
                if (!name (closing) || closing != tag)
                    return false;
                skipSpace();
                return expect ('>');
            }
            if (!startsWith ("<") || !isNameStart (at (1)) || !element (depth + 1))
                return false;
        }
    }

    const char* p;
    const char* end;
};

std::string_view withoutByteOrderMark (const char* text, size_t numBytes)
{
    std::string_view view (text, numBytes);
    if (view.substr (0, byteOrderMark.size()) == byteOrderMark)
        view.remove_prefix (byteOrderMark.size());
    return view;
}
} // namespace

bool isAcceptable (const char* text, size_t numBytes)
{
    if (text == nullptr || numBytes > maxBytes)
        return false;

    const auto view = withoutByteOrderMark (text, numBytes);
    const auto* bytes = reinterpret_cast<const unsigned char*> (view.data());
    return isValidText (bytes, bytes + view.size()) && Checker (view.data(), view.size()).document();
}

std::unique_ptr<juce::XmlElement> parse (const char* text, size_t numBytes)
{
    if (!isAcceptable (text, numBytes))
        return nullptr;

    const auto view = withoutByteOrderMark (text, numBytes);
    return juce::parseXML (juce::String::fromUTF8 (view.data(), (int) view.size()));
}

std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes)
{
    // The framework's layout: magic, text length, text, a zero byte.
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return nullptr;

    // As the framework reads it, the text ends at the first zero byte.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto available = (size_t) juce::jmin (sizeInBytes - 8, length);
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, available));
    return parse (text, zero != nullptr ? (size_t) (zero - text) : available);
}

std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    struct stat before;
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &before) != 0 || !S_ISREG (before.st_mode) ||
        before.st_size > (off_t) maxBytes)
        return std::nullopt;

    // Non-blocking, so that a FIFO put in the file's place since the check cannot hold the open.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;

    std::optional<juce::MemoryBlock> result;
    struct stat opened;
    if (::fstat (fd, &opened) == 0 && S_ISREG (opened.st_mode) && opened.st_dev == before.st_dev &&
        opened.st_ino == before.st_ino)
    {
        // The file may have grown since: never more than maxBytes are kept.
        juce::MemoryOutputStream bytes;
        char chunk[4096];
        for (;;)
        {
            const auto got = ::read (fd, chunk, sizeof (chunk));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 || bytes.getDataSize() + (size_t) got > maxBytes)
                break;
            if (got == 0)
            {
                result = bytes.getMemoryBlock();
                break;
            }
            bytes.write (chunk, (size_t) got);
        }
    }

    ::close (fd);
    return result;
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    const auto bytes = readRegularFile (file);
    if (!bytes.has_value())
        return nullptr;
    return parse (static_cast<const char*> (bytes->getData()), bytes->getSize());
}
} // namespace ExternalXml
