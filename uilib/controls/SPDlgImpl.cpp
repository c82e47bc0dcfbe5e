/*
 * Lets a dialog host popup menus by routing its keyboard and mouse traffic to the active popup.
 * SetActiveMenu records the popup and installs a thread mouse hook whose callback passes button
 * presses outside the owner's window to ProcessMouseClick; ProcessMessage does the same for
 * messages the dialog pre-translates. The hook and the current helper are static, so one helper is
 * served at a time, and SetActiveMenu(NULL) or Release on the current owner's helper removes the
 * hook. Clicks outside the popup close it, moves outside it are swallowed, and command ids are
 * counted and forwarded.
 */
#include "SPDlgImpl.h"
#include "SPClientHooks.h"
#include "SPToolbarState.h"
#include "SPUserToolsManager.h"

// ---------------------------------------------------------------------------
// CSPDialogMenuHelper

HHOOK CSPDialogMenuHelper::s_hookMouse = NULL;
// The helper the hook reports to; the last SetActiveMenu with a menu wins.
CSPDialogMenuHelper* CSPDialogMenuHelper::s_pCurrentHelper = NULL;

CSPDialogMenuHelper::~CSPDialogMenuHelper() { Release(); }

// Only a popup whose window still exists counts as open.
CWnd* CSPDialogMenuHelper::GetOpenPopupWnd() {
    CWnd* pWnd = SPPopupMenuClient::PopupAsWnd(SPPopupMenuClient::GetActivePopupMenu());
    return pWnd != NULL && ::IsWindow(pWnd->GetSafeHwnd()) ? pWnd : NULL;
}

void CSPDialogMenuHelper::ClosePopup(CWnd* pPopupWnd) {
    if (pPopupWnd != NULL && ::IsWindow(pPopupWnd->GetSafeHwnd())) pPopupWnd->SendMessage(WM_CLOSE);
}

void CSPDialogMenuHelper::SetActiveMenu(CSPPopupMenu* pMenu) {
    SPPopupMenuClient::SetActivePopupMenu(pMenu);
    if (pMenu != NULL) {
        // The hook is installed once, however often a menu is set.
        if (s_hookMouse == NULL)
            s_hookMouse = ::SetWindowsHookEx(WH_MOUSE, MouseHookProc, NULL, ::GetCurrentThreadId());
        s_pCurrentHelper = this;
    } else {
        // Clearing the menu removes the hook whichever helper installed it.
        if (s_hookMouse != NULL) {
            ::UnhookWindowsHookEx(s_hookMouse);
            s_hookMouse = NULL;
        }
        s_pCurrentHelper = NULL;
    }
}

void CSPDialogMenuHelper::Release() {
    // Owners are compared, not helper objects, so any helper of the same owner clears the shared
    // state.
    if (s_pCurrentHelper != NULL && s_pCurrentHelper->m_pOwner == m_pOwner) {
        s_pCurrentHelper = NULL;
        // no helper left to serve: the hook goes as well
        if (s_hookMouse != NULL) {
            ::UnhookWindowsHookEx(s_hookMouse);
            s_hookMouse = NULL;
        }
    }
}

LRESULT CALLBACK CSPDialogMenuHelper::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    // Only button presses reach ProcessMouseClick, and only those outside the owner's window
    // rectangle.
    if (nCode == HC_ACTION && s_pCurrentHelper != NULL && lParam != 0) {
        switch (wParam) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN: {
            const MOUSEHOOKSTRUCT* pMouse = (const MOUSEHOOKSTRUCT*)lParam;
            CWnd* pOwner = s_pCurrentHelper->m_pOwner;
            CRect rectOwner;
            if (pOwner != NULL && ::IsWindow(pOwner->GetSafeHwnd())) {
                pOwner->GetWindowRect(rectOwner);
                if (!rectOwner.PtInRect(pMouse->pt)) {
                    // Exceptions are reported here so none leaves the hook callback; the message
                    // still goes on to the next hook.
                    try {
                        s_pCurrentHelper->ProcessMouseClick(pMouse->pt);
                    } catch (CException* e) {
                        AfxReportBarrierException(e, NULL);
                    } catch (...) {
                        AfxReportForeignException(NULL);
                    }
                }
            }
            break;
        }
        default: break;
        }
    }
    return ::CallNextHookEx(s_hookMouse, nCode, wParam, lParam);
}

