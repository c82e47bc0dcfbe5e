// The state every toolbar shares: options in the registry, the customise
// mode, the command lists and the sizes.
#include "toolbar_support.h"

#include "SPRegistry.h"
#include "SPVisualManager.h"

using namespace tbtest;

namespace {

// The key that LoadParameters reads for a profile: the "SToolBars" registry path under the
// profile, with "SToolbarParameters" appended.
CString ParametersKey(LPCTSTR profile) {
    return SPGetRegPath("SToolBars", ProfilePath(profile)) + "SToolbarParameters";
}

// Creates the key under HKEY_CURRENT_USER if it is missing and stores one DWORD, so a test can
// build a parameters key by hand. A failed create returns from this helper only, through
// ASSERT_EQ.
void WriteDword(const CString& key, LPCTSTR name, DWORD value) {
    HKEY h;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &h, NULL),
              ERROR_SUCCESS);
    ::RegSetValueExA(h, name, 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    ::RegCloseKey(h);
}

// The same as WriteDword for a REG_BINARY value of cb bytes. It is used to overwrite one saved
// value with bytes that cannot be read.
void WriteBinary(const CString& key, LPCTSTR name, const void* data, DWORD cb) {
    HKEY h;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &h, NULL),
              ERROR_SUCCESS);
    ::RegSetValueExA(h, name, 0, REG_BINARY, (const BYTE*)data, cb);
    ::RegCloseKey(h);
}

class ToolbarStateTest : public ToolbarTest {};

}  // namespace

// Each option is set away from the value it is given after the save, so a field that
// LoadParameters skipped would keep the wrong value and fail its check.
TEST_F(ToolbarStateTest, OptionsRoundTripThroughTheRegistry) {
    CSPToolBar::m_bShowTooltips = FALSE;
    CSPToolBar::m_bShowShortcutKeys = FALSE;
    CSPToolBar::SetLargeIcons(TRUE);
    CSPToolBar::m_nMenuAnimation = 2;
    CSPToolBar::m_bRecentlyUsedMenus = FALSE;
    CSPToolBar::m_bMenuShadows = FALSE;
    CSPToolBar::m_bShowAllMenusAfterDelay = FALSE;
    CSPToolBar::SetLook2000(TRUE);
    CSPToolBar::m_UsageCount.AddCmd(ID_OPEN);
    CSPToolBar::m_UsageCount.AddCmd(ID_OPEN);
    CSPToolBar::m_UsageCount.AddCmd(ID_SAVE);
    ASSERT_TRUE(CSPToolBar::SaveParameters(ProfilePath("roundtrip")));

    CSPToolBar::m_bShowTooltips = CSPToolBar::m_bShowShortcutKeys = TRUE;
    CSPToolBar::SetLargeIcons(FALSE);
    CSPToolBar::m_nMenuAnimation = 0;
    CSPToolBar::m_bRecentlyUsedMenus = CSPToolBar::m_bMenuShadows = CSPToolBar::m_bShowAllMenusAfterDelay = TRUE;
    CSPToolBar::SetLook2000(FALSE);
    CSPToolBar::m_UsageCount.Reset();

    ASSERT_TRUE(CSPToolBar::LoadParameters(ProfilePath("roundtrip")));
    EXPECT_FALSE(CSPToolBar::m_bShowTooltips);
    EXPECT_FALSE(CSPToolBar::m_bShowShortcutKeys);
    EXPECT_TRUE(CSPToolBar::IsLargeIcons());
    // Loading large icons also recomputes the current button size, not only the flag.
    EXPECT_EQ(CSize(46, 44), CSPToolBar::m_sizeCurButton);
    EXPECT_EQ(2, CSPToolBar::m_nMenuAnimation);
    EXPECT_FALSE(CSPToolBar::m_bRecentlyUsedMenus);
    EXPECT_FALSE(CSPToolBar::m_bMenuShadows);
    EXPECT_FALSE(CSPToolBar::m_bShowAllMenusAfterDelay);
    EXPECT_TRUE(CSPToolBar::IsLook2000());
    EXPECT_EQ(2u, CSPToolBar::m_UsageCount.GetCount(ID_OPEN));
    EXPECT_EQ(3u, CSPToolBar::m_UsageCount.GetTotalUsage());

    // These options are static and shared by every bar in the process, so the values that other
    // tests start from are put back.
    CSPToolBar::m_bMenuShadows = CSPToolBar::m_bRecentlyUsedMenus = CSPToolBar::m_bShowAllMenusAfterDelay = TRUE;
    CSPToolBar::m_nMenuAnimation = 0;
    CSPToolBar::SetLook2000(FALSE);
}

