#include "ChmExtract.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "ChmUnpack.h"
#include "PdfJob.h"
#include "nsFileURL.h"
#include "sync/locks.h"
#include "afxsyscalls.h"
#include "afxwin.h"
#include "gdi/gdi_host.h"
#include "text/code_page.h"

namespace {

const char* g_pszControlModule = "hhctrl.ocx";
const char* g_pszControlExport = "doWinMain";

typedef int(WINAPI* DoWinMainProc)(HINSTANCE hInstance, LPSTR lpszCmdLine);

const char kExistsOpen[] =
    "Failed: The file %s already exists, a folder with same name %s\r\ncan not be created. "
    "You should change the temp folder location.(in menu->Convert->Options).";
const char kExistsExport[] =
    "Failed: The file %s already exists, a folder with same name %s\r\ncan not be created. "
    "You can not export chm file to a folder with the same chm file inside.";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The target without trailing separators ("C:\out\x.chm\" -> "C:\out\x.chm"),
// so that the existence test matches the folder and a quoted argument does
// not end in \".
CString WithoutTrailingSeparators(const char* path) {
    CString str(path);
    int n = str.GetLength();
    while (n > 1 && IsSeparator(str[n - 1]) && str[n - 2] != ':') --n;
    return str.Left(n);
}

std::filesystem::path AnsiPath(const char* path) { return std::filesystem::path(tw::text::ToWide(path, CP_ACP)); }

// "12.5 MB (13,107,200 bytes)": the rounded size a user reads, and the exact
// one that shows how far apart two sizes are.
CString FormatByteSize(ULONGLONG bytes) {
    std::string exact = std::to_string(bytes);
    for (size_t at = exact.size(); at > 3; at -= 3) exact.insert(at - 3, 1, ',');
    if (bytes < 1024) return CString((exact + " bytes").c_str());
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.1f %s", value, units[unit]);
    return CString((std::string(rounded) + " (" + exact + " bytes)").c_str());
}

void ExtractionFailed(const char* chmPath, const char* targetFolder, const CString& reason) {
    CString strMessage;
    strMessage.Format("Failed: %s could not be extracted to %s.\r\n%s", chmPath, targetFolder,
                      static_cast<const char*>(reason));
    AfxMessageBox(strMessage, MB_OK, 0);
}

DWORD WINAPI RunWork(LPVOID param) {
    // The thread has COM of its own for a control that reads through it.
    const HRESULT hrCom = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        (*static_cast<std::function<void()>*>(param))();
    } catch (...) {
    }
    if (SUCCEEDED(hrCom)) ::CoUninitialize();
    return 0;
}

// Waits until one of the handles is signalled, taking the thread's messages
// meanwhile, so that its windows paint and their timers tick (an extraction
// takes seconds for a large CHM). The application sees each message first,
// as in its own loop: its shortcuts and menu-bar keys work meanwhile (left
// to the window's default handling, F10 or Alt would put the main window
// into its menu mode). A WM_QUIT taken is posted again afterwards.
void WaitTakingMessages(const HANDLE* handles, DWORD count) {
    bool bQuit = false;
    int nQuitCode = 0;
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                bQuit = true;
                nQuitCode = static_cast<int>(msg.wParam);
                continue;
            }
            CWinThread* pThread = AfxGetThread();
            if (pThread != NULL && pThread->PreTranslateMessage(&msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        DWORD got = ::MsgWaitForMultipleObjectsEx(count, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (got < WAIT_OBJECT_0 + count || got == WAIT_FAILED) break;
    }
    if (bQuit) ::PostQuitMessage(nQuitCode);
}

}  // namespace

// Does `work` on a thread of its own while this thread keeps taking its
// messages.
void WorkWhileTakingMessages(std::function<void()> work) {
    HANDLE hThread = ::CreateThread(nullptr, 0, RunWork, &work, 0, nullptr);
    if (!hThread) {
        work();
        return;
    }
    WaitTakingMessages(&hThread, 1);
    ::CloseHandle(hThread);
}

namespace {

// Removes what a failed extraction wrote: the target did not exist before.
void RemovePartialTarget(const CString& strTarget) {
    std::error_code ec;
    std::filesystem::remove_all(AnsiPath(strTarget), ec);
}

}  // namespace

ULONGLONG FreeSpaceOfVolume(const char* path) {
    if (!path || !*path) return ~0ull;
    CString strFolder(path);
    for (;;) {
        ULARGE_INTEGER available;
        if (AfxGetSystemCalls().pfnGetDiskFreeSpaceEx(strFolder, &available, nullptr, nullptr))
            return available.QuadPart;
        // Not there yet: ask the folder above it.
        int n = strFolder.GetLength();
        while (n > 0 && IsSeparator(strFolder[n - 1])) --n;
        while (n > 0 && !IsSeparator(strFolder[n - 1])) --n;
        if (n == 0 || strFolder.Left(n) == strFolder) return ~0ull;
        strFolder = strFolder.Left(n);
    }
}

void ReplaceChar(char* str, char from, char to) {
    if (!str) return;
    for (; *str; ++str)
        if (*str == from) *str = to;
}

COwnedObList::~COwnedObList() {
    while (!IsEmpty()) delete RemoveHead();
}

void SetHtmlHelpControlForTest(const char* module, const char* exportName) {
    g_pszControlModule = module ? module : "hhctrl.ocx";
    g_pszControlExport = exportName ? exportName : "doWinMain";
}

namespace {

// What the checks before an extraction hand on to it: the CHM read and
// checked, the HTML Help control loaded, its command line.
struct CPreparedExtraction {
    CString strChm;
    CString strFolder;  // as the caller gave it, for messages
    CString strTarget;  // without trailing separators
    std::filesystem::path target;
    std::unique_ptr<chm::ChmArchive> archive;
    size_t files = 0;  // the files the CHM declares
    HMODULE hControl = nullptr;
    DoWinMainProc pfnDoWinMain = nullptr;
    std::string cmdLine;

