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
void WholePixelHeights(FontMetrics* m) {
  if (m->ascent < 3 || m->ascent + m->descent < 2) return;
  m->ascent = std::round(m->ascent);
  m->descent = std::round(m->descent);
  m->lineGap = std::isfinite(m->lineGap) && m->lineGap > 0 ? std::round(m->lineGap) : 0;
}

}  // namespace

FontEntry* FontCache::get(const ComputedStyle& s) {
  auto bs = byStyle_.find(&s);
  if (bs != byStyle_.end()) return bs->second;
  // Text is measured at the size asked, to 1/64 px (0.9 em of 16 px is
  // 14.4 px; a quarter px off makes a long line 0.7 % wider than a
  // browser's). The size is a multiple of 1/64 px: its 64ths name it.
  float size = std::max(1.0f, std::min(2000.0f, std::round(s.fontSize * 64) / 64));
  std::string k = s.fontFamily;
  k += '|';
  k += std::to_string(long(size * 64));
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
    WholePixelHeights(&e->metrics);
    for (float& a : e->ascii) a = -1;
    e->kerns = host_->kerns(e->handle);
    f = e.get();
    fonts_.emplace(k, std::move(e));
  }
  byStyle_[&s] = f;
  return f;
}

float FontCache::CharWidth(FontEntry* f, char16_t c) {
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
    w += CharWidth(f, c);
  }
  if (f->kerns && n > 1) {
    const float k = host_->kerning(f->handle, s, n);
    if (std::isfinite(k) && std::fabs(k) < w) w += k;
  }
  return w;
}

void FontCache::ResetDisplayIndexes() {
  for (auto& f : fonts_) f.second->displayIndex = -1;
}

float LineHeightOf(const ComputedStyle& s, FontEntry* f) {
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
float EdgeSlack(float y) { return 0.01f + std::fabs(y) * 4e-7f; }

}  // namespace

void FloatManager::Available(float y, float h, float left, float right, float* l, float* r) const {
  *l = left;
  *r = right;
  const float slack = EdgeSlack(y);
  float y1 = y + std::max(h, 0.01f);
  for (const Float& f : floats_) {
    if (f.r.y >= y1 - slack || f.r.bottom() <= y + slack) continue;
    if (f.left)
      *l = std::max(*l, f.r.right());
    else
      *r = std::min(*r, f.r.x);
  }
}

void FloatManager::place(float w, float h, bool left, float y, float left0, float right0, float* outX,
                         float* outY, ClearKind clear) {
  // A float's top is no higher than any earlier float's (9.5.1 rule 5).
  y = std::max({y, maxTop_, Clearance(clear)});
  *outX = left0;
  *outY = y;
  for (size_t guard = 0; guard <= floats_.size() + 1; ++guard) {
    float l, r;
    Available(y, h, left0, right0, &l, &r);
    *outX = left ? l : r - w;
    *outY = y;
    if (r - l >= w || (l <= left0 && r >= right0)) break;
    // move below the highest float that narrows this band
    float next = NextBottom(y, h);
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
    if (floats_.size() > kMaxActive)
      floats_.erase(floats_.begin(), floats_.begin() + long(floats_.size() / 2));
  }
}

float FloatManager::NextBottom(float y, float h) const {
  float next = -1;
  const float slack = EdgeSlack(y);
  float y1 = y + std::max(h, 0.01f);
  for (const Float& f : floats_)
    if (f.r.y < y1 - slack && f.r.bottom() > y + slack && (next < 0 || f.r.bottom() < next))
      next = f.r.bottom();
  return next;
}

float FloatManager::Clearance(ClearKind c) const {
  if (c == ClearKind::Both) return std::max(clearLeft_, clearRight_);
  if (c == ClearKind::Left) return clearLeft_;
  if (c == ClearKind::Right) return clearRight_;
  return -1e30f;
}

float FloatManager::bottom() const { return bottom_; }

void FloatManager::Prune(float y) {
  if (y < pruneY_ || floats_.size() < 32) return;
  pruneY_ = y;
  // keep the floats still reaching y (the last float's top bounds later
  // floats through maxTop_)
  floats_.erase(
      std::remove_if(floats_.begin(), floats_.end(), [&](const Float& f) { return f.r.bottom() <= y; }),
      floats_.end());
}

// ---------------------------------------------------------------------------
// Edges, widths

namespace {

float Clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

bool EstablishesBfc(const Box* b) {
  const ComputedStyle& s = *b->style;
  return b->kind == BoxKind::Cell || b->kind == BoxKind::Table || s.floating != FloatKind::None ||
         s.overflowHidden || s.display == Display::InlineBlock || s.grid || s.flex || !b->parent ||
         (b->parent->kind != BoxKind::Lines &&
          (b->parent->style->grid || b->parent->style->flex));  // an item
}

struct MarginPair {
  float pos = 0, neg = 0;
  void add(float m) {
    if (m > 0)
      pos = std::max(pos, m);
    else
      neg = std::min(neg, m);
  }
  void add(const MarginPair& o) {
    pos = std::max(pos, o.pos);
    neg = std::min(neg, o.neg);
  }
  float value() const { return pos + neg; }
};

bool CollapsesTop(const Box* b) {
  return b->kind == BoxKind::Block && !EstablishesBfc(b) && b->border[0] == 0 && b->padding[0] == 0;
}
bool CollapsesBottom(const Box* b) {
  return b->kind == BoxKind::Block && !EstablishesBfc(b) && b->border[2] == 0 && b->padding[2] == 0 &&
         b->style->height.IsAuto() && b->style->minHeight.value == 0;
}

void WidthBlock(Box* b, float cbWidth);

// A line container that makes no line box: only empty inline boxes with
// no horizontal padding, border or margin (an anchor <span id=x></span>
// before a heading) and white space that collapses away. Margins collapse
// through it as through an empty block (CSS 2.1 9.4.2).
bool MakesNoLine(const Box* lines) {
  for (const InlineItem& it : lines->items) {
    if (it.kind == InlineItem::Close) continue;
    if (it.kind == InlineItem::Open) {
      const ComputedStyle& s = *it.style;
      if (s.borderWidth[1] > 0 || s.borderWidth[3] > 0 || s.padding[1].value != 0 || s.padding[3].value != 0 ||
          s.margin[1].value != 0 || s.margin[3].value != 0)
        return false;
      continue;
    }
    if (it.kind != InlineItem::Text) return false;
    const WhiteSpace ws = it.style->whiteSpace;
    if (ws != WhiteSpace::Normal && ws != WhiteSpace::Nowrap && ws != WhiteSpace::PreLine) return false;
    for (char16_t ch : lines->TextOf(it))
      if (ch != u' ') return false;
  }
  return true;
}

Box* FirstInFlow(Box* b) {
  for (Box* c : b->children)
    if (!c->IsFloat() && !c->IsOutOfFlow()) {
      if (c->kind == BoxKind::Lines && (c->items.empty() || MakesNoLine(c))) continue;
      return c;
    }
  return nullptr;
}

// The top margin of b combined with those of its first descendants that
// adjoin it. Depth is bounded by the box tree's.
bool IsBody(const Box* b) { return b->element && b->element->Is(html::Tag::Body); }

MarginPair TopChain(Box* b, bool quirks) {
  MarginPair m;
  m.add(b->margin[0]);
  if (b->kind == BoxKind::Lines || !CollapsesTop(b) || (quirks && IsBody(b))) return m;
  Box* c = FirstInFlow(b);
  if (!c || c->kind == BoxKind::Lines) return m;
  if (c->kind == BoxKind::Block || c->kind == BoxKind::Image || c->kind == BoxKind::Table) {
    ResolveBoxEdges(c, b->ContentW());
    if (c->kind == BoxKind::Block) WidthBlock(c, b->ContentW());
    m.add(TopChain(c, quirks));
  }
  return m;
}

// The content size a width or height property gives once the box's edges
// are resolved: under box-sizing: border-box the length holds the padding
// and the border too.
float ContentSize(const Box* b, const Length& l, float cb, bool horizontal) {
  float v = l.Resolve(cb);
  if (!b->style->borderBox) return v;
  float edges = horizontal ? b->border[1] + b->border[3] + b->padding[1] + b->padding[3]
                           : b->border[0] + b->border[2] + b->padding[0] + b->padding[2];
  return std::max(0.0f, v - edges);
}

// Resolves width, horizontal margins of a block-level non-replaced box in
// normal flow (10.3.3), including min/max-width.
void WidthBlock(Box* b, float cb) {
  ResolveBoxEdges(b, cb);
  const ComputedStyle& s = *b->style;
  float mbpH = b->border[1] + b->border[3] + b->padding[1] + b->padding[3];
  bool autoL = s.margin[3].IsAuto(), autoR = s.margin[1].IsAuto();
  float content;
  if (s.width.IsAuto()) {
    if (autoL) b->margin[3] = 0;
    if (autoR) b->margin[1] = 0;
    content = cb - b->margin[1] - b->margin[3] - mbpH;
  } else {
    content = ContentSize(b, s.width, cb, true);
  }
  if (!s.maxWidth.IsAuto()) content = std::min(content, ContentSize(b, s.maxWidth, cb, true));
  content = std::max(content, ContentSize(b, s.minWidth, cb, true));
  content = Clampf(content, 0, kMaxLength);
  b->w = content + mbpH;
  if (!s.width.IsAuto() || !s.maxWidth.IsAuto()) {
    float rest = cb - b->w;
    if (autoL && autoR) {
      b->margin[3] = b->margin[1] = std::max(0.0f, rest / 2);
    } else if (autoL) {
      b->margin[3] = rest - b->margin[1];
    } else if (autoR) {
      b->margin[1] = rest - b->margin[3];
    } else if (b->parent && b->parent->style->blockAlign && s.margin[1].value == 0 &&
               s.margin[3].value == 0) {
      // <center> / align=center|right on the parent aligns narrower blocks too
      b->margin[3] = std::max(0.0f, b->parent->style->blockAlign == 1 ? rest / 2 : rest);
    }
  }
}

}  // namespace

void ResolveBoxEdges(Box* b, float cb) {
  const ComputedStyle& s = *b->style;
  for (int i = 0; i < 4; ++i) {
    b->margin[i] = s.margin[i].Resolve(cb, 0);
    b->padding[i] = Clampf(s.padding[i].Resolve(cb, 0), 0, kMaxLength);
    b->border[i] = b->collapsedBorders ? b->cborder[i] : s.borderWidth[i];
  }
  if (b->kind == BoxKind::Lines) {
    for (int i = 0; i < 4; ++i) b->margin[i] = b->padding[i] = b->border[i] = 0;
  }
}

