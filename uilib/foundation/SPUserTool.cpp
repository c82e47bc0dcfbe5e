/*
 * Holds one tool record and keeps its small icon in step with its command. SetCommand, which
 * loading also goes through, drops the old icon and fetches a new one through LoadToolIcon.
 * LoadToolIcon resolves a bare program name on the search path and asks the shell for the file's
 * icon, falling back to the default tool icon cached in spGlobalData. DeleteIcon destroys only
 * icons the shell handed out, never that shared one. Invoke runs the command through ShellExecute,
 * and DrawToolIcon and CopyIconToClipboard render the held icon at the small-icon size.
 */
#include "SPUserTool.h"
#include "SPDrawEffects.h"
#include "SPGlobalData.h"
#include "afxsyscalls.h"

#include <shellapi.h>

#include <algorithm>

IMPLEMENT_SERIAL(CSPUserTool, CObject, 1)

static const UINT kIdiTool = 16931;
static const UINT kIdsCopyBitmapFailed = 16010;

CSPUserTool::CSPUserTool() : m_uiCmdId(0), m_hIcon(NULL) {}

CSPUserTool::~CSPUserTool() { DeleteIcon(); }

// Fields are read back in the order they are written, so both branches must change together or
// every stored archive breaks.
void CSPUserTool::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsLoading()) {
        CString strCommand;
        ar >> m_strLabel;
        ar >> strCommand;
        ar >> m_strArguments;
        ar >> m_strInitialDirectory;
        ar >> m_uiCmdId;
        // SetCommand returns early when the loaded command equals the current one, so an object
        // loaded with an empty command keeps a NULL icon.
        SetCommand(strCommand);
    } else {
        ar << m_strLabel;
        ar << m_strCommand;
        ar << m_strArguments;
        ar << m_strInitialDirectory;
        ar << m_uiCmdId;
    }
}

BOOL CSPUserTool::Invoke() {
    if (m_strCommand.IsEmpty()) return FALSE;
    CWnd* pMainWnd = AfxGetMainWnd();
    HINSTANCE hResult =
        AfxGetSystemCalls().pfnShellExecute(pMainWnd != NULL ? pMainWnd->GetSafeHwnd() : NULL, NULL, m_strCommand,
                                            m_strArguments, m_strInitialDirectory, SW_SHOWNORMAL);
    // The shell's error codes run up to 32 (SE_ERR_DLLNOTFOUND).
    return (INT_PTR)hResult > 32;
}

HICON CSPUserTool::LoadToolIcon() {
    CString strPath = m_strCommand;
    if (strPath.IsEmpty()) return LoadDefaultIcon();
    // Only a name with no path separator and no drive colon is searched for. For example,
    // "notepad.exe" is looked up, while "C:\Tools\x.exe" goes to the shell unchanged.
    if (strPath.Find('\\') < 0 && strPath.Find('/') < 0 && strPath.Find(':') < 0) {
        char szFound[MAX_PATH];
        DWORD n = ::SearchPathA(NULL, m_strCommand, NULL, MAX_PATH, szFound, NULL);
        // SearchPathA returns 0 on failure, and the needed size when the buffer is too short, so
        // both cases give the default icon.
        if (n == 0 || n >= MAX_PATH) return LoadDefaultIcon();
        strPath = szFound;
    }
    SHFILEINFOA sfi;
    ZeroMemory(&sfi, sizeof(sfi));
    // An icon the shell hands back here belongs to the tool and is destroyed later by DeleteIcon.
    if (::SHGetFileInfoA(strPath, 0, &sfi, sizeof(sfi), SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SHELLICONSIZE) == 0 ||
        sfi.hIcon == NULL)
        return LoadDefaultIcon();
    return sfi.hIcon;
}