    ~CPreparedExtraction() {
        if (hControl) ::FreeLibrary(hControl);
    }
    // The control's result says nothing (and some controls ignore
    // -decompile altogether): the folder is compared with the CHM's own
    // listing afterwards and every entry not there is extracted. New files
    // are created through the folder's exact spelling where the system has
    // one, which spares Wine a scan of the folder for each of them.
    chm::UnpackResult Run(chm::ExtractOptions options) {
        std::vector<char> line(cmdLine.begin(), cmdLine.end());
        line.push_back(0);
        pfnDoWinMain(::GetModuleHandleA(NULL), line.data());
        options.exactTarget = chm::ExactSpelling(target);
        return chm::ExtractMissing(*archive, target, options);
    }
};

// Steps 1 to 4 of an extraction: FALSE after the message that says why it
// cannot be made, with nothing written.
BOOL PrepareExtraction(const char* chmPath, const char* targetFolder, int mode, CPreparedExtraction& prepared) {
    // 1. Nothing may exist at the target yet, whatever its trailing separators.
    CString strTarget = WithoutTrailingSeparators(targetFolder);
    {
        CFileFind finder;
        if (finder.FindFile(strTarget)) {
            finder.Close();
            CString strMessage;
            strMessage.Format(mode == 0 ? kExistsOpen : kExistsExport, targetFolder, targetFolder);
            AfxMessageBox(strMessage, MB_OK, 0);
            return FALSE;
        }
    }

    // Before anything is written: the CHM must read, its names must stay in
    // the target, and what its directory declares must fit on the volume (a
    // small CHM can declare terabytes).
    chm::ExtractionPlan plan = chm::PlanExtraction(AnsiPath(chmPath), prepared.archive);
    if (!plan.ok) {
        ExtractionFailed(chmPath, targetFolder, plan.message.c_str());
        return FALSE;
    }
    ULONGLONG freeBytes = FreeSpaceOfVolume(strTarget);
    if (plan.bytes > freeBytes) {
        CString strReason;
        strReason.Format("Its files need %s, but only %s are free on the target drive.",
                         static_cast<const char*>(FormatByteSize(plan.bytes)),
                         static_cast<const char*>(FormatByteSize(freeBytes)));
        ExtractionFailed(chmPath, targetFolder, strReason);
        return FALSE;
    }

    // 2.-3. The HTML Help control and its entry point.
    prepared.hControl = AfxGetSystemCalls().pfnLoadLibrary(g_pszControlModule);
    if (!prepared.hControl) {
        AfxMessageBox("Error load hhctrl.ocx.", MB_OK, 0);
        return FALSE;
    }
    prepared.pfnDoWinMain =
        reinterpret_cast<DoWinMainProc>(::GetProcAddress(prepared.hControl, g_pszControlExport));
    if (!prepared.pfnDoWinMain) {
        AfxMessageBox("Error get process.", MB_OK, 0);
        return FALSE;
    }

    // 4. "-decompile <target> <chm>", each path quoted: temporary folders
    // under user profiles hold blanks.
    prepared.cmdLine = std::string("-decompile \"") + static_cast<const char*>(strTarget) + "\" \"" + chmPath + "\"";
    prepared.files = plan.files;
    prepared.strChm = chmPath;
    prepared.strFolder = targetFolder;
    prepared.strTarget = strTarget;
    prepared.target = AnsiPath(strTarget);
    return TRUE;
}

}  // namespace

int DecompileChm(const char* chmPath, const char* targetFolder, int mode) {
    if (!chmPath || !targetFolder) return 0;
    CPreparedExtraction prepared;
    if (!PrepareExtraction(chmPath, targetFolder, mode, prepared)) return 0;

    // On a thread of its own, with the caller's windows kept alive.
    chm::UnpackResult result;
    result.message = "The extraction did not run.";
    WorkWhileTakingMessages([&]() { result = prepared.Run(chm::ExtractOptions()); });
    if (!result.ok) {
        // No half-written folder stays behind.
        RemovePartialTarget(prepared.strTarget);
        ExtractionFailed(chmPath, targetFolder, result.message.c_str());
        return 0;
    }
    return 1;
}

// --- the extraction behind an opened CHM -----------------------------------------------

namespace {

// The one extraction that runs behind the opened CHM. Its thread writes the
// files (the contents files first, files waited for by WaitForExtractedFile
// next, then the rest in order); a second thread decodes every entry once
// more, to find damaged data before the opening ends. The extraction's
// thread ends by posting kEnded to the window `hNotify` of the
// user-interface thread, which then finishes the extraction
// (FinishExtraction) unless the opening is still under way (the opening
// finishes it itself). The object is shared with the threads that wait for
// a file (the page view's, the PDF Utility's).
struct CBackgroundExtraction {
    CPreparedExtraction prepared;
    std::string folderUtf8;  // the target, to tell the files of the folder
    HWND hNotify = nullptr;
    HANDLE hThread = nullptr;
    HANDLE hCheckThread = nullptr;
    HANDLE hFirstWritten = nullptr;  // set once the contents files are written, or the extraction ended
    bool opening = true;             // between StartChmExtraction and CheckChmExtraction
    std::atomic<bool> cancel{false};

