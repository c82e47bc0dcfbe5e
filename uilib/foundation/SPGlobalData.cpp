/*
 * Holds the UI library's process-wide drawing state in one static object: system colours and
 * brushes, a derived light brush, a set of fonts built mostly from the menu font, text heights,
 * the small-icon size and docking metrics. The constructor fills it by calling UpdateSysColors and
 * then UpdateFonts, which ends in UpdateTextMetrics. The same calls can run again when colours or
 * fonts change, and each deletes and rebuilds what it owns. CleanUp frees the owned brush, fonts
 * and theme library, and SPCleanUpGlobals runs it together with the other shared caches.
 */
#include "SPGlobalData.h"
#include "SPClientHooks.h"
#include "SPCommandManager.h"
#include "SPKeyboardManager.h"
#include "SPMenuImages.h"
#include "SPTempStateStore.h"
#include "SPVisualManager.h"
#include "afxsyscalls.h"
#include <commctrl.h>
#include <shellapi.h>
#include <objbase.h>
#include <uxtheme.h>

const CString strTahomaFont("Tahoma");
const CString strMSSansSerifFont("MS Sans Serif");
const CString strArialFont("Arial");
const CString strMarlettFont("Marlett");

int SPGlobalData::s_nForceBitsPerPixel = 0;
int SPGlobalData::s_nForceTahoma = -1;

// The tab windows' margin above and below a tab's text.
static const int nTabTextMargin = 4;

HMODULE SPGlobalData::LoadUxTheme() { return AfxGetSystemCalls().pfnLoadLibrary("UxTheme.dll"); }

// Built before the application's own start; the font-face strings above are
// defined first in this file so they exist when the fonts are made.
SPGlobalData spGlobalData;

// Handles and heights start at zero before the Update calls run, so a font that can't be created
// leaves its height at 0 rather than at an undefined value.
SPGlobalData::SPGlobalData() {
    hbrBtnHilite = NULL;
    hbrBtnShadow = NULL;
    nBitsPerPixel = 0;
    hinstUxTheme = NULL;
    nTextHeightHorz = 0;
    nTextHeightVert = 0;
    nTabsHeight = 0;

    UpdateSysColors();

    hcurStretch = NULL;
    hcurStretchVert = NULL;
    hcurHand = NULL;
    hcurSizeAll = NULL;
    hiconTool = NULL;

    UpdateFonts();

    // Small-icon size of the shell.
    sizeSmallIcon = CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
    // SHGetFileInfo runs with COM initialised, and CoUninitialize is called only when CoInitialize
    // succeeded (S_OK or S_FALSE). This keeps the calls balanced and leaves a thread already in
    // another COM mode alone.
    HRESULT hrCo = ::CoInitialize(NULL);
    SHFILEINFOA sfi;
    ZeroMemory(&sfi, sizeof(sfi));
    // With SHGFI_USEFILEATTRIBUTES and FILE_ATTRIBUTE_DIRECTORY the shell answers for a generic
    // folder without touching the disk, and SHGFI_SYSICONINDEX returns the system small-icon image
    // list. When that list exists, its icon size replaces the metrics read above.
    HIMAGELIST himl = (HIMAGELIST)::SHGetFileInfoA(
        "", FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof(sfi),
        SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_SHELLICONSIZE | SHGFI_USEFILEATTRIBUTES);
    if (himl != NULL) {
        int cx = 0, cy = 0;
        if (::ImageList_GetIconSize(himl, &cx, &cy)) sizeSmallIcon = CSize(cx, cy);
    }
    if (SUCCEEDED(hrCo)) ::CoUninitialize();

    // Operating-system flag and the docking metrics.
    OSVERSIONINFOA osvi;
    ZeroMemory(&osvi, sizeof(osvi));
    osvi.dwOSVersionInfoSize = sizeof(osvi);
    bIsWindowsNT4 = FALSE;
    // The flag is set only on an NT-platform system with major version below 5; if GetVersionExA
    // fails it stays FALSE.
    if (::GetVersionExA(&osvi)) {
        bIsWindowsNT4 = osvi.dwPlatformId == VER_PLATFORM_WIN32_NT && osvi.dwMajorVersion < 5;
    }
    // The docking metrics are fixed pixel values, not read from the system.
    nDragFrameThickness = 4;
    nAutoHideMargin = 4;
    nDragTabInset = 3;
    nAutoHideSpacing = 14;
    nMaxDockedPercent = 50;
    hinstUxTheme = NULL;
}

