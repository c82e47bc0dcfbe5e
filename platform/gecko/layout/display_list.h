// display_list.h - what a laid-out page paints, as plain data.
//
//   RectF, Color        geometry and colour of every item
//   FontDesc            a font as the host resolved it (face, size, weight, italic)
//   DisplayImage        an image the host decoded (source url, size, host handle)
//   DisplayItem         one painting step: fill, rounded fill, dashed/dotted border,
//                       text run, image (possibly tiled), clip begin/end
//   DisplayLink         a link rectangle and its target
//   DisplayAnchor       a named position (<a name>, id=)
//   DisplayList         all of the above for one surface (the whole document or
//                       one page of it)
//
// Units. Every coordinate and size is in CSS pixels: 1 px = 1/96 inch =
// 0.75 pt. A painter converts at paint time (a screen at 96 dpi paints 1:1,
// a printer multiplies by its dpi / 96, a PDF writer by 0.75 to get points).
// The origin is the top-left corner of the surface; y grows downwards.
// For one page of a paginated document the origin is the top-left corner of
// the page's content area (inside the page margins), and nothing is painted
// outside 0..width x 0..height (items that straddle the page edge are kept
// and must be clipped by the painter).
//
// Order. Items are in painting order (back to front). ClipBegin/ClipEnd
// nest like a stack: between them, painting is restricted to the
// intersection of every open clip rectangle.
//
// Lifetime. Image handles (DisplayImage::handle) belong to the host that laid
// the page out; a display list is painted while that host is alive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
namespace layout {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
  bool empty() const { return !(w > 0 && h > 0); }
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool Intersects(const RectF& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

// Straight sRGB colour; a = 255 opaque, 0 transparent (never emitted).
struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  static Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return Color{r, g, b, 255}; }
  static Color Transparent() { return Color{0, 0, 0, 0}; }
  bool IsTransparent() const { return a == 0; }
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

// A font as the host resolved it. `face` is the installed face name that was
// chosen from the CSS family list ("Times New Roman", "Arial", ...), so a
// painter or a PDF writer can create the same font by that name.
// `size` is the em size in CSS px (CSS font-size), not a cell height.
struct FontDesc {
  std::string face;
  float size = 16;
  int weight = 400;  // 100..900, 700 = bold
  bool italic = false;
  bool operator==(const FontDesc& o) const {
    return face == o.face && size == o.size && weight == o.weight && italic == o.italic;
  }
};

// An image used on the surface. `url` is the resolved source (a file:///
// URL or a plain path, as the document referred to it after resolving
// against its base) so a writer can re-read the original bytes (e.g. pass a
// JPEG through). width/height are the decoded pixel size. `handle` is the
// host's decoded image (0 when the image could not be decoded: such images
// are not referenced by any item; the layout paints a placeholder frame).
struct DisplayImage {
  std::string url;
  int width = 0, height = 0;
  uintptr_t handle = 0;
};

enum class ItemKind : uint8_t {
  Fill,       // rect filled with color
  Border,     // a dashed or dotted border side: rect is the side's band,
              // its long axis is the line's direction, the short axis its
              // thickness. (Solid, double, inset, groove... sides are
              // emitted as Fill items.)
  Text,       // a run of text in one font and colour
  Image,      // an image scaled into rect, or tiled over rect
  ClipBegin,  // push a clip rectangle (rect)
  ClipEnd,    // pop the last clip rectangle
  RoundFill,  // rect filled with color, its corners rounded by radii; when
              // hole is not empty, only the band between rect's edge and
              // hole's is filled (a rounded border), hole's corners rounded
              // by the radii less the band's width there
};

enum class BorderDash : uint8_t { Dashed, Dotted };

// (The members are ordered so that the item packs tightly: a long page
// holds tens of thousands of them.)
struct DisplayItem {
  ItemKind kind = ItemKind::Fill;
  BorderDash dash = BorderDash::Dashed;  // Border
  bool tiled = false;                    // Image: see tileX
  RectF rect;                            // Fill/Border/Image/ClipBegin: the area.
                                         // Text: the run's box: x = start of the first glyph,
                                         // w = advance of the whole run, y..y+h = the line's
                                         // ascent..descent of the run's font.
  Color color;                           // Fill, Border, Text
  // Text
  int font = -1;       // index into DisplayList::fonts
  float baseline = 0;  // y of the baseline
  // Image
  int image = -1;  // index into DisplayList::images
  // An image's tiles and a rounded fill's corners share their place (a long
  // page has hundreds of thousands of items, each of one kind); all zero
  // until set.
  union {
    struct {
      float tileX, tileY, tileW, tileH;  // Image, when tiled: the image at (tileX, tileY) +
                                         // k * (tileW, tileH), clipped to rect
    };
    float radii[4] = {0, 0, 0, 0};  // RoundFill: top-left, top-right, bottom-right, bottom-left
  };
  RectF hole;  // RoundFill
  // Text: the range [textStart, textStart + textLen) of its list's text
  // (DisplayList::TextOf): UTF-16, already transformed (text-transform) and
  // with collapsed white space; no control characters.
  uint32_t textStart = 0, textLen = 0;
};

// Where a link leads. `href` is the attribute as written; `url` is it
// resolved against the document's base URL ("" when there is no base). A
// fragment-only href ("#name") resolves to the document's own URL plus the
// fragment. Shared by every link of a page to the same href: a long page
// links the same targets from tens of thousands of places.
struct LinkTarget {
  std::string href;
  std::string url;
};

// A link: clicking inside rect follows it.
struct DisplayLink {
  RectF rect;
  std::shared_ptr<const LinkTarget> target;

