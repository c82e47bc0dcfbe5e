// SPContextMenuManager.cpp - named context menus shown as library popups.
#include "SPContextMenuManager.h"

#include "SPDialog.h"
#include "SPPopupMenu.h"
#include "SPPopupMenuBar.h"
#include "SPPropertyPage.h"
#include "SPRegistry.h"
#include "SPTearOffManager.h"
#include "SPTempStateStore.h"

// Process-wide pointer to the manager. The constructor sets it to the newest instance, and the
// destructor clears it only while it still points at that instance.
CSPContextMenuManager* g_pContextMenuManager = NULL;

// Registry section that LoadState and SaveState pass to SPGetRegPath, together with the profile
// name.
const TCHAR CSPContextMenuManager::s_szSection[] = _T("SContextMenuManager");

// The temporary store is keyed by the sub-menu's handle.
static UINT StoreKey(HMENU hMenu) { return (UINT)(UINT_PTR)hMenu; }

CSPContextMenuManager::CSPContextMenuManager()
    : m_Menus(10), m_MenuNames(10), m_nLastCommandID(0), m_bTrackMode(FALSE) {
    // Both maps get 17 hash buckets while still empty, since CMap's InitHashTable must run before
    // any entry is added.
    m_Menus.InitHashTable(17);
    m_MenuNames.InitHashTable(17);
    // The manager registers under both globals, so popup code can reach it through the tracker
    // interface (TrackPopupMenu) as well as by its own type.
    g_pContextMenuManager = this;
    g_pSPPopupMenuTracker = this;
}

// Each loaded menu is destroyed once by walking the id map. The name map only holds handles that
// are also in the id map, so it is not walked.
CSPContextMenuManager::~CSPContextMenuManager() {
    for (POSITION pos = m_Menus.GetStartPosition(); pos != NULL;) {
        UINT uiResId = 0;
        HMENU hMenu = NULL;
        m_Menus.GetNextAssoc(pos, uiResId, hMenu);
        ::DestroyMenu(hMenu);
    }
    // These guards let a manager created later keep both globals when an older one is destroyed.
    if (g_pContextMenuManager == this) g_pContextMenuManager = NULL;
    if (g_pSPPopupMenuTracker == this) g_pSPPopupMenuTracker = NULL;
}

// --- the menus ----------------------------------------------------------------------

BOOL CSPContextMenuManager::AddMenu(UINT uiMenuNameResId, UINT uiMenuResId) {
    CString strName;
    // Nothing is loaded when the name string cannot be loaded.
    if (!strName.LoadString(uiMenuNameResId)) return FALSE;
    return AddMenu(strName, uiMenuResId);
}

BOOL CSPContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId) {
    if (lpszName == NULL) return FALSE;
    // The menu comes from the current resource handle, so a handle set with AfxSetResourceHandle
    // supplies it.
    HMENU hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(uiMenuResId));
    if (hMenu == NULL) return FALSE;
    // When a tear-off manager exists, it resets the fresh menu before the menu is kept.
    if (g_pTearOffMenuManager != NULL) g_pTearOffMenuManager->Reset(hMenu);

    // A menu added again replaces the earlier one, under every name it had.
    HMENU hOld = NULL;
    // Example: AddMenu("Edit", 200) followed by AddMenu("Clipboard", 200). The second call finds
    // the old handle under 200, drops "Edit" from the name map and destroys the old menu, so only
    // "Clipboard" names the new one.
    if (m_Menus.Lookup(uiMenuResId, hOld)) {
        for (POSITION pos = m_MenuNames.GetStartPosition(); pos != NULL;) {
            CString strKey;
            HMENU hNamed = NULL;
            m_MenuNames.GetNextAssoc(pos, strKey, hNamed);
            if (hNamed == hOld) m_MenuNames.RemoveKey(strKey);
        }
        ::DestroyMenu(hOld);
    }
    // SetAt overwrites. If an existing name is reused for another id, the name is repointed and
    // the menu kept under the other id stays in the id map without a name.
    m_Menus.SetAt(uiMenuResId, hMenu);
    m_MenuNames.SetAt(lpszName, hMenu);
    return TRUE;
}

// The list is emptied first, then filled in hash order, which is not the order the menus were
// added.
void CSPContextMenuManager::GetMenuNames(CStringList& listOfNames) const {
    listOfNames.RemoveAll();
    for (POSITION pos = m_MenuNames.GetStartPosition(); pos != NULL;) {
        CString strName;
        HMENU hMenu = NULL;
        m_MenuNames.GetNextAssoc(pos, strName, hMenu);
        listOfNames.AddTail(strName);
    }
}

// The name is found by hashing. The resource id, when asked for, comes from a linear walk of the
// id map comparing handles.
HMENU CSPContextMenuManager::GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResId) const {
    // It is cleared first, so every failing path leaves 0 for the caller.
    if (puiOrigResId != NULL) *puiOrigResId = 0;
    HMENU hMenu = NULL;
    if (lpszName == NULL || !m_MenuNames.Lookup(lpszName, hMenu)) return NULL;
    if (puiOrigResId != NULL) {
        for (POSITION pos = m_Menus.GetStartPosition(); pos != NULL;) {
            UINT uiResId = 0;
            HMENU hById = NULL;
            m_Menus.GetNextAssoc(pos, uiResId, hById);
            if (hById == hMenu) {
                *puiOrigResId = uiResId;
                break;
            }
        }
    }
    return hMenu;
}

