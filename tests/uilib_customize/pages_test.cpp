// The pages: commands in alphabetical and menu order, the toolbars list,
// keys assigned and removed across a save and reload, the hot-key edit,
// the options, the tools and the mouse.
#include "customize_support.h"

#include <algorithm>

#include "SPCustomizePage.h"
#include "SPKeyboardManager.h"
#include "SPKeyboardPage.h"
#include "SPMouseManager.h"
#include "SPMousePage.h"
#include "SPOptionsPage.h"
#include "SPToolbarsPage.h"
#include "SPToolsPage.h"
#include "MemoryDC.h"
#include "SPGlobalData.h"
#include "SPVisualManager.h"
#include "SPUserTool.h"
#include "SPUserToolsManager.h"
#include "ScriptedSystemCalls.h"

using namespace custtest;

// The indices used below depend on the category order checked here: 0 is File, 1 is Edit, 2 is New
// Menu and 3 is All Commands.
TEST_F(CustomizeTest, CommandsPageOrderAndMenuPathNames) {
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPCustomizePage* pPage = pSheet->GetCommandsPage();
    EXPECT_EQ((std::vector<std::string>{"File", "Edit", "New Menu", "All Commands"}), Texts(pPage->m_wndCategory));

    // A category in menu order.
    SelectEntry(pPage->m_wndCategory, 1);
    // Edit's commands keep the order they were given in, because "Open..." follows "Paste" even
    // though it sorts before it.
    EXPECT_EQ((std::vector<std::string>{"Copy", "Paste", "Open..."}), Texts(pPage->m_wndTools));
    // "All Commands" in byte order, menu-path names where the catalogue has them.
    SelectEntry(pPage->m_wndCategory, 3);
    std::vector<std::string> all = Texts(pPage->m_wndTools);
    // std::is_sorted on std::string compares by byte value, so all upper-case letters sort before
    // lower-case ones. The list size is printed on failure.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end())) << all.size();
    // A menu-path name is listed in place of the plain text wherever the catalogue has one. This
    // name may sit anywhere in the list.
    EXPECT_NE(all.end(), std::find(all.begin(), all.end(), "FileRecentBooksGuide"));

    // The description is the command's prompt; a menu button's is its text.
    SelectEntry(pPage->m_wndCategory, 0);
    SelectEntry(pPage->m_wndTools, 0);
    // UpdateData(TRUE) copies the controls into the page's members before the description is read.
    // The check on New Menu below reads the member without this call.
    pPage->UpdateData(TRUE);
    EXPECT_STREQ("Makes a new book", pPage->m_strButtonDescription);
    // The first entry of New Menu is a menu button, so its description is expected to equal its
    // text.
    SelectEntry(pPage->m_wndCategory, 2);
    SelectEntry(pPage->m_wndTools, 0);
    EXPECT_STREQ("New Menu", pPage->m_strButtonDescription);
    CloseSheet(pSheet);
}

