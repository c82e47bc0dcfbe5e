// The menu button's hold on its menu: tear-off ids taken and released with
// the tear-off manager and kept through menu handles, the popup's commands
// going to the button's own window, and a popup that is sending its command
// staying open when the button is cancelled.
#include "afxwin.h"
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MessagePump.h"
#include "SPColorMenuButton.h"
#include "SPFrameWnd.h"
#include "SPPopupMenu.h"
#include "menubar_support.h"
#include "SPTearOffManager.h"
#include "SPToolBar.h"
#include "SPToolbarMenuButton.h"

namespace {

enum { IDB_FIRST = 701, IDB_SECOND = 702, IDB_TEAR_FIRST = 900, IDB_TEAR_LAST = 902 };

// A submenu item text carrying a tear-off tag.
CString Tagged(UINT uiId, LPCTSTR lpszText) {
    CString str;
    str.Format("%c%u%c%s", CSPTearOffManager::s_chTagMark, uiId, CSPTearOffManager::s_chTagMark, lpszText);
    return str;
}

HMENU MakeMenuWithTearOff(UINT uiTearOff) {
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, IDB_SECOND, "&Second");
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, IDB_FIRST, "&First");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hSub, Tagged(uiTearOff, "&Tools"));
    return hMenu;
}

// Ids are held while a button holds them: the manager hands out an id a
// button holds only once every holder let go; menu handles keep the tags.
TEST(MenuButtonTearOff, IdsAreHeldWhileAButtonHoldsThem) {
    CSPTearOffManager manager;
    ASSERT_TRUE(manager.Initialize("Section", IDB_TEAR_FIRST, IDB_TEAR_LAST));

    struct Case {
        const char* what;
        int nHolders;  // buttons holding the first id
    } const cases[] = {{"one button", 1}, {"a button and its copy", 2}};
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CSPToolbarMenuButton>> holders;
        holders.emplace_back(new CSPToolbarMenuButton(0, NULL, -1, "Menu"));
        holders[0]->SetTearOff(IDB_TEAR_FIRST);
        while ((int)holders.size() < c.nHolders) holders.emplace_back(new CSPToolbarMenuButton(*holders[0]));
        EXPECT_EQ((UINT)c.nHolders, manager.GetUseCount(IDB_TEAR_FIRST)) << c.what;
        const UINT uiFree = manager.GetFreeTearOffId();
        EXPECT_EQ((UINT)IDB_TEAR_FIRST + 1, uiFree) << c.what << ": the held id is not handed out";
        manager.SetInUse(uiFree, FALSE);
        while (holders.size() > 1) holders.pop_back();
        EXPECT_EQ(1u, manager.GetUseCount(IDB_TEAR_FIRST)) << c.what;
        holders.clear();
        EXPECT_EQ(0u, manager.GetUseCount(IDB_TEAR_FIRST)) << c.what << ": released with the button";
    }

    // A colour button made up on the stack and copied into a bar, as bars
    // are filled: the copy holds the id once the first button is gone.
    {
        std::unique_ptr<CSPColorMenuButton> pCopy(new CSPColorMenuButton);
        {
            CSPColorMenuButton configured(IDB_FIRST, "Colour");
            configured.EnableTearOff(IDB_TEAR_FIRST, 2, 3);
            EXPECT_EQ(1u, manager.GetUseCount(IDB_TEAR_FIRST)) << "a colour button takes its id";
            pCopy->CopyFrom(configured);
        }
        EXPECT_EQ((UINT)IDB_TEAR_FIRST, pCopy->GetTearOffID());
        EXPECT_EQ(1u, manager.GetUseCount(IDB_TEAR_FIRST)) << "the copy still holds it";
        EXPECT_EQ((UINT)IDB_TEAR_FIRST + 1, manager.GetFreeTearOffId());
        manager.SetInUse(IDB_TEAR_FIRST + 1, FALSE);
        pCopy->EnableTearOff(0);
        EXPECT_EQ(0u, manager.GetUseCount(IDB_TEAR_FIRST)) << "a colour button lets go of it";
    }

    // Another id replaces the held one; 0 lets go; an id outside the range
    // (a damaged record) is held by nobody.
    CSPToolbarMenuButton button(0, NULL, -1, "Menu");
    button.SetTearOff(IDB_TEAR_FIRST);
    button.SetTearOff(IDB_TEAR_LAST);
    EXPECT_EQ(0u, manager.GetUseCount(IDB_TEAR_FIRST));
    EXPECT_EQ(1u, manager.GetUseCount(IDB_TEAR_LAST));
    button.SetTearOff(0);
    EXPECT_EQ(0u, manager.GetUseCount(IDB_TEAR_LAST));
    button.SetTearOff(12345);
    EXPECT_EQ((UINT)IDB_TEAR_FIRST, manager.GetFreeTearOffId());
    button.SetTearOff(0);

    // From a menu with a tagged submenu and back: the item holds the id,
    // shows the text without the tag, and the menu it makes is tagged again.
    HMENU hMenu = MakeMenuWithTearOff(IDB_TEAR_LAST);
    {
        CSPToolbarMenuButton menuButton(0, hMenu, -1, "Menu");
        ASSERT_EQ(2, menuButton.GetCommands().GetCount());
        const CSPToolbarMenuButton* pTools = (const CSPToolbarMenuButton*)menuButton.GetCommands().GetTail();
        EXPECT_EQ(CString("&Tools"), pTools->m_strText);
        EXPECT_EQ((UINT)IDB_TEAR_LAST, pTools->GetTearOffID());
        EXPECT_EQ(1u, manager.GetUseCount(IDB_TEAR_LAST));
        HMENU hCopy = menuButton.CreateMenu();
        ASSERT_NE(nullptr, hCopy);
        char szText[64] = {0};
        ::GetMenuStringA(hCopy, 1, szText, sizeof(szText) - 1, MF_BYPOSITION);
        EXPECT_EQ(Tagged(IDB_TEAR_LAST, "&Tools"), CString(szText));
        ::DestroyMenu(hCopy);
    }
    EXPECT_EQ(0u, manager.GetUseCount(IDB_TEAR_LAST));
    ::DestroyMenu(hMenu);
}

