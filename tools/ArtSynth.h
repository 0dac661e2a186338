#pragma once

// Pictures painted from a list of layers: shaded panels, discs, rings and stars with an edge of
// their own, and lines of text rasterised through FreeType with an outline. The GUI data tool
// paints the title, logo and credits pictures with it from their descriptions in content/gui.

#include "engine/core/Color.h"
#include "engine/render/Image.h"

#include <string>
#include <vector>

namespace artgen {

enum class Shape { Panel, Disc, Ring, Star, Text };

// One layer, in the picture's view units: the size the picture is shown at, x to the right and
// y downwards from the top-left corner, so that shapes stay round however the picture's pixels
// are stretched over its model.
struct Layer {
    Shape shape { Shape::Panel };
    double x { 0.0 };
    double y { 0.0 };
    // Panel: its width and height, and `radius` rounds its corners.
    double width { 0.0 };
    double height { 0.0 };
    // Disc, ring and star: the outer radius; a ring's hole and a star's notches lie at `inner`.
    double radius { 0.0 };
    double inner { 0.0 };
    int points { 5 };
    // The fill runs from `top` at the shape's top to `bottom` at its bottom; alpha is opacity.
    Color top { 1.0f, 1.0f, 1.0f, 1.0f };
    Color bottom { 1.0f, 1.0f, 1.0f, 1.0f };
    // An edge this wide inside the outline (for text: outside the letters); none at 0.
    Color edge { 0.0f, 0.0f, 0.0f, 1.0f };
    double edgeWidth { 0.0 };
    // A disc whose fill fades out over this much inside its rim, for a glow; hard at 0.
    double soft { 0.0 };
    // Text: UTF-8, centred on x, y by its ink; `size` is the em in view units, `spacing` is
    // added between letters, `face` is a font file.
    std::string text;
    std::string face;
    double size { 0.0 };
    double spacing { 0.0 };
};

// `width` x `height` pixels of 24 or 32 bits (alpha: what the layers cover) showing a view of
// `viewWidth` x `viewHeight` units, `background` under the layers painted in their order.
// False, with the reason in `error`, when a face cannot be read.
bool PaintPicture(std::uint32_t width, std::uint32_t height, std::uint32_t bits, double viewWidth, double viewHeight,
    const Color& background, const std::vector<Layer>& layers, Image& out, std::string& error);

} // namespace artgen
