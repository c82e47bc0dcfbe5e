// winmdi.cpp - CMDIFrameWnd and CMDIChildWnd.
#include "afximpl.h"
#include "afxframe.h"

// --- CMDIFrameWnd -------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(NULL) {}

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == NULL)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_APPWORKSPACE + 1));
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    // The base LoadFrame creates the window and attaches the resource menu, and that menu is read
    // back only afterwards. So while the window is still being created, m_hMenuDefault may not be
    // set yet.
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    // the menu shown while no child is active
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

// Scans the top-level popups from last to first and returns the first one holding any item whose
// ID lies in AFX_IDM_WINDOW_FIRST..AFX_IDM_WINDOW_LAST. For a bar File, Edit, Window, Help, Help
// is checked before Window. Only one level of popups is searched, and NULL comes back for a NULL
// bar or when no popup matches.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    if (hMenuBar == NULL) return NULL;
    int iItem = ::GetMenuItemCount(hMenuBar);
    // Post-decrement: with 4 items the body sees 3, 2, 1, 0 and then stops.
    while (iItem-- > 0) {
        HMENU hMenuPop = ::GetSubMenu(hMenuBar, iItem);
        // Plain command items have no submenu and are skipped.
        if (hMenuPop == NULL) continue;
        int nItems = ::GetMenuItemCount(hMenuPop);
        for (int i = 0; i < nItems; i++) {
            UINT nID = ::GetMenuItemID(hMenuPop, i);
            if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST) return hMenuPop;
        }
    }
    return NULL;
}

// During creation m_hMenuDefault may not be set yet, so the menu attached to the window stands in.
// The Window popup found there is where the client lists the open children.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
    HMENU hMenu = m_hMenuDefault != NULL ? m_hMenuDefault : ::GetMenu(m_hWnd);
    HMENU hWindowMenu = GetWindowMenuPopup(hMenu);
    return CreateClient(lpcs, hWindowMenu != NULL ? CMenu::FromHandle(hWindowMenu) : NULL);
}

// Creates the MDICLIENT at zero size; the frame layout (RecalcLayout, called from OnSize) gives it
// its place. pWindowMenu is the popup the client appends its child list to, and the children's IDs
// are numbered from AFX_IDM_FIRST_MDICHILD.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) {
    CLIENTCREATESTRUCT ccs;
    ccs.hWindowMenu = pWindowMenu->GetSafeHmenu();
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // MDIS_ALLCHILDSTYLES lets children be created with the full styles CMDIChildWnd::Create
    // passes, not only the standard MDI child set.
    DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    // Only the scroll-bar bits are taken from the frame's requested style, so a frame created with
    // WS_VSCROLL gets a client that can scroll its children.
    if (lpCreateStruct != NULL) dwStyle |= lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL);
    // The ID AFX_IDW_PANE_FIRST makes this the pane the frame layout fills; the CLIENTCREATESTRUCT
    // is the creation parameter MDICLIENT reads.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, _T("MDICLIENT"), NULL, dwStyle, 0, 0, 0, 0, m_hWnd,
                                       (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, AfxGetInstanceHandle(), &ccs);
    // On failure m_hWndMDIClient stays NULL, which MDIGetActive and CMDIChildWnd::Create test for.
    if (m_hWndMDIClient == NULL) return FALSE;
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

// Every message the frame's handlers leave goes to DefFrameProc, which needs the client handle to
// do its MDI work such as menu and system-key handling.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// Only a window attached to a CMDIChildWnd object counts, so a child made outside the framework
// yields NULL and leaves *pbMaximized FALSE. The flag is cleared first, so each return path leaves
// it defined.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    if (pbMaximized != NULL) *pbMaximized = FALSE;
    if (m_hWndMDIClient == NULL) return NULL;
    BOOL bMaximized = FALSE;
    // WM_MDIGETACTIVE returns the active child's handle and writes its maximised state through
    // lParam.
    HWND hWnd = (HWND)::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&bMaximized);
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) return NULL;
    if (pbMaximized != NULL) *pbMaximized = bMaximized;
    return (CMDIChildWnd*)pWnd;
}

