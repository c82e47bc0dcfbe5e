// SPBarContainer.cpp - one node of a region's tree of two-way splits.
#include "SPBarContainer.h"

#include <algorithm>
#include <map>

#include "SPBarContainerManager.h"
#include "SPBaseTabbedBar.h"
#include "SPDockManager.h"
#include "SPControlBar.h"
#include "SPDockingControlBar.h"
#include "SPMiniFrameWnd.h"
#include "SPRecentDockInfo.h"
#include "SPSlider.h"

using std::max;
using std::min;

// Registers the class with MFC's runtime-class machinery, so nodes can be created dynamically and
// identified through CObject.
IMPLEMENT_DYNCREATE(CSPBarContainer, CObject)

namespace {

// A weight of 0 or 100 would give one half everything: such a half shares
// evenly instead.
int UsableWeight(int nWeight) { return (nWeight <= 0 || nWeight >= 100) ? 50 : nWeight; }

// A horizontal slider stacks the halves top to bottom, so the extent that matters is the height; a
// vertical slider puts them side by side, so it is the width. A 300x120 rect gives 120 with a
// horizontal slider and 300 with a vertical one.
int Extent(const CRect& rect, BOOL bHorzSlider) { return bHorzSlider ? rect.Height() : rect.Width(); }

// Every damaged or mismatched record is reported as a generic CArchiveException, so callers of
// Load need only one catch.
void ThrowDamaged() { AfxThrowArchiveException(CArchiveException::generic); }

// The nodes that exist, by address, with their serial numbers.
std::map<const CSPBarContainer*, DWORD>& LiveNodes() {
    // A function-local static is built on first use, so the registry exists before any node
    // registers in it, whatever the order of static initialisation.
    static std::map<const CSPBarContainer*, DWORD> nodes;
    return nodes;
}
// Serials start at 1 and only grow. A node allocated later at the address of a deleted one
// therefore gets a different serial than any pointer-and-serial pair saved earlier.
DWORD g_dwNextSerial = 1;

}  // namespace

// The check succeeds only if the address is registered and its serial matches. A pair saved for a
// node that was deleted fails, and so does one whose address has been reused by a newer node. NULL
// always fails.
BOOL CSPBarContainer::IsLive(const CSPBarContainer* pNode, DWORD dwSerial) {
    if (pNode == NULL) return FALSE;
    auto it = LiveNodes().find(pNode);
    return it != LiveNodes().end() && it->second == dwSerial;
}

CSPBarContainer::CSPBarContainer(CSPBarContainerManager* pManager, CSPControlBar* pLeftBar,
                                 CSPControlBar* pRightBar, CSPSlider* pSlider)
    : m_pBarLeft(pLeftBar),
      m_pBarRight(pRightBar),
      m_pSlider(pSlider),
      m_pLeftContainer(NULL),
      m_pRightContainer(NULL),
      m_pParentContainer(NULL),
      m_pContainerManager(pManager),
      m_bSavedHorz(FALSE),
      m_nLockCount(0),
      m_dwSavedSliderStyle(0),
      m_rectSavedSlider(0, 0, 0, 0),
      m_nLeftBarID((UINT)-1),
      m_nRightBarID((UINT)-1),
      m_nSliderID((UINT)-1),
      m_lstLeftBarIDs(10),
      m_lstRightBarIDs(10),
      m_dwSerial(g_dwNextSerial++) {
    // Both halves start with equal shares, and the two weights add up to 100.
    m_nHalfWeight[0] = m_nHalfWeight[1] = 50;
    // Registered here and removed first thing in the destructor, so IsLive is true for exactly the
    // node's lifetime.
    LiveNodes()[this] = m_dwSerial;
}

// Deleting a node deletes its whole subtree. Bars are never deleted here: the tree only points at
// them.
CSPBarContainer::~CSPBarContainer() {
    // Unregistered before the children go, so nothing reached during teardown can still pass
    // IsLive for this node.
    LiveNodes().erase(this);
    delete m_pLeftContainer;
    delete m_pRightContainer;
    // The default slider is left alone. A slider of the node's own that still has a window is
    // unregistered from the manager and then destroyed.
    if (m_pSlider != NULL && !m_pSlider->IsDefault() && m_pSlider->GetSafeHwnd() != NULL) {
        if (m_pContainerManager != NULL) m_pContainerManager->RemoveSlider(m_pSlider);
        m_pSlider->DestroyWindow();
    }
}

// --- the tree -------------------------------------------------------------------------------------

void CSPBarContainer::Release() {
    // Each Release undoes one lock, and CheckCollapse refuses to remove a node while its count is
    // above zero. The count is clamped so an extra Release cannot push it negative. When the count
    // reaches zero the node may delete itself right away, so the caller must not touch it after
    // this call.
    m_nLockCount--;
    if (m_nLockCount <= 0) {
        m_nLockCount = 0;
        CheckCollapse();
    }
}

// Only the slot changes: the side's id list and the child pointer on that side stay as they are.
void CSPBarContainer::SetBar(CSPControlBar* pBar, BOOL bLeft) {
    (bLeft ? m_pBarLeft : m_pBarRight) = pBar;
}

// The child's parent link is set to this node, but whatever child was on that side before is
// neither deleted nor unlinked.
void CSPBarContainer::SetChild(CSPBarContainer* pNode, BOOL bLeft) {
    (bLeft ? m_pLeftContainer : m_pRightContainer) = pNode;
    if (pNode != NULL) pNode->m_pParentContainer = this;
}

// Depth-first search: this node first, then the left subtree, then the right; the first match
// wins. nSide chooses which slot is compared. Any other value compares the node itself, which
// tells whether a node lies in this subtree. A NULL object finds nothing.
CSPBarContainer* CSPBarContainer::FindNodeByBar(const CObject* pObject, int nSide) {
    if (pObject == NULL) return NULL;
    switch (nSide) {
    case FIND_LEFT_BAR:
        if (m_pBarLeft == pObject) return this;
        break;
    case FIND_RIGHT_BAR:
        if (m_pBarRight == pObject) return this;
        break;
    case FIND_SLIDER:
        if (m_pSlider == pObject) return this;
        break;
    default:
        if (this == pObject) return this;
        break;
    }
    CSPBarContainer* pFound = m_pLeftContainer != NULL ? m_pLeftContainer->FindNodeByBar(pObject, nSide) : NULL;
    if (pFound == NULL && m_pRightContainer != NULL) pFound = m_pRightContainer->FindNodeByBar(pObject, nSide);
    return pFound;
}

void CSPBarContainer::AddChildContainer(CSPBarContainer* pNode) {
    // The new node goes to the side whose bar it holds. If it holds neither of this node's bars,
    // it goes to the right side.
    const BOOL bLeftIsNodes = m_pBarLeft != NULL &&
                              (m_pBarLeft == pNode->m_pBarLeft || m_pBarLeft == pNode->m_pBarRight);
    if (bLeftIsNodes) {
        m_pLeftContainer = pNode;
        // The bar now lives inside pNode, so this node's slot for it is cleared. The side's weight
        // is left unchanged.
        m_pBarLeft = NULL;
    } else {
        m_pRightContainer = pNode;
        m_pBarRight = NULL;
    }
    pNode->m_pParentContainer = this;
}

// The whole subtree is searched, left slots before right. If the chosen bar is not in the tree,
// FALSE is returned and nothing changes.
BOOL CSPBarContainer::AddContainer(CSPBarContainer* pNode, BOOL bByLeftBar) {
    CSPControlBar* pBar = bByLeftBar ? pNode->m_pBarLeft : pNode->m_pBarRight;
    CSPBarContainer* pHolder = FindNodeByBar(pBar, FIND_LEFT_BAR);
    if (pHolder == NULL) pHolder = FindNodeByBar(pBar, FIND_RIGHT_BAR);
    if (pHolder == NULL) return FALSE;
    // The new node takes the bar's half, and with it the half's weight.
    pHolder->AddChildContainer(pNode);
    return TRUE;
}

