/*
 * Checks meshes and render objects, from buffer kinds and flag bits up to the pixels they leave on
 * a small screen. In the drawing tests a mesh is built by hand or read from generated model bytes,
 * wrapped in a RenderObject, rendered and compared with the expected colour. Pictures must be
 * added before OpenPictures, and the shader that names them is made after it. NewFrame precedes
 * each Render, so that a reading shows one drawing and not what an earlier one left.
 */
#include "engine/render/RenderObject.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/Image.h"
#include "engine/render/MeshController.h"
#include "engine/render/MeshLoaderRegistry.h"
#include "engine/render/ModelFileLoader.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/TexturedQuadFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tools/GuiDataSynth.h"
#include "tools/ImageSynth.h"
#include "tools/ModelSynth.h"

#include <gtest/gtest.h>

namespace {

using RenderObjectTest = TexturedQuadFixture;

// Counts its deletions, to see that a mesh deletes each controller once.
class CountingController final : public MeshController
{
public:
    explicit CountingController(int* deleted)
        : m_deleted(deleted)
    {}
    ~CountingController() override { ++*m_deleted; }
    // The clone shares the original's counter, so deletions of both would add up in one place. The
    // new owner is ignored, because this controller does nothing to an object.
    MeshController* Clone(RenderObject*) const override { return new CountingController(m_deleted); }

private:
    // Points at a variable of the test, which must outlive the mesh that deletes the controller.
    int* m_deleted;
};

// Two triangles over the middle of the screen, one of each winding.
cResourceObjectPtr<Mesh> OppositeTriangles()
{
    auto* mesh = new Mesh("triangles", 6, 6, MESH_DYNAMIC | MESH_LIST | MESH_PLAIN);
    auto* v = static_cast<Vertex*>(mesh->GetVertexBuffer()->Lock(0, 6));
    const Vertex corners[3] = { { -0.8f, -0.8f, 0.5f }, { 0.8f, -0.8f, 0.5f }, { 0.0f, 0.8f, 0.5f } };
    v[0] = corners[0], v[1] = corners[1], v[2] = corners[2];
    // Swapping the last two corners reverses the winding while covering the same pixels. Each
    // triangle has its own three vertices, so the indices simply run from 0 to 5.
    v[3] = corners[0], v[4] = corners[2], v[5] = corners[1];
    mesh->GetVertexBuffer()->Unlock();
    const std::uint16_t indices[6] = { 0, 1, 2, 3, 4, 5 };
    mesh->GetIndexBuffer()->Write(0, 6, 2, indices);
    return cResourceObjectPtr<Mesh>(mesh);
}

// A mesh read from the bytes of a model file.
cResourceObjectPtr<Mesh> MeshOf(const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the position at the end, so without the rewind the mesh would start reading
    // behind the model. The stream dies when this function returns; the mesh has to take all it
    // needs in its constructor.
    stream.Seek(0, SEEK_FROM_START);
    return cResourceObjectPtr<Mesh>(new Mesh("generated", stream));
}

TEST(MeshTest, BuiltMeshesChooseTheirBufferKindAndIndexOrder)
{
    // With no flags at all a mesh gets dynamic buffers; the checks below show MESH_PLAIN alone
    // giving static ones. The unnamed meshes there live to the end of their statement, long enough
    // for their buffers to be asked.
    const Mesh zero("zero", 4, 6, 0);
    EXPECT_EQ((*zero.GetVertexBuffer())->IsDynamic(), 1u);
    EXPECT_EQ((*zero.GetIndexBuffer())->IsDynamic(), 1u);
    EXPECT_EQ(zero.GetFrameCount(), 0u);
    EXPECT_EQ((*zero.GetVertexBuffer())->GetVertexCount(), 4u);
    EXPECT_EQ((*zero.GetIndexBuffer())->GetIndexCount(), 6u);
    EXPECT_EQ((*Mesh("dynamic", 4, 6, MESH_DYNAMIC).GetVertexBuffer())->IsDynamic(), 1u);
    EXPECT_EQ((*Mesh("static", 4, 6, MESH_PLAIN).GetVertexBuffer())->IsDynamic(), 0u);
    EXPECT_EQ(Mesh("strip", 4, 4, MESH_STRIP).GetStrip(), 1u);
    EXPECT_EQ(Mesh("list", 4, 6, MESH_LIST).GetStrip(), 0u);
}

TEST(MeshTest, MeshDeletesEachControllerOnceAndTheRegistryKeepsOneLoaderOnce)
{
    // Declared outside the block so that it is still there when the mesh deletes its controllers.
    // Two controllers must give exactly 2; a double deletion would count higher.
    int deleted = 0;
    {
        Mesh mesh("counted", 0, 0, 0);
        mesh.AddController(new CountingController(&deleted));
        mesh.AddController(new CountingController(&deleted));
    }
    EXPECT_EQ(deleted, 2);

    MeshLoaderRegistry* registry = MeshLoaderRegistry::Instance();
    MeshLoader* loader = registry->FindLoader("mlf");
    ASSERT_NE(dynamic_cast<ModelFileLoader*>(loader), nullptr);
    const std::size_t before = registry->GetLoaders().size();
    // Registering a loader that is already listed does nothing, even under another name: the list
    // keeps its length and the new name finds no loader.
    registry->Register("model", loader);
    EXPECT_EQ(registry->GetLoaders().size(), before);
    EXPECT_EQ(registry->FindLoader("model"), nullptr);
}

// Bits 0x200 and 0x400 form a pair of which at most one is set. Setting 0x200 drops 0x400, and
// clearing 0x200 brings 0x400 back. Asked for both, the object keeps 0x200; clearing both leaves
// neither. The first check shows the merge: 0xC11 from the mesh with 0x80 from the object gives
// 0xC91.
TEST_F(RenderObjectTest, FlagPairStaysExclusiveAndMeshFlagsMergeIn)
{
    RenderObject object(cResourceObjectPtr<Mesh>(new Mesh("quad", 4, 6, 0xC11)), 0x80);
    EXPECT_EQ(object.m_render_flags, 0xC91u);
    object.SetFlags(0x200);
    EXPECT_EQ(object.m_render_flags & 0x600, 0x200u);
    object.ClearFlags(0x200);
    EXPECT_EQ(object.m_render_flags & 0x600, 0x400u);
    object.SetFlags(0x600);
    EXPECT_EQ(object.m_render_flags & 0x600, 0x200u);
    object.ClearFlags(0x600);
    EXPECT_EQ(object.m_render_flags & 0x600, 0u);
}

TEST_F(RenderObjectTest, PrimitiveCountsFollowTheIndexOrder)
{
    EXPECT_EQ(RenderObject(cResourceObjectPtr<Mesh>(new Mesh("strip", 4, 4, MESH_STRIP)), 0).GetPrimitiveCount(), 2u);
    EXPECT_EQ(RenderObject(cResourceObjectPtr<Mesh>(new Mesh("list", 6, 6, MESH_LIST)), 0).GetPrimitiveCount(), 2u);
    // A strip of n indices has n - 2 triangles and a list has n / 3, so 4 and 6 indices both give
    // 2. A single index must give 0 and not wrap round below zero, as 1 - 2 would in unsigned
    // arithmetic.
    EXPECT_EQ(RenderObject(cResourceObjectPtr<Mesh>(new Mesh("one", 1, 1, MESH_STRIP)), 0).GetPrimitiveCount(), 0u);
    RenderObject empty;
    EXPECT_EQ(empty.GetPrimitiveCount(), 0u);
    empty.Update();
    NewFrame();
    empty.Render(); // draws nothing, and must not fail
}

TEST_F(RenderObjectTest, CopySharesTheMeshWithItsOwnControllersAnimationAndColour)
{
    const std::string bytes = modelgen::WriteModel(modelgen::MorphModel(3));
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_FROM_START);
    RenderObject source(cResourceObjectPtr<Mesh>(new Mesh("morph", stream)), RENDER_TWO_SIDED);
    // A colour unlike the default shows that it is not copied: the copy's red and alpha are back
    // at 1. The switch for drawing with the colour is copied, so it is turned off here to be
    // noticed.
    source.m_color = Color { 0.1f, 0.2f, 0.3f, 0.4f };
    source.m_draw_with_color = false;
    source.m_animation.AddAnimation("grow", { 1.0f, true, 0, 2 });
    source.m_animation.SetAnimation("grow");
    source.SetFlags(0x200);

