// Windows: a strip of toolbar buttons painted in every state with each of the
// three visual managers, the parent frame of a window, and a child's
// background painted by its parent.
//
// With TW_FOUNDATION_SCREENSHOT set to a path, the strip window is also
// written there as a bitmap file (docs/ keeps a picture of it for review).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "SPButtonImages.h"
#include "SPMenuImages.h"
#include "SPToolbarState.h"
#include "SPToolbarButton.h"
#include "SPVisualManagerXP.h"
#include "SPWinXPVisualManager.h"
#include "ScriptedSystemCalls.h"
#include "fake_clients.h"
#include "test_support.h"
#include "WindowPicture.h"

namespace {

// Layout of the strip window: each row is kRowCY = 34 tall and holds a 22-tall button set (34 -
// 22) / 2 = 6 below the row top; the first kLabelCX = 150 pixels of a row carry the manager's
// name.
const int kButtonCX = 23, kButtonCY = 22, kRowCY = 34, kLabelCX = 150, kWindowCX = 560;

// Six 16 x 15 pictures drawn here, on the standard face grey.
HBITMAP DrawToolbarPictures() {
    // The bitmap is made compatible with the screen DC, so it has the screen's format; a DC on
    // NULL is used only to draw into it. The caller owns the returned bitmap.
    HDC hdcScreen = ::GetDC(NULL);
    HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 16 * 6, 15);
    ::ReleaseDC(NULL, hdcScreen);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(NULL));
    // The bitmap is selected out again before the DC is deleted, so it is free to be selected
    // elsewhere when the image list takes it.
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hbm);
    // Picture n occupies the 16-pixel cell from x = 16n to 16n + 15; the grey fills all six cells
    // (6 × 16 = 96) before any picture is drawn over it.
    dc.FillSolidRect(CRect(0, 0, 96, 15), RGB(192, 192, 192));
    // 0: a page
    dc.FillSolidRect(CRect(3, 1, 12, 14), RGB(255, 255, 255));
    // The same colour for both sides gives a plain one-pixel black frame around the page.
    dc.Draw3dRect(CRect(3, 1, 12, 14), RGB(0, 0, 0), RGB(0, 0, 0));
    // Text lines at y = 4, 6, 8 and 10.
    for (int y = 4; y < 12; y += 2) dc.FillSolidRect(CRect(5, y, 10, y + 1), RGB(0, 0, 128));
    // 1: a folder
    dc.FillSolidRect(CRect(17, 3, 23, 5), RGB(128, 128, 0));
    dc.FillSolidRect(CRect(17, 5, 31, 13), RGB(255, 220, 0));
    dc.Draw3dRect(CRect(17, 5, 31, 13), RGB(128, 128, 0), RGB(128, 128, 0));
    // 2: a disk
    dc.FillSolidRect(CRect(34, 1, 47, 14), RGB(0, 0, 160));
    dc.FillSolidRect(CRect(36, 2, 45, 7), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(37, 10, 44, 14), RGB(128, 128, 128));
    // 3: a red cross
    for (int i = 0; i < 10; i++) {
        // Two diagonals of ten 2 × 2 squares each: this one runs down and right from (51, 2).
        dc.FillSolidRect(CRect(51 + i, 2 + i, 53 + i, 4 + i), RGB(220, 0, 0));
        // This one runs down and left from (60, 2), crossing the first in the middle of cell 3.
        dc.FillSolidRect(CRect(60 - i, 2 + i, 62 - i, 4 + i), RGB(220, 0, 0));
    }
    // 4: a green tick
    for (int i = 0; i < 4; i++) dc.FillSolidRect(CRect(66 + i, 7 + i, 68 + i, 9 + i), RGB(0, 160, 0));
    // The tick's short stroke runs down to (69, 10); this long one rises from (70, 10) to (77, 3).
    for (int i = 0; i < 8; i++) dc.FillSolidRect(CRect(70 + i, 10 - i, 72 + i, 12 - i), RGB(0, 160, 0));
    // 5: a magnifier
    CBrush brNull;
    // With the null brush, Ellipse draws only the ring and leaves the inside of the lens unfilled.
    brNull.CreateStockObject(NULL_BRUSH);
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    // The previous pen and brush are kept and put back before the DC is deleted.
    HGDIOBJ hOldPen = ::SelectObject(dc.GetSafeHdc(), pen.GetSafeHandle());
    HGDIOBJ hOldBrush = ::SelectObject(dc.GetSafeHdc(), brNull.GetSafeHandle());
    ::Ellipse(dc.GetSafeHdc(), 81, 1, 91, 11);
    ::MoveToEx(dc.GetSafeHdc(), 89, 10, NULL);
    ::LineTo(dc.GetSafeHdc(), 94, 14);
    ::SelectObject(dc.GetSafeHdc(), hOldBrush);
    ::SelectObject(dc.GetSafeHdc(), hOldPen);
    // Detached so that the CBrush destructor does not pass the stock brush to DeleteObject.
    brNull.Detach();
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ::DeleteDC(dc.Detach());
    return hbm;
}

