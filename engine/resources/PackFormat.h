#pragma once

// The pack file: the magic "TQMX"; the header method name (a string; empty = stored); the
// header size (u32) and the header block, which decodes to three string lists (methods, types,
// names); the entry count (u32) and one 20-byte entry per resource; then the data blocks, in
// entry order, without gaps. Integers are u32 little-endian, offsets count from the file's
// start.

#include <cstdint>
#include <string>
#include <vector>

class cStream;

constexpr std::uint32_t PACK_MAGIC = 0x584D5154; // "TQMX"
constexpr std::uint32_t PACK_ENTRY_BYTES = 20;

struct PackEntry {
    std::uint32_t offset { 0 };
    std::uint32_t size { 0 };
    std::uint32_t typeIndex { 0 };
    std::uint32_t nameIndex { 0 };
    std::uint32_t methodIndex { 0 };
};

struct PackIndex {
    std::vector<std::string> methods;
    std::vector<std::string> types;
    std::vector<std::string> names;
    std::vector<PackEntry> entries;
};

// Reads everything but the data blocks from the pack's start and checks it whole: every count
// and length against the bytes left, every index against its list, every block against the
// file's end. False, with the reason in `error` and `out` empty, for anything that does not
// hold; a damaged pack is refused as a whole rather than mounted in part.
bool ReadPackIndex(cStream& pack, PackIndex& out, std::string& error);

// The directory as it is stored.
void WritePackEntries(cStream& out, const std::vector<PackEntry>& entries);
