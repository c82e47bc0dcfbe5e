// Tabbed panes, pinned-away (auto-hide) panes, the docking wrapper and the
// docking state in a shown frame: panes dropped on panes, tabs closed and
// detached, a pane pinned away, slid out and back step by step, a layout
// saved and restored in a new process, and damaged saved values.
#include "afxwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CreationRefusal.h"
#include "SPAutoHideButton.h"
#include "SPAutoHideDockBar.h"
#include "SPAutoHideToolBar.h"
#include "SPDockingCBWrapper.h"
#include "SPDockingUtils.h"
#include "SPMultiMiniFrameWnd.h"
#include "SPTabbedControlBar.h"
#include "SPTabWnd.h"
#include "WindowPicture.h"
#include "panes_support.h"

using namespace panetest;

namespace {

// Fixture of every test below: a frame at a fixed place and size, 700 x 500 at (40, 40), so that
// pane rectangles come out the same on every run, with auto-hide strips allowed on all four sides.
// Its helpers make panes, group them as tabs and count windows, so that a test can check that a
// failed action left no window behind.
struct TabbedFixture : PanesFixture {
    // The base SetUp comes first because it makes the frame and the dock manager that the lines
    // after it move and configure. PumpPending then lets the layout messages settle before a test
    // measures anything.
    void SetUp() override {
        PanesFixture::SetUp();
        pFrame->MoveWindow(40, 40, 700, 500);
        ASSERT_TRUE(pManager->EnableAutoHideBars(CBRS_ALIGN_ANY));
        PumpPending();
    }
    // Makes a named pane of the given size, 160 x 160 by default, and docks it on a frame side. It
    // returns NULL when making or docking fails, so callers only need to check one pointer.
    CNamedDockingPane* Docked(UINT nID, DWORD dwSide, CSize size = CSize(160, 160), DWORD dwStyle = 0) {
        CNamedDockingPane* pPane = MakeDockingPane(pFrame, nID, size, dwStyle);
        if (pPane == NULL) return NULL;
        if (!pPane->DockToFrameSide(dwSide, FALSE)) return NULL;
        PumpPending();
        return pPane;
    }
    // The tabbed bar that holds the pane, or nullptr when the pane is not a tab.
    CSPBaseTabbedBar* Tabbed(CSPDockingControlBar* pPane) { return pPane->GetParentTabbedBar(); }
    // Two panes, docked left and right, the second dropped on the first:
    // their tabbed bar, or NULL.
    CSPBaseTabbedBar* TwoTabs(UINT nID, CNamedDockingPane*& p1, CNamedDockingPane*& p2) {
        // The two panes are docked on opposite sides so that neither one starts out as a tab or a
        // neighbour of the other. Then p2 is dropped on p1 as if with the mouse, which makes p1
        // the target whose place the new tabbed bar takes.
        p1 = Docked(nID, CBRS_ALIGN_LEFT);
        p2 = Docked(nID + 1, CBRS_ALIGN_RIGHT);
        // The out parameters are set even when the result is NULL, so a caller can tell which pane
        // was not made.
        return p1 != NULL && p2 != NULL ? p2->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE) : NULL;
    }
    // Counts the top-level windows of the test's thread. The callback adds one to the int behind
    // lParam and returns TRUE so that enumeration goes on to the end.
    int CountTopLevel() {
        int n = 0;
        ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND, LPARAM l) -> BOOL { ++*(int*)l; return TRUE; },
                            (LPARAM)&n);
        return n;
    }
    // EnumChildWindows also visits grandchildren, so a stray window anywhere under the frame
    // changes this count.
    int CountChildren(CWnd* pWnd) {
        int n = 0;
        ::EnumChildWindows(pWnd->m_hWnd, [](HWND, LPARAM l) -> BOOL { ++*(int*)l; return TRUE; }, (LPARAM)&n);
        return n;
    }
};

// The window text as a CString, so that it can be compared with the expected names.
CString Caption(CWnd* pWnd) {
    CString s;
    pWnd->GetWindowText(s);
    return s;
}

}  // namespace

// --- tabbed bars ---------------------------------------------------------------------------------

TEST_F(TabbedFixture, PaneDroppedOnPaneMakesTabsAndTheCaptionFollowsTheActiveTab) {
    CNamedDockingPane* p1 = Docked(301, CBRS_ALIGN_LEFT);
    CNamedDockingPane* p2 = Docked(302, CBRS_ALIGN_RIGHT);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    // Taken before the drop, to show that the tabbed bar takes exactly the target's place.
    const CRect rectBefore = Rect(p1);
    // p1 is the target: p2 joins it as the second tab.
    CSPBaseTabbedBar* pTabbed = p2->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    PumpPending();
    EXPECT_TRUE(pTabbed->IsKindOf(RUNTIME_CLASS(CSPTabbedControlBar)));
    EXPECT_EQ(pTabbed->GetTabsNum(), 2);
    EXPECT_EQ(Tabbed(p1), pTabbed);
    EXPECT_EQ(Tabbed(p2), pTabbed);
    EXPECT_TRUE(p1->IsTabbed());
    // The tabbed bar stands where the target stood, on its slider.
    EXPECT_EQ(Rect(pTabbed), rectBefore);
    EXPECT_EQ(pTabbed->GetDefaultSlider()->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT);
    // The caption is the active tab's name; right after the drop that is the dropped pane, 302.
    EXPECT_EQ(Caption(pTabbed), CString("Pane 302"));
    pTabbed->ActivateTab(0);
    EXPECT_EQ(Caption(pTabbed), CString("Pane 301"));
    // A renamed pane renames its tab, and the caption with it.
    p1->SetWindowText(_T("Contents"));
    EXPECT_EQ(Caption(pTabbed), CString("Contents"));
    // Asked with TRUE, the manager still finds the pane while it sits inside the tabbed bar.
    EXPECT_EQ(pManager->FindBarByID(302, TRUE), p2);

    // A picture is written only when the variable is set and not empty. The synchronous redraw
    // with RDW_UPDATENOW and the pump make sure the bitmap shows the painted panes.
    const char* pszPicture = getenv("TW_DOCKING_TABBED_SCREENSHOT");
    if (pszPicture != NULL && *pszPicture != 0) {
        pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpPending();
        EXPECT_TRUE(WriteWindowBitmap(pFrame->m_hWnd, pszPicture, TRUE));
    }

    // Closing with two visible tabs hides only the active tab.
    pTabbed->OnPressCloseButton();
    PumpPending();
    EXPECT_TRUE(pTabbed->IsWindowVisible());
    EXPECT_EQ(pTabbed->GetVisibleTabsNum(), 1);
    EXPECT_FALSE(pTabbed->GetTabWnd()->IsTabVisible(0));
}

// Drops a whole three-tab bar onto a two-tab bar and checks that its tabs arrive after the
// target's own, in their old order, and that the dropped bar goes away.
TEST_F(TabbedFixture, ATabbedBarDroppedOnAPaneHandsOverItsTabsInOrderAndGoes) {
    CNamedDockingPane* pTarget = Docked(311, CBRS_ALIGN_LEFT);
    CNamedDockingPane* a = Docked(312, CBRS_ALIGN_RIGHT);
    CNamedDockingPane* b = Docked(313, CBRS_ALIGN_BOTTOM);
    CNamedDockingPane* c = Docked(314, CBRS_ALIGN_TOP);
    ASSERT_TRUE(pTarget && a && b && c);
    // Dropping b and then c onto a gives a single bar, pThree, with the three tabs a, b, c.
    CSPBaseTabbedBar* pThree = b->AttachToTabWnd(a, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pThree, nullptr);
    ASSERT_NE(c->AttachToTabWnd(a, SP_DM_MOUSE, TRUE), nullptr);
    ASSERT_EQ(pThree->GetTabsNum(), 3);
    // The handle is kept because pThree's object is gone once its tabs are handed over.
    HWND hThree = pThree->m_hWnd;
    // Undocked first, so that pThree can be added as a whole to another bar.
    pThree->UnDockControlBar(FALSE);
    CSPBaseTabbedBar* pNew = pTarget->AttachToTabWnd(pTarget, SP_DM_MOUSE);
    EXPECT_EQ(pNew, nullptr);  // a pane is no tab of itself
    CSPBaseTabbedBar* pTabbed = NULL;
    {
        CNamedDockingPane* pOther = Docked(315, CBRS_ALIGN_RIGHT);
        ASSERT_NE(pOther, nullptr);
        pTabbed = pOther->AttachToTabWnd(pTarget, SP_DM_MOUSE);
        ASSERT_NE(pTabbed, nullptr);
    }
    // AddTab returns FALSE here, yet the three tabs move in and pThree is destroyed. That gives 2
    // + 3 = 5 tabs, with a, b, c at 2, 3 and 4.
    EXPECT_FALSE(pTabbed->AddTab(pThree, TRUE, TRUE, TRUE));
    PumpPending();
    EXPECT_FALSE(::IsWindow(hThree));
    ASSERT_EQ(pTabbed->GetTabsNum(), 5);
    EXPECT_EQ(pTabbed->GetTabBar(2, FALSE), a);
    EXPECT_EQ(pTabbed->GetTabBar(3, FALSE), b);
    EXPECT_EQ(pTabbed->GetTabBar(4, FALSE), c);
}

