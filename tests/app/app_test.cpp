// The application driven as a user drives it: start-up, opening the basic
// CHM, a contents selection, converting through the "Save to PDF" sheet,
// exporting, closing, a damaged file, the options, the commands refused
// during a conversion, and the exit code of tomewise.exe.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AnalyzeDlg.h"
#include "ContentsModel.h"
#include "ConvertProgress.h"
#include "ChmBuilder.h"
#include "ChmExtract.h"
#include "ConvertProgressDlg.h"
#include "SPDockBar.h"
#include "SPPopupMenu.h"
#include "SPToolbarMenuButton.h"
#include "SPMenuBar.h"
#include "SPToolbarSystemMenuButton.h"
#include "ChildFrm.h"
#include "MainFrm.h"
#include "MessageBoxRecorder.h"
#include "MessagePump.h"
#include "OptionSheets.h"
#include "PdfSettings.h"
#include "RealInput.h"
#include "SPToolbarCustomize.h"
#include "SPToolbarState.h"
#include "ScriptedFolderBrowser.h"
#include "ScriptedSystemCalls.h"
#include "ShellFiles.h"
#include "TestRegistry.h"
#include "TomewiseApp.h"
#include "TomewiseResource.h"
#include "TomewiseView.h"
#include "WindowPicture.h"
#include "afxdlgs.h"
#include "afxole.h"

namespace {

std::string WinPath(const char* path) {
    char sz[MAX_PATH * 2];
    DWORD n = ::GetFullPathNameA(path, sizeof(sz), sz, NULL);
    return n > 0 && n < sizeof(sz) ? std::string(sz) : std::string(path);
}

std::string OutDir() {
    ::CreateDirectoryA(TW_APP_OUT, NULL);
    return WinPath(TW_APP_OUT);
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The file dialog answers with this name (empty: cancelled).
std::string g_fileAnswer;
BOOL WINAPI AnswerFileDialog(LPOPENFILENAMEA lpofn) {
    if (g_fileAnswer.empty()) return FALSE;
    lstrcpynA(lpofn->lpstrFile, g_fileAnswer.c_str(), lpofn->nMaxFile);
    return TRUE;
}
// A volume with 1000 bytes free.
BOOL WINAPI ThousandBytesFree(LPCSTR, PULARGE_INTEGER pAvailable, PULARGE_INTEGER, PULARGE_INTEGER) {
    pAvailable->QuadPart = 1000;
    return TRUE;
}
// The folder picker answers with this folder (empty: cancelled) and
// remembers the folder it was opened on.
std::string g_folderAnswer, g_folderInitial, g_folderTitle;
LPITEMIDLIST WINAPI AnswerFolderPicker(LPBROWSEINFOA lpbi) {
    g_folderInitial = scripted_shell::AskedSelection(lpbi);
    g_folderTitle = lpbi->lpszTitle != NULL ? lpbi->lpszTitle : "";
    return g_folderAnswer.empty() ? NULL : scripted_shell::FolderItem(g_folderAnswer);
}

// Acts on the modal sheet with the caption once its loop runs.
std::function<void(HWND)> g_sheetAction;
std::string g_sheetCaption;
void CALLBACK DriveSheet(HWND, UINT, UINT_PTR idEvent, DWORD) {
    HWND hSheet = ::FindWindowA("#32770", g_sheetCaption.c_str());
    if (hSheet == NULL || !::IsWindowVisible(hSheet)) return;
    ::KillTimer(NULL, idEvent);
    auto action = g_sheetAction;
    g_sheetAction = nullptr;
    if (action) action(hSheet);
}
void WhenSheetOpens(const char* caption, std::function<void(HWND)> action) {
    g_sheetCaption = caption;
    g_sheetAction = std::move(action);
    ::SetTimer(NULL, 0, 50, DriveSheet);
}
HWND CurrentPage(HWND hSheet) { return (HWND)::SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0); }
std::string ItemText(HWND hDlg, int id) {
    char sz[2048] = "";
    ::GetDlgItemTextA(hDlg, id, sz, sizeof(sz));
    return sz;
}

CMainFrame* Frame() { return DYNAMIC_DOWNCAST(CMainFrame, theApp.m_pMainWnd); }
CContentsTree& Tree() { return Frame()->m_wndContentsBar.m_wndTree; }
void Command(UINT id) {
    Frame()->SendMessage(WM_COMMAND, id);
    PumpPending();
}
std::string MainTitle() {
    CString s;
    Frame()->GetWindowText(s);
    return (LPCTSTR)s;
}
CTomewiseView* ActiveView() {
    CMDIChildWnd* pChild = Frame()->MDIGetActive();
    return pChild != NULL ? DYNAMIC_DOWNCAST(CTomewiseView, pChild->GetActiveView()) : NULL;
}
int ChildCount() {
    int n = 0;
    for (CWnd* p = CWnd::FromHandle(Frame()->m_hWndMDIClient)->GetWindow(GW_CHILD); p != NULL;
         p = p->GetWindow(GW_HWNDNEXT))
        ++n;
    return n;
}

class App : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Every run starts from the bars as the program makes them, and with
        // the pointer off them (a toolbar button under it puts its prompt in
        // the status bar).
        DeleteRegTree("Software\\KARVOLEN\\Tomewise\\Settings");
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(theApp.InitInstance());
        static ScriptedSystemCalls s_calls;
        s_calls.Set(&AFX_SYSTEM_CALLS::pfnGetOpenFileName, &AnswerFileDialog);
        s_calls.Set(&AFX_SYSTEM_CALLS::pfnGetSaveFileName, &AnswerFileDialog);
        s_calls.Set(&AFX_SYSTEM_CALLS::pfnSHBrowseForFolder, &AnswerFolderPicker);
        PumpPending();
    }
    static void OpenBasic(MessageBoxRecorder& boxes) {
        g_fileAnswer = WinPath(TW_BASIC_CHM);
        Command(ID_OPEN_CHM_FILE);
        g_fileAnswer.clear();
        (void)boxes;
    }
};

TEST_F(App, StartsWithOneMaximisedUntitledWindowShowingABlankPage) {
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_EQ(ChildCount(), 1);
    BOOL bMaximized = FALSE;
    Frame()->MDIGetActive(&bMaximized);
    EXPECT_TRUE(bMaximized);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_STREQ(ActiveView()->GetLocationURL(), "about:blank");
    // The bars: the toolbar titled "Standard", the status bar "Ready", the
    // contents pane.
    CString s;
    Frame()->m_wndToolBar.GetWindowText(s);
    EXPECT_STREQ(s, "Standard");
    Frame()->m_wndStatusBar.GetWindowText(s);
    EXPECT_STREQ(s, "Ready");
    EXPECT_TRUE(Frame()->m_wndContentsBar.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(Tree().m_hWnd));
    EXPECT_TRUE(CSPToolBar::s_bAltCustomization);
}

