// SPBarContainerManager.cpp - one region of docking panes split by sliders.
#include "SPBarContainerManager.h"
#include "SPBaseTabbedBar.h"

#include <algorithm>

#include "SPBarContainer.h"
#include "SPControlBar.h"
#include "SPDockManager.h"
#include "SPDockingControlBar.h"
#include "SPDockingUtils.h"
#include "SPMiniFrameWnd.h"
#include "SPMultiMiniFrameWnd.h"
#include "SPSlider.h"

using std::max;
using std::min;

// Shared by every manager in the process. It is the next id handed to a slider that asks for none;
// CreateSlider and AddLoadedSlider raise it past any id they see, so automatic ids do not run into
// requested or loaded ones.
int CSPBarContainerManager::m_nNextSliderID = 1;

namespace {

// Raised whenever a loaded record does not fit the tree or the lists being rebuilt, such as a
// duplicate slider id, a duplicate bar or an id that no side of the tree names.
void ThrowDamaged() { AfxThrowArchiveException(CArchiveException::generic); }

}  // namespace

// Builds no tree here; Create, or the first call that needs a root, makes it. With
// m_bDestroyRootContainer left TRUE, the destructor tears the tree down.
CSPBarContainerManager::CSPBarContainerManager()
    : m_lstControlBars(10),
      m_lstSliders(10),
      m_pRootContainer(NULL),
      m_pContainerRTC(NULL),
      m_pDefaultSlider(NULL),
      m_bDestroyRootContainer(TRUE),
      m_pOwnerWnd(NULL) {}

// A manager that does not own its tree leaves the sliders and the nodes as they are.
CSPBarContainerManager::~CSPBarContainerManager() {
    if (!m_bDestroyRootContainer) return;
    // Every listed slider loses its back pointer before the nodes and their sliders go, so a
    // slider window destroyed later does not call into this manager.
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = (CSPSlider*)m_lstSliders.GetNext(pos);
        pSlider->SetContainerManager(NULL);
    }
    m_lstSliders.RemoveAll();
    // The nodes' sliders go with the nodes; they no longer call back here.
    if (m_pRootContainer != NULL) m_pRootContainer->SetManager(NULL, TRUE);
    delete m_pRootContainer;
}

// Uses the node class given to Create only when it derives from CSPBarContainer and its
// CreateObject yields an object; otherwise it makes a plain node. The manager is set on this one
// node only, then the two bars and the slider.
CSPBarContainer* CSPBarContainerManager::NewContainer(CSPControlBar* pLeftBar, CSPControlBar* pRightBar,
                                                      CSPSlider* pSlider) {
    CSPBarContainer* pNode = NULL;
    if (m_pContainerRTC != NULL && m_pContainerRTC->IsDerivedFrom(RUNTIME_CLASS(CSPBarContainer)))
        pNode = (CSPBarContainer*)m_pContainerRTC->CreateObject();
    if (pNode == NULL) pNode = new CSPBarContainer;
    pNode->SetManager(this, FALSE);
    pNode->SetBar(pLeftBar, TRUE);
    pNode->SetBar(pRightBar, FALSE);
    pNode->SetSlider(pSlider);
    return pNode;
}

// Replaces any earlier tree with a fresh empty root made by NewContainer, so the owner, node class
// and default slider must be stored first. It always answers TRUE.
BOOL CSPBarContainerManager::Create(CWnd* pOwnerWnd, CSPSlider* pDefaultSlider, CRuntimeClass* pContainerClass) {
    m_pOwnerWnd = pOwnerWnd;
    m_pContainerRTC = pContainerClass;
    m_pDefaultSlider = pDefaultSlider;
    delete m_pRootContainer;
    m_pRootContainer = NewContainer(NULL, NULL, NULL);
    return TRUE;
}

// The answer depends only on the default slider; a region with none is never an auto-hide region.
BOOL CSPBarContainerManager::IsAutoHideRegion() const {
    return m_pDefaultSlider != NULL && m_pDefaultSlider->IsAutoHideMode();
}

// --- bars -------------------------------------------------------------------------------------------

void CSPBarContainerManager::AddControlBar(CSPControlBar* pBar) {
    // Builds the root on first use with the stored settings. The bar goes on the root's left side
    // and at the end of the bar list.
    if (m_pRootContainer == NULL) Create(m_pOwnerWnd, m_pDefaultSlider, m_pContainerRTC);
    m_pRootContainer->SetBar(pBar, TRUE);
    m_lstControlBars.AddTail(pBar);
}

