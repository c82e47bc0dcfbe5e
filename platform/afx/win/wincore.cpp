// wincore.cpp - CWnd: handle maps, creation, subclassing, the window
// procedure with its exception barrier, message dispatch and reflection.
#include "afximpl.h"
#include "afxdlgs.h"
#include <vector>

// --- thread state -------------------------------------------------------------

AFX_THREAD_STATE* AFXAPI AfxGetThreadState() {
    // One state per thread, made on first use and never deleted here.
    static thread_local AFX_THREAD_STATE* s_pState = NULL;
    if (s_pState == NULL) s_pState = new AFX_THREAD_STATE;
    return s_pState;
}

// Makes the given message the thread's current one until the scope ends. The destructor puts the
// saved one back, so Default and GetCurrentMessage inside a reflected handler see the reflected
// message, and the outer handler sees its own again afterwards.
AFX_CURRENT_MSG_SCOPE::AFX_CURRENT_MSG_SCOPE(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    m_saved = pState->m_lastSentMsg;
    pState->m_lastSentMsg.hwnd = hWnd;
    pState->m_lastSentMsg.message = nMsg;
    pState->m_lastSentMsg.wParam = wParam;
    pState->m_lastSentMsg.lParam = lParam;
}

AFX_CURRENT_MSG_SCOPE::~AFX_CURRENT_MSG_SCOPE() { AfxGetThreadState()->m_lastSentMsg = m_saved; }

BOOL AFXAPI AfxIsDispatchTargetAlive(CWnd* pWnd) {
    // Walks the dispatches running on this thread, innermost first, so the innermost frame for the
    // object decides.
    for (AFX_WNDPROC_FRAME* p = AfxGetThreadState()->m_pWndProcFrame; p != NULL; p = p->pPrev) {
        if (p->pWnd == pWnd) return !p->bObjectGone;
    }
    // An object with no running dispatch is taken to be alive.
    return TRUE;
}

// --- the thunks ----------------------------------------------------------------

#define THUNK(name, ...)                                                        \
    LRESULT AFXAPI AfxThunk_##name(CCmdTarget* pT, AFX_PMSG pfn, AFX_CALL& c) { \
        using F = __VA_ARGS__;                                                  \
        CWnd* pW = static_cast<CWnd*>(pT);                                      \
        (void)pW;                                                               \
        F f = reinterpret_cast<F>(pfn);
// Each thunk turns the map entry's generic member pointer back into the handler's real signature,
// unpacks wParam and lParam from the AFX_CALL, and gives the handler's answer as the LRESULT.
// THUNK casts the target to CWnd for window messages, and CMD_THUNK keeps CCmdTarget for commands.
// The macros open the function body and END_THUNK closes it.
#define CMD_THUNK(name, ...)                                                    \
    LRESULT AFXAPI AfxThunk_##name(CCmdTarget* pT, AFX_PMSG pfn, AFX_CALL& c) { \
        using F = __VA_ARGS__;                                                  \
        F f = reinterpret_cast<F>(pfn);
#define END_THUNK }

// Coordinates are signed 16-bit halves, so points left of or above the origin come out negative.
// For example, lParam 0x0005FFFE gives x = -2 and y = 5.
static CPoint PointOf(LPARAM lParam) { return CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)); }

CMD_THUNK(cmd_v, void (CCmdTarget::*)())
    (void)c;
    (pT->*f)();
    // A handler with no result counts as having handled the command.
    return TRUE;
END_THUNK
CMD_THUNK(cmd_bw, BOOL (CCmdTarget::*)(UINT))
    return (pT->*f)(c.nID);
END_THUNK
CMD_THUNK(cmd_vw, void (CCmdTarget::*)(UINT))
    (pT->*f)(c.nID);
    return TRUE;
END_THUNK
CMD_THUNK(cmd_b, BOOL (CCmdTarget::*)())
    (void)c;
    return (pT->*f)();
END_THUNK
CMD_THUNK(cmd_ui, void (CCmdTarget::*)(CCmdUI*))
    CCmdUI* pCmdUI = static_cast<CCmdUI*>(c.pExtra);
    // Without a CCmdUI the entry cannot run and routing goes on.
    if (pCmdUI == NULL) return FALSE;
    // Cleared before the call so that the entry counts as handled unless the handler itself asks
    // for routing to continue.
    pCmdUI->m_bContinueRouting = FALSE;
    (pT->*f)(pCmdUI);
    return !pCmdUI->m_bContinueRouting;
END_THUNK
CMD_THUNK(cmd_notify, void (CCmdTarget::*)(NMHDR*, LRESULT*))
    AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);
    // Notification thunks with no AFX_NOTIFY report "not handled" instead of calling the handler
    // with nothing.
    if (pNotify == NULL) return FALSE;
    (pT->*f)(pNotify->pNMHDR, pNotify->pResult);
    // A handler with no result always handles the notification; the BOOL variants below let the
    // handler decide.
    return TRUE;
END_THUNK
CMD_THUNK(cmd_notify_b, BOOL (CCmdTarget::*)(NMHDR*, LRESULT*))
    AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);
    if (pNotify == NULL) return FALSE;
    // A FALSE from the handler lets the notification go on to the next command target.
    return (pT->*f)(pNotify->pNMHDR, pNotify->pResult);
END_THUNK
CMD_THUNK(cmd_notify_ex, BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*))
    AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);
    if (pNotify == NULL) return FALSE;
    return (pT->*f)(c.nID, pNotify->pNMHDR, pNotify->pResult);
END_THUNK
CMD_THUNK(cmd_notify_r, void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*))
    AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);
    if (pNotify == NULL) return FALSE;
    (pT->*f)(c.nID, pNotify->pNMHDR, pNotify->pResult);
    return TRUE;
END_THUNK

THUNK(lwl, LRESULT (CWnd::*)(WPARAM, LPARAM))
    return (pW->*f)(c.wParam, c.lParam);
END_THUNK
THUNK(vv, void (CWnd::*)())
    (pW->*f)();
    // Window handlers with no result give 0, the usual answer of a handled message.
    return 0;
END_THUNK
THUNK(bv, BOOL (CWnd::*)())
    return (pW->*f)();
END_THUNK
THUNK(wv, UINT (CWnd::*)())
    return (pW->*f)();
END_THUNK
THUNK(is, int (CWnd::*)(LPCREATESTRUCT))
    return (pW->*f)(reinterpret_cast<LPCREATESTRUCT>(c.lParam));
END_THUNK
THUNK(bs, BOOL (CWnd::*)(LPCREATESTRUCT))
    return (pW->*f)(reinterpret_cast<LPCREATESTRUCT>(c.lParam));
END_THUNK
THUNK(bD, BOOL (CWnd::*)(CDC*))
    return (pW->*f)(CDC::FromHandle((HDC)c.wParam));
END_THUNK
THUNK(vwii, void (CWnd::*)(UINT, int, int))
    (pW->*f)((UINT)c.wParam, (short)LOWORD(c.lParam), (short)HIWORD(c.lParam));
    return 0;
