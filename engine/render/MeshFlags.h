#pragma once

#include <cstdint>

// The flags word of a mesh, stored as it stands in model files and merged into the render
// flags of every render object made from the mesh.
constexpr std::uint32_t MESH_PLAIN = 0x1;
constexpr std::uint32_t MESH_MORPH = 0x2;
constexpr std::uint32_t MESH_SKINNED = 0x4;
constexpr std::uint32_t MESH_LIST = 0x8;
constexpr std::uint32_t MESH_STRIP = 0x10;
constexpr std::uint32_t MESH_READ_CLEARED = 0x40000; // never survives a read from a stream
constexpr std::uint32_t MESH_DYNAMIC = 0x100000;
constexpr std::uint32_t MESH_TRANSFORM_KEYS = 0x10000000;
constexpr std::uint32_t MESH_COLOR_KEYS = 0x20000000;

// Any of these makes a render object advance its animation controller.
constexpr std::uint32_t MESH_ANIMATED = MESH_MORPH | MESH_SKINNED | MESH_TRANSFORM_KEYS | MESH_COLOR_KEYS;
