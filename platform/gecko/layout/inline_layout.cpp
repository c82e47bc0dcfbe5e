// inline_layout.cpp - inline formatting (CSS 2.1 9.4.2, 10.8): line
// breaking at spaces and around atomic inlines, forced breaks, floats met in
// the text, vertical alignment in line boxes, text-align and text-indent.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "layout/layout_internal.h"

namespace tw {
namespace layout {

namespace {

bool IsCjk(char16_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool NoBreakBefore(char16_t c) {
  static const char16_t kClose[] =
      u"\u3001\u3002\uFF0C\uFF0E\u30FB\uFF1A\uFF1B\uFF1F\uFF01\uFF09\u300D\u300F"
      u"\u3011\u3015\u3009\u300B\u30FC\u3063\u30C3\u3083\u3085\u3087\u30E3\u30E5"
      u"\u30E7\u3041\u3043\u3045\u3047\u3049\u30A1\u30A3\u30A5\u30A7\u30A9\uFF61"
      u"\uFF63\uFF64\u309B\u309C\u301F)]},.;:!?%";
  for (const char16_t* p = kClose; *p; ++p)
    if (*p == c) return true;
  return false;
}

bool NoBreakAfter(char16_t c) {
  static const char16_t kOpen[] = u"\uFF08\u300C\u300E\u3010\u3014\u3008\u300A\u301D\uFF62([{$";
  for (const char16_t* p = kOpen; *p; ++p)
    if (*p == c) return true;
  return false;
}

}  // namespace

// Between printable ASCII characters a browser breaks after a hyphen or a
// question mark (not before closing punctuation), and before an opening
// bracket after other punctuation ("get<T>(x)" breaks before "(").
namespace {

// The sets of printable ASCII characters the rules below name, as bits of
// one table (a line of text asks for every pair of its characters).
enum AsciiSet : uint8_t {
  kBreaksBeforeOpening = 1,  // punctuation after which an opening bracket may start a line
  kOpening = 2,
  kStaysAfterHyphen = 4,    // no break between a hyphen and these
  kStaysAfterQuestion = 8,  // nor between a question mark and these
};

struct AsciiSets {
  uint8_t bits[128] = {};
  constexpr AsciiSets() {
    Add(u"!\"#%&)*+,.:;=>\\]|}~", kBreaksBeforeOpening);
    Add(u"(<[{", kOpening);
    Add(u"!$),./:;?]}", kStaysAfterHyphen);
    Add(u"!\"'),./:;?]}", kStaysAfterQuestion);
  }
  constexpr void Add(const char16_t* set, uint8_t bit) {
    for (; *set; ++set) bits[*set] |= bit;
  }
};
constexpr AsciiSets kAsciiSets;

}  // namespace

bool AsciiBreak(char16_t before, char16_t a, char16_t b) {
  auto in = [](char16_t c, AsciiSet set) { return c < 128 && (kAsciiSets.bits[c] & set) != 0; };
  auto alnum = [](char16_t c) {
    return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
  };
  if (a == u'-') {
    // a minus sign stays with its number; "ABC-123" and "12-34" may break
    if (b >= u'0' && b <= u'9') return alnum(before);
    return !in(b, kStaysAfterHyphen);
  }
  if (a == u'?') return !in(b, kStaysAfterQuestion);
  return in(a, kBreaksBeforeOpening) && in(b, kOpening);
}

bool BreakBetween(char16_t before, char16_t a, char16_t b) {
  if (a > 0x20 && a < 0x7F && b > 0x20 && b < 0x7F) return AsciiBreak(before, a, b);
  if (!IsCjk(a) && !IsCjk(b)) return false;
  return !NoBreakBefore(b) && !NoBreakAfter(a);
}

namespace {

bool Wraps(WhiteSpace ws) {
  return ws == WhiteSpace::Normal || ws == WhiteSpace::PreWrap || ws == WhiteSpace::PreLine;
}
bool Collapses(WhiteSpace ws) {
  return ws == WhiteSpace::Normal || ws == WhiteSpace::Nowrap || ws == WhiteSpace::PreLine;
}

float EdgeOf(const ComputedStyle& s, int side, float cb) {
  return std::max(0.0f, s.borderWidth[side]) + s.padding[side].Resolve(cb, 0) + s.margin[side].Resolve(cb, 0);
}

// Distance from the top of block b's border box to the baseline of its last
// line box, or -1 when it has none (CSS 2.1 10.8.1: the baseline of an
// inline-block). Bounded by the box tree's depth.
float LastBaseline(const Box* b) {
  if (b->kind != BoxKind::Block || b->style->overflowHidden) return -1;
  for (size_t i = b->children.size(); i-- > 0;) {
    const Box* c = b->children[i];
    if (c->IsFloat()) continue;
    if (c->kind == BoxKind::Lines) {
      for (size_t k = c->Lines().size(); k-- > 0;)
        if (c->Lines()[k].height > 0) return c->y + c->Lines()[k].y + c->Lines()[k].baseline;
      continue;
    }
    float r = LastBaseline(c);
    if (r >= 0) return c->y + r;
  }
  return -1;
}

class LineBuilder {
 public:
  LineBuilder(Box* lb, float width, float ox, float oy, FloatManager* fm, LayoutContext& ctx, bool first)
      : lb_(lb),
        width_(width),
        ox_(ox),
        oy_(oy),
        fm_(fm),
        ctx_(ctx),
        firstInBlock_(first),
        lists_(TakeLists(ctx)),
        cur_(lists_->line),
        group_(lists_->group),
        spans_(lists_->open),
        lineSpans_(lists_->lineSpans),
        pendingFloats_(lists_->pendingFloats),
        positioned_(lists_->positioned),
        openItems_(lists_->openItems),
        frags_(lists_->frags),
        allSpans_(lists_->spans),
        built_(lists_->built) {
    const ComputedStyle& s = *lb->style;
    blockFont_ = ctx.fonts->Get(s);
    strut_ = LineHeightOf(s, blockFont_);
    if (first) indent_ = s.textIndentPct >= 0 ? width * s.textIndentPct / 100 : s.textIndent;
    cur_.clear();
    group_.clear();
    frags_.clear();
    allSpans_.clear();
    built_.clear();
    pendingFloats_.clear();
    positioned_.clear();
    openItems_.clear();
  }
  ~LineBuilder() {
    try {
      ctx_.spareLists.push_back(std::move(lists_));
    } catch (const std::bad_alloc&) {
      // (the lists go with the builder)
    }
  }
  LineBuilder(const LineBuilder&) = delete;
  LineBuilder& operator=(const LineBuilder&) = delete;

