// Docking panes in a shown frame: their caption and caption buttons, three
// panes docked on the left and two on the bottom, resized through their
// sliders, closed, hidden, floated and sent back by double clicks, and
// joined in multi-bar mini frames.
#include "afxwin.h"

#include <gtest/gtest.h>

#include <vector>

#include "SPBaseTabbedBar.h"
#include "SPDockingControlBar.h"
#include "SPMultiMiniFrameWnd.h"
#include "WindowPicture.h"
#include "panes_support.h"

using namespace panetest;

namespace {

// Fills a TOOLINFO keyed on the pane's window and the tool id and asks the pane's tooltip control
// for that tool's text with TTM_GETTEXT, passing the 80-character buffer size as wParam; the
// buffer starts empty, so the result is whatever text the control copies in.
CString ToolText(CSPDockingControlBar* pPane, UINT nTool) {
    char szText[80] = "";
    TOOLINFO ti;
    memset(&ti, 0, sizeof(ti));
    ti.cbSize = sizeof(ti);
    ti.hwnd = pPane->GetSafeHwnd();
    ti.uId = nTool;
    ti.lpszText = szText;
    pPane->GetToolTip().SendMessage(TTM_GETTEXT, sizeof(szText), (LPARAM)&ti);
    return CString(szText);
}

// Mouse messages carry client coordinates, so the screen point is converted first; the casts to
// short keep points left of or above the client area as signed 16-bit values, which drags with
// negative offsets rely on.
LPARAM ClientPoint(CWnd* pWnd, CPoint ptScreen) {
    pWnd->ScreenToClient(&ptScreen);
    return MAKELPARAM((short)ptScreen.x, (short)ptScreen.y);
}

// A screen point in the middle of a pane's caption, left of its buttons.
CPoint CaptionPoint(CSPDockingControlBar* pPane) {
    CRect rect;
    pPane->GetWindowRect(rect);
    // Ten pixels in from the left edge and half the caption height down keeps the point clear of
    // the caption buttons, which sit at the caption's right edge.
    return CPoint(rect.left + 10, rect.top + pPane->GetCaptionHeight() / 2);
}

// Panes are stored by id minus 100, so slots 1 to 5 hold panes 101 to 105 made by DockTwoSides and
// slot 0 stays null; panes made with other ids (106, 130, 140) are kept in locals instead.
struct DockingPaneFixture : PanesFixture {
    CNamedDockingPane* pPane[6] = {};
    void TearDown() override {
        // A test can end with the mouse still captured, for instance by a press on a slider or
        // caption button; capture is released before the base fixture tears the windows down.
        if (::GetCapture() != NULL) ::ReleaseCapture();
        PanesFixture::TearDown();
        // Flushes messages posted while the base fixture destroyed its windows.
        PumpPending();
    }
    // Only ids 100 to 105 map to a slot of pPane.
    CNamedDockingPane* P(UINT nID) { return pPane[nID - 100]; }
    // By object, not by id: the library-wide slider ids reach the panes'
    // ids once enough sliders were made.
    CWnd* Bar(UINT nID) { return P(nID); }
    // Every rect is taken through FrameRect against pFrame, so rects of panes and sliders in one
    // test can be compared directly.
    CRect Rect(UINT nID) { return FrameRect(pFrame, P(nID)); }
    CRect Rect(CWnd* pWnd) { return FrameRect(pFrame, pWnd); }
    // Three panes stacked on the left side, two side by side on the bottom.
    void DockTwoSides(DWORD dwExtraStyle = 0) {
        for (UINT nID = 101; nID <= 105; nID++) {
            // Each pane asks for 150 by 80; dwExtraStyle lets the multi-frame tests pass
            // SP_CBRS_FLOAT_MULTI to all five.
            pPane[nID - 100] = MakeDockingPane(pFrame, nID, CSize(150, 80), dwExtraStyle);
            // An ASSERT in this void helper returns from the helper only; the calling test keeps
            // running unless it checks for a fatal failure itself.
            ASSERT_NE(pPane[nID - 100], nullptr);
        }
        // Order matters: each DockBeside names a pane already docked, so 101 goes to the left side
        // first, 102 below it, 103 below 102, then 104 starts the bottom side and 105 goes to its
        // right.
        pFrame->DockControlBar(pPane[1], AFX_IDW_DOCKBAR_LEFT);
        ASSERT_TRUE(pPane[2]->DockBeside(pPane[1], CBRS_ALIGN_BOTTOM));
        ASSERT_TRUE(pPane[3]->DockBeside(pPane[2], CBRS_ALIGN_BOTTOM));
        ASSERT_TRUE(pPane[4]->DockToFrameSide(CBRS_ALIGN_BOTTOM));
        ASSERT_TRUE(pPane[5]->DockBeside(pPane[4], CBRS_ALIGN_RIGHT));
        // Layout is recalculated and pending messages handled so the rects a test reads right
        // after are final.
        pFrame->RecalcLayout();
        PumpPending();
    }
    // Two panes on one side share this slider, so comparing it tells whether they are on the same
    // side.
    CSPSlider* Side(UINT nID) { return P(nID)->GetDefaultSlider(); }
    // Searches the side's container tree for the node whose left bar is this pane and returns that
    // node's slider, the one between the pane and the panes after it; NULL when the pane is no
    // node's left bar.
    CSPSlider* Between(UINT nUpperID) {
        CSPBarContainer* pNode =
            Side(nUpperID)->GetContainerManager()->GetRoot()->FindNodeByBar(Bar(nUpperID),
                                                                            CSPBarContainer::FIND_LEFT_BAR);
        return pNode != NULL ? pNode->GetSlider() : NULL;
    }
    // Press at the slider's centre, move by the offset with the button down and release there,
    // each sent synchronously in the slider's client coordinates, then handle whatever layout work
    // was posted.
    void DragSlider(CWnd* pSlider, CSize offset) {
        CRect rect;
        pSlider->GetWindowRect(rect);
        const CPoint pt = rect.CenterPoint();
        pSlider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(pSlider, pt));
        pSlider->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(pSlider, pt + offset));
        pSlider->SendMessage(WM_LBUTTONUP, 0, ClientPoint(pSlider, pt + offset));
        PumpPending();
    }
    // The frame goes with its floating frames; nothing is left to tear down.
    void CloseFrame() {
        pFrame->DestroyWindow();
        pFrame = NULL;
        PumpPending();
        EXPECT_EQ(CSPMiniFrameWnd::s_lstMiniFrames.GetCount(), 0);
    }
    // The double click goes straight to the pane at its caption point rather than through the
    // pointer.
    void DoubleClickCaption(CSPDockingControlBar* pPane) {
        const CPoint pt = CaptionPoint(pPane);
        pPane->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, ClientPoint(pPane, pt));
        PumpPending();
    }
    // Only panes whose parent is the frame count as docked; floating ones and those inside other
    // frames are left out of the overlap checks.
    std::vector<CWnd*> DockedWindows() {
        std::vector<CWnd*> wnds;
        for (UINT nID = 101; nID <= 105; nID++)
            if (P(nID)->GetParent() == pFrame) wnds.push_back(Bar(nID));
        return wnds;
    }
};

}  // namespace

