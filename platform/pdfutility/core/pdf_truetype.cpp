/*
 * Reads one face of a TrueType font or collection from a shared byte string and writes subset
 * fonts from it. Parse makes the object, and ReadTables checks the table directory and the
 * required tables. ReadTables then takes metrics from head, hhea, maxp, OS/2 and post, builds
 * sorted character-map segments in ReadCmap, caches the glyphs of the first 256 code points, and
 * picks a PostScript name in ReadNames. Every read of the font bytes goes through U16/U32, which
 * give 0 past the end of the data. Subset gathers the kept glyphs and their composite components
 * in KeptGlyphs, numbers them, and rebuilds glyf, loca and hmtx with remapped component ids.
 * BuildCmap, BuildNameTable and BuildFontFile then assemble a complete font with its checksums.
 */
#include "pdf_truetype.h"

#include <algorithm>
#include <cstring>

namespace twpdf {
namespace {

// Writes big-endian into bytes that already exist. A write that would run past the end is dropped
// without notice.
void Put16(std::string& s, uint32_t off, uint16_t v) {
  if (off + 2 > s.size()) return;
  s[off] = static_cast<char>(v >> 8);
  s[off + 1] = static_cast<char>(v & 0xFF);
}

// Each half is bounds-checked on its own, so a write straddling the end stores only the high half.
void Put32(std::string& s, uint32_t off, uint32_t v) {
  Put16(s, off, static_cast<uint16_t>(v >> 16));
  Put16(s, off + 2, static_cast<uint16_t>(v & 0xFFFF));
}

void Append16(std::string& s, uint16_t v) {
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v & 0xFF);
}

void Append32(std::string& s, uint32_t v) {
  Append16(s, static_cast<uint16_t>(v >> 16));
  Append16(s, static_cast<uint16_t>(v & 0xFFFF));
}

// Sums big-endian 32-bit words with wrap-around, padding a short last word with zero bytes. For
// bytes 01 02 03 04 05 the words are 0x01020304 and 0x05000000.
uint32_t Checksum(const std::string& s) {
  uint32_t sum = 0;
  for (size_t i = 0; i < s.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) {
      word <<= 8;
      if (i + k < s.size()) word |= static_cast<unsigned char>(s[i + k]);
    }
    sum += word;
  }
  return sum;
}

// Packs the first four characters big-endian, so the caller must pass a four-character tag.
uint32_t Tag(const char* t) {
  return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
         uint32_t(uint8_t(t[3]));
}

// Composite glyph flags.
const uint16_t kArgsAreWords = 0x0001;
const uint16_t kHaveScale = 0x0008;
const uint16_t kMoreComponents = 0x0020;
const uint16_t kHaveXYScale = 0x0040;
const uint16_t kHaveTwoByTwo = 0x0080;

// Offsets (relative to the glyph's start) of the component glyph ids of a
// composite glyph. False when the glyph's bytes end inside the list.
bool ComponentOffsets(const std::string& glyph, std::vector<uint32_t>& offsets) {
  // |offsets| is cleared first, so the offsets left behind belong only to this glyph, even after a
  // false return.
  offsets.clear();
  auto u16 = [&glyph](uint32_t off) {
    return static_cast<uint16_t>((uint8_t(glyph[off]) << 8) | uint8_t(glyph[off + 1]));
  };
  // Component records start after the 10-byte glyph header (contour count and bounding box).
  uint32_t pos = 10;
  // At most 4096 components are walked. A list still going after that is reported like a cut-off
  // one.
  for (int guard = 0; guard < 4096; ++guard) {
    // The 4 bytes checked here cover the flags and the glyph id, so every pushed offset can be
    // read.
    if (pos + 4 > glyph.size()) return false;
    uint16_t flags = u16(pos);
    offsets.push_back(pos + 2);
    pos += 4;
    // Skips the flags and glyph id, then the two arguments: 4 bytes when they are words, 2
    // otherwise. For flags 0x0021 (words, more follow), pos goes 10 → 14 → 18.
    pos += (flags & kArgsAreWords) ? 4 : 2;
    // Only one transform is read per component, tested in this order: one 2-byte scale, an x/y
    // pair of 4 bytes, or a 2x2 matrix of 8 bytes.
    if (flags & kHaveScale)
      pos += 2;
    else if (flags & kHaveXYScale)
      pos += 4;
    else if (flags & kHaveTwoByTwo)
      pos += 8;
    // The record must end inside the glyph's bytes. Nothing after the last component is examined.
    if (pos > glyph.size()) return false;
    if (!(flags & kMoreComponents)) return true;
  }
  return false;
}

