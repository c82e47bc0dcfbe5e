// SPToolbarCustomize.cpp - the customisation sheet and its command
// catalogue.
#include "SPToolbarCustomize.h"

#include "afxdocvw.h"

#include <vector>

#include "SPCommandManager.h"
#include "SPContextMenuManager.h"
#include "SPCustomizePage.h"
#include "SPGlobalData.h"
#include "SPKeyboardManager.h"
#include "SPKeyboardPage.h"
#include "SPDockBar.h"
#include "SPFrameWnd.h"
#include "SPMDIFrameWnd.h"
#include "SPMenuBar.h"
#include "SPMousePage.h"
#include "SPMouseManager.h"
#include "SPMenuPage.h"
#include "SPOptionsPage.h"
#include "SPOutlookBar.h"
#include "SPReBar.h"
#include "SPTearOffManager.h"
#include "SPToolBar.h"
#include "SPToolbarsPage.h"
#include "SPToolsPage.h"
#include "SPUserTool.h"
#include "SPUserToolsManager.h"
#include "SPVisualManager.h"
#include "SPWorkspace.h"

// Points at the sheet while its window exists: OnCreate sets it and PostNcDestroy clears it, but
// only when it still points at this sheet.
CSPToolbarCustomize* g_pWndCustomize = NULL;

IMPLEMENT_DYNAMIC(CSPToolbarCustomize, CPropertySheet)

BEGIN_MESSAGE_MAP(CSPToolbarCustomize, CPropertySheet)
    ON_WM_CREATE()
    ON_MESSAGE(WM_HELP, OnHelp)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

static const int nIdHelpButton = 9;

CSPToolbarCustomize::CSPToolbarCustomize(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus, UINT uiFlags,
                                         CList<CRuntimeClass*, CRuntimeClass*>* plistCustomPages)
    : CPropertySheet(_T(""), pWndParentFrame),
      m_pCustomizePage(NULL),
      m_pToolbarsPage(NULL),
      m_pKeyboardPage(NULL),
      m_pMenuPage(NULL),
      m_pMousePage(NULL),
      m_pOptionsPage(NULL),
      m_pToolsPage(NULL),
      m_pParentFrame(pWndParentFrame),
      m_bAutoSetFromMenus(bAutoSetFromMenus),
      m_uiFlags(uiFlags) {
    // Category names map to heap-allocated CObLists of heap-allocated buttons. The sheet owns
    // both, and the destructor frees them.
    m_ButtonsByCategory.InitHashTable(17);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    if (plistCustomPages != NULL) {
        for (POSITION pos = plistCustomPages->GetHeadPosition(); pos != NULL;) {
            CRuntimeClass* pClass = plistCustomPages->GetNext(pos);
            // A class that cannot create objects, or a NULL entry, is skipped. Every object
            // created here is owned by m_listCustomPages and deleted in the destructor, even one
            // that is not a property page and so is never added.
            CObject* pPage = pClass != NULL ? pClass->CreateObject() : NULL;
            if (pPage != NULL) m_listCustomPages.AddTail(pPage);
        }
    }

    // The Look 2000 option is dropped from the flags when the visual manager does not allow it, so
    // later checks of m_uiFlags need no second test.
    if (!CSPVisualManager::GetInstance()->IsLook2000Allowed()) m_uiFlags &= ~SPCUSTOMIZE_LOOK2000;

    const BOOL bMenuBar = FrameHasMenuBar(m_pParentFrame);
    {
        // The built-in pages are created inside a resource scope, so their templates and strings
        // load with it in effect. All of them are created even when a page is not added below, and
        // the destructor deletes all of them.
        CSPResourceScope scope;
        m_pCustomizePage = new CSPCustomizePage;
        m_pToolbarsPage = new CSPToolbarsPage(m_pParentFrame);
        m_pKeyboardPage = new CSPKeyboardPage(m_pParentFrame, m_bAutoSetFromMenus);
        m_pMenuPage = new CSPMenuPage(m_pParentFrame, m_bAutoSetFromMenus);
        m_pMousePage = new CSPMousePage;
        m_pOptionsPage = new CSPOptionsPage(bMenuBar);
        if ((m_uiFlags & SPCUSTOMIZE_NOTOOLS) == 0) m_pToolsPage = new CSPToolsPage;
    }

    // Page order: Customize, Toolbars, Tools, Keyboard, Menu, Mouse, the custom pages, then
    // Options last. Tools, Keyboard and Menu appear only when their manager exists or the frame
    // has what they edit.
    AddPage(m_pCustomizePage);
    AddPage(m_pToolbarsPage);
    if (m_pToolsPage != NULL && g_pUserToolsManager != NULL) AddPage(m_pToolsPage);
    // A table the user emptied is still the frame's table to edit.
    if (g_pKeyboardManager != NULL && m_pParentFrame != NULL &&
        (m_pParentFrame->m_hAccelTable != NULL || g_pKeyboardManager->HasTable(m_pParentFrame)))
        AddPage(m_pKeyboardPage);
    if (g_pContextMenuManager != NULL || bMenuBar) AddPage(m_pMenuPage);
    if (g_pMouseManager != NULL) AddPage(m_pMousePage);
    for (POSITION pos = m_listCustomPages.GetHeadPosition(); pos != NULL;) {
        CPropertyPage* pPage = DYNAMIC_DOWNCAST(CPropertyPage, m_listCustomPages.GetNext(pos));
        if (pPage != NULL) AddPage(pPage);
    }
    AddPage(m_pOptionsPage);

    CString strCaption;
    {
        CSPResourceScope scope;
        // The catalogue's "all commands" name must be loaded before SetupFromMenus runs, because
        // every command without a category is filed under m_strAllCommands.
        strCaption.LoadString(SP_IDS_CUSTOMIZE);
        m_strAllCommands.LoadString(SP_IDS_ALL_COMMANDS);
    }
    m_pCustomizePage->SetAllCategory(m_strAllCommands);
    m_pKeyboardPage->SetAllCategory(m_strAllCommands);
    SetTitle(strCaption);

    if (m_bAutoSetFromMenus) SetupFromMenus();

    CString strNewMenu;
    {
        CSPResourceScope scope;
        strNewMenu.LoadString(SP_IDS_NEW_MENU);
    }
    // The "new menu" entry has command id 0 and no submenu. It goes into a category named by its
    // own text, and AddButton also copies it into the all-commands list.
    CSPToolbarMenuButton newMenu(0, NULL, -1, strNewMenu);
    AddButton(strNewMenu, newMenu);
}

