/*
 * Builds sample levels through the board fixture, sets off connections, particle effects and
 * explosions, and checks them by the managers' state and by the pixels drawn. BuildLevel has to
 * come first, since the cells and connections the tests work on are taken from the managers it
 * fills. Step then moves time on, and RenderBoard draws the frame that PixelAt reads. One test
 * follows the effects until they have burnt out, one looks at a single early frame, and one leaves
 * the process while they are still running.
 */
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/Emiter.h"
#include "game/board/ExplosionManager.h"
#include "game/board/LevelResource.h"
#include "game/board/ParticleManager.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using BoardFrameTest = BoardFixture;

// Pads the number to two digits: 5 gives levels\level_05. The buffer has ample room for the sample
// numbers, and snprintf would cut a longer name rather than overrun it.
std::string LevelName(int number)
{
    char name[32];
    std::snprintf(name, sizeof(name), "levels\\level_%02d", number);
    return name;
}

// Levels count from 1, so the loop over them includes this number.
constexpr int kSampleLevels = 12;
const float kMiddle[2] { 500.0f, 400.0f };

// The strongest channel decides, so a pure blue of 0, 0, 48 is lit while a grey of 47, 47, 47 is
// not. An average would miss strong single colours.
bool IsLit(std::uint32_t argb)
{
    const Rgb c = Unpack(argb);
    return std::max({ c.r, c.g, c.b }) >= 48;
}

// The log may say "not found" only of names that are no resources.
void ExpectOnlyHarmlessLookupsFailed(const std::string& log)
{
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // Other log lines are passed over; only failed lookups are judged, and an unexpected one
        // is printed with the failure.
        if (line.find("not found") == std::string::npos)
            continue;
        EXPECT_TRUE(line.find("32bit") != std::string::npos || line.find("GUI_SOUND_") != std::string::npos) << line;
    }
}

// The connection whose curve strays furthest from the straight line between its cells.
Connection* MostCurvedConnection()
{
    Connection* best = nullptr;
    // Starts below any length, so even a bend of 0 is accepted and the result is null only when
    // the board has no connections.
    float bestBend = -1.0f;
    for (Connection* connection : ConnectionManager::Instance()->GetConnections()) {
        const Vector3 a = connection->GetCell(0)->GetPosition();
        const Vector3 b = connection->GetCell(1)->GetPosition();
        const Vector3 mid = connection->GetPath(connection->GetCell(0), connection->GetCell(1))->GetPoints()[1];
        const float bend = (mid - (a + b) * 0.5f).Length();
        if (bend > bestBend) {
            bestBend = bend;
            best = connection;
        }
    }
    return best;
}

TEST_F(BoardFrameTest, EverySampleLevelBuildsLightsAndFades)
{
    // A failed ASSERT inside the lambda leaves only the lambda, skipping the remaining levels; the
    // log check after it still runs.
    const std::string log = CaptureLog([&] {
        for (int number = 1; number <= kSampleLevels; ++number) {
            SCOPED_TRACE(LevelName(number));
            const cResourcePtr<LevelResource> level(LevelName(number));
            ASSERT_TRUE(level);
            BuildLevel(level->GetData());
            CellManager* cells = CellManager::Instance();
            ASSERT_EQ(cells->GetCells().size(), level->GetData().cells.size());
            EXPECT_GT(cells->GetKeyCount(), 0);
            const auto playable = std::count_if(cells->GetCells().begin(), cells->GetCells().end(),
                [](const Cell* cell) { return cell->IsPlayable(); });
            EXPECT_GT(playable, 8);
            for (const Cell* cell : cells->GetCells()) {
                if (cell->IsPlayable()) {
                    EXPECT_FALSE(cell->GetNeighbours().empty());
                }
            }

            ConnectionManager* connections = ConnectionManager::Instance();
            ASSERT_EQ(connections->GetConnections().size(), level->GetData().connections.size());
            for (Connection* connection : connections->GetConnections())
                connection->Light();
            // Holds only if lighting puts each connection on the active list exactly once.
            EXPECT_EQ(connections->GetActive().size(), connections->GetConnections().size());
            // At most 20 steps of 50, so every connection must have gone out within 1000 units of
            // time; the loop stops early once none is active.
            for (int frame = 0; frame < 20 && !connections->GetActive().empty(); ++frame)
                Step(50);
            EXPECT_TRUE(connections->GetActive().empty());

            // Effects and explosions at the first cells, all burnt out a few seconds later.
            for (int id = 0; id < ParticleManager::kEffectCount; ++id) {
                // Wraps round when there are more effects than cells: with 10 cells, effect 12
                // starts at cell 2.
                const Cell* cell = cells->GetCells()[static_cast<std::size_t>(id) % cells->GetCells().size()];
                EXPECT_NE(ParticleManager::Instance()->StartAt(id, Vector2 { cell->GetX(), cell->GetY() }), nullptr);
            }
            for (int kind = 0; kind < ExplosionManager::kKindCount; ++kind) {
                const float at[2] { cells->GetCells()[0]->GetX(), cells->GetCells()[0]->GetY() };
                // The kind is passed as the colour as well, so each kind is tried with a different
                // colour.
                ExplosionManager::Instance()->AddExplosion(at, kind, kind);
            }
            // No pixel is read here, but the drawing happens inside the log capture, so lookups
            // that fail while effects are alive are judged too.
            RenderBoard();
            for (int frame = 0; frame < 60; ++frame)
                Step(100);
            EXPECT_TRUE(ExplosionManager::Instance()->IsEmpty());
            // The pool is searched for entries still in use: a finished effect is recognised by
            // its m_free flag, not by its absence.
            for (const auto& effect : ParticleManager::Instance()->GetPool())
                EXPECT_TRUE(effect->m_free) << ParticleEffectName(effect->GetId());
        }
    });
    ExpectOnlyHarmlessLookupsFailed(log);
}

