// SPMenuPage.cpp - the Menu page.
#include "SPMenuPage.h"

#include "SPClientHooks.h"
#include "SPContextMenuManager.h"
#include "SPFrameImpl.h"
#include "SPGlobalData.h"
#include "SPMenuBar.h"
#include "SPPopupMenu.h"
#include "SPTempStateStore.h"
#include "SPToolBar.h"
#include "SPToolbarCustomize.h"

// --- the popup of a context menu being customised ---------------------------------

namespace {

// A context menu opened by the page: a library popup with a caption that
// stays open while the sheet is, as a target for dropped commands, and
// tells the page when it goes.
class CSPMenuPagePopup : public CSPPopupMenu {
public:
    // Keeps the page to tell when the popup goes and the caption that PreCreateWindow gives the
    // window as its title.
    CSPMenuPagePopup(CSPMenuPage* pPage, LPCTSTR lpszCaption) : m_pPage(pPage), m_strCaption(lpszCaption) {}

    // The base styles come first; the caption and system menu are added to them, so the popup can
    // be moved and closed like a small window while the sheet is open.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        if (!CSPPopupMenu::PreCreateWindow(cs)) return FALSE;
        cs.style |= WS_CAPTION | WS_SYSMENU;
        cs.lpszName = m_strCaption;
        return TRUE;
    }
    // The popup lays its items out in its client area; the caption comes on
    // top of that.
    void RecalcLayout(BOOL bNotify = TRUE) override {
        // The base lays out first and sets m_FinalSize. The window is then grown by the caption
        // and border. Example: a window of 206x156 with a client of 200x126 gives extras of 6 and
        // 30. If 200x150 is wanted, the window is set to 206x180.
        CSPPopupMenu::RecalcLayout(bNotify);
        // Before the window exists, or once the caption is gone, there is no caption to add room
        // for.
        if (GetSafeHwnd() == NULL || (GetStyle() & WS_CAPTION) == 0) return;
        CRect rectClient, rectWindow;
        GetClientRect(rectClient);
        GetWindowRect(rectWindow);
        const CSize sizeWanted = m_FinalSize;
        const int cxExtra = rectWindow.Width() - rectClient.Width();
        const int cyExtra = rectWindow.Height() - rectClient.Height();
        // The window is only resized when the client size differs, so calling this again changes
        // nothing. SWP_NOMOVE keeps the popup where the user left it.
        if (rectClient.Size() != sizeWanted)
            SetWindowPos(NULL, 0, 0, sizeWanted.cx + cxExtra, sizeWanted.cy + cyExtra,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Cuts the link back to the page, so a later destroy calls nothing on it.
    void ForgetPage() { m_pPage = NULL; }

protected:
    // The page to tell on destroy; NULL after ForgetPage or once the page has been told.
    CSPMenuPage* m_pPage;
    CString m_strCaption;

    // m_pPage is cleared before the page is called, so the page is told at most once, even if the
    // call leads back here.
    afx_msg void OnDestroy() {
        CSPMenuPage* pPage = m_pPage;
        m_pPage = NULL;
        if (pPage != NULL) pPage->CloseContextMenu(this);
        CSPPopupMenu::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

// Only WM_DESTROY is added to what the library popup handles.
BEGIN_MESSAGE_MAP(CSPMenuPagePopup, CSPPopupMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

}  // namespace

// --- the page -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSPMenuPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CSPMenuPage, CPropertyPage)
    ON_CBN_SELCHANGE(SP_IDC_FRAME_MENUS, OnSelchangeMenuList)
    ON_BN_CLICKED(SP_IDC_RESET_FRAME_MENU, OnResetFrameMenu)
    ON_CBN_SELCHANGE(SP_IDC_CONTEXT_MENUS, OnSelchangeContextMenu)
    ON_BN_CLICKED(SP_IDC_RESET_CONTEXT, OnResetContextMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

static UINT MenuKey(HMENU hMenu) { return (UINT)(UINT_PTR)hMenu; }

// Shared by all pages: the top-left corner where the last context popup stood. The next popup
// opens there, so it reappears in the same place. It starts at (-1, -1) and is passed to Create as
// it stands.
CPoint CSPMenuPage::s_ptContextMenu(-1, -1);

// The page works on copies of the toolbar's animation and shadow settings and writes them back
// only in OnDestroy. bAutoSet decides whether the document templates' menus are listed.
CSPMenuPage::CSPMenuPage(CFrameWnd* pParentFrame, BOOL bAutoSet)
    : CPropertyPage(SP_IDD_CUSTOMIZE_MENU),
      m_iMenuAnimationType(CSPToolBar::m_nMenuAnimation),
      m_bMenuShadows(CSPToolBar::m_bMenuShadows),
      m_pMenuBar(NULL),
      m_hmenuCurr(NULL),
      m_hmenuSelected(NULL),
      m_bIsDefaultMenuLoaded(FALSE),
      m_bAutoSet(bAutoSet),
      m_pParentFrame(pParentFrame),
      m_pContextMenu(NULL),
      m_uiContextMenuResId(0),
      m_bSwitchingMenu(FALSE) {}

CSPMenuPage::~CSPMenuPage() {}

// The shadow flag goes through a local int for DDX_Check and is copied back after the exchange.
void CSPMenuPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, SP_IDC_MENU_ANIMATION, m_wndMenuAnimations);
    DDX_Control(pDX, SP_IDC_FRAME_MENUS, m_wndMenusList);
    DDX_Control(pDX, SP_IDC_CONTEXT_MENUS, m_wndContextMenus);
    DDX_Control(pDX, SP_IDC_MENU_ICON, m_wndIcon);
    DDX_Text(pDX, SP_IDC_MENU_DESCRIPTION, m_strMenuDescr);
    DDX_CBString(pDX, SP_IDC_FRAME_MENUS, m_strMenuName);
    DDX_CBString(pDX, SP_IDC_CONTEXT_MENUS, m_strContextMenuName);
    DDX_CBIndex(pDX, SP_IDC_MENU_ANIMATION, m_iMenuAnimationType);
    int nShadows = m_bMenuShadows;
    DDX_Check(pDX, SP_IDC_MENU_SHADOWS, nShadows);
    m_bMenuShadows = nShadows;
}

// The hot button is cleared first, so no highlight is parked. The bar's layout is stored under the
// menu handle's value, the same key that ShowMenu and RemoveState use.
void CSPMenuPage::SaveMenuState(HMENU hMenu) {
    if (m_pMenuBar == NULL || hMenu == NULL) return;
    m_pMenuBar->OnChangeHot(-1);
    spTempStateStore.SaveState(MenuKey(hMenu), m_pMenuBar);
}

// m_bSwitchingMenu is TRUE only while the bar rebuilds from the handle. The third argument is
// FALSE here, whereas a reset passes TRUE.
void CSPMenuPage::ShowMenu(HMENU hMenu, BOOL bDefault) {
    if (m_pMenuBar == NULL || hMenu == NULL) return;
    m_bSwitchingMenu = TRUE;
    m_pMenuBar->CreateFromMenu(hMenu, bDefault, FALSE);
    m_bSwitchingMenu = FALSE;
    // The bar rebuilds from the handle; what the user did to that menu
    // comes back from its parked layout.
    if (spTempStateStore.LoadState(MenuKey(hMenu), m_pMenuBar)) m_pMenuBar->AdjustLayout();
}

BOOL CSPMenuPage::OnInitDialog() {
    {
        CSPResourceScope scope;
        CPropertyPage::OnInitDialog();
    }
    // Names are added once. DDX_CBIndex ties the combo index to m_iMenuAnimationType, so this
    // order sets the meaning of 0 to 3.
    if (m_wndMenuAnimations.GetCount() == 0) {
        static LPCTSTR const animations[] = {_T("None"), _T("Unfold"), _T("Slide"), _T("Fade")};
        for (LPCTSTR lpszName : animations) m_wndMenuAnimations.AddString(lpszName);
    }
    m_wndMenuAnimations.SetCurSel(m_iMenuAnimationType);
    // Without a bar given, the page takes the first CSPMenuBar in g_lstAllToolbars whose window
    // still maps to that object and that shares the parent's top-level frame. Without a parent
    // frame, any such bar matches.
    if (m_pMenuBar == NULL) {
        CFrameWnd* pTopFrame = m_pParentFrame != NULL ? m_pParentFrame->GetTopLevelFrame() : NULL;
        for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL && m_pMenuBar == NULL;) {
            CSPMenuBar* pBar = DYNAMIC_DOWNCAST(CSPMenuBar, g_lstAllToolbars.GetNext(pos));
            if (pBar != NULL && CWnd::FromHandlePermanent(pBar->GetSafeHwnd()) == pBar &&
                (pTopFrame == NULL || pBar->GetTopLevelFrame() == pTopFrame))
                m_pMenuBar = pBar;
        }
    }

    if (m_pMenuBar != NULL) {
        // The menu the bar shows now is remembered and its layout parked, so OnDestroy can bring
        // the bar back to it.
        m_pMenuBar->SetMenuPage(this);
        m_hmenuCurr = m_pMenuBar->GetHMenu();
        SaveMenuState(m_hmenuCurr);
        int iSelected = -1;
        CWinApp* pApp = AfxGetApp();
        // Only multi-document templates with a shared menu are listed, one per resource ID. Each
        // item's data is its template, and a template whose shared menu is on the bar now becomes
        // the selection.
        if (m_bAutoSet && pApp != NULL && pApp->m_pDocManager != NULL) {
            CList<UINT, UINT> lstIds;
            for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != NULL;) {
                CMultiDocTemplate* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, pApp->GetNextDocTemplate(pos));
                if (pTemplate == NULL || pTemplate->m_hMenuShared == NULL) continue;
                if (lstIds.Find(pTemplate->m_nIDResource) != NULL) continue;
                lstIds.AddTail(pTemplate->m_nIDResource);
                CString strName;
                pTemplate->GetDocString(strName, CDocTemplate::fileNewName);
                const int i = m_wndMenusList.AddString(strName);
                if (i < 0) continue;
                m_wndMenusList.SetItemDataPtr(i, pTemplate);
                if (pTemplate->m_hMenuShared == m_hmenuCurr) iSelected = i;
            }
        }
        CString strDefault;
        {
            CSPResourceScope scope;
            strDefault.LoadString(SP_IDS_DEFAULT_MENU);
        }
        const int iDefault = m_wndMenusList.AddString(strDefault);
        // The default entry carries NULL as its item data, which OnSelchangeMenuList and
        // SelectMenu read as the frame's default menu.
        if (iDefault >= 0) m_wndMenusList.SetItemDataPtr(iDefault, NULL);
        // When no template's menu is on the bar, the default entry is selected and the default
        // menu is taken as loaded.
        if (iSelected < 0) {
            iSelected = iDefault;
            m_bIsDefaultMenuLoaded = TRUE;
        }
        m_wndMenusList.SetCurSel(iSelected);
        // Set to the bar's current menu, so that OnSelchangeMenuList parks the bar's layout under
        // that handle before it shows the selected menu.
        m_hmenuSelected = m_hmenuCurr;
        UpdateData(FALSE);
        OnSelchangeMenuList();
    } else {
        // Without a menu bar, the menu list and its reset button are disabled, and the description
        // explains why.
        m_wndMenusList.EnableWindow(FALSE);
        if (CWnd* pReset = GetDlgItem(SP_IDC_RESET_FRAME_MENU)) pReset->EnableWindow(FALSE);
        CSPResourceScope scope;
        m_strMenuDescr.LoadString(SP_IDS_CANT_CUSTOMIZE_MENUS);
        UpdateData(FALSE);
    }

