// Floating frames of several panes docked as a whole, and the outline drag's
// previews: a frame put on a frame side keeps the shape of its visible
// panes, a frame dropped on a pane's caption or tab strip gives tabs, one
// dropped at a pane's edge docks beside it; the preview beside a docked
// pane comes from its slider and a tab strip shows a placeholder tab.
#include "afxwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SPBaseTabWnd.h"
#include "SPBaseTabbedBar.h"
#include "SPDockBar.h"
#include "SPDockingControlBar.h"
#include "SPDockingPlaceholderBar.h"
#include "SPGlobalData.h"
#include "SPMultiMiniFrameWnd.h"
#include "ScriptedSystemCalls.h"
#include "panes_support.h"

using namespace panetest;

namespace {

class CFramePane : public CSPDockingControlBar {
public:
    void GetMinSize(CSize& size) const override { size = CSize(20, 20); }
    void PostNcDestroy() override { delete this; }
};

struct FrameDockingFixture : PanesFixture {
    void SetUp() override {
        PanesFixture::SetUp();
        pFrame->MoveWindow(40, 40, 700, 500);
        PumpPending();
    }
    void TearDown() override {
        if (::GetCapture() != NULL) ::ReleaseCapture();
        PanesFixture::TearDown();
        PumpPending();
    }
    CFramePane* Pane(UINT nID, DWORD dwSide = CBRS_ALIGN_LEFT, CSize size = CSize(150, 120)) {
        CFramePane* pPane = new CFramePane;
        CString strName;
        strName.Format(_T("Pane %u"), nID);
        if (!pPane->Create(strName, pFrame, CRect(CPoint(0, 0), size), TRUE, nID,
                           WS_CHILD | WS_VISIBLE | CBRS_LEFT | SP_CBRS_FLOAT_MULTI, 0x20,
                           SPCBRS_FLOAT | SPCBRS_AUTOHIDE | SPCBRS_RESIZE | SPCBRS_CLOSE)) {
            // it has deleted itself (PostNcDestroy)
            return NULL;
        }
        pPane->EnableDocking(CBRS_ALIGN_ANY);
        if (!pPane->DockToFrameSide(dwSide, FALSE)) return NULL;
        PumpPending();
        return pPane;
    }
    // A floating frame right of the main frame with the panes, the first
    // above the others, which stand side by side below it.
    CSPMultiMiniFrameWnd* Floating(std::vector<CFramePane*> panes) {
        CRect rectFrame;
        pFrame->GetWindowRect(rectFrame);
        return FloatTogether(panes, CRect(rectFrame.right + 10, rectFrame.top, rectFrame.right + 330, rectFrame.top + 300));
    }
    CPoint CaptionPoint(CSPDockingControlBar* pPane) {
        CRect rect;
        pPane->GetWindowRect(rect);
        return CPoint(rect.left + 10, rect.top + pPane->GetCaptionHeight() / 2);
    }
    CPoint BottomTabPoint(CSPDockingControlBar* pPane) {
        CRect rectTop, rectBottom;
        pPane->GetTabArea(rectTop, rectBottom);
        return CPoint(rectBottom.left + 10, rectBottom.CenterPoint().y);
    }
};

}  // namespace

TEST_F(FrameDockingFixture, AFrameOfPanesDocksOntoASideAsAWhole) {
    CFramePane* p1 = Pane(501);
    CFramePane* p2 = Pane(502);
    CFramePane* p3 = Pane(503);
    ASSERT_TRUE(p1 && p2 && p3);
    CSPMultiMiniFrameWnd* pMulti = Floating({p1, p2, p3});
    ASSERT_NE(pMulti, nullptr);
    ASSERT_EQ(pMulti->GetControlBarCount(), 3);
    // The hidden pane stays in the frame.
    p3->ShowControlBar(FALSE, FALSE, FALSE);
    PumpPending();
    ASSERT_FALSE(p3->IsWindowVisible());
    ASSERT_TRUE(pMulti->IsWindowVisible());

    CRect rectClient = ClientRect();
    CPoint pt(rectClient.left + 3, rectClient.CenterPoint().y);
    pFrame->ClientToScreen(&pt);
    ASSERT_TRUE(MoveCursorTo(pt.x, pt.y));
    const HWND hMulti = pMulti->GetSafeHwnd();
    EXPECT_FALSE(pMulti->DockToTarget(1, NULL, 5));
    PumpPending();

    for (CFramePane* p : {p1, p2}) {
        EXPECT_EQ(p->GetParent(), pFrame) << p->GetDlgCtrlID();
        EXPECT_FALSE(p->IsFloating());
        EXPECT_TRUE(p->IsWindowVisible());
        EXPECT_GT(p->GetCaptionHeight(), 0);
    }
    CSPSlider* pSlider = p1->GetDefaultSlider();
    ASSERT_NE(pSlider, nullptr);
    EXPECT_EQ(p2->GetDefaultSlider(), pSlider);
    EXPECT_EQ(pSlider->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT);
    EXPECT_TRUE(pManager->IsBarKnown(pSlider));
    CSPBarContainerManager* pRegion = pSlider->GetContainerManager();
    ASSERT_NE(pRegion, nullptr);
    EXPECT_EQ(pRegion->GetBars().GetCount(), 2);
    EXPECT_EQ(pRegion->GetSliders().GetCount(), 1);
    // The shape came along: the first pane above the second, a slider
    // between, the region on the left edge.
    EXPECT_LT(Rect(p1).bottom, Rect(p2).top);
    EXPECT_EQ(Rect(p1).left, 0);
    EXPECT_EQ(Rect(p1).left, Rect(p2).left);
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap({p1, p2, pSlider}, &strWhich)) << strWhich;
    // The hidden pane's frame is left, hidden, with the pane.
    ASSERT_TRUE(::IsWindow(hMulti));
    EXPECT_FALSE(pMulti->IsWindowVisible());
    EXPECT_EQ(pMulti->GetControlBarCount(), 1);
    EXPECT_EQ(p3->GetParentMiniFrame(TRUE), pMulti);
    // A slider left in it (its node is held for the panes' way back) stays
    // hidden.
    const CObList& lstLeft = pMulti->GetContainerManager().GetSliders();
    for (POSITION pos = lstLeft.GetHeadPosition(); pos != NULL;)
        EXPECT_FALSE(((CWnd*)lstLeft.GetNext(pos))->IsWindowVisible());

    // Away from every side nothing docks.
    CFramePane* p4 = Pane(504, CBRS_ALIGN_RIGHT);
    ASSERT_NE(p4, nullptr);
    CSPMultiMiniFrameWnd* pOther = Floating({p4});
    ASSERT_NE(pOther, nullptr);
    ASSERT_TRUE(MoveCursorTo(rectClient.CenterPoint().x + 40, rectClient.CenterPoint().y + 40));
    EXPECT_TRUE(pOther->DockToTarget(1, NULL, 5));
    EXPECT_TRUE(p4->IsFloating());
}

