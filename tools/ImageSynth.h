#pragma once

// The project's own pictures and the encoders the engine lacks: the sample-data tool writes
// the sample textures with these, and the render tests make their fixtures with them.

#include "engine/core/Color.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <string>

namespace imagegen {

// A JPEG of an 8-bit (grey) or 24-bit picture through libjpeg's compressor; empty for other
// depths. Quality 1 to 100.
std::string EncodeJpeg(const Image& image, int quality);

// A run-length encoded TGA (type 10 or 11) with the bottom-left origin, which the engine's own
// writer never produces. 8-bit pictures become grey ones.
std::string EncodeTgaRunLength(const Image& image);

// The picture written by the engine's own TGA writer.
std::string EncodeTga(const Image& image);

// The colour of cell `index` of the grid pictures: eight clearly different primaries and mixes.
Color GridCellColor(std::uint32_t index);
// Byte form of a colour, as a picture stores it.
std::uint8_t ColorByte(float channel);

// The colours of a button's four states (normal, hover, pressed, disabled) in the game's
// palette: purple, lighter, darker, and a grey one.
Color ButtonStateColor(std::uint32_t state);

// `columns` x `rows` cells of `cell` x `cell` pixels, cell 0 at the top left, left to right and
// then downwards, each filled with `colour` of its index; 24 bits.
Image GridPicture(
    std::uint32_t columns, std::uint32_t rows, std::uint32_t cell, Color (*colour)(std::uint32_t) = GridCellColor);

// A row-major grid like GridPicture's, `width` x `height` pixels, whose cell n spans exactly
// u = column / columns to (column + 1) / columns even when the cells are not whole pixels (so the
// picture can be a power of two wide). Each cell holds a symbol of its own in GridCellColor(n)
// with a dark outline and a light highlight; the centre of each symbol is its plain colour and a
// margin of every cell lies outside all symbols. 8 bits: the symbols' coverage; 24 bits: their
// colours over one dark neutral background shared by all cells; 32 bits: both.
Image SymbolGridPicture(
    std::uint32_t columns, std::uint32_t rows, std::uint32_t width, std::uint32_t height, std::uint32_t bits);

// One colour all over, of 8, 24 or 32 bits.
Image SolidPicture(std::uint32_t width, std::uint32_t height, std::uint32_t bits, const Color& color);

// A soft round spot: 255 at the centre falling to 0 at the edge; 8 bits.
Image SpotPicture(std::uint32_t size);

// Diagonal colour bands with a checker of light and dark squares; 24 bits, or 32 bits with an
// alpha that rises from left to right.
Image PatternPicture(std::uint32_t width, std::uint32_t height, std::uint32_t bits);

} // namespace imagegen
