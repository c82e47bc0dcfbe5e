// SPMenuBar.cpp - the frame's menu as a row of menu buttons.
#include "SPMenuBar.h"
#include "SPMenuFrame.h"
#include "SPGlobalData.h"
#include "SPMenuPage.h"
#include "SPPopupMenu.h"
#include "SPTearOffManager.h"
#include "SPToolbarMenuButton.h"
#include "SPToolbarSystemMenuButton.h"
#include "afxsyscalls.h"

// VERSIONABLE_SCHEMA lets an archive written under another schema number still load; the reader
// can ask the archive for that schema through MFC's GetObjectSchema.
IMPLEMENT_SERIAL(CSPMenuBar, CSPToolBar, VERSIONABLE_SCHEMA | 1)

namespace {

// The string resource that names the bar's window; OnCreate falls back to a fixed English name
// when the resource can't be loaded.
const UINT nIdsMenuBar = 16006;
// Resting this long on an open menu shows all of its items.
const UINT_PTR SP_TIMER_SHOW_ALL = 1;
// SetTimer takes milliseconds, so a popup must stay open over its item for five seconds before it
// shows every command.
const UINT SP_SHOW_ALL_DELAY = 5000;

}  // namespace

// Shared by all menu bars. A double click sets it; Escape clears it, and so does a hot change
// while no menu is dropped down.
BOOL CSPMenuBar::s_bShowAllCommands = FALSE;

BEGIN_MESSAGE_MAP(CSPMenuBar, CSPToolBar)
    ON_WM_CREATE()
    ON_WM_SETTINGCHANGE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CSPMenuBar::CSPMenuBar()
    : m_bMDIApp(FALSE),
      m_pParentFrame(NULL),
      m_bReadingLayout(FALSE),
      m_bLayoutDamaged(FALSE),
      m_hMenu(NULL),
      m_hDefaultMenu(NULL),
      m_bAltPressed(FALSE),
      m_bMaximizeMode(FALSE),
      m_hSysMenu(NULL),
      m_hSysIcon(NULL),
      m_nSystemButtonsNum(0),
      m_nSystemButtonsNumSaved(0),
      m_szSystemButton(0, 0),
      m_uiDefMenuResId(0),
      m_bHaveImages(FALSE),
      m_pMenuPage(NULL) {
    // The menu takes a dock row of its own.
    SetExclusiveRowMode(TRUE);
}

CSPMenuBar::~CSPMenuBar() {}

// m_pParentFrame is set before the window exists because OnCreate, which runs inside the base
// Create, uses it to find the menu frame.
BOOL CSPMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    m_pParentFrame = pParentWnd;
    return CSPToolBar::Create(pParentWnd, dwStyle, nID);
}

int CSPMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPToolBar::OnCreate(lpCreateStruct) == -1) return -1;
    CString strName;
    if (!strName.LoadString(nIdsMenuBar)) strName = _T("Menu Bar");
    SetWindowText(strName);
    SetSPBarStyle(GetSPBarStyle() | SPCBRS_CLOSE);
    // Needs the window, because the measure draws through a client DC of the bar; that is why it
    // follows the base OnCreate.
    MeasureSystemButton();
    // A library frame hands the bar its menus and routes the menu keys to it.
    ISPMenuFrame* pMenuFrame = SPGetMenuFrame(m_pParentFrame != NULL ? m_pParentFrame : GetParent());
    if (pMenuFrame != NULL) pMenuFrame->SetMenuBar(this);
    return 0;
}

void CSPMenuBar::GetVisualInfo(SPBarInfo& info) {
    CSPToolBar::GetVisualInfo(info);
    info.bMenuBar = TRUE;
}

// A NULL font, or one the global data refuses, returns FALSE and nothing is laid out again.
// Otherwise the font is global, so every toolbar that still has a window re-lays out, not only
// menu bars.
BOOL CSPMenuBar::SetMenuFont(LPLOGFONT lpLogFont, BOOL bHorz) {
    if (lpLogFont == NULL || !spGlobalData.SetMenuFont(lpLogFont, bHorz)) return FALSE;
    for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
        CSPToolBar* pBar = (CSPToolBar*)g_lstAllToolbars.GetNext(pos);
        if (::IsWindow(pBar->GetSafeHwnd())) pBar->AdjustLayout();
    }
    return TRUE;
}

