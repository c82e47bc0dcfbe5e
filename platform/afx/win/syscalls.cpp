// syscalls.cpp - the table of system calls that tests can script.
#include "afxsyscalls.h"

// winmm is loaded when the first sound plays, not with the program.
static BOOL WINAPI PlaySoundThroughWinmm(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
    // Signature of PlaySoundA, looked up by name so that the program does not import winmm.
    typedef BOOL(WINAPI * PlaySoundProc)(LPCSTR, HMODULE, DWORD);
    static PlaySoundProc s_pfn = NULL;
    // s_bLooked makes the lookup run once. A failed load is not retried, and every later sound
    // then returns FALSE.
    static BOOL s_bLooked = FALSE;
    if (!s_bLooked) {
        s_bLooked = TRUE;
        HMODULE hWinmm = ::LoadLibraryA("winmm.dll");
        // The module is kept loaded for the life of the process, so s_pfn stays valid.
        if (hWinmm != NULL) s_pfn = (PlaySoundProc)(void (*)())::GetProcAddress(hWinmm, "PlaySoundA");
    }
    // Returns FALSE when winmm or its export could not be found.
    return s_pfn != NULL && s_pfn(pszSound, hmod, fdwSound);
}

// The HTML Help control is loaded when help is first asked for.
static HWND WINAPI HtmlHelpThroughControl(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
    typedef HWND(WINAPI * HtmlHelpProc)(HWND, LPCSTR, UINT, DWORD_PTR);
    static HtmlHelpProc s_pfn = NULL;
    // Unlike the sound loader, this one tries again on every call while no function has been
    // found, so a missing control is searched for each time help is asked for.
    if (s_pfn == NULL) {
        HMODULE hControl = ::LoadLibraryA("hhctrl.ocx");
        if (hControl != NULL) s_pfn = (HtmlHelpProc)(void (*)())::GetProcAddress(hControl, "HtmlHelpA");
    }
    // Returns NULL, as a failed HtmlHelp call does, when the control is not available.
    return s_pfn != NULL ? s_pfn(hwndCaller, pszFile, uCommand, dwData) : NULL;
}

// The table of real system functions. Sound and help go through the lazy loaders above instead of
// direct imports.
AFX_SYSTEM_CALLS AFXAPI AfxDefaultSystemCalls() {
    AFX_SYSTEM_CALLS calls;
    calls.pfnDoDragDrop = &::DoDragDrop;
    calls.pfnGetOpenFileName = &::GetOpenFileNameA;
    calls.pfnGetSaveFileName = &::GetSaveFileNameA;
    calls.pfnGetDiskFreeSpaceEx = &::GetDiskFreeSpaceExA;
    calls.pfnSHBrowseForFolder = &::SHBrowseForFolderA;
    calls.pfnShellExecute = &::ShellExecuteA;
    calls.pfnClock = &::clock;
    calls.pfnSetTimer = &::SetTimer;
    calls.pfnKillTimer = &::KillTimer;
    calls.pfnGetAsyncKeyState = &::GetAsyncKeyState;
    calls.pfnGetCursorPos = &::GetCursorPos;
    calls.pfnGetKeyNameText = &::GetKeyNameTextA;
    calls.pfnPlaySound = &PlaySoundThroughWinmm;
    calls.pfnLoadLibrary = &::LoadLibraryA;
    calls.pfnHtmlHelp = &HtmlHelpThroughControl;
    calls.pfnPrintDlg = &::PrintDlgA;
    calls.pfnStartDoc = &::StartDocA;
    calls.pfnStartPage = &::StartPage;
    calls.pfnEndPage = &::EndPage;
    calls.pfnEndDoc = &::EndDoc;
    calls.pfnAbortDoc = &::AbortDoc;
    return calls;
}

static AFX_SYSTEM_CALLS& SystemCalls() {
    // A function-local static, so the table is built on first use, even when that first use comes
    // during static initialisation of another file.
    static AFX_SYSTEM_CALLS s_calls = AfxDefaultSystemCalls();
    return s_calls;
}

const AFX_SYSTEM_CALLS& AFXAPI AfxGetSystemCalls() { return SystemCalls(); }

// Replaces the whole table and hands back the one in force before, so a caller can restore it by
// passing that value back.
AFX_SYSTEM_CALLS AFXAPI AfxSetSystemCalls(const AFX_SYSTEM_CALLS& calls) {
    const AFX_SYSTEM_CALLS old = SystemCalls();
    SystemCalls() = calls;
    return old;
}
