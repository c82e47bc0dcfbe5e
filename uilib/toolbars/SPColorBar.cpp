// SPColorBar.cpp - the colour grid, its cells and extra buttons.
#include "SPColorBar.h"
#include "afxsyscalls.h"

#include <math.h>

#include <algorithm>

#include "SPColorButton.h"
#include "SPColorMenuButton.h"
#include "SPColorDialog.h"
#include "SPGlobalData.h"
#include "SPPopupMenu.h"
#include "SPPropList.h"
#include "SPToolbarState.h"
#include "SPVisualManager.h"

// Draws and runs a colour picker bar: CSPColorBar holds a list of colours and, in Rebuild, turns
// it into CColorButton cells, with an optional automatic button, a captioned block of document
// colours, and an optional other button followed by a swatch of the current colour.
// AdjustLocations places the cells in rows using the cell sizes set in OnCreate or
// FitCellsToWindow, and CalcSize and GetExtraHeight predict that same layout for sizing. A click
// acts on release: OnSendCommand either runs a colour dialog or calls ChooseColor, which hands the
// colour to the first present of a colour menu button, a parent CSPColorButton, a property list or
// the bar's own command. m_ColorSelected and m_ColorAutomatic use (COLORREF)-1 for the automatic
// choice, and on 8-bit displays each paint selects a palette built from the bar's colours.
// SPFillRectWithBrush paints a rectangle with the light brush and does nothing for a NULL DC.
void SPFillRectWithBrush(CDC* pDC, const CRect& rect) {
    if (pDC == NULL) return;
    pDC->FillRect(rect, &spGlobalData.brLight);
}

// ---------------------------------------------------------------------------
// CColorButton

IMPLEMENT_DYNCREATE(CColorButton, CSPToolbarButton)

CColorButton::CColorButton()
    : m_Color(0), m_bHighlight(FALSE), m_bIsAutomatic(FALSE), m_bIsOther(FALSE), m_bIsLabel(FALSE),
      m_bIsDocument(FALSE), m_bIsOtherColor(FALSE), m_pParentBar(NULL) {}

CColorButton::CColorButton(COLORREF color, BOOL bIsAutomatic, BOOL bIsOther, LPCTSTR lpszText, BOOL bIsLabel,
                           BOOL bIsDocument, BOOL bIsOtherColor)
    : m_Color(color), m_bHighlight(FALSE), m_bIsAutomatic(bIsAutomatic), m_bIsOther(bIsOther),
      m_bIsLabel(bIsLabel), m_bIsDocument(bIsDocument), m_bIsOtherColor(bIsOtherColor), m_pParentBar(NULL) {
    m_bLocked = TRUE;
    // A NULL text becomes empty; for text buttons this text is also what GetTooltipText returns.
    m_strText = lpszText != NULL ? lpszText : _T("");
}

void CColorButton::OnChangeParentWnd(CWnd* pWndParent) {
    CSPToolbarButton::OnChangeParentWnd(pWndParent);
    // m_pParentBar is NULL whenever the new parent isn't a CSPColorBar, and OnDraw then draws
    // without selecting a palette.
    m_pParentBar = DYNAMIC_DOWNCAST(CSPColorBar, pWndParent);
}

CString CColorButton::GetTooltipText() const {
    // Text buttons show their caption; a plain cell shows its name from ColorNames if one is
    // registered, else its RGB parts in hex, so RGB(255,128,0) reads Hex={FF,80,00}.
    if (IsTextButton()) return m_strText;
    CString strName;
    if (CSPColorBar::ColorNames().Lookup(m_Color, strName)) return strName;
    CString strHex;
    strHex.Format(_T("Hex={%02X,%02X,%02X}"), GetRValue(m_Color), GetGValue(m_Color), GetBValue(m_Color));
    return strHex;
}

// An embossed frame for a disabled button, a shadow line for an enabled one.
void CColorButton::DrawFrame(CDC* pDC, const CRect& rect, BOOL bDisabled) const {
    if (bDisabled) {
        pDC->Draw3dRect(rect, spGlobalData.clrBtnHilite, spGlobalData.clrBtnShadow);
        // The second rectangle, one pixel down and right with the two colours swapped, gives the
        // engraved look.
        CRect rectLower = rect;
        rectLower.OffsetRect(1, 1);
        pDC->Draw3dRect(rectLower, spGlobalData.clrBtnShadow, spGlobalData.clrBtnHilite);
    } else {
        pDC->Draw3dRect(rect, spGlobalData.clrBtnShadow, spGlobalData.clrBtnShadow);
    }
}

void CColorButton::OnDraw(CDC* pDC, const CRect& rect, CSPButtonImages* pImages, BOOL bHorz, BOOL bCustomizeMode,
                          BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons) {
    // The previous palette is kept so the end of OnDraw can restore it; NULL means none was
    // selected.
    CPalette* pOldPalette = m_pParentBar != NULL ? m_pParentBar->SelectPalette(pDC) : NULL;
    const UINT nStyle = m_nStyle;
    // A highlighted cell borrows TBBS_CHECKED for this draw only; the saved style is written back
    // at the end, so the flag never stays in m_nStyle.
    if (m_bHighlight) m_nStyle |= TBBS_CHECKED;
    const BOOL bDisabled = (m_nStyle & TBBS_DISABLED) != 0;

    CSPVisualManager* pVM = CSPVisualManager::GetInstance();
    pVM->OnFillButtonInterior(pDC, this, rect,
                              bHighlight ? CSPVisualManager::ButtonsIsHighlighted : CSPVisualManager::ButtonsIsRegular);

    const CSize sizeBorder(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
    if (!bDisabled) {
        // A checked cell that isn't hot gets the light brush fill, two borders in from each edge,
        // behind its colour; labels never do.
        if ((m_nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)) && !bHighlight && !m_bIsLabel) {
            CRect rectChecked = rect;
            rectChecked.DeflateRect(2 * sizeBorder.cx, 2 * sizeBorder.cy);
            SPFillRectWithBrush(pDC, rectChecked);
        }
        // The pressed border wins over the hot one, so a checked cell under the pointer still gets
        // the pressed border.
        if (!m_bIsLabel && HaveHotBorder() && bDrawBorder && !bCustomizeMode) {
            if (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))
                pVM->OnDrawButtonBorder(pDC, this, rect, CSPVisualManager::ButtonsIsPressed);
            else if (bHighlight && !(m_nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)))
                pVM->OnDrawButtonBorder(pDC, this, rect, CSPVisualManager::ButtonsIsHighlighted);
        }
    }

    CRect rectInner = rect;
    rectInner.DeflateRect(2 * sizeBorder.cx, 2 * sizeBorder.cy);

    if (IsTextButton()) {
        CRect rectText = rectInner;
        // An automatic button with a real colour shows a square swatch at its left, as wide as it
        // is high, and its text starts after it; with m_Color of -1 only the text is drawn.
        if (m_bIsAutomatic && m_Color != (COLORREF)-1) {
            CRect rectSwatch = rectInner;
            rectSwatch.DeflateRect(1, 1);
            rectSwatch.right = rectSwatch.left + rectSwatch.Height();
            if (bDisabled) {
                DrawFrame(pDC, rectSwatch, TRUE);
            } else {
                pDC->FillSolidRect(rectSwatch, m_Color);
                pDC->Draw3dRect(rectSwatch, spGlobalData.clrBtnShadow, spGlobalData.clrBtnShadow);
            }
            rectText.left = rectSwatch.right;
        }
        // Disabled labels keep the normal text colour; only disabled buttons are greyed.
        const COLORREF clrText =
            bDisabled && !m_bIsLabel ? spGlobalData.clrGrayedText : spGlobalData.clrBtnText;
        const COLORREF clrOld = pDC->SetTextColor(clrText);
        const int nOldBk = pDC->SetBkMode(TRANSPARENT);
        // a vertical bar's text is written in the regular font, a horizontal one's in the bar's
        CSelectObject selectFont(pDC, bHorz ? pDC->GetCurrentFont() : &spGlobalData.fontRegular);
        UINT uiFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        // Labels are left aligned, every other text button is centred.
        if (!m_bIsLabel) uiFormat |= DT_CENTER;
        pDC->DrawText(m_strText, rectText, uiFormat);
        pDC->SetBkMode(nOldBk);
        pDC->SetTextColor(clrOld);
    } else if (!bDisabled) {
        pDC->FillSolidRect(rectInner, m_Color);
    }
    // The other button and labels get no frame at all.
    if (!m_bIsOther && !m_bIsLabel) DrawFrame(pDC, rectInner, bDisabled);

    (void)pImages;
    (void)bGrayDisabledButtons;
    // Restores the palette and the style saved at the top; this is the method's only exit.
    if (pOldPalette != NULL) pDC->SelectPalette(pOldPalette, FALSE);
    m_nStyle = nStyle;
}

