// Property items: value texts by type, parsing edited texts back, the
// editors items make, and the kinds' buttons.
#include "test_support.h"
#include "SPPropList.h"
#include "SPMaskEdit.h"
#include "ScriptedFolderBrowser.h"
#include "ScriptedSystemCalls.h"
#include <gtest/gtest.h>

namespace {

VARIANT Var(VARTYPE vt) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = vt;
    return v;
}
VARIANT VarI2(SHORT n) { VARIANT v = Var(VT_I2); v.iVal = n; return v; }
VARIANT VarI4(LONG n) { VARIANT v = Var(VT_I4); v.lVal = n; return v; }
VARIANT VarR4(float f) { VARIANT v = Var(VT_R4); v.fltVal = f; return v; }
VARIANT VarR8(double d) { VARIANT v = Var(VT_R8); v.dblVal = d; return v; }
VARIANT VarBool(bool b) { VARIANT v = Var(VT_BOOL); v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE; return v; }

// A list in a visible host window.
struct ListFixture : public ::testing::Test {
    CHostWnd host;
    CSPPropList list;
    void SetUp() override {
        ASSERT_TRUE(host.CreateHost(400, 300));
        // The control id 77 given here comes back as the wParam of every change notice the host
        // records.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 400, 300), &host, 77));
    }
    // Returns the same pointer it was given, so a test can create, register and keep an item in
    // one expression; a negative index from AddProperty fails the test.
    CSPProp* Add(CSPProp* p) {
        EXPECT_GE(list.AddProperty(p), 0);
        return p;
    }
};

TEST(PropTest, ValueTextByType) {
    // SPStringToVariant gives bstr a BSTR; the Case array copies the VARIANT struct bit for bit,
    // so every copy shares that one string, which is cleared once after the loop rather than per
    // case.
    VARIANT bstr;
    SPStringToVariant(_T("hello world"), bstr);
    VARIANT date = Var(VT_DATE);
    date.date = 1.0;
    VARIANT ui1 = Var(VT_UI1);
    ui1.bVal = 7;
    // Whole numbers are shown in decimal and both float types with six decimals; types the
    // formatter does not handle (date, unsigned byte, empty) all show the same error text.
    struct Case {
        VARIANT value;
        const char* text;
    } cases[] = {
        {VarI2(-12), "-12"},
        {VarI4(2000000000), "2000000000"},
        {VarR4(1.5f), "1.500000"},
        {VarR8(-2.25), "-2.250000"},
        {bstr, "hello world"},
        {VarBool(true), "True"},
        {VarBool(false), "False"},
        {date, "*** error ***"},
        {ui1, "*** error ***"},
        {Var(VT_EMPTY), "*** error ***"},
    };
    for (Case& c : cases) {
        // Each case builds a fresh stack item from the case's value and compares only the text it
        // formats.
        CSPProp prop(_T("p"), c.value);
        EXPECT_EQ(std::string(prop.FormatProperty()), c.text) << "vt " << c.value.vt;
    }
    ::VariantClear(&bstr);

    // The one-argument constructor makes a group, whose value text is empty.
    CSPProp group(_T("Group"));
    EXPECT_TRUE(group.IsGroup());
    EXPECT_EQ(std::string(group.FormatProperty()), "");
}

TEST(PropTest, BooleanItemHasTheTwoLabelsAsDropDownAndNoTyping) {
    CSPProp prop(_T("b"), VarBool(true));
    // A boolean item allows no typing, carries PROP_HAS_LIST and a drop-down button, and offers
    // the two labels in the order True, then False.
    EXPECT_FALSE(prop.IsAllowEdit());
    EXPECT_EQ(prop.GetFlags() & CSPProp::PROP_HAS_LIST, (DWORD)CSPProp::PROP_HAS_LIST);
    EXPECT_TRUE(prop.HasButton());
    ASSERT_EQ(prop.GetOptionCount(), 2);
    EXPECT_EQ(std::string(prop.GetOption(0)), "True");
    EXPECT_EQ(std::string(prop.GetOption(1)), "False");
    // the caller's own options replace the labels
    CSPProp own(_T("o"), VarBool(false));
    // Options added by the caller take the place of the two built-in labels, so the count stays 2.
    own.AddOption(_T("On"));
    own.AddOption(_T("Off"));
    ASSERT_EQ(own.GetOptionCount(), 2);
    EXPECT_EQ(std::string(own.GetOption(0)), "On");
    CSPProp number(_T("n"), VarI4(1));
    // A number is the contrast: it can be typed into and has no button.
    EXPECT_TRUE(number.IsAllowEdit());
    EXPECT_FALSE(number.HasButton());
}

