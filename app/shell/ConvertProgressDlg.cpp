// ConvertProgressDlg.cpp - the conversion progress dialog.
#include "ConvertProgressDlg.h"

#include <commctrl.h>

#include <algorithm>

#include "afxsyscalls.h"

namespace {

void ReportConvertProgressDefault(int nKind, LPCTSTR) {
    if (nKind == 1) CConvertProgressDlg::Report();
}

// The dialog is the default progress callback of every program it is
// linked into.
struct CDefaultProgressHandler {
    CDefaultProgressHandler() { SetDefaultConvertProgressHandler(&ReportConvertProgressDefault); }
} g_defaultProgressHandler;

}  // namespace

CConvertProgressDlg* ConvertProgressDlg() { return static_cast<CConvertProgressDlg*>(g_pConvertProgress); }

BEGIN_MESSAGE_MAP(CConvertProgressDlg, CDialog)
    ON_BN_CLICKED(IDC_CANCEL_CONVERT, OnCancelConvert)
    ON_WM_CLOSE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CConvertProgressDlg::CConvertProgressDlg()
    : CDialog(IDD_CONVERT_PROGRESS), m_nPercent(0), m_nSeconds(0), m_nTimer(0), m_dwCurrentShown(0), m_clkStarted(0) {}

CConvertProgressDlg::~CConvertProgressDlg() {
    if (m_hWnd) {
        if (m_nTimer) KillTimer(m_nTimer);
        DestroyWindow();
    }
}

BOOL CConvertProgressDlg::Create(CWnd* pParentWnd) {
    return CDialog::Create(IDD_CONVERT_PROGRESS, pParentWnd);
}

void CConvertProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPEN_PDF, m_btnOpen);
    DDX_Control(pDX, IDC_CONVERT_PROGRESS, m_ctlProgress);
    DDX_Text(pDX, IDC_CURRENT_URL, m_strCurrent);
    DDX_Text(pDX, IDC_DEST_PDF, m_strDestination);
    DDX_Text(pDX, IDC_SOURCE_CHM, m_strSource);
}

BOOL CConvertProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ctlProgress.SetRange32(0, 100);
    return TRUE;
}

void CConvertProgressDlg::Start() {
    m_nSeconds = 0;
    m_clkStarted = AfxGetSystemCalls().pfnClock();
    if (!m_hWnd) return;
    ShowWindow(SW_SHOW);
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = SetTimer(1, 1000, NULL);
}

void CConvertProgressDlg::Stop() {
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = 0;
}

void CConvertProgressDlg::ShowProgress() { ShowWindow(SW_SHOW); }

void CConvertProgressDlg::SetPercent(int nPercent) {
    if (nPercent == m_nPercent && m_ctlProgress.m_hWnd && m_ctlProgress.GetPos() == nPercent) return;
    m_nPercent = nPercent;
    if (m_ctlProgress.m_hWnd) m_ctlProgress.SetPos(nPercent);
    CatchUpTimes();
}

void CConvertProgressDlg::SetCurrentPage(LPCTSTR lpszPage) {
    m_strCurrent = lpszPage ? lpszPage : "";
    // A walk over thousands of entries without pages would spend its time
    // redrawing this text: the control follows at most every 50 ms, and the
    // timer brings it up to date.
    DWORD now = ::GetTickCount();
    if (m_hWnd && now - m_dwCurrentShown >= 50) {
        SetDlgItemText(IDC_CURRENT_URL, FitPath(IDC_CURRENT_URL, m_strCurrent));
        m_dwCurrentShown = now;
    }
    CatchUpTimes();
}

void CConvertProgressDlg::SetSource(LPCTSTR lpszChm) {
    m_strSource = lpszChm ? lpszChm : "";
    if (m_hWnd) SetDlgItemText(IDC_SOURCE_CHM, FitPath(IDC_SOURCE_CHM, m_strSource));
}

void CConvertProgressDlg::SetDestination(LPCTSTR lpszPdf) {
    m_strDestination = lpszPdf ? lpszPdf : "";
    if (m_hWnd) SetDlgItemText(IDC_DEST_PDF, FitPath(IDC_DEST_PDF, m_strDestination));
}

CString CConvertProgressDlg::FitPath(UINT nID, const CString& strText) {
    CWnd* pField = m_hWnd != NULL ? GetDlgItem(nID) : NULL;
    if (pField == NULL) return strText;
    CRect rect;
    pField->GetClientRect(&rect);
    CClientDC dc(pField);
    CFont* pOldFont = dc.SelectObject(pField->GetFont());
    auto width = [&dc](const CString& s) { return dc.GetTextExtent(s, s.GetLength()).cx; };
    CString strFitted = strText;
    const int nLast = std::max(strText.ReverseFind('/'), strText.ReverseFind('\\'));
    if (width(strText) > rect.Width() && width("..." + strText.Mid(nLast)) > rect.Width()) {
        // The longest end that fits after "...".
        int nLow = 1, nHigh = strText.GetLength();  // characters left out
        while (nLow < nHigh) {
            const int nMid = (nLow + nHigh) / 2;
            if (width("..." + strText.Mid(nMid)) <= rect.Width())
                nHigh = nMid;
            else
                nLow = nMid + 1;
        }
        strFitted = "..." + strText.Mid(nLow);
    }
    dc.SelectObject(pOldFont);
    return strFitted;
}

