/*
 * Sets up the parameter state and the latency, answers the host's questions about buses, MIDI and
 * the editor, and carries the signal while the host bypasses. The constructor caches a pointer to
 * each raw value, which the control updates then read without a lookup by ID. Restoring values
 * ends in a request to restoredValueReport, delivered from an audio block; listeners are therefore
 * registered both there and in the base class.
 */
#include "engine/KeldorBassProcessor.h"

#include "engine/InputGuard.h"

#include "ui/KeldorBassEditor.h"

KeldorBassProcessor::KeldorBassProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::mono(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr, "STATE", createParameterLayout())
{
    for (size_t i = 0; i < parameterIds.size(); ++i)
    {
        rawParameters[i] = apvts.getRawParameterValue (parameterIds[i]);
        // Seeds the fallback that readParameter returns while a raw value is not finite.
        lastGoodParameters[i] = rawParameters[i]->load();
    }

    rebuildPresetReference();

    // The latency follows from the oversampler's fixed settings alone: hosts see it before the first
    // prepareToPlay, which reports the same.
    setLatencySamples (latencySamplesOf (*makeOversampler()));
}

KeldorBassProcessor::~KeldorBassProcessor() = default;

const juce::String KeldorBassProcessor::getName() const
{
    return "Dravok";
}

void KeldorBassProcessor::releaseResources() {}

void KeldorBassProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = buffer.getNumChannels();
    restoredValueReport.deliverIfRequested (*this);
    // Comes before the delay, as a NaN taken into the lines would come out again one latency
    // later.
    guardInputSamples (buffer, numInputs);
    // With a mono input channel 1 gets a copy of channel 0; with two inputs and two outputs the
    // loop does not run. The copies precede the delay, so each output passes through its own line.
    for (int channel = juce::jmax (1, numInputs); channel < numOutputs; ++channel)
        buffer.copyFrom (channel, 0, buffer, numInputs > 0 ? juce::jmin (channel, numInputs - 1) : 0, 0,
                         buffer.getNumSamples());
    bypassDelay.process (buffer);
}

double KeldorBassProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool KeldorBassProcessor::acceptsMidi() const
{
    return false;
}

bool KeldorBassProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* KeldorBassProcessor::createEditor()
{
    return new KeldorBassEditor (*this);
}

bool KeldorBassProcessor::hasEditor() const
{
    return true;
}

void KeldorBassProcessor::changeProgramName (int, const juce::String&) {}

bool KeldorBassProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto isMonoOrStereo = [] (const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };

    // A disabled bus has an empty channel set, so it is refused here too.
    if (!isMonoOrStereo (out) || !isMonoOrStereo (in))
        return false;

    if (juce::JUCEApplicationBase::isStandaloneApp() && in != juce::AudioChannelSet::mono())
        return false;

    // Leaves mono to mono, mono to stereo and stereo to stereo; stereo to mono is refused.
    return out.size() >= in.size();
}

void KeldorBassProcessor::addListener (juce::AudioProcessorListener* listener)
{
    juce::AudioProcessor::addListener (listener);
    restoredValueReport.add (listener);
}

void KeldorBassProcessor::removeListener (juce::AudioProcessorListener* listener)
{
    // The reverse of the order in addListener: the report lets go of the listener before the base
    // class does.
    restoredValueReport.remove (listener);
    juce::AudioProcessor::removeListener (listener);
}

void KeldorBassProcessor::settleRestoredParameters (const juce::ValueTree& restored)
{
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto param = restored.getChildWithProperty ("id", ranged->getParameterID());
        // A parameter the restored tree does not mention keeps its present value.
        if (!param.isValid())
            continue;

        const auto value = ranged->convertTo0to1 ((float) param.getProperty ("value"));
        // Both sides are normalised values; a parameter already exactly there causes no change
        // notice.
        if (ranged->getValue() != value)
            ranged->setValueNotifyingHost (value);
    }

    // Requested only after the loop, when every restored value is in place to be reported.
    restoredValueReport.request();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KeldorBassProcessor();
}
