#include "ui/Standalone.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#if JUCE_STANDALONE_APPLICATION
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#endif

bool isRunningStandalone()
{
#if JUCE_STANDALONE_APPLICATION
    // The holder's instance pointer is an inline static member: the standalone wrapper and this shared code read
    // one variable, which nothing sets in the VST3 module.
    return juce::StandalonePluginHolder::getInstance() != nullptr;
#else
    return false;
#endif
}
