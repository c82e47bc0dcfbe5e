// box.h - the box tree the layout works on (internal to the layout core).
//
//   ElementInfo  what the boxes keep of an element of the document (its
//                tag, link, anchor name, column widths): the document is
//                not needed once the boxes are built
//   Box          one box: a block container, a line container (anonymous
//                block holding inline content), a table part, or a
//                replaced image. Coordinates of a box are relative to its
//                parent box's border-box origin, so moving a subtree moves
//                one number.
//   SharedPart   a box's margins, borders and padding (BoxEdges) and its
//                link: the boxes of a layout share one record of each value
//                (SharedParts)
//   InlineItem   the flattened inline content of a line container: text,
//                the start and end of inline boxes, atomic inlines (images,
//                inline-blocks, inline-tables), forced breaks and floats
//   Fragment     a placed piece of a line: text (a range of an item), an
//                atomic box, or an inline box edge
//   LineBox      one line of a line container
//   InlineSpan   the part of an inline box on one line (backgrounds,
//                borders, link rectangles, anchor positions)
//   FontCache    fonts opened through the host, with per-character widths
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "arena.h"
#include "dom.h"
#include "layout/display_list.h"
#include "layout/host.h"
#include "layout/style.h"

namespace tw {
namespace layout {

struct Box;

enum class BoxKind : uint8_t {
  Block,  // block container with block-level children
  Lines,  // anonymous block: inline content (items) laid out in lines
  Table,  // table wrapper: captions and row groups
  RowGroup,
  Row,
  Cell,    // block container
  Image,   // replaced element
  Marker,  // list marker (outside): painted beside the first line
};

// A width given by a <col> or <colgroup> of a table (width="120" or "25%"),
// for `span` columns.
struct ColumnWidth {
  float value = 0;  // the digits as written
  int32_t span = 1;
  bool given = false;  // the width has digits: else the columns take none
  bool percent = false;
};

// What the layout keeps of an element it made boxes or inline items of, or
// whose text it took. Made by the box builder once per element, in the box
// arena: the record's address stands for the element (an inline box's Close
// item finds its Open item by it, texts of one element stay one item), so
// it is compared, never copied. Kept small, as a long page has tens of
// thousands of them; the rare element with more to keep has Extras.
struct ElementInfo {
  // The sizes of an element's strings and the number of its column widths;
  // the widths, then the strings' bytes, follow it in the arena.
  struct Extras {
    uint32_t anchorSize = 0;   // its id, else an <a>'s name
    uint32_t hrefSize = 0;     // <a href>: the attribute as written
    uint32_t nameSize = 0;     // the tag name, when not TagNameOf(tag)
    uint32_t columnCount = 0;  // a table's <col>/<colgroup>, in order
    const ColumnWidth* ColumnWidths() const { return reinterpret_cast<const ColumnWidth*>(this + 1); }
    const char* Chars() const { return reinterpret_cast<const char*>(ColumnWidths() + columnCount); }
  };
  struct Columns {
    const ColumnWidth* first;
    const ColumnWidth* last;
    const ColumnWidth* begin() const { return first; }
    const ColumnWidth* end() const { return last; }
  };

  html::Tag tag = html::Tag::Unknown;
  bool link = false;  // an <a href> (the href may be empty)
  const Extras* extras = nullptr;