// Keeps printable ASCII other than space and the listed delimiters, and stops at 60 characters.
// Since the size check follows the append, the result never exceeds 60.
std::string SanitisePostScriptName(const std::string& in) {
  std::string out;
  for (unsigned char c : in) {
    if (c > 0x20 && c < 0x7F && !std::strchr("[](){}<>/%#", c)) out += static_cast<char>(c);
    if (out.size() >= 60) break;
  }
  return out;
}

}  // namespace

// Built from two bounds-checked halves, so a partly out-of-range read gives 0 in the missing half.
uint32_t TrueTypeFont::U32(uint32_t off) const { return (uint32_t(U16(off)) << 16) | U16(off + 2); }

// Returns a shared absent entry (present false, offset and length 0), so callers can test
// |present| without checking the map.
const TrueTypeFont::Table& TrueTypeFont::table(const char* tag) const {
  static const Table kMissing;
  auto it = tables_.find(tag);
  return it == tables_.end() ? kMissing : it->second;
}

int TrueTypeFont::FaceCount(const std::string& data) {
  // The collection header needs 12 bytes: tag, version and face count.
  if (data.size() < 12) return 0;
  auto u32 = [&data](size_t off) {
    return (uint32_t(uint8_t(data[off])) << 24) | (uint32_t(uint8_t(data[off + 1])) << 16) |
           (uint32_t(uint8_t(data[off + 2])) << 8) | uint32_t(uint8_t(data[off + 3]));
  };
  uint32_t tag = u32(0);
  if (tag == Tag("ttcf")) {
    uint32_t n = u32(8);
    // The face-offset list must fit the data. For n = 3 the data needs at least 12 + 12 = 24
    // bytes.
    if (n == 0 || n > 0x10000 || 12 + uint64_t(n) * 4 > data.size()) return 0;
    return static_cast<int>(n);
  }
  // A version of 0x00010000 or 'true' is a single TrueType face. Anything else, 'OTTO' included,
  // gives 0, and ReadTables words the error.
  if (tag == 0x00010000 || tag == Tag("true")) return 1;
  return 0;
}

std::shared_ptr<const TrueTypeFont> TrueTypeFont::Parse(std::shared_ptr<const std::string> data, int face,
                                                        std::string* error) {
  std::string dummy;
  // Pointing at a local lets every later step write *error without a null check.
  if (!error) error = &dummy;
  if (!data) {
    *error = "no font data";
    return nullptr;
  }
  // The constructor is private, so std::make_shared cannot reach it and plain new is used.
  std::shared_ptr<TrueTypeFont> font(new TrueTypeFont());
  font->data_ = std::move(data);
  // The partly read font is dropped on failure, so callers never see one.
  if (!font->ReadTables(face, error)) return nullptr;
  return font;
}

