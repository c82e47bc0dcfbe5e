// winfrm.cpp - CFrameWnd, CMiniFrameWnd, CDockState and the bar layout
// (WM_SIZEPARENT).
#include "afximpl.h"
#include "afxframe.h"
#include <vector>

// --- layout helpers ------------------------------------------------------------

void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
    // A NULL deferral handle inside a layout pass means either a query (AfxRepositionBars passes
    // NULL for reposQuery) or an earlier DeferWindowPos that returned NULL; in both cases nothing
    // is moved. A NULL lpLayout means the window is moved at once with SetWindowPos.
    if (lpLayout != NULL && lpLayout->hDWP == NULL) return;  // a query, or a failed deferral
    HWND hWndParent = ::GetParent(hWnd);
    RECT rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    ::MapWindowPoints(NULL, hWndParent, (LPPOINT)&rectOld, 2);
    // lpRect is in the parent's client coordinates, so the screen rectangle is mapped into the
    // same space first; a window already in place costs no move and no repaint.
    if (::EqualRect(&rectOld, lpRect)) return;
    // DeferWindowPos returns a new handle that replaces the old one, or NULL on failure, which
    // then makes every later call return at the check above.
    if (lpLayout != NULL)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, NULL, lpRect->left, lpRect->top,
                                          lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                          SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, NULL, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

// A single AFX_SIZEPARENTPARAMS is passed by pointer to each bar's WM_SIZEPARENT handler, so the
// handlers can read and change its rect, sizeTotal and deferral handle; whatever rect remains
// after all bars goes to the nIDLeftOver window, and the queued moves are applied together at the
// end.
void AFXAPI AfxRepositionBars(CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags,
                              LPRECT lpRectParam, LPCRECT lpRectClient, BOOL bStretch) {
    if (pWnd == NULL || pWnd->m_hWnd == NULL) return;
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient != NULL)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(pWnd->m_hWnd, &layout.rect);
    // reposNoPosLeftOver is masked off so that a query carrying it is still a query; for example,
    // reposQuery | reposNoPosLeftOver gives bQuery TRUE.
    BOOL bQuery = (nFlags & ~reposNoPosLeftOver) == reposQuery;
    // The 8 is BeginDeferWindowPos's initial count of windows to reserve room for; a query keeps
    // the handle NULL so AfxRepositionWindow moves nothing.
    layout.hDWP = bQuery ? NULL : ::BeginDeferWindowPos(8);

    // the children are listed first: a bar may create or destroy windows
    std::vector<HWND> children;
    for (HWND h = ::GetTopWindow(pWnd->m_hWnd); h != NULL; h = ::GetNextWindow(h, GW_HWNDNEXT)) children.push_back(h);
    HWND hWndLeftOver = NULL;
    for (HWND hWndChild : children) {
        // A bar handled earlier in the loop may have destroyed this window, so stale handles from
        // the list are skipped.
        if (!::IsWindow(hWndChild)) continue;
        UINT nIDC = (UINT)::GetDlgCtrlID(hWndChild);
        // The left-over window is tested first, so even when its id lies inside [nIDFirst,
        // nIDLast] it is never sent WM_SIZEPARENT.
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && CWnd::FromHandlePermanent(hWndChild) != NULL)
            ::SendMessage(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }

    // A query reports without moving anything: with bStretch it reports the rect left after the
    // bars, otherwise the total bar size as a rectangle at the origin.
    if (bQuery) {
        if (lpRectParam != NULL) {
            if (bStretch)
                ::CopyRect(lpRectParam, &layout.rect);
            else {
                // For example, a sizeTotal of (300, 40) is reported as the rectangle (0, 0, 300,
                // 40).
                lpRectParam->left = lpRectParam->top = 0;
                lpRectParam->right = layout.sizeTotal.cx;
                lpRectParam->bottom = layout.sizeTotal.cy;
            }
        }
        return;
    }
    // With reposExtra the four fields of lpRectParam are insets, not a rectangle: a client area of
    // (0,0,800,600) and insets (2,2,2,2) leave (2,2,798,598) for the left-over window.
    if ((nFlags & reposExtra) && lpRectParam != NULL) {
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }
    if (hWndLeftOver != NULL && !(nFlags & reposNoPosLeftOver)) {
        // The bars may take more room than there is; clamping keeps the left-over window at zero
        // width or height instead of a negative size.
        if (layout.rect.right < layout.rect.left) layout.rect.right = layout.rect.left;
        if (layout.rect.bottom < layout.rect.top) layout.rect.bottom = layout.rect.top;
        CWnd* pLeftOver = CWnd::FromHandle(hWndLeftOver);
        // CalcWindowRect changes layout.rect in place from a client rectangle into the matching
        // window rectangle before it is used as the target.
        pLeftOver->CalcWindowRect(&layout.rect, 0);  // a client edge stays inside
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
    // All deferred moves take effect here in one step; when a deferral failed the handle is NULL
    // and nothing is applied.
    if (layout.hDWP != NULL) ::EndDeferWindowPos(layout.hDWP);
}

// The search is depth-first and returns the first match: a direct child with the id wins over
// deeper windows. With bOnlyPerm, a match without a permanent CWnd is passed over and the search
// goes on below it.
HWND AFXAPI AfxGetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm) {
    // the direct children first, then their descendants
    HWND hWndChild = ::GetDlgItem(hWnd, nID);
    if (hWndChild != NULL && (!bOnlyPerm || CWnd::FromHandlePermanent(hWndChild) != NULL)) return hWndChild;
    // Each child's whole subtree is searched in turn, so the cost grows with the number of
    // descendants, not with the depth.
    for (hWndChild = ::GetTopWindow(hWnd); hWndChild != NULL; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
        HWND hWndFound = AfxGetDescendantWindow(hWndChild, nID, bOnlyPerm);
        if (hWndFound != NULL) return hWndFound;
    }
    return NULL;
}

// --- CDockState ------------------------------------------------------------------

IMPLEMENT_SERIAL(CDockState, CObject, 1)