    tw::Mutex mutex;
    tw::Condition changed;                 // a file in place, or the end
    std::deque<std::string> wanted;        // folded paths waited for, not yet handed to the extraction
    std::unordered_set<std::string> done;  // folded paths in place
    bool ended = false;
    chm::UnpackResult result;
    std::string checkMessage;  // the check's message; empty when the data is sound

    ~CBackgroundExtraction() {
        for (HANDLE h : {hThread, hCheckThread, hFirstWritten})
            if (h) ::CloseHandle(h);
    }
    // Waits for both threads (the caller has ended or stopped them) and
    // removes the window; on the user-interface thread.
    void Join() {
        if (hThread) ::WaitForSingleObject(hThread, INFINITE);
        cancel = true;  // the check is of no use any more
        if (hCheckThread) ::WaitForSingleObject(hCheckThread, INFINITE);
        if (hNotify) ::DestroyWindow(hNotify);
        hNotify = nullptr;
    }
    bool Ended() {
        std::lock_guard<tw::Mutex> lock(mutex);
        return ended;
    }
    bool Failed() {
        std::lock_guard<tw::Mutex> lock(mutex);
        return ended && !result.ok;
    }
};

std::atomic<HANDLE> g_hPauseForTest{nullptr};
tw::Mutex g_runningLock;  // guards g_running: the waiting threads read it
std::shared_ptr<CBackgroundExtraction> g_running;
BOOL g_bLastExtractionOk = TRUE;
void (*g_pfnExtractionFailed)() = nullptr;

std::shared_ptr<CBackgroundExtraction> Running() {
    std::lock_guard<tw::Mutex> lock(g_runningLock);
    return g_running;
}

void SetRunning(std::shared_ptr<CBackgroundExtraction> x) {
    std::lock_guard<tw::Mutex> lock(g_runningLock);
    g_running = std::move(x);
}

// Help files of up to this many files are extracted in full before the
// opening ends: the rest of them takes no longer than the contents take to
// load.
const size_t kFilesWrittenBeforeOpened = 64;

const UINT kEnded = WM_APP + 1;
const char kNotifyClass[] = "TomewiseExtractionEnded";

BOOL FinishExtraction(bool notify);

LRESULT CALLBACK NotifyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kEnded) {
        std::shared_ptr<CBackgroundExtraction> x = Running();
        if (x && x->hNotify == hWnd && !x->opening && x->Ended()) FinishExtraction(true);
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND CreateNotifyWindow() {
    static ATOM s_atom = 0;
    if (!s_atom) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = NotifyProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.lpszClassName = kNotifyClass;
        s_atom = ::RegisterClassA(&wc);
    }
    return ::CreateWindowA(kNotifyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, ::GetModuleHandleA(NULL), NULL);
}

// Whether the entry is a contents file of the top folder, which the opening loads.
bool IsTopContentsFile(const chm::ChmEntry& e) {
    const std::string& name = e.name;
    return name.size() > 5 && name[0] == '/' && name.find('/', 1) == std::string::npos &&
           chm::FoldedPath(name.substr(name.size() - 4)) == ".hhc";
}

DWORD WINAPI RunExtraction(LPVOID param) {
    CBackgroundExtraction& x = *static_cast<CBackgroundExtraction*>(param);
    // The thread has COM of its own for a control that reads through it.
    const HRESULT hrCom = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    chm::ExtractOptions options;
    options.isFirst = IsTopContentsFile;
    options.firstWritten = [&x]() {
        ::SetEvent(x.hFirstWritten);
        if (HANDLE hResume = g_hPauseForTest)
            while (::WaitForSingleObject(hResume, 10) == WAIT_TIMEOUT && !x.cancel) {
            }
    };
    options.nextWanted = [&x](std::string& relative) {
        std::lock_guard<tw::Mutex> lock(x.mutex);
        if (x.wanted.empty()) return false;
        relative = x.wanted.front();
        x.wanted.pop_front();
        return true;
    };
    options.fileDone = [&x](const std::string& folded) {
        std::lock_guard<tw::Mutex> lock(x.mutex);
        x.done.insert(folded);
        x.changed.notify_all();
    };
    options.cancelled = [&x]() { return x.cancel.load(); };
    chm::UnpackResult result;
    try {
        result = x.prepared.Run(options);
    } catch (const std::exception& err) {
        result.ok = false;
        result.message = err.what();
    }
    if (SUCCEEDED(hrCom)) ::CoUninitialize();
    HWND hNotify;
    {
        std::lock_guard<tw::Mutex> lock(x.mutex);
        x.result = result;
        x.ended = true;
        hNotify = x.hNotify;
        x.changed.notify_all();
    }
    ::SetEvent(x.hFirstWritten);
    ::PostMessageA(hNotify, kEnded, 0, 0);
    return 0;
}

DWORD WINAPI RunCheck(LPVOID param) {
    CBackgroundExtraction& x = *static_cast<CBackgroundExtraction*>(param);
    std::string message;
    try {
        // An archive of its own: the extraction's is not shared between threads.
        std::unique_ptr<chm::ChmArchive> archive = chm::ChmArchive::Open(AnsiPath(x.prepared.strChm));
        message = chm::CheckData(*archive, [&x]() { return x.cancel.load(); });
    } catch (const std::exception& err) {
        message = std::string("The CHM file cannot be read: ") + err.what();
    }
    std::lock_guard<tw::Mutex> lock(x.mutex);
    x.checkMessage = message;
    return 0;
}

// Ends the running extraction once its thread has ended: joins both
// threads; takes the job's folder list again when the folder is complete;
// when it failed removes the folder and shows why, and with `notify` calls
// the failure handler. The result.
BOOL FinishExtraction(bool notify) {
    std::shared_ptr<CBackgroundExtraction> x = Running();
    if (!x) return g_bLastExtractionOk;
    SetRunning(nullptr);
    x->Join();
    const bool ok = x->result.ok;
    g_bLastExtractionOk = ok ? TRUE : FALSE;
    if (ok) {
        RescanJobFolderFiles();
        return TRUE;
    }
    RemovePartialTarget(x->prepared.strTarget);
    ExtractionFailed(x->prepared.strChm, x->prepared.strFolder, x->result.message.c_str());
    if (notify && g_pfnExtractionFailed) g_pfnExtractionFailed();
    return FALSE;
}

// Waits for a file of the running extraction's folder (UTF-8 path).
void WaitForFile(const std::string& utf8Path) {
    std::shared_ptr<CBackgroundExtraction> x = Running();
    if (!x) return;
    const std::string& folder = x->folderUtf8;
    if (utf8Path.size() <= folder.size() + 1 || !IsSeparator(utf8Path[folder.size()]) ||
        chm::FoldedPath(utf8Path.substr(0, folder.size())) != chm::FoldedPath(folder))
        return;
    const std::string key = chm::FoldedPath(utf8Path.substr(folder.size() + 1));
    std::unique_lock<tw::Mutex> lock(x->mutex);
    if (x->ended || x->done.count(key)) return;
    x->wanted.push_back(key);
    x->changed.wait(lock, [&] { return x->ended || x->done.count(key) > 0; });
}

}  // namespace

