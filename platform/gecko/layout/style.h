// style.h - computed style and the cascade.
//
//   Length          a computed length: auto, px or percent
//   ComputedStyle   every property the layout reads, in computed form
//                   (em/ex/pt/cm/... already turned into px)
//   StyleEngine     user-agent sheet + author sheets (<style>, <link>,
//                   @import) + presentational attributes + style=; matches
//                   selectors, sorts by origin, importance, specificity and
//                   order, and computes each element's style from its
//                   parent's (inheritance)
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dom.h"
#include "layout/css.h"
#include "layout/display_list.h"
#include "layout/media.h"

namespace tw {
namespace layout {

class LayoutHost;

// Lengths are clamped to this many px, so absurd sizes lay out (huge but
// finite) without overflowing anything.
constexpr float kMaxLength = 100000.0f;

struct Length {
  enum Unit : uint8_t { Auto, Px, Percent };
  float value = 0;
  Unit unit = Px;
  static Length AutoLen() { return Length{0, Auto}; }
  static Length px(float v) { return Length{v, Px}; }
  bool IsAuto() const { return unit == Auto; }
  // Resolved against a base (percentages); auto resolves to `autoValue`.
  float Resolve(float base, float autoValue = 0) const {
    return unit == Px ? value : unit == Percent ? base * value / 100.0f : autoValue;
  }
};

enum class Display : uint8_t {
  None,
  Inline,
  Block,
  InlineBlock,
  ListItem,
  Table,
  InlineTable,
  TableRowGroup,
  TableHeaderGroup,
  TableFooterGroup,
  TableRow,
  TableCell,
  TableColumn,
  TableColumnGroup,
  TableCaption
};
enum class FloatKind : uint8_t { None, Left, Right };
enum class Position : uint8_t { Static, Relative, Absolute, Fixed };

// One sizing function of a grid track: a length, a percentage, a share of
// the free room (fr), or what the track's items need.
struct TrackBreadth {
  enum Kind : uint8_t { Px, Percent, Fr, Auto, MinContent, MaxContent };
  Kind kind = Auto;
  float value = 0;
};
// A column of a grid: minmax(min, max); fit-content(limit) is
// minmax(auto, max-content) no wider than its limit.
struct GridTrack {
  TrackBreadth min, max;
  bool fitContent = false;
  Length limit;
};
// grid-template-columns: the tracks, with the tracks of one
// repeat(auto-fill | auto-fit, ...) at autoRepeatAt (repeated as often as
// they fit), autoRepeatAt < 0 when there is none.
struct GridTemplate {
  std::vector<GridTrack> tracks;
  int autoRepeatAt = -1, autoRepeatCount = 0;
  std::vector<std::pair<int, std::string>> lineNames;  // [name]s: the line (from 0) and its name
};
// One edge of a grid item's area (grid-row-start and the like): auto, a
// line (1 is the first; negative lines count back from the end of the
// explicit grid), a span of tracks, or a name (an area's, a line's, or
// with a line number the nth line of that name).
struct GridLine {
  int16_t line = 0;  // 0: none
  int16_t span = 0;  // > 0: span this many tracks
  std::string name;
  bool IsAuto() const { return !line && !span && name.empty(); }
};
// grid-template-areas: the named rectangles of a rows x columns grid (lines
// counted from 0).
struct GridAreas {
  struct Area {
    std::string name;
    int row0, col0, row1, col1;
  };
  int rows = 0, cols = 0;
  std::vector<Area> areas;
  const Area* Find(const std::string& name) const {
    for (const Area& a : areas)
      if (a.name == name) return &a;
    return nullptr;
  }
};
enum class ClearKind : uint8_t { None, Left, Right, Both };
enum class BorderStyle : uint8_t {
  None,
  Hidden,
  Dotted,
  Dashed,
  Solid,
  Double,
  Groove,
  Ridge,
  Inset,
  Outset
};
enum class TextAlign : uint8_t { Left, Right, Center, Justify };
enum class TextTransform : uint8_t { None, Uppercase, Lowercase, Capitalize };
enum class VAlign : uint8_t { Baseline, Sub, Super, Top, TextTop, Middle, Bottom, TextBottom, Length };
enum class WhiteSpace : uint8_t { Normal, Pre, Nowrap, PreWrap, PreLine };
enum class ListType : uint8_t {
  None,
  Disc,
  Circle,
  Square,
  Decimal,
  LowerRoman,
  UpperRoman,
  LowerAlpha,
  UpperAlpha
};
enum class PageBreak : uint8_t { Auto, Always, Avoid };
enum Decoration : uint8_t { kUnderline = 1, kOverline = 2, kLineThrough = 4 };

struct ComputedStyle {
  // --- not inherited
  Display display = Display::Inline;
  FloatKind floating = FloatKind::None;
  Position position = Position::Static;
  Length inset[4] = {Length::AutoLen(), Length::AutoLen(), Length::AutoLen(),
                     Length::AutoLen()};  // top, right, bottom, left
  ClearKind clear = ClearKind::None;
  bool overflowHidden = false;
  bool borderBox = false;  // box-sizing: border-box (width and height hold padding and border)
  bool grid = false;       // display: grid / inline-grid (the box lays its children out on a grid)
  bool flex = false;       // display: flex / inline-flex
  bool flexWrap = false, flexColumn = false;
  bool flexWrapReverse = false;    // wrap-reverse: lines from the bottom (a column's: from the right)
  bool flexReverse = false;        // row-reverse / column-reverse
  uint8_t alignItems = 0;          // 0 stretch, 1 start, 2 center, 3 end, 4 baseline
  uint8_t alignSelf = kAlignAuto;  // an item's own alignment (as alignItems), or its container's
  static constexpr uint8_t kAlignAuto = 255;
  int order = 0;  // flex and grid items are laid out in this order
  bool inlineOrigin =
      false;          // an absolute or fixed box that was inline-level (its static place is in its line)
  bool zAuto = true;  // z-index: auto
  int zIndex = 0;
  // justify-content and align-content: 0 start, 1 end, 2 center, 3 space-between, 4 space-around,
  // 5 space-evenly, 6 normal (stretch)
  uint8_t justifyContent = 6, alignContent = 6;
  float flexGrow = 0, flexShrink = 1;
  Length flexBasis = Length::AutoLen();
  std::shared_ptr<const GridTemplate> gridColumns;  // null: one column
  std::shared_ptr<const GridTemplate> gridRows;     // null: rows as tall as their items
  std::shared_ptr<const GridAreas> gridAreas;
  std::shared_ptr<const GridTemplate> gridAutoRows,
      gridAutoColumns;                             // the sizes of added tracks (null: auto)
  bool gridFlowColumn = false, gridDense = false;  // grid-auto-flow
  uint8_t justifyItems = 0;                        // a grid's items across their columns: as alignItems
  uint8_t justifySelf = kAlignAuto;
  GridLine gridLine[4];  // an item's row start, column start, row end, column end
  Length columnGap, rowGap;
  Length width = Length::AutoLen(), height = Length::AutoLen();
  Length minWidth, minHeight;
  Length maxWidth = Length::AutoLen(), maxHeight = Length::AutoLen();  // auto = none
  Length margin[4];                                                    // top, right, bottom, left
  Length padding[4];
  float borderWidth[4] = {0, 0, 0, 0};  // 0 when the style is none/hidden
  BorderStyle borderStyle[4] = {BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None};
  Color borderColor[4];
  Color backgroundColor = Color::Transparent();
  std::string backgroundImage;   // url as written, "" = none
  uint8_t backgroundRepeat = 3;  // bit 0: repeat-x, bit 1: repeat-y
  uint8_t textDecoration = 0;    // own decorations
  VAlign verticalAlign = VAlign::Baseline;
  float verticalAlignPx = 0;
  PageBreak pageBreakBefore = PageBreak::Auto, pageBreakAfter = PageBreak::Auto;
  bool pageBreakInsideAvoid = false;
  // box-shadow (the first, outer one): offsets, blur, spread in px; the
  // colour already mixed over white paper by its opacity
  bool hasShadow = false;
  float shadow[4] = {0, 0, 0, 0};
  Color shadowColor;
  // border-radius: top-left, top-right, bottom-right, bottom-left (percent
  // of the border box's width)
  Length borderRadius[4];
  // opacity: 0 (a box drawn wholly transparent, as a theme hides the check
  // box of its menu button); other opacities paint as opaque
  bool transparent = false;
  bool hasContent = false;  // ::before/::after: `content` gives text (maybe none) or an image
  std::string content;      // that text, UTF-8
  std::string contentImage;  // content: url(...): the image's url as the sheet resolved it
  // --- inherited
  std::string fontFamily = "serif";
  float fontSize = 16;
  int fontWeight = 400;
  bool italic = false;
  bool smallCaps = false;
  Color color = Color::Rgb(0, 0, 0);
  TextAlign textAlign = TextAlign::Left;
  uint8_t blockAlign = 0;           // <center>/align=: 0 none, 1 center, 2 right (aligns child blocks too)
  float textIndent = 0;             // px (percent resolved at layout: see textIndentPct)
  float textIndentPct = -1;         // >= 0: percent of the containing block
  uint8_t decorationsInEffect = 0;  // own + propagated from ancestors
  TextTransform textTransform = TextTransform::None;
  WhiteSpace whiteSpace = WhiteSpace::Normal;
  float lineHeight = -1;       // px; -1 = normal
  float lineHeightFactor = 0;  // > 0: a number (inherited as the factor)
  float letterSpacing = 0, wordSpacing = 0;
  ListType listType = ListType::Disc;
  bool listInside = false;
  std::string listImage;
  bool visible = true;
  bool borderCollapse = false;
  float borderSpacingH = 0, borderSpacingV = 0;

