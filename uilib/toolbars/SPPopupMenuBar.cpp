// SPPopupMenuBar.cpp - the items of a library popup menu.
#include "SPPopupMenuBar.h"
#include "SPContextMenuManager.h"
#include "SPTearOffManager.h"
#include "SPPopupMenu.h"
#include "SPGlobalData.h"
#include "SPKeyboardManager.h"
#include "SPMenuBar.h"
#include "SPMenuImages.h"
#include "SPMenuSounds.h"
#include "SPToolbarMenuButton.h"
#include "SPUserToolsManager.h"
#include "SPVisualManager.h"
#include "SPCommandManager.h"
#include "afxsyscalls.h"

#include <stdlib.h>

#include <algorithm>
using std::max;

// Serialisable through MFC's run-time class machinery; VERSIONABLE_SCHEMA lets an archive written
// with another schema number still load, the class reading that number itself.
IMPLEMENT_SERIAL(CSPPopupMenuBar, CSPToolBar, VERSIONABLE_SCHEMA | 1)

UINT CSPPopupMenuBar::s_uiSubMenuDelay = (UINT)-1;

// Timer 1 opens a submenu late, timer 2 closes one late.
static const UINT_PTR SP_TIMER_OPEN = 1;
static const UINT_PTR SP_TIMER_CLOSE = 2;
// Used both when measuring (MeasureItem) and when placing (AdjustLocations), so a separator's
// height is the same in the size the popup asks for and in the rectangle it gets.
static const int SP_SEPARATOR_HEIGHT = 8;
// Added to the width of any item whose text has a tab after its first character, so the label and
// its accelerator never touch.
static const int SP_ACCEL_GAP = 10;

// WM_MOUSELEAVE goes to OnMenuMouseLeave first, which hands it to the base handler only while no
// submenu is open or while customising.
BEGIN_MESSAGE_MAP(CSPPopupMenuBar, CSPToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_MOUSELEAVE, OnMenuMouseLeave)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND(SP_IDC_TEXT, OnMenuItemText)
    ON_COMMAND(SP_IDC_IMAGE_AND_TEXT, OnMenuItemImageAndText)
END_MESSAGE_MAP()

CSPPopupMenuBar::CSPPopupMenuBar()
    : m_bNoImageColumn(FALSE),
      m_uiDefaultItem(0),
      m_pDelayedPopupItem(NULL),
      m_pDelayedCloseItem(NULL),
      m_bFirstClick(TRUE),
      m_bFirstMove(TRUE),
      m_iOffset(0),
      m_xSeparatorOffsetLeft(0),
      m_xSeparatorOffsetRight(0),
      m_bAreAllCommandsShown(TRUE),
      m_nMaxWidth(-1),
      m_HiddenItemsAccel(17),
      m_bInCommand(FALSE),
      m_bTrackMode(FALSE),
      m_bButtonUpExecutes(TRUE),
      m_pOpenSubMenu(NULL),
      m_iOpenSubMenu(-1) {
    // Set in the body, after the base constructor has run, so the base class's own initial value
    // is replaced.
    m_bMenuMode = TRUE;
}

// Owned submenu handles (built from stored items) are destroyed here; handles taken from an
// imported menu are only dropped from the map, since they belong to that menu.
CSPPopupMenuBar::~CSPPopupMenuBar() { ForgetSubMenus(); }

void CSPPopupMenuBar::ForgetSubMenus() {
    m_SubMenus.RemoveAll();
    // Each owned handle is destroyed once; one that ::IsMenu no longer accepts is skipped, so a
    // handle already gone is not passed to ::DestroyMenu.
    while (!m_OwnedSubMenus.IsEmpty()) {
        HMENU hMenu = m_OwnedSubMenus.RemoveHead();
        if (::IsMenu(hMenu)) ::DestroyMenu(hMenu);
    }
}

// The map is keyed by item address, so the entry goes before the base class deletes the item. An
// owned handle stays in m_OwnedSubMenus until ForgetSubMenus.
BOOL CSPPopupMenuBar::RemoveButton(int iIndex) {
    // A later item may come to live at the same address.
    CSPToolbarButton* pItem = GetItem(iIndex);
    // The customise button is left out of the map removal.
    if (pItem != NULL && pItem != m_pCustomizeButton) m_SubMenus.RemoveKey(pItem);
    return CSPToolBar::RemoveButton(iIndex);
}

void CSPPopupMenuBar::RemoveAllButtons() {
    // Base first, then ForgetSubMenus: the map is emptied as a whole and the owned handles
    // destroyed, instead of one removal per item.
    CSPToolBar::RemoveAllButtons();
    ForgetSubMenus();
}

void CSPPopupMenuBar::GetVisualInfo(SPBarInfo& info) {
    CSPToolBar::GetVisualInfo(info);
    // Popup bars report themselves as such, and the image column is hidden when m_bNoImageColumn
    // is set.
    info.bPopupMenuBar = TRUE;
    info.bHideImages = m_bNoImageColumn;
}

CSPToolbarButton* CSPPopupMenuBar::GetItem(int iIndex) const {
    // The range check makes -1 (no hot item) and any index past the end give NULL, which callers
    // such as GetItem(m_iHot) and GetItem(GetCount() - 1) on an empty bar depend on.
    if (iIndex < 0 || iIndex >= m_Buttons.GetCount()) return NULL;
    POSITION pos = m_Buttons.FindIndex(iIndex);
    return pos == NULL ? NULL : (CSPToolbarButton*)m_Buttons.GetAt(pos);
}

HMENU CSPPopupMenuBar::GetItemSubMenu(const CSPToolbarButton* pItem) const {
    if (pItem == NULL) return NULL;
    CSPToolbarButton* pKey = const_cast<CSPToolbarButton*>(pItem);
    HMENU hSub = NULL;
    // A handle found in the map but no longer a valid menu gives NULL; no submenu is built from
    // the item's items in that case.
    if (m_SubMenus.Lookup(pKey, hSub)) return ::IsMenu(hSub) ? hSub : NULL;
    // An item of a stored layout (a customised context menu) brings its
    // submenu as its own items: the menu its popup opens is made from them.
    const CSPToolbarMenuButton* pMenuItem = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, pKey);
    // Only a menu item with id -1 (the submenu marker ImportFromMenu gives) that is not the
    // show-all item can build a submenu; ordinary commands return NULL here.
    if (pMenuItem == NULL || pMenuItem->m_nID != (UINT)-1 || pMenuItem->IsKindOf(RUNTIME_CLASS(CSPShowAllButton)))
        return NULL;
    // Built once, then cached in the map and recorded as owned, so later calls return the same
    // handle and ForgetSubMenus destroys it.
    hSub = pMenuItem->CreateMenu();
    if (hSub == NULL) return NULL;
    m_SubMenus.SetAt(pKey, hSub);
    m_OwnedSubMenus.AddTail(hSub);
    return hSub;
}

CSPPopupMenu* CSPPopupMenuBar::GetParentPopup() const {
    CWnd* pParent = GetParent();
    // NULL when the bar is hosted by a window that is not a library popup, which every caller
    // checks.
    return pParent != NULL ? DYNAMIC_DOWNCAST(CSPPopupMenu, pParent) : NULL;
}

// ---------------------------------------------------------------------------
// The submenu delay

UINT CSPPopupMenuBar::ParseMenuShowDelay(LPCSTR lpszValue) {
    // A missing value gives the usual default of 500 ms.
    if (lpszValue == NULL) return 500;
    // Compared unsigned: a negative delay is as long as the longest.
    const UINT uiDelay = (UINT)atol(lpszValue);
    return uiDelay > 5000 ? 5000 : uiDelay;
}

