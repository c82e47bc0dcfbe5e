// viewhtml.cpp - CHtmlView over the HTML engine.
#include "afxhtml.h"
#include "afxsyscalls.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gdi/gdi_host.h"
#include "layout/html_layout.h"
#include "nsURLParser.h"
#include "parser.h"
#include "text/code_page.h"
#include "text/link_bytes.h"
#include "viewurl.h"

using tw::layout::DisplayList;
using tw::layout::GdiHost;
using tw::layout::HtmlLayout;

namespace {

// Scroll step in pixels for arrow keys, scroll-bar arrows and each wheel line; it is also the
// overlap kept between pages (a 500 px view pages by 480).
const int kLinePx = 20;                     // one line of scrolling
// In 96-per-inch layout pixels, like the print content size; OnPrint scales it to device pixels
// with printScale.
const float kPrintMarginPx = 48.0f;         // half an inch around a printed page
// ReadFileBytes fails for a file above 64 MiB, so such a page shows the error page instead.
const size_t kMaxPageBytes = 64u << 20;     // larger files are not read
const char kBlankPage[] = "<html><head><title></title></head><body></body></html>";

// Only ASCII letters change, so bytes of UTF-8 sequences pass through; used to match "about:blank"
// in any case.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

// Strips leading and trailing bytes up to and including space, control characters too; e.g. "
// about:blank\r\n" gives "about:blank". Bytes from 0x80 up are kept because of the unsigned cast.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (unsigned char)s[b] <= ' ') b++;
    while (e > b && (unsigned char)s[e - 1] <= ' ') e--;
    return s.substr(b, e - b);
}

}  // namespace

// Blank and External give fixed or stored text; File gives the file URL plus the escaped fragment;
// any other kind gives an empty string.
std::string CHtmlViewUrl::Full() const {
    if (kind == Blank) return "about:blank";
    if (kind == External) return external;
    if (kind != File) return std::string();
    return hasFragment ? base + "#" + NS_EscapeURLPath(fragment) : base;
}

// Sorts input into Blank (empty or about:blank), File (a drive path, UNC path or file: URL), or
// External (web, ftp, mail or news schemes). Any other input returns the url with its default kind
// untouched.
CHtmlViewUrl ParseHtmlViewUrl(const std::string& input) {
    CHtmlViewUrl url;
    std::string s = Trim(input);
    if (s.empty() || LowerAscii(s) == "about:blank") {
        url.kind = CHtmlViewUrl::Blank;
        return url;
    }
    std::string pathPart;
    std::string scheme;
    // "C:..." or "\\server\..." is taken as a path; compare on a string shorter than two
    // characters just fails the match.
    if ((s.size() >= 2 && s[1] == ':' && isalpha((unsigned char)s[0])) || s.compare(0, 2, "\\\\") == 0) {
        pathPart = s;  // a plain path: '#' and '%' are part of the name
    } else if (NS_URLScheme(s, scheme) && scheme == "file") {
        nsLocalFileRef file;
        // A file: URL the reader cannot turn into a path is returned with its default kind.
        if (!NS_FileURLToLocalFile(s, file)) return url;
        if (file.hasRef) {
            url.fragment = tw::text::LinkBytesToUtf8(file.ref);
            url.hasFragment = true;
        }
        pathPart = file.path;
    } else {
        // When NS_URLScheme finds no scheme, scheme stays empty and the input falls through to the
        // default kind.
        if (scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto" || scheme == "news") {
            url.kind = CHtmlViewUrl::External;
            url.external = s;
        }
        return url;  // other schemes (javascript:, mk:, ...) are not followed
    }
    // no zero byte reaches here: a plain path is a C string, and the URL reader refuses one from an escape
    std::wstring wpath = tw::text::ToWide(tw::text::LinkBytesToUtf8(pathPart), CP_UTF8);
    // "C:/docs/a.htm" becomes "C:\docs\a.htm", so Windows calls and base both see backslashes.
    for (wchar_t& c : wpath)
        if (c == L'/') c = L'\\';
    if (wpath.empty()) return url;
    url.kind = CHtmlViewUrl::File;
    url.path = wpath;
    // base is rebuilt from the normalized path rather than copied from the input, so two spellings
    // of one file give the same base for NavigateTo's same-page check.
    url.base = NS_LocalPathToFileURL(tw::text::FromWide(wpath, CP_UTF8));
    return url;
}