bool TrueTypeFont::ReadTables(int face, std::string* error) {
  const std::string& d = *data_;
  int faces = FaceCount(d);
  if (faces == 0) {
    *error = d.size() >= 4 && d.compare(0, 4, "OTTO") == 0
                 ? "the font has PostScript (CFF) outlines, not TrueType outlines"
                 : "not a TrueType font";
    return false;
  }
  uint32_t base = 0;
  if (U32(0) == Tag("ttcf")) {
    if (face < 0 || face >= faces) {
      *error = "no face " + std::to_string(face) + " in the font collection";
      return false;
    }
    // |base| moves to the chosen face's own offset table. For a plain font it stays 0.
    base = U32(12 + 4 * static_cast<uint32_t>(face));
    uint32_t version = U32(base);
    if (version != 0x00010000 && version != Tag("true")) {
      *error = "the collection's face is not a TrueType font";
      return false;
    }
  }
  // The table count sits at base+4, and 16-byte records follow the 12-byte header. The check runs
  // in 64 bits so a huge count cannot wrap.
  uint16_t count = U16(base + 4);
  if (uint64_t(base) + 12 + uint64_t(count) * 16 > d.size()) {
    *error = "the font's table directory is cut off";
    return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    uint32_t rec = base + 12 + 16u * i;
    // The raw four tag bytes become the map key that table() looks up. A repeated tag keeps the
    // last usable record.
    std::string tag = d.substr(rec, 4);
    Table t;
    t.offset = U32(rec + 8);
    t.length = U32(rec + 12);
    if (uint64_t(t.offset) + t.length > d.size()) continue;  // unusable; treated as absent
    t.present = true;
    tables_[tag] = t;
  }
  for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cmap"}) {
    if (!table(tag).present) {
      *error = std::string("the font has no usable '") + tag + "' table";
      return false;
    }
  }
  const Table& head = table("head");
  const Table& hhea = table("hhea");
  const Table& maxp = table("maxp");
  // The minimum lengths cover the furthest field read from each table: indexToLocFormat at
  // head+50, numberOfHMetrics at hhea+34, numGlyphs at maxp+4.
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6) {
    *error = "the font's head, hhea or maxp table is too short";
    return false;
  }
  unitsPerEm_ = U16(head.offset + 18);
  if (unitsPerEm_ < 16 || unitsPerEm_ > 16384) {
    *error = "the font's units per em are out of range";
    return false;
  }
  // The four bounding-box values are signed 16-bit values at head+36..42.
  for (int i = 0; i < 4; ++i) bbox_[i] = static_cast<int16_t>(U16(head.offset + 36 + 2 * i));
  // A nonzero indexToLocFormat means 4-byte loca entries.
  longLoca_ = static_cast<int16_t>(U16(head.offset + 50)) != 0;
  italic_ = (U16(head.offset + 44) & 2) != 0;  // macStyle
  glyphCount_ = U16(maxp.offset + 4);
  const Table& loca = table("loca");
  // loca holds one entry more than there are glyphs, so the glyph count is capped at entries − 1.
  // A 202-byte short loca has 101 entries and allows 100 glyphs, whatever maxp claims.
  uint32_t locaEntries = loca.length / (longLoca_ ? 4 : 2);
  if (locaEntries < 1) {
    *error = "the font's loca table is empty";
    return false;
  }
  glyphCount_ = std::min<int>(glyphCount_, static_cast<int>(locaEntries) - 1);
  if (glyphCount_ < 1) {
    *error = "the font has no glyphs";
    return false;
  }
  // Ascender, descender and line gap are signed 16-bit values at hhea+4, +6 and +8. A negative gap
  // is raised to 0.
  ascent_ = static_cast<int16_t>(U16(hhea.offset + 4));
  descent_ = static_cast<int16_t>(U16(hhea.offset + 6));
  lineGap_ = std::max(0, static_cast<int>(static_cast<int16_t>(U16(hhea.offset + 8))));
  // numberOfHMetrics is capped by the glyph count and by how many 4-byte records fit in hmtx.
  // AdvanceWidth relies on the result being at least 1.
  metricCount_ = std::min<int>(U16(hhea.offset + 34), glyphCount_);
  metricCount_ = std::min<int>(metricCount_, static_cast<int>(table("hmtx").length / 4));
  hmtxOffset_ = table("hmtx").offset;
  if (metricCount_ < 1) {
    *error = "the font has no horizontal metrics";
    return false;
  }
  // Cap height stays the ascent unless an OS/2 table of version 2 or later gives a positive value
  // at +88.
  capHeight_ = ascent_;
  const Table& os2 = table("OS/2");
  if (os2.present && os2.length >= 10) {
    // Weight class is at OS/2+4 and fsType at +8. The fsSelection bit read next overrides the head
    // style bit, and may clear it.
    weight_ = U16(os2.offset + 4);
    fsType_ = U16(os2.offset + 8);
    if (os2.length >= 64) italic_ = (U16(os2.offset + 62) & 1) != 0;
    if (U16(os2.offset) >= 2 && os2.length >= 90) {
      int cap = static_cast<int16_t>(U16(os2.offset + 88));
      if (cap > 0) capHeight_ = cap;
    }
  }
  const Table& post = table("post");
  if (post.present && post.length >= 16) {
    // italicAngle is 16.16 fixed point. 0xFFF40000 reads as −786432, which gives −12.0.
    italicAngle_ = static_cast<int32_t>(U32(post.offset + 4)) / 65536.0;
    fixedPitch_ = U32(post.offset + 12) != 0;
    // A nonzero angle makes the face italic even when both style bits are clear.
    italic_ = italic_ || italicAngle_ != 0;
  }
  if (!ReadCmap()) {
    *error = "the font has no Unicode character map";
    return false;
  }
  // Text is mostly Latin-1: its glyphs are looked up once, here.
  for (char32_t cp = 0; cp < kLatinGlyphs; ++cp) latinGlyphs_[cp] = LookUpGlyph(cp);
  // Name failures are not fatal; ReadNames falls back to a fixed name.
  ReadNames();
  return true;
}

