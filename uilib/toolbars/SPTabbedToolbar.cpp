/*
 * Hosts other toolbars inside a tab window that fills the bar's client area. OnCreate builds the
 * tab window, and AddTab moves a toolbar's window into it as a new tab. RecalcLayout sizes the tab
 * window to the largest toolbar plus the strip and borders, then passes the change on to the mini
 * frame or the frame. CalcFixedLayout reports that size plus the bar's own insets, so the dock
 * layout follows what RecalcLayout set. Until the tab window exists, both layout methods fall back
 * to plain toolbar behaviour. The bar owns the tab window and frees it in OnNcDestroy or the
 * destructor.
 */
#include "SPTabbedToolbar.h"

#include <algorithm>

#include "SPGlobalData.h"
#include "SPMiniFrameWnd.h"

IMPLEMENT_SERIAL(CSPTabbedToolbar, CSPToolBar, VERSIONABLE_SCHEMA | 1)

// --- the bar --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSPTabbedToolbar, CSPToolBar)
    ON_WM_CREATE()
    ON_WM_NCDESTROY()
    ON_REGISTERED_MESSAGE(SP_WM_CHANGE_ACTIVE_TAB, OnChangeActiveTab)
END_MESSAGE_MAP()

CSPTabbedToolbar::CSPTabbedToolbar() : m_pTabWnd(NULL) {
    // All four borders are zero so the tab window can fill the bar.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CSPTabbedToolbar::~CSPTabbedToolbar() { delete m_pTabWnd; }

void CSPTabbedToolbar::GetVisualInfo(SPBarInfo& info) {
    CSPToolBar::GetVisualInfo(info);
    info.bTabbedToolbar = TRUE;
}

BOOL CSPTabbedToolbar::CreateEx(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwSPBarStyle) {
    // A bar that can float gets a gripper; otherwise any gripper bit from the caller is cleared.
    if (dwSPBarStyle & SPCBRS_FLOAT)
        dwStyle |= CBRS_GRIPPER;
    else
        dwStyle &= ~CBRS_GRIPPER;
    // Horizontal only: no left or right alignment or border.
    dwStyle &= ~(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_BORDER_RIGHT);
    // The CBRS_ bits become the control bar style and are stripped from the window style passed to
    // window creation below.
    const DWORD dwBarStyle = dwStyle & CBRS_ALL;
    SetCurrentAlignment(dwBarStyle);
    SetControlBarStyle(dwBarStyle);
    const CString strClassName = RegisterBarClass(_T("SToolBar"));
    return CSPControlBar::CreateEx(0, strClassName, dwStyle & ~CBRS_ALL, CRect(0, 0, 0, 0), pParentWnd, nID,
                                   dwSPBarStyle) &&
           GetSafeHwnd() != NULL;
}

int CSPTabbedToolbar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPToolBar::OnCreate(lpCreateStruct) == -1) return -1;
    m_pTabWnd = new CSPTabWnd;
    // The tab window starts at the create size, with tabs along the bottom and child id 101. If it
    // cannot be created, creation of the whole bar fails.
    if (!m_pTabWnd->Create(CSPTabWnd::STYLE_3D, CRect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy), this, 101,
                           CSPBaseTabWnd::LOCATION_BOTTOM, FALSE)) {
        delete m_pTabWnd;
        m_pTabWnd = NULL;
        return -1;
    }
    // The toolbars keep their own size and stay alive when their tab goes.
    m_pTabWnd->m_bAutoSizeWindow = FALSE;
    m_pTabWnd->m_bIsDockingSite = FALSE;
    m_pTabWnd->m_bEnableTabSwap = FALSE;
    return 0;
}

void CSPTabbedToolbar::OnNcDestroy() {
    // The base handler runs first, then the tab window object is deleted. The pointer is nulled so
    // the destructor's delete does nothing and the layout calls fall back to the base toolbar.
    CSPToolBar::OnNcDestroy();
    delete m_pTabWnd;
    m_pTabWnd = NULL;
}

// Answers the registered tab-change message with 0 and does nothing else.
LRESULT CSPTabbedToolbar::OnChangeActiveTab(WPARAM, LPARAM) { return 0; }