  bool Is(html::Tag t) const { return tag == t; }
  // The name a fragment finds it by ("" for none).
  std::string_view Anchor() const {
    return extras ? std::string_view(extras->Chars(), extras->anchorSize) : std::string_view();
  }
  std::string_view Href() const {
    return extras ? std::string_view(extras->Chars() + extras->anchorSize, extras->hrefSize)
                  : std::string_view();
  }
  // Lower-case tag name, for dumps.
  std::string_view Name() const {
    if (!extras || !extras->nameSize) return html::TagNameOf(tag);
    return std::string_view(extras->Chars() + extras->anchorSize + extras->hrefSize, extras->nameSize);
  }
  Columns ColumnWidths() const {
    if (!extras) return Columns{nullptr, nullptr};
    return Columns{extras->ColumnWidths(), extras->ColumnWidths() + extras->columnCount};
  }
};
static_assert(sizeof(ElementInfo) <= 16, "one record per element of a long page");
static_assert(sizeof(ElementInfo::Extras) % alignof(ColumnWidth) == 0, "column widths follow the extras");
// The arena frees the records without destructors.
static_assert(std::is_trivially_destructible<ElementInfo>::value, "records are freed with their arena");
static_assert(std::is_trivially_destructible<ColumnWidth>::value, "records are freed with their arena");

struct FontEntry {
  FontHandle handle = 0;
  FontMetrics metrics;
  int displayIndex = -1;  // index in the display list being built
  float size = 16;
  int weight = 400;
  bool italic = false;
  float ascii[128];  // advances of ASCII characters, all measured at once (< 0 before)
  std::unordered_map<char16_t, float> other;
  bool kerns = false;  // the host kerns some pair of the font's characters
};

class FontCache {
 public:
  explicit FontCache(LayoutHost* host) : host_(host) {}
  ~FontCache();
  // The font for a style (family list, size, weight, italic).
  FontEntry* Get(const ComputedStyle& s) {
    if (!byStyle_.empty()) {
      const size_t mask = byStyle_.size() - 1;
      for (size_t i = SlotOf(&s) & mask; byStyle_[i].style; i = (i + 1) & mask)
        if (byStyle_[i].style == &s) return byStyle_[i].font;
    }
    return Open(s);
  }
  float Width(FontEntry* f, const char16_t* s, size_t n);
  float CharWidth(FontEntry* f, char16_t c);
  void ResetDisplayIndexes();

 private:
  // The font of a style not met before, which it then remembers.
  FontEntry* Open(const ComputedStyle& s);
  void RememberStyle(const ComputedStyle* s, FontEntry* f);
  static size_t SlotOf(const ComputedStyle* s) {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(s)) >> 4) * 0x9E3779B97F4A7C15ull >> 32);
  }

  LayoutHost* host_;
  std::unordered_map<std::string, std::unique_ptr<FontEntry>> fonts_;
  // The font of each style met, by its address: open addressing in a table
  // of a power of two slots, at most half of them taken (every text item
  // and every line asks for its fonts).
  struct StyleFont {
    const ComputedStyle* style = nullptr;
    FontEntry* font = nullptr;
  };
  std::vector<StyleFont> byStyle_;
  size_t stylesKnown_ = 0;
};

// The width of a piece of text summed as its characters are read (Add),
// from the font's ASCII advances while the font's ASCII is measured, it
// does not kern and every character is ASCII: summed so from 0, the piece
// comes out as FontCache::Width gives it. Otherwise Of measures the piece
// whole. Restart begins the next piece.
class TextWidthSum {
 public:
  explicit TextWidthSum(FontEntry* f) : f_(f) { Restart(); }
  void Add(char16_t c) {
    if (known_ && c < 128)
      w_ += f_->ascii[c];
    else
      known_ = false;
  }
  float Of(FontCache& fonts, const char16_t* s, size_t n) const { return known_ ? w_ : fonts.Width(f_, s, n); }
  void Restart() {
    w_ = 0;
    known_ = f_->ascii[0] >= 0 && !f_->kerns;
  }

 private:
  FontEntry* f_;
  float w_ = 0;
  bool known_ = false;
};

// (A long page has a hundred thousand of them: its text is kept in its line
// container, one string for all its items.)
struct InlineItem {
  // Positioned: an absolute or fixed box met in the text, laid out at the
  // point of the line where it stands and taking no room in it.
  enum Kind : uint8_t { Text, Open, Close, Atomic, Break, Float, Positioned };
  Kind kind = Text;
  float shift = 0;  // baseline shift (px, up) from sub/super
  const ComputedStyle* style = nullptr;
  // Open/Close/Atomic: the inline element. Text: the element whose text
  // this is; elements may share one computed style, and the texts of two of
  // them stay two items, as when each had its own.
  const ElementInfo* element = nullptr;
  const ElementInfo* link = nullptr;  // nearest <a href> around this item
  // A long page has a hundred thousand items: the one field a kind uses
  // shares its room with the other's.
  union {
    Box* box = nullptr;  // Atomic/Float/Positioned
    // Text: processed white space, the range [textStart, textStart +
    // textLen) of the line container's text (Box::TextOf).
    struct {
      uint32_t textStart, textLen;
    };
  };
};
static_assert(sizeof(InlineItem) == 40, "an item packs into 40 bytes");

