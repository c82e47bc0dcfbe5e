/*
 * Wraps the shell allocator, taken in the constructor and released in the destructor, and
 * registers the instance in g_pShellManager. The item-id helpers step from item to item by each
 * item's leading byte count and treat a zero count as the end. CreateItem, CopyItem,
 * ConcatenateItem and GetParentItem all allocate through m_pMalloc, so they return NULL when the
 * allocator could not be obtained. BrowseForFolder lends the caller's initial path to the static
 * callback through m_lpszInitialPath, only while the modal browser runs.
 */
#include "SPShellManager.h"

#include "afxsyscalls.h"

CSPShellManager* g_pShellManager = NULL;

CSPShellManager::CSPShellManager() : m_pMalloc(NULL), m_lpszInitialPath(NULL) {
    // A failed call leaves m_pMalloc NULL; every allocating method then returns NULL and FreeItem
    // does nothing.
    if (FAILED(::SHGetMalloc(&m_pMalloc))) m_pMalloc = NULL;
    g_pShellManager = this;
}

CSPShellManager::~CSPShellManager() {
    if (m_pMalloc != NULL) m_pMalloc->Release();
    // Clears the global only if a later manager has not replaced it.
    if (g_pShellManager == this) g_pShellManager = NULL;
}

int CALLBACK CSPShellManager::BrowseCallbackProc(HWND hwnd, UINT uMsg, LPARAM, LPARAM lpData) {
    // lpData is bi.lParam, the manager running BrowseForFolder.
    CSPShellManager* pThis = (CSPShellManager*)lpData;
    // wParam TRUE tells the browser that lParam is a path string rather than an item-id list.
    if (uMsg == BFFM_INITIALIZED && pThis != NULL && pThis->m_lpszInitialPath != NULL)
        ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE, (LPARAM)pThis->m_lpszInitialPath);
    return 0;
}

BOOL CSPShellManager::BrowseForFolder(CString& strOutFolder, CWnd* pWndParent, LPCTSTR lplszInitialFolder,
                                      LPCTSTR lpszTitle, UINT ulFlags, int* piFolderImage) {
    TCHAR szDisplayName[MAX_PATH] = {};
    BROWSEINFO bi = {};
    bi.hwndOwner = pWndParent != NULL ? pWndParent->GetSafeHwnd() : NULL;
    bi.pidlRoot = NULL;
    bi.pszDisplayName = szDisplayName;
    bi.lpszTitle = lpszTitle != NULL ? lpszTitle : _T("");
    bi.ulFlags = ulFlags;
    bi.lpfn = &BrowseCallbackProc;
    bi.lParam = (LPARAM)this;
    bi.iImage = -1;

    // An empty initial folder is no folder: the browser would select nothing
    // sensible with it.
    m_lpszInitialPath = lplszInitialFolder != NULL && *lplszInitialFolder != 0 ? lplszInitialFolder : NULL;
    // The browser is modal, so the borrowed path is only reachable from the callback during this
    // call and is cleared at once afterwards.
    LPITEMIDLIST pidlResult = AfxGetSystemCalls().pfnSHBrowseForFolder(&bi);
    m_lpszInitialPath = NULL;
    if (pidlResult == NULL) return FALSE;

    TCHAR szPath[MAX_PATH] = {};
    // This fails for folders with no file-system path; the list is still freed and strOutFolder
    // keeps its old value.
    const BOOL bOK = ::SHGetPathFromIDList(pidlResult, szPath);
    if (bOK) {
        strOutFolder = szPath;
        if (piFolderImage != NULL) *piFolderImage = bi.iImage;
    }
    FreeItem(pidlResult);
    return bOK;
}

LPITEMIDLIST CSPShellManager::GetNextItem(LPCITEMIDLIST pItem) {
    if (pItem == NULL || pItem->mkid.cb == 0) return NULL;
    return (LPITEMIDLIST)((const BYTE*)pItem + pItem->mkid.cb);
}

UINT CSPShellManager::GetItemCount(LPCITEMIDLIST pidl) {
    UINT nCount = 0;
    // Items of 10 and 6 bytes count as 2.
    for (LPCITEMIDLIST p = pidl; p != NULL && p->mkid.cb != 0; p = GetNextItem(p)) nCount++;
    return nCount;
}

