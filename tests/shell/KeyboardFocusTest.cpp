// Where the keyboard is after a menu, a dialog or a message box closes in the real main window:
// the keys reach the main window as the X server hands them to the window under the pointer, and
// the menu keys, the hot keys and typing must work on the document that was active.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <memory>

#include "base/MessageBox.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the step each time the event loop is idle until it says it is done (at most 5 s).
void WhenReady(const std::function<bool()>& step, int attempt = 0) {
  if (attempt > 500 || step()) return;
  QTimer::singleShot(10, [step, attempt] { WhenReady(step, attempt + 1); });
}

class KeyboardFocusTest : public testsupport::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    ShowWindow();
  }

  static QWidget* WindowOf(TDoc& doc) { return DocFormOf(doc)->Widget(); }

  // A key as the X server delivers it: to the main window (the one under the pointer), whatever
  // the program thinks is active.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form->Window()->windowHandle(), key, modifiers);
    uitest::RunEventLoop(30);
  }
  void Escape() {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    uitest::RunEventLoop(30);
  }
  QMenu* FileMenu() const { return form->MenuBar()->actions()[0]->menu(); }

  // Alt+F opens the File menu; a letter no item uses changes nothing; Esc closes the menu again.
  void ExpectMenuKeysWork(TDoc& doc) {
    Key(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(FileMenu()->isVisible()) << "Alt+F did not open the File menu";
    QTest::keyClick(FileMenu(), Qt::Key_Q);
    uitest::RunEventLoop(20);
    EXPECT_FALSE(doc.IsModified());
    Escape();
    EXPECT_FALSE(FileMenu()->isVisible());
  }

};

TEST_F(KeyboardFocusTest, AfterFileOpenTheMenuKeysWorkAndLettersDoNotReachTheDocument) {
  Open("first.rtf");
  const fs::path second = MakeDocument("second.rtf", "second");
  // The real open dialog, answered as a user would.
  platform::TPromptHandler* scripted = platform::SetPromptHandler(nullptr);
  WhenReady([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return false;
    dialog->selectFile(QString::fromStdString(second.string()));
    static_cast<QDialog*>(dialog)->accept();
    return true;
  });
  Key(Qt::Key_O, Qt::ControlModifier);
  platform::SetPromptHandler(scripted);
  uitest::RunEventLoop(50);
  ASSERT_EQ(DispatchedDocuments().size(), 2u);
  TDoc& opened = *ActiveDocument();
  EXPECT_EQ(opened.fileName.filename(), "second.rtf");

  EXPECT_EQ(QApplication::activeWindow(), form->Window());
  EXPECT_EQ(QApplication::focusWidget(), WindowOf(opened));
  ExpectMenuKeysWork(opened);
  // Typing goes to the opened document.
  Key(Qt::Key_A);
  EXPECT_TRUE(opened.IsModified());
}

TEST_F(KeyboardFocusTest, AfterEscClosesAMenuCtrlWClosesTheDocument) {
  TDoc& doc = Open("letter.rtf");
  Key(Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(FileMenu()->isVisible());
  Escape();
  EXPECT_EQ(QApplication::focusWidget(), WindowOf(doc));
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(DispatchedDocuments().empty()) << "Ctrl+W did not close the document";
}

TEST_F(KeyboardFocusTest, AfterAMessageBoxTheDocumentHasTheKeyboard) {
  TDoc& doc = Open("note.rtf");
  platform::TPromptHandler* scripted = platform::SetPromptHandler(nullptr);
  WhenReady([] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return false;
    QTest::keyClick(box, Qt::Key_Escape);
    return true;
  });
  ShowMessageBox("A message", TMessageKind::Information, kMbOk);
  platform::SetPromptHandler(scripted);
  uitest::RunEventLoop(50);

  EXPECT_EQ(QApplication::activeWindow(), form->Window());
  EXPECT_EQ(QApplication::focusWidget(), WindowOf(doc));
  ExpectMenuKeysWork(doc);
}

}  // namespace
