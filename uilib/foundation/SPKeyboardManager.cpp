/*
 * Keeps user-edited accelerator tables. It saves and loads the tables of the application's
 * multi-document templates and of a frame to registry keys under a profile path: one key per table
 * named by resource id, with 0 for the frame. ResetAll reloads them from resources. Every change
 * goes through Install, which swaps the handle into the template or frame, destroys the old table,
 * drops it from the lookup caches and records ids whose table is now empty. Queries read a cached
 * copy of a frame's default table, and CSPKeyHelper turns an entry into text made from the
 * system's key names.
 */
#include "SPKeyboardManager.h"
#include "SPClientHooks.h"
#include "SPToolbarState.h"
#include "SPRegistry.h"
#include "afxsyscalls.h"

#include <ctype.h>

static_assert(sizeof(ACCEL) == 6, "the stored form is 6 bytes per entry");

// Points at the most recently constructed manager and is cleared only by that same manager's
// destructor.
CSPKeyboardManager* g_pKeyboardManager = NULL;

const char* const CSPKeyboardManager::s_lpszSection = "SPKeyboardManager";
const char* const CSPKeyboardManager::s_lpszValueName = "Accelerators";

namespace {

// A copy of one accelerator table, made again when asked about another.
struct SPAccelCache {
    HACCEL hAccel = NULL;
    LPACCEL pAccel = NULL;
    int nCount = 0;

    ~SPAccelCache() { Clear(); }
    void Clear() {
        delete[] pAccel;
        pAccel = NULL;
        nCount = 0;
        hAccel = NULL;
    }
    // Copies the table only when the handle changed or no copy exists yet. A handle with no
    // entries leaves the cache empty with hAccel NULL, so the next call tries the copy again.
    void Refresh(HACCEL h) {
        if (h == hAccel && (h == NULL || pAccel != NULL)) return;
        Clear();
        if (h == NULL) return;
        // A call with a NULL buffer returns the entry count; the second call copies the entries,
        // and nCount takes the number actually copied.
        int n = ::CopyAcceleratorTableA(h, NULL, 0);
        if (n <= 0) return;
        pAccel = new ACCEL[n];
        nCount = ::CopyAcceleratorTableA(h, pAccel, n);
        hAccel = h;
    }
    // A destroyed table's handle may come back for another table.
    void Forget(HACCEL h) {
        if (h != NULL && h == hAccel) Clear();
    }
};

SPAccelCache s_cacheDefaultFrame;
SPAccelCache s_cacheOtherFrame;

// Returns the cache for the frame kind, refreshed to the frame's current default table, or NULL
// when there is no frame or no table. The two callers share these two caches, so asking about a
// different frame of the same kind copies again.
SPAccelCache* CacheOf(CFrameWnd* pWndFrame, BOOL bIsDefaultFrame) {
    if (pWndFrame == NULL) return NULL;
    HACCEL hAccel = pWndFrame->GetDefaultAccelerator();
    if (hAccel == NULL) return NULL;
    SPAccelCache* pCache = bIsDefaultFrame ? &s_cacheDefaultFrame : &s_cacheOtherFrame;
    pCache->Refresh(hAccel);
    return pCache;
}

// Appends "SKeyboard-" and the id to the base path with no separator added: id 128 gives the base
// followed by "SKeyboard-128", and the frame's table uses id 0.
CString KeyPath(LPCTSTR lpszBasePath, int nId) {
    CString str;
    str.Format("%sSKeyboard-%d", lpszBasePath, nId);
    return str;
}

}  // namespace

CSPKeyboardManager::CSPKeyboardManager() : m_lstEmptyTables(10) { g_pKeyboardManager = this; }

CSPKeyboardManager::~CSPKeyboardManager() {
    if (g_pKeyboardManager == this) g_pKeyboardManager = NULL;
}

// --- stored tables ---------------------------------------------------------------

