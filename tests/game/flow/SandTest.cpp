/*
 * Tests the sand meter as a row of column heights from 0 to 1: how poured sand spreads and slides,
 * when falling drops land, and what a full meter pays before it empties. Sand goes in at once
 * through AddSand(), or after a fall through DropSand() and Update(). The meter, the panel and the
 * configuration are shared instances, so SetUp() and Shape() give the meter a known geometry, and
 * the tests set the fall speeds they need.
 */
#include "game/flow/Sand.h"
#include "game/flow/GameItems.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/Profile.h"
#include "tests/support/BoardFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A meter 400 wide and 40 high about (500, 100), of the given columns, that neither leaks nor
// slides unless a test says so.
class SandTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        CurrentProfile = &m_profile;
        GamePanel::Instance();
        m_sand = Sand::Instance();
        Shape(4, 1.0f);
    }

    void TearDown() override
    {
        // Cleared before m_profile is destroyed with the fixture, so the global doesn't outlive
        // what it points to.
        CurrentProfile = nullptr;
        BoardFixture::TearDown();
    }

    // Heights lie between 0 and 1, so a max_diff of 1 lets no slope slide. The meter spans x from
    // 300 to 700, which is 500 plus or minus half the width.
    void Shape(std::uint32_t columns, float max_diff)
    {
        m_sand->SetColumnCount(columns);
        m_sand->Reset();
        m_sand->m_max_diff = max_diff;
        m_sand->m_leak_speed = 0.0f;
        m_sand->m_mass_speed = 0.0f;
        m_sand->m_column_speed = 100.0f;
        m_sand->m_centre_x = 500.0f;
        m_sand->m_centre_y = 100.0f;
        m_sand->m_width = 400.0f;
        m_sand->m_height = 40.0f;
    }

    void ExpectHeights(const std::vector<float>& expected, const std::string& what) const
    {
        // A size mismatch ends the helper before the loop could index past the end of the heights.
        ASSERT_EQ(m_sand->m_heights.size(), expected.size()) << what;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(m_sand->m_heights[i], expected[i], 1e-5f) << what << ", column " << i;
    }

    Profile m_profile;
    Sand* m_sand { nullptr };
};

TEST_F(SandTest, PoursFillColumnsAndSpreadTheRest)
{
    // An amount is a share of the whole meter: 0.1 of four columns is 0.4 of one. At column 1.25
    // the pair gets 0.75 * 0.4 = 0.3 and 0.25 * 0.4 = 0.1. A full pair sends 0.2 to either side; a
    // side at 0.95 takes just 0.05, which leaves 0.35 for the other. Columns -1 and 7 count as the
    // nearest edge.
    const struct {
        const char* what;
        std::vector<float> before;
        float amount;
        float column;
        std::vector<float> after;
    } cases[] = {
        { "an edge column takes it all", { 0, 0, 0, 0 }, 0.1f, -1.0f, { 0.4f, 0, 0, 0 } },
        { "the last column", { 0, 0, 0, 0 }, 0.1f, 7.0f, { 0, 0, 0, 0.4f } },
        { "a full edge hands the rest inward", { 0.9f, 0, 0, 0 }, 0.1f, 0.0f, { 1, 0.3f, 0, 0 } },
        { "a pair with room shares by the fraction", { 0, 0, 0, 0 }, 0.1f, 1.25f, { 0, 0.3f, 0.1f, 0 } },
        { "a pair that would pass 1 gives its excess", { 0, 0.9f, 0, 0 }, 0.1f, 1.0f, { 0, 1, 0.3f, 0 } },
        { "a full pair spreads to both sides", { 0.2f, 1, 1, 0 }, 0.1f, 1.5f, { 0.4f, 1, 1, 0.2f } },
        { "a narrow side fills, the other takes the rest", { 0.95f, 1, 1, 0 }, 0.1f, 1.5f, { 1, 1, 1, 0.35f } },
        { "more than the meter holds is cut to full", { 1, 1, 1, 0.5f }, 0.5f, 3.0f, { 1, 1, 1, 1 } },
    };
    for (const auto& c : cases) {
        m_sand->m_heights = c.before;
        // The heights were set by hand, so the stored level has to be brought in line with them
        // before pouring.
        m_sand->m_level = m_sand->AverageLevel();
        m_sand->AddSand(c.amount, c.column);
        ExpectHeights(c.after, c.what);
        EXPECT_NEAR(m_sand->m_level, m_sand->AverageLevel(), 1e-6f) << c.what;
    }
}

TEST_F(SandTest, SlopesAreCutToExactlyTheMaximumStep)
{
    Shape(3, 0.2f);
    m_sand->AddSand(0.2f, 0.0f);
    // 0.6 in column 0 settles to steps of 0.2 around the same total.
    const std::vector<float>& h = m_sand->m_heights;
    // The heights end at 0.4, 0.2 and 0, and they get there inside AddSand(), with no Update() in
    // between.
    EXPECT_NEAR(h[0] - h[1], 0.2f, 1e-5f);
    EXPECT_NEAR(h[1] - h[2], 0.2f, 1e-5f);
    EXPECT_NEAR(h[0] + h[1] + h[2], 0.6f, 1e-5f);
}

