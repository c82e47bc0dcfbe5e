// OptionSheets.cpp - the settings sheets and their document pages.
#include "OptionSheets.h"

#include "PdfSettings.h"
#include "ShellFiles.h"
#include "TomewiseResource.h"

// --- the dialog template's font ---------------------------------------------------------

namespace {

// Skips a string-or-ordinal field of a template (0, 0xFFFF + id, or text).
const WORD* SkipSzOrOrd(const WORD* p) {
    // An ordinal is 0xFFFF followed by one id word, so two words are skipped. Otherwise the field
    // is a NUL-terminated UTF-16 string; an empty one is the single 0 word.
    if (*p == 0xFFFF) return p + 2;
    while (*p++ != 0) {
    }
    return p;
}

}  // namespace

// Walks the RT_DIALOG resource to the font fields, in either the classic or the extended layout.
// Returns FALSE when the resource cannot be loaded or the template has no DS_SETFONT; strFace and
// wPointSize are then left as they were.
BOOL GetDialogTemplateFont(UINT nIDTemplate, CString& strFace, WORD& wPointSize) {
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResource(hInst, MAKEINTRESOURCE(nIDTemplate), RT_DIALOG);
    HGLOBAL hGlobal = hRes != NULL ? ::LoadResource(hInst, hRes) : NULL;
    const WORD* p = hGlobal != NULL ? (const WORD*)::LockResource(hGlobal) : NULL;
    if (p == NULL) return FALSE;
    // An extended template begins with dlgVer 1 and the signature 0xFFFF; a classic one begins
    // with its style DWORD.
    const bool bEx = p[0] == 1 && p[1] == 0xFFFF;
    DWORD dwStyle;
    if (bEx) {
        // Style sits six words in, after dlgVer, signature, helpID (2) and exStyle (2). The skip
        // is 1+1+2+2+2+1+4 = 13 words.
        dwStyle = *(const DWORD*)(p + 6);
        p += 13;  // dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y, cx, cy
    } else {
        dwStyle = ((const DLGTEMPLATE*)p)->style;
        p = (const WORD*)((const BYTE*)p + sizeof(DLGTEMPLATE));
    }
    if (!(dwStyle & DS_SETFONT)) return FALSE;
    p = SkipSzOrOrd(p);  // menu
    p = SkipSzOrOrd(p);  // class
    // The caption is always a string, never an ordinal, so it is skipped without the ordinal
    // check.
    while (*p++ != 0) {  // caption
    }
    wPointSize = *p++;
    if (bEx) p += 2;  // weight, italic and charset
    char szFace[LF_FACESIZE];
    ::WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)p, -1, szFace, LF_FACESIZE, NULL, NULL);
    // The terminator is forced because a face converted to more than LF_FACESIZE bytes would
    // otherwise fill the buffer with no terminator.
    szFace[LF_FACESIZE - 1] = 0;
    strFace = szFace;
    return TRUE;
}

// --- CMySheet ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMySheet, CPropertySheet)

// Posted to the sheet to put the newly shown page at its place.
#define WM_ADJUST_PAGE (WM_APP + 1)

BEGIN_MESSAGE_MAP(CMySheet, CPropertySheet)
    ON_MESSAGE(WM_ADJUST_PAGE, OnAdjustPage)
END_MESSAGE_MAP()

CMySheet::CMySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {
    memset(&m_rctPage, 0, sizeof(m_rctPage));
}

CMySheet::~CMySheet() {}

// Takes the font of the first page's template, read as an integer resource id, as the font of
// every page. CreatePointFont wants tenths of a point, so a 9-point font becomes 90. Without
// DS_SETFONT no font is made, and OnInitDialog changes nothing.
void CMySheet::BuildPropPageArray() {
    CPropertySheet::BuildPropPageArray();
    if (GetPageCount() == 0) return;
    CPropertyPage* pFirst = GetPage(0);
    CString strFace;
    WORD wPointSize = 0;
    if (!GetDialogTemplateFont((UINT)(UINT_PTR)pFirst->m_psp.pszTemplate, strFace, wPointSize)) return;
    m_fntPage.DeleteObject();
    m_fntPage.CreatePointFont(wPointSize * 10, strFace);
}

