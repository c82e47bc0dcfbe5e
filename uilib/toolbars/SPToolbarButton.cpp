/*
 * Implements the toolbar button: one command ID, style bits, an image index (a width for
 * separators), text and display flags, with the image index kept in step with the command
 * manager's table of command images. The bar sizes a button through OnCalculateSize, which also
 * records the text-below width and height that OnDraw later uses. It draws the button through
 * OnDraw, which leaves fills, borders and text colour to the visual manager. Serialize defines the
 * stored form, used both for archives and for drag data under the button clipboard format, and
 * CreateFromDragData rebuilds a button from that data. All buttons share the protected command
 * list and the switches for text wrapping and image updates.
 */
#include "SPToolbarButton.h"
#include "SPButtonImages.h"
#include "SPCommandManager.h"
#include "SPGlobalData.h"
#include "SPToolBar.h"
#include "SPUserToolsManager.h"
#include "SPVisualManager.h"
#include "SPToolbarState.h"
#include "SPMenuFrame.h"
#include "afxole.h"

// VERSIONABLE_SCHEMA lets a reader ask the archive for the schema of the stored object.
IMPLEMENT_SERIAL(CSPToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)

CList<UINT, UINT> CSPToolbarButton::m_lstProtectedCommands(10);
// When TRUE, text under the image is measured and drawn with word breaks.
BOOL CSPToolbarButton::m_bWrapText = TRUE;
// When FALSE, SetImage stops writing regular image indexes to the command manager; user images are
// still written.
BOOL CSPToolbarButton::m_bUpdateImages = TRUE;

// A new button has no command and no image (-1), shows images rather than text, is horizontal and
// uses whole text.
CSPToolbarButton::CSPToolbarButton()
    : m_bUserButton(FALSE),
      m_nID(0),
      m_nStyle(0),
      m_bText(FALSE),
      m_bImage(TRUE),
      m_bWrap(FALSE),
      m_bWholeText(TRUE),
      m_bTextBelow(FALSE),
      m_bDragFromCollection(FALSE),
      m_iImage(-1),
      m_iUserImage(-1),
      m_bLocked(FALSE),
      m_bHidden(FALSE),
      m_nWidth(0),
      m_nHeight(0),
      m_bDisableFill(FALSE),
      m_bExtraSize(FALSE),
      m_bHorz(TRUE) {}

// The ID, the lock and the user flag are set before SetImage, because SetImage reads all three to
// decide which index to store and whether to ask the command manager.
CSPToolbarButton::CSPToolbarButton(UINT uiID, int iImage, LPCTSTR lpszText, BOOL bUserButton, BOOL bLocked)
    : CSPToolbarButton() {
    m_bLocked = bLocked;
    m_nID = uiID;
    m_bUserButton = bUserButton;
    SetImage(iImage);
    m_strText = lpszText != NULL ? lpszText : "";
    // Command 0 and locked buttons keep their indexes as given and never touch the command
    // manager.
    if (m_nID == 0 || m_bLocked) return;
    CSPCommandManager* pManager = SPGetCommandManager();
    // An index that was given is recorded for the command; -1 takes the index the manager already
    // holds.
    if (m_bUserButton) {
        if (m_iUserImage == -1)
            m_iUserImage = pManager->GetCmdImage(m_nID, TRUE);
        else
            pManager->SetCmdImage(m_nID, m_iUserImage, TRUE);
    } else {
        if (m_iImage == -1)
            m_iImage = pManager->GetCmdImage(m_nID, FALSE);
        else
            pManager->SetCmdImage(m_nID, m_iImage, FALSE);
    }
}

CSPToolbarButton::~CSPToolbarButton() {}

// Replaces the list; from then on IsEditable refuses these IDs for every button.
void CSPToolbarButton::SetProtectedCommands(const CList<UINT, UINT>& lstCmds) {
    m_lstProtectedCommands.RemoveAll();
    for (POSITION pos = lstCmds.GetHeadPosition(); pos != NULL;) m_lstProtectedCommands.AddTail(lstCmds.GetNext(pos));
}