TEST_F(TabbedFixture, TabsLeaveByDoubleClickAndTheLastTabTakesTheBarAlong) {
    CNamedDockingPane* p1 = Docked(321, CBRS_ALIGN_LEFT);
    CNamedDockingPane* p2 = Docked(322, CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(p1 && p2);
    CSPBaseTabbedBar* pTabbed = p2->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    // A tab whose pane has no text leaves with the tab's label.
    CSPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    // The label is set while the pane's text is emptied straight through DefWindowProc. That call
    // skips the pane's own message handling, so only the window text becomes empty and the label
    // "Second" stays in place.
    pTabWnd->SetTabLabel(1, _T("Second"));
    p2->DefWindowProc(WM_SETTEXT, 0, (LPARAM) "");
    ASSERT_TRUE(pTabWnd->SetActiveTab(1));
    // The pane that leaves floats in a mini frame, with the tab's label as its caption because its
    // own text is empty.
    EXPECT_TRUE(pTabWnd->DetachTab(2, -1));
    PumpPending();
    EXPECT_FALSE(p2->IsTabbed());
    EXPECT_NE(p2->GetParentMiniFrame(TRUE), nullptr);
    EXPECT_EQ(Caption(p2), CString("Second"));
    EXPECT_EQ(pTabbed->GetTabsNum(), 1);

    // A tabbed bar keeps its last tab for itself; removing it destroys the bar.
    EXPECT_FALSE(pTabbed->DetachControlBar(p1, SP_DM_SHOW));
    // Kept because RemoveTab takes the bar and its object away.
    HWND hTabbed = pTabbed->m_hWnd;
    EXPECT_FALSE(pTabbed->RemoveTab(p1));
    PumpPending();
    EXPECT_FALSE(::IsWindow(hTabbed));
}

// --- auto-hide -----------------------------------------------------------------------------------

TEST_F(TabbedFixture, APinnedPaneSlidesOutInTwelveStepsFlushWithItsStripAndBack) {
    // Pins a 180-pixel-wide pane on the left and drives its slide out and back by sending timer
    // messages one at a time, so the test can count the steps.
    CNamedDockingPane* pPane = Docked(331, CBRS_ALIGN_LEFT, CSize(180, 200));
    ASSERT_NE(pPane, nullptr);
    CSPAutoHideToolBar* pToolBar = pPane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE);
    ASSERT_NE(pToolBar, nullptr);
    PumpPending();
    EXPECT_TRUE(pPane->IsAutoHideMode());
    EXPECT_FALSE(pPane->IsWindowVisible());
    EXPECT_FALSE(pPane->IsVisible());
    // The strip is the toolbar's parent dock bar; the cast must succeed for the alignment check
    // after it.
    CSPAutoHideDockBar* pStrip = DYNAMIC_DOWNCAST(CSPAutoHideDockBar, pToolBar->GetParentDockBar());
    ASSERT_NE(pStrip, nullptr);
    EXPECT_EQ(pStrip->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT);
    EXPECT_TRUE(pToolBar->IsWindowVisible());
    ASSERT_NE(pPane->GetAutoHideButton(), nullptr);
    EXPECT_EQ(pToolBar->GetFirstPane(), pPane);
    EXPECT_EQ(pManager->FindBarByID(331, TRUE), pPane);

    // Sliding out, one timer tick a step.
    pPane->Slide(TRUE, TRUE);
    ASSERT_TRUE(pPane->IsSliding());
    const int nWidth = Rect(pPane).Width();
    // The step is the width divided by 12: 180 / 12 = 15 pixels, so the slide takes twelve ticks.
    EXPECT_EQ(pPane->GetSlideStep(), nWidth / 12);
    int nTicks = 0;
    while (pPane->IsSliding() && nTicks < 100) {
        pPane->SendMessage(WM_TIMER, CSPDockingControlBar::nTimerSlideOut);
        nTicks++;
    }
    ASSERT_EQ(nWidth, 180);
    EXPECT_EQ(nTicks, 12);
    // Converted to the frame's client coordinates, which are the ones the checks below compare
    // Rect against.
    CRect rectStrip;
    pStrip->GetWindowRect(rectStrip);
    pFrame->ScreenToClient(rectStrip);
    EXPECT_TRUE(pPane->IsWindowVisible());
    // Slid out, the pane's left edge touches the strip's right edge, and its slider begins at the
    // pane's right edge.
    EXPECT_EQ(Rect(pPane).left, rectStrip.right);
    EXPECT_EQ(Rect(pPane->GetDefaultSlider()).left, Rect(pPane).right);
    // Once out, the pane arms its check timer, whose ticks decide whether it should slide back in.
    EXPECT_EQ(pPane->GetCheckTimer(), CSPDockingControlBar::nTimerCheck);

    const char* pszPicture = getenv("TW_DOCKING_AUTOHIDE_SCREENSHOT");
    if (pszPicture != NULL && *pszPicture != 0) {
        pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpPending();
        EXPECT_TRUE(WriteWindowBitmap(pFrame->m_hWnd, pszPicture, TRUE));
    }

    // While its caption is active it stays out.
    pPane->SetKeepShown(TRUE);
    // While it is kept shown, the condition for hiding is false, so it stays out.
    EXPECT_FALSE(pPane->CheckAutoHideCondition());
    pPane->SetKeepShown(FALSE);
    // Slides back in with the slide-in timer id. Thirteen ticks are allowed, one more than the way
    // out.
    pPane->Slide(FALSE, TRUE);
    nTicks = 0;
    while (pPane->IsSliding() && nTicks < 100) {
        pPane->SendMessage(WM_TIMER, CSPDockingControlBar::nTimerSlideIn);
        nTicks++;
    }
    EXPECT_LE(nTicks, 13);
    EXPECT_FALSE(pPane->IsWindowVisible());
    // Hidden again, the pane lies fully behind the strip's right edge.
    EXPECT_LE(Rect(pPane).right, rectStrip.right);

    // The pin puts it back in its place; the toolbar goes with its button.
    HWND hToolBar = pToolBar->m_hWnd;
    // Unpinned, with TRUE as the last argument. After this the pane must be docked on its left
    // slider again, and the manager must list no auto-hide bars.
    pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, NULL, TRUE);
    PumpPending();
    EXPECT_FALSE(pPane->IsAutoHideMode());
    EXPECT_FALSE(::IsWindow(hToolBar));
    EXPECT_TRUE(pPane->IsWindowVisible());
    ASSERT_NE(pPane->GetDefaultSlider(), nullptr);
    EXPECT_EQ(pPane->GetDefaultSlider()->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT);
    EXPECT_TRUE(pManager->GetAutoHideBars().IsEmpty());
}

TEST_F(TabbedFixture, ANarrowPaneSlidesOnePixelAStepAndHoverStartsTheSlide) {
    // With a width of 8, 8 / 12 would give a step of 0, which would never move the pane. The step
    // is 1 pixel instead.
    CNamedDockingPane* pPane = Docked(341, CBRS_ALIGN_RIGHT, CSize(8, 200));
    ASSERT_NE(pPane, nullptr);
    CSPAutoHideToolBar* pToolBar = pPane->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE);
    ASSERT_NE(pToolBar, nullptr);
    pPane->Slide(TRUE, TRUE);
    EXPECT_EQ(pPane->GetSlideStep(), 1);
    // Called with FALSE as the second argument, sliding in needs no ticks: the window is hidden
    // right after the call.
    pPane->Slide(FALSE, FALSE);
    EXPECT_FALSE(pPane->IsWindowVisible());

    // A pointer resting on the button arms the hover timer; its tick
    // slides the pane out.
    CRect rectButton = pPane->GetAutoHideButton()->GetRect();
    pToolBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rectButton.CenterPoint().x, rectButton.CenterPoint().y));
    EXPECT_TRUE(pToolBar->IsHoverPending());
    EXPECT_EQ(pToolBar->GetHoverTimer(), CSPAutoHideToolBar::nHoverTimerID);
    CPoint pt = rectButton.CenterPoint();
    pToolBar->ClientToScreen(&pt);
    // The rest runs only when the real pointer could be put over the button. The timer tick is
    // then sent by hand and must slide the pane out and clear the pending hover.
    if (MoveCursorTo(pt.x, pt.y)) {
        pToolBar->SendMessage(WM_TIMER, CSPAutoHideToolBar::nHoverTimerID);
        EXPECT_TRUE(pPane->IsWindowVisible());
        EXPECT_FALSE(pToolBar->IsHoverPending());
        // Hovering a button whose pane is out starts no timer.
        pToolBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rectButton.CenterPoint().x, rectButton.CenterPoint().y));
        EXPECT_FALSE(pToolBar->IsHoverPending());
    }
}

