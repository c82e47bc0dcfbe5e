// SPToolBarCustomize.cpp - CSPToolBar while customising (customise mode, or
// Alt held): selecting, dragging buttons between bars by OLE drag and drop,
// resizing stretchable buttons, and the button context menu.
#include "SPToolBar.h"

#include "SPBaseTabWnd.h"

#include "SPButtonAppearanceDlg.h"
#include "SPCustomizeButton.h"
#include "SPToolbarMenuButton.h"
#include "SPGlobalData.h"
#include "SPToolbarCustomize.h"
#include "SPButtonImages.h"
#include "SPCommandManager.h"
#include "SPUserTool.h"
#include "SPUserToolsManager.h"
#include "afxsyscalls.h"

namespace {

// A small move of a button onto its own place starts or ends a group.
const int nGroupMove = 6;
// The right edge of a stretchable button within this many pixels resizes.
const int nStretchEdge = 7;
const int nMinStretchWidth = 5;
const int nMarkWidth = 6;

// TRUE only while the handle is still a window and MFC's permanent map still ties it to this very
// object. A modal drag loop can destroy the bar, and after that no member of it may be touched.
BOOL StillAlive(HWND hWnd, const CWnd* pWnd) {
    return ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pWnd;
}

// The button appearance dialog for a button of the bar; TRUE on OK.
BOOL RunAppearanceDialog(CSPToolBar* pBar, CSPToolbarButton* pButton) {
    // The scope object lives through the whole DoModal, because the dialog is created and run
    // inside it.
    CSPResourceScope scope;
    // The dialog gets the shared user image collection, so an image drawn or picked there goes
    // into that collection. It also gets the bar's menu mode.
    CSPButtonAppearanceDlg dlg(pButton, CSPToolBar::m_pUserImages, pBar, 0, pBar->IsMenuMode());
    return dlg.DoModal() == IDOK;
}

}  // namespace

// --- the bar's OLE drop target ------------------------------------------------------------

BOOL CSPToolbarDropTarget::Register(CSPToolBar* pOwner) {
    // The owner is stored even when it is NULL, so a failed Register leaves no earlier owner
    // behind.
    m_pOwner = pOwner;
    if (pOwner == NULL) return FALSE;
    // Without OLE in this thread the bar still takes drops made through
    // its own operations.
    m_bRegistered = pOwner->GetSafeHwnd() != NULL && SUCCEEDED(::RegisterDragDrop(pOwner->GetSafeHwnd(), this));
    // Any non-NULL owner gives TRUE. Only m_bRegistered records whether OLE took the window, and
    // Revoke relies on that flag alone.
    return TRUE;
}

void CSPToolbarDropTarget::Revoke() {
    // Undoes only a registration that succeeded, and only while the window still has a handle.
    if (m_bRegistered && m_pOwner != NULL && m_pOwner->GetSafeHwnd() != NULL) ::RevokeDragDrop(m_pOwner->GetSafeHwnd());
    m_bRegistered = FALSE;
}

HRESULT STDMETHODCALLTYPE CSPToolbarDropTarget::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == NULL) return E_POINTER;
    // Only IUnknown and IDropTarget are answered. For any other interface *ppv is set to NULL and
    // E_NOINTERFACE is returned.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *ppv = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

// OLE reports drag points in screen coordinates, while every bar handler below works in client
// coordinates.
static CPoint ClientPoint(CWnd* pWnd, POINTL pt) {
    CPoint point(pt.x, pt.y);
    pWnd->ScreenToClient(&point);
    return point;
}

