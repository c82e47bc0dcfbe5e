// TomewiseView.cpp - the page view and the CHM commands.
#include "TomewiseView.h"

#include <stdlib.h>

#include <string>

#include "AnalyzeDlg.h"
#include "ContentsModel.h"
#include "ConvertProgress.h"
#include "ChmExtract.h"
#include "ContentsBar.h"
#include "ConvertProgressDlg.h"
#include "GeckoHost.h"
#include "MainFrm.h"
#include "MergeHhc.h"
#include "OptionSheets.h"
#include "ShellFiles.h"
#include "TomewiseApp.h"
#include "TomewiseResource.h"
#include "afxfile.h"
#include "afxsyscalls.h"

char* g_pszChmPath = NULL;
extern CGeckoHost* g_pGeckoHost;

int CTomewiseView::s_nConvertDepth = 0;
int CTomewiseView::s_nExtractDepth = 0;

namespace {

const char kConvertRunning[] = "CHM to PDF convert in processing.";
const char kNoChmOpen[] = "No chm file opened, please open a chm file first.";
const char kExtractRunning[] = "A CHM file is being extracted, please wait until it is done.";

void FreeChmPath() {
    free(g_pszChmPath);
    g_pszChmPath = NULL;
}

// Empties the contents of the open CHM, and so the tree that shows them.
void ClearContents() { OpenChmContents().Clear(); }

// Removes a folder and what it holds while the windows keep taking their
// messages: an extraction folder holds thousands of files.
BOOL DeleteFolderTreeTakingMessages(LPCTSTR lpszFolder) {
    BOOL bRemoved = FALSE;
    const std::string folder(lpszFolder);
    WorkWhileTakingMessages([&]() { bRemoved = DeleteFolderTree(folder.c_str()); });
    return bRemoved;
}

// Every page view: after the CHM closes, none shows a page of its folder.
void BlankPageViews() {
    for (POSITION posTemplate = theApp.GetFirstDocTemplatePosition(); posTemplate != NULL;) {
        CDocTemplate* pTemplate = theApp.GetNextDocTemplate(posTemplate);
        for (POSITION posDoc = pTemplate->GetFirstDocPosition(); posDoc != NULL;) {
            CDocument* pDoc = pTemplate->GetNextDoc(posDoc);
            for (POSITION posView = pDoc->GetFirstViewPosition(); posView != NULL;) {
                CTomewiseView* pView = DYNAMIC_DOWNCAST(CTomewiseView, pDoc->GetNextView(posView));
                if (pView != NULL && pView->GetLocationURL() != _T("about:blank")) pView->Navigate2(_T("about:blank"));
            }
        }
    }
}

// The viewer's window ends the thread's message loop when it closes, once
// its control has been asked to extract a CHM in this process (Open CHM File
// does that): the program would end with it, without saving its layout or
// removing its extraction folder. Its window procedure is wrapped, and the
// quit request it leaves is taken back while the main window is up.
const char kHelpWindowProc[] = "TomewiseHelpWindowProc";

LRESULT CALLBACK HelpWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(reinterpret_cast<LONG_PTR>(::GetPropA(hWnd, kHelpWindowProc)));
    if (pfnOld == NULL) return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOld));
        ::RemovePropA(hWnd, kHelpWindowProc);
    }
    const LRESULT lResult = ::CallWindowProcW(pfnOld, hWnd, nMsg, wParam, lParam);
    CWnd* pMain = AfxGetMainWnd();
    if ((nMsg == WM_DESTROY || nMsg == WM_NCDESTROY) && pMain != NULL && ::IsWindow(pMain->m_hWnd)) {
        MSG msg;
        ::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    return lResult;
}

void WrapHelpWindow(HWND hWnd) {
    if (hWnd == NULL || !::IsWindow(hWnd) || ::GetPropA(hWnd, kHelpWindowProc) != NULL) return;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid != ::GetCurrentProcessId()) return;
    LONG_PTR pfnOld = ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    if (pfnOld == 0 || !::SetPropA(hWnd, kHelpWindowProc, reinterpret_cast<HANDLE>(pfnOld))) return;
    ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HelpWindowProc));
}

// The files behind the opened CHM could not all be written: the engine has
// said why and removed its folder; the CHM is closed.
void CloseChmAfterFailedExtraction() {
    CTomewiseView* pView = GetContentsView();
    if (pView != NULL) pView->Navigate2(_T("about:blank"));
    OpenChmContents().ClearFolder();
    FreeChmPath();
    UpdateMainTitle();
    ClearContents();
}

}  // namespace

