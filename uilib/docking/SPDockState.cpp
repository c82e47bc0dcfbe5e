// SPDockState.cpp - the dock manager's docking state: which panes share which
// sliders, the tabbed bars, the floating frames and the pinned-away panes,
// saved as one value and applied at the next start.
//
// Reading never touches a live bar: everything read goes into the working
// lists first, and only a complete read lets SetDockState apply it. A read
// that fails destroys every window it made.
#include "SPDockManager.h"
#include "SPAutoHideToolBar.h"
#include "SPBarContainer.h"
#include "SPBarContainerManager.h"
#include "SPBaseTabbedBar.h"
#include "SPControlBar.h"
#include "SPDockBar.h"
#include "SPDockingControlBar.h"
#include "SPMiniFrameWnd.h"
#include "SPMultiMiniFrameWnd.h"
#include "SPRegistry.h"
#include "SPSlider.h"

namespace {
// Name of the one registry value, under the key from GetStateKey, that holds the whole serialized
// layout. SaveState writes it and LoadState reads it.
const LPCTSTR lpszValueName = _T("DockingCBAndSliders");
// No frame holds more bars than this; a larger count is a damaged value.
const int nMaxCount = 4096;

// Every damaged-input case throws a CArchiveException. LoadState catches it, calls
// DiscardLoadedState and returns FALSE.
void ThrowDamaged() { AfxThrowArchiveException(CArchiveException::generic); }

// Validates a count before any loop uses it. For example, -1 or 5000 throws, 0 gives an empty
// loop, and 12 is returned as is.
int ReadCount(CArchive& ar) {
    int n = 0;
    ar >> n;
    if (n < 0 || n > nMaxCount) ThrowDamaged();
    return n;
}
}  // namespace

// --- the auto-hide record ------------------------------------------------------------------------

void DockedBarStateRecord::Serialize(CArchive& ar) {
    // Storing writes every field as an int, in the order the load branch reads them: ID,
    // alignment, visible flag, sibling count and sibling IDs, the four rectangle sides, then the
    // three group flags.
    if (ar.IsStoring()) {
        ar << m_nBarID << m_dwBarAlignment << (int)m_bIsVisible;
        ar << (int)m_lstSiblingBars.GetCount();
        for (POSITION pos = m_lstSiblingBars.GetHeadPosition(); pos != NULL;) ar << (int)m_lstSiblingBars.GetNext(pos);
        ar << (int)m_rectBar.left << (int)m_rectBar.top << (int)m_rectBar.right << (int)m_rectBar.bottom;
        ar << (int)m_bFirstInGroup << (int)m_bLastInGroup << (int)m_bActiveInGroup;
        return;
    }
    int nVisible = 0;
    // The visible flag was written as an int; any nonzero value reads back as TRUE.
    ar >> m_nBarID >> m_dwBarAlignment >> nVisible;
    m_bIsVisible = nVisible != 0;
    // The list is emptied first, so a record that is read twice does not keep sibling IDs from an
    // earlier read.
    const int nSiblings = ReadCount(ar);
    m_lstSiblingBars.RemoveAll();
    for (int i = 0; i < nSiblings; i++) {
        int nID = 0;
        ar >> nID;
        // An ID of -1 is consumed from the archive but not kept. For example, a stored count of 3
        // that holds one -1 leaves two siblings in the list.
        if (nID != -1) m_lstSiblingBars.AddTail((UINT)nID);
    }
    // Seven ints follow: left, top, right, bottom, then the first, last and active group flags.
    int v[7];
    for (int& n : v) ar >> n;
    m_rectBar.SetRect(v[0], v[1], v[2], v[3]);
    m_bFirstInGroup = v[4] != 0;
    m_bLastInGroup = v[5] != 0;
    m_bActiveInGroup = v[6] != 0;
    // m_pBar is a live pointer and is never in the archive. PinPanesAgain sets it once it pins the
    // pane again.
    m_pBar = NULL;
}

// Copies every stored field. The sibling list is replaced, not appended to, and m_pBar is left
// NULL, as after a read.
void DockedBarStateRecord::CopyFrom(const DockedBarStateRecord& src) {
    m_nBarID = src.m_nBarID;
    m_dwBarAlignment = src.m_dwBarAlignment;
    m_bIsVisible = src.m_bIsVisible;
    m_lstSiblingBars.RemoveAll();
    // The cast only drops const so that AddTail accepts the source list.
    m_lstSiblingBars.AddTail((CList<UINT, UINT>*)&src.m_lstSiblingBars);
    m_rectBar = src.m_rectBar;
    m_bFirstInGroup = src.m_bFirstInGroup;
    m_bLastInGroup = src.m_bLastInGroup;
    m_bActiveInGroup = src.m_bActiveInGroup;
    m_pBar = NULL;
}

// The list owns its records (LoadLayout allocates them), so each is deleted as it is removed,
// leaving the list empty.
void CSPDockManager::ClearDockedBarStateRecords() {
    while (!m_lstDockedBarStateRecords.IsEmpty()) delete (DockedBarStateRecord*)m_lstDockedBarStateRecords.RemoveHead();
}

// --- saving --------------------------------------------------------------------------------------

CString CSPDockManager::GetStateKey(LPCTSTR lpszProfileName, UINT uiID) const {
    CString strKey;
    // The key is the registry path for the section and profile, followed by the ID as a signed
    // int. For example, uiID 3 gives "...SPDockManager-3".
    strKey.Format("%sSPDockManager-%d", (LPCTSTR)SPGetRegPath(m_lpszSection, lpszProfileName), (int)uiID);
    return strKey;
}

