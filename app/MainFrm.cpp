// MainFrm.cpp - the main frame.
#include "MainFrm.h"

#include "ConvertProgress.h"
#include "SPPopupMenu.h"
#include "SPToolbarCustomize.h"
#include "SPToolbarState.h"
#include "SPVisualManagerXP.h"
#include "ShellFiles.h"
#include "TomewiseResource.h"
#include "TomewiseView.h"

// --- CMainFrame --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMainFrame, CSPMDIFrameWnd)

static const UINT WM_STOOLBAR_POPUPMENU = ::RegisterWindowMessage(_T("STOOLBAR_POPUPMENU"));
// Posted to itself on activation: its modeless dialogs go back above it.
static const UINT WM_KEEP_DIALOGS_ABOVE = WM_APP + 0x51;

BEGIN_MESSAGE_MAP(CMainFrame, CSPMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_KEEP_DIALOGS_ABOVE, OnKeepDialogsAbove)
    ON_COMMAND(ID_CUSTOMIZE, OnViewCustomize)
    ON_COMMAND(ID_VIEW_WORKSPACE, OnViewWorkspace)
    ON_UPDATE_COMMAND_UI(ID_VIEW_WORKSPACE, OnUpdateViewWorkspace)
    ON_REGISTERED_MESSAGE(WM_STOOLBAR_POPUPMENU, OnToolbarContextMenu)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_bCloseDeferred(FALSE) {}

CMainFrame::~CMainFrame() {}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPVisualManagerXP));
    // Toolbar buttons may be Alt-dragged outside customise mode. The
    // application offers no customisation sheet and no reset, so an Alt-drag
    // only moves a button: one dropped outside the bars stays, and no copy
    // is made that could not be taken away again.
    CSPToolBar::s_bAltCustomization = TRUE;
    CSPToolBar::s_bAltDragMovesOnly = TRUE;

    CList<UINT, UINT> lstBasicCommands;
    const UINT basic[] = {ID_TOOLBARS_PLACEHOLDER, ID_OPEN_CHM_FILE, ID_CLOSE_CHM_FILE, ID_FILE_PRINT,
                          ID_APP_EXIT, ID_APP_ABOUT, ID_VIEW_TOOLBAR_ITEM};
    for (UINT uiCmd : basic) lstBasicCommands.AddTail(uiCmd);
    CSPToolBar::SetBasicCommands(lstBasicCommands);

    if (!m_wndMenuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, ID_MENU_BAR))
        return -1;
    m_wndMenuBar.SetControlBarStyle(m_wndMenuBar.GetControlBarStyle() | CBRS_SIZE_DYNAMIC);

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC,
                               CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME, IDR_MAINFRAME, 0, FALSE, 0, 0, IDR_MAINFRAME))
        return -1;

    // One pane: the stretch pane that shows the frame's messages.
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, 1))
        return -1;
    CString strReady;
    strReady.LoadString(AFX_IDS_IDLEMESSAGE);
    m_wndStatusBar.SetWindowText(strReady);

    SetTitle(_T("Tomewise 1.1"));

    if (!m_wndContentsBar.Create(_T("CHM Contents"), this, CRect(0, 0, 200, 200), TRUE, ID_VIEW_WORKSPACE,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT |
                                     CBRS_FLOAT_MULTI,
                                 0x40, SPCBRS_FLOAT | SPCBRS_AUTOHIDE | SPCBRS_RESIZE | SPCBRS_CLOSE))
        return -1;
    lstrcpyn(m_wndContentsBar.m_szDocName, _T("CHM Contents"), sizeof(m_wndContentsBar.m_szDocName));

    CString strStandard;
    strStandard.LoadString(IDS_TOOLBAR_STANDARD);
    m_wndToolBar.SetWindowText(strStandard);

    m_wndMenuBar.EnableDocking(CBRS_ALIGN_TOP);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndContentsBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    EnableDocking(CBRS_ALIGN_LEFT);
    // Also makes the ordinary dock bar of every side.
    EnableAutoHideBars(CBRS_ALIGN_ANY);
    // Each bar is docked on its side by name: left to itself, the toolbar
    // would take the first dock bar made (the left one) and the pane, which
    // docks to the frame itself, no side at all. A saved layout moves them
    // afterwards.
    DockControlBar(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_wndContentsBar, AFX_IDW_DOCKBAR_LEFT);

    SetConvertProgressHandler(&CTomewiseView::OnConvertProgress);
    return 0;
}

void CMainFrame::OnClose() {
    // The engine still walks the tree and the view: stop the walk, and
    // close once the conversion has returned.
    if (g_bConverting || CTomewiseView::s_nConvertDepth > 0) {
        g_bConverting = FALSE;
        m_bCloseDeferred = TRUE;
        return;
    }
    // An open or an export is extracting or loading contents into the tree:
    // close once it has ended.
    if (CTomewiseView::s_nExtractDepth > 0) {
        m_bCloseDeferred = TRUE;
        return;
    }
    CSPMDIFrameWnd::OnClose();
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CSPMDIFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE) PostMessage(WM_KEEP_DIALOGS_ABOVE);
}

