/*
 * Holds the process-wide workspace that loads and saves the library's user-interface state in the
 * registry and owns the managers it creates. The constructor registers the object as the single
 * instance, installs a hook that hands out its section path, and tells the toolbars the stored
 * version. LoadState and SaveState run one fixed sequence: version stamp, toolbar options, command
 * manager, frame bars and dock state, then the managers, with overridable hooks before and after
 * each pass. Manager getters create some managers on demand; the destructor deletes only those
 * this object made. The typed-value helpers open or create a key below the section path and read
 * or write one entry.
 */
#include "SPWorkspace.h"

#include "SPButtonImages.h"
#include "SPClientHooks.h"
#include "SPCommandManager.h"
#include "SPContextMenuManager.h"
#include "SPFrameImpl.h"
#include "SPGlobalData.h"
#include "SPKeyboardManager.h"
#include "SPMouseManager.h"
#include "SPReBar.h"
#include "SPRegistry.h"
#include "SPShellManager.h"
#include "SPTearOffManager.h"
#include "SPToolBar.h"
#include "SPToolbarButton.h"
#include "SPToolbarState.h"
#include "SPUserToolsManager.h"

namespace {

// Sub-keys below the section path: the version stamp that LoadState reads and SaveState writes,
// and the window placement.
const TCHAR szVersionKey[] = _T("SControlBarVersion");
const TCHAR szPlacementKey[] = _T("WindowPlacement");

// The workspace made on demand, deleted at exit.
struct AutoWorkspace {
    // Set only by SPInitWorkspace; a workspace built by the application itself is never stored
    // here.
    CSPWorkspace* p = NULL;
    // Runs at static destruction; when no workspace was made on demand, p is NULL and the delete
    // does nothing.
    ~AutoWorkspace() { delete p; }
} s_autoWorkspace;

}  // namespace

// Set by each constructor, so the workspace built last wins; a destructor clears it only while it
// still points at that object.
CSPWorkspace* CSPWorkspace::s_pInstance = NULL;

void SPInitWorkspace(LPCTSTR lpszSectionName) {
    // An existing workspace, for example the application object deriving from this class, is kept,
    // and the section name is then ignored.
    if (CSPWorkspace::GetInstance() != NULL) return;
    s_autoWorkspace.p = new CSPWorkspace;
    if (lpszSectionName != NULL) s_autoWorkspace.p->SetRegistryBase(lpszSectionName);
}

// m_bResourceSmartUpdate makes LoadState hold back toolbar image updates while saved bars load,
// and refresh button texts when a resource changed.
CSPWorkspace::CSPWorkspace(BOOL bResourceSmartUpdate)
    : m_bForceDockStateLoad(FALSE),
      m_bLoadSaveFrameBarsOnly(FALSE),
      m_bSaveState(TRUE),
      m_bResourceSmartUpdate(bResourceSmartUpdate),
      m_bForceImageReset(FALSE),
      m_strRegSection(_T("SWorkspace")),
      m_bKeyboardManagerAutocreated(FALSE),
      m_bContextMenuManagerAutocreated(FALSE),
      m_bMouseManagerAutocreated(FALSE),
      m_bUserToolsManagerAutocreated(FALSE),
      m_bTearOffManagerAutocreated(FALSE),
      m_nReserved(0),
      m_bShellManagerAutocreated(FALSE),
      m_iSavedVersionMajor(-1),
      m_iSavedVersionMinor(-1) {
    s_pInstance = this;
    // Static function so it fits a plain function pointer; it reads the instance at each call, so
    // a later SetRegistryBase is seen.
    SPClientHooks::pfnGetWorkspaceRegSection = &CurrentRegSection;
    // Before any LoadState the toolbars receive version -1.-1.
    TellToolbars();
}

void CSPWorkspace::TellToolbars() const {
    // The workspace always keeps the toolbars' original button lists, so
    // that a later release's toolbar resource merges into customised bars.
    CSPToolBar::SetWorkspaceState(TRUE, m_iSavedVersionMajor, m_iSavedVersionMinor, TRUE);
}

CString CSPWorkspace::CurrentRegSection() {
    // Empty path when no workspace exists.
    return s_pInstance != NULL ? s_pInstance->GetRegSectionPath() : CString();
}

