#pragma once

#include "engine/render/BoneKey.h"
#include "engine/render/MeshController.h"

#include <vector>

// One transform key per stored frame. The keys travel with every clone, but nothing reads an
// interpolated transform from them: the controller only tells its target that its bounds may
// have moved.
class TransformKeyController final : public MeshController
{
public:
    TransformKeyController() = default;

    void Update() override;
    MeshController* Clone(RenderObject* owner) const override;

    void ResizeKeys(std::size_t count) { m_keys.assign(count, BoneKey {}); }
    BoneKey* GetKeyData() { return m_keys.data(); }
    const std::vector<BoneKey>& GetKeys() const { return m_keys; }

private:
    TransformKeyController(const TransformKeyController&) = default;

    std::vector<BoneKey> m_keys;
};
