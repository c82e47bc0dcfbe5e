/*
 * Implements a tab strip window that owns one heap-allocated CSPTabInfo record per child window
 * and keeps m_iTabsNum, m_iActiveTab and the tooltip tools in step with that list as tabs are
 * inserted, removed, hidden, moved and swapped. Mouse handlers activate a tab on press or on
 * release, drag the active tab along the strip by swapping it with the tab under the cursor, and
 * pass a tab that is dragged out or double-clicked to a parent implementing ISPTabDockingHost
 * through DetachTab. An in-place CEdit, whose keys and clicks are filtered in PreTranslateMessage,
 * renames tabs. The parent learns of activation, moves and renames through registered messages.
 * Serialize reads a saved layout into m_arTabsRestored, and ApplyRestoredTabInfo later matches
 * that layout to the tabs by control ID.
 */
#include "SPBaseTabWnd.h"
#include "afxsyscalls.h"
#include <algorithm>
#include "SPGlobalData.h"
#include "SPToolbarState.h"

// Registered message numbers are shared across the process, so any window that registers the same
// string gets the same value to compare against.
const UINT SP_WM_CHANGING_ACTIVE_TAB = ::RegisterWindowMessageA("SM_ON_CHANGING_ACTIVE_TAB");
const UINT SP_WM_CHANGE_ACTIVE_TAB = ::RegisterWindowMessageA("SM_ONCHANGE_ACTIVE_TAB");
const UINT SP_WM_ON_MOVE_TAB = ::RegisterWindowMessageA("SM_ON_MOVE_TAB");
const UINT SP_WM_ON_RENAME_TAB = ::RegisterWindowMessageA("SM_ON_RENAME_TAB");

// Padding in pixels above and below a tab image. RecalcTabHeight adds it twice, so a 16-pixel
// image needs a strip at least 24 pixels high.
static const int nImageMargin = 4;

// ---------------------------------------------------------------------------
// CSPTabInfo

CSPTabInfo::CSPTabInfo(const CString& strText, UINT uiIcon, CWnd* pWnd, UINT uiTabID, BOOL bDetachable)
    : m_strText(strText), m_uiIcon(uiIcon), m_hIcon(NULL), m_rect(0, 0, 0, 0), m_bVisible(TRUE), m_pWnd(pWnd),
      m_bIsListView(FALSE), m_nFullWidth(0), m_uiTabID(uiTabID), m_clrText((COLORREF)-1), m_clrBack((COLORREF)-1),
      m_bIsDetachable(bDetachable) {
    // The class name is read only for a window that already has a handle. A NULL or
    // not-yet-created window leaves m_bIsListView FALSE.
    if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL) {
        char szClass[64] = "";
        ::GetClassNameA(pWnd->GetSafeHwnd(), szClass, sizeof(szClass));
        // lstrcmpA is an exact, case-sensitive comparison.
        m_bIsListView = lstrcmpA(szClass, "SysListView32") == 0;
    }
}

// The record owns m_hIcon. SetTabHicon stores a CopyIcon duplicate, so destroying it here leaves
// the caller's icon alone.
CSPTabInfo::~CSPTabInfo() {
    if (m_hIcon != NULL) ::DestroyIcon(m_hIcon);
}

// ---------------------------------------------------------------------------
// CSPTabDropTarget

BOOL CSPTabDropTarget::Register(CSPBaseTabWnd* pOwner) {
    // The owner is stored even when it is NULL, so each drag callback below sees NULL and refuses.
    // Registration itself fails without an owner.
    m_pOwner = pOwner;
    return pOwner != NULL && COleDropTarget::Register(pOwner);
}

// Only toolbar-button drags made in customize mode are accepted. Every other data object gets
// DROPEFFECT_NONE from the callbacks.
BOOL CSPTabDropTarget::IsButtonDrag(COleDataObject* pDataObject) {
    return g_bCustomizeMode && pDataObject != NULL &&
           pDataObject->IsDataAvailable((CLIPFORMAT)SPToolbarButtonFormat::Get());
}

DROPEFFECT CSPTabDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    if (m_pOwner == NULL || !IsButtonDrag(pDataObject)) return DROPEFFECT_NONE;
    return m_pOwner->OnDragEnter(pDataObject, dwKeyState, point);
}

DROPEFFECT CSPTabDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    if (m_pOwner == NULL || !IsButtonDrag(pDataObject)) return DROPEFFECT_NONE;
    return m_pOwner->OnDragOver(pDataObject, dwKeyState, point);
}

// Leave is forwarded whenever there is an owner, even for a drag that enter refused.
void CSPTabDropTarget::OnDragLeave(CWnd*) {
    if (m_pOwner != NULL) m_pOwner->OnDragLeave();
}

// The owner's OnDrop counts as accepted when it returns a value greater than zero, and the default
// effect is then reported back. The list of allowed effects is not consulted.
DROPEFFECT CSPTabDropTarget::OnDropEx(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                      CPoint point) {
    if (m_pOwner == NULL || !IsButtonDrag(pDataObject)) return DROPEFFECT_NONE;
    return m_pOwner->OnDrop(pDataObject, dropDefault, point) > 0 ? dropDefault : DROPEFFECT_NONE;
}

// ---------------------------------------------------------------------------
// CSPBaseTabWnd

IMPLEMENT_DYNAMIC(CSPBaseTabWnd, CWnd)

BEGIN_MESSAGE_MAP(CSPBaseTabWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()


CSPBaseTabWnd::CSPBaseTabWnd()
    : m_bEnableWrapping(FALSE), m_pWrapperRTC(NULL), m_bActivateLastOnRemove(FALSE), m_bHotTracking(FALSE), m_bHideInactiveWnd(TRUE), m_bIsDockingSite(FALSE),
      m_bActivateOnBtnUp(FALSE), m_bEnableTabSwap(TRUE), m_location(LOCATION_BOTTOM), m_iTabsNum(0),
      m_iActiveTab(-1), m_iTabBeforeDrag(-1), m_hImageList(NULL), m_sizeImage(0, 0), m_nNextTabID(1),
      m_nTabBorderSize(2), m_nTabsHeight(0), m_iHighlighted(-1), m_iPressed(-1), m_bHideSingleTab(FALSE),
      m_clrActiveTabBk((COLORREF)-1), m_clrActiveTabFg((COLORREF)-1), m_nDrawOption(0), m_iEditedTab(-1),
      m_pInPlaceEdit(NULL), m_bIsInPlaceEdit(FALSE), m_bTabDrag(FALSE), m_ptDragStart(0, 0), m_nDragOffset(0),
      m_nRestoredActiveTab(0), m_dwRestoredOption(0), m_bSettingTabWndText(FALSE) {}

// The list holds void pointers, so each one is cast back and deleted here. This destructor deletes
// only the records; it does not destroy the windows they point to.
CSPBaseTabWnd::~CSPBaseTabWnd() {
    for (int i = 0; i < m_arTabs.GetSize(); i++) delete (CSPTabInfo*)m_arTabs[i];
    delete m_pInPlaceEdit;
}

// The drop target is registered only when OLE is initialized. OnDestroy revokes it.
int CSPBaseTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // A wrapped window docks and floats only where there is a frame.
    if (GetParentFrame() == NULL) m_bEnableWrapping = FALSE;
    if (AfxOleIsInitialized()) m_DropTarget.Register(this);
    return 0;
}

