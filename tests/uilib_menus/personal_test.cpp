// A popup's own ways: personalised menus shade their rarely used items once
// all are shown; customising, drops land between the lines where the
// pointer is, a menu button is not moved into its own menu, and the Text /
// Image and Text commands choose a command's menu image; the user-tools
// placeholder gives way to the user tools.
#include "afxwin.h"
#include "afxole.h"
#include <gtest/gtest.h>

#include <vector>

#include "MessagePump.h"
#include "RealInput.h"
#include "SPCommandManager.h"
#include "SPFrameWnd.h"
#include "SPMenuBar.h"
#include "SPPopupMenu.h"
#include "menubar_support.h"
#include "SPToolBar.h"
#include "SPToolbarMenuButton.h"
#include "SPUserTool.h"
#include "SPUserToolsManager.h"
#include "ScriptedDragDrop.h"

namespace {

enum {
    IDP_OPEN = 801,
    IDP_SAVE = 802,
    IDP_PRINT = 803,
    IDP_EXIT = 804,
    IDP_OTHER = 805,
    IDP_TOOLS = 810,
    IDP_TOOL_FIRST = 811,
    IDP_TOOL_LAST = 815
};

// Open (basic), Save and Print (rarely used) with a separator between
// them, Exit (basic).
HMENU MakeFileMenu() {
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, IDP_OPEN, "&Open");
    ::AppendMenuA(hMenu, MF_STRING, IDP_SAVE, "&Save");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, NULL);
    ::AppendMenuA(hMenu, MF_STRING, IDP_PRINT, "&Print");
    ::AppendMenuA(hMenu, MF_STRING, IDP_EXIT, "E&xit");
    return hMenu;
}

// A toolbar whose dragged button a test can name.
class CDragSourceBar : public CSPToolBar {
public:
    void SetDragButton(CSPToolbarButton* pButton) { m_pDragButton = pButton; }
    BOOL IsDraggingButton() const { return m_pDragButton != NULL; }
};

class PersonalTest : public ::testing::Test {
protected:
    CSPFrameWnd* frame = NULL;
    CDragSourceBar bar;
    HMENU hMenu = NULL;

    void SetUp() override {
        CSPToolBar::m_UsageCount.Reset();
        frame = new CSPFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("Personal test"), WS_OVERLAPPEDWINDOW, CRect(30, 30, 630, 430)));
        hMenu = MakeFileMenu();
        ASSERT_TRUE(PlaceMenuButton(frame, bar, hMenu, "&File", 400));
    }
    void TearDown() override {
        CloseActiveMenu();
        if (CSPToolBar::IsCustomizeMode()) CSPToolBar::SetCustomizeMode(FALSE);
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (frame != NULL && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        ::DestroyMenu(hMenu);
        CList<UINT, UINT> empty;
        CSPToolBar::SetBasicCommands(empty);
        CSPToolBar::m_UsageCount.Reset();
        CSPMenuBar::SetShowAllCommands(FALSE);
    }
    CSPToolbarMenuButton* File() { return DYNAMIC_DOWNCAST(CSPToolbarMenuButton, bar.GetButton(0)); }
    CSPPopupMenu* OpenFile() {
        if (!File()->OpenPopupMenu(&bar)) return NULL;
        PumpPending();
        return File()->m_pPopupMenu;
    }
    static std::vector<UINT> Ids(CSPPopupMenu* pPopup) {
        std::vector<UINT> ids;
        for (int i = 0; i < pPopup->GetMenuItemCount(); i++) {
            CSPToolbarButton* pItem = pPopup->GetMenuItem(i);
            ids.push_back(pItem->IsSeparator() ? 0 : pItem->m_nID);
        }
        return ids;
    }
};

// The bar's picture, as it paints itself.
struct BarPicture {
    CDC dc;
    CBitmap bmp;
    CBitmap* pOld = NULL;
    explicit BarPicture(CSPPopupMenuBar* pBar) {
        CRect rect;
        pBar->GetClientRect(rect);
        CClientDC dcBar(pBar);
        dc.CreateCompatibleDC(&dcBar);
        bmp.CreateCompatibleBitmap(&dcBar, rect.Width(), rect.Height());
        pOld = dc.SelectObject(&bmp);
        pBar->DoPaint(&dc);
    }
    ~BarPicture() { dc.SelectObject(pOld); }
    // The line's background near its right end, clear of text and arrow.
    COLORREF LineBackground(CSPToolbarButton* pItem) {
        const CRect rect = pItem->Rect();
        return dc.GetPixel(rect.right - 30, rect.top + 2);
    }
};