CDockState::CDockState() : m_nBarsLoaded(0) {}
// The destructor empties m_arrBarInfo through Clear.
CDockState::~CDockState() { Clear(); }

void CDockState::Clear() { m_arrBarInfo.RemoveAll(); }

void CDockState::LoadState(LPCTSTR lpszProfileName) {
    // Clear runs before the early return, so a NULL profile name or missing application still
    // leaves the state empty.
    Clear();
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL || lpszProfileName == NULL) return;
    CString strSection;
    // For a profile named "Main" the section read is "Main-Summary".
    strSection.Format(_T("%s-Summary"), lpszProfileName);
    // Only the summary is read: m_nBarsLoaded gets the saved count and the screen size defaults to
    // the current screen metrics when the entries are absent.
    m_nBarsLoaded = (int)pApp->GetProfileInt(strSection, _T("Bars"), 0);
    m_sizeScreen.cx = (int)pApp->GetProfileInt(strSection, _T("ScreenCX"), ::GetSystemMetrics(SM_CXSCREEN));
    m_sizeScreen.cy = (int)pApp->GetProfileInt(strSection, _T("ScreenCY"), ::GetSystemMetrics(SM_CYSCREEN));
    // The bars "<name>-Bar<n>" describe control bars this layer does not
    // have: they are not read.
}

// Sections "<name>-Bar0", "<name>-Bar1", ... from an earlier save are deleted in order until the
// first one that does not exist, then the summary is written.
void CDockState::SaveState(LPCTSTR lpszProfileName) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL || lpszProfileName == NULL) return;
    // bars of an earlier save go first
    CString strSection;
    for (int i = 0;; i++) {
        strSection.Format(_T("%s-Bar%d"), lpszProfileName, i);
        // Existence is only checked in the registry: without m_pszRegistryKey, hKey stays NULL,
        // bExists stays FALSE and the loop stops at index 0. A gap in the numbering also ends the
        // loop.
        HKEY hKey = pApp->m_pszRegistryKey != NULL ? pApp->GetAppRegistryKey() : NULL;
        BOOL bExists = FALSE;
        if (hKey != NULL) {
            HKEY hSub = NULL;
            bExists = ::RegOpenKeyEx(hKey, strSection, 0, KEY_READ, &hSub) == ERROR_SUCCESS;
            if (hSub != NULL) ::RegCloseKey(hSub);
            ::RegCloseKey(hKey);
        }
        if (!bExists) break;
        // Writing a NULL entry to the profile deletes the whole section.
        pApp->WriteProfileString(strSection, NULL, NULL);
    }
    strSection.Format(_T("%s-Summary"), lpszProfileName);
    // Bars is the size of m_arrBarInfo, the same count that LoadState reads back into
    // m_nBarsLoaded.
    pApp->WriteProfileInt(strSection, _T("Bars"), (int)m_arrBarInfo.GetSize());
    // The screen size written is the current one, not m_sizeScreen.
    CSize size(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    pApp->WriteProfileInt(strSection, _T("ScreenCX"), size.cx);
    pApp->WriteProfileInt(strSection, _T("ScreenCY"), size.cy);
}

// Storing writes version 1 and a bar count of zero. Loading reads both words, empties the state
// and throws badIndex for any non-zero count, since no bar records follow in this format; the
// version is read but not tested.
void CDockState::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (WORD)1 << (WORD)0;  // version, no bars
    } else {
        WORD wVersion = 0, wBars = 0;
        ar >> wVersion >> wBars;
        Clear();
        if (wBars != 0) AfxThrowArchiveException(CArchiveException::badIndex);
    }
}

// --- CFrameWnd ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CDockBar, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The three ID_VIEW_* commands share the same pair of handlers, which look up the bar by the
// command's id. The tooltip entries cover every control id from 0 to 0xFFFF.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_NCACTIVATE()
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_MENUCHAR()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_nIDHelp(0), m_hMenuDefault(NULL), m_hAccelTable(NULL), m_bAutoMenuEnable(TRUE), m_nWindow(-1),
      m_rectBorder(0, 0, 0, 0), m_bHelpMode(HELP_INACTIVE), m_nIDTracking(0), m_nIDLastMessage(0), m_nIdleFlags(0),
      m_lpfnCloseProc(NULL), m_pViewActive(NULL), m_hMenuAlt(NULL), m_bInRecalcLayout(FALSE), m_cModalStack(0) {}

CFrameWnd::~CFrameWnd() {}

BOOL CFrameWnd::IsFrameWnd() const { return TRUE; }

// The object deletes itself after its window is destroyed, so a frame must be created with new and
// not used after its window is gone.
void CFrameWnd::PostNcDestroy() { delete this; }

// A frame without a class name gets a class with double clicks, the arrow cursor and the window
// colour as background. FWS_ADDTOTITLE also turns on FWS_PREFIXTITLE, which puts the document name
// before the frame title.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == NULL) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    }
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

// The icon with the frame's resource id is added to the class that PreCreateWindow would pick;
// when no such icon exists, NULL lets PreCreateWindow choose its default class later.
LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource) {
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_GROUP_ICON);
    HICON hIcon = ::LoadIcon(hInst, MAKEINTRESOURCE(nIDResource));
    if (hIcon == NULL) return NULL;  // the default class of PreCreateWindow
    // the class of PreCreateWindow with the icon added
    CREATESTRUCT cs = {};
    cs.style = dwDefaultStyle;
    // PreCreateWindow runs on a scratch CREATESTRUCT only to learn which class a derived frame
    // would use.
    PreCreateWindow(cs);
    WNDCLASS wndcls;
    // When that class is found and has a different icon, its style, cursor and brush are copied
    // into a new class with the icon; otherwise the default attributes are registered with the
    // icon.
    if (cs.lpszClass != NULL && ::GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &wndcls) &&
        wndcls.hIcon != hIcon)
        return AfxRegisterWndClass(wndcls.style, wndcls.hCursor, wndcls.hbrBackground, hIcon);
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1), hIcon);
}

