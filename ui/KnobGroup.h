#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** One knob of the view: the rotary slider with its value box, its caption and its parameter attachment.
    The attachment is declared last so that it goes before the slider it binds. */
struct KnobGroup
{
    juce::Slider slider;
    juce::Label label;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};
