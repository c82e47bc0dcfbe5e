/*
 * Manages docking for one frame window through three lists. m_lstControlBars holds the dock
 * strips, sliders and bars placed directly on the frame; m_lstAutoHideBars holds the sliders of
 * panes pinned away; m_lstMiniFrames holds the floating frames. AdjustDockingLayout walks the
 * first list from head to tail and cuts each visible bar a strip off one side of
 * m_rectDockBarBounds, which leaves m_rectOuterEdgeBounds and m_rectClientAreaBounds for the hit
 * tests, previews and auto-hide placement. While a floating frame is dragged, OnMoveMiniFrame
 * picks a target under the cursor, and docking waits until the cursor has rested on that same
 * target for a set time. SetDockSite must come first, since every other method works against that
 * frame's window.
 */
#include "SPDockManager.h"
#include "SPAutoHideButton.h"
#include "SPAutoHideDockBar.h"
#include "SPAutoHideToolBar.h"
#include "SPBaseTabbedBar.h"
#include "afxsyscalls.h"

#include <algorithm>


#include "SPBaseControlBar.h"
#include "SPClientHooks.h"
#include "SPControlBar.h"
#include "SPDockBar.h"
#include "SPDockingUtils.h"
#include "SPGlobalData.h"
#include "SPMiniFrameWnd.h"
#include "SPMultiMiniFrameWnd.h"
#include "SPDockingControlBar.h"
#include "SPBarContainerManager.h"
#include "SPSlider.h"

using std::max;
using std::min;

// Static, so one flag is shared by all manager instances.
BOOL CSPDockManager::m_bRestoringDockState = FALSE;
LPCTSTR const CSPDockManager::m_lpszSection = _T("SPDockManagers");

// The docking sensitivity and the rests before a floating bar docks.
static const int nDockSensitivity = 15;
// Rest times are in clock() ticks. A dock strip docks after clkRestOverDockBar; a docked pane, or
// another floating frame, takes the longer clkRestOverPane.
static const clock_t clkRestOverDockBar = 200;
static const clock_t clkRestOverPane = 220;

// m_lstHiddenMiniFrames is built with a block size of 10 for its list nodes. The drag-rest fields
// start cleared, so the first target seen always starts a new rest.
CSPDockManager::CSPDockManager()
    : m_bEnableAdjustLayout(TRUE),
      m_bLockUpdate(FALSE),
      m_bDisableBarsLayout(FALSE),
      m_pParentWnd(NULL),
      m_rectDockBarBounds(0, 0, 0, 0),
      m_rectClientAreaBounds(0, 0, 0, 0),
      m_rectOuterEdgeBounds(0, 0, 0, 0),
      m_dwEnabledDockBars(0),
      m_dwEnabledSlideBars(0),
      m_pLastTargetBar(NULL),
      m_pLastMultiMiniFrame(NULL),
      m_clkLastTime(0),
      m_nLastCode(0),
      m_bIsPrintPreviewMode(FALSE),
      m_bHideDockingBarsInContainerMode(FALSE),
      m_bAdjustingBarLayout(FALSE),
      m_bRecalcLayout(FALSE),
      m_lstHiddenMiniFrames(10),
      m_bLoadFailed(FALSE) {}

CSPDockManager::~CSPDockManager() { ClearDockedBarStateRecords(); }

// Only stores the frame pointer and always returns TRUE. EnableDocking, EnableAutoHideBars and the
// layout pass all return early until this frame has a window.
BOOL CSPDockManager::SetDockSite(CFrameWnd* pFrame) {
    m_pParentWnd = pFrame;
    return TRUE;
}

// Searches only the main list. A bar docked inside a strip, or held in the auto-hide list, is not
// found here.
BOOL CSPDockManager::IsBarKnown(const CSPBaseControlBar* pBar) const {
    return pBar != NULL && m_lstControlBars.Find((CObject*)pBar) != NULL;
}

// --- dock bars -----------------------------------------------------------------------

BOOL CSPDockManager::EnableDocking(DWORD dwStyle) {
    // Bits already set in m_dwEnabledDockBars are skipped, so calling again with the same side
    // never makes a second strip for it.
    static const DWORD sides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    // GetSafeHwnd on a NULL pointer yields NULL in MFC, so this also covers a manager whose
    // SetDockSite was never called.
    if (m_pParentWnd->GetSafeHwnd() == NULL) return FALSE;
    for (DWORD dwSide : sides) {
        if ((dwStyle & dwSide) == 0 || (m_dwEnabledDockBars & dwSide) != 0) continue;
        CSPDockBar* pDockBar = (CSPDockBar*)RUNTIME_CLASS(CSPDockBar)->CreateObject();
        if (pDockBar == NULL) return FALSE;
        // A dock bar deletes itself with its window; a refused one has
        // deleted itself already (PostNcDestroy).
        if (!pDockBar->Create(dwSide | WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pParentWnd)) return FALSE;
        // Strips are appended. The layout pass cuts head entries first, so a strip enabled later
        // sits inside those enabled earlier.
        m_lstControlBars.AddTail(pDockBar);
        // A failure on a later side returns FALSE. Sides created before it stay created and
        // recorded, but no layout pass runs.
        m_dwEnabledDockBars |= dwSide;
    }
    // One layout pass covers all the strips added in this call.
    AdjustDockingLayout();
    return TRUE;
}

BOOL CSPDockManager::EnableAutoHideBars(DWORD dwStyle) {
    // The sliding strips stand behind their side's dock bar, which must
    // exist first.
    static const DWORD sides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    if (m_pParentWnd->GetSafeHwnd() == NULL) return FALSE;
    for (DWORD dwSide : sides) {
        if ((dwStyle & dwSide) == 0 || (m_dwEnabledSlideBars & dwSide) != 0) continue;
        // A side with no dock bar gets one first. Because the auto-hide strip is appended after
        // it, the auto-hide strip lies inside the dock bar for that side.
        if ((m_dwEnabledDockBars & dwSide) == 0 && !EnableDocking(dwSide)) return FALSE;
        CSPAutoHideDockBar* pDockBar = (CSPAutoHideDockBar*)RUNTIME_CLASS(CSPAutoHideDockBar)->CreateObject();
        if (pDockBar == NULL) return FALSE;
        if (!pDockBar->Create(dwSide | WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pParentWnd))
            return FALSE;  // deleted itself, as a dock bar
        // FindDockBar searches backward when it looks for this strip, so on a side holding both
        // strips it meets this later entry first.
        m_lstControlBars.AddTail(pDockBar);
        m_dwEnabledSlideBars |= dwSide;
    }
    AdjustDockingLayout();
    return TRUE;
}

// --- auto-hide -----------------------------------------------------------------------------

CSPAutoHideToolBar* CSPDockManager::AutoHideBar(CSPDockingControlBar* pBar, CSPAutoHideToolBar* pCurrAutoHideToolBar) {
    // The pane's current side selects the auto-hide strip. With no auto-hide strip on that side,
    // NULL is returned and nothing changes.
    if (pBar == NULL) return NULL;
    const DWORD dwAlignment = pBar->GetCurrentAlignment();
    CSPAutoHideDockBar* pAutoHideDockBar = DYNAMIC_DOWNCAST(CSPAutoHideDockBar, FindDockBar(dwAlignment, FALSE));
    if (pAutoHideDockBar == NULL) return NULL;
    CSPAutoHideToolBar* pToolBar = pCurrAutoHideToolBar;
    // A strip passed in is reused. Only a strip made here is destroyed on failure, and only it
    // gets docked into the side's auto-hide dock bar.
    const BOOL bNew = pToolBar == NULL;
    if (bNew) {
        pToolBar = new CSPAutoHideToolBar;
        // The strip deletes itself with its window, a refused one at once.
        if (!pToolBar->Create(NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pParentWnd, 1, 0, NULL))
            return NULL;
    }
    pToolBar->EnableDocking(CBRS_ALIGN_ANY);
    // The pane's default slider is read before the button is added and is used afterwards for the
    // auto-hide list and placement.
    CSPSlider* pSlider = pBar->GetDefaultSlider();
    if (pToolBar->AddAutoHideButton(pBar, dwAlignment) == NULL) {
        if (bNew) pToolBar->DestroyWindow();
        return NULL;
    }
    // The auto-hide dock bar is shown, if hidden, before the new strip is docked into it.
    if (bNew) {
        if ((pAutoHideDockBar->GetStyle() & WS_VISIBLE) == 0) pAutoHideDockBar->ShowWindow(SW_SHOW);
        pToolBar->DockControlBar(pAutoHideDockBar, NULL, SP_DM_RECT);
    }
    AdjustDockingLayout();
    if (pSlider != NULL) {
        // The slider goes to the tail of the auto-hide list. If it is already listed,
        // AddControlBar refuses it, but it is still realigned.
        AddControlBar(pSlider, TRUE, TRUE, FALSE);
        AlignAutoHideBar(pSlider, TRUE);
    }
    // The pane is raised before its slider, so the slider ends up above the pane.
    pBar->BringWindowToTop();
    if (pSlider != NULL) pSlider->BringWindowToTop();
    return pToolBar;
}