// ---------------------------------------------------------------------------
// CSPColorBar

IMPLEMENT_SERIAL(CSPColorBar, CSPPopupMenuBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CSPColorBar, CSPPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_MOUSELEAVE, OnColorBarMouseLeave)
END_MESSAGE_MAP()

CMap<COLORREF, COLORREF, CString, LPCTSTR>& CSPColorBar::ColorNames() {
    // The map is function-static, made on the first call and shared by every bar; InitHashTable
    // runs once, before any name can be added, since CMap expects an empty map for it.
    static CMap<COLORREF, COLORREF, CString, LPCTSTR> s_names(10);
    static BOOL s_bInit = FALSE;
    if (!s_bInit) {
        s_names.InitHashTable(17);
        s_bInit = TRUE;
    }
    return s_names;
}

// Selection and automatic colour start at (COLORREF)-1, the automatic choice; a bar starts as a
// tear-off toolbar with 4-pixel margins and zero cell sizes until OnCreate sets them.
CSPColorBar::CSPColorBar()
    : m_nNumColumns(0), m_nNumRowsHorz(0), m_nNumColumnsVert(0), m_nBoxWidth(0), m_nBoxHeight(0),
      m_nTextHeight(0), m_ColorSelected((COLORREF)-1), m_ColorAutomatic((COLORREF)-1), m_lstDocColors(10),
      m_nCommandID(0), m_bStdColorDlg(FALSE), m_bIsEnabled(TRUE), m_bIsTearOff(TRUE),
      m_bShowDocColorsWhenDocked(FALSE), m_pParentBtn(NULL), m_pWndPropList(NULL), m_nHorzOffset(0),
      m_nVertOffset(0), m_bInternal(FALSE), m_nVertMargin(4), m_nHorzMargin(4), m_bInOtherDialog(FALSE) {
    m_bLocked = TRUE;
}

CSPColorBar::CSPColorBar(const CArray<COLORREF, COLORREF>& colors, COLORREF color, LPCTSTR lpszAutoColor,
                         LPCTSTR lpszOtherColor, LPCTSTR lpszDocColors, const CList<COLORREF, COLORREF>& lstDocColors,
                         int nColumns, int nRowsDockHorz, int nColDockVert, COLORREF colorAutomatic,
                         UINT nCommandID, CSPColorButton* pParentBtn)
    : CSPColorBar() {
    m_nNumColumns = nColumns;
    m_nNumRowsHorz = nRowsDockHorz;
    m_nNumColumnsVert = nColDockVert;
    m_ColorSelected = color;
    m_ColorAutomatic = colorAutomatic;
    m_strAutoColor = lpszAutoColor != NULL ? lpszAutoColor : _T("");
    m_strOtherColor = lpszOtherColor != NULL ? lpszOtherColor : _T("");
    m_strDocColors = lpszDocColors != NULL ? lpszDocColors : _T("");
    m_nCommandID = nCommandID;
    m_pParentBtn = pParentBtn;
    // A bar built this way is a popup, and it shows document colours even when docked.
    m_bIsTearOff = FALSE;
    m_bShowDocColorsWhenDocked = TRUE;
    // With a parent button the standard dialog is used unless the button asks for the alternate
    // one; with no parent the custom dialog is used.
    m_bStdColorDlg = pParentBtn != NULL ? !pParentBtn->m_bAltColorDlg : FALSE;
    m_colors.Copy(colors);
    // Document colours are copied in their given order, which Rebuild keeps.
    for (POSITION pos = lstDocColors.GetHeadPosition(); pos != NULL;) m_lstDocColors.AddTail(lstDocColors.GetNext(pos));
}

// Copies colours, captions and layout counts from src but takes a new command ID; the tear-off
// flag, parent button, property list and enabled state keep the plain constructor's defaults, so
// the copy starts as a tear-off bar.
CSPColorBar::CSPColorBar(CSPColorBar& src, UINT uiCommandID) : CSPColorBar() {
    m_colors.Copy(src.m_colors);
    m_ColorSelected = src.m_ColorSelected;
    m_ColorAutomatic = src.m_ColorAutomatic;
    m_strAutoColor = src.m_strAutoColor;
    m_strOtherColor = src.m_strOtherColor;
    m_strDocColors = src.m_strDocColors;
    m_nNumColumns = src.m_nNumColumns;
    m_nNumRowsHorz = src.m_nNumRowsHorz;
    m_nNumColumnsVert = src.m_nNumColumnsVert;
    m_bStdColorDlg = src.m_bStdColorDlg;
    m_nCommandID = uiCommandID;
    for (POSITION pos = src.m_lstDocColors.GetHeadPosition(); pos != NULL;)
        m_lstDocColors.AddTail(src.m_lstDocColors.GetNext(pos));
}

CSPColorBar::~CSPColorBar() {}

// --- palettes ------------------------------------------------------------------------

int CSPColorBar::ColorsFromPalette(CPalette* pPalette, CArray<COLORREF, COLORREF>& colors) {
    // The output is cleared first, so a failure returns 0 with an empty array.
    colors.RemoveAll();
    // With no palette given, the stock default palette is read instead.
    CPalette* pPal = pPalette != NULL ? pPalette : CPalette::FromHandle((HPALETTE)::GetStockObject(DEFAULT_PALETTE));
    if (pPal == NULL || pPal->GetSafeHandle() == NULL) return 0;
    const int nCount = pPal->GetEntryCount();
    if (nCount <= 0) return 0;
    CArray<PALETTEENTRY, PALETTEENTRY&> entries;
    entries.SetSize(nCount);
    pPal->GetPaletteEntries(0, nCount, entries.GetData());
    for (int i = 0; i < nCount; i++)
        colors.Add(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue));
    return nCount;
}

