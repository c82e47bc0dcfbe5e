// Dialog bases: background colour and bitmap, transparent statics, and the
// menu helper with a stand-in popup menu (keys, clicks, accelerators).
#include "SPDialog.h"
#include "SPPropertyPage.h"
#include "test_support.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A dialog template in memory: a popup with a caption and one static.
std::vector<WORD> MakeTemplate() {
    // Builds a DLGTEMPLATE followed by one DLGITEMTEMPLATE as a flat WORD array. CreateIndirect
    // reads it field by field, so every value must sit in the order and width of the Win32
    // template format.
    std::vector<WORD> t;
    // Splits a DWORD into two WORDs, low half first, which gives the little-endian layout the
    // template format expects.
    auto dword = [&t](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    // Writes a null-terminated WCHAR string by widening each byte through BYTE. Only plain ASCII
    // text comes out right, because nothing here converts from a code page.
    auto text = [&t](const char* psz) {
        for (; *psz != 0; psz++) t.push_back((WORD)(BYTE)*psz);
        t.push_back(0);
    };
    // DS_SETFONT is what makes the point size and typeface after the title part of the template.
    // Without it those WORDs would be read as the start of the item.
    dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME);
    dword(0);
    // cdit, the item count, must equal the number of item templates appended below, here one.
    t.push_back(1);  // items
    // x, y, cx and cy of the dialog, in dialog units.
    t.push_back(10);
    t.push_back(10);
    t.push_back(160);
    t.push_back(100);
    // A zero WORD for menu and for class means no menu and the default dialog class.
    t.push_back(0);  // menu
    t.push_back(0);  // class
    text("Dialog test");
    // Font point size, read only because DS_SETFONT is set.
    t.push_back(8);
    text("MS Shell Dlg");
    // Each DLGITEMTEMPLATE must start on a DWORD boundary. The vector's buffer is allocated with
    // at least that alignment, so padding the WORD count to an even number is enough.
    if (t.size() % 2) t.push_back(0);  // DWORD alignment of the item
    dword(WS_CHILD | WS_VISIBLE | SS_LEFT);
    dword(0);
    t.push_back(10);
    t.push_back(10);
    t.push_back(60);
    t.push_back(12);
    // Control ID that StaticsAreTransparentOverABackground looks up with GetDlgItem.
    t.push_back(600);
    // 0xFFFF followed by an ordinal names a predefined window class by atom instead of by string.
    t.push_back(0xFFFF);
    t.push_back(0x0082);  // static
    text("Label");
    // Size of the item's creation data; zero means none follows.
    t.push_back(0);
    return t;
}

// Command ID that the message map routes to OnTestCommand. The accelerator test tells an
// accelerator from a menu command by the high word of wParam.
const UINT idCommand = 0x7000;

class CTestDialog : public CSPDialog {
public:
    int nCommands = 0;
    // The template is kept in a member, so the pointer handed to CreateIndirect stays valid as
    // long as the dialog object lives.
    BOOL CreateFromMemory(CWnd* pParent) {
        m_template = MakeTemplate();
        return CreateIndirect((LPCDLGTEMPLATE)m_template.data(), pParent);
    }
    // Counts commands that actually reach the dialog, so a test can tell whether a WM_COMMAND ran
    // or was taken first by the menu helper.
    afx_msg void OnTestCommand() { nCommands++; }
    // Sends WM_CTLCOLORSTATIC as the static itself would and returns the dialog's brush for it.
    // The DC passed in also receives any background mode the handler sets.
    HBRUSH CtlColorOf(CWnd* pChild, CDC* pDC) {
        return (HBRUSH)SendMessage(WM_CTLCOLORSTATIC, (WPARAM)pDC->GetSafeHdc(), (LPARAM)pChild->GetSafeHwnd());
    }

protected:
    std::vector<WORD> m_template;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CSPDialog)
    ON_COMMAND(idCommand, OnTestCommand)
END_MESSAGE_MAP()

int g_nHitAnswer = 4;

