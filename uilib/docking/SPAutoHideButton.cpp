// SPAutoHideButton.cpp - one pinned-away pane's button: its size, drawing
// and the pane's slide.
#include "SPAutoHideButton.h"
#include <algorithm>
using std::max;
using std::min;
#include "SPAutoHideToolBar.h"
#include "SPDockingControlBar.h"
#include "SPDockingUtils.h"
#include "SPGlobalData.h"

IMPLEMENT_DYNCREATE(CSPAutoHideButton, CObject)

int CSPAutoHideButton::m_nBorderSize = 2;
// These pixel sizes are shared by every button. GetSize and OnDraw use the border and margin; only
// GetSize uses the text margin and the no-icon padding.
int CSPAutoHideButton::m_nMarginSize = 1;
int CSPAutoHideButton::m_nTextMargin = 10;
int CSPAutoHideButton::m_nTextSizeNoIcon = 20;

CSPAutoHideButton::CSPAutoHideButton()
    : m_rect(0, 0, 0, 0),
      m_bIsActive(FALSE),
      m_dwAlignment(0),
      m_bHighlighted(FALSE),
      m_pParentBar(NULL),
      m_pAutoHideWindow(NULL) {}

CSPAutoHideButton::~CSPAutoHideButton() {}

BOOL CSPAutoHideButton::Create(CSPAutoHideToolBar* pParentBar, CSPDockingControlBar* pAutoHideWnd,
                               DWORD dwAlignment) {
    m_pParentBar = pParentBar;
    m_pAutoHideWindow = pAutoHideWnd;
    // Only the alignment bits are kept, so OnDraw's switch on exact CBRS_ALIGN values can match.
    m_dwAlignment = dwAlignment & CBRS_ALIGN_ANY;
    // The pane learns its toolbar and button, tying the two together both ways.
    if (pAutoHideWnd != NULL) pAutoHideWnd->SetAutoHideParents(pParentBar, this);
    // The rectangle starts at the origin; the toolbar's LayoutButtons later moves it into place.
    m_rect = CRect(CPoint(0, 0), GetSize());
    // New buttons start highlighted, the flag the toolbar tests for drawing, hit testing and
    // counting visible buttons.
    m_bHighlighted = TRUE;
    return TRUE;
}

CSize CSPAutoHideButton::GetSize() const {
    const BOOL bHorz = IsHorizontal();
    // Both axes start at border plus two margins; with no pane that is the whole size, 4x4 with
    // the default statics.
    int cx = m_nBorderSize + 2 * m_nMarginSize;
    int cy = cx;
    if (m_pAutoHideWindow == NULL) return CSize(cx, cy);

    // The text runs along the button: its first value is its length.
    CSize sizeText(0, 0);
    CString strText;
    if (m_pAutoHideWindow->GetSafeHwnd() != NULL) m_pAutoHideWindow->GetWindowText(strText);
    if (m_pParentBar->GetSafeHwnd() != NULL) {
        CWindowDC dc(m_pParentBar);
        // Vertical buttons measure in the vertical font, so the extent's cx is still the length
        // along the button and cy its thickness.
        CSelectObject selectFont(&dc, bHorz ? &spGlobalData.fontRegular : &spGlobalData.fontVert);
        sizeText = dc.GetTextExtent(strText);
    }
    // A toolbar whose row index is 0 drops the text length, so its buttons show only the icon;
    // SetRecentRowIndex decides which toolbar in a row keeps its text.
    if (m_pParentBar == NULL || m_pParentBar->GetRecentRowIndex() == 0) sizeText.cx = 0;

    HICON hIcon = m_pAutoHideWindow->GetSafeHwnd() != NULL ? m_pAutoHideWindow->GetBarIcon(FALSE) : NULL;
    CSize sizeIcon(0, 0);
    int nExtra = 0;
    if (hIcon != NULL) {
        sizeIcon = spGlobalData.sizeSmallIcon;
        // With an icon and text, a horizontal button with a 16x16 icon and 50x13 text gets cx = 4
        // + 50 + (10 + 16) + 16 = 96 and cy = 4 + 16 = 20; with the icon only, the gap is border
        // plus 1.
        nExtra = sizeText.cx > 0 ? m_nTextMargin + (bHorz ? sizeIcon.cx : sizeIcon.cy) : m_nBorderSize + 1;
    } else {
        // Without an icon a fixed 20 plus the border replaces the icon and its gap: 50-pixel text
        // gives cx = 4 + 50 + 22 = 76.
        nExtra = m_nTextSizeNoIcon + m_nBorderSize;
    }
    if (bHorz) {
        cx += sizeText.cx + nExtra + sizeIcon.cx;
        cy += max(sizeIcon.cy, sizeText.cy);
    } else {
        cx += max(sizeIcon.cx, sizeText.cy);
        cy += sizeText.cx + sizeIcon.cy + nExtra;
    }
    return CSize(cx, cy);
}

// Move shifts the rectangle along the toolbar's axis only, by nOffset pixels.
void CSPAutoHideButton::Move(int nOffset) {
    if (IsHorizontal())
        m_rect.OffsetRect(nOffset, 0);
    else
        m_rect.OffsetRect(0, nOffset);
}

