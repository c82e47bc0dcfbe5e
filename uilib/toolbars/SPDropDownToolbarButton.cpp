// SPDropDownToolbarButton.cpp - the drop-down toolbar button, its
// alternatives bar and the frame that shows them.
#include "SPDropDownToolbarButton.h"
#include "afxsyscalls.h"

#include "SPMenuBar.h"
#include "SPMenuSounds.h"
#include "SPPopupMenuBar.h"
#include "SPToolbarMenuButton.h"
#include "SPTrackMouse.h"
#include "SPVisualManager.h"

IMPLEMENT_SERIAL(CSPDropDownToolBar, CSPToolBar, 1)
IMPLEMENT_SERIAL(CSPDropDownToolbarButton, CSPToolbarButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(CSPDropDownFrame, CMiniFrameWnd)

namespace {

// The press timer's id: one no library window uses for anything else.
const UINT_PTR SP_DROPDOWN_PRESS_TIMER_ID = 0xE1E6;
// The control id of the shown copy of the alternatives.
const UINT SP_DROPDOWN_BAR_ID = 59431;

}  // namespace

// Milliseconds a press must be held before the alternatives drop down, used by OnClick's timer.
UINT CSPDropDownToolbarButton::s_uiPressDelay = 500;
// The single button whose press timer is running. The timer callback reaches its button only
// through this pointer, so one press is pending at a time.
CSPDropDownToolbarButton* CSPDropDownToolbarButton::s_pButtonWithTimer = NULL;
// The window class is registered on the first Create and reused by every later frame.
CString CSPDropDownFrame::s_strClassName;

// =====================================================================================
// The alternatives bar

BEGIN_MESSAGE_MAP(CSPDropDownToolBar, CSPToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

BOOL CSPDropDownToolBar::LoadBitmap(UINT uiResID, UINT uiColdResID, UINT uiMenuResID, BOOL /*bLocked*/,
                                    UINT uiDisabledResID, UINT uiMenuDisabledResID) {
    // The lock argument is ignored: the alternatives bar always loads locked.
    return CSPToolBar::LoadBitmap(uiResID, uiColdResID, uiMenuResID, TRUE, uiDisabledResID, uiMenuDisabledResID);
}

// As in LoadBitmap, the bar is always loaded locked.
BOOL CSPDropDownToolBar::LoadToolBar(UINT uiResID, UINT uiColdResID, UINT uiMenuResID, BOOL /*bLocked*/,
                                     UINT uiDisabledResID, UINT uiMenuDisabledResID, UINT uiHotResID) {
    return CSPToolBar::LoadToolBar(uiResID, uiColdResID, uiMenuResID, TRUE, uiDisabledResID, uiMenuDisabledResID,
                                   uiHotResID);
}

// Makes this bar a view of source. The locked image sets and sizes are taken from source, and the
// source's button objects themselves are appended rather than copied. The shared buttons must
// therefore be released (ReleaseSharedButtons) before this bar goes.
void CSPDropDownToolBar::ShareFrom(CSPDropDownToolBar& source) {
    m_bLocked = TRUE;
    source.m_ImagesLocked.CopyTemplate(m_ImagesLocked);
    source.m_ColdImagesLocked.CopyTemplate(m_ColdImagesLocked);
    source.m_DisabledImagesLocked.CopyTemplate(m_DisabledImagesLocked);
    m_sizeButtonLocked = source.m_sizeButtonLocked;
    m_sizeImageLocked = source.m_sizeImageLocked;
    m_sizeCurButtonLocked = source.m_sizeCurButtonLocked;
    m_sizeCurImageLocked = source.m_sizeCurImageLocked;
    SetControlBarStyle(GetControlBarStyle() & ~CBRS_GRIPPER);
    // Commands from the copy go where the source's would: to its owner, or to its parent when it
    // has no owner.
    SetOwner(source.GetOwner() != NULL ? source.GetOwner() : source.GetParent());
    m_bTextLabels = source.m_bTextLabels;
    for (POSITION pos = source.m_Buttons.GetHeadPosition(); pos != NULL;) m_Buttons.AddTail(source.m_Buttons.GetNext(pos));
}

CSPDropDownFrame* CSPDropDownToolBar::GetDropDownFrame() const {
    return DYNAMIC_DOWNCAST(CSPDropDownFrame, GetParent());
}

// Null, disabled and id 0 or -1 buttons are refused. Otherwise the parent button adopts the
// command as its default, and the command is posted rather than sent, so it runs after the frame
// has been destroyed.
BOOL CSPDropDownToolBar::OnSendCommand(const CSPToolbarButton* pButton) {
    if (pButton == NULL || (pButton->m_nStyle & TBBS_DISABLED) || pButton->m_nID == 0 || pButton->m_nID == (UINT)-1)
        return FALSE;
    CSPDropDownFrame* pFrame = GetDropDownFrame();
    if (pFrame != NULL && pFrame->GetParentButton() != NULL) pFrame->GetParentButton()->SetDefaultCommand(pButton->m_nID);
    CWnd* pTarget = GetOwner() != NULL ? GetOwner() : GetParent();
    if (pTarget != NULL) pTarget->PostMessage(WM_COMMAND, pButton->m_nID);
    if (pFrame != NULL) pFrame->DestroyWindow();
    return TRUE;
}

void CSPDropDownToolBar::OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL bDisableIfNoHndler) {
    // The frame passed in is ignored; enabling is checked against the bar's own command target.
    // Nothing is updated when that target is not a frame.
    CFrameWnd* pTarget = DYNAMIC_DOWNCAST(CFrameWnd, GetCommandTarget());
    if (pTarget != NULL) CSPToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

void CSPDropDownToolBar::OnMouseMove(UINT /*nFlags*/, CPoint point) {
    // Outside a drop-down frame, moves are not handled at all.
    if (GetDropDownFrame() == NULL) return;
    // Leave tracking is requested once per entry. OnMouseLeave clears the flag, so the next move
    // asks again.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, GetSafeHwnd(), 0};
        m_bTracking = SPTrackMouse(&tme);
    }
    int iHit = HitTest(point);
    CSPToolbarButton* pHit = GetButton(iHit);
    // Separators, empty space and disabled items (unless the bar allows selecting them) count as
    // no item, -1.
    if (pHit == NULL || pHit->IsSeparator() || ((pHit->m_nStyle & TBBS_DISABLED) && !AllowSelectDisabled()))
        iHit = -1;
    // Only a change of item does work: the old item loses its pressed look, the new one gains it
    // and shows its prompt, and -1 clears the prompt.
    if (iHit == m_iPressed) return;
    if (CSPToolbarButton* pOld = GetButton(m_iPressed)) {
        pOld->m_nStyle &= ~TBBS_PRESSED;
        InvalidateButton(m_iPressed);
    }
    m_iPressed = iHit;
    if (CSPToolbarButton* pNew = GetButton(iHit)) {
        pNew->m_nStyle |= TBBS_PRESSED;
        InvalidateButton(iHit);
        ShowCommandMessageString(pNew->m_nID);
    } else {
        ShowCommandMessageString((UINT)-1);
    }
    // The bar is painted now, so the highlight follows the cursor at once.
    UpdateWindow();
    OnChangeHot(iHit);
}

LRESULT CSPDropDownToolBar::OnMouseLeave(WPARAM, LPARAM) {
    m_bTracking = FALSE;
    return 0;
}

void CSPDropDownToolBar::OnLButtonUp(UINT nFlags, CPoint point) {
    CSPDropDownFrame* pFrame = GetDropDownFrame();
    // In customise mode or outside a frame, the ordinary toolbar release applies.
    if (pFrame == NULL || g_bCustomizeMode) {
        CSPToolBar::OnLButtonUp(nFlags, point);
        return;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    // Because the copy holds capture, releases anywhere arrive here. A release outside the client
    // area closes the drop-down without a command.
    if (!rectClient.PtInRect(point)) {
        pFrame->DestroyWindow();
        return;
    }
    CSPToolbarButton* pButton = GetButton(HitTest(point));
    // The pressed look is cleared first, because the button object is shared with the source bar.
    if (pButton != NULL) pButton->m_nStyle &= ~TBBS_PRESSED;
    if (!OnSendCommand(pButton)) {
        // Nothing chosen (a separator, a disabled item): the choice stays open.
        if (::GetCapture() != GetSafeHwnd()) SetCapture();
    }
}

// =====================================================================================
// The button

CSPDropDownToolbarButton::CSPDropDownToolbarButton()
    : m_pToolBar(NULL),
      m_pPopupMenu(NULL),
      m_pWndParent(NULL),
      m_uiTimer(0),
      m_iSelectedImage(0),
      m_bInternalDraw(FALSE),
      m_bLocalUserButton(FALSE) {
    m_bLocked = TRUE;
}

CSPDropDownToolbarButton::CSPDropDownToolbarButton(LPCTSTR lpszName, CSPDropDownToolBar* pToolBar)
    : CSPDropDownToolbarButton() {
    m_strName = lpszName != NULL ? lpszName : _T("");
    m_pToolBar = pToolBar;
    // The look comes from the bar's first button. If that button is itself a drop-down button,
    // CopyFrom also takes its name and bar, so both are set again below.
    if (pToolBar != NULL && pToolBar->GetCount() > 0) CopyFrom(*pToolBar->GetButton(0));
    m_strName = lpszName != NULL ? lpszName : _T("");
    m_pToolBar = pToolBar;
    m_iSelectedImage = 0;
    m_bLocked = TRUE;
}

CSPDropDownToolbarButton::~CSPDropDownToolbarButton() {
    // The timer is stopped first, so OnPressTimer never reaches a destroyed button. The frame is
    // detached with SetButton(NULL) before its window is destroyed.
    KillPressTimer();
    if (m_pPopupMenu != NULL) {
        m_pPopupMenu->SetButton(NULL);
        if (::IsWindow(m_pPopupMenu->GetSafeHwnd())) m_pPopupMenu->DestroyWindow();
    }
}

void CSPDropDownToolbarButton::CopyFrom(const CSPToolbarButton& s) {
    CSPToolbarButton::CopyFrom(s);
    // Name, bar and image are copied only from another drop-down button; a plain source leaves
    // them as they were.
    const CSPDropDownToolbarButton* pSrc = s.IsKindOf(RUNTIME_CLASS(CSPDropDownToolbarButton)) ? (const CSPDropDownToolbarButton*)&s : NULL;
    if (pSrc == NULL) return;
    m_pToolBar = pSrc->m_pToolBar;
    m_strName = pSrc->m_strName;
    m_iSelectedImage = pSrc->m_iSelectedImage;
    m_bLocalUserButton = pSrc->m_bLocalUserButton;
}

// The image index counts the non-separator buttons before the match. Example: for a bar [A,
// separator, B, C] and C's command, the index is 2. A user button uses its own image, drawn from
// the user images, and a command not on the bar leaves image 0.
void CSPDropDownToolbarButton::SetDefaultCommand(UINT uiCmd) {
    m_nID = uiCmd;
    m_iSelectedImage = 0;
    m_bLocalUserButton = FALSE;
    if (m_pToolBar == NULL) return;
    int iImage = 0;
    for (int i = 0; i < m_pToolBar->GetCount(); i++) {
        CSPToolbarButton* pButton = m_pToolBar->GetButton(i);
        if (pButton->IsSeparator()) continue;
        if (pButton->m_nID == uiCmd) {
            m_bLocalUserButton = pButton->m_bUserButton;
            m_iSelectedImage = m_bLocalUserButton ? pButton->GetImage() : iImage;
            return;
        }
        iImage++;
    }
}

void CSPDropDownToolbarButton::Serialize(CArchive& ar) {
    CSPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The bar is stored by control id rather than by pointer; 0 means no bar.
        ar << (int)(m_pToolBar != NULL ? m_pToolBar->GetDlgCtrlID() : 0);
        ar << m_strName;
        ar << m_iSelectedImage;
        return;
    }
    int iBarID = 0;
    ar >> iBarID;
    ar >> m_strName;
    ar >> m_iSelectedImage;
    // The alternatives are the live drop-down bar with that id, if any.
    m_pToolBar = NULL;
    // Loading searches every live drop-down bar for that id. No match, or id 0, leaves m_pToolBar
    // NULL.
    for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL && iBarID != 0;) {
        CSPDropDownToolBar* pBar = DYNAMIC_DOWNCAST(CSPDropDownToolBar, g_lstAllToolbars.GetNext(pos));
        if (pBar != NULL && ::IsWindow(pBar->GetSafeHwnd()) && pBar->GetDlgCtrlID() == iBarID) {
            m_pToolBar = pBar;
            break;
        }
    }
    // The image index is recomputed from the found bar, replacing the one just read.
    SetDefaultCommand(m_nID);
}