namespace {

// Reads the whole file in one call; other processes may keep it open for reading or writing. A
// zero-length file succeeds with empty bytes; a short read fails.
bool ReadFileBytes(const std::wstring& path, std::string* bytes) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // A negative size or one above kMaxPageBytes fails before any buffer is allocated.
    bool ok = ::GetFileSizeEx(h, &size) && size.QuadPart >= 0 && (unsigned long long)size.QuadPart <= kMaxPageBytes;
    if (ok) {
        bytes->assign((size_t)size.QuadPart, '\0');
        DWORD got = 0;
        // The size cap keeps the DWORD cast exact; an empty file skips ReadFile altogether.
        ok = bytes->empty() || (::ReadFile(h, &(*bytes)[0], (DWORD)bytes->size(), &got, NULL) && got == bytes->size());
    }
    ::CloseHandle(h);
    return ok;
}

// Escapes the four characters that matter inside element text and double-quoted attributes; the
// single quote passes through.
std::string HtmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Each run of whitespace becomes one space, and leading and trailing runs are dropped: "  My\n
// Page \t" gives "My Page". bSpace is set only once out has text, and the space is written only
// before the next word.
std::string CollapseSpaces(const std::string& s) {
    std::string out;
    bool bSpace = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
            bSpace = !out.empty();
        } else {
            if (bSpace) out += ' ';
            bSpace = false;
            out += c;
        }
    }
    return out;
}

}  // namespace

// All of one view's state. host must outlive layout and printLayout, which the destructor ensures.
struct CHtmlViewState {
    GdiHost host;
    std::unique_ptr<tw::html::Document> doc;
    std::unique_ptr<HtmlLayout> layout;
    DisplayList display;
    CHtmlViewUrl url;          // the page shown
    // Set by the first LoadPage; until then Refresh does nothing and GetLocationURL reports the
    // pending URL.
    bool navigated = false;
    bool error = false;
    std::string title;         // UTF-8
    std::string pending;       // a navigation asked for before the window existed
    bool hasPending = false;
    // -1 means "not laid out yet", forcing Relayout to lay out at the current width.
    int layoutWidth = 0;
    // Document-pixel offset of the view's top-left corner, kept within the page by
    // ScrollToPosition.
    CPoint scroll;
    std::string pressedLink;   // the link under the button press
    // printing
    std::unique_ptr<HtmlLayout> printLayout;
    std::vector<DisplayList> printPages;
    float printScale = 1;
    float printContentW = 0, printContentH = 0;
    // Kept after OnEndPrinting clears printPages, so GetPrintPageCount still answers.
    int printPageCount = 0;
};

// --- CHtmlView ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_pState(new CHtmlViewState) {}

CHtmlView::~CHtmlView() {
    // the layouts refer to the host's images: they go first
    m_pState->printLayout.reset();
    m_pState->layout.reset();
    delete m_pState;
}

// Both scroll bars are always requested. The default class has no background brush; OnDraw paints
// every pixel.
BOOL CHtmlView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN;
    if (cs.lpszClass == NULL)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), NULL);
    return CView::PreCreateWindow(cs);
}

// UpdateScrollBars runs first so the bars have a range before any page, then a URL given to
// Navigate2 before the window existed is loaded.
int CHtmlView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1) return -1;
    UpdateScrollBars();
    if (m_pState->hasPending) {
        m_pState->hasPending = false;
        NavigateTo(m_pState->pending.c_str(), FALSE);
    }
    return 0;
}

void CHtmlView::OnInitialUpdate() {
    // nothing to show yet: the page stays as it is (the document navigates)
}

// --- navigation -------------------------------------------------------------------

void CHtmlView::Navigate(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                         LPVOID lpvPostData, DWORD dwPostDataLen) {
    Navigate2(lpszURL, dwFlags, lpszTargetFrameName, lpszHeaders, lpvPostData, dwPostDataLen);
}

