// The tabbed toolbar: its size follows the widest embedded toolbar, no
// gripper inside, and dragged buttons open the tab under the cursor in
// customise mode.
#include "afxwin.h"
#include "afxole.h"

#include <gtest/gtest.h>

#include <memory>

#include "MessagePump.h"
#include "SPTabbedToolbar.h"
#include "ScriptedDragDrop.h"
#include "WindowPicture.h"
#include "outlook_res.h"
#include "outlook_support.h"

using namespace outlooktest;

namespace {

// Fixture with one tabbed toolbar and two plain toolbars on the host window. Each test calls Open
// first, then embeds the plain toolbars as tabs with AddTab.
class TabbedTest : public HostTest {
protected:
    CSPTabbedToolbar tabbed;
    CSPToolBar wide, narrow;

    // Customise mode is set through the class, not an instance, so it is switched off here and the
    // next test starts outside it. The handle check skips any window that Open never got to
    // create.
    void TearDown() override {
        CSPToolBar::SetCustomizeMode(FALSE);
        for (CWnd* pWnd : {(CWnd*)&wide, (CWnd*)&narrow, (CWnd*)&tabbed})
            if (pWnd->GetSafeHwnd() != NULL) pWnd->DestroyWindow();
        HostTest::TearDown();
        CSPToolBar::ResetAllImages();
    }
    // The tabbed toolbar gets id 1, wide gets 2 and narrow gets 3. Each toolbar's window text
    // later becomes its tab label. A failed ASSERT here returns only from Open, so callers carry
    // on after a failure.
    void Open(DWORD dwSPBarStyle) {
        ASSERT_TRUE(tabbed.CreateEx(&host, WS_CHILD | WS_VISIBLE | CBRS_TOP, 1, dwSPBarStyle));
        ASSERT_TRUE(wide.Create(&host, WS_CHILD | WS_VISIBLE | CBRS_TOP, 2));
        ASSERT_TRUE(wide.LoadToolBar(IDR_BAR_WIDE));
        wide.SetWindowText(_T("Standard"));
        ASSERT_TRUE(narrow.Create(&host, WS_CHILD | WS_VISIBLE | CBRS_TOP, 3));
        ASSERT_TRUE(narrow.LoadToolBar(IDR_BAR_NARROW));
        narrow.SetWindowText(_T("Navigation"));
    }
    // Uses the window rectangle, so the size includes the non-client area.
    static CSize WindowSize(CWnd& wnd) {
        CRect rect;
        wnd.GetWindowRect(rect);
        return rect.Size();
    }
    // The wide toolbar has the length of its buttons, and the tab window
    // holds it.
    void ExpectTheTabsFitTheWideToolbar() {
        CSPTabWnd* pTabs = tabbed.GetTabWnd();
        EXPECT_EQ(wide.CalcFixedLayout(FALSE, TRUE).cx, WindowSize(wide).cx);
        // The tab window adds one border on each side of the toolbar: a 200-wide toolbar with a
        // border of 2 needs a tab window 204 wide.
        EXPECT_EQ(WindowSize(wide).cx + 2 * pTabs->GetTabBorderSize(), WindowSize(*pTabs).cx);
    }
};

// Open(0) leaves out SPCBRS_FLOAT, so the tabbed toolbar is created without a gripper.
TEST_F(TabbedTest, GrowsToTheWidestToolbarWithoutGrippersInside) {
    Open(0);
    EXPECT_FALSE(tabbed.GetControlBarStyle() & CBRS_GRIPPER);
    ASSERT_TRUE(tabbed.AddTab(&narrow, TRUE, TRUE));
    CSPTabWnd* pTabs = tabbed.GetTabWnd();
    // Width with only the narrow toolbar inside, used as the baseline to show growth once wide is
    // added.
    const int nNarrowTabs = WindowSize(*pTabs).cx;
    EXPECT_EQ(&narrow, pTabs->GetActiveWnd());

    ASSERT_TRUE(tabbed.AddTab(&wide, TRUE, FALSE));
    EXPECT_EQ(&narrow, pTabs->GetActiveWnd());  // not asked to activate
    const CSize sizeWide = WindowSize(wide);
    EXPECT_GT(sizeWide.cx, WindowSize(narrow).cx);
    const CSize sizeTabs = WindowSize(*pTabs);
    EXPECT_GT(sizeTabs.cx, nNarrowTabs);
    EXPECT_EQ(sizeWide.cx + 2 * pTabs->GetTabBorderSize(), sizeTabs.cx);
    // Height is the taller toolbar plus the tab strip, a border on each side and 2 more pixels.
    EXPECT_EQ(std::max<int>(sizeWide.cy, WindowSize(narrow).cy) + pTabs->GetTabsHeight() +
                  2 * pTabs->GetTabBorderSize() + 2,
              sizeTabs.cy);
    // The bar's own fixed layout must hold the whole tab window.
    const CSize sizeBar = tabbed.CalcFixedLayout(FALSE, TRUE);
    EXPECT_GE(sizeBar.cx, sizeTabs.cx);
    EXPECT_GE(sizeBar.cy, sizeTabs.cy);

    // Embedding reparents both toolbars to the tab window and strips their grippers.
    for (CSPToolBar* pBar : {&wide, &narrow}) {
        EXPECT_EQ(pTabs, pBar->GetParent());
        EXPECT_FALSE(pBar->GetControlBarStyle() & CBRS_GRIPPER);
    }
    CString strLabel;
    // Tabs keep insertion order: narrow is 0 and wide is 1.
    pTabs->GetTabLabel(1, strLabel);
    EXPECT_EQ(CString(_T("Standard")), strLabel);

    EXPECT_TRUE(pTabs->SetActiveTab(1));
    EXPECT_TRUE(wide.IsWindowVisible());
    EXPECT_FALSE(narrow.IsWindowVisible());

    // Screenshot only when the variable is set. The bar is sized to its layout and the host to
    // that plus a margin. A full repaint of children and frames follows, and pending messages are
    // pumped so painting finishes before capture.
    if (const char* pszPath = getenv("TW_TABBED_SCREENSHOT")) {
        const CSize size = tabbed.CalcFixedLayout(FALSE, TRUE);
        tabbed.SetWindowPos(NULL, 10, 10, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        host.SetWindowPos(NULL, 0, 0, size.cx + 40, size.cy + 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        host.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        PumpPending();
        EXPECT_TRUE(WriteWindowBitmap(host.GetSafeHwnd(), pszPath, TRUE)) << pszPath;
    }
}

// A tabbed toolbar that was never created has no tab window, so AddTab on it returns FALSE.
TEST_F(TabbedTest, CanFloatFlagGivesTheGripperAndNoTabWindowMeansNoTab) {
    Open(SPCBRS_FLOAT);
    CSPTabbedToolbar unborn;
    EXPECT_FALSE(unborn.AddTab(&narrow));
    EXPECT_TRUE(tabbed.GetControlBarStyle() & CBRS_GRIPPER);
    EXPECT_TRUE(tabbed.AddTab(&wide));
    // The float flag puts a gripper on the tabbed toolbar only, never on the toolbar it embeds.
    EXPECT_FALSE(wide.GetControlBarStyle() & CBRS_GRIPPER);
}

// OLE is initialised before the base SetUp and released after the base TearDown. Every window,
// with its drop target registration, therefore lives inside the OLE session.
class TabbedDropTest : public TabbedTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
        TabbedTest::SetUp();
    }
    void TearDown() override {
        TabbedTest::TearDown();
        ::OleUninitialize();
    }
};

TEST_F(TabbedDropTest, DraggedButtonsOpenTheTabUnderTheCursorInCustomiseMode) {
    Open(0);
    ASSERT_TRUE(tabbed.AddTab(&narrow, TRUE, TRUE));
    ASSERT_TRUE(tabbed.AddTab(&wide, TRUE, FALSE));
    CSPTabWnd* pTabs = tabbed.GetTabWnd();
    CRect rectTab;
    // The tab rectangle is in the tab window's client coordinates, the same space that OnDragOver
    // and OnDragEnter take.
    ASSERT_TRUE(pTabs->GetTabRect(1, rectTab));
    const CPoint ptTab = rectTab.CenterPoint();

    CSPToolbarButton button(105, -1, _T("Export"));
    COleDataSource source;
    // PrepareDrag puts the button's own format into source, unlike the plain text source below.
    ASSERT_TRUE(button.PrepareDrag(source));
    COleDataSource text;
    // 8 bytes hold "text" and its terminator. CacheGlobalData gives the handle to the data source,
    // so it is not freed here.
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 8);
    lstrcpyA((char*)::GlobalLock(hText), "text");
    ::GlobalUnlock(hText);
    text.CacheGlobalData(CF_TEXT, hText);

