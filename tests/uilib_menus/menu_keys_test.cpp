// The menus of a frame's menu bar as a user meets them, through the real
// keyboard and pointer: Alt and a letter opens a menu with its first item
// hot and Enter runs it; a View menu whose Toolbars submenu the frame fills
// keeps its other items; no tooltip stands over an open menu's lines.
#include "afxwin.h"
#include "afxcmn.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MessagePump.h"
#include "SPShowAllButton.h"
#include "RealInput.h"
#include "SPFrameWnd.h"
#include "SPMenuBar.h"
#include "SPPopupMenu.h"
#include "SPToolbarMenuButton.h"
#include "SPUserToolsManager.h"
#include "ScriptedSystemCalls.h"
#include "menubar_support.h"

namespace {

enum {
    IDK_OPEN = 601,
    IDK_SAVE = 602,
    IDK_PLACEHOLDER = 603,
    IDK_STATUS_BAR = 604,
    IDK_STANDARD = 605,
    IDK_WORKSPACE = 606,
    IDK_HELP = 607,
    IDK_TOOLS_ENTRY = 608,  // the Tools menu's place of the user tools
    IDK_TOOL_FIRST = 0x8001,
    IDK_TOOL_LAST = 0x8005
};

// A frame whose View menu holds a Toolbars submenu with a placeholder that
// the frame replaces by the list of its bars when the submenu shows.
class CKeysFrame : public CSPFrameWnd {
public:
    std::vector<UINT> commands;
    CSPMenuBar menuBar;
    int nPlaceholderPopups = 0;

    BOOL OnShowPopupMenu(CSPPopupMenu* pPopup) override {
        if (pPopup == NULL) return TRUE;
        CSPPopupMenuBar* pBar = pPopup->GetMenuBar();
        if (pBar->CommandToIndex(IDK_PLACEHOLDER) < 0) return TRUE;
        nPlaceholderPopups++;
        pBar->RemoveAllButtons();
        HMENU hBars = ::CreatePopupMenu();
        ::AppendMenuA(hBars, MF_STRING, IDK_STANDARD, "&Standard");
        ::AppendMenuA(hBars, MF_STRING, IDK_WORKSPACE, "&Workspace");
        pBar->ImportFromMenu(hBars, TRUE);
        ::DestroyMenu(hBars);
        return TRUE;
    }

protected:
    afx_msg void OnTestCommand(UINT nID) { commands.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeysFrame, CSPFrameWnd)
ON_COMMAND_RANGE(IDK_OPEN, IDK_HELP, OnTestCommand)
END_MESSAGE_MAP()

HMENU MakeMenu() {
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, IDK_OPEN, "&Open\tCtrl+O");
    ::AppendMenuA(hFile, MF_STRING, IDK_SAVE, "&Save");
    HMENU hToolbars = ::CreatePopupMenu();
    ::AppendMenuA(hToolbars, MF_STRING, IDK_PLACEHOLDER, "<toolbars>");
    HMENU hView = ::CreatePopupMenu();
    ::AppendMenuA(hView, MF_POPUP, (UINT_PTR)hToolbars, "&Toolbars");
    ::AppendMenuA(hView, MF_STRING, IDK_STATUS_BAR, "Status &Bar");
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hFile, "&File");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hView, "&View");
    ::AppendMenuA(hMenu, MF_STRING, IDK_HELP, "&Help");
    HMENU hTools = ::CreatePopupMenu();
    ::AppendMenuA(hTools, MF_STRING, IDK_TOOLS_ENTRY, "<tools>");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hTools, "&Tools");
    return hMenu;
}

class MenuKeysTest : public ::testing::Test {
protected:
    CKeysFrame* frame = NULL;
    HMENU hMenu = NULL;