// The commands list draws each entry through its button: the command's
// image in the image cell, the list's text, and for a submenu the arrow at
// the line's end.
TEST_F(CustomizeTest, CommandsListDrawsItsEntriesThroughTheirButtons) {
    // Installs the base visual manager so that the colours counted below are its colours. It is
    // reset to NULL at the end so later tests do not keep it.
    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPVisualManager));
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPCustomizePage* pPage = pSheet->GetCommandsPage();
    SelectEntry(pPage->m_wndCategory, 0);
    CRect rectList;
    pPage->m_wndTools.GetClientRect(rectList);
    // Each entry is drawn into a 22-pixel-high line as wide as the list's client area. Every
    // region counted below lies inside this line.
    const CRect rectLine(0, 0, rectList.Width(), 22);
    // Builds the owner-draw record the list box would receive and calls DrawItem directly into the
    // memory DC, so drawing is checked without painting a window. itemData carries the button
    // pointer stored on the entry.
    auto draw = [&](int iEntry, MemoryDC& mem, UINT uiState) {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = pPage->m_wndTools.GetDlgCtrlID();
        dis.itemID = (UINT)iEntry;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = uiState;
        dis.hwndItem = pPage->m_wndTools.GetSafeHwnd();
        dis.hDC = mem.dc.GetSafeHdc();
        dis.rcItem = rectLine;
        dis.itemData = (ULONG_PTR)pPage->m_wndTools.GetItemDataPtr(iEntry);
        pPage->m_wndTools.DrawItem(&dis);
    };
    // The image cell is the toolbar image width plus 6, and the text is counted from there. For
    // example, 16-pixel images give cxCell 22, so text is looked for in columns 22 to 62.
    const int cxCell = CSPToolBar::m_sizeImage.cx + 6;
    // The last 16 pixels of the line, where a submenu's arrow is drawn. An entry without a submenu
    // must leave them free of text colour.
    const CRect rectEnd(rectLine.right - 16, 0, rectLine.right, rectLine.bottom);

    const int iNew = FindEntry(pPage->m_wndTools, "New");
    ASSERT_GE(iNew, 0);
    MemoryDC mem(rectLine.Width(), rectLine.Height());
    draw(iNew, mem, 0);
    // More than 40 pixels of the test image's red in the image cell shows that the image was
    // really drawn.
    EXPECT_GT(mem.Count(CRect(0, 0, cxCell, 22), RGB(0xD0, 0x20, 0x20)), 40) << "the toolbar's image of New";
    EXPECT_GT(mem.Count(CRect(cxCell, 0, cxCell + 40, 22), spGlobalData.clrBtnText), 5) << "its text";
    EXPECT_EQ(0, mem.Count(rectEnd, spGlobalData.clrBtnText)) << "no arrow";

    const int iRecent = FindEntry(pPage->m_wndTools, "Recent books");
    ASSERT_GE(iRecent, 0);
    MemoryDC memMenu(rectLine.Width(), rectLine.Height());
    // ODS_SELECTED makes the entry draw highlighted. The highlight background is counted only up
    // to 20 pixels before the line's end, so the arrow region is left out.
    draw(iRecent, memMenu, ODS_SELECTED);
    EXPECT_GT(memMenu.Count(rectEnd, spGlobalData.clrTextHilite), 3) << "the submenu's arrow, white when selected";
    EXPECT_GT(memMenu.Count(CRect(cxCell, 0, rectLine.right - 20, 22), ::GetSysColor(COLOR_HIGHLIGHT)), 500);
    CString strText;
    // Compares the list's entry text with the button's m_strText after drawing. The two must be
    // equal once DrawItem returns.
    pPage->m_wndTools.GetText(iRecent, strText);
    EXPECT_STREQ(strText, ((CSPToolbarButton*)pPage->m_wndTools.GetItemDataPtr(iRecent))->m_strText)
        << "the button has its own text back";
    CloseSheet(pSheet);
    CSPVisualManager::SetDefaultManager(NULL);
}

// Two buttons share the text "Open" but carry different m_strTextCustom values, while "Save" is
// unique. The list is expected to show both custom names and Save's own text.
TEST_F(CustomizeTest, CommandsPageShowsPathNamesForDuplicateTexts) {
    CSPToolbarCustomize* pSheet = new CSPToolbarCustomize(frame, TRUE);
    CSPToolbarButton first(ID_T_OPEN, -1, "Open");
    first.m_strTextCustom = "FileOpen";
    CSPToolbarButton second(ID_T_OPEN_EDIT, -1, "Open");
    second.m_strTextCustom = "EditOpen";
    pSheet->AddButton("Twice", first);
    pSheet->AddButton("Twice", second);
    pSheet->AddButton("Twice", CSPToolbarButton(ID_T_SAVE, -1, "Save"));
    ASSERT_TRUE(pSheet->Create());
    CSPCustomizePage* pPage = pSheet->GetCommandsPage();
    // FindStringExact with -1 searches from the first entry. If "Twice" were missing it would pass
    // -1 to SelectEntry.
    SelectEntry(pPage->m_wndCategory, pPage->m_wndCategory.FindStringExact(-1, "Twice"));
    EXPECT_EQ((std::vector<std::string>{"FileOpen", "EditOpen", "Save"}), Texts(pPage->m_wndTools));
    CloseSheet(pSheet);
}

