#pragma once
// "Bullet Picture Size": the size of a picture bullet, variable (relative to the font size of
// its paragraph mark) or fixed in whole points, with a preview of the bullet as chosen.

#include <cstdint>

#include "base/Forms.h"
#include "document/layout/ListPreview.h"

class QRadioButton;
class QWidget;
class TAutoList;
class TDoc;
class TUpDownEdit;

class TBulPicSizeFrm : public TStdDlgForm {
 public:
  TBulPicSizeFrm(TAutoList& list, int32_t levelIndex, TDoc& doc, const TGenerateListPreviewOptions& options,
                 uint32_t previewFlags, QWidget* owner = nullptr);

  // A fixed size must be valid.
  bool ValidateControls() const override;
  // The level's label size as chosen: unset for a variable size, else the points times 2.
  int32_t ChosenSize() const;

  QRadioButton* VarBtn = nullptr;
  QRadioButton* FixedBtn = nullptr;
  TUpDownEdit* SizeEdt = nullptr;

 private:
  void Changed();

  TAutoList& m_list;
  int32_t m_levelIndex;
  QWidget* m_preview = nullptr;
};

// Runs the dialog on the level's picture bullet; on OK the level's label size becomes the chosen
// one. True on OK.
bool ShowBulletPictureSizeDialog(TAutoList& list, int32_t levelIndex, TDoc& doc,
                                 const TGenerateListPreviewOptions& options, uint32_t previewFlags);
