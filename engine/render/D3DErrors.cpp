/*
 * Turns failed display calls into readable log entries. A result comes in through ReportD3DError,
 * which drops successes, asks GetD3DErrorDescription for the text and hands the finished message
 * to the log with the caller's place in the source. The texts sit in a constant table that is
 * searched by halving, so the lookup is right only while the rows stay sorted. Nothing here
 * changes the device or retries a call: a failure is recorded and the caller carries on.
 */
#include "engine/render/D3DErrors.h"

#include "engine/core/cLog.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace platform;

// One row of the lookup table. The rows are filled by position, so the code has to stay the first
// member and the text the second. The table is constexpr, which means it is ready before any
// static constructor runs and a failure during start-up can already be described.
struct ErrorRow {
    // The search key. A new row goes where its value belongs, not at the end: DirectDraw's own
    // codes are 0x88760000 plus a number, so DDERR_SURFACELOST (450) sits between
    // DDERR_SURFACEISOBSCURED (440) and DDERR_SURFACENOTATTACHED (460). The general COM codes,
    // such as DDERR_GENERIC at 0x80004005, are smaller and come first. If two rows had the same
    // code, only the first would be found.
    HRESULT code;
    // Points at a string literal, so it lives as long as the program and is never freed. Some rows
    // split a long text into two literals that the compiler joins without adding anything; the
    // space at the end of the first half has to stay or two words run together.
    const char* description;
};

