/*
 * Writes a PDF object by object, recording each object's byte offset in offsets_ for the
 * cross-reference table. Page gathers one page's content operators, fonts, images, links and
 * destinations in memory. DocumentWriter binds those to document-wide entries in EndPage, queues
 * the content stream for compression (on posted threads when post_ is set, kStreamLag pages
 * behind) and writes the page dictionary. Close writes the remaining streams, the font subsets,
 * the deferred link arrays, the outline, the page tree and name tree, the catalog and info, null
 * objects for numbers never written, and the table and trailer.
 */
#include "pdf_document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "pdf_format.h"
#include "pdf_jpeg.h"
#include "pdf_standard_font.h"
#include "pdf_truetype.h"
#include "per_thread.h"
#include "sync/locks.h"

namespace twpdf {
namespace {

// Page sizes in points. StartPage clamps each side into this range, so a width of 20000 becomes
// 14400 and a NaN height becomes 3.
const double kMinPage = 3, kMaxPage = 14400;
// Children per node of the page tree and of the destination name tree;
// readers take arrays of up to 8191 elements and dictionaries of 4095.
const size_t kFanOut = 64;

// NaN is mapped to lo explicitly, because min and max with a NaN give a result that depends on
// argument order. For example, Clamp(NaN, 0, 1) is 0 and Clamp(1.5, 0, 1) is 1.
double Clamp(double v, double lo, double hi) {
  if (std::isnan(v)) return lo;
  return std::min(std::max(v, lo), hi);
}

// 64-bit FNV-1a: file IDs and subset tags; both only need to be stable.
uint64_t Hash(uint64_t h, const std::string& bytes) {
  // Xor each byte in, then multiply by the FNV prime. Because the state is simply passed in,
  // Hash(Hash(s, a), b) equals Hash(s, a + b), which lets callers chain pieces.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}
// The 64-bit FNV-1a offset basis, the start of every chained Hash here.
const uint64_t kHashSeed = 14695981039346656037ull;

// A digest of large data (an image's pixels) eight bytes at a time, taken
// a piece at a time: only compared within one document, never written
// into it.
class WordDigest {
 public:
  // h is the starting state, so the result of one digest can seed the next; ImageKey and
  // AddBgraImage chain the alpha bytes after the colour bytes this way.
  WordDigest(uint64_t h, uint64_t multiplier) : h_(h), multiplier_(multiplier) {}
  void Add(const char* p, size_t n) {
    // First complete a word left partly filled by an earlier call, one byte at a time.
    while (held_ && n) {
      carry_[held_++] = *p++;
      --n;
      if (held_ == 8) {
        Step(carry_);
        held_ = 0;
      }
    }
    // Whole words come straight from the input, and fewer than eight leftover bytes are kept in
    // carry_. Example: Add(5 bytes) holds 5; Add(10 bytes) tops up 3 for one Step and holds the
    // last 7. The digest therefore does not depend on how the data is split into calls, which
    // AddBgraImage relies on when it feeds rows piece by piece.
    for (; n >= 8; p += 8, n -= 8) Step(p);
    std::memcpy(carry_, p, n);
    held_ = n;
  }
  // The held bytes are folded in one at a time on a copy of the state, so Done changes nothing and
  // can be called more than once. The high half is then folded into the low half.
  uint64_t Done() const {
    uint64_t h = h_;
    for (size_t i = 0; i < held_; ++i) h = (h ^ static_cast<unsigned char>(carry_[i])) * multiplier_;
    return h ^ (h >> 32);
  }

 private:
  // memcpy reads an unaligned word. Words are read in host byte order, which matters only within
  // one run since the digests are never written out.
  void Step(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    h_ = (h_ ^ w) * multiplier_;
    h_ ^= h_ >> 29;
  }
  uint64_t h_, multiplier_;
  char carry_[8];
  size_t held_ = 0;
};

// The two independent digests of an image key's kinds.
const struct {
  uint64_t seed, multiplier;
} kDigestKinds[2] = {{kHashSeed, 0x100000001B3ull}, {0x9E3779B97F4A7C15ull, 0xFF51AFD7ED558CCDull}};

// Numbers, each followed by a space or by the operator at the end, and a
// new line, written aside and appended at once (pages hold tens of
// thousands of them).
void AppendOperation(std::string& out, std::initializer_list<double> numbers, std::string_view op) {
  // Room for eight numbers with their spaces plus 16 bytes for an operator of up to 15 characters
  // and the newline. The callers here pass at most six numbers (CurveTo) and operators of one or
  // two letters.
  char line[8 * (kMaxNumberChars + 1) + 16];
  char* at = line;
  for (double v : numbers) {
    at = WriteNumber(at, v);
    *at++ = ' ';
  }
  std::memcpy(at, op.data(), op.size());
  at += op.size();
  *at++ = '\n';
  out.append(line, size_t(at - line));
}

// "BT /F<number> <size> Tf ": a text object begun in the page's font of that
// number, written at |at| (room for kMaxFontSelectionChars); its end returned.
constexpr size_t kMaxFontSelectionChars = 2 * kMaxNumberChars + 16;
// The bytes copied for a font selection kept as text ("BT /F", a number
// of up to ten digits, a space, a size of up to 18 characters, " Tf ").
constexpr size_t kFontSelectionCopy = 48;
// For example, font number 3 at size 12 gives "BT /F3 12 Tf ". The number is written through
// WriteScaled and the size through WriteNumber.
char* WriteFontSelection(char* at, int number, double size) {
  std::memcpy(at, "BT /F", 5);
  at = WriteScaled(at + 5, number, 0);
  *at++ = ' ';
  at = WriteNumber(at, size);
  std::memcpy(at, " Tf ", 4);
  return at + 4;
}

// A colour's operands, "r g b ", written at |at| (room for
// 3 * (kMaxNumberChars + 1)); their end returned.
char* WriteColor(char* at, double r, double g, double b) {
  // Each component is clamped to 0..1, with NaN becoming 0, so out-of-range colours never reach
  // the content stream.
  at = WriteNumber(at, Clamp(r, 0, 1), 3);
  *at++ = ' ';
  at = WriteNumber(at, Clamp(g, 0, 1), 3);
  *at++ = ' ';
  at = WriteNumber(at, Clamp(b, 0, 1), 3);
  *at++ = ' ';
  return at;
}

// A link annotation over |rect| (direct: it needs no number of its own),
// with |key| "A" and an action or "Dest" and a destination. Written as text
// straight away: help files have tens of thousands of links, and an object
// tree per link costs more than the writing. The text is what the objects
// would write.
// |rect| as ScaledNumber gives it.
void AppendLinkAnnotation(std::string& out, const long long rect[4], const char* key, const Object& value) {
  // Border [0 0 0] gives the link no visible border. rect holds ScaledNumber values, which
  // FormatScaled turns back into text.
  out += "<</Type /Annot/Subtype /Link/Rect [";
  for (int i = 0; i < 4; ++i) {
    if (i) out += ' ';
    FormatScaled(out, rect[i]);
  }
  out += "]/Border [0 0 0]";
  AppendName(out, key);
  out += ' ';
  value.AppendTo(out);
  out += ">>";
}

}  // namespace

// Names are numbered in the order they first come, and found by their hash.
uint32_t DocumentWriter::NamePool::Intern(std::string_view name) {
  // A name seen before keeps its number. A new one gets the next number, so "a", "b", "a" give 0,
  // 1, 0. Its characters are appended to chars_ and its end offset to starts_, and the callback
  // lets slots_ rehash existing entries from their stored text.
  uint32_t id;
  if (Find(name, &id)) return id;
  id = uint32_t(size());
  chars_.append(name.data(), name.size());
  starts_.push_back(uint32_t(chars_.size()));
  slots_.Add(size(), [this](uint32_t i) { return Hash(Name(i)); });
  return id;
}

bool DocumentWriter::NamePool::Find(std::string_view name, uint32_t* id) const {
  // The hash picks the candidates, and the text comparison confirms the match, so two names with
  // equal hashes are still told apart.
  return slots_.Find(
      Hash(name), [&](uint32_t i) { return Name(i) == name; }, id);
}

LinkTarget LinkTarget::Named(const std::string& name) {
  LinkTarget t;
  t.kind = Kind::kNamed;
  t.name = name;
  return t;
}

// A negative top makes ResolveTarget write null for the vertical position, which keeps the
// reader's current top.
LinkTarget LinkTarget::PageAt(int page, double top) {
  LinkTarget t;
  t.kind = Kind::kPage;
  t.page = page;
  t.top = top;
  return t;
}

// ---------------------------------------------------------------- Page

Page::Page(double width, double height)
    : width_(width), height_(height), fill_(1, FillOperands{{'0', ' ', '0', ' ', '0', ' '}, 6}) {}

void Page::Trim() {
  // Frees the per-glyph bitsets by swapping in empty vectors. Nothing is lost: ShowTextIn rebuilds
  // seen from glyphs when it finds seen empty.
  for (UsedFont& u : usedFonts_) std::vector<uint64_t>().swap(u.seen);
}

bool Page::Pack() {
  // Compresses the content so far into packed_ and frees content_. If Add fails, the content
  // stays, nothing changes, and false is returned. EndPage's Finish joins what was painted
  // afterwards.
  if (!packed_.Add(content_)) return false;
  std::string().swap(content_);
  return true;
}

void Page::Op(std::string_view op) {
  content_ += op;
  content_ += '\n';
}

void Page::SaveState() {
  // fill_ mirrors the q/Q nesting. Its last entry is the current fill colour's operands, and
  // fill_.size() - 1 is the depth of saved states. Pushing a copy means Q brings back the colour
  // in force at q.
  fill_.push_back(fill_.back());
  Op("q");
}

void Page::RestoreState() {
  if (fill_.size() < 2) return;  // unbalanced: a Q without q breaks readers
  fill_.pop_back();
  Op("Q");
}

namespace {

// The colour and font caches compare exact bit patterns, so 0.0 and -0.0 are different keys and a
// NaN matches itself.
uint64_t BitsOf(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace

// A ring of kRecent formatted colours searched linearly. A size of 0 marks an unused slot. On a
// miss, the slot after the last one filled is overwritten, so the returned reference is valid only
// until kRecent further misses.
const Page::RecentText& Page::ColorOperands(double r, double g, double b) {
  const uint64_t key[3] = {BitsOf(r), BitsOf(g), BitsOf(b)};
  for (const RecentText& t : recentColors_)
    if (t.size && t.key[0] == key[0] && t.key[1] == key[1] && t.key[2] == key[2]) return t;
  RecentText& t = recentColors_[nextColor_];
  nextColor_ = uint8_t((nextColor_ + 1) % kRecent);
  std::memcpy(t.key, key, sizeof key);
  t.size = uint8_t(WriteColor(t.text, r, g, b) - t.text);  // (at most 18: three numbers of 5)
  return t;
}

const Page::RecentText& Page::FontSelection(int number, double size) {
  // The same ring cache as ColorOperands. Only key[0] and key[1] are compared, so key[2] is always
  // 0.
  const uint64_t key[3] = {uint64_t(uint32_t(number)), BitsOf(size), 0};
  for (const RecentText& t : recentFonts_)
    if (t.size && t.key[0] == key[0] && t.key[1] == key[1]) return t;
  RecentText& t = recentFonts_[nextFont_];
  nextFont_ = uint8_t((nextFont_ + 1) % kRecent);
  static_assert(kMaxFontSelectionChars <= sizeof t.text, "a font selection fits");
  std::memcpy(t.key, key, sizeof key);
  t.size = uint8_t(WriteFontSelection(t.text, number, size) - t.text);
  return t;
}

void Page::SetFillColor(double r, double g, double b) {
  const RecentText& operands = ColorOperands(r, g, b);
  // The operands are also kept in fill_.back(), cut to that buffer's size, so that synthetic bold
  // text can stroke its outlines in the same colour with RG.
  content_.append(operands.text, operands.size);
  FillOperands& fill = fill_.back();
  fill.size = std::min(size_t(operands.size), sizeof fill.text);
  std::memcpy(fill.text, operands.text, fill.size);
  content_ += "rg\n";
}
void Page::SetStrokeColor(double r, double g, double b) {
  // The stroke colour is not recorded in fill_. Only the fill colour is tracked across q/Q.
  const RecentText& operands = ColorOperands(r, g, b);
  content_.append(operands.text, operands.size);
  content_ += "RG\n";
}
// std::max(0.0, NaN) returns 0.0, so negative and NaN widths are both written as 0.
void Page::SetLineWidth(double width) { AppendOperation(content_, {std::max(0.0, width)}, "w"); }
void Page::SetDash(double on, double off) {
  // An on length of zero, below zero or NaN gives a solid line. Otherwise on 3 and off 2 give "[3
  // 2] 0 d 0 J", which also sets butt caps.
  if (!(on > 0)) {
    Op("[] 0 d");
    return;
  }
  char op[2 * (kMaxNumberChars + 1) + 16];
  char* at = op;
  *at++ = '[';
  at = WriteNumber(at, on);
  *at++ = ' ';
  at = WriteNumber(at, std::max(0.0, off));
  std::memcpy(at, "] 0 d 0 J", 9);
  Op(std::string_view(op, size_t(at + 9 - op)));
}
void Page::MoveTo(double x, double y) { AppendOperation(content_, {x, y}, "m"); }
void Page::LineTo(double x, double y) { AppendOperation(content_, {x, y}, "l"); }
void Page::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  AppendOperation(content_, {x1, y1, x2, y2, x3, y3}, "c");
}
void Page::ClosePath() { Op("h"); }
void Page::Rectangle(double x, double y, double w, double h) { AppendOperation(content_, {x, y, w, h}, "re"); }
void Page::Stroke() { Op("S"); }
void Page::Fill() { Op("f"); }
void Page::FillEvenOdd() { Op("f*"); }
void Page::ClipToPath() { Op("W n"); }

void Page::StrokeLine(double x0, double y0, double x1, double y1) {
  MoveTo(x0, y0);
  LineTo(x1, y1);
  Stroke();
}

void Page::FillRect(double x, double y, double w, double h) {
  Rectangle(x, y, w, h);
  Fill();
}

double Page::ShowText(int font, double size, double x, double y, const std::string& utf8) {
  if (utf8.empty()) return 0;
  const std::u32string text = DecodeUtf8(utf8);
  return ShowText(font, size, x, y, text.data(), text.size());
}

// Works only once the page is bound to a writer (StartPage sets writer_). The writer font gets a
// page entry on first use, and that entry's index + 1 is the /F number in this page's resources.
double Page::ShowText(int font, double size, double x, double y, const char32_t* text, size_t n) {
  if (!writer_ || font < 0 || font >= static_cast<int>(writer_->fonts_.size()) || n == 0) return 0;
  int used = -1;
  for (size_t i = 0; i < usedFonts_.size() && used < 0; ++i)
    if (usedFonts_[i].writer_font == font) used = static_cast<int>(i);
  if (used < 0) {
    const DocumentWriter::FontEntry& entry = writer_->fonts_[font];
    UsedFont u;
    u.font = entry.font;
    u.style = entry.style;
    u.writer_font = font;
    usedFonts_.push_back(std::move(u));
    used = static_cast<int>(usedFonts_.size() - 1);
  }
  return ShowTextIn(used, size, x, y, text, n);
}

int Page::UseFont(std::shared_ptr<const TrueTypeFont> font, SyntheticStyle style) {
  // A font whose licence forbids embedding is dropped and later drawn as the standard Helvetica,
  // and a missing font gets no synthetic style.
  if (font && font->embedding() == TrueTypeFont::Embedding::kForbidden) font = nullptr;
  if (!font) style = SyntheticStyle();
  // Reuses only unbound entries with the same font pointer and style. Entries tied to a writer
  // font through ShowText are left apart.
  for (size_t i = 0; i < usedFonts_.size(); ++i) {
    const UsedFont& u = usedFonts_[i];
    if (u.writer_font < 0 && u.font == font && u.style.bold == style.bold && u.style.italic == style.italic)
      return static_cast<int>(i);
  }
  UsedFont u;
  u.font = std::move(font);
  u.style = style;
  usedFonts_.push_back(std::move(u));
  return static_cast<int>(usedFonts_.size() - 1);
}

void Page::BindFont(int usedFont, int writerFont) {
  // Indexes outside the page's used fonts are ignored.
  if (usedFont >= 0 && usedFont < UsedFontCount()) usedFonts_[usedFont].writer_font = writerFont;
}

// Returns the run's advance in points: the font units summed, times size, divided by units per em.
double Page::ShowTextIn(int used, double size, double x, double y, const char32_t* text, size_t n) {
  if (used < 0 || used >= UsedFontCount() || n == 0) return 0;
  UsedFont& entry = usedFonts_[used];
  const SyntheticStyle style = entry.style;
  // The operators go straight into the content: pages hold thousands of runs.
  std::string& out = content_;
  // Without a TrueType font the run is written as WinAnsi bytes, with '?' for characters
  // WinAnsiByte cannot map, and measured in Helvetica's thousandths of an em. Two glyphs 500 wide
  // at size 12 give 1000 * 12 / 1000 = 12 points.
  if (!entry.font) {
    std::string bytes;
    bytes.reserve(n);
    long long units = 0;
    for (size_t i = 0; i < n; ++i) {
      unsigned char b = '?';
      WinAnsiByte(text[i], b);
      bytes += static_cast<char>(b);
      units += HelveticaWidth(b);
    }
    char font[kMaxFontSelectionChars];
    out.append(font, size_t(WriteFontSelection(font, used + 1, size) - font));
    FormatNumber(out, x);
    out += ' ';
    FormatNumber(out, y);
    out += " Td ";
    AppendLiteral(out, bytes);
    out += " Tj ET\n";
    return units * size / 1000;
  }
  const TrueTypeFont& ttf = *entry.font;
  const size_t runStart = out.size();
  // The run's operators and its glyphs' codes are written in place, in room
  // made for the longest they can be, which is then cut to what they took:
  // a page's runs are most of its content, each a dozen pieces.
  // (at most: "q ", the fill's operands, "RG ", four numbers, the font's
  // number and the fixed operators, about 190 characters)
  // A run of up to a few hundred characters (nearly all) is written aside
  // and appended at its length: room made in the content is filled first.
  constexpr size_t kRunRoom = 256;
  constexpr size_t kAsideRoom = 2048;
  char aside[kAsideRoom];
  // kRunRoom + 4n exceeds 2048 once n is above 448. Shorter runs are built in the stack buffer and
  // appended, while longer ones grow the content by the worst case (four hex digits per glyph) and
  // are cut back afterwards.
  const bool inPlace = kRunRoom + 4 * n > kAsideRoom;
  if (inPlace) out.resize(runStart + kRunRoom + 4 * n);
  char* const begin = inPlace ? &out[runStart] : aside;
  char* at = begin;
  auto put = [&at](const char* piece, size_t size) {
    std::memcpy(at, piece, size);
    at += size;
  };
  // Size 12 gives a stroke 0.4 wide, drawn in the colour set by the last SetFillColor still in
  // force.
  if (style.bold) {
    // Outlines stroked in the fill colour, a thirtieth of the size wide;
    // q/Q keep the stroke settings from leaking into later drawing.
    put("q ", 2);
    put(fill_.back().text, fill_.back().size);
    put("RG ", 3);
    at = WriteNumber(at, size / 30);
    put(" w ", 3);
  }
  {
    // (a fixed length, within the run's room, is copied in a few moves; the
    // selection is at most 38 characters)
    const RecentText& selection = FontSelection(used + 1, size);
    static_assert(kFontSelectionCopy <= sizeof selection.text, "the copy stays within the text");
    // The copy always moves 48 bytes, but at advances only by the selection's real length, so the
    // extra bytes are overwritten by the position written next; the run's room covers them.
    std::memcpy(at, selection.text, kFontSelectionCopy);
    at += selection.size;
  }
  // 0.2126 is about the tangent of 12 degrees. Tm replaces the whole text matrix, so the position
  // goes into it instead of into Td.
  if (style.italic) {
    // About 12 degrees of slant, as GDI's simulated italic.
    put("1 0 0.2126 1 ", 13);
    at = WriteNumber(at, x);
    *at++ = ' ';
    at = WriteNumber(at, y);
    put(" Tm ", 4);
  } else {
    at = WriteNumber(at, x);
    *at++ = ' ';
    at = WriteNumber(at, y);
    put(" Td ", 4);
  }
  // Render mode 2 fills and then strokes each glyph, which gives the thicker synthetic bold
  // outline.
  if (style.bold) put("2 Tr ", 5);
  // Rebuilds the bitset after Trim from the glyphs already listed. Glyph 200, for example, is bit
  // 8 of word 3.
  if (entry.seen.empty() && !entry.glyphs.empty()) {
    for (const auto& g : entry.glyphs) {
      if (size_t(g.first >> 6) >= entry.seen.size()) entry.seen.resize(size_t(g.first >> 6) + 1, 0);
      entry.seen[g.first >> 6] |= uint64_t(1) << (g.first & 63);
    }
  }
  long long units = 0;
  bool missing = false;
  *at++ = '<';
  // A piece of the run at a time, in two steps: its glyphs (their widths,
  // the page's glyphs met), then their codes. A byte written could be any
  // field of the font or of the page as far as the compiler knows: written
  // among the glyphs' look-ups, it would have every character read them
  // all again.
  constexpr size_t kPiece = 256;
  uint16_t glyphs[kPiece];
  for (size_t from = 0; from < n; from += kPiece) {
    const size_t count = std::min(kPiece, n - from);
    for (size_t i = 0; i < count; ++i) {
      const char32_t cp = text[from + i];
      const uint16_t g = ttf.GlyphForCodePoint(cp);
      // Glyph 0 is .notdef, meaning the font has no glyph for this character.
      if (g == 0) missing = true;
      // Grown as far as the glyphs met: most pages use a few hundred glyphs
      // of a font, from its first few thousand.
      if (size_t(g >> 6) >= entry.seen.size())
        entry.seen.resize(std::max(size_t(g >> 6) + 1, entry.seen.size() * 2), 0);
      uint64_t& word = entry.seen[g >> 6];
      const uint64_t bit = uint64_t(1) << (g & 63);
      if (!(word & bit)) {
        // The first character met for a glyph is the one its ToUnicode entry gives.
        word |= bit;
        entry.glyphs.emplace_back(g, cp);
      }
      glyphs[i] = g;
      units += ttf.AdvanceWidth(g);
    }
    // Identity encoding: each glyph id becomes two bytes, high byte first. Glyph 0x01A3 is written
    // as the hex pairs of 0x01 and 0xA3.
    for (size_t i = 0; i < count; ++i, at += 4) {
      std::memcpy(at, HexPair(uint8_t(glyphs[i] >> 8)), 2);
      std::memcpy(at + 2, HexPair(uint8_t(glyphs[i])), 2);
    }
  }
  put("> Tj ET", 7);
  if (style.bold) put(" Q", 2);
  // In place, the content is cut back to what was written. Otherwise the stack buffer is appended
  // at its length.
  if (inPlace)
    out.resize(runStart + size_t(at - begin));
  else
    out.append(aside, size_t(at - aside));
  // The span is inserted at runStart, before any q of the bold case, so it encloses the whole run.
  // The hex begins with the FEFF byte-order mark of UTF-16BE.
  if (missing) {
    // Characters the font has no glyph for show as its .notdef, which
    // stands for no one character: the run's text goes with it as its
    // actual text, so that copying and searching still find it.
    std::string actual = "/Span <</ActualText <FEFF";
    std::string utf16;
    for (size_t i = 0; i < n; ++i) AppendUtf16be(utf16, text[i]);
    for (unsigned char b : utf16) actual.append(HexPair(b), 2);
    actual += ">>> BDC ";
    out.insert(runStart, actual);
    out += " EMC";
  }
  out += '\n';
  // At most 100 warnings per page; EndPage passes them on to Warn, which keeps up to 1000.
  if (missing && warnings_.size() < 100)
    warnings_.push_back("the font " + ttf.PostscriptName() + " lacks characters of \"" +
                        EncodeUtf8(std::u32string(text, n)) + "\"");
  return units * size / ttf.UnitsPerEm();
}

// The image index is checked against the writer only when the page is bound. An untagged entry for
// the same writer image is reused; tagged entries from UseImage never are.
void Page::DrawImage(int image, double x, double y, double w, double h) {
  if (image < 0 || (writer_ && image >= static_cast<int>(writer_->images_.size()))) return;
  int used = -1;
  for (size_t i = 0; i < usedImages_.size() && used < 0; ++i)
    if (usedImages_[i].tag < 0 && usedImages_[i].writer_image == image) used = static_cast<int>(i);
  if (used < 0) {
    usedImages_.push_back(UsedImage{-1, image});
    used = static_cast<int>(usedImages_.size() - 1);
  }
  DrawUsedImage(used, x, y, w, h);
}

int Page::UseImage(int tag) {
  // Every call makes a new entry, even for a tag seen before. Negative tags are stored as 0, so
  // tags stay apart from DrawImage's -1.
  usedImages_.push_back(UsedImage{tag < 0 ? 0 : tag, -1});
  return static_cast<int>(usedImages_.size() - 1);
}

void Page::BindImage(int usedImage, int writerImage) {
  if (usedImage >= 0 && usedImage < UsedImageCount()) usedImages_[usedImage].writer_image = writerImage;
}

// cm maps the image's unit square onto the rectangle from (x, y) to (x + w, y + h). q and Q keep
// that matrix from applying to later drawing. /Im<used + 1> matches the names EndPage gives the
// page's image resources.
void Page::DrawUsedImage(int used, double x, double y, double w, double h) {
  if (used < 0 || used >= UsedImageCount()) return;
  content_ += "q ";
  FormatNumber(content_, w);
  content_ += " 0 0 ";
  FormatNumber(content_, h);
  content_ += ' ';
  FormatNumber(content_, x);
  content_ += ' ';
  FormatNumber(content_, y);
  content_ += " cm /Im";
  content_ += std::to_string(used + 1);
  content_ += " Do Q\n";
}

void Page::AddUriLink(double x0, double y0, double x1, double y1, const std::string& uri) {
  // Links and destinations are only recorded here. EndPage turns them into annotations and
  // name-tree entries.
  if (uri.empty()) return;
  uris_.push_back(PendingUri{{x0, y0, x1, y1}, uri});
}

void Page::AddLink(double x0, double y0, double x1, double y1, const LinkTarget& target) {
  if (target.kind == LinkTarget::Kind::kNone) return;
  PendingLink link{{x0, y0, x1, y1}, target};
  links_.push_back(link);
}

void Page::DefineDestination(const std::string& name, double x, double top) {
  if (name.empty()) return;
  destinations_.push_back(PendingDestination{name, x, top});
}

// ---------------------------------------------------------------- DocumentWriter

DocumentWriter::DocumentWriter(const WriterOptions& options) : options_(options) { outline_.resize(1); }

DocumentWriter::~DocumentWriter() {
  // A document still open when destroyed is abandoned, and its file discarded, rather than
  // finished.
  if (open_) Abort();
}

bool DocumentWriter::Open(const std::string& path) {
  file_.reset(new FileOutput());
  // On failure the error is kept through Fail, and file_ is released so that Close and Abort find
  // no file to discard.
  if (!file_->Open(path)) {
    Fail(file_->error());
    file_.reset();
    return false;
  }
  return Open(*file_);
}

bool DocumentWriter::Open(OutputStage& output) {
  counter_.reset(new CountingOutput(output));
  open_ = true;
  // Entry 0 stands for object 0, the free head of the cross-reference table. Real objects start at
  // 1.
  offsets_.assign(1, 0);
  // The comment's high bytes tell transfer programs that the file is binary.
  return Emit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void DocumentWriter::Fail(const std::string& message) {
  // Only the first failure's message is kept. From then on, Emit and BeginObject refuse to write.
  if (!failed_) error_ = message.empty() ? "Cannot write the PDF file" : message;
  failed_ = true;
}

void DocumentWriter::Warn(const std::string& message) {
  if (warnings_.size() < 1000) warnings_.push_back(message);
}

// Numbers are handed out in order. An offset of 0 means not yet written, which BeginObject checks
// and Close fills with null objects.
int DocumentWriter::Allocate() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size() - 1);
}

bool DocumentWriter::Emit(const std::string& bytes) {
  if (failed_ || !counter_) return false;
  if (!counter_->Write(bytes)) {
    Fail(counter_->error());
    return false;
  }
  return true;
}

bool DocumentWriter::BeginObject(int number) {
  if (failed_) return false;
  // Each number can be begun once and only after Allocate; a second write or a stray number fails
  // the whole document.
  if (number <= 0 || number >= static_cast<int>(offsets_.size()) || offsets_[number] != 0) {
    Fail("internal error: object " + std::to_string(number) + " written twice or never allocated");
    return false;
  }
  // The offset is taken before the "n 0 obj" header, which is where the cross-reference table must
  // point.
  offsets_[number] = counter_->count();
  return Emit(std::to_string(number) + " 0 obj\n");
}

bool DocumentWriter::WriteObject(int number, const Object& object) {
  if (!BeginObject(number)) return false;
  std::string s;
  object.AppendTo(s);
  s += "\nendobj\n";
  return Emit(s);
}

bool DocumentWriter::WriteStream(int number, Object dict, const std::string& data, bool compress) {
  std::string packed;
  const std::string* body = &data;
  // Compressed only when the caller asks and the options allow. Length is always the size of the
  // bytes actually written.
  if (compress && options_.compress) {
    if (!deflater_.Pack(data, packed)) {
      Fail("compression failed (out of memory?)");
      return false;
    }
    dict.Set("Filter", Object::Name("FlateDecode"));
    body = &packed;
  }
  dict.Set("Length", Object::Integer(static_cast<long long>(body->size())));
  if (!BeginObject(number)) return false;
  std::string head;
  dict.AppendTo(head);
  head += "\nstream\n";
  return Emit(head) && Emit(*body) && Emit("\nendstream\nendobj\n");
}

// fill writes up to a piece's bytes and returns how many; 0 stops early. The uncompressed body is
// zero-filled to size beforehand. The compressed body is passed on with compress false, since it
// is already packed and carries its FlateDecode filter.
bool DocumentWriter::WriteStreamPieces(int number, Object dict, size_t size, size_t piece,
                                       const std::function<size_t(char*)>& fill) {
  std::string body;
  if (!options_.compress) {
    body.resize(size);
    for (size_t at = 0, n; at < size; at += n)
      if (!(n = fill(&body[at]))) break;
    return WriteStream(number, std::move(dict), body, false);
  }
  if (!deflater_.PackPieces(size, piece, fill, body)) {
    Fail("compression failed (out of memory?)");
    return false;
  }
  dict.Set("Filter", Object::Name("FlateDecode"));
  return WriteStream(number, std::move(dict), body, false);
}

// Styles are synthesized only where the face lacks them. Weight 700 asked of a face of weight 400
// gets synthetic bold; a face of weight 600 or more gets none.
SyntheticStyle SyntheticStyle::For(const TrueTypeFont& font, int weight, bool italic) {
  SyntheticStyle style;
  style.bold = weight >= 600 && font.Weight() < 600;
  style.italic = italic && !font.Italic();
  return style;
}

int DocumentWriter::AddFont(std::shared_ptr<const TrueTypeFont> font, std::string* error,
                            SyntheticStyle style) {
  if (!font) {
    if (error) *error = "no font";
    return -1;
  }
  if (font->embedding() == TrueTypeFont::Embedding::kForbidden) {
    if (error) *error = "the licence of " + font->PostscriptName() + " does not allow embedding";
    return -1;
  }
  FontEntry entry;
  // The same font pointer and style return the earlier id. The same font in another style becomes
  // a new entry whose base names the font's unstyled entry; EndPage adds the glyphs of both to
  // that base, so they share one embedded font.
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].font != font) continue;
    if (fonts_[i].style.bold == style.bold && fonts_[i].style.italic == style.italic)
      return static_cast<int>(i);
    if (fonts_[i].base < 0) entry.base = static_cast<int>(i);
  }
  entry.font = std::move(font);
  entry.style = style;
  fonts_.push_back(std::move(entry));
  return static_cast<int>(fonts_.size() - 1);
}