void CConvertProgressDlg::SetOpenWhenDone(BOOL bOpen) {
    if (m_btnOpen.m_hWnd) m_btnOpen.SendMessage(BM_SETCHECK, bOpen ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CConvertProgressDlg::GetOpenWhenDone() const {
    return m_btnOpen.m_hWnd && m_btnOpen.SendMessage(BM_GETCHECK) == BST_CHECKED;
}

void CConvertProgressDlg::Report() {
    // A report after the conversion ended only stops a dialog there is.
    if (!g_bConverting) {
        if (ConvertProgressDlg()) ConvertProgressDlg()->Stop();
        return;
    }
    if (!g_pConvertProgress) {
        CConvertProgressDlg* dlg = new CConvertProgressDlg;
        if (!dlg->Create(AfxGetMainWnd())) {
            delete dlg;
            return;
        }
        g_pConvertProgress = dlg;
    }
    ConvertProgressDlg()->Start();
    ConvertProgressDlg()->KeepAboveOwner();
}

void CConvertProgressDlg::OnCancelConvert() {
    // The walk stands still while the question is open: the page it stands
    // at is shown now, not at the next tick of the timer.
    SetDlgItemText(IDC_CURRENT_URL, FitPath(IDC_CURRENT_URL, m_strCurrent));
    m_dwCurrentShown = ::GetTickCount();
    if (AfxMessageBox("CHM file is converting to PDF file, do you confirm to cancel?", MB_OKCANCEL) ==
        IDCANCEL)
        return;
    g_bConverting = FALSE;
    Stop();
    // A wait of the engine that is running a nested message loop notices the
    // cleared flag at its next message: make sure one comes.
    PostMessage(WM_NULL);
}

void CConvertProgressDlg::OnClose() { ShowWindow(SW_MINIMIZE); }

CString CConvertProgressDlg::FormatTime(LPCTSTR lpszLabel, int nSeconds) {
    CString s;
    s.Format("%s %02d:%02d:%02d", lpszLabel, nSeconds / 3600, (nSeconds % 3600) / 60, nSeconds % 60);
    return s;
}

int CConvertProgressDlg::RemainingSeconds(int nPercent, int nSeconds) {
    if (nPercent == 0 || nPercent == 100) return -1;
    return static_cast<int>(static_cast<double>(100 - nPercent) * nSeconds / nPercent);
}

void CConvertProgressDlg::KeepAboveOwner() {
    // An owned window stays above its owner; a click on the main window can
    // leave the dialog behind it all the same (seen under Wine), and its
    // Cancel out of reach. Nothing moves while a question of ours is open.
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    if (hOwner == NULL || !IsWindowVisible() || !IsWindowEnabled()) return;
    for (HWND h = ::GetWindow(m_hWnd, GW_HWNDPREV); h != NULL; h = ::GetWindow(h, GW_HWNDPREV))
        if (h == hOwner) {
            SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return;
        }
}

void CConvertProgressDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == 1) {
        KeepAboveOwner();
        CString shown;
        const CString strFitted = FitPath(IDC_CURRENT_URL, m_strCurrent);
        GetDlgItemText(IDC_CURRENT_URL, shown);
        if (shown != strFitted) SetDlgItemText(IDC_CURRENT_URL, strFitted);
        m_nSeconds = std::max(m_nSeconds + 1, ClockSeconds());
        ShowTimes();
        if (!g_bConverting) ShowWindow(SW_HIDE);
    }
    Default();
}

void CConvertProgressDlg::ShowTimes() {
    SetDlgItemText(IDC_TIME_USED, FormatTime("Time used:", m_nSeconds));
    if (m_nSeconds % 2 == 1) {
        int remaining = RemainingSeconds(m_nPercent, m_nSeconds);
        if (remaining >= 0) SetDlgItemText(IDC_TIME_REMAINING, FormatTime("Time remaining:", remaining));
    }
}

int CConvertProgressDlg::ClockSeconds() const {
    return static_cast<int>((AfxGetSystemCalls().pfnClock() - m_clkStarted) / CLOCKS_PER_SEC);
}

void CConvertProgressDlg::CatchUpTimes() {
    // Only while the timer runs: a stopped dialog shows the time it had.
    if (m_hWnd == NULL || m_nTimer == 0) return;
    const int nSeconds = ClockSeconds();
    if (nSeconds <= m_nSeconds) return;
    m_nSeconds = nSeconds;
    ShowTimes();
}
