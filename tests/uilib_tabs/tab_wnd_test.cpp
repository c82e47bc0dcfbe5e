// The tab control: its styles, strip placement, shrinking and scrolling,
// hide-single-tab, the buttons and the keyboard.
#include "tab_fixture.h"
#include "RealInput.h"
#include "WindowPicture.h"
#include <cstdlib>

namespace {

// Holds Ctrl down in this thread's keyboard state while alive.
class CtrlHeld {
public:
    // Setting the high bit of Ctrl's byte marks the key as down, so code in this thread that asks
    // GetKeyState sees Ctrl held without a real key press. The destructor writes 0 back, so later
    // tests see Ctrl up.
    CtrlHeld() { Set(0x80); }
    ~CtrlHeld() { Set(0); }

private:
    // Reads the thread's whole key table, changes only the Ctrl byte and writes the table back, so
    // every other key keeps its state.
    static void Set(BYTE state) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = state;
        ::SetKeyboardState(keys);
    }
};

// Several tabs with this label overflow the 300-pixel controls below, which forces them to shrink
// or scroll.
const CString kWide = _T("A rather long tab label that will not fit");

}  // namespace

// Tab 0 is hidden and tab 3 is active. Ctrl+PageDown runs past the last tab, skips the hidden tab
// 0 and lands on tab 1. Ctrl+PageUp from tab 1 skips tab 0 again and wraps back to tab 3.
TEST_F(TabFixture, CtrlPageDownAndUpWrapOverTheVisibleTabs) {
    Make(CSPTabWnd::STYLE_FLAT);
    AddTabs(4);
    tabs.ShowTab(0, FALSE);
    ASSERT_TRUE(tabs.SetActiveTab(3));
    // Cleared so that the checks below see only the notices the key press caused.
    host.notices.clear();
    CtrlHeld ctrl;
    // The MSG fields are in order: hwnd, message, the key in wParam, and lParam.
    // PreTranslateMessage is called directly, so no message pump is involved.
    MSG next = {tabs.GetSafeHwnd(), WM_KEYDOWN, VK_NEXT, 0};
    EXPECT_TRUE(tabs.PreTranslateMessage(&next));
    EXPECT_EQ(1, tabs.GetActiveTab());  // wrapped past the hidden first tab
    EXPECT_EQ(tabs.GetTabWnd(1)->GetSafeHwnd(), ::GetFocus());
    ASSERT_FALSE(host.notices.empty());
    // The activation notice carries the new index in wParam.
    EXPECT_EQ(SP_WM_CHANGE_ACTIVE_TAB, host.notices.back().nMsg);
    EXPECT_EQ(1u, host.notices.back().wParam);
    EXPECT_EQ(0, host.notices.back().lParam);
    MSG prior = {tabs.GetSafeHwnd(), WM_KEYDOWN, VK_PRIOR, 0};
    EXPECT_TRUE(tabs.PreTranslateMessage(&prior));
    EXPECT_EQ(3, tabs.GetActiveTab());
}

