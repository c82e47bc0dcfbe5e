// A library MDI application as a program builds one: a menu bar made from
// the frame's menu, a toolbar with an edit box, a status bar, a docking pane
// and two documents with tabs. The keys and clicks the frame routes, the
// document tabs and the Window menu, and the whole user interface saved at
// exit and brought back by a new process.
#include "afxwin.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "MessagePump.h"
#include "RealInput.h"
#include "SPDockingControlBar.h"
#include "SPKeyboardManager.h"
#include "SPMDIChildWnd.h"
#include "SPMDIFrameWnd.h"
#include "SPMenuBar.h"
#include "SPPopupMenu.h"
#include "SPStatusBar.h"
#include "SPToolBar.h"
#include "SPToolbarButton.h"
#include "SPToolbarEditBoxButton.h"
#include "SPToolbarState.h"
#include "SPWorkspace.h"
#include "ScriptedSystemCalls.h"
#include "TestRegistry.h"
#include "WindowPicture.h"
#include "frames_test_ids.h"

namespace {

// --- the application -------------------------------------------------------------------

// A pane that holds a list of the document's topics.
class CContentsPane : public CSPDockingControlBar {
public:
    CListBox m_wndList;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT lResult = CSPDockingControlBar::WindowProc(message, wParam, lParam);
        if (message == WM_CREATE && lResult != -1 &&
            m_wndList.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 10, 10), this, 1)) {
            m_wndList.SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
            for (LPCTSTR lpszTopic : {_T("Introduction"), _T("Installation"), _T("Reference"), _T("Index")})
                m_wndList.AddString(lpszTopic);
        }
        if (message == WM_SIZE && m_wndList.GetSafeHwnd() != NULL) {
            CRect rect;
            GetClientRect(rect);
            m_wndList.MoveWindow(rect);
        }
        return lResult;
    }
};

const UINT kFirstUserToolbar = 0xE900;

class CTestMDIFrame : public CSPMDIFrameWnd {
public:
    CSPMenuBar m_wndMenuBar;
    CSPToolBar m_wndToolBar;
    CSPStatusBar m_wndStatusBar;
    CContentsPane m_wndPane;
    std::vector<UINT> commands;
    BOOL bFreezeOnTabSwitch = TRUE;

    BOOL FreezeOnTabSwitch() const override { return bFreezeOnTabSwitch; }

    // What the frame's key routing answered for each key message that
    // reached it.
    struct Routed {
        UINT message;
        WPARAM key;
        BOOL bUsed;
    };
    std::vector<Routed> routed;
    BOOL PreTranslateMessage(MSG* pMsg) override {
        const UINT message = pMsg->message;
        const WPARAM key = pMsg->wParam;
        const BOOL bUsed = CSPMDIFrameWnd::PreTranslateMessage(pMsg);
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST) routed.push_back({message, key, bUsed});
        return bUsed;
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        if (CSPMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
        // Up to five toolbars of the user's own, loaded with the frame.
        m_Impl.InitUserToolbars(NULL, kFirstUserToolbar, kFirstUserToolbar + 4);
        // The menu bar takes the frame's menu over.
        if (!m_wndMenuBar.Create(this)) return -1;
        if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY,
                                 AFX_IDW_TOOLBAR))
            return -1;
        for (const auto& b : {std::make_pair(ID_TEST_RUN, _T("&Run")), std::make_pair(ID_TEST_STOP, _T("S&top"))}) {
            CSPToolbarButton button(b.first, -1, b.second);
            button.m_bText = TRUE;
            button.m_bImage = FALSE;
            m_wndToolBar.InsertButtonCopy(button);
        }
        m_wndToolBar.InsertButtonCopy(CSPToolbarEditBoxButton(ID_TEST_EDIT, -1, ES_AUTOHSCROLL, 90));
        m_wndToolBar.SetWindowText(_T("Standard"));
        static const UINT indicators[] = {0, 0x7101};
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 2)) return -1;
        m_wndStatusBar.SetPaneText(0, _T("Ready"));
        if (!m_wndPane.Create(_T("Contents"), this, CRect(0, 0, 170, 200), TRUE, ID_TEST_PANE,
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT))
            return -1;
        EnableDocking(CBRS_ALIGN_ANY);
        m_wndMenuBar.EnableDocking(CBRS_ALIGN_ANY);
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        m_wndPane.EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndMenuBar);
        DockControlBar(&m_wndToolBar);
        DockControlBar(&m_wndPane, AFX_IDW_DOCKBAR_LEFT);
        EnableWindowsDialog(ID_TEST_WINDOWS, _T("&Windows..."), TRUE);
        return 0;
    }
    afx_msg void OnTestCommand(UINT nID) { commands.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestMDIFrame, CSPMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(ID_TEST_FIRST, ID_TEST_LAST, OnTestCommand)
END_MESSAGE_MAP()

// A document window with a white view.
CSPMDIChildWnd* NewDocument(CMDIFrameWnd* pFrame, LPCTSTR lpszTitle, HICON hIcon) {
    CSPMDIChildWnd* pChild = new CSPMDIChildWnd;
    if (!pChild->Create(NULL, lpszTitle, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 300), pFrame))
        return NULL;
    CWnd* pView = new CWnd;
    pView->CreateEx(WS_EX_CLIENTEDGE, _T("EDIT"), _T("Compiled help: the contents and the pages of the document."),
                    WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 10, 10), pChild, AFX_IDW_PANE_FIRST);
    if (hIcon != NULL) pChild->SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)hIcon);
    pChild->RecalcLayout();
    return pChild;
}