TEST_F(FrameDockingFixture, AFrameDroppedOnAPaneBecomesItsTabsOrDocksBesideIt) {
    CFramePane* pTarget = Pane(511, CBRS_ALIGN_BOTTOM, CSize(300, 150));
    CFramePane* a = Pane(512);
    CFramePane* b = Pane(513);
    ASSERT_TRUE(pTarget && a && b);
    CSPMultiMiniFrameWnd* pMulti = Floating({a, b});
    ASSERT_NE(pMulti, nullptr);
    const HWND hMulti = pMulti->GetSafeHwnd();
    // On the caption: every pane of the frame becomes a tab of the target.
    CPoint pt = CaptionPoint(pTarget);
    ASSERT_TRUE(MoveCursorTo(pt.x, pt.y));
    EXPECT_FALSE(pMulti->DockToTarget(2, pTarget, 5));
    PumpPending();
    EXPECT_FALSE(::IsWindow(hMulti));
    CSPBaseTabbedBar* pTabbed = pTarget->GetParentTabbedBar();
    ASSERT_NE(pTabbed, nullptr);
    EXPECT_EQ(a->GetParentTabbedBar(), pTabbed);
    EXPECT_EQ(b->GetParentTabbedBar(), pTabbed);
    EXPECT_EQ(pTabbed->GetTabsNum(), 3);
    EXPECT_EQ(pTabbed->GetTabBar(1, FALSE), a);
    EXPECT_EQ(pTabbed->GetTabBar(2, FALSE), b);

    // Near the tabbed bar's right edge another frame docks beside it, in
    // its region.
    CFramePane* c = Pane(514);
    CFramePane* d = Pane(515);
    ASSERT_TRUE(c && d);
    CSPMultiMiniFrameWnd* pSecond = Floating({c, d});
    ASSERT_NE(pSecond, nullptr);
    CRect rectTabbed;
    pTabbed->GetWindowRect(rectTabbed);
    ASSERT_TRUE(MoveCursorTo(rectTabbed.right - 4, rectTabbed.CenterPoint().y));
    EXPECT_FALSE(pSecond->DockToTarget(1, pTabbed, 5));
    PumpPending();
    for (CFramePane* p : {c, d}) {
        EXPECT_EQ(p->GetParent(), pFrame);
        EXPECT_EQ(p->GetDefaultSlider(), pTabbed->GetDefaultSlider());
    }
    EXPECT_LT(Rect(pTabbed).right, Rect(c).left);
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap({pTabbed, c, d}, &strWhich)) << strWhich;

    // A pane of the frame itself is no target.
    CFramePane* e = Pane(516);
    ASSERT_NE(e, nullptr);
    CSPMultiMiniFrameWnd* pThird = Floating({e});
    ASSERT_NE(pThird, nullptr);
    EXPECT_TRUE(pThird->DockToTarget(2, e, 5));
    EXPECT_TRUE(e->IsFloating());
}