// Returns the shared global fonts: changing one changes it for every bar.
CFont* CSPMenuBar::GetMenuFont(BOOL bHorz) { return bHorz ? &spGlobalData.fontRegular : &spGlobalData.fontVert; }

// --- layout -----------------------------------------------------------------------------

int CSPMenuBar::CalcMaxButtonHeight() {
    // Rows are as high as a button only when a menu shows an image.
    m_bHaveImages = FALSE;
    // The loop stops at the first ordinary button that shows an image (m_bImage set and an image
    // index of 0 or more). The system menu button and the caption buttons are skipped because they
    // draw icons whatever the menu holds.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL && !m_bHaveImages;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        if (pButton->IsKindOf(RUNTIME_CLASS(CSPToolbarSystemMenuButton)) ||
            pButton->IsKindOf(RUNTIME_CLASS(CSPToolbarMenuButtonsButton)))
            continue;
        m_bHaveImages = pButton->m_bImage && pButton->GetImage() >= 0;
    }
    return GetRowHeight();
}

// Example: no images, a menu image 16 high and horizontal text 13 high give a button height of 16
// - 2 = 14 and a row of 14. With a text height of 18 the row would be 18. When the menu image size
// is 0 the button size stands in.
int CSPMenuBar::GetRowHeight() const {
    int nButtonHeight;
    if (m_bHaveImages) {
        nButtonHeight = GetButtonSize().cy;
    } else {
        const CSize sizeMenuImage = GetMenuImageSize();
        nButtonHeight = (sizeMenuImage.cy > 0 ? sizeMenuImage.cy : GetButtonSize().cy) - 2;
    }
    const int nTextHeight = IsHorizontalAligned() ? spGlobalData.nTextHeightHorz : spGlobalData.nTextHeightVert;
    return nTextHeight > nButtonHeight ? nTextHeight : nButtonHeight;
}

// The width counterpart of GetRowHeight, with the same 2-pixel trim when there are no images, but
// without a text minimum.
int CSPMenuBar::GetColumnWidth() const {
    if (m_bHaveImages) return GetButtonSize().cx;
    const CSize sizeMenuImage = GetMenuImageSize();
    return (sizeMenuImage.cx > 0 ? sizeMenuImage.cx : GetButtonSize().cx) - 2;
}

CSize CSPMenuBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // An empty bar still reports one button's size, so it keeps a visible extent.
    if (m_Buttons.IsEmpty()) return GetButtonSize();
    DWORD dwMode = bStretch ? LM_STRETCH : 0;
    if (bHorz) dwMode |= LM_HORZ;
    return CalcLayout(dwMode);
}

CSize CSPMenuBar::CalcLayout(DWORD dwMode, int nLength) {
    // m_bHaveImages is refreshed first so that every size below uses the current buttons.
    CalcMaxButtonHeight();
    if (IsFloating() || !GetExclusiveRowMode() || GetSafeHwnd() == NULL) return CSPToolBar::CalcLayout(dwMode, nLength);
    // Docked, the bar fills its row: the menus wrap to the row's length.
    CRect rectAvail(0, 0, 0, 0);
    // The dock bar's client area is the row to fill. When there is none, or it is empty, the
    // parent's client area is used instead.
    if (CWnd* pDockBar = (CWnd*)GetParentDockBar()) pDockBar->GetClientRect(rectAvail);
    if (rectAvail.IsRectEmpty() && GetParent() != NULL) GetParent()->GetClientRect(rectAvail);
    const BOOL bVert = (dwMode & LM_VERTDOCK) != 0 || (dwMode & LM_HORZ) == 0;
    CRect rectInside(0, 0, 0, 0);
    CalcInsideRect(rectInside, !bVert);
    // CalcInsideRect shrinks the empty rect by the borders, so the negated width is their total.
    // For example, 2 pixels on each side give -4, so cxBorders is 4.
    const int cxBorders = -rectInside.Width(), cyBorders = -rectInside.Height();
    CSize size;
    if (bVert) {
        // Vertical: nothing wraps. The width comes from the buttons and the height stretches to
        // the available height.
        WrapToolBar(32767, 32767);
        size = CSize(CalcSize(TRUE).cx + cxBorders, rectAvail.Height() + cyBorders / 2);
    } else {
        // Example: an 800-pixel row with 4 pixels of borders wraps the menus at 795 pixels, and
        // the bar's width becomes 802.
        WrapToolBar(rectAvail.Width() - cxBorders - 1);
        size = CSize(rectAvail.Width() + cxBorders / 2, CalcSize(FALSE).cy + cyBorders);
    }
    RebuildAccelerationKeys();
    return size;
}

