#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace GameFramework {

class ProfileBase;
class TopScore;

// How the game plugs its own record types into the framework's player files: it makes the
// profiles and the score tables, and fixes the folder and the header of the list files.
class ProfileCreator
{
public:
    ProfileCreator(std::string folder, std::string signature, std::int32_t version)
        : m_folder(std::move(folder))
        , m_signature(std::move(signature))
        , m_version(version)
    {}
    virtual ~ProfileCreator() = default;

    virtual std::unique_ptr<ProfileBase> CreateProfile() = 0;
    virtual std::unique_ptr<TopScore> CreateTopScore() = 0;

    // The per-user folder every player file lives under.
    const std::string& GetFolder() const { return m_folder; }
    // Magic and version of the profile-list file and of the top-score file.
    const std::string& GetSignature() const { return m_signature; }
    std::int32_t GetVersion() const { return m_version; }

private:
    std::string m_folder;
    std::string m_signature;
    std::int32_t m_version { 0 };
};

} // namespace GameFramework
