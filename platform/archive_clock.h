// The clock the spam archive names its copies by: the program's one local clock.
#pragma once

#include "check/filter/spam_archive.h"
#include "platform/clock.h"

namespace pelimo::platform {

class SystemArchiveClock final : public ArchiveClock {
 public:
  ArchiveTime Now() override { return platform::Now(); }
};

}  // namespace pelimo::platform
