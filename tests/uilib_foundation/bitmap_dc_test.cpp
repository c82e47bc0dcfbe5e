// CSPBitmapDC: what is drawn lands in the bitmap, the bitmap is given back
// at the end of the scope (another DC can take it then), a bitmap the scope
// made goes with it unless it is handed over, and a DC without a bitmap
// draws nowhere.
#include <gtest/gtest.h>

#include <memory>

#include "SPBitmapDC.h"
#include "SPDrawEffects.h"

namespace {

// The bitmap can be selected into a DC of its own now: no other DC holds it.
BOOL IsFree(HBITMAP hBitmap) {
    HDC hdc = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    const BOOL bSelected = hOld != NULL && hOld != HGDI_ERROR;
    if (bSelected) ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    return bSelected;
}

COLORREF PixelOf(HBITMAP hBitmap, int x, int y) {
    HDC hdc = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    const COLORREF color = ::GetPixel(hdc, x, y);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    return color;
}

BOOL Exists(HBITMAP hBitmap) {
    BITMAP bm = {};
    return ::GetObject(hBitmap, sizeof(bm), &bm) != 0;
}

}  // namespace

TEST(BitmapDC, DrawsIntoTheCallersBitmapAndGivesItBack) {
    CBitmap bitmap;
    bitmap.Attach(SPCreateScreenBitmap(8, 6));
    ASSERT_NE((HGDIOBJ)NULL, bitmap.GetSafeHandle());
    {
        CSPBitmapDC dc(&bitmap);
        ASSERT_TRUE(dc.IsReady());
        EXPECT_EQ((HBITMAP)bitmap.GetSafeHandle(), dc.GetBitmap());
        // The bitmap is the DC's while the scope lasts.
        EXPECT_FALSE(IsFree((HBITMAP)bitmap.GetSafeHandle()));
        dc.FillSolidRect(0, 0, 8, 6, RGB(255, 0, 0));
        dc.SetPixel(3, 2, RGB(0, 0, 255));
    }
    // Given back, and still the caller's.
    ASSERT_TRUE(Exists((HBITMAP)bitmap.GetSafeHandle()));
    EXPECT_TRUE(IsFree((HBITMAP)bitmap.GetSafeHandle()));
    EXPECT_EQ(RGB(255, 0, 0), PixelOf((HBITMAP)bitmap.GetSafeHandle(), 0, 0));
    EXPECT_EQ(RGB(0, 0, 255), PixelOf((HBITMAP)bitmap.GetSafeHandle(), 3, 2));

    // The same through a handle.
    {
        CSPBitmapDC dc((HBITMAP)bitmap.GetSafeHandle());
        ASSERT_TRUE(dc.IsReady());
        dc.SetPixel(0, 0, RGB(0, 255, 0));
    }
    EXPECT_TRUE(IsFree((HBITMAP)bitmap.GetSafeHandle()));
    EXPECT_EQ(RGB(0, 255, 0), PixelOf((HBITMAP)bitmap.GetSafeHandle(), 0, 0));
}

TEST(BitmapDC, ABitmapOfItsOwnIsInTheScreensFormatAndGoesWithTheScope) {
    HBITMAP hKept = NULL, hGone = NULL;
    {
        CSPBitmapDC dc(CSize(5, 4));
        ASSERT_TRUE(dc.IsReady());
        hGone = dc.GetBitmap();
        BITMAP bm = {};
        ASSERT_NE(0, ::GetObject(hGone, sizeof(bm), &bm));
        EXPECT_EQ(5, bm.bmWidth);
        EXPECT_EQ(4, bm.bmHeight);
        HDC hdcScreen = ::GetDC(NULL);
        EXPECT_EQ(::GetDeviceCaps(hdcScreen, BITSPIXEL), bm.bmBitsPixel);
        ::ReleaseDC(NULL, hdcScreen);
    }
    EXPECT_FALSE(Exists(hGone));

    {
        CSPBitmapDC dc(CSize(5, 4));
        ASSERT_TRUE(dc.IsReady());
        dc.FillSolidRect(0, 0, 5, 4, RGB(10, 200, 30));
        hKept = dc.ReleaseBitmap();
        // Handed over: the DC holds nothing any more.
        EXPECT_FALSE(dc.IsReady());
        EXPECT_EQ((HBITMAP)NULL, dc.GetBitmap());
        EXPECT_EQ((HBITMAP)NULL, dc.ReleaseBitmap());
    }
    ASSERT_TRUE(Exists(hKept));
    EXPECT_TRUE(IsFree(hKept));
    EXPECT_EQ(RGB(10, 200, 30), PixelOf(hKept, 4, 3));
    ::DeleteObject(hKept);
}

TEST(BitmapDC, NoBitmapNoDrawing) {
    struct Case {
        const char* name;
        CSPBitmapDC* (*make)();
    } cases[] = {
        {"no CBitmap", [] { return new CSPBitmapDC((CBitmap*)NULL); }},
        {"an empty CBitmap", [] {
             static CBitmap empty;
             return new CSPBitmapDC(&empty);
         }},
        {"no handle", [] { return new CSPBitmapDC((HBITMAP)NULL); }},
        {"no width", [] { return new CSPBitmapDC(CSize(0, 4)); }},
        {"a negative size", [] { return new CSPBitmapDC(CSize(-3, -3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSPBitmapDC> dc(c.make());
        EXPECT_FALSE(dc->IsReady());
        EXPECT_EQ((HBITMAP)NULL, dc->GetBitmap());
        EXPECT_EQ((HBITMAP)NULL, dc->ReleaseBitmap());
    }
}
