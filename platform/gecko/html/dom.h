// dom.h - the document tree the HTML parser builds.
//
//   Node          tree links shared by every kind of node
//   Element       tag, ordered attributes
//   Attribute     name (lower case) and value
//   Text, Comment character data
//   DocumentType  the <!DOCTYPE> line
//   Document      owns every node; root, head, body, look-ups by id and name
//
// Contracts:
// - Every string in the tree is UTF-8. Entities are already decoded in text
//   and attribute values; line ends are normalised to '\n'.
// - Element and attribute names are stored in lower case; every look-up by
//   name compares ASCII case-insensitively ("BODY" finds <body>).
// - The Document owns all of its nodes (also nodes taken out of the tree);
//   they live exactly as long as the Document. Node pointers are stable.
// - Nothing here recurses over the tree: walks, destruction, dumps and
//   look-ups are iterative, so any nesting depth is safe. Callers should walk
//   with NextInTree()/NextSkippingChildren() or explicit loops as well.
// - Not thread-safe; a Document is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "arena.h"

namespace tw {
namespace html {

class Document;
class Element;
class Text;
class Comment;
class DocumentType;

// Values are the DOM's nodeType numbers.
enum class NodeType : std::uint8_t {
  Element = 1,
  Text = 3,
  Comment = 8,
  Document = 9,
  DocumentType = 10,
};

// The elements the parser knows by name. Elements of any other name get
// Tag::Unknown and keep their name in TagName().
enum class Tag : std::uint16_t {
  Unknown = 0,
  A,
  Abbr,
  Acronym,
  Address,
  Applet,
  Area,
  Article,
  Aside,
  B,
  Base,
  Basefont,
  Bdo,
  Bgsound,
  Big,
  Blink,
  Blockquote,
  Body,
  Br,
  Button,
  Caption,
  Center,
  Cite,
  Code,
  Col,
  Colgroup,
  Dd,
  Del,
  Details,
  Dfn,
  Dir,
  Div,
  Dl,
  Dt,
  Em,
  Embed,
  Fieldset,
  Figcaption,
  Figure,
  Font,
  Footer,
  Form,
  Frame,
  Frameset,
  H1,
  H2,
  H3,
  H4,
  H5,
  H6,
  Head,
  Header,
  Hgroup,
  Hr,
  Html,
  I,
  Iframe,
  Img,
  Input,
  Ins,
  Isindex,
  Kbd,
  Keygen,
  Label,
  Legend,
  Li,
  Link,
  Listing,
  Main,
  Map,
  Marquee,
  Menu,
  Meta,
  Nav,
  Nobr,
  Noembed,
  Noframes,
  Noscript,
  Object,
  Ol,
  Optgroup,
  Option,
  P,
  Param,
  Plaintext,
  Pre,
  Q,
  S,
  Samp,
  Script,
  Section,
  Select,
  Small,
  Source,
  Span,
  Strike,
  Strong,
  Style,
  Sub,
  Summary,
  Sup,
  Table,
  Tbody,
  Td,
  Textarea,
  Tfoot,
  Th,
  Thead,
  Title,
  Tr,
  Track,
  Tt,
  U,
  Ul,
  Var,
  Wbr,
  Xmp,
  Count_  // number of values; not a tag
};

// Lower-case name of a known tag ("" for Unknown).
std::string_view TagNameOf(Tag tag);
// The tag of a name in any case; Tag::Unknown when the name is not known.
Tag TagFromName(std::string_view name);
// True for elements that never have content (<br>, <img>, <param> ...).
bool IsVoidTag(Tag tag);

// ASCII case-insensitive equality, as every name look-up here uses.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// (A long page has tens of thousands of nodes: they carry no table of
// virtual functions; the Document destroys each by its type.)
class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeType type() const { return type_; }
  bool IsElement() const { return type_ == NodeType::Element; }
  bool IsText() const { return type_ == NodeType::Text; }
  bool IsComment() const { return type_ == NodeType::Comment; }
  bool IsDocument() const { return type_ == NodeType::Document; }

