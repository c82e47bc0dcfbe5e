// The current-manager rules and what the three managers draw, in memory DCs.
#include <gtest/gtest.h>
#include "SPDrawEffects.h"
#include "SPGlobalData.h"
#include "SPMenuImages.h"
#include "SPToolbarState.h"
#include "SPToolbarButton.h"
#include "SPVisualManagerXP.h"
#include "SPWinXPVisualManager.h"
#include "ScriptedSystemCalls.h"
#include "fake_clients.h"
#include "test_support.h"

// GetInstance builds the default class only when no manager is current. The result is auto-deleted
// and comes back unchanged on the next call. SetDefaultManager drops the current instance without
// building the new class; the XP manager appears only at the next GetInstance.
TEST(VisualManagerInstance, CreatedOnDemandFromTheDefaultClass) {
    ManagerReset reset;
    CSPVisualManager* pFirst = CSPVisualManager::GetInstance();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(RUNTIME_CLASS(CSPVisualManager), pFirst->GetRuntimeClass());
    EXPECT_TRUE(pFirst->m_bAutoDelete);
    EXPECT_EQ(pFirst, CSPVisualManager::GetInstance());

    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPVisualManagerXP));
    // The switch destroys the old instance and leaves the slot empty, so a caller holding pFirst
    // now has a dangling pointer.
    EXPECT_EQ(nullptr, CSPVisualManager::s_pInstance);
    CSPVisualManager* pXP = CSPVisualManager::GetInstance();
    EXPECT_TRUE(pXP->IsKindOf(RUNTIME_CLASS(CSPVisualManagerXP)));
    EXPECT_TRUE(pXP->m_bAutoDelete);

    // A class that is not a visual manager changes nothing.
    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPToolbarButton));
    // The rejected class touches neither s_pInstance nor s_pDefaultClass, so the XP instance built
    // just above survives.
    EXPECT_EQ(pXP, CSPVisualManager::s_pInstance);
    EXPECT_EQ(RUNTIME_CLASS(CSPVisualManagerXP), CSPVisualManager::s_pDefaultClass);

    // Passing NULL falls back to the base class: the next GetInstance builds a plain
    // CSPVisualManager.
    CSPVisualManager::SetDefaultManager(NULL);
    EXPECT_EQ(RUNTIME_CLASS(CSPVisualManager), CSPVisualManager::GetInstance()->GetRuntimeClass());
}

// CreateVisualManager returns NULL for a null class, a class that cannot be created and a class
// that is not a manager. In each of these cases the current manager stays. A valid class replaces
// the current one, and the new manager is auto-deleted like one built by GetInstance.
TEST(VisualManagerInstance, CreateVisualManagerReplacesTheCurrentOne) {
    ManagerReset reset;
    CSPVisualManager* pOld = CSPVisualManager::GetInstance();
    EXPECT_EQ(nullptr, CSPVisualManager::CreateVisualManager(NULL));
    EXPECT_EQ(nullptr, CSPVisualManager::CreateVisualManager(RUNTIME_CLASS(CObject)));  // not creatable
    EXPECT_EQ(nullptr, CSPVisualManager::CreateVisualManager(RUNTIME_CLASS(CSPToolbarButton)));
    EXPECT_EQ(pOld, CSPVisualManager::s_pInstance);

    CSPVisualManager* pNew = CSPVisualManager::CreateVisualManager(RUNTIME_CLASS(CSPWinXPVisualManager));
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ(pNew, CSPVisualManager::s_pInstance);
    EXPECT_TRUE(pNew->m_bAutoDelete);
}

// Managers constructed with TRUE are private to their scope. Building and destroying one never
// touches s_pInstance, which is why the tests below can create several side by side.
TEST(VisualManagerInstance, TemporaryAndApplicationManagers) {
    ManagerReset reset;
    CSPVisualManager* pCurrent = CSPVisualManager::GetInstance();
    {
        CSPVisualManagerXP temporary(TRUE);
        EXPECT_EQ(pCurrent, CSPVisualManager::s_pInstance);
    }
    EXPECT_EQ(pCurrent, CSPVisualManager::s_pInstance);

    // Made by the application while none is current: current, not auto-deleted.
    CSPVisualManager::DestroyInstance();
    // With the slot empty, a manager created with new and no argument registers itself as current.
    // It stays owned by the application, so m_bAutoDelete is FALSE.
    CSPVisualManager* pApp = new CSPVisualManagerXP;
    EXPECT_EQ(pApp, CSPVisualManager::s_pInstance);
    EXPECT_FALSE(pApp->m_bAutoDelete);
    // After this call pApp points at freed memory and is not used again.
    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPVisualManager));  // deletes it
    EXPECT_EQ(nullptr, CSPVisualManager::s_pInstance);

    // Destroying a non-temporary manager that is not current leaves none current.
    pCurrent = CSPVisualManager::GetInstance();
    // The slot is already taken, so the new manager does not displace pCurrent.
    CSPVisualManager* pOther = new CSPVisualManager;
    EXPECT_EQ(pCurrent, CSPVisualManager::s_pInstance);
    delete pOther;
    EXPECT_EQ(nullptr, CSPVisualManager::s_pInstance);
    // s_pInstance no longer refers to pCurrent after the delete above, so the test frees it
    // directly.
    delete pCurrent;
}

