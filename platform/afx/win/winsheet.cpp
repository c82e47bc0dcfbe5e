// winsheet.cpp - property sheets and pages, and the common dialogs.
#include "afximpl.h"
#include "afxdlgs.h"
#include "afxsyscalls.h"

// --- CPropertyPage -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    // Only WM_INITDIALOG is handled here; after subclassing, the page's window procedure gets
    // everything else, so FALSE leaves other messages to default dialog processing. Exceptions are
    // caught so none escapes the system callback: CException objects are reported and deleted, and
    // others are reported.
    if (message != WM_INITDIALOG) return FALSE;  // the window procedure does the rest
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = message;
    try {
        // lParam: the sheet's copy of the page structure; its lParam is the page
        const PROPSHEETPAGE* psp = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
        // The page pointer is the lParam that Construct stored in m_psp.
        CPropertyPage* pPage = psp != NULL ? reinterpret_cast<CPropertyPage*>(psp->lParam) : NULL;
        // TRUE lets the dialog manager set the default focus.
        if (pPage == NULL) return TRUE;
        // Subclassing attaches the page object so later messages reach its handlers; an already
        // attached page is not subclassed again.
        if (pPage->m_hWnd == NULL && !pPage->SubclassWindow(hWnd)) return TRUE;
        return pPage->OnInitDialog();
    } catch (CException* e) {
        AfxReportBarrierException(e, &msg);
        e->Delete();
    } catch (...) {
        AfxReportForeignException(&msg);
    }
    // Reached only after an exception.
    return FALSE;
}

