/*
 * Implements the scoped memory DC. Each constructor selects one bitmap into a new
 * screen-compatible DC. The destructor or ReleaseBitmap puts the DC's first bitmap back, and the
 * bitmap is deleted only when the size constructor made it.
 */
#include "SPBitmapDC.h"

#include "SPDrawEffects.h"

CSPBitmapDC::CSPBitmapDC(CBitmap* pBitmap) : m_hBitmap(NULL), m_hOldBitmap(NULL), m_bOwnBitmap(FALSE) {
    Select(pBitmap != NULL ? (HBITMAP)pBitmap->GetSafeHandle() : NULL);
}

CSPBitmapDC::CSPBitmapDC(HBITMAP hBitmap) : m_hBitmap(NULL), m_hOldBitmap(NULL), m_bOwnBitmap(FALSE) {
    Select(hBitmap);
}

CSPBitmapDC::CSPBitmapDC(CSize size) : m_hBitmap(NULL), m_hOldBitmap(NULL), m_bOwnBitmap(FALSE) {
    if (size.cx <= 0 || size.cy <= 0) return;
    HBITMAP hBitmap = SPCreateScreenBitmap(size.cx, size.cy);
    if (hBitmap == NULL) return;
    m_bOwnBitmap = TRUE;
    m_hBitmap = hBitmap;
    Select(hBitmap);
}

CSPBitmapDC::~CSPBitmapDC() {
    // Read before ReleaseBitmap, which clears the ownership flag.
    const BOOL bOwnBitmap = m_bOwnBitmap;
    HBITMAP hBitmap = ReleaseBitmap();
    if (bOwnBitmap && hBitmap != NULL) ::DeleteObject(hBitmap);
}

void CSPBitmapDC::Select(HBITMAP hBitmap) {
    if (hBitmap == NULL || !CreateCompatibleDC(NULL)) return;
    m_hBitmap = hBitmap;
    m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
    // A failed selection leaves IsReady FALSE, and ReleaseBitmap then selects nothing back.
    if (m_hOldBitmap == HGDI_ERROR) m_hOldBitmap = NULL;
}

HBITMAP CSPBitmapDC::ReleaseBitmap() {
    if (m_hOldBitmap != NULL) {
        ::SelectObject(m_hDC, m_hOldBitmap);
        m_hOldBitmap = NULL;
    }
    HBITMAP hBitmap = m_hBitmap;
    m_hBitmap = NULL;
    m_bOwnBitmap = FALSE;
    return hBitmap;
}
