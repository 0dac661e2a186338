/*
 * Reads and writes the directory of a pack. ReadPackIndex goes through the stream in stored order,
 * because entries can be checked only against lists already read. A failed check goes through
 * Refuse, so a caller gets either a complete index or an empty one.
 */
#include "engine/resources/PackFormat.h"

#include "engine/core/cMemoryStream.h"
#include "engine/core/cStream.h"
#include "engine/resources/cArchiver.h"

namespace {

bool Refuse(PackIndex& out, std::string& error, const char* reason)
{
    // Lists or entries may have been filled before the failure.
    out = PackIndex();
    error = reason;
    return false;
}

bool ReadEntry(cStream& pack, PackEntry& entry)
{
    // The field order must match WritePackEntries.
    return ReadValue(pack, entry.offset) && ReadValue(pack, entry.size) && ReadValue(pack, entry.typeIndex)
        && ReadValue(pack, entry.nameIndex) && ReadValue(pack, entry.methodIndex);
}

} // namespace

bool ReadPackIndex(cStream& pack, PackIndex& out, std::string& error)
{
    out = PackIndex();
    pack.Seek(0, SEEK_FROM_START);
    const std::uint64_t fileSize = pack.GetSize();

    std::uint32_t magic = 0;
    if (!ReadValue(pack, magic) || magic != PACK_MAGIC) {
        return Refuse(out, error, "not a pack file");
    }
    std::string headerMethod;
    std::uint32_t headerSize = 0;
    if (!ReadString(pack, headerMethod) || !ReadValue(pack, headerSize) || headerSize > pack.GetBytesLeft()) {
        return Refuse(out, error, "truncated header");
    }
    cMemoryStream encoded;
    // headerSize was checked against the bytes left, so a damaged length cannot cause a huge
    // allocation.
    encoded.SetSize(headerSize);
    if (pack.Read(encoded.GetData(), headerSize) != headerSize) {
        return Refuse(out, error, "truncated header");
    }
    cMemoryStream header;
    if (!cArchiver::Instance()->Decompress(encoded, header, headerMethod)) {
        return Refuse(out, error, "header does not decode");
    }
    header.Seek(0, SEEK_FROM_START);
    if (!ReadStringVector(header, out.methods) || !ReadStringVector(header, out.types)
        || !ReadStringVector(header, out.names)) {
        return Refuse(out, error, "damaged header lists");
    }

    std::uint32_t count = 0;
    // The count is bounded at 20 bytes per entry before the resize: 100 bytes left hold 5 entries
    // at most.
    if (!ReadCount(pack, count, PACK_ENTRY_BYTES)) {
        return Refuse(out, error, "directory longer than the file");
    }
    out.entries.resize(count);
    for (PackEntry& entry : out.entries) {
        if (!ReadEntry(pack, entry)) {
            return Refuse(out, error, "directory longer than the file");
        }
        if (entry.typeIndex >= out.types.size() || entry.nameIndex >= out.names.size()
            || entry.methodIndex >= out.methods.size()) {
            return Refuse(out, error, "entry index outside its list");
        }
        // Added in 64 bits: offset 4294967290 with size 10 gives 4294967300, while 32 bits would
        // wrap to 4 and pass.
        if (std::uint64_t { entry.offset } + entry.size > fileSize) {
            return Refuse(out, error, "entry past the end of the file");
        }
    }
    return true;
}

void WritePackEntries(cStream& out, const std::vector<PackEntry>& entries)
{
    // The length depends only on the count, 4 + 20 * 3 = 64 bytes for three entries, so a
    // directory can be written again over its first copy.
    WriteValue(out, static_cast<std::uint32_t>(entries.size()));
    for (const PackEntry& entry : entries) {
        WriteValue(out, entry.offset);
        WriteValue(out, entry.size);
        WriteValue(out, entry.typeIndex);
        WriteValue(out, entry.nameIndex);
        WriteValue(out, entry.methodIndex);
    }
}