TEST_F(FrameDockingFixture, AFrameDroppedOnAnotherFramesCaptionGivesTabs) {
    CFramePane* a = Pane(521);
    CFramePane* b = Pane(522);
    CFramePane* c = Pane(523);
    ASSERT_TRUE(a && b && c);
    CSPMultiMiniFrameWnd* pHost = Floating({a, b});
    ASSERT_NE(pHost, nullptr);
    CSPMultiMiniFrameWnd* pGuest = Floating({c});
    ASSERT_NE(pGuest, nullptr);
    pGuest->MoveWindow(CRect(20, 20, 200, 200));
    PumpPending();
    const HWND hGuest = pGuest->GetSafeHwnd();
    CPoint pt = CaptionPoint(b);
    ASSERT_TRUE(MoveCursorTo(pt.x, pt.y));
    EXPECT_FALSE(pHost->DockMiniFrame(pGuest, 5));
    PumpPending();
    EXPECT_FALSE(::IsWindow(hGuest));
    CSPBaseTabbedBar* pTabbed = b->GetParentTabbedBar();
    ASSERT_NE(pTabbed, nullptr);
    EXPECT_EQ(c->GetParentTabbedBar(), pTabbed);
    EXPECT_EQ(pTabbed->GetParentMiniFrame(TRUE), pHost);
    EXPECT_EQ(pHost->GetControlBarCount(), 2);
}