// Ten task-pane metrics are compared for each look, in the fixed order used by both the table and
// the got array.
TEST(VisualManagerInstance, TaskPaneMetricsOfEachLook) {
    // The themed manager keeps the base look's task-pane layout, not the XP one.
    CSPVisualManager base(TRUE);
    CSPVisualManagerXP xp(TRUE);
    CSPWinXPVisualManager themed(TRUE);
    // The manager is held by reference so the table never copies a manager object.
    struct Case {
        const char* name;
        const CSPVisualManager& m;
        int metrics[10];
    };
    const Case cases[] = {
        {"base", base, {12, 12, 15, 25, 13, 7, 12, 5, 4, 1}},
        {"XP", xp, {4, 4, 4, 0, 0, 0, 12, 5, 4, 0}},
        {"themed", themed, {12, 12, 15, 25, 13, 7, 12, 5, 4, 1}},
    };
    for (const Case& c : cases) {
        const CSPVisualManager& m = c.m;
        // The order here must match the metrics column of the table: margins, group offsets,
        // caption sizes, task offsets, then the text gap.
        const int got[10] = {m.m_nVertMargin,          m.m_nHorzMargin,          m.m_nGroupVertOffset,
                             m.m_nGroupCaptionHeight,  m.m_nGroupCaptionHorzOffset,
                             m.m_nGroupCaptionVertOffset, m.m_nTasksHorzOffset, m.m_nTasksIconHorzOffset,
                             m.m_nTasksIconVertOffset, m.m_nTasksTextGap};
        // Streaming the case name and index makes a failure say which look and which metric
        // differ.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(c.metrics[i], got[i]) << c.name << " metric " << i;
    }
}

// Every expected colour is rebuilt here from the system colours, so the test holds on any colour
// scheme. It passes 24 to ForcedBitsPerPixel, against 8 in the low-colour test below.
TEST(VisualManagerXP, ColoursBlendedFromTheSystemColours) {
    ForcedBitsPerPixel high(24);
    CSPVisualManagerXP xp(TRUE);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), sel = spGlobalData.clrHilite;
    const COLORREF face = spGlobalData.clrBtnFace, shadow = spGlobalData.clrBtnShadow;
    // ch scales one channel by f, rounds half up and clamps at 255. For example, 255 * 0.976 =
    // 248.88, plus 0.5 gives 249.
    auto ch = [](int c, double f) { int v = (int)(c * f + 0.5); return v > 255 ? 255 : v; };
    // With a white window this gives (249, 248, 247): 255*0.973+0.5 truncates to 248 and
    // 255*0.969+0.5 truncates to 247.
    const COLORREF menuLight =
        RGB(ch(GetRValue(window), 0.976), ch(GetGValue(window), 0.973), ch(GetBValue(window), 0.969));
    EXPECT_EQ(menuLight, xp.m_clrMenuLight);
    // mix is an integer weighted average with one part s and n parts m. With s=0, m=249 and n=2 it
    // gives 498/3 = 166.
    auto mix = [&](int s, int m, int n) { return (s + n * m) / (n + 1); };
    // pct takes p percent with truncation and clamps at 255. For example, 166 at 110 percent gives
    // 182.
    auto pct = [](int c, int p) { int v = c * p / 100; return v > 255 ? 255 : v; };
    // The highlight is the selection blended two parts toward the menu light, then raised by 10
    // percent.
    const COLORREF hl = RGB(pct(mix(GetRValue(sel), GetRValue(menuLight), 2), 110),
                            pct(mix(GetGValue(sel), GetGValue(menuLight), 2), 110),
                            pct(mix(GetBValue(sel), GetBValue(menuLight), 2), 110));
    EXPECT_EQ(hl, xp.m_clrHighlight);
    // The pressed highlight is the highlight at 87 percent, rounded. For example, 182*0.87+0.5 =
    // 158.84 gives 158.
    EXPECT_EQ(RGB(ch(GetRValue(hl), 0.87), ch(GetGValue(hl), 0.87), ch(GetBValue(hl), 0.87)), xp.m_clrHighlightDn);
    // The checked colour uses five parts menu light to one part selection, so it stays much
    // lighter than the highlight. For example, (0+5*249)/6 gives 207.
    EXPECT_EQ(RGB(mix(GetRValue(sel), GetRValue(menuLight), 5), mix(GetGValue(sel), GetGValue(menuLight), 5),
                  mix(GetBValue(sel), GetBValue(menuLight), 5)),
              xp.m_clrHighlightChecked);
    // The border and gripper expectations come from ScaleColor itself, so they follow whatever
    // that helper computes for 55 and 110.
    EXPECT_EQ(CSPDrawEffects::ScaleColor(face, 55), xp.m_clrMenuBorder);
    EXPECT_EQ(CSPDrawEffects::ScaleColor(shadow, 110), xp.m_clrGripper);
    EXPECT_EQ(shadow, xp.m_clrPaneBorder);
    EXPECT_EQ(sel, xp.m_clrMenuItemBorder);

    // A face without saturation keeps the tab background grey.
    double H, L, S;
    CSPDrawEffects::RGBToHLS(face, &H, &L, &S);
    // The grey-tab check runs only when the button face has zero saturation. On a tinted scheme
    // the block is skipped.
    if (S == 0) {
        LOGBRUSH lb;
        ::GetObject(xp.m_brTabBack.GetSafeHandle(), sizeof(lb), &lb);
        // The brush colour is read back through GetObject's LOGBRUSH. Equal channels mean grey,
        // and red at least the face's red means it is no darker than the face.
        EXPECT_EQ(GetRValue(lb.lbColor), GetGValue(lb.lbColor));
        EXPECT_EQ(GetGValue(lb.lbColor), GetBValue(lb.lbColor));
        EXPECT_GE(GetRValue(lb.lbColor), GetRValue(face));
    }
}