TEST_F(App, OpensSelectsConvertsExportsAndClosesACHM) {
    MessageBoxRecorder boxes(IDOK);
    const std::string chm = WinPath(TW_BASIC_CHM);
    OpenBasic(boxes);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_EQ(MainTitle(), "Tomewise 1.1 - [" + chm + "]");
    ASSERT_GE(Tree().GetCount(), 5u);
    // The extraction folder is the temporary folder plus the CHM's name.
    const std::string folder = OpenChmContents().GetFolder();
    EXPECT_NE(folder.find("\\basic.chm"), std::string::npos) << folder;
    EXPECT_TRUE(Exists(folder + "\\index.htm"));
    // The "CHM Contents" document got a window of its own; later commands
    // find it again by its full path, even after the current folder moved.
    const int nChildren = ChildCount();
    ::SetCurrentDirectoryA(OutDir().c_str());
    Command(ID_CLOSE_CHM_FILE);  // close, then open again: still the same windows
    OpenBasic(boxes);
    EXPECT_EQ(ChildCount(), nChildren);

    // A selection shows the page in the view, by a URL that keeps its blanks.
    HTREEITEM hRoot = Tree().GetRootItem();
    HTREEITEM hChapter = Tree().GetChildItem(hRoot);
    ASSERT_NE(hChapter, nullptr);
    Tree().SelectItem(hChapter);
    PumpPending();
    CTomewiseView* pView = GetContentsView();
    ASSERT_NE(pView, nullptr);
    EXPECT_NE(std::string(pView->GetLocationURL()).find("/basic.chm/docs/part%20one/chapter%201.htm"),
              std::string::npos)
        << (LPCTSTR)pView->GetLocationURL();
    EXPECT_FALSE(pView->IsErrorPage());
    // The picture of the docs: the main window with the page shown.
    Frame()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    WriteWindowBitmap(Frame()->m_hWnd, (OutDir() + "\\main-window.bmp").c_str(), TRUE);
    // The view gives the focus to the pane on every activation: it goes on
    // to the tree, whose selection shows and which takes the keys.
    ::SetFocus(NULL);
    Frame()->m_wndContentsBar.SetFocus();
    EXPECT_EQ(::GetFocus(), Tree().m_hWnd);
    // While converting, a selection shows nothing new.
    g_bConverting = TRUE;
    Tree().SelectItem(hRoot);
    PumpPending();
    g_bConverting = FALSE;
    EXPECT_NE(std::string(pView->GetLocationURL()).find("chapter%201.htm"), std::string::npos);


    // OK without a file name says why, and the sheet stays, back on the
    // page of the name, even when OK was pressed on another page.
    {
        MessageBoxRecorder empty(IDOK);
        static int s_nStep;
        static bool s_bStayed;
        s_nStep = 0;
        s_bStayed = false;
        std::function<void(HWND)> step = [&](HWND hSheet) {
            if (s_nStep++ == 0) {
                ::SetDlgItemTextA(CurrentPage(hSheet), IDC_PDF_FILENAME, "  ");
                ::SendMessageA(hSheet, PSM_SETCURSEL, 1, 0);
                ::PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
                WhenSheetOpens("Save to PDF", step);
                return;
            }
            s_bStayed = ::IsWindowVisible(hSheet) && ::SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0) != 0 &&
                        ::GetDlgItem(CurrentPage(hSheet), IDC_PDF_FILENAME) != NULL;
            ::PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        };
        WhenSheetOpens("Save to PDF", step);
        Command(ID_CONVERT_TO_PDF);
        EXPECT_EQ(empty.texts, std::vector<std::string>{"Please enter the name of the PDF file to create."});
        EXPECT_TRUE(s_bStayed);
        EXPECT_FALSE(g_bConverting);
    }

    // Convert: the sheet proposes the CHM's name with ".pdf"; the driven
    // sheet writes elsewhere, with an author of this run only.
    const std::string pdf = OutDir() + "\\basic.pdf";
    ::DeleteFileA(pdf.c_str());
    std::string proposed;
    WhenSheetOpens("Save to PDF", [&](HWND hSheet) {
        HWND hPage = CurrentPage(hSheet);
        proposed = ItemText(hPage, IDC_PDF_FILENAME);
        ::SetDlgItemTextA(hPage, IDC_PDF_FILENAME, pdf.c_str());
        ::SetDlgItemTextA(hPage, IDC_DOC_AUTHOR, "Driven Author");
        ::CheckDlgButton(hPage, IDC_PDF_OPEN_AFTER, BST_UNCHECKED);
        ::PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    boxes.texts.clear();
    const std::string shown = (LPCTSTR)pView->GetLocationURL();
    Command(ID_CONVERT_TO_PDF);
    // Blank while it ran, the view shows again the page it showed.
    EXPECT_EQ(std::string(pView->GetLocationURL()), shown);
    EXPECT_EQ(proposed, chm.substr(0, chm.size() - 4) + ".pdf");
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), "CHM to PDF process closed.");
    EXPECT_TRUE(Exists(pdf));
    EXPECT_EQ(ConvertProgressDlg(), nullptr);
    EXPECT_FALSE(g_bConverting);
    // The author was for that run only.
    EXPECT_NE(ReadRegString("Software\\KARVOLEN\\Tomewise\\Config", "Author"), "Driven Author");

    // Cancel in the progress dialog ends a second conversion early; the end
    // is reported the same way and the dialog is gone.
    const std::string cancelled = OutDir() + "\\cancelled.pdf";
    ::DeleteFileA(cancelled.c_str());
    WhenSheetOpens("Save to PDF", [&](HWND hSheet) {
        HWND hPage = CurrentPage(hSheet);
        ::SetDlgItemTextA(hPage, IDC_PDF_FILENAME, cancelled.c_str());
        ::CheckDlgButton(hPage, IDC_PDF_OPEN_AFTER, BST_UNCHECKED);
        ::PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    // The click on Cancel waits in the queue from the moment the dialog
    // shows, so it comes during the conversion however fast that runs.
    static bool s_bCancelClicked;
    static HWND s_hProgressOwner;
    s_bCancelClicked = false;
    s_hProgressOwner = NULL;
    PFN_CONVERT_PROGRESS pfnView = SetConvertProgressHandler(NULL);
    SetConvertProgressHandler([](int nKind, LPCTSTR lpszText) {
        CTomewiseView::OnConvertProgress(nKind, lpszText);
        if (nKind != 1 || !g_bConverting || ConvertProgressDlg() == NULL || s_bCancelClicked) return;
        HWND hProgress = ConvertProgressDlg()->GetSafeHwnd();
        // Owned by the main window: a click there leaves it in front.
        s_hProgressOwner = ::GetWindow(hProgress, GW_OWNER);
        s_bCancelClicked = ::PostMessageA(hProgress, WM_COMMAND, MAKEWPARAM(IDC_CANCEL_CONVERT, BN_CLICKED),
                                          (LPARAM)::GetDlgItem(hProgress, IDC_CANCEL_CONVERT)) != FALSE;
    });
    boxes.texts.clear();
    Command(ID_CONVERT_TO_PDF);
    SetConvertProgressHandler(pfnView);
    EXPECT_TRUE(s_bCancelClicked);
    EXPECT_EQ(s_hProgressOwner, Frame()->m_hWnd);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), "CHM to PDF process closed.");
    EXPECT_EQ(ConvertProgressDlg(), nullptr);
    EXPECT_FALSE(g_bConverting);
    EXPECT_EQ(std::string(pView->GetLocationURL()), shown);

    // Export into a chosen folder, then again into the same one: the engine
    // refuses, no success message.
    const std::string target = OutDir() + "\\export";
    ::CreateDirectoryA(target.c_str(), NULL);
    DeleteFolderTree((target + "\\basic.chm").c_str());
    g_folderAnswer = target;
    boxes.texts.clear();
    Command(ID_EXPORT_WEB_PAGES);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], chm + " has been exported to " + target + "\\basic.chm\\.");
    EXPECT_TRUE(Exists(target + "\\basic.chm\\index.htm"));
    EXPECT_EQ(g_folderInitial, "C:");
    boxes.texts.clear();
    Command(ID_EXPORT_WEB_PAGES);
    EXPECT_EQ(g_folderInitial, target);  // the folder of the first export
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("Failed: The file", 0), 0u) << boxes.texts[0];
    g_folderAnswer.clear();

    // Close: the folder goes, the tree empties, the title has no CHM, and
    // the view shows no page of the folder gone.
    Command(ID_CLOSE_CHM_FILE);
    EXPECT_STREQ(pView->GetLocationURL(), "about:blank");
    EXPECT_EQ(MainTitle().find(".chm"), std::string::npos) << MainTitle();
    EXPECT_EQ(Tree().GetCount(), 0u);
    EXPECT_FALSE(Exists(folder));
    EXPECT_EQ(g_pszChmPath, nullptr);
}

TEST_F(App, ADamagedCHMLeavesNoCHMOpen) {
    const std::string bad = OutDir() + "\\damaged.chm";
    FILE* f = fopen(bad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("ITSF but nothing of a help file", f);
    fclose(f);
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = bad;
    Command(ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    EXPECT_FALSE(boxes.texts.empty());  // the engine says why
    EXPECT_EQ(g_pszChmPath, nullptr);
    EXPECT_EQ(MainTitle().find(".chm"), std::string::npos) << MainTitle();
    EXPECT_EQ(Tree().GetCount(), 0u);
    // Nothing to convert or export.
    boxes.texts.clear();
    Command(ID_CONVERT_TO_PDF);
    Command(ID_EXPORT_WEB_PAGES);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], "No chm file opened, please open a chm file first.");
    EXPECT_EQ(boxes.texts[1], "No chm file opened, please open a chm file first.");
    // A cancelled file dialog changes nothing.
    boxes.texts.clear();
    Command(ID_OPEN_CHM_FILE);
    EXPECT_TRUE(boxes.texts.empty());
}

// Every page the contents open asks for the contents view: its window comes
// back in front, maximised and active in a main window that is restored,
// however it was left; when it is in front already, nothing changes.
TEST_F(App, TheContentsViewComesBackInFrontHoweverItsWindowWasLeft) {
    MessageBoxRecorder boxes(IDOK);
    OpenBasic(boxes);
    CTomewiseView* pView = GetContentsView();
    ASSERT_NE(pView, nullptr);
    CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, pView->GetParentFrame());
    ASSERT_NE(pChild, nullptr);
    // Another document window, made as the File menu's New makes one.
    theApp.m_pDocTemplate->OpenDocumentFile(NULL);
    PumpPending();
    CMDIChildWnd* pOther = Frame()->MDIGetActive();
    ASSERT_NE(pOther, nullptr);
    ASSERT_NE(pOther, pChild);
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"in front", [] {}},
        {"restored", [pChild] { Frame()->MDIRestore(pChild); }},
        {"minimised", [pChild] { pChild->ShowWindow(SW_MINIMIZE); }},
        {"behind another", [pOther] { pOther->MDIActivate(); }},
        {"main window minimised", [] { Frame()->ShowWindow(SW_MINIMIZE); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GetContentsView();
        PumpPending();
        c.leave();
        PumpPending();
        EXPECT_EQ(pView, GetContentsView());
        PumpPending();
        BOOL bMaximized = FALSE;
        EXPECT_EQ(pChild, Frame()->MDIGetActive(&bMaximized));
        EXPECT_TRUE(bMaximized);
        EXPECT_TRUE(::IsZoomed(pChild->m_hWnd));
        EXPECT_TRUE(::IsWindowVisible(pChild->m_hWnd));
        EXPECT_FALSE(::IsIconic(Frame()->m_hWnd));
        EXPECT_EQ(pChild->m_hWnd, ::GetWindow(Frame()->m_hWndMDIClient, GW_CHILD));
        EXPECT_TRUE(Frame()->GetMenuBar()->IsMaximizeMode());
    }
    pOther->MDIDestroy();
    PumpPending();
}

// One rule for the caption: the open CHM's path, whatever the frame, the
// document window and the system's maximised-window handling do to it; no
// document's name, and nothing when no CHM is open.
TEST_F(App, TheCaptionNamesTheOpenCHMWhateverTheFrameUpdates) {
    Command(ID_CLOSE_CHM_FILE);
    EXPECT_EQ(MainTitle(), "Tomewise 1.1");
    MessageBoxRecorder boxes(IDOK);
    OpenBasic(boxes);
    const std::string want = "Tomewise 1.1 - [" + WinPath(TW_BASIC_CHM) + "]";
    EXPECT_EQ(MainTitle(), want);
    CMDIChildWnd* pChild = Frame()->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    const std::function<void()> updates[] = {
        [] { Frame()->OnUpdateFrameTitle(TRUE); },
        [] { Frame()->OnUpdateFrameTitle(FALSE); },
        [pChild] { pChild->OnUpdateFrameTitle(TRUE); },
        [] {
            Frame()->DelayUpdateFrameTitle();
            Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        },
        [pChild] { Frame()->MDIRestore(pChild); },
        [pChild] { Frame()->MDIMaximize(pChild); },
        [] { GetContentsView(); },
        [pChild] { pChild->MDIActivate(); },
    };
    for (size_t i = 0; i < sizeof updates / sizeof updates[0]; ++i) {
        SCOPED_TRACE(i);
        updates[i]();
        PumpPending();
        EXPECT_EQ(MainTitle(), want);
    }
    BOOL bMaximized = FALSE;
    Frame()->MDIGetActive(&bMaximized);
    EXPECT_TRUE(bMaximized);
    // Restored, every document window shows its document's title; maximised
    // again, none shows one (it would join the main window's caption).
    auto captions = [] {
        std::vector<std::string> texts;
        for (CWnd* p = CWnd::FromHandle(Frame()->m_hWndMDIClient)->GetWindow(GW_CHILD); p != NULL;
             p = p->GetWindow(GW_HWNDNEXT)) {
            CString s;
            p->GetWindowText(s);
            CFrameWnd* pDocFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(p->m_hWnd));
            CDocument* pDoc = pDocFrame != NULL ? pDocFrame->GetActiveDocument() : NULL;
            texts.push_back(std::string(s) + "|" + (pDoc != NULL ? (LPCTSTR)pDoc->GetTitle() : "?"));
        }
        return texts;
    };
    Frame()->MDIRestore(pChild);
    PumpPending();
    for (const std::string& c : captions()) EXPECT_EQ(c.substr(0, c.find('|')), c.substr(c.find('|') + 1));
    EXPECT_EQ(MainTitle(), want);
    Frame()->MDIMaximize(pChild);
    PumpPending();
    CString strActive;
    pChild->GetWindowText(strActive);
    EXPECT_STREQ(strActive, "");
    EXPECT_EQ(MainTitle(), want);
    Command(ID_CLOSE_CHM_FILE);
    EXPECT_EQ(MainTitle(), "Tomewise 1.1");
    Frame()->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(MainTitle(), "Tomewise 1.1");
}