// Frame, headers and post data are ignored. Before the window exists the URL is stored for
// OnCreate; a later call replaces an earlier one.
void CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD, LPCTSTR, LPCTSTR, LPVOID, DWORD) {
    CString strURL = lpszURL != NULL ? lpszURL : _T("");
    if (m_hWnd == NULL) {
        m_pState->pending = (LPCTSTR)strURL;
        m_pState->hasPending = true;
        return;
    }
    NavigateTo(strURL, FALSE);
}

// Reloads the page from disk and restores the old scroll, which ScrollToPosition clamps if the
// page got shorter; this overrides LoadPage's jump to a fragment.
void CHtmlView::Refresh() {
    if (!m_pState->navigated) return;
    CPoint ptKeep = m_pState->scroll;
    LoadPage(m_pState->url);
    ScrollToPosition(ptKeep);
}

// Ignored URLs return before OnBeforeNavigate2, so handlers never see them. The handler gets the
// typed text for external links and the normalized URL for pages.
void CHtmlView::NavigateTo(const CString& strURL, BOOL bFromLink) {
    CHtmlViewUrl url = ParseHtmlViewUrl((LPCTSTR)strURL);
    if (url.kind == CHtmlViewUrl::Ignored) return;
    std::string full = url.Full();
    CByteArray baPostedData;
    BOOL bCancel = FALSE;
    OnBeforeNavigate2(url.kind == CHtmlViewUrl::External ? (LPCTSTR)strURL : full.c_str(), 0, NULL, baPostedData,
                      NULL, &bCancel);
    // m_hWnd is checked after the callback, so a window destroyed by the handler loads nothing.
    if (bCancel || m_hWnd == NULL) return;
    if (url.kind == CHtmlViewUrl::External) {
        OpenExternalLink(strURL);
        return;
    }
    (void)bFromLink;
    // a fragment of the page shown only scrolls
    if (url.kind == CHtmlViewUrl::File && m_pState->navigated && !m_pState->error &&
        m_pState->url.kind == CHtmlViewUrl::File && url.hasFragment && url.base == m_pState->url.base) {
        // The new URL is kept even if the anchor is missing; the view then stays where it is.
        m_pState->url = url;
        CPoint pt;
        if (GetAnchorPosition(CString(url.fragment.c_str()), &pt))
            ScrollToPosition(CPoint(m_pState->scroll.x, pt.y));
        OnNavigateComplete2(full.c_str());
        OnDocumentComplete(full.c_str());
        return;
    }
    LoadPage(url);
}