// Passing 8 replaces every blend with a plain system colour. The highlight equals the face and the
// checked highlight equals the window.
TEST(VisualManagerXP, LowColourDisplaysUsePlainSystemColours) {
    ForcedBitsPerPixel eight(8);
    CSPVisualManagerXP xp(TRUE);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), xp.m_clrMenuLight);
    EXPECT_EQ(spGlobalData.clrBtnFace, xp.m_clrBarFace);
    EXPECT_EQ(spGlobalData.clrBtnFace, xp.m_clrHighlight);
    EXPECT_EQ(spGlobalData.clrBtnFace, xp.m_clrHighlightDn);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), xp.m_clrHighlightChecked);
    EXPECT_EQ(spGlobalData.clrBtnDkShadow, xp.m_clrBarDark);
    EXPECT_EQ(spGlobalData.clrBtnDkShadow, xp.m_clrMenuBorder);
    EXPECT_EQ(spGlobalData.clrBtnShadow, xp.m_clrGripper);
}

// Three pixels are sampled per case: the top-left corner, the last pixel at bottom-right and a
// point five pixels inside. They show whether a border or a fill was drawn. Value 0 draws nothing
// in either look. The XP look paints a one-colour frame with an interior chosen by pressed or
// checked style.
TEST(VisualManagerDrawing, ButtonBordersAndInteriors) {
    ManagerReset reset;
    CSPVisualManager base(TRUE);
    CSPVisualManagerXP xp(TRUE);
    CSPToolbarButton button(100, 0);
    const CRect rect(2, 2, 25, 24);
    const COLORREF bg = RGB(5, 6, 7);
    MemoryDC mem(30, 30);

    struct Case {
        CSPVisualManager* pManager;
        int state;
        UINT nStyle;
        COLORREF clrTopLeft, clrBottomRight, clrInside;
    } cases[] = {
        {&base, 0, 0, bg, bg, bg},
        {&base, 1, TBBS_PRESSED, spGlobalData.clrBtnShadow, spGlobalData.clrBtnHilite, bg},
        {&base, 2, 0, spGlobalData.clrBtnHilite, spGlobalData.clrBtnShadow, bg},
        {&xp, 0, 0, bg, bg, bg},
        {&xp, 2, 0, xp.m_clrMenuItemBorder, xp.m_clrMenuItemBorder, xp.m_clrHighlight},
        {&xp, 1, TBBS_PRESSED, xp.m_clrMenuItemBorder, xp.m_clrMenuItemBorder, xp.m_clrHighlightDn},
        {&xp, 1, TBBS_CHECKED, xp.m_clrMenuItemBorder, xp.m_clrMenuItemBorder, xp.m_clrHighlightChecked},
    };
    // i only labels the failing case in the messages.
    int i = 0;
    for (const Case& c : cases) {
        // Each case starts from the same background, so pixels from the previous case cannot pass
        // as this case's drawing.
        mem.Fill(CRect(0, 0, 30, 30), bg);
        button.m_nStyle = c.nStyle;
        // The border is drawn after the interior, so the corner pixels show the border colour over
        // the fill.
        c.pManager->OnFillButtonInterior(&mem.dc, &button, rect, c.state);
        c.pManager->OnDrawButtonBorder(&mem.dc, &button, rect, c.state);
        EXPECT_EQ(c.clrTopLeft, mem.Pixel(rect.left, rect.top)) << i;
        // right and bottom are exclusive, so the last pixel of (2,2,25,24) is (24,23).
        EXPECT_EQ(c.clrBottomRight, mem.Pixel(rect.right - 1, rect.bottom - 1)) << i;
        EXPECT_EQ(c.clrInside, mem.Pixel(rect.left + 5, rect.top + 5)) << i;
        i++;
    }

    // While customising, the XP look fills nothing.
    g_bCustomizeMode = TRUE;
    // The background is refilled so that any fill from the loop above cannot hide a missing fill
    // here.
    mem.Fill(CRect(0, 0, 30, 30), bg);
    button.m_nStyle = 0;
    xp.OnFillButtonInterior(&mem.dc, &button, rect, 2);
    EXPECT_EQ(bg, mem.Pixel(10, 10));
    // g_bCustomizeMode is global and must be reset, or later tests would draw in customising mode.
    g_bCustomizeMode = FALSE;
}

TEST(VisualManagerDrawing, ButtonTextColours) {
    CSPVisualManager base(TRUE);
    CSPVisualManagerXP xp(TRUE);
    CSPToolbarButton button(100, 0);
    EXPECT_EQ(spGlobalData.clrBtnText, base.GetToolbarButtonTextColor(&button, 0));
    button.m_nStyle = TBBS_DISABLED;
    EXPECT_EQ(spGlobalData.clrGrayedText, base.GetToolbarButtonTextColor(&button, 0));
    button.m_nStyle = TBBS_CHECKED;
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHTTEXT), xp.GetToolbarButtonTextColor(&button, 2));
    // While customising, a button that cannot be edited counts as disabled.
    CSPToolbarButton recent(0xE110, 0);
    // With customising on, only the button built with 0xE110 turns grey. The one built with 100
    // keeps the normal text colour.
    g_bCustomizeMode = TRUE;
    EXPECT_EQ(spGlobalData.clrGrayedText, base.GetToolbarButtonTextColor(&recent, 0));
    EXPECT_EQ(spGlobalData.clrBtnText, base.GetToolbarButtonTextColor(&button, 0));
    // The global is cleared again so it does not leak into later tests.
    g_bCustomizeMode = FALSE;
}

