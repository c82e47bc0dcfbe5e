// The toolbars in their frames: the size-all cursor over a docked bar's
// gripper and a double click on a maximised document's icon on the menu
// bar (with the real pointer), context help, and a bar in a rebar band.
#include "afxwin.h"
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "RealInput.h"
#include "SPDockBar.h"
#include "SPDockBarRow.h"
#include "SPDropDownToolbarButton.h"
#include "SPMenuBar.h"
#include "SPPopupMenu.h"
#include "SPReBar.h"
#include "SPToolbarSystemMenuButton.h"
#include "SPTrackMouse.h"
#include "interact_support.h"

using namespace tbtest;

namespace {

class PointerTest : public InteractTest {
protected:
    PointerKept pointerKept;

    // The main bar, docked and then floated in a frame of its own.
    CSPToolBar* FloatingMainBar() {
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->ShowWindow(SW_SHOWNORMAL);
        CSPToolBar* pBar = NewBar(IDR_MAIN);
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(pBar);
        CRect rectFrame;
        frame->GetWindowRect(rectFrame);
        const CRect rectFloat(rectFrame.left + 300, rectFrame.top + 120, rectFrame.left + 420, rectFrame.top + 160);
        if (!pBar->FloatControlBar(rectFloat, SP_DM_RECT, true)) return NULL;
        PumpPending();
        return pBar;
    }

    // A docked bar leaves with the frame's dock bars, before its object.
    void TearDown() override {
        if (frame != NULL && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        frame = NULL;
        InteractTest::TearDown();
    }
};

}  // namespace

TEST_F(PointerTest, TheGripperOfADockedBarShowsTheSizeAllCursor) {
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->ShowWindow(SW_SHOWNORMAL);
    CSPToolBar* pBar = NewBar(IDR_MAIN);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pBar);
    frame->RecalcLayout();
    frame->SetForegroundWindow();
    PumpPending();
    ASSERT_FALSE(pBar->IsFloating());

    CRect rectWindow, rectClient;
    pBar->GetWindowRect(rectWindow);
    pBar->GetClientRect(rectClient);
    pBar->ClientToScreen(rectClient);
    ASSERT_GT(rectClient.left, rectWindow.left + 2) << "the docked bar has a gripper";
    const HCURSOR hSizeAll = ::LoadCursor(NULL, IDC_SIZEALL);
    const CPoint ptGripper(rectWindow.left + 2, rectWindow.CenterPoint().y);
    const CPoint ptButton = rectClient.TopLeft() + Center(pBar, 0);
    // Over the first button first, so that the gripper is a change.
    ASSERT_TRUE(PointerTo(ptButton));
    EXPECT_TRUE(WaitUntil([&] { return ::GetCursor() != hSizeAll; }));
    ASSERT_TRUE(PointerTo(ptGripper));
    EXPECT_TRUE(WaitUntil([&] { return ::GetCursor() == hSizeAll; }));
    ASSERT_TRUE(PointerTo(ptButton));
    EXPECT_TRUE(WaitUntil([&] { return ::GetCursor() != hSizeAll; }));
}