CSPKeyboardManager::TableState CSPKeyboardManager::LoadAccelTable(LPCTSTR lpszBasePath, int nId, HACCEL& hAccel) {
    // hAccel is NULL unless the result is tableLoaded. tableNone means no key, no value, an
    // invalid value or no table could be made; tableEmpty means a zero-length value; tableLoaded
    // hands over a new table that the caller must install or destroy.
    hAccel = NULL;
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, TRUE);
    if (pReg == NULL || !pReg->Open(KeyPath(lpszBasePath, nId))) return tableNone;

    BYTE* pData = NULL;
    UINT nBytes = 0;
    if (!pReg->Read(s_lpszValueName, &pData, &nBytes)) return tableNone;
    if (nBytes == 0) {
        delete[] pData;
        return tableEmpty;
    }
    // Example: 20 bytes give 3 entries of 6 bytes and the last 2 bytes are dropped; fewer than 6
    // bytes give 0 entries and the result tableNone.
    int nCount = (int)(nBytes / sizeof(ACCEL));  // a remainder is ignored
    TableState state = tableNone;
    LPACCEL pEntries = (LPACCEL)pData;
    // A value that is no key table (flags that are no key flags, a key
    // beyond the key codes) loads nothing, and the keys in use stay.
    const BYTE fKeyFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT | 0x80;
    for (int i = 0; i < nCount; i++) {
        if ((pEntries[i].fVirt & ~fKeyFlags) != 0 || pEntries[i].key > 0xFF) {
            delete[] pData;
            return tableNone;
        }
    }
    // Entries whose command isn't permitted keep their key but are stored with command 0.
    if (nCount > 0) {
        for (int i = 0; i < nCount; i++)
            if (!CSPToolbarSharedState::IsCommandPermitted(pEntries[i].cmd)) pEntries[i].cmd = 0;
        hAccel = ::CreateAcceleratorTableA(pEntries, nCount);
        if (hAccel != NULL) state = tableLoaded;
    }
    delete[] pData;
    return state;
}

// Writes the entries as raw ACCEL bytes and creates the key if needed. A NULL or empty table is
// written as a zero-length value, which LoadAccelTable reads back as tableEmpty.
BOOL CSPKeyboardManager::SaveAccelTable(LPCTSTR lpszBasePath, int nId, HACCEL hAccel) {
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, FALSE);
    if (pReg == NULL || !pReg->CreateKey(KeyPath(lpszBasePath, nId))) return FALSE;

    int nCount = hAccel != NULL ? ::CopyAcceleratorTableA(hAccel, NULL, 0) : 0;
    if (nCount <= 0) {
        BYTE dummy = 0;
        return pReg->Write(s_lpszValueName, &dummy, 0);
    }
    LPACCEL pEntries = new ACCEL[nCount];
    nCount = ::CopyAcceleratorTableA(hAccel, pEntries, nCount);
    for (int i = 0; i < nCount; i++) ((BYTE*)&pEntries[i])[1] = 0;  // the padding byte is stored as 0
    BOOL bOk = pReg->Write(s_lpszValueName, (LPBYTE)pEntries, (UINT)(nCount * sizeof(ACCEL)));
    delete[] pEntries;
    return bOk;
}

// --- templates and frames ----------------------------------------------------------

CFrameWnd* CSPKeyboardManager::GetMainFrame() {
    // Returns NULL when there is no main window or the main window isn't a frame.
    CWnd* pMainWnd = AfxGetMainWnd();
    return pMainWnd != NULL && pMainWnd->IsFrameWnd() ? (CFrameWnd*)pMainWnd : NULL;
}

BOOL CSPKeyboardManager::IsMultiDocTemplate(CDocTemplate* pTemplate) {
    return pTemplate != NULL && pTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate));
}

// A template has a table while it holds a handle or while its resource id is listed as emptied;
// pTemplate must not be NULL.
BOOL CSPKeyboardManager::HasTable(CDocTemplate* pTemplate) const {
    return pTemplate->m_hAccelTable != NULL || m_lstEmptyTables.Find(pTemplate->m_nIDResource) != NULL;
}

// Frames are recorded under id 0, so every frame shares that one empty-table entry.
BOOL CSPKeyboardManager::HasTable(CFrameWnd* pFrame) const {
    return pFrame->m_hAccelTable != NULL || m_lstEmptyTables.Find(0) != NULL;
}

// The application's templates, in order.
template <class Fn>
static void ForEachTemplate(Fn fn) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL || pApp->m_pDocManager == NULL) return;
    CDocManager* pDocManager = pApp->m_pDocManager;
    for (POSITION pos = pDocManager->GetFirstDocTemplatePosition(); pos != NULL;) {
        CDocTemplate* pTemplate = pDocManager->GetNextDocTemplate(pos);
        if (pTemplate != NULL) fn(pTemplate);
    }
}