// Sorted by code as an unsigned number, which is the order of the rows below.
constexpr ErrorRow kErrors[] = {
    { DDERR_UNSUPPORTED, "The operation is not supported." },
    { DDERR_GENERIC, "There is an undefined error condition." },
    { DDERR_NOTINITIALIZED, "The object was used before it was initialized; call its initialization method first." },
    { DDERR_OUTOFMEMORY, "DirectDraw does not have enough memory to perform the operation." },
    { DDERR_INVALIDPARAMS, "One or more of the parameters passed to the method are incorrect." },
    { DDERR_ALREADYINITIALIZED, "The object has already been initialized." },
    { DDERR_CANNOTATTACHSURFACE, "The surface cannot be attached to the surface it was asked to join." },
    { DDERR_CANNOTDETACHSURFACE, "The surface cannot be detached from the surface it is attached to." },
    { DDERR_CURRENTLYNOTAVAIL, "The requested support is not available at this time." },
    { DDERR_EXCEPTION, "An exception was raised while the operation was being carried out." },
    { DDERR_HEIGHTALIGN, "The height of the rectangle given is not a multiple of the alignment the hardware needs." },
    { DDERR_INCOMPATIBLEPRIMARY,
        "The description of the primary surface does not match the primary surface that exists." },
    { DDERR_INVALIDCAPS, "One or more of the capability bits given are wrong." },
    { DDERR_INVALIDCLIPLIST, "DirectDraw does not support the clip list given." },
    { DDERR_INVALIDMODE, "DirectDraw does not support the display mode that was asked for." },
    { DDERR_INVALIDOBJECT, "DirectDraw was given a pointer to an object that is not a valid DirectDraw object." },
    { DDERR_INVALIDPIXELFORMAT, "The pixel format was invalid as specified." },
    { DDERR_INVALIDRECT, "The rectangle given was invalid." },
    { DDERR_LOCKEDSURFACES, "The operation cannot be done because one or more surfaces are locked." },
    { DDERR_NO3D, "There is no 3D hardware present." },
    { DDERR_NOALPHAHW, "There is no alpha acceleration hardware present, or none is available." },
    { DDERR_NOSTEREOHARDWARE, "There is no stereo hardware present, or none is available." },
    { DDERR_NOSURFACELEFT, "There is no hardware left that can show a stereo surface." },
    { DDERR_NOCLIPLIST, "There is no clip list available." },
    { DDERR_NOCOLORCONVHW, "There is no colour conversion hardware present, or none is available." },
    { DDERR_NOCOOPERATIVELEVELSET, "A create function was called before the cooperative level was set." },
    { DDERR_NOCOLORKEY, "The surface has no colour key at present." },
    { DDERR_NOCOLORKEYHW, "There is no hardware support for the destination colour key." },
    { DDERR_NODIRECTDRAWSUPPORT, "DirectDraw cannot work with the current display driver." },
    { DDERR_NOEXCLUSIVEMODE,
        "The operation requires the application to have exclusive mode, but the application does not have exclusive "
        "mode." },
    { DDERR_NOFLIPHW, "Flipping visible surfaces is not supported." },
    { DDERR_NOGDI, "There is no GDI present." },
    { DDERR_NOMIRRORHW, "There is no mirroring hardware present, or none is available." },
    { DDERR_NOTFOUND, "The item that was asked for was not found." },
    { DDERR_NOOVERLAYHW, "There is no overlay hardware present, or none is available." },
    { DDERR_OVERLAPPINGRECTS, "The source and destination rectangles are on the same surface and overlap." },
    { DDERR_NORASTEROPHW, "There is no raster operation hardware present, or none is available." },
    { DDERR_NOROTATIONHW, "There is no rotation hardware present, or none is available." },
    { DDERR_NOSTRETCHHW, "The hardware cannot stretch images." },
    { DDERR_NOT4BITCOLOR, "The surface does not use a 4-bit colour palette, which the operation needs." },
    { DDERR_NOT4BITCOLORINDEX, "The surface is not a 4-bit colour index palette, which the operation needs." },
    { DDERR_NOT8BITCOLOR, "The operation needs an 8-bit colour palette, and the surface has none." },
    { DDERR_NOTEXTUREHW, "The hardware cannot map textures." },
    { DDERR_NOVSYNCHW, "There is no hardware support for operations synchronized with the vertical blank." },
    { DDERR_NOZBUFFERHW, "The hardware cannot create a depth buffer in display memory or draw with one." },
    { DDERR_NOZOVERLAYHW,
        "The overlay surfaces cannot be z-layered, as the hardware does not support z-ordering of overlays." },
    { DDERR_OUTOFCAPS, "The hardware needed for the operation has already been allocated." },
    { DDERR_OUTOFVIDEOMEMORY, "DirectDraw does not have enough display memory to perform the operation." },
    { DDERR_OVERLAYCANTCLIP, "The hardware does not support clipped overlays." },
    { DDERR_OVERLAYCOLORKEYONLYONEACTIVE,
        "An attempt was made to have more than one colour key active on an overlay." },
    { DDERR_PALETTEBUSY, "Access to the palette is refused because another thread holds it locked." },
    { DDERR_COLORKEYNOTSET, "No source colour key was set for the operation." },
    { DDERR_SURFACEALREADYATTACHED, "The surface is already attached to the surface it was asked to join." },
    { DDERR_SURFACEALREADYDEPENDENT, "The surface is already a dependency of the surface it was asked to depend on." },
    { DDERR_SURFACEBUSY, "Access to the surface is refused because it is locked by another thread." },
    { DDERR_CANTLOCKSURFACE, "Access to the surface is refused because no driver can lock it directly." },
    { DDERR_SURFACEISOBSCURED, "Access to the surface is refused because the surface is obscured." },
    { DDERR_SURFACELOST,
        "Access to the surface is refused because the surface memory is gone. Call the IDirectDrawSurface7::Restore "
        "method on this surface to restore the memory associated with it." },
    { DDERR_SURFACENOTATTACHED, "The surface that was asked for is not attached." },
    { DDERR_TOOBIGHEIGHT, "The height asked for is larger than the hardware can create." },
    { DDERR_TOOBIGSIZE, "The size asked for is larger than the hardware can create." },
    { DDERR_TOOBIGWIDTH, "The width asked for is larger than the hardware can create." },
    { DDERR_UNSUPPORTEDFORMAT, "The pixel format asked for is not supported by DirectDraw." },
    { DDERR_UNSUPPORTEDMASK, "The bitmask in the pixel format asked for is not supported by DirectDraw." },
    { DDERR_INVALIDSTREAM, "The stream given is not valid." },
    { DDERR_VERTICALBLANKINPROGRESS, "A vertical blank is in progress." },
    { DDERR_WASSTILLDRAWING,
        "The previous blit operation that is transferring information to or from this surface is incomplete." },
    { DDERR_DDSCAPSCOMPLEXREQUIRED, "The surface needs the complex capability to be created this way." },
    { DDERR_XALIGN, "The rectangle given is not horizontally aligned on a boundary the hardware needs." },
    { DDERR_INVALIDDIRECTDRAWGUID, "The GUID passed to DirectDraw is not a valid DirectDraw driver identifier." },
    { DDERR_DIRECTDRAWALREADYCREATED, "A DirectDraw object for this driver has already been created in this process." },
    { DDERR_NODIRECTDRAWHW,
        "A hardware-only DirectDraw object cannot be created: the driver has no hardware support." },
    { DDERR_PRIMARYSURFACEALREADYEXISTS, "This process has already created a primary surface." },
    { DDERR_NOEMULATION, "Software emulation is not available." },
    { DDERR_REGIONTOOSMALL, "The region passed to the clipper is too small." },
    { DDERR_CLIPPERISUSINGHWND, "A clip list cannot be set on a clipper that is already watching a window." },
    { DDERR_NOCLIPPERATTACHED, "No clipper is attached to the surface." },
    { DDERR_NOHWND,
        "The clipper notification needs a window handle, or no window was set as the cooperative-level window." },
    { DDERR_HWNDSUBCLASSED, "DirectDraw cannot restore the display because the window handle has been subclassed." },
    { DDERR_HWNDALREADYSET,
        "The cooperative-level window has already been set and cannot be changed while surfaces or palettes exist." },
    { DDERR_NOPALETTEATTACHED, "No palette is attached to the surface." },
    { DDERR_NOPALETTEHW, "There is no hardware support for 16- or 256-colour palettes." },
    { DDERR_BLTFASTCANTCLIP, "A fast blit cannot be clipped while a clipper is attached to the source surface." },
    { DDERR_NOBLTHW, "There is no blitter hardware present." },
    { DDERR_NODDROPSHW, "There is no raster operation hardware for DirectDraw." },
    { DDERR_OVERLAYNOTVISIBLE, "The overlay's position was asked for while the overlay is hidden." },
    { DDERR_NOOVERLAYDEST, "The overlay's position was asked for before the overlay was given a destination." },
    { DDERR_INVALIDPOSITION, "The position of the overlay on the destination is no longer valid." },
    { DDERR_NOTAOVERLAYSURFACE, "An overlay operation was asked of a surface that is not an overlay." },
    { DDERR_EXCLUSIVEMODEALREADYSET,
        "The cooperative level cannot be changed: another application already has exclusive mode." },
    { DDERR_NOTFLIPPABLE, "A flip was asked of a surface that cannot be flipped." },
    { DDERR_CANTDUPLICATE, "Primary and 3D surfaces, and surfaces that are implicitly created, cannot be duplicated." },
    { DDERR_NOTLOCKED,
        "The surface was not locked, or it was locked by another thread and cannot be unlocked from this one." },
    { DDERR_CANTCREATEDC, "Windows cannot create a device context for the surface." },
    { DDERR_NODC, "No device context was ever created for this surface." },
    { DDERR_WRONGMODE, "This surface cannot be restored because it was created in a different mode." },
    { DDERR_IMPLICITLYCREATED,
        "The surface cannot be restored because it was created implicitly along with another one." },
    { DDERR_NOTPALETTIZED, "The surface in use is not a palette-based surface." },
    { DDERR_UNSUPPORTEDMODE, "The display is in a mode that is not supported." },
    { DDERR_NOMIPMAPHW, "There is no mipmap texture-mapping hardware present, or none is available." },
    { DDERR_INVALIDSURFACETYPE, "The surface was of the wrong type for the operation." },
    { DDERR_NOOPTIMIZEHW, "The device does not support optimized surfaces." },
    { DDERR_NOTLOADED, "The surface is an optimized surface that has no memory allocated yet." },
    { DDERR_NOFOCUSWINDOW, "Exclusive mode cannot be set because no focus window has been given." },
    { DDERR_DCALREADYCREATED,
        "A device context has already been returned for this surface; only one can be taken per surface." },
    { DDERR_NONONLOCALVIDMEM, "Non-local display memory was asked for on a device that has none." },
    { DDERR_CANTPAGELOCK, "The surface could not be page-locked." },
    { DDERR_CANTPAGEUNLOCK, "The surface could not be page-unlocked." },
    { DDERR_NOTPAGELOCKED, "A page unlock was asked of a surface that has no page lock outstanding." },
    { DDERR_MOREDATA, "There is more data available than the buffer given can hold." },
    { DDERR_EXPIRED, "The data has expired and is no longer valid." },
    { DDERR_TESTFINISHED, "The display-mode test has finished." },
    { DDERR_NEWMODE, "The display mode under test has been switched to; keep it or move on to the next one." },
    { DDERR_VIDEONOTACTIVE, "The video port is not active." },
    { DDERR_NOMONITORINFORMATION, "The display-mode test cannot run because nothing is known about the monitor." },
    { DDERR_NODRIVERSUPPORT, "The display-mode test cannot run because the driver does not support it." },
    { DDERR_DEVICEDOESNTOWNSURFACE,
        "Surfaces created by one DirectDraw device cannot be used directly by another one." },
};

} // namespace

