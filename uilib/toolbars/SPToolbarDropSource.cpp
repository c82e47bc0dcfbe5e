/*
 * Implements the OLE drag-source callbacks for dragging a toolbar button. OnBeginDrag loads the
 * copy, move and delete cursors once and sets the started flag. During the drag loop,
 * QueryContinueDrag decides whether to cancel, drop or go on, and records the key state and
 * whether Escape was pressed. GiveFeedback picks a cursor for the effect the target reports. The
 * caller reads the public fields after the drag ends.
 */
#include "SPToolbarDropSource.h"
#include "SPGlobalData.h"

CSPToolbarDropSource::CSPToolbarDropSource()
    : m_bDeleteOnDrop(TRUE),
      m_bCanDelete(TRUE),
      m_dwKeyState(0),
      m_bDragStarted(FALSE),
      m_bEscapePressed(FALSE),
      m_hcurDelete(NULL),
      m_hcurMove(NULL),
      m_hcurCopy(NULL) {}

CSPToolbarDropSource::~CSPToolbarDropSource() {}

BOOL CSPToolbarDropSource::OnBeginDrag(CWnd* /*pWnd*/) {
    // The cursors load only while the delete cursor is still null, so a drag after a failed load
    // tries again.
    if (m_hcurDelete == NULL) {
        CSPResourceScope scope;
        CWinApp* pApp = AfxGetApp();
        m_hcurDelete = pApp->LoadCursor(16133);
        m_hcurMove = pApp->LoadCursor(16146);
        m_hcurCopy = pApp->LoadCursor(16004);
    }
    m_bDragStarted = TRUE;
    return TRUE;
}

HRESULT STDMETHODCALLTYPE CSPToolbarDropSource::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == NULL) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
        *ppv = static_cast<IDropSource*>(this);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CSPToolbarDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
    // Any cursor set here can be replaced by GiveFeedback in the same turn of the drag loop.
    if (m_bDeleteOnDrop && m_bCanDelete && m_hcurDelete != NULL) ::SetCursor(m_hcurDelete);
    m_dwKeyState = dwKeyState;
    if (bEscapePressed) {
        m_bEscapePressed = TRUE;
        return DRAGDROP_S_CANCEL;
    }
    if (!(dwKeyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSPToolbarDropSource::GiveFeedback(DWORD dwEffect) {
    HCURSOR hCursor;
    if (dwEffect == DROPEFFECT_COPY)
        hCursor = m_hcurCopy;
    else if (dwEffect == DROPEFFECT_MOVE)
        hCursor = m_hcurMove;
    else
        hCursor = m_bCanDelete ? m_hcurDelete : NULL;
    // DRAGDROP_S_USEDEFAULTCURSORS leaves the cursor to OLE. For example, an effect of none with
    // m_bCanDelete FALSE shows the system cursor.
    if (hCursor == NULL) return DRAGDROP_S_USEDEFAULTCURSORS;
    ::SetCursor(hCursor);
    return S_OK;
}
