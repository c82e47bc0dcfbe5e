// User tools: command ids from the range, removal from every toolbar,
// order, the "Tools" value byte for byte, foreign classes in it, icons by
// search path and the shell call.
#include "SPGlobalData.h"
#include "SPClientHooks.h"
#include "SPToolbarState.h"
#include "SPUserToolsManager.h"
#include "ScriptedSystemCalls.h"

#include "managers_support.h"

#include <algorithm>

using namespace mgrtest;

// A serialisable class that is no tool.
class CStrangeTool : public CObject {
    // Registering the class lets the archive build it from its stored name, so the "stranger"
    // image below yields a real object of a foreign class instead of failing on an unknown name.
    DECLARE_SERIAL(CStrangeTool)
public:
    // Reads or writes one string, matching the empty string that follows this class's name in the
    // "stranger" image, so the archive reads the object through and any refusal comes from the
    // manager itself.
    void Serialize(CArchive& ar) override {
        CString s;
        if (ar.IsStoring()) ar << s; else ar >> s;
    }
};
// Schema 1 matches the schema word that follows the 0xFFFF new-class tag in the images below.
IMPLEMENT_SERIAL(CStrangeTool, CObject, 1)

namespace {

// A toolbar as the user-tools manager sees it: the commands of its buttons.
class CFakeToolBar : public CObject, public ISPToolbarCommands {
public:
    // Button command ids in button order; a position in this vector is the button index handed to
    // RemoveButton.
    std::vector<UINT> m_cmds;
    int m_nLayouts = 0;
    BOOL m_bRefuseRemoval = FALSE;

    // Scans from iStart and returns the first match or -1, so a caller can step past one hit to
    // find the next; bar a below holds 0x8001 twice.
    int CommandToIndex(UINT uiCmd, int iStart) const override {
        for (size_t i = iStart; i < m_cmds.size(); i++)
            if (m_cmds[i] == uiCmd) return (int)i;
        return -1;
    }
    // Erasing shifts every later button down one index; with m_bRefuseRemoval set, it returns
    // FALSE and leaves the list untouched.
    BOOL RemoveButton(int i) override {
        if (m_bRefuseRemoval) return FALSE;
        m_cmds.erase(m_cmds.begin() + i);
        return TRUE;
    }
    // Counts the relayouts asked for, so the test can check that each bar is laid out once per
    // removal.
    void AdjustLayout() override { m_nLayouts++; }
};

// Empties the global toolbar list on scope exit, even when an ASSERT returns early, so the
// stack-allocated fake bars are not left in it after they are destroyed.
struct ToolbarListReset {
    ~ToolbarListReset() { g_lstAllToolbars.RemoveAll(); }
};

// The key is deleted before and after each test, so no saved value carries over into the next
// load.
class UserToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteRegTree(m_strKey);
    }
    void TearDown() override { DeleteRegTree(m_strKey); }
    // Walks the manager's list from head to tail, so the result shows list order, not id order.
    static std::vector<UINT> Ids(const CSPUserToolsManager& m) {
        std::vector<UINT> ids;
        for (POSITION pos = m.GetUserTools().GetHeadPosition(); pos != NULL;)
            ids.push_back(((CSPUserTool*)m.GetUserTools().GetNext(pos))->m_uiCmdId);
        return ids;
    }
    CString m_strKey = Key("Tools");
};