  const std::string& Href() const { return target ? target->href : Empty(); }
  const std::string& Url() const { return target ? target->url : Empty(); }
  // What following the link opens: its URL, or its href where there is no
  // base to resolve it against.
  const std::string& Destination() const { return Url().empty() ? Href() : Url(); }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
};

// A named position: <a name="x"> or any element with id="x".
struct DisplayAnchor {
  std::string name;
  float x = 0, y = 0;
};

struct DisplayList {
  float width = 0, height = 0;                   // extent of the surface in px
  Color background = Color::Rgb(255, 255, 255);  // canvas colour (from body/html)
  std::vector<FontDesc> fonts;
  std::vector<DisplayImage> images;
  std::vector<DisplayItem> items;
  std::vector<DisplayLink> links;
  std::vector<DisplayAnchor> anchors;
  // The texts of the text items, side by side (a long page has tens of
  // thousands of runs: one string for all of them).
  std::u16string text;

  // A text item's text.
  std::u16string_view TextOf(const DisplayItem& it) const {
    return std::u16string_view(text.data() + it.textStart, it.textLen);
  }
  // Gives `it` the text s, added to the list's text.
  void SetText(DisplayItem& it, std::u16string_view s) {
    it.textStart = uint32_t(text.size());
    it.textLen = uint32_t(s.size());
    text.append(s.data(), s.size());
  }

  // Adds a font (or finds an equal one) and returns its index.
  int AddFont(const FontDesc& f);
  // Adds an image reference (or finds one with the same handle/url).
  int AddImage(const DisplayImage& img);
  // The link under a point, or nullptr.
  const DisplayLink* LinkAt(float x, float y) const;
  // The anchor of that name (first one), or nullptr.
  const DisplayAnchor* FindAnchor(const std::string& name) const;
};

// Receives the outline of a RoundFill in list coordinates: closed figures of
// straight lines and cubic Bezier curves, filled by the even-odd rule.
class OutlineSink {
 public:
  virtual void MoveTo(float x, float y) = 0;
  virtual void LineTo(float x, float y) = 0;
  virtual void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) = 0;
  virtual void CloseFigure() = 0;

 protected:
  ~OutlineSink() = default;
};

// Corner radii (top-left, top-right, bottom-right, bottom-left) made to fit
// r: negative ones become 0, and where two corners of a side together
// exceed it, all four shrink by the same factor (CSS Backgrounds 5.5).
void FitCornerRadii(const RectF& r, float radii[4]);

