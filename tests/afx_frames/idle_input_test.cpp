// The idle update of a bar's controls and the standard Exit command, with
// the real pointer and keyboard: a tree in a bar takes clicks after idle
// updates, and Ctrl+X ends the main frame through the application's handler.
#include "frames_test.h"
#include "afxcmn.h"
#include <gtest/gtest.h>

#include "RealInput.h"

namespace {

const UINT ID_TEST_TREE = 0x8020;  // controls without a command of their own
const UINT ID_TEST_LIST = 0x8021;
const UINT ID_TEST_EDIT = 0x8022;
const UINT ID_TEST_PANE = 0x8023;

// A bar that updates its controls against the frame at idle time, as the
// library's bars do.
class CControlsBar : public CWnd {
protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
        CFrameWnd* pFrame = GetParentFrame();
        if (pFrame != NULL) UpdateDialogControls(pFrame, (BOOL)wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CControlsBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

}  // namespace

TEST(IdleInput, TreesListsAndEditsStayEnabledWhileButtonsWithoutHandlerAreDisabled) {
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    pFrame->SetWindowPos(NULL, 40, 40, 480, 360, SWP_NOZORDER);
    pFrame->ShowWindow(SW_SHOW);
    HWND hWndFrame = pFrame->m_hWnd;
    theTestApp.m_pMainWnd = pFrame;

    CControlsBar bar;
    ASSERT_TRUE(bar.Create(NULL, _T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, 460, 300), pFrame, AFX_IDW_DIALOGBAR));
    CTreeCtrl tree;
    CListBox list;
    CEdit edit;
    CWnd pane;
    CButton btnNoHandler, btnApp, btnExit;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, CRect(5, 5, 205, 205),
                            &bar, ID_TEST_TREE));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(210, 5, 300, 100), &bar, ID_TEST_LIST));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(210, 110, 300, 130), &bar, ID_TEST_EDIT));
    ASSERT_TRUE(pane.Create(NULL, _T(""), WS_CHILD | WS_VISIBLE, CRect(210, 140, 300, 200), &bar, ID_TEST_PANE));
    ASSERT_TRUE(btnNoHandler.Create(_T("none"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(310, 5, 400, 30), &bar,
                                    ID_TEST_NOHANDLER));
    ASSERT_TRUE(btnApp.Create(_T("app"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(310, 35, 400, 60), &bar,
                              ID_TEST_APPCMD));
    ASSERT_TRUE(btnExit.Create(_T("exit"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(310, 65, 400, 90), &bar,
                               ID_APP_EXIT));
    HTREEITEM hFirst = tree.InsertItem(_T("First"));
    HTREEITEM hSecond = tree.InsertItem(_T("Second"));
    tree.SelectItem(hFirst);

    // two idle passes: the first one must not leave anything for the next
    theTestApp.OnIdle(0);
    theTestApp.OnIdle(0);
    struct Case {
        CWnd* pWnd;
        BOOL bEnabled;
        const char* what;
    } cases[] = {
        {&tree, TRUE, "tree"},
        {&list, TRUE, "list box"},
        {&edit, TRUE, "edit"},
        {&pane, TRUE, "a pane of its own"},
        {&bar, TRUE, "the bar"},
        {&btnNoHandler, FALSE, "button without handler"},
        {&btnApp, TRUE, "button the application handles"},
        {&btnExit, TRUE, "Exit"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pWnd->IsWindowEnabled() != FALSE, c.bEnabled != FALSE) << c.what;

    // the menu's Exit is enabled too
    CMenu* pFile = CMenu::FromHandle(::GetSubMenu(::GetMenu(hWndFrame), 0));
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)pFile->m_hMenu, 0);
    EXPECT_FALSE(pFile->GetMenuState(ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED);

    // a click of the real pointer selects the tree's entry (the pointer
    // goes back where it was: later tests may look at what is under it)
    POINT ptBefore;
    ::GetCursorPos(&ptBefore);
    ::SetForegroundWindow(hWndFrame);
    CRect rcItem;
    ASSERT_TRUE(tree.GetItemRect(hSecond, &rcItem, TRUE));
    tree.ClientToScreen(&rcItem);
    bool bSelected = false;
    for (int i = 0; i < 3 && !bSelected; i++) {  // a busy display may lose a click
        ASSERT_TRUE(ClickAt(rcItem.CenterPoint()));
        bSelected = PumpUntil([&] { return tree.GetSelectedItem() == hSecond; });
    }
    EXPECT_TRUE(bSelected);
    ::SetCursorPos(ptBefore.x, ptBefore.y);
    theTestApp.OnIdle(0);
    EXPECT_TRUE(tree.IsWindowEnabled());
    EXPECT_EQ(::GetFocus(), tree.m_hWnd);

    // Ctrl+X, the frame's accelerator for Exit, closes the main frame
    bool bClosed = false;
    for (int i = 0; i < 3 && !bClosed; i++) {
        TypeKeys({VK_CONTROL, 'X'});
        bClosed = PumpUntil([&] { return !::IsWindow(hWndFrame); });
    }
    EXPECT_TRUE(bClosed);
    EXPECT_EQ(theTestApp.m_pMainWnd, nullptr);
    if (::IsWindow(hWndFrame)) {
        theTestApp.m_pMainWnd = NULL;
        ::DestroyWindow(hWndFrame);
    }
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
}
