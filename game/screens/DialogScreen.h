#pragma once

#include "game/framework/GameMenuBase.h"

// The story dialogue over the journal. So far it knows no dialogue: shown, it hides at once,
// as for an id it does not know.
class DialogScreen final : public GameFramework::GameMenuBase
{
public:
    explicit DialogScreen(GUIWindow* owner);
    ~DialogScreen() override;

    void Show() override;
    GUIWindow* GetOwner() const { return m_owner; }

private:
    GUIWindow* m_owner { nullptr };
};
