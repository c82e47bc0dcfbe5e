// SPToolBarMouse.cpp - CSPToolBar as a row of push buttons and menu titles:
// hot tracking, pressing and releasing, menu buttons' popups, mnemonics,
// focus and the status-line prompts.
#include "SPToolBar.h"
#include "afxsyscalls.h"

#include "SPKeyboardManager.h"
#include "SPMenuSounds.h"
#include "SPToolbarSystemMenuButton.h"
#include "SPTrackMouse.h"
#include "SPUserToolsManager.h"

namespace {

const UINT nPromptSysFirst = 0xEF00;
const UINT nPromptFrameworkIds = 0xEF1F;

BOOL IsValidCommand(UINT nID) { return nID != 0 && nID != (UINT)-1; }

// The window still holds this very object: a command the bar sent may have
// destroyed it.
BOOL StillAlive(HWND hWnd, const CWnd* pWnd) {
    return ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pWnd;
}

}  // namespace

BOOL CSPToolBar::s_bAltCustomization = FALSE;
BOOL CSPToolBar::s_bAltCustomizing = FALSE;
BOOL CSPToolBar::s_bAltDragMovesOnly = FALSE;

CWnd* CSPToolBar::GetOwnerOrParent() const {
    CWnd* pWnd = GetOwner();
    return pWnd != NULL ? pWnd : GetParent();
}

// While the help-mode mouse hook (m_hookMouseHelp) is set, the status line is left alone, so the
// prompt shown there is not overwritten by hot tracking.
void CSPToolBar::ShowCommandMessageString(UINT uiCmdId) {
    if (m_hookMouseHelp != NULL) return;
    UINT nPrompt = uiCmdId;
    // A system command 0xF000 to 0xF1EF maps one block of 16 ids to one prompt after
    // nPromptSysFirst. For example, 0xF020 gives 0xEF00 + 32/16 = 0xEF02. Any id at or above
    // 0xFF00 shares one prompt, and (UINT)-1 asks for the idle message.
    if (uiCmdId == (UINT)-1)
        nPrompt = AFX_IDS_IDLEMESSAGE;
    else if (uiCmdId >= 0xF000 && uiCmdId < 0xF1F0)
        nPrompt = nPromptSysFirst + (uiCmdId - 0xF000) / 16;
    else if (uiCmdId >= 0xFF00)
        nPrompt = nPromptFrameworkIds;
    CWnd* pTarget = GetOwnerOrParent();
    // The message is sent, not posted, so the prompt is already shown when this returns.
    if (pTarget != NULL && pTarget->GetSafeHwnd() != NULL) pTarget->SendMessage(WM_SETMESSAGESTRING, nPrompt, 0);
}

// --- hot tracking -----------------------------------------------------------------

