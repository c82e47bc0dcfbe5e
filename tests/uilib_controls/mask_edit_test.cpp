// Masked edit: values by mask (tables), typing, deleting, pasting, and the
// window-text copy.
#include "SPMaskEdit.h"
#include "test_support.h"
#include <gtest/gtest.h>

namespace {

// the phone template: a parenthesised group of three, a space, three, a
// hyphen and four
const LPCTSTR kPhoneMask = _T("DDDDDDDDDD");
const LPCTSTR kPhoneTemplate = _T("(___) ___-____");

// Each case builds a fresh control, so no value carries over from the case before. A refused value
// leaves the empty template showing, with '_' in each input position. The table shows what each
// class takes: 'd' takes a space and 'D' refuses it, 'A' takes a letter or a digit but not '-',
// 'C' refuses a digit, and '+' takes '+', '-' and a space but not a digit.
TEST(MaskEditValues, SetValueFollowsTheMask) {
    struct Case {
        LPCTSTR lpszMask;
        LPCTSTR lpszTemplate;
        LPCTSTR lpszValid;
        // TRUE gives the value as the ten masked characters only; GetFullValue still shows the
        // literals.
        BOOL bWithoutLiterals;
        LPCTSTR lpszValue;
        BOOL bAccepted;
        LPCTSTR lpszShown;  // the value afterwards
    } cases[] = {
        // a complete value with literals is as long as the template
        {kPhoneMask, kPhoneTemplate, NULL, FALSE, _T("(555) 123-4567"), TRUE, _T("(555) 123-4567")},
        {kPhoneMask, kPhoneTemplate, NULL, FALSE, _T("(555) 1"), TRUE, _T("(555) 1__-____")},
        {kPhoneMask, kPhoneTemplate, NULL, FALSE, _T("(555) 123-45678"), FALSE, _T("(___) ___-____")},
        {kPhoneMask, kPhoneTemplate, NULL, FALSE, _T("(5a5) 123-4567"), FALSE, _T("(___) ___-____")},
        {kPhoneMask, kPhoneTemplate, NULL, FALSE, _T("[555] 123-4567"), FALSE, _T("(___) ___-____")},
        {kPhoneMask, kPhoneTemplate, NULL, FALSE, _T("(5_5) 123-4567"), TRUE, _T("(5_5) 123-4567")},
        {kPhoneMask, kPhoneTemplate, NULL, TRUE, _T("5551234567"), TRUE, _T("(555) 123-4567")},
        {kPhoneMask, kPhoneTemplate, NULL, TRUE, _T("55512345678"), FALSE, _T("(___) ___-____")},
        {kPhoneMask, kPhoneTemplate, _T("0123456789"), FALSE, _T("(555) 123-4567"), TRUE, _T("(555) 123-4567")},
        {kPhoneMask, kPhoneTemplate, _T("01234"), FALSE, _T("(555) 123-4567"), FALSE, _T("(___) ___-____")},
        // mask classes
        {_T("d"), _T("_"), NULL, FALSE, _T(" "), TRUE, _T(" ")},
        {_T("D"), _T("_"), NULL, FALSE, _T(" "), FALSE, _T("_")},
        {_T("AA"), _T("__"), NULL, FALSE, _T("x9"), TRUE, _T("x9")},
        {_T("A"), _T("_"), NULL, FALSE, _T("-"), FALSE, _T("_")},
        {_T("a"), _T("_"), NULL, FALSE, _T(" "), TRUE, _T(" ")},
        {_T("CC"), _T("__"), NULL, FALSE, _T("Ab"), TRUE, _T("Ab")},
        {_T("C"), _T("_"), NULL, FALSE, _T("1"), FALSE, _T("_")},
        {_T("c"), _T("_"), NULL, FALSE, _T(" "), TRUE, _T(" ")},
        {_T("+++"), _T("___"), NULL, FALSE, _T("+- "), TRUE, _T("+- ")},
        {_T("+"), _T("_"), NULL, FALSE, _T("1"), FALSE, _T("_")},
        {_T("x"), _T("_"), NULL, FALSE, _T("1"), FALSE, _T("_")},
    };
    // A short value is padded with the placeholder, a long one is refused, and a literal that does
    // not match is refused. A '_' in the value counts as an empty position, which is why "(5_5)
    // 123-4567" is taken.
    for (const Case& c : cases) {
        CSPMaskEdit edit;
        // The last argument restricts the characters any position takes. With "01234", the 5, 6
        // and 7 of the value are refused.
        edit.EnableMask(c.lpszMask, c.lpszTemplate, _T('_'), c.lpszValid);
        edit.EnableGetMaskedCharsOnly(c.bWithoutLiterals);
        // The streamed template and value name the failing case in the test output.
        EXPECT_EQ(c.bAccepted, edit.SetValue(c.lpszValue)) << c.lpszTemplate << " <- " << c.lpszValue;
        EXPECT_STREQ(c.lpszShown, edit.GetFullValue()) << c.lpszTemplate << " <- " << c.lpszValue;
    }
}

TEST(MaskEditValues, GetValueGivesTheTypedCharacters) {
    CSPMaskEdit edit;
    edit.EnableMask(kPhoneMask, kPhoneTemplate, _T('_'));
    ASSERT_TRUE(edit.SetValue(_T("(555) 12")));
    // With FALSE, GetValue drops the literals and the unfilled positions at the end. With TRUE it
    // keeps one placeholder for each of the ten positions.
    EXPECT_STREQ(_T("55512"), edit.GetValue(FALSE));
    EXPECT_STREQ(_T("55512_____"), edit.GetValue(TRUE));

    // a fresh mask shows the placeholder, which is no input
    CSPMaskEdit spaces;
    // The '_' of the template only marks the input positions. The shown text puts the placeholder
    // character, here a space, in each of them.
    spaces.EnableMask(_T("DDD"), _T("#___"), _T(' '));
    EXPECT_STREQ(_T("#   "), spaces.GetFullValue());
    EXPECT_STREQ(_T(""), spaces.GetValue());
    // The value is the '#' literal and one digit. The two positions left are padded with spaces,
    // which GetValue() then leaves out.
    ASSERT_TRUE(spaces.SetValue(_T("#4")));
    EXPECT_STREQ(_T("4"), spaces.GetValue());
    EXPECT_STREQ(_T("4  "), spaces.GetValue(TRUE));

    // without a mask: the whole value, and a rejected text leaves it
    CSPMaskEdit plain;
    EXPECT_TRUE(plain.SetValue(_T("free text")));
    EXPECT_STREQ(_T("free text"), plain.GetValue());
    // Valid characters apply without a mask as well. The 'd' of "abd" is not in "abc", so the
    // whole value is refused and the old text stays.
    plain.SetValidChars(_T("abc"));
    EXPECT_FALSE(plain.SetValue(_T("abd")));
    EXPECT_STREQ(_T("free text"), plain.GetValue());
}

// The mask is enabled before Create, so the window starts out showing the template. Positions of
// the phone template: 0 '(', 1–3 the first group, 4–5 ") ", 6–8 the second group, 9 '-', and 10–13
// the last group.
struct MaskEditWindow : ::testing::Test {
    CHostWnd host;
    CSPMaskEdit edit;
    void SetUp() override {
        ASSERT_TRUE(host.CreateHost());
        edit.EnableMask(kPhoneMask, kPhoneTemplate, _T('_'));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 34), &host, 300));
    }
    // Calls the CWnd version by qualified name. This reads the window's own text rather than the
    // control's buffer-filling GetWindowText tested below.
    CString Text() const {
        CString s;
        edit.CWnd::GetWindowText(s);
        return s;
    }
    // Each character goes as a WM_CHAR with a repeat count of 1. The (BYTE) cast keeps its low
    // eight bits, enough for the ASCII input used here.
    void Type(LPCTSTR lpsz) {
        for (; *lpsz != 0; lpsz++) edit.SendMessage(WM_CHAR, (BYTE)*lpsz, 1);
    }
};