namespace {

std::vector<UINT> g_sysCommands;

// A child that records the system commands it gets and obeys them.
class CDocumentChild : public CMDIChildWnd {
protected:
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam) {
        g_sysCommands.push_back(nID & 0xFFF0);
        CMDIChildWnd::OnSysCommand(nID, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDocumentChild, CMDIChildWnd)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class CMenuBarMDIFrame : public CMDIFrameWnd {
public:
    CSPMenuBar menuBar;
};

}  // namespace

TEST(MaximisedChildIcon, ARealDoubleClickClosesTheChildAndPressesNothingElse) {
    PointerKept pointerKept;
    CMenuBarMDIFrame* pFrame = new CMenuBarMDIFrame;
    ASSERT_TRUE(pFrame->Create(NULL, _T("MDI icon"), WS_OVERLAPPEDWINDOW, CRect(20, 20, 620, 420)));
    ASSERT_TRUE(pFrame->menuBar.Create(pFrame));
    HMENU hMenu = ::CreateMenu();
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, 501, "&Open");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hFile, "&File");
    ASSERT_TRUE(pFrame->menuBar.CreateFromMenu(hMenu, TRUE));
    CRect rectClient;
    pFrame->GetClientRect(rectClient);
    pFrame->menuBar.SetWindowPos(NULL, 0, 0, rectClient.Width(), 24, SWP_NOZORDER);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->SetForegroundWindow();
    PumpPending();

    CDocumentChild* pChild = new CDocumentChild;
    ASSERT_TRUE(pChild->Create(NULL, _T("Document"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                               pFrame));
    const HWND hwndChild = pChild->GetSafeHwnd();
    pFrame->MDIMaximize(pChild);
    CSPMenuBar& bar = pFrame->menuBar;
    bar.SetMaximizeMode(TRUE, pChild);
    // The bar above the documents' area, whatever the frame's layout did.
    bar.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpPending();
    CSPToolbarSystemMenuButton* pIcon = bar.GetSystemMenu();
    ASSERT_NE(nullptr, pIcon);
    ASSERT_EQ(bar.GetButton(0), pIcon);
    g_sysCommands.clear();
    CPoint ptIcon = pIcon->Rect().CenterPoint();
    bar.ClientToScreen(&ptIcon);

    ASSERT_TRUE(PointerTo(ptIcon));
    ClickHere(2);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hwndChild); })) << "the double click closes the child";
    EXPECT_EQ(std::vector<UINT>{SC_CLOSE}, g_sysCommands);
    // The click that ended the double click was handled with it: no menu
    // opened under the pointer.
    EXPECT_EQ(nullptr, CSPPopupMenu::GetActiveMenu());
    EXPECT_EQ(nullptr, bar.GetDroppedDownMenu());

    if (CSPPopupMenu* pActive = CSPPopupMenu::GetActiveMenu()) pActive->DestroyWindow();
    PumpPending();
    pFrame->DestroyWindow();
    PumpPending();
    ::DestroyMenu(hMenu);
}

// In help mode a button of a floating bar answers with its command's help,
// a point past its buttons with nothing.
TEST_F(PointerTest, ContextHelpOverAFloatingBar) {
    CSPToolBar* pBar = FloatingMainBar();
    ASSERT_TRUE(pBar != NULL && pBar->IsFloating());

    const CPoint ptPrint = Center(pBar, 3);
    EXPECT_EQ(0x10000 + ID_PRINT, pBar->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(ptPrint.x, ptPrint.y)));
    // Past the last button: no button, no help.
    CRect rectLast;
    pBar->GetItemRect(pBar->GetCount() - 1, rectLast);
    EXPECT_EQ(-1, pBar->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(rectLast.right + 3, rectLast.top + 2)));
}

namespace {

// A band's sizes as the rebar holds them.
REBARBANDINFO BandInfo(CSPReBar& rebar, int nBand) {
    REBARBANDINFO rbbi = {};
    rbbi.cbSize = CCSIZEOF_STRUCT(REBARBANDINFO, cxHeader);
    rbbi.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    rebar.SendMessage(RB_GETBANDINFO, nBand, (LPARAM)&rbbi);
    return rbbi;
}

}  // namespace

// A toolbar in a rebar band gives the band its size when it lays itself
// out: its whole width as the band's ideal width, its height, and the
// button width as the least width.
TEST_F(PointerTest, AToolbarLaidOutInARebarSizesItsBand) {
    frame->ShowWindow(SW_SHOWNORMAL);
    CSPReBar rebar;
    ASSERT_TRUE(rebar.Create(frame));
    CSPToolBar* pBar = new CSPToolBar;
    bars.push_back(std::unique_ptr<CSPToolBar>(pBar));
    ASSERT_TRUE(pBar->Create(&rebar, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 5));
    ASSERT_TRUE(pBar->LoadToolBar(IDR_SECOND));
    ASSERT_TRUE(rebar.AddBar(pBar));
    pBar->AdjustLayout();
    const REBARBANDINFO before = BandInfo(rebar, 0);
    ASSERT_EQ(before.hwndChild, pBar->GetSafeHwnd());
    EXPECT_EQ((UINT)CSPToolBar::m_sizeButton.cx, before.cxMinChild);
    EXPECT_GT(before.cyMinChild, 0u);

    pBar->InsertButtonCopy(CSPToolbarButton(ID_PRINT, 2), -1);
    pBar->InsertButtonCopy(CSPToolbarButton(ID_SAVE, 1), -1);
    pBar->AdjustLayout();
    const REBARBANDINFO after = BandInfo(rebar, 0);
    EXPECT_GE(after.cxIdeal, before.cxIdeal + 2 * (UINT)CSPToolBar::m_sizeButton.cx);
    EXPECT_EQ(before.cyMinChild, after.cyMinChild);
    rebar.DestroyWindow();
}