void CSPToolBar::OnMouseMove(UINT nFlags, CPoint point) {
    // While the bar itself is being dragged, only the base class follows the pointer.
    if (IsTracking()) {
        CSPBaseToolBar::OnMouseMove(nFlags, point);
        return;
    }
    // In customise mode there is no hot tracking: only a button stretch follows the pointer.
    if (g_bCustomizeMode && !m_bLocked) {
        if (m_bStretchButton) TrackStretch(point);
        return;
    }
    // A move to the point last handled is skipped. ResumeHotTracking sets m_ptLastMouse to (-1,-1)
    // so that its synthetic move gets through.
    if (abs(point.x - m_ptLastMouse.x) < 1 && abs(point.y - m_ptLastMouse.y) < 1) return;
    m_ptLastMouse = point;

    const int iPrevHighlighted = m_iHighlighted;
    m_iHighlighted = HitTest(point);
    // When the pointer leaves every button while the bar has the focus, the highlight the arrow
    // keys set stays.
    if (m_iHighlighted < 0 && GetFocus() == this) {
        // Keyboard navigation owns the highlight.
        m_iHighlighted = iPrevHighlighted;
        return;
    }
    CSPToolbarButton* pHot = GetButton(m_iHighlighted);
    // Separators never highlight. Disabled buttons highlight only when AllowSelectDisabled says
    // so.
    if (pHot != NULL && (pHot->IsSeparator() || ((pHot->m_nStyle & TBBS_DISABLED) && !AllowSelectDisabled()))) {
        m_iHighlighted = -1;
        pHot = NULL;
    }

    if (!m_bTracked) {
        // WM_MOUSELEAVE is requested once per entry into the bar. OnMouseLeave clears m_bTracked,
        // so the next move asks again.
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        SPTrackMouse(&tme);
        m_bTracked = TRUE;
    }

    if (iPrevHighlighted != m_iHighlighted) {
        // While a button is held, it is drawn pressed only while the pointer is over it. Leaving
        // releases it on screen, and coming back presses it again, though the capture is kept
        // throughout.
        const BOOL bPressed = m_iButtonCapture >= 0;
        if (bPressed) {
            const UINT nStyle = GetButtonStyle(m_iButtonCapture) & ~TBBS_PRESSED;
            SetButtonStyle(m_iButtonCapture, m_iHighlighted == m_iButtonCapture ? nStyle | TBBS_PRESSED : nStyle);
        }
        BOOL bRedrawn = FALSE;
        // Outside menu mode, with a button held, other buttons are not repainted, so they do not
        // take the hot look while the pointer crosses them.
        if (m_bMenuMode || !bPressed || iPrevHighlighted == m_iButtonCapture) {
            InvalidateButton(iPrevHighlighted);
            bRedrawn = TRUE;
        }
        if (m_bMenuMode || !bPressed || m_iHighlighted == m_iButtonCapture) {
            InvalidateButton(m_iHighlighted);
            bRedrawn = TRUE;
        }
        // The prompt is the hot button's command. Otherwise the idle prompt shows when nothing is
        // held, or in menu mode when the pointer is over no button.
        if (pHot != NULL && (m_bMenuMode || !bPressed || m_iHighlighted == m_iButtonCapture))
            ShowCommandMessageString(pHot->m_nID);
        else if ((!bPressed || (m_bMenuMode && pHot == NULL)) && m_hookMouseHelp == NULL)
            ShowCommandMessageString((UINT)-1);
        // When a menu is dropped down, OnChangeHot moves the open popup to the menu button now
        // under the pointer.
        OnChangeHot(m_iHighlighted);
        if (bRedrawn && GetSafeHwnd() != NULL) UpdateWindow();
    }
    CSPBaseToolBar::OnMouseMove(nFlags, point);
}

// Asking for the current hot index again toggles it off. For example, with m_iHot 3,
// OnChangeHot(3) leaves m_iHot at -1.
void CSPToolBar::OnChangeHot(int iHot) {
    if (iHot == m_iHot && m_iHot >= 0) iHot = -1;
    m_iHot = iHot;

    int iDropped = -1;
    CSPToolbarMenuButton* pDropped = GetDroppedDownMenu(&iDropped);
    // Outside customise mode, the rest only matters while some menu is dropped down.
    if (!g_bCustomizeMode && pDropped == NULL) return;

    CSPToolbarButton* pButton = GetButton(iHot);
    if (pButton == NULL) {
        m_iHot = -1;
        // Leaving all buttons in customise mode closes the dropped menu, except during an Alt-key
        // customisation.
        if (g_bCustomizeMode && !s_bAltCustomizing && pDropped != NULL) pDropped->OnCancelMode();
        return;
    }

    // Coming back to the dropped button closes it only in customise mode; in normal use its popup
    // stays open.
    if (pButton == pDropped) {
        if (g_bCustomizeMode) pDropped->OnCancelMode();
    } else {
        if (pDropped != NULL) {
            if (!g_bCustomizeMode) {
                // m_iHighlighted reads -1 only while the old popup closes, and the pointer's
                // highlight is put back right after.
                const int iSaved = m_iHighlighted;
                m_iHighlighted = -1;
                pDropped->OnCancelMode();
                m_iHighlighted = iSaved;
            } else {
                pDropped->OnCancelMode();
            }
        }
        CSPToolbarMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, pButton);
        // A menu button that becomes hot opens its popup, with the same second argument
        // DropDownMenu passes.
        if (pMenuButton != NULL) pMenuButton->OnClick(this, TRUE);
    }

    // In customise mode, unless a button is being dragged, the hot button becomes the selected
    // one; a separator clears the selection. Both the old and the new selection repaint.
    if (g_bCustomizeMode && m_iDragIndex < 0) {
        InvalidateButton(m_iHighlighted);
        const int iOldSelected = m_iSelected;
        m_iSelected = pButton->IsSeparator() ? -1 : m_iHot;
        InvalidateButton(iOldSelected);
        InvalidateButton(m_iSelected);
    }

    // A hot item set from the keyboard or a menu also takes the highlight, so it is drawn the same
    // way as one under the pointer.
    if (m_iHot >= 0 && m_iHot != m_iHighlighted) {
        InvalidateButton(m_iHighlighted);
        InvalidateButton(m_iHot);
        m_iHighlighted = m_iHot;
        if (GetSafeHwnd() != NULL) UpdateWindow();
    }
}