// A library frame that records the commands it gets.
class CButtonFrame : public CSPFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    afx_msg void OnTestCommand(UINT nID) { commands.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonFrame, CSPFrameWnd)
    ON_COMMAND_RANGE(IDB_FIRST, IDB_SECOND, OnTestCommand)
END_MESSAGE_MAP()

class MenuButtonPopupTest : public ::testing::Test {
protected:
    CButtonFrame* frame = NULL;
    CButtonFrame* target = NULL;
    CSPToolBar bar;
    HMENU hMenu = NULL;

    void SetUp() override {
        frame = new CButtonFrame;
        ASSERT_TRUE(frame->Create(NULL, _T("Menu button test"), WS_OVERLAPPEDWINDOW, CRect(30, 30, 530, 330)));
        target = new CButtonFrame;
        ASSERT_TRUE(target->Create(NULL, _T("Target"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100)));
        hMenu = MakeMenuWithTearOff(IDB_TEAR_FIRST);
        ASSERT_TRUE(PlaceMenuButton(frame, bar, hMenu, "Menu", 300));
    }
    void TearDown() override {
        CloseActiveMenu();
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (target != NULL && ::IsWindow(target->GetSafeHwnd())) target->DestroyWindow();
        if (frame != NULL && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        ::DestroyMenu(hMenu);
    }
    CSPToolbarMenuButton* Button() { return DYNAMIC_DOWNCAST(CSPToolbarMenuButton, bar.GetButton(0)); }
};

// The popup's commands go to the button's own window when it has one.
TEST_F(MenuButtonPopupTest, ThePopupsCommandsGoToTheButtonsOwnWindow) {
    Button()->SetMessageWnd(target);
    ASSERT_TRUE(Button()->OpenPopupMenu(&bar));
    CSPPopupMenu* pPopup = Button()->m_pPopupMenu;
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(target, pPopup->GetMessageWnd());
    pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
    pPopup->SendMessage(WM_KEYDOWN, VK_RETURN);
    PumpPending();
    EXPECT_EQ((std::vector<UINT>{IDB_FIRST}), target->commands);
    EXPECT_TRUE(frame->commands.empty());
}

// Keys that reach a popup after its command was chosen (it waits, hidden,
// to close) do nothing: one Return, one command.
TEST_F(MenuButtonPopupTest, KeysWhileThePopupClosesSendNothingMore) {
    ASSERT_TRUE(Button()->OpenPopupMenu(&bar));
    CSPPopupMenu* pPopup = Button()->m_pPopupMenu;
    ASSERT_NE(nullptr, pPopup);
    pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
    pPopup->SendMessage(WM_KEYDOWN, VK_RETURN);
    for (UINT nKey : {(UINT)VK_RETURN, (UINT)VK_DOWN, (UINT)'S', (UINT)VK_RIGHT, (UINT)VK_ESCAPE})
        if (::IsWindow(pPopup->GetSafeHwnd())) pPopup->SendMessage(WM_KEYDOWN, nKey);
    PumpPending();
    EXPECT_EQ((std::vector<UINT>{IDB_FIRST}), frame->commands);
    EXPECT_EQ(nullptr, Button()->m_pPopupMenu);
}

// While the popup sends its command the button's cancelling leaves it
// open (its bar is inside the command); afterwards it closes.
TEST_F(MenuButtonPopupTest, APopupSendingItsCommandIsNotClosedUnderIt) {
    ASSERT_TRUE(Button()->OpenPopupMenu(&bar));
    CSPPopupMenu* pPopup = Button()->m_pPopupMenu;
    ASSERT_NE(nullptr, pPopup);
    const HWND hwndPopup = pPopup->GetSafeHwnd();
    pPopup->GetMenuBar()->SetInCommand(TRUE);
    bar.SendMessage(WM_CANCELMODE);
    Button()->OnCancelMode();
    PumpPending();
    ASSERT_TRUE(::IsWindow(hwndPopup));
    EXPECT_EQ(pPopup, Button()->m_pPopupMenu);
    pPopup->GetMenuBar()->SetInCommand(FALSE);
    Button()->OnCancelMode();
    PumpPending();
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(nullptr, Button()->m_pPopupMenu);
}

// A button taken off its bar while its popup is open and sending its
// command (so that the button's cancelling leaves the popup open): the
// popup lets go of the deleted button and closes later without touching it.
TEST_F(MenuButtonPopupTest, AButtonRemovedUnderItsOpenPopup) {
    ASSERT_TRUE(Button()->OpenPopupMenu(&bar));
    CSPPopupMenu* pPopup = Button()->m_pPopupMenu;
    ASSERT_NE(nullptr, pPopup);
    const HWND hwndPopup = pPopup->GetSafeHwnd();
    pPopup->GetMenuBar()->SetInCommand(TRUE);
    ASSERT_TRUE(bar.RemoveButton(0));
    ASSERT_TRUE(::IsWindow(hwndPopup)) << "the popup outlives the button";
    EXPECT_EQ(nullptr, pPopup->GetParentButton());
    pPopup->GetMenuBar()->SetInCommand(FALSE);
    pPopup->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_FALSE(::IsWindow(hwndPopup));
}

namespace {
// A bar that gives its own texts to the buttons of its menus.
class CTextBar : public CSPToolBar {
public:
    BOOL SetButtonTextFromResource(CSPToolbarButton* pButton) override {
        pButton->m_strText = "From the bar";
        return TRUE;
    }
};
}  // namespace

// A menu's item takes its text from the bar the menu was opened from first.
TEST_F(MenuButtonPopupTest, AnItemTakesItsTextFromTheBarItsMenuCameFrom) {
    CTextBar textBar;
    ASSERT_TRUE(PlaceMenuButton(frame, textBar, hMenu, "Menu", 300));
    CSPToolbarMenuButton* pButton = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, textBar.GetButton(0));
    ASSERT_TRUE(pButton->OpenPopupMenu(&textBar));
    CSPPopupMenuBar* pItems = pButton->m_pPopupMenu->GetMenuBar();
    EXPECT_TRUE(pItems->SetButtonTextFromResource(0));
    EXPECT_EQ(CString("From the bar"), pItems->GetItem(0)->m_strText);
    pButton->OnCancelMode();
    textBar.DestroyWindow();
}

