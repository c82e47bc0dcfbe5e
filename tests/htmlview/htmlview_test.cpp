// CHtmlView: pages written into a folder of this program, shown in a frame;
// navigation, fragments, scrolling, the wheel, link clicks (external ones
// through the shell seam), resizing, bad addresses and printing through the
// print dialog seam.
#include "afxhtml.h"
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "ScriptedSystemCalls.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// Application object for the tests; it is the CWinApp instance the document test later gives a
// document manager and a main window.
class CHtmlViewTestApp : public CWinApp {
public:
    CHtmlViewTestApp() : CWinApp(_T("HtmlViewTests")) {}
};
CHtmlViewTestApp theTestApp;

std::vector<std::string> g_messageBoxes;
// Stands in for every framework message box: it records the text and answers IDOK at once, so no
// dialog waits for a user. TearDown then fails any test that leaves a recorded box uncleared.
int AFXAPI RecordMessageBox(LPCTSTR lpszText, UINT, UINT) {
    g_messageBoxes.push_back(lpszText);
    return IDOK;
}

class CTestHtmlView : public CHtmlView {
    DECLARE_DYNCREATE(CTestHtmlView)
public:
    // Addresses each callback received, in order, so tests can check the last one or the whole
    // sequence.
    std::vector<std::string> external, completed, errors, before;
    std::string title;
    // Copied into *pbCancel on every before-navigate call, so setting it to TRUE makes the view
    // refuse each later navigation.
    BOOL bCancel = FALSE;
    // Records external addresses here so the tests can see them, and the shell is never reached.
    BOOL OpenExternalLink(LPCTSTR lpszURL) override {
        external.push_back(lpszURL);
        return TRUE;
    }
    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL* pbCancel) override {
        before.push_back(lpszURL);
        *pbCancel = bCancel;
    }
    void OnDocumentComplete(LPCTSTR lpszURL) override { completed.push_back(lpszURL); }
    void OnNavigateError(LPCTSTR lpszURL) override { errors.push_back(lpszURL); }
    void OnTitleChange(LPCTSTR lpszText) override { title = lpszText; }
};
IMPLEMENT_DYNCREATE(CTestHtmlView, CHtmlView)

std::string g_dir;  // the pages' folder
std::string g_url;  // its file url, ending in '/'

void WritePage(const std::string& name, const std::string& text) {
    // Opened in binary mode so each '\n' is written as one byte and the page text on disk matches
    // the string exactly.
    std::ofstream f(g_dir + "\\" + name, std::ios::binary);
    f << text;
}

std::string Paragraphs(int n, const char* word) {
    std::string s;
    for (int i = 0; i < n; i++) s += "<p>" + std::string(word) + " " + std::to_string(i) + "</p>\n";
    return s;
}

