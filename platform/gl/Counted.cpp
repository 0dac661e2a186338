/*
 * Drops one reference; the object deletes itself at zero, so the count is copied out first.
 */
#include "platform/DDraw7.h"

namespace platform {

std::uint32_t Counted::Release()
{
    const std::uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

} // namespace platform
