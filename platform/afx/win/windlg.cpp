// windlg.cpp - dialogs: CDialog, the dialog procedure, modal loops, dialog
// init data, the template font reader and dialog data exchange.
#include "afximpl.h"
#include "afxctl.h"
#include <errno.h>
#include <float.h>
#include <limits.h>
#include <stdlib.h>

// --- dialog procedure and templates ------------------------------------------------

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    // WM_INITDIALOG returns the OnInitDialog result to the system. A nonzero value there lets the
    // system give focus to the first control itself.
    if (message != WM_INITDIALOG) return FALSE;  // the window procedure does the rest
    // The MSG carries only the window and the message. It exists so the exception reporters can
    // say where the failure happened.
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = message;
    try {
        // DYNAMIC_DOWNCAST yields NULL for a window object that is not a CDialog. Such a window
        // still gets TRUE, the default focus answer.
        CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
        if (pDlg != NULL) return pDlg->OnInitDialog();
        return TRUE;
    } catch (CException* e) {
        AfxReportBarrierException(e, &msg);
        e->Delete();
    } catch (...) {
        AfxReportForeignException(&msg);
    }
    // Reached only after an exception has been reported, so the dialog starts without default
    // focus.
    return FALSE;
}

// Refuses to run when this object already has a window, and in that case leaves the object alone
// without calling PostNcDestroy. With hInst NULL, the current resource handle is used.
BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (m_hWnd != NULL) return FALSE;
    if (lpDialogTemplate == NULL) {
        PostNcDestroy();  // a refused creation, as any other
        return FALSE;
    }
    if (hInst == NULL) hInst = AfxGetResourceHandle();
    AfxInitCommonControls();
    // The hook is set just before creation and removed just after. AfxDlgProc depends on
    // CWnd::FromHandlePermanent finding this object while WM_INITDIALOG is handled.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParam(hInst, lpDialogTemplate, AfxGetSafeHwnd(pParentWnd), &AfxDlgProc, 0);
    // If the unhook reports failure, the object gets PostNcDestroy, as with a NULL template.
    // Otherwise the result depends only on whether the system made a window.
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();
        return FALSE;
    }
    return hWnd != NULL;
}

// Each lookup step passes NULL on when it fails. A missing template then reaches CreateDlgIndirect
// as NULL, which calls PostNcDestroy and returns FALSE.
BOOL CWnd::CreateDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
    HGLOBAL hTemplate = hResource != NULL ? ::LoadResource(hInst, hResource) : NULL;
    LPCDLGTEMPLATE lpTemplate = hTemplate != NULL ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : NULL;
    return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);  // none: refused there
}

// Sends dialog init records to the controls. Records: WORD control id,
// WORD message, DWORD length, the data; a zero id ends the list. Every read
// stays inside cbData bytes; damaged data answers FALSE.
static BOOL RunDlgInit(HWND hWnd, const BYTE* pData, size_t cbData) {
    // Example: a record with id 1000, a message and length 6 takes 8 header bytes plus 6 data
    // bytes, so p moves 14 bytes.
    const BYTE* p = pData;
    const BYTE* pEnd = pData + cbData;
    // Two bytes are enough to read the id, and a zero id may end the list without a full header.
    while (pEnd - p >= 2) {
        WORD nIDC = *(const WORD*)p;
        if (nIDC == 0) return TRUE;
        // Every nonzero id needs the full 8-byte header: id, message and a DWORD length.
        if (pEnd - p < 8) return FALSE;
        WORD nMsg = *(const WORD*)(p + 2);
        DWORD dwLen;
        // The length is copied byte by byte rather than read through a DWORD pointer, so the
        // record's alignment does not matter.
        memcpy(&dwLen, p + 4, sizeof(dwLen));
        p += 8;
        // Checking the data length against the bytes left keeps both the string read and the later
        // p += dwLen inside the buffer.
        if ((size_t)(pEnd - p) < dwLen) return FALSE;
        // The 16-bit message numbers of the stored form.
        if (nMsg == 0x0401) nMsg = LB_ADDSTRING;
        else if (nMsg == 0x0403 || nMsg == 0x1234) nMsg = CB_ADDSTRING;
        // Records with any other message are not sent. Their data is stepped over.
        if (nMsg == LB_ADDSTRING || nMsg == CB_ADDSTRING) {
            // The string takes at most dwLen bytes and ends at the first zero among them, so data
            // without its own terminator still stays in bounds.
            CString str((LPCTSTR)p, (int)strnlen((const char*)p, dwLen));
            LRESULT lResult = ::SendDlgItemMessage(hWnd, nIDC, nMsg, 0, (LPARAM)(LPCTSTR)str);
            // One failed add ends the whole run with FALSE. OnInitDialog then closes the dialog
            // with -1.
            if (lResult == LB_ERR || lResult == LB_ERRSPACE) return FALSE;
        }
        // Moves p to the next record's header.
        p += dwLen;
    }
    return pEnd == p;  // ran out without the terminating zero: damaged unless empty
}

