// Where dropped and restored bars go, and floating frames that are hidden:
// a bar that cannot share a row gets a new row before or behind it by the
// half it lands in, and back at its row index it comes back there; a drag
// goes to the dock bar under the pointer before one merely near it; a pane
// floated at a rectangle keeps it; a frame whose bar is closed stays hidden
// when its owner shows its floating frames and takes neither the keyboard
// nor the activation; Alt+F4 on the frame of a bar that cannot be closed
// closes the owner.
#include "afxwin.h"

#include <gtest/gtest.h>

#include <memory>

#include "SPDockingControlBar.h"
#include "SPMiniFrameWnd.h"
#include "layout_support.h"

using namespace docktest;

namespace {

// A top dock bar of two rows: an exclusive bar in the first (as a menu bar
// keeps its row), a bar that shares its row in the second.
struct RowsFixture : DockingFixture {
    CFixedBar* pExclusive = NULL;
    CFixedBar* pShared = NULL;
    CSPDockBar* pTop = NULL;
    void SetUp() override {
        DockingFixture::SetUp();
        pExclusive = MakeFixedBar(pFrame, 1601, 300, 22);
        pShared = MakeFixedBar(pFrame, 1602, 120, 26);
        ASSERT_NE(pExclusive, nullptr);
        ASSERT_NE(pShared, nullptr);
        pExclusive->SetExclusiveRowMode(TRUE);
        pFrame->DockControlBar(pExclusive, AFX_IDW_DOCKBAR_TOP);
        pFrame->DockControlBar(pShared, AFX_IDW_DOCKBAR_TOP);
        pTop = DockBar(CBRS_ALIGN_TOP);
        ASSERT_EQ(pTop->GetRows().GetCount(), 2);
        ASSERT_EQ(pTop->GetRowIndex(pExclusive->GetDockBarRow()), 0);
        ASSERT_EQ(pTop->GetRowIndex(pShared->GetDockBarRow()), 1);
    }
    CSPDockBarRow* Row(int i) { return (CSPDockBarRow*)pTop->GetRows().GetAt(pTop->GetRows().FindIndex(i)); }
};

}  // namespace