UINT CSPShellManager::GetItemSize(LPCITEMIDLIST pidl) {
    if (pidl == NULL) return 0;
    // The size starts with the 2-byte terminator: items of 10 and 6 bytes give 18.
    UINT cbTotal = sizeof(USHORT);
    for (LPCITEMIDLIST p = pidl; p != NULL && p->mkid.cb != 0; p = GetNextItem(p)) cbTotal += p->mkid.cb;
    return cbTotal;
}

LPITEMIDLIST CSPShellManager::CreateItem(UINT cbSize) {
    if (m_pMalloc == NULL) return NULL;
    LPITEMIDLIST pidl = (LPITEMIDLIST)m_pMalloc->Alloc(cbSize);
    // The zero fill lets callers copy only the items and rely on the trailing bytes being the
    // terminator.
    if (pidl != NULL) ZeroMemory(pidl, cbSize);
    return pidl;
}

void CSPShellManager::FreeItem(LPITEMIDLIST pidl) {
    if (pidl != NULL && m_pMalloc != NULL) m_pMalloc->Free(pidl);
}

LPITEMIDLIST CSPShellManager::CopyItem(LPCITEMIDLIST pidl) {
    if (pidl == NULL) return NULL;
    const UINT cb = GetItemSize(pidl);
    LPITEMIDLIST pidlCopy = CreateItem(cb);
    if (pidlCopy != NULL) CopyMemory(pidlCopy, pidl, cb);
    return pidlCopy;
}

LPITEMIDLIST CSPShellManager::ConcatenateItem(LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) {
    // pidl1's terminator is left out so that pidl2's items follow directly: a 10-byte item (size
    // 12) and a 6-byte item (size 8) give 10 + 8 = 18 bytes.
    const UINT cb1 = pidl1 != NULL ? GetItemSize(pidl1) - sizeof(USHORT) : 0;
    const UINT cb2 = pidl2 != NULL ? GetItemSize(pidl2) : sizeof(USHORT);
    LPITEMIDLIST pidlNew = CreateItem(cb1 + cb2);
    if (pidlNew == NULL) return NULL;
    if (cb1 != 0) CopyMemory(pidlNew, pidl1, cb1);
    // CreateItem zero-filled the terminator when there is no second list.
    if (pidl2 != NULL) CopyMemory((BYTE*)pidlNew + cb1, pidl2, cb2);
    return pidlNew;
}

HRESULT CSPShellManager::ItemFromPath(LPCTSTR lpszPath, LPITEMIDLIST& pidl) {
    pidl = NULL;
    if (lpszPath == NULL) return E_INVALIDARG;
    LPSHELLFOLDER pDesktopFolder = NULL;
    HRESULT hr = ::SHGetDesktopFolder(&pDesktopFolder);
    if (FAILED(hr)) return hr;
    OLECHAR olePath[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, lpszPath, -1, olePath, MAX_PATH);
    olePath[MAX_PATH - 1] = 0;  // a longer path is cut, never left unterminated
    ULONG chEaten = 0;
    hr = pDesktopFolder->ParseDisplayName(NULL, NULL, olePath, &chEaten, &pidl, NULL);
    pDesktopFolder->Release();
    // On failure the out list is reset, so a caller that frees it never frees leftover data.
    if (FAILED(hr)) pidl = NULL;
    return hr;
}

int CSPShellManager::GetParentItem(LPCITEMIDLIST lpidl, LPITEMIDLIST& lpidlParent) {
    lpidlParent = NULL;
    const UINT nCount = GetItemCount(lpidl);
    if (nCount == 0) return -1;
    if (nCount == 1) {
        // If the desktop cannot be fetched, 0 is still returned, with a NULL parent.
        if (FAILED(::SHGetSpecialFolderLocation(NULL, CSIDL_DESKTOP, &lpidlParent))) lpidlParent = NULL;
        return 0;
    }
    // All items but the last, and a fresh terminator (CreateItem zero-fills).
    UINT cbParent = 0;
    LPCITEMIDLIST p = lpidl;
    // Items of 10, 8 and 6 bytes give cbParent 18, a 20-byte list and a return of 2.
    for (UINT i = 0; i + 1 < nCount; i++, p = GetNextItem(p)) cbParent += p->mkid.cb;
    lpidlParent = CreateItem(cbParent + sizeof(USHORT));
    if (lpidlParent == NULL) return -1;
    CopyMemory(lpidlParent, lpidl, cbParent);
    return (int)(nCount - 1);
}