// Puts hNew into the template, or into pDefaultFrame or the main frame when pTemplate is NULL. It
// takes ownership of hNew only when it returns TRUE. A target that has never had a table is
// refused, and the old table is destroyed unless it is hNew itself, after both caches forget it.
BOOL CSPKeyboardManager::Install(CDocTemplate* pTemplate, HACCEL hNew, CFrameWnd* pDefaultFrame) {
    HACCEL hOld = NULL;
    UINT uiId = 0;
    if (pTemplate != NULL) {
        uiId = pTemplate->m_nIDResource;
        if (!HasTable(pTemplate)) return FALSE;
        hOld = pTemplate->m_hAccelTable;
        pTemplate->m_hAccelTable = hNew;
        // The frames of the template's documents that use its table.
        for (POSITION posDoc = pTemplate->GetFirstDocPosition(); posDoc != NULL;) {
            CDocument* pDoc = pTemplate->GetNextDoc(posDoc);
            if (pDoc == NULL) continue;
            for (POSITION posView = pDoc->GetFirstViewPosition(); posView != NULL;) {
                CView* pView = pDoc->GetNextView(posView);
                CFrameWnd* pFrame = pView != NULL ? (CFrameWnd*)pView->GetParentFrame() : NULL;
                // Only frames that still share the template's old handle follow; a frame with its
                // own table keeps it.
                if (pFrame != NULL && pFrame->m_hAccelTable == hOld) pFrame->m_hAccelTable = hNew;
            }
        }
    } else {
        CFrameWnd* pFrame = pDefaultFrame != NULL ? pDefaultFrame : GetMainFrame();
        if (pFrame == NULL || !HasTable(pFrame)) return FALSE;
        hOld = pFrame->m_hAccelTable;
        pFrame->m_hAccelTable = hNew;
    }

    if (hOld != NULL && hOld != hNew) {
        s_cacheDefaultFrame.Forget(hOld);
        s_cacheOtherFrame.Forget(hOld);
        ::DestroyAcceleratorTable(hOld);
    }
    // An empty install records the id so that HasTable still accepts the target later, and a
    // non-empty one removes the record.
    POSITION pos = m_lstEmptyTables.Find(uiId);
    if (hNew == NULL && pos == NULL) m_lstEmptyTables.AddTail(uiId);
    if (hNew != NULL && pos != NULL) m_lstEmptyTables.RemoveAt(pos);
    return TRUE;
}

BOOL CSPKeyboardManager::UpdateAccelTable(CDocTemplate* pTemplate, LPACCEL lpAccel, int nSize,
                                          CFrameWnd* pDefaultFrame) {
    // nSize 0 installs an empty table, while a negative size or a NULL array with entries is
    // refused. If Install refuses, the new table is destroyed so it isn't leaked.
    if (nSize < 0 || (nSize > 0 && lpAccel == NULL)) return FALSE;
    HACCEL hNew = NULL;
    if (nSize > 0) {
        hNew = ::CreateAcceleratorTableA(lpAccel, nSize);
        if (hNew == NULL) return FALSE;
    }
    if (!Install(pTemplate, hNew, pDefaultFrame)) {
        if (hNew != NULL) ::DestroyAcceleratorTable(hNew);
        return FALSE;
    }
    return TRUE;
}

BOOL CSPKeyboardManager::LoadState(LPCTSTR lpszProfileName, CFrameWnd* pDefaultFrame) {
    CString strPath = SPGetRegPath(s_lpszSection, lpszProfileName);

    // Only multi-document templates that have a table are loaded. tableEmpty installs NULL and
    // empties the target, while tableNone leaves the current table in place.
    ForEachTemplate([&](CDocTemplate* pTemplate) {
        if (!IsMultiDocTemplate(pTemplate) || !HasTable(pTemplate)) return;
        HACCEL hAccel;
        TableState state = LoadAccelTable(strPath, (int)pTemplate->m_nIDResource, hAccel);
        if (state != tableNone && !Install(pTemplate, hAccel, NULL) && hAccel != NULL)
            ::DestroyAcceleratorTable(hAccel);
    });

    // The frame's stored table is loaded the same way; the function returns TRUE even when nothing
    // could be loaded.
    CFrameWnd* pFrame = pDefaultFrame != NULL ? pDefaultFrame : GetMainFrame();
    if (pFrame == NULL || !HasTable(pFrame)) return TRUE;
    HACCEL hAccel;
    TableState state = LoadAccelTable(strPath, 0, hAccel);
    if (state != tableNone && !Install(NULL, hAccel, pFrame) && hAccel != NULL) ::DestroyAcceleratorTable(hAccel);
    return TRUE;
}

