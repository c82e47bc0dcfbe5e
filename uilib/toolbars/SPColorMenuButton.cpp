// SPColorMenuButton.cpp - the colour menu button and the colour popup.
#include "SPColorMenuButton.h"

#include "SPColorButton.h"
#include "SPClientHooks.h"
#include "SPCommandManager.h"
#include "SPGlobalData.h"
#include "SPMenuBar.h"
#include "SPMenuImages.h"
#include "SPProp.h"
#include "SPPropList.h"
#include "SPToolBar.h"
#include "SPToolbarState.h"
#include "SPUserToolsManager.h"
#include "SPVisualManager.h"

// ---------------------------------------------------------------------------
// CSPColorMenuButton

IMPLEMENT_SERIAL(CSPColorMenuButton, CSPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

UINT CSPColorMenuButton::GetDocumentColorsMessage() {
    // Registered once on first use. The frame gets the command id in WPARAM and a CList<COLORREF>
    // pointer in LPARAM to fill with document colours (see CreatePopupMenu).
    static const UINT s_uiMessage = ::RegisterWindowMessage(_T("STOOLBAR__GETDOCUMENTCOLORS"));
    return s_uiMessage;
}

CMap<UINT, UINT, COLORREF, COLORREF>& CSPColorMenuButton::CommandColors() {
    // One colour per command id, shared by every button and bar of that command; SetColor,
    // SetCommandColor and CopyFrom write it, GetColorByCmdID reads it.
    static CMap<UINT, UINT, COLORREF, COLORREF> s_colors;
    return s_colors;
}

CSPColorMenuButton::CSPColorMenuButton() { Initialize(); }

CSPColorMenuButton::CSPColorMenuButton(UINT uiCmdID, LPCTSTR lpszText, CPalette* pPalette)
    : CSPToolbarMenuButton(uiCmdID, NULL, SPGetCommandManager()->GetCmdImage(uiCmdID, FALSE), lpszText) {
    Initialize();
    CSPColorBar::ColorsFromPalette(pPalette, m_Colors);
    // Picks up a colour already recorded for the command, or -1 when there is none.
    m_Color = GetColorByCmdID(uiCmdID);
}

void CSPColorMenuButton::Initialize() {
    // -1 means no colour chosen; OnDraw then paints the automatic colour instead.
    m_Color = (COLORREF)-1;
    m_colorAutomatic = 0;
    m_nColumns = -1;
    m_nVertDockColumns = -1;
    m_nHorzDockRows = -1;
    m_bIsAutomaticButton = FALSE;
    m_bIsOtherButton = FALSE;
    m_bIsDocumentColors = FALSE;
    m_bStdColorDlg = FALSE;
}

CSPColorMenuButton::~CSPColorMenuButton() {}

void CSPColorMenuButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable) {
    m_bIsAutomaticButton = bEnable;
    // Disabling changes only the flag; the earlier label and colour are kept.
    if (!bEnable) return;
    m_strAutomaticButtonLabel = lpszLabel != NULL ? lpszLabel : _T("");
    m_colorAutomatic = colorAutomatic;
}

void CSPColorMenuButton::EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg, BOOL bEnable) {
    m_bIsOtherButton = bEnable;
    if (!bEnable) return;
    m_strOtherButtonLabel = lpszLabel != NULL ? lpszLabel : _T("");
    // Stored inverted: TRUE means the standard dialog, which OpenColorDialog hands to
    // RunColorDialog.
    m_bStdColorDlg = !bAltColorDlg;
}

void CSPColorMenuButton::EnableDocumentColors(LPCTSTR lpszLabel, BOOL bEnable) {
    m_bIsDocumentColors = bEnable;
    if (bEnable) m_strDocumentColorsLabel = lpszLabel != NULL ? lpszLabel : _T("");
}