int StartChmExtraction(const char* chmPath, const char* targetFolder) {
    if (!chmPath || !targetFolder) return 0;
    CancelExtraction();
    g_bLastExtractionOk = TRUE;
    std::shared_ptr<CBackgroundExtraction> x = std::make_shared<CBackgroundExtraction>();
    if (!PrepareExtraction(chmPath, targetFolder, 0, x->prepared)) return 0;
    x->folderUtf8 = tw::text::AnsiToUtf8(static_cast<const char*>(x->prepared.strTarget));
    x->hNotify = CreateNotifyWindow();
    x->hFirstWritten = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (x->hNotify && x->hFirstWritten) x->hThread = ::CreateThread(nullptr, 0, RunExtraction, x.get(), 0, nullptr);
    if (!x->hThread) {
        // No thread: the extraction is done here, as DecompileChm does it.
        if (x->hNotify) ::DestroyWindow(x->hNotify);
        x->hNotify = nullptr;
        x.reset();
        return DecompileChm(chmPath, targetFolder, 0);
    }
    x->hCheckThread = ::CreateThread(nullptr, 0, RunCheck, x.get(), 0, nullptr);
    SetRunning(x);
    // Pages are read only once written.
    tw::layout::SetLocalFileGate(&WaitForFile);

    WaitTakingMessages(&x->hFirstWritten, 1);
    if (x->Failed()) {
        FinishExtraction(false);
        return 0;
    }
    return 1;
}