void CSPDockManager::HideAutoHideBars(CSPDockingControlBar* pBarToExclude, BOOL bImmediately) {
    // Works on a copy of the auto-hide list, so the loop does not depend on the list staying
    // unchanged while panes slide.
    CObList lst;
    lst.AddTail(&m_lstAutoHideBars);
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = DYNAMIC_DOWNCAST(CSPSlider, lst.GetNext(pos));
        if (pSlider == NULL || pSlider->GetContainerManager() == NULL) continue;
        CSPDockingControlBar* pPane =
            DYNAMIC_DOWNCAST(CSPDockingControlBar, pSlider->GetContainerManager()->GetFirstBar());
        // Only a visible pane slides back, and never pBarToExclude. bImmediately TRUE passes FALSE
        // as the second argument to Slide.
        if (pPane == NULL || pPane == pBarToExclude || (pPane->GetStyle() & WS_VISIBLE) == 0) continue;
        pPane->Slide(FALSE, !bImmediately);
    }
}

// Places a pinned pane's slider against the outer edge bounds. A visible slider gets its fixed
// thickness along its side. A hidden one keeps its size and is moved, together with its pane, so
// that its outer edge sits on the outer edge bounds.
void CSPDockManager::AlignAutoHideBar(CSPSlider* pDefaultSlider, BOOL bIsVisible) {
    if (pDefaultSlider == NULL || pDefaultSlider->GetContainerManager() == NULL) return;
    CSPControlBar* pPane = pDefaultSlider->GetContainerManager()->GetFirstBar();
    const DWORD dwAlignment = pDefaultSlider->GetCurrentAlignment();
    const CRect rectOuter = m_rectOuterEdgeBounds;  // frame client coordinates
    if (bIsVisible) {
        // Visible case. For outer (0,0,800,600), left side, size.cx 250: rect becomes
        // (0,0,250,600). A cx of 1000 is clamped to 800, the full outer width.
        const CSize size = pDefaultSlider->CalcFixedLayout(FALSE, pDefaultSlider->IsHorizontal());
        CRect rect = rectOuter;
        switch (dwAlignment) {
        case CBRS_ALIGN_TOP: rect.bottom = rect.top + min((int)size.cy, (int)rectOuter.Height()); break;
        case CBRS_ALIGN_BOTTOM: rect.top = rect.bottom - min((int)size.cy, (int)rectOuter.Height()); break;
        case CBRS_ALIGN_LEFT: rect.right = rect.left + min((int)size.cx, (int)rectOuter.Width()); break;
        case CBRS_ALIGN_RIGHT: rect.left = rect.right - min((int)size.cx, (int)rectOuter.Width()); break;
        // A slider with no single side (alignment 0 or combined bits) is left where it is.
        default: return;
        }
        pDefaultSlider->RepositionBars(rect, NULL);
        return;
    }
    CWnd* pParent = pDefaultSlider->GetParent();
    if (pParent == NULL || pPane == NULL) return;
    CRect rectSlider, rectPane;
    pDefaultSlider->GetWindowRect(rectSlider);
    pPane->GetWindowRect(rectPane);
    pParent->ScreenToClient(rectSlider);
    pParent->ScreenToClient(rectPane);
    // CBRS_ORIENT_HORZ is the top and bottom bits together, so top and bottom sliders stretch to
    // the outer width and left and right ones to the outer height.
    const BOOL bHorz = (dwAlignment & CBRS_ORIENT_HORZ) != 0;
    if (bHorz) {
        rectSlider.left = rectPane.left = rectOuter.left;
        rectSlider.right = rectPane.right = rectOuter.right;
    } else {
        rectSlider.top = rectPane.top = rectOuter.top;
        rectSlider.bottom = rectPane.bottom = rectOuter.bottom;
    }
    // The shift lines up the slider's outer side with the outer edge. For a left slider at left
    // -250 with outer.left 0, cx is +250, and the pane moves by the same amount.
    CSize sizeShift(0, 0);
    switch (dwAlignment) {
    case CBRS_ALIGN_LEFT: sizeShift.cx = rectOuter.left - rectSlider.left; break;
    case CBRS_ALIGN_RIGHT: sizeShift.cx = rectOuter.right - rectSlider.right; break;
    case CBRS_ALIGN_TOP: sizeShift.cy = rectOuter.top - rectSlider.top; break;
    case CBRS_ALIGN_BOTTOM: sizeShift.cy = rectOuter.bottom - rectSlider.bottom; break;
    default: break;
    }
    rectSlider.OffsetRect(sizeShift);
    rectPane.OffsetRect(sizeShift);
    // The qualified CWnd::SetWindowPos calls move the windows directly rather than going through
    // the bar classes' deferred-position form.
    pDefaultSlider->CWnd::SetWindowPos(NULL, rectSlider.left, rectSlider.top, rectSlider.Width(),
                                       rectSlider.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    pPane->CWnd::SetWindowPos(NULL, rectPane.left, rectPane.top, rectPane.Width(), rectPane.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
    // The pane lays out its own content after it has been moved.
    pPane->RecalcLayout();
}

// Returns the first strip, in the chosen direction, whose current alignment equals the masked
// side. Border bits in dwAlignment are ignored; a mask that combines several sides matches only a
// strip with exactly those bits.
CSPDockBar* CSPDockManager::FindDockBar(DWORD dwAlignment, BOOL bForward) const {
    POSITION pos = bForward ? m_lstControlBars.GetHeadPosition() : m_lstControlBars.GetTailPosition();
    while (pos != NULL) {
        CObject* pObj = bForward ? m_lstControlBars.GetNext(pos) : m_lstControlBars.GetPrev(pos);
        if (pObj->IsKindOf(RUNTIME_CLASS(CSPDockBar)) &&
            ((CSPDockBar*)pObj)->GetCurrentAlignment() == (dwAlignment & CBRS_ALIGN_ANY))
            return (CSPDockBar*)pObj;
    }
    return NULL;
}

// The docked bar must be the same object the ID lookup returns. A different bar sharing the
// control ID does not count.
CSPDockBar* CSPDockManager::FindDockBarByID(CSPControlBar* pBar) const {
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL) return NULL;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* pObj = m_lstControlBars.GetNext(pos);
        if (!pObj->IsKindOf(RUNTIME_CLASS(CSPDockBar))) continue;
        CSPDockBar* pDockBar = (CSPDockBar*)pObj;
        if (pDockBar->FindBarByID((UINT)pBar->GetDlgCtrlID()) == pBar) return pDockBar;
    }
    return NULL;
}

// --- the bar list ------------------------------------------------------------------------

BOOL CSPDockManager::AddControlBar(CSPBaseControlBar* pBar, BOOL bTail, BOOL bAutoHide, BOOL bInsertForOuterEdge) {
    // NULL, or a bar already in the chosen list, is refused with FALSE. The dock site is then not
    // set.
    if (pBar == NULL) return FALSE;
    CObList& lst = bAutoHide ? m_lstAutoHideBars : m_lstControlBars;
    if (lst.Find(pBar) != NULL) return FALSE;
    if (bTail) {
        lst.AddTail(pBar);
    } else if (!bInsertForOuterEdge) {
        lst.AddHead(pBar);
    } else {
        // Outer-edge insertion puts the bar before the first resizable entry, so the layout pass
        // cuts it outside every resizable pane. For [top strip, left strip, pane] the bar lands
        // before the pane. With no resizable entry it goes to the tail.
        POSITION posResizable = NULL;
        for (POSITION pos = lst.GetHeadPosition(); pos != NULL && posResizable == NULL;) {
            POSITION posCur = pos;
            if (((CSPBaseControlBar*)lst.GetNext(pos))->IsResizable()) posResizable = posCur;
        }
        if (posResizable != NULL)
            lst.InsertBefore(posResizable, pBar);
        else
            lst.AddTail(pBar);
    }
    // Each bar that is accepted, auto-hide ones included, gets this frame as its dock site.
    pBar->SetDockSite(m_pParentWnd);
    return TRUE;
}

