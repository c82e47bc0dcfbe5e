// SPToolbarComboBoxButton.cpp - CSPToolbarComboBoxButton and CSPComboEdit.
#include "SPToolbarComboBoxButton.h"

#include "SPGlobalData.h"
#include "SPMenuImages.h"
#include "SPToolBar.h"
#include "SPToolbarState.h"
#include "SPVisualManager.h"

#include <mbstring.h>

// Schema 1 of the stored record; VERSIONABLE_SCHEMA makes loading accept other schema numbers
// rather than fail on them.
IMPLEMENT_SERIAL(CSPToolbarComboBoxButton, CSPToolbarButton, VERSIONABLE_SCHEMA | 1)

BOOL CSPToolbarComboBoxButton::m_bFlat = TRUE;

namespace {

// Styles every combo gets whatever style the caller passes, so each combo is a visible child with
// a vertical scroll bar.
const DWORD dwComboBaseStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
// The default kind is a drop-down list with no edit part; CBS_NOINTEGRALHEIGHT keeps the window at
// exactly m_nDropDownHeight instead of snapping it to whole items.
const DWORD dwDefaultComboStyle = dwComboBaseStyle | CBS_NOINTEGRALHEIGHT | CBS_DROPDOWNLIST;
// Width in pixels used by the default constructor and whenever a width of 0 is passed.
const int nDefaultWidth = 150;

// True when hwnd is pWnd's window or any descendant of it; false for a null wrapper, a wrapper
// without a window, or a null handle.
bool IsWindowOrChild(const CWnd* pWnd, HWND hwnd) {
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL || hwnd == NULL) return false;
    return hwnd == pWnd->GetSafeHwnd() || ::IsChild(pWnd->GetSafeHwnd(), hwnd);
}

// Destroys the window if there is one, deletes the wrapper and nulls the caller's pointer; a null
// pointer does nothing.
void DestroyAndDelete(CWnd*& pWnd) {
    if (pWnd == NULL) return;
    if (pWnd->GetSafeHwnd() != NULL) pWnd->DestroyWindow();
    delete pWnd;
    pWnd = NULL;
}

}  // namespace

// --- construction ------------------------------------------------------------------------

void CSPToolbarComboBoxButton::Initialize() {
    // Shared by both constructors; the windows themselves are only made later, by
    // OnChangeParentWnd once there is a parent with a window.
    m_pWndCombo = NULL;
    m_pWndEdit = NULL;
    m_iSelIndex = -1;
    m_bHorz = TRUE;
    m_rectCombo.SetRectEmpty();
    m_rectButton.SetRectEmpty();
    // The combo window's pixel height, which includes its dropped list.
    m_nDropDownHeight = 150;
    m_bIsHotEdit = FALSE;
    m_sizeText = CSize(0, 0);
}

// Both lists grow in blocks of 10 nodes.
CSPToolbarComboBoxButton::CSPToolbarComboBoxButton()
    : m_dwStyle(dwDefaultComboStyle), m_lstItems(10), m_lstItemData(10), m_iWidth(nDefaultWidth) {
    Initialize();
}

// The base styles are always added, e.g. CBS_DROPDOWN becomes WS_CHILD | WS_VISIBLE | WS_VSCROLL |
// CBS_DROPDOWN, without the default's CBS_NOINTEGRALHEIGHT.
CSPToolbarComboBoxButton::CSPToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth)
    : CSPToolbarButton(uiID, iImage),
      m_dwStyle(dwStyle | dwComboBaseStyle),
      m_lstItems(10),
      m_lstItemData(10),
      m_iWidth(iWidth == 0 ? nDefaultWidth : iWidth) {
    Initialize();
}

CSPToolbarComboBoxButton::~CSPToolbarComboBoxButton() { DestroyWindows(); }

// The members are nulled before the windows go, so the button never keeps a pointer to a deleted
// window.
void CSPToolbarComboBoxButton::DestroyWindows() {
    CWnd* pCombo = m_pWndCombo;
    CWnd* pEdit = m_pWndEdit;
    m_pWndCombo = NULL;
    m_pWndEdit = NULL;
    DestroyAndDelete(pCombo);
    DestroyAndDelete(pEdit);
}

// --- items -------------------------------------------------------------------------------

int CSPToolbarComboBoxButton::AddItem(LPCTSTR lpszItem, DWORD dwData) {
    // A null item adds nothing and answers -1.
    if (lpszItem == NULL) return -1;
    // The first item added while the text is empty also becomes the shown text.
    if (m_strEdit.IsEmpty()) {
        m_strEdit = lpszItem;
        if (m_pWndEdit != NULL) m_pWndEdit->SetWindowText(m_strEdit);
    }
    // A string already stored is not added again, and its stored data value stays; only the
    // window's item data below takes the new value.
    if (m_lstItems.Find(lpszItem) == NULL) {
        m_lstItems.AddTail(lpszItem);
        m_lstItemData.AddTail(dwData);
    }
    if (m_pWndCombo != NULL) {
        // The window's item is reused when present, else appended; either way it becomes the
        // selection and takes dwData.
        int iIndex = m_pWndCombo->FindStringExact(-1, lpszItem);
        if (iIndex == CB_ERR) iIndex = m_pWndCombo->AddString(lpszItem);
        m_pWndCombo->SetCurSel(iIndex);
        m_pWndCombo->SetItemData(iIndex, dwData);
        // A start of -1 clears the selection highlight in the combo's edit part.
        m_pWndCombo->SetEditSel(-1, 0);
    }
    // The index of the last stored item, e.g. 2 after three distinct strings.
    return GetCount() - 1;
}

