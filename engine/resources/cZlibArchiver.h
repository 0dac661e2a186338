#pragma once

#include "engine/resources/cArchiverMethod.h"

// "Zlib": a u32 little-endian byte count of the raw data, then one zlib stream of it at
// zlib's default level.
class cZlibArchiver final : public cArchiverMethod
{
public:
    const char* GetName() const override { return "Zlib"; }
    // Fails (and logs) when the output does not fit into the raw size plus 996 bytes, which
    // happens to large data that does not compress; the archiver then stores it.
    bool Compress(cStream& in, cStream& out) override;
    // The stored count only bounds the output: a count the block could not decode to (more
    // than 1032 bytes per packed byte) is refused before anything is allocated, the output
    // grows with what zlib really decodes, and it is cut to that length.
    bool Uncompress(cStream& in, cMemoryStream& out) override;
};
