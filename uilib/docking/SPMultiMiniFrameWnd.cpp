// SPMultiMiniFrameWnd.cpp - the floating frame of several docking panes.
#include "SPMultiMiniFrameWnd.h"
#include "afxsyscalls.h"

#include <algorithm>

#include "SPBarContainer.h"
#include "SPBaseTabbedBar.h"
#include "SPDockManager.h"
#include "SPDockingControlBar.h"
#include "SPDockingUtils.h"
#include "SPSlider.h"

IMPLEMENT_SERIAL(CSPMultiMiniFrameWnd, CSPMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CSPMultiMiniFrameWnd, CSPMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_LBUTTONDBLCLK()
    ON_REGISTERED_MESSAGE(CSPMiniFrameWnd::m_nCheckEmptyMessage, OnCheckEmptyMiniFrame)
END_MESSAGE_MAP()

CSPMultiMiniFrameWnd::CSPMultiMiniFrameWnd() {}

CSPMultiMiniFrameWnd::~CSPMultiMiniFrameWnd() {}

// The container manager is created only after the base frame window exists; a -1 from the base
// aborts creation before the manager is touched.
int CSPMultiMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPMiniFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_barContainerManager.Create(this, NULL, NULL);
    return 0;
}

// --- the bars ---------------------------------------------------------------------------------------

void CSPMultiMiniFrameWnd::GetBars(CObList& lst) const {
    const CObList& lstBars = m_barContainerManager.GetBars();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CWnd* pBar = (CWnd*)lstBars.GetNext(pos);
        if (pBar->GetSafeHwnd() != NULL) lst.AddTail(pBar);
    }
}

// Counts every bar the manager holds, including bars without a window, so this can exceed the
// number of entries GetBars returns.
int CSPMultiMiniFrameWnd::GetControlBarCount() const { return (int)m_barContainerManager.GetBars().GetCount(); }

int CSPMultiMiniFrameWnd::GetVisibleBarCount() const { return m_barContainerManager.GetVisibleBarCount(); }

// When the manager holds no bars, the base frame's own bar is returned instead.
CWnd* CSPMultiMiniFrameWnd::GetControlBar() const {
    CWnd* pBar = m_barContainerManager.GetFirstBar();
    return pBar != NULL ? pBar : CSPMiniFrameWnd::GetControlBar();
}

CWnd* CSPMultiMiniFrameWnd::GetFirstVisibleBar() const { return m_barContainerManager.GetFirstVisibleBar(); }

// m_hEmbeddedBar follows the manager's first bar and becomes NULL when the manager is empty; call
// this after any change that can alter which bar is first.
void CSPMultiMiniFrameWnd::CheckEmbeddedBar() {
    CSPControlBar* pFirst = m_barContainerManager.GetFirstBar();
    m_hEmbeddedBar = pFirst != NULL ? pFirst->GetSafeHwnd() : NULL;
}

// TRUE as soon as pPane accepts any one bar held here; a NULL pane or an empty manager gives
// FALSE.
BOOL CSPMultiMiniFrameWnd::CanBeDockedToBar(const CSPDockingControlBar* pPane) const {
    if (pPane == NULL) return FALSE;
    const CObList& lstBars = m_barContainerManager.GetBars();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)lstBars.GetNext(pos);
        if (pPane->CanAcceptBar(pBar)) return TRUE;
    }
    return FALSE;
}

// Only a bar that arrives while the manager is empty, and that is a CSPControlBar, enters the
// manager and the base frame. Later bars come in through InsertBar, AddRecentControlBar or a
// merge. The roll-up timer is re-checked either way.
void CSPMultiMiniFrameWnd::AddControlBar(CSPBaseControlBar* pBar) {
    CSPControlBar* pControlBar = DYNAMIC_DOWNCAST(CSPControlBar, pBar);
    if (m_barContainerManager.IsEmpty() && pControlBar != NULL) {
        m_barContainerManager.AddControlBar(pControlBar);
        CSPMiniFrameWnd::AddControlBar(pBar);
    }
    SetRollUpTimer();
}

BOOL CSPMultiMiniFrameWnd::RegisterControlBar(CSPControlBar* pBar) {
    RegisterBarInGlobalMap(pBar, TRUE);
    return TRUE;
}

