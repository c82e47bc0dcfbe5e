// CSPToolBar: sizing the bar and placing its buttons in rows.
#include <algorithm>

#include "SPToolBar.h"
#include "SPCustomizeButton.h"
#include "SPDockBarRow.h"
#include "SPGlobalData.h"
#include "SPMiniFrameWnd.h"
#include "SPPopupMenu.h"
#include "SPReBar.h"
#include "SPVisualManager.h"

// The gap between two rows of a wrapped bar.
static const int nRowGap = 5;

// Horizontal bars measure and draw with the regular font and vertical bars with the vertical one;
// every measuring pass below selects this font into a client DC before asking buttons for their
// size.
CFont* CSPToolBar::GetBarFont(BOOL bHorz) const {
    return bHorz ? &spGlobalData.fontRegular : &spGlobalData.fontVert;
}

// Locked bars use their own pair of sizes, and the large-icon flag picks the current size over the
// base one; the visual manager's extra border is added last, so it applies in all four cases.
CSize CSPToolBar::GetButtonSize() const {
    CSize size;
    if (m_bLocked)
        size = m_bLargeIconsAreEnbaled ? m_sizeCurButtonLocked : m_sizeButtonLocked;
    else
        size = m_bLargeIconsAreEnbaled ? m_sizeCurButton : m_sizeButton;
    if (IsButtonExtraSizeAvailable()) size += CSPVisualManager::GetInstance()->GetButtonExtraBorder();
    return size;
}

CSize CSPToolBar::GetImageSize() const {
    if (m_bLocked) return m_bLargeIconsAreEnbaled ? m_sizeCurImageLocked : m_sizeImageLocked;
    return m_bLargeIconsAreEnbaled ? m_sizeCurImage : m_sizeImage;
}

// With text labels drawn the row is as tall as the tallest button; otherwise it is the button (or
// menu button) height, but never less than the font's text height for the bar's orientation.
int CSPToolBar::GetRowHeight() const {
    if (m_bDrawTextLabels) return m_nMaxBtnHeight;
    int nHeight;
    if (m_bMenuMode)
        nHeight = m_sizeMenuButton.cy > 0 ? m_sizeMenuButton.cy : m_sizeButton.cy;
    else
        nHeight = GetButtonSize().cy;
    const BOOL bHorz = (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
    const int nTextHeight = bHorz ? spGlobalData.nTextHeightHorz : spGlobalData.nTextHeightVert;
    return nHeight > nTextHeight ? nHeight : nTextHeight;
}

int CSPToolBar::GetColumnWidth() const {
    // In menu mode a menu button width of zero or less falls back to the base button width rather
    // than the locked or large-icon sizes.
    if (m_bMenuMode) return m_sizeMenuButton.cx > 0 ? m_sizeMenuButton.cx : m_sizeButton.cx;
    return GetButtonSize().cx;
}

void CSPToolBar::GetMinSize(CSize& size) const {
    size = IsHorizontalAligned() ? CSize(40, 16) : CSize(16, 40);
}

void CSPToolBar::GetSeparatorRect(CSPToolbarButton* pButton, CRect& rect, BOOL bHorz) const {
    // A wrapping separator in a horizontal bar is drawn as a band across the whole client width,
    // filling the nRowGap pixels below its row; any other separator keeps its own rectangle.
    rect = pButton->Rect();
    if (pButton->m_bWrap && bHorz) {
        CRect rectClient;
        GetClientRect(rectClient);
        rect = CRect(rectClient.left, rect.bottom, rectClient.right, rect.bottom + nRowGap);
    }
}

CSize CSPToolBar::CalcSize(BOOL bVertDock) {
    // An empty bar measures as one button, so it never collapses to zero size.
    if (m_Buttons.IsEmpty()) return GetButtonSize();

    CClientDC dc(this);
    CSelectObject selectFont(&dc, GetBarFont(!bVertDock));
    // The result starts at one column by one row and only grows, so a bar is at least one button
    // cell in size.
    CSize sizeResult(GetColumnWidth(), GetRowHeight());
    // The first button sits one pixel in along the bar's axis.
    const CPoint ptStart = bVertDock ? CPoint(0, 1) : CPoint(1, 0);
    CPoint pt = ptStart;
    // With text labels every button is measured at the plain button height, but its height is then
    // forced to the tallest button's height so all rows line up.
    const int nButtonHeight = m_bDrawTextLabels ? GetButtonSize().cy : GetRowHeight();

    BOOL bRowStart = TRUE;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        CSize size = pButton->OnCalculateSize(&dc, CSize(GetColumnWidth(), nButtonHeight), !bVertDock);
        if (m_bDrawTextLabels) size.cy = m_nMaxBtnHeight;
        // Docked vertically, every button takes its own line and wrap flags are ignored; the bar
        // is as wide as its widest button.
        if (bVertDock) {
            sizeResult.cx = std::max<int>(sizeResult.cx, pt.x + size.cx);
            sizeResult.cy = std::max<int>(sizeResult.cy, pt.y + size.cy);
            pt.y += size.cy;
            pt.x = ptStart.x;
            continue;
        }
        // A separator that would start a row, or that carries the wrap, takes no room, so rows
        // never begin or end with a gap.
        if (pButton->IsSeparator() && (bRowStart || pButton->m_bWrap)) size = CSize(0, 0);
        pt.x += size.cx;
        sizeResult.cx = std::max<int>(sizeResult.cx, pt.x);
        sizeResult.cy = std::max<int>(sizeResult.cy, pt.y + size.cy);
        bRowStart = FALSE;
        if (pButton->m_bWrap) {
            pt.x = ptStart.x;
            // Each wrap moves down one row plus the gap; e.g. with rows 24 high, the second row
            // starts at y = 29 and the result is 53 high.
            pt.y += GetRowHeight() + nRowGap;
            bRowStart = TRUE;
        }
    }
    return sizeResult;
}

