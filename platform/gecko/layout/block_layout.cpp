// block_layout.cpp - block formatting: widths (CSS 2.1 10.3), heights,
// collapsing margins (8.3.1), floats and clearance (9.5), intrinsic widths
// for shrink-to-fit, atomic inlines and images; the font cache.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "layout/layout_internal.h"
#include "stage_clock.h"

namespace tw {
namespace layout {

// ---------------------------------------------------------------------------
// FontCache

FontCache::~FontCache() {
  for (auto& f : fonts_)
    if (f.second->handle) host_->releaseFont(f.second->handle);
}

namespace {

// A browser sets lines with whole-pixel font heights: the ascent, descent
// and line gap each rounded (a line's normal height is their sum), but for
// a font too small for that.
void wholePixelHeights(FontMetrics* m) {
  if (m->ascent < 3 || m->ascent + m->descent < 2) return;
  m->ascent = std::round(m->ascent);
  m->descent = std::round(m->descent);
  m->lineGap = std::isfinite(m->lineGap) && m->lineGap > 0 ? std::round(m->lineGap) : 0;
}

}  // namespace

FontEntry* FontCache::get(const ComputedStyle& s) {
  auto bs = byStyle_.find(&s);
  if (bs != byStyle_.end()) return bs->second;
  float size = std::max(1.0f, std::min(2000.0f, std::round(s.fontSize * 4) / 4));
  // The size is a multiple of a quarter px: its quarters name it exactly.
  std::string k = s.fontFamily;
  k += '|';
  k += std::to_string(long(size * 4));
  k += '|';
  k += std::to_string(s.fontWeight);
  k += s.italic ? "|1" : "|0";
  auto it = fonts_.find(k);
  FontEntry* f;
  if (it != fonts_.end()) {
    f = it->second.get();
  } else {
    auto e = std::make_unique<FontEntry>();
    FontRequest req;
    req.family = s.fontFamily;
    req.size = size;
    req.weight = s.fontWeight;
    req.italic = s.italic;
    stats::count(stats::Count::FontLookups);
    e->handle = host_->openFont(req, &e->metrics);
    e->size = size;
    e->weight = s.fontWeight;
    e->italic = s.italic;
    if (!(e->metrics.ascent > 0) || e->metrics.ascent > 10000) e->metrics.ascent = size * 0.8f;
    if (!(e->metrics.descent >= 0) || e->metrics.descent > 10000) e->metrics.descent = size * 0.2f;
    if (!(e->metrics.xHeight > 0) || e->metrics.xHeight > 10000) e->metrics.xHeight = size * 0.5f;
    wholePixelHeights(&e->metrics);
    for (float& a : e->ascii) a = -1;
    f = e.get();
    fonts_.emplace(k, std::move(e));
  }
  byStyle_[&s] = f;
  return f;
}

float FontCache::charWidth(FontEntry* f, char16_t c) {
  if (c < 128) {
    if (f->ascii[c] < 0) {
      // fill the whole printable ASCII range in one call
      char16_t all[95];
      float adv[95];
      for (int i = 0; i < 95; ++i) all[i] = char16_t(32 + i);
      host_->measureChars(f->handle, all, 95, adv);
      for (int i = 0; i < 128; ++i) f->ascii[i] = 0;
      for (int i = 0; i < 95; ++i) f->ascii[32 + i] = std::max(0.0f, std::min(adv[i], 10000.0f));
    }
    return f->ascii[c];
  }
  auto it = f->other.find(c);
  if (it != f->other.end()) return it->second;
  float a = 0;
  if (c >= 0xDC00 && c <= 0xDFFF) {
    a = 0;  // second half of a pair: measured with the first
  } else {
    host_->measureChars(f->handle, &c, 1, &a);
    a = std::max(0.0f, std::min(a, 10000.0f));
  }
  if (f->other.size() < 65536) f->other.emplace(c, a);
  return a;
}

float FontCache::width(FontEntry* f, const char16_t* s, size_t n) {
  float w = 0;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
      float adv[2] = {0, 0};
      host_->measureChars(f->handle, s + i, 2, adv);
      w += std::max(0.0f, std::min(adv[0] + adv[1], 10000.0f));
      ++i;
      continue;
    }
    w += charWidth(f, c);
  }
  return w;
}

void FontCache::resetDisplayIndexes() {
  for (auto& f : fonts_) f.second->displayIndex = -1;
}

float lineHeightOf(const ComputedStyle& s, FontEntry* f) {
  if (s.lineHeight >= 0) return s.lineHeight;
  return f->metrics.ascent + f->metrics.descent + f->metrics.lineGap;
}

// ---------------------------------------------------------------------------
// FloatManager

namespace {

// Positions below a float are found in the float's coordinates and taken
// back to a child's (y = bottom - origin): rounding may leave such a y a
// few units in the last place above the bottom, and the float would still
// narrow the band there. A float meets a band only by more than this.
float edgeSlack(float y) { return 0.01f + std::fabs(y) * 4e-7f; }

}  // namespace

void FloatManager::available(float y, float h, float left, float right, float* l, float* r) const {
  *l = left;
  *r = right;
  const float slack = edgeSlack(y);
  float y1 = y + std::max(h, 0.01f);
  for (const Float& f : floats_) {
    if (f.r.y >= y1 - slack || f.r.bottom() <= y + slack) continue;
    if (f.left) *l = std::max(*l, f.r.right());
    else *r = std::min(*r, f.r.x);
  }
}

void FloatManager::place(float w, float h, bool left, float y, float left0, float right0, float* outX, float* outY,
                         ClearKind clear) {
  // A float's top is no higher than any earlier float's (9.5.1 rule 5).
  y = std::max({y, maxTop_, clearance(clear)});
  *outX = left0;
  *outY = y;
  for (size_t guard = 0; guard <= floats_.size() + 1; ++guard) {
    float l, r;
    available(y, h, left0, right0, &l, &r);
    *outX = left ? l : r - w;
    *outY = y;
    if (r - l >= w || (l <= left0 && r >= right0)) break;
    // move below the highest float that narrows this band
    float next = nextBottom(y, h);
    if (next <= y) break;
    y = next;
  }
  floats_.push_back(Float{RectF{*outX, *outY, w, h}, left});
  bottom_ = std::max(bottom_, *outY + h);
  maxTop_ = std::max(maxTop_, *outY);
  (left ? clearLeft_ : clearRight_) = std::max(left ? clearLeft_ : clearRight_, *outY + h);
  if (floats_.size() > kMaxActive) {
    // floats that ended above the last float's top no longer place anything
    floats_.erase(std::remove_if(floats_.begin(), floats_.end(),
                                 [&](const Float& f) { return f.r.bottom() <= maxTop_; }),
                  floats_.end());
    if (floats_.size() > kMaxActive) floats_.erase(floats_.begin(), floats_.begin() + long(floats_.size() / 2));
  }
}