// Splits the target's current space between the target and the new bar, adds a node for the pair
// to the tree and lists the bar beside the target. It fails when the target is not listed or there
// is no root.
BOOL CSPBarContainerManager::InsertControlBar(CSPControlBar* pBar, CSPControlBar* pTarget, DWORD dwAlignment) {
    if (m_pRootContainer == NULL || pBar == NULL || pTarget == NULL) return FALSE;
    POSITION posTarget = m_lstControlBars.Find(pTarget);
    if (posTarget == NULL) return FALSE;
    // Only a single side counts; a combination of alignment flags reaches the default case and
    // fails.
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    BOOL bAfter;
    switch (dwSide) {
    case CBRS_ALIGN_BOTTOM:
    case CBRS_ALIGN_RIGHT:
        bAfter = TRUE;
        break;
    case CBRS_ALIGN_LEFT:
    case CBRS_ALIGN_TOP:
        bAfter = FALSE;
        break;
    default:
        return FALSE;
    }
    // A top or bottom split stacks the bars vertically, so their slider is horizontal.
    const BOOL bVertSplit = (dwSide & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    CRect rectTarget, rectBar;
    pTarget->GetWindowRect(rectTarget);
    pBar->GetWindowRect(rectBar);
    CSize sizeMin;
    pBar->GetMinSize(sizeMin);
    const int nThickness = m_nSliderThickness;
    // The extent is the bar's size along the split, at least its minimum, at most half the target,
    // never negative. Example: bar height 200, minimum 50, target height 300 gives
    // max(200,50)=200, then min(200,150)=150.
    int nExtent = bVertSplit ? max(rectBar.Height(), (int)sizeMin.cy) : max(rectBar.Width(), (int)sizeMin.cx);
    nExtent = min(nExtent, (bVertSplit ? rectTarget.Height() : rectTarget.Width()) / 2);
    nExtent = max(0, nExtent);

    // All rectangles start as the target. Example for TOP with target top 0 and bottom 300, extent
    // 150 and thickness T: the bar takes 0..150, the slider 150..150+T, and the target keeps
    // 150+T..300. The min and max keep the target from turning inside out when extent plus T
    // exceeds it.
    CRect rectNew = rectTarget, rectSlider = rectTarget;
    switch (dwSide) {
    case CBRS_ALIGN_TOP:
        rectNew.bottom = rectNew.top + nExtent;
        rectSlider.top = rectNew.bottom;
        rectSlider.bottom = rectSlider.top + nThickness;
        rectTarget.top = min(rectSlider.bottom, rectTarget.bottom);
        break;
    case CBRS_ALIGN_BOTTOM:
        rectNew.top = rectNew.bottom - nExtent;
        rectSlider.bottom = rectNew.top;
        rectSlider.top = rectSlider.bottom - nThickness;
        rectTarget.bottom = max(rectSlider.top, rectTarget.top);
        break;
    case CBRS_ALIGN_LEFT:
        rectNew.right = rectNew.left + nExtent;
        rectSlider.left = rectNew.right;
        rectSlider.right = rectSlider.left + nThickness;
        rectTarget.left = min(rectSlider.right, rectTarget.right);
        break;
    default:
        rectNew.left = rectNew.right - nExtent;
        rectSlider.right = rectNew.left;
        rectSlider.left = rectSlider.right - nThickness;
        rectTarget.right = max(rectSlider.left, rectTarget.left);
        break;
    }
    // The rectangles were worked out in screen coordinates; MoveWindow and CreateSlider take the
    // owner's client coordinates, so they are converted whenever the owner has a window.
    if (m_pOwnerWnd->GetSafeHwnd() != NULL) {
        m_pOwnerWnd->ScreenToClient(rectTarget);
        m_pOwnerWnd->ScreenToClient(rectNew);
        m_pOwnerWnd->ScreenToClient(rectSlider);
    }
    pTarget->MoveWindow(rectTarget, TRUE, NULL);
    pBar->MoveWindow(rectNew, TRUE, NULL);
    CSPSlider* pSlider = CreateSlider(rectSlider, bVertSplit ? SP_SS_HORZ : SP_SS_VERT);
    if (pSlider == NULL) return FALSE;

    // The target stays on the side away from the new bar: for right or bottom it is the node's
    // left half, else its right half. The same flag tells AddContainer which side of the new node
    // holds the bar already in the tree.
    CSPBarContainer* pNode = bAfter ? NewContainer(pTarget, pBar, pSlider) : NewContainer(pBar, pTarget, pSlider);
    if (!m_pRootContainer->AddContainer(pNode, bAfter)) {
        // The slider is taken off the node before the node is deleted, then unlisted and
        // destroyed; its window going takes the object with it.
        pNode->SetSlider(NULL);
        delete pNode;
        RemoveSlider(pSlider);
        pSlider->DestroyWindow();
        return FALSE;
    }
    // The two bars share the node by their current extents.
    pNode->CalcPlacementWeights();
    // The list order follows the layout: the bar comes after the target when it went right or
    // below it.
    if (bAfter)
        m_lstControlBars.InsertAfter(posTarget, pBar);
    else
        m_lstControlBars.InsertBefore(posTarget, pBar);
    return TRUE;
}

// Takes the bar out of its node, refreshes slider visibility, records the bar's neighbours for its
// return, unlists it and only then lets the tree prune empty nodes.
BOOL CSPBarContainerManager::RemoveControlBar(CSPControlBar* pBar) {
    if (m_pRootContainer == NULL) return FALSE;
    BOOL bLeft = FALSE;
    CSPBarContainer* pNode = FindContainer(pBar, bLeft);
    if (pNode == NULL) return FALSE;
    pNode->RemoveBarFromNode(pBar, bLeft);
    m_pRootContainer->CheckSliderVisibility();
    POSITION pos = m_lstControlBars.Find(pBar);
    if (pos != NULL) {
        // The bars that shared the region, for the bar's way back.
        CList<UINT, UINT> lstIDs;
        for (POSITION p = m_lstControlBars.GetHeadPosition(); p != NULL;) {
            CSPControlBar* pOther = (CSPControlBar*)m_lstControlBars.GetNext(p);
            if (pOther->GetSafeHwnd() != NULL) lstIDs.AddTail((UINT)pOther->GetDlgCtrlID());
        }
        // The ids go into the docked record unless the owner is a mini frame, which matches how
        // AddRecentControlBar picks bDocked.
        const BOOL bMiniFrame = m_pOwnerWnd != NULL && m_pOwnerWnd->IsKindOf(RUNTIME_CLASS(CSPMiniFrameWnd));
        pBar->m_recentDockInfo.SetSiblingIds(lstIDs, !bMiniFrame);
        m_lstControlBars.RemoveAt(pos);
    }
    // Pruning runs after the list is updated, so every node the removal emptied is handled against
    // the final state.
    m_pRootContainer->CheckForEmptyRecursive();
    return TRUE;
}

// A new bar whose old bar is unknown is only appended to the list, not put into the tree. A known
// old bar is swapped in place: same node, same side, same list position.
BOOL CSPBarContainerManager::ReplaceControlBar(CSPControlBar* pOldBar, CSPControlBar* pNewBar) {
    POSITION pos = m_lstControlBars.Find(pOldBar);
    if (pos == NULL) {
        m_lstControlBars.AddTail(pNewBar);
        return TRUE;
    }
    BOOL bLeft = FALSE;
    CSPBarContainer* pNode = FindContainer(pOldBar, bLeft);
    if (pNode != NULL) pNode->SetBar(pNewBar, bLeft);
    m_lstControlBars.SetAt(pos, pNewBar);
    return TRUE;
}

// Searches the left sides of the whole tree first, then the right sides; bLeft tells which side
// matched. On an early NULL answer bLeft is left untouched.
CSPBarContainer* CSPBarContainerManager::FindContainer(const CSPControlBar* pBar, BOOL& bLeft) const {
    if (m_pRootContainer == NULL || pBar == NULL) return NULL;
    bLeft = TRUE;
    CSPBarContainer* pNode = m_pRootContainer->FindNodeByBar(pBar, CSPBarContainer::FIND_LEFT_BAR);
    if (pNode != NULL) return pNode;
    bLeft = FALSE;
    return m_pRootContainer->FindNodeByBar(pBar, CSPBarContainer::FIND_RIGHT_BAR);
}

// Does nothing for a bar that no node holds.
void CSPBarContainerManager::StoreBarDockInfo(CSPControlBar* pBar) {
    BOOL bLeft = FALSE;
    CSPBarContainer* pNode = FindContainer(pBar, bLeft);
    if (pNode != NULL) pNode->StoreBarDockInfo(pBar);
}

// The region's rectangle is trimmed by the union of every listed bar and slider with a window. The
// Win32 subtraction trims only where the union spans a whole edge; when nothing is left the
// rectangle is emptied.
void CSPBarContainerManager::ExcludeBarRects(CRect& rect) const {
    CalcWindowRect(rect);
    CRect rectBars(0, 0, 0, 0);
    for (const CObList* pList : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) {
            CWnd* pWnd = (CWnd*)pList->GetNext(pos);
            if (pWnd->GetSafeHwnd() == NULL) continue;
            CRect rectWnd;
            pWnd->GetWindowRect(rectWnd);
            rectBars.UnionRect(rectBars, rectWnd);
        }
    }
    CRect rectLeft;
    if (rectLeft.SubtractRect(rect, rectBars)) rect = rectLeft;
    else rect.SetRectEmpty();
}

// nSide 1 or 2 moves a left or right edge, any other value a top or bottom one; the far edge
// always moves, along with its slider. Example: bPositive FALSE and nAmount 20 give a delta of
// -20, moving the edge left or up.
int CSPBarContainerManager::ResizeByDelta(int nSide, BOOL bPositive, int nAmount, HDWP& hdwp) {
    if (m_pRootContainer == NULL) return 0;
    return m_pRootContainer->ResizeByDelta(bPositive ? nAmount : -nAmount, nSide == 1 || nSide == 2, TRUE, TRUE, hdwp);
}

// Only bars that still have a window get the value.
void CSPBarContainerManager::BroadcastValue(DWORD_PTR dwValue) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->GetSafeHwnd() != NULL) pBar->ReservedHookWithArgument(dwValue);
    }
}

// The node is not removed here; only slider visibility is refreshed, since a slider between an
// emptied half and its neighbour must hide.
void CSPBarContainerManager::OnEmptiedContainer(CSPBarContainer* /*pNode*/) {
    // The root stays whatever it holds; an emptied region of a default
    // slider goes when the slider removes its last bar.
    if (m_pRootContainer != NULL) m_pRootContainer->CheckSliderVisibility();
}

// --- sliders ------------------------------------------------------------------------------------------