// ---------------------------------------------------------------------------
// Intrinsic widths

namespace {

float MarginsH(const Box* b) {
  const ComputedStyle& s = *b->style;
  float m = 0;
  if (s.margin[1].unit == Length::Px) m += s.margin[1].value;
  if (s.margin[3].unit == Length::Px) m += s.margin[3].value;
  return std::max(0.0f, m);
}

float MbpFixed(const Box* b) {
  const ComputedStyle& s = *b->style;
  float v = b->collapsedBorders ? b->cborder[1] + b->cborder[3] : s.borderWidth[1] + s.borderWidth[3];
  if (s.padding[1].unit == Length::Px) v += s.padding[1].value;
  if (s.padding[3].unit == Length::Px) v += s.padding[3].value;
  return v;
}

void ImageSize(Box* b, float cb, float* w, float* h) {
  const ComputedStyle& s = *b->style;
  float iw = float(b->imageW), ih = float(b->imageH);
  bool known = b->image != 0;
  if (!known) iw = ih = 0;
  bool hasW = !s.width.IsAuto(), hasH = !s.height.IsAuto() && s.height.unit == Length::Px;
  float W = hasW ? s.width.Resolve(cb) : iw, H = hasH ? s.height.value : ih;
  if (hasW && !hasH && known && iw > 0) H = W * ih / iw;
  if (hasH && !hasW && known && ih > 0) W = H * iw / ih;
  if (!known && !hasW && !hasH) W = H = 20;  // a placeholder frame for a missing image
  if (!known && hasW && !hasH) H = 20;
  if (!known && hasH && !hasW) W = 20;
  // A size the width or height does not fix follows the other through the
  // image's ratio when min or max limits move it. For intrinsic widths (no
  // containing block yet) a percentage maximum limits nothing.
  bool ratio = known && iw > 0 && ih > 0;
  bool maxWKnown = !s.maxWidth.IsAuto() && (cb > 0 || s.maxWidth.unit == Length::Px);
  if (maxWKnown && W > s.maxWidth.Resolve(cb)) {
    W = s.maxWidth.Resolve(cb);
    if (ratio && !hasH) H = W * ih / iw;
  }
  if (W < s.minWidth.Resolve(cb)) {
    W = s.minWidth.Resolve(cb);
    if (ratio && !hasH) H = W * ih / iw;
  }
  if (!s.maxHeight.IsAuto() && s.maxHeight.unit == Length::Px && H > s.maxHeight.value) {
    H = s.maxHeight.value;
    if (ratio && !hasW) W = std::max(H * iw / ih, s.minWidth.Resolve(cb));
  }
  *w = Clampf(W, 0, kMaxLength);
  *h = Clampf(H, 0, kMaxLength);
}

void IntrinsicLines(Box* lb, LayoutContext& ctx, float* outMin, float* outMax) {
  auto wrapsText = [](WhiteSpace ws) {
    return ws == WhiteSpace::Normal || ws == WhiteSpace::PreWrap || ws == WhiteSpace::PreLine;
  };
  float mn = 0, mx = 0, line = 0, word = 0;
  float hanging = 0;  // the collapsible white space the line ends with so far (no width at a line's end)
  for (const InlineItem& it : lb->items) {
    if (it.kind != InlineItem::Positioned && it.kind != InlineItem::Break) hanging = 0;
    switch (it.kind) {
      case InlineItem::Text: {
        FontEntry* f = ctx.fonts->get(*it.style);
        bool wrap = it.style->whiteSpace == WhiteSpace::Normal ||
                    it.style->whiteSpace == WhiteSpace::PreWrap ||
                    it.style->whiteSpace == WhiteSpace::PreLine;
        const std::u16string_view t = lb->TextOf(it);
        size_t i = 0;
        while (i < t.size()) {
          size_t j = i;
          bool sp = t[i] == u' ';
          while (j < t.size() && (t[j] == u' ') == sp) ++j;
          hanging = 0;
          if (sp && wrap) {
            const float w = ctx.fonts->width(f, t.data() + i, j - i);
            line += w;
            if (it.style->whiteSpace != WhiteSpace::PreWrap) hanging = w;
            mn = std::max(mn, word);
            word = 0;
          } else {
            size_t a = i;
            for (size_t k = i + 1; k <= j; ++k) {
              if (k < j && !(wrap && BreakBetween(k >= 2 ? t[k - 2] : 0, t[k - 1], t[k]))) continue;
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
      case InlineItem::Open:
      case InlineItem::Close: {
        const ComputedStyle& s = *it.style;
        int side = it.kind == InlineItem::Open ? 3 : 1;
        float e = s.borderWidth[side] + (s.padding[side].unit == Length::Px ? s.padding[side].value : 0) +
                  (s.margin[side].unit == Length::Px ? s.margin[side].value : 0);
        line += e;
        word += e;
        break;
      }
      case InlineItem::Atomic:
      case InlineItem::Float: {
        ComputeIntrinsic(it.box, ctx);
        float m = MarginsH(it.box);
        // in text that does not wrap, an inline block is part of the word
        // around it (as the lines lay it out)
        if (it.kind == InlineItem::Atomic &&
            !(wrapsText(lb->style->whiteSpace) && wrapsText(it.style->whiteSpace))) {
          line += it.box->maxW + m;
          word += it.box->maxW + m;
          break;
        }
        mn = std::max(mn, word);
        word = 0;
        mn = std::max(mn, it.box->minW + m);
        line += it.box->maxW + m;
        break;
      }
      case InlineItem::Break:
        mn = std::max(mn, word);
        word = 0;
        mx = std::max(mx, line - hanging);
        line = hanging = 0;
        break;
      case InlineItem::Positioned:
        break;  // adds nothing to the line
    }
  }
  mn = std::max(mn, word);
  mx = std::max(mx, line - hanging);
  float indent = lb->style->textIndentPct >= 0 ? 0 : lb->style->textIndent;
  *outMin = mn;
  *outMax = mx + std::max(0.0f, indent);
}

}  // namespace

// Table intrinsic widths live in table_layout.cpp.
void TableIntrinsic(Box* t, LayoutContext& ctx, float* mn, float* mx);

namespace {
std::vector<Box*> GridItems(Box* b);
void GridIntrinsic(Box* b, LayoutContext& ctx, float* mn, float* mx);
}  // namespace

void ComputeIntrinsic(Box* b, LayoutContext& ctx) {
  if (b->intrinsicDone) return;
  b->intrinsicDone = true;
  const ComputedStyle& s = *b->style;
  if (b->kind == BoxKind::Image) {
    float w, h;
    ImageSize(b, 0, &w, &h);
    float e = MbpFixed(b);
    b->maxW = w + e;
    b->minW = s.width.unit == Length::Percent || s.maxWidth.unit == Length::Percent ? e : w + e;
    return;
  }
  if (b->kind == BoxKind::Table) {
    TableIntrinsic(b, ctx, &b->minW, &b->maxW);
    return;
  }
  if (b->kind == BoxKind::Lines) {
    IntrinsicLines(b, ctx, &b->minW, &b->maxW);
    return;
  }
  float mn = 0, mx = 0;
  if (s.grid) GridIntrinsic(b, ctx, &mn, &mx);
  const bool flexRow = s.flex && !s.flexColumn;
  if (flexRow) {
    // the items side by side (one under the other at the narrowest when they wrap)
    std::vector<Box*> items = GridItems(b);
    const float gap = s.columnGap.unit == Length::Px ? s.columnGap.value : 0;
    for (size_t i = 0; i < items.size(); ++i) {
      ComputeIntrinsic(items[i], ctx);
      float m = items[i]->kind == BoxKind::Lines ? 0 : MarginsH(items[i]);
      mn = s.flexWrap ? std::max(mn, items[i]->minW + m) : mn + items[i]->minW + m + (i ? gap : 0);
      mx += items[i]->maxW + m + (i ? gap : 0);
    }
  }
  static const std::vector<Box*> kCounted;
  // Floats one after another sit side by side at the widest: their widths
  // add up until one clears them or a block of the flow comes between (a
  // bar of floated tabs in a shrink-to-fit box stays one row).
  float floats = 0;
  for (Box* c : s.grid || flexRow ? kCounted : b->children) {
    if (c->IsOutOfFlow()) continue;  // adds nothing to its parent's widths
    ComputeIntrinsic(c, ctx);
    float m = c->kind == BoxKind::Lines ? 0 : MarginsH(c);
    mn = std::max(mn, c->minW + m);
    if (c->IsFloat()) {
      if (c->style->clear != ClearKind::None) floats = 0;
      floats += c->maxW + m;
      mx = std::max(mx, floats);
      continue;
    }
    if (c->maxW > 0) floats = 0;  // (not white space between floats)
    mx = std::max(mx, c->maxW + m);
  }
  if (b->markerBox) ComputeIntrinsic(b->markerBox, ctx);
  float e = MbpFixed(b);
  // lengths as content widths (border-box lengths hold the fixed edges)
  auto content = [&](float v) { return s.borderBox ? std::max(0.0f, v - e) : v; };
  if (s.width.unit == Length::Px && b->kind != BoxKind::Cell) {
    mn = mx = content(s.width.value);
  } else if (s.width.unit == Length::Px && b->kind == BoxKind::Cell) {
    mn = std::max(mn, content(s.width.value));
    mx = std::max(mn, content(s.width.value));
  }
  if (!s.maxWidth.IsAuto() && s.maxWidth.unit == Length::Px)
    mx = std::min(mx, content(s.maxWidth.value)), mn = std::min(mn, mx);
  if (s.minWidth.unit == Length::Px) mn = std::max(mn, content(s.minWidth.value)), mx = std::max(mx, mn);
  mx = std::max(mx, mn);
  b->minW = Clampf(mn + e, 0, kMaxLength);
  b->maxW = Clampf(mx + e, 0, kMaxLength);
}

// ---------------------------------------------------------------------------
// Atomic inlines, floats and images: shrink-to-fit (10.3.5, 10.3.9)

void LayoutAtomic(Box* b, float cb, LayoutContext& ctx) {
  ResolveBoxEdges(b, cb);
  const ComputedStyle& s = *b->style;
  float mbpH = b->border[1] + b->border[3] + b->padding[1] + b->padding[3];
  float mbpV = b->border[0] + b->border[2] + b->padding[0] + b->padding[2];
  for (int i = 0; i < 4; ++i)
    if (s.margin[i].IsAuto()) b->margin[i] = 0;
  if (b->kind == BoxKind::Image) {
    float w, h;
    ImageSize(b, cb, &w, &h);
    b->w = w + mbpH;
    b->h = h + mbpV;
    return;
  }
  if (b->kind == BoxKind::Table) {
    LayoutTable(b, cb, ctx);
    return;
  }
  float content;
  if (!s.width.IsAuto()) {
    content = ContentSize(b, s.width, cb, true);
  } else {
    ComputeIntrinsic(b, ctx);
    float avail = cb - b->margin[1] - b->margin[3];
    content = std::min(std::max(b->minW, avail), b->maxW) - mbpH;
  }
  if (!s.maxWidth.IsAuto()) content = std::min(content, ContentSize(b, s.maxWidth, cb, true));
  content = std::max(content, ContentSize(b, s.minWidth, cb, true));
  b->w = Clampf(content, 0, kMaxLength) + mbpH;
  FloatManager fm;
  LayoutBlock(b, cb, 0, 0, &fm, ctx);
}

// ---------------------------------------------------------------------------
// Absolutely positioned and fixed boxes (10.3.7, 10.6.4)

namespace {

// The nearest ancestor that is positioned (relative, absolute or fixed); the
// root when none is. A fixed box's is always the root (the page).
const Box* ContainingBlockOf(const Box* b) {
  const Box* p = b->parent;
  if (b->style->position != Position::Fixed)
    for (; p && p->parent; p = p->parent)
      if (p->kind != BoxKind::Lines && p->style->position != Position::Static) return p;
  while (p && p->parent) p = p->parent;
  return p;
}

float PaddingBoxWidth(const Box* cb, float layoutWidth) {
  if (!cb || !cb->parent) return layoutWidth;  // the initial containing block
  return std::max(0.0f, cb->w - cb->border[1] - cb->border[3]);
}

}  // namespace

// Lays an absolute or fixed box out against its containing block's width and
// leaves it at its static position (x, y in its parent); placePositioned()
// moves it to its offsets once every height is known.
void LayoutOutOfFlow(Box* b, float staticX, float staticY, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  const float cbw = PaddingBoxWidth(ContainingBlockOf(b), ctx.layoutWidth);
  const bool stretch = s.width.IsAuto() && !s.inset[1].IsAuto() && !s.inset[3].IsAuto() &&
                       b->kind != BoxKind::Image && b->kind != BoxKind::Table;
  if (!stretch) {
    LayoutAtomic(b, cbw, ctx);
  } else {
    // left and right given: the width is what they leave
    ResolveBoxEdges(b, cbw);
    for (int i = 0; i < 4; ++i)
      if (s.margin[i].IsAuto()) b->margin[i] = 0;
    float mbpH = b->border[1] + b->border[3] + b->padding[1] + b->padding[3];
    float content =
        cbw - s.inset[1].Resolve(cbw) - s.inset[3].Resolve(cbw) - b->margin[1] - b->margin[3] - mbpH;
    if (!s.maxWidth.IsAuto()) content = std::min(content, ContentSize(b, s.maxWidth, cbw, true));
    content = std::max(content, ContentSize(b, s.minWidth, cbw, true));
    b->w = Clampf(content, 0, kMaxLength) + mbpH;
    FloatManager fm;
    LayoutBlock(b, cbw, 0, 0, &fm, ctx);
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
// An absolute or fixed box, at (X, Y) plus its static position, moved to
// its offsets in its containing block.
void PlaceOutOfFlow(Box* c, float X, float Y, const Area& cb, const Area& page) {
  const ComputedStyle& s = *c->style;
  const Area& a = s.position == Position::Fixed ? page : cb;
  float x = X + c->x, y = Y + c->y;  // the static position
  if (!s.inset[3].IsAuto())
    x = a.x + s.inset[3].Resolve(a.w) + c->margin[3];
  else if (!s.inset[1].IsAuto())
    x = a.x + a.w - s.inset[1].Resolve(a.w) - c->w - c->margin[1];
  if (!s.inset[0].IsAuto())
    y = a.y + s.inset[0].Resolve(a.h) + c->margin[0];
  else if (!s.inset[2].IsAuto())
    y = a.y + a.h - s.inset[2].Resolve(a.h) - c->h - c->margin[2];
  c->x = Clampf(x - X, -kMaxLength, kMaxLength);
  c->y = Clampf(y - Y, -kMaxLength, kMaxLength);
}

// The padding box of a positioned box at (X, Y): the containing block of
// the boxes it holds.
Area PaddingArea(const Box* c, float X, float Y) {
  return Area{X + c->border[3], Y + c->border[0], std::max(0.0f, c->w - c->border[1] - c->border[3]),
              std::max(0.0f, c->h - c->border[0] - c->border[2])};
}

// A relative box moved by its offsets against its containing block.
void MoveRelative(Box* c, const Area& cb) {
  const ComputedStyle& s = *c->style;
  float dx = !s.inset[3].IsAuto()   ? s.inset[3].Resolve(cb.w)
             : !s.inset[1].IsAuto() ? -s.inset[1].Resolve(cb.w)
                                    : 0;
  float dy = !s.inset[0].IsAuto()   ? s.inset[0].Resolve(cb.h)
             : !s.inset[2].IsAuto() ? -s.inset[2].Resolve(cb.h)
                                    : 0;
  c->x = Clampf(c->x + dx, -kMaxLength, kMaxLength);
  c->y = Clampf(c->y + dy, -kMaxLength, kMaxLength);
}

void PlaceIn(Box* b, float X, float Y, const Area& cb, const Area& page, int depth) {
  if (depth > 2000) return;
  for (Box* c : b->children) {
    const ComputedStyle& s = *c->style;
    if (c->kind != BoxKind::Lines && c->IsOutOfFlow())
      PlaceOutOfFlow(c, X, Y, cb, page);
    else if (c->kind != BoxKind::Lines && s.position == Position::Relative)
      MoveRelative(c, cb);
    Area inner = cb;
    if (c->kind != BoxKind::Lines && s.position != Position::Static)
      inner = PaddingArea(c, X + c->x, Y + c->y);
    PlaceIn(c, X + c->x, Y + c->y, inner, page, depth + 1);
  }
  // floats, atomic and positioned boxes met in text
  if (b->kind == BoxKind::Lines)
    for (const InlineItem& it : b->items) {
      if (!it.box) continue;
      if (it.kind == InlineItem::Float || it.kind == InlineItem::Atomic) {
        // a relative float or inline-block moves by its offsets, and holds
        // the absolute boxes inside it
        Box* a = it.box;
        if (a->style->position == Position::Relative) MoveRelative(a, cb);
        const Area inner =
            a->style->position != Position::Static ? PaddingArea(a, X + a->x, Y + a->y) : cb;
        PlaceIn(a, X + a->x, Y + a->y, inner, page, depth + 1);
      } else if (it.kind == InlineItem::Positioned) {
        PlaceOutOfFlow(it.box, X, Y, cb, page);
        PlaceIn(it.box, X + it.box->x, Y + it.box->y, PaddingArea(it.box, X + it.box->x, Y + it.box->y), page,
                depth + 1);
      }
    }
}

}  // namespace

void PlacePositioned(Box* root, float pageHeight, LayoutContext& ctx) {
  if (!root) return;
  Area page{0, 0, ctx.layoutWidth, pageHeight > 0 ? pageHeight : root->y + root->h};
  PlaceIn(root, root->x, root->y, page, page, 0);
}

// ---------------------------------------------------------------------------
// Grid containers. Items are placed on the grid's lines (grid-row,
// grid-column, grid-area, named areas of grid-template-areas) and the rest
// flow into the free cells after them, row by row; an item may span several
// tracks. Columns come from grid-template-columns and the widths of their
// items, rows from grid-template-rows and the heights of theirs.

namespace {

bool IsBlankLines(const Box* c) {
  if (c->kind != BoxKind::Lines) return false;
  for (const InlineItem& it : c->items) {
    if (it.kind != InlineItem::Text) return false;
    for (char16_t ch : c->TextOf(it))
      if (ch != u' ' && ch != u'\n' && ch != u'\t' && ch != u'\r') return false;
  }
  return true;
}

int OrderOf(const Box* c) { return c->kind == BoxKind::Lines ? 0 : c->style->order; }

// The items of a grid or flex container in their `order`, document order
// among equals: in-flow children, blank text left out.
std::vector<Box*> GridItems(Box* b) {
  std::vector<Box*> items;
  bool ordered = false;
  for (Box* c : b->children)
    if (!c->IsOutOfFlow() && !IsBlankLines(c)) {
      items.push_back(c);
      ordered |= OrderOf(c) != 0;
    }
  if (ordered)
    std::stable_sort(items.begin(), items.end(), [](Box* a, Box* c) { return OrderOf(a) < OrderOf(c); });
  return items;
}

// The column tracks for a content width: auto-fill/auto-fit repeats as
// many times as fit (at least once). None without a template.
std::vector<GridTrack> GridTracks(const ComputedStyle& s, float width, float gap) {
  if (!s.gridColumns) return {};
  const GridTemplate& t = *s.gridColumns;
  if (t.autoRepeatAt < 0) return t.tracks;
  auto fixedSize = [&](const GridTrack& g) {
    const TrackBreadth& b =
        (g.max.kind == TrackBreadth::Px || g.max.kind == TrackBreadth::Percent) ? g.max : g.min;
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
    out.insert(out.end(), t.tracks.begin() + t.autoRepeatAt,
               t.tracks.begin() + t.autoRepeatAt + t.autoRepeatCount);
  out.insert(out.end(), t.tracks.begin() + t.autoRepeatAt + t.autoRepeatCount, t.tracks.end());
  return out;
}

// Lines past this many are not placed on: items are kept within them.
constexpr int kMaxGridLines = 1000;

// An item and the tracks it covers: rows [row0, row1), columns [col0, col1).
struct GridCell {
  Box* box;
  int row0, row1, col0, col1;
};

// One axis of an item's place: its first track and how many it spans.
// False when the item is placed automatically along the axis (*span set).
bool GridSpanOf(const GridLine& start, const GridLine& end, int explicitCount, const GridAreas* areas,
                const GridTemplate* tmpl, bool rows, int* first, int* span) {
  // the nth line named `name` (from the end when n < 0); -1 when none is
  auto named = [&](const std::string& name, int n) -> int {
    if (!tmpl) return -1;
    const auto& names = tmpl->lineNames;
    for (size_t i = 0; i < names.size(); ++i) {
      const auto& ln = n > 0 ? names[i] : names[names.size() - 1 - i];
      if (ln.second == name && (n > 0 ? --n : ++n) == 0) return std::min(ln.first, kMaxGridLines);
    }
    return -1;
  };
  auto lineOf = [&](const GridLine& g, bool isStart) -> int {
    if (!g.name.empty() && g.line) return named(g.name, g.line);
    if (g.line > 0) return std::min(int(g.line) - 1, kMaxGridLines);
    if (g.line < 0) return std::max(0, explicitCount + 1 + g.line);
    if (g.name.empty()) return -1;
    // a line named name-start (name-end), an area's, or one named name
    const int side = named(g.name + (isStart ? "-start" : "-end"), 1);
    if (side >= 0) return side;
    if (!areas) return named(g.name, 1);
    std::string name = g.name;
    bool atStart = isStart;
    auto cut = [&](const char* suffix, bool side) {
      const size_t n = strlen(suffix);
      if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0 && !areas->find(name)) {
        name.resize(name.size() - n);
        atStart = side;
      }
    };
    cut("-start", true);
    cut("-end", false);
    const GridAreas::Area* a = areas->find(name);
    if (!a) return named(g.name, 1);
    return rows ? (atStart ? a->row0 : a->row1) : (atStart ? a->col0 : a->col1);
  };
  int s = lineOf(start, true), e = lineOf(end, false);
  if (s >= 0 && e >= 0) {
    if (e < s) std::swap(s, e);
    *first = s;
    *span = std::max(1, e - s);
    return true;
  }
  if (s >= 0) {
    *first = s;
    *span = std::max(1, int(end.span));
    return true;
  }
  if (e >= 0) {
    *first = std::max(0, e - std::max(1, int(start.span)));
    *span = std::max(1, e - *first);
    return true;
  }
  *span = std::max(1, int(start.span ? start.span : end.span));
  return false;
}

// Places the items: first those given a row and a column, then those given
// a row only (each after the items already in its row), then the rest in
// order, each in the first free cells after the last one placed (dense:
// the first free cells). A grid that flows by column does the same with
// rows and columns swapped. *cols and *rows grow from the explicit grid's
// to hold every item.
std::vector<GridCell> PlaceGridItems(const ComputedStyle& s, const std::vector<Box*>& items, int* cols,
                                     int* rows) {
  const GridAreas* areas = s.gridAreas.get();
  const int explicitCols = *cols, explicitRows = *rows;
  const bool byColumn = s.gridFlowColumn;
  // In the terms of row flow: a lane is a row, across it are the columns.
  struct Place {
    bool laneFixed, crossFixed;
    int l, ls, c, cs;
  };
  std::vector<Place> places(items.size());
  static const GridLine kAuto[4];
  int across = byColumn ? explicitRows : explicitCols;
  for (size_t i = 0; i < items.size(); ++i) {
    const GridLine* g = items[i]->kind == BoxKind::Lines ? kAuto : items[i]->style->gridLine;
    Place& p = places[i];
    bool rowFixed, colFixed;
    int r = 0, rs = 1, c = 0, cs = 1;
    rowFixed = GridSpanOf(g[0], g[2], explicitRows, areas, s.gridRows.get(), true, &r, &rs);
    colFixed = GridSpanOf(g[1], g[3], explicitCols, areas, s.gridColumns.get(), false, &c, &cs);
    rs = std::min(rs, kMaxGridLines);
    cs = std::min(cs, kMaxGridLines);
    if (!rowFixed) r = 0;
    if (!colFixed) c = 0;
    p = byColumn ? Place{colFixed, rowFixed, c, cs, r, rs} : Place{rowFixed, colFixed, r, rs, c, cs};
    across = std::max(across, p.c + p.cs);
  }
  std::vector<std::vector<char>> used;  // [lane][across]
  auto fits = [&](int l, int ls, int c, int cs) {
    if (c + cs > across) return false;
    for (int y = l; y < l + ls && y < int(used.size()); ++y)
      for (int x = c; x < c + cs; ++x)
        if (used[size_t(y)][size_t(x)]) return false;
    return true;
  };
  auto widen = [&](int n) {
    across = std::max(across, n);
    for (auto& lane : used) lane.resize(size_t(across), 0);
  };
  std::vector<GridCell> out(items.size());
  auto take = [&](size_t i, int l, int c) {
    const Place& p = places[i];
    if (int(used.size()) < l + p.ls) used.resize(size_t(l + p.ls), std::vector<char>(size_t(across), 0));
    for (int y = l; y < l + p.ls; ++y)
      for (int x = c; x < c + p.cs; ++x) used[size_t(y)][size_t(x)] = 1;
    out[i] = byColumn ? GridCell{items[i], c, c + p.cs, l, l + p.ls}
                      : GridCell{items[i], l, l + p.ls, c, c + p.cs};
  };
  for (size_t i = 0; i < items.size(); ++i)
    if (places[i].laneFixed && places[i].crossFixed) take(i, places[i].l, places[i].c);
  std::vector<std::pair<int, int>> laneCursor;  // (lane, next place across) of the lanes placed on so far
  for (size_t i = 0; i < items.size(); ++i) {
    const Place& p = places[i];
    if (!p.laneFixed || p.crossFixed) continue;
    int c = 0;
    if (!s.gridDense)
      for (auto& lc : laneCursor)
        if (lc.first == p.l) c = lc.second;
    while (!fits(p.l, p.ls, c, p.cs)) {
      if (c + p.cs >= across) widen(c + p.cs + 1);
      ++c;
    }
    take(i, p.l, c);
    bool known = false;
    for (auto& lc : laneCursor)
      if (lc.first == p.l) lc.second = c + p.cs, known = true;
    if (!known) laneCursor.emplace_back(p.l, c + p.cs);
  }
  int lane = 0, pos = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Place& p = places[i];
    if (p.laneFixed) continue;
    if (s.gridDense) lane = pos = 0;
    if (p.crossFixed) {
      if (p.c < pos) ++lane;
      while (!fits(lane, p.ls, p.c, p.cs)) ++lane;
      pos = p.c;
    } else {
      for (;;) {
        if (pos + p.cs > across) ++lane, pos = 0;
        if (fits(lane, p.ls, pos, p.cs)) break;
        ++pos;
      }
    }
    take(i, lane, pos);
    pos += p.cs;
  }
  if (byColumn) {
    *rows = across;
    *cols = std::max(explicitCols, int(used.size()));
  } else {
    *cols = across;
    *rows = std::max(explicitRows, int(used.size()));
  }
  return out;
}

// Tracks past the template's take the sizes of grid-auto-rows or
// grid-auto-columns in turn (auto without them), up to n.
void AddImplicitTracks(std::vector<GridTrack>& tracks, size_t n, const GridTemplate* sizes) {
  const size_t first = tracks.size();
  for (size_t i = first; i < n; ++i)
    tracks.push_back(sizes && !sizes->tracks.empty() ? sizes->tracks[(i - first) % sizes->tracks.size()]
                                                     : GridTrack{});
}

// The explicit column tracks of a grid laid out at content width W, then
// auto tracks for the columns its items add; *explicitCols is how many the
// template and the areas give.
std::vector<GridTrack> GridColumnTracks(const ComputedStyle& s, float W, float gap, int* explicitCols) {
  std::vector<GridTrack> tracks = GridTracks(s, W, gap);
  int n = int(tracks.size());
  if (s.gridAreas) n = std::max(n, s.gridAreas->cols);
  *explicitCols = n;
  return tracks;
}

int ExplicitGridRows(const ComputedStyle& s) {
  int n = s.gridRows ? int(s.gridRows->tracks.size()) : 0;
  if (s.gridAreas) n = std::max(n, s.gridAreas->rows);
  return n;
}

bool IntrinsicBreadth(const TrackBreadth& b) {
  return b.kind == TrackBreadth::Auto || b.kind == TrackBreadth::MinContent ||
         b.kind == TrackBreadth::MaxContent;
}

// What the items need of each column, at least (minC) and at most (maxC):
// an item of one column gives it its own widths; one spanning several gives
// what its columns lack between them to their intrinsic columns, evenly.
void GridColumnNeeds(const std::vector<GridTrack>& tracks, const std::vector<GridCell>& cells, float gap,
                     LayoutContext& ctx, std::vector<float>* minC, std::vector<float>* maxC) {
  const size_t n = tracks.size();
  minC->assign(n, 0);
  maxC->assign(n, 0);
  std::vector<const GridCell*> spanning;
  for (const GridCell& g : cells) {
    Box* c = g.box;
    ComputeIntrinsic(c, ctx);
    if (g.col1 - g.col0 > 1) {
      spanning.push_back(&g);
      continue;
    }
    float m = c->kind == BoxKind::Lines ? 0 : MarginsH(c);
    (*minC)[size_t(g.col0)] = std::max((*minC)[size_t(g.col0)], c->minW + m);
    (*maxC)[size_t(g.col0)] = std::max((*maxC)[size_t(g.col0)], c->maxW + m);
  }
  std::stable_sort(spanning.begin(), spanning.end(), [](const GridCell* a, const GridCell* b) {
    return a->col1 - a->col0 < b->col1 - b->col0;
  });
  for (const GridCell* g : spanning) {
    bool flexible = false;
    for (int i = g->col0; i < g->col1; ++i) flexible |= tracks[size_t(i)].max.kind == TrackBreadth::Fr;
    if (flexible) continue;  // the fr columns take it up
    Box* c = g->box;
    float m = c->kind == BoxKind::Lines ? 0 : MarginsH(c);
    auto spread = [&](std::vector<float>& need, float want, bool byMax) {
      float have = gap * float(g->col1 - g->col0 - 1);
      std::vector<size_t> growing;
      for (int i = g->col0; i < g->col1; ++i) {
        have += need[size_t(i)];
        const GridTrack& t = tracks[size_t(i)];
        if (IntrinsicBreadth(byMax ? t.max : t.min) || t.fitContent) growing.push_back(size_t(i));
      }
      if (want <= have || growing.empty()) return;
      for (size_t i : growing) need[i] += (want - have) / float(growing.size());
    };
    spread(*minC, c->minW + m, false);
    spread(*maxC, std::max(c->maxW + m, c->minW + m), true);
  }
}

// Column widths for the content width W: fixed breadths first, then the
// intrinsic tracks grow to what their items want, then the fr tracks share
// what is left, or else auto tracks stretch into it.
std::vector<float> GridColumnWidths(const std::vector<GridTrack>& tracks, const std::vector<GridCell>& cells,
                                    float W, float gap, bool stretch, LayoutContext& ctx) {
  const size_t n = tracks.size();
  std::vector<float> minC, maxC;
  GridColumnNeeds(tracks, cells, gap, ctx, &minC, &maxC);
  const float room = std::max(0.0f, W - gap * float(n - 1));
  auto resolve = [&](const TrackBreadth& b, size_t i, bool isMax) -> float {
    switch (b.kind) {
      case TrackBreadth::Px:
        return b.value;
      case TrackBreadth::Percent:
        return W * b.value / 100;
      case TrackBreadth::MinContent:
        return minC[i];
      case TrackBreadth::MaxContent:
        return maxC[i];
      case TrackBreadth::Auto:
        return isMax ? maxC[i] : minC[i];
      case TrackBreadth::Fr:
        return isMax ? 1e30f : minC[i];
    }
    return 0.0f;
  };
  std::vector<float> base(n), limit(n);
  for (size_t i = 0; i < n; ++i) {
    base[i] = resolve(tracks[i].min, i, false);
    limit[i] = resolve(tracks[i].max, i, true);
    if (tracks[i].fitContent) limit[i] = std::min(limit[i], std::max(base[i], tracks[i].limit.Resolve(W)));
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
        if (tracks[i].max.kind != TrackBreadth::Fr || fixedFlex[i])
          space -= base[i];
        else
          frs += tracks[i].max.value;
      if (frs <= 0) break;
      float unit = std::max(0.0f, space) / std::max(frs, 1.0f);
      // (a sum below 1fr is taken as 1fr: the tracks leave the rest free)
      bool again = false;
      for (size_t i = 0; i < n; ++i)
        if (tracks[i].max.kind == TrackBreadth::Fr && !fixedFlex[i] &&
            base[i] > unit * tracks[i].max.value + 0.01f)
          fixedFlex[i] = again = true;
      if (again) continue;
      for (size_t i = 0; i < n; ++i)
        if (tracks[i].max.kind == TrackBreadth::Fr && !fixedFlex[i]) base[i] = unit * tracks[i].max.value;
      break;
    }
  } else if (free > 0.01f && stretch) {
    std::vector<size_t> autos;
    for (size_t i = 0; i < n; ++i)
      if (tracks[i].max.kind == TrackBreadth::Auto && !tracks[i].fitContent) autos.push_back(i);
    for (size_t i : autos) base[i] += free / float(autos.size());
  }
  for (float& v : base) v = Clampf(v, 0, kMaxLength);
  return base;
}

// Row heights from the items' outer heights (laid out at their columns'
// width): a row of a fixed size keeps it; an intrinsic one is as tall as its
// one-row items, and items spanning rows add what their rows lack to the
// intrinsic ones among them; fr rows share the container's given height
// (H, < 0 when it has none) or else take the height their items need, in
// proportion; auto rows stretch into a given height that is left.
std::vector<float> GridRowHeights(const std::vector<GridTrack>& tracks, const std::vector<GridCell>& cells,
                                  const std::vector<float>& outerH, float H, float gap, bool stretch) {
  const size_t n = tracks.size();
  std::vector<float> content(n, 0);
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].row1 - cells[i].row0 == 1)
      content[size_t(cells[i].row0)] = std::max(content[size_t(cells[i].row0)], outerH[i]);
  auto resolve = [&](const TrackBreadth& b, size_t r) -> float {
    if (b.kind == TrackBreadth::Px) return b.value;
    if (b.kind == TrackBreadth::Percent && H >= 0) return H * b.value / 100;
    return content[r];
  };
  std::vector<float> size(n);
  for (size_t r = 0; r < n; ++r) {
    const GridTrack& t = tracks[r];
    float base = resolve(t.min, r);
    float limit = t.max.kind == TrackBreadth::Fr ? base : resolve(t.max, r);
    if (t.fitContent) limit = std::min(content[r], t.limit.Resolve(H >= 0 ? H : content[r]));
    size[r] = std::max(base, std::min(content[r], limit));
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    const GridCell& g = cells[i];
    if (g.row1 - g.row0 < 2) continue;
    float have = gap * float(g.row1 - g.row0 - 1);
    std::vector<size_t> growing, flexible;
    for (int r = g.row0; r < g.row1; ++r) {
      have += size[size_t(r)];
      const TrackBreadth& max = tracks[size_t(r)].max;
      if (IntrinsicBreadth(max))
        growing.push_back(size_t(r));
      else if (max.kind == TrackBreadth::Fr)
        flexible.push_back(size_t(r));
    }
    if (growing.empty()) growing = flexible;
    if (outerH[i] <= have || growing.empty()) continue;
    for (size_t r : growing) size[r] += (outerH[i] - have) / float(growing.size());
  }
  float frs = 0, fixed = gap * float(n ? n - 1 : 0);
  for (size_t r = 0; r < n; ++r)
    if (tracks[r].max.kind == TrackBreadth::Fr)
      frs += tracks[r].max.value;
    else
      fixed += size[r];
  if (frs > 0) {
    float unit = 0;
    if (H >= 0) {
      unit = std::max(0.0f, H - fixed) / std::max(frs, 1.0f);
    } else {
      for (size_t r = 0; r < n; ++r)
        if (tracks[r].max.kind == TrackBreadth::Fr)
          unit = std::max(unit, size[r] / std::max(tracks[r].max.value, 1.0f));
    }
    for (size_t r = 0; r < n; ++r)
      if (tracks[r].max.kind == TrackBreadth::Fr) size[r] = std::max(size[r], unit * tracks[r].max.value);
  } else if (H > fixed + 0.01f && stretch) {
    std::vector<size_t> autos;
    for (size_t r = 0; r < n; ++r)
      if (tracks[r].max.kind == TrackBreadth::Auto && !tracks[r].fitContent) autos.push_back(r);
    for (size_t r : autos) size[r] += (H - fixed) / float(autos.size());
  }
  for (float& v : size) v = Clampf(v, 0, kMaxLength);
  return size;
}

// The grid's intrinsic widths: its columns' side by side, each as wide as
// its items need, or its fixed size.
void GridIntrinsic(Box* b, LayoutContext& ctx, float* mn, float* mx) {
  const ComputedStyle& s = *b->style;
  std::vector<Box*> items = GridItems(b);
  int cols = 0, rows = ExplicitGridRows(s);
  std::vector<GridTrack> tracks = GridColumnTracks(s, 0, 0, &cols);
  cols = std::max(cols, 1);
  std::vector<GridCell> cells = PlaceGridItems(s, items, &cols, &rows);
  AddImplicitTracks(tracks, size_t(cols), s.gridAutoColumns.get());
  const float gap = s.columnGap.unit == Length::Px ? s.columnGap.value : 0;
  std::vector<float> cmn, cmx;
  GridColumnNeeds(tracks, cells, gap, ctx, &cmn, &cmx);
  *mn = *mx = gap * float(cols - 1);
  for (size_t i = 0; i < size_t(cols); ++i) {
    const TrackBreadth& t = tracks[i].max;
    if (t.kind == TrackBreadth::Px) cmn[i] = cmx[i] = t.value;
    *mn += cmn[i];
    *mx += cmx[i];
  }
}

// Where justify-content or align-content `how` puts n tracks, items or
// lines in the room `free` left around them: the offset of the first and
// the room added after each.
void Distribute(uint8_t how, float free, size_t n, float* offset, float* between) {
  *offset = *between = 0;
  if (!(free > 0.01f) || n == 0) return;
  switch (how) {
    case 1:
      *offset = free;
      break;
    case 2:
      *offset = free / 2;
      break;
    case 3:
      if (n > 1) *between = free / float(n - 1);
      break;
    case 4:
      *offset = free / float(2 * n), *between = free / float(n);
      break;
    case 5:
      *offset = *between = free / float(n + 1);
      break;
    default:
      break;
  }
}

// The baseline of a box's first line, from the top of its border box; < 0
// when it has none.
float FirstBaseline(const Box* b, int depth = 0) {
  if (b->kind == BoxKind::Lines) {
    for (const LineBox& l : b->lines)
      if (l.height > 0) return l.y + l.baseline;
    return -1;
  }
  if (depth > 200 || b->kind == BoxKind::Image) return -1;
  for (const Box* c : b->children) {
    if (c->IsFloat() || c->IsOutOfFlow()) continue;
    const float f = FirstBaseline(c, depth + 1);
    if (f >= 0) return c->y + f;
  }
  return -1;
}

// An item's alignment across its row (flex: across its line): its own, or
// its container's (0 stretch, 1 start, 2 centre, 3 end, 4 baseline).
uint8_t AlignOf(const Box* c, const ComputedStyle& container) {
  if (c->kind == BoxKind::Lines || c->style->alignSelf == ComputedStyle::kAlignAuto)
    return container.alignItems;
  return c->style->alignSelf;
}

}  // namespace

float LayoutGrid(Box* b, float top, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  const float cw = std::max(0.0f, b->ContentW()), cx = b->ContentX();
  const float colGap = Clampf(s.columnGap.Resolve(cw), 0, cw),
              rowGap = Clampf(s.rowGap.Resolve(cw), 0, kMaxLength);
  std::vector<Box*> items = GridItems(b);
  int cols = 0, rows = ExplicitGridRows(s);
  std::vector<GridTrack> tracks = GridColumnTracks(s, cw, colGap, &cols);
  cols = std::max(cols, 1);
  std::vector<GridCell> cells = PlaceGridItems(s, items, &cols, &rows);
  AddImplicitTracks(tracks, size_t(cols), s.gridAutoColumns.get());
  std::vector<float> widths = GridColumnWidths(tracks, cells, cw, colGap, s.justifyContent == 6, ctx);
  std::vector<float> left(size_t(cols), 0);
  for (size_t i = 1; i < left.size(); ++i) left[i] = left[i - 1] + widths[i - 1] + colGap;
  {
    // the columns in the width they leave, by justify-content
    float offset = 0, between = 0;
    Distribute(s.justifyContent, cw - left.back() - widths.back(), left.size(), &offset, &between);
    for (size_t i = 0; i < left.size(); ++i) left[i] += offset + float(i) * between;
  }
  // each item at its columns' width, then the rows from their heights
  std::vector<float> outerH(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const GridCell& g = cells[i];
    Box* c = g.box;
    const float w = left[size_t(g.col1 - 1)] + widths[size_t(g.col1 - 1)] - left[size_t(g.col0)];
    const float x = cx + left[size_t(g.col0)];
    FloatManager fm;
    if (c->kind == BoxKind::Lines) {
      LayoutLines(c, w, 0, 0, &fm, ctx, true);
      c->w = w;
      c->x = x;
    } else {
      // across its columns an item stretches, or keeps its content's width
      // and lines up by justify-self
      const ComputedStyle& cs = *c->style;
      const uint8_t justify = cs.justifySelf != ComputedStyle::kAlignAuto ? cs.justifySelf : s.justifyItems;
      if (c->kind == BoxKind::Table) {
        ResolveBoxEdges(c, w);
        LayoutTable(c, w, ctx);
      } else if (c->kind == BoxKind::Image || (justify != 0 && cs.width.IsAuto())) {
        LayoutAtomic(c, w, ctx);
      } else {
        WidthBlock(c, w);
        for (int k = 0; k < 4; k += 2)
          if (cs.margin[k].IsAuto()) c->margin[k] = 0;
        LayoutBlock(c, w, 0, 0, &fm, ctx);
      }
      c->x = x + c->margin[3];
      if (justify == 2 || justify == 3) {
        const float outer = c->w + c->margin[3] + cs.margin[1].Resolve(w, 0);
        c->x += std::max(0.0f, justify == 2 ? (w - outer) / 2 : w - outer);
      }
    }
    outerH[i] = c->h + (c->kind == BoxKind::Lines ? 0 : c->margin[0] + c->margin[2]);
  }
  std::vector<GridTrack> rowTracks = s.gridRows ? s.gridRows->tracks : std::vector<GridTrack>();
  AddImplicitTracks(rowTracks, size_t(rows), s.gridAutoRows.get());
  const float H = s.height.unit == Length::Px ? ContentSize(b, s.height, 0, false) : -1;
  std::vector<float> heights = GridRowHeights(rowTracks, cells, outerH, H, rowGap, s.alignContent == 6);
  std::vector<float> rowTop(size_t(rows) + 1, top);
  for (size_t r = 0; r < size_t(rows); ++r) rowTop[r + 1] = rowTop[r] + heights[r] + rowGap;
  float rowBetween = 0;  // the room added between rows
  if (H >= 0 && rows > 0) {
    // the rows in the height they leave, by align-content
    float offset = 0;
    Distribute(s.alignContent, H - (rowTop[size_t(rows)] - rowGap - top), size_t(rows), &offset, &rowBetween);
    for (size_t r = 0; r <= size_t(rows); ++r) rowTop[r] += offset + float(r) * rowBetween;
  }
  // items stretch to their area (their content stays at the top), or align in it
  for (size_t i = 0; i < cells.size(); ++i) {
    const GridCell& g = cells[i];
    Box* c = g.box;
    const float areaH = rowTop[size_t(g.row1)] - rowGap - rowBetween - rowTop[size_t(g.row0)];
    const uint8_t align = AlignOf(c, s);
    if (align == 0 && c->kind == BoxKind::Block && c->style->height.IsAuto())
      c->h = std::max(c->h, areaH - c->margin[0] - c->margin[2]);
    const float outer = c->h + (c->kind == BoxKind::Lines ? 0 : c->margin[0] + c->margin[2]);
    const float dy = align == 2 ? (areaH - outer) / 2 : align == 3 ? areaH - outer : 0;
    c->y = rowTop[size_t(g.row0)] + std::max(0.0f, dy) + (c->kind == BoxKind::Lines ? 0 : c->margin[0]);
  }
  for (Box* c : b->children)
    if (c->IsOutOfFlow()) LayoutOutOfFlow(c, cx, top, ctx);
  return rows ? rowTop[size_t(rows)] - rowGap - rowBetween : top;
}

// ---------------------------------------------------------------------------
// Flex containers. In a row each item starts at its basis (its width, or
// what its content wants), the items share the room left by their grow
// factors, or give up what is missing by their shrink factors down to their
// content's minimum; with wrap, items that do not fit start a new line.
// Items are taken in their `order`; a reversed direction mirrors the line.

namespace {

// Takes the overflow `*free` (negative) back from items first..end by their
// shrink factor times their basis, never below each one's minimum; a few
// rounds, as items that reach their minimum leave the rest to the others.
template <class Items, class MinOf>
void ShrinkFlexItems(Items& items, size_t first, size_t end, float* free, float shrink, MinOf minOf) {
  for (int guard = 0; guard < 32 && *free < -0.01f && shrink > 0; ++guard) {
    float next = 0, left = *free;
    for (size_t i = first; i < end; ++i) {
      auto& it = items[i];
      const float min = minOf(it);
      float weight = it.box->style->flexShrink * it.base;
      if (weight <= 0 || it.size <= min) continue;
      float cut = std::min(it.size - min, -left * weight / shrink);
      it.size -= cut;
      *free += cut;
      if (it.size > min) next += weight;
    }
    shrink = next;
  }
}

struct FlexItem {
  Box* box;
  float base, minW, size;  // outer widths (margins included)
  float edges;             // margins, borders and padding across
  float margins;           // margins across, resolved (auto ones 0)
};

// An item's outer basis: its margins resolved against the container's
// width, negative ones too (a sidebar pulled back over the item before it
// by margin-left: -100% takes no room of the line).
float FlexBasisOf(Box* c, float cw, LayoutContext& ctx, float* minOut, float* edges, float* margins) {
  const ComputedStyle& s = *c->style;
  ComputeIntrinsic(c, ctx);
  *minOut = c->minW;
  *edges = *margins = 0;
  if (c->kind == BoxKind::Lines) return c->maxW;
  ResolveBoxEdges(c, cw);
  const float m = c->margin[1] + c->margin[3];
  *minOut += m;
  *margins = m;
  const float e = c->border[1] + c->border[3] + c->padding[1] + c->padding[3];
  *edges = m + e;
  const Length& basis = !s.flexBasis.IsAuto() ? s.flexBasis : s.width;
  if (!basis.IsAuto() && c->kind != BoxKind::Image) {
    float v = ContentSize(c, basis, cw, true) + e;
    if (!s.minWidth.IsAuto()) *minOut = std::min(*minOut, ContentSize(c, s.minWidth, cw, true) + e + m);
    return v + m;
  }
  return c->maxW + m;
}

// Flex containers in a column: each item is laid out at the container's
// width when it stretches, else at its content's; its height is its basis;
// in a container of a given height the items grow or shrink (no lower than
// their content) and, with wrap, go on in the next column.
float LayoutFlexColumn(Box* b, float top, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  const float cw = std::max(0.0f, b->ContentW()), cx = b->ContentX();
  const float gap = Clampf(s.rowGap.Resolve(cw), 0, kMaxLength),
              lineGap = Clampf(s.columnGap.Resolve(cw), 0, cw);
  float H = -1;  // the given height, if any
  if (s.height.unit == Length::Px) H = ContentSize(b, s.height, 0, false);
  if (H >= 0 && !s.maxHeight.IsAuto() && s.maxHeight.unit == Length::Px)
    H = std::min(H, ContentSize(b, s.maxHeight, 0, false));
  if (H >= 0 && s.minHeight.unit == Length::Px) H = std::max(H, ContentSize(b, s.minHeight, 0, false));
  const bool wrap = s.flexWrap && H >= 0;
  const float minMain = s.minHeight.unit == Length::Px ? ContentSize(b, s.minHeight, 0, false) : 0;
  struct Item {
    Box* box;
    float base, minH, size, width;  // outer heights and width (margins included)
  };
  std::vector<Item> items;
  for (Box* c : GridItems(b)) {
    const uint8_t align = AlignOf(c, s);
    FloatManager fm;
    bool stretch = align == 0 && !wrap;
    if (c->kind == BoxKind::Lines) {
      LayoutLines(c, cw, 0, 0, &fm, ctx, true);
      c->w = cw;
    } else if (c->kind == BoxKind::Image || c->kind == BoxKind::Table) {
      LayoutAtomic(c, cw, ctx);
    } else {
      const ComputedStyle& cs = *c->style;
      if (cs.margin[1].IsAuto() && cs.margin[3].IsAuto()) stretch = false;  // auto margins centre it
      if (stretch || !cs.width.IsAuto()) {
        WidthBlock(c, cw);
        if (cs.width.IsAuto())
          for (int k = 1; k < 4; k += 2)
            if (cs.margin[k].IsAuto()) c->margin[k] = 0;
        for (int k = 0; k < 4; k += 2)
          if (cs.margin[k].IsAuto()) c->margin[k] = 0;
        LayoutBlock(c, cw, 0, 0, &fm, ctx);
      } else {
        LayoutAtomic(c, cw, ctx);
        if (cs.margin[1].IsAuto() && cs.margin[3].IsAuto())
          c->margin[1] = c->margin[3] = std::max(0.0f, (cw - c->w) / 2);
      }
    }
    const bool lines = c->kind == BoxKind::Lines;
    const float mv = lines ? 0 : c->margin[0] + c->margin[2];
    Item it{c, c->h + mv, c->h + mv, 0, c->w + (lines ? 0 : c->margin[1] + c->margin[3])};
    if (!lines) {
      const ComputedStyle& cs = *c->style;
      const float ev = c->border[0] + c->border[2] + c->padding[0] + c->padding[2];
      const bool ownBasis = !cs.flexBasis.IsAuto() && (cs.flexBasis.unit == Length::Px || H >= 0);
      const Length& basis = ownBasis ? cs.flexBasis : cs.height;
      if (!basis.IsAuto() && (basis.unit == Length::Px || H >= 0) && c->kind == BoxKind::Block) {
        float v = (cs.borderBox ? std::max(0.0f, basis.Resolve(H) - ev) : basis.Resolve(H)) + ev + mv;
        it.base = v;
        it.minH = std::min(it.minH, v);
      }
      if (cs.overflowHidden) it.minH = mv + ev;
      if (cs.minHeight.unit == Length::Px) it.minH = ContentSize(c, cs.minHeight, 0, false) + ev + mv;
    }
    it.size = it.base;
    items.push_back(it);
  }
  // the lines (columns) of items; they share the width left between them
  struct Line {
    size_t first, end;
    float used, width;
  };
  std::vector<Line> lines;
  float widths = 0;
  for (size_t first = 0; first < items.size();) {
    Line l{first, first, 0, 0};
    while (l.end < items.size()) {
      float add = items[l.end].base + (l.end > first ? gap : 0);
      if (wrap && l.end > first && l.used + add > H + 0.01f) break;
      l.used += add;
      l.width = std::max(l.width, items[l.end].width);
      ++l.end;
    }
    if (!wrap) l.width = cw;
    widths += l.width + (lines.empty() ? 0 : lineGap);
    lines.push_back(l);
    first = l.end;
  }
  float lineX = cx, lineBetween = 0, bottom = top;
  if (wrap && widths < cw) {
    if (s.alignContent == 6) {
      for (Line& l : lines) l.width += (cw - widths) / float(lines.size());
    } else {
      float offset = 0;
      Distribute(s.alignContent, cw - widths, lines.size(), &offset, &lineBetween);
      lineX += offset;
    }
  }
  for (const Line& l : lines) {
    const size_t first = l.first, end = l.end;
    const float used = l.used, lineW = l.width;
    // (without a height, a min-height in px still gives room to grow into)
    const float mainSize = H >= 0 ? H : std::max(used, minMain);
    float free = mainSize - used;
    float grow = 0, shrink = 0;
    for (size_t i = first; i < end; ++i) {
      grow += items[i].box->style->flexGrow;
      shrink += items[i].box->style->flexShrink * std::max(0.0f, items[i].base);
    }
    if (free > 0.01f && grow > 0) {
      for (size_t i = first; i < end; ++i)
        items[i].size += free * items[i].box->style->flexGrow / std::max(grow, 1.0f);
      free = grow < 1 ? free * (1 - grow) : 0;
    }
    ShrinkFlexItems(items, first, end, &free, shrink, [](const Item& it) { return it.minH; });
    float offset = 0, between = gap, autoMargin = 0;
    const size_t count = end - first;
    int autoMargins = 0;
    for (size_t i = first; i < end; ++i)
      if (items[i].box->kind != BoxKind::Lines)
        autoMargins += items[i].box->style->margin[0].IsAuto() + items[i].box->style->margin[2].IsAuto();
    if (free > 0.01f && autoMargins) {
      autoMargin = free / float(autoMargins);  // auto margins above and below take the room left
    } else {
      float extra = 0;
      Distribute(s.justifyContent, free, count, &offset, &extra);
      between += extra;
    }
    float y = top + offset;
    for (size_t i = first; i < end; ++i) {
      Box* c = items[i].box;
      const bool lines = c->kind == BoxKind::Lines;
      const float mt = lines ? 0 : c->margin[0], mb = lines ? 0 : c->margin[2];
      const float ml = lines ? 0 : c->margin[3], mr = lines ? 0 : c->margin[1];
      if (!lines) c->h = std::max(0.0f, items[i].size - mt - mb);
      const uint8_t align = AlignOf(c, s);
      if (align == 0 && wrap && c->kind == BoxKind::Block && c->style->width.IsAuto())
        c->w = std::max(c->w, lineW - ml - mr);
      const float outerW = c->w + ml + mr;
      const float dx = align == 2 ? (lineW - outerW) / 2 : align == 3 ? lineW - outerW : 0;
      c->x = lineX + std::max(0.0f, dx) + ml;
      const bool autoTop = !lines && c->style->margin[0].IsAuto(),
                 autoBottom = !lines && c->style->margin[2].IsAuto();
      if (autoTop) y += autoMargin;
      c->y = y + mt;
      if (s.flexReverse) c->y = 2 * top + mainSize - (y + items[i].size) + mt;  // from the bottom
      y += items[i].size + between + (autoBottom ? autoMargin : 0);
    }
    bottom = std::max(bottom, top + mainSize);
    lineX += lineW + lineGap + lineBetween;
  }
  if (s.flexWrapReverse)
    for (const Item& it : items) {
      // the lines from the right
      Box* c = it.box;
      const bool text = c->kind == BoxKind::Lines;
      const float ml = text ? 0 : c->margin[3], mr = text ? 0 : c->margin[1];
      c->x = 2 * cx + cw - (c->x - ml) - (c->w + ml + mr) + ml;
    }
  for (Box* c : b->children)
    if (c->IsOutOfFlow()) LayoutOutOfFlow(c, cx, top, ctx);
  return bottom;
}

}  // namespace

float LayoutFlex(Box* b, float top, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  if (s.flexColumn) return LayoutFlexColumn(b, top, ctx);
  const float cw = std::max(0.0f, b->ContentW()), cx = b->ContentX();
  const float gap = Clampf(s.columnGap.Resolve(cw), 0, cw),
              rowGap = Clampf(s.rowGap.Resolve(cw), 0, kMaxLength);
  std::vector<FlexItem> items;
  for (Box* c : GridItems(b)) {
    FlexItem it{c, 0, 0, 0, 0, 0};
    it.base = FlexBasisOf(c, cw, ctx, &it.minW, &it.edges, &it.margins);
    it.size = it.base;
    items.push_back(it);
  }
  float y = top;
  size_t first = 0;
  struct Line {
    size_t first, end;
    float top, height;
  };
  std::vector<Line> lines;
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
      shrink += items[i].box->style->flexShrink * std::max(0.0f, items[i].base);
    }
    for (int guard = 0; guard < 32 && free > 0.01f && grow > 0; ++guard) {
      for (size_t i = first; i < end; ++i) items[i].size += free * items[i].box->style->flexGrow / grow;
      free = 0;
    }
    // shrinking: by shrink factor times basis, never below the minimum
    ShrinkFlexItems(items, first, end, &free, shrink, [](const FlexItem& it) { return it.minW; });
    // the room left goes to auto margins, else between or around the items
    float offset = 0, between = gap, autoMargin = 0;
    const size_t count = end - first;
    int autoMargins = 0;
    for (size_t i = first; i < end; ++i)
      if (items[i].box->kind != BoxKind::Lines)
        autoMargins += items[i].box->style->margin[1].IsAuto() + items[i].box->style->margin[3].IsAuto();
    if (free > 0.01f && autoMargins) {
      autoMargin = free / float(autoMargins);
    } else {
      float extra = 0;
      Distribute(s.justifyContent, free, count, &offset, &extra);
      between += extra;
    }
    // lay each item out at its width, then place the line
    float lineH = 0;
    for (size_t i = first; i < end; ++i) {
      Box* c = items[i].box;
      const float w = std::max(0.0f, items[i].size - items[i].margins);
      FloatManager fm;
      if (c->kind == BoxKind::Lines) {
        LayoutLines(c, w, 0, 0, &fm, ctx, true);
        c->w = w;
      } else if (c->kind == BoxKind::Image || c->kind == BoxKind::Table) {
        LayoutAtomic(c, cw, ctx);
      } else {
        ResolveBoxEdges(c, cw);
        for (int k = 0; k < 4; ++k)
          if (c->style->margin[k].IsAuto()) c->margin[k] = 0;
        c->w = w;
        LayoutBlock(c, cw, 0, 0, &fm, ctx);
      }
      lineH = std::max(lineH, c->h + (c->kind == BoxKind::Lines ? 0 : c->margin[0] + c->margin[2]));
    }
    // items aligned by baseline share the line's: the lowest first baseline
    std::vector<float> baseline(end - first, -1);
    float maxAbove = 0, maxBelow = 0;
    for (size_t i = first; i < end; ++i) {
      Box* c = items[i].box;
      if (AlignOf(c, s) != 4) continue;
      const bool lines = c->kind == BoxKind::Lines;
      const float mt = lines ? 0 : c->margin[0], outer = c->h + (lines ? 0 : c->margin[0] + c->margin[2]);
      const float b0 = FirstBaseline(c);
      baseline[i - first] = mt + (b0 >= 0 ? b0 : c->h);
      maxAbove = std::max(maxAbove, baseline[i - first]);
      maxBelow = std::max(maxBelow, outer - baseline[i - first]);
    }
    lineH = std::max(lineH, maxAbove + maxBelow);
    if (!s.height.IsAuto() && s.height.unit == Length::Px && !s.flexWrap)
      lineH = std::max(lineH, ContentSize(b, s.height, 0, false));
    if (s.minHeight.unit == Length::Px && !s.flexWrap)
      lineH = std::max(lineH, ContentSize(b, s.minHeight, 0, false));
    float x = cx + offset;
    for (size_t i = first; i < end; ++i) {
      Box* c = items[i].box;
      const bool lines = c->kind == BoxKind::Lines;
      const float mt = lines ? 0 : c->margin[0], mb = lines ? 0 : c->margin[2];
      const uint8_t align = AlignOf(c, s);
      const bool autoTop = !lines && c->style->margin[0].IsAuto(),
                 autoBottom = !lines && c->style->margin[2].IsAuto();
      if (align == 0 && c->kind == BoxKind::Block && c->style->height.IsAuto() && !autoTop && !autoBottom)
        c->h = std::max(c->h, lineH - mt - mb);
      float dy = align == 2 ? (lineH - c->h - mt - mb) / 2 : align == 3 ? lineH - c->h - mt - mb : 0;
      if (align == 4) dy = maxAbove - baseline[i - first];
      if (autoTop || autoBottom) {
        // auto margins above or below take the room the line leaves
        const float room = lineH - c->h - mt - mb;
        dy = autoTop && autoBottom ? room / 2 : autoTop ? room : 0;
      }
      if (!lines && c->style->margin[3].IsAuto()) x += autoMargin;
      c->x = x + (lines ? 0 : c->margin[3]);
      c->y = y + mt + std::max(0.0f, dy);
      x += items[i].size + between;
      if (!lines && c->style->margin[1].IsAuto()) x += autoMargin;
      if (s.flexReverse) {
        // from the right edge: the line mirrored
        const float ml = lines ? 0 : c->margin[3], mr = lines ? 0 : c->margin[1];
        c->x = 2 * cx + cw - (c->x - ml) - (c->w + ml + mr) + ml;
      }
    }
    lines.push_back(Line{first, end, y, lineH});
    y += lineH + (end < items.size() ? rowGap : 0);
    first = end;
  }
  // in a given height the lines share the room left (align-content: they
  // stretch unless told otherwise); wrap-reverse turns them upside down
  const float H = s.height.unit == Length::Px ? ContentSize(b, s.height, 0, false) : -1;
  if (s.flexWrap && H > y - top + 0.01f && !lines.empty()) {
    const float free = H - (y - top);
    float offset = 0, between = 0;
    const float grow = s.alignContent == 6 ? free / float(lines.size()) : 0;
    Distribute(s.alignContent, free, lines.size(), &offset, &between);
    for (size_t k = 0; k < lines.size(); ++k) {
      const float shift = offset + float(k) * (between + grow);
      for (size_t i = lines[k].first; i < lines[k].end; ++i) {
        Box* c = items[i].box;
        c->y += shift;
        if (c->kind == BoxKind::Lines || grow <= 0) continue;
        const uint8_t align = AlignOf(c, s);
        if (align == 0 && c->kind == BoxKind::Block && c->style->height.IsAuto() &&
            !c->style->margin[0].IsAuto() && !c->style->margin[2].IsAuto())
          c->h += grow;
        else if (align == 2)
          c->y += grow / 2;
        else if (align == 3)
          c->y += grow;
      }
    }
    y = top + H;
  }
  if (s.flexWrapReverse) {
    const float cross = y - top;
    for (const FlexItem& it : items) {
      Box* c = it.box;
      const bool text = c->kind == BoxKind::Lines;
      const float mt = text ? 0 : c->margin[0], mb = text ? 0 : c->margin[2];
      c->y = 2 * top + cross - (c->y - mt) - (c->h + mt + mb) + mt;
    }
  }
  for (Box* c : b->children)
    if (c->IsOutOfFlow()) LayoutOutOfFlow(c, cx, top, ctx);
  return y;
}