// Pins a three-tab group and two neighbouring panes on the bottom edge, checks how their strips
// are laid out, then unpins one pane and expects every pane of the edge back in its place.
TEST_F(TabbedFixture, ThePinBringsBackTheEdgeAndEveryGroupAsItWas) {
    CNamedDockingPane* p1 = Docked(351, CBRS_ALIGN_BOTTOM, CSize(300, 120));
    CNamedDockingPane* p2 = Docked(352, CBRS_ALIGN_RIGHT);
    CNamedDockingPane* p3 = Docked(353, CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(p1 && p2 && p3);
    // p2 and p3 are dropped on p1, giving one bar with the three tabs p1, p2 and p3.
    CSPBaseTabbedBar* pTabbed = p2->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    ASSERT_NE(p3->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE), nullptr);
    // Two panes side by side on the same edge, pinned away one by one.
    CNamedDockingPane* p4 = Docked(354, CBRS_ALIGN_BOTTOM, CSize(300, 100));
    ASSERT_NE(p4, nullptr);
    CNamedDockingPane* p5 = MakeDockingPane(pFrame, 355, CSize(150, 100));
    ASSERT_NE(p5, nullptr);
    ASSERT_TRUE(p5->DockBeside(p4, CBRS_ALIGN_RIGHT));
    PumpPending();
    // p4 and p5 share the bottom edge side by side, with a gap between them.
    ASSERT_LT(Rect(p4).right, Rect(p5).left);

    // Pinning the tabbed bar pins each of its tabs as a group, and the bar itself is destroyed;
    // its handle is kept so that can be checked.
    HWND hTabbed = pTabbed->m_hWnd;
    pTabbed->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, NULL, FALSE);
    ASSERT_NE(p4->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, NULL, FALSE), nullptr);
    ASSERT_NE(p5->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, NULL, FALSE), nullptr);
    PumpPending();
    EXPECT_FALSE(::IsWindow(hTabbed));
    for (CNamedDockingPane* p : {p1, p2, p3, p4, p5}) EXPECT_TRUE(p->IsAutoHideMode());
    // In the group p1 is first, and p3, the last tab added, is last and active.
    EXPECT_TRUE(p1->GetAutoHideToolBar()->IsFirstInGroup());
    EXPECT_FALSE(p1->GetAutoHideToolBar()->IsLastInGroup());
    EXPECT_TRUE(p3->GetAutoHideToolBar()->IsLastInGroup());
    EXPECT_TRUE(p3->GetAutoHideToolBar()->IsActiveInGroup());
    // All five strips lie in one row of the bottom strip bar.
    EXPECT_EQ(p1->GetAutoHideToolBar()->GetDockBarRow(), p5->GetAutoHideToolBar()->GetDockBarRow());
    // The strips of the group share a pixel; those of different groups keep
    // their spacing.
    // (the row lists the latest strip first)
    EXPECT_EQ(Rect(p2->GetAutoHideToolBar()).right - 1, Rect(p1->GetAutoHideToolBar()).left);
    EXPECT_EQ(Rect(p3->GetAutoHideToolBar()).right - 1, Rect(p2->GetAutoHideToolBar()).left);
    // Strips of different groups keep a gap of at least one pixel: the comparison is strict.
    EXPECT_LT(Rect(p4->GetAutoHideToolBar()).right, Rect(p3->GetAutoHideToolBar()).left);
    EXPECT_LT(Rect(p5->GetAutoHideToolBar()).right, Rect(p4->GetAutoHideToolBar()).left);

    // The pin of any pane brings back every pane of the edge: the group as
    // one tabbed bar, the panes pinned alone each to its own place.
    p5->SetAutoHideMode(FALSE, CBRS_ALIGN_BOTTOM, NULL, TRUE);
    PumpPending();
    for (CNamedDockingPane* p : {p1, p2, p3, p4, p5}) EXPECT_FALSE(p->IsAutoHideMode());
    CSPBaseTabbedBar* pBack = Tabbed(p2);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(Tabbed(p1), pBack);
    EXPECT_EQ(Tabbed(p3), pBack);
    EXPECT_EQ(pBack->GetTabsNum(), 3);
    EXPECT_EQ(Tabbed(p4), nullptr);
    EXPECT_EQ(Tabbed(p5), nullptr);
    // Their region went when the last of them was pinned away: each docks
    // on the edge again, beside the others.
    for (CNamedDockingPane* p : {p4, p5}) {
        ASSERT_NE(p->GetDefaultSlider(), nullptr);
        EXPECT_EQ(p->GetDefaultSlider()->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_BOTTOM);
        EXPECT_TRUE(p->IsWindowVisible());
    }
    std::string strWhich;
    // NoneOverlap writes the names of any overlapping panes into strWhich, which the failure
    // message prints.
    EXPECT_TRUE(NoneOverlap({pBack, p4, p5}, &strWhich)) << strWhich;
    EXPECT_TRUE(pManager->GetAutoHideBars().IsEmpty());
}

// --- the wrapper ---------------------------------------------------------------------------------

TEST_F(TabbedFixture, TheWrapperSavesItsNameUnderItsKey) {
    // Checks the wrapper's registry key name and how it saves and loads its caption, including a
    // missing key and an empty saved name.
    CSPDockingCBWrapper* pWrapper = new CSPDockingCBWrapper;
    ASSERT_TRUE(pWrapper->Create(_T("Wrapped"), pFrame, CRect(0, 0, 100, 100), TRUE, 361,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, dwAllBarStyles));
    // The edit is made as a child of the frame; SetWrappedWnd must move it under the wrapper.
    CEdit* pEdit = new CEdit;
    ASSERT_TRUE(pEdit->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pFrame, 362));
    ASSERT_TRUE(pWrapper->SetWrappedWnd(pEdit));
    EXPECT_EQ(pEdit->GetParent(), pWrapper);
    EXPECT_EQ(pWrapper->GetEnabledAlignment(), (DWORD)CBRS_ALIGN_ANY);

    const CString strProfile = _T("Software\\TomewiseTests\\uilib_panes\\wrapper\\");
    // Cleared first so that the first LoadState below finds no key at all.
    DeleteTree(strProfile);
    // With -1 and (UINT)-1 the key ends with the bar's own id, 361; with 2 and 0x1f it ends with
    // "21f" instead.
    EXPECT_EQ(pWrapper->GetStateKey(strProfile, -1, (UINT)-1), strProfile + _T("SPDockingCBWrapper-361"));
    EXPECT_EQ(pWrapper->GetStateKey(strProfile, 2, 0x1f), strProfile + _T("SPDockingCBWrapper-21f"));
    // A missing key: FALSE, and the name stays.
    EXPECT_FALSE(pWrapper->LoadState(strProfile, -1, (UINT)-1));
    EXPECT_EQ(Caption(pWrapper), CString("Wrapped"));
    ASSERT_TRUE(pWrapper->SaveState(strProfile, -1, (UINT)-1));
    EXPECT_EQ(ReadRegString(pWrapper->GetStateKey(strProfile, -1, (UINT)-1), "BarName"), std::string("Wrapped"));
    pWrapper->SetWindowText(_T("Renamed"));
    // After the rename, loading brings back the name that was saved.
    EXPECT_TRUE(pWrapper->LoadState(strProfile, -1, (UINT)-1));
    EXPECT_EQ(Caption(pWrapper), CString("Wrapped"));
    // An empty name leaves the text as it is.
    ::WriteRegRaw(pWrapper->GetStateKey(strProfile, -1, (UINT)-1), "BarName", REG_SZ, "", 1);
    pWrapper->SetWindowText(_T("Kept"));
    pWrapper->LoadState(strProfile, -1, (UINT)-1);
    EXPECT_EQ(Caption(pWrapper), CString("Kept"));
    pWrapper->DestroyWindow();
    delete pWrapper;
    DeleteTree(strProfile);
}

// --- the docking state -----------------------------------------------------------------------------