bool TrueTypeFont::ReadCmap() {
  const Table& cmap = table("cmap");
  uint16_t count = U16(cmap.offset + 2);
  // The record count is clamped to what fits in the table. A 100-byte cmap allows (100 − 4) / 8 =
  // 12 records.
  if (4 + uint64_t(count) * 8 > cmap.length) count = static_cast<uint16_t>((cmap.length - 4) / 8);
  // Best subtable first: full Unicode, then the BMP, then a symbol map.
  int bestRank = 0;
  uint32_t best = 0;
  for (uint16_t i = 0; i < count; ++i) {
    uint32_t rec = cmap.offset + 4 + 8u * i;
    uint16_t platform = U16(rec), encoding = U16(rec + 2);
    uint32_t off = U32(rec + 4);
    // Only the subtable's start must lie inside cmap here. Its body is checked once the format is
    // known.
    if (off >= cmap.length) continue;
    uint16_t format = U16(cmap.offset + off);
    int rank = 0;
    if (format == 12 && (platform == 3 && encoding == 10))
      rank = 6;
    else if (format == 12 && platform == 0)
      rank = 5;
    else if (format == 4 && platform == 3 && encoding == 1)
      rank = 4;
    else if (format == 4 && platform == 0)
      rank = 3;
    else if (format == 4 && platform == 3 && encoding == 0)
      rank = 2;
    // The comparison is strictly greater, so among subtables of equal rank the first record wins.
    if (rank > bestRank) {
      bestRank = rank;
      best = cmap.offset + off;
    }
  }
  if (bestRank == 0) return false;
  // Rank 2 is the (3,0) format-4 map. LookUpGlyph then retries single-byte codes in the 0xF000
  // block.
  symbolCmap_ = bestRank == 2;
  uint32_t endOfTable = cmap.offset + cmap.length;
  if (U16(best) == 4) {
    uint32_t segX2 = U16(best + 6);
    // Format 4 lays out endCode at +14, a 2-byte pad, then startCode, idDelta and idRangeOffset,
    // each segX2 bytes long. With segX2 = 8, the four arrays begin at +14, +24, +32 and +40 and
    // end at +48.
    uint32_t ends = best + 14, starts = ends + segX2 + 2, deltas = starts + segX2, ranges = deltas + segX2;
    if (ranges + segX2 > endOfTable) return false;
    for (uint32_t i = 0; i < segX2 / 2; ++i) {
      Segment s;
      s.last = U16(ends + 2 * i);
      s.first = U16(starts + 2 * i);
      // A reversed segment is skipped rather than rejected.
      if (s.first > s.last) continue;
      s.delta = static_cast<int16_t>(U16(deltas + 2 * i));
      uint16_t ro = U16(ranges + 2 * i);
      if (ro == 0) {
        s.kind = 0;
        s.array_offset = 0;
      } else {
        s.kind = 1;
        // idRangeOffset counts from its own slot, so the glyph for |first| sits at that slot's
        // address plus |ro|.
        s.array_offset = ranges + 2 * i + ro;
      }
      segments_.push_back(s);
    }
  } else {
    uint32_t groups = U32(best + 12);
    uint32_t length = U32(best + 4);
    // Uses the smaller of the declared length and what remains of cmap, and caps the groups to
    // what fits. A limit of 52 allows 3 groups of 12 bytes after the 16-byte header.
    uint64_t limit = std::min<uint64_t>(length, endOfTable - best);
    if (limit < 16) return false;
    groups = static_cast<uint32_t>(std::min<uint64_t>(groups, (limit - 16) / 12));
    for (uint32_t i = 0; i < groups; ++i) {
      uint32_t g = best + 16 + 12 * i;
      Segment s;
      s.first = U32(g);
      s.last = U32(g + 4);
      if (s.first > s.last || s.last > 0x10FFFF) continue;
      s.kind = 2;
      // The start glyph id goes in |delta|; kind 2 adds cp − first to it.
      s.delta = static_cast<int32_t>(U32(g + 8));
      s.array_offset = 0;
      segments_.push_back(s);
    }
  }
  // LookUpGlyph's upper_bound search depends on this order.
  std::sort(segments_.begin(), segments_.end(),
            [](const Segment& a, const Segment& b) { return a.first < b.first; });
  // False when every segment was skipped.
  return !segments_.empty();
}