int DocumentWriter::AddStandardFont() {
  // A single entry with no TrueType font, written by WriteFont as the standard Helvetica.
  if (standardFont_ < 0) {
    fonts_.push_back(FontEntry());
    standardFont_ = static_cast<int>(fonts_.size() - 1);
  }
  return standardFont_;
}

const TrueTypeFont* DocumentWriter::font(int id) const {
  return id >= 0 && id < static_cast<int>(fonts_.size()) ? fonts_[id].font.get() : nullptr;
}

// Measures the same way ShowTextIn advances, so layout and drawing agree.
double DocumentWriter::TextWidth(int font, double size, const std::string& utf8) const {
  if (font < 0 || font >= static_cast<int>(fonts_.size())) return 0;
  const TrueTypeFont* ttf = fonts_[font].font.get();
  if (!ttf) {
    long long units = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
      unsigned char b = '?';
      WinAnsiByte(cp, b);
      units += HelveticaWidth(b);
    }
    return units * size / 1000;
  }
  long long units = 0;
  for (char32_t cp : DecodeUtf8(utf8)) units += ttf->AdvanceWidth(ttf->GlyphForCodePoint(cp));
  return units * size / ttf->UnitsPerEm();
}

// The object number is allocated on first use. Close writes only fonts that got one.
int DocumentWriter::FontObject(int font) {
  FontEntry& entry = fonts_[font];
  if (!entry.object) entry.object = Allocate();
  return entry.object;
}