TEST_F(UserToolsTest, IdsComeFromTheRangeLowestFreeFirst) {
    // The tools get ids from 0x8001 to 0x800A inclusive, which is ten, as GetMaxTools reports;
    // 0x8000 is outside that range. The constructor also registers the manager as
    // g_pUserToolsManager.
    CSPUserToolsManager mgr(0x8000, 0x8001, 0x800A);
    EXPECT_EQ(&mgr, g_pUserToolsManager);
    EXPECT_EQ(10, mgr.GetMaxTools());
    CSPUserTool* t1 = mgr.CreateNewTool();
    CSPUserTool* t2 = mgr.CreateNewTool();
    CSPUserTool* t3 = mgr.CreateNewTool();
    ASSERT_TRUE(t1 && t2 && t3);
    // t1 and t2 took 0x8001 and 0x8002, so the third tool gets 0x8003.
    EXPECT_EQ(0x8003u, t3->m_uiCmdId);
    ASSERT_TRUE(mgr.RemoveTool(t2));
    // Once t2 is removed, 0x8002 is again the lowest free id, so t4 gets it even though 0x8003 was
    // handed out later; t4 is appended, giving the order 0x8001, 0x8003, 0x8002.
    CSPUserTool* t4 = mgr.CreateNewTool();
    ASSERT_TRUE(t4);
    EXPECT_EQ(0x8002u, t4->m_uiCmdId);
    EXPECT_EQ((std::vector<UINT>{0x8001, 0x8003, 0x8002}), Ids(mgr));

    while (mgr.GetUserTools().GetCount() < 10) ASSERT_TRUE(mgr.CreateNewTool());
    // With all ten ids in use, no further tool can be created.
    EXPECT_EQ(nullptr, mgr.CreateNewTool());

    EXPECT_EQ(t3, mgr.FindTool(0x8003));
    EXPECT_EQ(nullptr, mgr.FindTool(0x8000));  // the placeholder is outside the range
    EXPECT_EQ(nullptr, mgr.FindTool(0x800B));
    // Finding the tool is not enough: a tool whose command is empty does not run, and 0x9000
    // belongs to no tool at all.
    EXPECT_FALSE(mgr.InvokeTool(0x8003));  // no command
    EXPECT_FALSE(mgr.InvokeTool(0x9000));
}

TEST_F(UserToolsTest, RemovedToolLeavesEveryToolbar) {
    ToolbarListReset reset;
    CFakeToolBar a, b, c;
    g_lstAllToolbars.AddTail(&a);
    g_lstAllToolbars.AddTail(&b);
    g_lstAllToolbars.AddTail(&c);

    // Tools use 0x8001 to 0x8005, so t1 is 0x8001 and t2 is 0x8002.
    CSPUserToolsManager mgr(0x8000, 0x8001, 0x8005);
    CSPUserTool* t1 = mgr.CreateNewTool();
    CSPUserTool* t2 = mgr.CreateNewTool();
    // Bar a holds t1's id twice between unrelated buttons, bar b holds only that id, and bar c
    // holds only t2's.
    a.m_cmds = {1, 0x8001, 2, 0x8001, 0x8002};
    b.m_cmds = {0x8001};
    c.m_cmds = {3, 0x8002};

    // Every 0x8001 button leaves every bar, and the other buttons keep their order: a loses both
    // copies and b ends up empty.
    ASSERT_TRUE(mgr.RemoveTool(t1));
    EXPECT_EQ((std::vector<UINT>{1, 2, 0x8002}), a.m_cmds);
    EXPECT_TRUE(b.m_cmds.empty());
    EXPECT_EQ((std::vector<UINT>{3, 0x8002}), c.m_cmds);
    // Bar a is laid out once although it lost two buttons, and bar c is laid out once although it
    // lost none.
    EXPECT_EQ(1, a.m_nLayouts);
    EXPECT_EQ(1, c.m_nLayouts);

    // A bar that refuses to give a button up does not hold the removal.
    c.m_bRefuseRemoval = TRUE;
    // t1's removal freed 0x8001, so t3 takes it and bar c now holds a button for it.
    CSPUserTool* t3 = mgr.CreateNewTool();
    c.m_cmds = {t3->m_uiCmdId};
    // The bar keeps its button, yet the tool still leaves the manager.
    EXPECT_TRUE(mgr.RemoveTool(t3));

    // A tool built outside the manager is not in its list, so removal fails, and t2 is unaffected.
    CSPUserTool stranger;
    EXPECT_FALSE(mgr.RemoveTool(&stranger));
    EXPECT_EQ(t2, mgr.FindTool(0x8002));
}

