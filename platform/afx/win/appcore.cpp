// appcore.cpp - CWinThread, CWinApp, the profile, the resource chain,
// AfxMessageBox and AfxWinMain.
#include "afximpl.h"
#include "afxsyscalls.h"
#include <shlwapi.h>
#include <vector>

// The application object in use: set by the CWinApp constructor and put back to the one before it
// by the destructor. Read by almost every global function below, so it stays NULL until an
// application object is constructed.
static CWinApp* g_pApp = NULL;
// Set only through AfxSetResourceHandle. While it is NULL, resources come from the instance
// handle, so a caller can point loading at another module and reset it with NULL.
static HINSTANCE g_hResource = NULL;
// Installed with AfxSetMessageBoxHook. When not NULL, it takes every text message box ahead of the
// application's DoMessageBox.
static AFX_MESSAGEBOX_HOOK g_pfnMessageBoxHook = NULL;

// --- global functions -------------------------------------------------------------

CWinApp* AFXAPI AfxGetApp() { return g_pApp; }

// Reads the calling thread's state. It is NULL on a thread where no CWinThread set itself as
// current.
CWinThread* AFXAPI AfxGetThread() {
    CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread;
    return pThread;
}

// Falls back to the application object when the thread has none, so worker threads still find the
// main window. GetMainWnd prefers the active window over m_pMainWnd.
CWnd* AFXAPI AfxGetMainWnd() {
    CWinThread* pThread = AfxGetThread();
    if (pThread == NULL) pThread = g_pApp;
    return pThread != NULL ? pThread->GetMainWnd() : NULL;
}

// Before an application exists, or if its handle was cleared, the module that started the process
// is used.
HINSTANCE AFXAPI AfxGetInstanceHandle() {
    if (g_pApp != NULL && g_pApp->m_hInstance != NULL) return g_pApp->m_hInstance;
    return ::GetModuleHandle(NULL);
}

// Returns an empty string rather than NULL, so callers can pass the result straight to a caption.
LPCTSTR AFXAPI AfxGetAppName() {
    if (g_pApp != NULL && g_pApp->m_pszAppName != NULL) return g_pApp->m_pszAppName;
    return _T("");
}

// Takes the override set by AfxSetResourceHandle, otherwise the instance handle.
HINSTANCE AFXAPI AfxGetResourceHandle() { return g_hResource != NULL ? g_hResource : AfxGetInstanceHandle(); }

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }

// Looks in the resource module first, then in the executable. For example, with a resource DLL set
// and a dialog found only in the EXE, the EXE handle is returned. When neither has the resource,
// the resource module is returned anyway, so the load that follows fails there.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
    HINSTANCE hInst = AfxGetResourceHandle();
    if (::FindResource(hInst, lpszName, lpszType) != NULL) return hInst;
    HINSTANCE hExe = AfxGetInstanceHandle();
    if (hExe != hInst && ::FindResource(hExe, lpszName, lpszType) != NULL) return hExe;
    return hInst;
}

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

BOOL AFXAPI AfxEnableControlContainer() { return TRUE; }

// Returns the previous hook so a caller can chain to it or restore it later. Passing NULL removes
// the hook.
AFX_MESSAGEBOX_HOOK AFXAPI AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK pfnHook) {
    AFX_MESSAGEBOX_HOOK pfnOld = g_pfnMessageBoxHook;
    g_pfnMessageBoxHook = pfnHook;
    return pfnOld;
}

// pbHooked is always written and must not be NULL. Without a hook the result is 0, and *pbHooked
// tells the caller it still has to show the box itself.
int AFXAPI AfxCallMessageBoxHook(LPCTSTR lpszText, UINT nType, UINT nIDHelp, BOOL* pbHooked) {
    *pbHooked = g_pfnMessageBoxHook != NULL;
    return *pbHooked ? g_pfnMessageBoxHook(lpszText, nType, nIDHelp) : 0;
}

// Order of precedence: the installed hook, then the application's DoMessageBox (owner, icon and
// centring), then a plain task-modal box captioned with the app name when no application exists.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    if (lpszText == NULL) lpszText = _T("");
    if (g_pfnMessageBoxHook != NULL) return g_pfnMessageBoxHook(lpszText, nType, nIDHelp);
    if (g_pApp != NULL) return g_pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBox(NULL, lpszText, AfxGetAppName(), nType | MB_TASKMODAL);
}

// When the string resource is missing, the prompt becomes e.g. "Message 42" for ID 42 rather than
// an empty box. An nIDHelp of (UINT)-1 means "use the prompt ID as the help ID".
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString strPrompt;
    if (!strPrompt.LoadString(nIDPrompt)) strPrompt.Format(_T("Message %u"), nIDPrompt);
    if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
    return AfxMessageBox(strPrompt, nType, nIDHelp);
}