    void SetUp() override {
        CSPToolBar::m_UsageCount.Reset();
        frame = new CKeysFrame;
        ASSERT_TRUE(frame->Create(NULL, _T("Menu keys test"), WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440)));
        hMenu = MakeMenu();
        ASSERT_TRUE(PlaceMenuBar(frame, frame->menuBar, hMenu));
        AfxGetApp()->m_pMainWnd = frame;
        ShowFrame(frame);
    }
    void TearDown() override {
        // The pointer goes where it hovers over no later test's windows.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        CloseActiveMenu();
        AfxGetApp()->m_pMainWnd = NULL;
        if (frame != NULL && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        if (hMenu != NULL) ::DestroyMenu(hMenu);
    }
    CSPToolbarMenuButton* Title(int i) { return DYNAMIC_DOWNCAST(CSPToolbarMenuButton, frame->menuBar.GetButton(i)); }
    static CPoint LineCenter(CSPPopupMenu* pPopup, int i) {
        CPoint pt = pPopup->GetMenuItem(i)->Rect().CenterPoint();
        pPopup->GetMenuBar()->ClientToScreen(&pt);
        return pt;
    }
    static std::vector<UINT> Ids(CSPPopupMenu* pPopup) {
        std::vector<UINT> ids;
        for (int i = 0; i < pPopup->GetMenuItemCount(); i++) ids.push_back(pPopup->GetMenuItem(i)->m_nID);
        return ids;
    }
    // The title's centre on the screen.
    CPoint TitlePoint(int i) {
        CPoint pt = Title(i)->Rect().CenterPoint();
        frame->menuBar.ClientToScreen(&pt);
        return pt;
    }
    // The title's menu opened by a real click and shown; NULL when it did
    // not open.
    CSPPopupMenu* OpenByClick(int i) {
        if (!ClickAt(TitlePoint(i)) || !PumpUntil([&] { return Title(i)->m_pPopupMenu != NULL; })) return NULL;
        CSPPopupMenu* pPopup = Title(i)->m_pPopupMenu;
        return PumpUntil([&] { return pPopup->IsWindowVisible() != FALSE; }) ? pPopup : NULL;
    }
    bool Ran(UINT nID) {
        return std::find(frame->commands.begin(), frame->commands.end(), nID) != frame->commands.end();
    }
};

// Alt+F opens File with its first item hot; Enter runs it. Down and
// Return on the bar's title open the menu the same way.
TEST_F(MenuKeysTest, AltAndALetterThenEnterRunsTheFirstItem) {
    ASSERT_TRUE(BringToFront(frame));
    ASSERT_TRUE(AltAnd('F', [&] { return Title(0)->m_pPopupMenu != NULL; })) << "Alt+F opened no menu";
    CSPPopupMenu* pFile = Title(0)->m_pPopupMenu;
    EXPECT_EQ(0, pFile->GetMenuBar()->GetHotIndex());
    TypeKeys({VK_RETURN});
    ASSERT_TRUE(PumpUntil([&] { return Ran(IDK_OPEN); })) << "Enter ran nothing";
    EXPECT_EQ((std::vector<UINT>{IDK_OPEN}), frame->commands);
    EXPECT_TRUE(PumpUntil([&] { return Title(0)->m_pPopupMenu == NULL; }));

    // Alt alone puts the keys on the bar; Right, then Down opens View with
    // its first line hot.
    ASSERT_TRUE(BringToFront(frame));
    TypeKeys({VK_MENU});
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == frame->menuBar.GetSafeHwnd(); }));
    TypeKeys({VK_RIGHT});
    TypeKeys({VK_DOWN});
    ASSERT_TRUE(PumpUntil([&] { return Title(1)->m_pPopupMenu != NULL; }));
    EXPECT_EQ(0, Title(1)->m_pPopupMenu->GetMenuBar()->GetHotIndex());
    TypeKeys({VK_ESCAPE});
    ASSERT_TRUE(PumpUntil([&] { return Title(1)->m_pPopupMenu == NULL; }));
    // Return on the title opens it too.
    TypeKeys({VK_RETURN});
    ASSERT_TRUE(PumpUntil([&] { return Title(1)->m_pPopupMenu != NULL; }));
    EXPECT_EQ(0, Title(1)->m_pPopupMenu->GetMenuBar()->GetHotIndex());
    TypeKeys({VK_ESCAPE});
    PumpUntil([&] { return Title(1)->m_pPopupMenu == NULL; });
}