BOOL CSPKeyboardManager::SaveState(LPCTSTR lpszProfileName, CFrameWnd* pDefaultFrame) {
    CString strPath = SPGetRegPath(s_lpszSection, lpszProfileName);

    // Saves the same targets that LoadState reads; SaveAccelTable's results are ignored.
    ForEachTemplate([&](CDocTemplate* pTemplate) {
        if (IsMultiDocTemplate(pTemplate) && HasTable(pTemplate))
            SaveAccelTable(strPath, (int)pTemplate->m_nIDResource, pTemplate->m_hAccelTable);
    });

    CFrameWnd* pFrame = pDefaultFrame != NULL ? pDefaultFrame : GetMainFrame();
    if (pFrame != NULL && HasTable(pFrame)) SaveAccelTable(strPath, 0, pFrame->m_hAccelTable);
    return TRUE;
}

// Reloads each multi-document template's table from its own resource, and the main frame's from
// the resource id the client hook gives. Id 0 or a resource that can't be loaded leaves the
// current table. Unlike LoadState, it always uses the main frame.
void CSPKeyboardManager::ResetAll() {
    ForEachTemplate([&](CDocTemplate* pTemplate) {
        if (!IsMultiDocTemplate(pTemplate) || !HasTable(pTemplate)) return;
        LPCTSTR lpszName = MAKEINTRESOURCE(pTemplate->m_nIDResource);
        HACCEL hAccel = ::LoadAcceleratorsA(AfxFindResourceHandle(lpszName, RT_ACCELERATOR), lpszName);
        if (hAccel != NULL) Install(pTemplate, hAccel, NULL);
    });

    CFrameWnd* pFrame = GetMainFrame();
    if (pFrame == NULL || !HasTable(pFrame)) return;
    UINT uiResId = SPClientHooks::GetDefaultAccelResId(pFrame);
    if (uiResId == 0) return;
    LPCTSTR lpszName = MAKEINTRESOURCE(uiResId);
    HACCEL hAccel = ::LoadAcceleratorsA(AfxFindResourceHandle(lpszName, RT_ACCELERATOR), lpszName);
    if (hAccel != NULL) Install(NULL, hAccel, pFrame);
}

// --- queries -------------------------------------------------------------------------

BOOL CSPKeyboardManager::FindDefaultAccelerator(UINT uiCmd, CString& str, CFrameWnd* pWndFrame,
                                                BOOL bIsDefaultFrame) {
    // str is emptied first, so it stays empty when FALSE is returned. The first entry with the
    // command wins: a command bound to two keys reports only the one earlier in the table.
    str.Empty();
    SPAccelCache* pCache = CacheOf(pWndFrame, bIsDefaultFrame);
    if (pCache == NULL) return FALSE;
    for (int i = 0; i < pCache->nCount; i++) {
        if (pCache->pAccel[i].cmd == uiCmd) {
            CSPKeyHelper helper(&pCache->pAccel[i]);
            helper.Format(str);
            return TRUE;
        }
    }
    return FALSE;
}

// Key and flags must match exactly, so a Ctrl+S query doesn't match a Ctrl+Shift+S entry.
BOOL CSPKeyboardManager::IsKeyInAccelTable(WORD wKey, BYTE fVirt, CFrameWnd* pWndFrame, BOOL bIsDefaultFrame) {
    SPAccelCache* pCache = CacheOf(pWndFrame, bIsDefaultFrame);
    if (pCache == NULL) return FALSE;
    for (int i = 0; i < pCache->nCount; i++)
        if (pCache->pAccel[i].key == wKey && pCache->pAccel[i].fVirt == fVirt) return TRUE;
    return FALSE;
}

