// oledata.cpp - COleDataSource and COleDropSource.
#include "afxole.h"

#include <shlobj.h>

#include "afxsyscalls.h"

// Escape is checked before the button state, so pressing it cancels the drag even while the left
// button is still held. Releasing the left button drops, and S_OK keeps the drag going.
HRESULT STDMETHODCALLTYPE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
    if (bEscapePressed) return DRAGDROP_S_CANCEL;
    if (!(dwKeyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
}

// Leaves the cursor feedback during the drag entirely to the system's standard drag cursors.
HRESULT STDMETHODCALLTYPE COleDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

COleDataSource::COleDataSource() : m_bCancelled(FALSE) {}

// Every HGLOBAL still cached is freed here through Empty, so the data source owns each handle it
// was given.
COleDataSource::~COleDataSource() { Empty(); }

// Frees each cached handle and then clears the list. After this, HasData is FALSE for every
// format.
void COleDataSource::Empty() {
    for (int i = 0; i < m_entries.GetSize(); i++) ::GlobalFree(m_entries[i].hGlobal);
    m_entries.RemoveAll();
}

// Linear search that returns the index of the entry for cfFormat, or -1 when there is none.
// CacheGlobalData keeps at most one entry per format, so the first match is the only one.
int COleDataSource::Find(CLIPFORMAT cfFormat) const {
    for (int i = 0; i < m_entries.GetSize(); i++)
        if (m_entries[i].cf == cfFormat) return i;
    return -1;
}

BOOL COleDataSource::HasData(CLIPFORMAT cfFormat) const { return Find(cfFormat) >= 0; }

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal) {
    // A NULL handle is ignored and leaves any earlier entry for the format in place.
    if (hGlobal == NULL) return;
    const int i = Find(cfFormat);
    // Caching a format a second time frees the old handle and keeps the new one in the same slot,
    // so the format's position in the list is unchanged.
    if (i >= 0) {
        ::GlobalFree(m_entries[i].hGlobal);
        m_entries[i].hGlobal = hGlobal;
        return;
    }
    // From here on the data source owns hGlobal and frees it in Empty; the caller must not free
    // it.
    Entry entry = {cfFormat, hGlobal};
    m_entries.Add(entry);
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT /*lpRectStartDrag*/, IDropSource* pDropSource) {
    // Stands in when the caller passes no drop source. It lives on the stack for the whole call,
    // because the system drag loop returns only when the drag is over.
    COleDropSource defaultSource;
    if (pDropSource == NULL) pDropSource = &defaultSource;
    DWORD dwEffect = DROPEFFECT_NONE;
    // Goes through the system call table, so the drag loop can be replaced by a scripted one.
    const HRESULT hr = AfxGetSystemCalls().pfnDoDragDrop(this, pDropSource, dwEffects, &dwEffect);
    // Every result other than a drop counts as cancelled, errors included, and the effect is
    // reported only for a real drop.
    m_bCancelled = hr != DRAGDROP_S_DROP;
    return hr == DRAGDROP_S_DROP ? dwEffect : DROPEFFECT_NONE;
}

// A copy of the data: the receiver frees what it gets.
static HGLOBAL CopyGlobal(HGLOBAL hSource) {
    // GlobalSize can be larger than the size first asked for; the whole block is copied.
    const SIZE_T cb = ::GlobalSize(hSource);
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, cb);
    if (hCopy == NULL) return NULL;
    const void* pSource = ::GlobalLock(hSource);
    void* pCopy = ::GlobalLock(hCopy);
    if (pSource != NULL && pCopy != NULL) memcpy(pCopy, pSource, cb);
    ::GlobalUnlock(hCopy);
    ::GlobalUnlock(hSource);
    return hCopy;
}

HRESULT STDMETHODCALLTYPE COleDataSource::QueryGetData(FORMATETC* pFormat) {
    if (pFormat == NULL) return E_INVALIDARG;
    // Only HGLOBAL media are offered. The medium is checked before the format, so a wrong medium
    // yields DV_E_TYMED even for an unknown format.
    if (!(pFormat->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    return Find(pFormat->cfFormat) >= 0 ? S_OK : DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE COleDataSource::GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) {
    if (pMedium == NULL) return E_INVALIDARG;
    // The same checks as QueryGetData, so the Find below cannot return -1 when it is reached.
    const HRESULT hr = QueryGetData(pFormat);
    if (hr != S_OK) return hr;
    // The receiver always gets its own copy, so the cached handle stays valid for later GetData
    // calls and for other formats.
    HGLOBAL hCopy = CopyGlobal(m_entries[Find(pFormat->cfFormat)].hGlobal);
    if (hCopy == NULL) return E_OUTOFMEMORY;
    pMedium->tymed = TYMED_HGLOBAL;
    pMedium->hGlobal = hCopy;
    // With no release object, the receiver frees the copied HGLOBAL itself, for example through
    // ReleaseStgMedium.
    pMedium->pUnkForRelease = NULL;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDataSource::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE COleDataSource::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut) {
    // No target device is ever involved, so the canonical form is the same format.
    if (pOut != NULL) pOut->ptd = NULL;
    return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE COleDataSource::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE COleDataSource::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) {
    if (ppEnum == NULL) return E_INVALIDARG;
    *ppEnum = NULL;
    // Only the formats that can be read are enumerated.
    if (dwDirection != DATADIR_GET) return E_NOTIMPL;
    CArray<FORMATETC, const FORMATETC&> formats;
    for (int i = 0; i < m_entries.GetSize(); i++) {
        // One entry per cached format, in cache order, each describing content for all pages
        // (lindex -1) in an HGLOBAL, the only medium GetData serves.
        FORMATETC fe = {m_entries[i].cf, NULL, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        formats.Add(fe);
    }
    // SHCreateStdEnumFmtEtc copies the array into the enumerator it creates, so the local array
    // may go away on return.
    return ::SHCreateStdEnumFmtEtc((UINT)formats.GetSize(), formats.GetData(), ppEnum);
}

HRESULT STDMETHODCALLTYPE COleDataSource::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    // No change notifications are offered; every advise call reports that.
    return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT STDMETHODCALLTYPE COleDataSource::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT STDMETHODCALLTYPE COleDataSource::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }
