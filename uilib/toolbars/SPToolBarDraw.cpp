// CSPToolBar: painting, hit testing and tooltips.
#include "SPToolBar.h"
#include "SPDrawEffects.h"
#include "SPBarBorderHelper.h"
#include "SPGlobalData.h"
#include "SPKeyboardManager.h"
#include "SPUserToolsManager.h"
#include "SPVisualManager.h"
#include "SPMenuFrame.h"
#include "afxsyscalls.h"

// The text of the last tooltip answered outlives the notification.
static CString s_strToolTipText;

// Erasing is skipped, and the background is left to DoPaint.
BOOL CSPToolBar::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CSPToolBar::OnSysColorChange() {
    CSPBaseToolBar::OnSysColorChange();
    spGlobalData.UpdateSysColors();
    CSPVisualManager::GetInstance()->OnUpdateSystemColors();
    // Every collection, locked and large ones included, gets the new button-face colour as its
    // transparent colour. Empty collections are skipped, as is a NULL user collection.
    CSPButtonImages* const images[] = {&m_ImagesLocked,         &m_ColdImagesLocked,     &m_DisabledImagesLocked,
                                       &m_LargeImagesLocked,    &m_LargeColdImagesLocked,
                                       &m_LargeDisabledImagesLocked, &m_MenuImagesLocked, &m_DisabledMenuImagesLocked,
                                       m_pUserImages,           &m_Images,               &m_ColdImages,
                                       &m_MenuImages,           &m_DisabledMenuImages,   &m_LargeImages,
                                       &m_LargeColdImages,      &m_LargeDisabledImages};
    for (CSPButtonImages* pImages : images)
        if (pImages != NULL && pImages->GetCount() > 0) pImages->SetTransparentColor(spGlobalData.clrBtnFace);
    Invalidate();
}

// The collection of a kind: the large one replaces the normal one while
// large icons are on, outside menu mode, and when it holds images.
static CSPButtonImages* ChooseImages(CSPButtonImages& normal, CSPButtonImages& large, BOOL bLarge) {
    // For example, large icons on with an empty large collection still give the normal one.
    return bLarge && large.GetCount() > 0 ? &large : &normal;
}

void CSPToolBar::GetDrawImages(CSPButtonImages*& pImages, CSPButtonImages*& pCold, CSPButtonImages*& pDisabled,
                               CSPButtonImages*& pMenu, CSPButtonImages*& pMenuDisabled) {
    // Menu mode never uses large images, and the menu collections have no large forms.
    const BOOL bLarge = m_bLargeIcons && !m_bMenuMode;
    if (m_bLocked) {
        pImages = ChooseImages(m_ImagesLocked, m_LargeImagesLocked, bLarge);
        pCold = ChooseImages(m_ColdImagesLocked, m_LargeColdImagesLocked, bLarge);
        pDisabled = ChooseImages(m_DisabledImagesLocked, m_LargeDisabledImagesLocked, bLarge);
        // Locked bars draw from their own locked collections throughout.
        pMenu = &m_MenuImagesLocked;
        pMenuDisabled = &m_DisabledMenuImagesLocked;
    } else {
        pImages = ChooseImages(m_Images, m_LargeImages, bLarge);
        pCold = ChooseImages(m_ColdImages, m_LargeColdImages, bLarge);
        pDisabled = ChooseImages(m_DisabledImages, m_LargeDisabledImages, bLarge);
        pMenu = &m_MenuImages;
        pMenuDisabled = &m_DisabledMenuImages;
    }
}

CSize CSPToolBar::GetDrawImageSize() const {
    if (m_bMenuMode) return GetMenuImageSize();
    // m_bLargeIconsAreEnbaled picks the current size over the base one.
    if (m_bLocked) return m_bLargeIconsAreEnbaled ? m_sizeCurImageLocked : m_sizeImageLocked;
    return m_bLargeIconsAreEnbaled ? m_sizeCurImage : m_sizeImage;
}

