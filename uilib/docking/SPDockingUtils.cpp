/*
 * Holds the docking helpers: finding a window's dock manager, telling which side of a bar a point
 * is near, the opposite side, rotating a rectangle, moving windows to a new parent, and deciding
 * whether a window may join a multi-bar mini frame. CalcContainerDockTarget ties these together
 * for a drag. It uses CheckDockSide to choose the side and CanDockToMultiMiniFrame to decide on
 * tabbing. The one shared state is m_bDialogHost, which GetDockManager sets.
 */
#include "SPDockingUtils.h"

#include "afxdlgs.h"

#include "SPBarContainerManager.h"
#include "SPBaseControlBar.h"
#include "SPDockingControlBar.h"
#include "SPClientHooks.h"
#include "SPControlBar.h"
#include "SPDockSite.h"
#include "SPMiniFrameWnd.h"
#include "SPMultiMiniFrameWnd.h"
#include "SPSlider.h"

// Set TRUE by GetDockManager when it meets a dialog or property sheet with no dock site; nothing
// here resets it.
BOOL CSPDockingUtils::m_bDialogHost = FALSE;

CSPDockManager* CSPDockingUtils::GetDockManager(CWnd* pWnd) {
    if (pWnd == NULL) return NULL;
    if (ISPDockSite* pSite = SPGetDockSite(pWnd)) return pSite->GetDockManager();
    // A dialog or property sheet host is only recorded; the answer is still NULL, as for any
    // window that is not a dock site.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CDialog)) || pWnd->IsKindOf(RUNTIME_CLASS(CPropertySheet))) m_bDialogHost = TRUE;
    return NULL;
}

BOOL CSPDockingUtils::CheckDockSide(int x, int y, CSPBaseControlBar* pBar, int s, BOOL bOutside,
                                    DWORD& dwAlignment, DWORD dwEnabledAlignment, LPCRECT lpRect) {
    CRect r;
    // The bar's own window rectangle wins; lpRect is read only when pBar has no window, and with
    // neither, the point is near no side.
    if (pBar != NULL && pBar->GetSafeHwnd() != NULL)
        pBar->GetWindowRect(r);
    else if (lpRect != NULL)
        r = *lpRect;
    else
        return FALSE;
    const int c = pBar != NULL ? pBar->GetCaptionHeight() : 0;
    // A pane's bottom zone reaches up past its bottom tab area.
    int h = 0;
    CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pBar);
    if (pPane != NULL && pPane->GetSafeHwnd() != NULL) {
        CRect rectTop, rectBottom;
        pPane->GetTabArea(rectTop, rectBottom);
        h = rectBottom.Height();
    }
    // Outside zones lie just beyond each edge, s deep. Inside zones straddle the edge, and the top
    // one also reaches s past the caption. Example: r = (0,0,100,200), s = 5 and c = 18 give an
    // inside top zone of (-5,-5,105,23), so the point (50,20) picks the top.
    const struct {
        DWORD dwSide;
        CRect zone;
    } zones[] = {
        {CBRS_ALIGN_TOP, bOutside ? CRect(r.left - s, r.top - s, r.right + s, r.top)
                                  : CRect(r.left - s, r.top - s, r.right + s, r.top + c + s)},
        {CBRS_ALIGN_LEFT, bOutside ? CRect(r.left - s, r.top - s, r.left, r.bottom + s)
                                   : CRect(r.left - s, r.top - s, r.left + s, r.bottom + s)},
        {CBRS_ALIGN_BOTTOM, bOutside ? CRect(r.left - s, r.bottom, r.right + s, r.bottom + s)
                                     : CRect(r.left - s, r.bottom - h - s, r.right + s, r.bottom + s)},
        {CBRS_ALIGN_RIGHT, bOutside ? CRect(r.right, r.top - s, r.right + s, r.bottom + s)
                                    : CRect(r.right - s, r.top - s, r.right + s, r.bottom + s)},
    };
    // Zones overlap at the corners, so the first enabled match in the order top, left, bottom,
    // right wins. PtInRect leaves out each zone's right and bottom edges.
    for (const auto& zone : zones) {
        if ((dwEnabledAlignment & zone.dwSide) != 0 && zone.zone.PtInRect(CPoint(x, y))) {
            dwAlignment = zone.dwSide;
            return TRUE;
        }
    }
    return FALSE;
}

DWORD CSPDockingUtils::GetOppositeAlignment(DWORD dwAlign) {
    // Masking keeps only the side bits; a value with none or several of them falls through to 0.
    switch (dwAlign & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        return CBRS_ALIGN_RIGHT;
    case CBRS_ALIGN_RIGHT:
        return CBRS_ALIGN_LEFT;
    case CBRS_ALIGN_TOP:
        return CBRS_ALIGN_BOTTOM;
    case CBRS_ALIGN_BOTTOM:
        return CBRS_ALIGN_TOP;
    }
    return 0;
}

void CSPDockingUtils::RotateRect(CRect& rect, int nAngle) {
    // Each case reads the copy, because SetRect overwrites fields that are still needed. Other
    // angles leave rect as it was. For 90, (10,20,30,40) becomes (40,10,20,30).
    const CRect r = rect;
    switch (nAngle) {
    case 90:
        rect.SetRect(r.bottom, r.left, r.top, r.right);
        break;
    case 180:
        rect.SetRect(r.left, r.bottom, r.right, r.top);
        break;
    case -90:
    case 275:
        rect.SetRect(r.top, r.right, r.bottom, r.left);
        break;
    }
}