LPCTSTR CSPToolbarComboBoxButton::GetItem(int iIndex) const {
    // -1 means the current item: the window's selection while a combo exists, else the remembered
    // index.
    if (iIndex == -1) iIndex = m_pWndCombo != NULL ? m_pWndCombo->GetCurSel() : m_iSelIndex;
    if (!IsValidIndex(iIndex)) return NULL;
    // The stored string itself, so that the pointer outlives this call.
    CStringList& lstItems = const_cast<CStringList&>(m_lstItems);
    POSITION pos = lstItems.FindIndex(iIndex);
    return pos != NULL ? (LPCTSTR)lstItems.GetAt(pos) : NULL;
}

// The same -1 rule as GetItem; answers 0 when there is no current item, the window answers CB_ERR,
// or the index is past the stored list.
DWORD CSPToolbarComboBoxButton::GetItemData(int iIndex) const {
    if (iIndex == -1) iIndex = m_pWndCombo != NULL ? m_pWndCombo->GetCurSel() : m_iSelIndex;
    if (iIndex < 0) return 0;
    // While the combo exists the data is read from the window, which may differ from the list
    // until RebuildItemsFromWindow copies it back.
    if (m_pWndCombo != NULL) {
        const DWORD_PTR dwData = m_pWndCombo->GetItemData(iIndex);
        return dwData == (DWORD_PTR)CB_ERR ? 0 : (DWORD)dwData;
    }
    POSITION pos = m_lstItemData.FindIndex(iIndex);
    return pos != NULL ? m_lstItemData.GetAt(pos) : 0;
}

// Without a combo only the index and text change. With one, the text comes from the window's list,
// and CBN_SELENDOK goes through NotifyCommand only when the selection really moves and bNotify is
// set.
BOOL CSPToolbarComboBoxButton::SelectItem(int iIndex, BOOL bNotify) {
    if (!IsValidIndex(iIndex)) return FALSE;
    m_iSelIndex = iIndex;
    if (m_pWndCombo == NULL) {
        m_strEdit = GetItem(iIndex);
        return TRUE;
    }
    CString strText;
    m_pWndCombo->GetLBText(iIndex, strText);
    m_strEdit = strText;
    if (m_pWndEdit != NULL) {
        CString strOld;
        m_pWndEdit->GetWindowText(strOld);
        if (strOld != m_strEdit) m_pWndEdit->SetWindowText(m_strEdit);
    }
    // Already selected in the window: nothing is changed and nothing is notified.
    if (m_pWndCombo->GetCurSel() == iIndex) return TRUE;
    if (m_pWndCombo->SetCurSel(iIndex) == CB_ERR) return FALSE;
    // CBN_SELENDOK makes NotifyCommand pass the choice on to the other combo buttons of this
    // command.
    if (bNotify) NotifyCommand(CBN_SELENDOK);
    return TRUE;
}

// The first item whose data equals dwData, counted in list order; -1 when none matches.
int CSPToolbarComboBoxButton::FindItem(DWORD dwData) const {
    int i = 0;
    for (POSITION pos = m_lstItemData.GetHeadPosition(); pos != NULL; i++)
        if (m_lstItemData.GetNext(pos) == dwData) return i;
    return -1;
}

// An exact, case-sensitive, multi-byte aware comparison; a null text gives -1.
int CSPToolbarComboBoxButton::FindItem(LPCTSTR lpszText) const {
    if (lpszText == NULL) return -1;
    int i = 0;
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != NULL; i++) {
        const CString strItem = m_lstItems.GetNext(pos);
        if (_mbscmp((const unsigned char*)(LPCTSTR)strItem, (const unsigned char*)lpszText) == 0) return i;
    }
    return -1;
}

// A value not found gives -1, which SelectItem rejects with FALSE.
BOOL CSPToolbarComboBoxButton::SelectItem(DWORD dwData) { return SelectItem(FindItem(dwData)); }
BOOL CSPToolbarComboBoxButton::SelectItem(LPCTSTR lpszText) { return SelectItem(FindItem(lpszText)); }

// Removes the item from both lists and from the window; an invalid index changes nothing and
// answers FALSE.
BOOL CSPToolbarComboBoxButton::DeleteItem(int iIndex) {
    if (!IsValidIndex(iIndex)) return FALSE;
    m_lstItems.RemoveAt(m_lstItems.FindIndex(iIndex));
    POSITION posData = m_lstItemData.FindIndex(iIndex);
    if (posData != NULL) m_lstItemData.RemoveAt(posData);
    if (m_pWndCombo != NULL) m_pWndCombo->DeleteString(iIndex);
    // The current index follows its item; deleting the current item makes
    // the next one (or the new last one) current.
    if (iIndex < m_iSelIndex) {
        // The current item moved up one place, e.g. current 3, deleting 1, becomes current 2.
        m_iSelIndex--;
    } else if (iIndex == m_iSelIndex) {
        // e.g. three items, current 2, deleting 2 leaves two items, so the index clamps to 1 and
        // that item is selected without notifying; an emptied list leaves -1.
        if (m_iSelIndex >= GetCount()) m_iSelIndex = GetCount() - 1;
        if (m_iSelIndex >= 0) SelectItem(m_iSelIndex, FALSE);
    }
    // Keeps the window's selection on the remembered item after the indexes shifted.
    if (m_pWndCombo != NULL && m_iSelIndex >= 0 && m_pWndCombo->GetCurSel() != m_iSelIndex)
        m_pWndCombo->SetCurSel(m_iSelIndex);
    return TRUE;
}

