/*
 * Turns one XML description into .tga pictures, .mlf meshes and a .resource list. WriteGuiData
 * paints the pictures first, because ShaderCells derives half-texel insets from their sizes, and
 * WriteModel needs the resulting cells for its texture coordinates. The list is built from copies
 * of the source elements, without the attributes that only served to shape a mesh. One Output
 * carries the folder name and the success flag through the helpers. A failed picture, model or
 * save is noted there and the work goes on, so files may already be on disk when the result is
 * false.
 */
#include "tools/GuiDataSynth.h"

#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "engine/core/XmlDocument.h"
#include "engine/core/cMemoryStream.h"
#include "tools/ArtSynth.h"
#include "tools/ImageSynth.h"
#include "tools/ModelSynth.h"
#include "tools/SaveDataFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace guigen {

namespace {

const char* const kTool = "make_models";

// What a description's model element says of its mesh; the list keeps the rest.
const std::set<std::string> kShapeAttributes
    = { "shape", "centre", "size", "frames", "from", "to", "by", "plane", "cell" };

void SwapYAndZ(Vector3& v)
{
    std::swap(v.y, v.z);
}

struct Output {
    std::filesystem::path data;
    // The resource's name, lower case: the folder of its files and the prefix of their names.
    std::string folder;
    std::string description;
    // Once false it stays false: Fail clears it and Save can only and into it.
    bool ok { true };

    // A resource name turned into a path of the data folder.
    std::filesystem::path FileOf(const std::string& resource, const char* extension) const
    {
        // Only the resource is lowered, so the extension has to come in lower case already.
        std::string path = ToLower(resource) + extension;
        for (char& c : path) {
            if (c == '\\') {
                c = '/';
            }
        }
        return data / path;
    }

    // With folder "Menu" and name "Back", the extension ".tga" gives menu/back.tga under the data
    // folder.
    std::filesystem::path PathOf(const std::string& name, const char* extension) const
    {
        return FileOf(folder + "\\" + name, extension);
    }

    // Reports and marks the run as failed but does not stop it; the caller has to return by
    // itself.
    void Fail(const std::string& what)
    {
        std::fprintf(stderr, "%s: %s: %s\n", kTool, description.c_str(), what.c_str());
        ok = false;
    }

