/*
 * Implements a status bar drawn wholly by the library: each pane is an SPStatusBarPane in the
 * array from Panes(), sized by SetIndicators through AllocElements, holding text, tooltip, icon or
 * animation frames and progress values. Pane setters change those fields and then call
 * RecalcLayout for positions or RedrawPaneContent for a repaint; DoPaint hands each pane to
 * OnDrawPane and the visual manager. SetIndicators must come first, since every pane call goes
 * through _GetPanePtr, which answers NULL for an index outside the array. The pane whose id is 0
 * doubles as the window text. A size grip is shown only when the bar sits in a resizable frame's
 * bottom-right corner, and sizing through it is passed on to the frame.
 */
#include "SPStatusBar.h"
#include "SPDrawEffects.h"

#include "SPDockSite.h"
#include "SPGlobalData.h"
#include "SPPopupMenu.h"
#include "SPVisualManager.h"

#include <commctrl.h>
#include <algorithm>
#include <stdlib.h>
#include <string.h>

using std::max;
using std::min;

IMPLEMENT_DYNCREATE(CSPStatusBar, CSPControlBar)

namespace {

const int nPaneInset = 4;  // the frame around a pane's contents
// Bits under this mask become the bar style (m_dwStyle); the rest are the window style.
const DWORD dwBarStyleMask = 0x0040FFFF;

// A copy on the C heap, so it can be released with free like the panes' strings and tooltip texts.
LPTSTR DuplicateText(LPCTSTR lpsz) {
    const size_t cb = (_tcslen(lpsz) + 1) * sizeof(TCHAR);
    LPTSTR p = (LPTSTR)malloc(cb);
    if (p != NULL) memcpy(p, lpsz, cb);
    return p;
}

// Stores lpszNew into *ppText by the panes' text rules: an unchanged text
// (or no text over no text) is left alone and answers TRUE with bChanged
// FALSE; an empty text is stored as NULL.
BOOL StorePaneString(LPTSTR* ppText, LPCTSTR lpszNew, BOOL& bChanged) {
    bChanged = FALSE;
    const BOOL bEmptyNew = lpszNew == NULL || *lpszNew == 0;
    // Cases: stored NULL and new NULL or "" is unchanged; stored "abc" and new "abc" is unchanged;
    // stored "abc" and new NULL frees the old text and leaves NULL with bChanged TRUE.
    if (*ppText == NULL ? bEmptyNew : (lpszNew != NULL && _tcscmp(*ppText, lpszNew) == 0)) return TRUE;
    bChanged = TRUE;
    free(*ppText);
    *ppText = NULL;
    if (bEmptyNew) return TRUE;
    *ppText = DuplicateText(lpszNew);
    // FALSE only when the copy could not be allocated; the old text is already gone by then.
    return *ppText != NULL;
}

}  // namespace

// The command UI of one pane.
class CSPStatusBarCmdUI : public CCmdUI {
public:
    // m_pOther holds the bar and m_nIndex the pane, both set by CSPStatusBar::OnUpdateCmdUI;
    // enabling clears SBPS_DISABLED, disabling sets it.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        CSPStatusBar* pBar = (CSPStatusBar*)m_pOther;
        const UINT nOld = pBar->GetPaneStyle(m_nIndex);
        pBar->SetPaneStyle(m_nIndex, bOn ? (nOld & ~SBPS_DISABLED) : (nOld | SBPS_DISABLED));
    }
    void SetCheck(int nCheck) override {
        CSPStatusBar* pBar = (CSPStatusBar*)m_pOther;
        const UINT nOld = pBar->GetPaneStyle(m_nIndex);
        // A check shows as the SBPS_POPOUT style rather than a check mark.
        pBar->SetPaneStyle(m_nIndex, nCheck != 0 ? (nOld | SBPS_POPOUT) : (nOld & ~SBPS_POPOUT));
    }
    void SetText(LPCTSTR lpszText) override { ((CSPStatusBar*)m_pOther)->SetPaneText(m_nIndex, lpszText, TRUE); }
};