CSPWorkspace::~CSPWorkspace() {
    // Each manager is deleted only when this workspace created it; one made elsewhere outlives the
    // workspace.
    if (m_bMouseManagerAutocreated) {
        delete g_pMouseManager;
        g_pMouseManager = NULL;
    }
    if (m_bKeyboardManagerAutocreated) {
        delete g_pKeyboardManager;
        g_pKeyboardManager = NULL;
    }
    if (m_bUserToolsManagerAutocreated) {
        delete g_pUserToolsManager;
        g_pUserToolsManager = NULL;
    }
    if (m_bContextMenuManagerAutocreated) delete g_pContextMenuManager;  // clears the pointer
    if (m_bTearOffManagerAutocreated) {
        delete g_pTearOffMenuManager;
        g_pTearOffMenuManager = NULL;
    }
    if (m_bShellManagerAutocreated) delete g_pShellManager;  // clears the pointer
    // An older workspace replaced by a newer one must not unhook the newer one.
    if (s_pInstance == this) {
        s_pInstance = NULL;
        SPClientHooks::pfnGetWorkspaceRegSection = NULL;
        CSPToolBar::SetWorkspaceState(FALSE);
    }
}

LPCTSTR CSPWorkspace::SetRegistryBase(LPCTSTR lpszSectionName) {
    // NULL gives an empty section; the returned pointer refers to the member string and stays
    // valid until the section changes.
    m_strRegSection = lpszSectionName != NULL ? lpszSectionName : _T("");
    return m_strRegSection;
}

CString CSPWorkspace::GetRegSectionPath(LPCTSTR szSectionAdd) const {
    // With section "SWorkspace" and add "WindowPlacement" the result is SPGetRegPath("SWorkspace")
    // followed by "WindowPlacement\"; a NULL or empty add returns the base path unchanged.
    CString strPath = SPGetRegPath(m_strRegSection);
    if (szSectionAdd != NULL && *szSectionAdd != 0) {
        strPath += szSectionAdd;
        strPath += _T("\\");
    }
    return strPath;
}

// --- managers ---------------------------------------------------------------------

