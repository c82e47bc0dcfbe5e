#include "SPMDIFrameWnd.h"

#include "afxpreview.h"

#include "SPMDIChildWnd.h"
#include "SPMenuBar.h"
#include "SPPopupMenu.h"
#include "SPToolbarMenuButton.h"
#include "SPWindowsDlg.h"

IMPLEMENT_DYNCREATE(CSPMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CSPMDIFrameWnd, CSPMenuBarFrame<CMDIFrameWnd>)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_EXITSIZEMOVE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_MENUCHAR()
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_SP_CONTROL_BAR_COMMANDS()
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
END_MESSAGE_MAP()

namespace {

// The commands of the Window menu (cascade, tile, ...), which tell a Window
// popup from any other.
const UINT uiFirstWindowCmd = 0xE130;
const UINT uiLastWindowCmd = 0xE13F;
// The MDI client's "More Windows..." entry after the ninth document.
const UINT uiMoreWindowsCmd = AFX_IDM_FIRST_MDICHILD + 9;

BOOL HoldsWindowCommands(HMENU hMenu) {
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++) {
        const UINT uiID = ::GetMenuItemID(hMenu, i);
        if (uiID >= uiFirstWindowCmd && uiID <= uiLastWindowCmd) return TRUE;
    }
    return FALSE;
}

}  // namespace

CSPMDIFrameWnd::CSPMDIFrameWnd()
    : m_hmenuWindow(NULL),
      m_bDoSubclass(TRUE),
      m_uiWindowsDlgMenuId(0),
      m_bShowWindowsDlgAlways(FALSE),
      m_bShowWindowsDlgHelpButton(FALSE),
      m_bClosing(FALSE) {}

CSPMDIFrameWnd::~CSPMDIFrameWnd() {}

// --- creation ------------------------------------------------------------------------

BOOL CSPMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // (the frame implementation holds the dock manager from the start)
    return CSPDockingFrame<CMDIFrameWnd>::PreCreateWindow(cs);
}

BOOL CSPMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    if (!LoadDockingFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext, TRUE)) return FALSE;
    // The menu the menu bar took from the window is the one shown while no
    // document is active.
    if (GetMenuBar() != NULL) m_hMenuDefault = m_Impl.GetDefaultMenu();
    return TRUE;
}

int CSPMDIFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    GetDockManager()->SetDockSite(this);
    return 0;
}

BOOL CSPMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    if (!CMDIFrameWnd::OnCreateClient(lpcs, pContext)) return FALSE;
    if (m_bDoSubclass) m_wndClientArea.SubclassWindow(m_hWndMDIClient);
    return TRUE;
}

// --- menus ----------------------------------------------------------------------------

BOOL CSPMDIFrameWnd::OnSetMenu(HMENU hMenu) {
    CSPMenuBar* pMenuBar = GetMenuBar();
    COleClientItem* pItem = GetActiveOleItem();
    if (pMenuBar == NULL || (pItem != NULL && pItem->GetInPlaceWindow() != NULL)) return FALSE;
    if (::GetMenu(m_hWnd) != NULL) ::SetMenu(m_hWnd, NULL);
    HMENU hShow = hMenu != NULL ? hMenu : m_Impl.GetDefaultMenu();
    pMenuBar->CreateFromMenu(hShow, hShow == m_Impl.GetDefaultMenu(), FALSE);
    return TRUE;
}

HMENU CSPMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    m_hmenuWindow = CMDIFrameWnd::GetWindowMenuPopup(hMenuBar);
    return m_hmenuWindow;
}

