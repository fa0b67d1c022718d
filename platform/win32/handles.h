// Owners for the Win32 handles the program holds, so that no path (an early return, an
// exception passing through) leaks a GDI object, a DC or a kernel handle. Raw
// CloseHandle / DeleteObject / DeleteDC / ReleaseDC / FreeLibrary calls belong in here only.
//
//   ScopedHandle           kernel handles (CloseHandle)
//   ScopedGdiObject<T>     bitmaps, regions, brushes, fonts, pens (DeleteObject)
//   ScopedDC               DCs from CreateCompatibleDC / CreateDC (DeleteDC)
//   ScopedWindowDC         a window's DC from GetDC (ReleaseDC)
//   ScopedSelectObject     an object selected into a DC for one scope
//   ScopedModule           a DLL from LoadLibrary (FreeLibrary)
//   ScopedMenu             a menu from CreatePopupMenu / CreateMenu (DestroyMenu)
//   ScopedHook             a hook from SetWindowsHookEx (UnhookWindowsHookEx)
//   ScopedLocalMemory<T>   a buffer the system allocated for us (LocalFree)
//   ScopedRegistryKey      a key from RegOpenKeyEx / RegCreateKeyEx (RegCloseKey)
//   ScopedImageList        an image list from ImageList_Create (ImageList_Destroy)
//
// Every owner is move-only. release() hands the handle away without closing it: a region
// passed to SetWindowRgn belongs to the system once the call succeeds and must not be deleted
// by us afterwards.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <type_traits>
#include <utility>

namespace pelimo::win32 {

// The common part: a handle value, the value that means "none", and how to close one.
template <typename Handle, typename Traits>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }

  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return Traits::IsValid(handle_); }

  // Gives up ownership; the caller (or the system) is responsible for the handle now.
  [[nodiscard]] Handle release() {
    Handle handle = handle_;
    handle_ = Traits::None();
    return handle;
  }

  // Closes the handle held so far and takes `handle` instead.
  void reset(Handle handle = Traits::None()) {
    if (Traits::IsValid(handle_)) Traits::Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = Traits::None();
};

struct KernelHandleTraits {
  static HANDLE None() { return nullptr; }
  // CreateFile reports failure as INVALID_HANDLE_VALUE, most other calls as null; neither is
  // closed. (INVALID_HANDLE_VALUE is also the current-process pseudo handle, which needs no
  // closing either.)
  static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { ::CloseHandle(h); }
};
using ScopedHandle = UniqueHandle<HANDLE, KernelHandleTraits>;

template <typename Object>
struct GdiObjectTraits {
  static Object None() { return nullptr; }
  static bool IsValid(Object h) { return h != nullptr; }
  static void Close(Object h) { ::DeleteObject(h); }
};
template <typename Object>
  requires std::is_convertible_v<Object, HGDIOBJ>
using ScopedGdiObject = UniqueHandle<Object, GdiObjectTraits<Object>>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedRegion = ScopedGdiObject<HRGN>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedPen = ScopedGdiObject<HPEN>;

struct CreatedDcTraits {
  static HDC None() { return nullptr; }
  static bool IsValid(HDC h) { return h != nullptr; }
  static void Close(HDC h) { ::DeleteDC(h); }
};
using ScopedDC = UniqueHandle<HDC, CreatedDcTraits>;

struct ModuleTraits {
  static HMODULE None() { return nullptr; }
  static bool IsValid(HMODULE h) { return h != nullptr; }
  static void Close(HMODULE h) { ::FreeLibrary(h); }
};

struct MenuTraits {
  static HMENU None() { return nullptr; }
  static bool IsValid(HMENU h) { return h != nullptr; }
  static void Close(HMENU h) { ::DestroyMenu(h); }
};
using ScopedMenu = UniqueHandle<HMENU, MenuTraits>;

struct HookTraits {
  static HHOOK None() { return nullptr; }
  static bool IsValid(HHOOK h) { return h != nullptr; }
  static void Close(HHOOK h) { ::UnhookWindowsHookEx(h); }
};
using ScopedHook = UniqueHandle<HHOOK, HookTraits>;

// Only keys we opened or created: the predefined roots (HKEY_CURRENT_USER, ...) are never
// handed to an owner.
struct RegistryKeyTraits {
  static HKEY None() { return nullptr; }
  static bool IsValid(HKEY h) { return h != nullptr; }
  static void Close(HKEY h) { ::RegCloseKey(h); }
};
using ScopedRegistryKey = UniqueHandle<HKEY, RegistryKeyTraits>;

// The key `path` below `root`, opened with `access`; an empty owner when it cannot be opened.
inline ScopedRegistryKey OpenRegistryKey(HKEY root, const wchar_t* path, REGSAM access) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(root, path, 0, access, &opened) != ERROR_SUCCESS) return {};
  return ScopedRegistryKey(opened);
}

// A control shown with one (TVM_SETIMAGELIST, LVM_SETIMAGELIST) does not destroy it: the
// owner must outlive the control's use of it.
struct ImageListTraits {
  static HIMAGELIST None() { return nullptr; }
  static bool IsValid(HIMAGELIST h) { return h != nullptr; }
  static void Close(HIMAGELIST h) { ::ImageList_Destroy(h); }
};
using ScopedImageList = UniqueHandle<HIMAGELIST, ImageListTraits>;

// FormatMessage's FORMAT_MESSAGE_ALLOCATE_BUFFER and similar calls hand back LocalAlloc memory.
template <typename T>
struct LocalMemoryTraits {
  static T* None() { return nullptr; }
  static bool IsValid(T* p) { return p != nullptr; }
  static void Close(T* p) { ::LocalFree(p); }
};
template <typename T>
using ScopedLocalMemory = UniqueHandle<T*, LocalMemoryTraits<T>>;

// A loaded DLL. Procedure<F>() looks up an entry point with its type; a missing one is a
// null pointer, to be tested before the call.
class ScopedModule : public UniqueHandle<HMODULE, ModuleTraits> {
 public:
  using UniqueHandle::UniqueHandle;

  template <typename Function>
    requires std::is_function_v<Function>
  Function* Procedure(const char* name) const {
    if (!*this) return nullptr;
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(::GetProcAddress(get(), name)));
  }
};

// A window's DC (GetDC; null window = the screen), given back with ReleaseDC, which needs the
// window it came from.
class ScopedWindowDC {
 public:
  explicit ScopedWindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ~ScopedWindowDC() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }
  ScopedWindowDC(ScopedWindowDC&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  ScopedWindowDC& operator=(ScopedWindowDC&&) = delete;
  ScopedWindowDC(const ScopedWindowDC&) = delete;
  ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects a bitmap, brush, font or pen into a DC for one scope and puts the previous object
// back at its end, so the DC can be deleted and the object used elsewhere. Not for regions:
// selecting a region returns no previous object.
class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {
    if (previous_ == HGDI_ERROR) previous_ = nullptr;
  }
  ~ScopedSelectObject() {
    if (previous_ != nullptr) ::SelectObject(dc_, previous_);
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

  // False when the selection failed (the DC is unchanged then).
  explicit operator bool() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace pelimo::win32
