#pragma once
// The program's main window shown and past its start, with one new document active and holding
// the keyboard, and the items of the tool band's bars as a user finds them.

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <type_traits>

#include <gtest/gtest.h>

#include "commands/Command.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarBand.h"
#include "controls/CommandBarButton.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "shell/InterfaceRefresh.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/program/ShownDocumentFixture.h"

namespace testsupport {

class TShownProgramFixture : public TShownDocumentFixture {
 protected:
  void SetUp() override {
    TShownDocumentFixture::SetUp();
    ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
    doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    mainWindow->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow->Window()));
    DocumentWindow()->setFocus();
    Refresh();
  }
  void TearDown() override {
    CommandManager().SetToolbarCustomizing(false);
    TShownDocumentFixture::TearDown();
  }

  QWidget* DocumentWindow() const { return DocFormOf(*doc)->Widget(); }
  // The interface refresh the idle pass would run.
  static void Refresh() {
    UpdateUserInterface();
    uitest::RunEventLoop(50);
  }
  // The shown item of the command on the tool band's bars: a button (not its arrow part) or a box.
  template <typename TItem>
  TItem* BandItem(int32_t command, bool arrowPart = false) const {
    for (QWidget* widget : mainWindow->CommandBand().findChildren<QWidget*>()) {
      auto* item = dynamic_cast<TItem*>(widget);
      if (item == nullptr || item->Tag != command || !item->isVisible()) continue;
      if constexpr (std::is_same_v<TItem, TCommandBarButton>) {
        if (item->IsArrowPart != arrowPart) continue;
      }
      return item;
    }
    return nullptr;
  }
  static void Type(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window, key, modifiers);
    uitest::RunEventLoop(10);
  }

  TDoc* doc = nullptr;
};

}  // namespace testsupport