    COleDataObject buttonData, textData;
    // FALSE means the wrappers do not release the data objects; the COleDataSource instances keep
    // owning them.
    buttonData.Attach(source.GetDataObject(), FALSE);
    textData.Attach(text.GetDataObject(), FALSE);

    // Over another parent the tab window takes nothing.
    CSPTabWnd loose;
    // This tab window's parent is the host, not a tabbed toolbar, so even button data at a tab's
    // point is refused.
    ASSERT_TRUE(loose.Create(CSPTabWnd::STYLE_3D, CRect(0, 0, 100, 60), &host, 77));
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, loose.OnDragOver(&buttonData, 0, ptTab));
    // Any tab window is a drop target while it exists.
    EXPECT_TRUE(loose.GetDropTarget().IsRegistered());

    // Customise mode is static and on from here. Text is still refused and leaves tab 0 active.
    // Button data answers MOVE and opens tab 1; with Ctrl held it answers COPY.
    CSPToolBar::SetCustomizeMode(TRUE);
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, pTabs->OnDragOver(&textData, 0, ptTab));
    EXPECT_EQ(0, pTabs->GetActiveTab());
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_MOVE, pTabs->OnDragOver(&buttonData, 0, ptTab));
    EXPECT_EQ(1, pTabs->GetActiveTab());
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_COPY, pTabs->OnDragOver(&buttonData, MK_CONTROL, ptTab));
    // Tab 0 is reactivated first to show that OnDragEnter opens the tab as OnDragOver does.
    ASSERT_TRUE(pTabs->SetActiveTab(0));
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_COPY, pTabs->OnDragEnter(&buttonData, MK_CONTROL, ptTab));
    EXPECT_EQ(1, pTabs->GetActiveTab());
    loose.DestroyWindow();
    // Destroying the window revokes its registration.
    EXPECT_FALSE(loose.GetDropTarget().IsRegistered());

    // The button then lands on the toolbar the tab opened.
    const int nButtons = wide.GetCount();
    // The point is in wide's client coordinates, over its first button, and is used for both enter
    // and drop.
    const CPoint ptBar = wide.GetButton(0)->Rect().CenterPoint();
    // Enter must accept the data before OnDrop is tried.
    ASSERT_NE((DROPEFFECT)DROPEFFECT_NONE, wide.OnDragEnter(source.GetDataObject(), 0, ptBar));
    EXPECT_TRUE(wide.OnDrop(source.GetDataObject(), DROPEFFECT_COPY, ptBar));
    EXPECT_EQ(nButtons + 1, wide.GetCount());
    // The drop added nothing to the inactive toolbar.
    EXPECT_EQ(narrow.GetCount(), 2);
    // The toolbar grew by the button, and the tabbed toolbar with it.
    ExpectTheTabsFitTheWideToolbar();
}

