// html_layout.cpp - the public flow: Load, Layout, Paint, Paginate.
#include "layout/html_layout.h"

#include <algorithm>
#include <cmath>

#include "layout/layout_internal.h"
#include "stage_clock.h"

namespace tw {
namespace layout {

HtmlLayout::HtmlLayout(LayoutHost& host, LayoutOptions options) : host_(host), options_(std::move(options)) {}

HtmlLayout::~HtmlLayout() {
  arena_.reset();
  fonts_.reset();
  ReleaseImages();
}

void HtmlLayout::ReleaseImages() {
  for (ImageHandle h : images_) host_.ReleaseImage(h);
  images_.clear();
  bgImages_.clear();
}

size_t HtmlLayout::BoxCount() const { return arena_ ? arena_->size() : 0; }

void HtmlLayout::Load(const html::Document& doc, const std::string& docUrl) { Load(doc, docUrl, nullptr); }

void HtmlLayout::LoadAndDrop(html::Document& doc, const std::string& docUrl) {
  html::TreeWalkRelease release(doc);
  Load(doc, docUrl, &release);
}

void HtmlLayout::Load(const html::Document& doc, const std::string& docUrl, html::TreeWalkRelease* release) {
  root_ = nullptr;
  arena_.reset();
  fonts_.reset();
  ReleaseImages();
  anchorsValid_ = false;
  docUrl_ = docUrl;
  quirks_ = IsQuirksMode(doc);
  lineHeightQuirk_ = quirks_ || IsLimitedQuirksMode(doc);
  stats::count(stats::Count::Pages);
  stats::StageTimer styleTime(stats::Stage::Style);
  styles_ = std::make_unique<StyleEngine>(&host_, docUrl, options_.media);
  if (!options_.extraCss.empty()) styles_->AddAuthorSheet(options_.extraCss, docUrl);
  int depth = std::max(8, std::min(options_.maxDepth, 1000));
  styles_->ComputeStyles(doc, depth);
  styleTime.stop();
  stats::StageTimer boxTime(stats::Stage::Boxes);
  arena_ = std::make_unique<BoxArena>();
  fonts_ = std::make_unique<FontCache>(&host_);
  // (the body's style is found before the walk: with `release` the
  // document is not read after it)
  const html::Element* body = doc.body();
  const ComputedStyle* bodyStyle = body ? &styles_->StyleOf(body) : nullptr;
  root_ = BuildBoxes(doc, *styles_, *arena_, host_, depth, &images_, release);
  // The canvas takes the root's background, else the body's (CSS 2.1 14.2).
  canvas_ = Color::Rgb(255, 255, 255);
  const ComputedStyle& rs = *root_->style;
  if (!rs.backgroundColor.IsTransparent()) {
    canvas_ = rs.backgroundColor;
  } else if (bodyStyle && !bodyStyle->backgroundColor.IsTransparent()) {
    canvas_ = bodyStyle->backgroundColor;
  }
  // The boxes hold every style they use: the look-ups by element go with
  // the document.
  styles_->KeepStylesOnly();
  docWidth_ = docHeight_ = 0;
}

namespace {

// Right edge of everything painted below b (overflow included), relative to
// b's parent. Bounded by the box tree's depth.
float ContentRight(const Box* b) {
  float r = b->x + b->w;
  if (b->style && b->style->overflowHidden) return r;
  if (b->kind == BoxKind::Lines) {
    for (const LineBox& l : b->Lines())
      if (!l.frags.empty()) r = std::max(r, b->x + l.frags.back().x + l.frags.back().w);
    for (const InlineItem& it : b->Items())
      if ((it.kind == InlineItem::Atomic || it.kind == InlineItem::Float ||
           it.kind == InlineItem::Positioned) &&
          it.box)
        r = std::max(r, b->x + ContentRight(it.box));
    return r;
  }
  for (const Box* c : b->children) r = std::max(r, b->x + ContentRight(c));
  return r;
}

}  // namespace

void HtmlLayout::Layout(float width) {
  anchorsValid_ = false;
  if (!root_) return;
  if (!(width > 0)) width = 1;
  width = std::min(width, kMaxLength);
  arena_->DropUnusedParts();
  LayoutContext ctx;
  ctx.fonts = fonts_.get();
  ctx.host = &host_;
  ctx.quirks = quirks_;
  ctx.lineHeightQuirk = lineHeightQuirk_;
  ctx.viewportHeight = options_.media.height;
  docHeight_ = LayoutDocument(root_, width, ctx);
  // wide tables, long words and nowrap text widen the document (scrolling)
  docWidth_ = std::min(std::max({width, root_->x + root_->w + root_->Margin(1), ContentRight(root_)}),
                       10 * kMaxLength);
}

float HtmlLayout::LayoutForPrint(float pageWidth) {
  // A browser's print shrinks a wide page by at most this much: a few
  // over-long preformatted lines would otherwise bring the whole page down
  // to unreadable text.
  const float kMaxShrink = 1.5f;
  Layout(pageWidth);
  if (!(pageWidth > 0) || !(docWidth_ > pageWidth + 0.5f)) return 1;
  const float wide = std::min(docWidth_, pageWidth * kMaxShrink);
  Layout(wide);
  return pageWidth / wide;
}

DisplayList HtmlLayout::Paint() const {
  DisplayList out;
  PaintInto(&out, nullptr);
  return out;
}

std::vector<DisplayList> HtmlLayout::PaintPages(const std::vector<PageSlice>& slices) const {
  if (!PageCutter::InOrder(slices)) return SliceDisplayListPages(Paint(), slices, docWidth_);
  DisplayList rest;
  PageCutter cutter(slices, docWidth_, canvas_);
  PaintInto(&rest, &cutter);
  return cutter.Finish(std::move(rest));
}

void HtmlLayout::PaintPages(const std::vector<PageSlice>& slices, const PageCutter::PageSink& sink) const {
  PaintHandingOn(slices, sink, false);
}

void HtmlLayout::PaintPagesDroppingLines(const std::vector<PageSlice>& slices, const PageCutter::PageSink& sink) {
  PaintHandingOn(slices, sink, true);
}

void HtmlLayout::PaintHandingOn(const std::vector<PageSlice>& slices, const PageCutter::PageSink& sink,
                                bool dropLines) const {
  if (!PageCutter::InOrder(slices)) {
    std::vector<DisplayList> pages = PaintPages(slices);
    for (size_t p = 0; p < pages.size(); ++p) sink(p, std::move(pages[p]));
    return;
  }
  std::vector<size_t> complete;
  {
    DisplayList rest;
    PageCutter counter(slices, docWidth_, canvas_);
    counter.Count(&rest);
    PaintInto(&rest, &counter);
    counter.Finish(rest);
    complete = counter.Completions();
  }
  DisplayList rest;
  PageCutter cutter(slices, docWidth_, canvas_);
  cutter.HandOn(std::move(complete), &rest, sink);
  // (the counting walk has read the lines: this one is the last)
  PaintInto(&rest, &cutter, dropLines);
  cutter.Finish(std::move(rest));
}

void HtmlLayout::PaintInto(DisplayList* out, PageCutter* cutter, bool dropLines) const {
  out->width = docWidth_;
  out->height = docHeight_;
  out->background = canvas_;
  if (!root_) return;
  auto bg = [this](const std::string& url) -> const DisplayImage* {
    auto it = bgImages_.find(url);
    if (it != bgImages_.end()) return it->second.handle ? &it->second : nullptr;
    if (bgImages_.size() >= 256) return nullptr;
    DisplayImage img;
    img.url = url;
    int w = 0, h = 0;
    ImageHandle hnd = host_.OpenImage(url, &w, &h);
    if (hnd && w > 0 && h > 0) {
      img.handle = hnd;
      img.width = w;
      img.height = h;
      images_.push_back(hnd);
    } else if (hnd) {
      host_.ReleaseImage(hnd);
    }
    auto ins = bgImages_.emplace(url, img).first;
    return ins->second.handle ? &ins->second : nullptr;
  };
  PaintDocument(root_, out, cutter, *fonts_, styles_->BaseUrl(), bg, arena_->MayHaveLayers(), dropLines);
}

namespace {

using Interval = std::pair<float, float>;

// (in place: a long page has tens of thousands of bands)
std::vector<Interval> MergeIntervals(std::vector<Interval> v) {
  SortBands(&v);
  size_t merged = 0;
  for (size_t k = 0; k < v.size(); ++k) {
    const Interval i = v[k];
    if (!(i.second > i.first)) continue;
    // bands that only touch stay apart, also where rounding makes the
    // bottom of one a hair below the top of the next: the point between
    // them is a place to break
    if (merged > 0 && i.first < v[merged - 1].second - 0.02f)
      v[merged - 1].second = std::max(v[merged - 1].second, i.second);
    else
      v[merged++] = i;
  }
  v.resize(merged);
  return v;
}

// True when y lies strictly inside one of the merged intervals.
bool Inside(const std::vector<Interval>& v, float y) {
  auto it = std::upper_bound(v.begin(), v.end(), y, [](float a, const Interval& b) { return a < b.first; });
  if (it == v.begin()) return false;
  --it;
  return y > it->first + 0.01f && y < it->second - 0.01f;
}

}  // namespace

namespace {

PageSlice Slice(float top, float bottom, const TableHeader* head, const TableFooter* foot = nullptr) {
  PageSlice s;
  s.top = top;
  s.bottom = bottom;
  if (head) {
    s.headerTop = head->top;
    s.header = head->bottom - head->top;
    s.headerLeft = head->left;
    s.headerRight = head->right;
  }
  if (foot) {
    s.footerTop = foot->top;
    s.footer = foot->bottom - foot->top;
    s.footerLeft = foot->left;
    s.footerRight = foot->right;
  }
  return s;
}

}  // namespace

std::vector<PageSlice> HtmlLayout::Paginate(float pageHeight) const {
  std::vector<PageSlice> pages;
  float H = std::max(16.0f, std::isfinite(pageHeight) ? pageHeight : 16.0f);
  float total = std::max(docHeight_, 1.0f);
  std::vector<BreakCandidate> cands;
  std::vector<Interval> hard, soft;
  std::vector<TableHeader> headers;
  std::vector<TableFooter> footers;
  std::vector<Interval> open;
  CollectBreaks(root_, &cands, &hard, &soft, &headers, &footers, &open);
  hard = MergeIntervals(std::move(hard));
  // avoid-boxes taller than a page cannot be kept whole: ignore them
  std::vector<Interval> softKept;
  for (const Interval& i : soft)
    if (i.second - i.first <= H) softKept.push_back(i);
  soft = MergeIntervals(std::move(softKept));
  SortBreakCandidates(&cands);
  // Which candidates lie inside a band that must not or should not be cut
  // (Inside() of each), in one pass over the sorted lists: the search of
  // the pages below goes over most candidates more than once.
  enum : uint8_t { kInHard = 1, kInSoft = 2 };
  std::vector<uint8_t> within(cands.size());
  for (size_t i = 0, h = 0, s = 0; i < cands.size(); ++i) {
    const float y = cands[i].y;
    if (i && !(y >= cands[i - 1].y)) h = s = 0;  // (out of order only where y is not a number)
    while (h < hard.size() && !(y < hard[h].first)) ++h;
    while (s < soft.size() && !(y < soft[s].first)) ++s;
    if (h && y > hard[h - 1].first + 0.01f && y < hard[h - 1].second - 0.01f) within[i] |= kInHard;
    if (s && y > soft[s - 1].first + 0.01f && y < soft[s - 1].second - 0.01f) within[i] |= kInSoft;
  }
  // The header rows a page starting at `top` repeats: those of the
  // innermost table going on past top whose header ends above it (at most
  // half a page of them).
  auto headerAt = [&](float top) -> const TableHeader* {
    const TableHeader* best = nullptr;
    for (const TableHeader& h : headers)
      if (h.bottom <= top + 0.5f && top < h.tableBottom - 0.5f && h.bottom - h.top <= H / 2 &&
          (!best || h.top >= best->top))
        best = &h;
    return best;
  };
  // The footer rows a page showing [top, limit) repeats at its foot: those
  // of the innermost table whose body starts above limit and whose own
  // footer ends below it (with the header, at most half a page of rows).
  auto footerAt = [&](float top, float limit, float header) -> const TableFooter* {
    const TableFooter* best = nullptr;
    for (const TableFooter& f : footers)
      if (f.bodyTop < limit - 0.5f && f.top > top + 0.5f && f.bottom > limit + 0.5f &&
          header + f.bottom - f.top <= H / 2 && (!best || f.bodyTop >= best->bodyTop))
        best = &f;
    return best;
  };
  // Where the last line or image ends: a short blank rest below it (a
  // box's bottom padding or margin) starts no page of its own, where it
  // would show nothing but the fixed boxes every page repeats.
  float contentEnd = 0;
  for (const Interval& i : hard) contentEnd = std::max(contentEnd, i.second);
  float top = 0;
  size_t from = 0;
  while (top < total - 0.5f) {
    if (!pages.empty() && top >= contentEnd - 0.5f && total - top <= H / 4) {
      pages.back().bottom = total;
      break;
    }
    const TableHeader* head = pages.empty() ? nullptr : headerAt(top);
    const float header = head ? head->bottom - head->top : 0;
    float limit = top + H - header;
    const TableFooter* foot = footerAt(top, limit, header);
    if (foot) limit -= foot->bottom - foot->top;
    while (from < cands.size() && cands[from].y <= top + 0.5f) ++from;
    if (limit >= total) {
      // the rest fits: one more page, unless a forced break comes first
      size_t f = from;
      while (f < cands.size() && !(cands[f].forced && cands[f].y < total - 0.5f)) ++f;
      if (f == cands.size()) {
        pages.push_back(Slice(top, limit, head));
        break;
      }
    }
    float brk = -1, bestHard = -1, bestSoft = -1;
    bool forced = false;
    for (size_t i = from; i < cands.size() && cands[i].y <= limit; ++i) {
      const BreakCandidate& c = cands[i];
      if (c.forced && c.y < total - 0.5f) {
        brk = c.y;
        forced = true;
        break;
      }
      if (within[i] & kInHard) continue;
      bestHard = c.y;
      if (!(within[i] & kInSoft)) bestSoft = c.y;
    }
    if (brk < 0) {
      brk = bestSoft > top + 0.5f ? bestSoft : bestHard > 0 ? bestHard : limit;
      // a tall box with nothing left in it at the page's bottom is cut
      // there, as a browser cuts it, rather than at its last line
      if (brk < limit && !Inside(hard, limit) && !Inside(soft, limit))
        for (const Interval& o : open)
          if (o.first < limit && o.second > limit + 0.5f) {
            brk = limit;
            break;
          }
    }
    if (!(brk > top + 0.5f)) brk = limit;
    const bool atEdge = brk < limit || brk == bestSoft || brk == bestHard;
    // (a page that breaks before the table's body shows no footer)
    if (foot && !(brk > foot->bodyTop + 0.5f)) foot = nullptr;
    pages.push_back(Slice(top, brk, head, foot));
    top = brk;
    // A break that nothing forced drops the margins after it, as a browser
    // truncates them: the next page starts at the next line or box when
    // only margins lie between (a paragraph's top margin is not left as a
    // blank band at the top of a page).
    if (!forced && atEdge) {
      // (a page that starts at a box's or line's top starts there: a float
      // keeps its top margin; only a bottom is followed by margins alone)
      auto at = std::lower_bound(cands.begin(), cands.end(), brk - 0.01f,
                                 [](const BreakCandidate& c, float y) { return c.y < y; });
      bool startsBox = false;
      for (; at != cands.end() && at->y <= brk + 0.01f; ++at) startsBox |= at->top;
      auto next = std::upper_bound(cands.begin(), cands.end(), brk + 0.5f,
                                   [](float y, const BreakCandidate& c) { return y < c.y; });
      if (!startsBox && next != cands.end() && next->top && next->y < total - 0.5f &&
          !Inside(hard, brk + 0.5f) && next->y - brk <= H / 2)
        top = next->y;
    }
  }
  if (pages.empty()) pages.push_back(PageSlice{0, H});
  return pages;
}

std::vector<DisplayList> HtmlLayout::PaintPages(float pageHeight) const {
  return PaintPages(Paginate(pageHeight));
}

bool HtmlLayout::AnchorPosition(const std::string& name, float* x, float* y) const {
  if (!anchorsValid_) {
    anchors_ = Paint().anchors;
    anchorsValid_ = true;
  }
  for (const DisplayAnchor& a : anchors_)
    if (a.name == name) {
      *x = a.x;
      *y = a.y;
      return true;
    }
  return false;
}

std::string HtmlLayout::DumpBoxes() const { return DumpBoxTree(root_); }

}  // namespace layout
}  // namespace tw