CSPSlider* CSPBarContainerManager::CreateSlider(CRect rectSlider, DWORD dwSliderStyle, int nSliderID) {
    // -1 asks for the next automatic id. A requested id at or past the counter lifts the counter,
    // so later automatic ids stay above it.
    if (nSliderID == -1) {
        nSliderID = m_nNextSliderID++;
    } else if (nSliderID >= m_nNextSliderID) {
        m_nNextSliderID = nSliderID + 1;
    }
    // An id already used by a listed slider is swapped for the next counter value.
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pListed = (CSPSlider*)m_lstSliders.GetNext(pos);
        if ((int)pListed->GetSliderID() == nSliderID) nSliderID = m_nNextSliderID++;
    }
    CSPSlider* pSlider = new CSPSlider(FALSE, m_pOwnerWnd);
    // A slider deletes itself with its window; a refused one has deleted
    // itself already (PostNcDestroy).
    if (!pSlider->CreateEx(0, dwSliderStyle, rectSlider, m_pOwnerWnd, (UINT)nSliderID, NULL)) return NULL;
    pSlider->ShowWindow(SW_SHOW);
    pSlider->SetContainerManager(this);
    m_lstSliders.AddTail(pSlider);
    return pSlider;
}

// A loaded slider whose id a listed slider already has means a damaged record; its window is
// destroyed first, which deletes it, so the throw leaves nothing behind. Otherwise the counter
// moves past its id.
void CSPBarContainerManager::AddLoadedSlider(CSPSlider* pSlider) {
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pListed = (CSPSlider*)m_lstSliders.GetNext(pos);
        if (pListed->GetSliderID() == pSlider->GetSliderID()) {
            pSlider->DestroyWindow();
            ThrowDamaged();
        }
    }
    if ((int)pSlider->GetSliderID() >= m_nNextSliderID) m_nNextSliderID = (int)pSlider->GetSliderID() + 1;
    pSlider->SetContainerManager(this);
    m_lstSliders.AddTail(pSlider);
}

// Unlinks the slider from the list and from the node that holds it, but does not destroy its
// window. The default slider keeps its back pointer to this manager.
void CSPBarContainerManager::RemoveSlider(CSPSlider* pSlider) {
    POSITION pos = m_lstSliders.Find(pSlider);
    if (pos != NULL) m_lstSliders.RemoveAt(pos);
    if (pSlider->GetContainerManager() == this && !pSlider->IsDefault()) pSlider->SetContainerManager(NULL);
    if (m_pRootContainer != NULL) {
        CSPBarContainer* pNode = m_pRootContainer->FindNodeByBar(pSlider, CSPBarContainer::FIND_SLIDER);
        if (pNode != NULL) pNode->SetSlider(NULL);
    }
}

// Answers how far the slider may move from where it is: nMinOffset is at most 0 and nMaxOffset at
// least 0. nValue is the tree's first resize limit, or -1 when the slider has no window, no node
// holds it or there is no root.
void CSPBarContainerManager::GetSliderOffsets(CSPSlider* pSlider, int& nMinOffset, int& nMaxOffset,
                                              int& nValue) const {
    nMinOffset = nMaxOffset = 0;
    nValue = -1;
    if (m_pRootContainer == NULL || pSlider->GetSafeHwnd() == NULL) return;
    CRect rectSlider;
    pSlider->GetWindowRect(rectSlider);
    // The default slider bounds the whole region. On one side the region may shrink to its minimum
    // size; on the other it may grow up to the frame's client bounds less a margin.
    if (pSlider == m_pDefaultSlider) {
        CRect rectRegion;
        CSize sizeMin;
        m_pRootContainer->CalcWindowRect(rectRegion, FALSE);
        m_pRootContainer->GetMinSize(sizeMin);
        rectRegion.DeflateRect(sizeMin.cx, sizeMin.cy);
        CRect rectFrame(0, 0, 0, 0);
        CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(pSlider->GetDockSite());
        if (pDockManager != NULL) {
            rectFrame = pDockManager->GetClientAreaBounds();
            pSlider->GetDockSite()->ClientToScreen(rectFrame);
        }
        rectFrame.DeflateRect(m_nFrameMargin, m_nFrameMargin);
        switch (pSlider->GetCurrentAlignment()) {
        case CBRS_ALIGN_LEFT:
            // Example for LEFT: region 0..300 wide with a minimum cx of 100 deflates its left edge
            // to 100; with the slider's left at 300, nMinOffset is 100-300+1 = -199, leaving the
            // region 101 wide.
            nMinOffset = rectRegion.left - rectSlider.left + 1;
            nMaxOffset = rectFrame.right - rectSlider.right - 1;
            break;
        case CBRS_ALIGN_TOP:
            nMinOffset = rectRegion.top - rectSlider.top + 1;
            nMaxOffset = rectFrame.bottom - rectSlider.bottom - 1;
            break;
        case CBRS_ALIGN_RIGHT:
            nMinOffset = rectFrame.left - rectSlider.left + 1;
            nMaxOffset = rectRegion.right - rectSlider.right - 1;
            break;
        case CBRS_ALIGN_BOTTOM:
            nMinOffset = rectFrame.top - rectSlider.top + 1;
            nMaxOffset = rectRegion.bottom - rectSlider.bottom - 1;
            break;
        default:
            break;
        }
        nValue = m_pRootContainer->GetFirstResizeLimit();
    } else {
        // An inner slider may move only while both halves of its node keep their minimum sizes.
        CSPBarContainer* pNode = m_pRootContainer->FindNodeByBar(pSlider, CSPBarContainer::FIND_SLIDER);
        if (pNode == NULL) return;
        CRect rectNode;
        CSize sizeLeft, sizeRight;
        pNode->CalcWindowRect(rectNode, FALSE);
        pNode->GetLeftMinSize(sizeLeft);
        pNode->GetRightMinSize(sizeRight);
        if (pSlider->IsHorizontal()) {
            // Example: node top 0 and bottom 400, left minimum cy 80, right minimum cy 120, slider
            // from 200 to 204: nMinOffset = 0+80-200+1 = -119 and nMaxOffset = 400-120-204-1 = 75.
            nMinOffset = rectNode.top + sizeLeft.cy - rectSlider.top + 1;
            nMaxOffset = rectNode.bottom - sizeRight.cy - rectSlider.bottom - 1;
        } else {
            nMinOffset = rectNode.left + sizeLeft.cx - rectSlider.left;
            nMaxOffset = rectNode.right - sizeRight.cx - rectSlider.right - 1;
        }
        nValue = pNode->GetFirstResizeLimit();
    }
    // A region squeezed below its minimum must not let the slider run
    // backwards past its own place.
    nMinOffset = min(nMinOffset, 0);
    nMaxOffset = max(nMaxOffset, 0);
}

// --- layout -----------------------------------------------------------------------------------------

