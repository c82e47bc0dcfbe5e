/*
 * Implements the behaviour shared by every library bar window. It creates the bar as a plain
 * window or from a dialog template, and answers docking queries by walking the parent chain for
 * mini frames and tab windows. It shows, moves and places the bar either at once or through a
 * deferred window-position set, and sends notifications and commands on to the owner. It also
 * saves the bar's alignment and visibility. IsVisible, CanFloat and ShowControlBar share
 * FindHoldingTabWnd and FindParentMiniFrame, so their answers follow where the window sits now.
 * The visibility read back by Serialize or LoadState is what IsVisible reports while the dock
 * manager restores dock state.
 */
#include "SPBaseControlBar.h"

#include <commctrl.h>

#include "SPBaseTabWnd.h"
#include "SPBaseTabbedBar.h"
#include "SPClientHooks.h"
#include "SPDockBar.h"
#include "SPDockBarRow.h"
#include "SPDockManager.h"
#include "SPDockingCBWrapper.h"
#include "SPDockSite.h"
#include "SPGlobalData.h"
#include "SPMiniFrameWnd.h"
#include "SPRegistry.h"
#include "SPVisualManager.h"

IMPLEMENT_DYNAMIC(CSPBaseControlBar, CWnd)

LPCTSTR const CSPBaseControlBar::m_lpszSection = _T("SPBaseControlBars");
int CSPBaseControlBar::m_nDefaultDockMode = SP_DT_STANDARD;
BOOL CSPBaseControlBar::m_bIsInDialog = FALSE;

