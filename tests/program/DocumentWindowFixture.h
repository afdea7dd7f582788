#pragma once
// A document opened by the program's dispatcher in the shown main window, worked by keys as a
// user works it: the program's fixture with the helpers of the editing tests.

#include <QTest>
#include <string>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "editor/DocForm.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/program/ShownDocumentFixture.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class TDocumentWindowFixture : public TShownDocumentFixture {
 protected:
  // Opens an RTF document of that body (after the font table), in a file of its own each time: a
  // document open already would be offered again.
  TDoc& Open(const std::string& rtfBody) {
    const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                             std::to_string(++m_opened) + ".rtf";
    return OpenRtf(name, "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}" + rtfBody + "}");
  }
  static QWidget* Window(TDoc& doc) { return DocFormOf(doc)->Widget(); }
  static void Key(TDoc& doc, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Window(doc), key, modifiers);
    uitest::RunEventLoop(5);
  }
  static void Type(TDoc& doc, const char* text) {
    QTest::keyClicks(Window(doc), QString::fromUtf8(text));
    uitest::RunEventLoop(5);
  }
  // The paragraphs' texts joined by "|", marks left out.
  static std::string Text(TDoc& doc) {
    std::string out;
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
      std::u16string text;
      doc.Par(i).BuildText(text);
      if (!text.empty()) text.pop_back();
      if (i > 0) out += "|";
      for (const char16_t c : text) out += static_cast<char>(c);
    }
    return out;
  }

 private:
  int m_opened = 0;
};

}  // namespace testsupport