// Builds the new document first, then swaps it into the state, lays it out, scrolls to any
// fragment and raises the events. A failed read or parse, or memory running out in the screen
// layout, shows a built-in error page.
void CHtmlView::LoadPage(const CHtmlViewUrl& url) {
    CHtmlViewState& st = *m_pState;
    std::string bytes;
    bool bError = false;
    std::unique_ptr<tw::html::Document> doc;
    if (url.kind == CHtmlViewUrl::File) {
        tw::layout::PassLocalFileGate(tw::text::FromWide(url.path, CP_UTF8));
        if (ReadFileBytes(url.path, &bytes)) {
            tw::html::ParseOptions options;
            // pages without a declared charset are in the system's code page
            options.codePage = ::GetACP();
            // The parser calls this for the page's declared charset or the default above; out is
            // cleared so only this text is returned.
            options.decoder = [](unsigned cp, std::string_view in, std::u16string& out) {
                out.clear();
                return tw::text::AppendUtf16(out, in, cp);
            };
            // Running out of memory while parsing gives a null doc and so the error page.
            try {
                doc = tw::html::ParseHtml(bytes, options);
            } catch (const std::bad_alloc&) {
                doc.reset();
            }
        }
        if (!doc) bError = true;
    } else {
        // Any non-File URL shows the empty built-in page.
        doc = tw::html::ParseHtmlUtf8(kBlankPage);
    }
    std::string full = url.Full();
    if (bError) {
        // The path is escaped so characters such as '<' or '&' in a file name show as text.
        std::string page = "<html><head><title>The page cannot be displayed</title></head><body>"
                           "<h3>The page cannot be displayed</h3><p>The file could not be read: " +
                           HtmlEscape(tw::text::FromWide(url.path, CP_UTF8)) + "</p></body></html>";
        doc = tw::html::ParseHtmlUtf8(page);
    }
    // The old layouts were loaded from the old document, so they are dropped before st.doc is
    // replaced.
    st.printLayout.reset();
    st.printPages.clear();
    st.layout.reset();
    st.doc = std::move(doc);
    st.url = url;
    st.error = bError;
    st.navigated = true;
    st.layoutWidth = -1;  // lay out at the current width
    st.scroll = CPoint(0, 0);
    // An empty display list, so a layout that fails below paints only white.
    st.display = DisplayList();
    try {
        LoadScreenLayout();
    } catch (const std::bad_alloc&) {
        // a page too big for memory shows nothing rather than ending the program
        st.layout.reset();
        st.error = bError = true;
    }
    // the title
    std::string title;
    // The first <title> element, if any, with whitespace collapsed.
    std::vector<tw::html::Element*> titles = st.doc->getElementsByTagName("title");
    if (!titles.empty()) title = CollapseSpaces(titles[0]->TextContent());
    st.title = title;
    Relayout();
    // The anchor lookup reads the display list, so it must follow Relayout.
    if (url.hasFragment && !bError) {
        CPoint pt;
        if (GetAnchorPosition(CString(url.fragment.c_str()), &pt)) ScrollToPosition(CPoint(0, pt.y));
    }
    Invalidate(FALSE);
    // Events run in this order: error, navigate complete, title change, document complete.
    if (bError) OnNavigateError(full.c_str());
    OnNavigateComplete2(full.c_str());
    OnTitleChange(GetLocationName());
    OnDocumentComplete(full.c_str());
}

// The screen is "screen" media (what a page keeps for print stays hidden),
// of the view's size.
static tw::layout::MediaContext ScreenMedia(HWND hWnd) {
    tw::layout::MediaContext media;
    media.type = tw::layout::MediaContext::Type::Screen;
    RECT rc = {};
    if (hWnd != NULL) ::GetClientRect(hWnd, &rc);
    // Zero when the window does not exist yet.
    media.width = (float)std::max(0, (int)(rc.right - rc.left));
    media.height = (float)std::max(0, (int)(rc.bottom - rc.top));
    return media;
}

// Styles the document for the current screen size without laying it out; the relative base is the
// page's file URL or about:blank. layoutWidth -1 makes the next Relayout lay out.
void CHtmlView::LoadScreenLayout() {
    CHtmlViewState& st = *m_pState;
    st.layout.reset();
    if (!st.doc) return;
    tw::layout::LayoutOptions options;
    options.media = ScreenMedia(m_hWnd);
    st.layout.reset(new HtmlLayout(st.host, options));
    st.layout->Load(*st.doc, st.url.kind == CHtmlViewUrl::File ? st.url.base : std::string("about:blank"));
    st.layoutWidth = -1;
}

// Lays out and paints again only when the client width changed or the media-query answers for the
// current size changed. A zero-width view lays out at 1 px.
void CHtmlView::Relayout() {
    CHtmlViewState& st = *m_pState;
    if (!st.layout || m_hWnd == NULL) return;
    CRect rc;
    GetClientRect(&rc);
    int nWidth = std::max(rc.Width(), 1);
    bool bRestyle = st.layout->MediaAnswersDifferUnder(ScreenMedia(m_hWnd));
    if (nWidth != st.layoutWidth || bRestyle) {
        st.layoutWidth = nWidth;
        try {
            // resized across a breakpoint of the page's media queries: the
            // page is styled again for its new size
            if (bRestyle) {
                LoadScreenLayout();
                // LoadScreenLayout just set layoutWidth to -1, so it is set back to the width
                // being laid out.
                st.layoutWidth = nWidth;
            }
            st.layout->Layout((float)nWidth);
            st.display = st.layout->Paint();
        } catch (const std::bad_alloc&) {
            st.layout.reset();
            st.display = DisplayList();
            st.error = true;
            UpdateScrollBars();
            return;
        }
        // content wider than the view (a wide table, a long <pre> line)
        // stretches the page sideways: the layout's width is the view's
        float right = st.display.width;
        // Clip markers and non-finite rectangles are skipped, so only real content widens the
        // page.
        for (const tw::layout::DisplayItem& item : st.display.items) {
            if (item.kind != tw::layout::ItemKind::ClipBegin && item.kind != tw::layout::ItemKind::ClipEnd &&
                std::isfinite(item.rect.Right()))
                right = std::max(right, item.rect.Right());
        }
        // The cap keeps the int conversion in GetPageSize in range.
        st.display.width = std::min(right, 1.0e6f);
    }
    UpdateScrollBars();
}

