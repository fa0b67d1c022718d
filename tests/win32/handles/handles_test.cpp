// The handle owners: what they close, when, and what they hand away.
#include "platform/win32/handles.h"

#include <gtest/gtest.h>

#include <utility>

namespace pelimo::win32 {
namespace {

// GetObjectType returns zero when the handle names no live GDI object, so a deleted handle reads
// as dead here.
bool IsLiveGdiObject(HGDIOBJ object) { return ::GetObjectType(object) != 0; }

bool IsOpenKernelHandle(HANDLE handle) {
  DWORD flags = 0;
  // GetHandleInformation fails on a handle value that is no longer open; the flags are only its
  // required out parameter.
  return ::GetHandleInformation(handle, &flags) != FALSE;
}

HBITMAP NewBitmap() { return ::CreateBitmap(2, 2, 1, 1, nullptr); }
HRGN NewRegion() { return ::CreateRectRgn(0, 0, 3, 3); }
HBRUSH NewBrush() { return ::CreateSolidBrush(RGB(1, 2, 3)); }
HPEN NewPen() { return ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }
HFONT NewFont() {
  LOGFONTW font{};
  font.lfHeight = 12;
  return ::CreateFontIndirectW(&font);
}

// The same life cycle for every kind of GDI object.
template <typename Object>
void CheckGdiOwner(Object (*create)()) {
  // Both handles are declared outside the inner scope so they can still be checked after their
  // owners are destroyed.
  Object kept = nullptr;
  Object dropped = nullptr;
  {
    ScopedGdiObject<Object> owner(create());
    ASSERT_TRUE(owner);
    dropped = owner.get();
    ScopedGdiObject<Object> handed(create());
    // release() empties the owner, so its destructor at the end of the scope leaves this object
    // alone.
    kept = handed.release();
    EXPECT_FALSE(handed);
  }
  EXPECT_FALSE(IsLiveGdiObject(dropped)) << "deleted at the end of its scope";
  ASSERT_TRUE(IsLiveGdiObject(kept)) << "a released object is left alone";
  // Taking the released object back lets it be deleted when this run ends instead of staying
  // alive.
  ScopedGdiObject<Object> cleanup(kept);

  // Moving hands the object over exactly once; assigning over an owner deletes what it held.
  ScopedGdiObject<Object> first(create());
  const Object moved = first.get();
  ScopedGdiObject<Object> second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), moved);
  ScopedGdiObject<Object> third(create());
  const Object overwritten = third.get();
  // Move-assignment deletes what third held before taking moved, and leaves second empty.
  third = std::move(second);
  EXPECT_FALSE(IsLiveGdiObject(overwritten));
  EXPECT_TRUE(IsLiveGdiObject(moved));
  // reset() deletes moved and takes a new object, which third deletes when the function returns.
  third.reset(create());
  EXPECT_FALSE(IsLiveGdiObject(moved));
}

// Each call runs the whole life cycle for one kind of object; a failed ASSERT inside the helper
// ends only that call.
TEST(Handles, GdiObjectsAreDeletedUnlessReleased) {
  CheckGdiOwner(&NewBitmap);
  CheckGdiOwner(&NewRegion);
  CheckGdiOwner(&NewBrush);
  CheckGdiOwner(&NewPen);
  CheckGdiOwner(&NewFont);
}

TEST(Handles, DcIsDeletedAndSelectionIsUndone) {
  HDC gone = nullptr;
  ScopedBitmap bitmap(NewBitmap());
  {
    ScopedDC dc(::CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    gone = dc.get();
    // A new memory DC already holds a default bitmap; it is recorded so the deselection can be
    // checked against it.
    const HGDIOBJ original = ::GetCurrentObject(dc.get(), OBJ_BITMAP);
    {
      ScopedSelectObject selected(dc.get(), bitmap.get());
      EXPECT_TRUE(selected);
      EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BITMAP), bitmap.get());
    }
    // The selection owner put the earlier bitmap back when it left its scope.
    EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BITMAP), original);

    // A failed selection reports itself and puts nothing back.
    ScopedSelectObject failed(dc.get(), reinterpret_cast<HGDIOBJ>(0x1234));
    // A selection that GDI refused makes the owner test false.
    EXPECT_FALSE(failed);
  }
  EXPECT_FALSE(IsLiveGdiObject(gone));
  EXPECT_TRUE(IsLiveGdiObject(bitmap.get())) << "deselected, so deleting the DC spared it";
}

TEST(Handles, KernelHandlesAreClosedAndFailureValuesAreNotHandles) {
  HANDLE gone = nullptr;
  {
    ScopedHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    gone = event.get();
    EXPECT_TRUE(IsOpenKernelHandle(gone));
  }
  EXPECT_FALSE(IsOpenKernelHandle(gone));

  // This open fails and returns INVALID_HANDLE_VALUE rather than null; the owner must treat that
  // value as empty.
  ScopedHandle missing(::CreateFileW(L"Z:\\no\\such\\folder\\file", GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(ScopedHandle());
}

TEST(Handles, RegistryKeysAreClosedUnlessReleased) {
  // A key that is gone answers ERROR_INVALID_HANDLE to any question about it.
  const auto isOpen = [](HKEY key) {
    DWORD subkeys = 0;
    return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr) == ERROR_SUCCESS;
  };
  const auto open = [] {
    HKEY key = nullptr;
    // This is EXPECT rather than ASSERT because the lambda returns a key; on failure the key stays
    // null and the ASSERT_TRUE on the owner stops the test.
    EXPECT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    return key;
  };
  HKEY dropped = nullptr;
  HKEY kept = nullptr;
  {
    ScopedRegistryKey owner(open());
    ASSERT_TRUE(owner);
    dropped = owner.get();
    EXPECT_TRUE(isOpen(dropped));
    ScopedRegistryKey handed(open());
    kept = handed.release();
  }
  EXPECT_FALSE(isOpen(dropped));
  EXPECT_TRUE(isOpen(kept));
  // Hands the released key back so it is closed when the test ends.
  ScopedRegistryKey cleanup(kept);
  EXPECT_FALSE(ScopedRegistryKey());
}

TEST(Handles, ModuleIsFreedAndMissingEntryPointsAreNull) {
  const wchar_t* name = L"mscms.dll";  // colour management: nothing here loads it otherwise
  // The module must not be loaded beforehand, otherwise the null check after the scope could not
  // show that the owner freed it.
  ASSERT_EQ(::GetModuleHandleW(name), nullptr);
  {
    ScopedModule module(::LoadLibraryW(name));
    ASSERT_TRUE(module);
    // Procedure gives the address of an export the module has and null for a name it lacks.
    EXPECT_NE(module.Procedure<void WINAPI()>("OpenColorProfileW"), nullptr);
    EXPECT_EQ(module.Procedure<void WINAPI()>("NoSuchEntryPoint"), nullptr);
  }
  EXPECT_EQ(::GetModuleHandleW(name), nullptr);
  // An empty owner has no module to look in and returns null.
  EXPECT_EQ(ScopedModule().Procedure<void WINAPI()>("OpenColorProfileW"), nullptr);
}

}  // namespace
}  // namespace pelimo::win32
