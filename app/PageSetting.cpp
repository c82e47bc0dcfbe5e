// PageSetting.cpp - the page-setting page.
#include "PageSetting.h"

#include <errno.h>
#include <float.h>
#include <stdlib.h>
#include <string.h>

#include "PageSetup.h"
#include "PdfSettings.h"

// Creates pages at run time from the class name used in the declaration.
IMPLEMENT_DYNCREATE(CPageSetting, CPropertyPage)

const char* const CPageSetting::s_fieldCodes[3] = {"&PageNo", "&Date", "&URL"};

// The paper box's selection and typing notifications and the three unit buttons all run
// OnPaperChanged, so a new paper or unit rewrites width and height. Edits of width or height run
// OnSizeTyped. Leaving any combo box whose ID lies from IDC_HEAD_LEFT to IDC_FOOT_RIGHT runs
// OnFieldLeft.
BEGIN_MESSAGE_MAP(CPageSetting, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_PAPER_SIZE, OnPaperChanged)
    ON_CBN_EDITCHANGE(IDC_PAPER_SIZE, OnPaperChanged)
    ON_CBN_EDITUPDATE(IDC_PAPER_SIZE, OnPaperChanged)
    ON_CBN_SELENDOK(IDC_PAPER_SIZE, OnPaperChanged)
    ON_BN_CLICKED(IDC_UNIT_INCH, OnPaperChanged)
    ON_BN_CLICKED(IDC_UNIT_CM, OnPaperChanged)
    ON_BN_CLICKED(IDC_SIZE_UNIT, OnPaperChanged)
    ON_EN_CHANGE(IDC_PAGE_WIDTH, OnSizeTyped)
    ON_EN_CHANGE(IDC_PAGE_HEIGHT, OnSizeTyped)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_HEAD_LEFT, IDC_FOOT_RIGHT, OnFieldLeft)
END_MESSAGE_MAP()

CPageSetting::CPageSetting() : CPropertyPage(IDD_PAGE_SETTING), m_pSettings(NULL), m_bTyping(FALSE), m_bApplyingPaper(FALSE) {}

namespace {

// What the floating-point exchange accepts: blanks, then digits, sign,
// point and exponent only, then blanks; a finite double.
bool ParseNumber(const CString& text, double& value) {
    // On any false return the value is left as it was. " 2.5 " gives 2.5. "1,5" fails the
    // character check, which also keeps out the "inf", "nan" and hex forms strtod would read.
    // "1.2.3" and "1e" leave characters strtod did not use, and "1e999" sets ERANGE.
    CString number(text);
    number.Trim(" \t");
    if (number.IsEmpty()) return false;
    for (int i = 0; i < number.GetLength(); i++)
        if (!strchr("0123456789.+-eE", number[i])) return false;
    char* pEnd = NULL;
    errno = 0;
    const double d = strtod(number, &pEnd);
    if (pEnd == NULL || *pEnd != 0 || errno == ERANGE || d > DBL_MAX || d < -DBL_MAX) return false;
    value = d;
    return true;
}

}  // namespace

// While ReadWhileTyping runs, text that does not parse, such as "-" or "1e", keeps the stored
// value and shows nothing. Any other exchange goes through DDX_Text, which on saving rejects such
// text and fails the validation.
void CPageSetting::ExchangeNumber(CDataExchange* pDX, int nIDC, double& value) {
    if (m_bTyping && pDX->m_bSaveAndValidate) {
        CString text;
        GetDlgItemText(nIDC, text);
        ParseNumber(text, value);
        return;
    }
    DDX_Text(pDX, nIDC, value);
}

void CPageSetting::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FOOT_RIGHT, m_cbFootRight);
    DDX_Control(pDX, IDC_FOOT_CENTER, m_cbFootCenter);
    DDX_Control(pDX, IDC_FOOT_LEFT, m_cbFootLeft);
    DDX_Control(pDX, IDC_HEAD_RIGHT, m_cbHeadRight);
    DDX_Control(pDX, IDC_HEAD_CENTER, m_cbHeadCenter);
    DDX_Control(pDX, IDC_HEAD_LEFT, m_cbHeadLeft);
    DDX_Control(pDX, IDC_PAPER_SIZE, m_cbPaper);
    // The controls are attached before this check, so the combo boxes are usable even with no
    // settings.
    if (!m_pSettings) return;
    CPdfSettings& s = *m_pSettings;
    // The combo boxes exchange their text as typed: a list selection by
    // prefix would turn an empty field into the first code.
    DDX_Text(pDX, IDC_PAPER_SIZE, s.m_strPageSize);
    // Index 0 is inch and 1 is cm, the value CurrentUnit compares with.
    DDX_Radio(pDX, IDC_UNIT_INCH, s.m_nPageSizeUnit);
    ExchangeNumber(pDX, IDC_PAGE_WIDTH, s.m_dPageWidth);
    ExchangeNumber(pDX, IDC_PAGE_HEIGHT, s.m_dPageHeight);
    DDX_Radio(pDX, IDC_PORTRAIT, s.m_nOrientation);
    ExchangeNumber(pDX, IDC_MARGIN_LEFT, s.m_dMarginLeft);
    ExchangeNumber(pDX, IDC_MARGIN_RIGHT, s.m_dMarginRight);
    ExchangeNumber(pDX, IDC_MARGIN_TOP, s.m_dMarginTop);
    ExchangeNumber(pDX, IDC_MARGIN_BOTTOM, s.m_dMarginBottom);
    DDX_Text(pDX, IDC_HEAD_LEFT, s.m_strHeadLeft);
    DDX_Text(pDX, IDC_HEAD_CENTER, s.m_strHeadCenter);
    DDX_Text(pDX, IDC_HEAD_RIGHT, s.m_strHeadRight);
    DDX_Check(pDX, IDC_HEADER_SEPARATOR, s.m_nHeaderSeperator);
    DDX_Text(pDX, IDC_FOOT_LEFT, s.m_strFootLeft);
    DDX_Text(pDX, IDC_FOOT_CENTER, s.m_strFootCenter);
    DDX_Text(pDX, IDC_FOOT_RIGHT, s.m_strFootRight);
    DDX_Check(pDX, IDC_FOOTER_SEPARATOR, s.m_nFooterSeperator);
}