  Document* OwnerDocument() const { return doc_; }
  // The node's number in its document: 0 for the document itself, then
  // 1, 2, ... in the order the nodes were made; always below NodeCount().
  uint32_t Index() const { return index_; }
  Node* Parent() const { return parent_; }
  Node* FirstChild() const { return first_; }
  Node* LastChild() const { return last_; }
  Node* PreviousSibling() const { return prev_; }
  Node* NextSibling() const { return next_; }
  bool HasChildren() const { return first_ != nullptr; }
  // The parent when it is an element, else null.
  Element* ParentElement() const;

  // Checked casts: null when the node is of another kind (inline, below:
  // tree walks ask them of every node).
  Element* AsElement();
  const Element* AsElement() const;
  Text* AsText();
  const Text* AsText() const;
  Comment* AsComment();
  const Comment* AsComment() const;

  // Pre-order (document order) walk of the subtree of `root`, which must be
  // this node or an ancestor of it: the next node after this one, or null
  // when the subtree is done. NextSkippingChildren() steps over this node's
  // children.
  Node* NextInTree(const Node* root) const { return first_ ? first_ : NextSkippingChildren(root); }
  Node* NextSkippingChildren(const Node* root) const;

  // Concatenated data of every Text node in this subtree, in order.
  std::string TextContent() const;

  // Tree changes. The child must belong to the same document and must not be
  // an ancestor of this node (or the node itself); a child that is in the
  // tree is taken out of its old place first. Nodes of the Document kind
  // are never children.
  void AppendChild(Node* child);
  void InsertBefore(Node* child, Node* before);  // before null: append
  void RemoveChild(Node* child);

 protected:
  Node(NodeType type, Document* doc) : type_(type), doc_(doc) {}
  ~Node() = default;

 private:
  friend class Document;
  NodeType type_;
  uint32_t index_ = 0;
  Document* doc_;
  Node* parent_ = nullptr;
  Node* first_ = nullptr;
  Node* last_ = nullptr;
  Node* prev_ = nullptr;
  Node* next_ = nullptr;
};

class Attribute {
 public:
  std::string_view name() const { return *name_; }  // lower case
  std::string_view value() const { return std::string_view(value_, size_); }

 private:
  friend class Document;
  friend class Element;
  Attribute(const std::string* name, const char* value, uint32_t size)
      : name_(name), value_(value), size_(size) {}
  const std::string* name_;  // interned by the Document, or a static name
  const char* value_;        // in the document's arena
  uint32_t size_;
};

// An element's attributes in order, kept in its document's arena.
class AttributeList {
 public:
  AttributeList(const Attribute* first, size_t n) : first_(first), n_(n) {}
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const Attribute& operator[](size_t i) const { return first_[i]; }
  const Attribute* begin() const { return first_; }
  const Attribute* end() const { return first_ + n_; }

 private:
  const Attribute* first_;
  size_t n_;
};

class Element : public Node {
 public:
  Tag tag() const { return tag_; }
  bool is(Tag tag) const { return tag_ == tag; }
  std::string_view TagName() const { return *name_; }  // lower case

  // Attributes in source order; names are unique (the first of duplicates
  // in the source wins).
  AttributeList attributes() const { return AttributeList(attrs_, attrCount_); }
  // The attribute of that name in any case, or null.
  const Attribute* FindAttribute(std::string_view name) const {
    // (asked of every element for its id, class, style...: told at once
    // for the many that have no attributes)
    return attrCount_ ? FindAttributeAmong(name) : nullptr;
  }
  bool hasAttribute(std::string_view name) const { return FindAttribute(name) != nullptr; }
  // The value, or "" when the attribute is missing.
  std::string_view getAttribute(std::string_view name) const {
    const Attribute* a = FindAttribute(name);
    return a ? a->value() : std::string_view();
  }
  // Sets the value, adding the attribute at the end when it is missing.
  void SetAttribute(std::string_view name, std::string_view value);

  // Shortcuts for the attributes anchors are found by.
  std::string_view Id() const { return getAttribute("id"); }

  // Descendants (not this element) with that tag name in any case, in
  // document order; "*" takes every element.
  std::vector<Element*> getElementsByTagName(std::string_view name) const;

