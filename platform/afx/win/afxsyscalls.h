// afxsyscalls.h - the system calls that the class library, the UI library and
// the application make through one table, so that a test can put scripted
// ones in their place: one entry per system call, whoever calls it.
//
// Every entry holds the system's own function until a test sets another;
// AfxSetSystemCalls puts a whole table in force and gives back the one it
// replaced, so a test restores it when it ends. Entries are read at each call,
// from any thread.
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
    // Loads a system library (the theme library).
    HMODULE(WINAPI* pfnLoadLibrary)(LPCSTR lpLibFileName);
    // The HTML Help viewer (HtmlHelpA of hhctrl.ocx, loaded by the first
    // call; NULL when it cannot be).
    HWND(WINAPI* pfnHtmlHelp)(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);
};

// The table in force.
const AFX_SYSTEM_CALLS& AFXAPI AfxGetSystemCalls();
// Puts calls in force; returns the table it replaces.
AFX_SYSTEM_CALLS AFXAPI AfxSetSystemCalls(const AFX_SYSTEM_CALLS& calls);
// The system's own functions.
AFX_SYSTEM_CALLS AFXAPI AfxDefaultSystemCalls();