class HtmlView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char buf[MAX_PATH];
        ::GetTempPathA(MAX_PATH, buf);
        // The process id in the folder name keeps two test processes that run at the same time out
        // of each other's files.
        g_dir = std::string(buf) + "tw_htmlview_" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(g_dir.c_str(), NULL);
        g_url = "file:///";
        for (char c : g_dir) g_url += c == '\\' ? '/' : c;
        g_url += "/";
        // The title holds a line break and extra blanks on purpose; the first test expects them to
        // collapse into "Index Page". The links cover a local page, a fragment, an external
        // address, a script, a missing file and an anchor on the same page.
        WritePage("index.htm",
                  "<html><head><title>Index\n  Page</title></head><body>\n"
                  "<p><a href=\"page2.htm\">Second page</a></p>\n"
                  "<p><a href=\"page2.htm#sec\">Second page, section</a></p>\n"
                  "<p><a href=\"http://example.com/help?x=1\">External</a></p>\n"
                  "<p><a href=\"javascript:void(0)\">Script</a></p>\n"
                  "<p><a href=\"missing.htm\">Missing</a></p>\n"
                  "<p><a href=\"#end\">Down</a></p>\n" +
                      Paragraphs(80, "Line") + "<p><a name=\"end\">The end</a></p>\n</body></html>");
        // Putting 100 paragraphs before the anchor places it below the first screen. Putting 60
        // after it keeps the anchor above the bottom clamp, so a jump to it can land exactly on
        // it.
        WritePage("page2.htm", "<html><head><title>Second</title></head><body>\n" + Paragraphs(100, "Before") +
                                   "<h2><a name=\"sec\">Section</a></h2>\n" + Paragraphs(60, "After") +
                                   "</body></html>");
        // On the screen only the 500 px block shows, and in print only the 5000 px block, so page
        // heights reveal which media the layout used.
        WritePage("media.htm",
                  "<html><head><style>\n"
                  "@media print { .screen-only { display: none } }\n"
                  "@media screen { .print-only { display: none } }\n"
                  "</style></head><body style=\"margin:0\">\n"
                  "<div class=\"screen-only\" style=\"height:500px\">Title and tabs</div>\n"
                  "<div class=\"print-only\" style=\"height:5000px\">Printed only</div>\n"
                  "</body></html>");
        // Tests a width breakpoint written two ways, once as an @media rule and once as a style
        // media attribute. Above 500 px only the 2000 px block shows, and at 500 px or less only
        // the 300 px block.
        WritePage("breakpoint.htm",
                  "<html><head><style>\n"
                  "@media (max-width: 500px) { .wide { display: none } }\n"
                  "</style><style media=\"(min-width: 501px)\">.narrow { display: none }</style></head>\n"
                  "<body style=\"margin:0\"><div class=\"wide\" style=\"height:2000px\">Wide</div>\n"
                  "<div class=\"narrow\" style=\"height:300px\">Narrow</div></body></html>");
        std::string words;
        for (int i = 0; i < 300; i++) words += "word" + std::to_string(i) + " ";
        // A 30 px red band across the full width, then 300 words that must wrap at whatever width
        // the view has.
        WritePage("wrap.htm", "<html><body><div style=\"background-color:#c00000; height:30px\"></div><p>" + words +
                                  "</p><h1 style=\"text-align:center\">Centred</h1></body></html>");
        // The 1500 px block is wider than the 640 px frame, which forces a horizontal scroll
        // range.
        WritePage("wide.htm",
                  "<html><body><div style=\"width:1500px; background-color:#eeeeee\">wide</div>" + Paragraphs(60, "Row") + "</body></html>");
        // The folder name holds a blank and a '#', so a url for it needs both escaped. Its page
        // links one level up and keeps a fragment.
        std::string odd = g_dir + "\\a b#c";
        ::CreateDirectoryA(odd.c_str(), NULL);
        std::ofstream(odd + "\\page.htm", std::ios::binary)
            << "<html><head><title>Odd folder</title></head><body><p><a href=\"../page2.htm#sec\">Up</a></p></body></html>";
    }
    static void TearDownTestSuite() {
        // Removes only what SetUpTestSuite wrote; tests that write their own pages delete them.
        // RemoveDirectoryA succeeds only once the folder is empty, so the inner folder and the
        // files go first.
        for (const char* name : {"index.htm", "page2.htm", "wide.htm", "media.htm", "wrap.htm", "breakpoint.htm"}) ::DeleteFileA((g_dir + "\\" + name).c_str());
        ::DeleteFileA((g_dir + "\\a b#c\\page.htm").c_str());
        ::RemoveDirectoryA((g_dir + "\\a b#c").c_str());
        ::RemoveDirectoryA(g_dir.c_str());
    }

    CFrameWnd* pFrame = NULL;
    CTestHtmlView* pView = NULL;
    AFX_MESSAGEBOX_HOOK pfnOldHook = NULL;

    void SetUp() override {
        g_messageBoxes.clear();
        // Keeps the previous hook so TearDown can put it back after each test.
        pfnOldHook = AfxSetMessageBoxHook(&RecordMessageBox);
        pFrame = new CFrameWnd;
        CCreateContext context;
        // The create context makes the frame build a CTestHtmlView as its child view.
        context.m_pNewViewClass = RUNTIME_CLASS(CTestHtmlView);
        ASSERT_TRUE(pFrame->Create(NULL, _T("view"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), NULL, NULL, 0,
                                   &context));
        // The initial update activates the view, so GetActiveView then returns it.
        pFrame->InitialUpdateFrame(NULL, TRUE);
        pView = (CTestHtmlView*)pFrame->GetActiveView();
        ASSERT_NE(pView, nullptr);
        ASSERT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CHtmlView)));
    }
    void TearDown() override {
        if (pFrame != NULL && pFrame->m_hWnd != NULL) pFrame->DestroyWindow();
        AfxSetMessageBoxHook(pfnOldHook);
        // A test that expects a message box must clear g_messageBoxes, or this check fails it.
        EXPECT_TRUE(g_messageBoxes.empty());
    }

    CSize Client() {
        CRect rc;
        pView->GetClientRect(&rc);
        return rc.Size();
    }
    // A client point over the link whose address ends in suffix.
    bool FindLink(const std::string& suffix, CPoint* pPt) {
        // Scans every 2 px down the whole client height, but only 200 px across, where the
        // left-aligned links lie, stepping 4 px. The first hit is therefore the topmost match.
        CSize size = Client();
        for (int y = 0; y < size.cy; y += 2)
            for (int x = 0; x < 200; x += 4) {
                std::string link = (LPCTSTR)pView->GetLinkAt(CPoint(x, y));
                // The length check comes first so that a link shorter than the suffix is skipped
                // rather than compared out of range.
                if (link.size() >= suffix.size() && link.compare(link.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    *pPt = CPoint(x, y);
                    return true;
                }
            }
        return false;
    }
    void Click(CPoint pt) {
        // The press and the release go to the same point; a later step shows the view follows
        // nothing when they land on different links.
        pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // Clamped at 0, so a page shorter than the view gives 0 and not a negative scroll limit.
    int MaxScrollY() { return std::max(0L, pView->GetPageSize().cy - Client().cy); }
};

// The blank page must fit in the view. The file page must report its address and title, fire
// completion, fill the view's width and be more than three screens tall.
TEST_F(HtmlView, BlankPageAndAFilePage) {
    pView->Navigate2(_T("about:blank"));
    EXPECT_EQ(std::string(pView->GetLocationURL()), "about:blank");
    EXPECT_FALSE(pView->IsErrorPage());
    EXPECT_LE(pView->GetPageSize().cy, Client().cy);

    std::string url = g_url + "index.htm";
    pView->Navigate2(url.c_str());
    EXPECT_EQ(std::string(pView->GetLocationURL()), url);
    EXPECT_EQ(std::string(pView->GetLocationName()), "Index Page");
    EXPECT_EQ(pView->title, "Index Page");
    EXPECT_EQ(pView->completed.back(), url);
    EXPECT_EQ(pView->GetPageSize().cx, Client().cx);
    EXPECT_GT(pView->GetPageSize().cy, 3 * Client().cy);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 0));
    // the scroll bar knows the page
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    ::GetScrollInfo(pView->m_hWnd, SB_VERT, &si);
    // The scroll range runs from 0 to nMax inclusive, so nMax is one less than the page height.
    // For example, a 3000 px page gives nMax 2999 with nPage equal to the client height.
    EXPECT_EQ(si.nMax, pView->GetPageSize().cy - 1);
    EXPECT_EQ((int)si.nPage, Client().cy);
}