void TrueTypeFont::ReadNames() {
  const Table& name = table("name");
  std::string found;
  if (name.present && name.length >= 6) {
    uint16_t count = U16(name.offset + 2);
    // String storage is at the offset held at +4, counted from the table start.
    uint32_t strings = name.offset + U16(name.offset + 4);
    int bestRank = 0;
    // The loop stops at the first record that does not fit wholly in the table.
    for (uint16_t i = 0; i < count && 6 + 12u * (i + 1) <= name.length; ++i) {
      uint32_t rec = name.offset + 6 + 12u * i;
      uint16_t platform = U16(rec), encoding = U16(rec + 2), language = U16(rec + 4), id = U16(rec + 6),
               length = U16(rec + 8), off = U16(rec + 10);
      if (uint64_t(strings) + off + length > uint64_t(name.offset) + name.length) continue;
      int rank = 0;
      bool wide = platform == 3 || platform == 0;
      // Ranks, best first: name 6 on platform 3 with language 0x409; name 6 on another wide
      // platform; name 6 elsewhere; name 4 wide; name 4 otherwise; name 1.
      if (id == 6)
        rank = (platform == 3 && language == 0x409) ? 6 : wide ? 5 : 4;
      else if (id == 4)
        rank = wide ? 3 : 2;
      else if (id == 1)
        rank = 1;
      // Platform-1 records with a nonzero encoding never count, since their bytes would be taken
      // as they are.
      if (platform == 1 && encoding != 0) rank = 0;
      if (rank <= bestRank) continue;
      std::string text;
      if (wide) {
        // Wide strings are read as big-endian 16-bit units. Only units below 0x80 are kept, and an
        // odd trailing byte is ignored.
        for (uint32_t k = 0; k + 1 < length; k += 2) {
          uint16_t unit = U16(strings + off + k);
          if (unit < 0x80) text += static_cast<char>(unit);
        }
      } else {
        text = data_->substr(strings + off, length);
      }
      text = SanitisePostScriptName(text);
      // A name that sanitises to nothing does not raise bestRank, so a lower-ranked record may
      // still win.
      if (text.empty()) continue;
      bestRank = rank;
      found = text;
    }
  }
  postscriptName_ = found.empty() ? "TrueTypeFont" : found;
}

TrueTypeFont::Embedding TrueTypeFont::embedding() const {
  // Bit 1 alone is the restricted licence; fonts that also set the preview
  // or editable bit grant the less restrictive of them.
  if ((fsType_ & 0x000F) == 0x0002) return Embedding::kForbidden;
  if (fsType_ & 0x0200) return Embedding::kForbidden;  // bitmap embedding only
  // Tests run in order: restricted, bitmap-only, then no-subsetting. So 0x0002 is forbidden,
  // 0x0006 may be subset, and 0x0100 must be embedded whole.
  if (fsType_ & 0x0100) return Embedding::kWholeFont;
  return Embedding::kSubset;
}

uint16_t TrueTypeFont::LookUpGlyph(char32_t cp) const {
  auto lookup = [this](char32_t c) -> uint32_t {
    // Finds the first segment starting after |c|. Stepping back gives the last one starting at or
    // before it.
    auto it = std::upper_bound(segments_.begin(), segments_.end(), c,
                               [](char32_t v, const Segment& s) { return v < s.first; });
    if (it == segments_.begin()) return 0;
    --it;
    if (c > it->last) return 0;
    switch (it->kind) {
      case 0:
        // The delta is added modulo 65536. Code point 0x41 with delta −29 gives glyph 36.
        return (c + static_cast<uint32_t>(it->delta)) & 0xFFFF;
      case 1: {
        uint16_t g = U16(it->array_offset + 2 * (c - it->first));
        // A 0 in the glyph array means no glyph and stays 0. Any other value gets the delta added
        // modulo 65536.
        return g == 0 ? 0 : ((g + static_cast<uint32_t>(it->delta)) & 0xFFFF);
      }
      default:
        return static_cast<uint32_t>(it->delta) + (c - it->first);
    }
  };
  uint32_t g = lookup(cp);
  // For a symbol map, a miss is retried 0xF000 higher, so 0x41 is tried again as 0xF041.
  if (g == 0 && symbolCmap_ && cp < 0x100) g = lookup(0xF000 + cp);
  // Ids at or beyond the capped glyph count fall back to .notdef.
  return g < static_cast<uint32_t>(glyphCount_) ? static_cast<uint16_t>(g) : 0;
}