int CSPMenuBar::FindDropIndex(CPoint point, CRect& rectMark) {
    const int iIndex = CSPToolBar::FindDropIndex(point, rectMark);
    // Only maximize mode changes the base answer, since only then are the system menu and caption
    // buttons on the bar.
    if (!m_bMaximizeMode || iIndex < 0) return iIndex;
    // Nothing may be dropped before the child's system menu button at index 0.
    if (GetSystemMenu() != NULL && iIndex == 0) {
        rectMark.SetRectEmpty();
        return -1;
    }
    const int iFirstSystem = GetMenuItemsEnd();
    // The test is strictly greater: a drop at iFirstSystem is already just after the last menu and
    // stands as it is.
    if (m_nSystemButtonsNum > 0 && iIndex > iFirstSystem) {
        // Among the caption buttons: as a drop after the last menu.
        CSPToolbarButton* pLast = GetButton(iFirstSystem - 1);
        if (pLast != NULL) {
            const CRect rectLast = pLast->Rect();
            // Asks the base again at the last menu's right edge and vertical centre, so the insert
            // mark is also drawn there.
            return CSPToolBar::FindDropIndex(CPoint(rectLast.right, rectLast.CenterPoint().y), rectMark);
        }
        return iFirstSystem;
    }
    return iIndex;
}

INT_PTR CSPMenuBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const int iHit = const_cast<CSPMenuBar*>(this)->HitTest(point);
    // Menu items show no tooltips; caption buttons and other buttons keep the base's.
    if (iHit >= GetFirstMenuItem() && iHit < GetMenuItemsEnd()) return -1;
    return CSPToolBar::OnToolHitTest(point, pTI);
}

// --- personalised menus -------------------------------------------------------------------

void CSPMenuBar::OnChangeHot(int iHot) {
    CSPToolBar::OnChangeHot(iHot);
    // The timer calls need a window.
    if (GetSafeHwnd() == NULL) return;
    // Each hot change restarts the five-second wait, so the wait counts only from the last item
    // the cursor entered.
    KillTimer(SP_TIMER_SHOW_ALL);
    if (GetDroppedDownMenu() != NULL)
        SetTimer(SP_TIMER_SHOW_ALL, SP_SHOW_ALL_DELAY, NULL);
    else
        s_bShowAllCommands = FALSE;
}

// Timers other than the show-all timer go to the base.
void CSPMenuBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != SP_TIMER_SHOW_ALL) {
        CSPToolBar::OnTimer(nIDEvent);
        return;
    }
    // One-shot: the timer is killed before anything else.
    KillTimer(SP_TIMER_SHOW_ALL);
    int iDropped = -1;
    CSPToolbarMenuButton* pDropped = GetDroppedDownMenu(&iDropped);
    if (pDropped == NULL || pDropped->m_pPopupMenu == NULL) return;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    ScreenToClient(&pt);
    // Only when the cursor is still over the dropped item and its popup does not yet show all
    // commands.
    if (HitTest(pt) == iDropped && !pDropped->m_pPopupMenu->GetMenuBar()->AreAllCommandsShown())
        pDropped->m_pPopupMenu->ShowAllCommands();
}

void CSPMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // The handle is kept because the base handler may destroy or replace the bar. The test below
    // makes sure the handle is still a window mapped to this object before members are touched.
    const HWND hWnd = m_hWnd;
    CSPToolBar::OnLButtonDblClk(nFlags, point);
    if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this) return;
    const int iHit = HitTest(point);
    if (iHit < GetFirstMenuItem() || iHit >= GetMenuItemsEnd()) return;
    CSPToolbarMenuButton* pItem = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, GetButton(iHit));
    // Nothing happens when all commands are already shown, when recently-used menus are off, when
    // usage data is too thin, or in customize mode.
    if (pItem == NULL || s_bShowAllCommands || !m_bRecentlyUsedMenus || !m_UsageCount.HasEnoughInformation() ||
        g_bCustomizeMode)
        return;
    // A double click opens the menu again with all of its items.
    s_bShowAllCommands = TRUE;
    // The open popup is closed first, then opened at once without the click delay while
    // s_bShowAllCommands is set.
    pItem->OnCancelMode();
    pItem->OnClick(this, FALSE);
    SetHotButtonForMenu(pItem);
    InvalidateButton(iHit);
    UpdateWindow();
}