// ---------------------------------------------------------------------------
// Block layout

namespace {

void LayoutListMarker(Box* b, LayoutContext& ctx) {
  if (b->markerBox) LayoutAtomic(b->markerBox, b->w, ctx);
}

}  // namespace

// CSS 2.1 9.5: the border box of a formatting-context root does not
// overlap floats; where it does not fit beside them (fits(room) false) it
// moves down past them. Returns its y and the free band [*l, *r] there, all
// relative to the parent's content box at (cx0, foy) in the floats' space.
template <class Fits>
float BesideFloats(const FloatManager& fm, float y, float h, float cx0, float foy, float cw, float* l,
                   float* r, Fits fits) {
  for (int guard = 0;; ++guard) {
    fm.Available(foy + y, h, cx0, cx0 + cw, l, r);
    *l -= cx0;
    *r -= cx0;
    if ((*l <= 0 && *r >= cw) || fits(*r - *l) || guard > 1000) return y;
    float next = fm.NextBottom(foy + y, h);
    if (next <= foy + y) return y;
    y = next - foy;
  }
}

// Lays out the content of b, whose width and horizontal edges are resolved
// and whose border box sits at (ox, oy) in the coordinates of fm.
void LayoutBlock(Box* b, float cb, float ox, float oy, FloatManager* outerFm, LayoutContext& ctx) {
  (void)cb;
  const ComputedStyle& s = *b->style;
  FloatManager ownFm;
  FloatManager* fm = outerFm;
  float fox = ox, foy = oy;  // b's origin in fm's coordinates
  bool bfc = EstablishesBfc(b);
  if (bfc && b->parent) {
    fm = &ownFm;
    fox = foy = 0;
  }
  const float cw = std::max(0.0f, b->ContentW());
  const float cx = b->ContentX();
  const float top = b->ContentY();
  float cursor = top;
  MarginPair ms;
  bool first = true;
  const bool quirkEdges = ctx.quirks && (b->kind == BoxKind::Cell || IsBody(b));
  bool absorbTop = CollapsesTop(b) || quirkEdges;
  bool firstLines = true;
  LayoutListMarker(b, ctx);

  if (s.grid) {
    cursor = LayoutGrid(b, top, ctx);
    first = false;
  } else if (s.flex) {
    cursor = LayoutFlex(b, top, ctx);
    first = false;
  }
  static const std::vector<Box*> kLaidOut;
  for (Box* c : s.grid || s.flex ? kLaidOut : b->children) {
    if (c->IsOutOfFlow()) {
      LayoutOutOfFlow(c, cx, cursor + ms.value(), ctx);
      continue;
    }
    if (c->IsFloat()) {
      LayoutAtomic(c, cw, ctx);
      float mw = c->w + c->margin[1] + c->margin[3], mh = c->h + c->margin[0] + c->margin[2];
      float px, py;
      fm->place(mw, mh, c->style->floating == FloatKind::Left, foy + cursor + ms.value(), fox + cx,
                fox + cx + cw, &px, &py, c->style->clear);
      c->x = px - fox + c->margin[3];
      c->y = py - foy + c->margin[0];
      continue;
    }
    if (c->kind == BoxKind::Lines) {
      if (c->items.empty()) continue;
      c->x = cx;
      c->y = cursor + ms.value();
      fm->Prune(foy + c->y);
      LayoutLines(c, cw, fox + c->x, foy + c->y, fm, ctx, firstLines);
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
      ResolveBoxEdges(c, cw);
      top.add(c->margin[0]);
    } else if (c->kind == BoxKind::Image) {
      LayoutAtomic(c, cw, ctx);
      top.add(c->margin[0]);
    } else {
      WidthBlock(c, cw);
      top = TopChain(c, ctx.quirks);
    }
    MarginPair m = ms;
    if (!(first && absorbTop)) m.add(top);
    float y = cursor + m.value();
    if (c->style->clear != ClearKind::None) {
      float cl = fm->Clearance(c->style->clear) - foy;
      if (cl > y) y = cl;
    }
    if (c->kind == BoxKind::Table) {
      // tables sit beside floats where they fit (an auto width shrinks to
      // the room, down to the table's minimum), else below them
      LayoutTable(c, cw, ctx);
      const bool autoWidth = c->style->width.IsAuto();
      if (autoWidth) ComputeIntrinsic(c, ctx);
      float l, r;
      y = BesideFloats(*fm, y, std::max(c->h, 1.0f), fox + cx, foy, cw, &l, &r, [&](float room) {
        float m = c->margin[1] + c->margin[3];
        return (autoWidth ? c->minW : c->w) + m <= room;
      });
      float room = r - l;
      if (autoWidth && room < cw) LayoutTable(c, room, ctx);
      const ComputedStyle& ts = *c->style;
      float mx = l + c->margin[3];
      float rest = room - c->w - c->margin[1] - c->margin[3];
      if (ts.margin[3].IsAuto() && ts.margin[1].IsAuto())
        mx = l + std::max(0.0f, (room - c->w) / 2);
      else if (ts.margin[3].IsAuto())
        mx = l + std::max(0.0f, room - c->w - c->margin[1]);
      else if (b->style->blockAlign && rest > 0)
        mx += b->style->blockAlign == 1 ? rest / 2 : rest;
      c->x = cx + mx;
      c->y = y;
    } else if (c->kind == BoxKind::Image) {
      c->x = cx + c->margin[3];
      c->y = y;
    } else {
      c->x = cx + c->margin[3];
      c->y = y;
      if (c->style->overflowHidden || c->style->flex || c->style->grid) {
        // a formatting-context root next to floats (overflow other than
        // visible, a flex or grid container) is narrowed by them; one of a
        // given width that does not fit moves below them
        float l, r;
        const float need = c->style->width.IsAuto() ? 0 : c->w + c->margin[1] + c->margin[3];
        y = BesideFloats(*fm, y, 1, fox + cx, foy, cw, &l, &r, [&](float room) { return need <= room; });
        c->y = y;
        if (l > 0 || r < cw) {
          float room = std::max(0.0f, r - l);
          WidthBlock(c, room);
          c->x = cx + l + c->margin[3];
        }
      }
      fm->Prune(foy + y);
      LayoutBlock(c, cw, fox + c->x, foy + c->y, fm, ctx);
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
  bool throughBottom = CollapsesBottom(b) && b->parent;
  if (quirkEdges) ms = MarginPair();  // the last child's bottom margin is dropped
  if (throughBottom)
    out.add(ms);
  else
    contentH += ms.value();
  if (bfc) contentH = std::max(contentH, fm->bottom() - foy - top);
  contentH = std::max(0.0f, contentH);
  if (b->kind != BoxKind::Cell) {  // the table sizes its cells
    if (s.height.unit == Length::Px) contentH = ContentSize(b, s.height, 0, false);
    if (!s.maxHeight.IsAuto() && s.maxHeight.unit == Length::Px)
      contentH = std::min(contentH, ContentSize(b, s.maxHeight, 0, false));
    if (s.minHeight.unit == Length::Px) contentH = std::max(contentH, ContentSize(b, s.minHeight, 0, false));
  }
  contentH = Clampf(contentH, 0, 100.0f * kMaxLength);
  b->h = contentH + top + b->padding[2] + b->border[2];
  b->collapsedBottomPos = out.pos;
  b->collapsedBottomNeg = out.neg;
  b->emptyCollapsible = b->kind == BoxKind::Block && first && b->h == 0 && CollapsesTop(b) && throughBottom &&
                        b->text.empty() && !b->markerBox;
  if (b->emptyCollapsible) {
    // top and bottom margins collapse into one
    out.add(b->margin[0]);
    b->collapsedBottomPos = out.pos;
    b->collapsedBottomNeg = out.neg;
  }
}

float LayoutDocument(Box* root, float width, LayoutContext& ctx) {
  width = Clampf(width, 1, kMaxLength);
  ctx.layoutWidth = width;
  WidthBlock(root, width);
  root->x = root->margin[3];
  root->y = root->margin[0];
  FloatManager fm;
  LayoutBlock(root, width, root->x, root->y, &fm, ctx);
  PlacePositioned(root, ctx.viewportHeight, ctx);
  return std::max(root->y + root->h + root->margin[2], fm.bottom());
}

}  // namespace layout
}  // namespace tw