// Sets each button's wrap flag so no row is wider than nWidth and returns the row count. E.g.
// nWidth 100 with 40-wide buttons: the third button would end at 120, so the second wraps and two
// rows result.
int CSPToolBar::WrapToolBar(int nWidth, int nHeight) {
    const BOOL bHorz = IsHorizontalAligned();
    CClientDC dc(this);
    CSelectObject selectFont(&dc, GetBarFont(bHorz));
    CRect rectClient(0, 0, 0, 0);
    if (GetSafeHwnd() != NULL) GetClientRect(rectClient);
    // A floating bar may grow downward without limit, so its row count is set by width alone.
    if (IsFloating()) nHeight = 32767;

    // A docked horizontal bar keeps room for its customise button, which
    // itself never wraps.
    if (m_pCustomizeButton != NULL && bHorz && !IsFloating())
        nWidth -= m_pCustomizeButton->OnCalculateSize(&dc, CSize(GetColumnWidth(), GetRowHeight()), TRUE).cx;

    int x = 0, y = rectClient.top, nRows = 0;
    CSPToolbarButton* pPrev = NULL;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        // Every flag is cleared first, so each call lays out from scratch and a later call with
        // another width fully replaces the previous wrapping.
        pButton->m_bWrap = FALSE;
        // The customise button as the last item is not placed in any row; its room was already
        // taken off nWidth above.
        if (pButton == m_pCustomizeButton && pos == NULL) break;
        CSize size = pButton->OnCalculateSize(&dc, CSize(GetColumnWidth(), GetRowHeight()), bHorz);
        if (pButton->IsSeparator() && x == 0) size = CSize(0, 0);
        // A wrap is set on the previous button only when the next row still fits below nHeight; a
        // separator never triggers it and the first button never wraps before itself.
        if (x + size.cx > nWidth && y + size.cy < nHeight && !pButton->IsSeparator() && pPrev != NULL) {
            pPrev->m_bWrap = TRUE;
            y += size.cy + nRowGap;
            x = 0;
            nRows++;
        }
        x += size.cx;
        pPrev = pButton;
    }
    return nRows + 1;
}