BOOL CSPColorBar::CreatePalette(const CArray<COLORREF, COLORREF>& colors, CPalette& palette) {
    // Any old palette is deleted first; on displays other than 8 bits per pixel, or with no
    // colours, FALSE is returned and the palette stays empty.
    if (palette.GetSafeHandle() != NULL) palette.DeleteObject();
    if (spGlobalData.nBitsPerPixel != 8 || colors.GetSize() == 0) return FALSE;
    // At most 100 colours enter the palette: with 150 colours, only the first 100 get entries.
    const int nColors = std::min<int>((int)colors.GetSize(), 100);
    CArray<BYTE, BYTE> buffer;
    // LOGPALETTE ends in its own PALETTEENTRY array, so one block holds the header and room for
    // nColors entries.
    buffer.SetSize(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * nColors);
    LOGPALETTE* pLogPalette = (LOGPALETTE*)buffer.GetData();
    pLogPalette->palVersion = 0x300;
    pLogPalette->palNumEntries = (WORD)nColors;
    for (int i = 0; i < nColors; i++) {
        pLogPalette->palPalEntry[i].peRed = GetRValue(colors[i]);
        pLogPalette->palPalEntry[i].peGreen = GetGValue(colors[i]);
        pLogPalette->palPalEntry[i].peBlue = GetBValue(colors[i]);
        pLogPalette->palPalEntry[i].peFlags = 0;
    }
    return palette.CreatePalette(pLogPalette);
}

CPalette* CSPColorBar::SelectPalette(CDC* pDC) {
    if (pDC == NULL) return NULL;
    // Leaving 8-bit mode drops the cached palette, so it is built again from the current colours
    // if the mode returns.
    if (spGlobalData.nBitsPerPixel != 8) {
        if (m_Palette.GetSafeHandle() != NULL) m_Palette.DeleteObject();
        return NULL;
    }
    // A parent colour button's palette takes precedence; otherwise the bar's own palette is built
    // from m_colors on first use.
    CPalette* pPalette = m_pParentBtn != NULL ? m_pParentBtn->GetPalette() : NULL;
    if (pPalette == NULL) {
        if (m_Palette.GetSafeHandle() == NULL) CreatePalette(m_colors, m_Palette);
        pPalette = &m_Palette;
    }
    if (pPalette->GetSafeHandle() == NULL) return NULL;
    // Returns the palette selected before, which callers select back after drawing.
    CPalette* pOld = pDC->SelectPalette(pPalette, FALSE);
    pDC->RealizePalette();
    return pOld;
}

// --- creation --------------------------------------------------------------------------

BOOL CSPColorBar::CreateControl(CWnd* pParentWnd, DWORD dwStyle, UINT nID, CPalette* pPalette, int nColumns,
                                int nRowsDockHorz, int nColDockVert) {
    // Colours, and with them the column settings, come from the palette only while the bar has
    // none; a bar built with its own colours keeps both.
    if (m_colors.GetSize() == 0) {
        m_nNumColumns = nColumns;
        m_nNumRowsHorz = nRowsDockHorz;
        m_nNumColumnsVert = nColDockVert;
        ColorsFromPalette(pPalette, m_colors);
    }
    return Create(pParentWnd, dwStyle, nID);
}

BOOL CSPColorBar::CreateInRect(CWnd* pParentWnd, const CRect& rect, UINT nID, int nColumns, CPalette* pPalette) {
    EnableLargeIcons(FALSE);
    // With no column count given, the loop tries each count c from n down to 1, takes the cell
    // width that c allows and asks whether n/c rows of that size overflow the height; the first
    // count that overflows, plus one, is used. For 20 colours in 100x50 with margins of 4, c=5
    // gives 18-pixel cells and 4 rows, 72 > 42, so 6 columns. If none overflows, nColumns stays -1
    // and GetColumnsCount falls back to its square-root rule.
    if (nColumns < 1) {
        const int n = pPalette != NULL ? pPalette->GetEntryCount() : 20;
        nColumns = -1;
        for (int c = n; c >= 1; c--) {
            const int nCell = (rect.Width() - 2 * m_nHorzMargin) / c;
            if (nCell != 0 && (n / c) * nCell > rect.Height() - 2 * m_nVertMargin) {
                nColumns = c + 1;
                break;
            }
        }
    }
    if (!CreateControl(pParentWnd, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, nID, pPalette, nColumns, 0, 0))
        return FALSE;
    // In a dialog: no gripper and no borders round the bar.
    SetControlBarStyle(GetControlBarStyle() & ~(CBRS_BORDER_ANY | CBRS_BORDER_3D | CBRS_GRIPPER));
    // The window gets its final size before FitCellsToWindow measures the client area.
    MoveWindow(rect);
    FitCellsToWindow(TRUE, TRUE);
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetOwner(pParentWnd);
    // A zero command ID makes OnUpdateCmdUI skip the command query and ChooseColor send no
    // WM_COMMAND.
    m_nCommandID = 0;
    return TRUE;
}

int CSPColorBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPPopupMenuBar::OnCreate(lpCreateStruct) == -1) return -1;
    const CSize sizeImage = CSPToolbarSharedState::GetMenuImageSize();
    // Cells are one pixel larger than a menu image and text rows one and a half cells high: a
    // 16x16 image gives 17x17 cells and 25-pixel text rows.
    m_nBoxWidth = sizeImage.cx + 1;
    m_nBoxHeight = sizeImage.cy + 1;
    m_nTextHeight = m_nBoxHeight * 3 / 2;
    // Rebuild returns at once while there is no window, so the buttons are first made here.
    Rebuild();
    // A popup owned by a colour button or a property list captures the mouse, so clicks outside
    // still reach it and PreTranslateMessage can close it.
    if (m_pParentBtn != NULL) {
        SetCapture();
        m_pParentBtn->OnPopupCaptured();
    } else if (m_pWndPropList != NULL) {
        SetCapture();
    }
    return 0;
}

void CSPColorBar::OnDestroy() {
    // The owning button is told and the pointer cleared, so the popup doesn't use it after this.
    if (m_pParentBtn != NULL) {
        m_pParentBtn->OnPopupGone();
        m_pParentBtn = NULL;
    }
    if (m_pWndPropList != NULL) {
        // m_pWndPropList is cleared before calling the list, so any re-entry into OnDestroy from
        // those calls finds it NULL; the list is only called while its window exists.
        CSPPropList* pList = m_pWndPropList;
        m_pWndPropList = NULL;
        if (::IsWindow(pList->GetSafeHwnd())) {
            pList->CloseColorPopup();
            pList->SetFocus();
        }
    }
    CSPPopupMenuBar::OnDestroy();
}

// --- the buttons -------------------------------------------------------------------------

CColorButton* CSPColorBar::GetColorButton(int iIndex) const { return DYNAMIC_DOWNCAST(CColorButton, GetButton(iIndex)); }