// A bar that is not a CSPControlBar is never in the manager, so it is only handed on to the base
// frame.
void CSPMultiMiniFrameWnd::RemoveControlBar(CSPBaseControlBar* pBar, BOOL bDestroyIfEmpty, BOOL bHideOnly) {
    CSPControlBar* pControlBar = DYNAMIC_DOWNCAST(CSPControlBar, pBar);
    if (pControlBar != NULL) m_barContainerManager.RemoveControlBar(pControlBar);
    if (m_barContainerManager.IsEmpty()) {
        // The posted check destroys the frame once the caller is done with it.
        CSPMiniFrameWnd::RemoveControlBar(pBar, FALSE, bHideOnly);
        KillRollUpTimer();
        return;
    }
    // With bars left, the base frame is pointed at the manager's new first bar so it never keeps
    // the removed one.
    RegisterBarInGlobalMap(pBar, FALSE);
    CSPMiniFrameWnd::ReplaceControlBar(pBar, m_barContainerManager.GetFirstBar());
    CheckEmbeddedBar();
    if (bDestroyIfEmpty && GetControlBarCount() == 0) PostMessage(m_nCheckEmptyMessage);
    CheckCaptionVisibility();
    AdjustLayout();
    SendMessage(WM_NCPAINT);
    KillRollUpTimer();
}

void CSPMultiMiniFrameWnd::ReplaceControlBar(CSPBaseControlBar* pBarOrg, CSPBaseControlBar* pBarReplaceWith) {
    CSPControlBar* pOld = DYNAMIC_DOWNCAST(CSPControlBar, pBarOrg);
    CSPControlBar* pNew = DYNAMIC_DOWNCAST(CSPControlBar, pBarReplaceWith);
    if (pOld != NULL && pNew != NULL) m_barContainerManager.ReplaceControlBar(pOld, pNew);
    CSPMiniFrameWnd::ReplaceControlBar(pBarOrg, pBarReplaceWith);
    CheckEmbeddedBar();
}

// The target must already belong to this frame. The bar is reparented and shown before the manager
// lays it in beside pTarget on the dwAlignment side.
BOOL CSPMultiMiniFrameWnd::InsertBar(CSPControlBar* pBar, CSPControlBar* pTarget, DWORD dwAlignment) {
    if (pBar == NULL || pTarget == NULL || m_barContainerManager.GetBars().Find(pTarget) == NULL) return FALSE;
    if (pBar->GetParent() != this) pBar->ChangeParent(this, FALSE);
    pBar->ShowWindow(SW_SHOW);
    if (!m_barContainerManager.InsertControlBar(pBar, pTarget, dwAlignment)) return FALSE;
    // CBRS_FLOATING marks the inserted bar as floating like the rest of this frame's bars.
    pBar->SetControlBarStyle(pBar->GetControlBarStyle() | CBRS_FLOATING);
    RegisterBarInGlobalMap(pBar, TRUE);
    CheckCaptionVisibility();
    AdjustLayout();
    SendMessage(WM_NCPAINT);
    return TRUE;
}

// The container holding the bar records its place; a bar found in no container gets its recent
// dock info cleared with NULL values.
void CSPMultiMiniFrameWnd::StoreBarDockInfo(CSPControlBar* pBar) {
    BOOL bLeft = FALSE;
    CSPBarContainer* pNode = m_barContainerManager.FindContainer(pBar, bLeft);
    if (pNode != NULL)
        pNode->StoreBarDockInfo(pBar);
    else
        pBar->m_recentDockInfo.StoreDockInfo(NULL, NULL);
}

// Hiding a bar first lets its container react, then visibility is recomputed. With no visible bar
// left the whole frame hides; showing a bar re-shows the frame without activating it.
void CSPMultiMiniFrameWnd::OnShowControlBar(CSPControlBar* pBar, BOOL bShow) {
    BOOL bLeft = FALSE;
    CSPBarContainer* pNode = m_barContainerManager.FindContainer(pBar, bLeft);
    if (!bShow && pNode != NULL) pNode->OnHideBar(pBar, NULL);
    m_barContainerManager.CheckVisibility();
    if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        return;
    }
    if (bShow && !IsWindowVisible()) ShowWindow(SW_SHOWNOACTIVATE);
    CheckCaptionVisibility();
    AdjustLayout();
}

// --- caption --------------------------------------------------------------------------------------