TEST(PropTest, RuntimeClassesCreateTheKinds) {
    for (const char* name : {"CSPProp", "CSPColorProp", "CSPFileProp", "CSPFontProp"}) {
        // CreateObject by class name succeeds only for classes registered for dynamic creation;
        // each kind must report its own name yet still be a CSPProp.
        CObject* pObj = CRuntimeClass::CreateObject(name);
        ASSERT_NE(pObj, nullptr) << name;
        EXPECT_STREQ(pObj->GetRuntimeClass()->m_lpszClassName, name);
        EXPECT_TRUE(pObj->IsKindOf(RUNTIME_CLASS(CSPProp)));
        delete pObj;
    }
}

TEST(PropTest, ColorTextIsSixHexDigits) {
    // RGB(0x12,0x34,0x56) is the COLORREF 0x00563412 with red in the low byte; the text is that
    // value as six hex digits, so it reads 563412, blue first.
    CSPColorProp prop(_T("c"), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(std::string(prop.FormatProperty()), "563412");
    EXPECT_TRUE(prop.HasButton());
}

TEST(PropTest, SubItemsBelongToOneParent) {
    CSPProp* pGroup = new CSPProp(_T("g"));
    // The fifth constructor argument, 5, is the item data that FindSubItemByData matches below.
    CSPProp* pChild = new CSPProp(_T("c"), VarI4(1), NULL, 5);
    EXPECT_TRUE(pGroup->AddSubItem(pChild));
    EXPECT_FALSE(pGroup->AddSubItem(pChild));   // already a sub-item
    EXPECT_FALSE(pChild->AddSubItem(pGroup));   // would make a cycle
    EXPECT_EQ(pGroup->FindSubItemByData(5), pChild);
    delete pGroup;  // deletes the child
}

// Typed text back into the value: only whole numbers of the type's range.
typedef ListFixture ParseTest;
TEST_F(ParseTest, EditedTextIsTakenOnlyWhenItIsAValueOfTheType) {
    // Refusals: 70000 is above SHORT's 32767, 2147483648 is one above LONG's maximum, 1e39 is
    // above float's largest value of about 3.4e38, and nan and trailing letters are not numbers.
    // Spaces around " 42 " are trimmed, "1" counts as True, and a refused text leaves the old
    // value, shown in its type's format.
    struct Case {
        VARIANT value;
        const char* typed;
        bool ok;
        const char* shown;  // the value text afterwards
    } cases[] = {
        {VarI2(1), "123", true, "123"},
        {VarI2(1), "-32768", true, "-32768"},
        {VarI2(1), "70000", false, "1"},       // not 4464
        {VarI2(1), "12abc", false, "1"},
        {VarI2(1), "", false, "1"},
        {VarI4(1), "-2147483648", true, "-2147483648"},
        {VarI4(1), "2147483648", false, "1"},
        {VarI4(1), " 42 ", true, "42"},
        {VarR4(1), "2.5", true, "2.500000"},
        {VarR4(1), "1e39", false, "1.000000"},
        {VarR4(1), "abc", false, "1.000000"},
        {VarR8(1), "1e10", true, "10000000000.000000"},
        {VarR8(1), "nan", false, "1.000000"},
        {VarR8(1), "x", false, "1.000000"},
        {VarBool(true), "False", true, "False"},
        {VarBool(false), "True", true, "True"},
        {VarBool(false), "1", true, "True"},
    };
    for (Case& c : cases) {
        // A fresh item per case, so one case's refused text cannot affect the next.
        CSPProp* p = Add(new CSPProp(_T("item"), c.value));
        ASSERT_TRUE(list.EditItem(p));
        ASSERT_NE(p->GetInPlaceWnd(), nullptr);
        // Replacing the editor's text stands for the user's typing; EndEditItem(TRUE) then tries
        // to commit it.
        p->GetInPlaceWnd()->SetWindowText(c.typed);
        EXPECT_EQ(list.EndEditItem(TRUE) != FALSE, c.ok) << c.typed;
        EXPECT_EQ(p->IsInPlaceEditing() != FALSE, !c.ok) << c.typed;  // a failed edit stays open
        EXPECT_EQ(std::string(p->FormatProperty()), c.shown) << c.typed;
        // Cancelling closes an editor left open by a refused case; RemoveAll then empties the list
        // for the next case's item.
        list.EndEditItem(FALSE);
        list.RemoveAll();
    }
}

TEST_F(ParseTest, ChangeIsReportedOnceAndOnlyWhenTheValueChanged) {
    CSPProp* p = Add(new CSPProp(_T("n"), VarI4(5)));
    ASSERT_TRUE(list.EditItem(p));
    // Committing the unchanged value 5 succeeds but must not notify the host.
    p->GetInPlaceWnd()->SetWindowText(_T("5"));
    ASSERT_TRUE(list.EndEditItem(TRUE));
    EXPECT_TRUE(host.changes.empty());

    ASSERT_TRUE(list.EditItem(p));
    // A real change gives exactly one notice: wParam is the list's id 77 and lParam the item
    // pointer.
    p->GetInPlaceWnd()->SetWindowText(_T("6"));
    ASSERT_TRUE(list.EndEditItem(TRUE));
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].first, (WPARAM)77);
    EXPECT_EQ(host.changes[0].second, (LPARAM)p);
    EXPECT_EQ(p->GetValue().lVal, 6);
}