BOOL CSPToolbarComboBoxButton::DeleteItem(DWORD dwData) { return DeleteItem(FindItem(dwData)); }
BOOL CSPToolbarComboBoxButton::DeleteItem(LPCTSTR lpszText) { return DeleteItem(FindItem(lpszText)); }

// ClearData runs after the items are gone but while the data list still holds its old values; the
// shown text and the edit window are emptied too.
void CSPToolbarComboBoxButton::RemoveAllItems() {
    m_lstItems.RemoveAll();
    ClearData();
    m_lstItemData.RemoveAll();
    m_iSelIndex = -1;
    if (m_pWndCombo != NULL) m_pWndCombo->ResetContent();
    m_strEdit.Empty();
    if (m_pWndEdit != NULL) m_pWndEdit->SetWindowText(_T(""));
}

// A text naming a stored item selects it; any other text becomes the free text, is put into the
// combo and the edit, and null is taken as empty.
void CSPToolbarComboBoxButton::SetText(LPCTSTR lpszText) {
    if (lpszText == NULL) lpszText = _T("");
    if (SelectItem(lpszText)) return;
    m_strEdit = lpszText;
    if (m_pWndCombo != NULL) {
        m_pWndCombo->SetWindowText(m_strEdit);
        // CBN_EDITCHANGE rereads the combo's text and copies it to the other combo buttons of the
        // same command.
        NotifyCommand(CBN_EDITCHANGE);
    }
    if (m_pWndEdit != NULL) m_pWndEdit->SetWindowText(m_strEdit);
}

// OnMove resizes the combo window to the new height; an unchanged height does nothing.
void CSPToolbarComboBoxButton::SetDropDownHeight(int nHeight) {
    if (nHeight == m_nDropDownHeight) return;
    m_nDropDownHeight = nHeight;
    OnMove();
}

// The edit window reports the pointer over it; the combo area is repainted at once so its hot
// border shows.
void CSPToolbarComboBoxButton::SetHotEdit(BOOL bHot) {
    if (m_bIsHotEdit == bHot) return;
    m_bIsHotEdit = bHot;
    InvalidateCombo(TRUE);
}

// Repaints the combo's area of the parent bar with erasing; bUpdate paints it at once instead of
// on the next paint.
void CSPToolbarComboBoxButton::InvalidateCombo(BOOL bUpdate) {
    if (m_pWndCombo == NULL) return;
    CWnd* pParent = m_pWndCombo->GetParent();
    if (pParent == NULL) return;
    pParent->InvalidateRect(m_rectCombo, TRUE);
    if (bUpdate) pParent->UpdateWindow();
}

// --- by command id -----------------------------------------------------------------------

CSPToolbarComboBoxButton* CSPToolbarComboBoxButton::GetByCmd(UINT uiCmd, BOOL bIsFocus) {
    CObList listButtons;
    if (CSPToolBar::GetCommandButtons(uiCmd, listButtons) == 0) return NULL;
    for (POSITION pos = listButtons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarComboBoxButton* pCombo =
            DYNAMIC_DOWNCAST(CSPToolbarComboBoxButton, listButtons.GetNext(pos));
        if (pCombo != NULL && (!bIsFocus || pCombo->HasFocus())) return pCombo;
    }
    return NULL;
}

// Each of these helpers acts on the one button GetByCmd finds with its default second argument,
// and answers FALSE, -1 or NULL when there is none.
BOOL CSPToolbarComboBoxButton::SelectItemAll(UINT uiCmd, int iIndex) {
    CSPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    return pCombo != NULL && pCombo->SelectItem(iIndex);
}
BOOL CSPToolbarComboBoxButton::SelectItemAll(UINT uiCmd, DWORD dwData) {
    CSPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    return pCombo != NULL && pCombo->SelectItem(dwData);
}
BOOL CSPToolbarComboBoxButton::SelectItemAll(UINT uiCmd, LPCTSTR lpszText) {
    CSPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    return pCombo != NULL && pCombo->SelectItem(lpszText);
}
int CSPToolbarComboBoxButton::GetCountAll(UINT uiCmd) {
    CSPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    return pCombo != NULL ? pCombo->GetCount() : -1;
}
int CSPToolbarComboBoxButton::GetCurSelAll(UINT uiCmd) {
    CSPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    return pCombo != NULL ? pCombo->GetCurSel() : -1;
}
LPCTSTR CSPToolbarComboBoxButton::GetItemAll(UINT uiCmd, int iIndex) {
    CSPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    return pCombo != NULL ? pCombo->GetItem(iIndex) : NULL;
}
// The item data cast to int; -1 also when no button of the command exists.
int CSPToolbarComboBoxButton::GetItemDataAll(UINT uiCmd, int iIndex) {
    CSPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    return pCombo != NULL ? (int)pCombo->GetItemData(iIndex) : -1;
}
// Reads the data straight from the window as a pointer, so it needs a live combo; -1 means the
// current selection and CB_ERR gives NULL.
void* CSPToolbarComboBoxButton::GetItemDataPtrAll(UINT uiCmd, int iIndex) {
    CSPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    if (pCombo == NULL || pCombo->m_pWndCombo == NULL) return NULL;
    if (iIndex == -1) iIndex = pCombo->m_pWndCombo->GetCurSel();
    const DWORD_PTR dwData = pCombo->m_pWndCombo->GetItemData(iIndex);
    return dwData == (DWORD_PTR)CB_ERR ? NULL : (void*)dwData;
}
LPCTSTR CSPToolbarComboBoxButton::GetTextAll(UINT uiCmd) {
    CSPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    return pCombo != NULL ? pCombo->GetText() : NULL;
}

// --- windows -----------------------------------------------------------------------------

