/*
 * Draws pictures in memory and turns pictures into the bytes of image files. The drawing functions
 * return an Image whose row 0 is the bottom, and the encoders return a whole file as a string,
 * empty when they refuse the picture. For the symbol grid, each sample point is placed in a cell,
 * SymbolDistance says how far it lies from that cell's outline, and SymbolColor turns the distance
 * into outline, body or nothing. No call depends on an earlier one.
 */
#include "tools/ImageSynth.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/TgaCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <jpeglib.h>
#include <vector>

namespace imagegen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Low byte first, as TGA stores its 16-bit numbers: 300 becomes 0x2C, then 0x01. The string must
// already reach at + 1, since nothing is appended here.
void PutU16(std::string& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Pixel k of the picture in file order (B, G, R, A for colour).
void FilePixel(const Image& image, std::size_t k, std::uint8_t* out)
{
    const std::uint32_t b = image.GetBytesPerPixel();
    const std::uint8_t* p = image.GetPixels().data() + k * b;
    if (b == 1) {
        out[0] = p[0];
        return;
    }
    // Image keeps red first and the file wants blue first, so the outer two channels swap.
    out[0] = p[2];
    out[1] = p[1];
    out[2] = p[0];
    if (b == 4) {
        out[3] = p[3];
    }
}

struct Point {
    double x = 0.0;
    double y = 0.0;
};

double Length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

// Signed distances in a cell's own square, -1 to 1 each way with y up: below zero inside.
double Box(Point p, double halfX, double halfY)
{
    const double qx = std::abs(p.x) - halfX;
    const double qy = std::abs(p.y) - halfY;
    // The first term counts only outside the box, the second only inside. With halves of 0.62 the
    // point (0.80, 0) gives 0.18 and the centre gives -0.62. Callers subtract a small radius from
    // the result, which grows the box and rounds its corners.
    return Length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
}

// A regular polygon of `sides` whose first edge faces `turn` (radians), `apothem` from its centre.
double Polygon(Point p, int sides, double apothem, double turn)
{
    // A point is inside only when it is behind every edge, so the greatest edge distance decides.
    // Outside a corner this is less than the true distance, but the sign stays right, and
    // SymbolColor uses the depth only inside.
    double d = -1e9;
    for (int i = 0; i < sides; ++i) {
        const double a = turn + 2.0 * kPi * i / sides;
        d = std::max(d, p.x * std::cos(a) + p.y * std::sin(a) - apothem);
    }
    return d;
}

// Folds the plane by the star's symmetry until one half-edge stands for all ten, then measures to
// that segment. Tips lie at `radius`, notches at inner * radius: 0.88 and 0.45 put the notches at
// 0.396.
double Star(Point p, double radius, double inner)
{
    const double k1x = 0.809016994375;
    const double k1y = -0.587785252292;
    p.x = std::abs(p.x);
    // Reflects only points on the far side of the fold line; for the others the max gives 0 and
    // nothing moves.
    double t = 2.0 * std::max(k1x * p.x + k1y * p.y, 0.0);
    p.x -= t * k1x;
    p.y -= t * k1y;
    t = 2.0 * std::max(-k1x * p.x + k1y * p.y, 0.0);
    p.x -= t * -k1x;
    p.y -= t * k1y;
    p.x = std::abs(p.x);
    // From here the tip is the origin, and (bax, bay) leads from it towards the notch.
    p.y -= radius;
    const double bax = inner * -k1y;
    const double bay = inner * k1x - 1.0;
    const double h = std::clamp((p.x * bax + p.y * bay) / (bax * bax + bay * bay), 0.0, radius);
    // The cross product tells which side of the edge the point is on; the star's centre gives a
    // negative value, hence inside.
    const double side = p.y * bax - p.x * bay;
    return Length(p.x - bax * h, p.y - bay * h) * (side < 0.0 ? -1.0 : 1.0);
}

// The stone's outline: an irregular convex polygon, and which facet lies nearest inside it.
constexpr double kRockEdges[][2] = { { 0.3, 0.66 }, { 1.05, 0.74 }, { 1.8, 0.70 }, { 2.5, 0.76 }, { 3.2, 0.68 },
    { 3.9, 0.74 }, { 4.6, 0.66 }, { 5.3, 0.74 }, { 5.9, 0.70 } };

// Works like Polygon with a distance of its own for each edge. The first edge always beats the
// starting value, so *facet is set on every call.
double Rock(Point p, int* facet)
{
    double d = -1e9;
    for (int i = 0; i < static_cast<int>(std::size(kRockEdges)); ++i) {
        const double e = p.x * std::cos(kRockEdges[i][0]) + p.y * std::sin(kRockEdges[i][0]) - kRockEdges[i][1];
        if (e > d) {
            d = e;
            *facet = i;
        }
    }
    return d;
}

// Only case 7 writes *facet. Indices from 11 up all share the bar of the default case, so shapes
// stop differing there while colours go on cycling.
double SymbolDistance(std::uint32_t index, Point p, int* facet)
{
    switch (index) {
    case 0:
        return Length(p.x, p.y) - 0.80;
    case 1:
        return Box(p, 0.62, 0.62) - 0.10;
    case 2:
        // A triangle's corners are twice the apothem from its centre. Centred at y = -0.24, this
        // one has its base at -0.70 and its tip at 0.68, which keeps it inside the cell.
        return Polygon(Point { p.x, p.y + 0.24 }, 3, 0.46, -kPi / 2.0);
    case 3:
        // Dividing by the square root of 2 turns the sum into a real distance, so the outline is
        // as thick here as on the other symbols.
        return (std::abs(p.x) + std::abs(p.y) - 0.84) / std::sqrt(2.0);
    case 4:
        return Star(Point { p.x, p.y + 0.06 }, 0.88, 0.45);
    case 5:
        // The smaller of two distances is the union of the shapes, here two crossed bars.
        return std::min(Box(p, 0.78, 0.26), Box(p, 0.26, 0.78)) - 0.04;
    case 6:
        return Polygon(p, 6, 0.72, kPi / 6.0);
    case 7:
        return Rock(p, facet);
    case 8: {
        // Turns the point by 45 degrees, so the upright cross of case 5 comes out as a diagonal
        // one.
        const Point q { (p.x - p.y) * std::sqrt(0.5), (p.x + p.y) * std::sqrt(0.5) };
        return std::min(Box(q, 0.84, 0.22), Box(q, 0.22, 0.84)) - 0.04;
    }
    case 9:
        return Polygon(Point { p.x, p.y + 0.06 }, 5, 0.66, -kPi / 2.0);
    case 10:
        return Polygon(Point { p.x, p.y - 0.24 }, 3, 0.46, kPi / 2.0);
    default:
        return Box(p, 0.80, 0.36) - 0.04;
    }
}

// The colour of one point inside symbol `index`; false outside it.
bool SymbolColor(std::uint32_t index, Point p, double out[3])
{
    int facet = 0;
    const double d = SymbolDistance(index, p, &facet);
    // `out` is left unwritten here, so a caller may read it only after true.
    if (d > 0.0) {
        return false;
    }
    const Color c = GridCellColor(index);
    double body[3] = { c.r, c.g, c.b };
    if (index == 7) {
        // Grey-brown facets round a plain brown middle, lit from the top left.
        const double bevel = 0.22;
        if (d > -bevel) {
            const double a = kRockEdges[facet][0];
            // The facet's direction against a light from (-0.6, 0.8), a unit vector, so the factor
            // stays between 0.30 and 1.20. The facet at 2.5 radians gets about 1.18, the one at
            // 5.3 about 0.30.
            const double light = 0.75 + 0.45 * (-0.6 * std::cos(a) + 0.8 * std::sin(a));
            const double grey[3] = { 0.46, 0.42, 0.38 };
            for (int k = 0; k < 3; ++k) {
                body[k] = (0.5 * body[k] + 0.5 * grey[k]) * light;
            }
        }
    }
    const double outline = 0.12;
    // Tested after the facets are shaded, so the stone's rim is a darkened facet and its facets
    // show between depths 0.12 and 0.22.
    if (d > -outline) {
        for (int k = 0; k < 3; ++k) {
            out[k] = body[k] * 0.35;
        }
        return true;
    }
    // The highlight has radius 0.30 round (-0.34, 0.38). The symbol's centre is 0.51 away, a
    // `spot` of 1.7, so it keeps its plain colour.
    const double spot = Length(p.x + 0.34, p.y - 0.38) / 0.30;
    const double shine = spot < 1.0 ? 0.6 * (1.0 - spot) * (1.0 - spot) : 0.0;
    for (int k = 0; k < 3; ++k) {
        out[k] = body[k] + (1.0 - body[k]) * shine;
    }
    return true;
}

} // namespace

