// layout_internal.h - the steps of the layout core, shared between its files.
//
//   BuildBoxes      DOM + styles -> box tree (box_builder.cpp)
//   LayoutContext   state of one layout pass
//   LayoutDocument  the box tree laid out, one file per formatting context:
//                     block_layout.cpp   blocks, floats, intrinsic widths,
//                                        positioned boxes, the font cache
//                     inline_layout.cpp  lines
//                     table_layout.cpp   tables
//                     flex_layout.cpp    flex containers
//                     grid_layout.cpp    grid containers
//   PaintDocument   box tree -> display list (paint.cpp)
//   CollectBreaks   page break candidates (paint.cpp)
//   DumpBoxTree     the box tree as text, for tests (paint.cpp)
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "layout/box.h"
#include "layout/display_list.h"

namespace tw {
namespace layout {

// With `release`, the document's memory goes as the walk passes it (the
// caller gives the document up).
Box* BuildBoxes(const html::Document& doc, const StyleEngine& styles, BoxArena& arena, LayoutHost& host,
                int maxDepth, std::vector<ImageHandle>* images, html::TreeWalkRelease* release = nullptr);

// Columns of a table past this many are not laid out (nor are their cells).
constexpr int kMaxColumns = 1000;

// Floats of one block formatting context, in its coordinates.
class FloatManager {
 public:
  struct Float {
    RectF r;  // margin box
    bool left;
  };
  // Horizontal room [*l, *r] for a band [y, y + h) within [left, right].
  void Available(float y, float h, float left, float right, float* l, float* r) const;
  // Places a float of margin-box size w x h no higher than y (and below the
  // floats it clears); returns its top-left (margin box).
  void Place(float w, float h, bool left, float y, float left0, float right0, float* outX, float* outY,
             ClearKind clear = ClearKind::None);
  float Clearance(ClearKind c) const;  // bottom of the floats to clear, or -inf
  float Bottom() const;                // bottom of every float (0 when none)
  // The nearest bottom below y of the floats that meet [y, y + h); -1 when
  // none does.
  float NextBottom(float y, float h) const;
  // Forgets floats that end above y (the flow only moves down).
  void Prune(float y);

  // At most this many floats are kept for placement (float chains of any
  // length lay out in linear time); the oldest that ended go first.
  static constexpr size_t kMaxActive = 512;