// Replaces %1 to %9 in the loaded string with rglpsz[0] to rglpsz[8]. For example, "Copy %1 to %2"
// with "a" and "b" gives "Copy a to b". A marker past nString, or one whose string is NULL, is
// dropped. "%0", or a '%' at the end, is copied as text.
static void FormatStrings(CString& rString, UINT nIDS, LPCTSTR const* rglpsz, int nString) {
    CString strFormat;
    strFormat.LoadString(nIDS);
    CString strResult;
    // If the resource does not load, strFormat stays empty and the result is an empty string.
    for (LPCTSTR p = strFormat; *p != 0; p++) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            if (i < nString && rglpsz[i] != NULL) strResult += rglpsz[i];
            // Skips the digit so that it is not copied after the substituted text.
            p++;
        } else {
            strResult += *p;
        }
    }
    rString = strResult;
}

// A single argument is passed as a one-element array built from the parameter's own address.
void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) { FormatStrings(rString, nIDS, &lpsz1, 1); }

void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) {
    LPCTSTR rglpsz[2] = {lpsz1, lpsz2};
    FormatStrings(rString, nIDS, rglpsz, 2);
}

// Adapter with the signature the core's message box hook expects; it simply forwards to the full
// AfxMessageBox.
static int AFXAPI CoreMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    return AfxMessageBox(lpszText, nType, nIDHelp);
}

// The core's string loading and exception reports go through this half.
static struct AfxInstallCoreHooks {
    // Runs during static initialisation of this file, so the core's resource lookup and message
    // box procedures point here before AfxWinMain starts.
    AfxInstallCoreHooks() {
        AfxSetFindResourceHandleProc(&AfxFindResourceHandle);
        AfxSetCoreMessageBoxProc(&CoreMessageBox);
    }
} s_installCoreHooks;

// --- idle update list ----------------------------------------------------------------

static thread_local std::vector<CWnd*>* t_pIdleWindows = NULL;

// The vector is created on first use, one per thread. Adding a window that is already listed does
// nothing, so repeated calls keep a single entry.
void AFXAPI AfxAddIdleUpdateWindow(CWnd* pWnd) {
    if (t_pIdleWindows == NULL) t_pIdleWindows = new std::vector<CWnd*>;
    for (CWnd* p : *t_pIdleWindows) {
        if (p == pWnd) return;
    }
    t_pIdleWindows->push_back(pWnd);
}

// Removes only the first match and keeps the order of the rest. Removing a window that was never
// added, or calling this before any add, does nothing.
void AFXAPI AfxRemoveIdleUpdateWindow(CWnd* pWnd) {
    if (t_pIdleWindows == NULL) return;
    for (size_t i = 0; i < t_pIdleWindows->size(); i++) {
        if ((*t_pIdleWindows)[i] == pWnd) {
            t_pIdleWindows->erase(t_pIdleWindows->begin() + i);
            return;
        }
    }
}

// --- CWinThread ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(TRUE), m_hThread(NULL), m_nThreadID(0),
      m_msgCur(), m_ptCursorLast(), m_nMsgLast(0) {
    // Starts the cursor at (-1,-1), so the first mouse move anywhere else counts as a new position
    // and restarts idle processing.
    m_ptCursorLast.x = m_ptCursorLast.y = -1;
}

// Clears the thread's current pointer only if it still names this object, so destroying a thread
// object other than the current one leaves the state alone.
CWinThread::~CWinThread() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pCurrentWinThread == this) pState->m_pCurrentWinThread = NULL;
}

// An active window, when set, takes precedence over m_pMainWnd, for example for message box
// ownership and accelerators.
CWnd* CWinThread::GetMainWnd() {
    if (m_pActiveWnd != NULL) return m_pActiveWnd;
    return m_pMainWnd;
}

// The base refuses to start; a derived thread must override this to run.
BOOL CWinThread::InitInstance() { return FALSE; }

// After GetMessage returns FALSE, m_msgCur is the WM_QUIT message, so wParam is the code passed to
// PostQuitMessage.
int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