// Reserved ranges and the tools entry are refused first, then protected commands; any other ID is
// editable.
BOOL CSPToolbarButton::IsEditable() const {
    if (m_nID >= 0xE110 && m_nID < 0xE120) return FALSE;  // recent-file list
    if (m_nID >= 0xF000 && m_nID < 0xF1F0) return FALSE;  // system commands
    if ((int)m_nID >= 0xFF00) return FALSE;               // MDI children
    if (m_nID >= 0xE210 && m_nID < 0xE220) return FALSE;  // OLE verbs
    if (g_pUserToolsManager != NULL && m_nID == g_pUserToolsManager->GetToolsEntryCmd()) return FALSE;
    return m_lstProtectedCommands.Find(m_nID) == NULL;
}

// Copies the command, style, image, text and display flags, but not the size, rectangle or window
// state. The drag flag is cleared so the copy is not taken for a button dragged from the
// collection. SetImage runs after the ID, lock and user flag so the index is filed under the right
// command and kind.
void CSPToolbarButton::CopyFrom(const CSPToolbarButton& src) {
    m_nID = src.m_nID;
    m_bLocked = src.m_bLocked;
    m_bUserButton = src.m_bUserButton;
    m_nStyle = src.m_nStyle;
    SetImage(src.GetImage());
    m_strText = src.m_strText;
    m_bText = src.m_bText;
    m_bImage = src.m_bImage;
    m_bWrap = src.m_bWrap;
    m_strTextCustom = src.m_strTextCustom;
    m_bDragFromCollection = FALSE;
}

// Stored order: ID, style, image, text, user flag, drag flag, text flag, image flag. Loading reads
// the same order, so both branches must change together.
void CSPToolbarButton::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (DWORD)m_nID << (DWORD)m_nStyle << (int)GetImage() << m_strText << (DWORD)m_bUserButton
           << (DWORD)m_bDragFromCollection << (DWORD)m_bText << (DWORD)m_bImage;
        return;
    }
    DWORD dwID, dwStyle, dwUser, dwDrag, dwText, dwImage;
    int iImage;
    ar >> dwID >> dwStyle >> iImage >> m_strText >> dwUser >> dwDrag >> dwText >> dwImage;
    m_nID = dwID;
    m_nStyle = dwStyle;
    m_bUserButton = dwUser != 0;
    m_bDragFromCollection = dwDrag != 0;
    m_bText = dwText != 0;
    m_bImage = dwImage != 0;
    // Called last because SetImage needs the loaded ID and user flag, and it may reset the text
    // and image flags just read.
    SetImage(iImage);
}

// Example: for an unlocked regular button of a command, -1 asks the manager for both indexes. If
// the regular one is -1, the button becomes a user button; if the image it then shows is still
// negative, it switches to text only.
void CSPToolbarButton::SetImage(int iImage) {
    if (IsSeparator()) {
        m_iImage = iImage;  // the separator's width
        return;
    }
    if (m_bUserButton)
        m_iUserImage = iImage;
    else
        m_iImage = iImage;

    // Locked buttons and command 0 keep only the local index.
    if (!m_bLocked && m_nID != 0) {
        CSPCommandManager* pManager = SPGetCommandManager();
        if (iImage != -1) {
            if (m_bUserButton || m_bUpdateImages) pManager->SetCmdImage(m_nID, iImage, m_bUserButton);
        } else {
            m_iImage = pManager->GetCmdImage(m_nID, FALSE);
            m_iUserImage = pManager->GetCmdImage(m_nID, TRUE);
            // A button that has only a user image shows that one.
            if (m_iImage == -1 && !m_bUserButton) m_bUserButton = TRUE;
        }
    }
    // A button left without an image shows its text instead.
    if (GetImage() < 0) {
        m_bImage = FALSE;
        m_bText = TRUE;
    }
}

