// SPToolbarMenuButton.cpp - CSPToolbarMenuButton: items from and to menu
// handles, the stored record with its items, the split button's arrow.
#include "SPToolbarMenuButton.h"
#include "SPPopupMenu.h"
#include "afxsyscalls.h"

#include "SPButtonImages.h"
#include "SPCommandManager.h"
#include "SPMenuFrame.h"
#include "SPGlobalData.h"
#include "SPKeyboardManager.h"
#include "SPMenuBar.h"
#include "SPMenuImages.h"
#include "SPPopupMenuBar.h"
#include "SPTearOffManager.h"
#include "SPToolBar.h"
#include "SPUserTool.h"
#include "SPUserToolsManager.h"
#include "SPVisualManager.h"

// Registers the class with MFC's runtime-class and archive machinery. Serialize's ReadObject and
// CopyFrom's CreateObject can then make items by class. VERSIONABLE_SCHEMA lets a load accept an
// archive written under another schema number instead of failing.
IMPLEMENT_SERIAL(CSPToolbarMenuButton, CSPToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

// A menu item that opens at its own row: kept in the item's style.
const UINT nStyleMenuBreak = 0x20000000;

}  // namespace

// Every constructor calls this first so that all fields start from the same state. Starting the
// tear-off id at 0 matters: SetTearOff releases the old id only when it is non-zero, so a garbage
// value would free an id this button never held.
void CSPToolbarMenuButton::Initialize() {
    m_pPopupMenu = NULL;
    m_bDrawDownArrow = FALSE;
    m_bMenuMode = FALSE;
    m_pWndParent = NULL;
    m_bDefault = FALSE;
    m_bClickedOnMenu = FALSE;
    m_bHorz = TRUE;
    m_bDelayedSubmenu = FALSE;
    m_bMenuOnly = FALSE;
    m_uiTearOffBarID = 0;
    m_bIsRadio = FALSE;
    m_pWndMessage = NULL;
}

// The list allocates its nodes in blocks of 10. Each node holds a heap-allocated item that the
// button owns.
CSPToolbarMenuButton::CSPToolbarMenuButton() : m_listCommands(10) { Initialize(); }

// The items are read from hMenu, which is only read, so the caller still owns and destroys the
// handle.
CSPToolbarMenuButton::CSPToolbarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCTSTR lpszText, BOOL bUserButton)
    : m_listCommands(10) {
    Initialize();
    m_bUserButton = bUserButton;
    m_nID = uiID;
    SetImage(iImage);
    m_strText = lpszText != NULL ? lpszText : "";
    CreateFromMenu(hMenu);
}

// The items are deep-copied through a temporary menu handle. src.CreateMenu builds a handle from
// the source's items, CreateFromMenu rebuilds fresh items from it, and the handle is then
// destroyed.
CSPToolbarMenuButton::CSPToolbarMenuButton(const CSPToolbarMenuButton& src) : CSPToolbarButton(), m_listCommands(10) {
    Initialize();
    m_nID = src.m_nID;
    m_nStyle = src.m_nStyle;
    m_bUserButton = src.m_bUserButton;
    SetImage(src.GetImage());
    m_strText = src.m_strText;
    m_bText = src.m_bText;
    m_bImage = src.m_bImage;
    m_bDrawDownArrow = src.m_bDrawDownArrow;
    m_bMenuMode = src.m_bMenuMode;
    m_bDefault = src.m_bDefault;
    m_bMenuOnly = src.m_bMenuOnly;
    m_bIsRadio = src.m_bIsRadio;
    // SetTearOff is used instead of a plain assignment so that the manager marks the id in use on
    // behalf of this copy too.
    SetTearOff(src.m_uiTearOffBarID);
    HMENU hMenu = src.CreateMenu();
    CreateFromMenu(hMenu);
    if (hMenu != NULL) ::DestroyMenu(hMenu);
    // The copy is not placed on any bar yet, so it has no rectangle and did not come from a drag.
    m_rect.SetRectEmpty();
    m_bDragFromCollection = FALSE;
}

CSPToolbarMenuButton::~CSPToolbarMenuButton() {
    // An open popup must not reach back to a deleted button.
    if (m_pPopupMenu != NULL && ::IsWindow(m_pPopupMenu->GetSafeHwnd())) m_pPopupMenu->ForgetParentButton(this);
    m_pPopupMenu = NULL;
    RemoveAllItems();
    // Passing 0 hands the held tear-off id back to the manager as free.
    SetTearOff(0);
}

// The list owns its items. Each one is deleted as it is removed, and its destructor frees its own
// subitems in turn.
void CSPToolbarMenuButton::RemoveAllItems() {
    while (!m_listCommands.IsEmpty()) delete m_listCommands.RemoveHead();
}

// The manager is told only when the id actually changes, so setting the same id twice does not
// toggle its in-use mark. For example, going from 5 to 7 frees 5 and then claims 7. Without a
// manager only the field changes.
void CSPToolbarMenuButton::SetTearOff(UINT uiBarID) {
    // The manager never hands out an id a button holds.
    if (uiBarID != m_uiTearOffBarID && g_pTearOffMenuManager != NULL) {
        if (m_uiTearOffBarID != 0) g_pTearOffMenuManager->SetInUse(m_uiTearOffBarID, FALSE);
        if (uiBarID != 0) g_pTearOffMenuManager->SetInUse(uiBarID, TRUE);
    }
    m_uiTearOffBarID = uiBarID;
}

