/*
 * Checks volume conversion at six points: 50 percent gives -2500 and 3 still gives -4850, but 2
 * and 0 drop straight to -10000.
 */
#include "engine/sound/cSoundChannel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(cSoundChannelTest, VolumeTable)
{
    struct Case {
        int percent;
        std::int32_t attenuation;
    };
    const Case cases[] = { { 100, 0 }, { 97, -149 }, { 50, -2500 }, { 3, -4850 }, { 2, -10000 }, { 0, -10000 } };
    for (const Case& c : cases) {
        EXPECT_EQ(cSoundChannel::VolumeToAttenuation(float(c.percent) / 100.0f), c.attenuation) << c.percent;
    }
}

} // namespace