// Left slots are searched before right. The node is not collapsed here, even if it is left with
// one occupant or none.
BOOL CSPBarContainer::RemoveControlBar(CSPControlBar* pBar) {
    CSPBarContainer* pNode = FindNodeByBar(pBar, FIND_LEFT_BAR);
    BOOL bLeft = TRUE;
    if (pNode == NULL) {
        pNode = FindNodeByBar(pBar, FIND_RIGHT_BAR);
        bLeft = FALSE;
    }
    if (pNode == NULL) return FALSE;
    pNode->RemoveBarFromNode(pBar, bLeft);
    return TRUE;
}

void CSPBarContainer::RemoveBarFromNode(CSPControlBar* pBar, BOOL bLeft) {
    // The node that gets the freed space: this one when its other half
    // still holds something, else the nearest ancestor that holds more than
    // this emptied branch. Its rectangle is taken while the bar still
    // counts, and it is laid out in it again without the bar.
    CSPBarContainer* pTaker = this;
    // FALSE counts hidden bars too, so a hidden bar still keeps its side from counting as empty.
    const BOOL bOtherEmpty = bLeft ? IsRightSideEmpty(FALSE) : IsLeftSideEmpty(FALSE);
    if (bOtherEmpty) {
        pTaker = NULL;
        // Walks up one level at a time and checks the half beside the emptied branch. If no
        // ancestor has content there, pTaker stays NULL and nothing is laid out again.
        for (CSPBarContainer* pChild = this; pChild->m_pParentContainer != NULL;
             pChild = pChild->m_pParentContainer) {
            CSPBarContainer* pParent = pChild->m_pParentContainer;
            const BOOL bChildLeft = pParent->m_pLeftContainer == pChild;
            if (!(bChildLeft ? pParent->IsRightSideEmpty(FALSE) : pParent->IsLeftSideEmpty(FALSE))) {
                pTaker = pParent;
                break;
            }
        }
    }
    CRect rectTaker(0, 0, 0, 0);
    // The rectangle counts visible parts only and is in screen coordinates, taken from window
    // rects.
    if (pTaker != NULL) pTaker->CalcWindowRect(rectTaker, FALSE);
    SetBar(NULL, bLeft);
    if (pBar != NULL) {
        CList<UINT, UINT>& lst = bLeft ? m_lstLeftBarIDs : m_lstRightBarIDs;
        // The slot's remembered ids belong to the bar that left, so they go with it.
        lst.RemoveAll();
    }
    if (pTaker != NULL && !rectTaker.IsRectEmpty()) {
        // Child windows are placed in their parent's client coordinates, so the screen rectangle
        // is converted to the owner first.
        pTaker->ScreenToOwner(rectTaker);
        // 10 is only a first size: Windows enlarges the deferral structure as needed. A NULL
        // handle means the batch failed, and it is then not ended.
        HDWP hdwp = ::BeginDeferWindowPos(10);
        hdwp = pTaker->LayoutInRect(rectTaker, hdwp, FALSE);
        if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
    }
    // Sliders in this subtree whose halves no longer both show anything are hidden.
    CheckSliderVisibility();
}

// Load records each slot's bar id, with (UINT)-1 meaning none. A bar is put back only into an
// empty slot with a matching id. The search runs this node, left subtree, right subtree, and stops
// at the first fill, so one call fills at most one slot.
BOOL CSPBarContainer::AssignBarById(UINT nID, CSPControlBar* pBar) {
    if (m_nLeftBarID == nID && m_pBarLeft == NULL) {
        m_pBarLeft = pBar;
        return TRUE;
    }
    if (m_nRightBarID == nID && m_pBarRight == NULL) {
        m_pBarRight = pBar;
        return TRUE;
    }
    if (m_pLeftContainer != NULL && m_pLeftContainer->AssignBarById(nID, pBar)) return TRUE;
    return m_pRightContainer != NULL && m_pRightContainer->AssignBarById(nID, pBar);
}

void CSPBarContainer::CheckForEmptyRecursive() {
    // The children are read before they are checked, because checking a child can delete it and
    // move its occupant up into this node.
    CSPBarContainer* pLeft = m_pLeftContainer;
    CSPBarContainer* pRight = m_pRightContainer;
    if (pLeft != NULL) pLeft->CheckForEmptyRecursive();
    if (pRight != NULL) pRight->CheckForEmptyRecursive();
    // Children are handled first, since a collapsing child changes this node's occupant count. The
    // root is never checked here.
    if (m_pParentContainer != NULL) CheckCollapse();
}

int CSPBarContainer::GetOccupantCount() const {
    // Counts filled slots, from 0 to 4. A bar and a child on the same side both count.
    return (m_pBarLeft != NULL) + (m_pBarRight != NULL) + (m_pLeftContainer != NULL) + (m_pRightContainer != NULL);
}

BOOL CSPBarContainer::CheckCollapse() {
    // A node with two or more occupants, or with a lock held, stays.
    if (GetOccupantCount() >= 2 || m_nLockCount >= 1) return FALSE;
    // A node holding the default slider is never removed. The manager is told it emptied instead.
    if (m_pSlider != NULL && m_pSlider->IsDefault()) {
        if (m_pContainerManager != NULL) m_pContainerManager->OnEmptiedContainer(this);
        return FALSE;
    }
    CSPBarContainer* pParent = m_pParentContainer;
    if (pParent == NULL) {
        if (m_pContainerManager != NULL) m_pContainerManager->OnEmptiedContainer(this);
        return FALSE;
    }
    // The single occupant (if any) takes this node's place in the parent.
    const BOOL bLeft = pParent->m_pLeftContainer == this;
    (bLeft ? pParent->m_pLeftContainer : pParent->m_pRightContainer) = NULL;
    if (m_pBarLeft != NULL || m_pBarRight != NULL) {
        pParent->SetBar(m_pBarLeft != NULL ? m_pBarLeft : m_pBarRight, bLeft);
        // The parent side's old ids are replaced by the moving bar's list. AddTail with a list
        // pointer appends a copy of every element.
        CList<UINT, UINT>& lstTo = bLeft ? pParent->m_lstLeftBarIDs : pParent->m_lstRightBarIDs;
        lstTo.RemoveAll();
        lstTo.AddTail(m_pBarLeft != NULL ? &m_lstLeftBarIDs : &m_lstRightBarIDs);
    } else if (m_pLeftContainer != NULL || m_pRightContainer != NULL) {
        // Moving a child node through SetChild repoints its parent link to the new parent. With no
        // occupant at all, the parent's slot simply stays NULL.
        pParent->SetChild(m_pLeftContainer != NULL ? m_pLeftContainer : m_pRightContainer, bLeft);
    }
    // The slots are cleared before the delete, or the destructor would delete the child that was
    // just moved up. After TRUE the node is gone, and the parent is not checked for collapse.
    m_pLeftContainer = m_pRightContainer = NULL;
    m_pBarLeft = m_pBarRight = NULL;
    delete this;
    return TRUE;
}