void CSPBarContainerManager::ResizeBarContainers(CSPSlider* pSlider, int nDelta, HDWP& hdwp) {
    // An inner slider moves the boundary inside its own node. The default slider resizes the whole
    // region at the edge next to it and lays the region out again.
    if (m_pRootContainer == NULL) return;
    if (pSlider != m_pDefaultSlider) {
        CSPBarContainer* pNode = m_pRootContainer->FindNodeByBar(pSlider, CSPBarContainer::FIND_SLIDER);
        if (pNode != NULL) pNode->ResizeHalves(nDelta, hdwp);
        return;
    }
    CRect rect;
    CSize sizeMin;
    m_pRootContainer->CalcWindowRect(rect, FALSE);
    m_pRootContainer->GetMinSize(sizeMin);
    // The edge beside the slider moves by the delta but never past the point where the region
    // drops below its minimum. Example for BOTTOM: top 500, bottom 700, minimum cy 50, delta 180
    // gives top = min(680,650) = 650.
    switch (pSlider->GetCurrentAlignment()) {
    case CBRS_ALIGN_BOTTOM:
        rect.top = min(rect.top + nDelta, rect.bottom - (int)sizeMin.cy);
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = min(rect.left + nDelta, rect.right - (int)sizeMin.cx);
        break;
    case CBRS_ALIGN_LEFT:
        rect.right = max(rect.right + nDelta, rect.left + (int)sizeMin.cx);
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom = max(rect.bottom + nDelta, rect.top + (int)sizeMin.cy);
        break;
    default:
        break;
    }
    // CalcWindowRect answers screen coordinates, but LayoutInRect takes the owner's client
    // coordinates.
    if (m_pOwnerWnd->GetSafeHwnd() != NULL) m_pOwnerWnd->ScreenToClient(rect);
    hdwp = LayoutInRect(rect, hdwp);
}

// With no tree the answer is the empty rectangle; otherwise it is the union of the visible bars
// only.
void CSPBarContainerManager::CalcWindowRect(CRect& rect) const {
    rect.SetRectEmpty();
    if (m_pRootContainer != NULL) m_pRootContainer->CalcWindowRect(rect, FALSE);
}

// Lays the region out without asking for a repaint.
HDWP CSPBarContainerManager::LayoutInRect(const CRect& rect, HDWP hdwp) {
    if (m_pRootContainer == NULL) return hdwp;
    return m_pRootContainer->LayoutInRect(rect, hdwp, FALSE);
}

// Slider visibility is refreshed before the answer, so the answer reflects the current bars.
BOOL CSPBarContainerManager::CheckVisibility() {
    if (m_pRootContainer != NULL) m_pRootContainer->CheckSliderVisibility();
    return IsVisible();
}

BOOL CSPBarContainerManager::IsVisible() const {
    return m_pRootContainer != NULL && m_pRootContainer->IsVisible();
}

void CSPBarContainerManager::GetMinSize(CSize& size) const {
    size = CSize(0, 0);
    if (m_pRootContainer != NULL) m_pRootContainer->GetMinSize(size);
}

// Counts bars by their own WS_VISIBLE style, whether or not a parent window is showing.
int CSPBarContainerManager::GetVisibleBarCount() const {
    int nCount = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CWnd* pBar = (CWnd*)m_lstControlBars.GetNext(pos);
        if (pBar->GetSafeHwnd() != NULL && (pBar->GetStyle() & WS_VISIBLE) != 0) nCount++;
    }
    return nCount;
}

// Every listed bar is told, with no check that its window exists.
void CSPBarContainerManager::ShowBarCaptions(BOOL bShow) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        ((CSPControlBar*)m_lstControlBars.GetNext(pos))->ShowCaption(bShow);
}

// Hides the windows only; the tree and both lists stay as they are.
void CSPBarContainerManager::HideAll() {
    for (const CObList* pList : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) {
            CWnd* pWnd = (CWnd*)pList->GetNext(pos);
            if (pWnd->GetSafeHwnd() != NULL) pWnd->ShowWindow(SW_HIDE);
        }
    }
}

// TRUE as soon as one bar can float.
BOOL CSPBarContainerManager::CanFloat() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        if (((CSPControlBar*)m_lstControlBars.GetNext(pos))->CanFloat()) return TRUE;
    return FALSE;
}

// FALSE as soon as one bar cannot be resized, so an empty list answers TRUE.
BOOL CSPBarContainerManager::IsResizable() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        if (!((CSPControlBar*)m_lstControlBars.GetNext(pos))->IsResizable()) return FALSE;
    return TRUE;
}

// First in list order, visible or not.
CSPControlBar* CSPBarContainerManager::GetFirstBar() const {
    return m_lstControlBars.IsEmpty() ? NULL : (CSPControlBar*)m_lstControlBars.GetHead();
}

CSPControlBar* CSPBarContainerManager::GetFirstVisibleBar() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->GetSafeHwnd() != NULL && (pBar->GetStyle() & WS_VISIBLE) != 0) return pBar;
    }
    return NULL;
}

int CSPBarContainerManager::GetNodeCount() const {
    return m_pRootContainer != NULL ? m_pRootContainer->GetNodeCount() : 0;
}

int CSPBarContainerManager::GetTotalLockCount() const {
    return m_pRootContainer != NULL ? m_pRootContainer->GetLockCount() : 0;
}

// Only visible bars with a window are added, but every listed slider is appended, hidden or not.
void CSPBarContainerManager::AddControlBarsToList(CObList* pListBars, CObList* pListSliders) const {
    if (pListBars != NULL) {
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
            CWnd* pBar = (CWnd*)m_lstControlBars.GetNext(pos);
            if (pBar->GetSafeHwnd() != NULL && (pBar->GetStyle() & WS_VISIBLE) != 0) pListBars->AddTail(pBar);
        }
    }
    if (pListSliders != NULL) pListSliders->AddTail((CObList*)&m_lstSliders);
}

void CSPBarContainerManager::RemoveNonValidBars() {
    if (m_pRootContainer != NULL) m_pRootContainer->RemoveNonValidBars();
}

CSPControlBar* CSPBarContainerManager::FindBarByListedID(UINT nID) {
    return m_pRootContainer != NULL ? m_pRootContainer->FindBarByListedID(nID) : NULL;
}

// --- the record ---------------------------------------------------------------------------------------

CSPDockManager* CSPBarContainerManager::GetLoadingDockManager() const {
    // The dock manager comes from the default slider's dock site, or from a mini frame owner's
    // parent. With neither, loading refuses.
    if (m_pDefaultSlider != NULL) return CSPDockingUtils::GetDockManager(m_pDefaultSlider->GetDockSite());
    if (m_pOwnerWnd != NULL && m_pOwnerWnd->IsKindOf(RUNTIME_CLASS(CSPMiniFrameWnd)))
        return CSPDockingUtils::GetDockManager(m_pOwnerWnd->GetParent());
    return NULL;
}