bool TrueTypeFont::GlyphRange(uint16_t glyph, uint32_t& begin, uint32_t& end) const {
  const Table& loca = table("loca");
  const Table& glyf = table("glyf");
  uint32_t a, b;
  // Callers pass glyphs below glyphCount_, which ReadTables caps at loca entries − 1, so the entry
  // for glyph+1 exists.
  if (longLoca_) {
    a = U32(loca.offset + 4u * glyph);
    b = U32(loca.offset + 4u * glyph + 4);
  } else {
    // Short loca stores offsets halved, so the value 0x0010 means byte 32.
    a = 2u * U16(loca.offset + 2u * glyph);
    b = 2u * U16(loca.offset + 2u * glyph + 2);
  }
  // A reversed range or one past glyf fails with an empty range. Equal offsets succeed and mean an
  // empty glyph.
  if (a > b || b > glyf.length) {
    begin = end = 0;
    return false;
  }
  begin = glyf.offset + a;
  end = glyf.offset + b;
  return true;
}

// A (3,1) format-4 character map: one segment per run of code points whose
// glyph ids follow them. Empty when it would not fit the format.
static std::string BuildCmap(const std::map<char32_t, uint16_t>& map) {
  struct Run {
    uint16_t first, last;
    int delta;
  };
  std::vector<Run> runs;
  for (const auto& m : map) {
    // The map is sorted, so the loop stops at the first code point of 0xFFFF or more. Format 4
    // covers only the BMP, and 0xFFFF is kept for the terminator.
    if (m.first >= 0xFFFF) break;
    uint16_t cp = static_cast<uint16_t>(m.first);
    int delta = static_cast<int>(m.second) - cp;
    // Consecutive code points with the same delta share a run. 0x41 → 5 and 0x42 → 6 both have
    // delta −60, so they form one run.
    if (!runs.empty() && runs.back().last + 1 == cp && runs.back().delta == delta)
      runs.back().last = cp;
    else
      runs.push_back({cp, cp, delta});
  }
  // The required final segment: 0xFFFF plus 1 wraps to glyph 0.
  runs.push_back({0xFFFF, 0xFFFF, 1});
  size_t seg = runs.size();
  // Sixteen bytes of header and pad, plus 8 bytes per segment for the four arrays. Beyond 8189
  // segments the length no longer fits 16 bits and no map is built.
  size_t length = 16 + 8 * seg;
  if (length > 0xFFFF) return std::string();
  // |power| is the largest power of two not above the segment count. For 5 segments: searchRange
  // 8, entrySelector 2, rangeShift 2.
  uint16_t power = 1, log2 = 0;
  while (power * 2 <= seg) {
    power *= 2;
    ++log2;
  }
  std::string t;
  Append16(t, 0);  // version
  Append16(t, 1);  // one subtable
  // One (3,1) encoding record whose subtable starts at 12, after the 4-byte header and this 8-byte
  // record.
  Append16(t, 3);
  Append16(t, 1);
  Append32(t, 12);
  Append16(t, 4);
  Append16(t, static_cast<uint16_t>(length));
  Append16(t, 0);
  Append16(t, static_cast<uint16_t>(seg * 2));
  Append16(t, static_cast<uint16_t>(power * 2));
  Append16(t, log2);
  Append16(t, static_cast<uint16_t>(seg * 2 - power * 2));
  for (const Run& r : runs) Append16(t, r.last);
  Append16(t, 0);
  for (const Run& r : runs) Append16(t, r.first);
  for (const Run& r : runs) Append16(t, static_cast<uint16_t>(r.delta & 0xFFFF));
  // Every idRangeOffset is 0, so each run maps by its delta alone.
  for (size_t i = 0; i < seg; ++i) Append16(t, 0);
  return t;
}

// A name table of the PostScript name alone: some readers want one in
// every embedded font.
static std::string BuildNameTable(const std::string& ps) {
  // Five records (names 1, 2, 3, 4 and 6) on platform 3, encoding 1, language 0x409.
  const std::pair<uint16_t, std::string> names[] = {{1, ps}, {2, "Regular"}, {3, ps}, {4, ps}, {6, ps}};
  std::string records, strings;
  for (const auto& n : names) {
    std::string wide;
    // Each byte is widened with a zero high byte. The sanitised name and "Regular" are ASCII, so
    // this gives their UTF-16BE form.
    for (char c : n.second) wide += std::string{'\0', c};
    Append16(records, 3);
    Append16(records, 1);
    Append16(records, 0x409);
    Append16(records, n.first);
    Append16(records, static_cast<uint16_t>(wide.size()));
    Append16(records, static_cast<uint16_t>(strings.size()));
    strings += wide;
  }
  std::string name;
  Append16(name, 0);
  Append16(name, 5);
  // String storage starts after the 6-byte header and 12 bytes per record: 6 + 60 = 66.
  Append16(name, static_cast<uint16_t>(6 + records.size()));
  return name + records + strings;
}

