/*
 * Connects the object commands to their dialogs: one stateless object is registered, and its
 * methods forward their arguments to free functions and return the answers, the choices coming
 * back through the caller's own variables.
 */
#include "dialogs/ObjectDialogs.h"

#include "commands/ObjectDialogHooks.h"
#include "dialogs/CellDialogs.h"
#include "dialogs/DropCapForm.h"
#include "dialogs/HorizontalLineForm.h"
#include "dialogs/InsTableForm.h"
#include "dialogs/PictureFormatForm.h"
#include "dialogs/TablePropsForm.h"

namespace {

class TInstalledObjectDialogs final : public TObjectDialogs {
 public:
  TInsertTableAnswer ShowInsertTableDialog(TDoc& doc, bool converting, TInsertTableChoice& choice) override {
    return ShowInsTableDialog(doc, converting, choice);
  }
  bool ShowSplitCellsDialog(TDoc& doc, int32_t& columns, int32_t& rows) override {
    // The leading :: reaches the free function; without it the name would find this method first
    // and the call would recurse. The methods below that share a name with their function need it
    // too.
    return ::ShowSplitCellsDialog(doc, columns, rows);
  }
  bool ShowCellShiftDialog(TCellShiftDialog dialog, bool& alternative) override {
    return ::ShowCellShiftDialog(dialog, alternative);
  }
  bool ShowTableToTextDialog(int32_t& separator) override { return ::ShowTableToTextDialog(separator); }
  bool ShowTablePropertiesDialog(TDoc& doc, std::vector<TRowFormat>& rows) override {
    return ShowTablePropsDialog(doc, rows);
  }
  bool ShowPictureFormatDialog(const std::vector<TShape*>& pictures, std::vector<TShapeProps>& props) override {
    return ::ShowPictureFormatDialog(pictures, props);
  }
  bool ShowDropCapDialog(TDropCapRecordBytes& record, std::u16string& fontName) override {
    return ::ShowDropCapDialog(record, fontName);
  }
  bool ShowHorizontalLineDialog(TShapeProps& props, int32_t availableWidth) override {
    return ::ShowHorizontalLineDialog(props, availableWidth);
  }
};

}  // namespace

void InstallObjectDialogs() {
  // Static, because its address is handed over and must stay valid after this function returns.
  static TInstalledObjectDialogs dialogs;
  SetObjectDialogs(&dialogs);
}
