#pragma once

#include <cstdint>

class RenderObject;

// Animates one render object from the animation data of its mesh. A mesh holds prototypes
// (no owner, never run); each render object clones them, and each frame sets the stored frame,
// the next stored frame and the blend between them, lets every clone compute (Update) and then
// write its result into the object (Apply). Neither allocates.
class MeshController
{
public:
    MeshController() = default;
    virtual void Update() {}
    virtual void Apply() {}
    virtual bool NeedsOwnVertexBuffer() const { return false; }
    virtual bool NeedsOwnIndexBuffer() const { return false; }
    virtual ~MeshController() = default;
    // A new controller of the same kind with copies of all its data, bound to `owner`, at
    // frame 0 with blend 0.
    virtual MeshController* Clone(RenderObject* owner) const = 0;

    // Stored-frame indexes, already clamped to the stored frames by the animation controller.
    void SetFrames(std::uint32_t frame, std::uint32_t nextFrame, float blend)
    {
        m_frame = frame;
        m_next_frame = nextFrame;
        m_blend = blend;
    }
    std::uint32_t GetFrame() const { return m_frame; }
    std::uint32_t GetNextFrame() const { return m_next_frame; }
    float GetBlend() const { return m_blend; }
    RenderObject* GetOwner() const { return m_owner; }
    RenderObject* GetTarget() const { return m_target; }

protected:
    MeshController(const MeshController&) = default;
    MeshController& operator=(const MeshController&) = default;
    // The part of a clone that every kind shares.
    void BindClone(RenderObject* owner)
    {
        m_owner = owner;
        m_target = owner;
        SetFrames(0, 0, 0.0f);
    }

    RenderObject* m_owner { nullptr };
    std::uint32_t m_frame { 0 };
    std::uint32_t m_next_frame { 0 };
    float m_blend { 0.0f };
    RenderObject* m_target { nullptr };
};