// After show-all the rarely used lines (Save, the separator, Print: one
// run) are shaded; Open and Exit are not.
TEST_F(PersonalTest, AfterShowAllTheRarelyUsedRunIsShaded) {
    CList<UINT, UINT> basic;
    basic.AddTail(IDP_OPEN);
    basic.AddTail(IDP_EXIT);
    CSPToolBar::SetBasicCommands(basic);
    for (int i = 0; i < 20; i++) CSPToolBar::AddCommandUsage(IDP_OTHER);

    CSPPopupMenu* pPopup = OpenFile();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_EQ(4u, Ids(pPopup).size()) << "Open, separator, Exit and the show-all line";
    {
        BarPicture before(pPopup->GetMenuBar());
        EXPECT_EQ(before.LineBackground(pPopup->GetMenuItem(0)), before.LineBackground(pPopup->GetMenuItem(2)));
    }
    pPopup->ShowAllCommands();
    PumpPending();
    ASSERT_EQ((std::vector<UINT>{IDP_OPEN, IDP_SAVE, 0, IDP_PRINT, IDP_EXIT}), Ids(pPopup));
    BarPicture after(pPopup->GetMenuBar());
    const COLORREF clrPlain = after.LineBackground(pPopup->GetMenuItem(0));
    EXPECT_EQ(clrPlain, after.LineBackground(pPopup->GetMenuItem(4)));
    const COLORREF clrSave = after.LineBackground(pPopup->GetMenuItem(1));
    EXPECT_NE(clrPlain, clrSave) << "Save is shaded";
    EXPECT_EQ(clrSave, after.LineBackground(pPopup->GetMenuItem(3))) << "Print shaded alike";
    const CRect rectSeparator = pPopup->GetMenuItem(2)->Rect();
    EXPECT_EQ(clrSave, after.dc.GetPixel(rectSeparator.right - 30, rectSeparator.top)) << "one run over the separator";
}

// Customising: the drop index follows the pointer's height, separators
// counted as lines; the mark lies on the edge the item goes to.
TEST_F(PersonalTest, DropsLandBetweenTheLinesWhereThePointerIs) {
    ASSERT_TRUE(CSPToolBar::SetCustomizeMode(TRUE));
    CSPPopupMenu* pPopup = OpenFile();
    ASSERT_NE(nullptr, pPopup);
    CSPPopupMenuBar* pBar = pPopup->GetMenuBar();
    ASSERT_EQ((std::vector<UINT>{IDP_OPEN, IDP_SAVE, 0, IDP_PRINT, IDP_EXIT}), Ids(pPopup));
    auto rectOf = [&](int i) { return pBar->GetItem(i)->Rect(); };
    CRect rectClient;
    pBar->GetClientRect(rectClient);
    struct Case {
        const char* where;
        int y;
        int index;
        int yMark;  // the mark's middle
    } const cases[] = {
        {"above the bar", -10, 0, rectOf(0).top},
        {"Open, upper half", rectOf(0).top + 1, 0, rectOf(0).top},
        {"Open, lower half", rectOf(0).bottom - 1, 1, rectOf(0).bottom},
        {"separator, upper half", rectOf(2).top + 1, 2, rectOf(2).top},
        {"separator, lower half", rectOf(2).bottom - 1, 3, rectOf(2).bottom},
        {"Exit, lower half", rectOf(4).bottom - 1, 5, rectOf(4).bottom},
        {"below the last line", rectOf(4).bottom + 1, 5, rectClient.bottom - 6},
    };
    for (const Case& c : cases) {
        CRect rectMark;
        EXPECT_EQ(c.index, pBar->FindDropIndex(CPoint(20, c.y), rectMark)) << c.where;
        EXPECT_EQ(6, rectMark.Height()) << c.where;
        EXPECT_EQ(c.yMark, rectMark.top + 3) << c.where;
        EXPECT_GT(rectMark.Width(), rectMark.Height()) << c.where << ": a horizontal mark";
    }

    // The File button itself, moved out of the bar, is not taken into its
    // own menu; copied (Ctrl held) it is.
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
    {
        COleDataSource source;
        ASSERT_TRUE(File()->PrepareDrag(source));
        bar.SetDragButton(File());
        const CPoint pt = rectOf(0).CenterPoint();
        EXPECT_EQ(DROPEFFECT_NONE, pBar->OnDragEnter(source.GetDataObject(), 0, pt));
        pBar->OnDragLeave();
        EXPECT_EQ(DROPEFFECT_COPY, pBar->OnDragEnter(source.GetDataObject(), MK_CONTROL, pt));
        pBar->OnDragLeave();
        bar.SetDragButton(NULL);
    }
    ::OleUninitialize();
}

