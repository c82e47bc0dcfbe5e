// viewcore.cpp - CView, CPrintInfo and the print loop.
#include "afximpl.h"
#include "afxframe.h"
#include "afxsyscalls.h"

// --- CPrintInfo -----------------------------------------------------------------------

CPrintInfo::CPrintInfo()
    : m_pd(), m_bDirect(FALSE), m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1), m_nNumPreviewPages(0),
      m_lpUserData(NULL), m_rectDraw(0, 0, 0, 0), m_nOffsetPage(0), m_nJobNumber(0) {
    m_pd.lStructSize = sizeof(m_pd);
    // All pages, copies handled through the DEVMODE, and no "selection" choice in the dialog.
    m_pd.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION;
    SetMinPage(1);
    // A maximum of 0xFFFF stands for an unknown page count. OnPrepareDC then stops after page 1,
    // unless a derived view sets the real maximum.
    SetMaxPage(0xFFFF);
}

CPrintInfo::~CPrintInfo() {
    // The printer DC returned by the print dialog belongs to the print info and is deleted with
    // it.
    if (m_pd.hDC != NULL) ::DeleteDC(m_pd.hDC);
}

// A CDC that says it prints.
namespace {
class CPrintingDC : public CDC {
public:
    // Sets m_bPrinting so that drawing code handed this DC can tell a printer from the screen.
    CPrintingDC() { m_bPrinting = TRUE; }
};
}  // namespace

// --- CView ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
END_MESSAGE_MAP()

CView::CView() : m_pDocument(NULL) {}

CView::~CView() {
    // Takes itself out of its document's view list so the document never keeps a pointer to a
    // deleted view.
    if (m_pDocument != NULL) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    // With no class given, the view gets a class with double clicks, the arrow cursor and the
    // window-colour background. AfxRegisterWndClass reuses one registration for equal parameters.
    if (cs.lpszClass == NULL)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    // a border becomes the sunken client edge
    if (cs.style & WS_BORDER) {
        // The flat border is replaced by the sunken client edge, so the view never shows both.
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return TRUE;
}

// Views are deleted with their window, so a view must be allocated with new.
void CView::PostNcDestroy() { delete this; }

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // Create passes its context through lpParam, and CreateEx puts it into lpCreateParams, which
    // is how the view finds its document.
    CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
    if (pContext != NULL && pContext->m_pCurrentDoc != NULL) pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* pFrame = GetParentFrame();
    // Clears the frame's active view first, so the frame does not keep a pointer to a view that is
    // about to be gone.
    if (pFrame != NULL && pFrame->GetActiveView() == this) pFrame->SetActiveView(NULL);
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    // On screen no print info is passed, and the base OnPrepareDC does nothing without one.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM) {
    // The posted WM_INITUPDATE reaches the virtual OnInitialUpdate through here.
    OnInitialUpdate();
    return 0;
}