// Replaces the items with a copy of the menu's tree. A null or non-menu handle leaves the list
// empty.
void CSPToolbarMenuButton::CreateFromMenu(HMENU hMenu) {
    RemoveAllItems();
    if (hMenu == NULL || !::IsMenu(hMenu)) return;
    // Called with by-position FALSE, this returns the default item's id, or -1 when there is none.
    // The -1 can never match at the check below, because that branch excludes submenus and
    // separators.
    const UINT uiDefault = ::GetMenuDefaultItem(hMenu, FALSE, 0);
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        CSPToolbarMenuButton* pItem = new CSPToolbarMenuButton;
        // By the usual convention, a submenu reports -1 here and a separator reports 0. The rest
        // of the class uses these values to tell the three kinds apart.
        pItem->m_nID = ::GetMenuItemID(hMenu, i);
        char szText[512] = {0};
        // The size passed is one less than the buffer, so the zeroed last byte always ends the
        // string.
        if (::GetMenuStringA(hMenu, (UINT)i, szText, sizeof(szText) - 1, MF_BYPOSITION) > 0) pItem->m_strText = szText;
        if (pItem->m_nID == (UINT)-1) {
            // A submenu marked for tearing off carries its id in its text.
            if (g_pTearOffMenuManager != NULL)
                pItem->SetTearOff(g_pTearOffMenuManager->ParseTearOffTag(pItem->m_strText));
            // Recursing builds the whole subtree. A null submenu handle just leaves that item
            // without children.
            pItem->CreateFromMenu(::GetSubMenu(hMenu, i));
        } else if (pItem->m_nID != 0 && pItem->m_nID == uiDefault) {
            pItem->m_bDefault = TRUE;
        }
        // The break flag is kept in the item's style so that CreateMenu can give it back as
        // MF_MENUBREAK.
        if (::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION) & MF_MENUBREAK) pItem->m_nStyle |= nStyleMenuBreak;
        m_listCommands.AddTail(pItem);
    }
}

// A plain command has no menu to give, so it returns NULL. A separator, a submenu or a menu-only
// button with no items gets an empty popup. The caller owns the returned handle and must destroy
// it.
HMENU CSPToolbarMenuButton::CreateMenu() const {
    if (m_listCommands.IsEmpty() && m_nID != 0 && m_nID != (UINT)-1 && !m_bMenuOnly) return NULL;
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == NULL) return NULL;
    UINT uiDefault = 0;
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos != NULL;) {
        const CSPToolbarMenuButton* pItem = (const CSPToolbarMenuButton*)m_listCommands.GetNext(pos);
        UINT nFlags = MF_STRING;
        if (pItem->m_nStyle & nStyleMenuBreak) nFlags |= MF_MENUBREAK;
        // A submenu marked for tearing off starts a new column with a bar.
        if (pItem->IsTearOffMenu()) nFlags |= MF_MENUBARBREAK;
        BOOL bAppended;
        if (pItem->m_nID == 0) {
            bAppended = ::AppendMenuA(hMenu, MF_SEPARATOR, 0, NULL);
        } else if (pItem->m_nID == (UINT)-1) {
            // The item's id is -1, so the recursive call always builds a popup and returns NULL
            // only when creating it fails.
            HMENU hSubMenu = pItem->CreateMenu();
            CString strText = pItem->m_strText;
            if (pItem->m_uiTearOffBarID != 0 && g_pTearOffMenuManager != NULL)
                g_pTearOffMenuManager->Build(pItem->m_uiTearOffBarID, strText);
            bAppended = hSubMenu != NULL && ::AppendMenuA(hMenu, nFlags | MF_POPUP, (UINT_PTR)hSubMenu, strText);
            // A submenu that was not appended belongs to nobody, so it is destroyed here. An
            // appended one is destroyed together with its parent menu.
            if (!bAppended && hSubMenu != NULL) ::DestroyMenu(hSubMenu);
        } else {
            bAppended = ::AppendMenuA(hMenu, nFlags, pItem->m_nID, pItem->m_strText);
            if (pItem->m_bDefault) uiDefault = pItem->m_nID;
        }
        // A single failed append destroys the partly built menu, so callers get either a complete
        // menu or none.
        if (!bAppended) {
            ::DestroyMenu(hMenu);
            return NULL;
        }
    }
    // FALSE means the default item is named by its command id, not by its position.
    if (uiDefault != 0) ::SetMenuDefaultItem(hMenu, uiDefault, FALSE);
    return hMenu;
}

// The order is: base fields, then the tear-off id only when WorkspaceStoresTearOffIds is TRUE,
// then the item count, then the items. Loading reads them in the same order, so that flag must
// have the same value when loading as it had when storing.
void CSPToolbarMenuButton::Serialize(CArchive& ar) {
    CSPToolbarButton::Serialize(ar);
    const BOOL bTearOffStored = CSPToolBar::WorkspaceStoresTearOffIds();
    if (ar.IsStoring()) {
        if (bTearOffStored) ar << (DWORD)m_uiTearOffBarID;
        ar.WriteCount(m_listCommands.GetCount());
        for (POSITION pos = m_listCommands.GetHeadPosition(); pos != NULL;) ar.WriteObject(m_listCommands.GetNext(pos));
        return;
    }
    // A load replaces the items rather than adding to them.
    RemoveAllItems();
    if (bTearOffStored) {
        DWORD dwTearOff = 0;
        ar >> dwTearOff;
        SetTearOff(dwTearOff);
    }
    DWORD_PTR nCount = ar.ReadCount();
    AfxCheckStoredCount(ar, nCount, 2);
    while (nCount-- > 0) {
        // ReadObject accepts only CSPToolbarMenuButton or a class derived from it, and each loaded
        // item nests its own children. A null object read back is skipped, so the final count can
        // be smaller than the stored count.
        CObject* pItem = ar.ReadObject(RUNTIME_CLASS(CSPToolbarMenuButton));
        if (pItem != NULL) m_listCommands.AddTail(pItem);
    }
}

void CSPToolbarMenuButton::CopyFrom(const CSPToolbarButton& s) {
    // Base fields are copied first. A source that is not a menu button leaves this button's items
    // and menu fields as they were.
    CSPToolbarButton::CopyFrom(s);
    const CSPToolbarMenuButton* pSrc = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, const_cast<CSPToolbarButton*>(&s));
    if (pSrc == NULL) return;
    m_bDefault = pSrc->m_bDefault;
    m_bMenuOnly = pSrc->m_bMenuOnly;
    m_bIsRadio = pSrc->m_bIsRadio;
    // Only the window pointer is shared; the copy does not own the window.
    m_pWndMessage = pSrc->m_pWndMessage;
    SetTearOff(pSrc->m_uiTearOffBarID);
    RemoveAllItems();
    for (POSITION pos = pSrc->m_listCommands.GetHeadPosition(); pos != NULL;) {
        const CSPToolbarMenuButton* pItem = (const CSPToolbarMenuButton*)pSrc->m_listCommands.GetNext(pos);
        // Each copy is created from the item's own runtime class, so derived item types survive
        // the copy. An item whose class does not cast to a menu button is dropped.
        CSPToolbarMenuButton* pCopy = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, pItem->GetRuntimeClass()->CreateObject());
        if (pCopy == NULL) continue;
        pCopy->CopyFrom(*pItem);
        m_listCommands.AddTail(pCopy);
    }
}

