// The application's main frame (CMainFrame, made by the application's own
// start-up: a menu bar and a toolbar with grippers on the top, the contents
// pane holding the tree docked on the left, docking on the left side only,
// auto-hide strips on every side), moved about with the real pointer: the
// bars drag out by their grippers and float, dragged back over the top dock
// bar they dock, double clicks float and dock them, the pane floats by its
// caption and docks on the frame's left edge, and pinned away and back it is
// painted whole; the page under a floating pane is painted again once the
// pane docks.
#include "afxwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainFrm.h"
#include "MessagePump.h"
#include "RealInput.h"
#include "SPDockBar.h"
#include "SPMiniFrameWnd.h"
#include "SPSlider.h"
#include "TomewiseApp.h"
#include "WindowPicture.h"

namespace {

CMainFrame* Frame() { return DYNAMIC_DOWNCAST(CMainFrame, theApp.m_pMainWnd); }

// TRUE when no two of the windows overlap.
bool NoneOverlap(const std::vector<CWnd*>& wnds) {
    for (size_t i = 0; i < wnds.size(); i++)
        for (size_t j = i + 1; j < wnds.size(); j++) {
            CRect a, b, c;
            wnds[i]->GetWindowRect(a);
            wnds[j]->GetWindowRect(b);
            if (c.IntersectRect(a, b)) return false;
        }
    return true;
}

CPoint GripperOf(CWnd* pBar) {
    CRect rect;
    pBar->GetWindowRect(rect);
    return CPoint(rect.left + 4, rect.CenterPoint().y);
}

CPoint CaptionOf(CSPMiniFrameWnd* pMini) {
    CRect rect;
    pMini->GetWindowRect(rect);
    return CPoint(rect.left + 12, rect.top + pMini->GetCaptionHeight() / 2 + 2);
}

CPoint CaptionOf(CSPDockingControlBar* pPane) {
    CRect rect;
    pPane->GetWindowRect(rect);
    return CPoint(rect.left + 12, rect.top + pPane->GetCaptionHeight() / 2 + 1);
}

struct AppFrameFixture : ::testing::Test {
    CMainFrame* pFrame = NULL;
    CSPDockManager* pManager = NULL;
    static void SetUpTestSuite() {
        // The application starts as tomewise.exe starts it, once, with the
        // pointer off its windows.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(theApp.InitInstance());
        PumpPending();
        // The tree holds more entries than it shows, as with a CHM open.
        CTreeCtrl& tree = Frame()->m_wndContentsBar.m_wndTree;
        for (int i = 0; i < 60; i++) {
            CString str;
            str.Format(_T("Topic %d"), i);
            tree.InsertItem(_T("Page"), tree.InsertItem(str));
        }
    }
    void SetUp() override {
        pFrame = Frame();
        ASSERT_NE(pFrame, nullptr);
        // A frame of a known size, in front.
        pFrame->ShowWindow(SW_RESTORE);
        pFrame->SetWindowPos(NULL, 30, 30, 720, 520, SWP_NOZORDER);
        pFrame->SetForegroundWindow();
        pFrame->RecalcLayout();
        PumpPending();
        pManager = pFrame->GetDockManager();
        ASSERT_NE(pManager, nullptr);
        ASSERT_NE(pFrame->MDIGetActive(), nullptr) << "the document window";
        ASSERT_EQ(pFrame->m_wndToolBar.GetDockMode(), SP_DT_STANDARD) << "the application's dock mode";
        ASSERT_EQ(pFrame->m_wndToolBar.GetParentDockBar(), Top());
        ASSERT_EQ(pFrame->m_wndMenuBar.GetParentDockBar(), Top());
        ASSERT_NE(pFrame->m_wndContentsBar.GetDefaultSlider(), nullptr);
    }
    void TearDown() override {
        if (::GetCapture() != NULL) {
            SendMouse(MOUSEEVENTF_LEFTUP);
            ::ReleaseCapture();
        }
        PumpPending();
    }
    CSPDockBar* Top() { return pManager->FindDockBar(CBRS_ALIGN_TOP, TRUE); }
    // Drags a floating frame by its caption over the top dock bar and lets go.
    bool DragFrameOverTheTop(CSPMiniFrameWnd* pMini) {
        CRect rectTop;
        Top()->GetWindowRect(rectTop);
        if (!PressAndCapture(CaptionOf(pMini), pMini->GetSafeHwnd())) return false;
        if (!DragAlong(CPoint(rectTop.left + 260, rectTop.top + 4))) return false;
        return ReleaseButton();
    }
};

}  // namespace