// Alternates two phases. While the queue is empty it calls OnIdle with 0, 1, 2, ... until OnIdle
// returns FALSE. It then pumps messages until the queue is empty again. Only a message that
// IsIdleMessage accepts turns the idle phase back on, with the count reset to 0. The loop leaves
// only through PumpMessage returning FALSE, so Run always returns ExitInstance's value.
int CWinThread::Run() {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // PM_NOREMOVE only looks; the message is taken later by PumpMessage's GetMessage.
        while (bIdle && !::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        do {
            // GetMessage blocks here, so the thread sleeps rather than spins once idle work is
            // finished.
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

// Returns FALSE only for WM_QUIT; GetMessage's -1 error value is non-zero and is treated as a
// message.
BOOL CWinThread::PumpMessage() {
    if (!::GetMessage(&m_msgCur, NULL, 0, 0)) return FALSE;
    // WM_KICKIDLE is neither pretranslated nor dispatched. A message that PreTranslateMessage
    // handles, such as an accelerator, is not dispatched either.
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

// Returns TRUE when some window consumed the message, and PumpMessage then skips dispatching it.
BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    // Messages posted to the thread have no window to walk, so they are not pretranslated.
    if (pMsg->hwnd == NULL) return FALSE;  // thread messages
    CWnd* pMainWnd = AfxGetMainWnd();
    // Lets the target window and its parents, up to the main window, pretranslate first.
    if (CWnd::WalkPreTranslateTree(AfxGetSafeHwnd(pMainWnd), pMsg)) return TRUE;
    // A modeless window outside the main window: the main window's
    // accelerators get the last chance.
    if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && ::IsWindow(pMsg->hwnd)) {
        // Walks up from the target to its top-level parent; only windows under another top level
        // reach the main window's PreTranslateMessage here.
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

// Sends the idle update to the window itself and then to all its descendants. Hidden or
// handle-less windows are skipped.
static void IdleUpdate(CWnd* pWnd) {
    if (pWnd == NULL || pWnd->m_hWnd == NULL || !::IsWindowVisible(pWnd->m_hWnd)) return;
    // The handle is saved first because the handler may destroy the window. The IsWindow test
    // keeps the descendants from being walked for a dead handle.
    HWND hWnd = pWnd->m_hWnd;
    AfxCallWndProc(pWnd, hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    if (::IsWindow(hWnd)) CWnd::SendMessageToDescendants(hWnd, WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

// With count 0 it updates the main window and then every registered idle window. With count 1 it
// frees temporary handle maps. It returns TRUE only for count 0, so Run makes exactly two idle
// calls per idle period: OnIdle(0) gives TRUE, OnIdle(1) gives FALSE.
BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        // Uses m_pMainWnd directly, not GetMainWnd, so an active window does not replace the main
        // window in the update.
        CWnd* pMainWnd = m_pMainWnd;
        IdleUpdate(pMainWnd);
        if (t_pIdleWindows != NULL) {
            std::vector<CWnd*> windows = *t_pIdleWindows;  // a handler may change the list
            for (CWnd* pWnd : windows) {
                // The main window was already updated above, so it is not updated twice if it was
                // also registered.
                if (pWnd == pMainWnd) continue;
                bool bStill = false;
                // Re-checks the live list so that a window removed by an earlier handler in this
                // pass is not updated.
                for (CWnd* p : *t_pIdleWindows) bStill = bStill || p == pWnd;
                if (bStill) IdleUpdate(pWnd);
            }
        }
    } else if (lCount == 1) {
        AfxDeleteTempMaps();
    }
    return lCount < 1;
}

// Returns FALSE for messages that must not restart idle processing; Run then stays in its non-idle
// phase.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // Mouse moves that do not move, timers of the caret and paints do not
    // restart idle processing.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // A repeat of the same kind of mouse message at the same point is not idle-worthy. A move
        // to a new point, or a switch between client and non-client moves, is, and that becomes
        // the new reference.
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

// The exception is reported first. The return value then becomes the window procedure's result for
// the failed message.
LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
    AfxReportBarrierException(e, pMsg);
    // With no message there is no window procedure result to shape.
    if (pMsg == NULL) return 0;
    // -1 from WM_CREATE makes the window creation fail, instead of leaving a half-built window.
    if (pMsg->message == WM_CREATE) return -1;
    // Validating the window stops Windows from sending WM_PAINT again for the same invalid region,
    // which would otherwise raise the exception again in a loop.
    if (pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, NULL);
    return 0;
}

// --- CCommandLineInfo -------------------------------------------------------------

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew) {}

// Nothing to free: the CString members clean up themselves.
CCommandLineInfo::~CCommandLineInfo() {}

// Called once per argument in order, with bLast set on the final one. Flags set the shell command
// or the embedding/automation modes. Plain arguments fill the file name and then, only under /pt,
// the printer, driver and port in that order; extra arguments are ignored.
void CCommandLineInfo::ParseParam(LPCTSTR lpszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag) {
        if (lstrcmpi(lpszParam, _T("pt")) == 0)
            m_nShellCommand = FilePrintTo;
        else if (lstrcmpi(lpszParam, _T("p")) == 0)
            m_nShellCommand = FilePrint;
        else if (lstrcmpi(lpszParam, _T("Unregister")) == 0 || lstrcmpi(lpszParam, _T("Unregserver")) == 0)
            m_nShellCommand = AppUnregister;
        else if (lstrcmpi(lpszParam, _T("dde")) == 0)
            m_nShellCommand = FileDDE;
        else if (lstrcmpi(lpszParam, _T("Embedding")) == 0) {
            // Started by the system as an embedded server, so no splash screen is shown.
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (lstrcmpi(lpszParam, _T("Automation")) == 0) {
            // An automation launch also suppresses the splash screen.
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        }
    } else {
        // For example, "/pt doc.txt P1 drv port" fills, in turn, the file name "doc.txt", printer
        // "P1", driver "drv" and port "port".
        if (m_strFileName.IsEmpty())
            m_strFileName = lpszParam;
        else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
            m_strPrinterName = lpszParam;
        else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
            m_strDriverName = lpszParam;
        else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
            m_strPortName = lpszParam;
    }
    // These defaults are only settled on the last argument. "app doc.txt" becomes FileOpen, while
    // "app /p doc.txt" stays FilePrint.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    // An embedded or automated launch with no explicit command opens no document, so "app
    // /Embedding" ends with FileNothing.
    if (bLast && (m_bRunEmbedded || m_bRunAutomated) && m_nShellCommand == FileNew) m_nShellCommand = FileNothing;
}

// --- CRecentFileList ---------------------------------------------------------------

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nSize(nSize > 0 ? nSize : 0), m_nMaxDisplayLength(nMaxDispLen), m_arrNames(new CString[nSize > 0 ? nSize : 1]) {
}

// m_arrNames is always allocated (at least one element, even for size 0), so it is always freed
// here.
CRecentFileList::~CRecentFileList() { delete[] m_arrNames; }

// Keeps the newest path at index 0. Paths are stored in full form when they can be expanded, so
// "a.txt" and its full form match as one entry.
void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (m_nSize == 0 || lpszPathName == NULL || *lpszPathName == 0) return;
    TCHAR szFull[MAX_PATH * 2];
    CString strPath;
    // Relative or long paths that cannot be expanded are stored as given.
    if (lstrlen(lpszPathName) < MAX_PATH && AfxFullPath(szFull, lpszPathName))
        strPath = szFull;
    else
        strPath = lpszPathName;
    // The search stops one short of the end. If the path is not found, iMRU is left at the last
    // slot, so the shift drops the oldest entry. For example, with size 4, {A,B,C,D} plus E gives
    // {E,A,B,C}, and {A,B,C,D} plus C gives {C,A,B,D}.
    int iMRU;
    for (iMRU = 0; iMRU < m_nSize - 1; iMRU++) {
        if (m_arrNames[iMRU].CompareNoCase(strPath) == 0) break;
    }
    for (; iMRU > 0; iMRU--) m_arrNames[iMRU] = m_arrNames[iMRU - 1];
    m_arrNames[0] = strPath;
}

// Closes the gap by shifting later entries up and empties the last slot; an index out of range
// does nothing.
void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) return;
    for (int i = nIndex; i < m_nSize - 1; i++) m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
}

