// SPBaseTabbedBar.cpp - the tabbed docking pane's tabs, records and way
// through docking, floating and auto-hide.
#include "SPBaseTabbedBar.h"
#include <algorithm>
using std::max;
using std::min;
#include "SPAutoHideToolBar.h"
#include "SPDockBar.h"
#include "SPDockManager.h"
#include "SPDockingCBWrapper.h"
#include "SPDockingUtils.h"
#include "SPMiniFrameWnd.h"
#include "SPMultiMiniFrameWnd.h"
#include "SPSlider.h"

// Gives the class run-time type data, which the DYNAMIC_DOWNCAST and IsKindOf checks in this file
// use to tell a dropped or restored tabbed bar apart from a plain pane.
IMPLEMENT_DYNAMIC(CSPBaseTabbedBar, CSPDockingControlBar)

BEGIN_MESSAGE_MAP(CSPBaseTabbedBar, CSPDockingControlBar)
ON_WM_SIZE()
ON_WM_NCDESTROY()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_REGISTERED_MESSAGE(SP_WM_CHANGE_ACTIVE_TAB, OnChangeActiveTab)
END_MESSAGE_MAP()

CSPBaseTabbedBar::CSPBaseTabbedBar(BOOL bAutoDestroy)
    : m_bAutoDestroy(bAutoDestroy), m_pTabWnd(NULL), m_bSetCaptionTextToTabName(TRUE) {
    // A tabbed bar may dock against any side of the frame.
    m_dwEnabledAlignment = CBRS_ALIGN_ANY;
    m_bRecentVisibleState = FALSE;
    // The wrapper's own registration may not be linked into a program that
    // never names it; a tabbed bar's tab window still wraps with it.
    if (SPClientHooks::pDefaultTabWrapperClass == NULL)
        SPClientHooks::pDefaultTabWrapperClass = RUNTIME_CLASS(CSPDockingCBWrapper);
}

// The tab window belongs to the bar. OnNcDestroy deletes it and sets the pointer to NULL, so this
// delete only acts when the window was never destroyed; deleting NULL does nothing.
CSPBaseTabbedBar::~CSPBaseTabbedBar() { delete m_pTabWnd; }

// --- tabs ---------------------------------------------------------------------------------------

void CSPBaseTabbedBar::UpdateCaptionFromActiveTab() {
    // Nothing is done without a tab window, or when the caption is set not to follow the tabs.
    if (m_pTabWnd == NULL || !m_bSetCaptionTextToTabName) return;
    CString strLabel;
    // The caption changes only when the tab window gives a label for its active tab. Comparing
    // with the current text first skips a needless SetWindowText when the label is unchanged.
    if (m_pTabWnd->GetTabLabel(m_pTabWnd->GetActiveTab(), strLabel)) {
        CString strOld;
        GetWindowText(strOld);
        if (strOld != strLabel) SetWindowText(strLabel);
    }
}

BOOL CSPBaseTabbedBar::ActivateTab(int iTab) {
    // A refused index leaves the caption and the OnActiveTabChanged hook untouched and returns
    // FALSE.
    if (m_pTabWnd == NULL || !m_pTabWnd->SetActiveTab(iTab)) return FALSE;
    UpdateCaptionFromActiveTab();
    // The caption is updated before the hook runs, so an override of OnActiveTabChanged already
    // sees the new caption.
    OnActiveTabChanged(iTab);
    return TRUE;
}