END_THUNK
THUNK(vii, void (CWnd::*)(int, int))
    (pW->*f)((short)LOWORD(c.lParam), (short)HIWORD(c.lParam));
    return 0;
END_THUNK
THUNK(vwr, void (CWnd::*)(UINT, LPRECT))
    (pW->*f)((UINT)c.wParam, reinterpret_cast<LPRECT>(c.lParam));
    // Used for WM_SIZING and WM_MOVING, which are answered with TRUE once they are processed.
    return TRUE;
END_THUNK
THUNK(vMMI, void (CWnd::*)(MINMAXINFO*))
    (pW->*f)(reinterpret_cast<MINMAXINFO*>(c.lParam));
    return 0;
END_THUNK
THUNK(vPOS, void (CWnd::*)(WINDOWPOS*))
    (pW->*f)(reinterpret_cast<WINDOWPOS*>(c.lParam));
    return 0;
END_THUNK
THUNK(vCALC, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*))
    // The handler works on the parameters; Default() gives the usual answer.
    (pW->*f)((BOOL)c.wParam, reinterpret_cast<NCCALCSIZE_PARAMS*>(c.lParam));
    return 0;
END_THUNK
THUNK(lp, LRESULT (CWnd::*)(CPoint))
    return (pW->*f)(PointOf(c.lParam));
END_THUNK
THUNK(bb, BOOL (CWnd::*)(BOOL))
    return (pW->*f)((BOOL)c.wParam);
END_THUNK
THUNK(vb, void (CWnd::*)(BOOL))
    (pW->*f)((BOOL)c.wParam);
    return 0;
END_THUNK
THUNK(vbw, void (CWnd::*)(BOOL, UINT))
    (pW->*f)((BOOL)c.wParam, (UINT)c.lParam);
    return 0;
END_THUNK
THUNK(vwWb, void (CWnd::*)(UINT, CWnd*, BOOL))
    (pW->*f)(LOWORD(c.wParam), CWnd::FromHandle((HWND)c.lParam), (BOOL)HIWORD(c.wParam));
    return 0;
END_THUNK
THUNK(vbd, void (CWnd::*)(BOOL, DWORD))
    (pW->*f)((BOOL)c.wParam, (DWORD)c.lParam);
    return 0;
END_THUNK
THUNK(iWww, int (CWnd::*)(CWnd*, UINT, UINT))
    return (pW->*f)(CWnd::FromHandle((HWND)c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
END_THUNK
THUNK(bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT))
    return (pW->*f)(CWnd::FromHandle((HWND)c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
END_THUNK
THUNK(vbWW, void (CWnd::*)(BOOL, CWnd*, CWnd*))
    // An MDI child learns which child loses (wParam) and gains (lParam) activation.
    (pW->*f)((HWND)c.lParam == pW->m_hWnd, CWnd::FromHandle((HWND)c.lParam), CWnd::FromHandle((HWND)c.wParam));
    return 0;
END_THUNK
THUNK(vwp, void (CWnd::*)(UINT, CPoint))
    (pW->*f)((UINT)c.wParam, PointOf(c.lParam));
    return 0;
END_THUNK
THUNK(bwsp, BOOL (CWnd::*)(UINT, short, CPoint))
    return (pW->*f)(LOWORD(c.wParam), (short)HIWORD(c.wParam), PointOf(c.lParam));
END_THUNK
THUNK(vwww, void (CWnd::*)(UINT, UINT, UINT))
    (pW->*f)((UINT)c.wParam, LOWORD(c.lParam), HIWORD(c.lParam));
    return 0;
END_THUNK
THUNK(vW, void (CWnd::*)(CWnd*))
    (pW->*f)(CWnd::FromHandle((HWND)c.wParam));
    return 0;
END_THUNK
THUNK(vt, void (CWnd::*)(UINT_PTR))
    (pW->*f)((UINT_PTR)c.wParam);
    return 0;
END_THUNK
THUNK(vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*))
    (pW->*f)(LOWORD(c.wParam), HIWORD(c.wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle((HWND)c.lParam)));
    return 0;
END_THUNK
THUNK(vww, void (CWnd::*)(UINT, UINT))
    (pW->*f)(LOWORD(c.wParam), HIWORD(c.wParam));
    return 0;
END_THUNK
THUNK(vWp, void (CWnd::*)(CWnd*, CPoint))
    (pW->*f)(CWnd::FromHandle((HWND)c.wParam), PointOf(c.lParam));
    return 0;
END_THUNK
THUNK(vwl, void (CWnd::*)(UINT, LPARAM))
    (pW->*f)((UINT)c.wParam, c.lParam);
    return 0;
END_THUNK
THUNK(lwwM, LRESULT (CWnd::*)(UINT, UINT, CMenu*))
    return (pW->*f)(LOWORD(c.wParam), HIWORD(c.wParam), CMenu::FromHandle((HMENU)c.lParam));
END_THUNK
THUNK(vMwb, void (CWnd::*)(CMenu*, UINT, BOOL))
    (pW->*f)(CMenu::FromHandle((HMENU)c.wParam), LOWORD(c.lParam), (BOOL)HIWORD(c.lParam));
    return 0;
END_THUNK
THUNK(vwwh, void (CWnd::*)(UINT, UINT, HMENU))
    (pW->*f)(LOWORD(c.wParam), HIWORD(c.wParam), (HMENU)c.lParam);
    return 0;
END_THUNK
THUNK(vws, void (CWnd::*)(UINT, LPCTSTR))
    (pW->*f)((UINT)c.wParam, reinterpret_cast<LPCTSTR>(c.lParam));
    return 0;
END_THUNK
THUNK(viSS, void (CWnd::*)(int, LPSTYLESTRUCT))
    (pW->*f)((int)c.wParam, reinterpret_cast<LPSTYLESTRUCT>(c.lParam));
    return 0;
END_THUNK
THUNK(hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT))
    return (LRESULT)(pW->*f)(CDC::FromHandle((HDC)c.wParam), CWnd::FromHandle((HWND)c.lParam),
                             c.nMsg - WM_CTLCOLORMSGBOX);
// The colour code passed to the handler is the message's distance from WM_CTLCOLORMSGBOX. For
// example, WM_CTLCOLORMSGBOX gives 0 and WM_CTLCOLOREDIT gives 1, which are the CTLCOLOR_ values.
END_THUNK
THUNK(hDw, HBRUSH (CWnd::*)(CDC*, UINT))
    return (LRESULT)(pW->*f)(CDC::FromHandle((HDC)c.wParam), (UINT)c.lParam);
// For reflected colour messages the code arrives in lParam, where ReflectChildNotify puts it, and
// wParam still holds the DC.
END_THUNK
THUNK(viDIS, void (CWnd::*)(int, LPDRAWITEMSTRUCT))
    (pW->*f)((int)c.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam));
    // WM_DRAWITEM and WM_MEASUREITEM are answered with TRUE once the item has been handled.
    return TRUE;
END_THUNK
THUNK(viMIS, void (CWnd::*)(int, LPMEASUREITEMSTRUCT))
    (pW->*f)((int)c.wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam));
    return TRUE;