// Thousands of commands in "All Commands": every one listed, in byte order.
TEST_F(CustomizeTest, CommandsPageWithThousandsOfCommands) {
    CSPToolbarCustomize* pSheet = new CSPToolbarCustomize(frame, FALSE);
    for (UINT i = 0; i < 3000; i++) {
        CString strText;
        // 7919 and 3000 share no factor, so (i * 7919) % 3000 visits each of 0 to 2999 once, in
        // scrambled order. For example, i = 1 gives "Command 1919" and i = 2 gives "Command 838".
        // The largest product, 2999 × 7919, is 23,749,081, which fits in UINT.
        strText.Format(_T("Command %u"), (i * 7919u) % 3000u);
        // Each command gets its own ID, 20000 + i, so no two buttons share one.
        pSheet->AddButton("Many", CSPToolbarButton(20000 + i, -1, strText));
    }
    ASSERT_TRUE(pSheet->Create());
    CSPCustomizePage* pPage = pSheet->GetCommandsPage();
    SelectEntry(pPage->m_wndCategory, pPage->m_wndCategory.FindStringExact(-1, "All Commands"));
    const std::vector<std::string> all = Texts(pPage->m_wndTools);
    // The 3000 added commands plus the one New Menu entry make 3001.
    EXPECT_EQ(3001u, all.size()) << "and the new menu";
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    CloseSheet(pSheet);
}

// The untitled bar is created without WS_VISIBLE, so it starts hidden. bar is marked with
// SetPermament(TRUE) before the sheet opens, so the page sees it as a bar that cannot be closed.
TEST_F(CustomizeTest, ToolbarsPageListsAndGuardsTheBars) {
    CSPToolBar untitled;
    ASSERT_TRUE(untitled.Create(frame, WS_CHILD | CBRS_TOP, AFX_IDW_TOOLBAR + 5));
    ASSERT_TRUE(untitled.LoadToolBar(IDR_TESTBAR));
    bar->SetPermament(TRUE);
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPToolbarsPage* pPage = ShowPage(pSheet, pSheet->GetToolbarsPage());
    CSPToolbarsListBox& list = pPage->m_wndToolbarList;
    ASSERT_EQ((std::vector<std::string>{"<Untitled>", "Standard"}), Texts(list));
    EXPECT_EQ(0, list.GetCheck(0)) << "hidden bar unchecked";
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_TRUE(list.IsCheckEnabled(0));
    EXPECT_FALSE(list.IsCheckEnabled(1)) << "a bar that cannot be closed";
    EXPECT_FALSE(pPage->m_btnNewToolbar.IsWindowVisible()) << "no user toolbars unless enabled";

    // Unchecking the permanent bar: the check comes back.
    SelectEntry(list, 1);
    // The check is changed first and then the CLBN_CHKCHANGE notification is sent as the list
    // would send it. This lets the page's handler accept or undo the change.
    list.SetCheck(1, 0);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(SP_IDC_TOOLBARS_LIST, CLBN_CHKCHANGE), (LPARAM)list.GetSafeHwnd());
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_TRUE(bar->IsWindowVisible());
    // Space on its check is refused too.
    list.SendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(1, list.GetCheck(1));

    // Checking the hidden bar shows it; the sheet hears of bars shown.
    SelectEntry(list, 0);
    list.SetCheck(0, 1);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(SP_IDC_TOOLBARS_LIST, CLBN_CHKCHANGE), (LPARAM)list.GetSafeHwnd());
    EXPECT_TRUE(untitled.GetStyle() & WS_VISIBLE);
    // Hiding the bar through the sheet must also clear its check, so the list follows changes made
    // outside the page.
    pSheet->ShowToolBar(&untitled, FALSE);
    EXPECT_EQ(0, list.GetCheck(0));
    CloseSheet(pSheet);
    // The untitled bar is destroyed while the frame, its parent, still exists.
    untitled.DestroyWindow();
}