// The state is handed to OnFillButtonInterior and OnDrawButtonBorder: in the table, 0 for normal
// and disabled, 1 for pressed and checked, 2 for hot. State 1 also shifts the picture by one
// pixel.
struct ButtonCase {
    LPCSTR pszName;
    UINT nStyle;
    int state;
};
const ButtonCase kButtons[] = {
    {"normal", 0, 0},
    {"hot", 0, 2},
    {"pressed", TBBS_PRESSED, 1},
    {"checked", TBBS_CHECKED, 1},
    {"checked, hot", TBBS_CHECKED, 2},
    {"disabled", TBBS_DISABLED, 0},
};

// Row 0 is the base manager, row 1 the XP manager, and any later row the WinXP manager.
CRuntimeClass* RowClass(int iRow) {
    switch (iRow) {
    case 0: return RUNTIME_CLASS(CSPVisualManager);
    case 1: return RUNTIME_CLASS(CSPVisualManagerXP);
    default: return RUNTIME_CLASS(CSPWinXPVisualManager);
    }
}

// Slot i of a row, with 24 pixels from one slot to the next. Example: row 1, slot 5 gives x = 164
// + 120 = 284, y = 34 + 6 = 40; slot 6 gives 164 + 144 + 8 = 316, the 8 extra pixels leaving room
// for the separator.
CRect ButtonRect(int iRow, int iButton) {
    const int x = kLabelCX + 14 + iButton * (kButtonCX + 1) + (iButton >= 6 ? 8 : 0);
    const int y = iRow * kRowCY + (kRowCY - kButtonCY) / 2;
    return CRect(x, y, x + kButtonCX, y + kButtonCY);
}

// Paints one row per visual manager, each made current for its row, the
// way a toolbar asks the current manager for every part it draws.
struct StripPainter {
    // Holds the six pictures; built once per painter and drawn by every row.
    CSPButtonImages images;
    // A fake toolbar, handed to the managers through AsBar so their bar drawing sees a toolbar's
    // class name.
    FakeBar bar{"CSPToolBar"};

    StripPainter() {
        HBITMAP hbm = DrawToolbarPictures();
        // The image list gets the pictures from the bitmap, which is then deleted here, so the
        // list cannot depend on that handle.
        images.AddImage(hbm);
        ::DeleteObject(hbm);
        images.MapTo3dColors(FALSE);
        images.SetTransparentColor(spGlobalData.clrBtnFace);
    }