// Scales a window and its children by the ratio of text metrics between their current font and
// pFont. With nFlag 2 the window keeps its size. With 0 it stays centred. Any other value keeps
// its top-left corner. For example, with an average width of 6 becoming 7, a 300-wide client
// becomes 350.
void CMySheet::ChangeDialogFont(CWnd* pWnd, CFont* pFont, int nFlag) {
    CFont* pOldFont = pWnd->GetFont();
    if (pFont == NULL || pFont->GetSafeHandle() == NULL) return;
    CClientDC dc(pWnd);
    TEXTMETRIC tmOld, tmNew;
    // Measures with the window's font, or with the system font when it has none, and restores the
    // DC's font afterwards.
    CFont* pSaved = dc.SelectObject(pOldFont != NULL ? pOldFont : CFont::FromHandle((HFONT)::GetStockObject(SYSTEM_FONT)));
    dc.GetTextMetrics(&tmOld);
    dc.SelectObject(pFont);
    dc.GetTextMetrics(&tmNew);
    dc.SelectObject(pSaved);
    const int oldH = tmOld.tmHeight + tmOld.tmExternalLeading, newH = tmNew.tmHeight + tmNew.tmExternalLeading;
    // Only the old metrics are floored at 1, since they are the divisors below.
    const int oldW = tmOld.tmAveCharWidth > 0 ? tmOld.tmAveCharWidth : 1, newW = tmNew.tmAveCharWidth;
    const int oldHeight = oldH > 0 ? oldH : 1;

    if (nFlag != 2) {
        CRect rectWnd, rectClient;
        pWnd->GetWindowRect(rectWnd);
        pWnd->GetClientRect(rectClient);
        const int cxClient = rectClient.Width() * newW / oldW, cyClient = rectClient.Height() * newH / oldHeight;
        // The non-client frame keeps its size; only the client area is scaled.
        const int cx = rectWnd.Width() - rectClient.Width() + cxClient;
        const int cy = rectWnd.Height() - rectClient.Height() + cyClient;
        CWnd* pParent = pWnd->GetParent();
        // A child's MoveWindow takes parent coordinates, so the screen rectangle is converted
        // first.
        if (pParent != NULL && (pWnd->GetStyle() & WS_CHILD)) pParent->ScreenToClient(rectWnd);
        int x = rectWnd.left, y = rectWnd.top;
        if (nFlag == 0) {
            // Half the growth goes to each side. A width going from 300 to 350 moves the left edge
            // 25 to the left.
            x -= (cx - rectWnd.Width()) / 2;
            y -= (cy - rectWnd.Height()) / 2;
        }
        pWnd->MoveWindow(x, y, cx, cy, TRUE);
    }
    pWnd->SetFont(pFont, TRUE);
    for (CWnd* pChild = pWnd->GetWindow(GW_CHILD); pChild != NULL; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        pChild->SetFont(pFont, TRUE);
        CRect rect;
        pChild->GetWindowRect(rect);
        char szClass[32];
        ::GetClassName(pChild->m_hWnd, szClass, sizeof(szClass));
        // A combo box's extent is taken from its dropped-down rectangle, so the list height is
        // scaled along with the box.
        if (lstrcmpi(szClass, "COMBOBOX") == 0) {
            CRect rectDropped;
            pChild->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)(LPRECT)rectDropped);
            rect.right = rectDropped.right;
            rect.bottom = rectDropped.bottom;
        }
        pWnd->ScreenToClient(rect);
        // Each edge is scaled from the client origin, so position and size grow together. A left
        // edge of 10 with widths 6 to 7 becomes 70 / 6 = 11.
        rect.left = rect.left * newW / oldW;
        rect.right = rect.right * newW / oldW;
        rect.top = rect.top * newH / oldHeight;
        rect.bottom = rect.bottom * newH / oldHeight;
        pChild->MoveWindow(rect, TRUE);
    }
}

