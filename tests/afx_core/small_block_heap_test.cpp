// The program's operator new: blocks of every size class and beyond, from
// several threads at once, stay aligned, apart and intact; freed blocks are
// handed out again.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "heap_hooks.h"
#include "small_block_heap.h"

namespace {

struct Block {
    unsigned char* p;
    size_t size;
    unsigned char fill;
};

// Allocates blocks of sizes 0..limit (and a few large ones), fills each with
// its own byte, frees every other one, allocates again, then checks all.
void Churn(unsigned seed, std::vector<std::string>* faults) {
    std::vector<Block> blocks;
    auto add = [&](size_t size) {
        unsigned char* p = static_cast<unsigned char*>(::operator new(size));
        const unsigned char fill = static_cast<unsigned char>(seed * 31 + blocks.size());
        if (reinterpret_cast<uintptr_t>(p) % 16 != 0) faults->push_back("misaligned block");
        std::memset(p, fill, size);
        blocks.push_back({p, size, fill});
    };
    for (int round = 0; round < 3; ++round) {
        // (every size of the heap's classes, so that each class edge is met)
        for (size_t size = 0; size <= 5000; size += size < 4200 ? 1 : 7) add(size);
        for (size_t size : {65536u, 1u << 20}) add(size);
        for (size_t i = round % 2; i < blocks.size(); i += 2) {
            ::operator delete(blocks[i].p);
            blocks[i].p = nullptr;
        }
        std::vector<Block> kept;
        for (const Block& b : blocks)
            if (b.p) kept.push_back(b);
        blocks.swap(kept);
    }
    for (const Block& b : blocks) {
        for (size_t i = 0; i < b.size; ++i)
            if (b.p[i] != b.fill) {
                faults->push_back("a block was overwritten");
                break;
            }
        ::operator delete(b.p);
    }
}

}  // namespace

TEST(SmallBlockHeap, BlocksOfAllSizesFromSeveralThreadsStayApart) {
    std::vector<std::vector<std::string>> faults(6);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < faults.size(); ++t) threads.emplace_back(Churn, t + 1, &faults[t]);
    for (std::thread& t : threads) t.join();
    for (const auto& f : faults) EXPECT_TRUE(f.empty()) << f.front();
}

// A thread takes fresh memory a span at a time and cuts blocks from it as
// they are asked for; what is left of its spans when it ends is handed out
// to other threads, once, and never over a block still in use.
TEST(SmallBlockHeap, AnEndedThreadsUncutMemoryIsHandedOutOnce) {
    std::vector<unsigned char*> kept;
    std::thread([&] {
        for (size_t size : {24u, 200u, 1000u}) {
            kept.push_back(static_cast<unsigned char*>(::operator new(size)));
            std::memset(kept.back(), 0xA5, size);
        }
    }).join();
    std::vector<std::string> faults;
    std::thread([&] {
        std::vector<std::pair<unsigned char*, size_t>> made;
        for (int i = 0; i < 400; ++i)
            for (size_t size : {24u, 200u, 1000u}) {
                unsigned char* p = static_cast<unsigned char*>(::operator new(size));
                std::memset(p, 0x5A, size);
                for (unsigned char* k : kept)
                    if (p == k) faults.push_back("a block in use was handed out again");
                made.emplace_back(p, size);
            }
        for (auto& m : made)
            for (size_t i = 0; i < m.second; ++i)
                if (m.first[i] != 0x5A) {
                    faults.push_back("blocks overlap");
                    break;
                }
        for (auto& m : made) ::operator delete(m.first);
    }).join();
    const size_t sizes[] = {24, 200, 1000};
    for (size_t k = 0; k < kept.size(); ++k) {
        for (size_t i = 0; i < sizes[k]; ++i)
            if (kept[k][i] != 0xA5) {
                faults.push_back("a block in use was overwritten");
                break;
            }
        ::operator delete(kept[k]);
    }
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(SmallBlockHeap, FreedBlockIsReusedAndCounted) {
    const unsigned long long before = SmallBlockHeapAllocations();
    void* a = ::operator new(40);
    ::operator delete(a);
    void* b = ::operator new(40);  // the same class: the block just freed
    EXPECT_EQ(a, b);
    ::operator delete(b);
    int* arr = new (std::nothrow) int[3]();
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr[2], 0);
    delete[] arr;
    EXPECT_GE(SmallBlockHeapAllocations() - before, 3u);
    ::operator delete(nullptr);  // nothing to free
}