// The stand-in popup menu: a window recording what reaches it.
class CFakePopup : public CWnd, public ISPDialogPopupMenu {
public:
    // Returns this window, so close and key messages sent to the popup's window land in WindowProc
    // below.
    CWnd* GetPopupWnd() override { return this; }
    // Answers with whatever hit code the test put in g_nHitAnswer, so a test chooses where a click
    // landed without real menu geometry.
    int MenuHitTest(CPoint) override { return g_nHitAnswer; }
    // Reports no parent menu, no parent button and no menu bar under any point.
    CSPPopupMenu* GetParentPopupMenu() const override { return NULL; }
    BOOL GetParentButtonRect(CRect&, BOOL&, BOOL&) override { return FALSE; }
    BOOL IsOverParentMenuBar(CPoint) override { return FALSE; }

    // Messages in order of arrival: each keydown as "key" plus the decimal virtual-key code, each
    // WM_CLOSE as "close".
    std::vector<std::string> received;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN) received.push_back("key" + std::to_string((int)wParam));
        if (message == WM_CLOSE) received.push_back("close");
        // Every message is passed on, so WM_CLOSE still destroys the window; tests check this with
        // IsWindow.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};


// Each test gets a host, a modeless dialog built from the memory template, and an unowned popup
// window at screen point (300,300), 80 by 60.
struct DialogFixture : ::testing::Test {
    CHostWnd host;
    CTestDialog dlg;
    CFakePopup popup;
    void SetUp() override {
        ASSERT_TRUE(host.CreateHost());
        ASSERT_TRUE(dlg.CreateFromMemory(&host));
        // Reset here because some tests change the global, and the new value would otherwise carry
        // into the next test.
        g_nHitAnswer = 4;
        LPCTSTR lpszClass = AfxRegisterWndClass(0);
        // With the popup at (300,300) and size 80 by 60, the test points (310,310) and (320,320)
        // fall inside it.
        ASSERT_TRUE(popup.CreateEx(WS_EX_TOOLWINDOW, lpszClass, _T(""), WS_POPUP, 300, 300, 80, 60,
                                   NULL, NULL));
    }
    void TearDown() override {
        // Clears the active menu before any window is destroyed, which releases the mouse hook
        // that OpenPopupHooksTheMouseAndClosingUnhooks shows SetActiveMenu manages.
        dlg.SetActiveMenu(NULL);
        if (popup.GetSafeHwnd() != NULL) popup.DestroyWindow();
        if (dlg.GetSafeHwnd() != NULL) dlg.DestroyWindow();
    }
    // Makes the popup window the dialog's active menu. Tests call this only after the checks that
    // need no popup open.
    void OpenPopup() { dlg.SetActiveMenu(reinterpret_cast<CSPPopupMenu*>(&popup)); }
};

// Opening a popup sets the helper's static state (hook installed, current helper) and passing NULL
// clears both.
TEST_F(DialogFixture, OpenPopupHooksTheMouseAndClosingUnhooks) {
    EXPECT_FALSE(CSPDialogMenuHelper::IsMouseHooked());
    OpenPopup();
    EXPECT_TRUE(CSPDialogMenuHelper::IsMouseHooked());
    EXPECT_EQ(&dlg.GetMenuHelper(), CSPDialogMenuHelper::GetCurrentHelper());
    dlg.SetActiveMenu(NULL);
    EXPECT_FALSE(CSPDialogMenuHelper::IsMouseHooked());
    EXPECT_EQ(NULL, CSPDialogMenuHelper::GetCurrentHelper());
}

TEST_F(DialogFixture, KeysGoToTheOpenPopupAndAltClosesIt) {
    MSG key = {dlg.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0};
    // Without an active popup the helper does not claim the key.
    EXPECT_FALSE(dlg.GetMenuHelper().ProcessMessage(&key));  // no popup yet
    OpenPopup();
    // The key is consumed and forwarded to the popup. VK_DOWN is 0x28, which is recorded as
    // "key40".
    EXPECT_TRUE(dlg.PreTranslateMessage(&key));
    MSG alt = {dlg.GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU, 0};
    // Alt is consumed, and the popup gets WM_CLOSE instead. It records "close" and is destroyed by
    // CWnd's default handling.
    EXPECT_TRUE(dlg.PreTranslateMessage(&alt));
    const std::vector<std::string> expected = {"key40", "close"};
    EXPECT_EQ(expected, popup.received);
    EXPECT_FALSE(::IsWindow(popup.m_hWnd));
    // with the popup gone Alt goes on as usual
    EXPECT_FALSE(dlg.GetMenuHelper().ProcessMessage(&alt));
}

