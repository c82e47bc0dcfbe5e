#include "ChmExtract.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ChmUnpack.h"
#include "afxsyscalls.h"
#include "afxwin.h"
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

}  // namespace

void WorkWhileTakingMessages(std::function<void()> work) {
    HANDLE hThread = ::CreateThread(nullptr, 0, RunWork, &work, 0, nullptr);
    if (!hThread) {
        work();
        return;
    }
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
            // The application sees each message first, as in its own loop:
            // its shortcuts answer, and F10 or Alt do not put the main window
            // into a menu mode that would hold this loop until Escape.
            CWinThread* pThread = AfxGetThread();
            if (pThread != nullptr && pThread->PreTranslateMessage(&msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (::MsgWaitForMultipleObjectsEx(1, &hThread, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0)
            break;
    }
    ::CloseHandle(hThread);
    if (bQuit) ::PostQuitMessage(nQuitCode);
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

int DecompileChm(const char* chmPath, const char* targetFolder, int mode) {
    if (!chmPath || !targetFolder) return 0;

    // 1. Nothing may exist at the target yet, whatever its trailing separators.
    CString strTarget = WithoutTrailingSeparators(targetFolder);
    {
        CFileFind finder;
        if (finder.FindFile(strTarget)) {
            finder.Close();
            CString strMessage;
            strMessage.Format(mode == 0 ? kExistsOpen : kExistsExport, targetFolder, targetFolder);
            AfxMessageBox(strMessage, MB_OK, 0);
            return 0;
        }
    }

    // Before anything is written: the CHM must read, its names must stay in
    // the target, and what its directory declares must fit on the volume (a
    // small CHM can declare terabytes).
    std::unique_ptr<chm::ChmArchive> archive;
    chm::ExtractionPlan plan = chm::PlanExtraction(AnsiPath(chmPath), archive);
    if (!plan.ok) {
        ExtractionFailed(chmPath, targetFolder, plan.message.c_str());
        return 0;
    }
    ULONGLONG freeBytes = FreeSpaceOfVolume(strTarget);
    if (plan.bytes > freeBytes) {
        CString strReason;
        strReason.Format("Its files need %s, but only %s are free on the target drive.",
                         static_cast<const char*>(FormatByteSize(plan.bytes)),
                         static_cast<const char*>(FormatByteSize(freeBytes)));
        ExtractionFailed(chmPath, targetFolder, strReason);
        return 0;
    }

    // 2.-3. The HTML Help control and its entry point.
    HMODULE hControl = ::LoadLibraryA(g_pszControlModule);
    if (!hControl) {
        AfxMessageBox("Error load hhctrl.ocx.", MB_OK, 0);
        return 0;
    }
    DoWinMainProc pfnDoWinMain = reinterpret_cast<DoWinMainProc>(::GetProcAddress(hControl, g_pszControlExport));
    if (!pfnDoWinMain) {
        ::FreeLibrary(hControl);
        AfxMessageBox("Error get process.", MB_OK, 0);
        return 0;
    }

    // 4.-6. "-decompile <target> <chm>", each path quoted: temporary folders
    // under user profiles hold blanks.
    size_t cb = std::strlen(strTarget) + std::strlen(chmPath) + 15 + 4;
    char* pszCmdLine = static_cast<char*>(std::calloc(cb, 1));
    if (!pszCmdLine) {
        ::FreeLibrary(hControl);
        AfxMessageBox("Failed: out of memory.", MB_OK, 0);
        return 0;
    }
    std::snprintf(pszCmdLine, cb, "-decompile \"%s\" \"%s\"", static_cast<const char*>(strTarget), chmPath);

    // The control's result says nothing (and some controls ignore -decompile
    // altogether): compare the folder with the CHM's own listing and extract
    // every entry that is not there. Both on a thread of their own, with the
    // caller's windows kept alive.
    chm::UnpackResult result;
    result.message = "The extraction did not run.";
    const std::filesystem::path target = AnsiPath(strTarget);
    WorkWhileTakingMessages([&]() {
        pfnDoWinMain(::GetModuleHandleA(NULL), pszCmdLine);
        result = chm::ExtractMissing(*archive, target);
    });
    std::free(pszCmdLine);
    ::FreeLibrary(hControl);
    if (!result.ok) {
        // No half-written folder stays behind.
        RemovePartialTarget(strTarget);
        ExtractionFailed(chmPath, targetFolder, result.message.c_str());
        return 0;
    }
    return 1;
}
