// The button object: measuring, editable ranges, its record and drag data.
#include "toolbar_support.h"

#include "MemoryDC.h"
#include "SPColorMenuButton.h"
#include "SPCommandManager.h"
#include "SPCustomizeButton.h"
#include "SPGlobalData.h"
#include "SPMenuImages.h"
#include "SPToolbarComboBoxButton.h"
#include "SPToolbarEditBoxButton.h"
#include "SPToolbarMenuButton.h"
#include "SPVisualManager.h"

using namespace tbtest;

namespace {

class ToolbarButtonTest : public ::testing::Test {
protected:
    void SetUp() override { SPGetCommandManager()->ClearAllCmdImages(); }
    void TearDown() override { SPGetCommandManager()->ClearAllCmdImages(); }
};

// Drag data of a class and raw record bytes, as another program might send.
HGLOBAL DragDataOf(const CRuntimeClass* pClass, const void* pRecord, UINT cbRecord) {
    CSharedFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteClass(pClass);
    ar.Write(pRecord, cbRecord);
    ar.Close();
    return file.Detach();
}

}  // namespace

TEST_F(ToolbarButtonTest, SeparatorsAndTextsAreMeasured) {
    MemoryDC mem(50, 50);
    CFont* pOld = mem.dc.SelectObject(&spGlobalData.fontRegular);
    CSPToolbarButton separator;
    separator.m_nStyle = TBBS_SEPARATOR;
    separator.SetImage(0);
    EXPECT_EQ(CSize(8, 22), CSize(separator.OnCalculateSize(&mem.dc, CSize(23, 22), TRUE)));
    EXPECT_EQ(CSize(23, 8), CSize(separator.OnCalculateSize(&mem.dc, CSize(23, 22), FALSE)));
    separator.SetImage(12);
    EXPECT_EQ(12, separator.OnCalculateSize(&mem.dc, CSize(23, 22), TRUE).cx);

    // "&&" is one literal ampersand, a lone "&" marks the mnemonic.
    EXPECT_EQ(CString("Save & Close"), CSPToolbarButton::StripMnemonics("&Save && Close"));
    CSPToolbarButton text(ID_SAVE, 3, "&Save && Close");
    text.m_bText = TRUE;
    const int nExtent = mem.dc.GetTextExtent("Save & Close").cx;
    EXPECT_EQ(23 + nExtent + 9, text.OnCalculateSize(&mem.dc, CSize(23, 22), TRUE).cx);
    EXPECT_EQ(22 + nExtent + 9, text.OnCalculateSize(&mem.dc, CSize(23, 22), FALSE).cy);
    mem.dc.SelectObject(pOld);
}

TEST_F(ToolbarButtonTest, ImageComesFromTheCommandManager) {
    SPGetCommandManager()->SetCmdImage(ID_OPEN, 4, FALSE);
    CSPToolbarButton known(ID_OPEN, -1);
    EXPECT_EQ(4, known.GetImage());
    EXPECT_TRUE(known.m_bImage);
    CSPToolbarButton unknown(ID_PRINT, -1);
    EXPECT_LT(unknown.GetImage(), 0);
    EXPECT_FALSE(unknown.m_bImage);
    EXPECT_TRUE(unknown.m_bText);
    // A locked button keeps its image to itself.
    CSPToolbarButton locked(ID_SAVE, 7, NULL, FALSE, TRUE);
    EXPECT_EQ(-1, SPGetCommandManager()->GetCmdImage(ID_SAVE, FALSE));
}

TEST_F(ToolbarButtonTest, EditableRanges) {
    const struct {
        UINT id;
        BOOL editable;
    } cases[] = {{0xE110, FALSE}, {0xE11F, FALSE}, {0xE120, TRUE},  {0xF000, FALSE}, {0xF1EF, FALSE},
                 {0xF1F0, TRUE},  {0xE210, FALSE}, {0xFF00, FALSE}, {0x80000000, TRUE}, {ID_OPEN, TRUE}};
    for (const auto& c : cases) {
        CSPToolbarButton button(c.id, 0, NULL, FALSE, TRUE);
        EXPECT_EQ(c.editable, button.IsEditable()) << std::hex << c.id;
    }
    CList<UINT, UINT> protectedIds;
    protectedIds.AddTail(ID_OPEN);
    CSPToolbarButton::SetProtectedCommands(protectedIds);
    EXPECT_FALSE(CSPToolbarButton(ID_OPEN, 0, NULL, FALSE, TRUE).IsEditable());
    protectedIds.RemoveAll();
    CSPToolbarButton::SetProtectedCommands(protectedIds);
}

