// SPAutoHideToolBar.cpp - the strip of pinned-away panes' buttons: hover,
// painting, and putting the panes back.
#include "SPAutoHideToolBar.h"
#include "afxsyscalls.h"
#include <algorithm>
using std::max;
using std::min;
#include "SPAutoHideButton.h"
#include "SPAutoHideDockBar.h"
#include "SPDockBarRow.h"
#include "SPDockingControlBar.h"
#include "SPGlobalData.h"

IMPLEMENT_DYNCREATE(CSPAutoHideToolBar, CSPControlBar)

UINT CSPAutoHideToolBar::m_nShowAHWndDelay = 400;
// AddAutoHideButton makes buttons from this runtime class; a class not derived from
// CSPAutoHideButton makes every add fail.
CRuntimeClass* CSPAutoHideToolBar::m_pAutoHideButtonRTS = RUNTIME_CLASS(CSPAutoHideButton);

BEGIN_MESSAGE_MAP(CSPAutoHideToolBar, CSPControlBar)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_NCDESTROY()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSPAutoHideToolBar::CSPAutoHideToolBar()
    : m_pLastActiveButton(NULL), m_bReadyToDisplayAHWnd(FALSE), m_nDisplayAHWndTimerID(0), m_nActiveInRow(1) {
    SetGroupFlags(TRUE, TRUE, TRUE);
}

// The toolbar owns its buttons and deletes any still listed when it is destroyed.
CSPAutoHideToolBar::~CSPAutoHideToolBar() {
    while (!m_lstAutoHideButtons.IsEmpty()) delete m_lstAutoHideButtons.RemoveHead();
}

// Creation goes straight to CWnd and bypasses CSPControlBar's OnCreate.
int CSPAutoHideToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CWnd::OnCreate(lpCreateStruct); }

// --- buttons ------------------------------------------------------------------------------------

CSPAutoHideButton* CSPAutoHideToolBar::AddAutoHideButton(CSPDockingControlBar* pAutoHideWnd, DWORD dwAlignment) {
    CRuntimeClass* pRTC = m_pAutoHideButtonRTS != NULL ? m_pAutoHideButtonRTS : RUNTIME_CLASS(CSPAutoHideButton);
    // A class not derived from the button base yields NULL, so the cast below never applies to
    // another kind of object.
    CObject* pObj = pRTC->IsDerivedFrom(RUNTIME_CLASS(CSPAutoHideButton)) ? pRTC->CreateObject() : NULL;
    CSPAutoHideButton* pButton = (CSPAutoHideButton*)pObj;
    if (pButton == NULL) return NULL;
    if (!pButton->Create(this, pAutoHideWnd, dwAlignment)) {
        delete pButton;
        return NULL;
    }
    m_lstAutoHideButtons.AddTail(pButton);
    // After each add the buttons are laid end to end, and the window is resized to their extent
    // without moving.
    LayoutButtons();
    const CSize size = CalcButtonsSize();
    CWnd::SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    return pButton;
}

// A linear search returns the first button for the pane, or NULL.
CSPAutoHideButton* CSPAutoHideToolBar::FindButton(const CSPDockingControlBar* pAutoHideWnd) const {
    for (POSITION pos = m_lstAutoHideButtons.GetHeadPosition(); pos != NULL;) {
        CSPAutoHideButton* pButton = (CSPAutoHideButton*)m_lstAutoHideButtons.GetNext(pos);
        if (pButton->GetAutoHideWindow() == pAutoHideWnd) return pButton;
    }
    return NULL;
}