// Lays the bar out for a given length and returns its row count; every path ends by wrapping at
// the measured width, so the flags match the size CalcSize reports.
int CSPToolBar::SizeToolBar(int nLength, BOOL bVert) {
    if (bVert) {
        // First all buttons go in one row; if the wanted height is no more than that row's height,
        // the single row is kept.
        WrapToolBar(32767, 32767);
        CSize size = CalcSize(FALSE);
        if (nLength <= size.cy) return WrapToolBar(size.cx);
        const int nStep = GetButtonSize().cx;
        int nWidth = 0, nRows = 1;
        // Each step adds one button width; the buttons all fit in one row
        // at the latest, so the loop ends.
        do {
            nWidth += nStep;
            nRows = WrapToolBar(nWidth);
            size = CalcSize(FALSE);
        } while (size.cy > nLength && nRows > 1);
        return WrapToolBar(size.cx);
    }

    // Width zero wraps as much as possible and gives the largest row count; if the length gives
    // that many rows, no narrower width can give fewer, so the search is skipped.
    const int nRowsMax = WrapToolBar(0);
    const int nRowsAtLength = WrapToolBar(nLength);
    if (nRowsMax != nRowsAtLength && nLength >= 1) {
        // Binary search for the narrowest width that still gives the row count of nLength, e.g.
        // rows 2 at 300: a middle of 150 giving 3 rows moves nLow up, one giving 2 moves nHigh
        // down.
        int nLow = 0, nHigh = nLength;
        while (nLow < nHigh) {
            const int nMiddle = (nLow + nHigh) / 2;
            if (WrapToolBar(nMiddle) != nRowsAtLength) {
                // When nHigh is only one past nLow, the middle can no longer move; nHigh is the
                // narrowest good width found, so it is applied before leaving.
                if (nLow == nMiddle) {
                    WrapToolBar(nHigh);
                    break;
                }
                nLow = nMiddle;
            } else {
                nHigh = nMiddle;
            }
        }
    }
    const CSize size = CalcSize(FALSE);
    return WrapToolBar(size.cx);
}

// Turns the two flags into layout mode bits so fixed and dynamic layouts share CalcLayout.
CSize CSPToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    DWORD dwMode = bStretch ? LM_STRETCH : 0;
    if (bHorz) dwMode |= LM_HORZ;
    return CalcLayout(dwMode);
}

// The customise button measures again: it takes its place until a layout
// finds it has nothing to do.
static void ClearCustomizeMark(CSPToolbarButton* pButton) {
    // Buttons that are not customise buttons are left untouched, including a null pointer.
    if (CCustomizeButton* pCustomize = DYNAMIC_DOWNCAST(CCustomizeButton, pButton)) pCustomize->SetEmpty(FALSE);
}

CSize CSPToolBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
    ClearCustomizeMark(m_pCustomizeButton);
    // This must run before any sizing because it sets m_bDrawTextLabels, which GetRowHeight and
    // CalcSize read.
    m_nMaxBtnHeight = CalcMaxButtonHeight();
    SizeToolBar(nLength, (BOOL)dwMode);
    const BOOL bHorz = IsHorizontalAligned();
    const CSize size = CalcSize(!bHorz);
    // An undocked bar remembers its length along the bar so a later layout in LM_MRUWIDTH mode can
    // return to it.
    if (GetParentDockBar() == NULL) SetMRUWidth(bHorz ? size.cx : size.cy);
    return size;
}

