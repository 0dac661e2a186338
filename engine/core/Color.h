#pragma once

// An RGBA colour, each channel nominally 0 to 1; nothing clamps them.
class Color final
{
public:
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_)
        : r(r_)
        , g(g_)
        , b(b_)
        , a(a_)
    {}

    float r { 0.0f };
    float g { 0.0f };
    float b { 0.0f };
    float a { 0.0f };
};