// The second part is digested from the state the first part ended in, which gives the same result
// as digesting both parts in one pass.
std::string DocumentWriter::ImageKey(const std::string& kind, const std::string& a, const std::string* b) {
  uint64_t digests[2];
  for (int i = 0; i < 2; ++i) {
    WordDigest d(kDigestKinds[i].seed, kDigestKinds[i].multiplier);
    d.Add(a.data(), a.size());
    digests[i] = d.Done();
    if (b) {
      WordDigest then(digests[i], kDigestKinds[i].multiplier);
      then.Add(b->data(), b->size());
      digests[i] = then.Done();
    }
  }
  return ImageKey(kind, a.size(), b ? b->size() : 0, digests);
}

// For example "jpeg:5120:0:<digest>:<digest>:". The sizes and kind keep images of equal bytes but
// different shapes or kinds apart.
std::string DocumentWriter::ImageKey(const std::string& kind, size_t aSize, size_t bSize, const uint64_t digests[2]) {
  // Two independent 64-bit digests and the sizes: a false match would need
  // a 128-bit collision between two images of one document.
  std::string key = kind + ':' + std::to_string(aSize) + ':' + std::to_string(bSize) + ':';
  for (int i = 0; i < 2; ++i) key += std::to_string(digests[i]) + ':';
  return key;
}

