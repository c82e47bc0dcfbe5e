// Character sets: names to code pages, the declared charset of a page, and
// decoding to UTF-8 (UTF-8, UTF-16 and Windows-1252 built in; other code
// pages through the caller's decoder).
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "parser.h"
#include "text/utf8.h"

namespace tw {
namespace html {

using text::AppendUtf8;

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Drops spaces, tabs, newlines and both kinds of quote wherever they stand, not only at the ends,
// and folds ASCII case: ` "UTF-8" ` becomes `utf-8` and `utf 8` becomes `utf8`; a carriage return
// is kept.
std::string NormalizeName(std::string_view name) {
  std::string s;
  for (char c : name) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '"' || c == '\'') continue;
    s += lowerAscii(c);
  }
  return s;
}

struct Alias {
  const char* name;
  unsigned cp;
};

// Searched front to back for an exact match with the normalized name; a name not listed can still
// get a number in CodePageFromCharset through one of its numeric prefixes.
const Alias kAliases[] = {
    {"utf-8", 65001},
    {"utf8", 65001},
    {"unicode-1-1-utf-8", 65001},
    {"x-unicode20utf8", 65001},
    {"utf-16", 1200},
    {"utf-16le", 1200},
    {"unicode", 1200},
    {"ucs-2", 1200},
    {"utf-16be", 1201},
    {"unicodefffe", 1201},
    {"us-ascii", 1252},
    {"ascii", 1252},
    {"ansi_x3.4-1968", 1252},
    {"iso-8859-1", 1252},
    {"iso8859-1", 1252},
    {"iso_8859-1", 1252},
    {"latin1", 1252},
    {"l1", 1252},
    {"cp819", 1252},
    {"iso-ir-100", 1252},
    {"windows-1252", 1252},
    {"x-cp1252", 1252},
    {"iso-8859-2", 28592},
    {"latin2", 28592},
    {"iso-8859-3", 28593},
    {"iso-8859-4", 28594},
    {"iso-8859-5", 28595},
    {"cyrillic", 28595},
    {"iso-8859-6", 28596},
    {"arabic", 28596},
    {"iso-8859-7", 28597},
    {"greek", 28597},
    {"iso-8859-8", 28598},
    {"hebrew", 28598},
    {"iso-8859-8-i", 38598},
    {"iso-8859-9", 1254},
    {"latin5", 1254},
    {"iso-8859-13", 28603},
    {"iso-8859-15", 28605},
    {"latin-9", 28605},
    {"koi8-r", 20866},
    {"koi8r", 20866},
    {"koi8-u", 21866},
    {"shift_jis", 932},
    {"shift-jis", 932},
    {"sjis", 932},
    {"x-sjis", 932},
    {"ms_kanji", 932},
    {"csshiftjis", 932},
    {"windows-31j", 932},
    {"euc-jp", 20932},
    {"x-euc-jp", 20932},
    {"iso-2022-jp", 50220},
    {"gb2312", 936},
    {"gbk", 936},
    {"x-gbk", 936},
    {"csgb2312", 936},
    {"gb_2312-80", 936},
    {"chinese", 936},
    {"gb18030", 54936},
    {"hz-gb-2312", 52936},
    {"big5", 950},
    {"big5-hkscs", 950},
    {"cn-big5", 950},
    {"x-x-big5", 950},
    {"euc-kr", 949},
    {"ks_c_5601-1987", 949},
    {"korean", 949},
    {"csksc56011987", 949},
    {"tis-620", 874},
    {"iso-8859-11", 874},
    {"macintosh", 10000},
    {"x-mac-roman", 10000},
    {"ibm437", 437},
    {"ibm850", 850},
    {"ibm866", 866},
    {"cp866", 866},
};

// Appends a UTF-8 rendering of UTF-8 input, each invalid sequence replaced
// by U+FFFD.
void DecodeUtf8(std::string& out, std::string_view in) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
  size_t n = in.size(), i = 0;
  out.reserve(out.size() + n);
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      // ASCII comes in runs: the whole run that AsciiPrefixLength reports is appended at once
      // instead of byte by byte.
      const size_t run = text::AsciiPrefixLength(in.data() + i, n - i);
      out.append(in.data() + i, run);
      i += run;
      continue;
    }
    size_t skip = 0;
    const size_t len = text::Utf8Sequence(p, i, n, &skip);
    // Zero marks an invalid sequence at i: one U+FFFD is written for the `skip` bytes Utf8Sequence
    // reports, and decoding goes on after them.
    if (len == 0) {
      AppendUtf8(out, 0xFFFD);
      i += skip;
      continue;
    }
    out.append(in.data() + i, len);
    i += len;
  }
}

// Each pair of bytes makes one code unit in the order bigEndian picks: bytes 0x41 0x00 give U+0041
// little-endian and U+4100 big-endian. A last odd byte belongs to no unit and becomes one U+FFFD
// after the rest.
void DecodeUtf16(std::string& out, std::string_view in, bool bigEndian) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
  std::u16string units(in.size() / 2, u'\0');
  for (size_t k = 0; k < units.size(); ++k)
    units[k] =
        bigEndian ? char16_t((p[2 * k] << 8) | p[2 * k + 1]) : char16_t((p[2 * k + 1] << 8) | p[2 * k]);
  out += text::Utf16ToUtf8(units);  // lone surrogates become U+FFFD
  if (in.size() % 2) AppendUtf8(out, 0xFFFD);
}