// The check runs bottom-up. A slider shows only when both of its halves show something. SW_SHOWNA
// shows it without activating it, and the default slider is never touched.
void CSPBarContainer::CheckSliderVisibility() {
    if (m_pLeftContainer != NULL) m_pLeftContainer->CheckSliderVisibility();
    if (m_pRightContainer != NULL) m_pRightContainer->CheckSliderVisibility();
    if (m_pSlider == NULL || m_pSlider->GetSafeHwnd() == NULL || m_pSlider->IsDefault()) return;
    const BOOL bShow = !IsLeftSideEmpty(TRUE) && !IsRightSideEmpty(TRUE);
    m_pSlider->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

// Moves every visible bar, and every slider that is showing, into a new parallel tree, leaving
// hidden bars in this one. The copy has no manager. Child copies that come out empty are thrown
// away.
CSPBarContainer* CSPBarContainer::SplitVisible(CSPBarContainer* pNewParent) {
    CSPBarContainer* pCopy = new CSPBarContainer(NULL, NULL, NULL, NULL);
    pCopy->m_pParentContainer = pNewParent;
    auto shown = [](const CWnd* pWnd) {
        return pWnd != NULL && pWnd->GetSafeHwnd() != NULL && (pWnd->GetStyle() & WS_VISIBLE) != 0;
    };
    for (int nSide = 0; nSide < 2; nSide++) {
        const BOOL bLeft = nSide == 0;
        // A reference to the slot, so a moved bar can be cleared in place.
        CSPControlBar*& pBar = bLeft ? m_pBarLeft : m_pBarRight;
        if (shown(pBar)) {
            pCopy->SetBar(pBar, bLeft);
            pBar = NULL;
        }
        CSPBarContainer* pChild = bLeft ? m_pLeftContainer : m_pRightContainer;
        if (pChild != NULL) {
            CSPBarContainer* pChildCopy = pChild->SplitVisible(pCopy);
            if (pChildCopy->IsEmpty()) {
                // Detached first, because the destructor destroys a non-default slider window.
                pChildCopy->SetSlider(NULL);
                delete pChildCopy;
            } else {
                pCopy->SetChild(pChildCopy, bLeft);
            }
        }
        // Weights are copied for both sides, whether or not anything moved.
        pCopy->m_nHalfWeight[nSide] = m_nHalfWeight[nSide];
    }
    // The copy inherits this node's saved slider state. Then, if the live slider moves away, this
    // node saves that slider's orientation, style and rectangle in parent-client coordinates, so
    // IsHorizontal still answers without a slider.
    pCopy->m_bSavedHorz = m_bSavedHorz;
    pCopy->m_dwSavedSliderStyle = m_dwSavedSliderStyle;
    pCopy->m_rectSavedSlider = m_rectSavedSlider;
    if (shown(m_pSlider)) {
        m_bSavedHorz = m_pSlider->IsHorizontal();
        m_dwSavedSliderStyle = m_pSlider->GetSliderStyle();
        m_pSlider->GetWindowRect(m_rectSavedSlider);
        if (m_pSlider->GetParent() != NULL) m_pSlider->GetParent()->ScreenToClient(m_rectSavedSlider);
        pCopy->SetSlider(m_pSlider);
        m_pSlider = NULL;
    }
    return pCopy;
}

// With bRecursive the whole subtree is repointed, as a subtree moved between managers needs.
void CSPBarContainer::SetManager(CSPBarContainerManager* pManager, BOOL bRecursive) {
    m_pContainerManager = pManager;
    if (!bRecursive) return;
    if (m_pLeftContainer != NULL) m_pLeftContainer->SetManager(pManager, TRUE);
    if (m_pRightContainer != NULL) m_pRightContainer->SetManager(pManager, TRUE);
}

// A slot is cleared when its window is gone or its control id is 0. Id lists are kept, and emptied
// nodes stay in place until something such as CheckForEmptyRecursive collapses them.
void CSPBarContainer::RemoveNonValidBars() {
    auto valid = [](CSPControlBar* pBar) {
        return pBar != NULL && ::IsWindow(pBar->GetSafeHwnd()) && pBar->GetDlgCtrlID() != 0;
    };
    if (m_pBarLeft != NULL && !valid(m_pBarLeft)) m_pBarLeft = NULL;
    if (m_pBarRight != NULL && !valid(m_pBarRight)) m_pBarRight = NULL;
    if (m_pLeftContainer != NULL) m_pLeftContainer->RemoveNonValidBars();
    if (m_pRightContainer != NULL) m_pRightContainer->RemoveNonValidBars();
}

// Matches against the ids listed for a side and returns that side's current bar. A listed id whose
// slot is empty yields NULL and ends the search.
CSPControlBar* CSPBarContainer::FindBarByListedID(UINT nID) {
    if (m_lstLeftBarIDs.Find(nID) != NULL) return m_pBarLeft;
    if (m_lstRightBarIDs.Find(nID) != NULL) return m_pBarRight;
    CSPControlBar* pBar = m_pLeftContainer != NULL ? m_pLeftContainer->FindBarByListedID(nID) : NULL;
    if (pBar == NULL && m_pRightContainer != NULL) pBar = m_pRightContainer->FindBarByListedID(nID);
    return pBar;
}

// --- queries --------------------------------------------------------------------------------------

CList<UINT, UINT>* CSPBarContainer::GetBarIDList(const CSPControlBar* pBar) {
    // Only this node's own slots are checked, not the subtree.
    if (pBar == NULL) return NULL;
    if (pBar == m_pBarLeft) return &m_lstLeftBarIDs;
    if (pBar == m_pBarRight) return &m_lstRightBarIDs;
    return NULL;
}

// Hidden bars count as content, and the slider does not count at all.
BOOL CSPBarContainer::IsEmpty() const {
    return m_pBarLeft == NULL && m_pBarRight == NULL && (m_pLeftContainer == NULL || m_pLeftContainer->IsEmpty()) &&
           (m_pRightContainer == NULL || m_pRightContainer->IsEmpty());
}

BOOL CSPBarContainer::IsLeftChild() const {
    // The root counts as a left child.
    return m_pParentContainer == NULL || m_pParentContainer->m_pLeftContainer == this;
}

// Goes by the WS_VISIBLE style bit, not by IsWindowVisible, so a bar counts as shown even when an
// ancestor window is hidden.
BOOL CSPBarContainer::IsVisible() const {
    auto shown = [](const CSPControlBar* pBar) {
        return pBar != NULL && pBar->GetSafeHwnd() != NULL && (pBar->GetStyle() & WS_VISIBLE) != 0;
    };
    return shown(m_pBarLeft) || shown(m_pBarRight) || (m_pLeftContainer != NULL && m_pLeftContainer->IsVisible()) ||
           (m_pRightContainer != NULL && m_pRightContainer->IsVisible());
}

// With bVisibleOnly a hidden bar counts as absent. A child side is empty if the child is missing
// or holds nothing; with bVisibleOnly it is also empty when nothing in the child is visible.
BOOL CSPBarContainer::IsLeftSideEmpty(BOOL bVisibleOnly) const {
    if (m_pBarLeft != NULL && (!bVisibleOnly || (m_pBarLeft->GetStyle() & WS_VISIBLE) != 0)) return FALSE;
    if (m_pLeftContainer == NULL || m_pLeftContainer->IsEmpty()) return TRUE;
    return bVisibleOnly ? !m_pLeftContainer->IsVisible() : FALSE;
}

BOOL CSPBarContainer::IsRightSideEmpty(BOOL bVisibleOnly) const {
    if (m_pBarRight != NULL && (!bVisibleOnly || (m_pBarRight->GetStyle() & WS_VISIBLE) != 0)) return FALSE;
    if (m_pRightContainer == NULL || m_pRightContainer->IsEmpty()) return TRUE;
    return bVisibleOnly ? !m_pRightContainer->IsVisible() : FALSE;
}

BOOL CSPBarContainer::IsHorizontal() const {
    // Without a slider, the orientation saved by SplitVisible answers.
    return m_pSlider != NULL ? m_pSlider->IsHorizontal() : m_bSavedHorz;
}

int CSPBarContainer::GetNodeCount() const {
    return 1 + (m_pLeftContainer != NULL ? m_pLeftContainer->GetNodeCount() : 0) +
           (m_pRightContainer != NULL ? m_pRightContainer->GetNodeCount() : 0);
}

// A nonzero sum means some node in the subtree is pinned against collapse.
int CSPBarContainer::GetLockCount() const {
    return m_nLockCount + (m_pLeftContainer != NULL ? m_pLeftContainer->GetLockCount() : 0) +
           (m_pRightContainer != NULL ? m_pRightContainer->GetLockCount() : 0);
}

int CSPBarContainer::GetPlacementWeight() const {
    // The root stands for the whole region. Any other node reports the weight of the parent's half
    // that holds it.
    if (m_pParentContainer == NULL) return 100;
    return m_pParentContainer->GetHalfWeight(m_pParentContainer->m_pLeftContainer == this);
}

int CSPBarContainer::GetFirstResizeLimit() const {
    // -1 is returned when the node holds neither bars nor children.
    int nLimit = -1;
    if (m_pBarLeft != NULL) nLimit = m_pBarLeft->GetFirstResizeLimit();
    if (m_pBarRight != NULL) nLimit = max(nLimit, m_pBarRight->GetFirstResizeLimit());
    if (m_pLeftContainer != NULL) nLimit = m_pLeftContainer->GetFirstResizeLimit();
    if (m_pRightContainer != NULL) nLimit = max(nLimit, m_pRightContainer->GetFirstResizeLimit());
    return nLimit;
}

// --- geometry -------------------------------------------------------------------------------------

BOOL CSPBarContainer::IsAutoHideRegion() const {
    // In an auto-hide region hidden parts still count in the geometry below.
    return m_pContainerManager != NULL && m_pContainerManager->IsAutoHideRegion();
}

BOOL CSPBarContainer::IsBarCounted(const CSPControlBar* pBar, BOOL bIncludeHidden) const {
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL) return FALSE;
    // A bar needs a window. It then counts if hidden ones are wanted, if it is visible, or if the
    // region auto-hides.
    return bIncludeHidden || (pBar->GetStyle() & WS_VISIBLE) != 0 || IsAutoHideRegion();
}