void CSPColorMenuButton::EnableTearOff(UINT uiID, int nVertDockColumns, int nHorzDockRows) {
    // The user tools' ids are handed out by the tools manager: a bar with
    // one of them would clash with a tool.
    const BOOL bUserTool = g_pUserToolsManager != NULL && g_pUserToolsManager->IsUserToolCmd(uiID);
    // Taken through SetTearOff: the destructor gives the id back to the
    // tear-off manager, which must not hand it out while a button holds it.
    SetTearOff(bUserTool ? 0 : uiID);
    // Kept even when the id was refused; they become the popup's dock rows and columns in
    // CreatePopupMenu.
    m_nVertDockColumns = nVertDockColumns;
    m_nHorzDockRows = nHorzDockRows;
}

void CSPColorMenuButton::SetColorName(COLORREF color, const CString& strName) {
    // The names live in the bar's static map keyed by colour; naming the same colour again
    // replaces the name.
    CSPColorBar::ColorNames().SetAt(color, strName);
}

COLORREF CSPColorMenuButton::GetColorByCmdID(UINT uiCmdID) {
    COLORREF color = (COLORREF)-1;
    // Lookup leaves color untouched when the id is absent, so an unknown command gives -1.
    CommandColors().Lookup(uiCmdID, color);
    return color;
}

void CSPColorMenuButton::SetCommandColor(UINT uiCmdID, COLORREF color) {
    // The map is written first so buttons created later start with the colour; the live buttons
    // are updated with bNotify FALSE so none of them propagates again.
    CommandColors().SetAt(uiCmdID, color);
    CObList listButtons;
    if (CSPToolBar::GetCommandButtons(uiCmdID, listButtons) == 0) return;
    for (POSITION pos = listButtons.GetHeadPosition(); pos != NULL;) {
        CSPColorMenuButton* pOther = DYNAMIC_DOWNCAST(CSPColorMenuButton, listButtons.GetNext(pos));
        if (pOther != NULL) pOther->SetColor(color, FALSE);
    }
}

void CSPColorMenuButton::SetColor(COLORREF clr, BOOL bNotify) {
    m_Color = clr;
    // Also recorded in the shared map under this button's own command id.
    CommandColors().SetAt(m_nID, m_Color);
    if (m_pWndParent != NULL && ::IsWindow(m_pWndParent->GetSafeHwnd())) {
        CRect rect = m_rect;
        rect.InflateRect(2, 2);
        m_pWndParent->InvalidateRect(rect);
    }
    // bNotify FALSE is what the propagation below passes, so updating the other buttons never
    // loops back here.
    if (!bNotify) return;
    CObList listButtons;
    if (CSPToolBar::GetCommandButtons(m_nID, listButtons) > 0) {
        for (POSITION pos = listButtons.GetHeadPosition(); pos != NULL;) {
            CSPColorMenuButton* pOther = DYNAMIC_DOWNCAST(CSPColorMenuButton, listButtons.GetNext(pos));
            if (pOther != NULL && pOther != this) pOther->SetColor(clr, FALSE);
        }
    }
    // Bars whose command matches, such as torn-off colour bars, show the new colour as selected.
    for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
        CSPColorBar* pBar = DYNAMIC_DOWNCAST(CSPColorBar, g_lstAllToolbars.GetNext(pos));
        if (pBar != NULL && pBar->GetCommandID() == m_nID) pBar->SetColor(clr);
    }
}

BOOL CSPColorMenuButton::OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes) {
    return CSPColorBar::RunColorDialog(m_bStdColorDlg, colorDefault, colorRes);
}

int CSPColorMenuButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    // Without its command it counts as a menu and shows the arrow.
    const UINT uiID = m_nID;
    // The base's customise-list drawing is shown the button with a command id of 0, and the id is
    // put back at once.
    m_nID = 0;
    const int nWidth = CSPToolbarMenuButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    m_nID = uiID;
    return nWidth;
}

void CSPColorMenuButton::OnChangeParentWnd(CWnd* pWndParent) {
    CSPToolbarMenuButton::OnChangeParentWnd(pWndParent);
    // The arrow is drawn on every parent.
    m_bDrawDownArrow = TRUE;
    if (pWndParent == NULL) {
        m_pWndParent = NULL;
        return;
    }
    // A menu bar shows text without changing menu mode; a popup menu bar turns on menu mode and
    // text; any other bar turns menu mode off and leaves the text flag as it was.
    if (pWndParent->IsKindOf(RUNTIME_CLASS(CSPMenuBar))) {
        m_bText = TRUE;
    } else if (pWndParent->IsKindOf(RUNTIME_CLASS(CSPPopupMenuBar))) {
        m_bMenuMode = TRUE;
        m_bText = TRUE;
    } else {
        m_bMenuMode = FALSE;
    }
}