// Under a new parent the button shows no text and is not a user button; its picture comes from the
// alternatives.
void CSPDropDownToolbarButton::OnChangeParentWnd(CWnd* pWndParent) {
    CSPToolbarButton::OnChangeParentWnd(pWndParent);
    m_pWndParent = pWndParent;
    m_bText = FALSE;
    m_strText.Empty();
    m_bUserButton = FALSE;
}

SIZE CSPDropDownToolbarButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) {
    // A button without a command takes the bar's first command the first time it is measured.
    if (m_nID == 0 && m_pToolBar != NULL && m_pToolBar->GetCount() > 0)
        SetDefaultCommand(m_pToolBar->GetButton(0)->m_nID);
    const int iImage = m_iImage;
    const BOOL bImage = m_bImage;
    // The selected alternative's image is measured, then the button's own image fields are
    // restored.
    m_iImage = m_iSelectedImage;
    m_bImage = TRUE;
    CSize size = CSPToolbarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    m_iImage = iImage;
    m_bImage = bImage;
    // Extra width is added for the arrow: 9 px with large icons, 4 otherwise.
    size.cx += CSPToolBar::IsLargeIcons() ? 9 : 4;
    return size;
}

void CSPDropDownToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CSPButtonImages* pImages, BOOL bHorz,
                                      BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                      BOOL bGrayDisabledButtons) {
    const BOOL bLarge = CSPToolBar::IsLargeIcons();
    if (m_pToolBar != NULL) {
        CRect rectImage = rect;
        // The image area stops short of the arrow strip.
        rectImage.right -= bLarge ? 8 : 4;
        const int iImage = m_iImage;
        const BOOL bImage = m_bImage;
        m_iImage = m_iSelectedImage;
        m_bImage = TRUE;
        m_bInternalDraw = TRUE;
        // A user button draws from the shared user images when they exist, and otherwise from the
        // bar's alternative images.
        CSPButtonImages* pAlternatives = m_bLocalUserButton && CSPToolBar::m_pUserImages != NULL
                                             ? CSPToolBar::m_pUserImages
                                             : m_pToolBar->GetAlternativeImages();
        // The bar is drawing with its own images: the alternatives' strip
        // takes the shared drawing context for this button only.
        CSize sizeImage = m_pToolBar->GetAlternativeImageSize();
        // Large icons double the image size; for example, 16x15 becomes 32x30.
        if (bLarge) sizeImage = CSize(sizeImage.cx * 2, sizeImage.cy * 2);
        CSPDrawState ds;
        // EndDraw runs only after a successful PrepareDraw. The base draw gets no border, because
        // the border is drawn below, after the arrow.
        const BOOL bPrepared = pAlternatives->PrepareDraw(ds, sizeImage);
        CSPToolbarButton::OnDraw(pDC, rectImage, pAlternatives, bHorz, bCustomizeMode, bHighlight, FALSE,
                                 bGrayDisabledButtons);
        if (bPrepared) pAlternatives->EndDraw(ds);
        m_bInternalDraw = FALSE;
        m_iImage = iImage;
        m_bImage = bImage;
    } else {
        CSPToolbarButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, FALSE, bGrayDisabledButtons);
    }

    // The arrow: a small right triangle in the lower right corner.
    const int a = bLarge ? 14 : 7, c = bLarge ? 7 : 4;
    // When pressed, the arrow moves 1 px down and right.
    const int p = (m_nStyle & TBBS_PRESSED) ? 1 : 0;
    const int r = rect.right, b = rect.bottom;
    // Example with small icons, a rect whose right is 40 and bottom is 22, not pressed: the points
    // are (32,19), (37,19) and (37,14), with the right angle at the lower right.
    POINT pts[3] = {{r - a + p - 1, b - c + p + 1}, {r - c + p + 1, b - c + p + 1}, {r - c + p + 1, b - a + p - 1}};
    CBrush brush(::GetSysColor(COLOR_3DDKSHADOW));
    {
        // Both selections are undone at the end of the block, while the brush still exists.
        CSelectObject selectBrush(pDC, &brush);
        CSelectObject selectPen(pDC->GetSafeHdc(), ::GetStockObject(NULL_PEN));
        pDC->Polygon(pts, 3);
    }

    if (bCustomizeMode || !HaveHotBorder() || !bDrawBorder) return;
    CSPVisualManager* pManager = CSPVisualManager::GetInstance();
    // While the frame is open, or the button is checked or pressed, the border looks pressed for a
    // command and highlighted otherwise.
    if (m_pPopupMenu != NULL || (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))) {
        const BOOL bCommand = m_nID != 0 && m_nID != (UINT)-1;
        pManager->OnDrawButtonBorder(pDC, this, rect,
                                     bCommand ? CSPVisualManager::ButtonsIsPressed
                                              : CSPVisualManager::ButtonsIsHighlighted);
    } else if (bHighlight && !(m_nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE | TBBS_DISABLED))) {
        pManager->OnDrawButtonBorder(pDC, this, rect, CSPVisualManager::ButtonsIsHighlighted);
    }
}