TEST_F(ParseTest, EditorsByItem) {
    CSPProp* pPlain = Add(new CSPProp(_T("plain"), VarI4(1)));
    // The mask "DD" with the template "__" makes the item open a CSPMaskEdit instead of a plain
    // edit.
    CSPProp* pMasked = Add(new CSPProp(_T("masked"), VarI4(12), NULL, 0, _T("DD"), _T("__"), NULL));
    // A disabled item still gets an editor, but a read-only one.
    CSPProp* pOff = Add(new CSPProp(_T("disabled"), VarI4(3)));
    pOff->Enable(FALSE);
    CSPProp* pGroup = Add(new CSPProp(_T("group")));
    VARIANT date = Var(VT_DATE);
    // A date item gets no editor, yet EditItem returns TRUE; a group, by contrast, returns FALSE.
    CSPProp* pDate = Add(new CSPProp(_T("date"), date));

    ASSERT_TRUE(list.EditItem(pPlain));
    CWnd* pEdit = pPlain->GetInPlaceWnd();
    ASSERT_NE(pEdit, nullptr);
    // The plain editor carries control id 3, is writable and scrolls sideways for long text.
    EXPECT_EQ(pEdit->GetDlgCtrlID(), 3);
    EXPECT_FALSE(pEdit->GetStyle() & ES_READONLY);
    EXPECT_TRUE(pEdit->GetStyle() & ES_AUTOHSCROLL);
    // the value column less 2 px at top and bottom, 5 px right of the divider
    CRect rectEdit;
    pEdit->GetWindowRect(rectEdit);
    list.ScreenToClient(rectEdit);
    EXPECT_EQ(rectEdit.left, list.GetListRect().left + list.GetNameColumnWidth() + 5);
    EXPECT_EQ(rectEdit.top, pPlain->GetRect().top + 2);
    EXPECT_EQ(rectEdit.bottom, pPlain->GetRect().bottom - 2);

    ASSERT_TRUE(list.EditItem(pMasked));
    EXPECT_NE(DYNAMIC_DOWNCAST(CSPMaskEdit, pMasked->GetInPlaceWnd()), nullptr);

    ASSERT_TRUE(list.EditItem(pOff));
    ASSERT_NE(pOff->GetInPlaceWnd(), nullptr);
    EXPECT_TRUE(pOff->GetInPlaceWnd()->GetStyle() & ES_READONLY);

    EXPECT_FALSE(list.EditItem(pGroup));
    EXPECT_EQ(pGroup->GetInPlaceWnd(), nullptr);
    EXPECT_TRUE(list.EditItem(pDate));  // the list's answer; the item made no editor
    EXPECT_EQ(pDate->GetInPlaceWnd(), nullptr);
}

TEST_F(ParseTest, BooleanShowsListLabelsAndDoubleClickToggles) {
    CSPProp* p = Add(new CSPProp(_T("flag"), VarBool(true)));
    // The labels are changed only after the item was added, yet its text follows them, so the
    // labels are looked up from the list at format time.
    list.SetBoolLabels(_T("Yes"), _T("No"));  // after the item joined the list
    EXPECT_EQ(std::string(p->FormatProperty()), "Yes");
    ASSERT_TRUE(list.EditItem(p));
    ASSERT_NE(p->GetComboWnd(), nullptr);
    EXPECT_EQ(p->GetComboWnd()->GetCount(), 2);
    // Each double click flips the value and reports one change, so the two toggles leave two
    // notices.
    EXPECT_TRUE(p->OnDblClick(CPoint(0, 0)));
    EXPECT_EQ(std::string(p->FormatProperty()), "No");
    EXPECT_EQ(p->GetValue().boolVal, VARIANT_FALSE);
    EXPECT_TRUE(p->OnDblClick(CPoint(0, 0)));
    EXPECT_EQ(p->GetValue().boolVal, VARIANT_TRUE);
    EXPECT_EQ(host.changes.size(), 2u);
    // typed characters pick an option
    EXPECT_TRUE(p->PushChar('n'));
    EXPECT_EQ(std::string(p->FormatProperty()), "No");
}

