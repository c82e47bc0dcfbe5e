/*
 * Wraps a single-column, headerless report list view that CreateList makes as a child filling this
 * window's client area. Each item holds text and a data value. Every accessor first checks that
 * the list window exists; if it does not, it returns -1, 0, FALSE or an empty string. EditItem
 * starts the list view's own label editor, subclasses it into m_wndEdit and disables the buttons
 * through EnableAllButtons. OnNotify catches the end of that edit, hands the text to OnEndEditItem
 * or re-enables the buttons, and then releases the editor; it also turns selection changes into
 * m_nSelItem updates and OnSelectionChanged calls.
 */
#include "SPEditListBox.h"

IMPLEMENT_DYNAMIC(CSPEditListBox, CSPEditListBase)

BEGIN_MESSAGE_MAP(CSPEditListBox, CSPEditListBase)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

static const UINT idList = 1;

// No list window exists until CreateList runs, and m_nSelItem -1 stands for no selection.
CSPEditListBox::CSPEditListBox() : m_pWndList(NULL), m_nSelItem(-1), m_bBrowseButton(FALSE) {}

// Only the CListCtrl object is freed here; its window is taken down earlier, in OnDestroy.
CSPEditListBox::~CSPEditListBox() { delete m_pWndList; }

// A repeated call creates nothing and only reports whether the existing list still has a window.
// The list is single-select, with label editing turned on so EditItem can start the editor.
BOOL CSPEditListBox::CreateList() {
    if (m_pWndList != NULL) return m_pWndList->GetSafeHwnd() != NULL;
    m_pWndList = new CListCtrl;
    CRect rectClient;
    GetClientRect(rectClient);
    if (!m_pWndList->CreateEx(WS_EX_CLIENTEDGE, _T("SysListView32"), _T(""),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                  LVS_EDITLABELS | LVS_NOCOLUMNHEADER,
                              rectClient, this, idList)) {
        // The pointer is reset after the object is freed, so a later call tries again instead of
        // taking the early return.
        delete m_pWndList;
        m_pWndList = NULL;
        return FALSE;
    }
    m_pWndList->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The one column is as wide as the client area at creation; for example, a 200-pixel client
    // gives a 200-pixel column. Nothing here resizes it later.
    m_pWndList->InsertColumn(0, _T(""), LVCFMT_LEFT, rectClient.Width());
    // m_font is applied only if it was set before creation; otherwise the list keeps its default
    // font.
    if (m_font.GetSafeHandle() != NULL) m_pWndList->SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle());
    return TRUE;
}

// The child list window is destroyed first and the base class finishes afterwards; the CListCtrl
// object itself lives on until the destructor.
void CSPEditListBox::OnDestroy() {
    if (m_pWndList != NULL && m_pWndList->GetSafeHwnd() != NULL) m_pWndList->DestroyWindow();
    CSPEditListBase::OnDestroy();
}

// A negative iIndex appends; with 3 items, -1 becomes index 3. The new item is scrolled into view,
// and the list view's index for it is returned, or -1 on failure or when there is no list.
int CSPEditListBox::AddItem(const CString& strText, DWORD_PTR dwData, int iIndex) {
    if (m_pWndList == NULL || m_pWndList->GetSafeHwnd() == NULL) return -1;
    if (iIndex < 0) iIndex = m_pWndList->GetItemCount();
    LVITEM item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = iIndex;
    // LVITEM's pszText is non-const, hence the cast; the insertion only reads the text from it.
    item.pszText = (LPTSTR)(LPCTSTR)strText;
    item.lParam = (LPARAM)dwData;
    const int iItem = (int)m_pWndList->SendMessage(LVM_INSERTITEM, 0, (LPARAM)&item);
    // FALSE asks for the whole item to be visible, not just part of it.
    if (iItem >= 0) m_pWndList->SendMessage(LVM_ENSUREVISIBLE, iItem, FALSE);
    return iItem;
}

// Fails for out-of-range indices and for any index other than the current selection, so a caller
// must select an item before removing it.
BOOL CSPEditListBox::RemoveItem(int iIndex) {
    if (m_pWndList == NULL || m_pWndList->GetSafeHwnd() == NULL) return FALSE;
    if (iIndex < 0 || iIndex >= m_pWndList->GetItemCount()) return FALSE;
    // Only the selected item goes: the list's buttons and keys act on it.
    if (iIndex != GetSelItem()) return FALSE;
    return m_pWndList->DeleteItem(iIndex);
}

// Returns 0 both for an empty list and for a list that was never created.
int CSPEditListBox::GetCount() const {
    return m_pWndList != NULL && m_pWndList->GetSafeHwnd() != NULL ? m_pWndList->GetItemCount() : 0;
}

// Searches from the start (-1) for the first selected item. With LVS_SINGLESEL that is the only
// one; -1 means none.
int CSPEditListBox::GetSelItem() const {
    if (m_pWndList == NULL || m_pWndList->GetSafeHwnd() == NULL) return -1;
    return m_pWndList->GetNextItem(-1, LVNI_SELECTED);
}

