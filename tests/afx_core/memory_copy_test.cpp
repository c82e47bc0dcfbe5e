// The program's own memcpy, memmove, memset, memcmp, memchr and strlen:
// they are the ones its code calls, and they give the C library's results
// for every length, alignment and overlap.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Called through pointers the compiler cannot see through, so that each
// call reaches the functions themselves (a call with a constant length may
// be expanded in place).
void* (*volatile g_memcpy)(void*, const void*, size_t) = memcpy;
void* (*volatile g_memmove)(void*, const void*, size_t) = memmove;
void* (*volatile g_memset)(void*, int, size_t) = memset;
int (*volatile g_memcmp)(const void*, const void*, size_t) = memcmp;
void* (*volatile g_memchr)(const void*, int, size_t) = memchr;
size_t (*volatile g_strlen)(const char*) = strlen;

// Whether the function is the program's own code: not in another module,
// nor a jump through the import table into one (FF 25: jmp [rip + x]).
template <typename F>
bool ProgramsOwn(F* f) {
    const void* function = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(f));
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(function), &module);
    const unsigned char* code = static_cast<const unsigned char*>(function);
    return module == GetModuleHandleA(nullptr) && !(code[0] == 0xFF && code[1] == 0x25);
}

std::vector<unsigned char> Pattern(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 7 + 1);
    return v;
}

TEST(MemoryFunctions, AreTheProgramsOwn) {
    EXPECT_TRUE(ProgramsOwn(g_memcpy));
    EXPECT_TRUE(ProgramsOwn(g_memmove));
    EXPECT_TRUE(ProgramsOwn(g_memset));
    EXPECT_TRUE(ProgramsOwn(g_memcmp));
    EXPECT_TRUE(ProgramsOwn(g_memchr));
    EXPECT_TRUE(ProgramsOwn(g_strlen));
    // (the runtime's own, for comparison, is not)
    EXPECT_FALSE(ProgramsOwn(&strchr));
}

TEST(MemoryFunctions, CopyEveryLengthAndOverlap) {
    const size_t kMost = 200;
    for (size_t n = 0; n <= kMost; ++n)
        for (int shift = -24; shift <= 24; ++shift) {
            // A buffer with room on both sides; source at 40, destination at
            // 40 + shift: apart, or overlapping from either side.
            std::vector<unsigned char> buf = Pattern(kMost + 100), want = buf;
            for (size_t i = 0; i < n; ++i) want[size_t(40 + shift) + i] = buf[40 + i];
            g_memmove(&buf[size_t(40 + shift)], &buf[40], n);
            ASSERT_EQ(buf, want) << "memmove n=" << n << " shift=" << shift;
            if (shift <= -int(n) || shift >= int(n)) {
                std::vector<unsigned char> b2 = Pattern(kMost + 100);
                g_memcpy(&b2[size_t(40 + shift)], &b2[40], n);
                ASSERT_EQ(b2, want) << "memcpy n=" << n << " shift=" << shift;
            }
        }
}

TEST(MemoryFunctions, FillCompareAndSearchAtEveryAlignment) {
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t n = 0; n <= 70; ++n) {
            std::vector<unsigned char> buf = Pattern(100), want = buf;
            for (size_t i = 0; i < n; ++i) want[offset + i] = 0xAB;
            g_memset(&buf[offset], 0x1AB, n);  // only the low byte counts
            ASSERT_EQ(buf, want) << "memset " << offset << ' ' << n;

            std::vector<unsigned char> a = Pattern(100), b = a;
            EXPECT_EQ(g_memcmp(&a[offset], &b[offset], n), 0);
            for (size_t at = 0; at < n; ++at) {
                a = b = Pattern(100);
                a[offset + at] = 0x10;
                b[offset + at] = 0x90;  // above, as bytes compare (unsigned)
                EXPECT_LT(g_memcmp(&a[offset], &b[offset], n), 0) << offset << ' ' << n << ' ' << at;
                EXPECT_GT(g_memcmp(&b[offset], &a[offset], n), 0) << offset << ' ' << n << ' ' << at;
                b[offset + n - 1 > at ? offset + n - 1 : offset + at] ^= 1;  // a later difference does not count
                EXPECT_LT(g_memcmp(&a[offset], &b[offset], n), 0) << offset << ' ' << n << ' ' << at;
            }

            // The byte sought at every place, after the end, and before the
            // start in the same word (none of which may be found).
            std::vector<unsigned char> s(100, 'x');
            s[offset ? offset - 1 : 0] = offset ? '!' : 'x';
            s[offset + n] = '!';
            EXPECT_EQ(g_memchr(&s[offset], '!', n), nullptr) << offset << ' ' << n;
            for (size_t at = 0; at < n; ++at) {
                s[offset + at] = '!';
                EXPECT_EQ(g_memchr(&s[offset], '!', n), &s[offset + at]) << offset << ' ' << n << ' ' << at;
                EXPECT_EQ(g_memchr(&s[offset], '!' + 256, n), &s[offset + at]);  // as unsigned char
                s[offset + at] = 'x';
            }

            std::vector<char> text(100, '\xFF');
            text[offset + n] = '\0';
            EXPECT_EQ(g_strlen(&text[offset]), n) << offset << ' ' << n;
            if (offset) {
                text[offset - 1] = '\0';  // before the start: not seen
                EXPECT_EQ(g_strlen(&text[offset]), n) << offset << ' ' << n;
            }
        }
}

}  // namespace