BOOL CSPWorkspace::InitMouseManager() {
    // FALSE when a manager already exists, even one created by other code; the flag then stays
    // FALSE and the destructor leaves that manager alone.
    if (g_pMouseManager != NULL) return FALSE;
    new CSPMouseManager;  // sets g_pMouseManager
    m_bMouseManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CSPWorkspace::InitKeyboardManager() {
    if (g_pKeyboardManager != NULL) return FALSE;
    new CSPKeyboardManager;  // sets g_pKeyboardManager
    m_bKeyboardManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CSPWorkspace::EnableUserTools(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast, CRuntimeClass* pToolRTC,
                                   UINT uArgMenuID, UINT uInitDirMenuID) {
    if (g_pUserToolsManager != NULL) return FALSE;
    // A NULL runtime class falls back to CSPUserTool.
    new CSPUserToolsManager(uiCmdToolsDummy, uiCmdFirst, uiCmdLast,
                            pToolRTC != NULL ? pToolRTC : RUNTIME_CLASS(CSPUserTool), uArgMenuID, uInitDirMenuID);
    m_bUserToolsManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CSPWorkspace::InitContextMenuManager() {
    if (g_pContextMenuManager != NULL) return FALSE;
    new CSPContextMenuManager;  // sets g_pContextMenuManager
    m_bContextMenuManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CSPWorkspace::InitShellManager() {
    if (g_pShellManager != NULL) return FALSE;
    new CSPShellManager;  // sets g_pShellManager
    m_bShellManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CSPWorkspace::EnableTearOffMenus(LPCTSTR lpszRegEntry, UINT uiTearOffMenuFirst, UINT uiTearOffMenuLast) {
    if (g_pTearOffMenuManager != NULL) return FALSE;
    CSPTearOffManager* pManager = new CSPTearOffManager;
    // On a failed Initialize the manager is deleted and the flag stays FALSE, so the destructor
    // does not delete it again.
    if (!pManager->Initialize(lpszRegEntry, uiTearOffMenuFirst, uiTearOffMenuLast)) {
        delete pManager;
        return FALSE;
    }
    m_bTearOffManagerAutocreated = TRUE;
    return TRUE;
}

// The context-menu, shell, mouse and keyboard getters create their manager when missing; the
// tear-off and user-tools getters only return the global, NULL until the Enable call that takes
// their id ranges has run.
CSPContextMenuManager* CSPWorkspace::GetContextMenuManager() {
    if (g_pContextMenuManager == NULL) InitContextMenuManager();
    return g_pContextMenuManager;
}

CSPShellManager* CSPWorkspace::GetShellManager() {
    if (g_pShellManager == NULL) InitShellManager();
    return g_pShellManager;
}

CSPTearOffManager* CSPWorkspace::GetTearOffManager() { return g_pTearOffMenuManager; }

CSPMouseManager* CSPWorkspace::GetMouseManager() {
    if (g_pMouseManager == NULL) InitMouseManager();
    return g_pMouseManager;
}

CSPKeyboardManager* CSPWorkspace::GetKeyboardManager() {
    if (g_pKeyboardManager == NULL) InitKeyboardManager();
    return g_pKeyboardManager;
}

CSPUserToolsManager* CSPWorkspace::GetUserToolsManager() { return g_pUserToolsManager; }

// --- the load and save passes ------------------------------------------------------

CSPFrameImpl* CSPWorkspace::FrameImplFor(CSPFrameImpl* pFrameImpl) {
    // The result can still be NULL; the passes then skip all frame work but still handle the
    // managers.
    if (pFrameImpl != NULL) return pFrameImpl;
    return CSPFrameImpl::FromFrame(SPGetMainFrame());
}

BOOL CSPWorkspace::IsBarOfFrame(CWnd* pBar, CSPFrameImpl* pFrameImpl) const {
    // With the flag clear every bar counts, even without a frame; with it set a bar counts only
    // when its top-level frame is this frame's window.
    if (!m_bLoadSaveFrameBarsOnly) return TRUE;
    return pFrameImpl != NULL && pBar->GetTopLevelFrame() == pFrameImpl->GetFrame();
}

// A NULL section keeps the current one.
BOOL CSPWorkspace::LoadState(LPCTSTR lpszSectionName, CSPFrameImpl* pFrameImpl) {
    if (lpszSectionName != NULL) SetRegistryBase(lpszSectionName);
    const CString strPath = GetRegSectionPath();
    OnBeforeLoadState();

    {
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, TRUE);
        // When the stamp is missing or unreadable the version keeps its previous values, -1.-1 on
        // the first load.
        if (pReg != NULL && pReg->Open(strPath + szVersionKey + _T("\\"))) {
            pReg->Read(_T("Major"), m_iSavedVersionMajor);
            pReg->Read(_T("Minor"), m_iSavedVersionMinor);
        }
    }
    // The bars read what the stored version carries.
    TellToolbars();

    // Each piece keeps its defaults when its values are missing or damaged.
    CSPToolBar::LoadParameters(strPath);
    // The command manager loads before the toolbars, so the images it takes from resources are in
    // place when saved toolbars restore.
    if (SPGetCommandManager() != NULL) SPGetCommandManager()->LoadState(strPath);

    // Saved toolbars must not overwrite the images the command manager
    // took from the resources while they load.
    if (m_bResourceSmartUpdate) CSPToolbarButton::m_bUpdateImages = FALSE;

    pFrameImpl = FrameImplFor(pFrameImpl);
    BOOL bResourceChanged = FALSE;
    if (pFrameImpl != NULL) {
        // Rebars load first and save last, so the toolbars they hold are set up inside the
        // restored bands.
        SPLoadRebarState(strPath, pFrameImpl->GetFrame());
        for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
            CSPToolBar* pToolBar = DYNAMIC_DOWNCAST(CSPToolBar, g_lstAllToolbars.GetNext(pos));
            // Floating toolbars are skipped here, but SaveState writes them.
            if (pToolBar == NULL || pToolBar->GetSafeHwnd() == NULL || pToolBar->IsFloating()) continue;
            if (!IsBarOfFrame(pToolBar, pFrameImpl)) continue;
            pToolBar->LoadState(strPath, -1, (UINT)-1);
            // A single toolbar reporting a changed resource is enough to trigger the text refresh
            // after the managers load.
            if (pToolBar->IsResourceChanged()) bResourceChanged = TRUE;
        }
        pFrameImpl->LoadUserToolbars();
        pFrameImpl->LoadTearOffBars();

        CDockState dockState;
        // The MFC dock state lives under "<section>\ControlBars", built from the bare section name
        // rather than the full path.
        dockState.LoadState(m_strRegSection + _T("\\ControlBars"));
        // The frame's dock state applies only when the frame accepts the saved state or
        // m_bForceDockStateLoad is set; otherwise the bars keep their current docking.
        if (m_bForceDockStateLoad || pFrameImpl->IsDockStateValid(dockState)) {
            pFrameImpl->LoadDockState(strPath);
            pFrameImpl->SetDockState(dockState);
        }
    }

    // Managers load even without a frame; the keyboard manager then gets a NULL frame.
    if (g_pMouseManager != NULL) g_pMouseManager->LoadState(strPath);
    if (g_pContextMenuManager != NULL) g_pContextMenuManager->LoadState(strPath);
    if (g_pKeyboardManager != NULL)
        g_pKeyboardManager->LoadState(strPath, pFrameImpl != NULL ? pFrameImpl->GetFrame() : NULL);
    if (g_pUserToolsManager != NULL) g_pUserToolsManager->LoadState(strPath);
    // No return lies between the two assignments, so image updates are switched back on after
    // every load that switched them off.
    if (m_bResourceSmartUpdate) CSPToolbarButton::m_bUpdateImages = TRUE;

    // Example: smart update is on and one toolbar reports a changed resource, so every live
    // toolbar rereads its button texts and the frame lays out again.
    if (m_bForceImageReset || (m_bResourceSmartUpdate && bResourceChanged)) {
        for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
            CSPToolBar* pToolBar = DYNAMIC_DOWNCAST(CSPToolBar, g_lstAllToolbars.GetNext(pos));
            if (pToolBar != NULL && pToolBar->GetSafeHwnd() != NULL) pToolBar->UpdateButtonsTextFromResource();
        }
        if (pFrameImpl != NULL) pFrameImpl->GetFrame()->RecalcLayout(TRUE);
    }

    OnAfterLoadState();
    // After loading, the version is moved to the current 6.3 and the toolbars are told again, so
    // later saves and GetDataVersionMajor report 6.3.
    m_iSavedVersionMajor = nVersionMajor;
    m_iSavedVersionMinor = nVersionMinor;
    TellToolbars();
    return TRUE;
}

BOOL CSPWorkspace::SaveState(LPCTSTR lpszSectionName, CSPFrameImpl* pFrameImpl) {
    // With saving disabled nothing is written and neither hook runs.
    if (!m_bSaveState) return FALSE;
    if (lpszSectionName != NULL) SetRegistryBase(lpszSectionName);
    const CString strPath = GetRegSectionPath();
    OnBeforeSaveState();

    {
        // A registry that takes no writes (read-only, no rights) takes no
        // part of the state either: the pass reports the failure and leaves
        // what is stored as it was.
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, FALSE);
        // A failed version write returns FALSE after OnBeforeSaveState has run but before any
        // other state is written; OnAfterSaveState is then not called.
        if (pReg == NULL || !pReg->CreateKey(strPath + szVersionKey + _T("\\")) ||
            !pReg->Write(_T("Major"), nVersionMajor) || !pReg->Write(_T("Minor"), nVersionMinor))
            return FALSE;
    }

    TellToolbars();
    CSPToolBar::SaveParameters(strPath);
    if (SPGetCommandManager() != NULL) SPGetCommandManager()->SaveState(strPath);

    pFrameImpl = FrameImplFor(pFrameImpl);
    if (pFrameImpl != NULL) {
        CDockState dockState;
        // The MFC dock state is written first, then the frame's own state under the full path.
        pFrameImpl->GetFrame()->GetDockState(dockState);
        dockState.SaveState(m_strRegSection + _T("\\ControlBars"));
        pFrameImpl->SaveDockState(strPath);
        for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
            CSPToolBar* pToolBar = DYNAMIC_DOWNCAST(CSPToolBar, g_lstAllToolbars.GetNext(pos));
            // Unlike the load pass, floating toolbars are saved.
            if (pToolBar == NULL || pToolBar->GetSafeHwnd() == NULL || !IsBarOfFrame(pToolBar, pFrameImpl)) continue;
            pToolBar->SaveState(strPath, -1, (UINT)-1);
        }
        // The frame-only flag is passed on so user and tear-off bars follow the same filter as the
        // toolbars.
        pFrameImpl->SaveUserToolbars(m_bLoadSaveFrameBarsOnly);
        pFrameImpl->SaveTearOffBars(m_bLoadSaveFrameBarsOnly);
        SPSaveRebarState(strPath, pFrameImpl->GetFrame());
    }

    // The user images go back to the file they were loaded from (a strip
    // from a resource has none).
    CSPButtonImages* pUserImages = CSPToolBar::m_pUserImages;
    // Written only when a file path was recorded.
    if (pUserImages != NULL && !pUserImages->m_strUDLPath.IsEmpty()) pUserImages->SaveToFile(pUserImages->m_strUDLPath);

    if (g_pMouseManager != NULL) g_pMouseManager->SaveState(strPath);
    if (g_pContextMenuManager != NULL) g_pContextMenuManager->SaveState(strPath);
    if (g_pKeyboardManager != NULL)
        g_pKeyboardManager->SaveState(strPath, pFrameImpl != NULL ? pFrameImpl->GetFrame() : NULL);
    if (g_pUserToolsManager != NULL) g_pUserToolsManager->SaveState(strPath);

    OnAfterSaveState();
    return TRUE;
}