// Every docking pane and plain control bar (not the toolbars, which keep
// their own state), every pane pinned away and every floating frame saves or
// loads its own values before the layout value is written or read.
void CSPDockManager::SaveOrLoadBarStates(LPCTSTR lpszProfileName, BOOL bSave) {
    // First the manager's own bars. Windowless entries are passed over.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->GetSafeHwnd() == NULL) continue;
        // Docking panes of every kind qualify, and plain control bars qualify unless the client
        // hooks report them as toolbars.
        if (pBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar)) ||
            (pBar->IsKindOf(RUNTIME_CLASS(CSPControlBar)) && !SPClientHooks::GetBarInfo(pBar).bToolBar)) {
            // The save and load calls pass the same arguments, so each bar reads back exactly the
            // values it wrote.
            if (bSave) pBar->SaveState(lpszProfileName, -1, (UINT)-1);
            else pBar->LoadState(lpszProfileName, -1, (UINT)-1);
        }
    }
    // Each entry of the auto-hide list is a slider, and the pane it hides is reached through
    // PinnedPaneOf.
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pPane = PinnedPaneOf(m_lstAutoHideBars.GetNext(pos));
        if (pPane == NULL || pPane->GetSafeHwnd() == NULL) continue;
        if (bSave) pPane->SaveState(lpszProfileName, -1, (UINT)-1);
        else pPane->LoadState(lpszProfileName, -1, (UINT)-1);
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        // DYNAMIC_DOWNCAST yields NULL for entries of any other class, and those are skipped.
        CSPMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CSPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
        if (pMiniFrame == NULL || pMiniFrame->GetSafeHwnd() == NULL) continue;
        if (bSave) pMiniFrame->SaveState(lpszProfileName, (UINT)-1);
        else pMiniFrame->LoadState(lpszProfileName, (UINT)-1);
    }
}

BOOL CSPDockManager::SaveState(LPCTSTR lpszProfileName, UINT uiID) {
    // The key is built before any bar is touched, so it matches the one LoadState builds for the
    // same profile and ID.
    const CString strKey = GetStateKey(lpszProfileName, uiID);
    // Bar values are written before the layout value, mirroring LoadState, which loads them before
    // reading the layout.
    SaveOrLoadBarStates(lpszProfileName, TRUE);
    // A tabbed bar left without tabs is not part of the layout.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, m_lstControlBars.GetNext(pos));
        // Only tabbed bars that can float are undocked here. A tabbed bar that cannot float keeps
        // its place and is written in section 1 of StoreLayout.
        if (pTabbed != NULL && pTabbed->GetTabsNum() == 0 && pTabbed->CanFloat()) pTabbed->UnDockControlBar(TRUE);
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        CSPMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CSPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
        // Each live floating frame runs CheckEmbeddedBar before the layout is written.
        if (pMiniFrame->GetSafeHwnd() != NULL) pMiniFrame->CheckEmbeddedBar();
    }

    // Any exception from serializing or writing is deleted and turned into FALSE.
    BOOL bResult = FALSE;
    try {
        // The memory file grows in steps of 1024 bytes.
        CMemFile file(1024);
        {
            // The archive lives in an inner scope, so it is flushed and destroyed before
            // GetLength. Otherwise up to 4096 buffered bytes could still be outside the file.
            CArchive ar(&file, CArchive::store, 4096);
            Serialize(ar);
            ar.Flush();
        }
        const UINT nBytes = (UINT)file.GetLength();
        // Detach hands the malloc-allocated buffer to this code, which frees it with free once the
        // registry write is done.
        BYTE* pData = file.Detach();
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, FALSE);
        // TRUE only when the registry object exists, the key is created and the value is written.
        // A failed CreateKey skips the Write.
        bResult = pReg != NULL && pReg->CreateKey(strKey) && pReg->Write(lpszValueName, pData, nBytes);
        free(pData);
    } catch (CException* e) {
        e->Delete();
        bResult = FALSE;
    }
    return bResult;
}

void CSPDockManager::Serialize(CArchive& ar) {
    // Both directions use the same four sections in this order: fixed tabbed bars, slider and pane
    // entries, floating frames, pinned-away records.
    if (ar.IsStoring())
        StoreLayout(ar);
    else
        LoadLayout(ar);
}

// Maps an auto-hide list entry to its pane, the first bar of the slider's container manager. The
// result is NULL for an entry that is not a slider or has no manager.
CSPControlBar* CSPDockManager::PinnedPaneOf(CObject* pAutoHideSlider) {
    CSPSlider* pSlider = DYNAMIC_DOWNCAST(CSPSlider, pAutoHideSlider);
    return pSlider != NULL && pSlider->GetContainerManager() != NULL ? pSlider->GetContainerManager()->GetFirstBar()
                                                                     : NULL;
}