// The pane is created directly with WS_CAPTION rather than through MakeDockingPane, to see how
// that style is treated.
TEST_F(DockingPaneFixture, ACaptionStyleBecomesThePanesOwnCaption) {
    CNamedDockingPane* p = new CNamedDockingPane;
    ASSERT_TRUE(p->Create(_T("Contents"), pFrame, CRect(0, 0, 120, 200), FALSE, 120,
                          WS_CHILD | WS_VISIBLE | WS_CAPTION | CBRS_LEFT));
    EXPECT_TRUE(p->HasCaption());
    // The window style bit is cleared while HasCaption reports true, so the caption is the pane's
    // own drawing, not a system caption.
    EXPECT_EQ(p->GetStyle() & WS_CAPTION, 0u);
    p->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(p->DockToFrameSide(CBRS_ALIGN_LEFT));
    EXPECT_GT(p->GetCaptionHeight(), 0);
    EXPECT_TRUE(p->IsDocked());
    SPBarInfo info;
    p->GetVisualInfo(info);
    EXPECT_TRUE(info.bDockingPane);
    // The client area lies below the caption.
    CRect rectWnd, rectClient;
    p->GetWindowRect(rectWnd);
    p->GetClientRect(rectClient);
    p->ClientToScreen(rectClient);
    // Compared in screen coordinates: the client rect is mapped to the screen so its top can be
    // measured against the window top.
    EXPECT_EQ(rectClient.top - rectWnd.top, p->GetCaptionHeight());
    // Tool ids 1 and 2 are the close and pin buttons of the caption.
    EXPECT_EQ(ToolText(p, 1), CString("Close"));
    EXPECT_EQ(ToolText(p, 2), CString("Auto Hide"));
}

