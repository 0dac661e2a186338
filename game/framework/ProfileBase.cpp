/*
 * Saves a profile as header plus body and loads it in the same order, with hooks for the body that
 * do nothing by default. The path is built from m_folder and m_name on each use, so both must be
 * set before any file call, and changing the name changes which file is meant.
 */
#include "game/framework/ProfileBase.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/cMemoryStream.h"
#include "game/framework/PlayerFiles.h"

#include <utility>

namespace GameFramework {

ProfileBase::ProfileBase(std::string magic, std::int32_t version)
    : m_magic(std::move(magic))
    , m_version(version)
{}

void ProfileBase::LoadOrCreate()
{
    if (!ReadFile()) {
        WriteFile();
    }
}

bool ProfileBase::WriteFile()
{
    CreateDirectoryTree(m_folder + "\\usersdata\\profiles");
    cMemoryStream stream;
    WriteFileHeader(stream, m_magic, m_version);
    SaveBody(stream);
    return WritePlayerFile(GetFilePath(), stream);
}

void ProfileBase::SaveBody(cStream&)
{}

bool ProfileBase::LoadBody(cStream&)
{
    return true;
}

void ProfileBase::SetName(const WString& name)
{
    m_name = name;
}

bool ProfileBase::ReadFile()
{
    const std::string path = GetFilePath();
    cMemoryStream stream;
    if (!ReadPlayerFile(path, stream)) {
        return false;
    }
    // An empty file has nothing worth keeping, so no copy is made of it.
    if (stream.GetSize() == 0) {
        return false;
    }
    if (!ReadFileHeader(stream, m_magic, m_version)) {
        // The copy has to be made here, because LoadOrCreate writes over the file as soon as this
        // returns false.
        KeepDamagedFile(path, stream, "not a profile of this version");
        return false;
    }
    if (!LoadBody(stream)) {
        KeepDamagedFile(path, stream, "damaged profile body");
        return false;
    }
    return true;
}

void ProfileBase::DeleteFile()
{
    RemoveFile(GetFilePath());
}

bool ProfileBase::Rename(const WString& name)
{
    // The name changes first because WriteFile takes its path from it; a failed write puts the old
    // one back.
    WString oldName = std::exchange(m_name, name);
    if (!WriteFile()) {
        m_name = std::move(oldName);
        return false;
    }
    return true;
}

std::string ProfileBase::GetFilePath() const
{
    return m_folder + "\\usersdata\\profiles\\" + MakeFileName(m_name) + ".prf";
}

std::string ProfileBase::MakeFileName(const WString& name)
{
    std::string fileName;
    // "Al" has the units 65 and 108 and gives "65108", so only digits reach the path.
    for (const char16_t unit : name) {
        fileName += ToString<unsigned int>(unit);
    }
    return fileName;
}

} // namespace GameFramework