// NULL clears the hot index without repainting. A button not on this bar gives FALSE.
BOOL CSPToolBar::SetHotButtonForMenu(CSPToolbarButton* pButton) {
    if (pButton == NULL) {
        m_iHot = -1;
        return TRUE;
    }
    const int iIndex = ButtonToIndex(pButton);
    if (iIndex < 0) return FALSE;
    // The current index is not passed again, because OnChangeHot would toggle it off.
    if (iIndex != m_iHot) OnChangeHot(iIndex);
    return TRUE;
}

BOOL CSPToolBar::DropDownMenu(CSPToolbarButton* pButton) {
    CSPToolbarMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, pButton);
    // Only menu buttons whose OnClick succeeds count. Any other button returns FALSE, and
    // FindButtonByMnemonic then runs its command.
    if (pMenuButton == NULL || !pMenuButton->OnClick(this, TRUE)) return FALSE;
    if (pMenuButton->m_pPopupMenu != NULL) pMenuButton->SendKeyToPopup(VK_HOME);
    SetHotButtonForMenu(pMenuButton);
    return TRUE;
}

// Walks the list in order and returns the first dropped-down menu button with its index, or NULL
// and -1 when none is dropped.
CSPToolbarMenuButton* CSPToolBar::GetDroppedDownMenu(int* pIndex) const {
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; i++) {
        CSPToolbarMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, m_Buttons.GetNext(pos));
        if (pMenuButton != NULL && pMenuButton->IsDroppedDown()) {
            if (pIndex != NULL) *pIndex = i;
            return pMenuButton;
        }
    }
    if (pIndex != NULL) *pIndex = -1;
    return NULL;
}

// The command is posted, so it runs after the current key or menu handling returns.
BOOL CSPToolBar::ProcessCommand(CSPToolbarButton* pButton) {
    if (pButton == NULL || !IsValidCommand(pButton->m_nID)) return FALSE;
    SPPlayMenuSound(SP_SOUND_MENU_COMMAND);
    AddCommandUsage(pButton->m_nID);
    CWnd* pTarget = GetOwnerOrParent();
    if (pTarget != NULL) pTarget->PostMessage(WM_COMMAND, pButton->m_nID, 0);
    return TRUE;
}

BOOL CSPToolBar::FindButtonByMnemonic(UINT nChar) {
    CSPToolbarButton* pButton = NULL;
    // The key is upper-cased before the lookup, so either case of a mnemonic finds the button. An
    // entry holding NULL counts as no match.
    if (!m_AcellKeys.Lookup(CSPKeyboardManager::TranslateCharToUpper(nChar), pButton) || pButton == NULL)
        return FALSE;
    // The popup opens at once: an animation would lag behind the key.
    const int nAnimation = m_nMenuAnimation;
    // The menu animation is switched off only for this drop-down and restored right after.
    m_nMenuAnimation = 0;
    const BOOL bDropped = DropDownMenu(pButton);
    m_nMenuAnimation = nAnimation;
    return bDropped ? TRUE : ProcessCommand(pButton);
}

BOOL CSPToolBar::StepHotMenuButton(int nStep) {
    int iDropped = -1;
    CSPToolbarMenuButton* pDropped = GetDroppedDownMenu(&iDropped);
    if (pDropped == NULL) return FALSE;
    const int nCount = GetCount();
    // n runs from 1 to nCount-1, so the dropped button itself is never reached again, and disabled
    // or non-menu buttons are passed over.
    for (int n = 1; n < nCount; n++) {
        // Steps around the bar, wrapping at both ends. The + nCount handles the negative remainder
        // of a backward step. For example, iDropped 0, nStep -1, nCount 5: ((0-1)%5+5)%5 = 4.
        const int i = ((iDropped + n * nStep) % nCount + nCount) % nCount;
        CSPToolbarMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, GetButton(i));
        if (pMenuButton == NULL || (pMenuButton->m_nStyle & TBBS_DISABLED)) continue;
        const int nAnimation = m_nMenuAnimation;
        m_nMenuAnimation = 0;
        OnChangeHot(i);
        m_nMenuAnimation = nAnimation;
        if (pMenuButton->m_pPopupMenu != NULL) pMenuButton->SendKeyToPopup(VK_HOME);
        break;
    }
    // The result is TRUE whenever a menu was dropped down, even if no other menu button was found
    // to step to.
    return TRUE;
}