CRect CSPColorMenuButton::GetStripRect(const CRect& rect, CSPButtonImages* pImages, BOOL bHorz) const {
    const CSize sizeImage = pImages != NULL ? pImages->GetImageSize() : CSPToolbarSharedState::GetMenuImageSize();
    // In menu mode the strip is 5 pixels tall (bottom-7 to bottom-2), under the image column that
    // starts one pixel past the visual manager's margin.
    if (m_bMenuMode) {
        const int nLeft = rect.left + CSPVisualManager::GetInstance()->GetMenuImageMargin() + 1;
        return CRect(nLeft, rect.bottom - 7, nLeft + sizeImage.cx, rect.bottom - 2);
    }
    CRect rectStrip = rect;
    // Room for the arrow: its glyph plus 4 pixels, with the glyph doubled for large icons, e.g. 12
    // pixels, or 20 with large icons, for an 8-pixel glyph.
    if (m_bDrawDownArrow && bHorz) {
        int nArrow = CSPMenuImages::Size().cx;
        if (CSPToolBar::IsLargeIcons()) nArrow *= 2;
        rectStrip.right -= 4 + nArrow;
    }
    // the image sits centred in what is left
    const int xImage = rectStrip.left + (rectStrip.Width() - sizeImage.cx) / 2;
    const int yImage = rectStrip.top + (rectStrip.Height() - sizeImage.cy) / 2;
    // A 5-pixel strip overlapping the image's last row, inset 4 pixels each side: a 16x16 image at
    // (10,10) gives (14,25)-(22,30).
    rectStrip = CRect(xImage + 4, yImage + sizeImage.cy - 1, xImage + sizeImage.cx - 4, yImage + sizeImage.cy + 4);
    if (!bHorz) rectStrip.OffsetRect(0, 1);
    // A pressed or checked button, or one whose menu is open, moves its strip by (1,1) with the
    // image, except when the menu part was clicked or in the 2000 look.
    if ((m_nStyle & (TBBS_CHECKED | TBBS_PRESSED) || m_pPopupMenu != NULL) && !m_bClickedOnMenu &&
        !CSPToolBar::IsLook2000())
        rectStrip.OffsetRect(1, 1);
    return rectStrip;
}

void CSPColorMenuButton::OnDraw(CDC* pDC, const CRect& rect, CSPButtonImages* pImages, BOOL bHorz,
                                BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons) {
    CSPToolbarMenuButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                 bGrayDisabledButtons);
    // Without an image there is nothing to draw the strip under.
    if (!m_bImage || m_iImage < 0 || pImages == NULL) return;

    CPalette* pOldPalette = NULL;
    // Palettes matter only on 8-bit displays: it is built lazily from the button's colours and
    // freed once the display is at another depth.
    if (spGlobalData.nBitsPerPixel == 8) {
        if (m_Palette.GetSafeHandle() == NULL) CSPColorBar::CreatePalette(m_Colors, m_Palette);
        if (m_Palette.GetSafeHandle() != NULL) {
            pOldPalette = pDC->SelectPalette(&m_Palette, FALSE);
            pDC->RealizePalette();
        }
    } else if (m_Palette.GetSafeHandle() != NULL) {
        m_Palette.DeleteObject();
    }

    const BOOL bDisabled = (m_nStyle & TBBS_DISABLED) != 0;
    CRect rectStrip = GetStripRect(rect, pImages, bHorz);
    // Under the visual manager's shadows of highlighted images the strip
    // stands over its shadow too.
    if (bHighlight && !bCustomizeMode && !(m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) && !bDisabled &&
        CSPVisualManager::GetInstance()->m_bLook2) {
        pDC->FillSolidRect(rectStrip, spGlobalData.clrBtnShadow);
        rectStrip.OffsetRect(-1, -1);
    }
    // A disabled button shows the shadow colour; -1 falls back to the automatic colour.
    const COLORREF color = bDisabled ? spGlobalData.clrBtnShadow
                                     : (m_Color == (COLORREF)-1 ? m_colorAutomatic : m_Color);
    pDC->FillSolidRect(rectStrip, color);
    // A sunken frame outside the 2000 look; in that look only a strip the colour of the button
    // face gets a dark frame, so it stays visible.
    if (!CSPToolBar::IsLook2000())
        pDC->Draw3dRect(rectStrip, spGlobalData.clrBtnShadow, spGlobalData.clrBtnHilite);
    else if (color == spGlobalData.clrBtnFace)
        pDC->Draw3dRect(rectStrip, spGlobalData.clrBtnDkShadow, spGlobalData.clrBtnDkShadow);
    if (pOldPalette != NULL) pDC->SelectPalette(pOldPalette, FALSE);
}