// "C:\dir\...\name" fitting nMaxLength characters: the root, "...", and as
// many trailing folders as fit; only the name when even that is too long
// (empty unless bAtLeastName).
static CString AbbreviatePath(const CString& strPath, int nMaxLength, BOOL bAtLeastName) {
    // Paths that already fit are returned unchanged.
    if (strPath.GetLength() <= nMaxLength) return strPath;
    int nName = strPath.ReverseFind('\\');
    CString strName = nName >= 0 ? strPath.Mid(nName + 1) : strPath;
    // the root: "X:\" or "\\server\share\"
    int nRoot = 0;
    // A drive root like "C:\" is 3 characters. For a UNC path, the root runs up to and including
    // the backslash after the share; with no such backslash, nRoot is 0.
    if (strPath.GetLength() >= 3 && strPath[1] == ':' && strPath[2] == '\\')
        nRoot = 3;
    else if (strPath.Left(2) == _T("\\\\")) {
        int n = strPath.Find('\\', 2);
        if (n >= 0) n = strPath.Find('\\', n + 1);
        nRoot = n >= 0 ? n + 1 : 0;
    }
    CString strRoot = strPath.Left(nRoot);
    // 4 covers "..." plus the backslash before the name.
    if (strRoot.GetLength() + 4 + strName.GetLength() > nMaxLength)
        return bAtLeastName ? strName : CString();
    // add trailing folders while they fit
    CString strTail = _T("\\") + strName;
    int nEnd = nName;
    while (nEnd > nRoot) {
        int nStart = strPath.Left(nEnd).ReverseFind('\\');
        if (nStart < nRoot - 1) break;
        CString strTry = strPath.Mid(nStart, nEnd - nStart) + strTail;
        if (strRoot.GetLength() + 3 + strTry.GetLength() > nMaxLength) break;
        strTail = strTry;
        nEnd = nStart;
    }
    return strRoot + _T("...") + strTail;
}

// Returns FALSE for an out-of-range or empty slot, so menu building can stop there. nCurDir is the
// length of lpszCurDir including its trailing backslash.
BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty()) return FALSE;
    const CString& strPath = m_arrNames[nIndex];
    // For "C:\docs\x.txt", nLenDir is 8, and with lpszCurDir "C:\docs\" and nCurDir 8 the name
    // shown is "x.txt". A path with no backslash has nLenDir 0 and never matches.
    int nLenDir = strPath.ReverseFind('\\') + 1;  // the folder part with its backslash
    if (lpszCurDir != NULL && nCurDir > 0 && nLenDir == nCurDir &&
        strPath.Left(nLenDir).CompareNoCase(CString(lpszCurDir, nCurDir)) == 0) {
        strName = strPath.Mid(nLenDir);  // in the current folder: the name alone
    } else if (m_nMaxDisplayLength > 0) {
        strName = AbbreviatePath(strPath, m_nMaxDisplayLength, bAtLeastName);
    } else {
        strName = strPath;
    }
    return TRUE;
}

// Loads entries named by the format with 1-based numbers, e.g. "File1" to "File4" for size 4.
// Missing entries load as empty strings, which mark unused slots.
void CRecentFileList::ReadList() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL) return;
    for (int i = 0; i < m_nSize; i++) {
        CString strEntry;
        strEntry.Format(m_strEntryFormat, i + 1);
        m_arrNames[i] = pApp->GetProfileString(m_strSectionName, strEntry, _T(""));
    }
}