// m_psp is zeroed so a page never given a template has an empty structure.
CPropertyPage::CPropertyPage() : m_bFirstSetActive(TRUE) { memset(&m_psp, 0, sizeof(m_psp)); }

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage() {
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : CPropertyPage() {
    Construct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) {
    Construct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

// Fills the page structure: the resource instance found for the template, AfxPropPageDlgProc as
// the procedure, and this object in lParam for that procedure to find. A caption ID is used only
// when its string loads; pszTitle then points into m_strCaption.
void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption) {
    m_lpszTemplateName = lpszTemplateName;
    memset(&m_psp, 0, sizeof(m_psp));
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.hInstance = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.pfnDlgProc = &AfxPropPageDlgProc;
    m_psp.lParam = (LPARAM)this;
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
    // Reset so the first OnSetActive after construction skips the data exchange.
    m_bFirstSetActive = TRUE;
}

CPropertyPage::~CPropertyPage() {}

// The page's parent is the sheet. PSM_CHANGED enables Apply, and PSM_UNCHANGED withdraws this
// page's change.
void CPropertyPage::SetModified(BOOL bChanged) {
    HWND hWndSheet = ::GetParent(m_hWnd);
    if (hWndSheet != NULL) ::SendMessage(hWndSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

// Returns NULL when the parent is not attached to a CPropertySheet.
CPropertySheet* CPropertyPage::GetSheet() const {
    return DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// TRUE accepts the activation; OnNotify turns it into 0.
BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;  // OnInitDialog filled the controls
    else
        UpdateData(FALSE);
    return TRUE;
}

// A failed validation returns FALSE, which keeps the page active.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// The default Apply runs OnOK and reports success; an override returning FALSE keeps the sheet on
// this page.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }
BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }  // the sheet does the dialog keys

// Only notifications from the parent sheet are decoded here, each answered in *pResult and in
// DWLP_MSGRESULT; anything else goes to CDialog.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd)) return CDialog::OnNotify(wParam, lParam, pResult);
    switch (pNMHDR->code) {
    // 0 allows the activation and -1 refuses it.
    case PSN_SETACTIVE:
        *pResult = OnSetActive() ? 0 : -1;
        break;
    // A nonzero answer keeps the page active, so a failed UpdateData(TRUE) blocks leaving it.
    case PSN_KILLACTIVE:
        *pResult = !OnKillActive();
        break;
    case PSN_APPLY: {
        // PSNRET_INVALID_NOCHANGEPAGE keeps this page current when OnApply fails.
        BOOL bApplied = OnApply();
        *pResult = bApplied ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        // lParam TRUE: the OK button (not Apply); the modal sheet answers IDOK
        CPropertySheet* pSheet = GetSheet();
        // PSHNOTIFY's lParam is TRUE for OK and FALSE for Apply, so only a successful OK sets
        // IDOK.
        if (pSheet != NULL && bApplied && reinterpret_cast<PSHNOTIFY*>(lParam)->lParam)
            pSheet->m_nModalResult = IDOK;
        break;
    }
    case PSN_RESET:
        // Cancel marks the sheet's result before OnReset runs.
        if (CPropertySheet* pSheet = GetSheet()) pSheet->m_nModalResult = IDCANCEL;
        OnReset();
        *pResult = 0;
        break;
    // A nonzero answer refuses the cancel.
    case PSN_QUERYCANCEL:
        *pResult = !OnQueryCancel();
        break;
    // 0 moves to the previous page in order; other values go to the sheet as they are.
    case PSN_WIZBACK:
        *pResult = OnWizardBack();
        break;
    // 0 moves to the next page in order; other values go to the sheet as they are.
    case PSN_WIZNEXT:
        *pResult = OnWizardNext();
        break;
    // A nonzero answer keeps the wizard open.
    case PSN_WIZFINISH:
        *pResult = !OnWizardFinish();
        break;
    // Help reaches the page itself as an ID_HELP command.
    case PSN_HELP:
        SendMessage(WM_COMMAND, ID_HELP);
        *pResult = 0;
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // the sheet reads the answer from the dialog result as well
    ::SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, *pResult);
    return TRUE;
}

// --- CPropertySheet -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() : m_pParentWnd(NULL), m_dwStyle(0), m_dwExStyle(0), m_bModeless(FALSE) {
    // The size is set so the header is valid even before Construct.
    memset(&m_psh, 0, sizeof(m_psh));
    m_psh.dwSize = sizeof(m_psh);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet() {
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet() {
    Construct(pszCaption, pParentWnd, iSelectPage);
}

// An ID whose string does not load gives an empty caption.
void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    CString str;
    str.LoadString(nIDCaption);
    Construct(str, pParentWnd, iSelectPage);
}

// pszCaption points into m_strCaption.
void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_strCaption = pszCaption != NULL ? pszCaption : _T("");
    m_pParentWnd = pParentWnd;
    // The flags are assigned rather than combined, so flags set before Construct are dropped;
    // PSH_PROPSHEETPAGE means ppsp holds page structures, which BuildPropPageArray supplies.
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.pszCaption = m_strCaption;
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet() {
    if (m_hWnd != NULL) DestroyWindow();
}

// Copies each page's structure into one contiguous array that m_psh.ppsp points at; the pointer is
// only valid until m_pageStructs changes. With no pages, ppsp is NULL and nPages is 0.
void CPropertySheet::BuildPropPageArray() {
    m_pageStructs.clear();
    for (CPropertyPage* pPage : m_pages) m_pageStructs.push_back(pPage->m_psp);
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.ppsp = m_pageStructs.empty() ? NULL : &m_pageStructs[0];
    m_psh.nPages = (UINT)m_pageStructs.size();
    // A start page out of range falls back to the first; for example, 3 pages and nStartPage 5
    // give 0.
    if (m_psh.nStartPage >= m_psh.nPages) m_psh.nStartPage = 0;
    // The caption pointer is refreshed because m_strCaption may have been reassigned since
    // Construct.
    m_psh.pszCaption = m_strCaption;
    m_psh.hInstance = AfxGetResourceHandle();
}

// PSCB_PRECREATE: the template gets the styles Create asked for.
int CALLBACK AfxPropSheetCallback(HWND, UINT message, LPARAM lParam) {
    // Only PSCB_PRECREATE with a template carries work. The sheet is found as the window being
    // created on this thread, set by AfxHookWindowCreate in CreateSheetWindow, and an m_dwStyle of
    // 0 (DoModal) leaves the template untouched.
    if (message != PSCB_PRECREATE || lParam == 0) return 0;
    CPropertySheet* pSheet = DYNAMIC_DOWNCAST(CPropertySheet, AfxGetThreadState()->m_pWndInit);
    if (pSheet == NULL || pSheet->m_dwStyle == 0) return 0;
    // The template's font and 3D bits survive; every other style bit comes from Create.
    DWORD dwKeep = DS_SETFONT | DS_SHELLFONT | DS_3DLOOK;
    DWORD dwStyle = pSheet->m_dwStyle;
    // A child sheet gets DS_CONTROL and WS_EX_CONTROLPARENT so keyboard navigation runs across it
    // and its parent.
    if (dwStyle & WS_CHILD) dwStyle |= DS_CONTROL;
    WORD* pw = reinterpret_cast<WORD*>(lParam);
    if (pw[0] == 1 && pw[1] == 0xFFFF) {
        // DLGTEMPLATEEX: exStyle at 8, style at 12
        DWORD* pExStyle = reinterpret_cast<DWORD*>(lParam + 8);
        // The DLGTEMPLATEEX header holds dlgVer, signature and a four-byte helpID before exStyle,
        // hence offsets 8 and 12.
        DWORD* pStyle = reinterpret_cast<DWORD*>(lParam + 12);
        *pStyle = dwStyle | (*pStyle & dwKeep);
        *pExStyle = pSheet->m_dwExStyle | ((dwStyle & WS_CHILD) ? WS_EX_CONTROLPARENT : 0);
    } else {
        // A classic DLGTEMPLATE begins with its style fields.
        DLGTEMPLATE* pTemplate = reinterpret_cast<DLGTEMPLATE*>(lParam);
        pTemplate->style = dwStyle | (pTemplate->style & dwKeep);
        pTemplate->dwExtendedStyle = pSheet->m_dwExStyle | ((dwStyle & WS_CHILD) ? WS_EX_CONTROLPARENT : 0);
    }
    return 0;
}

// Creates the sheet modeless through the callback; an object with a window already gets FALSE.
// With PSH_MODELESS, PropertySheet returns the window handle, and 0 and -1 are taken as failure.
BOOL CPropertySheet::CreateSheetWindow(HWND hWndParent) {
    if (m_hWnd != NULL) return FALSE;  // one window per sheet object
    AfxInitCommonControls();
    BuildPropPageArray();
    m_psh.hwndParent = hWndParent;
    m_psh.dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
    m_psh.pfnCallback = &AfxPropSheetCallback;
    AfxHookWindowCreate(this);
    INT_PTR nResult = ::PropertySheet(&m_psh);
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();  // no window ever took the object
        return FALSE;
    }
    // A sheet whose window went while it was being made has run
    // PostNcDestroy then: only the handle is asked.
    return nResult != 0 && nResult != -1 && ::IsWindow((HWND)nResult);
}

