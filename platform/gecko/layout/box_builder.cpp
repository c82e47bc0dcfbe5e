// box_builder.cpp - from the styled DOM to the box tree: block-level boxes,
// line containers with their inline items, table structure (with the
// anonymous boxes CSS 2.1 17.2.1 asks for), list markers and images.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>

#include "layout/layout_internal.h"
#include "layout/style_internal.h"

namespace tw {
namespace layout {

namespace {

using html::Tag;

void AppendUtf16(std::u16string& out, uint32_t cp) {
  if (cp < 0x10000) {
    out += char16_t(cp);
  } else {
    cp -= 0x10000;
    out += char16_t(0xD800 + (cp >> 10));
    out += char16_t(0xDC00 + (cp & 0x3FF));
  }
}

// Decodes one code point of UTF-8 at s[i]; invalid bytes give U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = s[i++];
  if (c < 0x80) return c;
  int n = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
  if (c >= 0xF5 || n < 0) return 0xFFFD;
  uint32_t cp = c & (0x3F >> n);
  for (int k = 0; k < n; ++k) {
    if (i >= s.size() || (s[i] & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (s[i++] & 0x3F);
  }
  if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0xFFFD;
  return cp;
}

char16_t Upper(char16_t c) {
  if (c >= 'a' && c <= 'z') return char16_t(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 32);
  if (c >= 0x430 && c <= 0x44F) return char16_t(c - 32);
  return c;
}
char16_t Lowerc(char16_t c) {
  if (c >= 'A' && c <= 'Z') return char16_t(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
  if (c >= 0x391 && c <= 0x3A9) return char16_t(c + 32);
  if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
  return c;
}

std::u16string ToRoman(int n, bool up) {
  if (n <= 0 || n >= 4000) return std::u16string(u"") + char16_t('0' + (n % 10));
  static const struct {
    int v;
    const char* s;
  } kR[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::u16string r;
  for (auto& e : kR)
    while (n >= e.v) {
      for (const char* p = e.s; *p; ++p) r += char16_t(up ? *p - 32 : *p);
      n -= e.v;
    }
  return r;
}

std::u16string ToAlpha(int n, bool up) {
  if (n <= 0) return u"0";
  std::u16string r;
  while (n > 0 && r.size() < 8) {
    --n;
    r.insert(r.begin(), char16_t((up ? 'A' : 'a') + n % 26));
    n /= 26;
  }
  return r;
}

std::u16string MarkerFor(ListType t, int n) {
  std::u16string num;
  switch (t) {
    case ListType::None:
      return u"";
    case ListType::Disc:
      return u"\u2022";
    case ListType::Circle:
      return u"\u25E6";
    case ListType::Square:
      return u"\u25AA";
    case ListType::Decimal: {
      std::string d = std::to_string(n);
      for (char c : d) num += char16_t(c);
      break;
    }
    case ListType::LowerRoman:
      num = ToRoman(n, false);
      break;
    case ListType::UpperRoman:
      num = ToRoman(n, true);
      break;
    case ListType::LowerAlpha:
      num = ToAlpha(n, false);
      break;
    case ListType::UpperAlpha:
      num = ToAlpha(n, true);
      break;
  }
  return num + u".";
}

// SVG's names in their own case (the HTML parser lowers every name).
std::string_view SvgName(std::string_view lowerName) {
  static const char* const kNames[] = {"viewBox",         "preserveAspectRatio", "linearGradient",
                                       "radialGradient",  "clipPath",            "foreignObject",
                                       "gradientUnits",   "gradientTransform",   "patternUnits",
                                       "textLength",      "clipPathUnits",       "stdDeviation"};
  for (const char* n : kNames) {
    std::string_view v(n);
    if (v.size() != lowerName.size()) continue;
    bool same = true;
    for (size_t i = 0; i < v.size() && same; ++i)
      same = (v[i] >= 'A' && v[i] <= 'Z' ? char(v[i] + 32) : v[i]) == lowerName[i];
    if (same) return v;
  }
  return lowerName;
}

void AppendEscaped(std::string& out, std::string_view s) {
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
}

// An <svg> element of the page as a data: url of its markup, which the
// host draws as it draws an SVG file. The markup is bounded as an SVG file
// is (the drawing caps what it reads).
std::string SvgDataUrl(const html::Element* svg) {
  constexpr size_t kMaxMarkup = 4u << 20;
  std::string xml;
  struct Step {
    const html::Node* node;
    bool exit;
  };
  std::vector<Step> stack{{svg, false}};
  while (!stack.empty() && xml.size() < kMaxMarkup) {
    Step st = stack.back();
    stack.pop_back();
    if (const html::Text* t = st.node->AsText()) {
      AppendEscaped(xml, t->data());
      continue;
    }
    const html::Element* e = st.node->AsElement();
    if (!e) continue;
    if (st.exit) {
      xml += "</";
      xml += SvgName(e->TagName());
      xml += '>';
      continue;
    }
    xml += '<';
    xml += SvgName(e->TagName());
    if (e == svg && !e->hasAttribute("xmlns")) xml += " xmlns=\"http://www.w3.org/2000/svg\"";
    for (const html::Attribute& a : e->attributes()) {
      xml += ' ';
      xml += SvgName(a.name());
      xml += "=\"";
      AppendEscaped(xml, a.value());
      xml += '"';
    }
    xml += '>';
    stack.push_back({e, true});
    std::vector<const html::Node*> kids;
    for (const html::Node* c = e->FirstChild(); c; c = c->NextSibling()) kids.push_back(c);
    for (size_t i = kids.size(); i-- > 0;) stack.push_back({kids[i], false});
  }
  std::string url = "data:image/svg+xml,";
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : xml) {
    if (c == '%' || c == '#' || c <= ' ' || c >= 0x7F) {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    } else {
      url += char(c);
    }
  }
  return url;
}

// Form controls are drawn as a browser draws them, but inert: no caret, no
// typing, no choosing.
enum class Control : uint8_t { None, TextField, Button, Check, Image, Select, TextArea };

Control ControlOf(const html::Element* e) {
  if (e->is(Tag::Select)) return Control::Select;
  if (e->is(Tag::Textarea)) return Control::TextArea;
  if (!e->is(Tag::Input)) return Control::None;
  const std::string t = Lower(Trim(e->getAttribute("type")));
  if (t == "submit" || t == "reset" || t == "button" || t == "file") return Control::Button;
  if (t == "checkbox" || t == "radio") return Control::Check;
  if (t == "image") return Control::Image;
  return Control::TextField;  // text, search, password, email, number ... and unknown types
}

// The texts of a select's options (at most a few hundred), and which is
// chosen: the first with selected="", else the first.
std::vector<std::string> OptionTexts(const html::Element* select, size_t* chosen) {
  std::vector<std::string> texts;
  *chosen = 0;
  bool found = false;
  std::vector<const html::Node*> todo{select};
  while (!todo.empty() && texts.size() < 500) {
    const html::Node* n = todo.back();
    todo.pop_back();
    const html::Element* o = n->AsElement();
    if (!o) continue;
    if (o->is(Tag::Option)) {
      if (!found && o->hasAttribute("selected")) *chosen = texts.size(), found = true;
      texts.push_back(Trim(o->TextContent()));
      continue;
    }
    std::vector<const html::Node*> kids;
    for (const html::Node* k = o->FirstChild(); k; k = k->NextSibling()) kids.push_back(k);
    for (size_t i = kids.size(); i-- > 0;) todo.push_back(kids[i]);
  }
  return texts;
}

// What a control shows: a field its value (a password as bullets) or its
// placeholder, a button its label.
std::string ControlLabel(const html::Element* e, Control c, bool* placeholder) {
  *placeholder = false;
  const std::string t = Lower(Trim(e->getAttribute("type")));
  if (c == Control::Button) {
    if (e->hasAttribute("value") && t != "file") return std::string(e->getAttribute("value"));
    return t == "reset" ? "Reset" : t == "file" ? "Choose File" : t == "submit" ? "Submit" : "";
  }
  if (c == Control::Select) {
    // the selected option's text, else the first option's
    size_t chosen = 0;
    std::vector<std::string> texts = OptionTexts(e, &chosen);
    return texts.empty() ? std::string() : texts[chosen];
  }
  std::string v(e->getAttribute("value"));
  if (v.empty() && !e->getAttribute("placeholder").empty()) {
    *placeholder = true;
    return std::string(e->getAttribute("placeholder"));
  }
  if (t == "password") {
    std::string dots;
    for (size_t i = 0; i < v.size(); ++i)
      if ((static_cast<unsigned char>(v[i]) & 0xC0) != 0x80) dots += "\xE2\x80\xA2";
    return dots;
  }
  return v;
}

// True when a family list names first one of the faces whose average
// character width browsers do not trust: they size a text field or
// textarea of such a family by the advance of '0' alone, and many sites'
// sheets name one of these first ("Lucida Grande", Arial, ...). (Browsers
// match the name as written, case and all; the style keeps unquoted names
// in lower case, so any case matches here.)
bool FirstFamilyWithoutAverageWidth(std::string_view list) {
  static const char* const kFaces[] = {
      "American Typewriter", "Arial Hebrew", "Chalkboard", "Cochin", "Corsiva Hebrew", "Courier",
      "Euphemia UCAS", "Geneva", "Gill Sans", "Hei", "Helvetica", "Hoefler Text", "InaiMathi",
      "Lucida Grande", "Marker Felt", "Monaco", "Mshtakan", "New Peninim MT", "Osaka", "Raanana",
      "Symbol", "Times"};
  auto quoteOrSpace = [](char c) { return c == ' ' || c == '"' || c == '\''; };
  std::string_view first = list.substr(0, list.find(','));
  while (!first.empty() && quoteOrSpace(first.front())) first.remove_prefix(1);
  while (!first.empty() && quoteOrSpace(first.back())) first.remove_suffix(1);
  for (const char* f : kFaces)
    if (html::EqualsIgnoreCase(first, f)) return true;
  return false;
}

long ParseIntAttr(std::string_view v, long dflt, long lo, long hi) {
  size_t i = 0;
  while (i < v.size() && (unsigned char)v[i] <= ' ') ++i;
  bool neg = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
  if (i >= v.size() || v[i] < '0' || v[i] > '9') return dflt;
  long n = 0;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 100000000) n = n * 10 + (v[i++] - '0');
  if (neg) n = -n;
  return std::max(lo, std::min(hi, n));
}

class Builder {
 public:
  Builder(const StyleEngine& st, BoxArena& a, LayoutHost& h, int maxDepth, std::vector<ImageHandle>* images,
          html::TreeWalkRelease* release)
      : styles_(st), arena_(a), host_(h), maxDepth_(maxDepth), images_(images), release_(release) {}

  Box* Build(const html::Document& doc);

 private:
  struct Frame {
    const html::Node* node;
    Box* container;
    const ElementInfo* link;
    float shift;
    int depth;
    bool exit;
    bool openedInline;
    Box* content = nullptr;  // exit of an element: the box its content went to (for ::after)
    // A text: its element's record; the exit of an element: the element's
    // own (when it has one)
    const ElementInfo* owner = nullptr;
  };
  // A frame made in its place on the stack (one built aside field by field
  // and copied in whole is read back before its fields' writes have
  // landed: a stall on each of hundreds of thousands).
  static void Push(std::vector<Frame>& stack, const html::Node* node, Box* container, const ElementInfo* link,
                   float shift, int depth, bool exit, bool openedInline, Box* content, const ElementInfo* owner) {
    Frame& f = stack.emplace_back();
    f.node = node;
    f.container = container;
    f.link = link;
    f.shift = shift;
    f.depth = depth;
    f.exit = exit;
    f.openedInline = openedInline;
    f.content = content;
    f.owner = owner;
  }

  // The widths a table's <col> and <colgroup> children give (a colgroup
  // without cols gives its own), as many as there can be columns.
  static void ReadColumns(const html::Element* table, std::vector<ColumnWidth>* out) {
    int cols = 0;
    auto add = [&](const html::Element* e) {
      ColumnWidth c;
      std::string_view w = e->getAttribute("width");
      size_t i = 0;
      while (i < w.size() && w[i] == ' ') ++i;
      while (i < w.size() && w[i] >= '0' && w[i] <= '9' && c.value < 1e6f)
        c.value = c.value * 10 + float(w[i++] - '0'), c.given = true;
      c.percent = i < w.size() && w[i] == '%';
      int n = 0;
      for (char ch : e->getAttribute("span")) {
        if (ch < '0' || ch > '9') break;
        n = std::min(n * 10 + (ch - '0'), kMaxColumns);
      }
      c.span = std::max(1, n);
      cols += c.span;
      out->push_back(c);
    };
    for (const html::Node* n = table->FirstChild(); n && cols < kMaxColumns; n = n->NextSibling()) {
      const html::Element* e = n->AsElement();
      if (!e) continue;
      if (e->is(Tag::Col)) {
        add(e);
      } else if (e->is(Tag::Colgroup)) {
        bool any = false;
        for (const html::Node* c = e->FirstChild(); c && cols < kMaxColumns; c = c->NextSibling())
          if (const html::Element* ce = c->AsElement())
            if (ce->is(Tag::Col)) {
              add(ce);
              any = true;
            }
        if (!any) add(e);
      }
    }
  }

  // The record the boxes keep of e, in the box arena; its column widths
  // (of a table box: `table`) and strings follow it in one block.
  const ElementInfo* Record(const html::Element* e, bool table) {
    ElementInfo* r = new (arena_.allocate(sizeof(ElementInfo))) ElementInfo();
    r->tag = e->tag();
    r->link = e->is(Tag::A) && e->hasAttribute("href");
    std::string_view anchor = e->Id();
    if (anchor.empty() && e->is(Tag::A)) anchor = e->getAttribute("name");
    std::string_view href = r->link ? e->getAttribute("href") : std::string_view();
    std::string_view name = e->TagName() == html::TagNameOf(e->tag()) ? std::string_view() : e->TagName();
    columns_.clear();
    if (table) ReadColumns(e, &columns_);
    if (anchor.empty() && href.empty() && name.empty() && columns_.empty()) return r;
    // (sizes are kept in 32 bits: a longer value is cut, as nothing real has one)
    const size_t kMax = std::numeric_limits<uint32_t>::max();
    anchor = anchor.substr(0, kMax), href = href.substr(0, kMax), name = name.substr(0, kMax);
    // Links that have only their href share one record of it (a long page
    // links to each of its targets several times).
    const bool hrefOnly = anchor.empty() && name.empty() && columns_.empty();
    const ElementInfo::Extras** shared = hrefOnly ? HrefSlot(href) : nullptr;
    if (shared && *shared) {
      r->extras = *shared;
      return r;
    }
    const size_t colBytes = columns_.size() * sizeof(ColumnWidth);
    char* p = static_cast<char*>(
        arena_.allocate(sizeof(ElementInfo::Extras) + colBytes + anchor.size() + href.size() + name.size()));
    auto* x = new (p) ElementInfo::Extras();
    x->anchorSize = uint32_t(anchor.size());
    x->hrefSize = uint32_t(href.size());
    x->nameSize = uint32_t(name.size());
    x->columnCount = uint32_t(columns_.size());
    p = reinterpret_cast<char*>(
        std::uninitialized_copy(columns_.begin(), columns_.end(), reinterpret_cast<ColumnWidth*>(x + 1)));
    for (std::string_view v : {anchor, href, name}) {
      if (!v.empty()) std::memcpy(p, v.data(), v.size());
      p += v.size();
    }
    r->extras = x;
    if (shared) {
      *shared = x;
      if (++hrefCount_ * 2 > hrefSlots_.size()) GrowHrefSlots();
    }
    return r;
  }

  // The slot of hrefSlots_ that holds the shared extras of that href, or
  // the empty one where they go (open addressing: no node made for each).
  const ElementInfo::Extras** HrefSlot(std::string_view href) {
    if (hrefSlots_.empty()) hrefSlots_.assign(64, nullptr);
    const size_t mask = hrefSlots_.size() - 1;
    for (size_t i = std::hash<std::string_view>()(href) & mask;; i = (i + 1) & mask) {
      const ElementInfo::Extras*& slot = hrefSlots_[i];
      if (!slot || std::string_view(slot->Chars(), slot->hrefSize) == href) return &slot;
    }
  }
  void GrowHrefSlots() {
    std::vector<const ElementInfo::Extras*> old(hrefSlots_.size() * 2, nullptr);
    old.swap(hrefSlots_);
    for (const ElementInfo::Extras* x : old)
      if (x) *HrefSlot(std::string_view(x->Chars(), x->hrefSize)) = x;
  }

  // True when e has a text child: the text's items name e as their owner.
  static bool HasText(const html::Element* e) {
    for (const html::Node* c = e->FirstChild(); c; c = c->NextSibling())
      if (c->IsText()) return true;
    return false;
  }

  // An anonymous box takes the inherited properties of the box it is made
  // in, as an element does.
  // A form control's style: an inline-block (whatever display the page
  // gives it but none, block or a float's), its label on one line, a field
  // as wide as its size="" (or cols="") characters and a textarea as tall
  // as its rows="" lines, where the page gives no width or height.
  const ComputedStyle* ControlStyle(const html::Element* e, Control c, const ComputedStyle* st) {
    auto s = std::make_shared<ComputedStyle>(*st);
    if (s->display == Display::Inline) s->display = Display::InlineBlock;
    if (c != Control::TextArea && c != Control::Check) s->whiteSpace = WhiteSpace::Pre;
    if (c == Control::TextField || c == Control::Select) s->overflowHidden = true;
    if (c == Control::Select && s->position == Position::Static) s->position = Position::Relative;
    const float em = s->fontSize;
    auto edges = [&](int a, int b) {
      return s->borderBox ? s->padding[a].Resolve(0) + s->padding[b].Resolve(0) + s->borderWidth[a] +
                                s->borderWidth[b]
                          : 0.0f;
    };
    if (s->width.IsAuto() && (c == Control::TextField || c == Control::TextArea)) {
      // a browser's average character of the control's font: 0.6 em, and
      // room for the caret (a textarea's: for its scroll bar)
      const long n = ParseIntAttr(e->getAttribute(c == Control::TextArea ? "cols" : "size"), 20, 1, 1000);
      float w = em * (0.6f * float(n) + (c == Control::TextArea ? 1.2f : 1.275f));
      if (FirstFamilyWithoutAverageWidth(s->fontFamily)) {
        // n times the advance of '0' in the font drawn (a textarea keeps
        // room for its scroll bar)
        w = std::ceil(float(n) * ZeroAdvance(*s)) + (c == Control::TextArea ? 1.2f * em : 0.0f);
      }
      s->width = Length::px(std::min(kMaxLength, w + edges(1, 3)));
    }
    if (s->height.IsAuto() && c == Control::TextArea) {
      const long rows = ParseIntAttr(e->getAttribute("rows"), 2, 1, 1000);
      s->height = Length::px(std::min(kMaxLength, em * 1.125f * float(rows) + edges(0, 2)));
    }
    return arena_.Keep(s);
  }

  // The advance of '0' in the font a style draws with.
  float ZeroAdvance(const ComputedStyle& s) {
    FontRequest req;
    req.family = s.fontFamily;
    req.size = std::max(1.0f, std::min(2000.0f, s.fontSize));
    req.weight = s.fontWeight;
    req.italic = s.italic;
    FontMetrics m;
    const FontHandle font = host_.OpenFont(req, &m);
    float adv = 0;
    const char16_t zero = u'0';
    if (font) {
      host_.MeasureChars(font, &zero, 1, &adv);
      host_.ReleaseFont(font);
    }
    return std::isfinite(adv) && adv > 0 && adv < 1000 ? adv : 0.55f * req.size;
  }

  // A select's drop-down arrow, at the right of its box (in the room of its
  // right padding), half way down.
  void SelectArrow(Box* select) {
    static const char kArrow[] =
        "data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='8' height='5'>"
        "<path d='M0 0h8L4 5z' fill='%23333'/></svg>";
    auto s = std::make_shared<ComputedStyle>(InheritFrom(*select->style));
    s->display = Display::Block;
    s->position = Position::Absolute;
    s->inset[1] = Length::px(4);
    s->inset[0] = Length{50, Length::Percent};
    s->margin[0] = Length::px(-2.5f);
    Box* arrow = arena_.Make(BoxKind::Image, arena_.Keep(s), nullptr);
    if (LoadImageInto(arrow, kArrow, 100)) AppendBlockLevel(select, arrow);
  }

  // The style of an anonymous table part: one for each parent style and
  // display (a page of a thousand loose tables would otherwise copy a whole
  // style for each wrapper, row group and row). The styles live as long as
  // the boxes, so their addresses name them.
  const ComputedStyle* AnonStyle(const ComputedStyle& parent, Display d) {
    const ComputedStyle*& made = anonStyles_[std::make_pair(&parent, d)];
    if (!made) {
      auto s = std::make_shared<ComputedStyle>(InheritFrom(parent));
      s->display = d;
      made = arena_.Keep(s);
    }
    return made;
  }

  static bool IsTableInner(const Box* b) {
    return b->kind == BoxKind::Table || b->kind == BoxKind::RowGroup || b->kind == BoxKind::Row;
  }

  void AddChild(Box* parent, Box* child) {
    if (parent == blankIn_) blankIn_ = nullptr;
    // (the line container before it takes no more content: see LinesOf)
    if (!parent->children.empty()) TrimLines(parent->children.back());
    child->parent = parent;
    parent->children.push_back(child);
  }

  // A line container that takes no more content keeps only the room its
  // items and text fill: a long page has tens of thousands of them, whose
  // room grew by doubling.
  static void TrimLines(Box* b) {
    if (b->kind != BoxKind::Lines || !b->content) return;
    b->content->items.shrink_to_fit();
    b->content->text.shrink_to_fit();
  }

  // The box that receives a child of kind `k` appended to `c`, creating the
  // anonymous table boxes needed in between.
  Box* ContainerFor(Box* c, BoxKind k) {
    if (k == BoxKind::Cell) {
      if (c->kind == BoxKind::Row) return c;
      Box* g = ContainerFor(c, BoxKind::Row);
      if (!g->children.empty() && g->children.back()->kind == BoxKind::Row && !g->children.back()->element)
        return g->children.back();
      Box* r = arena_.Make(BoxKind::Row, AnonStyle(*g->style, Display::TableRow), nullptr);
      r->SetLink(g->Link());
      AddChild(g, r);
      return r;
    }
    if (k == BoxKind::Row) {
      if (c->kind == BoxKind::RowGroup) return c;
      if (c->kind == BoxKind::Row) c = c->parent ? c->parent : c;
      if (c->kind == BoxKind::RowGroup) return c;
      Box* t = ContainerFor(c, BoxKind::RowGroup);
      if (!t->children.empty() && t->children.back()->kind == BoxKind::RowGroup &&
          !t->children.back()->element)
        return t->children.back();
      Box* g = arena_.Make(BoxKind::RowGroup, AnonStyle(*t->style, Display::TableRowGroup), nullptr);
      g->SetLink(t->Link());
      AddChild(t, g);
      return g;
    }
    if (k == BoxKind::RowGroup) {  // also captions
      if (c->kind == BoxKind::Table) return c;
      if ((c->kind == BoxKind::Row || c->kind == BoxKind::RowGroup) && c->parent)
        return ContainerFor(c->parent, k);
      Box* t = arena_.Make(BoxKind::Table, AnonStyle(*c->style, Display::Table), nullptr);
      t->SetLink(c->Link());
      AppendBlockLevel(c, t);
      return t;
    }
    // block-level content inside a table part: wrap it in an anonymous cell
    if (IsTableInner(c)) {
      Box* r = ContainerFor(c, BoxKind::Cell);
      // consecutive non-table content shares one anonymous cell (17.2.1)
      if (!r->children.empty() && r->children.back()->kind == BoxKind::Cell && !r->children.back()->element)
        return r->children.back();
      Box* cell = arena_.Make(BoxKind::Cell, AnonStyle(*r->style, Display::TableCell), nullptr);
      cell->SetLink(r->Link());
      AddChild(r, cell);
      return cell;
    }
    return c;
  }

  // True when inline content of c has begun a line: text that shows, an
  // inline-block, an open inline box.
  bool InLine(const Box* c) const {
    if (IsTableInner(c) || c->children.empty() || c->children.back()->kind != BoxKind::Lines) return false;
    const Box* lines = c->children.back();
    for (const InlineItem& it : lines->Items()) {
      if (it.kind == InlineItem::Atomic || it.kind == InlineItem::Open) return true;
      if (it.kind == InlineItem::Text)
        for (char16_t ch : lines->TextOf(it))
          if (ch != u' ') return true;
    }
    return false;
  }

  void AppendBlockLevel(Box* c, Box* b) {
    Box* p = ContainerFor(c, BoxKind::Block);
    AddChild(p, b);
  }

  // True when text s would start a new line container of c and collapse
  // away in it entirely: white space that collapses, with no inline box
  // continuing there.
  bool CollapsesAway(const Box* c, std::string_view s, WhiteSpace ws) const {
    if (ws != WhiteSpace::Normal && ws != WhiteSpace::Nowrap) return false;
    if (!c->children.empty() && c->children.back()->kind == BoxKind::Lines) return false;
    for (char ch : s)
      if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r' && ch != '\f') return false;
    for (const OpenInline& o : openInline_)
      if (o.container == c) return false;
    return true;
  }

  // The line container that receives inline content of block container c.
  Box* LinesOf(Box* c) {
    c = ContainerFor(c, BoxKind::Block);
    if (!c->children.empty() && c->children.back()->kind == BoxKind::Lines) return c->children.back();
    Box* l = arena_.Make(BoxKind::Lines, c->style, nullptr);
    l->SetLink(c->Link());
    // Room for a line container's usual number of items at once, not grown
    // from one by doubling: TrimLines gives back what is left over.
    l->Content().items.reserve(8);
    AddChild(c, l);
    // inline boxes still open around a block that split them continue here
    for (const OpenInline& o : openInline_)
      if (o.container == c) l->Content().items.push_back(o.item);
    return l;
  }

  // A ::before or ::after that is a box of its own (a block, an
  // inline-block, a float, an absolute box), not text in its element's lines.
  static bool GeneratesBox(const ComputedStyle& s) { return s.display != Display::Inline; }
  // The style of an element's ::before or ::after when it shows something:
  // text, an image, or a box of its own (which shows even with no content,
  // by its size, background and borders).
  const ComputedStyle* Generated(const html::Element* e, PseudoElement which) const {
    const ComputedStyle* st = e ? styles_.PseudoStyle(e, which) : nullptr;
    return st && (!st->content.empty() || !st->contentImage.empty() || GeneratesBox(*st)) ? st : nullptr;
  }
  // An element's ::before or ::after in container c: its image and text as
  // inline content, inside a box of its own where it makes one. owner is
  // the element's record.
  void GeneratedText(Box* c, const html::Element* e, const ElementInfo* owner, PseudoElement which,
                     const ElementInfo* link, float shift) {
    const ComputedStyle* st = Generated(e, which);
    if (!st) return;
    if (!st->contentImage.empty() && st->content.empty()) {
      // content that is one image makes the box itself a replaced one: its
      // width and height size the image
      Box* img = arena_.Make(BoxKind::Image, st, nullptr);
      img->SetLink(link);
      if (!LoadImageInto(img, ResolveUrl(styles_.BaseUrl(), st->contentImage), 1000000) && !GeneratesBox(*st))
        return;
      if (GeneratesBox(*st))
        PlaceBox(c, img, st, nullptr, link, shift);
      else
        AppendAtomic(c, img, st, nullptr, link, shift);
      return;
    }
    if (GeneratesBox(*st)) {
      Box* b = arena_.Make(BoxKind::Block, st, nullptr);
      b->SetLink(link);
      PlaceBox(c, b, st, nullptr, link, shift);
      c = b;
      shift = 0;
    }
    if (!st->contentImage.empty()) {
      Box* img = arena_.Make(BoxKind::Image, AnonStyle(*st, Display::Inline), nullptr);
      if (LoadImageInto(img, ResolveUrl(styles_.BaseUrl(), st->contentImage), 1000000)) {
        img->SetLink(link);
        AppendAtomic(c, img, img->style, nullptr, link, shift);
      }
    }
    if (!st->content.empty()) AppendText(c, st->content, st, owner, link, shift);
  }

  // A float or a positioned box met in the text, at the end of the lines.
  // A new item at the end of the lines, made in its place in the list (see
  // PackedVector::emplace_back).
  static InlineItem& NewItem(Box* lines, InlineItem::Kind kind, const ComputedStyle* st,
                             const ElementInfo* element = nullptr, const ElementInfo* link = nullptr,
                             float shift = 0) {
    InlineItem& it = lines->Content().items.emplace_back();
    it.kind = kind;
    it.style = st;
    it.element = element;
    it.link = link;
    it.shift = shift;
    return it;
  }

  static void AppendBoxItem(Box* lines, InlineItem::Kind kind, Box* b, const ComputedStyle* st) {
    b->parent = lines;
    NewItem(lines, kind, st).box = b;
  }

  // An atomic inline (an image, an inline-block) at the end of c's lines.
  void AppendAtomic(Box* c, Box* b, const ComputedStyle* st, const ElementInfo* element,
                    const ElementInfo* link, float shift) {
    Box* lines = LinesOf(c);
    b->parent = lines;
    NewItem(lines, InlineItem::Atomic, st, element, link, shift).box = b;
  }

  // Puts a box that is not a table part into container c where its style
  // says: a float into c's lines (or c), an inline-block into c's lines, an
  // absolute or fixed box met within a line into that line, else a block.
  void PlaceBox(Box* c0, Box* b, const ComputedStyle* st, const ElementInfo* self, const ElementInfo* link,
                float shift) {
    const Display d = st->display;
    if (st->floating != FloatKind::None) {
      Box* lines = nullptr;
      Box* c = ContainerFor(c0, BoxKind::Block);
      if (!c->children.empty() && c->children.back()->kind == BoxKind::Lines)
        lines = c->children.back();
      else if (c == blankIn_)
        lines = LinesOf(c);
      if (lines) {
        AppendBoxItem(lines, InlineItem::Float, b, st);
      } else {
        AddChild(c, b);
      }
    } else if (d == Display::InlineBlock || d == Display::InlineTable) {
      AppendAtomic(c0, b, st, self, link, shift);
    } else if (st->IsOutOfFlow() && InLine(c0)) {
      // an absolute or fixed box within a line of text leaves the line whole
      AppendBoxItem(LinesOf(c0), InlineItem::Positioned, b, st);
    } else {
      AppendBlockLevel(c0, b);
    }
  }

  bool LastIsSpace(const Box* lines) const {
    for (size_t i = lines->Items().size(); i-- > 0;) {
      const InlineItem& it = lines->Items()[i];
      if (it.kind == InlineItem::Text) return it.textLen == 0 || lines->TextOf(it).back() == u' ';
      if (it.kind == InlineItem::Atomic) return false;
      if (it.kind == InlineItem::Break) return true;
    }
    return true;  // start of the container
  }

  // A text item, its text [start, start + len) already the last of the
  // container's: it joins the item before it when that one is text of the
  // same kind.
  static void AddTextItem(Box* lines, const ComputedStyle* st, const ElementInfo* owner, const ElementInfo* link,
                          float shift, uint32_t start, uint32_t len) {
    if (!lines->Items().empty()) {
      InlineItem& last = lines->Content().items.back();
      if (last.kind == InlineItem::Text && last.style == st && last.element == owner && last.link == link &&
          last.shift == shift && last.textStart + last.textLen == start) {
        last.textLen += len;
        return;
      }
    }
    InlineItem& it = NewItem(lines, InlineItem::Text, st, owner, link, shift);
    it.textStart = start;
    it.textLen = len;
  }

  void AppendText(Box* c, std::string_view s, const ComputedStyle* st, const ElementInfo* owner,
                  const ElementInfo* link, float shift) {
    if (IsTableInner(c)) {
      bool blank = true;
      for (char ch : s)
        if ((unsigned char)ch > ' ') blank = false;
      if (blank) return;
    }
    if (CollapsesAway(c, s, st->whiteSpace)) {
      // Nothing to show: the line container it would start (one between
      // every two blocks of a page) is made only if a float comes next,
      // which goes into it.
      blankIn_ = c;
      return;
    }
    Box* lines = LinesOf(c);
    WhiteSpace ws = st->whiteSpace;
    bool collapse = ws == WhiteSpace::Normal || ws == WhiteSpace::Nowrap || ws == WhiteSpace::PreLine;
    bool keepNewlines = ws == WhiteSpace::Pre || ws == WhiteSpace::PreWrap || ws == WhiteSpace::PreLine;
    std::u16string& out = textScratch_;  // (kept from text to text: a page has tens of thousands)
    out.clear();
    bool space = collapse && LastIsSpace(lines);
    bool capNext = true;
    if (st->textTransform == TextTransform::Capitalize && !LastIsSpace(lines)) capNext = false;
    auto flush = [&]() {
      if (out.empty()) return;
      const uint32_t start = uint32_t(lines->Text().size()), len = uint32_t(out.size());
      lines->Content().text += out;
      out.clear();
      AddTextItem(lines, st, owner, link, shift, start, len);
    };
    if (colLines_ != lines) colLines_ = lines, col_ = 0;
    const bool asItIs = st->textTransform == TextTransform::None;
    size_t i = 0;
    while (i < s.size()) {
      if (asItIs) {
        // A run of printable ASCII but the space goes in as it is, at once
        // (up to the bound of an item, as one character at a time would).
        const size_t most = i + std::min(s.size() - i, 65536 - std::min<size_t>(out.size(), 65536));
        size_t j = i;
        while (j < most && (unsigned char)s[j] > ' ' && (unsigned char)s[j] < 0x7F) ++j;
        if (j > i) {
          const size_t at = out.size();
          out.resize(at + (j - i));
          for (size_t k = i; k < j; ++k) out[at + (k - i)] = char16_t(s[k]);
          col_ += j - i;
          space = false;
          capNext = false;
          i = j;
          if (out.size() >= 65536) flush();
          continue;
        }
      }
      uint32_t cp = NextCodePoint(s, i);
      if (cp == '\r') continue;
      if (cp == '\n' && keepNewlines) {
        if (ws == WhiteSpace::PreLine)
          while (!out.empty() && out.back() == u' ') out.pop_back();
        flush();
        NewItem(lines, InlineItem::Break, st);
        space = collapse;
        col_ = 0;
        continue;
      }
      if (cp == ' ' || cp == '\t' || cp == '\n' || cp == '\f') {
        if (collapse) {
          if (!space) out += u' ';
          space = true;
          capNext = true;
        } else if (cp == '\t') {
          size_t n = 8 - col_ % 8;
          out.append(n, u' ');
          col_ += n;
        } else {
          out += u' ';
          ++col_;
        }
        continue;
      }
      if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;  // controls
      if (cp == 0xAD) continue;                                            // soft hyphen: not shown
      space = false;
      ++col_;
      size_t at = out.size();
      AppendUtf16(out, cp);
      switch (st->textTransform) {
        case TextTransform::Uppercase:
          out[at] = Upper(out[at]);
          break;
        case TextTransform::Lowercase:
          out[at] = Lowerc(out[at]);
          break;
        case TextTransform::Capitalize:
          if (capNext) out[at] = Upper(out[at]);
          break;
        default:
          break;
      }
      capNext = false;
      if (out.size() >= 65536) flush();  // keep items of bounded size
    }
    flush();
  }

  static bool NeedsSpan(const html::Element* e, const ComputedStyle& s) {
    if (e->is(Tag::A) && (e->hasAttribute("href") || e->hasAttribute("name"))) return true;
    if (!e->Id().empty()) return true;
    if (!s.backgroundColor.IsTransparent()) return true;
    for (int i = 0; i < 4; ++i)
      if (s.borderWidth[i] > 0 || s.padding[i].value != 0) return true;
    return s.margin[1].value != 0 || s.margin[3].value != 0;
  }

  // Decodes the image at url into image box b (its size capped at
  // maxSize px a side); false when it cannot be shown.
  bool LoadImageInto(Box* b, const std::string& url, int maxSize) {
    int w = 0, h = 0;
    ImageHandle img = host_.OpenImage(url, &w, &h);
    if (img && w > 0 && h > 0) {
      char* bytes = static_cast<char*>(arena_.allocate(url.size()));
      std::memcpy(bytes, url.data(), url.size());
      BoxImage* shown = new (arena_.allocate(sizeof(BoxImage))) BoxImage();
      shown->handle = img;
      shown->w = std::min(w, maxSize);
      shown->h = std::min(h, maxSize);
      shown->url = std::string_view(bytes, url.size());
      b->image = shown;
      images_->push_back(img);
      return true;
    }
    if (img) host_.ReleaseImage(img);
    return false;
  }

  Box* MakeImage(const html::Element* e, const ElementInfo* info, const ComputedStyle* st) {
    Box* b = arena_.Make(BoxKind::Image, st, info);
    std::string src(e->getAttribute("src"));
    while (!src.empty() && (unsigned char)src.back() <= ' ') src.pop_back();
    if (!src.empty()) LoadImageInto(b, ResolveUrl(styles_.BaseUrl(), src), 1000000);
    return b;
  }

  // An <svg> element in the page: a picture drawn from its own markup.
  Box* MakeInlineSvg(const html::Element* e, const ElementInfo* info, const ComputedStyle* st) {
    Box* b = arena_.Make(BoxKind::Image, st, info);
    LoadImageInto(b, SvgDataUrl(e), 1000000);
    return b;
  }

  // The end of an element: its ::after text, and the end of its inline
  // box when it opened one.
  void Leave(const Frame& f) {
    const html::Element* e = f.node->AsElement();
    if (f.content) GeneratedText(f.content, e, f.owner, PseudoElement::After, f.link, f.shift);
    // The end of an element's own box (an inline element's content is its
    // container's, which goes on).
    if (f.content && f.content != f.container && !f.content->children.empty())
      TrimLines(f.content->children.back());
    if (!f.openedInline) return;
    Box* lines = LinesOf(f.container);
    const ComputedStyle* st = &styles_.StyleOf(e);
    NewItem(lines, InlineItem::Close, st, f.owner, f.link);
    const Box* c = ContainerFor(f.container, BoxKind::Block);
    for (size_t k = openInline_.size(); k-- > 0;)
      if (openInline_[k].container == c) {
        openInline_.erase(openInline_.begin() + long(k));
        break;
      }
  }

  // A forced line break (<br>) in the container's lines.
  void AddBreak(Box* container, const ComputedStyle* st) {
    NewItem(LinesOf(container), InlineItem::Break, st);
  }

  // The box a display other than inline makes.
  static BoxKind BoxKindOf(Display d) {
    switch (d) {
      case Display::Table:
      case Display::InlineTable:
        return BoxKind::Table;
      case Display::TableRowGroup:
      case Display::TableHeaderGroup:
      case Display::TableFooterGroup:
        return BoxKind::RowGroup;
      case Display::TableRow:
        return BoxKind::Row;
      case Display::TableCell:
        return BoxKind::Cell;
      default:
        return BoxKind::Block;
    }
  }

  // A list item's marker inside it (list-style-position: inside): its text
  // starts the item's first line.
  void MarkerInside(Box* b, const ComputedStyle* st) {
    Box* lines = LinesOf(b);
    const uint32_t start = uint32_t(lines->Text().size()), len = uint32_t(b->Text().size() + 1);
    lines->Content().text += b->Content().text;
    lines->Content().text += u' ';
    InlineItem& it = NewItem(lines, InlineItem::Text, st);
    it.textStart = start;
    it.textLen = len;
    b->Content().text.clear();
  }

  // A form control's box b (of the element e, whose record is self): its
  // own label; what it holds (a select's options, a textarea's text) shows
  // only through it.
  void FillControl(Box* b, const html::Element* e, Control control, const ComputedStyle* st,
                   const ElementInfo* self, const ElementInfo* link) {
    bool placeholder = false;
    std::string label = control == Control::TextArea ? std::string() : ControlLabel(e, control, &placeholder);
    const ComputedStyle* ls = b->style;
    if (placeholder) {
      auto p = std::make_shared<ComputedStyle>(InheritFrom(*st));
      p->color = Color::Rgb(0x75, 0x75, 0x75);
      ls = arena_.Keep(p);
    }
    // (an empty field or button is still a line tall)
    if (label.empty() && control != Control::Check && control != Control::TextArea) label = "\xE2\x80\x8B";
    if (!label.empty()) AppendText(b, label, ls, self, link, 0);
    if (control == Control::Select) {
      // as wide as its widest option: the others take room but no height
      size_t chosen = 0;
      std::vector<std::string> options = OptionTexts(e, &chosen);
      auto hidden = std::make_shared<ComputedStyle>(InheritFrom(*st));
      hidden->display = Display::Block;
      hidden->height = Length::px(0);
      hidden->visible = false;
      const ComputedStyle* hs = arena_.Keep(hidden);
      for (size_t i = 0; i < options.size(); ++i) {
        if (i == chosen || options[i].empty()) continue;
        Box* o = arena_.Make(BoxKind::Block, hs, nullptr);
        AppendBlockLevel(b, o);
        AppendText(o, options[i], hs, self, link, 0);
      }
      SelectArrow(b);
    }
  }

  void SetMarker(Box* li, const html::Element* e) {
    const ComputedStyle& s = *li->style;
    int n = 1;
    if (e) {
      const html::Element* p = e->ParentElement();
      auto it = counters_.find(p);
      if (it == counters_.end()) {
        long start = 1;
        if (p && p->is(Tag::Ol)) start = ParseIntAttr(p->getAttribute("start"), 1, -1000000, 1000000);
        it = counters_.emplace(p, int(start - 1)).first;
      }
      if (e->hasAttribute("value"))
        it->second = int(ParseIntAttr(e->getAttribute("value"), it->second + 1, -1000000, 1000000));
      else
        ++it->second;
      n = it->second;
    }
    if (!s.listImage.empty()) {
      // list-style-image: a small replaced box used as the marker
      Box* m = arena_.Make(BoxKind::Image, AnonStyle(s, Display::Inline), nullptr);
      if (li->kind == BoxKind::Block && LoadImageInto(m, ResolveUrl(styles_.BaseUrl(), s.listImage), 1000)) {
        li->markerBox = m;
        return;
      }
    }
    li->Content().text = MarkerFor(s.listType, n);
  }

  const StyleEngine& styles_;
  BoxArena& arena_;
  LayoutHost& host_;
  int maxDepth_;
  std::vector<ImageHandle>* images_;
  // Told each node the walk comes to: it reads only that node's subtree,
  // its ancestors (the exits on the stack, a text's parent, a list item's
  // list) and the nodes after it.
  html::TreeWalkRelease* release_;
  // The inline boxes open in each block container, in the order they
  // opened: a block that splits them continues them in the line container
  // after it. One list for every container, as long as inline boxes nest
  // deep, and not a list made for each container.
  struct OpenInline {
    const Box* container;
    InlineItem item;
  };
  std::vector<OpenInline> openInline_;
  std::unordered_map<const html::Element*, int> counters_;
  std::map<std::pair<const ComputedStyle*, Display>, const ComputedStyle*> anonStyles_;
  Box* colLines_ = nullptr;
  std::u16string textScratch_;  // AppendText's text of one item
  size_t col_ = 0;
  std::vector<ColumnWidth> columns_;  // Record()'s list, kept for the next table
  // The records' extras of links with nothing but an href (which lies in
  // them, first), by the href: a table of a power of two slots, at most
  // half of them taken.
  std::vector<const ElementInfo::Extras*> hrefSlots_;
  size_t hrefCount_ = 0;
  // The container whose last text collapsed away before any line
  // container of it followed (see AppendText).
  Box* blankIn_ = nullptr;
};

Box* Builder::Build(const html::Document& doc) {
  const html::Element* rootEl = doc.DocumentElement();
  const ComputedStyle* rootStyle = &styles_.StyleOf(rootEl);
  if (!rootEl) return arena_.Make(BoxKind::Block, rootStyle, nullptr);
  Box* root = arena_.Make(BoxKind::Block, rootStyle, Record(rootEl, false));

  // A node's frame stands for its next siblings too: each is pushed as the
  // one before it is taken, so that the stack holds the path down the tree
  // rather than every child of a table of thousands of rows.
  std::vector<Frame> stack;
  if (const html::Node* c = rootEl->FirstChild())
    Push(stack, c, root, nullptr, 0, 1, false, false, nullptr, root->element);
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    if (f.exit) {
      Leave(f);
      continue;
    }
    if (release_) release_->Reached(f.node);
    if (const html::Node* next = f.node->NextSibling()) {
      stack.push_back(f);
      stack.back().node = next;
    }
    if (const html::Text* t = f.node->AsText()) {
      const html::Element* pe = t->ParentElement();
      AppendText(f.container, t->data(), pe ? &styles_.StyleOf(pe) : rootStyle, f.owner, f.link, f.shift);
      continue;
    }
    const html::Element* e = f.node->AsElement();
    if (!e) continue;
    const ComputedStyle* st = &styles_.StyleOf(e);
    if (st->display == Display::None) continue;
    const Control control = ControlOf(e);
    if (control != Control::None && control != Control::Image) st = ControlStyle(e, control, st);
    // e's record, made on first need: when e gets a box or inline items,
    // is a link, or has text of its own
    const ElementInfo* self = nullptr;
    const bool table = st->display == Display::Table || st->display == Display::InlineTable;
    auto info = [&]() {
      if (!self) self = Record(e, table);
      return self;
    };
    const ElementInfo* link = f.link;
    if (e->is(Tag::A) && e->hasAttribute("href")) link = info();
    const bool flat = f.depth > maxDepth_;

    if (e->is(Tag::Br)) {
      AddBreak(f.container, st);
      continue;
    }
    const bool svg = e->tag() == Tag::Unknown && e->TagName() == "svg";
    if (e->is(Tag::Img) || control == Control::Image || svg) {
      Box* img = svg ? MakeInlineSvg(e, info(), st) : MakeImage(e, info(), st);
      img->SetLink(link);
      std::string_view alt = e->getAttribute("alt");
      if (!img->image && !alt.empty()) {
        // an image that cannot be shown gives way to its text, as in browsers
        AppendText(f.container, alt, st, info(), link, f.shift);
        continue;
      }
      if (flat || (st->floating == FloatKind::None && !st->IsBlockLevel())) {
        AppendAtomic(f.container, img, st, info(), link, f.shift);
      } else if (st->floating != FloatKind::None) {
        AppendBoxItem(LinesOf(f.container), InlineItem::Float, img, st);
      } else {
        AppendBlockLevel(f.container, img);
      }
      continue;
    }
    auto pushChildren = [&](Box* container, float shift) {
      // (a record already made serves; else one is made for texts only)
      const ElementInfo* owner = self ? self : HasText(e) ? info() : nullptr;
      if (const html::Node* c = e->FirstChild())
        Push(stack, c, container, link, shift, f.depth + 1, false, false, nullptr, owner);
    };
    if (flat) {
      pushChildren(f.container, f.shift);
      continue;
    }
    Display d = st->display;
    if (d == Display::Inline || d == Display::TableColumn || d == Display::TableColumnGroup) {
      if (d != Display::Inline) continue;
      float shift = f.shift;
      if (st->verticalAlign == VAlign::Sub)
        shift -= st->fontSize * 0.3f;
      else if (st->verticalAlign == VAlign::Super)
        shift += st->fontSize * 0.45f;
      else if (st->verticalAlign == VAlign::Length)
        shift += st->verticalAlignPx;
      bool span = NeedsSpan(e, *st);
      // (the exit's Close item and ::after text name e as the rest does)
      if (span || HasText(e) || Generated(e, PseudoElement::After)) info();
      Push(stack, e, f.container, link, shift, f.depth, true, span, f.container, self);
      if (span) {
        Box* lines = LinesOf(f.container);
        auto fill = [&](InlineItem& it) {
          it.kind = InlineItem::Open;
          it.element = self;
          it.style = st;
          it.link = link;
          it.shift = shift;
        };
        fill(lines->Content().items.emplace_back());
        const Box* block = ContainerFor(f.container, BoxKind::Block);
        OpenInline& open = openInline_.emplace_back();
        open.container = block;
        fill(open.item);
      }
      if (Generated(e, PseudoElement::Before))
        GeneratedText(f.container, e, info(), PseudoElement::Before, link, shift);
      pushChildren(f.container, shift);
      continue;
    }
    const BoxKind kind = BoxKindOf(d);
    Box* b = arena_.Make(kind, st, info());
    b->SetLink(link);
    if (kind == BoxKind::Cell) {
      b->colspan = uint16_t(ParseIntAttr(e->getAttribute("colspan"), 1, 1, 1000));
      b->rowspan = uint16_t(ParseIntAttr(e->getAttribute("rowspan"), 1, 0, 65534));
    }
    if (d == Display::ListItem) SetMarker(b, e);
    if (kind == BoxKind::Cell || kind == BoxKind::Row || kind == BoxKind::RowGroup) {
      Box* p = ContainerFor(f.container, kind);
      AddChild(p, b);
    } else if (d == Display::TableCaption) {
      Box* p = ContainerFor(f.container, BoxKind::RowGroup);
      AddChild(p, b);
    } else {
      PlaceBox(f.container, b, st, self, link, f.shift);
    }
    if (d == Display::ListItem && st->listInside && !b->Text().empty()) MarkerInside(b, st);
    if (control != Control::None) {
      FillControl(b, e, control, st, self, link);
      if (control != Control::TextArea) continue;
    }
    Push(stack, e, f.container, link, f.shift, f.depth, true, false, b, self);
    GeneratedText(b, e, self, PseudoElement::Before, link, 0);
    pushChildren(b, 0);
  }
  return root;
}

}  // namespace

Box* BuildBoxes(const html::Document& doc, const StyleEngine& styles, BoxArena& arena, LayoutHost& host,
                int maxDepth, std::vector<ImageHandle>* images, html::TreeWalkRelease* release) {
  Builder b(styles, arena, host, maxDepth, images, release);
  return b.Build(doc);
}

}  // namespace layout
}  // namespace tw
