#include "engine/KeldorBassProcessor.h"
#include "engine/NumberText.h"
#include "engine/presets/CleanPresetName.h"
#include "engine/presets/ExternalXml.h"
#include "engine/presets/StrictUtf8.h"
#include "platform/SpecialFolders.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool isPresetFileName (const juce::String& fileName)
{
    return fileName.endsWithIgnoreCase (presetExtension);
}

// Never getChildFile: it takes a name starting with '~' for a path of its own, outside the folder.
juce::File childOf (const juce::File& folder, const juce::String& fileName)
{
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
}

/** True when anything at all has this path: a folder, a socket or a dangling link too. */
bool hasEntry (const juce::File& file)
{
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

/** True for a plain file, or a link to one. */
bool isRegularFile (const juce::File& file)
{
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

struct DirectoryCloser
{
    void operator() (DIR* directory) const { ::closedir (directory); }
};

/** The names of every entry directly inside the folder, byte for byte as the file system holds them. */
std::vector<std::string> entryNamesIn (const juce::File& folder)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, DirectoryCloser> directory (::opendir (folder.getFullPathName().toRawUTF8()));
    if (directory != nullptr)
        while (const auto* entry = ::readdir (directory.get()))
            names.emplace_back (entry->d_name);
    return names;
}

/** The entry a preset name stands for, whatever kind of entry it is; a path that holds nothing when none does. */
juce::File presetEntryIn (const juce::File& folder, const juce::String& name)
{
    const auto fileName = name + presetExtension;
    const auto file = childOf (folder, fileName);
    if (hasEntry (file) || !juce::File::areFileNamesCaseSensitive())
        return file;

    // The listing takes the extension of a file in any case, so the file it listed is the one this name stands
    // for; anything else with the extension in another case is another name.
    for (const auto& entryName : entryNamesIn (folder))
    {
        const auto candidate = juce::String::fromUTF8 (entryName.data(), (int) entryName.size());
        if (candidate.length() == fileName.length() && candidate.startsWith (name) && isPresetFileName (candidate) &&
            isRegularFile (childOf (folder, candidate)))
            return childOf (folder, candidate);
    }

    return file;
}

juce::String realPathOf (const juce::File& file)
{
    std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (file.getFullPathName().toRawUTF8(), nullptr),
                                                           &std::free);
    return resolved != nullptr ? juce::String::fromUTF8 (resolved.get()) : juce::String();
}

/** True when the file, with every link resolved, lies directly inside the folder (also resolved). */
bool resolvesInto (const juce::File& file, const juce::File& folder)
{
    const auto resolvedFile = realPathOf (file);
    const auto resolvedFolder = realPathOf (folder);
    return resolvedFile.isNotEmpty() && resolvedFolder.isNotEmpty() &&
           juce::File (resolvedFile).getParentDirectory().getFullPathName() == resolvedFolder;
}

/** Replaces the file of that name in the folder with these bytes through a temporary file beside it, so that
    nothing outside the folder is touched and an earlier file stays whole when writing fails. */
bool replaceInFolder (const juce::File& folder, const juce::String& fileName, const juce::MemoryBlock& bytes)
{
    const auto temporary =
        childOf (folder, ".saving-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    const auto temporaryPath = temporary.getFullPathName();

    const int fd = ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;

    bool written = true;
    for (size_t done = 0; written && done < bytes.getSize();)
    {
        const auto got = ::write (fd, static_cast<const char*> (bytes.getData()) + done, bytes.getSize() - done);
        if (got > 0)
            done += (size_t) got;
        else
            written = got < 0 && errno == EINTR;
    }

    if (::close (fd) == 0 && written &&
        std::rename (temporaryPath.toRawUTF8(), childOf (folder, fileName).getFullPathName().toRawUTF8()) == 0)
        return true;

    ::unlink (temporaryPath.toRawUTF8());
    return false;
}
} // namespace

juce::File KeldorBassProcessor::getUserPresetFolder()
{
    const auto base = SpecialFolders::getUserApplicationDataFolder();
    if (!base.has_value())
        return {};

    const auto presets = base->getChildFile ("Audio").getChildFile ("Presets");
    const auto folder = presets.getChildFile ("Quenmire").getChildFile ("Dravok");
    const auto older = presets.getChildFile ("Dravok");

    if (!folder.exists() && older.isDirectory())
    {
        presets.getChildFile ("Quenmire").createDirectory();

        // Until the older folder can be moved, its presets are used where they are.
        if (!older.moveFileTo (folder))
            return older;
    }

    return folder;
}