BOOL CSPBaseTabbedBar::AddTab(CWnd* pNewBar, BOOL bVisible, BOOL bSetActive, BOOL bDetachable) {
    // Rejects a missing or uncreated window, a bar without a tab window, and the bar itself, which
    // cannot be its own tab.
    if (pNewBar == NULL || pNewBar->GetSafeHwnd() == NULL || m_pTabWnd == NULL || pNewBar == this) return FALSE;
    CSPBaseTabbedBar* pOther = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pNewBar);
    if (pOther != NULL) {
        // A dropped tabbed bar hands over its tabs in their order and goes.
        CSPBaseTabWnd* pOtherTabs = pOther->GetTabWnd();
        // Asked once, before any move, so that every moved pane's record copy gets the same
        // in-mini-frame flag.
        const BOOL bInMiniFrame = GetParentMiniFrame(TRUE) != NULL;
        struct Moved {
            CWnd* pWnd;
            BOOL bVisible, bDetachable;
        };
        // The other bar's tabs are listed first and moved afterwards, so the walk over its tab
        // window does not run while its windows are being reparented into this one.
        CArray<Moved, const Moved&> arMoved;
        for (int i = 0; pOtherTabs != NULL && i < pOtherTabs->GetTabsNum(); i++) {
            Moved m = {pOtherTabs->GetTabWnd(i), pOtherTabs->IsTabVisible(i), pOtherTabs->IsTabDetachable(i)};
            // Tabs whose window no longer exists are left out.
            if (m.pWnd->GetSafeHwnd() != NULL) arMoved.Add(m);
        }
        for (int i = 0; i < arMoved.GetSize(); i++) {
            CSPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CSPBaseControlBar, arMoved[i].pWnd);
            if (pBar != NULL) pBar->ShowCaption(FALSE);
            // Each tab keeps its visibility and detachable state, and a visible tab is also made
            // active. After the loop the last visible moved tab is active: moving A (visible), B
            // (hidden) and C (visible) leaves C active.
            AddTab(arMoved[i].pWnd, arMoved[i].bVisible, arMoved[i].bVisible, arMoved[i].bDetachable);
            CSPControlBar* pControlBar = DYNAMIC_DOWNCAST(CSPControlBar, arMoved[i].pWnd);
            // Each moved pane takes a copy of the dropped bar's recent dock record, passed the
            // flag for whether this bar floats.
            if (pControlBar != NULL) pControlBar->m_recentDockInfo.CopyFrom(bInMiniFrame, pOther->m_recentDockInfo);
        }
        // The other tab window is emptied before DestroyWindow, so the destroyed bar no longer
        // lists the moved windows as its tabs.
        if (pOtherTabs != NULL) pOtherTabs->RemoveAllTabs();
        pOther->DestroyWindow();
        return FALSE;
    }

    CSPControlBar* pControlBar = DYNAMIC_DOWNCAST(CSPControlBar, pNewBar);
    if (pControlBar != NULL) {
        CWnd* pOldParent = pControlBar->GetParent();
        // The before and after hooks bracket SetParent. The old parent is read first because the
        // after hook needs it, and GetParent no longer returns it once SetParent has run.
        pControlBar->OnBeforeChangeParent(m_pTabWnd, TRUE);
        pControlBar->SetParent(m_pTabWnd);
        pControlBar->OnAfterChangeParent(pOldParent);
        // The tab strip shows the pane's label, so the pane's own caption is hidden.
        pControlBar->ShowCaption(FALSE);
    } else if (pNewBar->GetParent() != m_pTabWnd) {
        pNewBar->SetParent(m_pTabWnd);
    }
    CString strLabel;
    pNewBar->GetWindowText(strLabel);
    const int nBefore = m_pTabWnd->GetTabsNum();
    m_pTabWnd->AddTab(pNewBar, strLabel, (UINT)-1, bDetachable);
    const int iTab = m_pTabWnd->GetTabsNum() - 1;
    // Success is judged by the count. With 3 tabs before and still 3 after, iTab is 2, which is
    // below 3, so the call fails before the icon or state of an existing tab is touched.
    if (iTab < nBefore) return FALSE;  // the tab window refused the window
    // The tab takes the window's small icon; a window with none gives NULL.
    HICON hIcon = (HICON)pNewBar->SendMessage(WM_GETICON, ICON_SMALL, 0);
    m_pTabWnd->SetTabHicon(iTab, hIcon);
    m_pTabWnd->SetTabDetachable(iTab, bDetachable);
    // A hidden tab is hidden in the strip and as a window, and bSetActive then has no effect.
    if (!bVisible) {
        m_pTabWnd->ShowTab(iTab, FALSE, TRUE, FALSE);
        pNewBar->ShowWindow(SW_HIDE);
    } else if (bSetActive) {
        ActivateTab(iTab);
    }
    // The caption is this bar's window text, so it is only set once the bar's window exists.
    if (GetSafeHwnd() != NULL) UpdateCaptionFromActiveTab();
    return TRUE;
}