BOOL CSPBarContainer::IsChildCounted(const CSPBarContainer* pNode, BOOL bIncludeHidden) const {
    if (pNode == NULL) return FALSE;
    return bIncludeHidden || pNode->IsVisible() || IsAutoHideRegion();
}

// Unions the screen rectangles of the counted parts, and is empty when nothing counts. A bar with
// zero width or height is given its minimum along that axis, growing from its left or top edge, so
// a just-created bar still takes room.
void CSPBarContainer::CalcWindowRect(CRect& rect, BOOL bIncludeHidden) const {
    rect.SetRectEmpty();
    auto addBar = [&](const CSPControlBar* pBar) {
        if (!IsBarCounted(pBar, bIncludeHidden)) return;
        CRect r;
        pBar->GetWindowRect(r);
        CSize sizeMin;
        pBar->GetMinSize(sizeMin);
        if (r.Width() == 0) r.right += sizeMin.cx;
        if (r.Height() == 0) r.bottom += sizeMin.cy;
        rect.UnionRect(rect, r);
    };
    auto addChild = [&](const CSPBarContainer* pNode) {
        if (!IsChildCounted(pNode, bIncludeHidden)) return;
        CRect r;
        pNode->CalcWindowRect(r, bIncludeHidden);
        rect.UnionRect(rect, r);
    };
    addBar(m_pBarLeft);
    addBar(m_pBarRight);
    addChild(m_pLeftContainer);
    addChild(m_pRightContainer);
}

void CSPBarContainer::GetMinSize(CSize& size) const {
    // Entries 0 to 3 hold the minimums of the left bar, right bar, left child and right child. An
    // entry that is not counted stays zero and adds nothing.
    CSize sizes[4] = {CSize(0, 0), CSize(0, 0), CSize(0, 0), CSize(0, 0)};
    BOOL bLeftCounted = FALSE, bRightCounted = FALSE;
    if (IsBarCounted(m_pBarLeft, FALSE)) {
        m_pBarLeft->GetMinSize(sizes[0]);
        bLeftCounted = TRUE;
    }
    if (IsBarCounted(m_pBarRight, FALSE)) {
        m_pBarRight->GetMinSize(sizes[1]);
        bRightCounted = TRUE;
    }
    if (IsChildCounted(m_pLeftContainer, FALSE)) {
        m_pLeftContainer->GetMinSize(sizes[2]);
        bLeftCounted = TRUE;
    }
    if (IsChildCounted(m_pRightContainer, FALSE)) {
        m_pRightContainer->GetMinSize(sizes[3]);
        bRightCounted = TRUE;
    }
    // With both halves counted, the minimums stack along the split axis and the slider thickness
    // is added. For a vertical slider 4 wide, a left 100x50 and a right 80x60 give 184x60.
    if (m_pSlider != NULL && bLeftCounted && bRightCounted) {
        const int nThickness = m_pSlider->GetWidth();
        size = CSize(0, 0);
        for (const CSize& s : sizes) {
            if (m_pSlider->IsHorizontal()) {
                size.cx = max(size.cx, s.cx);
                size.cy += s.cy;
            } else {
                size.cy = max(size.cy, s.cy);
                size.cx += s.cx;
            }
        }
        (m_pSlider->IsHorizontal() ? size.cy : size.cx) += nThickness;
        return;
    }
    // Only one half counts: the larger of the bars' minimums, replaced by a counted child's
    // minimum, with the right child checked last.
    size = CSize(max(sizes[0].cx, sizes[1].cx), max(sizes[0].cy, sizes[1].cy));
    if (m_pLeftContainer != NULL && IsChildCounted(m_pLeftContainer, FALSE)) size = sizes[2];
    if (m_pRightContainer != NULL && IsChildCounted(m_pRightContainer, FALSE)) size = sizes[3];
}

void CSPBarContainer::GetLeftMinSize(CSize& size) const {
    CSize sizeBar(0, 0), sizeChild(0, 0);
    if (IsBarCounted(m_pBarLeft, FALSE)) m_pBarLeft->GetMinSize(sizeBar);
    if (IsChildCounted(m_pLeftContainer, FALSE)) m_pLeftContainer->GetMinSize(sizeChild);
    // The half must fit both its bar and its child, so each dimension takes the larger of the two.
    size = CSize(max(sizeBar.cx, sizeChild.cx), max(sizeBar.cy, sizeChild.cy));
}

void CSPBarContainer::GetRightMinSize(CSize& size) const {
    CSize sizeBar(0, 0), sizeChild(0, 0);
    if (IsBarCounted(m_pBarRight, FALSE)) m_pBarRight->GetMinSize(sizeBar);
    if (IsChildCounted(m_pRightContainer, FALSE)) m_pRightContainer->GetMinSize(sizeChild);
    size = CSize(max(sizeBar.cx, sizeChild.cx), max(sizeBar.cy, sizeChild.cy));
}

// Converts screen coordinates to the manager's owner client coordinates; the rect is left as is
// when the owner has no window.
void CSPBarContainer::ScreenToOwner(CRect& rect) const {
    CWnd* pOwner = m_pContainerManager != NULL ? m_pContainerManager->GetOwnerWnd() : NULL;
    if (pOwner->GetSafeHwnd() != NULL) pOwner->ScreenToClient(rect);
}

// The rect comes back in screen coordinates. A counted child takes precedence over the bar on the
// same side. FALSE, with an empty rect and zero minimum, means the half shows nothing.
BOOL CSPBarContainer::GetHalf(BOOL bLeft, CRect& rect, CSize& sizeMin) const {
    CSPControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight;
    CSPBarContainer* pChild = bLeft ? m_pLeftContainer : m_pRightContainer;
    rect.SetRectEmpty();
    sizeMin = CSize(0, 0);
    if (IsChildCounted(pChild, FALSE)) {
        pChild->CalcWindowRect(rect, FALSE);
        pChild->GetMinSize(sizeMin);
        return TRUE;
    }
    if (IsBarCounted(pBar, FALSE)) {
        pBar->GetWindowRect(rect);
        pBar->GetMinSize(sizeMin);
        return TRUE;
    }
    return FALSE;
}

// The rect is in owner client coordinates. Bar and child on the same side are both placed into it.
// Normalising keeps a rect whose edges crossed after clamping valid.
HDWP CSPBarContainer::ApplyHalf(BOOL bLeft, CRect rect, HDWP hdwp, BOOL bRepaint) {
    CSPControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight;
    CSPBarContainer* pChild = bLeft ? m_pLeftContainer : m_pRightContainer;
    rect.NormalizeRect();
    if (pBar != NULL && pBar->GetSafeHwnd() != NULL) hdwp = pBar->MoveWindow(rect, bRepaint, hdwp);
    if (pChild != NULL) hdwp = pChild->LayoutInRect(rect, hdwp, bRepaint);
    return hdwp;
}