BEGIN_MESSAGE_MAP(CSPBaseControlBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CSPBaseControlBar::CSPBaseControlBar()
    : m_dwInternalState(0),
      m_dwEnabledAlignment(0),
      m_dwStyle(0),
      m_dwSPBarStyle(0),
      m_bRecentVisibleState(FALSE),
      m_bIsRestoredFromRegistry(FALSE),
      m_pParentDockBar(NULL),
      m_pDockBarRow(NULL),
      m_pDockSite(NULL),
      m_nDockMode(0),
      m_rectBar(0, 0, 0, 0),
      m_lpszTemplateName(NULL),
      m_nTemplateWidth(0),
      m_nTemplateHeight(0) {}

CSPBaseControlBar::~CSPBaseControlBar() {}

// The function-local static registers the message once, on the first call; every later call
// returns the same id.
UINT CSPBaseControlBar::GetPopupMenuMessage() {
    static const UINT nMessage = ::RegisterWindowMessage(_T("STOOLBAR_POPUPMENU"));
    return nMessage;
}

// --- creation -----------------------------------------------------------------

BOOL CSPBaseControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                                 const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwSPBarStyle,
                                 CCreateContext* pContext) {
    // Clears every internal state bit except the one this mask keeps, then merges the creation
    // style into the bar's CBRS style.
    m_dwInternalState &= 0x10000000;
    SetControlBarStyle(GetControlBarStyle() | dwStyle);
    m_dwSPBarStyle = dwSPBarStyle;

    // Without a template the bar is a plain child window. With one, PreCreateWindow only decides
    // whether creation goes on, and the window itself is built by CreateDlg from the template.
    if (m_lpszTemplateName == NULL) {
        if (!CWnd::CreateEx(dwStyleEx, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
            return FALSE;
    } else {
        CREATESTRUCT cs;
        memset(&cs, 0, sizeof(cs));
        cs.lpszClass = lpszClassName;
        cs.lpszName = lpszWindowName;
        cs.style = dwStyle | WS_CHILD;
        cs.hMenu = (HMENU)(UINT_PTR)nID;
        cs.hInstance = AfxGetInstanceHandle();
        cs.hwndParent = pParentWnd->GetSafeHwnd();
        if (!PreCreateWindow(cs)) {
            PostNcDestroy();  // refused as by CWnd::CreateEx
            return FALSE;
        }
        if (!CreateDlg(m_lpszTemplateName, pParentWnd)) return FALSE;
        ::SetClassLongPtr(m_hWnd, GCLP_HBRBACKGROUND, (LONG_PTR)::GetSysColorBrush(COLOR_BTNFACE));
        SetDlgCtrlID(nID);
        if (!ExecuteDlgInit(m_lpszTemplateName)) {
            DestroyWindow();  // no half-made bar stays behind
            return FALSE;
        }
        // Records the size of the window the template produced; GetTemplateSize reports it later.
        CRect rectWnd;
        GetWindowRect(rectWnd);
        m_nTemplateWidth = rectWnd.Width();
        m_nTemplateHeight = rectWnd.Height();
    }

    // The dock site is the parent itself when it is a frame, otherwise the frame above it; it
    // stays NULL when neither exists, for example inside a dialog.
    if (pParentWnd != NULL && pParentWnd->IsFrameWnd())
        m_pDockSite = (CFrameWnd*)pParentWnd;
    else
        m_pDockSite = SPGetParentFrame(pParentWnd);
    return TRUE;
}

CString CSPBaseControlBar::RegisterBarClass(LPCTSTR lpszPrefix) {
    HINSTANCE hInst = AfxGetInstanceHandle();
    HCURSOR hCursor = ::LoadCursor(NULL, IDC_ARROW);
    const UINT nClassStyle = CS_DBLCLKS;
    const UINT_PTR nBrush = COLOR_BTNFACE + 1;
    CString strClassName;
    // The name holds every registration parameter in hex, so equal parameters give equal names and
    // GetClassInfo finds a class already registered. The brush value is the system colour index
    // plus one, as WNDCLASS requires for system colours.
    strClassName.Format("%s:%x:%x:%x:%x", lpszPrefix, (UINT)(UINT_PTR)hInst, nClassStyle, (UINT)(UINT_PTR)hCursor,
                        (UINT)nBrush);
    WNDCLASS wndcls;
    if (!::GetClassInfo(hInst, strClassName, &wndcls)) {
        memset(&wndcls, 0, sizeof(wndcls));
        wndcls.style = nClassStyle;
        wndcls.lpfnWndProc = ::DefWindowProc;
        wndcls.hInstance = hInst;
        wndcls.hCursor = hCursor;
        wndcls.hbrBackground = (HBRUSH)nBrush;
        wndcls.lpszClassName = strClassName;
        if (!::RegisterClass(&wndcls)) AfxThrowResourceException();
    }
    return strClassName;
}

// --- queries ------------------------------------------------------------------

BOOL CSPBaseControlBar::IsHorizontal() const { return (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0; }

// Walks up the whole parent chain, so a bar nested in tab windows or wrappers still finds its mini
// frame; a bar without a window has none.
static CSPMiniFrameWnd* FindParentMiniFrame(const CWnd* pBar) {
    if (pBar->GetSafeHwnd() == NULL) return NULL;
    for (CWnd* pWnd = pBar->GetParent(); pWnd != NULL; pWnd = pWnd->GetParent()) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CSPMiniFrameWnd))) return (CSPMiniFrameWnd*)pWnd;
    }
    return NULL;
}

CWnd* CSPBaseControlBar::GetParentMiniFrameWnd() const { return FindParentMiniFrame(this); }

CSPMiniFrameWnd* CSPBaseControlBar::GetParentMiniFrame(BOOL /*bNoAssert*/) const { return FindParentMiniFrame(this); }

// A bar counts as floating only when it is alone in its mini frame. In a mini frame with a count
// of 2 (or 0) it counts as docked, and so does any bar outside a mini frame.
BOOL CSPBaseControlBar::IsDocked() const {
    CSPMiniFrameWnd* pMiniFrame = FindParentMiniFrame(this);
    return pMiniFrame == NULL || pMiniFrame->GetControlBarCount() != 1;
}

BOOL CSPBaseControlBar::IsTabbed() const {
    return GetSafeHwnd() != NULL && GetParent()->IsKindOf(RUNTIME_CLASS(CSPBaseTabWnd));
}