TEST_F(TabFixture, TheStripSitsAtTheTopOrTheBottom) {
    struct Case {
        CSPTabWnd::Style style;
        CSPTabWnd::Location location;
    } cases[] = {{CSPTabWnd::STYLE_3D, CSPTabWnd::LOCATION_TOP},
                 {CSPTabWnd::STYLE_3D, CSPTabWnd::LOCATION_BOTTOM},
                 {CSPTabWnd::STYLE_FLAT, CSPTabWnd::LOCATION_BOTTOM},
                 {CSPTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL, CSPTabWnd::LOCATION_TOP}};
    // Each case builds its own host and control, so no layout carries over from one case to the
    // next.
    for (const Case& c : cases) {
        CTabHost h;
        ASSERT_TRUE(h.CreateHost(300, 200));
        CSPTabWnd t;
        ASSERT_TRUE(t.Create(c.style, CRect(0, 0, 300, 200), &h, 1, c.location));
        CWnd w;
        // A bare child window that serves as the tab's page. AfxRegisterWndClass(0) gives a class
        // with no cursor, brush or icon.
        w.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_CHILD, CRect(0, 0, 5, 5), &t, 7);
        t.AddTab(&w, _T("One"));
        const CRect strip = t.GetTabsRect();
        const CRect area = t.GetWndArea();
        EXPECT_EQ(t.GetTabsHeight(), strip.Height());
        if (c.location == CSPTabWnd::LOCATION_TOP) {
            EXPECT_EQ(0, strip.top);
            // area.top > strip.bottom - 1 means the window area starts at or below the strip's
            // bottom edge. For example, a strip bottom of 25 needs area.top of at least 25.
            EXPECT_GT(area.top, strip.bottom - 1);
        } else {
            EXPECT_EQ(200, strip.bottom);
            // This is the mirror of the top case: the area must end at or above the strip's top
            // edge.
            EXPECT_LT(area.bottom, strip.top + 1);
        }
        CRect rectWnd;
        w.GetWindowRect(rectWnd);
        t.ScreenToClient(rectWnd);
        // The page must be moved exactly into GetWndArea. Its screen rectangle is converted to the
        // control's client coordinates so the two can be compared.
        EXPECT_EQ(area, rectWnd);
        EXPECT_EQ(c.style == CSPTabWnd::STYLE_FLAT || c.style == CSPTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL,
                  t.IsFlatTab());
        // Only the 3D styles take images.
        EXPECT_EQ(!t.IsFlatTab(), t.SetImageList((HIMAGELIST)NULL));
        // Moved to the other edge, the strip and the window follow.
        CSPBaseTabWnd& base = t;
        // Flips the strip to the opposite edge through the CSPBaseTabWnd reference.
        base.SetLocation(c.location == CSPTabWnd::LOCATION_TOP ? CSPTabWnd::LOCATION_BOTTOM : CSPTabWnd::LOCATION_TOP);
        // GetLocation returns an int, hence the cast.
        EXPECT_NE((int)c.location, t.GetLocation());
        if (c.location == CSPTabWnd::LOCATION_TOP)
            EXPECT_EQ(200, t.GetTabsRect().bottom);
        else
            EXPECT_EQ(0, t.GetTabsRect().top);
        w.GetWindowRect(rectWnd);
        t.ScreenToClient(rectWnd);
        EXPECT_EQ(t.GetWndArea(), rectWnd);
        // The tabs are removed while w still exists. At the end of the iteration, w is destroyed
        // before t and t before h.
        t.RemoveAllTabs();
    }
}

// Five tabs in a 300-pixel control: one short ("S") and four wide. STYLE_3D must shrink the wide
// ones until they fit and give each cut tab a tooltip rectangle. STYLE_3D_SCROLLED keeps every
// width and scrolls instead.
TEST_F(TabFixture, Style0ShrinksWideTabsAndGivesCutOnesTooltipsWhileStyle3Scrolls) {
    for (CSPTabWnd::Style style : {CSPTabWnd::STYLE_3D, CSPTabWnd::STYLE_3D_SCROLLED}) {
        CTabHost h;
        ASSERT_TRUE(h.CreateHost(300, 150));
        CSPTabWnd t;
        ASSERT_TRUE(t.Create(style, CRect(0, 0, 300, 150), &h, 1));
        // Declared after t, so the pages are destroyed before the control.
        std::vector<std::unique_ptr<CWnd>> own;
        for (int i = 0; i < 5; i++) {
            own.emplace_back(new CWnd);
            own.back()->CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_CHILD, CRect(0, 0, 5, 5), &t, 10 + i);
            t.AddTab(own.back().get(), i == 1 ? CString(_T("S")) : kWide);
        }
        const CRect strip = t.GetTabsRect();
        int nCut = 0;
        for (int i = 0; i < 5; i++) {
            const CSPTabInfo* pTab = t.GetTabInfo(i);
            // A tab counts as cut when its drawn rectangle is narrower than its m_nFullWidth.
            if (pTab->m_rect.Width() < pTab->m_nFullWidth) nCut++;
            TOOLINFO ti = {};
            ti.cbSize = sizeof(ti);
            ti.hwnd = t.GetSafeHwnd();
            // Tooltip tools are looked up by the control's hwnd and the tab's m_uiTabID.
            ti.uId = pTab->m_uiTabID;
            if (style == CSPTabWnd::STYLE_3D) {
                EXPECT_GE(pTab->m_rect.left, strip.left) << i;
                // Two pixels of slack are allowed at the strip's right edge.
                EXPECT_LE(pTab->m_rect.right, strip.right + 2) << i;
                // TTM_GETTOOLINFO fails when no tool with that id exists, so in STYLE_3D every
                // tab, cut or not, must have a tool.
                ASSERT_TRUE(t.GetToolTip().SendMessage(TTM_GETTOOLINFO, 0, (LPARAM)&ti)) << i;
                // Only a cut tab has a tooltip rectangle.
                EXPECT_EQ(pTab->m_rect.Width() < pTab->m_nFullWidth, !CRect(ti.rect).IsRectEmpty()) << i;
            }
        }
        if (style == CSPTabWnd::STYLE_3D) {
            // The four wide tabs are cut and "S" is not.
            EXPECT_EQ(4, nCut);  // the short tab keeps its width
            // Shrinking leaves nothing to scroll.
            EXPECT_EQ(0, t.GetMaxScrollOffset());
        } else {
            EXPECT_EQ(0, nCut);
            EXPECT_EQ(NULL, t.GetToolTip().GetSafeHwnd());
            EXPECT_GT(t.GetMaxScrollOffset(), 0);
            // At offset 0 nothing lies to the left, so only the right button is enabled.
            EXPECT_FALSE(t.GetScrollLeft()->IsWindowEnabled());
            EXPECT_TRUE(t.GetScrollRight()->IsWindowEnabled());
            // The buttons sit at the right of a 3D strip.
            CRect rectButton;
            t.GetScrollRight()->GetWindowRect(rectButton);
            t.ScreenToClient(rectButton);
            // A 3D strip ends before its buttons, unlike the flat strip checked later.
            EXPECT_GE(rectButton.left, strip.right);
        }
        t.RemoveAllTabs();
    }
}