float FloatManager::nextBottom(float y, float h) const {
  float next = -1;
  const float slack = edgeSlack(y);
  float y1 = y + std::max(h, 0.01f);
  for (const Float& f : floats_)
    if (f.r.y < y1 - slack && f.r.bottom() > y + slack && (next < 0 || f.r.bottom() < next)) next = f.r.bottom();
  return next;
}

float FloatManager::clearance(ClearKind c) const {
  if (c == ClearKind::Both) return std::max(clearLeft_, clearRight_);
  if (c == ClearKind::Left) return clearLeft_;
  if (c == ClearKind::Right) return clearRight_;
  return -1e30f;
}

float FloatManager::bottom() const { return bottom_; }

void FloatManager::prune(float y) {
  if (y < pruneY_ || floats_.size() < 32) return;
  pruneY_ = y;
  // keep the floats still reaching y (the last float's top bounds later
  // floats through maxTop_)
  floats_.erase(std::remove_if(floats_.begin(), floats_.end(), [&](const Float& f) { return f.r.bottom() <= y; }),
                floats_.end());
}

// ---------------------------------------------------------------------------
// Edges, widths

namespace {

float clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

bool establishesBfc(const Box* b) {
  const ComputedStyle& s = *b->style;
  return b->kind == BoxKind::Cell || b->kind == BoxKind::Table || s.floating != FloatKind::None ||
         s.overflowHidden || s.display == Display::InlineBlock || s.grid || s.flex || !b->parent ||
         (b->parent->kind != BoxKind::Lines && (b->parent->style->grid || b->parent->style->flex));  // an item
}

struct MarginPair {
  float pos = 0, neg = 0;
  void add(float m) {
    if (m > 0) pos = std::max(pos, m);
    else neg = std::min(neg, m);
  }
  void add(const MarginPair& o) {
    pos = std::max(pos, o.pos);
    neg = std::min(neg, o.neg);
  }
  float value() const { return pos + neg; }
};

bool collapsesTop(const Box* b) {
  return b->kind == BoxKind::Block && !establishesBfc(b) && b->border[0] == 0 && b->padding[0] == 0;
}
bool collapsesBottom(const Box* b) {
  return b->kind == BoxKind::Block && !establishesBfc(b) && b->border[2] == 0 && b->padding[2] == 0 &&
         b->style->height.isAuto() && b->style->minHeight.value == 0;
}

void widthBlock(Box* b, float cbWidth);

Box* firstInFlow(Box* b) {
  for (Box* c : b->children)
    if (!c->isFloat() && !c->isOutOfFlow()) {
      if (c->kind == BoxKind::Lines && c->items.empty()) continue;
      return c;
    }
  return nullptr;
}

// The top margin of b combined with those of its first descendants that
// adjoin it. Depth is bounded by the box tree's.
bool isBody(const Box* b) { return b->element && b->element->is(html::Tag::Body); }

MarginPair topChain(Box* b, bool quirks) {
  MarginPair m;
  m.add(b->margin[0]);
  if (b->kind == BoxKind::Lines || !collapsesTop(b) || (quirks && isBody(b))) return m;
  Box* c = firstInFlow(b);
  if (!c || c->kind == BoxKind::Lines) return m;
  if (c->kind == BoxKind::Block || c->kind == BoxKind::Image || c->kind == BoxKind::Table) {
    resolveBoxEdges(c, b->contentW());
    if (c->kind == BoxKind::Block) widthBlock(c, b->contentW());
    m.add(topChain(c, quirks));
  }
  return m;
}

// The content size a width or height property gives once the box's edges
// are resolved: under box-sizing: border-box the length holds the padding
// and the border too.
float contentSize(const Box* b, const Length& l, float cb, bool horizontal) {
  float v = l.resolve(cb);
  if (!b->style->borderBox) return v;
  float edges = horizontal ? b->border[1] + b->border[3] + b->padding[1] + b->padding[3]
                           : b->border[0] + b->border[2] + b->padding[0] + b->padding[2];
  return std::max(0.0f, v - edges);
}

// Resolves width, horizontal margins of a block-level non-replaced box in
// normal flow (10.3.3), including min/max-width.
void widthBlock(Box* b, float cb) {
  resolveBoxEdges(b, cb);
  const ComputedStyle& s = *b->style;
  float mbpH = b->border[1] + b->border[3] + b->padding[1] + b->padding[3];
  bool autoL = s.margin[3].isAuto(), autoR = s.margin[1].isAuto();
  float content;
  if (s.width.isAuto()) {
    if (autoL) b->margin[3] = 0;
    if (autoR) b->margin[1] = 0;
    content = cb - b->margin[1] - b->margin[3] - mbpH;
  } else {
    content = contentSize(b, s.width, cb, true);
  }
  if (!s.maxWidth.isAuto()) content = std::min(content, contentSize(b, s.maxWidth, cb, true));
  content = std::max(content, contentSize(b, s.minWidth, cb, true));
  content = clampf(content, 0, kMaxLength);
  b->w = content + mbpH;
  if (!s.width.isAuto() || !s.maxWidth.isAuto()) {
    float rest = cb - b->w;
    if (autoL && autoR) {
      b->margin[3] = b->margin[1] = std::max(0.0f, rest / 2);
    } else if (autoL) {
      b->margin[3] = rest - b->margin[1];
    } else if (autoR) {
      b->margin[1] = rest - b->margin[3];
    } else if (b->parent && b->parent->style->blockAlign && s.margin[1].value == 0 && s.margin[3].value == 0) {
      // <center> / align=center|right on the parent aligns narrower blocks too
      b->margin[3] = std::max(0.0f, b->parent->style->blockAlign == 1 ? rest / 2 : rest);
    }
  }
}

}  // namespace

void resolveBoxEdges(Box* b, float cb) {
  const ComputedStyle& s = *b->style;
  for (int i = 0; i < 4; ++i) {
    b->margin[i] = s.margin[i].resolve(cb, 0);
    b->padding[i] = clampf(s.padding[i].resolve(cb, 0), 0, kMaxLength);
    b->border[i] = b->collapsedBorders ? b->cborder[i] : s.borderWidth[i];
  }
  if (b->kind == BoxKind::Lines) {
    for (int i = 0; i < 4; ++i) b->margin[i] = b->padding[i] = b->border[i] = 0;
  }
}

// ---------------------------------------------------------------------------
// Intrinsic widths

