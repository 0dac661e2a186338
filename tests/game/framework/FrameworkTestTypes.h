#pragma once

#include "engine/core/cStream.h"
#include "game/framework/ProfileBase.h"
#include "game/framework/ProfileCreator.h"
#include "game/framework/TopScore.h"

#include <cstdint>
#include <memory>
#include <string>

// Small record types that let the framework's files be tested apart from the game's: a profile
// whose body is one number, and a table that is the base alone.
namespace frameworktest {

inline constexpr const char* ProfileMagic = "TSTPF";
inline constexpr std::int32_t ProfileVersion = 7;

class NumberProfile final : public GameFramework::ProfileBase
{
public:
    NumberProfile()
        : ProfileBase(ProfileMagic, ProfileVersion)
    {}

    void SaveBody(cStream& stream) override { WriteValue(stream, number); }
    bool LoadBody(cStream& stream) override { return ReadValue(stream, number); }

    std::int32_t number { 0 };
};

inline const WString DefaultTableName = u"fourteen units";

class NumberCreator final : public GameFramework::ProfileCreator
{
public:
    explicit NumberCreator(const std::string& folder)
        : ProfileCreator(folder, "ZKPMF", 116)
    {}

    std::unique_ptr<GameFramework::ProfileBase> CreateProfile() override { return std::make_unique<NumberProfile>(); }
    std::unique_ptr<GameFramework::TopScore> CreateTopScore() override
    {
        auto table = std::make_unique<GameFramework::TopScore>();
        // A name of its own tells a default table from one that was read.
        table->m_name = DefaultTableName;
        ++tablesMade;
        return table;
    }

    int tablesMade { 0 };
};

inline NumberProfile* AsNumber(GameFramework::ProfileBase* profile)
{
    return static_cast<NumberProfile*>(profile);
}

} // namespace frameworktest