IMPLEMENT_DYNCREATE(CTomewiseView, CHtmlView)

BEGIN_MESSAGE_MAP(CTomewiseView, CHtmlView)
    ON_COMMAND(ID_OPEN_CHM_FILE, OnOpenChmFile)
    ON_COMMAND(ID_CLOSE_CHM_FILE, OnCloseChmFile)
    ON_COMMAND(ID_CONVERT_TO_PDF, OnConvertToPdf)
    ON_COMMAND(ID_EXPORT_WEB_PAGES, OnExportWebPages)
    ON_COMMAND(ID_OPTIONS, OnOptions)
    ON_COMMAND(ID_HELP_CONTENT, OnHelpContent)
    ON_COMMAND(ID_HELP_GETTING_STARTED, OnHelpGettingStarted)
    ON_COMMAND(ID_HELP_FAQ, OnHelpFaq)
    ON_COMMAND(ID_FILE_PRINT, CHtmlView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CHtmlView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

// The CHM path is the application's: a view made later (a document window
// opened again) must not close the CHM the others show.
CTomewiseView::CTomewiseView() {}

CTomewiseView::~CTomewiseView() {
    CloseChm();
    FreeChmPath();
}

void CTomewiseView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CHtmlView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    CMainFrame* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    if (pFrame != NULL && pFrame->m_wndContentsBar.GetSafeHwnd() != NULL) pFrame->m_wndContentsBar.SetFocus();
}

BOOL CTomewiseView::RefuseWhileConverting() {
    if (g_bConverting || s_nConvertDepth > 0) {
        AfxMessageBox(kConvertRunning);
        return TRUE;
    }
    if (s_nExtractDepth > 0) {
        AfxMessageBox(kExtractRunning);
        return TRUE;
    }
    return FALSE;
}

namespace {

// Counts a command that pumps messages while it extracts or loads; when it
// ends, a close of the main window asked for meanwhile is carried out.
class CExtractScope {
public:
    CExtractScope() { ++CTomewiseView::s_nExtractDepth; }
    ~CExtractScope() {
        --CTomewiseView::s_nExtractDepth;
        CMainFrame* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
        if (pFrame != NULL && pFrame->GetSafeHwnd() != NULL) pFrame->OnLongCommandEnded();
    }
};

}  // namespace

// --- open and close ---------------------------------------------------------------------

