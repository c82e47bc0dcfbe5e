// probe.exe - looks at what the user sees of tomewise.exe, and changes
// nothing. user_roads.sh runs it between its inputs:
//   probe windows            the visible top-level windows of tomewise.exe
//                            (and of any dialog it shows), the one in front
//   probe children HWND      every window below HWND, with its id and rects
//   probe find CLASS TITLE   the windows (top-level or child) whose class
//                            starts with CLASS and whose text is TITLE ("*":
//                            any); exit code 1 when there is none
//   probe tree [HWND]        the contents tree (or the first tree below
//                            HWND): its items as the user sees them, which
//                            are expanded and which is selected
//   probe colour L T R B     the colours of the screen in a rectangle, most
//                            frequent first, as parts of a thousand
//   probe shot FILE [L T R B] the screen (or a part) as a 24-bit BMP
//   probe changes A B        where two shots of the whole screen differ:
//                            the rectangle around the changed pixels
//   probe watch MS [STOP]    what changes for a moment, for MS milliseconds
//                            or until the file STOP exists: the top-level
//                            windows in z-order with their dialogs' texts,
//                            the document windows (visible, maximised), how
//                            much of the MDI client's own background shows,
//                            the progress bars
// Every line is "key=value" pairs, so that the script reads them with sed.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::string ImageOf(DWORD pid) {
    HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (h == NULL) return "";
    char path[MAX_PATH * 2] = "";
    DWORD size = sizeof(path);
    if (!::QueryFullProcessImageNameA(h, 0, path, &size)) path[0] = 0;
    ::CloseHandle(h);
    const char* slash = strrchr(path, '\\');
    std::string name = slash ? slash + 1 : path;
    for (char& c : name) c = (char)tolower((unsigned char)c);
    return name;
}

bool IsAppWindow(HWND hWnd) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    return ImageOf(pid) == "tomewise.exe";
}

std::string Quoted(const char* s) {
    std::string out = "\"";
    for (; *s; ++s) {
        if (*s == '"' || *s == '\\') out += '\\';
        out += (*s == '\n' || *s == '\r') ? ' ' : *s;
    }
    return out + "\"";
}

std::string Rect(const RECT& r) {
    char buf[64];
    snprintf(buf, sizeof(buf), "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
    return buf;
}

std::string Describe(HWND hWnd) {
    char title[512] = "", cls[256] = "";
    // WM_GETTEXT: an edit control's text as it is now (GetWindowText reads
    // only the caption the system keeps for a window of another process).
    DWORD_PTR got = 0;
    if (!::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof(title), (LPARAM)title, SMTO_ABORTIFHUNG, 2000, &got))
        ::GetWindowTextA(hWnd, title, sizeof(title));
    title[sizeof(title) - 1] = 0;
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    RECT rc, client;
    ::GetWindowRect(hWnd, &rc);
    ::GetClientRect(hWnd, &client);
    ::MapWindowPoints(hWnd, NULL, reinterpret_cast<POINT*>(&client), 2);
    // A button's check (BM_GETCHECK carries no pointer: it crosses processes).
    int checked = -1;
    if (lstrcmpiA(cls, "Button") == 0) {
        DWORD_PTR state = 0;
        if (::SendMessageTimeoutA(hWnd, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state)) checked = (int)state;
    }
    HWND hParent = ::GetParent(hWnd);
    char buf[320];
    snprintf(buf, sizeof(buf),
             " id=%d owner=%p parent=%p parentid=%d root=%p enabled=%d visible=%d checked=%d style=%08lx",
             (int)::GetDlgCtrlID(hWnd), (void*)::GetWindow(hWnd, GW_OWNER), (void*)hParent,
             hParent ? (int)::GetDlgCtrlID(hParent) : 0, (void*)::GetAncestor(hWnd, GA_ROOT),
             ::IsWindowEnabled(hWnd) ? 1 : 0, ::IsWindowVisible(hWnd) ? 1 : 0, checked,
             (unsigned long)::GetWindowLongA(hWnd, GWL_STYLE));
    char handle[32];
    snprintf(handle, sizeof(handle), "hwnd=%p", (void*)hWnd);
    return std::string(handle) + " class=" + Quoted(cls) + " title=" + Quoted(title) + " rect=" + Rect(rc) +
           " client=" + Rect(client) + buf;
}