// Places pBar next to an entry already in the main list. A missing target or an already listed bar
// gives FALSE. Unlike AddControlBar, it neither sets the dock site nor runs a layout pass.
BOOL CSPDockManager::InsertControlBar(CSPBaseControlBar* pBar, CSPBaseControlBar* pTarget, BOOL bAfter) {
    if (pBar == NULL || m_lstControlBars.Find(pBar) != NULL) return FALSE;
    POSITION posTarget = m_lstControlBars.Find(pTarget);
    if (posTarget == NULL) return FALSE;
    if (bAfter)
        m_lstControlBars.InsertAfter(posTarget, pBar);
    else
        m_lstControlBars.InsertBefore(posTarget, pBar);
    return TRUE;
}

BOOL CSPDockManager::RemoveControlBar(CSPBaseControlBar* pBar, BOOL bDestroy, BOOL bAdjustLayout,
                                      BOOL bAutoHide) {
    // The list is chosen by bAutoHide, so a bar listed in the other list is not found and FALSE is
    // returned without destroying anything.
    CObList& lst = bAutoHide ? m_lstAutoHideBars : m_lstControlBars;
    POSITION pos = pBar != NULL ? lst.Find(pBar) : NULL;
    if (pos == NULL) return FALSE;
    // The bar leaves the list before its window is destroyed. The layout pass that follows
    // therefore no longer sees it.
    lst.RemoveAt(pos);
    if (bDestroy && pBar->GetSafeHwnd() != NULL) pBar->DestroyWindow();
    if (bAdjustLayout) AdjustDockingLayout();
    return TRUE;
}

// Appends to lst without clearing it. For each dock strip, the bars docked in it come before the
// strip itself. After the main list come the auto-hide entries when asked for, then the bar
// children of each floating frame. pRTCFilter NULL keeps all of them.
void CSPDockManager::GetControlBarList(CObList& lst, BOOL bIncludeAutohide, CRuntimeClass* pRTCFilter) {
    auto add = [&](CObject* pObj) {
        if (pRTCFilter == NULL || pObj->IsKindOf(pRTCFilter)) lst.AddTail(pObj);
    };
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* pObj = m_lstControlBars.GetNext(pos);
        if (pObj->IsKindOf(RUNTIME_CLASS(CSPDockBar))) {
            const CObList& lstDocked = ((CSPDockBar*)pObj)->GetControlBarList();
            for (POSITION posBar = lstDocked.GetHeadPosition(); posBar != NULL;) add(lstDocked.GetNext(posBar));
        }
        add(pObj);
    }
    if (bIncludeAutohide) {
        for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;) add(m_lstAutoHideBars.GetNext(pos));
    }
    // A floating frame holds its bars as child windows.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        CWnd* pMiniFrame = (CWnd*)m_lstMiniFrames.GetNext(pos);
        for (CWnd* pChild = pMiniFrame->GetWindow(GW_CHILD); pChild != NULL; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            // Only windows with a permanent MFC object are tested. The temporary wrappers
            // GetWindow returns carry no bar class for IsKindOf.
            CWnd* pPermanent = CWnd::FromHandlePermanent(pChild->GetSafeHwnd());
            if (pPermanent != NULL && pPermanent->IsKindOf(RUNTIME_CLASS(CSPBaseControlBar))) add(pPermanent);
        }
    }
}

// --- docking -------------------------------------------------------------------------------

void CSPDockManager::DockControlBar(CSPBaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    // An empty main list means no strip was ever enabled, so nothing can dock.
    if (m_lstControlBars.IsEmpty() || pBar == NULL || pBar->GetSafeHwnd() == NULL) return;
    // The bar first leaves wherever it is docked.
    pBar->UnDockControlBar(TRUE);
    // A bar that can neither resize nor float is only appended to the main list, without any
    // strip.
    if (!pBar->CanBeResized() && !pBar->CanFloat()) {
        AddControlBar(pBar, TRUE, FALSE, FALSE);
        return;
    }
    // A bar that docks straight to the frame uses nDockBarID only to choose a side. Unknown IDs,
    // or sides the bar has not enabled, leave it undocked; the strips are never tried for it.
    if (pBar->CanDockToFrame()) {
        static const struct {
            UINT nID;
            DWORD dwAlignment;
        } sides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM},
                     {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP},
                     {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT},
                     {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT}};
        for (const auto& side : sides) {
            if (side.nID == nDockBarID && (side.dwAlignment & pBar->GetEnabledAlignment()) != 0) {
                // The bar docks on the side it is given.
                pBar->SetCurrentAlignment(side.dwAlignment & CBRS_ALIGN_ANY);
                pBar->DockToFrameSide();
                return;
            }
        }
        return;
    }
    // Otherwise the bar docks into the first strip, in list order, that it can dock to and that
    // accepts it. nDockBarID 0 allows any strip. If none docks it, the bar stays undocked.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* pObj = m_lstControlBars.GetNext(pos);
        if (!pObj->IsKindOf(RUNTIME_CLASS(CSPDockBar))) continue;
        CSPDockBar* pDockBar = (CSPDockBar*)pObj;
        if (nDockBarID != 0 && pDockBar->GetDockBarID() != nDockBarID) continue;
        if (pBar->CanBeDocked(pDockBar) && pDockBar->CanAcceptBar(pBar) &&
            pBar->DockControlBar(pDockBar, lpRect, SP_DM_RECT)) {
            pBar->InvalidateRect(NULL);
            return;
        }
    }
}

// Puts toolbar pBar in the same row as pLeftOf inside the strip that holds pLeftOf. Returns FALSE
// if either bar is no toolbar per SPClientHooks or pLeftOf sits in no strip.
BOOL CSPDockManager::DockControlBarLeftOf(CSPControlBar* pBar, CSPControlBar* pLeftOf) {
    if (pBar == NULL || pLeftOf == NULL) return FALSE;
    // Only toolbars line up beside each other this way.
    if (!SPClientHooks::GetBarInfo(pBar).bToolBar || !SPClientHooks::GetBarInfo(pLeftOf).bToolBar) return FALSE;
    CSPDockBar* pDockBar = FindDockBarByID(pLeftOf);
    if (pDockBar == NULL) return FALSE;
    // pBar is undocked before the row insert, and the result is whatever DockControlBarInRow
    // returns.
    pBar->UnDockControlBar(TRUE);
    return pDockBar->DockControlBarInRow(pBar, pLeftOf);
}

// --- hit tests ---------------------------------------------------------------------------------

BOOL CSPDockManager::IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const {
    // Outputs are cleared first, so callers see 0 and FALSE on every FALSE path.
    dwBarAlignment = 0;
    bOuterEdge = FALSE;
    if (m_pParentWnd->GetSafeHwnd() == NULL) return FALSE;
    // point is in screen coordinates, while the bounds are stored in frame client coordinates, so
    // copies are converted.
    CRect rectOuter = m_rectOuterEdgeBounds, rectClient = m_rectClientAreaBounds;
    m_pParentWnd->ClientToScreen(rectOuter);
    m_pParentWnd->ClientToScreen(rectClient);
    // The outer edge is tested first. A point within nDockSensitivity of both edges reports the
    // outer edge. Only sides set in m_dwEnabledDockBars can match.
    if (CSPDockingUtils::CheckDockSide(point.x, point.y, NULL, nDockSensitivity, FALSE, dwBarAlignment,
                                       m_dwEnabledDockBars, rectOuter)) {
        bOuterEdge = TRUE;
        return TRUE;
    }
    return CSPDockingUtils::CheckDockSide(point.x, point.y, NULL, nDockSensitivity, FALSE, dwBarAlignment,
                                          m_dwEnabledDockBars, rectClient);
}

// Finds the bar under a screen point. A pane in a visible floating multi-pane frame under the
// point wins. Otherwise it is the first main-list entry whose window rectangle, widened by
// nSensitivity unless bExactBar, holds the point.
CSPBaseControlBar* CSPDockManager::ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar,
                                                       CRuntimeClass* pRTCBarType, BOOL bVisibleOnly,
                                                       const CSPBaseControlBar* pBarToIgnore) const {
    // A floating frame of panes lies above the frame's own bars: the pane
    // it holds under the point comes first.
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, FrameFromPoint(point, NULL, TRUE));
    if (pMulti != NULL) {
        CSPControlBar* pBar = pMulti->ControlBarFromPoint(point, nSensitivity, bVisibleOnly);
        // If the floating frame's pane fails the type or ignore test, the search goes on in the
        // main list. bExactBar does not apply to the floating frame's own lookup.
        if (pBar != NULL && pBar != pBarToIgnore && (pRTCBarType == NULL || pBar->IsKindOf(pRTCBarType))) return pBar;
    }
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar == pBarToIgnore || pBar->GetSafeHwnd() == NULL) continue;
        if (bVisibleOnly && (pBar->GetStyle() & WS_VISIBLE) == 0) continue;
        if (pRTCBarType != NULL && !pBar->IsKindOf(pRTCBarType)) continue;
        CRect rect;
        pBar->GetWindowRect(rect);
        if (!bExactBar) rect.InflateRect(nSensitivity, nSensitivity);
        if (rect.PtInRect(point)) return pBar;
    }
    return NULL;
}