    // Context menus come from the context-menu manager; the first entry
    // (dashes) opens none. Without a manager the page offers none.
    {
        CString strNone;
        CSPResourceScope scope;
        strNone.LoadString(SP_IDS_CONTEXT_NONE);
        m_wndContextMenus.AddString(strNone);
        m_wndContextMenus.SetCurSel(0);
    }
    if (g_pContextMenuManager != NULL) {
        CStringList lstNames;
        g_pContextMenuManager->GetMenuNames(lstNames);
        for (POSITION pos = lstNames.GetHeadPosition(); pos != NULL;)
            m_wndContextMenus.AddString(lstNames.GetNext(pos));
        // The count includes the none entry, so two or more means the manager gave at least one
        // menu.
        const BOOL bAny = m_wndContextMenus.GetCount() >= 2;
        m_wndContextMenus.EnableWindow(bAny);
        if (CWnd* pLabel = GetDlgItem(SP_IDC_CONTEXT_LABEL)) pLabel->EnableWindow(bAny);
    } else {
        // Without a manager, every context-menu control is hidden rather than disabled.
        static const UINT contextControls[] = {SP_IDC_CONTEXT_LABEL, SP_IDC_CONTEXT_MENUS, SP_IDC_CONTEXT_HINT,
                                               SP_IDC_CONTEXT_GROUP, SP_IDC_RESET_CONTEXT};
        for (UINT nID : contextControls)
            if (CWnd* pWnd = GetDlgItem(nID)) pWnd->ShowWindow(SW_HIDE);
    }