// Top-level windows, in z-order (the first is the topmost).
int ListWindows() {
    HWND hFront = ::GetForegroundWindow();
    std::vector<HWND> all;
    ::EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    int z = 0;
    for (HWND h : all) {
        if (!::IsWindowVisible(h) || !IsAppWindow(h)) continue;
        printf("window z=%d front=%d %s\n", z++, h == hFront ? 1 : 0, Describe(h).c_str());
    }
    printf("front %s\n", hFront ? Describe(hFront).c_str() : "hwnd=0");
    return 0;
}

void ListChildren(HWND hParent, int depth) {
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
        printf("child depth=%d %s\n", depth, Describe(h).c_str());
        ListChildren(h, depth + 1);
    }
}

std::vector<HWND> AppTopLevels() {
    std::vector<HWND> all, app;
    ::EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    for (HWND h : all)
        if (::IsWindowVisible(h) && IsAppWindow(h)) app.push_back(h);
    return app;
}

void Descendants(HWND hParent, std::vector<HWND>& out) {
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
        out.push_back(h);
        Descendants(h, out);
    }
}

// Every window of tomewise.exe (top-level or child, top-level ones first)
// whose class starts with a prefix and whose title is the one given ("*":
// any title).
int Find(const char* classPrefix, const char* title) {
    std::vector<HWND> windows = AppTopLevels();
    size_t tops = windows.size();
    for (size_t i = 0; i < tops; ++i) Descendants(windows[i], windows);
    int found = 0;
    for (HWND h : windows) {
        char cls[256] = "", text[512] = "";
        ::GetClassNameA(h, cls, sizeof(cls));
        if (strncmp(cls, classPrefix, strlen(classPrefix)) != 0) continue;
        DWORD_PTR got = 0;
        if (!::SendMessageTimeoutA(h, WM_GETTEXT, sizeof(text), (LPARAM)text, SMTO_ABORTIFHUNG, 2000, &got))
            ::GetWindowTextA(h, text, sizeof(text));
        if (strcmp(title, "*") != 0 && strcmp(title, text) != 0) continue;
        printf("found %s\n", Describe(h).c_str());
        ++found;
    }
    return found > 0 ? 0 : 1;
}

// The contents tree: the visible tree in the contents pane of tomewise.exe,
// wherever the pane is (docked in the main window or floating in a frame of
// its own).
HWND FindTree() {
    struct Search {
        HWND found = NULL;
    } search;
    ::EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            if (!::IsWindowVisible(h) || !IsAppWindow(h)) return TRUE;
            Search* s = reinterpret_cast<Search*>(l);
            ::EnumChildWindows(
                h,
                [](HWND c, LPARAM l2) -> BOOL {
                    char cls[64] = "";
                    ::GetClassNameA(c, cls, sizeof(cls));
                    if (lstrcmpiA(cls, WC_TREEVIEWA) != 0 || !::IsWindowVisible(c)) return TRUE;
                    // Not a dialog's tree (the folder picker's): the pane's.
                    char parentCls[64] = "";
                    ::GetClassNameA(::GetParent(c), parentCls, sizeof(parentCls));
                    if (strncmp(parentCls, "SControlBar", 11) != 0) return TRUE;
                    reinterpret_cast<Search*>(l2)->found = c;
                    return FALSE;
                },
                l);
            return s->found == NULL;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The tree's items live in the other process: TVM_GETITEM and
// TVM_GETITEMRECT go through a block of that process's memory.
class RemoteBlock {
public:
    RemoteBlock(HWND hWnd, size_t size) : m_size(size) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hWnd, &pid);
        m_hProcess = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_hProcess)
            m_pBlock = ::VirtualAllocEx(m_hProcess, NULL, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBlock() {
        if (m_pBlock) ::VirtualFreeEx(m_hProcess, m_pBlock, 0, MEM_RELEASE);
        if (m_hProcess) ::CloseHandle(m_hProcess);
    }
    bool ok() const { return m_pBlock != NULL; }
    char* at(size_t offset) const { return static_cast<char*>(m_pBlock) + offset; }
    bool Write(size_t offset, const void* data, size_t n) {
        SIZE_T done = 0;
        return ::WriteProcessMemory(m_hProcess, at(offset), data, n, &done) && done == n;
    }
    bool Read(size_t offset, void* data, size_t n) {
        SIZE_T done = 0;
        return ::ReadProcessMemory(m_hProcess, at(offset), data, n, &done) && done == n;
    }

private:
    HANDLE m_hProcess = NULL;
    void* m_pBlock = NULL;
    size_t m_size;
};

