#include "pdf_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pdf_jpeg.h"
#include "pdf_object.h"
#include "pdf_output.h"
#include "pdf_test_util.h"
#include "per_thread.h"

#include <zlib.h>

using namespace twpdf;

TEST(PdfFormat, NumbersAreFixedDecimalWhateverTheLocale) {
  std::setlocale(LC_ALL, "German_Germany.1252");  // decimal comma in printf
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 4, "0"},           {-0.0, 4, "0"},        {-0.00001, 4, "0"},   {1, 4, "1"},
      {1.5, 4, "1.5"},       {-2.25, 4, "-2.25"},   {0.12345, 4, "0.1235"},
      {595.2756, 2, "595.28"}, {841.889, 0, "842"}, {1e12, 2, "1000000000"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "0"}, {0.1 + 0.2, 4, "0.3"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text) << c.value;
  std::setlocale(LC_ALL, "C");
}

// Halves round away from zero, as llround does; a value just below a half
// stays below it (the runtime's llround adds 0.5 there and rounds it up).
TEST(PdfFormat, NumbersRoundHalvesAwayFromZero) {
  auto reference = [](double v, int decimals) {
    static const long long kScale[] = {1, 10, 100, 1000, 10000};
    long long scaled = std::llround(v * static_cast<double>(kScale[decimals]));
    if (scaled == 0) return std::string("0");
    std::string text = scaled < 0 ? "-" : "";
    unsigned long long a = static_cast<unsigned long long>(scaled < 0 ? -scaled : scaled);
    text += std::to_string(a / kScale[decimals]);
    std::string frac = std::to_string(a % kScale[decimals]);
    if (a % kScale[decimals] == 0) return text;
    frac = std::string(static_cast<size_t>(decimals) - frac.size(), '0') + frac;
    while (frac.back() == '0') frac.pop_back();
    return text + "." + frac;
  };
  EXPECT_EQ(FormatNumber(0.49999999999999994, 0), "0");
  EXPECT_EQ(FormatNumber(-0.49999999999999994, 0), "0");
  EXPECT_EQ(FormatNumber(2.4999999999999996, 0), "2");
  std::vector<double> values = {0.5, -0.5, 1.5, 2.5, -2.5, 4503599627370495.5 / 1e7, 0.00005, 0.00015, 1e9 - 0.5, 123.45675};
  unsigned seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 1103515245u + 12345u;
    values.push_back((static_cast<double>(seed % 2000001u) - 1000000.0) / 2048.0);  // exact halves
    // whole parts of one to six digits, and past 32 bits scaled
    values.push_back((static_cast<double>(seed % 900000001u) - 450000000.0) / 1024.0);
  }
  for (double v : {9.99995, 99.0001, 100.1, 999.99995, 1000.01, 1234.5678, -9999.99995, 9999.99994, 10000.0001,
                   429496.7295, 429496.7296, -429496.7295})
    values.push_back(v);
  for (double v : values)
    for (int decimals : {0, 2, 4}) EXPECT_EQ(FormatNumber(v, decimals), reference(v, decimals)) << v;
}

// Kept as its last digit's whole number and written later, a number is
// written as it would have been at once.
TEST(PdfFormat, ScaledNumbersAreWrittenAsTheNumbers) {
  for (double v : {0.0, -0.0, 0.00004999, 0.00005, -0.00005, 1.23456789, -14400.99995, 2147483.6475, 1e9, -2e9,
                   std::nan("")})
    for (int decimals : {-1, 0, 2, 4, 6, 9}) {
      std::string later;
      FormatScaled(later, ScaledNumber(v, decimals), decimals);
      EXPECT_EQ(later, FormatNumber(v, decimals)) << v << " " << decimals;
    }
}

// Input given a piece at a time packs to the bytes of the whole input at
// once, whatever the pieces' size: images are packed so, and the PDF must
// not change with it.
TEST(PdfOutput, PiecesPackAsTheWholeInput) {
  std::string whole;
  uint32_t seed = 7;
  for (int i = 0; i < 300000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // runs and repeats, as in pixels, with noise between them
    whole += (i / 997) % 3 ? char('a' + (i % 61) / 7) : char(seed >> 24);
  }
  std::string once;
  Deflater deflater;
  ASSERT_TRUE(deflater.Pack(whole, once));
  for (size_t piece : {size_t(1), size_t(7), size_t(4096), size_t(65536), whole.size()}) {
    size_t at = 0;
    std::string pieces;
    ASSERT_TRUE(deflater.PackPieces(whole.size(), piece,
                                    [&](char* to) {
                                      const size_t n = std::min(piece, whole.size() - at);
                                      std::memcpy(to, whole.data() + at, n);
                                      at += n;
                                      return n;
                                    },
                                    pieces));
    EXPECT_EQ(pieces, once) << piece;
  }
  // A source that ends early fails rather than packing less.
  std::string out;
  EXPECT_FALSE(deflater.PackPieces(10, 4, [](char*) { return size_t(0); }, out));
}