// The button order matters to AdjustLocations: automatic button, palette cells, then a separator
// with the caption label and document cells, then a separator with the other button and its
// swatch.
void CSPColorBar::Rebuild() {
    if (GetSafeHwnd() == NULL) return;
    RemoveAllButtons();
    BOOL bFound = FALSE;
    if (!m_strAutoColor.IsEmpty()) {
        CColorButton* pAuto = new CColorButton(m_ColorAutomatic, TRUE, FALSE, m_strAutoColor);
        // The automatic button is highlighted when the selection is the automatic value -1.
        pAuto->m_bHighlight = m_ColorSelected == (COLORREF)-1;
        bFound = pAuto->m_bHighlight;
        InsertButton(pAuto);
    }
    for (int i = 0; i < m_colors.GetSize(); i++) {
        CColorButton* pCell = new CColorButton(m_colors[i]);
        // Every palette cell equal to the selection is highlighted, so duplicates all light up.
        pCell->m_bHighlight = m_colors[i] == m_ColorSelected;
        if (pCell->m_bHighlight) bFound = TRUE;
        InsertButton(pCell);
    }
    // The document block needs both a caption and at least one colour.
    if (!m_strDocColors.IsEmpty() && !m_lstDocColors.IsEmpty()) {
        InsertSeparator();
        InsertButton(new CColorButton((COLORREF)-1, FALSE, FALSE, m_strDocColors, TRUE, TRUE));
        for (POSITION pos = m_lstDocColors.GetHeadPosition(); pos != NULL;) {
            const COLORREF color = m_lstDocColors.GetNext(pos);
            CColorButton* pCell = new CColorButton(color, FALSE, FALSE, NULL, FALSE, TRUE);
            // Among document colours only the first match is highlighted, and none if the
            // automatic button or the palette already matched.
            if (!bFound && color == m_ColorSelected) {
                pCell->m_bHighlight = TRUE;
                bFound = TRUE;
            }
            InsertButton(pCell);
        }
    }
    if (!m_strOtherColor.IsEmpty()) {
        InsertSeparator();
        InsertButton(new CColorButton((COLORREF)-1, FALSE, TRUE, m_strOtherColor));
        // The swatch after the other button holds the selected colour and is highlighted only when
        // nothing above matched it.
        CColorButton* pSwatch = new CColorButton(m_ColorSelected, FALSE, FALSE, NULL, FALSE, FALSE, TRUE);
        pSwatch->m_bHighlight = !bFound;
        InsertButton(pSwatch);
    }
}

void CSPColorBar::SetColor(COLORREF color) {
    // Setting the same colour again does nothing, not even a redraw.
    if (m_ColorSelected == color) return;
    m_ColorSelected = color;
    if (GetSafeHwnd() == NULL) return;
    // The hot and highlighted indices are reset before any cell changes state.
    m_iHot = m_iHighlighted = -1;

    BOOL bMatched = FALSE;
    CColorButton* pSwatch = NULL;
    for (int i = 0; i < GetCount(); i++) {
        CColorButton* pButton = GetColorButton(i);
        // Labels and the other button never take a highlight, so they are skipped.
        if (pButton == NULL || pButton->m_bIsOther || pButton->m_bIsLabel) continue;
        if (pButton->m_bHighlight) {
            pButton->m_bHighlight = FALSE;
            InvalidateButton(i);
        }
        // The swatch waits until after the loop, when it is known whether any other cell matched.
        if (pButton->m_bIsOtherColor) {
            pSwatch = pButton;
            continue;
        }
        // Every cell of the colour is checked, the same colour may stand in
        // the palette and among the document's colours.
        const BOOL bCheck = pButton->m_bIsAutomatic ? color == (COLORREF)-1 : pButton->m_Color == color;
        if (bCheck) {
            pButton->m_bHighlight = TRUE;
            bMatched = TRUE;
            InvalidateButton(i);
        }
    }
    if (pSwatch != NULL) {
        // Visibility is read from the rect AdjustLocations gave the swatch; an empty rect means
        // hidden.
        const BOOL bWasVisible = !pSwatch->Rect().IsRectEmpty();
        pSwatch->m_Color = color;
        pSwatch->m_bHighlight = !bMatched;
        // The swatch shows only when no cell matched, and not for the automatic value -1 while an
        // automatic colour exists.
        const BOOL bVisible = (m_ColorAutomatic == (COLORREF)-1 || color != (COLORREF)-1) && !bMatched;
        // Only a change of visibility needs a new layout; otherwise just the swatch is repainted.
        if (bVisible != bWasVisible) {
            AdjustLocations();
            Invalidate();
        } else {
            InvalidateButton(ButtonToIndex(pSwatch));
        }
    }
    UpdateWindow();
}

void CSPColorBar::SetFirstExtraButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable) {
    m_ColorAutomatic = colorAutomatic;
    // A disabled or NULL label empties the caption, and Rebuild then makes no automatic button;
    // the other button below follows the same rule.
    m_strAutoColor = bEnable && lpszLabel != NULL ? lpszLabel : _T("");
    Rebuild();
    AdjustLayout();
}

void CSPColorBar::SetSecondExtraButton(LPCTSTR lpszLabel, BOOL bAltColorDlg, BOOL bEnable) {
    // The flag is stored inverted: bAltColorDlg TRUE means the custom CSPColorDialog is used.
    m_bStdColorDlg = !bAltColorDlg;
    m_strOtherColor = bEnable && lpszLabel != NULL ? lpszLabel : _T("");
    Rebuild();
    AdjustLayout();
}

void CSPColorBar::SetDocumentColors(LPCTSTR lpszCaption, CList<COLORREF, COLORREF>& lstColors,
                                    BOOL bShowWhenDocked) {
    m_strDocColors = lpszCaption != NULL ? lpszCaption : _T("");
    // An identical list, with the same length and the same colours in the same order, returns
    // before the rebuild; the caption is already stored, but m_bShowDocColorsWhenDocked then keeps
    // its old value.
    if (lstColors.GetCount() == m_lstDocColors.GetCount()) {
        BOOL bEqual = TRUE;
        POSITION posNew = lstColors.GetHeadPosition();
        for (POSITION pos = m_lstDocColors.GetHeadPosition(); pos != NULL && bEqual;)
            bEqual = m_lstDocColors.GetNext(pos) == lstColors.GetNext(posNew);
        if (bEqual) return;
    }
    m_lstDocColors.RemoveAll();
    for (POSITION pos = lstColors.GetHeadPosition(); pos != NULL;) m_lstDocColors.AddTail(lstColors.GetNext(pos));
    m_bShowDocColorsWhenDocked = bShowWhenDocked;
    Rebuild();
    AdjustLayout();
}

void CSPColorBar::SetVertMargin(int nVertMargin) {
    m_nVertMargin = nVertMargin;
    // Each margin setter lays the bar out again at once; before the window exists, AdjustLayout
    // returns without effect.
    AdjustLayout();
}

void CSPColorBar::SetHorzMargin(int nHorzMargin) {
    m_nHorzMargin = nHorzMargin;
    AdjustLayout();
}

