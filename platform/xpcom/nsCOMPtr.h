// nsCOMPtr.h - owning interface pointer and the helpers that fill it.
//
// Contents: nsCOMPtr<T>; getter_AddRefs; the helpers nsQueryInterface
// (do_QueryInterface), nsGetServiceByCID / nsGetServiceByContractID
// (do_GetService), nsCreateInstanceByCID / nsCreateInstanceByContractID
// (do_CreateInstance) and nsGetInterface (do_GetInterface). Each helper takes
// an optional nsresult* that receives the outcome.
//
//   nsCOMPtr<nsIWindowWatcher> ww = do_GetService(NS_WINDOWWATCHER_CONTRACTID, &rv);
//   nsCOMPtr<nsIWebNavigation> nav = do_QueryInterface(browser);
#pragma once

#include <utility>

#include "nsISupports.h"

// A source of an interface pointer for nsCOMPtr: asked for an iid, it stores
// an added reference (or null) in *result and returns the outcome.
class nsCOMPtr_helper {
 public:
  // On success the implementation must store an already added reference, because nsCOMPtr adopts
  // it without calling AddRef again.
  virtual nsresult operator()(const nsIID& iid, void** result) const = 0;

 protected:
  // The destructor is protected and non-virtual: helpers live as temporaries passed by const
  // reference and cannot be deleted through this base.
  ~nsCOMPtr_helper() = default;
};

template <class T>
class nsGetterAddRefs;

template <class T>
class nsCOMPtr {
 public:
  nsCOMPtr() : rawPtr_(nullptr) {}
  nsCOMPtr(std::nullptr_t) : rawPtr_(nullptr) {}
  // Takes its own reference, so the one held by the owner of the raw pointer stays untouched.
  nsCOMPtr(T* p) : rawPtr_(p) {
    if (rawPtr_) rawPtr_->AddRef();
  }
  // The copy goes through the raw-pointer constructor, so each of the two nsCOMPtrs holds its own
  // reference.
  nsCOMPtr(const nsCOMPtr& other) : nsCOMPtr(other.rawPtr_) {}
  // Moves the reference without touching the count and leaves the source null.
  nsCOMPtr(nsCOMPtr&& other) noexcept : rawPtr_(other.rawPtr_) { other.rawPtr_ = nullptr; }
  nsCOMPtr(const nsCOMPtr_helper& helper) : rawPtr_(nullptr) {
    void* p = nullptr;
    // On failure rawPtr_ stays null, even if the helper wrote something into p.
    if (NS_SUCCEEDED(helper(NS_GET_IID(T), &p))) rawPtr_ = static_cast<T*>(p);
  }
  ~nsCOMPtr() {
    if (rawPtr_) rawPtr_->Release();
  }

  // AddRef comes before Assign releases the old pointer, so assigning the object already held is
  // harmless. For example, with a count of 1, AddRef raises it to 2 and Release brings it back to
  // 1; in the other order the object would be destroyed first.
  nsCOMPtr& operator=(T* p) {
    if (p) p->AddRef();
    Assign(p);
    return *this;
  }
  nsCOMPtr& operator=(std::nullptr_t) {
    Assign(nullptr);
    return *this;
  }
  // Going through operator=(T*) gives copy-assignment the same safe order for self-assignment.
  nsCOMPtr& operator=(const nsCOMPtr& other) { return *this = other.rawPtr_; }
  nsCOMPtr& operator=(nsCOMPtr&& other) noexcept {
    // Moving an nsCOMPtr onto itself leaves it holding what it held.
    if (this != &other) {
      T* p = other.rawPtr_;
      other.rawPtr_ = nullptr;
      Assign(p);
    }
    return *this;
  }
  nsCOMPtr& operator=(const nsCOMPtr_helper& helper) {
    void* p = nullptr;
    // The output of a failed helper is discarded, so a stray pointer is never adopted.
    if (NS_FAILED(helper(NS_GET_IID(T), &p))) p = nullptr;
    Assign(static_cast<T*>(p));
    return *this;
  }

  T* get() const { return rawPtr_; }
  // The implicit conversion lets an nsCOMPtr be passed where a raw T* is expected; no reference is
  // taken.
  operator T*() const { return rawPtr_; }
  T* operator->() const { return rawPtr_; }
  T& operator*() const { return *rawPtr_; }

  // Gives up ownership: the caller now holds the reference.
  T* Forget() {
    T* p = rawPtr_;
    rawPtr_ = nullptr;
    return p;
  }
  void swap(nsCOMPtr& other) { std::swap(rawPtr_, other.rawPtr_); }

  // For getter_AddRefs: release what is held and expose the slot.
  T** StartAssignment() {
    // The held object is released before the callee writes to the slot, so it is gone even if the
    // getter then fails, and the slot reads null during the call.
    Assign(nullptr);
    return &rawPtr_;
  }