// The frame fills the Toolbars submenu: the View menu keeps its own items,
// whether the submenu line is clicked or chosen by its letter.
TEST_F(MenuKeysTest, TheToolbarsSubmenuIsFilledAndTheViewMenuKeepsItsItems) {
    const std::vector<UINT> viewIds{(UINT)-1, IDK_STATUS_BAR};
    const std::vector<UINT> barsIds{IDK_STANDARD, IDK_WORKSPACE};

    // View by its letter, then a click on the Toolbars line.
    ASSERT_TRUE(BringToFront(frame));
    ASSERT_TRUE(AltAnd('V', [&] { return Title(1)->m_pPopupMenu != NULL; }));
    CSPPopupMenu* pView = Title(1)->m_pPopupMenu;
    ASSERT_TRUE(PumpUntil([&] { return pView->IsWindowVisible() != FALSE; }));
    EXPECT_EQ(viewIds, Ids(pView));
    ASSERT_TRUE(ClickAt(LineCenter(pView, 0)));
    ASSERT_TRUE(PumpUntil([&] { return pView->GetMenuBar()->GetOpenSubMenu() != NULL; }));
    PumpUntil([&] { return false; }, 300);  // anything more the click set off
    ASSERT_EQ(pView, Title(1)->m_pPopupMenu);
    EXPECT_EQ(viewIds, Ids(pView));
    CSPPopupMenu* pBars = pView->GetMenuBar()->GetOpenSubMenu();
    ASSERT_NE(nullptr, pBars);
    EXPECT_EQ(barsIds, Ids(pBars));
    // One submenu, and only it was filled.
    int nPopups = 0;
    for (CSPPopupMenu* p = CSPPopupMenu::GetActiveMenu(); p != NULL; p = p->GetParentPopupMenu()) nPopups++;
    EXPECT_EQ(2, nPopups);
    EXPECT_EQ(1, frame->nPlaceholderPopups);
    // On the way into the submenu the pointer leaves the View menu: its
    // submenu stays open.
    ASSERT_TRUE(PointerTo(LineCenter(pBars, 1)));
    PumpUntil([&] { return false; }, 800);
    ASSERT_EQ(pBars, pView->GetMenuBar()->GetOpenSubMenu());
    ASSERT_TRUE(ClickAt(LineCenter(pBars, 1)));

    ASSERT_TRUE(PumpUntil([&] { return Ran(IDK_WORKSPACE); }));
    ASSERT_TRUE(PumpUntil([&] { return Title(1)->m_pPopupMenu == NULL; }));

    // By the keys, twice: Alt+V, T, W.
    for (int nTry = 0; nTry < 2; nTry++) {
        frame->commands.clear();
        ASSERT_TRUE(BringToFront(frame));
        ASSERT_TRUE(AltAnd('V', [&] { return Title(1)->m_pPopupMenu != NULL; }));
        pView = Title(1)->m_pPopupMenu;
        TypeKeys({'T'});
        ASSERT_TRUE(PumpUntil([&] { return pView->GetMenuBar()->GetOpenSubMenu() != NULL; }));
        EXPECT_EQ(viewIds, Ids(pView));
        EXPECT_EQ(barsIds, Ids(pView->GetMenuBar()->GetOpenSubMenu()));
        TypeKeys({'W'});
        ASSERT_TRUE(PumpUntil([&] { return Ran(IDK_WORKSPACE); }));
        ASSERT_TRUE(PumpUntil([&] { return Title(1)->m_pPopupMenu == NULL; }));
    }
}