void CSPMenuBar::OnSetFocus(CWnd* pOldWnd) {
    CSPToolBar::OnSetFocus(pOldWnd);
    if (GetDroppedDownMenu() != NULL) return;
    // With no menu open, the owner's status line goes back to its idle text.
    if (CWnd* pOwner = GetOwnerOrParent()) pOwner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // When focus arrives with no item hot, the first menu item becomes hot, provided there are
    // menu items.
    if (m_iHot < 0 && GetMenuItemsEnd() > GetFirstMenuItem()) SetHot(GetFirstMenuItem());
}

void CSPMenuBar::MeasureSystemButton() {
    // The caption button starts as a square of the system's menu-bar button width. DFCS_ADJUSTRECT
    // shrinks the rect by the frame control's edge.
    const int cx = ::GetSystemMetrics(SM_CXMENUSIZE);
    CRect rect(0, 0, cx, cx);
    CClientDC dc(this);
    ::DrawFrameControl(dc.GetSafeHdc(), &rect, DFC_CAPTION, DFCS_ADJUSTRECT);
    m_szSystemButton = rect.Size();
    // If that measure gives no area, the unadjusted square is used.
    if (m_szSystemButton.cx <= 0 || m_szSystemButton.cy <= 0) m_szSystemButton = CSize(cx, cx);
}

void CSPMenuBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
    CSPToolBar::OnSettingChange(uFlags, lpszSection);
    // The caption buttons follow the system's metrics.
    MeasureSystemButton();
    AdjustLocations();
    Invalidate();
}

CMDIFrameWnd* CSPMenuBar::GetMDIFrame() const {
    // This is the frame given to Create, or else the parent frame that is found. The result is
    // NULL when that frame is not an MDI frame.
    CWnd* pFrame = m_pParentFrame != NULL ? m_pParentFrame : SPGetParentFrame(const_cast<CSPMenuBar*>(this));
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, pFrame);
}

int CSPMenuBar::GetSystemButtonsEnd() const {
    // Caption buttons end just before the customize button when it is on the bar, else at the end.
    // Example: 8 buttons with customize at 7 gives 7.
    const int iCustomize = m_pCustomizeButton != NULL ? ButtonToIndex(m_pCustomizeButton) : -1;
    return iCustomize >= 0 ? iCustomize : GetCount();
}

CSPToolbarButton* CSPMenuBar::GetMenuItem(int iIndex) const {
    // The index counts from the first menu item. A negative index or one past the menu items gives
    // NULL.
    if (iIndex < 0 || GetFirstMenuItem() + iIndex >= GetMenuItemsEnd()) return NULL;
    return GetButton(GetFirstMenuItem() + iIndex);
}

CSPToolbarSystemMenuButton* CSPMenuBar::GetSystemMenu() const {
    if (!m_bMaximizeMode) return NULL;
    // NULL unless maximized and button 0 really is a system menu button.
    return DYNAMIC_DOWNCAST(CSPToolbarSystemMenuButton, GetButton(0));
}

CSPToolbarMenuButtonsButton* CSPMenuBar::GetMenuBarButton(UINT uiIndexOrCommand, BOOL bByCommand) const {
    if (!m_bMaximizeMode) return NULL;
    const int iFirst = GetMenuItemsEnd();
    for (int i = 0; i < m_nSystemButtonsNum; i++) {
        // Caption buttons follow the menu items. A slot that is not a caption button is skipped
        // but still uses up a position number.
        CSPToolbarMenuButtonsButton* pButton = DYNAMIC_DOWNCAST(CSPToolbarMenuButtonsButton, GetButton(iFirst + i));
        if (pButton == NULL) continue;
        if (bByCommand ? pButton->GetSysCommand() == uiIndexOrCommand : (UINT)i == uiIndexOrCommand) return pButton;
    }
    return NULL;
}

