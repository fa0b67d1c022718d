/*
 * POSIX answers to the system questions: connectivity is always reported as present, and opening
 * something with the shell always returns false.
 */
#include "platform/system_services.h"

namespace pelimo::platform {
namespace {

class AlwaysConnected final : public ConnectionQuery {
 public:
  bool IsConnected() override { return true; }
};

}  // namespace

std::unique_ptr<ConnectionQuery> MakeSystemConnectionQuery() { return std::make_unique<AlwaysConnected>(); }

bool OpenWithShell(const std::string&, const std::string&) { return false; }

}  // namespace pelimo::platform