// "&Text" and "Image &and Text" on a line take the command's image off its
// menu lines and put it back.
TEST_F(PersonalTest, TextOrImageAndTextOfAMenuLine) {
    ASSERT_TRUE(CSPToolBar::SetCustomizeMode(TRUE));
    CSPPopupMenu* pPopup = OpenFile();
    ASSERT_NE(nullptr, pPopup);
    CSPPopupMenuBar* pBar = pPopup->GetMenuBar();
    // The click selects the line; its drag ends as a copy (the line stays).
    ScriptedDragDrop drag([](COleDataSource&) -> DROPEFFECT { return DROPEFFECT_COPY; });
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
    const CPoint pt = pBar->GetItem(1)->Rect().CenterPoint();
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    PumpPending();
    ASSERT_EQ(1, pBar->GetSelectedIndex());
    EXPECT_FALSE(SPGetCommandManager()->IsMenuItemWithoutImage(IDP_SAVE));
    pBar->SendMessage(WM_COMMAND, SP_IDC_TEXT);
    EXPECT_TRUE(SPGetCommandManager()->IsMenuItemWithoutImage(IDP_SAVE));
    pBar->SendMessage(WM_COMMAND, SP_IDC_IMAGE_AND_TEXT);
    EXPECT_FALSE(SPGetCommandManager()->IsMenuItemWithoutImage(IDP_SAVE));

    // The context menu: Image greyed; with no valid image Text and Image
    // and Text stay greyed too.
    CMenu menu;
    menu.CreatePopupMenu();
    for (UINT id : {SP_IDC_IMAGE, SP_IDC_TEXT, SP_IDC_IMAGE_AND_TEXT}) menu.AppendMenu(MF_STRING, id, "x");
    EXPECT_TRUE(pBar->EnableContextMenuItems(pBar->GetItem(1), &menu));
    EXPECT_TRUE(menu.GetMenuState(SP_IDC_IMAGE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(SP_IDC_TEXT, MF_BYCOMMAND) & MF_GRAYED);
    ::OleUninitialize();
}

namespace {

// The system's menu window of this thread, when one shows.
HWND ShownMenuWindow() { return VisibleWindowOfClass("#32768"); }

// The key a user types into the context menu once it shows; the menu runs
// its own loop, where only timers reach the test.
WORD s_vkForMenu = 0;
void CALLBACK TypeIntoShownMenu(HWND, UINT, UINT_PTR, DWORD) {
    if (s_vkForMenu == 0 || ShownMenuWindow() == NULL) return;
    const WORD vk = s_vkForMenu;
    s_vkForMenu = 0;
    TypeKeys({vk});
}

void RightClickAt(CPoint pt) {
    PointerTo(pt);
    SendMouse(MOUSEEVENTF_RIGHTDOWN);
    SendMouse(MOUSEEVENTF_RIGHTUP);
}

}  // namespace

// The same by the user's hand: a right click on the line while
// customising, then the command's letter in the context menu.
TEST_F(PersonalTest, TextOrImageAndTextOfAMenuLineByTheContextMenu) {
    // A toolbar gives Save its image.
    CSPToolBar images;
    ASSERT_TRUE(images.Create(frame, WS_CHILD | CBRS_TOP, AFX_IDW_TOOLBAR + 5));
    ASSERT_TRUE(images.LoadToolBar(300));
    ASSERT_TRUE(BringToFront(frame));
    ASSERT_TRUE(CSPToolBar::SetCustomizeMode(TRUE));
    CSPPopupMenu* pPopup = OpenFile();
    ASSERT_NE(nullptr, pPopup);
    CSPPopupMenuBar* pBar = pPopup->GetMenuBar();
    ASSERT_EQ(IDP_SAVE, pBar->GetItem(1)->m_nID);
    ASSERT_TRUE(PumpUntil([&] { return pPopup->IsWindowVisible() != FALSE; }));
    const UINT_PTR uiTimer = ::SetTimer(NULL, 0, 20, TypeIntoShownMenu);

    struct Step {
        const char* what;
        WORD vkLetter;
        bool bWithoutImage;
    } const steps[] = {{"&Text", 'T', true}, {"Image &and Text", 'A', false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        auto done = [&] { return SPGetCommandManager()->IsMenuItemWithoutImage(IDP_SAVE) == (BOOL)step.bWithoutImage; };
        // A click a busy display lost is made again.
        for (int nTry = 0; nTry < 3 && !done(); nTry++) {
            CPoint pt = pBar->GetItem(1)->Rect().CenterPoint();
            pBar->ClientToScreen(&pt);
            s_vkForMenu = step.vkLetter;
            RightClickAt(pt);
            PumpUntil(done);
            if (ShownMenuWindow() != NULL) ::EndMenu();
            PumpTranslated();
        }
        EXPECT_TRUE(done());
        EXPECT_EQ(1, pBar->GetSelectedIndex()) << "the right click selected the line";
        EXPECT_EQ(pPopup, File()->m_pPopupMenu) << "the menu stays open";
    }
    ::KillTimer(NULL, uiTimer);
    s_vkForMenu = 0;
    SPGetCommandManager()->EnableMenuItemImage(IDP_SAVE, TRUE);
    images.DestroyWindow();
}

namespace {

// The hand of a user dragging a toolbar button into an open menu. It works
// from a thread of its own (which has no windows: the helpers' pumping does
// nothing there): while the button is dragged the test's thread is inside
// the drag.
struct DragHand {
    CDragSourceBar* pSource;
    CSPPopupMenuBar* pTarget;
    CPoint ptFrom, ptTo;
    int iWantedIndex;
    volatile bool bDone = false;
    volatile bool bDropMarkSeen = false;

    void Run() {
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        if (WaitUntil([&] { return pSource->IsDraggingButton() != FALSE; })) {
            // Out of the button first (the drag starts there), then over
            // the menu's line, a pixel at a time until the mark shows.
            // Every point on the way into the menu lies where the drop
            // would land as wanted: a late echo of one changes nothing.
            PointerTo(ptFrom + CPoint(0, -20));
            for (int i = 0; i < 8 && !bDropMarkSeen; i++) {
                PointerTo(ptTo + CPoint(10 - i % 2, 0));
                PointerTo(ptTo);
                bDropMarkSeen = WaitUntil([&] { return pTarget->GetDropIndex() == iWantedIndex; });
            }
        }
        SendMouse(MOUSEEVENTF_LEFTUP);
        bDone = true;
    }
    static DWORD WINAPI Thread(LPVOID pParam) {
        ((DragHand*)pParam)->Run();
        return 0;
    }
};

}  // namespace

// While customising, a toolbar button dragged by the user's hand into the
// open menu lands between the lines where it is let go, and the menu's
// button keeps it when the menu closes.
TEST_F(PersonalTest, AButtonDraggedIntoTheOpenMenuLandsWhereItIsLetGo) {
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
    CDragSourceBar source;
    ASSERT_TRUE(source.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 5));
    ASSERT_TRUE(source.LoadToolBar(300));
    // A menu line needs a text: the toolbar's Open has one.
    source.GetButton(0)->m_strText = "&Open";
    const CSize size = source.CalcFixedLayout(FALSE, TRUE);
    source.SetWindowPos(NULL, 300, 300, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    source.AdjustLocations();
    ASSERT_TRUE(BringToFront(frame));
    ASSERT_TRUE(CSPToolBar::SetCustomizeMode(TRUE));
    CSPPopupMenu* pPopup = NULL;
    CSPPopupMenuBar* pBar = NULL;

    // Open, from the toolbar, onto the upper half of Print: before Print.
    // A drag a busy display lost is made again.
    bool bMarkSeen = false;
    for (int nTry = 0; nTry < 3 && !bMarkSeen; nTry++) {
        if (File()->m_pPopupMenu == NULL) OpenFile();
        pPopup = File()->m_pPopupMenu;
        ASSERT_NE(nullptr, pPopup);
        ASSERT_TRUE(PumpUntil([&] { return pPopup->IsWindowVisible() != FALSE; }));
        pBar = pPopup->GetMenuBar();
        ASSERT_EQ((std::vector<UINT>{IDP_OPEN, IDP_SAVE, 0, IDP_PRINT, IDP_EXIT}), Ids(pPopup));
        DragHand hand;
        hand.pSource = &source;
        hand.pTarget = pBar;
        CRect rectOpen;
        source.GetItemRect(0, rectOpen);
        source.ClientToScreen(rectOpen);
        hand.ptFrom = rectOpen.CenterPoint();
        const CRect rectPrint = pBar->GetItem(3)->Rect();
        hand.ptTo = CPoint(rectPrint.left + 30, rectPrint.top + 2);
        pBar->ClientToScreen(&hand.ptTo);
        hand.iWantedIndex = 3;
        ASSERT_TRUE(PointerTo(hand.ptFrom));
        HANDLE hThread = ::CreateThread(NULL, 0, DragHand::Thread, &hand, 0, NULL);
        ASSERT_NE(nullptr, hThread);
        PumpUntil([&] { return hand.bDone; }, 60000);
        ::WaitForSingleObject(hThread, 20000);
        ::CloseHandle(hThread);
        PumpTranslated();
        bMarkSeen = hand.bDropMarkSeen;
    }
    ASSERT_TRUE(bMarkSeen) << "the mark never showed before Print";
    ASSERT_EQ(pPopup, File()->m_pPopupMenu);
    EXPECT_EQ((std::vector<UINT>{IDP_OPEN, IDP_SAVE, 0, IDP_OPEN, IDP_PRINT, IDP_EXIT}), Ids(pPopup));

    // Closed while customising, the menu goes back into its button.
    File()->OnCancelMode();
    PumpPending();
    std::vector<UINT> kept;
    for (POSITION pos = File()->GetCommands().GetHeadPosition(); pos != NULL;)
        kept.push_back(((CSPToolbarButton*)File()->GetCommands().GetNext(pos))->m_nID);
    EXPECT_EQ((std::vector<UINT>{IDP_OPEN, IDP_SAVE, 0, IDP_OPEN, IDP_PRINT, IDP_EXIT}), kept);
    CSPToolBar::SetCustomizeMode(FALSE);
    source.DestroyWindow();
    ::OleUninitialize();
}

// The user-tools placeholder becomes the tools between separators; with
// no tools it goes alone; a second placeholder goes too.
TEST_F(PersonalTest, TheToolsPlaceholderGivesWayToTheUserTools) {
    CSPUserToolsManager tools(IDP_TOOLS, IDP_TOOL_FIRST, IDP_TOOL_LAST);
    struct Case {
        const char* what;
        int nTools;
        int nPlaceholders;
        std::vector<UINT> ids;
    } const cases[] = {
        {"two tools", 2, 1, {IDP_OPEN, 0, IDP_TOOL_FIRST, IDP_TOOL_FIRST + 1, 0, IDP_EXIT}},
        {"no tools", 0, 1, {IDP_OPEN, IDP_EXIT}},
        {"placeholder twice", 1, 2, {IDP_OPEN, 0, IDP_TOOL_FIRST, 0, IDP_EXIT}},
    };
    for (const Case& c : cases) {
        while (!tools.GetUserTools().IsEmpty()) tools.RemoveTool((CSPUserTool*)tools.GetUserTools().GetHead());
        for (int i = 0; i < c.nTools; i++) {
            CSPUserTool* pTool = tools.CreateNewTool();
            ASSERT_NE(nullptr, pTool);
            pTool->m_strLabel.Format("Tool &%d", i + 1);
        }
        HMENU hTools = ::CreatePopupMenu();
        ::AppendMenuA(hTools, MF_STRING, IDP_OPEN, "&Open");
        for (int i = 0; i < c.nPlaceholders; i++) ::AppendMenuA(hTools, MF_STRING, IDP_TOOLS, "Tools");
        ::AppendMenuA(hTools, MF_STRING, IDP_EXIT, "E&xit");
        CSPPopupMenu* pPopup = new CSPPopupMenu;
        ASSERT_TRUE(pPopup->Create(frame, 100, 100, hTools, FALSE, TRUE));
        PumpPending();
        EXPECT_EQ(c.ids, Ids(pPopup)) << c.what;
        if (c.nTools > 0) EXPECT_EQ(CString("Tool &1"), pPopup->GetMenuItem(2)->m_strText) << c.what;
        pPopup->SendMessage(WM_CLOSE);
        PumpPending();
    }
}

}  // namespace
