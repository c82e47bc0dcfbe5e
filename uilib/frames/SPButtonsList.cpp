// SPButtonsList.cpp - the grid of button images.
#include "SPButtonsList.h"

#include "afxole.h"

#include "SPButtonImages.h"
#include "SPGlobalData.h"
#include "SPToolBar.h"
#include "SPToolbarButton.h"

// Lays out a list of toolbar button objects as rows of image cells inside an owner-drawn button,
// draws them through an image collection, and lets the user pick one with the mouse, the arrow,
// Home and End keys, or by giving the control focus. Each change of selection reaches the parent
// as a BN_CLICKED command. RebuildLocations stores every cell rectangle in unscrolled coordinates
// and sizes a vertical scroll bar that is created on first need. ScreenRect subtracts
// m_iScrollOffset, so drawing, hit testing and invalidation agree on where a cell is. SetImages
// sets the cell size and empties the list, so it has to come before the buttons are added.
IMPLEMENT_DYNAMIC(CSPButtonsList, CButton)

BEGIN_MESSAGE_MAP(CSPButtonsList, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
// Space between the cells and round the grid.
const int nCellGap = 4;
const int nMarginX = 4;
const int nMarginY = 5;
// Child-window ID of the scroll bar that RebuildLocations creates.
const UINT nScrollBarId = 1;
}  // namespace


// The list grows in blocks of 10 nodes. Nothing is selected, scrolled or laid out until buttons
// arrive and the window exists.
CSPButtonsList::CSPButtonsList()
    : m_Buttons(10),
      m_pImages(NULL),
      m_sizeButton(0, 0),
      m_bInited(FALSE),
      m_bHasFocus(FALSE),
      m_pSelButton(NULL),
      m_iScrollOffset(0),
      m_iScrollTotal(0),
      m_iScrollPage(0),
      m_bEnableDragFromList(FALSE) {}

CSPButtonsList::~CSPButtonsList() {}

void CSPButtonsList::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    // With the owner-draw style, the whole control is painted by DrawItem instead of as a push
    // button.
    ModifyStyle(0, BS_OWNERDRAW);
}

CScrollBar* CSPButtonsList::GetScrollBarCtrl(int nBar) const {
    // Lets the framework find the scroll-bar child; this is NULL for the horizontal bar and before
    // RebuildLocations has created the vertical one.
    if (nBar != SB_VERT || m_wndScrollBar.GetSafeHwnd() == NULL) return NULL;
    return const_cast<CScrollBar*>(&m_wndScrollBar);
}

CSPToolbarButton* CSPButtonsList::GetButton(int iIndex) const {
    if (iIndex < 0 || iIndex >= GetCount()) return NULL;
    // FindIndex walks the list from its head, so an index lookup takes time in proportion to the
    // index.
    POSITION pos = m_Buttons.FindIndex(iIndex);
    return pos != NULL ? (CSPToolbarButton*)m_Buttons.GetAt(pos) : NULL;
}

void CSPButtonsList::SetImages(CSPButtonImages* pImages) {
    m_pImages = pImages;
    if (m_pImages != NULL) {
        const CSize sizeImage = m_pImages->GetImageSize();
        // For example, 16 by 15 images give 22 by 22 cells, and RowStep is then 27.
        m_sizeButton = CSize(sizeImage.cx + 6, sizeImage.cy + 7);
    } else {
        m_sizeButton = CSize(0, 0);
    }
    // Buttons already in the list were sized for the old images, so they are dropped.
    RemoveButtons();
}

void CSPButtonsList::AddButton(CSPToolbarButton* pButton) {
    if (pButton == NULL) return;
    m_Buttons.AddTail(pButton);
    pButton->OnChangeParentWnd(this);
    // A hosted control would take the input meant for the grid.
    HWND hwndHosted = pButton->GetHwnd();
    if (hwndHosted != NULL) ::EnableWindow(hwndHosted, FALSE);
    // Layout runs again after every add. Before the window exists it returns at once and leaves
    // m_bInited FALSE.
    RebuildLocations();
}

void CSPButtonsList::RemoveButtons() {
    // The selection is cleared first so that no pointer to a departing button survives.
    SelectButton((CSPToolbarButton*)NULL);
    while (!m_Buttons.IsEmpty()) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.RemoveHead();
        // Detaches the button from this window; the button object itself is not deleted.
        pButton->OnChangeParentWnd(NULL);
    }
    m_iScrollOffset = 0;
    m_iScrollTotal = 0;
    m_iScrollPage = 0;
    if (m_wndScrollBar.GetSafeHwnd() != NULL) {
        m_wndScrollBar.EnableScrollBar(ESB_DISABLE_BOTH);
        m_wndScrollBar.SetScrollRange(0, 0);
    }
}

