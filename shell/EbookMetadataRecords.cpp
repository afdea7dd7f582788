/*
 * Gives the eBook dialog a metadata store that passes each lookup and change straight to the
 * settings' records.
 */
#include "shell/EbookMetadataRecords.h"

#include "dialogs/EbookFormModel.h"
#include "shell/OptionsHolder.h"

namespace {

class TSettingsMetadataStore : public TEbookMetadataStore {
 public:
  bool Find(std::u16string_view key, std::vector<uint8_t> &record) const override {
    const TPathRecord *found = OptionsHolder().EbookMeta.Find(key);
    if (!found) return false;
    record = found->data;
    return true;
  }
  void Set(std::u16string_view key, std::vector<uint8_t> record) override {
    OptionsHolder().EbookMeta.Set(key, std::move(record));
  }
};

}  // namespace

void InstallEbookMetadataStore() {
  // Static, so the address handed over stays valid after this function returns.
  static TSettingsMetadataStore store;
  SetEbookMetadataStore(&store);
}