CSPPopupMenu* CSPColorMenuButton::CreatePopupMenu() {
    // Document colours are asked for anew each time the popup opens; if the frame does not fill
    // the list, it stays empty.
    CList<COLORREF, COLORREF> lstDocColors;
    if (m_bIsDocumentColors && m_pWndParent != NULL && ::IsWindow(m_pWndParent->GetSafeHwnd())) {
        CFrameWnd* pFrame = SPGetParentFrame(m_pWndParent);
        if (pFrame == NULL) pFrame = m_pWndParent->GetTopLevelFrame();
        if (pFrame != NULL)
            pFrame->SendMessage(GetDocumentColorsMessage(), (WPARAM)m_nID, (LPARAM)&lstDocColors);
    }
    // Disabled options reach the popup as NULL labels.
    CColorPopup* pPopup = new CColorPopup(
        this, m_Colors, m_Color, m_bIsAutomaticButton ? (LPCTSTR)m_strAutomaticButtonLabel : NULL,
        m_bIsOtherButton ? (LPCTSTR)m_strOtherButtonLabel : NULL,
        m_bIsDocumentColors ? (LPCTSTR)m_strDocumentColorsLabel : NULL, lstDocColors, m_nColumns, m_nHorzDockRows,
        m_nVertDockColumns, m_colorAutomatic, m_nID);
    // The popup's bar gets the dialog choice directly; CColorPopup is a friend of CSPColorBar.
    pPopup->m_wndColorBar.m_bStdColorDlg = m_bStdColorDlg;
    return pPopup;
}

void CSPColorMenuButton::CopyFrom(const CSPToolbarButton& s) {
    CSPToolbarMenuButton::CopyFrom(s);
    // Any toolbar button may be the source; the colour fields are copied only from a colour menu
    // button. DYNAMIC_DOWNCAST needs a non-const pointer, hence the const_cast.
    const CSPColorMenuButton* pSrc = DYNAMIC_DOWNCAST(CSPColorMenuButton, const_cast<CSPToolbarButton*>(&s));
    if (pSrc == NULL) return;
    m_Color = pSrc->m_Color;
    // The copied colour is also recorded for this button's command.
    CommandColors().SetAt(m_nID, m_Color);
    m_Colors.Copy(pSrc->m_Colors);
    m_bIsAutomaticButton = pSrc->m_bIsAutomaticButton;
    m_bIsOtherButton = pSrc->m_bIsOtherButton;
    m_bIsDocumentColors = pSrc->m_bIsDocumentColors;
    m_colorAutomatic = pSrc->m_colorAutomatic;
    m_strAutomaticButtonLabel = pSrc->m_strAutomaticButtonLabel;
    m_strOtherButtonLabel = pSrc->m_strOtherButtonLabel;
    m_strDocumentColorsLabel = pSrc->m_strDocumentColorsLabel;
    m_nColumns = pSrc->m_nColumns;
    m_nVertDockColumns = pSrc->m_nVertDockColumns;
    m_nHorzDockRows = pSrc->m_nHorzDockRows;
    m_bStdColorDlg = pSrc->m_bStdColorDlg;
}