// The font file of |tables| (by tag): the table directory, then the tables
// in tag order, each on a 4-byte boundary, and the head table's checksum
// adjustment for the whole file.
static std::string BuildFontFile(const std::map<std::string, std::string>& tables) {
  uint16_t n = static_cast<uint16_t>(tables.size());
  uint16_t power = 1, log2 = 0;
  // Same search fields as BuildCmap, scaled by the 16-byte record. Nine tables give searchRange
  // 128, entrySelector 3 and rangeShift 16.
  while (power * 2 <= n) {
    power *= 2;
    ++log2;
  }
  std::string font;
  Append32(font, 0x00010000);
  Append16(font, n);
  Append16(font, static_cast<uint16_t>(power * 16));
  Append16(font, log2);
  Append16(font, static_cast<uint16_t>(n * 16 - power * 16));
  // The first table starts right after the directory.
  uint32_t offset = 12 + 16u * n;
  uint32_t headOffset = 0;
  for (const auto& t : tables) {
    font += t.first;
    Append32(font, Checksum(t.second));
    Append32(font, offset);
    Append32(font, static_cast<uint32_t>(t.second.size()));
    if (t.first == "head") headOffset = offset;
    // Offsets advance by the size rounded up to 4, so a 54-byte head takes 56 bytes.
    offset += static_cast<uint32_t>((t.second.size() + 3) & ~size_t(3));
  }
  for (const auto& t : tables) {
    font += t.second;
    while (font.size() % 4) font += '\0';
  }
  // checkSumAdjustment at head+8 is 0xB1B0AFBA minus the whole file's sum. Subset zeroes this
  // field first, so neither sum includes it.
  Put32(font, headOffset + 8, 0xB1B0AFBAu - Checksum(font));
  return font;
}

std::set<uint16_t> TrueTypeFont::KeptGlyphs(const std::set<uint16_t>& glyphs, bool whole) const {
  // .notdef is always kept.
  std::set<uint16_t> keep{0};
  if (whole) {
    for (int g = 0; g < glyphCount_; ++g) keep.insert(static_cast<uint16_t>(g));
    return keep;
  }
  std::vector<uint16_t> work;
  for (uint16_t g : glyphs)
    if (g < glyphCount_ && keep.insert(g).second) work.push_back(g);
  // .notdef is queued too, so the components of a composite .notdef are kept.
  work.push_back(0);
  std::vector<uint32_t> offsets;
  while (!work.empty()) {  // components of composites, to any depth
    uint16_t g = work.back();
    work.pop_back();
    uint32_t begin, end;
    // Empty glyphs and those shorter than the 10-byte header have no components.
    if (!GlyphRange(g, begin, end) || end - begin < 10) continue;
    // A negative contour count marks a composite.
    if (static_cast<int16_t>(U16(begin)) >= 0) continue;
    // The return value is ignored, so components read before a cut-off are still kept.
    ComponentOffsets(data_->substr(begin, end - begin), offsets);
    for (uint32_t off : offsets) {
      uint16_t c = U16(begin + off);
      // insert().second makes each glyph queued only once, which also ends reference cycles.
      if (c < glyphCount_ && keep.insert(c).second) work.push_back(c);
    }
  }
  return keep;
}

