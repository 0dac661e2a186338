#pragma once

namespace platform {

// Keeps the C allocator from handing memory back to the system after every large free and
// from mapping mid-sized blocks on their own: the software rasteriser allocates and frees tens
// of megabytes a frame, and a frame spent faulting pages in again costs several times its
// drawing. Called once by the entry before anything is allocated in earnest.
void TuneAllocator();

} // namespace platform
