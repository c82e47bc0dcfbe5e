// The library frames: the accelerator resource they were loaded with, as
// the keyboard manager asks for it.
#include "docking_support.h"

#include "SPMDIFrameWnd.h"
#include "SPClientHooks.h"

using namespace docktest;

// Resource 300 has an accelerator table and 301 has none, as the comment below says.
// GetDefaultAccelResId reports the loaded id only when a table was found, and 0 otherwise. Each
// frame is made with new because destroying an MFC frame's window deletes the object.
TEST(LibraryFrames, KeepTheAcceleratorResourceTheyWereLoadedWith) {
    CSPFrameWnd* pFrame = new CSPFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(300, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(pFrame->GetDefaultResId(), 300u);
    EXPECT_EQ(SPClientHooks::GetDefaultAccelResId(pFrame), 300u);
    pFrame->DestroyWindow();

    CSPMDIFrameWnd* pMDIFrame = new CSPMDIFrameWnd;
    ASSERT_TRUE(pMDIFrame->LoadFrame(300, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(SPClientHooks::GetDefaultAccelResId(pMDIFrame), 300u);
    pMDIFrame->DestroyWindow();

    // No table under the resource: none to install again.
    CSPFrameWnd* pBare = new CSPFrameWnd;
    ASSERT_TRUE(pBare->LoadFrame(301, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(SPClientHooks::GetDefaultAccelResId(pBare), 0u);
    pBare->DestroyWindow();

    // A plain CFrameWnd loaded from the same resource 300 still yields 0. The id comes from the
    // library frame's own record, not from the resource.
    CFrameWnd* pPlain = new CFrameWnd;
    ASSERT_TRUE(pPlain->LoadFrame(300, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(SPClientHooks::GetDefaultAccelResId(pPlain), 0u);
    pPlain->DestroyWindow();
}

// The six library frame kinds, each with its dock manager bound to it.
#include "afxdlgs.h"
#include "SPDockingUtils.h"
#include "SPFrameImpl.h"
#include "SPMDIChildWnd.h"
#include "SPOleCntrFrameWnd.h"
#include "SPOleDocIPFrameWnd.h"
#include "SPOleIPFrameWnd.h"

// A fatal ASSERT inside this void helper returns only from the helper, so the caller goes on to
// check the next frame kind.
template <class TFrame>
static void ExpectBoundDockManager(TFrame& frame) {
    // All four routes must agree on one manager: from the frame impl, from the frame, and through
    // the docking utilities, with the manager's dock site pointing back at the frame.
    CSPFrameImpl* pImpl = CSPFrameImpl::FromFrame(&frame);
    ASSERT_NE(pImpl, nullptr);
    EXPECT_EQ(pImpl->GetFrame(), &frame);
    EXPECT_EQ(pImpl->GetDockManager(), frame.GetDockManager());
    EXPECT_EQ(frame.GetDockManager()->GetDockSite(), &frame);
    EXPECT_EQ(CSPDockingUtils::GetDockManager(&frame), frame.GetDockManager());
}

// The frames are only constructed, never created, so the binding must already hold before any
// window exists. Stack objects are used because no window needs destroying.
TEST(LibraryFrames, EachKindEmbedsADockManagerBoundToIt) {
    CSPFrameWnd sdi;
    CSPMDIFrameWnd mdi;
    CSPOleIPFrameWnd ip;
    CSPOleDocIPFrameWnd docIp;
    CSPMDIChildWnd child;
    CSPOleCntrFrameWnd cntr;
    ExpectBoundDockManager(sdi);
    ExpectBoundDockManager(mdi);
    ExpectBoundDockManager(ip);
    ExpectBoundDockManager(docIp);
    ExpectBoundDockManager(child);
    ExpectBoundDockManager(cntr);
    // The in-place kinds are not taken for one another.
    EXPECT_FALSE(docIp.IsKindOf(RUNTIME_CLASS(CSPOleIPFrameWnd)));
    EXPECT_FALSE(ip.IsKindOf(RUNTIME_CLASS(CSPOleDocIPFrameWnd)));
    EXPECT_TRUE(child.IsKindOf(RUNTIME_CLASS(CMDIChildWnd)));
}

TEST(DockingUtils, DockManagerOfOtherWindowsIsNone) {
    // m_bDialogHost is shared static state that GetDockManager sets when it is handed a dialog. It
    // is cleared before and after the test so no other test sees a stale value.
    CSPDockingUtils::m_bDialogHost = FALSE;
    CFrameWnd plain;
    EXPECT_EQ(CSPDockingUtils::GetDockManager(&plain), nullptr);
    EXPECT_EQ(CSPDockingUtils::GetDockManager(NULL), nullptr);
    EXPECT_FALSE(CSPDockingUtils::m_bDialogHost);
    // A dialog has no dock manager either, but asking for one marks the dialog host flag.
    CDialog dialog;
    EXPECT_EQ(CSPDockingUtils::GetDockManager(&dialog), nullptr);
    EXPECT_TRUE(CSPDockingUtils::m_bDialogHost);
    CSPDockingUtils::m_bDialogHost = FALSE;
}

TEST(LibraryFrames, TheMainFrameIsRecordedForBarsWithoutDockSite) {
    CSPFrameWnd* pFrame = MakeFrame();
    ASSERT_NE(pFrame, nullptr);
    CWnd* pOldMain = AfxGetApp()->m_pMainWnd;
    // SPGetMainFrame keeps the last library frame seen as the main window, even after m_pMainWnd
    // moves on to a plain frame.
    AfxGetApp()->m_pMainWnd = pFrame;
    EXPECT_EQ(SPGetMainFrame(), pFrame);
    // The record outlives a main window that is no library frame...
    CFrameWnd plain;
    AfxGetApp()->m_pMainWnd = &plain;
    EXPECT_EQ(SPGetMainFrame(), pFrame);
    // ...but not the frame itself.
    AfxGetApp()->m_pMainWnd = pOldMain;
    // The old main window is restored before the frame is destroyed, so the application never
    // names a destroyed window. The destruction itself must clear the record, which the last check
    // expects.
    pFrame->DestroyWindow();
    EXPECT_EQ(SPGetMainFrame(), nullptr);
}

// Rectangle 100..200 by 100..160 with a sensitivity of 15. For example, (150,90) lies 10 above the
// top edge, within 15, so it is near the top. (150,80) lies 20 above, so it is too far. At the
// corner (95,95) the top is tested before the left, unless only the left side is enabled.
TEST(DockingUtils, SideZonesAroundARectangle) {
    const CRect r(100, 100, 200, 160);
    struct {
        CPoint pt;
        BOOL bOutside;
        DWORD dwEnabled;
        BOOL bNear;
        DWORD dwSide;
    } cases[] = {
        {CPoint(150, 90), TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_TOP},        // 10 above the top edge
        {CPoint(150, 90), TRUE, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM, FALSE, 0},
        {CPoint(150, 105), TRUE, CBRS_ALIGN_ANY, FALSE, 0},                   // inside: no outer zone
        {CPoint(150, 105), FALSE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_TOP},      // the inner zone straddles
        {CPoint(95, 95), TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_TOP},         // a corner: top is tested first
        {CPoint(95, 95), TRUE, CBRS_ALIGN_LEFT, TRUE, CBRS_ALIGN_LEFT},
        {CPoint(150, 170), TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_BOTTOM},
        {CPoint(210, 130), TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_RIGHT},
        {CPoint(150, 130), FALSE, CBRS_ALIGN_ANY, FALSE, 0},                  // the middle
        {CPoint(150, 80), TRUE, CBRS_ALIGN_ANY, FALSE, 0},                    // 20 above: too far
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y << " outside " << c.bOutside);
        DWORD dwSide = 0;
        EXPECT_EQ(CSPDockingUtils::CheckDockSide(c.pt.x, c.pt.y, NULL, 15, c.bOutside, dwSide, c.dwEnabled, r),
                  c.bNear);
        if (c.bNear) {
            EXPECT_EQ(dwSide, c.dwSide);
        }
    }
    DWORD dwSide = 0;
    // With no rectangle, the check answers FALSE.
    EXPECT_FALSE(CSPDockingUtils::CheckDockSide(0, 0, NULL, 15, TRUE, dwSide, CBRS_ALIGN_ANY, NULL));
}

// For the rectangle (1,2,3,4), a 90-degree turn gives (4,1,2,3). Both -90 and 275 give (2,3,4,1),
// while 270 and 45 leave it unchanged.
TEST(DockingUtils, RotatedRectanglesAndOppositeSides) {
    struct {
        int nAngle;
        CRect out;
    } rotations[] = {
        {90, CRect(4, 1, 2, 3)}, {180, CRect(1, 4, 3, 2)}, {-90, CRect(2, 3, 4, 1)},
        {275, CRect(2, 3, 4, 1)}, {270, CRect(1, 2, 3, 4)}, {45, CRect(1, 2, 3, 4)},
    };
    for (auto& c : rotations) {
        CRect rect(1, 2, 3, 4);
        CSPDockingUtils::RotateRect(rect, c.nAngle);
        EXPECT_EQ(rect, c.out) << c.nAngle;
    }
    struct {
        DWORD in, out;
    } sides[] = {{CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT},   {CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT},
                 {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM},   {CBRS_ALIGN_BOTTOM, CBRS_ALIGN_TOP},
                 {CBRS_ALIGN_TOP | CBRS_BORDER_ANY, CBRS_ALIGN_BOTTOM}, {0, 0}, {CBRS_ALIGN_ANY, 0}};
    // Border bits are ignored when the opposite side is computed, and both 0 and CBRS_ALIGN_ANY
    // yield 0.
    for (auto& c : sides) EXPECT_EQ(CSPDockingUtils::GetOppositeAlignment(c.in), c.out) << c.in;
}