  bool IsBlockLevel() const {
    return display == Display::Block || display == Display::ListItem || display == Display::Table;
  }
  // absolute and fixed boxes: out of the flow, placed against their
  // containing block
  bool IsOutOfFlow() const { return position == Position::Absolute || position == Position::Fixed; }
  bool IsTablePart() const { return display >= Display::TableRowGroup && display <= Display::TableCaption; }
};

using StylePtr = std::shared_ptr<const ComputedStyle>;

// The computed styles of a document's elements, owned together.
struct RuleIndex;

// The tags, ids and classes of the ancestors of the element being styled,
// as a counting Bloom filter: kept while a document's styles are computed
// in tree order. A selector that needs an ancestor with a key the filter
// does not hold cannot match the element, and is not walked up the tree
// for (".contents a" against every <a> of a page of source listing).
class AncestorFilter {
 public:
  // The keys a selector's ancestors need, those in use first (0: none).
  using Keys = std::array<uint32_t, 4>;
  // The key of a tag ('<'), an id ('#') or a class ('.'), named in any
  // ASCII case; never 0.
  static uint32_t Key(char kind, std::string_view name);
  void Clear();
  void Add(uint32_t key);
  void Remove(uint32_t key);  // of a key added before
  // False when some key is certainly missing.
  bool MayHave(const Keys& keys) const {
    for (uint32_t k : keys) {
      if (!k) return true;
      if (!counts_[k & kMask] || !counts_[(k >> kShift) & kMask]) return false;
    }
    return true;
  }

