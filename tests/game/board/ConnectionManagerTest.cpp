/*
 * Builds small boards from text descriptions and checks the lightning connections that the manager
 * makes between neighbouring cells. A level is loaded through the fixture, then connections are
 * looked up by their two cells, and their strip vertices, paths, sounds and flash timers are read
 * back. The tests work on singletons, so config values are set before the level is built and
 * pointers are fetched again after it. Flash timing is driven by writing the timer manager's dt
 * and calling the manager's Update directly, which keeps the arithmetic exact.
 */
#include "game/board/ConnectionManager.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderObject.h"
#include "engine/render/Vertex.h"
#include "engine/render/cShaderResource.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Connection.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"
#include "tools/LevelDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ConnectionManagerTest = BoardFixture;

// The index counts into the cell manager's current list, so it means something only after a level
// is built. An index out of range, a negative one included, makes at() throw instead of reading
// past the list.
Cell* CellOf(int index)
{
    return CellManager::Instance()->GetCells().at(static_cast<std::size_t>(index));
}

// Copies the strip out of the vertex buffer, so the expectations run on plain memory with no lock
// held. The copy is a snapshot and does not follow later changes to the mesh.
std::vector<Vertex> VerticesOf(Connection& connection)
{
    RenderObject& lightning = connection.GetLightning();
    const std::uint32_t count = lightning.GetMesh()->GetVertexCount();
    // The pointer is good only until Unlock, so the vector must be filled between the two calls.
    const auto* first = static_cast<const Vertex*>((*lightning.GetMesh()->GetVertexBuffer())->Lock(0, count));
    std::vector<Vertex> vertices(first, first + count);
    (*lightning.GetMesh()->GetVertexBuffer())->Unlock();
    return vertices;
}

TEST_F(ConnectionManagerTest, StraightConnectionIsAStripOfThreePointsAcrossTheLine)
{
    // Three cells in a row, where 0 joins 1 and 1 joins 2. The tests below rely on these indices.
    BuildLevel("board grid 3 1\nat 0 0 k\n");
    Connection* connection = ConnectionManager::Instance()->Find(CellOf(0), CellOf(1));
    ASSERT_NE(connection, nullptr);
    const Path* forward = connection->GetPath(CellOf(0), CellOf(1));
    ASSERT_EQ(forward->GetPointCount(), 3u);
    const float height = GameLogicConfig::Instance()->m_lightning_height;
    // The expected v divides by the height, so a zero here would make the comparisons below
    // meaningless.
    ASSERT_GT(height, 0.0f);

    const std::vector<Vertex> vertices = VerticesOf(*connection);
    // Each path point gives two vertices, one on either side of the line: 3 points make 6.
    ASSERT_EQ(vertices.size(), 6u);
    // The sample lightning is a grid of four columns: one spans the strip.
    const float u = 0.25f;
    // Point j owns vertices 2j and 2j + 1, so the middle point is checked against vertices 2 and
    // 3.
    for (std::size_t j = 0; j < 3; ++j) {
        const Vector3& point = forward->GetPoints()[j];
        // The connection runs level, so the difference in x is the whole distance travelled from
        // the first point.
        const float along = point.x - forward->GetPoints()[0].x;
        const Vertex& left = vertices[2 * j];
        const Vertex& right = vertices[2 * j + 1];
        // Heading along +x, the first vertex lies below the line (q = (d.y, -d.x)).
        EXPECT_FLOAT_EQ(left.x, point.x);
        EXPECT_FLOAT_EQ(left.y, point.y - height / 2.0f);
        EXPECT_FLOAT_EQ(right.y, point.y + height / 2.0f);
        // With four columns one column is 1 / 4 = 0.25 wide, so u runs from 0.25 on one edge to 0
        // on the other.
        EXPECT_FLOAT_EQ(left.u, u);
        EXPECT_FLOAT_EQ(right.u, 0.0f);
        // The texture advances by 1 for every strip height travelled: two heights along the line,
        // v is 2. Both vertices of a pair share it, which keeps the picture unskewed.
        EXPECT_FLOAT_EQ(left.v, along / height);
        EXPECT_FLOAT_EQ(right.v, along / height);
        EXPECT_FLOAT_EQ(left.nz, 1.0f);
    }

    // Both ways round, and the reverse path starts at B.
    EXPECT_EQ(ConnectionManager::Instance()->Find(CellOf(1), CellOf(0)), connection);
    const Path* reverse = connection->GetPath(CellOf(1), CellOf(0));
    EXPECT_FLOAT_EQ(reverse->GetPoints().front().x, CellOf(1)->GetX());
    // A path needs two different ends, so asking for one from a cell to itself gives null.
    EXPECT_EQ(connection->GetPath(CellOf(0), CellOf(0)), nullptr);
    EXPECT_FLOAT_EQ(connection->GetLength(), 56.0f);
}

