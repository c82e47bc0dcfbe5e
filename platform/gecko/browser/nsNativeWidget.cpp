// The native widget (a hidden top-level window, or a child of the parent
// given) and the window watcher, whose creator decides about pop-ups.
#include <windows.h>

#include <new>

#include "nsCOMPtr.h"
#include "nsIWidget.h"
#include "nsIWindowWatcher.h"
#include "nsWebBrowser.h"

namespace {

// Owns one HWND from Create until Destroy or destruction; bounds_ tracks the last rectangle given.
class NativeWidget final : public nsIWidget {
 public:
  NS_DECL_ISUPPORTS

  NS_IMETHOD Create(nsNativeWidget parent, const nsRect& rect, const nsWidgetInitData* init) override {
    // A second Create on the same widget is refused and keeps the existing window.
    if (wnd_) return NS_ERROR_ALREADY_INITIALIZED;
    // The class is registered once per process, at the first Create. DefWindowProcA leaves the
    // window's messages to the system.
    static ATOM atom = [] {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = DefWindowProcA;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      wc.lpszClassName = "TwHtmlEngineWidget";
      return RegisterClassA(&wc);
    }();
    if (!atom) return NS_ERROR_FAILURE;
    // The widget is a child window when a parent is given and a pop-up otherwise.
    DWORD style = parent ? WS_CHILD : WS_POPUP;
    if (init && init->clipChildren) style |= WS_CLIPCHILDREN;
    if (init && init->clipSiblings) style |= WS_CLIPSIBLINGS;
    wnd_ = CreateWindowExA(0, "TwHtmlEngineWidget", "", style, rect.x, rect.y, rect.width, rect.height,
                           static_cast<HWND>(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!wnd_) return NS_ERROR_FAILURE;
    bounds_ = rect;
    return NS_OK;
  }
  NS_IMETHOD Destroy() override {
    if (wnd_) DestroyWindow(wnd_);
    wnd_ = nullptr;
    return NS_OK;
  }
  NS_IMETHOD GetBounds(nsRect& rect) override {
    rect = bounds_;
    return NS_OK;
  }
  NS_IMETHOD Resize(PRInt32 x, PRInt32 y, PRInt32 width, PRInt32 height, PRBool repaint) override {
    // Bounds are stored even before Create, so GetBounds reports them either way.
    bounds_ = nsRect(x, y, width, height);
    if (wnd_) MoveWindow(wnd_, x, y, width, height, repaint);
    return NS_OK;
  }
  NS_IMETHOD Show(PRBool show) override {
    // SW_SHOWNA shows the window without activating it.
    if (wnd_) ShowWindow(wnd_, show ? SW_SHOWNA : SW_HIDE);
    return NS_OK;
  }
  NS_IMETHOD_(void*) GetNativeData(PRUint32 kind) override {
    // Both kinds give the HWND, which is null before Create and after Destroy.
    return (kind == NS_NATIVE_WIDGET || kind == NS_NATIVE_WINDOW) ? wnd_ : nullptr;
  }

 private:
  // Destroys the window if Destroy was never called.
  ~NativeWidget() {
    if (wnd_) DestroyWindow(wnd_);
  }
  HWND wnd_ = nullptr;
  nsRect bounds_;
};
NS_IMPL_ISUPPORTS1(NativeWidget, nsIWidget)

class WindowWatcher final : public nsIWindowWatcher {
 public:
  NS_DECL_ISUPPORTS
  NS_IMETHOD SetWindowCreator(nsIWindowCreator* creator) override {
    // The nsCOMPtr holds a reference to the creator until it is replaced.
    creator_ = creator;
    return NS_OK;
  }
  NS_IMETHOD GetWindowCreator(nsIWindowCreator** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = creator_;
    if (creator_) creator_->AddRef();
    return NS_OK;
  }

 private:
  ~WindowWatcher() = default;
  nsCOMPtr<nsIWindowCreator> creator_;
};
NS_IMPL_ISUPPORTS1(WindowWatcher, nsIWindowWatcher)

template <class T>
nsresult Construct(nsISupports* outer, const nsIID& iid, void** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = nullptr;
  if (outer) return NS_ERROR_NO_AGGREGATION;
  T* obj = new (std::nothrow) T;
  if (!obj) return NS_ERROR_OUT_OF_MEMORY;
  obj->AddRef();
  nsresult rv = obj->QueryInterface(iid, result);
  obj->Release();
  return rv;
}

}  // namespace

nsresult NS_NewNativeWidget(nsISupports* outer, const nsIID& iid, void** result) {
  return Construct<NativeWidget>(outer, iid, result);
}

nsresult NS_NewWindowWatcher(nsISupports* outer, const nsIID& iid, void** result) {
  return Construct<WindowWatcher>(outer, iid, result);
}
