// SPToolBarPersist.cpp - CSPToolBar: the bar's buttons saved in and loaded
// from the registry, and merged with a toolbar resource that changed since
// the user customised the bar.
#include "SPToolBar.h"

#include "SPCustomizeButton.h"
#include "SPDockBarRow.h"
#include "SPGlobalData.h"
#include "SPRegistry.h"

#include <string.h>

#include <vector>

namespace {

// The archive buffer of the "Buttons" value.
const int nArchiveBuffer = 4096;

// Deletes the buttons of a list that is not a bar's own.
void DeleteButtons(CObList& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

// Copies of the buttons of a list, but the one left out, into another.
void CopyButtons(const CObList& list, const CSPToolbarButton* pLeftOut, CObList& lstCopies) {
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSPToolbarButton* pButton = (const CSPToolbarButton*)list.GetNext(pos);
        if (pButton == pLeftOut) continue;
        CSPToolbarButton* pCopy = DYNAMIC_DOWNCAST(CSPToolbarButton, pButton->GetRuntimeClass()->CreateObject());
        if (pCopy == NULL) continue;
        pCopy->CopyFrom(*pButton);
        lstCopies.AddTail(pCopy);
    }
}

// Nothing is left to read in a loading archive.
BOOL IsArchiveAtEnd(CArchive& ar) {
    if (!ar.IsBufferEmpty()) return FALSE;
    CFile* pFile = ar.GetFile();
    return pFile == NULL || pFile->GetPosition() >= pFile->GetLength();
}

}  // namespace

BOOL CSPToolBar::s_bReadingEarlierValue = FALSE;
BOOL CSPToolBar::s_bWorkspaceExists = FALSE;
BOOL CSPToolBar::s_bKeepOriginalState = FALSE;
int CSPToolBar::s_nWorkspaceMajor = -1;
int CSPToolBar::s_nWorkspaceMinor = -1;

void CSPToolBar::SetWorkspaceState(BOOL bExists, int nMajor, int nMinor, BOOL bKeepOriginalState) {
    s_bWorkspaceExists = bExists;
    s_nWorkspaceMajor = nMajor;
    s_nWorkspaceMinor = nMinor;
    s_bKeepOriginalState = bKeepOriginalState;
}

BOOL CSPToolBar::WorkspaceStoresTearOffIds() {
    if (!s_bWorkspaceExists || s_bReadingEarlierValue) return FALSE;
    if (s_nWorkspaceMajor == -1) return TRUE;
    return s_nWorkspaceMajor >= 5 || (s_nWorkspaceMajor == 4 && s_nWorkspaceMinor >= 71);
}

// The floating width follows the buttons only from version 6.2 on; an unset
// version writes it too, but reading asks for a set one.
static BOOL VersionCarriesWidth(int nMajor, int nMinor, BOOL bStoring) {
    if (nMajor > 5 && nMinor > 1) return TRUE;
    return bStoring && nMajor == -1 && nMinor == -1;
}

namespace {

// The bytes a string takes in an archive.
std::vector<BYTE> ArchivedString(const CString& str) {
    CMemFile file(64);
    {
        CArchive ar(&file, CArchive::store);
        ar << str;
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// The value's bytes end nBack bytes before its end with the given bytes.
BOOL EndsWith(const BYTE* pData, UINT nBytes, const std::vector<BYTE>& tail, UINT nBack) {
    if (tail.size() + nBack > nBytes) return FALSE;
    return memcmp(pData + nBytes - nBack - tail.size(), tail.data(), tail.size()) == 0;
}

}  // namespace

BOOL CSPToolBar::IsEarlierValue(const BYTE* pData, UINT nBytes, const CString& strName) {
    // Under a version whose values carry the floating width after the name,
    // a value that ends with the name was written by an earlier build of
    // the program, whose bars did not know the workspace: it holds neither
    // the width nor the menu buttons' tear-off ids. (A name is needed to
    // tell: without one, or when both readings fit, the value is taken as
    // this build's.)
    if (!s_bWorkspaceExists || !VersionCarriesWidth(s_nWorkspaceMajor, s_nWorkspaceMinor, FALSE) ||
        strName.IsEmpty() || pData == NULL)
        return FALSE;
    const std::vector<BYTE> name = ArchivedString(strName);
    return EndsWith(pData, nBytes, name, 0) && !EndsWith(pData, nBytes, name, sizeof(DWORD));
}

CString CSPToolBar::GetStateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID) const {
    return BuildStateKey(SPGetRegPath(m_lpszProfileSection, lpszProfileName), _T("SToolBar"), nIndex, uiID);
}

void CSPToolBar::Serialize(CArchive& ar) {
    CSPBaseToolBar::Serialize(ar);
    if (m_bLocked) return;

    if (ar.IsStoring()) {
        CObList lstStored(10);
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
            CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
            if (pButton->CanBeStored()) lstStored.AddTail(pButton);
        }
        lstStored.Serialize(ar);
        ar << (DWORD)m_bTextLabels;
        CString strName;
        if (GetSafeHwnd() != NULL) GetWindowText(strName);
        ar << strName;
        if (s_bWorkspaceExists && VersionCarriesWidth(s_nWorkspaceMajor, s_nWorkspaceMinor, TRUE))
            ar << (DWORD)m_nMRUWidth;
        return;
    }