const char szChildVariable[] = "TW_FRAMES_MDI_CHILD";
const char szExpectedVariable[] = "TW_FRAMES_MDI_EXPECTED";

struct MdiAppFixture : ::testing::Test {
    ScriptedSystemCalls calls;
    CSPWorkspace ws;
    CTestMDIFrame* pFrame = NULL;
    CSPMDIChildWnd* pGuide = NULL;
    CSPMDIChildWnd* pReference = NULL;
    HICON hDocIcon = NULL;

    static BOOL IsChild() { return getenv(szChildVariable) != NULL; }

    void SetUp() override {
        ws.SetRegistryBase(_T("MdiAppTest"));
        ws.InitKeyboardManager();
        // A new process finds what the last one saved; any other run starts
        // on an empty registry.
        if (!IsChild()) DeleteRegTree(ws.GetRegSectionPath());
        hDocIcon = ::LoadIcon(NULL, IDI_APPLICATION);
        pFrame = new CTestMDIFrame;
        ASSERT_TRUE(pFrame->LoadFrame(IDR_TESTMDI, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        pFrame->EnableMDITabs(TRUE, TRUE, CSPTabWnd::LOCATION_TOP);
        pGuide = NewDocument(pFrame, _T("Guide.chm"), hDocIcon);
        pReference = NewDocument(pFrame, _T("Reference.chm"), hDocIcon);
        ASSERT_TRUE(pGuide != NULL && pReference != NULL);
        pFrame->ShowWindow(AfxGetApp()->m_nCmdShow == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        pFrame->RecalcLayout();
        PumpPending();
    }
    void TearDown() override {
        SPCloseActivePopupMenu();
        PumpPending();
        g_bCustomizeMode = FALSE;
        if (pFrame != NULL && ::IsWindow(pFrame->GetSafeHwnd())) pFrame->DestroyWindow();
        PumpPending();
        if (!IsChild()) DeleteRegTree(ws.GetRegSectionPath());
        AfxGetApp()->m_nCmdShow = SW_SHOWNORMAL;
    }

    // The keys typed on the keyboard (held down in order, let go in the
    // reverse order) and run through the program's loop until the last one
    // is let go.
    void Type(std::initializer_list<WORD> keys) {
        const WORD vkLast = *(keys.end() - 1);
        auto reached = [&] {
            for (const auto& r : pFrame->routed)
                if ((r.message == WM_KEYDOWN || r.message == WM_SYSKEYDOWN) && r.key == vkLast) return true;
            return false;
        };
        if (keys.size() == 2 && *keys.begin() == VK_MENU) {
            // Alt stays down until the letter has come through, as a user
            // holds it (the frame reads Alt's state as the letter comes).
            AltAnd(vkLast, reached);
        } else {
            TypeKeys(keys);
            PumpUntil(reached, 2000);
        }
        // The rest of the keys (their releases) go through too.
        PumpUntil([] { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; });
        PumpTranslated();
    }
    // Whether the frame's routing took the key's press; FALSE also when
    // the press never came to it.
    bool Used(WPARAM key) const {
        for (const auto& r : pFrame->routed)
            if ((r.message == WM_KEYDOWN || r.message == WM_SYSKEYDOWN) && r.key == key) return r.bUsed != FALSE;
        return false;
    }
    CSPPopupMenu* OpenPopup() {
        CSPPopupMenu* pPopup = SPPopupMenuClient::GetActivePopupMenu();
        return pPopup != NULL && ::IsWindow(pPopup->GetSafeHwnd()) ? pPopup : NULL;
    }
    // Alt and the letter typed on the keyboard: the letter's menu opens.
    CSPPopupMenu* OpenMenuByKeys(WORD vkLetter) {
        if (!BringToFront(pFrame)) return NULL;
        return AltAnd(vkLetter, [&] { return OpenPopup() != NULL; }) ? OpenPopup() : NULL;
    }
    CSPPopupMenu* OpenWindowMenu() { return OpenMenuByKeys('W'); }
    static std::vector<UINT> MenuIds(CSPPopupMenu* pPopup) {
        std::vector<UINT> ids;
        for (int i = 0; i < pPopup->GetMenuItemCount(); i++) ids.push_back(pPopup->GetMenuItem(i)->m_nID);
        return ids;
    }
    // The Window menu with its two documents.
    const std::vector<UINT> kWindowMenuIds = {ID_WINDOW_CASCADE,      ID_WINDOW_TILE_HORZ,        0,
                                              AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 1, ID_TEST_WINDOWS};
    CSPTabWnd& Tabs() { return pFrame->GetClientArea().GetMDITabs(); }
    CString TabLabel(CWnd* pWnd) {
        CString strLabel;
        Tabs().GetTabLabel(Tabs().GetTabFromHwnd(pWnd->GetSafeHwnd()), strLabel);
        return strLabel;
    }
    CRect InFrame(CWnd* pWnd) {
        CRect rect;
        pWnd->GetWindowRect(rect);
        pFrame->ScreenToClient(rect);
        return rect;
    }
};

// --- keys and clicks ------------------------------------------------------------------------

TEST_F(MdiAppFixture, TheKeysTheFrameRoutes) {
    CEdit* pEdit = ((CSPToolbarEditBoxButton*)pFrame->m_wndToolBar.GetButton(2))->GetEditBox();
    ASSERT_TRUE(pEdit != NULL);
    // Typed on the keyboard: the modifiers held while the key goes down.
    struct Case {
        const char* name;
        std::initializer_list<WORD> keys;  // the last is the key, those before are held
        BOOL bPopupOpen;                   // File menu open first
        BOOL bFocusInEdit;                 // the toolbar's edit box has the focus
        BOOL bMinimised;
        BOOL bUsed;                        // the frame's routing took the key
        std::vector<UINT> commands;        // what ran
        BOOL bPopupAfter;                  // a popup is open afterwards
    } cases[] = {
        {"accelerator", {VK_CONTROL, 'C'}, FALSE, FALSE, FALSE, TRUE, {ID_TEST_COPY}, FALSE},
        {"accelerator in a focused toolbar edit", {VK_CONTROL, 'C'}, FALSE, TRUE, FALSE, FALSE, {}, FALSE},
        {"key to the open popup", {VK_DOWN}, TRUE, FALSE, FALSE, TRUE, {}, TRUE},
        {"accelerator with a popup open", {VK_CONTROL, 'N'}, TRUE, FALSE, FALSE, TRUE, {}, TRUE},
        {"Alt closes the open popup", {VK_MENU}, TRUE, FALSE, FALSE, TRUE, {}, FALSE},
        {"F1 is left to the help", {VK_F1}, TRUE, FALSE, FALSE, FALSE, {}, TRUE},
        {"Shift+F1 goes to the popup", {VK_SHIFT, VK_F1}, TRUE, FALSE, FALSE, TRUE, {}, TRUE},
        {"Alt and a menu letter", {VK_MENU, 'E'}, FALSE, FALSE, FALSE, TRUE, {}, TRUE},
        {"Alt and a toolbar letter", {VK_MENU, 'T'}, FALSE, FALSE, FALSE, TRUE, {ID_TEST_STOP}, FALSE},
        {"Alt and a letter nobody has", {VK_MENU, 'Q'}, FALSE, FALSE, FALSE, FALSE, {}, FALSE},
        {"minimised", {VK_CONTROL, 'C'}, FALSE, FALSE, TRUE, TRUE, {}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(BringToFront(pFrame));
        if (c.bMinimised) pFrame->ShowWindow(SW_MINIMIZE);
        if (c.bPopupOpen) ASSERT_TRUE(OpenMenuByKeys('F') != NULL);
        if (c.bFocusInEdit) pEdit->SetFocus();
        PumpPending();
        pFrame->commands.clear();
        pFrame->routed.clear();
        Type(c.keys);
        EXPECT_EQ(c.bUsed, Used(*(c.keys.end() - 1)));
        EXPECT_EQ(c.commands, pFrame->commands);
        EXPECT_EQ(c.bPopupAfter, OpenPopup() != NULL);
        SPCloseActivePopupMenu();
        if (c.bMinimised) pFrame->ShowWindow(SW_RESTORE);
        pFrame->SetFocus();
        PumpPending();
    }
}

TEST_F(MdiAppFixture, AltAloneMovesTheKeysToTheMenuBarAndBack) {
    ASSERT_TRUE(BringToFront(pFrame));
    pGuide->SetFocus();
    Type({VK_MENU});
    EXPECT_EQ(pFrame->m_wndMenuBar.GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(0, pFrame->m_wndMenuBar.GetHotIndex());  // the first menu is the one the arrows start from
    Type({VK_MENU});
    EXPECT_NE(pFrame->m_wndMenuBar.GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(-1, pFrame->m_wndMenuBar.GetHotIndex());

    // Alt with a letter between is no lone Alt: its release leaves the keys
    // where the letter put them.
    pFrame->SetFocus();
    Type({VK_MENU, 'Q'});
    EXPECT_NE(pFrame->m_wndMenuBar.GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(-1, pFrame->m_wndMenuBar.GetHotIndex());
}

TEST_F(MdiAppFixture, AClickOnTheOpeningButtonClosesTheMenuAndOneOutsideIsProcessed) {
    ASSERT_TRUE(OpenMenuByKeys('F') != NULL);
    // On the File button: the menu closes and does not open again.
    CRect rectButton = pFrame->m_wndMenuBar.GetButton(0)->Rect();
    pFrame->m_wndMenuBar.ClientToScreen(rectButton);
    ASSERT_TRUE(ClickAt(rectButton.CenterPoint()));
    EXPECT_TRUE(PumpUntil([&] { return OpenPopup() == NULL; }));
    PumpTranslated();
    EXPECT_TRUE(OpenPopup() == NULL);

    // Over the document: the menu closes and the click goes on to the page,
    // which takes the focus.
    CWnd* pPage = pGuide->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_TRUE(pPage != NULL);
    pFrame->MDIActivate(pGuide);
    pFrame->SetFocus();
    ASSERT_TRUE(OpenMenuByKeys('F') != NULL);
    CRect rectPage;
    pPage->GetWindowRect(rectPage);
    ASSERT_TRUE(ClickAt(rectPage.CenterPoint()));
    EXPECT_TRUE(PumpUntil([&] { return OpenPopup() == NULL && ::GetFocus() == pPage->GetSafeHwnd(); }));
}

TEST_F(MdiAppFixture, AcceleratorCommandsAreCountedAndNotRunWhileCustomising) {
    CSPToolBar::m_UsageCount.Reset();
    g_bCustomizeMode = TRUE;
    pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_FIND, 1), 0);  // from an accelerator
    pFrame->SendMessage(WM_COMMAND, ID_TEST_FIND);
    g_bCustomizeMode = FALSE;
    EXPECT_TRUE(pFrame->commands.empty());
    pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_FIND, 1), 0);
    EXPECT_EQ(std::vector<UINT>{ID_TEST_FIND}, pFrame->commands);
    EXPECT_EQ(1u, CSPToolBar::m_UsageCount.GetCount(ID_TEST_FIND));
}

// --- document tabs and the Window menu ------------------------------------------------------

TEST_F(MdiAppFixture, TabsFollowActivationRenamingAndHiding) {
    ASSERT_EQ(2, Tabs().GetTabsNum());
    EXPECT_TRUE(Tabs().IsWindowVisible());
    EXPECT_EQ(_T("Guide.chm"), TabLabel(pGuide));
    EXPECT_EQ(pReference, Tabs().GetActiveWnd());
    // The two documents share their class icon, and so one image.
    EXPECT_EQ(1, pFrame->GetClientArea().GetTabImages().GetImageCount());
    EXPECT_EQ(0u, Tabs().GetTabIcon(0));
    EXPECT_EQ(0u, Tabs().GetTabIcon(1));

    pFrame->MDIActivate(pGuide);
    EXPECT_EQ(pGuide, Tabs().GetActiveWnd());
    pGuide->SetWindowText(_T("User Guide.chm"));
    EXPECT_EQ(_T("User Guide.chm"), TabLabel(pGuide));

    // A click on a tab activates its document.
    CRect rectTab;
    ASSERT_TRUE(Tabs().GetTabRect(Tabs().GetTabFromHwnd(pReference->GetSafeHwnd()), rectTab));
    Tabs().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rectTab.CenterPoint().x, rectTab.CenterPoint().y));
    Tabs().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rectTab.CenterPoint().x, rectTab.CenterPoint().y));
    PumpPending();
    EXPECT_EQ(pReference, pFrame->MDIGetActive());

    // A hidden document loses its tab at one update and has it again at
    // the next (a window without a tab gets one, shown or not); the strip
    // still marks the document that shows.
    pGuide->ShowWindow(SW_HIDE);
    PumpPending();
    EXPECT_EQ(1, Tabs().GetTabsNum());
    EXPECT_LT(Tabs().GetTabFromHwnd(pGuide->GetSafeHwnd()), 0);
    pFrame->GetClientArea().UpdateTabs();
    EXPECT_EQ(2, Tabs().GetTabsNum());
    EXPECT_GE(Tabs().GetTabFromHwnd(pGuide->GetSafeHwnd()), 0);
    EXPECT_EQ(pReference, Tabs().GetActiveWnd());
    pFrame->GetClientArea().UpdateTabs();
    EXPECT_EQ(1, Tabs().GetTabsNum());
    pGuide->ShowWindow(SW_SHOWNOACTIVATE);
    PumpPending();
    pFrame->GetClientArea().UpdateTabs();
    EXPECT_EQ(2, Tabs().GetTabsNum());
    EXPECT_EQ(pReference, Tabs().GetActiveWnd());
    // The active document hidden: its tab comes back at the next update,
    // but the document stays hidden; the strip marks the one that shows.
    ASSERT_EQ(pReference, pFrame->MDIGetActive());
    pReference->ShowWindow(SW_HIDE);
    PumpPending();
    pFrame->GetClientArea().UpdateTabs();
    ASSERT_EQ(2, Tabs().GetTabsNum());
    EXPECT_FALSE(pReference->IsWindowVisible()) << "a hidden document does not show through its tab";
    EXPECT_EQ(pGuide, Tabs().GetActiveWnd());
    pReference->ShowWindow(SW_SHOWNOACTIVATE);
    PumpPending();
    pFrame->GetClientArea().UpdateTabs();
    EXPECT_EQ(2, Tabs().GetTabsNum());

    // Tabs go in detachable, as far as their windows allow: a document's
    // tab stays where it is, a docking pane's may be torn out.
    for (int i = 0; i < Tabs().GetTabsNum(); i++) EXPECT_FALSE(Tabs().IsTabDetachable(i)) << i;
    CSPDockingControlBar* pPane = new CSPDockingControlBar;
    ASSERT_TRUE(pPane->Create(_T("Pane"), CWnd::FromHandle(pFrame->m_hWndMDIClient), CRect(0, 0, 80, 80), FALSE, 0x7801,
                              WS_CHILD | WS_VISIBLE));
    pFrame->GetClientArea().UpdateTabs();
    const int iPane = Tabs().GetTabFromHwnd(pPane->GetSafeHwnd());
    ASSERT_GE(iPane, 0);
    EXPECT_TRUE(Tabs().IsTabDetachable(iPane));
    pPane->ShowWindow(SW_HIDE);
    pFrame->GetClientArea().UpdateTabs();
    ASSERT_EQ(2, Tabs().GetTabsNum());
    pPane->DestroyWindow();
    delete pPane;

    // The client lies in the tab window's display area, below the tabs.
    CRect rectClient = InFrame(CWnd::FromHandle(pFrame->m_hWndMDIClient));
    CRect rectTabs = InFrame(&Tabs());
    EXPECT_GT(rectClient.top, rectTabs.top);
    EXPECT_LE(rectClient.bottom, rectTabs.bottom);

    // A document that goes takes its tab along.
    pGuide->MDIDestroy();
    PumpPending();
    EXPECT_EQ(1, Tabs().GetTabsNum());
}