// The recent-file list names the CHMs opened, the last first, and never the
// document the pages show in.
TEST_F(App, TheRecentFileListHoldsOnlyTheCHMsOpened) {
    CRecentFileList* pList = theApp.m_pRecentFileList;
    ASSERT_NE(pList, nullptr);
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = WinPath(TW_NOCONTENTS_CHM);
    Command(ID_OPEN_CHM_FILE);
    OpenBasic(boxes);
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_GE(pList->GetSize(), 2);
    EXPECT_STRCASEEQ((*pList)[0], WinPath(TW_BASIC_CHM).c_str());
    EXPECT_STRCASEEQ((*pList)[1], WinPath(TW_NOCONTENTS_CHM).c_str());
    for (int i = 0; i < pList->GetSize(); ++i) {
        const std::string name = (LPCTSTR)(*pList)[i];
        EXPECT_TRUE(name.empty() || (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".chm") == 0)) << name;
    }
    Command(ID_CLOSE_CHM_FILE);
}

// The analysing dialog's timer, scripted while alive: start and stop run in
// place of setting and killing it.
struct ScriptedTimer {
    std::function<UINT_PTR(HWND hWnd, UINT_PTR nIDEvent)> start;
    std::function<void(HWND hWnd)> stop;
    ScriptedTimer() {
        s_pThis = this;
        calls.Set(&AFX_SYSTEM_CALLS::pfnSetTimer, [](HWND hWnd, UINT_PTR nIDEvent, UINT, TIMERPROC) -> UINT_PTR {
            return s_pThis->start ? s_pThis->start(hWnd, nIDEvent) : nIDEvent;
        });
        calls.Set(&AFX_SYSTEM_CALLS::pfnKillTimer, [](HWND hWnd, UINT_PTR) -> BOOL {
            if (s_pThis->stop) s_pThis->stop(hWnd);
            return TRUE;
        });
    }
    ~ScriptedTimer() { s_pThis = NULL; }
    static inline ScriptedTimer* s_pThis = NULL;
    ScriptedSystemCalls calls;
};

// The analysing dialog's clock: it ticks at once, and notes the dialog as it
// was when the open removed it.
struct NotingClock : ScriptedTimer {
    int nSteps = -1, nTicks = -1, nPos = -1;
    bool bVisible = false;
    HWND hOwner = NULL;
    NotingClock() {
        start = [this](HWND hWnd, UINT_PTR nIDEvent) {
            nSteps = static_cast<CAnalyzeDlg*>(CWnd::FromHandlePermanent(hWnd))->m_nSteps;
            ::PostMessageA(hWnd, WM_TIMER, nIDEvent, 0);
            return nIDEvent;
        };
        stop = [this](HWND hWnd) {
            CAnalyzeDlg* pDlg = static_cast<CAnalyzeDlg*>(CWnd::FromHandlePermanent(hWnd));
            nTicks = pDlg->m_nTicks;
            nPos = pDlg->m_ctlProgress.GetPos();
            bVisible = pDlg->IsWindowVisible() != FALSE;
            hOwner = ::GetWindow(pDlg->m_hWnd, GW_OWNER);
        };
    }
};

const char kExtracting[] = "A CHM file is being extracted, please wait until it is done.";

// An open takes the messages that come while it extracts: the analysing
// dialog, in front of the main window, ticks; commands that would disturb
// the open are refused, those of shortcut keys too (F10, Convert to PDF:
// the application sees the keys first, as in its own loop); closing the
// main window waits for the end of the open. A CHM without contents, so
// that only the extraction takes them.
TEST_F(App, AnOpenTakesMessagesRefusesCommandsAndDefersAClose) {
    NotingClock clock;
    MessageBoxRecorder boxes(IDOK);
    Frame()->PostMessage(WM_COMMAND, ID_CLOSE_CHM_FILE);
    Frame()->PostMessage(WM_COMMAND, ID_OPEN_CHM_FILE);
    // F10, the shortcut of Convert to PDF, as the keyboard gives it: through
    // the application's pre-translation it is the command, refused.
    Frame()->PostMessage(WM_SYSKEYDOWN, VK_F10, 0x00440001);
    Frame()->PostMessage(WM_SYSKEYUP, VK_F10, 0xC0440001);
    Frame()->PostMessage(WM_CLOSE);
    // Left to the default handling, F10 would put the main window into its
    // menu mode, where the open would wait for a key: Escapes come later to
    // end it, so that the test fails rather than hangs.
    const UINT_PTR nEscape = ::SetTimer(NULL, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
        for (int i = 0; i < 3; ++i) Frame()->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    });
    g_fileAnswer = WinPath(TW_NOCONTENTS_CHM);
    Frame()->SendMessage(WM_COMMAND, ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    ::KillTimer(NULL, nEscape);
    // The close comes now that the open has ended.
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, Frame()->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    ASSERT_TRUE(::IsWindow(Frame()->m_hWnd));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{kExtracting, kExtracting, kExtracting}));
    ASSERT_NE(g_pszChmPath, nullptr);
    EXPECT_STRCASEEQ(g_pszChmPath, WinPath(TW_NOCONTENTS_CHM).c_str());
    EXPECT_TRUE(Exists(std::string(OpenChmContents().GetFolder()) + "\\index.htm"));
    EXPECT_EQ(clock.nSteps, 1);
    EXPECT_EQ(clock.nTicks, 1);
    EXPECT_EQ(clock.nPos, 100);
    EXPECT_TRUE(clock.bVisible);
    EXPECT_EQ(clock.hOwner, Frame()->m_hWnd);
    EXPECT_EQ(CTomewiseView::s_nExtractDepth, 0);
    // Once it has ended, the commands run again.
    boxes.texts.clear();
    Command(ID_CLOSE_CHM_FILE);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(g_pszChmPath, nullptr);
}

// The steps of the analysing dialog are the dialog's own rule: a file of
// 100,000 bytes makes 1 step (in single precision it would make 2), read
// before anything else of the file; this one is no CHM at all.
TEST_F(App, TheAnalysingStepsAreTheDialogsRule) {
    const std::string file = OutDir() + "\\hundred thousand.chm";
    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string bytes(100000, 'x');
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    NotingClock clock;
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = file;
    Command(ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    EXPECT_EQ(clock.nSteps, 1);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(g_pszChmPath, nullptr);
    ::DeleteFileA(file.c_str());
}

// Writes a small CHM made by ChmBuilder; answers its path.
std::string WriteChm(const std::string& name, chmtest::ChmBuilder& builder) {
    const std::vector<uint8_t> bytes = builder.build();
    const std::string path = OutDir() + "\\" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f == NULL) return std::string();
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return path;
}

// An entry without a page of its own opens nothing: the view keeps the page
// it shows (it does not borrow the first page below the entry).
TEST_F(App, AnEntryWithoutAPageOpensNothing) {
    chmtest::ChmBuilder builder;
    builder.add("/toc.hhc",
                "<HTML><BODY><UL>"
                "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Group\"></OBJECT>"
                "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"First\">"
                "<param name=\"Local\" value=\"first.htm\"></OBJECT>"
                "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Second\">"
                "<param name=\"Local\" value=\"second.htm\"></OBJECT></UL>"
                "</UL></BODY></HTML>");
    builder.add("/first.htm", "<html><body><p>first</p></body></html>");
    builder.add("/second.htm", "<html><body><p>second</p></body></html>");
    const std::string chm = WriteChm("group.chm", builder);
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = chm;
    Command(ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    ASSERT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    HTREEITEM hGroup = Tree().GetRootItem();
    ASSERT_NE(hGroup, nullptr);
    EXPECT_STREQ(Tree().GetItemText(hGroup), "Group");
    HTREEITEM hSecond = Tree().GetNextSiblingItem(Tree().GetChildItem(hGroup));
    ASSERT_NE(hSecond, nullptr);
    Tree().SelectItem(hSecond);
    PumpPending();
    CTomewiseView* pView = GetContentsView();
    ASSERT_NE(pView, nullptr);
    const std::string shown = (LPCTSTR)pView->GetLocationURL();
    EXPECT_NE(shown.find("/group.chm/second.htm"), std::string::npos) << shown;
    Tree().SelectItem(hGroup);
    PumpPending();
    EXPECT_EQ(std::string(pView->GetLocationURL()), shown);
    EXPECT_STREQ(Frame()->m_wndContentsBar.GetSelectedPageURL(), "");
    Command(ID_CLOSE_CHM_FILE);
    ::DeleteFileA(chm.c_str());
}

// Page objects of a PDF file: "/Type /Page" not followed by more of a name.
int PdfPageCount(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f == NULL) return -1;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    fclose(f);
    int count = 0;
    for (size_t at = data.find("/Type"); at != std::string::npos; at = data.find("/Type", at + 5)) {
        size_t i = at + 5;
        while (i < data.size() && isspace(static_cast<unsigned char>(data[i]))) ++i;
        if (data.compare(i, 5, "/Page") == 0 && (i + 5 >= data.size() || !isalnum(static_cast<unsigned char>(data[i + 5]))))
            ++count;
    }
    return count;
}

