// SPPopupMenu.cpp - the window of a library popup menu.
#include "SPPopupMenu.h"
#include "afxsyscalls.h"

#include "SPMenuFrame.h"
#include "SPDialog.h"
#include "SPBitmapDC.h"
#include "SPDrawEffects.h"
#include "SPGlobalData.h"
#include "SPMenuBar.h"
#include "SPMenuImages.h"
#include "SPMenuSounds.h"
#include "SPPropertyPage.h"
#include "SPTempStateStore.h"
#include "SPToolbarMenuButton.h"
#include "SPUserTool.h"
#include "SPUserToolsManager.h"
#include "SPCommandManager.h"
#include "SPVisualManager.h"

#include <algorithm>
using std::max;
using std::min;

IMPLEMENT_SERIAL(CSPPopupMenu, CMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

UINT CSPPopupMenu::s_uiAnimSpeed = 30;

// Control ID of the popup's item bar, created in OnCreate.
static const UINT SP_POPUP_BAR_ID = 1;
// Timer IDs that OnTimer tells apart: the animation timer runs every s_uiAnimSpeed milliseconds
// and the scroll timer every SP_SCROLL_ELAPSE milliseconds.
static const UINT_PTR SP_TIMER_ANIMATION = 1;
static const UINT_PTR SP_TIMER_SCROLL = 2;
static const UINT SP_SCROLL_ELAPSE = 80;
// Command ID that marks the recent-files placeholder item; the inserted file items take it plus
// their index in the application's list.
static const UINT SP_ID_FILE_MRU_FIRST = 57616;

// Compared against CSPToolBar::m_nMenuAnimation, so these values must match what is stored there.
enum { SP_ANIM_NONE = 0, SP_ANIM_UNFOLD = 1, SP_ANIM_SLIDE = 2, SP_ANIM_FADE = 3 };

BEGIN_MESSAGE_MAP(CSPPopupMenu, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATEAPP()
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// Fitting into the work area

void SPFitPopupMenu(SPPopupPlacement& p) {
    // Places a popup of p.size at p.pt inside the work area and chooses the drop direction and
    // whether it must scroll; p.pt and p.size.cy come back adjusted.
    const CRect& rw = p.rectWork;
    // Default and not scrollable unless a case below says otherwise.
    p.nDropDirection = SP_DROP_DEFAULT;
    p.bScrollable = FALSE;
    // The point is first clamped into the work area: with work area (0,0)-(1920,1040), (2000,500)
    // becomes (1920,500).
    p.pt.x = max(rw.left, min(p.pt.x, rw.right));
    p.pt.y = max(rw.top, min(p.pt.y, rw.bottom));

    // Too wide to the right: a submenu flips to the left of its parent, a menu of a vertical menu
    // bar flips to the left of the bar, and anything else is pushed in with a one-pixel gap (x
    // 1800, width 200, right 1920 gives 1719).
    if (p.pt.x + p.size.cx > rw.right) {
        if (p.bSubMenu) {
            p.pt.x = p.rectParentPopup.left - p.size.cx;
            p.nDropDirection = SP_DROP_LEFT;
        } else if (p.bVertMenuBar) {
            p.pt.x = p.rectMenuBar.left - p.size.cx;
            p.nDropDirection = SP_DROP_LEFT;
        } else {
            p.pt.x = rw.right - p.size.cx - 1;
        }
    }
    // A flip that ran off the left edge is pinned there and loses its left direction.
    if (p.pt.x < rw.left) {
        p.pt.x = rw.left;
        p.nDropDirection = SP_DROP_DEFAULT;
    }

    if (p.pt.y + p.size.cy > rw.bottom) {
        // A menu dropped from a bar button tries to open above the button instead.
        if (p.bButtonOnBar && !p.bSubMenu) {
            const int yAbove = p.rectButton.top - p.size.cy;
            // It fits above when its top would stay at or below y 0.
            if (yAbove >= 0) {
                p.pt.y = yAbove;
                p.nDropDirection = SP_DROP_ABOVE;
            } else {
                p.bScrollable = TRUE;
                // Otherwise it scrolls on the roomier side. With work area 0-1040 and the button
                // top at 600, the 440 pixels below are less than the 600 above, so it runs from 0
                // to the button top and is 600 tall.
                if (rw.bottom - p.rectButton.top < p.rectButton.top - rw.top) {
                    p.pt.y = rw.top;
                    p.size.cy = p.rectButton.top - rw.top;
                    p.nDropDirection = SP_DROP_DEFAULT;
                } else {
                    p.size.cy = rw.bottom - p.pt.y;
                }
            }
        } else {
            // Other menus grow upward from the point; a submenu moves down by a row height plus 4.
            p.pt.y -= p.size.cy;
            // The submenu's last item lines up with the item that opened it.
            if (p.bSubMenu) p.pt.y += p.nRowHeight + 4;
        }
        // Whatever went above the work area is pinned at its top.
        if (p.pt.y < rw.top) {
            p.pt.y = rw.top;
            p.nDropDirection = SP_DROP_DEFAULT;
        }
        // Still too tall: the menu is cut to the work area and made scrollable.
        if (p.pt.y + p.size.cy > rw.bottom) {
            p.size.cy = rw.bottom - p.pt.y;
            p.bScrollable = TRUE;
        }
    }
}

// ---------------------------------------------------------------------------
// Construction

// A dialog or property page that owns the menu hands it keys and clicks
// while it is shown.
static void TellDialogOfMenu(CWnd* pMessageWnd, CSPPopupMenu* pMenu) {
    // NULL tells the dialog or page that no menu is active any more.
    if (CSPDialog* pDialog = DYNAMIC_DOWNCAST(CSPDialog, pMessageWnd))
        pDialog->SetActiveMenu(pMenu);
    else if (CSPPropertyPage* pPage = DYNAMIC_DOWNCAST(CSPPropertyPage, pMessageWnd))
        pPage->SetActiveMenu(pMenu);
}

int CSPPopupMenu::DefaultShadowDepth() {
    // No shadow when toolbar menu shadows are off, while customizing, or at 8 bits per pixel or
    // fewer; otherwise the visual manager's depth is used.
    if (!CSPToolBar::m_bMenuShadows || g_bCustomizeMode || spGlobalData.nBitsPerPixel <= 8) return 0;
    return CSPVisualManager::GetInstance()->m_nMenuShadowDepth;
}

CSPPopupMenu::CSPPopupMenu()
    : m_bAutoDestroyParent(TRUE),
      m_hwndMessage(NULL),
      m_pParentPopup(NULL),
      m_iDropDirection(SP_DROP_DEFAULT),
      m_hMenu(NULL),
      m_ptLocation(0, 0),
      m_ptLocationInitial(0, 0),
      m_FinalSize(0, 0),
      m_bDestroyMenu(TRUE),
      m_bTrackMode(FALSE),
      m_bInClose(FALSE),
      m_iMaxWidth(-1),
      m_bScrollable(FALSE),
      m_iShadowSize(DefaultShadowDepth()),
      m_pParentButton(NULL),
      m_rectParentButton(0, 0, 0, 0),
      m_bParentButtonOnBar(FALSE),
      m_bInRecalcLayout(FALSE),
      m_bShowAllCommands(FALSE),
      m_hwndParentBar(NULL),
      m_AnimSize(0, 0),
      m_bLeftAnchor(TRUE),
      m_bTopAnchor(TRUE),
      m_bAnimationDone(TRUE),
      m_iFadePercent(0),
      m_tLastAnimFrame(0),
      m_rectScrollUp(0, 0, 0, 0),
      m_rectScrollDn(0, 0, 0, 0),
      m_iScrollMode(0),
      m_iScrollBtnHeight(CSPToolBar::GetMenuImageSize().cy + 4),
      m_nVisibleBarHeight(0),
      m_bTearOffTracking(FALSE),
      m_bIsTearOffCaptionActive(FALSE),
      m_bRefusedByFrame(FALSE),
      m_bDestroying(FALSE),
      m_rectTearOffCaption(0, 0, 0, 0),
      m_iLogoWidth(0),
      m_nLogoLocation(SP_LOGO_LEFT) {
    // A blend needs more colours than a palette screen has.
    if (CSPToolBar::m_nMenuAnimation == SP_ANIM_FADE && spGlobalData.nBitsPerPixel <= 8)
        CSPToolBar::m_nMenuAnimation = SP_ANIM_NONE;
    // Only a menu with no animation starts finished; Create recomputes this and also counts
    // customize mode.
    m_bAnimationDone = CSPToolBar::m_nMenuAnimation == SP_ANIM_NONE;
}

CSPPopupMenu::~CSPPopupMenu() {
    // Only an owned handle is destroyed: submenus borrow their parent's handle with m_bDestroyMenu
    // FALSE, and a handle that is no longer a menu is skipped.
    if (m_bDestroyMenu && m_hMenu != NULL && ::IsMenu(m_hMenu)) ::DestroyMenu(m_hMenu);
}

CWnd* CSPPopupMenu::GetMessageWnd() const {
    // NULL once the stored window is gone. The object may be a temporary MFC wrapper, so it is
    // fetched anew each time rather than kept.
    return m_hwndMessage != NULL && ::IsWindow(m_hwndMessage) ? CWnd::FromHandle(m_hwndMessage) : NULL;
}

void CSPPopupMenu::SetAnimationSpeed(UINT nElapse) {
    // 0 and values above 200 are ignored and the old speed stays; StartAnimation and
    // OnAnimationTick read the speed.
    if (nElapse == 0 || nElapse > 200) return;
    s_uiAnimSpeed = nElapse;
}

BOOL CSPPopupMenu::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked, BOOL bOwnMessage) {
    // The sound plays even if creation fails later.
    SPPlayMenuSound(SP_SOUND_MENU_POPUP);
    // The window class is registered once per process; CS_SAVEBITS asks the system to keep the
    // screen image under the popup.
    static CString strClassName;
    if (strClassName.IsEmpty())
        strClassName =
            AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);

    m_hMenu = hMenu;
    // (-1, -1) asks for a default place: 5 pixels into the parent's client area, or the screen
    // origin when there is no usable parent.
    if (x == -1 && y == -1) {
        if (pWndParent != NULL && ::IsWindow(pWndParent->GetSafeHwnd())) {
            CPoint pt(0, 0);
            pWndParent->ClientToScreen(&pt);
            x = pt.x + 5;
            y = pt.y + 5;
        } else {
            x = y = 0;
        }
    }
    // The initial point is kept so ShowAllCommands can refit the grown menu from where it was
    // first asked to open.
    m_ptLocation = m_ptLocationInitial = CPoint(x, y);
    // The bar is remembered by handle, and only for a menu dropped from a button on a toolbar, so
    // GetParentToolBar gives NULL once the bar is destroyed.
    if (m_pParentButton != NULL && pWndParent != NULL && pWndParent->IsKindOf(RUNTIME_CLASS(CSPToolBar)))
        m_hwndParentBar = pWndParent->GetSafeHwnd();

    // A menu opened from an item of a popup belongs to that popup's chain.
    if (m_pParentPopup == NULL && pWndParent != NULL && pWndParent->IsKindOf(RUNTIME_CLASS(CSPPopupMenuBar)))
        m_pParentPopup = DYNAMIC_DOWNCAST(CSPPopupMenu, pWndParent->GetParent());
    if (m_pParentPopup == NULL) {
        // One menu at a time: a new top-level menu closes the chain shown.
        CSPPopupMenu* pActive = GetActiveMenu();
        // The walk stops at the top of the active chain; that popup is not closed when it is this
        // one.
        while (pActive != NULL && pActive->m_pParentPopup != NULL && ::IsWindow(pActive->m_pParentPopup->GetSafeHwnd()))
            pActive = pActive->m_pParentPopup;
        if (pActive != NULL && pActive != this && ::IsWindow(pActive->GetSafeHwnd())) pActive->SendMessage(WM_CLOSE);
    }
    // Submenus take over their parent's track mode.
    if (m_pParentPopup != NULL) m_bTrackMode = m_pParentPopup->m_bTrackMode;
    // With bOwnMessage the parent window gets the commands; a submenu without its own message
    // window inherits its parent popup's.
    if (bOwnMessage)
        m_hwndMessage = pWndParent != NULL ? pWndParent->GetSafeHwnd() : NULL;
    else if (m_pParentPopup != NULL && m_hwndMessage == NULL)
        m_hwndMessage = m_pParentPopup->m_hwndMessage;

    // The popup is owned by the parent's owner, else its parent, else the parent itself; the owner
    // is NULL when there is no usable parent.
    CWnd* pOwner = NULL;
    if (pWndParent != NULL && ::IsWindow(pWndParent->GetSafeHwnd())) {
        pOwner = pWndParent->GetOwner();
        if (pOwner == NULL) pOwner = pWndParent->GetParent();
        if (pOwner == NULL) pOwner = pWndParent;
    }
    // Customize mode never animates.
    m_bAnimationDone = CSPToolBar::m_nMenuAnimation == SP_ANIM_NONE || g_bCustomizeMode;
    // Created at zero size; OnCreate builds the items, and RecalcLayout gives the popup its place
    // and size.
    if (!CMiniFrameWnd::CreateEx(WS_EX_TOOLWINDOW, strClassName, _T(""), WS_POPUP, CRect(x, y, x, y), pOwner))
        return FALSE;
    m_wndMenuBar.SetLockedMode(bLocked);
    // Set by BuildItems during OnCreate when the frame refused the popup.
    if (m_bRefusedByFrame) {
        // The frame did not let it show: it goes without ever appearing
        // (after the caller is done with it).
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    // The screen snapshot for the animation is taken while the popup is still hidden.
    if (!m_bAnimationDone) StartAnimation();
    CheckShadow();
    // CheckShadow may have dropped the shadow that StartAnimation sized the fade with; the fade
    // then uses the menu's size alone.
    if (!m_bAnimationDone && CSPToolBar::m_nMenuAnimation == SP_ANIM_FADE && m_iShadowSize == 0)
        m_AnimSize = m_FinalSize;
    // What lies behind is captured before the popup shows, for the shadow strips DrawFrameParts
    // makes.
    CaptureBehind();
    // Shown on top of the z-order without being activated.
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // In customize mode the bar is repainted at once.
    if (g_bCustomizeMode) m_wndMenuBar.RedrawWindow();
    return TRUE;
}

int CSPPopupMenu::InsertItem(const CSPToolbarMenuButton& button, int iInsertAt) {
    // The bar inserts a copy, so the caller keeps its button; the bar's result index is returned.
    return m_wndMenuBar.InsertButtonCopy(button, iInsertAt);
}

CSPToolbarMenuButton* CSPPopupMenu::GetParentArrowButton() const {
    // NULL when no item is hot or the hot item is not a menu button.
    return DYNAMIC_DOWNCAST(CSPToolbarMenuButton, m_wndMenuBar.GetItem(m_wndMenuBar.GetHotIndex()));
}

void CSPPopupMenu::CloseAllChildren() {
    // The open submenu closes first, then every item cancels its own mode.
    m_wndMenuBar.CloseSubMenu();
    for (int i = 0; i < m_wndMenuBar.GetCount(); i++) m_wndMenuBar.GetItem(i)->OnCancelMode();
}

BOOL CSPPopupMenu::ActivatePopupMenu(CFrameWnd* pTopFrame, CSPPopupMenu* pPopup) {
    // A frame with the menu hooks decides and may refuse the popup by returning FALSE.
    if (ISPMenuFrame* pMenuFrame = SPGetMenuFrame(pTopFrame)) return pMenuFrame->ShowPopupMenu(pPopup);
    // A frame without the hooks accepts every popup.
    SPPopupMenuClient::SetActivePopupMenu(pPopup);
    return TRUE;
}

void CSPPopupMenu::OnFrameClosePopupMenu(CFrameWnd* pTopFrame, CSPPopupMenu* pPopup) {
    // Without hooks, the global active popup is cleared only if it is this one, so a newer popup
    // stays active.
    if (ISPMenuFrame* pMenuFrame = SPGetMenuFrame(pTopFrame)) return pMenuFrame->OnClosePopupMenu(pPopup);
    if (SPPopupMenuClient::GetActivePopupMenu() == pPopup) SPPopupMenuClient::SetActivePopupMenu(NULL);
}

void CSPPopupMenu::DrawFrameMenuLogo(CFrameWnd* pTopFrame, CDC* pDC, CSPPopupMenu* pPopup, const CRect& rectLogo) {
    // Frames without the hooks draw no logo; the band stays as the border drew it.
    if (ISPMenuFrame* pMenuFrame = SPGetMenuFrame(pTopFrame)) pMenuFrame->OnDrawMenuLogo(pDC, pPopup, rectLogo);
}

void CSPPopupMenu::EnableMenuLogo(int iLogoSize, int nLocation) {
    // A size of 0 or less turns the logo off, and an unknown location falls back to the left:
    // EnableMenuLogo(24, 99) gives a 24-pixel band on the left.
    m_iLogoWidth = iLogoSize > 0 ? iLogoSize : 0;
    m_nLogoLocation = nLocation >= SP_LOGO_LEFT && nLocation <= SP_LOGO_BOTTOM ? nLocation : SP_LOGO_LEFT;
    if (GetSafeHwnd() != NULL) RecalcLayout();
}

CRect CSPPopupMenu::GetLogoRect() const {
    // Empty without a logo or before the window exists.
    if (m_iLogoWidth <= 0 || GetSafeHwnd() == NULL) return CRect(0, 0, 0, 0);
    CRect rect;
    GetClientRect(rect);
    if (!g_bCustomizeMode) {
        rect.right -= m_iShadowSize;
        rect.bottom -= m_iShadowSize;
    }
    rect.DeflateRect(2, 2);
    // A band of the logo width plus 2, inside the 2-pixel border and outside the shadow: a 200x300
    // client with shadow 4 and a 24-pixel left logo gives (2,2)-(28,294).
    const int nBand = m_iLogoWidth + 2;
    switch (m_nLogoLocation) {
    case SP_LOGO_LEFT: rect.right = rect.left + nBand; break;
    case SP_LOGO_RIGHT: rect.left = rect.right - nBand; break;
    case SP_LOGO_TOP: rect.bottom = rect.top + nBand; break;
    default: rect.top = rect.bottom - nBand; break;
    }
    return rect;
}

void CSPPopupMenu::SetMaxWidth(int iMaxWidth) {
    // Kept on the popup too, so CreateSubMenu can pass it to submenus.
    m_iMaxWidth = iMaxWidth;
    m_wndMenuBar.SetMaxWidth(iMaxWidth);
    if (GetSafeHwnd() != NULL) RecalcLayout();
}

CSPToolBar* CSPPopupMenu::GetParentToolBar() const {
    // NULL once the bar is gone or when it has no permanent MFC object of toolbar type.
    if (m_hwndParentBar == NULL || !::IsWindow(m_hwndParentBar)) return NULL;
    return DYNAMIC_DOWNCAST(CSPToolBar, CWnd::FromHandlePermanent(m_hwndParentBar));
}

// Moves along the bar that opened the popup to its previous or next menu
// (this popup closes on the way) and puts the keys on the new menu's first
// item. FALSE when the popup was not opened from such a bar.
static BOOL StepAlongParentBar(CSPToolBar* pBar, BOOL bNext) {
    // A popup's item bar does not count; only a real bar steps between its menus.
    if (pBar == NULL || pBar->IsKindOf(RUNTIME_CLASS(CSPPopupMenuBar))) return FALSE;
    if (bNext)
        pBar->GetNextHotButton();
    else
        pBar->GetPrevHotButton();
    // If the step dropped a menu down, VK_HOME makes its first item hot.
    CSPToolbarMenuButton* pDropped = pBar->GetDroppedDownMenu();
    if (pDropped != NULL && pDropped->m_pPopupMenu != NULL && ::IsWindow(pDropped->m_pPopupMenu->GetSafeHwnd()))
        pDropped->m_pPopupMenu->SendMessage(WM_KEYDOWN, VK_HOME);
    return TRUE;
}

void CSPPopupMenu::SetParentButton(CSPToolbarMenuButton* pButton, const CRect& rectScreen) {
    m_pParentButton = pButton;
    m_rectParentButton = rectScreen;
    // A parent button means the menu came from a bar; SPFitPopupMenu then tries to open it above
    // the button when there is no room below.
    m_bParentButtonOnBar = pButton != NULL;
}

BOOL CSPPopupMenu::CreateSubMenu(CSPPopupMenu* pParent, const CRect& rectItemScreen, HMENU hMenu) {
    m_pParentPopup = pParent;
    m_bDestroyMenu = FALSE;  // the handle belongs to the parent's menu
    m_rectParentButton = rectItemScreen;
    m_iMaxWidth = pParent->m_iMaxWidth;
    m_wndMenuBar.SetMaxWidth(m_iMaxWidth);
    CRect rectParent;
    pParent->GetWindowRect(rectParent);
    // The submenu opens over the parent's shadow and 2 pixels above the item: a parent right edge
    // of 400 with shadow 4 and an item top of 150 give (396, 148).
    const int x = rectParent.right - pParent->m_iShadowSize;
    // The submenu inherits the lock state, and bOwnMessage FALSE makes it take the parent's
    // message window.
    return Create(pParent, x, rectItemScreen.top - 2, hMenu, pParent->m_wndMenuBar.IsLocked(), FALSE);
}

int CSPPopupMenu::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // While the menu unfolds the popup paints the bar's picture itself.
    const DWORD dwStyle = WS_CHILD | (m_bAnimationDone ? WS_VISIBLE : 0) | CBRS_GRIPPER | CBRS_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY |
                          CBRS_TOOLTIPS | CBRS_HIDE_INPLACE;
    // A bar that cannot be created fails the whole popup.
    if (!m_wndMenuBar.Create(this, dwStyle, SP_POPUP_BAR_ID)) return -1;
    // Track mode, width limit and owner are set on the bar before its items are built.
    m_wndMenuBar.SetTrackMode(m_bTrackMode);
    m_wndMenuBar.SetMaxWidth(m_iMaxWidth);
    m_wndMenuBar.SetOwner(GetOwner());
    // BuildItems' result is not checked here: a refused popup is still created, and Create closes
    // it through m_bRefusedByFrame.
    BuildItems();
    return 0;
}

