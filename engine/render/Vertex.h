#pragma once

#include <cstddef>
#include <cstdint>

// The engine's one vertex: position, normal, ARGB diffuse colour (alpha in the top byte) and
// one texture coordinate pair; 36 bytes, format code 0x152.
struct Vertex {
    float x { 0.0f };
    float y { 0.0f };
    float z { 0.0f };
    float nx { 0.0f };
    float ny { 0.0f };
    float nz { 0.0f };
    std::uint32_t diffuse { 0 };
    float u { 0.0f };
    float v { 0.0f };
};

static_assert(sizeof(Vertex) == 36);
static_assert(offsetof(Vertex, diffuse) == 24 && offsetof(Vertex, u) == 28);

constexpr std::uint32_t VERTEX_FORMAT = 0x152;

// Index widths.
constexpr std::uint32_t INDEX_FORMAT_AUTO = 0;
constexpr std::uint32_t INDEX_FORMAT_16 = 1;
constexpr std::uint32_t INDEX_FORMAT_32 = 2;