BOOL CSPBaseTabbedBar::DetachControlBar(CWnd* pBar, int nMethod, BOOL bHide, int /*nDockMethod*/) {
    if (pBar == NULL || m_pTabWnd == NULL) return FALSE;
    // The tab is found by window handle. A window that is not a tab here gives -1 and the call
    // fails.
    const int iTab = m_pTabWnd->GetTabFromHwnd(pBar->GetSafeHwnd());
    if (iTab < 0) return FALSE;
    CString strText;
    pBar->GetWindowText(strText);
    // A window without text takes its tab's label, so it still has a caption once it is out of the
    // tab.
    if (strText.IsEmpty() && m_pTabWnd->GetTabLabel(iTab, strText)) pBar->SetWindowText(strText);
    m_pTabWnd->RemoveTab(iTab, TRUE);
    // During a mouse drag, a synthetic button-up ends the tab window's own mouse handling before
    // the pane is moved out.
    if (nMethod == SP_DM_MOUSE) m_pTabWnd->SendMessage(WM_LBUTTONUP, 0, 0);

    CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pBar);
    // Recorded for every docking pane, whichever way it then leaves.
    if (pPane != NULL) pPane->StoreRecentTabRelatedInfo();
    // With SP_DM_SHOW the pane first tries a multi-bar floating frame. It uses the one this bar
    // floats in, or else the one it was last in. The second is used only when a default slider
    // exists, that frame's window still exists and it accepts the pane.
    if (nMethod == SP_DM_SHOW && pPane != NULL) {
        CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, GetParentMiniFrame(TRUE));
        if (pMulti != NULL) {
            pMulti->RedockControlBar(pPane);
            return TRUE;
        }
        CSPMultiMiniFrameWnd* pRecent = DYNAMIC_DOWNCAST(
            CSPMultiMiniFrameWnd, CWnd::FromHandlePermanent(pPane->m_recentDockInfo.m_hRecentMiniFrame));
        if (GetDefaultSlider() != NULL && pRecent != NULL && ::IsWindow(pRecent->GetSafeHwnd()) &&
            pRecent->AddRecentControlBar(pPane))
            return TRUE;
    }
    // Otherwise the pane floats at its recorded floating rectangle, shown unless bHide. A window
    // that is not a control bar is removed from the tab but not floated, and the call returns
    // FALSE.
    CSPControlBar* pControlBar = DYNAMIC_DOWNCAST(CSPControlBar, pBar);
    if (pControlBar == NULL) return FALSE;
    pControlBar->ShowCaption(TRUE);
    pControlBar->ShowWindow(SW_SHOW);
    pControlBar->FloatControlBar(pControlBar->m_recentDockInfo.m_rectRecentFloatingRect, nMethod, !bHide);
    return TRUE;
}

BOOL CSPBaseTabbedBar::FloatTab(CWnd* pBar, int nDockMethod) {
    if (pBar == NULL || m_pTabWnd == NULL) return FALSE;
    const int iTab = m_pTabWnd->GetTabFromHwnd(pBar->GetSafeHwnd());
    if (iTab < 0) return FALSE;
    // FloatTab only turns a window into its tab index and hands the work to DetachTabWnd.
    return DetachTabWnd(m_pTabWnd, iTab, nDockMethod);
}