void CSPMultiMiniFrameWnd::CheckCaptionVisibility() {
    // With exactly one visible bar the frame's caption stands in for that bar's own caption. With
    // zero or several, every bar shows its own caption and the frame title is empty.
    if (GetSafeHwnd() == NULL) return;
    if (GetVisibleBarCount() == 1) {
        CSPControlBar* pBar = m_barContainerManager.GetFirstVisibleBar();
        pBar->ShowCaption(FALSE);
        SetWindowText(GetCaptionText());
    } else {
        m_barContainerManager.ShowBarCaptions(TRUE);
        SetWindowText(_T(""));
    }
    // SWP_FRAMECHANGED makes Windows recompute the non-client area, so the caption change takes
    // effect without moving or resizing.
    SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Empty unless exactly one bar is visible, in which case that bar's window text is used.
CString CSPMultiMiniFrameWnd::GetCaptionText() {
    CString strText;
    if (GetVisibleBarCount() == 1) m_barContainerManager.GetFirstVisibleBar()->GetWindowText(strText);
    return strText;
}

// --- layout ---------------------------------------------------------------------------------------

void CSPMultiMiniFrameWnd::AdjustLayout() {
    // All child moves go into one deferred batch; 20 is only the initial slot count, which Windows
    // grows as needed. A NULL handle from the manager means the batch failed and must not be
    // ended.
    if (GetSafeHwnd() == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    HDWP hdwp = ::BeginDeferWindowPos(20);
    hdwp = m_barContainerManager.LayoutInRect(rectClient, hdwp);
    if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
}

void CSPMultiMiniFrameWnd::RecalcLayout() {
    // With at most one bar the base frame's single-bar layout applies; with more, the container
    // manager lays out the client area.
    if (GetControlBarCount() <= 1) {
        CSPMiniFrameWnd::RecalcLayout();
        return;
    }
    AdjustLayout();
}

void CSPMultiMiniFrameWnd::SizeToContent() {
    // Frames with several bars keep their current size; only a single-bar frame sizes to its
    // content.
    if (GetControlBarCount() <= 1) CSPMiniFrameWnd::SizeToContent();
}

void CSPMultiMiniFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // While rolled up, the client area is collapsed, so the bars are not laid out; caption buttons
    // and the non-client area are refreshed in every case.
    if (!m_bRolledUp) AdjustLayout();
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

void CSPMultiMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO FAR* lpMMI) {
    CWnd::OnGetMinMaxInfo(lpMMI);
    CSize sizeBase(0, 0);
    // The manager reports the minimum client size its tree of containers needs, and CalcMinSize
    // turns it into the frame's tracking limits.
    m_barContainerManager.GetMinSize(sizeBase);
    CalcMinSize(sizeBase, lpMMI);
}

CSPDockingControlBar* CSPMultiMiniFrameWnd::PaneAtPoint(CPoint ptScreen, DWORD& dwAlignment) {
    // dwAlignment stays 0 when no docking pane lies within the dock sensitivity of the point.
    dwAlignment = 0;
    BOOL bOnTabArea = FALSE, bOnCaption = FALSE;
    CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(
        CSPDockingControlBar, m_barContainerManager.ControlBarFromPoint(ptScreen, CSPDockingControlBar::m_nDockSensitivity,
                                                                        FALSE, bOnTabArea, bOnCaption));
    if (pPane == NULL) return NULL;
    // The side of the pane whose edge is nearest to the point.
    CRect rect;
    pPane->GetWindowRect(rect);
    const int dLeft = std::abs(ptScreen.x - rect.left), dRight = std::abs(rect.right - ptScreen.x);
    const int dTop = std::abs(ptScreen.y - rect.top), dBottom = std::abs(rect.bottom - ptScreen.y);
    const int dMin = std::min(std::min(dLeft, dRight), std::min(dTop, dBottom));
    // Ties go top, then bottom, then left, then right. Example: rect (100,50)-(300,250) and point
    // (120,200) give left 20, right 180, top 150, bottom 50, so CBRS_ALIGN_LEFT.
    dwAlignment = dMin == dTop      ? CBRS_ALIGN_TOP
                  : dMin == dBottom ? CBRS_ALIGN_BOTTOM
                  : dMin == dLeft   ? CBRS_ALIGN_LEFT
                                    : CBRS_ALIGN_RIGHT;
    return pPane;
}

CSPControlBar* CSPMultiMiniFrameWnd::ControlBarFromPoint(CPoint point, int nSensitivity, BOOL bCheckVisibility) {
    BOOL bOnTabArea = FALSE, bOnCaption = FALSE;
    CSPControlBar* pBar = m_barContainerManager.ControlBarFromPoint(point, nSensitivity, TRUE, bOnTabArea, bOnCaption);
    // A hidden bar under the point counts only when bCheckVisibility is FALSE.
    if (pBar != NULL && bCheckVisibility && !pBar->IsWindowVisible()) return NULL;
    return pBar;
}

// --- docking ---------------------------------------------------------------------------------------

BOOL CSPMultiMiniFrameWnd::DockBarAtCursor(CSPControlBar* pBar) {
    // TRUE means nothing was docked here and the caller carries on; FALSE means the bar was
    // inserted beside the pane under the cursor. A NULL bar, no target, or the bar itself as
    // target all give TRUE.
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    DWORD dwAlignment = 0;
    CSPDockingControlBar* pTarget = PaneAtPoint(pt, dwAlignment);
    if (pTarget == NULL || pTarget == pBar || pBar == NULL) return TRUE;
    // The bar leaves its current place before InsertBar reparents it into this frame.
    pBar->UnDockControlBar(FALSE);
    const BOOL bInserted = InsertBar(pBar, pTarget, dwAlignment);
    SetRollUpTimer();
    return !bInserted;
}

BOOL CSPMultiMiniFrameWnd::DockMiniFrame(CSPMiniFrameWnd* pMiniFrame, int nDockMethod) {
    CSPMultiMiniFrameWnd* pOther = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pMiniFrame);
    // TRUE means no merge took place: the other frame is not a multi-pane frame, is this frame, or
    // the method is neither SP_DM_MOUSE nor 5.
    if (pOther == NULL || pOther == this) return TRUE;
    if (nDockMethod != SP_DM_MOUSE && nDockMethod != 5) return TRUE;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    DWORD dwAlignment = 0;
    CSPDockingControlBar* pTarget = PaneAtPoint(pt, dwAlignment);
    if (pTarget == NULL) return TRUE;
    // The pane that goes on with the drag (method 1) is the first one taken over.
    CObList lstTaken;
    pOther->GetBars(lstTaken);
    CWnd* pFirstTaken = lstTaken.IsEmpty() ? NULL : (CWnd*)lstTaken.GetHead();
    // The handle is kept because the other frame and its bar pointers may be gone once the merge
    // and the empty check have run.
    const HWND hFirstTaken = pFirstTaken->GetSafeHwnd();
    // On a pane's caption or tab strip the panes become its tabs.
    BOOL bTab = FALSE;
    {
        CRect rectPreview;
        CSPBaseControlBar* pPreviewTarget = NULL;
        // The tab-or-side decision is computed as the drag preview computes it, and tabs are used
        // only when that preview names the same pane found under the cursor.
        CSPDockingUtils::CalcContainerDockTarget(m_barContainerManager, pOther, pt, rectPreview, bTab,
                                                 pPreviewTarget);
        if (pPreviewTarget != pTarget) bTab = FALSE;
    }
    if (bTab) {
        if (!m_barContainerManager.AttachBarsAsTabs(pTarget, pOther->m_barContainerManager)) return TRUE;
    } else if (!m_barContainerManager.AddContainerManager(pTarget, dwAlignment, pOther->m_barContainerManager,
                                                          TRUE)) {
        return TRUE;
    }
    // Every bar, old and newly taken over, is registered again as belonging to this frame.
    CObList lstBars;
    GetBars(lstBars);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;)
        RegisterBarInGlobalMap((CSPControlBar*)lstBars.GetNext(pos), TRUE);
    pOther->CheckEmbeddedBar();
    // The check message runs synchronously and may destroy the emptied frame, so only the saved
    // handle is tested afterwards; a surviving frame returns to its recent floating position.
    HWND hOther = pOther->GetSafeHwnd();
    pOther->SendMessage(m_nCheckEmptyMessage);
    if (::IsWindow(hOther))
        pOther->SetWindowPos(NULL, pOther->GetRecentFloatingRect().left, pOther->GetRecentFloatingRect().top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CheckEmbeddedBar();
    CheckCaptionVisibility();
    AdjustLayout();
    // Joined while the user drags the frame: the drag goes on with the
    // first pane taken over, while the button is still down.
    if (nDockMethod == SP_DM_MOUSE && ::IsWindow(hFirstTaken) && ::GetKeyState(VK_LBUTTON) < 0) {
        CSPControlBar* pBar = DYNAMIC_DOWNCAST(CSPControlBar, CWnd::FromHandlePermanent(hFirstTaken));
        if (pBar != NULL) {
            pBar->StartTracking(TRUE);
        } else {
            // A window with no permanent MFC object gets a synthetic button-down in its client
            // coordinates so the drag continues there.
            CPoint ptCursor;
            AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
            CWnd* pWnd = CWnd::FromHandle(hFirstTaken);
            pWnd->ScreenToClient(&ptCursor);
            pWnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptCursor.x, ptCursor.y));
        }
    }
    SetRollUpTimer();
    // FALSE tells the caller the other frame's panes were taken over.
    return FALSE;
}