namespace {

float marginsH(const Box* b) {
  const ComputedStyle& s = *b->style;
  float m = 0;
  if (s.margin[1].unit == Length::Px) m += s.margin[1].value;
  if (s.margin[3].unit == Length::Px) m += s.margin[3].value;
  return std::max(0.0f, m);
}

float mbpFixed(const Box* b) {
  const ComputedStyle& s = *b->style;
  float v = b->collapsedBorders ? b->cborder[1] + b->cborder[3] : s.borderWidth[1] + s.borderWidth[3];
  if (s.padding[1].unit == Length::Px) v += s.padding[1].value;
  if (s.padding[3].unit == Length::Px) v += s.padding[3].value;
  return v;
}

void imageSize(Box* b, float cb, float* w, float* h) {
  const ComputedStyle& s = *b->style;
  float iw = float(b->imageW), ih = float(b->imageH);
  bool known = b->image != 0;
  if (!known) iw = ih = 0;
  bool hasW = !s.width.isAuto(), hasH = !s.height.isAuto() && s.height.unit == Length::Px;
  float W = hasW ? s.width.resolve(cb) : iw, H = hasH ? s.height.value : ih;
  if (hasW && !hasH && known && iw > 0) H = W * ih / iw;
  if (hasH && !hasW && known && ih > 0) W = H * iw / ih;
  if (!known && !hasW && !hasH) W = H = 20;  // a placeholder frame for a missing image
  if (!known && hasW && !hasH) H = 20;
  if (!known && hasH && !hasW) W = 20;
  // A size the width or height does not fix follows the other through the
  // image's ratio when min or max limits move it. For intrinsic widths (no
  // containing block yet) a percentage maximum limits nothing.
  bool ratio = known && iw > 0 && ih > 0;
  bool maxWKnown = !s.maxWidth.isAuto() && (cb > 0 || s.maxWidth.unit == Length::Px);
  if (maxWKnown && W > s.maxWidth.resolve(cb)) {
    W = s.maxWidth.resolve(cb);
    if (ratio && !hasH) H = W * ih / iw;
  }
  if (W < s.minWidth.resolve(cb)) {
    W = s.minWidth.resolve(cb);
    if (ratio && !hasH) H = W * ih / iw;
  }
  if (!s.maxHeight.isAuto() && s.maxHeight.unit == Length::Px && H > s.maxHeight.value) {
    H = s.maxHeight.value;
    if (ratio && !hasW) W = std::max(H * iw / ih, s.minWidth.resolve(cb));
  }
  *w = clampf(W, 0, kMaxLength);
  *h = clampf(H, 0, kMaxLength);
}

void intrinsicLines(Box* lb, LayoutContext& ctx, float* outMin, float* outMax) {
  float mn = 0, mx = 0, line = 0, word = 0;
  for (const InlineItem& it : lb->items) {
    switch (it.kind) {
      case InlineItem::Text: {
        FontEntry* f = ctx.fonts->get(*it.style);
        bool wrap = it.style->whiteSpace == WhiteSpace::Normal || it.style->whiteSpace == WhiteSpace::PreWrap ||
                    it.style->whiteSpace == WhiteSpace::PreLine;
        const std::u16string_view t = lb->textOf(it);
        size_t i = 0;
        while (i < t.size()) {
          size_t j = i;
          bool sp = t[i] == u' ';
          while (j < t.size() && (t[j] == u' ') == sp) ++j;
          if (sp && wrap) {
            line += ctx.fonts->width(f, t.data() + i, j - i);
            mn = std::max(mn, word);
            word = 0;
          } else {
            size_t a = i;
            for (size_t k = i + 1; k <= j; ++k) {
              if (k < j && !(wrap && breakBetween(k >= 2 ? t[k - 2] : 0, t[k - 1], t[k]))) continue;
              float w = ctx.fonts->width(f, t.data() + a, k - a);
              line += w;
              word += w;
              if (k < j) {
                mn = std::max(mn, word);
                word = 0;
              }
              a = k;
            }
          }
          i = j;
        }
        break;
      }
      case InlineItem::Open: case InlineItem::Close: {
        const ComputedStyle& s = *it.style;
        int side = it.kind == InlineItem::Open ? 3 : 1;
        float e = s.borderWidth[side] + (s.padding[side].unit == Length::Px ? s.padding[side].value : 0) +
                  (s.margin[side].unit == Length::Px ? s.margin[side].value : 0);
        line += e;
        word += e;
        break;
      }
      case InlineItem::Atomic: case InlineItem::Float: {
        computeIntrinsic(it.box, ctx);
        float m = marginsH(it.box);
        mn = std::max(mn, word);
        word = 0;
        mn = std::max(mn, it.box->minW + m);
        line += it.box->maxW + m;
        break;
      }
      case InlineItem::Break:
        mn = std::max(mn, word);
        word = 0;
        mx = std::max(mx, line);
        line = 0;
        break;
    }
  }
  mn = std::max(mn, word);
  mx = std::max(mx, line);
  float indent = lb->style->textIndentPct >= 0 ? 0 : lb->style->textIndent;
  *outMin = mn;
  *outMax = mx + std::max(0.0f, indent);
}

}  // namespace

// Table intrinsic widths live in table_layout.cpp.
void tableIntrinsic(Box* t, LayoutContext& ctx, float* mn, float* mx);

namespace {
std::vector<Box*> gridItems(Box* b);
std::vector<GridTrack> gridTracks(const ComputedStyle& s, float width, float gap);
}  // namespace