TEST_F(ToolbarButtonTest, DragDataRoundTrip) {
    CSPToolbarButton button(ID_SAVE, 5, "&Save");
    button.m_nStyle = TBBS_CHECKBOX | TBBS_CHECKED;
    button.m_bText = TRUE;
    button.m_strTextCustom = "not carried";
    button.SetRect(CRect(1, 2, 3, 4));
    HGLOBAL hData = button.PrepareDragData();
    ASSERT_TRUE(hData != NULL);
    std::unique_ptr<CSPToolbarButton> copy(CSPToolbarButton::CreateFromDragData(hData));
    ::GlobalFree(hData);
    ASSERT_TRUE(copy != NULL);
    EXPECT_EQ(RUNTIME_CLASS(CSPToolbarButton), copy->GetRuntimeClass());
    EXPECT_EQ((UINT)ID_SAVE, copy->m_nID);
    EXPECT_EQ((UINT)(TBBS_CHECKBOX | TBBS_CHECKED), copy->m_nStyle);
    EXPECT_EQ(5, copy->GetImage());
    EXPECT_EQ(CString("&Save"), copy->m_strText);
    EXPECT_TRUE(copy->m_bText);
    EXPECT_TRUE(copy->m_bImage);
    EXPECT_TRUE(copy->m_strTextCustom.IsEmpty());
    EXPECT_TRUE(copy->Rect().IsRectNull());

    // A derived kind comes back as that kind.
    CSPToolbarMenuButton menuButton;
    hData = menuButton.PrepareDragData();
    std::unique_ptr<CSPToolbarButton> menuCopy(CSPToolbarButton::CreateFromDragData(hData));
    ::GlobalFree(hData);
    ASSERT_TRUE(menuCopy != NULL);
    EXPECT_TRUE(menuCopy->IsKindOf(RUNTIME_CLASS(CSPToolbarMenuButton)));
}

TEST_F(ToolbarButtonTest, BadDragDataGivesNoButton) {
    EXPECT_EQ(NULL, CSPToolbarButton::CreateFromDragData(NULL));

    // Cut short inside the record.
    CSPToolbarButton button(ID_SAVE, 5, "Save");
    HGLOBAL hData = button.PrepareDragData();
    ASSERT_TRUE(hData != NULL);
    CMemFile whole;
    {
        BYTE* p = (BYTE*)::GlobalLock(hData);
        whole.Write(p, (UINT)::GlobalSize(hData));
        ::GlobalUnlock(hData);
    }
    ::GlobalFree(hData);
    BYTE* pWhole = whole.Detach();
    // The record is 55 bytes: class tag 22, then id, style, image, text, flags.
    for (DWORD cb : {(DWORD)1, (DWORD)6, (DWORD)30, (DWORD)50}) {
        HGLOBAL hShort = ::GlobalAlloc(GMEM_MOVEABLE, cb);
        memcpy(::GlobalLock(hShort), pWhole, cb);
        ::GlobalUnlock(hShort);
        EXPECT_EQ(NULL, CSPToolbarButton::CreateFromDragData(hShort)) << cb;
        ::GlobalFree(hShort);
    }
    free(pWhole);

    // A class that is no button (a toolbar would be a window), and a name
    // that this program does not know.
    const DWORD record[8] = {ID_SAVE, 0, 0, 0, 0, 0, 0, 1};
    HGLOBAL hBar = DragDataOf(RUNTIME_CLASS(CSPToolBar), record, sizeof(record));
    EXPECT_EQ(NULL, CSPToolbarButton::CreateFromDragData(hBar));
    ::GlobalFree(hBar);
    const BYTE foreign[] = {0xFF, 0xFF, 1, 0, 7, 0, 'C', 'F', 'o', 'r', 'e', 'i', 'g', 0, 0, 0, 0};
    HGLOBAL hForeign = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(foreign));
    memcpy(::GlobalLock(hForeign), foreign, sizeof(foreign));
    ::GlobalUnlock(hForeign);
    EXPECT_EQ(NULL, CSPToolbarButton::CreateFromDragData(hForeign));
    ::GlobalFree(hForeign);
}