TEST_F(FrameDockingFixture, TheOutlinePreviewsBesideAPaneAndAPlaceholderTabOnATabStrip) {
    CFramePane* p1 = Pane(531);
    CFramePane* p2 = Pane(532);
    ASSERT_TRUE(p1 && p2);
    ASSERT_TRUE(p2->DockBeside(p1, CBRS_ALIGN_BOTTOM));
    CFramePane* pDragged = Pane(533, CBRS_ALIGN_RIGHT);
    ASSERT_NE(pDragged, nullptr);
    CSPMultiMiniFrameWnd* pMulti = Floating({pDragged});
    ASSERT_NE(pMulti, nullptr);
    pMulti->MoveWindow(CRect(300, 300, 460, 420));
    PumpPending();

    // At the lower edge of a docked pane: the lower part of the pane, no
    // more than half of it, through the pane's slider.
    CRect r1;
    p1->GetWindowRect(r1);
    CRect rect;
    BOOL bTab = TRUE;
    CSPBaseControlBar* pTarget = NULL;
    ASSERT_TRUE(MoveCursorTo(r1.CenterPoint().x, r1.bottom - 3));
    pManager->CalcDragPreview(pMulti, CPoint(r1.CenterPoint().x, r1.bottom - 3), rect, bTab, pTarget);
    EXPECT_EQ(pTarget, p1);
    EXPECT_FALSE(bTab);
    EXPECT_EQ(rect.bottom, r1.bottom);
    EXPECT_EQ(rect.left, r1.left);
    EXPECT_EQ(rect.right, r1.right);
    EXPECT_GE(rect.top, r1.top + r1.Height() / 2);
    // On its caption: a tab.
    pManager->CalcDragPreview(pMulti, CaptionPoint(p1), rect, bTab, pTarget);
    EXPECT_EQ(pTarget, p1);
    EXPECT_TRUE(bTab);
    // At the frame's right edge: the side's dock bar.
    CRect rectClient = ClientRect();
    CPoint ptRight(rectClient.right - 3, rectClient.CenterPoint().y);
    pFrame->ClientToScreen(&ptRight);
    pManager->CalcDragPreview(pMulti, ptRight, rect, bTab, pTarget);
    EXPECT_EQ(pTarget, DockBar(CBRS_ALIGN_RIGHT));
    EXPECT_FALSE(rect.IsRectEmpty());
    EXPECT_FALSE(bTab);

    // Over a tab strip the drag shows a placeholder tab labelled as the
    // dragged frame, and takes it away when it leaves.
    CFramePane* p4 = Pane(534);
    ASSERT_NE(p4, nullptr);
    CSPBaseTabbedBar* pTabbed = p4->AttachToTabWnd(p1, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    PumpPending();
    CSPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    const int nActive = pTabWnd->GetActiveTab();
    CSPDockDragHelper& helper = pMulti->GetDragHelper();
    CPoint ptTab = BottomTabPoint(pTabbed);
    ASSERT_TRUE(MoveCursorTo(ptTab.x, ptTab.y));
    helper.m_ptLast = ptTab - CSize(30, 30);
    helper.MoveDrag(TRUE);
    EXPECT_TRUE(helper.IsTabPreviewActive());
    ASSERT_EQ(pTabWnd->GetTabsNum(), 3);
    CString strLabel;
    pTabWnd->GetTabLabel(2, strLabel);
    EXPECT_EQ(strLabel, CString("Pane 533"));
    EXPECT_EQ(pTabWnd->GetActiveTab(), 2);
    EXPECT_FALSE(helper.IsOutlineShown());
    CPoint ptAway = rectClient.CenterPoint();
    pFrame->ClientToScreen(&ptAway);
    ASSERT_TRUE(MoveCursorTo(ptAway.x, ptAway.y));
    helper.MoveDrag(TRUE);
    EXPECT_FALSE(helper.IsTabPreviewActive());
    EXPECT_EQ(pTabWnd->GetTabsNum(), 2);
    EXPECT_EQ(pTabWnd->GetActiveTab(), nActive);
    EXPECT_EQ(pTabbed->GetTabBar(0, FALSE), p1);
    EXPECT_EQ(pTabbed->GetTabBar(1, FALSE), p4);
    EXPECT_TRUE(helper.IsOutlineShown());

    // Released over the strip: the placeholder goes, the frame's pane
    // becomes the tab.
    ASSERT_TRUE(MoveCursorTo(ptTab.x, ptTab.y));
    helper.MoveDrag(TRUE);
    ASSERT_TRUE(helper.IsTabPreviewActive());
    helper.EndTracking(TRUE);
    EXPECT_EQ(pTabWnd->GetTabsNum(), 2);
    EXPECT_TRUE(helper.m_bTabPreviewShown);
    EXPECT_EQ(helper.m_pFinalTarget, pTabbed);
    EXPECT_FALSE(helper.IsOutlineShown());
    BOOL bAttached = FALSE;
    pMulti->TryDockControlBar(bAttached);
    PumpPending();
    EXPECT_TRUE(bAttached);
    EXPECT_EQ(pDragged->GetParentTabbedBar(), pTabbed);
    EXPECT_EQ(pTabbed->GetTabsNum(), 3);
}

namespace {

clock_t g_clkFake = 0;
clock_t FakeTicks() { return g_clkFake; }

}  // namespace

// Dragged by its own window in dock mode 1, a frame of panes rests over its
// target and then docks as a whole: every pane leaves, the frame goes.
TEST_F(FrameDockingFixture, AFrameDraggedByItsWindowDocksAsAWholeAfterTheRest) {
    enum Where { Side, Beside, Tabs };
    struct Case {
        Where where;
        const char* name;
    };
    const Case cases[] = {{Side, "onto the left side"}, {Beside, "beside a pane"}, {Tabs, "as tabs of a pane"}};
    ScriptedSystemCalls fakeClock;
    fakeClock.Set(&AFX_SYSTEM_CALLS::pfnClock, FakeTicks);
    UINT nID = 540;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFramePane* pTarget = c.where == Side ? NULL : Pane(nID++, CBRS_ALIGN_BOTTOM, CSize(300, 150));
        CFramePane* a = Pane(nID++);
        CFramePane* b = Pane(nID++);
        ASSERT_TRUE(a && b && (c.where == Side || pTarget));
        for (CFramePane* p : {a, b}) p->SetDockMode(SP_DT_IMMEDIATE);
        CSPMultiMiniFrameWnd* pMulti = Floating({a, b});
        ASSERT_NE(pMulti, nullptr);
        ASSERT_EQ(pMulti->GetDockMode(), SP_DT_IMMEDIATE);
        const HWND hMulti = pMulti->GetSafeHwnd();

        CPoint ptDrop;
        if (c.where == Side) {
            ptDrop = CPoint(ClientRect().left + 3, ClientRect().CenterPoint().y);
            pFrame->ClientToScreen(&ptDrop);
        } else if (c.where == Beside) {
            ptDrop = CPoint(Rect(pTarget).right - 4, Rect(pTarget).CenterPoint().y);
            pFrame->ClientToScreen(&ptDrop);
        } else {
            ptDrop = CaptionPoint(pTarget);
        }

        CRect rectCaption, rectWnd;
        pMulti->GetCaptionRect(rectCaption);
        pMulti->GetWindowRect(rectWnd);
        const CPoint ptGrip(rectWnd.left + rectCaption.left + 10, rectWnd.top + rectCaption.CenterPoint().y);
        // On a busy machine the display server can still be moving the
        // activation of the last case when the button goes down, and the
        // press then starts no drag: it is released and made again.
        ASSERT_TRUE(PressUntil(ptGrip, [&] { return pMulti->IsDragging(); }));
        g_clkFake = 1000;
        ASSERT_TRUE(PointerTo(CPoint(ptDrop.x, ptDrop.y)));
        ASSERT_TRUE(PointerTo(CPoint(ptDrop.x + 1, ptDrop.y)));
        PumpFor(100);
        ASSERT_TRUE(::IsWindow(hMulti)) << "not before the rest";
        EXPECT_EQ(a->GetParentMiniFrame(TRUE), pMulti);
        g_clkFake += 300;
        PumpFor(200);
        // The rest docks it, with the button still down: the release alone
        // would not take the frame's panes along.
        EXPECT_FALSE(::IsWindow(hMulti)) << "docked after the rest, before the release";
        SendMouse(MOUSEEVENTF_LEFTUP);
        PumpFor(50);

        for (CFramePane* p : {a, b}) {
            // In the frame now (a floating frame is an owned window, not a
            // child); not floating already held in the frame of two.
            EXPECT_TRUE(::IsChild(pFrame->GetSafeHwnd(), p->GetSafeHwnd())) << p->GetDlgCtrlID();
            EXPECT_EQ(p->GetParentMiniFrame(TRUE), nullptr) << p->GetDlgCtrlID();
            // A tab behind the active one is hidden.
            if (c.where != Tabs) EXPECT_TRUE(p->IsWindowVisible()) << p->GetDlgCtrlID();
        }
        if (c.where == Side) {
            CSPSlider* pSlider = a->GetDefaultSlider();
            ASSERT_NE(pSlider, nullptr);
            EXPECT_EQ(b->GetDefaultSlider(), pSlider);
            EXPECT_EQ(pSlider->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT);
            EXPECT_LT(Rect(a).bottom, Rect(b).top) << "the frame's shape came along";
        } else if (c.where == Beside) {
            EXPECT_EQ(a->GetParentTabbedBar(), nullptr);
            EXPECT_EQ(a->GetDefaultSlider(), pTarget->GetDefaultSlider());
            EXPECT_EQ(b->GetDefaultSlider(), pTarget->GetDefaultSlider());
            EXPECT_LT(Rect(pTarget).right, Rect(a).left);
            std::string strWhich;
            EXPECT_TRUE(NoneOverlap({pTarget, a, b}, &strWhich)) << strWhich;
        } else {
            CSPBaseTabbedBar* pTabbed = pTarget->GetParentTabbedBar();
            ASSERT_NE(pTabbed, nullptr);
            EXPECT_EQ(a->GetParentTabbedBar(), pTabbed);
            EXPECT_EQ(b->GetParentTabbedBar(), pTabbed);
            EXPECT_EQ(pTabbed->GetTabsNum(), 3);
        }
        EXPECT_EQ(::GetCapture(), (HWND)NULL);
    }
}

