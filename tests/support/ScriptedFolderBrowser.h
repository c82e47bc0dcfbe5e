// ScriptedFolderBrowser.h - pieces of a scripted folder browser (the
// pfnSHBrowseForFolder entry of the system calls): what the caller asked it
// to select, and the answer the shell would give for a folder.
#pragma once
#include <string>

#include "afxsyscalls.h"

namespace scripted_shell {

inline LRESULT CALLBACK SelectionRecorderProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == BFFM_SETSELECTIONA) {
        if (wParam == TRUE && lParam != 0) ::SetPropA(hwnd, "selection", (HANDLE)::_strdup((LPCSTR)lParam));
        return 0;
    }
    return ::DefWindowProcA(hwnd, uMsg, wParam, lParam);
}

// Lets the caller's callback initialise the browser as the shell does when it
// opens; the path it selects ("" when it selects none).
inline std::string AskedSelection(LPBROWSEINFOA lpbi) {
    if (lpbi->lpfn == NULL) return std::string();
    HWND hRecorder = ::CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ::SetWindowLongPtrA(hRecorder, GWLP_WNDPROC, (LONG_PTR)&SelectionRecorderProc);
    lpbi->lpfn(hRecorder, BFFM_INITIALIZED, 0, lpbi->lParam);
    char* pszSelection = (char*)::RemovePropA(hRecorder, "selection");
    ::DestroyWindow(hRecorder);
    std::string selection = pszSelection != NULL ? pszSelection : "";
    free(pszSelection);
    return selection;
}

// The shell's item list of an existing folder, as the browser answers it (the
// caller frees it); NULL when the shell cannot parse the path.
inline LPITEMIDLIST FolderItem(const std::string& path) {
    WCHAR wszPath[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wszPath, MAX_PATH - 1);
    IShellFolder* pDesktop = NULL;
    if (FAILED(::SHGetDesktopFolder(&pDesktop))) return NULL;
    LPITEMIDLIST pidl = NULL;
    if (FAILED(pDesktop->ParseDisplayName(NULL, NULL, wszPath, NULL, &pidl, NULL))) pidl = NULL;
    pDesktop->Release();
    return pidl;
}

}  // namespace scripted_shell