// A RoundFill's outline: its rect with rounded corners (radii fitted as
// above), then its hole, if any.
void TraceRoundFill(const DisplayItem& it, OutlineSink& sink);

// One page of a paginated document: the vertical band [top, bottom) of the
// continuous layout (document coordinates, px) that the page shows.
struct PageSlice {
  float top = 0, bottom = 0;
  // A table's header rows repeated at the top of a page the table goes on
  // to: the band [headerTop, headerTop + header) between headerLeft and
  // headerRight is shown first, and the page's own band below it.
  float headerTop = 0, header = 0, headerLeft = 0, headerRight = 0;
  // A table's footer rows repeated at the foot of a page the table goes on
  // from: the band [footerTop, footerTop + footer) between footerLeft and
  // footerRight is shown right below the page's own band.
  float footerTop = 0, footer = 0, footerLeft = 0, footerRight = 0;
};

// Cuts one page out of a document's display list: every item that meets
// the band [slice.top, slice.bottom) is copied and moved up by slice.top;
// text runs belong to the page holding their baseline; links and anchors
// are moved likewise (an anchor belongs to the page whose band holds it);
// a clip is copied only when something inside it is, and everything is
// clipped to the page. The result's height is slice.bottom - slice.top and
// its width `width`.
DisplayList SliceDisplayList(const DisplayList& whole, const PageSlice& slice, float width);

// The lists of all the pages at once, in one pass over the items (a long
// document has thousands of pages: cutting them one by one reads the whole
// list for each): for each slice what SliceDisplayList gives. Slices that
// do not come in order down the document are cut one by one.
std::vector<DisplayList> SliceDisplayListPages(const DisplayList& whole, const std::vector<PageSlice>& slices,
                                               float width);

// Cuts a document into its pages as it is painted, item by item, so that
// the whole document's list of items is never held (a long page's list is
// as large as its boxes): the pages come out as SliceDisplayListPages would
// cut them. The fonts, images, links and anchors stay in the document's
// list (`whole`), whose item indexes the items refer to.
class PageCutter {
 public:
  // The slices must come in order down the document (InOrder()).
  PageCutter(const std::vector<PageSlice>& slices, float width, Color background);
  static bool InOrder(const std::vector<PageSlice>& slices);
  const std::vector<PageSlice>& Slices() const { return slices_; }

  // The next item of the document, in painting order, with its text (the
  // item's own range is not read).
  void Add(const DisplayItem& it, std::u16string_view text, const DisplayList& whole);
  // Between these, the items added are a fixed box painted for page p (at
  // that page's place in the document): they go to page p alone, and on a
  // page that repeats a table's header rows they stay at the page's top,
  // over those rows, as a browser prints a fixed box.
  void BeginFixed(size_t p) { fixedPage_ = p; }
  void EndFixed() { fixedPage_ = kNoPage; }
  // The pages, once every item is in; the links and anchors of `whole` are
  // cut here (from a `whole` given up, moved to the last page each is on
  // rather than copied). The cutter is spent.
  std::vector<DisplayList> Finish(const DisplayList& whole);
  std::vector<DisplayList> Finish(DisplayList&& whole);

  // Handing each page on as soon as it is complete, so that a long
  // document's pages need not all be held until its end: a first walk of
  // the painter with a counting cutter (Count(), then Finish()) finds at
  // which item each page receives its last item, link or anchor; a second,
  // identical walk with a cutter given those (HandOn()) gives every page to
  // `sink` in page order once it and the pages before it are complete, as
  // Finish() would give it. Finish() then gives the rest and returns none.
  // The walks must paint the same items, links and anchors in the same
  // order.
  using PageSink = std::function<void(size_t page, DisplayList&& list)>;
  // `whole` is the list the walk paints into, in both walks: its links and
  // anchors leave it once counted, or once moved to their pages.
  void Count(DisplayList* whole);
  // Counting: only where each link is matters, not where it leads.
  bool Counting() const { return counting_; }
  // After Finish(): for each page, the number of items added before it is
  // complete (kAtEnd: complete only at Finish()).
  std::vector<size_t> Completions() { return std::move(complete_); }
  static constexpr size_t kAtEnd = size_t(-1);
  void HandOn(std::vector<size_t> complete, DisplayList* whole, PageSink sink);