BEGIN_MESSAGE_MAP(CSPStatusBar, CSPControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_WM_SETTINGCHANGE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_NCHITTEST()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CSPStatusBar::CSPStatusBar()
    : m_hFont(NULL), m_cxSizeBox(0), m_bHideSizeGrip(FALSE), m_bDblClkCommands(FALSE), m_rectSizeGrip(0, 0, 0, 0) {
    // Left and top borders leave room before the first pane; the right side is given to the size
    // grip.
    m_cxLeftBorder = 4;
    m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
}

CSPStatusBar::~CSPStatusBar() {}

// --- creation ---------------------------------------------------------------------

BOOL CSPStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

void CSPStatusBar::GetVisualInfo(SPBarInfo& info) {
    CSPControlBar::GetVisualInfo(info);
    info.bStatusBar = TRUE;
}

BOOL CSPStatusBar::CreateEx(CWnd* pParentWnd, DWORD /*dwCtrlStyle*/, DWORD dwStyle, UINT nID) {
    // The alignment is taken from the bar-style bits before the window exists.
    SetCurrentAlignment(dwStyle & dwBarStyleMask);
    m_dwStyle = dwStyle & dwBarStyleMask;
    LPCTSTR lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    // A status bar neither floats, hides itself, is resized nor closed.
    if (!CSPControlBar::Create(lpszClass, dwStyle & ~dwBarStyleMask, CRect(0, 0, 0, 0), pParentWnd, nID, 0))
        return FALSE;
    // In a dock site the bar is added to its bars; in a dialog it is only marked, and elsewhere
    // neither.
    ISPDockSite* pSite = SPGetDockSite(pParentWnd);
    if (pSite != NULL)
        pSite->AddControlBar(this, TRUE);
    else if (pParentWnd != NULL && pParentWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        m_bIsInDialog = TRUE;
    return TRUE;
}

BOOL CSPStatusBar::PreCreateWindow(CREATESTRUCT& cs) {
    // A bottom bar with a top border draws no border of its own.
    if ((m_dwStyle & 0xFF00) == (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)) m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D);
    return CSPControlBar::PreCreateWindow(cs);
}

int CSPStatusBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    return 0;
}

void CSPStatusBar::OnDestroy() {
    // Each pane's text, tip and icon is released before the window goes; SetPaneIcon with NULL
    // also destroys the image list and stops any animation timer.
    for (int i = 0; i < m_nCount; i++) {
        SetPaneText(i, NULL, FALSE);
        SetPaneTipText(i, NULL);
        SetPaneIcon(i, NULL, FALSE);
    }
    CSPControlBar::OnDestroy();
}

// --- panes --------------------------------------------------------------------------

SPStatusBarPane* CSPStatusBar::_GetPanePtr(int nIndex) const {
    SPStatusBarPane* pPanes = Panes();
    if (pPanes == NULL) return NULL;
    // nStretchPaneIndex names "the stretching pane" only when it lies above every real index; with
    // 3 panes and the second one stretching, that index yields pane 1. With no stretching pane it
    // falls through to the range check and yields NULL.
    if (nIndex == nStretchPaneIndex && m_nCount > 0 && m_nCount < nStretchPaneIndex) {
        for (int i = 0; i < m_nCount; i++)
            if (pPanes[i].nStyle & SBPS_STRETCH) return &pPanes[i];
    }
    if (nIndex < 0 || nIndex >= m_nCount) return NULL;
    return &pPanes[nIndex];
}

BOOL CSPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    // Texts are released while m_nCount still counts the old panes; after AllocElements they could
    // not be reached.
    for (int i = 0; i < m_nCount; i++) SetPaneText(i, NULL, FALSE);
    // Tooltips, images and animations of the old panes go with them.
    for (int i = 0; i < m_nCount; i++) {
        SetPaneTipText(i, NULL);
        SetPaneAnimation(i, NULL, 0, FALSE);
    }
    // A NULL id array still sizes the pane array, leaving the new panes as AllocElements left
    // them.
    if (!AllocElements(nIDCount, sizeof(SPStatusBarPane))) return FALSE;
    if (lpIDArray == NULL) {
        RecalcLayout();
        return TRUE;
    }

    BOOL bResult = TRUE;
    // Widths are measured on a screen DC in the bar's own font, since the window may not exist
    // yet.
    CClientDC dcScreen(NULL);
    CSelectObject selectFont(&dcScreen, GetFont());
    for (int i = 0; i < nIDCount && bResult; i++) {
        SPStatusBarPane* pPane = _GetPanePtr(i);
        if (pPane == NULL) {
            bResult = FALSE;
            break;
        }
        pPane->nID = lpIDArray[i];
        if (pPane->nID != 0) {
            CString strText;
            // A missing string resource stops the loop and answers FALSE, but the layout is still
            // recalculated below.
            if (!strText.LoadString(pPane->nID)) {
                bResult = FALSE;
                break;
            }
            pPane->cxText = dcScreen.GetTextExtent(strText).cx;
            if (!SetPaneText(i, strText, FALSE)) bResult = FALSE;
        } else {
            // A pane with id 0 is given a quarter of the screen width; as the first pane it also
            // stretches and draws no border.
            pPane->cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            if (i == 0) pPane->nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
        }
    }
    RecalcLayout();
    return bResult;
}