// The anchor lies past the first screen and below the largest scroll position, so the view can
// scroll exactly to it with no clamping.
TEST_F(HtmlView, AFragmentScrollsToItsAnchor) {
    std::string url = g_url + "page2.htm#sec";
    pView->Navigate2(url.c_str());
    EXPECT_EQ(std::string(pView->GetLocationURL()), url);
    CPoint ptAnchor;
    ASSERT_TRUE(pView->GetAnchorPosition(_T("sec"), &ptAnchor));
    EXPECT_GT(ptAnchor.y, Client().cy);
    EXPECT_LT(ptAnchor.y, MaxScrollY());
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, ptAnchor.y));
    EXPECT_FALSE(pView->GetAnchorPosition(_T("nothere"), &ptAnchor));

    // an unknown fragment shows the page from its top
    pView->Navigate2((g_url + "index.htm#nothere").c_str());
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 0));
    EXPECT_FALSE(pView->IsErrorPage());

    // a fragment of the page shown scrolls without reading it again
    size_t nTitles = pView->title.size();
    pView->title.clear();
    // The same document with a new fragment must not fire a title change, which shows the page was
    // not loaded again.
    pView->Navigate2((g_url + "index.htm#end").c_str());
    EXPECT_TRUE(pView->title.empty());
    (void)nTitles;
    ASSERT_TRUE(pView->GetAnchorPosition(_T("end"), &ptAnchor));
    // The "end" anchor sits near the bottom, so the position may be clamped at MaxScrollY; min
    // covers both cases.
    EXPECT_EQ(pView->GetScrollPosition().y, std::min((int)ptAnchor.y, MaxScrollY()));
    EXPECT_GT(pView->GetScrollPosition().y, 0);
}

TEST_F(HtmlView, ScrollBarsKeysAndTheWheelScroll) {
    pView->Navigate2((g_url + "page2.htm").c_str());
    // The steps expect a page step to be the client height less one 20 px line; for example, a 440
    // px client gives a 420 px page step.
    int nPage = Client().cy - 20;
    struct {
        UINT nMsg;
        WPARAM wParam;
        int y;  // expected position afterwards; -1: the bottom
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 20},
        {WM_VSCROLL, SB_LINEDOWN, 40},
        {WM_VSCROLL, SB_LINEUP, 20},
        {WM_VSCROLL, SB_PAGEDOWN, 20 + nPage},
        {WM_VSCROLL, SB_TOP, 0},
        {WM_VSCROLL, SB_LINEUP, 0},  // not above the top
        {WM_VSCROLL, SB_BOTTOM, -1},
        {WM_VSCROLL, SB_LINEDOWN, -1},  // not below the bottom
        {WM_KEYDOWN, VK_HOME, 0},
        {WM_KEYDOWN, VK_DOWN, 20},
        {WM_KEYDOWN, VK_NEXT, 20 + nPage},
        {WM_KEYDOWN, VK_END, -1},
    };
    // Each step checks the view's own position and the window's scroll bar, which must agree.
    for (const auto& s : steps) {
        pView->SendMessage(s.nMsg, s.wParam, 0);
        int expected = s.y < 0 ? MaxScrollY() : s.y;
        EXPECT_EQ(pView->GetScrollPosition().y, expected) << s.nMsg << " " << s.wParam;
        EXPECT_EQ(pView->GetScrollPos(SB_VERT), expected);
    }
    // the wheel: lines of the system setting, 120 a notch
    pView->SendMessage(WM_KEYDOWN, VK_HOME);
    UINT nLines = 3;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    // A line is 20 px here. With the common setting of 3 lines a notch is 60 px, so -240 (two
    // notches down) gives 120 and +120 then gives 60.
    int nNotch = nLines == WHEEL_PAGESCROLL ? nPage : (int)nLines * 20;
    pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), MAKELPARAM(10, 10));
    EXPECT_EQ(pView->GetScrollPosition().y, 2 * nNotch);
    pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)120), MAKELPARAM(10, 10));
    EXPECT_EQ(pView->GetScrollPosition().y, nNotch);
    // a thumb drag goes to the bar's track position
    pView->ScrollToPosition(CPoint(0, 100));
    // The bar's position must follow a programmatic scroll as well as messages.
    EXPECT_EQ(pView->GetScrollPos(SB_VERT), 100);
}