SPGlobalData::~SPGlobalData() {
    CleanUp();
    // The wrapped system brushes belong to the system.
    brBtnFace.Detach();
    brHilite.Detach();
    brBtnDkShadow.Detach();
}

// Rereads the system colours and rebinds the brushes. Each CBrush wrapper is detached before the
// new system brush is attached, so the old system brush is never deleted and Attach always finds
// an empty CBrush.
void SPGlobalData::UpdateSysColors() {
    clrBtnFace = ::GetSysColor(COLOR_BTNFACE);
    clrBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    clrBtnDkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    clrBtnLight = ::GetSysColor(COLOR_3DLIGHT);
    clrBtnHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    clrBtnText = ::GetSysColor(COLOR_BTNTEXT);
    clrGrayedText = ::GetSysColor(COLOR_GRAYTEXT);
    clrWindowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
    clrHilite = ::GetSysColor(COLOR_HIGHLIGHT);
    clrTextHilite = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    // The hot-link colour is a constant, not a system colour.
    clrHotLinkText = RGB(0, 0, 255);

    hbrBtnShadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    hbrBtnHilite = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    brBtnFace.Detach();
    brBtnFace.Attach(::GetSysColorBrush(COLOR_BTNFACE));
    brHilite.Detach();
    brHilite.Attach(::GetSysColorBrush(COLOR_HIGHLIGHT));
    brBtnDkShadow.Detach();
    brBtnDkShadow.Attach(::GetSysColorBrush(COLOR_3DDKSHADOW));

    HDC hdcScreen = ::GetDC(NULL);
    nBitsPerPixel = ::GetDeviceCaps(hdcScreen, BITSPIXEL);
    ::ReleaseDC(NULL, hdcScreen);
    // A positive test override replaces the screen depth: for example, s_nForceBitsPerPixel = 8
    // takes the pattern path below on a 32-bit screen.
    if (s_nForceBitsPerPixel > 0) nBitsPerPixel = s_nForceBitsPerPixel;
    // brLight is owned, so it is deleted before it is rebuilt; on the first call its handle is
    // still NULL and nothing is deleted.
    if (brLight.GetSafeHandle() != NULL) brLight.DeleteObject();

    // At 8 bits or fewer the light brush is a pattern of face and highlight pixels; above that it
    // is one solid colour halfway between them.
    if (nBitsPerPixel <= 8) {
        // A one-pixel checkerboard of face and highlight.
        struct {
            BITMAPINFOHEADER bmiHeader;
            RGBQUAD bmiColors[2];
        } bmi;
        ZeroMemory(&bmi, sizeof(bmi));
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        // In this 8x8 one-bit DIB a 0 bit takes bmiColors[0] (face) and a 1 bit takes bmiColors[1]
        // (highlight).
        bmi.bmiHeader.biWidth = 8;
        bmi.bmiHeader.biHeight = 8;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 1;
        bmi.bmiHeader.biCompression = BI_RGB;
        const COLORREF clr0 = ::GetSysColor(COLOR_BTNFACE), clr1 = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        bmi.bmiColors[0].rgbRed = GetRValue(clr0);
        bmi.bmiColors[0].rgbGreen = GetGValue(clr0);
        bmi.bmiColors[0].rgbBlue = GetBValue(clr0);
        bmi.bmiColors[1].rgbRed = GetRValue(clr1);
        bmi.bmiColors[1].rgbGreen = GetGValue(clr1);
        bmi.bmiColors[1].rgbBlue = GetBValue(clr1);
        // A one-bit row 8 pixels wide is padded to 4 bytes, so each DWORD in patGray is one row
        // and the 8 entries fill the 8 rows.
        DWORD patGray[8];
        for (int i = 0; i < 8; i++) patGray[i] = (i % 2) == 0 ? 0x5555AAAAu : 0xAAAA5555u;
        HDC hdc = ::GetDC(NULL);
        HBITMAP hbm = ::CreateDIBitmap(hdc, &bmi.bmiHeader, CBM_INIT, patGray, (BITMAPINFO*)&bmi,
                                       DIB_RGB_COLORS);
        ::ReleaseDC(NULL, hdc);
        // If the bitmap or brush can't be made, brLight stays without a handle.
        if (hbm != NULL) {
            brLight.Attach(::CreatePatternBrush(hbm));
            ::DeleteObject(hbm);
        }
    } else {
        const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE), clrHi = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        // The midpoint is computed per channel with truncating division. Example: face
        // (212,208,200) and highlight (255,255,255) give r = 212 + 43/2 = 233, g = 208 + 47/2 =
        // 231, b = 200 + 55/2 = 227.
        const int r = GetRValue(clrFace) + (GetRValue(clrHi) - GetRValue(clrFace)) / 2;
        const int g = GetGValue(clrFace) + (GetGValue(clrHi) - GetGValue(clrFace)) / 2;
        const int b = GetBValue(clrFace) + (GetBValue(clrHi) - GetBValue(clrFace)) / 2;
        brLight.Attach(::CreateSolidBrush(RGB(r, g, b)));
    }

    CSPMenuImages::CleanUp();
}

