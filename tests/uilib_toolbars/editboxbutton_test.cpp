// Edit-box buttons: contents kept in the button and spread to its twins,
// the command from the typed-into button only, the edit's own clipboard
// keys, vertical bars, the stored record.
#include "hosted_support.h"

using namespace tbtest;

namespace {

using EditPtr = std::unique_ptr<CSPToolbarEditBoxButton>;

// Builds a standalone edit-box button for ID_OPEN with width 110, the width the record test
// expects back after a round trip; the contents are set before any bar hosts it.
EditPtr MakeEdit(LPCTSTR lpszContents = "") {
    EditPtr p(new CSPToolbarEditBoxButton(ID_OPEN, 0, ES_AUTOHSCROLL, 110));
    p->SetContents(lpszContents);
    return p;
}

// Gives null when the record cannot be read as an edit-box button, which the damaged-record checks
// rely on.
EditPtr LoadEdit(const std::vector<BYTE>& bytes) {
    return EditPtr(LoadAs<CSPToolbarEditBoxButton>(bytes, RUNTIME_CLASS(CSPToolbarEditBoxButton)));
}

// The edit-box button hosted on the bar, or null; callers assert it before use.
CSPToolbarEditBoxButton* HostedEdit(CSPToolBar* pBar) {
    return HostedTest::Hosted<CSPToolbarEditBoxButton>(pBar, RUNTIME_CLASS(CSPToolbarEditBoxButton));
}

// Reads the text the edit window shows, which can differ from the contents the button keeps, so
// the tests check both.
CString WindowText(CWnd* pWnd) {
    CString s;
    pWnd->GetWindowText(s);
    return s;
}

using EditBoxTest = HostedTest;

}  // namespace

TEST_F(EditBoxTest, TypingReachesTwinsAndOnlyTheTypedIntoButtonPostsTheCommand) {
    CSPToolBar* pFirst = BarWith(*MakeEdit("start"), 0);
    CSPToolBar* pSecond = BarWith(*MakeEdit("start"), 40);
    auto* p1 = HostedEdit(pFirst);
    auto* p2 = HostedEdit(pSecond);
    ASSERT_TRUE(p1 && p2);
    ASSERT_NE(p1->GetHwnd(), (HWND)NULL);
    EXPECT_EQ(WindowText(p1->GetEditBox()), "start");
    // The bar lets the button colour its edit.
    HDC hdc = ::GetDC(p1->GetHwnd());
    // The bar hands the edit's colour message on, and the answer is the system window brush.
    EXPECT_EQ((HBRUSH)pFirst->SendMessage(WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)p1->GetHwnd()),
              ::GetSysColorBrush(COLOR_WINDOW));
    ::ReleaseDC(p1->GetHwnd(), hdc);

    // Replacing the whole selection is a user edit: it starts the notification that spreads the
    // text to the twin.
    p1->GetEditBox()->SetSel(0, -1);
    p1->GetEditBox()->ReplaceSel("typed", TRUE);
    // The twin's update and the recorded command arrive through queued messages, so they are
    // checked only after pumping.
    Pump();
    EXPECT_EQ(p2->GetContents(), "typed");
    EXPECT_EQ(WindowText(p2->GetEditBox()), "typed");
    // Exactly one command, from the edited button; the twin updating its own window must not post
    // a second one.
    ASSERT_EQ(controlCommands.size(), 1u);
    EXPECT_EQ(controlCommands[0], std::make_pair((UINT)ID_OPEN, (UINT)EN_UPDATE));

    // Set by the program: shown everywhere, no command.
    controlCommands.clear();
    EXPECT_TRUE(CSPToolbarEditBoxButton::SetContentsAll(ID_OPEN, "program"));
    Pump();
    EXPECT_EQ(CSPToolbarEditBoxButton::GetContentsAll(ID_OPEN), "program");
    // An id with no edit-box button: setting fails and reading gives an empty string.
    EXPECT_FALSE(CSPToolbarEditBoxButton::SetContentsAll(999, "x"));
    EXPECT_EQ(CSPToolbarEditBoxButton::GetContentsAll(999), "");

    // A long text typed in is kept whole by the twin.
    const CString strLong(std::string(100000, 'y').c_str());
    // Lifting both edits' length limits lets the 100000 characters in; the twin must then keep all
    // of them.
    p1->GetEditBox()->LimitText(0);
    p2->GetEditBox()->LimitText(0);
    p1->GetEditBox()->SetSel(0, -1);
    p1->GetEditBox()->ReplaceSel(strLong);
    Pump();
    EXPECT_EQ(p2->GetContents().GetLength(), 100000);
}

TEST_F(EditBoxTest, ClipboardKeysActOnTheEditBeforeTheFramesAccelerators) {
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    CSPToolBar* pBar = BarWith(*MakeEdit("hello"), 0);
    auto* p = HostedEdit(pBar);
    ASSERT_TRUE(p != NULL);
    CEdit* pEdit = p->GetEditBox();
    frame->SetActiveWindow();
    pEdit->SetFocus();
    // Without focus the edit would not see the keys, so the test is skipped rather than failed.
    if (::GetFocus() != pEdit->GetSafeHwnd()) GTEST_SKIP() << "the display gave the edit no focus";

    BYTE keys[256];
    ::GetKeyboardState(keys);
    // Ctrl is marked down in the thread's key state so the edit reads these key-downs as Ctrl+X,
    // Ctrl+V and so on; Key returns TRUE when the edit handles the key itself.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    auto Key = [&](WPARAM vk) {
        MSG msg = {pEdit->GetSafeHwnd(), WM_KEYDOWN, vk, 0};
        return pEdit->PreTranslateMessage(&msg);
    };
    // Trace: cut all of "hello" gives "", two pastes give "hellohello", copying the first five and
    // deleting them leaves "hello", and undo brings back "hellohello".
    pEdit->SetSel(0, -1);
    EXPECT_TRUE(Key('X'));
    EXPECT_EQ(WindowText(pEdit), "");
    EXPECT_TRUE(Key('V'));
    EXPECT_TRUE(Key('V'));
    EXPECT_EQ(WindowText(pEdit), "hellohello");
    pEdit->SetSel(0, 5);
    EXPECT_TRUE(Key('C'));
    EXPECT_TRUE(Key(VK_DELETE));
    EXPECT_EQ(WindowText(pEdit), "hello");
    EXPECT_TRUE(Key('Z'));
    EXPECT_EQ(WindowText(pEdit), "hellohello");
    // Ctrl is released again so the key state does not leak into later tests.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_FALSE(Key('C'));  // a plain key is typed
}

