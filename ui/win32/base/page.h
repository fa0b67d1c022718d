// A page of controls over a model: a page of the settings dialog's notebook, or a page of a
// property sheet (setup's wizard). The page builds its controls from a table; OnInit fills
// them, OnKillActive may keep the user on the page, OnApply writes the model.
//
//   class MousePage : public win32::BoundPage<AppSettings> {
//    public:
//     explicit MousePage(AppSettings& app) : BoundPage(app, kMouseBindings) {}
//    protected:
//     std::span<const win32::ControlSpec> Controls() const override { return kMouseControls; }
//     bool OnCommand(int id, int code) override { ... the few special handlers ... }
//   };
//
//   Notebook:       page.CreateIn(dialog, area);  page.Show(true);
//                   if (page.KillActive()) ... switch;   on OK: if (page.Apply()) ...
//   Property sheet: PROPSHEETPAGEW p = page.SheetPage(L"title", {300, 180});  (dialog units)
//                   the sheet calls OnInit / OnSetActive / OnKillActive / OnApply itself.
//
// Every call into a page's handlers runs inside the error guard: an exception goes to the
// application's error handler, and a page whose OnKillActive or OnApply threw is treated as
// refusing (the user stays, nothing half-applied is confirmed).
#pragma once

#include <windows.h>
#include <prsht.h>

#include <span>
#include <vector>

#include "ui/win32/base/bindings.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/window.h"

namespace pelimo::win32 {

class Page : public Window {
 public:
  // A hidden child of `parent` covering `area`; OnInit runs before this returns.
  bool CreateIn(HWND parent, RECT area, int controlId = 0);
  void Show(bool visible);

  // What a notebook host calls. False: the page keeps the user (and has said why).
  bool KillActive();
  bool Apply();
  void SetActive();

  // A property-sheet page of `sizeInDialogUnits` whose window is this object. The page
  // object must outlive the sheet.
  PROPSHEETPAGEW SheetPage(const wchar_t* title, SIZE sizeInDialogUnits);

 protected:
  virtual std::span<const ControlSpec> Controls() const { return {}; }
  virtual void OnInit() {}
  virtual void OnSetActive() {}
  virtual bool OnKillActive() { return true; }
  virtual bool OnApply() { return true; }
  virtual bool OnCommand(int id, int code);
  virtual bool OnNotify(const NMHDR& header, LRESULT& result);

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  static INT_PTR CALLBACK SheetThunk(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void Initialise();

  std::vector<DWORD> sheetTemplate_;  // DWORDs: a dialog template must be aligned
};

// A page whose controls are bound to `model` by a table: loaded in OnInit, checked in
// OnKillActive (the first control that holds no valid value gets the focus), stored in
// OnApply. A derived page adds its special handlers and calls these when it overrides them.
template <typename Model>
class BoundPage : public Page {
 public:
  BoundPage(Model& model, std::span<const Binding<Model>> bindings) : model_(model), bindings_(bindings) {}

  Model& model() { return model_; }

 protected:
  void OnInit() override { LoadBindings(hwnd(), model_, bindings_); }
  bool OnKillActive() override {
    Model scratch = model_;
    return Refuse(StoreBindings(hwnd(), scratch, bindings_));
  }
  bool OnApply() override { return Refuse(StoreBindings(hwnd(), model_, bindings_)); }

 private:
  bool Refuse(int badControl) {
    if (badControl == 0) return true;
    ::SetFocus(::GetDlgItem(hwnd(), badControl));
    ::SendDlgItemMessageW(hwnd(), badControl, EM_SETSEL, 0, -1);
    return false;
  }

  Model& model_;
  std::span<const Binding<Model>> bindings_;
};

}  // namespace pelimo::win32