TEST_F(TabFixture, HundredsOfTabsScrollAndTheOffsetClamps) {
    // Three hundred tabs in a 400-pixel flat strip.
    Make(CSPTabWnd::STYLE_FLAT, 400, 150);
    AddTabs(300);
    ASSERT_EQ(300, tabs.GetTabsNum());
    const int nMax = tabs.GetMaxScrollOffset();
    // The hidden part must average more than 20 pixels per tab.
    EXPECT_GT(nMax, 300 * 20);
    EXPECT_EQ(0, tabs.GetScrollOffset());
    // ScrollTabs returns false when the offset cannot change.
    EXPECT_FALSE(tabs.ScrollTabs(-20));  // already at the left end: nothing to do

    // The right button scrolls by 20 pixels, the last button to the end.
    tabs.SendMessage(WM_COMMAND, MAKEWPARAM(0xFFFF, BN_CLICKED), (LPARAM)tabs.GetScrollRight()->GetSafeHwnd());
    // One click on the right button moves the offset from 0 to 20.
    EXPECT_EQ(20, tabs.GetScrollOffset());
    // Asking for twice the maximum clamps at nMax. The expression fails only if the call reported
    // success yet stopped short of nMax.
    EXPECT_FALSE(tabs.ScrollTabs(nMax * 2) && tabs.GetScrollOffset() != nMax);
    EXPECT_EQ(nMax, tabs.GetScrollOffset());
    // At the right end, a further scroll changes nothing and returns false.
    EXPECT_FALSE(tabs.ScrollTabs(5));

    // Activating a tab brings it into the strip.
    ASSERT_TRUE(tabs.SetActiveTab(150));
    CRect rect;
    // After activation, tab 150 must lie wholly inside the strip.
    tabs.GetTabRect(150, rect);
    EXPECT_GE(rect.left, tabs.GetTabsRect().left);
    EXPECT_LE(rect.right, tabs.GetTabsRect().right);
    // The first tab's window is the one a click at its rectangle finds.
    tabs.ScrollTabs(-nMax);
    tabs.GetTabRect(0, rect);
    CPoint pt = rect.CenterPoint();
    // GetTabFromPoint maps a client point back to the index of the tab under it.
    EXPECT_EQ(0, tabs.GetTabFromPoint(pt));
}

TEST_F(TabFixture, HideSingleTabLetsTheWindowFillTheControl) {
    Make(CSPTabWnd::STYLE_3D, 300, 200);
    // Set before the first tab is added.
    tabs.HideSingleTab(TRUE);
    AddTabs(1);
    // With a single tab, the strip collapses to zero height and the tab gets an empty rectangle.
    EXPECT_EQ(0, tabs.GetTabsRect().Height());
    CRect rect;
    tabs.GetTabRect(0, rect);
    EXPECT_TRUE(rect.IsRectEmpty());
    // The window area is the control inset on every side by the border size plus one pixel. For
    // example, a border of 2 gives an inset of 3 and an area of (3, 3, 297, 197).
    const int nInset = tabs.GetTabBorderSize() + 1;
    EXPECT_EQ(CRect(nInset, nInset, 300 - nInset, 200 - nInset), tabs.GetWndArea());
    // A second tab brings the strip back.
    AddTabs(1);
    EXPECT_EQ(tabs.GetTabsHeight(), tabs.GetTabsRect().Height());
    // Hiding tab 1 leaves one visible tab, and the strip collapses again, so visible tabs are what
    // count.
    tabs.ShowTab(1, FALSE);
    EXPECT_EQ(0, tabs.GetTabsRect().Height());
}