    void Save(const std::filesystem::path& path, const std::string& bytes)
    {
        // The &= does not short-circuit, so a file is still saved after an earlier failure.
        ok &= tools::SaveDataFile(kTool, path, bytes);
    }
};

// The fallback stands in for a missing attribute only; one that is present goes through
// StringToInt whatever it holds.
int IntOf(const XmlNode* element, const char* name, int fallback)
{
    const XmlNode* attribute = element->FindAttribute(name);
    return attribute != nullptr ? StringToInt(attribute->value) : fallback;
}

// The element with its attributes and children, without the attributes named in `skip`.
XmlNode* Copy(const XmlNode& from, const std::set<std::string>& skip = {})
{
    auto* to = new XmlNode(from.name);
    for (const XmlNode* attribute = from.FirstAttribute(); attribute != nullptr; attribute = attribute->NextSibling()) {
        if (skip.count(attribute->name) == 0) {
            to->AddAttribute(attribute->name)->value = attribute->value;
        }
    }
    for (const XmlNode* child = from.FirstChild(); child != nullptr; child = child->NextSibling()) {
        // The skip set is not passed down, so it strips the top element alone. A model loses its
        // own "frames" while its states keep theirs, which the list needs.
        to->AddChild(Copy(*child));
    }
    return to;
}

#ifndef ORV_FONT_DIR
// A build can define another folder; the "face" of a text layer is appended to it.
#define ORV_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

// Components that StringToFloats leaves unwritten stay at 1, so a colour never holds uninitialised
// values.
Color ColorOf(const XmlNode* element, const char* name, const char* fallback)
{
    float rgba[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    StringToFloats(XmlGetString(element, name, fallback), rgba, 4);
    return Color { rgba[0], rgba[1], rgba[2], rgba[3] };
}

// The layers of an "art" picture, one per child element; false, told, for an unknown one.
bool ArtLayers(Output& out, const XmlNode& picture, std::vector<artgen::Layer>& layers)
{
    static const std::map<std::string, artgen::Shape> kShapes
        = { { "panel", artgen::Shape::Panel }, { "disc", artgen::Shape::Disc }, { "ring", artgen::Shape::Ring },
              { "star", artgen::Shape::Star }, { "text", artgen::Shape::Text } };
    for (const XmlNode* child = picture.FirstChild(); child != nullptr; child = child->NextSibling()) {
        const auto shape = kShapes.find(child->name);
        if (shape == kShapes.end()) {
            out.Fail("picture " + XmlGetString(&picture, "name", "") + " with an unknown layer " + child->name);
            return false;
        }
        artgen::Layer layer;
        layer.shape = shape->second;
        const Vector2 centre = XmlGetVec2(child, "centre", Vector2(0.0f, 0.0f));
        // A panel's "size" is a width and a height, while a text's is its em; the same attribute
        // is therefore read again below as a single number.
        const Vector2 size = XmlGetVec2(child, "size", Vector2(0.0f, 0.0f));
        layer.x = centre.x;
        layer.y = centre.y;
        layer.width = size.x;
        layer.height = size.y;
        layer.radius = XmlGetFloat(child, "radius", 0.0f);
        layer.inner = XmlGetFloat(child, "inner", 0.0f);
        layer.points = IntOf(child, "points", 5);
        layer.top = ColorOf(child, "color", "1 1 1 1");
        // Without "shade" both ends of the gradient are equal and the fill is flat.
        layer.bottom = child->FindAttribute("shade") != nullptr ? ColorOf(child, "shade", "") : layer.top;
        layer.edge = ColorOf(child, "edge", "0 0 0 1");
        // The "width" attribute is that of the edge; a panel's own width comes from "size".
        layer.edgeWidth = XmlGetFloat(child, "width", 0.0f);
        layer.soft = XmlGetFloat(child, "soft", 0.0f);
        layer.text = XmlGetString(child, "text", "");
        layer.face = std::string(ORV_FONT_DIR) + "/" + XmlGetString(child, "face", "DejaVuSans-Bold.ttf");
        layer.size = XmlGetFloat(child, "size", 32.0f);
        layer.spacing = XmlGetFloat(child, "spacing", 0.0f);
        layers.push_back(layer);
    }
    return true;
}

// Writes the picture and gives its size in texels, or (0, 0) when it could not be made.
Vector2 WritePicture(Output& out, const XmlNode& picture)
{
    const std::string name = XmlGetString(&picture, "name", "");
    const std::string kind = XmlGetString(&picture, "kind", "solid");
    const Vector2 size = XmlGetVec2(&picture, "size", Vector2(16.0f, 16.0f));
    const auto width = static_cast<std::uint32_t>(size.x);
    const auto height = static_cast<std::uint32_t>(size.y);
    const auto bits = static_cast<std::uint32_t>(IntOf(&picture, "bits", 24));
    Image image;
    // A grid takes its extent from columns, rows and cell, and ignores "size" and "bits".
    if (kind == "grid") {
        const std::string palette = XmlGetString(&picture, "palette", "cells");
        if (palette != "cells" && palette != "buttons") {
            out.Fail("picture " + name + " with an unknown palette " + palette);
            return Vector2(0.0f, 0.0f);
        }
        image = imagegen::GridPicture(static_cast<std::uint32_t>(IntOf(&picture, "columns", 1)),
            static_cast<std::uint32_t>(IntOf(&picture, "rows", 1)),
            static_cast<std::uint32_t>(IntOf(&picture, "cell", 16)),
            palette == "buttons" ? imagegen::ButtonStateColor : imagegen::GridCellColor);
    } else if (kind == "symbols") {
        image = imagegen::SymbolGridPicture(static_cast<std::uint32_t>(IntOf(&picture, "columns", 1)),
            static_cast<std::uint32_t>(IntOf(&picture, "rows", 1)), width, height, bits);
    } else if (kind == "solid") {
        image = imagegen::SolidPicture(width, height, bits, ColorOf(&picture, "color", "1 1 1 1"));
    } else if (kind == "spot") {
        // Only the first number of "size" counts here.
        image = imagegen::SpotPicture(width);
    } else if (kind == "pattern") {
        image = imagegen::PatternPicture(width, height, bits);
    } else if (kind == "art") {
        std::vector<artgen::Layer> layers;
        if (!ArtLayers(out, picture, layers)) {
            return Vector2(0.0f, 0.0f);
        }
        // By default one view unit is one texel. A view of "640 480" on a 512 x 512 picture makes
        // a unit 0.8 texels wide and about 1.07 high.
        const Vector2 view = XmlGetVec2(&picture, "view", size);
        std::string error;
        if (!artgen::PaintPicture(
                width, height, bits, view.x, view.y, ColorOf(&picture, "color", "0 0 0 1"), layers, image, error)) {
            out.Fail("picture " + name + ": " + error);
            return Vector2(0.0f, 0.0f);
        }
    } else {
        out.Fail("picture " + name + " of unknown kind " + kind);
        return Vector2(0.0f, 0.0f);
    }
    out.Save(out.PathOf(name, ".tga"), imagegen::EncodeTga(image));
    // Measured on the image rather than taken from "size", which a grid does not follow.
    return Vector2(static_cast<float>(image.GetWidth()), static_cast<float>(image.GetHeight()));
}

// What a model takes from the shader of its name: for an "SSAT_NET" shader the size of one
// cell of its grid in texture coordinates (else the whole picture), and half a texel of its
// picture when that is one of the description's own (else zero).
struct ShaderCell {
    Vector2 cell { 1.0f, 1.0f };
    Vector2 half_texel { 0.0f, 0.0f };
};

// Maps each shader's name to its cell. The pictures must have been written before, as their sizes
// are looked up here by the exact spelling of "diffuse".
std::map<std::string, ShaderCell> ShaderCells(const XmlNode& root, const std::map<std::string, Vector2>& pictures)
{
    std::map<std::string, ShaderCell> cells;
    for (const XmlNode* part = root.FirstChild(); part != nullptr; part = part->NextSibling()) {
        if (part->name != "shaders") {
            continue;
        }
        for (const XmlNode* shader = part->FirstChild(); shader != nullptr; shader = shader->NextSibling()) {
            ShaderCell entry;
            const int columns = IntOf(shader, "swidth", 0);
            const int rows = IntOf(shader, "sheight", 0);
            // Both counts must be positive, which also keeps the division below from zero;
            // otherwise the cell stays the whole picture.
            if (XmlGetString(shader, "sanim", "") == "SSAT_NET" && columns > 0 && rows > 0) {
                // A grid of 4 x 2 gives a cell of (0.25, 0.5).
                entry.cell = Vector2(1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows));
            }
            const auto picture = pictures.find(XmlGetString(shader, "diffuse", ""));
            // A picture that could not be made is recorded as (0, 0), and must not be divided by.
            // One of 128 x 64 gives half a texel as (0.0039, 0.0078).
            if (picture != pictures.end() && picture->second.x > 0.0f && picture->second.y > 0.0f) {
                entry.half_texel = Vector2(0.5f / picture->second.x, 0.5f / picture->second.y);
            }
            // When two shaders share a name, emplace keeps the first.
            cells.emplace(XmlGetString(shader, "name", ""), entry);
        }
    }
    return cells;
}

// Saves the mesh once all checks have passed and returns the model's element for the list, or null
// after a failure so that the caller leaves it out.
XmlNode* WriteModel(Output& out, const XmlNode& model, const std::map<std::string, ShaderCell>& shaderCells)
{
    const std::string name = XmlGetString(&model, "name", "");
    const std::string shapeName = XmlGetString(&model, "shape", "quad");
    if (shapeName != "quad" && shapeName != "diamond") {
        out.Fail("model " + name + " of unknown shape " + shapeName);
        return nullptr;
    }
    const modelgen::Shape shape = shapeName == "quad" ? modelgen::Shape::Quad : modelgen::Shape::Diamond;
    const Vector2 centre = XmlGetVec2(&model, "centre", Vector2(0.0f, 0.0f));
    const Vector2 size = XmlGetVec2(&model, "size", Vector2(1.0f, 1.0f));
    const int frames = IntOf(&model, "frames", 1);
    // Checked before the cast to unsigned below, where a negative count would become a huge one.
    if (frames < 1) {
        out.Fail("model " + name + " without frames");
        return nullptr;
    }
    for (const XmlNode* state = model.FirstChild(); state != nullptr; state = state->NextSibling()) {
        int first = 0;
        int last = 0;
        // A state without "frames" keeps 0 and 0, the first frame alone. A single number sets only
        // the first, so "3" fails the test below because its last frame is still 0.
        std::sscanf(XmlGetString(state, "frames", "").c_str(), "%d %d", &first, &last);
        // Both ends are inclusive and count from zero: with 4 frames "0 3" passes and "0 4" fails.
        // Children other than states are not checked.
        if (state->name == "state" && (first < 0 || last < first || last >= frames)) {
            out.Fail("state " + XmlGetString(state, "name", "") + " of model " + name + " lies outside its frames");
            return nullptr;
        }
    }
    const Vector2 travel = XmlGetVec2(&model, "by", Vector2(0.0f, 0.0f));
    modelgen::ModelDescription mesh = modelgen::ShapeModel(shape, Vector3(centre.x, centre.y, 0.0f), size.x, size.y,
        static_cast<std::uint32_t>(frames), XmlGetFloat(&model, "from", 1.0f), XmlGetFloat(&model, "to", 1.0f),
        Vector3(travel.x, travel.y, 0.0f));
    // A model over a grid shader shows one cell of the picture at a time: the top-left one,
    // from which the shader's frames walk right and then down the picture. The shader's offset
    // only moves the picture, so the model's own coordinates span a single cell: the cell of
    // its "SSAT_NET" shader's grid, or what "cell" says (for grids a window sets up itself).
    // A part of a picture stops half a texel inside it, so filtering blends in no neighbour.
    const auto found = shaderCells.find(name);
    const ShaderCell shader = found != shaderCells.end() ? found->second : ShaderCell {};
    // An explicit "cell" replaces the grid's share, but the half texel still comes from the shader
    // of the model's name.
    const Vector2 cell = XmlGetVec2(&model, "cell", shader.cell);
    // Each axis is decided alone: over a grid of 4 x 1 only u is drawn in, since v spans the whole
    // picture and has no neighbouring cell.
    const Vector2 inset(cell.x < 1.0f ? shader.half_texel.x : 0.0f, cell.y < 1.0f ? shader.half_texel.y : 0.0f);
    for (modelgen::FileVertex& vertex : mesh.vertices) {
        vertex.u = inset.x + vertex.u * (cell.x - 2.0f * inset.x);
        // Here v counts from the bottom of the picture, so the top-left cell hangs down from v =
        // 1. With a cell of (0.25, 0.5) on a 128 x 64 picture, u runs from 0.0039 to 0.2461 and v
        // from 0.5078 to 0.9922.
        vertex.v = 1.0f - inset.y - (1.0f - vertex.v) * (cell.y - 2.0f * inset.y);
    }
    const std::string plane = XmlGetString(&model, "plane", "xy");
    if (plane == "xz") {
        for (modelgen::FileVertex& vertex : mesh.vertices) {
            SwapYAndZ(vertex.position);
            SwapYAndZ(vertex.normal);
        }
        for (modelgen::FileBox& box : mesh.boxes) {
            // Swapping the same two components in both corners keeps min and max in order on each
            // axis, so the box needs no sorting.
            SwapYAndZ(box.min);
            SwapYAndZ(box.max);
        }
    } else if (plane != "xy") {
        out.Fail("model " + name + " in unknown plane " + plane);
        return nullptr;
    }
    out.Save(out.PathOf(name, ".mlf"), modelgen::WriteModel(mesh));
    return Copy(model, kShapeAttributes);
}

XmlNode* WriteShader(const Output& out, const XmlNode& shader)
{
    // Both picture attributes are left out of the copy because they are added again below with the
    // folder in front; copying them too would give each twice.
    XmlNode* copy = Copy(shader, { "diffuse", "opacity" });
    for (const char* picture : { "diffuse", "opacity" }) {
        const std::string name = XmlGetString(&shader, picture, "");
        // A missing or empty name leaves the attribute out instead of naming the bare folder.
        if (!name.empty()) {
            // The list keeps the backslash: folder "Menu" and picture "Icons" give "menu\icons",
            // the resource name that FileOf would turn into a path.
            copy->AddAttribute(picture)->value = ToLower(out.folder + "\\" + name);
        }
    }
    return copy;
}

} // namespace

