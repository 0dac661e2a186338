/*
 * Checks the text given for DirectDraw result codes and the log entry built from it. A description
 * comes from a table, or from a fallback that prints the code as a signed number. Reporting puts
 * the file, line, failed expression and description together on the standard error stream, which
 * the tests capture.
 */
#include "engine/render/D3DErrors.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

TEST(D3DErrorsTest, DescriptionsOfKnownAndUnknownCodes)
{
    EXPECT_EQ(GetD3DErrorDescription(DDERR_WRONGMODE),
        "This surface cannot be restored because it was created in a different mode.");
    EXPECT_EQ(GetD3DErrorDescription(DDERR_INVALIDPARAMS),
        "One or more of the parameters passed to the method are incorrect.");
    // The first and last rows of the table, and a code between two rows.
    EXPECT_EQ(GetD3DErrorDescription(DDERR_UNSUPPORTED), "The operation is not supported.");
    EXPECT_NE(GetD3DErrorDescription(DDERR_DEVICEDOESNTOWNSURFACE).find("another"), std::string::npos);
    // As a signed 32-bit number, 0x88760006 is 2289434630 - 4294967296 = -2005532666.
    EXPECT_EQ(GetD3DErrorDescription(MakeResult(0x88760006)), "Unknown error (Code: -2005532666)");
    // Direct3D's own codes are not in the table.
    EXPECT_EQ(GetD3DErrorDescription(D3DERR_INVALIDVERTEXTYPE), "Unknown error (Code: -2005530600)");
}

TEST(D3DErrorsTest, ReportWritesOneErrorEntryForFailuresOnly)
{
    testing::internal::CaptureStderr();
    ReportD3DError(DD_OK, "m_device->BeginScene()", "render.cpp", 10);
    // S_FALSE is a success code although it differs from DD_OK, so a report must test for failure
    // rather than compare with DD_OK.
    ReportD3DError(S_FALSE, "m_device->BeginScene()", "render.cpp", 11);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    ReportD3DError(DDERR_SURFACELOST, "m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, _enable )", "render.cpp", 12);
    // The whole output is compared, so a second entry or a missing line end would fail as well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "render.cpp(12): Error: Direct3D Subsystem (m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, _enable )): "
        "Access to the "
        "surface is refused because the surface memory is gone. Call the IDirectDrawSurface7::Restore method on this "
        "surface to "
        "restore the memory associated with it.\n");
}

} // namespace