// Example: "Save && &Close" becomes "Save & Close". Doubled ampersands are parked as a
// placeholder, single ones are removed, then the placeholder turns back into one ampersand.
CString CSPToolbarButton::StripMnemonics(const CString& strText) {
    CString str = strText;
    str.Replace("&&", "\x01\x01");
    str.Remove('&');
    str.Replace("\x01\x01", "&");
    return str;
}

// Where the mnemonic character stands in the text as shown (its markers
// taken out, "&&" shown as one "&"); -1 for none.
static int MnemonicPosition(const CString& strText) {
    // Example: "A&&B&C" is shown as "A&BC" and the result is 3, the index of C; a single trailing
    // & gives -1.
    int iShown = 0;
    for (int i = 0; i < strText.GetLength(); i++, iShown++) {
        if (strText[i] != '&') continue;
        if (i + 1 >= strText.GetLength()) return -1;
        if (strText[i + 1] == '&') {
            i++;  // a literal "&"
            continue;
        }
        return iShown;
    }
    return -1;
}

// Takes the text after the first newline of the string resource that has the command's ID. The
// result is empty when the ID is 0, the resource is missing or it has no newline.
CString CSPToolbarButton::LoadCommandText(UINT uiCmd) {
    CString strResource;
    if (uiCmd == 0 || !strResource.LoadString(uiCmd)) return CString();
    const int iNewLine = strResource.Find('\n');
    return iNewLine >= 0 ? strResource.Mid(iNewLine + 1) : CString();
}

// Fills the menu button's text from the resource only when this button has no text of its own; it
// always returns TRUE.
BOOL CSPToolbarButton::ExportToMenuButton(CSPToolbarMenuButton& menuButton) const {
    if (m_strText.IsEmpty() && m_nID != 0) {
        CString strResource;
        if (strResource.LoadString(m_nID)) {
            const int iNewLine = strResource.Find('\n');
            if (iNewLine >= 0) menuButton.m_strText = strResource.Mid(iNewLine + 1);
        }
    }
    return TRUE;
}

void CSPToolbarButton::OnChangeParentWnd(CWnd* pWndParent) {
    // Reset first, so a button moved to a bar without extra size loses it.
    m_bExtraSize = FALSE;
    CSPToolBar* pBar = DYNAMIC_DOWNCAST(CSPToolBar, pWndParent);
    if (pBar != NULL && pBar->IsButtonExtraSizeAvailable()) m_bExtraSize = TRUE;
}

void CSPToolbarButton::UpdateTextFromResource() {
    // Skips user buttons, IDs below 1 as signed values, and user tools. A default image for the
    // command brings the image back; otherwise an image button becomes a text button, taking the
    // resource text when it has none.
    if (m_bUserButton || (int)m_nID < 1) return;
    if (g_pUserToolsManager != NULL && g_pUserToolsManager->IsUserToolCmd(m_nID)) return;
    int iImage = -1;
    if (CSPToolBar::m_DefaultImages.Lookup(m_nID, iImage) && iImage >= 0) {
        SetImage(iImage);
        return;
    }
    if (m_bImage) {
        m_bImage = FALSE;
        m_bText = TRUE;
        if (m_strText.IsEmpty()) m_strText = LoadCommandText(m_nID);
    }
}

