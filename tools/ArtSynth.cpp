/*
 * Paints a list of layers, in order, into an RGBA canvas of doubles, then rounds it once into an
 * 8-bit image. Shapes are evaluated per pixel as signed distances in view units, which become
 * smoothed coverage. Text is drawn with FreeType onto a strip of its own, measured, and copied so
 * that its ink is centred on the layer's point. Both paths end in Canvas::Blend, so later layers
 * cover earlier ones.
 */
#include "tools/ArtSynth.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Canvas {
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    // View units to pixels, each way.
    double sx { 1.0 };
    double sy { 1.0 };
    // R, G, B, A per pixel, top row first.
    std::vector<double> pixels;

    // Paints `colour` over pixel (x, y, counted from the top) at `coverage` times its alpha.
    void Blend(std::uint32_t x, std::uint32_t y, const Color& colour, double coverage)
    {
        const double alpha = std::clamp(coverage * colour.a, 0.0, 1.0);
        if (alpha <= 0.0) {
            return;
        }
        double* p = pixels.data() + (std::size_t(y) * width + x) * 4;
        const double source[3] = { colour.r, colour.g, colour.b };
        for (int k = 0; k < 3; ++k) {
            p[k] += (source[k] - p[k]) * alpha;
        }
        // Alpha gathers towards 1 and never passes it: two half-covering layers over a clear
        // background give 0.5, then 0.75.
        p[3] += (1.0 - p[3]) * alpha;
    }
};

Color Mix(const Color& a, const Color& b, double t)
{
    // Clamped so that points beyond either end of a gradient keep the end colour.
    const auto f = static_cast<float>(std::clamp(t, 0.0, 1.0));
    return { a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f };
}

// Signed distance to a rounded box centred on the origin. Symmetry folds the point into one
// quadrant, and the box is measured with its sides drawn in by r. With halves 24 and 20 and radius
// 6, the point (24, 0) gives 6 + 0 - 6 = 0, on the rim, and the centre gives 0 - 14 - 6 = -20.
double RoundedBox(double px, double py, double halfX, double halfY, double radius)
{
    // A radius larger than a half side would turn the corners inside out, so it is capped.
    const double r = std::min({ radius, halfX, halfY });
    const double qx = std::abs(px) - halfX + r;
    const double qy = std::abs(py) - halfY + r;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// Signed distance to a star of `points` tips at `outer` and notches at `inner`, a tip upwards.
double StarDistance(double px, double py, int points, double outer, double inner)
{
    const int corners = 2 * std::max(points, 2);
    double nearest = 1e18;
    bool inside = false;
    auto corner = [&](int i) {
        // Even corners are tips and odd ones notches. Since y grows downwards, -kPi / 2 points up;
        // five tips give ten corners, 36 degrees apart.
        const double a = -kPi / 2.0 + kPi * i / (corners / 2.0);
        const double r = i % 2 == 0 ? outer : inner;
        return std::pair { r * std::cos(a), r * std::sin(a) };
    };
    for (int i = 0; i < corners; ++i) {
        const auto [ax, ay] = corner(i);
        const auto [bx, by] = corner((i + 1) % corners);
        const double ex = bx - ax;
        const double ey = by - ay;
        // The clamp keeps the nearest point on the edge itself and not on the endless line through
        // it.
        const double t = std::clamp(((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(px - ax - ex * t, py - ay - ey * t));
        // Even-odd test with a ray towards larger x. Comparing the ends this way counts a shared
        // corner once and skips level edges, so ey is never zero in the division.
        if ((ay > py) != (by > py) && px < ax + (py - ay) * ex / ey) {
            inside = !inside;
        }
    }
    return inside ? -nearest : nearest;
}

// The shape's signed distance (view units, below zero inside) and its top and bottom.
double Distance(const Layer& layer, double px, double py, double& top, double& bottom)
{
    const double dx = px - layer.x;
    const double dy = py - layer.y;
    const double reach = layer.shape == Shape::Panel ? layer.height / 2.0 : layer.radius;
    top = layer.y - reach;
    bottom = layer.y + reach;
    switch (layer.shape) {
    case Shape::Panel:
        return RoundedBox(dx, dy, layer.width / 2.0, layer.height / 2.0, layer.radius);
    case Shape::Disc:
        return std::hypot(dx, dy) - layer.radius;
    case Shape::Ring:
        // Distance from the middle of the band, less half its width: with radius 24 and inner 12
        // the centre gives 18 - 6 = 12, outside, which is the hole.
        return std::abs(std::hypot(dx, dy) - (layer.radius + layer.inner) / 2.0) - (layer.radius - layer.inner) / 2.0;
    case Shape::Star:
        return StarDistance(dx, dy, layer.points, layer.radius, layer.inner);
    case Shape::Text:
        break;
    }
    // Far outside everything, so a text layer would paint nothing here; PaintPicture sends those
    // to PaintText.
    return 1e18;
}

void PaintShape(Canvas& canvas, const Layer& layer)
{
    // One pixel in view units, for the antialiased rim.
    const double pixel = 2.0 / (canvas.sx + canvas.sy);
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        // The half samples the pixel at its centre.
        const double py = (y + 0.5) / canvas.sy;
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            const double px = (x + 0.5) / canvas.sx;
            double top = 0.0;
            double bottom = 0.0;
            const double d = Distance(layer, px, py, top, bottom);
            // Coverage is already zero from half a pixel out, so skipping these changes nothing.
            if (d > pixel) {
                continue;
            }
            // A rim through the pixel's centre covers half of it; half a pixel further in covers
            // it fully.
            const double outer = std::clamp(0.5 - d / pixel, 0.0, 1.0);
            const Color fill = Mix(layer.top, layer.bottom, (py - top) / std::max(bottom - top, 1e-9));
            // A soft layer fades from nothing at the rim to full at `soft` units inside, and its
            // edge settings are ignored.
            if (layer.soft > 0.0) {
                canvas.Blend(x, y, fill, std::clamp(-d / layer.soft, 0.0, 1.0));
                continue;
            }
            if (layer.edgeWidth > 0.0) {
                // Under an opaque fill the edge spans the whole shape; under a clear one only
                // its band shows, so a frame can be drawn alone.
                const double inner = std::clamp(0.5 - (d + layer.edgeWidth) / pixel, 0.0, 1.0);
                canvas.Blend(x, y, layer.edge, outer - inner * (1.0 - fill.a));
                canvas.Blend(x, y, fill, inner);
            } else {
                canvas.Blend(x, y, fill, outer);
            }
        }
    }
}

// The next code point of UTF-8 text; a broken sequence reads as '?'.
char32_t NextCodePoint(const std::string& text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) {
        return U'?';
    }
    // The mask keeps the lead byte's payload bits. For D0 96, one byte follows: D0 & 1F is 10,
    // then (10 << 6) | 16 gives code point 416, all in hex.
    char32_t c = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        // The offending byte is not consumed, so the next call starts on it: D0 followed by "A"
        // reads as '?' and then 'A'.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return U'?';
        }
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return c;
}

