// ChildFrm.h - CChildFrame, the document window; it always opens maximised.
#pragma once

#include "afxwin.h"
#include "afxframe.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)

public:
    CChildFrame() {}
    void ActivateFrame(int nCmdShow = -1) override;
    // The window carries no caption of its own: while it is maximised the
    // system would add it to the main window's, which names the open CHM
    // and nothing else.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
};
