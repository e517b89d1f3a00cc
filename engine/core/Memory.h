#pragma once
// The C allocator's settings for a program that draws frames in a loop.

namespace engine {

/// Memory freed during a frame stays mapped for the next one: by default the top of a heap goes back
/// to the kernel once 128 KiB of it are free, and the next frame faults every page in again (the GL
/// stack frees and allocates megabytes a frame). Blocks of 256 KiB and more are mapped on their own,
/// so large one-off buffers still go back to the system when they are freed. Call once, at start-up.
void KeepFreedMemoryForNextFrame();

/// Hands memory that is free now back to the system: for after start-up, whose scratch buffers the
/// frames that follow never use again.
void ReleaseFreedMemory();

}  // namespace engine
