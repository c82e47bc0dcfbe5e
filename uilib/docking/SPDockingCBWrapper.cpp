// SPDockingCBWrapper.cpp - a plain window as a docking pane.
#include "SPDockingCBWrapper.h"
#include "SPClientHooks.h"
#include "SPRegistry.h"

// Lets any plain window live inside a docking pane, mainly as a tab page. CreateTabWrapper must
// run first: it creates the pane inside the tab window at the wrapped window's position and hands
// the window to SetWrappedWnd. SetWrappedWnd reparents the window into the pane. When the window
// is itself a control bar, it also takes over that bar's enabled sides, visibility and loaded
// docked rectangle. OnSize keeps the wrapped window filling the client area. SaveState and
// LoadState store the pane caption under a per-pane registry key, then let the base pane handle
// its own state.
IMPLEMENT_DYNCREATE(CSPDockingCBWrapper, CSPDockingControlBar)

LPCTSTR const CSPDockingCBWrapper::m_lpszSection = _T("SControlBars");

BEGIN_MESSAGE_MAP(CSPDockingCBWrapper, CSPDockingControlBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
// Tab windows wrap plain windows into this class unless told another.
struct DefaultTabWrapper {
    // Runs during static initialization of this module, so the hook points at this class before
    // any code in the program can read it; a later assignment to the same hook replaces it.
    DefaultTabWrapper() { SPClientHooks::pDefaultTabWrapperClass = RUNTIME_CLASS(CSPDockingCBWrapper); }
} s_defaultTabWrapper;
}  // namespace

// Objects start with self-deletion off; CreateTabWrapper turns it on only after creation succeeds.
// m_dwDockingAlignment is the set of sides enabled when the wrapped window is not a control bar.
CSPDockingCBWrapper::CSPDockingCBWrapper()
    : m_bAutoDelete(FALSE), m_rectFloatingDefault(30, 30, 180, 180), m_dwDockingAlignment(CBRS_ALIGN_ANY),
      m_pWnd(NULL) {}

CSPDockingCBWrapper::~CSPDockingCBWrapper() {}

// The base handling runs before the delete because it still uses the object; only a wrapper with
// m_bAutoDelete set, which must then be heap-allocated, deletes itself here.
void CSPDockingCBWrapper::PostNcDestroy() {
    CSPDockingControlBar::PostNcDestroy();
    if (m_bAutoDelete) delete this;
}

BOOL CSPDockingCBWrapper::CreateTabWrapper(CSPBaseTabWnd* pTabWnd, CWnd* pWnd, LPCTSTR lpszLabel) {
    // Both windows need handles: the wrapped window's rectangle and control ID are read below, and
    // the tab window is the parent.
    if (pTabWnd->GetSafeHwnd() == NULL || pWnd->GetSafeHwnd() == NULL) return FALSE;
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    CSPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CSPBaseControlBar, pWnd);
    // A wrapped control bar passes on only its alignment bits, so the pane starts on the same
    // side.
    if (pBar != NULL) dwStyle |= pBar->GetCurrentAlignment() & CBRS_ALIGN_ANY;
    CRect rect;
    pWnd->GetWindowRect(rect);
    // The pane takes the wrapped window's place, converted from screen coordinates to the tab
    // window's client coordinates.
    pTabWnd->ScreenToClient(rect);
    // Not floatable: the wrapper lives only as the tab. A refusal leaves
    // the object to the tab window, which deletes it: it deletes itself with
    // its window only once the window is there.
    m_bAutoDelete = FALSE;
    if (!Create(lpszLabel != NULL ? lpszLabel : _T(""), pTabWnd, rect, TRUE, (UINT)pWnd->GetDlgCtrlID(), dwStyle, 0x20,
                SPCBRS_AUTOHIDE | SPCBRS_RESIZE | SPCBRS_CLOSE))
        return FALSE;
    // The tab label shows the name, so the pane's own caption is hidden even though it was created
    // with a gripper.
    ShowCaption(FALSE);
    SetWrappedWnd(pWnd);
    CSPControlBar* pControlBar = DYNAMIC_DOWNCAST(CSPControlBar, pWnd);
    if (pControlBar != NULL) {
        // Both variants of the recent dock info, selected by the flag, are copied, so the wrapper
        // goes back where the wrapped bar would have gone.
        m_recentDockInfo.CopyFrom(TRUE, pControlBar->m_recentDockInfo);
        m_recentDockInfo.CopyFrom(FALSE, pControlBar->m_recentDockInfo);
    }
    m_bAutoDelete = TRUE;
    return TRUE;
}