BOOL CSPAutoHideToolBar::RemoveAutoHideButton(CSPDockingControlBar* pAutoHideWnd) {
    // Any pending hover display is cancelled first so the timer cannot later act for a button that
    // is going.
    if (m_nDisplayAHWndTimerID != 0 && GetSafeHwnd() != NULL) KillTimer(m_nDisplayAHWndTimerID);
    m_nDisplayAHWndTimerID = 0;
    m_bReadyToDisplayAHWnd = FALSE;
    POSITION posFound = NULL;
    // The found position is kept so the node can be removed without a second search.
    for (POSITION pos = m_lstAutoHideButtons.GetHeadPosition(); pos != NULL && posFound == NULL;) {
        POSITION posCur = pos;
        if (((CSPAutoHideButton*)m_lstAutoHideButtons.GetNext(pos))->GetAutoHideWindow() == pAutoHideWnd)
            posFound = posCur;
    }
    if (posFound == NULL) return FALSE;
    CSPAutoHideButton* pButton = (CSPAutoHideButton*)m_lstAutoHideButtons.GetAt(posFound);
    // The last-active pointer is cleared so it never refers to a deleted button.
    if (m_pLastActiveButton == pButton) m_pLastActiveButton = NULL;
    m_lstAutoHideButtons.RemoveAt(posFound);
    delete pButton;
    if (!m_lstAutoHideButtons.IsEmpty()) {
        LayoutButtons();
        const CSize size = CalcButtonsSize();
        CWnd::SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        Invalidate();
        return TRUE;
    }
    // The last button went: the dock bar lets the toolbar go before its
    // window does, so that it never holds a destroyed bar.
    CSPDockBar* pDockBar = GetParentDockBar();
    if (pDockBar != NULL) {
        pDockBar->RemoveControlBar(this);
        CRect rectClient;
        pDockBar->GetClientRect(rectClient);
        pDockBar->RepositionBars(rectClient);
    }
    // DestroyWindow ends in PostNcDestroy, which deletes this object, so no member may be touched
    // after this call.
    DestroyWindow();
    return TRUE;
}

// Highlight is the button's visibility flag; bNoUpdate lets a caller change several buttons and
// call UpdateVisibility once.
BOOL CSPAutoHideToolBar::ShowAutoHideButton(CSPDockingControlBar* pAutoHideWnd, BOOL bShow, BOOL bNoUpdate) {
    CSPAutoHideButton* pButton = FindButton(pAutoHideWnd);
    if (pButton == NULL) return FALSE;
    pButton->HighlightButton(bShow);
    if (!bNoUpdate) UpdateVisibility();
    return TRUE;
}

int CSPAutoHideToolBar::GetVisibleButtonCount() const {
    int n = 0;
    for (POSITION pos = m_lstAutoHideButtons.GetHeadPosition(); pos != NULL;)
        if (((CSPAutoHideButton*)m_lstAutoHideButtons.GetNext(pos))->IsHighlighted()) n++;
    return n;
}

void CSPAutoHideToolBar::UpdateVisibility() {
    CSPDockBar* pDockBar = GetParentDockBar();
    if (pDockBar == NULL) return;
    // A toolbar with no highlighted buttons is hidden through its dock bar; it is shown only when
    // not already visible, so repeated calls do nothing.
    if (GetVisibleButtonCount() == 0)
        pDockBar->ShowControlBar(this, FALSE, FALSE, FALSE);
    else if (!IsWindowVisible())
        pDockBar->ShowControlBar(this, TRUE, FALSE, TRUE);
}

// Appends without clearing, in button order, skipping buttons with no pane.
void CSPAutoHideToolBar::GetPanes(CObList& lstPanes) const {
    for (POSITION pos = m_lstAutoHideButtons.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane = ((CSPAutoHideButton*)m_lstAutoHideButtons.GetNext(pos))->GetAutoHideWindow();
        if (pPane != NULL) lstPanes.AddTail(pPane);
    }
}

void CSPAutoHideToolBar::UnSetAutoHideModeAll(CSPDockingControlBar* pFirstBarInGroup) {
    // Each pane's way back removes its button, and the last one the
    // toolbar: the panes are taken first, and neither the list nor the
    // toolbar is touched afterwards.
    CObList lstPanes;
    GetPanes(lstPanes);
    for (POSITION pos = lstPanes.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane = (CSPDockingControlBar*)lstPanes.GetNext(pos);
        pPane->UnSetAutoHideMode(pFirstBarInGroup);
    }
}

CSPDockingControlBar* CSPAutoHideToolBar::GetFirstPane() const {
    // The first pane by button order, or NULL for an empty toolbar.
    if (m_lstAutoHideButtons.IsEmpty()) return NULL;
    return ((CSPAutoHideButton*)m_lstAutoHideButtons.GetHead())->GetAutoHideWindow();
}

