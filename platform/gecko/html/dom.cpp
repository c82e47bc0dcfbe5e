/*
 * Builds and queries a document tree whose nodes sit in the document's node arena. Document::Adopt
 * constructs each node there, numbers it in creation order, and lists those needing a destructor
 * so ~Document can run it before the arena's memory goes. Known tag names point into kTagNames and
 * other names are interned once per document, so an element or attribute keeps only a pointer to
 * its name. Tree edits and attribute changes call InvalidateIndex, and GetElementById rebuilds its
 * id map lazily. TreeWalkRelease lets a walk in document order give back each older arena chunk
 * once no later node reads it.
 */
#include "dom.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <new>
#include <type_traits>

#if defined(_WIN32)
#include "heap_hooks.h"
#endif

namespace tw {
namespace html {

namespace {

// Indexed by Tag value, with the empty name at 0 for Tag::Unknown; the order must follow Tag's,
// which the assertion below cannot check, only the count. Elements and interned names point at
// these strings rather than copying them.
const std::string kTagNames[] = {
    "",           "a",        "abbr",    "acronym",  "address",   "applet",     "area",    "article",
    "aside",      "b",        "base",    "basefont", "bdo",       "bgsound",    "big",     "blink",
    "blockquote", "body",     "br",      "button",   "caption",   "center",     "cite",    "code",
    "col",        "colgroup", "dd",      "del",      "details",   "dfn",        "dir",     "div",
    "dl",         "dt",       "em",      "embed",    "fieldset",  "figcaption", "figure",  "font",
    "footer",     "form",     "frame",   "frameset", "h1",        "h2",         "h3",      "h4",
    "h5",         "h6",       "head",    "header",   "hgroup",    "hr",         "html",    "i",
    "iframe",     "img",      "input",   "ins",      "isindex",   "kbd",        "keygen",  "label",
    "legend",     "li",       "link",    "listing",  "main",      "map",        "marquee", "menu",
    "meta",       "nav",      "nobr",    "noembed",  "noframes",  "noscript",   "object",  "ol",
    "optgroup",   "option",   "p",       "param",    "plaintext", "pre",        "q",       "s",
    "samp",       "script",   "section", "select",   "small",     "source",     "span",    "strike",
    "strong",     "style",    "sub",     "summary",  "sup",       "table",      "tbody",   "td",
    "textarea",   "tfoot",    "th",      "thead",    "title",     "tr",         "track",   "tt",
    "u",          "ul",       "var",     "wbr",      "xmp",
};
static_assert(sizeof(kTagNames) / sizeof(kTagNames[0]) == static_cast<size_t>(Tag::Count_),
              "tag name table out of step with Tag");

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

// The known names by their length and first letter: a page names a tag
// for every element it has and every attribute, and the names of one
// length and first letter are few (h1 to h6 and hr the most).
struct TagIndex {
  static constexpr size_t kLongest = 10;
  // tags[first[len][c]] .. tags[first[len][c + 1]] have that length and
  // first letter 'a' + c.
  uint8_t first[kLongest + 1][27] = {};
  Tag tags[static_cast<size_t>(Tag::Count_)] = {};
  // Fills tags run by run, length first and then letter, so each run ends where the next begins
  // and first[len][c + 1] exists even for 'z'. For length 2 and 'h' the run is h1 to h6 and hr,
  // seven tags. Entry 0, the empty name, is never placed, and the 116 tags fit uint8_t.
  TagIndex() {
    size_t n = 0;
    for (size_t len = 0; len <= kLongest; ++len)
      for (size_t c = 0; c < 26; ++c) {
        first[len][c] = uint8_t(n);
        for (size_t i = 1; i < static_cast<size_t>(Tag::Count_); ++i)
          if (kTagNames[i].size() == len && kTagNames[i][0] == char('a' + c)) tags[n++] = static_cast<Tag>(i);
        first[len][c + 1] = uint8_t(n);
      }
  }
};

// Keeps each DumpTree line on one line: newline, tab, carriage return, backslash and double quote
// get a backslash escape, other control bytes and 0x7F become \xHH (byte 1 gives \x01), and bytes
// from 0x80 up pass through so UTF-8 stays intact.
void EscapeInto(std::string& out, std::string_view s) {
  for (unsigned char c : s) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
}

}  // namespace

std::string_view TagNameOf(Tag tag) {
  size_t i = static_cast<size_t>(tag);
  return i < static_cast<size_t>(Tag::Count_) ? std::string_view(kTagNames[i]) : std::string_view();
}

// Case-insensitive: only the run of known names with the same length and first letter is scanned,
// comparing from the second character with the query folded and the stored name already lower
// case. `H3` looks at h1 to h6 and hr and matches h3. The index is built once, on the first call.
Tag TagFromName(std::string_view name) {
  if (name.empty() || name.size() > TagIndex::kLongest) return Tag::Unknown;
  const char c = lowerAscii(name[0]);
  if (c < 'a' || c > 'z') return Tag::Unknown;
  static const TagIndex index;
  const uint8_t* range = &index.first[name.size()][c - 'a'];
  for (size_t k = range[0]; k < range[1]; ++k) {
    const std::string& known = kTagNames[static_cast<size_t>(index.tags[k])];
    size_t i = 1;
    while (i < name.size() && lowerAscii(name[i]) == known[i]) ++i;
    if (i == name.size()) return index.tags[k];
  }
  return Tag::Unknown;
}

bool IsVoidTag(Tag tag) {
  switch (tag) {
    case Tag::Area:
    case Tag::Base:
    case Tag::Basefont:
    case Tag::Bgsound:
    case Tag::Br:
    case Tag::Col:
    case Tag::Embed:
    case Tag::Frame:
    case Tag::Hr:
    case Tag::Img:
    case Tag::Input:
    case Tag::Isindex:
    case Tag::Keygen:
    case Tag::Link:
    case Tag::Meta:
    case Tag::Param:
    case Tag::Source:
    case Tag::Track:
    case Tag::Wbr:
      return true;
    default:
      return false;
  }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// ---------------------------------------------------------------- Node

Node* Node::NextSkippingChildren(const Node* root) const {
  // Climbs until this node or an ancestor has a next sibling, stopping at root so a walk never
  // leaves root's subtree; null means this was the last node under root, or root itself.
  const Node* n = this;
  while (n && n != root) {
    if (n->next_) return n->next_;
    n = n->parent_;
  }
  return nullptr;
}

// A Text gives its own data; any other node joins the data of every Text descendant in document
// order, leaving comments out.
std::string Node::TextContent() const {
  std::string out;
  if (const Text* t = AsText()) return std::string(t->data());
  for (const Node* n = first_; n; n = n->NextInTree(this))
    if (const Text* t = n->AsText()) out += t->data();
  return out;
}

void Node::AppendChild(Node* child) { InsertBefore(child, nullptr); }

void Node::InsertBefore(Node* child, Node* before) {
  assert(child && child != this && child->doc_ == doc_ && !child->IsDocument());
  assert(!before || before->parent_ == this);
  // Without the assertions, a null child, the node itself or a document is ignored instead of
  // linked.
  if (!child || child == this || child->IsDocument()) return;
  if (child->first_)  // only a node with children can be an ancestor of this one
    for (const Node* a = this; a; a = a->parent_)
      if (a == child) return;  // would make a cycle
  if (before && before->parent_ != this) before = nullptr;
  // Detaching first matters: when child already sits in this list, its neighbours, and so
  // `before->prev_` read below, are only right once it is out.
  if (child->parent_) child->parent_->RemoveChild(child);
  child->parent_ = this;
  child->next_ = before;
  child->prev_ = before ? before->prev_ : last_;
  if (child->prev_)
    child->prev_->next_ = child;
  else
    first_ = child;
  if (before)
    before->prev_ = child;
  else
    last_ = child;
  if (doc_) doc_->InvalidateIndex();
}

// Does nothing for a child of another parent. The child's links are cleared so it can be inserted
// elsewhere; its memory stays in the arena and, for a comment or doctype, on the document's
// destruction list.
void Node::RemoveChild(Node* child) {
  if (!child || child->parent_ != this) return;
  if (child->prev_)
    child->prev_->next_ = child->next_;
  else
    first_ = child->next_;
  if (child->next_)
    child->next_->prev_ = child->prev_;
  else
    last_ = child->prev_;
  child->parent_ = child->prev_ = child->next_ = nullptr;
  if (doc_) doc_->InvalidateIndex();
}

// ---------------------------------------------------------------- Text

void Text::SetData(std::string_view data) {
  // A big enough buffer is reused even when the new text is shorter; otherwise fresh chars come
  // from AllocateChars and the old ones are left behind. Lengths past UINT32_MAX throw, as size
  // and capacity are 32-bit.
  if (data.size() > capacity_) {
    if (data.size() > UINT32_MAX) throw std::bad_alloc();
    data_ = OwnerDocument()->AllocateChars(data.size());
    capacity_ = uint32_t(data.size());
  }
  std::copy(data.begin(), data.end(), data_);
  size_ = uint32_t(data.size());
}

void Text::AppendData(std::string_view more) {
  const std::size_t need = std::size_t(size_) + more.size();
  if (need > capacity_) {
    // Grown by doubling: a text put together from many pieces takes at
    // most twice its size of the arena.
    if (need > UINT32_MAX) throw std::bad_alloc();
    // Example: capacity 10 holding 8 bytes, appending 5 needs 13 and gets max(13, 20) = 20 bytes;
    // the old buffer is copied and left behind.
    const std::size_t room = std::min<std::size_t>(UINT32_MAX, std::max(need, 2 * std::size_t(capacity_)));
    char* grown = OwnerDocument()->AllocateChars(room);
    std::copy(data_, data_ + size_, grown);
    data_ = grown;
    capacity_ = uint32_t(room);
  }
  std::copy(more.begin(), more.end(), data_ + size_);
  size_ = uint32_t(need);
}

// ---------------------------------------------------------------- Element

const Attribute* Element::FindAttributeAmong(std::string_view name) const {
  // Asked for a few names of every element: the names kept are in lower
  // case, and only the one asked for is folded, its first letter once and
  // the others only for a name of its length and first letter.
  const size_t n = name.size();
  // An empty query has no first letter to fold, so it matches only a name stored empty.
  if (n == 0) {
    for (const Attribute* a = attrs_, *end = attrs_ + attrCount_; a != end; ++a)
      if (a->name_->empty()) return a;
    return nullptr;
  }
  const char first = lowerAscii(name[0]);
  for (const Attribute* a = attrs_, *end = attrs_ + attrCount_; a != end; ++a) {
    const std::string& kept = *a->name_;
    // One length and first-letter test rejects most attributes before the loop; `HREF` against a
    // kept `href` checks h, then r, e and f folded.
    if (kept.size() != n || kept[0] != first) continue;
    size_t i = 1;
    while (i < n && kept[i] == lowerAscii(name[i])) ++i;
    if (i == n) return a;
  }
  return nullptr;
}

// A name matching ignoring case gets a new value under the name pointer it already has, the old
// chars left behind. A new name is stored lower case so FindAttributeAmong's folded search finds
// it.
void Element::SetAttribute(std::string_view name, std::string_view value) {
  for (uint32_t i = 0; i < attrCount_; ++i) {
    Attribute& a = attrs_[i];
    if (EqualsIgnoreCase(a.name(), name)) {
      a = OwnerDocument()->MakeAttribute(a.name_, value);
      OwnerDocument()->InvalidateIndex();
      return;
    }
  }
  OwnerDocument()->AddAttributeUnchecked(this, ToLower(name), value);
}

// Descendants only, not this element, in document order; `*` takes all, and names compare ignoring
// case, so unknown tags match too.
std::vector<Element*> Element::getElementsByTagName(std::string_view name) const {
  std::vector<Element*> out;
  bool all = name == "*";
  for (Node* n = FirstChild(); n; n = n->NextInTree(this)) {
    if (Element* e = n->AsElement())
      if (all || EqualsIgnoreCase(e->TagName(), name)) out.push_back(e);
  }
  return out;
}

// ---------------------------------------------------------------- Document

Document::Document() : Node(NodeType::Document, this) {}

Document::~Document() {
  // The nodes with members to destroy are listed, so freeing them is a flat
  // loop whatever the depth of the tree; all nodes' memory goes with the
  // arena.
  for (Node* n : destroyed_) {
    if (!n) continue;  // went with its chunk (TreeWalkRelease)
    // Only comments and doctypes are destroyed here; elements and texts are never listed, as
    // Adopt's assertion requires them trivially destructible.
    if (n->type() == NodeType::Comment)
      static_cast<Comment*>(n)->~Comment();
    else if (n->type() == NodeType::DocumentType)
      static_cast<DocumentType*>(n)->~DocumentType();
  }
}

template <class T, class... Args>
T* Document::Adopt(Args&&... args) {
  static_assert(std::is_trivially_destructible<Element>::value && std::is_trivially_destructible<Text>::value,
                "elements and texts are freed with the arena, unlisted");
  // Room for the list entry is made before the node is built: if push_back threw after
  // construction, the node would exist with nothing left to run its destructor. The list doubles
  // from 16 entries.
  if (!std::is_trivially_destructible<T>::value && destroyed_.size() == destroyed_.capacity())
    destroyed_.reserve(std::max<std::size_t>(16, 2 * destroyed_.capacity()));
  T* node = new (nodeArena_.allocate(sizeof(T), alignof(T))) T(this, static_cast<Args&&>(args)...);
  // Indexes run 0, 1, 2... in creation order; TreeWalkRelease sizes its position table by
  // NodeCount and finds nodes by them.
  node->index_ = uint32_t(nodeCount_++);
  if (!std::is_trivially_destructible<T>::value) destroyed_.push_back(node);  // room made above
  return node;
}

// One pointer per distinct name for the document's life; nothing is folded here, so the name must
// arrive lower case. A 32-slot cache is tried first: `id` goes to slot (2 + 105*5 + 100) & 31 =
// 19. Tag names share kTagNames' strings; others live in names_, keyed by a view of their own heap
// string, which stays put as the unique_ptr moves.
const std::string* Document::InternName(std::string_view lowerName) {
  // (class, id, href, name, valign, colspan, align, style... each have a
  // slot of their own: a page's elements take turns with them)
  const size_t slot = lowerName.empty() ? 0
                                        : (lowerName.size() + size_t(uint8_t(lowerName[0])) * 5 +
                                           size_t(uint8_t(lowerName.back()))) & 31;
  const std::string*& recent = recentNames_[slot];
  if (recent && std::string_view(*recent) == lowerName) return recent;
  Tag tag = TagFromName(lowerName);
  if (tag != Tag::Unknown) return recent = &kTagNames[static_cast<size_t>(tag)];
  auto it = names_.find(lowerName);
  if (it != names_.end()) return recent = it->second.get();
  auto owned = std::make_unique<std::string>(lowerName);
  const std::string* p = owned.get();
  names_.emplace(std::string_view(*p), std::move(owned));
  return recent = p;
}

// Known tags get kTagNames' string and their Tag; any other name keeps Tag::Unknown and is
// interned, copied to lower case only when it has a capital.
Element* Document::CreateElement(std::string_view name) {
  // The parser's names are lower case already: no copy of them.
  const Tag tag = TagFromName(name);
  if (tag != Tag::Unknown) return Adopt<Element>(tag, &kTagNames[static_cast<size_t>(tag)]);
  if (std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return Adopt<Element>(tag, InternName(name));
  return Adopt<Element>(tag, InternName(ToLower(name)));
}

Element* Document::CreateElement(Tag tag) {
  assert(tag != Tag::Unknown && tag < Tag::Count_);
  // An invalid tag becomes a span instead of indexing past kTagNames.
  if (tag == Tag::Unknown || tag >= Tag::Count_) tag = Tag::Span;
  return Adopt<Element>(tag, &kTagNames[static_cast<size_t>(tag)]);
}

Text* Document::CreateText(std::string_view data) {
  Text* t = Adopt<Text>();
  t->SetData(data);
  return t;
}

Comment* Document::CreateComment(std::string data) { return Adopt<Comment>(std::move(data)); }

DocumentType* Document::CreateDocumentType(std::string name, std::string publicId, std::string systemId) {
  return Adopt<DocumentType>(std::move(name), std::move(publicId), std::move(systemId));
}

void Document::ReserveAttributes(Element* element, std::size_t count) {
  if (count <= element->attrCapacity_) return;
  // A new array in the arena, the attributes moved there; the old array's
  // room stays with the arena (a builder reserves before it adds).
  Attribute* moved =
      static_cast<Attribute*>(nodeArena_.allocate(count * sizeof(Attribute), alignof(Attribute)));
  std::copy(element->attrs_, element->attrs_ + element->attrCount_, moved);
  element->attrs_ = moved;
  element->attrCapacity_ = uint32_t(count);
}

// The value's chars are copied; the name is kept as the pointer given, so it must outlive the
// attribute, as interned names do.
Attribute Document::MakeAttribute(const std::string* name, std::string_view value) {
  if (value.size() > UINT32_MAX) throw std::bad_alloc();
  char* chars = AllocateChars(value.size());
  std::copy(value.begin(), value.end(), chars);
  return Attribute(name, chars, uint32_t(value.size()));
}

void Document::AddAttributeUnchecked(Element* element, std::string_view name, std::string_view value) {
  // No duplicate check: a repeated name is added again. Capacity grows 0, 2, 4, 8..., and the name
  // is interned as given, so lookups find it only if it is lower case already.
  if (element->attrCount_ == element->attrCapacity_)
    ReserveAttributes(element, element->attrCapacity_ ? 2 * std::size_t(element->attrCapacity_) : 2);
  new (&element->attrs_[element->attrCount_]) Attribute(MakeAttribute(InternName(name), value));
  ++element->attrCount_;
  InvalidateIndex();
}

void Document::SetCharset(unsigned codePage, std::string name) {
  codePage_ = codePage;
  charset_ = std::move(name);
}

Element* Document::DocumentElement() const {
  for (Node* n = FirstChild(); n; n = n->NextSibling())
    if (Element* e = n->AsElement()) return e;
  return nullptr;
}

namespace {
// Direct children only, the first of that tag; head, body and frameset therefore look only right
// under the document element and give null without one.
Element* ChildElement(const Node* parent, Tag tag) {
  if (!parent) return nullptr;
  for (Node* n = parent->FirstChild(); n; n = n->NextSibling())
    if (Element* e = n->AsElement())
      if (e->is(tag)) return e;
  return nullptr;
}
}  // namespace

Element* Document::head() const { return ChildElement(DocumentElement(), Tag::Head); }
Element* Document::body() const { return ChildElement(DocumentElement(), Tag::Body); }
Element* Document::frameset() const { return ChildElement(DocumentElement(), Tag::Frameset); }

DocumentType* Document::doctype() const {
  for (Node* n = FirstChild(); n; n = n->NextSibling())
    if (n->type() == NodeType::DocumentType) return static_cast<DocumentType*>(n);
  return nullptr;
}

Element* Document::GetElementById(std::string_view id) const {
  if (id.empty()) return nullptr;
  // Rebuilt on first use after any InvalidateIndex by a pre-order walk where emplace keeps the
  // first entry, so with a repeated id the earliest element wins. Empty values are left out,
  // lookups are case-sensitive, and keys view the values' own chars.
  if (!idIndexValid_) {
    idIndex_.clear();
    for (Node* n = FirstChild(); n; n = n->NextInTree(this)) {
      if (Element* e = n->AsElement())
        if (const Attribute* a = e->FindAttribute("id"))
          if (!a->value().empty()) idIndex_.emplace(std::string_view(a->value()), e);
    }
    idIndexValid_ = true;
  }
  auto it = idIndex_.find(id);
  return it == idIndex_.end() ? nullptr : it->second;
}

std::vector<Element*> Document::GetElementsByName(std::string_view name) const {
  std::vector<Element*> out;
  for (Node* n = FirstChild(); n; n = n->NextInTree(this))
    if (Element* e = n->AsElement())
      if (const Attribute* a = e->FindAttribute("name"))
        if (a->value() == name) out.push_back(e);
  return out;
}

// An id on any element comes first; only then the first <a> whose name attribute equals `name`.
Element* Document::FindAnchor(std::string_view name) const {
  if (name.empty()) return nullptr;
  if (Element* e = GetElementById(name)) return e;
  for (Node* n = FirstChild(); n; n = n->NextInTree(this))
    if (Element* e = n->AsElement())
      if (e->is(Tag::A))
        if (const Attribute* a = e->FindAttribute("name"))
          if (a->value() == name) return e;
  return nullptr;
}

std::vector<Element*> Document::getElementsByTagName(std::string_view name) const {
  std::vector<Element*> out;
  bool all = name == "*";
  for (Node* n = FirstChild(); n; n = n->NextInTree(this))
    if (Element* e = n->AsElement())
      if (all || EqualsIgnoreCase(e->TagName(), name)) out.push_back(e);
  return out;
}

// ---------------------------------------------------------------- dump

std::string DumpTree(const Node& root) {
  // One line per node in pre-order, two spaces per level, walked without recursion so depth costs
  // no stack. A document root prints nothing: depth starts at -1 so its children come out at 0. A
  // <p> holding `hi` gives `<p>` then `  "hi"`.
  std::string out;
  int depth = root.IsDocument() ? -1 : 0;
  const Node* n = &root;
  while (n) {
    if (!n->IsDocument()) {
      out.append(size_t(depth) * 2, ' ');
      switch (n->type()) {
        case NodeType::Element: {
          const Element* e = n->AsElement();
          out += '<';
          out += e->TagName();
          for (const Attribute& a : e->attributes()) {
            out += ' ';
            out += a.name();
            out += "=\"";
            EscapeInto(out, a.value());
            out += '"';
          }
          out += '>';
          break;
        }
        case NodeType::Text:
          out += '"';
          EscapeInto(out, n->AsText()->data());
          out += '"';
          break;
        case NodeType::Comment:
          out += "<!--";
          EscapeInto(out, n->AsComment()->data());
          out += "-->";
          break;
        case NodeType::DocumentType:
          out += "<!DOCTYPE ";
          out += static_cast<const DocumentType*>(n)->name();
          out += '>';
          break;
        case NodeType::Document:
          break;
      }
      out += '\n';
    }
    // Step in pre-order, tracking the depth.
    if (n->FirstChild()) {
      n = n->FirstChild();
      ++depth;
      continue;
    }
    // Climbs out of finished subtrees, stopping at root so its siblings are never dumped; reaching
    // root ends the walk.
    while (n && n != &root && !n->NextSibling()) {
      n = n->Parent();
      --depth;
    }
    if (!n || n == &root) break;
    n = n->NextSibling();
  }
  return out;
}

TreeWalkRelease::TreeWalkRelease(Document& doc) : doc_(doc) {
  // (the newest chunk, named first, stays: it would hand out the next bytes)
  std::size_t count = 0;
  doc.nodeArena_.ForEachRun([&count](const char*, const char*) { ++count; });
  chunks_.reserve(count);
  bool newest = true;
  doc.nodeArena_.ForEachRun([&](const char* first, const char* last) {
    // The pair names the chunk's first byte and the end of the bytes handed out of it.
    if (!newest) chunks_.push_back(Chunk{0, first, last});
    newest = false;
  });
  std::sort(chunks_.begin(), chunks_.end(),
            [](const Chunk& a, const Chunk& b) { return std::less<const char*>()(a.first, b.first); });
  // The chunk p lies in reads until `end`. (Nodes next in the tree lie
  // mostly in the same chunk: the last one found is tried first.)
  Chunk* hint = nullptr;
  auto mark = [this, &hint](const void* p, uint32_t end) {
    const char* c = static_cast<const char*>(p);
    const std::less<const char*> before;
    if (!hint || before(c, hint->first) || !before(c, hint->end)) {
      // upper_bound finds the first chunk starting after p; p is in the one before only if it lies
      // before that chunk's end, otherwise it is in the newest chunk or outside the arena and is
      // ignored.
      auto it = std::upper_bound(chunks_.begin(), chunks_.end(), c,
                                 [&before](const char* x, const Chunk& k) { return before(x, k.first); });
      if (it == chunks_.begin() || !before(c, (it - 1)->end)) return;  // the newest chunk's
      hint = &*(it - 1);
    }
    if (hint->last < end) hint->last = end;
  };
  // Each node's memory is read until the last node of its subtree.
  auto markNode = [&mark](const Node* n, uint32_t end) {
    mark(n, end);
    // The attribute array and each non-empty value and text are marked along with the node; names
    // are not, living in kTagNames or names_.
    if (const Element* e = n->AsElement()) {
      const AttributeList attributes = e->attributes();
      if (!attributes.empty()) mark(attributes.begin(), end);
      for (const Attribute& a : attributes)
        if (!a.value().empty()) mark(a.value().data(), end);
    } else if (const Text* t = n->AsText()) {
      if (!t->data().empty()) mark(t->data().data(), end);
    }
  };
  // Every node made has a slot by its index; nodes no longer in the tree keep 0.
  position_.assign(doc.NodeCount(), 0);
  uint32_t at = 0;
  std::vector<const Node*> open;  // the node reached and its ancestors
  open.reserve(64);
  for (const Node* n = doc.FirstChild(); n; n = n->NextInTree(&doc)) {
    // When n's parent is not on top, the nodes above it have finished their subtrees, whose last
    // node is the one just numbered, at `at`.
    while (!open.empty() && open.back() != n->Parent()) {
      markNode(open.back(), at);
      open.pop_back();
    }
    position_[n->Index()] = ++at;
    open.push_back(n);
  }
  for (; !open.empty(); open.pop_back()) markNode(open.back(), at);
  std::stable_sort(chunks_.begin(), chunks_.end(),
                   [](const Chunk& a, const Chunk& b) { return a.last < b.last; });
}

void TreeWalkRelease::Reached(const Node* n) {
  // Gives back, in order, every chunk whose last reader came before n: a chunk whose last is 40
  // goes when the node numbered 41 or later is reached. next_ only moves forward, so nodes should
  // be reached in document order, and nothing passed may be read once its chunk is gone.
  const uint32_t at = position_[n->Index()];
  for (; next_ < chunks_.size() && chunks_[next_].last < at; ++next_) {
    const Chunk& c = chunks_[next_];
    // Its comments (their text is the heap's) are destroyed first.
    for (Node*& d : doc_.destroyed_)
      if (d && !std::less<const char*>()(reinterpret_cast<const char*>(d), c.first) &&
          std::less<const char*>()(reinterpret_cast<const char*>(d), c.end)) {
        if (d->type() == NodeType::Comment)
          static_cast<Comment*>(d)->~Comment();
        else if (d->type() == NodeType::DocumentType)
          static_cast<DocumentType*>(d)->~DocumentType();
        // Nulled so ~Document does not destroy it again in freed memory.
        d = nullptr;
      }
    // Freed only after its listed nodes are destroyed, since their destructors run on its bytes.
    doc_.nodeArena_.ReleaseChunk(c.first);
    released_ += std::size_t(c.end - c.first);
  }
  // The heap keeps the chunks for blocks of their size, but the boxes built
  // meanwhile ask for less than the walk gives: they would pile up idle
  // beside the boxes until the document's end (a long page's end of its
  // box building is one of its highest points). A shorter document's
  // chunks stay kept: the blocks kept from other pages go with them, and
  // asking the system for fresh ones costs more than the memory saved.
  if (released_ >= givenBackAt_ + kGiveBackEvery) {
    // Marks where this round ended, so the heap is asked again only after another kGiveBackEvery
    // bytes.
    givenBackAt_ = released_;
#if defined(_WIN32)
    tw::heap::ReleaseKeptBlocks();
#endif
  }
}

}  // namespace html
}  // namespace tw
