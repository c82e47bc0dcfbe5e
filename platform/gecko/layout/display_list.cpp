// display_list.cpp - look-ups on a display list and cutting it into pages.
#include "layout/display_list.h"

#include <algorithm>

namespace tw {
namespace layout {

int DisplayList::AddFont(const FontDesc& f) {
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == f) return int(i);
  fonts.push_back(f);
  return int(fonts.size() - 1);
}

int DisplayList::AddImage(const DisplayImage& img) {
  for (size_t i = 0; i < images.size(); ++i)
    if (images[i].handle == img.handle && images[i].url == img.url) return int(i);
  images.push_back(img);
  return int(images.size() - 1);
}

const DisplayLink* DisplayList::LinkAt(float x, float y) const {
  // Later links are painted above earlier ones: search from the end.
  for (size_t i = links.size(); i-- > 0;)
    if (links[i].rect.Contains(x, y)) return &links[i];
  return nullptr;
}

void FitCornerRadii(const RectF& r, float radii[4]) {
  float f = 1;
  for (int i = 0; i < 4; ++i) radii[i] = radii[i] > 0 ? radii[i] : 0;
  const float sides[4][3] = {{r.w, radii[0], radii[1]},
                             {r.h, radii[1], radii[2]},
                             {r.w, radii[2], radii[3]},
                             {r.h, radii[3], radii[0]}};
  for (const auto& s : sides)
    if (s[1] + s[2] > s[0]) f = std::min(f, std::max(0.0f, s[0]) / (s[1] + s[2]));
  for (int i = 0; i < 4; ++i) radii[i] *= f;
}

namespace {

void TraceRoundRect(const RectF& r, const float radii[4], OutlineSink& sink) {
  float k[4] = {radii[0], radii[1], radii[2], radii[3]};
  FitCornerRadii(r, k);
  // A quarter circle as one cubic: its control points lie 0.5523 of the
  // radius along the tangents.
  const float c = 1 - 0.5523f;
  const float x0 = r.x, y0 = r.y, x1 = r.Right(), y1 = r.Bottom();
  sink.MoveTo(x0 + k[0], y0);
  sink.LineTo(x1 - k[1], y0);
  if (k[1] > 0) sink.CurveTo(x1 - k[1] * c, y0, x1, y0 + k[1] * c, x1, y0 + k[1]);
  sink.LineTo(x1, y1 - k[2]);
  if (k[2] > 0) sink.CurveTo(x1, y1 - k[2] * c, x1 - k[2] * c, y1, x1 - k[2], y1);
  sink.LineTo(x0 + k[3], y1);
  if (k[3] > 0) sink.CurveTo(x0 + k[3] * c, y1, x0, y1 - k[3] * c, x0, y1 - k[3]);
  sink.LineTo(x0, y0 + k[0]);
  if (k[0] > 0) sink.CurveTo(x0, y0 + k[0] * c, x0 + k[0] * c, y0, x0 + k[0], y0);
  sink.CloseFigure();
}

}  // namespace

void TraceRoundFill(const DisplayItem& it, OutlineSink& sink) {
  const RectF& r = it.rect;
  if (r.empty()) return;
  TraceRoundRect(r, it.radii, sink);
  const RectF& h = it.hole;
  if (h.empty()) return;
  const float top = h.y - r.y, right = r.Right() - h.Right(), bottom = r.Bottom() - h.Bottom(),
              left = h.x - r.x;
  const float inner[4] = {it.radii[0] - std::max(left, top), it.radii[1] - std::max(right, top),
                          it.radii[2] - std::max(right, bottom), it.radii[3] - std::max(left, bottom)};
  TraceRoundRect(h, inner, sink);
}

const DisplayAnchor* DisplayList::FindAnchor(const std::string& name) const {
  for (const auto& a : anchors)
    if (a.name == name) return &a;
  return nullptr;
}

DisplayList SliceDisplayList(const DisplayList& whole, const PageSlice& slice, float width) {
  PageCutter cutter({slice}, width, whole.background);
  for (const DisplayItem& it : whole.items) cutter.Add(it, whole.TextOf(it), whole);
  return std::move(cutter.Finish(whole).front());
}

std::vector<DisplayList> SliceDisplayListPages(const DisplayList& whole, const std::vector<PageSlice>& slices,
                                               float width) {
  if (!PageCutter::InOrder(slices)) {
    std::vector<DisplayList> pages;
    pages.reserve(slices.size());
    for (const PageSlice& s : slices) pages.push_back(SliceDisplayList(whole, s, width));
    return pages;
  }
  PageCutter cutter(slices, width, whole.background);
  for (const DisplayItem& it : whole.items) cutter.Add(it, whole.TextOf(it), whole);
  return cutter.Finish(whole);
}

bool PageCutter::InOrder(const std::vector<PageSlice>& slices) {
  for (size_t p = 1; p < slices.size(); ++p)
    if (!(slices[p].top >= slices[p - 1].top && slices[p].bottom >= slices[p - 1].bottom)) return false;
  return true;
}

PageCutter::PageCutter(const std::vector<PageSlice>& slices, float width, Color background)
    : slices_(slices),
      pages_(slices.size()),
      fontMap_(slices.size()),
      imageMap_(slices.size()),
      depth_(slices.size(), 0) {
  for (size_t p = 0; p < pages_.size(); ++p) {
    const PageSlice& sl = slices_[p];
    const float band = sl.bottom - sl.top;
    if (sl.header > 0) Repeat(p, sl.headerTop, sl.header, sl.headerLeft, sl.headerRight, 0);
    if (sl.footer > 0) Repeat(p, sl.footerTop, sl.footer, sl.footerLeft, sl.footerRight, sl.header + band);
    DisplayList& page = pages_[p];
    page.width = width;
    page.height = band + sl.header + sl.footer;
    page.background = background;
    // Everything on the page is clipped to the band the page shows (between
    // its repeated header and footer rows).
    DisplayItem clip;
    clip.kind = ItemKind::ClipBegin;
    clip.rect = RectF{0, sl.header, width, band};
    page.items.push_back(clip);
  }
  std::sort(bands_.begin(), bands_.end(),
            [](const RepeatedBand& a, const RepeatedBand& b) { return a.top < b.top; });
  for (const RepeatedBand& b : bands_) tallestBand_ = std::max(tallestBand_, b.bottom - b.top);
}

// Page p shows the band [top, top + height) between left and right again,
// `at` px below its top.
void PageCutter::Repeat(size_t p, float top, float height, float left, float right, float at) {
  // (a table's pages follow one another: its band is among the last made)
  RepeatedBand* band = nullptr;
  for (size_t i = bands_.size(); i-- > 0 && bands_.size() - i <= 2;)
    if (bands_[i].top == top && bands_[i].bottom == top + height && bands_[i].left == left &&
        bands_[i].right == right)
      band = &bands_[i];
  if (!band) {
    bands_.push_back(RepeatedBand{top, top + height, left, right, {}, {}});
    band = &bands_.back();
  }
  band->pages.emplace_back(p, at);
}

// The first slice whose band could hold y, by the bottoms.
size_t PageCutter::FirstBelow(float y) const {
  size_t lo = 0, hi = slices_.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (slices_[mid].bottom <= y)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void PageCutter::Place(size_t p, const DisplayItem& item, std::u16string_view text, const DisplayList& whole) {
  Place(p, item, text, whole, slices_[p].top - slices_[p].header);
}

void PageCutter::Place(size_t p, const DisplayItem& item, std::u16string_view text, const DisplayList& whole,
                       float top) {
  // (made in its place in the page's list: a long page has hundreds of
  // thousands of items, each copied once)
  DisplayList& page = pages_[p];
  page.items.push_back(item);
  DisplayItem& c = page.items.back();
  c.rect.y -= top;
  c.hole.y -= top;
  c.baseline -= top;
  if (c.kind == ItemKind::Image) c.tileY -= top;  // in the place of a rounded fill's corners
  if (c.font >= 0 && size_t(c.font) < whole.fonts.size()) {
    std::vector<int>& m = fontMap_[p];
    if (m.size() < whole.fonts.size()) m.resize(whole.fonts.size(), -1);
    if (m[c.font] < 0) m[c.font] = page.AddFont(whole.fonts[c.font]);
    c.font = m[c.font];
  }
  if (c.image >= 0 && size_t(c.image) < whole.images.size()) {
    std::vector<int>& m = imageMap_[p];
    if (m.size() < whole.images.size()) m.resize(whole.images.size(), -1);
    if (m[c.image] < 0) m[c.image] = page.AddImage(whole.images[c.image]);
    c.image = m[c.image];
  }
  page.SetText(c, text);
}

// Page p is about to get an item: the clips open around it that the page
// does not have yet come first.
void PageCutter::Enter(size_t p, const DisplayList& whole) {
  for (size_t level = depth_[p]; level < open_.size(); ++level) {
    if (!counting_) Place(p, open_[level].item, std::u16string_view(), whole);
    open_[level].pages.push_back(p);
  }
  depth_[p] = open_.size();
}

void PageCutter::CloseClip() {
  DisplayItem end;
  end.kind = ItemKind::ClipEnd;
  for (size_t p : open_.back().pages) {
    if (counting_)
      Mark(p, finishing_ ? kAtEnd : added_);
    else
      pages_[p].items.push_back(end);
    depth_[p] = open_.size() - 1;
  }
  open_.pop_back();
}

void PageCutter::Put(size_t p, const DisplayItem& it, std::u16string_view text, const DisplayList& whole) {
  Enter(p, whole);
  if (counting_)
    Mark(p, added_);
  else
    Place(p, it, text, whole);
}

void PageCutter::Count(DisplayList* whole) {
  counting_ = true;
  whole_ = whole;
  complete_.assign(slices_.size(), 0);
  // repeated header and footer rows are added at the end
  for (const RepeatedBand& h : bands_)
    for (const auto& [p, at] : h.pages) Mark(p, kAtEnd);
}

void PageCutter::HandOn(std::vector<size_t> complete, DisplayList* whole, PageSink sink) {
  complete_ = std::move(complete);
  complete_.resize(slices_.size(), kAtEnd);
  whole_ = whole;
  sink_ = std::move(sink);
}

void PageCutter::TakeNewLinks(const DisplayList& whole) {
  if (counting_) {
    const size_t at = finishing_ ? kAtEnd : added_;
    for (; linksSeen_ < whole.links.size(); ++linksSeen_) {
      LinkPages(whole.links[linksSeen_]);
      for (size_t p : targets_) Mark(p, at);
    }
    for (; anchorsSeen_ < whole.anchors.size(); ++anchorsSeen_) {
      bool margin;
      AnchorPages(whole.anchors[anchorsSeen_], &margin);
      for (size_t p : targets_) Mark(p, at);
    }
  } else {
    if (!sink_) return;
    CutLinks(whole, whole_);
    CutAnchors(whole, whole_);
  }
  // Counted or cut, they leave the walk's list, which keeps room for the
  // next few only (a long page has tens of thousands).
  if (whole_) {
    whole_->links.clear();
    whole_->anchors.clear();
    linksSeen_ = anchorsSeen_ = 0;
  }
  if (counting_) return;
  while (next_ < complete_.size() && complete_[next_] <= added_) {
    DisplayItem end;
    end.kind = ItemKind::ClipEnd;
    pages_[next_].items.push_back(end);
    GiveOn(next_++);
  }
}

void PageCutter::GiveOn(size_t p) {
  DisplayList page = std::move(pages_[p]);
  pages_[p] = DisplayList();
  std::vector<int>().swap(fontMap_[p]);
  std::vector<int>().swap(imageMap_[p]);
  sink_(p, std::move(page));
}

void PageCutter::Add(const DisplayItem& it, std::u16string_view text, const DisplayList& whole) {
  // What the walk painted before this item is in: links and anchors, and
  // (handing on) the pages complete before it.
  TakeNewLinks(whole);
  ++added_;
  if (fixedPage_ < slices_.size() && slices_[fixedPage_].header > 0) {
    if (counting_) {
      Mark(fixedPage_, kAtEnd);
      return;
    }
    if (fixedOver_.size() < slices_.size()) fixedOver_.resize(slices_.size());
    fixedOver_[fixedPage_].emplace_back(it, std::u16string(text));
    return;
  }
  if (it.kind == ItemKind::ClipBegin) {
    open_.push_back(OpenClip{it, {}});
    return;
  }
  if (it.kind == ItemKind::ClipEnd) {
    if (!open_.empty()) CloseClip();
    return;
  }
  const size_t n = slices_.size();
  targets_.clear();
  if (fixedPage_ < n) {
    // a fixed box shows on the page it is painted for, cut at its edges
    const PageSlice& s = slices_[fixedPage_];
    const bool in = it.kind == ItemKind::Text
                        ? it.baseline >= s.top && it.baseline < s.bottom
                        : it.rect.Intersects(RectF{-1e9f, s.top, 2e9f, s.bottom - s.top});
    if (in) Put(fixedPage_, it, text, whole);
    return;
  }
  if (it.kind == ItemKind::Text) {
    // A run belongs to the page that holds its baseline.
    for (size_t p = FirstBelow(it.baseline); p < n && slices_[p].top <= it.baseline; ++p)
      if (it.baseline >= slices_[p].top && it.baseline < slices_[p].bottom) targets_.push_back(p);
  } else {
    for (size_t p = FirstBelow(it.rect.y); p < n && slices_[p].top < it.rect.y + it.rect.h; ++p) {
      const PageSlice& s = slices_[p];
      if (it.rect.Intersects(RectF{-1e9f, s.top, 2e9f, s.bottom - s.top})) targets_.push_back(p);
    }
  }
  for (size_t p : targets_) Put(p, it, text, whole);
  if (counting_) return;
  if (!targets_.empty()) TrimBehind(targets_.front());
  if (bands_.empty()) return;
  // the bands that may meet the item, by their tops
  const float y0 = it.kind == ItemKind::Text ? it.baseline : it.rect.y;
  const float y1 = it.kind == ItemKind::Text ? it.baseline : it.rect.y + it.rect.h;
  auto from = std::lower_bound(bands_.begin(), bands_.end(), y0 - tallestBand_,
                               [](const RepeatedBand& h, float y) { return h.top < y; });
  for (auto band = from; band != bands_.end() && band->top <= y1; ++band) {
    RepeatedBand& h = *band;
    const bool in = it.kind == ItemKind::Text
                        ? it.baseline >= h.top && it.baseline < h.bottom && it.rect.Right() > h.left &&
                              it.rect.x < h.right
                        : it.rect.Intersects(RectF{h.left, h.top, h.right - h.left, h.bottom - h.top});
    if (in) h.items.emplace_back(it, std::u16string(text));
  }
}

void PageCutter::TrimBehind(size_t p) {
  // An item that still comes to a trimmed page (the second cell of a row
  // that spans pages) only makes that page's list grow again.
  for (; trimmed_ + 1 < p; ++trimmed_) {
    DisplayList& page = pages_[trimmed_];
    if (page.items.capacity() > page.items.size() + 1) {
      std::vector<DisplayItem> items;
      items.reserve(page.items.size() + 1);
      items.assign(page.items.begin(), page.items.end());
      page.items.swap(items);
    }
    page.text.shrink_to_fit();
  }
}

std::vector<DisplayList> PageCutter::Finish(const DisplayList& whole) { return Finish(whole, nullptr); }

std::vector<DisplayList> PageCutter::Finish(DisplayList&& whole) { return Finish(whole, &whole); }

std::vector<DisplayList> PageCutter::Finish(const DisplayList& whole, DisplayList* givenUp) {
  finishing_ = true;
  while (!open_.empty()) CloseClip();
  if (counting_) {
    TakeNewLinks(whole);
    return {};
  }
  const size_t n = slices_.size();
  const size_t from = next_;  // the pages before it are handed on
  DisplayItem end;
  end.kind = ItemKind::ClipEnd;
  for (size_t p = from; p < n; ++p) pages_[p].items.push_back(end);
  // repeated header and footer rows on their pages, in a clip of their own
  for (const RepeatedBand& h : bands_)
    for (const auto& [p, at] : h.pages) {
      if (p < from) continue;
      DisplayItem clip;
      clip.kind = ItemKind::ClipBegin;
      clip.rect = RectF{h.left, at, h.right - h.left, h.bottom - h.top};
      pages_[p].items.push_back(clip);
      for (const auto& [item, text] : h.items) Place(p, item, text, whole, h.top - at);
      pages_[p].items.push_back(end);
    }
  // fixed boxes over the header rows of their pages, clipped to the page
  for (size_t p = from; p < fixedOver_.size() && p < n; ++p) {
    if (fixedOver_[p].empty()) continue;
    DisplayItem clip;
    clip.kind = ItemKind::ClipBegin;
    clip.rect = RectF{0, 0, pages_[p].width, pages_[p].height};
    pages_[p].items.push_back(clip);
    for (const auto& [item, text] : fixedOver_[p]) Place(p, item, text, whole, slices_[p].top);
    pages_[p].items.push_back(end);
  }
  CutLinks(whole, givenUp);
  CutAnchors(whole, givenUp);
  if (sink_) {
    while (next_ < n) GiveOn(next_++);
    return {};
  }
  return std::move(pages_);
}

void PageCutter::LinkPages(const DisplayLink& l) {
  const size_t n = slices_.size();
  targets_.clear();
  for (size_t p = FirstBelow(l.rect.y); p < n && slices_[p].top < l.rect.y + l.rect.h; ++p) {
    const PageSlice& s = slices_[p];
    if (l.rect.Intersects(RectF{-1e9f, s.top, 2e9f, s.bottom - s.top})) targets_.push_back(p);
  }
}

void PageCutter::AnchorPages(const DisplayAnchor& a, bool* margin) {
  const size_t n = slices_.size();
  const size_t first = FirstBelow(a.y);
  targets_.clear();
  *margin = false;
  if (first < n && a.y < slices_[first].top && (first == 0 || a.y >= slices_[first - 1].bottom)) {
    // in the margin dropped between two pages: the top of the next
    targets_.push_back(first);
    *margin = true;
  } else {
    for (size_t p = first; p < n && slices_[p].top <= a.y; ++p)
      if (a.y >= slices_[p].top && a.y < slices_[p].bottom) targets_.push_back(p);
  }
}

// Each link and anchor not yet cut to the pages it is on: copied to all but
// the last, moved to that one when `whole` is given up.
void PageCutter::CutLinks(const DisplayList& whole, DisplayList* givenUp) {
  for (; linksSeen_ < whole.links.size(); ++linksSeen_) {
    const size_t i = linksSeen_;
    LinkPages(whole.links[i]);
    for (size_t k = 0; k < targets_.size(); ++k) {
      const size_t p = targets_[k];
      if (p < next_) continue;  // handed on: the counting walk saw no such link
      const float shift = slices_[p].top - slices_[p].header;
      if (givenUp && k + 1 == targets_.size()) {
        DisplayLink& last = givenUp->links[i];
        last.rect.y -= shift;
        pages_[p].links.push_back(std::move(last));
      } else {
        DisplayLink c = whole.links[i];
        c.rect.y -= shift;
        pages_[p].links.push_back(std::move(c));
      }
    }
  }
}

void PageCutter::CutAnchors(const DisplayList& whole, DisplayList* givenUp) {
  for (; anchorsSeen_ < whole.anchors.size(); ++anchorsSeen_) {
    const size_t i = anchorsSeen_;
    const DisplayAnchor& a = whole.anchors[i];
    bool margin;
    AnchorPages(a, &margin);
    for (size_t k = 0; k < targets_.size(); ++k) {
      const size_t p = targets_[k];
      if (p < next_) continue;
      const float y = margin ? slices_[p].header : a.y - (slices_[p].top - slices_[p].header);
      if (givenUp && k + 1 == targets_.size()) {
        DisplayAnchor& last = givenUp->anchors[i];
        last.y = y;
        pages_[p].anchors.push_back(std::move(last));
      } else {
        DisplayAnchor c = a;
        c.y = y;
        pages_[p].anchors.push_back(std::move(c));
      }
    }
  }
}

}  // namespace layout
}  // namespace tw