CSPToolbarCustomize::~CSPToolbarCustomize() {
    // Every category list, and every button in it, was allocated by AddButton, so each is deleted
    // here before the map is emptied.
    POSITION pos = m_ButtonsByCategory.GetStartPosition();
    while (pos != NULL) {
        CString strName;
        CObList* pList = NULL;
        m_ButtonsByCategory.GetNextAssoc(pos, strName, pList);
        while (!pList->IsEmpty()) delete pList->RemoveHead();
        delete pList;
    }
    m_ButtonsByCategory.RemoveAll();
    delete m_pCustomizePage;
    delete m_pToolbarsPage;
    delete m_pKeyboardPage;
    delete m_pMenuPage;
    delete m_pMousePage;
    delete m_pOptionsPage;
    // m_pToolsPage is NULL when SPCUSTOMIZE_NOTOOLS was given, and deleting NULL does nothing.
    delete m_pToolsPage;
    while (!m_listCustomPages.IsEmpty()) delete m_listCustomPages.RemoveHead();
}

// TRUE only for a live CSPMDIFrameWnd or CSPFrameWnd that shares its top-level frame with a live
// CSPMenuBar from the global toolbar list. The result decides the Options page mode and whether
// the Menu page is added.
BOOL CSPToolbarCustomize::FrameHasMenuBar(CFrameWnd* pFrame) {
    if (pFrame == NULL || pFrame->GetSafeHwnd() == NULL) return FALSE;
    if (!pFrame->IsKindOf(RUNTIME_CLASS(CSPMDIFrameWnd)) && !pFrame->IsKindOf(RUNTIME_CLASS(CSPFrameWnd)))
        return FALSE;
    for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
        CSPToolBar* pBar = DYNAMIC_DOWNCAST(CSPToolBar, g_lstAllToolbars.GetNext(pos));
        if (pBar != NULL && pBar->IsKindOf(RUNTIME_CLASS(CSPMenuBar)) && ::IsWindow(pBar->GetSafeHwnd()) &&
            pBar->GetTopLevelFrame() == pFrame->GetTopLevelFrame())
            return TRUE;
    }
    return FALSE;
}

BOOL CSPToolbarCustomize::Create() {
    BOOL bResult;
    {
        CSPResourceScope scope;
        // The sheet is modeless. Style -1 makes CPropertySheet use its default styles, and the
        // resource scope lets it find the page templates.
        bResult = CPropertySheet::Create(m_pParentFrame, (DWORD)-1, 0);
    }
    if (!bResult) return FALSE;
    // Customize mode starts only after the window exists, and PostNcDestroy ends it, so the two
    // calls are always paired.
    SetFrameCustMode(TRUE);
    return TRUE;
}

int CSPToolbarCustomize::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CPropertySheet::OnCreate(lpCreateStruct) == -1) return -1;
    // The global is set here rather than in Create, so it is non-NULL only while a window backs
    // the sheet.
    g_pWndCustomize = this;
    return 0;
}

void CSPToolbarCustomize::PostNcDestroy() {
    if (g_pWndCustomize == this) g_pWndCustomize = NULL;
    SetFrameCustMode(FALSE);
    CPropertySheet::PostNcDestroy();
    // The sheet deletes itself after its window is gone, so it must have been created with new and
    // must not be used after DestroyWindow.
    delete this;
}

