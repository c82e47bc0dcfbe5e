// The text rules every layer reads text by.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "text/code_page.h"
#include "text/link_bytes.h"
#include "text/utf8.h"

namespace {

using namespace tw::text;

TEST(Utf8, ValidIsWhatRfc3629Allows) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII", true},
      {std::string("a\0b", 3), true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},  // two, three and four bytes
      {"\xF4\x8F\xBF\xBF", true},                           // U+10FFFF
      {"caf\xE9", false},                                   // a byte of the ANSI code page
      {"\xC0\xAF", false},                                  // overlong '/'
      {"\xE0\x80\xAF", false},                              // overlong, three bytes
      {"\xED\xA0\x80", false},                              // a surrogate
      {"\xF4\x90\x80\x80", false},                          // above U+10FFFF
      {"\xE2\x82", false},                                  // cut short
      {"\x80", false},                                      // a continuation byte alone
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

// Long ASCII stretches are read eight bytes at a time: a byte that ends
// one, or a byte looked for, counts wherever it stands in a word and
// whatever the text's length.
TEST(Utf8, AsciiRunsAndBytesFoundAtEveryPlaceOfAWord) {
  for (size_t n = 0; n <= 19; ++n) {
    const std::string ascii(n, 'x');
    EXPECT_EQ(AsciiPrefixLength(ascii.data(), n), n);
    EXPECT_FALSE(HoldsEitherByte(ascii, '\r', '\0'));
    for (size_t at = 0; at < n; ++at) {
      std::string text = ascii;
      text[at] = '\xE9';
      EXPECT_EQ(AsciiPrefixLength(text.data(), n), at) << n << ' ' << at;
      EXPECT_FALSE(HoldsEitherByte(text, '\r', '\0'));
      for (char found : {'\r', '\0'}) {
        text[at] = found;
        EXPECT_TRUE(HoldsEitherByte(text, '\r', '\0')) << n << ' ' << at;
      }
      text[at] = '\x0E';  // next to '\r' in value: no match
      EXPECT_FALSE(HoldsEitherByte(text, '\r', '\0'));
    }
  }
  // Several sequences across word boundaries, each converted in its place.
  const std::string mixed = "0123456\xC3\xA9" "89abcdef\xE2\x82\xAC" "ghijklmnopq\xF0\x9F\x98\x80r\xE9s";
  std::u16string wide = u"<";
  AppendUtf8AsUtf16(wide, mixed);
  EXPECT_EQ(wide, u"<0123456\u00E9" u"89abcdef\u20AC" u"ghijklmnopq\U0001F600r\uFFFDs");
  EXPECT_FALSE(IsValidUtf8(mixed));
  EXPECT_TRUE(IsValidUtf8(mixed.substr(0, mixed.size() - 3)));
}

TEST(Utf8, Utf16JoinsPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"\u00DCb\U0001F600"), "\xC3\x9C" "b\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'x', 0xDE00}), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(CodePage, ConvertsThroughTheCodePageNamed) {
  EXPECT_EQ(AnsiToUtf8("Caf\xE9 \x80", 1252), "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(AnsiToUtf8("\xA2\xB8", 1253), "\xCE\x86\xCE\x88");
  EXPECT_EQ(ToWide("caf\xC3\xA9", CP_UTF8), L"caf\u00E9");
  EXPECT_EQ(FromWide(L"caf\u00E9", 1252), "caf\xE9");
  EXPECT_EQ(ToWide("", CP_UTF8), L"");
  std::u16string out = u"kept";
  EXPECT_FALSE(AppendUtf16(out, "x", 12345));  // no such code page
  EXPECT_EQ(out, u"kept");
}

TEST(LinkBytes, Utf8StaysAndOtherBytesAreAnsi) {
  EXPECT_EQ(LinkBytesToUtf8("caf\xC3\xA9.htm"), "caf\xC3\xA9.htm");
  EXPECT_EQ(LinkBytesToUtf8(""), "");
  if (GetACP() == 1252) {
    EXPECT_EQ(LinkBytesToUtf8("caf\xE9.htm"), "caf\xC3\xA9.htm");
    EXPECT_EQ(LinkBytesToUtf8(std::string("\xE9\0tail", 6)), "\xC3\xA9");  // read up to a zero byte
  }
}

}  // namespace
