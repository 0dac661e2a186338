#pragma once

#include "engine/core/StringUtils.h"
#include "game/framework/ProfileBase.h"

#include <map>
#include <memory>
#include <string>

namespace GameFramework {

class ProfileCreator;

// Why ProfileList::Create or ProfileList::Rename refused a name.
enum class ProfileNameCheck {
    Accepted,
    Empty,
    TooLong,
    // A line break or another control character: a typed backslash and "n" become one when
    // the typed text is converted, and neither belongs in a name or a file name.
    ControlCharacter,
    // Another listed profile's name gives the same file name.
    FileNameTaken,
};

// All profiles of the list file, by name, with the current one. The list file holds the names
// and the current name; each profile keeps its own file (ProfileBase). Files are read when the
// list is made and written by every change, whole and in one step each, so nothing is held open
// between saves.
class ProfileList
{
public:
    using Map = std::map<WString, std::unique_ptr<ProfileBase>>;

    // Reads the list file, or writes an empty one when it is missing or refused.
    explicit ProfileList(ProfileCreator& creator);
    // Writes the current profile's file.
    ~ProfileList();
    ProfileList(const ProfileList&) = delete;
    ProfileList& operator=(const ProfileList&) = delete;

    // False when there is no list file or it was refused (kept aside and logged); the map is
    // then empty.
    bool Load();
    // The list file, then the current profile's file. False when either could not be written.
    bool Save();

    // Saves the profile that was current, makes the named one current and loads (or creates)
    // its file, then saves the list. False when no profile has the name.
    bool Select(const WString& name);
    // A new profile under the name, not current. None when the name is listed already, or
    // CheckName refuses it.
    ProfileBase* Create(const WString& name);
    // True without a change for the same name or an unlisted old name; false when the new name
    // is listed or refused.
    bool Rename(const WString& oldName, const WString& newName);
    // Makes the next profile in name order current (else the previous one; with none left,
    // none) before the profile goes, with its file.
    bool Delete(const WString& name);
    void DeleteAll();

    // Whether `name` may be given to a profile. `renamed` is the profile that gives up its
    // name for it, whose own file name does not count as taken.
    ProfileNameCheck CheckName(const WString& name, const ProfileBase* renamed = nullptr) const;

    ProfileBase* GetCurrent() const { return m_current; }
    ProfileBase* FindProfile(const WString& name) const;
    const Map& GetProfiles() const { return m_profiles; }

    std::string GetFilePath() const;

private:
    std::unique_ptr<ProfileBase> MakeProfile(const WString& name);
    void AdoptOrphanedFile();

    ProfileCreator& m_creator;
    Map m_profiles;
    ProfileBase* m_current { nullptr };
};

} // namespace GameFramework