    void Paint(CDC* pDC, const CRect& rectClient) {
        pDC->FillSolidRect(rectClient, ::GetSysColor(COLOR_WINDOW));
        for (int iRow = 0; iRow < 3; iRow++) {
            // Each row makes its own manager current before drawing anything, so every call below
            // goes to that row's look.
            CSPVisualManager* pManager = CSPVisualManager::CreateVisualManager(RowClass(iRow));
            const CRect rectRow(0, iRow * kRowCY, rectClient.right, (iRow + 1) * kRowCY);

            CRect rectLabel(rectRow);
            rectLabel.right = kLabelCX;
            rectLabel.left += 6;
            CFont* pOldFont = pDC->SelectObject(&spGlobalData.fontRegular);
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
            CString strName = pManager->GetRuntimeClass()->m_lpszClassName;
            pDC->DrawText(strName, rectLabel, DT_SINGLELINE | DT_VCENTER);
            if (pOldFont != NULL) pDC->SelectObject(pOldFont);

            // The bar fills the row past the labels, 2 pixels in from its top and bottom and 6
            // from the right edge.
            CRect rectBar(kLabelCX, rectRow.top + 2, rectRow.right - 6, rectRow.bottom - 2);
            pManager->OnFillBarBackground(pDC, bar.AsBar(), rectBar, rectBar);
            pManager->OnDrawBarGripper(pDC, CRect(rectBar.left + 2, rectBar.top, rectBar.left + 10, rectBar.bottom),
                                       TRUE, bar.AsBar());

            // Slots 0 to 5 get one button each, in the order of kButtons, with picture i.
            for (int i = 0; i < 6; i++) DrawButton(pDC, pManager, ButtonRect(iRow, i), kButtons[i], i);

            // The separator takes the 8-pixel gap just before slot 6: in every row x runs from 308
            // to 316.
            CRect rectSep = ButtonRect(iRow, 6);
            rectSep.left -= 8;
            rectSep.right = rectSep.left + 8;
            pManager->OnDrawSeparator(pDC, bar.AsBar(), rectSep, TRUE);

            // A hot combo drop button and a progress pane at 60 %.
            CRect rectCombo = ButtonRect(iRow, 6);
            // The combo drop button is 14 wide in slot 6, from x = 316 to 330.
            rectCombo.right = rectCombo.left + 14;
            pManager->OnDrawComboDropButton(pDC, rectCombo, FALSE, FALSE, TRUE, NULL);
            pManager->OnDrawComboBorder(pDC, rectCombo, FALSE, FALSE, TRUE, NULL);
            // The pane starts 10 pixels past the combo button and is 100 wide, 4 pixels inside the
            // slot at top and bottom.
            CRect rectProgress(rectCombo.right + 10, rectCombo.top + 4, rectCombo.right + 110, rectCombo.bottom - 4);
            pManager->OnDrawStatusBarPaneBorder(pDC, NULL, rectProgress, 0, 0);
            rectProgress.DeflateRect(1, 1);
            // 60 out of a range of 100, drawn inside the one-pixel border just painted.
            pManager->OnDrawStatusBarProgress(pDC, NULL, rectProgress, 100, 60, spGlobalData.clrHilite, (COLORREF)-1,
                                              (COLORREF)-1, TRUE);
        }
        // The menu glyphs under the strips, black and grey.
        const int yGlyphs = 3 * kRowCY + 4;
        CFont* pOldFont = pDC->SelectObject(&spGlobalData.fontRegular);
        CRect rectLabel(6, yGlyphs, kLabelCX, yGlyphs + 26);
        CString strLabel("CSPMenuImages");
        pDC->DrawText(strLabel, rectLabel, DT_SINGLELINE | DT_VCENTER);
        if (pOldFont != NULL) pDC->SelectObject(pOldFont);
        // 25 glyphs at 14 pixels each plus a 4-pixel margin: 354 pixels from x = 150, within the
        // 560-wide window.
        pDC->FillSolidRect(CRect(kLabelCX, yGlyphs, kLabelCX + 25 * 14 + 4, yGlyphs + 26), spGlobalData.clrBtnFace);
        for (int i = 0; i < 25; i++) {
            // Each glyph is drawn black in the upper line and grey 12 pixels lower.
            CSPMenuImages::Draw(pDC, i, CPoint(kLabelCX + 4 + i * 14, yGlyphs + 2), CSPMenuImages::ImageBlack);
            CSPMenuImages::Draw(pDC, i, CPoint(kLabelCX + 4 + i * 14, yGlyphs + 14), CSPMenuImages::ImageGray);
        }
    }

