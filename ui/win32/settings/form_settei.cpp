/*
 * Runs the settings dialog. A topic tree on the left picks which settings page is shown in the
 * area to its right, and all pages edit one SettingsDraft built from the host's Settings. The
 * constructor wires the host's services into the pages and builds the account page plus the
 * general, character and other page groups. OnInit creates the tree, places every page and shows
 * the account page. OK, export and import each collect every page's fields into the draft, then
 * check, store and write; a failed check brings the failing page, tab and control forward.
 */
#include "ui/win32/settings/form_settei.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <set>

#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/derived.h"
#include "core/settings/export_file.h"
#include "core/settings/pages/mail_programs.h"
#include "core/text/ascii.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/file_chooser.h"
#include "ui/win32/base/japanese_font.h"
#include "platform/win32/registry_win32.h"
#include "ui/win32/label/icon_strip.h"
#include "ui/win32/settings/form_password.h"
#include "platform/win32/winmm_audio.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

using win32::ControlKind;
using win32::ControlSpec;

// Client size of the dialog; the tree, the page area and the button row beneath them all lie
// inside it.
constexpr SIZE kClientSize{676, 458};
// Wide enough for the longest topic in bold (the selected node) with its focus frame.
constexpr RECT kTreeArea{8, 8, 218, 412};
// Every page is created into this same rectangle, and pages are switched by hiding one and showing
// another, not by moving them.
constexpr RECT kPageArea{226, 4, 668, 412};

// Buttons under the tree and page area; Cancel uses IDCANCEL and is not handled in this file's
// OnCommand.
constexpr ControlSpec kFrameControls[] = {
    {ControlKind::kButton, TFormSettei::kBtnSave, "設定内容をファイルに保存", {8, 420, 196, 450}},
    {ControlKind::kButton, TFormSettei::kBtnLoad, "設定内容をファイルから読込", {202, 420, 390, 450}},
    {ControlKind::kButton, TFormSettei::kBtnOK, "OK", {480, 420, 570, 450}},
    {ControlKind::kButton, IDCANCEL, "キャンセル", {576, 420, 668, 450}},
};

// The topic tree: text, level (0 top, 1 under the last top node), the node's number, the page
// it shows and the picture it carries.
struct TreeNode {
  const char* text;
  int level;
  // Stored as the tree item's lParam; the numbers do not follow tree order (マウス is 18 under the
  // first topic), so a node's page is found by searching.
  int number;
  const char* page;
  int icon;
};
// A level-1 entry attaches to the nearest level-0 entry above it, so order here decides the tree's
// shape; e.g. マウス sits under アカウントの設定 because no top node comes between them.
constexpr TreeNode kTree[] = {
    {"アカウントの設定", 0, 0, "Account", 0},
    {"プロキシの設定", 1, 1, "Proxy", 1},
    {"着信音の設定", 1, 2, "Music", 1},
    {"メールソフト起動の設定", 1, 3, "MailSoft", 1},
    {"接続の設定", 1, 4, "Dialup", 1},
    {"マウス", 1, 18, "Mouse", 1},
    {"キャラクター", 0, 5, "Chara", 5},
    {"吹きだしの設定", 1, 6, "Fukidasi", 1},
    {"吹きだしメッセージ", 1, 14, "FukidasiMsg", 1},
    {"吹きだしの色・フォント", 1, 15, "fukidasiColor", 1},
    {"その他", 0, 7, "None", 0},
    {"個人情報保護", 1, 19, "pass", 1},
    {"時間設定", 1, 8, "Time", 1},
    {"迷惑メール", 1, 9, "meiwaku", 1},
    {"メーリングリストの設定", 1, 10, "MailingList", 1},
    {"ナイショ メール", 1, 16, "himitu", 1},
    {"お知らせメッセージ", 1, 17, "Schedule", 1},
    {"デバッグモード", 0, 12, "Debug", 0},
};

