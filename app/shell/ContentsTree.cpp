// ContentsTree.cpp - the contents tree, a view of the contents.
#include "ContentsTree.h"

BEGIN_MESSAGE_MAP(CContentsTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMA, OnDeleteItem)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMW, OnDeleteItem)
    ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

CContentsTree::CContentsTree()
    : m_pContents(NULL), m_bItemsDropped(false), m_nBatchDepth(0), m_nFirstHeld(-1) {}

CContentsTree::~CContentsTree() {
    if (m_pContents != NULL && m_pContents->GetView() == this) m_pContents->SetView(NULL);
}

void CContentsTree::SetContents(CContentsModel* pContents) {
    if (m_pContents != pContents && m_pContents != NULL && m_pContents->GetView() == this)
        m_pContents->SetView(NULL);
    m_pContents = pContents;
    if (m_pContents != NULL) m_pContents->SetView(this);
    OnContentsCleared();
    ShowAllEntries();
}

void CContentsTree::ShowAllEntries() {
    if (m_pContents == NULL || m_hWnd == NULL || m_pContents->IsEmpty()) return;
    OnContentsBatch(true);
    for (int i = 0; i < m_pContents->GetCount(); ++i) OnContentsEntryAdded(*m_pContents, i);
    OnContentsBatch(false);
}

