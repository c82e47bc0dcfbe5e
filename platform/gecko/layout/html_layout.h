// html_layout.h - the public flow of the layout core:
//   load (style a document, build boxes) -> layout at a width -> paint into a
//   display list (whole, or cut into pages).
//
//   HtmlLayout   one laid-out document
//
// Units are CSS px (see display_list.h). The document is read by Load()
// only: it may be destroyed as soon as Load() returns (the boxes keep what
// they need of it). The host must outlive the HtmlLayout; the display lists
// it paints refer to the host's image handles.
//
// Bounded work on hostile input: elements nested deeper than
// LayoutOptions::maxDepth are laid out flat inside their deepest allowed
// ancestor (their text and images still show); lengths are clamped to
// kMaxLength; every walk is iterative or bounded by that depth.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dom.h"
#include "layout/display_list.h"
#include "layout/host.h"
#include "layout/style.h"

namespace tw {
namespace layout {

struct Box;
class BoxArena;
class FontCache;

struct LayoutOptions {
  int maxDepth = 200;    // element nesting that gets boxes of its own
  std::string extraCss;  // an author sheet placed before the document's own
  MediaContext media;    // what @media and media="" are evaluated against
};

class HtmlLayout {
 public:
  explicit HtmlLayout(LayoutHost& host, LayoutOptions options = {});
  ~HtmlLayout();
  HtmlLayout(const HtmlLayout&) = delete;
  HtmlLayout& operator=(const HtmlLayout&) = delete;

  // Styles the document and builds its boxes. docUrl is the document's own
  // url (file:///C:/dir/page.htm): relative links, images and style sheets
  // are resolved against it (or against <base href>). Nothing keeps `doc`
  // after this returns.
  void Load(const html::Document& doc, const std::string& docUrl);
  // Load for a caller that gives the document up: the memory of the nodes
  // the boxes are built from goes as they are built (a long page's document
  // need not live beside all its boxes). Afterwards `doc` may only be
  // destroyed.
  void LoadAndDrop(html::Document& doc, const std::string& docUrl);

  // Lays the document out for a viewport (or page content) width in px.
  void Layout(float width);

  // Lays the document out for print on pages `pageWidth` px wide, as a
  // browser prints: content wider than the page gets a second layout on a
  // box as wide as the content, but at most 1.5 times the page, and the
  // result (<= 1) scales that box down to the page; whatever is wider still
  // is cut off at the page's edge rather than shrinking the text further.
  float LayoutForPrint(float pageWidth);

  // Extent of the laid-out document: at least the layout width, wider when
  // content overflows it (wide tables, long words, nowrap and pre lines;
  // not content clipped by overflow: hidden).
  float Width() const { return docWidth_; }
  float Height() const { return docHeight_; }

  // The whole document as one surface.
  DisplayList Paint() const;

  // Page bands for pages of `pageHeight` px of content: breaks between
  // lines, between blocks and between table rows, honouring
  // page-break-before/after: always; where the page leaves a choice, not
  // after a heading or inside page-break-after/before: avoid, not inside
  // page-break-inside: avoid, not between a box's top and
  // its first line, and not leaving fewer than two lines of a paragraph on
  // either page (orphans, widows). Content taller than a page is cut at the
  // page edge. A page a table goes on to repeats its header rows at the
  // top, one it goes on from its footer rows below the page's band.
  std::vector<PageSlice> Paginate(float pageHeight) const;

  // Paint() cut into the pages of Paginate(); each page is `Width()` wide.
  std::vector<DisplayList> PaintPages(float pageHeight) const;
  // Paint() cut into the given pages (as SliceDisplayListPages cuts), made
  // page by page without the whole document's list of items.
  std::vector<DisplayList> PaintPages(const std::vector<PageSlice>& slices) const;
  // The same pages given to `sink` in page order, each as soon as it is
  // complete (see PageCutter::HandOn: the document is painted twice, the
  // first time only to find where each page ends), so that a long page's
  // lists are not all held at once.
  void PaintPages(const std::vector<PageSlice>& slices, const PageCutter::PageSink& sink) const;
  // The same for a layout that is done with once its pages are given: the
  // content of each line container (items, lines, text) goes as soon as
  // it is painted, so that a long page's lines do not all live beside the
  // lists of its last pages. Afterwards the layout may only be destroyed
  // (or dumped: it has no lines left to show).
  void PaintPagesDroppingLines(const std::vector<PageSlice>& slices, const PageCutter::PageSink& sink);

  // Position of a named anchor (<a name>, or id=) in document px; false
  // when the document has none of that name.
  bool AnchorPosition(const std::string& name, float* x, float* y) const;

  // The box tree as text, one box a line, for tests:
  //   <kind> [tag] x,y wxh       (absolute, px, rounded to 0.01)
  //     line x,y wxh "text"      each line of a line container
  std::string DumpBoxes() const;

  // Whether the document was styled under media queries that answer
  // otherwise under `media` (then it is loaded again with that medium).
  bool MediaAnswersDifferUnder(const MediaContext& media) const {
    return styles_ && styles_->MediaAnswersDifferUnder(media);
  }

  // The styles the boxes use. Once Load() returns the engine has dropped
  // its look-ups by element (see StyleEngine::KeepStylesOnly()).
  const StyleEngine* Styles() const { return styles_.get(); }
  // Number of boxes (diagnostics, benchmarks).
  size_t BoxCount() const;

 private:
  void Load(const html::Document& doc, const std::string& docUrl, html::TreeWalkRelease* release);
  void ReleaseImages();
  void PaintInto(DisplayList* out, PageCutter* cutter, bool dropLines = false) const;
  void PaintHandingOn(const std::vector<PageSlice>& slices, const PageCutter::PageSink& sink, bool dropLines) const;

  LayoutHost& host_;
  LayoutOptions options_;
  std::string docUrl_;
  // The document's mode, decided by Load() (see LayoutContext).
  bool quirks_ = false, lineHeightQuirk_ = false;
  std::unique_ptr<StyleEngine> styles_;
  std::unique_ptr<BoxArena> arena_;
  std::unique_ptr<FontCache> fonts_;
  Box* root_ = nullptr;
  mutable std::vector<ImageHandle> images_;
  mutable std::unordered_map<std::string, DisplayImage> bgImages_;
  mutable std::vector<DisplayAnchor> anchors_;
  mutable bool anchorsValid_ = false;
  float docWidth_ = 0, docHeight_ = 0;
  Color canvas_ = Color::Rgb(255, 255, 255);
};

}  // namespace layout
}  // namespace tw