BOOL CSPBaseTabbedBar::DetachTabWnd(CSPBaseTabWnd* pTabWnd, int iTab, int nMode) {
    // Only calls about this bar's own tab window are answered.
    if (pTabWnd != m_pTabWnd || m_pTabWnd == NULL) return FALSE;
    CWnd* pWnd = m_pTabWnd->GetTabWnd(iTab);
    CSPControlBar* pBar = DYNAMIC_DOWNCAST(CSPControlBar, pWnd);
    // Only a pane that may float and knows where it floated leaves its tab.
    if (pBar == NULL || !pBar->CanFloat() || !m_pTabWnd->IsTabDetachable(iTab)) return FALSE;
    if (!DetachControlBar(pBar, nMode, FALSE, SP_DM_SHOW)) return FALSE;
    // Checked again because the detach may leave this bar without a window or a tab window.
    if (GetSafeHwnd() != NULL && m_pTabWnd != NULL) {
        m_pTabWnd->RecalcLayout();
        UpdateCaptionFromActiveTab();
    }
    return TRUE;
}

BOOL CSPBaseTabbedBar::RemoveTab(CWnd* pBar) {
    if (pBar == NULL || m_pTabWnd == NULL) return FALSE;
    const int iTab = m_pTabWnd->GetTabFromHwnd(pBar->GetSafeHwnd());
    if (iTab < 0 || iTab >= m_pTabWnd->GetTabsNum()) return FALSE;
    m_pTabWnd->RemoveTab(iTab, TRUE);
    // While tabs remain, the caption follows the new active tab and the call returns TRUE.
    if (m_pTabWnd->GetTabsNum() > 0) {
        UpdateCaptionFromActiveTab();
        return TRUE;
    }
    // A bar whose tabs cannot be detached is only hidden when empty, and stays alive.
    if (!CanDetachTabs()) {
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    // An empty bar leaves its floating frame or its dock and then destroys itself. FALSE tells the
    // caller the bar is gone.
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame != NULL)
        pMiniFrame->RemoveControlBar(this);
    else
        UnDockControlBar(FALSE);
    DestroyWindow();
    return FALSE;
}

void CSPBaseTabbedBar::ShowTab(CWnd* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate) {
    if (pBar == NULL || m_pTabWnd == NULL) return;
    const int iTab = m_pTabWnd->GetTabFromHwnd(pBar->GetSafeHwnd());
    if (iTab < 0) return;
    // The tab window is passed !bDelay, the opposite sense of this method's flag.
    m_pTabWnd->ShowTab(iTab, bShow, !bDelay, bActivate);
    if (!bShow) pBar->ShowWindow(SW_HIDE);
    UpdateCaptionFromActiveTab();
    // The bar is shown while any tab is visible. Hiding the only visible one of three tabs hides
    // the bar itself.
    ShowControlBar(m_pTabWnd->GetVisibleTabsNum() > 0, bDelay, bActivate);
}

CWnd* CSPBaseTabbedBar::FindBarByID(UINT uBarID) const {
    for (int i = 0; m_pTabWnd != NULL && i < m_pTabWnd->GetTabsNum(); i++) {
        CWnd* pWnd = m_pTabWnd->GetTabWnd(i);
        // Returns the first tab whose window exists and has that control id, or NULL when none has
        // it.
        if (pWnd->GetSafeHwnd() != NULL && (UINT)pWnd->GetDlgCtrlID() == uBarID) return pWnd;
    }
    return NULL;
}

CWnd* CSPBaseTabbedBar::GetTabBar(int nTabNum, BOOL bUnwrap) const {
    // An index out of range, or a bar without a tab window, gives NULL.
    if (m_pTabWnd == NULL || nTabNum < 0 || nTabNum >= m_pTabWnd->GetTabsNum()) return NULL;
    return bUnwrap ? m_pTabWnd->GetTabWndNoWrapper(nTabNum) : m_pTabWnd->GetTabWnd(nTabNum);
}

CWnd* CSPBaseTabbedBar::GetFirstVisibleTab(int& iTabNum) const {
    // Set before the call, so the caller gets -1 even when there is no tab window.
    iTabNum = -1;
    return m_pTabWnd != NULL ? m_pTabWnd->GetFirstVisibleTab(iTabNum) : NULL;
}

void CSPBaseTabbedBar::ApplyRestoredTabInfo() {
    if (m_pTabWnd != NULL) m_pTabWnd->ApplyRestoredTabInfo(FALSE);
}

