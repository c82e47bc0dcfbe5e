// SPBitmapDC.h - CSPBitmapDC: a memory device context compatible with the
// screen that holds one bitmap for one scope. What is drawn into the DC
// lands in the bitmap; at the end of the scope the DC gives the bitmap back
// (its own first bitmap goes in again) before the DC itself goes, so the
// bitmap can be used or selected elsewhere afterwards.
#pragma once
#include "afxwin.h"

class CSPBitmapDC : public CDC {
public:
    // Holds the caller's bitmap, which stays the caller's.
    explicit CSPBitmapDC(CBitmap* pBitmap);
    explicit CSPBitmapDC(HBITMAP hBitmap);
    // Holds a new bitmap of the size in the screen's format (one compatible
    // with a memory DC alone would be monochrome), which goes with the
    // scope unless ReleaseBitmap hands it over.
    explicit CSPBitmapDC(CSize size);
    ~CSPBitmapDC() override;

    // The DC was made and holds its bitmap: drawing reaches the bitmap.
    BOOL IsReady() const { return m_hOldBitmap != NULL; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    // The DC gives the bitmap back now; a bitmap the scope made becomes the
    // caller's. NULL when the DC held none.
    HBITMAP ReleaseBitmap();

private:
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
    BOOL m_bOwnBitmap;

    void Select(HBITMAP hBitmap);

    CSPBitmapDC(const CSPBitmapDC&) = delete;
    CSPBitmapDC& operator=(const CSPBitmapDC&) = delete;
};