CWnd* CSPMultiMiniFrameWnd::TryDockControlBar(BOOL& bAttached) {
    bAttached = FALSE;
    // Holding Ctrl suppresses docking altogether; this method always returns NULL and reports
    // success only through bAttached.
    if (::GetKeyState(VK_CONTROL) < 0) return NULL;
    CSPDockManager* pDockManager = GetDockManager();
    if (pDockManager == NULL) return NULL;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    CSPMultiMiniFrameWnd* pOther =
        DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pDockManager->FrameFromPoint(pt, this, TRUE));
    if (pOther != NULL) {
        // Another multi-pane frame under the cursor absorbs this one; its FALSE result means the
        // merge happened.
        bAttached = !pOther->DockMiniFrame(this, 5);
        return NULL;
    }
    // Where the outline showed it at the end of the drag: as tabs of a
    // pane, beside a pane, or on a frame side.
    CSPBaseControlBar* pTarget = m_dragHelper.m_pFinalTarget;
    const BOOL bTab = m_dragHelper.m_bTabPreviewShown;
    // The drag helper's final target and tab flag are consumed and reset so a later drag cannot
    // reuse them.
    m_dragHelper.m_pFinalTarget = NULL;
    m_dragHelper.m_bTabPreviewShown = FALSE;
    if (pTarget == NULL || !pTarget->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar))) {
        // Without a pane under the outline a frame side may take the panes.
        DWORD dwSide = 0;
        BOOL bOuterEdge = FALSE;
        if (!pDockManager->IsPointNearDockBar(pt, dwSide, bOuterEdge)) return NULL;
        // The target is cleared so DockToTarget takes its frame-side branch.
        pTarget = NULL;
    }
    // Dock state 2 asks for tabs and is used only with a tab preview over a pane; otherwise state
    // 1 docks beside a pane or on a frame side.
    bAttached = !DockToTarget(bTab && pTarget != NULL ? 2 : 1, pTarget, 5);
    return NULL;
}