// With nothing to draw, the DC must keep every one of its 40*20 = 800 background pixels after all
// three calls.
TEST(VisualManagerDrawing, OperationsThatDrawNothing) {
    CSPVisualManager base(TRUE);
    CSPVisualManagerXP xp(TRUE);
    const COLORREF bg = RGB(5, 6, 7);
    MemoryDC mem(40, 20);
    CSPVisualManager* managers[] = {&base, &xp};
    for (CSPVisualManager* p : managers) {
        mem.Fill(CRect(0, 0, 40, 20), bg);
        // Both counts are zero, so there is no bar to draw.
        p->OnDrawStatusBarProgress(&mem.dc, NULL, CRect(0, 0, 40, 20), 0, 0, RGB(255, 0, 0), (COLORREF)-1,
                                   (COLORREF)-1, TRUE);
        p->OnDrawMenuSystemButton(&mem.dc, CRect(0, 0, 20, 20), SC_MAXIMIZE, 0, TRUE);
        p->OnDrawComboBorder(&mem.dc, CRect(0, 0, 40, 20), FALSE, FALSE, FALSE, NULL);
        EXPECT_EQ(800, mem.Count(CRect(0, 0, 40, 20), bg));
    }
    // Half done: the left half is the bar colour.
    mem.Fill(CRect(0, 0, 40, 20), bg);
    // With 10 and 5 the bar covers half of the 40-pixel width, columns 0 to 19. Column 20 is the
    // first one left alone.
    base.OnDrawStatusBarProgress(&mem.dc, NULL, CRect(0, 0, 40, 20), 10, 5, RGB(255, 0, 0), (COLORREF)-1,
                                 (COLORREF)-1, FALSE);
    EXPECT_EQ(RGB(255, 0, 0), mem.Pixel(19, 10));
    EXPECT_EQ(bg, mem.Pixel(20, 10));
}

// The fake bars report the class name passed in. The managers pick a background by that kind:
// button face or XP bar face for a toolbar, shadow or a caption colour for a caption bar.
TEST(VisualManagerDrawing, BarBackgroundsByKind) {
    CSPVisualManager base(TRUE);
    CSPVisualManagerXP xp(TRUE);
    FakeBar toolbar("CSPToolBar"), caption("CSPCaptionBar");
    CWnd other;  // not a library bar: it does not describe itself
    MemoryDC mem(10, 10);
    const CRect r(0, 0, 10, 10);
    base.OnFillBarBackground(&mem.dc, toolbar.AsBar(), r, CRect());
    EXPECT_EQ(spGlobalData.clrBtnFace, mem.Pixel(5, 5));
    xp.OnFillBarBackground(&mem.dc, toolbar.AsBar(), r, CRect());
    EXPECT_EQ(xp.m_clrBarFace, mem.Pixel(5, 5));
    // A window that is not a library bar gets the plain button face from the XP look, not its bar
    // face.
    xp.OnFillBarBackground(&mem.dc, reinterpret_cast<CSPBaseControlBar*>(&other), r, CRect());
    EXPECT_EQ(spGlobalData.clrBtnFace, mem.Pixel(5, 5));
    base.OnFillBarBackground(&mem.dc, caption.AsBar(), r, CRect());
    EXPECT_EQ(spGlobalData.clrBtnShadow, mem.Pixel(5, 5));
    caption.m_clrCaption = RGB(1, 2, 250);
    // The last rectangle decides where the caption colour lands. Pixel (5,5) lies outside it and
    // must still show the shadow left by the previous call.
    base.OnFillBarBackground(&mem.dc, caption.AsBar(), r, CRect(2, 2, 4, 4));
    EXPECT_EQ(RGB(1, 2, 250), mem.Pixel(3, 3));
    EXPECT_EQ(spGlobalData.clrBtnShadow, mem.Pixel(5, 5));
}

// Each border style bit both draws a line and removes that edge from the rectangle. Left plus
// bottom turns (0,0,20,20) into (1,0,20,19).
TEST(VisualManagerDrawing, BarBorderShrinksTheRectangle) {
    CSPVisualManager base(TRUE);
    FakeBar bar("CSPToolBar");
    bar.m_dwBarStyle = CBRS_BORDER_LEFT | CBRS_BORDER_BOTTOM;
    bar.m_bFloatingOrVertical = TRUE;
    MemoryDC mem(20, 20);
    mem.Fill(CRect(0, 0, 20, 20), RGB(5, 6, 7));
    CRect rect(0, 0, 20, 20);
    base.OnDrawBarBorder(&mem.dc, bar.AsBar(), rect);
    EXPECT_EQ(CRect(1, 0, 20, 19), rect);
    EXPECT_EQ(spGlobalData.clrBtnHilite, mem.Pixel(0, 5));
    EXPECT_EQ(spGlobalData.clrBtnShadow, mem.Pixel(5, 19));
    EXPECT_EQ(RGB(5, 6, 7), mem.Pixel(5, 0));  // floating: no etched top line
}