// Horizontal steps use the same 20 px line as vertical ones, and SB_BOTTOM goes to the page width
// less the client width.
TEST_F(HtmlView, AWidePageScrollsSideways) {
    pView->Navigate2((g_url + "wide.htm").c_str());
    EXPECT_GT(pView->GetPageSize().cx, 1500);
    int nMaxX = pView->GetPageSize().cx - Client().cx;
    pView->SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(20, 0));
    pView->SendMessage(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(pView->GetScrollPosition().x, 40);
    pView->SendMessage(WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(pView->GetScrollPosition().x, nMaxX);
    EXPECT_EQ(pView->GetScrollPos(SB_HORZ), nMaxX);
    pView->SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(pView->GetScrollPosition().x, nMaxX - 20);
}

// Local links load in the view, external ones only reach OpenExternalLink, script links do
// nothing, and a missing file shows the error page.
TEST_F(HtmlView, LinksNavigateInsideTheFolderAndGoOutThroughTheShell) {
    std::string index = g_url + "index.htm";
    pView->Navigate2(index.c_str());
    CPoint pt;
    ASSERT_TRUE(FindLink("/page2.htm", &pt));
    Click(pt);
    EXPECT_EQ(std::string(pView->GetLocationURL()), g_url + "page2.htm");
    EXPECT_EQ(pView->title, "Second");

    pView->Navigate2(index.c_str());
    ASSERT_TRUE(FindLink("/page2.htm#sec", &pt));
    Click(pt);
    EXPECT_EQ(std::string(pView->GetLocationURL()), g_url + "page2.htm#sec");
    CPoint ptAnchor;
    ASSERT_TRUE(pView->GetAnchorPosition(_T("sec"), &ptAnchor));
    EXPECT_EQ(pView->GetScrollPosition().y, ptAnchor.y);

    // external addresses go to the shell; the page stays
    pView->Navigate2(index.c_str());
    ASSERT_TRUE(FindLink("help?x=1", &pt));
    Click(pt);
    // Exactly one external address is recorded, and the view's location stays on the index page.
    EXPECT_EQ(pView->external, std::vector<std::string>{"http://example.com/help?x=1"});
    EXPECT_EQ(std::string(pView->GetLocationURL()), index);
    // a script address goes nowhere
    ASSERT_TRUE(FindLink("void(0)", &pt));
    Click(pt);
    EXPECT_EQ(pView->external.size(), 1u);
    EXPECT_EQ(std::string(pView->GetLocationURL()), index);
    // a press on one link and a release elsewhere follows nothing
    CPoint ptOther;
    ASSERT_TRUE(FindLink("missing.htm", &ptOther));
    // The press is on the script link found last, and the release is on the missing-file link.
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptOther.x, ptOther.y));
    EXPECT_EQ(std::string(pView->GetLocationURL()), index);
    // a link to a file that is not there shows the error page
    Click(ptOther);
    EXPECT_TRUE(pView->IsErrorPage());
    EXPECT_EQ(pView->errors, std::vector<std::string>{g_url + "missing.htm"});
    EXPECT_EQ(std::string(pView->GetLocationURL()), g_url + "missing.htm");

    // a navigation the view is told to cancel does not happen
    pView->Navigate2(index.c_str());
    // The before-navigate callback still sees the address even though it cancels the navigation.
    pView->bCancel = TRUE;
    ASSERT_TRUE(FindLink("/page2.htm", &pt));
    Click(pt);
    EXPECT_EQ(pView->before.back(), g_url + "page2.htm");
    EXPECT_EQ(std::string(pView->GetLocationURL()), index);
}

// The escaped blank and '#' must reach the folder name, and only an unescaped '#' starts a
// fragment.
TEST_F(HtmlView, EscapedFolderNamesAndPlainPaths) {
    // '#', blank: escaped in the url, the fragment after the real '#'
    std::string url = g_url + "a%20b%23c/page.htm";
    pView->Navigate2(url.c_str());
    EXPECT_FALSE(pView->IsErrorPage());
    EXPECT_EQ(pView->title, "Odd folder");
    EXPECT_EQ(std::string(pView->GetLocationURL()), url);
    // its relative link climbs back out and keeps the fragment
    CPoint pt;
    ASSERT_TRUE(FindLink("/page2.htm#sec", &pt));
    Click(pt);
    EXPECT_EQ(std::string(pView->GetLocationURL()), g_url + "page2.htm#sec");
    EXPECT_GT(pView->GetScrollPosition().y, 0);

    // a plain path and backslashes in a url are the same page
    pView->Navigate2((g_dir + "\\index.htm").c_str());
    EXPECT_EQ(std::string(pView->GetLocationURL()), g_url + "index.htm");
    std::string back = "file:///" + g_dir + "\\page2.htm";
    pView->Navigate2(back.c_str());
    EXPECT_EQ(pView->title, "Second");
}