CSPBaseControlBar* CSPDockManager::ControlBarFromPointWithSide(CPoint point, int nSensitivity, DWORD& dwAlignment,
                                                               CRuntimeClass* pRTCBarType,
                                                               const CSPBaseControlBar* pBarToIgnore) const {
    // Looks only for the exact rectangle and includes hidden bars. It then keeps the bar only if
    // the point lies within nSensitivity of one of its edges, which dwAlignment receives.
    dwAlignment = 0;
    CSPBaseControlBar* pBar = ControlBarFromPoint(point, nSensitivity, true, pRTCBarType, FALSE, pBarToIgnore);
    if (pBar == NULL) return NULL;
    CRect rect;
    pBar->GetWindowRect(rect);
    if (!CSPDockingUtils::CheckDockSide(point.x, point.y, pBar, nSensitivity, FALSE, dwAlignment, CBRS_ALIGN_ANY,
                                        rect))
        return NULL;
    return pBar;
}

// Search order: pinned-away panes, then the main list (inside strips, the entry's own ID, inside
// tabbed bars), then floating frames when asked, then any floating bar of this frame. The first
// match wins.
CWnd* CSPDockManager::FindBarByID(UINT uBarID, BOOL bSearchMiniFrames) const {
    // The auto-hide list holds the sliders of pinned-away panes.
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;) {
        CWnd* pWnd = PinnedPaneOf(m_lstAutoHideBars.GetNext(pos));
        // GetSafeHwnd also guards a NULL pointer here.
        if (pWnd->GetSafeHwnd() != NULL && (UINT)pWnd->GetDlgCtrlID() == uBarID) return pWnd;
    }
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->GetSafeHwnd() == NULL) continue;
        // A strip's own ID is not compared; only the bars docked in it are searched.
        if (pBar->IsKindOf(RUNTIME_CLASS(CSPDockBar))) {
            CWnd* pFound = ((CSPDockBar*)pBar)->FindBarByID(uBarID);
            if (pFound != NULL) return pFound;
        } else if ((UINT)pBar->GetDlgCtrlID() == uBarID) {
            return pBar;
        } else if (pBar->IsKindOf(RUNTIME_CLASS(CSPBaseTabbedBar))) {
            CWnd* pFound = ((CSPBaseTabbedBar*)pBar)->FindBarByID(uBarID);
            if (pFound != NULL) return pFound;
        }
    }
    if (bSearchMiniFrames) {
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
            CWnd* pMiniFrame = (CWnd*)m_lstMiniFrames.GetNext(pos);
            if (pMiniFrame->GetSafeHwnd() == NULL) continue;
            // GetDlgItem checks only direct children of the floating frame. Tabs nested inside a
            // tabbed bar are searched below.
            CWnd* pBar = pMiniFrame->GetDlgItem((int)uBarID);
            if (pBar != NULL) return pBar;
            // A tab of a floating tabbed bar.
            for (CWnd* pChild = pMiniFrame->GetWindow(GW_CHILD); pChild != NULL;
                 pChild = pChild->GetWindow(GW_HWNDNEXT)) {
                CSPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, CWnd::FromHandlePermanent(pChild->m_hWnd));
                CWnd* pFound = pTabbed != NULL ? pTabbed->FindBarByID(uBarID) : NULL;
                if (pFound != NULL) return pFound;
            }
        }
    }
    // Looks across floating frames of every dock site. A bar found there is kept only if this
    // frame is its dock site.
    CSPBaseControlBar* pFloating = CSPMiniFrameWnd::FindBarById(uBarID);
    if (pFloating != NULL && pFloating->GetDockSite() == m_pParentWnd) return pFloating;
    return NULL;
}

// --- floating frames ---------------------------------------------------------------------------

BOOL CSPDockManager::AddMiniFrame(CWnd* pWnd) {
    // NULL or an already listed frame is refused, so each frame is listed once.
    if (pWnd == NULL || m_lstMiniFrames.Find(pWnd) != NULL) return FALSE;
    m_lstMiniFrames.AddTail(pWnd);
    return TRUE;
}

BOOL CSPDockManager::RemoveMiniFrame(CWnd* pWnd) {
    POSITION pos = m_lstMiniFrames.Find(pWnd);
    if (pos == NULL) return FALSE;
    m_lstMiniFrames.RemoveAt(pos);
    return TRUE;
}

// Takes the first visible listed frame whose window rectangle holds pt. When frames overlap, list
// order decides, not screen stacking.
CWnd* CSPDockManager::FrameFromPoint(CPoint pt, CWnd* pFrameToIgnore, BOOL bMultiMiniFrameOnly) const {
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        CWnd* pWnd = (CWnd*)m_lstMiniFrames.GetNext(pos);
        if (pWnd == pFrameToIgnore || pWnd->GetSafeHwnd() == NULL || !pWnd->IsWindowVisible()) continue;
        if (bMultiMiniFrameOnly && !pWnd->IsKindOf(RUNTIME_CLASS(CSPMultiMiniFrameWnd))) continue;
        CRect rect;
        pWnd->GetWindowRect(rect);
        if (rect.PtInRect(pt)) return pWnd;
    }
    return NULL;
}

// Sends to each listed frame that still has a window and always returns TRUE, whatever the
// replies.
BOOL CSPDockManager::SendMessageToMiniFrames(UINT uMessage, WPARAM wParam, LPARAM lParam) {
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        CWnd* pWnd = (CWnd*)m_lstMiniFrames.GetNext(pos);
        if (pWnd->GetSafeHwnd() != NULL) pWnd->SendMessage(uMessage, wParam, lParam);
    }
    return TRUE;
}

void CSPDockManager::OnActivateFrame(BOOL bActivate, BOOL bToolBarsOnly) {
    // On deactivation the visible floating frames are hidden, or only those holding a toolbar when
    // bToolBarsOnly is set. Their handles are recorded once each.
    if (!bActivate) {
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
            CWnd* pWnd = (CWnd*)m_lstMiniFrames.GetNext(pos);
            if (pWnd->GetSafeHwnd() == NULL || !pWnd->IsWindowVisible()) continue;
            if (bToolBarsOnly && !(pWnd->IsKindOf(RUNTIME_CLASS(CSPMiniFrameWnd)) &&
                                   ((CSPMiniFrameWnd*)pWnd)->HoldsToolBar()))
                continue;
            pWnd->ShowWindow(SW_HIDE);
            // Handles rather than pointers are kept, so a frame destroyed while hidden fails
            // IsWindow on reactivation.
            if (m_lstHiddenMiniFrames.Find(pWnd->GetSafeHwnd()) == NULL)
                m_lstHiddenMiniFrames.AddTail(pWnd->GetSafeHwnd());
        }
        return;
    }
    for (POSITION pos = m_lstHiddenMiniFrames.GetHeadPosition(); pos != NULL;) {
        HWND hwnd = m_lstHiddenMiniFrames.GetNext(pos);
        // A frame that no longer has a child window stays hidden. The record is cleared afterwards
        // in either case.
        if (::IsWindow(hwnd) && ::GetWindow(hwnd, GW_CHILD) != NULL) ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    }
    m_lstHiddenMiniFrames.RemoveAll();
}

BOOL CSPDockManager::OnMoveMiniFrame(CWnd* pFrame) {
    // Holding Ctrl suppresses docking for this move; only a pending rest is dropped if the cursor
    // has left its start point. Every path returns TRUE while nothing docks, and otherwise returns
    // the result of the dock call.
    if (::GetKeyState(VK_CONTROL) < 0) {
        EndRestIfMoved();
        return TRUE;
    }
    if (pFrame == NULL || !pFrame->IsKindOf(RUNTIME_CLASS(CSPMiniFrameWnd))) return TRUE;
    CWnd* pBar = ((CSPMiniFrameWnd*)pFrame)->GetControlBar();
    // Joining another floating frame is tried first. Only -1, meaning no usable frame under the
    // cursor, lets the move go on to other targets.
    const int nJoined = JoinMultiMiniFrameAfterRest((CSPMiniFrameWnd*)pFrame, pBar);
    if (nJoined >= 0) return nJoined;
    if (pBar == NULL || !pBar->IsKindOf(RUNTIME_CLASS(CSPControlBar))) return TRUE;
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pFrame);
    // A multi-pane frame holding more than one pane in immediate dock mode is docked as a whole.
    // Other frames dock through their single bar.
    if (pMulti != NULL && pMulti->GetControlBarCount() > 1 && pMulti->GetDockMode() == SP_DT_IMMEDIATE)
        return OnMoveMultiMiniFrame(pMulti);
    return OnMoveFloatingBar((CSPControlBar*)pBar, pFrame);
}

