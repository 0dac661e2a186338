/*
 * Draws a fixed pool of camera-facing squares through one mesh. The indices and texture
 * coordinates are filled once for full capacity; AddSprite and FreeSprite take slots from a free
 * list and return them; Build collects the slots in use, sorts them if asked, and packs their
 * corners and colors at the front of the vertex buffer. Changes to sprites show only after the
 * next Build. A slot's free flag and its place on the free list have to agree, or a slot is lost
 * or handed out twice.
 */
#include "engine/render/SpriteBatch.h"

#include "engine/core/Matrix4.h"
#include "engine/render/CameraHandle.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderObject.h"
#include "engine/render/Vertex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint32_t kSpriteMeshFlags = MESH_DYNAMIC | MESH_LIST | MESH_PLAIN;
constexpr std::uint32_t kSpriteRenderFlags = 0x88480;

// Clamps to 0..255 and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint32_t Channel(float c)
{
    if (c >= 1.0f)
        return 255;
    // The negated test also sends NaN to 0, which the conversion below could not handle.
    if (!(c > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
}

// Farthest first; a depth that is not a number sorts last, so the order stays strict.
float SortKey(const Sprite* sprite)
{
    return std::isnan(sprite->depth) ? -std::numeric_limits<float>::infinity() : sprite->depth;
}

} // namespace

// Alpha takes the top byte and blue the lowest, so opaque red becomes 0xFFFF0000.
std::uint32_t ColorToARGB(const Color& color)
{
    return Channel(color.a) << 24 | Channel(color.r) << 16 | Channel(color.g) << 8 | Channel(color.b);
}

SpriteBatch::SpriteBatch(std::uint32_t count, const cResourceObjectPtr<Shader>& shader)
    : m_sprites(count)
    , m_draw_list(count, nullptr)
    , m_count(count)
    , m_shader(shader)
{
    CreateMesh();
    // Slots are taken from the back, so a batch of 3 hands out index 2 first.
    for (std::uint32_t i = 0; i < count; ++i)
        m_free.push_back(i);
}

// The draw list starts empty because its pointers would lead into the source's sprites, and the
// mesh is made anew, so the copy needs its own Build before it draws.
SpriteBatch::SpriteBatch(const SpriteBatch& source, SpriteCopy copy)
    : m_sort(source.m_sort)
    , m_free(source.m_free)
    , m_sprites(copy == SpriteCopy::WithSprites ? source.m_sprites : std::vector<Sprite>(source.m_count))
    , m_draw_list(source.m_count, nullptr)
    , m_count(source.m_count)
    , m_shader(source.m_shader)
    , m_center(source.m_center)
{
    CreateMesh();
    // With 4 slots and a source free list of 0 and 1, slots 2 and 3 are added. A copy made with
    // sprites skips this, as its flags and list were copied together.
    if (copy == SpriteCopy::Empty && m_free.size() < m_count) {
        // The slots the source had in use are free here too; left off the free list they
        // could never be taken again.
        std::vector<bool> listed(m_count, false);
        for (std::uint32_t index : m_free)
            listed[index] = true;
        for (std::uint32_t i = 0; i < m_count; ++i) {
            if (!listed[i])
                m_free.push_back(i);
        }
    }
}

SpriteBatch::~SpriteBatch() = default;

// Reads m_count and m_shader, so constructors must set both before calling it. Each sprite takes 4
// vertices and 6 indices.
void SpriteBatch::CreateMesh()
{
    m_mesh = new Mesh("sprites", 4 * m_count, 6 * m_count, kSpriteMeshFlags);
    m_render_object = std::make_unique<RenderObject>(cResourceObjectPtr<Mesh>(m_mesh), kSpriteRenderFlags);
    m_render_object->m_draw_with_color = false;
    m_render_object->SetShader(m_shader);
    if (m_count == 0)
        return;

    std::vector<std::uint32_t> indices(6 * static_cast<std::size_t>(m_count));
    for (std::uint32_t k = 0; k < m_count; ++k) {
        const std::uint32_t b = 4 * k;
        // Two triangles share the edge from b + 1 to b + 2; sprite 1 uses 4, 5, 6 and 6, 5, 7.
        const std::uint32_t quad[6] = { b, b + 1, b + 2, b + 2, b + 1, b + 3 };
        std::copy(std::begin(quad), std::end(quad), indices.begin() + 6 * static_cast<std::ptrdiff_t>(k));
    }
    m_mesh->GetIndexBuffer()->Write(0, 6 * m_count, 4, indices.data());

    VertexBufferHandle& vertices = *m_mesh->GetVertexBuffer();
    auto* v = static_cast<Vertex*>(vertices.Lock(0, 4 * m_count));
    for (std::uint32_t k = 0; k < m_count; ++k) {
        Vertex* quad = v + 4 * static_cast<std::size_t>(k);
        // Build never rewrites these coordinates, so its corner order must match: left bottom,
        // left top, right bottom, right top, with v growing along the up axis.
        quad[0].u = 0.0f, quad[0].v = 0.0f;
        quad[1].u = 0.0f, quad[1].v = 1.0f;
        quad[2].u = 1.0f, quad[2].v = 0.0f;
        quad[3].u = 1.0f, quad[3].v = 1.0f;
    }
    vertices.Unlock();
}

// The member is kept as well because copies of the batch build their render object from it.
void SpriteBatch::SetShader(const cResourceObjectPtr<Shader>& shader)
{
    m_shader = shader;
    m_render_object->SetShader(shader);
}

std::uint32_t SpriteBatch::AddSprite(const Vector3& position, float size, const Color& color)
{
    if (m_free.empty())
        return 0;
    // The slot freed last is reused first.
    const std::uint32_t index = m_free.back();
    m_free.pop_back();
    Sprite& sprite = m_sprites[index];
    sprite.free = 0;
    sprite.position = position;
    sprite.size = size;
    sprite.color = color;
    // A reused slot may still hold the angle of its previous sprite.
    sprite.angle = 0.0f;
    return index;
}

void SpriteBatch::FreeSprite(std::uint32_t index)
{
    // Freeing a slot twice would list it twice, and two later sprites would then share it.
    if (index >= m_count || m_sprites[index].free != 0)
        return;
    m_sprites[index].free = 1;
    m_free.push_back(index);
}

void SpriteBatch::Build()
{
    m_render_object->Update(AnimationStep::None);

    Vector3 eye;
    Matrix4 view;
    if (CameraHandle* camera = CameraHandle::GetCurrent()) {
        eye = (*camera)->m_position;
        view = (*camera)->m_view;
    }
    // After the transpose the first three rows hold the camera's axes, along which the corners are
    // spread so the squares face the viewer.
    view.Transpose();
    const Vector3 right { view(0, 0), view(0, 1), view(0, 2) };
    const Vector3 up { view(1, 0), view(1, 1), view(1, 2) };
    const Vector3 forward { view(2, 0), view(2, 1), view(2, 2) };
    m_center = Vector3 {};

    std::uint32_t n = 0;
    for (Sprite& sprite : m_sprites) {
        if (sprite.free != 0)
            continue;
        // Depth is the distance along the forward axis, not the straight distance to the eye, and
        // is left stale when sorting is off.
        if (m_sort) {
            const Vector3 d = eye - sprite.position;
            sprite.depth = forward.x * d.x + forward.y * d.y + forward.z * d.z;
        }
        m_draw_list[n++] = &sprite;
    }
    // Only the first n entries belong to this build; those behind may be null or left from an
    // earlier one.
    if (m_sort)
        std::sort(m_draw_list.begin(), m_draw_list.begin() + n,
            [](const Sprite* a, const Sprite* b) { return SortKey(a) > SortKey(b); });

    if (n > 0) {
        VertexBufferHandle& vertices = *m_mesh->GetVertexBuffer();
        auto* out = static_cast<Vertex*>(vertices.Lock(0, 4 * n));
        for (std::uint32_t i = 0; i < n; ++i) {
            const Sprite& sprite = *m_draw_list[i];
            const Vector3& p = sprite.position;
            const float s = sprite.size;
            // Size is half a side for unit axes: size 2 gives a square 4 wide.
            Vector3 corners[4] = {
                p - (right + up) * s,
                p + (up - right) * s,
                p + (right - up) * s,
                p + (right + up) * s,
            };
            // The offset from the center is turned, not the corner itself, so the sprite spins in
            // place. Tiny angles skip the matrix work.
            if (std::fabs(sprite.angle) > 0.00001f) {
                Matrix4 turn;
                turn.Rotate(forward, sprite.angle);
                for (Vector3& corner : corners) {
                    Vector3 turned;
                    TransformPoint(turned, corner - p, turn);
                    corner = p + turned;
                }
            }
            const std::uint32_t argb = ColorToARGB(sprite.color);
            Vertex* quad = out + 4 * static_cast<std::size_t>(i);
            for (int c = 0; c < 4; ++c) {
                quad[c].x = corners[c].x;
                quad[c].y = corners[c].y;
                quad[c].z = corners[c].z;
                quad[c].diffuse = argb;
            }
            // Summed here and divided after the loop: centers at x = 2 and x = 4 give 3. With
            // nothing drawn the center stays at the origin.
            m_center = m_center + p;
        }
        vertices.Unlock();
        m_center = m_center * (1.0f / static_cast<float>(n));
    }
    m_drawn = n;
    // Quads are packed from the front whatever their slots, so 3 live sprites need exactly the
    // first 18 indices, and none gives 0.
    m_mesh->SetIndexCount(6 * n);
    // The update above counted the triangles of the previous build; the draw that follows this
    // build must cover exactly the sprites written now, or stale quads of sprites freed since
    // would show for a frame.
    m_render_object->RefreshPrimitiveCount();
}