BOOL CSPPopupMenu::BuildItems() {
    if (m_hMenu != NULL) {
        // A context menu shows every command; a menu of the menu bar hides
        // the rarely used ones.
        const BOOL bContextMenu = m_pParentPopup == NULL && m_rectParentButton.IsRectEmpty();
        const BOOL bShowAll = m_bShowAllCommands || bContextMenu;
        // A context menu shows the items the user customised, when he did.
        const BOOL bCustomised = bContextMenu && spTempStateStore.LoadState((UINT)(UINT_PTR)m_hMenu, &m_wndMenuBar);
        // A failed import ends the build with FALSE, before placeholders, layout or the frame are
        // involved.
        if (!bCustomised && !m_wndMenuBar.ImportFromMenu(m_hMenu, bShowAll)) return FALSE;
    }
    // Placeholders are replaced after items come from either source.
    InsertRecentFiles();
    InsertUserTools();
    // With some commands hidden, a show-all item goes at the end unless one is already last.
    if (!m_wndMenuBar.AreAllCommandsShown()) {
        CSPToolbarButton* pLast = m_wndMenuBar.GetItem(m_wndMenuBar.GetCount() - 1);
        if (pLast == NULL || !pLast->IsKindOf(RUNTIME_CLASS(CSPShowAllButton))) {
            CSPShowAllButton showAll;
            m_wndMenuBar.InsertButtonCopy(showAll);
        }
    }
    // Item states are updated against the message window's frame, else the top-level frame, and
    // not at all in track mode.
    CFrameWnd* pTarget = DYNAMIC_DOWNCAST(CFrameWnd, GetMessageWnd());
    if (pTarget == NULL) pTarget = GetTopLevelFrame();
    if (pTarget != NULL && !m_bTrackMode) m_wndMenuBar.OnUpdateCmdUI(pTarget, FALSE);
    // Only a top-level popup registers with the dialog.
    if (m_pParentPopup == NULL) TellDialogOfMenu(GetMessageWnd(), this);
    // The frame sees every popup of the chain before it shows: it may fill
    // it (the Window menu's documents) or refuse it.
    if (!ActivatePopupMenu(SPGetTopLevelFrame(this), this)) {
        m_bRefusedByFrame = TRUE;
        return FALSE;
    }
    // Gives the popup its place and size from the items just built.
    RecalcLayout();
    return TRUE;
}