    // The customise button is the bar's, not the stored state's: it comes
    // back at the end. A bar built by code has no resource to go back to
    // when the stored list is damaged: it keeps copies of what it shows.
    CCustomizeButton* pCustomize = CopyCustomizeButton();
    CObList lstBefore(10);
    if (!CanBeRestored()) CopyButtons(m_Buttons, m_pCustomizeButton, lstBefore);
    RemoveAllButtons();
    TRY {
        // Every element must be a button: anything else is damage.
        DWORD_PTR nCount = ar.ReadCount();
        AfxCheckStoredCount(ar, nCount, 2);
        BOOL bNullElement = FALSE;
        while (nCount-- > 0) {
            CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CSPToolbarButton));
            if (pObject == NULL) {
                bNullElement = TRUE;
                continue;
            }
            CSPToolbarButton* pButton = (CSPToolbarButton*)pObject;
            pButton->m_nStyle &= ~(TBBS_CHECKED | TBBS_PRESSED);
            m_Buttons.AddTail(pButton);
            pButton->OnChangeParentWnd(this);
        }
        if (bNullElement) {
            FallBackFromDamagedState(lstBefore);
            RestoreCustomizeButton(pCustomize);
            AdjustLocations();
            return;
        }

        DWORD dwTextLabels = 0;
        ar >> dwTextLabels;
        if (AllowChangeTextLabels()) m_bTextLabels = (BOOL)dwTextLabels;
        RestoreCustomizeButton(pCustomize);
        pCustomize = NULL;
        AdjustLocations();

        CString strName;
        ar >> strName;
        if (GetSafeHwnd() != NULL) SetWindowText(strName);
    }
    CATCH(CMemoryException, e) {
        // What was read before memory ran out stays.
        RestoreCustomizeButton(pCustomize);
        DeleteButtons(lstBefore);
        THROW_LAST();
    }
    AND_CATCH_ALL(e) {
        // Damage past the list: the customise button is back in it already.
        if (pCustomize == NULL) pCustomize = CopyCustomizeButton();
        FallBackFromDamagedState(lstBefore);
        RestoreCustomizeButton(pCustomize);
        AdjustLocations();
        THROW_LAST();
    }
    END_CATCH_ALL
    DeleteButtons(lstBefore);

    // Every button of a command that may not be on a toolbar goes, however
    // often an old state holds it.
    for (POSITION pos = m_lstUnpermittedCommands.GetHeadPosition(); pos != NULL;) {
        const UINT uiCmd = m_lstUnpermittedCommands.GetNext(pos);
        for (int iIndex = CommandToIndex(uiCmd); iIndex >= 0; iIndex = CommandToIndex(uiCmd)) RemoveButton(iIndex);
    }

    // A value written before the bars knew the workspace's version ends
    // with the name: the width the bar has stays.
    if (s_bWorkspaceExists && VersionCarriesWidth(s_nWorkspaceMajor, s_nWorkspaceMinor, FALSE) &&
        !IsArchiveAtEnd(ar)) {
        DWORD dwWidth = 0;
        ar >> dwWidth;
        m_nMRUWidth = (int)dwWidth;
    }
}