// Linear search of kTree; nullptr for a number no node carries, which callers take as no page to
// show.
const char* PageOfNumber(int number) {
  for (const auto& node : kTree) {
    if (node.number == number) return node.page;
  }
  return nullptr;
}

// The tree's pictures are the balloon's own: a closed envelope for each topic, an open one
// for the pages under it, a star for the character.
win32::ScopedImageList MakeTreeImages() {
  // If the image list cannot be made or the bitmap fails to load, no pictures are added and the
  // list is returned as it is.
  win32::ScopedImageList images(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 8, 0));
  const win32::ScopedBitmap strip(static_cast<HBITMAP>(::LoadImageW(
      ::GetModuleHandleW(nullptr), win32::kBalloonIconsResource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (images && strip) ImageList_AddMasked(images.get(), strip.get(), win32::kIconKeyColour);
  return images;
}

// EnumFontFamiliesExW callback: puts each face name into the set behind context, skipping names
// with '@', which are vertical-writing variants; returning 1 keeps the enumeration going.
int CALLBACK CollectFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM context) {
  auto* names = reinterpret_cast<std::set<std::wstring>*>(context);
  const std::wstring name = font->lfFaceName;
  if (name.find(L'@') == std::wstring::npos) names->insert(name);
  return 1;
}

// Gives the checks a file-existence test and the SSL flag the dialog was opened with.
class ApplyEnvironmentOfHost final : public ApplyEnvironment {
 public:
  explicit ApplyEnvironmentOfHost(bool ssl) : ssl_(ssl) {}
  bool FileExists(const std::string& path) override { return pelimo::FileExists(path); }
  bool SslAvailable() override { return ssl_; }

 private:
  bool ssl_;
};

}  // namespace

// All character sets are enumerated, the set removes duplicates, then names are sorted in the
// user's locale ignoring case (e.g. "arial" before "Courier") and converted to UTF-8.
std::vector<std::string> InstalledScreenFonts() {
  std::set<std::wstring> names;
  {
    // The screen DC is released when this block closes, before the names are sorted.
    const win32::ScopedWindowDC screen(nullptr);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(screen.get(), &query, CollectFont, reinterpret_cast<LPARAM>(&names), 0);
  }
  std::vector<std::wstring> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end(), [](const std::wstring& a, const std::wstring& b) {
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
           CSTR_LESS_THAN;
  });
  std::vector<std::string> out;
  for (const auto& name : sorted) out.push_back(win32::ToUtf8(name));
  return out;
}