void CSPDockManager::LoadLayout(CArchive& ar) {
    // Everything read goes to the working lists; nothing live changes.
    m_lstLoadedBars.RemoveAll();
    // The working lists only name bars; clearing them touches no window. The records are owned and
    // deleted.
    m_lstLoadedTabbedBars.RemoveAll();
    ClearDockedBarStateRecords();
    m_lstLoadedMiniFrames.RemoveAll();
    m_lstLoadedWindows.RemoveAll();

    // 1: tabbed bars that cannot float, with their tab layouts.
    const int nTabbed = ReadCount(ar);
    // Each tabbed bar named here must already exist, because its tab layout follows its ID in the
    // stream and has no length to skip by.
    for (int i = 0; i < nTabbed; i++) {
        int nID = 0;
        ar >> nID;
        CSPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, FindBarByID((UINT)nID, TRUE));
        // The tab layout of a bar that is gone cannot be stepped over.
        if (pTabbed == NULL) ThrowDamaged();
        // The tab layout is read into the bar's tab window now and applied in SetDockState.
        // DiscardLoadedState clears it if a later section fails.
        pTabbed->SerializeTabWnd(ar);
        m_lstLoadedTabbedBars.AddTail(pTabbed);
    }

    // 2: the sliders with their regions, and the panes.
    const int nEntries = ReadCount(ar);
    CObList lstPanes;
    // Sliders read so far in this section, searched when a pane entry names a tabbed bar by its
    // first tab.
    CObList lstSliders;
    for (int i = 0; i < nEntries; i++) {
        int nKind = 0;
        ar >> nKind;
        // Kind 0 is a slider with its region, kind 1 is a pane; any other value is damage.
        if (nKind == 0) {
            // A new slider for each entry. Its window, once made, is recorded through
            // AddLoadedWindow so that a later failure destroys it.
            CSPSlider* pSlider = new CSPSlider(TRUE, m_pParentWnd);
            pSlider->Serialize(ar);  // a slider that fails to load is gone
            AddLoadedWindow(pSlider);
            lstSliders.AddTail(pSlider);
            // StoreLayout wrote the bar list from its tail, and AddHead reverses that again. For
            // example, bars A, B, C are stored as C, B, A and come back in the list as A, B, C.
            m_lstLoadedBars.AddHead(pSlider);
            continue;
        }
        if (nKind != 1) ThrowDamaged();
        int nID = 0;
        ar >> nID;
        CSPDockingControlBar* pPane = NULL;
        // A tabbed bar without its own ID is written as -1 plus the ID of its first tab. It is
        // looked up in the regions of the sliders already read in this section.
        if (nID == -1) {
            int nTabID = 0;
            ar >> nTabID;
            for (POSITION pos = lstSliders.GetHeadPosition(); pos != NULL && pPane == NULL;) {
                CSPBarContainerManager* pManager = ((CSPSlider*)lstSliders.GetNext(pos))->GetContainerManager();
                if (pManager != NULL)
                    pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pManager->FindBarByListedID((UINT)nTabID));
            }
        } else {
            // A pane named more than once goes into the list once, at the place of the first entry
            // read.
            pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, FindBarByID((UINT)nID, TRUE));
        }
        // A pane that is gone is passed over.
        if (pPane != NULL && m_lstLoadedBars.Find(pPane) == NULL) m_lstLoadedBars.AddHead(pPane);
    }

    // 3: the floating frames, each of the class it needs.
    const int nMiniFrames = ReadCount(ar);
    for (int i = 0; i < nMiniFrames; i++) {
        // The static parent is set only for the length of each ReadObject. It is reset both after
        // the read and when the read throws, before the exception goes on.
        CSPMiniFrameWnd::s_pParentWndForSerialize = m_pParentWnd;
        CObject* pObj = NULL;
        try {
            // ReadObject creates the class recorded by WriteObject and checks that it derives from
            // CSPMiniFrameWnd.
            pObj = ar.ReadObject(RUNTIME_CLASS(CSPMiniFrameWnd));
        } catch (CException*) {
            CSPMiniFrameWnd::s_pParentWndForSerialize = NULL;
            throw;
        }
        CSPMiniFrameWnd::s_pParentWndForSerialize = NULL;
        CSPMiniFrameWnd* pMiniFrame = (CSPMiniFrameWnd*)pObj;
        // A NULL object read here is treated as damage.
        if (pMiniFrame == NULL) ThrowDamaged();
        // Only a frame with a window is recorded for destruction, but every frame read joins the
        // loaded frames.
        if (pMiniFrame->GetSafeHwnd() != NULL) AddLoadedWindow(pMiniFrame);
        m_lstLoadedMiniFrames.AddTail(pMiniFrame);
    }

    // 4: the pinned-away panes.
    const int nRecords = ReadCount(ar);
    for (int i = 0; i < nRecords; i++) {
        // Each record is read into a local copy, then a heap copy joins the owned list that
        // ClearDockedBarStateRecords deletes.
        DockedBarStateRecord record;
        record.Serialize(ar);
        DockedBarStateRecord* pCopy = new DockedBarStateRecord;
        pCopy->CopyFrom(record);
        m_lstDockedBarStateRecords.AddTail(pCopy);
    }
}