// Each tab is 59 pixels wide in a 60-pixel slot, so columns 59 and 119 fall just outside tabs 0
// and 1, where a separator can appear. The check shows that tab 0 gets a separator and tab 1, next
// to active tab 2, does not.
TEST(VisualManagerDrawing, XPTabSeparatorsSkipTheTabBeforeTheActiveOne) {
    CSPVisualManagerXP xp(TRUE);
    FakeTabs tabs;
    tabs.info = SPClientHooks::GetTabInfo(NULL, 0);
    tabs.info.iActiveTab = 2;
    tabs.info.nLocation = 0;
    tabs.info.strLabel = "Tab";
    MemoryDC mem(200, 30);
    const COLORREF bg = RGB(5, 6, 7);
    mem.Fill(CRect(0, 0, 200, 30), bg);
    // Only the last call, for index 2, passes TRUE, which matches iActiveTab.
    for (int i = 0; i < 3; i++) xp.OnDrawTab(&mem.dc, CRect(i * 60, 5, i * 60 + 59, 25), i, i == 2, tabs.AsTabWnd());
    EXPECT_EQ(spGlobalData.clrBtnShadow, mem.Pixel(59, 15));  // after tab 0
    EXPECT_EQ(bg, mem.Pixel(119, 15));                        // tab 1 stands before the active tab
    EXPECT_EQ(spGlobalData.clrBtnFace, mem.Pixel(150, 6));    // the active tab is filled
}

TEST(VisualManagerDrawing, TasksRestoreTheDCAndCaptionsWithoutNameHaveNoGlyph) {
    // The hooks installed here are cleared again at the end of the test, so later tests do not
    // read these fakes.
    InstallTaskHooks();
    CSPVisualManagerXP xp(TRUE);
    MemoryDC mem(120, 30);
    const COLORREF bg = RGB(5, 6, 7);
    mem.Fill(CRect(0, 0, 120, 30), bg);

    FakeGroup group;
    group.info.rect = CRect(0, 0, 120, 30);
    group.info.bIsSpecial = FALSE;
    group.info.bIsCollapsed = TRUE;
    xp.OnDrawTasksGroupCaption(&mem.dc, group.AsGroup(), TRUE, FALSE, TRUE);
    // 3600 is every pixel of the 120 by 30 DC, so a caption without a name draws neither text nor
    // glyph.
    EXPECT_EQ(3600, mem.Count(CRect(0, 0, 120, 30), bg));  // no name: nothing at all

    group.info.strName = "Group";
    xp.OnDrawTasksGroupCaption(&mem.dc, group.AsGroup(), TRUE, FALSE, TRUE);
    // The 9 by 9 corner square holds 81 pixels. Fewer than 81 background pixels there means the
    // glyph box was drawn.
    EXPECT_LT(mem.Count(CRect(111, 21, 120, 30), bg), 81);  // the glyph box in the corner

    FakeTask task;
    task.info.strName = "Open";
    task.info.nIcon = -1;
    task.info.bIsLink = TRUE;
    task.info.rect = CRect(0, 0, 120, 30);
    // A known font, text colour and background mode are selected first, so the checks below can
    // show that OnDrawTask put each one back.
    CFont font;
    font.CreateStockObject(ANSI_VAR_FONT);
    mem.dc.SelectObject(&font);
    mem.dc.SetTextColor(RGB(1, 1, 1));
    mem.dc.SetBkMode(OPAQUE);
    xp.OnDrawTask(&mem.dc, task.AsTask(), NULL, TRUE, FALSE);
    EXPECT_EQ(font.GetSafeHandle(), ::GetCurrentObject(mem.dc.GetSafeHdc(), OBJ_FONT));
    EXPECT_EQ(RGB(1, 1, 1), mem.dc.GetTextColor());
    EXPECT_EQ(OPAQUE, mem.dc.GetBkMode());
    // The stock system font is selected before Detach, and Detach stops the CFont destructor from
    // deleting the stock font handle.
    mem.dc.SelectStockObject(SYSTEM_FONT);
    font.Detach();
    // Clearing both hook pointers undoes InstallTaskHooks for later tests.
    SPClientHooks::pfnGetTaskInfo = NULL;
    SPClientHooks::pfnGetTasksGroupInfo = NULL;
}

// ---------------------------------------------------------------------------
// Themes

static HMODULE WINAPI NoThemeLibrary(LPCSTR) { return NULL; }

// With the library load forced to fail, the themed manager opens no themes and behaves like the XP
// look. It adds no button border, keeps a menu image margin of 3 and draws the same pixels for a
// highlighted button.
TEST(WinXPVisualManager, FallsBackToTheXPLookWithoutThemes) {
    ManagerReset reset;
    ScriptedSystemCalls calls;
    // Library loads made through this call table return NULL inside the test.
    calls.Set(&AFX_SYSTEM_CALLS::pfnLoadLibrary, NoThemeLibrary);
    {
        CSPWinXPVisualManager themed(TRUE);
        CSPVisualManagerXP xp(TRUE);
        EXPECT_EQ(nullptr, themed.m_hThemeWindow);
        EXPECT_EQ(nullptr, themed.m_hThemeToolBar);
        EXPECT_EQ(CSize(0, 0), themed.GetButtonExtraBorder());
        EXPECT_EQ(3, themed.GetMenuImageMargin());

        CSPToolbarButton button(100, 0);
        MemoryDC a(30, 30), b(30, 30);
        for (MemoryDC* m : {&a, &b}) m->Fill(CRect(0, 0, 30, 30), RGB(5, 6, 7));
        themed.OnFillButtonInterior(&a.dc, &button, CRect(2, 2, 25, 24), 2);
        themed.OnDrawButtonBorder(&a.dc, &button, CRect(2, 2, 25, 24), 2);
        xp.OnFillButtonInterior(&b.dc, &button, CRect(2, 2, 25, 24), 2);
        xp.OnDrawButtonBorder(&b.dc, &button, CRect(2, 2, 25, 24), 2);
        // Every third pixel is compared, 10 by 10 samples, which is enough to catch a different
        // frame or fill.
        for (int y = 0; y < 30; y += 3)
            for (int x = 0; x < 30; x += 3) EXPECT_EQ(b.Pixel(x, y), a.Pixel(x, y)) << x << "," << y;

        // The availability check sees the same failing load and reports FALSE.
        EXPECT_FALSE(CSPWinXPVisualManager::IsWinXPThemeAvailable());
    }
}

