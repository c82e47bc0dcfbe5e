#include "SPRecentDockInfo.h"

#include "SPBarContainer.h"
#include "SPControlBar.h"
#include "SPDockingControlBar.h"
#include "SPSlider.h"

// Posted to a mini frame that a bar has left; it hides or destroys itself
// when it holds no bar any more.
static const UINT SP_CHECKEMPTYMINIFRAME = ::RegisterWindowMessage(_T("SPMSG_CHECKEMPTYMINIFRAME"));

// --- CSPRecentDockPlacement -------------------------------------------------------

CSPRecentDockPlacement::CSPRecentDockPlacement()
    : m_pRecentBarContainer(NULL),
      m_lstRecentListOfBars(10),
      m_pRecentContainerOfTabWnd(NULL),
      m_dwContainerSerial(0),
      m_dwTabbedContainerSerial(0) {
    Init();
}

CSPRecentDockPlacement::~CSPRecentDockPlacement() {
    // The bar goes: its locks go without touching the region, which may be
    // going with it.
    Unlock(m_pRecentBarContainer, m_dwContainerSerial, FALSE);
    Unlock(m_pRecentContainerOfTabWnd, m_dwTabbedContainerSerial, FALSE);
}

void CSPRecentDockPlacement::Init() {
    Unlock(m_pRecentBarContainer, m_dwContainerSerial);
    Unlock(m_pRecentContainerOfTabWnd, m_dwTabbedContainerSerial);
    m_rectRecentFloatingRect.SetRect(0, 0, 30, 30);
    m_nRecentPercent = 50;
    m_nRecentPosition = 1;
}

CSPBarContainer* CSPRecentDockPlacement::GetContainer() const {
    return CSPBarContainer::IsLive(m_pRecentBarContainer, m_dwContainerSerial) ? m_pRecentBarContainer : NULL;
}

CSPBarContainer* CSPRecentDockPlacement::GetTabbedContainer() const {
    return CSPBarContainer::IsLive(m_pRecentContainerOfTabWnd, m_dwTabbedContainerSerial) ? m_pRecentContainerOfTabWnd
                                                                                          : NULL;
}

void CSPRecentDockPlacement::Lock(CSPBarContainer*& pHeld, DWORD& dwSerial, CSPBarContainer* pNew,
                                  DWORD dwNewSerial) {
    // The new lock first: storing the same node again must not let it go.
    const BOOL bLive = CSPBarContainer::IsLive(pNew, dwNewSerial);
    if (bLive) pNew->AddRef();
    Unlock(pHeld, dwSerial);
    pHeld = bLive ? pNew : NULL;
    dwSerial = bLive ? dwNewSerial : 0;
}

void CSPRecentDockPlacement::Unlock(CSPBarContainer*& pHeld, DWORD& dwSerial, BOOL bCollapse) {
    CSPBarContainer* pNode = pHeld;
    const BOOL bLive = CSPBarContainer::IsLive(pNode, dwSerial);
    pHeld = NULL;
    dwSerial = 0;
    if (!bLive) return;
    // The release may collapse the node into its parent and delete it.
    if (bCollapse)
        pNode->Release();
    else
        pNode->ReleaseQuietly();
}

void CSPRecentDockPlacement::StoreDockInfo(CSPBarContainer* pRecentContainer, CSPControlBar* pBar,
                                           CSPControlBar* pTabbedBar) {
    if (pBar == NULL) return;
    // A bar that is being destroyed comes back nowhere.
    if (pBar->IsBeingDestroyed()) pRecentContainer = NULL;
    // The new container is locked before the old ones are let go (storing
    // the same node again must not let it collapse); that lock is the
    // record's.
    const DWORD dwSerial = pRecentContainer != NULL ? pRecentContainer->GetSerial() : 0;
    if (pRecentContainer != NULL) pRecentContainer->AddRef();
    Unlock(m_pRecentBarContainer, m_dwContainerSerial);
    Unlock(m_pRecentContainerOfTabWnd, m_dwTabbedContainerSerial);
    if (pBar->GetSafeHwnd() != NULL) pBar->GetWindowRect(m_rectRecentFloatingRect);
    // The weight is the docking pane's (the tabbed bar's for a tab); a
    // plain control bar keeps the weight it had.
    CSPDockingControlBar* pWeighed =
        DYNAMIC_DOWNCAST(CSPDockingControlBar, pTabbedBar != NULL ? pTabbedBar : pBar);
    if (pWeighed != NULL) m_nRecentPercent = pWeighed->GetPlacementWeight();
    if (pRecentContainer == NULL) return;
    if (pTabbedBar != NULL) {
        m_pRecentContainerOfTabWnd = pRecentContainer;
        m_dwTabbedContainerSerial = dwSerial;
    } else {
        m_pRecentBarContainer = pRecentContainer;
        m_dwContainerSerial = dwSerial;
    }
}