 private:
  std::vector<Float> floats_;
  float bottom_ = 0;
  float pruneY_ = 0;
  float maxTop_ = -1e30f;
  float clearLeft_ = -1e30f, clearRight_ = -1e30f;  // bottoms of all floats ever placed
};

struct LayoutContext {
  FontCache* fonts = nullptr;
  LayoutHost* host = nullptr;
  // Quirks mode: the top margin of the first child and the bottom margin of
  // the last child of body and table cells are dropped, as the browsers
  // these pages were written for do.
  bool quirks = false;
  // Quirks and limited-quirks mode: a line holding no text gets no strut
  // from its block's font; its images and inline-blocks alone make its
  // height.
  bool lineHeightQuirk = false;
  // The width the document is laid out at and the height of the viewport
  // or page box (0 when not known): the containing block of fixed boxes and
  // of absolute ones with no positioned ancestor.
  float layoutWidth = 0, viewportHeight = 0;
  // A line as a line builder keeps it until its container's last line is
  // done: its pieces by their places in the builder's lists.
  struct BuiltLine {
    float y, height, baseline;
    uint32_t frag0, frags, span0, spans;
  };
  // The lists a line builder works in (see inline_layout.cpp).
  struct LineLists {
    std::vector<Fragment> line, group, frags;
    std::vector<InlineSpan> open, lineSpans, spans;
    std::vector<BuiltLine> built;
    std::vector<Box*> pendingFloats, positioned;
    std::vector<uint32_t> openItems;
  };
  // Lists lent to line builders, one set to each builder at work (one
  // inside another lays an inline-block out): a page has tens of thousands
  // of line containers, laid out more than once, and their lists keep
  // their room from one to the next.
  std::vector<std::unique_ptr<LineLists>> spareLists;
};

// Line breaking inside a word: true when a line may break between a and b
// (`before` is the character before a, 0 at the start). Scripts written
// without spaces (Chinese, Japanese, Korean) follow a simple form of the
// UAX #14 rules: ideographs and kana break on either side, except before
// closing and after opening punctuation. Printable ASCII breaks as browsers
// do: after a hyphen, and before an opening bracket after punctuation.
bool BreakBetween(char16_t before, char16_t a, char16_t b);
// True for a letter or digit followed by printable ASCII, between which
// BreakBetween never breaks: most pairs of a text, told without the call.
inline bool NeverBreaksBetween(char16_t a, char16_t b) {
  const bool alnum = (a >= u'0' && a <= u'9') || ((a | 0x20) >= u'a' && (a | 0x20) <= u'z');
  return alnum && b > 0x20 && b < 0x7F;
}

// Lays out a box tree at a width; returns the document height.
float LayoutDocument(Box* root, float width, LayoutContext& ctx);

// Internal steps (used across the layout files)
void LayoutOutOfFlow(Box* b, float staticX, float staticY, LayoutContext& ctx);
// Lays a grid container's items out from its content top; returns the y
// below the last row (grid_layout.cpp).
float LayoutGrid(Box* b, float top, LayoutContext& ctx);
// The grid's intrinsic widths (grid_layout.cpp).
void GridIntrinsic(Box* b, LayoutContext& ctx, float* mn, float* mx);
// The same for a flex container, in a row or a column (flex_layout.cpp).
float LayoutFlex(Box* b, float top, LayoutContext& ctx);
// The items of a grid or flex container in their `order`, document order
// among equals: in-flow children, blank text left out.
std::vector<Box*> ContainerItems(Box* b);
// The baseline of a box's first line, from the top of its border box; < 0
// when it has none.
float FirstBaseline(const Box* b, int depth = 0);
// Where justify-content or align-content `how` puts n tracks, items or
// lines in the room `free` left around them: the offset of the first and
// the room added after each (grid_layout.cpp, for flex too).
void Distribute(uint8_t how, float free, size_t n, float* offset, float* between);
// An item's alignment across its row (flex: across its line): its own, or
// its container's (0 stretch, 1 start, 2 centre, 3 end, 4 baseline).
uint8_t AlignOf(const Box* c, const ComputedStyle& container);
// Moves relative boxes by their offsets and absolute and fixed ones to
// theirs, once every box is laid out.
void PlacePositioned(Box* root, float pageHeight, LayoutContext& ctx);
void LayoutBlock(Box* b, float cbWidth, float ox, float oy, FloatManager* fm, LayoutContext& ctx);
void LayoutLines(Box* lb, float width, float ox, float oy, FloatManager* fm, LayoutContext& ctx,
                 bool firstInBlock);
void LayoutTable(Box* t, float cbWidth, LayoutContext& ctx);
void LayoutAtomic(Box* b, float cbWidth, LayoutContext& ctx);
void ComputeIntrinsic(Box* b, LayoutContext& ctx);
void ResolveBoxEdges(Box* b, float cbWidth);
// Resolves width, horizontal margins of a block-level non-replaced box in
// normal flow, including min/max-width.
void WidthBlock(Box* b, float cbWidth);
// The content size a width or height property gives once the box's edges
// are resolved (under box-sizing: border-box the length holds the padding
// and the border too).
float ContentSize(const Box* b, const Length& l, float cb, bool horizontal);
// The horizontal margins of a box given in px (auto and % ones count 0),
// no less than 0 together.
float MarginsH(const Box* b);
inline float Clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
// Font metrics helpers for a style.
float LineHeightOf(const ComputedStyle& s, FontEntry* f);

// bgImage resolves a background image url to a decoded image (or null).
// With a cutter, the items go to it as they are made, and out gets the
// rest (fonts, images, links, anchors). Without mayHaveLayers (no box of
// the tree can be a layer: BoxArena::MayHaveLayers) the tree is not
// searched for layers. With dropLines, each line container's content (its
// items, lines and text) is freed as soon as the container is painted,
// unless it is painted again (in a fixed box, once for every page): for a
// last walk, after which the boxes are only destroyed.
void PaintDocument(const Box* root, DisplayList* out, PageCutter* cutter, FontCache& fonts,
                   const std::string& baseUrl,
                   const std::function<const DisplayImage*(const std::string&)>& bgImage, bool mayHaveLayers,
                   bool dropLines = false);

struct BreakCandidate {
  float y;
  bool forced;
  bool top = false;  // the top of a line or a box (else a bottom)
};
// Candidates (tops and bottoms of blocks, lines and rows), the bands that
// must not be cut (line boxes, images) and those better not cut
// (page-break-inside: avoid), all in document px; `open`, the room below
// the content of blocks taller than it, where a page may end anywhere.
// A table's header rows (thead), in document px: the band they fill, the
// table's horizontal extent and where the table ends.
struct TableHeader {
  float top, bottom, left, right, tableBottom;
};
// A table's footer rows (tfoot), in document px: the band they fill at the
// table's end, the table's horizontal extent and where its body starts.
struct TableFooter {
  float top, bottom, left, right, bodyTop;
};
void CollectBreaks(const Box* root, std::vector<BreakCandidate>* out,
                   std::vector<std::pair<float, float>>* hard, std::vector<std::pair<float, float>>* soft,
                   std::vector<TableHeader>* headers = nullptr, std::vector<TableFooter>* footers = nullptr,
                   std::vector<std::pair<float, float>>* open = nullptr);

// The candidates in the order std::sort puts them in by y, the forced
// first where y is the same: the same order element for element (tops and
// bottoms at one y included), sorted at less cost.
void SortBreakCandidates(std::vector<BreakCandidate>* cands);
// Bands in the order std::sort puts them in by their pair of ends; false
// when an end is not a number (then not all bands compare).
bool SortBands(std::vector<std::pair<float, float>>* bands);

std::string DumpBoxTree(const Box* root);

}  // namespace layout
}  // namespace tw