juce::StringArray KeldorBassProcessor::getUserPresetNames()
{
    juce::StringArray names;

    const auto folder = getUserPresetFolder();
    if (folder == juce::File())
        return names;

    // A name is listed only when loading it opens this very file: not when the file name is no strict UTF-8
    // (the framework's strings would read other characters), when the name cannot stand for a file in the
    // folder, or when it stands for another file (the same name with the extension in another case).
    for (const auto& entryName : entryNamesIn (folder))
    {
        if (!isStrictUtf8 (entryName))
            continue;

        const auto fileName = juce::String::fromUTF8 (entryName.data(), (int) entryName.size());
        if (!isPresetFileName (fileName))
            continue;

        const auto name = fileName.dropLastCharacters (juce::String (presetExtension).length());
        const auto file = getUserPresetFile (name);
        if (file != juce::File() && file.getFileName().toStdString() == entryName && isRegularFile (file))
            names.add (name);
    }

    names.sortNatural();
    return names;
}

bool KeldorBassProcessor::loadUserPreset (const juce::String& name)
{
    const auto file = getUserPresetFile (name);
    if (file == juce::File())
        return false;

    const auto xml = ExternalXml::parseFile (file);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase ("DRAVOK_PRESET"))
        return false;

    for (auto* child : xml->getChildIterator())
    {
        if (!child->getTagName().equalsIgnoreCase ("PARAM"))
            continue;

        const auto id = child->getStringAttribute ("id");
        if (!isPresetParameterId (id) || apvts.getParameter (id) == nullptr)
            continue;

        // A huge value clamps like any other.
        if (const auto value = readFiniteNumber (child->getStringAttribute ("value")))
            setParameterPlainValue (id, (float) *value);
    }

    {
        const std::scoped_lock lock (presetLock);
        userPresetName = name;
    }
    rebuildPresetReference();
    return true;
}

bool KeldorBassProcessor::saveUserPreset (const juce::String& name)
{
    const auto clean = cleanPresetName (name);
    if (clean.isEmpty())
        return false;

    juce::XmlElement root ("DRAVOK_PRESET");
    root.setAttribute ("name", clean);

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || !isPresetParameterId (ranged->getParameterID()))
            continue;

        // a value a host made NaN is left out; loading the preset then keeps that parameter as it is
        const auto value = ranged->convertFrom0to1 (ranged->getValue());
        if (!std::isfinite (value))
            continue;

        auto* child = root.createNewChildElement ("PARAM");
        child->setAttribute ("id", ranged->getParameterID());
        child->setAttribute ("value", (double) value);
    }

    const auto folder = getUserPresetFolder();
    if (folder == juce::File() || folder.createDirectory().failed())
        return false;

    // Only a preset file is ever replaced: a folder, a socket or anything else of that name stays.
    const auto file = getUserPresetFile (clean);
    if (file == juce::File() || (hasEntry (file) && !isRegularFile (file)))
        return false;

    juce::MemoryOutputStream text;
    root.writeTo (text);
    if (!replaceInFolder (folder, file.getFileName(), text.getMemoryBlock()))
        return false;

    {
        const std::scoped_lock lock (presetLock);
        userPresetName = clean;
    }
    rebuildPresetReference();
    return true;
}

bool KeldorBassProcessor::userPresetExists (const juce::String& name)
{
    // Whatever has that name counts, so that saving never takes its place without asking.
    const auto clean = cleanPresetName (name);
    const auto folder = getUserPresetFolder();
    return clean.isNotEmpty() && folder != juce::File() && hasEntry (presetEntryIn (folder, clean));
}

bool KeldorBassProcessor::isPresetParameterId (const juce::String& id)
{
    return id != "input" && id != "output";
}

void KeldorBassProcessor::setParameterPlainValue (const juce::String& id, float plainValue)
{
    // Values from outside that are not numbers leave the parameter as it is.
    if (!std::isfinite (plainValue))
        return;

    if (auto* parameter = apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

juce::File KeldorBassProcessor::getUserPresetFile (const juce::String& name)
{
    if (!isLoadablePresetName (name))
        return {};

    const auto folder = getUserPresetFolder();
    if (folder == juce::File())
        return {};

    const auto file = presetEntryIn (folder, name);
    return !hasEntry (file) || resolvesInto (file, folder) ? file : juce::File();
}