SIZE CSPToolbarButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) {
    // A horizontal separator is m_iImage wide, or 8 when that is below 1; a vertical one is always
    // 8 high.
    if (IsSeparator()) {
        if (!bHorz) return CSize(sizeDefault.cx, 8);
        return CSize(m_iImage < 1 ? 8 : m_iImage, sizeDefault.cy);
    }
    CSize size = sizeDefault;
    // Without a drawable image, the length along the bar shrinks to the extra border (0 when that
    // is off), leaving room only for text.
    if (!m_bImage || !IsImageValid()) {
        const CSize sizeExtra = m_bExtraSize ? CSPVisualManager::GetInstance()->GetButtonExtraBorder() : CSize(0, 0);
        if (bHorz)
            size.cx = sizeExtra.cx;
        else
            size.cy = sizeExtra.cy;
    }
    // Cleared on every call, so OnDraw never uses a text-below size from an earlier layout.
    m_nWidth = 0;
    m_nHeight = 0;
    if (m_strText.IsEmpty()) return size;

    // Example: a default size of (23,22) and text measuring 40 by 13 in a box three buttons wide
    // give m_nWidth 46, m_nHeight 13 and a size of (58,36).
    if (m_bTextBelow && bHorz) {
        CRect rectText(0, 0, sizeDefault.cx * 3, sizeDefault.cy);
        UINT uiFormat = DT_CALCRECT | DT_CENTER;
        if (m_bWrapText) uiFormat |= DT_WORDBREAK;
        pDC->DrawText(m_strText, rectText, uiFormat);
        m_nWidth = rectText.Width() + 6;
        m_nHeight = rectText.Height();
        size.cx = (sizeDefault.cx > m_nWidth ? sizeDefault.cx : m_nWidth) + 12;
        size.cy = sizeDefault.cy + m_nHeight + 1;
    } else if (m_bText) {
        // Text runs along the bar, so its width plus 9 pixels adds to cx on a horizontal bar and
        // to cy on a vertical one.
        const CSize sizeText = pDC->GetTextExtent(StripMnemonics(m_strText));
        if (bHorz)
            size.cx += sizeText.cx + 9;
        else
            size.cy += sizeText.cx + 9;
    }
    return size;
}

int CSPToolbarButton::FaceState(BOOL bHighlight) const {
    // Highlight takes precedence over the checked or pressed style.
    if (bHighlight) return CSPVisualManager::ButtonsIsHighlighted;
    if (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) return CSPVisualManager::ButtonsIsPressed;
    return CSPVisualManager::ButtonsIsRegular;
}

void CSPToolbarButton::FillFace(CDC* pDC, const CRect& rect, int state) {
    if (m_bDisableFill) return;
    // In customise mode every face is filled as regular, whatever state was asked for.
    CSPVisualManager::GetInstance()->OnFillButtonInterior(
        pDC, this, rect, CSPToolBar::IsCustomizeMode() ? CSPVisualManager::ButtonsIsRegular : state);
}