// The drop target is revoked first, then the rename edit is closed, which also releases capture,
// and only then does CleanUp free the tab records.
void CSPBaseTabWnd::OnDestroy() {
    m_DropTarget.Revoke();
    CloseRenameEdit();
    CleanUp();
    CWnd::OnDestroy();
}

// --- images ----------------------------------------------------------------

BOOL CSPBaseTabWnd::SetImageList(HIMAGELIST hImageList) {
    // The handle is borrowed. A list loaded into m_Images by the other overload takes precedence
    // over it in GetImageList. Icon size is read only when the list has at least one image, so a
    // NULL or empty list gives a 0x0 size and the strip height falls back to the global tab
    // height.
    m_hImageList = hImageList;
    int cx = 0, cy = 0;
    if (hImageList != NULL && ::ImageList_GetImageCount(hImageList) > 0) ::ImageList_GetIconSize(hImageList, &cx, &cy);
    m_sizeImage = CSize(cx, cy);
    RecalcTabHeight();
    return TRUE;
}

// Loads a bitmap resource as a DIB section, creates an image list whose colour depth matches the
// bitmap, and adds the whole strip so it is cut into images cx pixels wide. For example, a 24-bit
// bitmap 160x16 with cx 16 gives ten 16x16 images using ILC_COLOR24.
BOOL CSPBaseTabWnd::LoadImageStrip(CImageList& images, UINT uiID, int cx, COLORREF clrTransp, CSize* pSizeImage) {
    HBITMAP hbmp = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(uiID), IMAGE_BITMAP, 0, 0,
                                         LR_CREATEDIBSECTION);
    if (hbmp == NULL) return FALSE;
    BITMAP bmp = {};
    ::GetObject(hbmp, sizeof(bmp), &bmp);
    UINT nFlags;
    // Depths other than 8, 16, 24 or 32 bits per pixel, such as 1 or 4, fall back to ILC_COLOR4.
    switch (bmp.bmBitsPixel) {
    case 8: nFlags = ILC_COLOR8; break;
    case 16: nFlags = ILC_COLOR16; break;
    case 24: nFlags = ILC_COLOR24; break;
    case 32: nFlags = ILC_COLOR32; break;
    default: nFlags = ILC_COLOR4; break;
    }
    // (COLORREF)-1 means there is no transparent colour. Any other value adds a mask, so pixels of
    // that colour are drawn transparent.
    if (clrTransp != (COLORREF)-1) nFlags |= ILC_MASK;
    // Any list already held in images is destroyed before the new one is created.
    images.DeleteImageList();
    images.Create(cx, bmp.bmHeight, nFlags, 0, 0);
    CBitmap bitmap;
    // Attach gives the CBitmap ownership of hbmp, so the bitmap is deleted when the CBitmap goes
    // out of scope, after Add has copied its pixels.
    bitmap.Attach(hbmp);
    images.Add(&bitmap, clrTransp);
    // The reported size is the cell width cx by the full bitmap height.
    if (pSizeImage != NULL) *pSizeImage = CSize(cx, bmp.bmHeight);
    return TRUE;
}

BOOL CSPBaseTabWnd::SetImageList(UINT uiID, int cx, COLORREF clrTransp) {
    if (!LoadImageStrip(m_Images, uiID, cx, clrTransp, &m_sizeImage)) return FALSE;
    RecalcTabHeight();
    return TRUE;
}

// m_Images wins whenever it holds a list. Otherwise the borrowed handle is returned, and it may be
// NULL.
HIMAGELIST CSPBaseTabWnd::GetImageList() const {
    if (m_Images.GetSafeHandle() != NULL) return m_Images.GetSafeHandle();
    return m_hImageList;
}

void CSPBaseTabWnd::RecalcTabHeight() {
    // The height is the image height plus two margins, but never less than the global tab height.
    // For example, 16-pixel images with a global height of 20 give max(24, 20) = 24.
    m_nTabsHeight = std::max<int>(m_sizeImage.cy + 2 * nImageMargin, spGlobalData.nTabsHeight);
}

// --- inserting and removing ----------------------------------------------

void CSPBaseTabWnd::AddTab(CWnd* pTabWnd, UINT uiResTabLabel, UINT uiImageId, BOOL bDetachable) {
    // -1 appends, because InsertTab clamps any out-of-range index to the end.
    InsertTab(pTabWnd, uiResTabLabel, -1, uiImageId, bDetachable);
}

void CSPBaseTabWnd::AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, UINT uiImageId, BOOL bDetachable) {
    InsertTab(pTabWnd, lpszTabLabel, -1, uiImageId, bDetachable);
}

void CSPBaseTabWnd::InsertTab(CWnd* pNewWnd, UINT uiResTabLabel, int nInsertAt, UINT uiImageId, BOOL bDetachable) {
    CString strLabel;
    // If the string resource fails to load, strLabel stays empty and the tab gets an empty label.
    strLabel.LoadString(uiResTabLabel);
    InsertTab(pNewWnd, (LPCTSTR)strLabel, nInsertAt, uiImageId, bDetachable);
}

void CSPBaseTabWnd::InsertTab(CWnd* pNewWnd, LPCTSTR lpszTabLabel, int nInsertAt, UINT uiImageId,
                              BOOL bDetachable) {
    // Windows with no handle, or with control ID -1, are refused without any notice. The ID
    // matters because Serialize and ApplyRestoredTabInfo identify tabs by GetDlgCtrlID.
    if (pNewWnd == NULL || pNewWnd->GetSafeHwnd() == NULL || pNewWnd->GetDlgCtrlID() == -1) return;
    // When a wrapper is created it replaces the window for the rest of this method. The record,
    // the detachable test and the window shown all refer to the wrapper.
    pNewWnd = CreateWrapper(pNewWnd, lpszTabLabel, bDetachable);
    if (GetSafeHwnd() != NULL && !IsWindowVisible()) ShowWindow(SW_SHOWNOACTIVATE);
    // For example, with 3 tabs an index of 7 or -1 becomes 3, which appends.
    if (nInsertAt < 0 || nInsertAt > m_iTabsNum) nInsertAt = m_iTabsNum;

    // Only a docking pane can be torn out of its tab.
    const BOOL bCanDetach = bDetachable && SPClientHooks::IsDockingPane(pNewWnd);
    // Each tab takes a fresh ID from m_nNextTabID, and that ID is also its tooltip tool ID. IDs
    // stay unique until RemoveAllTabs resets the counter to 1.
    CSPTabInfo* pTab =
        new CSPTabInfo(lpszTabLabel != NULL ? lpszTabLabel : _T(""), uiImageId, pNewWnd, m_nNextTabID, bCanDetach);
    m_arTabs.InsertAt(nInsertAt, pTab);
    m_iTabsNum++;
    if (m_ToolTip.GetSafeHwnd() != NULL) {
        CRect rectEmpty(0, 0, 0, 0);
        // The tool is registered with an empty rectangle; this method does not give it an area.
        m_ToolTip.AddTool(this, pTab->m_strText, &rectEmpty, pTab->m_uiTabID);
    }
    m_nNextTabID++;
    RecalcLayout();
    // Runs after layout so the new tab's rectangle exists before deciding which window shows.
    ShowInsertedTab(nInsertAt);
}