 private:
  static constexpr uint32_t kShift = 12, kMask = (1u << kShift) - 1;
  std::vector<uint32_t> counts_ = std::vector<uint32_t>(size_t(kMask) + 1);
};

// Computed styles by a key of bytes (see StyleEngine::ComputeStyle): open
// addressing over the keys' hashes, the keys side by side in one string
// (a page asks for an element's style by its key hundreds of thousands of
// times, and keeps a few thousand).
class StyleShareTable {
 public:
  static uint64_t Hash(std::string_view key) {
    // (eight bytes at a time into two sums that do not wait for each
    // other, mixed once at the end: the keys are some dozen words)
    uint64_t a = 0x9E3779B97F4A7C15ull ^ key.size(), b = 0xC2B2AE3D27D4EB4Full;
    size_t i = 0;
    for (; i + 16 <= key.size(); i += 16) {
      uint64_t w0, w1;
      std::memcpy(&w0, key.data() + i, 8);
      std::memcpy(&w1, key.data() + i + 8, 8);
      a = ((a << 23) | (a >> 41)) ^ w0;
      b = ((b << 29) | (b >> 35)) ^ w1;
    }
    uint64_t tail[2] = {0, 0};
    if (i < key.size()) std::memcpy(tail, key.data() + i, key.size() - i);
    a = ((a << 23) | (a >> 41)) ^ tail[0];
    b = ((b << 29) | (b >> 35)) ^ tail[1];
    uint64_t h = (a ^ (b * 0xC4CEB9FE1A85EC53ull)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
  }
  size_t size() const { return entries_.size(); }
  const StylePtr* Find(std::string_view key, uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = size_t(hash) & mask; slots_[i].entry; i = (i + 1) & mask) {
      if (slots_[i].hash != hash) continue;
      const Entry& e = entries_[slots_[i].entry - 1];
      if (std::string_view(keys_.data() + e.keyAt, e.keyLen) == key) return &e.style;
    }
    return nullptr;
  }
  // Adds a key not in the table.
  void Add(std::string_view key, uint64_t hash, StylePtr style) {
    if (2 * (entries_.size() + 1) > slots_.size()) Grow();
    entries_.push_back(Entry{keys_.size(), key.size(), std::move(style)});
    keys_.append(key.data(), key.size());
    Place(hash, entries_.size());
  }
  void clear() {
    entries_.clear();
    keys_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot());
  }
  // Hands each style over to f (the table is empty then).
  template <class F>
  void MoveStylesTo(F f) {
    for (Entry& e : entries_) f(std::move(e.style));
    clear();
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    size_t entry = 0;  // in entries_, + 1 (0: empty)
  };
  struct Entry {
    size_t keyAt, keyLen;
    StylePtr style;
  };
  void Place(uint64_t hash, size_t entry) {
    const size_t mask = slots_.size() - 1;
    size_t i = size_t(hash) & mask;
    while (slots_[i].entry) i = (i + 1) & mask;
    slots_[i].hash = hash;
    slots_[i].entry = entry;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot());
    for (const Slot& s : old)
      if (s.entry) Place(s.hash, s.entry);
  }
  std::vector<Slot> slots_;  // a power of two of them, at most half taken
  std::vector<Entry> entries_;
  std::string keys_;
};