// The cells hold unscrolled coordinates: a layout run while scrolled lays
// them out from the grid's top all the same, and only drawing and hit
// testing apply the scroll position.
void CSPButtonsList::RebuildLocations() {
    if (GetSafeHwnd() == NULL || m_Buttons.IsEmpty()) return;
    CRect rectClient;
    GetClientRect(rectClient);
    CRect rectArea = rectClient;
    // The width of a scroll bar plus one pixel is always kept free on the right, whether the bar
    // is shown or not.
    rectArea.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    rectArea.DeflateRect(nMarginX, nMarginY);

    int x = rectArea.left;
    int y = rectArea.top;
    BOOL bFirstInRow = TRUE;
    CClientDC dc(this);
    CSPToolbarButton* pLast = NULL;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        // Each button gives its own width; the cell height is always m_sizeButton.cy.
        CSize size = pButton->OnCalculateSize(&dc, m_sizeButton, TRUE);
        if (x + size.cx > rectArea.right) {
            // bFirstInRow is cleared after the first button and never set again, so only the
            // list's first button is widened to the whole area width; any later button that
            // overflows wraps to a new row.
            if (!bFirstInRow) {
                y += size.cy + nMarginY;
                x = rectArea.left;
            } else {
                size.cx = rectArea.Width();
            }
        }
        const CRect rect(x, y, x + size.cx, y + m_sizeButton.cy);
        // SetRect and OnMove run only when the rectangle really changed, so hosted controls are
        // moved only when needed.
        if (rect != pButton->Rect()) {
            pButton->SetRect(rect);
            pButton->OnMove();
        }
        x += size.cx + nCellGap;
        bFirstInRow = FALSE;
        pLast = pButton;
    }

    const int nStep = RowStep();
    // Counts the rows that fit in the area; for example, a height of 200 and a step of 27 give 7.
    m_iScrollPage = nStep > 0 ? rectArea.Height() / nStep : 0;
    // Counts the rows below the page from the last cell's bottom. For example, a bottom of 300
    // gives 300/27 = 11 rows, minus 7, so 4 hidden rows and a scroll total of 108 pixels.
    const int nHidden = pLast != NULL && nStep > 0 ? pLast->Rect().bottom / nStep - m_iScrollPage : 0;
    if (nHidden > 0) {
        if (m_wndScrollBar.GetSafeHwnd() == NULL) {
            CRect rectBar = rectClient;
            rectBar.DeflateRect(1, 1);
            rectBar.left = rectBar.right - ::GetSystemMetrics(SM_CXVSCROLL) - 1;
            // The bar sits along the right edge, inset by one pixel. Once created it is only
            // enabled or disabled, never destroyed.
            m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rectBar, this, nScrollBarId);
        }
        m_iScrollTotal = nStep * nHidden;
        if (m_wndScrollBar.GetSafeHwnd() != NULL) {
            m_wndScrollBar.EnableScrollBar(ESB_ENABLE_BOTH);
            m_wndScrollBar.SetScrollRange(0, m_iScrollTotal);
        }
    } else {
        m_iScrollTotal = 0;
        if (m_wndScrollBar.GetSafeHwnd() != NULL) {
            m_wndScrollBar.SetScrollRange(0, 0);
            m_wndScrollBar.EnableScrollBar(ESB_DISABLE_BOTH);
        }
    }
    // When the range shrinks, the offset is pulled back within it.
    if (m_iScrollOffset > m_iScrollTotal) ScrollTo(m_iScrollTotal);
    m_bInited = TRUE;
}

CRect CSPButtonsList::ScreenRect(const CSPToolbarButton* pButton) const {
    CRect rect = pButton->Rect();
    rect.OffsetRect(0, -m_iScrollOffset);
    return rect;
}

CSPToolbarButton* CSPButtonsList::HitTest(CPoint point) const {
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        // Returns the first cell in list order under the point, or NULL for a point in a gap.
        if (ScreenRect(pButton).PtInRect(point)) return pButton;
    }
    return NULL;
}