void computeIntrinsic(Box* b, LayoutContext& ctx) {
  if (b->intrinsicDone) return;
  b->intrinsicDone = true;
  const ComputedStyle& s = *b->style;
  if (b->kind == BoxKind::Image) {
    float w, h;
    imageSize(b, 0, &w, &h);
    float e = mbpFixed(b);
    b->maxW = w + e;
    b->minW = s.width.unit == Length::Percent || s.maxWidth.unit == Length::Percent ? e : w + e;
    return;
  }
  if (b->kind == BoxKind::Table) {
    tableIntrinsic(b, ctx, &b->minW, &b->maxW);
    return;
  }
  if (b->kind == BoxKind::Lines) {
    intrinsicLines(b, ctx, &b->minW, &b->maxW);
    return;
  }
  float mn = 0, mx = 0;
  if (s.grid) {
    // the columns' widths side by side (each column as wide as its items)
    std::vector<Box*> items = gridItems(b);
    std::vector<GridTrack> tracks = gridTracks(s, 0, 0);
    const size_t n = tracks.size();
    const float gap = s.columnGap.unit == Length::Px ? s.columnGap.value * float(n - 1) : 0;
    std::vector<float> cmn(n, 0), cmx(n, 0);
    for (size_t i = 0; i < items.size(); ++i) {
      computeIntrinsic(items[i], ctx);
      float m = items[i]->kind == BoxKind::Lines ? 0 : marginsH(items[i]);
      cmn[i % n] = std::max(cmn[i % n], items[i]->minW + m);
      cmx[i % n] = std::max(cmx[i % n], items[i]->maxW + m);
    }
    for (size_t i = 0; i < n; ++i) {
      const TrackBreadth& t = tracks[i].max;
      if (t.kind == TrackBreadth::Px) cmn[i] = cmx[i] = t.value;
      mn += cmn[i];
      mx += cmx[i];
    }
    mn += gap;
    mx += gap;
  }
  const bool flexRow = s.flex && !s.flexColumn;
  if (flexRow) {
    // the items side by side (one under the other at the narrowest when they wrap)
    std::vector<Box*> items = gridItems(b);
    const float gap = s.columnGap.unit == Length::Px ? s.columnGap.value : 0;
    for (size_t i = 0; i < items.size(); ++i) {
      computeIntrinsic(items[i], ctx);
      float m = items[i]->kind == BoxKind::Lines ? 0 : marginsH(items[i]);
      mn = s.flexWrap ? std::max(mn, items[i]->minW + m) : mn + items[i]->minW + m + (i ? gap : 0);
      mx += items[i]->maxW + m + (i ? gap : 0);
    }
  }
  static const std::vector<Box*> kCounted;
  for (Box* c : s.grid || flexRow ? kCounted : b->children) {
    if (c->isOutOfFlow()) continue;  // adds nothing to its parent's widths
    computeIntrinsic(c, ctx);
    float m = c->kind == BoxKind::Lines ? 0 : marginsH(c);
    mn = std::max(mn, c->minW + m);
    mx = std::max(mx, c->maxW + m);
  }
  if (b->markerBox) computeIntrinsic(b->markerBox, ctx);
  float e = mbpFixed(b);
  // lengths as content widths (border-box lengths hold the fixed edges)
  auto content = [&](float v) { return s.borderBox ? std::max(0.0f, v - e) : v; };
  if (s.width.unit == Length::Px && b->kind != BoxKind::Cell) {
    mn = mx = content(s.width.value);
  } else if (s.width.unit == Length::Px && b->kind == BoxKind::Cell) {
    mn = std::max(mn, content(s.width.value));
    mx = std::max(mn, content(s.width.value));
  }
  if (!s.maxWidth.isAuto() && s.maxWidth.unit == Length::Px)
    mx = std::min(mx, content(s.maxWidth.value)), mn = std::min(mn, mx);
  if (s.minWidth.unit == Length::Px) mn = std::max(mn, content(s.minWidth.value)), mx = std::max(mx, mn);
  mx = std::max(mx, mn);
  b->minW = clampf(mn + e, 0, kMaxLength);
  b->maxW = clampf(mx + e, 0, kMaxLength);
}

// ---------------------------------------------------------------------------
// Atomic inlines, floats and images: shrink-to-fit (10.3.5, 10.3.9)

void layoutAtomic(Box* b, float cb, LayoutContext& ctx) {
  resolveBoxEdges(b, cb);
  const ComputedStyle& s = *b->style;
  float mbpH = b->border[1] + b->border[3] + b->padding[1] + b->padding[3];
  float mbpV = b->border[0] + b->border[2] + b->padding[0] + b->padding[2];
  for (int i = 0; i < 4; ++i)
    if (s.margin[i].isAuto()) b->margin[i] = 0;
  if (b->kind == BoxKind::Image) {
    float w, h;
    imageSize(b, cb, &w, &h);
    b->w = w + mbpH;
    b->h = h + mbpV;
    return;
  }
  if (b->kind == BoxKind::Table) {
    layoutTable(b, cb, ctx);
    return;
  }
  float content;
  if (!s.width.isAuto()) {
    content = contentSize(b, s.width, cb, true);
  } else {
    computeIntrinsic(b, ctx);
    float avail = cb - b->margin[1] - b->margin[3];
    content = std::min(std::max(b->minW, avail), b->maxW) - mbpH;
  }
  if (!s.maxWidth.isAuto()) content = std::min(content, contentSize(b, s.maxWidth, cb, true));
  content = std::max(content, contentSize(b, s.minWidth, cb, true));
  b->w = clampf(content, 0, kMaxLength) + mbpH;
  FloatManager fm;
  layoutBlock(b, cb, 0, 0, &fm, ctx);
}

// ---------------------------------------------------------------------------
// Absolutely positioned and fixed boxes (10.3.7, 10.6.4)

namespace {

// The nearest ancestor that is positioned (relative, absolute or fixed); the
// root when none is. A fixed box's is always the root (the page).
const Box* containingBlockOf(const Box* b) {
  const Box* p = b->parent;
  if (b->style->position != Position::Fixed)
    for (; p && p->parent; p = p->parent)
      if (p->kind != BoxKind::Lines && p->style->position != Position::Static) return p;
  while (p && p->parent) p = p->parent;
  return p;
}

float paddingBoxWidth(const Box* cb, float layoutWidth) {
  if (!cb || !cb->parent) return layoutWidth;  // the initial containing block
  return std::max(0.0f, cb->w - cb->border[1] - cb->border[3]);
}

}  // namespace

// Lays an absolute or fixed box out against its containing block's width and
// leaves it at its static position (x, y in its parent); placePositioned()
// moves it to its offsets once every height is known.
void layoutOutOfFlow(Box* b, float staticX, float staticY, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  const float cbw = paddingBoxWidth(containingBlockOf(b), ctx.layoutWidth);
  const bool stretch = s.width.isAuto() && !s.inset[1].isAuto() && !s.inset[3].isAuto() &&
                       b->kind != BoxKind::Image && b->kind != BoxKind::Table;
  if (!stretch) {
    layoutAtomic(b, cbw, ctx);
  } else {
    // left and right given: the width is what they leave
    resolveBoxEdges(b, cbw);
    for (int i = 0; i < 4; ++i)
      if (s.margin[i].isAuto()) b->margin[i] = 0;
    float mbpH = b->border[1] + b->border[3] + b->padding[1] + b->padding[3];
    float content = cbw - s.inset[1].resolve(cbw) - s.inset[3].resolve(cbw) - b->margin[1] - b->margin[3] - mbpH;
    if (!s.maxWidth.isAuto()) content = std::min(content, contentSize(b, s.maxWidth, cbw, true));
    content = std::max(content, contentSize(b, s.minWidth, cbw, true));
    b->w = clampf(content, 0, kMaxLength) + mbpH;
    FloatManager fm;
    layoutBlock(b, cbw, 0, 0, &fm, ctx);
  }
  b->x = staticX + b->margin[3];
  b->y = staticY + b->margin[0];
}