TEST_F(DockingPaneFixture, DisabledCaptionButtonsHideAndTheRestMoveRight) {
    // Each case gives the bar style, whether auto-hide sides are enabled before the pane is made,
    // and which of the close and pin buttons should be visible.
    struct Case {
        DWORD dwBarStyle;
        BOOL bAutoHideSides;
        BOOL bCloseShown, bPinShown;
    } cases[] = {
        {dwAllBarStyles, FALSE, TRUE, FALSE},
        {dwAllBarStyles, TRUE, TRUE, TRUE},
        {dwAllBarStyles & ~SPCBRS_CLOSE, TRUE, FALSE, TRUE},
        {SPCBRS_FLOAT | SPCBRS_RESIZE, TRUE, FALSE, FALSE},
    };
    // Each case gets its own id starting at 130, shown by SCOPED_TRACE when a check fails.
    UINT nID = 130;
    for (const Case& c : cases) {
        SCOPED_TRACE(nID);
        // Auto-hide sides, once enabled, are never disabled here, so every case after the second
        // also runs with them on; the table only depends on that for the first case.
        if (c.bAutoHideSides) pManager->EnableAutoHideBars(CBRS_ALIGN_ANY);
        CNamedDockingPane* p = MakeDockingPane(pFrame, nID++, CSize(150, 100), 0, c.dwBarStyle);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->DockToFrameSide(CBRS_ALIGN_RIGHT));
        PumpPending();
        EXPECT_EQ(!p->GetCloseButton().m_bHidden, c.bCloseShown);
        EXPECT_EQ(!p->GetPinButton().m_bHidden, c.bPinShown);
        // The rightmost shown button sits at the caption's right edge.
        CRect rectWnd;
        p->GetWindowRect(rectWnd);
        // Button rects are relative to the pane's window, so the rightmost shown button, close
        // when shown and pin otherwise, must end at the window width.
        CSPCaptionButton& first = c.bCloseShown ? p->GetCloseButton() : p->GetPinButton();
        if (c.bCloseShown || c.bPinShown) {
            EXPECT_EQ(first.GetRect().right, rectWnd.Width());
        }
        if (c.bCloseShown && c.bPinShown) {
            // With both shown, the pin button lies wholly left of the close button.
            EXPECT_LT(p->GetPinButton().GetRect().right, first.GetRect().left);
        }
        // Each pane is destroyed before the next case so the next one docks alone on the right
        // side.
        p->DestroyWindow();
        PumpPending();
    }
}

TEST_F(DockingPaneFixture, PanesShareTwoSidesAndResizeThroughTheirSliders) {
    DockTwoSides();
    const CRect r1 = Rect(101), r2 = Rect(102), r3 = Rect(103), r4 = Rect(104), r5 = Rect(105);
    // Left: one column, stacked in order.
    EXPECT_EQ(r1.left, r2.left);
    EXPECT_EQ(r2.left, r3.left);
    EXPECT_LT(r1.bottom, r2.top);
    EXPECT_LT(r2.bottom, r3.top);
    // Sharing a default slider means 101 and 103 are on one side, while 104 and 105 share another.
    EXPECT_EQ(Side(101), Side(103));
    // Bottom: one row beside the left side.
    EXPECT_EQ(r4.top, r5.top);
    EXPECT_LT(r4.right, r5.left);
    EXPECT_EQ(Side(104), Side(105));
    EXPECT_NE(Side(101), Side(104));
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap(DockedWindows(), &strWhich)) << strWhich;

    // The slider under pane 101 moves the boundary; the side keeps its span
    // and the two panes below share the loss.
    CSPSlider* pSlider = Between(101);
    ASSERT_NE(pSlider, nullptr);
    DragSlider(pSlider, CSize(0, 25));
    // Dragging it 25 pixels down grows 101 by exactly 25; since 103's bottom stays put, 102 and
    // 103 together lose those same 25 pixels.
    EXPECT_EQ(Rect(101).Height(), r1.Height() + 25);
    EXPECT_EQ(Rect(103).bottom, r3.bottom);
    EXPECT_EQ(Rect(102).Height() + Rect(103).Height(), r2.Height() + r3.Height() - 25);
    // Dragged far past the neighbour, the neighbour keeps its minimum.
    DragSlider(pSlider, CSize(0, 2000));
    EXPECT_GE(Rect(102).Height(), 20);
    EXPECT_TRUE(NoneOverlap(DockedWindows(), &strWhich)) << strWhich;

    // The default slider of the bottom side makes the side taller.
    const int nHeight = Rect(104).Height();
    // Dragging the bottom side's default slider up by 30 makes the whole row 30 taller, so both
    // panes of the row grow by the same amount.
    DragSlider(Side(104), CSize(0, -30));
    EXPECT_EQ(Rect(104).Height(), nHeight + 30);
    EXPECT_EQ(Rect(105).Height(), nHeight + 30);
}

TEST_F(DockingPaneFixture, CloseButtonHidesThePaneAndItsNeighboursTakeTheSpace) {
    DockTwoSides();
    CNamedDockingPane* p = P(102);
    const CRect r1 = Rect(101), r3 = Rect(103);
    const CRect rectClose = p->GetCloseButton().GetRect();
    CRect rectWnd;
    p->GetWindowRect(rectWnd);
    // The close button rect is window-relative, so the window's top-left is added to get a screen
    // point.
    const CPoint ptClose = rectWnd.TopLeft() + rectClose.CenterPoint();
    // Pressed on the button but released elsewhere: nothing happens.
    p->SendMessage(WM_MOUSEMOVE, 0, ClientPoint(p, ptClose));
    p->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(p, ptClose));
    // The move of -60 by 30 leaves the button before release, so the press must not count as a
    // click.
    p->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(p, ptClose + CSize(-60, 30)));
    p->SendMessage(WM_LBUTTONUP, 0, ClientPoint(p, ptClose + CSize(-60, 30)));
    PumpPending();
    EXPECT_TRUE(p->IsWindowVisible());
    // Pressed and released on it: the pane hides, the others fill the side.
    p->SendMessage(WM_MOUSEMOVE, 0, ClientPoint(p, ptClose));
    p->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(p, ptClose));
    p->SendMessage(WM_LBUTTONUP, 0, ClientPoint(p, ptClose));
    PumpPending();
    EXPECT_FALSE(p->IsWindowVisible());
    EXPECT_EQ(Rect(101).top, r1.top);
    EXPECT_EQ(Rect(103).bottom, r3.bottom);
    // 101 and 103 keep their outer edges and together end up taller than before, having taken
    // 102's room.
    EXPECT_GT(Rect(101).Height() + Rect(103).Height(), r1.Height() + r3.Height());
    // Shown again, it takes its place between them.
    p->ShowControlBar(TRUE, FALSE, FALSE);
    PumpPending();
    EXPECT_TRUE(p->IsWindowVisible());
    EXPECT_LT(Rect(101).bottom, Rect(102).top);
    EXPECT_LT(Rect(102).bottom, Rect(103).top);
    std::string strWhich;
    // After being shown again, none of the docked panes may overlap.
    EXPECT_TRUE(NoneOverlap(DockedWindows(), &strWhich)) << strWhich;
}

