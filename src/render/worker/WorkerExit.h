#pragma once

#include "render/RenderProtocol.h"

namespace tv {

// The worker's way out when a limit is reached in the middle of a library call: no
// unwinding through C frames, only async-signal-safe calls, and no half-written page left.

// Remembers the page file being written (copied; nullptr forgets it).
void setPartialPage(const char *path) noexcept;

// Removes the partial page, writes a reason line and ends the process with code.
[[noreturn]] void exitWorker(renderprotocol::Exit code) noexcept;

// Makes running out of processor time (SIGXCPU) end the worker with Exit::CpuTime.
void exitOnCpuLimit() noexcept;

// Routes libxml2's and libxslt's allocations through checks, before the libraries allocate
// anything: a failed allocation ends the worker with Exit::OutOfMemory instead of leaving the
// libraries to limp through their rarely tried failure paths. A budget above 0 also refuses
// allocations beyond that many bytes in all.
void guardLibraryAllocations(long long budget) noexcept;

} // namespace tv
