/*
 * Turns pictures into Direct3D 7 texture surfaces. CreateSurface takes a given picture or lets
 * Compose build one from the named resources, picks a device format, then walks the mip chain and
 * hands each level to UploadLevel, which copies it through a temporary surface. It relies on the
 * shared m_directdraw, m_device and m_device_desc, and makes nothing until the first two are set.
 * A null m_pSurface means there is no surface; a device loss returns it to that state, which lets
 * the restore build again.
 */
#include "engine/render/Texture2D_D3D7.h"

#include "engine/core/MathUtils.h"
#include "engine/core/cLog.h"
#include "engine/render/D3DErrors.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/TexelWriter.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourcePtr.h"

#include "platform/D3D7.h"

#include <algorithm>
#include <bit>
#include <cstring>

using namespace platform;

namespace {

// DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE.
constexpr std::uint32_t kTextureDescFlags = 0x101007;
constexpr std::uint32_t kSkippedFormatFlags = DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV;
constexpr std::uint32_t kSkippedAlphaMask = 0xF000;

// The first format the device lists with that bit count, with an alpha channel exactly when
// one is wanted; 4-bit alpha and luminance or bump formats are passed over.
bool FindTextureFormat(std::uint32_t bits, bool alpha, DDPIXELFORMAT& out)
{
    bool found = false;
    // The callback returns true to go on to the next format and false to stop, so the first match
    // wins. `out` is written only on a match, which leaves it untouched for a second search with
    // another bit count.
    m_device->EnumTextureFormats([&](const DDPIXELFORMAT& format) {
        if ((format.dwFlags & kSkippedFormatFlags) != 0 || format.dwRGBAlphaBitMask == kSkippedAlphaMask) {
            return true;
        }
        const bool hasAlpha = (format.dwFlags & DDPF_ALPHAPIXELS) != 0;
        // A nonzero FourCC marks a format not laid out by plain channel masks, which the texel
        // writer needs.
        if (hasAlpha != alpha || format.dwRGBBitCount != bits || format.dwFourCC != 0) {
            return true;
        }
        out = format;
        found = true;
        return false;
    });
    return found;
}

bool IsHardwareDevice()
{
    return m_device_desc.deviceGUID == IID_IDirect3DHALDevice || m_device_desc.deviceGUID == IID_IDirect3DTnLHalDevice;
}

} // namespace

// Subtracting 1 flips the lowest set bit and the zeros below it, so the AND clears just that bit:
// 12 & 11 leaves 8, 16 & 15 leaves 0. Zero passes too, so callers have to reject empty sizes
// themselves.
bool IsPowerOfTwo(std::uint32_t value)
{
    return (value & (value - 1)) == 0;
}

// For 256 by 64, bit_width(256) is 9: the levels run from 256 down to 1 on the longer side, while
// the shorter one stays at 1 once it gets there.
std::uint32_t MipLevelCount(std::uint32_t width, std::uint32_t height)
{
    return static_cast<std::uint32_t>(std::bit_width(std::max(width, height)));
}

Texture2D_D3D7::Texture2D_D3D7(const std::string& name, bool mipmapped)
    : Texture2D(name, mipmapped)
{}

Texture2D_D3D7* Texture2D_D3D7::Create(
    const std::string& name, bool mipmapped, const std::string& colorName, const std::string& alphaName)
{
    auto* texture = new Texture2D_D3D7(name, mipmapped);
    if (!colorName.empty() || !alphaName.empty()) {
        texture->m_color_image_name = colorName;
        texture->m_alpha_image_name = alphaName;
        // The names must be stored before this call, because a null picture makes CreateSurface
        // compose from them.
        texture->CreateSurface(nullptr);
    }
    return texture;
}

Texture2D_D3D7::~Texture2D_D3D7()
{
    ReleaseSurface();
    // The stage list must not keep pointing at a texture that is gone.
    std::replace(m_stage_textures.begin(), m_stage_textures.end(), static_cast<Texture2D*>(this),
        static_cast<Texture2D*>(nullptr));
}