// --- layout ---------------------------------------------------------------------------------

BOOL CSPColorBar::IsFloatingBar() const {
    // A popup bar always counts as floating, and a tear-off bar without a window counts as docked;
    // otherwise the bar's own floating state decides.
    if (!m_bIsTearOff || GetSafeHwnd() == NULL) return !m_bIsTearOff;
    return IsFloating();
}

int CSPColorBar::GetColumnsCount(BOOL bVert) const {
    const int n = (int)m_colors.GetSize();
    // A docked tear-off bar uses its docked shape. Horizontally it takes enough columns to fit the
    // colours in m_nNumRowsHorz rows, so 40 colours in 3 rows need 14 columns; vertically it takes
    // m_nNumColumnsVert if set.
    if (m_bIsTearOff && !IsFloatingBar()) {
        if (!bVert && m_nNumRowsHorz > 0) return std::max(1, (n + m_nNumRowsHorz - 1) / m_nNumRowsHorz);
        if (m_nNumColumnsVert > 0) return m_nNumColumnsVert;
    }
    if (m_nNumColumns >= 1) return m_nNumColumns;
    // With no count set, the columns are the square root plus one: 40 colours give 6 + 1 = 7
    // columns.
    return (int)sqrt((double)n) + 1;
}

int CSPColorBar::GetExtraHeight(int nNumColumns) const {
    int nHeight = 0;
    // Each text row adds m_nTextHeight; with only the other button present, a margin takes the
    // automatic row's place.
    if (!m_strAutoColor.IsEmpty())
        nHeight += m_nTextHeight;
    else if (!m_strOtherColor.IsEmpty())
        nHeight += m_nVertMargin;
    if (!m_strOtherColor.IsEmpty()) nHeight += m_nTextHeight;
    if (!m_strDocColors.IsEmpty() && !m_lstDocColors.IsEmpty() && ShowsDocColors()) {
        const int nDocs = (int)m_lstDocColors.GetCount();
        const int nCols = std::max(1, nNumColumns);
        // Document colours add their rows of cells, a margin, the caption row and the separator's
        // 4 pixels; 10 colours in 7 columns take 2 rows.
        nHeight += m_nBoxHeight * ((nDocs + nCols - 1) / nCols) + m_nVertMargin + m_nTextHeight + 4;
    }
    return nHeight;
}

CSize CSPColorBar::CalcSize(BOOL bVertDock) {
    // Width is the cells plus both margins; height is the extra rows, the palette rows and both
    // margins. For example, 40 colours in 7 columns of 17-pixel cells with margins of 4 give 127
    // pixels wide and 6 palette rows of 102 pixels.
    const int nColumns = std::max(1, GetColumnsCount(bVertDock));
    const int nRows = ((int)m_colors.GetSize() + nColumns - 1) / nColumns;
    return CSize(m_nBoxWidth * nColumns + 2 * m_nHorzMargin,
                 GetExtraHeight(nColumns) + m_nBoxHeight * nRows + 2 * m_nVertMargin);
}

void CSPColorBar::AdjustLayout() {
    if (GetSafeHwnd() == NULL) return;
    // A popup bar has no dock layout of its own: its popup frame is laid out again, then the cells
    // are placed.
    if (!m_bIsTearOff) {
        CSPPopupMenu* pPopup = GetParentPopup();
        if (pPopup != NULL) pPopup->RecalcLayout();
        AdjustLocations();
        Invalidate();
        return;
    }
    CSPToolBar::AdjustLayout();
}

void CSPColorBar::GetSeparatorRect(CSPToolbarButton* pButton, CRect& rect, BOOL /*bHorz*/) const {
    // Separators are drawn where AdjustLocations put them, which is an empty rect for a repeated
    // separator.
    rect = pButton->Rect();
}

