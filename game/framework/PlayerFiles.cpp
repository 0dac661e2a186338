#include "game/framework/PlayerFiles.h"

#include "engine/core/DirectoryListing.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cLog.h"

#include <vector>

namespace GameFramework {

namespace {

bool FileExists(const std::string& path) { return !DirectoryListing(path).GetFiles().empty(); }

// Enough for a player's mistakes to pile up without ever filling the folder.
constexpr int MaxDamagedCopies { 20 };

} // namespace

bool ReadPlayerFile(const std::string& path, cMemoryStream& out)
{
    out.SetSize(0);
    if (!FileExists(path)) {
        return false;
    }
    cFileStream file(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    if (!file.IsOpen()) {
        return false;
    }
    out.Load(file);
    return true;
}

bool WritePlayerFile(const std::string& path, cMemoryStream& data)
{
    return SaveFileAtomically(path, data.GetData(), data.GetSize());
}

std::string KeepDamagedFile(const std::string& path, cMemoryStream& bytes, const char* what)
{
    std::string aside = path + ".damaged";
    for (int copy = 2; FileExists(aside) && copy <= MaxDamagedCopies; ++copy) {
        aside = path + ".damaged" + ToString<int>(copy);
    }
    // With every name taken the last one is overwritten: the newest damage is the likeliest
    // to be asked about.
    if (!SaveFileAtomically(aside, bytes.GetData(), bytes.GetSize())) {
        LOG_ERROR("Player file %s is damaged (%s) and could not be kept aside", path.c_str(), what);
        return {};
    }
    LOG_WARNING("Player file %s is damaged (%s); kept as %s, starting from defaults", path.c_str(), what, aside.c_str());
    return aside;
}

void WriteFileHeader(cStream& stream, const std::string& magic, std::int32_t version)
{
    stream.Write(magic.data(), static_cast<std::uint32_t>(magic.size()));
    WriteValue(stream, version);
}

bool ReadFileHeader(cStream& stream, const std::string& magic, std::int32_t version)
{
    std::vector<char> stored(magic.size());
    if (stream.Read(stored.data(), static_cast<std::uint32_t>(stored.size())) != stored.size()) {
        return false;
    }
    std::int32_t storedVersion = 0;
    return std::string(stored.begin(), stored.end()) == magic && ReadValue(stream, storedVersion)
        && storedVersion == version;
}

} // namespace GameFramework