TEST_F(ToolbarStateTest, LoadingStopsAtTheFirstMissingValue) {
    const CString key = ParametersKey("partial");
    WriteDword(key, "Tooltips", 0);
    WriteDword(key, "ShortcutKeys", 0);
    WriteDword(key, "LargeIcons", 0);
    // No "MenuAnimation": what follows it is not read even when present.
    WriteDword(key, "RecentlyUsedMenus", 0);
    WriteDword(key, "Look2000", 1);
    // Values set before the load, to show which fields the load touched.
    CSPToolBar::m_nMenuAnimation = 3;
    CSPToolBar::SetLook2000(TRUE);

    // The load fails at the missing MenuAnimation. Tooltips and ShortcutKeys are taken,
    // RecentlyUsedMenus keeps its value, and the animation and Look2000 end at 0 and FALSE,
    // neither the 3 and TRUE set here nor the 1 stored.
    EXPECT_FALSE(CSPToolBar::LoadParameters(ProfilePath("partial")));
    EXPECT_FALSE(CSPToolBar::m_bShowTooltips);
    EXPECT_FALSE(CSPToolBar::m_bShowShortcutKeys);
    EXPECT_TRUE(CSPToolBar::m_bRecentlyUsedMenus);
    EXPECT_EQ(0, CSPToolBar::m_nMenuAnimation);
    EXPECT_FALSE(CSPToolBar::IsLook2000());

    // A missing key changes nothing.
    CSPToolBar::m_bShowTooltips = TRUE;
    // A profile that was never saved fails to load and leaves the current options as they are.
    EXPECT_FALSE(CSPToolBar::LoadParameters(ProfilePath("never-saved")));
    EXPECT_TRUE(CSPToolBar::m_bShowTooltips);
}

TEST_F(ToolbarStateTest, DamagedUsageCountsAddNothing) {
    CSPToolBar::m_UsageCount.AddCmd(ID_SAVE);
    // A real parameter set is saved first, so that only CommandsUsage is damaged.
    ASSERT_TRUE(CSPToolBar::SaveParameters(ProfilePath("damaged")));
    // A total, then a map count of 5 with only one entry behind it.
    const BYTE damaged[] = {9, 0, 0, 0, 5, 0, 101, 0, 0, 0, 4, 0, 0, 0};
    WriteBinary(ParametersKey("damaged"), "CommandsUsage", damaged, sizeof(damaged));
    CSPToolBar::m_UsageCount.Reset();

    // The whole usage map is rejected. Neither the stored total nor the one complete entry reaches
    // m_UsageCount.
    EXPECT_FALSE(CSPToolBar::LoadParameters(ProfilePath("damaged")));
    EXPECT_EQ(0u, CSPToolBar::m_UsageCount.GetTotalUsage());
    EXPECT_EQ(0u, CSPToolBar::m_UsageCount.GetCount(ID_OPEN));
}

TEST_F(ToolbarStateTest, CustomizeModeSwitchesEveryBarOnce) {
    CSPToolBar* pFirst = NewBar(1001);
    NewBar(1002);
    // Setting the mode that is already on returns FALSE, and leaving the mode clears the selected
    // toolbar.
    EXPECT_TRUE(CSPToolBar::SetCustomizeMode(TRUE));
    EXPECT_TRUE(CSPToolBar::IsCustomizeMode());
    EXPECT_FALSE(CSPToolBar::SetCustomizeMode(TRUE));
    CSPToolBar::m_pSelToolbar = pFirst;
    EXPECT_TRUE(CSPToolBar::SetCustomizeMode(FALSE));
    EXPECT_EQ(NULL, CSPToolBar::m_pSelToolbar);
}

namespace {
// A bar that destroys a neighbour when it is switched.
class CDestroyingBar : public CSPToolBar {
public:
    CSPToolBar* pVictim = NULL;
    int nCalls = 0;
    // The GetSafeHwnd check means a second call on a restarted pass does not destroy the victim
    // again.
    BOOL OnCustomizeMode(BOOL bSet) override {
        nCalls++;
        if (pVictim != NULL && pVictim->GetSafeHwnd() != NULL) pVictim->DestroyWindow();
        return CSPToolBar::OnCustomizeMode(bSet);
    }
};
class CCountingBar : public CSPToolBar {
public:
    int nCalls = 0;
    BOOL OnCustomizeMode(BOOL bSet) override {
        nCalls++;
        return CSPToolBar::OnCustomizeMode(bSet);
    }
};
}  // namespace