TEST(PdfFormat, TokensAreEscaped) {
  std::string s;
  AppendName(s, "A B#(x)/é");
  EXPECT_EQ(s, "/A#20B#23#28x#29#2F#C3#A9");
  s.clear();
  AppendLiteral(s, std::string("a(b)\\c\r\n\x01\xE9", 10));
  EXPECT_EQ(s, "(a\\(b\\)\\\\c\\r\\n\\001\\351)");
  EXPECT_EQ(Object::Dictionary()
                .Set("Type", Object::Name("Page"))
                .Set("Kids", Object::Array().Push(Object::Ref(3)).Push(Object::Real(1.25)))
                .Set("Type", Object::Name("Pages"))
                .ToString(),
            "<</Type /Pages/Kids [3 0 R 1.25]>>");
}

TEST(PdfFormat, TextStringsUsePdfDocEncodingOrUtf16) {
  EXPECT_EQ(TextStringBytes("Plain text"), "Plain text");
  EXPECT_EQ(TextStringBytes("Gr\xC3\xBC\xC3\x9F" "e"), "Gr\xFC\xDF" "e");  // Latin-1 range
  // Ω and a character beyond the BMP need UTF-16BE with a BOM and a surrogate pair.
  EXPECT_EQ(TextStringBytes("\xCE\xA9\xF0\x9F\x98\x80"),
            std::string("\xFE\xFF\x03\xA9\xD8\x3D\xDE\x00", 8));
  // The euro sign has a code in PDFDocEncoding, but not its Latin-1 one.
  EXPECT_EQ(TextStringBytes("\xE2\x82\xAC"), std::string("\xFE\xFF\x20\xAC", 4));
  // Broken UTF-8 becomes U+FFFD rather than being dropped or overrun.
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD}));
  EXPECT_EQ(DecodeUtf8("\xE0\x80\x80z"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD, U'z'}));
}

TEST(PdfOutput, DeflateRoundTripsAndCountingFollowsBytes) {
  std::string text(10000, 'x'), packed, back;
  ASSERT_TRUE(Deflate(text, packed));
  EXPECT_LT(packed.size(), 200u);
  ASSERT_TRUE(Inflate(packed, back));
  EXPECT_EQ(back, text);
  EXPECT_FALSE(Inflate(packed.substr(0, packed.size() / 2), back));
  MemoryOutput memory;
  CountingOutput counter(memory);
  counter.Write("abc");
  counter.Write(std::string(5, 'z'));
  EXPECT_EQ(counter.count(), 8u);
  EXPECT_EQ(memory.data(), "abczzzzz");
}

// A stream compressed a part at a time (a page as it is painted, its header
// and footer later) inflates to the parts in order, with the header zlib
// itself writes; an empty part adds nothing, and the same parts give the
// same bytes.
TEST(PdfOutput, PackedPartsJoinIntoOneStream) {
  std::string page;
  for (int i = 0; i < 3000; ++i) page += "BT /F1 12 Tf 72 " + std::to_string(700 - i % 600) + " Td (line) Tj ET\n";
  const struct {
    std::vector<std::string> parts;
    std::string last;
  } cases[] = {
      {{page}, "q 0.5 g 72 20 m 500 20 l S Q\n"},
      {{page, "", page.substr(0, 7)}, "(tail) Tj\n"},
      {{"x"}, ""},
      {{}, "only the last part"},
  };
  std::string plain_head;
  ASSERT_TRUE(Deflate("x", plain_head));
  for (const auto& c : cases) {
    auto pack = [&] {
      PackedParts packed;
      for (const std::string& p : c.parts) EXPECT_TRUE(packed.Add(p));
      std::string out;
      EXPECT_TRUE(packed.Finish(c.last, out));
      EXPECT_TRUE(packed.empty());
      return out;
    };
    const std::string out = pack();
    std::string whole, back;
    for (const std::string& p : c.parts) whole += p;
    whole += c.last;
    ASSERT_TRUE(Inflate(out, back)) << whole.size();
    EXPECT_EQ(back, whole);
    EXPECT_EQ(out.substr(0, 2), plain_head.substr(0, 2));
    EXPECT_EQ(pack(), out);
  }
}