TEST_F(UserToolsTest, ToolsMoveUpAndDown) {
    // Starting order 0x8001, 0x8002, 0x8003: the head cannot move up and the tail cannot move
    // down.
    CSPUserToolsManager mgr(0x8000, 0x8001, 0x8005);
    CSPUserTool* t1 = mgr.CreateNewTool();
    CSPUserTool* t2 = mgr.CreateNewTool();
    CSPUserTool* t3 = mgr.CreateNewTool();
    EXPECT_FALSE(mgr.MoveToolUp(t1));
    EXPECT_FALSE(mgr.MoveToolDown(t3));
    // Each move swaps a tool with its neighbour. t3 up gives 1,3,2; then t1 down gives 3,1,2; then
    // t2 up gives 3,2,1 (short for 0x800n).
    EXPECT_TRUE(mgr.MoveToolUp(t3));
    EXPECT_EQ((std::vector<UINT>{0x8001, 0x8003, 0x8002}), Ids(mgr));
    EXPECT_TRUE(mgr.MoveToolDown(t1));
    EXPECT_EQ((std::vector<UINT>{0x8003, 0x8001, 0x8002}), Ids(mgr));
    EXPECT_TRUE(mgr.MoveToolUp(t2));
    EXPECT_EQ((std::vector<UINT>{0x8003, 0x8002, 0x8001}), Ids(mgr));
    CSPUserTool stranger;
    // A tool missing from the list, and NULL, are both refused.
    EXPECT_FALSE(mgr.MoveToolUp(&stranger));
    EXPECT_FALSE(mgr.MoveToolDown(NULL));
}

TEST_F(UserToolsTest, ToolsValueByteForByteAndBack) {
    {
        // The block ends the saving manager before the loading one is built.
        CSPUserToolsManager mgr(0x8000, 0x8001, 0x8005);
        CSPUserTool* t1 = mgr.CreateNewTool();
        t1->m_strLabel = "&Edit";
        t1->SetCommand("notepad.exe");
        t1->m_strArguments = "$(File)";
        t1->m_strInitialDirectory = "C:\\";
        CSPUserTool* t2 = mgr.CreateNewTool();
        t2->m_strLabel = "Two";
        ASSERT_TRUE(mgr.SaveState(m_strKey));
    }
    // w(2) is the object count. 0xFFFF marks a new class, followed by schema 1 and the 11 letters
    // of "CSPUserTool". Each tool stores label, command, arguments and directory, then its id as a
    // dword. The second object starts with w(0x8001), the archive's reference to class number 1
    // already named, not a tool id.
    std::vector<BYTE> expected = Bytes()
                                     .w(2)
                                     .w(0xFFFF).w(1).w(11).b('C').b('S').b('P').b('U').b('s').b('e').b('r')
                                     .b('T').b('o').b('o').b('l')
                                     .s("&Edit").s("notepad.exe").s("$(File)").s("C:\\").d(0x8001)
                                     .w(0x8001)
                                     .s("Two").s("").s("").s("").d(0x8002)
                                     .v;
    // The stored value must match byte for byte, not just load back.
    EXPECT_EQ(expected, ReadRegRaw(m_strKey, "Tools"));

    CSPUserToolsManager mgr(0x8000, 0x8001, 0x8005);
    // The tool created here is discarded: after the load only the two stored tools remain, with
    // their stored ids.
    mgr.CreateNewTool();  // deleted by the load
    ASSERT_TRUE(mgr.LoadState(m_strKey));
    ASSERT_EQ((std::vector<UINT>{0x8001, 0x8002}), Ids(mgr));
    CSPUserTool* t1 = mgr.FindTool(0x8001);
    EXPECT_EQ("&Edit", t1->m_strLabel);
    EXPECT_EQ("notepad.exe", t1->GetCommand());
    EXPECT_EQ("$(File)", t1->m_strArguments);
    EXPECT_EQ("C:\\", t1->m_strInitialDirectory);
    // The loaded command got its program's icon.
    EXPECT_NE(nullptr, t1->GetIcon());
    // The icon differs from the library default, so notepad.exe was resolved to a real program.
    EXPECT_NE(spGlobalData.hiconTool, t1->GetIcon());
}

