// ShellFiles.cpp - file dialogs, folder removal, the main title and the
// folder picker.
#include "ShellFiles.h"

#include <commdlg.h>
#include <shlobj.h>

#include <string>

#include "afxsyscalls.h"


// MainTitle treats a null and an empty path alike, as no open CHM.
extern char* g_pszChmPath;

BOOL ShowFileDialog(HWND hOwner, LPCTSTR lpszDefName, LPCTSTR lpszFilter, LPCTSTR lpszTitle, LPTSTR pszBuffer,
                    int nMode) {
    // Any other mode returns FALSE before the buffer is touched.
    if (nMode != 0 && nMode != 1) return FALSE;
    // The default name is copied in so the dialog opens showing it. At most 1023 characters and
    // the terminator are kept, matching nMaxFile.
    lstrcpyn(pszBuffer, lpszDefName, 1024);
    // "*.chm" gives "chm": a name typed without extension gets ".chm".
    LPCTSTR pszExt = _tcsrchr(lpszDefName, '.');
    OPENFILENAME ofn;
    memset(&ofn, 0, sizeof(ofn));
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = hOwner;
    ofn.lpstrFilter = lpszFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = pszBuffer;
    ofn.nMaxFile = 1024;
    ofn.lpstrTitle = lpszTitle;
    ofn.lpstrDefExt = pszExt != NULL ? pszExt + 1 : NULL;
    // Opening needs an existing folder and file; saving asks before replacing a file that exists.
    if (nMode == 0) {
        ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        return AfxGetSystemCalls().pfnGetOpenFileName(&ofn);
    }
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    return AfxGetSystemCalls().pfnGetSaveFileName(&ofn);
}

// Each sub-folder is emptied and removed by the recursive call before the search goes on. Only the
// final RemoveDirectory result is returned, so a file that could not be deleted keeps the folder
// and gives FALSE.
BOOL DeleteFolderTree(LPCTSTR lpszFolder) {
    std::string folder(lpszFolder);
    WIN32_FIND_DATA fd;
    HANDLE hFind = ::FindFirstFile((folder + "\\*.*").c_str(), &fd);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            // These entries name the folder itself and its parent; following them would recurse
            // out of the tree.
            if (lstrcmp(fd.cFileName, ".") == 0 || lstrcmp(fd.cFileName, "..") == 0) continue;
            std::string path = folder + "\\" + fd.cFileName;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteFolderTree(path.c_str());
            else
                ::DeleteFile(path.c_str());
        } while (::FindNextFile(hFind, &fd));
        ::FindClose(hFind);
    }
    return ::RemoveDirectory(lpszFolder);
}

CString MainTitle() {
    CString strTitle = _T("Tomewise 1.1");
    // With "C:\books\a.chm" open, the caption reads "Tomewise 1.1 - [C:\books\a.chm]".
    if (g_pszChmPath != NULL && *g_pszChmPath != 0) strTitle.Format(_T("Tomewise 1.1 - [%s]"), g_pszChmPath);
    return strTitle;
}

void UpdateMainTitle() {
    CWnd* pMain = AfxGetMainWnd();
    // Before the main window exists or after it is gone, nothing changes.
    if (pMain == NULL || pMain->GetSafeHwnd() == NULL) return;
    pMain->SetWindowText(MainTitle());
}

CString PathFileName(LPCTSTR lpszPath) {
    if (lpszPath == NULL) return CString();
    // '\' is searched first and '/' only when there is none. So "C:\docs\a.chm" gives "a.chm",
    // "dir/b.chm" gives "b.chm", "C:\x/y.chm" gives "x/y.chm", and a path with neither gives
    // itself.
    LPCTSTR p = _tcsrchr(lpszPath, '\\');
    if (p == NULL) p = _tcsrchr(lpszPath, '/');
    return CString(p != NULL ? p + 1 : lpszPath);
}

// --- CFolderPicker ---------------------------------------------------------------------

CFolderPicker::CFolderPicker() : m_nImage(0) {}

CFolderPicker::~CFolderPicker() {}

// lpData is the picker passed in bi.lParam. Once the dialog is initialised, it selects
// m_strInitial; TRUE tells the dialog that lParam is a path, not an item list.
static int CALLBACK FolderPickerCallback(HWND hWnd, UINT uMsg, LPARAM, LPARAM lpData) {
    CFolderPicker* pPicker = reinterpret_cast<CFolderPicker*>(lpData);
    if (uMsg == BFFM_INITIALIZED && !pPicker->m_strInitial.IsEmpty())
        ::SendMessage(hWnd, BFFM_SETSELECTIONA, TRUE, (LPARAM)(LPCTSTR)pPicker->m_strInitial);
    return 0;
}

BOOL CFolderPicker::Browse(HWND hOwner) {
    IMalloc* pMalloc = NULL;
    // The shell allocator frees the item lists Browse receives; without it no dialog is shown.
    if (FAILED(::SHGetMalloc(&pMalloc)) || pMalloc == NULL) return FALSE;
    LPITEMIDLIST pidlRoot = NULL;
    // A root limits the dialog to that folder and below. Its path becomes an item list through the
    // desktop folder, and a root that does not parse ends Browse with FALSE.
    if (!m_strRoot.IsEmpty()) {
        IShellFolder* pDesktop = NULL;
        WCHAR wszRoot[MAX_PATH];
        ::MultiByteToWideChar(CP_ACP, 0, m_strRoot, -1, wszRoot, MAX_PATH);
        // Zeroing the last element keeps the buffer terminated whatever the conversion wrote.
        wszRoot[MAX_PATH - 1] = 0;
        if (FAILED(::SHGetDesktopFolder(&pDesktop)) ||
            FAILED(pDesktop->ParseDisplayName(NULL, NULL, wszRoot, NULL, &pidlRoot, NULL))) {
            if (pDesktop != NULL) pDesktop->Release();
            pMalloc->Release();
            return FALSE;
        }
        pDesktop->Release();
    }
    char szDisplay[MAX_PATH];
    BROWSEINFO bi;
    memset(&bi, 0, sizeof(bi));
    bi.hwndOwner = hOwner;
    bi.pidlRoot = pidlRoot;
    bi.pszDisplayName = szDisplay;
    // The title shown when none is given: "Open".
    bi.lpszTitle = m_strTitle.IsEmpty() ? "\xB4\xF2\xBF\xAA" : (LPCTSTR)m_strTitle;
    // Only file-system folders can be confirmed.
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    bi.lpfn = FolderPickerCallback;
    bi.lParam = (LPARAM)this;
    LPITEMIDLIST pidl = AfxGetSystemCalls().pfnSHBrowseForFolder(&bi);
    BOOL bResult = FALSE;
    if (pidl != NULL) {
        // iImage is the chosen folder's index in the system image list.
        m_nImage = bi.iImage;
        char szPath[MAX_PATH];
        // A choice without a file-system path leaves m_strResult unchanged and returns FALSE, but
        // its item list is still freed.
        if (::SHGetPathFromIDList(pidl, szPath)) {
            m_strResult = szPath;
            bResult = TRUE;
        }
        pMalloc->Free(pidl);
    }
    // The root list is freed only after the dialog has closed, since bi refers to it throughout.
    if (pidlRoot != NULL) pMalloc->Free(pidlRoot);
    pMalloc->Release();
    return bResult;
}