void CSPToolbarCustomize::SetFrameCustMode(BOOL bCustMode) {
    // The frame may be gone already when the sheet outlives it.
    const BOOL bFrame = m_pParentFrame != NULL && ::IsWindow(m_pParentFrame->GetSafeHwnd());
    // While customizing, every direct child of the frame is disabled except the bar types listed
    // below. The bars stay enabled because they take the dragged buttons.
    if (bFrame) {
        for (HWND hChild = ::GetWindow(m_pParentFrame->m_hWnd, GW_CHILD); hChild != NULL;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            CWnd* pChild = CWnd::FromHandlePermanent(hChild);
            // Bars stay live: they take the drops (an outlook bar's pages
            // are toolbars too).
            if (pChild != NULL &&
                (pChild->IsKindOf(RUNTIME_CLASS(CSPDockBar)) || pChild->IsKindOf(RUNTIME_CLASS(CSPOutlookBar)) ||
                 pChild->IsKindOf(RUNTIME_CLASS(CSPReBar)) || pChild->IsKindOf(RUNTIME_CLASS(CSPToolBar)) ||
                 pChild->IsKindOf(RUNTIME_CLASS(CDockBar))))
                continue;
            ::EnableWindow(hChild, !bCustMode);
        }
    }
    // The toolbar-wide customize mode changes even when the frame is gone, so toolbars still leave
    // the mode when the sheet outlives its frame.
    CSPToolBar::SetCustomizeMode(bCustMode);
    if (!bFrame) return;
    m_pParentFrame->SendMessage(SP_WM_CUSTOMIZETOOLBAR, (WPARAM)bCustMode);
    if (!bCustMode) {
        // On leaving customize mode, focus is posted back to the active frame, because the
        // disabled children could not hold it.
        CFrameWnd* pActive = m_pParentFrame->GetActiveFrame();
        if (pActive != NULL) pActive->PostMessage(WM_SETFOCUS);
    }
}

BOOL CSPToolbarCustomize::OnInitDialog() {
    const BOOL bResult = CPropertySheet::OnInitDialog();

    CWnd* pClose = GetDlgItem(IDCANCEL);
    if (pClose != NULL) {
        CString strClose;
        {
            CSPResourceScope scope;
            strClose.LoadString(SP_IDS_CLOSE);
        }
        // The modeless sheet ends above its buttons (the base hid them):
        // it grows by a button row that holds Close at its right end and
        // Help at its left end.
        pClose->ShowWindow(SW_SHOW);
        // Close reuses IDCANCEL and becomes the default button in place of OK. DM_SETDEFID and the
        // style swap are both needed so that Enter and the drawn border agree.
        pClose->EnableWindow();
        pClose->SetWindowText(strClose);
        SendMessage(DM_SETDEFID, IDCANCEL);
        CWnd* pOK = GetDlgItem(IDOK);
        if (pOK != NULL) pOK->ModifyStyle(BS_DEFPUSHBUTTON, BS_PUSHBUTTON);
        pClose->ModifyStyle(BS_PUSHBUTTON, BS_DEFPUSHBUTTON);

        CRect rectClose;
        pClose->GetWindowRect(rectClose);
        ScreenToClient(rectClose);
        CRect rectWnd;
        GetWindowRect(rectWnd);
        // Worked example: with a 23-pixel Close button, the sheet grows by 23 + 16 = 39 pixels.
        // Close then sits 8 pixels from the right edge and 4 pixels below its old top.
        SetWindowPos(NULL, 0, 0, rectWnd.Width(), rectWnd.Height() + rectClose.Height() + 16,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rectClient;
        GetClientRect(rectClient);
        const int yOldTop = rectClose.top;
        pClose->SetWindowPos(NULL, rectClient.right - rectClose.Width() - 8, yOldTop + 4, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

        CWnd* pHelp = GetDlgItem(nIdHelpButton);
        if (pHelp != NULL) {
            // With SPCUSTOMIZE_NOHELP the help button is hidden and disabled, so OnCommand never
            // sees its id from a click.
            if (m_uiFlags & SPCUSTOMIZE_NOHELP) {
                pHelp->ShowWindow(SW_HIDE);
                pHelp->EnableWindow(FALSE);
            } else {
                // The bitmap is owned by m_bmpHelp once attached, so it lives as long as the
                // sheet. When loading fails, the button keeps its text and its original position
                // but is still shown.
                HBITMAP hbmp = (HBITMAP)::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(SP_IDB_CUSTOMIZE_HELP),
                                                    IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION);
                if (hbmp != NULL) {
                    m_bmpHelp.Attach(hbmp);
                    BITMAP bmp = {};
                    m_bmpHelp.GetBitmap(&bmp);
                    pHelp->ModifyStyle(0, BS_BITMAP);
                    pHelp->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hbmp);
                    // The help button sits at the left, level with Close's old top, 8 pixels
                    // larger than its bitmap in each direction.
                    pHelp->SetWindowPos(NULL, rectClient.left + 8, yOldTop, bmp.bmWidth + 8, bmp.bmHeight + 8,
                                        SWP_NOZORDER | SWP_NOACTIVATE);
                }
                pHelp->ShowWindow(SW_SHOW);
                pHelp->EnableWindow();
            }
        }
    }
    if (m_uiFlags & SPCUSTOMIZE_CONTEXTHELP) ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    return bResult;
}

