#include "game/framework/ProfileList.h"

#include "engine/core/DirectoryListing.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "game/framework/PlayerFiles.h"
#include "game/framework/ProfileCreator.h"

#include <iterator>
#include <set>
#include <vector>

namespace GameFramework {

ProfileList::ProfileList(ProfileCreator& creator)
    : m_creator(creator)
{
    CreateDirectoryTree(m_creator.GetFolder() + "\\usersdata");
    if (!Load()) {
        Save();
    }
}

ProfileList::~ProfileList()
{
    if (m_current != nullptr) {
        m_current->WriteFile();
    }
    DeleteAll();
}

std::string ProfileList::GetFilePath() const
{
    return m_creator.GetFolder() + "\\usersdata\\profiles.pmf";
}

bool ProfileList::Load()
{
    const std::string path = GetFilePath();
    cMemoryStream stream;
    if (!ReadPlayerFile(path, stream) || stream.GetSize() == 0) {
        return false;
    }
    if (!ReadFileHeader(stream, m_creator.GetSignature(), m_creator.GetVersion())) {
        KeepDamagedFile(path, stream, "not a profile list of this version");
        return false;
    }
    // The whole file is read before any profile is made, so a damaged one changes nothing.
    std::uint32_t count = 0;
    std::vector<WString> names;
    bool whole = ReadCount(stream, count, sizeof(std::uint32_t));
    for (std::uint32_t i = 0; whole && i < count; ++i) {
        whole = ReadWString(stream, names.emplace_back());
    }
    WString currentName;
    whole = whole && ReadWString(stream, currentName);
    if (!whole) {
        KeepDamagedFile(path, stream, "damaged profile list");
        return false;
    }

    for (const WString& name : names) {
        // A name stored twice keeps the later profile; both would have read the same file.
        m_profiles.insert_or_assign(name, MakeProfile(name));
    }
    AdoptOrphanedFile();
    Select(currentName);
    return true;
}

void ProfileList::AdoptOrphanedFile()
{
    // A rename cut short by a program that removed the old file before it saved the list
    // leaves the list naming a file that was never written, while the progress sits in a file
    // no listed name owns. Only a pairing that cannot be wrong is made: one listed profile
    // without its file, one unowned profile file.
    const ProfileBase* missing = nullptr;
    std::set<std::string> owned;
    for (const auto& [name, profile] : m_profiles) {
        owned.insert(ProfileBase::MakeFileName(name) + ".prf");
        if (DirectoryListing(profile->GetFilePath()).GetFiles().empty()) {
            if (missing != nullptr) {
                return;
            }
            missing = profile.get();
        }
    }
    if (missing == nullptr) {
        return;
    }
    const std::string folder = m_creator.GetFolder() + "\\usersdata\\profiles";
    std::string orphan;
    const DirectoryListing listing(folder + "\\*.prf");
    for (const PathInfo& file : listing.GetFiles()) {
        if (!owned.contains(file.fullPath)) {
            if (!orphan.empty()) {
                return;
            }
            orphan = folder + "\\" + file.fullPath;
        }
    }
    cMemoryStream bytes;
    if (orphan.empty() || !ReadPlayerFile(orphan, bytes) || !WritePlayerFile(missing->GetFilePath(), bytes)) {
        return;
    }
    LOG_WARNING("Profile %s had no file; it takes over %s, which no listed profile owned",
        ToUtf8(missing->GetName()).c_str(), orphan.c_str());
    RemoveFile(orphan);
}

bool ProfileList::Save()
{
    cMemoryStream stream;
    WriteFileHeader(stream, m_creator.GetSignature(), m_creator.GetVersion());
    WriteValue(stream, static_cast<std::uint32_t>(m_profiles.size()));
    for (const auto& [name, profile] : m_profiles) {
        WriteWString(stream, name);
    }
    WriteWString(stream, m_current != nullptr ? m_current->GetName() : WString());
    bool saved = WritePlayerFile(GetFilePath(), stream);
    if (m_current != nullptr) {
        saved = m_current->WriteFile() && saved;
    }
    return saved;
}

bool ProfileList::Select(const WString& name)
{
    ProfileBase* profile = FindProfile(name);
    if (profile == nullptr) {
        return false;
    }
    if (m_current != nullptr) {
        m_current->WriteFile();
    }
    m_current = profile;
    m_current->LoadOrCreate();
    Save();
    return true;
}

ProfileNameCheck ProfileList::CheckName(const WString& name, const ProfileBase* renamed) const
{
    if (name.empty()) {
        return ProfileNameCheck::Empty;
    }
    for (const char16_t c : name) {
        if (c < 0x20 || c == 0x7F) {
            return ProfileNameCheck::ControlCharacter;
        }
    }
    const std::string fileName = ProfileBase::MakeFileName(name);
    if (fileName.size() > ProfileBase::MaxFileNameLength) {
        return ProfileNameCheck::TooLong;
    }
    for (const auto& [listed, profile] : m_profiles) {
        if (profile.get() != renamed && ProfileBase::MakeFileName(listed) == fileName) {
            return ProfileNameCheck::FileNameTaken;
        }
    }
    return ProfileNameCheck::Accepted;
}

ProfileBase* ProfileList::Create(const WString& name)
{
    if (m_profiles.contains(name)) {
        return nullptr;
    }
    if (const ProfileNameCheck check = CheckName(name); check != ProfileNameCheck::Accepted) {
        LOG_WARNING("Profile name refused (%s): %s",
            check == ProfileNameCheck::FileNameTaken          ? "its file is another profile's"
                : check == ProfileNameCheck::ControlCharacter ? "a control character"
                                                              : "empty or too long",
            ToUtf8(name).c_str());
        return nullptr;
    }
    std::unique_ptr<ProfileBase> created = MakeProfile(name);
    ProfileBase* profile = created.get();
    // A file no listed profile uses, left from a list that was lost: the new profile starts
    // afresh, and the old progress stays recoverable beside it.
    cMemoryStream orphan;
    if (ReadPlayerFile(profile->GetFilePath(), orphan)) {
        KeepDamagedFile(profile->GetFilePath(), orphan, "no listed profile owned it");
        profile->DeleteFile();
    }
    m_profiles.emplace(name, std::move(created));
    Save();
    return profile;
}

bool ProfileList::Rename(const WString& oldName, const WString& newName)
{
    const auto entry = m_profiles.find(oldName);
    if (oldName == newName || entry == m_profiles.end()) {
        return true;
    }
    if (m_profiles.contains(newName) || CheckName(newName, entry->second.get()) != ProfileNameCheck::Accepted) {
        return false;
    }
    ProfileBase* profile = entry->second.get();
    // Only the current profile's fields are in memory; any other would move its reset values
    // into the new file and lose what its old one held.
    if (profile != m_current) {
        profile->ReadFile();
    }
    const std::string oldPath = profile->GetFilePath();
    if (!profile->Rename(newName)) {
        return false;
    }
    auto node = m_profiles.extract(entry);
    node.key() = newName;
    m_profiles.insert(std::move(node));
    // The old file goes only once the saved list names the new one, so that a kill at any
    // moment leaves a list whose every name has its progress on disk. Names sharing a file
    // name share the file, which has just been written.
    if (Save() && profile->GetFilePath() != oldPath) {
        RemoveFile(oldPath);
    }
    return true;
}

bool ProfileList::Delete(const WString& name)
{
    const auto entry = m_profiles.find(name);
    if (entry == m_profiles.end()) {
        return false;
    }
    if (entry->second.get() == m_current) {
        if (std::next(entry) != m_profiles.end()) {
            Select(std::next(entry)->first);
        } else if (entry != m_profiles.begin()) {
            Select(std::prev(entry)->first);
        } else {
            m_current = nullptr;
        }
    }
    std::unique_ptr<ProfileBase> profile = std::move(entry->second);
    m_profiles.erase(entry);
    profile->DeleteFile();
    profile.reset();
    Save();
    return true;
}

void ProfileList::DeleteAll()
{
    m_current = nullptr;
    m_profiles.clear();
}

ProfileBase* ProfileList::FindProfile(const WString& name) const
{
    const auto found = m_profiles.find(name);
    return found != m_profiles.end() ? found->second.get() : nullptr;
}

std::unique_ptr<ProfileBase> ProfileList::MakeProfile(const WString& name)
{
    std::unique_ptr<ProfileBase> profile = m_creator.CreateProfile();
    profile->SetFolder(m_creator.GetFolder());
    profile->SetName(name);
    return profile;
}

} // namespace GameFramework