class StyleEngine {
 public:
  // host is used to read linked style sheets and @imports; docUrl is the
  // document's own URL (file:///...), the base of relative urls.
  // @media rules and media="" lists are evaluated against `media`.
  StyleEngine(LayoutHost* host, std::string docUrl, MediaContext media = MediaContext());
  ~StyleEngine();

  // Collects the document's sheets (<style>, <link rel=stylesheet>) and
  // computes the style of every element. Elements deeper than maxDepth
  // take their parent's inherited style without matching (bounded work on
  // absurdly deep trees).
  void ComputeStyles(const html::Document& doc, int maxDepth);

  // Adds an author sheet (before ComputeStyles): for tests and the host.
  void AddAuthorSheet(const std::string& css, const std::string& baseUrl);

  // The style of an element; the root style for elements without one, and
  // for every element after KeepStylesOnly().
  const ComputedStyle& StyleOf(const html::Element* e) const;
  const ComputedStyle& RootStyle() const { return *root_; }

  // Base url for relative references (the document's, or <base href>).
  const std::string& BaseUrl() const { return baseUrl_; }

  // The style of an element's ::before or ::after box; null when it has
  // none (no rule gives it content), and after KeepStylesOnly().
  const ComputedStyle* PseudoStyle(const html::Element* e, PseudoElement which) const;

  // Keeps every style computed so far alive (the boxes built from them
  // point to them) and drops the look-ups by element, which are as long as
  // the document, so that the document may go. The element pointers are
  // not read again: they may dangle.
  void KeepStylesOnly();

