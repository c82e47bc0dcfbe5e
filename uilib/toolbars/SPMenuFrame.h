// SPMenuFrame.h - ISPMenuFrame: what menus, toolbars and their buttons ask
// of their frame, and the top-level frame they take.
//
// The library frames that show a library menu bar (the single- and
// multiple-document frames and the two in-place frames) implement it once,
// through CSPMenuBarFrame<TFrame> in the frames folder: the hooks an
// application overrides to take part in its popup menus and tooltips, the
// menu bar and the default menu it replaces, and the frame's lists of
// torn-off and user-defined toolbars. The MDI child and the container's
// frame wrapper show no menu bar and have none of it. A bar finds the
// interface of a window with SPGetMenuFrame.
#pragma once
#include "afxwin.h"

class CSPBaseControlBar;
class CSPMenuBar;
class CSPPopupMenu;
class CSPToolbarButton;
class CSPToolbarMenuButton;

class ISPMenuFrame {
public:
    // --- library popup menus ---------------------------------------------------------
    // A popup menu is about to show: it becomes the active one; FALSE keeps
    // it from showing (the frame's application hook decides).
    virtual BOOL ShowPopupMenu(CSPPopupMenu* pMenuPopup) = 0;
    // A popup menu closes: when it is the active one there is none.
    virtual void OnClosePopupMenu(CSPPopupMenu* pMenuPopup) = 0;
    // The logo strip of a popup menu.
    virtual void OnDrawMenuLogo(CDC* pDC, CSPPopupMenu* pMenu, const CRect& rectLogo) = 0;
    // A menu item that drew no image of its own: TRUE when the frame drew one.
    virtual BOOL OnDrawMenuImage(CDC* pDC, const CSPToolbarMenuButton* pMenuButton, const CRect& rectImage) = 0;
    // The tooltip of a toolbar button, when the frame fills it in (TRUE).
    virtual BOOL OnMenuButtonToolHitTest(CSPToolbarButton* pButton, TOOLINFO* pTI) = 0;
    // The tooltip text of a toolbar button, when the frame gives one (TRUE);
    // otherwise the bar builds it from the button and the string table.
    virtual BOOL OnToolbarButtonToolTip(CSPToolbarButton* pButton, CString& strText) = 0;

    // --- the menu bar ------------------------------------------------------------------
    // The menu bar calls this when it is created in the frame: the frame's
    // own menu becomes the default menu, the bar is built from it and the
    // window's menu goes.
    virtual void SetMenuBar(CSPMenuBar* pMenuBar) = 0;
    // The menu the bar shows when no document asks for another.
    virtual HMENU GetDefaultMenu() const = 0;
    // A reset of the default menu replaces the menu the frame keeps.
    virtual void SetDefaultMenu(HMENU hMenu) = 0;

    // --- torn-off and user-defined toolbars -------------------------------------------
    // The torn-off bar with the control id, NULL when there is none.
    virtual CSPBaseControlBar* FindTearOffBar(UINT uiID) const = 0;
    // The frame owns the bar from now on (and stores it with its state).
    virtual void AddTearOffBar(CSPBaseControlBar* pBar) = 0;
    // The bar leaves the list of torn-off bars; nothing when it is not there.
    virtual void RemoveTearOffBar(CSPBaseControlBar* pBar) = 0;
    // The bar's id lies in the frame's range of user-defined toolbars.
    virtual BOOL IsUserBarID(CWnd* pBar) const = 0;

protected:
    ~ISPMenuFrame() {}
};

// The interface of a library frame that shows a menu bar, NULL for any
// other window and for NULL.
ISPMenuFrame* SPGetMenuFrame(CWnd* pWnd);

// The frame library bars and menus take as their top-level frame while an
// in-place frame is active (only those set it); NULL otherwise.
extern CFrameWnd* g_pTopLevelFrame;
// That frame, else the window's own top-level frame.
CFrameWnd* SPGetTopLevelFrame(CWnd* pWnd);