// A vector of one pointer and two 32-bit counts (16 bytes where
// std::vector takes 24): every box has its children, every line container
// its items and lines, and every line its pieces, in one. A vector of a
// pointer-sized element keeps one element in the pointer's own place: most
// boxes have one child or none.
template <class T>
class PackedVector {
 public:
  PackedVector() {}
  PackedVector(const PackedVector&) = delete;
  PackedVector& operator=(const PackedVector&) = delete;
  PackedVector(PackedVector&& o) noexcept : store_(o.store_), size_(o.size_), cap_(o.cap_) {
    o.store_.data = nullptr;
    o.size_ = o.cap_ = 0;
  }
  PackedVector& operator=(PackedVector&& o) noexcept {
    if (this != &o) {
      clear();
      if (!Inside()) ::operator delete(store_.data);
      store_ = o.store_;
      size_ = o.size_;
      cap_ = o.cap_;
      o.store_.data = nullptr;
      o.size_ = o.cap_ = 0;
    }
    return *this;
  }
  ~PackedVector() {
    clear();
    if (!Inside()) ::operator delete(store_.data);
  }

  T* begin() { return Data(); }
  T* end() { return Data() + size_; }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + size_; }
  T* data() { return Data(); }
  const T* data() const { return Data(); }
  size_t size() const { return size_; }
  size_t capacity() const { return cap_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return Data()[i]; }
  const T& operator[](size_t i) const { return Data()[i]; }
  T& front() { return Data()[0]; }
  const T& front() const { return Data()[0]; }
  T& back() { return Data()[size_ - 1]; }
  const T& back() const { return Data()[size_ - 1]; }

  void push_back(const T& v) {
    if (size_ == cap_) {
      T copy(v);  // (v may be one of the elements)
      Reallocate(Grown());
      new (Data() + size_) T(std::move(copy));
    } else {
      new (Data() + size_) T(v);
    }
    ++size_;
  }
  void push_back(T&& v) {
    if (size_ == cap_) {
      T moved(std::move(v));
      Reallocate(Grown());
      new (Data() + size_) T(std::move(moved));
    } else {
      new (Data() + size_) T(std::move(v));
    }
    ++size_;
  }
  // A new last element, value-initialised, for its caller to fill in
  // place (one built aside and copied in whole is read back before its
  // fields' writes have landed).
  T& emplace_back() {
    if (size_ == cap_) Reallocate(Grown());
    T* p = new (Data() + size_) T();
    ++size_;
    return *p;
  }
  template <class It>
  void assign(It first, It last) {
    clear();
    reserve(size_t(last - first));
    for (; first != last; ++first) new (Data() + size_++) T(*first);
  }
  void pop_back() { Data()[--size_].~T(); }
  void clear() {
    T* d = Data();
    for (uint32_t i = 0; i < size_; ++i) d[i].~T();
    size_ = 0;
  }
  void reserve(size_t n) {
    if (n > cap_) Reallocate(n);
  }
  void shrink_to_fit() {
    if (cap_ > size_) Reallocate(size_);
  }

 private:
  static constexpr bool kOneInside = sizeof(T) <= sizeof(T*) && std::is_trivially_copyable<T>::value;
  union Store {
    T* data = nullptr;
    alignas(T*) unsigned char one[sizeof(T*)];  // the one element (kOneInside, capacity 1)
  };
  bool Inside() const { return kOneInside && cap_ == 1; }
  T* Data() { return Inside() ? reinterpret_cast<T*>(store_.one) : store_.data; }
  const T* Data() const { return Inside() ? reinterpret_cast<const T*>(store_.one) : store_.data; }
  size_t Grown() const {
    if (cap_ >= UINT32_MAX / 2) throw std::bad_alloc();
    return cap_ ? size_t(cap_) * 2 : 1;
  }
  void Reallocate(size_t n) {
    const bool wasInside = Inside();
    T* from = Data();
    Store to;
    T* at = kOneInside && n == 1 ? reinterpret_cast<T*>(to.one)
                                 : n ? static_cast<T*>(::operator new(n * sizeof(T))) : nullptr;
    if (!(kOneInside && n == 1)) to.data = at;
    for (uint32_t i = 0; i < size_; ++i) {
      new (at + i) T(std::move(from[i]));
      from[i].~T();
    }
    if (!wasInside) ::operator delete(store_.data);
    store_ = to;
    cap_ = uint32_t(n);
  }

  Store store_;
  uint32_t size_ = 0, cap_ = 0;
};