// The returned handle stays owned by the manager, which destroys it in its destructor and on
// replacement.
HMENU CSPContextMenuManager::GetMenuById(UINT uiMenuResId) const {
    HMENU hMenu = NULL;
    return m_Menus.Lookup(uiMenuResId, hMenu) ? hMenu : NULL;
}

// --- showing ------------------------------------------------------------------------

BOOL CSPContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage) {
    HMENU hMenu = GetMenuById(uiMenuResId);
    if (hMenu == NULL) return FALSE;
    // Example: if the owner's client origin is at screen (300, 120), the popup opens at (305,
    // 125).
    if (x == -1 && y == -1 && pWndOwner != NULL && ::IsWindow(pWndOwner->GetSafeHwnd())) {
        CPoint pt(0, 0);
        pWndOwner->ClientToScreen(&pt);
        x = pt.x + 5;
        y = pt.y + 5;
    }
    // Only the first sub-menu is shown; the top level of the resource just holds it.
    HMENU hSubMenu = ::GetSubMenu(hMenu, 0);
    if (hSubMenu == NULL) return FALSE;
    return ShowPopupMenu(hSubMenu, x, y, pWndOwner, bOwnMessage, TRUE) != NULL;
}

// These are the library's dialog and property page types, which TrackPopupMenu tells about the
// active popup through SetActiveMenu.
static BOOL IsDialogOrPage(CWnd* pWnd) {
    return pWnd != NULL &&
           (pWnd->IsKindOf(RUNTIME_CLASS(CSPDialog)) || pWnd->IsKindOf(RUNTIME_CLASS(CSPPropertyPage)));
}

CSPPopupMenu* CSPContextMenuManager::ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage,
                                                   BOOL /*bAutoDestroy*/) {
    if (hmenuPopup == NULL) return NULL;
    // TrackPopupMenu always passes bOwnMessage TRUE, so a dialog owner is refused only on the
    // untracked path.
    if (IsDialogOrPage(pWndOwner) && !bOwnMessage) return NULL;
    if (g_pTearOffMenuManager != NULL) g_pTearOffMenuManager->Reset(hmenuPopup);

    // During TrackPopupMenu the popup must keep its own commands, so bOwnMessage is forced on
    // whatever the caller passed.
    if (m_bTrackMode) {
        bOwnMessage = TRUE;
    } else if (!bOwnMessage && pWndOwner != NULL && ::IsWindow(pWndOwner->GetSafeHwnd())) {
        // The command goes to the top-level window.
        while (pWndOwner != NULL && (pWndOwner->GetStyle() & WS_CHILD)) pWndOwner = pWndOwner->GetParent();
    }

    // No delete appears here: a popup that fails Create deletes itself.
    CSPPopupMenu* pPopupMenu = new CSPPopupMenu;
    pPopupMenu->SetTrackMode(m_bTrackMode);
    // The menus stay the manager's (or the caller's): the popup only shows them.
    pPopupMenu->SetDestroyMenu(FALSE);

    // Only one library popup stays open. The active one is closed synchronously with WM_CLOSE
    // before the new one is created.
    if (CSPPopupMenu* pActive = CSPPopupMenu::GetActiveMenu())
        if (::IsWindow(pActive->GetSafeHwnd())) pActive->SendMessage(WM_CLOSE);

    // A popup that failed has deleted itself (PostNcDestroy).
    if (!pPopupMenu->Create(pWndOwner, x, y, hmenuPopup, FALSE, bOwnMessage)) return NULL;
    return pPopupMenu;
}