BOOL CFrameWnd::CreateFrameWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                  CWnd* pParentWnd, HMENU hMenu, DWORD dwExStyle, CCreateContext* pContext) {
    // The title is stored before creation, so handlers that run during CreateEx already see it.
    m_strTitle = lpszWindowName != NULL ? lpszWindowName : _T("");
    HWND hWndParent = AfxGetSafeHwnd(pParentWnd);
    // The object may be gone on failure (PostNcDestroy): only the answer is used.
    if (!CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, hWndParent, hMenu, (LPVOID)pContext)) {
        // The menu was never attached to a window, so nothing else would destroy it.
        if (hMenu != NULL) ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// The menu is loaded by name first; if that fails, PostNcDestroy deletes the object, so the caller
// must not touch it after a FALSE result.
BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU hMenu = NULL;
    if (lpszMenuName != NULL) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, RT_MENU);
        hMenu = ::LoadMenu(hInst, lpszMenuName);
        if (hMenu == NULL) {
            PostNcDestroy();
            return FALSE;
        }
    }
    // m_hMenuDefault is recorded before creation; OnUpdateFrameMenu falls back to it and OnDestroy
    // puts it back.
    m_hMenuDefault = hMenu;
    return CreateFrameWindow(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, hMenu, dwExStyle, pContext);
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
    // A second call returns FALSE and keeps the first table; a missing resource also gives FALSE.
    if (m_hAccelTable != NULL) return FALSE;  // only once
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_ACCELERATOR);
    m_hAccelTable = ::LoadAccelerators(hInst, lpszResourceName);
    return m_hAccelTable != NULL;
}

// One resource id serves as help id, string, icon, menu and accelerator table. The title is the
// first '\n'-separated part of the string, so "App\nDoc" gives "App".
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString strFullString;
    if (strFullString.LoadString(nIDResource)) AfxExtractSubString(m_strTitle, strFullString, 0);
    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // A separate copy is passed because CreateFrameWindow assigns m_strTitle from the pointer it
    // receives.
    CString strTitle = m_strTitle;
    // the menu is optional: a frame without one has none
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_MENU);
    // A missing menu resource gives NULL, and unlike Create this is not an error: the frame simply
    // has no menu.
    HMENU hMenu = ::LoadMenu(hInst, MAKEINTRESOURCE(nIDResource));
    m_hMenuDefault = hMenu;
    // The result is ignored; a frame without an accelerator table still works.
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    if (!CreateFrameWindow(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParentWnd, hMenu, 0, pContext))
        return FALSE;  // the frame is deleted
    // Without a creation context WM_INITIALUPDATE is sent here to all descendants; with a context
    // it is left to InitialUpdateFrame.
    if (pContext == NULL) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
    // An MDI child gets an MDICREATESTRUCT as its create parameter, and the context travels in its
    // lParam.
    if (lpcs->dwExStyle & WS_EX_MDICHILD) {
        LPMDICREATESTRUCT lpmcs = (LPMDICREATESTRUCT)lpcs->lpCreateParams;
        pContext = lpmcs != NULL ? (CCreateContext*)lpmcs->lParam : NULL;
    }
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // Returning -1 makes window creation fail, for example when the view cannot be created.
    if (!OnCreateClient(lpcs, pContext)) return -1;
    // frames that are not children get the idle update themselves
    if (!(GetStyle() & WS_CHILD)) AfxAddIdleUpdateWindow(this);
    // The idle prompt is posted, not sent, so it is handled after creation has finished and bars
    // created meanwhile can show it.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // Bars and view are fitted to the initial client area before the window is shown.
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A view is created only when the context names a view class; a frame without one has an empty
    // client area and still succeeds.
    if (pContext != NULL && pContext->m_pNewViewClass != NULL) {
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == NULL) return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (pContext == NULL || pContext->m_pNewViewClass == NULL) return NULL;
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    if (pObject == NULL) return NULL;
    // An object that is not a CWnd cannot be a view, so it is deleted here.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return NULL;
    }
    CWnd* pView = (CWnd*)pObject;
    // a view deletes itself when its window goes (also on failure)
    if (!pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) return NULL;
    // When the view has its own sunken edge, the frame's edge is removed so only one shows;
    // SWP_FRAMECHANGED makes the system recompute the nonclient area.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return pView;
}

// The menu attached to a window is destroyed with it, so the frame's default menu is put back
// first and a shared menu attached later is left alone.
void CFrameWnd::OnDestroy() {
    // the frame's own menu goes with the window, not a shared one
    if (m_hMenuDefault != NULL && ::GetMenu(m_hWnd) != m_hMenuDefault && !(GetStyle() & WS_CHILD))
        ::SetMenu(m_hWnd, m_hMenuDefault);
    // Leaving help mode here releases the mouse capture the frame may still hold.
    if (m_bHelpMode != HELP_INACTIVE) ExitHelpMode();
    CWnd::OnDestroy();
}