TEST_F(FrameDockingFixture, AFrameOfOnePaneDraggedByItsWindowDocksBesideAPaneAsATabOrIntoAnotherFrame) {
    enum Where { Beside, Tabs, IntoFrame };
    struct Case {
        Where where;
        const char* name;
        bool bDragOn;  // the button stays down: the drag goes on with the docked pane
    };
    const Case cases[] = {{Beside, "beside a pane", false},
                          {Beside, "beside a pane, and dragged on out of it", true},
                          {Tabs, "as a tab of a pane", false},
                          {IntoFrame, "into another frame of panes", false}};
    ScriptedSystemCalls fakeClock;
    fakeClock.Set(&AFX_SYSTEM_CALLS::pfnClock, FakeTicks);
    UINT nID = 560;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFramePane* pTarget = NULL;
        CSPMultiMiniFrameWnd* pOther = NULL;
        CFramePane* a = Pane(nID++);
        ASSERT_NE(a, nullptr);
        if (c.where == IntoFrame) {
            CFramePane* p1 = Pane(nID++);
            CFramePane* p2 = Pane(nID++);
            ASSERT_TRUE(p1 && p2);
            pOther = Floating({p1, p2});
            ASSERT_NE(pOther, nullptr);
            CRect rectOther;
            pOther->GetWindowRect(rectOther);
            pOther->SetWindowPos(NULL, rectOther.left, rectOther.top + 360, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            pTarget = p2;
        } else {
            // A pane on the right first: the target's right edge is then no
            // edge of the docking area, where the frame would dock to the side.
            if (c.where == Beside) ASSERT_NE(Pane(nID++, CBRS_ALIGN_RIGHT), nullptr);
            pTarget = Pane(nID++, CBRS_ALIGN_BOTTOM, CSize(300, 150));
            ASSERT_NE(pTarget, nullptr);
        }
        a->SetDockMode(SP_DT_IMMEDIATE);
        CSPMultiMiniFrameWnd* pMulti = Floating({a});
        ASSERT_NE(pMulti, nullptr);
        ASSERT_EQ(pMulti->GetDockMode(), SP_DT_IMMEDIATE);
        ASSERT_EQ(pMulti->GetControlBarCount(), 1);
        const HWND hMulti = pMulti->GetSafeHwnd();
        PumpPending();

        CPoint ptDrop;
        if (c.where == Beside) {
            ptDrop = CPoint(Rect(pTarget).right - 4, Rect(pTarget).CenterPoint().y);
            pFrame->ClientToScreen(&ptDrop);
        } else if (c.where == Tabs) {
            ptDrop = CaptionPoint(pTarget);
        } else {
            CRect rectTarget;
            pTarget->GetWindowRect(rectTarget);
            ptDrop = CPoint(rectTarget.right - 6, rectTarget.CenterPoint().y);
        }
        CRect rectCaption, rectWnd;
        pMulti->GetCaptionRect(rectCaption);
        pMulti->GetWindowRect(rectWnd);
        const CPoint ptGrip(rectWnd.left + rectCaption.left + 10, rectWnd.top + rectCaption.CenterPoint().y);
        ASSERT_TRUE(PressUntil(ptGrip, [&] { return pMulti->IsDragging(); }));
        // Where the pointer holds the frame, in the pane's client
        // coordinates: on the caption, above the pane.
        CPoint ptHeld = ptGrip;
        a->ScreenToClient(&ptHeld);
        EXPECT_EQ(a->GetDragStartPoint(), ptHeld) << "the pane keeps where its frame is held";
        g_clkFake = 1000;
        ASSERT_TRUE(PointerTo(CPoint(ptDrop.x, ptDrop.y)));
        ASSERT_TRUE(PointerTo(CPoint(ptDrop.x + 1, ptDrop.y)));
        PumpFor(100);
        ASSERT_TRUE(::IsWindow(hMulti)) << "not before the rest";
        EXPECT_EQ(a->GetParentMiniFrame(TRUE), pMulti);
        g_clkFake += 300;
        PumpFor(200);
        if (c.bDragOn) {
            // Docked, the pane holds the drag: over it and on out of it, it
            // floats again and its new frame follows the pointer.
            ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(hMulti); })) << "the pane's frame went with the rest";
            ASSERT_EQ(a->GetParentMiniFrame(TRUE), nullptr);
            EXPECT_TRUE(a->IsDragPending());
            EXPECT_EQ(::GetCapture(), a->GetSafeHwnd());
            CRect rectA;
            a->GetWindowRect(rectA);
            ASSERT_TRUE(PointerTo(rectA.CenterPoint()));
            CRect rectFrame;
            pFrame->GetWindowRect(rectFrame);
            const CPoint ptOut(rectFrame.CenterPoint().x, rectFrame.bottom + 60);
            ASSERT_TRUE(DragAlong(ptOut, 4));
            ASSERT_TRUE(WaitUntil([&] { return a->GetParentMiniFrame(TRUE) != NULL; })) << "it floats again";
            CSPMiniFrameWnd* pNewFrame = a->GetParentMiniFrame(TRUE);
            // (Told when the frame does not come along: where it stood then.)
            CRect rectAtFloat;
            pNewFrame->GetWindowRect(rectAtFloat);
            CPoint ptAtFloat;
            ::GetCursorPos(&ptAtFloat);
            const CPoint ptOn(ptOut.x + 40, ptOut.y + 30);
            ASSERT_TRUE(DragAlong(ptOn, 2));
            ASSERT_TRUE(ReleaseButton());
            ASSERT_EQ(a->GetParentMiniFrame(TRUE), pNewFrame) << "released away from every pane, it stays floating";
            // The new frame came along under the pointer, held on its
            // caption as the first frame was held: as far along, and half
            // the caption down (the pointer's last move may still be on its
            // way to the frame).
            ASSERT_LT(ptHeld.y, 0);
            ASSERT_GE(ptHeld.x, 0);
            CPoint ptLetGo;
            ::GetCursorPos(&ptLetGo);
            const CSize sizeHeld(ptHeld.x, pNewFrame->GetCaptionHeight() / 2);
            CRect rectNew;
            EXPECT_TRUE(WaitUntil([&] {
                pNewFrame->GetWindowRect(rectNew);
                return ptLetGo - rectNew.TopLeft() == sizeHeld;
            })) << "the frame came along under the pointer: " << rectNew.left << "," << rectNew.top << " for "
                << ptLetGo.x << "," << ptLetGo.y << ", held at " << sizeHeld.cx << "," << sizeHeld.cy << "; it floated at "
                << rectAtFloat.left << "," << rectAtFloat.top << " with the pointer at " << ptAtFloat.x << ","
                << ptAtFloat.y;
            EXPECT_FALSE(a->IsDragPending());
            EXPECT_EQ(::GetCapture(), (HWND)NULL);
            continue;
        }
        SendMouse(MOUSEEVENTF_LEFTUP);
        PumpFor(50);
        EXPECT_FALSE(::IsWindow(hMulti)) << "the pane's frame went with the rest";

        if (c.where == Beside) {
            EXPECT_EQ(a->GetParentMiniFrame(TRUE), nullptr);
            EXPECT_EQ(a->GetParentTabbedBar(), nullptr);
            EXPECT_EQ(a->GetDefaultSlider(), pTarget->GetDefaultSlider());
            EXPECT_LT(Rect(pTarget).right, Rect(a).left);
            std::string strWhich;
            EXPECT_TRUE(NoneOverlap({pTarget, a}, &strWhich)) << strWhich;
        } else if (c.where == Tabs) {
            CSPBaseTabbedBar* pTabbed = pTarget->GetParentTabbedBar();
            ASSERT_NE(pTabbed, nullptr);
            EXPECT_EQ(a->GetParentTabbedBar(), pTabbed);
            EXPECT_EQ(pTabbed->GetTabsNum(), 2);
            EXPECT_EQ(pTabbed->GetParentMiniFrame(TRUE), nullptr);
        } else {
            // After the frame's two panes.
            EXPECT_EQ(a->GetParentMiniFrame(TRUE), pOther);
            EXPECT_EQ(pOther->GetControlBarCount(), 3);
            EXPECT_EQ(pOther->GetContainerManager().GetBars().GetTail(), a);
        }
        // The release may still be on its way on a busy machine.
        EXPECT_TRUE(WaitUntil([] { return ::GetCapture() == NULL; })) << "the release ends the drag";
    }
}