struct Fragment {
  enum Kind : uint8_t { Text, Atomic, Open, Close };
  Kind kind = Text;
  bool space = false;           // Text: this fragment is collapsible white space only
  uint32_t item = 0;            // index into the line container's items
  uint32_t start = 0, len = 0;  // Text: range of the item's text
  float x = 0, w = 0;           // relative to the line container (the baseline
                                // shift is its item's)
};

struct InlineSpan {
  uint32_t item = 0;                 // the Open item
  float x0 = 0, x1 = 0;              // relative to the line container
  bool first = false, last = false;  // the box starts / ends on this line
};

// A line's fragments or spans: a range of the block its line container's
// lines lie in (LineList).
template <class T>
class LinePieces {
 public:
  LinePieces() {}
  LinePieces(const T* first, size_t n) : first_(first), n_(uint32_t(n)) {}
  const T* begin() const { return first_; }
  const T* end() const { return first_ + n_; }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const T& operator[](size_t i) const { return first_[i]; }
  const T& front() const { return first_[0]; }
  const T& back() const { return first_[n_ - 1]; }

 private:
  const T* first_ = nullptr;
  uint32_t n_ = 0;
};

struct LineBox {
  float y = 0, height = 0, baseline = 0;  // relative to the line container
  LinePieces<Fragment> frags;
  LinePieces<InlineSpan> spans;
};
static_assert(std::is_trivially_copyable<LineBox>::value && std::is_trivially_destructible<LineBox>::value,
              "lines are copied into their block and freed with it");

// The lines of a line container with all their fragments and spans, in
// one block: a page has hundreds of thousands of lines, laid out more than
// once, and a block for each line's pieces was a call of the heap each.
class LineList {
 public:
  LineList() {}
  LineList(const LineList&) = delete;
  LineList& operator=(const LineList&) = delete;
  ~LineList() { ::operator delete(block_); }

  const LineBox* begin() const { return block_; }
  const LineBox* end() const { return block_ + n_; }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const LineBox& operator[](size_t i) const { return block_[i]; }
  const LineBox& front() const { return block_[0]; }
  const LineBox& back() const { return block_[n_ - 1]; }
  // No lines (the block stays for the next layout).
  void clear() { n_ = 0; }

  // Room for n lines followed by nf fragments and ns spans, in the block
  // of the last layout when it is large enough; the lines are set by the
  // caller, their pieces pointing into the room given.
  struct Room {
    LineBox* lines;
    Fragment* frags;
    InlineSpan* spans;
  };
  Room Reset(size_t n, size_t nf, size_t ns) {
    static_assert(sizeof(LineBox) % alignof(Fragment) == 0 && sizeof(Fragment) % alignof(InlineSpan) == 0 &&
                      alignof(LineBox) <= 16,
                  "the pieces follow the lines in their block");
    const size_t bytes = n * sizeof(LineBox) + nf * sizeof(Fragment) + ns * sizeof(InlineSpan);
    if (bytes > UINT32_MAX || n > UINT32_MAX) throw std::bad_alloc();
    n_ = 0;
    if (bytes > capBytes_) {
      ::operator delete(block_);
      block_ = nullptr;
      capBytes_ = 0;
      block_ = static_cast<LineBox*>(::operator new(bytes));
      capBytes_ = uint32_t(bytes);
    }
    n_ = uint32_t(n);
    Room r;
    r.lines = block_;
    r.frags = reinterpret_cast<Fragment*>(block_ + n);
    r.spans = reinterpret_cast<InlineSpan*>(r.frags + nf);
    return r;
  }

 private:
  LineBox* block_ = nullptr;
  uint32_t n_ = 0, capBytes_ = 0;
};