// Returns -1 when there is no joinable frame under the cursor, TRUE while waiting, or
// DockMiniFrame's result once the rest is over. Only a frame with no bar, or whose pane carries
// SP_CBRS_FLOAT_MULTI, may join.
int CSPDockManager::JoinMultiMiniFrameAfterRest(CSPMiniFrameWnd* pMiniFrame, CWnd* pBar) {
    // Only a frame of panes that may share a frame joins another one.
    CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pBar);
    const BOOL bMayJoin =
        pBar == NULL || (pPane != NULL && (pPane->GetControlBarStyle() & SP_CBRS_FLOAT_MULTI) != 0);
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    CWnd* pUnder = bMayJoin ? FrameFromPoint(pt, pMiniFrame, FALSE) : NULL;
    // A frame under the cursor with a different parent counts as no frame at all and resets the
    // pending join.
    if (pUnder == NULL || pUnder->GetParent() != pMiniFrame->GetParent()) {
        m_pLastMultiMiniFrame = NULL;
        return -1;
    }
    CSPMultiMiniFrameWnd* pTarget = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pUnder);
    // A frame under the cursor that is not a multi-pane frame, or is empty, returns TRUE. That
    // keeps the move from docking anywhere else while it is under the cursor.
    if (pTarget == NULL || pTarget->GetControlBarCount() < 1) return TRUE;
    // A new target starts the rest. At clock 1000 the wait starts; at 1220 it still waits, since
    // the check is <=; at 1221 the frames join.
    if (pTarget != m_pLastMultiMiniFrame) {
        m_pLastMultiMiniFrame = pTarget;
        m_clkMultiRestStart = AfxGetSystemCalls().pfnClock();
        m_ptRestStart = pt;
        return TRUE;
    }
    if (AfxGetSystemCalls().pfnClock() - m_clkMultiRestStart <= clkRestOverPane) return TRUE;
    m_pLastMultiMiniFrame = NULL;
    pMiniFrame->KillDockTimer();
    return pTarget->DockMiniFrame(pMiniFrame, SP_DM_MOUSE);
}

int CSPDockManager::FindPaneTargetAtCursor(CSPMiniFrameWnd* pMiniFrame, CSPControlBar* pBar,
                                           CSPBaseControlBar*& pTarget) const {
    // Returns 0 for no target, 2 to dock beside a docked pane, 3 to join it as a tab. The target
    // comes from the same preview the drag outline shows.
    pTarget = NULL;
    if (pMiniFrame == NULL || !pBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar))) return 0;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    CRect rectPreview;
    BOOL bTab = FALSE;
    CSPBaseControlBar* pFound = NULL;
    CalcDragPreview(pMiniFrame, pt, rectPreview, bTab, pFound);
    // A pane docked in the frame; one floating in another frame is joined
    // by the rest over that frame.
    CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pFound);
    if (pPane == NULL || pPane == pBar || pPane->GetParentMiniFrame() != NULL) return 0;
    pTarget = pPane;
    return bTab ? 3 : 2;
}

BOOL CSPDockManager::OnMoveMultiMiniFrame(CSPMultiMiniFrameWnd* pMulti) {
    // Clears any pending join, so resting over another floating frame starts its wait anew.
    m_pLastMultiMiniFrame = NULL;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    // The target is the one the outline drag would show at this point; a
    // pane floating in another frame is no target here.
    CRect rectPreview;
    BOOL bTab = FALSE;
    CSPBaseControlBar* pTarget = NULL;
    CalcDragPreview(pMulti, pt, rectPreview, bTab, pTarget);
    // Codes: 1 is a dock strip, 2 is beside a docked pane, 3 is a tab of it. A target inside
    // another floating frame leaves the code at 0, which also resets the rest.
    int nCode = 0;
    if (pTarget != NULL && pTarget->GetParentMiniFrame() == NULL) {
        if (pTarget->IsKindOf(RUNTIME_CLASS(CSPDockBar)))
            nCode = 1;
        else if (pTarget->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar)))
            nCode = bTab ? 3 : 2;
    }
    if (!HasRestedOver(pTarget, nCode, nCode == 1 ? clkRestOverDockBar : clkRestOverPane)) return TRUE;
    pMulti->KillDockTimer();
    // DockToTarget receives 2 for a tab and 1 otherwise. A dock strip is passed as NULL, not as a
    // target.
    return pMulti->DockToTarget(nCode == 3 ? 2 : 1, nCode == 1 ? NULL : pTarget, SP_DM_MOUSE);
}

BOOL CSPDockManager::OnMoveFloatingBar(CSPControlBar* pBar, CWnd* pMiniFrame) {
    // Repeated here because this method may also be reached directly rather than through
    // OnMoveMiniFrame.
    if (::GetKeyState(VK_CONTROL) < 0) {
        EndRestIfMoved();
        return TRUE;
    }
    m_pLastMultiMiniFrame = NULL;
    // A bar with no enabled side never docks and returns TRUE.
    if (pBar == NULL || (pBar->GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0) return TRUE;

    CSPDockBar* pDockBar = NULL;
    CSPBaseControlBar* pTarget = NULL;
    int nCode = 0;
    // A dock strip near the cursor takes precedence over any pane under it.
    if (pBar->GetDockTargetAtCursor(nDockSensitivity, pDockBar) && pDockBar != NULL) {
        nCode = 1;
        pTarget = pDockBar;
    } else {
        // A pane's frame docks beside a docked pane or joins it as a tab.
        nCode = FindPaneTargetAtCursor(DYNAMIC_DOWNCAST(CSPMiniFrameWnd, pMiniFrame), pBar, pTarget);
    }
    if (!HasRestedOver(pTarget, nCode, nCode == 1 ? clkRestOverDockBar : clkRestOverPane)) return TRUE;
    // A strip dock returns FALSE once DockByMouse succeeds, and TRUE if it refuses.
    if (nCode == 1) return pBar->DockByMouse(pTarget) ? FALSE : TRUE;
    CSPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CSPMiniFrameWnd, pMiniFrame);
    if (pFrame == NULL) return TRUE;
    pFrame->KillDockTimer();
    const BOOL bGoOn = pFrame->DockToTarget(nCode == 3 ? 2 : 1, pTarget, SP_DM_MOUSE);
    // Joining as a tab runs a layout pass afterwards; docking beside a pane does not.
    if (nCode == 3) AdjustDockingLayout();
    return bGoOn;
}

void CSPDockManager::EndRestIfMoved() {
    // Nothing to end when neither a rest nor a join is pending.
    if (m_pLastTargetBar == NULL && m_pLastMultiMiniFrame == NULL) return;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    // The rest survives small jitter. Started at (100,100), a cursor at (110,112) keeps it; one at
    // (120,100) ends it.
    if (abs(pt.x - m_ptRestStart.x) <= nDockSensitivity && abs(pt.y - m_ptRestStart.y) <= nDockSensitivity) return;
    m_pLastTargetBar = NULL;
    m_nLastCode = 0;
    m_clkLastTime = 0;
    m_pLastMultiMiniFrame = NULL;
}

// Returns TRUE once the cursor has stayed on the same target with the same code for clkRest ticks.
// Each new target or code restarts the clock and returns FALSE. Code 0 clears the state and
// returns FALSE.
BOOL CSPDockManager::HasRestedOver(CWnd* pTarget, int nCode, clock_t clkRest) {
    if (nCode != 0) {
        // Example with clkRest 220: first call at 5000 records the target; a call at 5100 waits; a
        // call at 5220 passes, since 220 is not below 220, and then clears the state.
        if (pTarget != m_pLastTargetBar || nCode != m_nLastCode) {
            m_pLastTargetBar = pTarget;
            m_nLastCode = nCode;
            m_clkLastTime = AfxGetSystemCalls().pfnClock();
            AfxGetSystemCalls().pfnGetCursorPos(&m_ptRestStart);
            return FALSE;
        }
        if (AfxGetSystemCalls().pfnClock() - m_clkLastTime < clkRest) return FALSE;
    }
    // No target, or the rest is over: the next rest starts anew.
    m_pLastTargetBar = NULL;
    m_nLastCode = 0;
    m_clkLastTime = 0;
    return nCode != 0;
}

