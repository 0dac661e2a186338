#pragma once

#include "platform/DDraw7.h"

#include <cstdint>

class Image;

// Writes a 24 or 32-bit picture as texels of a device pixel format into surface memory, row 0
// of the picture (its bottom) first. An alpha the picture lacks is opaque; a channel the format
// lacks is dropped; narrower channels keep their high bits.
void WriteTexels(
    const Image& picture, const platform::DDPIXELFORMAT& format, std::uint8_t* surface, std::int32_t pitch);

// The format a staging copy of a texture of `format` is written in: for A8R8G8B8 and X8R8G8B8
// the same with red and blue traded (red in the low byte), which the display layer takes into
// such a texture and which a 32-bit picture fills with its rows as they are; else `format`.
platform::DDPIXELFORMAT StagingFormat(const platform::DDPIXELFORMAT& format);

// Copies 4-byte pixels trading their first and third bytes: R, G, B, A and B, G, R, A each
// become the other. `from` and `to` may be the same.
void CopySwappingRedAndBlue(const std::uint8_t* from, std::uint8_t* to, std::uint32_t pixels);

// The same through a per-channel placement that takes any format: the path of the formats the
// plain loops of WriteTexels do not cover, and what those loops must match.
void WriteTexelsByChannel(
    const Image& picture, const platform::DDPIXELFORMAT& format, std::uint8_t* surface, std::int32_t pitch);
