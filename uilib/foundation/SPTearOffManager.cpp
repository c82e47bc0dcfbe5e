/*
 * Hands out command ids from a fixed range and keeps one usage counter per id, at index id -
 * first. Initialize must run first: it checks the range, registers the global, picks the registry
 * entry and zeroes one counter per id. Reset walks a menu tree and tags each marked sub-menu item
 * that has no tag with an id from GetFreeTearOffId. SetupTearOffMenus walks the tree the other way
 * and zeroes the counters of the ids it finds in tags. SetInUse and GetUseCount adjust and read
 * single counters, and Serialize saves and restores all of them.
 */
#include "SPTearOffManager.h"
#include "SPClientHooks.h"

#include <errno.h>
#include <stdlib.h>

CSPTearOffManager* g_pTearOffMenuManager = NULL;


// Menus nest a few levels at most; the limit only guards against a menu
// that holds itself.
static const int s_nMaxMenuDepth = 32;

CSPTearOffManager::CSPTearOffManager() : m_uiTearOffMenuFirst(0), m_uiTearOffMenuLast(0) {}

CSPTearOffManager::~CSPTearOffManager() {
    if (g_pTearOffMenuManager == this) g_pTearOffMenuManager = NULL;
}

BOOL CSPTearOffManager::Initialize(LPCTSTR lpszRegEntry, UINT uiTearOffMenuFirst, UINT uiTearOffMenuLast) {
    // An id of 0 is refused because 0 is the value that means no id everywhere else.
    if (uiTearOffMenuFirst == 0 || uiTearOffMenuLast == 0 || uiTearOffMenuFirst > uiTearOffMenuLast) return FALSE;
    g_pTearOffMenuManager = this;
    m_uiTearOffMenuFirst = uiTearOffMenuFirst;
    m_uiTearOffMenuLast = uiTearOffMenuLast;
    if (lpszRegEntry != NULL)
        m_strTearOffBarRegEntry = lpszRegEntry;
    else if (SPClientHooks::pfnGetWorkspaceRegSection != NULL)
        m_strTearOffBarRegEntry = SPClientHooks::pfnGetWorkspaceRegSection();
    else
        m_strTearOffBarRegEntry.Empty();
    m_arTearOffIDsUsage.RemoveAll();
    // A range of 100 to 109 gives 10 counters.
    m_arTearOffIDsUsage.SetSize(uiTearOffMenuLast - uiTearOffMenuFirst + 1);
    for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); i++) m_arTearOffIDsUsage[i] = 0;
    return TRUE;
}

UINT CSPTearOffManager::GetFreeTearOffId() {
    // Before Initialize both bounds are 0 and no id is handed out.
    if (m_uiTearOffMenuFirst == 0 || m_uiTearOffMenuLast == 0) return 0;
    for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); i++) {
        if (m_arTearOffIDsUsage[i] == 0) {
            // The counter is set to 1 because it was just found at 0.
            m_arTearOffIDsUsage[i] = 1;
            // Index 3 in a range starting at 100 gives id 103.
            return m_uiTearOffMenuFirst + (UINT)i;
        }
    }
    return 0;
}

void CSPTearOffManager::SetInUse(UINT uiCmdId, BOOL bUse) {
    // The range test comes first, so the subtraction below cannot wrap.
    if (uiCmdId < m_uiTearOffMenuFirst || uiCmdId > m_uiTearOffMenuLast) return;
    const INT_PTR i = uiCmdId - m_uiTearOffMenuFirst;
    // Before Initialize the range is 0 to 0 and the array is empty, so id 0 passes the range test
    // and is stopped here.
    if (i >= m_arTearOffIDsUsage.GetSize()) return;
    if (bUse)
        m_arTearOffIDsUsage[i]++;
    else if (m_arTearOffIDsUsage[i] > 0)
        m_arTearOffIDsUsage[i]--;
}

UINT CSPTearOffManager::GetUseCount(UINT uiCmdId) const {
    if (uiCmdId < m_uiTearOffMenuFirst || uiCmdId > m_uiTearOffMenuLast) return 0;
    const INT_PTR i = uiCmdId - m_uiTearOffMenuFirst;
    return i < m_arTearOffIDsUsage.GetSize() ? (UINT)m_arTearOffIDsUsage[i] : 0;
}

static CString MenuItemText(HMENU hMenu, int iItem) {
    CString str;
    // A NULL buffer returns the length without the terminating null, hence the extra character
    // below.
    const int nLen = ::GetMenuString(hMenu, iItem, NULL, 0, MF_BYPOSITION);
    if (nLen > 0) {
        ::GetMenuString(hMenu, iItem, str.GetBuffer(nLen + 1), nLen + 1, MF_BYPOSITION);
        str.ReleaseBuffer();
    }
    return str;
}

void CSPTearOffManager::SetupTearOffMenus(HMENU hMenu) {
    if (hMenu == NULL) {
        // A NULL menu resets the counter of every id, tagged or not.
        for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); i++) m_arTearOffIDsUsage[i] = 0;
        return;
    }
    SetupTearOffMenusRecursive(hMenu, 0);
}