CComboBox* CSPToolbarComboBoxButton::CreateCombo(CWnd* pWndParent, const CRect& rect) {
    CComboBox* pCombo = new CComboBox;
    if (!pCombo->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        delete pCombo;
        return NULL;
    }
    return pCombo;
}

// While customising, the combo is disabled unless the button is editable; otherwise it follows
// TBBS_DISABLED.
BOOL CSPToolbarComboBoxButton::IsDisabledNow() const {
    return g_bCustomizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
}

// Copies the window's items, data and selection back into the stored lists, so what was put into
// the window survives a new parent, a copy and storing.
void CSPToolbarComboBoxButton::RebuildItemsFromWindow() {
    if (m_pWndCombo == NULL) return;
    m_lstItems.RemoveAll();
    ClearData();
    m_lstItemData.RemoveAll();
    for (int i = 0; i < m_pWndCombo->GetCount(); i++) {
        CString strItem;
        m_pWndCombo->GetLBText(i, strItem);
        m_lstItems.AddTail(strItem);
        m_lstItemData.AddTail((DWORD)m_pWndCombo->GetItemData(i));
    }
    m_iSelIndex = m_pWndCombo->GetCurSel();
}

// Refills the window from the stored lists, pairing items with data in order; a missing data entry
// gives 0. The combo must exist.
void CSPToolbarComboBoxButton::FillWindowFromItems() {
    m_pWndCombo->ResetContent();
    POSITION posData = m_lstItemData.GetHeadPosition();
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != NULL;) {
        const int iIndex = m_pWndCombo->AddString(m_lstItems.GetNext(pos));
        const DWORD dwData = posData != NULL ? m_lstItemData.GetNext(posData) : 0;
        if (iIndex >= 0) m_pWndCombo->SetItemData(iIndex, dwData);
    }
    if (IsValidIndex(m_iSelIndex)) m_pWndCombo->SetCurSel(m_iSelIndex);
}

// The menu item takes the text after the first newline of the command's string resource; with no
// resource or no newline the menu button's text stays. Always TRUE.
BOOL CSPToolbarComboBoxButton::ExportToMenuButton(CSPToolbarMenuButton& menuButton) const {
    CString strResource;
    if (m_nID != 0 && strResource.LoadString(m_nID)) {
        const int iNewLine = strResource.Find('\n');
        if (iNewLine >= 0) menuButton.m_strText = strResource.Mid(iNewLine + 1);
    }
    return TRUE;
}

// The windows are kept when the parent is unchanged; otherwise they are destroyed and built again
// on the new parent, or not at all when it has no window.
void CSPToolbarComboBoxButton::OnChangeParentWnd(CWnd* pWndParent) {
    CSPToolbarButton::OnChangeParentWnd(pWndParent);
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL && pWndParent != NULL &&
        m_pWndCombo->GetParent() == pWndParent)
        return;
    DestroyWindows();
    if (pWndParent == NULL || pWndParent->GetSafeHwnd() == NULL) return;

    // A combo made while the bar is customised starts disabled.
    const BOOL bDisabled = g_bCustomizeMode || (m_nStyle & TBBS_DISABLED) != 0;
    CRect rect = m_rect;
    // Inset 2 pixels on each side; the height is the drop-down height so the list has room to
    // open.
    rect.InflateRect(-2, 0);
    rect.bottom = rect.top + m_nDropDownHeight;
    m_pWndCombo = CreateCombo(pWndParent, rect);
    if (m_pWndCombo == NULL) return;  // drawn as an ordinary button
    m_pWndCombo->EnableWindow(!bDisabled);
    m_pWndCombo->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);

    // The low two style bits give the combo kind; only a flat CBS_DROPDOWN combo gets a separate
    // edit over it, which is where the user types.
    if (m_bFlat && (m_dwStyle & 3) == CBS_DROPDOWN) {
        DWORD dwEditStyle = WS_CHILD | WS_VISIBLE | ES_WANTRETURN | ES_AUTOHSCROLL;
        // The edit joins the tab order only when the combo is in it.
        if (m_pWndCombo->GetStyle() & WS_TABSTOP) dwEditStyle |= WS_TABSTOP;
        // The edit keeps a reference to this button and uses the same control id as the combo.
        m_pWndEdit = new CSPComboEdit(*this);
        if (!m_pWndEdit->Create(dwEditStyle, rect, pWndParent, m_nID)) {
            delete m_pWndEdit;
            m_pWndEdit = NULL;
        } else {
            m_pWndEdit->SetFont(&spGlobalData.fontRegular);
            CWnd* pOwner = pWndParent->GetOwner();
            // The edit's owner is the bar's owner, or else the bar's parent, so its commands go
            // past the bar itself.
            m_pWndEdit->SetOwner(pOwner != NULL ? pOwner : pWndParent->GetParent());
            m_pWndEdit->EnableWindow(!bDisabled);
            m_pWndEdit->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
        }
    }
    // Placing first also sets m_rectCombo and m_rectButton, which drawing and clicking use.
    OnMove();
    m_pWndCombo->SetFont(&spGlobalData.fontRegular, TRUE);

    // A fresh window is filled from the stored items; a window that already has items is the
    // source instead, and the lists are rebuilt from it.
    if (m_pWndCombo->GetCount() <= 0)
        FillWindowFromItems();
    else
        RebuildItemsFromWindow();

    // The current item's text is shown in the combo and, when there is one, in the edit.
    if (IsValidIndex(m_iSelIndex)) {
        m_pWndCombo->GetLBText(m_iSelIndex, m_strEdit);
        m_pWndCombo->SetWindowText(m_strEdit);
        if (m_pWndEdit != NULL) m_pWndEdit->SetWindowText(m_strEdit);
    }
}

