#include "platform/AllocatorTuning.h"

#include <malloc.h>

namespace platform {

namespace {

// Both together: a high trim threshold alone leaves blocks above the default mapping
// threshold mapped and unmapped one by one, which makes large loads slower.
constexpr int kTrimThreshold = 256 << 20;
constexpr int kMmapThreshold = 32 << 20;

} // namespace

void TuneAllocator()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
}

} // namespace platform
