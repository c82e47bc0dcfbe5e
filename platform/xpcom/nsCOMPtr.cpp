/*
 * Implements the call operator of each nsCOMPtr helper. An nsCOMPtr asks its helper for the
 * pointer's own interface id, and the helper gets the pointer from its source object, the service
 * manager or the component manager. Every path ends in Report, so the optional error slot and the
 * return value always agree.
 */
#include "nsCOMPtr.h"

#include "nsIComponentManager.h"
#include "nsIInterfaceRequestor.h"
#include "nsIServiceManager.h"
#include "nsXPCOM.h"

namespace {

// Stores rv in the caller's slot when one was given and returns it unchanged, so each operator
// ends in a single call.
nsresult Report(nsresult rv, nsresult* error) {
  if (error) *error = rv;
  return rv;
}

}  // namespace

nsresult nsQueryInterface::operator()(const nsIID& iid, void** result) const {
  *result = nullptr;
  if (!source_) return Report(NS_ERROR_NULL_POINTER, error_);
  return Report(source_->QueryInterface(iid, result), error_);
}

nsresult nsGetServiceByCID::operator()(const nsIID& iid, void** result) const {
  *result = nullptr;
  nsCOMPtr<nsIServiceManager> sm;
  nsresult rv = NS_GetServiceManager(getter_AddRefs(sm));
  // The service is looked up only if the manager was obtained; otherwise the manager's failure
  // code is what gets reported.
  if (NS_SUCCEEDED(rv)) rv = sm->GetService(cid_, iid, result);
  return Report(rv, error_);
}

nsresult nsGetServiceByContractID::operator()(const nsIID& iid, void** result) const {
  *result = nullptr;
  nsCOMPtr<nsIServiceManager> sm;
  nsresult rv = NS_GetServiceManager(getter_AddRefs(sm));
  if (NS_SUCCEEDED(rv)) rv = sm->GetServiceByContractID(contractID_, iid, result);
  return Report(rv, error_);
}

nsresult nsCreateInstanceByCID::operator()(const nsIID& iid, void** result) const {
  return Report(nsComponentManager::CreateInstance(cid_, outer_, iid, result), error_);
}

nsresult nsCreateInstanceByContractID::operator()(const nsIID& iid, void** result) const {
  return Report(nsComponentManager::CreateInstance(contractID_, outer_, iid, result), error_);
}

nsresult nsGetInterface::operator()(const nsIID& iid, void** result) const {
  *result = nullptr;
  if (!source_) return Report(NS_ERROR_NULL_POINTER, error_);
  nsCOMPtr<nsIInterfaceRequestor> requestor = do_QueryInterface(source_);
  // An object that does not implement nsIInterfaceRequestor gives NS_NOINTERFACE.
  nsresult rv = requestor ? requestor->GetInterface(iid, result) : NS_NOINTERFACE;
  // Clears the slot on failure, so a caller reading *result directly never sees a value written by
  // a failed GetInterface.
  if (NS_FAILED(rv)) *result = nullptr;
  return Report(rv, error_);
}
