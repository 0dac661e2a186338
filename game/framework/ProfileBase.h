#pragma once

#include "engine/core/StringUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>

class cStream;

namespace GameFramework {

// The framework's part of a player profile: the name, and the file the profile is kept in. The
// game's profile adds its fields by writing and reading the body after the file's header.
class ProfileBase
{
public:
    ProfileBase(std::string magic, std::int32_t version);
    virtual ~ProfileBase() = default;

    // Reads the file; when there is none, or it is refused, writes one from the fields as they
    // are.
    virtual void LoadOrCreate();
    // The header and the body, saved whole in place of the old file. False (logged) when the
    // file could not be written; the old one is then left as it was.
    virtual bool WriteFile();
    virtual void SaveBody(cStream& stream);
    // False when the body is damaged; the fields must then be left as they were.
    virtual bool LoadBody(cStream& stream);
    virtual void SetName(const WString& name);

    // False when there is no file or it was refused. A refused file (wrong magic or version,
    // damaged body) is kept aside and logged.
    bool ReadFile();
    void DeleteFile();
    // Stores the new name without SetName, so the fields stay as they are, and writes the file
    // under the new name. The old file stays: the owner removes it once nothing names it any
    // more. False, with the old name kept, when the new file could not be written.
    bool Rename(const WString& name);

    // folder + "\usersdata\profiles\" + the file name + ".prf".
    std::string GetFilePath() const;
    // The decimal text of every UTF-16 unit of the name, one after another. Different names can
    // give the same file name (the units 49, 50 and the single unit 4950 both give "4950");
    // the profile list refuses a second name whose file name is already used.
    static std::string MakeFileName(const WString& name);
    // Longest file name a profile may take: the file system's 255 bytes less the ".prf" and
    // the suffixes of the temporary and the damaged copies made beside it.
    static constexpr std::size_t MaxFileNameLength { 200 };

    const WString& GetName() const { return m_name; }
    const std::string& GetFolder() const { return m_folder; }
    void SetFolder(const std::string& folder) { m_folder = folder; }

protected:
    WString m_name;
    std::string m_folder;

private:
    std::string m_magic;
    std::int32_t m_version { 0 };
};

} // namespace GameFramework
