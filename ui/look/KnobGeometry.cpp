/*
 * Converts rectangles, proportions and angles into the circles, points, arcs and wear depths of a
 * knob, as stateless functions.
 */
#include "ui/look/KnobGeometry.h"

#include <cmath>

namespace KnobGeometry
{
Circle knobCircle (float x, float y, float width, float height)
{
    const float size = juce::jmin (width, height);
    const float radius = size * 0.5f;
    return { x + (width - size) * 0.5f + radius, y + (height - size) * 0.5f + radius, radius };
}

float angleAt (float proportion, float startAngle, float endAngle)
{
    return startAngle + proportion * (endAngle - startAngle);
}

juce::Point<float> pointAt (float cx, float cy, float distance, float angle)
{
    // Screen y grows downwards, hence the minus: angle 0 gives (cx, cy - distance), a quarter turn
    // (cx + distance, cy).
    return { cx + distance * std::sin (angle), cy - distance * std::cos (angle) };
}

juce::AffineTransform rotationAbout (float cx, float cy, float angle)
{
    return juce::AffineTransform::rotation (angle).translated (cx, cy);
}

juce::Range<float> valueArc (float angle, float from)
{
    if (std::abs (angle - from) <= 0.005f)
        return {};
    return { juce::jmin (angle, from), juce::jmax (angle, from) };
}

float wearAmount (float theta, const WearZone& zone, const float (&profile)[8])
{
    // remainder wraps the difference into -pi..pi, so a zone may span the zero angle.
    const auto delta = (float) std::remainder (theta - zone.centre, juce::MathConstants<float>::twoPi);
    if (std::abs (delta) >= zone.halfWidth)
        return 0.0f;

    // A delta of 0 gives u = 3.5, halfway between profile[3] and profile[4]; the limit of 6 keeps
    // j + 1 inside the array.
    const float u = (delta / zone.halfWidth * 0.5f + 0.5f) * 7.0f;
    const int j = juce::jlimit (0, 6, (int) u);
    return (profile[j] + (profile[j + 1] - profile[j]) * (u - (float) j)) * zone.depth;
}
} // namespace KnobGeometry