BOOL CSPMultiMiniFrameWnd::DockToTarget(int nDockState, CSPBaseControlBar* pTarget, DWORD_PTR dwDockMethod) {
    CSPDockManager* pDockManager = GetDockManager();
    // TRUE means nothing was docked and the frame stays floating; nDockState 0 never docks.
    if (nDockState == 0 || pDockManager == NULL) return TRUE;
    const int nDockMethod = (int)dwDockMethod;
    CObList lstBars;
    GetBars(lstBars);
    // The first bar stands for the whole frame: it is checked for mutual acceptance with the
    // target and supplies the enabled alignment and dock site.
    CSPControlBar* pFirst = m_barContainerManager.GetFirstBar();
    if (pFirst == NULL) return TRUE;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    // The drag state is read before EndDrag runs, so the pane can carry on the drag afterwards.
    const BOOL bWasDragging = m_bCaptured;
    CRect rectStood;
    // The frame's screen rectangle before docking, used to repaint the part of the dock site it
    // covered.
    GetWindowRect(rectStood);
    CSPDockingControlBar* pTargetPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pTarget);
    // Docking into a pane of this same frame, or between bars that refuse each other, is rejected.
    if (pTargetPane != NULL && (pTargetPane->GetParentMiniFrame(TRUE) == this || !pTargetPane->CanAcceptBar(pFirst) ||
                                !pFirst->CanAcceptBar(pTargetPane)))
        return TRUE;
    // Visible bars record their floating place first, so they can float back to it later.
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)lstBars.GetNext(pos);
        if (pBar->IsWindowVisible()) pBar->StoreRecentDockInfo();
    }
    CSPControlBar* pRelayout = NULL;
    if (pTargetPane != NULL) {
        // A lone hidden bar in standard dock mode gets WS_VISIBLE so it appears once docked.
        if ((pFirst->GetStyle() & WS_VISIBLE) == 0 && GetControlBarCount() == 1 &&
            pFirst->GetDockMode() == SP_DT_STANDARD)
            pFirst->ModifyStyle(0, WS_VISIBLE);
        if (nDockState == 2) {
            if (m_bCaptured) EndDrag();
            for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
                // Only visible live panes become tabs; hidden ones stay in this frame.
                CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, lstBars.GetNext(pos));
                if (pPane == NULL || !::IsWindow(pPane->GetSafeHwnd()) || !pPane->IsWindowVisible()) continue;
                RegisterBarInGlobalMap(pPane, FALSE);
                m_barContainerManager.RemoveControlBar(pPane);
                // The target may have become the tabbed bar of the first tab.
                CSPBaseTabbedBar* pTabbed = pTargetPane->GetParentTabbedBar();
                pPane->AttachToTabWnd(pTabbed != NULL ? pTabbed : pTargetPane, nDockMethod, TRUE);
            }
            // The handle is saved because the check message may destroy this frame; it is re-shown
            // only if it survives with visible bars.
            HWND hwnd = m_hWnd;
            ShowWindow(SW_HIDE);
            if (!m_rectRecentFloatingRect.IsRectEmpty())
                SetWindowPos(NULL, m_rectRecentFloatingRect.left, m_rectRecentFloatingRect.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            OnCancelMode();
            SendMessage(m_nCheckEmptyMessage);
            if (::IsWindow(hwnd) && GetVisibleBarCount() > 0) ShowWindow(SW_SHOWNOACTIVATE);
            pTargetPane->AdjustDockingLayout(NULL);
            RedrawDockSiteUnder(pTargetPane->GetDockSite(), rectStood);
            // The panes were taken: the caller must not move this frame on.
            return FALSE;
        }
        DWORD dwSide = 0;
        // The cursor must lie near a side of the target pane, which gives the side the whole
        // container is docked to.
        if (!CSPDockingUtils::CheckDockSide(pt.x, pt.y, pTargetPane, CSPDockingControlBar::m_nDockSensitivity, FALSE,
                                            dwSide, CBRS_ALIGN_ANY, NULL))
            return TRUE;
        if (m_bCaptured) EndDrag();
        if (!pTargetPane->DockContainer(m_barContainerManager, dwSide, nDockMethod)) return TRUE;
        pRelayout = pTargetPane;
    } else {
        // A frame side: a region of its own behind a new default slider.
        DWORD dwSide = 0;
        BOOL bOuterEdge = FALSE;
        if (!pDockManager->IsPointNearDockBar(pt, dwSide, bOuterEdge)) return TRUE;
        // The frame side must be one of the first bar's enabled alignments.
        if ((pFirst->GetEnabledAlignment() & dwSide) == 0) return TRUE;
        CFrameWnd* pDockSite = pFirst->GetDockSite();
        CSPSlider* pSlider = CSPDockingControlBar::CreateDefaultSlider(dwSide, pDockSite, NULL);
        if (pSlider == NULL) return TRUE;
        if (m_bCaptured) EndDrag();
        // The region keeps its shape, no deeper than the side allows.
        CRect rectRegion;
        // The container's current shape, converted to this frame's client coordinates and limited
        // in depth by the dock manager, is laid out before the slider takes it over.
        m_barContainerManager.CalcWindowRect(rectRegion);
        ScreenToClient(rectRegion);
        pDockManager->LimitDockedRect(rectRegion, dwSide);
        HDWP hdwp = ::BeginDeferWindowPos(20);
        hdwp = m_barContainerManager.LayoutInRect(rectRegion, hdwp);
        if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
        // If the slider cannot take the container, it is destroyed and this frame's own layout is
        // restored.
        if (!pSlider->AddContainerManager(m_barContainerManager, bOuterEdge)) {
            pSlider->DestroyWindow();
            AdjustLayout();
            return TRUE;
        }
        pDockManager->AddControlBar(pSlider, !bOuterEdge, FALSE, bOuterEdge);
        pRelayout = pFirst;
    }
    // After docking, the frame may now be empty and destroyed by the check, so the saved handle
    // guards every later use of it.
    HWND hwnd = m_hWnd;
    SendMessage(m_nCheckEmptyMessage);
    if (::IsWindow(hwnd)) {
        CheckEmbeddedBar();
        if (!m_rectRecentFloatingRect.IsRectEmpty())
            SetWindowPos(NULL, m_rectRecentFloatingRect.left, m_rectRecentFloatingRect.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CheckCaptionVisibility();
        AdjustLayout();
    }
    // pRelayout is set in both branches that reach here, to the target pane or the first bar.
    if (::IsWindow(pRelayout->GetSafeHwnd())) {
        pRelayout->AdjustDockingLayout(NULL);
        RedrawDockSiteUnder(pRelayout->GetDockSite(), rectStood);
    }
    // Docked by a drag of this frame: its first pane goes on with the drag.
    if (bWasDragging && nDockMethod == SP_DM_MOUSE && ::IsWindow(pFirst->GetSafeHwnd()) && !pFirst->IsFloating())
        pFirst->StartTracking(FALSE);
    return FALSE;
}