void CSPToolBar::FallBackFromDamagedState(CObList& lstBefore) {
    RemoveAllButtons();
    if (CanBeRestored()) {
        DeleteButtons(lstBefore);
        RestoreOriginalState();
        return;
    }
    while (!lstBefore.IsEmpty()) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)lstBefore.RemoveHead();
        if (InsertButton(pButton, -1) < 0) delete pButton;
    }
}

BOOL CSPToolBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    const CString strKey = GetStateKey(lpszProfileName, nIndex, uiID);
    BOOL bWritten = FALSE;
    {
        CMemFile file(1024);
        BOOL bSerialized = FALSE;
        TRY {
            CArchive ar(&file, CArchive::store, nArchiveBuffer);
            Serialize(ar);
            ar.Close();
            bSerialized = TRUE;
        }
        CATCH_ALL(e) { e->Delete(); }
        END_CATCH_ALL

        const UINT nBytes = (UINT)file.GetLength();
        BYTE* pData = file.Detach();
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, FALSE);
        if (bSerialized && pReg != NULL && pReg->CreateKey(strKey)) {
            if (GetSafeHwnd() != NULL) {
                CString strName;
                GetWindowText(strName);
                pReg->Write(_T("Name"), strName);
            }
            bWritten = pReg->Write(_T("Buttons"), pData, nBytes);
            if (bWritten && s_bWorkspaceExists && s_bKeepOriginalState) SaveOriginalState(*pReg);
        }
        free(pData);
    }
    // The base still records where the bar is, but a state whose buttons
    // were not written is no success.
    const BOOL bBase = CSPBaseToolBar::SaveState(lpszProfileName, nIndex, uiID);
    return bWritten && bBase;
}

BOOL CSPToolBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    const CString strKey = GetStateKey(lpszProfileName, nIndex, uiID);
    BOOL bLoaded = FALSE;
    {
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, TRUE);
        if (pReg == NULL || !pReg->Open(strKey)) return FALSE;
        BYTE* pData = NULL;
        UINT nBytes = 0;
        if (!pReg->Read(_T("Buttons"), &pData, &nBytes) || pData == NULL) {
            delete[] pData;
            return FALSE;
        }

        CString strName;
        pReg->Read(_T("Name"), strName);
        s_bReadingEarlierValue = IsEarlierValue(pData, nBytes, strName);
        CMemFile file(pData, nBytes);
        TRY {
            CArchive ar(&file, CArchive::load, nArchiveBuffer);
            Serialize(ar);
            bLoaded = TRUE;
        }
        CATCH_ALL(e) {
            // Serialize has already answered the damage: what was read
            // before memory ran out stays, other damage falls back to the
            // resource buttons or to what the bar had.
            e->Delete();
        }
        END_CATCH_ALL
        s_bReadingEarlierValue = FALSE;
        file.Detach();
        delete[] pData;

        if (bLoaded && s_bWorkspaceExists && s_bKeepOriginalState) LoadOriginalState(*pReg);
    }

    const BOOL bResult = CSPBaseToolBar::LoadState(lpszProfileName, nIndex, uiID);
    AdjustLayout();
    // The row takes the thickness of the loaded buttons.
    CSPDockBarRow* pRow = GetDockBarRow();
    if (GetParentDockBar() != NULL && pRow != NULL) {
        const BOOL bHorz = IsHorizontal();
        const CSize size = CalcFixedLayout(TRUE, bHorz);
        const int nThickness = bHorz ? size.cy : size.cx;
        if (nThickness != pRow->GetRowHeight()) pRow->Resize(nThickness - pRow->GetRowHeight());
    }
    return bResult;
}

BOOL CSPToolBar::RemoveStateFromRegistry(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, FALSE);
    return pReg != NULL && pReg->DeleteKey(GetStateKey(lpszProfileName, nIndex, uiID));
}

BOOL CSPToolBar::SaveOriginalState(CSPRegistry& reg) {
    if (m_OrigButtons.IsEmpty()) return FALSE;
    return reg.Write(_T("OriginalItems"), m_OrigButtons);
}