  void Run();

 private:
  static std::unique_ptr<LayoutContext::LineLists> TakeLists(LayoutContext& ctx) {
    if (ctx.spareLists.empty()) return std::unique_ptr<LayoutContext::LineLists>(new LayoutContext::LineLists());
    std::unique_ptr<LayoutContext::LineLists> l = std::move(ctx.spareLists.back());
    ctx.spareLists.pop_back();
    return l;
  }
  void StartLine();
  void PlaceGroup();
  // forced: ended by a forced break; last: the last line of the container
  // (neither is justified)
  void FinishLine(bool forced, bool last = false);
  void SetLineHeight(bool forced, LayoutContext::BuiltLine* line);
  void CollectSpans(LayoutContext::BuiltLine* line);
  // Gives the container its lines, in one block with their pieces.
  void StoreLines();
  // The fragment is made in its place in the group: one built aside field
  // by field and copied in whole is read back before its fields' writes
  // have landed, a stall on each of hundreds of thousands.
  void AddToGroup(Fragment::Kind kind, uint32_t item, float w, uint32_t start = 0, uint32_t len = 0,
                  bool space = false) {
    Fragment& f = group_.emplace_back();
    f.kind = kind;
    f.space = space;
    f.item = item;
    f.start = start;
    f.len = len;
    f.x = groupW_;
    f.w = w;
    groupW_ += w;
  }
  void AddText(uint32_t item, size_t b, size_t e, float w, bool space) {
    AddToGroup(Fragment::Text, item, w, uint32_t(b), uint32_t(e - b), space);
  }
  bool LineHasContent() const {
    for (const Fragment& f : cur_)
      if (!f.space || f.kind != Fragment::Text) return true;
    return false;
  }
  void PlaceFloat(Box* box, bool laidOut = false);
  bool PlaceFloatOnLine(Box* box);