    RenderObject copy(source);
    EXPECT_EQ(copy.GetMesh().Get(), source.GetMesh().Get());
    EXPECT_EQ(copy.m_render_flags, source.m_render_flags);
    EXPECT_EQ(copy.m_animation.m_current_name, "grow");
    EXPECT_EQ(copy.m_color.r, 1.0f);
    EXPECT_EQ(copy.m_color.a, 1.0f);
    EXPECT_FALSE(copy.m_draw_with_color);
    // ASSERT stops the test here, since the next lines index the first controller.
    ASSERT_EQ(copy.GetControllers().size(), 1u);
    EXPECT_NE(copy.GetControllers()[0], source.GetControllers()[0]);
    // The copy's controller is a clone that belongs to the copy. If it still named the source as
    // its owner, animating one object would deform the other.
    EXPECT_EQ(copy.GetControllers()[0]->GetOwner(), &copy);
    // A morph deforms private buffers; the index order is copied with them.
    EXPECT_NE(copy.GetVertexBuffer().Get(), source.GetVertexBuffer().Get());
    EXPECT_EQ((*copy.GetIndexBuffer())->GetIndexCount(), 6u);
}

TEST_F(RenderObjectTest, TwoSidedObjectDrawsBothWindingsInTwoPasses)
{
    struct Case {
        const char* what;
        std::uint32_t flags;
        int layers;
    };
    const Case cases[] = {
        { "no culling", 0, 2 },
        { "single-sided", RENDER_CULL_CLOCKWISE, 1 },
        { "two-sided ignores the single-sided bit", RENDER_TWO_SIDED | RENDER_CULL_CLOCKWISE, 2 },
    };
    for (const Case& c : cases) {
        NewFrame();
        RenderObject object(OppositeTriangles(), c.flags);
        // One layer adds 0.25 x 255, about 64, to each channel. A single-sided object drops one of
        // the two windings and shows 64; drawing both gives 128. The tolerance of 4 absorbs
        // rounding in each layer.
        object.m_color = Color { 0.25f, 0.25f, 0.25f, 1.0f };
        System()->SetAlphaBlend(true);
        System()->SetBlendFunc(1, 1); // added up: each drawn layer shows
        object.Render();
        const int expected = 64 * c.layers;
        ExpectRgb(rendertest::ReadPixel(kSize / 2, kSize / 2), { expected, expected, expected }, c.what, 4);
    }
}

