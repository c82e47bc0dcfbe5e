// ContentsBar.cpp - the contents pane.
#include "ContentsBar.h"

#include "ContentsModel.h"
#include "ConvertProgress.h"
#include "TomewiseApp.h"
#include "TomewiseView.h"
#include "nsFileURL.h"

// Maps creation, sizing, painting and focus to the handlers below, and sends the open-page command
// to the tree's selection.
BEGIN_MESSAGE_MAP(CContentsBar, CSPDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_OPEN_SELECTED_PAGE, OnOpenSelectedPage)
END_MESSAGE_MAP()

CContentsBar::CContentsBar() { memset(m_szDocName, 0, sizeof(m_szDocName)); }

CContentsBar::~CContentsBar() {}

// Creates the tree as child id 1 and gives it the open CHM's contents model. Returning -1 makes
// the pane's creation fail.
int CContentsBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPDockingControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndTree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 0, 0),
                          this, 1))
        return -1;
    m_wndTree.SetContents(&OpenChmContents());
    return 0;
}

void CContentsBar::OnSize(UINT nType, int cx, int cy) {
    CSPDockingControlBar::OnSize(nType, cx, cy);
    // The tree is inset one pixel on every side, leaving room for the border OnPaint draws. For
    // example, a pane 200 wide gives a tree 198 wide at x = 1.
    if (m_wndTree.GetSafeHwnd() != NULL)
        m_wndTree.SetWindowPos(NULL, 1, 1, cx - 2, cy - 2, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CContentsBar::OnPaint() {
    CPaintDC dc(this);
    if (m_wndTree.GetSafeHwnd() == NULL) return;
    // The tree's rectangle in pane coordinates, grown by one pixel, lies on the free strip, so the
    // outline in the shadow colour frames the tree without covering it.
    CRect rect;
    m_wndTree.GetWindowRect(rect);
    ScreenToClient(rect);
    rect.InflateRect(1, 1);
    dc.Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
}

void CContentsBar::OnSetFocus(CWnd* pOldWnd) {
    CSPDockingControlBar::OnSetFocus(pOldWnd);
    if (m_wndTree.GetSafeHwnd() != NULL && m_wndTree.IsWindowVisible()) m_wndTree.SetFocus();
}

CString CContentsBar::GetSelectedPageURL() const {
    HTREEITEM hItem = m_wndTree.GetSelectedItem();
    LPCTSTR pszPage = hItem != NULL ? m_wndTree.GetPagePath(hItem) : NULL;
    const char* pszFolder = OpenChmContents().GetFolder();
    // An empty page path, an empty CHM folder or no selection gives the empty string.
    // OnOpenSelectedPage then does nothing.
    if (pszPage == NULL || *pszPage == 0 || *pszFolder == 0) return CString();
    // The one URL builder escapes '#', '%' and blanks in the folder and the
    // page, so a CHM named "C#.chm" still opens its pages.
    return CString(NS_BuildFileURL(pszFolder, pszPage).c_str());
}

void CContentsBar::OnOpenSelectedPage() {
    // No page is opened while g_bConverting is set.
    if (g_bConverting) return;
    CString strURL = GetSelectedPageURL();
    if (strURL.IsEmpty()) return;
    CTomewiseView* pView = GetContentsView();
    if (pView != NULL) pView->Navigate2(strURL);
}
