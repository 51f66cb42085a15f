#pragma once

#include "engine/BypassDelay.h"
#include "engine/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The audio processor of both deliverables. */
class KeldorBassProcessor : public juce::AudioProcessor
{
public:
    KeldorBassProcessor();
    ~KeldorBassProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass: the input reaches every output channel, delayed by the reported latency. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState apvts;

    std::atomic<float> meterGainReduction { 0.0f };
    std::atomic<float> meterInput { 0.0f };
    std::atomic<float> meterOutput { 0.0f };
    std::atomic<bool> bypassed { false };
    float uiScale = 1.0f;
    std::atomic<bool> tunerEnabled { false };
    std::atomic<bool> muteWhileTuning { true };

    std::atomic<float>* rawParameters[numParameters] {};

    int factoryPresetIndex = 0;
    juce::String userPresetName;

private:
    BypassDelay bypassDelay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeldorBassProcessor)
};