TEST_F(DockingPaneFixture, DoubleClicksFloatAPaneAndSendItBackToItsPlace) {
    DockTwoSides();
    CNamedDockingPane* p = P(102);
    const CRect r2 = Rect(102);
    DoubleClickCaption(p);
    // After the caption double click the pane's parent chain leads to a floating frame.
    CSPMiniFrameWnd* pMiniFrame = p->GetParentMiniFrame(TRUE);
    ASSERT_NE(pMiniFrame, nullptr);
    EXPECT_FALSE(p->IsDocked());
    EXPECT_EQ(p->GetDefaultSlider(), nullptr);
    // Floating alone, the pane has neither a default slider nor a caption height of its own.
    EXPECT_EQ(p->GetCaptionHeight(), 0);
    // Panes 101 and 103 now share the left side alone.
    EXPECT_EQ(Side(101)->GetContainerManager()->GetBars().GetCount(), 2);
    EXPECT_LT(Rect(101).bottom, Rect(103).top);

    // The frame's double click docks the pane where it was.
    pMiniFrame->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    PumpPending();
    ASSERT_EQ(p->GetParent(), pFrame);
    EXPECT_EQ(p->GetDefaultSlider(), Side(101));
    EXPECT_LT(Rect(101).bottom, Rect(102).top);
    EXPECT_LT(Rect(102).bottom, Rect(103).top);
    // The pane returns to the same left edge and width it had before floating.
    EXPECT_EQ(Rect(102).left, r2.left);
    EXPECT_EQ(Rect(102).Width(), r2.Width());
    EXPECT_GT(p->GetCaptionHeight(), 0);
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap(DockedWindows(), &strWhich)) << strWhich;
}

