// ContentsTree.cpp - the contents tree, a view of the contents.
#include "ContentsTree.h"

BEGIN_MESSAGE_MAP(CContentsTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
    ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

CContentsTree::CContentsTree() : m_pContents(NULL) {}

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
}

bool CContentsTree::OnContentsEntryAdded(const CContentsModel& contents, int nIndex) {
    // Without its window the tree shows nothing yet (see SetContents).
    if (!m_hWnd) return true;
    const int nParent = contents.GetParent(nIndex);
    TVINSERTSTRUCTA ins = {};
    ins.hParent = nParent >= 0 && static_cast<size_t>(nParent) < m_items.size() ? m_items[nParent] : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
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

void CContentsTree::OnContentsBatch(bool bBegin) {
    if (!m_hWnd) return;
    // A tree control that redraws at each insertion takes quadratic time
    // over a long list: it is drawn once, when all entries are in.
    ::SendMessageA(m_hWnd, WM_SETREDRAW, bBegin ? FALSE : TRUE, 0);
    if (!bBegin) ::InvalidateRect(m_hWnd, NULL, TRUE);
}

void CContentsTree::OnContentsDetached() {
    m_pContents = NULL;
    OnContentsCleared();
}

void CContentsTree::OnSelChanged(NMHDR*, LRESULT* pResult) {
    CWnd* parent = GetParent();
    if (parent) parent->SendMessage(WM_COMMAND, ID_OPEN_SELECTED_PAGE, 0);
    *pResult = 0;
    SetFocus();
}

void CContentsTree::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_F4 && (nFlags & KF_ALTDOWN) != 0) {
        CWnd* pTop = GetTopLevelParent();
        if (pTop != NULL) pTop->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
        return;
    }
    CTreeCtrl::OnSysKeyDown(nChar, nRepCnt, nFlags);
}
