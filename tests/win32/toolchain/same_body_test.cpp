// The 32-bit MinGW compiler's identical-code folding once merged a captureless lambda's
// invoker with a same-bodied virtual member in the same file, though the two take their
// arguments differently (stack for the one, ECX for `this` and a callee-popped stack for the
// other): the call through std::function then jumped to garbage. The build turns that folding
// off; this program has the shape that crashed, so it fails if the flag is ever lost.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pelimo {
namespace {

__attribute__((noinline)) bool LooksLikeDrivePath(const std::string& path) {
  return path.size() > 3 && path[1] == ':';
}

struct Environment {
  virtual ~Environment() = default;
  virtual bool FileExists(const std::string& path) = 0;
};

class EnvironmentOfHost final : public Environment {
 public:
  bool FileExists(const std::string& path) override { return LooksLikeDrivePath(path); }
};

__attribute__((noinline)) int CountExisting(const std::function<bool(const std::string&)>& test) {
  return static_cast<int>(test("C:\\Mail\\mail.exe")) + static_cast<int>(test("mail"));
}

__attribute__((noinline)) bool AskEnvironment(Environment& environment) {
  return environment.FileExists("D:\\data");
}

TEST(SameBodyFolding, LambdaAndVirtualMemberWithTheSameBodyBothWork) {
  const std::function<bool(const std::string&)> test = [](const std::string& path) {
    return LooksLikeDrivePath(path);
  };
  const auto environment = std::make_unique<EnvironmentOfHost>();
  EXPECT_EQ(CountExisting(test), 1);
  EXPECT_TRUE(AskEnvironment(*environment));
}

}  // namespace
}  // namespace pelimo
