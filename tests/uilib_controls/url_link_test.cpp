// Link buttons: what a click or Return opens (through a stand-in for the
// shell), a disabled link, and sizing to the label.
#include "SPURLLinkButton.h"
#include "ScriptedSystemCalls.h"
#include "test_support.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One recorded shell call: the file opened, the show command, and whether a verb, parameters or a
// directory were passed at all.
struct Opened {
    std::string file;
    int nShow;
    bool bVerb, bParams, bDir;
};
std::vector<Opened> g_opened;

// Set as the shell-execute entry of the system-call table, so a click records a call instead of
// launching anything. The return value is above 32, which ShellExecute reports as success.
HINSTANCE WINAPI RecordShellExecute(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                                    INT nShowCmd) {
    g_opened.push_back({lpFile != NULL ? lpFile : "", nShowCmd, lpOperation != NULL, lpParameters != NULL,
                        lpDirectory != NULL});
    return (HINSTANCE)42;
}

// g_opened is global, so SetUp clears it. The shell entry is replaced before the button exists.
struct LinkFixture : ::testing::Test {
    CHostWnd host;
    CSPURLLinkButton link;
    ScriptedSystemCalls calls;

    void SetUp() override {
        g_opened.clear();
        calls.Set(&AFX_SYSTEM_CALLS::pfnShellExecute, &RecordShellExecute);
        ASSERT_TRUE(host.CreateHost());
        ASSERT_TRUE(link.Create(_T("www.example.org"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                CRect(20, 30, 220, 70), &host, 200));
    }
    void Click() {
        // Press and release at the same client point inside the button, as a real click.
        link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
};

TEST_F(LinkFixture, ClickOpensPrefixAndUrlOrTheTextShownNormally) {
    struct Case {
        LPCTSTR lpszPrefix;
        LPCTSTR lpszURL;
        const char* pszExpected;
    } cases[] = {
        {NULL, NULL, "www.example.org"},
        {_T("http://"), NULL, "http://www.example.org"},
        {_T("mailto:"), _T("help@example.org"), "mailto:help@example.org"},
        {NULL, _T("C:\\docs\\guide.pdf"), "C:\\docs\\guide.pdf"},
    };
    for (const Case& c : cases) {
        g_opened.clear();
        // The same button serves every case. Passing NULL clears the prefix or URL left from the
        // case before.
        link.SetURLPrefix(c.lpszPrefix);
        link.SetURL(c.lpszURL);
        Click();
        // One click opens one item. The cases expect the caption alone, the prefix put before the
        // caption, the prefix and the URL, or the URL alone.
        ASSERT_EQ(1u, g_opened.size()) << c.pszExpected;
        EXPECT_EQ(c.pszExpected, g_opened[0].file);
        // a document's program must not start hidden
        EXPECT_EQ(SW_SHOWNORMAL, g_opened[0].nShow);
        // Only the file is passed: no verb, no parameters, no directory.
        EXPECT_FALSE(g_opened[0].bVerb || g_opened[0].bParams || g_opened[0].bDir);
    }
}

TEST_F(LinkFixture, DisabledLinkDoesNothing) {
    link.EnableWindow(FALSE);
    Click();
    // Return is only acted on when the key comes up, so a key-up message is used to test the
    // keyboard path.
    MSG up = {link.GetSafeHwnd(), WM_KEYUP, VK_RETURN, 0};
    link.PreTranslateMessage(&up);
    EXPECT_TRUE(g_opened.empty());
}

TEST_F(LinkFixture, ReturnOpensOnKeyUpAndSpaceIsSwallowed) {
    MSG downRet = {link.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
    MSG downSpace = {link.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0};
    MSG upSpace = {link.GetSafeHwnd(), WM_KEYUP, VK_SPACE, 0};
    // Return going down, and Space going down or up, are all consumed (TRUE), and none of them
    // opens anything.
    EXPECT_TRUE(link.PreTranslateMessage(&downRet));
    EXPECT_TRUE(link.PreTranslateMessage(&downSpace));
    EXPECT_TRUE(link.PreTranslateMessage(&upSpace));
    EXPECT_TRUE(g_opened.empty());
    // Nothing from control id 200 has reached the host.
    EXPECT_EQ(0, host.Count(200));
    MSG upRet = {link.GetSafeHwnd(), WM_KEYUP, VK_RETURN, 0};
    EXPECT_TRUE(link.PreTranslateMessage(&upRet));
    EXPECT_EQ(1u, g_opened.size());
}

TEST_F(LinkFixture, SizeToContentKeepsTheCornerOrCentres) {
    CRect rectOld;
    link.GetWindowRect(rectOld);
    host.ScreenToClient(rectOld);

    // With FALSE, FALSE the top-left corner stays where it was, and the returned size becomes the
    // window size. It is narrower than the 200-pixel start and wider than 6 pixels.
    const CSize size = link.SizeToContent(FALSE, FALSE);
    CRect rect;
    link.GetWindowRect(rect);
    host.ScreenToClient(rect);
    EXPECT_EQ(rectOld.TopLeft(), rect.TopLeft());
    EXPECT_EQ(size, rect.Size());
    EXPECT_LT(size.cx, rectOld.Width());
    EXPECT_GT(size.cx, 6);

    // Go back to the old rectangle so that centring is measured against it.
    link.SetWindowPos(NULL, rectOld.left, rectOld.top, rectOld.Width(), rectOld.Height(), SWP_NOZORDER);
    link.SizeToContent(TRUE, TRUE);
    link.GetWindowRect(rect);
    host.ScreenToClient(rect);
    // Centred inside the old rectangle with integer halving: a 200-pixel width and a 90-pixel
    // label would give left = old left + 55.
    EXPECT_EQ(rectOld.left + (rectOld.Width() - size.cx) / 2, rect.left);
    EXPECT_EQ(rectOld.top + (rectOld.Height() - size.cy) / 2, rect.top);
}

TEST_F(LinkFixture, DrawsItsLabelInTheLinkColoursWithoutBorder) {
    MemoryDC mem(200, 40);
    mem.Fill(CRect(0, 0, 200, 40), RGB(255, 255, 255));
    CRect rect(0, 0, 200, 40);
    // Drawn straight into a memory DC filled with white, so any pixel the drawing does not touch
    // stays white.
    link.OnDraw(&mem.dc, rect, 0);
    EXPECT_GT(mem.Count(rect, ::GetSysColor(COLOR_HIGHLIGHT)), 0);
    // no frame: the corners stay as they were
    EXPECT_EQ(RGB(255, 255, 255), mem.Pixel(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), mem.Pixel(199, 39));
}

}  // namespace
