#pragma once

#include "tests/engine/PresetTestSupport.h"
#include "ui/settings/Settings.h"

#include <gtest/gtest.h>

/** Temporary application-data folders and the dark scheme around each test: the scheme flag is process-wide. */
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { lightMode = false; }
    void TearDown() override { lightMode = false; }

    /** Where the settings file belongs in these folders. */
    juce::File settingsFile() const { return folders.user.getChildFile ("Quenmire/Dravok/settings.xml"); }

    TemporaryAppData folders;
};
