#pragma once

#include <juce_core/juce_core.h>

/** The process-wide colour scheme: true selects the light scheme; false (dark) when the process starts.
    Message thread only. */
extern bool lightMode;

/** settings.xml in Quenmire/Dravok under the user's application-data folder; an empty file when the system
    names no such folder, and then nothing is read or written. */
juce::File getSettingsFile();

/** Writes lightMode to the settings file, replacing the whole file; a failure is ignored. */
void saveSettings();

/** Sets lightMode from the settings file's "lightMode" attribute; a missing or unreadable file leaves it as it is. */
void loadSettings();

/** Opens the installed manual with its default program, or else the manual web page; a failure is ignored. */
void openManual();
