#include "engine/KeldorBassProcessor.h"
#include "engine/NumberText.h"
#include "engine/presets/CleanPresetName.h"
#include "engine/presets/ExternalXml.h"
#include "platform/SpecialFolders.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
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

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (isPresetFileName (file.getFileName()))
            names.add (file.getFileNameWithoutExtension());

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

    const auto file = getUserPresetFile (clean);
    juce::MemoryOutputStream text;
    root.writeTo (text);
    if (file == juce::File() || !replaceInFolder (folder, file.getFileName(), text.getMemoryBlock()))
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
    const auto clean = cleanPresetName (name);
    return clean.isNotEmpty() && getUserPresetFile (clean).existsAsFile();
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

    const auto fileName = name + presetExtension;
    const auto file = childOf (folder, fileName);
    if (file.exists())
        return resolvesInto (file, folder) ? file : juce::File();
    if (!juce::File::areFileNamesCaseSensitive())
        return file;

    // The listing takes the extension in any case, so the file it listed is the one this name stands for.
    for (const auto& candidate : folder.findChildFiles (juce::File::findFiles, false, "*"))
    {
        const auto candidateName = candidate.getFileName();
        if (candidateName.length() == fileName.length() && candidateName.startsWith (name) &&
            isPresetFileName (candidateName))
            return resolvesInto (candidate, folder) ? candidate : juce::File();
    }

    return file;
}