TEST_F(DockingPaneFixture, APaneFloatedAndReturnedGoesBackIntoItsOwnNode) {
    DockTwoSides();
    // 102 and 103 share a node under the node that splits 101 from them.
    CSPBarContainerManager* pRegion = Side(101)->GetContainerManager();
    BOOL bLeft = FALSE;
    // FindContainer returns the node holding the pane and sets bLeft to whether it is that node's
    // left bar; 102 must be left, with 103 on the right.
    CSPBarContainer* pOwn = pRegion->FindContainer(P(102), bLeft);
    ASSERT_NE(pOwn, nullptr);
    ASSERT_TRUE(bLeft);
    ASSERT_EQ(pOwn->GetRightBar(), P(103));
    ASSERT_NE(pOwn->GetParentNode(), nullptr);
    // The node count is kept to check that floating and returning neither add nor remove nodes.
    const int nNodes = pRegion->GetNodeCount();
    const CRect r2 = Rect(102);

    CNamedDockingPane* p = P(102);
    // DoubleClickUntil is given a screen point and a condition; the assertion requires the
    // condition to hold, here that the pane has a floating frame.
    ASSERT_TRUE(DoubleClickUntil(CaptionPoint(p), [&] { return p->GetParentMiniFrame(TRUE) != NULL; }));
    CSPMiniFrameWnd* pMiniFrame = p->GetParentMiniFrame(TRUE);
    // The node is kept for the pane's way back; 103 takes the space.
    EXPECT_EQ(pRegion->GetNodeCount(), nNodes);
    EXPECT_EQ(pRegion->FindContainer(P(103), bLeft), pOwn);
    // 103 moves up to exactly 4 pixels below 101, while the node's own slider is hidden since only
    // one bar is left in it.
    EXPECT_EQ(Rect(103).top, Rect(101).bottom + 4);
    EXPECT_FALSE(pOwn->GetSlider()->IsWindowVisible());

    // The floating frame's caption, double-clicked, sends it back (the
    // frame is moved off the pane's place first).
    pMiniFrame->SetWindowPos(&CWnd::wndTop, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    PumpPending();
    // The caption rect is relative to the floating frame, so the frame's screen position is added;
    // 20 pixels in from the caption's left edge, at its vertical middle. The point is recomputed
    // on each call because the frame may move.
    auto captionPoint = [&] {
        CRect rectMini, rectCaption;
        pMiniFrame->GetWindowRect(rectMini);
        pMiniFrame->GetCaptionRect(rectCaption);
        return CPoint(rectMini.left + rectCaption.left + 20, rectMini.top + rectCaption.CenterPoint().y);
    };
    ASSERT_TRUE(DoubleClickUntil(captionPoint(), [&] { return p->GetParent() == pFrame; }))
        << "under the pointer: " << [&] {
               char c[300];
               HWND h = ::GetAncestor(::WindowFromPoint(captionPoint()), GA_ROOT);
               ::GetClassNameA(h, c, 100);
               CRect r;
               pMiniFrame->GetWindowRect(r);
               sprintf(c + strlen(c), " %d mini %ld,%ld,%ld,%ld vis %d", h == pMiniFrame->m_hWnd, r.left, r.top, r.right,
                       r.bottom, pMiniFrame->IsWindowVisible());
               return std::string(c);
           }();
    PumpPending();
    // Back in its own node, again as the left bar with 103 on the right, and the node's slider is
    // visible again.
    EXPECT_EQ(pRegion->FindContainer(p, bLeft), pOwn);
    EXPECT_TRUE(bLeft);
    EXPECT_EQ(pOwn->GetRightBar(), P(103));
    EXPECT_EQ(pRegion->GetNodeCount(), nNodes);
    EXPECT_TRUE(pOwn->GetSlider()->IsWindowVisible());
    EXPECT_LT(Rect(101).bottom, Rect(102).top);
    EXPECT_LT(Rect(102).bottom, Rect(103).top);
    EXPECT_EQ(Rect(102).left, r2.left);
    EXPECT_EQ(Rect(102).Width(), r2.Width());
    // The height may differ by up to 2 pixels after the round trip.
    EXPECT_NEAR(Rect(102).Height(), r2.Height(), 2);
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap(DockedWindows(), &strWhich)) << strWhich;
    // Floated again and destroyed there: nothing holds the node any more.
    ASSERT_TRUE(DoubleClickUntil(CaptionPoint(p), [&] { return p->GetParentMiniFrame(TRUE) != NULL; }));
    p->DestroyWindow();
    // The slot is cleared so no test step reaches the destroyed pane through P(102).
    pPane[2] = NULL;
    PumpPending();
    // With the pane gone no node is locked, so the empty node is removed by
    // CheckForEmptyRecursive, leaving one node fewer with 101 on the left and 103 on the right.
    EXPECT_EQ(pRegion->GetTotalLockCount(), 0);
    pRegion->GetRoot()->CheckForEmptyRecursive();
    EXPECT_EQ(pRegion->GetNodeCount(), nNodes - 1);
    CSPBarContainer* pLeft = pRegion->FindContainer(P(103), bLeft);
    ASSERT_NE(pLeft, nullptr);
    EXPECT_EQ(pLeft->GetLeftBar(), P(101));
}

TEST_F(DockingPaneFixture, TheZOrderOfASidesBarsFollowsTheirSide) {
    DockTwoSides();
    // Walks the frame's children from GW_CHILD through GW_HWNDNEXT, so index 0 is the top of the
    // z-order and a smaller index means higher; -1 when the window is not a child of the frame.
    auto zIndex = [&](CWnd* pWnd) {
        int i = 0;
        for (CWnd* p = pFrame->GetWindow(GW_CHILD); p != NULL; p = p->GetWindow(GW_HWNDNEXT), i++)
            if (p->GetSafeHwnd() == pWnd->GetSafeHwnd()) return i;
        return -1;
    };
    const CRect r101 = Rect(101), r104 = Rect(104);
    // The left side's other panes go below the first one, sliders to the bottom.
    pManager->SetZOrderBelow(P(101));
    EXPECT_LT(zIndex(P(101)), zIndex(P(102)));
    EXPECT_LT(zIndex(P(101)), zIndex(P(103)));
    EXPECT_LT(zIndex(P(103)), zIndex(Side(101)));
    // The bottom side's bars come to the top, nothing moves.
    pManager->BringBarsToTop(CBRS_ALIGN_BOTTOM, FALSE);
    EXPECT_LT(zIndex(P(104)), zIndex(P(101)));
    EXPECT_LT(zIndex(P(105)), zIndex(P(101)));
    EXPECT_EQ(Rect(101), r101);
    EXPECT_EQ(Rect(104), r104);
}