namespace {

// Set only in the child process started by ALayoutComesBackInANewProcess.
const char* const kChildVariable = "TW_PANES_STATE_CHILD";
LPCTSTR const kStateProfile = _T("Software\\TomewiseTests\\uilib_panes\\dockstate\\");
// The value under the state key that carries the parent's Describe text to the child.
const char* const kRectsValue = "ExpectedRects";

// With a zero-size buffer, GetEnvironmentVariableA returns the size it needs, which is 0 only when
// the variable is not set at all.
bool IsStateChild() { return ::GetEnvironmentVariableA(kChildVariable, NULL, 0) != 0; }

// The application's own layout of the state tests: five panes, all docked
// on the left in one region.
TEST_F(TabbedFixture, AnInactiveTabIsVisibleAndItsTabbedBarShowsAndFloatsIt) {
    CNamedDockingPane* p1 = Docked(481, CBRS_ALIGN_LEFT);
    CNamedDockingPane* p2 = Docked(482, CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(p1 && p2);
    CSPBaseTabbedBar* pTabbed = p2->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    CSPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    // A plain bar joins the tabs too.
    CPane* pPlain = MakePane(pTabWnd, 483, CRect(0, 0, 50, 50));
    ASSERT_NE(pPlain, nullptr);
    pTabWnd->AddTab(pPlain, _T("Plain"), (UINT)-1, FALSE);
    // Tab 1, p2, becomes active, so p1 becomes an inactive tab.
    ASSERT_TRUE(pTabWnd->SetActiveTab(1));
    PumpPending();
    ASSERT_TRUE(p1->IsTabbed());
    ASSERT_TRUE(pPlain->IsTabbed());
    // The tab window hides the windows of its inactive tabs, which stay
    // visible as tabs; saved so, and read back so.
    EXPECT_FALSE(p1->IsWindowVisible());
    EXPECT_TRUE(p1->IsVisible());
    const CString strProfile = _T("Software\\TomewiseTests\\uilib_panes\\tabrules\\");
    DeleteTree(strProfile);
    // Saving and loading p1 keeps it recorded as visible, even though its window is hidden.
    EXPECT_TRUE(p1->SaveState(strProfile, -1, (UINT)-1));
    EXPECT_TRUE(p1->LoadState(strProfile, -1, (UINT)-1));
    EXPECT_TRUE(p1->GetRecentVisibleState());
    DeleteTree(strProfile);
    // A tab floats when its tab may be torn out, whatever the bar's style.
    const int i1 = pTabWnd->GetTabFromHwnd(p1->m_hWnd);
    EXPECT_TRUE(p1->CanFloat());
    pTabWnd->SetTabDetachable(i1, FALSE);
    EXPECT_FALSE(p1->CanFloat());
    pTabWnd->SetTabDetachable(i1, TRUE);
    EXPECT_TRUE(p1->CanFloat());
    // The tabbed bar shows and hides a plain bar's tab.
    const int iPlain = pTabWnd->GetTabFromHwnd(pPlain->m_hWnd);
    ASSERT_GE(iPlain, 0);
    EXPECT_TRUE(pPlain->IsVisible());
    // Hiding the plain bar hides only its tab; the tabbed bar stays shown because other tabs
    // remain.
    pPlain->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(pTabWnd->IsTabVisible(iPlain));
    EXPECT_FALSE(pPlain->IsVisible());
    EXPECT_TRUE(pTabbed->IsWindowVisible());
    pPlain->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(pTabWnd->IsTabVisible(iPlain));
    EXPECT_TRUE(pPlain->IsVisible());
    // A hidden tabbed bar hides its tabs.
    pTabbed->ShowWindow(SW_HIDE);
    EXPECT_FALSE(p1->IsVisible());
    pTabbed->ShowWindow(SW_SHOW);
}

TEST_F(TabbedFixture, ATabbedPanesBottomSideZoneReachesUpPastItsTabs) {
    CNamedDockingPane* p1 = Docked(491, CBRS_ALIGN_LEFT);
    CNamedDockingPane* p2 = Docked(492, CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(p1 && p2);
    CSPBaseTabbedBar* pTabbed = p2->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    PumpPending();
    CRect rectTop, rectBottom, r;
    // rectBottom is the tab strip at the bar's bottom; its height h is how far the bottom docking
    // zone reaches up beyond the s pixels of the edge.
    pTabbed->GetTabArea(rectTop, rectBottom);
    const int h = rectBottom.Height();
    ASSERT_GT(h, 0);
    pTabbed->GetWindowRect(r);
    const int s = 15;
    // Two pixels inside a zone h + s high. For example, with h = 20 and s = 15 the point lies 33
    // pixels above the bottom, inside the 35-pixel zone, while 3 pixels higher, at 36, it falls
    // outside it.
    const CPoint ptOnTabs(r.CenterPoint().x, r.bottom - h - s + 2);
    DWORD dwSide = 0;
    EXPECT_TRUE(CSPDockingUtils::CheckDockSide(ptOnTabs.x, ptOnTabs.y, pTabbed, s, FALSE, dwSide, CBRS_ALIGN_BOTTOM, NULL));
    EXPECT_EQ(dwSide, (DWORD)CBRS_ALIGN_BOTTOM);
    // A plain rectangle has no tab area.
    EXPECT_FALSE(CSPDockingUtils::CheckDockSide(ptOnTabs.x, ptOnTabs.y, NULL, s, FALSE, dwSide, CBRS_ALIGN_BOTTOM, r));
    // Above the tab area's reach nothing is near the bottom.
    EXPECT_FALSE(CSPDockingUtils::CheckDockSide(ptOnTabs.x, ptOnTabs.y - 3, pTabbed, s, FALSE, dwSide, CBRS_ALIGN_BOTTOM,
                                                NULL));
}

TEST_F(TabbedFixture, AFloatingTabbedBarsTabsAreFoundByTheirIdsWhileTheyFloat) {
    CNamedDockingPane* p1 = Docked(495, CBRS_ALIGN_LEFT);
    CNamedDockingPane* p2 = Docked(496, CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(p1 && p2);
    CSPBaseTabbedBar* pTabbed = p2->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    CRect rectFrame;
    pFrame->GetWindowRect(rectFrame);
    // Floats the whole tabbed bar to the right of the main frame, so that its tabs sit in a mini
    // frame.
    ASSERT_TRUE(pTabbed->FloatControlBar(CRect(rectFrame.right + 10, rectFrame.top, rectFrame.right + 210,
                                               rectFrame.top + 200),
                                         SP_DM_SHOW, true));
    PumpPending();
    ASSERT_NE(pTabbed->GetParentMiniFrame(), nullptr);
    // FindBarById on the mini frames finds panes that are tabs inside a floating tabbed bar.
    EXPECT_EQ(CSPMiniFrameWnd::FindBarById(495), p1);
    EXPECT_EQ(CSPMiniFrameWnd::FindBarById(496), p2);
    // A tab that leaves the floating frame is no longer answered as floating.
    p1->DockToFrameSide(CBRS_ALIGN_LEFT, FALSE);
    PumpPending();
    ASSERT_EQ(p1->GetParentMiniFrame(), nullptr);
    EXPECT_EQ(CSPMiniFrameWnd::FindBarById(495), nullptr);
    // The manager still finds both panes, whether docked or floating.
    EXPECT_EQ(pManager->FindBarByID(495, TRUE), p1);
    EXPECT_EQ(pManager->FindBarByID(496, TRUE), p2);
}

// Six panes, 401 to 406, all docked in one left region, 401 first and each next one below the one
// before. This is the application's own layout, which the state tests save, change and restore.
struct StateFixture : TabbedFixture {
    std::vector<CNamedDockingPane*> panes;
    void SetUp() override {
        TabbedFixture::SetUp();
        for (UINT nID = 401; nID <= 406; nID++) {
            // Made with SP_CBRS_FLOAT_MULTI. Pane 405, floated by Arrange, is later expected to
            // sit in a multi-bar frame.
            CNamedDockingPane* pPane = MakeDockingPane(pFrame, nID, CSize(150, 150), SP_CBRS_FLOAT_MULTI);
            ASSERT_NE(pPane, nullptr);
            panes.push_back(pPane);
        }
        ASSERT_TRUE(panes[0]->DockToFrameSide(CBRS_ALIGN_LEFT, FALSE));
        for (size_t i = 1; i < panes.size(); i++) ASSERT_TRUE(panes[i]->DockBeside(panes[i - 1], CBRS_ALIGN_BOTTOM));
        PumpPending();
    }
    // Maps an id to its slot: 403 is panes[2]. It only works for ids 401 to 406, and it returns
    // nullptr for a slot a test has cleared.
    CNamedDockingPane* Pane(UINT nID) { return panes[nID - 401]; }
    // The saved arrangement: 401 and 402 on the left, 403 with 404 as
    // tabs on the bottom, 405 floating in a multi-bar frame, 406 pinned
    // away on the right.
    void Arrange() {
        // Order matters: 403 goes to the bottom first, and 404 then joins it as a tab.
        Pane(403)->DockToFrameSide(CBRS_ALIGN_BOTTOM, FALSE);
        ASSERT_NE(Pane(404)->AttachToTabWnd(Pane(403), SP_DM_MOUSE, TRUE), nullptr);
        CRect rectFrame;
        pFrame->GetWindowRect(rectFrame);
        ASSERT_TRUE(Pane(405)->FloatControlBar(CRect(rectFrame.right + 10, rectFrame.top, rectFrame.right + 200,
                                                     rectFrame.top + 200),
                                               SP_DM_SHOW, true));
        // 406 is docked right before it is pinned, so its strip is on the right.
        Pane(406)->DockToFrameSide(CBRS_ALIGN_RIGHT, FALSE);
        ASSERT_NE(Pane(406)->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, NULL, FALSE), nullptr);
        PumpPending();
    }
    // What the layout is: each pane's place and state, in one text.
    std::string Describe() {
        // The layout is recalculated and pumped first so that the rectangles read below are final.
        pFrame->RecalcLayout();
        PumpPending();
        std::string s;
        for (CNamedDockingPane* p : panes) {
            if (p == nullptr) continue;  // a pane the test destroyed
            CRect r = Rect(p);
            char buf[160];
            // The checks run in order: auto-hide, then tab, then float. So a tab in a floating bar
            // reads as "tab".
            const char* where = p->IsAutoHideMode() ? "autohide" : p->IsTabbed() ? "tab" : p->IsFloating() ? "float" : "docked";
            // A floating pane outside tabs is described by its screen rectangle, since it lies
            // outside the frame.
            if (p->IsFloating() && !p->IsTabbed()) p->GetWindowRect(r);
            // A docked, shown pane 401 gives "401:docked:v:" followed by its four edges and a ";".
            // The entries are joined in the order of the panes.
            sprintf(buf, "%u:%s:%s:%ld,%ld,%ld,%ld;", p->GetDlgCtrlID(), where,
                    p->IsWindowVisible() ? "v" : "h", r.left, r.top, r.right, r.bottom);
            s += buf;
        }
        return s;
    }
    // The state key for index 0; parent and child compute the same key.
    CString Key() { return pManager->GetStateKey(kStateProfile, 0); }
};

// A separate fixture name, so that the child process can select only its own test with the filter
// "DockStateChild.*".
class DockStateChild : public StateFixture {};

}  // namespace

TEST_F(StateFixture, AFrameWithoutDockingPanesWritesFourEmptySections) {
    CSPFrameWnd* pBare = new CSPFrameWnd;
    // A bare frame with docking enabled but no docking panes, so the saved state has nothing in
    // it.
    ASSERT_TRUE(pBare->Create(NULL, _T("bare"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    pBare->EnableDocking(CBRS_ALIGN_ANY);
    DeleteTree(kStateProfile);
    ASSERT_TRUE(pBare->GetDockManager()->SaveState(kStateProfile, 7));
    const std::vector<BYTE> bytes = ReadRegRaw(pBare->GetDockManager()->GetStateKey(kStateProfile, 7), "DockingCBAndSliders");
    EXPECT_EQ(bytes, std::vector<BYTE>(16, 0));
    pBare->DestroyWindow();
}

TEST_F(StateFixture, ALayoutComesBackInANewProcess) {
    // In the child process this test does nothing, so the child does not start a child of its own.
    if (IsStateChild()) return;
    DeleteTree(kStateProfile);
    Arrange();
    ASSERT_TRUE(Pane(404)->IsTabbed());
    ASSERT_TRUE(Pane(405)->IsInMultiMiniFrame());
    ASSERT_TRUE(Pane(406)->IsAutoHideMode());
    ASSERT_TRUE(pManager->SaveState(kStateProfile, 0));
    // Taken after the save, while the arrangement still stands, and written as text (size + 1
    // includes the terminating zero) for the child to compare with.
    const std::string strExpected = Describe();
    ASSERT_TRUE(::WriteRegRaw(Key(), kRectsValue, REG_SZ, strExpected.c_str(), (DWORD)strExpected.size() + 1));
    // The same program is run with the variable set and the filter on the child's test; the result
    // must be 0.
    EXPECT_EQ(RunThisProgramAsChild(kChildVariable, "DockStateChild.*"), 0u);
}

// Disabled in ordinary runs: the test above runs it in its child process.
TEST_F(DockStateChild, DISABLED_RestoresTheSavedLayout) {
    ASSERT_TRUE(IsStateChild());
    // Empty means the parent wrote no expectation, so the test stops there.
    const std::string strExpected = ReadRegString(Key(), kRectsValue);
    ASSERT_FALSE(strExpected.empty());
    // LoadState only reads the saved state; SetDockState applies it, so both calls are needed and
    // in this order.
    ASSERT_TRUE(pManager->LoadState(kStateProfile, 0));
    pManager->SetDockState();
    PumpPending();
    EXPECT_TRUE(Pane(404)->IsTabbed());
    EXPECT_EQ(Pane(403)->GetParentTabbedBar(), Pane(404)->GetParentTabbedBar());
    EXPECT_TRUE(Pane(405)->IsInMultiMiniFrame());
    EXPECT_TRUE(Pane(406)->IsAutoHideMode());
    EXPECT_EQ(Describe(), strExpected);
}

TEST_F(StateFixture, DamagedValuesLeaveTheApplicationsLayout) {
    DeleteTree(kStateProfile);
    Arrange();
    ASSERT_TRUE(pManager->SaveState(kStateProfile, 0));
    // The saved value of a full arrangement; more than 40 bytes, so each cut below takes off a
    // real part of it.
    const std::vector<BYTE> good = ReadRegRaw(Key(), "DockingCBAndSliders");
    ASSERT_GT(good.size(), 40u);

    // A fresh frame with the application's own layout reads the damaged
    // values.
    TearDown();
    panes.clear();
    SetUp();
    // The baseline that every damaged read must leave unchanged: the layout text and the window
    // counts.
    const std::string strOwn = Describe();
    const int nTopLevel = CountTopLevel();
    const int nChildren = CountChildren(pFrame);

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    // Eight cut lengths. With a 120-byte value these are 0, 3, 4, 8, 40, 60, 100 and 119 bytes.
    for (size_t n : {size_t(0), size_t(3), size_t(4), size_t(8), good.size() / 3, good.size() / 2, good.size() - 20,
                     good.size() - 1})
        cases.push_back({"cut", std::vector<BYTE>(good.begin(), good.begin() + n)});
    {
        std::vector<BYTE> b = good;  // section 1 with a count larger than the data
        b[0] = 0xFF;
        b[1] = 0x7F;
        cases.push_back({"huge count", b});
    }
    {
        // The first four bytes are replaced by eight, so this value is four bytes longer than the
        // good one.
        std::vector<BYTE> b(good.begin(), good.end());  // section 1 naming a bar that does not exist
        std::vector<BYTE> head = {1, 0, 0, 0, 0x39, 0x30, 0, 0};
        b.erase(b.begin(), b.begin() + 4);
        b.insert(b.begin(), head.begin(), head.end());
        cases.push_back({"unknown tabbed bar", b});
    }
    // Copies the good value and overwrites, in place, the first match of from with to.size()
    // bytes, so the length never changes. It returns an empty vector when the text is not found,
    // and such a case is skipped.
    auto replaceText = [&](const char* from, const char* to) {
        std::vector<BYTE> b = good;
        const std::string f(from), t(to);
        for (size_t i = 0; i + f.size() <= b.size(); i++)
            if (memcmp(&b[i], f.data(), f.size()) == 0) {
                memcpy(&b[i], t.data(), t.size());
                return b;
            }
        return std::vector<BYTE>();
    };
    std::vector<BYTE> b1 = replaceText("CSPMultiMiniFrameWnd", "CSPMultiMiniFrameWnX");
    if (!b1.empty()) cases.push_back({"unknown class", b1});
    std::vector<BYTE> b2 = replaceText("CSPMultiMiniFrameWnd", "CSPTabbedControlBar\0");
    if (!b2.empty()) cases.push_back({"class of another kind", b2});
    // Eight cuts plus two fixed cases make ten, so reaching twelve requires that both class-name
    // replacements found their text.
    ASSERT_GE(cases.size(), 12u);

    for (const Case& c : cases) {
        // Each damaged value must make LoadState fail and set the failed flag. It must add or
        // leave no windows, and applying the state afterwards must keep the application's own
        // layout.
        ASSERT_TRUE(::WriteRegRaw(Key(), "DockingCBAndSliders", c.bytes)) << c.name;
        EXPECT_FALSE(pManager->LoadState(kStateProfile, 0)) << c.name << " " << c.bytes.size();
        EXPECT_TRUE(pManager->IsLoadFailed()) << c.name;
        PumpPending();
        EXPECT_EQ(CountTopLevel(), nTopLevel) << c.name;
        EXPECT_EQ(CountChildren(pFrame), nChildren) << c.name;
        pManager->SetDockState();
        PumpPending();
        EXPECT_EQ(Describe(), strOwn) << c.name;
    }
    // A good value read afterwards is applied again.
    ASSERT_TRUE(::WriteRegRaw(Key(), "DockingCBAndSliders", good));
    EXPECT_TRUE(pManager->LoadState(kStateProfile, 0));
    EXPECT_FALSE(pManager->IsLoadFailed());
    pManager->SetDockState();
    PumpPending();
    EXPECT_TRUE(Pane(404)->IsTabbed());
    EXPECT_TRUE(Pane(406)->IsAutoHideMode());
}

TEST_F(StateFixture, ALayoutNamingPanesThatAreGoneRestoresTheRest) {
    DeleteTree(kStateProfile);
    Arrange();
    ASSERT_TRUE(pManager->SaveState(kStateProfile, 0));
    // The union of the left region that 401 and 402 shared, which 401 alone must fill after the
    // restore.
    const CRect rectLeft = Rect(Pane(401)) | Rect(Pane(402));

    // The next version of the application makes neither pane 402 (docked
    // under 401) nor pane 404 (a tab beside 403).
    TearDown();
    panes.clear();
    SetUp();
    Pane(402)->DestroyWindow();
    Pane(404)->DestroyWindow();
    // The slots are cleared so that Describe skips the destroyed panes; Pane(402) and Pane(404)
    // now return nullptr.
    panes[402 - 401] = panes[404 - 401] = nullptr;
    PumpPending();
    ASSERT_TRUE(pManager->LoadState(kStateProfile, 0));
    EXPECT_FALSE(pManager->IsLoadFailed());
    pManager->SetDockState();
    PumpPending();
    pFrame->RecalcLayout();
    PumpPending();

    EXPECT_FALSE(Pane(401)->IsFloating());
    EXPECT_TRUE(Pane(401)->IsWindowVisible());
    EXPECT_EQ(Pane(401)->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT);
    // 401 takes the whole left region that it shared.
    const CRect r401 = Rect(Pane(401));
    EXPECT_EQ(r401.left, rectLeft.left);
    EXPECT_EQ(r401.top, rectLeft.top);
    EXPECT_EQ(r401.Width(), rectLeft.Width());
    // The height may fall short of the union by at most 8 pixels.
    EXPECT_GE(r401.Height(), rectLeft.Height() - 8);
    EXPECT_FALSE(Pane(403)->IsFloating());
    EXPECT_TRUE(Pane(403)->IsWindowVisible());
    ASSERT_NE(Pane(403)->GetParentTabbedBar(), nullptr) << Describe();
    EXPECT_EQ(Pane(403)->GetParentTabbedBar()->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_BOTTOM);
    EXPECT_TRUE(Pane(405)->IsInMultiMiniFrame());
    EXPECT_TRUE(Pane(406)->IsAutoHideMode());
    // Saved again, the layout names only panes that exist.
    ASSERT_TRUE(pManager->SaveState(kStateProfile, 0));
    ASSERT_TRUE(pManager->LoadState(kStateProfile, 0));
    EXPECT_FALSE(pManager->IsLoadFailed());
}

TEST_F(TabbedFixture, AFloatingFramesRecordTakesItsPaneOutOfATabOrItsStripFirst) {
    const CString strProfile = _T("Software\\TomewiseTests\\uilib_panes\\floatrecord\\");
    // Two passes. Each uses its own ids, 471/472 and then 473/474, and destroys its panes at the
    // end, so the second pass starts from the bare frame.
    for (int nCase = 0; nCase < 2; nCase++) {
        SCOPED_TRACE(nCase == 0 ? "a tab" : "pinned away");
        CNamedDockingPane* p1 = Docked(471 + 2 * nCase, CBRS_ALIGN_LEFT);
        CNamedDockingPane* p2 = Docked(472 + 2 * nCase, CBRS_ALIGN_RIGHT);
        ASSERT_TRUE(p1 && p2);
        CRect rectFrame;
        pFrame->GetWindowRect(rectFrame);
        ASSERT_TRUE(p1->FloatControlBar(CRect(rectFrame.right + 10, rectFrame.top, rectFrame.right + 200,
                                              rectFrame.top + 200),
                                        SP_DM_SHOW, true));
        PumpPending();
        ASSERT_TRUE(p1->IsFloating());
        DeleteTree(strProfile);
        // Saved while p1 floats.
        ASSERT_TRUE(pManager->SaveState(strProfile, 0));
        // Meanwhile the pane became a tab, or was pinned away.
        ASSERT_TRUE(p1->DockToFrameSide(CBRS_ALIGN_LEFT, FALSE));
        if (nCase == 0)
            ASSERT_NE(p1->AttachToTabWnd(p2, SP_DM_MOUSE, TRUE), nullptr);
        else
            ASSERT_NE(p1->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE), nullptr);
        PumpPending();
        // Loading and applying the saved record must float p1 again, visible and outside any tab
        // or strip.
        ASSERT_TRUE(pManager->LoadState(strProfile, 0));
        pManager->SetDockState();
        PumpPending();
        EXPECT_FALSE(p1->IsTabbed());
        EXPECT_FALSE(p1->IsAutoHideMode());
        EXPECT_NE(p1->GetParentMiniFrame(TRUE), nullptr);
        EXPECT_TRUE(p1->IsFloating());
        EXPECT_TRUE(p1->IsWindowVisible());
        DeleteTree(strProfile);
        for (CNamedDockingPane* p : {p1, p2}) p->DestroyWindow();
        PumpPending();
    }
}

TEST_F(TabbedFixture, ATabbedBarThatCannotFloatKeepsItsTabLayout) {
    // A tabbed bar the application makes with an id of its own and without
    // the right to float: the docking state keeps only its tabs' layout.
    CSPTabbedControlBar* pFixed = new CSPTabbedControlBar(TRUE);
    ASSERT_TRUE(pFixed->Create(_T("Fixed"), pFrame, CRect(0, 0, 180, 200), TRUE, 450,
                               WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0x20, SPCBRS_RESIZE | SPCBRS_CLOSE));
    ASSERT_FALSE(pFixed->CanFloat());
    ASSERT_TRUE(pFixed->DockToFrameSide(CBRS_ALIGN_RIGHT, FALSE));
    std::vector<CNamedDockingPane*> tabs;
    for (UINT nID : {451u, 452u, 453u}) {
        CNamedDockingPane* p = MakeDockingPane(pFrame, nID, CSize(150, 150));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(pFixed->AddTab(p, TRUE, TRUE, TRUE));
        tabs.push_back(p);
    }
    CSPBaseTabWnd* pTabWnd = pFixed->GetTabWnd();
    // The state to be saved: tab 1 active and tab 2 hidden, in the tab order tabs[0], tabs[1],
    // tabs[2].
    ASSERT_TRUE(pTabWnd->SetActiveTab(1));
    pTabWnd->ShowTab(2, FALSE);
    PumpPending();
    const CRect rectFixed = Rect(pFixed);
    const CString strProfile = _T("Software\\TomewiseTests\\uilib_panes\\fixedtabs\\");
    DeleteTree(strProfile);
    ASSERT_TRUE(pManager->SaveState(strProfile, 0));
    const std::vector<BYTE> bytes = ReadRegRaw(pManager->GetStateKey(strProfile, 0), "DockingCBAndSliders");
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 8), (std::vector<BYTE>{1, 0, 0, 0, 0xC2, 1, 0, 0}));

    // The user reorders the tabs, shows the hidden one and picks another.
    pTabWnd->SwapTabs(0, 2);
    pTabWnd->ShowTab(0, TRUE);
    pTabWnd->ShowTab(2, TRUE);
    ASSERT_TRUE(pTabWnd->SetActiveTab(0));
    ASSERT_EQ(pTabWnd->GetTabWnd(0), tabs[2]);
    // LoadState only reads: the tab order changes only when SetDockState runs.
    ASSERT_TRUE(pManager->LoadState(strProfile, 0));
    // Reading changes nothing yet.
    EXPECT_EQ(pTabWnd->GetTabWnd(0), tabs[2]);
    pManager->SetDockState();
    PumpPending();
    // The saved order, active tab, hidden tab and place all come back, and the bar keeps its three
    // tabs.
    for (int i = 0; i < 3; i++) EXPECT_EQ(pTabWnd->GetTabWnd(i), tabs[i]) << i;
    EXPECT_EQ(pTabWnd->GetActiveTab(), 1);
    EXPECT_FALSE(pTabWnd->IsTabVisible(2));
    EXPECT_TRUE(pTabWnd->IsTabVisible(0));
    EXPECT_EQ(Rect(pFixed), rectFixed);
    EXPECT_EQ(pFixed->GetTabsNum(), 3);

    // A damaged value read after it leaves the tabs as they are, and a good
    // restore later does not bring back the layout of the damaged read.
    pTabWnd->SwapTabs(0, 1);
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + bytes.size() - 3);
    ASSERT_TRUE(::WriteRegRaw(pManager->GetStateKey(strProfile, 0), "DockingCBAndSliders", cut));
    EXPECT_FALSE(pManager->LoadState(strProfile, 0));
    pManager->SetDockState();
    EXPECT_EQ(pTabWnd->GetTabWnd(0), tabs[1]);
    EXPECT_TRUE(pTabWnd->GetRestoredTabs().IsEmpty());
    DeleteTree(strProfile);
}

TEST_F(TabbedFixture, APlainWindowInADetachableTabIsWrappedIntoAPane) {
    CNamedDockingPane* p1 = Docked(461, CBRS_ALIGN_LEFT);
    CNamedDockingPane* p2 = Docked(462, CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(p1 && p2);
    CSPBaseTabbedBar* pTabbed = p2->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    CSPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    // Wrapping is off by default in a tabbed bar's tab window.
    ASSERT_FALSE(pTabWnd->m_bEnableWrapping);
    struct Case {
        BOOL bWrapping;
        BOOL bDetachable;
        bool bWrapped;
    };
    UINT nID = 463;
    // Three cases: wrapping off with a detachable tab, wrapping on with a fixed tab, and both on.
    // Only the third wraps the edit.
    for (const Case& c : {Case{FALSE, TRUE, false}, Case{TRUE, FALSE, false}, Case{TRUE, TRUE, true}}) {
        pTabWnd->m_bEnableWrapping = c.bWrapping;
        CEdit* pEdit = new CEdit;
        ASSERT_TRUE(pEdit->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), pFrame, nID));
        pTabWnd->AddTab(pEdit, _T("Notes"), (UINT)-1, c.bDetachable);
        const int iTab = pTabWnd->GetTabsNum() - 1;
        // GetTabWndNoWrapper and GetTabBar with TRUE see through a wrapper to the edit, while
        // GetTabWnd returns the wrapper itself when there is one.
        ASSERT_EQ(pTabWnd->GetTabWndNoWrapper(iTab), pEdit) << nID;
        CSPDockingCBWrapper* pWrapper = DYNAMIC_DOWNCAST(CSPDockingCBWrapper, pTabWnd->GetTabWnd(iTab));
        EXPECT_EQ(pWrapper != NULL, c.bWrapped) << nID;
        EXPECT_EQ(pTabbed->GetTabBar(iTab, TRUE), pEdit);
        if (pWrapper != NULL) {
            EXPECT_EQ(pEdit->GetParent(), pWrapper);
            EXPECT_EQ(pWrapper->GetParent(), pTabWnd);
            // The wrapper takes the id of the window it wraps.
            EXPECT_EQ(pWrapper->GetDlgCtrlID(), (int)nID);
            // The wrapped tab is a pane's tab: its strip may tear it out,
            // and the wrapper floats as its tab allows.
            EXPECT_TRUE(pTabWnd->IsTabDetachable(iTab));
            EXPECT_TRUE(pWrapper->CanFloat());
        }
        nID++;
    }
    // The wrapper goes with its tab window's bar, and deletes itself.
    HWND hTabbed = pTabbed->m_hWnd;
    // Undocked first and then destroyed; the bar's window must be gone after the pump.
    pTabbed->UnDockControlBar(TRUE);
    pTabbed->DestroyWindow();
    PumpPending();
    EXPECT_FALSE(::IsWindow(hTabbed));
}