void CTomewiseView::OnOpenChmFile() {
    if (g_pGeckoHost == NULL) g_pGeckoHost = new CGeckoHost;
    if (RefuseWhileConverting()) return;

    char szName[2048];
    memset(szName, 0, sizeof(szName));
    // Owned by the main window: while it is open the main window takes no
    // input, so no second Open dialog can start.
    CWnd* pMain = AfxGetMainWnd();
    HWND hOwner = pMain != NULL ? pMain->m_hWnd : NULL;
    if (!ShowFileDialog(hOwner, "*.chm", "Microsoft Html Help File(*.chm)\0\0", "Open CHM File", szName, 0) ||
        szName[0] == 0)
        return;
    CExtractScope busy;

    CTomewiseView* pView = GetContentsView();
    if (pView != NULL) pView->Navigate2(_T("about:blank"));

    // The dialog is owned by the main window, so that it stays in front of
    // it. It is up before the folder of the CHM open before goes: removing
    // thousands of files can take seconds. That removal, the extraction and
    // the loading take messages, so it paints and its bar moves meanwhile.
    CAnalyzeDlg* pAnalyze = new CAnalyzeDlg;
    pAnalyze->m_nSteps = CAnalyzeDlg::StepsForFile(szName);
    if (pAnalyze->Create(pMain)) {
        pAnalyze->ShowWindow(SW_SHOW);
        pAnalyze->UpdateWindow();
    }

    CloseChm(TRUE);
    FreeChmPath();
    g_pszChmPath = _strdup(szName);
    // A failed open leaves no CHM open: nothing to convert or export.
    auto fail = [&](LPCTSTR lpszMessage) {
        if (lpszMessage != NULL) AfxMessageBox(lpszMessage);
        FreeChmPath();
        UpdateMainTitle();
        pAnalyze->DestroyWindow();
        delete pAnalyze;
    };

    ClearContents();
    const char* pszOldFolder = OpenChmContents().GetFolder();
    if (*pszOldFolder != 0 && !DeleteFolderTree(pszOldFolder) && ::GetFileAttributes(pszOldFolder) != INVALID_FILE_ATTRIBUTES) {
        fail("Failed to remove old temp folder, Chm opening process failed.");
        return;
    }
    OpenChmContents().ClearFolder();

    std::string folder = (LPCTSTR)theApp.GetProfileString(_T("Config"), _T("TempDir"), _T(""));
    if (folder.empty()) {
        char szTemp[MAX_PATH + 1];
        DWORD n = ::GetTempPath(sizeof(szTemp), szTemp);
        folder.assign(szTemp, n <= MAX_PATH ? n : 0);
    }
    for (char& c : folder)
        if (c == '/') c = '\\';
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    folder += (LPCTSTR)PathFileName(g_pszChmPath);
    if (folder.size() >= CContentsModel::kMaxFolder) {
        fail("The temporary folder path is too long, Chm opening process failed.\r\n"
             "You should change the temp folder location.(in menu->Convert->Options).");
        return;
    }
    DeleteFolderTreeTakingMessages(folder.c_str());
    // The contents files are written first; the other files follow behind
    // while the contents load and after the command has ended (a page is
    // waited for when it is shown, the whole folder before a conversion or
    // an export). A failed extraction removes what it wrote itself.
    SetExtractionFailedHandler(&CloseChmAfterFailedExtraction);
    if (!StartChmExtraction(g_pszChmPath, folder.c_str())) {
        fail(NULL);
        return;
    }
    OpenChmContents().SetFolder(folder.c_str());
    ClearContents();

    CStringList list(10);
    CFileFind finder;
    BOOL bMore = finder.FindFile((folder + "\\*.hhc").c_str());
    while (bMore) {
        bMore = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory()) continue;
        list.AddTail(finder.GetFilePath());
    }
    finder.Close();
    if (list.GetCount() > 1) MergeHhcFiles(list, OpenChmContents().GetFolder());
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        CString strPath = list.GetNext(pos);
        g_pGeckoHost->LoadContents(strPath, OpenChmContents());
    }
    // Damaged data found meanwhile fails the open as before: the folder is
    // gone and the message shown.
    if (!CheckChmExtraction()) {
        ClearContents();
        OpenChmContents().ClearFolder();
        fail(NULL);
        return;
    }
    theApp.AddToRecentFileList(g_pszChmPath);
    UpdateMainTitle();
    pAnalyze->DestroyWindow();
    delete pAnalyze;
}

void CTomewiseView::OnCloseChmFile() {
    if (RefuseWhileConverting()) return;
    CloseChm();
    // The page shown lives in the folder just removed: its links lead
    // nowhere now.
    BlankPageViews();
}

void CTomewiseView::CloseChm(BOOL bTakeMessages) {
    // Files still being written stop before their folder goes.
    CancelExtraction();
    if (OpenChmContents().HasFolder() && g_pszChmPath != NULL && *g_pszChmPath != 0) {
        std::string folder = std::string(OpenChmContents().GetFolder()) + "\\";
        // While messages are taken the tree offers no page of the folder
        // that is going.
        if (bTakeMessages) {
            ClearContents();
            DeleteFolderTreeTakingMessages(folder.c_str());
        } else {
            DeleteFolderTree(folder.c_str());
        }
        FreeChmPath();
        OpenChmContents().ClearFolder();
    }
    UpdateMainTitle();
    ClearContents();
}

// --- convert and export -----------------------------------------------------------------

BOOL CTomewiseView::CheckChmForCommand(LPCTSTR lpszNoExtension) {
    if (g_pszChmPath == NULL || *g_pszChmPath == 0) {
        AfxMessageBox(kNoChmOpen);
        return FALSE;
    }
    if (PathFileName(g_pszChmPath).Find('.') < 0) {
        AfxMessageBox(lpszNoExtension);
        return FALSE;
    }
    return TRUE;
}