  Box* lb_;
  float width_, ox_, oy_;
  FloatManager* fm_;
  LayoutContext& ctx_;
  bool firstInBlock_;
  FontEntry* blockFont_;
  float strut_;
  float indent_ = 0;

  float y_ = 0;  // top of the current line
  float left_ = 0, right_ = 0;
  float x_ = 0;  // next x on the current line (relative to left_)
  bool lineStarted_ = false;
  bool firstLine_ = true;
  float groupW_ = 0;
  // Its lists, lent by the context for its work (see LineLists).
  std::unique_ptr<LayoutContext::LineLists> lists_;
  std::vector<Fragment>& cur_;
  std::vector<Fragment>& group_;
  std::vector<InlineSpan>& spans_;      // inline boxes open while a line is finished
  std::vector<InlineSpan>& lineSpans_;  // the finished line's parts of them
  std::vector<Box*>& pendingFloats_;
  std::vector<Box*>& positioned_;     // positioned boxes met on the current line (placed once it is)
  std::vector<uint32_t>& openItems_;  // inline boxes open at the start of the current line
  // The finished lines and their fragments and spans, given to the
  // container at the end (StoreLines).
  std::vector<Fragment>& frags_;
  std::vector<InlineSpan>& allSpans_;
  std::vector<LayoutContext::BuiltLine>& built_;
};

void LineBuilder::StartLine() {
  if (lineStarted_) return;
  lineStarted_ = true;
  fm_->Available(oy_ + y_, strut_, ox_, ox_ + width_, &left_, &right_);
  left_ -= ox_;
  right_ -= ox_;
  x_ = firstLine_ ? indent_ : 0;
}

void LineBuilder::PlaceFloat(Box* box, bool laidOut) {
  if (!laidOut) LayoutAtomic(box, width_, ctx_);
  float mw = box->w + box->Margin(1) + box->Margin(3), mh = box->h + box->Margin(0) + box->Margin(2);
  float px, py;
  fm_->Place(mw, mh, box->style->floating == FloatKind::Left, oy_ + y_, ox_, ox_ + width_, &px, &py,
             box->style->clear);
  box->x = px - ox_ + box->Margin(3);
  box->y = py - oy_ + box->Margin(0);
}

// A float met after content on a line goes on that line, at its top, when
// it fits beside what the line holds (as a browser places it; a right
// float after a bar's links stays on the bar); what the line holds then
// sits beside it. False when it has to wait for the line's end: it does not
// fit, an earlier float waits already, or it clears a float reaching lower.
bool LineBuilder::PlaceFloatOnLine(Box* box) {
  LayoutAtomic(box, width_, ctx_);
  if (!pendingFloats_.empty()) return false;
  const float top = oy_ + y_;
  if (fm_->Clearance(box->style->clear) > top) return false;
  float mw = box->w + box->Margin(1) + box->Margin(3), mh = box->h + box->Margin(0) + box->Margin(2);
  float used = x_;  // without the line's trailing collapsible space
  for (size_t i = cur_.size(); i-- > 0;) {
    const Fragment& f = cur_[i];
    if (f.kind != Fragment::Text || !f.space || !Collapses(lb_->Items()[f.item].style->whiteSpace)) break;
    used -= f.w;
  }
  float l, r;
  fm_->Available(top, std::max(mh, strut_), ox_, ox_ + width_, &l, &r);
  if (used + mw > r - l + 0.01f) return false;
  PlaceFloat(box, true);
  fm_->Available(top, strut_, ox_, ox_ + width_, &left_, &right_);
  left_ -= ox_;
  right_ -= ox_;
  return true;
}

void LineBuilder::PlaceGroup() {
  if (group_.empty()) return;
  StartLine();
  if (LineHasContent() && x_ + groupW_ > right_ - left_ + 0.01f) {
    FinishLine(false);
    StartLine();
  }
  if (!LineHasContent()) {
    // collapsible white space at the start of a line goes away
    bool allSpace = true;
    for (const Fragment& f : group_)
      if (!(f.kind == Fragment::Text && f.space && Collapses(lb_->Items()[f.item].style->whiteSpace)))
        allSpace = false;
    if (allSpace) {
      group_.clear();
      groupW_ = 0;
      return;
    }
  }
  // a line narrowed by floats that cannot take the group moves below them
  for (int guard = 0; guard < 1000 && !LineHasContent() && x_ + groupW_ > right_ - left_ + 0.01f &&
                      (left_ > 0 || right_ < width_);
       ++guard) {
    float next = fm_->NextBottom(oy_ + y_, strut_);
    if (next >= 0) next -= oy_;
    if (next <= y_) break;
    y_ = next;
    lineStarted_ = false;
    StartLine();
  }
  for (const Fragment& f : group_) {
    cur_.push_back(f);  // (moved, then shifted: see AddToGroup)
    cur_.back().x += x_;
  }
  x_ += groupW_;
  group_.clear();
  groupW_ = 0;
}

// The line's baseline and height from what it holds: the strut of its
// block's font (which a line without text may go without, a quirk), its
// text, its atomic boxes by their vertical alignment, and its inline boxes
// with vertical padding or borders. A line that shows nothing is 0 tall.
void LineBuilder::SetLineHeight(bool forced, LayoutContext::BuiltLine* line) {
  // (the words of one text share their style and shift: the last answer
  // serves the run of them)
  const ComputedStyle* lastStyle = nullptr;
  float lastShift = 0, lastA = 0, lastD = 0;
  auto halfLeading = [&](const ComputedStyle& s, float shift, float* a, float* d) {
    if (&s == lastStyle && shift == lastShift) {
      *a = lastA;
      *d = lastD;
      return;
    }
    FontEntry* f = ctx_.fonts->Get(s);
    float lh = LineHeightOf(s, f);
    float asc = f->metrics.ascent, desc = f->metrics.descent;
    // the leading above the text in whole pixels, the rest below it, as a
    // browser splits it: where fonts of other heights share a line, the
    // line comes out as tall as in a browser's
    float lead = lh - (asc + desc), above = std::floor(lead / 2);
    *a = asc + above + shift;
    *d = desc + lead - above - shift;
    lastStyle = &s;
    lastShift = shift;
    lastA = *a;
    lastD = *d;
  };
  bool text = forced || !ctx_.lineHeightQuirk;
  for (size_t i = 0; i < cur_.size() && !text; ++i)
    text = cur_[i].kind == Fragment::Text &&
           (!cur_[i].space || !Collapses(lb_->Items()[cur_[i].item].style->whiteSpace));
  float A = 0, D = 0;
  if (text) halfLeading(*lb_->style, 0, &A, &D);
  bool visible = forced;
  float topBottomH = 0;
  for (const Fragment& f : cur_) {
    const InlineItem& it = lb_->Items()[f.item];
    float a = 0, d = 0;
    if (f.kind == Fragment::Text) {
      halfLeading(*it.style, it.shift, &a, &d);
      if (!f.space) visible = true;
    } else if (f.kind == Fragment::Atomic) {
      visible = true;
      Box* b = it.box;
      float H = b->h + b->Margin(0) + b->Margin(2);
      VAlign va = b->style->verticalAlign;
      if (va == VAlign::Top || va == VAlign::Bottom) {
        topBottomH = std::max(topBottomH, H);
        continue;
      }
      if (va == VAlign::Middle) {
        float xh = blockFont_->metrics.xHeight;
        a = H / 2 + xh / 2;
        d = H - a;
      } else if (va == VAlign::TextTop) {
        a = blockFont_->metrics.ascent;
        d = H - a;
      } else {
        float shift = it.shift + (va == VAlign::Length ? b->style->verticalAlignPx : 0);
        float base = LastBaseline(b);
        float above = base >= 0 ? b->Margin(0) + base : H;  // inline-blocks sit on their last line
        a = above + shift;
        d = H - above - shift;
      }
    } else {
      // without text, only inline boxes with vertical padding or borders
      // keep their line height
      const ComputedStyle& is = *it.style;
      if (text || is.borderWidth[0] > 0 || is.borderWidth[2] > 0 || is.padding[0].value > 0 ||
          is.padding[2].value > 0)
        halfLeading(is, it.shift, &a, &d);
      if (f.w > 0) visible = true;
    }
    A = std::max(A, a);
    D = std::max(D, d);
  }
  if (!visible) {
    A = D = 0;
  }
  line->baseline = A;
  line->height = std::max(A + D, topBottomH);
  if (!visible) line->height = 0;
}

// The parts of inline boxes on the line (one opened on an earlier line goes
// on from the line's start; one still open at its end goes to the line's
// end, and on to the next), in the order the boxes open. They are gathered
// aside and sorted there, then added to the container's spans (see
// StoreLines).
void LineBuilder::CollectSpans(LayoutContext::BuiltLine* line) {
  std::vector<InlineSpan>& stack = spans_;
  std::vector<InlineSpan>& done = lineSpans_;
  stack.clear();
  done.clear();
  float lineStartX = cur_.empty() ? left_ : cur_.front().x;
  float lineEndX = cur_.empty() ? left_ : cur_.back().x + cur_.back().w;
  for (uint32_t item : openItems_) {
    InlineSpan& s = stack.emplace_back();  // (in place: see AddToGroup)
    s.item = item;
    s.x0 = lineStartX;
  }
  for (const Fragment& f : cur_) {
    if (f.kind == Fragment::Open) {
      InlineSpan& s = stack.emplace_back();  // (in place: see AddToGroup)
      s.item = f.item;
      s.x0 = f.x;
      s.first = true;
    } else if (f.kind == Fragment::Close) {
      // find the matching open box (normally the innermost)
      const ElementInfo* e = lb_->Items()[f.item].element;
      for (size_t k = stack.size(); k-- > 0;) {
        if (lb_->Items()[stack[k].item].element == e) {
          done.push_back(stack[k]);
          InlineSpan& s = done.back();
          s.x1 = f.x + f.w;
          s.last = true;
          stack.erase(stack.begin() + long(k));
          break;
        }
      }
    }
  }
  openItems_.clear();
  for (const InlineSpan& s : stack) {
    done.push_back(s);
    done.back().x1 = lineEndX;
    openItems_.push_back(s.item);
  }
  // in the order the boxes open: an inner box paints over its parent (an
  // insertion sort, stable: a line has few spans, mostly in order already)
  for (size_t i = 1; i < done.size(); ++i) {
    const InlineSpan s = done[i];
    size_t k = i;
    for (; k > 0 && s.item < done[k - 1].item; --k) done[k] = done[k - 1];
    done[k] = s;
  }
  line->span0 = uint32_t(allSpans_.size());
  line->spans = uint32_t(done.size());
  allSpans_.insert(allSpans_.end(), done.begin(), done.end());
}

void LineBuilder::StoreLines() {
  LineList& lines = lb_->Content().lines;
  const LineList::Room room = lines.Reset(built_.size(), frags_.size(), allSpans_.size());
  // (all trivially copyable: copied into the raw room)
  if (!frags_.empty()) std::memcpy(static_cast<void*>(room.frags), frags_.data(), frags_.size() * sizeof(Fragment));
  if (!allSpans_.empty())
    std::memcpy(static_cast<void*>(room.spans), allSpans_.data(), allSpans_.size() * sizeof(InlineSpan));
  for (size_t i = 0; i < built_.size(); ++i) {
    const LayoutContext::BuiltLine& b = built_[i];
    LineBox* l = new (room.lines + i) LineBox();
    l->y = b.y;
    l->height = b.height;
    l->baseline = b.baseline;
    l->frags = LinePieces<Fragment>(room.frags + b.frag0, b.frags);
    l->spans = LinePieces<InlineSpan>(room.spans + b.span0, b.spans);
  }
}

void LineBuilder::FinishLine(bool forced, bool last) {
  StartLine();
  // trailing collapsible white space
  while (!cur_.empty() && cur_.back().kind == Fragment::Text && cur_.back().space &&
         Collapses(lb_->Items()[cur_.back().item].style->whiteSpace)) {
    x_ -= cur_.back().w;
    cur_.pop_back();
  }
  if (cur_.empty() && !forced && openItems_.empty()) {
    lineStarted_ = false;
    return;
  }
  // (made in its place in the list: see AddToGroup)
  LayoutContext::BuiltLine& line = built_.emplace_back();
  line.y = y_;
  SetLineHeight(forced, &line);
  // --- horizontal alignment
  const ComputedStyle& bs = *lb_->style;
  float avail = right_ - left_;
  float used = x_;
  float shift = 0;
  TextAlign ta = bs.textAlign;
  if (ta == TextAlign::Right)
    shift = avail - used;
  else if (ta == TextAlign::Center)
    shift = (avail - used) / 2;
  if (shift < 0) shift = 0;
  float extraPerSpace = 0;
  if (ta == TextAlign::Justify && !forced && !last && avail > used) {
    int spaces = 0;
    for (const Fragment& f : cur_)
      if (f.kind == Fragment::Text && f.space) ++spaces;
    if (spaces > 0) extraPerSpace = (avail - used) / spaces;
  }
  for (Box* b : positioned_) {
    if (b->style->inlineOrigin) {
      b->x += shift;  // moves with the line
    } else {
      // a block: at the start of the next line
      b->x = b->Margin(3);
      b->y = line.y + line.height + b->Margin(0);
    }
  }
  positioned_.clear();
  float acc = 0;
  for (Fragment& f : cur_) {
    f.x += left_ + shift + acc;
    if (extraPerSpace > 0 && f.kind == Fragment::Text && f.space) {
      f.w += extraPerSpace;
      acc += extraPerSpace;
    }
  }
  // --- atomic boxes
  for (const Fragment& f : cur_) {
    if (f.kind != Fragment::Atomic) continue;
    Box* b = lb_->Items()[f.item].box;
    float H = b->h + b->Margin(0) + b->Margin(2);
    VAlign va = b->style->verticalAlign;
    float topM;
    if (va == VAlign::Top)
      topM = 0;
    else if (va == VAlign::Bottom)
      topM = line.height - H;
    else if (va == VAlign::Middle)
      topM = line.baseline - (H / 2 + blockFont_->metrics.xHeight / 2);
    else if (va == VAlign::TextTop)
      topM = line.baseline - blockFont_->metrics.ascent;
    else {
      float base = LastBaseline(b);
      float above = base >= 0 ? b->Margin(0) + base : H;
      topM = line.baseline - above - lb_->Items()[f.item].shift -
             (va == VAlign::Length ? b->style->verticalAlignPx : 0);
    }
    b->x = f.x + b->Margin(3);
    b->y = y_ + topM + b->Margin(0);
  }
  CollectSpans(&line);
  // --- merge neighbouring text of one item, in place; the line keeps its
  // fragments until the page is painted: just their number goes to the
  // container's fragments (see StoreLines)
  size_t count = 0;
  for (const Fragment& f : cur_) {
    Fragment* last = count > 0 ? &cur_[count - 1] : nullptr;
    if (last && f.kind == Fragment::Text && last->kind == Fragment::Text && last->item == f.item &&
        last->start + last->len == f.start && extraPerSpace == 0 &&
        std::fabs(last->x + last->w - f.x) < 0.01f) {
      last->len += f.len;
      last->w += f.w;
      last->space = last->space && f.space;
      continue;
    }
    cur_[count++] = f;
  }
  line.frag0 = uint32_t(frags_.size());
  line.frags = uint32_t(count);
  frags_.insert(frags_.end(), cur_.begin(), cur_.begin() + long(count));
  y_ += line.height;
  cur_.clear();
  x_ = 0;
  lineStarted_ = false;
  firstLine_ = false;
  for (Box* f : pendingFloats_) PlaceFloat(f, true);  // (laid out when met)
  pendingFloats_.clear();
}

void LineBuilder::Run() {
  const PackedVector<InlineItem>& items = lb_->Items();
  for (uint32_t i = 0; i < items.size(); ++i) {
    const InlineItem& it = items[i];
    switch (it.kind) {
      case InlineItem::Text: {
        const ComputedStyle& s = *it.style;
        FontEntry* f = ctx_.fonts->Get(s);
        bool wrap = Wraps(s.whiteSpace);
        const std::u16string_view t = lb_->TextOf(it);
        size_t p = 0;
        while (p < t.size()) {
          size_t q = p;
          bool sp = t[p] == u' ';
          if (!sp && wrap) {
            // a word, measured as it is read and cut at its break
            // opportunities (ideographs, kana); a piece with a character of
            // no known advance, or in a font that kerns, is measured whole
            size_t a = p;
            TextWidthSum sum(f);
            for (q = p + 1;; ++q) {
              const char16_t c = t[q - 1];
              sum.Add(c);
              const bool end = q == t.size() || t[q] == u' ';
              if (!end && (NeverBreaksBetween(c, t[q]) || !BreakBetween(q >= 2 ? t[q - 2] : 0, c, t[q])))
                continue;
              AddText(i, a, q, sum.Of(*ctx_.fonts, t.data() + a, q - a), false);
              if (end) break;
              PlaceGroup();
              a = q;
              sum.Restart();
            }
            p = q;
            continue;
          }
          TextWidthSum sum(f);
          for (; q < t.size() && (t[q] == u' ') == sp; ++q) sum.Add(t[q]);
          const float w = sum.Of(*ctx_.fonts, t.data() + p, q - p);
          if (sp && wrap) {
            PlaceGroup();
            AddText(i, p, q, w, true);
            PlaceGroup();
          } else {
            AddText(i, p, q, w, sp);
          }
          p = q;
        }
        break;
      }
      case InlineItem::Open:
      case InlineItem::Close: {
        AddToGroup(it.kind == InlineItem::Open ? Fragment::Open : Fragment::Close, i,
                   EdgeOf(*it.style, it.kind == InlineItem::Open ? 3 : 1, width_));
        break;
      }
      case InlineItem::Atomic: {
        LayoutAtomic(it.box, width_, ctx_);
        bool wrap = Wraps(lb_->style->whiteSpace) && Wraps(it.style->whiteSpace);
        if (wrap) PlaceGroup();
        AddToGroup(Fragment::Atomic, i, it.box->w + it.box->Margin(1) + it.box->Margin(3));
        if (wrap) PlaceGroup();
        break;
      }
      case InlineItem::Break:
        PlaceGroup();
        FinishLine(true);
        if (it.style && it.style->clear != ClearKind::None) {
          // <br clear=...>: the next line starts below the floats
          float below = fm_->Clearance(it.style->clear) - oy_;
          if (below > y_) y_ = below;
        }
        break;
      case InlineItem::Positioned:
        // where the line has got to: its static position
        LayoutOutOfFlow(it.box, lineStarted_ ? left_ + x_ + groupW_ : (firstLine_ ? indent_ : 0), y_, ctx_);
        positioned_.push_back(it.box);
        break;
      case InlineItem::Float:
        PlaceGroup();
        if (!LineHasContent()) {
          PlaceFloat(it.box);
          lineStarted_ = false;  // the room of this line changed
          float keepX = x_;
          StartLine();
          x_ = std::max(x_, keepX);
        } else if (!PlaceFloatOnLine(it.box)) {
          pendingFloats_.push_back(it.box);
        }
        break;
    }
  }
  PlaceGroup();
  if (!cur_.empty()) FinishLine(false, true);
  for (Box* f : pendingFloats_) PlaceFloat(f, true);  // (laid out when met)
  pendingFloats_.clear();
  StoreLines();
}

}  // namespace

void LayoutLines(Box* lb, float width, float ox, float oy, FloatManager* fm, LayoutContext& ctx,
                 bool firstInBlock) {
  lb->w = width;
  lb->Content().lines.clear();
  LineBuilder b(lb, width, ox, oy, fm, ctx, firstInBlock);
  b.Run();
  float h = 0;
  if (!lb->Lines().empty()) h = lb->Lines().back().y + lb->Lines().back().height;
  lb->h = h;
}

}  // namespace layout
}  // namespace tw