// Replaces the frame menu and the Window popup the client lists children in; the previous frame
// menu comes back wrapped by CMenu::FromHandle.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
    return CMenu::FromHandle((HMENU)::SendMessage(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)pFrameMenu->GetSafeHmenu(),
                                                  (LPARAM)pWindowMenu->GetSafeHmenu()));
}

// Returns the active child when there is one, else the frame itself, so callers asking for the
// active frame reach the child's view.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* pActiveChild = MDIGetActive();
    return pActiveChild != NULL ? (CFrameWnd*)pActiveChild : (CFrameWnd*)this;
}

// With FWS_ADDTOTITLE off, the caption is left alone. The document's title joins the frame caption
// only when bAddToTitle is set and a child is active and not maximised; the frame's active
// document is preferred, and the child's is used when the frame has none.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
    CMDIChildWnd* pActiveChild = NULL;
    CDocument* pDocument = GetActiveDocument();
    // pActiveChild is assigned inside the condition, so in the else branch it is NULL whenever
    // bAddToTitle was FALSE, even with a child active. A maximised child, by contrast, reaches the
    // else branch with pActiveChild set.
    if (bAddToTitle && (pActiveChild = MDIGetActive()) != NULL && (pActiveChild->GetStyle() & WS_MAXIMIZE) == 0 &&
        (pDocument != NULL || (pDocument = pActiveChild->GetActiveDocument()) != NULL)) {
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    } else {
        // a maximised child shows its title in the frame's caption itself
        CString strTitle;
        if (pActiveChild != NULL) strTitle = pActiveChild->GetTitle();
        // An empty title is passed as NULL, so the frame caption gets no document part.
        UpdateFrameTitleForDocument(strTitle.IsEmpty() ? NULL : (LPCTSTR)strTitle);
    }
}

// With an active child, the child chooses the menu. Otherwise hMenuAlt, or the default menu when
// it is NULL, becomes the frame menu; the Window popup is left unchanged because lParam is 0.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CMDIChildWnd* pActiveWnd = MDIGetActive();
    if (pActiveWnd != NULL) {
        pActiveWnd->OnUpdateFrameMenu(TRUE, pActiveWnd, hMenuAlt);
    } else {
        if (hMenuAlt == NULL) hMenuAlt = m_hMenuDefault;
        ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)hMenuAlt, 0);
    }
}

// Order matters: base handling, then the active child's accelerators, help-mode Escape, the
// frame's own accelerators, and last the MDI system keys (such as Ctrl+F4 and Ctrl+F6 on the
// active child). The first step that consumes the message ends the chain.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // the active child's accelerators first (they run in this frame)
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild != NULL && pActiveChild->PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // Escape during context help ends help mode instead of reaching any accelerator.
        if (m_bHelpMode != HELP_INACTIVE && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            ExitHelpMode();
            return TRUE;
        }
        if (m_hAccelTable != NULL && ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
        if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && m_hWndMDIClient != NULL &&
            ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return FALSE;
}

// Routing starts at the active child, so its view, document and template handlers win over the
// frame's for the same ID. Only commands they leave reach the frame's own map.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // the active child (its view, document and template) first
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild != NULL && pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // the active child sees the command first
    CMDIChildWnd* pActiveChild = MDIGetActive();
    // Only commands without a control handle (menus and accelerators) are forwarded. A nonzero
    // return from the child's window procedure means it took the command.
    if (pActiveChild != NULL && (HWND)lParam == NULL &&
        AfxCallWndProc(pActiveChild, pActiveChild->m_hWnd, WM_COMMAND, wParam, lParam) != 0)
        return TRUE;
    if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
    // the window list (0xFF00 up) and the system commands of the children
    // are the default frame procedure's
    if ((HWND)lParam == NULL && (LOWORD(wParam) & 0xF000) == 0xF000) {
        // Reached for IDs whose top four bits are all set. For example, 0xFF00 & 0xF000 gives
        // 0xF000 and goes to DefFrameProc, while 0xE100 & 0xF000 gives 0xE000 and ends in FALSE.
        // The command counts as handled whatever DefFrameProc does.
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// The default menu goes back only when a different menu is attached and the client still exists;
// the base OnDestroy runs after the swap.
void CMDIFrameWnd::OnDestroy() {
    // a template's shared menu must not go with the window; the MDICLIENT
    // takes its window list out of it on the way
    if (m_hMenuDefault != NULL && ::GetMenu(m_hWnd) != m_hMenuDefault && m_hWndMDIClient != NULL)
        ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)m_hMenuDefault, 0);
    CFrameWnd::OnDestroy();
}

