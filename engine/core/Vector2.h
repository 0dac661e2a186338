#pragma once

class Vector2 final
{
public:
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_)
        : x(x_)
        , y(y_)
    {}

    // The three comparisons hold on both axes at once; together they are the
    // point-in-rectangle test: p lies in [lo, hi] when
    // lo.IsLessOrEqual(p) && hi.IsGreaterOrEqual(p).
    constexpr bool IsLessThan(const Vector2& v) const { return x < v.x && y < v.y; }
    constexpr bool IsLessOrEqual(const Vector2& v) const { return x <= v.x && y <= v.y; }
    constexpr bool IsGreaterOrEqual(const Vector2& v) const { return x >= v.x && y >= v.y; }

    float x { 0.0f };
    float y { 0.0f };
};