BOOL CSPToolBar::GetPrevHotButton() { return StepHotMenuButton(-1); }
BOOL CSPToolBar::GetNextHotButton() { return StepHotMenuButton(1); }

void CSPToolBar::Deactivate() {
    // The highlight and hot index are cleared only when the highlight is on a real button, but
    // focus is returned in every case.
    if (GetButton(m_iHighlighted) != NULL) {
        const int iOld = m_iHighlighted;
        m_iHot = m_iHighlighted = -1;
        InvalidateButton(iOld);
        if (GetSafeHwnd() != NULL) UpdateWindow();
        ShowCommandMessageString((UINT)-1);
    }
    RestoreFocus();
}

void CSPToolBar::RestoreFocus() {
    // m_hwndLastFocus is cleared on each call, so focus goes back once, and only to a window that
    // still exists.
    if (m_hwndLastFocus != NULL && ::IsWindow(m_hwndLastFocus)) ::SetFocus(m_hwndLastFocus);
    m_hwndLastFocus = NULL;
}

// --- pressing and releasing -----------------------------------------------------------

void CSPToolBar::ReleaseBarCapture() {
    // Capture is released only if the bar holds it. The window PressButton took capture from gets
    // it back, if that window still exists.
    if (GetCapture() == this) ::ReleaseCapture();
    CWnd* pPrevious = m_pWndLastCapture;
    m_pWndLastCapture = NULL;
    if (pPrevious != NULL && ::IsWindow(pPrevious->GetSafeHwnd())) pPrevious->SetCapture();
}

void CSPToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // A click on another bar in customise mode moves the selection here. The old bar's selected
    // button is cleared only if that bar is still in g_lstAllToolbars.
    if (g_bCustomizeMode && m_pSelToolbar != this) {
        CSPToolBar* pOld = m_pSelToolbar;
        m_pSelToolbar = this;
        if (pOld != NULL && g_lstAllToolbars.Find(pOld) != NULL) {
            const int iOldSelected = pOld->m_iSelected;
            pOld->m_iSelected = -1;
            pOld->InvalidateButton(iOldSelected);
        }
    }

    const int iButton = HitTest(point);
    if (iButton >= 0) {
        // s_bAltCustomizing is decided afresh on each button click. It needs the option on, the
        // bar unlocked, customise mode off and Alt held down.
        s_bAltCustomizing = FALSE;
        if (!m_bLocked && !g_bCustomizeMode && s_bAltCustomization && IsAltKeyDown())
            s_bAltCustomizing = TRUE;
        if (!m_bLocked && (g_bCustomizeMode || s_bAltCustomizing)) {
            OnCustomizeClick(iButton, nFlags, point);
            return;
        }
        PressButton(iButton);
        return;
    }

    // A click on empty space in customise mode clears the selection and the hot button.
    if (g_bCustomizeMode && !m_bLocked) {
        const int iOldSelected = m_iSelected;
        m_iSelected = -1;
        InvalidateButton(iOldSelected);
        OnChangeHot(-1);
    }
    m_iButtonCapture = -1;
    // An empty spot starts the base class's drag of the bar, with the size-all cursor when the bar
    // can float.
    if (CanFloat() && m_hcurSizeAll != NULL) ::SetCursor(m_hcurSizeAll);
    CSPBaseToolBar::OnLButtonDown(nFlags, point);
}

// The high bit of GetAsyncKeyState is set while the key is down at this moment.
BOOL CSPToolBar::IsAltKeyDown() const { return (AfxGetSystemCalls().pfnGetAsyncKeyState(VK_MENU) & 0x8000) != 0; }