// Places the combo on the button rectangle, inset 1 pixel each side, at the drop-down height, and
// records its rectangle in parent coordinates; an empty button rectangle or missing window clears
// both rectangles.
void CSPToolbarComboBoxButton::OnMove() {
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL || m_rect.IsRectEmpty()) {
        m_rectCombo.SetRectEmpty();
        m_rectButton.SetRectEmpty();
        return;
    }
    m_pWndCombo->SetWindowPos(NULL, m_rect.left + 1, m_rect.top, m_rect.Width() - 2, m_nDropDownHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndCombo->SetEditSel(-1, 0);
    m_pWndCombo->GetWindowRect(&m_rectCombo);
    if (CWnd* pParent = m_pWndCombo->GetParent()) pParent->ScreenToClient(&m_rectCombo);
    if (!m_bFlat) {
        m_rectButton.SetRectEmpty();
        return;
    }
    CSPMenuImages::Initialize();
    m_rectButton = m_rectCombo;
    // The drop button is twice the menu image width from the right edge, then inset 2 pixels; e.g.
    // an image 9 wide gives 18 pixels, 14 after the inset.
    m_rectButton.left = m_rectButton.right - CSPMenuImages::Size().cx * 2;
    m_rectButton.DeflateRect(2, 2);
    // The button widens to one pixel beyond the combo on each side; its height follows the combo
    // unless a label is shown below it.
    m_rect.left = m_rectCombo.left - 1;
    m_rect.right = m_rectCombo.right + 1;
    if (!m_bTextBelow || m_strText.IsEmpty()) {
        m_rect.top = m_rectCombo.top;
        m_rect.bottom = m_rectCombo.bottom;
    }
    // The edit sits inside the border: 4 pixels in from the left, 3 down, 8 pixels narrower than
    // the space left of the drop button, and 6 pixels shorter than the combo.
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SetWindowPos(NULL, m_rect.left + 4, m_rect.top + 3, m_rect.Width() - m_rectButton.Width() - 8,
                                 m_rectCombo.Height() - 6, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The width set by stretching, which OnCalculateSize then answers.
void CSPToolbarComboBoxButton::OnSize(int iSize) {
    m_iWidth = iSize;
    m_rect.right = m_rect.left + m_iWidth;
    OnMove();
}

// Windows show only on a horizontal bar; a flat combo stays hidden because OnDraw paints it, so
// only its edit becomes visible.
void CSPToolbarComboBoxButton::OnShow(BOOL bShow) {
    const BOOL bVisible = bShow && m_bHorz;
    if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL) {
        if (bVisible && !m_bFlat) {
            OnMove();
            m_pWndCombo->ShowWindow(SW_SHOWNOACTIVATE);
        } else {
            if (bVisible) OnMove();
            m_pWndCombo->ShowWindow(SW_HIDE);
        }
    }
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->ShowWindow(bVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// A new style also enables or disables the hosted windows to match.
void CSPToolbarComboBoxButton::SetStyle(UINT nStyle) {
    CSPToolbarButton::SetStyle(nStyle);
    EnableWindow(!IsDisabledNow());
}

// Acts on whichever of the two windows exist, repainting their frames as well.
void CSPToolbarComboBoxButton::EnableWindow(BOOL bEnable) {
    CWnd* windows[] = {m_pWndCombo, m_pWndEdit};
    for (CWnd* pWnd : windows) {
        if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) continue;
        pWnd->EnableWindow(bEnable);
        pWnd->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    }
}

// Visible when either window has WS_VISIBLE; a flat combo is hidden, so its edit decides.
BOOL CSPToolbarComboBoxButton::IsWindowVisible() const {
    return (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL && (m_pWndCombo->GetStyle() & WS_VISIBLE)) ||
           (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL && (m_pWndEdit->GetStyle() & WS_VISIBLE));
}

BOOL CSPToolbarComboBoxButton::IsOwnerOf(HWND hwnd) const {
    return IsWindowOrChild(m_pWndCombo, hwnd) || IsWindowOrChild(m_pWndEdit, hwnd);
}

// An open drop-down list counts as focus even while the focus window is elsewhere.
BOOL CSPToolbarComboBoxButton::HasFocus() const {
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL) return FALSE;
    if (m_pWndCombo->GetDroppedState()) return TRUE;
    return IsOwnerOf(::GetFocus());
}

HBRUSH CSPToolbarComboBoxButton::OnCtlColor(CDC* pDC, UINT /*nCtlColor*/) { return WindowColors(pDC); }

// The customisation list shows the items of the live button of the same command.
void CSPToolbarComboBoxButton::OnAddToCustomizePage() { CopyFirstOfCommand(); }

// Draws the base line, then a sunken field with a drop button in the width left over.
int CSPToolbarComboBoxButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    const int nWidth = CSPToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    // The width left, at least 20 pixels, shows the combo box as a sunken
    // field with its drop button.
    CRect rectCombo = rect;
    rectCombo.left = rect.left + nWidth;
    // e.g. a rect 100 wide with 90 used leaves 10, so the field takes the last 20 pixels, over the
    // end of the text.
    if (rectCombo.Width() < 20) rectCombo.left = rectCombo.right - 20;
    rectCombo.DeflateRect(2, 3);
    pDC->FillSolidRect(rectCombo, ::GetSysColor(COLOR_WINDOW));
    pDC->Draw3dRect(rectCombo, spGlobalData.clrBtnDkShadow, spGlobalData.clrBtnHilite);
    CRect rectInner = rectCombo;
    rectInner.DeflateRect(1, 1);
    pDC->Draw3dRect(rectInner, spGlobalData.clrBtnShadow, spGlobalData.clrBtnLight);

    CRect rectButton = rectInner;
    rectButton.DeflateRect(1, 1);
    // A square drop button as high as the inner field.
    rectButton.left = rectButton.right - rectButton.Height();
    pDC->FillRect(rectButton, &spGlobalData.brBtnFace);
    pDC->Draw3dRect(rectButton, spGlobalData.clrBtnHilite, spGlobalData.clrBtnDkShadow);
    CSPVisualManager::GetInstance()->OnDrawComboDropButton(pDC, rectButton, FALSE, FALSE, FALSE, NULL);
    return nWidth;
}

