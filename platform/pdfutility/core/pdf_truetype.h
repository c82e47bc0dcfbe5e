// pdf_truetype.h - TrueType fonts: reading and subsetting.
//
//   TrueTypeFont   one face of a TrueType font file or collection ('ttcf'),
//                  read from the file's bytes: metrics, character map,
//                  embedding permission, PostScript name; and the subsetter
//                  that writes a font holding only the glyphs a document
//                  uses (composite glyphs take their components along).
//   FontSubset     what the subsetter produces: the font bytes and the
//                  glyph renumbering.
//
// All reads are bounds-checked: a damaged font is refused at Parse, or a
// damaged glyph is left empty in the subset; nothing reads outside the
// bytes handed in. The object is immutable after Parse, so one parsed font
// can serve several writers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace twpdf {

struct FontSubset {
  std::string data;                        // a complete TrueType font
  std::map<uint16_t, uint16_t> new_glyph;  // old glyph id -> glyph id in |data|
};

class TrueTypeFont {
 public:
  // What the font's licence (OS/2 fsType) lets a document do with it.
  enum class Embedding {
    kSubset,     // embed, subsetting allowed
    kWholeFont,  // embed only as the whole font (no-subsetting bit)
    kForbidden,  // restricted licence, or bitmap embedding only
  };

  // The number of faces in |data|: n for a collection, 1 for a plain font,
  // 0 when it is neither.
  static int FaceCount(const std::string& data);
  // Reads face |face| of |data|. Null with a message in |error| when the
  // bytes are not a usable TrueType font (CFF outlines are refused too: the
  // writer embeds glyf outlines only).
  static std::shared_ptr<const TrueTypeFont> Parse(std::shared_ptr<const std::string> data, int face,
                                                   std::string* error);

  // Attributes (font units unless said otherwise).
  int UnitsPerEm() const { return unitsPerEm_; }
  int GlyphCount() const { return glyphCount_; }
  int ascent() const { return ascent_; }
  int LineGap() const { return lineGap_; }  // never negative
  int descent() const { return descent_; }  // negative below the baseline
  int cap_height() const { return capHeight_; }
  const int* Bbox() const { return bbox_; }  // xMin, yMin, xMax, yMax
  double italic_angle() const { return italicAngle_; }
  bool FixedPitch() const { return fixedPitch_; }
  // The face is drawn slanted (OS/2 or head style bits, or a slant angle).
  bool Italic() const { return italic_; }
  int Weight() const { return weight_; }
  uint16_t FsType() const { return fsType_; }
  Embedding embedding() const;
  const std::string& PostscriptName() const { return postscriptName_; }

  // Glyph of a Unicode code point; 0 (.notdef) when the font has none.
  // (Both asked for every character of every run written: inline.)
  uint16_t GlyphForCodePoint(char32_t cp) const { return cp < kLatinGlyphs ? latinGlyphs_[cp] : LookUpGlyph(cp); }
  // Advance width of a glyph.
  int AdvanceWidth(uint16_t glyph) const {
    if (glyph >= glyphCount_) glyph = 0;
    const int index = glyph < metricCount_ - 1 ? glyph : metricCount_ - 1;
    return U16(hmtxOffset_ + 4 * uint32_t(index));
  }

  // Writes a font with .notdef, |glyphs| and every component they use,
  // numbered in ascending order of their old ids. With |whole| every glyph
  // is kept under its own id. Glyph ids beyond the font are ignored.
  // With |unicode| (old glyph id -> code point) the subset gets a character
  // map of those code points in the BMP; PDF readers reach the glyphs by id,
  // but a font with a map is a complete font for every other tool.
  bool Subset(const std::set<uint16_t>& glyphs, bool whole, FontSubset& out, std::string* error,
              const std::map<uint16_t, char32_t>* unicode = nullptr) const;

 private:
  struct Table {
    uint32_t offset = 0;
    uint32_t length = 0;
    bool present = false;
  };
  struct Segment {  // one run of the character map
    char32_t first, last;
    int kind;  // 0: glyph = cp + delta; 1: glyph array; 2: glyph = start + (cp - first)
    int32_t delta;
    uint32_t array_offset;  // kind 1: byte offset of the glyph for |first|
  };

  TrueTypeFont() = default;
  bool ReadTables(int face, std::string* error);
  bool ReadCmap();
  uint16_t LookUpGlyph(char32_t cp) const;  // through the character map
  void ReadNames();
  bool GlyphRange(uint16_t glyph, uint32_t& begin, uint32_t& end) const;
  // .notdef, |glyphs| within the font and the components they use (every
  // glyph with |whole|).
  std::set<uint16_t> KeptGlyphs(const std::set<uint16_t>& glyphs, bool whole) const;
  // The glyf, loca (long offsets) and hmtx tables of the kept glyphs, in
  // the order of their new ids, composites pointing at the new ids.
  void GlyphTables(const std::map<uint16_t, uint16_t>& newGlyph, std::string& glyf, std::string& loca,
                   std::string& hmtx) const;
  const Table& table(const char* tag) const;
  uint16_t U16(uint32_t off) const {
    const std::string& d = *data_;
    if (uint64_t(off) + 2 > d.size()) return 0;
    return static_cast<uint16_t>((uint8_t(d[off]) << 8) | uint8_t(d[off + 1]));
  }
  uint32_t U32(uint32_t off) const;

  std::shared_ptr<const std::string> data_;
  std::map<std::string, Table> tables_;
  int unitsPerEm_ = 1000;
  int glyphCount_ = 0;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0, capHeight_ = 0;
  int bbox_[4] = {0, 0, 0, 0};
  double italicAngle_ = 0;
  bool fixedPitch_ = false;
  bool italic_ = false;
  int weight_ = 400;
  uint16_t fsType_ = 0;
  bool longLoca_ = false;
  int metricCount_ = 0;
  uint32_t hmtxOffset_ = 0;  // of the table "hmtx", read for every advance
  bool symbolCmap_ = false;
  std::vector<Segment> segments_;
  static const char32_t kLatinGlyphs = 256;
  uint16_t latinGlyphs_[kLatinGlyphs] = {};  // GlyphForCodePoint of the first code points
  std::string postscriptName_;
};

}  // namespace twpdf