BOOL CheckChmExtraction() {
    std::shared_ptr<CBackgroundExtraction> x = Running();
    if (!x) return g_bLastExtractionOk;
    if (x->hCheckThread) {
        // Until the check ends, or the extraction fails before it.
        HANDLE handles[2] = {x->hCheckThread, x->hThread};
        while (::WaitForSingleObject(x->hCheckThread, 0) != WAIT_OBJECT_0 && !x->Failed()) {
            WaitTakingMessages(handles, x->Ended() ? 1 : 2);
        }
    }
    x->opening = false;
    std::string checkMessage;
    {
        std::lock_guard<tw::Mutex> lock(x->mutex);
        if (!x->ended || x->result.ok) checkMessage = x->checkMessage;
    }
    if (!checkMessage.empty()) {
        // Damaged data: the extraction stops, and fails with the check's message.
        x->cancel = true;
        ::WaitForSingleObject(x->hThread, INFINITE);
        std::lock_guard<tw::Mutex> lock(x->mutex);
        x->result.ok = false;
        x->result.message = checkMessage;
    }
    // A help file of a few files is written by now, or nearly: the opening
    // ends with all of it, as when nothing goes on behind.
    if (x->prepared.files <= kFilesWrittenBeforeOpened && !g_hPauseForTest.load()) {
        HANDLE hThread = x->hThread;
        WaitTakingMessages(&hThread, 1);
    }
    // Ended already (done, or failed): finished here, and its posted end
    // finds nothing to do.
    if (x->Ended()) return FinishExtraction(false);
    return TRUE;
}

BOOL WaitForExtraction() {
    std::shared_ptr<CBackgroundExtraction> x = Running();
    if (!x) return g_bLastExtractionOk;
    WaitTakingMessages(&x->hThread, 1);
    // The posted end may have finished it meanwhile.
    if (Running() != x) return g_bLastExtractionOk;
    return FinishExtraction(!x->opening);
}

void WaitForExtractedFile(const char* pathOrUrl) {
    if (!pathOrUrl) return;
    std::string path = pathOrUrl;
    if (path.compare(0, 5, "file:") == 0 && !NS_FileURLToPath(pathOrUrl, path)) return;
    const size_t hash = path.find('#');
    if (hash != std::string::npos) path.erase(hash);
    WaitForFile(tw::text::AnsiToUtf8(path));
}

void CancelExtraction() {
    std::shared_ptr<CBackgroundExtraction> x = Running();
    if (!x) return;
    SetRunning(nullptr);
    x->cancel = true;
    // What it wrote stays for the caller to remove; its posted end goes with
    // its window.
    x->Join();
    g_bLastExtractionOk = TRUE;
}

BOOL IsExtractionRunning() {
    std::shared_ptr<CBackgroundExtraction> x = Running();
    return x && !x->Ended() ? TRUE : FALSE;
}

void SetExtractionFailedHandler(void (*handler)()) { g_pfnExtractionFailed = handler; }

void SetExtractionPauseForTest(HANDLE hResume) { g_hPauseForTest = hResume; }