void CSPBarContainerManager::Serialize(CArchive& ar) {
    // Empty nodes are pruned before writing, so the record holds only occupied nodes. The tree
    // comes first, then the list of bar ids.
    if (ar.IsStoring()) {
        if (m_pRootContainer == NULL) Create(m_pOwnerWnd, m_pDefaultSlider, m_pContainerRTC);
        m_pRootContainer->CheckForEmptyRecursive();
        m_pRootContainer->Serialize(ar);
        CList<int, int> lstIDs;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
            CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
            // A bar without a window is written as 0 and then dropped.
            const int nID = pBar->GetSafeHwnd() != NULL ? pBar->GetDlgCtrlID() : 0;
            CSPBaseTabbedBar* pTabbedBar = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pBar);
            // Example: bars 101, a tabbed bar whose id is -1 and whose first tab is 205, then 102,
            // give the entries 101, -1, 205, 102. The count written is 3, because the -1 marker
            // and its tab id count as one entry.
            if (nID == -1 && pTabbedBar != NULL) {
                // A tabbed bar made at run time is told by its first tab.
                CWnd* pFirst = pTabbedBar->GetTabBar(0, FALSE);
                if (pFirst->GetSafeHwnd() == NULL) continue;
                lstIDs.AddTail(-1);
                lstIDs.AddTail(pFirst->GetDlgCtrlID());
                continue;
            }
            if (nID != 0 && nID != -1) lstIDs.AddTail(nID);
        }
        int nEntries = 0;
        for (POSITION pos = lstIDs.GetHeadPosition(); pos != NULL;)
            if (lstIDs.GetNext(pos) != -1) nEntries++;
        ar << nEntries;
        for (POSITION pos = lstIDs.GetHeadPosition(); pos != NULL;) ar << lstIDs.GetNext(pos);
        return;
    }
    // Loading reads the tree first; the id list that follows is checked against it.
    CSPDockManager* pDockManager = GetLoadingDockManager();
    if (pDockManager == NULL) AfxThrowArchiveException(CArchiveException::none);
    if (m_pRootContainer == NULL) Create(m_pOwnerWnd, m_pDefaultSlider, m_pContainerRTC);
    m_pRootContainer->Serialize(ar);
    int nCount = 0;
    ar >> nCount;
    for (int i = 0; i < nCount; i++) {
        int nID = 0;
        ar >> nID;
        if (nID == -1) {
            int nTabID = 0;
            ar >> nTabID;
            // A -1 entry is followed by the id of the first tab. The tabbed bar is looked up
            // through the ids the loaded tree lists and must be a tabbed bar not yet listed.
            CSPControlBar* pTabbed = FindBarByListedID((UINT)nTabID);
            if (pTabbed == NULL || !pTabbed->IsKindOf(RUNTIME_CLASS(CSPBaseTabbedBar)) ||
                m_lstControlBars.Find(pTabbed) != NULL)
                ThrowDamaged();
            m_lstControlBars.AddTail(pTabbed);
            continue;
        }
        // A pane the application no longer makes is passed over: its side
        // of the tree stays empty and the rest of the region comes back.
        CSPControlBar* pBar = DYNAMIC_DOWNCAST(CSPControlBar, pDockManager->FindBarByID((UINT)nID, TRUE));
        if (pBar == NULL) continue;
        // A bar listed twice, or one that no side of the loaded tree names, means a damaged
        // record.
        if (m_lstControlBars.Find(pBar) != NULL) ThrowDamaged();
        if (!m_pRootContainer->AssignBarById((UINT)nID, pBar)) ThrowDamaged();
        m_lstControlBars.AddTail(pBar);
    }
}

// --- joining regions ----------------------------------------------------------------------------------

void CSPBarContainerManager::CalcChildRects(CRect& rectTarget, CRect& rectIncoming, CRect& rectSlider,
                                            DWORD& dwSliderStyle, DWORD dwAlignment, CSize /*sizeMinTarget*/,
                                            CSize sizeMinIncoming) {
    // The incoming rectangle grows to at least its minimum size before the split is measured.
    rectIncoming.right = max(rectIncoming.right, rectIncoming.left + (int)sizeMinIncoming.cx);
    rectIncoming.bottom = max(rectIncoming.bottom, rectIncoming.top + (int)sizeMinIncoming.cy);
    const int T = m_nSliderThickness;
    int nExtent;
    // A top or bottom split makes the incoming part and the slider span the target's width; the
    // incoming extent is capped at half the target's height. A left or right split does the same
    // with width and height swapped.
    if ((dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0) {
        rectIncoming.left = rectSlider.left = rectTarget.left;
        rectIncoming.right = rectSlider.right = rectTarget.right;
        nExtent = min(rectIncoming.Height(), rectTarget.Height() / 2);
        dwSliderStyle = SP_SS_HORZ;
    } else {
        rectIncoming.top = rectSlider.top = rectTarget.top;
        rectIncoming.bottom = rectSlider.bottom = rectTarget.bottom;
        nExtent = min(rectIncoming.Width(), rectTarget.Width() / 2);
        dwSliderStyle = SP_SS_VERT;
    }
    nExtent = max(0, nExtent);
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_RIGHT:
        // Example for RIGHT: target 0..400 wide, incoming 250 wide gives an extent of min(250,200)
        // = 200. The incoming part takes 200..400, the target shrinks to 0..200-T and the slider
        // fills 200-T..200.
        rectIncoming.left = rectTarget.right - nExtent;
        rectIncoming.right = rectTarget.right;
        rectTarget.right = rectIncoming.left - T;
        rectSlider.left = rectTarget.right;
        rectSlider.right = rectIncoming.left;
        break;
    case CBRS_ALIGN_LEFT:
        rectIncoming.left = rectTarget.left;
        rectIncoming.right = rectTarget.left + nExtent;
        rectTarget.left = rectIncoming.right + T;
        rectSlider.left = rectIncoming.right;
        rectSlider.right = rectTarget.left;
        break;
    case CBRS_ALIGN_BOTTOM:
        rectIncoming.top = rectTarget.bottom - nExtent;
        rectIncoming.bottom = rectTarget.bottom;
        rectTarget.bottom = rectIncoming.top - T;
        rectSlider.top = rectTarget.bottom;
        rectSlider.bottom = rectIncoming.top;
        break;
    case CBRS_ALIGN_TOP:
        rectIncoming.top = rectTarget.top;
        rectIncoming.bottom = rectTarget.top + nExtent;
        rectTarget.top = rectIncoming.bottom + T;
        rectSlider.top = rectIncoming.bottom;
        rectSlider.bottom = rectTarget.top;
        break;
    default:
        break;
    }
}

// Places an existing subtree beside a listed bar: the target's space is split, the target moved,
// the subtree laid out in its part, and a node holding the target, a new slider and the subtree is
// added to the tree.
BOOL CSPBarContainerManager::InsertContainer(CSPControlBar* pTarget, CSPBarContainer* pIncoming,
                                             DWORD dwAlignment) {
    if (m_pRootContainer == NULL || pIncoming == NULL) return FALSE;
    CSize sizeMinTarget, sizeMinIncoming;
    pTarget->GetMinSize(sizeMinTarget);
    pIncoming->GetMinSize(sizeMinIncoming);
    CRect rectTarget, rectIncoming, rectSlider(0, 0, 0, 0);
    pTarget->GetWindowRect(rectTarget);
    pIncoming->CalcWindowRect(rectIncoming, FALSE);
    // Only the subtree's size matters here; CalcChildRects sets its position inside the target's
    // space.
    rectIncoming.OffsetRect(-rectIncoming.TopLeft());
    DWORD dwSliderStyle = SP_SS_HORZ;
    CalcChildRects(rectTarget, rectIncoming, rectSlider, dwSliderStyle, dwAlignment, sizeMinTarget,
                   sizeMinIncoming);
    if (m_pOwnerWnd->GetSafeHwnd() != NULL) {
        m_pOwnerWnd->ScreenToClient(rectTarget);
        m_pOwnerWnd->ScreenToClient(rectIncoming);
        m_pOwnerWnd->ScreenToClient(rectSlider);
    }
    pTarget->MoveWindow(rectTarget, TRUE, NULL);
    pIncoming->LayoutInRect(rectIncoming, NULL, FALSE);
    pIncoming->RepositionBars(rectIncoming.left, rectIncoming.top);
    CSPSlider* pSlider = CreateSlider(rectSlider, dwSliderStyle);
    if (pSlider == NULL) return FALSE;
    // When the subtree goes right or below, the target is the new node's left half and the subtree
    // its right half, and the reverse otherwise.
    const BOOL bTargetLeft = (dwAlignment & (CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM)) != 0;
    CSPBarContainer* pNode = NewContainer(bTargetLeft ? pTarget : NULL, bTargetLeft ? NULL : pTarget, pSlider);
    pNode->SetChild(pIncoming, !bTargetLeft);
    // The new slider is raised in z-order so the moved bars do not cover it.
    pSlider->BringWindowToTop();
    if (!m_pRootContainer->AddContainer(pNode, bTargetLeft)) {
        // The subtree is detached before the node goes, so it survives for the other manager.
        pNode->SetChild(NULL, !bTargetLeft);
        delete pNode;  // its slider goes with it
        return FALSE;
    }
    return TRUE;
}