TEST_F(HtmlView, EscapesAreUtf8WhereTheyFormItAndAnsiElse) {
    // The escapes below are bytes of that code page, so on any other code page the case does not
    // apply.
    if (::GetACP() != 1252) GTEST_SKIP() << "the cases are bytes of code page 1252";
    // a file and an anchor both named "caf\u00E9"
    WritePage("caf\xE9.htm", "<html><head><meta charset=\"utf-8\"><title>Cafe</title></head><body>\n" +
                                  Paragraphs(100, "Before") + "<h2><a name=\"caf\xC3\xA9\">Caf\xC3\xA9</a></h2>\n" +
                                  Paragraphs(60, "After") + "</body></html>");
    CPoint ptAnchor;
    // The three addresses mix the one-byte and the two-byte escape of the same name in the file
    // and the fragment. Each must land on the same file and anchor, and be reported in the
    // two-byte form shown in the next check.
    for (const char* address : {"caf%E9.htm#caf%E9", "caf%C3%A9.htm#caf%C3%A9", "caf%E9.htm#caf%C3%A9"}) {
        SCOPED_TRACE(address);
        pView->Navigate2((g_url + "index.htm").c_str());
        pView->Navigate2((g_url + address).c_str());
        EXPECT_EQ(pView->title, "Cafe");
        EXPECT_EQ(std::string(pView->GetLocationURL()), g_url + "caf%C3%A9.htm#caf%C3%A9");
        ASSERT_TRUE(pView->GetAnchorPosition(_T("caf\xE9"), &ptAnchor));
        EXPECT_GT(ptAnchor.y, 0);
        EXPECT_EQ(pView->GetScrollPosition().y, ptAnchor.y);
    }
    // The anchor looked up by its two-byte name must sit where the one-byte lookup found it.
    CPoint ptUtf8;
    ASSERT_TRUE(pView->GetAnchorPosition(_T("caf\xC3\xA9"), &ptUtf8));
    EXPECT_EQ(ptUtf8, ptAnchor);
    pView->Navigate2(_T("about:blank"));
    ::DeleteFileA((g_dir + "\\caf\xE9.htm").c_str());
}

// Each address either leaves the page as it was, goes to the shell, shows the error page, or, when
// empty, gives the blank page.
TEST_F(HtmlView, BadAddressesShowTheErrorPageOrNothing) {
    pView->Navigate2((g_url + "index.htm").c_str());
    // The escaped zero byte must not cut the name short at page2.htm; the location stays on
    // index.htm.
    pView->Navigate2((g_url + "page2.htm%00%E9").c_str());  // names no file, not page2.htm
    EXPECT_EQ(std::string(pView->GetLocationURL()), g_url + "index.htm");
    pView->Navigate2(_T("javascript:alert(1)"));  // not followed
    EXPECT_EQ(std::string(pView->GetLocationURL()), g_url + "index.htm");
    pView->Navigate2(_T("mailto:someone@example.com"));  // to the shell
    EXPECT_EQ(pView->external.back(), "mailto:someone@example.com");
    pView->Navigate2((g_url + "no/such/page.htm").c_str());
    EXPECT_TRUE(pView->IsErrorPage());
    EXPECT_GT(pView->GetPageSize().cy, 0);
    // This step asserts nothing; it only must not fail the test or leave a message box before the
    // next address.
    pView->Navigate2(_T("file:///"));  // no path at all
    pView->Navigate2(_T("file:///%00x.htm"));
    EXPECT_TRUE(pView->IsErrorPage());
    pView->Navigate2(_T(""));  // empty: the blank page
    EXPECT_EQ(std::string(pView->GetLocationURL()), "about:blank");
}