void CSPPopupMenu::ShowAllCommands() {
    if (GetSafeHwnd() == NULL) return;
    // Expanded by a key (Return on the show-all line, Ctrl+Down), the menu
    // keeps the keys: its first item is hot, as in a menu opened by a key.
    const MSG* pMsg = GetCurrentMessage();
    // GetCurrentMessage tells whether the expansion came from a key press.
    const BOOL bByKey = pMsg != NULL && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN);
    // A menu of a bar or of a menu item: its submenus, and the bar's other
    // menus, show all of theirs too until the bar lets go.
    if (m_pParentButton != NULL || m_pParentPopup != NULL) {
        m_wndMenuBar.ClearHot();
        CSPMenuBar::SetShowAllCommands(TRUE);
    }
    SPPlayMenuSound(SP_SOUND_MENU_POPUP);
    // The popup hides while it is rebuilt, and the shadow strips go because the size changes.
    ShowWindow(SW_HIDE);
    m_bmpShadowRight.DeleteObject();
    m_bmpShadowBottom.DeleteObject();
    // Refit from the first requested point, since the larger menu may have to move.
    m_ptLocation = m_ptLocationInitial;
    // Re-imported with every command shown.
    if (m_hMenu != NULL) m_wndMenuBar.ImportFromMenu(m_hMenu, TRUE);
    InsertRecentFiles();
    InsertUserTools();
    // Then the same order as in Create: layout, shadow check, capture of what lies behind, show.
    RecalcLayout();
    CheckShadow();
    CaptureBehind();
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (bByKey) m_wndMenuBar.OnKey(VK_HOME);
    // The button that opened the menu shows it open at its new size.
    CSPToolBar* pParentBar = GetParentToolBar();
    // The button is repainted only if it is still on that bar.
    if (m_pParentButton != NULL && pParentBar != NULL && pParentBar->ButtonToIndex(m_pParentButton) >= 0) {
        pParentBar->InvalidateButton(pParentBar->ButtonToIndex(m_pParentButton));
        pParentBar->UpdateWindow();
    }
}

// ---------------------------------------------------------------------------
// Layout, shadow, painting