// Uses the current section.
BOOL CSPWorkspace::SaveState(CSPFrameImpl* pFrameImpl) { return SaveState(NULL, pFrameImpl); }

BOOL CSPWorkspace::CleanState(LPCTSTR lpszSectionName) {
    if (lpszSectionName != NULL) SetRegistryBase(lpszSectionName);
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, FALSE);
    // Deletes the whole key at the section path; FALSE when no registry object can be made or the
    // delete fails.
    return pReg != NULL && pReg->DeleteKey(GetRegSectionPath());
}

// --- window placement -------------------------------------------------------------

BOOL CSPWorkspace::LoadWindowPlacement(CRect& rectNormalPosition, int& nFlags, int& nShowCmd) {
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, TRUE);
    if (pReg == NULL || !pReg->Open(GetRegSectionPath(szPlacementKey))) return FALSE;
    CRect rect;
    int nReadFlags = 0, nReadShow = 0;
    // All three values are read into locals first, so on any failure the caller's arguments stay
    // untouched.
    if (!pReg->Read(_T("MainWindowRect"), rect) || !pReg->Read(_T("Flags"), nReadFlags) ||
        !pReg->Read(_T("ShowCmd"), nReadShow))
        return FALSE;
    rectNormalPosition = rect;
    nFlags = nReadFlags;
    nShowCmd = nReadShow;
    return TRUE;
}