namespace {

// Returns fixed key names so the page's texts do not depend on the keyboard layout. It reads bits
// 16 to 23 of lParam and maps 0x1D, 0x2A and 0x38 to Ctrl, Shift and Alt, with "Key" for anything
// else.
int WINAPI FixedKeyName(LONG lParam, LPSTR lpString, int cchSize) {
    const UINT vk = (lParam >> 16) & 0xFF;
    const char* name = vk == 0x1D ? "Ctrl" : vk == 0x2A ? "Shift" : vk == 0x38 ? "Alt" : "Key";
    // lstrcpynA copies at most cchSize - 1 characters plus the terminator. The return value is the
    // length actually copied, as from the system call.
    lstrcpynA(lpString, name, cchSize);
    return lstrlenA(lpString);
}

class KeyboardPageTest : public CustomizeTest {
protected:
    // A fresh keyboard manager is created for each test in SetUp.
    std::unique_ptr<CSPKeyboardManager> keyboard;
    void SetUp() override {
        CustomizeTest::SetUp();
        keyboard.reset(new CSPKeyboardManager);
    }
    void TearDown() override {
        // The main window is cleared before the base teardown, because one test points it at the
        // frame and an ASSERT could leave early. The manager is destroyed only after the base
        // teardown has run.
        AfxGetApp()->m_pMainWnd = NULL;
        CustomizeTest::TearDown();
        keyboard.reset();
    }
    // Reads the frame's accelerator table in its stored order. The first CopyAcceleratorTable
    // call, with a NULL buffer, returns the entry count; a NULL handle or a count of zero gives an
    // empty vector.
    std::vector<WORD> FrameCommands() const {
        std::vector<WORD> cmds;
        const int n = frame->m_hAccelTable != NULL ? ::CopyAcceleratorTable(frame->m_hAccelTable, NULL, 0) : 0;
        std::vector<ACCEL> v(n > 0 ? n : 0);
        if (n > 0) ::CopyAcceleratorTable(frame->m_hAccelTable, v.data(), n);
        for (const ACCEL& a : v) cmds.push_back(a.cmd);
        return cmds;
    }
    // As after a restart: a new manager, the frame with its resource table,
    // then the stored tables.
    void Restart() {
        // Replacing the manager drops all state held in memory, so only what SaveState stored can
        // come back through LoadState.
        keyboard.reset(new CSPKeyboardManager);
        // A frame without a table gets the resource's keys before loading. An empty result after
        // LoadState therefore comes from the stored state, not from a missing table.
        if (frame->m_hAccelTable == NULL)
            frame->m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_TESTFRAME));
        ASSERT_TRUE(keyboard->LoadState(NULL, frame));
    }
    // Selects the command in "All Commands".
    static void SelectCommand(CSPKeyboardPage* pPage, LPCTSTR lpszCommand) {
        // "All Commands" lists every command, so any name can be found there. An ASSERT failure
        // here returns from this helper only, not from the calling test.
        SelectEntry(pPage->m_wndCategoryList, pPage->m_wndCategoryList.FindStringExact(-1, "All Commands"));
        const int i = pPage->m_wndCommandsList.FindStringExact(-1, lpszCommand);
        ASSERT_GE(i, 0) << lpszCommand;
        SelectEntry(pPage->m_wndCommandsList, i);
    }
};

}  // namespace