// Paints in layers: the face fill, then the image centred in the area the text leaves, then text
// beside, below or turned along the button, and last the border.
void CSPToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CSPButtonImages* pImages, BOOL bHorz,
                              BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons) {
    CSPVisualManager* pVisual = CSPVisualManager::GetInstance();
    m_bHorz = bHorz;

    const int state = FaceState(bHighlight);
    FillFace(pDC, rect, state);

    const CSize sizeImage = pImages != NULL ? pImages->GetImageSize() : CSize(0, 0);
    CSPUserTool* pUserTool = NULL;
    if (!m_bUserButton && g_pUserToolsManager != NULL) pUserTool = g_pUserToolsManager->FindTool(m_nID);

    CRect rectInternal = rect;
    const CSize sizeExtra = pVisual->GetButtonExtraBorder();
    // The extra border is split evenly, half on each side.
    if (m_bExtraSize) rectInternal.DeflateRect(sizeExtra.cx / 2, sizeExtra.cy / 2);

    const BOOL bTextBelowHorz = m_bTextBelow && bHorz;
    int nTextWidth = 0;
    if (m_bText && !m_strText.IsEmpty() && !bTextBelowHorz)
        nTextWidth = pDC->GetTextExtent(StripMnemonics(m_strText)).cx + 6;

    // The image is centred in the area the text does not take: a button 60 wide with 30 pixels of
    // text leaves 30, so a 16-wide image starts 7 pixels in.
    CSize sizeArea;
    if (bTextBelowHorz)
        sizeArea = CSize(rectInternal.Width(), sizeImage.cy + 6);
    else if (bHorz)
        sizeArea = CSize(rectInternal.Width() - nTextWidth, rectInternal.Height());
    else
        sizeArea = CSize(rectInternal.Width(), rectInternal.Height() - nTextWidth);
    int x = (sizeArea.cx - sizeImage.cx) / 2;
    int y = (sizeArea.cy - sizeImage.cy) / 2;
    // Side text is centred across the bar from the font height; on vertical bars this sets the
    // column of the turned text.
    int xText = 3, yText = 3;
    if (m_bText && !m_bTextBelow) {
        TEXTMETRIC tm;
        pDC->GetTextMetrics(&tm);
        if (bHorz)
            yText = (sizeArea.cy - tm.tmHeight - 1) / 2;
        else
            xText = (sizeArea.cx - tm.tmHeight + 1) / 2;
    }

    // The visual manager's options: a highlighted image stands over its
    // shadow (then a pressed one does not move), an inactive one is faded.
    const BOOL bShadowOption = pVisual->m_bLook2;
    const BOOL bShadowed = bHighlight && !bCustomizeMode && !IsDroppedDown() && bShadowOption &&
                           !(m_nStyle & (TBBS_CHECKED | TBBS_PRESSED | TBBS_DISABLED));
    // Without the shadow option, a checked or pressed button moves its image and text by one pixel
    // to look pushed in. The turned text's offset is mirrored because it is measured from the
    // right edge.
    if ((m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) && !bCustomizeMode && !bShadowOption) {
        x++;
        y++;
        yText++;
        xText += bHorz ? 1 : -1;
    }
    const BOOL bFaded = !bHighlight && pVisual->m_bLook4;

    const BOOL bDrawImage = m_bImage && IsImageValid() && pImages != NULL;
    // In customise mode a button counts as disabled when it cannot be edited, not because of its
    // style.
    const BOOL bDisabled = bCustomizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
    const CPoint ptImage(rectInternal.left + x, rectInternal.top + y);
    auto drawImage = [&](BOOL bDisabledState) {
        if (pUserTool != NULL) {
            pUserTool->DrawToolIcon(pDC, CRect(ptImage, sizeImage));
        } else if (bShadowed) {
            DrawImageOverShadow(pDC, pImages, ptImage, GetImage());
        } else {
            // (the collection draws from its faded strip unless told the
            // image is active)
            pImages->Draw(pDC, ptImage.x, ptImage.y, GetImage(), FALSE, bDisabledState, FALSE, FALSE, !bFaded);
        }
    };
    BOOL bImageReady = FALSE;
    // Pressed, enabled and customise-mode buttons get the normal image. A disabled, unpressed
    // button outside customise mode gets it grayed when bGrayDisabledButtons is set.
    if ((m_nStyle & TBBS_PRESSED) || !(m_nStyle & TBBS_DISABLED) || bCustomizeMode) {
        if (bDrawImage) drawImage(FALSE);
        bImageReady = bCustomizeMode || (m_nStyle & TBBS_PRESSED);
    }
    if (!bImageReady && bDrawImage) drawImage(bDisabled && bGrayDisabledButtons);

    if (bTextBelowHorz || (m_bText && !m_strText.IsEmpty())) {
        // The text colour comes from the visual manager for the same face state used for the fill.
        pDC->SetTextColor(pVisual->GetToolbarButtonTextColor(this, state));
        if (bTextBelowHorz) {
            CRect rectText = rectInternal;
            rectText.top += yText + sizeImage.cy + 3;
            // Text below is centred on the width OnCalculateSize recorded, so a layout pass must
            // come before drawing.
            rectText.left = rectInternal.left + (rectInternal.Width() - m_nWidth) / 2;
            rectText.right = rectText.left + m_nWidth;
            UINT uiFormat = DT_CENTER;
            if (m_bWrapText) uiFormat |= DT_WORDBREAK;
            pDC->DrawText(m_strText, rectText, uiFormat);
        } else if (bHorz) {
            // When an image is drawn, side text starts after it, with a 3-pixel gap.
            if (bDrawImage) xText += sizeImage.cx + 3;
            CRect rectText = rectInternal;
            rectText.left += xText + 3;
            rectText.top += yText;
            pDC->DrawText(m_strText, rectText, DT_SINGLELINE);
        } else {
            if (bDrawImage) yText += sizeImage.cy + 3;
            // The turned text's column lies xText in from the right edge.
            CRect rectText(rectInternal.right - xText, rectInternal.top + yText + 3, rectInternal.right,
                           rectInternal.bottom);
            const CString strShown = StripMnemonics(m_strText);
            pDC->DrawText(strShown, rectText, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
            // The system draws no mnemonic of turned text: its line is drawn
            // here, along the side the letters stand on.
            const int iMnemonic = MnemonicPosition(m_strText);
            if (iMnemonic >= 0) {
                auto extent = [pDC](const CString& str) {
                    CRect rectCalc(0, 0, 0, 0);
                    pDC->DrawText(str, rectCalc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
                    return rectCalc.Width();
                };
                // Example: with the mnemonic at 3, the line runs from the extent of the first
                // three shown characters to that of the first four, measured down from the text's
                // top.
                const int yFrom = rectText.top + extent(strShown.Left(iMnemonic));
                const int yTo = rectText.top + extent(strShown.Left(iMnemonic + 1));
                CPen pen(PS_SOLID, 1, pDC->GetTextColor());
                CSelectObject selectPen(pDC, &pen);
                const int xLine = rectInternal.left + 3;
                pDC->MoveTo(xLine, yFrom);
                pDC->LineTo(xLine, yTo);
            }
        }
    }

    // No border is drawn in customise mode. The pressed look takes precedence over highlight, and
    // disabled, checked or indeterminate buttons never get the highlighted border.
    if (!bCustomizeMode && HaveHotBorder() && bDrawBorder) {
        if (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))
            pVisual->OnDrawButtonBorder(pDC, this, rect, CSPVisualManager::ButtonsIsPressed);
        else if (bHighlight && !(m_nStyle & (TBBS_DISABLED | TBBS_CHECKED | TBBS_INDETERMINATE)))
            pVisual->OnDrawButtonBorder(pDC, this, rect, CSPVisualManager::ButtonsIsHighlighted);
    }
}

// Draws the image cell through OnDraw as a horizontal, customise-mode call, then the text; m_bText
// is cleared around that call so OnDraw paints only the image. Returns the width used: the image
// cell plus the shown text width, capped by the space left.
int CSPToolbarButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    const BOOL bTextSaved = m_bText;
    m_bText = FALSE;
    CSPButtonImages* pImages = m_bUserButton ? CSPToolBar::m_pUserImages : &CSPToolBar::m_Images;
    const CSize sizeImage = CSPToolBar::m_sizeImage;
    CSPUserTool* pUserTool = NULL;
    if (!m_bUserButton && g_pUserToolsManager != NULL) pUserTool = g_pUserToolsManager->FindTool(m_nID);
    const BOOL bImage = IsImageValid() && (pUserTool != NULL || (pImages != NULL && pImages->GetCount() > 0));

    CSPVisualManager* pVisual = CSPVisualManager::GetInstance();
    CRect rectFill = rect;
    // A selected row leaves the image cell unfilled.
    if (bSelected && bImage) rectFill.left += sizeImage.cx + 6;
    const COLORREF clrText = pVisual->OnFillCommandsListBackground(pDC, rectFill, bSelected);

    const CRect rectImage(rect.left, rect.top, rect.left + sizeImage.cx + 6, rect.bottom);
    if (bImage) {
        if (pUserTool != NULL) {
            pUserTool->DrawToolIcon(pDC, CRect(CPoint(rectImage.left + 3, rectImage.top + (rectImage.Height() - sizeImage.cy) / 2),
                                               sizeImage));
        } else {
            CSPDrawState ds;
            // Nothing is drawn in the cell when the collection cannot prepare to draw; EndDraw
            // pairs only with a PrepareDraw that succeeded.
            if (pImages->PrepareDraw(ds, sizeImage, FALSE)) {
                OnDraw(pDC, rectImage, pImages, TRUE, TRUE, bSelected, TRUE, TRUE);
                pImages->EndDraw(ds);
            }
        }
    }
    m_bText = bTextSaved;

    int nWidth = sizeImage.cx + 6;
    if (!m_strText.IsEmpty()) {
        CRect rectText = rect;
        // The text starts 4 pixels past the image cell, which is itself 6 pixels wider than the
        // image.
        rectText.left = rect.left + sizeImage.cx + 10;
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF clrOld = pDC->SetTextColor(clrText);
        pDC->DrawText(m_strText, rectText, DT_SINGLELINE | DT_VCENTER);
        pDC->SetTextColor(clrOld);
        pDC->SetBkMode(nOldMode);
        const int cxText = pDC->GetTextExtent(StripMnemonics(m_strText)).cx;
        nWidth += cxText < rectText.Width() ? cxText : rectText.Width();
    }
    return nWidth;
}