// Settles the visibility of the newly inserted window against the active tab, whose index has not
// yet been adjusted for the insertion.
void CSPBaseTabWnd::ShowInsertedTab(int nInsertAt) {
    CWnd* pWnd = Tab(nInsertAt)->m_pWnd;
    // The first tab in an empty strip becomes active through SetActiveTab.
    if (m_iTabsNum == 1) {
        SetActiveTab(0);
        return;
    }
    // For example, with tab 2 active, inserting at 2 pushes the old active tab to index 3, where
    // it is hidden while the new window shows. m_iActiveTab stays 2, so the new tab becomes active
    // without SetActiveTab or NotifyChange being called.
    if (nInsertAt == m_iActiveTab) {
        // The new tab takes the active place; the one it pushed on is hidden.
        if (m_bHideInactiveWnd && IsValid(m_iActiveTab + 1)) Tab(m_iActiveTab + 1)->m_pWnd->ShowWindow(SW_HIDE);
        pWnd->ShowWindow(SW_SHOWNOACTIVATE);
    } else {
        // Inserting before the active tab shifts it one index right; for example, active 2 with an
        // insert at 0 becomes 3. Inserting after it changes nothing. The new window stays hidden
        // in both cases.
        if (nInsertAt < m_iActiveTab) m_iActiveTab++;
        pWnd->ShowWindow(SW_HIDE);
    }
    // When inactive windows stay visible, the active window is raised to the top of the z-order so
    // it covers the others.
    if (!m_bHideInactiveWnd && IsValid(m_iActiveTab))
        Tab(m_iActiveTab)->m_pWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Returns FALSE only for an invalid index.
BOOL CSPBaseTabWnd::RemoveTab(int iTab, BOOL bRecalcLayout) {
    if (!IsValid(iTab)) return FALSE;
    // A tab leaving during a drag of the tabs (dragged out, it floats) ends
    // the drag: no tab was moved within the strip.
    if (m_bTabDrag) EndDrag();
    // Removing the last tab clears everything through RemoveAllTabs, which also resets the tab ID
    // counter.
    if (m_iTabsNum == 1) {
        RemoveAllTabs();
        return TRUE;
    }
    CSPTabInfo* pTab = Tab(iTab);
    if (m_ToolTip.GetSafeHwnd() != NULL) m_ToolTip.DelTool(this, pTab->m_uiTabID);
    m_arTabs.RemoveAt(iTab);
    m_iTabsNum--;
    // In a docking site the strip destroys the tab's window. Otherwise the window is left alive
    // and only its record is deleted.
    if (m_bIsDockingSite && pTab->m_pWnd->GetSafeHwnd() != NULL) pTab->m_pWnd->DestroyWindow();
    delete pTab;

    // Removing a tab before the active one keeps the same tab active under
    // its new index; only the active tab's removal chooses another.
    int iNewActive = m_iActiveTab > iTab ? m_iActiveTab - 1 : m_iActiveTab;
    if (m_iActiveTab == iTab) {
        iNewActive = -1;
        // With m_bActivateLastOnRemove the last visible tab is chosen. GetLastVisibleTab writes -1
        // when no tab is visible.
        if (m_bActivateLastOnRemove) {
            GetLastVisibleTab(iNewActive);
        } else {
            // The search starts at iTab, which now holds the tab that followed the removed one,
            // and moves right, then moves left from iTab-1. For example, removing active tab 2 of
            // five while the old tab 3 is hidden picks the old tab 4, now at index 3.
            for (int i = iTab; i < m_iTabsNum && iNewActive < 0; i++)
                if (Tab(i)->m_bVisible) iNewActive = i;
            for (int i = iTab - 1; i >= 0 && iNewActive < 0; i--)
                if (Tab(i)->m_bVisible) iNewActive = i;
        }
    }
    // The active index is cleared before SetActiveTab chooses again. The parent hears NotifyChange
    // only when SetActiveTab returns TRUE.
    m_iActiveTab = -1;
    if (bRecalcLayout) RecalcLayout();
    if (SetActiveTab(iNewActive)) NotifyChange(iNewActive, 0);
    return TRUE;
}

// Unlike RemoveTab, this sends no NotifyChange. The ID counter restarts so new tabs number from 1
// again.
void CSPBaseTabWnd::RemoveAllTabs() {
    for (int i = 0; i < m_iTabsNum; i++) {
        CSPTabInfo* pTab = Tab(i);
        if (m_ToolTip.GetSafeHwnd() != NULL) m_ToolTip.DelTool(this, pTab->m_uiTabID);
        if (m_bIsDockingSite && pTab->m_pWnd->GetSafeHwnd() != NULL) pTab->m_pWnd->DestroyWindow();
        delete pTab;
    }
    m_arTabs.RemoveAll();
    m_iTabsNum = 0;
    m_iActiveTab = -1;
    m_nNextTabID = 1;
    // Layout runs only when the window exists, so this can be called before creation.
    if (GetSafeHwnd() != NULL) RecalcLayout();
}

// Unlike RemoveAllTabs, this removes no tooltip tools, does no layout and keeps m_nNextTabID.
// OnDestroy uses it while the window is going away.
void CSPBaseTabWnd::CleanUp() {
    for (int i = 0; i < m_iTabsNum; i++) {
        CSPTabInfo* pTab = Tab(i);
        if (m_bIsDockingSite && pTab->m_pWnd->GetSafeHwnd() != NULL) pTab->m_pWnd->DestroyWindow();
        delete pTab;
    }
    m_arTabs.RemoveAll();
    m_iTabsNum = 0;
    m_iActiveTab = -1;
}

// --- visibility ------------------------------------------------------------

int CSPBaseTabWnd::GetVisibleTabsNum() const {
    // Counts every record whose m_bVisible is set, scanning the whole list each time.
    int n = 0;
    for (int i = 0; i < m_iTabsNum; i++)
        if (Tab(i)->m_bVisible) n++;
    return n;
}

BOOL CSPBaseTabWnd::IsTabVisible(int iTab) const {
    return IsValid(iTab) && Tab(iTab)->m_bVisible;
}

// Returns TRUE both when the state changes and when the tab is already in the requested state. It
// returns FALSE only for an invalid index.
BOOL CSPBaseTabWnd::ShowTab(int iTab, BOOL bShow, BOOL bRecalcLayout, BOOL bActivate) {
    if (!IsValid(iTab)) return FALSE;
    CSPTabInfo* pTab = Tab(iTab);
    if (pTab->m_bVisible == bShow) return TRUE;
    int iCandidate = m_iActiveTab;
    if (bShow) {
        // Showing a tab while none are visible makes that tab the candidate, so the strip gets an
        // active tab again.
        if (GetVisibleTabsNum() == 0) iCandidate = iTab;
        pTab->m_bVisible = TRUE;
    } else {
        pTab->m_bVisible = FALSE;
        // A hidden tab keeps no rectangle, so GetTabFromPoint and GetTabRect cannot find it, and
        // its width is measured again when it is shown.
        pTab->m_rect.SetRectEmpty();
        pTab->m_nFullWidth = 0;
        if (m_bHideInactiveWnd && pTab->m_pWnd->GetSafeHwnd() != NULL) pTab->m_pWnd->ShowWindow(SW_HIDE);
        if (iTab == m_iActiveTab) {
            iCandidate = -1;
            // When the active tab is hidden, the nearest visible tab to its left is chosen, and
            // failing that the rightmost visible tab. For example, hiding active tab 0 of five
            // visible tabs picks tab 4, not tab 1.
            for (int i = iTab - 1; i >= 0 && iCandidate < 0; i--)
                if (Tab(i)->m_bVisible) iCandidate = i;
            for (int i = m_iTabsNum - 1; i > iTab && iCandidate < 0; i--)
                if (Tab(i)->m_bVisible) iCandidate = i;
            m_iActiveTab = -1;
        }
    }
    if (bRecalcLayout) RecalcLayout();
    // SetActiveTab runs when the candidate differs from the current tab or when bActivate is set.
    // bActivate together with bShow activates the shown tab itself; otherwise the candidate is
    // used. For example, hiding active tab 3 while tab 2 is visible leaves m_iActiveTab at -1 and
    // the candidate at 2, so tab 2 is activated and the parent is notified.
    if ((iCandidate != m_iActiveTab || bActivate) && SetActiveTab(bActivate && bShow ? iTab : iCandidate))
        NotifyChange(m_iActiveTab, 0);
    return TRUE;
}

// This and GetLastVisibleTab write -1 and return NULL when no tab is visible.
CWnd* CSPBaseTabWnd::GetFirstVisibleTab(int& iTabNum) const {
    for (int i = 0; i < m_iTabsNum; i++)
        if (Tab(i)->m_bVisible) {
            iTabNum = i;
            return Tab(i)->m_pWnd;
        }
    iTabNum = -1;
    return NULL;
}

CWnd* CSPBaseTabWnd::GetLastVisibleTab(int& iTabNum) const {
    for (int i = m_iTabsNum - 1; i >= 0; i--)
        if (Tab(i)->m_bVisible) {
            iTabNum = i;
            return Tab(i)->m_pWnd;
        }
    iTabNum = -1;
    return NULL;
}

// Hidden tabs count too, and windows without a handle are skipped. The width and the height may
// come from different windows.
CSize CSPBaseTabWnd::GetMaxWindowSize() const {
    CSize size(0, 0);
    for (int i = 0; i < m_iTabsNum; i++) {
        CWnd* pWnd = Tab(i)->m_pWnd;
        if (pWnd->GetSafeHwnd() == NULL) continue;
        CRect rect;
        pWnd->GetWindowRect(rect);
        size.cx = std::max<LONG>(size.cx, rect.Width());
        size.cy = std::max<LONG>(size.cy, rect.Height());
    }
    return size;
}

// --- order -----------------------------------------------------------------

void CSPBaseTabWnd::MoveTab(int nSource, int nDest) {
    // An out-of-range destination moves the tab to the end. For example, with 4 tabs, MoveTab(1,
    // 9) uses destination 3.
    if (!IsValid(nSource)) return;
    if (nDest < 0 || nDest >= m_iTabsNum) nDest = m_iTabsNum - 1;
    if (nSource == nDest) return;
    // The active record is remembered by pointer because its index may shift.
    CSPTabInfo* pActive = IsValid(m_iActiveTab) ? Tab(m_iActiveTab) : NULL;
    void* pMoved = m_arTabs[nSource];
    m_arTabs.RemoveAt(nSource);
    m_arTabs.InsertAt(nDest, pMoved);
    // For example, with tab 1 active, MoveTab(1, 3) leaves the active record at index 3, so
    // SetActiveTab(3) runs. With tab 2 active, MoveTab(0, 3) leaves it at index 1.
    for (int i = 0; i < m_iTabsNum && pActive != NULL; i++) {
        if (Tab(i) == pActive && i != m_iActiveTab) {
            // The same tab stays active under its new index.
            m_iActiveTab = -1;
            if (SetActiveTab(i)) NotifyChange(i, 0);
            break;
        }
    }
    RecalcLayout();
}

// Both arguments are used as indexes into the list. Only the two records trade places: no layout,
// tooltip or active-index update happens, so callers adjust m_iActiveTab themselves, as
// OnMouseMove and ApplyRestoredTabInfo do.
void CSPBaseTabWnd::SwapTabs(int nFisrtTabID, int nSecondTabID) {
    if (!IsValid(nFisrtTabID) || !IsValid(nSecondTabID)) return;
    void* p = m_arTabs[nFisrtTabID];
    m_arTabs[nFisrtTabID] = m_arTabs[nSecondTabID];
    m_arTabs[nSecondTabID] = p;
}

// --- per-tab data ----------------------------------------------------------

const CSPTabInfo* CSPBaseTabWnd::GetTabInfo(int iTab) const {
    // The pointer refers to the record held in the list and goes bad once that tab is removed.
    return IsValid(iTab) ? Tab(iTab) : NULL;
}

CWnd* CSPBaseTabWnd::GetTabWnd(int iTab) const {
    return IsValid(iTab) ? Tab(iTab)->m_pWnd : NULL;
}

// If the tab's window implements ISPTabWrapper and wraps a window, that inner window is returned;
// otherwise the tab's own window is returned. An invalid index gives NULL.
CWnd* CSPBaseTabWnd::GetTabWndNoWrapper(int iTab) const {
    CWnd* pWnd = GetTabWnd(iTab);
    ISPTabWrapper* pWrapper = dynamic_cast<ISPTabWrapper*>(pWnd);
    return pWrapper != NULL && pWrapper->GetWrappedWindow() != NULL ? pWrapper->GetWrappedWindow() : pWnd;
}

// A window is wrapped only when it is detachable, wrapping is enabled (OnCreate turns it off when
// there is no parent frame) and the window is not already a docking pane. m_pWrapperRTC takes
// precedence over the default wrapper class.
CWnd* CSPBaseTabWnd::CreateWrapper(CWnd* pWnd, LPCTSTR lpszLabel, BOOL bDetachable) {
    if (!bDetachable || !m_bEnableWrapping || SPClientHooks::IsDockingPane(pWnd)) return pWnd;
    CRuntimeClass* pClass = m_pWrapperRTC != NULL ? m_pWrapperRTC : SPClientHooks::pDefaultTabWrapperClass;
    // The class must derive from CWnd because the result is returned as a CWnd pointer.
    if (pClass == NULL || !pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd))) return pWnd;
    CObject* pObject = pClass->CreateObject();
    ISPTabWrapper* pWrapper = dynamic_cast<ISPTabWrapper*>(pObject);
    // An object that is not an ISPTabWrapper, or whose creation fails, is deleted and the original
    // window is returned, so the tab simply stays unwrapped.
    if (pWrapper == NULL || !pWrapper->CreateTabWrapper(this, pWnd, lpszLabel)) {
        delete pObject;
        return pWnd;
    }
    return (CWnd*)pObject;
}