END_THUNK
THUNK(bHELP, BOOL (CWnd::*)(HELPINFO*))
    return (pW->*f)(reinterpret_cast<HELPINFO*>(c.lParam));
END_THUNK

// --- CWnd: construction and handle maps ----------------------------------------

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These objects only wrap the special insert-after values for SetWindowPos. They are never
// attached to the handle map, so destroying them never touches a window.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(NULL), m_nFlags(0), m_pfnSuper(NULL), m_hWndOwner(NULL), m_nModalResult(0) {}

// Stores the handle without registering it in the map. Such an object is not the permanent owner,
// so its destructor leaves the window alone.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_nFlags(0), m_pfnSuper(NULL), m_hWndOwner(NULL), m_nModalResult(0) {}

CWnd::~CWnd() {
    // a dispatch still running for this object must not touch it again
    for (AFX_WNDPROC_FRAME* p = AfxGetThreadState()->m_pWndProcFrame; p != NULL; p = p->pPrev) {
        if (p->pWnd == this) p->bObjectGone = TRUE;
    }
    // Only the permanent owner destroys the window; temporary wrappers and unattached objects
    // leave it alone.
    if (m_hWnd != NULL && AfxGetHandleMaps()->wnd.LookupPermanent(m_hWnd) == this) {
        // the window must not outlive its object
        CWnd::DestroyWindow();
        // When the handle is still set after DestroyWindow, for example because the destruction
        // failed, the map entry is removed anyway so it never points to the freed object.
        if (m_hWnd != NULL) Detach();
    }
}

static CWnd* NewTempWnd(HWND h) {
    // Creates the temporary wrappers that FromHandle keeps until DeleteTempMap.
    CWnd* p = new CWnd;
    p->m_hWnd = h;
    return p;
}
// Clears the handle before a temporary wrapper is deleted, so its destructor finds no window to
// act on.
static void ClearWnd(CWnd* p) { p->m_hWnd = NULL; }

// Gives the permanent object when there is one, or else a temporary wrapper that is freed at idle
// time through DeleteTempMap. A temporary pointer must not be kept past the current message.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) { return AfxGetHandleMaps()->wnd.FromHandle(hWnd, &NewTempWnd); }

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd == NULL ? NULL : AfxGetHandleMaps()->wnd.LookupPermanent(hWnd);
}

void PASCAL CWnd::DeleteTempMap() { AfxGetHandleMaps()->wnd.DeleteTemp(&ClearWnd); }

BOOL CWnd::Attach(HWND hWndNew) {
    // Fails for a NULL handle and for an object that already wraps a window.
    if (hWndNew == NULL || m_hWnd != NULL) return FALSE;
    AFX_HANDLE_MAPS* pMaps = AfxGetHandleMaps();
    if (pMaps->wnd.LookupPermanent(hWndNew) != NULL) return FALSE;  // another object has it
    // A temporary wrapper of the same window stays valid until idle time;
    // lookups find the permanent object first.
    m_hWnd = hWndNew;
    // From here on AfxWndProc can find this object for the window.
    pMaps->wnd.SetPermanent(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    // The window itself is untouched; only the object and the map let go of the handle.
    if (hWnd != NULL) AfxGetHandleMaps()->wnd.RemovePermanent(hWnd, this);
    m_hWnd = NULL;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attaching first puts the object in the map before the procedure is swapped, so the first
    // message that arrives through AfxWndProc already finds it.
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    // Runs while the window still has its old procedure.
    PreSubclassWindow();
    WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    // When the class already uses AfxWndProc, m_pfnSuper stays NULL, so DefWindowProc calls the
    // system default instead of calling back into AfxWndProc forever.
    if (pfnOld != &AfxWndProc) m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWndControl = ::GetDlgItem(AfxGetSafeHwnd(pParent), nID);
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd == NULL) return NULL;
    // The old procedure is put back only if ours is still installed. A procedure put in after ours
    // is left in place, since restoring would cut it out of the chain. The object is detached in
    // either case.
    if (m_pfnSuper != NULL &&
        (WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == &AfxWndProc) {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    }
    m_pfnSuper = NULL;
    return Detach();
}

// --- window classes -----------------------------------------------------------

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass) {
    WNDCLASS wndcls;
    // A class that is already registered counts as success, so registering the same class again is
    // harmless.
    if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &wndcls)) return TRUE;
    return ::RegisterClass(lpWndClass) != 0;
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // Names stay valid for the life of the process: callers keep the pointer.
    static CCriticalSection s_lock;
    static std::vector<char*> s_names;
    HINSTANCE hInst = AfxGetInstanceHandle();
    char szName[128];
    // The name holds the instance, the style and the handles, so equal parameters give the same
    // name and a single registration. Even with three 64-bit pointers the name stays far below the
    // 128-character buffer.
    if (hCursor == NULL && hbrBackground == NULL && hIcon == NULL)
        wsprintf(szName, "Afx:%p:%x", (void*)hInst, nClassStyle);
    else
        wsprintf(szName, "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor, (void*)hbrBackground,
                 (void*)hIcon);
    // The lock covers the list and the registration, so two threads asking for the same class
    // never both register it or both store it.
    CSingleLock lock(&s_lock, TRUE);
    for (char* p : s_names) {
        if (lstrcmp(p, szName) == 0) return p;
    }
    WNDCLASS wc = {};
    wc.style = nClassStyle;
    // The class procedure is the system default. Objects get their messages through the
    // subclassing done by the creation hook.
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = szName;
    // Failure throws before the name is stored, so the list only ever holds registered classes.
    if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
    // A heap copy that is never freed, so every pointer returned stays valid, as the comment above
    // requires.
    char* pName = _strdup(szName);
    s_names.push_back(pName);
    return pName;
}

void AFXAPI AfxInitCommonControls() {
    static LONG s_done = 0;
    // Exactly one caller, on any thread, initialises the controls. Later callers return at once,
    // possibly before that first call has finished.
    if (InterlockedExchange(&s_done, 1) == 0) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES |
                                                     ICC_DATE_CLASSES | ICC_USEREX_CLASSES | ICC_TAB_CLASSES |
                                                     ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
        ::InitCommonControlsEx(&icc);
    }
}

BOOL AFXAPI AfxDeferRegisterClass(LONG fToRegister) {
    // Common-control and coolbar classes come from the common controls library, which registers
    // them all at once.
    if (fToRegister & (AFX_WNDCOMMCTLS_REG | AFX_WNDCOOLBAR_REG)) AfxInitCommonControls();
    if (fToRegister & AFX_WND_REG) {
        WNDCLASS wc = {};
        // The default class for windows created with no class name.
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = AFX_WND_CLASS_NAME;
        if (!AfxRegisterClass(&wc)) return FALSE;
    }
    return TRUE;
}

// --- creation -------------------------------------------------------------------

static LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Acts only when an object is waiting. It is given to the first window created after
    // AfxHookWindowCreate, which is the one CreateWindowEx is making, because its HCBT_CREATEWND
    // arrives before any message of its own.
    if (code == HCBT_CREATEWND && pState->m_pWndInit != NULL) {
        CWnd* pWndInit = pState->m_pWndInit;
        HWND hWnd = (HWND)wParam;
        // Exceptions are caught here, because they must not unwind through the system's hook call.
        try {
            if (pWndInit->Attach(hWnd)) {
                pWndInit->PreSubclassWindow();
                WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
                // As in SubclassWindow, a class that already uses AfxWndProc leaves m_pfnSuper
                // NULL.
                if (pfnOld != &AfxWndProc) pWndInit->m_pfnSuper = pfnOld;
            }
        } catch (CException* e) {
            AfxReportBarrierException(e, NULL);
        } catch (...) {
            AfxReportForeignException(NULL);
        }
        // Cleared in every case, so no later window can take the object and AfxUnhookWindowCreate
        // sees that creation reached the hook.
        pState->m_pWndInit = NULL;
    }
    // Other CBT hooks on the thread still see every event.
    return ::CallNextHookEx(pState->m_hHookOldCbtFilter, code, wParam, lParam);
}

void AFXAPI AfxHookWindowCreate(CWnd* pWnd) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_hHookOldCbtFilter == NULL) {
        // installed once per thread and kept, as creations nest
        pState->m_hHookOldCbtFilter =
            ::SetWindowsHookEx(WH_CBT, &AfxCbtFilterHook, NULL, ::GetCurrentThreadId());
        // Without the hook the object could not be tied to its window, so creation cannot go on.
        if (pState->m_hHookOldCbtFilter == NULL) AfxThrowMemoryException();
    }
    pState->m_pWndInit = pWnd;
}

// FALSE means the creation never reached the hook. The pending object is cleared so that an
// unrelated later window cannot take it. The hook itself stays installed.
BOOL AFXAPI AfxUnhookWindowCreate() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pWndInit != NULL) {
        pState->m_pWndInit = NULL;
        return FALSE;  // no window took the object
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == NULL) {
        // The default class is registered on first need.
        if (!AfxDeferRegisterClass(AFX_WND_REG)) return FALSE;
        cs.lpszClass = AFX_WND_CLASS_NAME;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // An object that already wraps a window cannot create a second one.
    if (m_hWnd != NULL) return FALSE;
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // PostNcDestroy runs even though no window ever existed, so objects that delete themselves
        // there, like views, are still freed.
        PostNcDestroy();
        return FALSE;
    }
    // Set immediately before CreateWindowEx, so the object is attached from the first message on
    // and sees WM_NCCREATE and WM_CREATE.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // When the hook did run but creation still failed, for example because OnCreate returned -1,
    // the window's destroy messages have already gone through the object and hWnd is NULL, so
    // FALSE is returned below.
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();  // no window ever took the object
        return FALSE;
    }
    return hWnd != NULL;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // The rectangle becomes position plus size. For example, (10,20)-(110,70) gives width 100 and
    // height 50.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void* pContext) {
    // Create always makes a child window.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == NULL) return FALSE;
    HWND hWnd = m_hWnd;
    // Copies are kept because the object may be deleted inside ::DestroyWindow. pThis is used
    // again only when the map still points at it, which means it still exists.
    CWnd* pThis = this;
    // The object sees WM_DESTROY and WM_NCDESTROY through our procedure,
    // also when another one was put before it and passes the messages on
    // (a tooltip's subclass does). It may be deleted from here on
    // (PostNcDestroy).
    const BOOL bResult = ::DestroyWindow(hWnd);
    // Still mapped to the dead window: no procedure brought the messages to
    // the object (a foreign window, or one that does not pass them on).
    if (!::IsWindow(hWnd) && FromHandlePermanent(hWnd) == pThis) pThis->Detach();
    return bResult;
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

// --- the window procedure and its barrier ----------------------------------------

WNDPROC AFXAPI AfxGetAfxWndProc() { return &AfxWndProc; }

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A window using AfxWndProc with no permanent object, such as one that was detached, gets the
    // system default behaviour.
    if (pWnd == NULL) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

static LRESULT BarrierResult(const MSG& msg) {
    // After an exception, -1 makes the window creation fail. Validating a painted window stops the
    // system from sending WM_PAINT again and again. Every other message gets 0.
    if (msg.message == WM_CREATE) return -1;
    if (msg.message == WM_PAINT) ::ValidateRect(msg.hwnd, NULL);
    return 0;
}

// Dialogs and property sheets open centred on their owner, unless their
// template or their WM_INITDIALOG placed them (or made them visible): only a
// hidden top-level dialog that stayed where the system put it moves.
static void AfxPostInitDialog(CWnd* pWnd, const RECT& rectBefore, DWORD dwStyleBefore) {
    // A child, or a window already visible before WM_INITDIALOG, is never moved.
    if (dwStyleBefore & (WS_VISIBLE | WS_CHILD)) return;
    if (pWnd->GetStyle() & (WS_VISIBLE | WS_CHILD)) return;
    RECT rect;
    ::GetWindowRect(pWnd->m_hWnd, &rect);
    // A window that WM_INITDIALOG moved is left where it was put.
    if (rect.left != rectBefore.left || rect.top != rectBefore.top) return;
    // A dialog is centred only when CheckAutoCenter agrees, a property sheet always, and any other
    // window never.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CDialog))) {
        if (!static_cast<CDialog*>(pWnd)->CheckAutoCenter()) return;
    } else if (!pWnd->IsKindOf(RUNTIME_CLASS(CPropertySheet))) {
        return;
    }
    pWnd->CenterWindow();
}

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = nMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // Saved and restored around the call, so a message sent from inside a handler does not leave
    // Default working on the wrong message afterwards.
    MSG msgSaved = pState->m_lastSentMsg;
    pState->m_lastSentMsg = msg;
    // The frame lives on this stack and is linked into the thread's list. The CWnd destructor
    // marks it when the object is deleted during the call.
    AFX_WNDPROC_FRAME frame = {pWnd, FALSE, pState->m_pWndProcFrame};
    pState->m_pWndProcFrame = &frame;

    // a dialog that its WM_INITDIALOG does not place is centred afterwards
    RECT rectBeforeInit = {};
    DWORD dwStyleBeforeInit = 0;
    // The position and style before WM_INITDIALOG are kept so that AfxPostInitDialog can tell
    // whether the handler placed the window itself.
    if (nMsg == WM_INITDIALOG) {
        ::GetWindowRect(hWnd, &rectBeforeInit);
        dwStyleBeforeInit = (DWORD)::GetWindowLong(hWnd, GWL_STYLE);
    }

    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
        // WM_INITDIALOG may have destroyed the dialog or handed its handle to another object, so
        // the centring only happens when the same object still owns a live window.
        if (nMsg == WM_INITDIALOG && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pWnd)
            AfxPostInitDialog(pWnd, rectBeforeInit, dwStyleBeforeInit);
    } catch (CException* e) {
        CWinThread* pThread = AfxGetThread();
        try {
            // The thread decides the result for an exception. With no thread, the barrier result
            // is used and the error is reported here.
            lResult = pThread != NULL ? pThread->ProcessWndProcException(e, &msg) : BarrierResult(msg);
            if (pThread == NULL) AfxReportBarrierException(e, &msg);
        } catch (...) {
            lResult = BarrierResult(msg);
        }
        // The caught exception is deleted on every path.
        e->Delete();
    } catch (...) {
        // Exceptions of any other type get a generic message and the barrier result; none of them
        // passes into the system.
        AfxReportForeignException(&msg);
        lResult = BarrierResult(msg);
    }

    // Restored after the catch blocks, so the thread state is correct whether the handler returned
    // or threw.
    pState->m_pWndProcFrame = frame.pPrev;
    pState->m_lastSentMsg = msgSaved;

    // An object whose handler did not call CWnd::OnNcDestroy would keep a
    // dead handle in the map: finish the detaching here.
    if (nMsg == WM_NCDESTROY && !frame.bObjectGone && CWnd::FromHandlePermanent(hWnd) == pWnd) {
        // The window is gone, so there is nothing to put the old procedure back into; it is only
        // forgotten.
        pWnd->m_pfnSuper = NULL;
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }
    return lResult;
}