BOOL CSPToolbarCustomize::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        // Close is refused while the user-tool list is invalid: the sheet switches to the Tools
        // page and stays open. This check only applies when the Tools page was actually added.
        if (g_pUserToolsManager != NULL && m_pToolsPage != NULL && GetPageIndex(m_pToolsPage) >= 0 &&
            !CheckToolsValidity(g_pUserToolsManager->GetUserTools())) {
            SetActivePage(m_pToolsPage);
            return TRUE;
        }
        DestroyWindow();
        return TRUE;
    case nIdHelpButton:
        // Help goes to the frame with the active page index and the sheet pointer, and only when
        // the frame window still exists.
        if (m_pParentFrame != NULL && ::IsWindow(m_pParentFrame->GetSafeHwnd()))
            m_pParentFrame->SendMessage(SP_WM_CUSTOMIZEHELP, GetActiveIndex(), (LPARAM)this);
        return TRUE;
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

LRESULT CSPToolbarCustomize::OnHelp(WPARAM, LPARAM lParam) {
    HELPINFO* pHelpInfo = (HELPINFO*)lParam;
    // With context help enabled, a help request on a control shows that control's popup topic, at
    // its id plus 0x41000. Any other request is passed to the frame, like the Help button.
    if ((m_uiFlags & SPCUSTOMIZE_CONTEXTHELP) && pHelpInfo != NULL && pHelpInfo->iContextType == HELPINFO_WINDOW) {
        AfxGetApp()->WinHelp(pHelpInfo->iCtrlId + 0x41000, HELP_CONTEXTPOPUP);
        return TRUE;
    }
    if (m_pParentFrame != NULL && ::IsWindow(m_pParentFrame->GetSafeHwnd()))
        m_pParentFrame->SendMessage(SP_WM_CUSTOMIZEHELP, GetActiveIndex(), (LPARAM)this);
    return TRUE;
}

// The help context of each control of the pages: its id + 0x41000.
const DWORD* CSPToolbarCustomize::GetHelpIds() {
    // The table is 70 DWORDs: 34 ids across the six ranges (3+7+6+4+7+7), each followed by its
    // help id, then a terminating pair of zeros.
    static DWORD s_ids[2 * 34 + 2] = {0};
    // The table is filled once, on the first call; a first id of zero means it is still empty.
    if (s_ids[0] == 0) {
        static const UINT ranges[][2] = {
            {16601, 16603}, {16611, 16617}, {16621, 16626}, {16631, 16634}, {16641, 16647}, {16651, 16657}};
        int n = 0;
        for (const auto& range : ranges) {
            for (UINT uiId = range[0]; uiId <= range[1]; uiId++) {
                s_ids[n++] = uiId;
                s_ids[n++] = uiId + 0x41000;
            }
        }
        s_ids[n++] = 0;
        s_ids[n] = 0;
    }
    return s_ids;
}

void CSPToolbarCustomize::OnContextMenu(CWnd* pWnd, CPoint /*point*/) {
    // Nothing happens unless context help is enabled and a workspace instance exists.
    CSPWorkspace* pWorkspace = CSPWorkspace::GetInstance();
    if ((m_uiFlags & SPCUSTOMIZE_CONTEXTHELP) && pWorkspace != NULL && pWnd != NULL)
        pWorkspace->OnWinHelp(pWnd, (DWORD_PTR)GetHelpIds());
}

// --- the catalogue ----------------------------------------------------------

CObList* CSPToolbarCustomize::GetCategoryButtons(LPCTSTR lpszCategory) const {
    CObList* pList = NULL;
    // A NULL name, or a name that is not in the map, gives NULL. Callers use this to test whether
    // a category exists.
    if (lpszCategory == NULL || !m_ButtonsByCategory.Lookup(lpszCategory, pList)) return NULL;
    return pList;
}

BOOL CSPToolbarCustomize::IsRefusedCommand(UINT uiCmd) {
    // (UINT)-1 is at least 0xFF00 and so falls in the first test, but it returns FALSE there:
    // popup entries, which use -1, are never refused. Every other id in these ranges is refused
    // outright.
    if ((uiCmd >= 0xE110 && uiCmd <= 0xE11F) || (uiCmd >= 0xF000 && uiCmd <= 0xF1EF) || uiCmd >= 0xFF00 ||
        (uiCmd >= 0xE210 && uiCmd <= 0xE21F))
        return uiCmd != (UINT)-1;
    // The tools-entry command is refused here because menus expand it into the individual user
    // tools (see AddUserTools).
    if (g_pUserToolsManager != NULL && uiCmd == g_pUserToolsManager->GetToolsEntryCmd()) return TRUE;
    return !CSPToolBar::IsCommandPermitted(uiCmd);
}

void CSPToolbarCustomize::AddButton(UINT uiCategoryId, const CSPToolbarButton& button, int iInsertBefore) {
    CString strCategory;
    // The category id names a string resource, and that string becomes the category name.
    strCategory.LoadString(uiCategoryId);
    AddButton(strCategory, button, iInsertBefore);
}