// Image drawing prepared for one collection at a time, each with faded
// inactive images or without.
class CSPImageDrawing {
public:
    CSPImageDrawing(CSize sizeImage, BOOL bFade) : m_pImages(NULL), m_sizeImage(sizeImage), m_bFade(bFade) {}
    ~CSPImageDrawing() { End(); }
    // Switching collections ends the previous one's drawing first, so at most one is prepared at a
    // time. Asking for the same collection again is free, and NULL just ends the current one.
    // FALSE means PrepareDraw failed.
    BOOL Use(CSPButtonImages* pImages) {
        if (pImages == m_pImages) return TRUE;
        End();
        if (pImages == NULL) return TRUE;
        // The transparent colour is brought up to date before preparing.
        if (pImages->GetTransparentColor() != spGlobalData.clrBtnFace)
            pImages->SetTransparentColor(spGlobalData.clrBtnFace);
        if (!pImages->PrepareDraw(m_ds, m_sizeImage, m_bFade)) return FALSE;
        m_pImages = pImages;
        return TRUE;
    }
    void End() {
        if (m_pImages != NULL) m_pImages->EndDraw(m_ds);
        m_pImages = NULL;
    }

private:
    CSPButtonImages* m_pImages;
    CSPDrawState m_ds;
    CSize m_sizeImage;
    BOOL m_bFade;
};

// The visual manager's fade option as it was before the paint, put back
// when the paint ends.
class CSPFadeOptionScope {
public:
    // Takes m_bLook4 when built and writes it back when destroyed. GetNoted gives the value as it
    // was taken.
    explicit CSPFadeOptionScope(CSPVisualManager* pVisual) : m_pVisual(pVisual), m_bFade(pVisual->m_bLook4) {}
    ~CSPFadeOptionScope() { m_pVisual->m_bLook4 = m_bFade; }
    BOOL GetNoted() const { return m_bFade; }

private:
    CSPVisualManager* m_pVisual;
    BOOL m_bFade;
};