BOOL CPageSetting::OnInitDialog() {
    // The base call loads the settings into the controls, so OnPaperChanged below sees the stored
    // paper name.
    CPropertyPage::OnInitDialog();
    CComboBox* fields[] = {&m_cbHeadLeft, &m_cbHeadCenter, &m_cbHeadRight,
                           &m_cbFootLeft, &m_cbFootCenter, &m_cbFootRight};
    // Lists that already hold entries are left as they are, so nothing is added twice.
    for (CComboBox* pField : fields)
        if (pField->GetCount() == 0)
            for (const char* code : s_fieldCodes) pField->AddString(code);
    if (m_cbPaper.GetCount() == 0)
        for (int i = 0; i < PAPER_SIZE_COUNT; i++) m_cbPaper.InsertString(i, g_PaperSizes[i].name);
    // When the stored paper name is in the table, its table size replaces the stored width and
    // height.
    OnPaperChanged();
    return TRUE;
}

void CPageSetting::ReadWhileTyping() {
    // Set only around UpdateData, so ExchangeNumber takes its quiet path. UpdateData's result is
    // not used.
    m_bTyping = TRUE;
    UpdateData(TRUE);
    m_bTyping = FALSE;
}

CString CPageSetting::PaperText() const {
    CString text;
    // A list selection wins over the edit text. With no selection, after typing or after "Custom"
    // is shown, the edit text is used, trimmed of spaces only.
    const int nSel = m_cbPaper.GetCurSel();
    if (nSel != CB_ERR)
        m_cbPaper.GetLBText(nSel, text);
    else
        m_cbPaper.GetWindowText(text);
    text.Trim(' ');
    return text;
}

int CPageSetting::CurrentUnit() const {
    // With settings, this is the unit ReadWhileTyping has just read into them; without settings,
    // the cm button decides.
    if (m_pSettings) return m_pSettings->m_nPageSizeUnit;
    return IsDlgButtonChecked(IDC_UNIT_CM) ? 1 : 0;
}

void CPageSetting::OnPaperChanged() {
    // Notifications that arrive before DoDataExchange has attached the paper box are ignored.
    if (!m_cbPaper.m_hWnd) return;
    ReadWhileTyping();
    const CString paper = PaperText();
    // An empty or unknown paper name changes neither width nor height.
    if (paper.IsEmpty()) return;
    const PaperSizeRow* row = FindPaperSize(paper);
    if (!row) return;
    const BOOL bCm = CurrentUnit() == 1;
    // The paper box already names this paper: the size written here must not
    // select it again, which would replace the text under the user's caret
    // (typing "B5*" would end as "*"), nor show "Custom" between the two.
    m_bApplyingPaper = TRUE;
    // Each write sends EN_CHANGE to OnSizeTyped, which reads the value and, seeing
    // m_bApplyingPaper set, leaves the paper box alone.
    SetDlgItemText(IDC_PAGE_WIDTH, bCm ? row->widthCm : row->widthInch);
    SetDlgItemText(IDC_PAGE_HEIGHT, bCm ? row->heightCm : row->heightInch);
    m_bApplyingPaper = FALSE;
}

void CPageSetting::OnFieldLeft(UINT nID) {
    // A text longer than the narrow field stays scrolled to where it was
    // typed ("y Header" for "My Header"): once left, the field shows it
    // from its first letter.
    HWND hCombo = ::GetDlgItem(m_hWnd, nID);
    // The edit part of a combo box is its child window; a box without one is left untouched.
    HWND hEdit = hCombo != NULL ? ::GetWindow(hCombo, GW_CHILD) : NULL;
    if (hEdit == NULL) return;
    ::SendMessage(hEdit, EM_SETSEL, 0, 0);
    ::SendMessage(hEdit, EM_SCROLLCARET, 0, 0);
}

void CPageSetting::OnSizeTyped() {
    if (!m_cbPaper.m_hWnd) return;
    ReadWhileTyping();
    // An empty paper box stays empty: typed sizes do not fill it with a name or "Custom".
    if (m_bApplyingPaper || PaperText().IsEmpty()) return;
    CString width, height;
    GetDlgItemText(IDC_PAGE_WIDTH, width);
    GetDlgItemText(IDC_PAGE_HEIGHT, height);
    const BOOL bCm = CurrentUnit() == 1;
    // The text is compared as typed with the table's text for the current unit, so "8.50" does not
    // match a row reading "8.5". The first row matching both width and height wins.
    for (const PaperSizeRow& row : g_PaperSizes) {
        if (width == (bCm ? row.widthCm : row.widthInch) && height == (bCm ? row.heightCm : row.heightInch)) {
            // Index -1 searches the whole list; a name that is not found gives CB_ERR and so no
            // selection.
            m_cbPaper.SetCurSel(m_cbPaper.FindStringExact(-1, row.name));
            return;
        }
    }
    // Clearing the selection first makes PaperText read the edit text "Custom" afterwards.
    m_cbPaper.SetCurSel(-1);
    m_cbPaper.SetWindowText("Custom");
}