TFormSettei::TFormSettei(SetteiHost host)
    : ModalDialog(L"各種設定", kClientSize, win32::DialogPlacement::kCentreOnScreen),
      host_(std::move(host)) {
  // A host font list is used as given; otherwise installed fonts are enumerated here once, and
  // this list stays fixed for the dialog's life.
  pageServices_.fonts = host_.fonts ? *host_.fonts : InstalledScreenFonts();
  pageServices_.checkLog = host_.checkLog;
  pageServices_.previewOpacity = host_.previewOpacity;
  // The dialog owns an audio player only when the host provides none; the pages are later pointed
  // at whichever one exists.
  if (host_.audio == nullptr) audio_ = std::make_unique<WinMmAudio>();
  files_ = CreatePlatformDataFileSystem();
  registry_ = std::make_unique<win32::Win32RegistryReader>();
  pageServices_.prompts = host_.prompts;
  pageServices_.programFolder = host_.folders.ProgramFolder;
  pageServices_.dataFolder = host_.folders.DataFolder;
  pageServices_.audio = host_.audio != nullptr ? host_.audio : audio_.get();
  pageServices_.files = files_.get();
  pageServices_.registry = registry_.get();
  pageServices_.speakSync = host_.speakSync;
  pageServices_.speechErrorText = host_.speechErrorText;
  pageServices_.setClockNow = host_.setClockNow;
  // The draft must be complete first: the account page and the page groups are all handed draft_
  // below.
  draft_ = DraftFromSettings(*host_.settings, pageServices_.fonts);
  LoadDraftLists(host_.folders.DataFolder, draft_);

  AccountPageServices accountServices;
  accountServices.sslAvailable = host_.sslAvailable;
  accountServices.askPlainPassword = [](HWND owner) {
    TFormPassWord prompt(/*masked=*/false);
    prompt.ShowModal(owner);
    return prompt.EnteredText();
  };
  accountServices.chooseMailProgram = [](HWND owner, const std::string& current) {
    // A shortcut is taken as the shortcut: the mail program is started through it.
    return win32::ChooseFile(owner, current, {"実行ファイル", "*.exe;*.lnk"},
                             OFN_HIDEREADONLY | OFN_NODEREFERENCELINKS);
  };
  // Uses the host's handler with the dialog as owner; without one a notice is shown if prompts
  // exist, else the click does nothing.
  accountServices.showMailList = [this](const AccountSettings& account) {
    if (host_.showMailList) {
      host_.showMailList(hwnd(), account);
    } else if (host_.prompts != nullptr) {
      host_.prompts->Show(MessageKind::kInformation, "着信メール一覧の機能はまだ準備中です");
    }
  };
  // (A lambda around it crashed here once: the Windows build now keeps identical-code folding
  // off, see CMakeLists.txt, and tests/win32/toolchain holds the shape.)
  const FileExistsFunction fileExists = &pelimo::FileExists;
  // The offered clients are read from the registry once, at construction; mailClientPath looks a
  // choice up again each time through registry_, which the dialog owns.
  accountServices.mailClients = OfferedMailClients(*registry_, fileExists);
  accountServices.mailClientPath = [this, fileExists](const std::string& client) {
    return MailClientPath(*registry_, fileExists, client);
  };
  account_ = std::make_unique<AccountPage>(draft_, std::move(accountServices));
  // Groups are appended in this fixed order; FindPage, FillAll and CollectAll walk pages_ in the
  // same order after the account page.
  for (auto* make : {&MakeGeneralPages, &MakeCharacterPages, &MakeOtherPages}) {
    for (auto& page : make(draft_, pageServices_)) pages_.push_back(std::move(page));
  }
}

TFormSettei::~TFormSettei() = default;

std::span<const ControlSpec> TFormSettei::Controls() const { return kFrameControls; }

void TFormSettei::OnInit() {
  // Only a close box in the caption: the dialog keeps its size.
  const HWND tree = ::CreateWindowExW(
      WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
          TVS_SHOWSELALWAYS,
      kTreeArea.left, kTreeArea.top, kTreeArea.right - kTreeArea.left,
      kTreeArea.bottom - kTreeArea.top, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeView)),
      win32::ModuleInstance(), nullptr);
  ::SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
  // First in the tab order, so the tree has the focus when the dialog shows.
  ::SetWindowPos(tree, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A bold copy of the UI font for the selected node's custom draw, kept in boldFont_ so it
  // outlives each paint.
  LOGFONTW bold{};
  ::GetObjectW(win32::UiFont(), sizeof bold, &bold);
  bold.lfWeight = FW_BOLD;
  boldFont_.reset(::CreateFontIndirectW(&bold));
  images_ = MakeTreeImages();
  TreeView_SetImageList(tree, images_.get(), TVSIL_NORMAL);
  BuildTree();

  static constexpr Hint kFrameHints[] = {
      {kBtnSave, "設定内容をファイルに保存します"},
      {kBtnLoad, "設定内容をファイルから読み込みます"},
  };
  AddHints(hwnd(), kFrameHints);

  // Every page window exists before a node is selected, so ShowPage only hides and shows.
  account_->CreateIn(hwnd(), kPageArea);
  for (auto& page : pages_) page->CreateIn(hwnd(), kPageArea);
  SelectFirstNode();
}

