// Context menus through the context-menu manager: named menus, where and to
// whom they show, the modal tracking with its ends, and the customised items
// kept for the run and from one run to the next.
#include "ctxmenu_support.h"

#include "CreationRefusal.h"
#include "SPDialog.h"
#include "SPPopupMenuBar.h"
#include "SPToolBar.h"
#include "SPRegistry.h"
#include "TestRegistry.h"

namespace ctxtest {

// Routes the test command range to the frame's recorders. Both commands and their update-UI
// requests for these ids are handled.
BEGIN_MESSAGE_MAP(CRecordingFrame, CSPFrameWnd)
    ON_COMMAND_RANGE(ID_CTX_CUT, ID_CTX_PLAIN, OnTestCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CTX_CUT, ID_CTX_PLAIN, OnUpdateTestCommand)
END_MESSAGE_MAP()

LRESULT CRecordingFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Records the wParam of each SP_WM_RESETMENU, then hands the message on unchanged.
    if (message == SP_WM_RESETMENU) resetMenus.push_back(wParam);
    return CSPFrameWnd::WindowProc(message, wParam, lParam);
}

namespace {

// A FIFO of actions, each run by one timer tick.
std::vector<std::function<void()>> g_actions;

// Kills its own timer first so each timer runs only once. The front action is copied and erased
// before it is called, so an action that queues another with RunLater does not disturb the queue.
// An empty queue does nothing.
void CALLBACK RunAction(HWND, UINT, UINT_PTR idEvent, DWORD) {
    ::KillTimer(NULL, idEvent);
    if (g_actions.empty()) return;
    std::function<void()> action = g_actions.front();
    g_actions.erase(g_actions.begin());
    action();
}

}  // namespace

// A thread timer with no window and id 0 gets a new id each call. Any message loop dispatches it,
// including the modal loop inside TrackPopupMenu. That is how an action can act on a menu while
// the tracking call blocks.
void RunLater(UINT nDelay, std::function<void()> action) {
    g_actions.push_back(action);
    ::SetTimer(NULL, 0, nDelay, RunAction);
}