CSPAutoHideButton* CSPAutoHideToolBar::ButtonFromPoint(CPoint pt) const {
    // The active button is drawn last and so tested first.
    for (POSITION pos = m_lstAutoHideButtons.GetHeadPosition(); pos != NULL;) {
        CSPAutoHideButton* pButton = (CSPAutoHideButton*)m_lstAutoHideButtons.GetNext(pos);
        // Only highlighted buttons can be hit, and the active one wins where buttons overlap.
        if (pButton->IsActive() && pButton->IsHighlighted() && pButton->GetRect().PtInRect(pt)) return pButton;
    }
    for (POSITION pos = m_lstAutoHideButtons.GetHeadPosition(); pos != NULL;) {
        CSPAutoHideButton* pButton = (CSPAutoHideButton*)m_lstAutoHideButtons.GetNext(pos);
        if (pButton->IsHighlighted() && pButton->GetRect().PtInRect(pt)) return pButton;
    }
    return NULL;
}

void CSPAutoHideToolBar::SetRecentRowIndex(int nRowIndex) {
    // Only zero against non-zero counts as a change: going from 1 to 2 does not relayout this
    // toolbar.
    const BOOL bChanged = (m_nActiveInRow != 0) != (nRowIndex != 0);
    m_nActiveInRow = nRowIndex;
    // Becoming the text-showing toolbar takes the text from every other toolbar in the row; each
    // one is set to 0, laid out again, resized and repainted.
    if (nRowIndex != 0) {
        CSPDockBarRow* pRow = GetDockBarRow();
        BOOL bOthers = FALSE;
        if (pRow != NULL) {
            for (POSITION pos = pRow->GetControlBarList().GetHeadPosition(); pos != NULL;) {
                CSPAutoHideToolBar* pOther =
                    DYNAMIC_DOWNCAST(CSPAutoHideToolBar, pRow->GetControlBarList().GetNext(pos));
                // Others already at 0 are skipped so they are not laid out again.
                if (pOther == NULL || pOther == this || pOther->m_nActiveInRow == 0) continue;
                pOther->m_nActiveInRow = 0;
                pOther->LayoutButtons();
                const CSize size = pOther->CalcButtonsSize();
                pOther->CWnd::SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
                pOther->Invalidate();
                bOthers = TRUE;
            }
        }
        // Nothing else is needed when this toolbar already had text and no other toolbar lost its
        // text.
        if (!bChanged && !bOthers) return;
    } else if (!bChanged) {
        return;
    }
    // Button lengths depend on m_nActiveInRow through GetSize, so the buttons are laid out again
    // and the dock bar re-sequences the row with the new length.
    LayoutButtons();
    const CSize size = CalcButtonsSize();
    CWnd::SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    Invalidate();
    CSPDockBar* pDockBar = GetParentDockBar();
    if (pDockBar != NULL) {
        CRect rectClient;
        pDockBar->GetClientRect(rectClient);
        pDockBar->RepositionBars(rectClient);
    }
}

// --- layout -------------------------------------------------------------------------------------

void CSPAutoHideToolBar::LayoutButtons() {
    int nAlong = 0;
    // Buttons go end to end from 0 along each button's axis, hidden ones included: sizes 96 and 76
    // put the horizontal rectangles at x = 0 and 96.
    for (POSITION pos = m_lstAutoHideButtons.GetHeadPosition(); pos != NULL;) {
        CSPAutoHideButton* pButton = (CSPAutoHideButton*)m_lstAutoHideButtons.GetNext(pos);
        const CSize size = pButton->GetSize();
        if (pButton->IsHorizontal()) {
            pButton->SetRect(CRect(CPoint(nAlong, 0), size));
            nAlong += size.cx;
        } else {
            pButton->SetRect(CRect(CPoint(0, nAlong), size));
            nAlong += size.cy;
        }
    }
}

// The size is the furthest right and bottom edge, which equals the buttons' extent because
// LayoutButtons starts them at the origin.
CSize CSPAutoHideToolBar::CalcButtonsSize() const {
    CSize size(0, 0);
    for (POSITION pos = m_lstAutoHideButtons.GetHeadPosition(); pos != NULL;) {
        CSPAutoHideButton* pButton = (CSPAutoHideButton*)m_lstAutoHideButtons.GetNext(pos);
        const CRect rect = pButton->GetRect();
        size.cx = max(size.cx, rect.right);
        size.cy = max(size.cy, rect.bottom);
    }
    return size;
}

// The current window size is returned; every resize in this class sets it to the buttons' extent,
// and the dock bar takes row thickness from it.
CSize CSPAutoHideToolBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/) {
    CRect rect;
    GetWindowRect(rect);
    return rect.Size();
}