TEST_F(ParseTest, FileAndFontButtonsReportEachChangeOnce) {
    // Arguments: TRUE, the starting path, and the default extension "chm".
    CSPFileProp* pFile = new CSPFileProp(_T("file"), TRUE, _T("C:\\a.chm"), _T("chm"));
    Add(pFile);
    LOGFONT lf = {};
    lstrcpy(lf.lfFaceName, _T("Arial"));
    lf.lfHeight = -12;
    CSPFontProp* pFont = new CSPFontProp(_T("font"), lf);
    Add(pFont);
    // A font item takes no typing; it changes only through its button's dialog.
    EXPECT_FALSE(pFont->IsAllowEdit());

    // Scripts the answer of each common dialog the code opens: the file dialog gets a new path and
    // the font dialog a new height, both answering IDOK; any other dialog is cancelled. nCalls
    // counts the dialogs shown.
    CommonDialogAnswer answer([](CCommonDialog* pDlg) -> INT_PTR {
        if (CFileDialog* pFileDlg = DYNAMIC_DOWNCAST(CFileDialog, pDlg)) {
            // Writes into the dialog's own result buffer, as the user's choice would.
            lstrcpy(pFileDlg->m_ofn.lpstrFile, _T("C:\\books\\b.chm"));
            return IDOK;
        }
        if (CFontDialog* pFontDlg = DYNAMIC_DOWNCAST(CFontDialog, pDlg)) {
            pFontDlg->m_lf.lfHeight = -20;  // same face, another size
            return IDOK;
        }
        return IDCANCEL;
    });
    // The button press acts on the selected item, so the item is selected first.
    list.SetCurSel(pFile);
    ASSERT_TRUE(list.EditItem(pFile));
    list.OnClickButton(CPoint(-1, -1));
    EXPECT_EQ(std::string(pFile->FormatProperty()), "C:\\books\\b.chm");
    EXPECT_EQ(pFile->GetValue().vt, VT_BSTR);
    ASSERT_EQ(host.changes.size(), 1u);  // not once by the item and once more by the list

    list.SetCurSel(pFont);
    ASSERT_TRUE(list.EditItem(pFont));
    list.OnClickButton(CPoint(-1, -1));
    // Only the height changed, from -12 to -20, yet that counts as a change.
    EXPECT_EQ(pFont->GetLogFont()->lfHeight, -20);
    EXPECT_EQ(host.changes.size(), 2u);  // reported although the face name stayed
    EXPECT_EQ(answer.nCalls, 2);
}

TEST_F(ParseTest, FolderModeUsesTheFolderBrowser) {
    // Static because a capture-less lambda is needed to convert to the plain function pointer that
    // pfnSHBrowseForFolder holds, and such a lambda cannot reach a local.
    static std::string strInitial;
    ScriptedSystemCalls calls;
    calls.Set(&AFX_SYSTEM_CALLS::pfnSHBrowseForFolder, [](LPBROWSEINFOA lpbi) -> LPITEMIDLIST {
        strInitial = scripted_shell::AskedSelection(lpbi);
        return scripted_shell::FolderItem("C:\\");
    });
    // Built from a CString alone, the item works in folder mode and opens the folder browser
    // instead of a file dialog.
    CSPFileProp* p = new CSPFileProp(_T("folder"), CString(_T("C:\\in")));
    Add(p);
    list.SetCurSel(p);
    // No editor is opened here; the button acts on the selection alone.
    list.OnClickButton(CPoint(-1, -1));
    EXPECT_EQ(strInitial, "C:\\in");
    EXPECT_EQ(std::string(p->FormatProperty()), "C:\\");
    EXPECT_EQ(host.changes.size(), 1u);
}

TEST_F(ParseTest, ColorTextIsReadBackAsHex) {
    CSPColorProp* p = new CSPColorProp(_T("c"), RGB(1, 2, 3));
    Add(p);
    // The text is the COLORREF value in hex: "zz" is not hex and "1000000" is 0x1000000, one above
    // 0xFFFFFF, so both leave the earlier 0xff0000. Spaces around " 0a " are trimmed, giving 0x0a.
    struct Case {
        const char* typed;
        bool ok;
        COLORREF color;
    } cases[] = {{"ff0000", true, 0xff0000}, {"zz", false, 0xff0000}, {"1000000", false, 0xff0000}, {" 0a ", true, 0x0a}};
    for (const Case& c : cases) {
        ASSERT_TRUE(list.EditItem(p));
        p->GetInPlaceWnd()->SetWindowText(c.typed);
        EXPECT_EQ(list.EndEditItem(TRUE) != FALSE, c.ok) << c.typed;
        EXPECT_EQ(p->GetColor(), c.color) << c.typed;
        list.EndEditItem(FALSE);
    }
    // the popup's answer through the list
    list.SetCurSel(p);
    // The colour popup's choice goes to the selected item; this makes the third notice, after the
    // commits of ff0000 and 0a.
    list.OnSelectColor(RGB(9, 9, 9));
    EXPECT_EQ(p->GetColor(), RGB(9, 9, 9));
    EXPECT_EQ(host.changes.size(), 3u);
}

}  // namespace