void CSPMultiMiniFrameWnd::CalcDockPreviewRect(CWnd* pDraggedWnd, CPoint pt, CRect& rect, BOOL& bTab,
                                               CSPBaseControlBar*& pTarget) {
    // Outputs are cleared first, so an early return means no preview: the dragged window is this
    // frame, or this frame is itself being dragged.
    rect.SetRectEmpty();
    bTab = FALSE;
    pTarget = NULL;
    if (pDraggedWnd == this || m_dragHelper.m_bDragging) return;
    CSPDockingUtils::CalcContainerDockTarget(m_barContainerManager, pDraggedWnd, pt, rect, bTab, pTarget);
}

void CSPMultiMiniFrameWnd::RedockControlBar(CSPControlBar* pBar) {
    if (pBar == NULL) return;
    // The bar records its current place and leaves this frame's registration before docking back
    // with SP_DM_SHOW.
    pBar->StoreRecentDockInfo();
    RegisterBarInGlobalMap(pBar, FALSE);
    pBar->DockControlBar(NULL, NULL, SP_DM_SHOW);
}

BOOL CSPMultiMiniFrameWnd::AddRecentControlBar(CSPControlBar* pBar) {
    if (pBar == NULL) return FALSE;
    CSPRecentDockInfo& info = pBar->m_recentDockInfo;
    // Without a recent container or recent siblings there is nowhere to restore the bar, so
    // nothing changes.
    if (info.GetContainer(FALSE) == NULL && info.GetSiblingIds(FALSE).IsEmpty()) return FALSE;
    if (pBar->GetParent() != this) pBar->ChangeParent(this, FALSE);
    CSPControlBar* pPlaced = m_barContainerManager.AddRecentControlBar(pBar);
    if (pPlaced == NULL) return FALSE;
    pBar->SetControlBarStyle(pBar->GetControlBarStyle() | CBRS_FLOATING);
    RegisterBarInGlobalMap(pBar, TRUE);
    CheckEmbeddedBar();
    // When this bar is the only visible one, the frame returns to its recent floating rectangle,
    // if one was stored.
    if (GetVisibleBarCount() == 1) {
        const CRect& rect = GetRecentFloatingRect();
        if (!rect.IsRectEmpty()) MoveWindow(rect);
    }
    if (!IsWindowVisible()) ShowWindow(SW_SHOWNOACTIVATE);
    CheckCaptionVisibility();
    AdjustLayout();
    SetRollUpTimer();
    return TRUE;
}