namespace {

struct ContextMenuTest : ContextMenuFixture {
    void AddTestMenus() {
        // The first menu is named by a string resource; that is the "Edit menu" found below.
        ASSERT_TRUE(g_pContextMenuManager->AddMenu(IDS_CTX_EDIT_NAME, IDR_CTX_EDIT));
        ASSERT_TRUE(g_pContextMenuManager->AddMenu(_T("View menu"), IDR_CTX_VIEW));
    }
    // The profile the manager is given: a full path, as the workspace gives.
    static CString ProfilePath() { return SPGetRegPath(_T("ContextMenuProfile")); }
    // The active popup's "Tools" item at iItem opens its submenu with the
    // resource's items, and the submenu's command reaches the frame.
    void ExpectToolsSubMenuOpensAndRuns(int iItem) {
        CSPPopupMenu* pMenu = ActivePopup();
        ASSERT_NE(nullptr, pMenu);
        CSPPopupMenuBar* pBar = pMenu->GetMenuBar();
        ASSERT_TRUE(pBar->OpenSubMenu(iItem));
        CSPPopupMenu* pSub = pBar->GetOpenSubMenu();
        ASSERT_NE(nullptr, pSub);
        EXPECT_EQ((std::vector<UINT>{ID_CTX_SPELL, 0, ID_CTX_COUNT}), Ids(pSub));
        frame->commands.clear();
        pSub->GetMenuBar()->SendMenuCommand(ID_CTX_COUNT);
        PumpPending();
        EXPECT_EQ(std::vector<UINT>{ID_CTX_COUNT}, frame->commands);
        EXPECT_EQ(nullptr, ActivePopup()) << "the whole chain closed";
    }
};

TEST_F(ContextMenuTest, MenusByNameAndId) {
    AddTestMenus();
    // 0x7FFF is used as an id with no menu resource.
    EXPECT_FALSE(g_pContextMenuManager->AddMenu(_T("Missing"), 0x7FFF)) << "a resource that cannot be loaded";
    EXPECT_TRUE(g_pContextMenuManager->AddMenu(_T("No sub-menu"), IDR_CTX_NOSUB));
    // The menu was added, but its resource has no popup, so there is nothing to show.
    EXPECT_FALSE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_NOSUB, 100, 100, frame)) << "nothing to show";
    EXPECT_FALSE(g_pContextMenuManager->ShowPopupMenu(0x7FFF, 100, 100, frame)) << "an id without menu";
    {
        // The refused popup has deleted itself: nothing is shown or left.
        CCreationRefusal refusal(RUNTIME_CLASS(CSPPopupMenu), 1);
        EXPECT_FALSE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_EDIT, 100, 100, frame)) << "a refused window";
        EXPECT_EQ(1, refusal.Refused());
    }
    EXPECT_EQ(nullptr, ActivePopup());

    CStringList names;
    names.AddTail(_T("stale"));
    // "stale" is gone afterwards, and the three names are those of the menus added. GetMenuNames
    // therefore replaces the list instead of adding to it.
    g_pContextMenuManager->GetMenuNames(names);
    EXPECT_EQ(3, names.GetCount());
    EXPECT_NE(nullptr, names.Find(_T("Edit menu")));

    // Preset to 99 so that both the found id and the 0 for an unknown name prove a write.
    UINT uiResId = 99;
    EXPECT_EQ(g_pContextMenuManager->GetMenuByName(_T("View menu"), &uiResId),
              g_pContextMenuManager->GetMenuById(IDR_CTX_VIEW));
    EXPECT_EQ((UINT)IDR_CTX_VIEW, uiResId);
    EXPECT_EQ(nullptr, g_pContextMenuManager->GetMenuByName(_T("Unknown"), &uiResId));
    EXPECT_EQ(0u, uiResId);

    // The tear-off mark of the resource got an id of the range.
    CString strText;
    // Item 4 of the edit popup is its "Tools" submenu. ParseTearOffTag returns the tear-off id
    // given to it and strips the tag from the text.
    CMenu::FromHandle(::GetSubMenu(g_pContextMenuManager->GetMenuById(IDR_CTX_EDIT), 0))
        ->GetMenuString(4, strText, MF_BYPOSITION);
    EXPECT_EQ(kTearOffFirst, g_pTearOffMenuManager->ParseTearOffTag(strText));
    EXPECT_EQ(CString(_T("&Tools")), strText);
}

TEST_F(ContextMenuTest, PlacementOwnerAndOnePopupAtATime) {
    AddTestMenus();
    // A child window as owner: the corner is its own, the commands go to
    // its top-level frame.
    CWnd child;
    ASSERT_TRUE(child.Create(_T("STATIC"), _T(""), WS_CHILD | WS_VISIBLE, CRect(30, 40, 200, 200), frame, 7));
    // -1, -1 places the popup 5 pixels right of and below the owner's client corner.
    ASSERT_TRUE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_EDIT, -1, -1, &child));
    CSPPopupMenu* pFirst = ActivePopup();
    ASSERT_NE(nullptr, pFirst);
    CPoint ptCorner(0, 0);
    child.ClientToScreen(&ptCorner);
    CRect rect;
    pFirst->GetWindowRect(rect);
    EXPECT_EQ(ptCorner + CPoint(5, 5), rect.TopLeft());
    EXPECT_EQ(pFirst->GetOwner(), (CWnd*)frame);
    // 0 stands for a separator and (UINT)-1 for the submenu item.
    EXPECT_EQ((std::vector<UINT>{ID_CTX_CUT, ID_CTX_COPY, ID_CTX_PASTE, 0, (UINT)-1}), Ids(pFirst));

    // A second popup closes the first; the manager's menus outlive both.
    const HWND hwndFirst = pFirst->GetSafeHwnd();
    ASSERT_TRUE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_VIEW, 300, 200, frame));
    PumpPending();
    EXPECT_FALSE(::IsWindow(hwndFirst));
    CSPPopupMenu* pSecond = ActivePopup();
    ASSERT_NE(nullptr, pSecond);
    pSecond->GetWindowRect(rect);
    EXPECT_EQ(CPoint(300, 200), rect.TopLeft());
    // Down selects the first item of the view menu and Return chooses it. The chosen command is
    // sent to the frame.
    pSecond->SendMessage(WM_KEYDOWN, VK_DOWN);
    pSecond->SendMessage(WM_KEYDOWN, VK_RETURN);
    PumpPending();
    EXPECT_EQ(nullptr, ActivePopup());
    EXPECT_EQ((std::vector<UINT>{ID_CTX_ZOOM}), frame->commands);
    EXPECT_TRUE(::IsMenu(g_pContextMenuManager->GetMenuById(IDR_CTX_EDIT)));
    EXPECT_TRUE(::IsMenu(g_pContextMenuManager->GetMenuById(IDR_CTX_VIEW)));
}

