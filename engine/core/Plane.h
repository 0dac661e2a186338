#pragma once

// The plane a x + b y + c z + d = 0, kept with a unit normal (a, b, c)
// whenever the normal is long enough to normalise.
class Plane
{
public:
    Plane() = default;
    Plane(const Plane&) = default;
    Plane& operator=(const Plane&) = default;
    virtual ~Plane() = default;

    // Stores the four values and divides them by |(a, b, c)|; a normal shorter
    // than kMathEpsilon is kept as given.
    void Set(float a_, float b_, float c_, float d_);

    // Positive on the side the normal points to; with a unit normal, the
    // distance from the plane.
    float Distance(float x, float y, float z) const { return a * x + b * y + c * z + d; }

    float a { 0.0f };
    float b { 0.0f };
    float c { 0.0f };
    float d { 0.0f };
};