UINT CSPPopupMenuBar::GetSubMenuDelay() {
    // (UINT)-1 marks the value as not yet read; after the first call the cached number is returned
    // without touching the registry.
    if (s_uiSubMenuDelay != (UINT)-1) return s_uiSubMenuDelay;
    // Set before any registry call, so a missing key, wrong type or failed read all leave 500
    // cached and the registry is read only once per process.
    s_uiSubMenuDelay = 500;
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return s_uiSubMenuDelay;
    char szValue[64] = {0};
    // One byte less than the buffer is offered, so the last byte stays zero even when the stored
    // string fills the buffer without a terminator.
    DWORD dwType = 0, cb = sizeof(szValue) - 1;
    if (::RegQueryValueExA(hKey, "MenuShowDelay", NULL, &dwType, (LPBYTE)szValue, &cb) == ERROR_SUCCESS &&
        (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) {
        // Terminated again in case the value came back without a trailing zero.
        szValue[sizeof(szValue) - 1] = 0;
        s_uiSubMenuDelay = ParseMenuShowDelay(szValue);
    }
    ::RegCloseKey(hKey);
    return s_uiSubMenuDelay;
}

// ---------------------------------------------------------------------------
// Import and export

// The upper-cased mnemonic character of a menu text, 0 for none.
static UINT MnemonicOf(const CString& str) {
    // Stops one before the end, so a lone '&' as the last character is never taken as a mnemonic.
    // "Save &As" gives 'A'; "R&&D" gives 0, the doubled ampersand standing for a literal one.
    for (int i = 0; i + 1 < str.GetLength(); i++) {
        if (str[i] != '&') continue;
        if (str[i + 1] == '&') {
            i++;
            continue;
        }
        // CharUpperA with a pointer whose high word is zero upper-cases the single character held
        // in its low word instead of a string.
        return (UINT)(BYTE)(UINT_PTR)::CharUpperA((LPSTR)(UINT_PTR)(BYTE)str[i + 1]);
    }
    return 0;
}

BOOL CSPPopupMenuBar::ImportFromMenu(HMENU hMenu, BOOL bShowAllCommands) {
    // Everything is reset first, so even a NULL menu leaves an empty bar with every command
    // counted as shown and no hidden letters.
    RemoveAllButtons();
    m_bAreAllCommandsShown = TRUE;
    m_HiddenItemsAccel.RemoveAll();
    if (hMenu == NULL) return FALSE;

    // The application enables, checks and fills the menu first.
    CWnd* pOwner = NULL;
    CSPPopupMenu* pPopup = GetParentPopup();
    // The owner that initialises the menu is, in order, the popup's message window, this bar's
    // top-level frame, then the application's main window.
    if (pPopup != NULL) pOwner = pPopup->GetMessageWnd();
    if (pOwner == NULL && GetSafeHwnd() != NULL) pOwner = GetTopLevelFrame();
    if (pOwner == NULL) pOwner = AfxGetMainWnd();
    if (pOwner != NULL && ::IsWindow(pOwner->GetSafeHwnd()))
        pOwner->SendMessage(WM_INITMENUPOPUP, (WPARAM)hMenu, LOWORD(m_iOffset));

    const int nCount = ::GetMenuItemCount(hMenu);
    // Starting as if a separator came last drops separators at the top; the same flag drops a
    // separator following another.
    BOOL bLastIsSeparator = TRUE;  // no separator at the top
    for (int i = 0; i < nCount; i++) {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!::GetMenuItemInfoA(hMenu, i, TRUE, &mii)) continue;
        char szText[512] = {0};
        ::GetMenuStringA(hMenu, i, szText, sizeof(szText) - 1, MF_BYPOSITION);
        const UINT uiState = ::GetMenuState(hMenu, i, MF_BYPOSITION);

        if (mii.fType & MFT_SEPARATOR) {
            // A separator that is the menu's last entry is never inserted.
            if (!bLastIsSeparator && i < nCount - 1) {
                InsertSeparator();
                bLastIsSeparator = TRUE;
            }
            continue;
        }
        // Submenu entries get id -1: GetItemSubMenu, OnSendCommand and ExportToMenu all treat that
        // id as a submenu line, not a command.
        const UINT uiCmd = mii.hSubMenu != NULL ? (UINT)-1 : mii.wID;
        CString strText = szText;
        // A sub-menu marked for tearing off carries its id in front of its text.
        const UINT uiTearOffID =
            mii.hSubMenu != NULL && g_pTearOffMenuManager != NULL ? g_pTearOffMenuManager->ParseTearOffTag(strText) : 0;
        // A user tool stays enabled whatever the menu says: the tools
        // manager runs it, no handler of the application.
        const BOOL bUserTool = g_pUserToolsManager != NULL && g_pUserToolsManager->IsUserToolCmd(uiCmd);
        // A user tool with a grey entry still comes in enabled.
        const BOOL bDisabled = (uiState & (MF_GRAYED | MF_DISABLED)) != 0 && !bUserTool;

        // A rarely used command is hidden only outside track mode, when neither this call nor the
        // menu bar asks for all commands, the recently-used feature is on and enough usage has
        // been counted.
        if (!m_bTrackMode && !bShowAllCommands && !CSPMenuBar::IsShowAllCommands() && m_bRecentlyUsedMenus &&
            m_UsageCount.HasEnoughInformation() &&
            IsCommandRarelyUsed(uiCmd)) {
            // An unpermitted rarely used command is dropped without marking the menu as
            // incomplete, so it alone brings no show-all state.
            if (m_lstUnpermittedCommands.Find(uiCmd) != NULL) continue;
            m_bAreAllCommandsShown = FALSE;
            // A disabled command must not run through its letter either.
            const UINT uiChar = MnemonicOf(strText);
            // The hidden command stays reachable by its letter through m_HiddenItemsAccel (see
            // OnKey); with two hidden items on the same letter the later one wins.
            if (uiChar != 0 && !bDisabled) m_HiddenItemsAccel.SetAt(uiChar, uiCmd);
            continue;
        }

        // Built on the stack and inserted as a copy, so the styles below are set on the copy the
        // bar holds (pNew), not on this local.
        CSPToolbarMenuButton item;
        item.m_nID = uiCmd;
        item.m_strText = strText;
        item.m_iImage = -1;
        item.m_bText = TRUE;
        item.m_bImage = FALSE;
        // The item carries its submenu's items, so that a stored layout of
        // this menu can open the submenu too.
        if (mii.hSubMenu != NULL) item.CreateFromMenu(mii.hSubMenu);
        // The copy carries the submenu's items, which GetItemSubMenu can rebuild a submenu from if
        // the map entry is missing.
        const int iIndex = InsertButtonCopy(item);
        CSPToolbarButton* pNew = GetItem(iIndex);
        if (pNew == NULL) continue;
        bLastIsSeparator = FALSE;
        // Whether the copy shows an image follows what GetImage finds for it, not the imported
        // menu.
        pNew->m_bImage = pNew->GetImage() >= 0;
        if (bDisabled) pNew->m_nStyle |= TBBS_DISABLED;
        if (uiState & MF_CHECKED) pNew->m_nStyle |= TBBS_CHECKED;
        if (mii.fType & MFT_MENUBREAK) pNew->m_nStyle |= SP_TBBS_BREAK;
        // Keyed by the copy's address; the handle belongs to the imported menu, so it is not added
        // to m_OwnedSubMenus.
        if (mii.hSubMenu != NULL) m_SubMenus.SetAt(pNew, mii.hSubMenu);
        if (uiTearOffID != 0) ((CSPToolbarMenuButton*)pNew)->SetTearOff(uiTearOffID);
    }
    // A separator left at the end (the items after it were hidden) goes too.
    CSPToolbarButton* pLast = GetItem(GetCount() - 1);
    if (pLast != NULL && pLast->IsSeparator()) RemoveButton(GetCount() - 1);

    const UINT uiDefault = ::GetMenuDefaultItem(hMenu, FALSE, 0);
    // GetMenuDefaultItem returns -1 when there is no default; 0 is stored for that, and
    // MeasureItem and ExportToMenu treat 0 as none.
    m_uiDefaultItem = uiDefault == (UINT)-1 ? 0 : uiDefault;
    return TRUE;
}