int DocumentWriter::AddJpeg(const std::string& jpeg, std::string* error) {
  JpegInfo info;
  // A JPEG is checked but never decoded. The same bytes added again return the first image's
  // index.
  if (!ReadJpegInfo(jpeg, info, error) || failed_) return -1;
  std::string key = ImageKey("jpeg", jpeg, nullptr);
  auto known = imageKeys_.find(key);
  if (known != imageKeys_.end()) return known->second;
  Object dict = Object::Dictionary();
  dict.Set("Type", Object::Name("XObject"))
      .Set("Subtype", Object::Name("Image"))
      .Set("Width", Object::Integer(info.width))
      .Set("Height", Object::Integer(info.height))
      .Set("ColorSpace", Object::Name(info.components == 1   ? "DeviceGray"
                                      : info.components == 3 ? "DeviceRGB"
                                                             : "DeviceCMYK"))
      .Set("BitsPerComponent", Object::Integer(8));
  // A Decode array of 1 0 for each of the four components maps every ink value v to 1 - v.
  if (info.components == 4 && info.adobe) {
    // Adobe's CMYK JPEGs store the inks inverted.
    Object decode = Object::Array();
    for (int i = 0; i < 4; ++i) decode.Push(Object::Integer(1)).Push(Object::Integer(0));
    dict.Set("Decode", decode);
  }
  dict.Set("Filter", Object::Name("DCTDecode"));
  int number = Allocate();
  // The JPEG bytes go in unchanged, with compress false, under DCTDecode.
  if (!WriteStream(number, dict, jpeg, false)) return -1;
  images_.push_back(number);
  imageKeys_[key] = static_cast<int>(images_.size() - 1);
  return static_cast<int>(images_.size() - 1);
}

int DocumentWriter::AddImageStreams(int width, int height, const std::string& key, bool masked,
                                    const std::function<bool(int maskNumber)>& writeMask,
                                    const std::function<bool(int number, Object dict)>& writeImage) {
  // On success the key maps to the new index, so later calls with equal data reuse it. On a
  // callback failure -1 is returned and no key is recorded.
  auto known = imageKeys_.find(key);
  if (known != imageKeys_.end()) return known->second;
  Object dict = Object::Dictionary();
  dict.Set("Type", Object::Name("XObject"))
      .Set("Subtype", Object::Name("Image"))
      .Set("Width", Object::Integer(width))
      .Set("Height", Object::Integer(height))
      .Set("ColorSpace", Object::Name("DeviceRGB"))
      .Set("BitsPerComponent", Object::Integer(8));
  if (masked) {
    // The mask is written first so that the image dictionary can refer to its number as SMask.
    int maskNumber = Allocate();
    if (!writeMask(maskNumber)) return -1;
    dict.Set("SMask", Object::Ref(maskNumber));
  }
  int number = Allocate();
  if (!writeImage(number, dict)) return -1;
  images_.push_back(number);
  imageKeys_[key] = static_cast<int>(images_.size() - 1);
  return static_cast<int>(images_.size() - 1);
}

namespace {

Object MaskDictionary(int width, int height) {
  Object mask = Object::Dictionary();
  mask.Set("Type", Object::Name("XObject"))
      .Set("Subtype", Object::Name("Image"))
      .Set("Width", Object::Integer(width))
      .Set("Height", Object::Integer(height))
      .Set("ColorSpace", Object::Name("DeviceGray"))
      .Set("BitsPerComponent", Object::Integer(8));
  return mask;
}

}  // namespace

int DocumentWriter::AddRgbImage(int width, int height, const std::string& rgb, const std::string* alpha,
                                std::string* error) {
  // Colours must be width * height * 3 bytes and alpha width * height. A 2 by 3 image and a 3 by 2
  // image of the same 18 bytes still get different keys, because the width is part of the kind.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
      rgb.size() != static_cast<size_t>(width) * height * 3 ||
      (alpha && alpha->size() != static_cast<size_t>(width) * height)) {
    if (error) *error = "image data does not match its size";
    return -1;
  }
  if (failed_) return -1;
  return AddImageStreams(
      width, height, ImageKey("rgb" + std::to_string(width), rgb, alpha),
      alpha && alpha->find_first_not_of('\xFF') != std::string::npos,
      [&](int maskNumber) { return WriteStream(maskNumber, MaskDictionary(width, height), *alpha, true); },
      [&](int number, Object dict) { return WriteStream(number, std::move(dict), rgb, true); });
}

