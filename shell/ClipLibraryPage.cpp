#include "shell/ClipLibraryPage.h"

#include "panels/BoardPage.h"
#include "panels/ControlBoardPages.h"
#include "shell/ClipLibPanel.h"
#include "shell/ClipLibrary.h"

namespace {

class TClipLibraryPage : public TBoardPage {
 public:
  explicit TClipLibraryPage(QWidget* container) : TBoardPage(container) {
    m_panel = new TClipLibPanel(ClipLibrary(), this);
    SetContent(m_panel);
  }
  // The panel follows the library itself: rescans after saving into it tell it what changed.
  void Refresh(TDoc* /*active*/) override {}

 private:
  TClipLibPanel* m_panel;
};

}  // namespace

void InstallClipLibraryPage() {
  SetBoardPageFactory(kClipLibraryPage, [](QWidget& container) -> TBoardPage* { return new TClipLibraryPage(&container); });
}
