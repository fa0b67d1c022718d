// A registry held in maps: keys exist when they are added, values are texts or bytes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/system.h"

namespace pelimo::testing {

// A key exists only once AddKey has created it; a parent key is never implied by a child key's
// path.
class FakeRegistry : public RegistryReader {
 public:
  struct Key {
    std::map<std::string, std::string> strings;  // "" = the default value
    std::map<std::string, std::string> binaries;
    // Returned as they stand by SubkeyNames, whether or not keys of these names were added.
    std::vector<std::string> subkeys;
  };
  std::map<std::string, std::string> environment;  // %NAME% -> value

  // operator[] either creates the key or returns the existing one, so repeated calls keep adding
  // to the same key.
  Key& AddKey(Root root, std::string_view path) { return keys_[Name(root, path)]; }

  std::optional<std::string> ReadString(Root root, std::string_view keyPath,
                                        std::string_view valueName) override {
    const Key* key = Find(root, keyPath);
    if (key == nullptr) return std::nullopt;
    const auto it = key->strings.find(std::string(valueName));
    // An existing key without the value gives an empty text; only a missing key gives nullopt.
    return it == key->strings.end() ? std::string() : it->second;
  }
  std::optional<std::string> ReadBinary(Root root, std::string_view keyPath,
                                        std::string_view valueName,
                                        std::size_t maxBytes) override {
    const Key* key = Find(root, keyPath);
    if (key == nullptr) return std::nullopt;
    const auto it = key->binaries.find(std::string(valueName));
    // Bytes past maxBytes are cut off.
    return it == key->binaries.end() ? std::string() : it->second.substr(0, maxBytes);
  }
  std::optional<std::vector<std::string>> SubkeyNames(Root root,
                                                      std::string_view keyPath) override {
    const Key* key = Find(root, keyPath);
    if (key == nullptr) return std::nullopt;
    return key->subkeys;
  }
  std::string ExpandEnvironmentVariables(std::string_view text) override {
    std::string out(text);
    for (const auto& [name, value] : environment) {
      const std::string ref = "%" + name + "%";
      // The search resumes after the inserted value, so a value that holds its own reference is
      // not expanded again.
      for (auto pos = out.find(ref); pos != std::string::npos; pos = out.find(ref, pos + value.size())) {
        out.replace(pos, ref.size(), value);
      }
    }
    return out;
  }

 private:
  static std::string Name(Root root, std::string_view path) {
    while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
    // Every root other than kLocalMachine is filed under "HKCU\\".
    return std::string(root == Root::kLocalMachine ? "HKLM\\" : "HKCU\\") + std::string(path);
  }
  const Key* Find(Root root, std::string_view path) const {
    const auto it = keys_.find(Name(root, path));
    return it == keys_.end() ? nullptr : &it->second;
  }
  std::map<std::string, Key> keys_;
};

}  // namespace pelimo::testing