TEST_F(KeyboardPageTest, HotKeyEditCapturesCombinations) {
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPKeyboardPage* pPage = ShowPage(pSheet, pSheet->GetKeyboardPage());
    CSPHotKeyEdit& edit = pPage->m_wndNewKey;
    const HWND h = edit.m_hWnd;

    // The key that brings the focus (Tab) arms the edit without a key.
    MSG tab = KeyMsg(h, WM_KEYDOWN, VK_TAB);
    // Returning TRUE means the Tab was consumed by the edit. The check below shows it defined no
    // key.
    EXPECT_TRUE(edit.PreTranslateMessage(&tab));
    EXPECT_FALSE(edit.IsKeyDefined());
    // Ctrl alone: the flag, no key; released: cleared.
    MSG ctrl = KeyMsg(h, WM_KEYDOWN, VK_CONTROL);
    edit.PreTranslateMessage(&ctrl);
    EXPECT_EQ(FCONTROL, edit.GetAccel().fVirt & FCONTROL);
    EXPECT_FALSE(edit.IsKeyDefined());
    MSG ctrlUp = KeyMsg(h, WM_KEYUP, VK_CONTROL);
    edit.PreTranslateMessage(&ctrlUp);
    EXPECT_EQ(0, edit.GetAccel().fVirt & FCONTROL);
    // Ctrl+Shift+K.
    Press(edit, {VK_CONTROL, VK_SHIFT, 'K'});
    ASSERT_TRUE(edit.IsKeyDefined());
    EXPECT_EQ('K', edit.GetAccel().key);
    EXPECT_EQ(FVIRTKEY | FCONTROL | FSHIFT, edit.GetAccel().fVirt);
    // Holding K (auto-repeat) keeps it; a new key starts over.
    MSG repeat = KeyMsg(h, WM_KEYDOWN, 'K', true);
    edit.PreTranslateMessage(&repeat);
    EXPECT_EQ(FVIRTKEY | FCONTROL | FSHIFT, edit.GetAccel().fVirt);
    Press(edit, {'J'});
    EXPECT_EQ('J', edit.GetAccel().key);
    EXPECT_EQ(FVIRTKEY, edit.GetAccel().fVirt);
    // Every modifier combination gives its own flags (Alt keys come as
    // system keys).
    for (int nMods = 0; nMods < 8; nMods++) {
        const bool bCtrl = nMods & 1, bShift = nMods & 2, bAlt = nMods & 4;
        const UINT uiDown = bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN, uiUp = bAlt ? WM_SYSKEYUP : WM_KEYUP;
        std::vector<UINT> keys;
        if (bCtrl) keys.push_back(VK_CONTROL);
        if (bShift) keys.push_back(VK_SHIFT);
        if (bAlt) keys.push_back(VK_MENU);
        keys.push_back(VK_F5);
        for (UINT vk : keys) {
            MSG down = KeyMsg(h, uiDown, vk);
            edit.PreTranslateMessage(&down);
        }
        ASSERT_TRUE(edit.IsKeyDefined()) << nMods;
        EXPECT_EQ(VK_F5, edit.GetAccel().key);
        EXPECT_EQ(FVIRTKEY | (bCtrl ? FCONTROL : 0) | (bShift ? FSHIFT : 0) | (bAlt ? FALT : 0),
                  edit.GetAccel().fVirt)
            << nMods;
        // Keys are released in the reverse order of pressing. Unlike Ctrl alone, which was cleared
        // on release, a full combination stays defined.
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            MSG up = KeyMsg(h, uiUp, *it);
            edit.PreTranslateMessage(&up);
        }
        EXPECT_TRUE(edit.IsKeyDefined()) << "releasing keeps the combination";
    }
    // Escape alone clears the key.
    Press(edit, {VK_ESCAPE});
    EXPECT_FALSE(edit.IsKeyDefined());
    CloseSheet(pSheet);
}

// Assign and remove reach the manager at once and survive a save and a
// reload; the last key of a table can go and stays gone.
TEST_F(KeyboardPageTest, AssignRemoveAndReload) {
    ScriptedSystemCalls calls;
    // Until calls is destroyed, the key-name system call goes to FixedKeyName.
    calls.Set(&AFX_SYSTEM_CALLS::pfnGetKeyNameText, FixedKeyName);
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPKeyboardPage* pPage = ShowPage(pSheet, pSheet->GetKeyboardPage());
    EXPECT_EQ((std::vector<std::string>{"Default"}), Texts(pPage->m_wndViewTypeList));
    // The resource table starts with two keys, one for New and one for Copy.
    ASSERT_EQ(2, pPage->GetAccelCount());

    // A key another command holds cannot be assigned: its owner is named.
    SelectCommand(pPage, "FileSave");
    Arm(pPage->m_wndNewKey);
    // Ctrl+N is New's key in the resource table, so FileSave cannot take it and the page names New
    // as its owner.
    Press(pPage->m_wndNewKey, {VK_CONTROL, 'N'});
    pPage->OnUpdateNewShortcutKey();
    EXPECT_STREQ("New", pPage->m_strAssignedTo) << "the owner's name";
    EXPECT_FALSE(pPage->m_wndAssignButton.IsWindowEnabled());
    // The same key with Shift too is another key.
    Press(pPage->m_wndNewKey, {VK_CONTROL, VK_SHIFT, 'N'});
    pPage->OnUpdateNewShortcutKey();
    EXPECT_STREQ("[Unassigned]", pPage->m_strAssignedTo);
    EXPECT_TRUE(pPage->m_wndAssignButton.IsWindowEnabled());
    pPage->OnAssign();
    // The frame's table gains Save's key at the end while the sheet is still open. This shows the
    // assignment reached the frame at once.
    EXPECT_EQ((std::vector<WORD>{ID_T_NEW, ID_T_COPY, ID_T_SAVE}), FrameCommands());
    EXPECT_EQ(1, pPage->m_wndCurrentKeysList.GetCount());

    // Remove every other key: the table ends with Save's alone, then empty.
    for (LPCTSTR lpszCommand : {"FileNew", "EditCopy", "FileSave"}) {
        SelectCommand(pPage, lpszCommand);
        ASSERT_EQ(1, pPage->m_wndCurrentKeysList.GetCount()) << lpszCommand;
        SelectEntry(pPage->m_wndCurrentKeysList, 0);
        pPage->OnRemove();
    }
    EXPECT_EQ(0, pPage->GetAccelCount());
    EXPECT_TRUE(FrameCommands().empty()) << "the last key went too";
    CloseSheet(pSheet);

    // Saving and then restarting checks that the emptied table, and not the resource's keys, is
    // what the stored state holds.
    ASSERT_TRUE(keyboard->SaveState(NULL, frame));
    Restart();
    EXPECT_TRUE(FrameCommands().empty()) << "an emptied table stays empty after a reload";

    // A later assignment there makes a table again, and it is reloaded.
    pSheet = OpenSheet();
    pPage = ShowPage(pSheet, pSheet->GetKeyboardPage());
    // EditPaste's Ctrl+V is assigned into the table emptied above, which makes it a one-key table.
    SelectCommand(pPage, "EditPaste");
    Arm(pPage->m_wndNewKey);
    Press(pPage->m_wndNewKey, {VK_CONTROL, 'V'});
    pPage->OnUpdateNewShortcutKey();
    pPage->OnAssign();
    CloseSheet(pSheet);
    ASSERT_TRUE(keyboard->SaveState(NULL, frame));
    Restart();
    EXPECT_EQ((std::vector<WORD>{ID_T_PASTE}), FrameCommands());
}