// A button that cannot be stored (the customise button) has nothing to
// carry: its drag data is no failure and offers no button.
TEST_F(ToolbarButtonTest, AButtonThatCannotBeStoredCarriesNothing) {
    CCustomizeButton customize;
    ASSERT_FALSE(customize.CanBeStored());
    CSPToolbarButton stored(ID_PRINT, 2, "Print");
    const struct {
        const char* what;
        CSPToolbarButton* pButton;
        bool bOffered;
    } cases[] = {{"storable", &stored, true}, {"not storable", &customize, false}};
    for (const auto& c : cases) {
        COleDataSource source;
        EXPECT_TRUE(c.pButton->PrepareDrag(source)) << c.what;
        COleDataObject data;
        data.Attach(source.GetDataObject(), FALSE);
        std::unique_ptr<CSPToolbarButton> pCopy(CSPToolbarButton::CreateFromOleData(&data));
        EXPECT_EQ(c.bOffered, pCopy != nullptr) << c.what;
    }
}

TEST_F(ToolbarButtonTest, DragDataThroughAnOleDataObject) {
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
    auto offer = [](UINT cf, HGLOBAL hData) {
        ASSERT_TRUE(::OpenClipboard(NULL));
        ::EmptyClipboard();
        ASSERT_TRUE(::SetClipboardData(cf, hData) != NULL);
        ::CloseClipboard();
    };
    auto read = []() {
        IDataObject* pData = NULL;
        EXPECT_EQ(S_OK, ::OleGetClipboard(&pData));
        CSPToolbarButton* pButton = CSPToolbarButton::CreateFromOleData(pData);
        if (pData != NULL) pData->Release();
        return std::unique_ptr<CSPToolbarButton>(pButton);
    };

    CSPToolbarButton button(ID_PRINT, 2, "Print");
    button.m_bText = TRUE;
    offer(CSPToolbarButton::GetClipboardFormat(), button.PrepareDragData());
    std::unique_ptr<CSPToolbarButton> copy = read();
    ASSERT_TRUE(copy != NULL);
    EXPECT_EQ((UINT)ID_PRINT, copy->m_nID);
    EXPECT_EQ(CString("Print"), copy->m_strText);
    EXPECT_EQ(2, copy->GetImage());

    // A data object without button data.
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 2);
    memcpy(::GlobalLock(hText), "x", 2);
    ::GlobalUnlock(hText);
    offer(CF_TEXT, hText);
    EXPECT_TRUE(read() == NULL);
    EXPECT_EQ(NULL, CSPToolbarButton::CreateFromOleData((IDataObject*)NULL));
    ::OleUninitialize();
}

TEST_F(ToolbarButtonTest, ClipboardFormatIsRegisteredOnce) {
    const UINT cf = CSPToolbarButton::GetClipboardFormat();
    EXPECT_NE(0u, cf);
    EXPECT_EQ(cf, CSPToolbarButton::GetClipboardFormat());
    char name[64] = {0};
    ::GetClipboardFormatNameA(cf, name, sizeof(name));
    CString expected;
    expected.Format("SToolbarButton%lx", (long)(LONG_PTR)AfxGetInstanceHandle());
    EXPECT_EQ(expected, CString(name));
}

TEST(ToolbarDropSourceTest, CursorsAndDragDecisions) {
    CSPToolbarDropSource& source = CSPToolBar::m_DropSource;
    EXPECT_TRUE(source.m_bDeleteOnDrop);
    ASSERT_TRUE(source.OnBeginDrag(NULL));
    EXPECT_TRUE(source.m_bDragStarted);
    ASSERT_TRUE(source.m_hcurCopy != NULL);
    ASSERT_TRUE(source.m_hcurMove != NULL);
    ASSERT_TRUE(source.m_hcurDelete != NULL);
    EXPECT_NE(source.m_hcurCopy, source.m_hcurMove);

    const struct {
        DWORD effect;
        HCURSOR cursor;
    } feedback[] = {{DROPEFFECT_COPY, source.m_hcurCopy},
                    {DROPEFFECT_MOVE, source.m_hcurMove},
                    {DROPEFFECT_NONE, source.m_hcurDelete}};
    for (const auto& f : feedback) {
        EXPECT_EQ(S_OK, source.GiveFeedback(f.effect)) << f.effect;
        EXPECT_EQ(f.cursor, ::GetCursor()) << f.effect;
    }

    EXPECT_EQ(DRAGDROP_S_CANCEL, source.QueryContinueDrag(TRUE, MK_LBUTTON));
    EXPECT_EQ(DRAGDROP_S_DROP, source.QueryContinueDrag(FALSE, 0));
    EXPECT_EQ(S_OK, source.QueryContinueDrag(FALSE, MK_LBUTTON | MK_CONTROL));
    EXPECT_EQ((DWORD)(MK_LBUTTON | MK_CONTROL), source.m_dwKeyState);
}