void CSPPopupMenu::RecalcLayout(BOOL /*bNotify*/) {
    // A popup of another kind holds a bar of its own.
    CSPPopupMenuBar* pBar = GetMenuBar();
    // Re-entry is refused while a layout runs; SetWindowPos below sends WM_SIZE, whose handler
    // lays out the scroll buttons.
    if (GetSafeHwnd() == NULL || pBar->GetSafeHwnd() == NULL || m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;

    SPPopupPlacement p;
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    // Fitting uses the work area of the monitor nearest the location, or the system's work area if
    // the monitor information cannot be read.
    HMONITOR hMonitor = ::MonitorFromPoint(m_ptLocation, MONITOR_DEFAULTTONEAREST);
    if (hMonitor != NULL && ::GetMonitorInfo(hMonitor, &mi))
        p.rectWork = mi.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &p.rectWork, 0);
    p.pt = m_ptLocation;
    const int nCaption = HasTearOffCaption() ? nTearOffCaptionHeight : 0;
    // The bar's size plus the 2-pixel border on each side and the tear-off caption's height.
    p.size = pBar->CalcSize(TRUE) + CSize(4, 4 + nCaption);
    // The logo band widens a menu with a side logo and lengthens one with a top or bottom logo.
    if (m_nLogoLocation == SP_LOGO_LEFT || m_nLogoLocation == SP_LOGO_RIGHT)
        p.size.cx += m_iLogoWidth;
    else
        p.size.cy += m_iLogoWidth;
    p.bSubMenu = m_pParentPopup != NULL;
    if (m_pParentPopup != NULL) m_pParentPopup->GetWindowRect(p.rectParentPopup);
    p.bButtonOnBar = m_bParentButtonOnBar;
    p.rectButton = m_rectParentButton;
    p.nRowHeight = pBar->GetRowHeight();
    // The asked point is kept to see where fitting moved the menu.
    const CPoint ptAsked = p.pt;
    SPFitPopupMenu(p);
    // A menu pushed back from an edge unfolds from that edge.
    if (p.pt.x < ptAsked.x && CSPToolBar::m_nMenuAnimation == SP_ANIM_UNFOLD) m_bLeftAnchor = FALSE;
    if (p.pt.y < ptAsked.y) m_bTopAnchor = FALSE;

    m_ptLocation = p.pt;
    m_FinalSize = p.size;
    m_iDropDirection = p.nDropDirection;
    m_bScrollable = p.bScrollable;
    // The window adds the shadow on the right and bottom: a 200x300 menu with shadow 4 is 204x304.
    // Customize mode has no shadow.
    const int nShadow = g_bCustomizeMode ? 0 : m_iShadowSize;
    SetWindowPos(NULL, p.pt.x, p.pt.y, p.size.cx + nShadow, p.size.cy + nShadow, SWP_NOZORDER | SWP_NOACTIVATE);
    // The caption band runs across the top, inside the 2-pixel border.
    m_rectTearOffCaption = nCaption > 0 ? CRect(2, 2, p.size.cx - 2, 2 + nCaption) : CRect(0, 0, 0, 0);
    UpdateTearOffToolTip();
    // The scroll buttons and the bar take what is left.
    UpdateScrollButtons(TRUE);
    m_bInRecalcLayout = FALSE;
}

void CSPPopupMenu::CheckShadow() {
    // Nothing to check without a shadow or a window.
    if (m_iShadowSize == 0 || GetSafeHwnd() == NULL) return;
    CWnd* pTop = GetMessageWnd() != NULL ? GetMessageWnd()->GetTopLevelParent() : NULL;
    if (pTop == NULL && GetOwner() != NULL) pTop = GetOwner()->GetTopLevelParent();
    CRect rectWindow;
    GetWindowRect(rectWindow);
    CRect rectTop(0, 0, 0, 0);
    if (pTop != NULL) pTop->GetWindowRect(rectTop);
    CRect rectUnion;
    rectUnion.UnionRect(rectTop, rectWindow);
    // The shadow stays only when the popup lies wholly within the top-level window it belongs to,
    // where their union equals that window's rect. Otherwise the shadow is dropped and the window
    // shrinks to the menu size.
    if (pTop == NULL || rectUnion != rectTop) {
        // A shadow over another application would show a stale picture.
        m_iShadowSize = 0;
        SetWindowPos(NULL, 0, 0, m_FinalSize.cx, m_FinalSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // The top-level window is brought up to date so the capture that follows finds it fully
        // painted.
        pTop->UpdateWindow();
    }
}

// What the screen shows in the rectangle, as a new bitmap; none when it cannot be made.
static void CaptureScreen(CBitmap& bitmap, const CRect& rectScreen) {
    // Deleted first, so a failed capture leaves the bitmap empty.
    bitmap.DeleteObject();
    CSPBitmapDC dcMem(rectScreen.Size());
    if (!dcMem.IsReady()) return;
    CWindowDC dcScreen(NULL);
    dcMem.BitBlt(0, 0, rectScreen.Width(), rectScreen.Height(), &dcScreen, rectScreen.left, rectScreen.top, SRCCOPY);
    // The memory DC hands its bitmap over to the caller's CBitmap.
    bitmap.Attach(dcMem.ReleaseBitmap());
}

void CSPPopupMenu::CaptureBehind() {
    m_bmpBehind.DeleteObject();
    // Kept empty without a shadow or in customize mode, where no strips are drawn.
    if (m_iShadowSize <= 0 || g_bCustomizeMode || GetSafeHwnd() == NULL) return;
    CRect rectWindow;
    GetWindowRect(rectWindow);
    CaptureScreen(m_bmpBehind, rectWindow);
}

void CSPPopupMenu::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Before OnCreate has made the bar there is nothing to place.
    if (GetMenuBar()->GetSafeHwnd() != NULL) UpdateScrollButtons(TRUE);
}

void CSPPopupMenu::OnPaint() {
    CPaintDC dc(this);
    // While an animation runs, frames replace the normal painting; customize mode always paints
    // normally.
    if (!m_bAnimationDone && !g_bCustomizeMode)
        DrawAnimationFrame(&dc);
    else
        DrawFrameParts(&dc);
}

void CSPPopupMenu::DrawFrameParts(CDC* pDC) {
    CRect rectClient;
    GetClientRect(rectClient);
    const int nShadow = g_bCustomizeMode ? 0 : m_iShadowSize;
    CRect rectMenu = rectClient;
    // The menu area is the client area without the shadow strips.
    rectMenu.right -= nShadow;
    rectMenu.bottom -= nShadow;
    if (nShadow > 0) {
        // The strips are made once, from what lay behind them.
        if (m_bmpShadowRight.GetSafeHandle() == NULL && m_bmpBehind.GetSafeHandle() != NULL) {
            // On the first paint with a snapshot, what lay behind is copied into the strip areas
            // before the shadow effect is drawn. ShowAllCommands and UpdateShadow delete the
            // cached strips to force this again.
            CSPBitmapDC dcBehind(&m_bmpBehind);
            if (dcBehind.IsReady()) {
                pDC->BitBlt(rectMenu.right, rectClient.top, nShadow, rectClient.Height(), &dcBehind, rectMenu.right,
                            rectClient.top, SRCCOPY);
                pDC->BitBlt(rectClient.left, rectMenu.bottom, rectClient.Width(), nShadow, &dcBehind,
                            rectClient.left, rectMenu.bottom, SRCCOPY);
            }
        }
        CSPDrawEffects effects(*pDC);
        effects.DrawStateEffect(rectMenu, nShadow, 100, 65, &m_bmpShadowRight, &m_bmpShadowBottom);
    }
    // Border, then logo and tear-off caption, over the menu area.
    CSPVisualManager::GetInstance()->OnDrawMenuBorder(pDC, this, rectMenu);
    const CRect rectLogo = GetLogoRect();
    if (!rectLogo.IsRectEmpty()) DrawFrameMenuLogo(SPGetTopLevelFrame(this), pDC, this, rectLogo);
    if (!m_rectTearOffCaption.IsRectEmpty())
        CSPVisualManager::GetInstance()->OnDrawTearOffCaption(pDC, m_rectTearOffCaption, m_bIsTearOffCaptionActive);

    // Each scroll button with its glyph and the m_iScrollMode value (-1 up, 1 down) that marks it
    // as the one being scrolled by.
    const struct {
        const CRect& rect;
        int iGlyph;
        int iMode;
    } buttons[] = {{m_rectScrollUp, CSPMenuImages::IdArowUp, -1}, {m_rectScrollDn, CSPMenuImages::IdArowDown, 1}};
    for (const auto& b : buttons) {
        if (b.rect.IsRectEmpty()) continue;
        CRect rectFill = b.rect;
        rectFill.top -= 2;
        pDC->FillSolidRect(rectFill, spGlobalData.clrBtnFace);
        const CSize sizeGlyph = CSPMenuImages::Size();
        CSPMenuImages::Draw(pDC, b.iGlyph,
                            CPoint(b.rect.left + (b.rect.Width() - sizeGlyph.cx) / 2,
                                   b.rect.top + (b.rect.Height() - sizeGlyph.cy) / 2));
        // The button being scrolled by gets a raised frame.
        if (m_iScrollMode == b.iMode) pDC->Draw3dRect(b.rect, spGlobalData.clrBtnHilite, spGlobalData.clrBtnShadow);
    }
}

// ---------------------------------------------------------------------------
// Animation