// An nDwStyle of -1 selects a default popup dialog style, with a system menu except for wizards.
BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    if (dwStyle == (DWORD)-1) {
        dwStyle = DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION;
        if (!(m_psh.dwFlags & PSH_WIZARD)) dwStyle |= WS_SYSMENU;
    }
    m_dwStyle = dwStyle;
    m_dwExStyle = dwExStyle;
    m_bModeless = TRUE;
    if (pParentWnd != NULL) m_pParentWnd = pParentWnd;
    // a popup sheet without a parent is owned by the main window, as a
    // modeless dialog is
    HWND hWndParent = AfxGetSafeHwnd(m_pParentWnd);
    // A child sheet keeps a NULL parent.
    if (hWndParent == NULL && !(dwStyle & WS_CHILD)) hWndParent = AfxGetSafeHwnd(AfxGetMainWnd());
    return CreateSheetWindow(hWndParent);
}

// The sheet is created modeless and made modal with RunModalLoop while the parent is disabled. The
// result starts as IDCANCEL and is set by page notifications, OnCommand or EndDialog.
INT_PTR CPropertySheet::DoModal() {
    m_bModeless = FALSE;
    // An m_dwStyle of 0 makes AfxPropSheetCallback keep the template's own styles.
    m_dwStyle = 0;  // the sheet's own popup style
    HWND hWndParent = AfxGetSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd, NULL));
    BOOL bEnableParent = FALSE;
    // The parent is disabled only when it was enabled, and re-enabled only in that case.
    if (hWndParent != NULL && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    m_nModalResult = IDCANCEL;
    if (!CreateSheetWindow(hWndParent)) {
        // PostNcDestroy has run: the object is not touched again.
        if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
        return -1;
    }
    // This flag lets OnCommand and EndDialog end the loop.
    m_nFlags |= WF_CONTINUEMODAL;
    RunModalLoop(MLF_SHOWONIDLE);
    const INT_PTR nResult = m_nModalResult;
    // The parent is re-enabled and given activation back before the sheet is destroyed, so
    // activation returns to the owner.
    if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != NULL && m_hWnd != NULL && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
    if (m_hWnd != NULL) DestroyWindow();
    return nResult;
}

