// small_block_heap.h - what the program's operator new tells about itself.
#pragma once

// The calls of operator new (every form) since the process started, on all
// threads: the benchmarks report the allocations a conversion makes.
unsigned long long SmallBlockHeapAllocations();

// The bytes of small blocks the heap holds from the system: the most it
// needed at once (it keeps what is freed for reuse), less what
// SmallBlockHeapTrim gave back.
unsigned long long SmallBlockHeapCommittedBytes();

// These two are exported by the program, so that libraries linked into
// programs without this heap (benchmarks on the runtime's) can ask for
// them when it is there: see heap_hooks.h.
extern "C" {
// Gives the system back the runs whose small blocks are all free, for
// blocks of any size to be cut from later: a run otherwise serves the size
// it was first cut for, for good. For after a phase that freed much of
// what it made, in sizes the next one may not ask for (the opening of a
// large help file, before its conversion). Blocks in other threads' caches
// keep their runs. The bytes given back.
__declspec(dllexport) unsigned long long SmallBlockHeapTrim();

// Gives the system back the freed large blocks kept for the next requests
// of their sizes: for after freeing a large structure whose blocks the work
// that follows will not ask for again. The bytes given back.
__declspec(dllexport) unsigned long long SmallBlockHeapReleaseKept();
}
