// open_bench: opens a CHM through the application's own Open command, as the
// File menu does (the file dialog answers with the CHM), and prints, for each
// round, how long the user waits:
//   round= tree_s= page_s= all_files_s= toc_entries= files= peak_mb= page=
// tree_s: from the command until it has returned with the contents tree
// filled and painted; page_s: from the command until the view shows the page
// of the selected entry, painted (the tree selects its first entry when it
// takes the focus at the end of the open; when no entry with a page is
// selected then, the first one is, as a click selects it); all_files_s: from
// the command until every file of the CHM is in the extraction folder
// (files= of them). Each round closes the CHM first.
// The main window is the application's own, shown on the display Wine
// gives it (cmake/wine-exec.sh starts a private one).
// With TW_OPEN_BENCH_MARKS set, each round also prints (on standard error)
// the performance-counter times of its start, tree and page, and opens two
// events that do not exist, "open_bench-t0" and "open_bench-page": their
// requests mark the round in a trace of Wine's server requests.
#include <windows.h>
#include <psapi.h>
#include <stdio.h>

#include <string>

#include "ContentsModel.h"
#include "ChmExtract.h"
#include "MainFrm.h"
#include "MessagePump.h"
#include "ScriptedSystemCalls.h"
#include "TomewiseApp.h"
#include "TomewiseResource.h"
#include "TomewiseView.h"

namespace {

std::string g_chm;
BOOL WINAPI AnswerFileDialog(LPOPENFILENAMEA lpofn) {
    lstrcpynA(lpofn->lpstrFile, g_chm.c_str(), lpofn->nMaxFile);
    return TRUE;
}

int g_messages = 0;
int AFXAPI PrintMessage(LPCTSTR text, UINT, UINT) {
    fprintf(stderr, "open_bench: message: %s\n", text ? text : "");
    ++g_messages;
    return IDOK;
}

double Now() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return double(t.QuadPart) / double(f.QuadPart);
}

// Files under a folder, counted with their sizes.
void CountFiles(const std::string& folder, size_t* files, unsigned long long* bytes) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (strcmp(fd.cFileName, ".") == 0 || strcmp(fd.cFileName, "..") == 0) continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CountFiles(folder + "\\" + fd.cFileName, files, bytes);
        } else {
            ++*files;
            *bytes += (unsigned long long)fd.nFileSizeHigh << 32 | fd.nFileSizeLow;
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

// The first item, in the order the tree shows them, that opens a page.
HTREEITEM FirstPageItem(CContentsTree& tree) {
    for (HTREEITEM h = tree.GetRootItem(); h != NULL;) {
        LPCTSTR page = tree.GetPagePath(h);
        if (page != NULL && *page != 0) return h;
        HTREEITEM next = tree.GetChildItem(h);
        while (next == NULL && h != NULL) {
            next = tree.GetNextSiblingItem(h);
            if (next == NULL) h = tree.GetParentItem(h);
        }
        h = next;
    }
    return NULL;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    std::string chm;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = atoi(argv[++i]);
        else
            chm = argv[i];
    }
    if (chm.empty() || rounds < 1) {
        fprintf(stderr, "usage: open_bench.exe <file.chm> [--rounds N]\n");
        return 2;
    }
    char full[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(chm.c_str(), sizeof full, full, NULL);
    g_chm = n > 0 && n < sizeof full ? full : chm;
    if (GetFileAttributesA(g_chm.c_str()) == INVALID_FILE_ATTRIBUTES) {
        fprintf(stderr, "open_bench: no such file: %s\n", g_chm.c_str());
        return 2;
    }

    __argc = 1;  // no file argument reaches the application's command line
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPTSTR) "", SW_SHOWNORMAL);
    AfxSetMessageBoxHook(&PrintMessage);
    if (!theApp.InitInstance()) {
        fprintf(stderr, "open_bench: the application did not start (is there a display?)\n");
        return 1;
    }
    ScriptedSystemCalls calls;
    calls.Set(&AFX_SYSTEM_CALLS::pfnGetOpenFileName, &AnswerFileDialog);
    PumpPending();
    CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, theApp.m_pMainWnd);
    CContentsTree& tree = frame->m_wndContentsBar.m_wndTree;

    int rc = 0;
    for (int round = 1; round <= rounds && rc == 0; ++round) {
        frame->SendMessage(WM_COMMAND, ID_CLOSE_CHM_FILE);
        PumpPending();

        const double t0 = Now();
        if (getenv("TW_OPEN_BENCH_MARKS")) {
            fprintf(stderr, "mark t0=%.6f\n", t0);
            CloseHandle(OpenEventA(SYNCHRONIZE, FALSE, "open_bench-t0"));
        }
        frame->SendMessage(WM_COMMAND, ID_OPEN_CHM_FILE);
        tree.UpdateWindow();
        const double tree_s = Now() - t0;
        const UINT entries = tree.GetCount();
        // The tree takes the focus at the end of the open, and selects its
        // first item, whose page the view then shows; when it has not, the
        // first item with a page is selected as a click selects it.
        HTREEITEM shown = tree.GetSelectedItem();
        if (shown == NULL || tree.GetPagePath(shown) == NULL || *tree.GetPagePath(shown) == 0) {
            shown = FirstPageItem(tree);
            if (shown != NULL) tree.SelectItem(shown);
        }
        CTomewiseView* view = GetContentsView();
        if (view != NULL) view->UpdateWindow();
        const double page_s = Now() - t0;
        if (getenv("TW_OPEN_BENCH_MARKS")) {
            fprintf(stderr, "mark tree=%.6f page=%.6f\n", t0 + tree_s, t0 + page_s);
            CloseHandle(OpenEventA(SYNCHRONIZE, FALSE, "open_bench-page"));
        }
        if (g_messages > 0 || entries == 0 || shown == NULL) {
            fprintf(stderr, "open_bench: the CHM did not open with a page in its contents\n");
            rc = 1;
            break;
        }
        const CString page = tree.GetPagePath(shown);
        CString location = view != NULL ? view->GetLocationURL() : CString();
        location.Replace('\\', '/');
        CString want = page;
        want.Replace('\\', '/');
        if (view == NULL || view->IsErrorPage() || location.Right(want.GetLength()).CompareNoCase(want) != 0) {
            fprintf(stderr, "open_bench: the view does not show %s (it shows %s)\n", (LPCTSTR)page, (LPCTSTR)location);
            rc = 1;
            break;
        }
        WaitForExtraction();
        const double all_s = Now() - t0;
        PumpPending();

        size_t files = 0;
        unsigned long long bytes = 0;
        CountFiles(OpenChmContents().GetFolder(), &files, &bytes);
        PROCESS_MEMORY_COUNTERS pmc = {};
        pmc.cb = sizeof pmc;
        GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
        printf("round=%d tree_s=%.3f page_s=%.3f all_files_s=%.3f toc_entries=%u files=%zu mb=%.1f peak_mb=%.1f page=%s\n",
               round, tree_s, page_s, all_s, entries, files, double(bytes) / 1e6,
               double(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0), (LPCTSTR)page);
        fflush(stdout);
    }
    frame->SendMessage(WM_COMMAND, ID_CLOSE_CHM_FILE);
    PumpPending();
    return rc;
}
