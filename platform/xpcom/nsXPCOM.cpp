// The component manager, service manager and registrar of the kit: one
// object, created by NS_InitXPCOM2.
#include "nsXPCOM.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "nsCOMPtr.h"
#include "nsIComponentManager.h"
#include "nsIComponentRegistrar.h"
#include "nsIFactory.h"
#include "nsIServiceManager.h"

// Registers the kit's own components (the IO service); in nsIOService.cpp.
void NS_RegisterKitComponents();

namespace {

// A factory over a constructor function of a static table.
class StaticFactory final : public nsIFactory {
 public:
  // Lets each table entry sit in the registry as an ordinary nsIFactory.
  explicit StaticFactory(nsStaticConstructor ctor) : ctor_(ctor) {}
  NS_DECL_ISUPPORTS
  NS_IMETHOD CreateInstance(nsISupports* outer, const nsIID& iid, void** result) override {
    // Cleared first, so a constructor that fails without writing it leaves the caller with null.
    NS_ENSURE_ARG_POINTER(result);
    *result = nullptr;
    return ctor_(outer, iid, result);
  }
  // Locking is not tracked: it succeeds and changes nothing.
  NS_IMETHOD LockFactory(PRBool) override { return NS_OK; }

 private:
  ~StaticFactory() = default;
  nsStaticConstructor ctor_;
};
NS_IMPL_ISUPPORTS1(StaticFactory, nsIFactory)

class ComponentManager final : public nsIComponentManager,
                               public nsIServiceManager,
                               public nsIComponentRegistrar {
 public:
  NS_DECL_ISUPPORTS

  // nsIComponentManager
  NS_IMETHOD GetClassObject(const nsCID& cid, const nsIID& iid, void** result) override;
  NS_IMETHOD GetClassObjectByContractID(const char* contractID, const nsIID& iid, void** result) override;
  NS_IMETHOD CreateInstance(const nsCID& cid, nsISupports* outer, const nsIID& iid, void** result) override;
  NS_IMETHOD CreateInstanceByContractID(const char* contractID, nsISupports* outer, const nsIID& iid,
                                        void** result) override;
  // nsIServiceManager
  NS_IMETHOD GetService(const nsCID& cid, const nsIID& iid, void** result) override;
  NS_IMETHOD GetServiceByContractID(const char* contractID, const nsIID& iid, void** result) override;
  NS_IMETHOD IsServiceInstantiated(const nsCID& cid, const nsIID& iid, PRBool* result) override;
  // nsIComponentRegistrar
  NS_IMETHOD RegisterFactory(const nsCID& cid, const char* className, const char* contractID,
                             nsIFactory* factory) override;
  NS_IMETHOD UnregisterFactory(const nsCID& cid, nsIFactory* factory) override;
  NS_IMETHOD IsCIDRegistered(const nsCID& cid, PRBool* result) override;
  NS_IMETHOD IsContractIDRegistered(const char* contractID, PRBool* result) override;
  NS_IMETHOD ContractIDToCID(const char* contractID, nsCID* result) override;

  // Checked by every interface method through ENSURE_RUNNING; NS_InitXPCOM2 sets it before
  // registering the tables, because RegisterFactory refuses to work without it.
  bool running = false;
  void Shutdown();

 private:
  // Runs Shutdown once more when the last reference goes; after NS_ShutdownXPCOM the maps are
  // already empty, so this only clears them again.
  ~ComponentManager() { Shutdown(); }
  nsresult LookUpContract(const char* contractID, nsCID& cid);

  // One factory per CID, each held by a reference; a second registration for the same CID is
  // refused.
  std::map<nsCID, nsCOMPtr<nsIFactory>> factories_;
  // Several contracts may name one CID, and registering a contract again points it at the newer
  // CID.
  std::map<std::string, nsCID> contracts_;
  // One instance per service CID, stored as nsISupports and queried for each caller's interface.
  std::map<nsCID, nsCOMPtr<nsISupports>> services_;
  // CIDs whose GetService is in the middle of creating them, used to stop a service that asks for
  // itself.
  std::set<nsCID> servicesInConstruction_;
};

NS_IMPL_ADDREF(ComponentManager)
NS_IMPL_RELEASE(ComponentManager)
NS_IMPL_QI_BEGIN(ComponentManager)
NS_IMPL_QI_ENTRY(nsIComponentManager)
NS_IMPL_QI_ENTRY(nsIServiceManager)
NS_IMPL_QI_ENTRY(nsIComponentRegistrar)
NS_IMPL_QI_END(nsIComponentManager)

ComponentManager* gManager = nullptr;  // holds one reference while running

// Every table added, as (entries, count), kept across shutdowns so that each start registers them
// all again.
struct StaticTables {
  std::vector<std::pair<const nsStaticComponent*, size_t>> tables;
};
StaticTables& Tables() {
  static StaticTables t;  // built on first use: tables are added at static init
  return t;
}

// Entries without a constructor are skipped; RegisterFactory's result is ignored, so of two
// entries with one CID the first registered wins, its contract ID included.
void RegisterTable(ComponentManager* cm, const nsStaticComponent* table, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!table[i].constructor) continue;
    nsCOMPtr<nsIFactory> f = new StaticFactory(table[i].constructor);
    cm->RegisterFactory(table[i].cid, table[i].className, table[i].contractID, f);
  }
}