// With a NULL name there is nothing to run, which counts as success.
BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName) {
    if (lpszResourceName == NULL) return TRUE;
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCE(240));
    HRSRC hResource = ::FindResource(hInst, lpszResourceName, MAKEINTRESOURCE(240));
    if (hResource == NULL) return TRUE;  // no init data is fine
    HGLOBAL hData = ::LoadResource(hInst, hResource);
    const BYTE* pData = hData != NULL ? (const BYTE*)::LockResource(hData) : NULL;
    // The resource was found but could not be loaded or locked, so this is a failure rather than
    // the absent case.
    if (pData == NULL) return FALSE;
    // The resource size bounds every read in RunDlgInit.
    return RunDlgInit(m_hWnd, pData, ::SizeofResource(hInst, hResource));
}

// Raw init data of unknown size: read up to its terminating zero, at most
// 1 MB.
BOOL CWnd::ExecuteDlgInit(LPVOID lpResource) {
    // NULL means no init data and counts as success.
    if (lpResource == NULL) return TRUE;
    // 1u << 20 is 1,048,576 bytes. This is the only bound for data whose real size is not given.
    return RunDlgInit(m_hWnd, (const BYTE*)lpResource, 1u << 20);
}

// Skips a sz_Or_Ord field of a template; NULL when it runs past nMax chars.
static const WORD* SkipSzOrOrd(const WORD* p) {
    // A zero word is an empty field one word long. 0xFFFF is followed by an ordinal, so that field
    // is two words.
    if (*p == 0x0000) return p + 1;
    if (*p == 0xFFFF) return p + 2;
    // Otherwise the field is a zero-terminated string. A terminator within the first 1024 words
    // returns the word after it.
    for (int i = 0; i < 1024; i++) {
        if (*p++ == 0) return p;
    }
    return NULL;
}

// Fills strFaceName and nFontSize only when it returns TRUE. Every FALSE return leaves them as
// they were.
BOOL AFXAPI AfxGetDialogTemplateFont(LPCDLGTEMPLATE pTemplate, CString& strFaceName, WORD& nFontSize) {
    if (pTemplate == NULL) return FALSE;
    const WORD* pw = (const WORD*)pTemplate;
    // An extended template starts with version 1 and the 0xFFFF signature. Anything else is read
    // as a plain DLGTEMPLATE.
    BOOL bEx = pw[0] == 1 && pw[1] == 0xFFFF;
    DWORD dwStyle;
    if (bEx) {
        // In the extended header the style follows version, signature, help id and extended style
        // (2+2+4+4 = 12 bytes). The header ends after item count and four coordinates, at byte 26.
        memcpy(&dwStyle, (const BYTE*)pTemplate + 12, sizeof(DWORD));
        pw = (const WORD*)((const BYTE*)pTemplate + 26);
    } else {
        dwStyle = pTemplate->style;
        // The plain header is style 4, extended style 4, item count 2 and coordinates 8, which
        // gives 18 bytes before the menu field.
        pw = (const WORD*)((const BYTE*)pTemplate + 18);
    }
    // The font fields exist only when DS_SETFONT is set, so without it there is nothing to read.
    if (!(dwStyle & DS_SETFONT)) return FALSE;
    if ((pw = SkipSzOrOrd(pw)) == NULL || (pw = SkipSzOrOrd(pw)) == NULL) return FALSE;  // menu, class
    // The caption is skipped word by word. A caption longer than 1024 characters is treated as
    // damaged.
    for (int i = 0; *pw != 0; pw++) {                                                     // title
        if (++i > 1024) return FALSE;
    }
    // Steps past the caption's terminator, which puts pw on the point size.
    pw++;
    nFontSize = *pw++;
    // The extended form has a weight word plus italic and charset bytes, which is two words before
    // the face name.
    if (bEx) pw += 2;  // weight, italic and charset
    // The buffer has twice LF_FACESIZE bytes for multibyte output. It starts zeroed, and the
    // conversion may write one byte less than its size, so the name always ends with a zero.
    char szFace[LF_FACESIZE * 2] = {};
    int nLen = 0;
    while (pw[nLen] != 0 && nLen < LF_FACESIZE) nLen++;
    ::WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)pw, nLen, szFace, sizeof(szFace) - 1, NULL, NULL);
    // Takes the face name from the converted buffer.
    strFaceName = szFace;
    return TRUE;
}