BOOL CSPToolBar::LoadOriginalState(CSPRegistry& reg) {
    CObList lstStored(10);
    BOOL bResult = FALSE;
    if (reg.Read(_T("OriginalItems"), lstStored, RUNTIME_CLASS(CSPToolbarButton)))
        bResult = MergeWithOriginalButtons(lstStored);
    DeleteButtons(lstStored);
    return bResult;
}

// A stored list equal to the current resource's item for item leaves the
// customised bar as the user made it.
static BOOL FindEqualButton(const CObList& list, const CSPToolbarButton& button) {
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSPToolbarButton* pOther = (const CSPToolbarButton*)list.GetNext(pos);
        if (button.CompareWith(*pOther)) return TRUE;
    }
    return FALSE;
}

BOOL CSPToolBar::MergeWithOriginalButtons(const CObList& lstStored) {
    m_bResourceWasChanged = FALSE;

    // Commands the application dropped leave the customised bar.
    for (POSITION pos = lstStored.GetHeadPosition(); pos != NULL;) {
        const CSPToolbarButton* pStored = (const CSPToolbarButton*)lstStored.GetNext(pos);
        BOOL bFound = FALSE;
        for (POSITION posCur = m_OrigButtons.GetHeadPosition(); posCur != NULL && !bFound;) {
            const CSPToolbarButton* pCur = (const CSPToolbarButton*)m_OrigButtons.GetNext(posCur);
            bFound = pCur->CompareWith(*pStored);
        }
        if (bFound) continue;
        m_bResourceWasChanged = TRUE;
        const int iIndex = CommandToIndex(pStored->m_nID);
        if (iIndex >= 0) RemoveButton(iIndex);
    }

    // Commands the application added arrive at their resource place.
    int i = 0;
    for (POSITION pos = m_OrigButtons.GetHeadPosition(); pos != NULL; i++) {
        const CSPToolbarButton* pCur = (const CSPToolbarButton*)m_OrigButtons.GetNext(pos);
        if (FindEqualButton(lstStored, *pCur)) continue;
        m_bResourceWasChanged = TRUE;
        const int iInsertAt = std::min(i, GetCount());
        if (pCur->m_nID == 0) {
            InsertSeparator(iInsertAt);
            continue;
        }
        int iImage = -1;
        if (!m_DefaultImages.Lookup(pCur->m_nID, iImage)) iImage = -1;
        InsertButtonCopy(CSPToolbarButton(pCur->m_nID, iImage, NULL, FALSE, m_bLocked), iInsertAt);
    }

    if (lstStored.GetCount() != m_OrigButtons.GetCount()) {
        m_bResourceWasChanged = TRUE;
    } else {
        POSITION posStored = lstStored.GetHeadPosition();
        for (POSITION pos = m_OrigButtons.GetHeadPosition(); pos != NULL && !m_bResourceWasChanged;) {
            const CSPToolbarButton* pCur = (const CSPToolbarButton*)m_OrigButtons.GetNext(pos);
            const CSPToolbarButton* pStored = (const CSPToolbarButton*)lstStored.GetNext(posStored);
            if (!pCur->CompareWith(*pStored)) m_bResourceWasChanged = TRUE;
        }
    }
    return m_bResourceWasChanged;
}

BOOL CSPToolBar::RestoreOriginalState() {
    if (m_uiOriginalResID == 0) return FALSE;
    const BOOL bResult = LoadToolBar(m_uiOriginalResID, 0, 0, m_bLocked);
    AdjustLayout();
    if (GetSafeHwnd() == NULL) return bResult;
    if (!IsFloating() && GetParentDockBar() != NULL) {
        // The bar takes the length of its resource buttons, and the bars
        // beside it in its row make room or close up.
        const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
        CRect rectWnd;
        GetWindowRect(rectWnd);
        if (size != rectWnd.Size()) {
            SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            UpdateVirtualRect();
        }
        if (CSPDockBarRow* pRow = GetDockBarRow()) {
            CRect rectRow;
            pRow->ScreenToRow(rectRow);
            pRow->RepositionBars(rectRow);
        }
        if (CFrameWnd* pFrame = SPGetParentFrame(this)) pFrame->RecalcLayout();
    } else if (IsFloating()) {
        RecalcLayout();
    }
    Invalidate();
    return bResult;
}