// Help over the button opens its menu below it, one pixel over its edge,
// and closes it again; a drag of the button closes the popup's submenus.
TEST_F(MenuButtonPopupTest, HelpOpensTheMenuAndADragClosesItsSubmenus) {
    ASSERT_TRUE(Button()->OnContextHelp(&bar));
    CSPPopupMenu* pPopup = Button()->m_pPopupMenu;
    ASSERT_NE(nullptr, pPopup);
    PumpPending();
    CRect rectButton = Button()->Rect(), rectPopup;
    bar.ClientToScreen(rectButton);
    pPopup->GetWindowRect(rectPopup);
    EXPECT_EQ(CPoint(rectButton.left, rectButton.bottom - 1), rectPopup.TopLeft());

    ASSERT_TRUE(pPopup->GetMenuBar()->OpenSubMenu(1));
    ASSERT_NE(nullptr, pPopup->GetMenuBar()->GetOpenSubMenu());
    EXPECT_TRUE(Button()->OnBeforeDrag());
    PumpPending();
    EXPECT_EQ(nullptr, pPopup->GetMenuBar()->GetOpenSubMenu());
    EXPECT_EQ(pPopup, Button()->m_pPopupMenu);

    EXPECT_TRUE(Button()->OnContextHelp(&bar));
    PumpPending();
    EXPECT_EQ(nullptr, Button()->m_pPopupMenu);
}