bool PaintText(Canvas& canvas, FT_Library library, const Layer& layer, std::string& error)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, layer.face.c_str(), 0, &face) != 0) {
        error = "cannot open the face " + layer.face;
        return false;
    }
    // Width and height are scaled separately, so letters stretch with the view as the shapes do.
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::lround(layer.size * canvas.sx)),
        static_cast<FT_UInt>(std::lround(layer.size * canvas.sy)));

    // The line's coverage on a strip of its own, pen at the baseline of row `base`.
    const int stripWidth = static_cast<int>(canvas.width) * 2;
    // Three ems high with the baseline two thirds down: a 30-pixel size gives 90 rows and base 60.
    // Ink beyond the strip is dropped.
    const int stripHeight = static_cast<int>(std::ceil(layer.size * canvas.sy)) * 3;
    const int base = stripHeight * 2 / 3;
    std::vector<double> strip(std::size_t(stripWidth) * stripHeight, 0.0);
    // A margin of an em before the first letter, for ink left of its origin.
    double pen = layer.size * canvas.sx;
    FT_UInt previous = 0;
    for (std::size_t at = 0; at < layer.text.size();) {
        const FT_UInt glyph = FT_Get_Char_Index(face, NextCodePoint(layer.text, at));
        if (previous != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kerning {};
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
            // FreeType gives kerning and advances in 64ths of a pixel.
            pen += kerning.x / 64.0;
        }
        previous = glyph;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
            const int y = base - slot->bitmap_top + row;
            for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                const int x = static_cast<int>(std::lround(pen)) + slot->bitmap_left + column;
                if (x >= 0 && x < stripWidth && y >= 0 && y < stripHeight) {
                    double& c = strip[std::size_t(y) * stripWidth + x];
                    // The larger coverage wins where neighbouring glyphs overlap, so shared pixels
                    // do not add up past full.
                    c = std::max(c, bitmap.buffer[row * bitmap.pitch + column] / 255.0);
                }
            }
        }
        pen += slot->advance.x / 64.0 + layer.spacing * canvas.sx;
    }
    FT_Done_Face(face);

    int left = stripWidth;
    int right = -1;
    int top = stripHeight;
    int bottom = -1;
    for (int y = 0; y < stripHeight; ++y) {
        for (int x = 0; x < stripWidth; ++x) {
            if (strip[std::size_t(y) * stripWidth + x] > 0.0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No ink, as in an empty line or one of spaces, is a success that paints nothing.
    if (right < 0) {
        return true;
    }
    // The ink's middle on the layer's centre.
    const int offsetX = static_cast<int>(std::lround(layer.x * canvas.sx - (left + right + 1) / 2.0));
    const int offsetY = static_cast<int>(std::lround(layer.y * canvas.sy - (top + bottom + 1) / 2.0));
    auto coverage = [&](int x, int y) {
        const int sx = x - offsetX;
        const int sy = y - offsetY;
        return sx >= 0 && sx < stripWidth && sy >= 0 && sy < stripHeight ? strip[std::size_t(sy) * stripWidth + sx]
                                                                         : 0.0;
    };
    // Where the two scales differ the outline takes their average: width 3 at scales 2 and 1 is
    // 4.5 pixels, searched 5 pixels each way.
    const double radius = layer.edgeWidth * (canvas.sx + canvas.sy) / 2.0;
    const int reach = static_cast<int>(std::ceil(radius));
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        // The gradient runs over the ink's own rows, not the font's height; the max guards ink one
        // row high.
        const double t = (static_cast<double>(y) - offsetY - top) / std::max(bottom - top, 1);
        const Color fill = Mix(layer.top, layer.bottom, t);
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            const int cx = static_cast<int>(x);
            const int cy = static_cast<int>(y);
            if (radius > 0.0) {
                // The outline: the letters spread by the edge's width, softened at its rim.
                double spread = 0.0;
                for (int dy = -reach; dy <= reach; ++dy) {
                    for (int dx = -reach; dx <= reach; ++dx) {
                        // Full weight up to half a pixel short of the radius, falling to zero half
                        // a pixel past it.
                        const double weight = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
                        spread = std::max(spread, weight * coverage(cx + dx, cy + dy));
                    }
                }
                canvas.Blend(x, y, layer.edge, spread);
            }
            // The outline also lies beneath the letters, so a translucent fill shows the edge
            // colour through it.
            canvas.Blend(x, y, fill, coverage(cx, cy));
        }
    }
    return true;
}

} // namespace