CSize CSPToolBar::CalcLayout(DWORD dwMode, int nLength) {
    ClearCustomizeMark(m_pCustomizeButton);
    m_nMaxBtnHeight = CalcMaxButtonHeight();
    const DWORD dwStyle = GetControlBarStyle();
    if (!(dwStyle & CBRS_SIZE_FIXED)) {
        if (dwStyle & CBRS_SIZE_DYNAMIC) {
            // Docked horizontally the bar is kept on one row (32767); docked vertically it wraps
            // at width zero, so as many buttons as possible wrap.
            if (dwMode & LM_MRUWIDTH)
                SizeToolBar(GetMRUWidth());
            else if (dwMode & LM_HORZDOCK)
                SizeToolBar(32767);
            else if (dwMode & LM_VERTDOCK)
                SizeToolBar(0);
            else if (nLength != -1) {
                // The requested length includes the borders; adding the negative inside size takes
                // them away before wrapping.
                CRect rectInside(0, 0, 0, 0);
                CalcInsideRect(rectInside, (dwMode & LM_HORZ) != 0);
                if (dwMode & LM_LENGTHY)
                    SizeToolBar(nLength + rectInside.Height(), TRUE);
                else
                    SizeToolBar(nLength + rectInside.Width());
            } else if (IsFloating())
                SizeToolBar(GetMRUWidth());
            else
                SizeToolBar((dwMode & LM_HORZ) ? 32767 : 0);
        } else {
            SizeToolBar((dwMode & LM_HORZ) ? 32767 : 0);
        }
    }

    // The size is measured with the customise button first taking room and then, if it turns out
    // empty, measured again without it.
    CSize size = CalcSize((dwMode & LM_HORZ) == 0);
    // A customise button without command that holds no buttons takes no
    // room.
    CCustomizeButton* pCustomize = DYNAMIC_DOWNCAST(CCustomizeButton, m_pCustomizeButton);
    if (pCustomize != NULL && pCustomize->GetCustomizeCmdId() <= 0 && pCustomize->GetHiddenButtons().IsEmpty()) {
        pCustomize->SetEmpty(TRUE);
        size = CalcSize((dwMode & LM_HORZ) == 0);
    }
    // Only a committed layout of a floating, dynamically sized, horizontal bar updates the
    // remembered width.
    if ((dwMode & LM_COMMIT) && IsFloating() && (dwStyle & CBRS_SIZE_DYNAMIC) && (dwMode & LM_HORZ))
        SetMRUWidth(size.cx);

    // The inside rectangle of an empty one is negative by the borders.
    CRect rectInside(0, 0, 0, 0);
    CalcInsideRect(rectInside, (dwMode & LM_HORZ) != 0);
    // Subtracting the negative inside size adds the borders back onto the measured content.
    size.cx -= rectInside.Width();
    size.cy -= rectInside.Height();

    // A stretched bar asks for at least 32767 along its axis; AdjustLayout replaces that value
    // with the parent's extent.
    if ((dwMode & LM_STRETCH) && (dwMode & LM_HORZ))
        size.cx = std::max<int>(size.cx, 32767);
    else if (dwMode & LM_STRETCH)
        size.cy = std::max<int>(size.cy, 32767);
    // Both dimensions are clamped to zero or more.
    size.cx = std::max<int>(size.cx, 0);
    size.cy = std::max<int>(size.cy, 0);
    RebuildAccelerationKeys();
    return size;
}

int CSPToolBar::CalcMaxButtonHeight() {
    // Cleared first so every early return leaves text labels off.
    m_bDrawTextLabels = FALSE;
    if (!m_bTextLabels || !IsHorizontalAligned() || GetSafeHwnd() == NULL) return 0;
    CClientDC dc(this);
    CSelectObject selectFont(&dc, GetBarFont(TRUE));
    int nMaxHeight = 0;
    int i = 0;
    // i counts every button, including skipped ones, because the increment also runs on continue;
    // it stays the button's index for SetButtonTextFromResource.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; i++) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        if (!pButton->m_bTextBelow) continue;
        if (pButton->m_strText.IsEmpty()) SetButtonTextFromResource(i);
        const CSize size = pButton->OnCalculateSize(&dc, GetButtonSize(), TRUE);
        nMaxHeight = std::max<int>(nMaxHeight, size.cy);
    }
    // Text labels are drawn only when some label makes a button taller than the plain button
    // height.
    m_bDrawTextLabels = nMaxHeight > GetButtonSize().cy;
    return nMaxHeight;
}