// A line dropped into an open menu by an Alt-drag: while customising, the
// chain of popups it lies in writes the items back into the button on the
// bar (a submenu's into its line first); otherwise nothing is written.
TEST_F(MenuButtonPopupTest, ALineDroppedIntoAMenuIsKeptByTheButton) {
    struct Case {
        const char* what;
        BOOL bCustomize;
        BOOL bInSubmenu;
        int nMenuItems, nSubmenuItems;  // what the button holds afterwards
    } const cases[] = {
        {"customising, the menu", TRUE, FALSE, 3, 1},
        {"customising, the submenu", TRUE, TRUE, 2, 2},
        {"not customising", FALSE, FALSE, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bCustomize) ASSERT_TRUE(CSPToolBar::SetCustomizeMode(TRUE));
        ASSERT_TRUE(Button()->OpenPopupMenu(&bar));
        CSPPopupMenu* pPopup = Button()->m_pPopupMenu;
        ASSERT_NE(nullptr, pPopup);
        CSPPopupMenu* pTarget = pPopup;
        if (c.bInSubmenu) {
            CSPToolbarMenuButton* pLine = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, pPopup->GetMenuItem(1));
            ASSERT_NE(nullptr, pLine);
            ASSERT_TRUE(pLine->OpenPopupMenu(pPopup->GetMenuBar()));
            pTarget = pLine->m_pPopupMenu;
            ASSERT_NE(nullptr, pTarget);
            // Beside the menu, a little above the line.
            CRect rectBar, rectSub, rectLine = pLine->Rect();
            pPopup->GetMenuBar()->GetWindowRect(rectBar);
            pPopup->GetMenuBar()->ClientToScreen(rectLine);
            pTarget->GetWindowRect(rectSub);
            EXPECT_EQ(CPoint(rectBar.right + 1, rectLine.top - 2), rectSub.TopLeft());
        }
        ASSERT_GE(pTarget->InsertItem(CSPToolbarMenuButton(IDB_SECOND, NULL, -1, "Dropped"), 0), 0);
        pTarget->GetMenuItem(0)->SaveMenuChain();
        const CObList& items = Button()->GetCommands();
        ASSERT_EQ(c.nMenuItems, items.GetCount());
        const CSPToolbarMenuButton* pTools = (const CSPToolbarMenuButton*)items.GetTail();
        EXPECT_EQ(c.nSubmenuItems, pTools->GetCommands().GetCount());
        if (c.bCustomize) {
            CSPToolBar::SetCustomizeMode(FALSE);
            PumpPending();
        }
        if (Button()->m_pPopupMenu != NULL) Button()->OnCancelMode();
        PumpPending();
        // The next case starts from the resource menu.
        Button()->CreateFromMenu(hMenu);
    }
}

}  // namespace