int DocumentWriter::AddBgraImage(int width, int height, const void* pixels, size_t stride, bool premultiplied,
                                 std::string* error) {
  if (!pixels || width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
      stride < static_cast<size_t>(width) * 4) {
    if (error) *error = "image data does not match its size";
    return -1;
  }
  if (failed_) return -1;
  // The colours and the opacity are made a few rows at a time, for the key
  // and again for the streams, and never held whole: a large diagram's
  // copies would otherwise lie beside its pixels (1.9 M pixels: 7.6 MB).
  const unsigned char* bits = static_cast<const unsigned char*>(pixels);
  // (the row's size and kind as values of the loop's own: a byte written
  // could be any variable the lambda refers to, read again for each pixel)
  auto rgbRow = [&](int y, char* to) {
    const unsigned char* row = bits + y * stride;
    const int w = width;
    const bool alphaMultiplied = premultiplied;
    for (int x = 0; x < w; ++x, row += 4) {
      const unsigned a = row[3];
      // Premultiplied colours are divided back by alpha, rounding. With a = 128 and v = 64: (16320
      // + 64) / 128 = 128. Results are capped at 255, and a zero alpha gives black.
      if (!alphaMultiplied || a == 255) {  // (an opaque pixel is its own)
        *to++ = static_cast<char>(row[2]);
        *to++ = static_cast<char>(row[1]);
        *to++ = static_cast<char>(row[0]);
        continue;
      }
      for (int c = 2; c >= 0; --c) {
        const unsigned v = row[c];
        *to++ = static_cast<char>(a ? std::min(255u, (v * 255 + a / 2) / a) : 0);
      }
    }
  };
  auto alphaRow = [&](int y, char* to) {
    const unsigned char* row = bits + y * stride + 3;
    const int w = width;
    for (int x = 0; x < w; ++x, row += 4) *to++ = static_cast<char>(*row);
  };
  const size_t rgbBytes = static_cast<size_t>(width) * 3, alphaBytes = static_cast<size_t>(width);
  // As many rows as fit in 64 KB, at least one. A width of 1000 gives 3000-byte rows and 21 rows
  // per piece.
  const size_t rows = std::max<size_t>(1, 65536 / rgbBytes);
  // |rows| rows at a time from row |y| on through |make|, each |bytes| long.
  auto pieces = [rows, height](int& y, size_t bytes, const std::function<void(int, char*)>& make) {
    int* at = &y;
    return [at, rows, height, bytes, make](char* to) {
      size_t n = 0;
      for (size_t i = 0; i < rows && *at < height; ++i, ++*at, n += bytes) make(*at, to + n);
      return n;
    };
  };
  // Sized for colour rows; the alpha rows of a piece need a third of that.
  std::unique_ptr<char[]> piece(new char[rows * rgbBytes]);
  uint64_t digests[2];
  bool opaque = true;
  {
    WordDigest colours[2] = {{kDigestKinds[0].seed, kDigestKinds[0].multiplier},
                             {kDigestKinds[1].seed, kDigestKinds[1].multiplier}};
    int y = 0;
    auto next = pieces(y, rgbBytes, rgbRow);
    for (size_t n; (n = next(piece.get())) != 0;)
      for (WordDigest& d : colours) d.Add(piece.get(), n);
    // The alpha digests start from the colour digests, as ImageKey chains b after a. The key thus
    // equals the one AddRgbImage gives for the same colours and alpha, so both paths share one
    // image.
    WordDigest masks[2] = {{colours[0].Done(), kDigestKinds[0].multiplier},
                           {colours[1].Done(), kDigestKinds[1].multiplier}};
    y = 0;
    auto nextMask = pieces(y, alphaBytes, alphaRow);
    for (size_t n; (n = nextMask(piece.get())) != 0;) {
      for (WordDigest& d : masks) d.Add(piece.get(), n);
      // Stops checking once a byte below 0xFF is found; the digests still take every piece.
      for (size_t i = 0; i < n && opaque; ++i) opaque = piece[i] == '\xFF';
    }
    for (int i = 0; i < 2; ++i) digests[i] = masks[i].Done();
  }
  // The digest buffer is freed before the streams, which make their pieces again from the pixels.
  piece.reset();
  const size_t count = static_cast<size_t>(width) * height;
  return AddImageStreams(
      width, height, ImageKey("rgb" + std::to_string(width), count * 3, count, digests), !opaque,
      [&](int maskNumber) {
        int y = 0;
        return WriteStreamPieces(maskNumber, MaskDictionary(width, height), count, rows * alphaBytes,
                                 pieces(y, alphaBytes, alphaRow));
      },
      [&](int number, Object dict) {
        int y = 0;
        return WriteStreamPieces(number, std::move(dict), count * 3, rows * rgbBytes,
                                 pieces(y, rgbBytes, rgbRow));
      });
}

Page& DocumentWriter::BeginPage(double width, double height) {
  return StartPage(std::unique_ptr<Page>(new Page(width, height)));
}

// Takes a page painted away from the writer, with its own font and image numbers bound beforehand.
Page& DocumentWriter::BeginPage(Page&& painted) {
  return StartPage(std::unique_ptr<Page>(new Page(std::move(painted))));
}

Page& DocumentWriter::StartPage(std::unique_ptr<Page> page) {
  // Only one page is open at a time; beginning another finishes the current one.
  if (page_) EndPage();
  lastWidth_ = Clamp(page->width_, kMinPage, kMaxPage);
  lastHeight_ = Clamp(page->height_, kMinPage, kMaxPage);
  page->writer_ = this;
  page->index_ = page_count();
  page->width_ = lastWidth_;
  page->height_ = lastHeight_;
  page_ = std::move(page);
  // Every 64 pages get a new leaf of the page tree. Pages 0 to 63 share the first leaf, and page
  // 64 starts the second, matching index / kFanOut in EndPage.
  if (pageObjects_.size() % kFanOut == 0) pageNodes_.push_back(Allocate());
  // The page's object number exists from the start, so that links and destinations can refer to it
  // before it is written.
  pageObjects_.push_back(Allocate());
  return *page_;
}

int DocumentWriter::EmptyImage() {
  // Made once and reused; a failed writer gets none.
  if (emptyImage_ >= 0 || failed_) return emptyImage_;
  // A form that draws nothing, in the place of an image that could not be
  // added: the page's content still names something.
  Object dict = Object::Dictionary();
  dict.Set("Type", Object::Name("XObject"))
      .Set("Subtype", Object::Name("Form"))
      .Set("BBox", Object::Rect(0, 0, 1, 1));
  int number = Allocate();
  if (!WriteStream(number, dict, std::string(), false)) return -1;
  images_.push_back(number);
  emptyImage_ = static_cast<int>(images_.size() - 1);
  return emptyImage_;
}

int DocumentWriter::WriteUriAnnotation(const Page::PendingUri& uri) {
  int number = Allocate();
  // A URI is 7-bit ASCII: escape everything else as the URI syntax does.
  std::string ascii;
  for (unsigned char c : uri.uri) {
    // Bytes from 0x21 to 0x7E stay as they are; anything else becomes %XX, so a space becomes %20
    // and UTF-8 bytes are escaped one by one.
    if (c > 0x20 && c < 0x7F) {
      ascii += static_cast<char>(c);
    } else {
      ascii += '%';
      ascii.append(HexPair(c), 2);
    }
  }
  Object action = Object::Dictionary();
  action.Set("S", Object::Name("URI")).Set("URI", Object::String(ascii));
  std::string annot;
  const long long rect[4] = {ScaledNumber(uri.rect[0]), ScaledNumber(uri.rect[1]), ScaledNumber(uri.rect[2]),
                             ScaledNumber(uri.rect[3])};
  AppendLinkAnnotation(annot, rect, "A", action);
  annot += "\nendobj\n";
  // The number is returned even if writing failed; the writer is then failed and the file
  // discarded.
  if (BeginObject(number)) Emit(annot);
  return number;
}

// A page's content stream on its way into the file.
struct DocumentWriter::PendingStream {
  int number = 0;
  std::string data;    // as painted
  std::string packed;  // compressed, once |done|
  bool early = false;  // compressed before the page ended (Page::Pack)
  bool ok = false;
  bool done = false;
  tw::Mutex lock;
  tw::Condition finished;
};

bool DocumentWriter::WritePendingStream() {
  // Streams leave in the order queued. One popped after a failure is simply dropped.
  std::shared_ptr<PendingStream> ps = std::move(pendingStreams_.front());
  pendingStreams_.pop_front();
  if (failed_) return false;
  if (!ps->early) {
    if (!options_.compress) return WriteStream(ps->number, Object::Dictionary(), ps->data, false);
    if (post_) {
      std::unique_lock<tw::Mutex> hold(ps->lock);
      // Waits for the posted task to set done. The task holds its own reference, so the stream
      // outlives this wait either way.
      ps->finished.wait(hold, [&] { return ps->done; });
    } else {
      // Without threads to post to, the stream is compressed here, at the moment it must be
      // written.
      ps->ok = deflater_.Pack(ps->data, ps->packed);
    }
  }
  if (!ps->ok) {
    Fail("compression failed (out of memory?)");
    return false;
  }
  Object dict = Object::Dictionary();
  dict.Set("Filter", Object::Name("FlateDecode"));
  dict.Set("Length", Object::Integer(static_cast<long long>(ps->packed.size())));
  if (!BeginObject(ps->number)) return false;
  std::string head;
  dict.AppendTo(head);
  head += "\nstream\n";
  return Emit(head) && Emit(ps->packed) && Emit("\nendstream\nendobj\n");
}

