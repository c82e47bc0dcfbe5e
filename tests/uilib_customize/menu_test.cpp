// The Menu page over a frame with a menu bar and a document template: each
// menu keeps its own customisation while another one shows, the start menu
// comes back when the sheet closes, and the menu options apply on close.
// Also the Toolbars page's user toolbars through the name dialog, and the
// library's strings.
#include <functional>

#include "customize_support.h"
#include "RealInput.h"

#include "afxdocvw.h"

#include "SPKeyboardManager.h"
#include "SPKeyboardPage.h"
#include "SPMenuBar.h"
#include "SPMenuPage.h"
#include "SPOptionsPage.h"
#include "SPToolbarsPage.h"

using namespace custtest;

class CExtraDoc : public CDocument {
    DECLARE_DYNCREATE(CExtraDoc)
};
IMPLEMENT_DYNCREATE(CExtraDoc, CDocument)

class CExtraView : public CView {
    DECLARE_DYNCREATE(CExtraView)

public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CExtraView, CView)

namespace {

class MenuPageTest : public CustomizeTest {
protected:
    CSPMenuBar menuBar;
    CDocManager* pDocManager = NULL;
    CMultiDocTemplate* pTemplate = NULL;

    void SetUp() override {
        CustomizeTest::SetUp();
        ASSERT_TRUE(menuBar.Create(frame));
        ASSERT_TRUE(menuBar.CreateFromMenu(frame->m_hMenuDefault, TRUE));
        pDocManager = new CDocManager;
        AfxGetApp()->m_pDocManager = pDocManager;
        pTemplate = new CMultiDocTemplate(IDR_EXTRAMENU, RUNTIME_CLASS(CExtraDoc), RUNTIME_CLASS(CFrameWnd),
                                          RUNTIME_CLASS(CExtraView));
        pDocManager->AddDocTemplate(pTemplate);
    }
    void TearDown() override {
        CustomizeTest::TearDown();
        if (menuBar.GetSafeHwnd() != NULL) menuBar.DestroyWindow();
        AfxGetApp()->m_pDocManager = NULL;
        delete pDocManager;
    }
};

}  // namespace

TEST_F(MenuPageTest, EachMenuKeepsItsCustomisation) {
    const HMENU hDefault = frame->m_hMenuDefault;
    const int nDefault = menuBar.GetCount();
    const int nAnimation = CSPToolBar::m_nMenuAnimation;
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPMenuPage* pPage = ShowPage(pSheet, pSheet->GetMenuPage());
    EXPECT_EQ((std::vector<std::string>{"Extra book", "Default Menu"}), Texts(pPage->m_wndMenusList));
    EXPECT_EQ(1, pPage->m_wndMenusList.GetCurSel()) << "the bar showed the default menu";
    EXPECT_EQ(4, pPage->m_wndMenuAnimations.GetCount());

    menuBar.InsertButtonCopy(CSPToolbarButton(ID_T_SAVE, -1, "Save"));
    SelectEntry(pPage->m_wndMenusList, 0);
    EXPECT_EQ(pTemplate->m_hMenuShared, menuBar.GetHMenu());
    pPage->UpdateData(TRUE);
    EXPECT_STREQ("Extra Book Document", pPage->m_strMenuDescr);
    ASSERT_EQ(1, menuBar.GetCount());
    menuBar.InsertButtonCopy(CSPToolbarButton(ID_T_PASTE, -1, "Paste"));
    menuBar.InsertButtonCopy(CSPToolbarButton(ID_T_COPY, -1, "Copy"));

    SelectEntry(pPage->m_wndMenusList, 1);
    EXPECT_EQ(hDefault, menuBar.GetHMenu());
    EXPECT_EQ(nDefault + 1, menuBar.GetCount()) << "the default menu's added command is back";
    SelectEntry(pPage->m_wndMenusList, 0);
    EXPECT_EQ(3, menuBar.GetCount()) << "and the template menu's two";

    pPage->m_wndMenuAnimations.SetCurSel(3);
    CloseSheet(pSheet);
    EXPECT_EQ(hDefault, menuBar.GetHMenu()) << "the start menu comes back";
    EXPECT_EQ(nDefault + 1, menuBar.GetCount());
    EXPECT_EQ(menuBar.GetItemID(nDefault), (UINT)ID_T_SAVE);
    EXPECT_EQ(3, CSPToolBar::m_nMenuAnimation) << "applied when the sheet closed";
    CSPToolBar::m_nMenuAnimation = nAnimation;
}