TEST_F(TabFixture, TheCloseButtonClosesTheActiveWindow) {
    // Make's last argument asks for a close button; the next test leaves it out.
    Make(CSPTabWnd::STYLE_3D_SCROLLED, 300, 150, CSPTabWnd::LOCATION_TOP, TRUE);
    AddTabs(2);
    CRect rectClose;
    tabs.GetCloseButton()->GetWindowRect(rectClose);
    EXPECT_FALSE(rectClose.IsRectEmpty());
    ASSERT_TRUE(tabs.SetActiveTab(1));
    // The handle is saved because the window is destroyed; ::IsWindow on the saved handle then
    // reports whether it still exists.
    HWND hwnd = tabs.GetActiveWnd()->GetSafeHwnd();
    tabs.SendMessage(WM_COMMAND, MAKEWPARAM(0xFFFF, BN_CLICKED), (LPARAM)tabs.GetCloseButton()->GetSafeHwnd());
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(TabFixture, WithoutACloseButtonItTakesNoRoom) {
    Make(CSPTabWnd::STYLE_FLAT, 300, 150);
    AddTabs(2);
    CRect rectClose;
    tabs.GetCloseButton()->GetWindowRect(rectClose);
    // Without a close button the button window still exists, but its rectangle is empty.
    EXPECT_TRUE(rectClose.IsRectEmpty());
    // The flat buttons sit at the left of the strip.
    CRect rectLeft;
    tabs.GetScrollLeft()->GetWindowRect(rectLeft);
    tabs.ScreenToClient(rectLeft);
    // On a flat strip the scroll buttons sit left of the tabs.
    EXPECT_LE(rectLeft.right, tabs.GetTabsRect().left);
    EXPECT_TRUE(SPClientHooks::IsFlatTabWnd(reinterpret_cast<CSPTabWnd*>(&tabs)));
}

TEST_F(TabFixture, TheSharedScrollBarMovesTheActiveWindowAndTellsTheParent) {
    Make(CSPTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL, 400, 150);
    // A window with a horizontal scroll bar of its own.
    windows.emplace_back(new CWnd);
    CWnd* pWnd = windows.back().get();
    pWnd->CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_CHILD | WS_HSCROLL, CRect(0, 0, 50, 50), &tabs, 300);
    // The page's bar has a range of 0 to 100, a page of 10 and a position of 0.
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
    pWnd->SetScrollInfo(SB_HORZ, &si);
    tabs.AddTab(pWnd, _T("Scrolls"));
    // Adding the tab strips WS_HSCROLL from the page.
    EXPECT_EQ(0u, pWnd->GetStyle() & WS_HSCROLL);  // the strip's bar took its place
    host.notices.clear();
    CScrollBar* pBar = NULL;
    // Finds the strip's bar among the control's children by class name; if there are several, the
    // last one found is kept.
    for (CWnd* pChild = tabs.GetWindow(GW_CHILD); pChild != NULL; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        char szClass[32] = "";
        ::GetClassNameA(pChild->GetSafeHwnd(), szClass, sizeof(szClass));
        if (lstrcmpiA(szClass, "ScrollBar") == 0) pBar = (CScrollBar*)pChild;
    }
    ASSERT_NE(nullptr, pBar);
    // A thumb move to 30, sent as the bar would send it. The control must pass it on to the parent
    // as exactly one SP_WM_ON_HSCROLL with the same wParam.
    tabs.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30), (LPARAM)pBar->GetSafeHwnd());
    ASSERT_EQ(1, host.Count(SP_WM_ON_HSCROLL));
    EXPECT_EQ(MAKEWPARAM(SB_THUMBPOSITION, 30), host.notices.back().wParam);
}