// --- modal loops ----------------------------------------------------------------

// One message through the thread's pump; FALSE on WM_QUIT with its code.
static BOOL PumpOneMessage(int* pnQuitCode) {
    // When a thread object exists, its PumpMessage does the fetch, pre-translation and dispatch.
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL) {
        if (pThread->PumpMessage()) return TRUE;
        *pnQuitCode = (int)pThread->m_msgCur.wParam;
        return FALSE;
    }
    // Without a thread object the message is fetched and dispatched here.
    MSG msg;
    if (!::GetMessage(&msg, NULL, 0, 0)) {
        *pnQuitCode = (int)msg.wParam;
        return FALSE;
    }
    // WM_KICKIDLE is never dispatched. Other messages first go through the pre-translate chain,
    // and only messages it does not take are translated and dispatched.
    if (msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(NULL, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

// Returns m_nModalResult once ContinueModal() turns false or the window disappears. Returns -1
// when WM_QUIT arrives.
int CWnd::RunModalLoop(DWORD dwFlags) {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // Only a window that is still hidden is shown on the first idle moment. An already visible one
    // is left as it is.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    // The handle is saved so that IsWindow can notice the window being destroyed during any
    // message.
    HWND hWndSelf = m_hWnd;
    HWND hWndParent = ::GetParent(m_hWnd);
    // The loop runs while ContinueModal() holds. EndDialog calls EndModalLoop only while one of
    // these flags is set.
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    MSG msg;
    for (;;) {
        // idle: show the window, then WM_KICKIDLE while it asks for more
        while (bIdle && !::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            // Showing the window when the queue first empties means the dialog appears after its
            // startup messages have been handled.
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // WM_ENTERIDLE goes to the parent once per idle phase, when lIdleCount is still 0.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL && lIdleCount == 0)
                ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)m_hWnd);
            // Idle continues while the WM_KICKIDLE handler returns nonzero. Example: a handler
            // answering nonzero, nonzero, then 0 gets counts 0, 1 and 2, then idle stops.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
            // Idle handlers may end the dialog, so the loop checks again before waiting for
            // messages.
            if (!ContinueModal() || !::IsWindow(hWndSelf)) goto ExitModal;
        }
        // Drains the queue one message at a time and returns to idle processing once PeekMessage
        // finds it empty.
        do {
            int nQuitCode = 0;
            if (!PumpOneMessage(&nQuitCode)) {
                // WM_QUIT ends this loop and is passed on, with its code, to
                // the outer one
                AfxPostQuitMessage(nQuitCode);
                // Clears both flags on the WM_QUIT path too, so EndDialog afterwards does not call
                // EndModalLoop.
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            // msg holds the message PeekMessage last saw. This message, or WM_SYSKEYDOWN, shows a
            // still-hidden dialog at once instead of waiting for idle.
            if (bShowIdle && (msg.message == 0x118 || msg.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // Any pumped message may end the dialog or destroy its window, so the loop checks
            // after each one.
            if (!ContinueModal() || !::IsWindow(hWndSelf)) goto ExitModal;
            // After real work, idle starts over, so WM_ENTERIDLE is sent again and WM_KICKIDLE
            // counts from 0.
            bIdle = TRUE;
            lIdleCount = 0;
        } while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    // Both flags are cleared on every exit, so a later EndDialog only calls the system EndDialog.
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

// --- CDialog --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, HandleSetFont)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_hDialogTemplate(NULL), m_lpDialogTemplate(NULL), m_pParentWnd(NULL),
      m_hWndTop(NULL) {}

// Delegates first, so every other member keeps the default constructor's NULL.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
}

// MAKEINTRESOURCE turns the id into the name form, so both constructors store the template the
// same way.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(MAKEINTRESOURCE(nIDTemplate), pParentWnd) {}

// Destroys a window still attached when the object goes away.
CDialog::~CDialog() {
    if (m_hWnd != NULL) DestroyWindow();
}

// Creates a modeless dialog. A NULL parent becomes the main window, both for the call and in
// m_pParentWnd.
BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (pParentWnd == NULL) pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateDlg(lpszTemplateName, pParentWnd);
}

// Same as Create, but from a template in memory with the current resource handle.
BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    if (pParentWnd == NULL) pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, NULL);
}

// Clears the name because DoModal prefers a name to m_lpDialogTemplate. Returns FALSE only for a
// NULL template, which DoModal would then answer with -1.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = NULL;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != NULL;
}