HRESULT STDMETHODCALLTYPE CSPToolbarDropTarget::DragEnter(IDataObject* pData, DWORD dwKeyState, POINTL pt,
                                                          DWORD* pdwEffect) {
    // The data object is kept because OLE calls DragOver without one.
    m_pData = pData;
    // The effect the bar returns decides the cursor OLE shows. S_OK is returned even for a
    // refusal, which is carried by DROPEFFECT_NONE alone.
    if (pdwEffect != NULL) *pdwEffect = m_pOwner->OnDragEnter(pData, dwKeyState, ClientPoint(m_pOwner, pt));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSPToolbarDropTarget::DragOver(DWORD dwKeyState, POINTL pt, DWORD* pdwEffect) {
    if (pdwEffect != NULL) *pdwEffect = m_pOwner->OnDragOver(m_pData, dwKeyState, ClientPoint(m_pOwner, pt));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSPToolbarDropTarget::DragLeave() {
    // Clearing the kept pointer means no later DragOver can reach the data of a finished drag.
    m_pData = NULL;
    m_pOwner->OnDragLeave();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSPToolbarDropTarget::Drop(IDataObject* pData, DWORD dwKeyState, POINTL pt,
                                                     DWORD* pdwEffect) {
    m_pData = NULL;
    const CPoint point = ClientPoint(m_pOwner, pt);
    // The effect is worked out once more at the release point. This also sets m_iDragIndex, which
    // OnDrop reads.
    DWORD dwEffect = m_pOwner->OnDragOver(pData, dwKeyState, point);
    // A failed OnDrop reports DROPEFFECT_NONE. The source then does not treat the button as moved.
    if (dwEffect != DROPEFFECT_NONE && !m_pOwner->OnDrop(pData, dwEffect, point)) dwEffect = DROPEFFECT_NONE;
    if (pdwEffect != NULL) *pdwEffect = dwEffect;
    return S_OK;
}

// --- selecting, dragging and resizing --------------------------------------------------

BOOL CSPToolBar::OnCustomizeMode(BOOL bSet) {
    // Switching mode either way drops every tracked index, so no capture, hot button or selection
    // carries over from the other mode.
    m_iButtonCapture = m_iHighlighted = m_iSelected = -1;
    m_iDragIndex = -1;
    m_pDragButton = NULL;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        // A button that is already disabled is left disabled. The others are disabled on entering
        // customise mode and enabled again on leaving it.
        pButton->OnCancelMode();
        // The controls inside buttons take no input while customising.
        if (!(pButton->m_nStyle & TBBS_DISABLED)) pButton->EnableWindow(!bSet);
    }
    return TRUE;
}

void CSPToolBar::OnCustomizeClick(int iButton, UINT nFlags, CPoint point) {
    // The old selection is invalidated before the new button is checked, so its frame goes even
    // when the click is refused.
    const int iOldSelected = m_iSelected;
    m_iSelected = iButton;
    InvalidateButton(iOldSelected);
    CSPToolbarButton* pButton = GetButton(iButton);
    m_pDragButton = pButton;
    // Ctrl turns the drag into a copy, unless the bar allows only moves.
    m_bIsDragCopy = (nFlags & MK_CONTROL) != 0 && !IsMoveOnlyDrag();
    if (pButton == NULL || !pButton->IsEditable()) {
        // The Alt-drag flag stays until the next click on a button.
        m_iSelected = -1;
        m_pDragButton = NULL;
        return;
    }
    InvalidateButton(iButton);
    UpdateWindow();

    // A press within nStretchEdge pixels of a stretchable button's right edge starts resizing
    // instead of a drag. For example, a right edge at 120 and a press at 115 gives 5 < 7. This
    // never happens while Alt-customising.
    if (pButton->CanBeStretched() && abs(point.x - pButton->Rect().right) < nStretchEdge && !s_bAltCustomizing) {
        m_bStretchButton = TRUE;
        m_rectTrack = pButton->Rect();
        // A button with its own window gets a track frame two pixels larger on each side, so the
        // frame is drawn around the control.
        if (pButton->GetHwnd() != NULL) m_rectTrack.InflateRect(2, 2);
        // The window that held capture before is kept for when the stretch ends, unless it was the
        // bar itself.
        m_pWndLastCapture = SetCapture();
        if (m_pWndLastCapture == this) m_pWndLastCapture = NULL;
        if (m_hcurStretch != NULL) ::SetCursor(m_hcurStretch);
        return;
    }

    // Only a button that can be stored, and agrees in OnBeforeDrag, is put into OLE data. Any
    // other button is just selected.
    if (pButton->CanBeStored() && pButton->OnBeforeDrag()) {
        COleDataSource source;
        if (pButton->PrepareDrag(source)) {
            ShowCommandMessageString(pButton->m_nID);
            m_DropSource.m_bDragStarted = FALSE;
            m_DropSource.m_bEscapePressed = FALSE;
            m_ptStartDrag = point;
            // During an Alt-drag, global customise mode is on for the length of the drag, so bars
            // paint their drop marks. It is switched off again at the end of this method.
            if (s_bAltCustomizing) g_bCustomizeMode = TRUE;

            // The handle and rectangle are copied before the modal drag, because the bar may not
            // survive it.
            const HWND hWnd = m_hWnd;
            const CRect rectButton = pButton->Rect();
            const DROPEFFECT dwEffect = DoButtonDragDrop(source, rectButton);
            if (!StillAlive(hWnd, this)) {
                // The bar went during its own drag: only the flags are ours.
                s_bAltCustomizing = FALSE;
                g_bCustomizeMode = FALSE;
                return;
            }

            CPoint ptCursor;
            AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
            ScreenToClient(&ptCursor);
            // A drop on this bar already moved the button (and cleared the
            // drag button).
            const int iSource = m_pDragButton != NULL ? ButtonToIndex(m_pDragButton) : -1;
            // If no drag started, or the mouse was released over the button's old place, the
            // button only becomes hot.
            if (!m_DropSource.m_bDragStarted || rectButton.PtInRect(ptCursor)) {
                if (iSource >= 0) OnChangeHot(iSource);
            } else if (dwEffect != DROPEFFECT_COPY && !m_DropSource.m_bEscapePressed && iSource >= 0 &&
                       (dwEffect == DROPEFFECT_MOVE || !IsMoveOnlyDrag())) {
                // A move that left the bar and was not cancelled with Escape removes the button
                // here. A drop outside any target (effect NONE) also removes it, unless the bar is
                // move-only.
                RemoveButton(iSource);
                m_iSelected = -1;
                AdjustLocations();
                Invalidate();
                AdjustSize();
                // After removal come a relayout, repaint and resize, and a tabbed owner refits its
                // tabs to the shorter bar.
                RecalcTabbedOwner();
            } else if (iSource >= 0) {
                // After a copy or an Escape the button stays, and only its frame is redrawn.
                InvalidateButton(iSource);
            }
            // Clearing the drag state means a later OnDragOver on this bar sees no source button
            // of its own.
            m_pDragButton = NULL;
            m_ptStartDrag = CPoint(-1, -1);
        } else {
            m_pDragButton = NULL;
        }
    } else {
        m_pDragButton = NULL;
    }

    // Alt-customising covers this one click only: customise mode ends whichever way the click
    // went.
    if (s_bAltCustomizing) {
        s_bAltCustomizing = FALSE;
        SetCustomizeMode(FALSE);
        RedrawWindow();
    }
}

// The drag begins once the mouse leaves the button with its button held;
// a release first is a plain click.
DROPEFFECT CSPToolBar::DoButtonDragDrop(COleDataSource& source, const CRect& rectStart) {
    // Screen coordinates are used because the cursor position below is read in screen coordinates.
    CRect rectScreen = rectStart;
    ClientToScreen(&rectScreen);
    for (;;) {
        // If the left button is released before the cursor leaves the button, the press is a
        // click: DROPEFFECT_NONE, and m_bDragStarted stays FALSE for the caller.
        if (!(AfxGetSystemCalls().pfnGetAsyncKeyState(VK_LBUTTON) & 0x8000)) return DROPEFFECT_NONE;
        CPoint pt;
        AfxGetSystemCalls().pfnGetCursorPos(&pt);
        if (!rectScreen.PtInRect(pt)) break;
        // While waiting, only paint messages are dispatched, so the selection frame keeps being
        // drawn. The 10 ms sleep keeps the loop from spinning.
        MSG msg;
        while (::PeekMessage(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&msg);
        ::Sleep(10);
    }
    m_DropSource.OnBeginDrag(this);
    // The source may delete the button on a drop outside every bar only when the bar is not
    // move-only.
    m_DropSource.m_bCanDelete = !IsMoveOnlyDrag();
    // A move-only bar offers just MOVE, otherwise COPY and MOVE together. The target's OnDragOver
    // picks between them by Ctrl. The start rectangle is the button's own screen rectangle.
    return source.DoDragDrop(IsMoveOnlyDrag() ? DROPEFFECT_MOVE : DROPEFFECT_COPY | DROPEFFECT_MOVE, rectScreen,
                             &m_DropSource);
}

void CSPToolBar::TrackStretch(CPoint point) {
    // With no button from the press there is nothing to track.
    if (m_pDragButton == NULL) return;
    const CRect rectButton = m_pDragButton->Rect();
    // Narrower than nMinStretchWidth leaves the last frame as it is. For example, left 100 and x
    // 103 gives 3 < 5.
    if (point.x - rectButton.left < nMinStretchWidth) return;
    // Only the right edge follows the mouse. Top and bottom come from the track frame, including
    // the inflation for windowed buttons.
    CRect rectNew(rectButton.left, m_rectTrack.top, point.x, m_rectTrack.bottom);
    CClientDC dc(this);
    // DrawDragRect erases the old frame and draws the new one, so m_rectTrack must always hold the
    // frame now on screen.
    dc.DrawDragRect(rectNew, CSize(2, 2), m_rectTrack, CSize(2, 2));
    m_rectTrack = rectNew;
    if (m_hcurStretch != NULL) ::SetCursor(m_hcurStretch);
}

void CSPToolBar::EndStretch(CPoint point) {
    CSPToolbarButton* pButton = m_pDragButton;
    if (pButton != NULL) {
        const CRect rectButton = pButton->Rect();
        const int nWidth = point.x - rectButton.left;
        // The width is taken only if it reaches the minimum and the release lies more than
        // nGroupMove pixels from the old right edge. For example, with the right edge at 150 a
        // release at 154 changes nothing.
        if (nWidth >= nMinStretchWidth && abs(point.x - rectButton.right) > nGroupMove) {
            pButton->OnSize(nWidth);
            AdjustLayout();
        }
    }
    // The stretch state, track frame and capture are reset even when the width stayed.
    m_bStretchButton = FALSE;
    m_rectTrack.SetRectEmpty();
    m_pDragButton = NULL;
    ReleaseBarCapture();
    Invalidate();
    AdjustSize();
}

// --- drops ---------------------------------------------------------------------------------

DROPEFFECT CSPToolBar::OnDragEnter(IDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // A drag entering the bar has no drop index yet. m_bDeleteOnDrop is cleared while the cursor
    // is over this bar, and OnDragLeave sets it back.
    m_iDragIndex = -1;
    m_DropSource.m_bDeleteOnDrop = FALSE;
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CSPToolBar::OnDragOver(IDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // A locked bar refuses every drop.
    if (m_bLocked) return DROPEFFECT_NONE;
    // A button is built from the data only to ask whether it may land on this bar, and is deleted
    // at once. OnDrop builds the real one.
    CSPToolbarButton* pButton = CSPToolbarButton::CreateFromOleData(pDataObject);
    const BOOL bAccepted = pButton != NULL && pButton->CanBeDropped(this);
    delete pButton;
    if (!bAccepted) return DROPEFFECT_NONE;

    m_bIsDragCopy = (dwKeyState & MK_CONTROL) != 0 && !IsMoveOnlyDrag();
    // When the drag came from elsewhere, this bar's selection frame is removed.
    if (m_pDragButton == NULL && m_iSelected >= 0) {
        const int iOld = m_iSelected;
        m_iSelected = -1;
        InvalidateButton(iOld);
    }

    CRect rectMark;
    const int iIndex = FindDropIndex(point, rectMark);
    m_iDragIndex = iIndex;
    // The mark is redrawn only when it moved. Old and new areas are invalidated two pixels wider
    // than the mark, and painted at once.
    if (rectMark != m_rectDrag) {
        CRect rectOld = m_rectDrag, rectNew = rectMark;
        rectOld.InflateRect(2, 2);
        rectNew.InflateRect(2, 2);
        m_rectDrag = rectMark;
        InvalidateRect(rectOld);
        InvalidateRect(rectNew);
        UpdateWindow();
    }

    const int iHit = HitTest(point);
    // Hot tracking follows the cursor during the drag as well.
    if (iHit != m_iHighlighted) {
        m_iHighlighted = iHit;
        OnChangeHot(iHit);
    }
    // -1 means there is no place to insert. Otherwise Ctrl chooses copy over move.
    if (iIndex == -1) return DROPEFFECT_NONE;
    return m_bIsDragCopy ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CSPToolBar::OnDragLeave() {
    m_iDragIndex = -1;
    CRect rectOld = m_rectDrag;
    rectOld.InflateRect(2, 2);
    if (GetSafeHwnd() != NULL) {
        InvalidateRect(rectOld);
        UpdateWindow();
    }
    m_rectDrag.SetRectEmpty();
    m_DropSource.m_bDeleteOnDrop = TRUE;
}

int CSPToolBar::FindDropIndex(CPoint point, CRect& rectMark) {
    rectMark.SetRectEmpty();
    CRect rectClient;
    GetClientRect(rectClient);
    const BOOL bHorz = (GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    // Points above the client area count as its top edge.
    if (point.y < 0) point.y = 0;

    const int nCount = GetCount();
    // The customize button is not a place a button can be dropped.
    const int nStorable = (m_pCustomizeButton != NULL) ? nCount - 1 : nCount;
    int iIndex = -1;
    int nEdge = 0;
    // An empty bar, or one holding only the customize button, takes drops at index 0, with the
    // mark at its start edge.
    if (nStorable <= 0) {
        iIndex = 0;
        nEdge = bHorz ? rectClient.left + nMarkWidth / 2 : rectClient.top + nMarkWidth / 2;
    } else if (!bHorz) {
        // On vertical bars, the first button that begins below the point gives the place, or else
        // the nearer half of the button under the point. For example, a button from 40 to 60 and y
        // 48 gives 8 <= 12, so the drop goes before it at edge 40. Below every button there is no
        // drop.
        int i = 0;
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL && iIndex < 0; i++) {
            const CRect rect = ((CSPToolbarButton*)m_Buttons.GetNext(pos))->Rect();
            if (point.y < rect.top) {
                iIndex = i;
                nEdge = rect.top;
            } else if (point.y < rect.bottom) {
                const BOOL bBefore = point.y - rect.top <= rect.bottom - point.y;
                iIndex = bBefore ? i : i + 1;
                nEdge = bBefore ? rect.top : rect.bottom;
            }
        }
    } else {
        // Horizontal bars may wrap into rows, so the row is found first.
        iIndex = FindDropIndexInRows(point, nEdge);
    }
    if (iIndex < 0) return -1;
    // With a customize button, an index past the end is held at nCount-1.
    if (m_pCustomizeButton != NULL && iIndex >= nCount) iIndex = nCount - 1;

    // The mark crosses the whole bar, nMarkWidth thick and centred on nEdge, clipped to the client
    // area. For example, edge 40 on a horizontal bar gives x from 37 to 43.
    if (bHorz)
        rectMark.SetRect(nEdge - nMarkWidth / 2, rectClient.top, nEdge + nMarkWidth / 2, rectClient.bottom);
    else
        rectMark.SetRect(rectClient.left, nEdge - nMarkWidth / 2, rectClient.right, nEdge + nMarkWidth / 2);
    rectMark.IntersectRect(rectMark, rectClient);
    return iIndex;
}

// The target row is counted from the shown buttons' rows; a point right of
// a row's last button lands after it.
int CSPToolBar::FindDropIndexInRows(CPoint point, int& nEdge) {
    CArray<int, int> rowFirst;  // index of each row's first shown button
    CArray<int, int> rowLast;
    CArray<CRect, const CRect&> rowLastRect, rowFirstRect;
    CRect rectPrev;
    BOOL bFirst = TRUE;
    int i = 0;
    // Shown buttons are walked in list order, and a button whose top is at or below the previous
    // one's bottom opens a new row. Indices count hidden buttons too, so they are list positions.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; i++) {
        CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
        if (pButton->IsHidden() || pButton == m_pCustomizeButton) continue;
        const CRect rect = pButton->Rect();
        if (bFirst || rect.top >= rectPrev.bottom) {
            rowFirst.Add(i);
            rowFirstRect.Add(rect);
            rowLast.Add(i);
            rowLastRect.Add(rect);
        } else {
            rowLast[rowLast.GetSize() - 1] = i;
            rowLastRect[rowLastRect.GetSize() - 1] = rect;
        }
        rectPrev = rect;
        bFirst = FALSE;
    }
    const int nRows = (int)rowFirst.GetSize();
    if (nRows == 0) return -1;
    const int nRowHeight = GetRowHeight();
    // The row pitch is the row height plus the gap between the first two rows, and a single row
    // uses twice the height. For example, height 22 and rows at 2..24 and 26..48 give gap 2 and
    // step 24, so y 30 falls in row (30-2)/24 = 1.
    const int nGap = nRows > 1 ? rowFirstRect[1].top - rowLastRect[0].bottom : nRowHeight;
    // At least 1, so the division below cannot be by zero.
    const int nStep = std::max(1, nRowHeight + nGap);
    const int iRow = (point.y - rowFirstRect[0].top) / nStep;
    // Above the first row gives index 0. Below the last row there is no drop.
    if (point.y < rowFirstRect[0].top || iRow >= nRows) return point.y < rowFirstRect[0].top && nRows > 0 ? 0 : -1;

    // Inside the row, the first button to the right of the point, or the nearer half of the button
    // under the point, gives the place, as on vertical bars.
    for (int j = rowFirst[iRow]; j <= rowLast[iRow]; j++) {
        CSPToolbarButton* pButton = GetButton(j);
        if (pButton->IsHidden() || pButton == m_pCustomizeButton) continue;
        const CRect rect = pButton->Rect();
        if (point.x < rect.left) {
            nEdge = rect.left;
            return j;
        }
        if (point.x < rect.right) {
            const BOOL bBefore = point.x - rect.left <= rect.right - point.x;
            nEdge = bBefore ? rect.left : rect.right;
            return bBefore ? j : j + 1;
        }
    }
    // Right of the row's last shown button, the drop goes after it.
    nEdge = rowLastRect[iRow].right;
    return rowLast[iRow] + 1;
}

CSPToolbarButton* CSPToolBar::CreateDroppedButton(IDataObject* pDataObject) {
    CSPToolbarButton* pButton = CSPToolbarButton::CreateFromOleData(pDataObject);
    if (pButton == NULL) return NULL;
    // Any text from a tab onward is dropped from the button.
    const int iTab = pButton->m_strText.Find('\t');
    if (iTab >= 0) pButton->m_strText = pButton->m_strText.Left(iTab);
    // A button from the command collection is shown as an image alone.
    if (pButton->m_bDragFromCollection) {
        pButton->m_bText = FALSE;
        pButton->m_bImage = TRUE;
        // A command with neither image nor text gets one in the appearance
        // dialog, or is not dropped.
        if (pButton->GetImage() < 0 && pButton->m_strText.IsEmpty() && !RunAppearanceDialog(this, pButton)) {
            delete pButton;
            return NULL;
        }
    }
    // A button with no image shows text instead, whatever its origin.
    if (pButton->GetImage() < 0) {
        pButton->m_bText = TRUE;
        pButton->m_bImage = FALSE;
    }
    return pButton;
}

BOOL CSPToolBar::OnDrop(IDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
    // The index comes from the OnDragOver that Drop runs just before this.
    int iDropAt = m_iDragIndex;
    if (iDropAt < 0) return FALSE;
    // The source is taken and cleared before OnDragLeave. OnCustomizeClick then finds no source
    // and does not remove the button a second time.
    CSPToolbarButton* pSource = m_pDragButton;
    m_pDragButton = NULL;
    OnDragLeave();
    // OnDragLeave set the flag to TRUE, so it is cleared again: the drop landed on a bar.
    m_DropSource.m_bDeleteOnDrop = FALSE;

    CSPToolbarButton* pButton = CreateDroppedButton(pDataObject);
    if (pButton == NULL) return FALSE;
    pButton->m_bDragFromCollection = FALSE;

    const int iSource = pSource != NULL ? ButtonToIndex(pSource) : -1;
    // A move within this bar that drops right before or right after itself stays in place. For
    // example, source 3 with drop index 3 or 4 goes to MoveOnOwnPlace.
    if (iSource >= 0 && dropEffect != DROPEFFECT_COPY) {
        if (iDropAt == iSource || iDropAt == iSource + 1) {
            delete pButton;
            MoveOnOwnPlace(iSource, point);
            return TRUE;
        }
        RemoveButton(iSource);
        // Removing the source shifts every later index down by one. For example, source 2 dropped
        // at 5 is inserted at 4.
        if (iDropAt > iSource) iDropAt--;
        if (iDropAt > GetCount()) iDropAt = GetCount();
    }

    // If the insert fails, the new button is deleted and the drop is reported as failed.
    if (InsertButton(pButton, iDropAt) < 0) {
        delete pButton;
        return FALSE;
    }
    AdjustLayout();
    RecalcTabbedOwner();
    if (s_bAltCustomizing) pButton->SaveMenuChain();
    m_iSelected = -1;
    Invalidate();
    return TRUE;
}

// A button dropped on its own place: moved along the bar it starts a
// group, moved back it ends one.
void CSPToolBar::MoveOnOwnPlace(int iSource, CPoint point) {
    // The first button cannot start a group.
    if (iSource == 0) return;
    const BOOL bHorz = IsHorizontalAligned();
    // The move is measured along the bar from the press point. For example, a press at x 100 and a
    // drop at 110 gives +10, at least 6, so a separator goes in before the button. A move of -10
    // removes one that is already there.
    const int nMove = bHorz ? point.x - m_ptStartDrag.x : point.y - m_ptStartDrag.y;
    if (abs(nMove) < nGroupMove) return;
    CSPToolbarButton* pPrev = GetButton(iSource - 1);
    const BOOL bSeparatorBefore = pPrev != NULL && pPrev->IsSeparator();
    BOOL bChanged = FALSE;
    if (nMove > 0 && !bSeparatorBefore)
        bChanged = InsertSeparator(iSource) >= 0;
    else if (nMove < 0 && bSeparatorBefore)
        bChanged = RemoveButton(iSource - 1);
    if (!bChanged) return;
    AdjustLayout();
    m_iSelected = -1;
    Invalidate();
}

BOOL CSPToolbarButton::PrepareDrag(COleDataSource& source) {
    // A button that cannot be stored has nothing to carry: no failure.
    if (!CanBeStored()) return TRUE;
    // A NULL handle fails the drag. Otherwise the data is cached under the format the button class
    // reports.
    HGLOBAL hData = PrepareDragData();
    if (hData == NULL) return FALSE;
    source.CacheGlobalData((CLIPFORMAT)GetClipboardFormat(), hData);
    return TRUE;
}

// --- the button context menu ------------------------------------------------------------

void CSPToolBar::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (IsTracking()) return;
    // A locked bar in customise mode only beeps.
    if (m_bLocked && g_bCustomizeMode) {
        ::MessageBeep((UINT)-1);
        return;
    }
    OnChangeHot(-1);
    // Outside customising, the base class shows its own menu.
    if (!g_bCustomizeMode) {
        CSPBaseToolBar::OnContextMenu(pWnd, point);
        return;
    }

    SetFocus();
    CPoint ptClient = point;
    ScreenToClient(&ptClient);
    const int iOldSelected = m_iSelected;
    // The right-clicked button becomes the selection, and both the old and the new frame are
    // redrawn.
    m_iSelected = HitTest(ptClient);
    InvalidateButton(iOldSelected);
    InvalidateButton(m_iSelected);
    CSPToolbarButton* pButton = GetButton(m_iSelected);
    if (pButton == NULL) return;
    // A button that cannot be edited gets no selection and no menu.
    if (!pButton->IsEditable()) {
        m_iSelected = -1;
        InvalidateButton(iOldSelected);
        return;
    }
    if (!pButton->CanBeStored()) return;

    // (-1,-1) marks a menu opened from the keyboard. It then opens at (5,5) inside the bar.
    if (point == CPoint(-1, -1)) {
        point = CPoint(5, 5);
        ClientToScreen(&point);
    }
    CMenu menu;
    {
        CSPResourceScope scope;
        if (!menu.LoadMenu(SP_IDR_BUTTON_MENU)) return;
    }
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == NULL) return;
    if (pButton->IsLocked()) pPopup->EnableMenuItem(SP_IDC_RESET_IMAGE, MF_BYCOMMAND | MF_GRAYED);
    // The menu shows only if EnableContextMenuItems agrees. The chosen item comes back to this bar
    // as a command.
    if (EnableContextMenuItems(pButton, pPopup))
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL CSPToolBar::EnableContextMenuItems(CSPToolbarButton* pButton, CMenu* pPopup) {
    // A button may set up the menu itself. TRUE from it skips every default below.
    if (pButton->OnEnableContextMenuItems(pPopup)) return TRUE;
    const BOOL bHorz = IsHorizontalAligned();
    // Text below the image counts only on horizontal bars.
    const BOOL bTextBelow = pButton->m_bTextBelow && bHorz;
    if (!pButton->m_bImage || !pButton->IsImageValid())
        pPopup->EnableMenuItem(SP_IDC_COPY_IMAGE, MF_BYCOMMAND | MF_GRAYED);
    if (pButton->m_nID == 0 || pButton->m_nID == (UINT)-1)
        pPopup->EnableMenuItem(SP_IDC_RESET_IMAGE, MF_BYCOMMAND | MF_GRAYED);
    // Exactly one style is checked. It is image and text when an image shows with text (or with
    // text below), text alone when there is no image, and image otherwise.
    UINT nChecked = SP_IDC_IMAGE;
    if ((pButton->m_bText || bTextBelow) && pButton->m_bImage)
        nChecked = SP_IDC_IMAGE_AND_TEXT;
    else if (pButton->m_bText)
        nChecked = SP_IDC_TEXT;
    pPopup->CheckMenuItem(nChecked, MF_BYCOMMAND | MF_CHECKED);
    if (bTextBelow) pPopup->EnableMenuItem(SP_IDC_IMAGE, MF_BYCOMMAND | MF_GRAYED);
    // In menu mode the style items are all grayed and the button is switched to text.
    if (m_bMenuMode) {
        pPopup->EnableMenuItem(SP_IDC_IMAGE, MF_BYCOMMAND | MF_GRAYED);
        pPopup->EnableMenuItem(SP_IDC_TEXT, MF_BYCOMMAND | MF_GRAYED);
        pPopup->EnableMenuItem(SP_IDC_IMAGE_AND_TEXT, MF_BYCOMMAND | MF_GRAYED);
        pButton->m_bText = TRUE;
    }
    const int iIndex = ButtonToIndex(pButton);
    // The first button cannot start a group. Later ones show the item checked when a separator
    // stands right before them.
    if (iIndex <= 0) {
        pPopup->EnableMenuItem(SP_IDC_START_GROUP, MF_BYCOMMAND | MF_GRAYED);
    } else {
        CSPToolbarButton* pPrev = GetButton(iIndex - 1);
        if (pPrev != NULL && pPrev->IsSeparator()) pPopup->CheckMenuItem(SP_IDC_START_GROUP, MF_BYCOMMAND | MF_CHECKED);
    }
    return TRUE;
}

// Gives the selected button a text from its string resource; FALSE when it
// has none.
BOOL CSPToolBar::EnsureSelectedText(CSPToolbarButton* pButton) {
    // Fills the text of m_iSelected, so pButton must be the selected button.
    if (pButton->m_strText.IsEmpty()) SetButtonTextFromResource(m_iSelected);
    return !pButton->m_strText.IsEmpty();
}

// A new menu button, named in the Button Appearance dialog, at the selected
// place (the end without a selection); it opens at once.
void CSPToolBar::InsertNewMenuButton() {
    CSPToolbarMenuButton* pMenuButton = new CSPToolbarMenuButton;
    pMenuButton->m_bText = TRUE;
    pMenuButton->m_bImage = FALSE;
    if (!RunAppearanceDialog(this, pMenuButton)) {
        delete pMenuButton;
        return;
    }
    // With no selection, m_iSelected is -1 and the button goes at the end.
    const int iIndex = InsertButton(pMenuButton, m_iSelected);
    if (iIndex < 0) {
        delete pMenuButton;
        return;
    }
    m_iSelected = iIndex;
    AdjustLayout();
    RedrawWindow();
    pMenuButton->OnClick(this, FALSE);
}

void CSPToolBar::OnCustomizeCommand(UINT nID) {
    // New Menu is the only command that needs no selected button.
    if (nID == SP_IDC_NEW_MENU) {
        InsertNewMenuButton();
        return;
    }
    CSPToolbarButton* pButton = GetButton(m_iSelected);
    if (pButton == NULL) return;
    switch (nID) {
    case SP_IDC_RESET_IMAGE: {
        // A user tool keeps its icon, and only its text is reset.
        const BOOL bUserTool = g_pUserToolsManager != NULL && g_pUserToolsManager->IsUserToolCmd(pButton->m_nID);
        int iImage = -1;
        if (bUserTool) {
            // A user tool keeps the tool's icon.
        } else if (m_DefaultImages.Lookup(pButton->m_nID, iImage)) {
            // A command with a default image returns to it from the user collection. Without one
            // the image is switched off.
            pButton->m_bUserButton = FALSE;
            pButton->SetImage(iImage);
            pButton->m_bImage = TRUE;
        } else {
            pButton->m_bImage = FALSE;
        }
        // Text shows in menu mode, or when no image is left.
        pButton->m_bText = m_bMenuMode || !pButton->m_bImage;
        SetButtonTextFromResource(m_iSelected);
        // The user's own image of the command is gone for every bar.
        if (SPGetCommandManager() != NULL) SPGetCommandManager()->ClearCmdImage(pButton->m_nID);
        break;
    }
    case SP_IDC_COPY_IMAGE: {
        // The image goes to the clipboard as a bitmap; a user tool's icon
        // as the tool shows it. The bar itself does not change.
        CSPUserTool* pTool = NULL;
        // A non-user button whose command belongs to a user tool copies the tool's icon.
        if (!pButton->m_bUserButton && g_pUserToolsManager != NULL) pTool = g_pUserToolsManager->FindTool(pButton->m_nID);
        if (pTool != NULL) {
            pTool->CopyIconToClipboard();
            return;
        }
        CWaitCursor wait;
        // A user button's image lies in the shared user collection, any other in the bar's own.
        CSPButtonImages* pImages = pButton->m_bUserButton ? m_pUserImages : &m_Images;
        if (pImages != NULL) pImages->CopyImageToClipboard(pButton->GetImage());
        return;
    }
    case SP_IDC_DELETE:
        RemoveButton(m_iSelected);
        m_iSelected = -1;
        break;
    // The dialog opens with the resource text when the button has none. Cancel leaves everything
    // as it was and skips the relayout.
    case SP_IDC_APPEARANCE:
        if (pButton->m_strText.IsEmpty()) SetButtonTextFromResource(m_iSelected);
        if (!RunAppearanceDialog(this, pButton)) return;
        break;
    // With no valid image the dialog must supply one. Cancel restores both flags and skips the
    // relayout.
    case SP_IDC_IMAGE: {
        const BOOL bText = pButton->m_bText, bImage = pButton->m_bImage;
        pButton->m_bText = FALSE;
        pButton->m_bImage = TRUE;
        if (!pButton->IsImageValid() && !RunAppearanceDialog(this, pButton)) {
            pButton->m_bText = bText;
            pButton->m_bImage = bImage;
            return;
        }
        break;
    }
    // When there is no text to show, the bar beeps and the button falls back to image only.
    case SP_IDC_TEXT:
        pButton->m_bText = TRUE;
        pButton->m_bImage = FALSE;
        if (!EnsureSelectedText(pButton)) {
            ::MessageBeep((UINT)-1);
            pButton->m_bText = FALSE;
            pButton->m_bImage = TRUE;
        }
        break;
    // Both image and text are needed. A refused dialog or missing text restores the earlier flags.
    case SP_IDC_IMAGE_AND_TEXT: {
        const BOOL bText = pButton->m_bText, bImage = pButton->m_bImage;
        pButton->m_bText = pButton->m_bImage = TRUE;
        if (!pButton->IsImageValid() && !RunAppearanceDialog(this, pButton)) {
            pButton->m_bText = bText;
            pButton->m_bImage = bImage;
            return;
        }
        if (!EnsureSelectedText(pButton)) {
            ::MessageBeep((UINT)-1);
            pButton->m_bText = bText;
            pButton->m_bImage = bImage;
        }
        break;
    }
    case SP_IDC_START_GROUP: {
        // If a separator stands before the button it is removed, and the button's index is found
        // again. Otherwise one is inserted before the button, which moves it up one place.
        CSPToolbarButton* pPrev = GetButton(m_iSelected - 1);
        if (pPrev != NULL && pPrev->IsSeparator()) {
            RemoveButton(m_iSelected - 1);
            m_iSelected = ButtonToIndex(pButton);
        } else if (InsertSeparator(m_iSelected) >= 0) {
            m_iSelected++;
        }
        break;
    }
    default:
        return;
    }
    // Every command that changed the bar ends with relayout and repaint.
    AdjustLayout();
    Invalidate();
}

// --- the customise button -----------------------------------------------------------------

BOOL CSPToolBar::EnableCustomizeButton(BOOL bEnable, int iCustomizeCmd, const CString& strCustomizeText) {
    if (!bEnable) {
        if (m_pCustomizeButton == NULL) return FALSE;
        // RemoveButton refuses it: it leaves the list here only.
        const int iIndex = ButtonToIndex(m_pCustomizeButton);
        POSITION pos = m_Buttons.Find(m_pCustomizeButton);
        if (pos != NULL) m_Buttons.RemoveAt(pos);
        if (m_iButtonCapture == iIndex) m_iButtonCapture = -1;
        if (m_iSelected == iIndex) m_iSelected = -1;
        if (m_iHighlighted == iIndex) {
            m_iHighlighted = -1;
            OnChangeHot(-1);
        }
        m_pCustomizeButton->OnCancelMode();
        delete m_pCustomizeButton;
        m_pCustomizeButton = NULL;
        AdjustLayout();
        return TRUE;
    }
    // An existing customize button of this class only takes the new command and text.
    CCustomizeButton* pOwn = DYNAMIC_DOWNCAST(CCustomizeButton, m_pCustomizeButton);
    if (pOwn != NULL) {
        pOwn->SetCustomizeCommand(iCustomizeCmd, strCustomizeText);
        AdjustLayout();
        return TRUE;
    }
    CCustomizeButton* pButton = new CCustomizeButton(iCustomizeCmd, strCustomizeText);
    // The pointer is set before the insert and cleared again if the insert fails.
    m_pCustomizeButton = pButton;
    if (InsertButton(pButton, -1) < 0) {
        m_pCustomizeButton = NULL;
        delete pButton;
        return FALSE;
    }
    AdjustLayout();
    return TRUE;
}

BOOL CSPToolBar::EnableCustomizeButton(BOOL bEnable, int iCustomizeCmd, UINT uiCustomizeTextResId) {
    CString strText;
    // The text is loaded only when enabling. Disabling passes an empty string.
    if (bEnable) strText.LoadString(uiCustomizeTextResId);
    return EnableCustomizeButton(bEnable, iCustomizeCmd, strText);
}

void CSPToolBar::OnShownWhileCustomizing(BOOL bShow) {
    // The open sheet's list of bars follows an unlocked bar however it is
    // shown or hidden; a hidden bar keeps no selected button.
    if (g_pWndCustomize == NULL || m_bLocked) return;
    g_pWndCustomize->ShowToolBar(this, bShow);
    // From here on the work applies only when the bar is hidden while it is the sheet's selected
    // bar.
    if (bShow || m_pSelToolbar != this) return;
    m_pSelToolbar = NULL;
    const int iSelected = m_iSelected;
    m_iSelected = -1;
    if (iSelected >= 0) InvalidateButton(iSelected);
}

void CSPToolBar::RecalcTabbedOwner() {
    // A bar held by another toolbar's tab window (a tabbed toolbar) takes
    // the length of its buttons, and that toolbar fits its tabs to it.
    CWnd* pParent = GetParent();
    if (pParent == NULL || !pParent->IsKindOf(RUNTIME_CLASS(CSPBaseTabWnd))) return;
    CSPToolBar* pOwner = DYNAMIC_DOWNCAST(CSPToolBar, pParent->GetParent());
    if (pOwner == NULL) return;
    // This bar's size is settled first, because the owner's layout depends on it.
    AdjustSize();
    pOwner->RecalcLayout();
}