// Settles text, image, arrow and menu mode for the kind of bar the button now sits in. Menu mode
// is cleared first, so a button moved out of a popup stops drawing as a menu line.
void CSPToolbarMenuButton::OnChangeParentWnd(CWnd* pWndParent) {
    CSPToolbarButton::OnChangeParentWnd(pWndParent);
    m_bMenuMode = FALSE;
    m_pWndParent = pWndParent;
    if (pWndParent != NULL && pWndParent->IsKindOf(RUNTIME_CLASS(CSPMenuBar))) {
        // A menu title of the menu bar is its text alone; only a command
        // that carries a menu shows the arrow.
        m_bText = TRUE;
        m_bImage = FALSE;
        m_bDrawDownArrow = m_nID != 0 && !m_listCommands.IsEmpty();
        return;
    }
    if (pWndParent != NULL && pWndParent->IsKindOf(RUNTIME_CLASS(CSPPopupMenuBar))) {
        // A line of a popup menu: its text, its image column, and the arrow
        // of a submenu.
        m_bMenuMode = TRUE;
        m_bText = TRUE;
        m_bImage = FALSE;
        const BOOL bCommand = m_nID != 0 && m_nID != (UINT)-1;
        // For example, a command with no items shows no arrow, while a submenu (id -1) or an id of
        // 0 does show one.
        m_bDrawDownArrow = !(bCommand && m_listCommands.IsEmpty());
        return;
    }
    // On other bars, a command without items shows no arrow. A button with items, or with id 0,
    // does show one.
    m_bDrawDownArrow = m_nID == 0 || !m_listCommands.IsEmpty();
}

// Two buttons are equal when their ids match and their items match one by one, in order,
// recursively. A plain button compares equal to a menu button only if the menu button has no
// items.
BOOL CSPToolbarMenuButton::CompareWith(const CSPToolbarButton& other) const {
    if (m_nID != other.m_nID) return FALSE;
    const CSPToolbarMenuButton* pOther = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, const_cast<CSPToolbarButton*>(&other));
    if (pOther == NULL) return m_listCommands.IsEmpty();
    if (m_listCommands.GetCount() != pOther->m_listCommands.GetCount()) return FALSE;
    POSITION posOther = pOther->m_listCommands.GetHeadPosition();
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos != NULL;) {
        const CSPToolbarButton* pItem = (const CSPToolbarButton*)m_listCommands.GetNext(pos);
        const CSPToolbarButton* pOtherItem = (const CSPToolbarButton*)pOther->m_listCommands.GetNext(posOther);
        if (!pItem->CompareWith(*pOtherItem)) return FALSE;
    }
    return TRUE;
}

void CSPToolbarMenuButton::UpdateTextFromResource() {
    CSPToolbarButton::UpdateTextFromResource();
    // The refresh goes down the whole item tree, because each item recurses in turn.
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos != NULL;)
        ((CSPToolbarButton*)m_listCommands.GetNext(pos))->UpdateTextFromResource();
}

// For example, with a margin of 2 and a 16-pixel menu image, the rectangle spans from
// m_rect.left+2 to m_rect.left+20.
void CSPToolbarMenuButton::GetImageRect(RECT& rectImage) const {
    const int nMargin = CSPVisualManager::GetInstance()->GetMenuImageMargin();
    rectImage = m_rect;
    rectImage.left += nMargin;
    rectImage.right = rectImage.left + CSPToolBar::GetMenuImageSize().cx + nMargin;
}

// Only the image column is repainted, and at once, so the check mark changes to a radio mark
// without redrawing the whole line. Nothing is repainted when the button has no parent window yet.
void CSPToolbarMenuButton::SetRadio() {
    m_bIsRadio = TRUE;
    if (m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL) {
        CRect rectImage;
        GetImageRect(rectImage);
        m_pWndParent->InvalidateRect(rectImage);
        m_pWndParent->UpdateWindow();
    }
}

void CSPToolbarMenuButton::GetTextHorzOffsets(int& xOffset, int& xGlyphWidth) {
    // For example, a 16-pixel menu image gives an offset of 11.
    xOffset = CSPToolBar::GetMenuImageSize().cx / 2 + 3;
    xGlyphWidth = CSPMenuImages::Size().cx;
}

int CSPToolbarMenuButton::GetArrowSize(BOOL bHorz) const {
    const CSize sizeGlyph = CSPMenuImages::Size();
    int nSize = bHorz ? sizeGlyph.cx : sizeGlyph.cy;
    // For example, a glyph 9 wide gives 9, or 18 with large icons.
    if (CSPToolBar::IsLargeIcons()) nSize *= 2;
    return nSize;
}

SIZE CSPToolbarMenuButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) {
    // The orientation is stored for GetArrowRect, OnDraw and OpenPopupMenu, which place the arrow
    // and the popup from it.
    m_bHorz = bHorz;
    // The arrow space is one pixel less than the arrow size. A menu line always reserves it, even
    // when it has no arrow.
    const int nArrow = (m_bDrawDownArrow || m_bMenuMode) ? GetArrowSize(bHorz) - 1 : 0;
    // Shortcut text is refreshed only for lines of a popup that are real commands, with ids
    // outside the range checked here. Separators and submenus are skipped.
    if (m_bMenuMode && g_pKeyboardManager != NULL && (m_nID < 0xF000 || m_nID >= 0xF1F0) && m_nID != 0 &&
        m_nID != (UINT)-1) {
        // The key the user gave the command now, not the one the menu
        // resource was written with.
        CFrameWnd* pFrame = NULL;
        if (g_pTopLevelFrame != NULL)
            pFrame = g_pTopLevelFrame;
        else if (m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL)
            pFrame = m_pWndParent->GetTopLevelFrame();
        else
            pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
        CString strKey;
        BOOL bFound = pFrame != NULL && CSPKeyboardManager::FindDefaultAccelerator(m_nID, strKey, pFrame, TRUE);
        // If the top frame has no key for the command, the active child frame is asked next, with
        // FALSE for its last argument.
        if (!bFound && pFrame != NULL) {
            CFrameWnd* pActive = pFrame->GetActiveFrame();
            if (pActive != NULL && pActive != pFrame)
                bFound = CSPKeyboardManager::FindDefaultAccelerator(m_nID, strKey, pActive, FALSE);
        }
        // Whatever follows the tab is replaced, and the change persists in m_strText. For example,
        // "Open\tCtrl+O" with the found key "Ctrl+Shift+O" becomes "Open\tCtrl+Shift+O". Text with
        // no tab gets a tab and the key appended.
        if (bFound && !strKey.IsEmpty()) {
            const int iTab = m_strText.Find('\t');
            if (iTab >= 0) m_strText = m_strText.Left(iTab);
            m_strText += '\t';
            m_strText += strKey;
        }
    }
    CSize size = CSPToolbarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    // Buttons outside a popup add two image margins along the bar's direction, in addition to the
    // arrow.
    const int nExtra = nArrow + (m_bMenuMode ? 0 : 2 * CSPVisualManager::GetInstance()->GetMenuImageMargin());
    if (bHorz)
        size.cx += nExtra;
    else
        size.cy += nExtra;
    if (m_bMenuMode) {
        // A menu line is widened by the default width plus 6 for its image column. Its height is
        // the popup bar's row height, so all rows line up.
        size.cx += sizeDefault.cx + 6;
        CSPPopupMenuBar* pBar = DYNAMIC_DOWNCAST(CSPPopupMenuBar, m_pWndParent);
        if (pBar != NULL) size.cy = pBar->GetRowHeight();
    }
    return size;
}