// --- drag data ----------------------------------------------------------------

UINT CSPToolbarButton::GetClipboardFormat() { return SPToolbarButtonFormat::Get(); }

void CSPToolbarButton::SetClipboardFormatName(LPCTSTR lpszName) { SPToolbarButtonFormat::SetName(lpszName); }

// Returns a movable, shareable global block that the caller owns, holding the class and then the
// fields. It returns NULL when the button cannot be stored or the archive throws.
HGLOBAL CSPToolbarButton::PrepareDragData() {
    if (!CanBeStored()) return NULL;
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        CArchive ar(&file, CArchive::store, 4096);
        ar.WriteClass(GetRuntimeClass());
        Serialize(ar);
        ar.Close();
        return file.Detach();
    } catch (CException* e) {
        e->Delete();
        return NULL;
    }
}

// Reads a block made by PrepareDragData. It returns NULL for a NULL or empty handle, a class that
// is not a button, or any exception while reading; in that last case the half-read button is
// deleted.
CSPToolbarButton* CSPToolbarButton::CreateFromDragData(HGLOBAL hGlobal) {
    const SIZE_T nSize = hGlobal != NULL ? ::GlobalSize(hGlobal) : 0;
    const BYTE* pData = nSize > 0 ? (const BYTE*)::GlobalLock(hGlobal) : NULL;
    if (pData == NULL) return NULL;
    // A copy: the data stays the sender's whatever happens while reading.
    CMemFile file(nSize > 0xFFFFFFF ? 0 : 1024);
    file.Write(pData, (UINT)(nSize > 0xFFFFFFF ? 0 : nSize));
    ::GlobalUnlock(hGlobal);
    file.SeekToBegin();

    CSPToolbarButton* pButton = NULL;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        // Foreign data may name any class: only buttons are created.
        CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CSPToolbarButton));
        if (pClass != NULL) pButton = DYNAMIC_DOWNCAST(CSPToolbarButton, pClass->CreateObject());
        if (pButton != NULL) pButton->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        delete pButton;
        pButton = NULL;
    }
    return pButton;
}