TEST(WinXPVisualManager, UsesThemesWhereTheyOpen) {
    ManagerReset reset;
    // The XP class is made the default so the test can show that asking about themes does not swap
    // in a themed manager.
    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPVisualManagerXP));
    CSPVisualManager* pCurrent = CSPVisualManager::GetInstance();
    const BOOL bAvailable = CSPWinXPVisualManager::IsWinXPThemeAvailable();
    // Asking leaves the current manager as it was.
    EXPECT_EQ(pCurrent, CSPVisualManager::s_pInstance);
    EXPECT_EQ(RUNTIME_CLASS(CSPVisualManagerXP), pCurrent->GetRuntimeClass());

    CSPWinXPVisualManager themed(TRUE);
    // The theme window handle exists exactly when themes are reported available, so both answers
    // must agree.
    EXPECT_EQ(bAvailable, themed.m_hThemeWindow != NULL);
    // Without visual styles the themed checks below cannot run, so the test is skipped instead of
    // failed.
    if (!bAvailable) GTEST_SKIP() << "no visual styles on this system";
    EXPECT_EQ(CSize(2, 2), themed.GetButtonExtraBorder());
    EXPECT_FALSE(themed.m_bLook2);
    MemoryDC mem(30, 30);
    // The command list background is filled with the menu colour, and the menu text colour is
    // returned for drawing on it.
    EXPECT_EQ(::GetSysColor(COLOR_MENUTEXT), themed.OnFillCommandsListBackground(&mem.dc, CRect(0, 0, 30, 30), TRUE));
    EXPECT_EQ(::GetSysColor(COLOR_MENU), mem.Pixel(10, 10));
}