void CSPBaseTabbedBar::OnActiveTabRenamed(CSPBaseTabWnd* pTabWnd) {
    if (pTabWnd != m_pTabWnd || !m_bSetCaptionTextToTabName || GetSafeHwnd() == NULL) return;
    UpdateCaptionFromActiveTab();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

void CSPBaseTabbedBar::AttachRestoredBar(CSPBaseTabWnd* pTabWnd, UINT nBarID) {
    if (pTabWnd != m_pTabWnd) return;
    CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(GetDockSite());
    if (pDockManager == NULL) return;
    // The pane is found by id through the dock manager. Missing ids, this bar and any tabbed bar
    // are skipped, so a restore never puts a tabbed bar inside another.
    CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pDockManager->FindBarByID(nBarID, TRUE));
    if (pPane == NULL || pPane == this || pPane->IsKindOf(RUNTIME_CLASS(CSPBaseTabbedBar))) return;
    CSPBaseTabbedBar* pHolder = pPane->GetParentTabbedBar();
    if (pHolder == this) return;
    // A pane that is still a tab of another tabbed bar is taken out of that bar first. It moves to
    // this bar's parent, its floating style is cleared and it is shown, and only then is it
    // undocked.
    if (pHolder != NULL) {
        pHolder->GetTabWnd()->RemoveTab(pHolder->GetTabWnd()->GetTabFromHwnd(pPane->GetSafeHwnd()), TRUE);
        pPane->SetParent(GetParent());
        pPane->SetControlBarStyle(pPane->GetControlBarStyle() & ~CBRS_FLOATING);
        pPane->ShowWindow(SW_SHOW);
    }
    // Auto-hide is switched off and the pane undocked, so it is added here as a visible,
    // detachable tab that is not made active.
    if (pPane->IsAutoHideMode()) pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, FALSE);
    pPane->UnDockControlBar(TRUE);
    AddTab(pPane, TRUE, FALSE, TRUE);
}

// --- records ------------------------------------------------------------------------------------

void CSPBaseTabbedBar::Serialize(CArchive& ar) {
    // The base fields come first, then the auto-destroy flag as an int. Reading follows the same
    // order, and any nonzero int reads as TRUE.
    CSPDockingControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (int)m_bAutoDestroy;
    } else {
        int nAutoDestroy = 0;
        ar >> nAutoDestroy;
        m_bAutoDestroy = nAutoDestroy != 0;
    }
}

void CSPBaseTabbedBar::SerializeTabWnd(CArchive& ar) {
    if (m_pTabWnd != NULL) m_pTabWnd->Serialize(ar);
}

void CSPBaseTabbedBar::SaveSiblingBarIDs(CArchive& ar) {
    // Nothing is written when loading or for an empty bar. Otherwise the count comes first, then
    // one id per tab: tabs with ids 100 and 200 write 2, 100, 200. A tab without a window writes
    // 0.
    if (!ar.IsStoring() || m_pTabWnd == NULL || m_pTabWnd->GetTabsNum() < 1) return;
    const int n = m_pTabWnd->GetTabsNum();
    ar << n;
    for (int i = 0; i < n; i++) {
        CWnd* pWnd = m_pTabWnd->GetTabWnd(i);
        ar << (int)(pWnd->GetSafeHwnd() != NULL ? pWnd->GetDlgCtrlID() : 0);
    }
}

void CSPBaseTabbedBar::LoadSiblingBarIDs(CArchive& ar, CList<UINT, UINT>& lstBarIDs) {
    if (ar.IsStoring()) return;
    int nCount = 0;
    ar >> nCount;
    // A count above m_nMaxSiblingIDs throws before any id is read. A zero or negative count reads
    // nothing. The ids are appended after any already in the list.
    if (nCount > m_nMaxSiblingIDs) AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < nCount; i++) {
        UINT nID = 0;
        ar >> nID;
        lstBarIDs.AddTail(nID);
    }
}