void CSPMenuBar::SetMaximizeMode(BOOL bMax, CWnd* pWndActiveMDIChild, BOOL bRecalcLayout) {
    // Calling it with the current mode does nothing, so callers that want the buttons rebuilt turn
    // the mode off and then on again.
    if (m_bMaximizeMode == bMax) return;
    if (!bMax) {
        // The count is saved for RestoreMaximizeMode.
        m_nSystemButtonsNumSaved = m_nSystemButtonsNum;
        if (m_hSysMenu != NULL && GetSystemMenu() != NULL) RemoveButton(0);
        // Each pass removes the button just before GetSystemButtonsEnd. That end moves back one
        // after each removal, so the caption buttons go last to first.
        for (; m_nSystemButtonsNum > 0; m_nSystemButtonsNum--) RemoveButton(GetSystemButtonsEnd() - 1);
    } else {
        // Without a live child the mode stays off.
        if (pWndActiveMDIChild == NULL || !::IsWindow(pWndActiveMDIChild->GetSafeHwnd())) return;
        HMENU hSysMenu = ::GetSystemMenu(pWndActiveMDIChild->GetSafeHwnd(), FALSE);
        // An invalid system menu becomes NULL. InsertSystemButtons then adds nothing and returns
        // 0, yet the mode still turns on.
        m_hSysMenu = ::IsMenu(hSysMenu) ? hSysMenu : NULL;
        m_nSystemButtonsNum = InsertSystemButtons(pWndActiveMDIChild);
    }
    m_bMaximizeMode = bMax;
    if (bRecalcLayout && GetSafeHwnd() != NULL) AdjustLayout();
}

int CSPMenuBar::InsertSystemButtons(CWnd* pWndChild) {
    if (m_hSysMenu == NULL) return 0;
    const HWND hwndChild = pWndChild->GetSafeHwnd();
    // The child's small icon is used; when the window gives none, its class's small icon is used.
    HICON hIcon = (HICON)::SendMessage(hwndChild, WM_GETICON, ICON_SMALL, 0);
    if (hIcon == NULL) hIcon = (HICON)::GetClassLongPtr(hwndChild, GCLP_HICONSM);
    m_hSysIcon = hIcon;
    CSPToolbarSystemMenuButton sysButton(m_hSysMenu, m_hSysIcon);
    InsertButtonCopy(sysButton, 0);

    const DWORD dwStyle = pWndChild->GetStyle();
    const UINT uiCloseState = ::GetMenuState(m_hSysMenu, SC_CLOSE, MF_BYCOMMAND);
    const struct {
        BOOL bShown;
        UINT uiCmd;
        BOOL bDisabled;
    } buttons[] = {{(dwStyle & WS_MINIMIZEBOX) != 0, SC_MINIMIZE, FALSE},
                   {(dwStyle & WS_MAXIMIZEBOX) != 0, SC_RESTORE, FALSE},
                   {TRUE, SC_CLOSE, uiCloseState == (UINT)-1 || (uiCloseState & (MF_GRAYED | MF_DISABLED))}};
    int nCount = 0;
    for (const auto& b : buttons) {
        if (!b.bShown) continue;
        CSPToolbarMenuButtonsButton button(b.uiCmd);
        if (b.bDisabled) button.m_nStyle |= TBBS_DISABLED;
        // Each button goes at the current end, so they line up minimize, restore, close, before
        // any customize button. Example: a child with only WS_MAXIMIZEBOX gets restore and close,
        // and the function returns 2; the system menu button is not counted.
        InsertButtonCopy(button, GetSystemButtonsEnd());
        nCount++;
    }
    return nCount;
}