// Clearing the pointer makes a second call harmless and lets CreateSurface run again, since it
// returns early while a surface is held.
void Texture2D_D3D7::ReleaseSurface()
{
    if (m_pSurface != nullptr) {
        m_pSurface->Release();
        m_pSurface = nullptr;
    }
}

// The names stay, so the restore can compose the same picture again; the size and the level counts
// also keep their old values until then.
void Texture2D_D3D7::OnDeviceLost()
{
    ReleaseSurface();
}

void Texture2D_D3D7::OnDeviceRestore()
{
    CreateSurface(nullptr);
}

// The stage list is updated even without a device. With no surface a null is passed on, which
// leaves the stage untextured.
void Texture2D_D3D7::Bind(std::uint32_t stage)
{
    if (stage < m_stage_textures.size()) {
        m_stage_textures[stage] = this;
    }
    if (m_device != nullptr) {
        m_device->SetTexture(stage, m_pSurface);
    }
}

std::unique_ptr<Image> Texture2D_D3D7::ComposeImage() const
{
    cResourcePtr<cTextureResource> color;
    std::unique_ptr<Image> composed;
    const Image* picture = Compose(color, composed);
    // Compose fills `composed` only when it merged alpha. Otherwise the picture belongs to the
    // resource held by `color`, which is let go on return, so the caller gets a copy.
    if (composed == nullptr) {
        composed = picture != nullptr ? std::make_unique<Image>(*picture) : std::make_unique<Image>();
    }
    return composed;
}

const Image* Texture2D_D3D7::Compose(cResourcePtr<cTextureResource>& color, std::unique_ptr<Image>& composed) const
{
    cResourcePtr<cTextureResource> alpha;
    color.Load(m_color_image_name);
    alpha.Load(m_alpha_image_name);

    const Image* result = nullptr;
    if (color.Get() != nullptr && color->GetImage() != nullptr) {
        result = color->GetImage();
        // An odd size only warns here, because CreateSurface resamples the picture anyway; for the
        // alpha picture below it means the alpha is dropped.
        if (!IsPowerOfTwo(result->GetWidth()) || !IsPowerOfTwo(result->GetHeight())) {
            LOG_WARNING("Texture Manager: \"%s\" image size should be power of two", color->GetName());
        }
    }
    if (alpha.Get() == nullptr || alpha->GetImage() == nullptr) {
        return result;
    }
    const Image& alphaImage = *alpha->GetImage();
    // From here on, each failed check falls back to the colour picture alone. With no colour
    // picture that result is null, so an alpha picture by itself yields nothing.
    if (result == nullptr || result->GetBits() != 24) {
        LOG_WARNING("Texture Manager: \"%s\" image color depth should be 24 bit", m_name.c_str());
        return result;
    }
    if (!IsPowerOfTwo(alphaImage.GetWidth()) || !IsPowerOfTwo(alphaImage.GetHeight())) {
        LOG_WARNING("Texture Manager: \"%s\" image size should be power of two", m_name.c_str());
        return result;
    }
    if (alphaImage.GetWidth() != result->GetWidth() || alphaImage.GetHeight() != result->GetHeight()) {
        LOG_WARNING("Texture Manager: \"%s\" image size should be the same as \"%s\"", m_alpha_image_name.c_str(),
            m_color_image_name.c_str());
        return result;
    }
    // The merge works on a copy because the colour picture belongs to its resource and must stay
    // unchanged.
    composed = std::make_unique<Image>(*result);
    composed->MergeAlpha(alphaImage);
    return composed.get();
}

