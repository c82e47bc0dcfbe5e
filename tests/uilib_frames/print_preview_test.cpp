// Print preview in a library SDI frame: the bars hidden but the status bar
// and brought back, the library toolbar in place of the framework's
// buttons, page numbers in the status bar or the message line, the
// one/two-page switch, views with no pages or thousands, Alt and a letter
// during preview.
#include "afxwin.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameTestBars.h"
#include "MessageBoxRecorder.h"
#include "MessagePump.h"
#include "ScriptedSystemCalls.h"
#include "SPFrameWnd.h"
#include "SPMDIFrameWnd.h"
#include "SPPrintPreviewView.h"
#include "SPStatusBar.h"
#include "SPToolBar.h"
#include "SPToolbarButton.h"
#include "WindowPicture.h"

namespace {

// A printer that is a memory DC: the page is the screen's size.
BOOL AFXAPI MemoryPrinter(PRINTDLG* pPD) {
    // Creating a DC compatible with the screen lets the framework's print-dialog step succeed
    // without showing a dialog; if no DC can be made, FALSE is returned and no printer is
    // reported.
    pPD->hDC = ::CreateCompatibleDC(NULL);
    return pPD->hDC != NULL;
}

// A view whose pages say their number.
class CPagesView : public CView {
public:
    // The page count handed to SetMaxPage; tests change it before starting a preview, for example
    // to 5, 0 or 3000.
    UINT nPages = 3;
    // Each page number OnPrint draws, in order, so a test can count how many pages the preview
    // really rendered.
    std::vector<UINT> printed;

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        // The maximum page is set before DoPreparePrinting so the preview's page range comes from
        // nPages.
        pInfo->SetMaxPage(nPages);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        printed.push_back(pInfo->m_nCurPage);
        CRect rect = pInfo->m_rectDraw;
        // A tenth of the width and height is taken off each side: a 1000 by 800 draw rectangle
        // becomes an 800 by 640 box inset by 100 and 80.
        rect.DeflateRect(rect.Width() / 10, rect.Height() / 10);
        pDC->Rectangle(rect);
        CString str;
        str.Format("Page %u of the test document", pInfo->m_nCurPage);
        pDC->TextOut(rect.left + 20, rect.top + 20, str);
        // Text lines every 40 units from 80 below the box's top while they stay 40 above its
        // bottom, so each page carries visible content.
        for (int y = rect.top + 80; y < rect.bottom - 40; y += 40) pDC->TextOut(rect.left + 20, y, "Lorem ipsum dolor sit amet");
    }
    // The view itself paints nothing; only the printing path draws.
    void OnDraw(CDC*) override {}
};

struct PreviewFixture : ::testing::Test {
    CSPFrameWnd* pFrame = NULL;
    CSPToolBar toolbar;
    CSPStatusBar status;
    CPagesView* pView = NULL;
    ScriptedSystemCalls calls;

    void SetUp() override {
        // The framework's print-dialog call is routed to MemoryPrinter for the fixture's calls
        // object.
        calls.Set(&AFX_SYSTEM_CALLS::pfnPrintDlg, &MemoryPrinter);
        // Clearing it makes every test start from the same page choice whatever an earlier test
        // picked.
        AfxGetApp()->m_nNumPreviewPages = 0;  // the two-page choice is remembered
        pFrame = new CSPFrameWnd;
        ASSERT_TRUE(pFrame->Create(NULL, _T("preview test"), WS_OVERLAPPEDWINDOW, CRect(20, 20, 660, 500)));
        pView = new CPagesView;
        // The view gets AFX_IDW_PANE_FIRST, the id the frame lays out in its client area; closing
        // the preview must give this id back.
        ASSERT_TRUE(pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 10, 10), pFrame, AFX_IDW_PANE_FIRST));
        pFrame->SetActiveView(pView);
        ASSERT_TRUE(MakeRunToolbar(toolbar, pFrame, AFX_IDW_TOOLBAR, 0x7301));
        // Registering the toolbar makes it part of the frame's layout, which is why preview can
        // hide and restore it.
        pFrame->AddControlBar(&toolbar);
    }
    void AddStatusBar() {
        // Pane 0 of this status bar is the stretch pane that StretchText reads.
        ASSERT_TRUE(MakeStretchStatusBar(status, pFrame));
        pFrame->AddControlBar(&status);
    }
    void Show() {
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        // Layout is recalculated and the queue pumped so rectangles measured before preview are
        // final.
        pFrame->RecalcLayout();
        PumpPending();
    }
    void TearDown() override {
        // A test may already have destroyed the frame, so only a live window is destroyed.
        if (pFrame != NULL && pFrame->GetSafeHwnd() != NULL) pFrame->DestroyWindow();
    }
    // NULL whenever the active view is not a library preview, which is how tests tell whether
    // preview is open or closed.
    CSPPrintPreviewView* Preview() { return DYNAMIC_DOWNCAST(CSPPrintPreviewView, pFrame->GetActiveView()); }
    CString StretchText() { return status.GetPaneText(0); }
    CRect ChildRect(CWnd* pWnd) { return RectIn(pFrame, pWnd); }
    void Command(UINT nID) {
        // Preview commands are sent to the preview view, then pending messages are run so deferred
        // work has finished before checks.
        Preview()->SendMessage(WM_COMMAND, nID);
        PumpPending();
    }
    // An idle update pass over the preview toolbar refreshes its buttons' state and images before
    // a test reads them.
    void UpdateButtons() { Preview()->GetToolBar()->SendMessage(WM_IDLEUPDATECMDUI, TRUE); }
};