TEST_F(AppFrameFixture, TheToolbarAndTheMenuBarDragOutByTheirGrippersFloatAndDockBackOverTheTop) {
    CRect rectTop;
    Top()->GetWindowRect(rectTop);
    struct {
        const char* name;
        CSPToolBar* pBar;
    } bars[] = {{"toolbar", &pFrame->m_wndToolBar}, {"menu bar", &pFrame->m_wndMenuBar}};
    for (auto& b : bars) {
        SCOPED_TRACE(b.name);
        CSPToolBar* pBar = b.pBar;
        ASSERT_EQ(pBar->GetParentDockBar(), Top());
        const CPoint pt = GripperOf(pBar);
        ASSERT_TRUE(PressAndCapture(pt, pBar->GetSafeHwnd()));
        ASSERT_TRUE(DragAlong(pt + CSize(300, 220)));
        ASSERT_TRUE(pBar->GetDragHelper().IsOutlineShown());
        const CRect rectOutline = pBar->GetDragHelper().m_rectFloat;
        // A picture of the drag for the documentation, when asked for.
        const char* pszPicture = getenv("TW_OUTLINE_DRAG_SCREENSHOT");
        if (pszPicture != NULL && *pszPicture != 0 && pBar == &pFrame->m_wndToolBar) {
            CRect rectShot;
            pFrame->GetWindowRect(rectShot);
            EXPECT_TRUE(WriteScreenBitmap(rectShot, pszPicture));
        }
        // The outline has the bar's own length, not its row's.
        EXPECT_LT(rectOutline.Width(), rectTop.Width() * 3 / 4);
        ASSERT_TRUE(ReleaseButton());
        CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame();
        ASSERT_NE(pMini, nullptr) << "it floats";
        CRect rectMini;
        pMini->GetWindowRect(rectMini);
        EXPECT_EQ(rectMini.TopLeft(), rectOutline.TopLeft());
        EXPECT_NEAR(rectMini.Width(), rectOutline.Width(), 2) << "the outline showed the floating frame";
        EXPECT_TRUE(pMini->IsWindowVisible());

        ASSERT_TRUE(DragFrameOverTheTop(pMini));
        PumpPending();
        EXPECT_EQ(pBar->GetParentDockBar(), Top()) << "dragged back over the top dock bar, it docks";
        EXPECT_EQ(::GetCapture(), (HWND)NULL);
    }
    EXPECT_TRUE(NoneOverlap({&pFrame->m_wndMenuBar, &pFrame->m_wndToolBar}));
}

TEST_F(AppFrameFixture, ADoubleClickOnTheGripperFloatsTheToolbarAndOnItsCaptionDocksIt) {
    CSPToolBar* pBar = &pFrame->m_wndToolBar;
    ASSERT_TRUE(DoubleClickUntil(GripperOf(pBar), [pBar] { return pBar->GetParentMiniFrame() != NULL; }));
    CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame();
    ASSERT_NE(pMini, nullptr);
    EXPECT_TRUE(pMini->IsWindowVisible());
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    ASSERT_TRUE(DoubleClickUntil(CaptionOf(pMini), [pBar] { return pBar->GetParentDockBar() != NULL; }));
    EXPECT_EQ(pBar->GetParentDockBar(), Top());
}