TEST_F(MaskEditWindow, CreationShowsTheTemplateAndTypingFillsThePositions) {
    EXPECT_STREQ(_T("(___) ___-____"), Text());
    edit.SetSel(0, 0);
    // The caret starts on the '(' literal at 0. The first digit lands on position 1, and after
    // three digits the caret is at 4.
    Type(_T("555"));
    EXPECT_STREQ(_T("(555) ___-____"), Text());
    // the caret skipped the literals
    Type(_T("12"));
    EXPECT_STREQ(_T("(555) 12_-____"), Text());
    EXPECT_STREQ(_T("55512"), edit.GetValue());
}

TEST_F(MaskEditWindow, ALetterInADigitGroupIsRefused) {
    // Position 1 is in the first digit group, so the letter is dropped and nothing moves.
    edit.SetSel(1, 1);
    Type(_T("a"));
    EXPECT_STREQ(_T("(___) ___-____"), Text());
    // beyond the last group nothing is taken
    edit.SetSel(14, 14);
    Type(_T("7"));
    EXPECT_STREQ(_T("(___) ___-____"), Text());
}

TEST_F(MaskEditWindow, DeleteAndBackspaceCloseUpTheGroup) {
    ASSERT_TRUE(edit.SetValue(_T("(555) 123-4567")));
    // Delete at 6 removes the '1'. The rest of its group shifts left and the freed last slot gets
    // the placeholder, so "123" becomes "23_". Other groups are untouched.
    edit.SetSel(6, 6);
    edit.SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_STREQ(_T("(555) 23_-4567"), Text());
    int nStart, nEnd;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(6, nStart);

    // Backspace at the start of a group steps back into the previous one
    edit.SetSel(6, 6);
    // The caret at 6 is the first position of the second group. Backspace removes the last
    // character of the first group at 3, so "555" becomes "55_".
    edit.SendMessage(WM_KEYDOWN, VK_BACK, 1);
    EXPECT_STREQ(_T("(55_) 23_-4567"), Text());

    // a selection across groups is refused
    edit.SetSel(2, 8);
    edit.SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_STREQ(_T("(55_) 23_-4567"), Text());
    EXPECT_STREQ(_T("(55_) 23_-4567"), edit.GetFullValue());
}