// The first update is a full one: OnUpdate with no hint invalidates the whole view.
void CView::OnInitialUpdate() { OnUpdate(NULL, 0, NULL); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView*, CView*) {
    if (bActivate) {
        // the focus comes here when the view's top window is the active one
        CWnd* pTop = GetTopLevelParent();
        HWND hWndPopup = pTop != NULL ? ::GetLastActivePopup(pTop->m_hWnd) : NULL;
        // The view takes the focus only when its top-level window's last active popup is the
        // foreground window. A view activated inside a background window therefore does not pull
        // the focus away from another application.
        if (hWndPopup != NULL && ::GetForegroundWindow() == hWndPopup) SetFocus();
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::IsSelected(const CObject*) const { return FALSE; }

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // When the base says the click must not activate, the view neither activates nor changes the
    // frame's active view.
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame != NULL) {
        // this view becomes (or stays) the frame's active view
        CView* pView = pParentFrame->GetActiveView();
        HWND hWndFocus = ::GetFocus();
        // A view that is already active but lost the focus outside itself and its children is
        // reactivated, which gives it the focus back. Any other view is made the frame's active
        // view.
        if (pView == this && m_hWnd != hWndFocus && !::IsChild(m_hWnd, hWndFocus))
            OnActivateView(TRUE, this, this);
        else
            pParentFrame->SetActiveView(this);
    }
    return nResult;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Routing order: this view's own map first, then the document.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // then the document (and through it the template)
    return m_pDocument != NULL && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- printing -------------------------------------------------------------------------

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

// Fills pInfo->m_pd with a printer DC. Preview and direct printing use the default printer without
// a dialog; otherwise the print dialog runs over the application's shared printer settings. It
// returns FALSE, without a DC, when the user cancels or no printer can be opened.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    CWinApp* pApp = AfxGetApp();
    PRINTDLG& pd = pInfo->m_pd;
    pd.hwndOwner = AfxGetSafeHwnd(GetTopLevelParent());
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // A DC already set by the caller is kept and no printer is looked up.
        if (pd.hDC == NULL) {
            // the default printer, without a dialog
            PRINTDLG pdDefault = {};
            pdDefault.lStructSize = sizeof(pdDefault);
            pdDefault.hwndOwner = pd.hwndOwner;
            pdDefault.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
            // On failure the settings handles the dialog may have returned are freed before the
            // error message, so nothing leaks.
            if (!AfxGetSystemCalls().pfnPrintDlg(&pdDefault) || pdDefault.hDC == NULL) {
                if (pdDefault.hDevMode != NULL) ::GlobalFree(pdDefault.hDevMode);
                if (pdDefault.hDevNames != NULL) ::GlobalFree(pdDefault.hDevNames);
                AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
                return FALSE;
            }
            pd.hDC = pdDefault.hDC;
            // Only the DC is kept; the default printer's DEVMODE and DEVNAMES are not stored
            // anywhere, so they are freed here.
            if (pdDefault.hDevMode != NULL) ::GlobalFree(pdDefault.hDevMode);
            if (pdDefault.hDevNames != NULL) ::GlobalFree(pdDefault.hDevNames);
        }
        pd.nFromPage = (WORD)pInfo->GetMinPage();
        // The page range shown to the dialog comes from the print info. The WORD casts are exact
        // for the default range 1 to 0xFFFF.
        pd.nToPage = (WORD)pInfo->GetMaxPage();
    } else {
        // the print dialog over the application's printer settings
        pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd.nToPage = (WORD)pInfo->GetMaxPage();
        // PD_RETURNDC makes the dialog create the DC that the print loop draws on.
        pd.Flags |= PD_RETURNDC;
        pd.Flags &= ~PD_RETURNDEFAULT;
        if (pApp != NULL) {
            // The dialog starts from the application's last printer choice.
            pd.hDevMode = pApp->m_hDevMode;
            pd.hDevNames = pApp->m_hDevNames;
        }
        BOOL bOK = AfxGetSystemCalls().pfnPrintDlg(&pd);
        if (pApp != NULL) {
            // the dialog may have replaced the settings
            pApp->m_hDevMode = pd.hDevMode;
            pApp->m_hDevNames = pd.hDevNames;
        }
        // The application keeps ownership of the settings. The print info must not hold them, so
        // that nothing else frees them.
        pd.hDevMode = NULL;
        pd.hDevNames = NULL;
        if (!bOK) return FALSE;
    }
    // Also catches a successful dialog that returned no DC.
    if (pd.hDC == NULL) return FALSE;
    // Used by print preview, which is started with the same print info.
    if (pApp != NULL) pInfo->m_nNumPreviewPages = pApp->m_nNumPreviewPages;
    // Resource string with a built-in fallback. The two lines hold the formats for a single page
    // and for a page range.
    pInfo->m_strPageDesc = AfxLoadLayerString(AFX_IDS_PREVIEWPAGEDESC, _T("Page %u\nPages %u-%u"));
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // without a known page count one page is printed
    if (pInfo != NULL) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

// Printing draws exactly as the screen does unless a derived view overrides this.
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}