// What a line container holds: its inline content as items, the lines it
// is laid out in, and the texts of its items side by side. A list item
// keeps the text of its marker (outside) here.
struct LineContent {
  PackedVector<InlineItem> items;
  LineList lines;
  std::u16string text;
};
static_assert(sizeof(LineContent) <= 64, "a long page has one per line container: 64 bytes");
inline const LineContent kNoLineContent{};

// The decoded image of an image box, in the box arena (with its url's
// bytes): few boxes are images.
struct BoxImage {
  ImageHandle handle = 0;
  int w = 0, h = 0;  // px, capped
  std::string_view url;
};
static_assert(std::is_trivially_destructible<BoxImage>::value, "records are freed with their arena");

// A box's margins, borders and padding, px, resolved (sides: top, right,
// bottom, left).
struct BoxEdges {
  float margin[4] = {0, 0, 0, 0};
  float border[4] = {0, 0, 0, 0};
  float padding[4] = {0, 0, 0, 0};
  // Bit for bit: a record keeps the values exactly as they were resolved.
  bool Same(const BoxEdges& o) const { return std::memcmp(this, &o, sizeof(BoxEdges)) == 0; }
};

class SharedParts;

// What a box shares with the boxes of its layout that have the same: its
// edges and the nearest <a href> around it (never changed once made), with
// the table that holds it.
struct SharedPart {
  BoxEdges edges;
  const ElementInfo* link;
  SharedParts* table;
};

// The shared parts of a layout's boxes, one record per value: the hundred
// thousand boxes of a long page have a few dozen values between them, two
// in three neither edges nor a link (anonymous line containers never have
// edges).
class SharedParts {
 public:
  SharedParts() { none_.table = this; }
  SharedParts(const SharedParts&) = delete;
  SharedParts& operator=(const SharedParts&) = delete;
  // The record of no edges and no link, which every box starts with.
  const SharedPart* None() const { return &none_; }
  // The record of e and link, made on first need.
  const SharedPart* Find(const BoxEdges& e, const ElementInfo* link) {
    if (!link && e.Same(none_.edges)) return &none_;
    if (2 * (count_ + 1) > slots_.size()) Rehash(slots_.empty() ? 64 : 2 * slots_.size());
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(e, link) & mask;; i = (i + 1) & mask) {
      if (!slots_[i]) {
        SharedPart* r = records_->Make<SharedPart>(SharedPart{e, link, this});
        slots_[i] = r;
        ++count_;
        return r;
      }
      if (slots_[i]->link == link && slots_[i]->edges.Same(e)) return slots_[i];
    }
  }
  size_t size() const { return count_; }
  // Empties the table and hands over the records it made, for the caller
  // to find the record of every box again before they go (the record of
  // none stays).
  std::unique_ptr<Arena> Restart() {
    std::unique_ptr<Arena> old = std::move(records_);
    records_.reset(new Arena());
    slots_.assign(slots_.size(), nullptr);
    count_ = 0;
    return old;
  }

 private:
  static size_t Hash(const BoxEdges& e, const ElementInfo* link) {
    uint32_t words[sizeof(BoxEdges) / 4];
    std::memcpy(words, &e, sizeof(BoxEdges));
    const uint64_t at = uint64_t(reinterpret_cast<uintptr_t>(link));
    uint32_t h = (2166136261u ^ uint32_t(at) ^ uint32_t(at >> 32)) * 16777619u;
    for (uint32_t w : words) h = (h ^ w) * 16777619u;
    return h ^ (h >> 15);
  }
  void Rehash(size_t n) {
    std::vector<const SharedPart*> grown(n, nullptr);
    for (const SharedPart* r : slots_)
      if (r)
        for (size_t i = Hash(r->edges, r->link) & (n - 1);; i = (i + 1) & (n - 1))
          if (!grown[i]) {
            grown[i] = r;
            break;
          }
    slots_.swap(grown);
  }

  SharedPart none_{};
  std::unique_ptr<Arena> records_{new Arena()};
  std::vector<const SharedPart*> slots_;  // open addressing, at most half full
  size_t count_ = 0;
};
static_assert(std::is_trivially_destructible<SharedPart>::value, "records are freed with their arena");