TEST_F(MenuPageTest, ResetBringsBackTheTemplateMenu) {
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPMenuPage* pPage = ShowPage(pSheet, pSheet->GetMenuPage());
    SelectEntry(pPage->m_wndMenusList, 0);
    const HMENU hOld = pTemplate->m_hMenuShared;
    menuBar.InsertButtonCopy(CSPToolbarButton(ID_T_PASTE, -1, "Paste"));
    ASSERT_EQ(2, menuBar.GetCount());
    {
        MessageBoxRecorder boxes(IDNO);
        pPage->OnResetFrameMenu();
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ("All your changes will be lost! Do you really want to reset the menu 'Extra book'?", boxes.texts[0]);
    }
    EXPECT_EQ(2, menuBar.GetCount()) << "No keeps the changes";
    {
        MessageBoxRecorder boxes(IDYES);
        pPage->OnResetFrameMenu();
    }
    EXPECT_NE(hOld, pTemplate->m_hMenuShared) << "a fresh copy of the resource";
    EXPECT_FALSE(::IsMenu(hOld));
    EXPECT_EQ(pTemplate->m_hMenuShared, menuBar.GetHMenu());
    EXPECT_EQ(1, menuBar.GetCount());
    // Away and back: the reset layout is what was parked.
    SelectEntry(pPage->m_wndMenusList, 1);
    SelectEntry(pPage->m_wndMenusList, 0);
    EXPECT_EQ(1, menuBar.GetCount());
    CloseSheet(pSheet);
}

// Resetting every menu while the page shows the template's menu: the bar
// ends on the template's fresh menu, and the page selects it again.
TEST_F(MenuPageTest, ResetAllLeavesThePageOnTheMenuTheBarShows) {
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPMenuPage* pPage = ShowPage(pSheet, pSheet->GetMenuPage());
    SelectEntry(pPage->m_wndMenusList, 0);
    const HMENU hOld = pTemplate->m_hMenuShared;
    ASSERT_EQ(hOld, menuBar.GetHMenu());
    menuBar.InsertButtonCopy(CSPToolbarButton(ID_T_PASTE, -1, "Paste"));

    ASSERT_TRUE(menuBar.RestoreOriginalState());
    EXPECT_FALSE(::IsMenu(hOld));
    EXPECT_EQ(pTemplate->m_hMenuShared, menuBar.GetHMenu());
    EXPECT_EQ(1, menuBar.GetCount());
    EXPECT_EQ(0, pPage->m_wndMenusList.GetCurSel()) << "the page names the menu the bar shows";
    EXPECT_EQ(pTemplate->m_hMenuShared, pPage->GetShownMenu());
    CloseSheet(pSheet);
}

// Resetting the default menu hands the fresh menu to the frame and to its
// implementation, which builds the bar from it when no document menu shows;
// the old menu is destroyed.
TEST_F(MenuPageTest, ResetOfTheDefaultMenuLeavesTheFrameNoDestroyedMenu) {
    const HMENU hOld = frame->m_hMenuDefault;
    ASSERT_EQ(hOld, frame->m_Impl.GetDefaultMenu());
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPMenuPage* pPage = ShowPage(pSheet, pSheet->GetMenuPage());
    SelectEntry(pPage->m_wndMenusList, 1);  // "Default Menu"
    {
        MessageBoxRecorder boxes(IDYES);
        pPage->OnResetFrameMenu();
        ASSERT_EQ(1u, boxes.texts.size());
    }
    const HMENU hNew = menuBar.GetDefaultMenu();
    EXPECT_NE(hOld, hNew);
    EXPECT_FALSE(::IsMenu(hOld));
    EXPECT_TRUE(::IsMenu(hNew));
    EXPECT_EQ(hNew, frame->m_hMenuDefault);
    EXPECT_EQ(hNew, frame->m_Impl.GetDefaultMenu());
    CloseSheet(pSheet);
    EXPECT_EQ(hNew, menuBar.GetHMenu());
}