    // Interior first, then the picture, then the border, so the border lies on top of the picture.
    void DrawButton(CDC* pDC, CSPVisualManager* pManager, const CRect& rect, const ButtonCase& c, int iImage) {
        CSPToolbarButton button(100 + iImage, iImage);
        button.m_nStyle = c.nStyle;
        button.SetRect(rect);
        pManager->OnFillButtonInterior(pDC, &button, rect, c.state);
        CSPDrawState ds;
        // When PrepareDraw fails the picture is left out, but the interior and border are still
        // drawn.
        if (images.PrepareDraw(ds)) {
            const BOOL bDisabled = (c.nStyle & TBBS_DISABLED) != 0;
            // Centred in the 23 × 22 button: (23 - 16) / 2 = 3 across, (22 - 15) / 2 = 3 down; in
            // state 1 both become 4.
            const int x = rect.left + (rect.Width() - 16) / 2 + (c.state == 1 ? 1 : 0);
            const int y = rect.top + (rect.Height() - 15) / 2 + (c.state == 1 ? 1 : 0);
            images.Draw(pDC, x, y, iImage, FALSE, bDisabled);
            images.EndDraw(ds);
        }
        pManager->OnDrawButtonBorder(pDC, &button, rect, c.state);
    }
};

// Read by the window procedure; while NULL, a paint draws nothing.
StripPainter* g_pPainter = NULL;

LRESULT CALLBACK StripWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hwnd, &ps);
        CDC dc;
        dc.Attach(hdc);
        CRect rect;
        ::GetClientRect(hwnd, &rect);
        if (g_pPainter != NULL) g_pPainter->Paint(&dc, rect);
        dc.Detach();
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    // Paint fills the whole client area itself, so no erase is needed before it.
    if (msg == WM_ERASEBKGND) return 1;
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A class is registered under its name only the first time; a later call with that name gets the
// procedure it was first registered with, whatever pfn it passes.
HWND CreateTestWindow(LPCSTR pszClass, WNDPROC pfn, DWORD dwStyle, const CRect& rect, HWND hwndParent) {
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(::GetModuleHandleA(NULL), pszClass, &wc)) {
        wc.lpfnWndProc = pfn;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.hCursor = ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
        wc.lpszClassName = pszClass;
        ::RegisterClassA(&wc);
    }
    return ::CreateWindowExA(0, pszClass, "", dwStyle, rect.left, rect.top, rect.Width(), rect.Height(), hwndParent,
                             NULL, ::GetModuleHandleA(NULL), NULL);
}

}  // namespace

TEST(StripWindow, PaintsEveryButtonStateWithEachManager) {
    ManagerReset reset;
    StripPainter painter;
    // The 96-wide bitmap splits into six 16-wide pictures.
    ASSERT_EQ(6, painter.images.GetCount());
    g_pPainter = &painter;
    HWND hwnd = CreateTestWindow("TwFoundationStrip", StripWndProc, WS_POPUP | WS_VISIBLE,
                                 CRect(40, 40, 40 + kWindowCX, 40 + 3 * kRowCY + 34), NULL);
    ASSERT_NE(nullptr, hwnd);
    ::UpdateWindow(hwnd);
    PumpPending();

    // What the window shows, read back from its DC: each row in its own look.
    HDC hdc = ::GetDC(hwnd);
    // Reads a pixel at an offset from a button's top-left corner, straight from the window's DC.
    auto at = [&](int iRow, int iButton, int dx, int dy) {
        const CRect r = ButtonRect(iRow, iButton);
        return ::GetPixel(hdc, r.left + dx, r.top + dy);
    };
    // Classic: the pressed button is sunken, the hot one raised.
    EXPECT_EQ(spGlobalData.clrBtnShadow, at(0, 2, 0, 0));
    EXPECT_EQ(spGlobalData.clrBtnHilite, at(0, 2, kButtonCX - 1, kButtonCY - 1));
    EXPECT_EQ(spGlobalData.clrBtnHilite, at(0, 1, 0, 0));
    // XP: hot buttons are tinted and framed in the highlight colour.
    {
        // A manager of its own, made only to read the colours the XP row must show.
        CSPVisualManagerXP xp(TRUE);
        EXPECT_EQ(xp.m_clrMenuItemBorder, at(1, 1, 0, 0));
        EXPECT_EQ(xp.m_clrHighlight, at(1, 1, 1, 1));
        EXPECT_EQ(xp.m_clrHighlightDn, at(1, 2, 1, 1));
        EXPECT_EQ(xp.m_clrBarFace, at(1, 0, 1, 1));
    }
    ::ReleaseDC(hwnd, hdc);

    // Only when the variable is set is the bitmap file written.
    if (const char* pszPath = getenv("TW_FOUNDATION_SCREENSHOT")) {
        EXPECT_TRUE(WriteWindowBitmap(hwnd, pszPath)) << pszPath;
    }
    ::DestroyWindow(hwnd);
    g_pPainter = NULL;
}