TEST_F(SandTest, DropsLandAfterTheirFallTime)
{
    GameLogicConfig* config = GameLogicConfig::Instance();
    // The fall is measured down to the centre at y 100. From 300 at speed 100 it takes 200 / 100 =
    // 2; from 200 with acceleration 50, 100 = 0.5 * 50 * t * t also gives 2. A start below the
    // centre, or no speed and no acceleration, gives 0 and not a negative or endless fall.
    const struct {
        float speed, acceleration, y, time;
    } cases[] = {
        { 100.0f, 0.0f, 300.0f, 2.0f },
        { 0.0f, 50.0f, 200.0f, 2.0f },
        { 100.0f, 0.0f, 50.0f, 0.0f },
        { 0.0f, 0.0f, 300.0f, 0.0f },
    };
    for (const auto& c : cases) {
        config->m_dust_speed = c.speed;
        config->m_dust_acceleration = c.acceleration;
        m_sand->Reset();
        m_sand->DropSand(500.0f, c.y, 0.1f);
        ASSERT_EQ(m_sand->GetDrops().size(), 1u);
        EXPECT_FLOAT_EQ(m_sand->GetDrops()[0].m_time, c.time) << "from y " << c.y;
        // x 500 is the middle of the meter, halfway between columns 1 and 2.
        EXPECT_FLOAT_EQ(m_sand->GetDrops()[0].m_column, 1.5f);
        EXPECT_EQ(m_sand->GetGrains().size(), 1u);
    }
    // Beside the meter: nothing drops and no grain falls.
    m_sand->Reset();
    m_sand->DropSand(299.0f, 300.0f, 0.1f);
    m_sand->DropSand(701.0f, 300.0f, 0.1f);
    EXPECT_TRUE(m_sand->GetDrops().empty());
    EXPECT_TRUE(m_sand->GetGrains().empty());

    config->m_dust_speed = 100.0f;
    config->m_dust_acceleration = 0.0f;
    m_sand->DropSand(300.0f, 300.0f, 0.1f);
    // The fall takes 2 seconds: 1.9 is too early, and 1.9 + 0.2 = 2.1 is past it.
    m_sand->Update(1.9f);
    EXPECT_FLOAT_EQ(m_sand->m_heights[0], 0.0f);
    m_sand->Update(0.2f);
    EXPECT_FLOAT_EQ(m_sand->m_heights[0], 0.4f);
    EXPECT_TRUE(m_sand->GetDrops().empty());
}

TEST_F(SandTest, AFullMeterPaysThenDrainsInTenSeconds)
{
    GamePanel* panel = GamePanel::Instance();
    panel->Show();
    const int score = panel->m_score;
    ASSERT_GT(m_sand->m_coin_box.GetSize().x, 0.0f);
    // The payout is the number of whole coins that fit side by side in the width, so the fraction
    // is cut off.
    const auto coins = static_cast<std::size_t>(m_sand->m_width / m_sand->m_coin_box.GetSize().x);
    m_sand->AddSand(1.0f, 1.0f);
    m_sand->Update(0.01f);
    ASSERT_EQ(m_sand->GetState(), Sand::FULL);
    EXPECT_EQ(panel->m_score, score + 1500);
    EXPECT_EQ(panel->GetItems()->GetItems().size(), coins);
    // Sand landing on a full meter is lost.
    GameLogicConfig::Instance()->m_dust_speed = 100.0f;
    // Dropped at the centre height, the sand has no fall time and is due while the meter is still
    // full.
    m_sand->DropSand(500.0f, 100.0f, 0.1f);
    // 99 steps of 0.1 make 9.9 seconds, just short of ten; the 0.11 after them goes past it.
    for (int frame = 0; frame < 99; ++frame)
        m_sand->Update(0.1f);
    EXPECT_EQ(m_sand->GetState(), Sand::FULL);
    EXPECT_TRUE(m_sand->GetDrops().empty());
    m_sand->Update(0.11f);
    EXPECT_EQ(m_sand->GetState(), Sand::FILLING);
    ExpectHeights({ 0, 0, 0, 0 }, "drained");
}

TEST_F(SandTest, AMeterWithoutWidthOrCoinsOrColumnsStaysSound)
{
    m_sand->SetColumnCount(0);
    // Counts below two are raised to two, so a pour between neighbours has a pair to work with.
    EXPECT_EQ(m_sand->GetColumnCount(), 2u);
    m_sand->SetColumnCount(1);
    EXPECT_EQ(m_sand->GetColumnCount(), 2u);
    m_sand->Reset();

    m_sand->m_width = 0.0f;
    // Without a width no column can be worked out from x, so the drop is ignored.
    m_sand->DropSand(500.0f, 300.0f, 0.1f);
    EXPECT_TRUE(m_sand->GetDrops().empty());

    GamePanel::Instance()->Show();
    m_sand->m_width = 400.0f;
    m_sand->m_coin_box = BoundingBox();
    // An empty coin box has no width to divide by, so filling the meter pays no coins.
    m_sand->SetFull(true);
    EXPECT_TRUE(GamePanel::Instance()->GetItems()->GetItems().empty());
}

} // namespace