void CSPDockingUtils::ReparentWindows(CObList& lst, CWnd* pNewParent, BOOL bVisibleOnly) {
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) {
        CWnd* pWnd = (CWnd*)lst.GetNext(pos);
        if (pWnd->GetSafeHwnd() == NULL) continue;
        if (bVisibleOnly && (pWnd->GetStyle() & WS_VISIBLE) == 0) continue;
        // Sliders only change parent; they are not hidden or moved.
        if (pWnd->IsKindOf(RUNTIME_CLASS(CSPSlider))) {
            pWnd->SetParent(pNewParent);
            continue;
        }
        // The window is hidden while it changes parent and parked at minus its own size, so its
        // whole rectangle lies above and left of the new parent's client origin until a layout
        // places it; then it is shown again.
        pWnd->ShowWindow(SW_HIDE);
        pWnd->SetParent(pNewParent);
        CRect rect;
        pWnd->GetWindowRect(rect);
        pWnd->SetWindowPos(NULL, -rect.Width(), -rect.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pWnd->ShowWindow(SW_SHOW);
    }
}

BOOL CSPDockingUtils::CanDockToMultiMiniFrame(CWnd* pWnd) {
    if (pWnd == NULL) return FALSE;
    CWnd* pBar = pWnd;
    // A mini frame is judged by the bar it holds.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CSPMiniFrameWnd))) pBar = ((CSPMiniFrameWnd*)pWnd)->GetControlBar();
    if (pBar == NULL || !pBar->IsKindOf(RUNTIME_CLASS(CSPControlBar))) return FALSE;
    // A bar already in a multi-bar frame qualifies; otherwise the multi-bar float style bit,
    // SP_CBRS_FLOAT_MULTI in SPDockingControlBar.h, decides.
    if (pBar->GetParent()->IsKindOf(RUNTIME_CLASS(CSPMultiMiniFrameWnd))) return TRUE;
    return (((CSPControlBar*)pBar)->GetControlBarStyle() & 0x40) != 0;
}

void CSPDockingUtils::CalcContainerDockTarget(CSPBarContainerManager& manager, CWnd* pDraggedWnd, CPoint pt,
                                              CRect& rect, BOOL& bTab, CSPBaseControlBar*& pTarget) {
    // All outputs are reset first, so an early return means no target; holding Ctrl turns
    // container docking off.
    rect.SetRectEmpty();
    bTab = FALSE;
    pTarget = NULL;
    if (::GetKeyState(VK_CONTROL) < 0 || pDraggedWnd->GetSafeHwnd() == NULL) return;
    const int nSensitivity = CSPDockingControlBar::m_nDockSensitivity;
    BOOL bOnTabArea = FALSE, bOnCaption = FALSE;
    CSPControlBar* pBar = manager.ControlBarFromPoint(pt, nSensitivity, TRUE, bOnTabArea, bOnCaption);
    // A second query, with the third argument FALSE, runs only when the first finds nothing.
    if (pBar == NULL) pBar = manager.ControlBarFromPoint(pt, nSensitivity, FALSE, bOnTabArea, bOnCaption);
    CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pBar);
    if (pPane == NULL) return;
    DWORD dwSide = 0;
    CRect rectPane;
    pPane->GetWindowRect(rectPane);
    // Inside zones are used; a point near no side falls back to the left side.
    if (!CheckDockSide(pt.x, pt.y, pPane, nSensitivity, FALSE, dwSide, CBRS_ALIGN_ANY, rectPane))
        dwSide = CBRS_ALIGN_LEFT;

    CSPMiniFrameWnd* pDraggedFrame = DYNAMIC_DOWNCAST(CSPMiniFrameWnd, pDraggedWnd);
    CWnd* pDraggedBarWnd = pDraggedFrame != NULL ? pDraggedFrame->GetControlBar() : pDraggedWnd;
    CSPControlBar* pDraggedBar = DYNAMIC_DOWNCAST(CSPControlBar, pDraggedBarWnd);
    CSPMiniFrameWnd* pTargetFrame = pPane->GetParentMiniFrame(TRUE);
    // A floating target takes any side, while a docked one takes only its current alignment. A
    // dragged mini frame whose bar enables none of those sides gets no target.
    const DWORD dwAllowed = pTargetFrame != NULL ? CBRS_ALIGN_ANY : (pPane->GetCurrentAlignment() & CBRS_ALIGN_ANY);
    if (pDraggedFrame != NULL && (pDraggedBar == NULL || (pDraggedBar->GetEnabledAlignment() & dwAllowed) == 0))
        return;
    pTarget = pPane;
    bTab = bOnTabArea || bOnCaption;
    if (pTargetFrame != NULL && !CanDockToMultiMiniFrame(pDraggedWnd)) bTab = FALSE;
    if (pDraggedBar == NULL || !pPane->CanAcceptBar(pDraggedBar) || !pDraggedBar->CanBeTabbed()) bTab = FALSE;
    // Dropping on itself or on its own frame keeps pTarget but gives neither a tab nor a
    // rectangle.
    if (pPane == pDraggedBarWnd || pTargetFrame == pDraggedWnd) {
        bTab = FALSE;
        return;
    }
    if (bTab) return;
    // The region's split rule: the incoming window takes at most half the
    // target, a slider's thickness away from it.
    CRect rectIncoming;
    pDraggedWnd->GetWindowRect(rectIncoming);
    CRect rectSlider(0, 0, 0, 0);
    DWORD dwSliderStyle = 0;
    CSPBarContainerManager::CalcChildRects(rectPane, rectIncoming, rectSlider, dwSliderStyle, dwSide, CSize(0, 0),
                                           CSize(0, 0));
    // The answer is whatever CalcChildRects leaves in rectIncoming for the chosen side.
    rect = rectIncoming;
}