int ListTree(HWND hTree) {
    if (hTree == NULL) {
        printf("tree none\n");
        return 1;
    }
    RemoteBlock block(hTree, 4096);
    if (!block.ok()) {
        printf("tree unreadable\n");
        return 1;
    }
    const size_t kText = 1024;
    LRESULT hSelected = ::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0);
    printf("tree %s selected=%p count=%d\n", Describe(hTree).c_str(), (void*)hSelected,
           (int)::SendMessageA(hTree, TVM_GETCOUNT, 0, 0));
    // Depth first through the expanded items: the items the user can see
    // by scrolling.
    std::vector<std::pair<HTREEITEM, int>> stack;
    HTREEITEM hRoot = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    for (HTREEITEM h = hRoot; h != NULL; h = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)h))
        stack.push_back({h, 0});
    std::reverse(stack.begin(), stack.end());
    int shown = 0;
    while (!stack.empty() && shown < 200) {
        HTREEITEM h = stack.back().first;
        int depth = stack.back().second;
        stack.pop_back();
        TVITEMA item = {};
        item.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = h;
        item.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
        item.pszText = block.at(kText);
        item.cchTextMax = 1024;
        char text[1024] = "";
        block.Write(0, &item, sizeof(item));
        block.Write(kText, text, 1);
        ::SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)block.at(0));
        block.Read(0, &item, sizeof(item));
        block.Read(kText, text, sizeof(text));
        text[sizeof(text) - 1] = 0;
        RECT rc = {};
        memcpy(&rc, &h, sizeof(h));  // in: the item; out: its rectangle
        block.Write(0, &rc, sizeof(rc));
        BOOL bVisible = (BOOL)::SendMessageA(hTree, TVM_GETITEMRECT, TRUE, (LPARAM)block.at(0));
        block.Read(0, &rc, sizeof(rc));
        if (bVisible) ::MapWindowPoints(hTree, NULL, reinterpret_cast<POINT*>(&rc), 2);
        bool bExpanded = (item.state & TVIS_EXPANDED) != 0;
        printf("item depth=%d text=%s children=%d expanded=%d selected=%d caret=%d onscreen=%d rect=%s\n", depth,
               Quoted(text).c_str(), item.cChildren ? 1 : 0, bExpanded ? 1 : 0,
               (item.state & TVIS_SELECTED) ? 1 : 0, (LRESULT)h == hSelected ? 1 : 0, bVisible ? 1 : 0,
               bVisible ? Rect(rc).c_str() : "none");
        ++shown;
        if (bExpanded) {
            std::vector<HTREEITEM> kids;
            for (HTREEITEM c = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)h); c != NULL;
                 c = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)c))
                kids.push_back(c);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, depth + 1});
        }
    }
    return 0;
}

// The screen's pixels in [l, r) x [t, b), top-down 32-bit rows.
bool Capture(RECT rc, std::vector<DWORD>& pixels) {
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return false;
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP hBmp = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    bool ok = false;
    if (hBmp != NULL) {
        HGDIOBJ old = ::SelectObject(hMem, hBmp);
        ok = ::BitBlt(hMem, 0, 0, w, h, hScreen, rc.left, rc.top, SRCCOPY) != 0;
        ::GdiFlush();
        if (ok) pixels.assign(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + (size_t)w * h);
        ::SelectObject(hMem, old);
        ::DeleteObject(hBmp);
    }
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
    return ok;
}

int Colours(RECT rc) {
    std::vector<DWORD> pixels;
    if (!Capture(rc, pixels)) {
        printf("colours none\n");
        return 1;
    }
    std::map<DWORD, size_t> counts;
    for (DWORD p : pixels) ++counts[p & 0xffffff];
    std::vector<std::pair<size_t, DWORD>> order;
    for (auto& c : counts) order.push_back({c.second, c.first});
    std::sort(order.rbegin(), order.rend());
    printf("colours rect=%s", Rect(rc).c_str());
    for (size_t i = 0; i < order.size() && i < 6; ++i)
        printf(" %06lx=%d", (unsigned long)order[i].second, (int)(order[i].first * 1000 / pixels.size()));
    printf("\n");
    return 0;
}

int Shot(const char* file, RECT rc) {
    std::vector<DWORD> pixels;
    if (!Capture(rc, pixels)) return 1;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof(ih);
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = stride * h;
    fh.bfType = 0x4d42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + ih.biSizeImage;
    FILE* f = fopen(file, "wb");
    if (f == NULL) return 1;
    fwrite(&fh, sizeof(fh), 1, f);
    fwrite(&ih, sizeof(ih), 1, f);
    std::vector<unsigned char> row(stride, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            DWORD p = pixels[(size_t)y * w + x];
            row[x * 3] = (unsigned char)(p & 0xff);
            row[x * 3 + 1] = (unsigned char)((p >> 8) & 0xff);
            row[x * 3 + 2] = (unsigned char)((p >> 16) & 0xff);
        }
        fwrite(row.data(), 1, stride, f);
    }
    return fclose(f) == 0 ? 0 : 1;
}