TEST_F(PreviewFixture, BarsHideButTheStatusBarAndComeBackAfterClosing) {
    AddStatusBar();
    Show();
    const CRect rectViewBefore = ChildRect(pView);
    MessageBoxRecorder boxes;
    SPPrintPreview(pView);
    PumpPending();
    CSPPrintPreviewView* pPreview = Preview();
    ASSERT_TRUE(pPreview != NULL);
    // No message box means the printer setup through MemoryPrinter succeeded.
    EXPECT_TRUE(boxes.texts.empty());

    EXPECT_FALSE(toolbar.IsWindowVisible());
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_FALSE(pView->IsWindowVisible());
    EXPECT_TRUE(pFrame->GetDockManager()->IsBarKnown(pPreview->GetToolBar()));
    EXPECT_TRUE(pPreview->GetToolBar()->IsWindowVisible());
    EXPECT_EQ(_T("Page 1"), StretchText());
    // The preview fills what the preview toolbar and the status bar leave.
    const CRect rectPreview = ChildRect(pPreview);
    // The preview's top meets the preview toolbar's bottom and its bottom meets the status bar's
    // top.
    EXPECT_EQ(ChildRect(pPreview->GetToolBar()).bottom, rectPreview.top);
    EXPECT_EQ(ChildRect(&status).top, rectPreview.bottom);
    // The Close button carries text and no image; Print both.
    CSPToolBar* pBar = pPreview->GetToolBar();
    CSPToolbarButton* pClose = pBar->GetButton(pBar->CommandToIndex(AFX_ID_PREVIEW_CLOSE));
    ASSERT_TRUE(pClose != NULL);
    EXPECT_TRUE(pClose->m_bText && !pClose->m_bImage);
    // There is no separate two-page button; the switch goes through the pages button of
    // AFX_ID_PREVIEW_NUMPAGE.
    EXPECT_EQ(-1, pBar->CommandToIndex(ID_SP_PREVIEW_TWOPAGES));

    const char* pszDir = getenv("TW_FRAMES_SCREENSHOT_DIR");
    // A screenshot is written only when the variable is set and non-empty, after switching to two
    // pages and forcing a full repaint.
    if (pszDir != NULL && *pszDir != 0) {
        Command(AFX_ID_PREVIEW_NUMPAGE);
        UpdateButtons();
        pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpPending();
        EXPECT_TRUE(WriteWindowBitmap(pFrame->m_hWnd, (std::string(pszDir) + "\\print-preview.bmp").c_str(), TRUE));
    }

    Command(AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(pView, pFrame->GetActiveView());
    EXPECT_TRUE(toolbar.IsWindowVisible());
    EXPECT_TRUE(pView->IsWindowVisible());
    // The view gets back its pane id and, below, the exact rectangle it had before preview.
    EXPECT_EQ(AFX_IDW_PANE_FIRST, pView->GetDlgCtrlID());
    EXPECT_EQ(rectViewBefore, ChildRect(pView));
    EXPECT_TRUE(StretchText().IsEmpty());
    EXPECT_EQ(NULL, pFrame->GetDlgItem(AFX_IDW_PREVIEW_BAR));
    EXPECT_FALSE(pFrame->GetDockManager()->IsPrintPreviewValid());
    // Only the frame's own bars are left with the dock manager.
    EXPECT_EQ(2, pFrame->GetDockManager()->GetControlBarList().GetCount());
}

TEST_F(PreviewFixture, TheTwoPageSwitchAndThePageNumbers) {
    AddStatusBar();
    Show();
    pView->nPages = 5;
    SPPrintPreview(pView);
    PumpPending();
    CSPPrintPreviewView* pPreview = Preview();
    ASSERT_TRUE(pPreview != NULL);
    CSPToolBar* pBar = pPreview->GetToolBar();
    CSPToolbarButton* pPages = pBar->GetButton(pPreview->GetPagesButtonIndex());
    ASSERT_TRUE(pPages != NULL);
    // Were the two images equal, the check below could not tell which choice the button offers.
    ASSERT_NE(pPreview->GetOnePageImage(), pPreview->GetTwoPagesImage());

    // A command to send (0 means none), the expected status text, and whether two pages are on
    // screen.
    struct Step {
        UINT nCmd;
        const char* pszStatus;
        bool bTwoPagesShown;
    } steps[] = {
        {0, "Page 1", false},
        {AFX_ID_PREVIEW_NUMPAGE, "Pages 1-2", true},
        {AFX_ID_PREVIEW_NEXT, "Pages 2-3", true},
        {AFX_ID_PREVIEW_NUMPAGE, "Page 2", false},
        {AFX_ID_PREVIEW_PREV, "Page 1", false},
    };
    for (const Step& step : steps) {
        if (step.nCmd != 0) Command(step.nCmd);
        UpdateButtons();
        SCOPED_TRACE(step.pszStatus);
        EXPECT_EQ(CString(step.pszStatus), StretchText());
        // The button offers the other choice.
        EXPECT_EQ(step.bTwoPagesShown ? pPreview->GetOnePageImage() : pPreview->GetTwoPagesImage(), pPages->GetImage());
    }
    Command(AFX_ID_PREVIEW_CLOSE);
    EXPECT_TRUE(StretchText().IsEmpty());
}

TEST_F(PreviewFixture, ZoomingInShowsOnePageAndPrintLeavesThePreview) {
    AddStatusBar();
    Show();
    pView->nPages = 5;
    SPPrintPreview(pView);
    PumpPending();
    ASSERT_TRUE(Preview() != NULL);
    Command(AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(_T("Pages 1-2"), StretchText());
    Command(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(_T("Page 1"), StretchText());
    // Zooming in drops to one page; zooming out below restores the two chosen before.
    EXPECT_EQ(1u, Preview()->m_nPages);
    Command(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(_T("Pages 1-2"), StretchText());  // back to the pages chosen
    // Print closes the preview and prints from the view (a memory DC
    // cannot start a job: the view says so).
    MessageBoxRecorder boxes;
    Command(AFX_ID_PREVIEW_PRINT);
    EXPECT_EQ(pView, pFrame->GetActiveView());
    // Print also brings back the frame's toolbar as closing does.
    EXPECT_TRUE(toolbar.IsWindowVisible());
    EXPECT_EQ(1u, boxes.texts.size());
}

TEST_F(PreviewFixture, WithoutALibraryStatusBarTheMessageLineShowsThePage) {
    CWnd line;
    // A plain static with the status bar id and no library status bar; the page text goes into its
    // window text.
    ASSERT_TRUE(line.Create(_T("STATIC"), _T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), pFrame,
                            AFX_IDW_STATUS_BAR));
    Show();
    SPPrintPreview(pView);
    PumpPending();
    ASSERT_TRUE(Preview() != NULL);
    CString str;
    line.GetWindowText(str);
    EXPECT_EQ(_T("Page 1"), str);
    Command(AFX_ID_PREVIEW_CLOSE);
}

TEST_F(PreviewFixture, NoPagesOrThousands) {
    AddStatusBar();
    Show();
    struct Case {
        UINT nPages;
        UINT nGoTo;
        const char* pszStatus;
    } cases[] = {{0, 1, ""}, {3000, 2999, "Page 2999"}, {3000, 5000, "Page 3000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPages);
        pView->nPages = c.nPages;
        pView->printed.clear();
        SPPrintPreview(pView);
        PumpPending();
        CSPPrintPreviewView* pPreview = Preview();
        ASSERT_TRUE(pPreview != NULL);
        pPreview->SetCurrentPage(c.nGoTo);
        pPreview->UpdateWindow();
        EXPECT_EQ(CString(c.pszStatus), StretchText());
        // Only the shown page is ever printed.
        EXPECT_LE(pView->printed.size(), 4u);
        Command(AFX_ID_PREVIEW_CLOSE);
        EXPECT_EQ(pView, pFrame->GetActiveView());
    }
}

TEST_F(PreviewFixture, AltAndALetterReachOnlyThePreviewToolbar) {
    AddStatusBar();
    Show();
    SPPrintPreview(pView);
    PumpPending();
    CSPPrintPreviewView* pPreview = Preview();
    ASSERT_TRUE(pPreview != NULL);
    // The frame's toolbar is hidden; even shown again it is not asked.
    toolbar.ShowWindow(SW_SHOWNOACTIVATE);
    CSPToolBar* pBar = pPreview->GetToolBar();
    // Close gets a C mnemonic, and the layout is redone so the new text takes effect.
    pBar->SetButtonText(pBar->CommandToIndex(AFX_ID_PREVIEW_CLOSE), _T("&Close"));
    pBar->AdjustLayout();
    // 'r' must not get the answer that a letter handled by the preview toolbar gets, while 'c'
    // does.
    EXPECT_NE(MAKELRESULT(2, 0xFFFF), pFrame->SendMessage(WM_MENUCHAR, MAKEWPARAM('r', MF_POPUP), 0));
    EXPECT_EQ(MAKELRESULT(2, 0xFFFF), pFrame->SendMessage(WM_MENUCHAR, MAKEWPARAM('c', MF_POPUP), 0));
    PumpPending();
    EXPECT_EQ(pView, pFrame->GetActiveView());  // Alt+C closed the preview
}

}  // namespace

namespace {

// The same in a library MDI application: the preview takes the main frame
// in place of the MDI client and gives it back.
TEST(MdiPreview, TheMainFrameShowsThePreviewAndGetsItsLayoutBack) {
    ScriptedSystemCalls calls;
    // The same memory printer and a cleared page choice as in the SDI fixture.
    calls.Set(&AFX_SYSTEM_CALLS::pfnPrintDlg, &MemoryPrinter);
    AfxGetApp()->m_nNumPreviewPages = 0;
    CSPMDIFrameWnd* pFrame = new CSPMDIFrameWnd;
    ASSERT_TRUE(pFrame->Create(NULL, _T("mdi preview test"), WS_OVERLAPPEDWINDOW, CRect(20, 20, 660, 500)));
    CSPToolBar toolbar;
    CSPStatusBar status;
    ASSERT_TRUE(MakeRunToolbar(toolbar, pFrame, AFX_IDW_TOOLBAR, 0x7301));
    ASSERT_TRUE(MakeStretchStatusBar(status, pFrame));
    pFrame->AddControlBar(&toolbar);
    pFrame->AddControlBar(&status);
    CMDIChildWnd* pChild = new CMDIChildWnd;
    ASSERT_TRUE(pChild->Create(NULL, _T("Document"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CRect(0, 0, 300, 200), pFrame));
    CPagesView* pView = new CPagesView;
    ASSERT_TRUE(pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 10, 10), pChild, AFX_IDW_PANE_FIRST));
    pChild->SetActiveView(pView);
    // Tabs are enabled so the test can check they vanish during preview and come back with their
    // one tab.
    pFrame->EnableMDITabs(TRUE);
    pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    pFrame->RecalcLayout();
    PumpPending();
    CSPTabWnd& tabs = pFrame->GetClientArea().GetMDITabs();
    ASSERT_EQ(1, tabs.GetTabsNum());
    EXPECT_TRUE(tabs.IsWindowVisible());
    CWnd* pClient = CWnd::FromHandle(pFrame->m_hWndMDIClient);
    CRect rectClientBefore;
    // The client's screen rectangle before preview, compared after closing.
    pClient->GetWindowRect(rectClientBefore);

    SPPrintPreview(pView);
    PumpPending();
    CSPPrintPreviewView* pPreview = DYNAMIC_DOWNCAST(CSPPrintPreviewView, pFrame->GetActiveView());
    ASSERT_TRUE(pPreview != NULL);
    EXPECT_FALSE(pClient->IsWindowVisible());
    EXPECT_FALSE(tabs.IsWindowVisible());  // no document tabs over a preview
    EXPECT_FALSE(toolbar.IsWindowVisible());
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_EQ(_T("Page 1"), status.GetPaneText(0));
    EXPECT_TRUE(pPreview->GetToolBar()->IsWindowVisible());

    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    PumpPending();
    EXPECT_TRUE(pClient->IsWindowVisible());
    // The MDI client gets back the pane id the preview held in its place.
    EXPECT_EQ(AFX_IDW_PANE_FIRST, pClient->GetDlgCtrlID());
    EXPECT_TRUE(tabs.IsWindowVisible());
    EXPECT_EQ(1, tabs.GetTabsNum());
    EXPECT_TRUE(toolbar.IsWindowVisible());
    CRect rectClientAfter;
    pClient->GetWindowRect(rectClientAfter);
    EXPECT_EQ(rectClientBefore, rectClientAfter);
    EXPECT_TRUE(status.GetPaneText(0).IsEmpty());
    // The document's view outlives the preview.
    EXPECT_TRUE(::IsWindow(pView->m_hWnd));
    pFrame->DestroyWindow();
}

}  // namespace