// m_uiTimer is still set at this point, so OnClick takes its held-press branch.
void CALLBACK CSPDropDownToolbarButton::OnPressTimer(HWND /*hwnd*/, UINT, UINT_PTR, DWORD) {
    CSPDropDownToolbarButton* pButton = s_pButtonWithTimer;
    if (pButton != NULL) pButton->OnClick(pButton->m_pWndParent, FALSE);
}

// The timer lives on the parent's window, so it is killed only while that window exists; the marks
// are cleared either way.
void CSPDropDownToolbarButton::KillPressTimer() {
    if (m_uiTimer != 0) {
        if (m_pWndParent != NULL && ::IsWindow(m_pWndParent->GetSafeHwnd()))
            ::KillTimer(m_pWndParent->GetSafeHwnd(), SP_DROPDOWN_PRESS_TIMER_ID);
        m_uiTimer = 0;
    }
    if (s_pButtonWithTimer == this) s_pButtonWithTimer = NULL;
}

// m_pPopupMenu is cleared before DestroyWindow, so the frame's OnDestroy cannot start a second
// close.
void CSPDropDownToolbarButton::CloseFrame() {
    if (m_pPopupMenu == NULL) return;
    CSPDropDownFrame* pFrame = m_pPopupMenu;
    m_pPopupMenu = NULL;
    if (::IsWindow(pFrame->GetSafeHwnd())) pFrame->DestroyWindow();
}