TEST_F(TabFixture, TheSplitterSharesTheStripBetweenTabsAndScrollBar) {
    Make(CSPTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL, 400, 150);
    AddTabs(3);
    const CRect splitter = tabs.GetSplitterRect();
    ASSERT_FALSE(splitter.IsRectEmpty());
    const int nWidth = tabs.GetScrollBarWidth();
    const int y = splitter.CenterPoint().y;
    // Pressing on the splitter captures the mouse, so moves are tracked even off the splitter.
    tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(splitter.CenterPoint().x, y));
    EXPECT_EQ(tabs.GetSafeHwnd(), ::GetCapture());
    // Dragging 40 pixels to the left widens the bar.
    tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(splitter.left - 40, y));
    EXPECT_GT(tabs.GetScrollBarWidth(), nWidth);
    // The splitter's right edge plus the bar width stays constant. For example, a bar widened from
    // 100 to 140 moves a splitter edge at 250 to 210.
    EXPECT_EQ(tabs.GetSplitterRect().right + tabs.GetScrollBarWidth(), splitter.right + nWidth);
    // Never narrower than two scroll arrows, never over the tab strip's start.
    tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(399, y));
    EXPECT_EQ(2 * ::GetSystemMetrics(SM_CXHSCROLL), tabs.GetScrollBarWidth());
    // A drag to x = 0 stops the splitter at the strip's left edge.
    tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, y));
    EXPECT_GE(tabs.GetSplitterRect().left, tabs.GetTabsRect().left);
    // Releasing the button ends the capture.
    tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, y));
    EXPECT_NE(tabs.GetSafeHwnd(), ::GetCapture());
}

// A 3D tab window with its tabs at the top beside a flat one with its tabs
// at the bottom, shown; with TW_TABS_SCREENSHOT set, written to that BMP.
TEST(TabPicture, TwoStylesSideBySide) {
    CTabHost host;
    ASSERT_TRUE(host.CreateHost(520, 200));
    CSPTabWnd tabs3d, tabsFlat;
    // A scrolled 3D control with a close button and top tabs, beside a flat control with bottom
    // tabs, in one 520 by 200 host.
    ASSERT_TRUE(tabs3d.Create(CSPTabWnd::STYLE_3D_SCROLLED, CRect(5, 5, 255, 195), &host, 1,
                              CSPTabWnd::LOCATION_TOP, TRUE));
    ASSERT_TRUE(tabsFlat.Create(CSPTabWnd::STYLE_FLAT, CRect(265, 5, 515, 195), &host, 2,
                                CSPTabWnd::LOCATION_BOTTOM));
    std::vector<std::unique_ptr<CEdit>> edits;
    LPCTSTR labels[] = {_T("Contents"), _T("Index"), _T("Search"), _T("Favorites")};
    for (CSPTabWnd* pTabs : {&tabs3d, &tabsFlat}) {
        for (int i = 0; i < 4; i++) {
            edits.emplace_back(new CEdit);
            // Multiline edits serve as pages; each one's text names its tab, so the picture shows
            // which page is up.
            edits.back()->Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 10, 10), pTabs, 10 + i);
            CString strText;
            strText.Format(_T("The window of the tab \"%s\"."), labels[i]);
            edits.back()->SetWindowText(strText);
            pTabs->AddTab(edits.back().get(), labels[i]);
        }
    }
    tabs3d.SetActiveTab(1);
    tabsFlat.SetActiveTab(2);
    // SW_SHOWNOACTIVATE shows the host without activating it.
    host.ShowWindow(SW_SHOWNOACTIVATE);
    host.UpdateWindow();
    // Lets the pending paint messages run before the checks and the picture.
    PumpPending();
    EXPECT_TRUE(tabs3d.GetActiveWnd()->IsWindowVisible());
    EXPECT_TRUE(tabsFlat.GetActiveWnd()->IsWindowVisible());
    // Pages of inactive tabs stay hidden.
    EXPECT_FALSE(tabsFlat.GetTabWnd(1)->IsWindowVisible());
    if (const char* pszPath = getenv("TW_TABS_SCREENSHOT")) {
        EXPECT_TRUE(WriteWindowBitmap(host.GetSafeHwnd(), pszPath)) << pszPath;
    }
}

