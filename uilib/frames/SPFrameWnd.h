// SPFrameWnd.h - CSPFrameWnd: the library's single-document frame. Its bars
// are laid out by the dock manager instead of the framework's docking, the
// Win32 menu stays off the window while a library menu bar shows, and it
// answers the library's messages for user toolbars.
#pragma once
#include "SPDockingFrame.h"

class CSPFrameWnd : public CSPMenuBarFrame<CFrameWnd> {
    DECLARE_DYNCREATE(CSPFrameWnd)

public:
    CSPFrameWnd();
    virtual ~CSPFrameWnd();

    // Remembers the resource when it brought an accelerator table: the
    // keyboard manager installs that table again when it resets the keys.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override;

    // --- layout -------------------------------------------------------------------------
    BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) override {
        return NegotiateDockingBorderSpace(nBorderCmd, lpRectBorder);
    }
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;

    // --- menus, keys and commands -------------------------------------------------------
    void OnUpdateFrameMenu(HMENU hMenuAlt) override { UpdateMenuOfMenuBarFrame(hMenuAlt); }
    void DelayUpdateFrameMenu(HMENU hMenuAlt) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override { return PreTranslateFrameMessage(pMsg, FALSE); }
    // The menu bar shows hMenu (the default menu for NULL); FALSE without a
    // menu bar.
    BOOL OnSetMenu(HMENU hMenu);

protected:
    // The window's default handling of a new size: the frame's layout is
    // the docking layout, which the size handler runs itself.
    void SizeFrameWindow(UINT nType, int cx, int cy) override { CWnd::OnSize(nType, cx, cy); }

    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnDestroy();
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()
};