// On a menu bar the button is the bar's hot button while its drop-down is
// open; NULL clears it.
static void SetMenuBarHotButton(CWnd* pWnd, CSPToolbarButton* pButton) {
    CSPMenuBar* pMenuBar = DYNAMIC_DOWNCAST(CSPMenuBar, pWnd);
    if (pMenuBar != NULL && ::IsWindow(pMenuBar->GetSafeHwnd())) pMenuBar->SetHotButtonForMenu(pButton);
}

// The press has two phases. A first call starts the timer, and the timer (or a call while it runs)
// opens or closes the alternatives. The result is always FALSE.
BOOL CSPDropDownToolbarButton::OnClick(CWnd* pWnd, BOOL bDelay) {
    if (pWnd != NULL) m_pWndParent = pWnd;
    if (m_uiTimer != 0) {
        // The press was held long enough.
        KillPressTimer();
        if (m_pPopupMenu != NULL) {
            CloseFrame();
            SetMenuBarHotButton(m_pWndParent, NULL);
        } else {
            const BOOL bOnPopupBar = pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CSPPopupMenuBar));
            // A delayed click on a popup menu bar outside customise mode marks the button hot
            // without dropping the bar.
            if (!(bOnPopupBar && !g_bCustomizeMode && bDelay)) DropDownToolbar(pWnd);
            SetMenuBarHotButton(m_pWndParent, this);
        }
        if (m_pWndParent != NULL && ::IsWindow(m_pWndParent->GetSafeHwnd())) {
            CRect rect = Rect();
            m_pWndParent->InvalidateRect(rect);
        }
        return FALSE;
    }
    if (m_pWndParent == NULL || !::IsWindow(m_pWndParent->GetSafeHwnd())) return FALSE;
    KillPressTimer();
    // SetTimer's return, not the constant id, marks a running timer.
    m_uiTimer = ::SetTimer(m_pWndParent->GetSafeHwnd(), SP_DROPDOWN_PRESS_TIMER_ID, s_uiPressDelay, OnPressTimer);
    if (m_uiTimer != 0) s_pButtonWithTimer = this;
    return FALSE;
}

