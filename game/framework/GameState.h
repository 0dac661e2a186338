#pragma once

namespace GameFramework {

class GameBase;
class GameForm;
class GameState;

// Whom a state asks for a switch: the game for a top-level state, the parent state for a
// sub-state.
struct GameStateOwner {
    GameBase* game { nullptr };
    GameState* parent { nullptr };

    // The game's current state or the parent's sub-state; nothing with neither.
    void SwitchTo(GameState* next) const;
};

// A node of the two-level state tree: top-level states switched by the game, each with at
// most one active sub-state switched by itself. A state owns neither its owner nor its
// sub-state.
class GameState
{
public:
    explicit GameState(const GameStateOwner& owner);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    virtual bool HasWindow() const { return true; }
    virtual ~GameState();
    // The active sub-state's update.
    virtual void Update(float dt);
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual void SetWindow(GameForm*) {}
    // The state itself (or null) leaves the active sub-state without entering another.
    virtual void SetSubState(GameState* next);

    GameState* GetSubState() const { return m_sub_state; }
    const GameStateOwner& GetOwner() const { return m_owner; }

protected:
    GameStateOwner m_owner;
    GameState* m_sub_state { nullptr };
};

} // namespace GameFramework