CWnd* CSPBaseTabWnd::GetActiveWnd() const {
    return GetTabWnd(m_iActiveTab);
}

BOOL CSPBaseTabWnd::GetTabRect(int iTab, CRect& rect) const {
    // The rectangle is emptied first, so a FALSE result leaves an empty rectangle.
    rect.SetRectEmpty();
    if (!IsValid(iTab) || !Tab(iTab)->m_bVisible) return FALSE;
    rect = Tab(iTab)->m_rect;
    return TRUE;
}

void CSPBaseTabWnd::SetLocation(Location location) {
    // Any value other than LOCATION_TOP becomes LOCATION_BOTTOM.
    m_location = location == LOCATION_TOP ? LOCATION_TOP : LOCATION_BOTTOM;
    if (GetSafeHwnd() != NULL) {
        RecalcLayout();
        Invalidate();
    }
}

BOOL CSPBaseTabWnd::GetTabLabel(int iTab, CString& strLabel) const {
    if (!IsValid(iTab)) return FALSE;
    strLabel = Tab(iTab)->m_strText;
    return TRUE;
}

BOOL CSPBaseTabWnd::SetTabLabel(int iTab, const CString& strLabel) {
    // Empty labels are refused with FALSE.
    if (!IsValid(iTab) || strLabel.IsEmpty()) return FALSE;
    CSPTabInfo* pTab = Tab(iTab);
    // m_bSettingTabWndText stops a nested call from writing text back to the window. The nested
    // call still stores the label: the outer call sets the flag and calls SetWindowText, the pane
    // calls SetTabLabel again, the nested call skips this block and stores the text, and the outer
    // call then stores it again.
    if (!m_bSettingTabWndText && pTab->m_pWnd->GetSafeHwnd() != NULL) {
        CString strWndText;
        pTab->m_pWnd->GetWindowText(strWndText);
        if (strWndText != strLabel) {
            // The window hears its new name while the tab still has the old
            // one: a docking pane in a tabbed bar answers by renaming its
            // tab (this call again).
            m_bSettingTabWndText = TRUE;
            pTab->m_pWnd->SetWindowText(strLabel);
            m_bSettingTabWndText = FALSE;
            if (!IsValid(iTab) || Tab(iTab) != pTab) return FALSE;  // the window took its tab away
        }
    }
    pTab->m_strText = strLabel;
    if (m_ToolTip.GetSafeHwnd() != NULL) m_ToolTip.UpdateTipText(strLabel, this, pTab->m_uiTabID);
    if (GetSafeHwnd() != NULL) {
        RecalcLayout();
        Invalidate();
    }
    // The caption of a tabbed bar follows its active tab, whatever window
    // the tab holds.
    ISPTabDockingHost* pHost = GetSafeHwnd() != NULL ? dynamic_cast<ISPTabDockingHost*>(GetParent()) : NULL;
    // The host is told only when the renamed tab is the active one.
    if (pHost != NULL && iTab == m_iActiveTab) pHost->OnActiveTabRenamed(this);
    return TRUE;
}