TEST_F(DialogFixture, ClickOnTheCaptionClosesThePopupAndGoesOn) {
    OpenPopup();
    CRect rectWindow;
    dlg.GetWindowRect(rectWindow);
    // The point is 20 pixels right and 5 down from the window's top-left corner, which lies in the
    // caption bar of a WS_CAPTION window.
    const CPoint ptCaption(rectWindow.left + 20, rectWindow.top + 5);
    MSG click = {dlg.GetSafeHwnd(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y)};
    // FALSE: the click closes the popup but is not swallowed, so the caption still receives it.
    EXPECT_FALSE(dlg.PreTranslateMessage(&click));
    const std::vector<std::string> expected = {"close"};
    EXPECT_EQ(expected, popup.received);
}

TEST_F(DialogFixture, ClickOnThePopupsOwnBorderClosesItAndFocusesTheDialog) {
    OpenPopup();
    // With hit answer 1 the click is claimed and the popup closes. Answers 0, 3 and 5 below leave
    // it open and unclaimed.
    g_nHitAnswer = 1;
    EXPECT_TRUE(dlg.GetMenuHelper().ProcessMouseClick(CPoint(310, 310)));
    EXPECT_FALSE(::IsWindow(popup.m_hWnd));
    // answers that leave the popup open
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP, 300, 300, 80, 60, NULL, NULL));
    // The same CFakePopup object got a fresh window above, so the helper's active-menu pointer
    // still refers to a live popup.
    for (int nHit : {0, 3, 5}) {
        g_nHitAnswer = nHit;
        EXPECT_FALSE(dlg.GetMenuHelper().ProcessMouseClick(CPoint(310, 310)));
        EXPECT_TRUE(::IsWindow(popup.m_hWnd));
    }
}

TEST_F(DialogFixture, AcceleratorWhileThePopupIsOpenClosesItInsteadOfRunning) {
    // A high word of 1 in wParam marks an accelerator; with no popup open the command runs
    // normally.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(idCommand, 1), 0);
    EXPECT_EQ(1, dlg.nCommands);
    OpenPopup();
    // With the popup open the accelerator is intercepted: the count stays at 1, and the popup gets
    // keydown 27, which is VK_ESCAPE.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(idCommand, 1), 0);
    EXPECT_EQ(1, dlg.nCommands);
    const std::vector<std::string> expected = {"key27"};
    EXPECT_EQ(expected, popup.received);
    // a menu command (not an accelerator) is not the helper's
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(idCommand, 0), 0);
    EXPECT_EQ(2, dlg.nCommands);
}

TEST_F(DialogFixture, MouseMovesOutsideTheOpenPopupAreSwallowed) {
    // lParam of WM_MOUSEMOVE holds client coordinates, and (5,5) lies far from the popup's screen
    // rectangle.
    MSG move = {dlg.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)};
    EXPECT_FALSE(dlg.PreTranslateMessage(&move));
    OpenPopup();
    EXPECT_TRUE(dlg.PreTranslateMessage(&move));
    // (320,320) lies inside the popup's rectangle, from 300 to 380 across and 300 to 360 down, so
    // this move is not swallowed.
    EXPECT_FALSE(dlg.GetMenuHelper().ProcessMouseMove(CPoint(320, 320)));
}

// OnNcActivate takes bActive by reference and may rewrite it. A disabled dialog is forced to draw
// inactive, and WF_STAYACTIVE forces active even when inactive was asked.
TEST_F(DialogFixture, DisabledDialogDrawsItsCaptionInactive) {
    BOOL bActive = TRUE;
    dlg.EnableWindow(FALSE);
    dlg.GetMenuHelper().OnNcActivate(bActive);
    EXPECT_FALSE(bActive);
    dlg.EnableWindow(TRUE);
    dlg.m_nFlags |= WF_STAYACTIVE;
    bActive = FALSE;
    dlg.GetMenuHelper().OnNcActivate(bActive);
    EXPECT_TRUE(bActive);
    // Clears the flag again so the dialog's activation handling is left as it was before teardown.
    dlg.m_nFlags &= ~WF_STAYACTIVE;
}