// --- the layout pass ------------------------------------------------------------------------------

void CSPDockManager::FitToSide(CRect& rect, CRect& rectRemaining, DWORD dwAlignment, CSize size, BOOL bLimit) {
    // Cuts a strip of the bar's thickness off one side of rectRemaining, writes it to rect and
    // shrinks rectRemaining. With remaining (0,0,800,600), left and cx 200: rect is (0,0,200,600)
    // and remaining (200,0,800,600). bLimit clamps the thickness to what remains, never below 0;
    // without it, remaining can turn inside out.
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_BOTTOM: {
        int cy = bLimit ? min((int)size.cy, max(0, rectRemaining.Height())) : (int)size.cy;
        rect = CRect(rectRemaining.left, rectRemaining.bottom - cy, rectRemaining.right, rectRemaining.bottom);
        rectRemaining.bottom -= cy;
        break;
    }
    case CBRS_ALIGN_LEFT: {
        int cx = bLimit ? min((int)size.cx, max(0, rectRemaining.Width())) : (int)size.cx;
        rect = CRect(rectRemaining.left, rectRemaining.top, rectRemaining.left + cx, rectRemaining.bottom);
        rectRemaining.left += cx;
        break;
    }
    case CBRS_ALIGN_RIGHT: {
        int cx = bLimit ? min((int)size.cx, max(0, rectRemaining.Width())) : (int)size.cx;
        rect = CRect(rectRemaining.right - cx, rectRemaining.top, rectRemaining.right, rectRemaining.bottom);
        rectRemaining.right -= cx;
        break;
    }
    // Top, and any alignment with no single side bit, including 0, is cut from the top.
    default: {
        int cy = bLimit ? min((int)size.cy, max(0, rectRemaining.Height())) : (int)size.cy;
        rect = CRect(rectRemaining.left, rectRemaining.top, rectRemaining.right, rectRemaining.top + cy);
        rectRemaining.top += cy;
        break;
    }
    }
}

// True when pBar is held by the container of a default slider in the main list. Such a bar is
// placed by its slider, not by the layout pass.
BOOL CSPDockManager::IsInSliderRegion(const CSPBaseControlBar* pBar) const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = DYNAMIC_DOWNCAST(CSPSlider, m_lstControlBars.GetNext(pos));
        if (pSlider == NULL || pSlider->GetContainerManager() == NULL || !pSlider->IsDefault()) continue;
        if (pSlider->GetContainerManager()->GetBars().Find((CObject*)pBar) != NULL) return TRUE;
    }
    return FALSE;
}

void CSPDockManager::AdjustDockingLayout(HDWP hdwp) {
    // A layout pass may send messages that ask for another one.
    if (m_bRecalcLayout || m_pParentWnd->GetSafeHwnd() == NULL || !m_bEnableAdjustLayout ||
        m_lstControlBars.IsEmpty())
        return;
    // The flag blocks re-entry until the pass ends. Without a frame window, with layout disabled
    // or with an empty list, nothing is recomputed.
    m_bRecalcLayout = TRUE;
    // A new batch is opened only when the caller gives none and print preview is off. A caller's
    // batch handle is returned through the bars' moves but not ended here.
    const BOOL bOwnBatch = hdwp == NULL && !m_bIsPrintPreviewMode;
    if (bOwnBatch) hdwp = ::BeginDeferWindowPos((int)m_lstControlBars.GetCount());

    CRect rectRemaining = m_rectDockBarBounds;
    POSITION posLastDockBar = NULL;
    // Finds the last dock strip in the list. The space left inside it becomes the outer edge
    // bounds.
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos != NULL && posLastDockBar == NULL;) {
        POSITION posCur = pos;
        if (m_lstControlBars.GetPrev(pos)->IsKindOf(RUNTIME_CLASS(CSPDockBar))) posLastDockBar = posCur;
    }
    // Bars are hidden when HideAndRemember recorded any, or during print preview.
    const BOOL bBarsHidden = !m_lstLastHiddenControlBars.IsEmpty() || m_bIsPrintPreviewMode;
    const CRect rectOuterBefore = m_rectOuterEdgeBounds;
    // Reset so the code below can tell whether a dock strip set it in this pass.
    m_rectOuterEdgeBounds.SetRectEmpty();

    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        POSITION posCur = pos;
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)m_lstControlBars.GetNext(pos);
        // Bars that have been reparented, for example into a floating frame, take no space.
        if (pBar->GetSafeHwnd() == NULL || pBar->GetParent() != m_pParentWnd) continue;
        const BOOL bVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
        const BOOL bDockBar = pBar->IsKindOf(RUNTIME_CLASS(CSPDockBar));
        // Hidden bars take no space. Hidden dock strips still keep their place, unless bars are
        // hidden by HideAndRemember or print preview.
        if (!bVisible && (!bDockBar || bBarsHidden)) continue;

        if (IsInSliderRegion(pBar)) continue;

        const DWORD dwAlignment = pBar->GetCurrentAlignment();
        CSize size = pBar->CalcFixedLayout(FALSE, pBar->IsHorizontal());
        CRect rect;
        // Bars that dock straight to the frame are clamped to the space left; others get their
        // full size even if it exceeds the space.
        FitToSide(rect, rectRemaining, dwAlignment, size, pBar->CanDockToFrame());
        CSPSlider* pSlider = DYNAMIC_DOWNCAST(CSPSlider, pBar);
        // A default slider receives its strip and places its own region through RepositionBars, so
        // it is not moved here.
        if (pSlider != NULL && pSlider->IsDefault()) {
            // A default slider takes its side for itself and its region.
            hdwp = pSlider->RepositionBars(rect, hdwp);
            continue;
        }
        if (bDockBar) {
            // The strip arranges its docked bars in its own client coordinates, and only when its
            // length along its side is at least 1.
            CRect rectClient(0, 0, rect.Width(), rect.Height());
            const int nLength = pBar->IsHorizontal() ? rect.Width() : rect.Height();
            if (nLength >= 1) ((CSPDockBar*)pBar)->RepositionBars(rectClient);
        }
        hdwp = pBar->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
        // For [top strip, left strip, pane], the space left after the left strip is the outer edge
        // bounds; the pane is cut after it, and what remains at the end is the client area.
        if (posCur == posLastDockBar) m_rectOuterEdgeBounds = rectRemaining;
    }
    m_rectClientAreaBounds = rectRemaining;
    // With no visible dock strip, or with bars hidden, the outer edge is the final client area.
    if (m_rectOuterEdgeBounds.IsRectEmpty() || bBarsHidden) m_rectOuterEdgeBounds = rectRemaining;
    // Panes that are out slide back at once when the edge they lean on moved.
    if (m_rectOuterEdgeBounds != rectOuterBefore && !m_lstAutoHideBars.IsEmpty()) HideAutoHideBars(NULL, TRUE);
    // Runs after every pass so that the auto-hide strips take account of the thicknesses just set.
    UpdateAutoHideMargins();

    // Only a batch opened here is ended here.
    if (bOwnBatch && hdwp != NULL) ::EndDeferWindowPos(hdwp);
    m_bRecalcLayout = FALSE;
}

void CSPDockManager::OnEndSizeMove() {
    m_bSizeFrame = FALSE;
    // No layout pass while the frame is minimized; the next call after restoring runs one.
    if (m_pParentWnd->GetSafeHwnd() != NULL && !::IsIconic(m_pParentWnd->GetSafeHwnd())) AdjustDockingLayout();
}

// Walks from tail to head, raising each bar to the top, so entries nearer the head end up above
// later ones. dwAlignment 0 selects all sides.
void CSPDockManager::BringBarsToTop(DWORD dwAlignment, BOOL bExcludeDockedBars) {
    const UINT nFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    POSITION pos = m_lstControlBars.GetTailPosition();
    // Skips the trailing run of plain bars and sliders at the tail, so raising starts at the last
    // other entry.
    if (bExcludeDockedBars) {
        while (pos != NULL) {
            CObject* pObject = m_lstControlBars.GetAt(pos);
            if (!pObject->IsKindOf(RUNTIME_CLASS(CSPControlBar)) && !pObject->IsKindOf(RUNTIME_CLASS(CSPSlider))) break;
            m_lstControlBars.GetPrev(pos);
        }
    }
    while (pos != NULL) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)m_lstControlBars.GetPrev(pos);
        if (pBar->GetSafeHwnd() == NULL) continue;
        if (dwAlignment != 0 && (pBar->GetCurrentAlignment() & dwAlignment & CBRS_ALIGN_ANY) == 0) continue;
        pBar->CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, nFlags);
    }
}