void CSPDockManager::StoreLayout(CArchive& ar) {
    // 1: tabbed bars that cannot float, with their tab layouts.
    CObList lstTabbed;
    // Section 1 holds only live tabbed bars that cannot float. LoadLayout finds each again by the
    // control ID written below.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, m_lstControlBars.GetNext(pos));
        if (pTabbed != NULL && pTabbed->GetSafeHwnd() != NULL && !pTabbed->CanFloat()) lstTabbed.AddTail(pTabbed);
    }
    ar << (int)lstTabbed.GetCount();
    for (POSITION pos = lstTabbed.GetHeadPosition(); pos != NULL;) {
        CSPBaseTabbedBar* pTabbed = (CSPBaseTabbedBar*)lstTabbed.GetNext(pos);
        ar << (int)pTabbed->GetDlgCtrlID();
        pTabbed->SerializeTabWnd(ar);
    }

    // 2: written from the tail; the count is that of the entries written.
    CObList lstEntries;
    // The walk runs from the tail, and LoadLayout's AddHead restores head-to-tail order.
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos != NULL;) {
        CObject* pObj = m_lstControlBars.GetPrev(pos);
        CSPSlider* pSlider = DYNAMIC_DOWNCAST(CSPSlider, pObj);
        if (pSlider != NULL) {
            // A slider is written only when it has a window and CanFloatBars.
            if (pSlider->GetSafeHwnd() != NULL && pSlider->CanFloatBars()) lstEntries.AddTail(pSlider);
            continue;
        }
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pObj);
        // Panes that cannot float are left out of this section.
        if (pPane == NULL || pPane->GetSafeHwnd() == NULL || !pPane->CanFloat()) continue;
        CSPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pPane);
        if (pTabbed != NULL && pPane->GetDlgCtrlID() == -1 && pTabbed->GetTabBar(0, FALSE) == NULL) continue;
        lstEntries.AddTail(pPane);
    }
    // The count is written after filtering, so it equals the number of entries that follow, which
    // is what ReadCount then loops over.
    ar << (int)lstEntries.GetCount();
    for (POSITION pos = lstEntries.GetHeadPosition(); pos != NULL;) {
        CObject* pObj = lstEntries.GetNext(pos);
        CSPSlider* pSlider = DYNAMIC_DOWNCAST(CSPSlider, pObj);
        if (pSlider != NULL) {
            // The tag 0 precedes the slider's own data; the tag 1 precedes a pane's ID.
            ar << 0;
            pSlider->Serialize(ar);
            continue;
        }
        CSPDockingControlBar* pPane = (CSPDockingControlBar*)pObj;
        ar << 1;
        if (pPane->GetDlgCtrlID() == -1) {
            // A tabbed bar without an ID is written as -1 followed by its first tab's ID, the pair
            // LoadLayout resolves through the sliders' regions.
            ar << -1;
            ar << (int)((CSPBaseTabbedBar*)pPane)->GetTabBar(0, FALSE)->GetDlgCtrlID();
        } else {
            ar << (int)pPane->GetDlgCtrlID();
        }
    }

    // 3: the floating frames.
    CObList lstMiniFrames;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        CSPMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CSPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
        if (pMiniFrame->GetSafeHwnd() != NULL) lstMiniFrames.AddTail(pMiniFrame);
    }
    ar << (int)lstMiniFrames.GetCount();
    // WriteObject also records the class, so ReadObject can recreate a single-bar or a multi-bar
    // frame as needed.
    for (POSITION pos = lstMiniFrames.GetHeadPosition(); pos != NULL;) ar.WriteObject(lstMiniFrames.GetNext(pos));

    // 4: the pinned-away panes.
    CPtrList lstRecords;
    // Only pinned panes that are docking panes with windows get a record, and the count is taken
    // after this filter.
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane =
            DYNAMIC_DOWNCAST(CSPDockingControlBar, PinnedPaneOf(m_lstAutoHideBars.GetNext(pos)));
        if (pPane == NULL || pPane->GetSafeHwnd() == NULL) continue;
        lstRecords.AddTail(pPane);
    }
    ar << (int)lstRecords.GetCount();
    for (POSITION pos = lstRecords.GetHeadPosition(); pos != NULL;) {
        CSPDockingControlBar* pPane = (CSPDockingControlBar*)lstRecords.GetNext(pos);
        DockedBarStateRecord record;
        record.m_nBarID = pPane->GetDlgCtrlID();
        record.m_dwBarAlignment = pPane->GetCurrentAlignment();
        // The visible flag is recorded only for panes hidden in auto-hide mode; every other pane
        // is recorded as visible.
        record.m_bIsVisible = pPane->IsHideInAutoHideMode() ? pPane->IsVisible() : TRUE;
        // The rectangle is in screen coordinates, which PinPanesAgain converts back. An empty
        // window rectangle is replaced by the expanded rectangle.
        pPane->GetWindowRect(record.m_rectBar);
        if (record.m_rectBar.IsRectEmpty()) record.m_rectBar = pPane->GetExpandedRect();
        CSPAutoHideToolBar* pToolBar = pPane->GetAutoHideToolBar();
        // Without an auto-hide toolbar, the group flags keep whatever the record was constructed
        // with.
        if (pToolBar != NULL) {
            record.m_bFirstInGroup = pToolBar->IsFirstInGroup();
            record.m_bLastInGroup = pToolBar->IsLastInGroup();
            record.m_bActiveInGroup = pToolBar->IsActiveInGroup();
        }
        record.m_pBar = pPane;
        record.Serialize(ar);
    }
}

// --- loading -------------------------------------------------------------------------------------

void CSPDockManager::AddLoadedWindow(CWnd* pWnd) {
    // The handle is kept instead of the object, so DiscardLoadedState can ask IsWindow first.
    // Windowless objects and repeated handles are ignored.
    if (pWnd->GetSafeHwnd() != NULL && m_lstLoadedWindows.Find(pWnd->m_hWnd) == NULL)
        m_lstLoadedWindows.AddTail(pWnd->m_hWnd);
}

void CSPDockManager::DiscardLoadedState() {
    // The windows made while reading go (each deletes its own object);
    // the bars that were only looked up stay where they are.
    for (POSITION pos = m_lstLoadedWindows.GetTailPosition(); pos != NULL;) {
        HWND hWnd = m_lstLoadedWindows.GetPrev(pos);
        // A handle that is already gone, for example one destroyed together with its parent, is
        // skipped.
        if (!::IsWindow(hWnd)) continue;
        // A window with a permanent MFC object is destroyed through that object; a bare handle is
        // destroyed directly.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != NULL)
            pWnd->DestroyWindow();
        else
            ::DestroyWindow(hWnd);
    }
    m_lstLoadedWindows.RemoveAll();
    // Bars that were only looked up are forgotten, not touched.
    m_lstLoadedBars.RemoveAll();
    // A tab layout read before the failure must not be applied later.
    for (POSITION pos = m_lstLoadedTabbedBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseTabbedBar* pTabbed = (CSPBaseTabbedBar*)m_lstLoadedTabbedBars.GetNext(pos);
        if (::IsWindow(pTabbed->GetSafeHwnd()) && pTabbed->GetTabWnd() != NULL)
            pTabbed->GetTabWnd()->ClearRestoredTabInfo();
    }
    m_lstLoadedTabbedBars.RemoveAll();
    m_lstLoadedMiniFrames.RemoveAll();
    ClearDockedBarStateRecords();
    // A failed load makes SetDockState return at once.
    m_bLoadFailed = TRUE;
}