CSPToolbarButton* CSPToolbarButton::CreateFromOleData(IDataObject* pDataObject) {
    if (pDataObject == NULL) return NULL;
    // Asks only for the button clipboard format in global memory. The medium is released as soon
    // as the button is read, which is why CreateFromDragData works on a copy.
    FORMATETC format = {(CLIPFORMAT)GetClipboardFormat(), NULL, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium;
    memset(&medium, 0, sizeof(medium));
    if (FAILED(pDataObject->GetData(&format, &medium))) return NULL;
    CSPToolbarButton* pButton = medium.tymed == TYMED_HGLOBAL ? CreateFromDragData(medium.hGlobal) : NULL;
    ::ReleaseStgMedium(&medium);
    return pButton;
}

CSPToolbarButton* CSPToolbarButton::CreateFromOleData(COleDataObject* pDataObject) {
    return pDataObject != NULL ? CreateFromOleData(pDataObject->m_lpDataObject) : NULL;
}

// Sets the window text and background colours and returns the system brush for the window colour,
// which the caller must not delete.
HBRUSH CSPToolbarButton::WindowColors(CDC* pDC) {
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
}

// Takes its settings from the first button of the same command found across all bars; it does
// nothing when that button is this one or when there is none.
void CSPToolbarButton::CopyFirstOfCommand() {
    CObList listButtons;
    if (CSPToolBar::GetCommandButtons(m_nID, listButtons) > 0) {
        CSPToolbarButton* pFirst = (CSPToolbarButton*)listButtons.GetHead();
        if (pFirst != this) CopyFrom(*pFirst);
    }
}

// Fills the record the visual manager draws from; for plain buttons the menu fields stay NULL or
// FALSE.
void CSPToolbarButton::GetVisualInfo(SPToolbarButtonInfo& info) const {
    info.nStyle = m_nStyle;
    info.bEditable = IsEditable();
    info.rect = m_rect;
    CSPToolbarMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CSPToolbarMenuButton, const_cast<CSPToolbarButton*>(this));
    info.pMenuButton = pMenuButton;
    info.pPopupMenu = pMenuButton != NULL ? pMenuButton->m_pPopupMenu : NULL;
    info.bJoinsMenuBorder = pMenuButton != NULL && pMenuButton->JoinsMenuBorder();
    info.bShowAllButton = IsKindOf(RUNTIME_CLASS(CSPShowAllButton));
    info.bOutlookButton = IsKindOf(RUNTIME_CLASS(CSPOutlookButton));
}

