/*
 * Wraps nodes of a parsed tw::html tree in reference-counted nsIDOM* adapters, so DOM callers can
 * walk a document the engine built. Wrap picks an element, document or plain adapter by node type,
 * and WrapAttr makes an attribute adapter from an owner element and an index. Every navigation
 * call builds a fresh adapter, so two wrappers of one node are distinct objects. Each adapter
 * shares ownership of the document, which keeps the tree alive for as long as any adapter is held.
 * A second base answered for kNodeAccessIID lets NS_GetHtmlDocument and NS_GetHtmlNode reach back
 * from a DOM node to the tree.
 */
#include "nsDOMAdapters.h"

#include <string>
#include <vector>

#include "nsHtmlDocument.h"

using tw::html::Attribute;
using tw::html::Document;
using tw::html::Element;
using tw::html::Node;
using tw::html::NodeType;

namespace {

typedef std::shared_ptr<Document> DocPtr;

// {E1B36F0A-4C52-4D8B-A7E2-8E1F5C7A3D10}: answered by every adapter with its
// NodeAccess side; lets the engine reach the tree behind a DOM node.
const nsIID kNodeAccessIID = {0xE1B36F0A, 0x4C52, 0x4D8B, {0xA7, 0xE2, 0x8E, 0x1F, 0x5C, 0x7A, 0x3D, 0x10}};

// Second base of every adapter, handed out for kNodeAccessIID; doc shares ownership, so the tree
// outlives each adapter built over it.
struct NodeAccess {
  DocPtr doc;
  Node* node = nullptr;  // null for attributes
  virtual ~NodeAccess() = default;
};

// Decodes UTF-8 into out, replacing its contents. For example, C3 A9 gives cp 0x03, then (0x03 <<
// 6) | 0x29 = 0xE9 ("é"). Continuation bytes are not checked; only their low six bits are taken.
void AssignUtf8(nsAString& out, std::string_view in) {
  std::u16string& s = out.str();
  s.clear();
  // Each input byte yields at most one UTF-16 unit (four bytes give two), so this one reserve
  // covers the whole string.
  s.reserve(in.size());
  size_t i = 0, n = in.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    std::uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else {
      cp = c & 0x07;
      len = 4;
    }
    // A sequence cut off by the end of input becomes one U+FFFD, and decoding stops there.
    if (i + len > n) {
      s += char16_t(0xFFFD);
      break;
    }
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
    i += len;
    // A code point above the BMP becomes a surrogate pair. For U+1F600: 0xF600 >> 10 = 0x3D gives
    // 0xD83D, and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      s += char16_t(0xD800 + (cp >> 10));
      s += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      s += char16_t(cp);
    }
  }
}

