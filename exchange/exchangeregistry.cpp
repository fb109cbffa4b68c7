/*
 * Holds one program-wide table of formats, filled through RegisterExchange and searched by key or
 * by menu id. A registration enters only if its key and its nonzero ids are free, which is why an
 * id search can stop at the first match. Lookups return pointers into the table, valid until that
 * key is unregistered.
 */
#include "exchange/exchangeregistry.h"

#include <map>
#include <string>

namespace {
struct Registry {
  std::map<std::string, ExchangeRegistration> byKey;
  std::vector<CString> conflicts;
};

Registry& TheRegistry() {
  // Built on the first call, so registrars running during static initialisation of other source
  // files find it ready in whatever order they run.
  static Registry registry;
  return registry;
}

std::vector<UINT> ItemIds(const ExchangeRegistration& r) {
  std::vector<UINT> ids;
  for (UINT id : {r.importDialog.itemId, r.exportDialog.itemId, r.toolItemId})
    if (id != 0) ids.push_back(id);
  return ids;
}

bool SameRegistration(const ExchangeRegistration& a, const ExchangeRegistration& b) {
  // Dialog texts and the check callbacks are not compared: a second entry differing only in its
  // filter is refused without being noted as a conflict.
  return a.read == b.read && a.write == b.write && a.runTool == b.runTool && ItemIds(a) == ItemIds(b);
}
}  // namespace

bool RegisterExchange(const ExchangeRegistration& registration) {
  Registry& r = TheRegistry();
  if (!registration.key || !*registration.key) return false;
  if (auto it = r.byKey.find(registration.key); it != r.byKey.end()) {
    if (!SameRegistration(it->second, registration)) r.conflicts.emplace_back(registration.key);
    return false;
  }
  const std::vector<UINT> ids = ItemIds(registration);
  for (size_t i = 0; i < ids.size(); ++i) {
    bool taken = FindExchangeItem(ids[i]) != nullptr;
    // Ids 5, 0, 5 arrive here as 5, 5, and the second is caught at i = 1, j = 0.
    for (size_t j = 0; j < i; ++j) taken = taken || ids[j] == ids[i];  // one id for two of its own items
    if (taken) {
      r.conflicts.emplace_back(registration.key);
      return false;
    }
  }
  // The map copies the key's text, but the stored registration keeps the caller's pointers, so
  // those strings must outlive the entry.
  r.byKey.emplace(registration.key, registration);
  return true;
}

bool UnregisterExchange(const char* key) { return key && TheRegistry().byKey.erase(key) > 0; }

const ExchangeRegistration* FindExchange(const char* key) {
  if (!key) return nullptr;
  auto& map = TheRegistry().byKey;
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

const ExchangeRegistration* FindExchangeItem(UINT itemId) {
  if (itemId == 0) return nullptr;
  for (const auto& [key, registration] : TheRegistry().byKey)
    for (UINT id : ItemIds(registration))
      if (id == itemId) return &registration;
  return nullptr;
}

std::vector<const ExchangeRegistration*> RegisteredExchanges() {
  std::vector<const ExchangeRegistration*> all;
  for (const auto& [key, registration] : TheRegistry().byKey) all.push_back(&registration);
  return all;
}

std::vector<CString> ExchangeConflicts() { return TheRegistry().conflicts; }