    CSPToolbarCustomize* pSheet = DYNAMIC_DOWNCAST(CSPToolbarCustomize, GetParent());
    // Without the sheet the flags are 0, so both the shadow and the animation controls are hidden.
    const UINT uiFlags = pSheet != NULL ? pSheet->GetFlags() : 0;
    if ((uiFlags & SPCUSTOMIZE_MENU_SHADOWS) == 0)
        if (CWnd* pWnd = GetDlgItem(SP_IDC_MENU_SHADOWS)) pWnd->ShowWindow(SW_HIDE);
    if ((uiFlags & SPCUSTOMIZE_MENU_ANIMATIONS) == 0) {
        if (CWnd* pWnd = GetDlgItem(SP_IDC_ANIMATION_LABEL)) pWnd->ShowWindow(SW_HIDE);
        m_wndMenuAnimations.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Parks the layout of the menu shown so far, then shows the menu of the new entry with its
// description and icon. Without a selection, the description and icon are cleared and nothing is
// shown.
void CSPMenuPage::OnSelchangeMenuList() {
    UpdateData();
    if (m_pMenuBar == NULL) return;
    if (m_hmenuSelected != NULL) SaveMenuState(m_hmenuSelected);

    const int iSel = m_wndMenusList.GetCurSel();
    if (iSel < 0) {
        m_strMenuDescr.Empty();
        m_wndIcon.SendMessage(STM_SETICON, 0);
        m_hmenuSelected = NULL;
        UpdateData(FALSE);
        return;
    }
    CMultiDocTemplate* pTemplate = (CMultiDocTemplate*)m_wndMenusList.GetItemDataPtr(iSel);
    HICON hIcon = NULL;
    HMENU hMenu = NULL;
    // A template entry takes its description from the template's file type name and its icon from
    // the template's resource, falling back to the stock application icon.
    if (pTemplate != NULL && pTemplate != (CMultiDocTemplate*)-1) {
        pTemplate->GetDocString(m_strMenuDescr, CDocTemplate::regFileTypeName);
        hIcon = AfxGetApp()->LoadIcon(pTemplate->m_nIDResource);
        if (hIcon == NULL) hIcon = ::LoadIcon(NULL, IDI_APPLICATION);
        hMenu = pTemplate->m_hMenuShared;
    } else {
        {
            CSPResourceScope scope;
            m_strMenuDescr.LoadString(SP_IDS_DEFAULT_MENU_DESCRIPTION);
        }
        // The default entry shows the main window's class icon and the bar's default menu.
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd != NULL && pMainWnd->GetSafeHwnd() != NULL)
            hIcon = (HICON)::GetClassLongPtr(pMainWnd->m_hWnd, GCLP_HICON);
        hMenu = m_pMenuBar->GetDefaultMenu();
    }
    ShowMenu(hMenu, FALSE);
    m_wndIcon.SendMessage(STM_SETICON, (WPARAM)hIcon);
    // Recorded only after ShowMenu, so the next change parks the layout under this menu.
    m_hmenuSelected = hMenu;
    UpdateData(FALSE);
}

// Searches the items by their data, so a NULL template finds the default entry. With bSaveCurr
// FALSE the selected handle is dropped, and the layout on the bar is not parked under it before
// switching. Returns FALSE when no entry matches.
BOOL CSPMenuPage::SelectMenu(CDocTemplate* pTemplate, BOOL bSaveCurr) {
    int iFound = -1;
    for (int i = 0; i < m_wndMenusList.GetCount() && iFound < 0; i++)
        if ((CDocTemplate*)m_wndMenusList.GetItemDataPtr(i) == pTemplate) iFound = i;
    if (iFound < 0) return FALSE;
    if (!bSaveCurr) m_hmenuSelected = NULL;
    m_wndMenusList.SetCurSel(iFound);
    if (m_pMenuBar != NULL) m_hmenuCurr = m_pMenuBar->GetHMenu();
    OnSelchangeMenuList();
    return TRUE;
}

// Every MDI child frame showing the template's documents takes the new
// shared menu.
static void SetChildHandles(CMultiDocTemplate* pTemplate, HMENU hMenu) {
    // Each view's parent frame that is an MDI child gets the new menu and the template's
    // accelerators. A child showing several views of the template is set once per view.
    for (POSITION posDoc = pTemplate->GetFirstDocPosition(); posDoc != NULL;) {
        CDocument* pDoc = pTemplate->GetNextDoc(posDoc);
        for (POSITION posView = pDoc->GetFirstViewPosition(); posView != NULL;) {
            CView* pView = pDoc->GetNextView(posView);
            CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, pView->GetParentFrame());
            if (pChild != NULL) pChild->SetHandles(hMenu, pTemplate->m_hAccelTable);
        }
    }
}

