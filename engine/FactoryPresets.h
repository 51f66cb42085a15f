#pragma once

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