BOOL CSPBaseTabbedBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    // The bar's own state is saved first. The first failing tab stops the save, and later tabs are
    // not written.
    if (!CSPDockingControlBar::SaveState(lpszProfileName, nIndex, uiID)) return FALSE;
    for (int i = 0; m_pTabWnd != NULL && i < m_pTabWnd->GetTabsNum(); i++) {
        CSPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CSPBaseControlBar, m_pTabWnd->GetTabWnd(i));
        if (pBar != NULL && !pBar->SaveState(lpszProfileName, nIndex, uiID)) return FALSE;
    }
    return TRUE;
}

BOOL CSPBaseTabbedBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    // Failures of the base load and of each tab are ignored, and the answer is always TRUE.
    CSPDockingControlBar::LoadState(lpszProfileName, nIndex, uiID);
    for (int i = 0; m_pTabWnd != NULL && i < m_pTabWnd->GetTabsNum(); i++) {
        CSPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CSPBaseControlBar, m_pTabWnd->GetTabWnd(i));
        if (pBar != NULL) pBar->LoadState(lpszProfileName, nIndex, uiID);
    }
    return TRUE;
}

// --- docking, floating, auto-hide ---------------------------------------------------------------

HICON CSPBaseTabbedBar::GetBarIcon(BOOL bBig) {
    // The bar's own icon comes first. If it has none, the active tab window's icon is used.
    HICON hIcon = (HICON)SendMessage(WM_GETICON, bBig ? ICON_BIG : ICON_SMALL, 0);
    if (hIcon == NULL && m_pTabWnd != NULL && m_pTabWnd->GetActiveWnd() != NULL)
        hIcon = (HICON)m_pTabWnd->GetActiveWnd()->SendMessage(WM_GETICON, bBig ? ICON_BIG : ICON_SMALL, 0);
    return hIcon;
}

BOOL CSPBaseTabbedBar::FloatControlBar(CRect rectFloat, int nDockMethod, bool bShow) {
    if (!CSPDockingControlBar::FloatControlBar(rectFloat, nDockMethod, bShow)) return FALSE;
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    // Once floating, the mini frame takes the active tab's small icon, which may be NULL.
    if (pMiniFrame != NULL && m_pTabWnd != NULL && m_pTabWnd->GetActiveWnd() != NULL) {
        HICON hIcon = (HICON)m_pTabWnd->GetActiveWnd()->SendMessage(WM_GETICON, ICON_SMALL, 0);
        pMiniFrame->SetIcon(hIcon, FALSE);
    }
    return TRUE;
}

void CSPBaseTabbedBar::RecalcLayout() {
    CSPDockingControlBar::RecalcLayout();
    // The tab window is laid out after the base layout has run.
    if (m_pTabWnd->GetSafeHwnd() != NULL) m_pTabWnd->RecalcLayout();
}

void CSPBaseTabbedBar::StoreRecentDockInfo() {
    // Every docking pane tab records its tab state before the bar records its own recent dock
    // info.
    for (int i = 0; m_pTabWnd != NULL && i < m_pTabWnd->GetTabsNum(); i++) {
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, m_pTabWnd->GetTabWnd(i));
        if (pPane != NULL) pPane->StoreRecentTabRelatedInfo();
    }
    CSPDockingControlBar::StoreRecentDockInfo();
}

void CSPBaseTabbedBar::TakeOutPaneTabs(CObList& lstPanes) {
    CFrameWnd* pDockSite = GetDockSite();
    // Walks from last to first, so removing tab i does not shift the tabs still to be visited.
    // AddHead restores the order: tabs A, B, C are taken as C, B, A and end up listed A, B, C.
    for (int i = m_pTabWnd != NULL ? m_pTabWnd->GetTabsNum() - 1 : -1; i >= 0; i--) {
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, m_pTabWnd->GetTabWnd(i));
        // Hidden tabs, tabs that cannot be detached, and windows that are not docking panes stay
        // in the bar.
        if (pPane == NULL || !m_pTabWnd->IsTabVisible(i) || !m_pTabWnd->IsTabDetachable(i)) continue;
        m_pTabWnd->RemoveTab(i, FALSE);
        pPane->ShowCaption(TRUE);
        pPane->StoreRecentTabRelatedInfo();
        CWnd* pOldParent = pPane->GetParent();
        pPane->OnBeforeChangeParent(pDockSite, FALSE);
        pPane->SetParent(pDockSite);
        // Parented to the dock site and owned by it, so the pane can dock there on its own.
        pPane->SetOwner(pDockSite);
        pPane->OnAfterChangeParent(pOldParent);
        lstPanes.AddHead(pPane);
    }
}