// After the user confirms, the entry's menu is loaded again from its resource, the bar is rebuilt
// from it and the frame is told. The old menu, its parked layout and every reference to it are
// then replaced.
void CSPMenuPage::OnResetFrameMenu() {
    UpdateData();
    const int iSel = m_wndMenusList.GetCurSel();
    if (m_pMenuBar == NULL || iSel < 0) return;
    CString strPrompt;
    {
        CSPResourceScope scope;
        strPrompt.Format(SP_IDS_RESET_MENU, (LPCTSTR)m_strMenuName);
    }
    if (AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES) return;

    CMultiDocTemplate* pTemplate = (CMultiDocTemplate*)m_wndMenusList.GetItemDataPtr(iSel);
    CFrameWnd* pFrame = m_pParentFrame;
    HMENU hOld = m_hmenuSelected;
    HMENU hNew = NULL;
    if (pTemplate != NULL && pTemplate != (CMultiDocTemplate*)-1) {
        // If loading fails, the function returns before anything has changed. Otherwise the
        // template's shared menu is replaced and the open children follow it. A nonzero reply to
        // SP_WM_RESETMENU makes the bar lay itself out again.
        hNew = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(pTemplate->m_nIDResource));
        if (hNew == NULL) return;
        pTemplate->m_hMenuShared = hNew;
        m_pMenuBar->CreateFromMenu(hNew, FALSE, TRUE);
        SetChildHandles(pTemplate, hNew);
        if (pFrame != NULL && pFrame->SendMessage(SP_WM_RESETMENU, pTemplate->m_nIDResource) != 0)
            m_pMenuBar->AdjustLayout();
    } else {
        // The default menu comes again from the resource the menu bar knows
        // it by, whether or not the frame was loaded with accelerators.
        const UINT uiResId = m_pMenuBar->GetDefaultMenuResId();
        // Without a resource ID, or when loading fails, the function only beeps and changes
        // nothing.
        if (uiResId == 0) {
            ::MessageBeep((UINT)-1);
            return;
        }
        hNew = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(uiResId));
        if (hNew == NULL) {
            ::MessageBeep((UINT)-1);
            return;
        }
        // The bar takes the new default menu before rebuilding from it as the default.
        m_pMenuBar->OnSetDefaultMenu(hNew);
        m_pMenuBar->CreateFromMenu(hNew, TRUE, TRUE);
        if (pFrame != NULL && pFrame->SendMessage(SP_WM_RESETMENU, uiResId) != 0) m_pMenuBar->AdjustLayout();
        if (pFrame != NULL) {
            // Nobody may keep the old menu, which goes below.
            pFrame->m_hMenuDefault = hNew;
            if (CSPFrameImpl* pImpl = CSPFrameImpl::FromFrame(pFrame)) pImpl->SetDefaultMenu(hNew);
        }
    }
    // The reset layout is parked under the new handle. If the old menu was the one on the bar when
    // the page opened, m_hmenuCurr follows it, so OnDestroy restores the new menu.
    SaveMenuState(hNew);
    if (hOld == m_hmenuCurr) m_hmenuCurr = hNew;
    m_hmenuSelected = hNew;
    if (pFrame != NULL) pFrame->OnUpdateFrameMenu(m_hmenuCurr);
    // The old key's state is dropped before the menu is destroyed, so that a later menu reusing
    // the handle value does not pick up a stale layout. A menu that was reloaded as the same
    // handle is kept.
    spTempStateStore.RemoveState(MenuKey(hOld));
    if (hOld != NULL && hOld != hNew) ::DestroyMenu(hOld);
    m_pMenuBar->RedrawWindow();
}