// Every generated model over a picture whose top half is red and bottom half blue: the red
// half must show above the blue one, as the picture stands, whatever the model's shape.
TEST_F(RenderObjectTest, GeneratedModelsShowThePictureUpright)
{
    const Rgb red { 230, 40, 40 };
    const Rgb blue { 40, 40, 230 };
    Image picture;
    picture.Create(16, 16, 24);
    for (std::uint32_t y = 0; y < picture.GetHeight(); ++y) {
        const Rgb c = y < picture.GetHeight() / 2 ? blue : red; // row 0 is the bottom
        std::uint8_t* pixel = picture.GetRow(y);
        for (std::uint32_t x = 0; x < picture.GetWidth(); ++x, pixel += 3) {
            pixel[0] = static_cast<std::uint8_t>(c.r);
            pixel[1] = static_cast<std::uint8_t>(c.g);
            pixel[2] = static_cast<std::uint8_t>(c.b);
        }
    }
    AddPicture("halves.tga", imagegen::EncodeTga(picture));
    OpenPictures();
    // The shader names the picture without its extension: \halves stands for halves.tga added
    // above.
    const cResourceObjectPtr<Shader> shader(
        new Shader(std::make_unique<ShaderDescriptor>("\\halves", "", true, false)));

    using modelgen::Shape;
    // The rows of a pair lie evenly about row 32, the middle of a model centred on the origin. The
    // last diamond is raised by 0.5, so its pair lies about row 16. Smaller shapes use rows nearer
    // their middle, to stay inside the outline.
    const struct {
        const char* what;
        modelgen::ModelDescription model;
        int top, bottom; // screen rows inside the model's upper and lower halves
    } cases[] = {
        { "unit quad", modelgen::QuadModel(), 20, 44 },
        { "morph quad at half size", modelgen::MorphModel(2), 26, 38 },
        { "skinned quad at rest", modelgen::SkinnedModel(2), 20, 44 },
        { "shape quad", modelgen::ShapeModel(Shape::Quad, {}, 2.0f, 2.0f), 4, 60 },
        { "shape diamond", modelgen::ShapeModel(Shape::Diamond, {}, 2.0f, 2.0f), 12, 52 },
        { "shape diamond off centre",
            modelgen::ShapeModel(Shape::Diamond, { 0.0f, 0.5f, 0.0f }, 1.0f, 1.0f, 3, 1.0f, 0.5f), 8, 24 },
    };
    for (const auto& c : cases) {
        NewFrame();
        RenderObject object(MeshOf(modelgen::WriteModel(c.model)), 0);
        object.SetShader(shader);
        // Update runs before Render so that the morph and skinned models have their vertices
        // worked out, while no animation step moves them on.
        object.Update(AnimationStep::None);
        object.Render();
        ExpectRgb(rendertest::ReadPixel(kSize / 2, c.top), red, std::string(c.what) + ", upper half");
        ExpectRgb(rendertest::ReadPixel(kSize / 2, c.bottom), blue, std::string(c.what) + ", lower half");
    }
}

