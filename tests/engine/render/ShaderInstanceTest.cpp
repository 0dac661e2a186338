#include "engine/render/ShaderInstance.h"

#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D_D3D7.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/TexturedQuadFixture.h"
#include "tools/ImageSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

// A standalone shader of one stage, without a texture unless names are given.
cResourceObjectPtr<Shader> MakeShader(std::uint32_t type, std::uint32_t columns, std::uint32_t rows,
    std::uint32_t frames, float speed, std::uint32_t stageFlags = STAGE_NO_TEXTURE, const std::string& diffuse = "")
{
    auto descriptor = std::make_unique<ShaderDescriptor>(0);
    descriptor->AddStage(stageFlags, type, columns, rows, frames, speed, diffuse, "", true);
    return cResourceObjectPtr<Shader>(new Shader(std::move(descriptor)));
}

class ShaderInstanceTest : public TexturedQuadFixture
{
protected:
    const ShaderStage& Stage() const { return instance->GetDescriptor()->GetStage(0); }

    void SetUp() override
    {
        TexturedQuadFixture::SetUp();
        instance = std::make_unique<ShaderInstance>();
    }

    void TearDown() override
    {
        instance.reset();
        TexturedQuadFixture::TearDown();
    }

    std::unique_ptr<ShaderInstance> instance;
};

TEST_F(ShaderInstanceTest, GridCellsFollowThePosition)
{
    instance->SetShader(MakeShader(SSAT_NET, 4, 2, 8, 2.0f));
    const struct {
        float dt;
        float position;
        float u, v;
    } steps[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f },
        { 1.5f, 3.0f, 0.75f, 0.0f },
        { 1.0f, 5.0f, 0.25f, -0.5f },
        { 1.5f, 8.0f, 0.0f, -1.0f }, // 8 is not above 8: the first cell of the next row
        { 0.25f, 0.5f, 0.0f, 0.0f },
    };
    for (const auto& step : steps) {
        instance->Advance(step.dt);
        EXPECT_FLOAT_EQ(instance->GetPosition(0), step.position);
        EXPECT_FLOAT_EQ(Stage().offset_u, step.u) << step.position;
        EXPECT_FLOAT_EQ(Stage().offset_v, step.v) << step.position;
        EXPECT_EQ(Stage().current_frame, 0u);
    }
}

// A stage of speed 0 is shown once and then left alone; every change made through the
// instance must still reach the stage on the next advance.
TEST_F(ShaderInstanceTest, StillStageIsShownAgainOnlyAfterTheInstanceChanged)
{
    instance->SetShader(MakeShader(SSAT_NET, 4, 2, 8, 0.0f));
    ShaderInstance other;
    other.SetShader(MakeShader(SSAT_NET, 4, 2, 8, 0.0f));
    other.SetPosition(0, 3.0f);
    const struct {
        const char* what;
        std::function<void()> change;
        float dt;
        float u, v;
    } steps[] = {
        { "a position set before the first advance", [&] { instance->SetPosition(0, 5.0f); }, 0.1f, 0.25f, -0.5f },
        { "advanced again", [] {}, 0.1f, 0.25f, -0.5f },
        { "advanced backwards", [] {}, -0.1f, 0.25f, -0.5f },
        { "a new position", [&] { instance->SetPosition(0, 2.0f); }, 0.1f, 0.5f, 0.0f },
        { "a new grid", [&] { instance->SetNetAnimation(2, 4); }, 0.1f, 0.0f, -0.25f },
        { "a copy of another instance", [&] { *instance = other; }, 0.1f, 0.75f, 0.0f },
        { "a time that is not finite", [] {}, std::numeric_limits<float>::infinity(), 0.0f, 0.0f },
        { "a position past the grid", [&] { instance->SetPosition(0, 11.0f); }, 0.1f, 0.75f, 0.0f },
        { "wrapped once and left", [] {}, 0.1f, 0.75f, 0.0f },
    };
    for (const auto& step : steps) {
        step.change();
        instance->Advance(step.dt);
        EXPECT_FLOAT_EQ(Stage().offset_u, step.u) << step.what;
        EXPECT_FLOAT_EQ(Stage().offset_v, step.v) << step.what;
    }
    // A new shader starts over, moving this time.
    instance->SetShader(MakeShader(SSAT_NET, 4, 2, 8, 2.0f));
    instance->Advance(0.5f);
    instance->Advance(0.5f);
    EXPECT_FLOAT_EQ(instance->GetPosition(0), 2.0f);
    EXPECT_FLOAT_EQ(Stage().offset_u, 0.5f);
}

