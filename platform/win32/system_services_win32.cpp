/*
 * Provides the Windows connection check and shell launch. The connection query asks WinINet for
 * the connected state, and OpenWithShell hands a file or link to ShellExecuteW with the "open"
 * verb in a normal window.
 */
#include <windows.h>
#include <shellapi.h>
#include <wininet.h>

#include "platform/system_services.h"
#include "platform/win32/wide.h"

namespace pelimo::platform {
namespace {

class InternetConnectionQuery final : public ConnectionQuery {
 public:
  bool IsConnected() override {
    DWORD flags = 0;
    return ::InternetGetConnectedState(&flags, 0) != FALSE;
  }
};

}  // namespace

std::unique_ptr<ConnectionQuery> MakeSystemConnectionQuery() { return std::make_unique<InternetConnectionQuery>(); }

bool OpenWithShell(const std::string& target, const std::string& parameters) {
  const std::wstring file = win32::ToWide(target);
  const std::wstring params = win32::ToWide(parameters);
  // ShellExecute reports success as a value above 32.
  const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
      nullptr, L"open", file.c_str(), params.empty() ? nullptr : params.c_str(), nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace pelimo::platform