void CSPToolBar::AdjustLocations() {
    if (m_Buttons.IsEmpty() || GetSafeHwnd() == NULL) return;
    const BOOL bHorz = IsHorizontalAligned();
    CRect rectClient;
    GetClientRect(rectClient);
    CClientDC dc(this);
    CSelectObject selectFont(&dc, GetBarFont(bHorz));

    // Outside customise mode the customise button of a docked bar collects
    // the buttons that do not fit; while customising every button is shown
    // where the user can reach it.
    CCustomizeButton* pCustomize = DYNAMIC_DOWNCAST(CCustomizeButton, m_pCustomizeButton);
    // Only a docked bar outside customise mode moves buttons that do not fit into the customise
    // button.
    const BOOL bCollect = pCustomize != NULL && !IsFloating() && !g_bCustomizeMode;
    CSize sizeCustomize(0, 0);
    // The hidden list is rebuilt on every pass, so a button that fits again after a resize leaves
    // it.
    if (pCustomize != NULL) pCustomize->GetHiddenButtons().RemoveAll();
    if (bCollect) {
        pCustomize->SetEmpty(FALSE);
        sizeCustomize = pCustomize->OnCalculateSize(
            &dc, bHorz ? CSize(GetColumnWidth(), rectClient.Height()) : CSize(rectClient.Width(), GetRowHeight()), bHorz);
    }
    // nEdge is the far client edge along the bar's axis that buttons must not pass.
    const int nEdge = bHorz ? rectClient.right : rectClient.bottom;

    const int nRowStart = bHorz ? rectClient.left + 1 : rectClient.top + 1;
    int x = nRowStart, y = nRowStart, nRowY = rectClient.top, nRowWidth = 0;
    const BOOL bCenterRows = IsFloating() && m_bTextLabels;
    POSITION posRowFirst = m_Buttons.GetHeadPosition();
    // Starting TRUE hides leading separators; afterwards it hides a separator that directly
    // follows a shown separator, so separators never double up.
    BOOL bPrevShownSeparator = TRUE;  // a separator never starts the bar

    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        POSITION posThis = pos;
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        if (pButton == pCustomize) continue;  // placed last, at the far end
        CSize size = pButton->OnCalculateSize(&dc, CSize(GetColumnWidth(), GetRowHeight()), bHorz);
        if (pButton->m_bTextBelow && bHorz) size.cy = GetRowHeight();

        // Vertical bars have no row starts, so only doubled or leading separators are hidden
        // there.
        const BOOL bRowStart = bHorz ? x == nRowStart : FALSE;
        BOOL bHide = FALSE;
        if (pButton->IsSeparator() && (bRowStart || bPrevShownSeparator)) {
            bHide = TRUE;
            size = CSize(0, 0);
        }

        CRect rect = bHorz ? CRect(x, nRowY, x + size.cx, nRowY + size.cy)
                           : CRect(rectClient.left, y, rectClient.left + size.cx, y + size.cy);
        BOOL bCollected = FALSE;
        if (bCollect && !bHide) {
            // The customise button takes no room while it has nothing to do
            // and this is the last button before it.
            const BOOL bLastBeforeIt = pos == NULL || m_Buttons.GetAt(pos) == pCustomize;
            // Room is kept for the customise button, e.g. right edge 200 and button 12 wide: a
            // button ending past 188 is collected.
            int nReserved = bHorz ? sizeCustomize.cx : sizeCustomize.cy;
            if (pCustomize->GetCustomizeCmdId() <= 0 && pCustomize->GetHiddenButtons().IsEmpty() && bLastBeforeIt)
                nReserved = 0;
            // A collected button still gets its rectangle below but does not advance x or y.
            if ((bHorz ? rect.right : rect.bottom) > nEdge - nReserved) {
                // It goes into the customise button's list and takes no place.
                bHide = bCollected = TRUE;
                pCustomize->GetHiddenButtons().AddTail(pButton);
            }
        }
        if (!bCollected) {
            if (bHorz) {
                x += size.cx;
                nRowWidth += size.cx;
            } else {
                y += size.cy;
            }
        }
        // OnShow and OnMove are called only when the state or rectangle actually changes.
        if (pButton->m_bHidden != bHide) {
            pButton->m_bHidden = bHide;
            pButton->OnShow(!bHide);
        }
        if (rect != pButton->Rect()) {
            pButton->SetRect(rect);
            pButton->OnMove();
        }
        if (!bHide) bPrevShownSeparator = pButton->IsSeparator();

        // A row also ends when the only button left is the customise button at the tail.
        const BOOL bRowEnd = pos == NULL || (m_Buttons.GetAt(pos) == pCustomize && m_Buttons.GetTailPosition() == pos);
        if (bHorz && (pButton->m_bWrap || bRowEnd)) {
            // Rows of floating bars with text labels are centred: e.g. right edge 300, row width
            // 200, start 1 gives a shift of 49 for every button from the row's first up to this
            // one.
            const int nShift = (rectClient.right - nRowWidth - nRowStart) / 2;
            if (bCenterRows && nShift >= 1) {
                for (POSITION posRow = posRowFirst; posRow != NULL;) {
                    POSITION posCur = posRow;
                    CSPToolbarButton* pRowButton = (CSPToolbarButton*)m_Buttons.GetNext(posRow);
                    CRect rectMoved = pRowButton->Rect();
                    rectMoved.OffsetRect(nShift, 0);
                    pRowButton->SetRect(rectMoved);
                    pRowButton->OnMove();
                    if (posCur == posThis) break;
                }
            }
            x = nRowStart;
            nRowWidth = 0;
            nRowY += GetRowHeight() + nRowGap;
            // The next row begins with the following button; pos is null after the last one, which
            // ends the loop anyway.
            posRowFirst = pos;
        }
    }
    // The customise button is handled after all others because its visibility depends on the
    // finished hidden list.
    if (pCustomize != NULL) PlaceCustomizeButton(pCustomize, rectClient, bHorz, bCollect);
    UpdateTooltips();
}