// Reads at most 7 characters of the class name, so a longer name is cut and cannot match the
// six-character dialog class.
static BOOL IsDialogWindow(HWND hWnd) {
    TCHAR szClass[8] = {};
    return ::GetClassName(hWnd, szClass, 8) > 0 && lstrcmp(szClass, _T("#32770")) == 0;
}

// A hidden window, a tool window or a popup of another window that is no
// dialog (a bar's floating frame, a popup menu) owns no dialog: the dialog
// would go with it, or sit behind the window the user works in.
static BOOL IsUnfitOwner(HWND hWnd) {
    // A hidden window or a tool window is unfit on its own, whatever its owner.
    if (!::IsWindowVisible(hWnd) || (::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0) return TRUE;
    // An owned window is unfit unless it is itself a dialog.
    return ::GetWindow(hWnd, GW_OWNER) != NULL && !IsDialogWindow(hWnd);
}

// Walks from the given or main window to a top-level window fit to own a popup, and returns it as
// a CWnd, or NULL when none is found.
CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* phTopLevel) {
    HWND hWnd = AfxGetSafeHwnd(pParent);
    if (hWnd == NULL) hWnd = AfxGetSafeHwnd(AfxGetMainWnd());
    // a popup cannot be owned by a child window
    while (hWnd != NULL && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
    // without a parent: the main window, or the dialog it has open
    if (pParent == NULL && hWnd != NULL) {
        // Only when no parent is given is the last active popup of that window tried, and only if
        // it is fit.
        HWND hWndPopup = ::GetLastActivePopup(hWnd);
        if (hWndPopup != NULL && !IsUnfitOwner(hWndPopup)) hWnd = hWndPopup;
    }
    // Climbs the owner chain while the window is unfit. A window with no owner is kept even when
    // unfit.
    for (HWND hWndOwner; hWnd != NULL && IsUnfitOwner(hWnd) && (hWndOwner = ::GetWindow(hWnd, GW_OWNER)) != NULL;)
        hWnd = hWndOwner;
    // Stores the chosen window, which may be NULL.
    if (phTopLevel != NULL) *phTopLevel = hWnd;
    return CWnd::FromHandle(hWnd);
}

// The template comes from the resource name, then from m_hDialogTemplate, then from
// m_lpDialogTemplate. A name set in the constructor wins over the other two.
INT_PTR CDialog::DoModal() {
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    HINSTANCE hInst = AfxGetResourceHandle();
    if (m_lpszTemplateName != NULL) {
        hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        HRSRC hResource = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
        HGLOBAL hTemplate = hResource != NULL ? ::LoadResource(hInst, hResource) : NULL;
        lpTemplate = hTemplate != NULL ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : NULL;
    } else if (m_hDialogTemplate != NULL) {
        // The lock is paired with the GlobalUnlock after the dialog is destroyed.
        lpTemplate = (LPCDLGTEMPLATE)::GlobalLock(m_hDialogTemplate);
    }
    // Returns before the owner is touched, so nothing needs undoing.
    if (lpTemplate == NULL) return -1;

    HWND hWndParent = AfxGetSafeHwnd(GetSafeOwner(m_pParentWnd, NULL));
    BOOL bEnableParent = FALSE;
    // The desktop is never disabled. An owner that is already disabled is left alone, so this call
    // does not enable it at the end.
    if (hWndParent != NULL && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    m_hWndTop = hWndParent;

    // -1 stays the result if the dialog closes without EndDialog, for example when creation fails.
    m_nModalResult = -1;
    // Set before creation so that EndDialog called from OnInitDialog can clear it. The test below
    // then skips the loop.
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst)) {
        if (m_nFlags & WF_CONTINUEMODAL) {
            // The dialog starts hidden and is shown on the first idle moment or when the message
            // tested in the modal loop arrives.
            DWORD dwFlags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
            RunModalLoop(dwFlags);
        }
        // The dialog is hidden before the owner is enabled again and the window destroyed, so the
        // dialog does not stay on screen while the owner takes activation.
        if (m_hWnd != NULL)
            ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
    // Hands activation back to the owner when the dialog still holds it, before DestroyWindow.
    if (hWndParent != NULL && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
    if (m_hWnd != NULL) DestroyWindow();
    // Matches the GlobalLock above. A name-based template was never locked through the handle.
    if (m_hDialogTemplate != NULL) ::GlobalUnlock(m_hDialogTemplate);
    m_hWndTop = NULL;
    return m_nModalResult;
}

// Inside a modal loop, EndModalLoop stores the result for RunModalLoop. The system EndDialog is
// called in every case.
void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

// An lParam of 1 tells WM_NEXTDLGCTL that wParam is the control's handle rather than a direction.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl != NULL && pWndCtrl->m_hWnd != NULL) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->m_hWnd, 1);
}

// PreInitDialog runs before default processing, and default processing leads to AfxDlgProc calling
// OnInitDialog.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    PreInitDialog();
    return Default();  // the dialog procedure calls OnInitDialog
}