HMENU CSPPopupMenuBar::ExportToMenu() const {
    // The caller owns the returned menu and every submenu appended to it.
    HMENU hMenu = ::CreatePopupMenu();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pItem = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        if (pItem->IsSeparator()) {
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, NULL);
            continue;
        }
        // Only menu items are exported; other dropped-in buttons and the show-all item are left
        // out.
        if (!pItem->IsKindOf(RUNTIME_CLASS(CSPToolbarMenuButton)) ||
            pItem->IsKindOf(RUNTIME_CLASS(CSPShowAllButton)))
            continue;
        UINT uiFlags = MF_STRING;
        if (pItem->m_nStyle & TBBS_DISABLED) uiFlags |= MF_GRAYED;
        if (pItem->m_nStyle & TBBS_CHECKED) uiFlags |= MF_CHECKED;
        if (pItem->m_nStyle & SP_TBBS_BREAK) uiFlags |= MF_MENUBREAK;
        // A submenu goes out as a menu of its own, which the exported menu
        // then owns, with its tear-off tag in front of its text.
        HMENU hSub = pItem->m_nID == (UINT)-1 ? ((CSPToolbarMenuButton*)pItem)->CreateMenu() : NULL;
        if (hSub != NULL) {
            CString strText = pItem->m_strText;
            const UINT uiTearOff = ((CSPToolbarMenuButton*)pItem)->GetTearOffID();
            if (uiTearOff != 0 && g_pTearOffMenuManager != NULL) g_pTearOffMenuManager->Build(uiTearOff, strText);
            // When the append fails nothing owns the new submenu, so it is destroyed here.
            if (!::AppendMenuA(hMenu, uiFlags | MF_POPUP, (UINT_PTR)hSub, strText)) ::DestroyMenu(hSub);
        } else {
            ::AppendMenuA(hMenu, uiFlags, pItem->m_nID, pItem->m_strText);
        }
    }
    // 0 means no default item was found on import.
    if (m_uiDefaultItem != 0) ::SetMenuDefaultItem(hMenu, m_uiDefaultItem, FALSE);
    return hMenu;
}

// ---------------------------------------------------------------------------
// Size and locations

// The size every item starts from: the menu image with room round it.
static CSize DefaultItemSize() {
    // An image of 16 by 16 pixels gives an item base of 20 by 20.
    CSize size = CSPToolBar::GetMenuImageSize();
    size += CSize(4, 4);
    return size;
}

int CSPPopupMenuBar::GetRowHeight() const {
    const int cyImage = DefaultItemSize().cy;
    const int cyText = spGlobalData.nTextHeightHorz + 2;
    // The taller of the image cell and the text line plus 2: a 20-pixel image cell and a 13-pixel
    // text height give 20. AdjustLocations scrolls by this height.
    return cyImage > cyText ? cyImage : cyText;
}

CSize CSPPopupMenuBar::MeasureItem(CDC* pDC, CSPToolbarButton* pItem, const CSize& sizeDefault) {
    // Separators are as wide as the default item and SP_SEPARATOR_HEIGHT tall.
    if (pItem->IsSeparator()) return CSize(sizeDefault.cx, SP_SEPARATOR_HEIGHT);
    // the default item is measured in bold, the others in the font the caller chose
    const BOOL bDefault = m_uiDefaultItem != 0 && pItem->m_nID == m_uiDefaultItem;
    // The default item is measured in bold because bold text is wider; the font is restored when
    // selectFont goes out of scope.
    CSelectObject selectFont(pDC, bDefault ? &spGlobalData.fontBold : pDC->GetCurrentFont());
    CSize size;
    if (pItem->IsKindOf(RUNTIME_CLASS(CSPToolbarMenuButton))) {
        // A menu line measures itself: image column, text, arrow.
        size = pItem->OnCalculateSize(pDC, sizeDefault, TRUE);
    } else {
        CString strText = pItem->m_strText;
        const int iTab = strText.Find('\t');
        // For a non-menu button the label and accelerator are joined without the tab and measured
        // without mnemonics; the width is the default width, 6 pixels, the text, 9 pixels and the
        // menu arrow image.
        if (iTab >= 0) strText = strText.Left(iTab) + strText.Mid(iTab + 1);
        const CSize sizeText = pDC->GetTextExtent(CSPToolbarButton::StripMnemonics(strText));
        size = CSize(sizeDefault.cx + 6 + sizeText.cx + 9 + CSPMenuImages::Size().cx, GetRowHeight());
    }
    // Room between a label and its accelerator.
    if (pItem->m_bText && pItem->m_strText.Find('\t') > 0) size.cx += SP_ACCEL_GAP;
    return size;
}

CSize CSPPopupMenuBar::CalcSize(BOOL /*bVertDock*/) {
    // m_arColumns is rebuilt here as the right edge of each column, which AdjustLocations then
    // uses.
    m_arColumns.RemoveAll();
    // An empty bar still gets 52 by 22 so the popup has something to show.
    if (m_Buttons.IsEmpty()) return CSize(50 + 2, 20 + 2);

    CClientDC dc(this);
    CSelectObject selectFont(&dc, &spGlobalData.fontRegular);
    const CSize sizeDefault = DefaultItemSize();
    int xColumn = 0, cxColumn = 0, cyColumn = 0, cyMax = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pItem = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        // A break starts a new column only when the current one already has height and not while
        // customising. Items A, B (20 high, 100 wide) then C with a break (20 high, 80 wide): the
        // first column ends at 101, the second starts at 102, width 102 + 80 + 2 = 184,
        // m_arColumns {101, 184}, height 40 + 2 = 42.
        if ((pItem->m_nStyle & SP_TBBS_BREAK) && !g_bCustomizeMode && cyColumn > 0) {
            cyMax = max(cyMax, cyColumn);
            const int xRight = xColumn + cxColumn + 1;
            m_arColumns.Add((UINT)xRight);
            xColumn = xRight + 1;
            cxColumn = cyColumn = 0;
        }
        const CSize size = MeasureItem(&dc, pItem, sizeDefault);
        cyColumn += size.cy;
        if (!pItem->IsSeparator()) {
            // Whether the whole text fits within the maximum width less 2; separators do not widen
            // a column.
            pItem->m_bWholeText = m_nMaxWidth < 1 || size.cx <= m_nMaxWidth - 2;
            cxColumn = max(cxColumn, (int)size.cx);
        }
    }
    cyMax = max(cyMax, cyColumn);
    int cx = xColumn + cxColumn + 2;
    // The bar is clipped to m_nMaxWidth; items marked as not whole are then drawn cut.
    if (m_nMaxWidth >= 1 && cx > m_nMaxWidth) cx = m_nMaxWidth;
    m_arColumns.Add((UINT)cx);
    return CSize(cx, cyMax + 2);
}

void CSPPopupMenuBar::AdjustLocations() {
    if (GetSafeHwnd() == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    CClientDC dc(this);
    CSelectObject selectFont(&dc, &spGlobalData.fontRegular);
    const CSize sizeDefault = DefaultItemSize();

    // The scroll offset shifts every item up by whole rows: offset 2 with 20-pixel rows puts the
    // first item at top - 39, above the client area.
    const int yTop = rectClient.top + 1 - GetRowHeight() * m_iOffset;
    int x = rectClient.left + 1, y = yTop, iColumn = 0;
    // While customising the breaks are ignored and a single column spans the whole client width.
    int xRight = (g_bCustomizeMode || m_arColumns.GetSize() == 0) ? rectClient.right : (int)m_arColumns[0];
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pItem = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        // The same test as CalcSize (a column already holding something), so items fall into the
        // columns CalcSize measured.
        if ((pItem->m_nStyle & SP_TBBS_BREAK) && !g_bCustomizeMode && y != yTop) {
            x = xRight + 1;
            iColumn++;
            // Past the last recorded column the client's right edge is used.
            xRight = iColumn < m_arColumns.GetSize() ? (int)m_arColumns[iColumn] : rectClient.right;
            y = yTop;
        }
        CRect rect;
        if (pItem->IsSeparator()) {
            rect.SetRect(x + m_xSeparatorOffsetLeft, y, xRight - m_xSeparatorOffsetRight, y + SP_SEPARATOR_HEIGHT);
        } else {
            const CSize size = MeasureItem(&dc, pItem, sizeDefault);
            rect.SetRect(x, y, xRight, y + size.cy);
        }
        y = rect.bottom;
        // OnMove runs only for items whose rectangle really changed.
        if (rect != pItem->Rect()) {
            pItem->SetRect(rect);
            pItem->OnMove();
        }
    }
    // The accelerator table is rebuilt after every layout.
    RebuildAccelerationKeys();

    CPoint ptCursor;
    AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
    ScreenToClient(&ptCursor);
    // When the popup appears with the pointer already over an item, the coming button-up does not
    // execute it; OnLButtonDown arms it again.
    if (HitTest(ptCursor) >= 0) m_bButtonUpExecutes = FALSE;
    UpdateTooltips();
}