  // Whether a media query the styles were computed under (the @media
  // blocks of the sheets used, the media="" of <style> and <link>) answers
  // otherwise under `media`: the document then needs styling again (a view
  // resized across a breakpoint). Also after KeepStylesOnly().
  bool MediaAnswersDifferUnder(const MediaContext& media) const;

  // Exposed for tests: the computed style of an element given its parent's.
  StylePtr ComputeFor(const html::Element* e, const ComputedStyle& parent) const;

 private:
  // A sheet in cascade order: its index, shared with every engine that
  // uses the sheet under the same medium, and the order of its first rule.
  struct IndexedSheet {
    const StyleSheet* sheet;
    std::shared_ptr<const RuleIndex> index;
    uint32_t firstOrder;
    uint8_t origin;               // 0 user agent, 1 author
    std::vector<int8_t> applies;  // which of its @media blocks apply
  };
  // (Candidate and Match are made in place in their lists: one made aside
  // by its fields and copied in whole is read back before the processor has
  // let its fields' writes through, a stall on each of millions.)
  struct Candidate {
    Candidate(const IndexedSheet* s, uint32_t r) : sheet(s), rule(r) {}
    const IndexedSheet* sheet;
    uint32_t rule;  // in the sheet's index
  };
  void IndexSheet(const StyleSheet& sheet, uint8_t origin);
  // media="" of a <style> or <link>, noted with its answer.
  bool MediaAttributeMatches(const html::Element* e);
  // The rules of every sheet whose subject may match e (by id, class, tag,
  // or none), for plain or for ::before/::after rules.
  void CollectCandidates(const html::Element* e, bool pseudo) const;
  void LoadLinked(const std::string& url, int depth);
  void ParseAuthor(const std::string& css, const std::string& baseUrl, int depth);
  // Charges an author sheet to the byte budget, follows its @imports
  // (before its own rules) and indexes it; false when over the budget.
  void AddAuthor(std::shared_ptr<const StyleSheet> sheet, const std::string& baseUrl, int depth);
  const std::vector<Declaration>& CachedDeclarations(const std::string& text) const;
  // The ::before and ::after styles of e from the pseudo-element rules.
  // |made| receives the element's ::before and ::after styles (null: none).
  void ComputePseudos(const html::Element* e, const ComputedStyle& style, StylePtr made[2]);
  // ComputeFor; with |share|, an element that wins the same declarations
  // as an earlier one under the same parent style gets that element's style
  // (the parent must stay alive and unchanged while the engine's styles do).
  StylePtr ComputeStyle(const html::Element* e, const ComputedStyle& parent, bool share) const;