void TFormSettei::BuildTree() {
  const HWND tree = ::GetDlgItem(hwnd(), kTreeView);
  HTREEITEM parent = TVI_ROOT;
  for (const auto& node : kTree) {
    std::wstring text = win32::ToWide(node.text);
    TVINSERTSTRUCTW insert{};
    // A level-1 node goes under the last level-0 item inserted; entries before any top node would
    // land at the root.
    insert.hParent = node.level == 0 ? TVI_ROOT : parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The tree copies the text on insert, so the local wide string may end with this iteration.
    insert.item.pszText = text.data();
    insert.item.lParam = node.number;
    insert.item.iImage = node.icon;
    insert.item.iSelectedImage = node.icon;
    const HTREEITEM item = TreeView_InsertItem(tree, &insert);
    if (node.level == 0) parent = item;
  }
  // The tree is two levels deep, so expanding each top node opens everything.
  for (HTREEITEM item = TreeView_GetRoot(tree); item != nullptr;
       item = TreeView_GetNextSibling(tree, item)) {
    TreeView_Expand(tree, item, TVE_EXPAND);
  }
}

void TFormSettei::SelectFirstNode() {
  const HWND tree = ::GetDlgItem(hwnd(), kTreeView);
  const HTREEITEM first = TreeView_GetRoot(tree);
  TreeView_SelectItem(tree, first);
  // The page is shown directly as well, since selecting an item that is already selected brings no
  // change notification.
  ShowPage(kPageAccount);
  ::SetFocus(tree);
}

// Names compare without ASCII case, so "fukidasiColor" in kTree matches a page name in any case.
SettingsPage* TFormSettei::FindPage(const std::string& name) {
  if (EqualsIgnoringAsciiCase(name, account_->name())) return account_.get();
  for (auto& page : pages_) {
    if (EqualsIgnoringAsciiCase(name, page->name())) return page.get();
  }
  return nullptr;
}

bool TFormSettei::ShowPage(const std::string& name) {
  SettingsPage* page = FindPage(name);
  if (page == nullptr) return false;
  // The old page is hidden only when it differs; showing the active page again just shows it.
  if (active_ != nullptr && active_ != page) active_->Show(false);
  active_ = page;
  page->Show(true);
  // Selecting the node raises a change notification that calls ShowPage again; that nested call
  // stops in SelectNodeOf, because the selection already shows the page.
  SelectNodeOf(page->name());
  return true;
}

std::string TFormSettei::ActivePageName() const { return active_ != nullptr ? active_->name() : ""; }

// nullptr for no item, a failed item read, or a number kTree lacks.
const char* TFormSettei::PageOfNode(HTREEITEM item) const {
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  if (item == nullptr || !TreeView_GetItem(::GetDlgItem(hwnd(), kTreeView), &data)) return nullptr;
  return PageOfNumber(static_cast<int>(data.lParam));
}

std::string TFormSettei::SelectedNodePage() const {
  const char* page = PageOfNode(TreeView_GetSelection(::GetDlgItem(hwnd(), kTreeView)));
  return page != nullptr ? page : "";
}

// The tree's highlight follows the page shown, also when a failed check brings a page forward.
void TFormSettei::SelectNodeOf(const std::string& pageName) {
  const HWND tree = ::GetDlgItem(hwnd(), kTreeView);
  if (tree == nullptr) return;
  const auto shows = [&](HTREEITEM item) {
    const char* page = PageOfNode(item);
    return page != nullptr && EqualsIgnoringAsciiCase(page, pageName);
  };
  if (shows(TreeView_GetSelection(tree))) return;
  for (HTREEITEM top = TreeView_GetRoot(tree); top != nullptr; top = TreeView_GetNextSibling(tree, top)) {
    // Visits the top node itself first, then its first child, then that child's siblings.
    for (HTREEITEM item = top; item != nullptr;
         item = item == top ? TreeView_GetChild(tree, top) : TreeView_GetNextSibling(tree, item)) {
      if (shows(item)) {
        TreeView_SelectItem(tree, item);
        return;
      }
    }
  }
}