BOOL CSPTabbedToolbar::AddTab(CSPControlBar* pNewBar, BOOL bVisible, BOOL bSetActive, BOOL bDetachable) {
    // FALSE for a bar that has no window, or before OnCreate has built the tab window.
    if (m_pTabWnd == NULL || pNewBar == NULL || pNewBar->GetSafeHwnd() == NULL) return FALSE;
    pNewBar->SetParent(m_pTabWnd);
    // Commands from the moved toolbar still go to this bar's frame, not to the tab window.
    pNewBar->SetOwner(SPGetParentFrame(this));
    pNewBar->SetControlBarStyle(pNewBar->GetControlBarStyle() & ~CBRS_GRIPPER);
    // The toolbar lies as it would on a top dock row, at its own size.
    pNewBar->SetCurrentAlignment(CBRS_ALIGN_TOP);
    // The unstretched horizontal size becomes the toolbar's window size; SWP_FRAMECHANGED makes it
    // recompute its non-client area now that the gripper bit is gone.
    const CSize size = pNewBar->CalcFixedLayout(FALSE, TRUE);
    pNewBar->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    CString strLabel;
    pNewBar->GetWindowText(strLabel);
    m_pTabWnd->AddTab(pNewBar, strLabel, (UINT)-1, bDetachable);
    // The tab just added is the last one.
    const int iTab = m_pTabWnd->GetTabsNum() - 1;
    if (bSetActive) m_pTabWnd->SetActiveTab(iTab);
    m_pTabWnd->ShowTab(iTab, bVisible, TRUE, FALSE);
    // The new toolbar may be the largest, so the bar is resized to fit it.
    RecalcLayout();
    return TRUE;
}

void CSPTabbedToolbar::RecalcLayout() {
    if (m_pTabWnd == NULL || m_pTabWnd->GetSafeHwnd() == NULL) {
        CSPToolBar::RecalcLayout();
        return;
    }
    // Width is the largest toolbar plus a border on each side; height adds the tab strip and 2
    // more pixels. For example, a 200 by 26 toolbar with border 1 and a 20-pixel strip gives 202
    // by 50.
    const CSize sizeMax = m_pTabWnd->GetMaxWindowSize();
    const int nBorder = m_pTabWnd->GetTabBorderSize();
    const int nTabsHeight = m_pTabWnd->GetTabsHeight();
    CRect rectOld;
    // The old width is kept so the bar can be stretched by the difference below.
    m_pTabWnd->GetWindowRect(rectOld);
    const CSize sizeNew(sizeMax.cx + 2 * nBorder, sizeMax.cy + nTabsHeight + 2 * nBorder + 2);
    m_pTabWnd->SetWindowPos(NULL, 0, 0, sizeNew.cx, sizeNew.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pTabWnd->RecalcLayout();
    // The tab window places, but does not size, the toolbars.
    const CPoint ptArea = m_pTabWnd->GetWndArea().TopLeft();
    // Each toolbar is moved to the top-left of the tab area and keeps its own size.
    for (int i = 0; i < m_pTabWnd->GetTabsNum(); i++) {
        CWnd* pWnd = m_pTabWnd->GetTabWnd(i);
        if (pWnd->GetSafeHwnd() != NULL)
            pWnd->SetWindowPos(NULL, ptArea.x, ptArea.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HDWP hdwp = NULL;
    // The bar is stretched by the change in tab window width, e.g. by 40 when it grows from 162 to
    // 202 pixels.
    StretchControlBar(sizeNew.cx - rectOld.Width(), hdwp);
    UpdateVirtualRect();

    // A floating bar resizes its mini frame; a docked bar makes its frame lay out again.
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame != NULL) {
        pMiniFrame->SizeToContent();
    } else if (CFrameWnd* pFrame = SPGetParentFrame(this)) {
        pFrame->RecalcLayout(TRUE);
    }
    CSPToolBar::RecalcLayout();
}

CSize CSPTabbedToolbar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (m_pTabWnd == NULL || m_pTabWnd->GetSafeHwnd() == NULL) return CSPToolBar::CalcFixedLayout(bStretch, bHorz);
    CRect rectTabs;
    m_pTabWnd->GetWindowRect(rectTabs);
    CRect rectInside(0, 0, 0, 0);
    CalcInsideRect(rectInside, TRUE);
    // CalcInsideRect works on an empty rectangle, so the insets it removes show up as a negative
    // size; subtracting that size adds the insets to the tab window's size.
    return CSize(rectTabs.Width() - rectInside.Width(), rectTabs.Height() - rectInside.Height());
}

BOOL CSPTabbedToolbar::IsToolbarButtonData(COleDataObject* pDataObject) {
    // The drag data becomes a button object only so its class can be tested; the object is deleted
    // either way.
    CSPToolbarButton* pButton = CSPToolbarButton::CreateFromOleData(pDataObject);
    const BOOL bButton = pButton != NULL && pButton->IsKindOf(RUNTIME_CLASS(CSPToolbarButton));
    delete pButton;
    return bButton;
}