// Bytes below 0x80 are copied; each higher byte is looked up with detail::Cp1252High and written
// as UTF-8. DecodeToUtf8 also falls back to this for code page 0 and for pages it cannot decode.
void Decode1252(std::string& out, std::string_view in) {
  out.reserve(out.size() + in.size());
  for (unsigned char c : in) {
    if (c < 0x80)
      out += char(c);
    else
      AppendUtf8(out, detail::Cp1252High(c));
  }
}

// The charset named in a Content-Type value: "text/html; charset=koi8-r".
std::string CharsetFromContent(std::string_view content) {
  // The search runs on a lower-case copy, but values are cut from `content` at the same offsets,
  // so `text/html; Charset=KOI8-R` yields `KOI8-R` as written.
  std::string lower;
  for (char c : content) lower += lowerAscii(c);
  size_t at = lower.find("charset");
  // An occurrence not followed, after blanks, by '=' is passed over: in `charsetx; charset=utf-8`
  // the first is skipped and the second gives `utf-8`.
  while (at != std::string::npos) {
    size_t i = at + 7;
    while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t' || lower[i] == '\n')) ++i;
    if (i < lower.size() && lower[i] == '=') {
      ++i;
      while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t' || lower[i] == '\n')) ++i;
      size_t start = i;
      // A quoted value runs to the matching quote; with no closing quote nothing is returned
      // rather than the rest of the text.
      if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) {
        char q = lower[i];
        size_t end = lower.find(q, i + 1);
        if (end == std::string::npos) return std::string();
        return std::string(content.substr(i + 1, end - i - 1));
      }
      // An unquoted value ends at ';', a blank or the end; `charset=;` gives an empty value, which
      // SniffDeclaredCharset treats as none.
      while (i < lower.size() && lower[i] != ';' && lower[i] != ' ' && lower[i] != '\t' && lower[i] != '\n')
        ++i;
      return std::string(content.substr(start, i - start));
    }
    at = lower.find("charset", at + 7);
  }
  return std::string();
}

}  // namespace

// Returns 0 for an empty name and for any name it does not recognize; DecodeToUtf8 decodes code
// page 0 with Decode1252.
unsigned CodePageFromCharset(std::string_view name) {
  std::string s = NormalizeName(name);
  if (s.empty()) return 0;
  for (const Alias& a : kAliases)
    if (s == a.name) return a.cp;
  // windows-NNNN, cpNNNN, x-cpNNNN, ibmNNN
  const char* prefixes[] = {"windows-", "x-cp", "cp", "ibm"};
  for (const char* pre : prefixes) {
    size_t len = std::strlen(pre);
    // A prefix must be followed by one to five characters, all digits: `cp1251` gives 1251 and
    // `windows-874` gives 874, while `cp`, `cp12a` and `cp123456` give 0.
    if (s.size() > len && s.compare(0, len, pre) == 0 && s.size() - len <= 5) {
      bool digits = true;
      for (size_t i = len; i < s.size(); ++i) digits = digits && s[i] >= '0' && s[i] <= '9';
      if (digits) return unsigned(std::strtoul(s.c_str() + len, nullptr, 10));
    }
  }
  return 0;
}

// Returns the charset name as written, not a code page, or an empty string. Only the first 4096
// bytes are tokenized and the search stops at the first body start tag; the first meta with a
// non-empty charset attribute wins, and a meta whose content names no charset lets the search go
// on.
std::string SniffDeclaredCharset(std::string_view bytes) {
  // The declaration belongs near the top; look through the first few KB.
  // Every candidate charset is ASCII-compatible in the markup, so the raw
  // bytes tokenize well enough for this.
  constexpr size_t kScan = 4096;
  detail::Tokenizer tok(bytes.substr(0, kScan));
  detail::Token t;
  while (tok.Next(t)) {
    if (t.kind != detail::Token::StartTag) continue;
    if (t.name == "body") break;
    if (t.name != "meta") continue;
    std::string charset, content;
    bool contentType = false;
    for (auto& a : t.attributes) {
      if (a.first == "charset")
        charset = a.second;
      else if (a.first == "content")
        content = a.second;
      else if (a.first == "http-equiv")
        contentType = NormalizeName(a.second) == "content-type";
    }
    if (!charset.empty()) return charset;
    if (contentType || !content.empty()) {
      std::string c = CharsetFromContent(content);
      if (!c.empty()) return c;
    }
  }
  return std::string();
}

// Code pages 65001, 1200, 1201 and the ones grouped with 1252 are decoded here. Any other page
// goes to `decoder`, which fills UTF-16 text and reports success; with no decoder, or when it
// fails, the bytes are decoded as Windows-1252, so some text always comes back.
std::string DecodeToUtf8(std::string_view bytes, unsigned codePage, const CodePageDecoder& decoder) {
  std::string out;
  switch (codePage) {
    case 65001:
      DecodeUtf8(out, bytes);
      return out;
    case 1200:
      DecodeUtf16(out, bytes, false);
      return out;
    case 1201:
      DecodeUtf16(out, bytes, true);
      return out;
    case 1252:
    case 28591:
    case 20127:
    case 0:
      Decode1252(out, bytes);
      return out;
    default:
      break;
  }
  if (decoder) {
    std::u16string wide;
    if (decoder(codePage, bytes, wide)) {
      out += text::Utf16ToUtf8(wide);
      return out;
    }
  }
  Decode1252(out, bytes);
  return out;
}

}  // namespace html
}  // namespace tw