// Across these four cases the text turns white exactly when some channel of the highlight is 128
// or below. At 129 in every channel it stays.
TEST(VisualManagerDrawing, HighlightTextTurnsWhiteOnlyOnDarkHighlights) {
    CSPVisualManagerXP xp(TRUE);
    CSPToolbarButton button(100, 0);
    MemoryDC mem(20, 20);
    struct {
        COLORREF clrHighlight;
        COLORREF clrTextAfter;
    } cases[] = {
        {RGB(200, 200, 200), RGB(1, 2, 3)},   // light: the text colour stays
        {RGB(129, 129, 129), RGB(1, 2, 3)},
        {RGB(128, 200, 200), RGB(255, 255, 255)},
        {RGB(200, 200, 20), RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        xp.m_clrHighlight = c.clrHighlight;
        mem.dc.SetTextColor(RGB(1, 2, 3));
        xp.OnFillHighlightedArea(&mem.dc, &button, CRect(0, 0, 20, 20), NULL);
        // The COLORREF prints as a number, enough to tell the cases apart.
        EXPECT_EQ(c.clrTextAfter, mem.dc.GetTextColor()) << c.clrHighlight;
    }
    // A disabled button is not highlighted: its area gets the menu light colour and its text the
    // grayed colour.
    button.m_nStyle = TBBS_DISABLED;
    xp.OnFillHighlightedArea(&mem.dc, &button, CRect(0, 0, 20, 20), NULL);
    EXPECT_EQ(spGlobalData.clrGrayedText, mem.dc.GetTextColor());
    EXPECT_EQ(xp.m_clrMenuLight, mem.Pixel(10, 10));
}

TEST(VisualManagerDrawing, NarrowTabsShowNeitherImageNorLabel) {
    CSPVisualManagerXP xp(TRUE);
    FakeTabs tabs;
    tabs.info = SPClientHooks::GetTabInfo(NULL, 0);
    tabs.info.iActiveTab = 0;
    tabs.info.strLabel = "WWWW";
    tabs.info.iImage = 0;
    tabs.info.sizeImage = CSize(16, 16);
    const COLORREF bg = RGB(5, 6, 7);
    MemoryDC mem(60, 30);
    mem.Fill(CRect(0, 0, 60, 30), bg);
    xp.OnDrawTab(&mem.dc, CRect(10, 5, 29, 25), 1, FALSE, tabs.AsTabWnd());  // 19 < 16 + 4
    // Nothing is drawn in a tab too narrow for the image: all 19*20 = 380 pixels stay background.
    EXPECT_EQ(19 * 20, mem.Count(CRect(10, 5, 29, 25), bg));
    // Without an image the label starts 8 pixels in.
    tabs.info.iImage = -1;
    // The tab is now 49 pixels wide. Columns 10 to 17 (8*20 = 160 pixels) must stay empty, and
    // text must show somewhere in columns 18 to 39.
    xp.OnDrawTab(&mem.dc, CRect(10, 5, 59, 25), 1, FALSE, tabs.AsTabWnd());
    EXPECT_EQ(8 * 20, mem.Count(CRect(10, 5, 18, 25), bg));
    EXPECT_LT(mem.Count(CRect(18, 5, 40, 25), bg), 22 * 20);
}

TEST(VisualManagerDrawing, OnlyDockingPanesShowATitleInTheGripper) {
    CSPVisualManagerXP xp(TRUE);
    FakeBar pane("CSPDockingControlBar"), toolbar("CSPToolBar");
    // The pane is given a real window titled "Contents" so it has a title to draw. The test stops
    // if the window cannot be created.
    ASSERT_TRUE(pane.Attach(::CreateWindowExA(0, "STATIC", "Contents", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL)));
    const CRect rect(0, 0, 200, 20);
    for (FakeBar* pBar : {&toolbar, &pane}) {
        MemoryDC mem(200, 20);
        mem.Fill(rect, RGB(5, 6, 7));
        xp.OnDrawBarGripper(&mem.dc, rect, FALSE, pBar->AsBar());
        // Text-coloured pixels show whether a title was drawn in the gripper.
        const int nText = mem.Count(rect, spGlobalData.clrBtnText);
        if (pBar == &pane) {
            EXPECT_GT(nText, 20);
            EXPECT_GT(mem.Count(rect, spGlobalData.clrBtnFace), 20);  // drawn opaque
        } else {
            EXPECT_EQ(0, nText);
        }
    }
    ::DestroyWindow(pane.Detach());
}

// With FALSE last, the call draws nothing over the 40*40 = 1600 pixels. With TRUE last, only the
// top row of the 30-wide rectangle changes: 30 highlight pixels, columns 0 to 29, and 1570
// background pixels elsewhere.
TEST(WinXPVisualManager, TaskAreaBorderAndPushedCaptionButtons) {
    CSPWinXPVisualManager themed(TRUE);
    const COLORREF bg = RGB(5, 6, 7);
    MemoryDC mem(40, 40);
    mem.Fill(CRect(0, 0, 40, 40), bg);
    themed.OnDrawTasksGroupAreaBorder(&mem.dc, CRect(0, 0, 40, 40), TRUE, FALSE);
    EXPECT_EQ(1600, mem.Count(CRect(0, 0, 40, 40), bg));
    themed.OnDrawTasksGroupAreaBorder(&mem.dc, CRect(0, 0, 30, 40), TRUE, TRUE);
    EXPECT_EQ(30, mem.Count(CRect(0, 0, 40, 1), spGlobalData.clrHilite));  // (30, 0) itself is left out
    EXPECT_EQ(bg, mem.Pixel(30, 0));
    EXPECT_EQ(1600 - 30, mem.Count(CRect(0, 0, 40, 40), bg));

    // A pushed button without the mouse over it looks like a normal one.
    struct FakeButton : CObject, ISPVisualCaptionButton {
        // m_info is the only data the fake carries; GetVisualInfo hands it out whole.
        SPCaptionButtonInfo m_info;
        void GetVisualInfo(SPCaptionButtonInfo& info) const override { info = m_info; }
    } button;
    // The fake is passed where a caption button is expected, cast through its CObject base.
    CSPCaptionButton* pButton = reinterpret_cast<CSPCaptionButton*>(static_cast<CObject*>(&button));
    SPCaptionButtonInfo& s_info = button.m_info;
    // The same info is used for both drawings, with only bPushed changed between them.
    s_info = SPCaptionButtonInfo{CPoint(2, 2), FALSE, HTCLOSE, FALSE, FALSE};
    MemoryDC normal(40, 40), pushed(40, 40);
    themed.OnDrawCaptionButton(&normal.dc, pButton, FALSE, FALSE, FALSE, FALSE);
    s_info.bPushed = TRUE;
    themed.OnDrawCaptionButton(&pushed.dc, pButton, FALSE, FALSE, FALSE, FALSE);
    int nDifferent = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++) nDifferent += normal.Pixel(x, y) != pushed.Pixel(x, y);
    // All 1600 pixels must match, so a pushed button with FALSE for every flag looks no different.
    EXPECT_EQ(0, nDifferent);
}

// The library clean-up deletes a manager the library made, not one the
// application made.
TEST(VisualManagerInstance, CleanUpDeletesOnlyAutoDeleteManagers) {
    ManagerReset reset;
    // A manager the application makes with new is not auto-deleted, so clean-up must leave it
    // current.
    CSPVisualManager* pApp = new CSPVisualManagerXP;
    SPCleanUpGlobals();
    EXPECT_EQ(pApp, CSPVisualManager::s_pInstance);
    delete pApp;
    // This one is made by GetInstance and so is auto-deleted; clean-up must delete it and empty
    // the slot.
    CSPVisualManager::GetInstance();
    SPCleanUpGlobals();
    EXPECT_EQ(nullptr, CSPVisualManager::s_pInstance);
    // Clean-up also releases the shared regular font.
    EXPECT_EQ(nullptr, spGlobalData.fontRegular.GetSafeHandle());
    // Build the shared resources again for the tests after this one.
    spGlobalData.UpdateSysColors();
    spGlobalData.UpdateFonts();
}