// Remembers where the popup stands for the next one and parks its bar layout under the popup's
// menu handle.
void CSPMenuPage::SaveContextMenuState(CSPPopupMenu* pMenu) {
    if (pMenu == NULL || pMenu->GetSafeHwnd() == NULL) return;
    CRect rectWindow;
    pMenu->GetWindowRect(rectWindow);
    s_ptContextMenu = rectWindow.TopLeft();
    spTempStateStore.SaveState(MenuKey(pMenu->GetHMenu()), pMenu->GetMenuBar());
}

void CSPMenuPage::CloseContextMenu(CSPPopupMenu* pMenu) {
    // A popup the page has already let go of (one it replaces) changes
    // nothing here.
    if (pMenu == NULL || pMenu != m_pContextMenu) return;
    // The layout is parked before the page lets go. The combo then goes back to the none entry and
    // the reset button is disabled.
    SaveContextMenuState(pMenu);
    m_pContextMenu = NULL;
    if (m_wndContextMenus.GetSafeHwnd() != NULL) m_wndContextMenus.SetCurSel(0);
    if (CWnd* pReset = GetDlgItem(SP_IDC_RESET_CONTEXT)) pReset->EnableWindow(FALSE);
}

// Any open popup is closed first. m_pContextMenu is cleared before WM_CLOSE, so the popup's
// OnDestroy reaches CloseContextMenu with a popup that no longer matches, and the combo selection
// is left alone.
void CSPMenuPage::OnSelchangeContextMenu() {
    if (CWnd* pReset = GetDlgItem(SP_IDC_RESET_CONTEXT)) pReset->EnableWindow(FALSE);
    if (g_pContextMenuManager == NULL) return;
    m_uiContextMenuResId = 0;
    if (m_pContextMenu != NULL) {
        CSPPopupMenu* pOld = m_pContextMenu;
        SaveContextMenuState(pOld);
        m_pContextMenu = NULL;
        if (::IsWindow(pOld->GetSafeHwnd())) pOld->SendMessage(WM_CLOSE);
    }
    // Index 0 (none) or no selection stops here, with any old popup already closed.
    if (m_wndContextMenus.GetCurSel() <= 0) return;
    UpdateData();
    UINT uiResId = 0;
    HMENU hMenu = g_pContextMenuManager->GetMenuByName(m_strContextMenuName, &uiResId);
    // The first submenu of the named menu is what the popup shows; a menu without one only beeps.
    HMENU hPopup = hMenu != NULL ? ::GetSubMenu(hMenu, 0) : NULL;
    if (hPopup == NULL) {
        ::MessageBeep((UINT)-1);
        return;
    }
    m_uiContextMenuResId = uiResId;

    CSPMenuPagePopup* pPopup = new CSPMenuPagePopup(this, m_strContextMenuName);
    pPopup->SetDestroyMenu(FALSE);  // the menu stays the manager's
    CSPToolbarCustomize* pSheet = DYNAMIC_DOWNCAST(CSPToolbarCustomize, GetParent());
    // The owner is the sheet's parent frame, or else this page's top-level frame, or else the main
    // window.
    CWnd* pOwner = pSheet != NULL ? (CWnd*)pSheet->GetParentFrame() : NULL;
    if (pOwner == NULL) pOwner = GetTopLevelFrame();
    if (pOwner == NULL) pOwner = AfxGetMainWnd();
    // The popup is set as current before Create and cleared again if Create fails.
    m_pContextMenu = pPopup;
    if (!pPopup->Create(pOwner, s_ptContextMenu.x, s_ptContextMenu.y, hPopup, FALSE, FALSE)) {
        m_pContextMenu = NULL;
        AfxMessageBox(_T("Can't create context menu!"));
        return;
    }
    if (CWnd* pReset = GetDlgItem(SP_IDC_RESET_CONTEXT)) pReset->EnableWindow(TRUE);
}