TEST_F(ShaderInstanceTest, RotatoryFramesWrapAtTheFrameCount)
{
    instance->SetShader(MakeShader(SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 5, 10.0f));
    instance->Advance(0.25f);
    EXPECT_EQ(Stage().current_frame, 2u);
    instance->Advance(0.25f);
    EXPECT_FLOAT_EQ(instance->GetPosition(0), 5.0f);
    EXPECT_EQ(Stage().current_frame, 0u);
}

// The markup leaves grids and frame counts at 0 when their attributes are missing; such a
// stage must neither divide by zero nor loop for ever, and must stay on its one frame.
TEST_F(ShaderInstanceTest, ZeroGridOrFrameCountCountsAsOneWithThePositionClamped)
{
    const std::uint32_t types[] = { SSAT_NET, SSAT_SEQUENCE, SSAT_ROTATORY_DIFFUSE_MAP, SSAT_ROTATORY_OPACITY_MAP,
        SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS };
    for (std::uint32_t type : types) {
        for (float speed : { 3.0f, -7.0f, 1e30f }) {
            instance->SetShader(MakeShader(type, 0, 0, 0, speed));
            for (int frame = 0; frame < 3; ++frame) {
                instance->Advance(0.1f);
            }
            const float p = instance->GetPosition(0);
            EXPECT_TRUE(std::isfinite(p)) << type << " at speed " << speed;
            EXPECT_GE(p, 0.0f) << type << " at speed " << speed;
            EXPECT_EQ(Stage().current_frame, 0u) << type;
            EXPECT_TRUE(std::isfinite(Stage().offset_u)) << type;
            EXPECT_TRUE(std::isfinite(Stage().offset_v)) << type;
        }
    }
    // A rotatory stage of no frames still has its one frame's texture to show.
    AddPicture("one.tga", imagegen::EncodeTga(imagegen::SolidPicture(4, 4, 24, Color(1, 0, 0, 1))));
    OpenPictures();
    const cResourceObjectPtr<Shader> shader = MakeShader(SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 0, 5.0f, 0, "\\one");
    EXPECT_NE(shader->GetFrameTexture(0, 0), nullptr);
    EXPECT_EQ(shader->GetFrameTexture(0, 1), nullptr);
    // A frame count as large as a damaged file may give costs nothing: every frame is the one
    // texture.
    const cResourceObjectPtr<Shader> many = MakeShader(SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 0x7FFFFFFF, 5.0f, 0, "\\one");
    EXPECT_EQ(many->GetFrameTexture(0, 0x7FFFFFFE), many->GetFrameTexture(0, 0));
    EXPECT_NE(many->GetFrameTexture(0, 0x7FFFFFFE), nullptr);
    EXPECT_EQ(many->GetFrameTexture(0, 0x7FFFFFFF), nullptr);
}