BOOL CSPBarContainerManager::AddContainerManager(CSPControlBar* pTarget, DWORD dwAlignment,
                                                 CSPBarContainerManager& other, BOOL /*bCopy*/) {
    // Moves the other manager's whole tree, bars and sliders in beside the target. The target must
    // be both listed and held by a node.
    if (&other == this || other.m_pRootContainer == NULL || pTarget == NULL) return FALSE;
    POSITION posTarget = m_lstControlBars.Find(pTarget);
    BOOL bLeft = FALSE;
    if (posTarget == NULL || FindContainer(pTarget, bLeft) == NULL) return FALSE;
    // The whole tree moves over; the other manager keeps a fresh empty one.
    CObList lstBars, lstSliders;
    lstBars.AddTail(&other.m_lstControlBars);
    lstSliders.AddTail(&other.m_lstSliders);
    CWnd* pOtherOwner = other.m_pOwnerWnd;
    CSPBarContainer* pIncoming = other.m_pRootContainer;
    CObList lstWnds;
    lstWnds.AddTail(&lstBars);
    lstWnds.AddTail(&lstSliders);
    // The windows take this owner as parent before the insertion, since InsertContainer moves them
    // in this owner's client coordinates; on failure they go back to the other owner.
    for (POSITION pos = lstWnds.GetHeadPosition(); pos != NULL;) {
        CWnd* pWnd = (CWnd*)lstWnds.GetNext(pos);
        if (pWnd->GetSafeHwnd() != NULL) pWnd->SetParent(m_pOwnerWnd);
    }
    if (!InsertContainer(pTarget, pIncoming, dwAlignment)) {
        for (POSITION pos = lstWnds.GetHeadPosition(); pos != NULL;) {
            CWnd* pWnd = (CWnd*)lstWnds.GetNext(pos);
            if (pWnd->GetSafeHwnd() != NULL) pWnd->SetParent(pOtherOwner);
        }
        return FALSE;
    }
    // Only after a successful insertion does the other manager give up its tree and lists and get
    // a fresh empty root.
    other.m_pRootContainer = NULL;
    other.m_lstControlBars.RemoveAll();
    other.m_lstSliders.RemoveAll();
    other.Create(other.m_pOwnerWnd, other.m_pDefaultSlider, other.m_pContainerRTC);
    pIncoming->SetManager(this, TRUE);

    // Keeps the incoming order around the target. Example: incoming A, B going after T are walked
    // from the tail: B goes after T, then A after T, giving T, A, B.
    const BOOL bBefore = (dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0;
    for (POSITION pos = bBefore ? lstBars.GetHeadPosition() : lstBars.GetTailPosition(); pos != NULL;) {
        CObject* pBar = bBefore ? lstBars.GetNext(pos) : lstBars.GetPrev(pos);
        if (bBefore)
            m_lstControlBars.InsertBefore(posTarget, pBar);
        else
            m_lstControlBars.InsertAfter(posTarget, pBar);
    }
    // Each moved slider is rebound to this manager and this owner.
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = (CSPSlider*)lstSliders.GetNext(pos);
        pSlider->SetContainerManager(this);
        pSlider->SetOwnerWnd(m_pOwnerWnd);
        m_lstSliders.AddTail(pSlider);
    }
    CSPDockManager* pDockManager =
        m_pDefaultSlider != NULL ? CSPDockingUtils::GetDockManager(m_pDefaultSlider->GetDockSite()) : NULL;
    // Each moved bar is fitted to this region. Under a default slider it takes the slider's
    // alignment, loses the floating style and is made known to the dock manager; without one, with
    // an owner window, it is registered again.
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)lstBars.GetNext(pos);
        CSPMiniFrameWnd::RegisterBarInGlobalMap(pBar, FALSE);
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pBar);
        if (m_pDefaultSlider != NULL) {
            if (pPane != NULL) pPane->SetDefaultSlider(m_pDefaultSlider->GetSafeHwnd());
            pBar->SetCurrentAlignment(m_pDefaultSlider->GetCurrentAlignment());
            pBar->SetControlBarStyle(pBar->GetControlBarStyle() & ~CBRS_FLOATING);
            if (pDockManager != NULL && !pDockManager->IsBarKnown(pBar)) pDockManager->AddControlBar(pBar);
        } else if (m_pOwnerWnd->GetSafeHwnd() != NULL) {
            CSPMiniFrameWnd::RegisterBarInGlobalMap(pBar, TRUE);
        }
        pBar->ShowCaption(TRUE);
        pBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
    // The weights are recomputed from the extents the join left, and the region is laid out in its
    // own current rectangle with a repaint.
    m_pRootContainer->CheckSliderVisibility();
    m_pRootContainer->CalcPlacementWeights();
    CRect rect;
    m_pRootContainer->CalcWindowRect(rect, FALSE);
    if (m_pOwnerWnd->GetSafeHwnd() != NULL) m_pOwnerWnd->ScreenToClient(rect);
    m_pRootContainer->LayoutInRect(rect, NULL, TRUE);
    return TRUE;
}

BOOL CSPBarContainerManager::TakeOverVisibleBars(CSPBarContainerManager& other) {
    // Needs an owner window, a dock manager and an empty tree. The lists are cleared before
    // anything is known to move.
    if (&other == this || other.m_pRootContainer == NULL || m_pOwnerWnd->GetSafeHwnd() == NULL) return FALSE;
    CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(m_pOwnerWnd);
    if (pDockManager == NULL) return FALSE;
    if (m_pRootContainer == NULL) Create(m_pOwnerWnd, m_pDefaultSlider, m_pContainerRTC);
    if (!m_pRootContainer->IsEmpty()) return FALSE;
    m_lstControlBars.RemoveAll();
    m_lstSliders.RemoveAll();

    // What moves: the visible bars and the visible sliders, in their orders.
    CObList lstBars, lstSliders;
    other.AddControlBarsToList(&lstBars, NULL);
    for (POSITION pos = other.m_lstSliders.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = (CSPSlider*)other.m_lstSliders.GetNext(pos);
        if (pSlider->GetSafeHwnd() != NULL && (pSlider->GetStyle() & WS_VISIBLE) != 0) lstSliders.AddTail(pSlider);
    }
    // The split runs only when there is a visible bar. The copy hangs from this root's left side;
    // the hidden bars and sliders stay in the other tree.
    if (lstBars.IsEmpty()) return FALSE;
    CSPBarContainer* pCopy = other.m_pRootContainer->SplitVisible(m_pRootContainer);
    m_pRootContainer->SetChild(pCopy, TRUE);
    pCopy->SetManager(this, TRUE);
    // The moved bars leave the other list and join this one in the other manager's order.
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CObject* pBar = lstBars.GetNext(pos);
        POSITION posOther = other.m_lstControlBars.Find(pBar);
        if (posOther != NULL) other.m_lstControlBars.RemoveAt(posOther);
        m_lstControlBars.AddTail(pBar);
    }
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = (CSPSlider*)lstSliders.GetNext(pos);
        POSITION posOther = other.m_lstSliders.Find(pSlider);
        if (posOther != NULL) other.m_lstSliders.RemoveAt(posOther);
        m_lstSliders.AddTail(pSlider);
    }

    // The windows change parents where they are on the screen.
    CObList lstWnds;
    // Each rectangle is taken in screen coordinates and turned into this owner's client
    // coordinates before the parent changes, so nothing jumps on screen.
    lstWnds.AddTail(&lstSliders);
    lstWnds.AddTail(&lstBars);
    for (POSITION pos = lstWnds.GetHeadPosition(); pos != NULL;) {
        CWnd* pWnd = (CWnd*)lstWnds.GetNext(pos);
        CRect rect;
        pWnd->GetWindowRect(rect);
        m_pOwnerWnd->ScreenToClient(rect);
        pWnd->SetParent(m_pOwnerWnd);
        pWnd->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = (CSPSlider*)lstSliders.GetNext(pos);
        pSlider->SetContainerManager(this);
        pSlider->SetOwnerWnd(m_pOwnerWnd);
    }
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)lstBars.GetNext(pos);
        CSPMiniFrameWnd::RegisterBarInGlobalMap(pBar, FALSE);
        pBar->SetControlBarStyle(pBar->GetControlBarStyle() & ~CBRS_FLOATING);
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pBar);
        if (m_pDefaultSlider != NULL) {
            if (pPane != NULL) pPane->SetDefaultSlider(m_pDefaultSlider->GetSafeHwnd());
            pBar->SetCurrentAlignment(m_pDefaultSlider->GetCurrentAlignment());
        }
        // Any bar the dock manager does not know is added to it.
        if (!pDockManager->IsBarKnown(pBar)) pDockManager->AddControlBar(pBar);
        pBar->ShowCaption(TRUE);
    }
    // As after AddContainerManager, the weights follow the extents and the region is laid out
    // again with a repaint.
    m_pRootContainer->CheckSliderVisibility();
    m_pRootContainer->CalcPlacementWeights();
    CRect rect;
    m_pRootContainer->CalcWindowRect(rect, FALSE);
    m_pOwnerWnd->ScreenToClient(rect);
    m_pRootContainer->LayoutInRect(rect, NULL, TRUE);
    return TRUE;
}