// Returns false with `error` set when FreeType or a face fails; `out` is created only after every
// layer has succeeded.
bool PaintPicture(std::uint32_t width, std::uint32_t height, std::uint32_t bits, double viewWidth, double viewHeight,
    const Color& background, const std::vector<Layer>& layers, Image& out, std::string& error)
{
    Canvas canvas;
    canvas.width = width;
    canvas.height = height;
    // A view size of zero or less means one view unit per pixel.
    canvas.sx = viewWidth > 0.0 ? width / viewWidth : 1.0;
    canvas.sy = viewHeight > 0.0 ? height / viewHeight : 1.0;
    canvas.pixels.resize(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < canvas.pixels.size(); i += 4) {
        canvas.pixels[i] = background.r;
        canvas.pixels[i + 1] = background.g;
        canvas.pixels[i + 2] = background.b;
        canvas.pixels[i + 3] = background.a;
    }
    FT_Library library = nullptr;
    bool ok = true;
    for (const Layer& layer : layers) {
        if (layer.shape != Shape::Text) {
            PaintShape(canvas, layer);
            continue;
        }
        // FreeType is started by the first text layer and shared by later ones, so pictures of
        // shapes alone do without it.
        if (library == nullptr && FT_Init_FreeType(&library) != 0) {
            error = "FreeType does not start";
            return false;
        }
        if (!PaintText(canvas, library, layer, error)) {
            ok = false;
            // Leaves the loop instead of returning, so that the library is still released below.
            break;
        }
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
    if (!ok) {
        return false;
    }
    out.Create(width, height, bits == 32 ? 32 : 24);
    const std::uint32_t b = out.GetBytesPerPixel();
    for (std::uint32_t y = 0; y < height; ++y) {
        // Row 0 of a picture is its bottom.
        std::uint8_t* pixel = out.GetRow(height - 1 - y);
        const double* from = canvas.pixels.data() + std::size_t(y) * width * 4;
        for (std::uint32_t x = 0; x < width; ++x, pixel += b, from += 4) {
            for (std::uint32_t k = 0; k < b; ++k) {
                // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128. Three-byte pixels
                // leave the alpha out.
                pixel[k] = static_cast<std::uint8_t>(std::clamp(from[k], 0.0, 1.0) * 255.0 + 0.5);
            }
        }
    }
    return true;
}

} // namespace artgen