TEST_F(MdiAppFixture, WithoutTabsAMinimisedDocumentStaysOnTheClientsBottomEdge) {
    pFrame->EnableMDITabs(FALSE);
    pGuide->ShowWindow(SW_MINIMIZE);
    PumpPending();
    CWnd* pClient = CWnd::FromHandle(pFrame->m_hWndMDIClient);
    auto gapBelow = [&] {
        CRect rectClient, rectIcon;
        pClient->GetClientRect(rectClient);
        pGuide->GetWindowRect(rectIcon);
        pClient->ScreenToClient(rectIcon);
        return rectClient.bottom - rectIcon.bottom;
    };
    const int nGap = gapBelow();
    CRect rectFrame;
    pFrame->GetWindowRect(rectFrame);
    for (int nDelta : {120, -60}) {
        rectFrame.bottom += nDelta;
        pFrame->SetWindowPos(NULL, 0, 0, rectFrame.Width(), rectFrame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
        EXPECT_EQ(nGap, gapBelow()) << nDelta;
    }
}

// The windows that were told to stop drawing, while a recorder is alive.
std::vector<HWND> g_frozen;
HHOOK g_hRedrawHook = NULL;
LRESULT CALLBACK RecordRedrawOff(int nCode, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* pMsg = (const CWPSTRUCT*)lParam;
    if (nCode == HC_ACTION && pMsg->message == WM_SETREDRAW && pMsg->wParam == FALSE) g_frozen.push_back(pMsg->hwnd);
    return ::CallNextHookEx(g_hRedrawHook, nCode, wParam, lParam);
}

TEST_F(MdiAppFixture, ATabSwitchFreezesTheFrameUnlessItAsksNot) {
    g_hRedrawHook = ::SetWindowsHookEx(WH_CALLWNDPROC, RecordRedrawOff, NULL, ::GetCurrentThreadId());
    ASSERT_TRUE(g_hRedrawHook != NULL);
    const HWND hwndParent = Tabs().GetParent()->GetSafeHwnd();
    for (BOOL bFreeze : {TRUE, FALSE}) {
        SCOPED_TRACE(bFreeze ? "frozen" : "asked not to");
        pFrame->bFreezeOnTabSwitch = bFreeze;
        g_frozen.clear();
        // a click on the other document's tab
        CSPMDIChildWnd* pOther = pFrame->MDIGetActive() == pGuide ? pReference : pGuide;
        CRect rectTab;
        ASSERT_TRUE(Tabs().GetTabRect(Tabs().GetTabFromHwnd(pOther->GetSafeHwnd()), rectTab));
        const LPARAM lPoint = MAKELPARAM(rectTab.CenterPoint().x, rectTab.CenterPoint().y);
        Tabs().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
        Tabs().SendMessage(WM_LBUTTONUP, 0, lPoint);
        PumpPending();
        EXPECT_EQ(pOther, pFrame->MDIGetActive());
        EXPECT_EQ(2, Tabs().GetTabsNum());
        EXPECT_EQ(pOther, Tabs().GetActiveWnd());
        EXPECT_EQ(bFreeze != FALSE, std::count(g_frozen.begin(), g_frozen.end(), hwndParent) > 0);
    }
    ::UnhookWindowsHookEx(g_hRedrawHook);
    g_hRedrawHook = NULL;
}

TEST_F(MdiAppFixture, TheWindowMenuListsTheDocumentsAndTheWindowsItem) {
    CSPPopupMenu* pPopup = OpenWindowMenu();
    ASSERT_TRUE(pPopup != NULL);
    EXPECT_EQ(kWindowMenuIds, MenuIds(pPopup));
    // The active document is checked.
    const UINT uiActive = (UINT)pFrame->MDIGetActive()->GetDlgCtrlID();
    for (int i = 0; i < pPopup->GetMenuItemCount(); i++)
        if (pPopup->GetMenuItem(i)->m_nID >= AFX_IDM_FIRST_MDICHILD)
            EXPECT_EQ(pPopup->GetMenuItem(i)->m_nID == uiActive, (pPopup->GetMenuItem(i)->m_nStyle & TBBS_CHECKED) != 0);
}

// Resetting all menus destroys the menus the MDI client and the frame knew:
// they take the Window popup of the menu the bar shows now, so the Window
// menu still lists the documents, and the frame window stays menu-less. A
// maximised document keeps its buttons on the bar.
TEST_F(MdiAppFixture, ResettingAllMenusKeepsTheDocumentsInTheWindowMenu) {
    for (const BOOL bMaximized : {FALSE, TRUE}) {
        SCOPED_TRACE(bMaximized ? "maximised" : "normal");
        if (bMaximized) pFrame->MDIMaximize(pReference);
        PumpPending();
        ASSERT_EQ(bMaximized, pFrame->m_wndMenuBar.IsMaximizeMode());
        const HMENU hOld = pFrame->m_wndMenuBar.GetHMenu();
        const int nButtons = pFrame->m_wndMenuBar.GetCount();  // the menus, and any icon and caption buttons
        ASSERT_TRUE(pFrame->m_wndMenuBar.RestoreOriginalState());
        PumpPending();
        const HMENU hNew = pFrame->m_wndMenuBar.GetHMenu();
        ASSERT_FALSE(::IsMenu(hOld));
        ASSERT_TRUE(::IsMenu(hNew));
        const HMENU hWindowMenu = pFrame->GetWindowMenu();
        EXPECT_EQ(pFrame->CMDIFrameWnd::GetWindowMenuPopup(hNew), hWindowMenu);
        EXPECT_EQ(NULL, ::GetMenu(pFrame->GetSafeHwnd()));
        EXPECT_EQ(bMaximized, pFrame->m_wndMenuBar.IsMaximizeMode());
        EXPECT_EQ(nButtons, pFrame->m_wndMenuBar.GetCount());

        CSPPopupMenu* pPopup = OpenWindowMenu();
        ASSERT_TRUE(pPopup != NULL);
        EXPECT_EQ(kWindowMenuIds, MenuIds(pPopup));
        SPCloseActivePopupMenu();
        PumpPending();
    }
}

TEST_F(MdiAppFixture, AMaximisedDocumentPutsItsButtonsOnTheMenuBarAndTheBarTogglesWork) {
    pFrame->MDIMaximize(pReference);
    PumpPending();
    EXPECT_TRUE(pFrame->m_wndMenuBar.IsMaximizeMode());
    pFrame->MDIRestore(pReference);
    PumpPending();
    EXPECT_FALSE(pFrame->m_wndMenuBar.IsMaximizeMode());

    // The toolbar and status bar commands show and hide their bars.
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(pFrame->m_wndToolBar.IsWindowVisible());
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(pFrame->m_wndToolBar.IsWindowVisible());
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(pFrame->m_wndStatusBar.IsWindowVisible());
}

// A document window made as a document template makes it (hidden, then put
// in place maximised) beside a maximised one: the menu bar shows the caption
// buttons of the new window once it is in place, without waiting for
// another activation or move of the frame.
TEST_F(MdiAppFixture, ADocumentMadeMaximisedBesideAMaximisedOneShowsItsCaptionButtons) {
    pFrame->MDIMaximize(pReference);
    PumpPending();
    ASSERT_TRUE(pFrame->m_wndMenuBar.IsMaximizeMode());
    CMDIChildWnd* pChild = new CMDIChildWnd;
    ASSERT_TRUE(pChild->Create(NULL, _T("Contents.chm"), WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 300), pFrame));
    pChild->ActivateFrame(SW_SHOWMAXIMIZED);
    BOOL bMaximized = FALSE;
    ASSERT_EQ(pChild, pFrame->MDIGetActive(&bMaximized));
    ASSERT_TRUE(bMaximized);
    EXPECT_TRUE(pFrame->m_wndMenuBar.IsMaximizeMode());
    PumpPending();
    EXPECT_TRUE(pFrame->m_wndMenuBar.IsMaximizeMode());
    EXPECT_TRUE(::IsWindowVisible(pFrame->m_hWndMDIClient));
}