// No tooltip stands over the lines of an open menu (a command's prompt
// would hide the next line); the show-all line keeps its tip.
TEST_F(MenuKeysTest, NoTooltipOverAMenusLinesButTheShowAllLineKeepsItsTip) {
    CList<UINT, UINT> basic;
    basic.AddTail(IDK_OPEN);
    CSPToolBar::SetBasicCommands(basic);
    for (int i = 0; i < 20; i++) CSPToolBar::AddCommandUsage(IDK_STATUS_BAR);
    const BOOL bAfterDelay = CSPToolBar::m_bShowAllMenusAfterDelay;
    CSPToolBar::m_bShowAllMenusAfterDelay = FALSE;

    ASSERT_TRUE(BringToFront(frame));
    ASSERT_TRUE(AltAnd('F', [&] { return Title(0)->m_pPopupMenu != NULL; }));
    CSPPopupMenu* pFile = Title(0)->m_pPopupMenu;
    CSPPopupMenuBar* pBar = pFile->GetMenuBar();
    ASSERT_EQ(2, pBar->GetCount()) << "Open and the show-all line (Save is rarely used)";
    ASSERT_TRUE(pBar->GetItem(1)->IsKindOf(RUNTIME_CLASS(CSPShowAllButton)));
    // The hit test a tooltip asks: nothing over Open, "Expand" over the
    // show-all line.
    TOOLINFO ti = {sizeof(ti)};
    EXPECT_EQ(-1, pBar->OnToolHitTest(pBar->GetItem(0)->Rect().CenterPoint(), &ti));
    EXPECT_EQ(NULL, ti.lpszText);
    ASSERT_EQ(1, pBar->OnToolHitTest(pBar->GetItem(1)->Rect().CenterPoint(), &ti));
    ASSERT_NE(nullptr, ti.lpszText);
    EXPECT_EQ(0, CString(ti.lpszText).Find("Expand")) << ti.lpszText;
    free(ti.lpszText);

    // The pointer resting on the show-all line brings its tip ...
    ASSERT_TRUE(PointerTo(LineCenter(pFile, 1)));
    ASSERT_TRUE(PointerTo(LineCenter(pFile, 1) + CPoint(1, 0)));
    EXPECT_TRUE(PumpUntil([] { return VisibleTooltip() != NULL; })) << "the show-all line's tip";
    // ... on Open none comes, within twice the double-click time (the
    // tooltip's own delays are shorter).
    ASSERT_TRUE(PointerTo(LineCenter(pFile, 0)));
    ASSERT_TRUE(PointerTo(LineCenter(pFile, 0) + CPoint(1, 0)));
    PumpUntil([] { return VisibleTooltip() == NULL; });
    const DWORD dwDelay = ::GetDoubleClickTime() * 2;
    EXPECT_FALSE(PumpUntil([] { return VisibleTooltip() != NULL; }, (int)dwDelay)) << "a tip over a menu line";

    TypeKeys({VK_ESCAPE});
    PumpUntil([&] { return Title(0)->m_pPopupMenu == NULL; });
    CSPToolBar::m_bShowAllMenusAfterDelay = bAfterDelay;
    basic.RemoveAll();
    CSPToolBar::SetBasicCommands(basic);
    CSPToolBar::m_UsageCount.Reset();
}

// A submenu line the keys made hot opens its submenu when the pointer
// comes to rest on it.
TEST_F(MenuKeysTest, AKeyHotSubmenuLineOpensUnderThePointer) {
    ASSERT_TRUE(BringToFront(frame));
    ASSERT_TRUE(AltAnd('V', [&] { return Title(1)->m_pPopupMenu != NULL; }));
    CSPPopupMenu* pView = Title(1)->m_pPopupMenu;
    ASSERT_EQ(0, pView->GetMenuBar()->GetHotIndex()) << "Toolbars, hot by the keys";
    EXPECT_EQ(nullptr, pView->GetMenuBar()->GetOpenSubMenu());
    ASSERT_TRUE(PointerTo(LineCenter(pView, 0)));
    ASSERT_TRUE(PointerTo(LineCenter(pView, 0) + CPoint(2, 0)));
    EXPECT_TRUE(PumpUntil([&] { return pView->GetMenuBar()->GetOpenSubMenu() != NULL; }));
    TypeKeys({VK_ESCAPE});
    TypeKeys({VK_ESCAPE});
    PumpUntil([&] { return Title(1)->m_pPopupMenu == NULL; });
}

// Puts the keys on the edit; FALSE when it does not get them.
bool FocusEdit(CEdit& edit) {
    return PumpUntil([&] {
        if (::GetFocus() != edit.GetSafeHwnd()) edit.SetFocus();
        return ::GetFocus() == edit.GetSafeHwnd();
    });
}