std::string EncodeJpeg(const Image& image, int quality)
{
    if (image.IsEmpty() || (image.GetBits() != 8 && image.GetBits() != 24)) {
        return {};
    }
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates and enlarges the memory itself, and this function
    // has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = image.GetWidth();
    info.image_height = image.GetHeight();
    info.input_components = image.GetBits() == 8 ? 1 : 3;
    info.in_color_space = image.GetBits() == 8 ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space, so that must be set before; it also resets the sampling factors, so
    // those must be changed after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Full-resolution chroma, so that small cells of colour keep their colour.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    // The file runs from the top; the picture's row 0 is its bottom.
    while (info.next_scanline < info.image_height) {
        // In a picture of 4 rows the first scanline is row 3. jpeg_write_scanlines advances
        // next_scanline, which ends the loop. The cast only satisfies the library's type; the row
        // is not written to.
        JSAMPROW row = const_cast<JSAMPROW>(image.GetRow(image.GetHeight() - 1 - info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied only after jpeg_finish_compress, which flushes the last bytes and sets the final
    // buffer and size.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::string EncodeTgaRunLength(const Image& image)
{
    const std::uint32_t b = image.GetBytesPerPixel();
    if (image.IsEmpty() || (b != 1 && b != 3 && b != 4)) {
        return {};
    }
    std::string out(18, '\0');
    // Type 11 is run-length grey, type 10 run-length colour.
    out[2] = static_cast<char>(b == 1 ? 11 : 10);
    PutU16(out, 12, image.GetWidth());
    PutU16(out, 14, image.GetHeight());
    out[16] = static_cast<char>(image.GetBits());
    out[17] = static_cast<char>(b == 4 ? 8 : 0); // alpha bits; bottom-left origin

    // Bottom-left origin: the picture's rows in their own order. Packets never cross a row.
    std::vector<std::uint8_t> row(std::size_t(image.GetWidth()) * b);
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x) {
            FilePixel(image, std::size_t(y) * image.GetWidth() + x, row.data() + std::size_t(x) * b);
        }
        // Compares whole pixels by their positions in the row, so a run needs all channels equal,
        // alpha included.
        auto same = [&](std::uint32_t a, std::uint32_t c) {
            return std::equal(row.begin() + a * b, row.begin() + (a + 1) * b, row.begin() + c * b);
        };
        std::uint32_t x = 0;
        while (x < image.GetWidth()) {
            std::uint32_t run = 1;
            while (x + run < image.GetWidth() && run < 128 && same(x, x + run)) {
                ++run;
            }
            if (run > 1) {
                // The high bit marks a run and the low seven bits hold the count less one, hence
                // the limit of 128. Pixels A A A B C become 0x82 A, then 0x01 B C.
                out.push_back(static_cast<char>(0x80 | (run - 1)));
                out.append(reinterpret_cast<const char*>(row.data() + std::size_t(x) * b), b);
                x += run;
                continue;
            }
            std::uint32_t raw = 1;
            // A raw packet stops before a pixel that equals its successor, leaving that pair to a
            // run: A B B gives 0x00 A, then 0x81 B. It holds at least one pixel, so `x` always
            // advances.
            while (x + raw < image.GetWidth() && raw < 128
                && !(x + raw + 1 < image.GetWidth() && same(x + raw, x + raw + 1))) {
                ++raw;
            }
            out.push_back(static_cast<char>(raw - 1));
            out.append(reinterpret_cast<const char*>(row.data() + std::size_t(x) * b), std::size_t(raw) * b);
            x += raw;
        }
    }
    return out;
}

std::string EncodeTga(const Image& image)
{
    cMemoryStream stream;
    TgaCodec codec;
    if (!codec.Save(image, stream)) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

namespace {

// A table's colours in turn, the first again after the last.
template <std::size_t N>
Color Cycled(const Color (&colors)[N], std::uint32_t index)
{
    return colors[index % N];
}

} // namespace

Color GridCellColor(std::uint32_t index)
{
    static const Color kColors[] = {
        { 1.0f, 0.0f, 0.0f, 1.0f },
        { 0.0f, 1.0f, 0.0f, 1.0f },
        { 0.0f, 0.0f, 1.0f, 1.0f },
        { 1.0f, 1.0f, 0.0f, 1.0f },
        { 0.0f, 1.0f, 1.0f, 1.0f },
        { 1.0f, 0.0f, 1.0f, 1.0f },
        { 1.0f, 1.0f, 1.0f, 1.0f },
        { 0.5f, 0.25f, 0.0f, 1.0f },
    };
    return Cycled(kColors, index);
}

std::uint8_t ColorByte(float channel)
{
    // Truncates, so 0.5 becomes 127, while SymbolGridPicture rounds and gets 128 for the same
    // channel.
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
}

Color ButtonStateColor(std::uint32_t state)
{
    static const Color kColors[] = {
        { 0.36f, 0.22f, 0.52f, 1.0f },
        { 0.54f, 0.36f, 0.72f, 1.0f },
        { 0.21f, 0.12f, 0.33f, 1.0f },
        { 0.34f, 0.32f, 0.38f, 1.0f },
    };
    return Cycled(kColors, state);
}

Image GridPicture(std::uint32_t columns, std::uint32_t rows, std::uint32_t cell, Color (*colour)(std::uint32_t))
{
    Image image;
    image.Create(columns * cell, rows * cell, 24);
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
        // Row 0 of the picture is its bottom; cell rows count from the top.
        const std::uint32_t cellRow = (image.GetHeight() - 1 - y) / cell;
        std::uint8_t* pixel = image.GetRow(y);
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x, pixel += 3) {
            // Called once per pixel, not once per cell, so `colour` must give the same answer for
            // the same index. With 2 columns of 4-pixel cells, x = 5 in the second cell row asks
            // for index 3.
            const Color c = colour(cellRow * columns + x / cell);
            pixel[0] = ColorByte(c.r);
            pixel[1] = ColorByte(c.g);
            pixel[2] = ColorByte(c.b);
        }
    }
    return image;
}

Image SymbolGridPicture(
    std::uint32_t columns, std::uint32_t rows, std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    Image image;
    // Leaves the picture empty; columns - 1 and rows - 1 below would wrap round at zero.
    if (columns == 0 || rows == 0) {
        return image;
    }
    image.Create(width, height, bits);
    const std::uint32_t b = image.GetBytesPerPixel();
    const double background[3] = { 0.10, 0.10, 0.13 };
    // Each pixel averages 4 x 4 samples, every sample in whichever cell it falls.
    constexpr int kSamples = 4;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* pixel = image.GetRow(y);
        for (std::uint32_t x = 0; x < width; ++x, pixel += b) {
            double sum[3] = { 0.0, 0.0, 0.0 };
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Row 0 of the picture is its bottom; cell rows count from the top.
                    const double u = (x + (sx + 0.5) / kSamples) / width * columns;
                    const double v = (height - y - (sy + 0.5) / kSamples) / height * rows;
                    // Keeps a value rounded up to the full count in the last cell. With 3 columns
                    // over 64 pixels, pixel 21 has samples at u = 0.990 and 1.002, so it is shared
                    // by cells 0 and 1.
                    const auto column = std::min(static_cast<std::uint32_t>(u), columns - 1);
                    const auto row = std::min(static_cast<std::uint32_t>(v), rows - 1);
                    const Point p { (u - column) * 2.0 - 1.0, 1.0 - (v - row) * 2.0 };
                    double colour[3];
                    if (SymbolColor(row * columns + column, p, colour)) {
                        ++covered;
                        for (int k = 0; k < 3; ++k) {
                            sum[k] += colour[k];
                        }
                    }
                }
            }
            // 16 covered samples give 255 and 8 give 127.
            const auto coverage = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
            if (b == 1) {
                pixel[0] = coverage;
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                // Averages the covered samples only, so an edge pixel keeps the symbol's full
                // colour and the background never bleeds in. With 32 bits the alpha alone softens
                // the edge.
                const double channel = covered > 0 ? sum[k] / covered : background[k];
                pixel[k] = static_cast<std::uint8_t>(std::clamp(channel, 0.0, 1.0) * 255.0 + 0.5);
            }
            if (b == 4) {
                pixel[3] = coverage;
            }
        }
    }
    return image;
}

