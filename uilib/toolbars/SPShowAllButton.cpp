// SPShowAllButton.cpp - the chevron line of a personalised popup menu.
#include "SPShowAllButton.h"

#include "SPGlobalData.h"
#include "SPKeyboardManager.h"
#include "SPMenuImages.h"
#include "SPPopupMenu.h"
#include "SPPopupMenuBar.h"
#include "SPToolBar.h"
#include "SPVisualManager.h"

// The chevron line takes no popup of its own, so it reuses the menu-button base only for its place
// in a popup menu bar.
IMPLEMENT_DYNCREATE(CSPShowAllButton, CSPToolbarMenuButton)

namespace {

// The string resource the tooltip's format is loaded from; its one placeholder takes the key name.
const UINT nIdsExpand = 16025;

}  // namespace

CSPShowAllButton::CSPShowAllButton() {}

// Only the height is its own: the menu glyph height plus 6 pixels of padding.
SIZE CSPShowAllButton::OnCalculateSize(CDC* /*pDC*/, const CSize& /*sizeDefault*/, BOOL /*bHorz*/) {
    // The popup bar stretches the line to its own width.
    return CSize(50, CSPMenuImages::Size().cy + 6);
}

void CSPShowAllButton::OnDraw(CDC* pDC, const CRect& rect, CSPButtonImages* /*pImages*/, BOOL /*bHorz*/,
                              BOOL /*bCustomizeMode*/, BOOL bHighlight, BOOL /*bDrawBorder*/,
                              BOOL /*bGrayDisabledButtons*/) {
    CSPVisualManager* pVisual = CSPVisualManager::GetInstance();
    pVisual->OnFillButtonInterior(pDC, this, rect,
                                  bHighlight ? CSPVisualManager::ButtonsIsHighlighted : CSPVisualManager::ButtonsIsRegular);
    const CSize sizeGlyph = CSPMenuImages::Size();
    // The glyph is centred in both directions; a 50-pixel-wide line with a 9-pixel glyph puts it
    // (50 - 9) / 2 = 20 pixels in.
    const CPoint ptGlyph(rect.left + (rect.Width() - sizeGlyph.cx) / 2, rect.top + (rect.Height() - sizeGlyph.cy) / 2);
    CSPMenuImages::Draw(pDC, CSPMenuImages::IdArowShowAll, ptGlyph);

    CRect rectBorder = rect;
    rectBorder.DeflateRect(0, 1);
    // The border sits one pixel inside top and bottom; a checked or pressed line wins over a
    // highlighted one, and a plain line gets no border.
    if (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))
        pVisual->OnDrawButtonBorder(pDC, this, rectBorder, CSPVisualManager::ButtonsIsPressed);
    else if (bHighlight)
        pVisual->OnDrawButtonBorder(pDC, this, rectBorder, CSPVisualManager::ButtonsIsHighlighted);
}

BOOL CSPShowAllButton::OnClick(CWnd* pWnd, BOOL bDelay) {
    CSPPopupMenuBar* pBar = DYNAMIC_DOWNCAST(CSPPopupMenuBar, pWnd);
    // Outside a popup menu bar a click does nothing and reports FALSE.
    if (pBar == NULL) return FALSE;
    if (!bDelay) {
        CSPPopupMenu* pPopup = DYNAMIC_DOWNCAST(CSPPopupMenu, pBar->GetParent());
        if (pPopup != NULL) pPopup->ShowAllCommands();
        return TRUE;
    }
    // With the setting off the delayed click is still taken as handled (TRUE), but nothing is
    // armed.
    if (CSPToolBar::m_bShowAllMenusAfterDelay) pBar->StartPopupMenuTimer(this, 2);
    return TRUE;
}

BOOL CSPShowAllButton::OpenPopupMenu(CWnd* pWnd) { return OnClick(pWnd, FALSE); }

INT_PTR CSPShowAllButton::OnToolHitTest(const CWnd* /*pWnd*/, TOOLINFO* pTI) {
    // With no TOOLINFO to fill, the hit is still reported.
    if (pTI == NULL) return 1;
    const CString strText = GetToolTipText();
    pTI->lpszText = (LPSTR)malloc(strText.GetLength() + 1);
    if (pTI->lpszText == NULL) return 0;
    memcpy(pTI->lpszText, (LPCTSTR)strText, strText.GetLength() + 1);
    pTI->uId = 0;
    return 1;
}

CString CSPShowAllButton::GetToolTipText() {
    ACCEL accel = {};
    // Ctrl+Down, turned into the user's key names by the key helper.
    accel.fVirt = FCONTROL | FVIRTKEY;
    accel.key = VK_DOWN;
    CString strKey;
    CSPKeyHelper(&accel).Format(strKey);
    CString strFormat;
    {
        // The block ends the resource scope right after this one load.
        CSPResourceScope scope;
        strFormat.LoadString(nIdsExpand);
    }
    CString strText;
    strText.Format(strFormat, (LPCTSTR)strKey);
    return strText;
}