// The arrow strip at the bar-direction end of the button is used to test clicks. For example, with
// an arrow size of 9, a horizontal button's strip covers its right 11 pixels, inside any extra
// border.
CRect CSPToolbarMenuButton::GetArrowRect() const {
    CRect rect = m_rect;
    if (m_bExtraSize) {
        const CSize sizeExtra = CSPVisualManager::GetInstance()->GetButtonExtraBorder();
        rect.DeflateRect(sizeExtra.cx / 2 + 1, sizeExtra.cy / 2 + 1);
    }
    const int nArrow = 2 + GetArrowSize(m_bHorz);
    if (m_bHorz)
        rect.left = rect.right - nArrow;
    else
        rect.top = rect.bottom - nArrow;
    return rect;
}

// TRUE means the click opened, closed or scheduled a menu. FALSE leaves the click to the bar.
BOOL CSPToolbarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay) {
    m_bClickedOnMenu = FALSE;
    const BOOL bCommand = m_nID != 0 && m_nID != (UINT)-1;
    // A split button opens its menu only when the cursor is on the arrow strip. A menu-only
    // button, or one without a command, opens from anywhere on it.
    if (m_bDrawDownArrow && !m_bMenuMode && !bDelay) {
        if (bCommand && pWnd != NULL && !m_bMenuOnly) {
            CPoint ptCursor;
            AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
            pWnd->ScreenToClient(&ptCursor);
            if (!GetArrowRect().PtInRect(ptCursor)) return FALSE;  // the bar sends the command
        }
        m_bClickedOnMenu = TRUE;
    }
    // A command with no arrow that is not menu-only acts as a plain button.
    if (bCommand && !m_bDrawDownArrow && !m_bMenuOnly) return FALSE;

    CSPPopupMenuBar* pPopupBar = DYNAMIC_DOWNCAST(CSPPopupMenuBar, pWnd);
    // While customising, popup lines fall through to the bar handling below, so they open their
    // menus directly.
    if (m_bMenuMode && pPopupBar != NULL && !g_bCustomizeMode) {
        // A line of a popup menu: its bar opens the submenu, late or now,
        // so that one submenu at most is open beside the menu.
        if (bDelay) {
            pPopupBar->StartPopupMenuTimer(this);
            return TRUE;
        }
        return pPopupBar->OpenSubMenu(pPopupBar->ButtonToIndex(this));
    }

    CSPMenuBar* pMenuBar = DYNAMIC_DOWNCAST(CSPMenuBar, pWnd);
    // A click on a button whose menu is open closes it, so the button toggles.
    if (m_pPopupMenu != NULL) {
        OnCancelMode();
        // The title whose menu closed is no longer the bar's hot button.
        if (pMenuBar != NULL) pMenuBar->SetHotButtonForMenu(NULL);
    } else {
        CSPToolBar* pBar = DYNAMIC_DOWNCAST(CSPToolBar, pWnd);
        if (pBar != NULL) {
            // Any other button's open menu on the same bar is closed first, so a bar shows at most
            // one dropped menu.
            CSPToolbarMenuButton* pDropped = pBar->GetDroppedDownMenu();
            if (pDropped != NULL && pDropped != this) pDropped->OnCancelMode();
        }
        if (!OpenPopupMenu(pWnd)) return FALSE;
        // The keys of the menu bar go on from the title that is open. While
        // customising, a title made hot closes its open menu: the menu just
        // opened stays.
        if (pMenuBar != NULL && !g_bCustomizeMode) pMenuBar->SetHotButtonForMenu(this);
    }
    if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL) {
        CRect rect = m_rect;
        // The repaint covers 4 pixels around the button so that borders drawn outside it are
        // cleared as well.
        rect.InflateRect(4, 4);
        pWnd->InvalidateRect(rect);
    }
    return TRUE;
}

// Fails when a popup is already open or there is no window to anchor it.
BOOL CSPToolbarMenuButton::OpenPopupMenu(CWnd* pWnd) {
    if (m_pPopupMenu != NULL) return FALSE;
    if (pWnd == NULL) pWnd = m_pWndParent;
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return FALSE;
    HMENU hMenu = CreateMenu();
    // A null menu comes from a plain command or from a failed CreateMenu. It goes ahead only when
    // IsEmptyMenuAllowed says so.
    if (hMenu == NULL && !IsEmptyMenuAllowed()) return FALSE;
    CSPPopupMenu* pPopup = CreatePopupMenu();
    if (pPopup == NULL) {
        if (hMenu != NULL) ::DestroyMenu(hMenu);
        return FALSE;
    }
    // A line of a popup opens its menu beside the popup, a little above the
    // line; a title of a menu bar docked left or right beside the title;
    // any other button below it, one pixel over its edge so that the
    // popup's border meets the button's.
    CRect rectScreen = m_rect;
    pWnd->ClientToScreen(rectScreen);
    // For example, a button at screen (100,20)-(150,44) opens its menu at (100,43).
    CPoint pt(rectScreen.left, rectScreen.bottom - 1);
    if (pWnd->IsKindOf(RUNTIME_CLASS(CSPPopupMenuBar))) {
        CRect rectBar;
        pWnd->GetWindowRect(rectBar);
        pt = CPoint(rectBar.right + 1, rectScreen.top - 2);
    } else if (pWnd->IsKindOf(RUNTIME_CLASS(CSPMenuBar)) && !m_bHorz) {
        pt = CPoint(rectScreen.right + 1, rectScreen.top);
    }
    // The popup pointer and the parent button are set before Create and cleared if Create fails.
    m_pPopupMenu = pPopup;
    pPopup->SetParentButton(this, rectScreen);
    // The button's own window takes the popup's commands; without one the
    // popup takes its parent popup's.
    if (m_pWndMessage != NULL && ::IsWindow(m_pWndMessage->GetSafeHwnd())) pPopup->SetMessageWnd(m_pWndMessage);
    // The popup owns the menu handle from here on. A popup that failed has
    // deleted itself (PostNcDestroy), the handle with it.
    if (!pPopup->Create(pWnd, pt.x, pt.y, hMenu, FALSE, FALSE)) {
        m_pPopupMenu = NULL;
        return FALSE;
    }
    // Success also requires the pointer to still be set once Create returns.
    return m_pPopupMenu != NULL;
}