void CSPButtonsList::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (m_pImages == NULL) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const CRect rectItem = lpDIS->rcItem;
    // Catches the case where every earlier layout ran before the window existed.
    if (!m_bInited) RebuildLocations();

    CSPDrawState ds;
    // PrepareDraw is paired with EndDraw below. If it fails, nothing is drawn, not even the outer
    // frame.
    if (!m_pImages->PrepareDraw(ds)) return;
    const BOOL bEnabled = IsWindowEnabled();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        CRect rect = ScreenRect(pButton);
        // Cells lie top to bottom in list order, so the first cell that starts below the item
        // rectangle ends the loop.
        if (rect.top >= rectItem.bottom) break;
        if (rect.bottom <= rectItem.top) continue;

        const UINT nSaveStyle = pButton->m_nStyle;
        // The disabled look is forced for this one draw, and the button's own style is restored
        // right after.
        if (!bEnabled) pButton->m_nStyle |= TBBS_DISABLED;
        pButton->OnDraw(pDC, rect, m_pImages, TRUE, FALSE, FALSE, TRUE, TRUE);
        pButton->m_nStyle = nSaveStyle;

        if (pButton == m_pSelButton && bEnabled) {
            // Cells with a hosted control get a frame 2 pixels taller at top and bottom.
            if (pButton->GetHwnd() != NULL) rect.InflateRect(0, 2);
            if (m_bHasFocus) {
                pDC->Draw3dRect(rect, spGlobalData.clrBtnShadow, spGlobalData.clrBtnHilite);
            } else {
                pDC->DrawFocusRect(rect);
                rect.DeflateRect(1, 1);
                pDC->DrawFocusRect(rect);
            }
        }
    }
    m_pImages->EndDraw(ds);
    // The frame round the whole control is drawn last, over the cells.
    pDC->Draw3dRect(rectItem, spGlobalData.clrBtnShadow, spGlobalData.clrBtnHilite);
}

BOOL CSPButtonsList::OnEraseBkgnd(CDC* pDC) {
    CRect rectClient;
    GetClientRect(rectClient);
    pDC->FillRect(rectClient, &spGlobalData.brBtnFace);
    // Returning TRUE marks the background as erased, so the face colour is not painted over again.
    return TRUE;
}

void CSPButtonsList::InvalidateCell(const CSPToolbarButton* pButton) {
    if (pButton == NULL || GetSafeHwnd() == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    CRect rect = ScreenRect(pButton);
    // Grows the area by 2 pixels to cover the selection frame, which reaches outside the cell for
    // hosted controls.
    rect.InflateRect(2, 2);
    rect.IntersectRect(rect, rectClient);
    InvalidateRect(rect);
}

void CSPButtonsList::ScrollTo(int iPos) {
    // Clamps the position to between 0 and m_iScrollTotal. It does not repaint; callers
    // invalidate.
    if (iPos > m_iScrollTotal) iPos = m_iScrollTotal;
    if (iPos < 0) iPos = 0;
    if (iPos == m_iScrollOffset) return;
    m_iScrollOffset = iPos;
    if (m_wndScrollBar.GetSafeHwnd() != NULL) m_wndScrollBar.SetScrollPos(m_iScrollOffset);
}

void CSPButtonsList::SelectButton(CSPToolbarButton* pButton) {
    if (pButton == m_pSelButton) {
        // Picking the current cell again only repaints it and sends no notification.
        InvalidateCell(pButton);
        return;
    }
    CSPToolbarButton* pOld = m_pSelButton;
    m_pSelButton = pButton;
    // Without a window, only the pointer is stored.
    if (GetSafeHwnd() == NULL) return;
    InvalidateCell(pOld);
    InvalidateCell(pButton);
    if (pButton != NULL) {
        CRect rectClient;
        GetClientRect(rectClient);
        const CRect rect = ScreenRect(pButton);
        if (rect.top >= rectClient.bottom || rect.bottom <= rectClient.top) {
            // A cell wholly off screen is scrolled until its bottom meets the client bottom. For
            // example, a bottom of 300 in a client 200 high gives an offset of 100, which is not
            // rounded to a row.
            ScrollTo(pButton->Rect().bottom - rectClient.Height());
            Invalidate();
        }
    }
    UpdateWindow();
    CWnd* pParent = GetParent();
    // The parent is told synchronously, after the repaint, on every change, including a clear to
    // NULL.
    if (pParent != NULL) pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), (LPARAM)m_hWnd);
}

BOOL CSPButtonsList::SelectButton(int iImage) {
    if (iImage < 0) {
        SelectButton((CSPToolbarButton*)NULL);
        return TRUE;
    }
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        // A user-image button is matched by its user image, any other button by its command image.
        // The first match in list order wins.
        const int iShown = pButton->m_bUserButton ? pButton->m_iUserImage : pButton->m_iImage;
        if (iShown == iImage) {
            SelectButton(pButton);
            return TRUE;
        }
    }
    return FALSE;
}

// No push-button handling: the click picks a cell.
void CSPButtonsList::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
    // Taking focus can select the first cell through OnSetFocus. The hit cell then replaces it, or
    // NULL does for a click between cells.
    SetFocus();
    CSPToolbarButton* pButton = HitTest(point);
    SelectButton(pButton);
    if (pButton == NULL || !m_bEnableDragFromList) return;

    COleDataSource source;
    // The flag is set only while PrepareDraw... while PrepareDrag builds the data. No drag starts
    // if the button supplies no data, and the drop's result is ignored.
    pButton->m_bDragFromCollection = TRUE;
    const BOOL bData = pButton->PrepareDrag(source);
    pButton->m_bDragFromCollection = FALSE;
    if (!bData) return;
    source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
}