// Frees both cached copies; the next query copies the table again.
void CSPKeyboardManager::CleanUp() {
    s_cacheDefaultFrame.Clear();
    s_cacheOtherFrame.Clear();
}

UINT CSPKeyboardManager::TranslateCharToUpper(const UINT nChar) {
    BOOL bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    // Numeric-pad keys without Alt, and A to Z when layout-aware mnemonics are on, are translated
    // through the current layout and key state and then uppercased; for example, with NumLock on,
    // VK_NUMPAD5 gives '5'. If that doesn't yield exactly one character, the fallbacks below
    // apply.
    BOOL bNumPad = nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9 && !bAlt;
    if (bNumPad || (nChar >= 'A' && nChar <= 'Z' && CSPToolbarSharedState::m_bLayoutAwareMnemonics)) {
        BYTE keys[256];
        if (::GetKeyboardState(keys)) {
            HKL hkl = ::GetKeyboardLayout(0);
            UINT uiScan = ::MapVirtualKeyExA(nChar, 0, hkl);
            WORD wChar = 0;
            if (::ToAsciiEx(nChar, uiScan, keys, &wChar, 0, hkl) == 1) {
                char sz[2] = {(char)(wChar & 0xFF), 0};
                ::CharUpperA(sz);
                // The character is returned as an unsigned byte so codes above 127 don't come back
                // negative.
                return (BYTE)sz[0];
            }
        }
    }
    // With Alt held the code is returned unchanged; otherwise codes below 256 go through toupper.
    if (bAlt) return nChar;
    return nChar < 256 ? (UINT)toupper((int)nChar) : nChar;
}

// --- CSPKeyHelper --------------------------------------------------------------------

void CSPKeyHelper::AddVirtKeyStr(CString& str, UINT uiVirtKey, BOOL bLast) {
    UINT uiScanCode = ::MapVirtualKeyExA(uiVirtKey, 0, ::GetKeyboardLayout(0));
    // Builds a key-message style lParam with the scan code in bits 16 to 23 and a repeat count of
    // 1.
    LONG lParam = (LONG)((uiScanCode << 16) | 1);
    if (uiVirtKey >= VK_PRIOR && uiVirtKey <= VK_HELP) lParam |= 0x01000000;  // extended key

    // The system's key names differ between systems (and under Wine between
    // displays): tests script them.
    char szName[50] = "";
    int n = AfxGetSystemCalls().pfnGetKeyNameText(lParam, szName, (int)sizeof(szName));
    // The returned length is clamped to the buffer so the terminator always lands inside it.
    if (n < 0) n = 0;
    if (n >= (int)sizeof(szName)) n = (int)sizeof(szName) - 1;
    szName[n] = '\0';

    CString strName = szName;
    // The name is lowercased and then only its first letter is uppercased: "CTRL" becomes "Ctrl",
    // "PAGE DOWN" becomes "Page down".
    strName.MakeLower();
    for (int i = 0; i < strName.GetLength(); i++) {
        char ch = strName[i];
        if (ch >= 'a' && ch <= 'z') {
            strName.SetAt(i, (char)(ch - 'a' + 'A'));
            break;
        }
    }
    str += strName;
    // Modifiers are followed by '+', and the final key isn't.
    if (!bLast) str += '+';
}

// Modifiers come in the order Ctrl, Shift, Alt, followed by the key. A virtual key is shown by its
// system name; otherwise the character code itself is added, except that code 27 adds nothing.
// Example: FCONTROL|FSHIFT|FVIRTKEY with key 'S' gives "Ctrl+Shift+S" when the system names are
// CTRL, SHIFT and S.
void CSPKeyHelper::Format(CString& str) const {
    str.Empty();
    if (m_lpAccel == NULL) return;
    if (m_lpAccel->fVirt & FCONTROL) AddVirtKeyStr(str, VK_CONTROL);
    if (m_lpAccel->fVirt & FSHIFT) AddVirtKeyStr(str, VK_SHIFT);
    if (m_lpAccel->fVirt & FALT) AddVirtKeyStr(str, VK_MENU);
    if (m_lpAccel->fVirt & FVIRTKEY) {
        AddVirtKeyStr(str, m_lpAccel->key, TRUE);
    } else if (m_lpAccel->key != 27) {
        str += (char)m_lpAccel->key;
    }
}