void CSPMenuBar::RestoreMaximizeMode(BOOL bRecalcLayout) {
    if (m_bMaximizeMode) return;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    CMDIChildWnd* pChild = pFrame != NULL ? pFrame->MDIGetActive() : NULL;
    // Reuses the system menu kept from the last maximize, not a fresh one. Without an active
    // child, or if that handle is no longer a menu, nothing changes.
    if (m_hSysMenu == NULL || pChild == NULL || !::IsMenu(m_hSysMenu)) return;
    // The child's menu may have changed states since (Close greyed).
    m_nSystemButtonsNum = InsertSystemButtons(pChild);
    m_bMaximizeMode = TRUE;
    if (!bRecalcLayout || GetSafeHwnd() == NULL) return;
    // The frame re-lays out its bars before this bar does. The redraw then repaints the frame and
    // the child windows as well.
    if (CFrameWnd* pParent = GetParentFrame()) pParent->RecalcLayout();
    AdjustLayout();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CSPMenuBar::AdjustLocations() {
    CSPToolBar::AdjustLocations();
    if (!m_bMaximizeMode || m_nSystemButtonsNum == 0 || GetSafeHwnd() == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    const BOOL bHorz = IsHorizontalAligned();
    const CSize size = m_szSystemButton;
    // The last button sits in the corner, the others before it.
    CRect rect(rectClient.right - size.cx, rectClient.bottom - size.cy, rectClient.right, rectClient.bottom);
    const int iLast = GetSystemButtonsEnd() - 1;
    for (int i = iLast; i > iLast - m_nSystemButtonsNum; i--) {
        CSPToolbarButton* pButton = GetButton(i);
        if (pButton == NULL) break;
        // Only buttons that actually move are told through OnMove.
        if (pButton->Rect() != rect) {
            pButton->SetRect(rect);
            pButton->OnMove();
        }
        if (bHorz)
            rect.OffsetRect(-(size.cx + 1), 0);
        else
            rect.OffsetRect(0, -(size.cy + 1));
    }
}

BOOL CSPMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL bForceUpdate) {
    // If the bar holds the focus, the focus goes to the parent frame before the buttons change.
    if (GetSafeHwnd() != NULL && ::GetFocus() == GetSafeHwnd() && m_pParentFrame != NULL) m_pParentFrame->SetFocus();
    CMDIFrameWnd* pMDIFrame = GetMDIFrame();
    if (hMenu == m_hMenu && hMenu != NULL && !g_bCustomizeMode && !bForceUpdate) {
        // The same menu: only the caption buttons follow the active child.
        if (m_bMaximizeMode && pMDIFrame != NULL) {
            // Because SetMaximizeMode ignores an unchanged mode, off then on rebuilds the caption
            // buttons for the child that is now active.
            SetMaximizeMode(FALSE, NULL, FALSE);
            SetMaximizeMode(TRUE, pMDIFrame->MDIGetActive(), TRUE);
            if (GetSafeHwnd() != NULL) Invalidate();
        }
        return TRUE;
    }
    // The caption buttons go first: they belong to no menu's layout.
    const BOOL bWasMaximized = m_bMaximizeMode;
    SetMaximizeMode(FALSE, NULL, FALSE);
    const BOOL bChanged = m_hMenu != hMenu;
    // The layout of the menu that goes is kept for when it comes back.
    if (m_hMenu != NULL && m_hMenu != hMenu) {
        if (g_pTearOffMenuManager != NULL) g_pTearOffMenuManager->SetupTearOffMenus(m_hMenu);
        SaveMenuLayout(m_hMenu);
    }
    m_hMenu = hMenu;
    // The default menu is recorded even when it is NULL. With NULL, m_hMenu is cleared too and the
    // call returns FALSE after the old layout was saved.
    if (bDefaultMenu) m_hDefaultMenu = hMenu;
    if (hMenu == NULL) return FALSE;

    // A saved layout wins unless bForceUpdate is set; only without one is the bar built from the
    // HMENU.
    if (bForceUpdate || !LoadMenuLayout(hMenu)) BuildFromMenu(hMenu);
    // Restored after the rebuild so the caption buttons follow the new menu items. No layout runs
    // here because AdjustLayout follows.
    if (bWasMaximized && pMDIFrame != NULL) SetMaximizeMode(TRUE, pMDIFrame->MDIGetActive(), FALSE);
    if (GetSafeHwnd() != NULL) AdjustLayout();
    RebuildAccelerationKeys();
    // The menu page hears only of real menu changes.
    if (bChanged) SelectMenuOnPage(hMenu);
    return TRUE;
}

void CSPMenuBar::ReplaceFramesDefaultMenu(HMENU hOld, HMENU hNew) {
    // Each default menu is swapped only where it still is hOld; otherwise it is left as it is.
    if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pParentFrame))
        if (pFrame->m_hMenuDefault == hOld) pFrame->m_hMenuDefault = hNew;
    if (ISPMenuFrame* pMenuFrame = SPGetMenuFrame(m_pParentFrame))
        if (pMenuFrame->GetDefaultMenu() == hOld) pMenuFrame->SetDefaultMenu(hNew);
}