void CSPColorBar::AdjustLocations() {
    if (GetSafeHwnd() == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    // The offsets come from centring in FitCellsToWindow; the margins lie inside them.
    rectClient.DeflateRect(m_nHorzOffset + m_nHorzMargin, m_nVertOffset + m_nVertMargin);
    const BOOL bShowDocs = ShowsDocColors();
    // TRUE while the selection hasn't been found in a placed cell; an automatic selection, shown
    // by the automatic button, counts as found from the start.
    BOOL bSelectionNotShown = m_strAutoColor.IsEmpty() || m_ColorSelected != (COLORREF)-1;
    int x = rectClient.left;
    int y = rectClient.top;
    BOOL bPrevSeparator = FALSE;

    for (int i = 0; i < GetCount(); i++) {
        CSPToolbarButton* pButton = GetButton(i);
        CRect rect(0, 0, 0, 0);
        if (pButton->IsSeparator()) {
            // A run of separators takes space only once, and each after the first gets an empty
            // rect. A partly filled row is closed before the 2-pixel line, and 4 pixels are
            // skipped below it.
            if (!bPrevSeparator) {
                if (x > rectClient.left) {
                    y += m_nBoxHeight + m_nVertMargin;
                    x = rectClient.left;
                }
                rect = CRect(rectClient.left, y, rectClient.right, y + 2);
                y += 4;
                x = rectClient.left;
            }
            bPrevSeparator = TRUE;
        } else {
            bPrevSeparator = FALSE;
            CColorButton* pColor = DYNAMIC_DOWNCAST(CColorButton, pButton);
            if (pColor == NULL) {
                // not ours: left without a place
            } else if ((pColor->m_bIsDocument || pColor->m_bIsLabel) && !bShowDocs) {
                // the document colours of a docked bar
            } else if (!pColor->IsTextButton()) {
                // A cell wraps to a new row when it would cross the right edge.
                if (x + m_nBoxWidth > rectClient.right) {
                    y += m_nBoxHeight;
                    x = rectClient.left;
                }
                // The swatch gets a place only while the selection is still unfound; it doesn't
                // advance x, since it is moved beside the other button below.
                if (!(pColor->m_bIsOtherColor && !bSelectionNotShown)) {
                    rect = CRect(x, y, x + m_nBoxWidth, y + m_nBoxHeight);
                    if (!pColor->m_bIsOtherColor) x += m_nBoxWidth;
                }
                // The swatch never counts as showing the selection, though it holds the same
                // colour.
                if (!pColor->m_bIsOtherColor && pColor->m_Color == m_ColorSelected) bSelectionNotShown = FALSE;
                if (pColor->m_bIsOtherColor && !rect.IsRectEmpty()) {
                    // beside the other button, centred on it
                    CSPToolbarButton* pPrev = GetButton(i - 1);
                    // The swatch sits against the right edge, centred on the height of the button
                    // before it; with no such button, a zero-height rect at the current point is
                    // used.
                    const CRect rectOther = pPrev != NULL ? pPrev->Rect() : CRect(x, y, x, y);
                    const int yTop = rectOther.top + (rectOther.Height() - m_nBoxHeight) / 2;
                    rect = CRect(rectClient.right - m_nBoxWidth, yTop, rectClient.right, yTop + m_nBoxHeight);
                }
            } else {
                // Text buttons always start a fresh row and take the full width, m_nTextHeight
                // less half a margin high.
                if (x > rectClient.left) {
                    y += m_nBoxHeight + m_nVertMargin;
                    x = rectClient.left;
                }
                const int nHeight = m_nTextHeight - m_nVertMargin / 2;
                rect = CRect(rectClient.left, y, rectClient.right, y + nHeight);
                if (pColor->m_bIsOther) {
                    // The other button gives up one cell's width at the right when the swatch is
                    // shown there, and is inset by half the margins.
                    if (bSelectionNotShown) rect.right -= m_nBoxWidth;
                    rect.DeflateRect(m_nHorzMargin / 2, m_nVertMargin / 2);
                }
                y += nHeight;
            }
        }
        // Only buttons that moved are updated and told through OnMove.
        if (pButton->Rect() != rect) {
            pButton->SetRect(rect);
            pButton->OnMove();
        }
    }
    // Tooltips follow the new rectangles.
    UpdateTooltips();
}

void CSPColorBar::FitCellsToWindow(BOOL bSquare, BOOL bCenter) {
    if (GetSafeHwnd() == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    // A step that changes nothing ends the search: a bar with nothing to
    // measure, or a client area smaller than any cell.
    for (int nPass = 0; nPass < 2; nPass++) {
        // The first pass fits the cell height to the client height and the second fits the cell
        // width to the client width. Each pass steps the cell one pixel at a time and measures
        // CalcSize again.
        const BOOL bHeight = nPass == 0;
        const int nTarget = bHeight ? rectClient.Height() : rectClient.Width();
        int& nCell = bHeight ? m_nBoxHeight : m_nBoxWidth;
        auto measure = [&]() {
            const CSize size = CalcSize(TRUE);
            return bHeight ? size.cy : size.cx;
        };
        int nSize = measure();
        // The first measure fixes the direction: too small grows the cell, too large shrinks it.
        const BOOL bGrow = nSize < nTarget;
        while (nSize != nTarget) {
            const int nOld = nSize;
            if (bGrow) {
                nCell++;
            } else {
                // Cells never shrink below one pixel.
                if (nCell <= 1) break;
                nCell--;
            }
            // Text rows scale with the cell height, so they are updated before each height
            // measure.
            if (bHeight) m_nTextHeight = m_nBoxHeight * 3 / 2;
            nSize = measure();
            if (nSize == nOld) break;
            // Growing keeps the last size that fits, because an overshoot steps the cell back by
            // one.
            if (bGrow && nSize > nTarget) {
                nCell--;
                break;
            }
            // Shrinking stops at the first size that fits.
            if (!bGrow && nSize <= nTarget) break;
        }
        if (bHeight) m_nTextHeight = m_nBoxHeight * 3 / 2;
    }
    // Both sizes are then made one pixel smaller, never below 1, and with bSquare the smaller one
    // is used for both: a fitted 18x21 becomes 17x20 and then 17x17.
    m_nBoxHeight = std::max(1, m_nBoxHeight - 1);
    m_nBoxWidth = std::max(1, m_nBoxWidth - 1);
    if (bSquare) m_nBoxWidth = m_nBoxHeight = std::min(m_nBoxWidth, m_nBoxHeight);
    m_nTextHeight = m_nBoxHeight * 3 / 2;
    // Centring splits the leftover client space evenly and never goes negative: 200 pixels wide
    // with a 127-wide grid gives an offset of 36.
    if (bCenter) {
        const CSize size = CalcSize(TRUE);
        m_nHorzOffset = std::max<int>(0, (rectClient.Width() - size.cx) / 2);
        m_nVertOffset = std::max<int>(0, (rectClient.Height() - size.cy) / 2);
    } else {
        m_nHorzOffset = m_nVertOffset = 0;
    }
    AdjustLocations();
}

// --- drawing -------------------------------------------------------------------------------------

void CSPColorBar::GetVisualInfo(SPBarInfo& info) {
    CSPPopupMenuBar::GetVisualInfo(info);
    // Marks the bar for the visual manager as a colour bar, and as one on a toolbar when it tears
    // off.
    info.bColorBar = TRUE;
    info.bOnToolBar = m_bIsTearOff;
}

void CSPColorBar::DoPaint(CDC* pDC) {
    // The bar's palette stays in the DC for every button drawn and is restored afterwards.
    CPalette* pOld = SelectPalette(pDC);
    CSPToolBar::DoPaint(pDC);
    if (pOld != NULL) pDC->SelectPalette(pOld, FALSE);
}

BOOL CSPColorBar::DrawButton(CDC* pDC, CSPToolbarButton* pButton, CSPButtonImages* pImages, BOOL bHighlighted,
                             BOOL bDrawDisabledImages) {
    // Hidden cells, such as a hidden swatch or docked document colours, have empty rects; they are
    // skipped while still reporting success.
    if (pButton->Rect().IsRectEmpty()) return TRUE;
    return CSPToolBar::DrawButton(pDC, pButton, pImages, bHighlighted, bDrawDisabledImages);
}

void CSPColorBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    // Popup bars skip the toolbar's non-client sizing and painting.
    if (m_bIsTearOff) CSPToolBar::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CSPColorBar::OnNcPaint() {
    if (m_bIsTearOff) CSPToolBar::OnNcPaint();
}

BOOL CSPColorBar::OnQueryNewPalette() {
    // Repaints so the cells are drawn with the newly realized palette.
    Invalidate();
    return CSPPopupMenuBar::OnQueryNewPalette();
}

void CSPColorBar::OnPaletteChanged(CWnd* pFocusWnd) {
    CSPPopupMenuBar::OnPaletteChanged(pFocusWnd);
    // A change caused by this bar itself doesn't repaint it.
    if (pFocusWnd != this) Invalidate();
}

BOOL CSPColorBar::OnUserToolTip(CSPToolbarButton* pButton, CString& strTTText) const {
    CColorButton* pColor = DYNAMIC_DOWNCAST(CColorButton, pButton);
    // Disabled cells show no tooltip, and buttons that aren't CColorButton return FALSE.
    if (pColor == NULL || (pColor->m_nStyle & TBBS_DISABLED)) return FALSE;
    strTTText = pColor->GetTooltipText();
    return TRUE;
}

// Every cell shows the status text of the bar's own command.
void CSPColorBar::ShowCommandMessageString(UINT /*uiCmdId*/) { CSPToolBar::ShowCommandMessageString(m_nCommandID); }

// --- the command's enable state ----------------------------------------------------------

void CSPColorBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // The command is queried only for a real ID and target. The update handler's answer sets the
    // state; with no update handler and bDisableIfNoHndler set, the bar stays enabled only if a
    // command handler exists.
    if (m_nCommandID != 0 && m_nCommandID != (UINT)-1 && pTarget != NULL) {
        CSPColorBarCmdUI state;
        state.m_pOther = this;
        state.m_nIndexMax = 1;
        state.m_nID = m_nCommandID;
        BOOL bEnabled = m_bIsEnabled;
        if (pTarget->OnCmdMsg(m_nCommandID, CN_UPDATE_COMMAND_UI, &state, NULL)) {
            bEnabled = state.m_bEnabled;
        } else if (bDisableIfNoHndler && !state.m_bEnableChanged) {
            AFX_CMDHANDLERINFO info;
            info.pTarget = NULL;
            bEnabled = pTarget->OnCmdMsg(m_nCommandID, CN_COMMAND, &state, &info);
        }
        // A change sets or clears TBBS_DISABLED on every colour button at once; OnDraw,
        // OnSendCommand and the tooltips all check that flag.
        if (bEnabled != m_bIsEnabled) {
            m_bIsEnabled = bEnabled;
            for (int i = 0; i < GetCount(); i++) {
                CColorButton* pButton = GetColorButton(i);
                if (pButton == NULL) continue;
                if (bEnabled)
                    pButton->m_nStyle &= ~TBBS_DISABLED;
                else
                    pButton->m_nStyle |= TBBS_DISABLED;
            }
            Invalidate();
        }
    }
    CSPToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// --- choosing -----------------------------------------------------------------------------

void CSPColorBar::FocusFrame() {
    // Focus goes to the parent frame, or to the top-level frame if there is none, and only while
    // that window exists.
    CWnd* pFrame = SPGetParentFrame(this);
    if (pFrame == NULL) pFrame = GetTopLevelFrame();
    if (pFrame != NULL && ::IsWindow(pFrame->GetSafeHwnd())) pFrame->SetFocus();
}

void CSPColorBar::ClosePopup() {
    CWnd* pParent = GetParent();
    // The popup is closed by sending WM_CLOSE to the parent window, and only if it still exists.
    if (pParent != NULL && ::IsWindow(pParent->GetSafeHwnd())) pParent->SendMessage(WM_CLOSE);
}

CSPColorMenuButton* CSPColorBar::GetColorMenuButton() const {
    CSPPopupMenu* pPopup = GetParentPopup();
    // NULL unless the bar lies in a popup whose parent button is a CSPColorMenuButton.
    return pPopup != NULL ? DYNAMIC_DOWNCAST(CSPColorMenuButton, pPopup->GetParentButton()) : NULL;
}

BOOL CSPColorBar::OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes) {
    CSPColorMenuButton* pMenuButton = GetColorMenuButton();
    // A colour menu button runs its own dialog; otherwise m_bStdColorDlg picks the standard or the
    // custom one.
    if (pMenuButton != NULL) return pMenuButton->OpenColorDialog(colorDefault, colorRes);
    return RunColorDialog(m_bStdColorDlg, colorDefault, colorRes);
}

// The other button: the dialog runs with the popup hidden; FALSE when the
// bar went with it or nothing was chosen.
BOOL CSPColorBar::RunOtherDialog() {
    const HWND hWnd = GetSafeHwnd();
    CSPPopupMenu* pPopup = GetParentPopup();
    CSPColorMenuButton* pMenuButton = GetColorMenuButton();
    // m_bInOtherDialog stops PreTranslateMessage from closing the popup while the modal dialog
    // pumps messages.
    m_bInOtherDialog = TRUE;
    SetInCommand(TRUE);
    // The other button leaves its pressed look before the dialog covers it.
    for (int i = 0; i < GetCount(); i++) {
        CColorButton* pButton = GetColorButton(i);
        if (pButton == NULL || !pButton->m_bIsOther) continue;
        pButton->m_nStyle &= ~TBBS_PRESSED;
        InvalidateButton(i);
    }
    UpdateWindow();
    // The popup is hidden, not closed, so the bar is still there after the dialog.
    if (pPopup != NULL) pPopup->ShowWindow(SW_HIDE);
    COLORREF color = 0;
    // The dialog starts on the current selection, or on the automatic colour when the automatic
    // choice is selected.
    const BOOL bOK =
        OpenColorDialog(m_ColorSelected == (COLORREF)-1 ? m_ColorAutomatic : m_ColorSelected, color);
    // The bar may have been destroyed while the dialog ran; in that case nothing of this object is
    // touched again.
    if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this) return FALSE;
    m_bInOtherDialog = FALSE;
    SetInCommand(FALSE);
    // A chosen colour takes the same path as a clicked cell. A cancel either closes the popup,
    // ends the menu with command 0, or returns focus to the frame.
    if (bOK) {
        ChooseColor(color);
        return FALSE;
    }
    if (HasOwnerControl())
        ClosePopup();
    else if (pMenuButton != NULL)
        SendMenuCommand(0);
    else
        FocusFrame();
    return FALSE;
}

