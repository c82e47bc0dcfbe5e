// The tree builder: tokens to a Document, forgiving as browsers are with
// HTML 4. It follows the shape of the HTML5 tree construction rules (implied
// html/head/body, "close a p element", the li/dd/dt steps, table sections
// and rows, scopes, the list of active formatting elements, so that a <b> or
// <font> left open across paragraphs carries on into the next one) without
// the adoption agency: an end tag closes up to its element when that element
// is in scope with no block between, and is dropped otherwise (a formatting
// element so ended is not carried on further).
//
// Every question about the stack of open elements ("is there a <p> in
// button scope?") is answered in constant time: each stack entry carries the
// position of the nearest element at or below it of each kind of scope
// boundary, and each tag keeps the stack positions where it is open. So deep
// nesting and long runs of stray tags stay linear.
#include <algorithm>
#include <unordered_map>

#include "internal.h"
#include "parser.h"
#include "text/utf8.h"

namespace tw {
namespace html {

using detail::Token;

namespace {

enum : unsigned {
  kSpecial = 1u << 0,         // HTML5 "special" elements
  kScope = 1u << 1,           // boundaries of the default scope
  kButtonScope = 1u << 2,     // default scope + button
  kListScope = 1u << 3,       // default scope + ol, ul
  kTableScope = 1u << 4,      // html, table
  kLiStop = 1u << 5,          // special except address, div, p, li
  kDdStop = 1u << 6,          // special except address, div, p, dd, dt
  kClosesP = 1u << 7,         // a start tag that closes an open p
  kHeadContent = 1u << 8,     // belongs in <head>
  kImpliedEnd = 1u << 9,      // closed by "generate implied end tags"
  kTableContext = 1u << 10,   // table, tbody, thead, tfoot, tr: text is fostered
  kFormatting = 1u << 11,     // kept in the list of active formatting elements
  kMarker = 1u << 12,         // opens a marker in that list (cells, captions, objects)
  kNoReconstruct = 1u << 13,  // a start tag that does not reopen formatting first
};

constexpr size_t kTags = static_cast<size_t>(Tag::Count_);

struct TagFlags {
  unsigned f[kTags] = {};
  TagFlags() {
    auto set = [&](std::initializer_list<Tag> tags, unsigned bits) {
      for (Tag t : tags) f[static_cast<size_t>(t)] |= bits;
    };
    set({Tag::Address,    Tag::Applet,    Tag::Area,       Tag::Article,  Tag::Aside,   Tag::Base,
         Tag::Basefont,   Tag::Bgsound,   Tag::Blockquote, Tag::Body,     Tag::Br,      Tag::Button,
         Tag::Caption,    Tag::Center,    Tag::Col,        Tag::Colgroup, Tag::Dd,      Tag::Details,
         Tag::Dir,        Tag::Div,       Tag::Dl,         Tag::Dt,       Tag::Embed,   Tag::Fieldset,
         Tag::Figcaption, Tag::Figure,    Tag::Footer,     Tag::Form,     Tag::Frame,   Tag::Frameset,
         Tag::H1,         Tag::H2,        Tag::H3,         Tag::H4,       Tag::H5,      Tag::H6,
         Tag::Head,       Tag::Header,    Tag::Hgroup,     Tag::Hr,       Tag::Html,    Tag::Iframe,
         Tag::Img,        Tag::Input,     Tag::Isindex,    Tag::Keygen,   Tag::Li,      Tag::Link,
         Tag::Listing,    Tag::Main,      Tag::Marquee,    Tag::Menu,     Tag::Meta,    Tag::Nav,
         Tag::Noembed,    Tag::Noframes,  Tag::Noscript,   Tag::Object,   Tag::Ol,      Tag::P,
         Tag::Param,      Tag::Plaintext, Tag::Pre,        Tag::Script,   Tag::Section, Tag::Select,
         Tag::Source,     Tag::Style,     Tag::Summary,    Tag::Table,    Tag::Tbody,   Tag::Td,
         Tag::Textarea,   Tag::Tfoot,     Tag::Th,         Tag::Thead,    Tag::Title,   Tag::Tr,
         Tag::Track,      Tag::Ul,        Tag::Wbr,        Tag::Xmp},
        kSpecial | kLiStop | kDdStop);
    for (Tag t : {Tag::Address, Tag::Div, Tag::P}) f[static_cast<size_t>(t)] &= ~(kLiStop | kDdStop);
    f[static_cast<size_t>(Tag::Li)] &= ~kLiStop;
    f[static_cast<size_t>(Tag::Dd)] &= ~kDdStop;
    f[static_cast<size_t>(Tag::Dt)] &= ~kDdStop;
    set({Tag::Applet, Tag::Caption, Tag::Html, Tag::Table, Tag::Td, Tag::Th, Tag::Marquee, Tag::Object},
        kScope | kButtonScope | kListScope);
    set({Tag::Button}, kButtonScope);
    set({Tag::Ol, Tag::Ul}, kListScope);
    set({Tag::Html, Tag::Table}, kTableScope);
    // A table does not close an open p: pages without a standards doctype
    // (nearly all help pages) keep it inside, as browsers do for them.
    set({Tag::Address, Tag::Article, Tag::Aside,   Tag::Blockquote, Tag::Center,     Tag::Details,
         Tag::Dir,     Tag::Div,     Tag::Dl,      Tag::Fieldset,   Tag::Figcaption, Tag::Figure,
         Tag::Footer,  Tag::Header,  Tag::Hgroup,  Tag::Main,       Tag::Menu,       Tag::Nav,
         Tag::Ol,      Tag::P,       Tag::Section, Tag::Summary,    Tag::Ul,         Tag::H1,
         Tag::H2,      Tag::H3,      Tag::H4,      Tag::H5,         Tag::H6,         Tag::Pre,
         Tag::Listing, Tag::Form,    Tag::Hr,      Tag::Xmp,        Tag::Plaintext,  Tag::Li,
         Tag::Dd,      Tag::Dt},
        kClosesP);
    set({Tag::Base, Tag::Basefont, Tag::Bgsound, Tag::Link, Tag::Meta, Tag::Noframes, Tag::Script, Tag::Style,
         Tag::Title},
        kHeadContent);
    set({Tag::Dd, Tag::Dt, Tag::Li, Tag::Optgroup, Tag::Option, Tag::P}, kImpliedEnd);
    set({Tag::Table, Tag::Tbody, Tag::Thead, Tag::Tfoot, Tag::Tr}, kTableContext);
    set({Tag::A, Tag::B, Tag::Big, Tag::Code, Tag::Em, Tag::Font, Tag::I, Tag::Nobr, Tag::S, Tag::Small,
         Tag::Strike, Tag::Strong, Tag::Tt, Tag::U},
        kFormatting);
    set({Tag::Td, Tag::Th, Tag::Caption, Tag::Applet, Tag::Marquee, Tag::Object}, kMarker);
    set({Tag::Caption,  Tag::Col,  Tag::Colgroup, Tag::Tbody, Tag::Td, Tag::Tfoot,    Tag::Th,
         Tag::Thead,    Tag::Tr,   Tag::Table,    Tag::H1,    Tag::H2, Tag::H3,       Tag::H4,
         Tag::H5,       Tag::H6,   Tag::Li,       Tag::Dd,    Tag::Dt, Tag::Textarea, Tag::Frame,
         Tag::Frameset, Tag::Body, Tag::Html,     Tag::Head},
        kNoReconstruct);
    for (size_t i = 0; i < kTags; ++i)
      if (f[i] & kClosesP) f[i] |= kNoReconstruct;
    f[static_cast<size_t>(Tag::Xmp)] &= ~kNoReconstruct;
  }
};

const TagFlags& Flags() {
  static const TagFlags table;
  return table;
}

bool Has(Tag t, unsigned bits) { return (Flags().f[static_cast<size_t>(t)] & bits) != 0; }

bool IsTablePart(Tag t) {
  switch (t) {
    case Tag::Caption:
    case Tag::Colgroup:
    case Tag::Col:
    case Tag::Tbody:
    case Tag::Thead:
    case Tag::Tfoot:
    case Tag::Tr:
    case Tag::Td:
    case Tag::Th:
      return true;
    default:
      return false;
  }
}

bool IsHeading(Tag t) { return t >= Tag::H1 && t <= Tag::H6; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

size_t LeadingSpace(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  return i;
}

class TreeBuilder {
 public:
  explicit TreeBuilder(Document& doc) : doc_(doc), tagPos_(kTags) {}

  // The input is the parse's own copy: the memory of what is read goes as
  // the parse goes (see ReadInputRelease).
  void Run(std::string_view utf8) {
    cloneBudget_ = 100000 + utf8.size() / 8;
    detail::Tokenizer tok(utf8);
    detail::ReadInputRelease release(utf8);
    Token t;
    while (tok.Next(t)) {
      Process(t);
      release.Reached(tok.Consumed());
    }
    if (!doc_.frameset()) EnsureBody();
  }

 private:
  enum class Mode { Initial, BeforeHead, InHead, AfterHead, InBody };

  // One open element. The uint32 fields hold 1 + the stack index of the
  // nearest entry at or below this one of each boundary kind (0: none).
  struct Open {
    Element* el;
    Tag tag;
    std::uint32_t scope, buttonScope, listScope, tableScope, special, liStop, ddStop;
  };

  // ---- the stack of open elements

  std::uint32_t TopIndex(Tag tag) const {
    const auto& v = tagPos_[static_cast<size_t>(tag)];
    return v.empty() ? 0 : v.back();
  }
  std::uint32_t TopIndexByName(const Element* e) const {
    if (e->tag() != Tag::Unknown) return TopIndex(e->tag());
    auto it = unknownPos_.find(e->TagName());
    return it == unknownPos_.end() || it->second.empty() ? 0 : it->second.back();
  }
  Tag CurrentTag() const { return stack_.empty() ? Tag::Unknown : stack_.back().tag; }
  Element* Current() const { return stack_.empty() ? nullptr : stack_.back().el; }

  // Is the element open at `pos` inside the scope given by `boundary`?
  bool InScope(std::uint32_t pos, std::uint32_t Open::*boundary) const {
    return pos != 0 && !stack_.empty() && pos >= stack_.back().*boundary;
  }
  bool TagInScope(Tag tag, std::uint32_t Open::*boundary = &Open::scope) const {
    return InScope(TopIndex(tag), boundary);
  }

  void push(Element* e) {
    // (made in its place on the stack: one built aside field by field and
    // copied in whole is read back before its fields' writes have landed)
    stack_.emplace_back();
    Open& o = stack_.back();
    o.el = e;
    o.tag = e->tag();
    if (stack_.size() > 1) {
      const Open& b = stack_[stack_.size() - 2];
      o.scope = b.scope;
      o.buttonScope = b.buttonScope;
      o.listScope = b.listScope;
      o.tableScope = b.tableScope;
      o.special = b.special;
      o.liStop = b.liStop;
      o.ddStop = b.ddStop;
    }
    std::uint32_t me = std::uint32_t(stack_.size());
    unsigned f = Flags().f[static_cast<size_t>(o.tag)];
    if (f & kScope) o.scope = me;
    if (f & kButtonScope) o.buttonScope = me;
    if (f & kListScope) o.listScope = me;
    if (f & kTableScope) o.tableScope = me;
    if (f & kSpecial) o.special = me;
    if (f & kLiStop) o.liStop = me;
    if (f & kDdStop) o.ddStop = me;
    const size_t index = e->Index();
    if (index >= openCount_.size()) openCount_.resize(std::max(index + 1, 2 * openCount_.size()));
    ++openCount_[index];
    if (o.tag != Tag::Unknown)
      tagPos_[static_cast<size_t>(o.tag)].push_back(me);
    else
      unknownPos_[e->TagName()].push_back(me);
  }

  void Pop() {
    const Open& o = stack_.back();
    if (o.tag != Tag::Unknown)
      tagPos_[static_cast<size_t>(o.tag)].pop_back();
    else
      unknownPos_[o.el->TagName()].pop_back();
    bool marker = Has(o.tag, kMarker);
    const size_t index = o.el->Index();
    if (index < openCount_.size() && openCount_[index] > 0) --openCount_[index];
    stack_.pop_back();
    if (marker) ClearToLastMarker();
  }

  // ---- the list of active formatting elements (null entries are markers)

  // Counted, not searched for: a page that leaves thousands of <b> open and
  // keeps reopening a closed one asked this at every token.
  bool IsOpen(const Element* e) const { return e->Index() < openCount_.size() && openCount_[e->Index()] > 0; }

  static bool SameElement(const Element* a, const Element* b) {
    // Attributes compared in order: linear, and the same as a set comparison
    // for the repeated tags this is meant for.
    const auto& x = a->attributes();
    const auto& y = b->attributes();
    if (a->tag() != b->tag() || x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i].name() != y[i].name() || x[i].value() != y[i].value()) return false;
    return true;
  }

  void PushFormatting(Element* e) {
    // At most three equal entries after the last marker: the earliest goes.
    size_t same = 0, earliest = 0;
    for (size_t i = active_.size(); i-- > 0 && active_[i];) {
      if (SameElement(active_[i], e)) {
        ++same;
        earliest = i;
      }
    }
    if (same >= 3) active_.erase(active_.begin() + earliest);
    // A bounded list keeps the reopening after each paragraph cheap.
    if (active_.size() >= kMaxActive) {
      for (size_t i = 0; i < active_.size(); ++i)
        if (active_[i]) {
          active_.erase(active_.begin() + i);
          break;
        }
    }
    active_.push_back(e);
  }

  void PushMarker() {
    if (active_.size() < 4 * kMaxActive) active_.push_back(nullptr);
  }

  void ClearToLastMarker() {
    while (!active_.empty()) {
      Element* e = active_.back();
      active_.pop_back();
      if (!e) break;
    }
  }

  // The last entry after the last marker with that tag, or npos.
  size_t FindActive(Tag tag) const {
    for (size_t i = active_.size(); i-- > 0 && active_[i];)
      if (active_[i]->is(tag)) return i;
    return std::string::npos;
  }

  // Reopens the formatting elements that were closed implicitly (by the end
  // of a paragraph, say) so that their formatting carries on.
  void ReconstructFormatting() {
    if (active_.empty() || !active_.back() || IsOpen(active_.back())) return;
    size_t i = active_.size() - 1;
    while (i > 0 && active_[i - 1] && !IsOpen(active_[i - 1])) --i;
    // Hostile pages could make every few bytes reopen a long list; the
    // copies a page may cause are bounded by its size.
    if (active_.size() - i > cloneBudget_) return;
    cloneBudget_ -= active_.size() - i;
    for (; i < active_.size(); ++i) {
      Element* old = active_[i];
      Element* e = doc_.CreateElement(old->tag());
      for (const Attribute& a : old->attributes()) doc_.AddAttributeUnchecked(e, a.name(), a.value());
      place(e, true);
      push(e);
      active_[i] = e;
    }
  }

  // End tag of a formatting element.
  void EndFormatting(Tag tag) {
    size_t i = FindActive(tag);
    if (i == std::string::npos) {
      EndOther(tag, std::string_view());
      return;
    }
    Element* e = active_[i];
    std::uint32_t pos = 0;
    const auto& v = tagPos_[static_cast<size_t>(tag)];
    for (size_t k = v.size(); k-- > 0;)
      if (stack_[v[k] - 1].el == e) {
        pos = v[k];
        break;
      }
    if (pos == 0) {  // closed already: only stop carrying it on
      active_.erase(active_.begin() + i);
      return;
    }
    if (!InScope(pos, &Open::scope)) return;  // beyond a table or cell: ignored
    active_.erase(active_.begin() + i);
    if (pos > stack_.back().special) PopTo(pos);
  }

  // Pops the element at `pos` and everything above it.
  void PopTo(std::uint32_t pos) {
    while (pos != 0 && stack_.size() >= pos) Pop();
  }
  // Pops everything above the element at `pos`, which stays current.
  void PopAbove(std::uint32_t pos) {
    while (stack_.size() > pos) Pop();
  }

  void GenerateImpliedEndTags(Tag except) {
    while (!stack_.empty() && CurrentTag() != except && Has(CurrentTag(), kImpliedEnd)) Pop();
  }

  void ClosePIfOpen() {
    std::uint32_t p = TopIndex(Tag::P);
    if (InScope(p, &Open::buttonScope)) {
      GenerateImpliedEndTags(Tag::P);
      PopTo(p);
    }
  }

  // ---- inserting

  // Where a new node goes: the current element, or, when that is a table
  // part that cannot hold it, in front of the table ("foster parenting").
  //
  // The tree is never more than kMaxTreeDepth elements deep, plus a leaf:
  // an element that would open deeper goes beside the deepest one, while
  // text and void elements still go into the current element (a contents
  // entry's OBJECT keeps its PARAMs). Code that visits every element's
  // descendants (the contents walk, layout, the DOM's look-ups) then does
  // work bounded per node, however many tags a page leaves open.
  void place(Node* node, bool fosterable) {
    Element* parent = Current();
    if (stack_.size() >= kMaxTreeDepth && node->IsElement() && !IsVoidTag(node->AsElement()->tag()))
      parent = stack_[kMaxTreeDepth - 2].el;
    if (!parent) {
      doc_.AppendChild(node);
      return;
    }
    if (fosterable && Has(CurrentTag(), kTableContext)) {
      std::uint32_t t = TopIndex(Tag::Table);
      if (t != 0) {
        Element* table = stack_[t - 1].el;
        if (Node* tp = table->Parent()) {
          tp->InsertBefore(node, table);
          return;
        }
        if (t >= 2) parent = stack_[t - 2].el;
      }
    }
    parent->AppendChild(node);
  }

  void InsertText(const std::string& text) {
    if (text.empty() || stack_.empty()) return;
    Node* parent = Current();
    Node* before = nullptr;
    if (Has(CurrentTag(), kTableContext) && LeadingSpace(text) != text.size()) {
      std::uint32_t t = TopIndex(Tag::Table);
      if (t != 0) {
        Element* table = stack_[t - 1].el;
        if (table->Parent()) {
          parent = table->Parent();
          before = table;
        } else if (t >= 2) {
          parent = stack_[t - 2].el;
        }
      }
    }
    Node* prev = before ? before->PreviousSibling() : parent->LastChild();
    if (prev && prev->IsText())
      prev->AsText()->AppendData(text);
    else
      parent->InsertBefore(doc_.CreateText(text), before);
  }

  Element* CreateFromToken(const Token& t) {
    Element* e = TagOf(t) != Tag::Unknown ? doc_.CreateElement(TagOf(t))
                 : std::string_view(t.name) == "image" ? doc_.CreateElement(Tag::Img)
                                                       : doc_.CreateElement(std::string_view(t.name));
    doc_.ReserveAttributes(e, t.attributes.size());
    for (const auto& a : t.attributes) doc_.AddAttributeUnchecked(e, a.first, a.second);
    return e;
  }

  // Inserts an element for the token; void elements are not left open.
  Element* InsertElement(const Token& t) {
    Element* e = CreateFromToken(t);
    bool fosterable =
        !(IsTablePart(e->tag()) || e->is(Tag::Script) || e->is(Tag::Style) || e->is(Tag::Form) ||
          (e->is(Tag::Input) && EqualsIgnoreCase(e->getAttribute("type"), "hidden")));
    place(e, fosterable);
    // In an <svg>, <path ... /> closes itself, as elements of foreign
    // content do; in HTML the slash means nothing.
    const bool closed = t.selfClosing && e->tag() == Tag::Unknown && (e->TagName() == "svg" || InSvg());
    if (!IsVoidTag(e->tag()) && !closed) push(e);
    return e;
  }

  bool InSvg() const {
    for (size_t i = stack_.size(); i-- > 0;) {
      if (stack_[i].tag != Tag::Unknown) return false;
      if (stack_[i].el->TagName() == "svg") return true;
    }
    return false;
  }

  Element* InsertImplied(Tag tag) {
    Element* e = doc_.CreateElement(tag);
    place(e, false);
    push(e);
    return e;
  }

  void MergeAttributes(Element* e, const Token& t) {
    if (!e || e->attributes().size() >= 256) return;  // bounded work on repeated tags
    for (const auto& a : t.attributes)
      if (!e->hasAttribute(a.first)) doc_.AddAttributeUnchecked(e, a.first, a.second);
  }

  // ---- document structure

  void EnsureHtml() {
    if (html_) return;
    html_ = doc_.CreateElement(Tag::Html);
    doc_.AppendChild(html_);
    push(html_);
    mode_ = Mode::BeforeHead;
  }

  void EnsureHead() {
    EnsureHtml();
    if (head_) return;
    head_ = doc_.CreateElement(Tag::Head);
    html_->AppendChild(head_);
    push(head_);
    mode_ = Mode::InHead;
  }

  // Leaves the head (popping it and anything open in it) and opens the body.
  void EnsureBody() {
    EnsureHead();
    if (mode_ == Mode::InBody) return;
    if (std::uint32_t h = TopIndex(Tag::Head)) PopTo(h);
    mode_ = Mode::AfterHead;
    if (!body_ && !frameset_) {
      body_ = doc_.CreateElement(Tag::Body);
      html_->AppendChild(body_);
      PopAbove(1);  // only html stays below the body
      push(body_);
    }
    mode_ = Mode::InBody;
  }

  // ---- tokens

  void Process(Token& t) {
    bool skipNewline = skipNewline_;
    skipNewline_ = false;
    switch (t.kind) {
      case Token::Doctype:
        if (!html_ && !doc_.doctype()) doc_.AppendChild(doc_.CreateDocumentType(t.name, t.data, t.systemId));
        return;
      case Token::Comment:
        if (!html_)
          doc_.AppendChild(doc_.CreateComment(t.data));
        else
          place(doc_.CreateComment(t.data), false);
        return;
      case Token::Text:
        if (skipNewline && !t.data.empty() && t.data[0] == '\n') t.data.erase(0, 1);
        text(t.data);
        return;
      case Token::StartTag:
        startTag(t);
        return;
      case Token::EndTag:
        endTag(t);
        return;
      case Token::EndOfFile:
        return;
    }
  }

  void text(const std::string& data) {
    if (data.empty()) return;
    if (mode_ == Mode::InBody) {
      if (!Has(CurrentTag(), kTableContext) || LeadingSpace(data) != data.size()) ReconstructFormatting();
      InsertText(data);
      return;
    }
    size_t sp = LeadingSpace(data);
    if (mode_ == Mode::InHead) {
      if (CurrentTag() != Tag::Head) {  // inside <title>, <style> ...
        InsertText(data);
        return;
      }
      if (sp) InsertText(data.substr(0, sp));
    }
    if (sp == data.size()) return;  // white space before the body is dropped
    EnsureBody();
    ReconstructFormatting();
    InsertText(data.substr(sp));
  }

  // A tag token's tag (the tokenizer names it; tokens made here may not).
  static Tag TagOf(const Token& t) { return t.tag != Tag::Unknown ? t.tag : TagFromName(t.name); }

  void startTag(const Token& t) {
    Tag tag = TagOf(t);
    if (tag == Tag::Unknown && std::string_view(t.name) == "image") tag = Tag::Img;

    if (tag == Tag::Html) {
      if (!html_) {
        EnsureHtml();
        for (const auto& a : t.attributes) doc_.AddAttributeUnchecked(html_, a.first, a.second);
      } else {
        MergeAttributes(html_, t);
      }
      return;
    }
    EnsureHtml();

    if (mode_ == Mode::BeforeHead) {
      if (tag == Tag::Head) {
        head_ = CreateFromToken(t);
        html_->AppendChild(head_);
        push(head_);
        mode_ = Mode::InHead;
        return;
      }
      EnsureHead();
    }

    if (mode_ == Mode::InHead) {
      if (Has(tag, kHeadContent)) {
        InsertElement(t);
        return;
      }
      if (tag == Tag::Head) return;
      if (std::uint32_t h = TopIndex(Tag::Head)) PopTo(h);
      mode_ = Mode::AfterHead;
    }

    if (mode_ == Mode::AfterHead) {
      if (tag == Tag::Body) {
        body_ = CreateFromToken(t);
        html_->AppendChild(body_);
        PopAbove(1);
        push(body_);
        mode_ = Mode::InBody;
        return;
      }
      if (tag == Tag::Frameset && !frameset_) {
        frameset_ = CreateFromToken(t);
        html_->AppendChild(frameset_);
        PopAbove(1);
        push(frameset_);
        mode_ = Mode::InBody;
        return;
      }
      if (Has(tag, kHeadContent)) {
        // Late head content still goes into the head.
        push(head_);
        mode_ = Mode::InHead;
        InsertElement(t);
        return;
      }
      EnsureBody();
    }

    InBodyStart(t, tag);
  }

  void InBodyStart(const Token& t, Tag tag) {
    if (tag == Tag::A || tag == Tag::Nobr) {
      // Links do not nest: a new one ends an open one.
      size_t i = FindActive(tag);
      if (i != std::string::npos) {
        Element* old = active_[i];
        active_.erase(active_.begin() + i);
        std::uint32_t pos = TopIndex(tag);
        if (pos && stack_[pos - 1].el == old && InScope(pos, &Open::scope)) PopTo(pos);
      }
    }
    if (!Has(tag, kNoReconstruct)) ReconstructFormatting();
    Element* e = InBodyInsert(t, tag);
    if (e && Has(tag, kFormatting) && IsOpen(e)) PushFormatting(e);
    if (e && Has(tag, kMarker) && IsOpen(e)) PushMarker();
  }

  Element* InBodyInsert(const Token& t, Tag tag) {
    switch (tag) {
      case Tag::Body:
        MergeAttributes(body_, t);
        return nullptr;
      case Tag::Head:
        return nullptr;
      case Tag::Frameset:
        return nullptr;
      case Tag::Frame:
        if (CurrentTag() == Tag::Frameset) return InsertElement(t);
        return nullptr;

      case Tag::Li: {
        std::uint32_t li = TopIndex(Tag::Li);
        if (li != 0 && !stack_.empty() && li > stack_.back().liStop) {
          GenerateImpliedEndTags(Tag::Li);
          PopTo(li);
        }
        ClosePIfOpen();
        return InsertElement(t);
      }
      case Tag::Dd:
      case Tag::Dt: {
        std::uint32_t d = std::max(TopIndex(Tag::Dd), TopIndex(Tag::Dt));
        if (d != 0 && !stack_.empty() && d > stack_.back().ddStop) {
          GenerateImpliedEndTags(stack_[d - 1].tag);
          PopTo(d);
        }
        ClosePIfOpen();
        return InsertElement(t);
      }
      case Tag::H1:
      case Tag::H2:
      case Tag::H3:
      case Tag::H4:
      case Tag::H5:
      case Tag::H6:
        ClosePIfOpen();
        if (IsHeading(CurrentTag())) Pop();
        return InsertElement(t);
      case Tag::Pre:
      case Tag::Listing:
      case Tag::Textarea:
        if (Has(tag, kClosesP)) ClosePIfOpen();
        InsertElement(t);
        skipNewline_ = true;  // a line break right after the start tag is dropped
        return nullptr;
      case Tag::Button:
        if (std::uint32_t b = TopIndex(Tag::Button); InScope(b, &Open::scope)) {
          GenerateImpliedEndTags(Tag::Unknown);
          PopTo(b);
        }
        return InsertElement(t);
      case Tag::Option:
        if (CurrentTag() == Tag::Option) Pop();
        return InsertElement(t);
      case Tag::Optgroup:
        if (CurrentTag() == Tag::Option) Pop();
        if (CurrentTag() == Tag::Optgroup) Pop();
        return InsertElement(t);
      case Tag::Select:
        if (std::uint32_t s = TopIndex(Tag::Select); InScope(s, &Open::scope)) PopTo(s);
        return InsertElement(t);

      // Table structure.
      case Tag::Caption:
      case Tag::Colgroup:
      case Tag::Tbody:
      case Tag::Thead:
      case Tag::Tfoot: {
        std::uint32_t tb = TopIndex(Tag::Table);
        if (!InScope(tb, &Open::tableScope)) return nullptr;
        PopAbove(tb);
        return InsertElement(t);
      }
      case Tag::Col: {
        if (CurrentTag() == Tag::Colgroup) {
          return InsertElement(t);
        }
        std::uint32_t tb = TopIndex(Tag::Table);
        if (!InScope(tb, &Open::tableScope)) return nullptr;
        PopAbove(tb);
        return InsertElement(t);
      }
      case Tag::Tr: {
        std::uint32_t tb = TopIndex(Tag::Table);
        if (!InScope(tb, &Open::tableScope)) return nullptr;
        OpenSection(tb);
        return InsertElement(t);
      }
      case Tag::Td:
      case Tag::Th: {
        std::uint32_t tb = TopIndex(Tag::Table);
        if (!InScope(tb, &Open::tableScope)) return nullptr;
        std::uint32_t tr = TopIndex(Tag::Tr);
        if (tr > tb) {
          PopAbove(tr);
        } else {
          OpenSection(tb);
          InsertImplied(Tag::Tr);
        }
        return InsertElement(t);
      }
      default:
        break;
    }
    if (Has(tag, kClosesP)) ClosePIfOpen();
    return InsertElement(t);
  }

  // Makes the innermost row group of the table at `tb` current, opening an
  // implied <tbody> when there is none.
  void OpenSection(std::uint32_t tb) {
    std::uint32_t sec = std::max({TopIndex(Tag::Tbody), TopIndex(Tag::Thead), TopIndex(Tag::Tfoot)});
    if (sec > tb) {
      PopAbove(sec);
    } else {
      PopAbove(tb);
      InsertImplied(Tag::Tbody);
    }
  }

  void endTag(const Token& t) {
    Tag tag = TagOf(t);
    switch (mode_) {
      case Mode::Initial:
      case Mode::BeforeHead:
        return;  // stray end tags before anything opened
      case Mode::InHead:
        if (tag == Tag::Head && CurrentTag() == Tag::Head) {
          Pop();
          mode_ = Mode::AfterHead;
          return;
        }
        if (CurrentTag() != Tag::Head && tag == CurrentTag() && tag != Tag::Unknown) {
          Pop();  // </title>, </style> ...
          return;
        }
        if (tag == Tag::Body || tag == Tag::Html || tag == Tag::Br) {
          EnsureBody();
          break;
        }
        return;
      case Mode::AfterHead:
        if (tag == Tag::Body || tag == Tag::Html || tag == Tag::Br) {
          EnsureBody();
          break;
        }
        return;
      case Mode::InBody:
        break;
    }

    switch (tag) {
      case Tag::Body:
      case Tag::Html:
      case Tag::Head:
        return;  // the body stays open: content after </html> still belongs in it
      case Tag::Br: {
        Token br;
        br.kind = Token::StartTag;
        br.name = "br";
        br.tag = Tag::Br;
        InsertElement(br);
        return;
      }
      case Tag::P: {
        std::uint32_t p = TopIndex(Tag::P);
        if (InScope(p, &Open::buttonScope)) {
          GenerateImpliedEndTags(Tag::P);
          PopTo(p);
        } else {
          // "</p>" without an open p stands for an empty paragraph.
          Token pt;
          pt.kind = Token::StartTag;
          pt.name = "p";
          pt.tag = Tag::P;
          InsertElement(pt);
          Pop();
        }
        return;
      }
      case Tag::Li: {
        std::uint32_t li = TopIndex(Tag::Li);
        if (InScope(li, &Open::listScope)) {
          GenerateImpliedEndTags(Tag::Li);
          PopTo(li);
        }
        return;
      }
      case Tag::Dd:
      case Tag::Dt: {
        std::uint32_t d = TopIndex(tag);
        if (InScope(d, &Open::scope)) {
          GenerateImpliedEndTags(tag);
          PopTo(d);
        }
        return;
      }
      case Tag::H1:
      case Tag::H2:
      case Tag::H3:
      case Tag::H4:
      case Tag::H5:
      case Tag::H6: {
        std::uint32_t h = std::max({TopIndex(Tag::H1), TopIndex(Tag::H2), TopIndex(Tag::H3),
                                    TopIndex(Tag::H4), TopIndex(Tag::H5), TopIndex(Tag::H6)});
        if (InScope(h, &Open::scope)) {
          GenerateImpliedEndTags(Tag::Unknown);
          PopTo(h);
        }
        return;
      }
      case Tag::Table:
      case Tag::Tbody:
      case Tag::Thead:
      case Tag::Tfoot:
      case Tag::Tr:
      case Tag::Td:
      case Tag::Th:
      case Tag::Caption:
      case Tag::Colgroup: {
        std::uint32_t e = TopIndex(tag);
        if (InScope(e, &Open::tableScope)) PopTo(e);
        return;
      }
      case Tag::Option:
      case Tag::Optgroup:
        if (CurrentTag() == tag) Pop();
        return;
      default:
        break;
    }

    if (tag != Tag::Unknown && Has(tag, kSpecial)) {
      // Blocks, lists, forms, objects ...: close when open in scope.
      std::uint32_t e = TopIndex(tag);
      if (InScope(e, &Open::scope)) {
        GenerateImpliedEndTags(tag);
        PopTo(e);
      }
      return;
    }
    if (Has(tag, kFormatting)) {
      EndFormatting(tag);
      return;
    }
    EndOther(tag, t.name);
  }

  // Any other element: closed unless a special element lies between.
  void EndOther(Tag tag, std::string_view name) {
    std::uint32_t e;
    if (tag != Tag::Unknown) {
      e = TopIndex(tag);
    } else {
      auto it = unknownPos_.find(name);
      e = (it == unknownPos_.end() || it->second.empty()) ? 0 : it->second.back();
    }
    if (e != 0 && !stack_.empty() && e > stack_.back().special) PopTo(e);
  }

  Document& doc_;
  Mode mode_ = Mode::Initial;
  Element* html_ = nullptr;
  Element* head_ = nullptr;
  Element* body_ = nullptr;
  Element* frameset_ = nullptr;
  bool skipNewline_ = false;
  static constexpr size_t kMaxActive = 32;
  static constexpr size_t kMaxTreeDepth = 512;
  size_t cloneBudget_ = 100000;
  std::vector<Element*> active_;
  std::vector<Open> stack_;
  std::vector<std::uint32_t> openCount_;  // how often each element (by its index) is on stack_
  std::vector<std::vector<std::uint32_t>> tagPos_;
  std::unordered_map<std::string_view, std::vector<std::uint32_t>> unknownPos_;
};

// Line ends to '\n'; NUL characters to U+FFFD.
std::string NormalizeInput(std::string utf8) {
  std::string out;
  if (!text::HoldsEitherByte(utf8, '\r', '\0')) return utf8;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    if (c == '\r') {
      out += '\n';
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else if (c == '\0') {
      out += "\xEF\xBF\xBD";
    } else {
      out += c;
    }
  }
  return out;
}

std::unique_ptr<Document> Build(std::string utf8, unsigned codePage, std::string charset) {
  auto doc = std::make_unique<Document>();
  doc->SetCharset(codePage, std::move(charset));
  std::string text = NormalizeInput(std::move(utf8));
  TreeBuilder(*doc).Run(text);
  return doc;
}

std::string CanonicalName(unsigned cp) {
  switch (cp) {
    case 65001:
      return "utf-8";
    case 1200:
      return "utf-16le";
    case 1201:
      return "utf-16be";
    case 932:
      return "shift_jis";
    case 936:
      return "gbk";
    case 949:
      return "euc-kr";
    case 950:
      return "big5";
    case 20866:
      return "koi8-r";
    default:
      return "windows-" + std::to_string(cp);
  }
}

}  // namespace

std::unique_ptr<Document> ParseHtmlUtf8(std::string_view utf8) {
  return Build(DecodeToUtf8(utf8, 65001), 65001, "utf-8");
}

namespace {

// Whether bytes of code page cp decode to themselves (see DecodeToUtf8).
bool DecodesToItself(std::string_view bytes, unsigned cp) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (cp == 65001) return text::IsValidUtf8(bytes);
  // The code pages read as Windows-1252 keep ASCII as it is; others go
  // through their decoder.
  if (cp != 1252 && cp != 28591 && cp != 20127) return false;
  for (size_t i = 0; i < n; ++i)
    if (p[i] >= 0x80) return false;
  return true;
}

// Whether bytes hold a byte above ASCII and are valid UTF-8.
bool HasMultiByteUtf8(std::string_view bytes) {
  for (unsigned char b : bytes)
    if (b >= 0x80) return text::IsValidUtf8(bytes);
  return false;
}

struct PageCharset {
  unsigned cp = 0;
  std::string name;
  size_t bom = 0;  // bytes of a byte-order mark to skip
};

PageCharset CharsetOf(std::string_view bytes, const ParseOptions& options) {
  PageCharset c;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    c.cp = 65001;
    c.bom = 3;
  } else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
    c.cp = 1200;
    c.bom = 2;
  } else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0) {
    c.cp = 1201;
    c.bom = 2;
  } else {
    std::string declared = SniffDeclaredCharset(bytes);
    unsigned dcp = CodePageFromCharset(declared);
    // A page that can be read as ASCII cannot be UTF-16, whatever it says.
    if (dcp == 1200 || dcp == 1201) dcp = 65001;
    if (dcp != 0) {
      c.cp = dcp;
      c.name = declared;
    }
  }
  // A page that declares nothing but whose bytes are valid UTF-8 with some
  // multi-byte sequence is UTF-8, as a browser reading a local file finds:
  // text in a single-byte code page almost never forms such sequences.
  if (c.cp == 0 && HasMultiByteUtf8(bytes)) c.cp = 65001;
  if (c.cp == 0) c.cp = options.codePage ? options.codePage : 1252;
  if (c.name.empty()) c.name = CanonicalName(c.cp);
  return c;
}

}  // namespace

std::unique_ptr<Document> ParseHtmlTaking(std::string&& bytes, const ParseOptions& options) {
  PageCharset c = CharsetOf(bytes, options);
  std::string utf8;
  if (DecodesToItself(std::string_view(bytes).substr(c.bom), c.cp)) {
    utf8 = std::move(bytes);
    utf8.erase(0, c.bom);
  } else {
    utf8 = DecodeToUtf8(std::string_view(bytes).substr(c.bom), c.cp, options.decoder);
  }
  std::string().swap(bytes);  // the page is parsed from its decoded copy
  return Build(std::move(utf8), c.cp, std::move(c.name));
}

std::unique_ptr<Document> ParseHtml(std::string_view bytes, const ParseOptions& options) {
  PageCharset c = CharsetOf(bytes, options);
  bytes.remove_prefix(c.bom);
  std::string utf8 = DecodeToUtf8(bytes, c.cp, options.decoder);
  return Build(std::move(utf8), c.cp, std::move(c.name));
}

}  // namespace html
}  // namespace tw