// pTabChild is set to the bar before any early return, so callers always get a usable window
// pointer back.
CSPBaseTabWnd* CSPBaseControlBar::FindHoldingTabWnd(const CWnd*& pTabChild) const {
    pTabChild = this;
    if (GetSafeHwnd() == NULL) return NULL;
    CWnd* pParent = GetParent();
    // A window wrapped for a tab is the tab through its wrapper.
    if (pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CSPDockingCBWrapper))) {
        pTabChild = pParent;
        pParent = pParent->GetParent();
    }
    if (pParent == NULL) return NULL;
    if (pParent->IsKindOf(RUNTIME_CLASS(CSPBaseTabWnd))) return (CSPBaseTabWnd*)pParent;
    if (pParent->IsKindOf(RUNTIME_CLASS(CSPBaseTabbedBar))) return ((CSPBaseTabbedBar*)pParent)->GetTabWnd();
    return NULL;
}

// A tab window shows only one tab at a time, so a held bar's WS_VISIBLE style says little; its
// tab's visibility is checked instead. A bar not found among the tabs falls back to the style.
BOOL CSPBaseControlBar::IsVisible() const {
    if (GetSafeHwnd() == NULL) return FALSE;
    const CWnd* pTabChild = NULL;
    CSPBaseTabWnd* pTabWnd = FindHoldingTabWnd(pTabChild);
    if (pTabWnd != NULL) {
        // The tab window shows only its active tab: a tab is visible when
        // its tab window is and the tab is not hidden.
        if (pTabWnd->GetSafeHwnd() == NULL || !pTabWnd->IsWindowVisible()) return FALSE;
        const int iTab = pTabWnd->GetTabFromHwnd(pTabChild->GetSafeHwnd());
        if (iTab >= 0) return pTabWnd->IsTabVisible(iTab);
        return (GetStyle() & WS_VISIBLE) != 0;
    }
    // While dock state is being restored, windows are not shown yet, so the state recorded by
    // Serialize or LoadState is reported.
    if (CSPDockManager::m_bRestoringDockState) return GetRecentVisibleState();
    return (GetStyle() & WS_VISIBLE) != 0;
}

// A tabbed bar floats when its tab is detachable; the bar's own SPCBRS_FLOAT style is used only
// when no tab is found.
BOOL CSPBaseControlBar::CanFloat() const {
    const BOOL bStyle = (m_dwSPBarStyle & SPCBRS_FLOAT) != 0;
    if (!IsTabbed()) return bStyle;
    const CWnd* pTabChild = NULL;
    CSPBaseTabWnd* pTabWnd = FindHoldingTabWnd(pTabChild);
    const int iTab = pTabWnd != NULL ? pTabWnd->GetTabFromHwnd(pTabChild->GetSafeHwnd()) : -1;
    return iTab >= 0 ? pTabWnd->IsTabDetachable(iTab) : bStyle;
}

CFrameWnd* CSPBaseControlBar::GetDockSite() const {
    // Side effect: the first bar without a dock site whose parent is a dialog sets the class-wide
    // flag. Nothing in this file sets it back to FALSE.
    if (m_pDockSite == NULL && GetSafeHwnd() != NULL) {
        CWnd* pParent = GetParent();
        if (pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CDialog))) m_bIsInDialog = TRUE;
    }
    return m_pDockSite;
}

HICON CSPBaseControlBar::GetBarIcon(BOOL bBig) {
    return GetSafeHwnd() != NULL ? (HICON)SendMessage(WM_GETICON, bBig) : NULL;
}

void CSPBaseControlBar::SetCurrentAlignment(DWORD dwAlignment) {
    // Replaces only the alignment bits: a style of 0x2F00 given alignment 0x8000 becomes 0x8F00.
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | dwAlignment;
}

// A stretched bar takes the largest extent along its orientation and none across it; an
// unstretched one asks for nothing.
CSize CSPBaseControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (!bStretch) return CSize(0, 0);
    return bHorz ? CSize(32767, 0) : CSize(0, 32767);
}

// --- showing and placing ------------------------------------------------------