// Each call returns a new heap popup. OpenPopupMenu passes it to Create, after which the window
// handles its own deletion.
CSPPopupMenu* CSPToolbarMenuButton::CreatePopupMenu() { return new CSPPopupMenu; }

void CSPToolbarMenuButton::SendKeyToPopup(UINT nKey) {
    // Does nothing when no popup is open. Otherwise the key is sent synchronously to the popup
    // window.
    if (m_pPopupMenu == NULL || !::IsWindow(m_pPopupMenu->GetSafeHwnd())) return;
    m_pPopupMenu->SendMessage(WM_KEYDOWN, nKey, 0);
}

BOOL CSPToolbarMenuButton::OnBeforeDrag() const {
    // The open submenus of the button's popup close before the drag.
    if (m_pPopupMenu != NULL && ::IsWindow(m_pPopupMenu->GetSafeHwnd())) m_pPopupMenu->CloseAllChildren();
    // The drag is never refused here.
    return TRUE;
}

void CSPToolbarMenuButton::SaveMenuChain() {
    // Runs only while customising, and only for a button that is a line in a popup that has a
    // window.
    if (!g_bCustomizeMode || m_pWndParent == NULL || !m_pWndParent->IsKindOf(RUNTIME_CLASS(CSPPopupMenuBar)) ||
        m_pWndParent->GetSafeHwnd() == NULL)
        return;
    // The popup the button lies in writes its items back, and so does every
    // popup above it up to the top-most, which fills the button on the bar.
    CSPPopupMenu* pPopup = DYNAMIC_DOWNCAST(CSPPopupMenu, m_pWndParent->GetParent());
    if (pPopup != NULL) pPopup->SaveItemsToParents();
}

void CSPToolbarMenuButton::OnCancelMode() {
    // A popup still sending its chosen command stays: its bar is inside
    // that command (a dialog it runs may cancel the bars meanwhile).
    if (m_pPopupMenu != NULL && ::IsWindow(m_pPopupMenu->GetSafeHwnd()) && m_pPopupMenu->IsCommandInProgress()) return;
    // The pointer is cleared before the window is destroyed, so anything that calls back into the
    // button during the destruction finds no open popup.
    CSPPopupMenu* pPopup = m_pPopupMenu;
    m_pPopupMenu = NULL;
    if (pPopup != NULL && ::IsWindow(pPopup->GetSafeHwnd())) pPopup->DestroyWindow();
    if (m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL) {
        CRect rect = m_rect;
        rect.InflateRect(4, 4);
        m_pWndParent->InvalidateRect(rect);
        m_pWndParent->UpdateWindow();
    }
    // A submenu that was waiting to open late is dropped along with the popup.
    m_bDelayedSubmenu = FALSE;
}

void CSPToolbarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CSPButtonImages* pImages, BOOL bHorz,
                                  BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons) {
    // A line of a popup is drawn entirely by DrawMenuItem.
    if (m_bMenuMode) {
        DrawMenuItem(pDC, rect, pImages, bCustomizeMode, bHighlight, bGrayDisabledButtons);
        return;
    }
    CSPVisualManager* pVisual = CSPVisualManager::GetInstance();
    const BOOL bOpen = IsDroppedDown();
    // An open menu keeps its button highlighted even after the mouse leaves it.
    if (bOpen) bHighlight = TRUE;
    m_bHorz = bHorz;

    const int state = FaceState(bHighlight);
    FillFace(pDC, rect, state);

    // The content and arrow rectangles are laid out inside any extra border and margin. For
    // example, on a horizontal bar with an arrow size of 9, the content loses 11 pixels on the
    // right, and the arrow strip starts one pixel before the new content edge.
    const CSize sizeExtra = m_bExtraSize ? pVisual->GetButtonExtraBorder() : CSize(0, 0);
    CRect rectInner = rect;
    if (m_bExtraSize) rectInner.DeflateRect(sizeExtra.cx / 2 + 1, sizeExtra.cy / 2 + 1);
    const int nMargin = pVisual->GetMenuImageMargin();
    CRect rectContent = rectInner;
    if (bHorz)
        rectContent.DeflateRect(nMargin, 0);
    else
        rectContent.DeflateRect(0, nMargin);
    CRect rectArrow = rectContent;
    if (m_bDrawDownArrow) {
        const int nGlyph = GetArrowSize(bHorz) + 2;
        if (bHorz) {
            rectContent.right -= nGlyph;
            rectArrow.left = rectContent.right - 1;
            rectArrow.OffsetRect(-sizeExtra.cx / 2, 0);
        } else {
            rectContent.bottom -= nGlyph;
            rectArrow.top = rectContent.bottom - 1;
        }
    }

    // The style as drawn: an open menu shows its title pressed, a split
    // button clicked on its arrow shows only the arrow pressed; the flat
    // look presses nothing.
    const BOOL bFlat = pVisual->m_bFlatLook;
    const BOOL bSplit = m_bDrawDownArrow && m_nID != 0 && m_nID != (UINT)-1 && !m_bMenuOnly;
    // The style changes below are only for drawing. The saved style is put back after the arrow is
    // drawn.
    const UINT nStyleSaved = m_nStyle;
    if (bFlat)
        m_nStyle &= ~(TBBS_CHECKED | TBBS_PRESSED);
    else if (bSplit && m_bClickedOnMenu)
        m_nStyle &= ~TBBS_PRESSED;
    else if (bOpen)
        m_nStyle |= TBBS_PRESSED;

    const BOOL bFillSaved = m_bDisableFill;
    // The face was already filled over the whole rectangle, so the base class draws only the image
    // and text into the content rectangle.
    m_bDisableFill = TRUE;
    CSPToolbarButton::OnDraw(pDC, rectContent, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                             bGrayDisabledButtons);
    m_bDisableFill = bFillSaved;

    if (m_bDrawDownArrow) {
        // A pressed arrow glyph shifts one pixel down and right, as the pressed content does.
        const BOOL bPressed = !bFlat && (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) != 0;
        CRect rectGlyph = rectArrow;
        if (bPressed) rectGlyph.OffsetRect(1, 1);
        // A split button shows a two-pixel divider before its arrow while it is hot, pressed or
        // open. The flat look omits it when the menu is open.
        if (bSplit && (bHighlight || (m_nStyle & TBBS_PRESSED) || bOpen) && !(bFlat && bOpen)) {
            CRect rectDivider = rectArrow;
            if (bHorz)
                rectDivider.right = rectDivider.left + 2;
            else
                rectDivider.bottom = rectDivider.top + 2;
            pVisual->OnDrawButtonBorder(pDC, this, rectDivider,
                                        (bHighlight || bPressed) ? CSPVisualManager::ButtonsIsPressed
                                                                 : CSPVisualManager::ButtonsIsRegular);
        }
        if (!bFlat && bOpen && !(m_nStyle & TBBS_PRESSED)) rectGlyph.OffsetRect(1, 1);
        const BOOL bDisabled = bCustomizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
        const CSize sizeGlyph = CSPMenuImages::Size();
        // Vertical bars and menu-only buttons show a right-pointing arrow; other buttons show a
        // down arrow.
        CSPMenuImages::Draw(pDC, (!bHorz || m_bMenuOnly) ? CSPMenuImages::IdArowRight : CSPMenuImages::IdArowDown,
                            CPoint(rectGlyph.left + (rectGlyph.Width() - sizeGlyph.cx) / 2,
                                   rectGlyph.top + (rectGlyph.Height() - sizeGlyph.cy) / 2),
                            bDisabled ? CSPMenuImages::ImageGray : CSPMenuImages::ImageBlack);
    }
    m_nStyle = nStyleSaved;

    // While customising, no pressed or hot border is drawn.
    if (bCustomizeMode) return;
    if ((m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) || bOpen) {
        // A split button opened from its arrow draws a hot border around its content and a pressed
        // border around its arrow, one pixel smaller on the right and bottom.
        if (bSplit && m_bClickedOnMenu && !bFlat) {
            pVisual->OnDrawButtonBorder(pDC, this, rectContent, CSPVisualManager::ButtonsIsHighlighted);
            CRect rectArrowBorder = rectArrow;
            rectArrowBorder.right--;
            rectArrowBorder.bottom--;
            pVisual->OnDrawButtonBorder(pDC, this, rectArrowBorder, CSPVisualManager::ButtonsIsPressed);
        } else {
            pVisual->OnDrawButtonBorder(pDC, this, rect, CSPVisualManager::ButtonsIsPressed);
        }
    } else if (bHighlight && bDrawBorder && !(m_nStyle & (TBBS_DISABLED | TBBS_CHECKED | TBBS_INDETERMINATE))) {
        pVisual->OnDrawButtonBorder(pDC, this, rect, CSPVisualManager::ButtonsIsHighlighted);
    }
}

// The glyph colouring that reads on the text colour: light glyphs on a
// light text (drawn on a dark highlight), grey ones for grey text.
static int GlyphStateFor(COLORREF clrText) {
    // Grey text gets grey glyphs. Any other colour is judged by the sum of its components against
    // 576. For example, white (765) gets white glyphs, while RGB(192,192,191) (575) gets black
    // ones.
    if (clrText == spGlobalData.clrGrayedText) return CSPMenuImages::ImageGray;
    const int nLight = GetRValue(clrText) + GetGValue(clrText) + GetBValue(clrText);
    return nLight >= 3 * 192 ? CSPMenuImages::ImageWhite : CSPMenuImages::ImageBlack;
}

void CSPToolbarMenuButton::ShowMenuImage() {
    // An image that is already shown and valid is left alone. Otherwise the user image is
    // preferred, then the standard one. With neither, the flags stay unchanged.
    if (m_bImage && IsImageValid()) return;
    if (m_iUserImage >= 0) {
        m_bUserButton = TRUE;
        m_bImage = TRUE;
    } else if (m_iImage >= 0) {
        m_bUserButton = FALSE;
        m_bImage = TRUE;
    }
}

// The frame the menu belongs to draws an image where the command has none
// (a frame that does not answers FALSE).
static BOOL DrawFrameMenuImage(CWnd* pParent, CDC* pDC, const CSPToolbarMenuButton* pButton, const CRect& rectImage) {
    // The frame is looked up in the same order as in OnCalculateSize: the global top frame, then
    // the parent's top frame, then the main window.
    CFrameWnd* pFrame = g_pTopLevelFrame;
    if (pFrame == NULL && pParent != NULL && pParent->GetSafeHwnd() != NULL) pFrame = pParent->GetTopLevelFrame();
    if (pFrame == NULL) pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    ISPMenuFrame* pMenuFrame = SPGetMenuFrame(pFrame);
    return pMenuFrame != NULL && pMenuFrame->OnDrawMenuImage(pDC, pButton, rectImage);
}