BOOL CSPMDIFrameWnd::ShowPopupMenu(CSPPopupMenu* pMenuPopup) {
    if (!m_Impl.OnShowPopupMenu(pMenuPopup)) return FALSE;
    if (pMenuPopup == NULL) return OnShowPopupMenu(NULL);

    HMENU hPopupMenu = pMenuPopup->GetHMenu();
    if (!CSPToolbarSharedState::IsCustomizeMode() && m_hmenuWindow != NULL && hPopupMenu != NULL &&
        HoldsWindowCommands(hPopupMenu)) {
        // The Window menu: the open documents follow its own items.
        CSPPopupMenuBar* pBar = pMenuPopup->GetMenuBar();
        BOOL bMoreWindows = FALSE, bFirst = TRUE;
        for (int i = 0; i < ::GetMenuItemCount(m_hmenuWindow); i++) {
            const UINT uiID = ::GetMenuItemID(m_hmenuWindow, i);
            if (uiID < AFX_IDM_FIRST_MDICHILD || uiID == (UINT)-1) continue;
            if (m_uiWindowsDlgMenuId != 0 && uiID == uiMoreWindowsCmd) {
                // The dialog lists every document instead.
                bMoreWindows = TRUE;
                continue;
            }
            if (bFirst) {
                bFirst = FALSE;
                pBar->InsertSeparator();
                ::SendMessage(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
            }
            CString strText;
            CMenu::FromHandle(m_hmenuWindow)->GetMenuString(i, strText, MF_BYPOSITION);
            CSPToolbarMenuButton button(uiID, NULL, -1, strText);
            if (::GetMenuState(m_hmenuWindow, i, MF_BYPOSITION) & MF_CHECKED) button.m_nStyle |= TBBS_CHECKED;
            pBar->InsertButtonCopy(button);
        }
        if (m_uiWindowsDlgMenuId != 0 && (bMoreWindows || m_bShowWindowsDlgAlways)) {
            if (!CSPToolbarSharedState::m_lstBasicCommands.IsEmpty()) CSPToolBar::AddBasicCommand(m_uiWindowsDlgMenuId);
            CSPToolbarMenuButton button(m_uiWindowsDlgMenuId, NULL, -1, m_strWindowsDlgMenuText);
            pBar->InsertButtonCopy(button);
        }
    }
    return OnShowPopupMenu(pMenuPopup);
}

// --- commands and keys ------------------------------------------------------------------

BOOL CSPMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (TakeAccelerator(wParam, lParam)) return TRUE;
    // Commands must not run while the user rearranges the bars.
    if (CSPToolbarSharedState::IsCustomizeMode()) return FALSE;
    // The "Windows..." item, and the system's "More Windows..." entry it
    // replaces, open the library's dialog.
    const UINT uiCmd = LOWORD(wParam);
    if (m_uiWindowsDlgMenuId != 0 && (uiCmd == m_uiWindowsDlgMenuId || uiCmd == uiMoreWindowsCmd)) {
        ShowWindowsDialog();
        return TRUE;
    }
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

void CSPMDIFrameWnd::OnWindowNew() {
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActiveChild = MDIGetActive(&bMaximized);
    if (pActiveChild == NULL) return;
    // The new window comes up beside the old one; a maximised one is
    // maximised again afterwards.
    if (bMaximized) MDIRestore(pActiveChild);
    CMDIFrameWnd::OnWindowNew();
    if (bMaximized && ::IsWindow(pActiveChild->GetSafeHwnd())) MDIMaximize(pActiveChild);
}

// --- the "Windows" dialog ----------------------------------------------------------------

void CSPMDIFrameWnd::EnableWindowsDialog(UINT uiCmdID, LPCTSTR lpszMenuText, BOOL bShowAllways,
                                         BOOL bShowHelpButton) {
    m_uiWindowsDlgMenuId = uiCmdID;
    m_strWindowsDlgMenuText = lpszMenuText != NULL ? lpszMenuText : _T("");
    m_bShowWindowsDlgAlways = bShowAllways;
    m_bShowWindowsDlgHelpButton = bShowHelpButton;
}

void CSPMDIFrameWnd::EnableWindowsDialog(UINT uiCmdID, UINT uiMenuTextResID, BOOL bShowAllways,
                                         BOOL bShowHelpButton) {
    CString strText;
    strText.LoadString(uiMenuTextResID);
    EnableWindowsDialog(uiCmdID, strText, bShowAllways, bShowHelpButton);
}

void CSPMDIFrameWnd::ShowWindowsDialog() {
    CSPWindowsDlg dlg(this, m_bShowWindowsDlgHelpButton);
    dlg.DoModal();
}

// --- layout ----------------------------------------------------------------------------------

void CSPMDIFrameWnd::AdjustDockingLayout(HDWP hdwp) {
    if (GetSafeHwnd() == NULL || IsIconic()) return;
    CSPDockingFrame<CMDIFrameWnd>::AdjustDockingLayout(hdwp);
}

void CSPMDIFrameWnd::AdjustClientArea() {
    if (m_wndClientArea.GetSafeHwnd() == NULL) {
        // A client nobody took over: the framework's way.
        m_Impl.PlaceView(FALSE);
        return;
    }
    // The room the bars leave, less the border space the frame keeps for
    // in-place servers.
    CRect rect = m_Impl.GetClientAreaRect();
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    m_wndClientArea.CalcWindowRect(rect, 0);
}

void CSPMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    // The document tabs make no sense over a preview.
    if (m_wndClientArea.AreMDITabsEnabled()) {
        m_wndClientArea.ShowTabs(!bPreview);
        CSPTabWnd& wndTab = m_wndClientArea.GetMDITabs();
        if (wndTab.GetSafeHwnd() != NULL) wndTab.ShowWindow(bPreview ? SW_HIDE : SW_SHOWNOACTIVATE);
    }
    SetPreviewModeOfDockingFrame(bPreview, pState);
    AdjustDockingLayout();
    RecalcLayout(TRUE);
    if (!bPreview && m_wndClientArea.AreMDITabsEnabled()) m_wndClientArea.UpdateTabs();
}