// ---------------------------------------------------------------------------

namespace {

class FrameWindow : public CWnd {
public:
    // Reporting itself as a frame is what stops SPGetParentFrame's walk at this window.
    BOOL IsFrameWnd() const override { return TRUE; }
};

// A floating frame names its owner frame itself: a window that is not its
// owner, to show that the interface is asked rather than the window tree.
class MiniFrameWindow : public CWnd, public ISPMiniFrame {
public:
    HWND m_hwndOwnerFrame = NULL;
    // The owner frame is whatever this field holds, not a window in the tree above.
    HWND GetOwnerFrameHwnd() const override { return m_hwndOwnerFrame; }
    BOOL HoldsToolBar() const override { return FALSE; }
};

}  // namespace

TEST(ParentFrame, WalksUpAndPassesMiniFramesToTheirOwner) {
    // Both a NULL pointer and an object with no window give no frame.
    EXPECT_EQ(nullptr, SPGetParentFrame(NULL));
    CWnd noWindow;
    EXPECT_EQ(nullptr, SPGetParentFrame(&noWindow));

    FrameWindow frame;
    ASSERT_TRUE(frame.Attach(CreateTestWindow("TwFoundationPlain", ::DefWindowProcA, WS_OVERLAPPEDWINDOW,
                                              CRect(0, 0, 300, 200), NULL)));
    HWND hwndView = CreateTestWindow("TwFoundationPlain", ::DefWindowProcA, WS_CHILD, CRect(0, 0, 100, 100),
                                     frame.GetSafeHwnd());
    HWND hwndInner = CreateTestWindow("TwFoundationPlain", ::DefWindowProcA, WS_CHILD, CRect(0, 0, 50, 50), hwndView);
    // From the inner child up through the view to the frame.
    EXPECT_EQ((CWnd*)&frame, (CWnd*)SPGetParentFrame(CWnd::FromHandle(hwndInner)));

    // A bar floating in a mini frame finds the frame that owns the mini frame.
    MiniFrameWindow mini;
    ASSERT_TRUE(mini.Attach(CreateTestWindow("TwFoundationPlain", ::DefWindowProcA, WS_POPUP, CRect(0, 0, 80, 80),
                                             NULL)));
    // The mini frame is a popup with no parent, so the frame can be found only through
    // GetOwnerFrameHwnd.
    mini.m_hwndOwnerFrame = frame.GetSafeHwnd();
    HWND hwndBar = CreateTestWindow("TwFoundationPlain", ::DefWindowProcA, WS_CHILD, CRect(0, 0, 40, 40),
                                    mini.GetSafeHwnd());
    EXPECT_EQ((CWnd*)&frame, (CWnd*)SPGetParentFrame(CWnd::FromHandle(hwndBar)));

    // No frame above: NULL.
    HWND hwndLone = CreateTestWindow("TwFoundationPlain", ::DefWindowProcA, WS_POPUP, CRect(0, 0, 40, 40), NULL);
    // Neither the lone popup nor its child is a frame, and none of them speaks for a mini frame.
    HWND hwndLoneChild = CreateTestWindow("TwFoundationPlain", ::DefWindowProcA, WS_CHILD, CRect(0, 0, 10, 10), hwndLone);
    EXPECT_EQ(nullptr, SPGetParentFrame(CWnd::FromHandle(hwndLoneChild)));

    ::DestroyWindow(hwndLone);
    ::DestroyWindow(mini.Detach());
    ::DestroyWindow(frame.Detach());
}