// A GUI model spanning one cell of a 4 x 2 grid, as the GUI data generator writes it: frame n
// of the grid shader shows cell n, counted row by row from the picture's top-left.
TEST_F(RenderObjectTest, GeneratedCellModelsShowCellNAtFrameN)
{
    // The generator writes into a folder named after the scene, and each file takes its model's
    // name, which gives the /probe/quad.mlf read below. The cell 0.25 0.5 is one column of 4 by
    // one row of 2.
    const std::string data = testsupport::MakeTempDir("cell_models");
    const std::string description = data + "/cells.gui";
    testsupport::WriteFile(description, R"(<scene name="probe">
  <models>
    <model name="quad" order="1" cell="0.25 0.5" shape="quad" centre="0 0" size="2 2"/>
    <model name="diamond" order="2" cell="0.25 0.5" shape="diamond" centre="0 0" size="2 2"/>
  </models>
</scene>)");
    // Without the generated files the rest of the test has nothing to read, so a failure ends it
    // here.
    ASSERT_TRUE(guigen::WriteGuiData(data, description));
    AddPicture("grid.tga", imagegen::EncodeTga(imagegen::GridPicture(4, 2, 16)));
    OpenPictures();
    const cResourceObjectPtr<Shader> shader(
        new Shader(std::make_unique<ShaderDescriptor>(false, SSAT_NET, 4, 2, 8, 0.0f, "\\grid", "", false)));

    for (const char* name : { "quad", "diamond" }) {
        RenderObject object(MeshOf(testsupport::ReadFile(data + "/probe/" + name + ".mlf")), 0);
        object.SetShader(shader);
        for (std::uint32_t frame = 0; frame < 8; ++frame) {
            // The position is set and then advanced by no time, so the frame drawn is exactly the
            // one asked for. Frame 5, for example, is 1 x 4 + 1 and shows the second cell of the
            // second row.
            object.GetShaderInstance().SetPosition(0, static_cast<float>(frame));
            object.GetShaderInstance().Advance(0.0f);
            NewFrame();
            object.Render();
            const Color c = imagegen::GridCellColor(frame);
            ExpectRgb(rendertest::ReadPixel(kSize / 2, kSize / 2),
                { imagegen::ColorByte(c.r), imagegen::ColorByte(c.g), imagegen::ColorByte(c.b) },
                std::string(name) + ", frame " + std::to_string(frame));
        }
    }
}