TEST(SmallBlockHeap, ImpossibleSizeThrowsOrReturnsNull) {
    volatile size_t huge = ~size_t(0) - 64;  // (hidden from the compiler's size checks)
    EXPECT_THROW(::operator delete(::operator new(huge)), std::bad_alloc);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
}

// Blocks of more than 4 KB are runs of whole pages; the pages of some freed
// ones are kept for later requests, the rest go back to the system. Sizes
// either side of page and step boundaries stay apart and intact, whether
// their pages were kept or fresh.
TEST(SmallBlockHeap, BlocksOfTheirOwnPagesStayIntactAcrossReuse) {
    std::vector<size_t> sizes;
    for (size_t step : {size_t(4) << 10, size_t(8) << 10, size_t(16) << 10, size_t(24) << 10,
                        size_t(64) << 10, size_t(96) << 10, size_t(128) << 10, size_t(192) << 10,
                        size_t(3) << 20, size_t(4) << 20, size_t(6) << 20})
        for (size_t size : {step - 64, step - 32, step - 1, step, step + 1})
            sizes.push_back(size);
    std::vector<std::string> faults;
    for (int round = 0; round < 3; ++round) {
        std::vector<Block> blocks;
        for (size_t i = 0; i < sizes.size(); ++i) {
            unsigned char* p = static_cast<unsigned char*>(::operator new(sizes[i]));
            if (reinterpret_cast<uintptr_t>(p) % 16 != 0) faults.push_back("misaligned block");
            const unsigned char fill = static_cast<unsigned char>(round * 64 + i);
            std::memset(p, fill, sizes[i]);
            blocks.push_back({p, sizes[i], fill});
        }
        for (const Block& b : blocks) {
            if (b.p[0] != b.fill || b.p[b.size / 2] != b.fill || b.p[b.size - 1] != b.fill)
                faults.push_back("a block was overwritten");
            ::operator delete(b.p);
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.front();

    void* a = ::operator new(100000);
    ::operator delete(a);
    void* b = ::operator new(99000);  // the same pages, kept
    EXPECT_EQ(a, b);
    ::operator delete(b);
}

namespace {

// The pages of the process in memory now.
size_t WorkingSet() {
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.WorkingSetSize;
}

}  // namespace

// Blocks kept for reuse (64 KB ones here, each between two blocks still in
// use, so that no large block fits in their pages) make way for large fresh
// ones, as a long page asks for them: the process does not grow by both.
TEST(SmallBlockHeap, LargeFreshBlocksTakeThePlaceOfKeptBlocksOfOtherSizes) {
    tw::heap::ReleaseKeptBlocks();
    std::vector<void*> small;
    for (int i = 0; i < 320; ++i) {
        small.push_back(::operator new(60 << 10));
        std::memset(small.back(), 1, 60 << 10);
    }
    for (size_t i = 0; i < small.size(); i += 2) ::operator delete(small[i]);  // 10 MB of them kept
    const long long before = static_cast<long long>(WorkingSet());
    std::vector<void*> large;
    for (int i = 0; i < 8; ++i) {
        large.push_back(::operator new(1 << 20));
        std::memset(large.back(), 2, 1 << 20);
    }
    const long long grown = static_cast<long long>(WorkingSet()) - before;
    for (void* p : large) ::operator delete(p);
    for (size_t i = 1; i < small.size(); i += 2) ::operator delete(small[i]);
    EXPECT_LT(grown, 3ll << 20);  // without the trade, 8 MB
}

// Freed pages are kept whatever the size that freed them: neighbours join,
// and a kept span serves smaller requests and, joined again, a larger one.
TEST(SmallBlockHeap, KeptPagesServeRequestsOfOtherSizes) {
    tw::heap::ReleaseKeptBlocks();  // nothing kept: the pages below are the only ones
    unsigned char* const whole = static_cast<unsigned char*>(::operator new(1 << 20));
    ::operator delete(whole);
    std::vector<unsigned char*> parts;
    for (int i = 0; i < 6; ++i) {
        parts.push_back(static_cast<unsigned char*>(::operator new(100 << 10)));
        std::memset(parts.back(), 0x40 + i, 100 << 10);
    }
    for (unsigned char* p : parts)
        EXPECT_TRUE(p >= whole && p + (100 << 10) <= whole + (1 << 20)) << "a part came from fresh pages";
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t at : {size_t(0), size_t(100 << 10) - 1})
            EXPECT_EQ(parts[i][at], 0x40 + i) << "parts overlap";
    for (unsigned char* p : parts) ::operator delete(p);
    void* again = ::operator new(900 << 10);  // the parts joined with the rest
    EXPECT_EQ(again, whole);
    ::operator delete(again);
}

// Runs whose blocks are all free go back to the system, and blocks of
// another size are cut from them afterwards; a run with a block still in
// use stays, with the block intact.
TEST(SmallBlockHeap, TrimGivesWhollyFreeRunsToOtherSizes) {
    constexpr size_t kRun = 64 << 10;
    tw::heap::TrimFreeRuns();  // what earlier tests left free
    std::vector<unsigned char*> first;
    for (int i = 0; i < 2000; ++i) {
        first.push_back(static_cast<unsigned char*>(::operator new(896)));
        std::memset(first.back(), 0x5A, 896);
    }
    unsigned char* const stays = first[1000];
    std::vector<uintptr_t> runs;  // of the blocks freed
    for (unsigned char* p : first)
        if (p != stays) {
            runs.push_back(reinterpret_cast<uintptr_t>(p) / kRun);
            ::operator delete(p);
        }
    const unsigned long long committed = SmallBlockHeapCommittedBytes();
    const unsigned long long given = tw::heap::TrimFreeRuns();  // through the program's export
    EXPECT_GE(given, 20 * kRun);
    EXPECT_EQ(SmallBlockHeapCommittedBytes(), committed - given);
    EXPECT_EQ(tw::heap::TrimFreeRuns(), 0u);  // nothing more is wholly free
    for (size_t i = 0; i < 896; ++i)
        if (stays[i] != 0x5A) {
            ADD_FAILURE() << "the block in use was overwritten";
            break;
        }
    ::operator delete(stays);

    std::vector<unsigned char*> second;
    size_t inGivenRuns = 0;
    for (int i = 0; i < 8000; ++i) {
        second.push_back(static_cast<unsigned char*>(::operator new(224)));
        std::memset(second.back(), 0xC3, 224);
        const uintptr_t run = reinterpret_cast<uintptr_t>(second.back()) / kRun;
        if (std::find(runs.begin(), runs.end(), run) != runs.end()) ++inGivenRuns;
    }
    EXPECT_GE(inGivenRuns, size_t(given / 2 / 224));  // most of what went back
    for (unsigned char* p : second) {
        if (p[0] != 0xC3 || p[223] != 0xC3) ADD_FAILURE() << "a block was overwritten";
        ::operator delete(p);
    }
}

// The large blocks kept for reuse go back at once: the process holds their
// memory no more.
TEST(SmallBlockHeap, KeptLargeBlocksAreReleased) {
    tw::heap::ReleaseKeptBlocks();
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) {
        blocks.push_back(::operator new(200 << 10));
        std::memset(blocks.back(), 1, 200 << 10);  // in the working set
    }
    for (void* p : blocks) ::operator delete(p);  // kept
    const size_t held = WorkingSet();
    EXPECT_GE(tw::heap::ReleaseKeptBlocks(), 8u * (200 << 10));
    EXPECT_LE(WorkingSet() + (1u << 20), held);  // 1.6 MB went back
    EXPECT_EQ(tw::heap::ReleaseKeptBlocks(), 0u);
    void* again = ::operator new(200 << 10);  // fresh pages, usable
    std::memset(again, 7, 200 << 10);
    ::operator delete(again);
}
