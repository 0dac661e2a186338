// The sample form "gui\samples\page" as the build writes it, from the data folder and from a
// pack: built under "user", drawn headless and read back.

#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIText.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/gui/FontFixture.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The page's paper colour as drawn.
constexpr int kPaperRed = 26;
constexpr int kPaperBlue = 128;

int Channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

class GuiSamplePageTest : public FontFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        if (!GetParam()) {
            OpenResources();
            return;
        }
        // The fonts and the GUI data, packed and mounted in a manager of their own.
        namespace fs = std::filesystem;
        const fs::path data = fs::path(ORV_BIN_DIR) / "data";
        const fs::path folder = fs::path(testsupport::MakeTempDir("page_pack")) / "data";
        fs::create_directories(folder);
        for (const char* part : { "fonts", "gui" }) {
            fs::copy(data / part, folder / part, fs::copy_options::recursive);
        }
        const std::string pack = folder.string() + ".pack";
        cResourceManager::Instance()->AddGroup(folder.string());
        ASSERT_TRUE(cResourceManager::Instance()->WritePackFile(folder.string(), pack, ARCHIVE_SMALLEST));
        delete cResourceManager::Instance();
        RegisterTypes(cResourceManager::CreateInstance());
        cResourceManager::Instance()->AddGroup(pack);
    }

    void TearDown() override
    {
        guitest::TearDownGui();
        m_page.Reset();
        FontFixture::TearDown();
    }

    static std::uint32_t PixelAt(const std::vector<std::uint32_t>& screen, int x, int y)
    {
        return screen[static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x];
    }

    // Lit (text) pixels within a box of the screen.
    static int LitWithin(const std::vector<std::uint32_t>& screen, int x0, int y0, int x1, int y1)
    {
        int lit = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                lit += Channel(PixelAt(screen, x, y), 16) > 160 ? 1 : 0;
            }
        }
        return lit;
    }

    cResourcePtr<GUIFormResource> m_page;
};

TEST_P(GuiSamplePageTest, ThePageIsBuiltDrawnAndReadBack)
{
    GUIWindow* user = nullptr;
    std::vector<std::uint32_t> screen;
    const std::string log = CaptureLog([&] {
        InitGui();
        user = GUIWindowManager::Instance()->GetWindow("user");
        m_page.Load("gui\\samples\\page");
        ASSERT_FALSE(m_page.IsEmpty());
        m_page->CreateWindows(user);
        // The column's paragraph comes from code.
        user->FindChild("column")
            ->FindChild("column_1")
            ->SetProperty(
                "text", "the stones of the valley keep the old words and give them back to whoever reads them aloud");
        user->PlayAnimation("appear");
        for (int frame = 0; frame < 3; ++frame) {
            screen = RunGuiFrame();
        }
    });
    ASSERT_NE(user, nullptr);
    // From the pack the form is read from its binary form.
    EXPECT_EQ(m_page->GetDataSource().IsPackEntry(), GetParam());
    ASSERT_EQ(user->GetChildren().size(), 4u);

    // Only the fonts' shared opacity name is missing.
    EXPECT_EQ(CountOf(log, "not found"), CountOf(log, "Resource:32bit not found")) << log;
    EXPECT_GT(CountOf(log, "Resource:32bit not found"), 0u);

    // The frame: a registry model of the form's own scene, drawn in the paper's colour where no
    // text covers it (its lower left, inside even its first, half-size frame).
    GUIWindow* frame = user->FindChild("page_frame");
    ASSERT_NE(frame->GetVisual().GetModel(), nullptr);
    EXPECT_EQ(frame->GetVisual().GetModel(), GUISystem::Instance()->FindModel("gui\\samples\\page\\frame"));
    const std::uint32_t paper = PixelAt(screen, 370, 285);
    EXPECT_NEAR(Channel(paper, 16), kPaperRed, 8);
    EXPECT_NEAR(Channel(paper, 0), kPaperBlue, 8);
    EXPECT_LT(Channel(PixelAt(screen, 100, 100), 0), 8) << "outside the frame";

    // The text window: justified lines from the top of its 480 x 240 box down, drawn there.
    auto* body = dynamic_cast<GUIText*>(user->FindChild("page_body"));
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetReferenceSize().x, 480.0f);
    EXPECT_FLOAT_EQ(body->GetReferenceSize().y, 240.0f);
    ASSERT_FALSE(body->GetPieces().empty());
    EXPECT_FLOAT_EQ(body->GetPieces().front().y, 240.0f - 20.0f);
    EXPECT_LT(body->GetPieces().back().y, body->GetPieces().front().y);
    EXPECT_GT(LitWithin(screen, 240, 470, 720, 500), 50) << "the first line";

    // The title: a static on its helper, scaled with the helper's "appear".
    auto* title = dynamic_cast<GUIStatic*>(user->FindChild("page_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetHelper(), GUISystem::Instance()->FindModel("gui\\samples\\page\\title"));
    EXPECT_EQ(title->GetText(), u"Orvalesca");
    EXPECT_GT(LitWithin(screen, 300, 610, 724, 690), 10);

    // The column: the paragraph runs from the first linked static into the next ones.
    GUIWindow* column = user->FindChild("column");
    const auto* first = dynamic_cast<GUIStatic*>(column->FindChild("column_1"));
    const auto* second = dynamic_cast<GUIStatic*>(column->FindChild("column_2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->GetText().empty());
    EXPECT_FALSE(second->GetText().empty());
    EXPECT_GT(LitWithin(screen, 760, 200, 1000, 320), 20);
}

INSTANTIATE_TEST_SUITE_P(FromFolderAndPack, GuiSamplePageTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Pack" : "Folder"; });

} // namespace