// --- activation and the floating-window protocol -------------------------------

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    // WF_STAYACTIVE is set on the top-level frame when activation goes to the frame itself or to a
    // popup it owns that answers FS_SYNCACTIVE with a non-zero result; OnNcActivate then keeps the
    // caption active.
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CFrameWnd* pTopLevel = (GetStyle() & WS_CHILD) ? this : GetTopLevelFrame();
    if (pTopLevel == NULL) pTopLevel = this;
    // On deactivation pWndOther is the window gaining activation; on activation it is this frame.
    CWnd* pActive = nState == WA_INACTIVE ? pWndOther : this;
    BOOL bStayActive = FALSE;
    if (pActive != NULL && pActive->m_hWnd != NULL) {
        if (pActive == pTopLevel || pActive->m_hWnd == pTopLevel->m_hWnd)
            bStayActive = TRUE;
        else {
            // one of the frame's popups that keeps it active
            CWnd* pActiveTop = pActive->GetTopLevelFrame();
            HWND hWndOwner = ::GetWindow(pActive->m_hWnd, GW_OWNER);
            BOOL bOurs = (pActiveTop != NULL && pActiveTop->m_hWnd == pTopLevel->m_hWnd);
            // The owner chain is walked upwards: a tool window owned by a dialog that the frame
            // owns matches at the second step.
            for (HWND h = hWndOwner; !bOurs && h != NULL; h = ::GetWindow(h, GW_OWNER)) bOurs = h == pTopLevel->m_hWnd;
            bStayActive = bOurs && ::SendMessage(pActive->m_hWnd, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
        }
    }
    pTopLevel->m_nFlags &= ~WF_STAYACTIVE;
    if (bStayActive) pTopLevel->m_nFlags |= WF_STAYACTIVE;
    NotifyFloatingWindows(bStayActive ? FS_ACTIVATE : FS_DEACTIVATE);

    // the frame's view learns of the activation
    CView* pActiveView = GetActiveView();
    // When the frame has no view of its own, the view of its active frame is used.
    if (pActiveView == NULL) {
        CFrameWnd* pActiveFrame = GetActiveFrame();
        if (pActiveFrame != NULL) pActiveView = pActiveFrame->GetActiveView();
    }
    if (pActiveView != NULL) {
        // Only a real, non-minimized activation tells the view it is active; OnActivateFrame is
        // sent in every case.
        if (nState != WA_INACTIVE && !bMinimized) pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
        pActiveView->OnActivateFrame(nState, this);
    }
}

// The caption of the top-level frame is updated first, then WM_FLOATSTATUS goes to every top-level
// window whose owner chain reaches that frame.
void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags) {
    CFrameWnd* pParent = (GetStyle() & WS_CHILD) ? this : GetTopLevelFrame();
    if (pParent == NULL) pParent = this;
    HWND hWndParent = pParent->m_hWnd;
    if (dwFlags & (FS_DEACTIVATE | FS_ACTIVATE)) {
        BOOL bActivate = !(dwFlags & FS_DEACTIVATE);
        // When a child frame activates an enabled parent, WF_KEEPMINIACTIVE is set on the child
        // only for the duration of the send, so handlers running inside it can see it.
        if (bActivate && ::IsWindowEnabled(hWndParent) && pParent != this) {
            m_nFlags |= WF_KEEPMINIACTIVE;
            ::SendMessage(hWndParent, WM_NCACTIVATE, TRUE, 0);
            m_nFlags &= ~WF_KEEPMINIACTIVE;
        } else {
            ::SendMessage(hWndParent, WM_NCACTIVATE, bActivate, 0);
        }
    }
    // every top-level window the frame owns (directly or through others)
    std::vector<HWND> windows;
    // The desktop's children are collected first so that windows created or destroyed by a
    // WM_FLOATSTATUS handler do not break the walk; IsWindow skips the ones already gone.
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
        windows.push_back(h);
    for (HWND h : windows) {
        if (h == hWndParent || !::IsWindow(h)) continue;
        for (HWND hOwner = ::GetWindow(h, GW_OWNER); hOwner != NULL; hOwner = ::GetWindow(hOwner, GW_OWNER)) {
            // Each window is sent the message at most once, at the first owner that is the frame.
            if (hOwner == hWndParent) {
                ::SendMessage(h, WM_FLOATSTATUS, dwFlags, 0);
                break;
            }
        }
    }
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive) {
    // The disabled test comes second, so a disabled frame always shows an inactive caption even
    // when it should stay active.
    if (m_nFlags & WF_STAYACTIVE) bActive = TRUE;
    if (!IsWindowEnabled()) bActive = FALSE;
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0);
}

void CFrameWnd::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
    CWnd::OnActivateApp(bActive, dwThreadID);
    // Losing application activation ends help mode, which also gives back the mouse capture.
    if (!bActive && m_bHelpMode != HELP_INACTIVE) ExitHelpMode();
}

void CFrameWnd::OnEnable(BOOL bEnable) {
    // A frame marked WF_STAYDISABLED is disabled again at once and drops the keyboard focus.
    if (bEnable && (m_nFlags & WF_STAYDISABLED)) {
        EnableWindow(FALSE);
        ::SetFocus(NULL);
        return;
    }
    CWnd::OnEnable(bEnable);
    if (GetStyle() & WS_CHILD) return;
    // A top-level frame disabled from outside, for example by a modal dialog, enters modal state
    // once; WF_MODALDISABLE marks that entry so only the matching enable ends it.
    if (!bEnable && !InModalState()) {
        m_nFlags |= WF_MODALDISABLE;
        BeginModalState();
    } else if (bEnable && (m_nFlags & WF_MODALDISABLE)) {
        m_nFlags &= ~WF_MODALDISABLE;
        EndModalState();
    }
    // After re-enabling, a frame that should stay active repaints its caption as active.
    if (bEnable && (m_nFlags & WF_STAYACTIVE)) SendMessage(WM_NCACTIVATE, TRUE);
    NotifyFloatingWindows(bEnable ? FS_ENABLE : FS_DISABLE);
}

void CFrameWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
    // nStatus is 0 only when the change comes from a ShowWindow call, so minimizing or covering
    // the owner does not hide or show the floating windows here.
    if (nStatus == 0 && !(GetStyle() & WS_CHILD)) NotifyFloatingWindows(bShow ? FS_SHOW : FS_HIDE);
}

// The popups the frame owns follow its modal state (a modal dialog of the
// frame disables them too).
void CFrameWnd::BeginModalState() { m_cModalStack++; }
void CFrameWnd::EndModalState() {
    // The count never goes below zero; extra EndModalState calls are ignored.
    if (m_cModalStack > 0) m_cModalStack--;
}

// Mini frames hidden by FS_HIDE are marked WF_TEMPHIDE, so FS_SHOW brings back only those.
void CFrameWnd::ShowOwnedWindows(BOOL bShow) { NotifyFloatingWindows(bShow ? FS_SHOW : FS_HIDE); }

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // The keyboard focus goes to the active view whenever it has a window, so the frame itself
    // rarely keeps it.
    if (m_pViewActive != NULL && m_pViewActive->m_hWnd != NULL)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
    if (m_pViewActive != NULL) return TRUE;  // the view paints the whole client area
    return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);  // MDI children and frames need the default
    // A minimized frame has no client area to lay out, so the layout waits until it is restored.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