void CSPAutoHideButton::ShowAttachedWindow(BOOL bShow) {
    if (m_pAutoHideWindow->GetSafeHwnd() == NULL) return;
    const BOOL bVisible = m_pAutoHideWindow->IsWindowVisible();
    // Slide is called only when the visibility actually changes, so repeated calls do not slide
    // the pane again.
    if ((bShow && !bVisible) || (!bShow && bVisible)) m_pAutoHideWindow->Slide(bShow, TRUE);
    // The BOOL serves as the row index: showing passes 1 and makes this toolbar the one with text
    // in its row, while hiding passes 0.
    if (m_pParentBar->GetSafeHwnd() != NULL) m_pParentBar->SetRecentRowIndex(bShow);
}

void CSPAutoHideButton::UnSetAutoHideMode(CSPDockingControlBar* pFirstBarInGroup) {
    if (m_pAutoHideWindow != NULL) m_pAutoHideWindow->UnSetAutoHideMode(pFirstBarInGroup);
}

void CSPAutoHideButton::OnFillBackground(CDC* pDC, CRect rect) { pDC->FillRect(rect, &spGlobalData.brBtnFace); }

void CSPAutoHideButton::OnDrawBorder(CDC* pDC, CRect rectBounds, CRect rectBorderSize) {
    const COLORREF clrOld = pDC->GetTextColor();
    const COLORREF clr = spGlobalData.clrBtnShadow;
    if (rectBorderSize.left > 0)
        pDC->FillSolidRect(rectBounds.left, rectBounds.top, rectBorderSize.left, rectBounds.Height(), clr);
    if (rectBorderSize.top > 0)
        pDC->FillSolidRect(rectBounds.left, rectBounds.top, rectBounds.Width(), rectBorderSize.top, clr);
    if (rectBorderSize.right > 0)
        pDC->FillSolidRect(rectBounds.right - rectBorderSize.right, rectBounds.top, rectBorderSize.right,
                           rectBounds.Height(), clr);
    if (rectBorderSize.bottom > 0)
        pDC->FillSolidRect(rectBounds.left, rectBounds.bottom - rectBorderSize.bottom, rectBounds.Width(),
                           rectBorderSize.bottom, clr);
    pDC->SetTextColor(clrOld);
}

void CSPAutoHideButton::OnDraw(CDC* pDC) {
    CRect rect = m_rect;
    OnFillBackground(pDC, rect);
    // The button's open side faces the frame's client area; the border
    // runs round the other three, turned to the button's side.
    CRect rectBorder(m_nBorderSize, 0, m_nBorderSize, m_nBorderSize);
    // The default (bottom) pattern has left, right and bottom edges and no top; the other sides
    // rotate that pattern so the open edge faces the client area.
    switch (m_dwAlignment) {
    case CBRS_ALIGN_TOP: CSPDockingUtils::RotateRect(rectBorder, 180); break;
    case CBRS_ALIGN_LEFT: CSPDockingUtils::RotateRect(rectBorder, 90); break;
    case CBRS_ALIGN_RIGHT: CSPDockingUtils::RotateRect(rectBorder, -90); break;
    default: break;
    }
    OnDrawBorder(pDC, rect, rectBorder);
    // The content area starts inside the border and margin on every side, including the open side.
    rect.DeflateRect(m_nBorderSize + m_nMarginSize, m_nBorderSize + m_nMarginSize);
    // Background and border are painted even when the pane has no window.
    if (m_pAutoHideWindow->GetSafeHwnd() == NULL) return;

    const BOOL bHorz = IsHorizontal();
    HICON hIcon = m_pAutoHideWindow->GetBarIcon(FALSE);
    if (hIcon != NULL) {
        const CSize sizeIcon = spGlobalData.sizeSmallIcon;
        ::DrawIconEx(pDC->GetSafeHdc(), rect.left, rect.top, hIcon, sizeIcon.cx, sizeIcon.cy, 0, NULL, DI_NORMAL);
        if (bHorz)
            rect.left += sizeIcon.cx + m_nMarginSize;
        else
            rect.top += sizeIcon.cy + m_nMarginSize;
    } else if (bHorz) {
        rect.left += m_nMarginSize;
    } else {
        rect.top += m_nMarginSize;
    }
    // A toolbar with row index 0 draws only icons, matching GetSize dropping the text length.
    if (m_pParentBar->GetRecentRowIndex() == 0) return;
    CString strText;
    m_pAutoHideWindow->GetWindowText(strText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(spGlobalData.clrBtnText);
    CSelectObject selectFont(pDC, bHorz ? &spGlobalData.fontRegular : &spGlobalData.fontVert);
    if (bHorz) {
        pDC->DrawText(strText, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else {
        // The vertical font turns the text down the button from its top.
        TEXTMETRIC tm;
        pDC->GetTextMetrics(&tm);
        // This centres a band tmHeight wide in the content width: width 16 and height 13 give x =
        // left + 14, and the turned text lies to the left of x.
        const int x = rect.left + (rect.Width() + tm.tmHeight) / 2;
        // ETO_CLIPPED keeps text longer than the button from spilling past its rectangle.
        pDC->ExtTextOut(x, rect.top, ETO_CLIPPED, rect, strText, NULL);
    }
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
}