// Lets the dialog see its template font before default processing continues.
LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
    OnSetFont(CFont::FromHandle((HFONT)wParam));
    return Default();
}

void CDialog::OnSetFont(CFont*) {}

// FALSE for child dialogs and for templates with DS_ABSALIGN.
BOOL CDialog::CheckAutoCenter() {
    // centred unless the template places it (DS_ABSALIGN) or is a child
    DWORD dwStyle = GetStyle();
    return !(dwStyle & (WS_CHILD | DS_ABSALIGN));
}

// Init data fills list and combo boxes before UpdateData(FALSE) copies member values into the
// controls, so selections by string can find their entries. Either failure ends the dialog with
// -1.
BOOL CDialog::OnInitDialog() {
    if (!ExecuteDlgInit(m_lpszTemplateName)) {
        EndDialog(-1);
        return FALSE;
    }
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

// On a validation failure, Fail has already focused the bad control and reported it, and the
// dialog stays open.
void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

HBRUSH CDialog::OnCtlColor(CDC*, CWnd*, UINT) { return (HBRUSH)Default(); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Only keyboard messages are offered to IsDialogMessage, which handles Tab, arrow keys, Enter
    // and Escape for the dialog and its controls.
    if (m_hWnd == NULL) return FALSE;
    // dialog keys for this dialog and its controls
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && ::IsWindow(m_hWnd))
        return ::IsDialogMessage(m_hWnd, pMsg);
    return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Normal routing goes first. Only unhandled commands and update requests with ids from 0x8000
    // up to but not including 0xF000 reach the thread.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // menu and toolbar commands get a last chance at the thread
    if (((UINT)nCode != CN_COMMAND && (UINT)nCode != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID >= 0xF000)
        return FALSE;
    CWinThread* pThread = AfxGetThread();
    return pThread != NULL && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- dialog data exchange ----------------------------------------------------------

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The old lockout window is saved and restored, so nested UpdateData calls give the outer one
    // its value back.
    HWND hWndOldLockout = pState->m_hLockoutNotifyWindow;
    pState->m_hLockoutNotifyWindow = m_hWnd;  // no EN_CHANGE handlers while we write
    BOOL bOK = FALSE;
    try {
        // Fail throws from inside DoDataExchange. This catch turns that into FALSE, so OnOK and
        // OnInitDialog only test the result.
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CException* e) {
        // a CUserException was shown already
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) AfxReportBarrierException(e, NULL);
        e->Delete();
    }
    // Restored on both the success and the exception path.
    pState->m_hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL), m_bEditLastControl(FALSE) {}

