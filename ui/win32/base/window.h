// A C++ object behind a window: the class is registered once, and one window procedure
// routes every message to the object's HandleMessage inside the error guard (app_error.h).
//
//   class TFormThing : public win32::Window {
//     bool Create(HWND owner) {
//       return CreateWindowOf({L"TFormThing", CS_DBLCLKS}, WS_EX_TOOLWINDOW, L"caption",
//                             WS_POPUP, {0, 0, 200, 100}, owner) != nullptr;
//     }
//    protected:
//     LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
//       if (message == WM_PAINT) { ...; return 0; }
//       return DefaultHandling(message, wparam, lparam);
//     }
//   };
//
// hwnd() is set from WM_NCCREATE on and null again once WM_NCDESTROY has passed; the object
// must outlive its window (the destructor destroys a window that is still there). A handler
// may destroy its own window; code after that must look at hwnd() first.
// An exception from a handler goes to the application's error handler, then the window hears
// OnHandlerFailed, and the message returns ErrorResult() (0 unless a window says otherwise).
#pragma once

#include <windows.h>

namespace pelimo::win32 {

// What a window class needs beyond the procedure, which is always the thunk.
struct WindowClass {
  const wchar_t* name;
  UINT style = 0;
  HCURSOR cursor = nullptr;     // null: the arrow
  HBRUSH background = nullptr;  // null: the dialog face colour
  HICON icon = nullptr;
};

// Registers the class in this module once per process (a second call finds it). False when
// the system refuses.
bool RegisterWindowClass(const WindowClass& spec);

// The module the program's windows and resources belong to.
HINSTANCE ModuleInstance();

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }

 protected:
  // Registers `spec` and creates a window of it bound to this object. Null on failure.
  HWND CreateWindowOf(const WindowClass& spec, DWORD exStyle, const wchar_t* title, DWORD style,
                      RECT bounds, HWND parentOrOwner, int controlId = 0);

  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT DefaultHandling(UINT message, WPARAM wparam, LPARAM lparam);
  // After WM_NCDESTROY, with hwnd() already null (the object may be reused or deleted).
  virtual void OnWindowGone() {}
  virtual LRESULT ErrorResult(UINT) const { return 0; }
  // After an error from one of this window's handlers has gone to the error handler: a
  // window whose state is now unknown may close itself here.
  virtual void OnHandlerFailed(UINT) {}

  // For windows the system creates for us (property-sheet pages): bind an existing handle.
  void AttachHandle(HWND hwnd) { hwnd_ = hwnd; }

 private:
  friend bool RegisterWindowClass(const WindowClass& spec);
  static LRESULT CALLBACK Thunk(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;
};

}  // namespace pelimo::win32
