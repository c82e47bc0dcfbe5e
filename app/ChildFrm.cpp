// ChildFrm.cpp - the document window.
#include "ChildFrm.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

void CChildFrame::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) nCmdShow = SW_SHOWMAXIMIZED;
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (GetSafeHwnd() != NULL && GetWindowTextLength() != 0) SetWindowText(_T(""));
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != NULL) pFrame->OnUpdateFrameTitle(bAddToTitle);
}