void CSPColorMenuButton::Serialize(CArchive& ar) {
    CSPToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        // Loading reads in exactly this order: count, colours as DWORDs, three sizes, three flags,
        // three labels, the automatic colour, then the dialog flag.
        ar << (int)m_Colors.GetSize();
        for (int i = 0; i < m_Colors.GetSize(); i++) ar << (DWORD)m_Colors[i];
        ar << m_nColumns << m_nVertDockColumns << m_nHorzDockRows;
        ar << m_bIsAutomaticButton << m_bIsOtherButton << m_bIsDocumentColors;
        ar << m_strAutomaticButtonLabel << m_strOtherButtonLabel << m_strDocumentColorsLabel;
        ar << (DWORD)m_colorAutomatic << m_bStdColorDlg;
        return;
    }
    int nCount = 0;
    ar >> nCount;
    // A damaged count must not allocate the world.
    if (nCount < 0 || nCount > 0x10000) AfxThrowArchiveException(CArchiveException::badIndex);
    m_Colors.SetSize(nCount);
    for (int i = 0; i < nCount; i++) {
        DWORD dw = 0;
        ar >> dw;
        m_Colors[i] = (COLORREF)dw;
    }
    // The automatic colour is read as a DWORD, as it was stored, and cast back afterwards.
    DWORD dwAutomatic = 0;
    ar >> m_nColumns >> m_nVertDockColumns >> m_nHorzDockRows;
    ar >> m_bIsAutomaticButton >> m_bIsOtherButton >> m_bIsDocumentColors;
    ar >> m_strAutomaticButtonLabel >> m_strOtherButtonLabel >> m_strDocumentColorsLabel;
    ar >> dwAutomatic >> m_bStdColorDlg;
    m_colorAutomatic = (COLORREF)dwAutomatic;
    // The colour itself is the command's: take it from a live button.
    CObList listButtons;
    if (CSPToolBar::GetCommandButtons(m_nID, listButtons) > 0) {
        for (POSITION pos = listButtons.GetHeadPosition(); pos != NULL;) {
            CSPColorMenuButton* pOther = DYNAMIC_DOWNCAST(CSPColorMenuButton, listButtons.GetNext(pos));
            // There is no break, so the last other live button with a colour wins; with none,
            // m_Color keeps the value it had before loading.
            if (pOther != NULL && pOther != this && pOther->m_Color != (COLORREF)-1) m_Color = pOther->m_Color;
        }
    }
}

// ---------------------------------------------------------------------------
// CColorPopup

IMPLEMENT_DYNAMIC(CColorPopup, CSPPopupMenu)

BEGIN_MESSAGE_MAP(CColorPopup, CSPPopupMenu)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CColorPopup::CColorPopup(CSPColorMenuButton* pParentBtn, const CArray<COLORREF, COLORREF>& colors, COLORREF color,
                         LPCTSTR lpszAutoColor, LPCTSTR lpszOtherColor, LPCTSTR lpszDocColors,
                         CList<COLORREF, COLORREF>& lstDocColors, int nColumns, int nHorzDockRows,
                         int nVertDockColumns, COLORREF colorAutomatic, UINT uiCommandID)
    : m_wndColorBar(colors, color, lpszAutoColor, lpszOtherColor, lpszDocColors, lstDocColors, nColumns,
                    nHorzDockRows, nVertDockColumns, colorAutomatic, uiCommandID, NULL),
      m_bEnabledInCustomizeMode(FALSE) {
    // This popup's bar gets no parent button; the menu button is linked through the popup's
    // m_pParentButton, and the bar gets the command id instead.
    m_pParentButton = pParentBtn;
}

// For a push button the bar has no dock sizes, gets (UINT)-1 as its command id, and holds the push
// button as its parent.
CColorPopup::CColorPopup(CSPColorButton* pParentBtn, const CArray<COLORREF, COLORREF>& colors, COLORREF color,
                         LPCTSTR lpszAutoColor, LPCTSTR lpszOtherColor, LPCTSTR lpszDocColors,
                         CList<COLORREF, COLORREF>& lstDocColors, int nColumns, COLORREF colorAutomatic)
    : m_wndColorBar(colors, color, lpszAutoColor, lpszOtherColor, lpszDocColors, lstDocColors, nColumns, -1, -1,
                    colorAutomatic, (UINT)-1, pParentBtn),
      m_bEnabledInCustomizeMode(FALSE) {}