void CSPTearOffManager::SetupTearOffMenusRecursive(HMENU hMenu, int nDepth) {
    // IsMenu drops handles that were destroyed; the depth limit stops a menu that contains itself.
    if (nDepth > s_nMaxMenuDepth || !::IsMenu(hMenu)) return;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        CString str = MenuItemText(hMenu, i);
        // Parsing may cut str, but str is a local copy, so the menu text stays as it was.
        const UINT uiId = ParseTearOffTag(str);
        // The explicit 0 test matters before Initialize, when the range is 0 to 0 and an untagged
        // item would otherwise match.
        if (uiId >= m_uiTearOffMenuFirst && uiId <= m_uiTearOffMenuLast && uiId != 0) {
            const INT_PTR iIndex = uiId - m_uiTearOffMenuFirst;
            if (iIndex < m_arTearOffIDsUsage.GetSize()) m_arTearOffIDsUsage[iIndex] = 0;
        }
        HMENU hSub = ::GetSubMenu(hMenu, i);
        if (hSub != NULL) SetupTearOffMenusRecursive(hSub, nDepth + 1);
    }
}

void CSPTearOffManager::Reset(HMENU hMenu) {
    if (hMenu != NULL) ResetRecursive(hMenu, 0);
}

BOOL CSPTearOffManager::ResetRecursive(HMENU hMenu, int nDepth) {
    if (nDepth > s_nMaxMenuDepth || !::IsMenu(hMenu)) return TRUE;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        HMENU hSub = ::GetSubMenu(hMenu, i);
        if (hSub == NULL) continue;
        // GetMenuState returns -1 for a position it cannot read.
        const UINT uiState = ::GetMenuState(hMenu, i, MF_BYPOSITION);
        if (uiState != (UINT)-1 && (uiState & MF_MENUBARBREAK) != 0) {
            CString str = MenuItemText(hMenu, i);
            // Text that already starts with the mark counts as tagged and keeps its id.
            if (str.IsEmpty() || str[0] != s_chTagMark) {
                const UINT uiId = GetFreeTearOffId();
                // FALSE climbs through every level and ends the walk; items tagged so far keep
                // their ids.
                if (uiId == 0) return FALSE;
                // Id 103 and text "Edit" become the mark, "103", the mark, then "Edit".
                Build(uiId, str);
                // Only the text changes: rewriting the whole item would turn
                // it into a plain command and lose its sub-menu, state and
                // break flags.
                MENUITEMINFO mii = {};
                mii.cbSize = sizeof(mii);
                mii.fMask = MIIM_STRING;
                // MENUITEMINFO takes a writable text pointer, which GetBuffer provides.
                mii.dwTypeData = str.GetBuffer(str.GetLength());
                mii.cch = (UINT)str.GetLength();
                ::SetMenuItemInfo(hMenu, i, TRUE, &mii);
                str.ReleaseBuffer();
            }
        }
        // Sub-menus are searched whether or not this item was tagged.
        if (!ResetRecursive(hSub, nDepth + 1)) return FALSE;
    }
    return TRUE;
}

UINT CSPTearOffManager::ParseTearOffTag(CString& str) {
    if (str.IsEmpty() || str[0] != s_chTagMark) return 0;
    // The search for the closing mark starts after the opening one at index 0.
    const int iClose = str.Find(s_chTagMark, 1);
    if (iClose < 0) return 0;
    // Only a plain decimal number that fits an id is one; anything else in
    // the tag (a sign, letters, an overflow) reads as no id, as a number
    // that read past its end would name an arbitrary command.
    const CString strNumber = str.Mid(1, iClose - 1);
    // More than 10 digits cannot fit 32 bits, whose largest value, 4294967295, has 10.
    if (strNumber.IsEmpty() || strNumber.GetLength() > 10) return 0;
    for (int i = 0; i < strNumber.GetLength(); i++)
        if (strNumber[i] < '0' || strNumber[i] > '9') return 0;
    const unsigned long long ullId = _strtoui64(strNumber, NULL, 10);
    // "9999999999" passes the digit checks but is refused here.
    if (ullId == 0 || ullId > 0xFFFFFFFFull) return 0;
    // The visible text starts after the last mark, so a tag with id 103 and text "Edit" leaves
    // "Edit".
    str = str.Mid(str.ReverseFind(s_chTagMark) + 1);
    return (UINT)ullId;
}

void CSPTearOffManager::Build(UINT uiCmdId, CString& str) {
    CString strTagged;
    strTagged.Format(_T("%c%u%c%s"), s_chTagMark, uiCmdId, s_chTagMark, (LPCTSTR)str);
    str = strTagged;
}

void CSPTearOffManager::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The archive's count encoding, matching ReadCount when loading.
        ar.WriteCount(m_arTearOffIDsUsage.GetSize());
        for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); i++) ar << (DWORD)m_arTearOffIDsUsage[i];
        return;
    }
    // Read value by value: a damaged count then ends in an archive
    // exception at the end of the data instead of a huge allocation.
    const DWORD_PTR nCount = ar.ReadCount();
    // With 5 saved counters and a range of 10, the last 5 stay at 0.
    for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); i++) m_arTearOffIDsUsage[i] = 0;
    for (DWORD_PTR i = 0; i < nCount; i++) {
        DWORD dw = 0;
        ar >> dw;
        // Values past the range are still read so the archive stays positioned for whatever
        // follows; with 12 saved counters and a range of 10, 2 are read and dropped.
        if ((INT_PTR)i < m_arTearOffIDsUsage.GetSize()) m_arTearOffIDsUsage[(INT_PTR)i] = dw;
    }
}
