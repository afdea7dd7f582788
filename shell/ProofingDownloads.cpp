/*
 * Fetches files for the proofing modules by joining the vendor site's scheme and host with the
 * path asked for, and passing the request to the common download function with progress on the
 * status bar. With no host set, nothing is requested and the download answers false.
 */
#include "shell/ProofingDownloads.h"

#include "proofing/ProofingModules.h"
#include "shell/DownloadFile.h"
#include "shell/VendorSite.h"

namespace {

class TProgramProofingDownloads final : public TProofingDownloadHooks {
 public:
  bool HasVendorSite() const override { return !VendorSite().host.empty(); }

  bool Download(std::string_view path, const std::filesystem::path& target) override {
    const TVendorSite& site = VendorSite();
    if (site.host.empty()) return false;
    TDownloadRequest request;
    request.scheme = site.scheme;
    request.host = site.host;
    request.path = path;
    request.flags = kDownloadStatusBar;
    request.target = target;
    return DownloadFile(request);
  }
};

}  // namespace

void InstallProofingDownloads() {
  // Static, because the hooks are given its address and it must outlast this call.
  static TProgramProofingDownloads downloads;
  SetProofingDownloadHooks(&downloads);
}