void CSPToolbarMenuButton::DrawMenuItem(CDC* pDC, const CRect& rect, CSPButtonImages* pImages, BOOL bCustomizeMode,
                                        BOOL bHighlight, BOOL bGrayDisabledButtons) {
    CSPVisualManager* pVisual = CSPVisualManager::GetInstance();
    const BOOL bDisabled = bCustomizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
    // A line whose submenu is open, and not just waiting to open, stays highlighted.
    if (m_pPopupMenu != NULL && !m_bDelayedSubmenu) bHighlight = TRUE;
    const BOOL bChecked = (m_nStyle & TBBS_CHECKED) != 0;
    const BOOL bNoImage = m_nID != 0 && SPGetCommandManager()->IsMenuItemWithoutImage(m_nID);
    CSPPopupMenuBar* pParentBar = DYNAMIC_DOWNCAST(CSPPopupMenuBar, m_pWndParent);
    // The popup's default command is drawn in bold, unless this is a menu-only button.
    const BOOL bDefault = pParentBar != NULL && m_nID != 0 && pParentBar->GetDefaultItem() == m_nID && !m_bMenuOnly;

    CSelectObject selectFont(pDC, bDefault ? &spGlobalData.fontBold : &spGlobalData.fontRegular);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = pDC->GetTextColor();

    // The image column and the frame the visual manager fills as the
    // button's interior.
    const int nMargin = pVisual->GetMenuImageMargin();
    const CSize sizeMenuImage = CSPToolBar::GetMenuImageSize();
    // For example, with a margin of 2 and a 16-pixel image, the column spans from rect.left+2 to
    // rect.left+20. The frame is one pixel wider on each side and one pixel shorter at top and
    // bottom.
    const CRect rectImage(rect.left + nMargin, rect.top, rect.left + 2 * nMargin + sizeMenuImage.cx, rect.bottom);
    CRect rectFrame = rectImage;
    rectFrame.InflateRect(1, 0);
    rectFrame.DeflateRect(0, 1);
    CSPPopupMenu* pPopup = pParentBar != NULL ? DYNAMIC_DOWNCAST(CSPPopupMenu, pParentBar->GetParent()) : NULL;
    const BOOL bRarelyUsed = CSPToolBar::m_bRecentlyUsedMenus && CSPToolBar::IsCommandRarelyUsed(m_nID) &&
                             pPopup != NULL && pPopup->HasParentButton();

    // ShowMenuImage may turn the image on here, so bImage below sees the result.
    ShowMenuImage();
    CSPUserTool* pUserTool = NULL;
    if (!m_bUserButton && g_pUserToolsManager != NULL) pUserTool = g_pUserToolsManager->FindTool(m_nID);
    const BOOL bImage = m_bImage && IsImageValid() && (pImages != NULL || pUserTool != NULL) && !bNoImage;
    const BOOL bSystemGlyph =
        m_nID == SC_CLOSE || m_nID == SC_MINIMIZE || m_nID == SC_MAXIMIZE || m_nID == SC_RESTORE;
    // The column is filled only when something will be drawn in it: an image, a check mark or a
    // window-command glyph.
    const BOOL bColumnUsed = bImage || bChecked || bSystemGlyph;

    const int state = FaceState(bHighlight);
    if (!bCustomizeMode && bColumnUsed) pVisual->OnFillButtonInterior(pDC, this, rectFrame, state);

    // The text area and its highlight; the visual manager may set the
    // text colour for the highlight it drew.
    CRect rectText = rect;
    rectText.left = rectImage.right + nMargin + 2;
    pDC->SetTextColor(bDisabled ? spGlobalData.clrGrayedText : spGlobalData.clrBtnText);
    if (bHighlight) {
        CRect rectFill = rect;
        // When the image column is in use, the highlight starts at the text, so the column keeps
        // its own fill.
        rectFill.left = bColumnUsed ? rectText.left - 1 : rect.left;
        rectFill.right--;
        pVisual->OnFillHighlightedArea(pDC, this, rectFill,
                                       bDisabled ? &spGlobalData.brBtnFace : &spGlobalData.brHilite);
    }
    // The colour is read only after the highlight has been filled, so a colour set by the visual
    // manager applies to the text and glyphs.
    const COLORREF clrText = pDC->GetTextColor();

    BOOL bImageDrawn = FALSE;
    if (bImage) {
        CRgn rgnClip;
        rgnClip.CreateRectRgnIndirect(rectImage);
        // The clip keeps an image larger than the column from spilling into the text.
        pDC->SelectClipRgn(&rgnClip, RGN_AND);
        const CSize sizeImage = pImages != NULL ? pImages->GetImageSize() : sizeMenuImage;
        CPoint ptImage(rectImage.left + (rectImage.Width() - sizeImage.cx) / 2,
                       rectImage.top + (rectImage.Height() - sizeImage.cy) / 2);
        // With the visual manager's shadows a highlighted image stands over
        // its shadow, and a checked one stays in its place.
        const BOOL bShadowOption = pVisual->m_bLook2;
        const BOOL bShadowed = bHighlight && !bCustomizeMode && bShadowOption &&
                               !(m_nStyle & (TBBS_CHECKED | TBBS_DISABLED));
        // Without the shadow option, a checked image is shifted one pixel to look pressed.
        if (bChecked && !bShadowOption) ptImage.Offset(1, 1);
        if (pUserTool != NULL) {
            pUserTool->DrawToolIcon(pDC, CRect(ptImage, sizeImage));
        } else if (bShadowed) {
            DrawImageOverShadow(pDC, pImages, ptImage, GetImage());
        } else {
            pImages->Draw(pDC, ptImage.x, ptImage.y, GetImage(), FALSE, bDisabled && bGrayDisabledButtons);
        }
        pDC->SelectClipRgn(NULL);
        bImageDrawn = TRUE;
        if (!bCustomizeMode) {
            if (bChecked)
                pVisual->OnDrawButtonBorder(pDC, this, rectFrame, CSPVisualManager::ButtonsIsPressed);
            else if (bHighlight && !bDisabled)
                pVisual->OnDrawButtonBorder(pDC, this, rectFrame, CSPVisualManager::ButtonsIsHighlighted);
        }
    }
    // With no image drawn, the frame gets a chance to draw one, unless the command is marked as
    // having no image.
    if (!bImageDrawn && !bNoImage) bImageDrawn = DrawFrameMenuImage(m_pWndParent, pDC, this, rectImage);
    if (!bImageDrawn) {
        CRect rectCheck = rectImage;
        rectCheck.DeflateRect(0, 1);
        if (bChecked) {
            // A checked line among rarely used commands gets the light fill behind its mark while
            // highlighted.
            if (bHighlight && bRarelyUsed) pDC->FillRect(rectCheck, &spGlobalData.brLight);
            const int nGlyphState = bDisabled ? CSPMenuImages::ImageGray : GlyphStateFor(clrText);
            CSPMenuImages::DrawGlyph(pDC, m_bIsRadio ? _T("h") : _T("a"),
                                     m_bIsRadio ? CSPMenuImages::IdRadio : CSPMenuImages::IdCheck, rectCheck,
                                     clrText, nGlyphState);
            if (!bCustomizeMode) pVisual->OnDrawButtonBorder(pDC, this, rectFrame, CSPVisualManager::ButtonsIsPressed);
        } else if (bSystemGlyph) {
            CRect rectGlyph = rectImage;
            rectGlyph.DeflateRect(nMargin, nMargin);
            static const struct {
                UINT nCmd;
                LPCTSTR lpszMarlett;
                int id;
            } glyphs[] = {{SC_CLOSE, _T("r"), CSPMenuImages::IdClose},
                          {SC_MINIMIZE, _T("0"), CSPMenuImages::IdMinimize},
                          {SC_MAXIMIZE, _T("1"), CSPMenuImages::IdMaximize},
                          {SC_RESTORE, _T("2"), CSPMenuImages::IdRestore}};
            // Each window-command id matches exactly one entry in the table, so at most one glyph
            // is drawn.
            for (const auto& glyph : glyphs)
                if (glyph.nCmd == m_nID)
                    CSPMenuImages::DrawGlyph(pDC, glyph.lpszMarlett, glyph.id, rectGlyph, clrText,
                                             bDisabled ? CSPMenuImages::ImageGray : GlyphStateFor(clrText));
        }
    }

    DrawMenuLabel(pDC, rectText, clrText, bDisabled, bHighlight);
    const CSize sizeGlyph = CSPMenuImages::Size();

    // A submenu's arrow at the right end.
    if (m_nID == (UINT)-1 || m_bDrawDownArrow || m_bMenuOnly) {
        CRect rectArrow = rect;
        rectArrow.left = rectArrow.right - sizeGlyph.cx - 6;
        const COLORREF clrArrow = bDisabled ? spGlobalData.clrGrayedText : clrText;
        CSPMenuImages::DrawGlyph(pDC, _T("4"), CSPMenuImages::IdArowRight, rectArrow, clrArrow,
                                 bDisabled ? CSPMenuImages::ImageGray : GlyphStateFor(clrArrow));
    }

    // The caller's text colour and background mode are restored. The font selection ends with
    // selectFont's scope.
    pDC->SetTextColor(clrOldText);
    pDC->SetBkMode(nOldMode);
}