UINT CSPBaseTabWnd::GetTabIcon(int iTab) const {
    // (UINT)-1 is returned for an invalid index. SetTabHicon stores the same value to show that
    // the tab draws an HICON rather than an image-list entry.
    return IsValid(iTab) ? Tab(iTab)->m_uiIcon : (UINT)-1;
}

BOOL CSPBaseTabWnd::SetTabIcon(int iTab, UINT uiIcon) {
    if (!IsValid(iTab)) return FALSE;
    CSPTabInfo* pTab = Tab(iTab);
    // Setting an image index drops any HICON the tab held.
    if (pTab->m_hIcon != NULL) ::DestroyIcon(pTab->m_hIcon);
    pTab->m_hIcon = NULL;
    pTab->m_uiIcon = uiIcon;
    return TRUE;
}

BOOL CSPBaseTabWnd::SetTabHicon(int iTab, HICON hIcon) {
    if (!IsValid(iTab)) return FALSE;
    CSPTabInfo* pTab = Tab(iTab);
    if (pTab->m_hIcon != NULL) ::DestroyIcon(pTab->m_hIcon);
    // A copy is stored so the caller keeps ownership of hIcon, and NULL clears the icon. The image
    // size then grows to at least the small system icon size so icons fit; it never shrinks here.
    pTab->m_hIcon = hIcon != NULL ? ::CopyIcon(hIcon) : NULL;
    pTab->m_uiIcon = (UINT)-1;
    m_sizeImage.cx = std::max<LONG>(m_sizeImage.cx, spGlobalData.sizeSmallIcon.cx);
    m_sizeImage.cy = std::max<LONG>(m_sizeImage.cy, spGlobalData.sizeSmallIcon.cy);
    return TRUE;
}

HICON CSPBaseTabWnd::GetTabHicon(int iTab) const {
    return IsValid(iTab) ? Tab(iTab)->m_hIcon : NULL;
}

COLORREF CSPBaseTabWnd::GetTabBkColor(int iTab) const {
    // (COLORREF)-1 is returned for an invalid index. It is also the constructor's default, meaning
    // no colour of the tab's own.
    return IsValid(iTab) ? Tab(iTab)->m_clrBack : (COLORREF)-1;
}

BOOL CSPBaseTabWnd::SetTabBkColor(int iTab, COLORREF color) {
    if (!IsValid(iTab)) return FALSE;
    Tab(iTab)->m_clrBack = color;
    return TRUE;
}

COLORREF CSPBaseTabWnd::GetTabTextColor(int iTab) const {
    return IsValid(iTab) ? Tab(iTab)->m_clrText : (COLORREF)-1;
}

BOOL CSPBaseTabWnd::SetTabTextColor(int iTab, COLORREF color) {
    if (!IsValid(iTab)) return FALSE;
    Tab(iTab)->m_clrText = color;
    return TRUE;
}

BOOL CSPBaseTabWnd::IsTabDetachable(int iTab) const {
    return IsValid(iTab) && Tab(iTab)->m_bIsDetachable;
}

BOOL CSPBaseTabWnd::SetTabDetachable(int iTab, BOOL bDetachable) {
    if (!IsValid(iTab)) return FALSE;
    // As in InsertTab, only a docking pane can be marked detachable.
    Tab(iTab)->m_bIsDetachable = bDetachable && SPClientHooks::IsDockingPane(Tab(iTab)->m_pWnd);
    return TRUE;
}

void CSPBaseTabWnd::SetActiveTabColor(COLORREF clr) {
    m_clrActiveTabBk = clr;
    // The brush is rebuilt on each call. Passing -1 makes GetActiveTabColor use COLOR_WINDOW.
    m_brActiveTab.DeleteObject();
    m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
}

void CSPBaseTabWnd::SetActiveTabTextColor(COLORREF clr) {
    m_clrActiveTabFg = clr;
}

COLORREF CSPBaseTabWnd::GetActiveTabColor() const {
    // -1 means follow the system colour, read on each call so later system colour changes are
    // picked up.
    return m_clrActiveTabBk == (COLORREF)-1 ? ::GetSysColor(COLOR_WINDOW) : m_clrActiveTabBk;
}

COLORREF CSPBaseTabWnd::GetActiveTabTextColor() const {
    return m_clrActiveTabFg == (COLORREF)-1 ? ::GetSysColor(COLOR_WINDOWTEXT) : m_clrActiveTabFg;
}

void CSPBaseTabWnd::SetTabBorderSize(int nTabBorderSize, BOOL bRepaint) {
    m_nTabBorderSize = nTabBorderSize;
    if (bRepaint && GetSafeHwnd() != NULL) {
        RecalcLayout();
        RedrawWindow();
    }
}