CString AFXAPI AfxLoadLayerString(UINT nID, LPCTSTR lpszFallback) {
    CString str;
    // When the resource string is missing, the given text is used instead.
    if (!str.LoadString(nID)) str = lpszFallback;
    return str;
}

void AFXAPI AfxReportBarrierException(CException* e, const MSG* pMsg) {
    // NULL and user exceptions bring no message box.
    if (e == NULL || e->IsKindOf(RUNTIME_CLASS(CUserException))) return;  // the user was told already
    TCHAR szMessage[512];
    // A failure inside a WM_COMMAND is reported as a failed command, and any other failure as an
    // internal error.
    UINT nID = (pMsg != NULL && pMsg->message == WM_COMMAND) ? AFX_IDP_COMMAND_FAILURE : AFX_IDP_INTERNAL_FAILURE;
    // The exception's own text is preferred over the generic one.
    if (e->GetErrorMessage(szMessage, sizeof(szMessage)))
        AfxMessageBox(szMessage, MB_ICONEXCLAMATION);
    else if (nID == AFX_IDP_COMMAND_FAILURE)
        AfxMessageBox(AfxLoadLayerString(nID, _T("Command failed.")), MB_ICONEXCLAMATION);
    else
        AfxMessageBox(AfxLoadLayerString(nID, _T("An unexpected error occurred.")), MB_ICONEXCLAMATION);
}

void AFXAPI AfxReportForeignException(const MSG* pMsg) {
    UINT nID = (pMsg != NULL && pMsg->message == WM_COMMAND) ? AFX_IDP_COMMAND_FAILURE : AFX_IDP_INTERNAL_FAILURE;
    // The report may itself throw. That is swallowed so that this function never throws from
    // inside an exception handler.
    try {
        AfxMessageBox(AfxLoadLayerString(nID, nID == AFX_IDP_COMMAND_FAILURE ? _T("Command failed.")
                                                                          : _T("An unexpected error occurred.")),
                      MB_ICONEXCLAMATION);
    } catch (...) {
    }
}

const MSG* PASCAL CWnd::GetCurrentMessage() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Time and position come from the last message taken from the queue, not from the sent
    // message. They are filled in on each call.
    pState->m_lastSentMsg.time = ::GetMessageTime();
    DWORD dwPos = ::GetMessagePos();
    pState->m_lastSentMsg.pt.x = (short)LOWORD(dwPos);
    pState->m_lastSentMsg.pt.y = (short)HIWORD(dwPos);
    // Points into the thread state, so the contents change with the next dispatch on this thread.
    return &pState->m_lastSentMsg;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) {
        // a handler may have deleted this object
        if (AfxIsDispatchTargetAlive(this)) lResult = DefWindowProc(message, wParam, lParam);
    }
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // For a subclassed window the message goes to the procedure that was there before ours;
    // otherwise it goes to the system default.
    if (m_pfnSuper != NULL) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // The current message is the one AfxCallWndProc or AFX_CURRENT_MSG_SCOPE set, so the handler's
    // unpacked arguments are ignored and the original wParam and lParam are passed on.
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// The entry of the map chain for a plain window message.
static const AFX_MSGMAP_ENTRY* FindWndMsgEntry(const AFX_MSGMAP* pMap, UINT message) {
    // Walks from the derived map to its bases, so the first match wins and a derived entry hides a
    // base entry for the same message.
    for (; pMap != NULL; pMap = pMap->pfnGetBaseMap != NULL ? pMap->pfnGetBaseMap() : NULL) {
        // Each map's entries end with one whose thunk is NULL.
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfnThunk != NULL; e++) {
            if (e->pnRegisteredMessage != NULL) {
                // Registered-message entries match only values from 0xC000 up, the range
                // RegisterWindowMessage returns.
                if (message >= 0xC000 && *e->pnRegisteredMessage == message) return e;
            } else if (e->nMessage == message && e->nCode == 0 && e->nID == 0 && e->nLastID == 0) {
                return e;
            }
        }
        if (pMap->pfnGetBaseMap == NULL) break;
    }
    return NULL;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    switch (message) {
    case WM_COMMAND:
        // A handled WM_COMMAND is answered with 1. An unhandled one goes to the default procedure
        // without a map lookup.
        if (OnCommand(wParam, lParam)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // A notification with no sender window is left to the default procedure.
        if (pNMHDR != NULL && pNMHDR->hwndFrom != NULL && OnNotify(wParam, lParam, &lResult)) {
            *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }
    case WM_DRAWITEM: {
        LPDRAWITEMSTRUCT p = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        // Menu items are excluded because their hwndItem is not a control window. A control that
        // draws itself answers TRUE.
        if (p != NULL && p->CtlType != ODT_MENU && ReflectChildMsg(p->hwndItem, message, wParam, lParam, &lResult)) {
            *pResult = TRUE;
            return TRUE;
        }
        break;
    }
    case WM_MEASUREITEM: {
        LPMEASUREITEMSTRUCT p = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        if (p != NULL && p->CtlType != ODT_MENU) {
            // WM_MEASUREITEM carries no window handle, so the control is found by its ID.
            HWND hWndChild = ::GetDlgItem(m_hWnd, p->CtlID);
            if (hWndChild != NULL && ReflectChildMsg(hWndChild, message, wParam, lParam, &lResult)) {
                *pResult = TRUE;
                return TRUE;
            }
        }
        break;
    }
    case WM_COMPAREITEM: {
        LPCOMPAREITEMSTRUCT p = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam);
        if (p != NULL && ReflectChildMsg(p->hwndItem, message, wParam, lParam, &lResult)) {
            *pResult = lResult;
            return TRUE;
        }
        break;
    }
    case WM_DELETEITEM: {
        LPDELETEITEMSTRUCT p = reinterpret_cast<LPDELETEITEMSTRUCT>(lParam);
        if (p != NULL && ReflectChildMsg(p->hwndItem, message, wParam, lParam, &lResult)) {
            *pResult = TRUE;
            return TRUE;
        }
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lParam 0 means the window's own scroll bars, which are not reflected. When no control
        // takes the message, it falls through to the map below.
        if (lParam != 0 && ReflectChildMsg((HWND)lParam, message, wParam, lParam, &lResult)) {
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        BOOL bHandled = FALSE;
        lResult = OnCtlColorMsg(message, wParam, lParam, &bHandled);
        if (bHandled) *pResult = lResult;
        // Colour messages never reach the map lookup below; OnCtlColorMsg alone decides them.
        return bHandled;
    }
    default:
        break;
    }
    // Everything else, including owner-draw and scroll messages that no control took, is looked up
    // in the map chain.
    const AFX_MSGMAP_ENTRY* pEntry = FindWndMsgEntry(GetMessageMap(), message);
    if (pEntry == NULL) return FALSE;
    AFX_CALL call = {message, wParam, lParam, 0, 0, NULL};
    // After the handler this object may be gone: only the result is written.
    *pResult = pEntry->pfnThunk(this, pEntry->pfn, call);
    return TRUE;
}

