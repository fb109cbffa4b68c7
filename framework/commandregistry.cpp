/*
 * Keeps one process-wide table of commands keyed by number. RegisterCommand fills it, for instance
 * while static CommandRegistrar objects are constructed, and the lookups and the factory
 * CreateCommand read it.
 */
#include "framework/commandregistry.h"

#include <map>
#include <string_view>

#include "framework/resstring.h"

namespace {
struct Registry {
  std::map<int, CommandRegistration> byNumber;
  std::vector<int> duplicates;
};

// Built on the first call, so a registrar constructed during static initialization in another
// source file finds the table ready whatever the initialization order.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

bool RegisterCommand(const CommandRegistration& registration) {
  Registry& r = TheRegistry();
  auto [it, added] = r.byNumber.emplace(registration.number, registration);
  if (!added) {
    // The same class registered again (a library loaded twice) is harmless;
    // another class under a taken number is a conflict.
    const char* had = it->second.className ? it->second.className : "";
    const char* now = registration.className ? registration.className : "";
    if (std::string_view(had) != std::string_view(now)) r.duplicates.push_back(registration.number);
    return false;
  }
  for (const CommandString& s : registration.strings) RegisterResString(s.id, s.text);
  return true;
}

bool UnregisterCommand(int number) { return TheRegistry().byNumber.erase(number) > 0; }

// The pointer refers into the map, whose nodes do not move when other numbers are added or erased,
// so it holds until this number is unregistered.
const CommandRegistration* FindCommand(int number) {
  auto& map = TheRegistry().byNumber;
  auto it = map.find(number);
  return it == map.end() ? nullptr : &it->second;
}

std::vector<const CommandRegistration*> RegisteredCommands() {
  std::vector<const CommandRegistration*> all;
  for (const auto& [number, registration] : TheRegistry().byNumber) all.push_back(&registration);
  return all;
}

std::vector<int> DuplicateCommandNumbers() { return TheRegistry().duplicates; }

CComBase* CreateCommand(int number) {
  const CommandRegistration* r = FindCommand(number);
  return (r && r->create) ? r->create() : nullptr;
}