// Looks the code up by binary search and copies the text into a new string, so the result does not
// depend on the table. It accepts any value, including success: 0 has no row and gives "Unknown
// error (Code: 0)". Direct3D's own D3DERR_ codes have no rows either and come back as a number,
// even when the failing call was a Direct3D one.
std::string GetD3DErrorDescription(HRESULT code)
{
    // HRESULT is signed and failures are negative. The key gets the same cast as the row codes in
    // the comparison below, so both sides are ordered alike; casting only one of them would mix
    // signed and unsigned values in one comparison.
    const auto key = static_cast<std::uint32_t>(code);
    const auto* end = std::end(kErrors);
    // Finds the first row whose code is not below the key, which is not yet a match. For
    // 0x88760000 + 455, a value without a row, it stops at DDERR_SURFACENOTATTACHED (460). For a
    // key above the last row it returns end. An unsorted row could make the search turn the wrong
    // way and miss codes that are in the table.
    const auto* row = std::lower_bound(std::begin(kErrors), end, key,
        [](const ErrorRow& r, std::uint32_t k) { return static_cast<std::uint32_t>(r.code) < k; });
    // The end test has to come first, as end points past the last row and must not be read. The
    // equality test then rejects a neighbour: in the example with 455, the row found holds 460, so
    // its text is not used for the wrong code.
    if (row != end && row->code == code)
        return row->description;
    // The number is printed as signed decimal, so it has to be converted before it is looked up in
    // hexadecimal: access denied, 0x80070005, appears as -2147024891. Only this text carries the
    // number; a code with a row is logged by its description alone.
    return "Unknown error (Code: " + std::to_string(code) + ")";
}

// Normally reached through D3D_REPORT, which evaluates the device call once as the first argument,
// so the call has already been made when this runs. The call text is used only for the message and
// must not be null, since a std::string is built from it. Nothing is returned: a caller that has
// to react to a failure keeps the HRESULT itself and tests it as well.
void ReportD3DError(HRESULT code, const char* call, const char* file, int line)
{
    // Leaves before any string is built or the log is fetched, so the checked calls made on each
    // camera apply cost little while they succeed. The sign decides and not a comparison with 0,
    // because positive codes such as S_FALSE (1) are successes too.
    if (code >= 0)
        return;
    // The first literal and call are both plain character pointers, which cannot be added, so call
    // is wrapped in a std::string. A refused projection would read "Direct3D Subsystem
    // (m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, m_proj)): One or more of the
    // parameters passed to the method are incorrect."
    const std::string message = "Direct3D Subsystem (" + std::string(call) + "): " + GetD3DErrorDescription(code);
    cLog* log = cLog::Instance();
    // Set before the write so that the entry carries the error level and the place of the device
    // call; using __FILE__ and __LINE__ here would make all reports point at this function.
    log->SetSource(LogLevel::Error, file, line);
    log->Write(message);
}