// --- size, drawing, click ----------------------------------------------------------------

SIZE CSPToolbarComboBoxButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) {
    // Records the orientation; vertical bars get a plain button size, horizontal ones the set
    // width and the combo window's height, or the default height, plus a label below.
    m_bHorz = bHorz;
    m_sizeText = CSize(0, 0);
    const BOOL bHasCombo = m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL;
    // A flat combo is always hidden because OnDraw paints it, and any combo is hidden on a
    // vertical bar.
    if (bHasCombo && (m_bFlat || !bHorz) && (m_pWndCombo->GetStyle() & WS_VISIBLE))
        m_pWndCombo->ShowWindow(SW_HIDE);
    if (!bHorz) {
        if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL) m_pWndEdit->ShowWindow(SW_HIDE);
        return CSPToolbarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    }
    if (bHasCombo && !m_bFlat && !m_bHidden) m_pWndCombo->ShowWindow(SW_SHOWNOACTIVATE);
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL && !m_bHidden)
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    // The label is measured word-wrapped in the button width; e.g. two 13-pixel lines give 26, so
    // a 22-pixel combo makes the button 48 high.
    if (m_bTextBelow && !m_strText.IsEmpty()) {
        CRect rectText(0, 0, m_iWidth, sizeDefault.cy);
        pDC->DrawText(m_strText, rectText, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        m_sizeText = rectText.Size();
    }
    int cy = sizeDefault.cy;
    if (bHasCombo) {
        CRect rectWnd;
        m_pWndCombo->GetWindowRect(&rectWnd);
        cy = rectWnd.Height();
    }
    return CSize(m_iWidth, cy + m_sizeText.cy);
}

void CSPToolbarComboBoxButton::OnDraw(CDC* pDC, const CRect& rect, CSPButtonImages* pImages, BOOL bHorz,
                                      BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                      BOOL bGrayDisabledButtons) {
    // Without a combo, or on a vertical bar, the button draws as an ordinary one; a non-flat combo
    // paints itself and only the label is drawn here.
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL || !bHorz) {
        CSPToolbarButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                 bGrayDisabledButtons);
        return;
    }
    // While customising, the disabled look follows IsEditable, as IsDisabledNow does.
    const BOOL bDisabled = bCustomizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
    const COLORREF clrText = bDisabled    ? spGlobalData.clrGrayedText
                             : bHighlight ? CSPToolBar::GetButtonTextColor()
                                          : spGlobalData.clrBtnText;
    const COLORREF clrOld = pDC->SetTextColor(clrText);

    if (m_bFlat) {
        const BOOL bHot = bHighlight || m_bIsHotEdit;
        const BOOL bDropped = m_pWndCombo->GetDroppedState();
        CSPVisualManager* pManager = CSPVisualManager::GetInstance();
        pManager->OnDrawComboBorder(pDC, m_rectCombo, bDisabled, bDropped, bHot, this);
        CRect rectInner = m_rectCombo;
        rectInner.DeflateRect(2, 2);
        pDC->FillSolidRect(rectInner, bDisabled ? spGlobalData.clrBtnFace : ::GetSysColor(COLOR_WINDOW));
        if (bDisabled) pDC->Draw3dRect(rectInner, spGlobalData.clrBtnHilite, spGlobalData.clrBtnHilite);
        pManager->OnDrawComboDropButton(pDC, m_rectButton, bDisabled, bDropped, bHot, this);
        // When an edit lies over the field it shows the text itself, so the text is drawn here
        // only without one.
        if (!m_strEdit.IsEmpty() && m_pWndEdit == NULL) {
            CRect rectText = rectInner;
            rectText.right = m_rectButton.left;
            rectText.DeflateRect(2, 2);
            const int nBkMode = pDC->SetBkMode(TRANSPARENT);
            // An owner-drawn combo draws the current item itself from a record built as the
            // control would send it.
            if (m_dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
                DRAWITEMSTRUCT dis = {};
                dis.CtlType = ODT_COMBOBOX;
                dis.CtlID = m_nID;
                dis.itemID = (UINT)m_pWndCombo->GetCurSel();
                dis.hwndItem = m_pWndCombo->GetSafeHwnd();
                dis.hDC = pDC->GetSafeHdc();
                dis.rcItem = rectText;
                dis.itemData = m_pWndCombo->GetItemData((int)dis.itemID);
                m_pWndCombo->DrawItem(&dis);
            } else {
                pDC->DrawText(m_strEdit, rectText, DT_VCENTER | DT_SINGLELINE);
            }
            pDC->SetBkMode(nBkMode);
        }
    }
    pDC->SetTextColor(clrOld);

    if (m_bTextBelow && !m_strText.IsEmpty()) {
        CRect rectText = m_rect;
        // The label's top is centred between the combo's bottom and the drawing rectangle's
        // bottom, e.g. (22 + 50 - 13) / 2 = 29.
        rectText.top = (m_rectCombo.bottom + rect.bottom - m_sizeText.cy) / 2;
        pDC->DrawText(m_strText, rectText, DT_CENTER | DT_WORDBREAK);
    }
}