void Texture2D_D3D7::CreateSurface(const Image* picture)
{
    if (m_pSurface != nullptr || m_directdraw == nullptr || m_device == nullptr) {
        return;
    }
    // The colour resource's own picture is used where it lies unless alpha is merged in; the
    // handle keeps it loaded until the surface is made.
    cResourcePtr<cTextureResource> color;
    std::unique_ptr<Image> composed;
    if (picture == nullptr) {
        picture = Compose(color, composed);
    }
    if (picture == nullptr || picture->IsEmpty()) {
        return;
    }

    // The device limit is applied after rounding: a side rounded to 4096 on a device that allows
    // 2048 becomes 2048, and the picture is scaled down to fit below.
    m_width = std::min(NearestPowerOfTwo(picture->GetWidth()), m_device_desc.dwMaxTextureWidth);
    m_height = std::min(NearestPowerOfTwo(picture->GetHeight()), m_device_desc.dwMaxTextureHeight);
    if (m_width == 0 || m_height == 0) {
        return;
    }
    const bool withAlpha = picture->GetBits() == 32;
    const std::uint32_t b = withAlpha ? 4 : 3;

    DDSURFACEDESC2 surface_description;
    surface_description.dwFlags = kTextureDescFlags;
    surface_description.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    surface_description.dwTextureStage = 0;
    surface_description.dwWidth = m_width;
    surface_description.dwHeight = m_height;
    if (m_mipmapped) {
        surface_description.dwFlags |= DDSD_MIPMAPCOUNT;
        surface_description.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
        surface_description.dwMipMapCount = MipLevelCount(m_width, m_height);
    }
    // On hardware devices Direct3D manages the texture and moves it into video memory as needed;
    // other devices read it from system memory.
    if (IsHardwareDevice()) {
        surface_description.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    } else {
        surface_description.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
    }
    // 16-bit formats are tried only when the device lists no suitable 32-bit one; both searches
    // insist on the same presence or absence of alpha.
    if (!FindTextureFormat(32, withAlpha, surface_description.ddpfPixelFormat)
        && !FindTextureFormat(16, withAlpha, surface_description.ddpfPixelFormat)) {
        LOG_FATAL("Direct3D Subsystem (Texture2D_D3D7::CreateSurface): Failed to find texture format");
        return;
    }
    const HRESULT created = m_directdraw->CreateSurface(&surface_description, &m_pSurface, nullptr);
    if (Failed(created)) {
        D3D_REPORT(created, "m_directdraw->CreateSurface(&surface_description, &m_pSurface, NULL)");
        m_pSurface = nullptr;
        return;
    }

    // Level 0 is the picture at the surface size, in colour: the levels below and the upload
    // then read exactly the pixels each level has.
    Image level;
    const Image* current = picture;
    // A picture that already has the surface size and is not 8-bit is read in place, without a
    // copy. An 8-bit one is expanded to 24 bits before it is resized.
    if (picture->GetBits() == 8 || picture->GetWidth() != m_width || picture->GetHeight() != m_height) {
        Image colour;
        const Image* from = picture;
        if (picture->GetBits() == 8) {
            Image(*picture).ConvertDepth(24, &colour);
            from = &colour;
        }
        from->Resize(m_width, m_height, ImageFilter::Bilinear, level);
        current = &level;
    }

    // Both totals start over because this also runs after a device restore.
    m_byte_size = 0;
    m_level_count = 0;
    IDirectDrawSurface7* destination_surface = m_pSurface;
    std::uint32_t width = m_width;
    std::uint32_t height = m_height;
    // An 8 by 2 mipmapped surface takes 8x2, 4x1, 2x1 and 1x1: four levels, as MipLevelCount
    // gives, and 23 pixels, or 69 bytes at 3 per pixel.
    for (std::uint32_t k = 0; destination_surface != nullptr; ++k) {
        if (k >= 1) {
            // `current` may point at `level`, so the reduced picture is built apart and moved in
            // only once the reading is done.
            Image smaller;
            current->Resize(width, height, ImageFilter::Box, smaller);
            // Filling level 1 is enough: the levels below are reduced from it and come out red as
            // well.
            if (k == 1 && GetRenderSettings().render_show_mip_maps) {
                smaller.Fill(Color(1, 0, 0, 1));
            }
            level = std::move(smaller);
            current = &level;
        }
        if (!UploadLevel(*current, destination_surface)) {
            break;
        }
        ++m_level_count;
        m_byte_size += b * width * height;
        // Without mipmaps the loop ends after level 0, and a full chain ends at 1x1, before
        // another attached surface is asked for.
        if (!m_mipmapped || (width == 1 && height == 1)) {
            break;
        }
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        IDirectDrawSurface7* next = nullptr;
        if (Succeeded(destination_surface->GetAttachedSurface(&caps, &next)) && next != nullptr) {
            // The chain keeps its levels; only the surface at the top is held here.
            next->Release();
        } else {
            next = nullptr;
        }
        destination_surface = next;
        // The sides halve separately and stop at 1, so a long, narrow texture keeps shrinking on
        // its longer side.
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
}

// Writes the level into a temporary system-memory surface of its size, then blits that to the
// destination. Each return after the temporary surface is made releases it first.
bool Texture2D_D3D7::UploadLevel(const Image& level, IDirectDrawSurface7* destination_surface)
{
    DDSURFACEDESC2 top;
    // The format is read back from the created texture, so the staging copy follows what the
    // device actually made.
    m_pSurface->GetSurfaceDesc(&top);
    DDSURFACEDESC2 surface_description;
    surface_description.dwFlags = kTextureDescFlags;
    surface_description.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE;
    surface_description.ddsCaps.dwCaps2 = 0;
    surface_description.dwWidth = level.GetWidth();
    surface_description.dwHeight = level.GetHeight();
    // In the order the display copies into the texture as it is, which for a 32-bit picture is
    // the order of its own rows.
    surface_description.ddpfPixelFormat = StagingFormat(top.ddpfPixelFormat);
    IDirectDrawSurface7* temp_surface = nullptr;
    HRESULT hr = m_directdraw->CreateSurface(&surface_description, &temp_surface, nullptr);
    if (Failed(hr)) {
        D3D_REPORT(hr, "m_directdraw->CreateSurface(&surface_description, &temp_surface, NULL)");
        return false;
    }

    DDSURFACEDESC2 locked;
    do {
        // Lock is called without a wait flag and may report that the surface is still busy, so it
        // is repeated until it gives another answer.
        hr = temp_surface->Lock(nullptr, &locked, 0, nullptr);
    } while (hr == DDERR_WASSTILLDRAWING);
    if (Failed(hr)) {
        D3D_REPORT(hr, "temp_surface->Lock(NULL, &desc, 0, NULL)");
        temp_surface->Release();
        return false;
    }

    // Picture row 0, the bottom of the picture, is the surface's first row.
    WriteTexels(
        level, surface_description.ddpfPixelFormat, static_cast<std::uint8_t*>(locked.lpSurface), locked.lPitch);

    // The surface has to be unlocked before the blit, which fails on a locked one;
    // `locked.lpSurface` must not be used after this.
    hr = temp_surface->Unlock(nullptr);
    if (Failed(hr)) {
        D3D_REPORT(hr, "temp_surface->Unlock(0)");
        temp_surface->Release();
        return false;
    }
    // Null rectangles mean the whole of both surfaces, and DDBLT_WAIT holds the call until the
    // blit can be started. The temporary surface is released before the result is checked, so
    // success and failure share one release.
    hr = destination_surface->Blt(nullptr, temp_surface, nullptr, DDBLT_WAIT, nullptr);
    temp_surface->Release();
    if (Failed(hr)) {
        D3D_REPORT(hr, "destination_surface->Blt(NULL, temp_surface, NULL, DDBLT_WAIT, NULL)");
        return false;
    }
    return true;
}