// A button dragged out of a toolbar in a tab goes: the toolbar shrinks by
// it, and the tabbed toolbar with it.
TEST_F(TabbedDropTest, AButtonDraggedOutShrinksTheTabbedToolbar) {
    // Wide is the active tab, so its buttons are shown and can be dragged.
    Open(0);
    ASSERT_TRUE(tabbed.AddTab(&narrow, TRUE, FALSE));
    ASSERT_TRUE(tabbed.AddTab(&wide, TRUE, TRUE));
    CSPTabWnd* pTabs = tabbed.GetTabWnd();
    const CSize sizeBefore = WindowSize(*pTabs);
    CSPToolBar::SetCustomizeMode(TRUE);
    const int nButtons = wide.GetCount();
    {
        // The drag leaves the bar and ends over no bar.
        ScriptedDragDrop drag([](COleDataSource&) -> DROPEFFECT {
            ::SetCursorPos(5000, 5000);
            // The cursor is sent far off-screen and no effect is reported; the asserts after the
            // scope expect the button gone from wide.
            return DROPEFFECT_NONE;
        });
        const CPoint pt = wide.GetButton(0)->Rect().CenterPoint();
        // In customise mode a left button press on a button starts the drag. The pump runs it, and
        // the scope end destroys the script before the checks.
        wide.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        PumpPending();
    }
    ASSERT_EQ(nButtons - 1, wide.GetCount());
    // The toolbar is now narrower than the old tab window's inside.
    EXPECT_LT(WindowSize(wide).cx, sizeBefore.cx - 2 * pTabs->GetTabBorderSize());
    ExpectTheTabsFitTheWideToolbar();
}

