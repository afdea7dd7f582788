#pragma once
// The rules of "Apply Document Template" apart from its widgets: the styles and the page settings
// of another document applied to the active one as one undo step, with a live preview that Cancel
// takes back.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dialogs/StyleDialogsModel.h"

class TDoc;

// Bit of the "General" "Flags": the dialog previews the selected document at once.
constexpr uint32_t kGeneralFlagTemplatePreview = 0x100;

class TApplyTemplateModel {
 public:
  TApplyTemplateModel(TDoc& doc, std::vector<TImportSource> sources, TImportSourceLoader loader);
  ~TApplyTemplateModel();
  TApplyTemplateModel(const TApplyTemplateModel&) = delete;
  TApplyTemplateModel& operator=(const TApplyTemplateModel&) = delete;

  const std::vector<TImportSource>& Sources() const { return m_sources; }
  int32_t Selected() const { return m_selected; }
  bool PreviewOn() const;
  // A template's styles and page settings are in effect in the document.
  bool Applied() const { return m_applied; }

  // The dialog opens: the first document is selected and the preview choice applied.
  void Start();
  // A click in the list or on the preview box: the choice is kept; with the preview on the
  // selection is applied at once, with it off an application in effect is taken back.
  void ControlChange(int32_t selected, bool preview);
  // OK applies the selection when nothing is applied yet; Cancel takes an application back.
  void Ok();
  void Cancel();

 private:
  void ApplySelected();
  void RemoveApplication();
  void RemoveListsFrom(size_t count);

  TDoc& m_doc;
  std::vector<TImportSource> m_sources;
  TImportSourceLoader m_loader;
  int32_t m_selected = -1;
  TImportSourceDocument m_template;
  bool m_applied = false;
  uint32_t m_appliedOperation = 0;
  size_t m_listsBefore = 0;
};