// Mixes the frame (the screen behind) with the menu: nPercent of the menu.
static void BlendFrame(CDC& dcFrame, CDC& dcMenu, CSize size, int nPercent) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = size.cx;
    // A negative height makes the DIB top-down, so both buffers hold their rows in screen order.
    bmi.bmiHeader.biHeight = -size.cy;
    bmi.bmiHeader.biPlanes = 1;
    // At 32 bits per pixel each pixel takes 4 bytes with no row padding, so the buffers are
    // exactly cx*cy*4 bytes.
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pvBits = NULL;
    HBITMAP hDib = ::CreateDIBSection(dcFrame.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pvBits, NULL, 0);
    void* pvMenu = NULL;
    HBITMAP hDibMenu = ::CreateDIBSection(dcMenu.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pvMenu, NULL, 0);
    if (hDib != NULL && hDibMenu != NULL) {
        {
            CSPBitmapDC dcMenuBits(hDibMenu);
            dcMenuBits.BitBlt(0, 0, size.cx, size.cy, &dcMenu, 0, 0, SRCCOPY);
        }
        CSPBitmapDC dcFrameBits(hDib);
        dcFrameBits.BitBlt(0, 0, size.cx, size.cy, &dcFrame, 0, 0, SRCCOPY);
        ::GdiFlush();
        // GdiFlush above makes GDI finish the copies before the bits are read directly.
        BYTE* pScreen = (BYTE*)pvBits;
        const BYTE* pMenu = (const BYTE*)pvMenu;
        const size_t nBytes = (size_t)size.cx * size.cy * 4;
        // Every byte is mixed, the unused fourth one included: a screen value of 200 and a menu
        // value of 100 at 30 percent give (200*70 + 100*30)/100 = 170.
        for (size_t i = 0; i < nBytes; i++)
            pScreen[i] = (BYTE)((pScreen[i] * (100 - nPercent) + pMenu[i] * nPercent) / 100);
        dcFrame.BitBlt(0, 0, size.cx, size.cy, &dcFrameBits, 0, 0, SRCCOPY);
    }
    // Both sections are freed whatever happened; if either failed, the frame is left unmixed.
    if (hDib != NULL) ::DeleteObject(hDib);
    if (hDibMenu != NULL) ::DeleteObject(hDibMenu);
}

void CSPPopupMenu::StartAnimation() {
    const int nShadow = m_iShadowSize;
    // Starts from the full size with shadow: unfold narrows it to one column, unfold and slide
    // shorten it to one row, and fade keeps it whole.
    m_AnimSize = m_FinalSize + CSize(nShadow, nShadow);
    if (CSPToolBar::m_nMenuAnimation == SP_ANIM_UNFOLD) m_AnimSize.cx = GetMenuBar()->GetColumnWidth();
    if (CSPToolBar::m_nMenuAnimation != SP_ANIM_FADE) m_AnimSize.cy = GetMenuBar()->GetRowHeight();
    m_iFadePercent = 0;

    // What lies behind the popup shows through the parts not yet revealed.
    CRect rectWindow;
    GetWindowRect(rectWindow);
    // Called from Create before the popup shows, so this captures the screen under it.
    CaptureScreen(m_bmpScreen, rectWindow);
    // Each timer tick runs OnAnimationTick.
    SetTimer(SP_TIMER_ANIMATION, s_uiAnimSpeed, NULL);
    // The clock reading lets ticks measure how late they are.
    m_tLastAnimFrame = AfxGetSystemCalls().pfnClock();
}