void CSPRecentDockPlacement::CopyFrom(const CSPRecentDockPlacement& src) {
    if (&src == this) return;
    Lock(m_pRecentBarContainer, m_dwContainerSerial, src.m_pRecentBarContainer, src.m_dwContainerSerial);
    Lock(m_pRecentContainerOfTabWnd, m_dwTabbedContainerSerial, src.m_pRecentContainerOfTabWnd,
         src.m_dwTabbedContainerSerial);
    m_rectRecentFloatingRect = src.m_rectRecentFloatingRect;
    m_nRecentPercent = src.m_nRecentPercent;
    m_lstRecentListOfBars.RemoveAll();
    for (POSITION pos = src.m_lstRecentListOfBars.GetHeadPosition(); pos != NULL;)
        m_lstRecentListOfBars.AddTail(src.m_lstRecentListOfBars.GetNext(pos));
}

// --- CSPRecentDockInfo ---------------------------------------------------------------

CSPRecentDockInfo::CSPRecentDockInfo(CSPControlBar* pBar) : m_pBar(pBar) { Init(); }

CSPRecentDockInfo::~CSPRecentDockInfo() {}

void CSPRecentDockInfo::Init() {
    m_rectRecentFloatingRect.SetRect(10, 10, 110, 110);
    m_dwRecentAlignmentToFrame = CBRS_ALIGN_LEFT;
    m_nRecentRowIndex = 0;
    m_pRecentDockBar = NULL;
    m_pRecentDockBarRow = NULL;
    m_hRecentDefaultSlider = NULL;
    m_hRecentMiniFrame = NULL;
    m_recentSliderInfo.Init();
    m_recentMiniFrameInfo.Init();
}

void CSPRecentDockInfo::SetSiblingIds(const CList<UINT, UINT>& lst, BOOL bDocked) {
    CList<UINT, UINT>& dst = GetSiblingIds(bDocked);
    if (&dst == &lst) return;
    dst.RemoveAll();
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) dst.AddTail(lst.GetNext(pos));
}

CSPSlider* CSPRecentDockInfo::GetSlider() const {
    return DYNAMIC_DOWNCAST(CSPSlider, CWnd::FromHandlePermanent(m_hRecentDefaultSlider));
}

void CSPRecentDockInfo::StoreDockInfo(CSPBarContainer* pRecentContainer, CSPControlBar* pTabbedBar) {
    if (m_pBar == NULL) return;
    CWnd* pMiniFrame = m_pBar->GetParentMiniFrameWnd();
    if (pMiniFrame != NULL) {
        HWND hPrevMiniFrame = m_hRecentMiniFrame;
        m_hRecentMiniFrame = pMiniFrame->GetSafeHwnd();
        m_recentMiniFrameInfo.StoreDockInfo(pRecentContainer, m_pBar, pTabbedBar);
        pMiniFrame->ScreenToClient(m_recentMiniFrameInfo.m_rectRecentFloatingRect);
        pMiniFrame->GetWindowRect(m_rectRecentFloatingRect);
        if (hPrevMiniFrame != NULL && ::IsWindow(hPrevMiniFrame))
            ::PostMessage(hPrevMiniFrame, SP_CHECKEMPTYMINIFRAME, 0, 0);
        return;
    }
    // Docked: the default slider of the pane (of its tabbed bar for a tab)
    // is the recent one, and the rectangle is kept in its dock site's
    // client coordinates. The frame the bar last floated in stays recorded
    // for the way back there.
    CSPDockingControlBar* pSliderOwner =
        DYNAMIC_DOWNCAST(CSPDockingControlBar, pTabbedBar != NULL ? pTabbedBar : m_pBar);
    CSPSlider* pSlider = pSliderOwner != NULL ? pSliderOwner->GetDefaultSlider() : NULL;
    if (pSlider != NULL) {
        m_recentSliderInfo.StoreDockInfo(pRecentContainer, m_pBar, pTabbedBar);
        CWnd* pDockSite = pSlider->GetDockSite();
        if (pDockSite->GetSafeHwnd() != NULL) pDockSite->ScreenToClient(m_recentSliderInfo.m_rectRecentFloatingRect);
        m_hRecentDefaultSlider = pSlider->GetSafeHwnd();
        m_dwRecentAlignmentToFrame = pSlider->GetCurrentAlignment();
        return;
    }
    if (pRecentContainer != NULL) {
        m_recentSliderInfo.StoreDockInfo(pRecentContainer, m_pBar, pTabbedBar);
        return;
    }
    m_hRecentMiniFrame = NULL;
    m_recentMiniFrameInfo.StoreDockInfo(NULL, m_pBar, NULL);
}

void CSPRecentDockInfo::CopyFrom(BOOL bDocked, const CSPRecentDockInfo& src) {
    if (&src == this) return;
    if (!bDocked) {
        m_rectRecentFloatingRect = src.m_rectRecentFloatingRect;
        m_hRecentMiniFrame = src.m_hRecentMiniFrame;
        m_recentMiniFrameInfo.CopyFrom(src.m_recentMiniFrameInfo);
    } else {
        m_dwRecentAlignmentToFrame = src.m_dwRecentAlignmentToFrame;
        m_hRecentDefaultSlider = src.m_hRecentDefaultSlider;
        m_recentSliderInfo.CopyFrom(src.m_recentSliderInfo);
    }
}