// Encodes UTF-16 as UTF-8. A surrogate is joined only with an immediately following low surrogate;
// any other unit is encoded by its own value.
std::string ToUtf8(const nsAString& in) {
  std::string out;
  const std::u16string& s = in.str();
  for (size_t k = 0; k < s.size(); ++k) {
    std::uint32_t u = s[k];
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < s.size() && s[k + 1] >= 0xDC00 && s[k + 1] <= 0xDFFF) {
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which the four-byte branch writes
      // as F0 9F 98 80.
      u = 0x10000 + ((u - 0xD800) << 10) + (s[k + 1] - 0xDC00);
      ++k;
    }
    if (u < 0x80)
      out += char(u);
    else if (u < 0x800) {
      out += char(0xC0 | (u >> 6));
      out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    } else {
      out += char(0xF0 | (u >> 18));
      out += char(0x80 | ((u >> 12) & 0x3F));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// Both return an adapter that already holds one reference, owned by the caller. Wrap gives null
// for a null node.
nsIDOMNode* Wrap(const DocPtr& doc, Node* node);  // added reference, or null
nsIDOMNode* WrapAttr(const DocPtr& doc, Element* owner, size_t index);

template <class T>
nsresult Give(T* p, T** result) {  // p already holds the caller's reference
  *result = p;
  return NS_OK;
}

// ---- node lists and attribute maps

class NodeList final : public nsIDOMNodeList {
 public:
  // The list is a snapshot taken at construction, so later tree changes do not show in it. Each
  // Item call builds a new adapter, and an index past the end gives null with NS_OK.
  NodeList(DocPtr doc, std::vector<Node*> nodes) : doc_(std::move(doc)), nodes_(std::move(nodes)) {}
  NS_DECL_ISUPPORTS
  NS_IMETHOD Item(PRUint32 index, nsIDOMNode** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = index < nodes_.size() ? Wrap(doc_, nodes_[index]) : nullptr;
    return NS_OK;
  }
  NS_IMETHOD GetLength(PRUint32* length) override {
    NS_ENSURE_ARG_POINTER(length);
    *length = static_cast<PRUint32>(nodes_.size());
    return NS_OK;
  }

 private:
  ~NodeList() = default;
  DocPtr doc_;
  std::vector<Node*> nodes_;
};
NS_IMPL_ISUPPORTS1(NodeList, nsIDOMNodeList)

class AttrMap final : public nsIDOMNamedNodeMap {
 public:
  // Reads the element's attributes live on each call. The element stays valid because doc_ keeps
  // its tree alive.
  AttrMap(DocPtr doc, Element* e) : doc_(std::move(doc)), element_(e) {}
  NS_DECL_ISUPPORTS
  NS_IMETHOD GetNamedItem(const nsAString& name, nsIDOMNode** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = nullptr;
    // Names are compared case-insensitively, and the first match wins. No match leaves *result
    // null and still returns NS_OK.
    std::string n = ToUtf8(name);
    const auto& attrs = element_->attributes();
    for (size_t i = 0; i < attrs.size(); ++i)
      if (tw::html::EqualsIgnoreCase(attrs[i].name(), n)) {
        *result = WrapAttr(doc_, element_, i);
        break;
      }
    return NS_OK;
  }
  NS_IMETHOD Item(PRUint32 index, nsIDOMNode** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = index < element_->attributes().size() ? WrapAttr(doc_, element_, index) : nullptr;
    return NS_OK;
  }
  NS_IMETHOD GetLength(PRUint32* length) override {
    NS_ENSURE_ARG_POINTER(length);
    *length = static_cast<PRUint32>(element_->attributes().size());
    return NS_OK;
  }

 private:
  ~AttrMap() = default;
  DocPtr doc_;
  Element* element_;
};
NS_IMPL_ISUPPORTS1(AttrMap, nsIDOMNamedNodeMap)

// ---- nodes

// The nsIDOMNode operations over a tree node, shared by every adapter kind.
template <class Iface>
class NodeBase : public Iface, public NodeAccess {
 public:
  // Fills the NodeAccess fields, so NS_GetHtmlNode can later recover node from this adapter.
  NodeBase(DocPtr doc, Node* node) {
    this->doc = std::move(doc);
    this->node = node;
  }

  // The count starts at zero and is not atomic. Every creator calls AddRef right after new, and
  // Release deletes the adapter at zero.
  NS_IMETHOD_(nsrefcnt) AddRef() override { return ++refCnt_; }
  NS_IMETHOD_(nsrefcnt) Release() override {
    nsrefcnt n = --refCnt_;
    if (n == 0) delete this;
    return n;
  }

  NS_IMETHOD GetNodeName(nsAString& name) override {
    switch (node->type()) {
      case NodeType::Element: {
        // Element names are upper-cased in ASCII only, so "div" becomes "DIV"; bytes outside a–z
        // pass through unchanged.
        std::string upper(node->AsElement()->TagName());
        for (char& c : upper)
          if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        AssignUtf8(name, upper);
        break;
      }
      case NodeType::Text:
        AssignUtf8(name, "#text");
        break;
      case NodeType::Comment:
        AssignUtf8(name, "#comment");
        break;
      case NodeType::Document:
        AssignUtf8(name, "#document");
        break;
      case NodeType::DocumentType:
        AssignUtf8(name, static_cast<tw::html::DocumentType*>(node)->name());
        break;
    }
    return NS_OK;
  }
  NS_IMETHOD GetNodeValue(nsAString& value) override {
    if (const tw::html::Text* t = node->AsText())
      AssignUtf8(value, t->data());
    else if (const tw::html::Comment* c = node->AsComment())
      AssignUtf8(value, c->data());
    else
      value.Truncate();
    return NS_OK;
  }
  NS_IMETHOD GetNodeType(PRUint16* type) override {
    NS_ENSURE_ARG_POINTER(type);
    *type = static_cast<PRUint16>(node->type());
    return NS_OK;
  }
  NS_IMETHOD GetParentNode(nsIDOMNode** result) override { return Out(node->Parent(), result); }
  // Builds a new snapshot list of the current children on every call.
  NS_IMETHOD GetChildNodes(nsIDOMNodeList** result) override {
    NS_ENSURE_ARG_POINTER(result);
    std::vector<Node*> kids;
    for (Node* c = node->FirstChild(); c; c = c->NextSibling()) kids.push_back(c);
    NodeList* list = new NodeList(doc, std::move(kids));
    list->AddRef();
    return Give<nsIDOMNodeList>(list, result);
  }
  NS_IMETHOD GetFirstChild(nsIDOMNode** result) override { return Out(node->FirstChild(), result); }
  NS_IMETHOD GetLastChild(nsIDOMNode** result) override { return Out(node->LastChild(), result); }
  NS_IMETHOD GetPreviousSibling(nsIDOMNode** result) override { return Out(node->PreviousSibling(), result); }
  NS_IMETHOD GetNextSibling(nsIDOMNode** result) override { return Out(node->NextSibling(), result); }
  NS_IMETHOD GetAttributes(nsIDOMNamedNodeMap** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = nullptr;
    if (Element* e = node->AsElement()) {
      AttrMap* map = new AttrMap(doc, e);
      map->AddRef();
      *result = map;
    }
    return NS_OK;
  }
  NS_IMETHOD GetOwnerDocument(nsIDOMDocument** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = node->IsDocument() ? nullptr : NS_NewDOMDocument(doc);
    return NS_OK;
  }
  NS_IMETHOD HasChildNodes(PRBool* result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = node->HasChildren() ? PR_TRUE : PR_FALSE;
    return NS_OK;
  }

 protected:
  virtual ~NodeBase() = default;

  // Common QueryInterface tail: nsIDOMNode, nsISupports and the access side.
  nsresult QueryCommon(const nsIID& iid, void** result) {
    if (!result) return NS_ERROR_NULL_POINTER;
    // Returns a pointer to the NodeAccess base with a reference added. The caller releases that
    // reference through the interface it queried (see Access).
    if (iid.Equals(kNodeAccessIID)) {
      AddRef();
      *result = static_cast<NodeAccess*>(this);
      return NS_OK;
    }
    if (iid.Equals(NS_GET_IID(nsIDOMNode)) || iid.Equals(NS_GET_IID(nsISupports))) {
      AddRef();
      *result = static_cast<nsIDOMNode*>(static_cast<Iface*>(this));
      return NS_OK;
    }
    *result = nullptr;
    return NS_NOINTERFACE;
  }

  // A missing neighbour, such as the parent of the root, gives null with NS_OK.
  nsresult Out(Node* n, nsIDOMNode** result) {
    NS_ENSURE_ARG_POINTER(result);
    *result = Wrap(doc, n);
    return NS_OK;
  }

  // Copies the Element pointers into a Node list. Callers have already checked result for null.
  static nsresult ByTagName(const DocPtr& doc, std::vector<Element*> found, nsIDOMNodeList** result) {
    std::vector<Node*> nodes(found.begin(), found.end());
    NodeList* list = new NodeList(doc, std::move(nodes));
    list->AddRef();
    *result = list;
    return NS_OK;
  }

  nsrefcnt refCnt_ = 0;
};

// Wraps whatever Wrap's default case catches, that is, every type other than element and document.
class PlainNode final : public NodeBase<nsIDOMNode> {
 public:
  using NodeBase::NodeBase;
  NS_IMETHOD QueryInterface(const nsIID& iid, void** result) override { return QueryCommon(iid, result); }
};

class ElementNode final : public NodeBase<nsIDOMElement> {
 public:
  using NodeBase::NodeBase;
  // nsIDOMElement is answered here, and everything else falls through to QueryCommon.
  NS_IMETHOD QueryInterface(const nsIID& iid, void** result) override {
    if (result && iid.Equals(NS_GET_IID(nsIDOMElement))) {
      AddRef();
      *result = static_cast<nsIDOMElement*>(this);
      return NS_OK;
    }
    return QueryCommon(iid, result);
  }
  // Returns the same upper-cased name as GetNodeName.
  NS_IMETHOD GetTagName(nsAString& name) override { return GetNodeName(name); }
  NS_IMETHOD GetAttribute(const nsAString& name, nsAString& value) override {
    AssignUtf8(value, node->AsElement()->getAttribute(ToUtf8(name)));
    return NS_OK;
  }
  NS_IMETHOD HasAttribute(const nsAString& name, PRBool* result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = node->AsElement()->hasAttribute(ToUtf8(name)) ? PR_TRUE : PR_FALSE;
    return NS_OK;
  }
  NS_IMETHOD GetElementsByTagName(const nsAString& name, nsIDOMNodeList** result) override {
    NS_ENSURE_ARG_POINTER(result);
    return ByTagName(doc, node->AsElement()->getElementsByTagName(ToUtf8(name)), result);
  }
};

class DocumentNode final : public NodeBase<nsIDOMDocument> {
 public:
  using NodeBase::NodeBase;
  NS_IMETHOD QueryInterface(const nsIID& iid, void** result) override {
    if (result && iid.Equals(NS_GET_IID(nsIDOMDocument))) {
      AddRef();
      *result = static_cast<nsIDOMDocument*>(this);
      return NS_OK;
    }
    return QueryCommon(iid, result);
  }
  // Builds a new ElementNode on each call. *result stays null when the tree has no document
  // element.
  NS_IMETHOD GetDocumentElement(nsIDOMElement** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = nullptr;
    if (Element* root = doc->DocumentElement()) {
      ElementNode* e = new ElementNode(doc, root);
      e->AddRef();
      *result = e;
    }
    return NS_OK;
  }
  NS_IMETHOD GetElementsByTagName(const nsAString& name, nsIDOMNodeList** result) override {
    NS_ENSURE_ARG_POINTER(result);
    return ByTagName(doc, doc->getElementsByTagName(ToUtf8(name)), result);
  }
};

// An attribute: its element and position (attributes are never removed).
class AttrNode final : public nsIDOMAttr, public NodeAccess {
 public:
  // node keeps its null default, so NS_GetHtmlNode gives null for an attribute while
  // NS_GetHtmlDocument still works.
  AttrNode(DocPtr d, Element* owner, size_t index) : owner_(owner), index_(index) { doc = std::move(d); }
  NS_IMETHOD_(nsrefcnt) AddRef() override { return ++refCnt_; }
  NS_IMETHOD_(nsrefcnt) Release() override {
    nsrefcnt n = --refCnt_;
    if (n == 0) delete this;
    return n;
  }
  NS_IMETHOD QueryInterface(const nsIID& iid, void** result) override {
    if (!result) return NS_ERROR_NULL_POINTER;
    if (iid.Equals(kNodeAccessIID)) {
      AddRef();
      *result = static_cast<NodeAccess*>(this);
      return NS_OK;
    }
    if (iid.Equals(NS_GET_IID(nsIDOMAttr)) || iid.Equals(NS_GET_IID(nsIDOMNode)) ||
        iid.Equals(NS_GET_IID(nsISupports))) {
      AddRef();
      *result = static_cast<nsIDOMAttr*>(this);
      return NS_OK;
    }
    *result = nullptr;
    return NS_NOINTERFACE;
  }
  // Looks the attribute up by position on each access, and relies on index_ staying in range per
  // the class comment.
  const Attribute& Attr() const { return owner_->attributes()[index_]; }

  NS_IMETHOD GetName(nsAString& name) override {
    AssignUtf8(name, Attr().name());
    return NS_OK;
  }
  NS_IMETHOD GetValue(nsAString& value) override {
    AssignUtf8(value, Attr().value());
    return NS_OK;
  }
  // Every attribute in the tree reports itself as specified.
  NS_IMETHOD GetSpecified(PRBool* result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = PR_TRUE;
    return NS_OK;
  }
  // Builds a new ElementNode over the owner on each call.
  NS_IMETHOD GetOwnerElement(nsIDOMElement** result) override {
    NS_ENSURE_ARG_POINTER(result);
    ElementNode* e = new ElementNode(doc, owner_);
    e->AddRef();
    *result = e;
    return NS_OK;
  }
  NS_IMETHOD GetNodeName(nsAString& name) override { return GetName(name); }
  NS_IMETHOD GetNodeValue(nsAString& value) override { return GetValue(value); }
  NS_IMETHOD GetNodeType(PRUint16* type) override {
    NS_ENSURE_ARG_POINTER(type);
    *type = nsIDOMNode::ATTRIBUTE_NODE;
    return NS_OK;
  }
  // An attribute stands outside the tree: no parent, children or siblings.
  NS_IMETHOD GetParentNode(nsIDOMNode** result) override { return Null(result); }
  NS_IMETHOD GetChildNodes(nsIDOMNodeList** result) override {
    NS_ENSURE_ARG_POINTER(result);
    NodeList* list = new NodeList(doc, {});
    list->AddRef();
    *result = list;
    return NS_OK;
  }
  NS_IMETHOD GetFirstChild(nsIDOMNode** result) override { return Null(result); }
  NS_IMETHOD GetLastChild(nsIDOMNode** result) override { return Null(result); }
  NS_IMETHOD GetPreviousSibling(nsIDOMNode** result) override { return Null(result); }
  NS_IMETHOD GetNextSibling(nsIDOMNode** result) override { return Null(result); }
  NS_IMETHOD GetAttributes(nsIDOMNamedNodeMap** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = nullptr;
    return NS_OK;
  }
  // Unlike NodeBase, there is no document case to exclude here, so an attribute always gets its
  // document.
  NS_IMETHOD GetOwnerDocument(nsIDOMDocument** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = NS_NewDOMDocument(doc);
    return NS_OK;
  }
  NS_IMETHOD HasChildNodes(PRBool* result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = PR_FALSE;
    return NS_OK;
  }

 private:
  ~AttrNode() = default;
  static nsresult Null(nsIDOMNode** result) {
    NS_ENSURE_ARG_POINTER(result);
    *result = nullptr;
    return NS_OK;
  }
  Element* owner_;
  size_t index_;
  nsrefcnt refCnt_ = 0;
};

// For example, a Text node becomes a PlainNode. The single AddRef is the reference the caller
// receives.
nsIDOMNode* Wrap(const DocPtr& doc, Node* node) {
  if (!node) return nullptr;
  nsIDOMNode* n;
  switch (node->type()) {
    case NodeType::Element:
      n = new ElementNode(doc, node);
      break;
    case NodeType::Document:
      n = new DocumentNode(doc, node);
      break;
    default:
      n = new PlainNode(doc, node);
      break;
  }
  n->AddRef();
  return n;
}

nsIDOMNode* WrapAttr(const DocPtr& doc, Element* owner, size_t index) {
  AttrNode* a = new AttrNode(doc, owner, index);
  a->AddRef();
  return a;
}

// A node that does not answer kNodeAccessIID, or a null node, gives null and leaves *hold null, so
// the caller has nothing to release.
NodeAccess* Access(nsIDOMNode* node, nsISupports** hold) {
  *hold = nullptr;
  void* p = nullptr;
  if (!node || NS_FAILED(node->QueryInterface(kNodeAccessIID, &p)) || !p) return nullptr;
  *hold = node;  // the added reference is released by the caller through node
  return static_cast<NodeAccess*>(p);
}

}  // namespace

nsIDOMDocument* NS_NewDOMDocument(std::shared_ptr<Document> doc) {
  if (!doc) return nullptr;
  // The raw pointer is taken before the move, because the move empties doc.
  Document* d = doc.get();
  DocumentNode* n = new DocumentNode(std::move(doc), d);
  n->AddRef();
  return n;
}

std::shared_ptr<Document> NS_GetHtmlDocument(nsIDOMNode* node) {
  nsISupports* hold;
  NodeAccess* a = Access(node, &hold);
  if (!a) return nullptr;
  // The document is copied out before Release, since that Release may delete the adapter together
  // with its doc member.
  DocPtr doc = a->doc;
  hold->Release();
  return doc;
}

tw::html::Node* NS_GetHtmlNode(nsIDOMNode* node) {
  nsISupports* hold;
  NodeAccess* a = Access(node, &hold);
  if (!a) return nullptr;
  // The pointer is read before Release, which may delete the adapter.
  Node* n = a->node;
  hold->Release();
  return n;
}