CString CHtmlView::GetLocationURL() const {
    // Before any page loads, the URL waiting for the window, or an empty string.
    if (!m_pState->navigated) return CString(m_pState->hasPending ? m_pState->pending.c_str() : "");
    return CString(m_pState->url.Full().c_str());
}

CString CHtmlView::GetLocationName() const {
    // The UTF-8 title is converted to wide text and then to the ANSI code page.
    return CString(tw::text::FromWide(tw::text::ToWide(m_pState->title, CP_UTF8), CP_ACP).c_str());
}

BOOL CHtmlView::IsErrorPage() const { return m_pState->error; }

// --- geometry and scrolling --------------------------------------------------------

CSize CHtmlView::GetPageSize() const {
    // Rounded up so the last partial pixel can be scrolled to: 800.2 wide gives 801. Without a
    // layout the page has no size.
    const DisplayList& d = m_pState->display;
    if (!m_pState->layout) return CSize(0, 0);
    return CSize((int)std::ceil(d.width), (int)std::ceil(d.height));
}

CPoint CHtmlView::GetScrollPosition() const { return m_pState->scroll; }

// Clamps to the page: a 2000 px page in a 500 px view allows y 0..1500, so INT_MAX/2 lands at
// 1500. An unchanged position refreshes only the scroll bars.
void CHtmlView::ScrollToPosition(CPoint pt) {
    if (m_hWnd == NULL) return;
    CRect rc;
    GetClientRect(&rc);
    CSize size = GetPageSize();
    int maxX = std::max(0, (int)(size.cx - rc.Width()));
    int maxY = std::max(0, (int)(size.cy - rc.Height()));
    pt.x = std::max(0, std::min((int)pt.x, maxX));
    pt.y = std::max(0, std::min((int)pt.y, maxY));
    if (pt == m_pState->scroll) {
        UpdateScrollBars();
        return;
    }
    m_pState->scroll = pt;
    UpdateScrollBars();
    Invalidate(FALSE);
}

void CHtmlView::ScrollBy(int dx, int dy) {
    ScrollToPosition(CPoint(m_pState->scroll.x + dx, m_pState->scroll.y + dy));
}

// Range is 0..size-1 with the client size as the page, e.g. 1200 tall in 500 gives 0..1199 by 500.
// The horizontal bar has no SIF_DISABLENOSCROLL and hides when the page fits.
void CHtmlView::UpdateScrollBars() {
    if (m_hWnd == NULL) return;
    CRect rc;
    GetClientRect(&rc);
    CSize size = GetPageSize();
    // the vertical bar stays (the layout width then does not jump)
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = std::max(0, (int)size.cy - 1);
    si.nPage = (UINT)std::max(0, (int)rc.Height());
    si.nPos = m_pState->scroll.y;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    si.fMask = SIF_ALL;
    si.nMax = std::max(0, (int)size.cx - 1);
    si.nPage = (UINT)std::max(0, (int)rc.Width());
    si.nPos = m_pState->scroll.x;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
}

void CHtmlView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // A minimized window is not laid out again at its tiny client width.
    if (nType == SIZE_MINIMIZED) return;
    Relayout();
    ScrollToPosition(m_pState->scroll);  // kept within the new extent
    // The system keeps the old pixels of a resized or moved window: the
    // page laid out again at the new width is painted whole.
    Invalidate(FALSE);
}