void CSPMenuBar::UpdateMDIFrameMenu() {
    CMDIFrameWnd* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentFrame);
    // Only an MDI frame that has a window and is a library menu frame is updated.
    if (pMDIFrame == NULL || pMDIFrame->GetSafeHwnd() == NULL || SPGetMenuFrame(pMDIFrame) == NULL) return;
    pMDIFrame->OnUpdateFrameMenu(m_hMenu);
}

void CSPMenuBar::SelectMenuOnPage(HMENU hMenu) {
    // Only a change the page did not make itself.
    if (m_pMenuPage == NULL || m_pMenuPage->GetSafeHwnd() == NULL || m_pMenuPage->IsSwitchingMenu()) return;
    CDocTemplate* pTemplate = NULL;
    // The default menu selects with no template. Any other menu must be the shared menu of a
    // multi-document template, or the page is left alone.
    BOOL bFound = hMenu == m_hDefaultMenu;
    CWinApp* pApp = AfxGetApp();
    if (!bFound && pApp != NULL && pApp->m_pDocManager != NULL) {
        for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != NULL && !bFound;) {
            CMultiDocTemplate* pMulti = DYNAMIC_DOWNCAST(CMultiDocTemplate, pApp->GetNextDocTemplate(pos));
            if (pMulti != NULL && pMulti->m_hMenuShared == hMenu) {
                pTemplate = pMulti;
                bFound = TRUE;
            }
        }
    }
    // The bar has kept the layout of the menu it left: the page parks
    // nothing more.
    if (bFound) m_pMenuPage->SelectMenu(pTemplate, FALSE);
}

void CSPMenuBar::BuildFromMenu(HMENU hMenu) {
    // Tear-off state for this menu is reset before the buttons are rebuilt.
    if (g_pTearOffMenuManager != NULL) g_pTearOffMenuManager->Reset(hMenu);
    RemoveAllButtons();
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        char szText[256] = {0};
        ::GetMenuStringA(hMenu, i, szText, sizeof(szText) - 1, MF_BYPOSITION);
        const UINT uiID = ::GetMenuItemID(hMenu, i);
        // For each top-level position, ID 0 becomes a separator and -1 (a popup) becomes a menu
        // button holding its submenu. Any other ID becomes a plain command button. All of them
        // show text only.
        if (uiID == 0) {
            InsertSeparator();
        } else if (uiID == (UINT)-1) {
            CString strText = szText;
            const UINT uiTearOff =
                g_pTearOffMenuManager != NULL ? g_pTearOffMenuManager->ParseTearOffTag(strText) : 0;
            CSPToolbarMenuButton item(0, ::GetSubMenu(hMenu, i), -1, strText);
            item.m_bText = TRUE;
            item.m_bImage = FALSE;
            item.SetTearOff(uiTearOff);
            InsertButtonCopy(item);
        } else {
            CSPToolbarButton item(uiID, -1, szText);
            item.m_bText = TRUE;
            item.m_bImage = FALSE;
            InsertButtonCopy(item);
        }
    }
}

void CSPMenuBar::SetHot(int iHot) {
    const int iOld = m_iHot;
    // Sets highlight and hot together. -1 clears both. The old and new buttons repaint at once.
    m_iHighlighted = iHot;
    m_iHot = iHot;
    if (iOld >= 0) InvalidateButton(iOld);
    if (iHot >= 0) InvalidateButton(iHot);
    UpdateWindow();
}