// Setting both the selected and focused state lets keyboard navigation continue from this item.
// The change comes back as LVN_ITEMCHANGED, where OnNotify updates m_nSelItem.
BOOL CSPEditListBox::SelectItem(int iItem) {
    if (m_pWndList == NULL || m_pWndList->GetSafeHwnd() == NULL) return FALSE;
    if (iItem < 0 || iItem >= m_pWndList->GetItemCount()) return FALSE;
    m_pWndList->SetItemState(iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_pWndList->EnsureVisible(iItem, FALSE);
    return TRUE;
}

CString CSPEditListBox::GetItemText(int iIndex) const {
    if (m_pWndList == NULL || m_pWndList->GetSafeHwnd() == NULL) return CString();
    return m_pWndList->GetItemText(iIndex, 0);
}

BOOL CSPEditListBox::SetItemText(int iIndex, const CString& strText) {
    if (m_pWndList == NULL || m_pWndList->GetSafeHwnd() == NULL) return FALSE;
    return m_pWndList->SetItemText(iIndex, 0, strText);
}

// When there is no list this returns 0, which cannot be told apart from an item whose data really
// is 0.
DWORD_PTR CSPEditListBox::GetItemData(int iIndex) const {
    if (m_pWndList == NULL || m_pWndList->GetSafeHwnd() == NULL) return 0;
    return m_pWndList->GetItemData(iIndex);
}

void CSPEditListBox::SetItemData(int iIndex, DWORD_PTR dwData) {
    if (m_pWndList != NULL && m_pWndList->GetSafeHwnd() != NULL) m_pWndList->SetItemData(iIndex, dwData);
}

// Starts the list view's label editor, then takes over its window procedure through m_wndEdit,
// optionally stretching it across the row with a browse button. On success every button stays
// disabled until OnNotify sees LVN_ENDLABELEDIT.
BOOL CSPEditListBox::EditItem(int iIndex) {
    if (m_pWndList == NULL || m_pWndList->GetSafeHwnd() == NULL) return FALSE;
    if (iIndex < 0 || iIndex >= m_pWndList->GetItemCount()) return FALSE;
    m_pWndList->SetFocus();
    HWND hwndEdit = (HWND)m_pWndList->SendMessage(LVM_EDITLABEL, iIndex, 0);
    if (hwndEdit == NULL) return FALSE;
    // m_wndEdit must be free of any earlier editor before SubclassWindow can attach it to the new
    // one.
    ReleaseEdit();
    if (!m_wndEdit.SubclassWindow(hwndEdit)) return FALSE;
    m_wndEdit.SetOwnerList(this);
    m_wndEdit.SetFixedSize(FALSE);
    if (m_bBrowseButton) {
        // the editor spans the row, so the button sits at its right end
        CRect rectItem;
        m_pWndList->GetItemRect(iIndex, rectItem, LVIR_LABEL);
        CRect rectList;
        m_pWndList->GetClientRect(rectList);
        // The width runs from the label's left edge to the list's right edge; a label at x=20 in a
        // 300-pixel list gives 280. The height gains 4 pixels to make room for the button.
        m_wndEdit.SetWindowPos(NULL, rectItem.left, rectItem.top, rectList.right - rectItem.left,
                               rectItem.Height() + 4, SWP_NOZORDER | SWP_NOACTIVATE);
        m_wndEdit.EnableBrowseButton(TRUE);
        m_wndEdit.SetFixedSize(TRUE);
    }
    EnableAllButtons(FALSE);
    return TRUE;
}

// If the editor window still exists, its original procedure is put back; if it is already gone,
// the handle is only detached. Either way m_wndEdit is ready for the next EditItem.
void CSPEditListBox::ReleaseEdit() {
    if (m_wndEdit.m_hWnd == NULL) return;
    if (::IsWindow(m_wndEdit.m_hWnd)) m_wndEdit.UnsubclassWindow();
    else m_wndEdit.Detach();
}

// Only notifications from this object's own list are handled. Everything else, and list codes
// other than these two, goes on to the base class.
BOOL CSPEditListBox::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    if (pNMHDR != NULL && m_pWndList != NULL && pNMHDR->hwndFrom == m_pWndList->GetSafeHwnd()) {
        switch (pNMHDR->code) {
        case LVN_ITEMCHANGED: {
            const NMLISTVIEW* pNMLV = (const NMLISTVIEW*)lParam;
            // Reacts only when the selected bit flipped; focus-only or other state changes are
            // ignored. Moving the selection from one item to another produces two calls, one for
            // each item.
            if ((pNMLV->uChanged & LVIF_STATE) && ((pNMLV->uNewState ^ pNMLV->uOldState) & LVIS_SELECTED)) {
                m_nSelItem = GetSelItem();
                OnSelectionChanged();
            }
            break;
        }
        case LVN_ENDLABELEDIT: {
            const NMLVDISPINFO* pDispInfo = (const NMLVDISPINFO*)lParam;
            // A NULL text means the edit was cancelled. A new item (m_bNewItem) still reaches
            // OnEndEditItem, with empty text.
            if (pDispInfo->item.pszText == NULL && !m_bNewItem) {
                // a cancelled rename leaves the item as it was
                EnableAllButtons(TRUE);
            } else {
                OnEndEditItem(pDispInfo->item.pszText != NULL ? pDispInfo->item.pszText : _T(""));
            }
            // the list view destroys its editor next, putting back the
            // editor's own procedure: let it go first
            ReleaseEdit();
            if (pResult != NULL) *pResult = FALSE;  // the text is set by OnEndEditItem
            // Returning TRUE keeps the base class from handling this notification a second time.
            return TRUE;
        }
        default: break;
        }
    }
    return CSPEditListBase::OnNotify(wParam, lParam, pResult);
}
