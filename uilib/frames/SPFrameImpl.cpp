/*
 * Holds each library frame's state (its dock manager, menu bar, default menu and user and torn-off
 * toolbars) and answers the docking calls the frame forwards by passing them to the dock manager.
 * Layout runs in a fixed order: LayOutDockedBars measures the client area less the frame's border
 * space and lets the dock manager place the bars, then GetClientAreaRect gives the room left and
 * PlaceView or AdjustDockingLayout moves the view into it. The free functions below serve all
 * frames: finding the in-place active OLE item, spotting the library's preview view, destroying
 * child windows, testing for user toolbars, closing the active popup menu and telling a resize
 * from a move.
 */
#include "SPFrameImpl.h"

#include "afxoleip.h"

#include "SPBaseControlBar.h"
#include "SPControlBar.h"
#include "SPPrintPreviewView.h"
#include "SPToolBar.h"
#include "SPToolbarState.h"

CSPFrameImpl::CSPFrameImpl(CFrameWnd* pFrame)
    : m_pFrame(pFrame),
      m_pMenuBar(NULL),
      m_hDefaultMenu(NULL),
      m_nIDDefaultResource(0),
      m_bAltAlone(FALSE),
      m_uiUserToolbarFirst((UINT)-1),
      m_uiUserToolbarLast((UINT)-1) {
    // The dock manager learns its frame here, before any docking call forwarded below can reach
    // it.
    m_dockManager.SetDockSite(pFrame);
}

CSPFrameImpl::~CSPFrameImpl() {
    SPForgetMainFrame(m_pFrame);
    // The user toolbars' windows went with the frame's; their objects are ours.
    while (!m_listUserDefinedToolbars.IsEmpty()) {
        CWnd* pBar = (CWnd*)m_listUserDefinedToolbars.RemoveHead();
        // A window still alive is destroyed before its object is deleted; one already gone is only
        // deleted.
        if (pBar->GetSafeHwnd() != NULL) pBar->DestroyWindow();
        delete pBar;
    }
    DeleteTearOffBars();
}

CSPFrameImpl* CSPFrameImpl::FromFrame(CWnd* pWnd) {
    // Any window that is no library frame, a NULL pointer included, gives NULL, so callers must
    // check the result.
    ISPFrameImplOwner* pOwner = dynamic_cast<ISPFrameImplOwner*>(pWnd);
    return pOwner != NULL ? &pOwner->GetFrameImpl() : NULL;
}

// --- the docking services ----------------------------------------------------------

BOOL CSPFrameImpl::AddControlBar(CSPBaseControlBar* pBar, BOOL bTail) {
    return m_dockManager.AddControlBar(pBar, bTail, FALSE, FALSE);
}

BOOL CSPFrameImpl::RemoveControlBarFromDockManager(CSPBaseControlBar* pBar, BOOL bDestroy, BOOL bAdjustLayout,
                                                   BOOL bAutoHide) {
    return m_dockManager.RemoveControlBar(pBar, bDestroy, bAdjustLayout, bAutoHide);
}

BOOL CSPFrameImpl::IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const {
    return m_dockManager.IsPointNearDockBar(point, dwBarAlignment, bOuterEdge);
}

CSPBaseControlBar* CSPFrameImpl::ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar,
                                                     CRuntimeClass* pRTCBarType) const {
    return m_dockManager.ControlBarFromPoint(point, nSensitivity, bExactBar, pRTCBarType);
}

BOOL CSPFrameImpl::InsertControlBar(CSPBaseControlBar* pBar, CSPBaseControlBar* pTarget, BOOL bAfter) {
    return m_dockManager.InsertControlBar(pBar, pTarget, bAfter);
}

void CSPFrameImpl::DockControlBar(CSPBaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    m_dockManager.DockControlBar(pBar, nDockBarID, lpRect);
}

BOOL CSPFrameImpl::DockControlBarLeftOf(CSPControlBar* pBar, CSPControlBar* pLeftOf) {
    return m_dockManager.DockControlBarLeftOf(pBar, pLeftOf);
}

BOOL CSPFrameImpl::EnableDocking(DWORD dwDockStyle) { return m_dockManager.EnableDocking(dwDockStyle); }

BOOL CSPFrameImpl::EnableAutoHideBars(DWORD dwDockStyle) { return m_dockManager.EnableAutoHideBars(dwDockStyle); }

BOOL CSPFrameImpl::OnMoveMiniFrame(CWnd* pFrame) { return m_dockManager.OnMoveMiniFrame(pFrame); }

void CSPFrameImpl::SetPrintPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
}

BOOL CSPFrameImpl::SendMessageToMiniFrames(UINT uMessage, WPARAM wParam, LPARAM lParam) {
    return m_dockManager.SendMessageToMiniFrames(uMessage, wParam, lParam);
}

void CSPFrameImpl::AdjustDockingLayout(HDWP hdwp) {
    // A missing or minimised frame has no room to lay out, so nothing moves until it is restored.
    if (m_pFrame->GetSafeHwnd() == NULL || m_pFrame->IsIconic()) return;
    // This must come first: GetClientAreaRect reads the area it measures.
    LayOutDockedBars(hdwp);
    // The view, or the MDI client, takes what the bars leave.
    CRect rectView = GetClientAreaRect();
    AfxRepositionBars(m_pFrame, 0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault, NULL, rectView);
}