TEST_F(DockingPaneFixture, APaneReturningToASideThatAnotherPaneTookBecomesItsTab) {
    DockTwoSides();
    CSPBarContainerManager* pRegion = Side(101)->GetContainerManager();
    BOOL bLeft = FALSE;
    CSPBarContainer* pOwn = pRegion->FindContainer(P(102), bLeft);
    ASSERT_NE(pOwn, nullptr);
    DoubleClickCaption(P(102));
    CSPMiniFrameWnd* pMiniFrame = P(102)->GetParentMiniFrame(TRUE);
    ASSERT_NE(pMiniFrame, nullptr);
    // With 102 floating, the left slot of its node is empty.
    ASSERT_EQ(pOwn->GetLeftBar(), nullptr);
    // Another pane takes the side the floating pane left.
    CNamedDockingPane* pTaker = MakeDockingPane(pFrame, 106, CSize(150, 80));
    ASSERT_NE(pTaker, nullptr);
    pTaker->SetDefaultSlider(Side(101)->GetSafeHwnd());
    pTaker->SetCurrentAlignment(CBRS_ALIGN_LEFT);
    pOwn->SetBar(pTaker, TRUE);
    pRegion->ReplaceControlBar(NULL, pTaker);
    pManager->AddControlBar(pTaker);
    pFrame->RecalcLayout();
    PumpPending();

    // The returning pane finds its slot taken, so the two panes end up in one tabbed bar, which
    // replaces 106 in the node and in the side's bar list.
    pMiniFrame->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    PumpPending();
    CSPBaseTabbedBar* pTabbed = P(102)->GetParentTabbedBar();
    ASSERT_NE(pTabbed, nullptr);
    EXPECT_EQ(pTaker->GetParentTabbedBar(), pTabbed);
    EXPECT_EQ(pOwn->GetLeftBar(), pTabbed);
    EXPECT_EQ(pOwn->GetRightBar(), P(103));
    EXPECT_NE(pRegion->GetBars().Find(pTabbed), nullptr);
    EXPECT_EQ(pRegion->GetBars().Find(pTaker), nullptr);
    EXPECT_LT(Rect(101).bottom, Rect(pTabbed).top);
    EXPECT_LT(Rect(pTabbed).bottom, Rect(103).top);
}

TEST_F(DockingPaneFixture, AnEmptiedNodeComingBackTakesItsRoomFromTheNeighbour) {
    DockTwoSides();
    CSPBarContainerManager* pRegion = Side(101)->GetContainerManager();
    BOOL bLeft = FALSE;
    CSPBarContainer* pOwn = pRegion->FindContainer(P(103), bLeft);
    ASSERT_NE(pOwn, nullptr);
    const CRect r103 = Rect(103);
    // Both panes of the node float: 101 takes the whole side.
    DoubleClickCaption(P(102));
    DoubleClickCaption(P(103));
    ASSERT_NE(P(103)->GetParentMiniFrame(TRUE), nullptr);
    ASSERT_TRUE(pOwn->IsEmpty());
    const CRect rectSide = Rect(101);
    EXPECT_GE(rectSide.bottom, r103.bottom - 2);
    // 103 comes back into its node, below 101, which gives up the room.
    P(103)->GetParentMiniFrame(TRUE)->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    PumpPending();
    EXPECT_EQ(pRegion->FindContainer(P(103), bLeft), pOwn);
    EXPECT_FALSE(bLeft);
    EXPECT_LT(Rect(101).bottom, Rect(103).top);
    EXPECT_EQ(Rect(103).bottom, rectSide.bottom);
    EXPECT_GT(Rect(103).Height(), 20);
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap(DockedWindows(), &strWhich)) << strWhich;
}

TEST_F(DockingPaneFixture, DestroyingADockedPaneTakesItOffItsSlider) {
    DockTwoSides();
    CSPSlider* pSide = Side(104);
    P(105)->DestroyWindow();
    PumpPending();
    // With 105 destroyed, 104 is the bottom side's only bar and stretches to the client area's
    // right edge.
    EXPECT_EQ(pSide->GetContainerManager()->GetBars().GetCount(), 1);
    EXPECT_EQ(Rect(104).right, ClientRect().right);
    // The last pane of a side takes its default slider with it.
    const HWND hSide = pSide->GetSafeHwnd();
    P(104)->DestroyWindow();
    PumpPending();
    EXPECT_FALSE(::IsWindow(hSide));
}

TEST_F(DockingPaneFixture, CtrlHeldKeepsADraggedPaneFromDocking) {
    DockTwoSides();
    CNamedDockingPane* p = P(103);
    // Floating, dropped with the pointer on the lower edge of pane 101.
    auto floatAndPoint = [&]() {
        ASSERT_TRUE(p->FloatControlBar(CRect(300, 150, 450, 250), SP_DM_SHOW, true));
        PumpPending();
        ASSERT_FALSE(p->IsDocked());
        CRect r1;
        P(101)->GetWindowRect(r1);
        ASSERT_TRUE(MoveCursorTo(r1.CenterPoint().x, r1.bottom - 3));
    };
    floatAndPoint();
    BOOL bHandled = FALSE;
    // Without Ctrl the drop docks: DockOnDrag returns the pane and sets bHandled, and 103 lands
    // below 101 on the left side.
    EXPECT_EQ(p->DockOnDrag(bHandled), p);
    EXPECT_TRUE(bHandled);
    PumpPending();
    EXPECT_EQ(p->GetDefaultSlider(), Side(101));
    EXPECT_LT(Rect(101).bottom, Rect(103).top);
    // The same drop with Ctrl held leaves it floating.
    floatAndPoint();
    // The thread's keyboard state is copied and the Ctrl key marked down with its high bit, so
    // key-state queries during DockOnDrag see Ctrl held; the saved state is restored after.
    BYTE keys[256];
    ASSERT_TRUE(::GetKeyboardState(keys));
    BYTE keysCtrl[256];
    memcpy(keysCtrl, keys, sizeof(keys));
    keysCtrl[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keysCtrl);
    // bHandled starts TRUE so the check shows DockOnDrag clears it when it declines to dock.
    bHandled = TRUE;
    EXPECT_EQ(p->DockOnDrag(bHandled), nullptr);
    EXPECT_FALSE(bHandled);
    ::SetKeyboardState(keys);
    EXPECT_FALSE(p->IsDocked());
}