// Applies the page font to the sheet and every page, then computes m_rctPage, the area the active
// page is moved into. For a wizard this is the client area down to 2 pixels above control 0x3023.
// Otherwise it is the tab's display area.
BOOL CMySheet::OnInitDialog() {
    BOOL bResult = CPropertySheet::OnInitDialog();
    int nActive = GetActiveIndex();
    if (m_fntPage.GetSafeHandle() != NULL) {
        ChangeDialogFont(this, &m_fntPage, 0);
        for (int i = 0; i < GetPageCount(); ++i) {
            // Activating each page in turn makes its window exist before its font is changed; the
            // first active page is restored afterwards.
            SetActivePage(i);
            ChangeDialogFont(GetPage(i), &m_fntPage, 0);
        }
        SetActivePage(nActive);
    }
    CTabCtrl* pTab = GetTabControl();
    if (m_psh.dwFlags & PSH_WIZARD) {
        if (pTab != NULL) pTab->ShowWindow(SW_HIDE);
        GetClientRect(&m_rctPage);
        CWnd* pBack = GetDlgItem(0x3023);
        if (pBack != NULL) {
            CRect rectBack;
            pBack->GetWindowRect(rectBack);
            ScreenToClient(rectBack);
            m_rctPage.bottom = rectBack.top - 2;
        }
    } else if (pTab != NULL) {
        pTab->GetWindowRect(&m_rctPage);
        ScreenToClient(&m_rctPage);
        pTab->AdjustRect(FALSE, &m_rctPage);
    }
    CPropertyPage* pActive = GetActivePage();
    if (pActive != NULL) pActive->MoveWindow(&m_rctPage);
    (void)bResult;
    // TRUE is returned whatever the base returned.
    return TRUE;
}

BOOL CMySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    // Posted rather than done here, so that the move runs after the base has handled the command
    // and shown its page.
    if (nID == 0x3021 || nID == 0x3023 || nID == 0x3024) PostMessage(WM_ADJUST_PAGE);
    return CPropertySheet::OnCommand(wParam, lParam);
}

BOOL CMySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pnmh = (NMHDR*)lParam;
    // A tab change is handled the same way, once the newly selected page is shown.
    if (pnmh != NULL && pnmh->code == TCN_SELCHANGE) PostMessage(WM_ADJUST_PAGE);
    return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

LRESULT CMySheet::OnAdjustPage(WPARAM, LPARAM) {
    CPropertyPage* pActive = GetActivePage();
    if (pActive != NULL && pActive->GetSafeHwnd() != NULL) pActive->MoveWindow(&m_rctPage);
    return 0;
}

// --- the document pages ------------------------------------------------------------------

// The five text fields and the open-when-done box, shared by both pages.
static void ExchangeDocInfo(CDataExchange* pDX, CPdfSettings* pSettings, int nOpenPdfID) {
    // Without settings nothing is exchanged, in either direction.
    if (pSettings == NULL) return;
    DDX_Text(pDX, IDC_DOC_AUTHOR, pSettings->m_strAuthor);
    DDX_Text(pDX, IDC_DOC_CREATOR, pSettings->m_strCreator);
    DDX_Text(pDX, IDC_DOC_KEYWORDS, pSettings->m_strKeywords);
    DDX_Text(pDX, IDC_DOC_SUBJECT, pSettings->m_strSubject);
    DDX_Text(pDX, IDC_DOC_TITLE, pSettings->m_strTitle);
    DDX_Check(pDX, nOpenPdfID, pSettings->m_nOpenPdf);
}

IMPLEMENT_DYNCREATE(OptionDocInfo, CPropertyPage)

BEGIN_MESSAGE_MAP(OptionDocInfo, CPropertyPage)
    ON_BN_CLICKED(IDC_TEMP_DIR_BROWSE, OnBrowse)
END_MESSAGE_MAP()

OptionDocInfo::OptionDocInfo() : CPropertyPage(IDD_OPTION_GENERAL), m_pSettings(NULL) {}

void OptionDocInfo::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    if (m_pSettings == NULL) return;
    ExchangeDocInfo(pDX, m_pSettings, IDC_OPTION_OPEN_AFTER);
    // Only the options page carries the temporary folder.
    DDX_Text(pDX, IDC_TEMP_DIR, m_pSettings->m_strTempDir);
}