// Returns an unclamped target; callers clamp through ScrollToPosition. SB_BOTTOM's INT_MAX/2 is
// large enough for any page yet cannot overflow.
static int ScrollTarget(HWND hWnd, int nBar, UINT nSBCode, int nPos, int nPage, int nLine) {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ::GetScrollInfo(hWnd, nBar, &si);
    switch (nSBCode) {
    case SB_LINEUP: return nPos - nLine;
    case SB_LINEDOWN: return nPos + nLine;
    case SB_PAGEUP: return nPos - nPage;
    case SB_PAGEDOWN: return nPos + nPage;
    case SB_TOP: return 0;
    case SB_BOTTOM: return INT_MAX / 2;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return si.nTrackPos;  // the full 32-bit position
    default: return nPos;
    }
}

void CHtmlView::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
    CRect rc;
    GetClientRect(&rc);
    // One page is the client height less one line, never under one line.
    int nPage = std::max(kLinePx, rc.Height() - kLinePx);
    int y = ScrollTarget(m_hWnd, SB_VERT, nSBCode, m_pState->scroll.y, nPage, kLinePx);
    ScrollToPosition(CPoint(m_pState->scroll.x, y));
}

void CHtmlView::OnHScroll(UINT nSBCode, UINT, CScrollBar*) {
    CRect rc;
    GetClientRect(&rc);
    int nPage = std::max(kLinePx, rc.Width() - kLinePx);
    int x = ScrollTarget(m_hWnd, SB_HORZ, nSBCode, m_pState->scroll.x, nPage, kLinePx);
    ScrollToPosition(CPoint(x, m_pState->scroll.y));
}

BOOL CHtmlView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // 3 is used if the system query leaves nLines unchanged.
    UINT nLines = 3;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    CRect rc;
    GetClientRect(&rc);
    int dy;
    // Whole notches only in page mode: a delta under WHEEL_DELTA gives 0. In line mode, 120 at 3
    // lines gives dy -60, scrolling up. The long long product cannot overflow.
    if (nLines == WHEEL_PAGESCROLL)
        dy = -(zDelta / WHEEL_DELTA) * std::max(kLinePx, rc.Height() - kLinePx);
    else
        dy = -(int)((long long)zDelta * (int)nLines * kLinePx / WHEEL_DELTA);
    ScrollBy(0, dy);
    return TRUE;
}

void CHtmlView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CRect rc;
    GetClientRect(&rc);
    int nPage = std::max(kLinePx, rc.Height() - kLinePx);
    switch (nChar) {
    case VK_UP: ScrollBy(0, -kLinePx); break;
    case VK_DOWN: ScrollBy(0, kLinePx); break;
    case VK_LEFT: ScrollBy(-kLinePx, 0); break;
    case VK_RIGHT: ScrollBy(kLinePx, 0); break;
    case VK_PRIOR: ScrollBy(0, -nPage); break;
    case VK_NEXT:
    // Space pages down like Page Down; keys not listed go to the base class.
    case VK_SPACE: ScrollBy(0, nPage); break;
    case VK_HOME: ScrollToPosition(CPoint(0, 0)); break;
    case VK_END: ScrollToPosition(CPoint(0, INT_MAX / 2)); break;
    default: CView::OnKeyDown(nChar, nRepCnt, nFlags); break;
    }
}

// --- links --------------------------------------------------------------------------

CString CHtmlView::GetLinkAt(CPoint ptClient) const {
    const tw::layout::DisplayLink* pLink =
        m_pState->display.LinkAt((float)(ptClient.x + m_pState->scroll.x), (float)(ptClient.y + m_pState->scroll.y));
    if (pLink == NULL) return CString();
    const std::string& target = pLink->Destination();
    // the layout's urls are UTF-8: escape what is not ASCII
    std::string out;
    for (unsigned char c : target) {
        if (c >= 0x80 || c < 0x20) {
            char buf[4];
            wsprintfA(buf, "%%%02X", c);
            out += buf;
        } else {
            out += (char)c;
        }
    }
    return CString(out.c_str());
}