 private:
  // Stores the new pointer before releasing the old one, so code that runs during that Release and
  // reads this nsCOMPtr sees the new value.
  void Assign(T* p) {  // takes over p's reference
    T* old = rawPtr_;
    rawPtr_ = p;
    if (old) old->Release();
  }
  T* rawPtr_;
};

template <class T>
class nsGetterAddRefs {
 public:
  explicit nsGetterAddRefs(nsCOMPtr<T>& ptr) : target_(ptr) {}
  // Each conversion empties the target. The callee must store an added reference in the slot,
  // which the nsCOMPtr then owns.
  operator T**() { return target_.StartAssignment(); }
  operator void**() { return reinterpret_cast<void**>(target_.StartAssignment()); }

 private:
  // Holds a reference to the nsCOMPtr, so this object must not outlive it; it is meant as a
  // temporary within one call.
  nsCOMPtr<T>& target_;
};

// Out parameter that fills an nsCOMPtr: Foo(getter_AddRefs(ptr)).
template <class T>
nsGetterAddRefs<T> getter_AddRefs(nsCOMPtr<T>& ptr) {
  return nsGetterAddRefs<T>(ptr);
}

// ---- Helpers --------------------------------------------------------------

class nsQueryInterface final : public nsCOMPtr_helper {
 public:
  // Does not own source_: no reference is added, so the object must stay alive until the helper is
  // used, normally within the same full expression.
  nsQueryInterface(nsISupports* source, nsresult* error) : source_(source), error_(error) {}
  nsresult operator()(const nsIID& iid, void** result) const override;

 private:
  nsISupports* source_;
  nsresult* error_;
};

class nsGetServiceByCID final : public nsCOMPtr_helper {
 public:
  nsGetServiceByCID(const nsCID& cid, nsresult* error) : cid_(cid), error_(error) {}
  nsresult operator()(const nsIID& iid, void** result) const override;

 private:
  nsCID cid_;
  nsresult* error_;
};

class nsGetServiceByContractID final : public nsCOMPtr_helper {
 public:
  nsGetServiceByContractID(const char* contractID, nsresult* error)
      : contractID_(contractID), error_(error) {}
  nsresult operator()(const nsIID& iid, void** result) const override;

 private:
  // Keeps the pointer, not a copy of the text, so the string must outlive the helper.
  const char* contractID_;
  nsresult* error_;
};

class nsCreateInstanceByCID final : public nsCOMPtr_helper {
 public:
  nsCreateInstanceByCID(const nsCID& cid, nsISupports* outer, nsresult* error)
      : cid_(cid), outer_(outer), error_(error) {}
  nsresult operator()(const nsIID& iid, void** result) const override;

 private:
  nsCID cid_;
  nsISupports* outer_;
  nsresult* error_;
};

class nsCreateInstanceByContractID final : public nsCOMPtr_helper {
 public:
  nsCreateInstanceByContractID(const char* contractID, nsISupports* outer, nsresult* error)
      : contractID_(contractID), outer_(outer), error_(error) {}
  nsresult operator()(const nsIID& iid, void** result) const override;

 private:
  const char* contractID_;
  nsISupports* outer_;
  nsresult* error_;
};

// Asks an object for an interface through its nsIInterfaceRequestor.
class nsGetInterface final : public nsCOMPtr_helper {
 public:
  nsGetInterface(nsISupports* source, nsresult* error) : source_(source), error_(error) {}
  nsresult operator()(const nsIID& iid, void** result) const override;

 private:
  nsISupports* source_;
  nsresult* error_;
};

// The result goes by value into an nsCOMPtr constructor or assignment, which calls operator() with
// the iid of the pointer's type.
inline nsQueryInterface do_QueryInterface(nsISupports* p, nsresult* error = nullptr) {
  return nsQueryInterface(p, error);
}
inline nsGetServiceByCID do_GetService(const nsCID& cid, nsresult* error = nullptr) {
  return nsGetServiceByCID(cid, error);
}
inline nsGetServiceByContractID do_GetService(const char* contractID, nsresult* error = nullptr) {
  return nsGetServiceByContractID(contractID, error);
}
inline nsCreateInstanceByCID do_CreateInstance(const nsCID& cid, nsresult* error = nullptr) {
  // These shortcuts always pass a null outer object; to pass one, construct the helper directly.
  return nsCreateInstanceByCID(cid, nullptr, error);
}
inline nsCreateInstanceByContractID do_CreateInstance(const char* contractID, nsresult* error = nullptr) {
  return nsCreateInstanceByContractID(contractID, nullptr, error);
}
inline nsGetInterface do_GetInterface(nsISupports* p, nsresult* error = nullptr) {
  return nsGetInterface(p, error);
}