void CSPMultiMiniFrameWnd::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) {
    // All visible bars store their dock info before any of them is moved, so re-docking one cannot
    // alter what the others record.
    CObList lstBars;
    GetBars(lstBars);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)lstBars.GetNext(pos);
        if (pBar->IsWindowVisible()) pBar->StoreRecentDockInfo();
    }
    SaveRecentFloatingRect();
    HWND hwnd = m_hWnd;
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)lstBars.GetNext(pos);
        // Bars destroyed or hidden during earlier re-docking in this loop are skipped.
        if (!::IsWindow(pBar->GetSafeHwnd()) || !pBar->IsWindowVisible()) continue;
        RegisterBarInGlobalMap(pBar, FALSE);
        pBar->DockControlBar(NULL, NULL, SP_DM_SHOW);
    }
    // The saved handle guards against the frame having been destroyed while its bars left.
    if (::IsWindow(hwnd)) SendMessage(m_nCheckEmptyMessage);
}

BOOL CSPMultiMiniFrameWnd::HasPaneRollingUp() const {
    CObList lstBars;
    GetBars(lstBars);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)lstBars.GetNext(pos);
        // TRUE when any bar carrying WS_VISIBLE has the 0x10 bit of its SP bar style set.
        if ((pBar->GetStyle() & WS_VISIBLE) != 0 && (pBar->GetSPBarStyle() & 0x10) != 0) return TRUE;
    }
    return FALSE;
}

void CSPMultiMiniFrameWnd::SetRollUpTimer() {
    // The timer starts only once and only when some pane rolls up; the pin caption button appears
    // with it.
    if (m_nRollUpTimer != 0 || !HasPaneRollingUp()) return;
    m_nRollUpTimer = SetTimer(nRollUpTimerId, s_nRollUpDelay, NULL);
    SetCaptionButtons(m_dwCaptionButtons | SP_CAPTION_BTN_PIN);
}