// Sliders go to the bottom of the z-order. Bars sharing pBar's side are placed directly behind
// pBar.
void CSPDockManager::SetZOrderBelow(CSPBaseControlBar* pBar) {
    if (pBar->GetSafeHwnd() == NULL) return;
    const UINT nFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    const DWORD dwSide = pBar->GetCurrentAlignment() & CBRS_ALIGN_ANY;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pOther = (CSPBaseControlBar*)m_lstControlBars.GetNext(pos);
        if (pOther == pBar || pOther->GetSafeHwnd() == NULL) continue;
        if (pOther->IsKindOf(RUNTIME_CLASS(CSPSlider)))
            pOther->CWnd::SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, nFlags);
        else if (pOther->IsKindOf(RUNTIME_CLASS(CSPControlBar)) && (pOther->GetCurrentAlignment() & dwSide) != 0)
            pOther->CWnd::SetWindowPos(pBar, 0, 0, 0, 0, nFlags);
    }
}

// Every floating frame lays its bars out again.
void CSPDockManager::AdjustMiniFramesLayout() {
    // Iterates a copy, so the loop does not depend on the frame list staying unchanged while
    // frames lay out.
    CObList lstMiniFrames;
    lstMiniFrames.AddTail(&m_lstMiniFrames);
    for (POSITION pos = lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        CSPMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CSPMiniFrameWnd, lstMiniFrames.GetNext(pos));
        // Entries that are not CSPMiniFrameWnd downcast to NULL, so GetSafeHwnd skips them.
        if (pMiniFrame->GetSafeHwnd() != NULL) pMiniFrame->AdjustLayout();
    }
}

void CSPDockManager::AdjustBarsLayout() {
    // A re-entrant call, or one while layout is disabled, does nothing.
    if (m_bAdjustingBarLayout || m_bDisableBarsLayout || !m_bEnableAdjustLayout) return;
    m_bAdjustingBarLayout = TRUE;
    const BOOL bHidden = !m_lstLastHiddenControlBars.IsEmpty();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->GetSafeHwnd() == NULL) continue;
        // While bars are hidden, hidden bars skip their own layout.
        if (bHidden && (pBar->GetStyle() & WS_VISIBLE) == 0) continue;
        pBar->AdjustLayout();
    }
    AdjustMiniFramesLayout();
    // The flag is cleared before the docking pass, so that pass is never blocked by it.
    m_bAdjustingBarLayout = FALSE;
    AdjustDockingLayout();
}

void CSPDockManager::UpdateAllVirtualRects() {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* pObj = m_lstControlBars.GetNext(pos);
        // Only dock strips refresh their virtual rectangles; a single layout pass follows.
        if (pObj->IsKindOf(RUNTIME_CLASS(CSPDockBar))) ((CSPDockBar*)pObj)->UpdateVirtualRects();
    }
    AdjustDockingLayout();
}

// Trims rect along its side to spGlobalData.nMaxDockedPercent of the client area bounds and
// returns TRUE if it was at least that size. For a client height of 500 and 50: a top rect 300
// high becomes 250 high; one 200 high is left alone and FALSE is returned.
BOOL CSPDockManager::LimitDockedRect(CRect& rect, DWORD dwAlignment) const {
    const int nPercent = spGlobalData.nMaxDockedPercent;
    const CRect& rectArea = m_rectClientAreaBounds;
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
    case CBRS_ALIGN_BOTTOM: {
        const int nLimit = rectArea.Height() * nPercent / 100;
        // A rect exactly at the limit returns TRUE unchanged.
        if (rect.Height() < nLimit) return FALSE;
        if (dwAlignment & CBRS_ALIGN_TOP)
            rect.bottom = rect.top + nLimit;
        else
            rect.top = rect.bottom - nLimit;
        return TRUE;
    }
    case CBRS_ALIGN_LEFT:
    case CBRS_ALIGN_RIGHT: {
        const int nLimit = rectArea.Width() * nPercent / 100;
        if (rect.Width() < nLimit) return FALSE;
        if (dwAlignment & CBRS_ALIGN_LEFT)
            rect.right = rect.left + nLimit;
        else
            rect.left = rect.right - nLimit;
        return TRUE;
    }
    }
    return FALSE;
}

void CSPDockManager::CalcDockPreviewRect(CWnd* pWnd, CPoint pt, CRect& rect, DWORD dwEnabledSides) const {
    rect.SetRectEmpty();
    // Holding Ctrl, or a point not near an enabled side, leaves rect empty.
    if (pWnd->GetSafeHwnd() == NULL || ::GetKeyState(VK_CONTROL) < 0) return;
    DWORD dwSide = 0;
    BOOL bOuterEdge = FALSE;
    if (!IsPointNearDockBar(pt, dwSide, bOuterEdge) || (dwSide & dwEnabledSides) == 0) return;
    CRect rectWnd;
    pWnd->GetWindowRect(rectWnd);
    // Near the outer edge the preview spans the outer edge bounds, otherwise the client area.
    // Either is then cut to the dragged window's thickness.
    CRect rectDock = bOuterEdge ? m_rectOuterEdgeBounds : m_rectClientAreaBounds;
    switch (dwSide) {
    case CBRS_ALIGN_TOP:
        // With client area (200,0,800,600), left side and a window 300 wide: (200,0,500,600), then
        // trimmed to the docked limit and converted to screen coordinates.
        rectDock.bottom = min((int)rectDock.bottom, (int)rectDock.top + rectWnd.Height());
        break;
    case CBRS_ALIGN_BOTTOM:
        rectDock.top = max((int)rectDock.top, (int)rectDock.bottom - rectWnd.Height());
        break;
    case CBRS_ALIGN_LEFT:
        rectDock.right = min((int)rectDock.right, (int)rectDock.left + rectWnd.Width());
        break;
    case CBRS_ALIGN_RIGHT:
        rectDock.left = max((int)rectDock.left, (int)rectDock.right - rectWnd.Width());
        break;
    }
    LimitDockedRect(rectDock, dwSide);
    m_pParentWnd->ClientToScreen(rectDock);
    rect = rectDock;
}

void CSPDockManager::CalcDragPreview(CWnd* pDraggedWnd, CPoint pt, CRect& rect, BOOL& bTab,
                                    CSPBaseControlBar*& pTarget) const {
    // Outputs are cleared first, so every early return leaves no preview and no target.
    rect.SetRectEmpty();
    bTab = FALSE;
    pTarget = NULL;
    if (pDraggedWnd->GetSafeHwnd() == NULL || ::GetKeyState(VK_CONTROL) < 0) return;
    CSPMiniFrameWnd* pDraggedFrame = DYNAMIC_DOWNCAST(CSPMiniFrameWnd, pDraggedWnd);
    CWnd* pDraggedBarWnd = pDraggedFrame != NULL ? pDraggedFrame->GetControlBar() : pDraggedWnd;
    CSPControlBar* pDraggedBar = DYNAMIC_DOWNCAST(CSPControlBar, pDraggedBarWnd);

    // Order of tests: a floating multi-pane frame under the point, then a docked pane with a
    // default slider, then the frame edges.
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, FrameFromPoint(pt, pDraggedWnd, TRUE));
    if (pMulti != NULL) {
        pMulti->CalcDockPreviewRect(pDraggedWnd, pt, rect, bTab, pTarget);
        return;
    }
    // A docked pane under the point: its slider's region tells.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, m_lstControlBars.GetNext(pos));
        if (pPane == NULL || pPane == pDraggedBarWnd || pPane->GetSafeHwnd() == NULL || !pPane->IsWindowVisible() ||
            pPane->GetParent() != m_pParentWnd || pPane->IsAutoHideMode())
            continue;
        CRect rectPane;
        pPane->GetWindowRect(rectPane);
        if (!rectPane.PtInRect(pt)) continue;
        CSPSlider* pSlider = pPane->GetDefaultSlider();
        if (pSlider == NULL) break;
        // A pane that refuses the frame, or has no slider, ends the pane search and falls through
        // to the edges.
        if (pDraggedFrame != NULL && !pPane->CanAcceptMiniFrame(pDraggedFrame)) break;
        pSlider->CalcBarLayout(pDraggedWnd, pt, rect, bTab, pTarget);
        if (pTarget != NULL) return;
        break;
    }
    // Cleared because the slider may have filled rect without naming a target.
    rect.SetRectEmpty();
    bTab = FALSE;
    pTarget = NULL;
    const DWORD dwEnabled = pDraggedBar != NULL ? pDraggedBar->GetEnabledAlignment() & CBRS_ALIGN_ANY : CBRS_ALIGN_ANY;
    CalcDockPreviewRect(pDraggedWnd, pt, rect, dwEnabled);
    DWORD dwSide = 0;
    BOOL bOuterEdge = FALSE;
    // The target is the first strip on that side in forward order, so the side's dock bar is
    // chosen over its auto-hide strip.
    if (!rect.IsRectEmpty() && IsPointNearDockBar(pt, dwSide, bOuterEdge)) pTarget = FindDockBar(dwSide, TRUE);
}

