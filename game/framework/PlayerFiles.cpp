/*
 * Reduces whole-file reads and writes to a bool, and writes and checks the header that starts a
 * file.
 */
#include "game/framework/PlayerFiles.h"

#include "engine/core/FileHelpers.h"

#include <vector>

namespace GameFramework {

bool ReadPlayerFile(const std::string& path, cMemoryStream& out)
{
    return ReadWholeFile(path, out) == FileReadResult::Read;
}

bool WritePlayerFile(const std::string& path, cMemoryStream& data)
{
    return SaveFileAtomically(path, data.GetData(), data.GetSize());
}

void WriteFileHeader(cStream& stream, const std::string& magic, std::int32_t version)
{
    stream.Write(magic.data(), static_cast<std::uint32_t>(magic.size()));
    WriteValue(stream, version);
}

bool ReadFileHeader(cStream& stream, const std::string& magic, std::int32_t version)
{
    std::vector<char> stored(magic.size());
    // A file shorter than the magic is refused before anything is compared.
    if (stream.Read(stored.data(), static_cast<std::uint32_t>(stored.size())) != stored.size()) {
        return false;
    }
    // The version is read only after the magic matched. On success the stream stands at the body:
    // with a magic of 5 bytes, at offset 9.
    std::int32_t storedVersion = 0;
    return std::string(stored.begin(), stored.end()) == magic && ReadValue(stream, storedVersion)
        && storedVersion == version;
}

} // namespace GameFramework