// A line of the customisation commands list as each kind draws it: the
// text after the image cell, a menu's arrow and divider at the right end
// (a colour button counts as a menu), a combo box and an edit box painted
// in the width left, the selected line filled from after the image.
TEST_F(ToolbarButtonTest, CustomizeListLinesOfEachKind) {
    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPVisualManager));
    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW);
    const CRect rectLine(0, 0, 220, 22);
    const int cxCell = CSPToolBar::m_sizeImage.cx + 6;
    HMENU hItems = ::CreatePopupMenu();
    ::AppendMenuA(hItems, MF_STRING, 901, "Inner");

    CSPToolbarButton plain(901, -1, _T("Plain"));
    CSPToolbarMenuButton menu(0, hItems, -1, _T("Menu"));
    CSPToolbarMenuButton command(902, NULL, -1, _T("Command"));
    CSPColorMenuButton colour(903, _T("Colour"));
    CSPToolbarComboBoxButton combo(904, -1);
    combo.m_strText = _T("Combo");
    CSPToolbarEditBoxButton edit(905, -1);
    edit.m_strText = _T("Edit");
    const struct {
        const char* name;
        CSPToolbarButton* pButton;
        bool bArrow;
        bool bField;
    } cases[] = {{"plain", &plain, false, false},   {"menu", &menu, true, false},
                 {"command", &command, false, false}, {"colour", &colour, true, false},
                 {"combo", &combo, false, true},    {"edit", &edit, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDC mem(rectLine.Width(), rectLine.Height());
        mem.Fill(rectLine, RGB(1, 2, 3));
        CFont* pOld = mem.dc.SelectObject(&spGlobalData.fontRegular);
        const int nWidth = c.pButton->OnDrawOnCustomizeList(&mem.dc, rectLine, FALSE);
        mem.dc.SelectObject(pOld);
        EXPECT_GT(nWidth, cxCell) << "image cell and text";
        EXPECT_LT(nWidth, cxCell + 60);
        EXPECT_EQ(0, mem.Count(rectLine, RGB(1, 2, 3))) << "the whole line filled";
        EXPECT_GT(mem.Count(CRect(cxCell, 0, nWidth, 22), spGlobalData.clrBtnText), 5) << "the text";
        const CRect rectEnd(rectLine.right - 16, 0, rectLine.right, 22);
        EXPECT_EQ(c.bField, mem.Count(CRect(nWidth, 0, rectLine.right, 22), clrWindow) > 100) << "the field";
        if (c.bField) continue;  // a field's frame lies where a menu's arrow would
        EXPECT_EQ(c.bArrow, mem.Count(rectEnd, spGlobalData.clrBtnText) > 3) << "the arrow";
        EXPECT_EQ(c.bArrow,
                  mem.Count(CRect(rectLine.right - 20, 0, rectLine.right - 16, 22), spGlobalData.clrBtnShadow) > 3)
            << "the divider";
    }

    // Selected: the line right of the image cell in the selection colour.
    MemoryDC mem(rectLine.Width(), rectLine.Height());
    CFont* pOld = mem.dc.SelectObject(&spGlobalData.fontRegular);
    plain.OnDrawOnCustomizeList(&mem.dc, rectLine, TRUE);
    EXPECT_GT(mem.Count(CRect(cxCell, 0, rectLine.right, 22), ::GetSysColor(COLOR_HIGHLIGHT)), 1000);
    mem.dc.SelectObject(pOld);
    ::DestroyMenu(hItems);
    CSPVisualManager::SetDefaultManager(NULL);
}

