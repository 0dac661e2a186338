/*
 * Checks the camera manager and its cameras against a windowed display: viewport, projection
 * matrices, depth order, skipped reapplication, id reuse and error reporting. Each test calls Open
 * first, which builds the display, then the render system, then the manager. Tests that activate a
 * camera call UpdateViewport beforehand, and SetActiveCamera then pushes the viewport and
 * transforms to the device. Results are read back from the device, the matrices, the pixels or the
 * captured log.
 */
#include "engine/render/CameraManager.h"

#include "engine/core/cApplication.h"
#include "engine/render/CameraHandle.h"
#include "engine/render/IndexBufferHandle.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/Vertex.h"
#include "engine/render/VertexBufferHandle.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using rendertest::DisplayScope;
using rendertest::LargeDesktop;
using rendertest::ReadPixel;

namespace {

// A windowed display of the given size with a camera manager over it.
class CameraTest : public testing::Test
{
protected:
    // May be called repeatedly in one test. The old objects are released in reverse order of
    // construction before new ones are made, because assigning a new display directly would build
    // it while the old one still existed.
    void Open(int width, int height)
    {
        cameras.reset();
        system.reset();
        scope.reset();
        scope = std::make_unique<DisplayScope>(LargeDesktop(), DisplayScope::WindowedSettings(width, height));
        system = std::make_unique<RenderSystem_D3D7>();
        cameras = std::make_unique<CameraManager>();
    }

    void TearDown() override
    {
        cameras.reset();
        system.reset();
        scope.reset();
    }

    // The GUI's camera: orthographic over a 1024 x 768 screen, near 1000, far -1000.
    CameraHandle* GuiCamera()
    {
        CameraHandle* camera = cameras->CreateCamera(1);
        (*camera)->m_near = 1000.0f;
        (*camera)->m_far = -1000.0f;
        (*camera)->m_width = 1024.0f;
        (*camera)->m_height = 768.0f;
        return camera;
    }

