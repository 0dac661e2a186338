#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Singletone.h"
#include "engine/core/cSharedPtr.h"
#include "engine/render/RenderObject.h"
#include "game/board/ChipItem.h"

#include <vector>

// The short effects left where a chip or one of its layers was destroyed: a copy of an
// explosion model playing its "main" animation, or a detached bomb layer playing its
// "disappear". Each stands still until its animation ends and is then dropped. No game logic.
class ExplosionManager final : public Singletone<ExplosionManager>
{
public:
    // 0 a destroyed chip, 1 broken ice, 2 a broken tough layer, 3 a double key losing a key.
    static constexpr int kKindCount = 4;

    struct Entry {
        Matrix4 matrix;
        cSharedPtr<RenderObject> model;
        cSharedPtr<ChipItem> layer;
    };

    ExplosionManager() = default;
    ~ExplosionManager() override;

    // The fragments show the colour's cell of the model's texture (7 for a stone). Other kinds,
    // and a kind whose model is not registered (logged), add nothing.
    void AddExplosion(const float position[2], int kind, int colour);
    // Takes ownership of the layer.
    void AddItem(const float position[2], ChipItem* layer);
    void Update();
    void Render();
    void Clear() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }

    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// The registered model an explosion kind copies; empty for other kinds.
const char* ExplosionModelName(int kind);