void CSPFrameImpl::LayOutDockedBars(HDWP hdwp) {
    if (m_pFrame->GetSafeHwnd() == NULL) return;
    // The docking area is the client area less the border space the frame
    // keeps for itself.
    CRect rectClient;
    m_pFrame->GetClientRect(rectClient);
    rectClient.DeflateRect(m_pFrame->m_rectBorder);
    // A frame smaller than its border would give an inverted rectangle; it is clamped to empty
    // instead, e.g. client width 10 with borders of 8 and 8 gives left 8, right 2, then right 8
    // and width 0.
    if (rectClient.right < rectClient.left) rectClient.right = rectClient.left;
    if (rectClient.bottom < rectClient.top) rectClient.bottom = rectClient.top;
    // Kept for GetClientAreaRect, which returns it while there are no bars.
    m_rectDockingArea = rectClient;
    m_dockManager.SetDockingArea(rectClient);
    m_dockManager.AdjustDockingLayout(hdwp);
}

CRect CSPFrameImpl::GetClientAreaRect() const {
    // Without bars the dock manager never measured anything.
    return m_dockManager.GetControlBarList().IsEmpty() ? m_rectDockingArea : m_dockManager.GetClientAreaBounds();
}

void CSPFrameImpl::PlaceView(BOOL bZOrder) {
    // Windows that are no docked bars (the framework's own bars) still
    // take their room the framework's way; the view gets the rest.
    CRect rectView = GetClientAreaRect();
    AfxRepositionBars(m_pFrame, 0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault, NULL, rectView);
    CWnd* pView = m_pFrame->GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pView == NULL || !bZOrder) return;
    // Bars overlapping the view must not be painted over by it.
    pView->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // The view goes to the bottom of the z-order so docked bars stay above it; the print-preview
    // layout passes FALSE and skips this.
    pView->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- helpers of the frames -----------------------------------------------------------

COleClientItem* SPGetActiveOleItem(CFrameWnd* pFrame) {
    if (pFrame->GetSafeHwnd() == NULL) return NULL;
    // For a frame without MDI children the active frame is the frame itself.
    CFrameWnd* pActiveFrame = pFrame->GetActiveFrame();
    CView* pView = pActiveFrame != NULL ? pActiveFrame->GetActiveView() : NULL;
    COleDocument* pDoc = pView != NULL ? DYNAMIC_DOWNCAST(COleDocument, pView->GetDocument()) : NULL;
    return pDoc != NULL ? pDoc->GetInPlaceActiveItem(pView) : NULL;
}

BOOL SPIsLibraryPreviewView(CWnd* pView) { return pView != NULL && pView->IsKindOf(RUNTIME_CLASS(CSPPrintPreviewView)); }

void SPDestroyChildWindows(CWnd* pWnd, HWND hWndKeep) {
    if (pWnd->GetSafeHwnd() == NULL) return;
    CArray<HWND, HWND> children;
    // The handles are collected first because destroying a child while walking the sibling chain
    // would break the walk.
    for (HWND hChild = ::GetWindow(pWnd->m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if (hChild != hWndKeep) children.Add(hChild);
    for (int i = 0; i < children.GetSize(); i++) {
        // Destroying one child may already have destroyed or reparented another, so each handle is
        // checked again.
        if (::IsWindow(children[i]) && ::GetParent(children[i]) == pWnd->m_hWnd) {
            // A child with a permanent object is destroyed through it so the object sees its own
            // destruction; others by handle.
            CWnd* pChild = CWnd::FromHandlePermanent(children[i]);
            if (pChild != NULL)
                pChild->DestroyWindow();
            else
                ::DestroyWindow(children[i]);
        }
    }
}

BOOL SPIsUserToolbar(CWnd* pBar) {
    // FALSE when the bar's top-level frame is no library frame.
    CSPFrameImpl* pImpl = CSPFrameImpl::FromFrame(SPGetTopLevelFrame(pBar));
    return pImpl != NULL && pImpl->IsUserBarID(pBar);
}

void SPCloseActivePopupMenu() {
    CSPPopupMenu* pPopup = SPPopupMenuClient::GetActivePopupMenu();
    CWnd* pWnd = pPopup != NULL ? SPPopupMenuClient::PopupAsWnd(pPopup) : NULL;
    // With no active popup pWnd is NULL and GetSafeHwnd yields NULL, so nothing is sent.
    if (pWnd->GetSafeHwnd() != NULL) pWnd->SendMessage(WM_CLOSE);
}

BOOL SPIsSizeChange(CWnd* pWnd, LPCRECT lpRectNew) {
    CRect rectWindow;
    pWnd->GetWindowRect(rectWindow);
    const CRect rectNew(lpRectNew);
    // Only the size counts: moving a 100x50 window from (0,0) to (20,20,120,70) keeps 100x50 and
    // gives FALSE.
    return rectNew.Width() != rectWindow.Width() || rectNew.Height() != rectWindow.Height();
}