// A key of the table whose command no category knows is named "????".
TEST_F(KeyboardPageTest, KeyOfAnUnknownCommand) {
    // Command 4999 is in no category. Its F9 key still takes a place in the table.
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', ID_T_NEW}, {FVIRTKEY, VK_F9, 4999}};
    ASSERT_TRUE(keyboard->UpdateAccelTable(NULL, entries, 2, frame));
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPKeyboardPage* pPage = ShowPage(pSheet, pSheet->GetKeyboardPage());
    SelectCommand(pPage, "FileSave");
    Arm(pPage->m_wndNewKey);
    Press(pPage->m_wndNewKey, {VK_F9});
    pPage->OnUpdateNewShortcutKey();
    EXPECT_STREQ("????", pPage->m_strAssignedTo);
    // Assign stays disabled because F9 is taken, even though its owner has no name.
    EXPECT_FALSE(pPage->m_wndAssignButton.IsWindowEnabled());
    CloseSheet(pSheet);
}

// Reset All asks first, then brings the resource's keys back and tells
// the frame.
TEST_F(KeyboardPageTest, ResetAllBringsBackTheResourceKeys) {
    ACCEL entries[] = {{FVIRTKEY, VK_F9, ID_T_SAVE}};
    ASSERT_TRUE(keyboard->UpdateAccelTable(NULL, entries, 1, frame));
    // The frame is made the main window for the reset. It is cleared again at the end and in
    // TearDown.
    AfxGetApp()->m_pMainWnd = frame;
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPKeyboardPage* pPage = ShowPage(pSheet, pSheet->GetKeyboardPage());
    {
        // The recorder answers IDNO to the question. The table then keeps the single F9 key and
        // the frame's reset counter stays at 0.
        MessageBoxRecorder boxes(IDNO);
        pPage->OnResetAll();
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ("All your changes will be lost! Do you really want to reset the keyboard assignments?",
                  boxes.texts[0]);
    }
    EXPECT_EQ((std::vector<WORD>{ID_T_SAVE}), FrameCommands());
    EXPECT_EQ(0, frame->nResetKeyboard);
    {
        MessageBoxRecorder boxes(IDYES);
        pPage->OnResetAll();
    }
    // After IDYES, only the resource's two keys remain. The F9 key for Save is gone.
    EXPECT_EQ((std::vector<WORD>{ID_T_NEW, ID_T_COPY}), FrameCommands());
    EXPECT_EQ(1, frame->nResetKeyboard);
    EXPECT_EQ(2, pPage->GetAccelCount()) << "the page shows the reset table";
    CloseSheet(pSheet);
    AfxGetApp()->m_pMainWnd = NULL;
}