 private:
  void Place(size_t p, const DisplayItem& item, std::u16string_view text, const DisplayList& whole);
  std::vector<DisplayList> Finish(const DisplayList& whole, DisplayList* givenUp);
  // ... moved up by `top`
  void Place(size_t p, const DisplayItem& item, std::u16string_view text, const DisplayList& whole, float top);
  void Enter(size_t p, const DisplayList& whole);
  // An item to page p, inside the clips open around it (counting: marked).
  void Put(size_t p, const DisplayItem& it, std::u16string_view text, const DisplayList& whole);
  void CloseClip();
  size_t FirstBelow(float y) const;
  // The pages the walk has left behind (more than a page above the one it
  // is at): their lists are cut to what they hold, with room for the end
  // of their clip, as a long document's pages would otherwise each keep up
  // to half their room unused until they are painted.
  void TrimBehind(size_t p);
  // The pages a link or an anchor is on (into targets_; *margin: the anchor
  // lies in the margin dropped above the page), and the pages it is cut to.
  void LinkPages(const DisplayLink& l);
  void AnchorPages(const DisplayAnchor& a, bool* margin);
  void CutLinks(const DisplayList& whole, DisplayList* givenUp);
  void CutAnchors(const DisplayList& whole, DisplayList* givenUp);
  // Counting: page p receives something at the item being added, or (kAtEnd)
  // at Finish().
  void Mark(size_t p, size_t at) { complete_[p] = std::max(complete_[p], at); }
  // The links and anchors painted since the last item: counted, or cut.
  void TakeNewLinks(const DisplayList& whole);
  // Handing on: gives page p on (its clips are all closed).
  void GiveOn(size_t p);

  std::vector<PageSlice> slices_;
  std::vector<DisplayList> pages_;
  std::vector<std::vector<int>> fontMap_, imageMap_;
  // The clips open at this point of the list, and for each the pages it was
  // copied to; per page, how many of the open clips (from the outermost)
  // it has.
  struct OpenClip {
    DisplayItem item;
    std::vector<size_t> pages;
  };
  std::vector<OpenClip> open_;
  std::vector<size_t> depth_;
  std::vector<size_t> targets_;
  size_t trimmed_ = 0;  // pages before this one are trimmed
  // The items met in a repeated header or footer band, kept until Finish()
  // copies them to the pages that repeat it (one entry a distinct band; per
  // page, the height on the page where the band is shown).
  struct RepeatedBand {
    float top, bottom, left, right;
    std::vector<std::pair<size_t, float>> pages;
    std::vector<std::pair<DisplayItem, std::u16string>> items;
  };
  void Repeat(size_t p, float top, float height, float left, float right, float at);
  std::vector<RepeatedBand> bands_;  // by their tops
  float tallestBand_ = 0;
  static constexpr size_t kNoPage = size_t(-1);
  size_t fixedPage_ = kNoPage;
  // The items of fixed boxes on pages with repeated header rows, by page:
  // Finish() puts them over the header rows.
  std::vector<std::vector<std::pair<DisplayItem, std::u16string>>> fixedOver_;
  // Counting and handing on (see HandOn()).
  bool counting_ = false;
  bool finishing_ = false;                 // in Finish()
  size_t added_ = 0;                       // items added so far
  size_t linksSeen_ = 0, anchorsSeen_ = 0;  // of the walk's list, counted or cut
  std::vector<size_t> complete_;           // by page (counting: 0 for pages nothing reaches)
  DisplayList* whole_ = nullptr;           // the walk's list (counting, handing on)
  PageSink sink_;
  size_t next_ = 0;  // the first page not handed on
};

}  // namespace layout
}  // namespace tw