TEST_F(ContextMenuTest, DialogOwnerIsRefusedUnlessItTakesTheMessages) {
    AddTestMenus();
    // The dialog object is constructed but never created as a window.
    CSPDialog dialog;
    HMENU hView = ::GetSubMenu(g_pContextMenuManager->GetMenuById(IDR_CTX_VIEW), 0);
    EXPECT_EQ(nullptr, g_pContextMenuManager->ShowPopupMenu(hView, 10, 10, &dialog, FALSE));
}

// The four ways a tracked menu is ended in the test below.
enum TrackEnd { EndEscape, EndDeactivate, EndItem, EndQuit };

TEST_F(ContextMenuTest, TrackingReturnsTheChoiceOrNothing) {
    AddTestMenus();
    const struct {
        TrackEnd nEnd;
        UINT uiExpected;
    } cases[] = {{EndEscape, 0}, {EndDeactivate, 0}, {EndItem, ID_CTX_FIT}, {EndQuit, 0}};
    HMENU hView = ::GetSubMenu(g_pContextMenuManager->GetMenuById(IDR_CTX_VIEW), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.nEnd);
        HWND hwndSeen = NULL;
        // Runs inside TrackPopupMenu's loop, while c and hwndSeen captured by reference are still
        // alive. It ends the tracking in the way the case names.
        RunLater(50, [&] {
            CSPPopupMenu* pMenu = ActivePopup();
            if (pMenu == NULL) return;
            hwndSeen = pMenu->GetSafeHwnd();
            EXPECT_TRUE(pMenu->IsTrackMode());
            switch (c.nEnd) {
            case EndEscape: pMenu->PostMessage(WM_KEYDOWN, VK_ESCAPE); break;
            case EndDeactivate: pMenu->PostMessage(WM_ACTIVATEAPP, FALSE); break;
            case EndItem:
                // Two Downs pass the first item and choose the second, ID_CTX_FIT.
                pMenu->SendMessage(WM_KEYDOWN, VK_DOWN);
                pMenu->SendMessage(WM_KEYDOWN, VK_DOWN);
                pMenu->SendMessage(WM_KEYDOWN, VK_RETURN);
                break;
            case EndQuit: ::PostQuitMessage(9); break;
            }
        });
        frame->commands.clear();
        EXPECT_EQ(c.uiExpected, g_pContextMenuManager->TrackPopupMenu(hView, 200, 150, frame));
        // Shows that the action found a popup, so the tracking really ran.
        EXPECT_NE((HWND)NULL, hwndSeen);
        EXPECT_FALSE(::IsWindow(hwndSeen));
        EXPECT_FALSE(g_pContextMenuManager->IsTracking());
        if (c.nEnd == EndQuit) {
            MSG msg;
            // Tracking ends on the quit message and posts it again for the outer loop. It is
            // removed here so the test's own loop keeps running.
            ASSERT_TRUE(::PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request is posted again";
            EXPECT_EQ(9u, msg.wParam);
        }
        PumpPending();
        EXPECT_TRUE(frame->commands.empty()) << "a tracked choice is returned, not sent";
        EXPECT_TRUE(::IsMenu(hView));
    }
}

