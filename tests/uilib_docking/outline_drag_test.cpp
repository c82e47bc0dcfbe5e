// The outline drag of docked bars (dock mode 2) with the real pointer: a
// docked bar dragged out floats where its outline was, dragged back over a
// dock bar it docks, moved along its own dock bar it stays docked there, and
// every way of ending a drag early leaves nothing behind; a release over a
// floating bar goes on to its frame.
#include "afxwin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SPMiniFrameWnd.h"
#include "layout_support.h"

using namespace docktest;

namespace {

// A point on the bar near its left end, where a gripper would be.
CPoint GripPoint(CWnd* pBar) {
    CRect rect;
    pBar->GetWindowRect(rect);
    return CPoint(rect.left + 8, rect.CenterPoint().y);
}

// A point in the middle of a floating frame's caption.
CPoint FrameCaptionPoint(CSPMiniFrameWnd* pMini) {
    CRect rect;
    pMini->GetWindowRect(rect);
    return CPoint(rect.left + 12, rect.top + pMini->GetCaptionHeight() / 2 + 2);
}

struct OutlineDragFixture : DockingFixture {
    CFixedBar* pFirst = NULL;  // keeps the top dock bar from being empty
    CFixedBar* pBar = NULL;
    void SetUp() override {
        DockingFixture::SetUp();
        pFrame->SetForegroundWindow();
        pFirst = MakeFixedBar(pFrame, 1500, 90);
        pBar = MakeFixedBar(pFrame, 1501, 120);
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pBar, nullptr);
        pFrame->DockControlBar(pFirst, AFX_IDW_DOCKBAR_TOP);
        pFrame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
        pFrame->RecalcLayout();
        PumpPending();
        ASSERT_EQ(pBar->GetDockMode(), SP_DT_STANDARD) << "the library's default";
    }
    void TearDown() override {
        if (::GetCapture() != NULL) {
            SendMouse(MOUSEEVENTF_LEFTUP);
            ::ReleaseCapture();
        }
        DockingFixture::TearDown();
        PumpPending();
    }
    // Nothing of a drag is left: no capture, no outline, no lock.
    void ExpectNothingDangles(CSPControlBar* p) {
        EXPECT_EQ(::GetCapture(), (HWND)NULL);
        EXPECT_FALSE(p->IsTracking());
        EXPECT_FALSE(p->GetDragHelper().m_bDragging);
        EXPECT_FALSE(p->GetDragHelper().IsOutlineShown());
        EXPECT_FALSE(pManager->IsUpdateLocked());
    }
    // Presses on the bar and drags it until its outline is shown.
    void StartOutlineDrag(CSize offset) {
        const CPoint pt = GripPoint(pBar);
        ASSERT_TRUE(PressAndCapture(pt, pBar->GetSafeHwnd()));
        ASSERT_TRUE(DragAlong(pt + offset));
        ASSERT_TRUE(pBar->GetDragHelper().m_bDragging);
        ASSERT_TRUE(pBar->GetDragHelper().IsOutlineShown());
    }
};

}  // namespace

TEST_F(OutlineDragFixture, ADockedBarDraggedOutFloatsAtItsOutlineAndDockedBackWhenDraggedOverItsDockBar) {
    CSPDockBar* pTop = DockBar(CBRS_ALIGN_TOP);
    const CPoint pt = GripPoint(pBar);
    ASSERT_TRUE(PressAndCapture(pt, pBar->GetSafeHwnd()));
    ASSERT_TRUE(PointerTo(CPoint(pt.x + 1, pt.y)));
    EXPECT_FALSE(pBar->GetDragHelper().m_bDragging) << "a one-pixel move draws no outline";
    ASSERT_TRUE(DragAlong(pt + CSize(60, 180)));
    EXPECT_TRUE(pBar->GetDragHelper().IsOutlineShown());
    EXPECT_EQ(pBar->GetParentDockBar(), pTop) << "the bar stays until the release";
    const CRect rectOutline = pBar->GetDragHelper().m_rectFloat;
    EXPECT_TRUE(rectOutline.PtInRect(pt + CSize(60, 180)));
    ASSERT_TRUE(ReleaseButton());

    CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame();
    ASSERT_NE(pMini, nullptr) << "dropped over nothing, the bar floats";
    CRect rectMini;
    pMini->GetWindowRect(rectMini);
    EXPECT_EQ(rectMini.TopLeft(), rectOutline.TopLeft()) << "where the outline was";
    EXPECT_TRUE(pMini->IsWindowVisible());
    ExpectNothingDangles(pBar);

    // Dragged by its frame's caption back over the top dock bar: it docks there.
    CRect rectTop;
    pTop->GetWindowRect(rectTop);
    const CPoint ptCaption = FrameCaptionPoint(pMini);
    ASSERT_TRUE(PressAndCapture(ptCaption, pMini->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(CPoint(rectTop.left + 300, rectTop.top + 4)));
    EXPECT_TRUE(pMini->GetDragHelper().IsOutlineShown());
    ASSERT_TRUE(ReleaseButton());
    PumpPending();
    EXPECT_EQ(pBar->GetParentDockBar(), pTop);
    EXPECT_EQ(pBar->GetParentMiniFrame(), nullptr);
    EXPECT_FALSE(pMini->GetDragHelper().IsOutlineShown());
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap({pFirst, pBar}, &strWhich)) << strWhich;
}