LPCTSTR CContentsTree::GetPagePath(HTREEITEM hItem) const {
    if (!hItem || !m_hWnd || !m_pContents) return NULL;
    TVITEMA item = {};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = hItem;
    if (!::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return NULL;
    if (item.lParam < 0 || item.lParam >= m_pContents->GetCount()) return NULL;
    return m_pContents->GetPagePath(static_cast<int>(item.lParam));
}

void CContentsTree::Clear() {
    if (m_pContents != NULL)
        m_pContents->Clear();  // which tells this view
    else
        OnContentsCleared();
}

void CContentsTree::OnContentsCleared() {
    if (m_hWnd) ::SendMessageA(m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    m_items.clear();
    m_bItemsDropped = false;
    m_nFirstHeld = -1;
}

bool CContentsTree::OnContentsEntryAdded(const CContentsModel& contents, int nIndex) {
    // Without its window the tree shows nothing yet (see SetContents).
    if (!m_hWnd) return true;
    // In a run, the entry waits for its end (entries are added in order,
    // so those held are the last ones of the model).
    if (m_nBatchDepth > 0) {
        if (m_nFirstHeld < 0) m_nFirstHeld = nIndex;
        return true;
    }
    return InsertEntryItem(contents, nIndex, TVI_LAST);
}

bool CContentsTree::InsertEntryItem(const CContentsModel& contents, int nIndex, HTREEITEM hInsertAfter) {
    RestoreItems();
    const int nParent = contents.GetParent(nIndex);
    TVINSERTSTRUCTA ins = {};
    ins.hParent = nParent >= 0 && static_cast<size_t>(nParent) < m_items.size() ? m_items[nParent] : TVI_ROOT;
    if (ins.hParent == NULL) return false;  // the parent has no item
    ins.hInsertAfter = hInsertAfter;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<char*>(contents.GetTitle(nIndex));
    ins.item.lParam = nIndex;
    HTREEITEM hItem = reinterpret_cast<HTREEITEM>(
        ::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    if (!hItem) return false;
    if (m_items.size() <= static_cast<size_t>(nIndex)) m_items.resize(static_cast<size_t>(nIndex) + 1);
    m_items[static_cast<size_t>(nIndex)] = hItem;
    return true;
}

// A tree control may look an item handle up among all its items, in the
// order they were inserted (Wine's does, for the parent and the item to
// insert after): inserting tens of thousands of entries in reading order,
// where a parent lies ever further back, takes time quadratic in their
// number. So the entries that have children of their own are inserted
// first, in reading order (each after its siblings inserted before), and
// only then the others, each beside a sibling that is already there: a
// parent, or a sibling to insert after, then lies among the first items.
// Every entry ends in its place among its siblings, as if all had been
// inserted in reading order. When the control refuses an item (it is out
// of memory), the entries not yet inserted stay without items.
void CContentsTree::InsertHeldEntries() {
    const int nFirst = m_nFirstHeld;
    m_nFirstHeld = -1;
    if (nFirst < 0 || m_pContents == NULL || !m_hWnd) return;
    const CContentsModel& contents = *m_pContents;
    const int nCount = contents.GetCount();
    if (nFirst >= nCount) return;
    RestoreItems();
    m_items.resize(static_cast<size_t>(nCount), NULL);

    // The first held child of each entry (at parent + 1; at 0 the first
    // held top-level entry), or -1. The held children of an entry are the
    // last of its children, linked by their next sibling.
    std::vector<int> firstHeld(static_cast<size_t>(nCount) + 1, -1);
    for (int i = nFirst; i < nCount; ++i) {
        int& first = firstHeld[static_cast<size_t>(contents.GetParent(i) + 1)];
        if (first < 0) first = i;
    }
    auto hasChildren = [&](int i) { return firstHeld[static_cast<size_t>(i) + 1] >= 0; };

    // 1. The entries with children, parents before their children.
    for (int i = nFirst; i < nCount; ++i)
        if (hasChildren(i) && !InsertEntryItem(contents, i, TVI_LAST)) return;

    // 2. The others, parent by parent.
    std::vector<int> children;
    std::vector<size_t> withChildren;  // positions in `children`
    for (int nParent = -1; nParent < nCount; ++nParent) {
        const int nFirstChild = firstHeld[static_cast<size_t>(nParent) + 1];
        if (nFirstChild < 0) continue;
        children.clear();
        withChildren.clear();
        for (int c = nFirstChild; c >= 0; c = contents.GetNextSibling(c)) {
            if (hasChildren(c)) withChildren.push_back(children.size());
            children.push_back(c);
        }
        if (withChildren.empty()) {
            for (int c : children)
                if (!InsertEntryItem(contents, c, TVI_LAST)) return;
            continue;
        }
        // After the last child with children: at the end, in order.
        for (size_t j = withChildren.back() + 1; j < children.size(); ++j)
            if (!InsertEntryItem(contents, children[j], TVI_LAST)) return;
        // Between two of them: after the first of the two, in reverse
        // order; the later runs first, so that the control, which finds
        // that sibling by walking the list of siblings from the first,
        // passes only those with children.
        for (size_t q = withChildren.size() - 1; q-- > 0;) {
            const HTREEITEM hAfter = m_items[static_cast<size_t>(children[withChildren[q]])];
            for (size_t j = withChildren[q + 1] - 1; j > withChildren[q]; --j)
                if (!InsertEntryItem(contents, children[j], hAfter)) return;
        }
        // Before the first of them: first among the siblings, in reverse
        // order, or after the last child the entry had before the run.
        HTREEITEM hAfter = TVI_FIRST;
        if (nFirstChild != (nParent < 0 ? 0 : contents.GetFirstChild(nParent))) {
            int nBefore = nParent < 0 ? 0 : contents.GetFirstChild(nParent);
            while (contents.GetNextSibling(nBefore) != nFirstChild) nBefore = contents.GetNextSibling(nBefore);
            hAfter = m_items[static_cast<size_t>(nBefore)];
            if (hAfter == NULL) return;
        }
        for (size_t j = withChildren.front(); j-- > 0;)
            if (!InsertEntryItem(contents, children[j], hAfter)) return;
    }
}

void CContentsTree::RestoreItems() {
    if (!m_bItemsDropped) return;
    m_bItemsDropped = false;
    if (m_pContents == NULL || !m_hWnd) return;
    m_items.assign(static_cast<size_t>(m_pContents->GetCount()), NULL);
    // Every item, depth first: the parents of the items still to visit
    // after the current one's subtree.
    std::vector<HTREEITEM> parents;
    HTREEITEM hItem = reinterpret_cast<HTREEITEM>(::SendMessageA(m_hWnd, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    while (hItem != NULL || !parents.empty()) {
        if (hItem == NULL) {
            hItem = reinterpret_cast<HTREEITEM>(
                ::SendMessageA(m_hWnd, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(parents.back())));
            parents.pop_back();
            continue;
        }
        TVITEMA item = {};
        item.mask = TVIF_PARAM | TVIF_HANDLE;
        item.hItem = hItem;
        if (::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && item.lParam >= 0 &&
            item.lParam < static_cast<LPARAM>(m_items.size()))
            m_items[static_cast<size_t>(item.lParam)] = hItem;
        const HTREEITEM hChild = reinterpret_cast<HTREEITEM>(
            ::SendMessageA(m_hWnd, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(hItem)));
        if (hChild != NULL) {
            parents.push_back(hItem);
            hItem = hChild;
        } else {
            hItem = reinterpret_cast<HTREEITEM>(
                ::SendMessageA(m_hWnd, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(hItem)));
        }
    }
}

void CContentsTree::OnContentsBatch(bool bBegin) {
    if (!m_hWnd) return;
    // A tree control that redraws at each insertion takes quadratic time
    // over a long list: it is drawn once, when all entries are in.
    if (bBegin) {
        if (m_nBatchDepth++ == 0) ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
        return;
    }
    if (m_nBatchDepth == 0 || --m_nBatchDepth > 0) return;
    InsertHeldEntries();
    if (!m_items.empty()) {
        std::vector<HTREEITEM>().swap(m_items);
        m_bItemsDropped = true;
    }
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hWnd, NULL, TRUE);
}

void CContentsTree::OnContentsDetached() {
    m_pContents = NULL;
    OnContentsCleared();
    // A run the model began ends with it.
    if (m_nBatchDepth > 0 && m_hWnd) {
        ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(m_hWnd, NULL, TRUE);
    }
    m_nBatchDepth = 0;
}

void CContentsTree::OnSelChanged(NMHDR*, LRESULT* pResult) {
    CWnd* parent = GetParent();
    if (parent) parent->SendMessage(WM_COMMAND, ID_OPEN_SELECTED_PAGE, 0);
    *pResult = 0;
    SetFocus();
}

// The item's data is an index into the contents, which own the entry:
// nothing to free. Taken here, the notice goes no further (clearing a large
// contents sends tens of thousands, each of which the pane would pass on
// to the main window and its command routing).
void CContentsTree::OnDeleteItem(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CContentsTree::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_F4 && (nFlags & KF_ALTDOWN) != 0) {
        CWnd* pTop = GetTopLevelParent();
        if (pTop != NULL) pTop->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
        return;
    }
    CTreeCtrl::OnSysKeyDown(nChar, nRepCnt, nFlags);
}