// An X typed through the input queue reaches the edit.
bool TypedIntoEdit(CEdit& edit) {
    TypeKeys({'X'});
    return PumpUntil([&] {
        CString str;
        edit.GetWindowText(str);
        return str.Find('x') >= 0;
    });
}

// Set by the watch below when the thread was found in a menu loop of the
// system's own (which a lone Alt's release starts).
bool s_bSystemMenuLoop = false;

void CALLBACK WatchForSystemMenuLoop(HWND, UINT, UINT_PTR, DWORD) {
    GUITHREADINFO info = {sizeof(info)};
    if (!::GetGUIThreadInfo(::GetCurrentThreadId(), &info)) return;
    if (info.flags & (GUI_INMENUMODE | GUI_SYSTEMMENUMODE)) {
        s_bSystemMenuLoop = true;
        ::EndMenu();
    }
}

// Alt let go after Alt and a letter, with the keys in a window of the
// frame: the letter opened a menu or ran a title's command, and the
// release is theirs. It starts no menu loop of the system's own, which
// would take the keys meant for the menu.
TEST_F(MenuKeysTest, AltsReleaseAfterAltAndALetterIsTheLettersOwn) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 300, 90), frame, 1234));
    const UINT_PTR uiWatch = ::SetTimer(NULL, 0, 20, WatchForSystemMenuLoop);
    struct Case {
        const char* what;
        WORD vkLetter;
    } const cases[] = {{"a menu title", 'F'}, {"a command title", 'H'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_bSystemMenuLoop = false;
        frame->commands.clear();
        ASSERT_TRUE(BringToFront(frame));
        ASSERT_TRUE(FocusEdit(edit));
        ASSERT_TRUE(AltAnd(c.vkLetter, [&] { return Title(0)->m_pPopupMenu != NULL || Ran(IDK_HELP); }));
        // Anything the release set off has come in once a key typed after it
        // has arrived.
        if (Title(0)->m_pPopupMenu != NULL) {
            CSPPopupMenu* pFile = Title(0)->m_pPopupMenu;
            TypeKeys({VK_DOWN});
            EXPECT_TRUE(PumpUntil([&] { return pFile->GetMenuBar()->GetHotIndex() == 1; })) << "Down moved nothing";
            TypeKeys({VK_ESCAPE});
            EXPECT_TRUE(PumpUntil([&] { return Title(0)->m_pPopupMenu == NULL; }));
        } else {
            EXPECT_TRUE(TypedIntoEdit(edit)) << "the edit got no key";
            edit.SetWindowText("");
        }
        EXPECT_FALSE(s_bSystemMenuLoop);
    }
    ::KillTimer(NULL, uiWatch);
}

}  // namespace

namespace {

// The programs the shell was asked to run.
std::vector<CString> g_shellRuns;
HINSTANCE WINAPI RecordShellExecute(HWND, LPCSTR, LPCSTR lpszFile, LPCSTR, LPCSTR, INT) {
    g_shellRuns.push_back(lpszFile);
    return (HINSTANCE)42;
}

}  // namespace