BOOL CPropertySheet::ContinueModal() {
    // The loop also ends once the sheet window is gone or has no current page.
    if (!CWnd::ContinueModal()) return FALSE;
    // OK or Cancel leaves a modeless sheet without a current page
    return ::IsWindow(m_hWnd) && ::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

// The handle is saved because a handler may destroy the window, and the IsWindow checks use the
// saved handle.
BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWnd = m_hWnd;
    BOOL bHandled = CWnd::OnCommand(wParam, lParam);
    if (bHandled || !::IsWindow(hWnd)) return bHandled;
    // OK, Cancel and Finish go to the sheet's default procedure first. A sheet left with no
    // current page has closed, so the result is recorded and the modal loop ended; Finish counts
    // as IDOK.
    if (nID == IDOK || nID == IDCANCEL || nID == ID_WIZFINISH) {
        // the sheet's own processing first; then the modal result
        DefWindowProc(WM_COMMAND, wParam, lParam);
        if (::IsWindow(hWnd) && ::SendMessage(hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0) {
            m_nModalResult = (nID == IDCANCEL) ? IDCANCEL : IDOK;
            if (m_nFlags & WF_CONTINUEMODAL) EndModalLoop(m_nModalResult);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// Ends a running modal loop with nEndID; a modeless sheet is destroyed.
void CPropertySheet::EndDialog(int nEndID) {
    m_nModalResult = nEndID;
    if (m_nFlags & WF_CONTINUEMODAL) EndModalLoop(nEndID);
    if (m_bModeless) DestroyWindow();
}

// Default() runs the system's own WM_INITDIALOG first, so the buttons and pages exist before
// OnInitDialog changes them.
LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) {
    LRESULT lResult = Default();
    OnInitDialog();
    return lResult;
}

BOOL CPropertySheet::OnInitDialog() {
    // A modeless sheet has no buttons of its own: OK, Cancel, Apply and Help
    // are hidden and disabled, and the sheet ends above them. A sheet that
    // wants a button shows it again and makes room for it.
    if (m_bModeless && !(m_psh.dwFlags & PSH_WIZARD)) {
        CRect rectWnd;
        GetWindowRect(rectWnd);
        static const int buttons[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};
        // Each button is hidden and disabled, so neither a click nor a keyboard mnemonic reaches
        // it.
        for (int nID : buttons) {
            HWND hWnd = ::GetDlgItem(m_hWnd, nID);
            if (hWnd == NULL) continue;
            ::ShowWindow(hWnd, SW_HIDE);
            ::EnableWindow(hWnd, FALSE);
        }
        HWND hOK = ::GetDlgItem(m_hWnd, IDOK);
        CRect rectOK;
        // The height becomes the distance from the sheet's top to the OK button's top; for
        // example, a top of 100 and an OK top of 420 give 320. Nothing changes without an OK
        // button or when it is not below the top.
        if (hOK != NULL && ::GetWindowRect(hOK, rectOK) && rectOK.top > rectWnd.top)
            SetWindowPos(NULL, 0, 0, rectWnd.Width(), rectOK.top - rectWnd.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

// Sent by the modal loop while idle, so the active page's command-UI handlers update its controls.
LRESULT CPropertySheet::OnKickIdle(WPARAM, LPARAM) {
    // the active page's controls get the idle update
    CPropertyPage* pPage = GetActivePage();
    if (pPage != NULL && pPage->m_hWnd != NULL) AfxCallWndProc(pPage, pPage->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    return 0;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    if (m_hWnd == NULL) return FALSE;
    // PSM_ISDIALOGMESSAGE handles tab, arrow and mnemonic keys for the sheet and all its pages,
    // which is why CPropertyPage::PreTranslateMessage returns FALSE.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return (BOOL)::SendMessage(m_hWnd, PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
    return FALSE;
}

void CPropertySheet::PostNcDestroy() { CWnd::PostNcDestroy(); }

// NULL is ignored. Before the window exists, a page is only listed and BuildPropPageArray takes
// it; on an open sheet a page handle is made and added. On failure the list is restored and a
// memory exception is thrown.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (pPage == NULL) return;
    m_pages.push_back(pPage);
    if (m_hWnd != NULL) {
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPage(&pPage->m_psp);
        if (hPage == NULL || !::SendMessage(m_hWnd, PSM_ADDPAGE, 0, (LPARAM)hPage)) {
            if (hPage != NULL) ::DestroyPropertySheetPage(hPage);
            m_pages.pop_back();
            AfxThrowMemoryException();
        }
    }
}

// Out-of-range indexes, including -1 from GetPageIndex for an unknown page, are ignored. An open
// sheet removes the page by the same index, so m_pages must stay in tab order.
void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= (int)m_pages.size()) return;
    if (m_hWnd != NULL) ::SendMessage(m_hWnd, PSM_REMOVEPAGE, nPage, 0);
    m_pages.erase(m_pages.begin() + nPage);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

int CPropertySheet::GetPageCount() const { return (int)m_pages.size(); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < (int)m_pages.size() ? m_pages[nPage] : NULL;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    for (size_t i = 0; i < m_pages.size(); i++) {
        if (m_pages[i] == pPage) return (int)i;
    }
    return -1;
}

// Before creation the start page stands for the active one; afterwards it is the tab selection, or
// -1 without a tab control.
int CPropertySheet::GetActiveIndex() const {
    if (m_hWnd == NULL) return (int)m_psh.nStartPage;
    HWND hWndTab = (HWND)::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0);
    return hWndTab != NULL ? (int)::SendMessage(hWndTab, TCM_GETCURSEL, 0, 0) : -1;
}

// Prefers the page attached to the current page window, falling back to the page at the active tab
// index.
CPropertyPage* CPropertySheet::GetActivePage() const {
    if (m_hWnd == NULL) return GetPage((int)m_psh.nStartPage);
    HWND hWndPage = (HWND)::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    CPropertyPage* pPage = DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(hWndPage));
    return pPage != NULL ? pPage : GetPage(GetActiveIndex());
}

// Before creation only the start page is stored.
BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= (int)m_pages.size()) return FALSE;
    if (m_hWnd == NULL) {
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    return (BOOL)::SendMessage(m_hWnd, PSM_SETCURSEL, nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

// The sheet window must exist for PSM_GETTABCONTROL to return a handle.
CTabCtrl* CPropertySheet::GetTabControl() const {
    return static_cast<CTabCtrl*>(CWnd::FromHandle((HWND)::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0)));
}

// Only the PSH_PROPTITLE bit of nStyle enters the flags; an open sheet shows the new title at
// once.
void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle) {
    m_strCaption = lpszText;
    m_psh.pszCaption = m_strCaption;
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd != NULL) ::SendMessage(m_hWnd, PSM_SETTITLE, nStyle, (LPARAM)lpszText);
}

// --- common dialogs ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

static CCommonDialog::AFX_COMMONDIALOG_HOOK g_pfnCommonDialogHook = NULL;

// Installs one process-wide function that each common dialog's DoModal calls instead of the system
// dialog, returning its value. The previous hook is returned so it can be restored.
CCommonDialog::AFX_COMMONDIALOG_HOOK PASCAL CCommonDialog::SetTestHook(AFX_COMMONDIALOG_HOOK pfnHook) {
    AFX_COMMONDIALOG_HOOK pfnOld = g_pfnCommonDialogHook;
    g_pfnCommonDialogHook = pfnHook;
    return pfnOld;
}

CCommonDialog::AFX_COMMONDIALOG_HOOK PASCAL CCommonDialog::GetTestHook() { return g_pfnCommonDialogHook; }

// The owner comes from the given parent, or from the safe owner when the parent is NULL.
HWND CCommonDialog::GetOwnerWindow() const { return AfxGetSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd, NULL)); }

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
    memset(&m_ofn, 0, sizeof(m_ofn));
    m_szFileName[0] = m_szFileTitle[0] = 0;
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    // nMaxFile matches the bound lstrcpyn uses below, in characters.
    m_ofn.nMaxFile = MAX_PATH * 2;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    // Explorer style and resizing are always added to the caller's flags.
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    if (lpszDefExt != NULL) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != NULL) lstrcpyn(m_szFileName, lpszFileName, MAX_PATH * 2);
    // For example, "Text|*.txt|All|*.*|" becomes "Text\0*.txt\0All\0*.*\0\0"; the buffer grows by
    // two for the final NULs.
    if (lpszFilter != NULL) {
        // '|' separates; the list ends with two NULs
        m_strFilter = lpszFilter;
        int nLen = m_strFilter.GetLength();
        LPTSTR p = m_strFilter.GetBuffer(nLen + 2);
        for (int i = 0; i < nLen; i++) {
            if (p[i] == '|') p[i] = 0;
        }
        p[nLen] = p[nLen + 1] = 0;
        // A length of nLen + 1 keeps the first closing NUL inside the string, and the string's
        // terminator supplies the second.
        m_strFilter.ReleaseBuffer(nLen + 1);
        m_ofn.lpstrFilter = m_strFilter;
    }
}