namespace {
POINT g_ptEraseOrigin;
int g_nErase = 0;
LRESULT CALLBACK ParentWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Counts the erases and records the window origin of the DC that the parent was given.
    if (msg == WM_ERASEBKGND) {
        g_nErase++;
        ::GetWindowOrgEx((HDC)wParam, &g_ptEraseOrigin);
        return 1;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}
// Refuses every library, so the theme library cannot be loaded.
HMODULE WINAPI NoThemeLibrary(LPCSTR) { return NULL; }
}  // namespace

TEST(ParentBackground, FallsBackToTheParentsEraseWithTheOriginShifted) {
    HWND hwndParent = CreateTestWindow("TwFoundationParent", ParentWndProc, WS_POPUP, CRect(0, 0, 200, 200), NULL);
    HWND hwndChild = CreateTestWindow("TwFoundationPlain", ::DefWindowProcA, WS_CHILD, CRect(30, 20, 80, 60), hwndParent);
    ASSERT_NE(nullptr, hwndChild);

    ScriptedSystemCalls calls;
    // A theme library already loaded is freed, so the erase path is the only one left.
    if (spGlobalData.hinstUxTheme != NULL) {
        ::FreeLibrary(spGlobalData.hinstUxTheme);
        spGlobalData.hinstUxTheme = NULL;
    }
    calls.Set(&AFX_SYSTEM_CALLS::pfnLoadLibrary, NoThemeLibrary);

    MemoryDC mem(50, 40);
    g_nErase = 0;
    CRect rectClip(5, 5, 20, 20);
    EXPECT_TRUE(spGlobalData.DrawParentBackground(CWnd::FromHandle(hwndChild), &mem.dc, rectClip));
    EXPECT_EQ(1, g_nErase);
    // The child lies at (30, 20) in its parent, so the origin is shifted by exactly that offset.
    EXPECT_EQ(30, g_ptEraseOrigin.x);
    EXPECT_EQ(20, g_ptEraseOrigin.y);
    POINT pt;
    ::GetWindowOrgEx(mem.dc.GetSafeHdc(), &pt);
    EXPECT_EQ(0, pt.x);  // put back
    HRGN hrgn = ::CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn answers 0 when the DC has no clipping region.
    EXPECT_EQ(0, ::GetClipRgn(mem.dc.GetSafeHdc(), hrgn));  // no clipping left
    ::DeleteObject(hrgn);

    // With no DC there is nothing to draw on.
    EXPECT_FALSE(spGlobalData.DrawParentBackground(CWnd::FromHandle(hwndChild), NULL));
    ::DestroyWindow(hwndParent);
}

namespace {
int g_nPaints = 0;
LRESULT CALLBACK CountingWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        g_nPaints++;
        PAINTSTRUCT ps;
        ::BeginPaint(hwnd, &ps);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

// RedrawAll repaints the toolbars of the global list that are permanent
// windows of this thread.
TEST(RedrawAll, RepaintsTheListedToolbars) {
    ManagerReset reset;
    CWnd toolbar;
    ASSERT_TRUE(toolbar.Attach(CreateTestWindow("TwFoundationCounting", CountingWndProc, WS_POPUP | WS_VISIBLE,
                                                CRect(0, 0, 50, 20), NULL)));
    // m_hWnd is set directly, not through Attach, so the object never becomes the window's own.
    CWnd notAttached;  // an object whose window is not its own
    notAttached.m_hWnd = CreateTestWindow("TwFoundationCounting", CountingWndProc, WS_POPUP | WS_VISIBLE,
                                          CRect(60, 0, 110, 20), NULL);
    // The first paint of both visible windows is run here, before the count starts.
    PumpPending();
    g_lstAllToolbars.AddTail(&toolbar);
    g_lstAllToolbars.AddTail(&notAttached);
    g_nPaints = 0;
    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPVisualManagerXP));  // redraws all
    // Only the attached toolbar is repainted; the other window is passed over.
    EXPECT_EQ(1, g_nPaints);
    // The list is emptied before the windows go, so it never holds objects whose windows are
    // destroyed.
    g_lstAllToolbars.RemoveAll();
    ::DestroyWindow(notAttached.m_hWnd);
    // Cleared so that the CWnd destructor finds no handle.
    notAttached.m_hWnd = NULL;
    ::DestroyWindow(toolbar.Detach());
}