// The items of a menu follow the window its commands go to in the idle
// update: a command no window handles is greyed in a shown menu. A menu
// whose choice a tracker waits for (a control's menu: the control owns it)
// keeps its items as the control left them, and its command can be chosen.
TEST_F(ContextMenuTest, ATrackedMenuKeepsItsItemsThroughTheIdleUpdate) {
    // A command id the test frame has no handler for.
    const UINT uiUnhandled = 0x7E01;
    auto makeMenu = [&] {
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, uiUnhandled, "&Unhandled");
        return hMenu;
    };
    HMENU hShown = makeMenu();
    CSPPopupMenu* pShown = g_pContextMenuManager->ShowPopupMenu(hShown, 200, 150, frame, TRUE);
    ASSERT_NE(nullptr, pShown);
    PumpPending();
    // Runs the idle command update once, which greys the item that no window handles.
    AfxGetThread()->OnIdle(0);
    EXPECT_TRUE(pShown->GetMenuItem(0)->m_nStyle & TBBS_DISABLED) << "no window handles it";
    pShown->SendMessage(WM_CLOSE);
    PumpPending();

    CWnd control;
    // A button child as the tracking owner.
    ASSERT_TRUE(control.CreateEx(0, "BUTTON", "Menu", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), frame, 55));
    HMENU hTracked = makeMenu();
    // Starts TRUE so the check also fails if the action never ran.
    BOOL bDisabledWhileTracked = TRUE;
    RunLater(50, [&] {
        CSPPopupMenu* pMenu = ActivePopup();
        if (pMenu == NULL) return;
        AfxGetThread()->OnIdle(0);
        bDisabledWhileTracked = (pMenu->GetMenuItem(0)->m_nStyle & TBBS_DISABLED) != 0;
        // Escape ends the tracking, so a greyed item fails the test instead of hanging it.
        if (bDisabledWhileTracked) {
            pMenu->SendMessage(WM_KEYDOWN, VK_ESCAPE);
            return;
        }
        // Home selects the first and only item, and Return chooses it.
        pMenu->SendMessage(WM_KEYDOWN, VK_HOME);
        pMenu->SendMessage(WM_KEYDOWN, VK_RETURN);
    });
    EXPECT_EQ(uiUnhandled, g_pContextMenuManager->TrackPopupMenu(hTracked, 200, 150, &control));
    EXPECT_FALSE(bDisabledWhileTracked);
    control.DestroyWindow();
    ::DestroyMenu(hTracked);
    ::DestroyMenu(hShown);
}

TEST_F(ContextMenuTest, CustomisedItemsForTheRunAndAcrossManagers) {
    AddTestMenus();
    HMENU hEdit = ::GetSubMenu(g_pContextMenuManager->GetMenuById(IDR_CTX_EDIT), 0);
    // Customises the edit popup so that its first item, Cut, goes away, as the expected ids show.
    // "Tools" moves to position 3.
    CustomiseContextMenu(hEdit, 0);
    ASSERT_TRUE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_EDIT, 100, 100, frame));
    EXPECT_EQ((std::vector<UINT>{ID_CTX_COPY, ID_CTX_PASTE, 0, (UINT)-1}), Ids(ActivePopup()));
    ExpectToolsSubMenuOpensAndRuns(3);
    // Writes the customised items under the profile path, where the new manager below reads them
    // back.
    ASSERT_TRUE(g_pContextMenuManager->SaveState(ProfilePath()));

    // Reset: the resource's items again for the run, the stored ones stay.
    ASSERT_TRUE(g_pContextMenuManager->ResetState());
    ASSERT_TRUE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_EDIT, 100, 100, frame));
    EXPECT_EQ((std::vector<UINT>{ID_CTX_CUT, ID_CTX_COPY, ID_CTX_PASTE, 0, (UINT)-1}), Ids(ActivePopup()));
    ActivePopup()->DestroyWindow();

    // A new manager, as in the next run, finds the customised items; the
    // uncustomised menu comes as its resource has it.
    delete g_pContextMenuManager;
    // The new manager takes the place of g_pContextMenuManager, as the calls that follow rely on,
    // so the result of new is not kept.
    new CSPContextMenuManager;
    AddTestMenus();
    ASSERT_TRUE(g_pContextMenuManager->LoadState(ProfilePath()));
    ASSERT_TRUE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_EDIT, 100, 100, frame));
    EXPECT_EQ((std::vector<UINT>{ID_CTX_COPY, ID_CTX_PASTE, 0, (UINT)-1}), Ids(ActivePopup()));
    ExpectToolsSubMenuOpensAndRuns(3);
    ASSERT_TRUE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_EDIT, 100, 100, frame));
    ASSERT_TRUE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_VIEW, 100, 100, frame));
    EXPECT_EQ((std::vector<UINT>{ID_CTX_ZOOM, ID_CTX_FIT}), Ids(ActivePopup()));
    ActivePopup()->DestroyWindow();
    // Clears the run's customised items before the stored tree is deleted, leaving no state for
    // later tests.
    g_pContextMenuManager->ResetState();
    DeleteRegTree((LPCSTR)(ProfilePath()));
}

