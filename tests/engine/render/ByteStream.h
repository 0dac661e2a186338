#pragma once

#include "engine/core/cMemoryStream.h"

#include <string>

// A memory stream holding `bytes`, at position 0: how the reader tests hand a file to a reader.
inline cMemoryStream StreamOf(const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_FROM_START);
    return stream;
}