namespace {

struct Area {
  float x, y, w, h;
};

// Moves relative boxes by their offsets and puts absolute and fixed boxes at
// theirs, walking down with each box's position in the document (X, Y).
void placeIn(Box* b, float X, float Y, const Area& cb, const Area& page, int depth) {
  if (depth > 2000) return;
  for (Box* c : b->children) {
    const ComputedStyle& s = *c->style;
    if (c->kind != BoxKind::Lines && c->isOutOfFlow()) {
      const Area& a = s.position == Position::Fixed ? page : cb;
      float x = X + c->x, y = Y + c->y;  // the static position
      if (!s.inset[3].isAuto()) x = a.x + s.inset[3].resolve(a.w) + c->margin[3];
      else if (!s.inset[1].isAuto()) x = a.x + a.w - s.inset[1].resolve(a.w) - c->w - c->margin[1];
      if (!s.inset[0].isAuto()) y = a.y + s.inset[0].resolve(a.h) + c->margin[0];
      else if (!s.inset[2].isAuto()) y = a.y + a.h - s.inset[2].resolve(a.h) - c->h - c->margin[2];
      c->x = clampf(x - X, -kMaxLength, kMaxLength);
      c->y = clampf(y - Y, -kMaxLength, kMaxLength);
    } else if (c->kind != BoxKind::Lines && s.position == Position::Relative) {
      float dx = !s.inset[3].isAuto() ? s.inset[3].resolve(cb.w) : !s.inset[1].isAuto() ? -s.inset[1].resolve(cb.w) : 0;
      float dy = !s.inset[0].isAuto() ? s.inset[0].resolve(cb.h) : !s.inset[2].isAuto() ? -s.inset[2].resolve(cb.h) : 0;
      c->x = clampf(c->x + dx, -kMaxLength, kMaxLength);
      c->y = clampf(c->y + dy, -kMaxLength, kMaxLength);
    }
    Area inner = cb;
    if (c->kind != BoxKind::Lines && s.position != Position::Static)
      inner = Area{X + c->x + c->border[3], Y + c->y + c->border[0], std::max(0.0f, c->w - c->border[1] - c->border[3]),
                   std::max(0.0f, c->h - c->border[0] - c->border[2])};
    placeIn(c, X + c->x, Y + c->y, inner, page, depth + 1);
  }
  // floats and atomic boxes met in text
  if (b->kind == BoxKind::Lines)
    for (const InlineItem& it : b->items)
      if (it.box && (it.kind == InlineItem::Float || it.kind == InlineItem::Atomic))
        placeIn(it.box, X + it.box->x, Y + it.box->y, cb, page, depth + 1);
}

}  // namespace

void placePositioned(Box* root, float pageHeight, LayoutContext& ctx) {
  if (!root) return;
  Area page{0, 0, ctx.layoutWidth, pageHeight > 0 ? pageHeight : root->y + root->h};
  placeIn(root, root->x, root->y, page, page, 0);
}

// ---------------------------------------------------------------------------
// Grid containers: columns from grid-template-columns, items placed one a
// cell in order, row by row, each row as tall as its tallest item.

namespace {

bool isBlankLines(const Box* c) {
  if (c->kind != BoxKind::Lines) return false;
  for (const InlineItem& it : c->items) {
    if (it.kind != InlineItem::Text) return false;
    for (char16_t ch : c->textOf(it))
      if (ch != u' ' && ch != u'\n' && ch != u'\t' && ch != u'\r') return false;
  }
  return true;
}

// The grid's items in order: in-flow children, blank text left out.
std::vector<Box*> gridItems(Box* b) {
  std::vector<Box*> items;
  for (Box* c : b->children)
    if (!c->isOutOfFlow() && !isBlankLines(c)) items.push_back(c);
  return items;
}

// The tracks for a content width: auto-fill/auto-fit repeats as many times
// as fit (at least once).
std::vector<GridTrack> gridTracks(const ComputedStyle& s, float width, float gap) {
  if (!s.gridColumns) return {GridTrack{}};
  const GridTemplate& t = *s.gridColumns;
  if (t.autoRepeatAt < 0) return t.tracks;
  auto fixedSize = [&](const GridTrack& g) {
    const TrackBreadth& b = (g.max.kind == TrackBreadth::Px || g.max.kind == TrackBreadth::Percent) ? g.max : g.min;
    if (b.kind == TrackBreadth::Px) return b.value;
    if (b.kind == TrackBreadth::Percent) return width * b.value / 100;
    return 0.0f;
  };
  float fixed = 0, repeat = 0;
  for (size_t i = 0; i < t.tracks.size(); ++i) {
    bool inRepeat = int(i) >= t.autoRepeatAt && int(i) < t.autoRepeatAt + t.autoRepeatCount;
    (inRepeat ? repeat : fixed) += fixedSize(t.tracks[i]) + gap;
  }
  int n = 1;
  if (repeat > gap + 0.5f) n = std::max(1, std::min(1000, int((width - fixed + gap) / repeat)));
  std::vector<GridTrack> out(t.tracks.begin(), t.tracks.begin() + t.autoRepeatAt);
  for (int r = 0; r < n; ++r)
    out.insert(out.end(), t.tracks.begin() + t.autoRepeatAt, t.tracks.begin() + t.autoRepeatAt + t.autoRepeatCount);
  out.insert(out.end(), t.tracks.begin() + t.autoRepeatAt + t.autoRepeatCount, t.tracks.end());
  return out;
}

// Column widths for the content width W: fixed breadths first, then the
// intrinsic tracks grow to what their items want, then the fr tracks share
// what is left, or else auto tracks stretch into it.
std::vector<float> gridColumnWidths(const std::vector<GridTrack>& tracks, const std::vector<Box*>& items, float W,
                                    float gap, LayoutContext& ctx) {
  const size_t n = tracks.size();
  std::vector<float> minC(n, 0), maxC(n, 0);
  for (size_t i = 0; i < items.size(); ++i) {
    Box* c = items[i];
    computeIntrinsic(c, ctx);
    float m = c->kind == BoxKind::Lines ? 0 : marginsH(c);
    size_t col = i % n;
    minC[col] = std::max(minC[col], c->minW + m);
    maxC[col] = std::max(maxC[col], c->maxW + m);
  }
  const float room = std::max(0.0f, W - gap * float(n - 1));
  auto resolve = [&](const TrackBreadth& b, size_t i, bool isMax) -> float {
    switch (b.kind) {
      case TrackBreadth::Px: return b.value;
      case TrackBreadth::Percent: return W * b.value / 100;
      case TrackBreadth::MinContent: return minC[i];
      case TrackBreadth::MaxContent: return maxC[i];
      case TrackBreadth::Auto: return isMax ? maxC[i] : minC[i];
      case TrackBreadth::Fr: return isMax ? 1e30f : minC[i];
    }
    return 0.0f;
  };
  std::vector<float> base(n), limit(n);
  for (size_t i = 0; i < n; ++i) {
    base[i] = resolve(tracks[i].min, i, false);
    limit[i] = resolve(tracks[i].max, i, true);
    if (tracks[i].fitContent) limit[i] = std::min(limit[i], std::max(base[i], tracks[i].limit.resolve(W)));
    if (tracks[i].max.kind != TrackBreadth::Fr) limit[i] = std::max(limit[i], base[i]);
  }
  auto used = [&] {
    float u = 0;
    for (float v : base) u += v;
    return u;
  };
  // intrinsic tracks grow towards their limits, evenly
  for (int guard = 0; guard < 64; ++guard) {
    float free = room - used();
    std::vector<size_t> growing;
    for (size_t i = 0; i < n; ++i)
      if (tracks[i].max.kind != TrackBreadth::Fr && base[i] < limit[i] - 0.01f) growing.push_back(i);
    if (free <= 0.01f || growing.empty()) break;
    float share = free / float(growing.size());
    for (size_t i : growing) base[i] = std::min(limit[i], base[i] + share);
  }
  float free = room - used();
  bool flex = false;
  for (size_t i = 0; i < n; ++i) flex |= tracks[i].max.kind == TrackBreadth::Fr;
  if (flex) {
    // the size of one fr: tracks whose base is more than their share keep it
    std::vector<bool> fixedFlex(n, false);
    for (int guard = 0; guard < 64; ++guard) {
      float space = room, frs = 0;
      for (size_t i = 0; i < n; ++i)
        if (tracks[i].max.kind != TrackBreadth::Fr || fixedFlex[i]) space -= base[i];
        else frs += tracks[i].max.value;
      if (frs <= 0) break;
      float unit = std::max(0.0f, space) / std::max(frs, 1.0f);
      // (a sum below 1fr is taken as 1fr: the tracks leave the rest free)
      bool again = false;
      for (size_t i = 0; i < n; ++i)
        if (tracks[i].max.kind == TrackBreadth::Fr && !fixedFlex[i] && base[i] > unit * tracks[i].max.value + 0.01f)
          fixedFlex[i] = again = true;
      if (again) continue;
      for (size_t i = 0; i < n; ++i)
        if (tracks[i].max.kind == TrackBreadth::Fr && !fixedFlex[i]) base[i] = unit * tracks[i].max.value;
      break;
    }
  } else if (free > 0.01f) {
    std::vector<size_t> autos;
    for (size_t i = 0; i < n; ++i)
      if (tracks[i].max.kind == TrackBreadth::Auto && !tracks[i].fitContent) autos.push_back(i);
    for (size_t i : autos) base[i] += free / float(autos.size());
  }
  for (float& v : base) v = clampf(v, 0, kMaxLength);
  return base;
}

}  // namespace

