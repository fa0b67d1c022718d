/*
 * Routes window messages from one class procedure, Thunk, to the Window object passed as the
 * creation parameter. WM_NCCREATE stores the object in GWLP_USERDATA and sets hwnd_, each later
 * message is dispatched to HandleMessage, and WM_NCDESTROY undoes the binding in both directions.
 * RegisterWindowClass installs Thunk for every class it registers, and CreateWindowOf registers
 * the class on demand before creating the window. An exception from a handler is reported and then
 * followed by OnHandlerFailed and ErrorResult.
 */
#include "ui/win32/base/window.h"

#include "ui/win32/base/app_error.h"

namespace pelimo::win32 {

// A null module name asks for the module of the running executable.
HINSTANCE ModuleInstance() { return ::GetModuleHandleW(nullptr); }

bool RegisterWindowClass(const WindowClass& spec) {
  const HINSTANCE instance = ModuleInstance();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A class that is already registered keeps its first spec; a later spec with the same name
  // changes nothing.
  if (::GetClassInfoExW(instance, spec.name, &wc)) return true;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.style = spec.style;
  wc.lpfnWndProc = &Window::Thunk;
  wc.hInstance = instance;
  wc.hIcon = spec.icon;
  wc.hCursor = spec.cursor != nullptr ? spec.cursor : ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = spec.background != nullptr ? spec.background : ::GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = spec.name;
  return ::RegisterClassExW(&wc) != 0;
}

Window::~Window() {
  if (hwnd_ != nullptr) {
    // The window outlived its object's owner: unbind first so no message reaches a half
    // destroyed object.
    const HWND gone = hwnd_;
    ::SetWindowLongPtrW(gone, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    ::DestroyWindow(gone);
  }
}

HWND Window::CreateWindowOf(const WindowClass& spec, DWORD exStyle, const wchar_t* title, DWORD style,
                            RECT bounds, HWND parentOrOwner, int controlId) {
  // One window per object: an object that is already bound refuses a second window.
  if (hwnd_ != nullptr || !RegisterWindowClass(spec)) return nullptr;
  // For a child window the menu parameter carries the control id; for any other window it would be
  // a menu handle, so none is passed.
  const HMENU menu = (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)) : nullptr;
  ::CreateWindowExW(exStyle, spec.name, title, style, bounds.left, bounds.top, bounds.right - bounds.left,
                    bounds.bottom - bounds.top, parentOrOwner, menu, ModuleInstance(), this);
  // Thunk sets hwnd_ during creation, so this is null if creation failed before WM_NCCREATE or if
  // the window was already destroyed again.
  return hwnd_;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefaultHandling(message, wparam, lparam);
}

LRESULT Window::DefaultHandling(UINT message, WPARAM wparam, LPARAM lparam) {
  return ::DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK Window::Thunk(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    if (self != nullptr) {
      self->hwnd_ = hwnd;
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  }
  // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object and get the
  // default handling.
  auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // The object hears WM_NCDESTROY like any message, then lets go of the handle.
    GuardHandler([&] { return self->HandleMessage(message, wparam, lparam); }, LRESULT{0});
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    GuardHandler([&] { self->OnWindowGone(); return 0; }, 0);
    return 0;
  }
  try {
    return self->HandleMessage(message, wparam, lparam);
  } catch (...) {
    // Reported inside the catch block, where the current exception is still available.
    ReportCurrentException();
  }
  GuardHandler([&] { self->OnHandlerFailed(message); return 0; }, 0);
  // Both follow-ups are guarded as well, so no exception leaves the window procedure.
  return GuardHandler([&] { return self->ErrorResult(message); }, LRESULT{0});
}

}  // namespace pelimo::win32