void CSPToolBar::PlaceCustomizeButton(CCustomizeButton* pCustomize, const CRect& rectClient, BOOL bHorz,
                                      BOOL bCollected) {
    // At the far end while it has a command or holds buttons; else it has
    // nothing to show.
    const BOOL bShown =
        bCollected && (pCustomize->GetCustomizeCmdId() > 0 || !pCustomize->GetHiddenButtons().IsEmpty());
    CRect rect(0, 0, 0, 0);
    if (bShown) {
        CClientDC dc(this);
        const CSize size = pCustomize->OnCalculateSize(
            &dc, bHorz ? CSize(GetColumnWidth(), rectClient.Height()) : CSize(rectClient.Width(), GetRowHeight()), bHorz);
        // Horizontally it fills the client height at the right edge, ending one pixel short;
        // vertically it sits at the bottom across the full width.
        rect = bHorz ? CRect(rectClient.right - size.cx, rectClient.top, rectClient.right - 1, rectClient.bottom)
                     : CRect(rectClient.left, rectClient.bottom - 1 - size.cy, rectClient.right, rectClient.bottom - 1);
    } else if (bCollected) {
        // While collecting with nothing to show, it is marked empty so later measuring gives it no
        // room.
        pCustomize->SetEmpty(TRUE);
    }
    // m_bHidden equal to bShown means the stored state is the opposite of the wanted one, so it is
    // flipped and announced.
    if (pCustomize->m_bHidden == bShown) {
        pCustomize->m_bHidden = !bShown;
        pCustomize->OnShow(bShown);
    }
    if (rect != pCustomize->Rect()) {
        pCustomize->SetRect(rect);
        pCustomize->OnMove();
    }
}

CSPReBar* CSPToolBar::GetParentReBar() const { return DYNAMIC_DOWNCAST(CSPReBar, GetParent()); }

