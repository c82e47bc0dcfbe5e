// SPPopupMenuTearOff.cpp - CSPPopupMenu: the tear-off caption of a menu
// marked for tearing off, and the floating toolbar the menu becomes when
// the caption is dragged away.
#include "SPPopupMenu.h"

#include "SPDockManager.h"
#include "SPDockSite.h"
#include "SPMenuFrame.h"
#include "SPGlobalData.h"
#include "SPMiniFrameWnd.h"
#include "SPTearOffManager.h"
#include "SPToolBar.h"
#include "SPToolbarMenuButton.h"
#include "SPUserToolsManager.h"

namespace {

// The menu button that opened the popup: a button on a bar, or the item of
// the parent popup whose submenu this is.
CSPToolbarMenuButton* OpeningButton(const CSPPopupMenu* pMenu) {
    // A button on a bar takes precedence; only a popup opened without one is looked up through its
    // parent popup's open submenu.
    if (pMenu->GetParentButton() != NULL) return pMenu->GetParentButton();
    CSPPopupMenu* pParent = pMenu->GetParentPopupMenu();
    // The parent's bar must still name this popup as its open submenu, or the index could point at
    // another item; an item that is not a menu button also gives NULL through DYNAMIC_DOWNCAST.
    if (pParent == NULL || pParent->GetMenuBar()->GetOpenSubMenu() != pMenu) return NULL;
    return DYNAMIC_DOWNCAST(CSPToolbarMenuButton,
                            pParent->GetMenuBar()->GetItem(pParent->GetMenuBar()->GetOpenSubMenuIndex()));
}

// Commands that make no sense on a toolbar of their own: the recent files,
// the system commands, the MDI windows, the OLE verbs and the stand-in of
// the user tools.
BOOL IsTearOffExcludedCommand(UINT uiCmd) {
    if (uiCmd >= ID_FILE_MRU_FIRST && uiCmd < ID_FILE_MRU_FIRST + 16) return TRUE;
    if (uiCmd >= 0xF000 && uiCmd < 0xF1F0) return TRUE;
    if (uiCmd >= 0xFF00) return TRUE;
    if (uiCmd >= 0xE210 && uiCmd < 0xE220) return TRUE;
    // The user-tools entry is excluded only while a tools manager exists; the fixed ranges above
    // are tested first.
    return g_pUserToolsManager != NULL && uiCmd == g_pUserToolsManager->GetToolsEntryCmd();
}

const UINT nIdsTearOffTip = 16028;
const UINT_PTR nTearOffToolId = 1;

const DWORD dwTearOffBarStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_HIDE_INPLACE;

}  // namespace

// No caption while customising, and none unless the opening button is marked as a tear-off menu.
BOOL CSPPopupMenu::HasTearOffCaption() const {
    if (g_bCustomizeMode) return FALSE;
    CSPToolbarMenuButton* pButton = OpeningButton(this);
    return pButton != NULL && pButton->IsTearOffMenu();
}

// --- the caption ------------------------------------------------------------------

void CSPPopupMenu::UpdateTearOffToolTip() {
    // An empty caption rectangle only removes the tool; the tooltip window is kept, and none is
    // created for a menu without a caption.
    if (m_rectTearOffCaption.IsRectEmpty()) {
        if (m_wndTearOffToolTip.GetSafeHwnd() != NULL) m_wndTearOffToolTip.DelTool(this, nTearOffToolId);
        return;
    }
    if (m_wndTearOffToolTip.GetSafeHwnd() == NULL) {
        // The tooltip window is created on the first caption; if that fails the caption has no tip
        // and the next call tries again.
        if (!m_wndTearOffToolTip.Create(this, TTS_ALWAYSTIP)) return;
        m_wndTearOffToolTip.Activate(TRUE);
    }
    CString strTip;
    if (!strTip.LoadString(nIdsTearOffTip)) strTip = _T("Drag to make this menu float");
    // Deleting before adding keeps one tool under the id, always carrying the caption's current
    // rectangle.
    m_wndTearOffToolTip.DelTool(this, nTearOffToolId);
    m_wndTearOffToolTip.AddTool(this, strTip, m_rectTearOffCaption, nTearOffToolId);
}