TEST_F(FrameDockingFixture, AFrameOfPanesRollsUpForAnyOfItsPanesAndHidesThemAll) {
    CFramePane* p1 = Pane(590);
    ASSERT_NE(p1, nullptr);
    // The second pane asks for roll-up.
    CFramePane* p2 = new CFramePane;
    ASSERT_TRUE(p2->Create(_T("Pane 591"), pFrame, CRect(0, 0, 150, 120), TRUE, 591,
                           WS_CHILD | WS_VISIBLE | CBRS_LEFT | SP_CBRS_FLOAT_MULTI, 0x20,
                           SPCBRS_FLOAT | SPCBRS_RESIZE | SPCBRS_CLOSE | 0x10));
    p2->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(p2->DockToFrameSide(CBRS_ALIGN_LEFT, FALSE));
    CSPMultiMiniFrameWnd* pMulti = Floating({p1, p2});
    ASSERT_NE(pMulti, nullptr);
    ASSERT_EQ(pMulti->GetControlBar(), p1);
    pMulti->SetRollUpTimer();
    EXPECT_NE(pMulti->GetCaptionButtons() & SP_CAPTION_BTN_PIN, 0u);
    // While that pane is there the timer stays; hidden, it goes.
    pMulti->KillRollUpTimer();
    EXPECT_NE(pMulti->GetCaptionButtons() & SP_CAPTION_BTN_PIN, 0u);
    p2->ShowWindow(SW_HIDE);
    pMulti->KillRollUpTimer();
    EXPECT_EQ(pMulti->GetCaptionButtons() & SP_CAPTION_BTN_PIN, 0u);
    p2->ShowWindow(SW_SHOW);
    // Hiding the frame hides every pane in it.
    pMulti->HideMiniFrame();
    EXPECT_FALSE(pMulti->IsWindowVisible());
    EXPECT_FALSE(p1->IsVisible());
    EXPECT_FALSE(p2->IsVisible());
}

