/*
 * Owns the current level's connections and runs the lightning of those that are lit. Load discards
 * the previous level's connections and window before building new ones from the records.
 * Connection::Light then reports to AddActive, Update counts each flash down and drops it when its
 * time is over, and Render draws the ones still listed.
 */
#include "game/board/ConnectionManager.h"

#include "engine/core/cLog.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/CellManager.h"
#include "game/board/Connection.h"
#include "game/board/LevelData.h"

#include <algorithm>

ConnectionManager::ConnectionManager()
    : m_sound("audio\\game\\chip_lightning")
    , m_shader("connections\\lightning")
{}

ConnectionManager::~ConnectionManager()
{
    DeleteConnections();
    DeleteWindow();
}

void ConnectionManager::DeleteConnections()
{
    // The active list only borrows pointers from m_connections, so it is emptied before they are
    // deleted.
    m_active.clear();
    for (Connection* connection : m_connections)
        delete connection;
    m_connections.clear();
}

void ConnectionManager::DeleteWindow()
{
    // The window manager is made before every board singleton and so deleted first, taking the
    // whole window tree with it: after that the window is already gone.
    if (GUIWindowManager::Exists())
        delete m_window;
    m_window = nullptr;
}

void ConnectionManager::Load(const std::vector<ConnectionRecord>& records, bool)
{
    DeleteConnections();
    DeleteWindow();
    m_window = new GUIWindow(kWindowName, GUIWindowManager::Instance()->GetWindow(kWindowName));
    const cResourceObjectPtr<Shader> shader(m_shader);
    const CellManager* cells = CellManager::Instance();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ConnectionRecord& record = records[i];
        // Connection's constructor uses both cells without a check, so a missing one has to be
        // caught here. Skipping closes the gap: if record 1 is skipped, record 2 becomes
        // connection 1.
        if (cells->FindCell(record.cellA) == nullptr || cells->FindCell(record.cellB) == nullptr) {
            LOG_ERROR("ConnectionManager: connection %zu joins the cells %d and %d, which do not exist", i,
                static_cast<int>(record.cellA), static_cast<int>(record.cellB));
            continue;
        }
        m_connections.push_back(new Connection(record, shader));
    }
}

Connection* ConnectionManager::Find(const Cell* a, const Cell* b) const
{
    for (Connection* connection : m_connections) {
        // Other returns cell A for any cell that is not A, even one foreign to the connection.
        // Joins must therefore be tested first, or a foreign cell would seem to be connected to A.
        if (connection->Joins(a) && connection->Other(a) == b)
            return connection;
    }
    return nullptr;
}

void ConnectionManager::AddActive(Connection* connection)
{
    if (std::find(m_active.begin(), m_active.end(), connection) != m_active.end())
        return;
    cSoundManager::Instance()->Play(m_sound, SoundLoop::Once);
    m_active.push_back(connection);
}

void ConnectionManager::Update()
{
    const float dt = cTimerManager::Instance()->dt;
    for (auto it = m_active.begin(); it != m_active.end();) {
        Connection* connection = *it;
        // A flash of 0.25 seconds at a dt of 0.125 falls to 0.125, then 0, then -0.125, so the
        // third Update removes it.
        connection->m_flash_timer -= dt;
        connection->GetLightning().Update();
        // A timer of exactly 0 keeps the flash for one more frame.
        if (connection->m_flash_timer < 0.0f)
            it = m_active.erase(it);
        else
            ++it;
    }
}

void ConnectionManager::Render()
{
    RenderSystem* system = RenderManager::Instance()->GetRenderSystem();
    for (Connection* connection : m_active) {
        system->SetWorldTransform(connection->GetWorldMatrix());
        connection->GetLightning().Render();
    }
}