// A long page has a hundred thousand boxes: the flags and small numbers
// share their words, what only an image has is kept without a string of
// its own, and the edges and link a box has like many others are one
// pointer to a shared record.
struct Box {
  Box() : collapsedBorders(false), intrinsicDone(false), emptyCollapsible(false) {}

  BoxKind kind = BoxKind::Block;
  bool collapsedBorders : 1;  // cell in a border-collapse table: cborder
  bool intrinsicDone : 1;     // minW and maxW are computed
  bool emptyCollapsible : 1;  // no lines, no height: margins collapse through
  // Cell: its spans as the attributes give them (colspan 1 to 1000, rowspan
  // 0, to the end of its group, to 65534) and its first column, -1 beyond
  // the column limit (kMaxColumns): they share the flags' word.
  uint16_t colspan = 1;
  uint16_t rowspan = 1;
  int16_t col = 0;
  const ComputedStyle* style = nullptr;
  const ElementInfo* element = nullptr;  // null for anonymous boxes
  Box* parent = nullptr;
  PackedVector<Box*> children;

  // geometry, px: border box relative to the parent's border box
  float x = 0, y = 0, w = 0, h = 0;
  // Its margins, borders and padding and its link, shared with the boxes
  // that have the same (set by BoxArena::Make; read through Margin, Border,
  // Padding and Link, changed only through SetEdges, SetMargin and
  // SetLink).
  const SharedPart* shared = nullptr;

  // Lines: its items, lines and text (also a list item's marker text),
  // kept apart as two boxes in three have none.
  std::unique_ptr<LineContent> content;

  // What only one kind of box has, in one place (set for its kind by
  // BoxArena::Make; only that kind's members are read):
  union {
    // Image: the decoded image (null when it cannot be shown)
    const BoxImage* image;
    // Cell: replaces the style's border widths
    float cborder[4];
    // Table: the part of the box below/above captions that holds the rows
    // (its border is drawn there)
    struct {
      float gridY, gridH;
    };
    // Block: margin collapsing: the bottom margin that leaves this box (its
    // own combined with its last child's when they adjoin), positive and
    // negative parts (set by its layout); a list item's list-style-image
    // (see MarkerBox)
    struct {
      float collapsedBottomPos, collapsedBottomNeg;
      Box* markerBox;
    };
  };

  // intrinsic widths of the border box, computed once
  float minW = 0, maxW = 0;

  bool IsFloat() const { return style && style->floating != FloatKind::None && kind != BoxKind::Lines; }
  bool IsOutOfFlow() const { return style && style->IsOutOfFlow() && kind != BoxKind::Lines; }
  // (sides: top, right, bottom, left)
  float Margin(int side) const { return shared->edges.margin[side]; }
  float Border(int side) const { return shared->edges.border[side]; }
  float Padding(int side) const { return shared->edges.padding[side]; }
  const float* Borders() const { return shared->edges.border; }
  const BoxEdges& Edges() const { return shared->edges; }
  // The nearest <a href> around it.
  const ElementInfo* Link() const { return shared->link; }
  // A box whose edges or link change takes the record of its new values:
  // the old one stays as it is for the boxes that share it.
  void SetEdges(const BoxEdges& e) {
    if (!e.Same(shared->edges)) shared = shared->table->Find(e, shared->link);
  }
  void SetMargin(int side, float v) {
    BoxEdges e = shared->edges;
    e.margin[side] = v;
    SetEdges(e);
  }
  void SetLink(const ElementInfo* link) {
    if (link != shared->link) shared = shared->table->Find(shared->edges, link);
  }
  float ContentX() const { return Border(3) + Padding(3); }
  float ContentY() const { return Border(0) + Padding(0); }
  float ContentW() const { return w - Border(1) - Border(3) - Padding(1) - Padding(3); }
  float ContentH() const { return h - Border(0) - Border(2) - Padding(0) - Padding(2); }
  // The text of one of its items (Lines).
  std::u16string_view TextOf(const InlineItem& it) const {
    return std::u16string_view(Text().data() + it.textStart, it.textLen);
  }
  const PackedVector<InlineItem>& Items() const { return content ? content->items : kNoLineContent.items; }
  const LineList& Lines() const { return content ? content->lines : kNoLineContent.lines; }
  const std::u16string& Text() const { return content ? content->text : kNoLineContent.text; }
  Box* MarkerBox() const { return kind == BoxKind::Block ? markerBox : nullptr; }
  // Its content, made on first need.
  LineContent& Content() {
    if (!content) content.reset(new LineContent());
    return *content;
  }
};