// An id with no control throws. A found control becomes the one Fail focuses, so a DDV check must
// follow the DDX of its own control.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == NULL) AfxThrowNotSupportedException();
    m_hWndLastControl = hWndCtrl;
    // Resets the edit flag so that a non-edit control never gets EM_SETSEL or EM_LIMITTEXT.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Focuses the last prepared control if it still exists, selects all its text when it is an edit,
// then throws. The throw never returns.
void CDataExchange::Fail() {
    if (m_hWndLastControl != NULL && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// An object already attached is left as it is, so repeated UpdateData calls subclass only once.
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd != NULL) return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
}

// nLen + 1 leaves room for the terminator. ReleaseBuffer then sets the length from the text
// actually copied.
static CString GetText(HWND hWnd) {
    CString str;
    int nLen = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, str.GetBufferSetLength(nLen), nLen + 1);
    str.ReleaseBuffer();
    return str;
}

static BOOL IsBlank(char c) { return c == ' ' || c == '\t'; }

// Strict parsing: blanks, an optional sign, digits, blanks. Nothing else.
static BOOL ParseInteger(LPCTSTR psz, BOOL bSigned, long long nMin, unsigned long long nMax, long long* pValue,
                         unsigned long long* pUValue) {
    while (IsBlank(*psz)) psz++;
    // Example: "  42 " gives 42, while "4 2" fails at the trailing check and "+" alone fails the
    // digit check.
    BOOL bNegative = FALSE;
    if (*psz == '-' || *psz == '+') {
        bNegative = *psz == '-';
        // A minus sign is refused for unsigned targets even in "-0".
        if (bNegative && !bSigned) return FALSE;
        psz++;
    }
    if (*psz < '0' || *psz > '9') return FALSE;
    unsigned long long n = 0;
    for (; *psz >= '0' && *psz <= '9'; psz++) {
        n = n * 10 + (unsigned)(*psz - '0');
        if (n > (unsigned long long)LLONG_MAX) return FALSE;
    }
    while (IsBlank(*psz)) psz++;
    // Anything after the digits other than blanks rejects the whole text.
    if (*psz != 0) return FALSE;
    if (bSigned) {
        // Example for int: "-2147483648" gives n = 2147483648 and v = INT_MIN, which equals nMin
        // and passes. "2147483648" is above nMax and fails.
        long long v = bNegative ? -(long long)n : (long long)n;
        if (v < nMin || (v > 0 && (unsigned long long)v > nMax)) return FALSE;
        *pValue = v;
    } else {
        if (n > nMax) return FALSE;
        *pUValue = n;
    }
    return TRUE;
}

static BOOL ParseReal(LPCTSTR psz, double* pValue) {
    while (IsBlank(*psz)) psz++;
    // digits, sign, point and exponent only (no "inf", "nan" or hex forms)
    LPCTSTR pStart = psz;
    while (*psz != 0 && !IsBlank(*psz)) {
        char c = *psz++;
        // The filter passes text like "1.5.2". strtod then stops at the second point, and the end
        // check below rejects it.
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return FALSE;
    }
    LPCTSTR pTail = psz;
    while (IsBlank(*pTail)) pTail++;
    // Empty text, or only blanks, has psz == pStart and is refused. A blank inside the number
    // leaves a non-zero tail and is refused too.
    if (*pTail != 0 || psz == pStart) return FALSE;
    CString strNumber(pStart, (int)(psz - pStart));
    char* pEnd = NULL;
    // errno is reset so that only this call's overflow counts. "1e999" sets ERANGE and is refused.
    errno = 0;
    double d = strtod(strNumber, &pEnd);
    if (pEnd == NULL || *pEnd != 0 || pEnd == (LPCTSTR)strNumber || errno == ERANGE) return FALSE;
    *pValue = d;
    return TRUE;
}