// --- showing and hiding ------------------------------------------------------------------------------

void CSPDockManager::HideAndRemember() {
    // Records each bar it hides. Status bars are never hidden. Outside print preview, docking
    // panes, auto-hide strips and sliders also stay visible.
    auto hide = [&](CSPBaseControlBar* pBar, BOOL bAll) {
        if (pBar->GetSafeHwnd() == NULL || (pBar->GetStyle() & WS_VISIBLE) == 0) return;
        if (SPClientHooks::GetBarInfo(pBar).bStatusBar) return;
        if (!bAll && (pBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar)) || pBar->IsKindOf(RUNTIME_CLASS(CSPAutoHideDockBar)) ||
                      pBar->IsKindOf(RUNTIME_CLASS(CSPSlider))))
            return;
        pBar->ShowControlBar(FALSE, TRUE, FALSE);
        m_lstLastHiddenControlBars.AddTail(pBar);
    };
    const BOOL bAll = m_bIsPrintPreviewMode;
    // Auto-hide entries are handled first, then the bars inside each dock strip, then the other
    // main-list bars.
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;)
        hide((CSPBaseControlBar*)m_lstAutoHideBars.GetNext(pos), bAll);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->IsKindOf(RUNTIME_CLASS(CSPDockBar))) {
            // The bars docked here go, the strip stays.
            const CObList& lst = ((CSPDockBar*)pBar)->GetControlBarList();
            for (POSITION posBar = lst.GetHeadPosition(); posBar != NULL;) hide((CSPBaseControlBar*)lst.GetNext(posBar), bAll);
            continue;
        }
        hide(pBar, bAll);
    }
    // Visible floating frames are hidden and recorded in the same list, which therefore mixes bars
    // and frames.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        CWnd* pWnd = (CWnd*)m_lstMiniFrames.GetNext(pos);
        if (pWnd->GetSafeHwnd() == NULL || !pWnd->IsWindowVisible()) continue;
        pWnd->ShowWindow(SW_HIDE);
        m_lstLastHiddenControlBars.AddTail(pWnd);
    }
}

void CSPDockManager::ShowRemembered() {
    // Restores in the order hidden and empties the list. Windows destroyed meanwhile are dropped.
    while (!m_lstLastHiddenControlBars.IsEmpty()) {
        CWnd* pWnd = (CWnd*)m_lstLastHiddenControlBars.RemoveHead();
        if (pWnd->GetSafeHwnd() == NULL) continue;
        // Bars are shown through ShowControlBar, frames by a plain show that does not activate.
        if (pWnd->IsKindOf(RUNTIME_CLASS(CSPBaseControlBar)))
            ((CSPBaseControlBar*)pWnd)->ShowControlBar(TRUE, TRUE, FALSE);
        else
            pWnd->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

BOOL CSPDockManager::ShowAllControlBars(BOOL bShow) {
    if (!bShow) {
        // Returns FALSE with no change if the container-mode flag already matches the request.
        if (m_bHideDockingBarsInContainerMode) return FALSE;
        HideAndRemember();
        m_bHideDockingBarsInContainerMode = TRUE;
    } else {
        if (!m_bHideDockingBarsInContainerMode) return FALSE;
        m_bHideDockingBarsInContainerMode = FALSE;
        ShowRemembered();
    }
    // Runs after the flag is updated, so the pass sees the hidden or restored bars.
    AdjustDockingLayout();
    return TRUE;
}

void CSPDockManager::DestroyMiniFrames() {
    // Collected first: each frame takes itself off the list as it goes.
    CArray<HWND, HWND> frames;
    // Handles are collected so that a frame already gone when its turn comes fails IsWindow or
    // FromHandlePermanent and is skipped.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        CWnd* pWnd = (CWnd*)m_lstMiniFrames.GetNext(pos);
        if (pWnd->GetSafeHwnd() != NULL) frames.Add(pWnd->GetSafeHwnd());
    }
    for (int i = 0; i < frames.GetSize(); i++) {
        CWnd* pWnd = CWnd::FromHandlePermanent(frames[i]);
        if (pWnd != NULL && ::IsWindow(frames[i])) pWnd->DestroyWindow();
    }
}

BOOL CSPDockManager::CanBarsBeTabbed(const CSPBaseControlBar* pBar, const CSPBaseControlBar* pTabbedBar) const {
    // Both bars must be distinct docking panes; no other check is made here.
    return pBar != NULL && pTabbedBar != NULL && pBar != pTabbedBar && pBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar)) &&
           pTabbedBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar));
}

void CSPDockManager::SetPrintPreviewMode(BOOL bPreview, CPrintPreviewState* /*pState*/) {
    if (bPreview) {
        // Print preview is refused while container mode already hides bars, and a repeat call does
        // nothing. The preview state is not used.
        if (m_bIsPrintPreviewMode || m_bHideDockingBarsInContainerMode) return;
        m_bIsPrintPreviewMode = TRUE;
        HideAndRemember();
    } else {
        if (!m_bIsPrintPreviewMode) return;
        m_bIsPrintPreviewMode = FALSE;
        ShowRemembered();
    }
    AdjustDockingLayout();
}

void CSPDockManager::LockUpdate(BOOL bLock) {
    m_bLockUpdate = bLock;
    // Each window has its whole invalid area validated before LockWindowUpdate is called with it,
    // or with NULL when unlocking.
    auto lock = [bLock](CWnd* pWnd) {
        if (pWnd->GetSafeHwnd() == NULL) return;
        pWnd->ValidateRect(NULL);
        pWnd->UpdateWindow();
        ::LockWindowUpdate(bLock ? pWnd->GetSafeHwnd() : NULL);
    };
    // Floating frames are handled before the main-list entries.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) lock((CWnd*)m_lstMiniFrames.GetNext(pos));
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) lock((CWnd*)m_lstControlBars.GetNext(pos));
}

void CSPDockManager::UpdateAutoHideMargins() {
    CSPAutoHideDockBar* bars[4] = {NULL, NULL, NULL, NULL};  // left, top, right, bottom
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM};
    // Searched backward, so each side's auto-hide strip is found rather than its dock bar.
    for (int i = 0; i < 4; i++) bars[i] = DYNAMIC_DOWNCAST(CSPAutoHideDockBar, FindDockBar(sides[i], FALSE));
    // A missing, hidden or empty strip counts as 0 thick. Top and bottom give their height, left
    // and right their width.
    auto thickness = [](CSPAutoHideDockBar* pBar, BOOL bHorz) -> int {
        if (pBar == NULL || pBar->GetSafeHwnd() == NULL || !pBar->IsWindowVisible()) return 0;
        CRect rect;
        pBar->GetWindowRect(rect);
        if (rect.IsRectEmpty()) return 0;
        return bHorz ? rect.Height() : rect.Width();
    };
    // The strip of a side starts after the strips of the sides it meets.
    const int nLeft = thickness(bars[0], FALSE), nTop = thickness(bars[1], TRUE);
    const int nRight = thickness(bars[2], FALSE), nBottom = thickness(bars[3], TRUE);
    // Side strips start after the top strip and end before the bottom one; top and bottom strips
    // do the same with left and right. With top 24 and left 30, the left strip starts at 24 and
    // the top strip at 30.
    const int start[4] = {nTop, nLeft, nTop, nLeft};
    const int end[4] = {nBottom, nRight, nBottom, nRight};
    for (int i = 0; i < 4; i++) {
        if (bars[i] == NULL) continue;
        bars[i]->SetOffsetLeft(start[i]);
        bars[i]->SetOffsetRight(end[i]);
        CRect rectClient;
        bars[i]->GetClientRect(rectClient);
        // Each strip re-places its content in its own client area after the offsets change.
        bars[i]->RepositionBars(rectClient);
    }
}