static_assert(sizeof(Box) <= 104, "a box of a long page packs into 104 bytes");

// Owns every box of a layout, and the records of elements they refer to.
class BoxArena {
 public:
  BoxArena() = default;
  BoxArena(const BoxArena&) = delete;
  BoxArena& operator=(const BoxArena&) = delete;
  ~BoxArena() {
    // (the boxes lie side by side in their own arena: no list of them)
    boxes_.ForEachRun([](const char* first, const char* last) {
      for (; first + sizeof(Box) <= last; first += sizeof(Box))
        reinterpret_cast<Box*>(const_cast<char*>(first))->~Box();
    });
  }
  Box* Make(BoxKind kind, const ComputedStyle* style, const ElementInfo* e) {
    Box* b = boxes_.Make<Box>();
    ++count_;
    b->kind = kind;
    if (kind == BoxKind::Cell) {
      for (float& w : b->cborder) w = 0;
    } else if (kind == BoxKind::Table) {
      b->gridY = b->gridH = 0;
    } else if (kind == BoxKind::Block) {
      b->collapsedBottomPos = b->collapsedBottomNeg = 0;
      b->markerBox = nullptr;
    } else {
      b->image = nullptr;
    }
    b->style = style;
    b->element = e;
    b->shared = shared_.None();
    // (what painting takes for a layer: a positioned box, or a flex or grid
    // item with a z-index)
    if (style) {
      positioned_ |= style->position != Position::Static;
      zIndexed_ |= !style->zAuto;
      flexOrGrid_ |= style->flex || style->grid;
    }
    return b;
  }
  // Lets the shared parts that no box holds any more go, once they
  // outnumber those in use: each layout at another width resolves
  // percentages anew, and a view laid out again at every width it is
  // resized to would keep them all.
  void DropUnusedParts() {
    if (oldParts_ || shared_.size() <= 2 * partsInUse_ + kPartsSlack) return;
    oldParts_ = shared_.Restart();
    boxes_.ForEachRun([this](const char* first, const char* last) {
      for (; first + sizeof(Box) <= last; first += sizeof(Box)) {
        Box* b = reinterpret_cast<Box*>(const_cast<char*>(first));
        b->shared = shared_.Find(b->shared->edges, b->shared->link);
      }
    });
    oldParts_.reset();
    partsInUse_ = shared_.size();
  }
  size_t SharedPartCount() const { return shared_.size(); }
  // False when no box is positioned and none has a z-index in a flex or
  // grid container: painting then has no layers to look for.
  bool MayHaveLayers() const { return positioned_ || (zIndexed_ && flexOrGrid_); }
  // Room that lives as long as the boxes, for records of elements (and
  // their strings): objects made here must not need destructors.
  void* allocate(size_t bytes) { return memory_.allocate(bytes); }
  // Styles made by the layout itself (anonymous boxes, markers).
  const ComputedStyle* Keep(std::shared_ptr<const ComputedStyle> s) {
    styles_.push_back(std::move(s));
    return styles_.back().get();
  }
  size_t size() const { return count_; }

 private:
  static_assert(sizeof(Box) % alignof(Box) == 0 && alignof(Box) <= 16, "boxes lie side by side in their arena");
  Arena boxes_;   // the boxes alone, side by side (see ~BoxArena)
  Arena memory_;  // records of elements
  SharedParts shared_;
  static constexpr size_t kPartsSlack = 1024;  // shared parts let go no sooner
  size_t partsInUse_ = 0;                      // at the last DropUnusedParts
  // The records boxes hold while DropUnusedParts finds their new ones:
  // kept, and no more dropped, when an exception cut that short.
  std::unique_ptr<Arena> oldParts_;
  size_t count_ = 0;
  bool positioned_ = false, zIndexed_ = false, flexOrGrid_ = false;  // some box is (see Make)
  std::vector<std::shared_ptr<const ComputedStyle>> styles_;
};

}  // namespace layout
}  // namespace tw