BOOL CSPDropDownToolbarButton::OnClickUp() {
    if (m_uiTimer != 0) {
        // Released early: the toolbar runs the current alternative.
        KillPressTimer();
        return FALSE;
    }
    // With no timer and no frame, TRUE is returned at once; an open frame is closed first.
    if (m_pPopupMenu == NULL) return TRUE;
    CloseFrame();
    SetMenuBarHotButton(m_pWndParent, NULL);
    return TRUE;
}

// The button area is repainted at once, so a pressed look left from the drop-down disappears.
void CSPDropDownToolbarButton::OnCancelMode() {
    if (m_pWndParent != NULL && ::IsWindow(m_pWndParent->GetSafeHwnd())) {
        CRect rect = Rect();
        m_pWndParent->InvalidateRect(rect);
        m_pWndParent->UpdateWindow();
    }
}

// The frame opens below the button, one pixel left of it, or to its right on a vertical bar.
// RecalcLayout keeps it on screen.
BOOL CSPDropDownToolbarButton::DropDownToolbar(CWnd* pWnd) {
    if (m_pToolBar == NULL || m_pPopupMenu != NULL) return FALSE;
    if (pWnd == NULL) pWnd = m_pWndParent;
    if (pWnd == NULL || !::IsWindow(pWnd->GetSafeHwnd())) return FALSE;
    CPoint pt(m_rect.left - 1, m_rect.bottom);
    CSPToolBar* pBar = DYNAMIC_DOWNCAST(CSPToolBar, pWnd);
    if (pBar != NULL && !pBar->IsHorizontal()) pt = CPoint(m_rect.right + 1, m_rect.top);
    pWnd->ClientToScreen(&pt);
    // The button is set before Create, because OnCreate and RecalcLayout read it to choose the
    // orientation and placement.
    CSPDropDownFrame* pFrame = new CSPDropDownFrame;
    pFrame->SetButton(this);
    m_pPopupMenu = pFrame;
    if (!pFrame->Create(pWnd, pt.x, pt.y, m_pToolBar)) {
        // The frame deletes itself with its window, and a refused one has
        // deleted itself already (PostNcDestroy).
        m_pPopupMenu = NULL;
        return FALSE;
    }
    return TRUE;
}