 private:
  friend class Document;
  Element(Document* doc, Tag tag, const std::string* name)
      : Node(NodeType::Element, doc), tag_(tag), name_(name) {}
  const Attribute* FindAttributeAmong(std::string_view name) const;
  Tag tag_;
  uint32_t attrCount_ = 0, attrCapacity_ = 0;
  const std::string* name_;
  Attribute* attrs_ = nullptr;  // in the document's arena
};

class Text : public Node {
 public:
  std::string_view data() const { return std::string_view(data_, size_); }
  void SetData(std::string_view data);
  void AppendData(std::string_view more);

 private:
  friend class Document;
  explicit Text(Document* doc) : Node(NodeType::Text, doc) {}
  // The characters, in the document's arena (a long page has tens of
  // thousands of texts): [data_, data_ + size_), with room for capacity_.
  char* data_ = nullptr;
  uint32_t size_ = 0, capacity_ = 0;
};

class Comment : public Node {
 public:
  const std::string& data() const { return data_; }

 private:
  friend class Document;
  Comment(Document* doc, std::string data) : Node(NodeType::Comment, doc), data_(std::move(data)) {}
  std::string data_;
};

inline Element* Node::ParentElement() const {
  return parent_ && parent_->IsElement() ? static_cast<Element*>(parent_) : nullptr;
}
inline Element* Node::AsElement() { return IsElement() ? static_cast<Element*>(this) : nullptr; }
inline const Element* Node::AsElement() const {
  return IsElement() ? static_cast<const Element*>(this) : nullptr;
}
inline Text* Node::AsText() { return IsText() ? static_cast<Text*>(this) : nullptr; }
inline const Text* Node::AsText() const { return IsText() ? static_cast<const Text*>(this) : nullptr; }
inline Comment* Node::AsComment() { return IsComment() ? static_cast<Comment*>(this) : nullptr; }
inline const Comment* Node::AsComment() const {
  return IsComment() ? static_cast<const Comment*>(this) : nullptr;
}

class DocumentType : public Node {
 public:
  const std::string& name() const { return name_; }          // lower case, e.g. "html"
  const std::string& PublicId() const { return publicId_; }  // "" when absent
  const std::string& SystemId() const { return systemId_; }

 private:
  friend class Document;
  DocumentType(Document* doc, std::string name, std::string publicId, std::string systemId)
      : Node(NodeType::DocumentType, doc),
        name_(std::move(name)),
        publicId_(std::move(publicId)),
        systemId_(std::move(systemId)) {}
  std::string name_, publicId_, systemId_;
};

class Document : public Node {
 public:
  Document();
  ~Document();

  // The <html> element, and its <head> and <body> children. A parsed
  // document always has all three, except that a frameset document has no
  // body (body() is null, frameset() is not).
  Element* DocumentElement() const;
  Element* head() const;
  Element* body() const;
  Element* frameset() const;
  DocumentType* doctype() const;

  // The first element in document order whose id attribute equals `id`
  // (case-sensitive), or null.
  Element* GetElementById(std::string_view id) const;
  // Elements whose name attribute equals `name` (case-sensitive), in
  // document order.
  std::vector<Element*> GetElementsByName(std::string_view name) const;
  // The target of a fragment "#name": the first element whose id is `name`,
  // else the first <a> whose name is `name`; null when there is none.
  Element* FindAnchor(std::string_view name) const;
  // Elements with that tag name in any case ("*": all), in document order.
  std::vector<Element*> getElementsByTagName(std::string_view name) const;

  // The character set the bytes were decoded from: its code page number
  // (65001 UTF-8, 1200 UTF-16LE, 1201 UTF-16BE, 1252 ...) and the name
  // written in the document, or a canonical name when none was written.
  unsigned CodePage() const { return codePage_; }
  const std::string& Charset() const { return charset_; }
  void SetCharset(unsigned codePage, std::string name);

  // Node creation. The new node is not in the tree yet.
  Element* CreateElement(std::string_view name);  // any case; stored lower case
  Element* CreateElement(Tag tag);                // tag must not be Unknown
  Text* CreateText(std::string_view data);
  Comment* CreateComment(std::string data);
  DocumentType* CreateDocumentType(std::string name, std::string publicId, std::string systemId);
  // Appends an attribute without looking for an existing one of that name;
  // for builders that already checked (the parser). `name` is lower case.
  void AddAttributeUnchecked(Element* element, std::string_view name, std::string_view value);
  // Room for that many attributes, made before a builder adds them.
  void ReserveAttributes(Element* element, std::size_t count);