HDWP CSPBarContainer::LayoutInRect(CRect rect, HDWP hdwp, BOOL bRepaint) {
    const BOOL bAutoHide = IsAutoHideRegion();
    // An auto-hide region lays out hidden parts too, so visibility is ignored there.
    const BOOL bLeftEmpty = IsLeftSideEmpty(!bAutoHide);
    const BOOL bRightEmpty = IsRightSideEmpty(!bAutoHide);
    // With only one side showing, that side gets the whole rect. No slider is placed and the
    // weights are left alone.
    if (bLeftEmpty && bRightEmpty) return hdwp;
    if (bRightEmpty) return ApplyHalf(TRUE, rect, hdwp, bRepaint);
    if (bLeftEmpty) return ApplyHalf(FALSE, rect, hdwp, bRepaint);

    const BOOL bHorz = IsHorizontal();
    CRect rectCur, rectA, rectB;
    CSize sizeMin;
    CalcWindowRect(rectCur, FALSE);
    GetHalf(TRUE, rectA, sizeMin);
    GetHalf(FALSE, rectB, sizeMin);
    // a and b are the halves' current extents, c is the node's and r the target's, all along the
    // split axis.
    int a = Extent(rectA, bHorz);
    const int b = Extent(rectB, bHorz);
    const int c = Extent(rectCur, bHorz);
    const int r = Extent(rect, bHorz);

    // A half that has no extent yet (just shown) gets its weight's share.
    int nStored = -1;
    // Halves that overlap, or one with no area, mean the measured shares are meaningless. For
    // c=200 with the left spanning all of it and a right weight of 30, a becomes 200-60=140 and 70
    // is stored.
    if (a + b > c || rectA.IsRectEmpty() || rectB.IsRectEmpty()) {
        if (a == c) {
            const int w = UsableWeight(GetHalfWeight(FALSE));
            a = c - c * w / 100;
            nStored = 100 - w;
        } else if (b == c) {
            const int w = UsableWeight(GetHalfWeight(TRUE));
            a = c * w / 100;
            nStored = w;
        } else {
            nStored = 50;
        }
    }
    // The left half's share in percent. A share of 0 or 100 would starve one half, so it becomes
    // 50.
    double dRatio = c > 0 ? 100.0 * a / c : 50.0;
    if (dRatio == 100.0 || dRatio == 0.0) dRatio = 50.0;
    const int d = r - c;
    int e = a;
    if (d > 0) {
        // The left half grows by the right half's share of the growth.
        e = a + (int)((100.0 - dRatio) * d / 100.0);
    } else if (d < 0) {
        // Shrinking takes the left half's own share of the loss. For a=140 and c=200 the ratio is
        // 70; for r=100, d=-100 and e=140-70=70, and growing to r=300 gives e=140+30=170.
        e = a + (int)(dRatio * d / 100.0);
    } else if (nStored >= 0) {
        dRatio = nStored;
    }
    const int nThickness = m_pSlider != NULL ? m_pSlider->GetWidth() : 0;
    // The left extent stays between 0 and what leaves room for the slider.
    e = max(0, min(e, r - nThickness));

    // The rect is cut along the axis into left half, slider and right half. The right half starts
    // no later than the rect's far edge.
    CRect rectLeft = rect, rectSlider = rect, rectRight = rect;
    if (bHorz) {
        rectLeft.bottom = rect.top + e;
        rectSlider.top = rectLeft.bottom;
        rectSlider.bottom = rectSlider.top + nThickness;
        rectRight.top = min(rectSlider.bottom, rect.bottom);
    } else {
        rectLeft.right = rect.left + e;
        rectSlider.left = rectLeft.right;
        rectSlider.right = rectSlider.left + nThickness;
        rectRight.left = min(rectSlider.right, rect.right);
    }
    // The ratio is truncated, and the right weight is its complement, so the two always add up to
    // 100.
    const int nLeftWeight = (int)dRatio;
    hdwp = ApplyHalf(TRUE, rectLeft, hdwp, bRepaint);
    hdwp = ApplyHalf(FALSE, rectRight, hdwp, bRepaint);
    SetHalfWeight(TRUE, nLeftWeight);
    SetHalfWeight(FALSE, 100 - nLeftWeight);
    // Only a slider that is showing is moved.
    if (m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL && (m_pSlider->GetStyle() & WS_VISIBLE) != 0)
        hdwp = m_pSlider->MoveWindow(rectSlider, bRepaint, hdwp);
    return hdwp;
}

// The shared edge moves by nDelta: the left half's far edge and the right half's near edge. A half
// left under its minimum is pushed back out from its other edge. The slider does not move, and
// nDelta is returned as given even when clamped.
int CSPBarContainer::ResizeHalves(int nDelta, HDWP& hdwp) {
    CRect rects[2];
    CSize sizes[2];
    BOOL bHas[2];
    bHas[0] = GetHalf(TRUE, rects[0], sizes[0]);
    bHas[1] = GetHalf(FALSE, rects[1], sizes[1]);
    const BOOL bHorz = IsHorizontal();
    if (bHorz) {
        rects[0].bottom += nDelta;
        rects[1].top += nDelta;
        if (rects[0].Height() < sizes[0].cy) rects[0].bottom = rects[0].top + sizes[0].cy;
        if (rects[1].Height() < sizes[1].cy) rects[1].top = rects[1].bottom - sizes[1].cy;
    } else {
        rects[0].right += nDelta;
        rects[1].left += nDelta;
        if (rects[0].Width() < sizes[0].cx) rects[0].right = rects[0].left + sizes[0].cx;
        if (rects[1].Width() < sizes[1].cx) rects[1].left = rects[1].right - sizes[1].cx;
    }
    for (int i = 0; i < 2; i++) {
        if (!bHas[i]) continue;
        ScreenToOwner(rects[i]);
        hdwp = ApplyHalf(i == 0, rects[i], hdwp, TRUE);
    }
    return nDelta;
}

// Moves only the inner edge of one half, never below its minimum. For a right half spanning top
// 100 to bottom 300 with a minimum height of 50 and nDelta 180, top becomes min(280, 250)=250.
// Without a slider, or with nothing in the half, it does nothing.
void CSPBarContainer::ResizeHalf(int nDelta, BOOL bLeft, HDWP& hdwp) {
    if (m_pSlider == NULL) return;
    CRect rect;
    CSize sizeMin;
    if (!GetHalf(bLeft, rect, sizeMin)) return;
    if (IsHorizontal()) {
        if (bLeft) {
            rect.bottom = max(rect.bottom + nDelta, rect.top + sizeMin.cy);
        } else {
            rect.top = min(rect.top + nDelta, rect.bottom - sizeMin.cy);
        }
    } else {
        if (bLeft) {
            rect.right = max(rect.right + nDelta, rect.left + sizeMin.cx);
        } else {
            rect.left = min(rect.left + nDelta, rect.right - sizeMin.cx);
        }
    }
    ScreenToOwner(rect);
    hdwp = ApplyHalf(bLeft, rect, hdwp, FALSE);
}