// A bar in a tab through its wrapper is shown and hidden by that tab: in a
// tabbed bar, and in a plain tab window of the frame.
TEST_F(TabbedFixture, AWrappedBarIsShownAndHiddenByItsWrappersTab) {
    CNamedDockingPane *p1 = NULL, *p2 = NULL;
    CSPBaseTabbedBar* pTabbed = TwoTabs(466, p1, p2);
    ASSERT_NE(pTabbed, nullptr);
    // A tab window of the frame outside any tabbed bar, made with new and deleted at the end.
    CSPTabWnd* pPlainTabs = new CSPTabWnd;
    ASSERT_TRUE(pPlainTabs->Create(CSPTabWnd::STYLE_3D, CRect(400, 20, 600, 200), pFrame, 0x4711));
    pPlainTabs->ShowWindow(SW_SHOW);
    struct Case {
        const char* name;
        CSPBaseTabWnd* pTabWnd;
    };
    UINT nID = 468;
    for (const Case& c : {Case{"in a tabbed bar", pTabbed->GetTabWnd()}, Case{"in a plain tab window", pPlainTabs}}) {
        SCOPED_TRACE(c.name);
        // Wrapping on, so that the detachable tab added next is wrapped.
        c.pTabWnd->m_bEnableWrapping = TRUE;
        CPane* pBar = MakePane(pFrame, nID, CRect(0, 0, 50, 50));
        ASSERT_NE(pBar, nullptr);
        c.pTabWnd->AddTab(pBar, _T("Wrapped"), (UINT)-1, TRUE);
        // A second tab, so that hiding the wrapped one leaves one shown.
        CPane* pOther = MakePane(pFrame, nID + 1, CRect(0, 0, 50, 50));
        ASSERT_NE(pOther, nullptr);
        // A non-detachable tab, which is not wrapped.
        c.pTabWnd->AddTab(pOther, _T("Other"), (UINT)-1, FALSE);
        nID += 2;
        CSPDockingCBWrapper* pWrapper = DYNAMIC_DOWNCAST(CSPDockingCBWrapper, pBar->GetParent());
        ASSERT_NE(pWrapper, nullptr);
        // The tab is found by the wrapper's handle, not by the bar's handle.
        const int iTab = c.pTabWnd->GetTabFromHwnd(pWrapper->m_hWnd);
        ASSERT_GE(iTab, 0);
        ASSERT_TRUE(pBar->IsTabbed());
        EXPECT_TRUE(pBar->IsVisible());

        // Hiding and showing the wrapped bar hides and shows its wrapper's tab, in both kinds of
        // tab window.
        EXPECT_TRUE(pBar->ShowControlBar(FALSE, FALSE, FALSE));
        EXPECT_FALSE(c.pTabWnd->IsTabVisible(iTab));
        EXPECT_FALSE(pBar->IsVisible());
        EXPECT_TRUE(c.pTabWnd->IsWindowVisible()) << "another tab still shows";
        EXPECT_TRUE(pBar->ShowControlBar(TRUE, FALSE, TRUE));
        EXPECT_TRUE(c.pTabWnd->IsTabVisible(iTab));
        EXPECT_TRUE(pBar->IsVisible());
        EXPECT_EQ(c.pTabWnd->GetTabFromHwnd(pWrapper->m_hWnd), iTab) << "the wrapper keeps its tab";
    }
    pPlainTabs->DestroyWindow();
    delete pPlainTabs;
}

