// A library popup menu opened from a library dialog: keys go to the popup,
// Alt, a click outside and an accelerator close it (the accelerator does
// not run), the chosen command reaches the dialog, and the dialog keeps
// its active caption.
#include "afxwin.h"
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "MessagePump.h"
#include "SPDialog.h"
#include "SPDlgImpl.h"
#include "SPPopupMenu.h"
#include "menubar_support.h"

namespace {

// All three ids fall in the dialog's command range; IDD_ACCEL stands for a command arriving from
// an accelerator.
enum { IDD_FIRST = 801, IDD_SECOND = 802, IDD_ACCEL = 803 };

// A captioned dialog without controls, from a template in memory.
class CMenuDialog : public CSPDialog {
public:
    // Each command the dialog handles, in the order it arrived.
    std::vector<UINT> commands;

    BOOL CreateCaptioned(CWnd* pParent) {
        const char szCaption[] = "Dialog with a menu";
        // sizeof(DLGTEMPLATE) is 18 bytes, or 9 zeroed WORDs, so the control count and extended
        // style stay 0. Without DS_SETFONT, no font fields follow the caption.
        m_template.assign(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
        DLGTEMPLATE* pTemplate = (DLGTEMPLATE*)m_template.data();
        pTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        pTemplate->x = pTemplate->y = 20;
        pTemplate->cx = 200;
        pTemplate->cy = 120;
        m_template.push_back(0);  // no menu
        m_template.push_back(0);  // the dialog class
        // Each byte of the caption is widened to one WORD, which holds for ASCII text.
        for (const char* p = szCaption; *p != 0; p++) m_template.push_back((WORD)(BYTE)*p);
        m_template.push_back(0);
        return CreateIndirect((LPCDLGTEMPLATE)m_template.data(), pParent);
    }

protected:
    std::vector<WORD> m_template;
    afx_msg void OnTestCommand(UINT nID) { commands.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

// One range handler records all three ids.
BEGIN_MESSAGE_MAP(CMenuDialog, CSPDialog)
    ON_COMMAND_RANGE(IDD_FIRST, IDD_ACCEL, OnTestCommand)
END_MESSAGE_MAP()

class DialogPopupTest : public ::testing::Test {
public:
    CMenuDialog dlg;

    // The dialog is made foreground and active, so the tests can check that it keeps activation
    // while the popup is open.
    void SetUp() override {
        ASSERT_TRUE(dlg.CreateCaptioned(NULL));
        dlg.SetForegroundWindow();
        dlg.SetActiveWindow();
        PumpPending();
    }
    void TearDown() override {
        // Any menu left open by a failed test is closed before its owner goes away.
        CloseActiveMenu();
        if (dlg.GetSafeHwnd() != NULL) dlg.DestroyWindow();
    }
    CSPPopupMenu* OpenMenu() {
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, IDD_FIRST, "&First");
        ::AppendMenuA(hMenu, MF_STRING, IDD_SECOND, "&Second");
        CRect rect;
        dlg.GetWindowRect(rect);
        CSPPopupMenu* pMenu = new CSPPopupMenu;
        // Opens the popup at a point inside the dialog, with the dialog as its owner. On failure
        // the object deletes itself, so NULL is returned without a delete.
        if (!pMenu->Create(&dlg, rect.left + 40, rect.top + 60, hMenu, FALSE, TRUE)) {
            // it has deleted itself (PostNcDestroy)
            return NULL;
        }
        PumpPending();
        return pMenu;
    }
    // Hands a message to the dialog's PreTranslateMessage as the message loop would; TRUE means
    // the dialog consumed it.
    BOOL Pre(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        MSG msg = {dlg.GetSafeHwnd(), message, wParam, lParam};
        return dlg.PreTranslateMessage(&msg);
    }
};

TEST_F(DialogPopupTest, KeysReachThePopupAndTheCommandTheDialog) {
    const HWND hwndActive = ::GetActiveWindow();
    CSPPopupMenu* pMenu = OpenMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(&dlg.GetMenuHelper(), CSPDialogMenuHelper::GetCurrentHelper());
    EXPECT_EQ(hwndActive, ::GetActiveWindow());  // the popup takes no activation
    // Two presses move the highlight from none to the first item, then to index 1, "Second".
    EXPECT_TRUE(Pre(WM_KEYDOWN, VK_DOWN));
    EXPECT_TRUE(Pre(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(1, pMenu->GetMenuBar()->GetHotIndex());
    // Enter chooses "Second"; its command only reaches the dialog once the queued messages are
    // pumped.
    EXPECT_TRUE(Pre(WM_KEYDOWN, VK_RETURN));
    PumpPending();
    EXPECT_EQ(std::vector<UINT>{IDD_SECOND}, dlg.commands);
    // After the choice, no menu is active, the dialog's helper is released, and so is its mouse
    // hook.
    EXPECT_EQ(nullptr, CSPPopupMenu::GetActiveMenu());
    EXPECT_EQ(nullptr, CSPDialogMenuHelper::GetCurrentHelper());
    EXPECT_FALSE(CSPDialogMenuHelper::IsMouseHooked());
}

// Each way of leaving closes the popup without running anything.
TEST_F(DialogPopupTest, AltClickOutsideAndAcceleratorCloseThePopup) {
    const struct {
        const char* name;
        std::function<void(DialogPopupTest&)> leave;
    } cases[] = {
        {"Alt", [](DialogPopupTest& t) { EXPECT_TRUE(t.Pre(WM_SYSKEYDOWN, VK_MENU)); }},
        {"caption click",
         [](DialogPopupTest& t) {
             CRect rect;
             t.dlg.GetWindowRect(rect);
             t.Pre(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(rect.left + 20, rect.top + 8));
         }},
        {"accelerator",
         [](DialogPopupTest& t) { t.dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDD_ACCEL, 1), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSPPopupMenu* pMenu = OpenMenu();
        ASSERT_NE(nullptr, pMenu);
        // The handle is kept because the popup object can be gone once it closes.
        const HWND hwndMenu = pMenu->GetSafeHwnd();
        c.leave(*this);
        PumpPending();
        // Closing destroys the popup window itself, not just hides it.
        EXPECT_FALSE(::IsWindow(hwndMenu));
        EXPECT_EQ(nullptr, CSPDialogMenuHelper::GetCurrentHelper());
        EXPECT_TRUE(dlg.commands.empty());
    }
    // Without a popup the accelerator runs.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDD_ACCEL, 1), 0);
    EXPECT_EQ(std::vector<UINT>{IDD_ACCEL}, dlg.commands);
}

}  // namespace