TEST_F(ShaderInstanceTest, SequenceFramesAreLaidOutOnTheTexture)
{
    AddPicture("strip.tga", imagegen::EncodeTga(imagegen::PatternPicture(256, 128, 24)));
    OpenPictures();
    // Eight frames of 64 x 64 texels, one pass every 2 s.
    instance->SetShader(MakeShader(SSAT_SEQUENCE, 64, 64, 8, 2.0f, 0, "\\strip"));
    instance->Advance(1.0f);
    EXPECT_FLOAT_EQ(Stage().offset_u, 0.0f);
    EXPECT_FLOAT_EQ(Stage().offset_v, -0.5f);
    instance->Advance(0.25f);
    EXPECT_FLOAT_EQ(Stage().offset_u, 0.25f);
    instance->Advance(1.0f); // 2.25 s: the second pass
    EXPECT_FLOAT_EQ(instance->GetPosition(0), 0.25f);
    EXPECT_FLOAT_EQ(Stage().offset_u, 0.25f);
    EXPECT_FLOAT_EQ(Stage().offset_v, 0.0f);
}

TEST_F(ShaderInstanceTest, RandomStartOnlyForFlaggedStages)
{
    RandomSetState(12345);
    ShaderInstance other;
    const cResourceObjectPtr<Shader> random
        = MakeShader(SSAT_NET, 4, 2, 8, 1.0f, STAGE_NO_TEXTURE | STAGE_RANDOM_START);
    instance->SetShader(random);
    other.SetShader(random);
    EXPECT_GE(instance->GetPosition(0), 0.0f);
    EXPECT_LT(instance->GetPosition(0), 8.0f);
    EXPECT_NE(instance->GetPosition(0), other.GetPosition(0)) << "each object draws its own start";

    const cResourceObjectPtr<Shader> fixed = MakeShader(SSAT_NET, 4, 2, 8, 1.0f);
    instance->SetShader(fixed);
    other.SetShader(fixed);
    EXPECT_EQ(instance->GetPosition(0), 0.0f);
    EXPECT_EQ(other.GetPosition(0), 0.0f);
}

TEST_F(ShaderInstanceTest, ApplyUnsetsTheStagesItDoesNotUse)
{
    AddPicture("a.tga", imagegen::EncodeTga(imagegen::SolidPicture(4, 4, 24, Color(1, 0, 0, 1))));
    AddPicture("b.tga", imagegen::EncodeTga(imagegen::SolidPicture(4, 4, 24, Color(0, 1, 0, 1))));
    OpenPictures();
    const cSharedPtr<Texture> b = TextureCache::Get("\\b", "", false);
    for (std::uint32_t stage = 0; stage < m_stage_textures.size(); ++stage) {
        b->GetDeviceTexture()->Bind(stage);
    }

    // One stage: stage 0 gets its texture, the others are emptied.
    auto one = std::make_unique<ShaderDescriptor>("\\a", "", false, false);
    instance->SetShader(cResourceObjectPtr<Shader>(new Shader(std::move(one))));
    instance->Apply();
    ASSERT_FALSE(m_stage_textures.empty());
    EXPECT_EQ(m_stage_textures[0], TextureCache::Get("\\a", "", false)->GetDeviceTexture());
    for (std::uint32_t stage = 1; stage < m_stage_textures.size(); ++stage) {
        EXPECT_EQ(m_stage_textures[stage], nullptr) << stage;
    }

    // A stage that loads no texture keeps what the previous draw bound.
    b->GetDeviceTexture()->Bind(0);
    instance->SetShader(MakeShader(SSAT_NONE, 1, 1, 1, 0.0f));
    instance->Apply();
    EXPECT_EQ(m_stage_textures[0], b->GetDeviceTexture());

    // No shader: every stage is unset.
    instance->SetShader(cResourceObjectPtr<Shader>());
    EXPECT_EQ(instance->GetDescriptor(), nullptr);
    instance->Apply();
    for (Texture2D* texture : m_stage_textures) {
        EXPECT_EQ(texture, nullptr);
    }
}