TEST_F(TabbedDropTest, TheStripIsAnOleDropTargetThatOpensTabsAndTakesNoDrop) {
    Open(0);
    ASSERT_TRUE(tabbed.AddTab(&narrow, TRUE, TRUE));
    ASSERT_TRUE(tabbed.AddTab(&wide, TRUE, FALSE));
    CSPTabWnd* pTabs = tabbed.GetTabWnd();
    // The tab window registered itself with OLE: a second target is refused.
    COleDropTarget other;
    // The handle already has a target, so registering a second one fails and other stays
    // unregistered.
    EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, ::RegisterDragDrop(pTabs->GetSafeHwnd(), &other));
    EXPECT_TRUE(pTabs->GetDropTarget().IsRegistered());
    EXPECT_EQ(pTabs, pTabs->GetDropTarget().GetOwner());

    // OLE's calls, in screen coordinates, reach the tab window in its own.
    IDropTarget* pTarget = &pTabs->GetDropTarget();
    CRect rectTab;
    ASSERT_TRUE(pTabs->GetTabRect(1, rectTab));
    pTabs->ClientToScreen(rectTab);
    // OLE hands over screen points as POINTL.
    const POINTL pt = {rectTab.CenterPoint().x, rectTab.CenterPoint().y};
    CSPToolbarButton button(105, -1, _T("Export"));
    COleDataSource source;
    ASSERT_TRUE(button.PrepareDrag(source));
    // The effect is in and out: the allowed effects go in and the answer comes back, so it is
    // reset before every call.
    DWORD dwEffect = DROPEFFECT_MOVE | DROPEFFECT_COPY;

    // Outside customise mode a button is refused and no tab opens.
    EXPECT_EQ(S_OK, pTarget->DragEnter(source.GetDataObject(), 0, pt, &dwEffect));
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, dwEffect);
    EXPECT_EQ(0, pTabs->GetActiveTab());
    // Ends the refused drag so that a fresh DragEnter follows.
    EXPECT_EQ(S_OK, pTarget->DragLeave());

    CSPToolBar::SetCustomizeMode(TRUE);
    dwEffect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, pTarget->DragEnter(source.GetDataObject(), MK_CONTROL, pt, &dwEffect));
    EXPECT_EQ((DWORD)DROPEFFECT_COPY, dwEffect);
    EXPECT_EQ(1, pTabs->GetActiveTab());
    dwEffect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    // DragOver takes no data object; it answers from the data kept at DragEnter. Without Ctrl the
    // answer is MOVE.
    EXPECT_EQ(S_OK, pTarget->DragOver(0, pt, &dwEffect));
    EXPECT_EQ((DWORD)DROPEFFECT_MOVE, dwEffect);
    // The strip only opens tabs: the drop itself lands nowhere.
    dwEffect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, pTarget->Drop(source.GetDataObject(), 0, pt, &dwEffect));
    // Drop succeeds as a call but reports no effect.
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, dwEffect);
    EXPECT_EQ(wide.GetCount(), 6);  // nothing landed
    // After the drop the target holds no data: a move answers nothing.
    dwEffect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    // The data kept from DragEnter is gone after the drop, so a further move gets NONE.
    EXPECT_EQ(S_OK, pTarget->DragOver(0, pt, &dwEffect));
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, dwEffect);
}

}  // namespace