// Anchor coordinates are floored to whole document pixels; without a layout nothing is found.
BOOL CHtmlView::GetAnchorPosition(LPCTSTR lpszName, CPoint* pPoint) const {
    if (!m_pState->layout || lpszName == NULL) return FALSE;
    const std::string name = tw::text::LinkBytesToUtf8(lpszName);
    const tw::layout::DisplayAnchor* pAnchor = m_pState->display.FindAnchor(name);
    if (pAnchor == NULL) return FALSE;
    pPoint->x = (int)std::floor(pAnchor->x);
    pPoint->y = (int)std::floor(pAnchor->y);
    return TRUE;
}

// Records the link under the press; the release decides whether to follow it.
void CHtmlView::OnLButtonDown(UINT nFlags, CPoint point) {
    CView::OnLButtonDown(nFlags, point);
    SetFocus();
    m_pState->pressedLink = (LPCTSTR)GetLinkAt(point);
}

void CHtmlView::OnLButtonUp(UINT nFlags, CPoint point) {
    CView::OnLButtonUp(nFlags, point);
    // Copied and cleared before NavigateTo, which replaces the page. A release off the pressed
    // link, or a press on no link, navigates nowhere.
    std::string pressed = m_pState->pressedLink;
    m_pState->pressedLink.clear();
    if (pressed.empty() || pressed != (LPCTSTR)GetLinkAt(point)) return;
    // the navigation replaces the page (and the link) under the mouse
    NavigateTo(CString(pressed.c_str()), TRUE);
}

BOOL CHtmlView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Only over the client area; the screen point is converted to client coordinates before the
    // link test.
    if (nHitTest == HTCLIENT) {
        POINT pt;
        AfxGetSystemCalls().pfnGetCursorPos(&pt);
        ScreenToClient(&pt);
        if (!GetLinkAt(pt).IsEmpty()) {
            ::SetCursor(::LoadCursor(NULL, IDC_HAND));
            return TRUE;
        }
    }
    return CView::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CHtmlView::OpenExternalLink(LPCTSTR lpszURL) {
    HINSTANCE h = AfxGetSystemCalls().pfnShellExecute(NULL, _T("open"), lpszURL, NULL, NULL, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32.
    return (INT_PTR)h > 32;
}

// Default notifications do nothing; derived views override them.
void CHtmlView::OnBeforeNavigate2(LPCTSTR, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL*) {}
void CHtmlView::OnNavigateComplete2(LPCTSTR) {}
void CHtmlView::OnDocumentComplete(LPCTSTR) {}
void CHtmlView::OnTitleChange(LPCTSTR) {}
void CHtmlView::OnNavigateError(LPCTSTR) {}

// --- painting -----------------------------------------------------------------------

BOOL CHtmlView::OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw covers the client area

void CHtmlView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

// Paints into a memory bitmap and copies it in one blit. If the bitmap cannot be made, the view is
// filled white and nothing else is drawn.
void CHtmlView::OnDraw(CDC* pDC) {
    if (pDC->IsPrinting()) return;  // OnPrint prints
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) return;
    // off screen first: no flicker while scrolling
    HDC hdcMem = ::CreateCompatibleDC(pDC->m_hDC);
    HBITMAP hbm = ::CreateCompatibleBitmap(pDC->m_hDC, rc.Width(), rc.Height());
    if (hdcMem == NULL || hbm == NULL) {
        if (hbm != NULL) ::DeleteObject(hbm);
        if (hdcMem != NULL) ::DeleteDC(hdcMem);
        ::FillRect(pDC->m_hDC, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        return;
    }
    HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
    ::FillRect(hdcMem, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    if (m_pState->layout) {
        tw::layout::PaintOptions options;
        // The origin shifts drawing by the scroll, and the clip selects the visible document
        // rectangle.
        options.originX = -m_pState->scroll.x;
        options.originY = -m_pState->scroll.y;
        options.clip.x = (float)m_pState->scroll.x;
        options.clip.y = (float)m_pState->scroll.y;
        options.clip.w = (float)rc.Width();
        options.clip.h = (float)rc.Height();
        tw::layout::PaintDisplayList(hdcMem, m_pState->display, options);
    }
    ::BitBlt(pDC->m_hDC, 0, 0, rc.Width(), rc.Height(), hdcMem, 0, 0, SRCCOPY);
    ::SelectObject(hdcMem, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdcMem);
}

// --- printing -----------------------------------------------------------------------

void CHtmlView::OnFilePrint() { CView::OnFilePrint(); }

BOOL CHtmlView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

// Converts the printer page to 96-per-inch pixels. At 600 dpi the scale is 6.25, so 4800 device
// pixels give 768 wide, less 2x48 margins gives 672. Height uses LOGPIXELSY on its own. Content is
// at least 16 px each way.
void CHtmlView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CHtmlViewState& st = *m_pState;
    st.printPages.clear();
    st.printLayout.reset();
    int dpiX = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX));
    float scale = dpiX / 96.0f;
    float pageW = pDC->GetDeviceCaps(HORZRES) / scale;
    float pageH = pDC->GetDeviceCaps(VERTRES) / (std::max(1, pDC->GetDeviceCaps(LOGPIXELSY)) / 96.0f);
    // the margins go when the page is too small for them
    float margin = (pageW > 4 * kPrintMarginPx && pageH > 4 * kPrintMarginPx) ? kPrintMarginPx : 0.0f;
    st.printScale = scale;
    st.printContentW = std::max(16.0f, pageW - 2 * margin);
    st.printContentH = std::max(16.0f, pageH - 2 * margin);
    if (st.doc) {
        // printing is "print" media on the printer's page
        tw::layout::LayoutOptions options;
        options.media.type = tw::layout::MediaContext::Type::Print;
        options.media.width = st.printContentW;
        options.media.height = st.printContentH;
        st.printLayout.reset(new HtmlLayout(st.host, options));
        st.printLayout->Load(*st.doc, st.url.kind == CHtmlViewUrl::File ? st.url.base : std::string("about:blank"));
        st.printLayout->Layout(st.printContentW);
        st.printPages = st.printLayout->PaintPages(st.printContentH);
    }
    // An empty page is added so the job always has page 1.
    if (st.printPages.empty()) st.printPages.push_back(DisplayList());
    st.printPageCount = (int)st.printPages.size();
    pInfo->SetMaxPage((UINT)st.printPages.size());
}