void CSPToolBar::DoPaint(CDC* pDCPaint) {
    CRect rectClient;
    GetClientRect(rectClient);
    const BOOL bHorz = IsHorizontalAligned();
    CSPVisualManager* pVisual = CSPVisualManager::GetInstance();

    // The whole paint goes into the offscreen DC and reaches the screen only through Flush.
    CSPOffscreenDC offscreen(pDCPaint, rectClient);
    CDC* pDC = offscreen.GetDC();
    const CRect rectClip = offscreen.GetClipBox();
    // Only an offscreen buffer needs its bar background filled here.
    if (offscreen.IsOffscreen()) {
        if (!(GetStyle() & TBSTYLE_TRANSPARENT)) {
            pVisual->OnFillBarBackground(pDC, this, rectClient, rectClip, FALSE);
        } else {
            CSPBarBorderHelper border(this);
            border.FillBackground(pDC);
        }
    }

    OnFillBackground(pDC);
    pDC->SetTextColor(spGlobalData.clrBtnText);
    pDC->SetBkMode(TRANSPARENT);

    CSPButtonImages *pImages, *pCold, *pDisabled, *pMenu, *pMenuDisabled;
    GetDrawImages(pImages, pCold, pDisabled, pMenu, pMenuDisabled);
    if (pImages->GetTransparentColor() != spGlobalData.clrBtnFace) pImages->SetTransparentColor(spGlobalData.clrBtnFace);

    // Inactive images are faded when the visual manager says so, unless the
    // bar has cold images of its own for them.
    CSPFadeOptionScope fadeOption(pVisual);
    // Fading follows the option as it stood before this paint. m_bLook4 may be cleared below, and
    // the scope restores it when DoPaint returns.
    CSPImageDrawing drawing(GetDrawImageSize(), fadeOption.GetNoted());
    // Without an image well nothing is prepared, and buttons are drawn without images. A failed
    // preparation skips drawing and the flush.
    const BOOL bImages = pImages->GetImageWell() != NULL;
    BOOL bPrepared = !bImages || drawing.Use(pImages);
    if (bPrepared && pCold->GetCount() > 0) pVisual->m_bLook4 = FALSE;
    if (bPrepared) {
        CSelectObject selectFont(pDC, GetBarFont(bHorz));
        // A locked bar never draws in customise style.
        const BOOL bCustomizing = g_bCustomizeMode && !m_bLocked;
        int iButton = 0;
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; iButton++) {
            CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
            if (pButton->IsSeparator()) {
                CRect rectSeparator;
                GetSeparatorRect(pButton, rectSeparator, bHorz);
                // A separator marked to wrap on a horizontal bar is drawn in its vertical form.
                const BOOL bWrapped = pButton->m_bWrap && bHorz;
                if (!pButton->IsHidden() && CRect().IntersectRect(rectSeparator, rectClip))
                    DrawSeparator(pDC, rectSeparator, bWrapped ? FALSE : bHorz);
                continue;
            }
            // Buttons outside the clip box or not visible in the DC are skipped.
            if (!CRect().IntersectRect(pButton->Rect(), rectClip) || !pDC->RectVisible(pButton->Rect())) continue;

            // In customise mode no button is drawn disabled.
            const BOOL bDisabled = (pButton->m_nStyle & TBBS_DISABLED) && !g_bCustomizeMode;
            // While one button holds capture, only it may be highlighted. For example, hot 2 and
            // capture 4 highlight only button 4. Customising highlights none.
            BOOL bHighlight;
            if (bCustomizing)
                bHighlight = FALSE;
            else if (m_bMenuMode)
                bHighlight = iButton == m_iHighlighted;
            else
                bHighlight = (iButton == m_iHighlighted || iButton == m_iButtonCapture) &&
                             (m_iButtonCapture == -1 || iButton == m_iButtonCapture);

            CSPButtonImages* pButtonImages = pImages;
            BOOL bDisabledImage = FALSE;
            // Priority: the user image first, then menu collections in menu mode, then disabled
            // images. Cold images are used only for a button that is not highlighted, pressed or
            // dropped down.
            if (pButton->m_bUserButton && pButton->m_iUserImage >= 0) {
                pButtonImages = m_pUserImages;
            } else if (m_bMenuMode) {
                if (bDisabled && pMenuDisabled->GetCount() > 0) {
                    pButtonImages = pMenuDisabled;
                    bDisabledImage = TRUE;
                } else if (pMenu->GetCount() > 0) {
                    pButtonImages = pMenu;
                } else if (bDisabled && pDisabled->GetCount() > 0) {
                    pButtonImages = pDisabled;
                    bDisabledImage = TRUE;
                }
            } else if (bDisabled && pDisabled->GetCount() > 0) {
                pButtonImages = pDisabled;
                bDisabledImage = TRUE;
            } else if (!bHighlight && !(pButton->m_nStyle & TBBS_PRESSED) && pCold->GetCount() > 0 &&
                       !pButton->IsDroppedDown()) {
                pButtonImages = pCold;
            }
            // A collection that fails to prepare draws the button without images.
            if (bImages && pButtonImages != NULL && !drawing.Use(pButtonImages)) pButtonImages = NULL;
            DrawButton(pDC, pButton, bImages ? pButtonImages : NULL, bHighlight, bDisabledImage);
        }

        // A selection left past the end by removals is dropped here.
        if (m_iSelected >= GetCount()) m_iSelected = -1;
        // The selected button gets a two-pixel frame in the text colour, one pixel taller for a
        // windowed button.
        if (bCustomizing && m_pSelToolbar == this) {
            CSPToolbarButton* pSelected = GetButton(m_iSelected);
            if (pSelected != NULL && pSelected->CanBeStored()) {
                CRect rectFrame = pSelected->Rect();
                if (pSelected->GetHwnd() != NULL) rectFrame.InflateRect(0, 1);
                pDC->Draw3dRect(rectFrame, spGlobalData.clrBtnText, spGlobalData.clrBtnText);
                rectFrame.DeflateRect(1, 1);
                pDC->Draw3dRect(rectFrame, spGlobalData.clrBtnText, spGlobalData.clrBtnText);
            }
        }
        if (bCustomizing && m_iDragIndex >= 0) DrawDragMarker(pDC);
    }
    // Drawing ends before the flush, and runs even when nothing was prepared.
    drawing.End();

    if (bPrepared) offscreen.Flush();
}

BOOL CSPToolBar::DrawButton(CDC* pDC, CSPToolbarButton* pButton, CSPButtonImages* pImages, BOOL bHighlighted,
                            BOOL bDrawDisabledImages) {
    if (pButton->IsHidden() || !pDC->RectVisible(pButton->Rect())) return TRUE;
    const BOOL bCustomizeMode = g_bCustomizeMode && !m_bLocked;
    pButton->OnDraw(pDC, pButton->Rect(), pImages, IsHorizontalAligned(), bCustomizeMode, bHighlighted,
                    m_bShowHotBorder, m_bGrayDisabledButtons && !bDrawDisabledImages);
    return TRUE;
}

void CSPToolBar::DrawSeparator(CDC* pDC, const CRect& rect, BOOL bHorz) {
    CSPVisualManager::GetInstance()->OnDrawSeparator(pDC, this, rect, bHorz);
}

void CSPToolBar::DrawDragMarker(CDC* pDC) { DrawDragMark(pDC, IsHorizontalAligned()); }