// This is the enumeration callback for UpdateFonts. It compares each family's face with "Tahoma"
// ignoring case and sets the BOOL behind lParam on a match; returning 1 lets the enumeration
// continue.
static int CALLBACK FindTahomaProc(const LOGFONTA* plf, const TEXTMETRICA*, DWORD, LPARAM lParam) {
    if (::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, plf->lfFaceName, -1, strTahomaFont, -1) ==
        CSTR_EQUAL) {
        *(BOOL*)lParam = TRUE;
        return 0;  // found: stop
    }
    return 1;
}

// cbSize serves both as the record's declared size and as the size passed to
// SystemParametersInfoA. The call's result is not checked, so on failure ncm stays zeroed.
static void ReadNonClientMetrics(NONCLIENTMETRICSA& ncm) {
    ZeroMemory(&ncm, sizeof(ncm));
    // The record as the library has always asked for it, without the
    // padded-border field of later systems.
    ncm.cbSize = 340;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
}

// DeleteObject is called only when the CFont holds a handle, so the Update and CleanUp functions
// can run before any font exists and again later.
static void DeleteFontIfAny(CFont& font) {
    if (font.GetSafeHandle() != NULL) font.DeleteObject();
}

// Every font is deleted before it is rebuilt, so a font whose creation fails afterwards is left
// without a handle.
void SPGlobalData::UpdateFonts() {
    DeleteFontIfAny(fontRegular);
    DeleteFontIfAny(fontStatus);
    DeleteFontIfAny(fontBold);
    DeleteFontIfAny(fontUnderline);
    DeleteFontIfAny(fontVert);
    DeleteFontIfAny(fontMarlett);

    NONCLIENTMETRICSA ncm;
    ReadNonClientMetrics(ncm);

    LOGFONTA lf;
    ZeroMemory(&lf, sizeof(lf));
    HDC hdcScreen = ::GetDC(NULL);
    // The character set comes from the screen DC's current font, not from the menu font.
    lf.lfCharSet = (BYTE)::GetTextCharsetInfo(hdcScreen, NULL, 0);
    lf.lfHeight = ncm.lfMenuFont.lfHeight;
    lf.lfWeight = ncm.lfMenuFont.lfWeight;
    lf.lfItalic = ncm.lfMenuFont.lfItalic;
    lstrcpynA(lf.lfFaceName, ncm.lfMenuFont.lfFaceName, LF_FACESIZE);

    // The face is replaced only when the menu font's charset is ANSI, default or symbol (values up
    // to SYMBOL_CHARSET). It becomes Tahoma when the override or the enumeration finds that face,
    // otherwise MS Sans Serif; any other charset keeps the system menu face.
    if (ncm.lfMenuFont.lfCharSet <= SYMBOL_CHARSET) {
        BOOL bTahoma = FALSE;
        if (s_nForceTahoma >= 0) {
            bTahoma = s_nForceTahoma != 0;
        } else {
            ::EnumFontFamiliesA(hdcScreen, NULL, (FONTENUMPROCA)FindTahomaProc, (LPARAM)&bTahoma);
        }
        lstrcpynA(lf.lfFaceName, bTahoma ? (LPCSTR)strTahomaFont : (LPCSTR)strMSSansSerifFont, LF_FACESIZE);
    }
    ::ReleaseDC(NULL, hdcScreen);

    fontRegular.CreateFontIndirect(&lf);

    // The metrics are read again, but only the status font's weight and italic are used; the
    // height, face and charset stay those of fontRegular.
    ReadNonClientMetrics(ncm);
    lf.lfWeight = ncm.lfStatusFont.lfWeight;
    lf.lfItalic = ncm.lfStatusFont.lfItalic;
    fontStatus.CreateFontIndirect(&lf);

    // The underline and bold variants start again from the menu weight and italic, because lf now
    // holds the status font's values.
    lf.lfWeight = ncm.lfMenuFont.lfWeight;
    lf.lfItalic = ncm.lfMenuFont.lfItalic;
    lf.lfUnderline = TRUE;
    fontUnderline.CreateFontIndirect(&lf);
    lf.lfUnderline = FALSE;
    lf.lfWeight = FW_BOLD;
    fontBold.CreateFontIndirect(&lf);

    const BYTE bCharSet = lf.lfCharSet;
    lf.lfCharSet = SYMBOL_CHARSET;
    lf.lfWeight = 0;
    // Marlett is made as a symbol font one pixel shorter than the menu check mark, e.g.
    // SM_CYMENUCHECK 13 gives height 12.
    lf.lfHeight = ::GetSystemMetrics(SM_CYMENUCHECK) - 1;
    lstrcpynA(lf.lfFaceName, strMarlettFont, LF_FACESIZE);
    fontMarlett.CreateFontIndirect(&lf);
    lf.lfCharSet = bCharSet;

    // The vertical font starts from the stock GUI font's LOGFONT and takes the menu font's height,
    // italic and weight, with escapement 2700 in tenths of a degree (270 degrees) and face Arial.
    // If the stock font can't be read, fontVert keeps no handle.
    HFONT hfontDefault = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA lfVert;
    if (hfontDefault != NULL && ::GetObjectA(hfontDefault, sizeof(lfVert), &lfVert) != 0) {
        lfVert.lfHeight = ncm.lfMenuFont.lfHeight;
        lfVert.lfItalic = ncm.lfMenuFont.lfItalic;
        lfVert.lfWeight = ncm.lfMenuFont.lfWeight;
        lfVert.lfEscapement = 2700;
        lfVert.lfOrientation = 900;
        lstrcpynA(lfVert.lfFaceName, strArialFont, LF_FACESIZE);
        fontVert.CreateFontIndirect(&lfVert);
    }

    // Heights are measured last, once fontRegular and fontVert exist.
    UpdateTextMetrics();
}

