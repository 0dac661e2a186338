#pragma once

#include "engine/core/Singletone.h"
#include "engine/render/cShaderResource.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"

#include <list>
#include <vector>

class Cell;
class Connection;
class GUIWindow;
struct ConnectionRecord;

// The connections of the current level, in the order of the level's records, and the ones that
// flash right now, oldest first. The lightning sound and shader stay loaded for the manager's
// life.
class ConnectionManager final : public Singletone<ConnectionManager>
{
public:
    static constexpr const char* kWindowName = "connection_window";

    ConnectionManager();
    ~ConnectionManager() override;

    // Replaces every connection and the board's connection window. The cells must have been
    // built; a record naming a cell that does not exist is logged and skipped. The flag is not
    // used.
    void Load(const std::vector<ConnectionRecord>& records, bool withoutPathForm);
    // Either way round; null when no connection joins the two.
    Connection* Find(const Cell* a, const Cell* b) const;
    // One sound and one entry however often a connection is lit while it flashes.
    void AddActive(Connection* connection);
    // Counts the flashes down; a flash ends once its time has fallen below 0.
    void Update();
    void Render();

    const std::vector<Connection*>& GetConnections() const { return m_connections; }
    const std::list<Connection*>& GetActive() const { return m_active; }
    GUIWindow* GetWindow() const { return m_window; }

private:
    void DeleteConnections();
    void DeleteWindow();

    std::vector<Connection*> m_connections;
    // Lives in the window tree under the layer of the same name.
    GUIWindow* m_window { nullptr };
    std::list<Connection*> m_active;
    cResourcePtr<cSoundResource> m_sound;
    cResourcePtr<cShaderResource> m_shader;
};
