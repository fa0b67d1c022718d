// The real services of a run, made in one place: main.cpp makes them for the program, and a
// test that wants some of them real (the message boxes, the balloon, the HTTP client) makes
// them after putting its own in for the rest.
//
//   std::optional<RealServices> real;  // declared first: it outlives the form
//   TFormMain form(instance, options);
//   real.emplace(form);                 // before form.Create()
#pragma once

#include <memory>

#include "check/balloon/display_forms.h"
#include "check/cycle/ports.h"
#include "check/filter/spam_archive.h"
#include "check/pop3/transport.h"
#include "core/app/prompts.h"
#include "net/http.h"
#include "platform/clock_setter.h"
#include "ui/win32/main_window/picture_chooser.h"

namespace pelimo {

class TFormMain;

class RealServices {
 public:
  // Fills every service `form` has not been given with the real one.
  explicit RealServices(TFormMain& form);
  ~RealServices();
  RealServices(const RealServices&) = delete;
  RealServices& operator=(const RealServices&) = delete;

 private:
  std::unique_ptr<Prompts> prompts_;
  std::unique_ptr<PictureChooser> chooser_;
  std::unique_ptr<BalloonWindow> balloon_;
  std::unique_ptr<ConnectionQuery> connection_;
  std::unique_ptr<PumpingWait> wait_;
  std::unique_ptr<LogClock> logClock_;
  std::unique_ptr<pop3::Connector> connector_;
  std::unique_ptr<TextWidth> textWidth_;
  std::unique_ptr<ArchiveClock> archiveClock_;
  std::unique_ptr<net::HttpClient> http_;
  std::unique_ptr<platform::LocalClockSetter> clock_;
};

}  // namespace pelimo