TEST_F(FrameDockingFixture, APaneDestroyedWhileItsFrameIsDraggedLeavesNothingBehind) {
    CFramePane* a = Pane(595);
    ASSERT_NE(a, nullptr);
    a->SetDockMode(SP_DT_IMMEDIATE);
    CSPMultiMiniFrameWnd* pMulti = Floating({a});
    ASSERT_NE(pMulti, nullptr);
    const HWND hMulti = pMulti->GetSafeHwnd();
    CRect rectCaption, rectWnd;
    pMulti->GetCaptionRect(rectCaption);
    pMulti->GetWindowRect(rectWnd);
    const CPoint ptGrip(rectWnd.left + rectCaption.left + 10, rectWnd.top + rectCaption.CenterPoint().y);
    ASSERT_TRUE(PressUntil(ptGrip, [&] { return pMulti->IsDragging(); }));
    ASSERT_TRUE(PointerTo(CPoint(ptGrip.x + 30, ptGrip.y + 20)));
    // The pane goes in the middle of the drag; the pointer goes on over the
    // frame's panes and is released there.
    a->DestroyWindow();
    PumpPending();
    CPoint ptOver = ClientRect().CenterPoint();
    pFrame->ClientToScreen(&ptOver);
    ASSERT_TRUE(PointerTo(CPoint(ptOver.x, ptOver.y)));
    PumpFor(100);
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpFor(50);
    EXPECT_FALSE(::IsWindow(hMulti));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    EXPECT_EQ(pManager->FindBarByID(595, TRUE), nullptr);
}

namespace {

// The screen's pixels in a rectangle, to tell where an outline inverted them.
struct ScreenPixels {
    CRect rect;
    std::vector<COLORREF> pixels;
    explicit ScreenPixels(const CRect& r) : rect(r) {
        HDC hdc = ::GetDC(NULL);
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) pixels.push_back(::GetPixel(hdc, x, y));
        ::ReleaseDC(NULL, hdc);
    }
    COLORREF At(int x, int y) const { return pixels[(y - rect.top) * rect.Width() + (x - rect.left)]; }
    // Whether the outline covers the point: the outline's halftone inverts
    // every other pixel, so two neighbours are looked at.
    bool Changed(const ScreenPixels& before, int x, int y) const {
        return At(x, y) != before.At(x, y) || At(x + 1, y) != before.At(x + 1, y);
    }
    bool operator==(const ScreenPixels& other) const { return pixels == other.pixels; }
};

}  // namespace