// The pixels of a BMP that Shot wrote, top row first; empty when the file
// is not one.
std::vector<DWORD> ReadShot(const char* file, int& w, int& h) {
    std::vector<DWORD> pixels;
    FILE* f = fopen(file, "rb");
    if (f == NULL) return pixels;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    if (fread(&fh, sizeof(fh), 1, f) == 1 && fread(&ih, sizeof(ih), 1, f) == 1 && fh.bfType == 0x4d42 &&
        ih.biBitCount == 24 && ih.biWidth > 0 && ih.biHeight > 0) {
        w = ih.biWidth;
        h = ih.biHeight;
        const int stride = (w * 3 + 3) & ~3;
        std::vector<unsigned char> row(stride);
        pixels.assign((size_t)w * h, 0);
        for (int y = h - 1; y >= 0; --y) {
            if (fread(row.data(), 1, stride, f) != (size_t)stride) {
                pixels.clear();
                break;
            }
            for (int x = 0; x < w; ++x)
                pixels[(size_t)y * w + x] = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
        }
    }
    fclose(f);
    return pixels;
}

int Changes(const char* fileA, const char* fileB) {
    int wa = 0, ha = 0, wb = 0, hb = 0;
    std::vector<DWORD> a = ReadShot(fileA, wa, ha), b = ReadShot(fileB, wb, hb);
    if (a.empty() || b.empty() || wa != wb || ha != hb) {
        printf("changes unreadable\n");
        return 1;
    }
    RECT rc = {wa, ha, 0, 0};
    size_t count = 0;
    for (int y = 0; y < ha; ++y) {
        for (int x = 0; x < wa; ++x) {
            if (a[(size_t)y * wa + x] == b[(size_t)y * wa + x]) continue;
            ++count;
            rc.left = std::min(rc.left, (LONG)x);
            rc.top = std::min(rc.top, (LONG)y);
            rc.right = std::max(rc.right, (LONG)x + 1);
            rc.bottom = std::max(rc.bottom, (LONG)y + 1);
        }
    }
    if (count == 0)
        printf("changes none\n");
    else
        printf("changes rect=%s count=%d\n", Rect(rc).c_str(), (int)count);
    return 0;
}