// Shows the prompt, then Fail throws, so the caller's next line runs only when the parse
// succeeded.
static void FailParse(CDataExchange* pDX, UINT nIDPrompt, LPCTSTR lpszFallback) {
    AfxMessageBox(AfxLoadLayerString(nIDPrompt, lpszFallback), MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

// These texts are passed to AfxLoadLayerString as fallbacks for the prompt ids.
static const TCHAR szParseInt[] = _T("Please enter an integer.");
static const TCHAR szParseReal[] = _T("Please enter a number.");

// Uses PrepareEditCtrl so that Fail selects the text and a following DDV_MaxChars can limit the
// length.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = GetText(hWndCtrl);
    else
        ::SetWindowText(hWndCtrl, value);
}

template <class T>
static void DDXSigned(CDataExchange* pDX, int nIDC, T& value, long long nMin, long long nMax, LPCTSTR lpszFormat) {
    // The value is written only after a successful parse. FailParse throws and leaves the old
    // value in place.
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(GetText(hWndCtrl), TRUE, nMin, (unsigned long long)nMax, &v, NULL))
            FailParse(pDX, AFX_IDP_PARSE_INT, szParseInt);
        // The parse has already checked the range, so the cast keeps the value.
        value = (T)v;
    } else {
        CString str;
        str.Format(lpszFormat, value);
        ::SetWindowText(hWndCtrl, str);
    }
}

template <class T>
static void DDXUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long nMax, LPCTSTR lpszFormat) {
    // The unsigned path accepts no sign other than '+' and checks only the upper bound.
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v = 0;
        if (!ParseInteger(GetText(hWndCtrl), FALSE, 0, nMax, NULL, &v)) FailParse(pDX, AFX_IDP_PARSE_UINT, szParseInt);
        value = (T)v;
    } else {
        CString str;
        str.Format(lpszFormat, value);
        ::SetWindowText(hWndCtrl, str);
    }
}

// The limits and format follow each type, so a value outside int's range fails parsing rather than
// being cut.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) { DDXSigned(pDX, nIDC, value, INT_MIN, INT_MAX, _T("%d")); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    DDXSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX, _T("%ld"));
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { DDXUnsigned(pDX, nIDC, value, UINT_MAX, _T("%u")); }
// DWORD uses the unsigned long limit and format.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) {
    DDXUnsigned(pDX, nIDC, value, ULONG_MAX, _T("%lu"));
}

template <class T>
static void DDXReal(CDataExchange* pDX, int nIDC, T& value, int nDigits, double dMax) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double d = 0;
        // The text is read as a double, and then its magnitude must fit the target type. For
        // float, "1e39" parses but exceeds FLT_MAX and fails.
        if (!ParseReal(GetText(hWndCtrl), &d) || d > dMax || d < -dMax) FailParse(pDX, AFX_IDP_PARSE_REAL, szParseReal);
        value = (T)d;
    } else {
        CString str;
        // Precision follows the type, for example FLT_DIG digits for float, so 0.1f is shown as
        // "0.1".
        str.Format(_T("%.*g"), nDigits, (double)value);
        ::SetWindowText(hWndCtrl, str);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) { DDXReal(pDX, nIDC, value, FLT_DIG, FLT_MAX); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) { DDXReal(pDX, nIDC, value, DBL_DIG, DBL_MAX); }