  LayoutHost* host_;
  std::string docUrl_, baseUrl_;
  MediaContext media_;
  std::vector<std::pair<std::string, bool>> mediaAttributes_;  // media="" lists read, with their answers
  std::vector<std::shared_ptr<const StyleSheet>> sheets_;      // author sheets (the indexed rules point into them)
  std::vector<IndexedSheet> indexed_;                          // (kept in place once ComputeStyles starts)
  uint32_t ruleCount_ = 0;
  bool anyPseudo_ = false;  // some sheet has ::before/::after rules
  // ::before and ::after styles by element, sorted by the element's address
  // once ComputeStyles has made them all (a list: no node made for each).
  using PseudoEntry = std::pair<const html::Element*, StylePtr>;
  std::vector<PseudoEntry> before_, after_;
  // Styles by element, in the order of the elements' indices in their
  // document (null: none computed), held by owned_, shared_, before_/after_
  // or root_ (a long page has a hundred thousand elements: a pointer each,
  // not a shared one; its text nodes, as many again, get no slot).
  std::vector<const ComputedStyle*> styles_;
  // Which node indices are elements of the styled tree, 64 to a word, and
  // the elements before each word: an element's slot in styles_.
  std::vector<uint64_t> elementBits_;
  std::vector<uint32_t> elementsBefore_;
  // The slot of e in styles_, or SIZE_MAX when it has none.
  size_t SlotOf(const html::Element* e) const;
  // The styles of the document being styled that no map holds.
  mutable std::vector<StylePtr> owned_;
  const html::Document* styledDoc_ = nullptr;
  std::vector<StylePtr> kept_;  // KeepStylesOnly(): each style once
  const ComputedStyle* StoredStyle(const html::Element* e) const;
  StylePtr root_;
  mutable std::unordered_map<std::string, std::vector<Declaration>> declCache_;
  // Styles by parent style, element fix-ups and winning declarations (their
  // addresses: declCache_'s entries must outlive the keys naming them).
  mutable StyleShareTable shared_;
  // ComputeStyle's working lists, kept for the next element.
  struct Match {
    Match() = default;
    Match(const Declaration* decl, uint64_t k) : d(decl), key(k) {}
    const Declaration* d;
    uint64_t key;
  };
  // A match's place in the cascade: its level (see ComputeStyle), then its
  // selector's specificity, then the rule's order.
  static uint64_t MatchKey(int level, uint32_t specificity, uint32_t order) {
    return (uint64_t(level) << 56) | (uint64_t(specificity & 0xFFFFFF) << 32) | order;
  }
  mutable std::vector<Candidate> scratchCandidates_;
  mutable std::vector<std::string> scratchClasses_;
  mutable std::string scratchId_;
  mutable std::string_view scratchTag_;  // the element's own name (lower case already)
  mutable uint64_t scratchIdHash_ = 0, scratchTagHash_ = 0;
  mutable std::vector<uint64_t> scratchClassHashes_;  // of the classes, in their order
  mutable size_t scratchClassCount_ = 0;
  mutable const html::Element* keysOf_ = nullptr;  // whose keys the three above hold
  mutable std::vector<uint16_t> scratchWon_;
  mutable const Declaration* scratchWin_[size_t(Prop::Count)] = {};  // null between elements
  // Whether a rule among the last element's candidates (plain, then also
  // ::before/::after) looks at the element's siblings or children.
  mutable bool candidatesLookAtNeighbours_ = false;
  mutable std::vector<Match> scratchMatches_;
  static void SortMatches(std::vector<Match>& matches);
  mutable std::string scratchKey_;
  // While ComputeStyles runs: the element whose ancestors the filter holds.
  const html::Element* filterSubject_ = nullptr;
  AncestorFilter ancestors_;
  // Selector matching walks ancestors and earlier siblings, so thousands of
  // rules such as "q ~ p" over thousands of siblings would take cubic time.
  // One match may take 4096 steps and a document this many in all; past
  // them a match gets a few steps, enough for the usual selectors.
  static constexpr long kDocumentMatchSteps = 50000000;
  mutable long matchSteps_ = kDocumentMatchSteps;
  int MatchBudget() const;
  void SpendMatchSteps(int given, int left) const;
  size_t importBudget_ = 32;
  size_t bytesBudget_ = 8u << 20;
};

// Parses a CSS colour ("#abc", "#aabbcc", "red", "rgb(1,2,3)") or an HTML
// colour attribute value (also without '#'); false when it is none of them.
bool ParseColor(const std::string& text, Color* out);
bool ParseColorTokens(const std::vector<CssToken>& v, Color* out);

// True for documents laid out in quirks mode (no doctype, or an old one).
bool IsQuirksMode(const html::Document& doc);
// True for limited-quirks mode (XHTML 1.0 and HTML 4.01 Transitional or
// Frameset with a system id): standards mode but for the line height.
bool IsLimitedQuirksMode(const html::Document& doc);

// Resolves the urls a sheet's declarations give (url(...) tokens) against
// the sheet's own url, as a browser reads them: a sheet in a folder of its
// own names its images relative to that folder.
void ResolveSheetUrls(StyleSheet* sheet, const std::string& sheetUrl);

// Resolves a reference of the page against its base url, as the page view
// and the PDF links read it (NS_ResolveLink). Fragment-only references keep
// the base without its fragment.
std::string ResolveUrl(const std::string& base, const std::string& ref);

}  // namespace layout
}  // namespace tw