void CSPToolbarCustomize::AddButton(LPCTSTR lpszCategory, const CSPToolbarButton& button, int iInsertBefore) {
    const UINT uiCmd = button.m_nID;
    // Refused commands are never catalogued, in any category.
    if (IsRefusedCommand(uiCmd)) return;

    CString strText = button.m_strText;
    BOOL bUserTool = FALSE;
    // A user-tool command takes its text from the tool's label. It is dropped when no tool has
    // that id.
    if (g_pUserToolsManager != NULL && g_pUserToolsManager->IsUserToolCmd(uiCmd)) {
        CSPUserTool* pTool = g_pUserToolsManager->FindTool(uiCmd);
        if (pTool == NULL) return;
        strText = pTool->m_strLabel;
        bUserTool = TRUE;
    }
    if (strText.IsEmpty()) {
        CString strResource;
        // With no text, the command's own string resource supplies it: for example "Opens a
        // file\nOpen" gives "Open". When there is no "\n", the text stays empty and the button is
        // dropped.
        if (uiCmd != 0 && uiCmd != (UINT)-1 && strResource.LoadString(uiCmd)) {
            const int iNewLine = strResource.Find(_T('\n'));
            if (iNewLine >= 0) strText = strResource.Mid(iNewLine + 1);
        }
    } else {
        // Given text loses its mnemonic marks and accelerator part: "&Save\tCtrl+S" becomes
        // "Save".
        strText.Remove(_T('&'));
        const int iTab = strText.Find(_T('\t'));
        if (iTab >= 0) strText = strText.Left(iTab);
    }
    if (strText.IsEmpty()) return;

    CObList* pList = GetCategoryButtons(lpszCategory);
    if (pList != NULL) {
        for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) {
            CSPToolbarButton* pOld = (CSPToolbarButton*)pList->GetNext(pos);
            // A duplicate is the same id or, for -1 entries, the same id and text. It only fills
            // in missing text and stops there, so it is not mirrored into all commands again.
            if ((uiCmd != (UINT)-1 && pOld->m_nID == uiCmd) || (uiCmd == (UINT)-1 && pOld->m_nID == (UINT)-1 &&
                                                               pOld->m_strText == strText)) {
                if (pOld->m_strText.IsEmpty()) pOld->m_strText = strText;
                return;
            }
        }
    } else {
        // A new category gets its list here. Its name joins m_lstCategories, the ordered list of
        // user categories, unless it is the all-commands name, which is kept out of that list.
        pList = new CObList;
        m_ButtonsByCategory.SetAt(lpszCategory, pList);
        if (m_strAllCommands != lpszCategory) m_lstCategories.AddTail(lpszCategory);
    }

    // The copy has the button's own runtime class, so subclasses such as menu buttons keep their
    // type in the catalogue.
    CSPToolbarButton* pNew = (CSPToolbarButton*)button.GetRuntimeClass()->CreateObject();
    if (pNew == NULL) return;
    pNew->CopyFrom(button);
    pNew->m_strText = strText;
    if (bUserTool) pNew->SetImage(0);
    // An index past the end of the list gives NULL from FindIndex, and the button is appended.
    POSITION posBefore = iInsertBefore >= 0 ? pList->FindIndex(iInsertBefore) : NULL;
    if (posBefore != NULL)
        pList->InsertBefore(posBefore, pNew);
    else
        pList->AddTail(pNew);

    // Each added button is mirrored into the all-commands list. That call recomputes the text from
    // the original button, and its duplicate check stops a second copy.
    if (m_strAllCommands != lpszCategory) AddButton(m_strAllCommands, button);
    pNew->OnAddToCustomizePage();
}

int CSPToolbarCustomize::RemoveButton(UINT uiCategoryId, UINT uiCmd) {
    // An id of -1 removes the command from every user category and from all commands, and the
    // return value is then always 0.
    if (uiCategoryId == (UINT)-1) {
        for (POSITION pos = m_lstCategories.GetHeadPosition(); pos != NULL;) RemoveButton(m_lstCategories.GetNext(pos), uiCmd);
        RemoveButton(m_strAllCommands, uiCmd);
        return 0;
    }
    CString strCategory;
    strCategory.LoadString(uiCategoryId);
    return RemoveButton(strCategory, uiCmd);
}

int CSPToolbarCustomize::RemoveButton(LPCTSTR lpszCategory, UINT uiCmd) {
    CObList* pList = GetCategoryButtons(lpszCategory);
    if (pList == NULL) return -1;
    int i = 0;
    // Only the first matching button is removed. The result is its index, or -1 when the category
    // or the command is missing.
    for (POSITION pos = pList->GetHeadPosition(); pos != NULL; i++) {
        POSITION posThis = pos;
        CSPToolbarButton* pButton = (CSPToolbarButton*)pList->GetNext(pos);
        if (pButton->m_nID == uiCmd) {
            pList->RemoveAt(posThis);
            delete pButton;
            return i;
        }
    }
    return -1;
}

BOOL CSPToolbarCustomize::AddToolBar(UINT uiCategoryId, UINT uiToolbarResId) {
    CString strCategory;
    strCategory.LoadString(uiCategoryId);
    return AddToolBar(strCategory, uiToolbarResId);
}