BOOL CSPBaseControlBar::ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate) {
    if (GetSafeHwnd() == NULL) return FALSE;
    const int nCmdShow = bShow ? SW_SHOWNOACTIVATE : SW_HIDE;
    const BOOL bTabbed = IsTabbed();
    BOOL bResult = TRUE;
    // A floating untabbed bar is shown or hidden together with its mini frame.
    if (IsFloating() && !bTabbed) {
        ShowWindow(nCmdShow);
        CWnd* pMiniFrame = FindParentMiniFrame(this);
        if (pMiniFrame != NULL) pMiniFrame->ShowWindow(nCmdShow);
    } else if (m_pParentDockBar != NULL) {
        bResult = m_pParentDockBar->ShowControlBar(this, bShow, bDelay, bActivate);
    } else if (!bTabbed) {
        ShowWindow(nCmdShow);
        // With bDelay the layout pass is left to the caller.
        if (!bDelay) AdjustDockingLayout(NULL);
    } else {
        // A tab is shown or hidden by the tabbed bar that holds it, or by
        // its tab window; a wrapped bar is the tab through its wrapper.
        const CWnd* pTabChild = NULL;
        CSPBaseTabWnd* pTabWnd = FindHoldingTabWnd(pTabChild);
        CSPBaseTabbedBar* pTabbedBar =
            pTabWnd != NULL ? DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pTabWnd->GetParent()) : NULL;
        const int iTab = pTabWnd != NULL ? pTabWnd->GetTabFromHwnd(pTabChild->GetSafeHwnd()) : -1;
        if (pTabbedBar != NULL && pTabbedBar->GetTabWnd() == pTabWnd && iTab >= 0) {
            // When a tab is shown while its tabbed bar is hidden and still holds other tabs, the
            // tabbed bar is not hidden again even if it reports no visible tabs.
            const BOOL bHiddenWithOthers =
                bShow && !pTabbedBar->IsWindowVisible() && pTabbedBar->GetTabsNum() > 1;
            pTabbedBar->ShowTab(const_cast<CWnd*>(pTabChild), bShow, bDelay, bActivate);
            // Hiding the last visible tab hides the tabbed bar that holds it.
            if (!bHiddenWithOthers && pTabWnd->GetVisibleTabsNum() == 0)
                pTabbedBar->ShowControlBar(FALSE, bDelay, bActivate);
        } else if (iTab >= 0) {
            pTabWnd->ShowTab(iTab, bShow, !bDelay, bActivate);
        } else {
            ShowWindow(nCmdShow);
        }
    }
    // After any branch, the row the bar lies in is laid out again from its current screen
    // rectangle.
    if (m_pDockBarRow != NULL) {
        CRect rectRow;
        m_pDockBarRow->ScreenToRow(rectRow);
        m_pDockBarRow->RepositionBars(rectRow, -1, FALSE, 0);
    }
    return bResult;
}

// A bar in a mini frame only needs that frame laid out; otherwise the dock site lays out all its
// docking.
void CSPBaseControlBar::AdjustDockingLayout(HDWP hdwp) {
    CSPMiniFrameWnd* pMiniFrame = FindParentMiniFrame(this);
    if (pMiniFrame != NULL) {
        pMiniFrame->RecalcLayout();
        return;
    }
    if (ISPDockSite* pSite = SPGetDockSite(GetDockSite())) pSite->AdjustDockingLayout(hdwp);
}