void CSPMDIFrameWnd::UpdateMenuBarMaximizeMode() {
    CSPMenuBar* pMenuBar = GetMenuBar();
    if (pMenuBar->GetSafeHwnd() == NULL || m_hWndMDIClient == NULL) return;
    // While the client draws nothing (a document window made maximised
    // beside a maximised one: the system restores that one for a moment),
    // the bar keeps its mode; it is brought up to date once the client
    // draws again.
    if (m_wndClientArea.GetSafeHwnd() == m_hWndMDIClient && m_wndClientArea.IsHeld()) return;
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = MDIGetActive(&bMaximized);
    const BOOL bMaximize = pActive != NULL && bMaximized;
    if (bMaximize == pMenuBar->IsMaximizeMode()) return;
    pMenuBar->SetMaximizeMode(bMaximize, pActive);
    // The bar grew or shrank by the caption buttons.
    RecalcLayout();
}

// --- messages ---------------------------------------------------------------------------

void CSPMDIFrameWnd::OnDestroy() {
    BeginDestroyFrame();
    m_bClosing = TRUE;
    // Documents still open go first, through their client, while it still
    // keeps its list of them (the client would otherwise go before them).
    if (m_hWndMDIClient != NULL) {
        CArray<HWND, HWND> documents;
        for (HWND hChild = ::GetWindow(m_hWndMDIClient, GW_CHILD); hChild != NULL;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT))
            documents.Add(hChild);
        for (int i = 0; i < documents.GetSize(); i++)
            if (::IsWindow(documents[i]) && ::GetParent(documents[i]) == m_hWndMDIClient)
                ::SendMessage(m_hWndMDIClient, WM_MDIDESTROY, (WPARAM)documents[i], 0);
    }
    // Everything but the client (which the framework takes down with the
    // documents in it) goes before the frame.
    SPDestroyChildWindows(this, m_hWndMDIClient);
    CMDIFrameWnd::OnDestroy();
}

void CSPMDIFrameWnd::OnClose() {
    m_bClosing = TRUE;
    // An item active in place leaves the activation first.
    if (COleClientItem* pItem = GetActiveOleItem()) pItem->Deactivate();
    // The frame's state is saved while the bars still exist.
    m_Impl.OnCloseFrame();
    // A close that goes through destroys the window and deletes this object:
    // only its window, kept here, tells whether the close was refused.
    const HWND hWnd = m_hWnd;
    CMDIFrameWnd::OnClose();
    if (::IsWindow(hWnd)) m_bClosing = FALSE;  // the close was refused
}

void CSPMDIFrameWnd::OnSize(UINT nType, int cx, int cy) {
    // (the framework's handling lays the frame out; the default frame
    // procedure, which would size the client over the bars, never runs)
    if (m_bClosing) {
        CMDIFrameWnd::OnSize(nType, cx, cy);
        return;
    }
    CSPDockingFrame<CMDIFrameWnd>::OnSize(nType, cx, cy);
}

void CSPMDIFrameWnd::OnPlainResize(UINT nType, int cx, int cy) {
    // The bars move first.
    CSPDockingFrame<CMDIFrameWnd>::OnPlainResize(nType, cx, cy);
    BOOL bDragFullWindows = TRUE;
    ::SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &bDragFullWindows, 0);
    if (!bDragFullWindows) RecalcLayout(TRUE);
}

void CSPMDIFrameWnd::OnSizing(UINT fwSide, LPRECT pRect) {
    CMDIFrameWnd::OnSizing(fwSide, pRect);
    // A move that keeps the size leaves the bars where they are.
    if (SPIsSizeChange(this, pRect)) AdjustDockingLayout();
}

void CSPMDIFrameWnd::OnExitSizeMove() {
    Default();
    GetDockManager()->OnEndSizeMove();
}

void CSPMDIFrameWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CMDIFrameWnd::OnWindowPosChanged(lpwndpos);
    UpdateMenuBarMaximizeMode();
}