TEST_F(CustomizeTest, OptionsPageWritesAtOnce) {
    // These flags are class statics shared with every other test. Their values are saved here and
    // restored at the end.
    const BOOL bTips = CSPToolBar::m_bShowTooltips, bShortcuts = CSPToolBar::m_bShowShortcutKeys;
    CSPToolBar::m_bShowTooltips = TRUE;
    CSPToolBar::m_bShowShortcutKeys = TRUE;
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPOptionsPage* pPage = ShowPage(pSheet, pSheet->GetOptionsPage());
    // Without basic commands or a menu bar the personalised menus are hidden.
    EXPECT_FALSE(pPage->GetDlgItem(SP_IDC_OPT_RU_MENUS)->IsWindowVisible());
    EXPECT_FALSE(pPage->GetDlgItem(SP_IDC_OPT_RESET_USAGE)->IsWindowVisible());
    EXPECT_TRUE(pPage->GetDlgItem(SP_IDC_OPT_LOOK2000)->IsWindowVisible());
    EXPECT_FALSE(pPage->GetDlgItem(SP_IDC_OPT_VISUALIZATIONS)->IsWindowVisible());

    // Tips off: the shortcut box is disabled and keeps its value.
    pPage->CheckDlgButton(SP_IDC_OPT_TOOLTIPS, 0);
    pPage->OnShowTooltips();
    EXPECT_FALSE(CSPToolBar::m_bShowTooltips);
    // The shortcut box is disabled, but m_bShowShortcutKeys stays TRUE, so its value is still
    // there when tips come back.
    EXPECT_FALSE(pPage->GetDlgItem(SP_IDC_OPT_SHORTCUTS)->IsWindowEnabled());
    EXPECT_TRUE(CSPToolBar::m_bShowShortcutKeys);
    // Large icons re-lay the bars at once.
    const CSize sizeBefore = bar->CalcFixedLayout(FALSE, TRUE);
    pPage->CheckDlgButton(SP_IDC_OPT_LARGE_ICONS, 1);
    pPage->OnLargeIcons();
    EXPECT_TRUE(CSPToolBar::IsLargeIcons());
    EXPECT_GT(bar->CalcFixedLayout(FALSE, TRUE).cy, sizeBefore.cy);
    // Large icons are turned off again so later tests lay out their bars with small icons.
    pPage->CheckDlgButton(SP_IDC_OPT_LARGE_ICONS, 0);
    pPage->OnLargeIcons();
    CloseSheet(pSheet);
    CSPToolBar::m_bShowTooltips = bTips;
    CSPToolBar::m_bShowShortcutKeys = bShortcuts;
}

TEST_F(CustomizeTest, OptionsPageHidesLook2000WhenNotAllowed) {
    // The option mask 0x0F has SPCUSTOMIZE_LOOK2000 cleared, so the page must hide that check box.
    CSPToolbarCustomize* pSheet = OpenSheet(TRUE, 0x0F & ~SPCUSTOMIZE_LOOK2000);
    CSPOptionsPage* pPage = ShowPage(pSheet, pSheet->GetOptionsPage());
    EXPECT_FALSE(pPage->GetDlgItem(SP_IDC_OPT_LOOK2000)->IsWindowVisible());
    CloseSheet(pSheet);
}