// A set hook replaces the dialog. The system functions are reached through the system call table,
// and any cancellation or failure gives IDCANCEL.
INT_PTR CFileDialog::DoModal() {
    if (GetTestHook() != NULL) return GetTestHook()(this);
    m_ofn.hwndOwner = GetOwnerWindow();
    const AFX_SYSTEM_CALLS& calls = AfxGetSystemCalls();
    BOOL bResult = m_bOpenFileDialog ? calls.pfnGetOpenFileName(&m_ofn) : calls.pfnGetSaveFileName(&m_ofn);
    return bResult ? IDOK : IDCANCEL;
}

// Returns the text after the last backslash; for example, "C:\dir\a.b.txt" gives "a.b.txt". A path
// without a backslash is returned whole.
CString CFileDialog::GetFileName() const {
    CString strPath = m_szFileName;
    int n = strPath.ReverseFind('\\');
    return n >= 0 ? strPath.Mid(n + 1) : strPath;
}

// Returns the text after the last dot of the name, for example "txt", or an empty string when
// there is no dot.
CString CFileDialog::GetFileExt() const {
    CString strName = GetFileName();
    int n = strName.ReverseFind('.');
    return n >= 0 ? strName.Mid(n + 1) : CString();
}

// Returns the name before its last dot, for example "a.b"; a name without a dot is returned whole.
CString CFileDialog::GetFileTitle() const {
    CString strName = GetFileName();
    int n = strName.ReverseFind('.');
    return n >= 0 ? strName.Left(n) : strName;
}