// A user tool chosen from a menu runs, whether its menu sends its commands
// to the frame (a menu of the menu bar) or to a window of its own (a
// context menu: the frame runs the tool); a tool's line the application
// greyed is not greyed, the tool needing no handler of the application.
TEST_F(MenuKeysTest, AUserToolChosenFromAMenuRuns) {
    ScriptedSystemCalls calls;
    calls.Set(&AFX_SYSTEM_CALLS::pfnShellExecute, RecordShellExecute);
    g_shellRuns.clear();
    CSPUserToolsManager tools(IDK_TOOLS_ENTRY, IDK_TOOL_FIRST, IDK_TOOL_LAST);
    CSPUserTool* pTool = tools.CreateNewTool();
    ASSERT_NE(nullptr, pTool);
    pTool->m_strLabel = "&Notes";
    pTool->SetCommand("tw_notes.exe");
    ASSERT_TRUE(BringToFront(frame));

    // From the menu bar, by the pointer.
    CSPPopupMenu* pTools = OpenByClick(3);
    ASSERT_NE(nullptr, pTools);
    ASSERT_EQ((std::vector<UINT>{(UINT)IDK_TOOL_FIRST}), Ids(pTools));
    ASSERT_TRUE(ClickAt(LineCenter(pTools, 0)));
    EXPECT_TRUE(PumpUntil([] { return !g_shellRuns.empty(); })) << "the tool did not run";
    EXPECT_EQ((std::vector<CString>{"tw_notes.exe"}), g_shellRuns);
    EXPECT_TRUE(PumpUntil([&] { return Title(3)->m_pPopupMenu == NULL; }));
    EXPECT_TRUE(frame->commands.empty());

    // From a menu whose commands go to the frame, its line greyed by the
    // application.
    g_shellRuns.clear();
    HMENU hContext = ::CreatePopupMenu();
    ::AppendMenuA(hContext, MF_STRING, IDK_OPEN, "&Open");
    ::AppendMenuA(hContext, MF_STRING | MF_GRAYED, IDK_TOOL_FIRST, "&Notes");
    CRect rectFrame;
    frame->GetWindowRect(rectFrame);
    CSPPopupMenu* pContext = new CSPPopupMenu;
    ASSERT_TRUE(pContext->Create(frame, rectFrame.left + 150, rectFrame.top + 120, hContext, FALSE, TRUE));
    ASSERT_TRUE(PumpUntil([&] { return pContext->IsWindowVisible() != FALSE; }));
    EXPECT_EQ(frame, pContext->GetMessageWnd());
    EXPECT_FALSE(pContext->GetMenuItem(1)->m_nStyle & TBBS_DISABLED) << "a tool's line is never greyed";
    ASSERT_TRUE(ClickAt(LineCenter(pContext, 1)));
    EXPECT_TRUE(PumpUntil([] { return !g_shellRuns.empty(); })) << "the tool did not run";
    EXPECT_EQ((std::vector<CString>{"tw_notes.exe"}), g_shellRuns);
    EXPECT_TRUE(frame->commands.empty());
}

// With a menu of the bar open and the button held on one of its lines
// (the menu holds the mouse), the pointer moving on to another title of the
// bar opens that title's menu: the bar under the pointer tracks it.
TEST_F(MenuKeysTest, AHeldPointerMovingAlongTheBarOpensTheNextMenu) {
    ASSERT_TRUE(BringToFront(frame));
    const CPoint ptView = TitlePoint(1);
    CSPPopupMenu* pFile = OpenByClick(0);
    ASSERT_NE(nullptr, pFile);
    const HWND hwndBar = pFile->GetMenuBar()->GetSafeHwnd();
    ASSERT_TRUE(PressAt(LineCenter(pFile, 1)));
    ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == hwndBar; })) << "the press took no hold of the mouse";
    SendMouseAt(ptView);
    SendMouseAt(ptView + CPoint(1, 0));
    EXPECT_TRUE(PumpUntil([&] { return Title(1)->m_pPopupMenu != NULL; })) << "View did not open";
    EXPECT_EQ(nullptr, Title(0)->m_pPopupMenu);
    SendMouseAt(ptView + CPoint(1, 0), MOUSEEVENTF_LEFTUP);
    PumpFor(100);
    EXPECT_TRUE(frame->commands.empty());
    TypeKeys({VK_ESCAPE});
    PumpUntil([&] { return Title(1)->m_pPopupMenu == NULL; });
}

// A press on a line held while the pointer leaves the menu, and let go
// there: the menu closes, runs nothing and holds the mouse no more.
TEST_F(MenuKeysTest, AReleaseOutsideTheMenuClosesIt) {
    ASSERT_TRUE(BringToFront(frame));
    CSPPopupMenu* pFile = OpenByClick(0);
    ASSERT_NE(nullptr, pFile);
    const HWND hwndBar = pFile->GetMenuBar()->GetSafeHwnd();
    ASSERT_TRUE(PressAt(LineCenter(pFile, 0)));
    ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == hwndBar; })) << "the press took no hold of the mouse";
    CRect rectPopup;
    pFile->GetWindowRect(rectPopup);
    const CPoint ptOutside(rectPopup.right + 60, rectPopup.bottom + 40);
    SendMouseAt(ptOutside);
    SendMouseAt(ptOutside, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return Title(0)->m_pPopupMenu == NULL; })) << "the menu stayed open";
    EXPECT_NE(hwndBar, ::GetCapture());
    EXPECT_TRUE(frame->commands.empty());
}