// The chip pictures: a quad over one cell of a 12 x 1 symbol grid, drawn through the symbols'
// coverage. Each colour shows a shape of its own with its plain colour in the middle, and the
// quad's border shows only the background: filtering at the cell's edges reaches no neighbour.
TEST_F(RenderObjectTest, SymbolCellsDifferInShapeAndShowNoNeighbourAtTheirEdges)
{
    const std::string data = testsupport::MakeTempDir("symbol_cells");
    const std::string description = data + "/cells.gui";
    testsupport::WriteFile(description, R"(<scene name="probe">
  <models>
    <model name="chip" order="1" cell="0.083333 1" shape="quad" centre="0 0" size="2 2"/>
  </models>
</scene>)");
    ASSERT_TRUE(guigen::WriteGuiData(data, description));
    // The same symbol grid is drawn twice, once for the colours and once for the coverage. The
    // shader below takes both, so what is visible of a cell follows its symbol's shape.
    AddPicture("colours.tga", imagegen::EncodeTga(imagegen::SymbolGridPicture(12, 1, 256, 32, 24)));
    AddPicture("shapes.tga", imagegen::EncodeTga(imagegen::SymbolGridPicture(12, 1, 256, 32, 8)));
    OpenPictures();
    const cResourceObjectPtr<Shader> shader(new Shader(
        std::make_unique<ShaderDescriptor>(false, SSAT_NET, 12, 1, 12, 0.0f, "\\colours", "\\shapes", false)));
    RenderObject object(MeshOf(testsupport::ReadFile(data + "/probe/chip.mlf")), 0);
    object.SetShader(shader);

    NewFrame();
    // An empty frame gives the background to compare with. The top byte is masked off here and
    // below, so just the colour decides whether a pixel was drawn.
    const std::uint32_t background = ReadScreen()[0] & 0xFFFFFF;
    std::vector<std::vector<bool>> covered;
    for (std::uint32_t frame = 0; frame < 12; ++frame) {
        object.GetShaderInstance().SetPosition(0, static_cast<float>(frame));
        object.GetShaderInstance().Advance(0.0f);
        NewFrame();
        object.Render();
        const std::vector<std::uint32_t> screen = ReadScreen();
        const std::string what = "frame " + std::to_string(frame);
        std::vector<bool> mask(screen.size());
        for (std::size_t k = 0; k < screen.size(); ++k)
            mask[k] = (screen[k] & 0xFFFFFF) != background;
        // Walks all four edges at once: for each i, the pixel in the top row, the bottom row, the
        // left column and the right column. The 2 x 2 quad fills the screen, so its border is the
        // screen's. Pixels are stored row by row, hence the remainder as column and the quotient
        // as row in the message.
        for (int i = 0; i < kSize; ++i) {
            for (const std::size_t k : { std::size_t(i), std::size_t(kSize - 1) * kSize + i, std::size_t(i) * kSize,
                     std::size_t(i) * kSize + kSize - 1 })
                ASSERT_FALSE(mask[k]) << what << ": the quad's border at pixel " << k % kSize << ", " << k / kSize;
        }
        const Color c = imagegen::GridCellColor(frame);
        ExpectRgb(rendertest::ReadPixel(kSize / 2, kSize / 2),
            { imagegen::ColorByte(c.r), imagegen::ColorByte(c.g), imagegen::ColorByte(c.b) }, what);
        // The mask is kept because shapes can be compared only once every cell has been drawn.
        covered.push_back(mask);
    }
    // Any two cells' shapes differ in a good part of the quad, not just at their rims.
    for (std::size_t a = 0; a < covered.size(); ++a) {
        // Starting at a + 1 compares each pair once and no cell with itself, which makes 66 pairs
        // for 12 cells. A pair must differ in more than a 25th of the pixels, or 4 percent.
        for (std::size_t b = a + 1; b < covered.size(); ++b) {
            std::size_t differ = 0;
            for (std::size_t k = 0; k < covered[a].size(); ++k)
                differ += covered[a][k] != covered[b][k];
            EXPECT_GT(differ, covered[a].size() / 25) << "cells " << a << " and " << b;
        }
    }
}

} // namespace