// After the user confirms, the open popup's bar imports the fresh popup. The frame then gets the
// resource ID and the popup pointer, which is NULL when no popup is open.
void CSPMenuPage::OnResetContextMenu() {
    if (g_pContextMenuManager == NULL) return;
    UpdateData();
    CString strPrompt;
    {
        CSPResourceScope scope;
        strPrompt.Format(SP_IDS_RESET_MENU, (LPCTSTR)m_strContextMenuName);
    }
    if (AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    UINT uiResId = 0;
    HMENU hMenu = g_pContextMenuManager->GetMenuByName(m_strContextMenuName, &uiResId);
    HMENU hPopup = hMenu != NULL ? ::GetSubMenu(hMenu, 0) : NULL;
    if (hPopup == NULL) {
        ::MessageBeep((UINT)-1);
        return;
    }
    if (m_pContextMenu != NULL) m_pContextMenu->GetMenuBar()->ImportFromMenu(hPopup, TRUE);
    if (m_pParentFrame != NULL && ::IsWindow(m_pParentFrame->GetSafeHwnd()))
        m_pParentFrame->SendMessage(SP_WM_RESETCONTEXTMENU, uiResId, (LPARAM)m_pContextMenu);
    // Parks the layout as reset and opens the menu again.
    OnSelchangeContextMenu();
    // The reopened popup is laid out again and its bar redrawn.
    if (m_pContextMenu != NULL) {
        m_pContextMenu->RecalcLayout();
        m_pContextMenu->GetMenuBar()->RedrawWindow();
    }
}

void CSPMenuPage::OnDestroy() {
    UpdateData();
    // The animation choice goes back to the toolbar when the page is destroyed.
    CSPToolBar::m_nMenuAnimation = m_iMenuAnimationType;
    // The bar lets go of the page (a bar that went has left the list).
    if (m_pMenuBar != NULL && g_lstAllToolbars.Find(m_pMenuBar) != NULL && m_pMenuBar->GetMenuPage() == this)
        m_pMenuBar->SetMenuPage(NULL);
    // The layout of the selected menu is parked, and the bar goes back to the menu it showed when
    // the page opened.
    if (m_pMenuBar != NULL && ::IsWindow(m_pMenuBar->GetSafeHwnd())) {
        if (m_hmenuSelected != NULL) SaveMenuState(m_hmenuSelected);
        if (m_hmenuCurr != NULL) ShowMenu(m_hmenuCurr, FALSE);
    }
    // Closes the popup in the same order as OnSelchangeContextMenu, with the pointer cleared
    // before WM_CLOSE.
    if (m_pContextMenu != NULL) {
        CSPPopupMenu* pMenu = m_pContextMenu;
        SaveContextMenuState(pMenu);
        m_pContextMenu = NULL;
        if (::IsWindow(pMenu->GetSafeHwnd())) pMenu->SendMessage(WM_CLOSE);
    }
    CSPToolBar::m_bMenuShadows = m_bMenuShadows;
    CPropertyPage::OnDestroy();
}