BOOL CSPBaseTabbedBar::DockControlBar(CSPBaseControlBar* pDockBar, LPCRECT lpRect, int nDockMethod) {
    // Only a show with no target dock bar takes the path below; every other request goes to the
    // base.
    if (nDockMethod != SP_DM_SHOW || pDockBar != NULL) return CSPDockingControlBar::DockControlBar(pDockBar, lpRect, nDockMethod);
    const BOOL bInMiniFrame = GetParentMiniFrame(TRUE) != NULL;
    // Floating, the bar needs a recent container; docked, it needs a recent slider. With either,
    // the whole bar goes back as one.
    const BOOL bRecorded = bInMiniFrame ? m_recentDockInfo.GetContainer(FALSE) != NULL
                                        : m_recentDockInfo.GetSlider() != NULL;
    if (bRecorded) return CSPDockingControlBar::DockControlBar(pDockBar, lpRect, nDockMethod);
    // Nowhere to go back to as a group: every pane goes back on its own.
    ShowWindow(SW_HIDE);
    CObList lstPanes;
    TakeOutPaneTabs(lstPanes);
    for (POSITION pos = lstPanes.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane = (CSPDockingControlBar*)lstPanes.GetNext(pos);
        pPane->DockControlBar(NULL, lpRect, SP_DM_SHOW);
    }
    // When every tab has left, the empty bar undocks, destroys itself and returns FALSE.
    if (GetTabsNum() == 0) {
        UnDockControlBar(TRUE);
        DestroyWindow();
        return FALSE;
    }
    // When only hidden tabs remain, the bar stays hidden and returns TRUE.
    if (GetVisibleTabsNum() == 0) return TRUE;
    int iFirst = -1;
    // With A and B detachable and C not, A and B dock on their own. C stays, becomes active if no
    // tab is, and the bar docks again.
    if (m_pTabWnd->GetActiveTab() < 0 && m_pTabWnd->GetFirstVisibleTab(iFirst) != NULL) ActivateTab(iFirst);
    m_pTabWnd->RecalcLayout();
    ShowWindow(SW_SHOW);
    return CSPDockingControlBar::DockControlBar(pDockBar, lpRect, nDockMethod);
}