// A 10 x 10 bitmap of one colour.
HBITMAP MakeBitmap(COLORREF clr) {
    HDC hdcScreen = ::GetDC(NULL);
    // The bitmap is made compatible with the screen DC, not the memory DC. A fresh memory DC holds
    // a 1 by 1 monochrome bitmap, so a bitmap made from it would lose the colour.
    HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 10, 10);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    ::ReleaseDC(NULL, hdcScreen);
    // A bitmap must be selected into a DC to be drawn on. The old object is put back before
    // DeleteDC so the bitmap is not left selected.
    HGDIOBJ hOld = ::SelectObject(hdc, hbm);
    CDC::FromHandle(hdc)->FillSolidRect(CRect(0, 0, 10, 10), clr);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    return hbm;
}

// Erases of one window, while a recorder is alive.
HWND g_hwndErased = NULL;
// Counts only erases of g_hwndErased, so erases of other windows on the thread are ignored.
int g_nErases = 0;
HHOOK g_hEraseHook = NULL;
// A WH_CALLWNDPROC hook sees each message sent to a window on this thread before its window
// procedure runs. It does not see posted messages.
LRESULT CALLBACK CountErases(int nCode, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* p = (const CWPSTRUCT*)lParam;
    // The CWPSTRUCT is read only when nCode is HC_ACTION.
    if (nCode == HC_ACTION && p->message == WM_ERASEBKGND && p->hwnd == g_hwndErased) g_nErases++;
    return ::CallNextHookEx(g_hEraseHook, nCode, wParam, lParam);
}

TEST_F(DialogFixture, AColourChangeRepaintsWhenAsked) {
    // Showing and updating first clears the erase pending from creation; otherwise the first case
    // would count an erase it did not cause.
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    dlg.UpdateWindow();
    g_hwndErased = dlg.GetSafeHwnd();
    g_hEraseHook = ::SetWindowsHookEx(WH_CALLWNDPROC, CountErases, NULL, ::GetCurrentThreadId());
    ASSERT_TRUE(g_hEraseHook != NULL);
    struct Case {
        COLORREF color;
        BOOL bRepaint;
        bool bErased;
    } cases[] = {{RGB(1, 2, 3), TRUE, true}, {(COLORREF)-1, TRUE, true}, {RGB(1, 2, 3), FALSE, false},
                 {(COLORREF)-1, FALSE, false}};
    // Each case starts with the client area validated and the counter at zero. Both a colour and
    // (COLORREF)-1 are tried, and only bRepaint should decide whether an erase follows.
    for (const Case& c : cases) {
        dlg.ValidateRect(NULL);
        g_nErases = 0;
        dlg.SetBackgroundColor(c.color, c.bRepaint);
        // The erase must happen inside the call, since nothing pumps the message queue here.
        EXPECT_EQ(c.bErased, g_nErases > 0) << c.color << " " << c.bRepaint;
    }
    ::UnhookWindowsHookEx(g_hEraseHook);
    g_hEraseHook = NULL;
}