namespace {

class CLeaveCounter : public CWnd {
public:
    int nLeaves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSELEAVE) nLeaves++;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

// The leave watch is on the client area: the pointer moving onto the
// window's own caption has left it.
TEST(TrackMouseClientArea, ThePointerOnTheCaptionHasLeft) {
    PointerKept pointerKept;
    CLeaveCounter wnd;
    ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), _T("leave"), WS_POPUP | WS_CAPTION | WS_VISIBLE,
                             CRect(100, 100, 300, 220), NULL, 0));
    CRect rectClient, rectWindow;
    wnd.GetClientRect(rectClient);
    wnd.ClientToScreen(rectClient);
    wnd.GetWindowRect(rectWindow);
    ASSERT_GT(rectClient.top, rectWindow.top + 4) << "a caption above the client area";
    ASSERT_TRUE(PointerTo(rectClient.CenterPoint()));
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, wnd.GetSafeHwnd(), 0};
    ASSERT_TRUE(SPTrackMouse(&tme));
    EXPECT_EQ(0, wnd.nLeaves);
    ASSERT_TRUE(PointerTo(CPoint(rectClient.CenterPoint().x, (rectWindow.top + rectClient.top) / 2)));
    EXPECT_TRUE(WaitUntil([&] { return wnd.nLeaves == 1; }));
    wnd.DestroyWindow();
}

// On a menu bar a drop-down button held open is the bar's hot button, as a
// menu title is while its menu is open; closed, nothing is hot.
TEST_F(PointerTest, ADropDownOnAMenuBarIsHotWhileOpen) {
    const UINT uiOldDelay = CSPDropDownToolbarButton::s_uiPressDelay;
    CSPDropDownToolbarButton::s_uiPressDelay = 30;
    frame->ShowWindow(SW_SHOWNORMAL);
    CSPDropDownToolBar alternatives;
    ASSERT_TRUE(alternatives.Create(frame, WS_CHILD | CBRS_TOP, AFX_IDW_TOOLBAR + 7));
    ASSERT_TRUE(alternatives.LoadToolBar(IDR_SECOND));
    CSPMenuBar menuBar;
    ASSERT_TRUE(menuBar.Create(frame));
    HMENU hMenu = ::CreateMenu();
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, 501, "&Open");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hFile, "&File");
    ASSERT_TRUE(menuBar.CreateFromMenu(hMenu, TRUE));
    const int iDropDown = menuBar.InsertButton(new CSPDropDownToolbarButton(_T("Shapes"), &alternatives));
    ASSERT_GE(iDropDown, 0);
    menuBar.SetWindowPos(NULL, 0, 0, 400, 26, SWP_NOZORDER | SWP_NOACTIVATE);
    menuBar.AdjustLocations();
    CSPDropDownToolbarButton* pButton = DYNAMIC_DOWNCAST(CSPDropDownToolbarButton, menuBar.GetButton(iDropDown));
    ASSERT_TRUE(pButton != NULL);

    pButton->OnClick(&menuBar, TRUE);  // pressed and held
    EXPECT_TRUE(WaitUntil([&] { return pButton->IsDropDownOpen(); }));
    EXPECT_EQ(iDropDown, menuBar.GetHotIndex());
    EXPECT_TRUE(pButton->OnClickUp());
    EXPECT_FALSE(pButton->IsDropDownOpen());
    EXPECT_EQ(-1, menuBar.GetHotIndex());

    CSPDropDownToolbarButton::s_uiPressDelay = uiOldDelay;
    PumpPending();
    menuBar.DestroyWindow();
    alternatives.DestroyWindow();
    ::DestroyMenu(hMenu);
}

namespace {

// The thickness a bar's dock row has, and the dock bar's.
int RowThickness(CSPToolBar* pBar) {
    CRect rectRow;
    pBar->GetDockBarRow()->GetRowRect(rectRow);
    return rectRow.Height();
}

}  // namespace