// The visual manager's options over a button's image (the library's glyph
// strip; the down arrow, black on magenta): with shadows a highlighted image
// stands one pixel up and left over its shadow and a pressed one stays in
// place; without, a pressed or checked image moves one pixel down and right.
// With fading, an inactive image of a 16-colour strip is drawn faded and an
// active one as it is.
TEST_F(ToolbarButtonTest, ImagesStandOverTheirShadowAndInactiveOnesFade) {
    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPVisualManager));
    CSPVisualManager* pVisual = CSPVisualManager::GetInstance();
    CSPButtonImages images;
    images.SetImageSize(CSize(9, 9));
    ASSERT_TRUE(images.Load(IDB_SP_MENU_IMAGES));
    images.SetTransparentColor(RGB(255, 0, 255));
    CSPToolbarButton button(ID_OPEN, CSPMenuImages::IdArowDown);
    ASSERT_TRUE(button.m_bImage);
    const CRect rect(0, 0, 23, 22);
    // The right end of the arrow's top row, glyph (7, 3), drawn in place at
    // (7, 6) + (7, 3).
    const CPoint ptEnd(14, 9);
    const COLORREF clrInk = RGB(0, 0, 0), clrFaded = RGB(77, 77, 77);
    const struct {
        const char* what;
        BOOL bShadows, bFade;
        UINT nStyle;
        BOOL bHighlight;
        CPoint offset;
        COLORREF clrImage;
    } cases[] = {
        {"plain", FALSE, FALSE, 0, FALSE, CPoint(0, 0), clrInk},
        {"highlighted over its shadow", TRUE, FALSE, 0, TRUE, CPoint(-1, -1), clrInk},
        {"highlighted without shadows", FALSE, FALSE, 0, TRUE, CPoint(0, 0), clrInk},
        {"pressed with shadows", TRUE, FALSE, TBBS_PRESSED, TRUE, CPoint(0, 0), clrInk},
        {"pressed without shadows", FALSE, FALSE, TBBS_PRESSED, TRUE, CPoint(1, 1), clrInk},
        {"checked without shadows", FALSE, FALSE, TBBS_CHECKED, FALSE, CPoint(1, 1), clrInk},
        {"inactive, fading", FALSE, TRUE, 0, FALSE, CPoint(0, 0), clrFaded},
        {"active, fading", FALSE, TRUE, 0, TRUE, CPoint(0, 0), clrInk},
    };
    const BOOL bOldShadows = pVisual->m_bLook2, bOldFade = pVisual->m_bLook4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pVisual->m_bLook2 = c.bShadows;
        pVisual->m_bLook4 = c.bFade;
        button.m_nStyle = c.nStyle;
        MemoryDC mem(rect.Width(), rect.Height());
        mem.Fill(rect, RGB(3, 150, 3));
        CSPDrawState ds;
        ASSERT_TRUE(images.PrepareDraw(ds, CSize(0, 0), c.bFade));
        button.OnDraw(&mem.dc, rect, &images, TRUE, FALSE, c.bHighlight, FALSE, TRUE);
        images.EndDraw(ds);
        const CPoint pt = ptEnd + c.offset;
        EXPECT_EQ(c.clrImage, mem.Pixel(pt.x, pt.y));
        EXPECT_NE(c.clrImage, mem.Pixel(pt.x + 1, pt.y)) << "the arrow ends there";
        if (c.offset == CPoint(-1, -1))
            EXPECT_EQ(spGlobalData.clrBtnShadow, mem.Pixel(ptEnd.x, ptEnd.y)) << "its shadow where it was";
    }
    pVisual->m_bLook2 = bOldShadows;
    pVisual->m_bLook4 = bOldFade;
    CSPVisualManager::SetDefaultManager(NULL);
}

// Turned text (a vertical bar) shows its mnemonic as a line along the side
// its letters stand on, at the working rectangle's left + 3, as long as the
// marked letter: "&File" differs from "File" by that line alone.
TEST_F(ToolbarButtonTest, TurnedTextShowsItsMnemonicLine) {
    CSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CSPVisualManager));
    const CRect rect(0, 0, 23, 90);
    auto draw = [&](LPCTSTR lpszText, MemoryDC& mem) {
        CSPToolbarButton button(ID_OPEN, -1, lpszText);
        button.m_bText = TRUE;
        button.m_bImage = FALSE;
        mem.Fill(rect, RGB(3, 150, 3));
        CFont* pOld = mem.dc.SelectObject(&spGlobalData.fontVert);
        mem.dc.SetBkMode(TRANSPARENT);
        button.OnDraw(&mem.dc, rect, NULL, FALSE, FALSE, FALSE, FALSE, TRUE);
        mem.dc.SelectObject(pOld);
    };
    MemoryDC marked(rect.Width(), rect.Height()), plain(rect.Width(), rect.Height());
    draw("&File", marked);
    draw("File", plain);
    int nOnLine = 0, nElsewhere = 0;
    for (int y = 0; y < rect.Height(); y++)
        for (int x = 0; x < rect.Width(); x++) {
            if (marked.Pixel(x, y) == plain.Pixel(x, y)) continue;
            if (x == 3)
                nOnLine++;
            else
                nElsewhere++;
        }
    EXPECT_EQ(0, nElsewhere);
    CFont* pOld = plain.dc.SelectObject(&spGlobalData.fontVert);
    const int cxF = plain.dc.GetTextExtent("F").cx;
    plain.dc.SelectObject(pOld);
    EXPECT_GE(nOnLine, cxF - 1) << "a line as long as the F";
    EXPECT_LE(nOnLine, cxF);
    CSPVisualManager::SetDefaultManager(NULL);
}