// m_nCurPage is 1-based; page 0 is rejected explicitly because i would wrap to a huge value.
void CHtmlView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    CHtmlViewState& st = *m_pState;
    size_t i = pInfo->m_nCurPage - 1;
    if (pInfo->m_nCurPage == 0 || i >= st.printPages.size()) return;
    // Margin is derived again from the stored width: (672+96)*6.25 = 4800 fits a 4800 px page (+1
    // for rounding), giving an origin of 300 device pixels. A page printed without margins fails
    // this test and prints at 0.
    float margin = (st.printContentW + 2 * kPrintMarginPx) * st.printScale <= pDC->GetDeviceCaps(HORZRES) + 1
                       ? kPrintMarginPx
                       : 0.0f;
    tw::layout::PaintOptions options;
    options.scale = st.printScale;
    options.originX = (int)std::lround(margin * st.printScale);
    options.originY = (int)std::lround(margin * st.printScale);
    options.clip.w = st.printContentW;
    options.clip.h = st.printContentH;
    tw::layout::PaintDisplayList(pDC->m_hDC, st.printPages[i], options);
}

// Frees the print layout and pages; printPageCount and the content size remain readable.
void CHtmlView::OnEndPrinting(CDC*, CPrintInfo*) {
    m_pState->printPages.clear();
    m_pState->printLayout.reset();
}

int CHtmlView::GetPrintPageCount() const { return m_pState->printPageCount; }

CSize CHtmlView::GetPrintContentSize() const {
    // The stored content size in 96-per-inch pixels, rounded.
    return CSize((int)std::lround(m_pState->printContentW), (int)std::lround(m_pState->printContentH));
}
