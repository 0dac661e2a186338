/*
 * Save and Load pass a table's three base fields through the stream in one shared order.
 */
#include "game/framework/TopScore.h"

#include "engine/core/cStream.h"

namespace GameFramework {

void TopScore::Save(cStream& stream)
{
    WriteValue(stream, m_reserved64);
    WriteWString(stream, m_name);
    WriteValue(stream, m_score);
}

bool TopScore::Load(cStream& stream)
{
    std::uint64_t reserved = 0;
    WString name;
    float score = 0.0f;
    if (!ReadValue(stream, reserved) || !ReadWString(stream, name) || !ReadValue(stream, score)) {
        return false;
    }
    // Assigned only after all three reads succeeded, so a short stream leaves the table unchanged.
    m_reserved64 = reserved;
    m_name = std::move(name);
    m_score = score;
    return true;
}

} // namespace GameFramework