    // Declared in construction order, so that default destruction would also release the manager
    // first and the display last.
    std::unique_ptr<DisplayScope> scope;
    std::unique_ptr<RenderSystem_D3D7> system;
    std::unique_ptr<CameraManager> cameras;
};

// Row vector (x, y, z, 1) times m, divided by w.
Vector3 Project(const Matrix4& m, float x, float y, float z)
{
    // The fourth component is w. Dividing by it matters for the perspective matrix, where w equals
    // the camera-space depth; for an orthographic matrix it stays 1.
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = x * m(0, c) + y * m(1, c) + z * m(2, c) + m(3, c);
    return { out[0] / out[3], out[1] / out[3], out[2] / out[3] };
}

TEST_F(CameraTest, ViewportIsLetterboxedOnlyInWindowsWiderThanThreeToTwo)
{
    struct Case {
        int w, h;
        std::uint32_t x, y, width, height;
    };
    // At 1280 x 720 the picture is 720 * 4 / 3 = 960 wide, leaving (1280 - 960) / 2 = 160 on each
    // side. 1200 x 800 is exactly three to two and still fills the window, so the limit itself is
    // not letterboxed.
    for (const Case c : { Case { 1280, 720, 160, 0, 960, 720 }, Case { 1024, 768, 0, 0, 1024, 768 },
             Case { 1280, 1024, 0, 0, 1280, 1024 }, Case { 1200, 800, 0, 0, 1200, 800 } }) {
        Open(c.w, c.h);
        CameraHandle* camera = GuiCamera();
        cameras->UpdateViewport();
        cameras->SetActiveCamera(camera, false);
        D3DVIEWPORT7 vp;
        m_device->GetViewport(&vp);
        EXPECT_EQ(vp.dwX, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(vp.dwY, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(vp.dwWidth, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(vp.dwHeight, c.height) << c.w << "x" << c.h;
        EXPECT_EQ(CameraHandle::GetCurrent(), camera);
    }
}

TEST_F(CameraTest, ProjectionsAssumeAFourThirdsPicture)
{
    Open(256, 192);
    CameraHandle* perspective = cameras->GetDefaultCamera();
    perspective->SetAspect(16.0f / 9.0f); // not used
    const Matrix4& p = (*perspective)->m_proj;
    EXPECT_NEAR(p(1, 1), 1.0f / 0.57735f, 1e-4f); // half-height near x tan 30 degrees
    EXPECT_NEAR(p(0, 0), 1.0f / 0.76980f, 1e-4f); // half-width 4/3 of it
    // These two entries make w equal to z, so the divide by w produces the perspective.
    EXPECT_FLOAT_EQ(p(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(p(3, 3), 0.0f);
    EXPECT_NEAR(Project(p, 0, 0, 1.0f).z, 0.0f, 1e-6f);
    EXPECT_NEAR(Project(p, 0, 0, 1000.0f).z, 1.0f, 1e-6f);
    // The biased matrix reaches depth 1 at 1001 instead of 1000, so the same point gets a slightly
    // smaller depth than with the plain one.
    EXPECT_NEAR(Project((*perspective)->m_proj_z_biased, 0, 0, 1001.0f).z, 1.0f, 1e-6f);

    CameraHandle* gui = GuiCamera();
    gui->SetAspect(1.0f);
    const Matrix4& o = (*gui)->m_proj;
    // The points go straight into the projection without the view transform, so these z values are
    // in camera space. Depth runs from 0 at -1000 to 1 at 1000, and the screen origin lands at the
    // bottom, y = -1.
    EXPECT_NEAR(Project(o, 0, 0, -1000.0f).z, 0.0f, 1e-6f);
    EXPECT_NEAR(Project(o, 0, 0, 1000.0f).z, 1.0f, 1e-6f);
    EXPECT_NEAR(Project(o, 1024.0f, 768.0f, 0).x, 1.0f, 1e-6f);
    EXPECT_NEAR(Project(o, 0, 0, 0).y, -1.0f, 1e-6f);
    // The camera's own projection, for its frustum, maps the same range the GL way.
    EXPECT_NEAR(Project((*gui)->m_projection, 0, 0, 1000.0f).z, 1.0f, 1e-5f);
}

TEST_F(CameraTest, DepthOfTheGuiCameraRunsFromTheNearToTheFarPlane)
{
    Open(256, 192);
    CameraHandle* camera = GuiCamera();
    cameras->UpdateViewport();
    cameras->SetActiveCamera(camera, false);
    system->SetZEnable(true);
    ASSERT_EQ(system->BeginFrame(), DD_OK);
    VertexBufferHandle vertices(4, 0);
    vertices->Resize(4);
    IndexBufferHandle indices(6, 0, 0);
    // Two triangles sharing the edge between vertices 1 and 2 make up the quad.
    const std::uint16_t list[6] = { 0, 1, 2, 2, 1, 3 };
    indices.Write(0, 6, 2, list);
    vertices->MakeCurrent();
    indices->MakeCurrent();
    // The lower-left quarter of the screen (y grows upwards on this camera).
    auto quad = [&](float z, std::uint32_t color) {
        // Each call rewrites the same four vertices, so only z and colour differ between draws.
        // The buffers were made current once, before the first call.
        auto* v = static_cast<Vertex*>(vertices.Lock(0, 4));
        v[0] = Vertex { 0, 384, z, 0, 0, 1, color, 0, 0 };
        v[1] = Vertex { 512, 384, z, 0, 0, 1, color, 0, 0 };
        v[2] = Vertex { 0, 0, z, 0, 0, 1, color, 0, 0 };
        v[3] = Vertex { 512, 0, z, 0, 0, 1, color, 0, 0 };
        return system->DrawIndexed(false, 0, 0, 4, 0, 2);
    };
    ASSERT_EQ(quad(-999.0f, 0xFFFF0000), DD_OK); // next to the far plane
    // The 1024 x 768 screen maps to 256 x 192 pixels, a quarter in each direction. The quad
    // therefore covers columns 0 to 128 and rows 96 to 192, with (64, 144) at its centre.
    EXPECT_EQ(ReadPixel(64, 144), 0xFFFF0000u);
    EXPECT_EQ(ReadPixel(192, 48), 0xFF000000u) << "outside the quad";
    ASSERT_EQ(quad(999.0f, 0xFF00FF00), DD_OK); // next to the near plane: in front
    // Blue is drawn last, so finding green afterwards proves that depth decides and not drawing
    // order.
    ASSERT_EQ(quad(0.0f, 0xFF0000FF), DD_OK);   // between: hidden
    EXPECT_EQ(ReadPixel(64, 144), 0xFF00FF00u);
    // With the depth test off, nothing but clipping can keep the white quads from covering the
    // green.
    system->SetZEnable(false);
    ASSERT_EQ(quad(1001.0f, 0xFFFFFFFF), DD_OK);  // beyond the near plane: clipped
    ASSERT_EQ(quad(-1001.0f, 0xFFFFFFFF), DD_OK); // beyond the far plane: clipped
    EXPECT_EQ(ReadPixel(64, 144), 0xFF00FF00u);
    system->EndFrame();
}

TEST_F(CameraTest, SameCameraIsAppliedOncePerFrame)
{
    Open(256, 192);
    CameraHandle* camera = GuiCamera();
    cameras->UpdateViewport();
    cameras->SetActiveCamera(camera, false);
    // A 16 x 16 viewport set directly on the device serves as a marker: it survives if the manager
    // skips the camera and is replaced by the full 256 width if the camera is applied.
    const D3DVIEWPORT7 other { 0, 0, 16, 16, 0.0f, 1.0f };
    m_device->SetViewport(&other);
    cameras->SetActiveCamera(camera, false);
    D3DVIEWPORT7 vp;
    m_device->GetViewport(&vp);
    EXPECT_EQ(vp.dwWidth, 16u) << "not applied again";
    cameras->SetActiveCamera(camera, true);
    m_device->GetViewport(&vp);
    EXPECT_EQ(vp.dwWidth, 256u) << "another flag applies";
    m_device->SetViewport(&other);
    // The camera and flag are the same as in the last activation, so only this update can cause
    // the camera to be applied again.
    cameras->UpdateViewport();
    cameras->SetActiveCamera(camera, true);
    m_device->GetViewport(&vp);
    EXPECT_EQ(vp.dwWidth, 256u) << "applied again after the viewport update";
}

TEST_F(CameraTest, FreedIdsAreReusedLastFreedFirst)
{
    Open(256, 192);
    CameraHandle* a = cameras->CreateCamera(1); // id 1
    CameraHandle* b = cameras->CreateCamera(1); // id 2
    cameras->DestroyCamera(a);
    cameras->DestroyCamera(b);
    CameraHandle* c = cameras->CreateCamera(0);
    CameraHandle* d = cameras->CreateCamera(0);
    // The default camera holds id 0. Ids 1 and 2 were freed in that order, so the next two cameras
    // receive 2 and then 1, and the active list follows creation order: 0, 2, 1.
    EXPECT_EQ(cameras->FindCamera(2), c);
    EXPECT_EQ(cameras->FindCamera(1), d);
    EXPECT_EQ(cameras->GetActiveIds(), (std::vector<std::uint32_t> { 0, 2, 1 }));
    CameraHandle stray(false);
    cameras->DestroyCamera(&stray); // not in the pool: ignored
    EXPECT_EQ(cameras->GetActiveIds().size(), 3u);
}

TEST_F(CameraTest, FailedProjectionIsReportedAndTheCameraCarriesOn)
{
    Open(256, 192);
    CameraHandle* camera = GuiCamera();
    cameras->UpdateViewport();
    // The last argument is the number of calls to let through before the failure.
    InjectResult(DDrawCall::SetTransform, DDERR_INVALIDPARAMS, 1); // the view goes through, the projection fails
    testing::internal::CaptureStderr();
    cameras->SetActiveCamera(camera, false);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        log.find("Direct3D Subsystem (m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, m_proj)): One or more"),
        std::string::npos);
}

} // namespace