void CTomewiseView::OnConvertToPdf() {
    if (RefuseWhileConverting()) return;
    if (!CheckChmForCommand("No chm file with .chm extension to convert to .pdf file.")) return;
    // The extension is that of the file name, never a dot of a folder.
    CString strChm = g_pszChmPath;
    int nDot = strChm.ReverseFind('.');
    CString strPdf = strChm.Left(nDot) + ".pdf";

    CSaveToPdfSheet* pSheet = new CSaveToPdfSheet;
    pSheet->m_pageDocInfo.m_strFileName = strPdf;
    if (pSheet->DoModal() != IDOK || pSheet->m_pageDocInfo.m_strFileName.IsEmpty()) {
        delete pSheet;
        return;
    }
    // The conversion reads the whole folder: the files still being written
    // come first. When they cannot be, the CHM is closed and nothing is
    // converted.
    {
        CExtractScope busy;
        if (!WaitForExtraction() || g_pszChmPath == NULL) {
            delete pSheet;
            return;
        }
    }
    // The view is blank while the conversion runs, and shows the page it
    // showed before once it has ended, however it ended.
    CTomewiseView* pView = GetContentsView();
    CString strShown;
    CPoint ptShown(0, 0);
    if (pView != NULL) {
        strShown = pView->GetLocationURL();
        ptShown = pView->GetScrollPosition();
        pView->Navigate2(_T("about:blank"));
    }
    if (g_pGeckoHost == NULL) g_pGeckoHost = new CGeckoHost;

    ++s_nConvertDepth;
    g_pGeckoHost->ConvertToPdf(&OpenChmContents(), strChm, pSheet->m_pageDocInfo.m_strFileName, pSheet->m_pSettings);
    --s_nConvertDepth;

    delete pSheet;
    g_bConverting = FALSE;
    if (g_pConvertProgress != NULL) {
        delete g_pConvertProgress;
        g_pConvertProgress = NULL;
    }
    pView = GetContentsView();
    if (pView != NULL && !strShown.IsEmpty() && strShown != _T("about:blank")) {
        pView->Navigate2(strShown);
        pView->ScrollToPosition(ptShown);
    }
    AfxMessageBox("CHM to PDF process closed.");
    CMainFrame* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    if (pFrame != NULL) pFrame->OnConversionEnded();
}

void CTomewiseView::OnExportWebPages() {
    if (RefuseWhileConverting()) return;
    if (!CheckChmForCommand("No chm file with .chm extension to export to web folder.")) return;
    CFolderPicker* pPicker = new CFolderPicker;
    pPicker->m_strInitial = m_strLastExportFolder.IsEmpty() ? CString("C:") : m_strLastExportFolder;
    pPicker->m_strTitle = "Set Export Folder";
    CWnd* pMain = AfxGetMainWnd();
    if (pPicker->Browse(pMain != NULL ? pMain->m_hWnd : NULL)) {
        m_strLastExportFolder = pPicker->m_strResult;
        CString strChm = g_pszChmPath;
        // A drive's root comes as "C:\": one separator before the name.
        CString strFolder = pPicker->m_strResult;
        strFolder.TrimRight("\\/");
        CString strTarget = strFolder + "\\" + PathFileName(strChm) + "\\";
        CExtractScope busy;
        // One extraction at a time: the opened CHM's is finished first.
        if (WaitForExtraction() && g_pszChmPath != NULL && DecompileChm(strChm, strTarget, 1)) {
            CString strMessage;
            strMessage.Format("%s has been exported to %s.", (LPCTSTR)strChm, (LPCTSTR)strTarget);
            AfxMessageBox(strMessage);
        }
    }
    delete pPicker;
}

void CTomewiseView::OnOptions() {
    if (RefuseWhileConverting()) return;
    COptionsSheet* pSheet = new COptionsSheet;
    pSheet->DoModal();
    delete pSheet;
}

void CTomewiseView::OnConvertProgress(int nKind, LPCTSTR lpszText) {
    if (nKind == 0) {
        CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
        if (pFrame != NULL) pFrame->SetMessageText(lpszText);
    } else if (nKind == 1) {
        CConvertProgressDlg::Report();
    }
}

// --- help ----------------------------------------------------------------------------

CString CTomewiseView::HelpAddress(LPCTSTR lpszTopic) {
    // Beside the program, whatever the current folder: the file dialogs
    // move that.
    char szModule[MAX_PATH * 2];
    DWORD n = ::GetModuleFileName(NULL, szModule, sizeof(szModule));
    CString strAddress = n > 0 && n < sizeof(szModule) ? CString(szModule) : CString();
    strAddress = strAddress.Left(strAddress.ReverseFind('\\') + 1) + "tomewise.chm";
    if (lpszTopic != NULL && *lpszTopic != 0) strAddress += CString("::/") + lpszTopic;
    return strAddress;
}

void CTomewiseView::ShowHelp(LPCTSTR lpszTopic) {
    WrapHelpWindow(AfxGetSystemCalls().pfnHtmlHelp(NULL, HelpAddress(lpszTopic), 0 /* HH_DISPLAY_TOPIC */, 0));
}

void CTomewiseView::OnHelpContent() { ShowHelp(NULL); }
void CTomewiseView::OnHelpGettingStarted() { ShowHelp("04stepbystep.htm"); }
void CTomewiseView::OnHelpFaq() { ShowHelp("06howto.htm"); }