TEST_F(MdiAppFixture, ThePictureOfTheApplication) {
    const char* pszDir = getenv("TW_FRAMES_SCREENSHOT_DIR");
    if (pszDir == NULL || *pszDir == 0) return;
    pFrame->SetWindowPos(NULL, 40, 40, 760, 520, SWP_NOZORDER);
    pFrame->MDIMaximize(pReference);
    pFrame->RecalcLayout();
    pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    EXPECT_TRUE(WriteWindowBitmap(pFrame->m_hWnd, (std::string(pszDir) + "\\mdi-document-tabs.bmp").c_str(), TRUE));
}

// --- the whole user interface from one process to the next -----------------------------------

// What the second process must find, as "name=l,t,r,b;..." .
std::map<std::string, CRect> ParseRects(const std::string& str) {
    std::map<std::string, CRect> rects;
    size_t pos = 0;
    while (pos < str.size()) {
        size_t end = str.find(';', pos);
        if (end == std::string::npos) end = str.size();
        const std::string item = str.substr(pos, end - pos);
        const size_t eq = item.find('=');
        CRect rect;
        if (eq != std::string::npos &&
            sscanf(item.c_str() + eq + 1, "%ld,%ld,%ld,%ld", &rect.left, &rect.top, &rect.right, &rect.bottom) == 4)
            rects[item.substr(0, eq)] = rect;
        pos = end + 1;
    }
    return rects;
}

