#pragma once

#include "engine/core/cMemoryStream.h"

#include <string>

// How tests hand bytes to a reader and look at what a writer wrote.

// A memory stream holding `bytes`, at position 0, as a reader finds a file.
inline cMemoryStream StreamOf(const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_FROM_START);
    return stream;
}

// A memory stream holding `bytes`, left at its end as a writer leaves it.
inline cMemoryStream WrittenStreamOf(const std::string& bytes)
{
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return stream;
}

// Every byte of the stream, whatever its position.
inline std::string Bytes(cMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