// The arguments are ignored; the buttons are laid out again and the window resized to fit them.
CSize CSPAutoHideToolBar::CalcDynamicLayout(int /*nLength*/, DWORD /*dwMode*/) {
    LayoutButtons();
    const CSize size = CalcButtonsSize();
    CWnd::SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    return size;
}

// --- messages -----------------------------------------------------------------------------------

BOOL CSPAutoHideToolBar::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CSPAutoHideToolBar::OnPaint() {
    CPaintDC dc(this);
    CRect rectClient;
    GetClientRect(rectClient);
    // The background is filled here because OnEraseBkgnd does nothing.
    dc.FillRect(rectClient, &spGlobalData.brBtnFace);
    CSPAutoHideButton* pActive = NULL;
    for (POSITION pos = m_lstAutoHideButtons.GetHeadPosition(); pos != NULL;) {
        CSPAutoHideButton* pButton = (CSPAutoHideButton*)m_lstAutoHideButtons.GetNext(pos);
        if (!pButton->IsHighlighted()) continue;
        // The active button is held back and drawn last so it overlaps its neighbours, matching
        // the first pass of ButtonFromPoint.
        if (pButton->IsActive()) {
            pActive = pButton;
            continue;
        }
        pButton->OnDraw(&dc);
    }
    if (pActive != NULL) pActive->OnDraw(&dc);
}

void CSPAutoHideToolBar::OnMouseMove(UINT nFlags, CPoint point) {
    CSPAutoHideButton* pButton = ButtonFromPoint(point);
    // A hover arms the timer only for a hidden pane and only while no display is pending, so
    // moving across the strip while armed does not restart the delay.
    if (pButton != NULL && !m_bReadyToDisplayAHWnd && pButton->GetAutoHideWindow() != NULL &&
        !pButton->GetAutoHideWindow()->IsWindowVisible()) {
        m_bReadyToDisplayAHWnd = TRUE;
        m_pLastActiveButton = pButton;
        if (m_nDisplayAHWndTimerID != 0) KillTimer(m_nDisplayAHWndTimerID);
        // The delay defaults to 400 ms.
        m_nDisplayAHWndTimerID = (UINT)SetTimer(nHoverTimerID, m_nShowAHWndDelay, NULL);
    }
    CSPControlBar::OnMouseMove(nFlags, point);
}

void CSPAutoHideToolBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != nHoverTimerID) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // The timer is one-shot and is killed on its first tick.
    KillTimer(nHoverTimerID);
    m_nDisplayAHWndTimerID = 0;
    CPoint pt;
    // The cursor is read again when the timer fires, so the pane opened belongs to the button
    // under the mouse at that moment, and none opens if the mouse has left every button.
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    ScreenToClient(&pt);
    CSPAutoHideButton* pButton = ButtonFromPoint(pt);
    // The pending flag is cleared before showing so the next hover can arm the timer again.
    const BOOL bPending = m_bReadyToDisplayAHWnd;
    m_bReadyToDisplayAHWnd = FALSE;
    if (pButton != NULL && bPending && pButton->GetAutoHideWindow() != NULL &&
        !pButton->GetAutoHideWindow()->IsWindowVisible())
        pButton->ShowAttachedWindow(TRUE);
}

void CSPAutoHideToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
    CSPAutoHideButton* pButton = ButtonFromPoint(point);
    // A click gives the pane focus; this handler shows nothing itself.
    if (pButton != NULL && pButton->GetAutoHideWindow()->GetSafeHwnd() != NULL) {
        pButton->GetAutoHideWindow()->SetFocus();
    }
    CSPControlBar::OnLButtonDown(nFlags, point);
}

void CSPAutoHideToolBar::OnNcDestroy() {
    // The hover timer is stopped while the window still exists.
    if (m_nDisplayAHWndTimerID != 0) KillTimer(m_nDisplayAHWndTimerID);
    m_nDisplayAHWndTimerID = 0;
    CSPControlBar::OnNcDestroy();
}

void CSPAutoHideToolBar::PostNcDestroy() {
    CWnd::PostNcDestroy();
    // The toolbar deletes itself once its window is gone, so it must live on the heap, and owners
    // must drop their pointers before DestroyWindow, as RemoveAutoHideButton does through the dock
    // bar.
    delete this;
}