std::map<std::string, CRect> Layout(MdiAppFixture& f) {
    std::map<std::string, CRect> rects;
    CRect rectFrame;
    f.pFrame->GetWindowRect(rectFrame);
    rects["frame"] = rectFrame;
    rects["menubar"] = f.InFrame(&f.pFrame->m_wndMenuBar);
    rects["toolbar"] = f.InFrame(&f.pFrame->m_wndToolBar);
    rects["statusbar"] = f.InFrame(&f.pFrame->m_wndStatusBar);
    rects["pane"] = f.InFrame(&f.pFrame->m_wndPane);
    rects["tabs"] = f.InFrame(&f.Tabs());
    rects["client"] = f.InFrame(CWnd::FromHandle(f.pFrame->m_hWndMDIClient));
    // Counts go as the width of an empty rectangle.
    rects["toolbar buttons"] = CRect(0, 0, f.pFrame->m_wndToolBar.GetCount(), 0);
    HACCEL hAccel = f.pFrame->m_hAccelTable;
    rects["accelerators"] = CRect(0, 0, hAccel != NULL ? ::CopyAcceleratorTable(hAccel, NULL, 0) : 0, 0);
    rects["tooltips"] = CRect(0, 0, CSPToolbarSharedState::m_bShowTooltips, 0);
    rects["status bar shown"] = CRect(0, 0, f.pFrame->m_wndStatusBar.IsWindowVisible(), 0);
    return rects;
}