// The frame layout places the bars and the MDICLIENT pane, and nothing is forwarded to
// DefFrameProc. A minimised frame keeps its last layout.
void CMDIFrameWnd::OnSize(UINT nType, int cx, int cy) {
    // DefFrameProc would size the client over the bars: the layout does it
    if (nType != SIZE_MINIMIZED) RecalcLayout();
    (void)cx;
    (void)cy;
}

// Maps the four Window commands to client messages; for example, ID_WINDOW_TILE_VERT sends
// WM_MDITILE with MDITILE_VERTICAL. As an ON_COMMAND_EX handler, returning FALSE for any other ID
// lets routing continue, while TRUE ends it.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    UINT msg;
    WPARAM wParam = 0;
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        msg = WM_MDIICONARRANGE;
        break;
    case ID_WINDOW_CASCADE:
        msg = WM_MDICASCADE;
        break;
    case ID_WINDOW_TILE_HORZ:
        msg = WM_MDITILE;
        wParam = MDITILE_HORIZONTAL;
        break;
    case ID_WINDOW_TILE_VERT:
        msg = WM_MDITILE;
        wParam = MDITILE_VERTICAL;
        break;
    default:
        return FALSE;
    }
    ::SendMessage(m_hWndMDIClient, msg, wParam, 0);
    return TRUE;
}

// All five Window commands, New Window included, are enabled only while a framework child is
// active.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != NULL); }

// Opens another frame on the active child's document, built by the same template with the active
// child passed to CreateNewFrame. InitialUpdateFrame then shows the frame and lets its views
// initialise.
void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild != NULL ? pActiveChild->GetActiveDocument() : NULL;
    CDocTemplate* pTemplate = pDocument != NULL ? pDocument->GetDocTemplate() : NULL;
    // No child, a child without a document, or a document without a template all end here with the
    // generic failure message.
    if (pTemplate == NULL) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActiveChild);
    if (pFrame == NULL) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

// --- CMDIChildWnd ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(NULL), m_hWndClientHeld(NULL) {}