BOOL CSPDockManager::LoadState(LPCTSTR lpszProfileName, UINT uiID) {
    const CString strKey = GetStateKey(lpszProfileName, uiID);
    // Bar values are loaded even when the layout value turns out to be missing.
    SaveOrLoadBarStates(lpszProfileName, FALSE);

    BYTE* pData = NULL;
    UINT nBytes = 0;
    {
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, TRUE);
        // A missing registry object, key or value ends the load with FALSE, before any working
        // list changes.
        if (pReg == NULL || !pReg->Open(strKey) || !pReg->Read(lpszValueName, &pData, &nBytes)) {
            delete[] pData;
            return FALSE;
        }
    }
    BOOL bResult = FALSE;
    try {
        // The memory file is attached to the buffer and does not free it; the buffer is deleted
        // below on both paths.
        CMemFile file(pData, nBytes);
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        // Closing is part of the try block, so a failure while closing also discards the loaded
        // state.
        ar.Close();
        // The failed flag is cleared only after a complete read.
        m_bLoadFailed = FALSE;
        bResult = TRUE;
    } catch (CException* e) {
        e->Delete();
        // Everything created during this read is destroyed, and m_bLoadFailed is set.
        DiscardLoadedState();
    }
    delete[] pData;
    return bResult;
}

// --- applying ------------------------------------------------------------------------------------

void CSPDockManager::TakePaneOut(CSPDockingControlBar* pPane, CSPSlider* pNewSlider) {
    // The pane is detached step by step: pinning, tab holder, floating frame, old region, and
    // finally its parent.
    if (pPane->IsAutoHideMode()) pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
    CSPBaseTabbedBar* pHolder = pPane->GetParentTabbedBar();
    if (pHolder != NULL) {
        // The pane stops being a tab, so it shows its own caption again.
        pHolder->GetTabWnd()->RemoveTab(pHolder->GetTabWnd()->GetTabFromHwnd(pPane->GetSafeHwnd()), TRUE);
        pPane->ShowCaption(TRUE);
    }
    CSPMiniFrameWnd* pMiniFrame = pPane->GetParentMiniFrame(TRUE);
    if (pMiniFrame != NULL) {
        CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pMiniFrame);
        // A multi-bar frame that was not itself just read also loses the pane from its region. A
        // frame just read keeps the region it was read with, and ClaimMiniFramePanes relies on
        // that.
        if (pMulti != NULL && m_lstLoadedMiniFrames.Find(pMulti) == NULL)
            pMulti->GetContainerManager().RemoveControlBar(pPane);
        pMiniFrame->RemoveControlBar(pPane, FALSE, FALSE);
        // The floating style is cleared once the pane has left its frame.
        pPane->SetControlBarStyle(pPane->GetControlBarStyle() & ~CBRS_FLOATING);
    }
    // Off the region it is in now, unless that is the one it goes to.
    CSPSlider* pOld = pPane->GetDefaultSlider();
    // The default slider is cleared only when it differs from the slider the pane is going to, so
    // a pane that stays in its region keeps it.
    if (pOld != NULL && pOld != pNewSlider) {
        pPane->SetDefaultSlider(NULL);
    }
    if (pPane->GetParent() != m_pParentWnd) pPane->SetParent(m_pParentWnd);
}

