// small_block_heap.h - what the program's operator new tells about itself.
#pragma once

// The calls of operator new (every form) since the process started, on all
// threads: the benchmarks report the allocations a conversion makes.
unsigned long long SmallBlockHeapAllocations();

// The bytes of small blocks the heap holds from the system now (it keeps
// them for reuse, and gives back runs left wholly free when a thread ends).
unsigned long long SmallBlockHeapCommittedBytes();