void CSPMultiMiniFrameWnd::KillRollUpTimer() {
    // The timer stops only while running and when no pane needs it any more; the pin button goes
    // with it.
    if (m_nRollUpTimer == 0 || HasPaneRollingUp()) return;
    KillTimer(m_nRollUpTimer);
    m_nRollUpTimer = 0;
    SetCaptionButtons(m_dwCaptionButtons & ~SP_CAPTION_BTN_PIN);
}

void CSPMultiMiniFrameWnd::HideMiniFrame() {
    // The frame is hidden first, then every live bar in it.
    ShowWindow(SW_HIDE);
    CObList lstBars;
    GetBars(lstBars);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) ((CWnd*)lstBars.GetNext(pos))->ShowWindow(SW_HIDE);
}

LRESULT CSPMultiMiniFrameWnd::OnCheckEmptyMiniFrame(WPARAM, LPARAM) {
    // Empty containers are pruned and invalid bars dropped before emptiness is judged.
    CSPBarContainer* pRoot = m_barContainerManager.GetRoot();
    if (pRoot != NULL) pRoot->CheckForEmptyRecursive();
    m_barContainerManager.RemoveNonValidBars();
    if (m_barContainerManager.IsEmpty()) {
        OnCancelMode();
        // After DestroyWindow this object must not be used; callers test a saved HWND with
        // IsWindow afterwards.
        DestroyWindow();
        return 0;
    }
    CheckEmbeddedBar();
    // A frame whose bars are all hidden is kept but hidden.
    if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        OnCancelMode();
    }
    return 0;
}

// --- state ---------------------------------------------------------------------------------------------

void CSPMultiMiniFrameWnd::SaveRecentFloatingRect() {
    // Each bar stores this frame's rectangle as its floating place.
    GetWindowRect(m_rectRecentFloatingRect);
    CObList lstBars;
    GetBars(lstBars);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;)
        ((CSPControlBar*)lstBars.GetNext(pos))->KeepFloatingPlace(m_rectRecentFloatingRect);
}

// Every live bar saves itself with -1 and uiID; the result is always TRUE.
BOOL CSPMultiMiniFrameWnd::SaveState(LPCTSTR lpszProfileName, UINT uiID) {
    CObList lstBars;
    GetBars(lstBars);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;)
        ((CSPControlBar*)lstBars.GetNext(pos))->SaveState(lpszProfileName, -1, uiID);
    return TRUE;
}

BOOL CSPMultiMiniFrameWnd::LoadState(LPCTSTR lpszProfileName, UINT uiID) {
    CObList lstBars;
    GetBars(lstBars);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;)
        ((CSPControlBar*)lstBars.GetNext(pos))->LoadState(lpszProfileName, -1, uiID);
    return TRUE;
}

void CSPMultiMiniFrameWnd::Serialize(CArchive& ar) {
    CSPMiniFrameWnd::Serialize(ar);
    // The base frame's data comes first and the container tree second; the archive is read back in
    // this same order.
    m_barContainerManager.Serialize(ar);
}

void CSPMultiMiniFrameWnd::SetDockState(CSPDockManager* /*pDockManager*/) {
    CObList lstBars;
    // The manager's bars are copied into a local list before any bar is reparented or shown.
    lstBars.AddTail((CObList*)&m_barContainerManager.GetBars());
    if (lstBars.IsEmpty()) {
        DestroyWindow();
        return;
    }
    BOOL bAnyVisible = FALSE;
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, lstBars.GetNext(pos));
        if (pPane == NULL || pPane->GetSafeHwnd() == NULL) continue;
        if (pPane->GetParent() != this) pPane->SetParent(this);
        pPane->SetControlBarStyle(pPane->GetControlBarStyle() | CBRS_FLOATING);
        RegisterBarInGlobalMap(pPane, TRUE);
        // A bar is shown if it was visible when saved, or if it was not restored from the
        // registry.
        const BOOL bVisible = pPane->GetRecentVisibleState() || !pPane->IsRestoredFromRegistry();
        pPane->ShowWindow(bVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
        bAnyVisible = bAnyVisible || bVisible;
    }
    CSPControlBar* pFirst = m_barContainerManager.GetFirstBar();
    m_hEmbeddedBar = pFirst->GetSafeHwnd();
    SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (bAnyVisible) ShowWindow(SW_SHOWNOACTIVATE);
    CheckCaptionVisibility();
    AdjustLayout();
    // Caption buttons are reapplied once the bars and caption are in place.
    SetCaptionButtons(m_dwCaptionButtons);
}
