#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/resources/cResourceObjectPtr.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class Mesh;
class RenderObject;
class Shader;

struct Sprite {
    std::uint8_t free { 1 };
    float depth { 0.0f }; // written by SpriteBatch::Build
    Vector3 position;     // the centre
    float size { 0.0f };  // half the edge
    float angle { 0.0f }; // radians about the view direction
    Color color;
};

// Whether a copied batch takes the source's sprites along.
enum class SpriteCopy {
    Empty,
    WithSprites,
};

// Packs a colour as ARGB, each channel clamped to [0, 1] and rounded.
std::uint32_t ColorToARGB(const Color& color);

// A fixed number of camera-facing squares drawn with one shader in one draw. Slots are taken
// from the back of the free list and given back to it, so the slot freed last is reused first.
// Each build sorts the sprites in use farthest first and rewrites only their quads.
class SpriteBatch
{
public:
    SpriteBatch(std::uint32_t count, const cResourceObjectPtr<Shader>& shader);
    SpriteBatch(const SpriteBatch& source, SpriteCopy copy);
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;
    virtual ~SpriteBatch();

    // The slot of the new sprite; with every slot taken nothing changes and 0 is returned.
    std::uint32_t AddSprite(const Vector3& position, float size, const Color& color);
    // The owner changes position, size, angle and colour through it.
    Sprite& GetSprite(std::uint32_t index) { return m_sprites[index]; }
    // An index out of range or already free is ignored: freeing twice would hand one slot out
    // twice.
    void FreeSprite(std::uint32_t index);
    // Once per frame, before the owner changes the sprites: faces them to the camera applied
    // last (the identity view at the origin when none has been), farthest first.
    void Build();
    void SetShader(const cResourceObjectPtr<Shader>& shader);

    RenderObject& GetRenderObject() { return *m_render_object; }
    const cResourceObjectPtr<Shader>& GetShader() const { return m_shader; }
    std::uint32_t GetCount() const { return m_count; }
    std::uint32_t GetFreeCount() const { return static_cast<std::uint32_t>(m_free.size()); }
    // The sprites in use at the last build, in drawing order.
    const Sprite* GetDrawn(std::uint32_t i) const { return m_draw_list[i]; }
    std::uint32_t GetDrawnCount() const { return m_drawn; }
    const Vector3& GetCenter() const { return m_center; }

    bool m_sort { true };

private:
    void CreateMesh();

    std::deque<std::uint32_t> m_free;
    std::vector<Sprite> m_sprites;
    std::vector<Sprite*> m_draw_list;
    std::uint32_t m_count { 0 };
    std::uint32_t m_drawn { 0 };
    cResourceObjectPtr<Shader> m_shader;
    Mesh* m_mesh { nullptr }; // owned by the render object's mesh holder
    std::unique_ptr<RenderObject> m_render_object;
    Vector3 m_center;
};
