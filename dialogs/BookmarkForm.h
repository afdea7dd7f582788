#pragma once
// The "Bookmarks" dialog (TBookmarkForm): picks a bookmark of a document by name, with the names
// sorted by name or by location. The Hyperlink dialog asks it for a bookmark to link to.

#include <memory>
#include <string>

#include "base/Forms.h"

class QLineEdit;
class QRadioButton;
class TBookmarkDialogModel;
class TDoc;
namespace platform::ui {
class TListBox;
}

// True when the user chose a bookmark with OK; the name is the chosen bookmark's. Asked through
// the prompt seam (caption "Bookmarks"): a scripted answer's value is the name.
bool ShowBookmarksDialog(TDoc& doc, std::u16string& name);

class TBookmarkForm : public TStdDlgForm {
 public:
  TBookmarkForm(TDoc& doc, const std::u16string& name);
  ~TBookmarkForm() override;

  std::u16string Name() const;
  QLineEdit& NameEdit() const { return *m_nameEdit; }
  platform::ui::TListBox& Names() const { return *m_names; }
  QRadioButton& ByName() const { return *m_byName; }
  QRadioButton& ByLocation() const { return *m_byLocation; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void FillList(const std::u16string& select);
  void Sort(bool byName);
  void ScrollToTyped();

  std::unique_ptr<TBookmarkDialogModel> m_model;
  bool m_ready = false;
  QLineEdit* m_nameEdit;
  platform::ui::TListBox* m_names;
  QRadioButton* m_byName;
  QRadioButton* m_byLocation;
};