void TrueTypeFont::GlyphTables(const std::map<uint16_t, uint16_t>& newGlyph, std::string& glyf, std::string& loca,
                               std::string& hmtx) const {
  const Table& metrics = table("hmtx");
  std::vector<uint32_t> offsets;
  // The map runs in ascending old id, which is also new-id order.
  for (const auto& kept : newGlyph) {
    const uint16_t g = kept.first;
    Append32(loca, static_cast<uint32_t>(glyf.size()));
    uint32_t begin, end;
    if (GlyphRange(g, begin, end) && end > begin) {
      std::string bytes = data_->substr(begin, end - begin);
      bool ok = bytes.size() >= 10;
      // A component outside the kept set drops the whole glyph. With KeptGlyphs' closure that
      // happens only when component lists differ between the two walks.
      if (ok && static_cast<int16_t>(U16(begin)) < 0) {
        ok = ComponentOffsets(bytes, offsets);
        for (uint32_t off : offsets) {
          uint16_t c = static_cast<uint16_t>((uint8_t(bytes[off]) << 8) | uint8_t(bytes[off + 1]));
          auto it = newGlyph.find(c);
          if (it == newGlyph.end())
            ok = false;
          else
            Put16(bytes, off, it->second);
        }
      }
      // A dropped glyph adds no bytes, so its loca entry equals the next one.
      if (ok) {
        glyf += bytes;
        while (glyf.size() % 4) glyf += '\0';
      }
      // A damaged glyph stays empty rather than carrying bad data along.
    }
    uint16_t advance = static_cast<uint16_t>(AdvanceWidth(g));
    uint16_t lsb = 0;
    // Glyphs past the long metrics take their side bearing from the bearing-only array after them.
    // With metricCount_ 3, glyph 5 reads offset 12 + 4 = 16. Past the table it is 0.
    if (g < metricCount_) {
      lsb = U16(metrics.offset + 4u * g + 2);
    } else {
      uint32_t off = 4u * metricCount_ + 2u * (g - metricCount_);
      if (off + 2 <= metrics.length) lsb = U16(metrics.offset + off);
    }
    // Every kept glyph gets a full metric, which matches numberOfHMetrics being set to the glyph
    // count in Subset.
    Append16(hmtx, advance);
    Append16(hmtx, lsb);
  }
  // The closing entry ends the last glyph.
  Append32(loca, static_cast<uint32_t>(glyf.size()));
}

bool TrueTypeFont::Subset(const std::set<uint16_t>& glyphs, bool whole, FontSubset& out, std::string* error,
                          const std::map<uint16_t, char32_t>* unicode) const {
  out = FontSubset();
  uint16_t next = 0;
  // KeptGlyphs returns ids in ascending order, so new ids keep the old order. With |whole| every
  // id maps to itself. |next| ends as the glyph count.
  for (uint16_t g : KeptGlyphs(glyphs, whole)) out.new_glyph[g] = next++;

  std::string glyf, loca, hmtx;
  GlyphTables(out.new_glyph, glyf, loca, hmtx);
  if (glyf.size() > 0x7FFFFFFF) {
    if (error) *error = "the subset font is too large";
    return false;
  }

  auto copy = [this](const char* tag) {
    const Table& t = table(tag);
    return t.present ? data_->substr(t.offset, t.length) : std::string();
  };
  std::string head = copy("head"), hhea = copy("hhea"), maxp = copy("maxp");
  Put32(head, 8, 0);   // checkSumAdjustment, set by BuildFontFile
  Put16(head, 50, 1);  // long loca offsets
  // hmtx now holds a full metric per glyph, so numberOfHMetrics and numGlyphs are both the kept
  // count.
  Put16(hhea, 34, next);
  Put16(maxp, 4, next);

  std::map<std::string, std::string> tables;
  tables["head"] = head;
  tables["hhea"] = hhea;
  tables["maxp"] = maxp;
  tables["hmtx"] = hmtx;
  tables["loca"] = loca;
  tables["glyf"] = glyf;
  // These tables are copied as they are; absent or empty ones are left out.
  for (const char* tag : {"cvt ", "fpgm", "prep", "OS/2"}) {
    std::string t = copy(tag);
    if (!t.empty()) tables[tag] = t;
  }
  if (unicode) {
    std::map<char32_t, uint16_t> map;
    for (const auto& u : *unicode) {
      auto it = out.new_glyph.find(u.first);
      // emplace keeps the first glyph seen for a code point, which is the lowest old id. Code
      // points of dropped glyphs are skipped.
      if (it != out.new_glyph.end()) map.emplace(u.second, it->second);
    }
    std::string cmap = BuildCmap(map);
    // With too many runs BuildCmap returns nothing and the subset has no cmap.
    if (!cmap.empty()) tables["cmap"] = cmap;
  }
  tables["name"] = BuildNameTable(postscriptName_);
  std::string post = copy("post");
  // Only the 32-byte header is kept, marked version 3.0. A post table shorter than 32 bytes is
  // left out.
  if (post.size() >= 32) {
    post.resize(32);
    Put32(post, 0, 0x00030000);  // no glyph names
    tables["post"] = post;
  }
  out.data = BuildFontFile(tables);
  return true;
}

}  // namespace twpdf