TEST_F(ConnectionManagerTest, CellsNotJoinedHaveNoConnection)
{
    BuildLevel("board grid 3 1\nat 0 0 k\n");
    // Cells 0 and 2 are linked only through cell 1. Find looks for a direct connection and does
    // not follow chains.
    EXPECT_EQ(ConnectionManager::Instance()->Find(CellOf(0), CellOf(2)), nullptr);
    EXPECT_NE(ConnectionManager::Instance()->Find(CellOf(0), CellOf(1)), nullptr);
    EXPECT_EQ(ConnectionManager::Instance()->Find(CellOf(0), CellOf(0)), nullptr);
}

// u = 1 / columns: a shader whose markup gives no grid width must not divide by 0.
TEST_F(ConnectionManagerTest, ShaderWithoutAGridSpansTheStripOnce)
{
    // The shader gets a folder of its own, and that folder has to be added as a group before the
    // resource can be found by name.
    const std::string folder = testsupport::MakeTempDir("gridless");
    testsupport::WriteFile(folder + "/tests/gridless.resource",
        "<resources><resource name=\"tests\\gridless\" type=\"shader\" diffuse=\"connections\\lightning\""
        " animation=\"SSAT_NET\"/></resources>");
    cResourceManager::Instance()->AddGroup(folder);
    const cResourcePtr<cShaderResource> gridless("tests\\gridless");
    ASSERT_TRUE(gridless);
    BuildLevel("board grid 3 1\nat 0 0 k\n");
    // The record comes from the level just built, so the cells it names exist when the connection
    // is constructed from it.
    const ConnectionRecord record = m_level.connections.at(0);
    // Built by hand with the gridless shader and kept outside the manager's list; it ends with the
    // test.
    Connection connection(record, cResourceObjectPtr<Shader>(gridless));
    // Makes sure the shader really reports no columns, as otherwise the loop would pass or fail on
    // an ordinary grid.
    ASSERT_EQ(connection.GetLightning().GetShaderInstance().GetNetSize().columns, 0u);
    for (const Vertex& vertex : VerticesOf(connection)) {
        // One over zero columns would be infinite. The strip takes the whole texture instead, with
        // u at 1 on one edge and 0 on the other.
        EXPECT_TRUE(vertex.u == 1.0f || vertex.u == 0.0f) << vertex.u;
    }
}

// Without a "lightning_height" the strip has no width; its texture must not run off to infinity.
TEST_F(ConnectionManagerTest, LightningWithoutAHeightStaysFinite)
{
    // Set before the level is built, so that it is in force when the connections are made.
    GameLogicConfig::Instance()->m_lightning_height = 0.0f;
    BuildLevel("board grid 3 1\nat 0 0 k\n");
    for (const Vertex& vertex : VerticesOf(*ConnectionManager::Instance()->GetConnections().at(0))) {
        // Dividing by a zero height would give 0 / 0, a NaN, at the first point and infinity
        // further on, so v has to be exactly 0 throughout.
        EXPECT_EQ(vertex.v, 0.0f);
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
    }
}

// A record naming a cell that does not exist gives no connection; the others stand.
TEST_F(ConnectionManagerTest, ConnectionToAMissingCellIsLoggedAndSkipped)
{
    LevelData data;
    std::string error;
    ASSERT_TRUE(BuildLevelFromDescription("board grid 3 1\nat 0 0 k\n", data, error));
    ConnectionRecord stray = data.connections.front();
    // Valid indices run from 0 to size - 1, so the size itself is the first one that names no
    // cell.
    stray.cellB = static_cast<std::int32_t>(data.cells.size());
    data.connections.push_back(stray);
    const std::string log = CaptureLog([&] { BuildLevel(data); });
    EXPECT_EQ(CountOf(log, "ConnectionManager: connection"), 1u) << log;
    // The list in data includes the stray record, hence one less.
    EXPECT_EQ(ConnectionManager::Instance()->GetConnections().size(), data.connections.size() - 1);
}

