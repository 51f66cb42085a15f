/*
 * Builds a processor for one combination of rate, block size, layout and grind state, then feeds
 * it about ten seconds of generated bass over and over, one host block per call. The constructor
 * applies the layout and the grind switch before preparing, so the prepared state already matches
 * the case. Each call may then move nine parameters, copies the next stretch of input into the one
 * shared buffer and runs processBlock in place. The returned pointer therefore shows output only
 * until the next call overwrites it.
 */
#pragma once

// One processor fed with a looped bass line in host blocks, optionally with every knob automated: the common
// body of the processBlock benchmark and the instruction-count driver.

#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

struct BenchCase
{
    double sampleRate = 48000.0;
    int blockSize = 64;
    bool stereoInput = false;
    bool grindOn = true;
    bool moving = false;

    std::string name() const
    {
        return std::to_string ((int) sampleRate) + "/block:" + std::to_string (blockSize) +
               (stereoInput ? "/stereo-stereo" : "/mono-stereo") + (grindOn ? "/grind-on" : "/grind-off") +
               (moving ? "/moving" : "/still");
    }
};

class BenchSession
{
public:
    // The loop length is cut to whole blocks so that a copy cannot run past its end: at 48000 Hz
    // and 1024 samples, 480000 / 1024 gives 468 blocks, or 479232 samples. The block size must be
    // at least 1 and no longer than ten seconds of audio.
    explicit BenchSession (const BenchCase& c)
        : benchCase (c)
        , length ((int) (10.0 * c.sampleRate) / c.blockSize * c.blockSize)
        , left (testsignals::bassLine (c.sampleRate, length, 0.5f))
        , right (testsignals::bassLine (c.sampleRate, length, 0.4f, 0.3))
        , buffer (2, c.blockSize)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.stereoInput ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        processor->setBusesLayout (layout);
        // Preparing reads this switch: when it is off the grind smoother starts at 0, so no
        // fade-out gets measured.
        setPlain ("grindOn", c.grindOn ? 1.0f : 0.0f);
        processor->setRateAndBufferSizeDetails (c.sampleRate, c.blockSize);
        processor->prepareToPlay (c.sampleRate, c.blockSize);
    }

    /** The next host block of the looped input (and, when moving, the knobs' next values) through processBlock. */
    const float* processNextBlock()
    {
        if (benchCase.moving)
        {
            // host automation: every knob and both gains follow slow sweeps, a new value every block
            const auto t = (float) (blockIndex++ * benchCase.blockSize / benchCase.sampleRate);
            // Swings between 0 and 1 over a period in seconds, starting from 0.5: the 0..10 knobs
            // begin at 5, input at 0 dB and output at -6 dB. The periods all differ, so the knobs
            // do not move in step.
            const auto sweep = [t] (float period) { return 0.5f + 0.5f * std::sin (6.2831853f * t / period); };
            setPlain ("comp", 10.0f * sweep (1.3f));
            setPlain ("ampDrive", 10.0f * sweep (1.7f));
            setPlain ("ampPresence", 10.0f * sweep (2.1f));
            setPlain ("ampBass", 10.0f * sweep (2.3f));
            setPlain ("ampTreble", 10.0f * sweep (1.9f));
            setPlain ("grind", 10.0f * sweep (1.1f));
            setPlain ("scoop", 10.0f * sweep (2.9f));
            setPlain ("input", -12.0f + 24.0f * sweep (3.1f));
            setPlain ("output", -12.0f + 12.0f * sweep (3.7f));
        }

        // The input is copied afresh each time because processBlock left its output here. With a
        // mono input, processBlock replaces channel 1 with channel 0.
        buffer.copyFrom (0, 0, left.data() + position, benchCase.blockSize);
        buffer.copyFrom (1, 0, right.data() + position, benchCase.blockSize);
        processor->processBlock (buffer, midi);
        // Since the length is a multiple of the block size, this lands exactly on 0 at the end of
        // the loop.
        position = (position + benchCase.blockSize) % length;
        return buffer.getReadPointer (0);
    }

private:
    void setPlain (const char* id, float value)
    {
        // The id must name an existing parameter, as the pointer is used unchecked. Hosts deal in
        // 0..1, hence the conversion.
        auto* parameter = processor->apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    BenchCase benchCase;
    // Declared before the two signals because members are initialised in declaration order and
    // their initialisers read it.
    int length;
    std::vector<float> left, right;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::unique_ptr<KeldorBassProcessor> processor = std::make_unique<KeldorBassProcessor>();
    int position = 0;
    int blockIndex = 0;
};