TEST_F(CustomizeTest, ToolsPageLimitAndRenaming) {
    // The manager built here allows two tools, as the limit message below states.
    CSPUserToolsManager tools(7300, 7301, 7302, RUNTIME_CLASS(CSPUserTool), IDR_TOOLSARGS);
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPToolsPage* pPage = ShowPage(pSheet, pSheet->GetToolsPage());
    EXPECT_TRUE(pPage->m_wndArgumentsBtn.IsWindowVisible());
    EXPECT_FALSE(pPage->m_wndInitialDirBtn.IsWindowVisible()) << "no menu id, no button";

    CSPToolsListBox& list = pPage->m_wndToolsList;
    for (LPCTSTR lpszName : {"Viewer", "Editor"}) {
        const int i = list.AddItem(lpszName);
        // The tool is created in the manager by OnAfterAddItem. Adding the list entry alone does
        // not add a tool.
        list.OnAfterAddItem(i);
    }
    ASSERT_EQ(2, tools.GetUserTools().GetCount());
    EXPECT_STREQ("Editor", ((CSPUserTool*)tools.GetUserTools().GetTail())->m_strLabel);
    // The range holds two: a third is refused with the limit, and goes.
    {
        MessageBoxRecorder boxes(IDOK);
        const int i = list.AddItem("Third");
        list.SelectItem(i);  // as a new item is while it is named
        list.OnAfterAddItem(i);
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ("You may define up to 2 tools.", boxes.texts[0]);
    }
    // The refused third entry is removed from the list as well, so the list and the manager both
    // hold two.
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(2, tools.GetUserTools().GetCount());

    // Renaming renames the menu text; the command goes into the tool.
    list.SetItemText(0, "Reader");
    // OnAfterRenameItem copies the entry's new text into the tool's label.
    list.OnAfterRenameItem(0);
    EXPECT_STREQ("Reader", ((CSPUserTool*)tools.GetUserTools().GetHead())->m_strLabel);
    list.SelectItem(0);
    // Selecting the entry loads its tool into the page. OnUpdateTool then writes the command
    // edit's text into that first tool.
    list.OnSelectionChanged();
    pPage->m_wndCommandEdit.SetWindowText("reader.exe");
    pPage->OnUpdateTool();
    EXPECT_STREQ("reader.exe", ((CSPUserTool*)tools.GetUserTools().GetHead())->GetCommand());
    CloseSheet(pSheet);
}

TEST_F(CustomizeTest, MousePageViewsAndDoubleClicks) {
    CSPMouseManager mouse;
    // Views are added out of ID and name order. The list then shows them sorted by name: Alpha
    // (1), Middle (2) and Zebra (3).
    ASSERT_TRUE(mouse.AddView(3, "Zebra view"));
    ASSERT_TRUE(mouse.AddView(1, "Alpha view"));
    ASSERT_TRUE(mouse.AddView(2, "Middle view"));
    // Only view 2 gets a double-click command. The page starts on Alpha, which has none.
    mouse.SetCommandForDblClick(2, ID_T_SAVE);
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPMousePage* pPage = ShowPage(pSheet, pSheet->GetMousePage());
    ASSERT_EQ(3, pPage->m_wndListOfViews.GetItemCount());
    EXPECT_STREQ("Alpha view", pPage->m_wndListOfViews.GetItemText(0, 0));
    EXPECT_STREQ("Middle view", pPage->m_wndListOfViews.GetItemText(1, 0));
    EXPECT_STREQ("Zebra view", pPage->m_wndListOfViews.GetItemText(2, 0));
    EXPECT_EQ(1, pPage->GetSelectedView());
    EXPECT_FALSE(pPage->m_wndListOfCommands.IsWindowEnabled()) << "no command for Alpha";

    pPage->m_wndListOfViews.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // PumpPending delivers the notifications raised by SetItemState, so the page's selection
    // handler runs and shows view 2's command.
    PumpPending();
    EXPECT_EQ(2, pPage->GetSelectedView());
    EXPECT_EQ(BST_CHECKED, pPage->IsDlgButtonChecked(SP_IDC_USE_DBLCLICK));
    const int iSel = pPage->m_wndListOfCommands.GetCurSel();
    ASSERT_GE(iSel, 0);
    EXPECT_EQ((DWORD_PTR)ID_T_SAVE, pPage->m_wndListOfCommands.GetItemData(iSel));

    // Associating without choosing leaves command 0; a choice is written at once.
    pPage->OnUseDblClick();
    EXPECT_EQ(0u, mouse.GetViewDblClickCommand(2));
    pPage->m_wndListOfCommands.SetCurSel(pPage->m_wndListOfCommands.FindStringExact(-1, "EditPaste"));
    pPage->OnSelchangeListOfCommands();
    EXPECT_EQ((UINT)ID_T_PASTE, mouse.GetViewDblClickCommand(2));
    pPage->OnNoDblClick();
    EXPECT_EQ(0u, mouse.GetViewDblClickCommand(2));
    CloseSheet(pSheet);
}
