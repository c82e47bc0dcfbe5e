// cmdtarg.cpp - CCmdTarget (command routing through message maps), CCmdUI,
// the idle update of dialog controls and the wait cursor.
#include "afximpl.h"
#include <vector>

// --- CCmdTarget -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() {}
CCmdTarget::~CCmdTarget() {}

// Returns the root of every map chain: one end entry (its thunk is NULL) and no base map, so the
// walk in OnCmdMsg ends here.
const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {{0, 0, 0, 0, NULL, NULL, NULL}};
    static const AFX_MSGMAP messageMap = {NULL, &_messageEntries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Scans until the entry whose pfnThunk is NULL. An entry matches on message, code and an inclusive
// ID range, so a single-ID entry has nID equal to nLastID. The first match wins, which means an
// earlier entry shadows any later entry whose range overlaps it.
const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                            UINT nID) {
    for (; lpEntry->pfnThunk != NULL; lpEntry++) {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return NULL;
}

// Searches the most-derived class's map first, then each base map in turn, and stops at the first
// match. When pHandlerInfo is given, it only reports the target and member pointer and returns
// TRUE without calling the handler. DoUpdate relies on this to ask whether a command has a handler
// at all.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // nCode packs the message in its high word (WM_NOTIFY, reflected forms);
    // CN_UPDATE_COMMAND_UI (-1) stays whole.
    UINT nMsg = 0;
    UINT nCodeLookup = (UINT)nCode;
    // A code whose high word is zero is looked up under WM_COMMAND (see below). For example,
    // MAKELONG(x, WM_COMMAND + WM_REFLECT_BASE) is looked up as message WM_COMMAND +
    // WM_REFLECT_BASE with code x.
    if ((UINT)nCode != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(nCode);
        nCodeLookup = LOWORD(nCode);
    }
    if (nMsg == 0) nMsg = WM_COMMAND;

    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL;
         pMap = pMap->pfnGetBaseMap != NULL ? pMap->pfnGetBaseMap() : NULL) {
        const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(pMap->lpEntries, nMsg, nCodeLookup, nID);
        if (pEntry != NULL) {
            if (pHandlerInfo != NULL) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pmf = pEntry->pfn;
                return TRUE;
            }
            // The handler receives the message, ID, code and pExtra. Its nonzero result becomes
            // TRUE, so routing stops at the first entry that handled the message.
            AFX_CALL call = {nMsg, 0, 0, nID, nCodeLookup, pExtra};
            return pEntry->pfnThunk(this, pEntry->pfn, call) != 0;
        }
        if (pMap->pfnGetBaseMap == NULL) break;
    }
    return FALSE;
}

// Nested waits share one per-thread counter, and only the outermost call saves the cursor that was
// showing. For example, Begin, Begin, End, End puts the saved cursor back only at the second End.
void CCmdTarget::BeginWaitCursor() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    HCURSOR hcurPrev = ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
    if (pState->m_nWaitCursorCount++ == 0) pState->m_hcurWaitCursorRestore = hcurPrev;
}

void CCmdTarget::EndWaitCursor() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // An End without a matching Begin is ignored, so the count never drops below zero.
    if (pState->m_nWaitCursorCount <= 0) return;
    if (--pState->m_nWaitCursorCount == 0) ::SetCursor(pState->m_hcurWaitCursorRestore);
}

// Shows the wait cursor again after something else changed it, but only while at least one wait is
// open.
void CCmdTarget::RestoreWaitCursor() {
    if (AfxGetThreadState()->m_nWaitCursorCount > 0) ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
}

// A temporary CCmdTarget is enough to reach the per-thread counter, so the object's lifetime
// brackets a scope with Begin and End.
CWaitCursor::CWaitCursor() {
    CCmdTarget t;
    t.BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
    CCmdTarget t;
    t.EndWaitCursor();
}

void CWaitCursor::Restore() {
    CCmdTarget t;
    t.RestoreWaitCursor();
}

// --- CCmdUI -----------------------------------------------------------------

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(NULL), m_pSubMenu(NULL), m_pOther(NULL), m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE), m_nIndexMax(0), m_pParentMenu(NULL) {}

