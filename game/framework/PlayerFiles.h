#pragma once

#include "engine/core/cMemoryStream.h"

#include <cstdint>
#include <string>

// What the player's files have in common: every one is read whole into memory and parsed from
// there, every one is written whole to a temporary file and renamed into place, and a file that
// is refused on load is copied aside before defaults are written over it, so that neither a
// crash, a full disk nor damage costs the player the progress it held.
namespace GameFramework {

// The whole file in `out`, at position 0. False, with nothing logged, when there is no such
// file: a player file that does not exist yet is normal. A file that exists but cannot be read
// is false too, logged, and protected from being saved over for the rest of the run.
bool ReadPlayerFile(const std::string& path, cMemoryStream& out);

// Replaces the file with the stream's bytes in one step; a failure is logged and leaves the
// previous file as it was.
bool WritePlayerFile(const std::string& path, cMemoryStream& data);

// The magic's bytes without a terminator, then the version as 4 bytes.
void WriteFileHeader(cStream& stream, const std::string& magic, std::int32_t version);
// True when the stream starts with exactly that magic and version.
bool ReadFileHeader(cStream& stream, const std::string& magic, std::int32_t version);

} // namespace GameFramework
