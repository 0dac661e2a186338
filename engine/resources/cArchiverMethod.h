#pragma once

class cMemoryStream;
class cStream;

// One named way of encoding a block of bytes. The name is stored in packs, so it is part of
// the file format and must never change for a method that has written packs.
class cArchiverMethod
{
public:
    virtual const char* GetName() const = 0;
    virtual ~cArchiverMethod() = default;
    // Both read the whole of `in` from its start and write into `out`, which callers give as a
    // fresh, empty memory stream. False leaves `out` as it was.
    virtual bool Compress(cStream& in, cStream& out) = 0;
    // Decodes into the memory block itself, so nothing is copied after the decoding.
    virtual bool Uncompress(cStream& in, cMemoryStream& out) = 0;
};