LRESULT CWnd::OnCtlColorMsg(UINT message, WPARAM wParam, LPARAM lParam, BOOL* pbHandled) {
    LRESULT lResult = 0;
    // the control first (ON_WM_CTLCOLOR_REFLECT)
    if (lParam != 0 && (HWND)lParam != m_hWnd && ReflectChildMsg((HWND)lParam, message, wParam, lParam, &lResult) &&
        lResult != 0) {
        *pbHandled = TRUE;
        return lResult;
    }
    // The parent's single ON_WM_CTLCOLOR entry serves all seven colour messages.
    const AFX_MSGMAP_ENTRY* pEntry = FindWndMsgEntry(GetMessageMap(), WM_CTLCOLOR);
    if (pEntry == NULL) {
        *pbHandled = FALSE;
        return 0;
    }
    // Once an entry exists the message counts as handled, even if the handler returns a NULL
    // brush.
    AFX_CALL call = {message, wParam, lParam, 0, 0, NULL};
    *pbHandled = TRUE;
    return pEntry->pfnThunk(this, pEntry->pfn, call);
}

// --- commands, notifications, reflection -------------------------------------

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl == NULL) {
        // a menu or accelerator command: dropped when it has become disabled
        if (nID == 0) return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        // The command's enabled state is asked first, through CN_UPDATE_COMMAND_UI with a
        // CTestCmdUI.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, NULL);
        // A command that has become disabled is swallowed: it counts as handled, so it does not
        // reach the default procedure either.
        if (!state.m_bEnabled) return TRUE;
        nCode = CN_COMMAND;
    } else {
        // control notifications go to the control first
        LRESULT lResult = 0;
        // A control that handles its own notification ends the routing here.
        if (ReflectChildMsg(hWndCtrl, WM_COMMAND, wParam, lParam, &lResult)) return TRUE;
        // and are not dispatched while UpdateData exchanges this window's data
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // OnWndMsg has checked that the header and its sender are present before calling this.
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)pNMHDR->idFrom;
    int nCode = pNMHDR->code;
    if (ReflectChildMsg(hWndCtrl, WM_NOTIFY, 0, lParam, pResult)) return TRUE;
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
    AFX_NOTIFY notify;
    notify.pResult = pResult;
    notify.pNMHDR = pNMHDR;
    // The code is packed as MAKELONG(notification code, WM_NOTIFY), so notification entries never
    // match command entries with the same ID. For example, NM_CLICK (-2) becomes 0xFFFE in the low
    // word.
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, NULL);
}

BOOL PASCAL CWnd::ReflectChildMsg(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Only children with a permanent object can take a reflected message; windows with no object
    // get nothing.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == NULL) return FALSE;
    LRESULT lResult = 0;
    // A local result lets OnChildNotify always write its answer.
    if (pResult == NULL) pResult = &lResult;
    // While the child handles the message it is the current one, so the child's Default and
    // GetCurrentMessage see the reflected message. The parent's message is back once this returns.
    AFX_CURRENT_MSG_SCOPE scope(hWndChild, message, wParam, lParam);
    return pWnd->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    // Reflects the message being dispatched now, unchanged, to the child.
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return ReflectChildMsg(hWndChild, msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // Reflected messages are offset by WM_REFLECT_BASE and looked up in the child's own map,
        // through the non-virtual CWnd::OnWndMsg, so no override of OnWndMsg runs. The offset
        // values do not match the switch cases there, so they go straight to the map lookup.
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // Reflected commands use ID 0 and the code MAKELONG(notification code, WM_REFLECT_BASE +
        // WM_COMMAND), so only ON_CONTROL_REFLECT-style entries match.
        if (CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), NULL, NULL)) {
            if (pResult != NULL) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify;
        notify.pResult = pResult;
        notify.pNMHDR = pNMHDR;
        // Same packing as OnNotify, with the reflected message number in the high word.
        return CWnd::OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, NULL);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The child's ON_WM_CTLCOLOR_REFLECT entry. The colour code goes in lParam, where the
        // reflected colour thunk reads it.
        const AFX_MSGMAP_ENTRY* pEntry = FindWndMsgEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR);
        if (pEntry == NULL) return FALSE;
        AFX_CALL call = {WM_REFLECT_BASE + WM_CTLCOLOR, wParam, (LPARAM)(message - WM_CTLCOLORMSGBOX), 0, 0, NULL};
        LRESULT lResult = pEntry->pfnThunk(this, pEntry->pfn, call);
        if (lResult == 0) return FALSE;  // the parent decides
        *pResult = lResult;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // CWnd adds nothing of its own; the routing is done in CCmdTarget.
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- destruction ------------------------------------------------------------------

void CWnd::OnNcDestroy() {
    HWND hWnd = m_hWnd;
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL) {
        // When the main window ends, only the application's own thread posts the quit message, but
        // every thread forgets its main window.
        if (pThread->m_pMainWnd == this) {
            // the end of the main window ends the application's loop
            if (pThread == (CWinThread*)AfxGetApp()) AfxPostQuitMessage(0);
            pThread->m_pMainWnd = NULL;
        }
        // The thread must not keep a pointer to this object after the destroy.
        if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = NULL;
    }
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The cached hit-test result is cleared so that it no longer refers to this object.
    if (pState->m_pLastHit == this) {
        pState->m_pLastHit = NULL;
        pState->m_nLastHit = -1;
    }
    // The window leaves the idle-update list before it goes.
    AfxRemoveIdleUpdateWindow(this);
    // Runs before the procedure is put back, so the procedure that was there before ours also sees
    // WM_NCDESTROY.
    Default();
    // As in UnsubclassWindow, the old procedure is restored only while ours is still the one
    // installed.
    if (m_pfnSuper != NULL && (WNDPROC)::GetWindowLongPtr(hWnd, GWLP_WNDPROC) == &AfxWndProc)
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    // Detached before PostNcDestroy, so a deleted object is never left in the map. AfxCallWndProc
    // then finds the handle unmapped and skips its own cleanup.
    Detach();
    PostNcDestroy();  // may delete this object
}