LRESULT CFrameWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) { return CWnd::OnMenuChar(nChar, nFlags, pMenu); }

// --- views and documents ---------------------------------------------------------

CDocument* CFrameWnd::GetActiveDocument() {
    CView* pView = GetActiveView();
    // NULL when there is no active view.
    return pView != NULL ? pView->GetDocument() : NULL;
}

// A plain frame is its own active frame, so OnActivate's fallback finds the same view.
CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    // m_pViewActive is NULL while the old view is told, so a call back into the frame sees no
    // active view.
    m_pViewActive = NULL;  // none while the old one is told
    if (pViewOld != NULL) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    // If the old view's handler made another view active, that choice stands and pViewNew is
    // dropped.
    if (m_pViewActive != NULL) return;  // the old view made another one active
    m_pViewActive = pViewNew;
    // With bNotify FALSE the new view becomes active without being told.
    if (pViewNew != NULL && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = NULL;
    if (GetActiveView() == NULL) {
        // Without an active view the first pane among the permanent descendants is chosen, if it
        // is a CView, and made active silently.
        HWND hWndPane = AfxGetDescendantWindow(m_hWnd, AFX_IDW_PANE_FIRST, TRUE);
        CWnd* pWnd = CWnd::FromHandlePermanent(hWndPane);
        if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = (CView*)pWnd;
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        // The view is told the frame is inactive before it is shown, so its later activation
        // arrives as a change.
        if (pView != NULL) pView->OnActivateFrame(WA_INACTIVE, this);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // Only the main frame uses the application's show command, and only once: it is reset to
        // -1 so later frames choose their own.
        if (pApp != NULL && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView != NULL) pView->OnActivateView(TRUE, pView, pView);
    }
    // The document's frame counts are updated before the title, since the title may carry the
    // window number.
    if (pDoc != NULL) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 means choose: a hidden frame is shown normally, a minimized one restored, and a visible
    // normal frame is not shown again.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    // Show commands that do not activate also leave the z-order and foreground alone.
    if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE &&
        nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE) {
        BringWindowToTop();
        if (!(GetStyle() & WS_CHILD)) {
            // A top-level frame hands the foreground to its last active popup, so an open dialog
            // owned by the frame comes forward with it.
            CWnd* pPopup = GetLastActivePopup();
            if (pPopup != NULL) ::SetForegroundWindow(pPopup->m_hWnd);
        }
    }
}

// --- titles and menus -------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // Frames without FWS_ADDTOTITLE keep whatever title they were given.
    if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != NULL)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(NULL);
}

// The text is set only when it differs, which avoids a needless redraw of the caption.
static void SetWindowTextIfChanged(HWND hWnd, LPCTSTR lpszNew) {
    int nNewLen = lstrlen(lpszNew);
    TCHAR szOld[256];
    // only compare when the old text fits the buffer
    if (nNewLen < 255 && ::GetWindowText(hWnd, szOld, 256) == nNewLen && lstrcmp(szOld, lpszNew) == 0) return;
    ::SetWindowText(hWnd, lpszNew);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
    if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
    CString strText;
    // A NULL or empty document name shows the frame title alone.
    if (lpszDocName == NULL || *lpszDocName == 0) {
        strText = m_strTitle;
    } else {
        CString strDoc = lpszDocName;
        // m_nWindow starts at -1, so a suffix appears only when it is positive: "Doc" with window
        // 2 becomes "Doc:2".
        if (m_nWindow > 0) strDoc.Format(_T("%s:%d"), lpszDocName, m_nWindow);
        // With FWS_PREFIXTITLE the result is "Doc:2 - App", otherwise "App - Doc:2".
        if (GetStyle() & FWS_PREFIXTITLE)
            strText = strDoc + _T(" - ") + m_strTitle;
        else
            strText = m_strTitle + _T(" - ") + strDoc;
    }
    SetWindowTextIfChanged(m_hWnd, strText);
}

// The change is only recorded; OnIdleUpdateCmdUI applies it at the next idle pass.
void CFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt) {
    m_hMenuAlt = hMenuAlt;
    m_nIdleFlags |= idleMenu;
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    // Child frames do not own a menu bar, so they never change it.
    if (GetStyle() & WS_CHILD) return;
    if (hMenuAlt == NULL) hMenuAlt = m_hMenuDefault;
    // SetMenu is called only when the menu really differs.
    if (hMenuAlt != NULL && ::GetMenu(m_hWnd) != hMenuAlt) ::SetMenu(m_hWnd, hMenuAlt);
}

void CFrameWnd::UpdateFrameMenu(HMENU hMenuAlt) { OnUpdateFrameMenu(hMenuAlt); }

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // The flags are taken and cleared before any handler runs, so a request raised during these
    // updates waits for the next idle pass.
    UINT nFlags = m_nIdleFlags;
    m_nIdleFlags = 0;
    if (nFlags & idleMenu) OnUpdateFrameMenu(m_hMenuAlt);
    if (nFlags & idleTitle) OnUpdateFrameTitle(TRUE);
    if (nFlags & idleLayout) {
        RecalcLayout((nFlags & idleNotify) != 0);
        UpdateWindow();
    }
    // If the prompt shown no longer matches the tracked item, it is set again.
    if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
    return 0;
}

// --- layout --------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL bNotify) {
    (void)bNotify;
    // A layout started from inside a layout, for example by a bar or a resize the layout causes,
    // returns at once.
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    // Any layout pending for idle time is cancelled, since it happens now.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    // Every child id from 0 to 0xFFFF takes part, the first pane gets the space left, and
    // m_rectBorder is taken off its edges as insets.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