// Acts on a menu item by position (m_pMenu) or on a window (m_pOther). m_bEnableChanged records
// that some handler decided the state, and DoUpdate reads it afterwards.
void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu != NULL) {
        if (m_pSubMenu != NULL) return;  // popups are not enabled through their items
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != NULL) {
        // a control losing its enabled state passes the focus on first
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            HWND hWndParent = ::GetParent(m_pOther->m_hWnd);
            if (hWndParent != NULL) ::SendMessage(hWndParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        ::EnableWindow(m_pOther->m_hWnd, bOn);
    }
    // This is set even for a skipped popup, so DoUpdate still treats the handler's call as a
    // decision and does not override it.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu != NULL) {
        if (m_pSubMenu != NULL) return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != NULL) {
        // Only windows that report DLGC_BUTTON receive BM_SETCHECK; other controls keep whatever
        // state they have.
        if (::SendMessage(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            ::SendMessage(m_pOther->m_hWnd, BM_SETCHECK, nCheck, 0);
    }
}

// In a menu, the item's own position serves as the whole radio group range, so only this item gets
// the radio mark.
void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu != NULL && m_pSubMenu == NULL) {
        if (bOn)
            m_pMenu->CheckMenuRadioItem(m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
        else
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
        return;
    }
    // Controls and popup items go through SetCheck, which ignores popups and checks button
    // controls.
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
    if (lpszText == NULL) lpszText = _T("");
    if (m_pMenu != NULL) {
        if (m_pSubMenu != NULL) return;
        // The checked and grayed bits are kept because ModifyMenu replaces the item's flags.
        UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    } else if (m_pOther != NULL) {
        CString strOld;
        m_pOther->GetWindowText(strOld);
        // The text is compared first so that an unchanged caption is not set again.
        if (strOld != lpszText) ::SetWindowText(m_pOther->m_hWnd, lpszText);
    }
}

// Works in two passes. First it calls the update handler. Then, if asked and no handler called
// Enable, it looks up a command handler without running it and enables the item exactly when one
// exists. The return value tells whether an update handler ran.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and static items
    // This is cleared before routing so that only a call made during this update counts.
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, NULL);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {NULL, NULL};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}

// --- the idle update of dialog controls ------------------------------------------------

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    // One CCmdUI is reused for every child, with m_nID and m_pOther overwritten on each pass.
    CCmdUI state;
    CWnd wndTemp;  // a stand-in for controls without an object
    // Handles are collected first because an update handler may create or destroy children during
    // the walk. IsWindow below skips any child destroyed in the meantime.
    std::vector<HWND> children;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL;
         hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
        children.push_back(hWndChild);
    for (HWND hWndChild : children) {
        if (!::IsWindow(hWndChild)) continue;
        state.m_nID = ::GetDlgCtrlID(hWndChild);
        CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
        // wndTemp lends its CWnd to a child that has no permanent object, so the CCmdUI calls have
        // a window to act on.
        wndTemp.m_hWnd = hWndChild;
        state.m_pOther = pWnd != NULL ? pWnd : &wndTemp;

        // A control that updates itself through a reflected handler is done.
        if (pWnd != NULL && pWnd->CWnd::OnCmdMsg(0, MAKELONG((WORD)CN_UPDATE_COMMAND_UI, WM_COMMAND + WM_REFLECT_BASE),
                                                 &state, NULL))
            continue;

        // Only push buttons (and plain check boxes and radio buttons) are
        // disabled because no command handler exists: a tree, a list, an edit
        // box or a pane of its own is not a command, and automatic check
        // boxes, radio buttons and group boxes keep their state too.
        BOOL bDisableTemp = bDisableIfNoHndler;
        if (bDisableTemp) {
            if (!(::SendMessage(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
                bDisableTemp = FALSE;
            } else {
                // The low four style bits hold the button type.
                UINT nStyle = (UINT)::GetWindowLong(hWndChild, GWL_STYLE) & 0x0F;
                if (nStyle == BS_AUTOCHECKBOX || nStyle == BS_AUTO3STATE || nStyle == BS_GROUPBOX ||
                    nStyle == BS_AUTORADIOBUTTON)
                    bDisableTemp = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisableTemp);
    }
    // Cleared so that wndTemp no longer holds the last child's handle when it leaves scope.
    wndTemp.m_hWnd = NULL;
}
