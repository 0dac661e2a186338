#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/cSharedPtr.h"
#include "engine/render/AnimationController.h"
#include "engine/render/IndexBufferHandle.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderInstance.h"
#include "engine/render/VertexBufferHandle.h"
#include "engine/resources/cResourceObjectPtr.h"

#include <cstdint>
#include <vector>

class MeshController;
class Shader;

// Render flags; the mesh's flags are merged in at construction.
constexpr std::uint32_t RENDER_BOUNDS_FROM_VERTICES = 0x1; // with RENDER_BOUNDS_EVERY_UPDATE
constexpr std::uint32_t RENDER_LIGHTING = 0x40;
// A pair that SetFlags keeps exclusive; construction sets the second. Neither changes how the
// object updates or draws: they, 0x80 and 0x800 are carried for the owners.
constexpr std::uint32_t RENDER_PAIR_FIRST = 0x200;
constexpr std::uint32_t RENDER_PAIR_SECOND = 0x400;
constexpr std::uint32_t RENDER_CULL_CLOCKWISE = 0x2000;
constexpr std::uint32_t RENDER_TWO_SIDED = 0x4000;
constexpr std::uint32_t RENDER_BOUNDS_EVERY_UPDATE = 0x8000;

// How far RenderObject::Update moves the animation: by the frame clock's time, or not at all
// (the current frame, the deformed vertices and the bounds are recomputed where they stand).
enum class AnimationStep {
    FrameTime,
    None,
};

// One drawable instance of a mesh: its own clones of the mesh's controllers, its own animation
// controller, shader instance, box and colour. The buffers are the mesh's unless a controller
// deforms them, in which case the object holds private copies. The owner sets the world
// transform on the render system before Render.
class RenderObject
{
public:
    // An empty holder gives an object that draws nothing.
    explicit RenderObject(const cResourceObjectPtr<Mesh>& mesh = {}, std::uint32_t flags = 0);
    // Shares the mesh (and whatever buffers no controller deforms), with the source's render
    // flags and animation state, its own shader instance over the source's shader, and white.
    RenderObject(const RenderObject& other);
    RenderObject& operator=(const RenderObject&) = delete;
    virtual ~RenderObject();

    void SetFlags(std::uint32_t bits);
    void ClearFlags(std::uint32_t bits);
    void SetShader(const cResourceObjectPtr<Shader>& shader);
    // The box's local corners from the vertices the indices reach, placed with `world`.
    void UpdateBounds(const Matrix4& world);
    // Copies the box when one is given; either way the bounds count as changed.
    void SetBoundingBox(const BoundingBox* box);
    // The per-frame step: shader animation, animation controller, controllers and bounds.
    void Update(AnimationStep step = AnimationStep::FrameTime);
    // Draws with the current world transform; nothing without geometry.
    void Render();
    // Recounts the triangles from the mesh's index count, for owners that change that count
    // between Update and Render.
    void RefreshPrimitiveCount();

    const cResourceObjectPtr<Mesh>& GetMesh() const { return m_mesh; }
    const cSharedPtr<VertexBufferHandle>& GetVertexBuffer() const { return m_vertex_buffer; }
    const cSharedPtr<IndexBufferHandle>& GetIndexBuffer() const { return m_index_buffer; }
    const std::vector<MeshController*>& GetControllers() const { return m_controllers; }
    std::uint32_t GetPrimitiveCount() const { return m_primitive_count; }
    ShaderInstance& GetShaderInstance() { return m_shader; }

    std::uint32_t m_render_flags { 0 };
    AnimationController m_animation;
    BoundingBox m_box;
    bool m_bounds_changed { false };
    bool m_draw_with_color { true };
    Color m_color { 1.0f, 1.0f, 1.0f, 1.0f };

private:
    void CloneControllers();
    void RunControllersAtFrameZero();
    void ComputeLocalBounds();

    // Declared first so that it goes last: the buffers and clones may belong to it.
    cResourceObjectPtr<Mesh> m_mesh;
    cSharedPtr<VertexBufferHandle> m_vertex_buffer;
    cSharedPtr<IndexBufferHandle> m_index_buffer;
    std::vector<MeshController*> m_controllers;
    std::uint32_t m_primitive_count { 0 };
    ShaderInstance m_shader;
};