BOOL CSPBarContainerManager::AttachBarsAsTabs(CSPControlBar* pTarget, CSPBarContainerManager& other) {
    // Each visible pane of the other region becomes a tab of the target. The answer is TRUE even
    // when no pane was attached.
    CSPDockingControlBar* pTargetPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pTarget);
    BOOL bLeft = FALSE;
    if (pTargetPane == NULL || &other == this || m_lstControlBars.Find(pTarget) == NULL ||
        FindContainer(pTarget, bLeft) == NULL)
        return FALSE;
    // Taken first: each pane that becomes a tab leaves the other region.
    CObList lstBars;
    other.AddControlBarsToList(&lstBars, NULL);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, lstBars.GetNext(pos));
        if (pPane == NULL || !::IsWindow(pPane->GetSafeHwnd())) continue;
        // The target may have become the tabbed bar that holds the first
        // pane taken.
        CSPBaseTabbedBar* pTabbed = pTargetPane->GetParentTabbedBar();
        // A pane is first taken out of its mini frame, if it has one, before it is attached as a
        // tab.
        CSPMiniFrameWnd* pMiniFrame = pPane->GetParentMiniFrame(TRUE);
        if (pMiniFrame != NULL) pMiniFrame->RemoveControlBar(pPane, FALSE, FALSE);
        pPane->AttachToTabWnd(pTabbed != NULL ? pTabbed : pTargetPane, SP_DM_MOUSE, TRUE);
    }
    return TRUE;
}

// Lists a returning bar after the nearest recorded neighbour before it that is still listed with a
// window, or at the head when there is none. Example: recorded ids 11, 12, 13 for bar 13 and only
// 11 listed: the bar goes after 11.
void CSPBarContainerManager::ListByNeighbours(CSPControlBar* pBar, BOOL bDocked) {
    if (m_lstControlBars.Find(pBar) != NULL) return;
    const CList<UINT, UINT>& lstIDs = pBar->m_recentDockInfo.GetSiblingIds(bDocked);
    const UINT nOwnID = (UINT)pBar->GetDlgCtrlID();
    POSITION posOwn = lstIDs.Find(nOwnID);
    if (posOwn != NULL) {
        POSITION pos = posOwn;
        lstIDs.GetPrev(pos);
        while (pos != NULL) {
            const UINT nID = lstIDs.GetPrev(pos);
            for (POSITION p = m_lstControlBars.GetHeadPosition(); p != NULL;) {
                POSITION posCur = p;
                CWnd* pListed = (CWnd*)m_lstControlBars.GetNext(p);
                if (pListed->GetSafeHwnd() != NULL && (UINT)pListed->GetDlgCtrlID() == nID) {
                    m_lstControlBars.InsertAfter(posCur, pBar);
                    return;
                }
            }
        }
    }
    m_lstControlBars.AddHead(pBar);
}