// The window's screen rectangle is turned into the client coordinates of the mini frame, dock site
// or parent, in that order, and compared with the request. An unchanged rectangle returns hdwp
// untouched and moves nothing.
HDWP CSPBaseControlBar::MoveWindow(CRect& rect, BOOL bRepaint, HDWP hdwp) {
    if (GetSafeHwnd() == NULL) return hdwp;
    CRect rectOld;
    GetWindowRect(rectOld);
    CWnd* pRef = FindParentMiniFrame(this);
    if (pRef == NULL) pRef = GetDockSite();
    if (pRef == NULL) pRef = GetParent();
    if (pRef != NULL) pRef->ScreenToClient(rectOld);
    if (rectOld == rect) return hdwp;
    // With no deferred set the window moves now, and NULL is returned so the caller keeps no set.
    if (hdwp == NULL) {
        CWnd::MoveWindow(rect, bRepaint);
        return NULL;
    }
    return ::DeferWindowPos(hdwp, m_hWnd, NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

HDWP CSPBaseControlBar::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags,
                                     HDWP hdwp) {
    // As in MoveWindow, NULL means the window is placed immediately and NULL is returned.
    if (hdwp == NULL) {
        CWnd::SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags);
        return NULL;
    }
    HDWP hdwpNew = ::DeferWindowPos(hdwp, m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
    if (hdwpNew == NULL) {
        // The deferred set is gone with the failure: place this bar now.
        SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags, NULL);
        return hdwp;
    }
    return hdwpNew;
}

// --- drawing and messages -----------------------------------------------------

void CSPBaseControlBar::DoPaint(CDC* pDC) {
    // The visual manager fills the whole client area; the clip box lets it limit what it paints.
    CRect rectClip;
    pDC->GetClipBox(rectClip);
    CRect rectClient;
    GetClientRect(rectClient);
    CSPVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rectClient, rectClip, FALSE);
}

void CSPBaseControlBar::OnPaint() {
    CPaintDC dc(this);
    // A hidden bar still validates its paint region through CPaintDC but draws nothing.
    if (GetStyle() & WS_VISIBLE) DoPaint(&dc);
}

// Erasing is skipped because DoPaint fills the whole client area.
BOOL CSPBaseControlBar::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CSPBaseControlBar::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // The row is told after the window has taken its new size.
    if (m_pDockBarRow != NULL) m_pDockBarRow->OnBarResized(this);
}

// Command UI is updated only when both the bar and its dock bar are visible; wParam passes through
// as the disable-if-no-handler flag.
LRESULT CSPBaseControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM /*lParam*/) {
    if ((GetStyle() & WS_VISIBLE) == 0) return 0L;
    if (m_pParentDockBar != NULL && (m_pParentDockBar->GetStyle() & WS_VISIBLE) == 0) return 0L;
    CWnd* pOwner = GetOwner();
    CFrameWnd* pTarget = NULL;
    if (pOwner != NULL && pOwner->IsFrameWnd())
        pTarget = (CFrameWnd*)pOwner;
    else
        pTarget = SPGetParentFrame(this);
    if (pTarget != NULL) OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0L;
}

LRESULT CSPBaseControlBar::OnHelpHitTest(WPARAM /*wParam*/, LPARAM lParam) {
    // The casts to short keep negative coordinates, for points left of or above the client area.
    CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
    INT_PTR nHit = OnToolHitTest(point, NULL);
    // A tool hit of 5 yields 0x10005. Otherwise control id 0x1234 yields 0x51234, and id 0 yields
    // 0, meaning no help.
    if (nHit != -1) return (LRESULT)(nHit + 0x10000);
    UINT nID = (UINT)GetDlgCtrlID() & 0xFFFF;
    return nID == 0 ? 0 : (LRESULT)nID + 0x50000;
}

LRESULT CSPBaseControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Owner-draw, list-item, notify and command messages drop out of the switch to get special
    // routing; all others take the default path.
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
    case WM_COMPAREITEM:
    case WM_NOTIFY:
    case WM_COMMAND:
        break;
    case WM_DESTROY:
        // The flag is set before default handling, so anything reached while the window is being
        // destroyed already sees IsBeingDestroyed.
        m_bBeingDestroyed = TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }

    LRESULT lResult = 0;
    // The bar's own message map gets the first chance; anything it leaves unhandled is sent to the
    // owner, whose result is returned.
    if (OnWndMsg(message, wParam, lParam, &lResult)) return lResult;

    CWnd* pOwner = GetOwner();
    lResult = pOwner != NULL ? pOwner->SendMessage(message, wParam, lParam) : 0;

    if (message == WM_NOTIFY && lParam != 0) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR->code == TTN_NEEDTEXTA) {
            NMTTDISPINFOA* pTTT = (NMTTDISPINFOA*)pNMHDR;
            // When the owner left a tooltip text request empty (no inline text, no text pointer,
            // no resource instance), the bar's default window processing runs instead.
            if (pTTT->szText[0] == 0 && (pTTT->lpszText == NULL || *pTTT->lpszText == 0) && pTTT->hinst == NULL)
                return CWnd::WindowProc(message, wParam, lParam);
        } else if (pNMHDR->code == TTN_NEEDTEXTW) {
            NMTTDISPINFOW* pTTT = (NMTTDISPINFOW*)pNMHDR;
            if (pTTT->szText[0] == 0 && (pTTT->lpszText == NULL || *pTTT->lpszText == 0) && pTTT->hinst == NULL)
                return CWnd::WindowProc(message, wParam, lParam);
        }
    }
    return lResult;
}