CSPAutoHideToolBar* CSPBaseTabbedBar::SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                      CSPAutoHideToolBar* pCurrAutoHideBar, BOOL bUseTimer) {
    // Leaving auto-hide, or having no tab window, is left entirely to the base.
    if (!bMode || m_pTabWnd == NULL)
        return CSPDockingControlBar::SetAutoHideMode(bMode, dwAlignment, pCurrAutoHideBar, bUseTimer);
    // Read before the tabs are taken out, because the tab window no longer holds them afterwards.
    CWnd* pActiveWnd = m_pTabWnd->GetActiveWnd();
    ShowControlBar(FALSE, TRUE, FALSE);
    CObList lstPanes;
    TakeOutPaneTabs(lstPanes);

    // Each pane goes on its own button; the buttons make one group.
    CSPAutoHideToolBar* pToolBar = NULL;
    CSPAutoHideToolBar* pActiveToolBar = NULL;
    for (POSITION pos = lstPanes.GetHeadPosition(); pos != NULL;) {
        POSITION posCur = pos;
        CSPDockingControlBar* pPane = (CSPDockingControlBar*)lstPanes.GetNext(pos);
        pPane->ShowWindow(SW_SHOW);
        // Only the active pane's button may use the timer.
        pToolBar = pPane->SetAutoHideMode(TRUE, dwAlignment, NULL, bUseTimer && pPane == pActiveWnd);
        if (pToolBar == NULL) continue;
        // The first listed pane starts the group, the last ends it, and the active one is marked.
        // With A, B, C and B active: A is first, C is last and B is active.
        pToolBar->SetGroupFlags(posCur == lstPanes.GetHeadPosition(), posCur == lstPanes.GetTailPosition(),
                                pPane == pActiveWnd);
        pToolBar->SetRecentRowIndex(pPane == pActiveWnd);
        if (pPane == pActiveWnd) pActiveToolBar = pToolBar;
    }
    if (pToolBar != NULL) {
        // When no moved pane was the active one, the last button made stands in as the group's
        // active button.
        if (pActiveToolBar == NULL) {
            pToolBar->SetGroupFlags(pToolBar->IsFirstInGroup(), pToolBar->IsLastInGroup(), TRUE);
            pToolBar->SetRecentRowIndex(TRUE);
        }
        // The dock bar that holds the buttons lays them out again over its client area.
        CSPDockBar* pDockBar = pToolBar->GetParentDockBar();
        if (pDockBar != NULL) {
            CRect rectClient;
            pDockBar->GetClientRect(rectClient);
            pDockBar->RepositionBars(rectClient);
        }
    }

    if (GetTabsNum() == 0) {
        // Every tab went on a button: the bar is no longer needed.
        UnDockControlBar(TRUE);
        DestroyWindow();
        // The caller gets the last button made.
        return pToolBar;
    }
    // When only hidden tabs remain, the bar stays hidden and gives no button.
    if (GetVisibleTabsNum() == 0) return NULL;
    int iFirst = -1;
    if (m_pTabWnd->GetActiveTab() < 0 && m_pTabWnd->GetFirstVisibleTab(iFirst) != NULL) ActivateTab(iFirst);
    m_pTabWnd->RecalcLayout();
    ShowControlBar(TRUE, TRUE, FALSE);
    // The tabs that remain go into auto-hide together, as this bar with its own button.
    CSPAutoHideToolBar* pOwn = CSPDockingControlBar::SetAutoHideMode(TRUE, dwAlignment, NULL, bUseTimer);
    if (pOwn != NULL) pOwn->UpdateVisibility();
    return pOwn;
}

// --- messages -----------------------------------------------------------------------------------

void CSPBaseTabbedBar::OnSize(UINT nType, int cx, int cy) {
    CSPDockingControlBar::OnSize(nType, cx, cy);
    // The tab window fills the whole client area from its origin. SWP_NOREDRAW leaves painting to
    // later updates.
    if (m_pTabWnd->GetSafeHwnd() != NULL) {
        CRect rectClient;
        GetClientRect(rectClient);
        m_pTabWnd->SetWindowPos(NULL, 0, 0, rectClient.Width(), rectClient.Height(),
                                SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
}

void CSPBaseTabbedBar::OnNcDestroy() {
    // The tab window is deleted and the pointer cleared before the base runs, so the destructor
    // and every NULL guard see no tab window.
    delete m_pTabWnd;
    m_pTabWnd = NULL;
    CSPDockingControlBar::OnNcDestroy();
}

void CSPBaseTabbedBar::PostNcDestroy() {
    CSPDockingControlBar::PostNcDestroy();
    // With auto-destroy the object frees itself once its window is gone, so it must then be
    // allocated with new.
    if (m_bAutoDestroy) delete this;
}

// The background is not erased because OnSize makes the tab window cover the whole client area.
BOOL CSPBaseTabbedBar::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CSPBaseTabbedBar::OnSetFocus(CWnd* pOldWnd) {
    CSPDockingControlBar::OnSetFocus(pOldWnd);
    // Focus passes on to the tab window.
    if (m_pTabWnd->GetSafeHwnd() != NULL) m_pTabWnd->SetFocus();
}

LRESULT CSPBaseTabbedBar::OnChangeActiveTab(WPARAM wParam, LPARAM /*lParam*/) {
    // wParam carries the new active tab's index. The caption and hook steps match ActivateTab, but
    // the active tab itself is not changed here.
    UpdateCaptionFromActiveTab();
    OnActiveTabChanged((int)wParam);
    return 0;
}