// The panes of the sliders' regions read: each found in a region leaves its
// place and joins the region (a pane named twice stays with the first); a
// tabbed bar read with a region gets its tabs back. The panes placed join
// lstClaimed.
void CSPDockManager::ClaimSliderPanes(CObList& lstClaimed) {
    // Only loaded sliders whose windows still exist take part.
    CObList lstSliders;
    for (POSITION pos = m_lstLoadedBars.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = DYNAMIC_DOWNCAST(CSPSlider, m_lstLoadedBars.GetNext(pos));
        if (pSlider != NULL && ::IsWindow(pSlider->GetSafeHwnd())) lstSliders.AddTail(pSlider);
    }
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = (CSPSlider*)lstSliders.GetNext(pos);
        CSPBarContainerManager* pManager = pSlider->GetContainerManager();
        if (pManager == NULL) continue;
        CObList lstBars;
        // A copy of the list is walked, because RemoveControlBar below changes the manager's own
        // list.
        lstBars.AddTail((CObList*)&pManager->GetBars());
        for (POSITION posBar = lstBars.GetHeadPosition(); posBar != NULL;) {
            CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, lstBars.GetNext(posBar));
            if (pPane == NULL || !::IsWindow(pPane->GetSafeHwnd())) continue;
            // A pane already claimed by an earlier region is dropped from this one, so it stays
            // with the first.
            if (lstClaimed.Find(pPane) != NULL) {
                pManager->RemoveControlBar(pPane);
                continue;
            }
            lstClaimed.AddTail(pPane);
            // An ordinary pane, or a tabbed bar with its own ID, leaves the bar list and its
            // current place. A tabbed bar without an ID is only reparented to the frame.
            if (!pPane->IsKindOf(RUNTIME_CLASS(CSPBaseTabbedBar)) || pPane->GetDlgCtrlID() != -1) {
                RemoveControlBar(pPane);
                TakePaneOut(pPane, pSlider);
            } else {
                pPane->SetParent(m_pParentWnd);
            }
            // The pane's restored and default sliders are set to this slider, and it takes the
            // slider's alignment.
            pPane->SetRestoredSlider(pSlider->GetSafeHwnd());
            pPane->SetDefaultSlider(pSlider->GetSafeHwnd());
            pPane->SetCurrentAlignment(pSlider->GetCurrentAlignment());
            const CRect& rect = pPane->GetLoadedDockedRect();
            // The loaded docked rectangle is applied only when it is not empty, so a pane without
            // a loaded rectangle keeps its current one.
            if (!rect.IsRectEmpty())
                pPane->CWnd::SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            pPane->ShowCaption(TRUE);
            // The pane is shown unless its state was restored and was last hidden. For example, a
            // restored pane whose recent state is hidden gets SW_HIDE.
            pPane->ShowWindow(pPane->GetRecentVisibleState() || !pPane->IsRestoredFromRegistry() ? SW_SHOWNORMAL
                                                                                                  : SW_HIDE);
        }
    }
    // A tabbed bar read with a region gets its tabs back.
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != NULL;) {
        CSPSlider* pSlider = (CSPSlider*)lstSliders.GetNext(pos);
        CSPBarContainerManager* pManager = pSlider->GetContainerManager();
        if (pManager == NULL) continue;
        CObList lstBars;
        lstBars.AddTail((CObList*)&pManager->GetBars());
        for (POSITION posBar = lstBars.GetHeadPosition(); posBar != NULL;) {
            CSPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, lstBars.GetNext(posBar));
            if (pTabbed == NULL || pTabbed->GetDlgCtrlID() != -1) continue;
            BOOL bLeft = FALSE;
            CSPBarContainer* pNode = pManager->FindContainer(pTabbed, bLeft);
            // The tab IDs kept for this tabbed bar in its container node. Each pane found for them
            // becomes a tab unless it is the bar itself, another tabbed bar, or already claimed.
            CList<UINT, UINT>* pIDs = pNode != NULL ? pNode->GetBarIDList(pTabbed) : NULL;
            for (POSITION posID = pIDs != NULL ? pIDs->GetHeadPosition() : NULL; posID != NULL;) {
                CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, FindBarByID(pIDs->GetNext(posID), TRUE));
                if (pPane == NULL || pPane == pTabbed || pPane->IsKindOf(RUNTIME_CLASS(CSPBaseTabbedBar)) ||
                    lstClaimed.Find(pPane) != NULL)
                    continue;
                lstClaimed.AddTail(pPane);
                RemoveControlBar(pPane);
                TakePaneOut(pPane, NULL);
                pTabbed->AddTab(pPane, TRUE, FALSE, TRUE);
            }
            // A tabbed bar that got no tabs is left as it is, to be removed with the other empty
            // bars at the end of SetDockState.
            if (pTabbed->GetTabsNum() > 0) {
                pTabbed->GetTabWnd()->ApplyRestoredTabInfo(TRUE);
                pTabbed->UpdateCaptionFromActiveTab();
                pTabbed->RecalcLayout();
                pTabbed->ShowWindow(SW_SHOWNORMAL);
            }
        }
    }

}

// The floating frames read take their panes (those no region claimed) and
// their places.
void CSPDockManager::ClaimMiniFramePanes(CObList& lstClaimed) {
    CObList lstFrames;
    // The frames are walked on a copy of the loaded list.
    lstFrames.AddTail(&m_lstLoadedMiniFrames);
    for (POSITION pos = lstFrames.GetHeadPosition(); pos != NULL;) {
        CSPMiniFrameWnd* pMiniFrame = (CSPMiniFrameWnd*)lstFrames.GetNext(pos);
        // Frames whose windows are gone are passed over.
        if (!::IsWindow(pMiniFrame->GetSafeHwnd())) continue;
        CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pMiniFrame);
        if (pMulti != NULL) {
            CObList lstBars;
            lstBars.AddTail((CObList*)&pMulti->GetContainerManager().GetBars());
            for (POSITION posBar = lstBars.GetHeadPosition(); posBar != NULL;) {
                CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, lstBars.GetNext(posBar));
                if (pPane == NULL) continue;
                // A pane a region already claimed is dropped from this frame's region.
                if (lstClaimed.Find(pPane) != NULL) {
                    pMulti->GetContainerManager().RemoveControlBar(pPane);
                    continue;
                }
                lstClaimed.AddTail(pPane);
                RemoveControlBar(pPane);
                // A NULL slider makes TakePaneOut clear any default slider. Since this frame was
                // just read, its region keeps the pane.
                TakePaneOut(pPane, NULL);
            }
        }
        // Without a move or resize, SWP_FRAMECHANGED makes the frame recompute its non-client
        // area.
        pMiniFrame->SetWindowPos(NULL, 0, 0, 0, 0,
                                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        pMiniFrame->SetDockState(this);
    }
}