TEST_F(AppFrameFixture, ThePaneFloatsByItsCaptionAndDocksWhenDroppedOnTheFramesLeftEdge) {
    CContentsBar* pPane = &pFrame->m_wndContentsBar;
    ASSERT_NE(pPane->GetDefaultSlider(), nullptr);
    const CPoint pt = CaptionOf(pPane);
    ASSERT_TRUE(PressAndCapture(pt, pPane->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(pt + CSize(300, 60)));
    ASSERT_TRUE(ReleaseButton());
    CSPMiniFrameWnd* pMini = pPane->GetParentMiniFrame(TRUE);
    ASSERT_NE(pMini, nullptr) << "it floats";
    EXPECT_EQ(pPane->GetDefaultSlider(), nullptr);

    CRect rectClient, rectFloating;
    pFrame->GetClientRect(rectClient);
    pFrame->ClientToScreen(rectClient);
    pMini->GetWindowRect(rectFloating);
    ASSERT_TRUE(PressAndCapture(CaptionOf(pMini), pMini->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(CPoint(rectClient.left + 3, rectClient.CenterPoint().y)));
    ASSERT_TRUE(ReleaseButton());
    PumpPending();
    ASSERT_NE(pPane->GetDefaultSlider(), nullptr) << "dropped on the left edge, it docks";
    EXPECT_EQ(pPane->GetDefaultSlider()->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT);
    EXPECT_TRUE(pPane->IsWindowVisible());
    // Where the floating frame stood, the page shows again: the document's
    // view, white while no CHM is open.
    const CPoint ptWas(rectFloating.right - 10, rectFloating.CenterPoint().y);
    CView* pView = pFrame->MDIGetActive()->GetActiveView();
    ASSERT_NE(pView, nullptr);
    HWND hwndThere = ::WindowFromPoint(ptWas);
    ASSERT_TRUE(hwndThere == pView->GetSafeHwnd() || ::IsChild(pView->GetSafeHwnd(), hwndThere));
    EXPECT_TRUE(WaitUntil([ptWas]() {
        HDC hdc = ::GetDC(NULL);
        const COLORREF clr = ::GetPixel(hdc, ptWas.x, ptWas.y);
        ::ReleaseDC(NULL, hdc);
        return clr == RGB(255, 255, 255);
    }, 2000)) << "the page is painted again where the frame was";
}

TEST_F(AppFrameFixture, ThePanePinnedAwayAndBackIsPaintedWholeWithItsScrollBar) {
    CContentsBar* pPane = &pFrame->m_wndContentsBar;
    auto pinPoint = [pPane]() {
        CRect rect = pPane->GetPinButton().GetRect(), rectWnd;
        pPane->GetWindowRect(rectWnd);
        rect.OffsetRect(rectWnd.TopLeft());
        return rect.CenterPoint();
    };
    ASSERT_TRUE(ClickUntil(pinPoint(), [pPane] { return pPane->IsAutoHideMode() != FALSE; }));
    CRect rectClient;
    pFrame->GetClientRect(rectClient);
    pFrame->ClientToScreen(rectClient);
    ASSERT_TRUE(MoveCursorTo(rectClient.right - 30, rectClient.bottom - 30));
    ASSERT_TRUE(WaitUntil([pPane]() { return !pPane->IsWindowVisible(); }, 10000));
    pPane->ShowControlBar(TRUE, FALSE, TRUE);
    ASSERT_TRUE(WaitUntil([pPane]() { return pPane->IsWindowVisible() && !pPane->IsSliding(); }));
    ASSERT_TRUE(ClickUntil(pinPoint(), [pPane] { return !pPane->IsAutoHideMode(); }));
    ASSERT_TRUE(MoveCursorTo(rectClient.right - 30, rectClient.bottom - 30));
    PumpPending();

    // The tree has its scroll bar, and a column right of its texts shows
    // the tree's own background from top to bottom: no grey band.
    CTreeCtrl& tree = pPane->m_wndTree;
    EXPECT_TRUE(tree.GetStyle() & WS_VSCROLL);
    CRect rectTree;
    tree.GetClientRect(rectTree);
    tree.ClientToScreen(rectTree);
    ASSERT_GT(rectTree.Height(), 40);
    const COLORREF clrBack = ::GetSysColor(COLOR_WINDOW);
    HDC hdc = ::GetDC(NULL);
    int nBad = 0;
    for (int y = rectTree.top + 2; y < rectTree.bottom - 2; y += 6)
        if (::GetPixel(hdc, rectTree.right - 6, y) != clrBack) nBad++;
    ::ReleaseDC(NULL, hdc);
    EXPECT_EQ(nBad, 0);
}

// Docked again, by a double click or dropped on the frame's edge, the pane
// leaves the page (the document's view, white while no CHM is open) painted
// whole where its floating frame stood.
TEST_F(AppFrameFixture, WhereTheFloatingPaneStoodThePageIsPaintedAfterItDocks) {
    CMDIChildWnd* pChild = pFrame->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    CView* pView = pChild->GetActiveView();
    ASSERT_NE(pView, nullptr);
    CContentsBar* pPane = &pFrame->m_wndContentsBar;
    for (int nCase = 0; nCase < 2; nCase++) {
        const bool bDoubleClick = nCase == 0;
        SCOPED_TRACE(bDoubleClick ? "docked by a double click" : "dropped on the frame's left edge");
        ASSERT_NE(pPane->GetDefaultSlider(), nullptr);
        const CPoint pt = CaptionOf(pPane);
        ASSERT_TRUE(PressAndCapture(pt, pPane->GetSafeHwnd()));
        ASSERT_TRUE(DragAlong(pt + CSize(320, 80), 3));
        ASSERT_TRUE(ReleaseButton());
        CSPMiniFrameWnd* pMini = pPane->GetParentMiniFrame(TRUE);
        ASSERT_NE(pMini, nullptr) << "it floats";
        PumpPending();
        CRect rectFloating;
        pMini->GetWindowRect(rectFloating);

        if (bDoubleClick) {
            ASSERT_TRUE(DoubleClickAt(CaptionOf(pMini)));
        } else {
            CRect rectClient;
            pFrame->GetClientRect(rectClient);
            pFrame->ClientToScreen(rectClient);
            ASSERT_TRUE(PressAndCapture(CaptionOf(pMini), pMini->GetSafeHwnd()));
            ASSERT_TRUE(DragAlong(CPoint(rectClient.left + 3, rectClient.CenterPoint().y), 3));
            ASSERT_TRUE(ReleaseButton());
        }
        ASSERT_TRUE(WaitUntil([&] { return pPane->GetDefaultSlider() != NULL; })) << "docked";
        MoveCursorTo(rectFloating.right + 200, rectFloating.bottom + 100);

        CRect rectPage, rectWas;
        pView->GetWindowRect(rectPage);
        ASSERT_TRUE(rectWas.IntersectRect(rectPage, rectFloating)) << "the frame stood over the page";
        auto unpainted = [&] {
            HDC hdc = ::GetDC(NULL);
            int nBad = 0;
            for (int i = 1; i < 10; i++)
                for (int j = 1; j < 10; j++)
                    if (::GetPixel(hdc, rectWas.left + rectWas.Width() * i / 10,
                                   rectWas.top + rectWas.Height() * j / 10) != RGB(255, 255, 255))
                        nBad++;
            ::ReleaseDC(NULL, hdc);
            return nBad;
        };
        EXPECT_TRUE(WaitUntil([&] { return unpainted() == 0; }, 3000))
            << unpainted() << " of 81 points of the page not painted where the frame stood";
    }
}