void CSPToolBar::PressButton(int iButton) {
    m_iButtonCapture = iButton;
    // UpdateButton runs before the disabled check, so the button's state is fresh when the press
    // is judged.
    UpdateButton(iButton);
    CSPToolbarButton* pButton = GetButton(iButton);
    // A disabled button that cannot be pressed disabled leaves nothing held.
    if (pButton == NULL || ((pButton->m_nStyle & TBBS_DISABLED) && !pButton->CanBePressedDisabled())) {
        m_iButtonCapture = -1;
        return;
    }
    pButton->m_nStyle |= TBBS_PRESSED;
    InvalidateButton(iButton);
    UpdateWindow();
    ShowCommandMessageString(pButton->m_nID);

    const HWND hWnd = m_hWnd;
    // TRUE from OnClick means the button dealt with the click itself. The handle is kept first,
    // because that click may destroy the bar.
    if (pButton->OnClick(this, FALSE)) {
        if (!StillAlive(hWnd, this)) return;
        const int iIndex = ButtonToIndex(pButton);
        // The pressed style is cleared only if the button is still on the bar, and nothing stays
        // held afterwards.
        if (iIndex >= 0) pButton->m_nStyle &= ~TBBS_PRESSED;
        m_iButtonCapture = m_iHighlighted = -1;
        OnChangeHot(-1);
        InvalidateButton(iIndex);
        return;
    }
    if (!StillAlive(hWnd, this)) return;
    // SetCapture returns the window that had capture before. It is kept so that ReleaseBarCapture
    // can give capture back, unless that window is this bar.
    m_pWndLastCapture = SetCapture();
    if (m_pWndLastCapture == this) m_pWndLastCapture = NULL;
}

void CSPToolBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (g_bCustomizeMode && !m_bLocked) {
        // In customise mode the release only ends a stretch, and the base class finishes any drag.
        if (m_bStretchButton) EndStretch(point);
        CSPBaseToolBar::OnLButtonUp(nFlags, point);
        return;
    }
    if (m_iButtonCapture < 0) {
        // A drag of the bar ends wherever it is released, over a button too.
        if (HitTest(point) < 0 || IsTracking() || nFlags == 0xFFFF) CSPBaseToolBar::OnLButtonUp(nFlags, point);
        // Hot tracking restarts at the release point.
        if (GetSafeHwnd() != NULL) ResumeHotTracking(point);
        return;
    }

    // The held index is copied because m_iButtonCapture is cleared before the command runs.
    const int iPressed = m_iButtonCapture;
    ReleaseBarCapture();
    m_iHighlighted = HitTest(point);
    CSPToolbarButton* pButton = GetButton(iPressed);
    UINT nNewStyle = pButton != NULL ? pButton->m_nStyle & ~TBBS_PRESSED : 0;
    UINT nIDCmd = 0;
    // A command results only when the button is released over the same button it was pressed on.
    if (pButton != NULL && m_iHighlighted == iPressed && HitTest(point) == iPressed) {
        // The button's state is refreshed and the button fetched again before the command is
        // chosen, so a button disabled meanwhile sends nothing.
        UpdateButton(iPressed);
        pButton = GetButton(iPressed);
        nNewStyle = pButton != NULL ? pButton->m_nStyle & ~TBBS_PRESSED : 0;
        if (pButton != NULL && !(nNewStyle & TBBS_DISABLED)) {
            nIDCmd = pButton->m_nID;
            // A checkbox loses its indeterminate state and flips its check. For example, unchecked
            // becomes checked, and checked becomes unchecked.
            if (nNewStyle & TBBS_CHECKBOX) {
                nNewStyle &= ~TBBS_INDETERMINATE;
                nNewStyle ^= TBBS_CHECKED;
            }
        }
    }
    if (m_hookMouseHelp == NULL) ShowCommandMessageString((UINT)-1);
    // The bar shows nothing held before the command runs, so a command that re-enters the bar
    // finds no held button.
    m_iButtonCapture = m_iHighlighted = -1;
    RestoreFocus();

    const HWND hWnd = m_hWnd;
    // TRUE from OnSendCommand means the button sent the command itself. The button is repainted
    // released before the synchronous command below.
    if (pButton != NULL && HitTest(point) == iPressed && !OnSendCommand(pButton) && IsValidCommand(nIDCmd)) {
        InvalidateButton(iPressed);
        UpdateWindow();
        AddCommandUsage(nIDCmd);
        // TRUE from OnClickUp means the button handled the release. Otherwise a user-tool id runs
        // its tool, and any other id is sent to the owner.
        if (!pButton->OnClickUp()) {
            if (g_pUserToolsManager != NULL && g_pUserToolsManager->IsUserToolCmd(nIDCmd)) {
                g_pUserToolsManager->InvokeTool(nIDCmd);
            } else {
                CWnd* pTarget = GetOwnerOrParent();
                if (pTarget != NULL) pTarget->SendMessage(WM_COMMAND, nIDCmd, 0);
            }
        }
    }
    // The command may have destroyed the bar, or emptied it.
    if (!StillAlive(hWnd, this)) return;
    // A command may have removed buttons, so the saved style is applied only if the index still
    // exists.
    if (iPressed < GetCount()) {
        SetButtonStyle(iPressed, nNewStyle);
        UpdateButton(iPressed);
        InvalidateButton(iPressed);
    }
    ResumeHotTracking(point);
}

