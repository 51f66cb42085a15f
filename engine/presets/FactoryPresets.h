#pragma once

#include <array>

/** One factory preset: its name (also the program name), seven knob values and two switches. */
struct FactoryPreset
{
    const char* name;
    float comp;
    float ampDrive;
    float ampBass;
    float ampTreble;
    float ampPresence;
    float grind;
    float scoop;
    bool grindOn;
    bool cab;
};

/** How many factory presets there are. */
inline constexpr int numFactoryPresets = 6;

/** The factory presets, indexed by program number. */
extern const FactoryPreset factoryPresets[numFactoryPresets];

/** A parameter ID with the plain value a preset gives it. */
struct PresetValue
{
    const char* id;
    float value;
};

/** The nine values of a factory preset, in the order they are applied; switches as 0 or 1. */
std::array<PresetValue, 9> getPresetValues (const FactoryPreset& preset);
