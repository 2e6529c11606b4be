// How the process's allocator hands memory back to the system.
#pragma once

namespace mv::app {

// Keeps memory freed by one request for the next instead of returning it to
// the system at once. A report over a large shop builds answers of tens of
// megabytes; with the allocator's defaults every such request maps fresh
// pages and faults each one in again, which costs more than the work itself.
// Two arenas instead of one per core keep what is held bounded. Call once,
// before the service starts its threads.
void keep_freed_memory_for_reuse();

}  // namespace mv::app