// Deleting the whole section first drops entries beyond the current count, which would otherwise
// come back on the next ReadList.
void CRecentFileList::WriteList() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL) return;
    pApp->WriteProfileString(m_strSectionName, NULL, NULL);  // the old list goes
    for (int i = 0; i < m_nSize; i++) {
        // Empty slots are not written, so their entries stay absent.
        if (m_arrNames[i].IsEmpty()) continue;
        CString strEntry;
        strEntry.Format(m_strEntryFormat, i + 1);
        pApp->WriteProfileString(m_strSectionName, strEntry, m_arrNames[i]);
    }
}

// --- CWinApp -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)  // "Exit" works in every application
END_MESSAGE_MAP()

static LPTSTR DupString(LPCTSTR lpsz) { return lpsz != NULL ? _tcsdup(lpsz) : NULL; }

// Registers itself as the application and as the current thread of the constructing thread,
// remembering the previous application so that the destructor can restore it. It then derives the
// exe name, app name, .INI name and help path from the module file name.
CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(NULL), m_pszRegistryKey(NULL), m_pszProfileName(NULL), m_pszHelpFilePath(NULL),
      m_pszExeName(NULL), m_hInstance(::GetModuleHandle(NULL)), m_hPrevInstance(NULL), m_lpCmdLine(NULL),
      m_nCmdShow(SW_SHOWNORMAL), m_pDocManager(NULL), m_pRecentFileList(NULL), m_hDevMode(NULL), m_hDevNames(NULL),
      m_nNumPreviewPages(0), m_bInitFailed(FALSE), m_pAppBefore(g_pApp) {
    g_pApp = this;
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    pState->m_pCurrentWinThread = this;
    m_hThread = ::GetCurrentThread();
    m_nThreadID = ::GetCurrentThreadId();

    // names from the module
    TCHAR szModule[MAX_PATH * 2];
    // The buffer is reserved short of its end, and the NUL is written by hand because a truncated
    // module name comes back without one.
    DWORD nLen = ::GetModuleFileName(m_hInstance, szModule, MAX_PATH * 2 - 8);
    szModule[nLen] = 0;
    LPTSTR pszName = _tcsrchr(szModule, '\\');
    pszName = pszName != NULL ? pszName + 1 : szModule;
    CString strExe = pszName;
    int nDot = strExe.ReverseFind('.');
    // Strips the extension only when the dot is not the first character, e.g. "app.exe" becomes
    // "app".
    if (nDot > 0) strExe = strExe.Left(nDot);
    m_pszExeName = DupString(strExe);

    CString strTitle;
    // An explicit name wins, then the AFX_IDS_APP_TITLE string, then the exe name.
    if (lpszAppName != NULL)
        m_pszAppName = DupString(lpszAppName);
    else if (strTitle.LoadString(AFX_IDS_APP_TITLE))
        m_pszAppName = DupString(strTitle);
    else
        m_pszAppName = DupString(strExe);

    m_pszProfileName = DupString(strExe + _T(".INI"));
    // For "C:\bin\app.exe" the help path becomes "C:\bin\app.HLP". A dot found only in a folder
    // name lies before pszName and is left alone.
    LPTSTR pszExt = _tcsrchr(szModule, '.');
    if (pszExt != NULL && pszExt > pszName) lstrcpy(pszExt, _T(".HLP"));
    m_pszHelpFilePath = DupString(szModule);
}

// The document manager and MRU list are owned here and deleted. The strings came from _tcsdup and
// are released with free.
CWinApp::~CWinApp() {
    delete m_pDocManager;
    m_pDocManager = NULL;
    delete m_pRecentFileList;
    m_pRecentFileList = NULL;
    free((void*)m_pszAppName);
    free((void*)m_pszRegistryKey);
    free((void*)m_pszProfileName);
    free((void*)m_pszHelpFilePath);
    free((void*)m_pszExeName);
    if (m_hDevMode != NULL) ::GlobalFree(m_hDevMode);
    if (m_hDevNames != NULL) ::GlobalFree(m_hDevNames);
    // Restores the previous application only when this object is still the current one, undoing
    // the constructor's registration.
    if (g_pApp == this) {
        g_pApp = m_pAppBefore;
        AFX_THREAD_STATE* pState = AfxGetThreadState();
        if (pState->m_pCurrentWinThread == this) pState->m_pCurrentWinThread = m_pAppBefore;
    }
}

// Copies WinMain's arguments into the application and makes it current on this thread. It fails
// only when no application object exists.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL) return FALSE;
    pApp->m_hInstance = hInstance;
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    AfxGetThreadState()->m_pCurrentWinThread = pApp;
    return TRUE;
}

// The application object must already exist, normally as a global constructed before WinMain.
// InitApplication runs before InitInstance, and InitInstance is skipped if the first returns
// FALSE.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return -1;
    BOOL bStarted = FALSE;
    try {
        bStarted = pApp->InitApplication() && pApp->InitInstance();
    } catch (CException* e) {
        AfxReportBarrierException(e, NULL);
        e->Delete();
    } catch (...) {
        AfxReportForeignException(NULL);
    }
    if (!bStarted) {
        // A failed start destroys any main window already created and then exits. A zero exit code
        // is turned into 1, so a failed start never reports success.
        if (pApp->m_pMainWnd != NULL && pApp->m_pMainWnd->m_hWnd != NULL) pApp->m_pMainWnd->DestroyWindow();
        pApp->m_bInitFailed = TRUE;
        int nCode = pApp->ExitInstance();
        return nCode != 0 ? nCode : 1;
    }
    // Run's result, from ExitInstance, becomes the process exit code.
    return pApp->Run();
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

