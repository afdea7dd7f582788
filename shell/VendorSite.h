#pragma once
// The vendor's web site that downloads come from: a build setting (CORVANTA_VENDOR_HOST), empty
// by default, and then nothing is offered for download. Always reached over https; tests point
// it at a server on the loopback address.

#include <string>

struct TVendorSite {
  std::string scheme = "https";
  std::string host;  // empty: no vendor site
};

const TVendorSite& VendorSite();
// A test seam whose default is the real behaviour; it registers no hook.
// Replaces the site (tests) and returns the previous one.
TVendorSite SetVendorSite(TVendorSite site);
