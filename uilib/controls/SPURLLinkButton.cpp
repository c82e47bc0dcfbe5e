/*
 * Makes a button behave as a hyperlink. It draws its window text underlined in a link colour over
 * a transparent background and shows a hand cursor. When clicked, or when Return is released, it
 * gives a target string to the shell. GetTarget builds that string from the prefix plus the stored
 * URL, or plus the window text when no URL is stored. OpenLink is the one path that launches it,
 * reached both from the reflected BN_CLICKED and from PreTranslateMessage. SizeToContent measures
 * the label in the same underlined font that OnDraw paints with, so the window fits exactly what
 * is drawn.
 */
#include "SPURLLinkButton.h"
#include "SPGlobalData.h"
#include "afxsyscalls.h"

IMPLEMENT_DYNCREATE(CSPURLLinkButton, CSPButton)

BEGIN_MESSAGE_MAP(CSPURLLinkButton, CSPButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CSPURLLinkButton::CSPURLLinkButton() {
    // OnDraw picks between the regular and hover colours by m_bHover.
    m_clrRegular = spGlobalData.clrHilite;
    m_clrHover = spGlobalData.clrHotLinkText;
    // No push offset, no border and a transparent background keep the control looking like plain
    // text even while pressed.
    m_sizePushOffset = CSize(0, 0);
    m_nFlatStyle = BUTTONSTYLE_NOBORDERS;
    m_bTransparent = TRUE;
    SetHandCursor();
}

CSPURLLinkButton::~CSPURLLinkButton() {}

void CSPURLLinkButton::SetURL(LPCTSTR lpszURL) { m_strURL = lpszURL != NULL ? lpszURL : _T(""); }

void CSPURLLinkButton::SetURLPrefix(LPCTSTR lpszPrefix) { m_strPrefix = lpszPrefix != NULL ? lpszPrefix : _T(""); }

CString CSPURLLinkButton::GetTarget() const {
    CString strTarget = m_strURL;
    // The window text is read only when a window exists; with no URL and no window the target is
    // just the prefix, and with prefix P, no URL and text "page" it is P followed by "page".
    if (strTarget.IsEmpty() && GetSafeHwnd() != NULL) GetWindowText(strTarget);
    return m_strPrefix + strTarget;
}

void CSPURLLinkButton::OpenLink() {
    // A disabled or uncreated button opens nothing, and this check covers the Return path too.
    if (GetSafeHwnd() == NULL || !IsWindowEnabled()) return;
    CWaitCursor wait;
    const CString strTarget = GetTarget();
    // Shown normally: a hidden start would leave a document's program invisible.
    AfxGetSystemCalls().pfnShellExecute(NULL, NULL, strTarget, NULL, NULL, SW_SHOWNORMAL);
    // Hover and highlight are cleared and the button is repainted at once, so it returns to the
    // regular colour after the launch.
    m_bHover = FALSE;
    m_bHighlighted = FALSE;
    Invalidate();
    UpdateWindow();
}

void CSPURLLinkButton::OnClicked() { OpenLink(); }

void CSPURLLinkButton::OnDraw(CDC* pDC, const CRect& rect, UINT) {
    CString strLabel;
    GetWindowText(strLabel);
    CSelectObject selFont(pDC, &spGlobalData.fontUnderline);
    const COLORREF clrOld = pDC->SetTextColor(m_bHover ? m_clrHover : m_clrRegular);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rectText = rect;
    pDC->DrawText(strLabel, rectText, DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
}

void CSPURLLinkButton::OnDrawFocusRect(CDC* pDC, const CRect& rectClient) { pDC->DrawFocusRect(rectClient); }

CSize CSPURLLinkButton::SizeToContent(BOOL bVCenter, BOOL bHCenter) {
    // A button with an image keeps the base sizing and ignores both centring flags.
    if (m_sizeImage.cx > 0 && m_sizeImage.cy > 0) return CSPButton::SizeToContent(FALSE);
    if (GetSafeHwnd() == NULL) return CSize(0, 0);

    CString strLabel;
    GetWindowText(strLabel);
    CRect rectText(0, 0, 0, 0);
    {
        CClientDC dc(this);
        CSelectObject selFont(&dc, &spGlobalData.fontUnderline);
        dc.DrawText(strLabel, rectText, DT_CALCRECT | DT_SINGLELINE);
    }
    // A label measuring 60x15 gives a 66x21 window.
    rectText.InflateRect(3, 3);
    const CSize size = rectText.Size();

    if (bVCenter || bHCenter) {
        CRect rectOld;
        GetWindowRect(rectOld);
        CWnd* pParent = GetParent();
        if (pParent != NULL) pParent->ScreenToClient(rectOld);
        // Centring keeps the old midpoint: an old window 100 wide at left 10 and a new one 66 wide
        // give x = 10 + 17 = 27.
        const int x = bHCenter ? rectOld.left + (rectOld.Width() - size.cx) / 2 : rectOld.left;
        const int y = bVCenter ? rectOld.top + (rectOld.Height() - size.cy) / 2 : rectOld.top;
        SetWindowPos(NULL, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    return size;
}

BOOL CSPURLLinkButton::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == m_hWnd) {
        // Space and Return key-downs are swallowed so the base button never presses on them; only
        // Return's key-up opens the link, and Space does nothing.
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_SPACE || pMsg->wParam == VK_RETURN)) return TRUE;
        if (pMsg->message == WM_KEYUP) {
            if (pMsg->wParam == VK_SPACE) return TRUE;
            if (pMsg->wParam == VK_RETURN) {
                OpenLink();
                return TRUE;
            }
        }
    }
    return CSPButton::PreTranslateMessage(pMsg);
}