BOOL CSPToolbarCustomize::AddToolBar(LPCTSTR lpszCategory, UINT uiToolbarResId) {
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRsrc = ::FindResource(hInst, MAKEINTRESOURCE(uiToolbarResId), RT_TOOLBAR);
    if (hRsrc == NULL) return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
    if (hGlobal == NULL) return FALSE;
    const WORD* pData = (const WORD*)::LockResource(hGlobal);
    if (pData == NULL) return FALSE;
    // version, width, height, count, then the ids; the count may not run
    // past the resource.
    const DWORD cbSize = ::SizeofResource(hInst, hRsrc);
    // Worked example: a 20-byte resource holds 10 WORDs, leaving room for 6 ids after the header,
    // so a stated count of 9 is cut to 6.
    if (cbSize < 4 * sizeof(WORD)) return FALSE;
    int nCount = pData[3];
    const int nRoom = (int)(cbSize / sizeof(WORD)) - 4;
    if (nCount > nRoom) nCount = nRoom;
    for (int i = 0; i < nCount; i++) {
        const UINT uiCmd = pData[4 + i];
        // Zero entries are skipped. Every other id goes through AddButton, which supplies its text
        // and refuses forbidden commands.
        if (uiCmd == 0) continue;
        CSPToolbarButton button(uiCmd, -1);
        AddButton(lpszCategory, button);
    }
    return TRUE;
}

BOOL CSPToolbarCustomize::AddMenu(UINT uiMenuResId) {
    CMenu menu;
    if (!menu.LoadMenu(uiMenuResId)) return FALSE;
    // bPopup FALSE treats the menu's own popups as top-level, so with auto setup they become
    // categories.
    AddMenuCommands(&menu, FALSE);
    return TRUE;
}

void CSPToolbarCustomize::SetupFromMenus() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_pDocManager != NULL) {
        // Only multi-document templates are read, through their shared menus.
        for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != NULL;) {
            CMultiDocTemplate* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, pApp->GetNextDocTemplate(pos));
            if (pTemplate != NULL && pTemplate->m_hMenuShared != NULL)
                AddMenuCommands(CMenu::FromHandle(pTemplate->m_hMenuShared), FALSE);
        }
    }
    if (m_pParentFrame == NULL) return;
    HMENU hMenu = m_pParentFrame->m_hMenuDefault;
    // With no default menu on the frame, the default menu of the first live menu bar in the same
    // top-level frame is used.
    if (hMenu == NULL) {
        for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL && hMenu == NULL;) {
            CSPMenuBar* pBar = DYNAMIC_DOWNCAST(CSPMenuBar, g_lstAllToolbars.GetNext(pos));
            if (pBar != NULL && ::IsWindow(pBar->GetSafeHwnd()) &&
                pBar->GetTopLevelFrame() == m_pParentFrame->GetTopLevelFrame())
                hMenu = pBar->GetDefaultMenu();
        }
    }
    if (hMenu != NULL) AddMenuCommands(CMenu::FromHandle(hMenu), FALSE);
}

CString CSPToolbarCustomize::MenuPathName(const CString& strPath, const CString& strText) {
    // Worked example: path "File" and text "Save as\tCtrl+S" give "FileSave as". The spaces are
    // then dropped and the letter after each one is raised, giving "FileSaveAs".
    CString strSource = strPath + strText;
    const int iTab = strSource.Find(_T('\t'));
    if (iTab >= 0) strSource = strSource.Left(iTab);
    CString strName;
    BOOL bUpper = FALSE;
    for (int i = 0; i < strSource.GetLength(); i++) {
        TCHAR ch = strSource[i];
        if (ch == _T(' ')) {
            bUpper = TRUE;
            continue;
        }
        if (bUpper) ch = (TCHAR)_totupper((unsigned char)ch);
        bUpper = FALSE;
        strName += ch;
    }
    return strName;
}