TEST_F(ContextMenuTest, UnwritableTemporaryFolderLeavesMenusWorking) {
    AddTestMenus();
    // A folder that cannot be written, used for the temporary state of the popup bars.
    CSPTempStateStore::s_strFolder = _T("Z:\\no\\such\\folder\\");
    HMENU hEdit = ::GetSubMenu(g_pContextMenuManager->GetMenuById(IDR_CTX_EDIT), 0);
    CSPPopupMenuBar bar;
    ASSERT_TRUE(bar.Create(CWnd::GetDesktopWindow(), WS_CHILD, 0xE800));
    // The bar holds the edit popup's items, and its first button is removed as a customisation
    // would do.
    ASSERT_TRUE(bar.ImportFromMenu(hEdit, TRUE));
    ASSERT_TRUE(bar.RemoveButton(0));
    // The state is keyed by the menu handle. Saving fails and returns FALSE.
    EXPECT_FALSE(spTempStateStore.SaveState((UINT)(UINT_PTR)hEdit, &bar));
    bar.DestroyWindow();
    CSPTempStateStore::s_strFolder.Empty();
    // The failed save left no customisation behind, so the resource's items are shown.
    ASSERT_TRUE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_EDIT, 100, 100, frame));
    EXPECT_EQ((std::vector<UINT>{ID_CTX_CUT, ID_CTX_COPY, ID_CTX_PASTE, 0, (UINT)-1}), Ids(ActivePopup()));
}

TEST_F(ContextMenuTest, DamagedOrForeignStateGivesTheResourceItems) {
    AddTestMenus();
    HMENU hEdit = ::GetSubMenu(g_pContextMenuManager->GetMenuById(IDR_CTX_EDIT), 0);
    CustomiseContextMenu(hEdit, 0);
    ASSERT_TRUE(g_pContextMenuManager->SaveState(ProfilePath()));
    g_pContextMenuManager->ResetState();

    // The stored items, cut short or another class's record. Only the
    // customised menu has a state.
    CString strKey, strViewKey;
    // The stored record of a menu lives under the profile path, then "SToolBar-0", then the
    // resource id in hex.
    strKey.Format(_T("%sSToolBar-0%x"), (LPCTSTR)ProfilePath(), IDR_CTX_EDIT);
    strViewKey.Format(_T("%sSToolBar-0%x"), (LPCTSTR)ProfilePath(), IDR_CTX_VIEW);
    ASSERT_TRUE(RegKeyExists((LPCSTR)strKey));
    EXPECT_FALSE(RegKeyExists((LPCSTR)strViewKey));
    const std::vector<std::vector<BYTE>> damages = {
        {0x02, 0x00}, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00, 'C', 'O', 'b', 'L', 'i', 's', 't'}};
    // Each damaged record replaces the stored "Buttons" value before a fresh manager loads the
    // profile. LoadState's result is not checked; only the fallback to the resource's items is.
    for (const auto& damage : damages) {
        ASSERT_TRUE(WriteRegRaw((LPCSTR)strKey, "Buttons", damage));
        delete g_pContextMenuManager;
        new CSPContextMenuManager;
        AddTestMenus();
        g_pContextMenuManager->LoadState(ProfilePath());
        ASSERT_TRUE(g_pContextMenuManager->ShowPopupMenu(IDR_CTX_EDIT, 100, 100, frame));
        EXPECT_EQ((std::vector<UINT>{ID_CTX_CUT, ID_CTX_COPY, ID_CTX_PASTE, 0, (UINT)-1}), Ids(ActivePopup()));
        ActivePopup()->DestroyWindow();
        g_pContextMenuManager->ResetState();
    }
    // Removes the profile so later tests start without stored items.
    DeleteRegTree((LPCSTR)(ProfilePath()));
}

}  // namespace

}  // namespace ctxtest