void CSPToolBar::DrawDragMark(CDC* pDC, BOOL bHorz) {
    CSelectObject selectPen(pDC, &m_penDrag);
    // Two passes draw a two-pixel line down the mark's middle and two caps at its ends, each pass
    // one pixel shorter. For example, width 6 from left 37 puts the middle lines at x 39 and 40.
    for (int i = 0; i < 2; i++) {
        if (bHorz) {
            const int x = m_rectDrag.left + m_rectDrag.Width() / 2 + i - 1;
            pDC->MoveTo(x, m_rectDrag.top);
            pDC->LineTo(x, m_rectDrag.bottom);
            pDC->MoveTo(m_rectDrag.left + i, m_rectDrag.top + i);
            pDC->LineTo(m_rectDrag.right - i, m_rectDrag.top + i);
            pDC->MoveTo(m_rectDrag.left + i, m_rectDrag.bottom - i - 1);
            pDC->LineTo(m_rectDrag.right - i, m_rectDrag.bottom - i - 1);
        } else {
            const int y = m_rectDrag.top + m_rectDrag.Height() / 2 + i - 1;
            pDC->MoveTo(m_rectDrag.left, y);
            pDC->LineTo(m_rectDrag.right, y);
            pDC->MoveTo(m_rectDrag.left + i, m_rectDrag.top + i);
            pDC->LineTo(m_rectDrag.left + i, m_rectDrag.bottom - i);
            pDC->MoveTo(m_rectDrag.right - i - 1, m_rectDrag.top + i);
            pDC->LineTo(m_rectDrag.right - i - 1, m_rectDrag.bottom - i);
        }
    }
}

int CSPToolBar::HitTest(CPoint point) {
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; i++) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        // Hidden buttons are skipped. The first button under the point wins, and a separator there
        // gives -1.
        if (pButton->IsHidden() || !pButton->Rect().PtInRect(point)) continue;
        return pButton->IsSeparator() ? -1 : i;
    }
    return -1;
}

void CSPToolBar::UpdateTooltips() {
    if (m_wndToolTip.GetSafeHwnd() == NULL) return;
    // One tool per button, its id the button's place plus one. While the
    // buttons stay the same ones (a layout pass) only the tools of buttons
    // that moved are told: every frame layout lays each bar out again.
    if (m_arTooltipRects.GetSize() == GetCount()) {
        // The count matches, so only tools whose rectangle changed are moved.
        int i = 0;
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; i++) {
            const CRect rect = ((CSPToolbarButton*)m_Buttons.GetNext(pos))->Rect();
            if (rect == m_arTooltipRects[i]) continue;
            m_wndToolTip.SetToolRect(this, i + 1, rect);
            m_arTooltipRects[i] = rect;
        }
        return;
    }
    // Otherwise every tool is deleted by id 1 to n and the list rebuilt, because ids are list
    // positions plus one.
    for (int i = 1; i <= m_arTooltipRects.GetSize(); i++) m_wndToolTip.DelTool(this, i);
    m_arTooltipRects.RemoveAll();
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; i++) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        CRect rect = pButton->Rect();
        // The text is asked for on demand, and OnNeedTipText answers.
        m_wndToolTip.AddTool(this, LPSTR_TEXTCALLBACK, rect, i + 1);
        m_arTooltipRects.Add(rect);
    }
}

BOOL CSPToolBar::OnUserToolTip(CSPToolbarButton* pButton, CString& strTTText) const {
    // The top-level frame may give the text: an active in-place frame's
    // override, else the bar's own top-level frame.
    if (g_pTopLevelFrame == NULL && GetSafeHwnd() == NULL) return FALSE;
    // The frame gets the first chance to give the text.
    ISPMenuFrame* pMenuFrame = SPGetMenuFrame(SPGetTopLevelFrame(const_cast<CSPToolBar*>(this)));
    return pMenuFrame != NULL && pMenuFrame->OnToolbarButtonToolTip(pButton, strTTText);
}