void CSPPopupMenuBar::AdjustLayout() {
    if (GetSafeHwnd() == NULL) return;
    AdjustLocations();
    // Painted at once rather than on the next idle paint.
    Invalidate();
    UpdateWindow();
    // While customising, an item dropped in or dragged out sizes the popup
    // anew.
    CSPPopupMenu* pPopup = DYNAMIC_DOWNCAST(CSPPopupMenu, GetParent());
    if (g_bCustomizeMode && pPopup != NULL) pPopup->RecalcLayout();
}

void CSPPopupMenuBar::GetSeparatorRect(CSPToolbarButton* pButton, CRect& rect, BOOL /*bHorz*/) const {
    // A separator's drawing rectangle is just its item's, whatever the orientation.
    rect = pButton->Rect();
}

// ---------------------------------------------------------------------------
// Drawing: one menu line per item

BOOL CSPPopupMenuBar::DrawButton(CDC* pDC, CSPToolbarButton* pButton, CSPButtonImages* pImages,
                                 BOOL bHighlighted, BOOL bDrawDisabledImages) {
    CRect rect = pButton->Rect();
    if (pButton->IsSeparator()) {
        DrawSeparator(pDC, rect, FALSE);
        return TRUE;
    }
    // The item whose submenu is open stays highlighted, unless that
    // submenu waits to close.
    const int iIndex = ButtonToIndex(pButton);
    // The submenu's line is forced highlighted while it is open, except when it waits to close,
    // which lets the hot line move on.
    if (m_pOpenSubMenu != NULL && iIndex == m_iOpenSubMenu && pButton != m_pDelayedCloseItem) bHighlighted = TRUE;
    const BOOL bCustomizeMode = g_bCustomizeMode && !m_bLocked;
    CSPToolbarMenuButton* pMenuItem = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, pButton);
    if (pMenuItem != NULL) {
        // The item is told whether its submenu waits to close, before it draws.
        pMenuItem->SetDelayedSubmenu(pButton == m_pDelayedCloseItem);
        pMenuItem->OnDraw(pDC, rect, pImages, FALSE, bCustomizeMode, bHighlighted, TRUE,
                          m_bGrayDisabledButtons && !bDrawDisabledImages);
        return TRUE;
    }

    // Another kind of button (one dropped in while customising): its text
    // as a plain menu line.
    const BOOL bDisabled = bCustomizeMode ? !pButton->IsEditable() : (pButton->m_nStyle & TBBS_DISABLED) != 0;
    const CSize sizeImage = GetMenuImageSize();
    const int nMargin = CSPVisualManager::GetInstance()->GetMenuImageMargin();
    CRect rectText = rect;
    // The text starts past the image column: with a margin of 2 and a 16-pixel image it begins 27
    // pixels in.
    rectText.left += 3 * nMargin + sizeImage.cx + 5;
    pDC->SetTextColor(bDisabled ? spGlobalData.clrGrayedText : spGlobalData.clrBtnText);
    if (bHighlighted) {
        CRect rectFill = rect;
        rectFill.right--;
        CSPVisualManager::GetInstance()->OnFillHighlightedArea(pDC, pButton, rectFill, &spGlobalData.brHilite);
    }
    CSelectObject selectFont(pDC, &spGlobalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    CString strText = pButton->m_strText;
    const int iTab = strText.Find('\t');
    if (iTab >= 0) strText = strText.Left(iTab);
    pDC->DrawText(strText, rectText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return TRUE;
}

void CSPPopupMenuBar::OnFillBackground(CDC* pDC) {
    // Shading only appears outside customise mode and with the recently-used feature on.
    if (g_bCustomizeMode || !m_bRecentlyUsedMenus) return;
    // Only the menus of a button and their submenus hide and so shade
    // rarely used items; a context menu shows them all.
    CSPPopupMenu* pPopup = GetParentPopup();
    if (pPopup == NULL || (!pPopup->HasParentButton() && pPopup->GetParentPopupMenu() == NULL)) return;
    auto isRare = [this](int i) {
        CSPToolbarButton* pItem = GetItem(i);
        return pItem != NULL && !pItem->IsSeparator() && !pItem->IsKindOf(RUNTIME_CLASS(CSPShowAllButton)) &&
               pItem->m_nID != 0 && pItem->m_nID != (UINT)-1 && IsCommandRarelyUsed(pItem->m_nID);
    };
    const int nCount = GetCount();
    int iRunStart = -1;
    // Runs to nCount inclusive so a run reaching the last item is still closed and drawn.
    for (int i = 0; i <= nCount; i++) {
        // A separator between rarely used items belongs to their run.
        const BOOL bInRun = i < nCount && (isRare(i) || (iRunStart >= 0 && GetItem(i)->IsSeparator() && isRare(i + 1)));
        if (bInRun) {
            if (iRunStart < 0) iRunStart = i;
            continue;
        }
        if (iRunStart < 0) continue;
        CRect rectRun = GetItem(iRunStart)->Rect();
        // The run ends at the next item's top, or at the last item's bottom when it reaches the
        // end.
        rectRun.bottom = i < nCount ? GetItem(i)->Rect().top : GetItem(nCount - 1)->Rect().bottom;
        if (rectRun.bottom > rectRun.top) CSPVisualManager::GetInstance()->OnDrawButtonChecked(pDC, rectRun);
        iRunStart = -1;
    }
}

void CSPPopupMenuBar::DrawSeparator(CDC* pDC, const CRect& rect, BOOL /*bHorz*/) {
    // The vertical-orientation flag is always FALSE for a menu.
    CSPVisualManager::GetInstance()->OnDrawSeparator(pDC, this, rect, FALSE);
}

// ---------------------------------------------------------------------------
// Hot item and submenus

BOOL CSPPopupMenuBar::OpenSubMenu(int iIndex) {
    CSPToolbarButton* pItem = GetItem(iIndex);
    HMENU hSub = GetItemSubMenu(pItem);
    CSPPopupMenu* pPopup = GetParentPopup();
    // GetItemSubMenu returns NULL for a NULL item, so hSub is checked before pItem is read.
    if (hSub == NULL || pPopup == NULL || (pItem->m_nStyle & TBBS_DISABLED)) return FALSE;
    // Asking for the submenu already open is a success and does not recreate it.
    if (m_pOpenSubMenu != NULL && m_iOpenSubMenu == iIndex) return TRUE;
    CloseSubMenu();
    CRect rectItem = pItem->Rect();
    ClientToScreen(rectItem);
    CSPPopupMenu* pSub = new CSPPopupMenu;
    // Recorded before CreateSubMenu runs, so during creation this bar already reports the submenu
    // as open at that index.
    m_pOpenSubMenu = pSub;
    m_iOpenSubMenu = iIndex;
    if (!pSub->CreateSubMenu(pPopup, rectItem, hSub)) {
        // The popup deletes itself with its window, and a refused one has
        // deleted itself already (PostNcDestroy): it is not touched again.
        m_pOpenSubMenu = NULL;
        m_iOpenSubMenu = -1;
        return FALSE;
    }
    return TRUE;
}

void CSPPopupMenuBar::OnSubMenuGone() {
    // Clears the bookkeeping once the submenu's window is gone, without destroying anything
    // itself.
    m_pOpenSubMenu = NULL;
    m_iOpenSubMenu = -1;
    m_pDelayedCloseItem = NULL;
    KillTimer(SP_TIMER_CLOSE);
}

void CSPPopupMenuBar::CloseSubMenu() {
    // Customising, the submenu's items go into its item while it still
    // knows which one that is.
    if (g_bCustomizeMode && m_pOpenSubMenu != NULL && ::IsWindow(m_pOpenSubMenu->GetSafeHwnd()))
        m_pOpenSubMenu->SaveItemsToParents();
    CSPPopupMenu* pSub = m_pOpenSubMenu;
    // Cleared before destroying, so a second call made during the destruction finds no submenu and
    // does nothing.
    m_pOpenSubMenu = NULL;
    m_iOpenSubMenu = -1;
    if (pSub != NULL && ::IsWindow(pSub->GetSafeHwnd())) pSub->DestroyWindow();
}

void CSPPopupMenuBar::OnChangeHot(int iHot) {
    // The base class updates the hot state before submenus are handled.
    CSPToolBar::OnChangeHot(iHot);
    CSPToolbarButton* pHot = GetItem(iHot);
    if (m_pOpenSubMenu != NULL && iHot == m_iOpenSubMenu) {
        // Back on the item whose submenu is open: it stays open.
        if (m_pDelayedCloseItem != NULL) RestoreDelayedSubMenu();
        return;
    }
    // Keys close an open submenu at once; the mouse only schedules its close, so a pointer
    // crossing other lines on its way into the submenu does not close it.
    const BOOL bByKey = GetCurrentMessage() != NULL && GetCurrentMessage()->message == WM_KEYDOWN;
    if (m_pOpenSubMenu != NULL) {
        if (!bByKey && !g_bCustomizeMode) {
            m_pDelayedCloseItem = GetItem(m_iOpenSubMenu);
            // The close fires one millisecond before the open delay: 500 gives 499; a delay of 0
            // gives 0.
            SetTimer(SP_TIMER_CLOSE, max(1u, GetSubMenuDelay()) - 1, NULL);
        } else {
            KillTimer(SP_TIMER_CLOSE);
            m_pDelayedCloseItem = NULL;
            CloseSubMenu();
        }
    }
    if (pHot != NULL) {
        // Into a submenu: its line in the menu above does not close it.
        CSPPopupMenu* pPopup = GetParentPopup();
        CSPPopupMenu* pParent = pPopup != NULL ? pPopup->GetParentPopupMenu() : NULL;
        // The popup's line in the menu above is kept: its delayed close is cancelled only if that
        // menu's open submenu is this popup.
        if (pParent != NULL && ::IsWindow(pParent->GetSafeHwnd()) && pParent->GetMenuBar()->GetOpenSubMenu() == pPopup)
            pParent->GetMenuBar()->RestoreDelayedSubMenu();
    }
    // Hot changes by key never open submenus; Enter, a letter or the arrow keys handled elsewhere
    // do.
    if (pHot == NULL || bByKey) return;
    if (GetItemSubMenu(pHot) != NULL)
        StartPopupMenuTimer(pHot);
    else if (pHot->IsKindOf(RUNTIME_CLASS(CSPShowAllButton)))
        pHot->OnClick(this, TRUE);
}

void CSPPopupMenuBar::StartPopupMenuTimer(CSPToolbarButton* pItem, int nDelayFactor) {
    // Only one open timer runs; starting a new one cancels the last.
    KillTimer(SP_TIMER_OPEN);
    m_pDelayedPopupItem = pItem;
    // Coming back to the line whose submenu waits to close cancels the close instead of opening
    // again.
    if (pItem != NULL && pItem == m_pDelayedCloseItem) {
        RestoreDelayedSubMenu();
        m_pDelayedPopupItem = NULL;
        return;
    }
    // max keeps at least 1 ms, so a zero delay still goes through the timer.
    if (pItem != NULL) SetTimer(SP_TIMER_OPEN, max(1u, GetSubMenuDelay() * nDelayFactor), NULL);
}

void CSPPopupMenuBar::CloseDelayedSubMenu() {
    KillTimer(SP_TIMER_CLOSE);
    // Nothing waits to close: the timer is killed and the submenu left open.
    if (m_pDelayedCloseItem == NULL) return;
    m_pDelayedCloseItem = NULL;
    CloseSubMenu();
}

void CSPPopupMenuBar::RestoreDelayedSubMenu() {
    KillTimer(SP_TIMER_CLOSE);
    if (m_pDelayedCloseItem == NULL) return;
    m_pDelayedCloseItem = NULL;
    // Nothing to repaint when the hot line already is the open submenu's line.
    if (m_pOpenSubMenu == NULL || m_iOpenSubMenu == m_iHot) return;
    const int iOld = m_iHot;
    // The hot line moves back to the open submenu's line, and both lines are repainted.
    m_iHot = m_iHighlighted = m_iOpenSubMenu;
    InvalidateButton(iOld);
    InvalidateButton(m_iHot);
}

LRESULT CSPPopupMenuBar::OnMenuMouseLeave(WPARAM wParam, LPARAM lParam) {
    // The pointer went on into the open submenu (or anywhere else): the
    // submenu's line stays hot and the submenu open.
    if (m_pOpenSubMenu != NULL && !g_bCustomizeMode) {
        // The hot line is kept by skipping the base handler; only the tracking state is reset.
        m_bTracked = FALSE;
        m_ptLastMouse = CPoint(-1, -1);
        return 0;
    }
    return OnMouseLeave(wParam, lParam);
}

void CSPPopupMenuBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == SP_TIMER_OPEN) {
        KillTimer(SP_TIMER_OPEN);
        // Any submenu waiting to close goes before another opens.
        CloseDelayedSubMenu();
        CSPToolbarButton* pItem = m_pDelayedPopupItem;
        m_pDelayedPopupItem = NULL;
        // When the pointer left the line before the timer fired, nothing opens.
        if (pItem == NULL || pItem != GetItem(m_iHot)) return;
        if (pItem->IsKindOf(RUNTIME_CLASS(CSPShowAllButton)))
            pItem->OnClick(this, FALSE);
        else
            OpenSubMenu(m_iHot);
        return;
    }
    if (nIDEvent == SP_TIMER_CLOSE) {
        KillTimer(SP_TIMER_CLOSE);
        // Another timer of the same id must not close what is not waiting.
        if (m_pDelayedCloseItem == NULL) return;
        m_pDelayedCloseItem = NULL;
        CloseSubMenu();
        return;
    }
    // Other timer ids belong to the base toolbar.
    CSPToolBar::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------------------