TEST_F(OutlineDragFixture, ABarMovedAlongItsOwnDockBarStaysDockedAtTheOutline) {
    CRect rectBefore = FrameRect(pFrame, pBar);
    StartOutlineDrag(CSize(150, 2));
    const CRect rectOutline = pBar->GetDragHelper().m_rectDock;
    EXPECT_FALSE(rectOutline.IsRectEmpty()) << "the outline shows the place in the dock bar";
    ASSERT_TRUE(ReleaseButton());
    EXPECT_EQ(pBar->GetParentDockBar(), DockBar(CBRS_ALIGN_TOP));
    EXPECT_EQ(pBar->GetParentMiniFrame(), nullptr);
    const CRect rectAfter = FrameRect(pFrame, pBar);
    EXPECT_GE(rectAfter.left, rectBefore.left + 100);
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap({pFirst, pBar}, &strWhich)) << strWhich;
    ExpectNothingDangles(pBar);
}

TEST_F(OutlineDragFixture, EveryEarlyEndOfADragLeavesTheBarDockedAndNothingOnTheScreen) {
    struct Case {
        const char* name;
        std::function<void(OutlineDragFixture*)> end;
    };
    CMessageCounter other(WM_NULL);
    ASSERT_TRUE(other.CreateEx(0, BarClass(), _T("other"), WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
    const Case cases[] = {
        {"Escape by the keyboard",
         [](OutlineDragFixture* f) {
             // The key goes to the focus; the frame hands it to the bar
             // that holds the capture.
             EXPECT_TRUE(PressEscapeUntil(f->pFrame, [f]() { return !f->pBar->IsTracking(); }));
         }},
        {"WM_CANCELMODE", [](OutlineDragFixture* f) { f->pBar->SendMessage(WM_CANCELMODE); }},
        {"capture taken", [&other](OutlineDragFixture*) {
             other.SetCapture();
             ::ReleaseCapture();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nFrames = CSPMiniFrameWnd::s_lstMiniFrames.GetCount();
        StartOutlineDrag(CSize(40, 160));
        c.end(this);
        PumpPending();
        EXPECT_FALSE(pBar->IsTracking());
        ExpectNothingDangles(pBar);
        // The button let go afterwards does nothing more.
        SendMouse(MOUSEEVENTF_LEFTUP);
        PumpPending();
        EXPECT_EQ(pBar->GetParentDockBar(), DockBar(CBRS_ALIGN_TOP));
        EXPECT_EQ(CSPMiniFrameWnd::s_lstMiniFrames.GetCount(), nFrames);
    }
    other.DestroyWindow();

    // The bar destroyed in the middle of its drag takes its drag along.
    const int nFrames = CSPMiniFrameWnd::s_lstMiniFrames.GetCount();
    StartOutlineDrag(CSize(40, 160));
    pBar->DestroyWindow();
    pBar = NULL;
    PumpPending();
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    EXPECT_FALSE(pManager->IsUpdateLocked());
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpPending();
    EXPECT_EQ(CSPMiniFrameWnd::s_lstMiniFrames.GetCount(), nFrames);
    EXPECT_EQ(DockBar(CBRS_ALIGN_TOP)->GetControlBarList().GetCount(), 1);
}

TEST_F(OutlineDragFixture, ADropFarOutsideTheFrameOrWithTheFrameMinimisedFloatsTheBarWholeOnTheScreen) {
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    // At the screen's far corner, outside every window: the outline would
    // stand partly off the screen.
    StartOutlineDrag(CSize(80, 200));
    ASSERT_TRUE(DragAlong(CPoint(cx - 2, cy - 2)));
    ASSERT_TRUE(ReleaseButton());
    CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame();
    ASSERT_NE(pMini, nullptr);
    CRect rectMini, rectScreen(0, 0, cx, cy), rectBoth;
    pMini->GetWindowRect(rectMini);
    rectBoth.IntersectRect(rectMini, rectScreen);
    EXPECT_TRUE(rectBoth == rectMini) << "the floating frame stands whole on the screen: " << rectMini.left << ","
                                      << rectMini.top << "," << rectMini.right << "," << rectMini.bottom;
    ExpectNothingDangles(pBar);

    // Docked again, dragged, and the frame minimised before the release:
    // the drag ends and the bar is left docked, or floating, never half-way.
    pMini->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    PumpPending();
    ASSERT_EQ(pBar->GetParentDockBar(), DockBar(CBRS_ALIGN_TOP));
    StartOutlineDrag(CSize(40, 160));
    pFrame->ShowWindow(SW_MINIMIZE);
    PumpPending();
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpPending();
    ExpectNothingDangles(pBar);
    EXPECT_TRUE(pBar->GetParentDockBar() == DockBar(CBRS_ALIGN_TOP) || pBar->GetParentMiniFrame() != NULL);
    pFrame->ShowWindow(SW_RESTORE);
    PumpPending();
}

TEST_F(OutlineDragFixture, InTheFollowingModeABarDraggedOutKeepsItsGripUnderThePointer) {
    pBar->SetDockMode(SP_DT_IMMEDIATE);
    const CPoint pt = GripPoint(pBar);
    ASSERT_TRUE(PressAndCapture(pt, pBar->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(pt + CSize(30, 200), 10));
    CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame();
    ASSERT_NE(pMini, nullptr) << "dragged out of its dock bar, it floats";
    ASSERT_TRUE(ReleaseButton());
    // The frame remembers where the bar was held.
    CRect rectMini;
    pMini->GetWindowRect(rectMini);
    const CPoint ptGrip = pMini->GetGripOffset();
    EXPECT_EQ(ptGrip.x, 8) << "the grip's own offset, inside the new width";
    EXPECT_TRUE(ptGrip.y >= 0 && ptGrip.y < rectMini.Height());
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

namespace {

// The left-button releases sent to one window, with their points.
HWND g_hwndWatched = NULL;
std::vector<LPARAM> g_releases;
LRESULT CALLBACK WatchReleases(int nCode, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* pMsg = (const CWPSTRUCT*)lParam;
    if (nCode == HC_ACTION && pMsg->hwnd == g_hwndWatched && pMsg->message == WM_LBUTTONUP)
        g_releases.push_back(pMsg->lParam);
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

}  // namespace

// A press elsewhere released over a floating bar that holds no drag: the
// bar hands the release on to its frame, at the frame's own point.
TEST_F(OutlineDragFixture, AReleaseOverAFloatingBarGoesOnToItsFrame) {
    CRect rectClient = ClientRect();
    pFrame->ClientToScreen(rectClient);
    ASSERT_TRUE(pBar->FloatControlBar(CRect(rectClient.right - 200, rectClient.bottom - 90, rectClient.right - 40,
                                            rectClient.bottom - 50),
                                      SP_DM_SHOW, true));
    CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame();
    ASSERT_NE(pMini, nullptr);
    PumpPending();
    ASSERT_TRUE(pMini->IsWindowVisible());
    CRect rectBar;
    pBar->GetWindowRect(rectBar);
    const CPoint ptRelease = rectBar.CenterPoint();
    const CPoint ptPress(rectClient.left + 60, rectClient.CenterPoint().y);
    ASSERT_EQ(::WindowFromPoint(ptPress), pFrame->GetSafeHwnd());
    ASSERT_EQ(::WindowFromPoint(ptRelease), pBar->GetSafeHwnd());

    g_hwndWatched = pMini->GetSafeHwnd();
    g_releases.clear();
    HHOOK hHook = ::SetWindowsHookEx(WH_CALLWNDPROC, WatchReleases, NULL, ::GetCurrentThreadId());
    bool bReleased = false;
    for (int nTry = 0; nTry < 3 && !bReleased; nTry++) {
        ASSERT_TRUE(PressAt(ptPress));
        ASSERT_TRUE(DragAlong(ptRelease, 3));
        SendMouse(MOUSEEVENTF_LEFTUP);
        bReleased = WaitUntil([] { return !g_releases.empty(); }, 2000);
    }
    ::UnhookWindowsHookEx(hHook);
    ASSERT_TRUE(bReleased) << "the frame heard no release";
    CPoint ptInFrame = ptRelease;
    pMini->ScreenToClient(&ptInFrame);
    EXPECT_EQ(g_releases.back(), MAKELPARAM(ptInFrame.x, ptInFrame.y));
    EXPECT_EQ(pBar->GetParentMiniFrame(), pMini) << "the bar stays in its frame";
    ExpectNothingDangles(pBar);
}
