#include "ui/settings/Standalone.h"

#include "platform/QuitSignals.h"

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

void quitStandaloneOnSignals()
{
    // The application's quit request saves what a closed window saves; a plug-in leaves the host's signals alone.
    if (isRunningStandalone() && juce::JUCEApplicationBase::getInstance() != nullptr)
        QuitSignals::install();
}

std::optional<StandaloneAudio> getStandaloneAudio()
{
#if JUCE_STANDALONE_APPLICATION
    auto* holder = juce::StandalonePluginHolder::getInstance();
    if (holder == nullptr)
        return std::nullopt;

    // The same limits as the wrapper's own audio settings dialog.
    int maxIn = 0, maxOut = 0;
    if (!holder->channelConfiguration.isEmpty())
    {
        maxIn = juce::jmax (0, (int) holder->channelConfiguration.getReference (0).numIns);
        maxOut = juce::jmax (0, (int) holder->channelConfiguration.getReference (0).numOuts);
    }
    if (auto* bus = holder->processor->getBus (true, 0))
        maxIn = juce::jmax (0, bus->getDefaultLayout().size());
    if (auto* bus = holder->processor->getBus (false, 0))
        maxOut = juce::jmax (0, bus->getDefaultLayout().size());

    auto* mute = holder->getProcessorHasPotentialFeedbackLoop() ? &holder->getMuteInputValue() : nullptr;
    return StandaloneAudio{ holder->deviceManager, maxIn, maxOut, mute };
#else
    return std::nullopt;
#endif
}