CColorPopup::~CColorPopup() {}

int CColorPopup::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 stops creation, so no popup opens in customise mode unless it was enabled for
    // it.
    if (g_bCustomizeMode && !m_bEnabledInCustomizeMode) return -1;
    // The frame only: the popup's own bar is the colour bar.
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // While the popup unfolds it paints the bar's picture: the bar shows at
    // the end.
    const DWORD dwStyle = (m_bAnimationDone ? 0x50402808 : 0x40402808) | CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!m_wndColorBar.Create(this, dwStyle, 1)) return -1;
    // The bar's owner is the popup's parent, or the popup's own owner when there is no parent.
    m_wndColorBar.SetOwner(GetParent() != NULL ? GetParent() : GetOwner());
    m_wndColorBar.SetSPBarStyle(m_wndColorBar.GetSPBarStyle() | CBRS_TOOLTIPS);
    SetActiveMenu(this);
    RecalcLayout();
    return 0;
}

CSPColorBar* CColorPopup::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName) {
    // Only popups of a colour menu button can be torn off; those of push buttons and properties
    // give NULL.
    CSPColorMenuButton* pColorButton = DYNAMIC_DOWNCAST(CSPColorMenuButton, m_pParentButton);
    if (pColorButton == NULL || pWndMain == NULL) return NULL;
    // A stand-alone copy for the button's command; if Create fails it is deleted, otherwise the
    // caller gets it.
    CSPColorBar* pBar = new CSPColorBar(m_wndColorBar, pColorButton->m_nID);
    if (!pBar->Create(pWndMain, 0x50402808, uiID)) {
        delete pBar;
        return NULL;
    }
    pBar->SetWindowText(lpszName != NULL ? lpszName : _T(""));
    pBar->SetSPBarStyle(pBar->GetSPBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    return pBar;
}

// --- the colour property's popup ---------------------------------------------

static CColorPopup* OpenPropertyPopup(const SPColorPopupRequest& request) {
    CArray<COLORREF, COLORREF> colors;
    // The request's colours are copied; an empty or missing list falls back to the defaults.
    if (request.pColors != NULL) colors.Copy(*request.pColors);
    if (colors.GetSize() == 0) CSPColorBar::ColorsFromPalette(NULL, colors);
    CList<COLORREF, COLORREF> lstNoDocColors;
    // The cast picks the push-button constructor: no owner button, no document colours.
    CColorPopup* pPopup = new CColorPopup((CSPColorButton*)NULL, colors, request.color, request.lpszAutoColor,
                                          request.lpszOtherColor, NULL, lstNoDocColors, request.nColumns,
                                          request.colorAutomatic);
    // The list is set before Create so the bar already knows its owner while it is created.
    pPopup->GetColorBar()->SetPropList(request.pList);
    // A popup that failed has deleted itself (PostNcDestroy).
    if (!pPopup->Create(request.pList, request.ptScreen.x, request.ptScreen.y, NULL, TRUE, TRUE)) return NULL;
    return pPopup;
}

static void ClosePropertyPopup(CColorPopup* pPopup) {
    // The bar is unlinked from the list first, so it no longer refers to the list while the popup
    // closes.
    pPopup->GetColorBar()->SetPropList(NULL);
    if (::IsWindow(pPopup->GetSafeHwnd())) pPopup->SendMessage(WM_CLOSE);
}

// The constructor of this static object installs both hooks when the module's statics are
// initialised, so the property code can open and close these popups through SPClientHooks.
static const struct SPColorPropPopupOpener {
    SPColorPropPopupOpener() {
        SPClientHooks::pfnOpenColorPropPopup = &OpenPropertyPopup;
        SPClientHooks::pfnCloseColorPropPopup = &ClosePropertyPopup;
    }
} s_colorPropPopupOpener;