TEST_F(DockingPaneFixture, MultiBarFramesJoinPanesAndSendThemAllBack) {
    DockTwoSides(SP_CBRS_FLOAT_MULTI);
    CNamedDockingPane* p2 = P(102);
    CNamedDockingPane* p3 = P(103);
    CNamedDockingPane* p5 = P(105);
    const CRect r2 = Rect(102), r3 = Rect(103), r5 = Rect(105);
    ASSERT_TRUE(p2->FloatControlBar(CRect(300, 100, 500, 300), SP_DM_SHOW, true));
    PumpPending();
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, p2->GetParentMiniFrame(TRUE));
    ASSERT_NE(pMulti, nullptr);
    // The floating frame is made 260 pixels tall to leave room below pane 102 for a drop.
    pMulti->MoveWindow(CRect(300, 100, 500, 360));
    PumpPending();
    // Pane 103 dropped at the lower edge of pane 102 joins the frame below it.
    CRect rectP2;
    p2->GetWindowRect(rectP2);
    ASSERT_TRUE(MoveCursorTo(rectP2.CenterPoint().x, rectP2.bottom - 2));
    // DockBarAtCursor returns FALSE when it takes the pane, here dropped 2 pixels above 102's
    // bottom edge, and TRUE when nothing under the cursor takes it, as the check at 5, 5 shows.
    EXPECT_FALSE(pMulti->DockBarAtCursor(p3));
    PumpPending();
    EXPECT_EQ(p3->GetParent(), pMulti);
    EXPECT_EQ(pMulti->GetControlBarCount(), 2);
    EXPECT_TRUE(p2->IsInMultiMiniFrame());
    EXPECT_TRUE(p2->IsDocked());  // a pane sharing a frame keeps its caption
    EXPECT_GT(p2->GetCaptionHeight(), 0);
    // Inside the frame, positions are measured against the floating frame, so 102 lies above 103.
    EXPECT_LT(FrameRect(pMulti, p2).bottom, FrameRect(pMulti, p3).top);
    // A third one at the right edge of pane 103.
    CRect rectP3;
    p3->GetWindowRect(rectP3);
    ASSERT_TRUE(MoveCursorTo(rectP3.right - 2, rectP3.CenterPoint().y));
    EXPECT_FALSE(pMulti->DockBarAtCursor(p5));
    PumpPending();
    EXPECT_EQ(pMulti->GetControlBarCount(), 3);
    EXPECT_LT(FrameRect(pMulti, p3).right, FrameRect(pMulti, p5).left);
    // Nothing under the cursor: nothing taken.
    ASSERT_TRUE(MoveCursorTo(5, 5));
    EXPECT_TRUE(pMulti->DockBarAtCursor(P(104)));

    // The caption's double click sends every pane to its recent place.
    const HWND hMulti = pMulti->GetSafeHwnd();
    // One double click on the frame sends all three panes back and destroys the frame, so only its
    // saved handle can be checked.
    pMulti->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    PumpPending();
    EXPECT_FALSE(::IsWindow(hMulti));
    for (UINT nID : {102u, 103u, 105u}) EXPECT_EQ(P(nID)->GetParent(), pFrame) << nID;
    // Each pane is back on the side it left: 102 and 103 with 101, 105 with 104, in their old
    // order and with their old outer edges.
    EXPECT_EQ(Side(102), Side(101));
    EXPECT_EQ(Side(103), Side(101));
    EXPECT_EQ(Side(105), Side(104));
    EXPECT_LT(Rect(101).bottom, Rect(102).top);
    EXPECT_LT(Rect(102).bottom, Rect(103).top);
    EXPECT_LT(Rect(104).right, Rect(105).left);
    EXPECT_EQ(Rect(102).Width(), r2.Width());
    EXPECT_EQ(Rect(103).bottom, r3.bottom);
    EXPECT_EQ(Rect(105).right, r5.right);
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap(DockedWindows(), &strWhich)) << strWhich;
}

