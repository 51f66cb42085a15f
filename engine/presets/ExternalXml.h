#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

/** Reading XML that comes from outside the program (host state, preset files, the settings file).

    The framework's parser is only ever given text that passed a strict check: valid UTF-8 without control
    characters, at most one XML declaration (UTF-8) at the very start, then elements with quoted attributes,
    white space and comments only. Document type declarations, entities other than the five predefined ones
    and character references, processing instructions, CDATA sections, text content, mismatched end tags,
    duplicate attributes and nesting deeper than any of the program's formats are refused. Everything that
    passes is text the framework's writer and parser handle alike, so it reads back the same once saved. */
namespace ExternalXml
{
/** The largest text accepted: far above any file the program writes. */
constexpr size_t maxBytes = 1 << 20;
/** The deepest element nesting accepted, the root counting as 1. */
constexpr int maxDepth = 8;
/** The most attributes one element may have. */
constexpr int maxAttributes = 256;

/** True when these bytes pass the check described above. */
bool isAcceptable (const char* text, size_t numBytes);

/** The document element of these bytes, or nullptr when they fail the check or do not parse. */
std::unique_ptr<juce::XmlElement> parse (const char* text, size_t numBytes);

/** The XML text of the framework's binary wrapping (magic, length, text), checked and parsed as parse()
    does; nullptr for anything else. */
std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes);

/** The contents of a regular file of at most maxBytes, read without following anything that is not a plain
    file (devices, FIFOs, sockets, folders); nothing when the file is anything else or cannot be read. */
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file);

/** The document element of a regular file, read into memory and parsed as parse() does. */
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
} // namespace ExternalXml