// Saves the recent file list and settings before returning the WM_QUIT code.
int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return (int)m_msgCur.wParam;
}

// The application uses the thread's message loop unchanged.
int CWinApp::Run() { return CWinThread::Run(); }

// Idle handling is the thread's, unchanged.
BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

// A message box being opened by DoMessageBox (nested boxes stack).
struct AFX_MESSAGEBOX_CENTERING {
    // The owner the box must belong to before it is centred.
    HWND hWndOwner;
    // Set after the first centring, so later activations of the same box do not move it.
    BOOL bDone;
    // Hook handle needed to pass events on in CallNextHookEx and to unhook afterwards.
    HHOOK hHook;
    // The outer box's record, restored when this box closes, so nested boxes each centre on their
    // own owner.
    AFX_MESSAGEBOX_CENTERING* pPrev;
};
// Innermost box being opened on this thread, or NULL when none is.
static thread_local AFX_MESSAGEBOX_CENTERING* t_pMessageBoxCentering = NULL;

// The box is centred on its owner when it is first activated (it has its
// size then), and kept on the owner's screen.
static LRESULT CALLBACK CenterMessageBoxHook(int nCode, WPARAM wParam, LPARAM lParam) {
    // With no box being opened, the event is not passed on.
    AFX_MESSAGEBOX_CENTERING* pCentering = t_pMessageBoxCentering;
    if (pCentering == NULL) return 0;
    if (nCode == HCBT_ACTIVATE && !pCentering->bDone) {
        HWND hWndBox = (HWND)wParam;
        TCHAR szClass[16] = {};
        ::GetClassName(hWndBox, szClass, 16);
        // Checks the window class and owner so that only the box opened for this owner is moved,
        // not another dialog activated meanwhile.
        if (lstrcmp(szClass, _T("#32770")) == 0 && ::GetWindow(hWndBox, GW_OWNER) == pCentering->hWndOwner) {
            pCentering->bDone = TRUE;
            // A temporary CWnd wraps the handle just for CenterWindow. m_hWnd is cleared before
            // wndBox goes out of scope, so its destructor sees no window.
            CWnd wndBox;
            wndBox.m_hWnd = hWndBox;
            wndBox.CenterWindow(CWnd::FromHandle(pCentering->hWndOwner));
            wndBox.m_hWnd = NULL;
        }
    }
    // The hook must pass every event down the chain, whether or not it acted on it.
    return ::CallNextHookEx(pCentering->hHook, nCode, wParam, lParam);
}

// The help ID is ignored. The app name is the caption and the box is owned by the safe owner when
// there is one; with no owner it is task-modal and not centred.
int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    // owned by the main window, or by the dialog it has open: the box stays
    // in front of them and they wait for it
    HWND hWndOwner = AfxGetSafeHwnd(CWnd::GetSafeOwner(NULL, NULL));
    // When the caller gave no icon, OK and OK/Cancel boxes get the exclamation icon and Yes/No
    // boxes the question icon. Other button sets stay without an icon.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    if (hWndOwner == NULL) return ::MessageBox(NULL, lpszPrompt, m_pszAppName, nType | MB_TASKMODAL);
    // the system centres a box on the screen; ours opens centred on its owner
    AFX_MESSAGEBOX_CENTERING centering = {hWndOwner, FALSE, NULL, t_pMessageBoxCentering};
    t_pMessageBoxCentering = &centering;
    // A thread-local CBT hook. If installation fails, hHook stays NULL and the box simply opens
    // where the system puts it.
    centering.hHook = ::SetWindowsHookEx(WH_CBT, &CenterMessageBoxHook, NULL, ::GetCurrentThreadId());
    // The box disables its owner. Owned by a modeless dialog, the window
    // that owns the dialog (the main window) waits for the box as well: a
    // click there would otherwise put it over the box, which the user could
    // then no longer see nor answer.
    HWND hWndTop = ::GetAncestor(hWndOwner, GA_ROOTOWNER);
    // Only disables a root owner that is distinct from the owner and enabled now, so the re-enable
    // below never turns on a window that was already disabled.
    const BOOL bDisableTop = hWndTop != NULL && hWndTop != hWndOwner && ::IsWindowEnabled(hWndTop);
    if (bDisableTop) ::EnableWindow(hWndTop, FALSE);
    int nResult = ::MessageBox(hWndOwner, lpszPrompt, m_pszAppName, nType);
    // The root owner may have been destroyed while the box was open.
    if (bDisableTop && ::IsWindow(hWndTop)) ::EnableWindow(hWndTop, TRUE);
    if (centering.hHook != NULL) ::UnhookWindowsHookEx(centering.hHook);
    // Unhook first, then restore the outer record, the reverse of the setup order.
    t_pMessageBoxCentering = centering.pPrev;
    return nResult;
}