void CSPPopupMenu::OnAnimationTick() {
    if (m_bAnimationDone) return;
    const clock_t tNow = AfxGetSystemCalls().pfnClock();
    // Elapsed milliseconds become whole steps, rounded, and at least 1: at speed 30, 95 ms give 3
    // steps and 10 ms give 1.
    const double dMs = (double)(tNow - m_tLastAnimFrame) * 1000.0 / CLOCKS_PER_SEC;
    // A late timer catches up; a tick never stands still.
    const int nSteps = max(1, (int)(dMs / s_uiAnimSpeed + 0.5));
    const int nShadow = g_bCustomizeMode ? 0 : m_iShadowSize;
    BOOL bDone = FALSE;
    switch (CSPToolBar::m_nMenuAnimation) {
    // Unfold widens by a column per step and falls through to grow by a row per step as well; it
    // ends when either dimension, less the shadow, reaches the final size.
    case SP_ANIM_UNFOLD:
        m_AnimSize.cx += GetMenuBar()->GetColumnWidth() * nSteps;
        bDone = m_AnimSize.cx - nShadow >= m_FinalSize.cx;
        // fall through
    case SP_ANIM_SLIDE:
        m_AnimSize.cy += GetMenuBar()->GetRowHeight() * nSteps;
        bDone = bDone || m_AnimSize.cy - nShadow >= m_FinalSize.cy;
        break;
    case SP_ANIM_FADE:
        m_iFadePercent += 10 * nSteps;
        // Fade climbs 10 percent a step and ends only above 100, so from 0 it takes 11 single
        // steps; drawing caps the blend at 100.
        bDone = m_iFadePercent > 100;
        break;
    // Any other mode ends at once.
    default: bDone = TRUE;
    }
    // At the end the full size is set, the timer stops, the snapshots go, and the bar, created
    // hidden while animating, is shown.
    if (bDone) {
        m_AnimSize = m_FinalSize + CSize(nShadow, nShadow);
        KillTimer(SP_TIMER_ANIMATION);
        m_bAnimationDone = TRUE;
        m_bmpMenu.DeleteObject();
        m_bmpScreen.DeleteObject();
        if (GetMenuBar()->GetSafeHwnd() != NULL)
            GetMenuBar()->SetWindowPos(NULL, 0, 0, 0, 0,
                                  SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // Each tick repaints right away.
    Invalidate();
    UpdateWindow();
    m_tLastAnimFrame = tNow;
}

void CSPPopupMenu::DrawAnimationFrame(CDC* pDC) {
    CRect rectClient;
    GetClientRect(rectClient);
    const CSize size = rectClient.Size();
    CSPBitmapDC dcFrame(size);
    // Without a memory DC the frame is skipped.
    if (!dcFrame.IsReady()) return;
    // The screen behind first, then the finished menu over it once.
    if (m_bmpScreen.GetSafeHandle() != NULL) {
        CSPBitmapDC dcScreen(&m_bmpScreen);
        dcFrame.BitBlt(0, 0, size.cx, size.cy, &dcScreen, 0, 0, SRCCOPY);
    } else {
        // Without a snapshot the background is plain button face.
        dcFrame.FillSolidRect(rectClient, spGlobalData.clrBtnFace);
    }
    // The finished menu is drawn once into m_bmpMenu: background, frame parts, then the bar
    // painted at its own position. Each frame reuses it until the animation ends.
    if (m_bmpMenu.GetSafeHandle() == NULL) {
        if (!m_bmpMenu.CreateCompatibleBitmap(pDC, size.cx, size.cy)) return;
        CSPBitmapDC dcMenu(&m_bmpMenu);
        dcMenu.BitBlt(0, 0, size.cx, size.cy, &dcFrame, 0, 0, SRCCOPY);
        DrawFrameParts(&dcMenu);
        CSPPopupMenuBar* pBar = GetMenuBar();
        if (pBar->GetSafeHwnd() != NULL) {
            CRect rectBar;
            pBar->GetWindowRect(rectBar);
            ScreenToClient(rectBar);
            const CPoint ptOldOrg = dcMenu.SetViewportOrg(rectBar.TopLeft());
            pBar->DoPaint(&dcMenu);
            dcMenu.SetViewportOrg(ptOldOrg);
        }
    }
    {
        CSPBitmapDC dcMenu(&m_bmpMenu);
        if (CSPToolBar::m_nMenuAnimation == SP_ANIM_FADE) {
            // Fade blends the whole menu in, at most 100 percent.
            BlendFrame(dcFrame, dcMenu, size, min(m_iFadePercent, 100));
        } else {
            // Unfold and slide show the part grown so far, and a cleared anchor takes it from the
            // far side: a width of 204 with 60 shown and no left anchor copies from x 144.
            const CSize sizeShown(min(m_AnimSize.cx, (LONG)size.cx), min(m_AnimSize.cy, (LONG)size.cy));
            const int xSrc = m_bLeftAnchor ? 0 : size.cx - sizeShown.cx;
            const int ySrc = m_bTopAnchor ? 0 : size.cy - sizeShown.cy;
            dcFrame.BitBlt(0, 0, sizeShown.cx, sizeShown.cy, &dcMenu, xSrc, ySrc, SRCCOPY);
        }
    }
    // The composed frame reaches the screen in one copy.
    pDC->BitBlt(0, 0, size.cx, size.cy, &dcFrame, 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// Scrolling

void CSPPopupMenu::UpdateScrollButtons(BOOL bForce) {
    if (GetMenuBar()->GetSafeHwnd() == NULL) return;
    CRect rect;
    GetClientRect(rect);
    // The inner area leaves out the shadow, the 2-pixel border, the tear-off caption and the logo
    // band.
    if (!g_bCustomizeMode) {
        rect.right -= m_iShadowSize;
        rect.bottom -= m_iShadowSize;
    }
    rect.DeflateRect(2, 2);
    rect.top += m_rectTearOffCaption.Height();
    if (m_iLogoWidth > 0) {
        switch (m_nLogoLocation) {
        case SP_LOGO_LEFT: rect.left += m_iLogoWidth; break;
        case SP_LOGO_RIGHT: rect.right -= m_iLogoWidth; break;
        case SP_LOGO_TOP: rect.top += m_iLogoWidth; break;
        default: rect.bottom -= m_iLogoWidth; break;
        }
    }
    CRect rectBar = rect;
    CRect rectUp(0, 0, 0, 0), rectDn(0, 0, 0, 0);
    // Only a scrollable menu gets buttons: up when it is scrolled down at all, down when the last
    // item ends below the bar's height. Each button takes its height plus a 2-pixel gap from the
    // bar.
    if (m_bScrollable) {
        if (GetMenuBar()->GetOffset() > 0) {
            rectUp.SetRect(rect.left, rect.top, rect.right, rect.top + m_iScrollBtnHeight);
            rectBar.top += m_iScrollBtnHeight + 2;
        }
        CSPToolbarButton* pLast = GetMenuBar()->GetItem(GetMenuBar()->GetCount() - 1);
        if (pLast != NULL && pLast->Rect().bottom > rectBar.Height()) {
            rectDn.SetRect(rect.left, rect.bottom - m_iScrollBtnHeight, rect.right, rect.bottom);
            rectBar.bottom -= m_iScrollBtnHeight + 2;
        }
    } else {
        // A menu that no longer scrolls stops any scrolling and returns to its first row.
        if (m_iScrollMode != 0) KillTimer(SP_TIMER_SCROLL);
        m_iScrollMode = 0;
        GetMenuBar()->SetOffset(0);
    }
    // A moved or vanished button repaints at both its old and its new place.
    const BOOL bChanged = rectUp != m_rectScrollUp || rectDn != m_rectScrollDn;
    if (rectUp != m_rectScrollUp) {
        InvalidateRect(m_rectScrollUp);
        InvalidateRect(rectUp);
    }
    if (rectDn != m_rectScrollDn) {
        InvalidateRect(m_rectScrollDn);
        InvalidateRect(rectDn);
    }
    m_rectScrollUp = rectUp;
    m_rectScrollDn = rectDn;
    // The bar moves only when forced or when a button came or went, and it is not redrawn while
    // the animation paints its picture; otherwise its items are just laid out again.
    if (bForce || bChanged) {
        GetMenuBar()->SetWindowPos(NULL, rectBar.left, rectBar.top, rectBar.Width(), rectBar.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE | (m_bAnimationDone ? 0 : SWP_NOREDRAW));
        // m_nVisibleBarHeight keeps the height the bar was given.
        m_nVisibleBarHeight = rectBar.Height();
        GetMenuBar()->AdjustLocations();
    } else {
        GetMenuBar()->AdjustLayout();
    }
}

int CSPPopupMenu::GetMaxFirstRow() const {
    CSPPopupMenuBar* pBar = const_cast<CSPPopupMenu*>(this)->GetMenuBar();
    const int nRow = pBar->GetRowHeight();
    CSPToolbarButton* pLast = pBar->GetItem(pBar->GetCount() - 1);
    // 0 when the menu does not scroll, has no items, or its rows have no height.
    if (!m_bScrollable || nRow <= 0 || pLast == NULL) return 0;
    // Scrolled to the end only the up button is shown.
    const int cyContent = pLast->Rect().bottom + nRow * pBar->GetOffset();
    // The area left when only the up button shows: a final height of 240 and a button of 20 give
    // 240 - 4 - 22 = 214.
    const int cyArea = m_FinalSize.cy - 4 - (m_iScrollBtnHeight + 2);
    // Rows are rounded up: (300 - 214 + 19) / 20 = 5.
    return max(0, (cyContent - cyArea + nRow - 1) / nRow);
}

void CSPPopupMenu::ScrollTo(int iFirstRow) {
    // The row is clamped to 0..GetMaxFirstRow(); asking for the current row does nothing.
    iFirstRow = max(0, min(iFirstRow, GetMaxFirstRow()));
    if (iFirstRow == GetMenuBar()->GetOffset()) return;
    GetMenuBar()->SetOffset(iFirstRow);
    GetMenuBar()->AdjustLocations();
    GetMenuBar()->Invalidate();
    // FALSE: the bar is moved only if a scroll button came or went.
    UpdateScrollButtons(FALSE);
}

void CSPPopupMenu::ScrollHotIntoView() {
    CSPToolbarButton* pHot = GetMenuBar()->GetItem(GetMenuBar()->GetHotIndex());
    const int nRow = GetMenuBar()->GetRowHeight();
    if (pHot == NULL || nRow <= 0) return;
    CRect rectBar;
    GetMenuBar()->GetClientRect(rectBar);
    const CRect rectItem = pHot->Rect();
    int nDelta = 0;
    // Integer division truncates toward zero, so one more row is added: an item at -30 with a row
    // of 20, above a bar top of 0, gives -1 - 1 = -2. ScrollTo clamps the result.
    if (rectItem.top < rectBar.top)
        nDelta = (rectItem.top - rectBar.top) / nRow - 1;
    else if (rectItem.bottom > rectBar.bottom)
        nDelta = (rectItem.bottom - rectBar.bottom) / nRow + 1;
    if (nDelta != 0) ScrollTo(GetMenuBar()->GetOffset() + nDelta);
}

// Resting on a scroll button scrolls until the pointer leaves it.
void CSPPopupMenu::TrackScrollButtons(CPoint point) {
    // A scroll already running is left alone.
    if (m_iScrollMode != 0) return;
    if (m_rectScrollUp.PtInRect(point)) {
        m_iScrollMode = -1;
        InvalidateRect(m_rectScrollUp);
    } else if (m_rectScrollDn.PtInRect(point)) {
        m_iScrollMode = 1;
        InvalidateRect(m_rectScrollDn);
    } else {
        return;
    }
    // The scroll timer repeats until OnTimer finds the pointer off the button.
    SetTimer(SP_TIMER_SCROLL, SP_SCROLL_ELAPSE, NULL);
}

void CSPPopupMenu::OnTimer(UINT_PTR nIDEvent) {
    // Animation ticks and scrolling share this handler; other timers go to the base.
    if (nIDEvent == SP_TIMER_ANIMATION) {
        OnAnimationTick();
        return;
    }
    if (nIDEvent != SP_TIMER_SCROLL) {
        CMiniFrameWnd::OnTimer(nIDEvent);
        return;
    }
    // Items move under an open submenu: it goes.
    m_wndMenuBar.CloseSubMenu();
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    ScreenToClient(&pt);
    const CRect rectButton = m_iScrollMode < 0 ? m_rectScrollUp : m_rectScrollDn;
    // Each tick with the pointer still on the button moves one row, up for -1 and down for 1.
    if (m_iScrollMode != 0 && rectButton.PtInRect(pt)) {
        ScrollTo(m_wndMenuBar.GetOffset() + m_iScrollMode);
        return;
    }
    // Off the button, scrolling stops and both buttons lose their pressed frame.
    KillTimer(SP_TIMER_SCROLL);
    m_iScrollMode = 0;
    InvalidateRect(m_rectScrollUp);
    InvalidateRect(m_rectScrollDn);
}

// ---------------------------------------------------------------------------
// Recent files

void CSPPopupMenu::InsertRecentFiles() {
    CWinApp* pApp = AfxGetApp();
    // Customize mode, or an application without a recent list, leaves the placeholder in place.
    if (g_bCustomizeMode || pApp == NULL || pApp->m_pRecentFileList == NULL) return;
    int iPlace = -1;
    for (int i = 0; i < m_wndMenuBar.GetCount() && iPlace < 0; i++) {
        CSPToolbarButton* pItem = m_wndMenuBar.GetItem(i);
        // The placeholder must match both the ID and the text "Recent File"; only the first one
        // found is used.
        if (pItem->m_nID == SP_ID_FILE_MRU_FIRST && pItem->m_strText == _T("Recent File")) iPlace = i;
    }
    if (iPlace < 0) return;

    CRecentFileList& list = *pApp->m_pRecentFileList;
    // The current directory with a trailing backslash is passed so that GetDisplayName can shorten
    // names within it.
    TCHAR szCurDir[_MAX_PATH + 2] = {0};
    ::GetCurrentDirectory(_MAX_PATH, szCurDir);
    lstrcat(szCurDir, _T("\\"));
    int nAdded = 0;
    for (int i = 0; i < list.GetSize(); i++) {
        CString strName;
        // Empty entries are skipped, and numbering follows the items added so it has no gaps,
        // while the IDs keep the list index: entries 0 and 2 become "&1" with the first ID and
        // "&2" with the first ID plus 2.
        if (!list.GetDisplayName(strName, i, szCurDir, lstrlen(szCurDir)) || strName.IsEmpty()) continue;
        // A file name is shown as it is: its '&' is no mnemonic.
        strName.Replace(_T("&"), _T("&&"));
        CString strText;
        strText.Format(_T("&%d %s"), nAdded + 1, (LPCTSTR)strName);
        // Text-only items without an image.
        CSPToolbarMenuButton item(SP_ID_FILE_MRU_FIRST + i, NULL, -1, strText);
        item.m_bText = TRUE;
        item.m_bImage = FALSE;
        // Inserted in list order, right after the placeholder.
        m_wndMenuBar.InsertButtonCopy(item, iPlace + 1 + nAdded);
        nAdded++;
    }
    // The placeholder goes last: with an empty list the removal takes the
    // separator after it along, leaving no empty group.
    m_wndMenuBar.RemoveButton(iPlace);
}

void CSPPopupMenu::InsertUserTools() {
    if (g_bCustomizeMode || g_pUserToolsManager == NULL) return;
    // The placeholder is the command the user tools manager names.
    const UINT uiPlaceholder = g_pUserToolsManager->GetToolsEntryCmd();
    const int iPlace = m_wndMenuBar.CommandToIndex(uiPlaceholder);
    if (iPlace < 0) return;
    // The first placeholder is removed and the tools take its place.
    m_wndMenuBar.RemoveButton(iPlace);
    const CObList& tools = g_pUserToolsManager->GetUserTools();
    int iInsert = iPlace;
    if (!tools.IsEmpty()) {
        // The tools stand as a group of their own.
        CSPToolbarButton* pBefore = m_wndMenuBar.GetItem(iInsert - 1);
        // A separator goes before the tools unless one is already there.
        if (pBefore != NULL && !pBefore->IsSeparator()) m_wndMenuBar.InsertSeparator(iInsert++);
        for (POSITION pos = tools.GetHeadPosition(); pos != NULL;) {
            CSPUserTool* pTool = (CSPUserTool*)tools.GetNext(pos);
            CSPToolbarMenuButton item(pTool->m_uiCmdId, NULL, -1, pTool->m_strLabel);
            // A tool with a user image gets it; -1 leaves a text item.
            const int iUserImage = SPGetCommandManager()->GetCmdImage(pTool->m_uiCmdId, TRUE);
            if (iUserImage >= 0) {
                item.m_bUserButton = TRUE;
                item.SetImage(iUserImage);
            }
            item.m_bText = TRUE;
            // iInsert advances only when the insert succeeded.
            if (m_wndMenuBar.InsertButtonCopy(item, iInsert) >= 0) iInsert++;
        }
        CSPToolbarButton* pAfter = m_wndMenuBar.GetItem(iInsert);
        // A separator follows the tools unless the next item already is one.
        if (pAfter != NULL && !pAfter->IsSeparator()) m_wndMenuBar.InsertSeparator(iInsert);
    }
    // Any further placeholder goes, and no two separators stand together
    // (nor one at either end).
    for (int i = m_wndMenuBar.GetCount() - 1; i >= 0; i--)
        if (m_wndMenuBar.GetItem(i)->m_nID == uiPlaceholder) m_wndMenuBar.RemoveButton(i);
    // Walked backwards so that removals do not shift items still to be checked. A separator goes
    // if it is first, last, or follows another separator: A, sep, sep, B becomes A, sep, B.
    for (int i = m_wndMenuBar.GetCount() - 1; i >= 0; i--) {
        CSPToolbarButton* pItem = m_wndMenuBar.GetItem(i);
        if (!pItem->IsSeparator()) continue;
        CSPToolbarButton* pPrev = m_wndMenuBar.GetItem(i - 1);
        CSPToolbarButton* pNext = m_wndMenuBar.GetItem(i + 1);
        if (pPrev == NULL || pNext == NULL || pPrev->IsSeparator()) m_wndMenuBar.RemoveButton(i);
    }
}

void CSPPopupMenu::UpdateShadow(LPRECT lprectScreen) {
    // Only a popup with a shadow has strips to refresh.
    if (m_iShadowSize <= 0 || GetSafeHwnd() == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    // The right and bottom strips in screen coordinates, each one pixel wider than the shadow.
    CRect rectRight(rectClient.right - m_iShadowSize - 1, rectClient.top, rectClient.right, rectClient.bottom);
    CRect rectBottom(rectClient.left, rectClient.bottom - m_iShadowSize - 1, rectClient.right, rectClient.bottom);
    CRect rectTest;
    // NULL always refreshes; otherwise the refresh happens only when the changed screen rect
    // touches a strip.
    if (lprectScreen != NULL && !rectTest.IntersectRect(rectRight, lprectScreen) &&
        !rectTest.IntersectRect(rectBottom, lprectScreen))
        return;
    // The cached strips go so that DrawFrameParts rebuilds them from the new capture.
    m_bmpShadowRight.DeleteObject();
    m_bmpShadowBottom.DeleteObject();
    // Without the strips in the way, what lies behind them repaints.
    CRect rectWindow;
    GetWindowRect(rectWindow);
    // Shrinking without a redraw uncovers the strip areas.
    SetWindowPos(NULL, 0, 0, rectWindow.Width() - m_iShadowSize, rectWindow.Height() - m_iShadowSize,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    CWnd* pTop = GetOwner() != NULL ? GetOwner()->GetTopLevelParent() : NULL;
    if (pTop != NULL) {
        CRect rects[2] = {rectRight, rectBottom};
        for (CRect& r : rects) {
            // Each strip's area of the top-level window repaints at once (RDW_UPDATENOW), so the
            // capture below sees the result.
            pTop->ScreenToClient(r);
            pTop->RedrawWindow(r, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
    // The strips' places show the windows behind now (the rest is the popup).
    CaptureScreen(m_bmpBehind, rectWindow);
    // Back to full size; the strips are then invalidated so they paint from the new capture.
    SetWindowPos(NULL, 0, 0, rectWindow.Width(), rectWindow.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ScreenToClient(rectRight);
    ScreenToClient(rectBottom);
    InvalidateRect(rectRight);
    InvalidateRect(rectBottom);
}

int CSPPopupMenu::MenuHitTest(CPoint pt) {
    // Returns 4 outside the window or when there is no window. Inside, it returns 1 on the right
    // shadow, 2 on the bottom shadow, 5 on the tear-off caption, 3 on the logo, and 0 elsewhere.
    // The right strip is tested first, so the corner gives 1.
    if (GetSafeHwnd() == NULL) return 4;
    CRect rectWindow;
    GetWindowRect(rectWindow);
    if (!rectWindow.PtInRect(pt)) return 4;
    ScreenToClient(&pt);
    CRect rectClient;
    GetClientRect(rectClient);
    if (m_iShadowSize > 0) {
        if (pt.x >= rectClient.right - m_iShadowSize) return 1;
        if (pt.y >= rectClient.bottom - m_iShadowSize) return 2;
    }
    if (m_rectTearOffCaption.PtInRect(pt)) return 5;
    if (GetLogoRect().PtInRect(pt)) return 3;
    return 0;
}

// ---------------------------------------------------------------------------
// Commands, keys, closing

void CSPPopupMenu::GetVisualInfo(SPPopupMenuInfo& info) {
    // Drop direction codes: a submenu gives 4 when it opened to the left and 3 otherwise; a
    // top-level popup gives 2 when it opened above and 1 otherwise. The parent button is filled in
    // only when the parent's open submenu is this popup.
    info.bHasParentPopupMenu = m_pParentPopup != NULL;
    if (m_pParentPopup != NULL) {
        CSPPopupMenuBar* pParentBar = m_pParentPopup->GetMenuBar();
        if (pParentBar->GetOpenSubMenu() == this)
            info.pParentButton =
                DYNAMIC_DOWNCAST(CSPToolbarMenuButton, pParentBar->GetItem(pParentBar->GetOpenSubMenuIndex()));
        info.pParentButtonWnd = pParentBar;
        info.nDropDirection = m_iDropDirection == SP_DROP_LEFT ? 4 : 3;
    } else {
        info.nDropDirection = m_iDropDirection == SP_DROP_ABOVE ? 2 : 1;
    }
}

BOOL CSPPopupMenu::GetParentButtonRect(CRect& rectScreen, BOOL& bOnPopupMenuBar, BOOL& bHoldsPopupOpen) {
    // FALSE for a popup with no parent button rect, such as a context menu; bHoldsPopupOpen is
    // always FALSE.
    rectScreen = m_rectParentButton;
    bOnPopupMenuBar = m_pParentPopup != NULL;
    bHoldsPopupOpen = FALSE;
    return !m_rectParentButton.IsRectEmpty();
}

BOOL CSPPopupMenu::PostCommand(UINT uiCommandID) {
    // Posted rather than sent, so the command runs after the current message finishes; FALSE when
    // there is no message window. wParam carries the ID with a zero notification code, the form of
    // a menu command.
    CWnd* pMessageWnd = GetMessageWnd();
    if (pMessageWnd == NULL) return FALSE;
    return pMessageWnd->PostMessage(WM_COMMAND, uiCommandID);
}

BOOL CSPPopupMenu::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The popup's own routing comes first, then the message window's, so its items' commands and
    // updates reach their target.
    if (CMiniFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWnd* pMessageWnd = GetMessageWnd();
    return pMessageWnd != NULL && pMessageWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CSPPopupMenu::PreTranslateMessage(MSG* pMsg) {
    // Mouse messages are relayed to the tear-off tooltip, which needs them to show and hide
    // itself.
    if (m_wndTearOffToolTip.GetSafeHwnd() != NULL && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_wndTearOffToolTip.RelayEvent(pMsg);
    return CMiniFrameWnd::PreTranslateMessage(pMsg);
}

int CSPPopupMenu::OnMouseActivate(CWnd* /*pDesktopWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
    // Clicks never activate the popup, so the owner keeps the activation.
    return MA_NOACTIVATE;
}

void CSPPopupMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // A menu that is going (its command chosen, hidden until it closes)
    // takes no more keys: a second Return would send a second command.
    if (m_bInClose || m_bDestroying || !IsWindowVisible()) return;
    switch (nChar) {
    case VK_ESCAPE:
        // Escape closes this level; a top-level menu gives focus back to its bar.
        CloseMenu(TRUE);
        return;
    case VK_LEFT:
        // Left on a bar's menu moves to the previous menu, and in a submenu it closes just this
        // level; otherwise the bar handles it.
        if (StepAlongParentBar(GetParentToolBar(), FALSE)) return;
        if (m_pParentPopup != NULL) {
            CloseMenu(FALSE);
            return;
        }
        break;
    case VK_RIGHT: {
        // Right opens the hot item's submenu, unless it is already open, and makes its first item
        // hot.
        const int iHot = m_wndMenuBar.GetHotIndex();
        CSPToolbarButton* pHot = m_wndMenuBar.GetItem(iHot);
        // (an open submenu passes the key on: it climbs towards the bar)
        if (m_wndMenuBar.GetItemSubMenu(pHot) != NULL && m_wndMenuBar.GetOpenSubMenuIndex() != iHot &&
            m_wndMenuBar.OpenSubMenu(iHot)) {
            if (m_wndMenuBar.GetOpenSubMenu() != NULL) m_wndMenuBar.GetOpenSubMenu()->SendMessage(WM_KEYDOWN, VK_HOME);
            return;
        }
        // Otherwise Right moves to the next menu of the bar, or from a submenu it is passed up the
        // chain.
        if (StepAlongParentBar(GetParentToolBar(), TRUE)) return;
        if (m_pParentPopup != NULL) {
            // The key climbs towards the menu bar.
            m_pParentPopup->SendMessage(WM_KEYDOWN, VK_RIGHT);
            return;
        }
        break;
    }
    case VK_DOWN:
        // Ctrl+Down (high bit of the key state, meaning pressed) shows every command while some
        // are hidden.
        if ((::GetKeyState(VK_CONTROL) & 0x8000) && !m_wndMenuBar.AreAllCommandsShown()) {
            ShowAllCommands();
            return;
        }
        break;
    }
    // The bar handles the remaining keys outside customize mode; in a scrollable menu, navigation
    // keys then scroll the hot item into view.
    if (!g_bCustomizeMode && GetMenuBar()->OnKey(nChar)) {
        if (m_bScrollable && (nChar == VK_HOME || nChar == VK_END || nChar == VK_UP || nChar == VK_DOWN))
            ScrollHotIntoView();
        return;
    }
    // Keys the bar did not take go to the base.
    CMiniFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSPPopupMenu::SaveItemsToParentButton() {
    // Only in customize mode, and only for this class's own bar, since GetMenuBar may return
    // another one.
    if (!g_bCustomizeMode || m_wndMenuBar.GetSafeHwnd() == NULL || GetMenuBar() != &m_wndMenuBar) return;
    // The popup closes: an item being dragged out of it is gone from what
    // goes back.
    m_wndMenuBar.RemoveDraggedItem();
    // The target is the bar button that opened the popup or, failing that, the parent popup's item
    // whose open submenu this is.
    CSPToolbarMenuButton* pButton = m_pParentButton;
    CSPPopupMenuBar* pParentBar = NULL;
    if (pButton == NULL && m_pParentPopup != NULL && ::IsWindow(m_pParentPopup->GetSafeHwnd())) {
        pParentBar = m_pParentPopup->GetMenuBar();
        if (pParentBar->GetOpenSubMenu() == this)
            pButton = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, pParentBar->GetItem(pParentBar->GetOpenSubMenuIndex()));
    }
    if (pButton == NULL) return;
    // The items go out as a temporary menu, the button is rebuilt from it, and the menu is
    // destroyed at once.
    HMENU hMenu = m_wndMenuBar.ExportToMenu();
    if (hMenu == NULL) return;
    pButton->CreateFromMenu(hMenu);
    ::DestroyMenu(hMenu);
    // The parent bar forgets the submenu it held for that item.
    if (pParentBar != NULL) pParentBar->ForgetItemSubMenu(pButton);
}

void CSPPopupMenu::SaveItemsToParents() {
    // The open submenus below first, innermost first, while they still know
    // their items ...
    CSPPopupMenu* pInnermost = this;
    // Descends through the open submenus to the innermost live one.
    while (pInnermost->m_wndMenuBar.GetOpenSubMenu() != NULL &&
           ::IsWindow(pInnermost->m_wndMenuBar.GetOpenSubMenu()->GetSafeHwnd()))
        pInnermost = pInnermost->m_wndMenuBar.GetOpenSubMenu();
    // Saves from the innermost submenu up to, but not including, this popup.
    for (CSPPopupMenu* pMenu = pInnermost; pMenu != this; pMenu = pMenu->m_pParentPopup) pMenu->SaveItemsToParentButton();
    // ... then this popup and those above it.
    for (CSPPopupMenu* pMenu = this; pMenu != NULL && ::IsWindow(pMenu->GetSafeHwnd()); pMenu = pMenu->m_pParentPopup)
        pMenu->SaveItemsToParentButton();
}

void CSPPopupMenu::CloseMenu(BOOL bSetFocusToBar) {
    // m_bInClose makes a second call return at once and, through OnKeyDown, stops keys from here
    // on.
    if (GetSafeHwnd() == NULL || m_bInClose) return;
    m_bInClose = TRUE;
    // Items are saved to their parent buttons while all the windows still exist.
    SaveItemsToParents();
    if (m_pParentPopup != NULL) {
        // Only this level goes; the keys go back to the popup above.
        m_bAutoDestroyParent = FALSE;
        if (GetActiveMenu() == this && ::IsWindow(m_pParentPopup->GetSafeHwnd())) SetActiveMenu(m_pParentPopup);
    } else if (GetActiveMenu() == this) {
        // A top-level active menu releases the dialog and the frame.
        TellDialogOfMenu(GetMessageWnd(), NULL);
        ActivatePopupMenu(SPGetTopLevelFrame(this), NULL);
    }
    // Focus moves only for a top-level menu, and only when asked.
    if (bSetFocusToBar && m_pParentPopup == NULL) {
        // The keys go on where the menu came from: its bar, else the owner.
        CWnd* pFocus = GetParentToolBar();
        if (pFocus == NULL) pFocus = GetOwner();
        if (pFocus != NULL) pFocus->SetFocus();
    }
    SendMessage(WM_CLOSE);
}

void CSPPopupMenu::OnSubMenuDestroyed(CSPPopupMenu* pSubMenu) {
    // Only the submenu the bar has open is forgotten; another one going changes nothing.
    if (m_wndMenuBar.GetOpenSubMenu() == pSubMenu) m_wndMenuBar.OnSubMenuGone();
}

void CSPPopupMenu::OnDestroy() {
    // Set first, so a submenu destroyed meanwhile does not hand the keys back to this popup, and
    // OnKeyDown ignores keys.
    m_bDestroying = TRUE;
    m_wndMenuBar.RemoveDraggedItem();
    // Customize changes are saved on any destruction, not only through CloseMenu.
    if (g_bCustomizeMode) SaveItemsToParents();
    // The parent button's link is cleared only if it still points at this popup.
    if (m_pParentButton != NULL && m_pParentButton->m_pPopupMenu == this) {
        m_pParentButton->m_pPopupMenu = NULL;
        m_pParentButton->OnCancelMode();  // redraws the button
    }
    m_pParentButton = NULL;
    // The parent popup forgets this one as its open submenu.
    if (m_pParentPopup != NULL && ::IsWindow(m_pParentPopup->GetSafeHwnd())) m_pParentPopup->OnSubMenuDestroyed(this);
    // A context menu takes the switch along; a bar's menus leave it to the bar.
    if (m_pParentPopup == NULL && m_rectParentButton.IsRectEmpty()) CSPMenuBar::SetShowAllCommands(FALSE);
    // If this was the active menu, the keys go to a live parent that is not itself being
    // destroyed; otherwise the dialog is released.
    if (GetActiveMenu() == this) {
        if (m_pParentPopup != NULL && ::IsWindow(m_pParentPopup->GetSafeHwnd()) && !m_pParentPopup->m_bDestroying) {
            // A submenu that goes gives the keys back to its parent.
            SetActiveMenu(m_pParentPopup);
        } else {
            TellDialogOfMenu(GetMessageWnd(), NULL);
        }
    }
    // The frame is told in every case.
    OnFrameClosePopupMenu(SPGetTopLevelFrame(this), this);
    // The last menu gone without a command: the bar that opened it lets go
    // of its hot button, unless the keys are still on it.
    CSPToolBar* pParentBar = m_pParentPopup == NULL ? GetParentToolBar() : NULL;
    // Deactivate runs only when no menu is active any more, outside customize mode, and not while
    // the bar has focus.
    if (!g_bCustomizeMode && GetActiveMenu() == NULL && pParentBar != NULL &&
        ::GetFocus() != pParentBar->GetSafeHwnd())
        pParentBar->Deactivate();
    CMiniFrameWnd::OnDestroy();
}

// CFrameWnd's PostNcDestroy, reached through the base, deletes the C++ object after the window is
// gone.
void CSPPopupMenu::PostNcDestroy() { CMiniFrameWnd::PostNcDestroy(); }

LRESULT CSPPopupMenu::OnFloatStatus(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    // A menu takes no part in its owner frame's activation, as its floating
    // windows do: it is never active, its caption never drawn active, and
    // the frame shows or hides no menu of its own (a menu brought back that
    // way would take the activation from the frame, and the frame from it).
    return 0;
}

void CSPPopupMenu::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
    CMiniFrameWnd::OnActivateApp(bActive, dwThreadID);
    // When the application loses activation, the menu closes by a posted message, except while
    // customizing or while a command runs.
    if (!bActive && !g_bCustomizeMode && !IsCommandInProgress()) {
        // In track mode m_bInClose is set at once, so keys and CloseMenu are ignored until the
        // close arrives.
        if (m_bTrackMode) m_bInClose = TRUE;
        PostMessage(WM_CLOSE);
    }
}
