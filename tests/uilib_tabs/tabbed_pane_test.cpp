// The tab window of a tabbed docking pane in a shown frame: renaming the
// active tab renames the pane's caption, and a tab dragged along the strip
// with the real pointer is told to the frame.
#include "afxwin.h"
#include <gtest/gtest.h>

#include <vector>

#include "MessagePump.h"
#include "RealInput.h"
#include "SPBaseTabbedBar.h"
#include "SPDockingControlBar.h"
#include "SPFrameWnd.h"
#include "SPTabWnd.h"

namespace {

class CPane : public CSPDockingControlBar {
public:
    void PostNcDestroy() override { delete this; }
};

// A frame that records the tab moves it hears of.
class CMoveFrame : public CSPFrameWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> moves;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == SP_WM_ON_MOVE_TAB) moves.push_back({wParam, lParam});
        return CSPFrameWnd::WindowProc(message, wParam, lParam);
    }
};

CString Text(CWnd* pWnd) {
    CString str;
    pWnd->GetWindowText(str);
    return str;
}

struct TabbedPaneTest : ::testing::Test {
    CMoveFrame* pFrame = NULL;
    CPane* panes[2] = {};
    CSPBaseTabbedBar* pTabbed = NULL;

    void SetUp() override {
        pFrame = new CMoveFrame;
        ASSERT_TRUE(pFrame->Create(NULL, _T("Tabbed pane"), WS_OVERLAPPEDWINDOW, CRect(60, 60, 660, 460)));
        ASSERT_TRUE(pFrame->EnableDocking(CBRS_ALIGN_ANY));
        pFrame->ShowWindow(SW_SHOWNORMAL);
        LPCTSTR names[] = {_T("Contents"), _T("Index")};
        for (int i = 0; i < 2; i++) {
            panes[i] = new CPane;
            ASSERT_TRUE(panes[i]->Create(names[i], pFrame, CRect(0, 0, 200, 200), TRUE, 0x7701 + i,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT));
            panes[i]->EnableDocking(CBRS_ALIGN_ANY);
            ASSERT_TRUE(panes[i]->DockToFrameSide(CBRS_ALIGN_LEFT, FALSE));
        }
        pTabbed = panes[1]->AttachToTabWnd(panes[0], SP_DM_MOUSE, TRUE);
        ASSERT_TRUE(pTabbed != NULL);
        pFrame->RecalcLayout();
        PumpPending();
    }
    void TearDown() override {
        if (::GetCapture() != NULL) ::ReleaseCapture();
        if (pFrame != NULL && ::IsWindow(pFrame->GetSafeHwnd())) pFrame->DestroyWindow();
        PumpPending();
    }
};

}  // namespace

TEST_F(TabbedPaneTest, ANewLabelOfTheActiveTabIsTheCaption) {
    CSPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
    ASSERT_EQ(2, pTabs->GetTabsNum());
    const int iActive = pTabs->GetActiveTab();
    CString strLabel;
    ASSERT_TRUE(pTabs->GetTabLabel(iActive, strLabel));
    ASSERT_EQ(strLabel, Text(pTabbed));

    // The active tab renamed (as the in-place editor does): the caption follows.
    ASSERT_TRUE(pTabs->SetTabLabel(iActive, _T("Topics")));
    EXPECT_EQ(_T("Topics"), Text(pTabbed));
    EXPECT_EQ(_T("Topics"), Text(pTabs->GetTabWnd(iActive)));
    ASSERT_TRUE(pTabs->GetTabLabel(iActive, strLabel));
    EXPECT_EQ(_T("Topics"), strLabel);

    // Another tab renamed: the caption stays.
    const int iOther = 1 - iActive;
    ASSERT_TRUE(pTabs->SetTabLabel(iOther, _T("Search")));
    EXPECT_EQ(_T("Topics"), Text(pTabbed));
    EXPECT_EQ(_T("Search"), Text(pTabs->GetTabWnd(iOther)));

    // Without the caption following the tabs, the caption is the program's.
    pTabbed->SetTabCaptionFlag(FALSE);
    pTabbed->SetWindowText(_T("Navigation"));
    ASSERT_TRUE(pTabs->SetTabLabel(iActive, _T("Chapters")));
    EXPECT_EQ(_T("Navigation"), Text(pTabbed));
}

// A bar that is no docking pane, in the active tab, renamed through its
// tab (a tabbed bar's strip has no in-place editor; the program renames):
// the tabbed bar's caption follows it too.
TEST_F(TabbedPaneTest, AnActiveTabOfAPlainBarRenamedIsTheCaption) {
    CSPControlBar* pPlain = new CSPControlBar;
    ASSERT_TRUE(pPlain->Create(NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), pFrame, 0x7703));
    pPlain->SetWindowText(_T("Plain"));
    ASSERT_TRUE(pTabbed->AddTab(pPlain, TRUE, TRUE, FALSE));
    CSPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
    const int iPlain = pTabs->GetTabFromHwnd(pPlain->m_hWnd);
    ASSERT_EQ(pTabs->GetActiveTab(), iPlain);
    ASSERT_EQ(_T("Plain"), Text(pTabbed));

    ASSERT_TRUE(pTabs->SetTabLabel(iPlain, _T("Notes")));
    EXPECT_EQ(_T("Notes"), Text(pPlain));
    EXPECT_EQ(_T("Notes"), Text(pTabbed));
    // Not the active tab any more: its new name leaves the caption alone.
    ASSERT_TRUE(pTabbed->ActivateTab(0));
    const CString strCaption = Text(pTabbed);
    ASSERT_TRUE(pTabs->SetTabLabel(iPlain, _T("Memo")));
    EXPECT_EQ(strCaption, Text(pTabbed));
    EXPECT_EQ(_T("Memo"), Text(pPlain));
    pPlain->DestroyWindow();
    delete pPlain;
}

TEST_F(TabbedPaneTest, ATabDraggedAlongTheStripIsToldToTheFrame) {
    CSPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
    ASSERT_TRUE(pTabs->SetActiveTab(0));
    pFrame->SetForegroundWindow();
    PumpPending();
    bool bMoved = false;
    for (int nTry = 0; nTry < 5 && !bMoved; nTry++) {
        pFrame->moves.clear();
        // the first tab's centre, then along the strip past the second one
        const int iFirst = pTabs->GetActiveTab();
        CRect rectFirst, rectSecond;
        pTabs->GetTabRect(iFirst, rectFirst);
        pTabs->GetTabRect(1 - iFirst, rectSecond);
        pTabs->ClientToScreen(rectFirst);
        pTabs->ClientToScreen(rectSecond);
        const int y = rectFirst.CenterPoint().y;
        if (!PointerTo(CPoint(rectFirst.CenterPoint().x, y))) continue;
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        PumpPending();
        const int xTarget = rectFirst.left < rectSecond.left ? rectSecond.CenterPoint().x : rectSecond.left + 2;
        PointerTo(CPoint((rectFirst.CenterPoint().x + xTarget) / 2, y));
        PointerTo(CPoint(xTarget, y));
        SendMouse(MOUSEEVENTF_LEFTUP);
        for (int i = 0; i < 200 && pFrame->moves.empty(); i++) {
            PumpPending();
            ::Sleep(5);
        }
        bMoved = !pFrame->moves.empty();
    }
    ASSERT_TRUE(bMoved) << "the drag did not reach the strip";
    ASSERT_EQ(1u, pFrame->moves.size());
    EXPECT_NE(pFrame->moves[0].first, (WPARAM)pFrame->moves[0].second);
    EXPECT_EQ(pFrame->moves[0].second, (LPARAM)pTabs->GetActiveTab());
}
