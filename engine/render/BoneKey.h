#pragma once

#include "engine/core/Vector3.h"
#include "engine/render/AnimationMath.h"

// One pose of a bone or of a keyed transform, 40 bytes as model files store it. The scale
// values are in file order: the first one scales a bone's third matrix row.
struct BoneKey {
    Vector3 position;
    Quaternion rotation;
    float scale[3] { 1.0f, 1.0f, 1.0f };
};

static_assert(sizeof(BoneKey) == 40);