void CSPBaseTabWnd::HideSingleTab(BOOL bHide) {
    m_bHideSingleTab = bHide;
    if (GetSafeHwnd() != NULL) RecalcLayout();
}

void CSPBaseTabWnd::SetDrawOption(int nOption, BOOL bRedraw) {
    m_nDrawOption = nOption;
    // With bRedraw the window is invalidated with erase and frame redraw.
    if (bRedraw && GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// --- lookups ---------------------------------------------------------------

int CSPBaseTabWnd::GetTabFromPoint(CPoint& pt) const {
    // Returns the first visible tab whose rectangle contains pt, in client coordinates, or -1 when
    // there is none.
    for (int i = 0; i < m_iTabsNum; i++)
        if (Tab(i)->m_bVisible && Tab(i)->m_rect.PtInRect(pt)) return i;
    return -1;
}

int CSPBaseTabWnd::GetTabFromHwnd(HWND hwnd) const {
    // Compares raw HWNDs and includes hidden tabs. For a wrapped tab only the wrapper's HWND
    // matches.
    for (int i = 0; i < m_iTabsNum; i++)
        if (Tab(i)->m_pWnd->GetSafeHwnd() == hwnd) return i;
    return -1;
}

// The strip-wide fields are always filled. The per-tab fields are filled only for a valid index
// and are otherwise left as the caller set them.
void CSPBaseTabWnd::GetTabVisualInfo(int iTab, SPTabInfo& info) {
    info.pWnd = this;
    info.nLocation = m_location;
    info.bFlatTabs = IsFlatTab();
    info.bExtraStyle = GetExtraStyleFlag();
    info.nDrawOption = m_nDrawOption;
    // Any nonzero draw option turns mnemonics off.
    info.bNoMnemonics = m_nDrawOption != 0;
    info.iActiveTab = m_iActiveTab;
    info.sizeImage = m_sizeImage;
    info.himlImages = GetImageList();
    if (!IsValid(iTab)) return;
    const CSPTabInfo* pTab = Tab(iTab);
    info.strLabel = pTab->m_strText;
    info.clrBack = pTab->m_clrBack;
    info.clrText = pTab->m_clrText;
    // (UINT)-1 becomes image index -1.
    info.iImage = (int)pTab->m_uiIcon;
    info.hIcon = pTab->m_hIcon;
}

void CSPBaseTabWnd::NotifyChange(int iTab, LPARAM lParam) {
    CWnd* pParent = GetParent();
    // SendMessage is synchronous, so the parent handles the change before this returns.
    if (pParent != NULL) pParent->SendMessage(SP_WM_CHANGE_ACTIVE_TAB, (WPARAM)iTab, lParam);
}

void CSPBaseTabWnd::InvalidateTab(int iTab) {
    // An invalid index or a missing window is ignored, so callers can pass -1.
    if (IsValid(iTab) && GetSafeHwnd() != NULL) InvalidateRect(Tab(iTab)->m_rect);
}

// --- in-place renaming -----------------------------------------------------

BOOL CSPBaseTabWnd::StartRenameTab(int iTab) {
    // Renaming must be enabled. Any edit already open is closed first, so at most one exists.
    if (!m_bIsInPlaceEdit || !IsValid(iTab)) return FALSE;
    CloseRenameEdit();
    CRect rectEdit = Tab(iTab)->m_rect;
    AdjustRenameEditRect(rectEdit);
    m_pInPlaceEdit = new CEdit;
    // The edit uses control ID 1. If creation fails, the CEdit object is deleted and nothing
    // changes.
    if (!m_pInPlaceEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rectEdit, this, 1)) {
        delete m_pInPlaceEdit;
        m_pInPlaceEdit = NULL;
        return FALSE;
    }
    m_pInPlaceEdit->SetWindowText(Tab(iTab)->m_strText);
    m_pInPlaceEdit->SetFont(&spGlobalData.fontRegular);
    m_pInPlaceEdit->SetSel(0, -1);
    m_pInPlaceEdit->SetFocus();
    m_iEditedTab = iTab;
    // With capture, mouse messages come to the strip while the edit is open. PreTranslateMessage
    // forwards those inside the edit and closes the edit on clicks outside it.
    SetCapture();
    return TRUE;
}

// The new name must be non-empty, must pass the OnRenameTab veto, and must not be refused by the
// parent (a nonzero reply); only then does SetTabLabel store it. A FALSE from any step leaves the
// edit open.
BOOL CSPBaseTabWnd::RenameTab() {
    if (m_pInPlaceEdit == NULL || !IsValid(m_iEditedTab)) return FALSE;
    CString strName;
    m_pInPlaceEdit->GetWindowText(strName);
    if (strName.IsEmpty() || !OnRenameTab(m_iEditedTab, strName)) return FALSE;
    CWnd* pParent = GetParent();
    if (pParent != NULL &&
        pParent->SendMessage(SP_WM_ON_RENAME_TAB, (WPARAM)m_iEditedTab, (LPARAM)(LPCTSTR)strName) != 0)
        return FALSE;
    return SetTabLabel(m_iEditedTab, strName);
}

void CSPBaseTabWnd::CloseRenameEdit() {
    if (m_pInPlaceEdit == NULL) return;
    // The pointer is cleared before DestroyWindow, so a call reaching this method again during
    // destruction finds no edit and returns at once.
    CEdit* pEdit = m_pInPlaceEdit;
    m_pInPlaceEdit = NULL;
    m_iEditedTab = -1;
    pEdit->DestroyWindow();
    delete pEdit;
    // Capture is released only if this window still holds it.
    if (GetCapture() == this) ReleaseCapture();
}

BOOL CSPBaseTabWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_pInPlaceEdit != NULL) {
        if (pMsg->message == WM_KEYDOWN) {
            // Enter commits the name. If the rename fails, the beep sounds and the edit stays open
            // for another try.
            if (pMsg->wParam == VK_RETURN) {
                if (RenameTab()) CloseRenameEdit();
                else ::MessageBeep((UINT)-1);
                return TRUE;
            }
            if (pMsg->wParam == VK_ESCAPE) {
                CloseRenameEdit();
                return TRUE;
            }
            // Other keys return FALSE so they are dispatched normally to the edit.
            return FALSE;
        }
        if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
            // The coordinates in lParam are signed; the short casts keep negative values for
            // points left of or above the window. They are converted to the screen from the
            // message's own window, which may be the strip or the edit.
            CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
            ::ClientToScreen(pMsg->hwnd, &pt);
            CRect rectEdit;
            m_pInPlaceEdit->GetWindowRect(rectEdit);
            if (rectEdit.PtInRect(pt)) {
                m_pInPlaceEdit->ScreenToClient(&pt);
                // A message inside the edit is re-sent to it in the edit's own client coordinates,
                // because under capture it arrives addressed to the strip.
                m_pInPlaceEdit->SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
                return TRUE;
            }
            // Any mouse message other than a move that lands outside the edit ends editing without
            // saving. Moves outside are swallowed.
            if (pMsg->message != WM_MOUSEMOVE) CloseRenameEdit();
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// --- mouse: clicks and dragging along the strip ------------------------------

void CSPBaseTabWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bTabDrag) {
        // Swapping needs at least two tabs and m_bEnableTabSwap.
        if (IsPtInTabArea(point) && m_iTabsNum >= 2 && m_bEnableTabSwap) {
            const int iTab = GetTabFromPoint(point);
            if (iTab >= 0 && iTab != m_iActiveTab && IsValid(m_iActiveTab)) {
                const int iOld = m_iActiveTab;
                // The two records trade places rather than shifting the tabs between them. For
                // example, dragging active tab 1 onto tab 3 swaps 1 and 3, leaves tab 2 where it
                // is, and makes 3 active.
                SwapTabs(iOld, iTab);
                // The dragged tab goes on being the active one at its new place.
                m_iActiveTab = iTab;
                RecalcLayout();
                Invalidate();
                CRect rectTab = Tab(iTab)->m_rect;
                // After the swap, the tab's new rectangle may not lie under the cursor when widths
                // differ. The cursor is moved to the tab's left edge plus m_nDragOffset to keep
                // the same grab point; for example, a 10-pixel offset with a left edge at screen x
                // 200 puts the cursor at 210.
                if (!rectTab.PtInRect(point)) {
                    CPoint ptCursor(rectTab.left, point.y);
                    ClientToScreen(&ptCursor);
                    ptCursor.x += m_nDragOffset;
                    ::SetCursorPos(ptCursor.x, ptCursor.y);
                }
            }
        } else if (!IsPtInTabArea(point)) {
            // Out of the strip the tab's pane leaves for a floating frame,
            // which goes on with the drag.
            HWND hWnd = m_hWnd;
            // Mode 1 detaches only after the drag threshold is passed. The handle is saved because
            // detaching may destroy this window, so EndDrag runs only if the window still exists.
            if (DetachTab(1, -1) && ::IsWindow(hWnd)) EndDrag();
        }
        return;
    }
    int iHot = GetTabFromPoint(point);
    // While a tab is pressed in activate-on-release mode, only the pressed tab can be hot.
    if (m_iPressed >= 0 && iHot != m_iPressed) iHot = -1;
    if (iHot != m_iHighlighted) {
        const int iOld = m_iHighlighted;
        m_iHighlighted = iHot;
        if (m_bHotTracking) {
            InvalidateTab(iOld);
            InvalidateTab(iHot);
        }
        // Capture is held while a tab is hot, so leaving the strip still arrives here with iHot -1
        // and clears the highlight. It is released only when nothing is hot or pressed.
        if (iHot >= 0 && GetCapture() != this) SetCapture();
        else if (iHot < 0 && m_iPressed < 0 && GetCapture() == this) ReleaseCapture();
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CSPBaseTabWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    const int iTab = GetTabFromPoint(point);
    if (iTab >= 0) {
        // In activate-on-release mode the press is only recorded. OnLButtonUp activates the tab if
        // the button is released over the same tab.
        if (m_bActivateOnBtnUp) {
            m_iPressed = iTab;
        } else {
            // Activation needs the point to be both on a tab and inside the tab area.
            if (iTab != m_iActiveTab && IsPtInTabArea(point) && SetActiveTab(iTab)) NotifyChange(iTab, 0);
            m_iHighlighted = -1;
            if (GetCapture() == this) ReleaseCapture();
        }
        // The drag always starts from the active tab, which in activate-on-release mode may not be
        // the pressed one. The start is saved in screen coordinates for DetachTab's threshold, and
        // m_iTabBeforeDrag lets OnLButtonUp tell whether the tab moved.
        if (IsValid(m_iActiveTab)) {
            SetCapture();
            m_bTabDrag = TRUE;
            AfxGetSystemCalls().pfnGetCursorPos(&m_ptDragStart);
            m_iTabBeforeDrag = m_iActiveTab;
            CRect rectTab = Tab(m_iActiveTab)->m_rect;
            ClientToScreen(rectTab);
            CPoint ptScreen = point;
            ClientToScreen(&ptScreen);
            // This is the distance from the tab's left edge to the press point, which OnMouseMove
            // reuses after a swap.
            m_nDragOffset = ptScreen.x - rectTab.left;
        }
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

// Safe to call repeatedly: it only clears the flags and releases capture that this window holds.
void CSPBaseTabWnd::EndDrag() {
    m_bTabDrag = FALSE;
    m_iTabBeforeDrag = -1;
    if (GetCapture() == this) ReleaseCapture();
}

void CSPBaseTabWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    // The parent receives the old index as WPARAM and the new index as LPARAM, and only when the
    // drag changed the active index. For example, dragging from 1 to 3 sends (1, 3).
    if (m_bTabDrag && m_iTabBeforeDrag >= 0 && m_iActiveTab != m_iTabBeforeDrag) {
        CWnd* pParent = GetParent();
        if (pParent != NULL) pParent->SendMessage(SP_WM_ON_MOVE_TAB, (WPARAM)m_iTabBeforeDrag, (LPARAM)m_iActiveTab);
        // The frame of a tabbed docking bar hears that its tabs were reordered.
        if (dynamic_cast<ISPTabDockingHost*>(pParent) != NULL) {
            CFrameWnd* pFrame = SPGetParentFrame(pParent);
            if (pFrame != NULL) pFrame->SendMessage(SP_WM_ON_MOVE_TAB, (WPARAM)m_iTabBeforeDrag, (LPARAM)m_iActiveTab);
        }
    }
    EndDrag();
    // Releasing over the pressed tab activates it; releasing elsewhere cancels. Either way the
    // pressed and hot state is cleared and the tab repainted.
    if (m_bActivateOnBtnUp && m_iPressed >= 0) {
        const int iPressed = m_iPressed;
        if (GetTabFromPoint(point) == iPressed && iPressed != m_iActiveTab && SetActiveTab(iPressed))
            NotifyChange(iPressed, 0);
        m_iPressed = -1;
        m_iHighlighted = -1;
        InvalidateTab(iPressed);
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CSPBaseTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A double-click on the active tab with renaming enabled opens the edit. It first ends the
    // drag that the double-click's first press started.
    if (m_bIsInPlaceEdit && IsValid(m_iActiveTab) && GetTabFromPoint(point) == m_iActiveTab) {
        EndDrag();
        StartRenameTab(m_iActiveTab);
        return;
    }
    if (m_bIsInPlaceEdit) {
        CWnd::OnLButtonDblClk(nFlags, point);
        return;
    }
    // When FindTargetWnd returns NULL for the point, the drag is ended and the tab is passed to
    // the host with mode 2.
    if (FindTargetWnd(point) == NULL) {
        EndDrag();
        DetachTab(2, -1);
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

BOOL CSPBaseTabWnd::DetachTab(int nMode, int iTab) {
    // The index first goes through GetTabIndex; the callers in this class pass -1.
    iTab = GetTabIndex(iTab);
    if (!IsValid(iTab) || !Tab(iTab)->m_bIsDetachable) return FALSE;
    ISPTabDockingHost* pHost = dynamic_cast<ISPTabDockingHost*>(GetParent());
    if (pHost == NULL) return FALSE;
    if (nMode == 1) {
        CPoint pt;
        AfxGetSystemCalls().pfnGetCursorPos(&pt);
        // Mode 1 does nothing until the cursor has moved the system drag distance from the press
        // point on either axis. For example, with SM_CXDRAG and SM_CYDRAG both 4, a move of 3
        // right and 2 down returns FALSE and the drag goes on.
        if (abs(pt.x - m_ptDragStart.x) < ::GetSystemMetrics(SM_CXDRAG) &&
            abs(pt.y - m_ptDragStart.y) < ::GetSystemMetrics(SM_CYDRAG))
            return FALSE;
    }
    // The host may destroy this window (its last tab left): nothing of it
    // is touched afterwards.
    HWND hWndParent = ::GetParent(m_hWnd);
    if (!pHost->DetachTabWnd(this, iTab, nMode)) return FALSE;
    // After a mode 2 detach the former parent, if it still exists, is sent WM_IDLEUPDATECMDUI so
    // its command UI refreshes.
    if (nMode == 2 && ::IsWindow(hWndParent)) ::SendMessage(hWndParent, WM_IDLEUPDATECMDUI, TRUE, 0);
    return TRUE;
}

void CSPBaseTabWnd::OnCancelMode() {
    // Losing the mode drops the hover highlight, closes any open rename without saving, and ends a
    // drag.
    CWnd::OnCancelMode();
    m_iHighlighted = -1;
    CloseRenameEdit();
    EndDrag();
}

// --- the saved tab layout --------------------------------------------------

void CSPBaseTabWnd::Serialize(CArchive& ar) {
    // The record order is the count, then for each tab its label, visibility, control ID (0 when
    // the window has no handle), detachable flag, text colour and background colour, followed by
    // the active index and the location. Every field except the label is a DWORD, and loading must
    // read the same order.
    if (ar.IsStoring()) {
        ar << (DWORD)m_iTabsNum;
        for (int i = 0; i < m_iTabsNum; i++) {
            const CSPTabInfo* pTab = Tab(i);
            ar << pTab->m_strText;
            ar << (DWORD)pTab->m_bVisible;
            ar << (DWORD)(pTab->m_pWnd->GetSafeHwnd() != NULL ? pTab->m_pWnd->GetDlgCtrlID() : 0);
            ar << (DWORD)pTab->m_bIsDetachable;
            ar << (DWORD)pTab->m_clrText;
            ar << (DWORD)pTab->m_clrBack;
        }
        ar << (DWORD)m_iActiveTab;
        // The location is read back into m_dwRestoredOption; loading does not apply it.
        ar << (DWORD)m_location;
        return;
    }
    // Read into a list of its own: a layout cut short throws before
    // anything this window keeps has changed.
    CArray<CSPRestoredTabInfo, const CSPRestoredTabInfo&> arRead;
    DWORD dwCount = 0;
    ar >> dwCount;
    for (DWORD i = 0; i < dwCount; i++) {
        CSPRestoredTabInfo tab;
        DWORD dwVisible = 0, dwID = 0, dwDetachable = 0, dwText = 0, dwBack = 0;
        ar >> tab.m_strText >> dwVisible >> dwID >> dwDetachable >> dwText >> dwBack;
        tab.m_bVisible = (BOOL)dwVisible;
        tab.m_nControlBarID = dwID;
        tab.m_bDetachable = (BOOL)dwDetachable;
        tab.m_clrText = dwText;
        tab.m_clrBack = dwBack;
        arRead.Add(tab);
    }
    DWORD dwActive = 0, dwOption = 0;
    ar >> dwActive >> dwOption;
    // The restored list is replaced only after every record has been read.
    m_arTabsRestored.RemoveAll();
    for (int i = 0; i < arRead.GetSize(); i++) m_arTabsRestored.Add(arRead[i]);
    // The active index is kept as saved; ApplyRestoredTabInfo checks it against the tabs.
    m_nRestoredActiveTab = (int)dwActive;
    m_dwRestoredOption = dwOption;
}

// With bUseTabIndexes the matched tabs are also reordered into the saved order.
void CSPBaseTabWnd::ApplyRestoredTabInfo(BOOL bUseTabIndexes) {
    // A pane the layout names but no tab holds is brought in first, by the
    // tabbed pane that holds this window.
    ISPTabDockingHost* pHost = dynamic_cast<ISPTabDockingHost*>(GetParent());
    for (int i = 0; pHost != NULL && i < m_arTabsRestored.GetSize(); i++) {
        const UINT nID = m_arTabsRestored[i].m_nControlBarID;
        BOOL bHeld = FALSE;
        for (int j = 0; j < m_iTabsNum && !bHeld; j++) {
            CWnd* pWnd = Tab(j)->m_pWnd;
            // A tab holds a pane when its window has a handle and its control ID equals the saved
            // ID.
            bHeld = pWnd->GetSafeHwnd() != NULL && (UINT)pWnd->GetDlgCtrlID() == nID;
        }
        // IDs 0 (no handle when saved) and -1 are skipped. The host is asked once for each other
        // ID that no tab holds.
        if (!bHeld && nID != 0 && nID != (UINT)-1) pHost->AttachRestoredBar(this, nID);
    }
    // Ids that name none of the tabs' windows are skipped: the window may
    // have gone since the layout was saved.
    int iPlace = 0;
    for (int i = 0; i < m_arTabsRestored.GetSize(); i++) {
        const CSPRestoredTabInfo& restored = m_arTabsRestored[i];
        int iTab = -1;
        for (int j = 0; j < m_iTabsNum && iTab < 0; j++) {
            CWnd* pWnd = Tab(j)->m_pWnd;
            if (pWnd->GetSafeHwnd() != NULL && (UINT)pWnd->GetDlgCtrlID() == restored.m_nControlBarID) iTab = j;
        }
        if (iTab < 0) continue;
        CSPTabInfo* pTab = Tab(iTab);
        // An empty saved label keeps the current one.
        if (!restored.m_strText.IsEmpty()) pTab->m_strText = restored.m_strText;
        pTab->m_bVisible = restored.m_bVisible;
        pTab->m_clrText = restored.m_clrText;
        pTab->m_clrBack = restored.m_clrBack;
        // As in InsertTab, only a docking pane stays detachable.
        pTab->m_bIsDetachable = restored.m_bDetachable && SPClientHooks::IsDockingPane(pTab->m_pWnd);
        // Matched tabs are placed at 0, 1, 2 and so on in saved order, and m_iActiveTab follows
        // the active record through each swap. For example, with tabs A at 0 (active) and B at 1
        // and a saved order of B then A, B is swapped to 0 and the active index becomes 1, still
        // on A.
        if (bUseTabIndexes) {
            if (iTab != iPlace) {
                if (m_iActiveTab == iTab) m_iActiveTab = iPlace;
                else if (m_iActiveTab == iPlace) m_iActiveTab = iTab;
                SwapTabs(iTab, iPlace);
            }
            iPlace++;
        }
    }
    const int iActive = m_nRestoredActiveTab;
    // An index the layout no longer fits (or one the window refuses) gives
    // the first tab.
    if (iActive != m_iActiveTab || !IsValid(iActive)) {
        // SetActiveTab is skipped when the saved index is already active and valid. For example, a
        // saved index of 5 with three tabs activates tab 0.
        if (!IsValid(iActive) || !SetActiveTab(iActive)) SetActiveTab(0);
    }
    // Layout runs only when the window exists.
    if (GetSafeHwnd() != NULL) RecalcLayout();
}