  // Number of nodes created (in or out of the tree), this Document included.
  std::size_t NodeCount() const { return nodeCount_; }

  // Whether p lies in memory the document still holds (for tests of
  // TreeWalkRelease).
  bool HoldsMemory(const void* p) const { return nodeArena_.Holds(p); }

 private:
  friend class Node;
  friend class TreeWalkRelease;
  friend class Element;
  friend class Text;
  const std::string* InternName(std::string_view lowerName);
  // Room for n characters of a text, in the arena.
  char* AllocateChars(std::size_t n) { return static_cast<char*>(nodeArena_.allocate(n, 1)); }
  // A copy of s in the arena, for an attribute's value.
  Attribute MakeAttribute(const std::string* name, std::string_view value);
  void InvalidateIndex() const { idIndexValid_ = false; }
  template <class T, class... Args>
  T* Adopt(Args&&... args);

  Arena nodeArena_;
  // Nodes are made in nodeArena_; those with members to destroy (comments,
  // document types) are listed for the destructor. Elements and texts keep
  // everything in the arena: a long page's tens of thousands of them need
  // no list.
  std::vector<Node*> destroyed_;
  std::size_t nodeCount_ = 1;  // this Document
  std::unordered_map<std::string_view, std::unique_ptr<std::string>> names_;
  // The names InternName gave last, by their length and first and last
  // letters: a page's elements repeat a handful of attribute names.
  const std::string* recentNames_[32] = {};
  unsigned codePage_ = 1252;
  std::string charset_ = "windows-1252";
  mutable bool idIndexValid_ = false;
  mutable std::unordered_map<std::string_view, Element*> idIndex_;
};

// Lets a reader that walks a document's tree once, in document order, and
// needs the document no more after it, give back the memory of what it has
// walked past while it walks: a long page's document is about as large as
// the boxes built from it, and need not live beside all of them.
//
// The document's nodes and strings lie in chunks of its arena. A node is
// read until the walk leaves its subtree (its children, its attributes, a
// text's characters: a reader may look at an ancestor of the node it is at,
// or into the subtree of the node it is at); a chunk goes once the walk is
// past every node whose memory lies there. The tree builder may move nodes
// made early under elements made later: the order that counts is the
// tree's, not the order the nodes were made. Nodes out of the tree have no
// reader. Comments go, destroyed, with their chunks.
//
// Once a chunk has gone, the document may only be destroyed: nothing may
// read the nodes walked past, nor walk the document again. The newest chunk
// stays until the document goes.
class TreeWalkRelease {
 public:
  explicit TreeWalkRelease(Document& doc);
  TreeWalkRelease(const TreeWalkRelease&) = delete;
  TreeWalkRelease& operator=(const TreeWalkRelease&) = delete;

  // The walk has come to n, a node of the tree (its parent and the nodes
  // after it in document order still to be read); frees the chunks the
  // walk is past. Nodes may be skipped, but not walked back to.
  void Reached(const Node* n);
  // The bytes given back so far.
  std::size_t ReleasedBytes() const { return released_; }

 private:
  struct Chunk {
    uint32_t last;  // the position of the last node read from it
    const char* first;
    const char* end;
  };
  Document& doc_;
  std::vector<uint32_t> position_;  // by node index: in document order; out of the tree: 0
  std::vector<Chunk> chunks_;       // by `last`
  std::size_t next_ = 0;            // in chunks_: the first still held
  std::size_t released_ = 0;
  // A long document's walk has the heap give its kept blocks back to the
  // system once kGiveBackFrom bytes are released, then every
  // kGiveBackEvery bytes (see Reached).
  static constexpr std::size_t kGiveBackFrom = 8u << 20, kGiveBackEvery = 2u << 20;
  std::size_t givenBackAt_ = kGiveBackFrom - kGiveBackEvery;
};

// A readable dump of a subtree, one node a line, indented two spaces per
// level, for tests and diagnostics:
//   <tag a="v" b="w">     element, attributes in order
//   "text"                text (\n, \t, \\, \" and control characters escaped)
//   <!--data-->           comment
//   <!DOCTYPE name>       document type
// The root itself is dumped too, except a Document.
std::string DumpTree(const Node& root);

}  // namespace html
}  // namespace tw