// While the sheet is open a document changes the frame's menu: the page
// follows with its "Show Menus for:" entry, each menu keeps its edits, and
// the sheet closes on the menu the document showed last.
TEST_F(MenuPageTest, TheFramesMenuChangeSelectsItsEntry) {
    const HMENU hDefault = frame->m_hMenuDefault;
    const int nDefault = menuBar.GetCount();
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPMenuPage* pPage = ShowPage(pSheet, pSheet->GetMenuPage());
    ASSERT_EQ(1, pPage->m_wndMenusList.GetCurSel());
    EXPECT_EQ(pPage, menuBar.GetMenuPage());
    menuBar.InsertButtonCopy(CSPToolbarButton(ID_T_SAVE, -1, "Save"));

    // A document of the template activates.
    ASSERT_TRUE(menuBar.CreateFromMenu(pTemplate->m_hMenuShared));
    EXPECT_EQ(0, pPage->m_wndMenusList.GetCurSel());
    EXPECT_EQ(pTemplate->m_hMenuShared, pPage->GetShownMenu());
    pPage->UpdateData(TRUE);
    EXPECT_STREQ("Extra Book Document", pPage->m_strMenuDescr);
    ASSERT_EQ(1, menuBar.GetCount());
    menuBar.InsertButtonCopy(CSPToolbarButton(ID_T_PASTE, -1, "Paste"));

    // The last document goes: the default menu, as it was edited.
    ASSERT_TRUE(menuBar.CreateFromMenu(hDefault));
    EXPECT_EQ(1, pPage->m_wndMenusList.GetCurSel());
    EXPECT_EQ(nDefault + 1, menuBar.GetCount());
    // And the page's own choice still works, with the template's edit.
    SelectEntry(pPage->m_wndMenusList, 0);
    EXPECT_EQ(2, menuBar.GetCount());

    // A menu the page does not list changes nothing on it.
    HMENU hOther = ::CreateMenu();
    ::AppendMenuA(hOther, MF_STRING, ID_T_COPY, "&Copy");
    ASSERT_TRUE(menuBar.CreateFromMenu(hOther));
    EXPECT_EQ(0, pPage->m_wndMenusList.GetCurSel());
    ASSERT_TRUE(menuBar.CreateFromMenu(pTemplate->m_hMenuShared));

    CloseSheet(pSheet);
    EXPECT_EQ(nullptr, menuBar.GetMenuPage());
    EXPECT_EQ(pTemplate->m_hMenuShared, menuBar.GetHMenu()) << "the document's menu stays";
    EXPECT_EQ(2, menuBar.GetCount());
    ::DestroyMenu(hOther);
}

// The Keyboard page edits one table per template: a key assigned for the
// template goes into the template's table only.
TEST_F(MenuPageTest, KeyboardPageEditsTheTemplateTable) {
    CSPKeyboardManager keyboard;
    auto count = [](HACCEL h) { return h != NULL ? ::CopyAcceleratorTable(h, NULL, 0) : 0; };
    ASSERT_EQ(1, count(pTemplate->m_hAccelTable));
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPKeyboardPage* pPage = ShowPage(pSheet, pSheet->GetKeyboardPage());
    EXPECT_EQ((std::vector<std::string>{"Extra book", "Default"}), Texts(pPage->m_wndViewTypeList));
    EXPECT_EQ(1, pPage->m_wndViewTypeList.GetCurSel()) << "the frame's table first";
    SelectEntry(pPage->m_wndViewTypeList, 0);
    ASSERT_EQ(1, pPage->GetAccelCount());

    SelectEntry(pPage->m_wndCategoryList, pPage->m_wndCategoryList.FindStringExact(-1, "All Commands"));
    const int iExtra = pPage->m_wndCommandsList.FindStringExact(-1, "ExtraExtraA");
    ASSERT_GE(iExtra, 0);
    SelectEntry(pPage->m_wndCommandsList, iExtra);
    EXPECT_EQ(1, pPage->m_wndCurrentKeysList.GetCount()) << "its key in the template's table";
    Arm(pPage->m_wndNewKey);
    Press(pPage->m_wndNewKey, {VK_CONTROL, 'R'});
    pPage->OnUpdateNewShortcutKey();
    pPage->OnAssign();
    EXPECT_EQ(2, count(pTemplate->m_hAccelTable));
    EXPECT_EQ(2, count(frame->m_hAccelTable)) << "the frame's table is untouched";
    CloseSheet(pSheet);
}