void TFormSettei::CollectAll() {
  account_->Collect();
  for (auto& page : pages_) page->Collect();
}

void TFormSettei::FillAll() {
  account_->Fill();
  for (auto& page : pages_) page->Fill();
}

// Always returns false so apply paths can return it directly. The message comes first, then the
// page, the account tab, and focus. The account page is asked for the control first, then each
// other page until one takes it.
bool TFormSettei::ShowFailure(const CheckFailure& failure) {
  if (host_.prompts != nullptr) host_.prompts->Show(MessageKind::kError, failure.message);
  if (!failure.page.empty()) ShowPage(failure.page);
  if (failure.tab != 0) account_->SelectTab(failure.tab);
  if (failure.focus.empty() || account_->FocusControl(failure.focus)) return false;
  for (auto& page : pages_) {
    if (page->FocusControl(failure.focus)) break;
  }
  return false;
}

// Pages write their fields into the draft, checks run against the live settings, and storing
// builds a new Settings. host_.settings is replaced only after the file write succeeds, so any
// failure leaves it as it was.
bool TFormSettei::ApplySettings() {
  CollectAll();
  ApplyEnvironmentOfHost environment(host_.sslAvailable);
  Settings& model = *host_.settings;
  if (const auto failure = ApplyChecks(draft_, model, environment)) {
    // The second sound path may have taken the first one's text.
    if (SettingsPage* music = FindPage(kPageMusic)) music->Fill();
    return ShowFailure(*failure);
  }
  // Without a host shortener, paths are stored unchanged.
  const auto shortPath = host_.shortPath ? host_.shortPath
                                         : std::function<std::string(const std::string&)>(
                                               [](const std::string& p) { return p; });
  const Settings stored = StoreDraft(draft_, model, shortPath);
  // The fields the store step corrected show what was stored.
  account_->ShowStoredPorts();
  if (SettingsPage* fukidasi = FindPage("Fukidasi")) fukidasi->Fill();
  if (SettingsPage* music = FindPage(kPageMusic)) music->Fill();

  // The character's position comes from the host when it can give one, else from the stored value.
  const int left = host_.characterLeft ? host_.characterLeft() : stored.app.Left;
  const StoreResult written = WriteStoredSettings(draft_, stored, left, host_.folders.DataFolder);
  if (!written.ok) {
    if (host_.prompts != nullptr) {
      host_.prompts->Show(MessageKind::kError,
                          "設定内容を保存できませんでした。\r" + written.error);
    }
    return false;
  }
  model = stored;
  if (host_.settingsApplied) {
    SettingsLoadResult applied;
    applied.opacity = CharacterOpacity(stored.app);
    applied.mailTimerIntervalMs = MailIntervalMs(stored.app);
    host_.settingsApplied(applied);
  }
  return true;
}

// The export is built from the data folder's files, so the current fields are applied and written
// first; a failed check or write stops before the export file is made.
void TFormSettei::SaveExport() {
  const std::string path = host_.chooseExportFile ? host_.chooseExportFile(hwnd()) : "";
  if (path.empty()) return;
  if (!ApplySettings()) return;
  std::error_code error;
  if (!WriteFileAtomically(path, BuildSettingsExport(host_.folders.DataFolder), error)) {
    if (host_.prompts != nullptr) {
      host_.prompts->Show(MessageKind::kError, CannotWriteMessage(path));
    }
    return;
  }
  if (host_.prompts != nullptr) {
    host_.prompts->Show(MessageKind::kInformation, "設定内容をファイルに保存しました。");
  }
}