void CSPToolbarMenuButton::DrawMenuLabel(CDC* pDC, const CRect& rectText, COLORREF clrText, BOOL bDisabled,
                                         BOOL bHighlight) {
    // Text after the first tab is the shortcut, drawn right-aligned. Text before it is the label.
    CString strLabel = m_strText, strAccel;
    const int iTab = strLabel.Find('\t');
    if (iTab >= 0) {
        strAccel = strLabel.Mid(iTab + 1);
        strLabel = strLabel.Left(iTab);
    }
    CRect rectLabel = rectText;
    rectLabel.left += 3;
    if (!m_bWholeText) {
        // Cut to fit, a character at a time from its end.
        const CString strDots("...");
        // The label is measured without its mnemonic marks, so it is cut to its visible width. The
        // dots are appended after the loop.
        while (!strLabel.IsEmpty() &&
               pDC->GetTextExtent(StripMnemonics(strLabel) + strDots).cx > rectLabel.Width())
            strLabel = strLabel.Left(strLabel.GetLength() - 1);
        strLabel += strDots;
    }
    const UINT uiLabelFormat = DT_SINGLELINE | DT_VCENTER;
    const CSize sizeGlyph = CSPMenuImages::Size();
    CRect rectAccel = rectLabel;
    // The shortcut stops short of the glyph width plus 3, so it never runs under a submenu arrow.
    rectAccel.right -= sizeGlyph.cx + 3;
    // A disabled line that is not highlighted draws every string twice: first light and offset by
    // one pixel, then grey in place.
    if (bDisabled && !bHighlight) {
        // Embossed: a light copy one pixel down and right under the grey.
        pDC->SetTextColor(spGlobalData.clrBtnHilite);
        CRect rectShift = rectLabel;
        rectShift.OffsetRect(1, 1);
        pDC->DrawText(strLabel, rectShift, uiLabelFormat);
        if (!strAccel.IsEmpty()) {
            rectShift = rectAccel;
            rectShift.OffsetRect(1, 1);
            pDC->DrawText(strAccel, rectShift, uiLabelFormat | DT_RIGHT);
        }
        pDC->SetTextColor(spGlobalData.clrGrayedText);
    } else {
        pDC->SetTextColor(clrText);
    }
    pDC->DrawText(strLabel, rectLabel, uiLabelFormat);
    if (!strAccel.IsEmpty()) pDC->DrawText(strAccel, rectAccel, uiLabelFormat | DT_RIGHT);
}

int CSPToolbarMenuButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    // The image cell holds the image alone; a menu's arrow goes to the
    // line's end.
    const BOOL bArrow = m_bDrawDownArrow;
    // The arrow flag is cleared only while the base draws, then restored, so the base cell holds
    // no arrow.
    m_bDrawDownArrow = FALSE;
    const int nWidth = CSPToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    m_bDrawDownArrow = bArrow;
    // A plain command has no menu, so it gets no arrow or divider.
    if (m_nID != 0 && m_listCommands.IsEmpty()) return nWidth;
    // A menu: its arrow at the right end, a sunken divider before it.
    const CSize sizeGlyph = CSPMenuImages::Size();
    CRect rectArrow = rect;
    rectArrow.left = rectArrow.right - sizeGlyph.cx - 6;
    CSPMenuImages::Draw(pDC, CSPMenuImages::IdArowRight,
                        CPoint(rectArrow.left + (rectArrow.Width() - sizeGlyph.cx) / 2,
                               rectArrow.top + (rectArrow.Height() - sizeGlyph.cy) / 2),
                        bSelected ? CSPMenuImages::ImageWhite : CSPMenuImages::ImageBlack);
    // The divider is 2 pixels wide, ends one pixel before the arrow, and is inset 2 pixels top and
    // bottom.
    CRect rectDivider(rectArrow.left - 3, rect.top, rectArrow.left - 1, rect.bottom);
    rectDivider.DeflateRect(0, 2);
    pDC->Draw3dRect(rectDivider, spGlobalData.clrBtnShadow, spGlobalData.clrBtnHilite);
    return nWidth;
}