BOOL CSPDockingCBWrapper::SetWrappedWnd(CWnd* pWnd) {
    // A window without a handle is refused before anything changes, so m_pWnd keeps its old value.
    if (pWnd->GetSafeHwnd() == NULL) return FALSE;
    pWnd->SetParent(this);
    m_pWnd = pWnd;
    CSPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CSPBaseControlBar, pWnd);
    if (pBar == NULL) {
        EnableDocking(m_dwDockingAlignment);
    } else {
        EnableDocking(pBar->GetEnabledAlignment());
        m_bRecentVisibleState = pBar->GetRecentVisibleState();
        SetRestoredFromRegistry(pBar->IsRestoredFromRegistry());
        CSPControlBar* pControlBar = DYNAMIC_DOWNCAST(CSPControlBar, pWnd);
        if (pControlBar != NULL) m_rectSavedDockedRect = pControlBar->GetLoadedDockedRect();
    }
    CRect rectClient;
    GetClientRect(rectClient);
    // Only the size is set, at the client origin; OnSize keeps it in step from then on.
    pWnd->SetWindowPos(NULL, 0, 0, rectClient.Width(), rectClient.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CSPDockingCBWrapper::OnSize(UINT nType, int cx, int cy) {
    CSPDockingControlBar::OnSize(nType, cx, cy);
    // GetSafeHwnd gives NULL for a null pointer, so before SetWrappedWnd runs nothing is resized.
    if (m_pWnd->GetSafeHwnd() != NULL) m_pWnd->SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

CString CSPDockingCBWrapper::GetStateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID) const {
    const CString strPath = SPGetRegPath(m_lpszSection, lpszProfileName);
    // An index of -1 becomes the control ID, or 0 when there is no window yet. Example: index 5
    // with uiID 0x1A gives the path followed by "SPDockingCBWrapper-51a"; with uiID -1 it gives
    // "SPDockingCBWrapper-5".
    if (nIndex == -1) nIndex = GetSafeHwnd() != NULL ? GetDlgCtrlID() : 0;
    CString strKey;
    if (uiID == (UINT)-1)
        strKey.Format("%sSPDockingCBWrapper-%d", (LPCTSTR)strPath, nIndex);
    else
        strKey.Format("%sSPDockingCBWrapper-%d%x", (LPCTSTR)strPath, nIndex, uiID);
    return strKey;
}

BOOL CSPDockingCBWrapper::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    const CString strKey = GetStateKey(lpszProfileName, nIndex, uiID);
    {
        // The braces end the registry object's life before the base class writes its own state
        // under its own key.
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, FALSE);
        if (pReg != NULL && pReg->CreateKey(strKey)) {
            CString strName;
            GetWindowText(strName);
            pReg->Write(_T("BarName"), (LPCTSTR)strName);
        }
    }
    return CSPDockingControlBar::SaveState(lpszProfileName, nIndex, uiID);
}

BOOL CSPDockingCBWrapper::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    const CString strKey = GetStateKey(lpszProfileName, nIndex, uiID);
    {
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, TRUE);
        // A missing key ends the load at once, so the base state is not read either.
        if (pReg == NULL || !pReg->Open(strKey)) return FALSE;
        CString strName;
        // An empty stored name leaves the current caption unchanged.
        if (pReg->Read(_T("BarName"), strName) && !strName.IsEmpty()) SetWindowText(strName);
    }
    return CSPDockingControlBar::LoadState(lpszProfileName, nIndex, uiID);
}
