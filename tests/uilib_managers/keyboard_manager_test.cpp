// Key texts with the system's key names injected, the "Accelerators" value
// in both directions, and mnemonic characters.
#include "SPKeyboardManager.h"
#include "SPClientHooks.h"
#include "SPToolbarState.h"
#include "ScriptedSystemCalls.h"

#include "managers_support.h"

#include <map>

using namespace mgrtest;

namespace {

// Key names by scan code, upper case as some systems give them; every
// lParam asked about is recorded.
std::map<UINT, std::string> g_names;
// Cleared by KeyNamesInjected and again before each case that checks it, so its size counts the
// name lookups made by one call.
std::vector<LONG> g_asked;

// Reads the scan code from bits 16-23 of lParam, as in a key message's lParam, and looks it up in
// g_names. An unknown code gives an empty name and 0. lstrcpynA copies at most cchSize characters
// including the terminator, but the return value is the full name's length.
int WINAPI FakeKeyName(LONG lParam, LPSTR lpString, int cchSize) {
    g_asked.push_back(lParam);
    // For example, lParam 0x003F0001 looks up scan code 0x3F.
    auto it = g_names.find((lParam >> 16) & 0xFF);
    std::string name = it != g_names.end() ? it->second : "";
    lstrcpynA(lpString, name.c_str(), cchSize);
    return (int)name.size();
}

// Map type 0 turns a virtual key into a scan code in the current thread's layout. Only the low
// byte is kept so it matches the key FakeKeyName extracts.
UINT Scan(UINT vk) { return ::MapVirtualKeyExA(vk, 0, ::GetKeyboardLayout(0)) & 0xFF; }

// Fills g_names with upper-case names, so the expected texts below show how the helper re-cases
// them ("PAGE DOWN" becomes "Page down"). The calls member routes pfnGetKeyNameText to
// FakeKeyName.
struct KeyNamesInjected {
    ScriptedSystemCalls calls;
    KeyNamesInjected() {
        g_names.clear();
        g_asked.clear();
        // Two keys sharing a scan code would collapse into one map entry; the size check in
        // TextsOfAccelerators guards against that.
        g_names[Scan(VK_CONTROL)] = "CTRL";
        g_names[Scan(VK_SHIFT)] = "SHIFT";
        g_names[Scan(VK_MENU)] = "ALT";
        g_names[Scan(VK_F5)] = "F5";
        g_names[Scan(VK_NEXT)] = "PAGE DOWN";
        calls.Set(&AFX_SYSTEM_CALLS::pfnGetKeyNameText, FakeKeyName);
    }
};

// The command value 100 is not looked at by these checks. str starts as "stale", so each expected
// text also proves that Format replaces the string rather than appending to it.
CString Text(BYTE fVirt, WORD key) {
    ACCEL accel = {fVirt, key, 100};
    CSPKeyHelper helper(&accel);
    CString str = "stale";
    helper.Format(str);
    return str;
}

// Modifiers come out as Ctrl, Shift, Alt in that order, whatever order the flags are written in.
// Without FVIRTKEY the key is a character shown as itself ("x", "A"). Character 27 shows nothing,
// yet the modifier prefix is still written ("Ctrl+").
TEST(KeyHelperTest, TextsOfAccelerators) {
    KeyNamesInjected names;
    ASSERT_EQ(5u, g_names.size()) << "the layout gives distinct scan codes";
    struct Case {
        BYTE fVirt;
        WORD key;
        const char* text;
    } cases[] = {
        {FVIRTKEY | FCONTROL | FSHIFT, VK_F5, "Ctrl+Shift+F5"},
        {FALT, 'A', "Alt+A"},
        {FVIRTKEY | FALT | FSHIFT | FCONTROL, VK_NEXT, "Ctrl+Shift+Alt+Page down"},
        {0, 27, ""},           // Escape as a character shows nothing
        {FCONTROL, 27, "Ctrl+"},
        {0, 'x', "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, Text(c.fVirt, c.key)) << c.text;

    // A helper built with no accelerator still overwrites "stale", leaving an empty text.
    CSPKeyHelper none;
    CString str = "stale";
    none.Format(str);
    EXPECT_EQ("", str);
}

// Checks the lParam handed to the key-name call: bit 24 (0x01000000) must be set for the page,
// cursor, delete and help keys and clear for the rest, and the low 16 bits must be 1.
TEST(KeyHelperTest, ExtendedBitOnlyForPageAndCursorKeys) {
    KeyNamesInjected names;
    const struct {
        UINT vk;
        bool bExtended;
    } cases[] = {{VK_PRIOR, true}, {VK_NEXT, true}, {VK_END, true}, {VK_LEFT, true}, {VK_DELETE, true},
                 {VK_HELP, true},  {VK_SPACE, false}, {VK_F5, false}, {'0', false}, {VK_CONTROL, false}};
    for (const auto& c : cases) {
        g_asked.clear();
        CString str;
        CSPKeyHelper::AddVirtKeyStr(str, c.vk, TRUE);
        // Exactly one name lookup per key, so g_asked[0] is the lParam built for c.vk.
        ASSERT_EQ(1u, g_asked.size());
        EXPECT_EQ(c.bExtended, (g_asked[0] & 0x01000000) != 0) << c.vk;
        EXPECT_EQ(1, g_asked[0] & 0xFFFF) << c.vk;
    }
}

// With the system's own names: whatever it calls the control key, F5 is F5.
TEST(KeyHelperTest, SystemKeyNames) {
    // No KeyNamesInjected here, so the real key-name call answers; only the control key's name is
    // allowed to vary.
    CString str = Text(FVIRTKEY | FCONTROL | FSHIFT, VK_F5);
    EXPECT_TRUE(str == "Ctrl+Shift+F5" || str == "Control+Shift+F5") << (LPCTSTR)str;
}

// --- the stored tables ------------------------------------------------------------

class CTestKeyboardManager : public CSPKeyboardManager {
public:
    using CSPKeyboardManager::LoadAccelTable;
    using CSPKeyboardManager::SaveAccelTable;
};

// A first call with a NULL buffer returns the entry count. A count of zero or less gives an empty
// vector and skips the copy.
std::vector<ACCEL> Entries(HACCEL h) {
    int n = ::CopyAcceleratorTableA(h, NULL, 0);
    std::vector<ACCEL> v(n > 0 ? n : 0);
    if (n > 0) ::CopyAcceleratorTableA(h, v.data(), n);
    return v;
}

// Each test starts and ends with no stored tables under m_strBase. TearDown also empties the
// shared unpermitted-command list that StoredValuesOfEveryShape fills, so it cannot leak into
// other tests.
class AcceleratorsValueTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegTree(m_strBase); }
    void TearDown() override {
        DeleteRegTree(m_strBase);
        CSPToolbarSharedState::m_lstUnpermittedCommands.RemoveAll();
    }
    CString m_strBase = Key("Keyboard");
    // Per-table key: the base followed by "SKeyboard-" and the id, for example id 130 gives
    // m_strBase + "SKeyboard-130".
    CString KeyOf(int id) {
        CString s;
        s.Format("%sSKeyboard-%d", (LPCTSTR)m_strBase, id);
        return s;
    }
};

// A saved table is the raw ACCEL array. Each entry takes 6 bytes: the flag byte, a zero pad byte,
// the key word and the command word. Two entries therefore make a 12-byte REG_BINARY value.
TEST_F(AcceleratorsValueTest, SavedRawAndLoadedBack) {
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'O', 0xE101}, {FVIRTKEY, VK_F5, 0x8123}};
    HACCEL h = ::CreateAcceleratorTableA(entries, 2);
    ASSERT_TRUE(CTestKeyboardManager::SaveAccelTable(m_strBase, 130, h));
    ::DestroyAcceleratorTable(h);

    // type starts at 0, so the later check proves that ReadRegRaw filled it in.
    DWORD type = 0;
    EXPECT_EQ(Bytes().b(FVIRTKEY | FCONTROL).b(0).w('O').w(0xE101).b(FVIRTKEY).b(0).w(VK_F5).w(0x8123).v,
              ReadRegRaw(KeyOf(130), "Accelerators", &type));
    EXPECT_EQ((DWORD)REG_BINARY, type);

    HACCEL hLoaded = NULL;
    ASSERT_EQ(CSPKeyboardManager::tableLoaded, CTestKeyboardManager::LoadAccelTable(m_strBase, 130, hLoaded));
    std::vector<ACCEL> got = Entries(hLoaded);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(0x8123, got[1].cmd);
    ::DestroyAcceleratorTable(hLoaded);
}

