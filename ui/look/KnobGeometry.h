#pragma once

#include <juce_graphics/juce_graphics.h>

/** The geometry shared by both knob styles; angles are radians clockwise from twelve o'clock. */
namespace KnobGeometry
{
/** The largest circle centred in a rectangle. */
struct Circle
{
    float cx, cy, radius;
};

/** The knob circle of the rectangle (x, y, width, height): sized by the shorter side and centred. */
Circle knobCircle (float x, float y, float width, float height);

/** The angle at a proportion 0..1 of the travel from startAngle to endAngle. */
float angleAt (float proportion, float startAngle, float endAngle);

/** The point at an angle and a distance from a centre. */
juce::Point<float> pointAt (float cx, float cy, float distance, float angle);

/** Rotation by angle about (cx, cy), for a shape built around the origin pointing along negative y. */
juce::AffineTransform rotationAbout (float cx, float cy, float angle);

/** The flat knob's value arc from `from` to `angle`, lowest angle first; empty when it spans 0.005 rad or less. */
juce::Range<float> valueArc (float angle, float from);

/** One dent zone of a worn round knob: centre angle, half-width (radians) and depth (fraction of the radius). */
struct WearZone
{
    float centre, halfWidth, depth;
};

/** The dent depth, as a fraction of the knob radius, at angle theta in a zone with the profile p[0..7]. */
float wearAmount (float theta, const WearZone& zone, const float (&profile)[8]);
} // namespace KnobGeometry