// Text labels make a docked bar taller: its row and its dock bar grow with
// it, and shrink again when the labels go.
TEST_F(PointerTest, ADockedBarsRowTakesItsNewThickness) {
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->ShowWindow(SW_SHOWNORMAL);
    CSPToolBar* pBar = NewBar(IDR_MAIN);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pBar);
    frame->RecalcLayout();
    PumpPending();
    ASSERT_NE(nullptr, pBar->GetDockBarRow());
    CRect rectBar;
    pBar->GetWindowRect(rectBar);
    const int nPlain = rectBar.Height();
    ASSERT_EQ(nPlain, RowThickness(pBar));

    for (const BOOL bLabels : {TRUE, FALSE}) {
        SCOPED_TRACE(bLabels ? "labels on" : "labels off");
        pBar->EnableTextLabels(bLabels);
        PumpPending();
        pBar->GetWindowRect(rectBar);
        if (bLabels)
            EXPECT_GT(rectBar.Height(), nPlain);
        else
            EXPECT_EQ(nPlain, rectBar.Height());
        EXPECT_EQ(rectBar.Height(), RowThickness(pBar));
        CRect rectDockBar;
        pBar->GetParentDockBar()->GetWindowRect(rectDockBar);
        EXPECT_EQ(rectBar.Height(), rectDockBar.Height());
    }
}

// A floating bar that gains buttons: its mini frame grows to hold them.
TEST_F(PointerTest, AFloatingBarsFrameFitsItsButtons) {
    CSPToolBar* pBar = FloatingMainBar();
    ASSERT_TRUE(pBar != NULL && pBar->IsFloating());
    CWnd* pMiniFrame = pBar->GetParent();
    CRect rectBefore;
    pMiniFrame->GetClientRect(rectBefore);

    pBar->InsertButtonCopy(CSPToolbarButton(ID_EXPORT, 2, "Export"));
    pBar->InsertButtonCopy(CSPToolbarButton(ID_FIRST, 0, "First"));
    pBar->AdjustLayout();
    PumpPending();
    CRect rectAfter;
    pMiniFrame->GetClientRect(rectAfter);
    EXPECT_GT(rectAfter.Width(), rectBefore.Width());
    EXPECT_EQ(pBar->CalcFixedLayout(FALSE, TRUE), rectAfter.Size());
}

// Reset brings a shortened docked bar back to the length of its resource
// buttons; the bar beside it in the row moves out of its way.
TEST_F(PointerTest, ResetGivesADockedBarItsLengthAndItsNeighbourMakesRoom) {
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->ShowWindow(SW_SHOWNORMAL);
    CSPToolBar* pBar = NewBar(IDR_MAIN);
    CSPToolBar* pNext = NewBar(IDR_SECOND, AFX_IDW_TOOLBAR + 1);
    for (CSPToolBar* p : {pBar, pNext}) p->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pBar);
    frame->DockControlBarLeftOf(pNext, pBar);
    frame->RecalcLayout();
    PumpPending();
    ASSERT_EQ(pBar->GetDockBarRow(), pNext->GetDockBarRow());

    CRect rectFull;
    pBar->GetWindowRect(rectFull);
    // Laid out short, as a bar loaded with fewer buttons is.
    while (pBar->GetCount() > 1) pBar->RemoveButton(0);
    const CSize sizeShort = pBar->CalcFixedLayout(FALSE, TRUE);
    pBar->SetWindowPos(NULL, 0, 0, sizeShort.cx, sizeShort.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pBar->UpdateVirtualRect();
    pBar->AdjustLayout();
    PumpPending();
    CRect rectShort;
    pBar->GetWindowRect(rectShort);
    ASSERT_LT(rectShort.Width(), rectFull.Width());

    ASSERT_TRUE(pBar->RestoreOriginalState());
    PumpPending();
    CRect rectReset, rectNext;
    pBar->GetWindowRect(rectReset);
    pNext->GetWindowRect(rectNext);
    EXPECT_EQ(rectFull.Width(), rectReset.Width());
    EXPECT_EQ(pBar->CalcFixedLayout(FALSE, TRUE).cx, rectReset.Width());
    CRect rectOverlap;
    EXPECT_FALSE(rectOverlap.IntersectRect(rectReset, rectNext)) << "the bars overlap";
}