CSPControlBar* CSPBarContainer::AddRecentBar(CSPControlBar* pBar) {
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL || m_pContainerManager == NULL) return NULL;
    CWnd* pOwner = m_pContainerManager->GetOwnerWnd();
    // A bar inside a mini-frame uses the placement recorded for mini-frames, and otherwise the
    // docked one.
    const BOOL bDocked = pOwner == NULL || !pOwner->IsKindOf(RUNTIME_CLASS(CSPMiniFrameWnd));
    CSPRecentDockInfo& info = pBar->m_recentDockInfo;
    const CRect rectRecorded = info.GetRect(bDocked);
    const int w = UsableWeight(info.GetWeight(bDocked));
    // StoreBarDockInfo records 1 for the left side, so any nonzero position means left.
    const BOOL bLeft = info.GetPosition(bDocked) != 0;
    CSize sizeMin;
    pBar->GetMinSize(sizeMin);
    // Recorded dimensions below the bar's minimum are raised to it.
    const CSize size(max((int)rectRecorded.Width(), (int)sizeMin.cx), max((int)rectRecorded.Height(), (int)sizeMin.cy));

    CRect rectNode;
    CalcWindowRect(rectNode, FALSE);
    ScreenToOwner(rectNode);
    CSPBarContainer* pAncestor = m_pParentContainer;
    while (pAncestor != NULL && pAncestor->IsEmpty()) pAncestor = pAncestor->m_pParentContainer;
    // Taken before the bar is placed, because placing it makes the node non-empty.
    const BOOL bWasEmpty = IsEmpty();
    const BOOL bHorz = IsHorizontal();
    const int nThickness = m_pSlider != NULL ? m_pSlider->GetWidth() : 0;

    // The bar's rectangle: its recorded share of the node along the axis,
    // the node's span across it (the region may have moved meanwhile).
    CRect rectBar(rectRecorded.TopLeft(), size);
    // The recorded rect is used as is when the node is empty, has no slider or has no area. For a
    // node 300 wide with w=40 and a slider 4 thick, a left bar gets 120 and a right bar gets
    // 300-180-4=116.
    if (!bWasEmpty && m_pSlider != NULL && !rectNode.IsRectEmpty()) {
        const int nNode = Extent(rectNode, bHorz);
        const int nExtent = bLeft ? nNode * w / 100 : nNode - nNode * (100 - w) / 100 - nThickness;
        rectBar = rectNode;
        if (bHorz) {
            if (bLeft)
                rectBar.bottom = rectBar.top + nExtent;
            else
                rectBar.top = rectBar.bottom - nExtent;
        } else {
            if (bLeft)
                rectBar.right = rectBar.left + nExtent;
            else
                rectBar.left = rectBar.right - nExtent;
        }
    }
    HDWP hdwp = ::BeginDeferWindowPos(10);
    // The bar is moved first, even on the paths below that hand it to a child or to a tab.
    hdwp = pBar->MoveWindow(rectBar, FALSE, hdwp);

    CSPControlBar* pOccupant = bLeft ? m_pBarLeft : m_pBarRight;
    CSPBarContainer* pChild = bLeft ? m_pLeftContainer : m_pRightContainer;
    // A child on that side decides the placement itself. This batch is ended first because the
    // child opens its own.
    if (pChild != NULL) {
        if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
        return pChild->AddRecentBar(pBar);
    }
    if (pOccupant != NULL && pOccupant != pBar) {
        // The side has been taken meanwhile: the bar joins the taker as a tab.
        if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pBar);
        CSPDockingControlBar* pTarget = DYNAMIC_DOWNCAST(CSPDockingControlBar, pOccupant);
        if (pPane == NULL || pTarget == NULL) return NULL;
        CSPBaseTabbedBar* pTabbedBar = NULL;
        // Attaching can change this node's slots, so the side is read again afterwards.
        pPane->AttachToTabWnd(pTarget, SP_DM_SHOW, TRUE, &pTabbedBar);
        if (pTabbedBar == NULL) return NULL;
        // The tabbed bar stands where the occupant stood.
        CSPControlBar* pSide = bLeft ? m_pBarLeft : m_pBarRight;
        if (pSide == pOccupant) {
            // The manager replaces the occupant with the tabbed bar.
            m_pContainerManager->ReplaceControlBar(pOccupant, pTabbedBar);
        } else if (pSide == NULL) {
            // The side emptied meanwhile: the tabbed bar fills it and is given to the manager if
            // not listed there yet. If a third bar holds the side, nothing is placed, but the
            // tabbed bar is still returned.
            SetBar(pTabbedBar, bLeft);
            if (m_pContainerManager->GetBars().Find(pTabbedBar) == NULL)
                m_pContainerManager->ReplaceControlBar(NULL, pTabbedBar);
        }
        return pTabbedBar;
    }

    SetBar(pBar, bLeft);
    CRect rectOther;
    CSize sizeOtherMin;
    // The other half keeps its outer edge. Its inner edge is moved to just past the slider, which
    // sits against the bar's inner edge.
    const BOOL bOther = GetHalf(!bLeft, rectOther, sizeOtherMin);
    if (bOther) ScreenToOwner(rectOther);
    CRect rectSlider = rectBar;
    if (bHorz) {
        if (bLeft) {
            rectSlider.top = rectBar.bottom;
            rectSlider.bottom = rectSlider.top + nThickness;
            rectOther.top = rectSlider.bottom;
        } else {
            rectSlider.bottom = rectBar.top;
            rectSlider.top = rectSlider.bottom - nThickness;
            rectOther.bottom = rectSlider.top;
        }
    } else {
        if (bLeft) {
            rectSlider.left = rectBar.right;
            rectSlider.right = rectSlider.left + nThickness;
            rectOther.left = rectSlider.right;
        } else {
            rectSlider.right = rectBar.left;
            rectSlider.left = rectSlider.right - nThickness;
            rectOther.right = rectSlider.left;
        }
    }
    if (bOther) hdwp = ApplyHalf(!bLeft, rectOther, hdwp, FALSE);
    // Without another half there is nothing to split, so the slider is hidden.
    if (m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL) {
        if (bOther)
            hdwp = m_pSlider->MoveWindow(rectSlider, FALSE, hdwp);
        else
            m_pSlider->ShowWindow(SW_HIDE);
    }
    // An emptied node coming back to life takes its room from the nearest
    // ancestor's other half.
    if (bWasEmpty && pAncestor != NULL && pAncestor->m_pSlider != NULL) {
        // Tells which half of the ancestor holds this node. The other half then shrinks by the
        // bar's extent plus the ancestor's slider thickness: a positive delta moves a right half's
        // near edge forward, and a negative one pulls a left half's far edge back.
        const BOOL bInLeft = pAncestor->m_pLeftContainer != NULL &&
                             pAncestor->m_pLeftContainer->FindNodeByBar(this, FIND_NODE) != NULL;
        const int nGive = Extent(rectBar, pAncestor->IsHorizontal()) + pAncestor->m_pSlider->GetWidth();
        pAncestor->ResizeHalf(bInLeft ? nGive : -nGive, !bInLeft, hdwp);
    }
    if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
    return pBar;
}

namespace {
// A change limited to what an extent allows above its minimum, with the
// change's sign.
int Allowed(int nDelta, int nExtent, int nNewExtent, int nMin) {
    // A new extent at or above the minimum allows the whole change. For extent 100, minimum 80 and
    // delta -30, the new extent is 70, the room is 20, and -20 is returned.
    if (nNewExtent >= nMin) return nDelta;
    const int nRoom = max(0, nExtent - nMin);
    return nDelta < 0 ? -min(-nDelta, nRoom) : min(nDelta, nRoom);
}
// bFar selects the right or bottom edge, otherwise the left or top edge.
void MoveEdge(CRect& rect, int nDelta, BOOL bAlongX, BOOL bFar) {
    if (bAlongX)
        (bFar ? rect.right : rect.left) += nDelta;
    else
        (bFar ? rect.bottom : rect.top) += nDelta;
}
}  // namespace

CSize CSPBarContainer::CalcAvailableResize(int dx, int dy, BOOL bFar) const {
    CRect rect;
    CalcWindowRect(rect, FALSE);
    CSize sizeMin;
    GetMinSize(sizeMin);
    CRect rectNew = rect;
    MoveEdge(rectNew, dx, TRUE, bFar);
    MoveEdge(rectNew, dy, FALSE, bFar);
    // Moving a near edge by a positive delta narrows the subtree: the room
    // is measured on the extent, whichever way the edge goes.
    const int nSignX = bFar ? 1 : -1;
    // For a near edge moved by dx=30 on a subtree 100 wide with a minimum of 80, Allowed(-30, 100,
    // 70, 80) gives -20, and the sign flip returns 20.
    return CSize(nSignX * Allowed(nSignX * dx, rect.Width(), rectNew.Width(), sizeMin.cx),
                 nSignX * Allowed(nSignX * dy, rect.Height(), rectNew.Height(), sizeMin.cy));
}

int CSPBarContainer::CalcSideResize(int nDelta, CSPControlBar* pBar, CSPBarContainer* pChild, BOOL bFar) const {
    // The halves sit side by side when the slider is vertical, so the split axis is then X.
    const BOOL bAlongX = !IsHorizontal();
    if (pChild != NULL) {
        const CSize size = pChild->CalcAvailableResize(bAlongX ? nDelta : 0, bAlongX ? 0 : nDelta, bFar);
        return bAlongX ? size.cx : size.cy;
    }
    if (pBar != NULL && pBar->GetSafeHwnd() != NULL) {
        CRect rect;
        pBar->GetWindowRect(rect);
        CSize sizeMin;
        pBar->GetMinSize(sizeMin);
        CRect rectNew = rect;
        MoveEdge(rectNew, nDelta, bAlongX, bFar);
        const int nSign = bFar ? 1 : -1;
        return nSign * Allowed(nSign * nDelta, Extent(rect, !bAlongX), Extent(rectNew, !bAlongX),
                               bAlongX ? sizeMin.cx : sizeMin.cy);
    }
    // With neither child nor bar there is nothing to limit, and the whole change is allowed.
    return nDelta;
}