// --- profile -----------------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    // Once a registry key is set, all profile calls go to the registry. The profile name becomes
    // the app name, so values live under HKCU\Software\<key>\<app name>.
    free((void*)m_pszRegistryKey);
    m_pszRegistryKey = DupString(lpszRegistryKey);
    free((void*)m_pszProfileName);
    m_pszProfileName = DupString(m_pszAppName);
}

// If the string resource is missing, the key is set from an empty string.
void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString strKey;
    strKey.LoadString(nIDRegistryKey);
    SetRegistryKey(strKey);
}

// Opens or creates HKCU\Software\<key>\<profile name>. Returns NULL if any step fails; on success
// the caller must close the returned key.
HKEY CWinApp::GetAppRegistryKey() {
    if (m_pszRegistryKey == NULL || m_pszProfileName == NULL) return NULL;
    HKEY hSoftKey = NULL, hCompanyKey = NULL, hAppKey = NULL;
    DWORD dw;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, _T("Software"), 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS) {
        if (::RegCreateKeyEx(hSoftKey, m_pszRegistryKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                             NULL, &hCompanyKey, &dw) == ERROR_SUCCESS) {
            ::RegCreateKeyEx(hCompanyKey, m_pszProfileName, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                             NULL, &hAppKey, &dw);
            ::RegCloseKey(hCompanyKey);
        }
        ::RegCloseKey(hSoftKey);
    }
    return hAppKey;
}

// Opens or creates the section under the app key and closes the app key itself. The caller closes
// the returned section key.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
    if (lpszSection == NULL) return NULL;
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == NULL) return NULL;
    HKEY hSectionKey = NULL;
    DWORD dw;
    ::RegCreateKeyEx(hAppKey, lpszSection, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, NULL,
                     &hSectionKey, &dw);
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

// In registry mode, only a REG_DWORD of exactly four bytes counts; any other type, a missing value
// or a missing key gives nDefault. In .INI mode the system's own parsing applies.
UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    if (lpszSection == NULL || lpszEntry == NULL) return (UINT)nDefault;
    if (m_pszRegistryKey != NULL) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL) return (UINT)nDefault;
        DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
        LONG lResult = ::RegQueryValueEx(hSecKey, lpszEntry, NULL, &dwType, (LPBYTE)&dwValue, &dwCount);
        ::RegCloseKey(hSecKey);
        if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD)) return (UINT)dwValue;
        return (UINT)nDefault;
    }
    return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

// Always returns a string; a NULL default is treated as empty. Registry mode accepts only REG_SZ
// values.
CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    if (lpszDefault == NULL) lpszDefault = _T("");
    if (lpszSection == NULL || lpszEntry == NULL) return lpszDefault;
    if (m_pszRegistryKey != NULL) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL) return lpszDefault;
        CString strValue;
        DWORD dwType = 0, dwCount = 0;
        // The first query only asks for the size in bytes; the second reads the data into a buffer
        // of that size plus one.
        LONG lResult = ::RegQueryValueEx(hSecKey, lpszEntry, NULL, &dwType, NULL, &dwCount);
        if (lResult == ERROR_SUCCESS && dwType == REG_SZ) {
            // dwCount counts bytes with the NUL; a value may lack it
            LPTSTR pBuf = strValue.GetBuffer((int)dwCount + 1);
            lResult = ::RegQueryValueEx(hSecKey, lpszEntry, NULL, &dwType, (LPBYTE)pBuf, &dwCount);
            pBuf[lResult == ERROR_SUCCESS ? dwCount : 0] = 0;
            strValue.ReleaseBuffer();
        }
        ::RegCloseKey(hSecKey);
        if (lResult == ERROR_SUCCESS && dwType == REG_SZ) return strValue;
        return lpszDefault;
    }
    // .INI file: grow the buffer until the value fits
    for (DWORD nSize = 256;; nSize *= 2) {
        CString strValue;
        DWORD nLen = ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault, strValue.GetBuffer((int)nSize),
                                               nSize, m_pszProfileName);
        strValue.ReleaseBuffer((int)nLen);
        if (nLen < nSize - 1 || nSize >= (1u << 24)) return strValue;
    }
}

// Registry mode stores a REG_DWORD; .INI mode writes the decimal text.
BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    if (lpszSection == NULL || lpszEntry == NULL) return FALSE;
    if (m_pszRegistryKey != NULL) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL) return FALSE;
        DWORD dwValue = (DWORD)nValue;
        LONG lResult = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof(dwValue));
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    // 16 characters hold any 32-bit int in decimal, sign and NUL included.
    TCHAR szT[16];
    wsprintf(szT, _T("%d"), nValue);
    return ::WritePrivateProfileString(lpszSection, lpszEntry, szT, m_pszProfileName);
}