// Command 0x9000 is made unpermitted, so an entry carrying it loads with command 0. Traced images:
// 13 bytes hold two whole entries, and the trailing byte is ignored. 0 bytes gives tableEmpty. 4
// bytes (under one entry) gives tableNone. A flag byte of 0x40 or a key word of 0x1234 rejects the
// whole table. All five key flags together are accepted.
TEST_F(AcceleratorsValueTest, StoredValuesOfEveryShape) {
    CSPToolbarSharedState::m_lstUnpermittedCommands.AddTail(0x9000);
    struct Case {
        const char* name;
        std::vector<BYTE> image;
        CSPKeyboardManager::TableState state;
        std::vector<WORD> cmds;
    } cases[] = {
        {"13 bytes: two entries", Bytes().b(1).b(0).w('A').w(10).b(1).b(0).w('B').w(11).b(7).v,
         CSPKeyboardManager::tableLoaded, {10, 11}},
        {"not customisable: command 0", Bytes().b(1).b(0).w('A').w(0x9000).b(1).b(0).w('B').w(11).v,
         CSPKeyboardManager::tableLoaded, {0, 11}},
        {"empty table", Bytes().v, CSPKeyboardManager::tableEmpty, {}},
        {"less than an entry", Bytes().b(1).b(0).w('A').v, CSPKeyboardManager::tableNone, {}},
        // foreign data: not a key table at all
        {"flags that are no key flags", Bytes().b(1).b(0).w('A').w(10).b(0x40).b(0).w('B').w(11).v,
         CSPKeyboardManager::tableNone, {}},
        {"a key beyond the key codes", Bytes().b(1).b(0).w('A').w(10).b(1).b(0).w(0x1234).w(11).v,
         CSPKeyboardManager::tableNone, {}},
        {"every key flag", Bytes().b(FVIRTKEY | FSHIFT | FCONTROL | FALT | FNOINVERT).b(0).w(VK_F5).w(12).v,
         CSPKeyboardManager::tableLoaded, {12}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteRegRaw(KeyOf(7), "Accelerators", c.image));
        // h starts as a non-NULL dummy; a handle is destroyed only when it comes back non-NULL,
        // and cmds stays empty otherwise.
        HACCEL h = (HACCEL)1;
        EXPECT_EQ(c.state, CTestKeyboardManager::LoadAccelTable(m_strBase, 7, h)) << c.name;
        std::vector<WORD> cmds;
        if (h != NULL) {
            for (const ACCEL& a : Entries(h)) cmds.push_back(a.cmd);
            ::DestroyAcceleratorTable(h);
        }
        EXPECT_EQ(c.cmds, cmds) << c.name;
    }
    // Another type of value, a key without the value, no key: nothing.
    ASSERT_TRUE(WriteRegRaw(KeyOf(7), "Accelerators", Bytes().d(5).v, REG_DWORD));
    // Left uninitialised on purpose: the final check needs LoadAccelTable to write NULL even when
    // no key exists.
    HACCEL h;
    EXPECT_EQ(CSPKeyboardManager::tableNone, CTestKeyboardManager::LoadAccelTable(m_strBase, 7, h));
    ASSERT_TRUE(WriteRegRaw(KeyOf(8), "Other", Bytes().b(1).v));
    EXPECT_EQ(CSPKeyboardManager::tableNone, CTestKeyboardManager::LoadAccelTable(m_strBase, 8, h));
    EXPECT_EQ(CSPKeyboardManager::tableNone, CTestKeyboardManager::LoadAccelTable(m_strBase, 9, h));
    EXPECT_EQ(nullptr, h);
}