// Keyboard

int CSPPopupMenuBar::NextNavigableItem(int iStart, BOOL bForward) const {
    const int nCount = GetCount();
    // -1 means nothing navigable; ChangeHotByKey ignores it.
    if (nCount == 0) return -1;
    int i = iStart;
    // At most one full round: with 5 items, starting at 4 forward gives 0, and a bar of separators
    // only gives -1.
    for (int nStep = 0; nStep < nCount; nStep++) {
        i = bForward ? i + 1 : i - 1;
        if (i >= nCount) i = 0;
        if (i < 0) i = nCount - 1;
        CSPToolbarButton* pItem = GetItem(i);
        // Items with an empty rectangle (never placed) are skipped like separators.
        if (!pItem->IsSeparator() && !pItem->Rect().IsRectEmpty()) return i;
    }
    return -1;
}

void CSPPopupMenuBar::ChangeHotByKey(int iHot) {
    if (iHot < 0 || iHot == m_iHot) return;
    const int iOld = m_iHot;
    m_iHighlighted = iHot;
    // OnChangeHot runs while m_iHot still holds the old line; the new index is stored after it.
    OnChangeHot(iHot);
    m_iHot = iHot;
    InvalidateButton(iOld);
    InvalidateButton(iHot);
    UpdateWindow();
    CSPToolbarButton* pItem = GetItem(iHot);
    // Only commands show a status message; submenu lines (id -1) do not.
    if (pItem != NULL && pItem->m_nID != (UINT)-1) ShowCommandMessageString(pItem->m_nID);
}

