// BrowserWrapper.cpp - the hidden browser.
#include "BrowserWrapper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "nsCOMPtr.h"
#include "nsIBaseWindow.h"
#include "nsIComponentManager.h"
#include "nsIDOM.h"
#include "nsIDocShell.h"
#include "nsIWebBrowser.h"
#include "nsIWebNavigation.h"
#include "nsIWidget.h"
#include "text/code_page.h"

CBrowserWrapper::CBrowserWrapper()
    : m_pWidget(nullptr), m_pDocShell(nullptr), m_pWebBrowser(nullptr) {}

// Tears down in the reverse order of CreateBrowser. The site is cleared first, so the browser does
// not keep a pointer to an object being destroyed. The browser's window is destroyed before its
// references are released, and the widget that hosts it goes last.
CBrowserWrapper::~CBrowserWrapper() {
    if (m_pWebBrowser) {
        nsCOMPtr<nsIWebBrowserSiteHolder> holder = do_QueryInterface(m_pWebBrowser);
        if (holder) holder->SetSite(nullptr);
        nsCOMPtr<nsIBaseWindow> base = do_QueryInterface(m_pWebBrowser);
        if (base) base->Destroy();
    }
    NS_IF_RELEASE(m_pDocShell);
    NS_IF_RELEASE(m_pWebBrowser);
    if (m_pWidget) {
        m_pWidget->Destroy();
        NS_RELEASE(m_pWidget);
    }
}

NS_IMPL_ISUPPORTS2(CBrowserWrapper, nsIInterfaceRequestor, nsIWebBrowserSite)

NS_IMETHODIMP CBrowserWrapper::GetInterface(const nsIID& iid, void** result) {
    // The out pointer is cleared first, so it holds null if the query does not set it.
    if (!result) return NS_ERROR_NULL_POINTER;
    *result = nullptr;
    // Answers only from this object's own interfaces.
    return QueryInterface(iid, result);
}

NS_IMETHODIMP CBrowserWrapper::CreateBrowser(int x, int y, int cx, int cy) {
    nsresult rv;
    // 1. The native window widget.
    static const nsCID kWidgetCID = NS_NATIVE_WIDGET_CID;
    rv = nsComponentManager::CreateInstance(kWidgetCID, nullptr, NS_GET_IID(nsIWidget),
                                            reinterpret_cast<void**>(&m_pWidget));
    // The member is reset, so the destructor never releases whatever a failed create left in it.
    if (NS_FAILED(rv)) {
        m_pWidget = nullptr;
        return rv;
    }
    // 2. Its window, without a parent, at the rectangle's size.
    nsWidgetInitData initData;
    rv = m_pWidget->Create(nullptr, nsRect(x, y, cx, cy), &initData);
    // Every early return from here on keeps what was already made in the members, and the
    // destructor releases it.
    if (NS_FAILED(rv)) return rv;
    // The bounds are read back from the widget, not taken from the arguments, so the browser fits
    // the window that was actually created.
    nsRect bounds;
    m_pWidget->GetBounds(bounds);
    // 3. The web browser.
    nsCOMPtr<nsIWebBrowser> browser = do_CreateInstance(NS_WEBBROWSER_CONTRACTID, &rv);
    if (!browser) return NS_ERROR_FAILURE;
    // Forget hands the reference to the raw member, which the destructor releases.
    m_pWebBrowser = browser.Forget();
    // 4. Placed in the widget's window.
    nsCOMPtr<nsIBaseWindow> base = do_QueryInterface(m_pWebBrowser, &rv);
    // A failed query can leave rv successful, so NS_ERROR_FAILURE still reports the failure.
    if (!base) return NS_FAILED(rv) ? rv : NS_ERROR_FAILURE;
    rv = base->InitWindow(m_pWidget->GetNativeData(NS_NATIVE_WIDGET), nullptr, bounds.x, bounds.y,
                          bounds.width, bounds.height);
    if (NS_FAILED(rv)) return rv;
    rv = base->Create();
    if (NS_FAILED(rv)) return rv;
    // 5. Browser options, when offered.
    nsCOMPtr<nsIWebBrowserSetup> setup = do_QueryInterface(m_pWebBrowser);
    if (setup) setup->SetProperty(256, 0);
    // 6. The document shell.
    nsCOMPtr<nsIDocShell> docShell = do_GetInterface(m_pWebBrowser, &rv);
    if (!docShell) return NS_FAILED(rv) ? rv : NS_ERROR_FAILURE;
    // GetDocument reads the viewer through this shell.
    m_pDocShell = docShell.Forget();
    // 7. This object as the browser's site.
    nsCOMPtr<nsIWebBrowserSiteHolder> holder = do_QueryInterface(m_pWebBrowser);
    // The site is set last, after every step that can fail, and the destructor clears it again.
    if (holder) holder->SetSite(static_cast<nsIWebBrowserSite*>(this));
    return NS_OK;
}

NS_IMETHODIMP CBrowserWrapper::ReservedOp1() { return NS_OK; }
NS_IMETHODIMP CBrowserWrapper::ReservedOp2() { return NS_OK; }
NS_IMETHODIMP CBrowserWrapper::ReservedOp3() { return NS_OK; }

int CBrowserWrapper::LoadUrl(const char* url) {
    // Returns 0 when CreateBrowser has not made a browser yet, or when url is null.
    if (!m_pWebBrowser || !url) return 0;
    PRUnichar* wide = AnsiToUnicode(url);
    if (!wide) return 0;
    int started = 0;
    nsCOMPtr<nsIWebNavigation> nav = do_QueryInterface(m_pWebBrowser);
    if (nav && NS_SUCCEEDED(nav->LoadURI(wide, nsIWebNavigation::LOAD_FLAGS_NONE, nullptr,
                                         nullptr, nullptr)))
        started = 1;
    // The converted string is freed on both outcomes of the load.
    free(wide);
    return started;
}

// Returns null at each step that yields nothing. On success, the reference from GetDOMDocument
// passes to the caller.
nsIDOMDocument* CBrowserWrapper::GetDocument() {
    if (!m_pDocShell) return nullptr;
    nsCOMPtr<nsIContentViewer> viewer;
    if (NS_FAILED(m_pDocShell->GetContentViewer(getter_AddRefs(viewer))) || !viewer)
        return nullptr;
    nsIDOMDocument* doc = nullptr;
    if (NS_FAILED(viewer->GetDOMDocument(&doc))) return nullptr;
    return doc;
}

PRUnichar* AnsiToUnicode(const char* ansi) {
    if (!ansi) return nullptr;
    size_t len = strlen(ansi);
    // This bound keeps (len + 1) * 2 bytes at or below 0x80000000, so the calloc size cannot
    // overflow.
    if (len >= 0x3FFFFFFF) return nullptr;
    // The ANSI code page gives at most one UTF-16 unit a byte.
    std::u16string text;
    tw::text::AppendUtf16(text, std::string_view(ansi, len), CP_ACP);
    // Cutting the text to len units means the copy never reaches the last unit. For "abc", len is
    // 3, the buffer holds 4 zeroed units, and wide[3] stays the terminator.
    text.resize(std::min(text.size(), len));
    PRUnichar* wide = static_cast<PRUnichar*>(calloc(len + 1, sizeof(PRUnichar)));
    if (!wide) return nullptr;
    std::copy(text.begin(), text.end(), wide);
    return wide;
}