void TFormSettei::LoadExport() {
  const std::string path = host_.chooseImportFile ? host_.chooseImportFile(hwnd()) : "";
  if (path.empty()) return;
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    if (host_.prompts != nullptr) host_.prompts->Show(MessageKind::kError, "設定ファイルが存在しません。");
    return;
  }
  // The whole export is read and checked before any file of the data folder is replaced.
  const ParsedExport parsed = ParseSettingsExport(*bytes);
  if (!parsed.ok) {
    if (host_.prompts != nullptr) host_.prompts->Show(MessageKind::kError, parsed.error);
    return;
  }
  // An import error is reported without returning, so the settings file is reread whatever was
  // written.
  const ImportResult imported = WriteImportedSections(parsed, host_.folders.DataFolder);
  if (!imported.ok && host_.prompts != nullptr) {
    host_.prompts->Show(MessageKind::kError, imported.error);
  }
  // What was written is read back either way, so the dialog shows the files as they are.
  Settings& model = *host_.settings;
  // Reloads model in place from the data folder's settings file.
  const SettingsLoadResult loaded = Ini_Read(host_.folders.DataFolder + kSettingsFileName, true,
                                             model, host_.folders, *host_.system);
  if (host_.settingsApplied) host_.settingsApplied(loaded);

  // The font list keeps its selection: it was filled when the dialog was made.
  CollectAll();
  const std::optional<std::string> font = draft_.selectedFont;
  SettingsDraft fresh = DraftFromSettings(model, pageServices_.fonts);
  fresh.sendTo = draft_.sendTo;
  fresh.himitu = draft_.himitu;
  fresh.meiwaku = draft_.meiwaku;
  fresh.schedule = draft_.schedule;
  draft_ = std::move(fresh);
  draft_.selectedFont = font;
  LoadDraftLists(host_.folders.DataFolder, draft_);
  FillAll();
  // Returns to the account page with the tree focused, as on opening.
  SelectFirstNode();
}

// Only button clicks are handled; any other id, Cancel included, returns false.
bool TFormSettei::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return false;
  switch (id) {
    case kBtnOK:
      // The dialog closes only when applying succeeded; otherwise it stays open on the failing
      // page.
      if (ApplySettings()) EndModal(IDOK);
      return true;
    case kBtnSave:
      SaveExport();
      return true;
    case kBtnLoad:
      LoadExport();
      return true;
    default:
      return false;
  }
}

bool TFormSettei::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.idFrom != kTreeView) return false;
  // Wide and ANSI codes are handled alike; a number with no page leaves the current page shown.
  if (header.code == TVN_SELCHANGEDW || header.code == TVN_SELCHANGEDA) {
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    if (const char* page = PageOfNumber(static_cast<int>(change.itemNew.lParam))) ShowPage(page);
    result = 0;
    return true;
  }
  if (header.code == TVN_ITEMEXPANDINGW || header.code == TVN_ITEMEXPANDINGA) {
    // The tree stays fully open: nothing folds away under the user's hand.
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    // Returning TRUE cancels a collapse; expansions go ahead.
    result = (change.action & TVE_COLLAPSE) != 0 ? TRUE : FALSE;
    return true;
  }
  if (header.code == NM_CUSTOMDRAW) {
    auto& draw = const_cast<NMTVCUSTOMDRAW&>(reinterpret_cast<const NMTVCUSTOMDRAW&>(header));
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
      // Asking for item notifications here is what makes the tree send the item stage at all.
      result = CDRF_NOTIFYITEMDRAW;
      return true;
    }
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      const HWND tree = header.hwndFrom;
      const auto item = reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec);
      // Only the selected item is restyled; CDRF_NEWFONT makes the tree draw with the bold font
      // just put in the DC.
      if (item == TreeView_GetSelection(tree)) {
        // The chosen topic: bold black on sky blue, focused or not.
        draw.clrText = RGB(0, 0, 0);
        draw.clrTextBk = RGB(166, 202, 240);
        ::SelectObject(draw.nmcd.hdc, boldFont_.get());
        result = CDRF_NEWFONT;
        return true;
      }
      result = CDRF_DODEFAULT;
      return true;
    }
  }
  return false;
}

}  // namespace pelimo