int CSPStatusBar::CommandToIndex(UINT nIDFind) const {
    const SPStatusBarPane* pPanes = Panes();
    for (int i = 0; pPanes != NULL && i < m_nCount; i++)
        if (pPanes[i].nID == nIDFind) return i;
    return -1;
}

UINT CSPStatusBar::GetItemID(int nIndex) const {
    const SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    return pPane != NULL ? pPane->nID : 0;
}

void CSPStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    const SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane != NULL && lpRect != NULL) *lpRect = pPane->rect;
}

UINT CSPStatusBar::GetPaneStyle(int nIndex) const {
    const SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    return pPane != NULL ? pPane->nStyle : 0;
}

void CSPStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    // An unchanged style costs no repaint; the repaint happens at once through UpdateWindow.
    if (pPane == NULL || pPane->nStyle == nStyle) return;
    pPane->nStyle = nStyle;
    if (GetSafeHwnd() != NULL) {
        InvalidateRect(pPane->rect, FALSE);
        UpdateWindow();
    }
}

int CSPStatusBar::GetPaneWidth(int nIndex) const {
    const SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    return pPane != NULL ? pPane->rect.Width() : 0;
}

void CSPStatusBar::SetPaneWidth(int nIndex, int cx) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL) return;
    // cx is the content width, icon included; with a 16-pixel icon, cx of 120 gives cxText 120 -
    // 16 - 4 = 100.
    const int cxOldContent = pPane->rect.Width() - nPaneInset;
    int cxText = cx - pPane->cxIcon;
    if (pPane->cxIcon > 0) cxText -= nPaneInset;
    pPane->cxText = max(0, cxText);
    // cxText is stored even when the width matches the old content width; only the relayout and
    // repaint are skipped.
    if (cx == cxOldContent) return;
    RecalcLayout();
    if (GetSafeHwnd() != NULL) {
        Invalidate();
        UpdateWindow();
    }
}

void CSPStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    const SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL) return;
    nID = pPane->nID;
    nStyle = pPane->nStyle;
    cxWidth = GetPaneWidth(nIndex);
}

void CSPStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL) return;
    pPane->nID = nID;
    SetPaneStyle(nIndex, nStyle);
    SetPaneWidth(nIndex, cxWidth);
}

CString CSPStatusBar::GetPaneText(int nIndex) const {
    CString s;
    GetPaneText(nIndex, s);
    return s;
}

void CSPStatusBar::GetPaneText(int nIndex, CString& rString) const {
    const SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    rString = (pPane != NULL && pPane->lpszText != NULL) ? pPane->lpszText : _T("");
}

BOOL CSPStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL) return FALSE;
    BOOL bChanged = FALSE;
    // Answers FALSE for a bad index or a failed copy; the pane is redrawn only when its text
    // really changed and bUpdate asks for it.
    const BOOL bStored = StorePaneString(&pPane->lpszText, lpszNewText, bChanged);
    if (bChanged && bUpdate) RedrawPaneContent(nIndex);
    return bStored;
}

COLORREF CSPStatusBar::GetPaneTextColor(int nIndex) const {
    const SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    return pPane != NULL ? pPane->clrText : 0;
}

void CSPStatusBar::SetPaneTextColor(int nIndex, COLORREF clrText, BOOL bUpdate) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    // (COLORREF)-1 as a pane colour means the default button text colour when drawn.
    if (pPane == NULL || pPane->clrText == clrText) return;
    pPane->clrText = clrText;
    if (bUpdate) RedrawPaneContent(nIndex);
}

CString CSPStatusBar::GetPaneTipText(int nIndex) const {
    const SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    return (pPane != NULL && pPane->lpszToolTip != NULL) ? CString(pPane->lpszToolTip) : CString();
}