TEST_F(ShaderInstanceTest, GridShaderShowsTheCellOfItsTimeOnScreen)
{
    AddPicture("grid.tga", imagegen::EncodeTga(imagegen::GridPicture(4, 2, 16)));
    OpenPictures();
    instance->SetShader(cResourceObjectPtr<Shader>(
        new Shader(std::make_unique<ShaderDescriptor>(false, SSAT_NET, 4, 2, 8, 2.0f, "\\grid", "", false))));
    // One cell's worth of the texture across the screen: the top row of cells is v 0.5 to 1.
    const float time[] = { 0.0f, 1.5f, 1.0f };
    const std::uint32_t cell[] = { 0, 3, 5 };
    for (int k = 0; k < 3; ++k) {
        instance->Advance(time[k]);
        NewFrame();
        instance->Apply();
        DrawQuad(0.0f, 0.5f, 0.25f, 1.0f);
        const Color c = imagegen::GridCellColor(cell[k]);
        ExpectRgb(rendertest::ReadPixel(32, 32),
            { imagegen::ColorByte(c.r), imagegen::ColorByte(c.g), imagegen::ColorByte(c.b) },
            "cell " + std::to_string(cell[k]));
    }
}

// A 4 x 3 grid of distinct cells, numbered row by row from the top-left as a player sees the
// picture. Each frame's offset walks one cell right, then one row down the picture, from the
// cell the quad itself covers: a quad over the top-left cell shows cell n at frame n, while
// the GUI window quad, whose v starts at the picture's bottom, shows the bottom row first
// and then wraps to the top row and on downwards.
TEST_F(ShaderInstanceTest, GridFramesWalkTheCellsRowByRowDownThePicture)
{
    constexpr std::uint32_t kColumns = 4;
    constexpr std::uint32_t kRows = 3;
    constexpr std::uint32_t kCell = 16;
    auto cellColor = [](std::uint32_t cell) {
        return Rgb { static_cast<int>(60 + 60 * (cell % kColumns)), static_cast<int>(60 + 80 * (cell / kColumns)),
            static_cast<int>(cell % 2 == 0 ? 40 : 200) };
    };
    Image picture;
    picture.Create(kColumns * kCell, kRows * kCell, 24);
    for (std::uint32_t y = 0; y < picture.GetHeight(); ++y) {
        const std::uint32_t fromTop = (picture.GetHeight() - 1 - y) / kCell;
        std::uint8_t* pixel = picture.GetRow(y);
        for (std::uint32_t x = 0; x < picture.GetWidth(); ++x, pixel += 3) {
            const Rgb c = cellColor(fromTop * kColumns + x / kCell);
            pixel[0] = static_cast<std::uint8_t>(c.r);
            pixel[1] = static_cast<std::uint8_t>(c.g);
            pixel[2] = static_cast<std::uint8_t>(c.b);
        }
    }
    AddPicture("cells.tga", imagegen::EncodeTga(picture));
    OpenPictures();
    instance->SetShader(cResourceObjectPtr<Shader>(new Shader(std::make_unique<ShaderDescriptor>(
        false, SSAT_NET, kColumns, kRows, kColumns * kRows, 0.0f, "\\cells", "", false))));

    const struct {
        const char* quad;
        float v0;
        std::uint32_t firstRowFromTop; // the picture row frames 0 to 3 show
    } quads[] = {
        { "top-left cell", 2.0f / 3.0f, 0 },
        { "window quad", 0.0f, kRows - 1 },
    };
    for (const auto& quad : quads) {
        for (std::uint32_t frame = 0; frame < kColumns * kRows; ++frame) {
            instance->SetPosition(0, static_cast<float>(frame));
            instance->Advance(0.0f);
            NewFrame();
            instance->Apply();
            DrawQuad(0.0f, quad.v0, 0.25f, quad.v0 + 1.0f / 3.0f);
            const std::uint32_t row = (quad.firstRowFromTop + frame / kColumns) % kRows;
            const std::uint32_t cell = row * kColumns + frame % kColumns;
            ExpectRgb(rendertest::ReadPixel(32, 32), cellColor(cell),
                std::string(quad.quad) + ", frame " + std::to_string(frame) + " (cell " + std::to_string(cell) + ")");
        }
    }
}

} // namespace
