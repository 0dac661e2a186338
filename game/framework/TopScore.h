#pragma once

#include "engine/core/StringUtils.h"

#include <cstdint>

class cStream;

namespace GameFramework {

// One score table of the top-score file as the framework sees it: it writes and reads itself,
// and compares with another by its score. The game's table adds its own data after these
// fields.
class TopScore
{
public:
    TopScore() = default;
    virtual ~TopScore() = default;
    TopScore(const TopScore&) = delete;
    TopScore& operator=(const TopScore&) = delete;

    virtual void Save(cStream& stream);
    // False when the table is damaged; the table must then be left as it was.
    virtual bool Load(cStream& stream);
    virtual bool Less(const TopScore& other) const { return m_score < other.m_score; }

    // Written and read back as they are; the game's table leaves them at their first values.
    std::uint64_t m_reserved64 { 0 };
    WString m_name;
    float m_score { 0.0f };
};

} // namespace GameFramework
