#pragma once

// The framework's screens on a 1024 x 768 display (one pixel a GUI unit) with the fonts and
// the GUI data as the build writes them, or with layouts of the test's own. Frames run at 60
// updates a second as the program's steps run them: waiting SDL events through the window
// layer, the input manager, the GUI's update, then its render. Input goes in as pushed SDL
// events; hit boxes are placed by the render pass, so a layout is drawn before it is clicked.

#include "tests/engine/gui/FontFixture.h"

#include <string>

class GUIWindow;

class FormFixture : public FontFixture
{
public:
    static constexpr float kDt = 1.0f / 60.0f;

    virtual void Frame();

protected:
    void SetUp() override;
    void TearDown() override;

    // The build's data and the test's folder, the GUI with the generated fonts; or the test's
    // folder alone and a GUI without fonts.
    void StartGui(bool withBuildData = true);
    void Frames(int count);
    void MoveTo(float x, float y);
    // Press and release at the GUI point, each with a frame.
    void Click(float x, float y);
    // The left button down (up) at the GUI point, with a frame.
    void Press(float x, float y);
    void Release(float x, float y);
    // Lit pixels within the GUI box of the frame last drawn.
    int LitWithin(float x0, float y0, float x1, float y1);
    GUIWindow* User() const;

    std::vector<std::uint32_t> m_screen;
};