// Asks for the arrow keys so that the dialog does not use them to move focus.
UINT CSPButtonsList::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CSPButtonsList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_Buttons.IsEmpty()) {
        CButton::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Find searches the list from its head.
    POSITION posSel = m_pSelButton != NULL ? m_Buttons.Find(m_pSelButton) : NULL;
    switch (nChar) {
    case VK_HOME:
        SelectButton((CSPToolbarButton*)m_Buttons.GetHead());
        return;
    case VK_END:
        SelectButton((CSPToolbarButton*)m_Buttons.GetTail());
        return;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (posSel == NULL) {
            SelectButton((CSPToolbarButton*)m_Buttons.GetHead());
            return;
        }
        // All four arrows step one cell in list order, not one row. At either end the position
        // becomes NULL and the selection stays.
        if (nChar == VK_LEFT || nChar == VK_UP)
            m_Buttons.GetPrev(posSel);
        else
            m_Buttons.GetNext(posSel);
        if (posSel != NULL) SelectButton((CSPToolbarButton*)m_Buttons.GetAt(posSel));
        return;
    }
    }
    CButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSPButtonsList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int nStep = RowStep();
    int iPos = m_iScrollOffset;
    switch (nSBCode) {
    case SB_LINEUP:
        iPos -= nStep;
        break;
    case SB_LINEDOWN:
        iPos += nStep;
        break;
    case SB_PAGEUP:
        iPos -= nStep * m_iScrollPage;
        break;
    case SB_PAGEDOWN:
        iPos += nStep * m_iScrollPage;
        break;
    case SB_THUMBPOSITION:
        // Rounds the thumb position to the nearest row; for example, nPos 40 with a step of 27
        // gives (40+13)/27 = 1, so 27. Thumb tracking falls to the default case, so the cells move
        // only when the thumb is released.
        iPos = nStep > 0 ? (((int)nPos + nStep / 2) / nStep) * nStep : (int)nPos;
        break;
    case SB_TOP:
        iPos = 0;
        break;
    case SB_BOTTOM:
        iPos = m_iScrollTotal;
        break;
    default:
        return;
    }
    (void)pScrollBar;
    if (iPos > m_iScrollTotal) iPos = m_iScrollTotal;
    if (iPos < 0) iPos = 0;
    if (iPos == m_iScrollOffset) return;
    ScrollTo(iPos);
    CRect rect;
    GetClientRect(rect);
    // Repaints only the cell area, leaving out the scroll bar and the one-pixel border.
    rect.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 2;
    rect.DeflateRect(1, 1);
    InvalidateRect(rect);
}

void CSPButtonsList::OnSetFocus(CWnd* pOldWnd) {
    CButton::OnSetFocus(pOldWnd);
    m_bHasFocus = TRUE;
    // Gaining focus selects the first cell when none is selected, which notifies the parent.
    // Otherwise it only repaints the selection, whose frame style depends on focus.
    if (m_pSelButton == NULL && !m_Buttons.IsEmpty())
        SelectButton((CSPToolbarButton*)m_Buttons.GetHead());
    else
        InvalidateCell(m_pSelButton);
}

void CSPButtonsList::OnKillFocus(CWnd* pNewWnd) {
    CButton::OnKillFocus(pNewWnd);
    m_bHasFocus = FALSE;
    InvalidateCell(m_pSelButton);
}

void CSPButtonsList::OnEnable(BOOL bEnable) {
    CButton::OnEnable(bEnable);
    // The disabled look and the selection frame both depend on the enabled state.
    Invalidate();
}

void CSPButtonsList::OnSize(UINT nType, int cx, int cy) {
    CButton::OnSize(nType, cx, cy);
    RebuildLocations();
}

// The images come again from where they were loaded, in the new colours;
// images added or edited since would be lost, so a changed collection keeps
// its colours instead.
void CSPButtonsList::OnSysColorChange() {
    CButton::OnSysColorChange();
    if (m_pImages != NULL && !m_pImages->m_bModified) m_pImages->Reload();
    Invalidate();
}

HBRUSH CSPButtonsList::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Colour requests from a hosted control, or from any child of one, go to the button that hosts
    // it. The first brush that is not NULL wins; otherwise the default handling answers.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL && pWnd != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        HWND hwndHosted = pButton->GetHwnd();
        if (hwndHosted != NULL && (hwndHosted == pWnd->GetSafeHwnd() || ::IsChild(hwndHosted, pWnd->GetSafeHwnd()))) {
            HBRUSH hbr = pButton->OnCtlColor(pDC, nCtlColor);
            if (hbr != NULL) return hbr;
        }
    }
    return CButton::OnCtlColor(pDC, pWnd, nCtlColor);
}