// A NULL entry deletes the whole section and a NULL value deletes one entry. In registry mode,
// deleting something already absent still counts as success.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    if (lpszSection == NULL) return FALSE;
    if (m_pszRegistryKey != NULL) {
        if (lpszEntry == NULL) {
            // the whole section
            HKEY hAppKey = GetAppRegistryKey();
            if (hAppKey == NULL) return FALSE;
            LONG lResult = ::SHDeleteKey(hAppKey, lpszSection);
            ::RegCloseKey(hAppKey);
            return lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND;
        }
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL) return FALSE;
        LONG lResult;
        if (lpszValue == NULL) {
            lResult = ::RegDeleteValue(hSecKey, lpszEntry);
            if (lResult == ERROR_FILE_NOT_FOUND) lResult = ERROR_SUCCESS;
        } else {
            // The size is in bytes and includes the terminating NUL.
            lResult = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                      (DWORD)(lstrlen(lpszValue) + 1) * sizeof(TCHAR));
        }
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

// Capped at 16 entries. Any existing list is dropped and reloaded, and 0 means no recent file list
// at all.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    if (nMaxMRU > 16) nMaxMRU = 16;
    delete m_pRecentFileList;
    m_pRecentFileList = NULL;
    if (nMaxMRU != 0) {
        m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, _T("Recent File List"), _T("File%d"), (int)nMaxMRU);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(_T("Settings"), _T("PreviewPages"), 0);
}

// A zero preview count is not written, so an entry saved earlier stays unchanged.
void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList != NULL) m_pRecentFileList->WriteList();
    if (m_nNumPreviewPages != 0) WriteProfileInt(_T("Settings"), _T("PreviewPages"), (int)m_nNumPreviewPages);
}

// Ignored when LoadStdProfileSettings was not called or was given 0.
void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList != NULL) m_pRecentFileList->Add(lpszPathName);
}

// --- command line ----------------------------------------------------------------------

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    // Index 0 is the program itself. Each argument is passed on with one leading '-' or '/'
    // removed and marked as a flag.
    for (int i = 1; i < __argc; i++) {
        LPCTSTR pszParam = __argv[i];
        BOOL bFlag = FALSE;
        BOOL bLast = (i + 1 == __argc);
        if (pszParam[0] == '-' || pszParam[0] == '/') {
            bFlag = TRUE;
            ++pszParam;
        }
        rCmdInfo.ParseParam(pszParam, bFlag, bLast);
    }
}

// Runs the command chosen by ParseParam. Commands handled nowhere in this switch, such as printing
// or DDE, return FALSE, as do a new-file command that leaves no main window and an open that
// fails.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    BOOL bResult = TRUE;
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A handler routed for ID_FILE_NEW takes precedence over the default OnFileNew.
        if (!OnCmdMsg(ID_FILE_NEW, 0, NULL, NULL)) OnFileNew();
        if (m_pMainWnd == NULL) bResult = FALSE;
        break;
    case CCommandLineInfo::FileOpen:
        if (OpenDocumentFile(rCmdInfo.m_strFileName) == NULL) bResult = FALSE;
        break;
    case CCommandLineInfo::FileNothing:
        break;
    default:
        bResult = FALSE;
        break;
    }
    return bResult;
}

// --- documents ------------------------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // The document manager is created with the first template and owned by the application.
    if (pTemplate == NULL) return;
    if (m_pDocManager == NULL) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager != NULL ? m_pDocManager->GetFirstDocTemplatePosition() : NULL;
}

// Without a manager, or at the end, pos is set to NULL so that iteration loops stop.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    if (m_pDocManager == NULL || pos == NULL) {
        pos = NULL;
        return NULL;
    }
    return m_pDocManager->GetNextDocTemplate(pos);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    return m_pDocManager != NULL ? m_pDocManager->OpenDocumentFile(lpszFileName) : NULL;
}

// With no documents to manage, the answer is that saving may proceed.
BOOL CWinApp::SaveAllModified() { return m_pDocManager != NULL ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    if (m_pDocManager != NULL) m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew() {
    if (m_pDocManager != NULL) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager != NULL) m_pDocManager->OnFileOpen();
}

// Closing the main window goes through its normal close handling rather than quitting directly.
void CWinApp::OnAppExit() {
    if (m_pMainWnd != NULL && m_pMainWnd->m_hWnd != NULL) m_pMainWnd->SendMessage(WM_CLOSE);
}

// The current printer handles go into the dialog and are replaced by the ones it returns, only
// when the user confirms.
void CWinApp::OnFilePrintSetup() {
    PRINTDLG pd = {};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = AfxGetSafeHwnd(CWnd::GetSafeOwner(NULL, NULL));
    pd.hDevMode = m_hDevMode;
    pd.hDevNames = m_hDevNames;
    pd.Flags = PD_PRINTSETUP;
    if (AfxGetSystemCalls().pfnPrintDlg(&pd)) {
        m_hDevMode = pd.hDevMode;
        m_hDevNames = pd.hDevNames;
    }
}

// Opens the help file's index for the main window.
void CWinApp::OnHelp() { WinHelp(0, HELP_INDEX); }

// Always uses the help file path computed in the constructor.
void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    CWnd* pMainWnd = AfxGetMainWnd();
    ::WinHelp(AfxGetSafeHwnd(pMainWnd), m_pszHelpFilePath, nCmd, dwData);
}

// Searches the group resource type, since cursors and icons are stored as groups under their
// names. The resource module is tried before the executable.
HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
    return ::LoadCursor(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    return ::LoadIcon(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