TEST_F(RowsFixture, ABarThatCannotShareARowGoesBeforeOrBehindItByTheHalfItIsDroppedIn) {
    CFixedBar* pOther = MakeFixedBar(pFrame, 1603, 200, 22);
    ASSERT_NE(pOther, nullptr);
    pOther->SetExclusiveRowMode(TRUE);
    CFixedBar* pSharing = MakeFixedBar(pFrame, 1604, 80, 26);
    ASSERT_NE(pSharing, nullptr);
    CSPDockBarRow* pRow0 = Row(0);
    CSPDockBarRow* pRow1 = Row(1);
    const int nEnd = pRow1->GetRowOffset() + pRow1->GetRowHeight();
    struct Case {
        const char* name;
        CFixedBar* pBar;
        int nAcross;
        BOOL bPointer;
        CSPDockBarRow* pJoins;
        CSPDockBarRow* pBefore;
    } const cases[] = {
        {"exclusive bar, first row's upper half", pOther, 2, FALSE, NULL, pRow0},
        {"exclusive bar, first row's lower half", pOther, pRow0->GetRowHeight() - 2, FALSE, NULL, pRow1},
        {"exclusive bar, second row's upper half", pOther, pRow1->GetRowOffset() + 2, FALSE, NULL, pRow1},
        {"exclusive bar, second row's lower half", pOther, nEnd - 2, FALSE, NULL, NULL},
        {"sharing bar, second row", pSharing, pRow1->GetRowOffset() + 2, FALSE, pRow1, NULL},
        {"sharing bar, exclusive row's upper half", pSharing, 2, FALSE, NULL, pRow0},
        {"the pointer before the rows", pSharing, -5, TRUE, NULL, pRow0},
        {"a rectangle before the rows", pSharing, -5, FALSE, NULL, NULL},
        {"past the rows", pSharing, nEnd + 5, TRUE, NULL, NULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSPDockBarRow* pBefore = (CSPDockBarRow*)1;
        EXPECT_EQ(pTop->FindDropRow(c.pBar, c.nAcross, c.bPointer, &pBefore), c.pJoins);
        EXPECT_EQ(pBefore, c.pBefore);
    }
    // A bar over its own row stays in it, even when it keeps a row to itself.
    CSPDockBarRow* pBefore = NULL;
    EXPECT_EQ(pTop->FindDropRow(pExclusive, pRow0->GetRowHeight() - 2, TRUE, &pBefore), pRow0);
    // The outline stands where the new row would begin.
    EXPECT_EQ(pTop->CalcDropOffset(pOther, pRow0->GetRowHeight() - 2), pRow1->GetRowOffset());
    EXPECT_EQ(pTop->CalcDropOffset(pOther, nEnd - 2), nEnd);
}

// The exclusive bar floated and brought back (a double click) while the
// other bar's row took index 0: it gets index 0 again, above that row.
TEST_F(RowsFixture, ABarBroughtBackToItsRowIndexComesBackBeforeARowItCannotShare) {
    ASSERT_TRUE(pExclusive->FloatControlBar(CRect(300, 300, 600, 340), SP_DM_SHOW, true));
    ASSERT_EQ(pTop->GetRows().GetCount(), 1);
    ASSERT_EQ(pExclusive->m_recentDockInfo.m_nRecentRowIndex, 0);
    ASSERT_TRUE(pExclusive->DockControlBar(NULL, NULL, SP_DM_SHOW));
    EXPECT_EQ(pExclusive->GetParentDockBar(), pTop);
    EXPECT_EQ(pTop->GetRowIndex(pExclusive->GetDockBarRow()), 0);
    EXPECT_EQ(pTop->GetRowIndex(pShared->GetDockBarRow()), 1);
    CRect rectExclusive = FrameRect(pFrame, pExclusive), rectShared = FrameRect(pFrame, pShared);
    EXPECT_LE(rectExclusive.bottom, rectShared.top);
}

// With the left side's dock bar made first (as the application's frame
// does), a point in the top dock bar near the frame's left edge, or just
// left of it while the bar is docked at the top, is the top dock bar's.
TEST(DockBarAtPoint, TheDockBarUnderThePointerOrTheBarsOwnComesBeforeOneMerelyNear) {
    CSPFrameWnd* pFrame = new CSPFrameWnd;
    ASSERT_TRUE(pFrame->Create(NULL, _T("dock bar at point"), WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440)));
    pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(pFrame->EnableDocking(CBRS_ALIGN_LEFT));
    ASSERT_TRUE(pFrame->EnableDocking(CBRS_ALIGN_ANY));
    CFixedBar* pDocked = MakeFixedBar(pFrame, 1610, 120, 26);
    CFixedBar* pFloating = MakeFixedBar(pFrame, 1611, 120, 26);
    ASSERT_NE(pDocked, nullptr);
    ASSERT_NE(pFloating, nullptr);
    pFrame->DockControlBar(pDocked, AFX_IDW_DOCKBAR_TOP);
    pFrame->RecalcLayout();
    ASSERT_TRUE(pFloating->FloatControlBar(CRect(300, 300, 420, 340), SP_DM_SHOW, true));
    CSPDockBar* pTop = pFrame->GetDockManager()->FindDockBar(CBRS_ALIGN_TOP, TRUE);
    CRect rectTop;
    pTop->GetWindowRect(rectTop);
    const CPoint ptInside(rectTop.left + 3, rectTop.bottom - 5), ptLeftOf(rectTop.left - 3, rectTop.bottom - 5);
    EXPECT_EQ(pDocked->FindDockBarAtPoint(ptInside, 15), pTop);
    EXPECT_EQ(pFloating->FindDockBarAtPoint(ptInside, 15), pTop);
    EXPECT_EQ(pDocked->FindDockBarAtPoint(ptLeftOf, 15), pTop) << "its own dock bar keeps a bar moved along it";
    pFrame->DestroyWindow();
}