// The panes pinned away when the state was saved, each pinned again from
// its record to its side (those placed otherwise stay where they are).
void CSPDockManager::PinPanesAgain(CObList& lstClaimed) {
    // Each record is applied in the order it was read.
    for (POSITION pos = m_lstDockedBarStateRecords.GetHeadPosition(); pos != NULL;) {
        DockedBarStateRecord* pRecord = (DockedBarStateRecord*)m_lstDockedBarStateRecords.GetNext(pos);
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, FindBarByID((UINT)pRecord->m_nBarID, TRUE));
        // Only the side bits of the alignment are kept. A record is skipped when its pane is
        // unknown, already claimed, or not on exactly one side; for example, 0 or LEFT|TOP is
        // skipped.
        const DWORD dwAlignment = pRecord->m_dwBarAlignment & CBRS_ALIGN_ANY;
        if (pPane == NULL || lstClaimed.Find(pPane) != NULL ||
            (dwAlignment != CBRS_ALIGN_LEFT && dwAlignment != CBRS_ALIGN_RIGHT && dwAlignment != CBRS_ALIGN_TOP &&
             dwAlignment != CBRS_ALIGN_BOTTOM))
            continue;
        lstClaimed.AddTail(pPane);
        // The same detachment as TakePaneOut, except that the pane always leaves a multi-bar
        // frame's region and is always reparented to the frame.
        if (pPane->IsAutoHideMode()) pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
        CSPBaseTabbedBar* pHolder = pPane->GetParentTabbedBar();
        if (pHolder != NULL) {
            pHolder->GetTabWnd()->RemoveTab(pHolder->GetTabWnd()->GetTabFromHwnd(pPane->GetSafeHwnd()), TRUE);
            pPane->SetParent(m_pParentWnd);
            pPane->ShowCaption(TRUE);
        }
        CSPMiniFrameWnd* pMiniFrame = pPane->GetParentMiniFrame(TRUE);
        if (pMiniFrame != NULL) {
            CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pMiniFrame);
            if (pMulti != NULL) pMulti->GetContainerManager().RemoveControlBar(pPane);
            pMiniFrame->RemoveControlBar(pPane, FALSE, FALSE);
            pPane->SetParent(m_pParentWnd);
            pPane->SetControlBarStyle(pPane->GetControlBarStyle() & ~CBRS_FLOATING);
        }
        // The pane is docked to its side before it is pinned there.
        pPane->DockToFrameSide(dwAlignment, FALSE);
        CRect rect = pRecord->m_rectBar;
        // The saved rectangle is normalized, then converted from screen to frame client
        // coordinates because it came from GetWindowRect.
        rect.NormalizeRect();
        if (!rect.IsRectEmpty()) {
            m_pParentWnd->ScreenToClient(rect);
            pPane->CWnd::SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // m_pBar is set only when pinning returns a toolbar, so the visibility loop in
        // SetDockState touches only panes that were actually pinned.
        CSPAutoHideToolBar* pToolBar = pPane->SetAutoHideMode(TRUE, dwAlignment, NULL, FALSE);
        if (pToolBar != NULL) {
            pToolBar->SetGroupFlags(pRecord->m_bFirstInGroup, pRecord->m_bLastInGroup, pRecord->m_bActiveInGroup);
            pRecord->m_pBar = pPane;
        }
    }
}