// Draws the shadow pass at pt, then the image itself one pixel up and to the left, so it appears
// raised above its shadow.
void CSPToolbarButton::DrawImageOverShadow(CDC* pDC, CSPButtonImages* pImages, CPoint pt, int iImage) {
    pImages->Draw(pDC, pt.x, pt.y, iImage, FALSE, FALSE, FALSE, TRUE);
    pImages->Draw(pDC, pt.x - 1, pt.y - 1, iImage);
}

void CSPToolbarButton::EnableWindow(BOOL bEnable) {
    // Acts only when the button has a window.
    HWND hwnd = GetHwnd();
    if (hwnd != NULL) ::EnableWindow(hwnd, bEnable);
}

BOOL CSPToolbarButton::IsWindowVisible() const {
    HWND hwnd = const_cast<CSPToolbarButton*>(this)->GetHwnd();
    // Reads WS_VISIBLE from the window's own style, so a button inside a hidden parent can still
    // report TRUE.
    return hwnd != NULL && (::GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL CSPToolbarButton::IsOwnerOf(HWND hwndOther) const {
    HWND hwnd = const_cast<CSPToolbarButton*>(this)->GetHwnd();
    // TRUE for the button's own window or any descendant of it.
    return hwnd != NULL && hwndOther != NULL && (hwndOther == hwnd || ::IsChild(hwnd, hwndOther));
}

BOOL CSPToolbarButton::HasFocus() const { return IsOwnerOf(::GetFocus()); }

INT_PTR CSPToolbarButton::OnToolHitTest(const CWnd* pWnd, TOOLINFO* pTI) {
    // The frame of an active in-place frame first, else the bar's own.
    CFrameWnd* pFrame = g_pTopLevelFrame;
    if (pFrame == NULL && pWnd != NULL && pWnd->GetSafeHwnd() != NULL) pFrame = pWnd->GetTopLevelFrame();
    // The main window is the fallback only when no window was passed; the result is 0 when no menu
    // frame is found.
    if (pFrame == NULL && pWnd == NULL) pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    ISPMenuFrame* pMenuFrame = SPGetMenuFrame(pFrame);
    return pMenuFrame != NULL ? pMenuFrame->OnMenuButtonToolHitTest(this, pTI) : 0;
}