// Walks two parents up. Returns NULL when the grandparent is not attached to a CMDIFrameWnd
// object.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    // the parent is the MDICLIENT, its parent the frame
    HWND hWndClient = ::GetParent(m_hWnd);
    CWnd* pFrame = CWnd::FromHandlePermanent(::GetParent(hWndClient));
    if (pFrame == NULL || !pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return NULL;
    return (CMDIFrameWnd*)pFrame;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Each MDI child is made a child window, whatever style the caller passed.
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

// Creates the window by sending WM_MDICREATE to the frame's client. A NULL pParentWnd falls back
// to the thread's main window when that is an MDI frame. Each failure before creation calls
// PostNcDestroy, since no window exists that would trigger it.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    if (pParentWnd == NULL) {
        CWinThread* pThread = AfxGetThread();
        CWnd* pMainWnd = pThread != NULL ? pThread->m_pMainWnd : NULL;
        if (pMainWnd != NULL && pMainWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) pParentWnd = (CMDIFrameWnd*)pMainWnd;
    }
    // A frame without a client can host no child.
    if (pParentWnd == NULL || pParentWnd->m_hWndMDIClient == NULL) {
        PostNcDestroy();
        return FALSE;
    }
    // A layout the frame put off is done first: the client gets its size
    // before the child takes it.
    if (pParentWnd->m_nIdleFlags & CFrameWnd::idleLayout) pParentWnd->RecalcLayout();

    // The CREATESTRUCT lets PreCreateWindow overrides adjust class, name, style and rectangle as
    // for any window; its values are then copied into the MDICREATESTRUCT.
    CREATESTRUCT cs = {};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = pParentWnd->m_hWnd;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // Taken after PreCreateWindow, so a name changed there becomes the title; a NULL name gives an
    // empty title.
    m_strTitle = cs.lpszName != NULL ? cs.lpszName : _T("");
    MDICREATESTRUCT mcs;
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    mcs.style = cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);  // shown below, as asked
    mcs.lParam = (LPARAM)cs.lpCreateParams;

    HWND hWndClient = pParentWnd->m_hWndMDIClient;
    // Beside a maximised child the new one is made maximised too, and the
    // client draws nothing until the new one shows: the system restores the
    // other one meanwhile, which would show it restored for a moment.
    BOOL bMaximized = FALSE;
    // A child asked for minimised is never forced maximised, and bMaximized is only trusted when
    // the client reported an active child.
    if (!(cs.style & WS_MINIMIZE) && ::SendMessage(hWndClient, WM_MDIGETACTIVE, 0, (LPARAM)&bMaximized) != 0 &&
        bMaximized) {
        mcs.style |= WS_MAXIMIZE;
        ::SendMessage(hWndClient, WM_SETREDRAW, FALSE, 0);
        // The held client is released by ReleaseHeldClient once the child shows (ActivateFrame),
        // or on the failure paths below.
        m_hWndClientHeld = hWndClient;
    }
    // Copied to a local because the object can be deleted while WM_MDICREATE runs; the local stays
    // usable afterwards.
    const HWND hWndHeld = m_hWndClientHeld;
    // The hook attaches this object to the window the client creates, so messages sent during
    // creation already reach its handlers.
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::SendMessage(hWndClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    // FALSE means the hook was never taken: no window was attached and the object is still whole,
    // so the member can be used.
    if (!AfxUnhookWindowCreate()) {
        ReleaseHeldClient();
        PostNcDestroy();  // no window ever took the object
        return FALSE;
    }
    // Creation reached the object but failed, so its destruction may have run; only the local
    // handle is touched.
    if (hWnd == NULL) {
        // The object may be gone with its window: the client is released
        // through the handle kept.
        if (hWndHeld != NULL && ::IsWindow(hWndHeld)) {
            ::SendMessage(hWndHeld, WM_SETREDRAW, TRUE, 0);
            ::RedrawWindow(hWndHeld, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        return FALSE;
    }

    // A visible request is carried out in this order: bring to top, show in the requested state,
    // activate, then send WM_MDIREFRESHMENU so the Window popup lists the new child. A child
    // created hidden keeps any held client until ActivateFrame shows it.
    if (cs.style & WS_VISIBLE) {
        ::BringWindowToTop(hWnd);
        if (cs.style & WS_MINIMIZE)
            ShowWindow(SW_SHOWMINIMIZED);
        else if (cs.style & WS_MAXIMIZE)
            ShowWindow(SW_SHOWMAXIMIZED);
        else
            ShowWindow(SW_SHOWNORMAL);
        pParentWnd->MDIActivate(this);
        ::SendMessage(hWndClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

// Sets the help ID and takes, from the template in pContext, the shared menu and accelerators used
// when the child activates. The title is the first substring of the resource string; for example,
// "Report\n..." gives "Report".
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    // the shared menu and accelerators of the template that makes the child
    CDocTemplate* pTemplate = pContext != NULL ? pContext->m_pNewDocTemplate : NULL;
    if (pTemplate != NULL) {
        m_hMenuShared = pTemplate->m_hMenuShared;
        m_hAccelTable = pTemplate->m_hAccelTable;
    }
    CString strFullString;
    if (strFullString.LoadString(nIDResource)) AfxExtractSubString(m_strTitle, strFullString, 0);
    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns m_strTitle from the name it receives, so the name comes from a separate copy
    // rather than from m_strTitle's own buffer.
    CString strTitle = m_strTitle;
    CMDIFrameWnd* pParent = NULL;
    // A parent that is not an MDI frame is dropped, which leaves Create to fall back to the main
    // window.
    if (pParentWnd != NULL && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) pParent = (CMDIFrameWnd*)pParentWnd;
    if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParent, pContext)) return FALSE;
    // Without a creation context no template runs the initial update, so the views are sent
    // WM_INITIALUPDATE here. It goes deep, and only to permanent windows.
    if (pContext == NULL) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

// DefMDIChildProc supplies the MDI behaviour for unhandled messages, such as maximising,
// activation and system commands.
LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

// Destroys the child through the client (MDIDestroy), so the client updates its list and
// activation. A child with no MDI frame is destroyed as a plain window.
BOOL CMDIChildWnd::DestroyWindow() {
    if (m_hWnd == NULL) return FALSE;
    CMDIFrameWnd* pFrameWnd = GetMDIFrame();
    if (pFrameWnd == NULL) return CWnd::DestroyWindow();
    // the frame's caption stays as it is while the child goes
    HWND hWndFrame = pFrameWnd->m_hWnd;
    // Clearing FWS_ADDTOTITLE makes every OnUpdateFrameTitle during the destruction return at
    // once. The style is restored afterwards and the title is rebuilt once.
    LONG lStyle = ::GetWindowLong(hWndFrame, GWL_STYLE);
    ::SetWindowLong(hWndFrame, GWL_STYLE, lStyle & ~FWS_ADDTOTITLE);
    MDIDestroy();  // this object is gone from here on
    // Only locals are used after MDIDestroy, and the frame may be gone as well, hence the IsWindow
    // check.
    if (::IsWindow(hWndFrame)) {
        ::SetWindowLong(hWndFrame, GWL_STYLE, lStyle);
        pFrameWnd->OnUpdateFrameTitle(TRUE);
    }
    return TRUE;
}

// Key messages are translated against the frame's window, so accelerator commands arrive at the
// frame as WM_COMMAND, and its OnCommand hands them to the active child first.
BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // the accelerators of a child run in its MDI frame
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        HACCEL hAccel = GetDefaultAccelerator();
        return pFrame != NULL && hAccel != NULL && ::TranslateAccelerator(pFrame->m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

// An nCmdShow of -1 asks for the default show state, chosen here to match the siblings. After
// showing, a child that has just become visible is activated, the Window popup and menu bar are
// refreshed, and any client held by Create is released.
void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    // Visibility before the call tells whether this call is the one that shows the child.
    BOOL bVisibleThen = (GetStyle() & WS_VISIBLE) != 0;
    CMDIFrameWnd* pFrameWnd = GetMDIFrame();
    if (pFrameWnd == NULL) {
        CFrameWnd::ActivateFrame(nCmdShow);
        return;
    }
    if (nCmdShow == -1) {
        // a maximised child before keeps the children maximised
        BOOL bMaximized = FALSE;
        pFrameWnd->MDIGetActive(&bMaximized);
        DWORD dwStyle = GetStyle();
        // A maximised active sibling makes this child show maximised. Otherwise the child's own
        // WS_MAXIMIZE or WS_MINIMIZE decides, and a plain child keeps -1.
        if (bMaximized || (dwStyle & WS_MAXIMIZE))
            nCmdShow = SW_SHOWMAXIMIZED;
        else if (dwStyle & WS_MINIMIZE)
            nCmdShow = SW_SHOWMINIMIZED;
    }
    CFrameWnd::ActivateFrame(nCmdShow);
    BOOL bVisibleNow = (GetStyle() & WS_VISIBLE) != 0;
    if (bVisibleNow && !bVisibleThen) pFrameWnd->MDIActivate(this);
    ::SendMessage(pFrameWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    // The menu bar is redrawn because WM_MDIREFRESHMENU only changes the menu contents.
    pFrameWnd->DrawMenuBar();
    // Releasing only once the child is visible keeps the client undrawn until it can be painted
    // together with the child.
    if (bVisibleNow) ReleaseHeldClient();
}

// The member is cleared first, so a second call (from ActivateFrame, OnDestroy or a failed Create)
// does nothing; a client already destroyed is skipped.
void CMDIChildWnd::ReleaseHeldClient() {
    HWND hWndClient = m_hWndClientHeld;
    m_hWndClientHeld = NULL;
    if (hWndClient == NULL || !::IsWindow(hWndClient)) return;
    ::SendMessage(hWndClient, WM_SETREDRAW, TRUE, 0);
    // Drawn whole at once: what the client did while held was not drawn.
    ::RedrawWindow(hWndClient, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The frame caption is rebuilt first, then the child's own: the document title or m_strTitle, plus
// ":n" for a window number above zero. For example, "Report" with m_nWindow 2 gives "Report:2".
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != NULL) pFrame->OnUpdateFrameTitle(bAddToTitle);
    if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
    if (!bAddToTitle) return;
    CDocument* pDocument = GetActiveDocument();
    CString strText = pDocument != NULL ? pDocument->GetTitle() : m_strTitle;
    if (m_nWindow > 0) {
        CString strNum;
        strNum.Format(_T(":%d"), m_nWindow);
        strText += strNum;
    }
    CString strOld;
    GetWindowText(strOld);
    // Setting the text only when it differs avoids a caption repaint on every update.
    if (strOld != strText) SetWindowText(strText);
}

// There are three cases. Activating installs hMenuAlt or the shared menu, with the Window popup
// GetWindowMenuPopup finds in it. Deactivating with no successor restores the frame's default
// menu. Anything else, including activation with no menu, only refreshes the Window popup.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == NULL) return;
    if (hMenuAlt == NULL && bActivate) hMenuAlt = m_hMenuShared;
    if (hMenuAlt != NULL && bActivate) {
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)hMenuAlt,
                      (LPARAM)pFrame->GetWindowMenuPopup(hMenuAlt));
    } else if (!bActivate && pActivateWnd == NULL) {
        // the last child goes: the frame's own menu comes back
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)pFrame->m_hMenuDefault,
                      (LPARAM)pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault));
    } else {
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

// The view is told of deactivation first. Activation reaches the view only while the frame is the
// active top-level window, so a child activated in a background frame does not activate its view.
// The menu follows either way.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
    CView* pActiveView = GetActiveView();
    if (!bActivate && pActiveView != NULL) pActiveView->OnActivateView(FALSE, pActiveView, pActiveView);
    // bAddToTitle is FALSE only when this child is deactivated and no other child takes over.
    OnUpdateFrameTitle(bActivate || pActivateWnd != NULL);
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (bActivate && pActiveView != NULL && pFrame != NULL && ::GetActiveWindow() == pFrame->m_hWnd)
        pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
    OnUpdateFrameMenu(bActivate, pActivateWnd, NULL);
    if (pFrame != NULL) pFrame->DrawMenuBar();
}