BOOL CSPPopupMenu::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* pHdr = (const NMHDR*)lParam;
    if (pHdr != NULL && m_wndTearOffToolTip.GetSafeHwnd() != NULL && pHdr->hwndFrom == m_wndTearOffToolTip.GetSafeHwnd() &&
        (pHdr->code == TTN_SHOW || pHdr->code == TTN_POP)) {
        // The caption lights up while its tip is shown (and while pressed).
        const BOOL bActive = pHdr->code == TTN_SHOW || m_bTearOffTracking;
        // Redraws only when the lit state changes; a TTN_POP during tracking leaves the caption
        // lit.
        if (bActive != m_bIsTearOffCaptionActive) {
            m_bIsTearOffCaptionActive = bActive;
            InvalidateRect(m_rectTearOffCaption);
        }
    }
    // Every notification still reaches the base frame, the tip's included.
    return CMiniFrameWnd::OnNotify(wParam, lParam, pResult);
}

void CSPPopupMenu::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press on the caption starts tracking and captures the mouse, so the move that leaves the
    // caption still reaches this window.
    if (!g_bCustomizeMode && m_rectTearOffCaption.PtInRect(point)) {
        m_bTearOffTracking = TRUE;
        m_bIsTearOffCaptionActive = TRUE;
        InvalidateRect(m_rectTearOffCaption);
        SetCapture();
        return;
    }
    CMiniFrameWnd::OnLButtonDown(nFlags, point);
}

void CSPPopupMenu::OnMouseMove(UINT nFlags, CPoint point) {
    // Leaving the caption with the button down is what tears the menu off; capture is released
    // first, and the point goes in screen coordinates, where TearOff places the bar.
    if (m_bTearOffTracking && !m_rectTearOffCaption.PtInRect(point)) {
        m_bTearOffTracking = FALSE;
        m_bIsTearOffCaptionActive = FALSE;
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
        ClientToScreen(&point);
        TearOff(point);
        return;
    }
    CMiniFrameWnd::OnMouseMove(nFlags, point);
    TrackScrollButtons(point);
}

void CSPPopupMenu::OnLButtonUp(UINT nFlags, CPoint point) {
    // A release that comes before the pointer left the caption only ends tracking: no tear-off,
    // and the caption is redrawn unlit.
    if (m_bTearOffTracking) {
        m_bTearOffTracking = FALSE;
        m_bIsTearOffCaptionActive = FALSE;
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
        InvalidateRect(m_rectTearOffCaption);
        return;
    }
    CMiniFrameWnd::OnLButtonUp(nFlags, point);
}

// --- tearing off -------------------------------------------------------------------

BOOL CSPPopupMenu::TearOff(CPoint point) {
    CSPToolbarMenuButton* pButton = OpeningButton(this);
    // The same test as HasTearOffCaption, without the customise check.
    if (pButton == NULL || !pButton->IsTearOffMenu()) return FALSE;
    const UINT uiID = pButton->GetTearOffID();

    // The frame is searched in this order: the message window's top-level frame, then the owner's,
    // then the main frame.
    CFrameWnd* pFrame = NULL;
    if (CWnd* pMessageWnd = GetMessageWnd()) pFrame = pMessageWnd->GetTopLevelFrame();
    if (pFrame == NULL && GetOwner() != NULL) pFrame = GetOwner()->GetTopLevelFrame();
    if (pFrame == NULL) pFrame = SPGetMainFrame();
    ISPMenuFrame* pMenuFrame = SPGetMenuFrame(pFrame);
    ISPDockSite* pSite = SPGetDockSite(pFrame);
    // Without both the menu-frame and dock-site interfaces nothing happens and the menu stays
    // open.
    if (pMenuFrame == NULL || pSite == NULL) return FALSE;

    // One bar per tear-off id: tearing the same menu off again reuses the bar instead of building
    // a second.
    CSPBaseControlBar* pBar = pMenuFrame->FindTearOffBar(uiID);
    if (pBar != NULL) {
        // Torn off before: the bar comes to the cursor.
        CRect rect;
        pBar->GetWindowRect(rect);
        // Example: a bar at (100,50) and a point (400,300) give an offset of (300,250), so the
        // rectangle's top-left lands on the cursor and its size is unchanged.
        rect.OffsetRect(point - rect.TopLeft());
        pBar->ShowWindow(SW_SHOWNOACTIVATE);
        // A bar already floating has its mini frame moved; a docked one is floated into the
        // rectangle.
        if (CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame(TRUE))
            pMini->SetWindowPos(NULL, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                                                  SWP_SHOWWINDOW);
        else
            pBar->FloatControlBar(rect, SP_DM_RECT, true);
        pFrame->RecalcLayout();
        CloseMenu();
        return TRUE;
    }

    CString strName = pButton->m_strText;
    // Mnemonic ampersands leave the bar's title: "&Edit" becomes "Edit".
    strName.Remove(_T('&'));
    pBar = CreateTearOffBar(pFrame, uiID, strName);
    if (pBar == NULL) return FALSE;
    pMenuFrame->AddTearOffBar(pBar);
    // A bar floats from a dock bar.
    pSite->GetDockManager()->DockControlBar(pBar, 0, NULL);

    // Command states are updated before the horizontal fixed size is taken, and the bar floats at
    // the cursor with that size.
    pBar->OnUpdateCmdUI(pFrame, TRUE);
    const CSize size = pBar->CalcFixedLayout(FALSE, TRUE);
    pBar->FloatControlBar(CRect(point, size), SP_DM_RECT, true);
    pBar->AdjustLayout();
    pFrame->RecalcLayout();

    CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame(TRUE);
    // TrackTearOff drags the new frame; TRUE keeps the bar.
    if (pMini != NULL && pMini->TrackTearOff(this)) {
        // Closing the menus may have hidden the floating frames with them.
        if (::IsWindow(pMini->GetSafeHwnd())) {
            pBar->ShowWindow(SW_SHOWNOACTIVATE);
            pMini->ShowWindow(SW_SHOWNOACTIVATE);
        }
        return TRUE;
    }

    // Cancelled: the drag took the frame and the bar's window with it; the
    // object and its places in the frame's lists go here.
    pMenuFrame->RemoveTearOffBar(pBar);
    // Undone in the reverse order of adding: tear-off list, dock manager, window, object, then the
    // frame is laid out again.
    pSite->RemoveControlBarFromDockManager(pBar, FALSE);
    if (pBar->GetSafeHwnd() != NULL) pBar->DestroyWindow();
    delete pBar;
    pFrame->RecalcLayout();
    return FALSE;
}