// What a user sees of the windows that comes and goes within a moment: the
// top-level windows in z-order, whether each document window (a child of an
// MDI client) is visible and maximised, and the position of every progress
// bar. Looked at every few milliseconds for `ms`; a snapshot is printed each
// time it differs from the one before, as "snapshot t=MS" and one line per
// window. Ends early once the file `stop` exists (when given).
int Watch(DWORD ms, const char* stop) {
    std::string last;
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD now = ::GetTickCount() - start;
        std::string snap;
        char line[600];
        int z = 0;
        for (HWND h : AppTopLevels()) {
            char title[200] = "";
            ::GetWindowTextA(h, title, sizeof(title));
            snprintf(line, sizeof(line), "top z=%d hwnd=%p title=%s enabled=%d\n", z++, (void*)h, Quoted(title).c_str(),
                     ::IsWindowEnabled(h) ? 1 : 0);
            snap += line;
            std::vector<HWND> below;
            Descendants(h, below);
            for (HWND c : below) {
                char cls[64] = "", parentCls[64] = "";
                ::GetClassNameA(c, cls, sizeof(cls));
                ::GetClassNameA(::GetParent(c), parentCls, sizeof(parentCls));
                const LONG style = ::GetWindowLongA(c, GWL_STYLE);
                if (lstrcmpiA(cls, "MDIClient") == 0 && ::IsWindowVisible(c)) {
                    // The client's own background is what shows where no
                    // maximised document covers it.
                    RECT rc;
                    ::GetClientRect(c, &rc);
                    ::MapWindowPoints(c, NULL, reinterpret_cast<POINT*>(&rc), 2);
                    std::vector<DWORD> pixels;
                    int bare = 0;
                    const DWORD back = ::GetSysColor(COLOR_APPWORKSPACE);
                    const DWORD backRgb = ((back & 0xff) << 16) | (back & 0xff00) | ((back >> 16) & 0xff);
                    if (Capture(rc, pixels))
                        for (DWORD p : pixels) bare += (p & 0xffffff) == backRgb ? 1 : 0;
                    snprintf(line, sizeof(line), "client hwnd=%p background=%d\n", (void*)c,
                             pixels.empty() ? 0 : (int)((long long)bare * 1000 / (long long)pixels.size()));
                    snap += line;
                } else if (lstrcmpiA(cls, "Static") == 0 && ::GetParent(c) == h && ::IsWindowVisible(c)) {
                    // A dialog's texts (the system keeps them: no message
                    // to a busy window).
                    char text[300] = "";
                    ::GetWindowTextA(c, text, sizeof(text));
                    snprintf(line, sizeof(line), "text hwnd=%p id=%d title=%s\n", (void*)h, (int)::GetDlgCtrlID(c),
                             Quoted(text).c_str());
                    snap += line;
                } else if (lstrcmpiA(parentCls, "MDIClient") == 0) {
                    snprintf(line, sizeof(line), "document hwnd=%p visible=%d maximized=%d\n", (void*)c,
                             ::IsWindowVisible(c) ? 1 : 0, (style & WS_MAXIMIZE) ? 1 : 0);
                    snap += line;
                } else if (lstrcmpiA(cls, PROGRESS_CLASSA) == 0 && ::IsWindowVisible(c)) {
                    // A busy application answers later: its position is
                    // then left out rather than read as 0.
                    DWORD_PTR pos = 0;
                    if (!::SendMessageTimeoutA(c, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 500, &pos)) continue;
                    snprintf(line, sizeof(line), "progress hwnd=%p root=%p pos=%d\n", (void*)c, (void*)h, (int)pos);
                    snap += line;
                }
            }
        }
        if (snap != last) {
            printf("snapshot t=%lu\n%s", (unsigned long)now, snap.c_str());
            fflush(stdout);
            last = snap;
        }
        if (now >= ms || (stop != NULL && ::GetFileAttributesA(stop) != INVALID_FILE_ATTRIBUTES)) break;
        ::Sleep(5);
    }
    return 0;
}

bool ReadRect(char** argv, RECT& rc) {
    rc.left = atol(argv[0]);
    rc.top = atol(argv[1]);
    rc.right = atol(argv[2]);
    rc.bottom = atol(argv[3]);
    return rc.right > rc.left && rc.bottom > rc.top;
}

int Usage() {
    fprintf(stderr,
            "usage: probe windows | children HWND | find CLASS TITLE | tree [HWND] | colour L T R B | shot FILE [L T R "
            "B] | changes A B | watch MS [STOP]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string cmd = argv[1];
    int rc = 2;
    if (cmd == "windows") {
        rc = ListWindows();
    } else if (cmd == "children" && argc == 3) {
        HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(strtoull(argv[2], NULL, 16)));
        if (!::IsWindow(h)) {
            printf("children none\n");
            rc = 1;
        } else {
            printf("self %s\n", Describe(h).c_str());
            ListChildren(h, 1);
            rc = 0;
        }
    } else if (cmd == "tree" && argc <= 3) {
        // The contents tree, or the first tree below a window (a dialog's).
        HWND hTree = NULL;
        if (argc == 3) {
            std::vector<HWND> below;
            Descendants(reinterpret_cast<HWND>(static_cast<uintptr_t>(strtoull(argv[2], NULL, 16))), below);
            for (HWND h : below) {
                char cls[64] = "";
                ::GetClassNameA(h, cls, sizeof(cls));
                if (lstrcmpiA(cls, WC_TREEVIEWA) == 0 && ::IsWindowVisible(h)) {
                    hTree = h;
                    break;
                }
            }
        } else {
            hTree = FindTree();
        }
        rc = ListTree(hTree);
    } else if (cmd == "find" && argc == 4) {
        rc = Find(argv[2], argv[3]);
    } else if (cmd == "colour" && argc == 6) {
        RECT r;
        rc = ReadRect(argv + 2, r) ? Colours(r) : Usage();
    } else if (cmd == "watch" && (argc == 3 || argc == 4)) {
        rc = Watch(strtoul(argv[2], NULL, 10), argc == 4 ? argv[3] : NULL);
    } else if (cmd == "shot" && (argc == 3 || argc == 7)) {
        RECT r = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        rc = (argc == 3 || ReadRect(argv + 3, r)) ? Shot(argv[2], r) : Usage();
    } else if (cmd == "changes" && argc == 4) {
        rc = Changes(argv[2], argv[3]);
    } else {
        return Usage();
    }
    fflush(stdout);
    return rc;
}