// --- descendants and pre-translation ---------------------------------------------

void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm) {
    // The children are listed first: a handler may create or destroy windows.
    std::vector<HWND> children;
    // Snapshot of the direct children in Z order, top first.
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != NULL; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
        children.push_back(hWndChild);
    for (HWND hWndChild : children) {
        // Skips children destroyed by a handler for an earlier sibling.
        if (!::IsWindow(hWndChild)) continue;
        if (bOnlyPerm) {
            CWnd* pWnd = FromHandlePermanent(hWndChild);
            // With bOnlyPerm, only children with an object get the message, and it is dispatched
            // directly instead of through SendMessage.
            if (pWnd != NULL) AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessage(hWndChild, message, wParam, lParam);
        }
        // Descends only into children that still exist and have children of their own.
        if (bDeep && ::IsWindow(hWndChild) && ::GetTopWindow(hWndChild) != NULL)
            SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    // Walks from the message's window up through its parents and gives each window that has an
    // object a chance to translate the message.
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        // hWndStop is itself included before the walk stops. The walk also ends when a window was
        // destroyed during translation, and when hWndStop is not an ancestor it goes on to the
        // top.
        if (hWnd == hWndStop || !::IsWindow(hWnd)) break;
    }
    return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
    // Only keyboard and mouse messages are offered to the dialog manager.
    if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
        (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, lpMsg);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    // With tooltips enabled, every message is shown to the tooltip filter, but it is never
    // reported as translated.
    if (m_nFlags & WF_TOOLTIPS) FilterToolTipMessage(pMsg);
    return FALSE;
}

// --- relations --------------------------------------------------------------------

CWnd* CWnd::GetOwner() const {
    // An explicit owner wins over the parent. The owner object may be a temporary wrapper.
    return m_hWndOwner != NULL ? FromHandle(m_hWndOwner) : GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = AfxGetSafeHwnd(pOwnerWnd); }

BOOL CWnd::IsFrameWnd() const { return FALSE; }

CFrameWnd* CWnd::GetParentFrame() const {
    if (m_hWnd == NULL) return NULL;
    // The nearest ancestor that has an object and reports itself a frame. Ancestors with no object
    // are passed over.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->IsFrameWnd()) return (CFrameWnd*)pWnd;
    }
    return NULL;
}

static HWND ParentOrOwner(HWND hWnd) {
    // Child windows follow their parent, and top-level windows their owner.
    if (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}

CWnd* CWnd::GetTopLevelParent() const {
    if (m_hWnd == NULL) return NULL;
    HWND hWnd = m_hWnd;
    // Climbs until a window has no parent or owner left; a window without either is its own
    // top-level parent.
    for (HWND hWndT; (hWndT = ParentOrOwner(hWnd)) != NULL;) hWnd = hWndT;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelOwner() const {
    if (m_hWnd == NULL) return NULL;
    HWND hWnd = m_hWnd;
    // Owners only: a child's chain ends at once, so its own object is returned.
    for (HWND hWndT; (hWndT = ::GetWindow(hWnd, GW_OWNER)) != NULL;) hWnd = hWndT;
    return FromHandle(hWnd);
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (m_hWnd == NULL) return NULL;
    // A frame starts from itself; any other window starts from its nearest frame.
    CFrameWnd* pFrame = IsFrameWnd() ? (CFrameWnd*)const_cast<CWnd*>(this) : GetParentFrame();
    if (pFrame != NULL) {
        // The non-virtual CWnd::GetParentFrame is used. Climbing to the outermost frame gives, for
        // example, the main frame for a view inside an MDI child.
        for (CFrameWnd* pTemp; (pTemp = pFrame->CWnd::GetParentFrame()) != NULL;) pFrame = pTemp;
    }
    return pFrame;
}

// --- thin wrappers with some logic -----------------------------------------------

// The style word at nStyleOffset (GWL_STYLE or GWL_EXSTYLE) changed; FALSE
// when it already was so. A nonzero nFlags also tells the window (frame
// changes and the like) through SetWindowPos.
static BOOL ModifyStyleWord(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = (DWORD)::GetWindowLong(hWnd, nStyleOffset);
    // Example: style 0x50000000 with WS_VISIBLE (0x10000000) removed and nothing added gives
    // 0x40000000, so the style is written and TRUE is returned.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle) return FALSE;
    ::SetWindowLong(hWnd, nStyleOffset, (LONG)dwNewStyle);
    // The window is told of the change only when nFlags asks for it, for example with
    // SWP_FRAMECHANGED after a border style changes.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleWord(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleWord(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::GetWindowText(CString& rString) const {
    // The buffer holds nLen characters, and the count passed includes the terminator.
    // ReleaseBuffer trims the string if the text turned out shorter.
    int nLen = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // A missing item leaves the string empty and returns 0.
    rString.Empty();
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd == NULL) return 0;
    int nLen = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    // The first checked button in the inclusive range, or 0 when none is checked.
    for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++) {
        if (IsDlgButtonChecked(nID)) return nID;
    }
    return 0;
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, (pMenu != NULL ? pMenu->m_hMenu : NULL)); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A NULL insert-after is passed as NULL. The placeholders wndTop, wndBottom, wndTopMost and
    // wndNoTopMost pass their special values.
    HWND hWndAfter = pWndInsertAfter == NULL ? NULL : pWndInsertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, hWndAfter, x, y, cx, cy, nFlags);
}