// Reads the button's check state (0, 1 or 2) on save. On load, a value outside 0 to 2 is set to 0
// in the member too.
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0);
    } else {
        if (value < 0 || value > 2) value = 0;
        ::SendMessage(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
    }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    // nIDC is the first button of the group. The walk follows sibling order up to the next window
    // with WS_GROUP.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Example: with three radio buttons and the second checked, value ends as 1. With none checked
    // it stays -1.
    if (pDX->m_bSaveAndValidate) value = -1;  // none checked
    int iButton = 0;
    do {
        // Only radio buttons are counted, so other controls in the group do not shift the indexes.
        // On load, each radio button is checked only when its index equals value.
        if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0) value = iButton;
            } else {
                ::SendMessage(hWndCtrl, BM_SETCHECK, (iButton == value), 0);
            }
            iButton++;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != NULL && !(::GetWindowLong(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // The low two style bits give the combo box type. Only a drop list lacks an edit field.
    BOOL bDropList = (::GetWindowLong(hWndCtrl, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        if (bDropList) {
            // A drop list returns the selected item's text. With no selection, or an empty item,
            // value is left empty.
            int nSel = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
            value.Empty();
            if (nSel != CB_ERR) {
                int nLen = (int)::SendMessage(hWndCtrl, CB_GETLBTEXTLEN, nSel, 0);
                if (nLen > 0) {
                    ::SendMessage(hWndCtrl, CB_GETLBTEXT, nSel, (LPARAM)value.GetBufferSetLength(nLen));
                    value.ReleaseBuffer();
                }
            }
        } else {
            value = GetText(hWndCtrl);
        }
    } else {
        // CB_SELECTSTRING with -1 searches the whole list. Without a match, an editable combo box
        // still gets the text, while a drop list keeps its current state.
        if (::SendMessage(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == CB_ERR && !bDropList)
            ::SetWindowText(hWndCtrl, value);
    }
}

// Saving works as in DDX_CBString. Loading selects only an exact match, and otherwise puts the
// text in the edit field.
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    int i = (int)::SendMessage(hWndCtrl, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
    if (i < 0)
        ::SetWindowText(hWndCtrl, value);
    else
        ::SendMessage(hWndCtrl, CB_SETCURSEL, i, 0);
}

// -1 on either side means no selection.
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

// With no selection, value stays empty. On load, a string with no match clears the selection.
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int nIndex = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
        value.Empty();
        if (nIndex != LB_ERR) {
            int nLen = (int)::SendMessage(hWndCtrl, LB_GETTEXTLEN, nIndex, 0);
            ::SendMessage(hWndCtrl, LB_GETTEXT, nIndex, (LPARAM)value.GetBufferSetLength(nLen));
            value.ReleaseBuffer();
        }
    } else {
        if (::SendMessage(hWndCtrl, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == LB_ERR)
            ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

// As DDX_CBIndex, for a list box.
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
    else
        ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

// Replaces %1 with the minimum and %2 with the maximum and copies every other character. Example:
// "between %1 and %2" with 1 and 10 gives "between 1 and 10".
static void FailRange(CDataExchange* pDX, UINT nIDPrompt, LPCTSTR lpszFallback, LPCTSTR lpszMin, LPCTSTR lpszMax) {
    CString strFormat = AfxLoadLayerString(nIDPrompt, lpszFallback);
    CString strPrompt;
    for (LPCTSTR p = strFormat; *p != 0; p++) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            strPrompt += p[1] == '1' ? lpszMin : lpszMax;
            p++;
        } else {
            strPrompt += *p;
        }
    }
    AfxMessageBox(strPrompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

static const TCHAR szIntRange[] = _T("Please enter an integer between %1 and %2.");
static const TCHAR szRealRange[] = _T("Please enter a number between %1 and %2.");

// Checks only when saving and only outside the range, and it reports through the last prepared
// control.
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString strMin, strMax;
    strMin.Format(_T("%d"), minVal);
    strMax.Format(_T("%d"), maxVal);
    FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, szIntRange, strMin, strMax);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString strMin, strMax;
    strMin.Format(_T("%u"), minVal);
    strMax.Format(_T("%u"), maxVal);
    FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, szIntRange, strMin, strMax);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString strMin, strMax;
    strMin.Format(_T("%ld"), minVal);
    strMax.Format(_T("%ld"), maxVal);
    FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, szIntRange, strMin, strMax);
}

// Bounds are shown with DBL_DIG significant digits.
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString strMin, strMax;
    strMin.Format(_T("%.*g"), DBL_DIG, minVal);
    strMax.Format(_T("%.*g"), DBL_DIG, maxVal);
    FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, szRealRange, strMin, strMax);
}

// On save, text longer than nChars fails, with nChars used for both placeholders. On load, the
// limit is set on the last prepared control when that control was an edit.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString strMax;
            strMax.Format(_T("%d"), nChars);
            FailRange(pDX, AFX_IDP_PARSE_STRING_SIZE, _T("Please enter no more than %1 characters."), strMax, strMax);
        }
    } else if (pDX->m_hWndLastControl != NULL && pDX->m_bEditLastControl) {
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, nChars, 0);
    }
}