UINT CSPContextMenuManager::TrackPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner) {
    // The command is reset before the re-entry check, so a refused or failed call never returns a
    // stale command.
    m_nLastCommandID = 0;
    if (AfxGetThread() == NULL || m_bTrackMode) return 0;

    // The flag is raised only around ShowPopupMenu so that it takes the tracking branch. It is
    // lowered before the loop, so IsTracking is FALSE while messages are pumped.
    m_bTrackMode = TRUE;
    CSPPopupMenu* pMenu = ShowPopupMenu(hmenuPopup, x, y, pWndOwner, TRUE, TRUE);
    // If the owner's parent is a library dialog or page, it is told the active popup for the
    // length of the loop and is cleared afterwards.
    CWnd* pDialog = pWndOwner != NULL && ::IsWindow(pWndOwner->GetSafeHwnd()) ? pWndOwner->GetParent() : NULL;
    if (!IsDialogOrPage(pDialog)) pDialog = NULL;
    if (pMenu != NULL && pDialog != NULL) {
        if (CSPDialog* pDlg = DYNAMIC_DOWNCAST(CSPDialog, pDialog))
            pDlg->SetActiveMenu(pMenu);
        else
            ((CSPPropertyPage*)pDialog)->SetActiveMenu(pMenu);
    }
    m_bTrackMode = FALSE;
    if (pMenu == NULL) return 0;

    // The popup stores the chosen command here (SetChosenCommand) and
    // closes; the loop runs until it is gone.
    const HWND hwndMenu = pMenu->GetSafeHwnd();
    CWinThread* pThread = AfxGetThread();
    BOOL bQuit = FALSE;
    int nExitCode = 0;
    MSG msg;
    // The window handle, not the popup object, is tested, because the object may already be gone
    // when the window closes.
    while (::IsWindow(hwndMenu)) {
        // With the queue empty, idle processing runs once. The thread then sleeps in WaitMessage
        // only if the popup is still up and nothing arrived during idle, so a message posted by
        // OnIdle is not left waiting.
        if (!::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            pThread->OnIdle(0);
            if (::IsWindow(hwndMenu) && !::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) ::WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            bQuit = TRUE;
            nExitCode = (int)msg.wParam;
            ::DestroyWindow(hwndMenu);
            break;
        }
        // Pre-translation keeps accelerators and the application's message filters working while
        // the loop runs.
        if (!pThread->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }

    // A command handled inside the loop may have destroyed the dialog, hence the IsWindow check.
    if (pDialog != NULL && ::IsWindow(pDialog->GetSafeHwnd())) {
        if (CSPDialog* pDlg = DYNAMIC_DOWNCAST(CSPDialog, pDialog))
            pDlg->SetActiveMenu(NULL);
        else
            ((CSPPropertyPage*)pDialog)->SetActiveMenu(NULL);
    }
    if (bQuit) {
        // The application's own loop must still see the request.
        ::PostQuitMessage(nExitCode);
        m_nLastCommandID = 0;
        return 0;
    }
    // This is the value SetChosenCommand stored while the popup was open, or 0.
    return m_nLastCommandID;
}

// --- persistence --------------------------------------------------------------------

template <class Fn>
BOOL CSPContextMenuManager::ForEachMenuBar(Fn fn) {
    // Menus without a first sub-menu are skipped. Each other menu gets a fresh hidden bar that is
    // destroyed and deleted before the next one, so no bar outlives the call.
    for (POSITION pos = m_Menus.GetStartPosition(); pos != NULL;) {
        UINT uiResId = 0;
        HMENU hMenu = NULL;
        m_Menus.GetNextAssoc(pos, uiResId, hMenu);
        HMENU hSubMenu = ::GetSubMenu(hMenu, 0);
        if (hSubMenu == NULL) continue;
        // The bar is deleted whether or not Create succeeded; fn runs only on a created bar.
        CSPPopupMenuBar* pBar = new CSPPopupMenuBar;
        if (pBar->Create(CWnd::GetDesktopWindow(), 0x50402808 & ~WS_VISIBLE, 0xE800)) {
            fn(pBar, uiResId, hSubMenu);
            pBar->DestroyWindow();
        }
        delete pBar;
    }
    // The result is always TRUE; a bar that could not be made only skips its menu.
    return TRUE;
}

BOOL CSPContextMenuManager::LoadState(LPCTSTR lpszProfileName) {
    const CString strPath = SPGetRegPath(s_szSection, lpszProfileName);
    // The bar is filled from the resource first, so the registry state is read on top of it. Only
    // a state that loads is put in the temporary store, under the sub-menu handle.
    return ForEachMenuBar([&](CSPPopupMenuBar* pBar, UINT uiResId, HMENU hSubMenu) {
        pBar->ImportFromMenu(hSubMenu, TRUE);
        if (pBar->LoadState(strPath, 0, uiResId)) spTempStateStore.SaveState(StoreKey(hSubMenu), pBar);
    });
}

BOOL CSPContextMenuManager::SaveState(LPCTSTR lpszProfileName) {
    const CString strPath = SPGetRegPath(s_szSection, lpszProfileName);
    return ForEachMenuBar([&](CSPPopupMenuBar* pBar, UINT uiResId, HMENU hSubMenu) {
        // A menu not customised (or reset) leaves no state: the next run
        // takes it from its resource, as it has it then.
        if (spTempStateStore.LoadState(StoreKey(hSubMenu), pBar))
            pBar->SaveState(strPath, 0, uiResId);
        else
            pBar->RemoveStateFromRegistry(strPath, 0, uiResId);
    });
}

// Only this run's temporary store is cleared. The registry keeps its entries until the next
// SaveState removes them for menus that have no temporary state.
BOOL CSPContextMenuManager::ResetState() {
    for (POSITION pos = m_Menus.GetStartPosition(); pos != NULL;) {
        UINT uiResId = 0;
        HMENU hMenu = NULL;
        m_Menus.GetNextAssoc(pos, uiResId, hMenu);
        if (HMENU hSubMenu = ::GetSubMenu(hMenu, 0)) spTempStateStore.RemoveState(StoreKey(hSubMenu));
    }
    return TRUE;
}