BOOL CSPPopupMenuBar::OnKey(UINT nChar) {
    switch (nChar) {
    case VK_RETURN: {
        CSPToolbarButton* pItem = GetItem(m_iHot);
        if (pItem == NULL || !pItem->IsKindOf(RUNTIME_CLASS(CSPToolbarMenuButton))) return TRUE;
        // Enter on a submenu line opens it and makes its first item hot through VK_HOME.
        if (OpenSubMenu(m_iHot)) {
            if (m_pOpenSubMenu != NULL) m_pOpenSubMenu->SendMessage(WM_KEYDOWN, VK_HOME);
            return TRUE;
        }
        // The status message is cleared before the command is sent.
        ShowCommandMessageString((UINT)-1);
        OnSendCommand(pItem);
        return TRUE;
    }
    case VK_DOWN:
    case VK_HOME:
        // Home, or Down with no hot line, starts before the first item; Up with none or End starts
        // past the last.
        ChangeHotByKey(NextNavigableItem(nChar == VK_HOME || m_iHot < 0 ? -1 : m_iHot, TRUE));
        return TRUE;
    case VK_UP:
    case VK_END:
        ChangeHotByKey(NextNavigableItem(nChar == VK_END || m_iHot < 0 ? GetCount() : m_iHot, FALSE));
        return TRUE;
    }
    // While customising or with Ctrl held, letters are not handled and go on to the caller.
    if (g_bCustomizeMode || (::GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;

    // MapVirtualKey type 2 maps the key to its character; the mask drops the high bits so a dead
    // key still maps to its character.
    const UINT uiChar = (UINT)::MapVirtualKeyA(nChar, 2 /* virtual key to character */) & 0xFFFF;
    if (uiChar == 0) return FALSE;
    // Upper-cased to match keys stored in upper case, as MnemonicOf produces.
    const UINT uiUpper = (UINT)(BYTE)(UINT_PTR)::CharUpperA((LPSTR)(UINT_PTR)(BYTE)uiChar);
    CSPToolbarButton* pItem = NULL;
    if (m_AcellKeys.Lookup(uiUpper, pItem) && pItem != NULL) {
        const int iIndex = ButtonToIndex(pItem);
        // A submenu line's letter opens the submenu and makes its first item hot.
        if (GetItemSubMenu(pItem) != NULL && !(pItem->m_nStyle & TBBS_DISABLED)) {
            ChangeHotByKey(iIndex);
            if (OpenSubMenu(iIndex) && m_pOpenSubMenu != NULL) m_pOpenSubMenu->SendMessage(WM_KEYDOWN, VK_HOME);
            return TRUE;
        }
        if (pItem->m_nStyle & TBBS_DISABLED) {
            // A disabled item's letter closes the whole chain without running anything (command
            // 0).
            SendMenuCommand(0);
            return TRUE;
        }
        // When nothing is sent (an id -1 line without a submenu) the item only becomes hot.
        if (!OnSendCommand(pItem)) ChangeHotByKey(iIndex);
        return TRUE;
    }
    UINT uiCmd = 0;
    // Letters of hidden rarely used commands run them directly without showing them.
    if (m_bRecentlyUsedMenus && !m_bAreAllCommandsShown && m_HiddenItemsAccel.Lookup(uiUpper, uiCmd)) {
        SendMenuCommand(uiCmd);
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Mouse

void CSPPopupMenuBar::OnMouseMove(UINT nFlags, CPoint point) {
    // The first move after the popup appears is ignored, so the item under the pointer is not made
    // hot by the popup appearing.
    if (m_bFirstMove) {
        // The move made by the menu appearing under the cursor.
        m_bFirstMove = FALSE;
        return;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    // Outside the client area the move goes to a parent popup's bar or the opening bar when one is
    // under the pointer; otherwise the base handler takes it.
    if (!rectClient.PtInRect(point) && !g_bCustomizeMode && ForwardToDestBar(WM_MOUSEMOVE, nFlags, point)) return;
    CSPToolBar::OnMouseMove(nFlags, point);
    if (g_bCustomizeMode || GetSafeHwnd() == NULL) return;
    // A submenu line the keys made hot opens when the pointer rests on it
    // (its hot state does not change, which would open it otherwise).
    const int iHit = HitTest(point);
    CSPToolbarButton* pItem = GetItem(iHit);
    // Only a line that is hot, not open, not already scheduled, enabled and with a submenu starts
    // the timer, so resting the pointer does not restart it each move.
    if (pItem != NULL && iHit == m_iHot && iHit != m_iOpenSubMenu && pItem != m_pDelayedPopupItem &&
        !(pItem->m_nStyle & TBBS_DISABLED) && GetItemSubMenu(pItem) != NULL)
        StartPopupMenuTimer(pItem);
}

// Forwards a mouse message to the bar under the point (a parent popup's,
// or the bar the menus were opened from), in that bar's client
// coordinates; FALSE when no such bar lies there.
BOOL CSPPopupMenuBar::ForwardToDestBar(UINT message, UINT nFlags, CPoint point) {
    CPoint ptScreen = point;
    // The point is converted to screen coordinates to find the bar under it, then to that bar's
    // client coordinates.
    ClientToScreen(&ptScreen);
    CSPToolBar* pDest = FindDestBar(ptScreen);
    if (pDest == NULL || pDest == this) return FALSE;
    pDest->ScreenToClient(&ptScreen);
    // Sent, so the other bar has handled it before this returns.
    pDest->SendMessage(message, nFlags, MAKELPARAM(ptScreen.x, ptScreen.y));
    return TRUE;
}

void CSPPopupMenuBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press inside the menu means later releases outside it close the menu (see OnLButtonUp);
    // the press also arms execution again after AdjustLocations disarmed it.
    m_bFirstClick = FALSE;
    m_bButtonUpExecutes = TRUE;
    CRect rectClient;
    GetClientRect(rectClient);
    if (!rectClient.PtInRect(point) && !g_bCustomizeMode) ForwardToDestBar(WM_LBUTTONDOWN, nFlags, point);
    if (!g_bCustomizeMode) {
        // A submenu line opens its submenu at once; it is never pressed
        // like a command.
        const int iHit = HitTest(point);
        CSPToolbarButton* pItem = GetItem(iHit);
        if (pItem != NULL && GetItemSubMenu(pItem) != NULL) {
            KillTimer(SP_TIMER_OPEN);
            m_pDelayedPopupItem = NULL;
            // Clicking the line whose submenu waits to close keeps that submenu instead of
            // reopening it.
            if (m_pDelayedCloseItem == pItem) RestoreDelayedSubMenu();
            OpenSubMenu(iHit);
            return;
        }
    }
    CSPToolBar::OnLButtonDown(nFlags, point);
}

void CSPPopupMenuBar::OnLButtonUp(UINT nFlags, CPoint point) {
    const int iHit = HitTest(point);
    CSPToolbarButton* pItem = GetItem(iHit);
    if (g_bCustomizeMode) {
        // While customising a release acts only when armed.
        if (m_bButtonUpExecutes) CSPToolBar::OnLButtonUp(nFlags, point);
        return;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    // The release of the click that opened the menu (m_bFirstClick still set) never closes it; it
    // only clears the flag below.
    if (!m_bFirstClick && !rectClient.PtInRect(point)) {
        // Pressed on an item and let go outside the menu: the press ends
        // (the capture goes back), the bar under the pointer gets the
        // release, and this menu closes.
        CSPToolBar::OnLButtonUp(nFlags, point);
        // The base handler may have destroyed this bar.
        if (GetSafeHwnd() == NULL) return;
        // The popup's handle is taken before forwarding and checked afterwards, so a popup already
        // gone is not destroyed again.
        const HWND hwndPopup = GetParent() != NULL ? GetParent()->GetSafeHwnd() : NULL;
        ForwardToDestBar(WM_LBUTTONUP, nFlags, point);
        if (hwndPopup != NULL && ::IsWindow(hwndPopup)) ::DestroyWindow(hwndPopup);
        return;
    }
    m_bFirstClick = FALSE;
    // A release disarmed by AdjustLocations does nothing.
    if (pItem == NULL || !m_bButtonUpExecutes) return;
    if (GetItemSubMenu(pItem) != NULL) {
        OpenSubMenu(iHit);
        return;
    }
    OnSendCommand(pItem);
}

// ---------------------------------------------------------------------------
// Commands

BOOL CSPPopupMenuBar::OnSendCommand(const CSPToolbarButton* pButton) {
    // FALSE for no item, a disabled item or a submenu line; callers such as OnKey then only make
    // the item hot.
    if (pButton == NULL || (pButton->m_nStyle & TBBS_DISABLED) || pButton->m_nID == (UINT)-1) return FALSE;
    if (pButton->IsKindOf(RUNTIME_CLASS(CSPShowAllButton))) {
        CSPPopupMenu* pPopup = GetParentPopup();
        // The show-all item rebuilds the popup with every command instead of sending a command.
        if (pPopup != NULL) pPopup->ShowAllCommands();
        return TRUE;
    }
    SendMenuCommand(pButton->m_nID);
    return TRUE;
}

void CSPPopupMenuBar::SetInCommand(BOOL bInCommand) {
    m_bInCommand = bInCommand;
    CSPPopupMenu* pPopup = GetParentPopup();
    // Every ancestor popup's bar is set as well, so IsCommandInProgress of any popup in the chain
    // reports the command.
    for (CSPPopupMenu* pParent = pPopup != NULL ? pPopup->GetParentPopupMenu() : NULL; pParent != NULL;
         pParent = pParent->GetParentPopupMenu())
        pParent->GetMenuBar()->m_bInCommand = bInCommand;
}

void CSPPopupMenuBar::SendMenuCommand(UINT uiCmd) {
    CSPPopupMenu* pPopup = GetParentPopup();
    CWnd* pMessageWnd = pPopup != NULL ? pPopup->GetMessageWnd() : NULL;
    CWnd* pStatusTarget = pMessageWnd != NULL ? pMessageWnd : GetOwnerOrParent();
    // The status bar goes back to its idle message first.
    if (pStatusTarget != NULL && ::IsWindow(pStatusTarget->GetSafeHwnd()))
        pStatusTarget->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);

    // The bar the chain of menus was opened from (the menu bar) leaves its
    // menu mode: no title stays hot, the keys go back where they were.
    CSPPopupMenu* pTop = pPopup;
    while (pTop != NULL && pTop->GetParentPopupMenu() != NULL) pTop = pTop->GetParentPopupMenu();
    CSPToolBar* pOpener = pTop != NULL ? pTop->GetParentToolBar() : NULL;
    // A popup bar is never deactivated here, nor anything while customising.
    if (pOpener != NULL && !pOpener->IsKindOf(RUNTIME_CLASS(CSPPopupMenuBar)) && !g_bCustomizeMode)
        pOpener->Deactivate();

    // Command 0 closes the chain without running anything.
    if (uiCmd != 0) {
        SetInCommand(TRUE);
        SPPlayMenuSound(SP_SOUND_MENU_COMMAND);
        // In track mode the command only becomes the tracker's result: no usage is counted and
        // nothing is posted.
        if (m_bTrackMode) {
            // A modal tracker waits for the choice: it is its result.
            if (g_pContextMenuManager != NULL) g_pContextMenuManager->SetChosenCommand(uiCmd);
        } else {
            // The usage count is raised before posting; the command is posted, not sent, so its
            // handler runs after this call returns.
            AddCommandUsage(uiCmd);
            if (pMessageWnd != NULL && ::IsWindow(pMessageWnd->GetSafeHwnd()))
                pMessageWnd->PostMessage(WM_COMMAND, uiCmd);
            else if (g_pUserToolsManager != NULL && g_pUserToolsManager->IsUserToolCmd(uiCmd))
                g_pUserToolsManager->InvokeTool(uiCmd);
            else if (CWnd* pOwner = GetOwnerOrParent())
                pOwner->PostMessage(WM_COMMAND, uiCmd);
        }
        SetInCommand(FALSE);
    }
    // The whole chain goes: the outermost popup takes its submenus with it.
    // The bar is a part of its popup: the windows go once this handler has
    // returned, hidden at once.
    for (CSPPopupMenu* pMenu = pPopup; pMenu != NULL; pMenu = pMenu->GetParentPopupMenu())
        if (::IsWindow(pMenu->GetSafeHwnd())) pMenu->ShowWindow(SW_HIDE);
    if (pTop != NULL && ::IsWindow(pTop->GetSafeHwnd())) {
        // Only the outermost popup is closed.
        pTop->PostMessage(WM_CLOSE);
    }
}

INT_PTR CSPPopupMenuBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const int iHit = const_cast<CSPPopupMenuBar*>(this)->HitTest(point);
    CSPToolbarButton* pItem = GetItem(iHit);
    if (pItem == NULL || !pItem->IsKindOf(RUNTIME_CLASS(CSPToolbarMenuButton)))
        return CSPToolBar::OnToolHitTest(point, pTI);
    if (pItem->IsSeparator() || !m_bShowTooltips) return -1;
    TOOLINFO ti;
    memset(&ti, 0, sizeof(ti));
    ti.cbSize = sizeof(ti);
    TOOLINFO* pInfo = pTI != NULL ? pTI : &ti;
    // The tool id is the command id and its rectangle the item's.
    pInfo->uId = pItem->m_nID;
    pInfo->hwnd = m_hWnd;
    pInfo->rect = pItem->Rect();
    pInfo->lpszText = NULL;
    // No text, or a callback instead of text, means no tooltip; any text the item allocated is
    // freed.
    if (!pItem->OnToolHitTest(this, pInfo) || pInfo->lpszText == NULL || pInfo->lpszText == LPSTR_TEXTCALLBACK) {
        if (pInfo->lpszText != NULL && pInfo->lpszText != LPSTR_TEXTCALLBACK) free(pInfo->lpszText);
        pInfo->lpszText = NULL;
        return -1;
    }
    // Without a caller's TOOLINFO the text went into the local one, which nobody else frees.
    if (pTI == NULL) free(ti.lpszText);
    return iHit;
}

CSPToolBar* CSPPopupMenuBar::FindDestBar(CPoint ptScreen) {
    CSPPopupMenu* pPopup = GetParentPopup();
    CSPPopupMenu* pTop = pPopup;
    // Ancestor popups are searched innermost first; this bar itself is never returned from them.
    for (CSPPopupMenu* pParent = pPopup != NULL ? pPopup->GetParentPopupMenu() : NULL; pParent != NULL;
         pParent = pParent->GetParentPopupMenu()) {
        pTop = pParent;
        CSPPopupMenuBar* pBar = pParent->GetMenuBar();
        if (pBar->GetSafeHwnd() == NULL) continue;
        CRect rect;
        pBar->GetWindowRect(rect);
        if (rect.PtInRect(ptScreen)) return pBar;
    }
    // Last the bar the chain was opened from: the menu bar, where the
    // pointer moves on to another title.
    CSPToolBar* pOpener = pTop != NULL ? pTop->GetParentToolBar() : NULL;
    if (pOpener != NULL && pOpener->GetSafeHwnd() != NULL && pOpener != this) {
        CRect rect;
        pOpener->GetWindowRect(rect);
        if (rect.PtInRect(ptScreen)) return pOpener;
    }
    return NULL;
}

void CSPPopupMenuBar::SetButtonStyle(int nIndex, UINT nStyle) {
    CSPToolbarButton* pItem = GetItem(nIndex);
    if (pItem == NULL) return;
    const UINT nOldStyle = pItem->m_nStyle;
    if (nOldStyle == nStyle) return;
    // A disabled item cannot stay pressed.
    if (nStyle & TBBS_DISABLED) nStyle &= ~TBBS_PRESSED;
    pItem->SetStyle(nStyle);
    // A pressed item stays pressed: nothing to draw.
    if ((nOldStyle & TBBS_PRESSED) && (nStyle & TBBS_PRESSED)) return;
    const UINT nChanged = nOldStyle ^ nStyle;
    // A change of the checkbox bit alone needs no painting.
    if (nChanged == TBBS_CHECKBOX) return;
    CSPToolbarMenuButton* pMenuItem = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, pItem);
    // When only the check mark changes, just the image column is repainted, widened by two borders
    // on each side.
    if (nChanged == TBBS_CHECKED && pMenuItem != NULL && GetSafeHwnd() != NULL) {
        // Only the check mark changes: its column is drawn again.
        CRect rectImage;
        pMenuItem->GetImageRect(rectImage);
        rectImage.InflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
        InvalidateRect(rectImage);
        return;
    }
    InvalidateButton(nIndex);
}

BOOL CSPPopupMenuBar::SetButtonTextFromResource(CSPToolbarButton* pButton) {
    // The bar the menu was opened from gives the text first.
    CSPPopupMenu* pPopup = GetParentPopup();
    CSPToolBar* pOpener = pPopup != NULL ? pPopup->GetParentToolBar() : NULL;
    // The opening bar's text wins; the base class is asked only if it gives none.
    if (pOpener != NULL && pOpener != this && pOpener->SetButtonTextFromResource(pButton)) return TRUE;
    return CSPToolBar::SetButtonTextFromResource(pButton);
}

LRESULT CSPPopupMenuBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM /*lParam*/) {
    // The items follow the window their commands go to; a menu whose
    // choice a modal tracker waits for leaves its items as they are.
    if (m_bTrackMode || (GetStyle() & WS_VISIBLE) == 0) return 0;
    CFrameWnd* pTarget = DYNAMIC_DOWNCAST(CFrameWnd, GetCommandTarget());
    if (pTarget != NULL) OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

CWnd* CSPPopupMenuBar::GetCommandTarget() const {
    if (m_bTrackMode) return NULL;
    CSPPopupMenu* pPopup = GetParentPopup();
    // The popup itself is the target when it has a message window; outside that the base toolbar's
    // target is used.
    if (pPopup != NULL && pPopup->GetMessageWnd() != NULL) return pPopup;
    return CSPToolBar::GetCommandTarget();
}

// ---------------------------------------------------------------------------
// Customising

CSPToolbarButton* CSPPopupMenuBar::CreateDroppedButton(IDataObject* pDataObject) {
    CSPToolbarButton* pButton = CSPToolbarButton::CreateFromOleData(pDataObject);
    if (pButton == NULL) return NULL;
    // Menu items are kept as they are; other buttons become menu items with only the label before
    // the tab.
    if (pButton->IsKindOf(RUNTIME_CLASS(CSPToolbarMenuButton))) return pButton;
    CString strText = pButton->m_strText;
    const int iTab = strText.Find('\t');
    if (iTab >= 0) strText = strText.Left(iTab);
    CSPToolbarMenuButton* pItem = new CSPToolbarMenuButton(pButton->m_nID, NULL, -1, strText, pButton->m_bUserButton);
    if (pButton->IsLocked()) {
        // A locked button's image is its bar's own: the item shows none.
        pItem->m_iImage = pItem->m_iUserImage = -1;
        pItem->m_bImage = FALSE;
    } else if (pButton->GetImage() >= 0) {
        pItem->SetImage(pButton->GetImage());
        pItem->m_bImage = TRUE;
    }
    pItem->m_bText = TRUE;
    const BOOL bExported = pButton->ExportToMenuButton(*pItem);
    // The dropped button is deleted whether or not the export worked.
    delete pButton;
    // A failed export or an item without text gives NULL and nothing is inserted.
    if (!bExported || pItem->m_strText.IsEmpty()) {
        delete pItem;
        return NULL;
    }
    return pItem;
}

int CSPPopupMenuBar::FindDropIndex(CPoint point, CRect& rectMark) {
    CRect rectClient;
    GetClientRect(rectClient);
    const int nCount = GetCount();
    // A point above the bar counts as its top edge.
    if (point.y < 0) point.y = 0;
    if (nCount == 0) {
        // An empty bar marks a 6-pixel band at the top and drops at 0.
        rectMark.SetRect(rectClient.left, rectClient.top, rectClient.right, rectClient.top + 6);
        return 0;
    }
    for (int i = 0; i < nCount; i++) {
        const CRect rectItem = GetItem(i)->Rect();
        // Items entirely above the point are passed.
        if (rectItem.bottom < point.y) continue;
        // Before the line, or after it from its lower half on.
        const BOOL bAfter = point.y > rectItem.top + rectItem.Height() / 2;
        CRect rectBase = rectItem;
        // A point above the item (between columns) gets a mark across the whole client width.
        if (point.y < rectItem.top) {
            rectBase.left = rectClient.left;
            rectBase.right = rectClient.right;
        }
        const int y = bAfter ? rectItem.bottom : rectItem.top;
        rectMark.SetRect(rectBase.left, y - 3, rectBase.right, y + 3);
        return bAfter ? i + 1 : i;
    }
    // Below every item the drop goes at the end, marked just above the bottom edge.
    rectMark.SetRect(rectClient.left, rectClient.bottom - 9, rectClient.right, rectClient.bottom - 3);
    return nCount;
}

void CSPPopupMenuBar::DrawDragMarker(CDC* pDC) {
    // Between two lines: two lines across, a tick at each end.
    DrawDragMark(pDC, FALSE);
}

DROPEFFECT CSPPopupMenuBar::OnDragOver(IDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // With Ctrl held the drag copies, and dropping a copy of the owning button is allowed.
    if (!(dwKeyState & MK_CONTROL)) {
        // The button that opens this popup, and the bar it is dragged from.
        CSPPopupMenu* pPopup = GetParentPopup();
        CSPToolbarButton* pOwner = NULL;
        CSPToolBar* pOwnerBar = NULL;
        if (pPopup != NULL && pPopup->GetParentButton() != NULL) {
            pOwner = pPopup->GetParentButton();
            pOwnerBar = pPopup->GetParentToolBar();
        } else if (pPopup != NULL && pPopup->GetParentPopupMenu() != NULL) {
            CSPPopupMenuBar* pParentBar = pPopup->GetParentPopupMenu()->GetMenuBar();
            if (pParentBar->GetOpenSubMenu() == pPopup) {
                // For a submenu the owner is the parent bar's line whose submenu is this popup.
                pOwner = pParentBar->GetItem(pParentBar->GetOpenSubMenuIndex());
                pOwnerBar = pParentBar;
            }
        }
        // (the dragged button of another bar, read through this class)
        if (pOwner != NULL && pOwnerBar != NULL && pOwnerBar->*(&CSPPopupMenuBar::m_pDragButton) == pOwner)
            return DROPEFFECT_NONE;
    }
    return CSPToolBar::OnDragOver(pDataObject, dwKeyState, point);
}

BOOL CSPPopupMenuBar::EnableContextMenuItems(CSPToolbarButton* pButton, CMenu* pPopup) {
    // Outside customise mode no item context menu is offered.
    if (!g_bCustomizeMode) return FALSE;
    pButton->m_bText = TRUE;
    CSPToolBar::EnableContextMenuItems(pButton, pPopup);
    // Image-only is never offered for a menu item.
    pPopup->EnableMenuItem(SP_IDC_IMAGE, MF_BYCOMMAND | MF_GRAYED);
    if (pButton->m_bImage && pButton->IsImageValid()) {
        pPopup->EnableMenuItem(SP_IDC_TEXT, MF_BYCOMMAND | MF_ENABLED);
        pPopup->EnableMenuItem(SP_IDC_IMAGE_AND_TEXT, MF_BYCOMMAND | MF_ENABLED);
        // Items the command manager shows without an image get text checked instead of image and
        // text.
        if (SPGetCommandManager()->IsMenuItemWithoutImage(pButton->m_nID)) {
            pPopup->CheckMenuItem(SP_IDC_TEXT, MF_BYCOMMAND | MF_CHECKED);
            pPopup->CheckMenuItem(SP_IDC_IMAGE_AND_TEXT, MF_BYCOMMAND | MF_UNCHECKED);
        }
    }
    return TRUE;
}

void CSPPopupMenuBar::OnMenuItemText() {
    CSPToolbarButton* pButton = GetItem(m_iSelected);
    if (pButton == NULL) return;
    // m_iSelected is the item the context menu was opened on; the layout is redone since the
    // item's width may change.
    SPGetCommandManager()->EnableMenuItemImage(pButton->m_nID, FALSE);
    AdjustLayout();
}

void CSPPopupMenuBar::OnMenuItemImageAndText() {
    CSPToolbarButton* pButton = GetItem(m_iSelected);
    if (pButton == NULL) return;
    SPGetCommandManager()->EnableMenuItemImage(pButton->m_nID, TRUE);
    AdjustLayout();
}

void CSPPopupMenuBar::RemoveDraggedItem() {
    // Only a move that really started while customising removes the item.
    if (!g_bCustomizeMode || m_pDragButton == NULL || !m_DropSource.m_bDragStarted) return;
    // A copy (or Ctrl held) leaves the original in place.
    if (m_bIsDragCopy || (::GetKeyState(VK_CONTROL) & 0x8000)) return;
    const int iItem = ButtonToIndex(m_pDragButton);
    // Cleared before the removal deletes the button.
    m_pDragButton = NULL;
    if (iItem < 0) return;
    RemoveButton(iItem);
    m_iSelected = -1;
}

void CSPPopupMenuBar::AdjustSize() {
    CSPPopupMenu* pPopup = GetParentPopup();
    if (pPopup != NULL && g_bCustomizeMode && pPopup->GetSafeHwnd() != NULL) {
        // While customising the popup sizes itself around the bar instead of the bar sizing alone.
        pPopup->RecalcLayout();
        return;
    }
    CSPToolBar::AdjustSize();
}

// ---------------------------------------------------------------------------
// Window

int CSPPopupMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPToolBar::OnCreate(lpCreateStruct) == -1) return -1;
    // The registry delay is read once when the first popup bar is created.
    GetSubMenuDelay();
    return 0;
}

void CSPPopupMenuBar::OnDestroy() {
    KillTimer(SP_TIMER_OPEN);
    KillTimer(SP_TIMER_CLOSE);
    // Timers are killed and the pending pointers cleared so nothing later refers to items of a bar
    // that is going.
    m_pDelayedPopupItem = NULL;
    m_pDelayedCloseItem = NULL;
    // Any open submenu goes with this bar, while its pointers are still valid.
    CloseSubMenu();
    CSPToolBar::OnDestroy();
}