TEST_F(DockingPaneFixture, APanesRecordRoundTripsItsPlaces) {
    DockTwoSides();
    CNamedDockingPane* p = P(101);
    // The recent floating rect is set by hand and the docked place stored, so both can be compared
    // after a round trip through an archive.
    p->m_recentDockInfo.m_rectRecentFloatingRect = CRect(11, 22, 333, 444);
    p->StoreRecentDockInfo();
    const CRect rectDocked = p->m_recentDockInfo.GetRect(TRUE);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        p->Serialize(ar);
    }
    file.SeekToBegin();
    // The record is loaded into a fresh pane of a different size, so the docked rect it reports
    // can only come from the record.
    CNamedDockingPane* q = MakeDockingPane(pFrame, 140, CSize(50, 50));
    ASSERT_NE(q, nullptr);
    {
        CArchive ar(&file, CArchive::load);
        q->Serialize(ar);
    }
    EXPECT_EQ(q->m_recentDockInfo.m_rectRecentFloatingRect, CRect(11, 22, 333, 444));
    EXPECT_EQ(q->GetLoadedDockedRect(), rectDocked);
    EXPECT_EQ(q->m_recentDockInfo.GetRect(TRUE), rectDocked);
    // The loaded pane reports that it was docked, not floating.
    EXPECT_FALSE(q->GetLoadedFloatingFlag());
    // A record cut short throws.
    CMemFile cut;
    {
        CArchive ar(&cut, CArchive::store);
        // Only three values are written, too few for a whole record, so loading must run past the
        // end of the file.
        ar << (DWORD)CBRS_ALIGN_LEFT << (DWORD)1 << 5;
    }
    cut.SeekToBegin();
    CArchive ar(&cut, CArchive::load);
    bool bThrown = false;
    try {
        q->Serialize(ar);
    } catch (CArchiveException* e) {
        e->Delete();
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
}

TEST_F(DockingPaneFixture, PanesOnTwoSidesBesideAMultiBarFrame) {
    DockTwoSides(SP_CBRS_FLOAT_MULTI);
    CNamedDockingPane* p6 = MakeDockingPane(pFrame, 106, CSize(150, 100), SP_CBRS_FLOAT_MULTI);
    CNamedDockingPane* p7 = MakeDockingPane(pFrame, 107, CSize(150, 100), SP_CBRS_FLOAT_MULTI);
    ASSERT_TRUE(p6 != NULL && p7 != NULL);
    CRect rectFrame;
    pFrame->GetWindowRect(rectFrame);
    // A 200 by 240 floating rect inside the frame's top-right area, so the floating frame lies
    // over the frame.
    const CRect rectFloat(rectFrame.right - 230, rectFrame.top + 60, rectFrame.right - 30, rectFrame.top + 300);
    ASSERT_TRUE(p6->FloatControlBar(rectFloat, SP_DM_SHOW, true));
    PumpPending();
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, p6->GetParentMiniFrame(TRUE));
    ASSERT_NE(pMulti, nullptr);
    pMulti->MoveWindow(rectFloat);
    PumpPending();
    CRect rect6;
    p6->GetWindowRect(rect6);
    ASSERT_TRUE(MoveCursorTo(rect6.CenterPoint().x, rect6.bottom - 2));
    // Pane 107 joins the floating frame below 106, giving it two panes.
    EXPECT_FALSE(pMulti->DockBarAtCursor(p7));
    // Slider under 101 moved up 110 pixels before the picture.
    DragSlider(Between(101), CSize(0, -110));
    // Both the frame and the floating frame are invalidated and painted at once, so any picture
    // taken next shows them drawn.
    pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pMulti->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    EXPECT_EQ(pMulti->GetControlBarCount(), 2);
    // A picture is written only when this environment variable names a non-empty path.
    const char* pszPicture = getenv("TW_DOCKING_PANES_SCREENSHOT");
    if (pszPicture != NULL && *pszPicture != 0) {
        // The desktop area of the frame and its floating frame together.
        EXPECT_TRUE(WriteWindowBitmap(::GetDesktopWindow(), pszPicture, TRUE));
    }
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap(DockedWindows(), &strWhich)) << strWhich;
}

TEST_F(DockingPaneFixture, AFrameClosesWithPanesFloatingAlone) {
    DockTwoSides();
    // Pane 103 floats alone, in a plain floating frame.
    ASSERT_TRUE(P(103)->FloatControlBar(CRect(300, 150, 450, 250), SP_DM_SHOW, true));
    PumpPending();
    ASSERT_NE(P(103)->GetParentMiniFrame(TRUE), nullptr);
    CloseFrame();
    EXPECT_EQ(CSPMiniFrameWnd::s_lstMiniFrames.GetCount(), 0);
}

TEST_F(DockingPaneFixture, AFrameClosesWithPanesFloatingTogether) {
    DockTwoSides(SP_CBRS_FLOAT_MULTI);
    ASSERT_TRUE(P(103)->FloatControlBar(CRect(300, 150, 450, 250), SP_DM_SHOW, true));
    PumpPending();
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, P(103)->GetParentMiniFrame(TRUE));
    ASSERT_NE(pMulti, nullptr);
    // Pane 104 is taken off its side and put into the multi-bar frame below 103, so the frame
    // closes with two panes floating together; CloseFrame then checks that no floating frame
    // remains.
    P(104)->UnDockControlBar(FALSE);
    EXPECT_TRUE(pMulti->InsertBar(P(104), P(103), CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(pMulti->GetControlBarCount(), 2);
    CloseFrame();
}