#define ENSURE_RUNNING()                           \
  do {                                             \
    if (!running) return NS_ERROR_NOT_INITIALIZED; \
  } while (0)

}  // namespace

// A null contract ID gives NS_ERROR_NULL_POINTER rather than a missing registration; cid is
// written only on success.
nsresult ComponentManager::LookUpContract(const char* contractID, nsCID& cid) {
  if (!contractID) return NS_ERROR_NULL_POINTER;
  auto it = contracts_.find(contractID);
  if (it == contracts_.end()) return NS_ERROR_FACTORY_NOT_REGISTERED;
  cid = it->second;
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::GetClassObject(const nsCID& cid, const nsIID& iid, void** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = nullptr;
  ENSURE_RUNNING();
  auto it = factories_.find(cid);
  if (it == factories_.end()) return NS_ERROR_FACTORY_NOT_REGISTERED;
  // Hands out the factory object itself, queried for iid.
  return it->second->QueryInterface(iid, result);
}

NS_IMETHODIMP ComponentManager::GetClassObjectByContractID(const char* contractID, const nsIID& iid,
                                                           void** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = nullptr;
  ENSURE_RUNNING();
  nsCID cid;
  nsresult rv = LookUpContract(contractID, cid);
  // Looks the contract up and delegates; an error from either step is returned unchanged.
  return NS_FAILED(rv) ? rv : GetClassObject(cid, iid, result);
}

NS_IMETHODIMP ComponentManager::CreateInstance(const nsCID& cid, nsISupports* outer, const nsIID& iid,
                                               void** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = nullptr;
  ENSURE_RUNNING();
  auto it = factories_.find(cid);
  if (it == factories_.end()) return NS_ERROR_FACTORY_NOT_REGISTERED;
  nsCOMPtr<nsIFactory> factory = it->second;  // the call may unregister it
  nsresult rv = factory->CreateInstance(outer, iid, result);
  // On success the result is never null: a failure is reset to null, and a success that produced
  // nothing becomes NS_ERROR_FAILURE.
  if (NS_FAILED(rv))
    *result = nullptr;
  else if (!*result)
    rv = NS_ERROR_FAILURE;
  return rv;
}

NS_IMETHODIMP ComponentManager::CreateInstanceByContractID(const char* contractID, nsISupports* outer,
                                                           const nsIID& iid, void** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = nullptr;
  ENSURE_RUNNING();
  nsCID cid;
  nsresult rv = LookUpContract(contractID, cid);
  return NS_FAILED(rv) ? rv : CreateInstance(cid, outer, iid, result);
}

NS_IMETHODIMP ComponentManager::GetService(const nsCID& cid, const nsIID& iid, void** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = nullptr;
  ENSURE_RUNNING();
  auto it = services_.find(cid);
  // A cached service is only queried; nothing is created.
  if (it != services_.end()) return it->second->QueryInterface(iid, result);
  // A service whose construction asks for itself would recurse for ever.
  if (servicesInConstruction_.count(cid)) return NS_ERROR_NOT_AVAILABLE;
  // For example, if A's constructor asks for A, the inner call finds A marked and gets
  // NS_ERROR_NOT_AVAILABLE instead of recursing; the mark is removed whatever the result.
  servicesInConstruction_.insert(cid);
  nsCOMPtr<nsISupports> instance;
  // Created as nsISupports, so the cached instance does not depend on the interface this caller
  // wants.
  nsresult rv = CreateInstance(cid, nullptr, NS_GET_IID(nsISupports), getter_AddRefs(instance));
  servicesInConstruction_.erase(cid);
  if (NS_FAILED(rv)) return rv;
  if (!running) return NS_ERROR_NOT_INITIALIZED;  // shut down meanwhile
  // The construction may have made the service already (through another id).
  auto again = services_.find(cid);
  if (again != services_.end()) return again->second->QueryInterface(iid, result);
  rv = instance->QueryInterface(iid, result);
  if (NS_FAILED(rv)) return rv;  // not kept: the next request tries again
  // Cached only after the caller's interface was obtained; the cache holds its own reference.
  services_[cid] = instance;
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::GetServiceByContractID(const char* contractID, const nsIID& iid,
                                                       void** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = nullptr;
  ENSURE_RUNNING();
  nsCID cid;
  nsresult rv = LookUpContract(contractID, cid);
  return NS_FAILED(rv) ? rv : GetService(cid, iid, result);
}

// Never creates anything: true only when the service is cached and answers iid.
NS_IMETHODIMP ComponentManager::IsServiceInstantiated(const nsCID& cid, const nsIID& iid, PRBool* result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = PR_FALSE;
  ENSURE_RUNNING();
  auto it = services_.find(cid);
  if (it == services_.end()) return NS_OK;
  nsCOMPtr<nsISupports> probe;
  if (NS_SUCCEEDED(it->second->QueryInterface(iid, getter_AddRefs(probe)))) *result = PR_TRUE;
  return NS_OK;
}

// The class name is not kept; a null or empty contract ID registers the CID alone; a CID already
// taken fails before the contract map changes.
NS_IMETHODIMP ComponentManager::RegisterFactory(const nsCID& cid, const char*, const char* contractID,
                                                nsIFactory* factory) {
  NS_ENSURE_ARG_POINTER(factory);
  ENSURE_RUNNING();
  if (factories_.count(cid)) return NS_ERROR_FACTORY_EXISTS;
  factories_[cid] = factory;
  if (contractID && *contractID) contracts_[contractID] = cid;
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::UnregisterFactory(const nsCID& cid, nsIFactory* factory) {
  ENSURE_RUNNING();
  auto it = factories_.find(cid);
  // A null factory matches whatever is registered; otherwise it must be the very object
  // registered.
  if (it == factories_.end() || (factory && it->second.get() != factory))
    return NS_ERROR_FACTORY_NOT_REGISTERED;
  nsCOMPtr<nsIFactory> keep = it->second;  // released after the maps are consistent
  factories_.erase(it);
  // Every contract naming the CID goes too; a service already cached for it stays in services_.
  for (auto c = contracts_.begin(); c != contracts_.end();) {
    if (c->second == cid)
      c = contracts_.erase(c);
    else
      ++c;
  }
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::IsCIDRegistered(const nsCID& cid, PRBool* result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = PR_FALSE;
  ENSURE_RUNNING();
  *result = factories_.count(cid) ? PR_TRUE : PR_FALSE;
  return NS_OK;
}

// Any failed lookup, a null contract ID included, becomes PR_FALSE with NS_OK.
NS_IMETHODIMP ComponentManager::IsContractIDRegistered(const char* contractID, PRBool* result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = PR_FALSE;
  ENSURE_RUNNING();
  nsCID cid;
  *result = NS_SUCCEEDED(LookUpContract(contractID, cid)) ? PR_TRUE : PR_FALSE;
  return NS_OK;
}

NS_IMETHODIMP ComponentManager::ContractIDToCID(const char* contractID, nsCID* result) {
  NS_ENSURE_ARG_POINTER(result);
  ENSURE_RUNNING();
  // On failure *result is left as it was, since LookUpContract writes only on success.
  return LookUpContract(contractID, *result);
}

void ComponentManager::Shutdown() {
  // Cleared first so that calls made from the destructors below fail with
  // NS_ERROR_NOT_INITIALIZED.
  running = false;
  // Moved out first: a service's destructor may call back into the manager.
  auto services = std::move(services_);
  auto factories = std::move(factories_);
  // Moved-from maps are valid but their contents unspecified, so they are emptied explicitly.
  services_.clear();
  factories_.clear();
  contracts_.clear();
  // Services are released while the factories that made them are still held.
  services.clear();
  factories.clear();
}

// ---- Entry points ---------------------------------------------------------

nsresult NS_InitXPCOM2(nsIServiceManager** result, nsIFile*, nsIDirectoryServiceProvider*) {
  if (result) *result = nullptr;
  if (!gManager) {
    // Runs while gManager is still null, so a table it adds through NS_AddStaticComponents is only
    // listed, and the loop below registers it with the others.
    NS_RegisterKitComponents();
    ComponentManager* cm = new ComponentManager();
    cm->AddRef();
    cm->running = true;
    for (auto& t : Tables().tables) RegisterTable(cm, t.first, t.second);
    // Published only after every table is registered.
    gManager = cm;
  }
  if (result) {
    *result = static_cast<nsIServiceManager*>(gManager);
    (*result)->AddRef();
  }
  return NS_OK;
}

// The argument is not used.
nsresult NS_ShutdownXPCOM(nsIServiceManager*) {
  ComponentManager* cm = gManager;
  if (!cm) return NS_ERROR_NOT_INITIALIZED;
  // Cleared before Shutdown so that entry points called while services are released see the kit as
  // down; the table list stays for the next start.
  gManager = nullptr;
  cm->Shutdown();
  // Drops the kit's reference; other holders keep an object whose registry calls fail with
  // NS_ERROR_NOT_INITIALIZED.
  cm->Release();
  return NS_OK;
}

namespace {

// The running manager seen through one of its interfaces, with a reference
// for the caller; null and NS_ERROR_NOT_INITIALIZED when the kit is down.
template <class Interface>
nsresult HandOutManager(Interface** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = gManager;
  if (!gManager) return NS_ERROR_NOT_INITIALIZED;
  gManager->AddRef();
  return NS_OK;
}

}  // namespace

nsresult NS_GetServiceManager(nsIServiceManager** result) { return HandOutManager(result); }

nsresult NS_GetComponentManager(nsIComponentManager** result) { return HandOutManager(result); }

nsresult NS_GetComponentRegistrar(nsIComponentRegistrar** result) { return HandOutManager(result); }

// A table already listed, compared by pointer, is neither listed nor registered again.
void NS_AddStaticComponents(const nsStaticComponent* table, size_t count) {
  if (!table || count == 0) return;
  auto& tables = Tables().tables;
  for (auto& t : tables)
    if (t.first == table) return;
  tables.emplace_back(table, count);
  if (gManager) RegisterTable(gManager, table, count);
}

// Uses the running manager without taking a reference; NS_ERROR_NOT_INITIALIZED when the kit is
// down.
nsresult nsComponentManager::CreateInstance(const nsCID& cid, nsISupports* outer, const nsIID& iid,
                                            void** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = nullptr;
  if (!gManager) return NS_ERROR_NOT_INITIALIZED;
  return gManager->CreateInstance(cid, outer, iid, result);
}

nsresult nsComponentManager::CreateInstance(const char* contractID, nsISupports* outer, const nsIID& iid,
                                            void** result) {
  NS_ENSURE_ARG_POINTER(result);
  *result = nullptr;
  if (!gManager) return NS_ERROR_NOT_INITIALIZED;
  return gManager->CreateInstanceByContractID(contractID, outer, iid, result);
}