INT_PTR CSPToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    if (!m_bShowTooltips) return -1;
    // Child windows are tested first.
    const INT_PTR nChild = CSPBaseToolBar::OnToolHitTest(point, pTI);
    if (nChild != -1) return nChild;

    const int iHit = const_cast<CSPToolBar*>(this)->HitTest(point);
    CSPToolbarButton* pButton = GetButton(iHit);
    if (pButton == NULL) return -1;
    // IDs 0 and -1 are not commands and give the result 0.
    const BOOL bValidCmd = pButton->m_nID != 0 && pButton->m_nID != (UINT)-1;
    const INT_PTR nResult = bValidCmd ? (INT_PTR)pButton->m_nID : 0;
    // With no TOOLINFO only the id is wanted.
    if (pTI == NULL) return nResult;

    CString strText;
    if (!OnUserToolTip(pButton, strText)) {
        const BOOL bUserTool = g_pUserToolsManager != NULL && g_pUserToolsManager->IsUserToolCmd(pButton->m_nID);
        // A button without a command, or a user button, shows its own text with '&' marks removed.
        if (!bValidCmd || pButton->m_bUserButton) {
            strText = pButton->m_strText;
            strText.Remove('&');
        } else if (!bUserTool) {
            // For a command, the tip is the resource string's part after the first newline, cut to
            // 255 characters. For example, "Open a file\nOpen" gives "Open".
            CString strResource;
            if (strResource.LoadString(pButton->m_nID)) {
                strResource = strResource.Left(255);
                const int iNewLine = strResource.Find('\n');
                if (iNewLine >= 0) strText = strResource.Mid(iNewLine + 1);
            }
        } else {
            strText = pButton->m_strText;
        }
    }
    if (strText.IsEmpty()) return -1;

    CFrameWnd* pParentFrame = SPGetParentFrame(const_cast<CSPToolBar*>(this));
    if (bValidCmd && m_bShowShortcutKeys && pParentFrame != NULL) {
        // The keys of an active in-place frame's override, else of the
        // parent frame's top-level frame.
        CFrameWnd* pTopFrame = SPGetTopLevelFrame(pParentFrame);
        // Without a top-level frame the parent frame is used.
        if (pTopFrame == NULL) pTopFrame = pParentFrame;
        CString strKey;
        BOOL bFound = CSPKeyboardManager::FindDefaultAccelerator(pButton->m_nID, strKey, pTopFrame, TRUE);
        if (!bFound) {
            CFrameWnd* pActive = pTopFrame->GetActiveFrame();
            if (pActive != NULL)
                bFound = CSPKeyboardManager::FindDefaultAccelerator(pButton->m_nID, strKey, pActive, FALSE);
        }
        // For example, a found key turns "Open" into "Open (Ctrl+O)".
        if (bFound && !strKey.IsEmpty()) strText += " (" + strKey + ")";
    }

    // The text is malloc'd because OnNeedTipText frees it with free.
    pTI->lpszText = (LPSTR)malloc(strText.GetLength() + 1);
    if (pTI->lpszText == NULL) return -1;
    memcpy(pTI->lpszText, (LPCTSTR)strText, strText.GetLength() + 1);
    pTI->rect = pButton->Rect();
    pTI->uId = nResult;
    pTI->hwnd = m_hWnd;
    return nResult;
}

BOOL CSPToolBar::OnNeedTipText(UINT /*id*/, NMHDR* pNMH, LRESULT* /*pResult*/) {
    // Only this bar's own tooltip is answered.
    if (m_wndToolTip.GetSafeHwnd() == NULL || pNMH->hwndFrom != m_wndToolTip.GetSafeHwnd()) return FALSE;
    CPoint point;
    AfxGetSystemCalls().pfnGetCursorPos(&point);
    ScreenToClient(&point);
    TOOLINFO ti;
    memset(&ti, 0, sizeof(ti));
    ti.cbSize = sizeof(ti);
    if (OnToolHitTest(point, &ti) < 0 || ti.lpszText == NULL || ti.lpszText == LPSTR_TEXTCALLBACK) return FALSE;
    // The static copy outlives the freed buffer, because the tooltip reads lpszText after this
    // returns.
    s_strToolTipText = ti.lpszText;
    free(ti.lpszText);
    NMTTDISPINFOA* pDispInfo = (NMTTDISPINFOA*)pNMH;
    pDispInfo->lpszText = (LPSTR)(LPCTSTR)s_strToolTipText;
    // The font and topmost order are set again each time a tip is shown.
    m_wndToolTip.SendMessage(WM_SETFONT, (WPARAM)spGlobalData.fontRegular.GetSafeHandle());
    m_wndToolTip.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// The messages a bar's tooltips see: pointer moves, presses and releases of
// the three buttons over the client and the non-client area (no double
// clicks, no wheel), and keys pressed.
static BOOL IsRelayedToTooltips(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return TRUE;
    default: return FALSE;
    }
}

BOOL CSPToolBar::PreTranslateMessage(MSG* pMsg) {
    // Escape goes to OnEscapeKey first. When that handles it, neither the tooltip nor the base
    // class sees the key.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && OnEscapeKey()) return TRUE;
    // Only the messages listed above reach the tooltip.
    if (m_wndToolTip.GetSafeHwnd() != NULL && IsRelayedToTooltips(pMsg->message)) m_wndToolTip.RelayEvent(pMsg);
    return CSPBaseToolBar::PreTranslateMessage(pMsg);
}