TEST_F(UserToolsTest, ForeignOrDamagedValueLeavesNoTools) {
    CSPUserToolsManager mgr(0x8000, 0x8001, 0x8005);
    // "stranger" holds a good tool followed by a CStrangeTool; "cut short" declares one tool but
    // ends after its label; "unknown class" names a class that no code registers.
    struct Case {
        const char* name;
        std::vector<BYTE> image;
    } cases[] = {
        // a class that is not a tool, behind a good tool
        {"stranger", Bytes().w(2)
                         .w(0xFFFF).w(1).w(11).b('C').b('S').b('P').b('U').b('s').b('e').b('r').b('T').b('o')
                         .b('o').b('l').s("A").s("").s("").s("").d(0x8001)
                         .w(0xFFFF).w(1).w(12).b('C').b('S').b('t').b('r').b('a').b('n').b('g').b('e').b('T')
                         .b('o').b('o').b('l').s("")
                         .v},
        {"cut short", Bytes().w(1).w(0xFFFF).w(1).w(11).b('C').b('S').b('P').b('U').b('s').b('e').b('r')
                          .b('T').b('o').b('o').b('l').s("A").v},
        {"unknown class", Bytes().w(1).w(0xFFFF).w(1).w(3).b('X').b('Y').b('Z').v},
    };
    // A tool is created before each load, so the count of zero shows that a failed load also drops
    // tools already held.
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteRegRaw(m_strKey, "Tools", c.image));
        mgr.CreateNewTool();
        EXPECT_FALSE(mgr.LoadState(m_strKey)) << c.name;
        EXPECT_EQ(0, mgr.GetUserTools().GetCount()) << c.name;
    }
    DeleteRegTree(m_strKey);
    mgr.CreateNewTool();
    // A missing key is a failed load too, and it also clears the list.
    EXPECT_FALSE(mgr.LoadState(m_strKey));  // no key
    EXPECT_EQ(0, mgr.GetUserTools().GetCount());
}

TEST_F(UserToolsTest, IconsBySearchPath) {
    CSPUserTool tool;
    tool.SetCommand("notepad.exe");  // bare name: found along the search path
    HICON hFound = tool.GetIcon();
    EXPECT_NE(nullptr, hFound);
    EXPECT_NE(spGlobalData.hiconTool, hFound);
    tool.SetCommand("notepad.exe");  // unchanged: the icon stays
    EXPECT_EQ(hFound, tool.GetIcon());
    // A program that cannot be found shows the library's default tool
    // icon, the same one for every such tool.
    tool.SetCommand("tw_no_such_program_4711.exe");
    // An unfound program falls back to the shared default icon from spGlobalData.
    HICON hDefault = tool.GetIcon();
    ASSERT_NE(nullptr, hDefault);
    EXPECT_EQ(spGlobalData.hiconTool, hDefault);
    // A full path into a missing folder falls back the same way as a bare name.
    tool.SetCommand("C:\\tw_no_such_folder\\x.exe");
    EXPECT_EQ(hDefault, tool.GetIcon());
    // A second tool gets the very same handle, not its own copy.
    CSPUserTool other;
    other.SetCommand("tw_no_such_program_0815.exe");
    EXPECT_EQ(hDefault, other.GetIcon());
}