// A command chosen by the keys in a menu of a docked menu bar: the bar
// leaves its menu mode (no title stays hot) and the keys go back to the
// window that had them.
TEST_F(MenuKeysTest, AChosenCommandLeavesTheMenuBar) {
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->menuBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&frame->menuBar);
    frame->RecalcLayout();
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 80, 300, 110), frame, 1234));
    ASSERT_TRUE(BringToFront(frame));
    ASSERT_TRUE(FocusEdit(edit));
    ASSERT_TRUE(AltAnd('F', [&] { return Title(0)->m_pPopupMenu != NULL; }));
    TypeKeys({VK_RETURN});
    ASSERT_TRUE(PumpUntil([&] { return Ran(IDK_OPEN); }));
    ASSERT_TRUE(PumpUntil([&] { return Title(0)->m_pPopupMenu == NULL; }));
    EXPECT_EQ(-1, frame->menuBar.GetHighlightedIndex()) << "a title stays hot";
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == edit.GetSafeHwnd(); })) << "the keys stay on the bar";
    EXPECT_TRUE(TypedIntoEdit(edit)) << "the edit got no key";
    EXPECT_EQ(nullptr, Title(0)->m_pPopupMenu);
}

// Alt and a letter open a personalised menu; Return on its show-all line
// (reached by a key) expands it with its first item hot, so that the keys
// go on: Down and Return then run the second item, one that was hidden.
// Ctrl+Down expands it the same way.
TEST_F(MenuKeysTest, AMenuExpandedByAKeyKeepsTheKeys) {
    CList<UINT, UINT> basic;
    basic.AddTail(IDK_OPEN);
    CSPToolBar::SetBasicCommands(basic);
    for (int i = 0; i < 20; i++) CSPToolBar::AddCommandUsage(IDK_STATUS_BAR);
    struct Case {
        const char* how;
        std::vector<WORD> keys;  // pressed in turn once the menu is open
    } const cases[] = {{"Return on the show-all line", {VK_DOWN, VK_RETURN}}, {"Ctrl+Down", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        frame->commands.clear();
        ASSERT_TRUE(BringToFront(frame));
        ASSERT_TRUE(AltAnd('F', [&] { return Title(0)->m_pPopupMenu != NULL; }));
        CSPPopupMenu* pFile = Title(0)->m_pPopupMenu;
        CSPPopupMenuBar* pBar = pFile->GetMenuBar();
        ASSERT_EQ(2, pBar->GetCount()) << "Open and the show-all line (Save is rarely used)";
        if (c.keys.empty()) {
            TypeKeys({VK_CONTROL, VK_DOWN});
        } else {
            for (WORD vk : c.keys) TypeKeys({vk});
        }
        ASSERT_TRUE(PumpUntil([&] { return pBar->GetCount() == 2 && pBar->AreAllCommandsShown() &&
                                           pBar->GetItem(1)->m_nID == IDK_SAVE; }))
            << "the menu did not expand";
        EXPECT_EQ(0, pBar->GetHotIndex()) << "no item hot";
        TypeKeys({VK_DOWN});
        TypeKeys({VK_RETURN});
        EXPECT_TRUE(PumpUntil([&] { return Ran(IDK_SAVE); })) << "the keys did not go on in the menu";
        PumpUntil([&] { return Title(0)->m_pPopupMenu == NULL; });
        CSPMenuBar::SetShowAllCommands(FALSE);
    }
    basic.RemoveAll();
    CSPToolBar::SetBasicCommands(basic);
    CSPToolBar::m_UsageCount.Reset();
}