bool DocumentWriter::EndPage() {
  if (!page_) return !failed_;
  std::unique_ptr<Page> page = std::move(page_);
  while (page->fill_.size() > 1) page->RestoreState();  // states left saved
  // The page's fonts: the glyphs it showed join their writer font's, in the
  // order met, so the first character met for a glyph is the document's.
  Object fontResources = Object::Dictionary();
  for (size_t i = 0; i < page->usedFonts_.size(); ++i) {
    Page::UsedFont& u = page->usedFonts_[i];
    int f = u.writer_font;
    // A page font not yet bound gets a writer entry now. A font that cannot be added falls back to
    // Helvetica.
    if (f < 0 || f >= static_cast<int>(fonts_.size())) f = u.font ? AddFont(u.font, nullptr, u.style) : -1;
    if (f < 0) f = AddStandardFont();
    if (fonts_[f].base >= 0) f = fonts_[f].base;
    FontEntry& entry = fonts_[f];
    if (entry.font && !u.glyphs.empty()) {
      // One flag per possible glyph id. A glyph's first appearance across all pages sets its
      // ToUnicode character, and glyph 0 (.notdef) never gets one.
      if (entry.seen.empty()) entry.seen.assign(65536, false);
      for (const auto& g : u.glyphs) {
        if (entry.seen[g.first]) continue;
        entry.seen[g.first] = true;
        entry.glyphs.insert(g.first);
        if (g.first != 0) entry.unicode.emplace(g.first, g.second);
      }
    }
    // The resource name F<i + 1> is the number the page's content used for this entry.
    fontResources.Set("F" + std::to_string(i + 1), Object::Ref(FontObject(f)));
  }
  for (const std::string& w : page->warnings_) Warn(w);
  Object imageResources = Object::Dictionary();
  for (size_t i = 0; i < page->usedImages_.size(); ++i) {
    int id = page->usedImages_[i].writer_image;
    // An image never bound, or bound out of range, is drawn as the empty form instead.
    if (id < 0 || id >= static_cast<int>(images_.size())) id = EmptyImage();
    if (id >= 0) imageResources.Set("Im" + std::to_string(i + 1), Object::Ref(images_[id]));
  }
  for (const Page::PendingDestination& d : page->destinations_) {
    // The first definition of a name counts.
    const uint32_t id = names_.Intern(d.name);
    // destinations_ is indexed by name number. Names interned only by links stay undefined
    // (negative page) until some page defines them.
    if (id >= destinations_.size()) destinations_.resize(id + 1);
    if (destinations_[id].page >= 0) continue;
    destinations_[id] = Destination{page->index_, d.x, d.top};
    ++destinationCount_;
  }
  std::vector<int> uriAnnotations;
  // URI annotations need nothing from later pages, so they are written now.
  if (!failed_)
    for (const Page::PendingUri& u : page->uris_) uriAnnotations.push_back(WriteUriAnnotation(u));
  int content = Allocate();
  {
    auto ps = std::make_shared<PendingStream>();
    ps->number = content;
    ps->data = std::move(page->content_);
    // A page that was packed while painted only needs its tail compressed. Its uncompressed text
    // is freed at once.
    if (!page->packed_.empty()) {
      // Compressed as it was painted: what was painted since (the header
      // and footer) joins it here.
      ps->early = true;
      ps->ok = page->packed_.Finish(ps->data, ps->packed);
      ps->done = true;
      std::string().swap(ps->data);
    } else if (post_ && options_.compress) {
      // The task holds the stream by shared_ptr, so Abort clearing pendingStreams_ cannot free it
      // while it compresses.
      post_([ps] {
        // One stream a thread, reset for each page: zlib's 270 KB of state
        // made and freed for every page fragments the system heap, where
        // zlib takes it (under Wine, 10 MB and more of it left free).
        static PerThread<Deflater> deflaters;
        Deflater* deflater = deflaters.Get();
        std::string packed;
        // Without a per-thread Deflater, a one-off Deflate is used.
        const bool ok = deflater ? deflater->Pack(ps->data, packed) : Deflate(ps->data, packed);
        std::lock_guard<tw::Mutex> hold(ps->lock);
        ps->packed = std::move(packed);
        ps->ok = ok;
        ps->done = true;
        ps->finished.notify_all();
      });
    }
    pendingStreams_.push_back(std::move(ps));
    // Up to kStreamLag streams wait, letting compression overlap painting of the following pages,
    // and the oldest are written first.
    while (pendingStreams_.size() > kStreamLag)
      if (!WritePendingStream()) return false;
  }

  Object resources = Object::Dictionary();
  if (!page->usedFonts_.empty()) resources.Set("Font", fontResources);
  if (!page->usedImages_.empty()) resources.Set("XObject", imageResources);
  Object dict = Object::Dictionary();
  dict.Set("Type", Object::Name("Page"))
      .Set("Parent", Object::Ref(pageNodes_[page->index_ / kFanOut]))
      .Set("MediaBox", Object::Rect(0, 0, page->width_, page->height_))
      .Set("Resources", resources)
      .Set("Contents", Object::Ref(content));
  // The page refers to its annotation array now, and Close writes it once all named destinations
  // are known.
  if (!page->links_.empty()) {
    // Whether a link's target exists is known only at the end: the page
    // refers to an annotation array written then.
    DeferredAnnotations d{Allocate(), page->index_, std::move(uriAnnotations), deferredLinks_.size(),
                          deferredLinks_.size() + page->links_.size()};
    for (const Page::PendingLink& link : page->links_) {
      DeferredLink l;
      std::array<long long, 4> rect;
      l.wide = false;
      // Rectangles whose scaled values fit in 32 bits are kept inline. Others move to wideRects_,
      // and rect[0] then holds their index.
      for (int i = 0; i < 4; ++i) {
        rect[i] = ScaledNumber(link.rect[i]);
        l.rect[i] = static_cast<int32_t>(rect[i]);
        l.wide = l.wide || l.rect[i] != rect[i];
      }
      if (l.wide) {
        l.rect[0] = static_cast<int32_t>(wideRects_.size());
        wideRects_.push_back(rect);
      }
      l.kind = static_cast<uint8_t>(link.target.kind);
      l.target = 0;
      if (link.target.kind == LinkTarget::Kind::kNamed) {
        // Interning now gives the name a number that the destination may define on a later page.
        l.target = names_.Intern(link.target.name);
      } else if (link.target.kind == LinkTarget::Kind::kPage) {
        l.target = static_cast<uint32_t>(pageTargets_.size());
        pageTargets_.emplace_back(link.target.page, link.target.top);
      }
      deferredLinks_.push_back(l);
    }
    // Swapping with an empty vector frees the links' memory; only the compact deferred copies
    // remain.
    std::vector<Page::PendingLink>().swap(page->links_);
    dict.Set("Annots", Object::Ref(d.array_object));
    deferred_.push_back(std::move(d));
  } else if (!uriAnnotations.empty()) {
    Object annots = Object::Array();
    for (int a : uriAnnotations) annots.Push(Object::Ref(a));
    dict.Set("Annots", annots);
  }
  // The page tree nodes named in Parent are written by WritePageTree in Close.
  return WriteObject(pageObjects_[page->index_], dict);
}

int DocumentWriter::AddOutlineItem(int parent, const std::string& titleUtf8, const LinkTarget& target) {
  // Item 0 is the root, so no child ever has index 0, and 0 in first, last, prev and next means
  // none. An unknown parent becomes the root.
  if (parent < 0 || parent >= static_cast<int>(outline_.size())) parent = 0;
  OutlineItem item;
  item.parent = parent;
  item.title = titleUtf8;
  item.target = target;
  int id = static_cast<int>(outline_.size());
  OutlineItem& p = outline_[parent];
  // The item is appended as the parent's last child, linked to the previous last child through
  // prev and next.
  if (p.last) {
    outline_[p.last].next = id;
    item.prev = p.last;
  } else {
    p.first = id;
  }
  p.last = id;
  ++p.children;
  outline_.push_back(std::move(item));
  return id;
}

void DocumentWriter::SetOutlineTarget(int item, const LinkTarget& target) {
  // Item 0, the root, cannot take a target.
  if (item > 0 && item < static_cast<int>(outline_.size())) outline_[item].target = target;
}

bool DocumentWriter::ResolveTarget(const LinkTarget& target, Object& dest) {
  uint32_t id = 0;
  // A name never interned has no destination, so the target is left out.
  if (target.kind == LinkTarget::Kind::kNamed && !names_.Find(target.name, &id)) return false;
  return ResolveTarget(target.kind, id, target.page, target.top, dest);
}

bool DocumentWriter::ResolveTarget(LinkTarget::Kind kind, uint32_t name, int page, double top, Object& dest) {
  double x = 0;
  if (kind == LinkTarget::Kind::kNamed) {
    // Named targets resolve only if some page defined them, and are written as the name string;
    // readers look it up in the Dests name tree.
    if (name >= destinations_.size() || destinations_[name].page < 0) return false;
    // Named destinations are listed in the catalog's name tree.
    const std::string_view text = names_.Name(name);
    dest = Object::String(std::string(text.data(), text.size()));
    return true;
  } else if (kind != LinkTarget::Kind::kPage) {
    return false;
  }
  if (page < 0 || page >= page_count()) return false;
  dest = Object::Array();
  dest.Push(Object::Ref(pageObjects_[page])).Push(Object::Name("XYZ")).Push(Object::Real(x));
  // A negative top gives null, which keeps the reader's current vertical position. x is always 0.
  if (top < 0)
    dest.Push(Object::Null());
  else
    dest.Push(Object::Real(top));
  dest.Push(Object::Null());
  return true;
}

