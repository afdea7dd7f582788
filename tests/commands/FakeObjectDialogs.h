#pragma once
// The object dialogs answered by a script, for the commands that open them: each answer is the
// text the real dialog's record takes ("columns rows separator", "columns rows", "down" or
// "left" for the alternative shift, a separator code, "ok" for the dialogs whose changes a
// function makes) or "cancel" / "edit"; the values each
// dialog was opened with are recorded the same way.

#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/ObjectDialogHooks.h"
#include "document/model/ShapeProps.h"

class TFakeObjectDialogs final : public TObjectDialogs {
 public:
  TFakeObjectDialogs() : m_previous(SetObjectDialogs(this)) {}
  ~TFakeObjectDialogs() override { SetObjectDialogs(m_previous); }
  TFakeObjectDialogs(const TFakeObjectDialogs&) = delete;
  TFakeObjectDialogs& operator=(const TFakeObjectDialogs&) = delete;

  std::deque<std::string> answers;  // an empty script cancels
  std::vector<std::string> shown;   // "caption: record" per dialog opened

  TInsertTableAnswer ShowInsertTableDialog(TDoc&, bool converting, TInsertTableChoice& choice) override {
    Shown(converting ? "Convert Text to Table" : "Insert Table", Numbers({choice.columns, choice.rows}));
    const std::string answer = Next();
    if (answer == "edit") return TInsertTableAnswer::EditDefault;
    std::istringstream in(answer);
    if (!(in >> choice.columns >> choice.rows)) return TInsertTableAnswer::Cancel;
    in >> choice.separator;
    return TInsertTableAnswer::Ok;
  }
  bool ShowSplitCellsDialog(TDoc&, int32_t& columns, int32_t& rows) override {
    Shown("Split Cells", Numbers({columns, rows}));
    std::istringstream in(Next());
    return static_cast<bool>(in >> columns >> rows);
  }
  bool ShowCellShiftDialog(TCellShiftDialog dialog, bool& alternative) override {
    const bool inserting = dialog == TCellShiftDialog::InsertCells;
    const std::string word = inserting ? (alternative ? "down" : "right") : (alternative ? "left" : "up");
    Shown(inserting ? "Insert Cells" : "Delete Cells", word);
    const std::string answer = Next();
    if (answer == "cancel" || answer.empty()) return false;
    alternative = answer == "down" || answer == "left";
    return true;
  }
  bool ShowTableToTextDialog(int32_t& separator) override {
    Shown("Convert Table to Text", std::to_string(separator));
    std::istringstream in(Next());
    return static_cast<bool>(in >> separator);
  }
  bool ShowTablePropertiesDialog(TDoc&, std::vector<TRowFormat>& rows) override {
    Shown("Table Properties", std::to_string(rows.size()));
    if (Next() != "ok") return false;
    editTable(rows);
    return true;
  }
  bool ShowPictureFormatDialog(const std::vector<TShape*>&, std::vector<TShapeProps>& props) override {
    Shown("Picture", std::to_string(props.size()));
    if (Next() != "ok") return false;
    for (TShapeProps& p : props) editPicture(p);
    return true;
  }
  bool ShowDropCapDialog(TDropCapRecordBytes& record, std::u16string& fontName) override {
    Shown("Drop Cap", Numbers({record[0], record[1], record[2] | record[3] << 8}));
    std::istringstream in(Next());
    int position = 0, lines = 0, distance = 0;
    if (!(in >> position >> lines >> distance)) return false;
    record[0] = static_cast<uint8_t>(position);
    record[1] = static_cast<uint8_t>(lines);
    record[2] = static_cast<uint8_t>(distance);
    record[3] = static_cast<uint8_t>(distance >> 8);
    fontName = dropCapFont;
    return true;
  }
  bool ShowHorizontalLineDialog(TShapeProps& props, int32_t availableWidth) override {
    Shown("Horizontal Line", std::to_string(availableWidth));
    if (Next() != "ok") return false;
    editLine(props);
    return true;
  }

  // What OK does to the table's rows, each picture's or the line's properties.
  std::function<void(std::vector<TRowFormat>&)> editTable = [](std::vector<TRowFormat>&) {};
  std::function<void(TShapeProps&)> editPicture = [](TShapeProps&) {};
  std::function<void(TShapeProps&)> editLine = [](TShapeProps&) {};
  std::u16string dropCapFont;

 private:
  static std::string Numbers(std::initializer_list<int32_t> values) {
    std::string text;
    for (const int32_t value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
  }
  void Shown(const std::string& caption, const std::string& record) { shown.push_back(caption + ": " + record); }
  std::string Next() {
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }

  TObjectDialogs* m_previous;
};