// BORDER_GET reports the space the bars leave, BORDER_REQUEST is always granted, and BORDER_SET
// stores new insets and returns TRUE only when they changed.
BOOL CFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) {
    CRect border, request;
    switch (nBorderCmd) {
    case BORDER_GET:
        // the room the bars leave
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, lpRectBorder);
        break;
    case BORDER_REQUEST:
        return TRUE;
    case BORDER_SET:
        if (lpRectBorder == NULL) {
            // A NULL rectangle clears the insets; FALSE tells the caller they were already zero.
            if (!m_rectBorder.IsRectNull()) {
                m_rectBorder.SetRectEmpty();
                return TRUE;
            }
            return FALSE;
        }
        if (!::EqualRect(&m_rectBorder, lpRectBorder)) {
            m_rectBorder = *lpRectBorder;
            return TRUE;
        }
        return FALSE;
    default:
        break;
    }
    return TRUE;
}


// GetDockState fills the state with no bars, so SaveState and Serialize write a bar count of zero;
// SetDockState leaves the frame as it is.
void CFrameWnd::GetDockState(CDockState& state) const { state.Clear(); }

void CFrameWnd::SetDockState(const CDockState&) {}

// --- commands and routing ----------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // the active view first (it asks its document, the document its template)
    CView* pView = GetActiveView();
    // Routing goes view, then frame, then application, and stops at the first handler that takes
    // the command.
    if (pView != NULL && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND hWndCtrl = (HWND)lParam;
    UINT nID = LOWORD(wParam);
    CFrameWnd* pFrameWnd = GetTopLevelFrame();
    if (pFrameWnd == NULL) pFrameWnd = this;
    // The top-level frame's help mode counts, so a child frame follows it. Only menu and
    // accelerator commands (no control window) are turned into help, and the help commands
    // themselves still run.
    if (pFrameWnd->m_bHelpMode && hWndCtrl == NULL && nID != ID_HELP && nID != ID_DEFAULT_HELP &&
        nID != ID_CONTEXT_HELP) {
        // help for the command instead of the command
        if (!SendMessage(WM_COMMANDHELP, 0, HID_BASE_COMMAND + nID)) SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // Only keyboard messages go through the accelerators, and Escape leaves help mode before any
    // accelerator sees it.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        if (m_bHelpMode != HELP_INACTIVE && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            ExitHelpMode();
            return TRUE;
        }
        HACCEL hAccel = GetDefaultAccelerator();
        return hAccel != NULL && ::TranslateAccelerator(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
    // System menus are left to the system.
    if (bSysMenu || pMenu == NULL) return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    // the menu bar that holds this popup, when it is a popup of the bar
    CWnd* pTop = GetTopLevelParent();
    HMENU hParentMenu = pTop != NULL ? ::GetMenu(pTop->m_hWnd) : NULL;
    // m_pParentMenu is set only when the popup hangs directly from the top-level window's menu
    // bar.
    if (hParentMenu != NULL) {
        int nItems = ::GetMenuItemCount(hParentMenu);
        for (int i = 0; i < nItems; i++) {
            if (::GetSubMenu(hParentMenu, i) == pMenu->m_hMenu) {
                state.m_pParentMenu = CMenu::FromHandle(hParentMenu);
                break;
            }
        }
    }
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID(state.m_nIndex);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a popup.
        if (state.m_nID == 0) continue;  // separator
        // A popup item's state follows the handler of its first item; a popup whose first item is
        // a separator or another popup is skipped.
        if (state.m_nID == (UINT)-1) {
            // a popup: routed as its first item, never disabled for want of a handler
            state.m_pSubMenu = pMenu->GetSubMenu(state.m_nIndex);
            if (state.m_pSubMenu == NULL || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == (UINT)-1)
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = NULL;
            // Items without a handler are disabled only when m_bAutoMenuEnable is set and the id
            // is below the system-command range that starts at 0xF000.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // a handler may have added or removed items
        UINT nCount = pMenu->GetMenuItemCount();
        // If a handler removed items, the index moves back by that many and then past items with
        // the current id; index 3 of 6 with 4 items left becomes 1 before that skip.
        if (nCount < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && pMenu->GetMenuItemID(state.m_nIndex) == state.m_nID) state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}

// --- the message line ------------------------------------------------------------------

CWnd* CFrameWnd::GetMessageBar() {
    // The message bar is the permanent descendant carrying the status bar id, found anew on each
    // call.
    return CWnd::FromHandlePermanent(AfxGetDescendantWindow(m_hWnd, AFX_IDW_STATUS_BAR, TRUE));
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
    rMessage.Empty();
    CString str;
    if (str.LoadString(nID)) {
        // Only the text before the first '\n' is the prompt: "Open a file\nOpen" gives "Open a
        // file"; a missing string gives an empty prompt.
        int n = str.Find('\n');
        rMessage = n >= 0 ? str.Left(n) : str;
    }
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText); }

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID); }