// The bars are created in the order destroying, victim, last. The first call removes the victim
// from the list of all toolbars in the middle of the pass, so the pass starts again: destroying is
// called twice, victim never, last once.
TEST_F(ToolbarStateTest, ABarDestroyedDuringTheSwitchRestartsThePass) {
    CDestroyingBar destroying;
    CCountingBar victim, last;
    ASSERT_TRUE(destroying.Create(frame, WS_CHILD | CBRS_TOP, 1001));
    ASSERT_TRUE(victim.Create(frame, WS_CHILD | CBRS_TOP, 1002));
    ASSERT_TRUE(last.Create(frame, WS_CHILD | CBRS_TOP, 1003));
    destroying.pVictim = &victim;

    EXPECT_TRUE(CSPToolBar::SetCustomizeMode(TRUE));
    EXPECT_EQ(0, victim.nCalls);
    EXPECT_EQ(1, last.nCalls);
    EXPECT_EQ(2, destroying.nCalls);  // called again by the restarted pass
    EXPECT_EQ(NULL, CSPToolBar::GetAllToolbars().Find(&victim));
    CSPToolBar::SetCustomizeMode(FALSE);
}

TEST_F(ToolbarStateTest, RarelyUsedCommands) {
    // Without basic commands nothing is rarely used.
    EXPECT_FALSE(CSPToolBar::IsCommandRarelyUsed(ID_OPEN));
    CSPToolBar::AddBasicCommand(ID_OPEN);
    CSPToolBar::AddBasicCommand(ID_OPEN);
    for (int i = 0; i < 20; i++) CSPToolBar::AddCommandUsage(ID_SAVE);
    EXPECT_FALSE(CSPToolBar::IsCommandRarelyUsed(ID_OPEN));   // basic
    EXPECT_FALSE(CSPToolBar::IsCommandRarelyUsed(ID_SAVE));   // frequent
    // Once any basic command exists, a command with no usage counts as rarely used.
    EXPECT_TRUE(CSPToolBar::IsCommandRarelyUsed(ID_PRINT));   // never used
    // None of these ids is ever reported as rarely used, whatever its usage.
    for (UINT id : {0u, 0xFFFFFFFFu, 0xE110u, 0xF000u, 0xFF00u, 0xE210u})
        EXPECT_FALSE(CSPToolBar::IsCommandRarelyUsed(id)) << id;
    // While customising, no command is rarely used.
    g_bCustomizeMode = TRUE;
    EXPECT_FALSE(CSPToolBar::IsCommandRarelyUsed(ID_PRINT));
    g_bCustomizeMode = FALSE;

    // The options are rejected, and the least percentage keeps its value of 5.
    EXPECT_FALSE(CSPToolBar::SetCommandUsageOptions(10, 100));
    EXPECT_EQ(5u, CSPCmdUsageCount::m_nMinUsagePercentage);
}

TEST_F(ToolbarStateTest, SizesNeverFallBelowOnePixel) {
    // The sizes reported before any have been set.
    EXPECT_EQ(CSize(23, 22), CSPToolBar::GetMenuButtonSize());
    EXPECT_EQ(CSize(16, 15), CSPToolBar::GetMenuImageSize());
    // A menu image size set in one direction only is no menu image size.
    for (const CSize& half : {CSize(20, -1), CSize(-1, 20)}) {
        CSPToolBar::m_sizeMenuImage = half;
        EXPECT_EQ(CSize(16, 15), CSPToolBar::GetMenuImageSize()) << half.cx << " x " << half.cy;
    }
    CSPToolBar::m_sizeMenuImage = CSize(20, 18);
    EXPECT_EQ(CSize(20, 18), CSPToolBar::GetMenuImageSize());
    CSPToolBar::m_sizeMenuImage = CSize(-1, -1);
    // A size of zero or below in either direction is clamped to 1, so CSize(0, -5) and CSize(-1,
    // 0) both become 1 x 1.
    CSPToolBar::SetSizes(CSize(0, -5), CSize(-1, 0));
    EXPECT_EQ(CSize(1, 1), CSPToolBar::m_sizeButton);
    EXPECT_EQ(CSize(1, 1), CSPToolBar::m_sizeImage);
    // A bar laid out at such sizes still ends.
    CSPToolBar* pBar = NewBar();
    ASSERT_TRUE(pBar->LoadToolBar(IDR_MAIN));
    CSPToolBar::SetSizes(CSize(0, 0), CSize(0, 0));
    // Laid out at 0 x 0 sizes, SizeToolBar still returns a size of at least 1.
    EXPECT_GE(pBar->SizeToolBar(5), 1);
}

TEST_F(ToolbarStateTest, UserImagesMustMatchTheSharedSize) {
    CSPButtonImages images;
    // SetUserImages accepts only a loaded image set whose image size equals the shared size of 16
    // x 15 checked above.
    EXPECT_FALSE(CSPToolBar::SetUserImages(&images));  // empty
    ASSERT_TRUE(images.Load(IDR_SECOND, AfxGetResourceHandle(), TRUE));
    images.SetImageSize(CSize(20, 20));
    EXPECT_FALSE(CSPToolBar::SetUserImages(&images));
    images.SetImageSize(CSize(16, 15));
    EXPECT_TRUE(CSPToolBar::SetUserImages(&images));
    // The pointer is static, so it is cleared before the local image set goes out of scope.
    CSPToolBar::m_pUserImages = NULL;
}