// When bHorz is set, replaces the regular, underline and bold fonts from lpLogFont; otherwise it
// replaces only fontVert. The caller's LOGFONT is borrowed to build the variants, and its weight
// and underline are restored before returning. Returns FALSE on NULL or on any failed creation,
// and text heights are updated only on success.
BOOL SPGlobalData::SetMenuFont(LPLOGFONT lpLogFont, BOOL bHorz) {
    if (lpLogFont == NULL) return FALSE;
    if (bHorz) {
        DeleteFontIfAny(fontRegular);
        if (!fontRegular.CreateFontIndirect(lpLogFont)) return FALSE;
        const LONG lWeight = lpLogFont->lfWeight;
        const BYTE bUnderline = lpLogFont->lfUnderline;
        lpLogFont->lfUnderline = TRUE;
        DeleteFontIfAny(fontUnderline);
        BOOL bOK = fontUnderline.CreateFontIndirect(lpLogFont);
        lpLogFont->lfUnderline = FALSE;
        lpLogFont->lfWeight = FW_BOLD;
        DeleteFontIfAny(fontBold);
        // Bold is created even when the underline font failed, and bOK becomes FALSE if either
        // creation failed.
        bOK = fontBold.CreateFontIndirect(lpLogFont) && bOK;
        lpLogFont->lfWeight = lWeight;
        lpLogFont->lfUnderline = bUnderline;
        if (!bOK) return FALSE;
    } else {
        DeleteFontIfAny(fontVert);
        if (!fontVert.CreateFontIndirect(lpLogFont)) return FALSE;
    }
    UpdateTextMetrics();
    return TRUE;
}