// With a menu bar and basic commands the personalised menus are offered;
// resetting the usage data clears the counts.
TEST_F(MenuPageTest, OptionsPageOffersPersonalisedMenus) {
    CSPToolBar::AddBasicCommand(ID_T_NEW);
    CSPToolBar::m_UsageCount.Reset();
    CSPToolBar::AddCommandUsage(ID_T_SAVE);
    ASSERT_GT(CSPToolBar::m_UsageCount.GetCount(ID_T_SAVE), 0u);
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPOptionsPage* pPage = ShowPage(pSheet, pSheet->GetOptionsPage());
    EXPECT_TRUE(pPage->GetDlgItem(SP_IDC_OPT_RU_MENUS)->IsWindowVisible());
    EXPECT_TRUE(pPage->GetDlgItem(SP_IDC_OPT_RESET_USAGE)->IsWindowVisible());
    {
        MessageBoxRecorder boxes(IDYES);
        pPage->OnResetUsageData();
        EXPECT_EQ(1u, boxes.texts.size());
    }
    EXPECT_EQ(0u, CSPToolBar::m_UsageCount.GetCount(ID_T_SAVE));
    CloseSheet(pSheet);
    CList<UINT, UINT> lstNone;
    CSPToolBar::SetBasicCommands(lstNone);
}

TEST_F(CustomizeTest, MenuPageAbsentWithoutMenuBar) {
    CSPToolbarCustomize* pSheet = OpenSheet();
    EXPECT_LT(pSheet->GetPageIndex((CPropertyPage*)pSheet->GetMenuPage()), 0);
    CloseSheet(pSheet);
}

namespace {

// Answers the modal toolbar name dialog with the name once it shows.
std::string g_nameAnswer;
void CALLBACK AnswerNameDialog(HWND, UINT, UINT_PTR idEvent, DWORD) {
    HWND hDlg = ::FindWindowA("#32770", "Toolbar Name");
    if (hDlg == NULL || !::IsWindowVisible(hDlg)) return;
    ::KillTimer(NULL, idEvent);
    char szPreset[256] = "";
    ::GetDlgItemTextA(hDlg, SP_IDC_TOOLBAR_NAME, szPreset, sizeof(szPreset));
    g_nameAnswer += std::string("|was:") + szPreset;
    ::SetDlgItemTextA(hDlg, SP_IDC_TOOLBAR_NAME, g_nameAnswer.substr(0, g_nameAnswer.find('|')).c_str());
    const BOOL bOk = ::IsWindowEnabled(::GetDlgItem(hDlg, IDOK));
    ::PostMessageA(hDlg, WM_COMMAND, bOk ? IDOK : IDCANCEL, 0);
}
void AnswerName(const char* name) {
    g_nameAnswer = name;
    ::SetTimer(NULL, 0, 30, AnswerNameDialog);
}

}  // namespace