// The band that holds the bar takes its measured size: the shared button
// width at least, the tallest button's height and the bar's whole width as
// its ideal width.
void CSPToolBar::UpdateReBarBand(CSPReBar* pReBar) {
    // Only the first band whose child window is this bar is updated; the method returns right
    // after it.
    const int nBands = pReBar->GetBandCount();
    for (int i = 0; i < nBands; i++) {
        REBARBANDINFO rbbi;
        memset(&rbbi, 0, sizeof(rbbi));
        // The size field covers the structure only up to cxHeader, and the mask asks for the child
        // and the child and ideal sizes.
        rbbi.cbSize = CCSIZEOF_STRUCT(REBARBANDINFO, cxHeader);
        rbbi.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
        if (!pReBar->SendMessage(RB_GETBANDINFO, i, (LPARAM)&rbbi) || rbbi.hwndChild != m_hWnd) continue;

        m_nMaxBtnHeight = CalcMaxButtonHeight();
        const CSize size = CalcSize(FALSE);
        // The inside of an empty rectangle: minus the borders.
        CRect rectInside(0, 0, 0, 0);
        CalcInsideRect(rectInside, TRUE);
        rbbi.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
        // The minimum width is the base button width, so the band can shrink to one button.
        rbbi.cxMinChild = m_sizeButton.cx;
        rbbi.cyMinChild = std::max<int>(0, size.cy - rectInside.Height());
        rbbi.cxIdeal = std::max<int>(0, size.cx - rectInside.Width());
        // Setting the band moves the bar, which lays it out again.
        m_bSettingBand = TRUE;
        pReBar->SendMessage(RB_SETBANDINFO, i, (LPARAM)&rbbi);
        m_bSettingBand = FALSE;
        return;
    }
}

void CSPToolBar::AdjustLayout() {
    if (GetSafeHwnd() == NULL || m_bSettingBand) return;
    const BOOL bHorz = IsHorizontalAligned();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        // Text is placed below the image only for non-separator buttons of a horizontal bar with
        // text labels.
        pButton->m_bTextBelow = !pButton->IsSeparator() && m_bTextLabels && bHorz;
    }

    CFrameWnd* pFrame = SPGetParentFrame(this);
    CSPReBar* pReBar = GetParentReBar();
    if (pReBar != NULL) {
        UpdateReBarBand(pReBar);
    } else if (pFrame != NULL && pFrame->GetSafeHwnd() != NULL) {
        // A bar with no dock bar parent is measured stretched; docked bars get their fixed size.
        CSize size = CalcFixedLayout(GetParentDockBar() == NULL, IsHorizontal());
        CWnd* pParent = GetParent();
        CRect rectParent(0, 0, 0, 0);
        if (pParent != NULL) pParent->GetClientRect(rectParent);
        // A stretched length of 32767 is replaced by the parent's client extent, capped at
        // m_nMaxLen when that is nonzero.
        if (size.cx == 32767) {
            size.cx = rectParent.Width();
            if (m_nMaxLen != 0 && size.cx > m_nMaxLen) size.cx = m_nMaxLen;
        } else if (size.cy == 32767) {
            size.cy = rectParent.Height();
            if (m_nMaxLen != 0 && size.cy > m_nMaxLen) size.cy = m_nMaxLen;
        }

        CRect rectWnd;
        GetWindowRect(rectWnd);
        // Only a change in the bar's thickness (height when horizontal, width when vertical)
        // resizes the window; its length is left to the parent.
        const BOOL bResize = bHorz ? (size.cy != 32767 && rectWnd.Height() != size.cy)
                                   : (size.cx != 32767 && rectWnd.Width() != size.cx);
        if (bResize) {
            // In customise mode the bar may become smaller than its minimum size.
            if (!g_bCustomizeMode) {
                CSize sizeMin;
                GetMinSize(sizeMin);
                size.cx = std::max<int>(size.cx, sizeMin.cx);
                size.cy = std::max<int>(size.cy, sizeMin.cy);
            }
            SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            UpdateVirtualRect();
        }
        // The floating case applies only while the mini frame is the bar's direct parent.
        CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
        if (IsFloating() && pMiniFrame != NULL && GetParent() == pMiniFrame) {
            // A floating bar's mini frame fits the bar again.
            pMiniFrame->SizeToContent();
            pMiniFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        } else {
            // While customising, a docked bar asks its row for its whole
            // length, so that every button can be reached.
            CSPDockBarRow* pRow = GetDockBarRow();
            if (g_bCustomizeMode && !IsFloating() && IsVisible() && GetParentDockBar() != NULL && pRow != NULL) {
                UpdateVirtualRect();
                CRect rectRow;
                pRow->ScreenToRow(rectRow);
                pRow->RepositionBars(rectRow);
            }
            // A docked bar's row takes the bar's new thickness as the frame
            // lays out its dock bars.
            pFrame->RecalcLayout(TRUE);
        }
    }
    // Buttons are placed only after the window has its final size, since AdjustLocations reads the
    // client rectangle.
    AdjustLocations();
    Invalidate();
    UpdateWindow();
}