// The RECT is treated as two POINTs, top-left and bottom-right, each converted separately.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD dwExStyle = GetExStyle();
    // An adjust type of 0 leaves the client edge out of the calculation.
    if (nAdjustType == 0) dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = AfxGetSafeHwnd(pAlternateOwner);
    // By default a child is centred on its parent and a top-level window on its owner.
    if (hWndCenter == NULL) hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    RECT rcDlg;
    ::GetWindowRect(m_hWnd, &rcDlg);
    RECT rcArea, rcCenter;
    // A top-level window is kept inside the work area of the nearest monitor. It is centred on the
    // work area when there is no owner, or the owner is hidden or minimised.
    if (!(dwStyle & WS_CHILD)) {
        MONITORINFO mi = {sizeof(mi)};
        HMONITOR hMon = ::MonitorFromWindow(hWndCenter != NULL ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        ::GetMonitorInfo(hMon, &mi);
        rcArea = mi.rcWork;
        if (hWndCenter == NULL || !::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter))
            rcCenter = rcArea;
        else
            ::GetWindowRect(hWndCenter, &rcCenter);
    } else {
        // A child stays inside its parent's client area. The centre window's client rectangle is
        // mapped into the parent's coordinates so that both rectangles share one origin.
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, (POINT*)&rcCenter, 2);
    }
    int cx = rcDlg.right - rcDlg.left, cy = rcDlg.bottom - rcDlg.top;
    // Example: a centre rectangle from 0 to 800 and a width of 300 give x = 400 - 150 = 250.
    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    // The right and bottom edges are clamped first, so a window larger than the area ends up at
    // its left and top edges.
    if (x + cx > rcArea.right) x = rcArea.right - cx;
    if (x < rcArea.left) x = rcArea.left;
    if (y + cy > rcArea.bottom) y = rcArea.bottom - cy;
    if (y < rcArea.top) y = rcArea.top;
    // The -1 sizes are ignored because of SWP_NOSIZE.
    SetWindowPos(NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Timers with a procedure: the procedure runs inside the barrier.
namespace {
// One entry per timer, keyed by window and timer ID, since different windows may use the same ID.
struct TimerKey {
    HWND hWnd;
    UINT_PTR nID;
    bool operator==(const TimerKey& o) const { return hWnd == o.hWnd && nID == o.nID; }
};
struct TimerKeyHash {
    // The two hashes are combined with XOR.
    size_t operator()(const TimerKey& k) const { return std::hash<void*>()(k.hWnd) ^ std::hash<UINT_PTR>()(k.nID); }
};
typedef void(CALLBACK* TIMERPROC_T)(HWND, UINT, UINT_PTR, DWORD);
// Per thread: the timer procedure runs on the thread that set the timer, so it finds its own map.
// The map is allocated on first use and never freed here.
thread_local std::unordered_map<TimerKey, TIMERPROC_T, TimerKeyHash>* t_pTimers = NULL;
}  // namespace

static void CALLBACK AfxTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime) {
    // Timers not set through CWnd::SetTimer with a procedure are ignored.
    if (t_pTimers == NULL) return;
    auto it = t_pTimers->find(TimerKey{hWnd, nIDEvent});
    if (it == t_pTimers->end()) return;
    TIMERPROC_T pfn = it->second;
    // The MSG exists only for the reports below. As a WM_TIMER it gets the internal-failure text.
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = WM_TIMER;
    msg.wParam = nIDEvent;
    // Exceptions stop here and never unwind through the system's timer dispatch.
    try {
        pfn(hWnd, nMsg, nIDEvent, dwTime);
    } catch (CException* e) {
        AfxReportBarrierException(e, &msg);
        e->Delete();
    } catch (...) {
        AfxReportForeignException(&msg);
    }
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
    // Without a procedure the window receives WM_TIMER, which goes through AfxWndProc and its
    // barrier.
    if (lpfnTimer == NULL) return ::SetTimer(m_hWnd, nIDEvent, nElapse, NULL);
    if (t_pTimers == NULL) t_pTimers = new std::unordered_map<TimerKey, TIMERPROC_T, TimerKeyHash>;
    UINT_PTR nResult = ::SetTimer(m_hWnd, nIDEvent, nElapse, &AfxTimerProc);
    // For a window the system keeps our ID. With no window it picks an ID of its own, returns it
    // and passes it to the callback, so that ID is the key. Setting a timer again under the same
    // key replaces the procedure.
    if (nResult != 0) (*t_pTimers)[TimerKey{m_hWnd, m_hWnd != NULL ? nIDEvent : nResult}] = lpfnTimer;
    return nResult;
}

// --- scroll bars ---------------------------------------------------------------------

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return NULL; }

int CWnd::GetScrollPos(int nBar) const {
    // The base GetScrollBarCtrl returns NULL, so the window's own bars are used unless a derived
    // class supplies a scroll-bar control, which is then addressed as SB_CTL.
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return ::GetScrollPos(reinterpret_cast<CWnd*>(pBar)->m_hWnd, SB_CTL);
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return ::SetScrollPos(reinterpret_cast<CWnd*>(pBar)->m_hWnd, SB_CTL, nPos, bRedraw);
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        ::GetScrollRange(reinterpret_cast<CWnd*>(pBar)->m_hWnd, SB_CTL, lpMinPos, lpMaxPos);
    else
        ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        ::SetScrollRange(reinterpret_cast<CWnd*>(pBar)->m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
    else
        ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    // cbSize is filled in for the caller.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    HWND hWnd = m_hWnd;
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar)) {
        hWnd = reinterpret_cast<CWnd*>(pBar)->m_hWnd;
        nBar = SB_CTL;
    }
    ::SetScrollInfo(hWnd, nBar, lpScrollInfo, bRedraw);
    // TRUE is returned whatever the system call does.
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    // Only the fields named in nMask are filled.
    lpScrollInfo->fMask = nMask;
    HWND hWnd = m_hWnd;
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar)) {
        hWnd = reinterpret_cast<CWnd*>(pBar)->m_hWnd;
        nBar = SB_CTL;
    }
    return ::GetScrollInfo(hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar) {
    SCROLLINFO info;
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE)) return 0;
    int nMax = info.nMax;
    // The largest position that still shows a full page. For example, nMax 99 with nPage 10 gives
    // 99 - 9 = 90; with no page size it is nMax itself.
    if (info.nPage > 0) nMax -= (int)info.nPage - 1;
    return nMax;
}

// --- modal loops --------------------------------------------------------------------

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
    // The result is stored even when no loop is running.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The posted WM_NULL makes a loop waiting in GetMessage wake up and check ContinueModal.
        PostMessage(WM_NULL);  // wakes the loop
    }
}

// --- dialog helpers and others ---------------------------------------------------------

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    extern int AFXAPI AfxCallMessageBoxHook(LPCTSTR, UINT, UINT, BOOL*);
    BOOL bHooked = FALSE;
    // When the hook reports that it handled the call, its result is returned and no box is shown.
    int nResult = AfxCallMessageBoxHook(lpszText, nType, 0, &bHooked);
    if (bHooked) return nResult;
    // With no caption given, the application's name is used.
    if (lpszCaption == NULL) lpszCaption = AfxGetAppName();
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    // Help goes through the application object. Without one, nothing happens.
    if (CWinApp* pApp = AfxGetApp()) pApp->WinHelp(dwData, nCmd);
}

BOOL CWnd::EnableToolTips(BOOL bEnable) {
    // Returns the previous state. Only the flag that PreTranslateMessage checks is changed.
    BOOL bOld = (m_nFlags & WF_TOOLTIPS) != 0;
    if (bEnable)
        m_nFlags |= WF_TOOLTIPS;
    else
        m_nFlags &= ~WF_TOOLTIPS;
    return bOld;
}

// The base class exchanges no data.
void CWnd::DoDataExchange(CDataExchange*) {}

// --- default handlers ---------------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// These defaults all replay the current message through Default, so the arguments they receive are
// ignored and the original wParam and lParam reach the default procedure.
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return (HBRUSH)Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
BOOL CWnd::OnQueryNewPalette() { return (BOOL)Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
// A NULL brush from a reflected colour handler leaves the choice to the parent, as
// ReflectChildNotify shows.
HBRUSH CWnd::CtlColor(CDC*, UINT) { return NULL; }
void CWnd::HScroll(UINT, UINT) {}
void CWnd::VScroll(UINT, UINT) {}

// The base map has only WM_NCDESTROY. Any message with no entry in a derived map goes to
// DefWindowProc.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()