BOOL CSPWorkspace::StoreWindowPlacement(const CRect& rectNormalPosition, int nFlags, int nShowCmd) {
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, FALSE);
    if (pReg == NULL || !pReg->CreateKey(GetRegSectionPath(szPlacementKey))) return FALSE;
    CRect rect = rectNormalPosition;
    return pReg->Write(_T("MainWindowRect"), rect) && pReg->Write(_T("Flags"), nFlags) &&
           pReg->Write(_T("ShowCmd"), nShowCmd);
}

// --- mouse and help -----------------------------------------------------------------

BOOL CSPWorkspace::OnViewDoubleClick(CWnd* pWnd, int iViewId) {
    // Without a mouse manager the command is 0, which leads to a beep.
    const UINT uiCmd = g_pMouseManager != NULL ? g_pMouseManager->GetViewDblClickCommand(iViewId) : 0;
    // Both 0 and (UINT)-1 are treated as no bound command.
    if (uiCmd == 0 || uiCmd == (UINT)-1) {
        ::MessageBeep((UINT)-1);
        return FALSE;
    }
    // A user tool gets the command first; when it handles it, no WM_COMMAND is sent.
    if (g_pUserToolsManager != NULL && g_pUserToolsManager->InvokeTool(uiCmd)) return TRUE;
    // The target is the view's top-level frame, else the main window; with neither the call fails
    // without beeping.
    CWnd* pTarget = pWnd != NULL ? SPGetTopLevelFrame(pWnd) : AfxGetMainWnd();
    if (pTarget == NULL) pTarget = AfxGetMainWnd();
    if (pTarget == NULL) return FALSE;
    // SendMessage runs the handler before returning, with the command id as wParam and lParam 0.
    pTarget->SendMessage(WM_COMMAND, uiCmd);
    return TRUE;
}