BOOL CSPDialogMenuHelper::ProcessMessage(MSG* pMsg) {
    if (pMsg == NULL) return FALSE;
    CWnd* pPopupWnd = GetOpenPopupWnd();
    switch (pMsg->message) {
    case WM_KEYDOWN:
        // Key presses go to the open popup instead of the focused control.
        if (pPopupWnd == NULL) return FALSE;
        pPopupWnd->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    case WM_SYSKEYDOWN:
        // Alt closes the popup, and key-ups are swallowed while a popup is open.
        if (pPopupWnd == NULL || pMsg->wParam != VK_MENU) return FALSE;
        ClosePopup(pPopupWnd);
        return TRUE;
    case WM_SYSKEYUP: return pPopupWnd != NULL;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP: {
        // Non-client mouse coordinates are already screen coordinates; the client ones below are
        // converted.
        const CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        return ProcessMouseClick(pt);
    }
    case WM_MOUSEMOVE: {
        CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        ::ClientToScreen(pMsg->hwnd, &pt);
        return ProcessMouseMove(pt);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        const HWND hwndTarget = pMsg->hwnd;
        ::ClientToScreen(hwndTarget, &pt);
        if (ProcessMouseClick(pt)) return TRUE;
        if (!::IsWindow(hwndTarget)) return TRUE;
        // A right-button release on a framework dock bar, outside customize mode, sends the owner
        // the registered message with the screen point.
        if (pMsg->message == WM_RBUTTONUP && !g_bCustomizeMode && m_pOwner != NULL &&
            SPIsFrameworkDockBar(hwndTarget)) {
            static const UINT nPopupMenuMsg = ::RegisterWindowMessage(_T("STOOLBAR_POPUPMENU"));
            m_pOwner->SendMessage(nPopupMenuMsg, (WPARAM)m_pOwner->GetSafeHwnd(), MAKELPARAM(pt.x, pt.y));
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

BOOL CSPDialogMenuHelper::ProcessMouseClick(POINT ptScreen) {
    if (g_bCustomizeMode) return FALSE;
    CWnd* pPopupWnd = GetOpenPopupWnd();
    if (pPopupWnd == NULL) return FALSE;
    CSPPopupMenu* pPopup = SPPopupMenuClient::GetActivePopupMenu();

    // Hit results 1 and 2 close the popup and return focus to the owner; result 4 checks the
    // opening button and then the parent popup; any other result leaves the click alone.
    switch (SPPopupMenuClient::MenuHitTest(pPopup, ptScreen)) {
    case 1:
    case 2:
        ClosePopup(pPopupWnd);
        if (m_pOwner != NULL && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->SetFocus();
        return TRUE;
    case 4: {
        CRect rectButton;
        BOOL bOnPopupMenuBar, bHoldsPopupOpen;
        // On the opening button's rectangle the popup stays open when that button is on a popup
        // menu bar or holds its popup open.
        if (SPPopupMenuClient::GetParentButton(pPopup, rectButton, bOnPopupMenuBar, bHoldsPopupOpen) &&
            rectButton.PtInRect(ptScreen)) {
            // the button that opened the popup handles its own click
            if (!bOnPopupMenuBar && !bHoldsPopupOpen) ClosePopup(pPopupWnd);
            return TRUE;
        }
        CSPPopupMenu* pParentPopup = SPPopupMenuClient::GetParentPopupMenu(pPopup);
        if (pParentPopup != NULL) {
            switch (SPPopupMenuClient::MenuHitTest(pParentPopup, ptScreen)) {
            case 1:
            case 2:
                ClosePopup(pPopupWnd);
                if (m_pOwner != NULL && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->SetFocus();
                return TRUE;
            case 4: break;
            default: return FALSE;
            }
        }
        // Returning FALSE lets the click go on to its target after the popup closed.
        ClosePopup(pPopupWnd);
        CWnd* pFocus = CWnd::FromHandlePermanent(::GetFocus());
        if (SPClientHooks::GetBarInfo(reinterpret_cast<CSPBaseControlBar*>(pFocus)).bToolBar && m_pOwner != NULL &&
            ::IsWindow(m_pOwner->GetSafeHwnd()))
            m_pOwner->SetFocus();
        return FALSE;
    }
    default: return FALSE;
    }
}

BOOL CSPDialogMenuHelper::ProcessMouseMove(POINT ptScreen) {
    if (g_bCustomizeMode) return FALSE;
    CWnd* pPopupWnd = GetOpenPopupWnd();
    if (pPopupWnd == NULL) return FALSE;
    CRect rectPopup;
    pPopupWnd->GetWindowRect(rectPopup);
    // Moves over the popup or over a popup menu bar pass through.
    if (rectPopup.PtInRect(ptScreen) || SPPopupMenuClient::IsOverPopupMenuBar(ptScreen)) return FALSE;
    return TRUE;  // the dialog's controls see no moves while the menu is open
}

BOOL CSPDialogMenuHelper::OnMenuCommand(WPARAM wParam, LPARAM) {
    // HIWORD 1 marks a WM_COMMAND sent by an accelerator; menu and control commands are left to
    // the dialog.
    if (HIWORD(wParam) != 1) return FALSE;
    const UINT uiCmd = LOWORD(wParam);
    CSPToolbarSharedState::AddCommandUsage(uiCmd);
    CWnd* pPopupWnd = GetOpenPopupWnd();
    if (pPopupWnd != NULL) {
        // With a popup open, the popup gets Escape and the command is consumed.
        pPopupWnd->SendMessage(WM_KEYDOWN, VK_ESCAPE);
        return TRUE;
    }
    if (g_pUserToolsManager != NULL) return g_pUserToolsManager->InvokeTool(uiCmd);
    return FALSE;
}

void CSPDialogMenuHelper::OnNcActivate(BOOL& bActive) {
    if (m_pOwner == NULL) return;
    // The disabled test comes second, so a disabled owner draws inactive even when marked
    // stay-active.
    if (m_pOwner->m_nFlags & WF_STAYACTIVE) bActive = TRUE;
    if (!m_pOwner->IsWindowEnabled()) bActive = FALSE;
}

void CSPDialogMenuHelper::OnActivate(UINT nState, CWnd* pWndOther) {
    if (m_pOwner == NULL) return;
    // The owner keeps an active caption only while the newly active window is itself or answers
    // FS_SYNCACTIVE; with no active window at all, the caption is redrawn active.
    m_pOwner->m_nFlags &= ~WF_STAYACTIVE;
    CWnd* pWndActive = nState != WA_INACTIVE ? m_pOwner : pWndOther;
    const HWND hwndActive = AfxGetSafeHwnd(pWndActive);
    if (hwndActive != NULL && hwndActive != m_pOwner->GetSafeHwnd() &&
        !::SendMessage(hwndActive, WM_FLOATSTATUS, FS_SYNCACTIVE, 0))
        return;
    m_pOwner->m_nFlags |= WF_STAYACTIVE;
    if (hwndActive == NULL) m_pOwner->SendMessage(WM_NCACTIVATE, TRUE);
}