// Saving a NULL table does not delete the existing value. It replaces it with a zero-length
// REG_BINARY value, the image that loads as tableEmpty.
TEST_F(AcceleratorsValueTest, EmptyTableIsSavedAsEmptyValue) {
    ASSERT_TRUE(WriteRegRaw(KeyOf(0), "Accelerators", Bytes().b(1).b(0).w('A').w(10).v));
    ASSERT_TRUE(CTestKeyboardManager::SaveAccelTable(m_strBase, 0, NULL));
    DWORD type = 0;
    EXPECT_TRUE(ReadRegRaw(KeyOf(0), "Accelerators", &type).empty());
    EXPECT_EQ((DWORD)REG_BINARY, type);
}

// --- mnemonics -------------------------------------------------------------------------

TEST(KeyboardManagerTest, MnemonicCharacters) {
    // ('a' to 'i' share their codes with the keypad digits.)
    EXPECT_EQ((UINT)'Z', CSPKeyboardManager::TranslateCharToUpper('z'));
    // Digits pass through unchanged.
    EXPECT_EQ((UINT)'5', CSPKeyboardManager::TranslateCharToUpper('5'));
    // Through the keyboard layout, a letter key gives its upper-case letter.
    CSPToolbarSharedState::m_bLayoutAwareMnemonics = TRUE;
    EXPECT_EQ((UINT)'Q', CSPKeyboardManager::TranslateCharToUpper('Q'));
    // The flag is shared static state, so it is reset; an EXPECT failure does not return early, so
    // the reset always runs.
    CSPToolbarSharedState::m_bLayoutAwareMnemonics = FALSE;
}

// Constructing a manager registers it in g_pKeyboardManager, and destroying it clears the pointer.
// The first check therefore needs every earlier test to have destroyed its managers.
TEST(KeyboardManagerTest, GlobalPointer) {
    EXPECT_EQ(nullptr, g_pKeyboardManager);
    {
        CSPKeyboardManager mgr;
        EXPECT_EQ(&mgr, g_pKeyboardManager);
        // Without an application's frame or templates there is nothing to do.
        EXPECT_FALSE(mgr.UpdateAccelTable(NULL, NULL, 0));
        EXPECT_TRUE(mgr.SaveState(Key("KeyboardNone")));
        EXPECT_TRUE(mgr.LoadState(Key("KeyboardNone")));
        CString str = "stale";
        // With no frame the lookup fails and also empties str, as "stale" shows.
        EXPECT_FALSE(CSPKeyboardManager::FindDefaultAccelerator(1, str, NULL, TRUE));
        EXPECT_EQ("", str);
    }
    EXPECT_EQ(nullptr, g_pKeyboardManager);
}

}  // namespace