BOOL CSPBaseControlBar::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;

    // While the top frame is in help mode, the owner and its frames are skipped.
    CWnd* pTopFrame = GetTopLevelFrame();
    if (pTopFrame == NULL || !pTopFrame->IsFrameWnd() ||
        ((CFrameWnd*)pTopFrame)->m_bHelpMode == CFrameWnd::HELP_INACTIVE) {
        CWnd* pOwner = GetOwner();
        if (pOwner != NULL) {
            if (pOwner->PreTranslateMessage(pMsg)) return TRUE;
            // Each frame above the owner, outward, gets the message until one translates it.
            for (CWnd* pFrame = pOwner->GetParentFrame(); pFrame != NULL; pFrame = pFrame->GetParentFrame()) {
                if (pFrame->PreTranslateMessage(pMsg)) return TRUE;
            }
        }
    }
    // Last comes MFC's dialog-style input translation for the bar itself.
    return PreTranslateInput(pMsg);
}

// --- state --------------------------------------------------------------------

void CSPBaseControlBar::Serialize(CArchive& ar) {
    CWnd::Serialize(ar);
    // The stored order, alignment bits then visibility as DWORDs, is the order the load branch
    // reads back.
    if (ar.IsStoring()) {
        ar << (DWORD)(m_dwStyle & CBRS_ALIGN_ANY);
        ar << (DWORD)IsVisible();
    } else {
        DWORD dwAlign = 0, dwVisible = 0;
        ar >> dwAlign;
        ar >> dwVisible;
        // Loaded alignment bits are ORed into the current style, not substituted. The visibility
        // becomes the recent state that IsVisible reports during restore.
        m_dwStyle |= dwAlign;
        m_bRecentVisibleState = (BOOL)dwVisible;
    }
}

CString CSPBaseControlBar::BuildStateKey(const CString& strPrefix, LPCTSTR lpszClassWord, int nIndex,
                                         UINT uiID) const {
    // Index -1 means the control id, or 0 when the bar has no window.
    if (nIndex == -1) nIndex = GetSafeHwnd() != NULL ? GetDlgCtrlID() : 0;
    CString strKey;
    // Index and id are joined without a separator: class word "SPBaseControlBar", index 3 and id
    // 0x1F give "SPBaseControlBar-31f"; with id -1 it is "SPBaseControlBar-3".
    if (uiID == (UINT)-1)
        strKey.Format("%s%s-%d", (LPCTSTR)strPrefix, lpszClassWord, nIndex);
    else
        strKey.Format("%s%s-%d%x", (LPCTSTR)strPrefix, lpszClassWord, nIndex, uiID);
    return strKey;
}

BOOL CSPBaseControlBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    CString strKey = BuildStateKey(SPGetRegPath(m_lpszSection, lpszProfileName), _T("SPBaseControlBar"), nIndex, uiID);
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, TRUE);
    // FALSE only when the registry or the key cannot be opened. A key without the value still
    // marks the bar as restored, keeping the previous recent state.
    if (pReg == NULL || !pReg->Open(strKey)) return FALSE;
    DWORD dwVisible = 0;
    if (pReg->Read(_T("IsVisible"), dwVisible)) m_bRecentVisibleState = (BOOL)dwVisible;
    m_bIsRestoredFromRegistry = TRUE;
    return TRUE;
}

