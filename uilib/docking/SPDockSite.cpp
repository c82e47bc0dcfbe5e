#include "SPDockSite.h"

static CFrameWnd* s_pMainFrame = NULL;

ISPDockSite* SPGetDockSite(CWnd* pWnd) { return dynamic_cast<ISPDockSite*>(pWnd); }

CFrameWnd* SPGetMainFrame() {
    // The application's main window, when it is a library frame, is the
    // one; the record outlives a main window that is not.
    CWnd* pMain = AfxGetMainWnd();
    if (SPGetDockSite(pMain) != NULL) s_pMainFrame = static_cast<CFrameWnd*>(pMain);
    return s_pMainFrame != NULL && s_pMainFrame->GetSafeHwnd() != NULL ? s_pMainFrame : NULL;
}

void SPForgetMainFrame(CFrameWnd* pFrame) {
    if (s_pMainFrame == pFrame) s_pMainFrame = NULL;
}