void CSPToolbarCustomize::AddMenuCommands(const CMenu* pMenu, BOOL bPopup, LPCTSTR lpszCategory,
                                          LPCTSTR lpszMenuPath) {
    if (pMenu == NULL) return;
    BOOL bWindowMenu = FALSE;
    const int nCount = pMenu->GetMenuItemCount();
    for (int i = 0; i < nCount; i++) {
        const UINT uiCmd = pMenu->GetMenuItemID(i);
        CString strText;
        // The first call only measures the item's text. The buffer is then sized with room to
        // spare and is zero-filled, so it stays terminated.
        const int nLen = ::GetMenuStringA(pMenu->m_hMenu, i, NULL, 0, MF_BYPOSITION);
        if (nLen > 0) {
            std::vector<char> buffer(nLen * 2 + 2, 0);
            ::GetMenuStringA(pMenu->m_hMenu, i, buffer.data(), (int)buffer.size(), MF_BYPOSITION);
            strText = buffer.data();
        }
        strText.Remove(_T('&'));

        // Items with id 0 carry no command and are skipped, but their text has already been read.
        if (uiCmd == 0) continue;
        if (uiCmd == (UINT)-1) {
            CString strCategory = lpszCategory != NULL ? CString(lpszCategory) : strText;
            UINT uiTearOffId = 0;
            if (g_pTearOffMenuManager != NULL) uiTearOffId = g_pTearOffMenuManager->ParseTearOffTag(strText);
            if (lpszCategory == NULL) strCategory = strText;
            CMenu* pSubMenu = pMenu->GetSubMenu(i);
            // Without auto setup, submenus are flattened: every item goes into all commands, with
            // no category and no path.
            if (!m_bAutoSetFromMenus) {
                AddMenuCommands(pSubMenu, TRUE);
                continue;
            }
            // A nested popup (bPopup TRUE) becomes a menu-button entry in its parent's category,
            // carrying any tear-off id parsed from its text. A top-level popup only names the
            // category.
            if (bPopup) {
                CSPToolbarMenuButton menuButton((UINT)-1, pSubMenu != NULL ? pSubMenu->m_hMenu : NULL, -1, strText);
                menuButton.SetTearOff(uiTearOffId);
                AddButton(strCategory, menuButton);
            }
            // The path is the parent path joined to the popup text with no separator. MenuPathName
            // later removes spaces but adds none between the parts.
            const CString strPath = CString(lpszMenuPath != NULL ? lpszMenuPath : _T("")) + strText;
            AddMenuCommands(pSubMenu, TRUE, strCategory, strPath);
            continue;
        }

        // An id in this range inside a popup marks it for the windows-dialog entry added after the
        // loop.
        if (bPopup && uiCmd >= 0xE130 && uiCmd <= 0xE13F) bWindowMenu = TRUE;
        // Inside a category, the tools-entry item expands into one button for each user tool.
        if (lpszCategory != NULL && g_pUserToolsManager != NULL &&
            uiCmd == g_pUserToolsManager->GetToolsEntryCmd()) {
            AddUserTools(lpszCategory);
            continue;
        }
        CSPToolbarButton button(uiCmd, -1, strText);
        // Items under a menu path also get a path-style custom name, which FillAllCommandsList
        // shows in place of the plain text.
        if (lpszMenuPath != NULL) button.m_strTextCustom = MenuPathName(lpszMenuPath, strText);
        AddButton(lpszCategory != NULL ? lpszCategory : (LPCTSTR)m_strAllCommands, button);
    }

    // The "Windows" dialog the frame adds to its Window menu at run time.
    CSPMDIFrameWnd* pMDIFrame = DYNAMIC_DOWNCAST(CSPMDIFrameWnd, m_pParentFrame);
    // The entry is added only to a category's popup, for an MDI frame that has the command set and
    // always shows it.
    if (bWindowMenu && lpszCategory != NULL && pMDIFrame != NULL && pMDIFrame->GetWindowsDialogCommand() != 0 &&
        pMDIFrame->IsWindowsDialogShownAlways()) {
        CSPToolbarButton button(pMDIFrame->GetWindowsDialogCommand(), -1, pMDIFrame->GetWindowsDialogText());
        AddButton(lpszCategory, button);
    }
}

void CSPToolbarCustomize::AddUserTools(LPCTSTR lpszCategory) {
    CSPResourceScope scope;
    if (g_pUserToolsManager == NULL) return;
    const CObList& lstTools = g_pUserToolsManager->GetUserTools();
    for (POSITION pos = lstTools.GetHeadPosition(); pos != NULL;) {
        CSPUserTool* pTool = (CSPUserTool*)lstTools.GetNext(pos);
        // Each tool goes through AddButton, which takes the label from the tool found by id and
        // sets image 0.
        CSPToolbarButton button(pTool->m_uiCmdId, 0, pTool->m_strLabel);
        AddButton(lpszCategory, button);
    }
}

BOOL CSPToolbarCustomize::RenameCategory(LPCTSTR lpszCategoryOld, LPCTSTR lpszCategoryNew) {
    CObList* pList = NULL;
    // Renaming fails when the new name is already in use, or when the old name is not a user
    // category. The all-commands name is never in m_lstCategories, so it cannot be renamed.
    if (m_lstCategories.Find(lpszCategoryNew) != NULL || m_ButtonsByCategory.Lookup(lpszCategoryNew, pList))
        return FALSE;
    POSITION pos = m_lstCategories.Find(lpszCategoryOld);
    if (pos == NULL || !m_ButtonsByCategory.Lookup(lpszCategoryOld, pList)) return FALSE;
    // The category keeps its place in the ordered list, and its button list moves to the new key
    // unchanged.
    m_lstCategories.SetAt(pos, lpszCategoryNew);
    m_ButtonsByCategory.RemoveKey(lpszCategoryOld);
    m_ButtonsByCategory.SetAt(lpszCategoryNew, pList);
    return TRUE;
}

static void ReplaceInList(CObList* pList, UINT uiCmd, const CSPToolbarButton& button) {
    if (pList == NULL) return;
    for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) {
        POSITION posThis = pos;
        CSPToolbarButton* pOld = (CSPToolbarButton*)pList->GetNext(pos);
        // Every button with the id is replaced, not only the first one. The new copy keeps the old
        // text when its own text is empty.
        if (pOld->m_nID != uiCmd) continue;
        CSPToolbarButton* pNew = (CSPToolbarButton*)button.GetRuntimeClass()->CreateObject();
        // If the copy cannot be created, the old button stays in place.
        if (pNew == NULL) continue;
        pNew->CopyFrom(button);
        if (pNew->m_strText.IsEmpty()) pNew->m_strText = pOld->m_strText;
        pList->SetAt(posThis, pNew);
        delete pOld;
    }
}