// The default tool icon is the library's own picture (a hammer: a grey
// and silver head on a brown handle), drawn at the small-icon size with
// what lies round it left alone.
TEST_F(UserToolsTest, AToolWithoutItsProgramShowsTheLibrarysHammer) {
    CSPUserTool tool;
    tool.SetCommand("tw_no_such_program_4711.exe");
    ASSERT_NE(nullptr, tool.GetIcon());
    // GetIconInfo hands back new mask and colour bitmaps that the caller must delete; the mask's
    // width is the icon's width.
    ICONINFO ii = {};
    ASSERT_TRUE(::GetIconInfo(tool.GetIcon(), &ii));
    BITMAP bm = {};
    ::GetObject(ii.hbmMask, sizeof(bm), &bm);
    if (ii.hbmColor != NULL) ::DeleteObject(ii.hbmColor);
    ::DeleteObject(ii.hbmMask);
    // The icon was built at the library's small-icon width.
    EXPECT_EQ(spGlobalData.sizeSmallIcon.cx, bm.bmWidth);

    // A white 32 x 32 memory bitmap, so pixels the icon leaves transparent read back as white.
    HDC hdcScreen = ::GetDC(NULL);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 32, 32);
    ::ReleaseDC(NULL, hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hbm);
    RECT rc = {0, 0, 32, 32};
    ::FillRect(hdc, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    // Forcing 16 x 16 makes the pixel offsets below independent of the machine's settings; the old
    // size is restored right after the draw.
    const CSize sizeOld = spGlobalData.sizeSmallIcon;
    spGlobalData.sizeSmallIcon = CSize(16, 16);
    // The 16 x 16 rectangle at (8, 8) fits the icon exactly, so each expected pixel is the icon's
    // own pixel offset by 8.
    tool.DrawToolIcon(CDC::FromHandle(hdc), CRect(8, 8, 24, 24));
    spGlobalData.sizeSmallIcon = sizeOld;
    struct Pixel {
        int x, y;
        COLORREF clr;
    } pixels[] = {
        {8 + 9, 8 + 7, RGB(128, 64, 0)},     // the handle
        {8 + 5, 8 + 3, RGB(192, 192, 192)},  // the head
        {8 + 3, 8 + 4, RGB(128, 128, 128)},  // its shaded side
        {8 + 4, 8 + 1, RGB(0, 0, 0)},        // its outline
        {8 + 0, 8 + 0, RGB(255, 255, 255)},  // round it: transparent
        {8 + 14, 8 + 14, RGB(255, 255, 255)},
    };
    // Only the RGB bytes of GetPixel's value are compared.
    for (const Pixel& p : pixels)
        EXPECT_EQ(p.clr, ::GetPixel(hdc, p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
}

// Records the arguments of the last shell call; nResult is what the fake returns as the HINSTANCE.
struct ShellCall {
    CString file, params, dir, verb;
    int nShow = 0;
    INT_PTR nResult = 42;
};
// Global because the fake is a plain function pointer with no context of its own.
ShellCall g_call;

// A NULL verb is recorded as "(default)" so the test can tell it apart from an explicit verb.
HINSTANCE WINAPI FakeShellExecute(HWND, LPCSTR op, LPCSTR file, LPCSTR params, LPCSTR dir, INT nShow) {
    g_call.verb = op ? op : "(default)";
    g_call.file = file;
    g_call.params = params;
    g_call.dir = dir;
    g_call.nShow = nShow;
    return (HINSTANCE)g_call.nResult;
}

TEST_F(UserToolsTest, InvokeRunsTheShell) {
    ScriptedSystemCalls calls;
    // The library's ShellExecute entry now points at the fake, so nothing is launched.
    calls.Set(&AFX_SYSTEM_CALLS::pfnShellExecute, FakeShellExecute);
    CSPUserTool tool;
    // g_call.file stays empty, which shows the shell was never called.
    EXPECT_FALSE(tool.Invoke());  // empty command: the shell is not asked
    EXPECT_TRUE(g_call.file.IsEmpty());
    tool.SetCommand("tw_tool.exe");
    tool.m_strArguments = "-x";
    tool.m_strInitialDirectory = "C:\\work";
    // The shell reports success with values above 32; 33 is the smallest.
    g_call.nResult = 33;
    EXPECT_TRUE(tool.Invoke());
    EXPECT_EQ("(default)", g_call.verb);
    EXPECT_EQ("tw_tool.exe", g_call.file);
    EXPECT_EQ("-x", g_call.params);
    EXPECT_EQ("C:\\work", g_call.dir);
    EXPECT_EQ(SW_SHOWNORMAL, g_call.nShow);
    // 32 is the shell's "DLL not found", no success.
    g_call.nResult = 32;
    EXPECT_FALSE(tool.Invoke());
    // Any value at or below 32 counts as a failure.
    g_call.nResult = 2;
    EXPECT_FALSE(tool.Invoke());
}

}  // namespace

namespace {

// A small black icon, fully opaque.
HICON BlackIcon(int cx, int cy) {
    // Monochrome icon rows are padded to whole WORDs: (cx + 15) / 16 * 2 bytes per row, so cx = 16
    // gives 2 and cx = 20 gives 4. An all-zero AND mask makes every pixel opaque, and an all-zero
    // XOR mask makes it black.
    std::vector<BYTE> andBits((size_t)((cx + 15) / 16 * 2) * cy, 0x00);
    std::vector<BYTE> xorBits((size_t)((cx + 15) / 16 * 2) * cy, 0x00);
    return ::CreateIcon(NULL, cx, cy, 1, 1, andBits.data(), xorBits.data());
}

// A white memory bitmap selected into a DC; the destructor selects the old bitmap back before
// deleting, because a selected bitmap cannot be deleted.
struct MemDC {
    HDC hdc;
    HBITMAP hbm;
    HGDIOBJ hOld;
    MemDC(int cx, int cy) {
        HDC hdcScreen = ::GetDC(NULL);
        hdc = ::CreateCompatibleDC(hdcScreen);
        hbm = ::CreateCompatibleBitmap(hdcScreen, cx, cy);
        ::ReleaseDC(NULL, hdcScreen);
        hOld = ::SelectObject(hdc, hbm);
        RECT rc = {0, 0, cx, cy};
        ::FillRect(hdc, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    }
    ~MemDC() {
        ::SelectObject(hdc, hOld);
        ::DeleteObject(hbm);
        ::DeleteDC(hdc);
    }
};

class CIconTool : public CSPUserTool {
public:
    // Sets the icon handle directly, so drawing uses this icon with no command lookup.
    explicit CIconTool(HICON h) { m_hIcon = h; }
};

TEST(UserToolIconTest, DrawnCentredNeverBeforeTheRectangle) {
    int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
    CIconTool tool(BlackIcon(cx, cy));
    MemDC mem(100, 100);
    CDC* pDC = CDC::FromHandle(mem.hdc);

    // The rectangle is 20 wider and 10 taller than the icon, so centring puts its corner at (10 +
    // 10, 10 + 5) = (20, 15). The four pixels test both edges.
    tool.DrawToolIcon(pDC, CRect(10, 10, 10 + cx + 20, 10 + cy + 10));
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(mem.hdc, 20, 15));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem.hdc, 19, 15));
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(mem.hdc, 20 + cx - 1, 15 + cy - 1));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem.hdc, 20 + cx, 15 + cy - 1));

    // A rectangle smaller than the icon: drawn at its corner.
    tool.DrawToolIcon(pDC, CRect(60, 60, 64, 64));
    // The 4 x 4 rectangle is smaller than the icon, and centring would start before (60, 60); the
    // icon starts at the rectangle's corner instead.
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(mem.hdc, 60, 60));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem.hdc, 59, 60));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem.hdc, 60, 59));

    // The size is the library's small-icon size, not the system's.
    const CSize sizeOld = spGlobalData.sizeSmallIcon;
    // The library size is restored right after the draw so later tests see the original.
    spGlobalData.sizeSmallIcon = CSize(8, 8);
    MemDC mem2(40, 40);
    tool.DrawToolIcon(CDC::FromHandle(mem2.hdc), CRect(0, 0, 20, 20));  // at (6, 6), 8 x 8
    spGlobalData.sizeSmallIcon = sizeOld;
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(mem2.hdc, 6, 6));
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(mem2.hdc, 13, 13));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem2.hdc, 5, 6));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem2.hdc, 14, 13));
}

}  // namespace