// A pane destroyed while its tabbed bar is hidden takes its tab along; the
// hidden tabbed bar destroyed whole goes once, with its tabs.
TEST_F(TabbedFixture, APaneDestroyedUnderAHiddenTabbedBarTakesItsTabAlong) {
    CNamedDockingPane *p1 = NULL, *p2 = NULL;
    CSPBaseTabbedBar* pTabbed = TwoTabs(476, p1, p2);
    ASSERT_NE(pTabbed, nullptr);
    CNamedDockingPane* p3 = Docked(478, CBRS_ALIGN_RIGHT);
    ASSERT_NE(p3, nullptr);
    ASSERT_EQ(p3->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE), pTabbed);
    ASSERT_EQ(pTabbed->GetTabsNum(), 3);
    CSPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    // Hidden through ShowControlBar, so the bar stays hidden while a tab goes away.
    pTabbed->ShowControlBar(FALSE, FALSE, FALSE);
    PumpPending();
    ASSERT_FALSE(pTabbed->IsWindowVisible());

    // The handle is kept to show, after the destruction, that no tab still names it.
    const HWND h2 = p2->m_hWnd;
    p2->DestroyWindow();
    PumpPending();
    EXPECT_EQ(pTabbed->GetTabsNum(), 2);
    EXPECT_LT(pTabWnd->GetTabFromHwnd(h2), 0) << "no tab names the pane that went";
    for (int i = 0; i < pTabbed->GetTabsNum(); i++) EXPECT_TRUE(::IsWindow(pTabWnd->GetTabWnd(i)->GetSafeHwnd())) << i;
    EXPECT_FALSE(pTabbed->IsWindowVisible()) << "the hidden bar stays hidden";

    // The handles are kept for the checks after the destruction; undocked first, the bar takes
    // both remaining tabs along with it.
    const HWND hTabbed = pTabbed->m_hWnd, h1 = p1->m_hWnd, h3 = p3->m_hWnd;
    pTabbed->UnDockControlBar(TRUE);
    pTabbed->DestroyWindow();
    PumpPending();
    EXPECT_FALSE(::IsWindow(hTabbed));
    EXPECT_FALSE(::IsWindow(h1));
    EXPECT_FALSE(::IsWindow(h3));
}

