/*
 * Adapts the free dialog functions to the TParagraphDialogs interface, through one object that
 * InstallParagraphDialogs registers.
 */
#include "dialogs/ParagraphDialogs.h"

#include "commands/ParagraphDialogHooks.h"
#include "dialogs/BordersDialog.h"
#include "dialogs/ParagraphDialog.h"
#include "dialogs/TabsDialog.h"

namespace {

class TInstalledParagraphDialogs final : public TParagraphDialogs {
 public:
  bool ShowParagraphDialog(TParFormat& format, uint8_t options, int helpTopic) override {
    // Without the leading :: the name would find this member, not the global function.
    return ::ShowParagraphDialog(format, options, helpTopic);
  }
  bool ShowTabsDialog(int32_t& defaultTabWidth, int32_t& tabTable, int32_t selectStop) override {
    // Works on a copy, so a cancelled dialog leaves both arguments as they were.
    TTabSettings settings{defaultTabWidth, tabTable, 0};
    if (!::ShowTabsDialog(settings, selectStop, false)) return false;
    defaultTabWidth = settings.defaultTabWidth;
    tabTable = settings.tabTable;
    return true;
  }
  bool ShowBordersDialog(int32_t& borderSetIndex, uint32_t& shading, uint8_t options) override {
    return ::ShowBordersDialog(borderSetIndex, shading, options);
  }
};

}  // namespace

void InstallParagraphDialogs() {
  // Static, so the registered address outlives this call.
  static TInstalledParagraphDialogs dialogs;
  SetParagraphDialogs(&dialogs);
}
