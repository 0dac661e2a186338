#pragma once

#include "game/framework/GameMenuBase.h"

namespace GameFramework {

// The start-up logo over everything: plays its "working" animation in 40-frame blocks that a
// click skips through, hides the mouse cursor until its last ten frames, and hides itself at
// the end.
class GameLogoWindow : public GameMenuBase
{
public:
    static constexpr int kBlockFrames = 40;

    GameLogoWindow(const std::string& name, const std::string& layout);
    ~GameLogoWindow() override;

    bool WorkingStep(float dt) override;
    void Hide() override;

    // Where a click at frame p of the animation leads.
    static float SkipTarget(float p);

private:
    GUIWindow* m_white_background { nullptr };
};

} // namespace GameFramework