TEST_F(EditBoxTest, VerticalBarHidesTheEditAndMovedButtonsKeepTheirText) {
    CSPToolBar* pVertical = BarWith(*MakeEdit("kept"), 0, TRUE);
    auto* p = HostedEdit(pVertical);
    ASSERT_TRUE(p != NULL);
    ASSERT_NE(p->GetHwnd(), (HWND)NULL);
    // On a vertical bar the edit window exists but stays hidden, and the button draws narrower
    // than its 110-pixel width.
    EXPECT_FALSE(p->GetEditBox()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(p->HaveHotBorder());
    CRect rect;
    pVertical->GetItemRect(pVertical->CommandToIndex(ID_OPEN), rect);
    EXPECT_LT(rect.Width(), 60);
    pVertical->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);

    // Typed into the window, then the button moves to another bar.
    CSPToolBar* pHorizontal = BarWith(*MakeEdit(), 40);
    auto* pTarget = HostedEdit(pHorizontal);
    ASSERT_TRUE(pTarget != NULL);
    pTarget->GetEditBox()->SetWindowText("moved along");
    // Text set in the window, not through SetContents, must survive the move to the vertical bar.
    pTarget->OnChangeParentWnd(pVertical);
    EXPECT_EQ(pTarget->GetContents(), "moved along");
    EXPECT_EQ(WindowText(pTarget->GetEditBox()), "moved along");
}

// A button hosting a window answers for it through the button's own
// operations: it owns the window and what lies in it, tells whether it is
// shown and enables it; customise mode disables it.
TEST_F(EditBoxTest, TheButtonAnswersForItsWindow) {
    CSPToolBar* pBar = BarWith(*MakeEdit("x"), 0);
    CSPToolbarButton* pButton = HostedEdit(pBar);
    ASSERT_TRUE(pButton != NULL && pButton->GetHwnd() != NULL);
    const HWND hwndEdit = pButton->GetHwnd();
    CWnd inner;
    ASSERT_TRUE(inner.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 2, 2), CWnd::FromHandle(hwndEdit), 1));
    const struct {
        const char* what;
        HWND hwnd;
        BOOL bOwned;
    } cases[] = {{"its window", hwndEdit, TRUE},
                 {"a window inside it", inner.GetSafeHwnd(), TRUE},
                 {"the bar", pBar->GetSafeHwnd(), FALSE},
                 {"no window", NULL, FALSE}};
    // Ownership covers the edit and any window inside it, but not the bar around it or a null
    // handle.
    for (const auto& c : cases) EXPECT_EQ(c.bOwned, pButton->IsOwnerOf(c.hwnd)) << c.what;
    inner.DestroyWindow();

    EXPECT_TRUE(pButton->IsWindowVisible());
    pButton->EnableWindow(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(hwndEdit));
    pButton->EnableWindow(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(hwndEdit));
    // Customise mode disables the edit; leaving it enables the edit again.
    CSPToolBar::SetCustomizeMode(TRUE);
    EXPECT_FALSE(::IsWindowEnabled(hwndEdit));
    CSPToolBar::SetCustomizeMode(FALSE);
    EXPECT_TRUE(::IsWindowEnabled(hwndEdit));
    ::ShowWindow(hwndEdit, SW_HIDE);
    EXPECT_FALSE(pButton->IsWindowVisible());
    CSPToolbarButton plain(ID_SAVE, 1);
    EXPECT_FALSE(plain.IsWindowVisible()) << "a button without a window shows none";
    EXPECT_FALSE(plain.IsOwnerOf(hwndEdit));
}

TEST_F(EditBoxTest, RecordRoundTripsAndDamagedRecordsFail) {
    CSPToolBar* pBar = BarWith(*MakeEdit(), 0);
    auto* p = HostedEdit(pBar);
    ASSERT_TRUE(p != NULL);
    p->GetEditBox()->SetWindowText("from the window");
    // Storing takes the text from the edit window.
    const std::vector<BYTE> bytes = StoreObject(*p);
    EditPtr pLoaded = LoadEdit(bytes);
    ASSERT_TRUE(pLoaded != nullptr);
    EXPECT_EQ(pLoaded->GetContents(), "from the window");
    EXPECT_EQ(pLoaded->GetWidth(), 110);

    // Without a window nothing typed exists, so nothing is stored.
    EXPECT_EQ(LoadEdit(StoreObject(*MakeEdit("unshown")))->GetContents(), "");

    // Every shortened record, the empty one included, must fail to load; the streamed n names the
    // length that did not.
    for (size_t n = 0; n < bytes.size(); n++) {
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + n);
        EXPECT_EQ(LoadEdit(cut), nullptr) << n;
    }
    CSPToolbarButton plain(ID_OPEN, 0, "plain");
    // A plain button's record is not accepted as an edit-box button.
    EXPECT_EQ(LoadEdit(StoreObject(plain)), nullptr);
}