// Puts a bar back where it was last recorded: into its old node when that still fits, else beside
// its nearest recorded neighbour. A bar already listed is answered as it is.
CSPControlBar* CSPBarContainerManager::AddRecentControlBar(CSPControlBar* pBar) {
    if (m_pRootContainer == NULL || pBar == NULL || pBar->GetSafeHwnd() == NULL) return NULL;
    if (m_lstControlBars.Find(pBar) != NULL) return pBar;
    const BOOL bDocked = m_pOwnerWnd == NULL || !m_pOwnerWnd->IsKindOf(RUNTIME_CLASS(CSPMiniFrameWnd));
    CSPRecentDockInfo& info = pBar->m_recentDockInfo;
    // With no default slider, or a left or right one, the bars stack vertically and their sliders
    // are horizontal.
    const BOOL bVertStack = m_pDefaultSlider == NULL ||
                            (m_pDefaultSlider->GetCurrentAlignment() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;

    // The recorded node, when the tree still has it (its record's lock kept
    // it): the bar goes back into it, or joins as a tab the bar that took
    // its side meanwhile.
    CSPBarContainer* pNode = info.GetContainer(bDocked);
    // A recorded node is used only if a search of this tree still finds it.
    if (pNode != NULL && m_pRootContainer->FindNodeByBar(pNode, CSPBarContainer::FIND_NODE) == NULL) pNode = NULL;
    const BOOL bLeft = info.GetPosition(bDocked) != 0;
    const BOOL bOtherHolds = pNode != NULL && !(bLeft ? pNode->IsRightSideEmpty(FALSE) : pNode->IsLeftSideEmpty(FALSE));
    const BOOL bSideHolds = pNode != NULL && !(bLeft ? pNode->IsLeftSideEmpty(FALSE) : pNode->IsRightSideEmpty(FALSE));
    const BOOL bCanTab = pBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar));
    // The bar goes into the node when the other half is occupied and either its own half is free
    // or it can become a tab, or when the whole node is empty. A node where only the bar's own
    // half is occupied is passed over.
    const BOOL bIntoNode = pNode != NULL && (bOtherHolds ? (!bSideHolds || bCanTab) : pNode->IsEmpty());
    if (bIntoNode) {
        // A node that lost its slider to a split gets one back from what it
        // saved: the node itself when the bar comes back beside something,
        // its emptied ancestors when it comes back into an empty node.
        auto restoreSlider = [this](CSPBarContainer* pLost, DWORD dwStyle) {
            // A node whose slider still has a window keeps it. Otherwise the saved rectangle is
            // used, or a 1 by 1 rectangle at the node's top-left in client coordinates. FALSE only
            // when the slider cannot be made.
            if (pLost->GetSlider() != NULL && pLost->GetSlider()->GetSafeHwnd() != NULL) return TRUE;
            CRect rectSlider = pLost->GetSavedSliderRect();
            if (rectSlider.IsRectEmpty()) {
                pLost->CalcWindowRect(rectSlider, FALSE);
                if (m_pOwnerWnd->GetSafeHwnd() != NULL) m_pOwnerWnd->ScreenToClient(rectSlider);
                rectSlider = CRect(rectSlider.TopLeft(), CSize(1, 1));
            }
            CSPSlider* pSlider = CreateSlider(rectSlider, dwStyle);
            if (pSlider == NULL) return FALSE;
            pLost->SetSlider(pSlider);
            return TRUE;
        };
        if (bOtherHolds) {
            // Uses the saved style, else the one that fits the stack direction.
            const DWORD dwStyle = pNode->GetSavedSliderStyle() != 0 ? pNode->GetSavedSliderStyle()
                                  : bVertStack                      ? SP_SS_HORZ
                                                                    : SP_SS_VERT;
            if (!restoreSlider(pNode, dwStyle)) return NULL;
        } else {
            for (CSPBarContainer* pUp = pNode->GetParentNode(); pUp != NULL; pUp = pUp->GetParentNode())
                if (pUp->GetSavedSliderStyle() != 0 && !restoreSlider(pUp, pUp->GetSavedSliderStyle())) return NULL;
        }
        // The recorded weight is applied only when the bar itself took the side; a bar that joined
        // as a tab leaves the weights, the list and its visibility alone.
        const int nWeight = info.GetWeight(bDocked);
        CSPControlBar* pPlaced = pNode->AddRecentBar(pBar);
        if (pPlaced == NULL) return NULL;
        if (pPlaced == pBar) {
            pNode->SetHalfWeight(bLeft, nWeight);
            pBar->ShowWindow(SW_SHOW);
            ListByNeighbours(pBar, bDocked);
        }
        m_pRootContainer->CheckSliderVisibility();
        return pPlaced;
    }

    // Otherwise beside the nearest recorded neighbour still in the region:
    // before the one that followed it, else after the one that preceded it.
    if (m_lstControlBars.IsEmpty()) {
        // In an empty region the bar simply becomes the root's left side.
        AddControlBar(pBar);
        m_pRootContainer->CheckSliderVisibility();
        return pBar;
    }
    const CList<UINT, UINT>& lstIDs = info.GetSiblingIds(bDocked);
    // Finds a listed bar with a window by its control id.
    auto listed = [this](UINT nID) -> CSPControlBar* {
        for (POSITION p = m_lstControlBars.GetHeadPosition(); p != NULL;) {
            CSPControlBar* pListed = (CSPControlBar*)m_lstControlBars.GetNext(p);
            if (pListed->GetSafeHwnd() != NULL && (UINT)pListed->GetDlgCtrlID() == nID) return pListed;
        }
        return NULL;
    };
    CSPControlBar* pTarget = NULL;
    BOOL bBefore = FALSE;
    // The recorded neighbours after the bar are searched first, and the bar then goes before the
    // one found; otherwise the ones before it are searched and it goes after. With no match it
    // goes after the last listed bar.
    POSITION posOwn = lstIDs.Find((UINT)pBar->GetDlgCtrlID());
    if (posOwn != NULL) {
        POSITION pos = posOwn;
        lstIDs.GetNext(pos);
        while (pos != NULL && pTarget == NULL) pTarget = listed(lstIDs.GetNext(pos));
        bBefore = pTarget != NULL;
        pos = posOwn;
        lstIDs.GetPrev(pos);
        while (pos != NULL && pTarget == NULL) pTarget = listed(lstIDs.GetPrev(pos));
    }
    if (pTarget == NULL) pTarget = (CSPControlBar*)m_lstControlBars.GetTail();
    // Bars that came after the bar left (not among its recorded neighbours)
    // stay between the neighbour and the returning bar.
    for (POSITION pos = m_lstControlBars.Find(pTarget); pos != NULL;) {
        CSPControlBar* pNext = (CSPControlBar*)(bBefore ? m_lstControlBars.GetPrev(pos) : m_lstControlBars.GetNext(pos));
        if (pNext == pTarget) continue;
        if (pNext->GetSafeHwnd() == NULL || lstIDs.Find((UINT)pNext->GetDlgCtrlID()) != NULL) break;
        pTarget = pNext;
    }
    // A vertical stack inserts above or below the target, a horizontal one to its left or right.
    const DWORD dwSide = bVertStack ? (bBefore ? CBRS_ALIGN_TOP : CBRS_ALIGN_BOTTOM)
                                    : (bBefore ? CBRS_ALIGN_LEFT : CBRS_ALIGN_RIGHT);
    // The bar comes back with the extent it had.
    const CRect& rectRecent = info.GetRect(bDocked);
    // The size is set before the insertion because InsertControlBar takes the extent from the
    // bar's window rectangle, capped at half the target.
    if (!rectRecent.IsRectEmpty())
        pBar->CWnd::SetWindowPos(NULL, 0, 0, rectRecent.Width(), rectRecent.Height(),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pBar->ShowWindow(SW_SHOW);
    return InsertControlBar(pBar, pTarget, dwSide) ? pBar : NULL;
}

CSPControlBar* CSPBarContainerManager::ControlBarFromPoint(CPoint point, int nSensitivity, BOOL bExact,
                                                           BOOL& bOnTabArea, BOOL& bOnCaption) {
    // The first pass is exact: a tab area, then a caption, then the body without the caption and
    // bottom tab area. With a sensitivity above 0, only the band that deep inside the body's edge
    // counts. Example: body 0..200 with sensitivity 10 hits at 5 but not at 100.
    bOnTabArea = FALSE;
    bOnCaption = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, m_lstControlBars.GetNext(pos));
        if (pPane == NULL || pPane->GetSafeHwnd() == NULL || !pPane->IsWindowVisible()) continue;
        CRect rectTop, rectBottom;
        pPane->GetTabArea(rectTop, rectBottom);
        if (rectTop.PtInRect(point) || rectBottom.PtInRect(point)) {
            bOnTabArea = TRUE;
            return pPane;
        }
        if (pPane->HitTest(point, TRUE) == HTCAPTION) {
            bOnCaption = TRUE;
            return pPane;
        }
        CRect rect;
        pPane->GetWindowRect(rect);
        rect.top += pPane->GetCaptionHeight();
        rect.bottom -= rectBottom.Height();
        if (!rect.PtInRect(point)) continue;
        CRect rectInner = rect;
        rectInner.DeflateRect(nSensitivity, nSensitivity);
        if (nSensitivity == 0 || !rectInner.PtInRect(point)) return pPane;
    }
    // The second pass accepts any point within the sensitivity around a visible pane's whole
    // window.
    if (bExact) return NULL;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, m_lstControlBars.GetNext(pos));
        if (pPane == NULL || pPane->GetSafeHwnd() == NULL || !pPane->IsWindowVisible()) continue;
        CRect rect;
        pPane->GetWindowRect(rect);
        rect.InflateRect(nSensitivity, nSensitivity);
        if (rect.PtInRect(point)) return pPane;
    }
    return NULL;
}

BOOL CSPBarContainerManager::CaptionBarFromPoint(CPoint point, CSPControlBar*& pBar) {
    pBar = NULL;
    // Only a multi-bar mini frame with at most one visible bar answers. The caption rectangle is
    // relative to the frame's window and is shifted to screen coordinates before the test.
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, m_pOwnerWnd);
    if (pMulti == NULL || pMulti->GetSafeHwnd() == NULL || GetVisibleBarCount() > 1) return FALSE;
    CRect rectCaption;
    pMulti->GetCaptionRect(rectCaption);
    CRect rectWnd;
    pMulti->GetWindowRect(rectWnd);
    rectCaption.OffsetRect(rectWnd.TopLeft());
    if (!rectCaption.PtInRect(point)) return FALSE;
    // The caption belongs to the first visible bar, and only when that bar is a docking pane.
    pBar = DYNAMIC_DOWNCAST(CSPDockingControlBar, GetFirstVisibleBar());
    return pBar != NULL;
}
