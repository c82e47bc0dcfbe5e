// GeckoHost.cpp - engine start-up, the hidden browser and the nested loop.
#include "GeckoHost.h"

#include "BrowserWrapper.h"
#include "ConvertProgress.h"
#include "PdfJob.h"
#include "afxwin.h"
#include "nsCOMPtr.h"
#include "nsIComponentRegistrar.h"
#include "nsIServiceManager.h"
#include "nsXPCOM.h"

// ---- CNullWindowCreator

NS_IMPL_ISUPPORTS1(CNullWindowCreator, nsIWindowCreator)

NS_IMETHODIMP CNullWindowCreator::CreateChromeWindow(nsISupports*, PRUint32, nsISupports** result) {
    if (!result) return NS_ERROR_NULL_POINTER;
    *result = nullptr;
    return NS_OK;
}

// ---- CGeckoHost

CGeckoHost::CGeckoHost()
    : m_pServiceManager(nullptr), m_pBrowser(nullptr) {
    g_bConverting = FALSE;
    nsresult rv = StartEngine();
    // Without a running kit there is no window watcher to tell: the host
    // stays, and loads fail.
    if (NS_FAILED(rv) || !m_pServiceManager) return;
    CNullWindowCreator* creator = new CNullWindowCreator;
    creator->AddRef();
    nsCOMPtr<nsIWindowWatcher> watcher;
    m_pServiceManager->GetServiceByContractID(NS_WINDOWWATCHER_CONTRACTID,
                                              NS_GET_IID(nsIWindowWatcher), getter_AddRefs(watcher));
    if (watcher) watcher->SetWindowCreator(creator);
    creator->Release();
}

CGeckoHost::~CGeckoHost() {
    NS_IF_RELEASE(m_pBrowser);
    NS_IF_RELEASE(m_pServiceManager);
}

nsresult CGeckoHost::StartEngine() {
    NS_IF_RELEASE(m_pServiceManager);
    nsresult rv = NS_InitXPCOM2(&m_pServiceManager, nullptr, nullptr);
    if (NS_FAILED(rv)) {
        m_pServiceManager = nullptr;
        AfxMessageBox("Library initializing failed.", MB_OK | MB_ICONEXCLAMATION);
        return rv;
    }
    nsCOMPtr<nsIComponentRegistrar> registrar = do_QueryInterface(m_pServiceManager);
    if (registrar) {
        nsCOMPtr<nsIFactory> factory = new CPdfJobFactory;
        registrar->RegisterFactory(CLSID_PdfJob, nullptr, nullptr, factory);
    }
    return NS_OK;
}

CBrowserWrapper* CGeckoHost::EnsureBrowser() {
    if (m_pBrowser) return m_pBrowser;
    CBrowserWrapper* browser = new CBrowserWrapper;
    browser->AddRef();
    if (NS_FAILED(browser->CreateBrowser(0, 0, 620, 400))) {
        browser->Release();
        return nullptr;
    }
    m_pBrowser = browser;
    return m_pBrowser;
}

namespace {

// Dispatches one message taken from the queue; a WM_QUIT stops the
// conversion and is posted again for the application's own loop. FALSE
// for a WM_QUIT. The application sees the message first, as in its own
// loop: its shortcuts, menu-bar keys and dialog keys work meanwhile. Left
// to the window's default handling, F10 or Alt would put the main window
// into its menu mode, and the wait would stop until Escape.
BOOL DispatchTaken(const MSG& msg) {
    MSG own = msg;
    CWinThread* pThread = AfxGetThread();
    if (msg.message != WM_QUIT && pThread != NULL && pThread->PreTranslateMessage(&own)) return TRUE;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    if (msg.message != WM_QUIT) return TRUE;
    g_bConverting = FALSE;
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return FALSE;
}

// Takes the next message, those below WM_USER first.
BOOL TakeMessage(MSG* msg) {
    return ::PeekMessageA(msg, nullptr, 0, WM_USER - 1, PM_REMOVE) ||
           ::PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE);
}

}  // namespace

BOOL CGeckoHost::RunNestedLoop(const std::function<BOOL()>& poll) {
    BOOL over = FALSE;
    while (!over) {
        MSG msg;
        if (!TakeMessage(&msg)) {
            ::WaitMessage();
            if (poll && poll()) over = TRUE;
            continue;
        }
        if (poll && poll()) over = TRUE;
        // The quit request belongs to the application's own loop: stop the
        // walk and hand the request on.
        if (!DispatchTaken(msg)) return FALSE;
        // What the message's handler changed (a Cancel clearing the
        // converting flag, a load's end) counts now, not only once another
        // message arrives.
        if (!over && poll && poll()) over = TRUE;
    }
    return TRUE;
}

BOOL CGeckoHost::DispatchQueuedIfDue() {
    // Each look at the queue is a trip to the window system: a few each
    // frame of the progress dialog's repaint are enough.
    static DWORD last = 0;
    const DWORD now = ::GetTickCount();
    if (now - last < 15) return TRUE;
    last = now;
    // Bounded: a handler that queues a message again must not keep the
    // caller here.
    MSG msg;
    for (int i = 0; i < 64 && TakeMessage(&msg); ++i)
        if (!DispatchTaken(msg)) return FALSE;
    return TRUE;
}