namespace {

// Dispatches the pending messages the way the application's loop does: each
// is first offered to the windows' PreTranslateMessage.
int g_nKeyPresses = 0;  // key presses the pump took from the queue

// At most 10000 messages per call, so a message that keeps reposting itself cannot hang the test.
// WM_QUIT is skipped rather than ending the loop.
void PumpCountingKeys() {
    MSG msg;
    for (int i = 0; i < 10000 && ::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE); i++) {
        if (msg.message == WM_QUIT) continue;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) g_nKeyPresses++;
        // With NULL as the stop window, the walk offers the message to msg.hwnd and each parent in
        // turn. A message any of them takes is neither translated nor dispatched.
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Pumps until the condition holds, for at most about five seconds.
template <class Condition>
bool PumpCountingUntil(Condition condition) {
    // Up to 500 rounds of a pump and a 10 ms sleep. The condition is checked once more at the end,
    // so a condition met during the last sleep still counts.
    for (int i = 0; i < 500; i++) {
        PumpCountingKeys();
        if (condition()) return true;
        ::Sleep(10);
    }
    return condition();
}

// The text of the tooltip a CSPButton made for itself.
CString ButtonTip(CSPButton* pButton) {
    HWND hwndTip = pButton->GetToolTipCtrl().GetSafeHwnd();
    // A button that made no tooltip yields an empty string.
    if (hwndTip == NULL) return CString();
    char szText[256] = "";
    TOOLINFOA ti = {};
    // An ANSI query with the version 1 size. The tool is found by the button's hwnd and uId 1, and
    // the text is copied into szText.
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    ti.hwnd = pButton->GetSafeHwnd();
    ti.uId = 1;
    ti.lpszText = szText;
    ::SendMessage(hwndTip, TTM_GETTEXTA, sizeof(szText), (LPARAM)&ti);
    return CString(szText);
}

}  // namespace

TEST_F(TabFixture, Style3ScrollButtonsHaveTipsAndAKeyStopsTheirRepeat) {
    // Twelve wide tabs in a 300-pixel scrolled control with a close button.
    Make(CSPTabWnd::STYLE_3D_SCROLLED, 300, 150, CSPTabWnd::LOCATION_TOP, TRUE);
    for (int i = 0; i < 12; i++) {
        tabs.AddTab(NewWindow(101 + (UINT)windows.size()), kWide);
    }
    EXPECT_EQ(std::string(ButtonTip(tabs.GetScrollLeft())), "Scroll Left");
    EXPECT_EQ(std::string(ButtonTip(tabs.GetScrollRight())), "Scroll Right");
    EXPECT_EQ(std::string(ButtonTip(tabs.GetCloseButton())), "Close");
    // More than 200 pixels must be scrollable, so that the 60 pixels the repeat check waits for
    // can be reached.
    ASSERT_GT(tabs.GetMaxScrollOffset(), 200);

    // Hold the right button down with the real pointer until it repeats.
    host.ShowWindow(SW_SHOW);
    // Real pointer input needs the host in the foreground.
    host.SetForegroundWindow();
    tabs.SetFocus();
    CRect rectRight;
    tabs.GetScrollRight()->GetWindowRect(rectRight);
    const CPoint ptRight = rectRight.CenterPoint();
    bool bRepeating = false;
    // Up to five tries. Each moves the real cursor to the button's centre, waits until it is
    // there, presses, and waits for the offset to reach 60, which shows the held button kept
    // scrolling.
    for (int nTry = 0; nTry < 5 && !bRepeating; nTry++) {
        ::SetCursorPos(ptRight.x, ptRight.y);
        PumpCountingUntil([&] {
            CPoint pt;
            return ::GetCursorPos(&pt) && pt == ptRight;
        });
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        bRepeating = PumpCountingUntil([&] { return tabs.GetScrollOffset() >= 60; });
        if (!bRepeating) {
            // The button is released before the next try, so each try starts with it up.
            SendMouse(MOUSEEVENTF_LEFTUP);
            PumpCountingKeys();
        }
    }
    ASSERT_TRUE(bRepeating) << "the held button did not repeat";

    // A key ends the repeat while the button is still held.
    g_nKeyPresses = 0;
    KeyEvent(VK_SHIFT, FALSE);
    KeyEvent(VK_SHIFT, TRUE);
    EXPECT_TRUE(PumpCountingUntil([&] { return g_nKeyPresses > 0; }));
    // KillTimer succeeds only if the button still has timer 1. The expectation is that the key
    // already stopped it; if not, this call stops it.
    const BOOL bStillRepeating = ::KillTimer(tabs.GetScrollRight()->GetSafeHwnd(), 1);
    // The mouse is released in either case, so no button stays down after the test.
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpCountingKeys();
    EXPECT_FALSE(bStillRepeating);
}
