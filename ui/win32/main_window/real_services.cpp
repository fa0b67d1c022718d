#include "ui/win32/main_window/real_services.h"

#include "net/endpoints.h"
#include "platform/archive_clock.h"
#include "platform/http_client.h"
#include "platform/socket_connector.h"
#include "platform/system_services.h"
#include "ui/win32/fonts/character_text_width.h"
#include "ui/win32/main_window/balloon.h"
#include "ui/win32/main_window/form_main.h"
#include "ui/win32/message_prompts.h"
#include "ui/win32/pumping_wait.h"
#include "ui/win32/system_ports.h"

namespace pelimo {

namespace {

// Message boxes owned by the character window once it stands (before, and after it is gone,
// they have no owner).
class CharacterPrompts final : public Prompts {
 public:
  explicit CharacterPrompts(const TFormMain& form) : form_(form) {}
  void Show(MessageKind kind, std::string_view text) override { Boxes().Show(kind, text); }
  bool AskYesNo(std::string_view text) override { return Boxes().AskYesNo(text); }

 private:
  MessageBoxPrompts& Boxes() {
    boxes_.SetOwner(form_.hwnd());
    return boxes_;
  }
  const TFormMain& form_;
  MessageBoxPrompts boxes_;
};

// Makes the real service for a slot that is still empty, and keeps it.
template <class Service, class Kept, class Make>
void FillIn(Service*& slot, std::unique_ptr<Kept>& kept, Make make) {
  if (slot != nullptr) return;
  kept = make();
  slot = kept.get();
}

}  // namespace

RealServices::RealServices(TFormMain& form) {
  FormMainOptions& slots = form.services();
  FillIn(slots.prompts, prompts_, [&] { return std::make_unique<CharacterPrompts>(form); });
  FillIn(slots.chooser, chooser_, [] { return std::make_unique<OpenFileDialogChooser>(); });
  FillIn(slots.balloon, balloon_, [&] { return MakeMainWindowBalloon(form); });
  FillIn(slots.connection, connection_, [] { return platform::MakeSystemConnectionQuery(); });
  // Waits stop at once when the program is ending.
  FillIn(slots.wait, wait_, [&] { return std::make_unique<MessagePumpingWait>(&form.Exiting); });
  FillIn(slots.logClock, logClock_, [] { return std::make_unique<UserLogClock>(); });
  // The POP3 sockets keep the window answering while they wait.
  FillIn(slots.connector, connector_, [] { return platform::MakeSocketConnector(PumpPendingMessages); });
  FillIn(slots.textWidth, textWidth_, [] { return std::make_unique<CharacterTextWidth>(); });
  FillIn(slots.archiveClock, archiveClock_, [] { return std::make_unique<platform::SystemArchiveClock>(); });
  FillIn(slots.http, http_, [] { return platform::MakeHttpClient(); });
  if (!slots.endpoints) slots.endpoints = net::DeploymentEndpoints();
  FillIn(slots.clock, clock_, [] { return platform::MakeSystemClockSetter(); });
  if (!slots.openWithShell) slots.openWithShell = [](const std::string& target) { platform::OpenWithShell(target); };
}

RealServices::~RealServices() = default;

}  // namespace pelimo