Image SolidPicture(std::uint32_t width, std::uint32_t height, std::uint32_t bits, const Color& color)
{
    Image image;
    image.Create(width, height, bits);
    image.Fill(color);
    return image;
}

Image SpotPicture(std::uint32_t size)
{
    Image image;
    image.Create(size, size, 8);
    // For an even size the centre falls between pixels and none reaches 255: size 4 peaks at 223.
    // An odd size has a pixel exactly there.
    const double centre = (size - 1) / 2.0;
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre) / (size / 2.0);
            const double v = std::clamp(1.0 - d * d, 0.0, 1.0);
            image.GetRow(y)[x] = static_cast<std::uint8_t>(v * 255.0 + 0.5);
        }
    }
    return image;
}

Image PatternPicture(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    Image image;
    image.Create(width, height, bits);
    const std::uint32_t b = image.GetBytesPerPixel();
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* pixel = image.GetRow(y);
        for (std::uint32_t x = 0; x < width; ++x, pixel += b) {
            // Each band is 8 pixels wide along x + y and the three repeat every 24. At (10, 0) the
            // band is 1 and the square light, so green is 230 and the others 60.
            const std::uint32_t band = ((x + y) / 8) % 3;
            const bool light = ((x / 4) + (y / 4)) % 2 == 0;
            const std::uint8_t high = light ? 230 : 160;
            const std::uint8_t low = light ? 60 : 20;
            // Three channels are written for each pixel, so the depth must be 24 or 32 bits.
            pixel[0] = band == 0 ? high : low;
            pixel[1] = band == 1 ? high : low;
            pixel[2] = band == 2 ? high : low;
            if (b == 4) {
                // A width of 1 would divide by zero, so that single column is opaque.
                pixel[3] = static_cast<std::uint8_t>(width > 1 ? x * 255 / (width - 1) : 255);
            }
        }
    }
    return image;
}

} // namespace imagegen