TEST_F(CustomizeTest, ToolbarsPageMakesRenamesAndDeletesUserToolbars) {
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->m_Impl.InitUserToolbars(NULL, 0xE900, 0xE901);
    CSPToolbarCustomize* pSheet = new CSPToolbarCustomize(frame, TRUE);
    pSheet->EnableUserDefinedToolbars();
    ASSERT_TRUE(pSheet->Create());
    CSPToolbarsPage* pPage = ShowPage(pSheet, pSheet->GetToolbarsPage());
    ASSERT_TRUE(pPage->m_btnNewToolbar.IsWindowVisible());

    AnswerName("Zoo");
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(SP_IDC_NEW_TOOLBAR, BN_CLICKED));
    PumpPending();
    EXPECT_EQ((std::vector<std::string>{"Standard", "Zoo"}), Texts(pPage->m_wndToolbarList));
    CSPToolBar* pNew = pPage->GetSelectedToolbar();
    ASSERT_TRUE(pNew != NULL);
    EXPECT_TRUE(pNew->IsUserDefined());
    EXPECT_EQ(1, pPage->m_wndToolbarList.GetCheck(1));
    EXPECT_TRUE(pPage->m_btnDelete.IsWindowEnabled());

    // Renamed: the list stays sorted with the bar selected under its new name.
    AnswerName("Alpha");
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(SP_IDC_RENAME_TOOLBAR, BN_CLICKED));
    PumpPending();
    EXPECT_EQ("Alpha|was:Zoo", g_nameAnswer) << "the dialog starts with the old name";
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Standard"}), Texts(pPage->m_wndToolbarList));
    EXPECT_EQ(0, pPage->m_wndToolbarList.GetCurSel());
    CString strText;
    pNew->GetWindowText(strText);
    EXPECT_STREQ("Alpha", strText);

    // An empty name cannot be confirmed: nothing is made.
    AnswerName("");
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(SP_IDC_NEW_TOOLBAR, BN_CLICKED));
    PumpPending();
    EXPECT_EQ(2, pPage->m_wndToolbarList.GetCount());

    {
        MessageBoxRecorder boxes(IDYES);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(SP_IDC_DELETE_TOOLBAR, BN_CLICKED));
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ("Do you really want to delete the toolbar 'Alpha'?", boxes.texts[0]);
    }
    PumpPending();
    EXPECT_EQ((std::vector<std::string>{"Standard"}), Texts(pPage->m_wndToolbarList));
    CloseSheet(pSheet);
}