// A task draws its icon at the top-left corner; without one its name still
// starts after the icon column.
TEST(VisualManagerDrawing, TaskTextStartsAfterTheIconColumn) {
    InstallTaskHooks();
    CImageList icons;
    // The image list holds one 16 by 16 image, filled solid red below so it is easy to find in the
    // DC.
    ASSERT_TRUE(icons.Create(16, 16, ILC_COLOR24, 1, 1));
    CBitmap bmp;
    ASSERT_TRUE(bmp.Attach(::CreateBitmap(16, 16, 1, 32, NULL)));
    {
        CDC dc;
        // The bitmap is filled through a temporary DC. The previous bitmap is reselected before
        // the DC is deleted, so the bitmap is no longer selected when it is added.
        dc.Attach(::CreateCompatibleDC(NULL));
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), bmp.GetSafeHandle());
        dc.FillSolidRect(CRect(0, 0, 16, 16), RGB(250, 0, 0));
        ::SelectObject(dc.GetSafeHdc(), hOld);
        ::DeleteDC(dc.Detach());
    }
    // The first image added gets index 0, which is the nIcon used below.
    ASSERT_EQ(0, icons.Add(&bmp, (CBitmap*)NULL));

    CSPVisualManagerXP xp(TRUE);
    FakeTask task;
    task.info.strName = "WWW";
    task.info.bIsLink = FALSE;
    task.info.rect = CRect(0, 0, 100, 20);
    const COLORREF bg = RGB(5, 6, 7);
    // Index 0 draws the red icon. Index -1 draws none but must leave the same column free.
    for (int nIcon : {0, -1}) {
        task.info.nIcon = nIcon;
        MemoryDC mem(100, 20);
        mem.Fill(CRect(0, 0, 100, 20), bg);
        mem.dc.SetTextColor(RGB(0, 0, 0));
        xp.OnDrawTask(&mem.dc, task.AsTask(), &icons, FALSE, FALSE);
        // (8,8) lies inside the 16 by 16 icon at the top-left corner.
        EXPECT_EQ(nIcon == 0 ? RGB(250, 0, 0) : bg, mem.Pixel(8, 8)) << nIcon;
        // Columns 16 to 20 are the 5-pixel gap: 5*20 = 100 pixels stay background in both cases.
        EXPECT_EQ(20 * 5, mem.Count(CRect(16, 0, 21, 20), bg)) << nIcon;  // the gap of 5
        // Fewer than 19*20 background pixels in columns 21 to 39 means the name was drawn there.
        EXPECT_LT(mem.Count(CRect(21, 0, 40, 20), bg), 19 * 20) << nIcon;  // then the name
    }
    SPClientHooks::pfnGetTaskInfo = NULL;
    SPClientHooks::pfnGetTasksGroupInfo = NULL;
}

// Without the glyph font the classic caption buttons of a maximised
// document and the status bar's grip are the library's own drawing, not
// the letters that font would turn into glyphs.
TEST(VisualManagerDrawing, GlyphsWithoutTheGlyphFont) {
    // 0 selects the case under test. The call at the end passes -1 so later tests do not run with
    // this setting.
    CSPMenuImages::SetGlyphFontAvailable(0);
    CSPVisualManager base(TRUE);
    const CRect rectButton(0, 0, 16, 14);
    const struct {
        UINT uiCommand;
        int iGlyph;
    } cases[] = {{SC_MINIMIZE, CSPMenuImages::IdMinimize},
                 {SC_RESTORE, CSPMenuImages::IdRestore},
                 {SC_CLOSE, CSPMenuImages::IdClose}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uiCommand);
        // Each glyph is checked plain, pressed and disabled.
        for (UINT nStyle : {0u, (UINT)TBBS_PRESSED, (UINT)TBBS_DISABLED}) {
            MemoryDC drawn(16, 14), expected(16, 14);
            base.OnDrawMenuSystemButton(&drawn.dc, rectButton, c.uiCommand, nStyle, FALSE);
            CRect rect = rectButton;
            // The expected picture is a system push-button frame, sunken when pressed.
            expected.dc.DrawFrameControl(rect, DFC_BUTTON, DFCS_BUTTONPUSH | ((nStyle & TBBS_PRESSED) ? DFCS_PUSHED : 0));
            const CPoint ptShift = (nStyle & TBBS_PRESSED) ? CPoint(1, 1) : CPoint(0, 0);
            // This centres a 9 by 9 glyph: (16-9)/2 = 3 and (14-9)/2 = 2. Pressing shifts it one
            // pixel down and right, and disabled uses the gray image.
            CSPMenuImages::Draw(&expected.dc, c.iGlyph, CPoint((16 - 9) / 2, (14 - 9) / 2) + ptShift,
                                (nStyle & TBBS_DISABLED) ? CSPMenuImages::ImageGray : CSPMenuImages::ImageBlack);
            int nDiffer = 0;
            for (int y = 0; y < 14; y++)
                for (int x = 0; x < 16; x++)
                    if (drawn.Pixel(x, y) != expected.Pixel(x, y)) nDiffer++;
            // All 16*14 = 224 pixels must match the hand-built picture.
            EXPECT_EQ(0, nDiffer) << nStyle;
        }
    }
    // The grip: strokes in the corner, shadow and highlight.
    MemoryDC mem(16, 16);
    mem.Fill(CRect(0, 0, 16, 16), RGB(5, 6, 7));
    // The grip must put more than 6 shadow pixels in the bottom-right 8 by 8 quarter, some
    // highlight pixels anywhere, and no shadow in the top-left 6 by 6 corner.
    base.OnDrawStatusBarSizeBox(&mem.dc, NULL, CRect(0, 0, 16, 16));
    EXPECT_GT(mem.Count(CRect(8, 8, 16, 16), spGlobalData.clrBtnShadow), 6);
    EXPECT_GT(mem.Count(CRect(0, 0, 16, 16), spGlobalData.clrBtnHilite), 3);
    EXPECT_EQ(0, mem.Count(CRect(0, 0, 6, 6), spGlobalData.clrBtnShadow)) << "only the corner";
    // The glyph font setting is global, so it is set back before the test ends.
    CSPMenuImages::SetGlyphFontAvailable(-1);
}