// The base decides first, and a refused activation leaves the click without one. Otherwise a click
// in a child that is not the active one activates it through the client.
int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int nResult = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
    // a click in an inactive child activates it
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != NULL && pFrame->MDIGetActive() != this) MDIActivate();
    return nResult;
}

// DefMDIChildProc's answer is returned, not the frame's own handling.
BOOL CMDIChildWnd::OnNcActivate(BOOL bActive) {
    // the MDI system keeps the caption of the active child itself
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0);
}

void CMDIChildWnd::OnWindowPosChanging(WINDOWPOS* lpWndPos) { CFrameWnd::OnWindowPosChanging(lpWndPos); }

// The frame is looked up before the base OnDestroy. The default menu comes back only when no other
// ownerless child remains in the client.
void CMDIChildWnd::OnDestroy() {
    ReleaseHeldClient();
    // the last child going: the frame's menu comes back
    CMDIFrameWnd* pFrame = GetMDIFrame();
    CFrameWnd::OnDestroy();
    if (pFrame != NULL) {
        HWND hWndNext = (HWND)::SendMessage(pFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0);
        // During its destruction the client may still report this child as active, or report none.
        if (hWndNext == m_hWnd || hWndNext == NULL) {
            // nothing else to activate among the children
            BOOL bOther = FALSE;
            // Walks all of the client's children, skipping this window itself and any window that
            // has an owner.
            for (HWND h = ::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
                if (h != m_hWnd && ::GetWindow(h, GW_OWNER) == NULL) bOther = TRUE;
            if (!bOther) {
                OnUpdateFrameMenu(FALSE, NULL, NULL);
                pFrame->DrawMenuBar();
            }
        }
    }
}

// Maximising or restoring moves the child's title between its own caption and the frame's, so the
// frame title is rebuilt later via DelayUpdateFrameTitle.
void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // a maximised child shows its title in the frame
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != NULL && (nType == SIZE_MAXIMIZED || nType == SIZE_RESTORED)) pFrame->DelayUpdateFrameTitle();
}

BOOL CMDIChildWnd::UpdateClientEdge(LPRECT) { return FALSE; }