float layoutGrid(Box* b, float top, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  const float cw = std::max(0.0f, b->contentW()), cx = b->contentX();
  const float colGap = clampf(s.columnGap.resolve(cw), 0, cw), rowGap = clampf(s.rowGap.resolve(cw), 0, kMaxLength);
  std::vector<Box*> items = gridItems(b);
  std::vector<GridTrack> tracks = gridTracks(s, cw, colGap);
  const size_t n = tracks.size();
  std::vector<float> widths = gridColumnWidths(tracks, items, cw, colGap, ctx);
  std::vector<float> left(n, 0);
  for (size_t i = 1; i < n; ++i) left[i] = left[i - 1] + widths[i - 1] + colGap;
  float y = top;
  for (size_t row = 0; row * n < items.size(); ++row) {
    float rowH = 0;
    const size_t end = std::min(items.size(), row * n + n);
    for (size_t i = row * n; i < end; ++i) {
      Box* c = items[i];
      const float w = widths[i % n];
      FloatManager fm;
      if (c->kind == BoxKind::Lines) {
        c->x = cx + left[i % n];
        c->y = y;
        layoutLines(c, w, 0, 0, &fm, ctx, true);
        c->w = w;
      } else if (c->kind == BoxKind::Table) {
        resolveBoxEdges(c, w);
        layoutTable(c, w, ctx);
        c->x = cx + left[i % n] + c->margin[3];
        c->y = y + c->margin[0];
      } else if (c->kind == BoxKind::Image) {
        layoutAtomic(c, w, ctx);
        c->x = cx + left[i % n] + c->margin[3];
        c->y = y + c->margin[0];
      } else {
        widthBlock(c, w);
        for (int k = 0; k < 4; k += 2)
          if (c->style->margin[k].isAuto()) c->margin[k] = 0;
        c->x = cx + left[i % n] + c->margin[3];
        c->y = y + c->margin[0];
        layoutBlock(c, w, 0, 0, &fm, ctx);
      }
      rowH = std::max(rowH, c->h + (c->kind == BoxKind::Lines ? 0 : c->margin[0] + c->margin[2]));
    }
    // items stretch to their row (their content stays at the top)
    for (size_t i = row * n; i < end; ++i) {
      Box* c = items[i];
      if (c->kind == BoxKind::Block && c->style->height.isAuto())
        c->h = std::max(c->h, rowH - c->margin[0] - c->margin[2]);
    }
    y += rowH + (end < items.size() ? rowGap : 0);
  }
  for (Box* c : b->children)
    if (c->isOutOfFlow()) layoutOutOfFlow(c, cx, top, ctx);
  return y;
}

// ---------------------------------------------------------------------------
// Flex containers in a row: each item starts at its basis (its width, or
// what its content wants), the items share the room left by their grow
// factors, or give up what is missing by their shrink factors down to their
// content's minimum; with wrap, items that do not fit start a new line.

namespace {

struct FlexItem {
  Box* box;
  float base, minW, size;  // outer widths (margins included)
  float edges;             // margins, borders and padding across
};

float flexBasisOf(Box* c, float cw, LayoutContext& ctx, float* minOut, float* edges) {
  const ComputedStyle& s = *c->style;
  computeIntrinsic(c, ctx);
  float m = c->kind == BoxKind::Lines ? 0 : marginsH(c);
  *minOut = c->minW + m;
  *edges = m;
  if (c->kind == BoxKind::Lines) return c->maxW;
  resolveBoxEdges(c, cw);
  const float e = c->border[1] + c->border[3] + c->padding[1] + c->padding[3];
  *edges = m + e;
  const Length& basis = !s.flexBasis.isAuto() ? s.flexBasis : s.width;
  if (!basis.isAuto() && c->kind != BoxKind::Image) {
    float v = contentSize(c, basis, cw, true) + e;
    if (!s.minWidth.isAuto()) *minOut = std::min(*minOut, contentSize(c, s.minWidth, cw, true) + e + m);
    return v + m;
  }
  return c->maxW + m;
}

}  // namespace