BOOL CSPWorkspace::ShowPopupMenu(UINT uiMenuResId, const CPoint& point, CWnd* pWnd) {
    if (g_pContextMenuManager == NULL) return FALSE;
    return g_pContextMenuManager->ShowPopupMenu(uiMenuResId, point.x, point.y, pWnd);
}

void CSPWorkspace::OnWinHelp(CWnd* pWnd, DWORD_PTR dwData) {
    CWinApp* pApp = AfxGetApp();
    // Without an application object the help file name is NULL.
    LPCTSTR lpszHelpFile = pApp != NULL ? pApp->m_pszHelpFilePath : NULL;
    ::WinHelpA(pWnd != NULL ? pWnd->GetSafeHwnd() : NULL, lpszHelpFile, HELP_CONTEXTMENU, dwData);
}

// --- typed values ---------------------------------------------------------------------

namespace {

// Runs fn on the registry opened at the key of a typed value: read-only for
// reading, created for writing; FALSE when the key cannot be had.
template <class Fn>
BOOL WithValueKey(const CString& strKey, BOOL bReadOnly, Fn fn) {
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, bReadOnly);
    // Reads only open an existing key; writes create it, so a write to a new sub-section succeeds.
    if (pReg == NULL || !(bReadOnly ? pReg->Open(strKey) : pReg->CreateKey(strKey))) return FALSE;
    return fn(pReg);
}

}  // namespace

int CSPWorkspace::GetSectionInt(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, int nDefault) {
    // nValue starts at the default; a missing key or failed read also returns nDefault.
    int nValue = nDefault;
    if (!WithValueKey(GetRegSectionPath(lpszSubSection), TRUE,
                      [&](CSPRegistry* pReg) { return pReg->Read(lpszEntry, nValue); }))
        return nDefault;
    return nValue;
}

CString CSPWorkspace::GetSectionString(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    // A missing key or an entry that cannot be read both yield lpszDefault.
    CString strValue;
    if (!WithValueKey(GetRegSectionPath(lpszSubSection), TRUE,
                      [&](CSPRegistry* pReg) { return pReg->Read(lpszEntry, strValue); }))
        return CString(lpszDefault);
    return strValue;
}

BOOL CSPWorkspace::GetSectionBinary(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    // FALSE when the key or entry is missing; the block's ownership rule is in the header.
    return WithValueKey(GetRegSectionPath(lpszSubSection), TRUE,
                        [&](CSPRegistry* pReg) { return pReg->Read(lpszEntry, ppData, pBytes); });
}

BOOL CSPWorkspace::GetSectionObject(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, CObject& obj) {
    return WithValueKey(GetRegSectionPath(lpszSubSection), TRUE,
                        [&](CSPRegistry* pReg) { return pReg->Read(lpszEntry, obj); });
}

BOOL CSPWorkspace::WriteSectionInt(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, int nValue) {
    // Each write opens its own registry object, so a sequence of writes is not a single atomic
    // change.
    return WithValueKey(GetRegSectionPath(lpszSubSection), FALSE,
                        [&](CSPRegistry* pReg) { return pReg->Write(lpszEntry, nValue); });
}

BOOL CSPWorkspace::WriteSectionString(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    return WithValueKey(GetRegSectionPath(lpszSubSection), FALSE,
                        [&](CSPRegistry* pReg) { return pReg->Write(lpszEntry, lpszValue); });
}

BOOL CSPWorkspace::WriteSectionBinary(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    return WithValueKey(GetRegSectionPath(lpszSubSection), FALSE,
                        [&](CSPRegistry* pReg) { return pReg->Write(lpszEntry, pData, nBytes); });
}

BOOL CSPWorkspace::WriteSectionObject(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, CObject& obj) {
    return WithValueKey(GetRegSectionPath(lpszSubSection), FALSE,
                        [&](CSPRegistry* pReg) { return pReg->Write(lpszEntry, obj); });
}
