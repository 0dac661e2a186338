#pragma once

#include <cstdint>
#include <string>

class Image;

// A texture on the display device. The surface size is a power of two near the picture's
// size, set when a surface is made.
class Texture2D
{
public:
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;
    virtual ~Texture2D() = default;

    // Builds the surface and its levels from the picture, or from the texture's own sources
    // when it is null. Nothing happens when a surface exists.
    virtual void CreateSurface(const Image* picture) = 0;
    virtual void Bind(std::uint32_t stage) = 0;

    const std::string& GetName() const { return m_name; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    bool IsMipmapped() const { return m_mipmapped; }

protected:
    Texture2D(const std::string& name, bool mipmapped)
        : m_name(name)
        , m_mipmapped(mipmapped)
    {}

    std::string m_name;
    std::uint32_t m_width { 0 };
    std::uint32_t m_height { 0 };
    bool m_mipmapped { false };
};