// An owner colour button's or property list's popup: the pointer going
// over the popup's own frame is no leave.
LRESULT CSPColorBar::OnColorBarMouseLeave(WPARAM wParam, LPARAM lParam) {
    // Bars without an owner control use the popup menu bar's handling.
    if (!HasOwnerControl()) return CSPPopupMenuBar::OnMouseLeave(wParam, lParam);
    // There is no leave while a mouse hook or a dropped-down submenu is active.
    if (m_hookMouseHelp != NULL || GetDroppedDownMenu() != NULL) return 0;
    if (!g_bCustomizeMode && m_bTracked) {
        CSPPopupMenu* pPopup = GetParentPopup();
        CPoint point;
        AfxGetSystemCalls().pfnGetCursorPos(&point);
        CRect rectPopup;
        if (pPopup != NULL && pPopup->GetSafeHwnd() != NULL) {
            pPopup->GetWindowRect(rectPopup);
            if (rectPopup.PtInRect(point)) {
                // Still over the popup: watch on for the real leave.
                m_bTracked = FALSE;
                return 0;
            }
        }
    }
    // A real leave drops the hot cell and clears the status text.
    LeaveHotTracking();
    ShowCommandMessageString((UINT)-1);
    return 0;
}

BOOL CSPColorBar::OnSendCommand(const CSPToolbarButton* pButton) {
    // The capture taken in OnCreate is released before acting, so neither the dialog nor the
    // closing popup is held by it.
    if (HasOwnerControl() && GetCapture() == this) ::ReleaseCapture();
    const CColorButton* pColor = DYNAMIC_DOWNCAST(CColorButton, const_cast<CSPToolbarButton*>(pButton));
    // Labels and disabled cells report FALSE and do nothing.
    if (pColor == NULL || pColor->m_bIsLabel || (pColor->m_nStyle & TBBS_DISABLED)) return FALSE;
    if (pColor->m_bIsOther) {
        RunOtherDialog();
        return TRUE;
    }
    // The automatic button chooses -1, not the colour it shows.
    ChooseColor(pColor->m_bIsAutomatic ? (COLORREF)-1 : pColor->m_Color);
    return TRUE;
}