// Bars shown or hidden while the sheet is open, whatever shows or hides
// them, are checked and unchecked; a hidden bar keeps no selected button.
TEST_F(CustomizeTest, ToolbarsListFollowsTheBars) {
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPToolbarsPage* pPage = ShowPage(pSheet, pSheet->GetToolbarsPage());
    ASSERT_EQ(1, pPage->m_wndToolbarList.GetCount());
    const struct {
        const char* how;
        std::function<void(BOOL)> show;
    } ways[] = {
        {"as a control bar", [&](BOOL bShow) { bar->ShowControlBar(bShow, FALSE, FALSE); }},
        {"as a window", [&](BOOL bShow) { bar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        CSPToolBar::m_pSelToolbar = bar.get();  // it holds the selected button
        way.show(FALSE);
        EXPECT_EQ(0, pPage->m_wndToolbarList.GetCheck(0));
        EXPECT_NE(bar.get(), CSPToolBar::m_pSelToolbar) << "a hidden bar is no longer the one with the selection";
        way.show(TRUE);
        EXPECT_EQ(1, pPage->m_wndToolbarList.GetCheck(0));
    }
    CloseSheet(pSheet);
}

TEST(CustomizeStrings, TheLibraryStringsLoad) {
    const struct {
        UINT nID;
        const char* text;
    } strings[] = {
        {16007, "Can't customize menues!"},
        {16009, "[Unassigned]"},
        {16014, "New Menu"},
        {16017, "New"},
        {16024, "You may define up to %d tools."},
        {16026, "More Buttons"},
        {16103, "Customize"},
        {16104, "<Untitled>"},
        {16110, "All Commands"},
        {16114, "Default"},
        {16243, "You can't create more than %d user-defined toolbars!"},
    };
    for (const auto& s : strings) {
        CString str;
        EXPECT_TRUE(str.LoadString(s.nID)) << s.nID;
        EXPECT_STREQ(s.text, str) << s.nID;
    }
    CString strFilter;
    ASSERT_TRUE(strFilter.LoadString(16023));
    EXPECT_EQ(0, strFilter.Find("Executable (*.exe)|*.exe|"));
}

namespace {

// A menu bar that hears which menu is its default one.
class CRecordingMenuBar : public CSPMenuBar {
public:
    std::vector<HMENU> defaultMenus;
    void OnSetDefaultMenu(HMENU hMenu) override { defaultMenus.push_back(hMenu); }
};

class CustomizeDefaultMenu : public CustomizeTest {
protected:
    CRecordingMenuBar menuBar;
    // A real click on a page's button whose question is answered Yes; redone
    // while a busy display lost it. The one question asked comes back.
    static bool ClickAndAnswerYes(CSPToolbarCustomize* pSheet, CWnd* pButton, std::string* pAsked = NULL) {
        if (pButton == NULL || !pButton->IsWindowEnabled()) return false;
        pSheet->SetForegroundWindow();
        MessageBoxRecorder boxes(IDYES);
        for (int nTry = 0; nTry < 5 && boxes.texts.empty(); nTry++) {
            CRect rect;
            pButton->GetWindowRect(rect);
            MoveCursorTo(rect.CenterPoint().x, rect.CenterPoint().y);
            ClickHere();
            for (int i = 0; i < 200 && boxes.texts.empty(); i++) {
                PumpPending();
                ::Sleep(10);
            }
        }
        PumpPending();
        if (boxes.texts.size() != 1) return false;
        if (pAsked != NULL) *pAsked = boxes.texts[0];
        return true;
    }
    void TearDown() override {
        CustomizeTest::TearDown();
        if (menuBar.GetSafeHwnd() != NULL) menuBar.DestroyWindow();
    }
};

}  // namespace

// The frame has a menu but no accelerator table; the user resets the
// Default Menu with the page's Reset button.
TEST_F(CustomizeDefaultMenu, ResetOfTheDefaultMenuLeavesNoDestroyedHandle) {
    ASSERT_TRUE(menuBar.Create(frame));
    const HMENU hStart = frame->m_Impl.GetDefaultMenu();
    ASSERT_TRUE(::IsMenu(hStart));
    ASSERT_EQ(1u, menuBar.defaultMenus.size());
    EXPECT_EQ(hStart, menuBar.defaultMenus[0]);
    EXPECT_EQ((UINT)IDR_TESTFRAME, menuBar.GetDefaultMenuResId());
    const int nItems = menuBar.GetCount();

    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPMenuPage* pPage = ShowPage(pSheet, pSheet->GetMenuPage());
    ASSERT_EQ((std::vector<std::string>{"Default Menu"}), Texts(pPage->m_wndMenusList));
    SelectEntry(pPage->m_wndMenusList, 0);
    menuBar.InsertButtonCopy(CSPToolbarButton(ID_T_PASTE, -1, "Paste"));
    ASSERT_EQ(nItems + 1, menuBar.GetCount());

    std::string strAsked;
    ASSERT_TRUE(ClickAndAnswerYes(pSheet, pPage->GetDlgItem(SP_IDC_RESET_FRAME_MENU), &strAsked));
    EXPECT_EQ("All your changes will be lost! Do you really want to reset the menu 'Default Menu'?", strAsked);

    EXPECT_EQ(nItems, menuBar.GetCount());
    const HMENU hNew = frame->m_Impl.GetDefaultMenu();
    EXPECT_NE(hStart, hNew);
    EXPECT_FALSE(::IsMenu(hStart));
    EXPECT_TRUE(::IsMenu(hNew));
    EXPECT_EQ(hNew, frame->m_hMenuDefault);
    EXPECT_EQ(hNew, menuBar.GetHMenu());
    ASSERT_EQ(2u, menuBar.defaultMenus.size());
    EXPECT_EQ(hNew, menuBar.defaultMenus[1]);
    CloseSheet(pSheet);
    // With the sheet gone the frame shows its default menu again: the new one.
    frame->OnSetMenu(NULL);
    EXPECT_EQ(hNew, menuBar.GetHMenu());
}

// Reset All on the Toolbars page loads the default menu again: the frame
// lets go of the old one, which is destroyed, and builds from the new.
TEST_F(CustomizeDefaultMenu, ResetAllLeavesTheFrameNoDestroyedMenu) {
    ASSERT_TRUE(menuBar.Create(frame));
    const HMENU hStart = frame->m_Impl.GetDefaultMenu();
    ASSERT_TRUE(::IsMenu(hStart));
    const int nItems = menuBar.GetCount();
    menuBar.InsertButtonCopy(CSPToolbarButton(ID_T_PASTE, -1, "Paste"));

    CSPToolbarCustomize* pSheet = OpenSheet();
    // The Menu page has the default menu selected.
    CSPMenuPage* pMenuPage = ShowPage(pSheet, pSheet->GetMenuPage());
    SelectEntry(pMenuPage->m_wndMenusList, 0);
    CSPToolbarsPage* pPage = ShowPage(pSheet, pSheet->GetToolbarsPage());
    ASSERT_TRUE(ClickAndAnswerYes(pSheet, pPage->GetDlgItem(SP_IDC_RESET_ALL)));
    EXPECT_EQ(nItems, menuBar.GetCount());
    EXPECT_FALSE(::IsMenu(hStart));
    const HMENU hNew = frame->m_Impl.GetDefaultMenu();
    EXPECT_TRUE(::IsMenu(hNew));
    EXPECT_EQ(hNew, menuBar.GetDefaultMenu());
    EXPECT_EQ(hNew, frame->m_hMenuDefault);

    // The Menu page's own reset then replaces the menu Reset All made (not
    // the one already gone), which leaves no menu behind.
    ShowPage(pSheet, pSheet->GetMenuPage());
    {
        MessageBoxRecorder boxes(IDYES);
        pMenuPage->SendMessage(WM_COMMAND, MAKEWPARAM(SP_IDC_RESET_FRAME_MENU, BN_CLICKED),
                               (LPARAM)::GetDlgItem(pMenuPage->m_hWnd, SP_IDC_RESET_FRAME_MENU));
        ASSERT_EQ(1u, boxes.texts.size());
    }
    const HMENU hLast = frame->m_Impl.GetDefaultMenu();
    EXPECT_NE(hNew, hLast);
    EXPECT_FALSE(::IsMenu(hNew)) << "the menu of Reset All was left behind";
    EXPECT_TRUE(::IsMenu(hLast));
    CloseSheet(pSheet);
    frame->OnSetMenu(NULL);
    EXPECT_EQ(hLast, menuBar.GetHMenu());
    EXPECT_EQ(nItems, menuBar.GetCount());
}

// The Toolbars page's Reset and Reset All bring back the resource buttons
// and leave the bar its customise button.
TEST_F(CustomizeTest, ResetAndResetAllKeepTheCustomizeButton) {
    ASSERT_TRUE(bar->EnableCustomizeButton(TRUE, 5001, "Customize..."));
    const int nResource = bar->GetCount();
    CSPToolbarCustomize* pSheet = OpenSheet();
    CSPToolbarsPage* pPage = ShowPage(pSheet, pSheet->GetToolbarsPage());
    for (const int nID : {SP_IDC_RESET, SP_IDC_RESET_ALL}) {
        SCOPED_TRACE(nID);
        bar->RemoveButton(0);
        ASSERT_EQ(nResource - 1, bar->GetCount());
        if (nID == SP_IDC_RESET) SelectEntry(pPage->m_wndToolbarList, 0);
        ASSERT_EQ(bar.get(), pPage->GetSelectedToolbar());
        {
            MessageBoxRecorder boxes(IDYES);
            pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)::GetDlgItem(pPage->m_hWnd, nID));
            EXPECT_EQ(1u, boxes.texts.size());
        }
        EXPECT_EQ(nResource, bar->GetCount());
        ASSERT_TRUE(bar->GetCustomizeButton() != NULL);
        EXPECT_EQ(bar->GetButton(bar->GetCount() - 1), bar->GetCustomizeButton());
    }
    CloseSheet(pSheet);
}