// Measures each font on the screen DC and puts the DC's old font back before releasing it.
// Example: tmHeight 13 gives nTextHeightHorz 15 and nTabsHeight 15 + 2*4 = 23. A font without a
// handle leaves its heights as they were.
void SPGlobalData::UpdateTextMetrics() {
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ hOld = ::GetCurrentObject(hdc, OBJ_FONT);
    TEXTMETRICA tm;
    if (fontRegular.GetSafeHandle() != NULL) {
        ::SelectObject(hdc, fontRegular.GetSafeHandle());
        ::GetTextMetricsA(hdc, &tm);
        nTextHeightHorz = tm.tmHeight + 2;
        nTabsHeight = nTextHeightHorz + 2 * nTabTextMargin;
    }
    if (fontVert.GetSafeHandle() != NULL) {
        ::SelectObject(hdc, fontVert.GetSafeHandle());
        ::GetTextMetricsA(hdc, &tm);
        nTextHeightVert = tm.tmHeight + 2;
    }
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(NULL, hdc);
}

// Frees brLight, five of the fonts and the theme library. The wrappers of system brushes are not
// touched here, and the Update functions can rebuild what was freed.
void SPGlobalData::CleanUp() {
    if (brLight.GetSafeHandle() != NULL) brLight.DeleteObject();
    DeleteFontIfAny(fontRegular);
    DeleteFontIfAny(fontBold);
    DeleteFontIfAny(fontUnderline);
    DeleteFontIfAny(fontVert);
    DeleteFontIfAny(fontStatus);
    if (hinstUxTheme != NULL) {
        ::FreeLibrary(hinstUxTheme);
        // Reset so that a later DrawParentBackground loads the library again.
        hinstUxTheme = NULL;
    }
}

