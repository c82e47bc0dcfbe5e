// Docking panes moved with the real pointer in the outline mode (the
// library's default): dragged out by the caption a pane floats at the
// outline, its frame dropped on a side of the main frame docks it there,
// Escape or the pane's destruction ends a drag with nothing left, and a
// pane pinned away and pinned back is painted whole, and a tab dragged out
// of its strip floats.
#include "afxwin.h"

#include <gtest/gtest.h>

#include "SPAutoHideToolBar.h"
#include "SPBaseTabWnd.h"
#include "SPBaseTabbedBar.h"
#include "SPDockingControlBar.h"
#include "SPMiniFrameWnd.h"
#include "panes_support.h"
#include "SolidColorWnd.h"

using namespace panetest;

namespace {

// What the pane holds fills itself with this colour, as the tree of the
// application's pane fills the pane.
const COLORREF clrContent = RGB(0, 160, 64);

class CContentPane : public CSPDockingControlBar {
public:
    void GetMinSize(CSize& size) const override { size = CSize(20, 20); }
    void PostNcDestroy() override { delete this; }
    CWnd* m_pContent = NULL;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT lResult = CSPDockingControlBar::WindowProc(message, wParam, lParam);
        if (message == WM_SIZE && m_pContent != NULL && m_pContent->GetSafeHwnd() != NULL) {
            CRect rect;
            GetClientRect(rect);
            m_pContent->MoveWindow(rect);
        }
        return lResult;
    }
};

CContentPane* MakeContentPane(CFrameWnd* pFrame, UINT nID) {
    CContentPane* pPane = new CContentPane;
    if (!pPane->Create(_T("Contents"), pFrame, CRect(0, 0, 180, 200), TRUE, nID,
                       WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI, 0x40,
                       SPCBRS_FLOAT | SPCBRS_AUTOHIDE | SPCBRS_RESIZE | SPCBRS_CLOSE))
        return NULL;
    CSolidColorWnd* pContent = new CSolidColorWnd(clrContent);
    CRect rect;
    pPane->GetClientRect(rect);
    if (!pContent->Create(AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW)), _T(""), WS_CHILD | WS_VISIBLE, rect,
                          pPane, 1)) {
        pPane->DestroyWindow();
        return NULL;
    }
    pPane->m_pContent = pContent;
    pPane->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    return pPane;
}

// A point on the pane's caption, left of its buttons.
CPoint CaptionOf(CSPDockingControlBar* pPane) {
    CRect rect;
    pPane->GetWindowRect(rect);
    return CPoint(rect.left + 12, rect.top + pPane->GetCaptionHeight() / 2 + 1);
}

CPoint FrameCaptionOf(CSPMiniFrameWnd* pMini) {
    CRect rect;
    pMini->GetWindowRect(rect);
    return CPoint(rect.left + 12, rect.top + pMini->GetCaptionHeight() / 2 + 2);
}

CPoint PinOf(CSPDockingControlBar* pPane) {
    CRect rect = pPane->GetPinButton().GetRect(), rectWnd;
    pPane->GetWindowRect(rectWnd);
    rect.OffsetRect(rectWnd.TopLeft());
    return rect.CenterPoint();
}

struct PaneDragFixture : PanesFixture {
    CContentPane* pPane = NULL;
    void SetUp() override {
        PanesFixture::SetUp();
        ASSERT_TRUE(pFrame->EnableAutoHideBars(CBRS_ALIGN_ANY));
        pFrame->SetForegroundWindow();
        pPane = MakeContentPane(pFrame, 2101);
        ASSERT_NE(pPane, nullptr);
        pFrame->DockControlBar(pPane, AFX_IDW_DOCKBAR_LEFT);
        pFrame->RecalcLayout();
        PumpPending();
        ASSERT_NE(pPane->GetDefaultSlider(), nullptr);
        ASSERT_EQ(pPane->GetDockMode(), SP_DT_STANDARD);
    }
    void TearDown() override {
        if (::GetCapture() != NULL) {
            SendMouse(MOUSEEVENTF_LEFTUP);
            ::ReleaseCapture();
        }
        PanesFixture::TearDown();
        PumpPending();
    }
    void StartCaptionDrag(CSize offset) {
        const CPoint pt = CaptionOf(pPane);
        ASSERT_TRUE(PressAndCapture(pt, pPane->GetSafeHwnd()));
        ASSERT_TRUE(DragAlong(pt + offset));
        ASSERT_TRUE(pPane->GetDragHelper().IsOutlineShown());
    }
    void ExpectNothingDangles() {
        EXPECT_EQ(::GetCapture(), (HWND)NULL);
        EXPECT_FALSE(pManager->IsUpdateLocked());
        if (pPane != NULL) {
            EXPECT_FALSE(pPane->IsTracking());
            EXPECT_FALSE(pPane->GetDragHelper().IsOutlineShown());
        }
    }
    // Pixels of the pane's content that do not show its colour, on a grid.
    int UnpaintedPoints() {
        CRect rect;
        pPane->m_pContent->GetWindowRect(rect);
        HDC hdc = ::GetDC(NULL);
        int nBad = 0;
        for (int i = 1; i < 8; i++)
            for (int j = 1; j < 8; j++)
                if (::GetPixel(hdc, rect.left + rect.Width() * i / 8, rect.top + rect.Height() * j / 8) != clrContent)
                    nBad++;
        ::ReleaseDC(NULL, hdc);
        return nBad;
    }
};

}  // namespace

