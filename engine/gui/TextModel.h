#pragma once

#include <cstdint>
#include <memory>

class RenderObject;

// The model text controls draw their glyphs in: one dynamic mesh "font_model" of
// kTextModelGlyphs quads whose index pattern is written once, so that a font only writes
// vertices and the count of indices to draw, which starts at 0.
constexpr std::uint32_t kTextModelGlyphs = 1024;

std::unique_ptr<RenderObject> CreateTextModel();