TEST_F(FrameDockingFixture, OverAPanesCaptionTheOutlineShowsItWithATabAtTheTabStripsHeight) {
    CFramePane* p1 = Pane(600, CBRS_ALIGN_LEFT, CSize(200, 300));
    CFramePane* pDragged = Pane(601, CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(p1 && pDragged);
    CSPMultiMiniFrameWnd* pMulti = Floating({pDragged});
    ASSERT_NE(pMulti, nullptr);
    pMulti->MoveWindow(CRect(400, 300, 560, 420));
    pFrame->UpdateWindow();
    PumpPending();

    // The tab strip's height is that of the tab windows.
    CFramePane* p2 = Pane(602, CBRS_ALIGN_BOTTOM);
    CFramePane* p3 = Pane(603, CBRS_ALIGN_BOTTOM);
    ASSERT_TRUE(p2 && p3);
    CSPBaseTabbedBar* pTabbed = p3->AttachToTabWnd(p2, SP_DM_MOUSE, TRUE);
    ASSERT_NE(pTabbed, nullptr);
    EXPECT_EQ(pTabbed->GetTabWnd()->GetTabsHeight(), spGlobalData.nTabsHeight);
    pFrame->RecalcLayout();
    pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    PumpPending();

    CRect rect;
    p1->GetWindowRect(rect);
    const ScreenPixels before(rect);
    CSPDockDragHelper& helper = pMulti->GetDragHelper();
    const CPoint ptCaption = CaptionPoint(p1);
    ASSERT_TRUE(MoveCursorTo(ptCaption.x, ptCaption.y));
    helper.m_ptLast = ptCaption - CSize(30, 30);
    helper.MoveDrag(TRUE);
    ASSERT_TRUE(helper.IsTabPreviewActive());
    ASSERT_TRUE(helper.m_bTabOutlineDrawn);
    const ScreenPixels shown(rect);
    helper.EndTracking(FALSE);
    const ScreenPixels after(rect);

    const int nTop = rect.bottom - spGlobalData.nTabsHeight;  // where the tab meets the page
    const int nTabX = rect.left + 30, nRightX = rect.left + 120;
    struct Point {
        const char* where;
        int x, y;
        bool bDrawn;
    };
    const Point points[] = {
        {"the page's top edge", nRightX, rect.top + 1, true},
        {"the page's left edge", rect.left + 1, rect.CenterPoint().y, true},
        {"inside the page", nRightX, rect.CenterPoint().y, false},
        {"the page's lower edge beside the tab", nRightX, nTop - 1, true},
        {"the page's lower edge left of the tab", rect.left + 2, nTop - 1, true},
        {"the window's bottom beside the tab", nRightX, rect.bottom - 2, false},
        {"the strip beside the tab", nRightX, nTop + 1, false},
        {"where the tab opens to the page", nTabX, nTop - 2, false},
        {"where the tab opens to the page, below", nTabX, nTop + 2, false},
        {"the tab's bottom", nTabX, rect.bottom - 2, true},
        {"the tab's left side", rect.left + 11, nTop + 3, true},
        {"the tab's left side where it meets the page", rect.left + 11, nTop - 2, true},
        {"the tab's right side", rect.left + 48, nTop + 3, true},
    };
    for (const Point& p : points)
        EXPECT_EQ(shown.Changed(before, p.x, p.y), p.bDrawn) << p.where << " at " << p.x << "," << p.y;
    EXPECT_FALSE(helper.m_bTabOutlineDrawn);
    EXPECT_TRUE(after == before) << "the outline leaves nothing behind";
}

// A frame's visible panes docked as a whole leave the nodes they shared
// without their sliders; panes coming back, one by one, bring the sliders
// back from what the nodes saved, up the tree, so that the frame's panes
// stand apart again once all are shown.
TEST_F(FrameDockingFixture, PanesComingBackToAFrameSplitByADockGetTheirSlidersBack) {
    CFramePane* p1 = Pane(620);
    CFramePane* p2 = Pane(621);
    CFramePane* p3 = Pane(622);
    CFramePane* p4 = Pane(623);
    ASSERT_TRUE(p1 && p2 && p3 && p4);
    // p1 and p4 side by side above p2 and p3 side by side.
    CSPMultiMiniFrameWnd* pMulti = Floating({p1, p2, p3});
    ASSERT_NE(pMulti, nullptr);
    p4->UnDockControlBar(FALSE);
    ASSERT_TRUE(pMulti->InsertBar(p4, p1, CBRS_ALIGN_RIGHT));
    CSPBarContainerManager& region = pMulti->GetContainerManager();
    BOOL bLeft = FALSE;
    CSPBarContainer* pLower = region.FindContainer(p2, bLeft);
    ASSERT_NE(pLower, nullptr);
    ASSERT_EQ(pLower->GetRightBar(), p3);
    CSPBarContainer* pSplit = pLower->GetParentNode();
    ASSERT_NE(pSplit, nullptr);
    ASSERT_NE(pSplit->GetSlider(), nullptr);
    const DWORD dwSplitStyle = pSplit->GetSlider()->GetSliderStyle();
    // The lower panes' places in the frame, as they are kept when panes leave it.
    region.StoreBarDockInfo(p2);
    region.StoreBarDockInfo(p3);
    p4->ShowControlBar(FALSE, FALSE, FALSE);
    PumpPending();

    CRect rectClient = ClientRect();
    CPoint pt(rectClient.left + 3, rectClient.CenterPoint().y);
    pFrame->ClientToScreen(&pt);
    ASSERT_TRUE(MoveCursorTo(pt.x, pt.y));
    EXPECT_FALSE(pMulti->DockToTarget(1, NULL, 5));
    PumpPending();
    ASSERT_EQ(p2->GetParent(), pFrame) << "docked with the others";
    ASSERT_EQ(pMulti->GetControlBarCount(), 1);
    ASSERT_EQ(pSplit->GetSlider(), nullptr) << "the split's slider went along";
    ASSERT_EQ(pLower->GetSlider(), nullptr);
    ASSERT_EQ(pSplit->GetSavedSliderStyle(), dwSplitStyle);
    const CRect rectSavedSplit = pSplit->GetSavedSliderRect();

    // The first pane back, into its emptied node: the split above it gets
    // its slider back where it was.
    p2->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    PumpPending();
    ASSERT_EQ(p2->GetParentMiniFrame(TRUE), pMulti);
    ASSERT_NE(pSplit->GetSlider(), nullptr);
    EXPECT_EQ(pSplit->GetSlider()->GetSliderStyle(), dwSplitStyle);
    EXPECT_EQ(FrameRect(pMulti, pSplit->GetSlider()), rectSavedSplit);
    // The second one beside it: its own node's slider.
    p3->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    PumpPending();
    ASSERT_EQ(p3->GetParentMiniFrame(TRUE), pMulti);
    ASSERT_NE(pLower->GetSlider(), nullptr);

    // Shown again, the pane that stayed stands above the two, a slider
    // between.
    p4->ShowControlBar(TRUE, FALSE, TRUE);
    pMulti->AdjustLayout();
    PumpPending();
    EXPECT_TRUE(pSplit->GetSlider()->IsWindowVisible());
    EXPECT_TRUE(pLower->GetSlider()->IsWindowVisible());
    EXPECT_LT(Rect(p4).bottom, Rect(p2).top);
    std::string strWhich;
    EXPECT_TRUE(NoneOverlap({p2, p3, p4, pSplit->GetSlider(), pLower->GetSlider()}, &strWhich)) << strWhich;
}