void CSPStatusBar::SetPaneTipText(int nIndex, LPCTSTR lpszToolTip) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL) return;
    BOOL bChanged = FALSE;
    StorePaneString(&pPane->lpszToolTip, lpszToolTip, bChanged);
    // Only a change of tip text sets CBRS_TOOLTIPS; a removed tip leaves it set.
    if (bChanged) SetControlBarStyle(GetControlBarStyle() | CBRS_TOOLTIPS);
}

// --- icons and animations ---------------------------------------------------------

void CSPStatusBar::SetPaneIcon(int nIndex, HICON hIcon, BOOL bUpdate) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL) return;
    // The icon width stays when the image goes, so the text keeps its place.
    SetPaneAnimation(nIndex, NULL, 0, FALSE);
    if (hIcon != NULL) {
        ICONINFO info;
        if (::GetIconInfo(hIcon, &info)) {
            BITMAP bmp;
            // An icon without a colour bitmap keeps both masks in one bitmap stacked vertically,
            // hence the halved height.
            HBITMAP hbm = info.hbmColor != NULL ? info.hbmColor : info.hbmMask;
            if (::GetObject(hbm, sizeof(bmp), &bmp) != 0) {
                pPane->cxIcon = bmp.bmWidth;
                pPane->cyIcon = info.hbmColor != NULL ? bmp.bmHeight : bmp.bmHeight / 2;
            }
            // GetIconInfo hands back new bitmaps, which the caller must delete.
            if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
            if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
        }
        // The pane keeps its own one-image list; the caller keeps ownership of hIcon.
        pPane->hImage = ImageList_Create(pPane->cxIcon, pPane->cyIcon, ILC_COLORDDB | ILC_MASK, 1, 0);
        if (pPane->hImage != NULL) ImageList_AddIcon(pPane->hImage, hIcon);
        RecalcLayout();
    }
    if (bUpdate) RedrawPaneContent(nIndex);
}

void CSPStatusBar::SetPaneAnimation(int nIndex, HIMAGELIST hImageList, UINT nFrameRate, BOOL bUpdate) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL) return;
    // The animation timer's id is the pane's command id, which OnTimer maps back to the pane.
    if (pPane->nFrameCount > 0 && GetSafeHwnd() != NULL) KillTimer(pPane->nID);
    if (pPane->hImage != NULL) ImageList_Destroy(pPane->hImage);
    pPane->hImage = NULL;
    pPane->nFrameCount = 0;
    pPane->nCurrFrame = 0;

    // The caller's list is copied frame by frame into the pane's own list, so the caller keeps
    // ownership of hImageList.
    const int nImages = hImageList != NULL ? ImageList_GetImageCount(hImageList) : 0;
    if (nImages > 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(hImageList, &cx, &cy);
        pPane->nFrameCount = nImages;
        pPane->cxIcon = cx;
        pPane->cyIcon = cy;
        pPane->hImage = ImageList_Create(cx, cy, ILC_COLORDDB | ILC_MASK, nImages, 1);
        for (int i = 0; i < nImages && pPane->hImage != NULL; i++) {
            HICON hIcon = ImageList_GetIcon(hImageList, i, ILD_TRANSPARENT);
            // AddIcon copies the icon, so the temporary from GetIcon is destroyed right after.
            ImageList_AddIcon(pPane->hImage, hIcon);
            ::DestroyIcon(hIcon);
        }
        RecalcLayout();
        if (bUpdate) RedrawPaneContent(nIndex);
        // Without a window no timer is started, so frames stay on the first one.
        if (GetSafeHwnd() != NULL) SetTimer(pPane->nID, nFrameRate, NULL);
        return;
    }
    if (bUpdate) RedrawPaneContent(nIndex);
}

void CSPStatusBar::OnTimer(UINT_PTR nIDEvent) {
    const int nIndex = CommandToIndex((UINT)nIDEvent);
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL || pPane->nFrameCount <= 0) return;
    // With 4 frames the frame index runs 0, 1, 2, 3, 0, and so on.
    pPane->nCurrFrame = (pPane->nCurrFrame + 1) % pPane->nFrameCount;
    // Only the icon's strip of the pane is repainted, not its text.
    CRect rectIcon = ContentRect(pPane);
    rectIcon.right = rectIcon.left + pPane->cxIcon;
    InvalidateRect(rectIcon, FALSE);
    UpdateWindow();
    // A menu's shadow over the icon shows the new frame under it.
    ClientToScreen(rectIcon);
    CSPPopupMenu::UpdateAllShadows(rectIcon);
}