std::string FormatRects(const std::map<std::string, CRect>& rects) {
    std::string str;
    for (const auto& r : rects) {
        char sz[128];
        sprintf(sz, "%s=%ld,%ld,%ld,%ld;", r.first.c_str(), r.second.left, r.second.top, r.second.right,
                r.second.bottom);
        str += sz;
    }
    return str;
}

TEST_F(MdiAppFixture, TheWholeUserInterfaceComesBackInANewProcess) {
    // The user moves and sizes the window, puts the pane on the right and
    // hides the status bar, removes a toolbar button, drops an accelerator
    // and switches the tooltips off.
    pFrame->SetWindowPos(NULL, 70, 60, 700, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->m_wndPane.UnDockControlBar();
    ASSERT_TRUE(pFrame->m_wndPane.DockToFrameSide(CBRS_ALIGN_RIGHT));
    pFrame->m_wndStatusBar.ShowControlBar(FALSE, FALSE, FALSE);
    // As a customising drag that takes a button away: the bar shrinks.
    ASSERT_TRUE(pFrame->m_wndToolBar.RemoveButton(1));
    pFrame->m_wndToolBar.AdjustLocations();
    pFrame->m_wndToolBar.AdjustSize();
    ACCEL accel[8];
    const int nAccel = ::CopyAcceleratorTable(pFrame->m_hAccelTable, accel, 8);
    ASSERT_EQ(3, nAccel);
    ASSERT_TRUE(g_pKeyboardManager->UpdateAccelTable(NULL, accel + 1, nAccel - 1, pFrame));
    CSPToolbarSharedState::m_bShowTooltips = FALSE;
    pFrame->RecalcLayout();
    PumpPending();
    const std::map<std::string, CRect> expected = Layout(*this);

    // Closing the frame saves it all.
    pFrame->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_FALSE(::IsWindow(pFrame->GetSafeHwnd()));
    pFrame = NULL;
    CSPToolbarSharedState::m_bShowTooltips = TRUE;
    EXPECT_EQ(6, ReadRegDword(ws.GetRegSectionPath(_T("SControlBarVersion")), "Major"));

    ::SetEnvironmentVariableA(szExpectedVariable, FormatRects(expected).c_str());
    EXPECT_EQ(0u, RunThisProgramAsChild(szChildVariable, "MdiAppChild.DISABLED_FindsTheLayoutItsParentLeft"));
    ::SetEnvironmentVariableA(szExpectedVariable, NULL);
}

// The user makes two toolbars of their own; in the next session deletes one.
TEST_F(MdiAppFixture, ADeletedUserToolbarStaysDeletedInANewProcess) {
    for (LPCTSTR lpszName : {_T("Kept"), _T("Deleted")})
        ASSERT_NE(0, pFrame->SendMessage(CSPFrameImpl::SP_WM_TOOLBAR_CREATE, 0, (LPARAM)lpszName));
    pFrame->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_FALSE(::IsWindow(pFrame->GetSafeHwnd()));
    pFrame = NULL;

    // The next session finds both and deletes the second, as the
    // customisation sheet asks the frame.
    pFrame = new CTestMDIFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TESTMDI, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    ASSERT_EQ(2, pFrame->m_Impl.GetUserToolbars().GetCount());
    CSPToolBar* pDeleted = pFrame->m_Impl.GetUserToolbarByIndex(1);
    CString strName;
    pDeleted->GetWindowText(strName);
    ASSERT_EQ(_T("Deleted"), strName);
    CString strButtonsKey;
    strButtonsKey.Format(_T("SToolBar-%d"), pDeleted->GetDlgCtrlID());
    strButtonsKey = ws.GetRegSectionPath() + strButtonsKey;
    ASSERT_TRUE(RegKeyExists(strButtonsKey));
    EXPECT_TRUE(pFrame->SendMessage(CSPFrameImpl::SP_WM_TOOLBAR_DELETE, 0, (LPARAM)pDeleted));
    // nothing of it is left for a later start to build it from
    EXPECT_FALSE(RegKeyExists(strButtonsKey));
    pFrame->SendMessage(WM_CLOSE);
    PumpPending();
    pFrame = NULL;

    EXPECT_EQ(0u, RunThisProgramAsChild(szChildVariable, "MdiAppChild.DISABLED_FindsOnlyTheUserToolbarKept"));
}

// Every binary value below the key, as (key, value name) pairs.
void ListBinaryValues(const std::string& strKey, std::vector<std::pair<std::string, std::string>>& values) {
    std::string strPath = strKey;
    if (!strPath.empty() && strPath.back() == '\\') strPath.pop_back();
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return;
    for (DWORD i = 0;; i++) {
        char szName[256];
        DWORD cchName = sizeof(szName), dwType = 0;
        if (::RegEnumValueA(hKey, i, szName, &cchName, NULL, &dwType, NULL, NULL) != ERROR_SUCCESS) break;
        if (dwType == REG_BINARY) values.push_back({strPath, szName});
    }
    std::vector<std::string> subKeys;
    for (DWORD i = 0;; i++) {
        char szName[256];
        DWORD cchName = sizeof(szName);
        if (::RegEnumKeyExA(hKey, i, szName, &cchName, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
        subKeys.push_back(strPath + "\\" + szName);
    }
    ::RegCloseKey(hKey);
    for (const std::string& strSub : subKeys) ListBinaryValues(strSub, values);
}

const char szDamagedVariable[] = "TW_FRAMES_MDI_DAMAGED";

// The user leaves the application with a toolbar of their own; then the
// stored values of the other pieces are damaged (menus, keys, panes, the
// docking layout, the tab layouts, a second user toolbar). The next start
// gives those pieces their defaults and loses neither the window's place
// nor the intact toolbar.
TEST_F(MdiAppFixture, ADamagedStoredValueGivesItsPieceTheDefaultsAndLosesNothingElse) {
    for (LPCTSTR lpszName : {_T("Kept"), _T("Damaged")})
        ASSERT_NE(0, pFrame->SendMessage(CSPFrameImpl::SP_WM_TOOLBAR_CREATE, 0, (LPARAM)lpszName));
    pFrame->SetWindowPos(NULL, 90, 70, 640, 450, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    pFrame->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_FALSE(::IsWindow(pFrame->GetSafeHwnd()));
    pFrame = NULL;

    std::vector<std::pair<std::string, std::string>> values;
    ListBinaryValues((LPCSTR)ws.GetRegSectionPath(), values);
    CString strKept, strStandard;
    strKept.Format(_T("SToolBar-%u"), kFirstUserToolbar);
    strStandard.Format(_T("SToolBar-%u"), AFX_IDW_TOOLBAR);
    int nDamaged = 0;
    for (const auto& value : values) {
        // (a toolbar the program builds by code is not restored from a
        // damaged value; that belongs to the toolbars)
        if (value.first.find("WindowPlacement") != std::string::npos ||
            value.first.find((LPCSTR)strKept) != std::string::npos ||
            value.first.find((LPCSTR)strStandard) != std::string::npos)
            continue;
        ASSERT_TRUE(WriteRegRaw(value.first.c_str(), value.second.c_str(),
                                std::vector<BYTE>{0xFF, 0xFE, 0x7F, 0x00, 0x13, 0xFF, 0xFF, 0xFF, 0xFF}));
        nDamaged++;
    }
    EXPECT_GE(nDamaged, 4);

    ::SetEnvironmentVariableA(szDamagedVariable, "1");
    EXPECT_EQ(0u, RunThisProgramAsChild(szChildVariable, "MdiAppChild.DISABLED_StartsOverDamagedValues"));
    ::SetEnvironmentVariableA(szDamagedVariable, NULL);
}

class MdiAppChild : public MdiAppFixture {};

TEST_F(MdiAppChild, DISABLED_StartsOverDamagedValues) {
    ASSERT_TRUE(IsChild());
    ASSERT_TRUE(getenv(szDamagedVariable) != NULL);
    // the window where it was left
    CRect rect;
    pFrame->GetWindowRect(rect);
    EXPECT_EQ(CSize(640, 450), rect.Size());
    // the intact user toolbar
    ASSERT_GE(pFrame->m_Impl.GetUserToolbars().GetCount(), 1);
    CString strName;
    pFrame->m_Impl.GetUserToolbarByIndex(0)->GetWindowText(strName);
    EXPECT_EQ(_T("Kept"), strName);
    // the menus and keys of the resources
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TESTMDI));
    EXPECT_EQ((int)menu.GetMenuItemCount(), pFrame->m_wndMenuBar.GetCount());
    EXPECT_EQ(3, ::CopyAcceleratorTable(pFrame->m_hAccelTable, NULL, 0));
    // the documents with their tabs, and the pane
    EXPECT_EQ(2, Tabs().GetTabsNum());
    EXPECT_TRUE(::IsWindow(pFrame->m_wndPane.GetSafeHwnd()));
    // and the frame still works: a document's tab is clicked
    CRect rectTab;
    ASSERT_TRUE(Tabs().GetTabRect(Tabs().GetTabFromHwnd(pGuide->GetSafeHwnd()), rectTab));
    const LPARAM lPoint = MAKELPARAM(rectTab.CenterPoint().x, rectTab.CenterPoint().y);
    Tabs().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    Tabs().SendMessage(WM_LBUTTONUP, 0, lPoint);
    PumpPending();
    EXPECT_EQ(pGuide, pFrame->MDIGetActive());
}

TEST_F(MdiAppChild, DISABLED_FindsOnlyTheUserToolbarKept) {
    ASSERT_TRUE(IsChild());
    ASSERT_EQ(1, pFrame->m_Impl.GetUserToolbars().GetCount());
    CString strName;
    pFrame->m_Impl.GetUserToolbarByIndex(0)->GetWindowText(strName);
    EXPECT_EQ(_T("Kept"), strName);
    EXPECT_EQ((int)kFirstUserToolbar, pFrame->m_Impl.GetUserToolbarByIndex(0)->GetDlgCtrlID());
}

// Disabled in ordinary runs: the test above runs it in its child process.
TEST_F(MdiAppChild, DISABLED_FindsTheLayoutItsParentLeft) {
    ASSERT_TRUE(IsChild());
    const char* pszExpected = getenv(szExpectedVariable);
    ASSERT_TRUE(pszExpected != NULL);
    const std::map<std::string, CRect> expected = ParseRects(pszExpected);
    ASSERT_EQ(11u, expected.size());
    const std::map<std::string, CRect> found = Layout(*this);
    for (const auto& r : expected) {
        SCOPED_TRACE(r.first);
        ASSERT_TRUE(found.count(r.first));
        EXPECT_EQ(FormatRects({r}), FormatRects({{r.first, found.at(r.first)}}));
    }
    CSPToolbarSharedState::m_bShowTooltips = TRUE;
}

}  // namespace