float layoutFlex(Box* b, float top, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  const float cw = std::max(0.0f, b->contentW()), cx = b->contentX();
  const float gap = clampf(s.columnGap.resolve(cw), 0, cw), rowGap = clampf(s.rowGap.resolve(cw), 0, kMaxLength);
  std::vector<FlexItem> items;
  for (Box* c : gridItems(b)) {
    FlexItem it{c, 0, 0, 0, 0};
    it.base = flexBasisOf(c, cw, ctx, &it.minW, &it.edges);
    it.size = it.base;
    items.push_back(it);
  }
  float y = top;
  size_t first = 0;
  while (first < items.size()) {
    // the items of this line
    size_t end = first;
    float used = 0;
    while (end < items.size()) {
      float add = items[end].base + (end > first ? gap : 0);
      if (s.flexWrap && end > first && used + add > cw + 0.01f) break;
      used += add;
      ++end;
    }
    float free = cw - used;
    float grow = 0, shrink = 0;
    for (size_t i = first; i < end; ++i) {
      grow += items[i].box->style->flexGrow;
      shrink += items[i].box->style->flexShrink * items[i].base;
    }
    for (int guard = 0; guard < 32 && free > 0.01f && grow > 0; ++guard) {
      for (size_t i = first; i < end; ++i) items[i].size += free * items[i].box->style->flexGrow / grow;
      free = 0;
    }
    // shrinking: by shrink factor times basis, never below the minimum
    for (int guard = 0; guard < 32 && free < -0.01f && shrink > 0; ++guard) {
      float next = 0, left = free;
      for (size_t i = first; i < end; ++i) {
        FlexItem& it = items[i];
        float weight = it.box->style->flexShrink * it.base;
        if (weight <= 0 || it.size <= it.minW) continue;
        float cut = std::min(it.size - it.minW, -left * weight / shrink);
        it.size -= cut;
        free += cut;
        if (it.size > it.minW) next += weight;
      }
      shrink = next;
    }
    // the room left goes between or around the items
    float offset = 0, between = gap;
    const size_t count = end - first;
    if (free > 0.01f) {
      switch (s.justifyContent) {
        case 1: offset = free; break;
        case 2: offset = free / 2; break;
        case 3: if (count > 1) between += free / float(count - 1); break;
        case 4: offset = free / float(2 * count), between += free / float(count); break;
        case 5: offset = free / float(count + 1), between += free / float(count + 1); break;
        default: break;
      }
    }
    // lay each item out at its width, then place the line
    float lineH = 0;
    for (size_t i = first; i < end; ++i) {
      Box* c = items[i].box;
      const float w = std::max(0.0f, items[i].size - (c->kind == BoxKind::Lines ? 0 : marginsH(c)));
      FloatManager fm;
      if (c->kind == BoxKind::Lines) {
        layoutLines(c, w, 0, 0, &fm, ctx, true);
        c->w = w;
      } else if (c->kind == BoxKind::Image || c->kind == BoxKind::Table) {
        layoutAtomic(c, cw, ctx);
      } else {
        resolveBoxEdges(c, cw);
        for (int k = 0; k < 4; ++k)
          if (c->style->margin[k].isAuto()) c->margin[k] = 0;
        c->w = w;
        layoutBlock(c, cw, 0, 0, &fm, ctx);
      }
      lineH = std::max(lineH, c->h + (c->kind == BoxKind::Lines ? 0 : c->margin[0] + c->margin[2]));
    }
    if (!s.height.isAuto() && s.height.unit == Length::Px && !s.flexWrap)
      lineH = std::max(lineH, contentSize(b, s.height, 0, false));
    float x = cx + offset;
    for (size_t i = first; i < end; ++i) {
      Box* c = items[i].box;
      const bool lines = c->kind == BoxKind::Lines;
      const float mt = lines ? 0 : c->margin[0], mb = lines ? 0 : c->margin[2];
      if (s.alignItems == 0 && c->kind == BoxKind::Block && c->style->height.isAuto())
        c->h = std::max(c->h, lineH - mt - mb);
      float dy = s.alignItems == 2 ? (lineH - c->h - mt - mb) / 2 : s.alignItems == 3 ? lineH - c->h - mt - mb : 0;
      c->x = x + (lines ? 0 : c->margin[3]);
      c->y = y + mt + std::max(0.0f, dy);
      x += items[i].size + between;
    }
    y += lineH + (end < items.size() ? rowGap : 0);
    first = end;
  }
  for (Box* c : b->children)
    if (c->isOutOfFlow()) layoutOutOfFlow(c, cx, top, ctx);
  return y;
}

// ---------------------------------------------------------------------------
// Block layout

namespace {

void layoutListMarker(Box* b, LayoutContext& ctx) {
  if (b->markerBox) layoutAtomic(b->markerBox, b->w, ctx);
}

}  // namespace

// CSS 2.1 9.5: the border box of a formatting-context root does not
// overlap floats; where it does not fit beside them (fits(room) false) it
// moves down past them. Returns its y and the free band [*l, *r] there, all
// relative to the parent's content box at (cx0, foy) in the floats' space.
template <class Fits>
float besideFloats(const FloatManager& fm, float y, float h, float cx0, float foy, float cw, float* l, float* r,
                   Fits fits) {
  for (int guard = 0;; ++guard) {
    fm.available(foy + y, h, cx0, cx0 + cw, l, r);
    *l -= cx0;
    *r -= cx0;
    if ((*l <= 0 && *r >= cw) || fits(*r - *l) || guard > 1000) return y;
    float next = fm.nextBottom(foy + y, h);
    if (next <= foy + y) return y;
    y = next - foy;
  }
}