// --- progress -----------------------------------------------------------------------

void CSPStatusBar::EnablePaneProgressBar(int nIndex, long nTotal, BOOL bDisplayText, COLORREF clrBar,
                                         COLORREF clrBarDest, COLORREF clrProgressText) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL) return;
    pPane->nProgressTotal = nTotal;
    pPane->nProgressCurr = 0;
    // A gradient end colour (anything but -1) turns the progress text off, whatever bDisplayText
    // says.
    pPane->bProgressText = clrBarDest != (COLORREF)-1 ? FALSE : bDisplayText;
    pPane->clrProgressBar = clrBar;
    pPane->clrProgressBarDest = clrBarDest;
    pPane->clrProgressText = clrProgressText;
    RedrawPaneContent(nIndex);
}

void CSPStatusBar::SetPaneProgressPos(int nIndex, long nCurr, BOOL bUpdate) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL) return;
    // The position is clamped to 0..total; with a total of 100, 150 becomes 100 and -5 becomes 0,
    // and an equal position causes no repaint.
    nCurr = max(0L, min(nCurr, pPane->nProgressTotal));
    if (pPane->nProgressCurr == nCurr) return;
    pPane->nProgressCurr = nCurr;
    if (bUpdate) RedrawPaneContent(nIndex);
}

long CSPStatusBar::GetPaneProgressPos(int nIndex) const {
    const SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    return pPane != NULL ? pPane->nProgressCurr : -1;
}

// --- redrawing ----------------------------------------------------------------------

CRect CSPStatusBar::ContentRect(const SPStatusBarPane* pPane) const {
    CRect rect = pPane->rect;
    // Borderless panes reach one pixel higher; bordered ones lose one pixel on each side.
    if (pPane->nStyle & SBPS_NOBORDERS)
        rect.top--;
    else
        rect.DeflateRect(1, 1);
    return rect;
}

void CSPStatusBar::RedrawPaneContent(int nIndex) {
    SPStatusBarPane* pPane = _GetPanePtr(nIndex);
    if (pPane == NULL || GetSafeHwnd() == NULL) return;
    CRect rect = ContentRect(pPane);
    InvalidateRect(rect, FALSE);
    UpdateWindow();
}

CFont* CSPStatusBar::GetFont() const {
    // m_hFont is set only through WM_SETFONT; until then the global regular font is used.
    if (m_hFont != NULL) return CFont::FromHandle(m_hFont);
    return &spGlobalData.fontRegular;
}

SPStatusBarPane* CSPStatusBar::PaneFromPoint(CPoint pt) const {
    SPStatusBarPane* pPanes = Panes();
    for (int i = 0; pPanes != NULL && i < m_nCount; i++)
        if (pPanes[i].rect.PtInRect(pt)) return &pPanes[i];
    return NULL;
}

// --- layout -------------------------------------------------------------------------

