/*
 * Keeps the one site record, built on first use; a replacement hands back the old value.
 */
#include "shell/VendorSite.h"

#include <utility>

namespace {

TVendorSite& Site() {
  static TVendorSite site{"https", CORVANTA_VENDOR_HOST};
  return site;
}

}  // namespace

const TVendorSite& VendorSite() { return Site(); }

TVendorSite SetVendorSite(TVendorSite site) { return std::exchange(Site(), std::move(site)); }
