// ChildFrm.h - CChildFrame, the document window; it always opens maximised.
#pragma once

#include "afxwin.h"
#include "afxframe.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)

public:
    CChildFrame() {}
    void ActivateFrame(int nCmdShow = -1) override;
    // Restored, the window's caption is its document's title. Maximised it
    // is empty: the system would add it to the main window's caption, which
    // names the open CHM and nothing else.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