void CSPToolBar::ResumeHotTracking(CPoint point) {
    // (-1,-1) matches no client point, so OnMouseMove never skips this synthetic move.
    m_ptLastMouse = CPoint(-1, -1);
    SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

void CSPToolBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    const int iButton = HitTest(point);
    CSPToolbarButton* pButton = GetButton(iButton);
    if (pButton == NULL) {
        CSPBaseToolBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    // A double click on the system-menu icon of a maximised child closes
    // the child: whatever lies under the pointer afterwards stays unpressed.
    const BOOL bSystemMenu = pButton->IsKindOf(RUNTIME_CLASS(CSPToolbarSystemMenuButton));
    // The handle is kept because OnDblClk may destroy the bar.
    const HWND hWnd = m_hWnd;
    pButton->OnDblClk(this);
    // The second click of a pair arrives as a double click instead of a button-down, so it is
    // replayed as a press.
    if (!bSystemMenu && StillAlive(hWnd, this)) OnLButtonDown(nFlags, point);
}

LRESULT CSPToolBar::OnNcHitTest(CPoint point) {
    // The gripper is the handle a docked bar is dragged by: the pointer
    // there is the client area's, with the size-all cursor.
    if (!m_rectSizeAll.IsRectEmpty() && !IsFloating()) {
        CPoint ptClient = point;
        ScreenToClient(&ptClient);
        // HTCLIENT lets the client-side drag and OnSetCursor handle the gripper.
        if (m_rectSizeAll.PtInRect(ptClient)) return HTCLIENT;
    }
    return CSPBaseToolBar::OnNcHitTest(point);
}

LRESULT CSPToolBar::OnHelpHitTest(WPARAM wParam, LPARAM lParam) {
    // Any press, stretch or hot state is cancelled before help mode takes the point.
    OnCancelMode();
    const CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
    CSPToolbarButton* pButton = GetButton(HitTest(point));
    if (pButton == NULL) {
        ::MessageBeep((UINT)-1);
        // With no button under the point, the bar beeps and returns -1.
        return -1;
    }
    // A button's own context help wins; otherwise the base class result is used.
    if (pButton->OnContextHelp(this)) return -1;
    const LRESULT lResult = CSPBaseToolBar::OnHelpHitTest(wParam, lParam);
    // A positive result from the base class also removes the mouse hook.
    if (lResult > 0) SetMouseHook(FALSE);
    return lResult;
}

LRESULT CSPToolBar::OnMouseLeave(WPARAM, LPARAM) {
    if (m_hookMouseHelp != NULL) return 0;
    // In menu mode the pointer may have moved onto the open popup, so the menu button stays
    // highlighted.
    if (m_bMenuMode && !g_bCustomizeMode && GetDroppedDownMenu() != NULL) return 0;
    m_bTracked = FALSE;
    m_ptLastMouse = CPoint(-1, -1);
    // While the bar has the focus, the keyboard keeps the highlight.
    if (m_iHighlighted >= 0 && GetFocus() != this) {
        const int iOld = m_iHighlighted;
        m_iHighlighted = -1;
        OnChangeHot(-1);
        InvalidateButton(iOld);
        UpdateWindow();
        ShowCommandMessageString((UINT)-1);
    }
    return 0;
}

void CSPToolBar::OnCancelMode() {
    // The base class cancels first, then the bar's own press, stretch and hot state.
    CSPBaseToolBar::OnCancelMode();
    OnCancelToolbarMode();
}

void CSPToolBar::OnCancelToolbarMode() {
    // An unfinished stretch is dropped, and capture goes back to where it was.
    if (m_bStretchButton) {
        m_bStretchButton = FALSE;
        m_rectTrack.SetRectEmpty();
        m_pDragButton = NULL;
        ReleaseBarCapture();
    }
    CSPToolbarButton* pPressed = GetButton(m_iButtonCapture);
    if (pPressed != NULL) {
        pPressed->m_nStyle &= ~TBBS_PRESSED;
        if (GetCapture() == this) ReleaseBarCapture();
    }
    m_iButtonCapture = m_iHighlighted = -1;
    OnChangeHot(-1);
    // Each button is told, so any popup or control state it holds also ends.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;)
        ((CSPToolbarButton*)m_Buttons.GetNext(pos))->OnCancelMode();
    // The next mouse move requests leave notification again and is not skipped as a repeat.
    m_bTracked = FALSE;
    m_ptLastMouse = CPoint(-1, -1);
    if (GetSafeHwnd() != NULL) Invalidate();
}

// --- keyboard and focus ---------------------------------------------------------------

BOOL CSPToolBar::OnEscapeKey() {
    if (m_bStretchButton) {
        OnCancelToolbarMode();
        return TRUE;
    }
    // With a menu dropped down, FALSE leaves Escape to the menu.
    if (GetDroppedDownMenu() != NULL) return FALSE;
    Deactivate();
    RestoreFocus();
    return TRUE;
}

void CSPToolBar::OnSetFocus(CWnd* pOldWnd) {
    CSPBaseToolBar::OnSetFocus(pOldWnd);
    // Focus coming from nowhere, or from the bar itself, is not remembered.
    if (pOldWnd == NULL || pOldWnd == this) return;
    // If the old focus was a toolbar or inside one, it is not remembered, so focus goes back to a
    // window outside the bars.
    for (CWnd* pWnd = pOldWnd; pWnd != NULL; pWnd = pWnd->GetParent())
        if (DYNAMIC_DOWNCAST(CSPToolBar, CWnd::FromHandlePermanent(pWnd->GetSafeHwnd())) != NULL) return;
    m_hwndLastFocus = pOldWnd->GetSafeHwnd();
}

void CSPToolBar::OnKillFocus(CWnd* pNewWnd) {
    CSPBaseToolBar::OnKillFocus(pNewWnd);
    // In customise mode the highlight survives losing focus.
    if (!g_bCustomizeMode) Deactivate();
}

BOOL CSPToolBar::IsLastCommandFromButton(CSPToolbarButton* pButton) {
    HWND hwndButton = pButton != NULL ? pButton->GetHwnd() : NULL;
    if (hwndButton == NULL) return FALSE;
    const MSG* pMsg = CWnd::GetCurrentMessage();
    // A command counts as coming from the button when the current message was sent by the button's
    // window, or carries that handle in lParam, as a control's WM_COMMAND does.
    return pMsg != NULL && (pMsg->hwnd == hwndButton || (HWND)pMsg->lParam == hwndButton);
}

// --- the common-control toolbar queries -----------------------------------------------

LRESULT CSPToolBar::OnToolbarQuery(UINT message, WPARAM wParam, LPARAM lParam) {
    // Answers a few common-control toolbar messages from the bar's own button list; any other
    // message gives 0.
    switch (message) {
    case TB_BUTTONCOUNT:
        return GetCount();
    case TB_GETITEMRECT: {
        CSPToolbarButton* pButton = GetButton((int)wParam);
        // lParam must point at the caller's RECT, and an index off the bar gives FALSE.
        if (pButton == NULL || lParam == 0) return FALSE;
        *(RECT*)lParam = pButton->Rect();
        return TRUE;
    }
    case TB_GETBUTTON: {
        CSPToolbarButton* pButton = GetButton((int)wParam);
        if (pButton == NULL || lParam == 0) return FALSE;
        TBBUTTON* pInfo = (TBBUTTON*)lParam;
        memset(pInfo, 0, sizeof(TBBUTTON));
        pInfo->idCommand = (int)pButton->m_nID;
        // The state comes from bits 16 to 23 of m_nStyle and the style from its low byte. For
        // example, 0x00040001 gives fsState 0x04 and fsStyle 0x01.
        pInfo->fsState = (BYTE)((pButton->m_nStyle >> 16) & 0xFF);
        pInfo->fsStyle = (BYTE)(pButton->m_nStyle & 0xFF);
        return TRUE;
    }
    case TB_GETBUTTONTEXTA: {
        // This query takes a command id, not an index, and gives -1 for an unknown command. With
        // lParam 0 only the length is returned.
        const int iIndex = CommandToIndex((UINT)wParam);
        CSPToolbarButton* pButton = GetButton(iIndex);
        if (pButton == NULL) return -1;
        if (lParam != 0) lstrcpyA((LPSTR)lParam, pButton->m_strText);
        return pButton->m_strText.GetLength();
    }
    }
    return 0;
}

LRESULT CSPToolBar::OnTbButtonCount(WPARAM wParam, LPARAM lParam) {
    return OnToolbarQuery(TB_BUTTONCOUNT, wParam, lParam);
}
LRESULT CSPToolBar::OnTbGetItemRect(WPARAM wParam, LPARAM lParam) {
    return OnToolbarQuery(TB_GETITEMRECT, wParam, lParam);
}
LRESULT CSPToolBar::OnTbGetButton(WPARAM wParam, LPARAM lParam) {
    return OnToolbarQuery(TB_GETBUTTON, wParam, lParam);
}
LRESULT CSPToolBar::OnTbGetButtonText(WPARAM wParam, LPARAM lParam) {
    return OnToolbarQuery(TB_GETBUTTONTEXTA, wParam, lParam);
}

// --- child controls and the cursor ---------------------------------------------------------

CSPToolbarButton* CSPToolBar::FindButtonOwningWindow(HWND hWnd) const {
    // Returns the first button in list order whose own window, or a child of it, is hWnd, as
    // IsOwnerOf judges.
    if (hWnd == NULL) return NULL;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        if (pButton->IsOwnerOf(hWnd)) return pButton;
    }
    return NULL;
}