void CView::OnFilePrint() {
    CPrintInfo printInfo;
    const MSG* pMsg = GetCurrentMessage();
    // ID_FILE_PRINT_DIRECT and ID_FILE_PRINT share this handler, so the current message tells them
    // apart; direct printing skips the dialog.
    if (pMsg != NULL && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    if (!OnPreparePrinting(&printInfo)) return;
    if (printInfo.m_pd.hDC == NULL) return;

    CString strTitle;
    CDocument* pDoc = GetDocument();
    if (pDoc != NULL)
        strTitle = pDoc->GetTitle();
    else if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->GetWindowText(strTitle);
    // Document names for the print job are cut to 31 characters, for example a 40-character title
    // keeps its first 31.
    if (strTitle.GetLength() > 31) strTitle = strTitle.Left(31);
    DOCINFO docInfo = {};
    docInfo.cbSize = sizeof(docInfo);
    // The pointer refers into strTitle, which lives until the end of this function, past EndDoc.
    docInfo.lpszDocName = strTitle;

    CPrintingDC dcPrint;
    // The DC still belongs to the print info, so every path out of this function detaches it
    // again.
    dcPrint.Attach(printInfo.m_pd.hDC);
    OnBeginPrinting(&dcPrint, &printInfo);

    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndMain = AfxGetSafeHwnd(pMainWnd);
    // The main window is disabled for the length of the job and re-enabled only if it was enabled
    // before, so a window that was already disabled stays disabled.
    BOOL bWasEnabled = hWndMain != NULL && ::IsWindowEnabled(hWndMain);
    if (bWasEnabled) ::EnableWindow(hWndMain, FALSE);
    int nJob = AfxGetSystemCalls().pfnStartDoc(dcPrint.m_hDC, &docInfo);
    // StartDoc failed: the main window is restored and OnEndPrinting still runs, pairing the
    // OnBeginPrinting call above.
    if (nJob <= 0) {
        if (bWasEnabled) ::EnableWindow(hWndMain, TRUE);
        OnEndPrinting(&dcPrint, &printInfo);
        dcPrint.Detach();  // the print info deletes the DC
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    // StartDoc returns the job identifier, which is positive on success.
    printInfo.m_nJobNumber = (UINT)nJob;

    // the pages asked for, kept within the document's range
    UINT nEndPage = printInfo.GetToPage();
    UINT nStartPage = printInfo.GetFromPage();
    // Example: a requested range of 0 to 0 with the default minimum 1 and maximum 0xFFFF becomes 1
    // to 1.
    if (nEndPage < printInfo.GetMinPage()) nEndPage = printInfo.GetMinPage();
    if (nEndPage > printInfo.GetMaxPage()) nEndPage = printInfo.GetMaxPage();
    if (nStartPage < printInfo.GetMinPage()) nStartPage = printInfo.GetMinPage();
    if (nStartPage > printInfo.GetMaxPage()) nStartPage = printInfo.GetMaxPage();
    // A reversed range prints backwards. For example, from 5 to 3 gives a step of -1 and an end of
    // 2, so pages 5, 4 and 3 are printed.
    int nStep = nEndPage >= nStartPage ? 1 : -1;
    // nEndPage becomes one step past the last page, so the loop can stop on inequality. An end of
    // 0xFFFF is left as it is, so the loop stops before 0xFFFF, and with an unknown page count it
    // normally stops earlier through m_bContinuePrinting.
    nEndPage = nEndPage == 0xFFFF ? 0xFFFF : nEndPage + nStep;

    BOOL bError = FALSE;
    for (printInfo.m_nCurPage = nStartPage; printInfo.m_nCurPage != nEndPage; printInfo.m_nCurPage += nStep) {
        // The first OnPrepareDC decides whether the page is printed and sets the mapping that
        // DPtoLP uses below.
        OnPrepareDC(&dcPrint, &printInfo);
        if (!printInfo.m_bContinuePrinting) break;
        printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        // m_rectDraw is the printable area of the page in the view's logical units.
        dcPrint.DPtoLP(&printInfo.m_rectDraw);
        // A failed StartPage or EndPage ends the job through AbortDoc below.
        if (AfxGetSystemCalls().pfnStartPage(dcPrint.m_hDC) <= 0) {
            bError = TRUE;
            break;
        }
        // starting a page resets the device's state
        OnPrepareDC(&dcPrint, &printInfo);
        OnPrint(&dcPrint, &printInfo);
        if (AfxGetSystemCalls().pfnEndPage(dcPrint.m_hDC) <= 0) {
            bError = TRUE;
            break;
        }
    }
    // A loop stopped by m_bContinuePrinting is a normal end and still calls EndDoc; only a page
    // error aborts the job.
    if (!bError)
        AfxGetSystemCalls().pfnEndDoc(dcPrint.m_hDC);
    else
        AfxGetSystemCalls().pfnAbortDoc(dcPrint.m_hDC);
    if (bWasEnabled) ::EnableWindow(hWndMain, TRUE);
    OnEndPrinting(&dcPrint, &printInfo);
    // Leaves the DC for the print info's destructor to delete.
    dcPrint.Detach();
}
