// afxsyscalls.h - the system calls that the class library, the UI library,
// the engine and the application make through one table, so that a test can
// put scripted ones in their place: one entry per system call, whoever calls
// it. Product code calls none of these functions but through the table.
//
// Every entry holds the system's own function until a test sets another;
// AfxSetSystemCalls puts a whole table in force and gives back the one it
// replaced, so a test restores it when it ends (tests/support's
// ScriptedSystemCalls does both for a scope). Entries are read at each call,
// from any thread.
//
// The one exception: the window timers. Their entries serve the timers a
// test steps by hand (the analysing dialog sets its timer here); the
// class library's CWnd::SetTimer and KillTimer, through which every other
// window's timers go, and the bars' own polls (the mouse-leave poll, the
// drop-down button's press-and-hold, the end of the tab scroll buttons'
// repeat) call the system, so that a test holding one dialog's clock does not
// stop every other window's timers.
//
// The seams beside the table replace an operation of the program's own, not
// one system call, and stay with the operation they replace:
//   AfxSetMessageBoxHook (afxapp.h)         AfxMessageBox and CWnd::MessageBox:
//                                           the hook gets the text, no box shows
//   CCommonDialog::SetTestHook (afxdlgs.h)  DoModal of the common dialogs: the
//                                           hook fills the dialog's structure
//   CSPColorDialog::SetTestHook             DoModal of the UI library's colour
//     (uilib/controls/SPColorDialog.h)      dialog: the hook sets the colour
//   SetHtmlHelpControlForTest               the module and export that stand
//     (engine/ChmExtract.h)                 for the HTML Help control (loaded
//                                           through pfnLoadLibrary)
//   SetJobAllocatorForTest (engine/PdfJob.h) the allocator of the conversion
//                                           job's link targets and URL indexes
#pragma once
#include "afx.h"
#include <commdlg.h>
#include <ole2.h>
#include <shlobj.h>
#include <time.h>

struct AFX_SYSTEM_CALLS {
    // The drag-and-drop loop (COleDataSource::DoDragDrop).
    HRESULT(WINAPI* pfnDoDragDrop)(LPDATAOBJECT pDataObject, LPDROPSOURCE pDropSource, DWORD dwOKEffects,
                                   LPDWORD pdwEffect);
    // The file dialogs.
    BOOL(WINAPI* pfnGetOpenFileName)(LPOPENFILENAMEA lpofn);
    BOOL(WINAPI* pfnGetSaveFileName)(LPOPENFILENAMEA lpofn);
    // The bytes the current user may still write on a volume.
    BOOL(WINAPI* pfnGetDiskFreeSpaceEx)(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailable,
                                        PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes);
    // The shell's folder browser.
    LPITEMIDLIST(WINAPI* pfnSHBrowseForFolder)(LPBROWSEINFOA lpbi);
    // Opens a document or starts a program.
    HINSTANCE(WINAPI* pfnShellExecute)(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                       LPCSTR lpDirectory, INT nShowCmd);
    // The processor clock of the C runtime.
    clock_t(__cdecl* pfnClock)();
    // Window timers.
    UINT_PTR(WINAPI* pfnSetTimer)(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
    BOOL(WINAPI* pfnKillTimer)(HWND hWnd, UINT_PTR uIDEvent);
    // Whether a key or mouse button is down now.
    SHORT(WINAPI* pfnGetAsyncKeyState)(int vKey);
    // Where the pointer is now.
    BOOL(WINAPI* pfnGetCursorPos)(LPPOINT lpPoint);
    // The keyboard's name of a key.
    int(WINAPI* pfnGetKeyNameText)(LONG lParam, LPSTR lpString, int cchSize);
    // Plays a sound (winmm's PlaySound; winmm is loaded by the first call).
    BOOL(WINAPI* pfnPlaySound)(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
    // Loads a library (the theme library, the HTML Help control).
    HMODULE(WINAPI* pfnLoadLibrary)(LPCSTR lpLibFileName);
    // The HTML Help viewer (HtmlHelpA of hhctrl.ocx, loaded by the first
    // call; NULL when it cannot be).
    HWND(WINAPI* pfnHtmlHelp)(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);
    // The print dialog.
    BOOL(WINAPI* pfnPrintDlg)(LPPRINTDLGA lppd);
    // The calls of a print job (a test's memory or metafile DC has no job).
    int(WINAPI* pfnStartDoc)(HDC hdc, const DOCINFOA* lpdi);
    int(WINAPI* pfnStartPage)(HDC hdc);
    int(WINAPI* pfnEndPage)(HDC hdc);
    int(WINAPI* pfnEndDoc)(HDC hdc);
    int(WINAPI* pfnAbortDoc)(HDC hdc);
};

// The table in force.
const AFX_SYSTEM_CALLS& AFXAPI AfxGetSystemCalls();
// Puts calls in force; returns the table it replaces.
AFX_SYSTEM_CALLS AFXAPI AfxSetSystemCalls(const AFX_SYSTEM_CALLS& calls);
// The system's own functions.
AFX_SYSTEM_CALLS AFXAPI AfxDefaultSystemCalls();