bool WriteGuiData(const std::filesystem::path& data, const std::filesystem::path& description)
{
    Output out;
    out.data = data;
    out.description = description.string();
    std::ifstream file(description, std::ios::binary);
    // A file that cannot be opened reads as empty text, which the test below turns into a failure.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    cMemoryStream bytes;
    bytes.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    // Parsing has to begin at the first byte, not where the write ended.
    bytes.Seek(0, SEEK_FROM_START);
    XmlDocument source;
    const XmlNode& root = source.GetRoot();
    // The order matters: root is bound before parsing, so its name means something only once Parse
    // has succeeded.
    if (text.empty() || !source.Parse(bytes) || (root.name != "scene" && root.name != "form")) {
        out.Fail("not a description of a scene or a form");
        return false;
    }
    const std::string name = XmlGetString(&root, "name", "");
    if (name.empty()) {
        out.Fail("the resource has no name");
        return false;
    }
    // Kept as the description spells it; FileOf and WriteShader lower it when they build names
    // from it.
    out.folder = name;
    std::map<std::string, Vector2> pictures;
    for (const XmlNode* part = root.FirstChild(); part != nullptr; part = part->NextSibling()) {
        if (part->name == "pictures") {
            for (const XmlNode* picture = part->FirstChild(); picture != nullptr; picture = picture->NextSibling()) {
                // A repeated name overwrites the earlier picture's size, so the last one counts,
                // even when it failed and gave (0, 0).
                pictures[XmlGetString(picture, "name", "")] = WritePicture(out, *picture);
            }
        }
    }
    const std::map<std::string, ShaderCell> shaderCells = ShaderCells(root, pictures);

    XmlDocument list("resources");
    auto* resource = new XmlNode("resource");
    list.GetRoot().AddChild(resource);
    resource->AddAttribute("name")->value = name;
    // The root element's own name, "scene" or "form", serves as the resource's type.
    resource->AddAttribute("type")->value = root.name;
    for (const XmlNode* part = root.FirstChild(); part != nullptr; part = part->NextSibling()) {
        // Pictures were dealt with in the first pass and have no place in the list.
        if (part->name == "pictures") {
            continue;
        }
        // Only the part's name is carried over; attributes on the part itself do not reach the
        // list.
        auto* copy = new XmlNode(part->name);
        resource->AddChild(copy);
        for (const XmlNode* child = part->FirstChild(); child != nullptr; child = child->NextSibling()) {
            XmlNode* written = nullptr;
            if (part->name == "models") {
                written = WriteModel(out, *child, shaderCells);
            } else if (part->name == "shaders") {
                written = WriteShader(out, *child);
            } else {
                written = Copy(*child);
            }
            // A failed model is null and is left out, and the loop goes on, so one run reports the
            // faults of all models.
            if (written != nullptr) {
                copy->AddChild(written);
            }
        }
    }
    cMemoryStream written;
    if (!list.Save(written)) {
        out.Fail("the resource list could not be written");
        return false;
    }
    // The list lies beside the resource's folder, not in it. It is saved even when a picture or
    // model failed, and the flag returned below then tells the caller.
    out.Save(out.FileOf(name, ".resource"),
        std::string(reinterpret_cast<const char*>(written.GetData()), written.GetSize()));
    return out.ok;
}

} // namespace guigen
