#pragma once
// The default formatting of new documents, edited from the Options dialog: the template of
// formatted or of plain-text documents is opened once, the font, paragraph or page-settings
// dialog changes it, and when the Options dialog closes the changed templates are saved (OK) or
// their changes taken back (Cancel).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "dialogs/StyleDialogsModel.h"

class TDoc;

enum class TNewDocDefault : uint8_t { Font, Paragraph, PageSettings };
// The commands whose hints and pictures the three buttons show, in the order of TNewDocDefault.
constexpr std::array<int32_t, 3> kNewDocDefaultCommands{12000, 9000, 260};

// Opens the template of formatted (false) or plain-text (true) documents: an open document of
// that file is borrowed. No document when it cannot be opened (reported).
using TNewDocTemplateOpener = std::function<TImportSourceDocument(bool plainText)>;
// Writes a changed template to its file; false when that failed (reported).
using TNewDocTemplateSaver = std::function<bool(TDoc& templateDoc)>;

class TNewDocDefaultsModel {
 public:
  TNewDocDefaultsModel(TNewDocTemplateOpener opener, TNewDocTemplateSaver saver);
  ~TNewDocDefaultsModel();
  TNewDocDefaultsModel(const TNewDocDefaultsModel&) = delete;
  TNewDocDefaultsModel& operator=(const TNewDocDefaultsModel&) = delete;

  // Runs the chosen dialog on the template; true when it changed the template.
  bool Edit(bool plainText, TNewDocDefault what);
  // The template of that kind was changed.
  bool Changed(bool plainText) const;
  // OK saves every changed template; Cancel takes back the changes of an open template.
  // Templates opened here are freed either way.
  void Finish(bool ok);

 private:
  struct TTemplate {
    TImportSourceDocument opened;
    // The open template's undo position before our first change.
    int32_t undoCursor = -1;
    bool changed = false;
  };
  TTemplate* Open(bool plainText);

  TNewDocTemplateOpener m_opener;
  TNewDocTemplateSaver m_saver;
  std::array<std::optional<TTemplate>, 2> m_templates;
};