// Text in lParam wins over the string id in wParam, and both zero clear the bar. The previous id
// is returned so a caller can put it back later.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    UINT nIDLast = m_nIDLastMessage;
    m_nFlags &= ~WF_NOPOPMSG;
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar != NULL) {
        CString strMessage;
        LPCTSTR lpsz = _T("");
        if (lParam != 0) {
            lpsz = (LPCTSTR)lParam;
        } else if (wParam != 0) {
            UINT nID = (UINT)wParam;
            // While a close procedure is installed, the close command shows the preview close
            // prompt instead.
            if (nID == AFX_IDS_SCCLOSE && m_lpfnCloseProc != NULL) nID = AFX_IDS_PREVIEW_CLOSE;
            GetMessageString(nID, strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz);
        CWnd* pBarFrame = pMessageBar->GetParentFrame();
        // When the bar belongs to another frame, that frame's ids are updated too, so its idle
        // check does not overwrite the new text.
        if (pBarFrame != NULL && pBarFrame != this) {
            ((CFrameWnd*)pBarFrame)->m_nIDLastMessage = (UINT)wParam;
            ((CFrameWnd*)pBarFrame)->m_nIDTracking = (UINT)wParam;
        }
    }
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
    // While a menu is open, WF_NOPOPMSG is set and requests to put a bar's prompt back are
    // ignored.
    if (m_nFlags & WF_NOPOPMSG) return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    CFrameWnd* pFrameWnd = GetTopLevelFrame();
    if (pFrameWnd == NULL) pFrameWnd = this;
    // A flag value of 0xFFFF with no menu handle means the menu closed.
    if (nFlags == 0xFFFF && hSysMenu == NULL) {
        // the menu closed: back to the idle prompt
        m_nFlags &= ~WF_NOPOPMSG;
        m_nIDTracking = pFrameWnd->m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE;
        SendMessage(WM_SETMESSAGESTRING, (WPARAM)m_nIDTracking);
        CWnd* pBar = GetMessageBar();
        if (pBar != NULL) pBar->UpdateWindow();
        return;
    }
    // Separators and popup items show no prompt; system commands from 0xF000 map to one prompt per
    // step of 16, so 0xF020 gives AFX_IDS_SCFIRST + 2.
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
        m_nIDTracking = ((nItemID - 0xF000) >> 4) + AFX_IDS_SCFIRST;  // the system-command prompts
    else if (nItemID >= AFX_IDM_FIRST_MDICHILD)
        m_nIDTracking = AFX_IDS_MDICHILD;
    else
        m_nIDTracking = nItemID;
    if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, (WPARAM)m_nIDTracking);
    // while the menu is open, bars do not put their own prompts back
    pFrameWnd->m_nFlags |= WF_NOPOPMSG;
}

// --- closing -------------------------------------------------------------------------

void CFrameWnd::OnClose() {
    // The close procedure and then the document can each veto the close.
    if (m_lpfnCloseProc != NULL && !(*m_lpfnCloseProc)(this)) return;
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != NULL && !pDocument->CanCloseFrame(this)) return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_pMainWnd == this) {
        // the main frame: every document is asked and closed first, through
        // the application so that it can take part
        if (pDocument == NULL && !pApp->SaveAllModified()) return;
        pApp->CloseAllDocuments(FALSE);
        // closing the documents may have destroyed the main window already
        if (pApp->m_pMainWnd == NULL) {
            AfxPostQuitMessage(0);
            return;
        }
    }
    // the last frame of a document closes the document instead
    if (pDocument != NULL && pDocument->m_bAutoDelete) {
        BOOL bOtherFrame = FALSE;
        POSITION pos = pDocument->GetFirstViewPosition();
        while (pos != NULL) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this) {
                bOtherFrame = TRUE;
                break;
            }
        }
        if (!bOtherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

// --- bars ------------------------------------------------------------------------------

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    // The bar is the descendant whose id equals the command id, and its visibility sets the check
    // mark; without such a bar the update is passed on.
    HWND hWndBar = AfxGetDescendantWindow(m_hWnd, (int)pCmdUI->m_nID, TRUE);
    if (hWndBar != NULL) {
        pCmdUI->SetCheck((::GetWindowLong(hWndBar, GWL_STYLE) & WS_VISIBLE) != 0);
        return;
    }
    pCmdUI->ContinueRouting();
}

// FALSE when no bar has the id, so routing continues; otherwise the bar's visibility is toggled
// without taking the focus and the layout is redone.
BOOL CFrameWnd::OnBarCheck(UINT nID) {
    HWND hWndBar = AfxGetDescendantWindow(m_hWnd, (int)nID, TRUE);
    if (hWndBar == NULL) return FALSE;
    BOOL bVisible = (::GetWindowLong(hWndBar, GWL_STYLE) & WS_VISIBLE) != 0;
    ::ShowWindow(hWndBar, bVisible ? SW_HIDE : SW_SHOWNOACTIVATE);
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    // the second part of the command's string ("prompt\ntip")
    UINT_PTR nID = pNMHDR->idFrom;
    BOOL bWide = pNMHDR->code == TTN_NEEDTEXTW;
    UINT uFlags = bWide ? ((TOOLTIPTEXTW*)pNMHDR)->uFlags : ((TOOLTIPTEXTA*)pNMHDR)->uFlags;
    // With TTF_IDISHWND, idFrom holds the tool's window handle, so its control id is used instead.
    if (uFlags & TTF_IDISHWND) nID = (UINT_PTR)::GetDlgCtrlID((HWND)nID);
    if (nID == 0) return FALSE;
    CString strFull, strTip;
    // The tip is the part after the first '\n': "Open a file\nOpen" gives "Open"; a missing string
    // leaves the tip empty.
    if (strFull.LoadString((UINT)nID)) AfxExtractSubString(strTip, strFull, 1);
    if (bWide) {
        TOOLTIPTEXTW* pTTT = (TOOLTIPTEXTW*)pNMHDR;
        ::MultiByteToWideChar(CP_ACP, 0, strTip, -1, pTTT->szText, (int)(sizeof(pTTT->szText) / sizeof(WCHAR)));
        pTTT->szText[sizeof(pTTT->szText) / sizeof(WCHAR) - 1] = 0;
    } else {
        TOOLTIPTEXTA* pTTT = (TOOLTIPTEXTA*)pNMHDR;
        // lstrcpyn cuts the tip to the buffer and always ends it with a zero.
        lstrcpyn(pTTT->szText, strTip, (int)sizeof(pTTT->szText));
    }
    *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    // The tooltip is raised to the top of the z-order so it is not hidden behind other windows.
    return TRUE;
}

// --- context help ----------------------------------------------------------------------

BOOL CFrameWnd::CanEnterHelpMode() { return TRUE; }