// Paints into pDC what pWnd's parent shows behind pWnd, clipped to lpRect when one is given. It
// first tries the theme library's DrawThemeParentBackground; if that is missing or fails, it asks
// the parent to erase into the same DC. Returns TRUE when either one succeeds.
BOOL SPGlobalData::DrawParentBackground(CWnd* pWnd, CDC* pDC, LPRECT lpRect) {
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return FALSE;
    HDC hdc = pDC != NULL ? pDC->GetSafeHdc() : NULL;

    if (lpRect != NULL && hdc != NULL) {
        // SelectClipRgn uses a copy of the region, so the region is deleted right after it is
        // selected.
        HRGN hrgn = ::CreateRectRgnIndirect(lpRect);
        ::SelectClipRgn(hdc, hrgn);
        ::DeleteObject(hrgn);
    }

    CWnd* pParent = pWnd->GetParent();

    // The load is attempted lazily; while the library is missing it is attempted again on every
    // call.
    if (hinstUxTheme == NULL) hinstUxTheme = LoadUxTheme();
    if (hinstUxTheme != NULL) {
        typedef HRESULT(WINAPI * PFNDRAWTHEMEPARENTBACKGROUND)(HWND, HDC, const RECT*);
        PFNDRAWTHEMEPARENTBACKGROUND pfn =
            (PFNDRAWTHEMEPARENTBACKGROUND)(void (*)())::GetProcAddress(hinstUxTheme, "DrawThemeParentBackground");
        if (pfn != NULL && pfn(pWnd->GetSafeHwnd(), hdc, lpRect) == S_OK) {
            if (hdc != NULL) ::SelectClipRgn(hdc, NULL);
            return TRUE;
        }
    }

    if (pParent == NULL || hdc == NULL) {
        if (hdc != NULL) ::SelectClipRgn(hdc, NULL);
        return FALSE;
    }
    // The parent erases in its own coordinates, so the window origin is shifted by pWnd's offset
    // inside the parent. Example: pWnd at (10,20) in its parent moves the origin by (10,20), so
    // the parent's point (10,20) lands at (0,0) of pWnd's DC.
    POINT pt = {0, 0};
    ::MapWindowPoints(pWnd->GetSafeHwnd(), pParent->GetSafeHwnd(), &pt, 1);
    POINT ptOrg;
    ::GetWindowOrgEx(hdc, &ptOrg);
    ::SetWindowOrgEx(hdc, ptOrg.x + pt.x, ptOrg.y + pt.y, NULL);
    // The parent's nonzero answer to WM_ERASEBKGND becomes TRUE. The origin and clip are restored
    // before the result is returned.
    const LRESULT lResult = ::SendMessageA(pParent->GetSafeHwnd(), WM_ERASEBKGND, (WPARAM)hdc, 0);
    ::SetWindowOrgEx(hdc, ptOrg.x, ptOrg.y, NULL);
    ::SelectClipRgn(hdc, NULL);
    return (BOOL)lResult;
}

// Walks up from pWnd's parent to the first frame window, so pWnd itself is never returned. A mini
// frame known to the client hooks jumps to its owner frame instead of its parent; if that owner
// has no permanent CWnd, the walk ends with NULL.
CFrameWnd* SPGetParentFrame(CWnd* pWnd) {
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return NULL;
    CWnd* pCur = pWnd;
    // A chain of windows is finite, but a mini frame owned by a window inside
    // itself would loop: stop after a generous number of steps.
    for (int nSteps = 0; nSteps < 1000; nSteps++) {
        CWnd* pNext = NULL;
        ISPMiniFrame* pMiniFrame = SPClientHooks::GetMiniFrame(pCur);
        if (pMiniFrame != NULL) {
            pNext = CWnd::FromHandlePermanent(pMiniFrame->GetOwnerFrameHwnd());
        } else {
            pNext = pCur->GetParent();
        }
        if (pNext == NULL) return NULL;
        if (pNext->IsFrameWnd()) return (CFrameWnd*)pNext;
        pCur = pNext;
    }
    return NULL;
}

// Frees the global fonts and brush first, then the parked states, the toolbar images through the
// optional hook, the menu and command images, and the keyboard caches. The visual manager is
// deleted only when it is marked for auto-deletion, and its instance pointer is then cleared so it
// can't be deleted twice.
void SPCleanUpGlobals() {
    spGlobalData.CleanUp();
    spTempStateStore.RemoveAll();
    if (SPClientHooks::pfnCleanUpToolbarImages != NULL) SPClientHooks::pfnCleanUpToolbarImages();
    CSPMenuImages::CleanUp();
    SPGetCommandManager()->ClearAllCmdImages();
    CSPKeyboardManager::CleanUp();
    CSPVisualManager* pManager = CSPVisualManager::s_pInstance;
    if (pManager != NULL && pManager->m_bAutoDelete) {
        delete pManager;
        CSPVisualManager::s_pInstance = NULL;
    }
}