void CSPColorBar::ChooseColor(COLORREF color) {
    CSPColorMenuButton* pMenuButton = GetColorMenuButton();
    // Targets are tried in a fixed order, and only the first present gets the colour: colour menu
    // button, parent colour button, property list, then the bar's own command.
    if (pMenuButton != NULL) {
        pMenuButton->SetColor(color, TRUE);
        // The menu button stores the colour first, then the menu command ends the popup.
        SendMenuCommand(pMenuButton->m_nID);
        return;
    }
    if (m_pParentBtn != NULL) {
        CSPColorButton* pButton = m_pParentBtn;
        pButton->UpdateColor(color);
        // The bar's window is checked again after the parent button's update before its popup is
        // closed.
        if (::IsWindow(GetSafeHwnd())) ClosePopup();
        return;
    }
    if (m_pWndPropList != NULL) {
        m_pWndPropList->OnSelectColor(color);
        if (::IsWindow(GetSafeHwnd())) ClosePopup();
        return;
    }
    // a stand-alone bar: the colour of its command
    SetColor(color);
    // The colour is also shown in the bar itself and recorded for the command ID; the owner gets
    // WM_COMMAND only for an ID other than 0 and -1.
    CSPColorMenuButton::SetCommandColor(m_nCommandID, color);
    CWnd* pOwner = GetOwnerOrParent();
    if (pOwner != NULL && m_nCommandID != 0 && m_nCommandID != (UINT)-1)
        pOwner->SendMessage(WM_COMMAND, m_nCommandID, 0);
    if (::IsWindow(GetSafeHwnd())) FocusFrame();
}

BOOL CSPColorBar::OnKey(UINT nChar) {
    if (nChar == VK_RETURN) {
        // Enter acts on the hot cell, or on the highlighted one if none is hot; other keys go to
        // the popup menu bar.
        CSPToolbarButton* pHot = GetButton(m_iHot >= 0 ? m_iHot : m_iHighlighted);
        if (pHot != NULL) {
            CWnd* pTarget = GetOwnerOrParent();
            // The status bar returns to its idle text before the command runs.
            if (pTarget != NULL) pTarget->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
            OnSendCommand(pHot);
            return TRUE;
        }
    }
    return CSPPopupMenuBar::OnKey(nChar);
}

BOOL CSPColorBar::PreTranslateMessage(MSG* pMsg) {
    // Only owner-control popups close themselves here, and never while the other dialog runs.
    if (HasOwnerControl() && !m_bInOtherDialog) {
        BOOL bClose = FALSE;
        switch (pMsg->message) {
        case WM_LBUTTONDOWN: {
            CRect rectClient;
            GetClientRect(rectClient);
            // Mouse coordinates are signed 16-bit values; a click in another window is mapped into
            // this bar's client coordinates before the test.
            CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
            if (pMsg->hwnd != m_hWnd) {
                ::ClientToScreen(pMsg->hwnd, &pt);
                ScreenToClient(&pt);
            }
            // A left click outside the client area closes the popup.
            bClose = !rectClient.PtInRect(pt);
            break;
        }
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_CONTEXTMENU:
        case WM_SYSKEYDOWN:
            // Right and middle clicks, context menus and Alt keys always close it; of plain keys,
            // only Escape does.
            bClose = TRUE;
            break;
        case WM_KEYDOWN:
            bClose = pMsg->wParam == VK_ESCAPE;
            break;
        }
        if (bClose) {
            ClosePopup();
            // The message that closed the popup is consumed.
            return TRUE;
        }
    }
    return CSPPopupMenuBar::PreTranslateMessage(pMsg);
}

// --- the mouse ------------------------------------------------------------------------------

void CSPColorBar::OnMouseMove(UINT nFlags, CPoint point) {
    // In customize mode only internal bars react to the mouse.
    if (g_bCustomizeMode && !m_bInternal) return;
    if (m_bIsTearOff) {
        CSPToolBar::OnMouseMove(nFlags, point);
        return;
    }
    CSPPopupMenuBar::OnMouseMove(nFlags, point);
}

void CSPColorBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (g_bCustomizeMode && !m_bInternal) return;
    if (HitTest(point) >= 0) return;  // a cell acts on release
    // Clicks off the cells go to the tear-off toolbar's or the popup bar's handling.
    if (m_bIsTearOff)
        CSPToolBar::OnLButtonDown(nFlags, point);
    else
        CSPPopupMenuBar::OnLButtonDown(nFlags, point);
}

void CSPColorBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (g_bCustomizeMode && !m_bInternal) return;
    // Releasing over any non-separator button acts on it, even without a press there;
    // OnSendCommand refuses labels.
    CSPToolbarButton* pButton = GetButton(HitTest(point));
    if (pButton != NULL && !pButton->IsSeparator()) {
        OnSendCommand(pButton);
        return;
    }
    CSPToolBar::OnLButtonUp(nFlags, point);
}

void CSPColorBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (g_bCustomizeMode && !m_bInternal) return;
    CSPToolBar::OnLButtonDblClk(nFlags, point);
}

// --- the record -----------------------------------------------------------------------------

void CSPColorBar::Serialize(CArchive& ar) {
    // Stored and loaded fields must stay in this same order; the document colours and the
    // selection are not part of the record.
    CSPPopupMenuBar::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (int)m_nNumColumns << (int)m_nNumRowsHorz << (int)m_nNumColumnsVert << (DWORD)m_ColorAutomatic;
        ar << m_strAutoColor << m_strOtherColor << m_strDocColors;
        ar << (int)m_bIsTearOff << (DWORD)m_nCommandID << (int)m_bStdColorDlg;
        ar << (int)m_colors.GetSize();
        for (int i = 0; i < m_colors.GetSize(); i++) ar << (DWORD)m_colors[i];
        return;
    }
    int nColumns = 0, nRows = 0, nColumnsVert = 0, bTearOff = 0, bStdDlg = 0, nCount = 0;
    DWORD dwAuto = 0, dwCommand = 0;
    ar >> nColumns >> nRows >> nColumnsVert >> dwAuto;
    ar >> m_strAutoColor >> m_strOtherColor >> m_strDocColors;
    ar >> bTearOff >> dwCommand >> bStdDlg >> nCount;
    // A damaged count must not allocate the world.
    if (nCount < 0 || nCount > 0x10000) AfxThrowArchiveException(CArchiveException::badIndex);
    m_nNumColumns = nColumns;
    m_nNumRowsHorz = nRows;
    m_nNumColumnsVert = nColumnsVert;
    m_ColorAutomatic = (COLORREF)dwAuto;
    m_bIsTearOff = bTearOff;
    m_nCommandID = dwCommand;
    m_bStdColorDlg = bStdDlg;
    // The count was checked above before the array is sized.
    m_colors.SetSize(nCount);
    for (int i = 0; i < nCount; i++) {
        DWORD dw = 0;
        ar >> dw;
        m_colors[i] = (COLORREF)dw;
    }
    // Loading rebuilds the buttons and places them; both calls return early if the window doesn't
    // exist yet.
    Rebuild();
    AdjustLocations();
}

BOOL CSPColorBar::RunColorDialog(BOOL bStdColorDlg, COLORREF colorDefault, COLORREF& colorRes) {
    if (bStdColorDlg) {
        // The standard dialog opens with its custom-colour part shown and any colour allowed.
        CColorDialog dlg(colorDefault, CC_FULLOPEN | CC_ANYCOLOR);
        if (dlg.DoModal() != IDOK) return FALSE;
        // colorRes changes only on OK; a cancel leaves it as it was and returns FALSE.
        colorRes = dlg.GetColor();
        return TRUE;
    }
    CSPColorDialog dlg(colorDefault);
    if (dlg.DoModal() != IDOK) return FALSE;
    colorRes = dlg.GetColor();
    return TRUE;
}