TEST_F(DockingFixture, APaneFloatedAtARectangleHasItsFrameThereAtThatSize) {
    std::unique_ptr<CSPDockingControlBar> pane(new CSPDockingControlBar);
    CSPDockingControlBar* pPane = pane.get();
    ASSERT_TRUE(pPane->Create(_T("Pane"), pFrame, CRect(0, 0, 200, 200), TRUE, 1620,
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT | CBRS_FLOAT_MULTI,
                              0x40, SPCBRS_FLOAT | SPCBRS_RESIZE | SPCBRS_CLOSE));
    pPane->EnableDocking(CBRS_ALIGN_LEFT);
    pFrame->DockControlBar(pPane, AFX_IDW_DOCKBAR_LEFT);
    pFrame->RecalcLayout();
    ASSERT_FALSE(pPane->IsFloating());
    // Not the size it has docked (the frame's whole height).
    const CRect rectOutline(260, 150, 470, 330);
    ASSERT_TRUE(pPane->FloatControlBar(rectOutline, SP_DM_OUTLINE, true));
    CSPMiniFrameWnd* pMini = pPane->GetParentMiniFrame();
    ASSERT_NE(pMini, nullptr);
    CRect rectMini;
    pMini->GetWindowRect(rectMini);
    EXPECT_EQ(rectMini, rectOutline);
    pPane->DestroyWindow();
}

namespace {

// A floating bar in a shown, active frame.
struct FloatingFixture : DockingFixture {
    CFixedBar* pBar = NULL;
    CSPMiniFrameWnd* pMini = NULL;
    void SetUp() override {
        DockingFixture::SetUp();
        pFrame->SetForegroundWindow();
        pFrame->SetActiveWindow();
        pBar = MakeFixedBar(pFrame, 1630, 120, 26);
        ASSERT_NE(pBar, nullptr);
        ASSERT_TRUE(pBar->FloatControlBar(CRect(300, 300, 420, 340), SP_DM_SHOW, true));
        pMini = pBar->GetParentMiniFrame();
        ASSERT_NE(pMini, nullptr);
        PumpPending();
    }
};

}  // namespace

TEST_F(FloatingFixture, AFrameWhoseBarIsClosedStaysHiddenWhenItsOwnerShowsItsFloatingFrames) {
    CFixedBar* pOpen = MakeFixedBar(pFrame, 1631, 100, 26);
    ASSERT_NE(pOpen, nullptr);
    ASSERT_TRUE(pOpen->FloatControlBar(CRect(300, 380, 400, 420), SP_DM_SHOW, true));
    pMini->HideMiniFrame();
    pFrame->ShowWindow(SW_HIDE);
    pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    PumpPending();
    EXPECT_FALSE(pMini->IsWindowVisible()) << "the closed bar's frame";
    EXPECT_TRUE(pOpen->GetParentMiniFrame()->IsWindowVisible()) << "the other frame comes back with its owner";
}

TEST_F(FloatingFixture, AHiddenFrameTakesNeitherTheKeyboardNorTheActivation) {
    pMini->HideMiniFrame();
    PumpPending();
    ASSERT_EQ(::GetActiveWindow(), pFrame->GetSafeHwnd());
    pBar->SetFocus();
    EXPECT_EQ(::GetActiveWindow(), pFrame->GetSafeHwnd());
    EXPECT_NE(::GetFocus(), pBar->GetSafeHwnd());
    pMini->SetActiveWindow();
    EXPECT_EQ(::GetActiveWindow(), pFrame->GetSafeHwnd());

    // Active and then hidden by a position change: the owner is active again.
    pMini->ShowWindow(SW_SHOWNOACTIVATE);
    pBar->ShowWindow(SW_SHOWNOACTIVATE);
    pMini->SetActiveWindow();
    ASSERT_EQ(::GetActiveWindow(), pMini->GetSafeHwnd());
    pMini->SetWindowPos(NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(::GetActiveWindow(), pFrame->GetSafeHwnd());
}

// The bar cannot be closed (it has no close box): Alt+F4 on its frame, the
// system's close, goes to the owner, and a close of the frame hides nothing.
TEST_F(FloatingFixture, AltF4OnTheFrameOfABarThatCannotBeClosedClosesTheOwner) {
    ASSERT_FALSE(pBar->CanBeClosed());
    MSG msg;
    while (::PeekMessage(&msg, pFrame->GetSafeHwnd(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) {
    }
    pMini->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(pMini->IsWindowVisible());
    ASSERT_TRUE(::PeekMessage(&msg, pFrame->GetSafeHwnd(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
        << "the owner is asked to close";
    EXPECT_EQ(msg.wParam & 0xFFF0, (WPARAM)SC_CLOSE);
    pMini->SendMessage(WM_CLOSE);
    EXPECT_TRUE(pMini->IsWindowVisible());
    EXPECT_TRUE(pBar->IsWindowVisible());
}
