// SolidColorWnd.h - a window that paints itself whole in one colour and
// erases nothing, as the application's page view and contents tree fill
// their panes. It deletes itself when its window goes.
#pragma once

#include "afxwin.h"

class CSolidColorWnd : public CWnd {
public:
    explicit CSolidColorWnd(COLORREF clr) : m_clr(clr) {}
    COLORREF m_clr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) return 1;
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rect;
            GetClientRect(rect);
            dc.FillSolidRect(rect, m_clr);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
};