// One static table of sixteen custom colours, all white at start, shared by every colour dialog in
// the process, so custom colours carry over between dialogs.
COLORREF* PASCAL CColorDialog::GetSavedCustomColors() {
    static COLORREF s_clrCustom[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                       RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                       RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                       RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return s_clrCustom;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
    memset(&m_cc, 0, sizeof(m_cc));
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    // A clrInit of 0 leaves CC_RGBINIT unset, so no initial colour is requested.
    if ((m_cc.rgbResult = clrInit) != 0) m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() {
    if (GetTestHook() != NULL) return GetTestHook()(this);
    m_cc.hwndOwner = GetOwnerWindow();
    return ::ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd) {
    memset(&m_cf, 0, sizeof(m_cf));
    memset(&m_lf, 0, sizeof(m_lf));
    m_cf.lStructSize = sizeof(m_cf);
    // m_lf supplies the initial font when given and receives the chosen one.
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial != NULL) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter != NULL) {
        // The printer DC's fonts are listed along with the flag CF_PRINTERFONTS.
        m_cf.hDC = pdcPrinter->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal() {
    if (GetTestHook() != NULL) return GetTestHook()(this);
    m_cf.hwndOwner = GetOwnerWindow();
    return ::ChooseFont(&m_cf) ? IDOK : IDCANCEL;
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
    memset(&m_pd, 0, sizeof(m_pd));
    m_pd.lStructSize = sizeof(m_pd);
    // Setup-only shows the print setup dialog; otherwise PD_RETURNDC asks the dialog to return a
    // printer DC.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
}

INT_PTR CPrintDialog::DoModal() {
    if (GetTestHook() != NULL) return GetTestHook()(this);
    m_pd.hwndOwner = GetOwnerWindow();
    // Reached through the system call table, as the file dialogs are.
    return AfxGetSystemCalls().pfnPrintDlg(&m_pd) ? IDOK : IDCANCEL;
}