// Returns what the child took when there is a child, otherwise the full delta for a bar with a
// window, and 0 for neither. The bar is resized in owner client coordinates.
int CSPBarContainer::ResizeSide(int nDelta, CSPControlBar* pBar, CSPBarContainer* pChild, BOOL bAlongX, BOOL bFar,
                                HDWP& hdwp) {
    int nTaken = 0;
    if (pBar != NULL && pBar->GetSafeHwnd() != NULL) {
        CRect rect;
        pBar->GetWindowRect(rect);
        ScreenToOwner(rect);
        MoveEdge(rect, nDelta, bAlongX, bFar);
        pBar->ResizeToRect(rect);
        nTaken = nDelta;
    }
    if (pChild != NULL) nTaken = pChild->ResizeByDelta(nDelta, bAlongX, bFar, TRUE, hdwp);
    return nTaken;
}

int CSPBarContainer::ResizeByDelta(int nDelta, BOOL bAlongX, BOOL bFar, BOOL bMoveSlider, HDWP& hdwp) {
    // The change is first limited by what the whole subtree allows above its minimum; nothing
    // possible returns 0.
    const CSize sizeAvail = CalcAvailableResize(bAlongX ? nDelta : 0, bAlongX ? 0 : nDelta, bFar);
    const int nAvail = abs(bAlongX ? sizeAvail.cx : sizeAvail.cy);
    const int nAmount = nDelta < 0 ? -min(-nDelta, nAvail) : min(nDelta, nAvail);
    if (nAmount == 0) return 0;
    const BOOL bSliderShown = m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL && m_pSlider->IsWindowVisible();
    // A change along the split axis moves only the outer edge on the moving side.
    if (m_pSlider != NULL && bAlongX == !IsHorizontal()) {
        // Along the axis the half at the moving edge takes the change, as
        // far as it can; the other half and the slider between them stay.
        CSPControlBar* pBar = bFar ? m_pBarRight : m_pBarLeft;
        CSPBarContainer* pChild = bFar ? m_pRightContainer : m_pLeftContainer;
        const int nTaken = CalcSideResize(nAmount, pBar, pChild, bFar);
        if (nTaken != 0) ResizeSide(nTaken, pBar, pChild, bAlongX, bFar, hdwp);
        return nTaken;
    }
    // Across the split axis both halves stretch by the same amount.
    const int nLeft = ResizeSide(nAmount, m_pBarLeft, m_pLeftContainer, bAlongX, bFar, hdwp);
    const int nRight = ResizeSide(nAmount, m_pBarRight, m_pRightContainer, bAlongX, bFar, hdwp);
    // A node without slider holds one half: that half tells what it took.
    if (m_pSlider == NULL) return nLeft != 0 ? nLeft : nRight;
    // The slider stretches with the halves only when the caller asks and it is showing. Nested
    // calls through ResizeSide always ask.
    if (bMoveSlider && bSliderShown) {
        CRect rectSlider;
        m_pSlider->GetWindowRect(rectSlider);
        ScreenToOwner(rectSlider);
        MoveEdge(rectSlider, nAmount, bAlongX, bFar);
        hdwp = m_pSlider->MoveWindow(rectSlider, TRUE, hdwp);
    }
    return nAmount;
}

// Records the current layout as weights, children first. When one side is empty the present side
// gets 100 and the other weight is left as it was. Overlapping halves keep the stored weights.
void CSPBarContainer::CalcPlacementWeights() {
    if (m_pLeftContainer != NULL) m_pLeftContainer->CalcPlacementWeights();
    if (m_pRightContainer != NULL) m_pRightContainer->CalcPlacementWeights();
    const BOOL bAutoHide = IsAutoHideRegion();
    const BOOL bLeftEmpty = IsLeftSideEmpty(!bAutoHide);
    const BOOL bRightEmpty = IsRightSideEmpty(!bAutoHide);
    if (bLeftEmpty || bRightEmpty) {
        if (!bLeftEmpty) SetHalfWeight(TRUE, 100);
        if (!bRightEmpty) SetHalfWeight(FALSE, 100);
        return;
    }
    const BOOL bHorz = IsHorizontal();
    CRect rectCur, rectA, rectB;
    CSize sizeMin;
    CalcWindowRect(rectCur, FALSE);
    GetHalf(TRUE, rectA, sizeMin);
    GetHalf(FALSE, rectB, sizeMin);
    const int a = Extent(rectA, bHorz), b = Extent(rectB, bHorz), c = Extent(rectCur, bHorz);
    double dRatio = 50.0;
    if (a + b > c) {
        if (a == c)
            dRatio = 100 - GetHalfWeight(FALSE);
        else if (b == c)
            dRatio = GetHalfWeight(TRUE);
    } else if (c > 0) {
        // For a left half 120 wide in a node 300 wide, the weights become 40 and 60.
        dRatio = 100.0 * a / c;
    }
    SetHalfWeight(TRUE, (int)dRatio);
    SetHalfWeight(FALSE, 100 - (int)dRatio);
}

// Moves windows without resizing them: the left half at (x, y), the slider after the left half's
// extent, the right half after the slider. Only the sizes of window rects are used, so screen
// coordinates do no harm.
void CSPBarContainer::RepositionBars(int x, int y) {
    const UINT nFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    CRect rectLeft(0, 0, 0, 0);
    if (m_pBarLeft != NULL && m_pBarLeft->GetSafeHwnd() != NULL) {
        m_pBarLeft->SetWindowPos(NULL, x, y, 0, 0, nFlags, NULL);
        m_pBarLeft->GetWindowRect(rectLeft);
    }
    if (m_pLeftContainer != NULL) {
        // A left child's rectangle replaces the left bar's as the extent the slider follows.
        m_pLeftContainer->CalcWindowRect(rectLeft, FALSE);
        m_pLeftContainer->RepositionBars(x, y);
    }
    int dx = 0, dy = 0;
    if (m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL) {
        if (m_pSlider->IsHorizontal()) {
            m_pSlider->SetWindowPos(NULL, x, y + rectLeft.Height(), 0, 0, nFlags, NULL);
            dy = rectLeft.Height() + m_pSlider->GetWidth();
        } else {
            m_pSlider->SetWindowPos(NULL, x + rectLeft.Width(), y, 0, 0, nFlags, NULL);
            dx = rectLeft.Width() + m_pSlider->GetWidth();
        }
    }
    if (m_pBarRight != NULL && m_pBarRight->GetSafeHwnd() != NULL)
        m_pBarRight->SetWindowPos(NULL, x + dx, y + dy, 0, 0, nFlags, NULL);
    if (m_pRightContainer != NULL) m_pRightContainer->RepositionBars(x + dx, y + dy);
}

void CSPBarContainer::OnHideBar(CSPControlBar* pBar, HDWP hdwp) {
    // Inside a deferred batch nothing is done.
    if (hdwp != NULL) return;
    CRect rect;
    // The node's full rectangle, hidden parts included, goes to the remaining bar, or else to a
    // child laid out in it.
    CalcWindowRect(rect, TRUE);
    ScreenToOwner(rect);
    CSPControlBar* pOther = NULL;
    if (m_pBarLeft != NULL && m_pBarLeft != pBar)
        pOther = m_pBarLeft;
    else if (m_pBarRight != NULL && m_pBarRight != pBar)
        pOther = m_pBarRight;
    if (pOther != NULL) {
        pOther->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE,
                             NULL);
    } else if (m_pLeftContainer != NULL) {
        m_pLeftContainer->LayoutInRect(rect, NULL, TRUE);
    } else if (m_pRightContainer != NULL) {
        m_pRightContainer->LayoutInRect(rect, NULL, TRUE);
    }
}