// A docked bar too short for its buttons hides the last ones behind its
// customise button. While the bars are customised none is hidden: every
// button that lies in the bar is shown, and a real click there selects it,
// also the one that stood under the customise button. Afterwards they hide
// again.
TEST_F(PointerTest, WhileCustomisingAShortBarHidesNoButton) {
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->ShowWindow(SW_SHOWNORMAL);
    CSPToolBar* pBar = NewBar(IDR_MAIN);
    CSPToolBar* pNext = NewBar(IDR_SECOND, AFX_IDW_TOOLBAR + 1);
    ASSERT_TRUE(pBar->EnableCustomizeButton(TRUE, 0, "Customize..."));
    for (int i = 0; i < 8; i++) pBar->InsertButtonCopy(CSPToolbarButton(ID_FIRST, 0, "First"), -1);
    for (CSPToolBar* p : {pBar, pNext}) p->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pBar);
    frame->DockControlBarLeftOf(pNext, pBar);
    frame->SetWindowPos(NULL, 0, 0, 240, 300, SWP_NOMOVE | SWP_NOZORDER);
    frame->RecalcLayout();
    ASSERT_TRUE(BringToFront(frame));
    PumpPending();
    CSPToolbarButton* pCustomize = pBar->GetCustomizeButton();
    auto hiddenButtons = [&] {
        std::vector<int> v;
        for (int i = 0; i < pBar->GetCount(); i++) {
            CSPToolbarButton* p = pBar->GetButton(i);
            if (p->IsHidden() && !p->IsSeparator() && p != pCustomize) v.push_back(i);
        }
        return v;
    };
    const std::vector<int> hidden = hiddenButtons();
    ASSERT_FALSE(hidden.empty()) << "the bar is too short";
    ASSERT_FALSE(pCustomize->IsHidden());
    CRect rectClient;
    pBar->GetClientRect(rectClient);

    ASSERT_TRUE(CSPToolBar::SetCustomizeMode(TRUE));
    PumpPending();
    EXPECT_TRUE(hiddenButtons().empty());
    EXPECT_TRUE(pCustomize->IsHidden());
    EXPECT_TRUE(pCustomize->Rect().IsRectEmpty());
    // The first button hidden before now lies in the bar, where the
    // customise button stood.
    const int iTarget = hidden.front();
    const CRect rectTarget = pBar->GetButton(iTarget)->Rect();
    ASSERT_LE(rectTarget.right, rectClient.right);
    CPoint ptTarget = rectTarget.CenterPoint();
    pBar->ClientToScreen(&ptTarget);
    ASSERT_TRUE(ClickAt(ptTarget));
    EXPECT_TRUE(PumpUntil([&] { return pBar->GetSelectedIndex() == iTarget; }))
        << "selected: " << pBar->GetSelectedIndex() << ", wanted " << iTarget;

    CSPToolBar::SetCustomizeMode(FALSE);
    PumpPending();
    EXPECT_EQ(hidden, hiddenButtons());
    EXPECT_FALSE(pCustomize->IsHidden());
    ::OleUninitialize();
}

// A bar docked on another side lays its buttons out again, one under the
// other: each button's tip comes where the button now is, under the
// pointer.
TEST_F(PointerTest, ABarsTipFollowsItsButtonToWhereALayoutMovedIt) {
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->ShowWindow(SW_SHOWNORMAL);
    CSPToolBar* pBar = NewBar(IDR_MAIN);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    PumpPending();
    ASSERT_GE(pBar->GetCount(), 2);
    const CRect rectTop = pBar->GetButton(1)->Rect();
    frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    PumpPending();
    const CRect rectLeft = pBar->GetButton(1)->Rect();
    ASSERT_FALSE(CRect().IntersectRect(rectTop, rectLeft)) << "docked on the left, the button lies elsewhere";
    ASSERT_EQ(pBar->GetCount(), pBar->GetToolTip().GetToolCount());

    CPoint ptScreen = rectLeft.CenterPoint();
    pBar->ClientToScreen(&ptScreen);
    ASSERT_TRUE(BringToFront(frame));
    ASSERT_TRUE(MoveCursorAway());
    PumpUntil([] { return VisibleTooltip() == NULL; });
    ASSERT_TRUE(PointerTo(ptScreen));
    ASSERT_TRUE(PointerTo(ptScreen + CPoint(1, 0)));
    ASSERT_TRUE(PumpUntil([] { return VisibleTooltip() != NULL; })) << "no tip over the button";
    TOOLINFO ti = {sizeof(ti)};
    ASSERT_TRUE(::SendMessage(VisibleTooltip(), TTM_GETCURRENTTOOL, 0, (LPARAM)&ti));
    EXPECT_EQ(pBar->GetSafeHwnd(), ti.hwnd);
    EXPECT_EQ(2u, ti.uId) << "the tip of the button under the pointer";
    EXPECT_EQ(rectLeft, CRect(ti.rect));
    ASSERT_TRUE(MoveCursorAway());
}