// Neither 100000 nested elements nor a one-MiB unbreakable line may stop the page from showing.
// The long line widens the page, but its width stays at or below 1000000.
TEST_F(HtmlView, HostilePagesStillShow) {
    std::string deep = "<html><body>";
    for (int i = 0; i < 100000; i++) deep += "<div>";
    deep += "deep</body></html>";
    WritePage("deep.htm", deep);
    pView->Navigate2((g_url + "deep.htm").c_str());
    EXPECT_FALSE(pView->IsErrorPage());
    EXPECT_GT(pView->GetPageSize().cy, 0);
    // one unbreakable line of a megabyte: the page is wide, not endless
    WritePage("long.htm", "<html><body><pre>" + std::string(1 << 20, 'x') + "</pre><p>after</p></body></html>");
    pView->Navigate2((g_url + "long.htm").c_str());
    EXPECT_GT(pView->GetPageSize().cx, Client().cx);
    EXPECT_LE(pView->GetPageSize().cx, 1000000);
    pView->SendMessage(WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(pView->GetScrollPosition().x, pView->GetPageSize().cx - Client().cx);
    ::DeleteFileA((g_dir + "\\deep.htm").c_str());
    ::DeleteFileA((g_dir + "\\long.htm").c_str());
}

// Narrowing the frame lays the page out at the new client width, and wrapping makes it no shorter.
// Widening afterwards must clamp a bottom scroll position to the new limit.
TEST_F(HtmlView, ThePageFollowsTheViewsWidth) {
    pView->Navigate2((g_url + "page2.htm").c_str());
    int nWidthBefore = pView->GetPageSize().cx;
    int nHeightBefore = pView->GetPageSize().cy;
    pFrame->SetWindowPos(NULL, 0, 0, 300, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(pView->GetPageSize().cx, Client().cx);
    EXPECT_LT(pView->GetPageSize().cx, nWidthBefore);
    EXPECT_GE(pView->GetPageSize().cy, nHeightBefore);
    // the scroll position stays within the page
    pView->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    pFrame->SetWindowPos(NULL, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_LE(pView->GetScrollPosition().y, MaxScrollY());
}

// What the view shows on the screen, pixel by pixel.
std::vector<DWORD> Pixels(CWnd* pWnd) {
    CRect rc;
    pWnd->GetClientRect(&rc);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = rc.Width();
    bmi.bmiHeader.biHeight = -rc.Height();
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = NULL;
    HDC hdcWnd = ::GetDC(pWnd->m_hWnd);
    HDC hdcMem = ::CreateCompatibleDC(hdcWnd);
    HBITMAP hbm = ::CreateDIBSection(hdcMem, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
    ::BitBlt(hdcMem, 0, 0, rc.Width(), rc.Height(), hdcWnd, 0, 0, SRCCOPY);
    ::GdiFlush();
    std::vector<DWORD> pixels((const DWORD*)pBits, (const DWORD*)pBits + rc.Width() * rc.Height());
    ::SelectObject(hdcMem, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdcMem);
    ::ReleaseDC(pWnd->m_hWnd, hdcWnd);
    for (DWORD& px : pixels) px &= 0xFFFFFF;
    return pixels;
}

// Runs messages until the view has nothing left to paint.
void PaintPending(CWnd* pWnd) {
    // At most 100 rounds. Each round pumps the queue, stops once the view has no update region,
    // and otherwise waits up to 10 ms for more input.
    for (int i = 0; i < 100; i++) {
        PumpPending();
        if (!::GetUpdateRect(pWnd->m_hWnd, NULL, FALSE)) break;
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
}

TEST_F(HtmlView, AResizedViewIsLaidOutAgainAndPaintedWhole) {
    pView->Navigate2((g_url + "wrap.htm").c_str());
    // Moving the frame on top keeps other windows from covering the view, so the copied screen
    // pixels are the view's own.
    pFrame->SetWindowPos(&CWnd::wndTop, 40, 40, 640, 480, 0);
    PaintPending(pView);
    struct Case {
        int nWidth;
        const char* what;
    } cases[] = {{360, "narrower"}, {820, "wider"}, {560, "narrower again"}};
    for (const Case& c : cases) {
        pFrame->SetWindowPos(NULL, 0, 0, c.nWidth, 480, SWP_NOMOVE | SWP_NOZORDER);
        PaintPending(pView);
        // laid out at the new width: the text wraps there, nothing sideways
        EXPECT_EQ(pView->GetPageSize().cx, Client().cx) << c.what;
        SCROLLINFO si = {sizeof(si), SIF_ALL};
        // Passes when there is no horizontal bar or its page covers its whole range.
        EXPECT_FALSE(::GetScrollInfo(pView->m_hWnd, SB_HORZ, &si) && (int)si.nPage <= si.nMax) << c.what;
        // painted whole: what shows is what a full repaint shows
        std::vector<DWORD> shown = Pixels(pView);
        // Invalidate(FALSE) repaints without erasing, so any part left stale by the resize would
        // differ from the fresh paint.
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
        EXPECT_TRUE(shown == Pixels(pView)) << c.what;
        // the band spans the new width
        CSize size = Client();
        std::vector<DWORD> repainted = Pixels(pView);
        // Samples row 20, 12 px from the right edge, which lies inside the band. For a 344 px
        // client the index is 20 * 344 + 332 = 7212.
        EXPECT_EQ(repainted[(size_t)(20 * size.cx + size.cx - 12)], 0xC00000u) << c.what;  // 0xRRGGBB
    }
    // a page wider than the view gets the horizontal scroll bar at once
    pView->Navigate2((g_url + "wide.htm").c_str());
    pFrame->SetWindowPos(NULL, 0, 0, 500, 480, SWP_NOMOVE | SWP_NOZORDER);
    PaintPending(pView);
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    ASSERT_TRUE(::GetScrollInfo(pView->m_hWnd, SB_HORZ, &si));
    // The range 0..nMax holds nMax + 1 pixels; being larger than the page means the bar can
    // scroll.
    EXPECT_GT(si.nMax + 1, (int)si.nPage);
    EXPECT_TRUE(pView->GetStyle() & WS_HSCROLL);
}

// --- printing --------------------------------------------------------------------------

struct PrintLog {
    // When set, the fake print dialog reports a cancel.
    bool bCancel = false;
    DWORD dwFlags = 0;
    int nDialogs = 0, nStartDoc = 0, nStartPage = 0, nEndPage = 0, nEndDoc = 0;
    std::string docName;
} g_print;

// Counts each call and keeps the caller's flags. Unless told to cancel, it hands back a
// screen-compatible memory DC as the printer.
BOOL AFXAPI FakePrintDialog(PRINTDLG* pPD) {
    g_print.nDialogs++;
    g_print.dwFlags = pPD->Flags;
    if (g_print.bCancel) return FALSE;
    pPD->hDC = ::CreateCompatibleDC(NULL);  // a device without a printer
    return TRUE;
}
int WINAPI FakeStartDoc(HDC, const DOCINFO* pdi) {
    g_print.nStartDoc++;
    // Guards against a null document name, since std::string cannot take a null pointer.
    g_print.docName = pdi->lpszDocName != NULL ? pdi->lpszDocName : "";
    // A positive result, as the real StartDoc returns on success, so the job counts as started.
    return 7;
}
// Each of these returns its new count, which is always positive, so each call reads as a success.
int WINAPI FakeStartPage(HDC) { return ++g_print.nStartPage; }
int WINAPI FakeEndPage(HDC) { return ++g_print.nEndPage; }
int WINAPI FakeEndDoc(HDC) { return ++g_print.nEndDoc; }
int WINAPI FakeAbortDoc(HDC) { return 1; }
// Replaces the five job calls. Without them, the real calls on a memory DC fail, as the next test
// shows.
void UseFakeJob(ScriptedSystemCalls& calls) {
    calls.Set(&AFX_SYSTEM_CALLS::pfnStartDoc, &FakeStartDoc);
    calls.Set(&AFX_SYSTEM_CALLS::pfnStartPage, &FakeStartPage);
    calls.Set(&AFX_SYSTEM_CALLS::pfnEndPage, &FakeEndPage);
    calls.Set(&AFX_SYSTEM_CALLS::pfnEndDoc, &FakeEndDoc);
    calls.Set(&AFX_SYSTEM_CALLS::pfnAbortDoc, &FakeAbortDoc);
}

TEST_F(HtmlView, PrintingLaysThePageOutAtThePrintersWidth) {
    // The log is global, so each print test starts from a fresh one.
    g_print = PrintLog();
    ScriptedSystemCalls calls;
    calls.Set(&AFX_SYSTEM_CALLS::pfnPrintDlg, &FakePrintDialog);
    UseFakeJob(calls);
    pView->Navigate2((g_url + "page2.htm").c_str());

    // cancelled: no job
    g_print.bCancel = true;
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(g_print.nDialogs, 1);
    EXPECT_EQ(g_print.nStartDoc, 0);
    // The view asks for a returned DC even when the dialog is cancelled.
    EXPECT_TRUE(g_print.dwFlags & PD_RETURNDC);

    g_print.bCancel = false;
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(g_print.nDialogs, 2);
    EXPECT_EQ(g_print.nStartDoc, 1);
    // With no document, the job takes its name from the frame's caption.
    EXPECT_EQ(g_print.docName, "view");  // no document: the frame's text
    HDC hdcScreen = ::CreateCompatibleDC(NULL);
    int nDpi = ::GetDeviceCaps(hdcScreen, LOGPIXELSX);
    // The fake printer is screen-compatible, so the expected content size is the screen in
    // 96-per-inch units less 96 on each axis. For example, 1920 px at 144 dpi gives 1920 * 96 /
    // 144 - 96 = 1184.
    CSize sizeContent(::GetDeviceCaps(hdcScreen, HORZRES) * 96 / nDpi - 96,
                      ::GetDeviceCaps(hdcScreen, VERTRES) * 96 / ::GetDeviceCaps(hdcScreen, LOGPIXELSY) - 96);
    ::DeleteDC(hdcScreen);
    EXPECT_EQ(pView->GetPrintContentSize(), sizeContent);
    // the long page takes several pages, each started and ended
    EXPECT_GT(pView->GetPrintPageCount(), 1);
    // One StartPage and one EndPage for each page, and one EndDoc for the whole job.
    EXPECT_EQ(g_print.nStartPage, pView->GetPrintPageCount());
    EXPECT_EQ(g_print.nEndPage, pView->GetPrintPageCount());
    EXPECT_EQ(g_print.nEndDoc, 1);
    // the view shows what it showed before
    EXPECT_EQ(std::string(pView->GetLocationURL()), g_url + "page2.htm");

    // the blank page prints one page
    pView->Navigate2(_T("about:blank"));
    g_print = PrintLog();
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(pView->GetPrintPageCount(), 1);
    EXPECT_EQ(g_print.nStartPage, 1);
}

// Only the dialog is faked here, so the real StartDoc on a memory DC fails. The view must then
// report exactly this one message.
TEST_F(HtmlView, APrintJobThatCannotStartIsReported) {
    g_print = PrintLog();
    {
        ScriptedSystemCalls calls;
        calls.Set(&AFX_SYSTEM_CALLS::pfnPrintDlg, &FakePrintDialog);
        // the system's own calls: a memory DC has no print job
        pView->Navigate2((g_url + "index.htm").c_str());
        pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    }
    EXPECT_EQ(g_messageBoxes, std::vector<std::string>{"Could not start print job."});
    // Cleared so that TearDown's check for unexpected boxes passes.
    g_messageBoxes.clear();
}

TEST_F(HtmlView, TheScreenIsScreenMediaAndPrintingIsPrintMedia) {
    pView->Navigate2((g_url + "media.htm").c_str());
    // on the screen: what the page keeps for print is hidden, the rest shows
    EXPECT_GE(pView->GetPageSize().cy, 500);
    EXPECT_LT(pView->GetPageSize().cy, 1000);
    // printed: the other way round (5000 px take several pages)
    g_print = PrintLog();
    {
        ScriptedSystemCalls calls;
        calls.Set(&AFX_SYSTEM_CALLS::pfnPrintDlg, &FakePrintDialog);
        UseFakeJob(calls);
        pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    }
    int nPageHeight = pView->GetPrintContentSize().cy;
    ASSERT_GT(nPageHeight, 0);
    // The 5000 px print-only block needs at least 5000 / page height pages; for example, a 1000 px
    // page height needs at least 5.
    EXPECT_GE(pView->GetPrintPageCount(), 5000 / nPageHeight);
    // the view is still laid out for the screen
    EXPECT_LT(pView->GetPageSize().cy, 1000);

    // the page's size queries follow the view across their breakpoint
    pFrame->SetWindowPos(NULL, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    pView->Navigate2((g_url + "breakpoint.htm").c_str());
    struct Case {
        int nFrameWidth;
        bool bWide;
    } cases[] = {{640, true}, {400, false}, {420, false}, {700, true}};
    for (const Case& c : cases) {
        pFrame->SetWindowPos(NULL, 0, 0, c.nFrameWidth, 480, SWP_NOMOVE | SWP_NOZORDER);
        // Frame borders make the client narrower than the frame, so the 400 and 420 px frames both
        // fall at or below the 500 px breakpoint.
        ASSERT_EQ(Client().cx > 500, c.bWide);
        if (c.bWide)
            EXPECT_GE(pView->GetPageSize().cy, 2000) << c.nFrameWidth;
        else
            EXPECT_LT(pView->GetPageSize().cy, 1000) << c.nFrameWidth;
    }
}

// --- the view in a document window -------------------------------------------------

// A document that shows a blank page when new and refuses to close its window.
class CPageDoc : public CDocument {
    DECLARE_DYNCREATE(CPageDoc)
public:
    // Shows the blank page in the first view of each new document.
    BOOL OnNewDocument() override {
        if (!CDocument::OnNewDocument()) return FALSE;
        POSITION pos = GetFirstViewPosition();
        if (pos != NULL) ((CHtmlView*)GetNextView(pos))->Navigate2(_T("about:blank"));
        return TRUE;
    }
    // Reads nothing, so any name opens as a document.
    BOOL OnOpenDocument(LPCTSTR) override { return TRUE; }
    // Refusing here makes a WM_CLOSE sent to the child window leave it open.
    BOOL CanCloseFrame(CFrameWnd*) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CPageDoc, CDocument)

// A document window that opens maximised.
class CMaxChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMaxChild)
public:
    // -1 is the framework's default show command; only that case is turned into a maximised show.
    void ActivateFrame(int nCmdShow) override { CMDIChildWnd::ActivateFrame(nCmdShow == -1 ? SW_SHOWMAXIMIZED : nCmdShow); }
};
IMPLEMENT_DYNCREATE(CMaxChild, CMDIChildWnd)

TEST_F(HtmlView, AsTheViewOfAMaximisedDocumentWindow) {
    // The manager lives on the stack; the app's pointers to it and to the main window are reset
    // before the test returns.
    CDocManager manager;
    CMultiDocTemplate* pTemplate = new CMultiDocTemplate(0x7000, RUNTIME_CLASS(CPageDoc), RUNTIME_CLASS(CMaxChild),
                                                         RUNTIME_CLASS(CTestHtmlView));
    manager.AddDocTemplate(pTemplate);
    theTestApp.m_pDocManager = &manager;
    CMDIFrameWnd* pMain = new CMDIFrameWnd;
    ASSERT_TRUE(pMain->Create(NULL, _T("Main"), WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CRect(0, 0, 700, 500)));
    HWND hWndMain = pMain->m_hWnd;
    theTestApp.m_pMainWnd = pMain;
    pMain->ShowWindow(SW_SHOW);

    // The name needs no file, because OnOpenDocument reads nothing.
    CDocument* pDoc = manager.OpenDocumentFile(_T("Page Contents"));
    ASSERT_NE(pDoc, nullptr);
    CMDIChildWnd* pChild = pMain->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    EXPECT_TRUE(pChild->IsZoomed());
    CTestHtmlView* pPageView = (CTestHtmlView*)pChild->GetActiveView();
    ASSERT_NE(pPageView, nullptr);
    EXPECT_EQ(pPageView->GetDocument(), pDoc);
    // the view fills the window and follows the frame
    CRect rcChild, rcView;
    pChild->GetClientRect(&rcChild);
    pPageView->GetWindowRect(&rcView);
    EXPECT_EQ(rcView.Size(), rcChild.Size());
    pPageView->Navigate2((g_url + "page2.htm").c_str());
    int nWidth = pPageView->GetPageSize().cx;
    pMain->SetWindowPos(NULL, 0, 0, 500, 500, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_LT(pPageView->GetPageSize().cx, nWidth);
    // the same name finds the open document
    EXPECT_EQ(manager.OpenDocumentFile(_T("page contents")), pDoc);
    EXPECT_EQ(std::string(pPageView->GetLocationURL()), g_url + "page2.htm");

    // a new document starts blank
    CDocument* pDoc2 = pTemplate->OpenDocumentFile(NULL);
    ASSERT_NE(pDoc2, nullptr);
    POSITION pos = pDoc2->GetFirstViewPosition();
    CHtmlView* pView2 = (CHtmlView*)pDoc2->GetNextView(pos);
    EXPECT_EQ(std::string(pView2->GetLocationURL()), "about:blank");
    EXPECT_TRUE(pMain->MDIGetActive()->IsZoomed());

    // the document window refuses to close; the application closes it
    HWND hWndChild = pChild->m_hWnd;
    // CanCloseFrame returns FALSE, so the child window must survive this message.
    pChild->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(hWndChild));
    // Closing the main window must take the child and every document with it.
    pMain->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hWndChild));
    EXPECT_FALSE(::IsWindow(hWndMain));
    EXPECT_EQ(manager.GetOpenDocumentCount(), 0);
    // Cleared so that later tests do not reach the destroyed window or the stack-local manager.
    theTestApp.m_pMainWnd = NULL;
    theTestApp.m_pDocManager = NULL;
    MSG msg;
    // Drains what the closes left queued, so later tests start with an empty queue.
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) ::DispatchMessage(&msg);  // the quit of the main window goes
    }
}

}  // namespace