TEST_F(PaneDragFixture, ADockedPaneDraggedByItsCaptionFloatsAndItsFrameDroppedOnASideDocks) {
    StartCaptionDrag(CSize(220, 80));
    EXPECT_NE(pPane->GetDefaultSlider(), nullptr) << "the pane stays docked until the release";
    const CRect rectOutline = pPane->GetDragHelper().m_rectFloat;
    ASSERT_TRUE(ReleaseButton());
    CSPMiniFrameWnd* pMini = pPane->GetParentMiniFrame(TRUE);
    ASSERT_NE(pMini, nullptr) << "dropped over the client area, the pane floats";
    CRect rectMini;
    pMini->GetWindowRect(rectMini);
    EXPECT_EQ(rectMini.TopLeft(), rectOutline.TopLeft());
    EXPECT_EQ(pPane->GetDefaultSlider(), nullptr);
    ExpectNothingDangles();

    // The frame dragged by its caption to the right edge of the main frame.
    CRect rectClient = ClientRect();
    pFrame->ClientToScreen(rectClient);
    ASSERT_TRUE(PressAndCapture(FrameCaptionOf(pMini), pMini->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(CPoint(rectClient.right - 4, rectClient.CenterPoint().y)));
    EXPECT_TRUE(pMini->GetDragHelper().IsOutlineShown());
    ASSERT_TRUE(ReleaseButton());
    PumpPending();
    ASSERT_NE(pPane->GetDefaultSlider(), nullptr) << "docked on the side";
    EXPECT_EQ(pPane->GetDefaultSlider()->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_RIGHT);
    EXPECT_EQ(pPane->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

// A pane dragged by its caption out of a floating frame of two panes floats
// in a frame of its own; the frame it left holds the other pane alone.
TEST_F(PaneDragFixture, APaneDraggedOutOfAFrameOfTwoLeavesThatFrameToTheOther) {
    CContentPane* pOther = MakeContentPane(pFrame, 2102);
    ASSERT_NE(pOther, nullptr);
    pFrame->DockControlBar(pOther, AFX_IDW_DOCKBAR_LEFT);
    CRect rectFrame;
    pFrame->GetWindowRect(rectFrame);
    CSPMultiMiniFrameWnd* pMulti = FloatTogether(
        std::vector<CContentPane*>{pOther, pPane},
        CRect(rectFrame.right + 10, rectFrame.top, rectFrame.right + 250, rectFrame.top + 360));
    ASSERT_NE(pMulti, nullptr);
    ASSERT_EQ(pMulti->GetControlBarCount(), 2);
    ASSERT_GT(pPane->GetCaptionHeight(), 0) << "a pane beside another in a frame keeps its caption";

    CRect rectClient = ClientRect();
    pFrame->ClientToScreen(rectClient);
    const CPoint ptCaption = CaptionOf(pPane);
    ASSERT_TRUE(PressAndCapture(ptCaption, pPane->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(rectClient.CenterPoint()));
    ASSERT_TRUE(ReleaseButton());
    PumpPending();

    CSPMiniFrameWnd* pNew = pPane->GetParentMiniFrame(TRUE);
    ASSERT_NE(pNew, nullptr);
    EXPECT_NE(pNew, pMulti) << "the pane floats in a frame of its own";
    EXPECT_EQ(pMulti->GetControlBarCount(), 1);
    EXPECT_EQ(pMulti->GetContainerManager().GetBars().Find(pPane), (POSITION)NULL);
    EXPECT_EQ(pOther->GetParentMiniFrame(TRUE), pMulti);
    // The pane that stayed takes the whole frame.
    CRect rectMultiClient, rectOther;
    pMulti->GetClientRect(rectMultiClient);
    pOther->GetWindowRect(rectOther);
    EXPECT_EQ(rectOther.Height(), rectMultiClient.Height());
    ExpectNothingDangles();
}

// A pane dropped where a floating frame of panes lies over a docked pane
// goes into the floating frame, which the user sees there, not beside the
// pane hidden under it.
TEST_F(PaneDragFixture, APaneDroppedOnAFloatingFrameOverADockedPaneGoesIntoTheFrame) {
    CContentPane* p1 = MakeContentPane(pFrame, 2111);
    CContentPane* p2 = MakeContentPane(pFrame, 2112);
    CContentPane* pDragged = MakeContentPane(pFrame, 2113);
    ASSERT_TRUE(p1 && p2 && pDragged);
    pFrame->DockControlBar(p1, AFX_IDW_DOCKBAR_RIGHT);
    pFrame->DockControlBar(p2, AFX_IDW_DOCKBAR_RIGHT);
    pFrame->DockControlBar(pDragged, AFX_IDW_DOCKBAR_RIGHT);
    PumpPending();
    // The floating frame's left edge lies over the docked pane's right one.
    CRect rectDocked;
    pPane->GetWindowRect(rectDocked);
    CSPMultiMiniFrameWnd* pMulti = FloatTogether(
        std::vector<CContentPane*>{p1, p2},
        CRect(rectDocked.right - 10, rectDocked.top, rectDocked.right + 230, rectDocked.top + 300));
    ASSERT_NE(pMulti, nullptr);
    CRect rect1;
    p1->GetWindowRect(rect1);
    const CPoint ptDrop(rectDocked.right - 3, rect1.CenterPoint().y);
    ASSERT_TRUE(rect1.PtInRect(ptDrop)) << "the point lies on the floating pane";
    const HWND hSeen = ::WindowFromPoint(ptDrop);
    ASSERT_TRUE(hSeen == p1->GetSafeHwnd() || ::IsChild(p1->GetSafeHwnd(), hSeen)) << "the floating pane shows there";

    ASSERT_TRUE(PressAndCapture(CaptionOf(pDragged), pDragged->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(ptDrop));
    ASSERT_TRUE(ReleaseButton());
    PumpPending();
    EXPECT_EQ(pDragged->GetParentMiniFrame(TRUE), pMulti) << "it went into the floating frame";
    EXPECT_EQ(pMulti->GetControlBarCount(), 3);
    EXPECT_NE(pDragged->GetDefaultSlider(), pPane->GetDefaultSlider()) << "not beside the pane under the frame";
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

TEST_F(PaneDragFixture, EscapeOrThePanesDestructionEndsTheDragWithNothingLeft) {
    const int nFrames = CSPMiniFrameWnd::s_lstMiniFrames.GetCount();
    StartCaptionDrag(CSize(200, 60));
    // The press gave the content the focus; the frame hands Escape on.
    EXPECT_TRUE(PressEscapeUntil(pFrame, [this]() { return !pPane->IsTracking(); }));
    ExpectNothingDangles();
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpPending();
    EXPECT_NE(pPane->GetDefaultSlider(), nullptr) << "still docked";
    EXPECT_EQ(CSPMiniFrameWnd::s_lstMiniFrames.GetCount(), nFrames);

    StartCaptionDrag(CSize(200, 60));
    CSPSlider* pSlider = pPane->GetDefaultSlider();
    pPane->DestroyWindow();
    pPane = NULL;
    PumpPending();
    ExpectNothingDangles();
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpPending();
    EXPECT_EQ(CSPMiniFrameWnd::s_lstMiniFrames.GetCount(), nFrames);
    if (::IsWindow(pSlider->GetSafeHwnd()) && pSlider->GetContainerManager() != NULL)
        EXPECT_EQ(pSlider->GetContainerManager()->GetBars().GetCount(), 0);
}

TEST_F(PaneDragFixture, APanePinnedAwayAndPinnedBackIsPaintedWhole) {
    ASSERT_TRUE(WaitUntil([this]() { return UnpaintedPoints() == 0; })) << "painted whole to begin with";
    // The pin, clicked with the pointer.
    ASSERT_TRUE(ClickUntil(PinOf(pPane), [this] { return pPane->IsAutoHideMode() != FALSE; }));
    // The pointer leaves; the pane slides in.
    CRect rectClient = ClientRect();
    pFrame->ClientToScreen(rectClient);
    ASSERT_TRUE(MoveCursorTo(rectClient.right - 20, rectClient.bottom - 20));
    ASSERT_TRUE(WaitUntil([this]() { return !pPane->IsWindowVisible(); }, 10000));

    // Shown again, it slides out; its pin clicked, it docks again.
    pPane->ShowControlBar(TRUE, FALSE, TRUE);
    ASSERT_TRUE(WaitUntil([this]() { return pPane->IsWindowVisible() && !pPane->IsSliding(); }));
    ASSERT_TRUE(ClickUntil(PinOf(pPane), [this] { return !pPane->IsAutoHideMode(); }));
    ASSERT_TRUE(MoveCursorTo(rectClient.right - 20, rectClient.bottom - 20));
    PumpPending();
    EXPECT_EQ(UnpaintedPoints(), 0);
}

TEST_F(PaneDragFixture, APaneDroppedOnAnotherPanesCaptionBecomesItsTabAndADestroyedTabLeavesTheTabbedBar) {
    CContentPane* pOther = MakeContentPane(pFrame, 2102);
    ASSERT_NE(pOther, nullptr);
    pOther->SetWindowText(_T("Index"));
    ASSERT_TRUE(pOther->DockBeside(pPane, CBRS_ALIGN_BOTTOM));
    pFrame->RecalcLayout();
    PumpPending();

    // Dragged by its caption onto the first pane's caption.
    const CPoint pt = CaptionOf(pOther);
    ASSERT_TRUE(PressAndCapture(pt, pOther->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(CaptionOf(pPane) + CSize(30, 0)));
    ASSERT_TRUE(ReleaseButton());
    PumpPending();
    CSPBaseTabbedBar* pTabbed = pOther->GetParentTabbedBar();
    ASSERT_NE(pTabbed, nullptr) << "it became a tab";
    EXPECT_EQ(pPane->GetParentTabbedBar(), pTabbed);
    EXPECT_EQ(pTabbed->GetTabsNum(), 2);
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    EXPECT_FALSE(pOther->GetDragHelper().IsOutlineShown());

    // A tab destroyed takes its tab along.
    pOther->DestroyWindow();
    PumpPending();
    ASSERT_TRUE(::IsWindow(pTabbed->GetSafeHwnd()));
    EXPECT_EQ(pTabbed->GetTabsNum(), 1);
}

namespace {

// Counts the "tab moved" notices sent on this thread.
int g_nTabMoves = 0;
LRESULT CALLBACK CountTabMoves(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && ((CWPSTRUCT*)lParam)->message == SP_WM_ON_MOVE_TAB) g_nTabMoves++;
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

}  // namespace

TEST_F(PaneDragFixture, ATabDraggedOutOfItsStripFloatsAndTheStripLetsGoOfTheDrag) {
    CContentPane* pOther = MakeContentPane(pFrame, 2103);
    ASSERT_NE(pOther, nullptr);
    pOther->SetWindowText(_T("Index"));
    ASSERT_TRUE(pOther->DockBeside(pPane, CBRS_ALIGN_BOTTOM));
    CSPBaseTabbedBar* pTabbed = pOther->AttachToTabWnd(pPane, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    pFrame->RecalcLayout();
    PumpPending();
    CSPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    ASSERT_EQ(pTabWnd->GetTabsNum(), 2);
    ASSERT_EQ(pTabWnd->GetTabWnd(1), pOther);

    HHOOK hHook = ::SetWindowsHookEx(WH_CALLWNDPROC, CountTabMoves, NULL, ::GetCurrentThreadId());
    g_nTabMoves = 0;
    // Pressed on its tab and dragged out of the strip, the button held.
    CRect rectTab;
    ASSERT_TRUE(pTabWnd->GetTabRect(1, rectTab));
    pTabWnd->ClientToScreen(rectTab);
    ASSERT_TRUE(PressAndCapture(rectTab.CenterPoint(), pTabWnd->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(rectTab.CenterPoint() + CSize(220, 160)));
    const bool bFloats = WaitUntil([&] { return pOther->GetParentMiniFrame(TRUE) != NULL; });
    const bool bLetGo = ::GetCapture() != pTabWnd->GetSafeHwnd();
    ASSERT_TRUE(ReleaseButton());
    ::UnhookWindowsHookEx(hHook);
    ASSERT_TRUE(bFloats) << "out of the strip the tab floats";
    EXPECT_TRUE(bLetGo) << "the strip ends its drag as the tab leaves, the button still down";
    EXPECT_EQ(g_nTabMoves, 0) << "no tab moved within the strip";
    EXPECT_EQ(pOther->GetParentTabbedBar(), nullptr);
    EXPECT_TRUE(pOther->IsWindowVisible());
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}
