#pragma once

#include "engine/BlockProcessing.h"
#include "engine/BypassDelay.h"
#include "engine/ParameterLayout.h"
#include "engine/RestoredValueReport.h"
#include "engine/TunerFeed.h"
#include "engine/dsp/AmpChain.h"
#include "engine/dsp/CompressorStage.h"
#include "engine/dsp/GainFromDecibels.h"
#include "engine/dsp/GrindChain.h"
#include "engine/dsp/ScoopCabFilters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>
#include <mutex>

/** The audio processor of both deliverables. */
class KeldorBassProcessor : public juce::AudioProcessor
{
public:
    KeldorBassProcessor();
    ~KeldorBassProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    /** Clears every state of the signal path and restarts the smoothers, as preparing does; allocates nothing. */
    void reset() override;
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

    /** The listeners are also kept for the report of restored values from the audio thread. */
    void addListener (juce::AudioProcessorListener* listener) override;
    void removeListener (juce::AudioProcessorListener* listener) override;

    /** The user preset folder (moving an older one into place), or an empty File when there is none. */
    juce::File getUserPresetFolder();
    /** The names of the preset files in the user preset folder, in natural order. */
    juce::StringArray getUserPresetNames();
    /** Applies the user preset of that name and makes it current; false when nothing was loaded. */
    bool loadUserPreset (const juce::String& name);
    /** Writes the present settings under the cleaned name and makes that preset current; false on failure. */
    bool saveUserPreset (const juce::String& name);
    /** True when saving under this name would replace an existing preset file. */
    bool userPresetExists (const juce::String& name);
    /** True for every parameter ID that presets hold: all but "input" and "output". */
    static bool isPresetParameterId (const juce::String& id);
    /** Sets the parameter of that ID to a plain value through its own range; other IDs are ignored. */
    void setParameterPlainValue (const juce::String& id, float plainValue);

    /** The name of the current user preset, empty while a factory preset is current; from any thread but
        the audio thread. */
    juce::String getUserPresetName() const;

    /** Records the values of the current preset, against which the settings count as modified. */
    void rebuildPresetReference();
    /** True when a parameter differs from the current preset's value by more than 0.006. */
    bool isPresetModified() const;

    juce::AudioProcessorValueTreeState apvts;

    std::atomic<float> meterGainReduction{ 0.0f };
    std::atomic<float> meterInput{ 0.0f };
    std::atomic<float> meterOutput{ 0.0f };
    std::atomic<bool> bypassed{ false };
    /** Atomic, as the host state is saved from hosts' own threads while the editor sets it. */
    std::atomic<float> uiScale{ 1.0f };
    std::atomic<bool> tunerEnabled{ false };
    std::atomic<bool> muteWhileTuning{ true };

    /** Four times oversampling around the amplifier and grind chains; built by prepareToPlay. */
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    /** Decimated input samples for the window's tuner. */
    TunerFeed tunerFeed;
    CompressorStage compressorStage;
    /** One per channel, as are the grind chains and the scoop and cabinet filters. */
    AmpChain ampChains[2];
    GrindChain grindChains[2];
    ScoopCabFilters scoopCabFilters[2];

    /** Linear control smoothers, set from rawParameters at every sub-block of at most 32 samples. */
    juce::SmoothedValue<float> smoothedComp;
    juce::SmoothedValue<float> smoothedDrive;
    juce::SmoothedValue<float> smoothedPresence;
    juce::SmoothedValue<float> smoothedBass;
    juce::SmoothedValue<float> smoothedTreble;
    juce::SmoothedValue<float> smoothedGrind;
    juce::SmoothedValue<float> smoothedOutputDb;
    juce::SmoothedValue<float> smoothedInputDb;
    juce::SmoothedValue<float> smoothedScoop;
    juce::SmoothedValue<float> smoothedCab;
    /** The input and output gains of the smoothers' held decibels. */
    GainFromDecibels inputGain;
    GainFromDecibels outputGain;

    /** The grind chains ran in the previous sub-block. */
    bool grindWasActive = true;

    /** How the chains compute their non-linearities; the tests switch to the library's to compare bit for bit. */
    ChainMath chainMath = ChainMath::vector;

    std::atomic<float>* rawParameters[numParameters]{};

    /** The preset bookkeeping: hosts read it from threads of their own (the state from autosave, the program)
        while the message thread changes presets. The index is atomic; the name and the reference are written
        and, off the message thread, read under presetLock, never held around parameter changes or files. */
    std::atomic<int> factoryPresetIndex{ 0 };
    juce::String userPresetName;
    juce::NamedValueSet presetReference;

private:
    /** A new oversampler with the path's fixed settings: 4x in two half-band polyphase IIR stages at maximum
        quality, without integer-latency compensation. */
    static std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler();
    /** The latency the oversampler adds, in whole base-rate samples: the latency the processor reports. */
    static int latencySamplesOf (const juce::dsp::Oversampling<float>& stages);

    /** The file a clean preset name stands for, or an empty File for any other name or without a folder. */
    juce::File getUserPresetFile (const juce::String& name);

    /** Clears the stages for the base rate, restarts the smoothers at the parameter values and designs the stages. */
    void startFresh (double sampleRate) noexcept;
    /** Sets the smoothers' targets from the raw parameters, advances them by numSamples and designs the stages. */
    void updateControls (int numSamples) noexcept;
    /** Restarts a smoother at the raw value of a parameter, with the ramp length for the prepared rate. */
    void resetSmoother (juce::SmoothedValue<float>& smoother, int parameterIndex, double rampSeconds) noexcept;
    /** The raw plain value of a parameter, or its last finite value when the raw value is NaN or infinite. */
    float readParameter (int parameterIndex) noexcept;

    /** Sets every parameter to exactly the value of the restored tree (the value-tree state leaves one whose
        rounded value already matches, such as a switch at 0.77 restored to 1) and has the next audio block
        report all of them to the listeners. */
    void settleRestoredParameters (const juce::ValueTree& restored);

    /** Guards userPresetName and presetReference; the audio thread never takes it. */
    mutable std::mutex presetLock;

    BypassDelay bypassDelay;
    RestoredValueReport restoredValueReport;
    /** The last finite raw value of each parameter, in rawParameters order. */
    float lastGoodParameters[numParameters]{};
    /** The number of channels with chains of their own at the last update of the controls, and whether that
        update left nothing to do while it and the parameters hold (no ramp running). */
    int heldChannels = 0;
    bool controlsHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeldorBassProcessor)
};