TEST_F(MaskEditWindow, PastedTextThatBreaksTheMaskIsReplacedByThePreviousValue) {
    ASSERT_TRUE(edit.SetValue(_T("(555) 123-4567")));
    edit.SetSel(0, -1);
    // The TRUE argument makes the replacement undoable. "call me" fits no position of the mask, so
    // the text before the paste comes back.
    edit.ReplaceSel(_T("call me"), TRUE);
    EXPECT_STREQ(_T("(555) 123-4567"), Text());
    EXPECT_STREQ(_T("(555) 123-4567"), edit.GetFullValue());
    // a paste that fits is taken
    edit.SetSel(0, -1);
    edit.ReplaceSel(_T("(555) 999-0000"), TRUE);
    EXPECT_STREQ(_T("(555) 999-0000"), edit.GetFullValue());
}

TEST_F(MaskEditWindow, HomeEndAndArrowsStayOnEditablePositions) {
    int nStart, nEnd;
    edit.SetSel(8, 8);
    // Home goes to position 1, the first input position, not to the '(' at 0. End goes to 14, just
    // after the last input position.
    edit.SendMessage(WM_KEYDOWN, VK_HOME, 1);
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(1, nStart);
    edit.SendMessage(WM_KEYDOWN, VK_END, 1);
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(14, nStart);
    edit.SetSel(6, 6);
    // One step left from 6 skips the space at 5 and the ')' at 4.
    edit.SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(3, nStart);  // over ") " onto the last digit of the first group
}

TEST_F(MaskEditWindow, FocusSelectsTheFirstGroupOrEverything) {
    int nStart, nEnd;
    // With select-by-group on, focus selects the first group, characters 1 up to 4.
    edit.SetFocus();
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(1, nStart);
    EXPECT_EQ(4, nEnd);
    // Focus moves away first so the next SetFocus reaches the edit again and its focus handling
    // runs anew.
    host.SetFocus();
    edit.EnableSelectByGroup(FALSE);
    edit.SetFocus();
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(0, nStart);
    EXPECT_EQ(14, nEnd);
}

TEST_F(MaskEditWindow, WindowTextCopyIsAlwaysTerminated) {
    TCHAR sz[6];
    // The buffer is filled with 'x' so the terminator the call writes can be seen. The return is
    // the number of characters copied: 5 of the 14, plus the terminator.
    memset(sz, 'x', sizeof(sz));
    EXPECT_EQ(5, edit.GetWindowText(sz, 6));
    EXPECT_STREQ(_T("(___)"), sz);
    TCHAR szLarge[32];
    EXPECT_EQ(14, edit.GetWindowText(szLarge, 32));
    EXPECT_STREQ(_T("(___) ___-____"), szLarge);
    TCHAR szOne[1] = {'x'};
    // A one-character buffer only has room for the terminator, so 0 characters are copied.
    EXPECT_EQ(0, edit.GetWindowText(szOne, 1));
    EXPECT_EQ(0, szOne[0]);
}

}  // namespace

// A selection dragged beyond its group scrolled the text; the release keeps
// the selection in the group and shows its caret.
TEST_F(MaskEditWindow, AClickScrollsTheCaretOfTheGroupIntoView) {
    // At 40 pixels wide the 14-character template does not fit, so selecting toward the end
    // scrolls the start out of view.
    edit.SetWindowPos(NULL, 0, 0, 40, 24, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    edit.SetSel(1, 13);  // from the area code to the end: the text scrolls to its end
    CRect rectClient;
    edit.GetClientRect(rectClient);
    // EM_POSFROMCHAR returns the client x in the low word. The cast to short keeps positions left
    // of the client area negative.
    auto shown = [&](int nChar) {
        const LRESULT lPos = edit.SendMessage(EM_POSFROMCHAR, (WPARAM)nChar, 0);
        const int x = (short)LOWORD(lPos);
        return x >= rectClient.left && x < rectClient.right;
    };
    // Before the release, character 4, where the first group's caret stands, is scrolled out.
    ASSERT_FALSE(shown(4));
    // A button release with no press before it. The selection comes back to the first group, 1 up
    // to 4, and the text scrolls so that character 4 can be seen again.
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    int nStart = -1, nEnd = -1;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(1, nStart);
    EXPECT_EQ(4, nEnd);
    EXPECT_TRUE(shown(4));
}
