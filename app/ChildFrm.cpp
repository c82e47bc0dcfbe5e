// ChildFrm.cpp - the document window.
#include "ChildFrm.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CChildFrame::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) nCmdShow = SW_SHOWMAXIMIZED;
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (GetSafeHwnd() == NULL || !IsZoomed()) {
        CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
        return;
    }
    if (GetWindowTextLength() != 0) SetWindowText(_T(""));
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != NULL) pFrame->OnUpdateFrameTitle(bAddToTitle);
}

void CChildFrame::OnSize(UINT nType, int cx, int cy) {
    // The system joins a maximised window's caption to the main window's
    // as the window maximises: the caption goes before, and comes back once
    // the window is restored.
    if (nType == SIZE_MAXIMIZED && GetWindowTextLength() != 0) SetWindowText(_T(""));
    CMDIChildWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MAXIMIZED) OnUpdateFrameTitle(TRUE);
}