BOOL CSPBaseControlBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    CString strKey = BuildStateKey(SPGetRegPath(m_lpszSection, lpszProfileName), _T("SPBaseControlBar"), nIndex, uiID);
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, FALSE);
    if (pReg == NULL || !pReg->CreateKey(strKey)) return FALSE;
    // Writes the visibility the bar has now, which for a tab is its tab's visibility.
    pReg->Write(_T("IsVisible"), (DWORD)IsVisible());
    return TRUE;
}

// --- frame dispatchers ----------------------------------------------------------

// Each dispatcher asks the docking services of the dock site; a site that
// is no library frame has none and gets nothing. A bar without dock site in
// a dialog drops its requests.
#define SP_DOCK_SITE_OR_RETURN(pSite, result)                         \
    CFrameWnd* pSiteFrame = GetDockSite();                           \
    if (pSiteFrame == NULL && m_bIsInDialog) return result;          \
    ISPDockSite* pSite = SPGetDockSite(pSiteFrame);

void CSPBaseControlBar::FrameAddControlBar(CSPBaseControlBar* pBar) {
    SP_DOCK_SITE_OR_RETURN(pSite, )
    if (pSite != NULL) pSite->AddControlBar(pBar, TRUE);
}

BOOL CSPBaseControlBar::FrameRemoveControlBar(CSPBaseControlBar* pBar, BOOL bDestroy, BOOL bAdjustLayout,
                                              BOOL bAutoHide) {
    // In a dialog without a dock site the request counts as done (TRUE); a site that is no library
    // frame gives FALSE.
    SP_DOCK_SITE_OR_RETURN(pSite, TRUE)
    return pSite != NULL && pSite->RemoveControlBarFromDockManager(pBar, bDestroy, bAdjustLayout, bAutoHide);
}

BOOL CSPBaseControlBar::FrameIsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) {
    // Same rule: TRUE for a dialog bar without a dock site, FALSE when there is no library dock
    // site.
    SP_DOCK_SITE_OR_RETURN(pSite, TRUE)
    return pSite != NULL && pSite->IsPointNearDockBar(point, dwBarAlignment, bOuterEdge);
}

CSPBaseControlBar* CSPBaseControlBar::FrameControlBarFromPoint(CPoint point, int nSensitivity, BOOL bExactBar,
                                                               CRuntimeClass* pRTCBarType) {
    SP_DOCK_SITE_OR_RETURN(pSite, NULL)
    return pSite != NULL ? pSite->ControlBarFromPoint(point, nSensitivity, bExactBar != FALSE, pRTCBarType) : NULL;
}

void CSPBaseControlBar::FrameInsertControlBar(CSPBaseControlBar* pBar, CSPBaseControlBar* pTarget, BOOL bAfter) {
    SP_DOCK_SITE_OR_RETURN(pSite, )
    if (pSite != NULL) pSite->InsertControlBar(pBar, pTarget, bAfter);
}

void CSPBaseControlBar::FrameDockControlBar(BOOL bUseDockSite) {
    CFrameWnd* pSiteFrame = GetDockSite();
    if (pSiteFrame == NULL && m_bIsInDialog) return;
    // With bUseDockSite FALSE, the dock manager of the bar's own parent frame docks it instead of
    // the recorded dock site. The dock method is 0 and no rectangle is given.
    ISPDockSite* pSite = SPGetDockSite(bUseDockSite ? pSiteFrame : SPGetParentFrame(this));
    if (pSite != NULL) pSite->GetDockManager()->DockControlBar(this, 0, NULL);
}

void CSPBaseControlBar::GetVisualInfo(SPBarInfo& info) {
    info.pWnd = this;
    info.dwStyle = GetControlBarStyle();
    // A bar without a window reports FALSE here, without asking IsFloating or IsHorizontal.
    info.bFloatingOrVertical = GetSafeHwnd() != NULL && (IsFloating() || !IsHorizontal());
}