TEST_F(BoardFrameTest, LightningLightsItsCurveAndExplosionsShowTheChipsColour)
{
    const cResourcePtr<LevelResource> level(LevelName(5));
    ASSERT_TRUE(level);
    BuildLevel(level->GetData());
    // A strongly bent connection tells lightning that follows the path from a strip drawn straight
    // between the two cells.
    Connection* connection = MostCurvedConnection();
    ASSERT_NE(connection, nullptr);
    connection->Light();
    const Path* path = connection->GetPath(connection->GetCell(0), connection->GetCell(1));
    // Five points leave at least three inner ones for the loop below, which skips both ends.
    ASSERT_GE(path->GetPointCount(), 5u);

    // Explosions well away from the board.
    const float chip[2] { 96.0f, 700.0f };
    const float stone[2] { 928.0f, 700.0f };
    ExplosionManager::Instance()->AddExplosion(chip, 0, 2);
    ExplosionManager::Instance()->AddExplosion(stone, 0, kChipStone);
    // One short step, so the frame is drawn while the lightning and both explosions are still
    // showing.
    Step(16);
    RenderBoard();

    const float height = GameLogicConfig::Instance()->m_lightning_height;
    const std::vector<Vector3>& points = path->GetPoints();
    // The heading at a point is taken from the points on either side of it, which the first and
    // last do not have.
    for (std::size_t j = 1; j + 1 < points.size(); ++j) {
        const Vector3& p = points[j];
        EXPECT_TRUE(IsLit(PixelAt(p.x, p.y))) << "on the curve at " << p.x << ", " << p.y;
        // Beside the strip, across the curve's heading.
        Vector3 d = points[j + 1] - points[j - 1];
        // Without unit length the distance probed beside the strip would depend on how far apart
        // the path's points lie.
        d.Normalize();
        // The heading turned by a quarter: 1, 0 becomes 0, -1. The loop tries both signs, so the
        // direction of the turn does not matter.
        const Vector3 across { d.y, -d.x, 0.0f };
        for (const float side : { -1.0f, 1.0f }) {
            // Half the strip's height plus a margin of 20: a height of 60 probes 50 units from the
            // curve on each side.
            const Vector3 q = p + across * (side * (height / 2.0f + 20.0f));
            EXPECT_FALSE(IsLit(PixelAt(q.x, q.y))) << "beside the curve at " << q.x << ", " << q.y;
        }
    }
    // Colour 2 is the third cell of the chip pictures; a stone shows cell 7.
    ExpectRgb(PixelAt(chip[0], chip[1]), Rgb { 0, 0, 255 }, "explosion of a colour-2 chip", 24);
    ExpectRgb(PixelAt(stone[0], stone[1]), Rgb { 127, 63, 0 }, "explosion of a stone", 24);
    // Nothing where no effect stands.
    EXPECT_FALSE(IsLit(PixelAt(512.0f, 740.0f)));
}

// At exit the registry deletes the window manager, and with it the tree, before the board.
TEST_F(BoardFrameTest, ExitInTheMiddleOfALevelEndsCleanly)
{
    // This style runs the test binary afresh for the child process, so the child does its own
    // fixture setup instead of inheriting a forked copy of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit takes place in the child, where std::exit runs the exit handlers and static
    // destructors. A crash during them would end it by a signal or another code and fail the test;
    // the empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            const cResourcePtr<LevelResource> level(LevelName(2));
            BuildLevel(level->GetData());
            ConnectionManager::Instance()->GetConnections().front()->Light();
            ParticleManager::Instance()->StartAt(0, Vector2 { 500.0f, 400.0f });
            ExplosionManager::Instance()->AddExplosion(kMiddle, 1, 3);
            Step(50);
            RenderBoard();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