void CSPStatusBar::RecalcLayout() {
    if (GetSafeHwnd() == NULL) return;
    CRect rect;
    GetClientRect(rect);
    CalcInsideRect(rect, TRUE);

    // The grip is a scroll bar's width plus one, but no wider than the bar is tall.
    m_cxSizeBox = min(::GetSystemMetrics(SM_CXVSCROLL) + 1, rect.Height());
    const int cxGrip = m_bHideSizeGrip ? 0 : m_cxSizeBox;
    rect.right -= cxGrip;
    // With no grip the last pane may run past the right border by m_cxRightBorder + 1.
    const int xRightLimit = cxGrip == 0 ? rect.right + m_cxRightBorder + 1 : rect.right;

    SPStatusBarPane* pPanes = Panes();
    // cxExtra is the width left after every pane's wants; with 400 pixels, a gap of 2 and panes of
    // 100 and 50 text pixels, 402 - 106 - 56 = 240.
    int cxExtra = rect.Width() + m_cxDefaultGap;
    for (int i = 0; i < m_nCount; i++) {
        const SPStatusBarPane& pane = pPanes[i];
        cxExtra -= pane.cxText + pane.cxIcon + nPaneInset + m_cxDefaultGap;
        if (pane.cxText > 0 && pane.cxIcon > 0) cxExtra -= nPaneInset;
    }

    int x = rect.left;
    int xLastRight = -1;
    for (int i = 0; i < m_nCount; i++) {
        SPStatusBarPane& pane = pPanes[i];
        // Panes starting at or beyond the limit get an empty rectangle, so they are neither drawn
        // nor hit.
        if (x >= xRightLimit) {
            pane.rect.SetRectEmpty();
            continue;
        }
        int cx = pane.cxText + pane.cxIcon;
        if (pane.cxText > 0 && pane.cxIcon > 0) cx += nPaneInset;
        // Only the first stretching pane takes the spare width; in the example it becomes 100 +
        // 240 + 4 = 344 wide, and the next pane starts 2 pixels later.
        if ((pane.nStyle & SBPS_STRETCH) && cxExtra > 0) {
            cx += cxExtra;
            cxExtra = 0;
        }
        pane.rect.SetRect(x, rect.top, min(x + cx + nPaneInset, xRightLimit), rect.bottom);
        xLastRight = pane.rect.right;
        x = pane.rect.right + m_cxDefaultGap;
    }

    if (cxGrip == 0) {
        m_rectSizeGrip.SetRectEmpty();
    } else {
        // The grip follows the last laid-out pane, so it sits at the right edge only when the
        // panes fill the bar.
        const int xGrip = xLastRight >= 0 ? xLastRight : rect.right;
        m_rectSizeGrip.SetRect(xGrip, rect.top, xGrip + min(m_cxSizeBox, rect.Height() + m_cyTopBorder),
                               rect.bottom);
    }
}

CSize CSPStatusBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL bHorz) {
    int cyIcon = 0;
    const SPStatusBarPane* pPanes = Panes();
    // The tallest pane icon competes with the font's height for the bar's height.
    for (int i = 0; pPanes != NULL && i < m_nCount; i++) cyIcon = max(cyIcon, pPanes[i].cyIcon);

    CClientDC dc(NULL);
    CSelectObject selectFont(&dc, GetFont());
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);

    CRect rectInside(0, 0, 0, 0);
    CalcInsideRect(rectInside, bHorz);
    // The width 32767 is a very large request rather than a measured one; rectInside starts empty,
    // so what CalcInsideRect takes off shows as a negative height that subtracting adds back.
    return CSize(32767, max(cyIcon, (int)tm.tmHeight) + nPaneInset - rectInside.Height());
}

void CSPStatusBar::OnSize(UINT nType, int cx, int cy) {
    CSPControlBar::OnSize(nType, cx, cy);
    RecalcLayout();
    Invalidate();
    UpdateWindow();
}

void CSPStatusBar::OnSettingChange(UINT /*uFlags*/, LPCTSTR /*lpszSection*/) { RecalcLayout(); }

LRESULT CSPStatusBar::OnSizeParent(WPARAM, LPARAM lParam) {
    AFX_SIZEPARENTPARAMS* lpLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    if (lpLayout == NULL || lpLayout->hDWP == NULL) return 0;
    CFrameWnd* pFrame = SPGetParentFrame(this);
    if (pFrame == NULL) return 0;

    // A maximised or fixed-size frame never shows the grip.
    BOOL bHide = TRUE;
    if (!pFrame->IsZoomed() && (pFrame->GetStyle() & WS_THICKFRAME)) {
        // Only a bar in the frame's bottom-right corner carries the grip. The
        // dock manager has placed the bar before the frame's children are
        // asked, and the rectangle they are handed is what the bars left, so
        // the bar's own place is what tells.
        CRect rectClient, rectBar;
        pFrame->GetClientRect(rectClient);
        GetWindowRect(rectBar);
        pFrame->ScreenToClient(rectBar);
        bHide = !(rectBar.right == rectClient.right && rectBar.bottom == rectClient.bottom);
    }
    // Only a change of grip visibility triggers relayout and repaint, since this runs on every
    // frame layout.
    if (bHide != m_bHideSizeGrip) {
        m_bHideSizeGrip = bHide;
        RecalcLayout();
        Invalidate();
        UpdateWindow();
    }
    return 0;
}

// --- painting -----------------------------------------------------------------------