void CSPDockManager::SetDockState() {
    // After a failed load nothing is applied, not even the visibility of bars that cannot float.
    if (m_bLoadFailed) return;
    // A bar that cannot float (a status bar) keeps its place in the frame's
    // layout and comes back shown or hidden as it was saved.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = DYNAMIC_DOWNCAST(CSPControlBar, m_lstControlBars.GetNext(pos));
        // Only bars that cannot float and whose state came from the registry are handled here;
        // they take their saved visibility.
        if (pBar == NULL || pBar->GetSafeHwnd() == NULL || pBar->CanFloat() || !pBar->IsRestoredFromRegistry()) continue;
        if (pBar->IsVisible() != pBar->GetRecentVisibleState())
            pBar->ShowControlBar(pBar->GetRecentVisibleState(), FALSE, FALSE);
    }
    // With nothing loaded, the method returns before it changes the restoring flag or the layout.
    if (m_lstLoadedBars.IsEmpty() && m_lstLoadedMiniFrames.IsEmpty() && m_lstLoadedTabbedBars.IsEmpty() &&
        m_lstDockedBarStateRecords.IsEmpty())
        return;
    m_bRestoringDockState = TRUE;
    // Layout stays off until every step below has moved its bars, then runs once with
    // AdjustDockingLayout.
    EnableLayout(FALSE);

    // Pinned-away groups come back first; the records pin them again.
    {
        CObList lstFirst;
        // The first panes of pinned groups are collected before any is unpinned, so the walk does
        // not run over a list that unpinning may alter.
        for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;) {
            CSPDockingControlBar* pPane =
                DYNAMIC_DOWNCAST(CSPDockingControlBar, PinnedPaneOf(m_lstAutoHideBars.GetNext(pos)));
            if (pPane != NULL && pPane->GetAutoHideToolBar() != NULL && pPane->GetAutoHideToolBar()->IsFirstInGroup())
                lstFirst.AddTail(pPane);
        }
        for (POSITION pos = lstFirst.GetHeadPosition(); pos != NULL;) {
            CSPDockingControlBar* pPane = (CSPDockingControlBar*)lstFirst.GetNext(pos);
            if (::IsWindow(pPane->GetSafeHwnd()) && pPane->IsAutoHideMode())
                pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
        }
    }

    // The sliders' regions take their panes, and tabbed bars their tabs.
    CObList lstClaimed;
    // lstClaimed is shared by the regions, the floating frames and PinPanesAgain, in that order. A
    // pane is placed at most once, and the earlier step wins.
    ClaimSliderPanes(lstClaimed);

    // The floating frames take their panes.
    ClaimMiniFramePanes(lstClaimed);

    // The sliders join the bar list with their panes, in saved order.
    for (POSITION pos = m_lstLoadedBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)m_lstLoadedBars.GetNext(pos);
        if (!::IsWindow(pBar->GetSafeHwnd())) continue;
        CSPSlider* pSlider = DYNAMIC_DOWNCAST(CSPSlider, pBar);
        if (pSlider != NULL) {
            // Each slider joins the bar list in saved order, followed by any pane of its region
            // the manager does not yet know.
            AddControlBar(pSlider, TRUE, FALSE, FALSE);
            CSPBarContainerManager* pManager = pSlider->GetContainerManager();
            for (POSITION posBar = pManager != NULL ? pManager->GetBars().GetHeadPosition() : NULL; posBar != NULL;) {
                CSPBaseControlBar* pPane = (CSPBaseControlBar*)pManager->GetBars().GetNext(posBar);
                if (!IsBarKnown(pPane)) AddControlBar(pPane, TRUE, FALSE, FALSE);
            }
            // CheckVisibility runs once the slider and its panes are in the bar list.
            pSlider->CheckVisibility();
        }
    }
    // The bars that are no docking panes (toolbars, the menu bar) take the
    // places their own state brought: the bars docked in each dock bar, in
    // their order, and the other bars that can float. A bar that cannot
    // float goes to its loaded rectangle. A bar loaded as floating floats
    // there first; the others leave their dock bar only to dock where they
    // were (floating them first would take the loaded place for the one
    // they leave).
    {
        CObList lstToPlace;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
            CObject* pObj = m_lstControlBars.GetNext(pos);
            if (CSPDockBar* pDockBar = DYNAMIC_DOWNCAST(CSPDockBar, pObj)) {
                // The bars inside each dock bar are queued in their dock order.
                lstToPlace.AddTail((CObList*)&pDockBar->GetControlBarList());
                continue;
            }
            CSPControlBar* pBar = DYNAMIC_DOWNCAST(CSPControlBar, pObj);
            if (pBar == NULL || !::IsWindow(pBar->GetSafeHwnd())) continue;
            if (pBar->CanFloat()) {
                lstToPlace.AddTail(pBar);
            } else if (pBar->IsRestoredFromRegistry() && !pBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar))) {
                const CRect& rect = pBar->GetLoadedDockedRect();
                pBar->CWnd::SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
                pBar->ShowControlBar(pBar->GetRecentVisibleState(), TRUE, FALSE);
            }
        }
        for (POSITION pos = lstToPlace.GetHeadPosition(); pos != NULL;) {
            CSPControlBar* pBar = DYNAMIC_DOWNCAST(CSPControlBar, lstToPlace.GetNext(pos));
            // Only restored bars that are no docking panes are placed here.
            if (pBar == NULL || !::IsWindow(pBar->GetSafeHwnd()) || !pBar->IsRestoredFromRegistry() ||
                pBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar)))
                continue;
            // A bar loaded as floating floats at its recent floating rectangle before its loaded
            // dock state is applied.
            if (pBar->GetLoadedFloatingFlag())
                pBar->FloatControlBar(pBar->m_recentDockInfo.m_rectRecentFloatingRect, SP_DM_SHOW, false);
            pBar->ApplyLoadedDockState(this);
            pBar->UpdateVirtualRect();
        }
    }

    EnableLayout(TRUE);
    AdjustDockingLayout(NULL);

    // The pinned-away panes, each pinned again from its record.
    PinPanesAgain(lstClaimed);
    for (POSITION pos = m_lstDockedBarStateRecords.GetHeadPosition(); pos != NULL;) {
        DockedBarStateRecord* pRecord = (DockedBarStateRecord*)m_lstDockedBarStateRecords.GetNext(pos);
        // Only records whose pane was pinned again, and which is hidden in auto-hide mode, get
        // their saved visibility.
        if (pRecord->m_pBar != NULL && pRecord->m_pBar->IsHideInAutoHideMode())
            pRecord->m_pBar->ShowControlBar(pRecord->m_bIsVisible, FALSE, FALSE);
    }
    // The tab layouts read in section 1 are applied now, once every pane has its place.
    for (POSITION pos = m_lstLoadedTabbedBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseTabbedBar* pTabbed = (CSPBaseTabbedBar*)m_lstLoadedTabbedBars.GetNext(pos);
        if (::IsWindow(pTabbed->GetSafeHwnd()) && pTabbed->GetTabWnd() != NULL)
            pTabbed->GetTabWnd()->ApplyRestoredTabInfo(TRUE);
    }

    // What the restore left empty goes.
    {
        CObList lstBars;
        lstBars.AddTail(&m_lstControlBars);
        // A copy of the bar list is walked from the tail, because removing sliders and destroying
        // bars changes the live list.
        for (POSITION pos = lstBars.GetTailPosition(); pos != NULL;) {
            CObject* pObj = lstBars.GetPrev(pos);
            CSPSlider* pSlider = DYNAMIC_DOWNCAST(CSPSlider, pObj);
            if (pSlider != NULL && ::IsWindow(pSlider->GetSafeHwnd())) {
                // Each live slider is asked to remove itself if it is empty.
                pSlider->RemoveIfEmpty();
                continue;
            }
            CSPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pObj);
            // An empty tabbed bar that can float is undocked and destroyed, as SaveState undocks
            // such bars before saving.
            if (pTabbed != NULL && ::IsWindow(pTabbed->GetSafeHwnd()) && pTabbed->GetTabsNum() == 0 &&
                pTabbed->CanFloat()) {
                pTabbed->UnDockControlBar(TRUE);
                pTabbed->DestroyWindow();
            }
        }
    }
    AdjustBarsLayout();
    // The working lists are emptied once the restore is complete; the pinned-away records stay
    // until the next load or discard.
    m_lstLoadedBars.RemoveAll();
    m_lstLoadedMiniFrames.RemoveAll();
    m_lstLoadedTabbedBars.RemoveAll();
    m_lstLoadedWindows.RemoveAll();
    m_bRestoringDockState = FALSE;
}
