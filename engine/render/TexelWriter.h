#pragma once

#include "platform/DDraw7.h"

#include <cstdint>

class Image;

// Writes a 24 or 32-bit picture as texels of a device pixel format into surface memory, row 0
// of the picture (its bottom) first. An alpha the picture lacks is opaque; a channel the format
// lacks is dropped; narrower channels keep their high bits.
void WriteTexels(const Image& picture, const platform::DDPIXELFORMAT& format, std::uint8_t* surface, std::int32_t pitch);

// The same through a per-channel placement that takes any format: the path of the formats the
// plain loops of WriteTexels do not cover, and what those loops must match.
void WriteTexelsByChannel(const Image& picture, const platform::DDPIXELFORMAT& format, std::uint8_t* surface,
    std::int32_t pitch);
