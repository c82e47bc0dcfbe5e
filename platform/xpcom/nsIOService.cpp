// The IO service of the kit and its URI objects.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "nsCOMPtr.h"
#include "nsIIOService.h"
#include "nsIURI.h"
#include "nsNativeCharset.h"
#include "nsURLParser.h"
#include "nsXPCOM.h"

namespace {

// Holds one parsed URI and its two comparison keys. The keys are computed once in the constructor
// and url_ never changes afterwards, so Equals, EqualsExceptRef and GetEqualityKey only compare or
// return stored strings.
class nsStandardURL final : public nsIURI {
 public:
  // Private: lets one URI object reach the parsed form of another.
  NS_DECLARE_STATIC_IID({0x9F4C5B1E, 0x3A2D, 0x4E8B, {0x91, 0x6C, 0x2B, 0x7D, 0x0E, 0x48, 0xA3, 0x55}})

  explicit nsStandardURL(nsParsedURL parsed)
      : url_(std::move(parsed)), keyWithoutRef_(url_.ComparisonKey(false)) {
    // The key with the fragment is the one without it and the fragment.
    keyWithRef_ = keyWithoutRef_;
    // A URI with hasRef set and an empty ref still gets the '#', so its key differs from that of a
    // URI with no fragment.
    if (url_.hasRef) {
      keyWithRef_ += '#';
      keyWithRef_ += url_.ref;
    }
  }
  NS_DECL_ISUPPORTS

  NS_IMETHOD GetSpec(nsACString& spec) override {
    spec.Assign(url_.Spec().c_str());
    return NS_OK;
  }
  NS_IMETHOD GetScheme(nsACString& scheme) override {
    scheme.Assign(url_.scheme.c_str());
    return NS_OK;
  }
  NS_IMETHOD GetHost(nsACString& host) override {
    host.Assign(url_.host.c_str());
    return NS_OK;
  }
  NS_IMETHOD GetFilePath(nsACString& path) override {
    path.Assign(url_.path.c_str());
    return NS_OK;
  }
  NS_IMETHOD GetQuery(nsACString& query) override {
    query.Assign(url_.query.c_str());
    return NS_OK;
  }
  NS_IMETHOD GetRef(nsACString& ref) override {
    ref.Assign(url_.ref.c_str());
    return NS_OK;
  }
  NS_IMETHOD Equals(nsIURI* other, PRBool* result) override { return Compare(other, true, result); }
  NS_IMETHOD EqualsExceptRef(nsIURI* other, PRBool* result) override { return Compare(other, false, result); }
  // Parses relative against this URI's own parsed form and returns only the spec, not a new URI
  // object; a reference that does not parse gives NS_ERROR_MALFORMED_URI.
  NS_IMETHOD Resolve(const nsACString& relative, nsACString& result) override {
    nsParsedURL resolved;
    if (!NS_ParseURL(relative.str(), &url_, resolved)) return NS_ERROR_MALFORMED_URI;
    result.Assign(resolved.Spec().c_str());
    return NS_OK;
  }
  // The copy takes url_ as it is and its constructor rebuilds both keys; the caller owns the one
  // reference added here.
  NS_IMETHOD Clone(nsIURI** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = new nsStandardURL(url_);
    (*result)->AddRef();
    return NS_OK;
  }

  NS_IMETHOD GetEqualityKey(PRBool withRef, nsACString& key) override {
    key.Assign(withRef ? keyWithRef_.c_str() : keyWithoutRef_.c_str());
    return NS_OK;
  }

  const nsParsedURL& Parsed() const { return url_; }
  const std::string& Key(bool withRef) const { return withRef ? keyWithRef_ : keyWithoutRef_; }

 private:
  ~nsStandardURL() = default;

  // Another nsStandardURL, found through the private IID, is compared by its stored key. Any other
  // nsIURI has its spec parsed here without a base, and its key is built the same way. A spec that
  // does not parse compares unequal with NS_OK, but a GetSpec failure is returned.
  nsresult Compare(nsIURI* other, bool withRef, PRBool* result) {
    NS_ENSURE_ARG_POINTER(result);
    *result = PR_FALSE;
    NS_ENSURE_ARG_POINTER(other);
    nsStandardURL* std = nullptr;
    if (NS_SUCCEEDED(other->QueryInterface(NS_GET_IID(nsStandardURL), reinterpret_cast<void**>(&std)))) {
      *result = Key(withRef) == std->Key(withRef);
      // QueryInterface added a reference, which is dropped once the keys have been compared.
      std->Release();
      return NS_OK;
    }
    nsParsedURL theirs;
    {
      // Another implementation: compare with what its spec parses to.
      nsAutoCString spec;
      nsresult rv = other->GetSpec(spec);
      if (NS_FAILED(rv)) return rv;
      if (!NS_ParseURL(spec.str(), nullptr, theirs)) return NS_OK;
    }
    *result = Key(withRef) == theirs.ComparisonKey(withRef);
    return NS_OK;
  }