// A control of a button is coloured by its button.
HBRUSH CSPToolBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    CSPToolbarButton* pButton = FindButtonOwningWindow(pWnd->GetSafeHwnd());
    HBRUSH hBrush = pButton != NULL ? pButton->OnCtlColor(pDC, nCtlColor) : NULL;
    // A NULL brush from the button falls back to the base class colouring.
    return hBrush != NULL ? hBrush : CSPBaseToolBar::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CSPToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // In customise mode all commands go to the base class.
    if (g_bCustomizeMode && !m_bLocked) return CSPBaseToolBar::OnCommand(wParam, lParam);
    // The context menu's own commands reach their handlers.
    const UINT nID = LOWORD(wParam);
    if (lParam == 0 && nID >= SP_IDC_CUSTOMIZE_FIRST && nID <= SP_IDC_CUSTOMIZE_LAST)
        return CSPBaseToolBar::OnCommand(wParam, lParam);

    HWND hwndControl = (HWND)lParam;
    CWnd* pTarget = GetOwnerOrParent();
    // With no control, the command comes from a key or a menu. IDCANCEL returns the focus, and
    // IDOK posts the command of the button whose control has the focus.
    if (hwndControl == NULL) {
        if (nID == IDCANCEL) {
            RestoreFocus();
            return TRUE;
        }
        if (nID == IDOK) {
            CSPToolbarButton* pButton = FindButtonOwningWindow(::GetFocus());
            if (pButton != NULL && pTarget != NULL) pTarget->PostMessage(WM_COMMAND, MAKEWPARAM(pButton->m_nID, 0), 0);
            return pButton != NULL;
        }
        return FALSE;
    }
    // A control that handles its own notification (reflected) keeps it.
    LRESULT lResult = 0;
    // Reflection is tried first; a reflected notification goes no further.
    if (ReflectChildMsg(hwndControl, WM_COMMAND, wParam, lParam, &lResult)) return TRUE;
    CSPToolbarButton* pButton = FindButtonOwningWindow(hwndControl);
    // The button decides which notification codes reach the owner, and those are posted under the
    // button's command id.
    if (pButton != NULL && pButton->NotifyCommand(HIWORD(wParam)) && pTarget != NULL)
        pTarget->PostMessage(WM_COMMAND, MAKEWPARAM(pButton->m_nID, HIWORD(wParam)), lParam);
    return TRUE;  // a control of no button is swallowed too
}

BOOL CSPToolBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_bStretchButton && m_hcurStretch != NULL) {
        ::SetCursor(m_hcurStretch);
        return TRUE;
    }
    CPoint point;
    AfxGetSystemCalls().pfnGetCursorPos(&point);
    ScreenToClient(&point);
    if (g_bCustomizeMode && !m_bLocked) {
        CSPToolbarButton* pSelected = GetButton(m_iSelected);
        // The stretch cursor shows when the pointer is inside the selected stretchable button and
        // within 7 pixels of its right edge. For example, with right at 100, x 94 to 99 qualify.
        if (pSelected != NULL && pSelected->CanBeStretched() && pSelected->Rect().PtInRect(point) &&
            point.x > pSelected->Rect().right - 7 && m_hcurStretch != NULL) {
            ::SetCursor(m_hcurStretch);
            return TRUE;
        }
    }
    // The gripper's size-all cursor is not shown while a menu is dropped down.
    if (GetDroppedDownMenu() == NULL && m_rectSizeAll.PtInRect(point) && m_hcurSizeAll != NULL) {
        ::SetCursor(m_hcurSizeAll);
        return TRUE;
    }
    return CSPBaseToolBar::OnSetCursor(pWnd, nHitTest, message);
}