BOOL CSPToolbarComboBoxButton::OnClick(CWnd* pWnd, BOOL /*bDelay*/) {
    // No combo or a vertical bar leaves the click to the bar; a non-flat combo takes its own mouse
    // input, so only TRUE is answered.
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL || !m_bHorz) return FALSE;
    // A flat combo focuses the window the user types into and opens its list.
    if (m_bFlat) {
        if (m_pWndEdit != NULL)
            m_pWndEdit->SetFocus();
        else
            m_pWndCombo->SetFocus();
        m_pWndCombo->ShowDropDown(TRUE);
        if (pWnd != NULL) pWnd->InvalidateRect(m_rectCombo);
    }
    return TRUE;
}

// --- notifications -----------------------------------------------------------------------

BOOL CSPToolbarComboBoxButton::NotifyCommand(int iNotifyCode) {
    // Without a combo window no notification is handled; in flat mode each code repaints the
    // combo, and code 0 answers TRUE with nothing else done.
    if (m_pWndCombo == NULL || m_pWndCombo->GetSafeHwnd() == NULL) return FALSE;
    if (m_bFlat) {
        if (iNotifyCode == 0) return TRUE;
        InvalidateCombo(TRUE);
    }
    switch (iNotifyCode) {
    case CBN_SELCHANGE:
        // The edit shows the item now highlighted in the list, or nothing when none is.
        if (m_pWndEdit != NULL) {
            const int iSel = m_pWndCombo->GetCurSel();
            CString strItem;
            if (iSel >= 0) m_pWndCombo->GetLBText(iSel, strItem);
            m_pWndEdit->SetWindowText(strItem);
        }
        return TRUE;
    // Focus given to the combo moves on to the edit so typing lands there.
    case CBN_SETFOCUS:
        if (m_pWndEdit != NULL) m_pWndEdit->SetFocus();
        return TRUE;
    case CBN_KILLFOCUS:
    case CBN_EDITUPDATE:
        return TRUE;
    // The typed text goes to every other combo button of the command; an edit is set only when its
    // text differs, and each is repainted without an immediate update.
    case CBN_EDITCHANGE: {
        m_pWndCombo->GetWindowText(m_strEdit);
        CObList listButtons;
        CSPToolBar::GetCommandButtons(m_nID, listButtons);
        for (POSITION pos = listButtons.GetHeadPosition(); pos != NULL;) {
            CSPToolbarComboBoxButton* pOther = DYNAMIC_DOWNCAST(CSPToolbarComboBoxButton, listButtons.GetNext(pos));
            if (pOther == NULL || pOther == this) continue;
            pOther->m_strEdit = m_strEdit;
            if (pOther->m_pWndCombo != NULL) pOther->m_pWndCombo->SetWindowText(m_strEdit);
            if (pOther->m_pWndEdit != NULL) {
                CString strOld;
                pOther->m_pWndEdit->GetWindowText(strOld);
                if (strOld != m_strEdit) pOther->m_pWndEdit->SetWindowText(m_strEdit);
            }
            pOther->InvalidateCombo(FALSE);
        }
        return TRUE;
    }
    // A final choice: it is remembered, shown, passed to the other buttons by index and the focus
    // goes back to the edit; no selection answers FALSE.
    case CBN_SELENDOK: {
        const int iSel = m_pWndCombo->GetCurSel();
        if (iSel < 0) return FALSE;
        m_iSelIndex = iSel;
        m_pWndCombo->GetLBText(iSel, m_strEdit);
        if (m_pWndEdit != NULL) m_pWndEdit->SetWindowText(m_strEdit);
        CObList listButtons;
        CSPToolBar::GetCommandButtons(m_nID, listButtons);
        for (POSITION pos = listButtons.GetHeadPosition(); pos != NULL;) {
            CSPToolbarComboBoxButton* pOther = DYNAMIC_DOWNCAST(CSPToolbarComboBoxButton, listButtons.GetNext(pos));
            if (pOther != NULL && pOther != this) {
                // bNotify FALSE keeps the others from passing the selection on again.
                pOther->SelectItem(iSel, FALSE);
                pOther->InvalidateCombo(FALSE);
            }
        }
        if (m_pWndEdit != NULL) m_pWndEdit->SetFocus();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// --- copy and record ---------------------------------------------------------------------

void CSPToolbarComboBoxButton::CopyFrom(const CSPToolbarButton& s) {
    // Base fields first; a source of another class, or this button itself, stops there, and
    // windows are never copied.
    CSPToolbarButton::CopyFrom(s);
    // The cast checks the source's runtime class.
    const CSPToolbarComboBoxButton* pSrc = DYNAMIC_DOWNCAST(CSPToolbarComboBoxButton, (CObject*)&s);
    if (pSrc == NULL || pSrc == this) return;
    m_lstItems.RemoveAll();
    m_lstItems.AddTail((CStringList*)&pSrc->m_lstItems);
    ClearData();
    m_lstItemData.RemoveAll();
    for (POSITION pos = pSrc->m_lstItemData.GetHeadPosition(); pos != NULL;)
        m_lstItemData.AddTail(pSrc->m_lstItemData.GetNext(pos));
    OnItemsRestored();
    m_dwStyle = pSrc->m_dwStyle;
    m_iWidth = pSrc->m_iWidth;
    m_iSelIndex = pSrc->m_iSelIndex;
    m_nDropDownHeight = pSrc->m_nDropDownHeight;
}

// After the base record: width, style, selected index, text, drop height, the item list, then the
// data values in item order.
void CSPToolbarComboBoxButton::Serialize(CArchive& ar) {
    CSPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The window's contents are taken first so the record holds what is shown.
        if (m_pWndCombo != NULL && m_pWndCombo->GetSafeHwnd() != NULL) RebuildItemsFromWindow();
        ar << (DWORD)m_iWidth << (DWORD)m_dwStyle << (int)m_iSelIndex << m_strEdit << (DWORD)m_nDropDownHeight;
        m_lstItems.Serialize(ar);
        // Loading reads one data value per stored item.
        for (POSITION pos = m_lstItemData.GetHeadPosition(); pos != NULL;) ar << m_lstItemData.GetNext(pos);
        return;
    }
    DWORD dwWidth = 0, dwStyle = 0, dwHeight = 0;
    int iSel = -1;
    CString strText;
    ar >> dwWidth >> dwStyle >> iSel >> strText >> dwHeight;
    m_iWidth = (int)dwWidth;
    m_dwStyle = dwStyle;
    m_strEdit = strText;
    m_nDropDownHeight = (int)dwHeight;
    // The restored width also sizes the button rectangle.
    m_rect.right = m_rect.left + m_iWidth;
    m_lstItems.RemoveAll();
    m_iSelIndex = -1;
    m_lstItems.Serialize(ar);
    ClearData();
    m_lstItemData.RemoveAll();
    // One data value is read for each item loaded.
    for (int i = 0; i < GetCount(); i++) {
        DWORD dwData = 0;
        ar >> dwData;
        m_lstItemData.AddTail(dwData);
    }
    OnItemsRestored();
    // A stored index outside the items means no current item.
    if (IsValidIndex(iSel)) SelectItem(iSel, FALSE);
}

// --- CSPComboEdit ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSPComboEdit, CSPHostedEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

BOOL CSPComboEdit::PreTranslateMessage(MSG* pMsg) {
    // Only key-down messages are handled here; every other message goes to the edit unchanged.
    if (pMsg->message != WM_KEYDOWN) return CEdit::PreTranslateMessage(pMsg);
    // With Alt or Ctrl held the list and Enter handling is skipped.
    const BOOL bModifier = (::GetKeyState(VK_MENU) & 0x8000) || (::GetKeyState(VK_CONTROL) & 0x8000);
    CComboBox* pCombo = m_combo.GetComboBox();
    if (!bModifier && pCombo != NULL && pCombo->GetSafeHwnd() != NULL) {
        const BOOL bDropped = pCombo->GetDroppedState();
        switch (pMsg->wParam) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN:
            // With the list closed these keys fall to the checks below (up and down open the list)
            // or to the edit.
            if (!bDropped) break;
            // fall through
        case VK_RETURN: {
            SetFocus();
            // While the list is open the key is sent to the combo, which moves through or closes
            // the list.
            if (bDropped) {
                pCombo->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
                return TRUE;
            }
            CWnd* pOwner = pCombo->GetOwner();
            if (pOwner == NULL) pOwner = pCombo->GetParent();
            if (pOwner == NULL) return TRUE;
            // The text as typed, even when it names an item of the list.
            GetWindowText(m_combo.m_strEdit);
            // Posted with the command id and the combo's handle, so the command runs after this
            // key is done.
            pOwner->PostMessage(WM_COMMAND, m_combo.m_nID, (LPARAM)pCombo->GetSafeHwnd());
            return TRUE;
        }
        default:
            break;
        }
    }
    switch (pMsg->wParam) {
    // Tab moves the focus to the next tab stop of the bar.
    case VK_TAB:
        if (CWnd* pParent = GetParent()) {
            CWnd* pNext = pParent->GetNextDlgTabItem(this);
            if (pNext != NULL) pNext->SetFocus();
        }
        return TRUE;
    // Escape closes the list and hands the focus back to the frame.
    case VK_ESCAPE:
        if (pCombo != NULL && pCombo->GetSafeHwnd() != NULL) pCombo->ShowDropDown(FALSE);
        if (CFrameWnd* pFrame = GetTopLevelFrame()) pFrame->SetFocus();
        return TRUE;
    // Reached with the list closed or a modifier held; without a modifier the arrow opens the
    // list, otherwise the edit gets the key.
    case VK_UP:
    case VK_DOWN:
        if (!bModifier && pCombo != NULL && pCombo->GetSafeHwnd() != NULL) {
            if (!pCombo->GetDroppedState()) {
                pCombo->ShowDropDown(TRUE);
                if (CWnd* pParent = pCombo->GetParent()) pParent->InvalidateRect(m_combo.GetComboRect());
            }
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

// The pointer entering or leaving the edit sets the combo's hot look.
void CSPComboEdit::SetOwnerHot(BOOL bHot) { m_combo.SetHotEdit(bHot); }

// Focus changes of the edit are handled as the combo's own focus notifications.
void CSPComboEdit::OnFocusChanged(BOOL bFocus) { m_combo.NotifyCommand(bFocus ? CBN_SETFOCUS : CBN_KILLFOCUS); }

void CSPComboEdit::OnChange() {
    // The hidden combo carries the typed text, as it would when typed into.
    CComboBox* pCombo = m_combo.GetComboBox();
    if (pCombo == NULL || pCombo->GetSafeHwnd() == NULL) return;
    CString strText;
    GetWindowText(strText);
    pCombo->SetWindowText(strText);
    // Passes the new text to the other combo buttons of the same command.
    m_combo.NotifyCommand(CBN_EDITCHANGE);
}