void CFrameWnd::ExitHelpMode() {
    // Calling it outside help mode does nothing.
    if (m_bHelpMode == HELP_INACTIVE) return;
    m_bHelpMode = HELP_INACTIVE;
    // The capture is released only if the frame still holds it.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

// The help context of the window under a point: WM_HELPHITTEST answered by
// the window or one of its parents, else its control id.
static DWORD_PTR HelpContextAt(HWND hWndTop, POINT ptScreen) {
    // From the window under the point up through its parents to hWndTop, each is asked with the
    // point in its own client coordinates; the first non-zero answer is the help context, and 0
    // means none.
    HWND hWnd = ::WindowFromPoint(ptScreen);
    for (; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        POINT pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        LRESULT lResult = ::SendMessage(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (lResult != 0) return (DWORD_PTR)lResult;
        if (hWnd == hWndTop) break;
    }
    return 0;
}

// Help mode runs its own message loop while the frame holds the mouse capture. A left click
// chooses a window, Escape or a right click cancels, and losing the capture, the window or the
// mode also ends the loop.
void CFrameWnd::OnContextHelp() {
    if (m_bHelpMode != HELP_INACTIVE || !CanEnterHelpMode()) return;
    m_bHelpMode = HELP_ACTIVE;
    SetMessageText(AFX_IDS_HELPMODEMESSAGE);
    ::SetCapture(m_hWnd);
    HCURSOR hcurHelp = ::LoadCursor(NULL, IDC_HELP);
    HCURSOR hcurOld = ::SetCursor(hcurHelp);
    DWORD_PTR dwContext = 0;
    BOOL bChosen = FALSE;
    MSG msg;
    HWND hWnd = m_hWnd;
    while (m_bHelpMode == HELP_ACTIVE && ::IsWindow(hWnd) && ::GetCapture() == hWnd) {
        // A WM_QUIT is posted again so the application's own loop still receives it.
        if (!::GetMessage(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
            POINT pt = msg.pt;
            dwContext = HelpContextAt(hWnd, pt);
            bChosen = TRUE;
            break;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) break;
        // Mouse messages keep the help cursor and are not dispatched; other messages are
        // dispatched so windows still paint.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_SETCURSOR) {
            ::SetCursor(hcurHelp);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    // If the window was destroyed during the loop, the object may already be deleted, so no member
    // is touched.
    if (!::IsWindow(hWnd)) return;
    ::SetCursor(hcurOld);
    ExitHelpMode();
    if (bChosen) {
        CWinApp* pApp = AfxGetApp();
        // A click where no window answered opens the help index instead of a context.
        if (pApp != NULL) pApp->WinHelp(dwContext != 0 ? dwContext : 0, dwContext != 0 ? HELP_CONTEXT : HELP_INDEX);
    }
}

// Without a context, the tracked menu command is used while tracking, otherwise the frame's
// resource id from LoadFrame.
LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam) {
    if (lParam == 0) {
        if (IsTracking())
            lParam = HID_BASE_COMMAND + m_nIDTracking;
        else
            lParam = HID_BASE_RESOURCE + m_nIDHelp;
    }
    if (lParam != 0) {
        CWinApp* pApp = AfxGetApp();
        if (pApp != NULL) pApp->WinHelp((DWORD_PTR)lParam);
        return TRUE;
    }
    return FALSE;
}

// --- CMiniFrameWnd -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() : m_bSyncActive(FALSE) {}

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID) {
    // Create is CreateEx with no extended style.
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // A popup mini frame is owned by pParentWnd, while a child one passes nID as its control id
    // through the menu argument.
    m_strTitle = lpWindowName != NULL ? lpWindowName : _T("");
    // a popup is owned by its parent; a child uses nID as its id
    HMENU hMenu = (dwStyle & WS_CHILD) ? (HMENU)(UINT_PTR)nID : NULL;
    return CWnd::CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd), hMenu,
                          lpParam);
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == NULL)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    if (cs.style & MFS_SYNCACTIVE) {
        // the bit is ours: the system must not see it as a window style
        cs.style &= ~MFS_SYNCACTIVE;
        // m_bSyncActive is the answer OnFloatStatus gives to FS_SYNCACTIVE, which decides whether
        // the owner frame keeps its active caption.
        m_bSyncActive = TRUE;
    }
    // Popup mini frames become tool windows.
    if (!(cs.style & WS_CHILD)) cs.dwExStyle |= WS_EX_TOOLWINDOW;
    // The title styles are removed, so document names are never added to a mini frame's title.
    cs.style &= ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    return TRUE;
}

void CMiniFrameWnd::RecalcLayout(BOOL bNotify) { CFrameWnd::RecalcLayout(bNotify); }

BOOL CMiniFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // keys go to the owner's accelerators, not the mini frame's
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CMiniFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Commands are routed only through the mini frame's own map, not through a view or the
    // application as in CFrameWnd::OnCmdMsg.
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMiniFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// The object deletes itself like any frame, so it must be created with new.
void CMiniFrameWnd::PostNcDestroy() { CFrameWnd::PostNcDestroy(); }

LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM) {
    // The FS_SYNCACTIVE query is answered alone; the other flags are not looked at.
    if (wParam & FS_SYNCACTIVE) return m_bSyncActive ? 1 : 0;
    if (wParam & (FS_ACTIVATE | FS_DEACTIVATE)) {
        // the caption follows the owner's activation
        ::SendMessage(m_hWnd, WM_NCACTIVATE, (wParam & FS_ACTIVATE) != 0, 0);
    }
    // Only a visible window is hidden, and WF_TEMPHIDE records it so that FS_SHOW restores only
    // windows hidden this way, with SW_SHOWNA so none is activated.
    if ((wParam & FS_HIDE) && ::IsWindowVisible(m_hWnd)) {
        m_nFlags |= WF_TEMPHIDE;
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
    if ((wParam & FS_SHOW) && (m_nFlags & WF_TEMPHIDE)) {
        m_nFlags &= ~WF_TEMPHIDE;
        ::ShowWindow(m_hWnd, SW_SHOWNA);
    }
    // Enabling follows the owner's state.
    if (wParam & (FS_ENABLE | FS_DISABLE)) ::EnableWindow(m_hWnd, (wParam & FS_ENABLE) != 0);
    return 0;
}

// The mini frame is destroyed at once, without the document checks of CFrameWnd::OnClose.
void CMiniFrameWnd::OnClose() { DestroyWindow(); }
