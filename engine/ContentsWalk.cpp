// ContentsWalk.cpp - the walk over the document of a contents file.
#include "ContentsWalk.h"

#include <vector>

#include "nsCOMPtr.h"

namespace {

char16_t FoldAscii(char16_t c) { return c >= 'a' && c <= 'z' ? char16_t(c - 'a' + 'A') : c; }

// Element and attribute names compare without regard to ASCII case; the
// text ends at its first zero, as the DOM's C string reads it.
bool SameName(const nsAString& a, const char16_t* b) {
    const char16_t* p = a.get();
    for (; *p && *b; ++p, ++b)
        if (FoldAscii(*p) != FoldAscii(*b)) return false;
    return *p == *b;
}

// The attribute of `node` whose name (bName) or value (!bName) is `text`.
nsCOMPtr<nsIDOMAttr> FindAttribute(nsIDOMNode* node, const char16_t* text, bool bName) {
    nsCOMPtr<nsIDOMNamedNodeMap> attrs;
    if (NS_FAILED(node->GetAttributes(getter_AddRefs(attrs))) || !attrs) return nullptr;
    PRUint32 count = 0;
    if (NS_FAILED(attrs->GetLength(&count))) return nullptr;
    for (PRUint32 i = 0; i < count; ++i) {
        nsCOMPtr<nsIDOMNode> item;
        if (NS_FAILED(attrs->Item(i, getter_AddRefs(item))) || !item) continue;
        nsCOMPtr<nsIDOMAttr> attr = do_QueryInterface(item);
        if (!attr) continue;
        nsAutoString s;
        if (NS_FAILED(bName ? attr->GetName(s) : attr->GetValue(s))) continue;
        if (SameName(s, text)) return attr;
    }
    return nullptr;
}

// The PARAMs of the OBJECT, in document order: its descendants, without
// those of OBJECTs nested in it. A merged contents file sits inside the
// OBJECT that referenced it, and its entries' PARAMs are theirs, not that
// wrapper's.
std::vector<nsCOMPtr<nsIDOMNode>> ObjectParams(nsIDOMNode* object) {
    std::vector<nsCOMPtr<nsIDOMNode>> params;
    std::vector<nsCOMPtr<nsIDOMNode>> next;  // the sibling to go on with, per level
    nsCOMPtr<nsIDOMNode> node;
    object->GetFirstChild(getter_AddRefs(node));
    while (node || !next.empty()) {
        if (!node) {
            node = next.back();
            next.pop_back();
            continue;
        }
        nsAutoString name;
        const bool named = NS_SUCCEEDED(node->GetNodeName(name));
        nsCOMPtr<nsIDOMNode> sibling, child;
        node->GetNextSibling(getter_AddRefs(sibling));
        if (named && SameName(name, u"param")) params.push_back(node);
        if (!(named && SameName(name, u"OBJECT"))) node->GetFirstChild(getter_AddRefs(child));
        if (child) {
            next.push_back(sibling);
            node = child;
        } else {
            node = sibling;
        }
    }
    return params;
}

// The value of the first of the PARAMs that has an attribute valued `role`
// ("NAME" or "LOCAL"); false when there is none or it has no value.
bool ParamValue(const std::vector<nsCOMPtr<nsIDOMNode>>& params, const char16_t* role, nsAString& value) {
    for (const nsCOMPtr<nsIDOMNode>& param : params) {
        if (!FindAttribute(param, role, false)) continue;
        nsCOMPtr<nsIDOMAttr> attr = FindAttribute(param, u"VALUE", true);
        return attr && NS_SUCCEEDED(attr->GetValue(value));
    }
    return false;
}

}  // namespace

bool ReadContentsEntry(nsIDOMNode* object, ContentsEntry& entry) {
    entry = ContentsEntry();
    nsCOMPtr<nsIDOMElement> element = do_QueryInterface(object);
    if (!element) return false;
    const std::vector<nsCOMPtr<nsIDOMNode>> params = ObjectParams(object);
    if (!ParamValue(params, u"NAME", entry.title)) return false;
    entry.hasPage = ParamValue(params, u"LOCAL", entry.page);
    return true;
}

std::string ContentsLocalPath(std::string text) {
    size_t sep = text.find("::");
    if (sep != std::string::npos) {
        text.erase(0, sep + 2);
        if (!text.empty() && (text[0] == '/' || text[0] == '\\')) text.erase(0, 1);
    }
    return text;
}

void WalkContents(nsIDOMNode* body, ContentsSink& sink) {
    if (!body) return;
    // A frame is one run of siblings: the node to read next, the lists
    // begun in the run, and whether the run is what a merged contents file
    // holds.
    struct Frame {
        nsCOMPtr<nsIDOMNode> next;
        int nLists;
        bool bMerged;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{nsCOMPtr<nsIDOMNode>(body), 0, false});
    while (!stack.empty()) {
        if (!stack.back().next) {
            for (int i = stack.back().nLists; i > 0; --i) sink.ListEnd();
            if (stack.back().bMerged) sink.MergedEnd();
            stack.pop_back();
            continue;
        }
        nsCOMPtr<nsIDOMNode> node = stack.back().next;
        nsAutoString name;
        const bool named = NS_SUCCEEDED(node->GetNodeName(name));
        const bool bObject = named && SameName(name, u"OBJECT");
        bool bTaken = false;
        if (bObject) {
            ContentsEntry entry;
            bTaken = ReadContentsEntry(node, entry) && sink.Entry(entry);
        }

        nsCOMPtr<nsIDOMNode> child, sibling;
        node->GetFirstChild(getter_AddRefs(child));
        node->GetNextSibling(getter_AddRefs(sibling));
        if (named && SameName(name, u"UL")) {
            sink.ListBegin();
            ++stack.back().nLists;
        }
        stack.back().next = sibling;
        if (child) {
            const bool bMerged = bObject && !bTaken;
            if (bMerged) sink.MergedBegin();
            stack.push_back(Frame{child, 0, bMerged});
        }
    }
}