void CSPStatusBar::DoPaint(CDC* pDCPaint) {
    CRect rectClient;
    GetClientRect(rectClient);
    // Everything below is drawn off screen and copied to the window by Flush in one step.
    CSPOffscreenDC offscreen(pDCPaint, rectClient);
    CDC* pDC = offscreen.GetDC();

    CSPControlBar::DoPaint(pDC);

    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = pDC->SetTextColor(spGlobalData.clrBtnText);
    const COLORREF clrOldBk = pDC->SetBkColor(spGlobalData.clrBtnFace);

    {
        CSelectObject selectFont(pDC, GetFont());
        SPStatusBarPane* pPanes = Panes();
        // The font stays selected just while the panes draw; the grip is drawn afterwards without
        // it.
        for (int i = 0; pPanes != NULL && i < m_nCount; i++) OnDrawPane(pDC, &pPanes[i]);
    }
    if (!m_rectSizeGrip.IsRectEmpty())
        CSPVisualManager::GetInstance()->OnDrawStatusBarSizeBox(pDC, this, m_rectSizeGrip);

    pDC->SetTextColor(clrOldText);
    pDC->SetBkColor(clrOldBk);
    pDC->SetBkMode(nOldMode);
    offscreen.Flush();
}

void CSPStatusBar::OnDrawPane(CDC* pDC, SPStatusBarPane* pPane) {
    CRect rect = pPane->rect;
    if (rect.IsRectEmpty() || !pDC->RectVisible(rect)) return;
    CSPVisualManager::GetInstance()->OnDrawStatusBarPaneBorder(pDC, this, rect, pPane->nID, pPane->nStyle);
    if (!(pPane->nStyle & SBPS_NOBORDERS)) rect.DeflateRect(2, 1);

    if (pPane->hImage != NULL && pPane->cxIcon > 0) {
        const int y = rect.top + max(0, (rect.Height() - pPane->cyIcon) / 2);
        ImageList_DrawEx(pPane->hImage, pPane->nCurrFrame, pDC->GetSafeHdc(), rect.left, y, pPane->cxIcon,
                         pPane->cyIcon, CLR_NONE, CLR_NONE, ILD_NORMAL);
    }
    CRect rectContent = rect;
    if (pPane->cxIcon > 0) rectContent.left += pPane->cxIcon + nPaneInset;

    // A pane with a progress total draws the bar instead of its text.
    if (pPane->nProgressTotal > 0) {
        CRect rectProgress = rectContent;
        rectProgress.DeflateRect(1, 1);
        const COLORREF clrBar =
            pPane->clrProgressBar == (COLORREF)-1 ? ::GetSysColor(COLOR_HIGHLIGHT) : pPane->clrProgressBar;
        const COLORREF clrText =
            pPane->clrProgressText == (COLORREF)-1 ? spGlobalData.clrTextHilite : pPane->clrProgressText;
        CSPVisualManager::GetInstance()->OnDrawStatusBarProgress(pDC, this, rectProgress, pPane->nProgressTotal,
                                                                 pPane->nProgressCurr, clrBar,
                                                                 pPane->clrProgressBarDest, clrText,
                                                                 pPane->bProgressText);
        return;
    }
    if (pPane->lpszText == NULL || pPane->cxText <= 0) return;
    COLORREF clrText = pPane->clrText == (COLORREF)-1 ? spGlobalData.clrBtnText : pPane->clrText;
    // A disabled pane's text is greyed, overriding its own colour.
    if (pPane->nStyle & SBPS_DISABLED) clrText = spGlobalData.clrGrayedText;
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    pDC->DrawText(pPane->lpszText, (int)_tcslen(pPane->lpszText), rectContent,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SetTextColor(clrOld);
}

// --- command UI, tooltips, mouse --------------------------------------------------

void CSPStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CSPStatusBarCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_nCount;
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = GetItemID((int)state.m_nIndex);
        // Each pane is updated by its id, so a handler for that id drives the pane's text,
        // enabling and check.
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

INT_PTR CSPStatusBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    // Child windows of the bar are asked first; panes are tried only when none answers.
    const INT_PTR nHit = CWnd::OnToolHitTest(point, pTI);
    if (nHit != -1) return nHit;

    INT_PTR nResult = -1;
    const SPStatusBarPane* pPane = PaneFromPoint(point);
    if (pPane != NULL && pPane->lpszToolTip != NULL) {
        // The pane's id is the hit code; the text is a C-heap copy that the tooltip machinery
        // frees.
        nResult = pPane->nID;
        if (pTI != NULL) {
            pTI->lpszText = DuplicateText(pPane->lpszToolTip);
            pTI->rect = pPane->rect;
            pTI->uId = 0;
            pTI->hwnd = m_hWnd;
        }
    }
    CToolTipCtrl* pToolTip = AfxGetThreadState()->m_pToolTip;
    if (pToolTip != NULL && pToolTip->GetSafeHwnd() != NULL)
        pToolTip->SendMessage(WM_SETFONT, (WPARAM)spGlobalData.fontStatus.GetSafeHandle());
    return nResult;
}

void CSPStatusBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Double clicks post the pane's command only when m_bDblClkCommands is set, to the owner or
    // else the parent.
    const SPStatusBarPane* pPane = m_bDblClkCommands ? PaneFromPoint(point) : NULL;
    if (pPane != NULL) {
        CWnd* pTarget = GetOwner();
        if (pTarget == NULL) pTarget = GetParent();
        if (pTarget != NULL) pTarget->PostMessage(WM_COMMAND, pPane->nID, 0);
    }
    CSPControlBar::OnLButtonDblClk(nFlags, point);
}

LRESULT CSPStatusBar::OnNcHitTest(CPoint point) {
    if (!m_bHideSizeGrip && m_cxSizeBox != 0) {
        CRect rect;
        GetClientRect(rect);
        CalcInsideRect(rect, TRUE);
        // The grip area spans the bar's inside height from the right edge; inside it the bar
        // answers as a bottom-right sizing border.
        rect.left = rect.right - min(rect.Height(), m_cxSizeBox - 1);
        ClientToScreen(rect);
        if (rect.PtInRect(point)) return HTBOTTOMRIGHT;
    }
    return CSPControlBar::OnNcHitTest(point);
}

void CSPStatusBar::OnSysCommand(UINT nID, LPARAM lParam) {
    // Sizing started from the grip is sent to the frame, so the frame rather than the bar is
    // resized; the low four bits of nID are masked off before the test.
    if (!m_bHideSizeGrip && m_cxSizeBox != 0 && (nID & 0xFFF0) == SC_SIZE) {
        CFrameWnd* pFrame = SPGetParentFrame(this);
        if (pFrame != NULL) {
            pFrame->SendMessage(WM_SYSCOMMAND, (WPARAM)nID, lParam);
            return;
        }
    }
    CSPControlBar::OnSysCommand(nID, lParam);
}

// --- font and text messages ----------------------------------------------------------

LRESULT CSPStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam) {
    m_hFont = (HFONT)wParam;
    RecalcLayout();
    // The low word of lParam is the redraw flag of WM_SETFONT.
    if (LOWORD(lParam) != 0) {
        Invalidate();
        UpdateWindow();
    }
    return 0;
}

LRESULT CSPStatusBar::OnGetFont(WPARAM, LPARAM) { return (LRESULT)GetFont()->GetSafeHandle(); }

LRESULT CSPStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    // The pane with id 0 stands for the window text; without one, setting text fails with -1.
    const int nIndex = CommandToIndex(0);
    if (nIndex < 0) return -1;
    return SetPaneText(nIndex, (LPCTSTR)lParam, TRUE) ? 0 : -1;
}

LRESULT CSPStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    const int nMax = (int)wParam;
    LPTSTR lpszDest = (LPTSTR)lParam;
    if (nMax <= 0 || lpszDest == NULL) return 0;
    const int nIndex = CommandToIndex(0);
    if (nIndex < 0) {
        *lpszDest = 0;
        return 1;
    }
    const CString strText = GetPaneText(nIndex);
    // Text is cut to fit; with a buffer of 5 and "Ready", "Read" is copied and 5 is returned, the
    // terminator included.
    const int nCopy = min(nMax - 1, strText.GetLength());
    memcpy(lpszDest, (LPCTSTR)strText, nCopy * sizeof(TCHAR));
    lpszDest[nCopy] = 0;
    return nCopy + 1;
}

LRESULT CSPStatusBar::OnGetTextLength(WPARAM, LPARAM) {
    const int nIndex = CommandToIndex(0);
    // The length comes from the id-0 pane, or is 0 when there is none.
    return nIndex < 0 ? 0 : GetPaneText(nIndex).GetLength();
}
