#include "SPOleCntrFrameWnd.h"

#include "SPBaseControlBar.h"

IMPLEMENT_DYNCREATE(CSPOleCntrFrameWnd, COleCntrFrameWnd)

BEGIN_MESSAGE_MAP(CSPOleCntrFrameWnd, CSPDockingFrame<COleCntrFrameWnd>)
    ON_WM_SIZE()
    ON_WM_SIZING()
END_MESSAGE_MAP()

CSPOleCntrFrameWnd::CSPOleCntrFrameWnd(COleIPFrameWnd* pInPlaceFrame) { m_pInPlaceFrame = pInPlaceFrame; }

CSPOleCntrFrameWnd::~CSPOleCntrFrameWnd() {
    // The server's bars leave the container with the activation: first its
    // floating frames, with the bars in them, then the windows its dock
    // manager placed here (dock bars, docked bars, sliders, auto-hide
    // strips). The window is the container's own and stays, and so do the
    // container's own children: the wrapper only lent it docking.
    CSPDockManager* pDockManager = GetDockManager();
    pDockManager->EnableLayout(FALSE);
    pDockManager->DestroyMiniFrames();
    // The wrapper has already given the container's window back: the
    // windows placed in it are those of the list that no other window of
    // the list holds (a bar in a dock bar goes with its dock bar).
    CObList lstBars;
    pDockManager->GetControlBarList(lstBars, TRUE);
    CArray<HWND, HWND> listed, placed;
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CWnd* pBar = (CWnd*)lstBars.GetNext(pos);
        if (pBar->GetSafeHwnd() != NULL) listed.Add(pBar->GetSafeHwnd());
    }
    for (int i = 0; i < listed.GetSize(); i++) {
        const HWND hParent = ::GetParent(listed[i]);
        BOOL bHeld = FALSE;
        for (int j = 0; j < listed.GetSize() && !bHeld; j++) bHeld = listed[j] == hParent;
        if (!bHeld) placed.Add(listed[i]);
    }
    // By handle: some bars delete themselves with their windows.
    for (int i = 0; i < placed.GetSize(); i++) {
        CWnd* pWnd = CWnd::FromHandlePermanent(placed[i]);
        if (pWnd != NULL && ::IsWindow(placed[i])) pWnd->DestroyWindow();
    }
}

void CSPOleCntrFrameWnd::RecalcLayout(BOOL bNotify) {
    COleCntrFrameWnd::RecalcLayout(bNotify);
    if (m_hWnd == NULL) return;
    m_Impl.LayOutDockedBars();
    GetDockManager()->AdjustBarsLayout();
    if (GetDockManager()->IsPrintPreviewValid() && SPIsLibraryPreviewView(GetActiveView())) m_Impl.PlaceView(FALSE);
}

void CSPOleCntrFrameWnd::AdjustDockingLayout(HDWP hdwp) {
    if (m_hWnd == NULL) return;
    m_Impl.LayOutDockedBars(hdwp);
    // The container's own view, when it has one of the framework's id.
    if (GetDlgItem(AFX_IDW_PANE_FIRST) != NULL) m_Impl.PlaceView(TRUE);
}

BOOL CSPOleCntrFrameWnd::CanBarsBeTabbed(CWnd*, CWnd*) { return TRUE; }

void CSPOleCntrFrameWnd::OnIdleUpdate(WPARAM wParam, LPARAM lParam) {
    SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, wParam, lParam);
    if (!wParam) return;
    const CObList& lstBars = GetDockManager()->GetControlBarList();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CWnd* pBar = (CWnd*)lstBars.GetNext(pos);
        if (pBar->GetSafeHwnd() != NULL) pBar->SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, lParam, TRUE, TRUE);
    }
}

void CSPOleCntrFrameWnd::OnSize(UINT nType, int cx, int cy) {
    COleCntrFrameWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) AdjustDockingLayout();
}

void CSPOleCntrFrameWnd::OnSizing(UINT fwSide, LPRECT pRect) {
    Default();
    (void)fwSide;
    // Moving the container leaves the bars where they are.
    if (SPIsSizeChange(this, pRect)) AdjustDockingLayout();
}