  nsParsedURL url_;
  std::string keyWithoutRef_;
  std::string keyWithRef_;
};

NS_IMPL_ADDREF(nsStandardURL)
NS_IMPL_RELEASE(nsStandardURL)
NS_IMPL_QI_BEGIN(nsStandardURL)
NS_IMPL_QI_ENTRY(nsIURI)
NS_IMPL_QI_ENTRY(nsStandardURL)
NS_IMPL_QI_END(nsIURI)

// Code page of a charset name; false for UTF-8 and ASCII (no conversion).
bool CodePageOf(const char* charset, unsigned& cp) {
  cp = CP_ACP;
  // No charset means the ANSI code page, with conversion.
  if (!charset || !*charset) return true;
  // Only ASCII letters are lowered, so "UTF-8" and "utf-8" match alike.
  std::string name;
  for (const char* p = charset; *p; ++p) name += (*p >= 'A' && *p <= 'Z') ? char(*p + 32) : *p;
  if (name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii") return false;
  // windows-1252 and cp1252 both give 1252, and iso-8859-N gives 28590 + N, so iso-8859-2 gives
  // 28592. Any other name keeps CP_ACP and still returns true, so its bytes are read in the ANSI
  // code page.
  if (name.compare(0, 8, "windows-") == 0)
    cp = std::atoi(name.c_str() + 8);
  else if (name.compare(0, 2, "cp") == 0)
    cp = std::atoi(name.c_str() + 2);
  else if (name.compare(0, 9, "iso-8859-") == 0)
    cp = 28590 + std::atoi(name.c_str() + 9);
  return true;
}

// Keeps no state beyond its reference count; each NewURI call makes a new nsStandardURL.
class nsIOService final : public nsIIOService {
 public:
  NS_DECL_ISUPPORTS

  NS_IMETHOD NewURI(const nsACString& spec, const char* charset, nsIURI* base, nsIURI** result) override {
    NS_ENSURE_ARG_POINTER(result);
    *result = nullptr;
    std::string bytes = spec.str();
    // A spec with no byte above 0x7F skips conversion whatever the charset is.
    bool ascii = true;
    for (char c : bytes)
      if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    unsigned cp = CP_ACP;
    // Non-ASCII bytes are turned into UTF-8 before parsing only for a code-page charset; if the
    // conversion fails, the original bytes are parsed unchanged.
    if (!ascii && CodePageOf(charset, cp)) {
      nsAutoString wide;
      if (NS_SUCCEEDED(NS_CopyCodePageToUnicode(cp, bytes.data(), bytes.size(), wide)))
        bytes = NS_ConvertUTF16toUTF8(wide).str();
    }
    nsParsedURL baseParsed;
    const nsParsedURL* basePtr = nullptr;
    // Holds the base whose parsed form is used until the parse is done.
    struct Releaser {
      nsIURI* uri = nullptr;
      ~Releaser() {
        if (uri) uri->Release();
      }
    } keepBase;
    // A base of this class lends its parsed form directly. Any other base is parsed again from its
    // spec, and if that fails the spec is parsed with no base at all.
    if (base) {
      nsStandardURL* std = nullptr;
      if (NS_SUCCEEDED(base->QueryInterface(NS_GET_IID(nsStandardURL), reinterpret_cast<void**>(&std)))) {
        basePtr = &std->Parsed();
        // The reference from QueryInterface stays in keepBase so that the object behind basePtr
        // lives until NewURI returns, on every return path.
        keepBase.uri = std;
      } else {
        nsAutoCString baseSpec;
        if (NS_SUCCEEDED(base->GetSpec(baseSpec)) && NS_ParseURL(baseSpec.str(), nullptr, baseParsed))
          basePtr = &baseParsed;
      }
    }
    nsParsedURL parsed;
    // A relative spec without a usable base fails here.
    if (!NS_ParseURL(bytes, basePtr, parsed)) return NS_ERROR_MALFORMED_URI;
    *result = new nsStandardURL(std::move(parsed));
    (*result)->AddRef();
    return NS_OK;
  }

 private:
  ~nsIOService() = default;
};
NS_IMPL_ISUPPORTS1(nsIOService, nsIIOService)

nsresult CreateIOService(nsISupports* outer, const nsIID& iid, void** result) {
  // Each call makes a new IO service. The nsCOMPtr drops its own reference when it goes out of
  // scope, so the caller holds only the reference QueryInterface added, and the object is deleted
  // if that query fails.
  if (outer) return NS_ERROR_NO_AGGREGATION;
  nsCOMPtr<nsIIOService> io = new nsIOService();
  return io->QueryInterface(iid, result);
}

// The components this file adds; NS_RegisterKitComponents passes them together with their count.
const nsStaticComponent kKitComponents[] = {
    {"IO service", NS_IOSERVICE_CID, NS_IOSERVICE_CONTRACTID, &CreateIOService},
};

}  // namespace

void NS_RegisterKitComponents() {
  // The count is the array size divided by the size of one entry, which here gives 1.
  NS_AddStaticComponents(kKitComponents, sizeof kKitComponents / sizeof kKitComponents[0]);
}