CSPBaseControlBar* CSPPopupMenu::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName) {
    // A missing frame or a zero id gives no bar.
    if (pWndMain == NULL || uiID == 0) return NULL;
    CSPToolBar* pBar = new CSPToolBar;
    if (!pBar->Create(pWndMain, dwTearOffBarStyle, uiID)) {
        delete pBar;
        return NULL;
    }
    pBar->SetWindowText(lpszName);

    // A NULL menu yields an empty bar.
    const int nCount = m_hMenu != NULL ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int i = 0; i < nCount; i++) {
        const UINT uiCmd = ::GetMenuItemID(m_hMenu, i);
        CString strText;
        {
            // Texts longer than the buffer are cut.
            char szText[512] = {0};
            ::GetMenuStringA(m_hMenu, i, szText, sizeof(szText) - 1, MF_BYPOSITION);
            strText = szText;
        }
        // Separators are copied except a trailing one: items A, separator, B, separator give A,
        // separator, B.
        if (uiCmd == 0) {
            if (i < nCount - 1) pBar->InsertSeparator();
        } else if (uiCmd == (UINT)-1) {
            // An id of -1 marks a submenu item; its tear-off id is read from its text, 0 when
            // there is no tear-off manager.
            HMENU hSub = ::GetSubMenu(m_hMenu, i);
            const UINT uiSubTearOff =
                g_pTearOffMenuManager != NULL ? g_pTearOffMenuManager->ParseTearOffTag(strText) : 0;
            const int iTab = strText.Find(_T('\t'));
            // Text from the tab on is dropped: "Open\tCtrl+O" becomes "Open".
            if (iTab >= 0) strText = strText.Left(iTab);
            // Built on the stack and copied to the heap; the bar receives the heap copy.
            CSPToolbarMenuButton button(0, hSub, -1, strText);
            button.m_bText = TRUE;
            button.SetTearOff(uiSubTearOff);
            pBar->InsertButton(new CSPToolbarMenuButton(button));
        } else if (!IsTearOffExcludedCommand(uiCmd)) {
            const int iTab = strText.Find(_T('\t'));
            if (iTab >= 0) strText = strText.Left(iTab);
            CSPToolbarButton* pButton = new CSPToolbarButton(uiCmd, -1, strText);
            pButton->m_bText = TRUE;
            pBar->InsertButton(pButton);
        }
    }
    // Tooltips, fly-by help and dynamic sizing are added, and docking is allowed on every side.
    pBar->SetControlBarStyle(pBar->GetControlBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    return pBar;
}
