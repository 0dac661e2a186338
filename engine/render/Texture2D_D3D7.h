#pragma once

#include "engine/render/DeviceObject.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/cResourcePtr.h"

#include "platform/DDraw7.h"

#include <cstdint>
#include <memory>
#include <string>

class cTextureResource;

// A texture surface of the Direct3D 7 back end, with its mip chain when asked for. One made
// from the names of a colour and an alpha "texture" resource composes its picture from them,
// and after a device loss builds itself again the same way; one made from a picture gets its
// surface only when given the picture, and stays without one after a loss.
//
// Level 0 is the picture resampled to the surface size (powers of two near the picture's own,
// within the device's limits); each further level halves the previous one with the box
// filter, so every level is exactly the size of its surface.
class Texture2D_D3D7 final : public Texture2D, public DeviceObject
{
public:
    // With a colour or an alpha name the surface is made at once from the named pictures.
    static Texture2D_D3D7* Create(
        const std::string& name, bool mipmapped, const std::string& colorName, const std::string& alphaName);
    ~Texture2D_D3D7() override;

    void CreateSurface(const Image* picture) override;
    void Bind(std::uint32_t stage) override;
    void OnDeviceLost() override;
    void OnDeviceRestore() override;

    void ReleaseSurface();
    // The picture of the colour resource, with the alpha resource's picture as its alpha when
    // both fit together; warnings name what does not fit. Empty when there is no colour picture.
    std::unique_ptr<Image> ComposeImage() const;

    platform::IDirectDrawSurface7* GetSurface() const { return m_pSurface; }
    // Bytes of every uploaded level, at 4 per pixel for 32-bit pictures and 3 otherwise.
    std::uint32_t GetByteSize() const { return m_byte_size; }
    std::uint32_t GetLevelCount() const { return m_level_count; }
    const std::string& GetColorImageName() const { return m_color_image_name; }
    const std::string& GetAlphaImageName() const { return m_alpha_image_name; }

private:
    Texture2D_D3D7(const std::string& name, bool mipmapped);
    // The composed picture: the colour resource's own, held through `color`, or one with the
    // alpha merged in, kept in `composed`; null without a colour picture.
    const Image* Compose(cResourcePtr<cTextureResource>& color, std::unique_ptr<Image>& composed) const;
    bool UploadLevel(const Image& level, platform::IDirectDrawSurface7* destination);

    platform::IDirectDrawSurface7* m_pSurface { nullptr };
    std::string m_color_image_name;
    std::string m_alpha_image_name;
    std::uint32_t m_byte_size { 0 };
    std::uint32_t m_level_count { 0 };
};

// 0, 1, 2, 4, ... 65536.
bool IsPowerOfTwo(std::uint32_t value);
// Levels of a full mip chain for a surface: the binary digits of the larger side.
std::uint32_t MipLevelCount(std::uint32_t width, std::uint32_t height);