// A help file of more files than an open waits for: the open ends once the
// contents are in the tree, while the pages are still being written (held
// back here until a page is selected). The page selected is shown once it
// is written (not the page saying it cannot be shown). A conversion waits for the
// whole folder and takes every page, the one only a link leads to as well.
// A close while the pages are being written stops them, without a message,
// and the folder goes.
TEST_F(App, ALargeCHMOpensBeforeItsPagesAreAllWritten) {
    const int kPages = 100;
    chmtest::ChmBuilder builder;
    std::string toc = "<HTML><BODY><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Pages\">"
                      "</OBJECT><UL>";
    for (int i = 0; i < kPages; ++i) {
        const std::string n = std::to_string(i);
        toc += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Page " + n +
               "\"><param name=\"Local\" value=\"p" + n + ".htm\"></OBJECT>";
        builder.addCompressed("/p" + n + ".htm", "<html><head><title>Page " + n + "</title></head><body><p>Page " + n +
                                                     (i == 0 ? " <a href=\"extra.htm\">more</a>" : "") +
                                                     "</p></body></html>");
    }
    toc += "</UL></UL></BODY></HTML>";
    builder.addCompressed("/toc.hhc", toc);
    builder.addCompressed("/extra.htm", "<html><head><title>Extra</title></head><body><p>Extra</p></body></html>");
    const std::string chm = WriteChm("many pages.chm", builder);
    HANDLE hResume = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    SetExtractionPauseForTest(hResume);
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = chm;
    Command(ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_EQ(MainTitle(), "Tomewise 1.1 - [" + chm + "]");
    EXPECT_EQ(Tree().GetCount(), UINT(kPages + 1));
    const std::string folder = OpenChmContents().GetFolder();
    EXPECT_TRUE(IsExtractionRunning());
    EXPECT_TRUE(Exists(folder + "\\toc.hhc"));
    EXPECT_FALSE(Exists(folder + "\\p99.htm"));

    // The pages are let go while the selection waits for its page.
    std::thread resume([hResume] {
        ::Sleep(300);
        ::SetEvent(hResume);
    });
    HTREEITEM hLast = Tree().GetChildItem(Tree().GetRootItem());
    for (HTREEITEM h = hLast; h != NULL; h = Tree().GetNextSiblingItem(h)) hLast = h;
    Tree().SelectItem(hLast);
    resume.join();
    PumpPending();
    CTomewiseView* pView = GetContentsView();
    ASSERT_NE(pView, nullptr);
    EXPECT_FALSE(pView->IsErrorPage());
    EXPECT_STREQ(pView->GetLocationName(), "Page 99");

    const std::string pdf = OutDir() + "\\many pages.pdf";
    ::DeleteFileA(pdf.c_str());
    WhenSheetOpens("Save to PDF", [&](HWND hSheet) {
        HWND hPage = CurrentPage(hSheet);
        ::SetDlgItemTextA(hPage, IDC_PDF_FILENAME, pdf.c_str());
        ::CheckDlgButton(hPage, IDC_PDF_OPEN_AFTER, BST_UNCHECKED);
        ::PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    Command(ID_CONVERT_TO_PDF);
    EXPECT_FALSE(IsExtractionRunning());
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), "CHM to PDF process closed.");
    EXPECT_EQ(PdfPageCount(pdf), kPages + 1);
    Command(ID_CLOSE_CHM_FILE);
    EXPECT_FALSE(Exists(folder));

    // Closed while the pages are held back.
    ::ResetEvent(hResume);
    boxes.texts.clear();
    g_fileAnswer = chm;
    Command(ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    EXPECT_TRUE(IsExtractionRunning());
    Command(ID_CLOSE_CHM_FILE);
    EXPECT_FALSE(IsExtractionRunning());
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_FALSE(Exists(folder));
    EXPECT_EQ(g_pszChmPath, nullptr);
    EXPECT_EQ(Tree().GetCount(), 0u);
    SetExtractionPauseForTest(NULL);
    ::CloseHandle(hResume);
    ::DeleteFileA(chm.c_str());
    ::DeleteFileA(pdf.c_str());
}

// A view made later (another window of the document) leaves the open CHM
// open; a view that goes closes it.
TEST_F(App, AViewMadeLaterLeavesTheOpenCHMOpen) {
    MessageBoxRecorder boxes(IDOK);
    OpenBasic(boxes);
    ASSERT_NE(g_pszChmPath, nullptr);
    CTomewiseView* pView = new CTomewiseView;
    ASSERT_NE(g_pszChmPath, nullptr);
    EXPECT_STRCASEEQ(g_pszChmPath, WinPath(TW_BASIC_CHM).c_str());
    delete pView;
    EXPECT_EQ(g_pszChmPath, nullptr);
    EXPECT_EQ(MainTitle(), "Tomewise 1.1");
}

// The pane the view gives the focus to passes it to the tree, which takes
// the real arrow keys: Down selects the next entry and the view shows its
// page.
TEST_F(App, TheTreeTakesTheArrowKeysOnceThePaneHasTheFocus) {
    MessageBoxRecorder boxes(IDOK);
    OpenBasic(boxes);
    HTREEITEM hRoot = Tree().GetRootItem();
    ASSERT_NE(hRoot, nullptr);
    Tree().Expand(hRoot, TVE_EXPAND);
    HTREEITEM hFirst = Tree().GetChildItem(hRoot);
    HTREEITEM hSecond = Tree().GetNextSiblingItem(hFirst);
    ASSERT_NE(hSecond, nullptr);
    Tree().SelectItem(hFirst);
    PumpPending();
    bool bFront = false;
    for (int i = 0; i < 5 && !bFront; i++) {
        ::SetForegroundWindow(Frame()->m_hWnd);
        bFront = WaitUntil([] { return ::GetForegroundWindow() == Frame()->m_hWnd; });
    }
    ASSERT_TRUE(bFront);
    ::SetFocus(NULL);
    Frame()->m_wndContentsBar.SetFocus();
    ASSERT_EQ(::GetFocus(), Tree().m_hWnd);
    bool bMoved = false;
    for (int i = 0; i < 3 && !bMoved; i++) {
        TypeKeys({VK_DOWN});
        bMoved = WaitUntil([hSecond] { return Tree().GetSelectedItem() == hSecond; });
    }
    ASSERT_TRUE(bMoved);
    CTomewiseView* pView = GetContentsView();
    ASSERT_NE(pView, nullptr);
    EXPECT_NE(std::string(pView->GetLocationURL()).find("/basic.chm/docs/part%20one/chapter%202.htm"),
              std::string::npos)
        << (LPCTSTR)pView->GetLocationURL();
    Command(ID_CLOSE_CHM_FILE);
}

// What the file dialogs were asked.
struct FileDialogAsked {
    int nOpen = 0, nSave = 0;
    std::string defExt, name;
    DWORD dwFlags = 0;
} g_fileDialogAsked;
void NoteFileDialog(LPOPENFILENAMEA lpofn) {
    g_fileDialogAsked.defExt = lpofn->lpstrDefExt != NULL ? lpofn->lpstrDefExt : "(none)";
    g_fileDialogAsked.name = lpofn->lpstrFile;
    g_fileDialogAsked.dwFlags = lpofn->Flags;
}

// The file dialogs get the extension alone as their default extension (a
// name typed without one gets ".chm" or ".pdf", never "*.chm"), the open
// dialog wants an existing file, the save dialog asks before replacing one;
// a mode of neither shows nothing.
TEST_F(App, TheFileDialogsGetTheExtensionAloneAsDefault) {
    ScriptedSystemCalls calls;
    calls.Set(&AFX_SYSTEM_CALLS::pfnGetOpenFileName, [](LPOPENFILENAMEA lpofn) -> BOOL {
        g_fileDialogAsked.nOpen++;
        NoteFileDialog(lpofn);
        return FALSE;
    });
    calls.Set(&AFX_SYSTEM_CALLS::pfnGetSaveFileName, [](LPOPENFILENAMEA lpofn) -> BOOL {
        g_fileDialogAsked.nSave++;
        NoteFileDialog(lpofn);
        return FALSE;
    });
    const struct {
        int nMode;
        const char* defName;
        int nOpen, nSave;
        const char* defExt;
        DWORD dwFlags;
    } cases[] = {
        {0, "*.chm", 1, 0, "chm", OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY},
        {1, "*.pdf", 0, 1, "pdf", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY},
        {2, "*.pdf", 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode);
        g_fileDialogAsked = FileDialogAsked();
        char szName[1024] = "";
        EXPECT_FALSE(ShowFileDialog(NULL, c.defName, "Files\0\0", "Title", szName, c.nMode));
        EXPECT_EQ(g_fileDialogAsked.nOpen, c.nOpen);
        EXPECT_EQ(g_fileDialogAsked.nSave, c.nSave);
        if (c.nOpen + c.nSave == 0) continue;
        EXPECT_EQ(g_fileDialogAsked.defExt, c.defExt);
        EXPECT_EQ(g_fileDialogAsked.dwFlags, c.dwFlags);
        EXPECT_EQ(g_fileDialogAsked.name, c.defName);
    }
}

// The user clicks the main window's close button while a file opens: the
// window takes the close but stays until the open has ended; then the close
// comes.
HWND g_hCloseWatched = NULL;
int g_nClosesTaken = 0;
LRESULT CALLBACK CountCloses(int nCode, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* p = (const CWPSTRUCT*)lParam;
    if (nCode == HC_ACTION && p->hwnd == g_hCloseWatched && p->message == WM_CLOSE) g_nClosesTaken++;
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

// The centre of a window's close button on the screen (as its hit test
// answers); false when its caption shows none.
bool CloseButtonCentre(HWND hWnd, POINT& pt) {
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    for (int y = rect.top; y < rect.top + 40; y++) {
        int xFirst = -1, xLast = -1;
        for (int x = rect.right - 1; x > rect.right - 120; x--) {
            if (::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTCLOSE) {
                if (xLast >= 0) break;
                continue;
            }
            if (xLast < 0) xLast = x;
            xFirst = x;
        }
        if (xLast >= 0) {
            pt.x = (xFirst + xLast) / 2;
            pt.y = y + 4;
            return ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTCLOSE;
        }
    }
    return false;
}

TEST_F(App, AClickOnCloseWhileAFileOpensClosesOnceTheOpenHasEnded) {
    // The analysing dialog starts its timer while the open runs: the click
    // comes then.
    bool bTaken = false;
    ScriptedTimer timer;
    timer.start = [&bTaken](HWND, UINT_PTR) -> UINT_PTR {
        POINT pt;
        if (!CloseButtonCentre(Frame()->m_hWnd, pt)) return 0;
        for (int nTry = 0; nTry < 5 && !bTaken; nTry++) {
            ::SetForegroundWindow(Frame()->m_hWnd);
            ::SetCursorPos(pt.x, pt.y);
            PumpUntil([pt] {
                POINT ptNow;
                return ::GetCursorPos(&ptNow) && ptNow.x == pt.x && ptNow.y == pt.y;
            });
            INPUT clicks[2] = {};
            clicks[0].type = clicks[1].type = INPUT_MOUSE;
            clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            ::SendInput(2, clicks, sizeof(INPUT));
            bTaken = PumpUntil([] { return g_nClosesTaken > 0; });
        }
        return 0;
    };
    g_hCloseWatched = Frame()->m_hWnd;
    g_nClosesTaken = 0;
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CountCloses, NULL, ::GetCurrentThreadId());
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = WinPath(TW_NOCONTENTS_CHM);
    Frame()->SendMessage(WM_COMMAND, ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    ::UnhookWindowsHookEx(hHook);
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    ASSERT_TRUE(bTaken);
    ASSERT_TRUE(::IsWindow(Frame()->m_hWnd)) << "closed while the file was opening";
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_NE(g_pszChmPath, nullptr);
    EXPECT_STRCASEEQ(g_pszChmPath, WinPath(TW_NOCONTENTS_CHM).c_str());
    // The close waits in the queue, taken out here so that the window stays
    // for the next tests.
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, Frame()->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    Command(ID_CLOSE_CHM_FILE);
}

// Escape, Enter and Alt+F4 (its WM_CLOSE) on the analysing dialog while the
// open runs: the dialog stays up to the end of the open, which loads the
// contents, and the main window is asked to close once it has ended.
TEST_F(App, AltF4OnTheAnalysingDialogClosesTheMainWindowOnceTheOpenHasEnded) {
    NotingClock clock;
    const auto start = clock.start;
    clock.start = [start](HWND hWnd, UINT_PTR nIDEvent) {
        ::PostMessageA(hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        ::PostMessageA(hWnd, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return start(hWnd, nIDEvent);
    };
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = WinPath(TW_BASIC_CHM);
    Frame()->SendMessage(WM_COMMAND, ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(clock.bVisible);
    EXPECT_GE(Tree().GetCount(), 5u);
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, Frame()->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    Command(ID_CLOSE_CHM_FILE);
}

// An extraction that fails half-way removes what it wrote: the CHM holds a
// file "x" and a page in a folder "x", which cannot both be written.
TEST_F(App, AFailedExtractionLeavesNoFolderBehind) {
    chmtest::ChmBuilder builder;
    builder.add("/a.htm", "<p>a</p>");
    builder.add("/b.htm", "<p>b</p>");
    builder.add("/x", "a file named like a folder");
    builder.add("/x/y.htm", "<p>y</p>");
    const std::string chm = WriteChm("clash.chm", builder);
    char szTemp[MAX_PATH] = "";
    ::GetTempPathA(sizeof(szTemp), szTemp);
    const std::string folder = WinPath(szTemp) + "\\clash.chm";
    DeleteFolderTree(folder.c_str());

    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = chm;
    Command(ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("could not be extracted"), std::string::npos) << boxes.texts[0];
    EXPECT_FALSE(Exists(folder));
    EXPECT_EQ(g_pszChmPath, nullptr);
    EXPECT_EQ(MainTitle(), "Tomewise 1.1");
    ::DeleteFileA(chm.c_str());
}

// The folder picker gives a drive's root as "C:\": the target has one
// separator before the CHM's name (here refused for want of room, so that
// nothing is written to the root).
TEST_F(App, AnExportToADrivesRootNamesItsTargetOnce) {
    MessageBoxRecorder boxes(IDOK);
    OpenBasic(boxes);
    g_folderAnswer = "C:\\";
    {
        ScriptedSystemCalls calls;
        calls.Set(&AFX_SYSTEM_CALLS::pfnGetDiskFreeSpaceEx, &ThousandBytesFree);
        Command(ID_EXPORT_WEB_PAGES);
    }
    g_folderAnswer.clear();
    ASSERT_EQ(boxes.texts.size(), 1u);
    const std::string prefix = "Failed: " + WinPath(TW_BASIC_CHM) + " could not be extracted to C:\\basic.chm\\.";
    EXPECT_EQ(boxes.texts[0].rfind(prefix, 0), 0u) << boxes.texts[0];
    Command(ID_CLOSE_CHM_FILE);
}

// Help opens the file beside the program, whatever the current folder.
TEST_F(App, HelpIsTheFileBesideTheProgram) {
    ::SetCurrentDirectoryA(OutDir().c_str());
    char szModule[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, szModule, sizeof(szModule));
    std::string folder = szModule;
    folder.erase(folder.rfind('\\') + 1);
    EXPECT_STREQ(CTomewiseView::HelpAddress(NULL), (folder + "tomewise.chm").c_str());
    EXPECT_STREQ(CTomewiseView::HelpAddress("06howto.htm"), (folder + "tomewise.chm::/06howto.htm").c_str());
    // The tests run beside the program and its help file.
    EXPECT_STRCASEEQ(CTomewiseView::HelpAddress(NULL), WinPath(TW_HELP_CHM).c_str());
}

namespace {

std::vector<std::string> g_helpAsked;
HWND g_hHelpWindow = NULL;
HWND WINAPI AnswerHtmlHelp(HWND hCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR) {
    g_helpAsked.push_back(std::string(pszFile) + (uCommand == 0 ? " shown" : " asked") +
                          (hCaller != NULL ? " over a window" : ""));
    return g_hHelpWindow;
}
// A window that, as it goes, asks the thread's loop to end (as the help
// viewer's does once its control has extracted a CHM in the process).
LRESULT CALLBACK QuittingWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

}  // namespace

// The three Help commands show their topics of the help file beside the
// program, with no owner; the viewer's window, closed, ends nothing while
// the main window is up.
TEST_F(App, TheHelpCommandsShowTheirTopicsAndTheViewerEndsNothing) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &QuittingWindowProc;
    wc.hInstance = ::GetModuleHandleW(NULL);
    wc.lpszClassName = L"TomewiseTestHelpViewer";
    ::RegisterClassW(&wc);
    g_hHelpWindow = ::CreateWindowExW(0, wc.lpszClassName, L"Help", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                                      NULL, wc.hInstance, NULL);
    ASSERT_NE(g_hHelpWindow, nullptr);
    g_helpAsked.clear();
    {
        ScriptedSystemCalls calls;
        calls.Set(&AFX_SYSTEM_CALLS::pfnHtmlHelp, &AnswerHtmlHelp);
        Command(ID_HELP_CONTENT);
        Command(ID_HELP_GETTING_STARTED);
        Command(ID_HELP_FAQ);
    }
    const std::string file = (LPCTSTR)CTomewiseView::HelpAddress(NULL);
    EXPECT_EQ(g_helpAsked, (std::vector<std::string>{file + " shown", file + "::/04stepbystep.htm shown",
                                                      file + "::/06howto.htm shown"}));
    PumpPending();
    ::DestroyWindow(g_hHelpWindow);
    g_hHelpWindow = NULL;
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the viewer's end ends the program";
}

// A quit request while the main window is up ends no loop of the program:
// the loop passes over it and takes the next message.
TEST_F(App, OnlyTheEndOfTheMainWindowEndsTheLoop) {
    PumpPending();
    ::PostQuitMessage(3);
    const UINT_PTR nTimer = ::SetTimer(NULL, 0, 20, NULL);
    EXPECT_TRUE(theApp.PumpMessage());
    ::KillTimer(NULL, nTimer);
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Options, page "General": Browse opens the folder picker titled "Set
// Temporary Folder" on the folder "TempDir:" names; the folder chosen fills
// "TempDir:" and is in the sheet's settings at once, before OK. Cancel
// stores nothing.
TEST_F(App, TheGeneralPagesBrowseFillsTempDirAndTheSettingsAtOnce) {
    const std::string chosen = OutDir() + "\\temporary";
    ::CreateDirectoryA(chosen.c_str(), NULL);
    g_folderAnswer = chosen;
    g_folderInitial.clear();
    g_folderTitle.clear();
    std::string shown, inSettings;
    WhenSheetOpens("Options", [&](HWND hSheet) {
        HWND hPage = CurrentPage(hSheet);
        ::SetDlgItemTextA(hPage, IDC_TEMP_DIR, "C:\\start here");
        ::SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_TEMP_DIR_BROWSE, BN_CLICKED),
                       (LPARAM)::GetDlgItem(hPage, IDC_TEMP_DIR_BROWSE));
        shown = ItemText(hPage, IDC_TEMP_DIR);
        OptionDocInfo* pPage = DYNAMIC_DOWNCAST(OptionDocInfo, CWnd::FromHandlePermanent(hPage));
        if (pPage != NULL && pPage->m_pSettings != NULL) inSettings = (LPCTSTR)pPage->m_pSettings->m_strTempDir;
        ::PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    Command(ID_OPTIONS);
    g_folderAnswer.clear();
    EXPECT_EQ(g_folderTitle, "Set Temporary Folder");
    EXPECT_EQ(g_folderInitial, "C:\\start here");
    EXPECT_EQ(shown, chosen);
    EXPECT_EQ(inSettings, chosen);
    EXPECT_NE(ReadRegString("Software\\KARVOLEN\\Tomewise\\Config", "TempDir"), chosen);
}

TEST_F(App, TheExtractionFolderComesFromTempDir) {
    const char* key = "Software\\KARVOLEN\\Tomewise\\Config";
    std::string out = OutDir();
    std::string slashed = out;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    struct {
        std::string tempDir;
        std::string folder;  // "" when the open is refused
    } cases[] = {
        // '/' separators and no trailing one: '\' and exactly one before the name.
        {slashed, out + "\\basic.chm"},
        // Longer than the folder can hold: refused, nothing open.
        {out + "\\" + std::string(1100, 'x'), ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteRegRaw(key, "TempDir", REG_SZ, c.tempDir.c_str(), (DWORD)c.tempDir.size() + 1));
        MessageBoxRecorder boxes(IDOK);
        g_fileAnswer = WinPath(TW_BASIC_CHM);
        Command(ID_OPEN_CHM_FILE);
        g_fileAnswer.clear();
        if (c.folder.empty()) {
            EXPECT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(g_pszChmPath, nullptr);
        } else {
            EXPECT_TRUE(boxes.texts.empty());
            EXPECT_STREQ(OpenChmContents().GetFolder(), c.folder.c_str());
            EXPECT_GT(Tree().GetCount(), 0u);
        }
        Command(ID_CLOSE_CHM_FILE);
    }
    ::RegDeleteKeyValueA(HKEY_CURRENT_USER, key, "TempDir");
}

// The names a folder or a URL may trip over: the extraction folder takes the
// CHM's name as it is, and the page's address escapes it.
TEST_F(App, ACHMNamedWithHashPercentAndBlanksShowsItsPages) {
    const std::string named = OutDir() + "\\C# 100% done.chm";
    ASSERT_TRUE(::CopyFileA(WinPath(TW_BASIC_CHM).c_str(), named.c_str(), FALSE));
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = named;
    Command(ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_NE(std::string(OpenChmContents().GetFolder()).find("\\C# 100% done.chm"), std::string::npos) << OpenChmContents().GetFolder();
    HTREEITEM hChapter = Tree().GetChildItem(Tree().GetRootItem());
    ASSERT_NE(hChapter, nullptr);
    Tree().SelectItem(hChapter);
    PumpPending();
    CTomewiseView* pView = GetContentsView();
    ASSERT_NE(pView, nullptr);
    EXPECT_NE(std::string(pView->GetLocationURL()).find("/C%23%20100%25%20done.chm/docs/part%20one/chapter%201.htm"),
              std::string::npos)
        << (LPCTSTR)pView->GetLocationURL();
    EXPECT_FALSE(pView->IsErrorPage());
    Command(ID_CLOSE_CHM_FILE);
    ::DeleteFileA(named.c_str());
}

// Contents files: none gives an empty tree and an open CHM; several are
// merged first, so every entry shows once, below the main file's.
TEST_F(App, ContentsFilesNoneOrSeveral) {
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = WinPath(TW_NOCONTENTS_CHM);
    Command(ID_OPEN_CHM_FILE);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(Tree().GetCount(), 0u);
    EXPECT_NE(MainTitle().find("nocontents.chm"), std::string::npos) << MainTitle();
    EXPECT_TRUE(Exists(std::string(OpenChmContents().GetFolder()) + "\\index.htm"));

    g_fileAnswer = WinPath(TW_MERGED_CHM);
    Command(ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    EXPECT_TRUE(boxes.texts.empty());
    std::vector<std::string> texts;
    HTREEITEM hRoot = Tree().GetRootItem();
    ASSERT_NE(hRoot, nullptr);
    EXPECT_STREQ(Tree().GetItemText(hRoot), "Merged contents");
    for (HTREEITEM h = Tree().GetChildItem(hRoot); h != NULL; h = Tree().GetNextSiblingItem(h))
        texts.push_back((LPCTSTR)Tree().GetItemText(h));
    EXPECT_EQ(texts, (std::vector<std::string>{"Chapter", "Appendix"}));
    EXPECT_EQ(Tree().GetCount(), 3u);
    Command(ID_CLOSE_CHM_FILE);
}

// PDF targets the conversion cannot write, and export targets it cannot
// fill: a message each, the conversion's end reported, nothing written.
TEST_F(App, UnwritableTargetsAreRefusedWithAMessage) {
    MessageBoxRecorder open(IDOK);
    OpenBasic(open);
    ASSERT_GT(Tree().GetCount(), 0u);
    // One PDF that is there already, one that another program holds open.
    const std::string existing = OutDir() + "\\existing.pdf";
    const std::string held = OutDir() + "\\held.pdf";
    for (const std::string& path : {existing, held}) {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("kept", f);
        fclose(f);
    }
    HANDLE hHeld = ::CreateFileA(held.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    const char* kExisting = "The pdf file is existing. Do you want to replace it?";
    const char* kCannotCreate =
        "The pdf file can not create. Maybe it's being opened or you have no permission to overwrite it.";
    const char* kClosed = "CHM to PDF process closed.";
    struct {
        std::string pdf;
        int answer;
        std::vector<std::string> messages;
    } cases[] = {
        {existing, IDCANCEL, {kExisting, kClosed}},
        {held, IDOK, {kCannotCreate, kClosed}},
        {OutDir() + "\\no such folder\\out.pdf", IDOK, {kCannotCreate, kClosed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdf);
        WhenSheetOpens("Save to PDF", [&](HWND hSheet) {
            ::SetDlgItemTextA(CurrentPage(hSheet), IDC_PDF_FILENAME, c.pdf.c_str());
            ::PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        MessageBoxRecorder boxes(c.answer);
        Command(ID_CONVERT_TO_PDF);
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_FALSE(g_bConverting);
    }
    ::CloseHandle(hHeld);
    for (const std::string& path : {existing, held}) {
        FILE* f = fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char sz[8] = "";
        fgets(sz, sizeof(sz), f);
        fclose(f);
        EXPECT_STREQ(sz, "kept") << path;
        ::DeleteFileA(path.c_str());
    }

    // A full drive: the export names what it needs and writes nothing.
    const std::string target = OutDir() + "\\full";
    ::CreateDirectoryA(target.c_str(), NULL);
    g_folderAnswer = target;
    MessageBoxRecorder boxes(IDOK);
    {
        ScriptedSystemCalls calls;
        calls.Set(&AFX_SYSTEM_CALLS::pfnGetDiskFreeSpaceEx, &ThousandBytesFree);
        Command(ID_EXPORT_WEB_PAGES);
    }
    g_folderAnswer.clear();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("are free on the target drive"), std::string::npos) << boxes.texts[0];
    EXPECT_FALSE(Exists(target + "\\basic.chm"));
    Command(ID_CLOSE_CHM_FILE);
}

// Values of the wrong type in "Config" read as the defaults: Open CHM File
// extracts into the temporary folder, the Options sheet shows the defaults
// and OK stores them in their own types.
TEST_F(App, ConfigValuesOfTheWrongTypeReadAsDefaults) {
    const char* key = "Software\\KARVOLEN\\Tomewise\\Config";
    const DWORD dwNumber = 7;
    ASSERT_TRUE(WriteRegRaw(key, "TempDir", REG_DWORD, &dwNumber, sizeof(dwNumber)));
    ASSERT_TRUE(WriteRegRaw(key, "Openpdf", REG_SZ, "yes", 4));
    ASSERT_TRUE(WriteRegRaw(key, "MarginLeft", REG_BINARY, "\x01\x02", 2));
    MessageBoxRecorder boxes(IDOK);
    OpenBasic(boxes);
    EXPECT_TRUE(boxes.texts.empty());
    char szTemp[MAX_PATH] = "";
    ::GetTempPathA(sizeof(szTemp), szTemp);
    EXPECT_EQ(std::string(OpenChmContents().GetFolder()).rfind(WinPath(szTemp), 0), 0u) << OpenChmContents().GetFolder();
    EXPECT_GT(Tree().GetCount(), 0u);
    Command(ID_CLOSE_CHM_FILE);

    std::string shown;
    WhenSheetOpens("Options", [&](HWND hSheet) {
        shown = ItemText(CurrentPage(hSheet), IDC_TEMP_DIR);
        ::PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    Command(ID_OPTIONS);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(shown.empty());
    DWORD dwType = 0;
    ReadRegRaw(key, "TempDir", &dwType);
    EXPECT_EQ(dwType, (DWORD)REG_SZ);
    EXPECT_EQ(ReadRegDword(key, "Openpdf"), 1);
    EXPECT_EQ(ReadRegString(key, "MarginLeft").rfind("0.5", 0), 0u) << ReadRegString(key, "MarginLeft");
    ::RegDeleteKeyValueA(HKEY_CURRENT_USER, key, "TempDir");
}

TEST_F(App, TheHelpFileIsACHMWithItsTopics) {
    MessageBoxRecorder boxes(IDOK);
    g_fileAnswer = WinPath(TW_HELP_CHM);
    Command(ID_OPEN_CHM_FILE);
    g_fileAnswer.clear();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(Tree().GetCount(), 3u);
    EXPECT_TRUE(Exists(std::string(OpenChmContents().GetFolder()) + "\\04stepbystep.htm"));
    EXPECT_TRUE(Exists(std::string(OpenChmContents().GetFolder()) + "\\06howto.htm"));
    Command(ID_CLOSE_CHM_FILE);
}

TEST_F(App, TheExtensionIsLookedForInTheFileNameOnly) {
    MessageBoxRecorder boxes(IDOK);
    g_pszChmPath = _strdup("C:\\a.b\\help");
    Command(ID_CONVERT_TO_PDF);
    Command(ID_EXPORT_WEB_PAGES);
    free(g_pszChmPath);
    g_pszChmPath = NULL;
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], "No chm file with .chm extension to convert to .pdf file.");
    EXPECT_EQ(boxes.texts[1], "No chm file with .chm extension to export to web folder.");
}

TEST_F(App, CommandsWaitWhileAConversionRuns) {
    MessageBoxRecorder boxes(IDOK);
    g_bConverting = TRUE;
    const UINT commands[] = {ID_OPEN_CHM_FILE, ID_CLOSE_CHM_FILE, ID_CONVERT_TO_PDF, ID_EXPORT_WEB_PAGES, ID_OPTIONS};
    for (UINT id : commands) Command(id);
    // Closing the main window now only stops the walk; the window closes
    // once the conversion has returned (its close waits in the queue, taken
    // out here so that this test's window stays).
    Frame()->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_TRUE(::IsWindow(Frame()->m_hWnd));
    EXPECT_FALSE(g_bConverting);
    Frame()->OnConversionEnded();
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, Frame()->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    Frame()->OnConversionEnded();
    EXPECT_FALSE(::PeekMessageA(&msg, Frame()->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "once only";
    ASSERT_EQ(boxes.texts.size(), 5u);
    for (const std::string& text : boxes.texts) EXPECT_EQ(text, "CHM to PDF convert in processing.");
}

TEST_F(App, OptionsAreStoredOnOKOnly) {
    const char* key = "Software\\KARVOLEN\\Tomewise\\Config";
    struct {
        const char* author;
        int button;
        const char* stored;
    } cases[] = {{"Stored Author", PSBTN_OK, "Stored Author"}, {"Dropped Author", PSBTN_CANCEL, "Stored Author"}};
    for (const auto& c : cases) {
        std::string shown;
        RECT firstPlace = {0, 0, 0, 0}, secondPlace = {1, 1, 1, 1};
        WhenSheetOpens("Options", [&](HWND hSheet) {
            HWND hPage = CurrentPage(hSheet);
            shown = ItemText(hPage, IDC_TEMP_DIR);
            ::SetDlgItemTextA(hPage, IDC_DOC_AUTHOR, c.author);
            // The second page shows where the first one was.
            ::GetWindowRect(hPage, &firstPlace);
            ::SendMessageA(hSheet, PSM_SETCURSEL, 1, 0);
            WhenSheetOpens("Options", [&](HWND hSheetAgain) {
                ::GetWindowRect(CurrentPage(hSheetAgain), &secondPlace);
                ::PostMessageA(hSheetAgain, PSM_PRESSBUTTON, c.button, 0);
            });
        });
        Command(ID_OPTIONS);
        EXPECT_FALSE(shown.empty());  // the temporary folder by default
        EXPECT_EQ(ReadRegString(key, "Author"), c.stored) << c.author;
        EXPECT_TRUE(::EqualRect(&firstPlace, &secondPlace));
    }
    // (the author would go into every PDF made later with this profile)
    ::RegDeleteKeyValueA(HKEY_CURRENT_USER, key, "Author");
}

// The menu bar shows the frame's menu; the window keeps no menu of its own.
TEST_F(App, TheMenuIsTheLibrarysMenuBar) {
    EXPECT_EQ(Frame()->GetMenu(), nullptr);
    CSPMenuBar& bar = Frame()->m_wndMenuBar;
    ASSERT_TRUE(::IsWindow(bar.m_hWnd));
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetDlgCtrlID(), (int)ID_MENU_BAR);
    std::vector<std::string> texts;
    for (int i = 0; i < bar.GetCount(); ++i)
        if (bar.GetButton(i)->IsKindOf(RUNTIME_CLASS(CSPToolbarMenuButton)) && bar.GetButton(i)->m_nID == 0 &&
            !bar.GetButton(i)->IsKindOf(RUNTIME_CLASS(CSPToolbarSystemMenuButton)))  // a maximised document's icon
            texts.push_back((LPCTSTR)bar.GetButton(i)->m_strText);
    EXPECT_EQ(texts, (std::vector<std::string>{"&File", "&Convert", "&View", "&Help"}));
    // Menu bar and toolbar in the top dock bar, the pane docked at the left
    // with its caption, beside the document windows.
    ASSERT_NE(bar.GetParentDockBar(), nullptr);
    EXPECT_EQ(bar.GetParentDockBar()->GetDockBarID(), (UINT)AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(Frame()->m_wndToolBar.GetParentDockBar(), nullptr);
    EXPECT_EQ(Frame()->m_wndToolBar.GetParentDockBar()->GetDockBarID(), (UINT)AFX_IDW_DOCKBAR_TOP);
    CContentsBar& pane = Frame()->m_wndContentsBar;
    EXPECT_TRUE(pane.IsKindOf(RUNTIME_CLASS(CSPDockingControlBar)));
    EXPECT_TRUE(pane.IsDocked());
    EXPECT_TRUE(pane.HasCaption());
    CString strCaption;
    pane.GetWindowText(strCaption);
    EXPECT_STREQ(strCaption, "CHM Contents");
    CRect rectPane, rectClient;
    pane.GetWindowRect(rectPane);
    CWnd::FromHandle(Frame()->m_hWndMDIClient)->GetWindowRect(rectClient);
    EXPECT_LT(rectPane.right, rectClient.left);
    EXPECT_EQ(rectPane.top, rectClient.top);
}

// The contents pane is a docking pane: it floats, is pinned away on its
// side and docks back at the left beside the document windows.
TEST_F(App, TheContentsPaneFloatsPinsAwayAndDocksBack) {
    CContentsBar& pane = Frame()->m_wndContentsBar;
    CWnd* pClient = CWnd::FromHandle(Frame()->m_hWndMDIClient);
    CRect rectFrame;
    Frame()->GetWindowRect(rectFrame);
    ASSERT_TRUE(pane.FloatControlBar(CRect(rectFrame.left + 300, rectFrame.top + 200, rectFrame.left + 500,
                                           rectFrame.top + 500)));
    PumpPending();
    EXPECT_TRUE(pane.IsFloating());
    EXPECT_TRUE(pane.IsWindowVisible());
    Frame()->DockControlBar(&pane, AFX_IDW_DOCKBAR_LEFT);
    Frame()->RecalcLayout();
    PumpPending();
    EXPECT_FALSE(pane.IsFloating());

    ASSERT_NE(pane.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, NULL, FALSE), nullptr);
    Frame()->RecalcLayout();
    PumpPending();
    EXPECT_TRUE(pane.IsAutoHideMode());
    CRect rectClient;
    pClient->GetWindowRect(rectClient);
    EXPECT_LT(rectClient.left - rectFrame.left, 60) << "the document windows take the pane's room";

    pane.SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, FALSE);
    Frame()->RecalcLayout();
    PumpPending();
    EXPECT_FALSE(pane.IsAutoHideMode());
    EXPECT_TRUE(pane.IsDocked());
    CRect rectPane;
    pane.GetWindowRect(rectPane);
    pClient->GetWindowRect(rectClient);
    EXPECT_LT(rectPane.right, rectClient.left);
    EXPECT_TRUE(pane.IsWindowVisible());
}

// A command's update, as a menu item would take it.
class CCheckUpdate : public CCmdUI {
public:
    explicit CCheckUpdate(UINT nID) {
        m_nID = nID;
        m_nIndex = 0;
        m_nIndexMax = 1;
    }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    int m_nCheck = -1;
};

// The items of the bars popup: Toolbar and &Workspace.
std::vector<UINT> PopupCommands(CSPPopupMenu* pPopup) {
    std::vector<UINT> ids;
    for (int i = 0; pPopup != NULL && i < pPopup->GetMenuItemCount(); ++i) ids.push_back(pPopup->GetMenuItem(i)->m_nID);
    return ids;
}

// A right click on a bar opens the bars popup at the mouse; View >
// "&Toolbars" opens the same items in place of its placeholder, but not
// while the toolbars are customised; "&Workspace" shows and hides the pane.
TEST_F(App, TheBarsPopupAndTheToolbarsPlaceholder) {
    const UINT uiPopupMsg = ::RegisterWindowMessageA("STOOLBAR_POPUPMENU");
    CRect rectBar;
    Frame()->m_wndToolBar.GetWindowRect(rectBar);
    const CPoint pt = rectBar.CenterPoint();
    Frame()->SendMessage(uiPopupMsg, 0, MAKELPARAM(pt.x, pt.y));
    PumpPending();
    CSPPopupMenu* pPopup = CSPPopupMenu::GetActiveMenu();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(PopupCommands(pPopup), (std::vector<UINT>{ID_VIEW_TOOLBAR_ITEM, ID_VIEW_WORKSPACE}));
    CRect rectPopup;
    pPopup->GetWindowRect(rectPopup);
    EXPECT_EQ(rectPopup.TopLeft(), pt);
    pPopup->SendMessage(WM_CLOSE);
    PumpPending();

    // The View menu's sub-menu with the placeholder, as the menu bar opens it.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    HMENU hToolbars = NULL;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString strText;
        menu.GetMenuString(i, strText, MF_BYPOSITION);
        if (strText == "&View") hToolbars = ::GetSubMenu(::GetSubMenu(menu.m_hMenu, i), 0);
    }
    ASSERT_NE(hToolbars, nullptr);
    for (BOOL bCustomizing : {TRUE, FALSE}) {
        g_bCustomizeMode = bCustomizing;
        CSPPopupMenu* pMenu = new CSPPopupMenu;
        pMenu->SetDestroyMenu(FALSE);
        ASSERT_TRUE(pMenu->Create(Frame(), pt.x, pt.y, hToolbars));
        EXPECT_EQ(Frame()->OnShowPopupMenu(pMenu), !bCustomizing);
        const std::vector<UINT> expected =
            bCustomizing ? std::vector<UINT>{ID_TOOLBARS_PLACEHOLDER}
                         : std::vector<UINT>{ID_VIEW_TOOLBAR_ITEM, ID_VIEW_WORKSPACE};
        EXPECT_EQ(PopupCommands(pMenu), expected);
        g_bCustomizeMode = FALSE;
        pMenu->SendMessage(WM_CLOSE);
        PumpPending();
    }
    menu.DestroyMenu();
    EXPECT_TRUE(Frame()->OnShowPopupMenu(NULL));

    // "&Workspace" carries the pane's visibility and toggles it.
    struct {
        BOOL bShown;
        int nCheck;
    } states[] = {{FALSE, 0}, {TRUE, 1}};
    for (const auto& st : states) {
        Command(ID_VIEW_WORKSPACE);
        EXPECT_EQ(Frame()->m_wndContentsBar.IsVisible(), st.bShown);
        CCheckUpdate check(ID_VIEW_WORKSPACE);
        check.DoUpdate(Frame(), FALSE);
        EXPECT_EQ(check.m_nCheck, st.nCheck);
    }
}

// Customize opens the modeless sheet over the frame in customise mode; a
// command of its Commands page dropped on the toolbar stays there after the
// sheet closes, and the mode ends with it.
TEST_F(App, CustomizeOpensTheSheetInCustomiseMode) {
    Command(ID_CUSTOMIZE);
    CSPToolbarCustomize* pSheet = g_pWndCustomize;
    ASSERT_NE(pSheet, nullptr);
    EXPECT_TRUE(CSPToolbarSharedState::IsCustomizeMode());
    Command(ID_CUSTOMIZE);
    EXPECT_EQ(pSheet, g_pWndCustomize) << "one sheet at a time";
    // The frame has a menu bar, so the Menu page is there; without a
    // keyboard, mouse or user-tools manager their pages are not.
    std::vector<std::string> pages;
    CTabCtrl* pTabs = pSheet->GetTabControl();
    ASSERT_NE(pTabs, nullptr);
    for (int i = 0; i < pTabs->GetItemCount(); ++i) {
        char szText[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        pTabs->GetItem(i, &item);
        pages.push_back(szText);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"Commands", "Toolbars", "Menu", "Options"}));

    CSPToolBar& bar = Frame()->m_wndToolBar;
    CObList* pAll = pSheet->GetCategoryButtons(pSheet->GetAllCommandsName());
    ASSERT_NE(pAll, nullptr);
    CSPToolbarButton* pAbout = NULL;
    for (POSITION pos = pAll->GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)pAll->GetNext(pos);
        if (pButton->m_nID == ID_APP_ABOUT) pAbout = pButton;
    }
    ASSERT_NE(pAbout, nullptr);
    COleDataSource source;
    pAbout->m_bDragFromCollection = TRUE;
    ASSERT_TRUE(pAbout->PrepareDrag(source));
    pAbout->m_bDragFromCollection = FALSE;
    const int nBefore = bar.GetCount();
    const CRect rectLast = bar.GetButton(nBefore - 1)->Rect();
    const CPoint ptDrop(rectLast.right + 2, rectLast.CenterPoint().y);
    const DROPEFFECT dwEffect = bar.OnDragEnter(source.GetDataObject(), 0, ptDrop);
    ASSERT_NE(dwEffect, (DROPEFFECT)DROPEFFECT_NONE);
    ASSERT_TRUE(bar.OnDrop(source.GetDataObject(), dwEffect, ptDrop));
    EXPECT_EQ(bar.GetCount(), nBefore + 1);

    CRect rectFrame;
    Frame()->GetWindowRect(rectFrame);
    pSheet->SetWindowPos(&CWnd::wndTop, rectFrame.left + 120, rectFrame.top + 90, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE);
    Frame()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    pSheet->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpPending();
    WriteScreenBitmap(rectFrame, (OutDir() + "\\customize-sheet.bmp").c_str());

    pSheet->SendMessage(WM_COMMAND, IDCANCEL);
    PumpPending();
    EXPECT_EQ(g_pWndCustomize, nullptr);
    EXPECT_FALSE(CSPToolbarSharedState::IsCustomizeMode());
    EXPECT_EQ(bar.GetItemID(nBefore), (UINT)ID_APP_ABOUT);
    bar.RemoveButton(nBefore);
    bar.AdjustLayout();
}

struct MainWindowSearch {
    DWORD dwProcessId;
    HWND hMain;
};
BOOL CALLBACK FindMainWindow(HWND hWnd, LPARAM lParam) {
    MainWindowSearch* pSearch = (MainWindowSearch*)lParam;
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    char szTitle[256] = "";
    ::GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
    if (dwProcessId != pSearch->dwProcessId || !::IsWindowVisible(hWnd) ||
        strncmp(szTitle, "Tomewise 1.1", 12) != 0)
        return TRUE;
    pSearch->hMain = hWnd;
    return FALSE;
}

// A new tomewise.exe with its main window shown; hMain NULL when none came.
struct RunningProgram {
    PROCESS_INFORMATION pi = {};
    HWND hMain = NULL;
    explicit RunningProgram(const std::string& args, bool bWaitForWindow = true) {
        std::string cmd = "\"" + WinPath(TW_TOMEWISE_EXE) + "\" " + args;
        STARTUPINFOA si = {sizeof(si)};
        if (!::CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return;
        MainWindowSearch search = {pi.dwProcessId, NULL};
        for (int i = 0; bWaitForWindow && i < 300 && search.hMain == NULL; ++i) {
            ::EnumWindows(FindMainWindow, (LPARAM)&search);
            if (search.hMain == NULL) ::Sleep(100);
        }
        hMain = search.hMain;
    }
    // Closes the main window (or ends a program that has none) and returns
    // the exit code.
    DWORD Close() {
        if (pi.hProcess == NULL) return 99;
        if (hMain != NULL) ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        DWORD code = 99;
        if (::WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
            ::TerminateProcess(pi.hProcess, 2);
            ::WaitForSingleObject(pi.hProcess, 10000);
        }
        ::GetExitCodeProcess(pi.hProcess, &code);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        pi = {};
        return code;
    }
    ~RunningProgram() {
        if (pi.hProcess != NULL) Close();
    }
};

struct ChildSearch {
    int nID;
    HWND hFound;
};
BOOL CALLBACK FindChildByID(HWND hWnd, LPARAM lParam) {
    ChildSearch* pSearch = (ChildSearch*)lParam;
    if (::GetDlgCtrlID(hWnd) != pSearch->nID) return TRUE;
    pSearch->hFound = hWnd;
    return FALSE;
}
HWND FindDescendant(HWND hParent, int nID) {
    ChildSearch search = {nID, NULL};
    ::EnumChildWindows(hParent, FindChildByID, (LPARAM)&search);
    return search.hFound;
}

// The user interface of one run comes back in the next: a button added to
// the toolbar, the toolbar docked at the bottom and the contents pane on the
// right, saved as the frame saves them when it closes, are there in a new
// tomewise.exe, which saves them again when it is closed, for the run after.
TEST_F(App, ACustomisedToolbarAndTheBarsPlacesSurviveARestart) {
    const char* settings = "Software\\KARVOLEN\\Tomewise\\Settings";
    DeleteRegTree(settings);
    CSPToolBar& bar = Frame()->m_wndToolBar;
    CContentsBar& pane = Frame()->m_wndContentsBar;
    const int nButtons = bar.GetCount();
    bar.InsertButton(new CSPToolbarButton(ID_APP_ABOUT, -1, _T("About")));
    bar.AdjustLayout();
    Frame()->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    Frame()->DockControlBar(&pane, AFX_IDW_DOCKBAR_RIGHT);
    Frame()->RecalcLayout();
    ASSERT_TRUE(theApp.SaveState(&Frame()->m_Impl));
    // This run goes back to its own bars.
    bar.RemoveButton(nButtons);
    bar.AdjustLayout();
    Frame()->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    Frame()->DockControlBar(&pane, AFX_IDW_DOCKBAR_LEFT);
    Frame()->RecalcLayout();

    for (int nRun = 1; nRun <= 2; ++nRun) {
        SCOPED_TRACE(nRun);
        RunningProgram run("");
        ASSERT_NE(run.hMain, nullptr);
        HWND hBar = FindDescendant(run.hMain, AFX_IDW_TOOLBAR);
        ASSERT_NE(hBar, nullptr);
        EXPECT_EQ(::SendMessageA(hBar, TB_BUTTONCOUNT, 0, 0), nButtons + 1);
        EXPECT_EQ(::GetDlgCtrlID(::GetParent(hBar)), AFX_IDW_DOCKBAR_BOTTOM);
        HWND hMenuBar = FindDescendant(run.hMain, ID_MENU_BAR);
        ASSERT_NE(hMenuBar, nullptr);
        EXPECT_EQ(::GetDlgCtrlID(::GetParent(hMenuBar)), AFX_IDW_DOCKBAR_TOP);
        EXPECT_TRUE(::IsWindowVisible(hMenuBar));
        HWND hPane = FindDescendant(run.hMain, ID_VIEW_WORKSPACE);
        HWND hClient = ::FindWindowExA(run.hMain, NULL, "MDIClient", NULL);
        ASSERT_NE(hPane, nullptr);
        ASSERT_NE(hClient, nullptr);
        EXPECT_TRUE(::IsWindowVisible(hPane));
        RECT rectPane, rectClient;
        ::GetWindowRect(hPane, &rectPane);
        ::GetWindowRect(hClient, &rectClient);
        EXPECT_GT(rectPane.left, rectClient.right);
        EXPECT_EQ(::GetAncestor(hPane, GA_ROOT), run.hMain) << "docked, not floating";
        EXPECT_EQ(run.Close(), 0u);
    }
    DeleteRegTree(settings);
}

// tomewise.exe itself: started with and without a file, one maximised
// document window and nothing extracted, closed by its main window, exit
// code 0; a start the shell command refuses ends at once with a non-zero
// code.
TEST(Program, ExitCodes) {
    const std::string chm = WinPath(TW_BASIC_CHM);
    char szTemp[MAX_PATH] = "";
    ::GetTempPathA(sizeof(szTemp), szTemp);
    const std::string extracted = WinPath(szTemp) + "\\basic.chm";
    DeleteFolderTree(extracted.c_str());
    struct {
        std::string args;
        bool bWindow;
        DWORD dwCode;
    } cases[] = {{"", true, 0}, {"\"" + chm + "\"", true, 0}, {"/Unregister", false, 1}};
    for (const auto& c : cases) {
        RunningProgram run(c.args, c.bWindow);
        ASSERT_NE(run.pi.hProcess, nullptr) << c.args;
        EXPECT_EQ(run.hMain != NULL, c.bWindow) << c.args;
        if (run.hMain != NULL) {
            // A file named on the command line loads nothing and names nothing.
            char szTitle[512] = "";
            ::GetWindowTextA(run.hMain, szTitle, sizeof(szTitle));
            EXPECT_STREQ(szTitle, "Tomewise 1.1") << c.args;
            HWND hClient = ::FindWindowExA(run.hMain, NULL, "MDIClient", NULL);
            ASSERT_NE(hClient, nullptr) << c.args;
            HWND hChild = ::GetWindow(hClient, GW_CHILD);
            ASSERT_NE(hChild, nullptr) << c.args;
            EXPECT_EQ(::GetWindow(hChild, GW_HWNDNEXT), nullptr) << c.args;
            EXPECT_TRUE(::IsZoomed(hChild)) << c.args;
            EXPECT_FALSE(Exists(extracted)) << c.args;
        }
        EXPECT_EQ(run.Close(), c.dwCode) << c.args;
    }
}


// Alt+F4 typed while the tree has the focus asks the main window to close,
// as from any other control. The request is taken from the queue here and
// not carried out: the fixture's frame serves the other tests.
HWND g_hCloseTarget = NULL;
int g_nCloseRequests = 0;
LRESULT CALLBACK TakeCloseRequests(int nCode, WPARAM wParam, LPARAM lParam) {
    MSG* pMsg = reinterpret_cast<MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pMsg->message == WM_SYSCOMMAND &&
        (pMsg->wParam & 0xFFF0) == SC_CLOSE && pMsg->hwnd == g_hCloseTarget) {
        g_nCloseRequests++;
        pMsg->message = WM_NULL;
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

// Pumps plainly until the condition holds, for at most about two seconds.
template <class Condition>
bool PumpPendingUntil(Condition condition) {
    for (int i = 0; i < 200; i++) {
        PumpPending();
        if (condition()) return true;
        ::Sleep(10);
    }
    return false;
}

TEST_F(App, AltF4InTheTreeAsksTheMainWindowToClose) {
    MessageBoxRecorder boxes(IDOK);
    OpenBasic(boxes);
    bool bFront = false;
    for (int i = 0; i < 5 && !bFront; i++) {
        ::SetForegroundWindow(Frame()->m_hWnd);
        bFront = PumpPendingUntil([] { return ::GetForegroundWindow() == Frame()->m_hWnd; });
    }
    ASSERT_TRUE(bFront);
    Frame()->m_wndContentsBar.SetFocus();
    ASSERT_EQ(::GetFocus(), Tree().m_hWnd);
    g_hCloseTarget = Frame()->m_hWnd;
    g_nCloseRequests = 0;
    HHOOK hHook = ::SetWindowsHookEx(WH_GETMESSAGE, TakeCloseRequests, NULL, ::GetCurrentThreadId());
    ASSERT_NE(hHook, nullptr);
    bool bAsked = false;
    for (int i = 0; i < 3 && !bAsked; i++) {
        INPUT keys[4] = {};
        const WORD vks[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
        for (int k = 0; k < 4; k++) {
            keys[k].type = INPUT_KEYBOARD;
            keys[k].ki.wVk = vks[k];
            keys[k].ki.dwFlags = k >= 2 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(4, keys, sizeof(INPUT));
        bAsked = PumpPendingUntil([] { return g_nCloseRequests > 0; });
    }
    ::UnhookWindowsHookEx(hHook);
    EXPECT_TRUE(bAsked);
    EXPECT_TRUE(::IsWindow(Frame()->m_hWnd));
    Command(ID_CLOSE_CHM_FILE);
}

}  // namespace