HICON CSPUserTool::LoadDefaultIcon() {
    // Loaded once and then kept for all tools. Being LR_SHARED, it must not be destroyed, which is
    // why DeleteIcon compares against it.
    if (spGlobalData.hiconTool == NULL) {
        CSPResourceScope scope;
        spGlobalData.hiconTool = (HICON)::LoadImageA(AfxFindResourceHandle(MAKEINTRESOURCE(kIdiTool), RT_GROUP_ICON),
                                                     MAKEINTRESOURCE(kIdiTool), IMAGE_ICON,
                                                     spGlobalData.sizeSmallIcon.cx,
                                                     spGlobalData.sizeSmallIcon.cy, LR_SHARED);
    }
    return spGlobalData.hiconTool;
}

void CSPUserTool::DeleteIcon() {
    if (m_hIcon != NULL && m_hIcon != spGlobalData.hiconTool) ::DestroyIcon(m_hIcon);
    m_hIcon = NULL;
}

void CSPUserTool::SetCommand(LPCTSTR lpszCmd) {
    CString strCmd = lpszCmd != NULL ? lpszCmd : "";
    // An unchanged command keeps the current icon and skips the shell lookup.
    if (strCmd == m_strCommand) return;
    m_strCommand = strCmd;
    DeleteIcon();
    m_hIcon = LoadToolIcon();
}

void CSPUserTool::DrawToolIcon(CDC* pDC, const CRect& rectImage) {
    if (pDC == NULL || m_hIcon == NULL) return;
    int cx = spGlobalData.sizeSmallIcon.cx;
    int cy = spGlobalData.sizeSmallIcon.cy;
    // For example, a 24-pixel-wide rectangle and a 16-pixel icon give an offset of 4. A rectangle
    // narrower than the icon puts the icon at its left edge.
    int x = rectImage.left + std::max(0, (rectImage.Width() - cx) / 2);
    int y = rectImage.top + std::max(0, (rectImage.Height() - cy) / 2);
    ::DrawIconEx(pDC->GetSafeHdc(), x, y, m_hIcon, cx, cy, 0, NULL, DI_NORMAL);
}

BOOL CSPUserTool::CopyIconToClipboard() {
    int cx = spGlobalData.sizeSmallIcon.cx;
    int cy = spGlobalData.sizeSmallIcon.cy;
    BOOL bOk = FALSE;
    CDC dcMem;
    CBitmap bmp;
    if (dcMem.CreateCompatibleDC(NULL) && bmp.Attach(SPCreateScreenBitmap(cx, cy))) {
        {
            // selBitmap's scope ends with this block, before the bitmap is handed to the
            // clipboard.
            CSelectObject selBitmap(&dcMem, &bmp);
            RECT rect = {0, 0, cx, cy};
            ::FillRect(dcMem.GetSafeHdc(), &rect, (HBRUSH)spGlobalData.brBtnFace.GetSafeHandle());
            if (m_hIcon != NULL) ::DrawIconEx(dcMem.GetSafeHdc(), 0, 0, m_hIcon, cx, cy, 0, NULL, DI_NORMAL);
        }
        CWnd* pMainWnd = AfxGetMainWnd();
        if (::OpenClipboard(pMainWnd != NULL ? pMainWnd->GetSafeHwnd() : NULL)) {
            if (::EmptyClipboard() && ::SetClipboardData(CF_BITMAP, bmp.GetSafeHandle()) != NULL) {
                bmp.Detach();  // the clipboard owns it now
                bOk = TRUE;
            }
            ::CloseClipboard();
        }
    }

    // A failed DC, bitmap, clipboard open or SetClipboardData all end here, and a bitmap that was
    // not detached is deleted with bmp.
    if (!bOk) {
        CSPResourceScope scope;
        CString strMessage;
        // The built-in text is used when the string resource cannot be loaded.
        if (!strMessage.LoadString(kIdsCopyBitmapFailed)) strMessage = "Can't copy bitmap image into the clipboard!";
        AfxMessageBox(strMessage);
    }
    return bOk;
}
