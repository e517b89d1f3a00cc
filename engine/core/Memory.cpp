#include "engine/core/Memory.h"

#include <malloc.h>

namespace engine {

namespace {

// More than a frame frees and allocates again at 1080 x 1920; kept at the top of each heap.
constexpr int KEPT_BYTES = 64 << 20;
constexpr int OWN_MAPPING_BYTES = 256 << 10;

}  // namespace

void KeepFreedMemoryForNextFrame() {
  mallopt(M_TRIM_THRESHOLD, KEPT_BYTES);
  mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
}

void ReleaseFreedMemory() { malloc_trim(0); }

}  // namespace engine