void CSPToolbarCustomize::ReplaceButton(UINT uiCmd, const CSPToolbarButton& button) {
    // All user categories are updated first, then the all-commands list.
    for (POSITION pos = m_lstCategories.GetHeadPosition(); pos != NULL;)
        ReplaceInList(GetCategoryButtons(m_lstCategories.GetNext(pos)), uiCmd, button);
    ReplaceInList(GetCategoryButtons(m_strAllCommands), uiCmd, button);
}

BOOL CSPToolbarCustomize::SetUserCategory(LPCTSTR lpszCategory) {
    // The customize page is told only about a category that already exists in the catalogue.
    if (GetCategoryButtons(lpszCategory) == NULL) return FALSE;
    m_pCustomizePage->SetUserCategory(lpszCategory);
    return TRUE;
}

static BOOL HasRealCommand(const CObList* pList) {
    for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) {
        const CSPToolbarButton* pButton = (const CSPToolbarButton*)pList->GetNext(pos);
        // Separators (0) and popup entries (-1) do not count, so a category holding only these is
        // left out when empty categories are not wanted.
        if (pButton->m_nID != 0 && pButton->m_nID != (UINT)-1) return TRUE;
    }
    return FALSE;
}

// Both controls take the same messages but for their codes.
template <class TControl>
static void FillCategories(const CSPToolbarCustomize& sheet, TControl& wnd, UINT uiAdd, UINT uiSetData,
                           BOOL bAddEmpty) {
    const CStringList& lstNames = sheet.GetCategoryNames();
    for (POSITION pos = lstNames.GetHeadPosition(); pos != NULL;) {
        const CString strName = lstNames.GetNext(pos);
        CObList* pList = sheet.GetCategoryButtons(strName);
        if (pList == NULL) continue;
        if (!bAddEmpty && !HasRealCommand(pList)) continue;
        // Each entry's item data is the category's CObList pointer. The sheet owns the list, so
        // the pointer stays valid until a button is removed or the sheet is destroyed.
        const int i = (int)wnd.SendMessage(uiAdd, 0, (LPARAM)(LPCTSTR)strName);
        if (i >= 0) wnd.SendMessage(uiSetData, i, (LPARAM)pList);
    }
    // "All Commands" comes last in every case, empty or not (its list, when
    // there is none, is no list: the pages show nothing for it).
    const CString& strAll = sheet.GetAllCommandsName();
    const int i = (int)wnd.SendMessage(uiAdd, 0, (LPARAM)(LPCTSTR)strAll);
    if (i >= 0) wnd.SendMessage(uiSetData, i, (LPARAM)sheet.GetCategoryButtons(strAll));
}

void CSPToolbarCustomize::FillCategoriesComboBox(CComboBox& wndCategory, BOOL bAddEmpty) const {
    FillCategories(*this, wndCategory, CB_ADDSTRING, CB_SETITEMDATA, bAddEmpty);
}

void CSPToolbarCustomize::FillCategoriesListBox(CListBox& wndCategory, BOOL bAddEmpty) const {
    FillCategories(*this, wndCategory, LB_ADDSTRING, LB_SETITEMDATA, bAddEmpty);
}

void CSPToolbarCustomize::FillAllCommandsList(CListBox& wndListOfCommands) const {
    wndListOfCommands.ResetContent();
    CObList* pList = GetCategoryButtons(m_strAllCommands);
    if (pList == NULL) return;
    for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) {
        const CSPToolbarButton* pButton = (const CSPToolbarButton*)pList->GetNext(pos);
        // The path-style custom name is preferred. The item data is the command id, not a button
        // pointer.
        const CString& strText = pButton->m_strTextCustom.IsEmpty() ? pButton->m_strText : pButton->m_strTextCustom;
        const int i = wndListOfCommands.AddString(strText);
        if (i >= 0) wndListOfCommands.SetItemData(i, pButton->m_nID);
    }
}

LPCTSTR CSPToolbarCustomize::GetCommandName(UINT uiCmd) const {
    CObList* pList = GetCategoryButtons(m_strAllCommands);
    if (pList == NULL) return NULL;
    for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) {
        const CSPToolbarButton* pButton = (const CSPToolbarButton*)pList->GetNext(pos);
        // The returned pointer is the button's text buffer. It stays valid only while that button
        // remains in the all-commands list.
        if (pButton->m_nID == uiCmd) return pButton->m_strText;
    }
    return NULL;
}

int CSPToolbarCustomize::CountCategoryMatches(LPCTSTR lpszText, const CObList& lstButtons) {
    int nCount = 0;
    for (POSITION pos = lstButtons.GetHeadPosition(); pos != NULL;) {
        const CSPToolbarButton* pButton = (const CSPToolbarButton*)lstButtons.GetNext(pos);
        // The comparison is exact and case-sensitive, on the plain text, not the custom name.
        if (pButton->m_strText == lpszText) nCount++;
    }
    return nCount;
}

void CSPToolbarCustomize::ShowToolBar(CSPToolBar* pToolBar, BOOL bShow) {
    // The toolbars page always exists, because the constructor creates it whatever the flags.
    m_pToolbarsPage->SetToolbarCheck(pToolBar, bShow);
}

void CSPToolbarCustomize::EnableUserDefinedToolbars(BOOL bEnable) {
    m_pToolbarsPage->EnableUserDefinedToolbars(bEnable);
}
