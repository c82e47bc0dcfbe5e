// SPMDIFrameWnd.h - CSPMDIFrameWnd: the library's multiple-document main
// frame. The library menu bar replaces the Win32 menu, its dock manager lays
// out every bar, the MDI client is taken over by a CSPMainClientAreaWnd
// (document tabs, the menus for the menu bar), the keys and clicks go
// through the frame implementation, the Window menu lists the open
// documents, and the "Windows" dialog manages them.
#pragma once
#include "SPDockingFrame.h"
#include "SPMainClientAreaWnd.h"

class CSPMDIFrameWnd : public CSPMenuBarFrame<CMDIFrameWnd>, public ISPTabSwitchFrame {
    DECLARE_DYNCREATE(CSPMDIFrameWnd)

public:
    CSPMDIFrameWnd();
    virtual ~CSPMDIFrameWnd();

    // --- the framework's overridables ----------------------------------------------
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override { return PreTranslateFrameMessage(pMsg, FALSE); }
    // Loads the frame's saved state once the frame is complete.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) override {
        return NegotiateDockingBorderSpace(nBorderCmd, lpRectBorder);
    }
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override { UpdateMenuOfMenuBarFrame(hMenuAlt); }
    HMENU GetWindowMenuPopup(HMENU hMenuBar) override;

    // The document tabs stop the frame's drawing while they switch
    // documents; an application answers FALSE to keep it drawing.
    BOOL FreezeOnTabSwitch() const override { return TRUE; }

    // --- its own overridables -----------------------------------------------------------
    // The layout of a frame that is neither gone nor minimised: the dock
    // manager lays out the bars, then the client area takes what they leave.
    void AdjustDockingLayout(HDWP hdwp = NULL) override;
    BOOL OnMoveMiniFrame(CWnd* pFrame) override { return m_Impl.OnMoveMiniFrame(pFrame); }
    // The menu bar shows hMenu (the default menu for NULL): FALSE when the
    // frame has no menu bar or an in-place item shows its own.
    virtual BOOL OnSetMenu(HMENU hMenu);
    // TRUE: the frame painted the MDI client's background itself.
    virtual BOOL OnEraseMDIClientBackground(CDC* /*pDC*/) { return FALSE; }
    // Places the client area (and its tabs) in what the bars leave.
    void AdjustClientArea() override;

    // --- document tabs and the client -------------------------------------------------
    void EnableMDITabs(BOOL bEnable = TRUE, BOOL bIcons = TRUE,
                       CSPTabWnd::Location location = CSPTabWnd::LOCATION_BOTTOM, BOOL bCloseButton = FALSE) {
        m_wndClientArea.EnableMDITabs(bEnable, bIcons, location, bCloseButton);
    }
    BOOL AreMDITabs() const { return m_wndClientArea.AreMDITabsEnabled(); }
    CSPMainClientAreaWnd& GetClientArea() { return m_wndClientArea; }
    // The Window popup of the menu the menu bar shows (its document list).
    HMENU GetWindowMenu() const { return m_hmenuWindow; }
    void SetWindowMenuPopup(HMENU hMenu) { m_hmenuWindow = hMenu; }

    // --- library popup menus ------------------------------------------------------------
    // A popup menu is about to show: the frame implementation registers it;
    // a Window menu gets the open documents (and the "Windows..." item); then
    // the application's hook decides.
    BOOL ShowPopupMenu(CSPPopupMenu* pMenuPopup) override;

    // --- the "Windows" dialog -----------------------------------------------------------
    // Offers the "Windows" dialog through the command uiCmdID with the
    // item text lpszMenuText; bShowAllways adds the item even while the
    // Window menu has no "More Windows" entry; bShowHelpButton shows the
    // dialog's Help button. A command id of 0 withdraws the offer.
    void EnableWindowsDialog(UINT uiCmdID, LPCTSTR lpszMenuText, BOOL bShowAllways = FALSE,
                             BOOL bShowHelpButton = FALSE);
    void EnableWindowsDialog(UINT uiCmdID, UINT uiMenuTextResID, BOOL bShowAllways = FALSE,
                             BOOL bShowHelpButton = FALSE);
    // Runs the "Windows" dialog for this frame's document windows.
    void ShowWindowsDialog();
    UINT GetWindowsDialogCommand() const { return m_uiWindowsDlgMenuId; }
    const CString& GetWindowsDialogText() const { return m_strWindowsDlgMenuText; }
    BOOL IsWindowsDialogShownAlways() const { return m_bShowWindowsDlgAlways; }

    BOOL IsClosing() const { return m_bClosing; }
    // The menu bar shows the active document's caption buttons while it is
    // maximised.
    void UpdateMenuBarMaximizeMode();

protected:
    CSPMainClientAreaWnd m_wndClientArea;
    HMENU m_hmenuWindow;
    BOOL m_bDoSubclass;
    UINT m_uiWindowsDlgMenuId;
    CString m_strWindowsDlgMenuText;
    BOOL m_bShowWindowsDlgAlways;
    BOOL m_bShowWindowsDlgHelpButton;
    BOOL m_bClosing;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    void OnPlainResize(UINT nType, int cx, int cy) override;
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnExitSizeMove();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowNew();
    DECLARE_MESSAGE_MAP()
};