// The first Light starts the sound and puts the connection on the active list. The second finds it
// already flashing and must add neither.
TEST_F(ConnectionManagerTest, ConnectionLitTwiceInAFramePlaysOnceAndFlashesOnce)
{
    BuildLevel("board grid 3 1\nat 0 0 k\n");
    Connection* connection = ConnectionManager::Instance()->Find(CellOf(0), CellOf(1));
    connection->Light();
    connection->Light();
    EXPECT_EQ(cSoundManager::Instance()->GetInstanceCount(), 1u);
    EXPECT_EQ(ConnectionManager::Instance()->GetActive().size(), 1u);
    ConnectionManager::Instance()->Find(CellOf(1), CellOf(2))->Light();
    // The limit holds for each connection by itself: a different one lit in the same frame brings
    // its own sound.
    EXPECT_EQ(cSoundManager::Instance()->GetInstanceCount(), 2u);
    // The active list keeps the order of lighting, so the newcomer goes behind the first.
    EXPECT_EQ(ConnectionManager::Instance()->GetActive().front(), connection);
}

TEST_F(ConnectionManagerTest, FlashEndsOnlyOnceItsTimeHasFallenBelowZero)
{
    GameLogicConfig::Instance()->m_lightning_time = 0.5f;
    BuildLevel("board grid 3 1\nat 0 0 k\n");
    ConnectionManager* manager = ConnectionManager::Instance();
    Connection* connection = manager->GetConnections().at(0);
    connection->Light();
    // Both 0.5 and 0.25 are exact in binary, so the timer goes 0.5, 0.25, 0 without rounding and
    // can be compared with EXPECT_EQ.
    cTimerManager::Instance()->dt = 0.25f;
    manager->Update();
    manager->Update();
    EXPECT_EQ(connection->m_flash_timer, 0.0f);
    // At exactly 0 the flash is still active. Only the third update, which takes the timer to
    // -0.25, removes it.
    EXPECT_EQ(manager->GetActive().size(), 1u);
    manager->Update();
    EXPECT_TRUE(manager->GetActive().empty());

    // Lighting a flashing connection restarts its time without a second sound.
    connection->Light();
    // Takes the restarted timer down to 0.25, so that the next Light has something to set back to
    // 0.5.
    manager->Update();
    connection->Light();
    EXPECT_FLOAT_EQ(connection->m_flash_timer, 0.5f);
    // Two flashes, two sounds: one from the start of the test and one from the relighting after
    // the first flash ended.
    EXPECT_EQ(cSoundManager::Instance()->GetInstanceCount(), 2u);
}

TEST_F(ConnectionManagerTest, EveryLoadReplacesTheConnectionsAndTheirWindow)
{
    BuildLevel("board grid 3 2\nat 0 0 k\n");
    ConnectionManager* manager = ConnectionManager::Instance();
    // Leaves an active connection behind, so the next load has to clear the active list as well as
    // the connections.
    manager->GetConnections().front()->Light();
    GUIWindow* layer = GUIWindowManager::Instance()->GetWindow(ConnectionManager::kWindowName);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetChildren(), std::vector<GUIWindow*> { manager->GetWindow() });

    BuildLevel("board grid 3 1\nat 0 0 k\n");
    EXPECT_EQ(manager->GetConnections().size(), m_level.connections.size());
    EXPECT_TRUE(manager->GetActive().empty());
    // The layer window outlives the load, and the same pointer is used again. One child means that
    // the old connection window was taken out when the new one went in.
    EXPECT_EQ(layer->GetChildren().size(), 1u);
}

// The window manager is older than every board singleton, so at exit it deletes the window tree
// first; the manager must then leave its window alone.
TEST_F(ConnectionManagerTest, WindowIsLeftToTheTreeOnceTheWindowManagerIsGone)
{
    BuildLevel("board grid 3 1\nat 0 0 k\n");
    // The order matters: the window manager goes first and takes the windows with it, so a second
    // delete of the same window by the connection manager would be a double free.
    delete GUIWindowManager::Instance();
    delete ConnectionManager::Instance();
    EXPECT_FALSE(ConnectionManager::Exists());
}

} // namespace