// Lays out the content of b, whose width and horizontal edges are resolved
// and whose border box sits at (ox, oy) in the coordinates of fm.
void layoutBlock(Box* b, float cb, float ox, float oy, FloatManager* outerFm, LayoutContext& ctx) {
  (void)cb;
  const ComputedStyle& s = *b->style;
  FloatManager ownFm;
  FloatManager* fm = outerFm;
  float fox = ox, foy = oy;  // b's origin in fm's coordinates
  bool bfc = establishesBfc(b);
  if (bfc && b->parent) {
    fm = &ownFm;
    fox = foy = 0;
  }
  const float cw = std::max(0.0f, b->contentW());
  const float cx = b->contentX();
  const float top = b->contentY();
  float cursor = top;
  MarginPair ms;
  bool first = true;
  const bool quirkEdges = ctx.quirks && (b->kind == BoxKind::Cell || isBody(b));
  bool absorbTop = collapsesTop(b) || quirkEdges;
  bool firstLines = true;
  layoutListMarker(b, ctx);

  const bool flexRow = s.flex && !s.flexColumn;
  if (s.grid) {
    cursor = layoutGrid(b, top, ctx);
    first = false;
  } else if (flexRow) {
    cursor = layoutFlex(b, top, ctx);
    first = false;
  }
  static const std::vector<Box*> kLaidOut;
  for (Box* c : s.grid || flexRow ? kLaidOut : b->children) {
    if (c->isOutOfFlow()) {
      layoutOutOfFlow(c, cx, cursor + ms.value(), ctx);
      continue;
    }
    if (c->isFloat()) {
      layoutAtomic(c, cw, ctx);
      float mw = c->w + c->margin[1] + c->margin[3], mh = c->h + c->margin[0] + c->margin[2];
      float px, py;
      fm->place(mw, mh, c->style->floating == FloatKind::Left, foy + cursor + ms.value(), fox + cx, fox + cx + cw, &px,
                &py, c->style->clear);
      c->x = px - fox + c->margin[3];
      c->y = py - foy + c->margin[0];
      continue;
    }
    if (c->kind == BoxKind::Lines) {
      if (c->items.empty()) continue;
      c->x = cx;
      c->y = cursor + ms.value();
      fm->prune(foy + c->y);
      layoutLines(c, cw, fox + c->x, foy + c->y, fm, ctx, firstLines);
      firstLines = false;
      if (c->h > 0 || !c->lines.empty()) {
        bool visible = c->h > 0;
        if (visible) {
          cursor = c->y + c->h;
          ms = MarginPair();
          first = false;
        }
      }
      continue;
    }
    firstLines = false;
    // block-level child
    MarginPair top;
    if (c->kind == BoxKind::Table) {
      resolveBoxEdges(c, cw);
      top.add(c->margin[0]);
    } else if (c->kind == BoxKind::Image) {
      layoutAtomic(c, cw, ctx);
      top.add(c->margin[0]);
    } else {
      widthBlock(c, cw);
      top = topChain(c, ctx.quirks);
    }
    MarginPair m = ms;
    if (!(first && absorbTop)) m.add(top);
    float y = cursor + m.value();
    if (c->style->clear != ClearKind::None) {
      float cl = fm->clearance(c->style->clear) - foy;
      if (cl > y) y = cl;
    }
    if (c->kind == BoxKind::Table) {
      // tables sit beside floats where they fit (an auto width shrinks to
      // the room, down to the table's minimum), else below them
      layoutTable(c, cw, ctx);
      const bool autoWidth = c->style->width.isAuto();
      if (autoWidth) computeIntrinsic(c, ctx);
      float l, r;
      y = besideFloats(*fm, y, std::max(c->h, 1.0f), fox + cx, foy, cw, &l, &r, [&](float room) {
        float m = c->margin[1] + c->margin[3];
        return (autoWidth ? c->minW : c->w) + m <= room;
      });
      float room = r - l;
      if (autoWidth && room < cw) layoutTable(c, room, ctx);
      const ComputedStyle& ts = *c->style;
      float mx = l + c->margin[3];
      float rest = room - c->w - c->margin[1] - c->margin[3];
      if (ts.margin[3].isAuto() && ts.margin[1].isAuto()) mx = l + std::max(0.0f, (room - c->w) / 2);
      else if (ts.margin[3].isAuto()) mx = l + std::max(0.0f, room - c->w - c->margin[1]);
      else if (b->style->blockAlign && rest > 0) mx += b->style->blockAlign == 1 ? rest / 2 : rest;
      c->x = cx + mx;
      c->y = y;
    } else if (c->kind == BoxKind::Image) {
      c->x = cx + c->margin[3];
      c->y = y;
    } else {
      c->x = cx + c->margin[3];
      c->y = y;
      if (c->style->overflowHidden) {
        // a formatting-context root next to floats is narrowed by them;
        // one of a given width that does not fit moves below them
        float l, r;
        const float need = c->style->width.isAuto() ? 0 : c->w + c->margin[1] + c->margin[3];
        y = besideFloats(*fm, y, 1, fox + cx, foy, cw, &l, &r, [&](float room) { return need <= room; });
        c->y = y;
        if (l > 0 || r < cw) {
          float room = std::max(0.0f, r - l);
          widthBlock(c, room);
          c->x = cx + l + c->margin[3];
        }
      }
      fm->prune(foy + y);
      layoutBlock(c, cw, fox + c->x, foy + c->y, fm, ctx);
    }
    if (c->emptyCollapsible) {
      // margins collapse through an empty block
      ms = m;
      MarginPair bm;
      bm.pos = c->collapsedBottomPos;
      bm.neg = c->collapsedBottomNeg;
      ms.add(bm);
      continue;
    }
    cursor = c->y + c->h;
    ms = MarginPair();
    if (c->kind == BoxKind::Block) {
      ms.pos = c->collapsedBottomPos;
      ms.neg = c->collapsedBottomNeg;
    } else {
      ms.add(c->margin[2]);
    }
    first = false;
  }

  // height
  MarginPair out;
  out.add(b->margin[2]);
  float contentH = cursor - top;
  bool throughBottom = collapsesBottom(b) && b->parent;
  if (quirkEdges) ms = MarginPair();  // the last child's bottom margin is dropped
  if (throughBottom) out.add(ms);
  else contentH += ms.value();
  if (bfc) contentH = std::max(contentH, fm->bottom() - foy - top);
  contentH = std::max(0.0f, contentH);
  if (b->kind != BoxKind::Cell) {  // the table sizes its cells
    if (s.height.unit == Length::Px) contentH = contentSize(b, s.height, 0, false);
    if (!s.maxHeight.isAuto() && s.maxHeight.unit == Length::Px)
      contentH = std::min(contentH, contentSize(b, s.maxHeight, 0, false));
    if (s.minHeight.unit == Length::Px) contentH = std::max(contentH, contentSize(b, s.minHeight, 0, false));
  }
  contentH = clampf(contentH, 0, 100.0f * kMaxLength);
  b->h = contentH + top + b->padding[2] + b->border[2];
  b->collapsedBottomPos = out.pos;
  b->collapsedBottomNeg = out.neg;
  b->emptyCollapsible = b->kind == BoxKind::Block && first && b->h == 0 && collapsesTop(b) && throughBottom &&
                        b->text.empty() && !b->markerBox;
  if (b->emptyCollapsible) {
    // top and bottom margins collapse into one
    out.add(b->margin[0]);
    b->collapsedBottomPos = out.pos;
    b->collapsedBottomNeg = out.neg;
  }
}

float layoutDocument(Box* root, float width, LayoutContext& ctx) {
  width = clampf(width, 1, kMaxLength);
  ctx.layoutWidth = width;
  widthBlock(root, width);
  root->x = root->margin[3];
  root->y = root->margin[0];
  FloatManager fm;
  layoutBlock(root, width, root->x, root->y, &fm, ctx);
  placePositioned(root, ctx.viewportHeight, ctx);
  return std::max(root->y + root->h + root->margin[2], fm.bottom());
}

}  // namespace layout
}  // namespace tw