// A pane docked back takes the focus, unless a saved layout is being
// applied: then the focus stays where the user had it.
TEST_F(TabbedFixture, APaneDockedWhileALayoutIsAppliedLeavesTheFocusAlone) {
    CNamedDockingPane* pPane = Docked(486, CBRS_ALIGN_LEFT);
    ASSERT_NE(pPane, nullptr);
    // A focus target on the frame, on the stack and destroyed at the end.
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(300, 200, 400, 220), pFrame, 487));
    pFrame->SetForegroundWindow();
    CRect rectFrame;
    pFrame->GetWindowRect(rectFrame);
    // Two passes: first while a layout is being applied, then as if by the user.
    for (bool bApplying : {true, false}) {
        SCOPED_TRACE(bApplying ? "while a layout is applied" : "by the user");
        ASSERT_TRUE(pPane->FloatControlBar(
            CRect(rectFrame.right + 10, rectFrame.top, rectFrame.right + 200, rectFrame.top + 200), SP_DM_SHOW, true));
        ASSERT_NE(pPane->GetParentMiniFrame(TRUE), nullptr);
        edit.SetFocus();
        ASSERT_EQ(::GetFocus(), edit.GetSafeHwnd());
        // The static flag is set only around the dock call and cleared before the ASSERT, so a
        // failed assertion cannot leave it set for later tests.
        CSPDockManager::m_bRestoringDockState = bApplying;
        // Docks the floating pane back; it must leave its mini frame.
        const BOOL bDocked = pPane->DockControlBar(NULL, NULL, SP_DM_SHOW);
        CSPDockManager::m_bRestoringDockState = FALSE;
        ASSERT_TRUE(bDocked);
        PumpPending();
        EXPECT_EQ(pPane->GetParentMiniFrame(TRUE), nullptr);
        if (bApplying)
            EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
        else
            EXPECT_EQ(::GetFocus(), pPane->GetSafeHwnd());
    }
    edit.DestroyWindow();
}