void CSPBarContainer::StoreBarDockInfo(CSPControlBar* pBar) {
    if (pBar == NULL) return;
    CSPSlider* pSlider = m_pContainerManager != NULL ? m_pContainerManager->GetDefaultSlider() : NULL;
    // When the default slider is in auto-hide mode, a docked bar keeps the placement it already
    // recorded.
    if (pSlider != NULL && pSlider->IsAutoHideMode() && pBar->GetParentMiniFrame(TRUE) == NULL) return;
    pBar->m_recentDockInfo.StoreDockInfo(this);
    // The side and share the bar had, for its way back into this node.
    const BOOL bDocked = pBar->GetParentMiniFrame(TRUE) == NULL;
    CSPRecentDockPlacement& place =
        bDocked ? pBar->m_recentDockInfo.m_recentSliderInfo : pBar->m_recentDockInfo.m_recentMiniFrameInfo;
    const BOOL bLeft = m_pBarLeft == pBar;
    // 1 for left is what AddRecentBar reads back as a nonzero position. A bar found in neither
    // slot is recorded as right and gets the right weight.
    place.m_nRecentPosition = bLeft ? 1 : 0;
    place.m_nRecentPercent = GetHalfWeight(bLeft);
}

// --- the record -------------------------------------------------------------------------------------

void CSPBarContainer::SerializeSide(CArchive& ar, BOOL bLeft) {
    CSPControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight;
    // No bar, or a bar without a window, is written as id 0.
    const int nID = pBar != NULL && pBar->GetSafeHwnd() != NULL ? pBar->GetDlgCtrlID() : 0;
    CSPBaseTabbedBar* pTabbedBar = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pBar);
    // Any id other than -1, or any bar that is not tabbed, is written as a plain id; a -1 from
    // such a bar is written as 0.
    if (nID != -1 || pTabbedBar == NULL) {
        ar << (nID == -1 ? 0 : nID);
        return;
    }
    // A tabbed bar made at run time has no id: it is written whole, and
    // one without tabs not at all.
    if (pTabbedBar->GetTabsNum() < 1) {
        ar << 0;
        return;
    }
    // -1 marks a whole tabbed-bar record: sibling ids, the object, its style, then its tabs.
    // LoadTabbedBar reads them back in this order.
    ar << -1;
    pTabbedBar->SaveSiblingBarIDs(ar);
    ar.WriteObject(pTabbedBar);
    ar << (DWORD)pTabbedBar->GetStyle();
    pTabbedBar->SerializeTabWnd(ar);
}

CSPControlBar* CSPBarContainer::LoadTabbedBar(CArchive& ar, BOOL bLeft) {
    CList<UINT, UINT>& lstIDs = bLeft ? m_lstLeftBarIDs : m_lstRightBarIDs;
    CSPBaseTabbedBar::LoadSiblingBarIDs(ar, lstIDs);
    // A tabbed record must list at least one sibling id.
    if (lstIDs.IsEmpty()) ThrowDamaged();
    // Only a tabbed bar may come out of the record.
    CSPBaseTabbedBar* pTabbedBar = (CSPBaseTabbedBar*)ar.ReadObject(RUNTIME_CLASS(CSPBaseTabbedBar));
    if (pTabbedBar == NULL) ThrowDamaged();
    DWORD dwStyle = 0;
    // Until Create runs, no window owns the object, so it is deleted here before the exception
    // goes on.
    try {
        ar >> dwStyle;
    } catch (CException*) {
        delete pTabbedBar;
        throw;
    }
    CWnd* pOwner = m_pContainerManager->GetOwnerWnd();
    // The bar stays hidden until the docking state is applied; a bar made
    // here is always the library's to delete.
    pTabbedBar->SetAutoDestroy(TRUE);
    // Created as a hidden child whatever visibility or popup style was saved.
    const DWORD dwCreateStyle = (dwStyle & ~(WS_VISIBLE | WS_POPUP)) | WS_CHILD;
    // Without a recorded docked rectangle the bar starts at 100x100.
    const CRect rect = pTabbedBar->m_recentDockInfo.GetRect(TRUE).IsRectEmpty()
                           ? CRect(0, 0, 100, 100)
                           : pTabbedBar->m_recentDockInfo.GetRect(TRUE);
    if (pOwner->GetSafeHwnd() == NULL) {
        delete pTabbedBar;  // never asked for a window
        ThrowDamaged();
    }
    // A refused bar has deleted itself (PostNcDestroy, auto-destroying).
    if (!pTabbedBar->Create(_T(""), pOwner, rect, TRUE, (UINT)-1, dwCreateStyle, 0x20)) ThrowDamaged();
    CSPDockManager* pDockManager = m_pContainerManager->GetLoadingDockManagerPublic();
    // Handed to the dock manager that is loading, when there is one.
    if (pDockManager != NULL) pDockManager->AddLoadedWindow(pTabbedBar);
    // Tab contents come last, matching the order SerializeSide writes them in.
    pTabbedBar->SerializeTabWnd(ar);
    return pTabbedBar;
}

// Records are pre-order: left side, right side, slider id with 0 for none followed by the slider,
// then for each child a 1 or 0 flag and its record.
void CSPBarContainer::Serialize(CArchive& ar) {
    if (!ar.IsStoring()) {
        Load(ar, 0);
        return;
    }
    SerializeSide(ar, TRUE);
    SerializeSide(ar, FALSE);
    if (m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL) {
        ar << (int)m_pSlider->GetSliderID();
        m_pSlider->Serialize(ar);
    } else {
        ar << 0;
    }
    for (CSPBarContainer* pChild : {m_pLeftContainer, m_pRightContainer}) {
        ar << (DWORD)(pChild != NULL ? 1 : 0);
        if (pChild != NULL) pChild->Serialize(ar);
    }
}

void CSPBarContainer::Load(CArchive& ar, int nDepth) {
    // The depth cap bounds the recursion over nested records. The manager is required because it
    // makes sliders and children.
    if (nDepth > m_nMaxLoadDepth || m_pContainerManager == NULL) ThrowDamaged();
    int nLeftID = 0, nRightID = 0, nSliderID = 0;
    // -1 introduces a tabbed bar record, which stands where the id would.
    ar >> nLeftID;
    // A tabbed record follows its -1 at once, so it is read before the right id.
    if (nLeftID == -1) m_pBarLeft = LoadTabbedBar(ar, TRUE);
    ar >> nRightID;
    if (nRightID == -1) m_pBarRight = LoadTabbedBar(ar, FALSE);
    // Plain ids wait for AssignBarById to attach their bars. 0 and -1 are both stored as (UINT)-1,
    // meaning no id.
    m_nLeftBarID = nLeftID != 0 && nLeftID != -1 ? (UINT)nLeftID : (UINT)-1;
    m_nRightBarID = nRightID != 0 && nRightID != -1 ? (UINT)nRightID : (UINT)-1;
    ar >> nSliderID;
    if (nSliderID != 0) {
        CSPSlider* pSlider = new CSPSlider(FALSE, m_pContainerManager->GetOwnerWnd());
        pSlider->Serialize(ar);  // a slider that fails to load is gone
        // The id inside the slider's record must repeat the one written before it, or the record
        // is damaged.
        if ((int)pSlider->GetSliderID() != nSliderID) {
            pSlider->DestroyWindow();
            ThrowDamaged();
        }
        m_pContainerManager->AddLoadedSlider(pSlider);
        m_pSlider = pSlider;
        m_nSliderID = (UINT)nSliderID;
    }
    for (int i = 0; i < 2; i++) {
        DWORD dwPresent = 0;
        ar >> dwPresent;
        // Only 0 and 1 are valid presence flags.
        if (dwPresent > 1) ThrowDamaged();
        if (dwPresent == 0) continue;
        CSPBarContainer* pChild = m_pContainerManager->NewContainer(NULL, NULL, NULL);
        // The child is linked before it loads, so one that throws partway is already reachable
        // from this node.
        SetChild(pChild, i == 0);
        pChild->Load(ar, nDepth + 1);
    }
}