// The frame's OnDestroy calls this, so the button forgets the frame and loses its pressed look.
void CSPDropDownToolbarButton::OnFrameDestroyed() {
    m_pPopupMenu = NULL;
    m_nStyle &= ~TBBS_PRESSED;
}

// The customise list shows the name instead of the text, and the text is put back afterwards.
int CSPDropDownToolbarButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    const CString strText = m_strText;
    m_strText = m_strName;
    const int nWidth = CSPToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    m_strText = strText;
    return nWidth;
}

BOOL CSPDropDownToolbarButton::OnEnableContextMenuItems(CMenu* pPopup) {
    // Image and text choices are greyed, because the picture follows the chosen alternative.
    for (UINT uiCmd : {SP_IDC_IMAGE, SP_IDC_TEXT, SP_IDC_IMAGE_AND_TEXT, SP_IDC_APPEARANCE, SP_IDC_COPY_IMAGE})
        pPopup->EnableMenuItem(uiCmd, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

BOOL CSPDropDownToolbarButton::ExportToMenuButton(CSPToolbarMenuButton& menuButton) const {
    if (m_pToolBar == NULL || !CSPToolbarButton::ExportToMenuButton(menuButton)) return FALSE;
    CMenu menu;
    menu.CreatePopupMenu();
    // Each alternative becomes one string item and separators are kept. Ids 0 and -1 are skipped,
    // and an item without text gets its command's text.
    for (int i = 0; i < m_pToolBar->GetCount(); i++) {
        CSPToolbarButton* pButton = m_pToolBar->GetButton(i);
        if (pButton->IsSeparator()) {
            menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        if (pButton->m_nID == 0 || pButton->m_nID == (UINT)-1) continue;
        CString strText = pButton->m_strText;
        if (strText.IsEmpty()) strText = LoadCommandText(pButton->m_nID);
        menu.AppendMenu(MF_STRING, pButton->m_nID, strText);
    }
    // The menu button itself has no command and no image, and is labelled with the drop-down's
    // name.
    menuButton.m_nID = 0;
    menuButton.m_strText = m_strName;
    menuButton.SetImage(-1);
    menuButton.m_bImage = FALSE;
    menuButton.CreateFromMenu(menu.GetSafeHmenu());
    menu.DestroyMenu();
    return TRUE;
}

// =====================================================================================
// The frame

CPoint SPPlaceDropDown(const SPDropDownPlacement& p) {
    CPoint pt = p.pt;
    // Example: on a screen 1024 wide, a point at x 900 with width 200 moves to 1024-200-1 = 823
    // under a horizontal bar. Beside a vertical bar it opens left of the bar, at xBarLeft-200.
    if (pt.x + p.size.cx > p.sizeScreen.cx) {
        if (p.bVertBar)
            pt.x = p.xBarLeft - p.size.cx;
        else
            pt.x = p.sizeScreen.cx - p.size.cx - 1;
    }
    // Example: y 700, height 150, a 24 px button, screen 768 high. Since 850 exceeds 768, y
    // becomes 700-150-24-4 = 522, above the button. Without a button y is only kept from going
    // negative.
    if (pt.y + p.size.cy > p.sizeScreen.cy) {
        pt.y -= p.size.cy;
        if (p.bHasButton)
            pt.y -= p.nButtonHeight + 4;
        else if (pt.y < 0)
            pt.y = 0;
    }
    return pt;
}

BEGIN_MESSAGE_MAP(CSPDropDownFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSPDropDownFrame::CSPDropDownFrame() : m_pParentBtn(NULL), m_pWndOriginToolbar(NULL), m_x(0), m_y(0) {}

CSPDropDownFrame::~CSPDropDownFrame() {
    m_wndToolBar.ReleaseSharedButtons();
    if (m_wndToolBar.GetSafeHwnd() != NULL) m_wndToolBar.DestroyWindow();
}

BOOL CSPDropDownFrame::Create(CWnd* pWndParent, int x, int y, CSPDropDownToolBar* pWndOriginToolbar) {
    SPPlayMenuSound(SP_SOUND_MENU_POPUP);
    // CS_SAVEBITS lets Windows restore what lay under the frame when it closes.
    if (s_strClassName.IsEmpty())
        s_strClassName =
            AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    m_pWndOriginToolbar = pWndOriginToolbar;
    if (x == -1 && y == -1) {
        CPoint pt(0, 0);
        if (pWndParent != NULL) pWndParent->ClientToScreen(&pt);
        // Without a parent, (-1, -1) becomes the screen origin.
        x = pWndParent != NULL ? pt.x + 5 : 0;
        y = pWndParent != NULL ? pt.y + 5 : 0;
    }
    m_x = x;
    m_y = y;
    CWnd* pOwner = NULL;
    // The owner is the parent's owner, else the parent's parent, else the parent itself.
    if (pWndParent != NULL) {
        pOwner = pWndParent->GetOwner();
        if (pOwner == NULL) pOwner = pWndParent->GetParent();
        if (pOwner == NULL) pOwner = pWndParent;
    }
    // The window is created at zero size at (x, y); OnCreate sizes and places it through
    // RecalcLayout.
    if (!CMiniFrameWnd::CreateEx(0, s_strClassName, m_strCaption, WS_POPUP, CRect(x, y, x, y), pOwner)) return FALSE;
    // The frame is shown on top without activation, so focus stays where it was.
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

int CSPDropDownFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Without an origin bar creation fails, and Create returns FALSE.
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1 || m_pWndOriginToolbar == NULL) return -1;
    CSPToolBar* pButtonBar = m_pParentBtn != NULL ? DYNAMIC_DOWNCAST(CSPToolBar, m_pParentBtn->GetParentWnd()) : NULL;
    const BOOL bHorzButtonBar = pButtonBar == NULL || pButtonBar->IsHorizontal();
    // Across the button's bar: a vertical list under a horizontal bar.
    const DWORD dwStyle = bHorzButtonBar ? 0x50005000 : 0x5000A000;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, dwStyle, CRect(1, 1, 1, 1), SP_DROPDOWN_BAR_ID)) return -1;
    m_wndToolBar.ShareFrom(*m_pWndOriginToolbar);
    RecalcLayout();
    ::ReleaseCapture();
    // The copy takes capture, so its OnLButtonUp sees releases anywhere and can close the frame on
    // one outside.
    m_wndToolBar.SetCapture();
    return 0;
}

void CSPDropDownFrame::RecalcLayout(BOOL /*bNotify*/) {
    if (GetSafeHwnd() == NULL || m_wndToolBar.GetSafeHwnd() == NULL) return;
    CSPToolBar* pButtonBar = m_pParentBtn != NULL ? DYNAMIC_DOWNCAST(CSPToolBar, m_pParentBtn->GetParentWnd()) : NULL;
    const BOOL bHorzButtonBar = pButtonBar == NULL || pButtonBar->IsHorizontal();
    SPDropDownPlacement p;
    p.pt = CPoint(m_x, m_y);
    // The frame is the bar's size plus a margin; OnSize insets the bar 2 px on each side.
    p.size = m_wndToolBar.CalcSize(bHorzButtonBar) + CSize(6, 6);
    p.sizeScreen = CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    p.bVertBar = !bHorzButtonBar;
    // xBarLeft is set only when there is a button bar, and is used for a vertical bar.
    if (pButtonBar != NULL) {
        CRect rectBar;
        pButtonBar->GetWindowRect(rectBar);
        p.xBarLeft = rectBar.left;
    }
    p.bHasButton = m_pParentBtn != NULL;
    if (m_pParentBtn != NULL) p.nButtonHeight = m_pParentBtn->Rect().Height();
    const CPoint pt = SPPlaceDropDown(p);
    SetWindowPos(NULL, pt.x, pt.y, p.size.cx, p.size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSPDropDownFrame::OnSize(UINT nType, int cx, int cy) {
    CMiniFrameWnd::OnSize(nType, cx, cy);
    // The bar sits 2 px inside the two 1 px edges that OnPaint draws.
    if (m_wndToolBar.GetSafeHwnd() != NULL)
        m_wndToolBar.SetWindowPos(NULL, 2, 2, cx - 4, cy - 4, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSPDropDownFrame::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(rect);
    dc.Draw3dRect(rect, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    rect.DeflateRect(1, 1);
    dc.Draw3dRect(rect, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
}

BOOL CSPDropDownFrame::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    GetClientRect(rect);
    pDC->FillSolidRect(rect, ::GetSysColor(COLOR_3DFACE));
    return TRUE;
}

// Clicks never activate the frame, so the window with focus keeps it while an alternative is
// chosen.
int CSPDropDownFrame::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CSPDropDownFrame::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
    CMiniFrameWnd::OnActivateApp(bActive, dwThreadID);
    // Switching to another application closes the drop-down, except in customise mode.
    if (!bActive && !g_bCustomizeMode) PostMessage(WM_CLOSE);
}

void CSPDropDownFrame::OnDestroy() {
    CSPDropDownToolbarButton* pButton = m_pParentBtn;
    if (pButton != NULL) {
        // The button's state is reset before the synthetic release below reaches its bar.
        pButton->OnFrameDestroyed();
        // The bar of the button ends its press where the cursor is.
        CWnd* pBar = pButton->GetParentWnd();
        if (pBar != NULL && ::IsWindow(pBar->GetSafeHwnd())) {
            CPoint pt;
            AfxGetSystemCalls().pfnGetCursorPos(&pt);
            pBar->ScreenToClient(&pt);
            // A release at the cursor's client position lets the button's bar finish the press
            // begun on the button.
            pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        }
    }
    // Capture is released only if the copy still holds it.
    if (::GetCapture() == m_wndToolBar.GetSafeHwnd()) ::ReleaseCapture();
    m_wndToolBar.ReleaseSharedButtons();
    CMiniFrameWnd::OnDestroy();
}

void CSPDropDownFrame::PostNcDestroy() {
    // The button area is repainted before the frame object is deleted along with its window.
    if (m_pParentBtn != NULL) m_pParentBtn->OnCancelMode();
    delete this;
}