// --- refused windows -----------------------------------------------------------------------------

namespace {

// A slider that counts its deletions and, while told to, refuses its window
// in PreCreateWindow.
class CCountedSlider : public CSPSlider {
    // Dynamically creatable, so its runtime class can be handed to the code that makes sliders by
    // class.
    DECLARE_DYNCREATE(CCountedSlider)

public:
    // While true, PreCreateWindow fails and Create stops before any window exists.
    static bool s_bRefuse;
    // Counts destructor runs; reset before each case.
    static int s_nDeleted;
    ~CCountedSlider() override { s_nDeleted++; }

protected:
    // When refusing, the base PreCreateWindow is not called at all.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return !s_bRefuse && CSPSlider::PreCreateWindow(cs); }
};
IMPLEMENT_DYNCREATE(CCountedSlider, CSPSlider)
bool CCountedSlider::s_bRefuse = false;
int CCountedSlider::s_nDeleted = 0;

}  // namespace

// A slider whose window is refused has deleted itself once, and neither its
// maker nor a region keeps it.
TEST_F(TabbedFixture, ARefusedSliderIsDeletedOnceAndNothingKeepsIt) {
    // Two ways to refuse the window. In both, the slider object must have been deleted exactly
    // once and nothing returned.
    for (bool bBySystem : {false, true}) {
        SCOPED_TRACE(bBySystem ? "refused by the system" : "refused in PreCreateWindow");
        CCountedSlider::s_nDeleted = 0;
        // Set for CSPSlider with 1 in the system case and 0 in the PreCreateWindow case; Refused()
        // must match that number.
        CCreationRefusal refusal(RUNTIME_CLASS(CSPSlider), bBySystem ? 1 : 0);
        CCountedSlider::s_bRefuse = !bBySystem;
        EXPECT_EQ(CSPDockingControlBar::CreateDefaultSlider(CBRS_ALIGN_LEFT, pFrame, RUNTIME_CLASS(CCountedSlider)),
                  nullptr);
        // Cleared right after the call, before the expectations, so that the next case and later
        // sliders are not refused.
        CCountedSlider::s_bRefuse = false;
        EXPECT_EQ(CCountedSlider::s_nDeleted, 1);
        EXPECT_EQ(refusal.Refused(), bBySystem ? 1 : 0);
    }
    // A region of a real side, whose own slider list must not grow when one of its sliders is
    // refused.
    CSPSlider* pSide = SideSlider(CBRS_ALIGN_LEFT);
    ASSERT_NE(pSide, nullptr);
    CSPBarContainerManager* pRegion = pSide->GetContainerManager();
    ASSERT_NE(pRegion, nullptr);
    const INT_PTR nSliders = pRegion->GetSliders().GetCount();
    {
        CCreationRefusal refusal(RUNTIME_CLASS(CSPSlider), 1);
        EXPECT_EQ(pRegion->CreateSlider(CRect(0, 0, 4, 100), SP_SS_VERT), nullptr);
        EXPECT_EQ(refusal.Refused(), 1);
    }
    // The refused slider left the list unchanged, and the next try adds exactly one.
    EXPECT_EQ(pRegion->GetSliders().GetCount(), nSliders);
    EXPECT_NE(pRegion->CreateSlider(CRect(0, 0, 4, 100), SP_SS_VERT), nullptr);
    EXPECT_EQ(pRegion->GetSliders().GetCount(), nSliders + 1);
}

// A refused window of a tab group or of a pin (its slider, its strip bar)
// has deleted itself: the panes stay docked as they were, and the next try
// works.
struct RefusedWindow {
    // Names the instance in the test name.
    const char* pszName;
    // The class whose window is refused on the first try.
    CRuntimeClass* pClass;
    bool bPin;  // else a tab group
};
// TabbedFixture with one RefusedWindow as the parameter.
struct RefusedWindowTest : TabbedFixture, ::testing::WithParamInterface<RefusedWindow> {};

TEST_P(RefusedWindowTest, LeavesThePanesDockedAndTheNextTryWorks) {
    CNamedDockingPane* p1 = Docked(351, CBRS_ALIGN_LEFT, CSize(180, 200));
    CNamedDockingPane* p2 = Docked(352, CBRS_ALIGN_RIGHT);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    // Taken before the refused try; it must be the same afterwards.
    const CRect rect1 = Rect(p1);
    // Pins p1 to the left, or drops p2 on p1. It returns the toolbar or tabbed bar that was made,
    // or nullptr.
    auto act = [&]() -> CWnd* {
        if (GetParam().bPin) return p1->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE);
        return p2->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE);
    };
    {
        // The refusal lives only in this block, so the retry below runs without it.
        CCreationRefusal refusal(GetParam().pClass, 1);
        EXPECT_EQ(act(), nullptr);
        EXPECT_EQ(refusal.Refused(), 1);
    }
    PumpPending();
    // After the refusal nothing changed: no pin, no tab group, both panes shown, and p1 in its old
    // place.
    EXPECT_FALSE(p1->IsAutoHideMode());
    EXPECT_TRUE(pManager->GetAutoHideBars().IsEmpty());
    EXPECT_EQ(Tabbed(p1), nullptr);
    EXPECT_EQ(Tabbed(p2), nullptr);
    EXPECT_TRUE(p1->IsWindowVisible());
    EXPECT_TRUE(p2->IsWindowVisible());
    EXPECT_EQ(Rect(p1), rect1);

    // The same action again, now without a refusal, must succeed.
    CWnd* pMade = act();
    ASSERT_NE(pMade, nullptr);
    PumpPending();
    if (GetParam().bPin) {
        EXPECT_TRUE(p1->IsAutoHideMode());
        // The pin is undone, and the manager must then list no auto-hide bars.
        p1->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, NULL, TRUE);
        PumpPending();
        EXPECT_TRUE(pManager->GetAutoHideBars().IsEmpty());
    } else {
        EXPECT_EQ(Tabbed(p1), pMade);
        EXPECT_EQ(Tabbed(p2), pMade);
    }
}

// One instance for each window that can be refused. The name function turns pszName into the test
// name's suffix, such as "PinStrip".
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedWindowTest,
    ::testing::Values(RefusedWindow{"TabGroup", RUNTIME_CLASS(CSPBaseTabbedBar), false},
                      RefusedWindow{"PinSlider", RUNTIME_CLASS(CSPSlider), true},
                      RefusedWindow{"PinStrip", RUNTIME_CLASS(CSPAutoHideToolBar), true}),
    [](const ::testing::TestParamInfo<RefusedWindow>& info) { return std::string(info.param.pszName); });