namespace {

// Takes and scribbles on a run of heap blocks of |size| bytes, as other
// threads do while one ends: a block freed just before is among them.
void ScribbleBlocks(size_t size) {
  std::vector<void*> taken;
  for (int i = 0; i < 64; ++i) {
    taken.push_back(std::malloc(size));
    std::memset(taken.back(), 0xEE, size);
  }
  for (void* block : taken) std::free(block);
}

std::atomic<int> g_probes_ended{0}, g_probes_torn{0};

struct Probe {
  static constexpr unsigned kWhole = 0x600DF00D;
  unsigned mark = kWhole;
  char room[120] = {};
  ~Probe() {
    for (size_t extra = 0; extra <= 64; extra += 8) ScribbleBlocks(sizeof(Probe) + extra);
    if (mark != kWhole) ++g_probes_torn;
    ++g_probes_ended;
  }
};

}  // namespace

// Each thread gets its own object, the same at every call, and when the
// thread ends the object is deleted while its memory is still its own (a
// thread_local object's storage is freed before its destructor runs here).
TEST(PerThread, EachThreadsObjectIsItsOwnAndDeletedWholeWhenItEnds) {
  static PerThread<Probe> probes;
  const int kThreads = 6;
  std::vector<Probe*> seen(kThreads);
  std::atomic<int> holding{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      Probe* probe = probes.Get();
      seen[i] = probe && probes.Get() == probe ? probe : nullptr;
      ++holding;
      // All hold theirs at once, so that no two could share one address.
      while (holding < kThreads) std::this_thread::yield();
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_NE(seen[i], nullptr) << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(seen[i], seen[j]);
  }
  EXPECT_EQ(g_probes_ended, kThreads);
  EXPECT_EQ(g_probes_torn, 0);
}

// Workers that compress parts and end, round after round, while other
// threads take and scribble on small heap blocks: each thread's zlib state
// must be ended through its own pointer, not one read from freed memory.
TEST(PdfOutput, PackedPartsOnThreadsThatEnd) {
  std::string page;
  for (int i = 0; i < 1500; ++i) page += "BT /F1 12 Tf 72 " + std::to_string(i) + " Td (line) Tj ET\n";
  std::atomic<bool> stop{false};
  std::vector<std::thread> scribblers;
  for (int s = 0; s < 2; ++s)
    scribblers.emplace_back([&] {
      while (!stop)
        for (size_t size = 64; size <= 576; size += 16) ScribbleBlocks(size);
    });
  std::atomic<int> failed{0};
  for (int round = 0; round < 20; ++round) {
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w)
      workers.emplace_back([&] {
        PackedParts packed;
        std::string out, back;
        if (!packed.Add(page) || !packed.Finish("ET\n", out) || !Inflate(out, back) || back != page + "ET\n")
          ++failed;
      });
    for (std::thread& t : workers) t.join();
  }
  stop = true;
  for (std::thread& t : scribblers) t.join();
  EXPECT_EQ(failed, 0);
}

TEST(PdfJpeg, FrameHeaderIsReadAndBadDataRefused) {
  JpegInfo info;
  std::string error;
  ASSERT_TRUE(ReadJpegInfo(twpdf_test::TinyJpeg(), info, &error)) << error;
  EXPECT_EQ(info.width, 8);
  EXPECT_EQ(info.height, 8);
  EXPECT_EQ(info.components, 1);
  std::string jpeg = twpdf_test::TinyJpeg();
  const std::string bad[] = {
      "", "\xFF\xD8", "GIF89a", jpeg.substr(0, 80),  // cut inside the frame header's segment
      std::string("\xFF\xD8\xFF\xC3\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 15),  // lossless
      std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6),  // segment length past the end
  };
  for (const std::string& b : bad) EXPECT_FALSE(ReadJpegInfo(b, info, &error)) << b.size();
}

// The checksum of the parts is zlib's: for every length around a step and
// a block (where the sums are reduced), from any running value, over bytes
// that make the sums largest as well as any.
TEST(PdfOutput, Adler32IsZlibs) {
  std::mt19937 rng(5);
  std::string bytes(40000, '\0');
  for (int fill = 0; fill < 3; ++fill) {
    for (char& c : bytes) c = fill == 0 ? '\xFF' : fill == 1 ? char(rng()) : char(rng() % 4 ? 0xFF : rng());
    for (size_t n : {0, 1, 15, 16, 17, 100, 5535, 5536, 5537, 5552, 5553, 11105, 40000}) {
      for (uint32_t start : {1u, 0u, 0xFFF0FFF0u, (65520u << 16) | 65520u, 0x2A0B1234u}) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + (bytes.size() - n);
        EXPECT_EQ(Adler32(start, p, n), uint32_t(adler32(start, p, uInt(n)))) << fill << " " << n << " " << start;
      }
    }
  }
}
