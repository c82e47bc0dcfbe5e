/*
 * Finds a window's menu-frame interface, and the top-level frame, preferring the global frame once
 * set.
 */
#include "SPMenuFrame.h"

CFrameWnd* g_pTopLevelFrame = NULL;

ISPMenuFrame* SPGetMenuFrame(CWnd* pWnd) { return dynamic_cast<ISPMenuFrame*>(pWnd); }

CFrameWnd* SPGetTopLevelFrame(CWnd* pWnd) {
    if (g_pTopLevelFrame != NULL) return g_pTopLevelFrame;
    return pWnd != NULL ? pWnd->GetTopLevelFrame() : NULL;
}