LRESULT CMainFrame::OnKeepDialogsAbove(WPARAM, LPARAM) {
    // Activated by a click, the frame can end up over the dialogs it owns
    // (seen under Wine), where an owned window stays above its owner: the
    // progress of a conversion or the analysing dialog would be out of
    // sight, and Cancel out of reach. They go back above it, in their order.
    CArray<HWND, HWND> below;
    for (HWND h = ::GetWindow(m_hWnd, GW_HWNDNEXT); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
        TCHAR szClass[8] = {};
        if (::GetWindow(h, GW_OWNER) == m_hWnd && ::IsWindowVisible(h) && ::GetClassName(h, szClass, 8) > 0 &&
            lstrcmp(szClass, _T("#32770")) == 0)
            below.Add(h);
    }
    for (INT_PTR i = below.GetSize() - 1; i >= 0; --i)
        ::SetWindowPos(below[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return 0;
}

void CMainFrame::OnConversionEnded() {
    if (!m_bCloseDeferred || CTomewiseView::s_nConvertDepth > 0 || CTomewiseView::s_nExtractDepth > 0) return;
    m_bCloseDeferred = FALSE;
    PostMessage(WM_CLOSE);
}

void CMainFrame::AdjustClientArea() {
    auto place = [this]() {
        CRect rect;
        ::GetWindowRect(m_hWndMDIClient, &rect);
        ScreenToClient(&rect);
        return rect.TopLeft();
    };
    if (m_hWndMDIClient == NULL || GetSafeHwnd() == NULL) {
        CSPMDIFrameWnd::AdjustClientArea();
        return;
    }
    const CPoint ptBefore = place();
    CSPMDIFrameWnd::AdjustClientArea();
    // A move of the same size leaves the documents their old pixels, at
    // their old place on screen (the view gets no WM_SIZE to draw again).
    if (place() != ptBefore)
        ::RedrawWindow(m_hWndMDIClient, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CMainFrame::OnUpdateFrameTitle(BOOL) {
    if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
    const CString strTitle = MainTitle();
    CString strOld;
    GetWindowText(strOld);
    if (strOld != strTitle) SetWindowText(strTitle);
}

// The sheet deletes itself when it closes; at most one is open.
void CMainFrame::OnViewCustomize() {
    if (g_pWndCustomize != NULL) {
        g_pWndCustomize->SetActiveWindow();
        return;
    }
    CSPToolbarCustomize* pSheet = new CSPToolbarCustomize(
        this, TRUE, SPCUSTOMIZE_MENU_SHADOWS | SPCUSTOMIZE_TEXT_LABELS | SPCUSTOMIZE_LOOK2000 | SPCUSTOMIZE_MENU_ANIMATIONS);
    pSheet->Create();  // a sheet that failed has deleted itself (PostNcDestroy)
}

void CMainFrame::OnViewWorkspace() {
    m_wndContentsBar.ShowControlBar(!m_wndContentsBar.IsVisible(), FALSE, TRUE);
    RecalcLayout();
}

void CMainFrame::OnUpdateViewWorkspace(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndContentsBar.IsVisible()); }

LRESULT CMainFrame::OnToolbarContextMenu(WPARAM, LPARAM lParam) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_TOOLBAR)) return 0;
    // The popup owns the sub-menu from now on and destroys it with itself.
    HMENU hPopup = ::GetSubMenu(menu.m_hMenu, 0);
    if (hPopup != NULL && ::RemoveMenu(menu.m_hMenu, 0, MF_BYPOSITION)) {
        // A popup that cannot be shown has deleted itself and the menu.
        CSPPopupMenu* pPopupMenu = new CSPPopupMenu;
        pPopupMenu->Create(this, (short)LOWORD(lParam), (short)HIWORD(lParam), hPopup, FALSE, FALSE);
    }
    menu.DestroyMenu();
    return 0;
}

BOOL CMainFrame::OnShowPopupMenu(CSPPopupMenu* pMenuPopup) {
    if (pMenuPopup == NULL) return TRUE;
    CSPPopupMenuBar* pMenuBar = pMenuPopup->GetMenuBar();
    if (pMenuBar == NULL || pMenuBar->CommandToIndex(ID_TOOLBARS_PLACEHOLDER) < 0) return TRUE;
    if (CSPToolbarSharedState::IsCustomizeMode()) return FALSE;
    pMenuBar->RemoveAllButtons();
    CMenu menu;
    if (menu.LoadMenu(IDR_POPUP_TOOLBAR)) {
        HMENU hSource = ::GetSubMenu(menu.m_hMenu, 0);
        if (hSource != NULL) pMenuBar->ImportFromMenu(hSource, TRUE);
        menu.DestroyMenu();
    }
    return TRUE;
}
