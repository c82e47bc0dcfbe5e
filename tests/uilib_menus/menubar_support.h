// A frame's menu bar as the menu tests set it up: filled from a menu and
// laid across the top of the frame's client area, the frame shown.
#pragma once
#include "afxwin.h"

#include "MessagePump.h"
#include "SPMenuBar.h"
#include "SPPopupMenu.h"
#include "SPToolBar.h"
#include "SPToolbarMenuButton.h"

// Creates the frame's menu bar, fills it from the menu and lays it across
// the top of the client area; its height in *pcy when asked.
inline bool PlaceMenuBar(CFrameWnd* pFrame, CSPMenuBar& menuBar, HMENU hMenu, int* pcy = NULL) {
    if (!menuBar.Create(pFrame) || !menuBar.CreateFromMenu(hMenu, TRUE)) return false;
    CRect rectClient;
    pFrame->GetClientRect(rectClient);
    const CSize size = menuBar.CalcSize(FALSE);
    menuBar.SetWindowPos(NULL, 0, 0, rectClient.Width(), size.cy, SWP_NOZORDER);
    menuBar.AdjustLocations();
    if (pcy != NULL) *pcy = size.cy;
    return true;
}

// Creates the bar with one menu button for the menu, laid out at the top of
// the frame, and shows the frame without activating it.
inline bool PlaceMenuButton(CFrameWnd* pFrame, CSPToolBar& bar, HMENU hMenu, LPCTSTR pszText, int cxBar) {
    if (!bar.Create(pFrame)) return false;
    CSPToolbarMenuButton button(0, hMenu, -1, pszText);
    bar.InsertButtonCopy(button);
    bar.SetWindowPos(NULL, 0, 0, cxBar, 30, SWP_NOZORDER);
    bar.AdjustLocations();
    pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    PumpPending();
    return true;
}

// Shows the frame and runs what that brings.
inline void ShowFrame(CFrameWnd* pFrame) {
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->UpdateWindow();
    PumpPending();
}

// Closes the open library menu, if any.
inline void CloseActiveMenu() {
    if (CSPPopupMenu* pActive = CSPPopupMenu::GetActiveMenu()) pActive->DestroyWindow();
    PumpPending();
}