// The picker starts from the field's current text. After a choice, UpdateData copies every field
// of the page into the shared settings, not only the folder.
void OptionDocInfo::OnBrowse() {
    CFolderPicker picker;
    GetDlgItemText(IDC_TEMP_DIR, picker.m_strInitial);
    picker.m_strTitle = "Set Temporary Folder";
    if (!picker.Browse(::GetAncestor(m_hWnd, GA_ROOT))) return;
    SetDlgItemText(IDC_TEMP_DIR, picker.m_strResult);
    UpdateData(TRUE);
}

IMPLEMENT_DYNCREATE(nsDocInfo, CPropertyPage)

BEGIN_MESSAGE_MAP(nsDocInfo, CPropertyPage)
    ON_BN_CLICKED(IDC_PDF_BROWSE, OnBrowse)
END_MESSAGE_MAP()

nsDocInfo::nsDocInfo() : CPropertyPage(IDD_SAVE_TO_PDF), m_pSettings(NULL) {}

void nsDocInfo::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    // The file name lives in the page, not in the settings, so it is exchanged even when
    // m_pSettings is null.
    DDX_Text(pDX, IDC_PDF_FILENAME, m_strFileName);
    ExchangeDocInfo(pDX, m_pSettings, IDC_PDF_OPEN_AFTER);
}

void nsDocInfo::OnBrowse() {
    char szName[1024];
    memset(szName, 0, sizeof(szName));
    // Owned by the sheet, which it keeps from taking input while it is open.
    if (ShowFileDialog(::GetAncestor(m_hWnd, GA_ROOT), "*.pdf", "Adobe Portable Document Format(*.PDF)\0\0",
                       "Save to PDF", szName, 1))
        SetDlgItemText(IDC_PDF_FILENAME, szName);
}

BOOL nsDocInfo::OnApply() {
    // Whichever page is shown when OK is pressed: without a name there is
    // nothing to write, and the sheet stays for the user to give one.
    CString strName = m_strFileName;
    // The name is trimmed only for this check; m_strFileName keeps what was typed.
    strName.Trim();
    if (strName.IsEmpty()) {
        AfxMessageBox("Please enter the name of the PDF file to create.");
        CPropertySheet* pSheet = GetSheet();
        if (pSheet != NULL) pSheet->SetActivePage(this);
        GotoDlgCtrl(GetDlgItem(IDC_PDF_FILENAME));
        return FALSE;
    }
    return CPropertyPage::OnApply();
}

// --- the sheets ------------------------------------------------------------------------

COptionsSheet::COptionsSheet() : CMySheet("Options", AfxGetMainWnd()), m_pSettings(new CPdfSettings) {
    // One settings object, owned by the sheet and deleted in its destructor, is shared by both
    // pages. It is loaded before the pages read it, and m_bSave stays TRUE while the sheet is
    // open.
    m_pSettings->m_bSave = TRUE;
    m_pSettings->Load();
    m_pageDocInfo.m_pSettings = m_pSettings;
    m_pagePageSetting.m_pSettings = m_pSettings;
    AddPage(&m_pageDocInfo);
    AddPage(&m_pagePageSetting);
}

COptionsSheet::~COptionsSheet() { delete m_pSettings; }

INT_PTR COptionsSheet::DoModal() {
    INT_PTR nResult = CMySheet::DoModal();
    // Settings are saved only when the sheet closes with OK, and m_bSave is cleared either way.
    if (nResult == IDOK) m_pSettings->Save();
    m_pSettings->m_bSave = FALSE;
    return nResult;
}

CSaveToPdfSheet::CSaveToPdfSheet() : CMySheet("Save to PDF", AfxGetMainWnd()), m_pSettings(new CPdfSettings) {
    // Unlike the options sheet, it loads the settings with m_bSave FALSE and has no DoModal here
    // that saves them.
    m_pSettings->Load();
    m_pSettings->m_bSave = FALSE;
    m_pageDocInfo.m_pSettings = m_pSettings;
    m_pagePageSetting.m_pSettings = m_pSettings;
    AddPage(&m_pageDocInfo);
    AddPage(&m_pagePageSetting);
}

CSaveToPdfSheet::~CSaveToPdfSheet() { delete m_pSettings; }