void CSPToolBar::OnSize(UINT nType, int cx, int cy) {
    CSPBaseToolBar::OnSize(nType, cx, cy);
    // In customise mode an unlocked bar drops its drag button and index, because button positions
    // are about to change.
    if (g_bCustomizeMode && !m_bLocked) {
        m_pDragButton = NULL;
        m_iDragIndex = -1;
    }
    AdjustLocations();
    if (!IsFloating()) {
        // The gripper, left of (above) the client area: client coordinates;
        // none when the bar draws none.
        CRect rectGripper(0, 0, 0, 0);
        if (GetControlBarStyle() & CBRS_GRIPPER) m_Impl.GetGripperRect(rectGripper, TRUE);
        // An inverted or zero-area gripper rectangle is stored as empty.
        if (rectGripper.left >= rectGripper.right || rectGripper.top >= rectGripper.bottom) rectGripper.SetRectEmpty();
        m_rectSizeAll = rectGripper;
        return;
    }
    // Floating bars have no size-all area in the client.
    m_rectSizeAll.SetRectEmpty();
    // A floating bar is neither maximised nor minimised; a permanent one is
    // not closed either.
    CWnd* pMiniFrame = GetParentMiniFrameWnd();
    CMenu* pSysMenu = pMiniFrame != NULL ? pMiniFrame->GetSystemMenu(FALSE) : NULL;
    if (pSysMenu != NULL) {
        pSysMenu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
        pSysMenu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
        pSysMenu->DeleteMenu(SC_RESTORE, MF_BYCOMMAND);
        if (!CanBeClosed()) pSysMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
}

void CSPToolBar::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    CSPBaseToolBar::OnWindowPosChanging(lpwndpos);
    if (GetParentReBar() != NULL) AdjustLayout();
}

void CSPToolBar::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    // Without SWP_NOSIZE only are the size fields the bar's new size.
    BOOL bGrew = FALSE;
    if ((lpwndpos->flags & SWP_NOSIZE) == 0) {
        // Only growth triggers the full redraw below; a shrink leaves the remaining area as it is.
        bGrew = lpwndpos->cx > m_sizeLast.cx || lpwndpos->cy > m_sizeLast.cy;
        m_sizeLast = CSize(lpwndpos->cx, lpwndpos->cy);
    }
    CSPBaseToolBar::OnWindowPosChanged(lpwndpos);
    // Showing or hiding is reported to the customise handling with TRUE for show.
    if (lpwndpos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
        OnShownWhileCustomizing((lpwndpos->flags & SWP_SHOWWINDOW) != 0);
    // A popup menu repaints itself and its bar as a whole: painting its bar
    // here while the popup takes back its shadow would spoil the shadow.
    if (DYNAMIC_DOWNCAST(CSPPopupMenu, GetParent()) != NULL) return;
    // Bars in a rebar are repainted on every position change, others only when they grew.
    if (bGrew || GetParentReBar() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CSPToolBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
    CSPBaseToolBar::OnSettingChange(uFlags, lpszSection);
    // Only a change of non-client metrics matters here; the shared fonts are reloaded before
    // relayout because all measuring uses them.
    if (uFlags != SPI_SETNONCLIENTMETRICS) return;
    spGlobalData.UpdateFonts();
    AdjustLayout();
}
