#pragma once

#include "engine/gui/GUIWindow.h"
#include "game/flow/FlyingItem.h"

#include <memory>
#include <vector>

// The window that carries keys and coins from the board to the panel, drawn over the screens.
class GameItems final : public GUIWindow
{
public:
    enum Kind : int { KIND_NONE = 0, KIND_KEY = 1, KIND_COIN = 3 };

    explicit GameItems(GUIWindow* parent);
    ~GameItems() override;

    bool Update() override;
    bool Render() override;

    // The item owns what it is given. Each takes the next delay, which goes back to 0.
    void AddModelItem(int kind, std::unique_ptr<Path> path, std::unique_ptr<RenderObject> model, float speed);
    // A copy of the board effect flies along with the model (either may be missing).
    void AddParticleItem(
        int kind, std::unique_ptr<Path> path, std::unique_ptr<RenderObject> model, int effect, float speed);
    void Clear();
    // One step of every item; Update runs it with the frame time.
    void Step(float dt);

    const std::vector<std::unique_ptr<FlyingItem>>& GetItems() const { return m_items; }

    float m_next_delay { 0.0f };

private:
    void StepItem(FlyingItem& item, float dt);
    FlyingItem& Append(int kind, std::unique_ptr<Path> path, std::unique_ptr<RenderObject> model, float speed);

    std::vector<std::unique_ptr<FlyingItem>> m_items;
};