TEST_F(DialogFixture, BackgroundColourAndBitmapLocations) {
    const COLORREF clrBrush = RGB(10, 200, 30), clrBitmap = RGB(200, 20, 40);
    CRect rectClient;
    dlg.GetClientRect(rectClient);
    MemoryDC mem(rectClient.Width(), rectClient.Height());

    // No repaint is asked; instead WM_ERASEBKGND is sent into the memory DC, so every painted
    // pixel can be counted.
    dlg.SetBackgroundColor(clrBrush, FALSE);
    dlg.SendMessage(WM_ERASEBKGND, (WPARAM)mem.dc.GetSafeHdc());
    EXPECT_EQ(rectClient.Width() * rectClient.Height(), mem.Count(rectClient, clrBrush));

    // tiled: the bitmap covers everything, the brush never shows
    dlg.SetBackgroundImage(MakeBitmap(clrBitmap), CSPDialog::BACKGR_TILE, TRUE, FALSE);
    // Reset to black so leftover brush pixels from the previous erase cannot hide a brush that was
    // painted again.
    mem.Fill(rectClient, RGB(0, 0, 0));
    dlg.SendMessage(WM_ERASEBKGND, (WPARAM)mem.dc.GetSafeHdc());
    EXPECT_EQ(0, mem.Count(rectClient, clrBrush));
    EXPECT_EQ(rectClient.Width() * rectClient.Height(), mem.Count(rectClient, clrBitmap));

    // Each placed bitmap is 10 by 10, so exactly 100 pixels take its colour and the rest take the
    // brush. pt is a corner pixel the bitmap must cover. The last case passes a value matching
    // none of the named locations, and the test expects top-left placement for it.
    struct Case {
        int nLocation;
        CPoint pt;  // a pixel of the bitmap
    } cases[] = {
        {CSPDialog::BACKGR_TOPLEFT, CPoint(0, 0)},
        {CSPDialog::BACKGR_TOPRIGHT, CPoint(rectClient.right - 1, 0)},
        {CSPDialog::BACKGR_BOTTOMLEFT, CPoint(0, rectClient.bottom - 1)},
        {CSPDialog::BACKGR_BOTTOMRIGHT, CPoint(rectClient.right - 1, rectClient.bottom - 1)},
        {7, CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        dlg.SetBackgroundImage(MakeBitmap(clrBitmap), c.nLocation, TRUE, FALSE);
        dlg.SendMessage(WM_ERASEBKGND, (WPARAM)mem.dc.GetSafeHdc());
        // No reset between cases is needed, because the brush repaints every pixel the bitmap does
        // not cover.
        EXPECT_EQ(100, mem.Count(rectClient, clrBitmap)) << c.nLocation;
        EXPECT_EQ(clrBitmap, mem.Pixel(c.pt.x, c.pt.y)) << c.nLocation;
        EXPECT_EQ(rectClient.Width() * rectClient.Height() - 100, mem.Count(rectClient, clrBrush)) << c.nLocation;
    }
}

TEST_F(DialogFixture, ImageThatDoesNotLoadLeavesTheOldOne) {
    HBITMAP hbm = MakeBitmap(RGB(1, 2, 3));
    dlg.SetBackgroundImage(hbm, CSPDialog::BACKGR_TOPLEFT, TRUE, FALSE);
    // Loading this resource ID returns FALSE, and the test expects the earlier handle and location
    // to be kept.
    EXPECT_FALSE(dlg.SetBackgroundImage(31999u, CSPDialog::BACKGR_TILE, FALSE));
    EXPECT_EQ(hbm, dlg.GetBackgroundImage());
    EXPECT_EQ(CSPDialog::BACKGR_TOPLEFT, dlg.GetBackgroundLocation());
    // ID 0 succeeds and clears the image.
    EXPECT_TRUE(dlg.SetBackgroundImage(0u, CSPDialog::BACKGR_TILE, FALSE));
    EXPECT_EQ(NULL, dlg.GetBackgroundImage());
}

TEST_F(DialogFixture, StaticsAreTransparentOverABackground) {
    CWnd* pStatic = dlg.GetDlgItem(600);
    ASSERT_NE(nullptr, pStatic);
    MemoryDC mem(10, 10);
    // Without a background colour the static is not given the hollow brush.
    EXPECT_NE((HBRUSH)::GetStockObject(HOLLOW_BRUSH), dlg.CtlColorOf(pStatic, &mem.dc));
    dlg.SetBackgroundColor(RGB(10, 200, 30), FALSE);
    // With a colour set, the static gets HOLLOW_BRUSH and TRANSPARENT mode, so the dialog
    // background shows around its text.
    EXPECT_EQ((HBRUSH)::GetStockObject(HOLLOW_BRUSH), dlg.CtlColorOf(pStatic, &mem.dc));
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(mem.dc.GetSafeHdc()));
}

TEST(PropertyPageBase, IsCreatableAndHasItsHelper) {
    // CreateObject works only for classes declared dynamically creatable. DYNAMIC_DOWNCAST returns
    // NULL if the object is not a CSPPropertyPage.
    CObject* pObj = RUNTIME_CLASS(CSPPropertyPage)->CreateObject();
    CSPPropertyPage* pPage = DYNAMIC_DOWNCAST(CSPPropertyPage, pObj);
    ASSERT_NE(nullptr, pPage);
    // The page's menu helper reports the page itself as its owner.
    EXPECT_EQ(pPage, pPage->GetMenuHelper().GetOwner());
    // Deleting through CObject* is sound because CObject has a virtual destructor.
    delete pObj;
}

}  // namespace