bool DocumentWriter::WriteFont(FontEntry& entry) {
  // The fallback entry becomes a Type1 Helvetica with WinAnsi encoding, needing no embedded data.
  if (!entry.font) {
    Object dict = Object::Dictionary();
    dict.Set("Type", Object::Name("Font"))
        .Set("Subtype", Object::Name("Type1"))
        .Set("BaseFont", Object::Name("Helvetica"))
        .Set("Encoding", Object::Name("WinAnsiEncoding"));
    return WriteObject(entry.object, dict);
  }
  const TrueTypeFont& ttf = *entry.font;
  bool whole = ttf.embedding() == TrueTypeFont::Embedding::kWholeFont;
  FontSubset subset;
  std::string error;
  // Whole fonts are embedded unchanged, while subsets keep only entry.glyphs and also receive the
  // ToUnicode pairs.
  if (!ttf.Subset(entry.glyphs, whole, subset, &error, whole ? nullptr : &entry.unicode)) {
    Fail("Cannot embed the font " + ttf.PostscriptName() + ": " + error);
    return false;
  }
  // Subset tag: six capitals that change with the glyph set.
  std::string base = ttf.PostscriptName();
  if (!whole) {
    // The tag hashes the name and every glyph id, giving six base-26 letters. The same glyph set
    // always yields the same tag, and a different set almost always another.
    uint64_t h = Hash(kHashSeed, base);
    for (uint16_t g : entry.glyphs) h = Hash(h, std::string{char(g >> 8), char(g & 0xFF)});
    std::string tag;
    for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
    base = tag + "+" + base;
  }
  // Widths and metrics are scaled to the 1000-unit text space; 2048 units per em give a factor of
  // about 0.488.
  double scale = 1000.0 / ttf.UnitsPerEm();

  int file = Allocate(), map = Allocate(), descriptor = Allocate(), cid = Allocate(), tounicode = Allocate();
  Object fileDict = Object::Dictionary();
  fileDict.Set("Length1", Object::Integer(static_cast<long long>(subset.data.size())));
  if (!WriteStream(file, fileDict, subset.data, true)) return false;

  // CIDs are the font's own glyph ids; the map leads them to the subset's.
  uint16_t maxCid = entry.glyphs.empty() ? 0 : *entry.glyphs.rbegin();
  // Two bytes per CID up to the largest glyph used, each holding the subset's glyph id high byte
  // first; unmapped CIDs stay 0. A largest glyph of 300 gives 602 bytes.
  std::string gidMap(2u * (maxCid + 1u), '\0');
  for (const auto& m : subset.new_glyph) {
    if (m.first > maxCid) break;
    gidMap[2 * m.first] = static_cast<char>(m.second >> 8);
    gidMap[2 * m.first + 1] = static_cast<char>(m.second & 0xFF);
  }
  if (!WriteStream(map, Object::Dictionary(), gidMap, true)) return false;

  int flags = 4;  // symbolic: glyphs are reached through the CID map, not a standard encoding
  // Flag 1 marks a fixed-pitch font and flag 64 an italic one, beside the symbolic flag 4.
  if (ttf.FixedPitch()) flags |= 1;
  if (ttf.italic_angle() != 0) flags |= 64;
  const int* bb = ttf.Bbox();
  Object fd = Object::Dictionary();
  fd.Set("Type", Object::Name("FontDescriptor"))
      .Set("FontName", Object::Name(base))
      .Set("Flags", Object::Integer(flags))
      .Set("FontBBox", Object::Rect(bb[0] * scale, bb[1] * scale, bb[2] * scale, bb[3] * scale))
      .Set("ItalicAngle", Object::Real(ttf.italic_angle(), 2))
      .Set("Ascent", Object::Real(ttf.ascent() * scale, 2))
      .Set("Descent", Object::Real(ttf.descent() * scale, 2))
      .Set("CapHeight", Object::Real(ttf.cap_height() * scale, 2))
      .Set("StemV", Object::Integer(ttf.Weight() >= 600 ? 120 : 80))
      .Set("FontFile2", Object::Ref(file));
  if (!WriteObject(descriptor, fd)) return false;

  Object widths = Object::Array();
  Object run;
  int runEnd = -2;
  for (uint16_t g : entry.glyphs) {
    // Consecutive glyph ids share one entry, "first [w w ...]". Glyphs 3, 4, 5 and 9 give 3 [w w
    // w] 9 [w]. A run is also cut at 4000 widths, within readers' array limits.
    if (g != runEnd + 1 || run.size() >= 4000) {
      if (run.size()) widths.Push(run);
      widths.Push(Object::Integer(g));
      run = Object::Array();
    }
    run.Push(Object::Real(ttf.AdvanceWidth(g) * scale, 2));
    runEnd = g;
  }
  // With no glyphs, run is never made an array and nothing is pushed.
  if (run.kind() == Object::Kind::kArray && run.size()) widths.Push(run);
  Object info = Object::Dictionary();
  info.Set("Registry", Object::String("Adobe"))
      .Set("Ordering", Object::String("Identity"))
      .Set("Supplement", Object::Integer(0));
  Object cidfont = Object::Dictionary();
  cidfont.Set("Type", Object::Name("Font"))
      .Set("Subtype", Object::Name("CIDFontType2"))
      .Set("BaseFont", Object::Name(base))
      .Set("CIDSystemInfo", info)
      .Set("FontDescriptor", Object::Ref(descriptor))
      .Set("DW", Object::Integer(1000))
      .Set("W", widths)
      .Set("CIDToGIDMap", Object::Ref(map));
  if (!WriteObject(cid, cidfont)) return false;

  // ToUnicode: what text extraction and search give back for each glyph.
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<uint16_t, char32_t>> pairs(entry.unicode.begin(), entry.unicode.end());
  // bfchar blocks of at most 100 entries, the limit a CMap's beginbfchar block allows.
  for (size_t i = 0; i < pairs.size(); i += 100) {
    size_t n = std::min<size_t>(100, pairs.size() - i);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (size_t k = i; k < i + n; ++k) {
      std::string code{char(pairs[k].first >> 8), char(pairs[k].first & 0xFF)};
      std::string text;
      AppendUtf16be(text, pairs[k].second);
      AppendHex(cmap, code);
      cmap += ' ';
      AppendHex(cmap, text);
      cmap += '\n';
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  if (!WriteStream(tounicode, Object::Dictionary(), cmap, true)) return false;

  Object type0 = Object::Dictionary();
  type0.Set("Type", Object::Name("Font"))
      .Set("Subtype", Object::Name("Type0"))
      .Set("BaseFont", Object::Name(base))
      .Set("Encoding", Object::Name("Identity-H"))
      .Set("DescendantFonts", Object::Array().Push(Object::Ref(cid)))
      .Set("ToUnicode", Object::Ref(tounicode));
  return WriteObject(entry.object, type0);
}

bool DocumentWriter::WriteOutline(int& outlineRoot) {
  outlineRoot = 0;
  // Only the root exists, so no outline is written and the catalog gets none.
  if (outline_.size() < 2) return true;
  std::vector<int> numbers(outline_.size());
  // All numbers are allocated first, so parents, siblings and children can refer to items not yet
  // written.
  for (size_t i = 0; i < outline_.size(); ++i) numbers[i] = Allocate();
  outlineRoot = numbers[0];
  const OutlineItem& root = outline_[0];
  Object dict = Object::Dictionary();
  dict.Set("Type", Object::Name("Outlines"))
      .Set("First", Object::Ref(numbers[root.first]))
      .Set("Last", Object::Ref(numbers[root.last]))
      .Set("Count", Object::Integer(root.children));
  if (!WriteObject(numbers[0], dict)) return false;
  // Help files have thousands of bookmarks: each is written as text, as
  // its object would write it.
  std::string text;
  auto ref = [&](const char* key, int item) {
    text += key;
    text += std::to_string(numbers[item]);
    text += " 0 R";
  };
  for (size_t i = 1; i < outline_.size(); ++i) {
    const OutlineItem& item = outline_[i];
    text = "<</Title ";
    AppendLiteral(text, TextStringBytes(item.title));
    ref("/Parent ", item.parent);
    if (item.prev) ref("/Prev ", item.prev);
    if (item.next) ref("/Next ", item.next);
    if (item.first) {
      ref("/First ", item.first);
      ref("/Last ", item.last);
      text += "/Count ";
      text += std::to_string(-item.children);  // shown closed
    }
    Object dest;
    if (ResolveTarget(item.target, dest)) {
      text += "/Dest ";
      dest.AppendTo(text);
    }
    text += ">>\nendobj\n";
    if (!BeginObject(numbers[i]) || !Emit(text)) return false;
  }
  return true;
}

int DocumentWriter::WritePageTree() {
  struct Node {
    int number;
    Object kids;
    long long count;
  };
  std::vector<std::vector<Node>> levels(1);
  // Leaves use the numbers StartPage allocated, 64 pages each. Levels above are built until a
  // single node remains: 5000 pages give 79 leaves, then 2 nodes, then the root. With up to 64
  // pages the one leaf is the root.
  for (size_t leaf = 0; leaf < pageNodes_.size(); ++leaf) {
    Node node{pageNodes_[leaf], Object::Array(), 0};
    for (size_t p = leaf * kFanOut; p < pageObjects_.size() && p < (leaf + 1) * kFanOut; ++p) {
      node.kids.Push(Object::Ref(pageObjects_[p]));
      ++node.count;
    }
    levels[0].push_back(node);
  }
  while (levels.back().size() > 1) {
    std::vector<Node> up;
    const std::vector<Node>& below = levels.back();
    for (size_t i = 0; i < below.size(); ++i) {
      if (i % kFanOut == 0) up.push_back(Node{Allocate(), Object::Array(), 0});
      up.back().kids.Push(Object::Ref(below[i].number));
      up.back().count += below[i].count;
    }
    levels.push_back(up);
  }
  for (size_t l = 0; l < levels.size(); ++l) {
    for (size_t i = 0; i < levels[l].size(); ++i) {
      const Node& node = levels[l][i];
      Object dict = Object::Dictionary();
      dict.Set("Type", Object::Name("Pages"));
      // Node i's parent is node i / kFanOut one level up, matching how up was filled.
      if (l + 1 < levels.size()) dict.Set("Parent", Object::Ref(levels[l + 1][i / kFanOut].number));
      dict.Set("Kids", node.kids).Set("Count", Object::Integer(node.count));
      WriteObject(node.number, dict);
    }
  }
  // 0 only without pages, which Close prevents by adding a blank page.
  return levels.back().empty() ? 0 : levels.back()[0].number;
}

int DocumentWriter::WriteDestinations() {
  if (destinationCount_ == 0) return 0;
  // A name tree: leaves of kFanOut names in byte order, as the format asks,
  // then nodes of kFanOut kids; every node below the root carries the first
  // and last name under it. Help files name tens of thousands of
  // positions: the nodes are written as text, as their objects would write
  // them.
  struct Node {
    std::string body;  // the dictionary's entries but /Limits
    std::string first, last;
  };
  std::vector<uint32_t> sorted;
  sorted.reserve(destinationCount_);
  // Only defined names enter the tree, sorted by their bytes.
  for (uint32_t id = 0; id < destinations_.size(); ++id)
    if (destinations_[id].page >= 0) sorted.push_back(id);
  std::sort(sorted.begin(), sorted.end(),
            [this](uint32_t a, uint32_t b) { return names_.Name(a) < names_.Name(b); });
  std::vector<Node> level;
  // Each leaf holds up to 64 name and destination pairs and records its first and last names for
  // /Limits.
  for (auto it = sorted.begin(); it != sorted.end();) {
    const std::string name(names_.Name(*it));
    Node node{"/Names [", name, name};
    for (size_t n = 0; n < kFanOut && it != sorted.end(); ++n, ++it) {
      const std::string_view nameN = names_.Name(*it);
      const Destination& d = destinations_[*it];
      if (n) node.body += ' ';
      AppendLiteral(node.body, std::string(nameN.data(), nameN.size()));
      node.body += " [";
      node.body += std::to_string(pageObjects_[d.page]);
      node.body += " 0 R /XYZ ";
      FormatNumber(node.body, d.x, 4);
      node.body += ' ';
      FormatNumber(node.body, d.top, 4);
      node.body += " null]";
      node.last.assign(nameN.data(), nameN.size());
    }
    node.body += ']';
    level.push_back(std::move(node));
  }
  auto write = [&](int number, const Node& node, bool limits) {
    if (!BeginObject(number)) return;
    std::string text = "<<";
    text += node.body;
    if (limits) {
      text += "/Limits [";
      AppendLiteral(text, node.first);
      text += ' ';
      AppendLiteral(text, node.last);
      text += ']';
    }
    text += ">>\nendobj\n";
    Emit(text);
  };
  // Groups of 64 children become one node, level by level. Each child is written as it is grouped.
  // 10000 names give 157 leaves, 3 nodes, then the root, which carries no /Limits.
  while (level.size() > 1) {
    std::vector<Node> up;
    for (size_t i = 0; i < level.size(); ++i) {
      const Node& child = level[i];
      if (i % kFanOut == 0) {
        if (!up.empty()) up.back().body += ']';
        up.push_back(Node{"/Kids [", child.first, child.first});
      } else {
        up.back().body += ' ';
      }
      int number = Allocate();
      write(number, child, true);
      up.back().last = child.last;
      up.back().body += std::to_string(number);
      up.back().body += " 0 R";
    }
    up.back().body += ']';
    level = std::move(up);
  }
  int root = Allocate();
  write(root, level[0], false);
  return root;
}

bool DocumentWriter::Close() {
  if (!open_) return false;
  // Ends any open page. A document without pages gets one blank page of the last size, since a PDF
  // needs at least one.
  EndPage();
  if (pageObjects_.empty() && !failed_) {
    BeginPage(lastWidth_, lastHeight_);
    EndPage();
  }
  while (!pendingStreams_.empty()) WritePendingStream();
  // Fonts are written only now, once every page has added its glyphs.
  for (FontEntry& entry : fonts_)
    if (entry.object && !failed_) WriteFont(entry);

  // Every array the pages refer to is written, even if all its links are dropped. Links whose
  // targets were never defined are dropped with a warning.
  for (DeferredAnnotations& d : deferred_) {
    if (failed_) break;
    // The array is written as text as it goes, as its links are.
    std::string annots = "[";
    bool first = true;
    auto next = [&]() {
      if (!first) annots += ' ';
      first = false;
    };
    for (int a : d.uri_annotations) {
      next();
      annots += std::to_string(a);
      annots += " 0 R";
    }
    Object dest;
    for (size_t i = d.first_link; i < d.end_link; ++i) {
      const DeferredLink& link = deferredLinks_[i];
      const LinkTarget::Kind kind = static_cast<LinkTarget::Kind>(link.kind);
      const bool onPage = kind == LinkTarget::Kind::kPage;
      const int page = onPage ? pageTargets_[link.target].first : 0;
      const double top = onPage ? pageTargets_[link.target].second : -1;
      if (!ResolveTarget(kind, link.target, page, top, dest)) {
        Warn("a link on page " + std::to_string(d.page + 1) + " leads nowhere and was left out");
        continue;
      }
      next();
      const long long narrow[4] = {link.rect[0], link.rect[1], link.rect[2], link.rect[3]};
      AppendLinkAnnotation(annots, link.wide ? wideRects_[link.rect[0]].data() : narrow, "Dest", dest);
    }
    annots += "]\nendobj\n";
    if (BeginObject(d.array_object)) Emit(annots);
  }

  int outlineRoot = 0;
  if (!failed_) WriteOutline(outlineRoot);

  int pagesRoot = WritePageTree();
  int destsRoot = WriteDestinations();
  Object catalog = Object::Dictionary();
  catalog.Set("Type", Object::Name("Catalog")).Set("Pages", Object::Ref(pagesRoot));
  if (outlineRoot) {
    catalog.Set("Outlines", Object::Ref(outlineRoot)).Set("PageMode", Object::Name("UseOutlines"));
  }
  if (destsRoot) catalog.Set("Names", Object::Dictionary().Set("Dests", Object::Ref(destsRoot)));
  int catalogNumber = Allocate();
  WriteObject(catalogNumber, catalog);

  Object info = Object::Dictionary();
  const std::pair<const char*, const std::string*> fields[] = {
      {"Title", &info_.title},       {"Author", &info_.author},   {"Subject", &info_.subject},
      {"Keywords", &info_.keywords}, {"Creator", &info_.creator}, {"Producer", &info_.producer}};
  // The file ID hashes the info fields, the date, the table's offset and the page count. Without
  // the date (reproducible), the same document always gets the same ID.
  uint64_t h = kHashSeed;
  for (const auto& f : fields) {
    if (!f.second->empty()) info.Set(f.first, Object::Text(*f.second));
    h = Hash(h, *f.second + '\n');
  }
  if (!options_.reproducible) {
    std::time_t now = std::time(nullptr);
    char date[32] = "";
    // gmtime gives UTC, so the date ends in Z, as in D:YYYYMMDDHHmmSSZ.
    if (const std::tm* t = std::gmtime(&now)) std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", t);
    if (date[0]) {
      info.Set("CreationDate", Object::String(date)).Set("ModDate", Object::String(date));
      h = Hash(h, date);
    }
  }
  int infoNumber = 0;
  if (info.size()) {
    infoNumber = Allocate();
    WriteObject(infoNumber, info);
  }

  // Anything allocated but never written would break the table: write it
  // as null (it can only come from an earlier failure).
  for (size_t i = 1; i < offsets_.size() && !failed_; ++i)
    if (offsets_[i] == 0) WriteObject(static_cast<int>(i), Object::Null());

  // The table's offset, which startxref gives.
  uint64_t xref = counter_ ? counter_->count() : 0;
  std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
  for (size_t i = 1; i < offsets_.size(); ++i) {
    char line[24];
    // Each entry is exactly 20 bytes (ten-digit offset, space, five-digit generation, space, n,
    // space, newline), the fixed size the table format requires.
    std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[i]));
    table += line;
  }
  h = Hash(h, std::to_string(xref) + '/' + std::to_string(page_count()));
  std::string id;
  // Sixteen bytes, from two hashes of the same state with different suffixes, each written low
  // byte first. Both ID entries are the same.
  for (int half = 0; half < 2; ++half) {
    uint64_t v = Hash(h, half ? "b" : "a");
    for (int k = 0; k < 8; ++k) id += static_cast<char>((v >> (8 * k)) & 0xFF);
  }
  Object trailer = Object::Dictionary();
  trailer.Set("Size", Object::Integer(static_cast<long long>(offsets_.size())))
      .Set("Root", Object::Ref(catalogNumber));
  if (infoNumber) trailer.Set("Info", Object::Ref(infoNumber));
  trailer.Set("ID", Object::Array().Push(Object::HexString(id)).Push(Object::HexString(id)));
  table += "trailer\n" + trailer.ToString() + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  Emit(table);

  open_ = false;
  // A failed document is discarded rather than left as a partial file.
  if (failed_) {
    if (file_) file_->Discard();
    return false;
  }
  if (!counter_->Finish()) {
    Fail(counter_->error());
    if (file_) file_->Discard();
    return false;
  }
  return true;
}

void DocumentWriter::Abort() {
  open_ = false;
  page_.reset();
  // Abort writes nothing more: the page and queued streams are dropped, and the file is discarded.
  pendingStreams_.clear();  // a stream still being compressed is dropped by its task
  if (file_) file_->Discard();
}

}  // namespace twpdf