BOOL CSPMenuBar::TranslateFrameMessage(MSG* pMsg) {
    // A hidden or windowless bar takes no keys.
    if (GetSafeHwnd() == NULL || !IsWindowVisible()) return FALSE;
    switch (pMsg->message) {
    case WM_SYSKEYDOWN:
        if (pMsg->wParam == VK_MENU) {
            m_bAltPressed = TRUE;
            return TRUE;
        }
        // Any other system key means Alt is not pressed alone, so the Alt flag is cleared. While a
        // menu is open the key is left to that menu.
        m_bAltPressed = FALSE;
        if (GetDroppedDownMenu() != NULL) return FALSE;
        return FindButtonByMnemonic((UINT)pMsg->wParam);
    case WM_SYSKEYUP:
        // A release without an Alt press this bar saw is not the bar's.
        if (pMsg->wParam != VK_MENU || !m_bAltPressed) return FALSE;
        m_bAltPressed = FALSE;
        // A second Alt while the bar is active leaves it.
        if (m_iHot >= 0 || GetDroppedDownMenu() != NULL) {
            Deactivate();
            return TRUE;
        }
        // Alt alone: the bar takes the keys with its first item hot.
        SetFocus();
        if (GetMenuItemsEnd() > GetFirstMenuItem()) SetHot(GetFirstMenuItem());
        return TRUE;
    default: return FALSE;
    }
}

BOOL CSPMenuBar::PreTranslateMessage(MSG* pMsg) {
    // Alt let go after Alt and a letter opened a menu: the release belongs
    // to that menu. Passed on it would count as Alt pressed alone, and the
    // window's default handling would open the window's own menu.
    if ((pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP) && pMsg->wParam == VK_MENU &&
        GetDroppedDownMenu() != NULL)
        return TRUE;
    const int iFirst = GetFirstMenuItem(), iEnd = GetMenuItemsEnd();
    // Only key presses while a menu item is hot and nothing is dropped down are handled here.
    if (pMsg->message != WM_KEYDOWN || GetDroppedDownMenu() != NULL || m_iHot < iFirst || m_iHot >= iEnd)
        return CSPToolBar::PreTranslateMessage(pMsg);
    CSPToolbarButton* pHot = GetButton(m_iHot);
    switch (pMsg->wParam) {
    case VK_RETURN:
    case VK_DOWN:
        // Down only drops a menu, while Enter also runs a plain command button. Either key is
        // consumed.
        if (!DropDownMenu(pHot) && pMsg->wParam == VK_RETURN) ProcessCommand(pHot);
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT: {
        // Around the menu items only: not onto the child's icon or buttons.
        const int nCount = iEnd - iFirst;
        // Adding nCount - 1 steps back one without going negative. Example: items 1 to 5 (nCount
        // 5): Left from 1 gives 1 + (0 + 4) % 5 = 5, and Right from 5 gives 1 + (4 + 1) % 5 = 1.
        // nCount is at least 1 because m_iHot lies in range.
        const int iNew = iFirst + (m_iHot - iFirst + (pMsg->wParam == VK_RIGHT ? 1 : nCount - 1)) % nCount;
        SetHot(iNew);
        return TRUE;
    }
    case VK_ESCAPE:
        Deactivate();
        RestoreFocus();
        s_bShowAllCommands = FALSE;
        // Escape still goes on to the base handler after the bar leaves.
        break;
    default:
        if (FindButtonByMnemonic((UINT)pMsg->wParam)) return TRUE;
    }
    return CSPToolBar::PreTranslateMessage(pMsg);
}

BOOL CSPMenuBar::OnSendCommand(const CSPToolbarButton* pButton) {
    const CSPToolbarMenuButtonsButton* pSysButton =
        DYNAMIC_DOWNCAST(CSPToolbarMenuButtonsButton, const_cast<CSPToolbarButton*>(pButton));
    // Buttons other than caption buttons return FALSE, so the base handles them.
    if (pSysButton == NULL) return FALSE;
    const UINT uiCmd = pSysButton->GetSysCommand();
    // Any other system command is consumed without effect.
    if (uiCmd != SC_CLOSE && uiCmd != SC_MINIMIZE && uiCmd != SC_RESTORE) return TRUE;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == NULL) {
        ::MessageBeep((UINT)-1);
        return TRUE;
    }
    CMDIChildWnd* pChild = pFrame->MDIGetActive();
    // The command goes to the active MDI child; with no active child nothing happens, and the
    // click is still consumed.
    if (pChild != NULL) pChild->SendMessage(WM_SYSCOMMAND, uiCmd);
    return TRUE;
}
