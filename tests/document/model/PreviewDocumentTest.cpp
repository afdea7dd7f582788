/*
 * Checks what InitPreviewDocument does to a new document, once empty and once with text. Shell
 * hooks supply the user name, a fake layout logs the calls it gets, and the test then compares
 * content, properties, caret and state flags.
 */
#include "document/model/PreviewDocument.h"

#include <gtest/gtest.h>

#include <ctime>

#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"

namespace {

struct TUserShell : TNullDocShellHooks {
  // Installs itself and keeps the hooks it replaced, which the destructor puts back.
  TUserShell() { previous = SetDocShellHooks(this); }
  ~TUserShell() override { SetDocShellHooks(previous); }
  std::u16string UserName() const override { return u"Anna"; }
  TDocShellHooks* previous = nullptr;
};

}  // namespace

TEST(PreviewDocument, AnEmptyPreviewGetsItsMarkNameDateAndTheStatePreviewsKeep) {
  // The empty document gets a size token and a mark; the one with text keeps "x" and gets neither.
  for (const bool empty : {true, false}) {
    TUserShell shell;
    TCallLog log;
    TFakeLayout layout{log};
    std::unique_ptr<TDoc> doc = CreateDocument(&layout);
    if (!empty) doc->Par(0).AppendText(u"x");
    TDocStateFlags& flags = doc->Flags();
    // Set first, so that the checks below show these two being cleared.
    flags.Set(TDocFlag::NoRepaint);
    flags.Set(TDocFlag::AllPagesExist);
    // Whole seconds, so the creation time may equal it.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    InitPreviewDocument(*doc);

    EXPECT_EQ(DumpDocument(*doc).substr(0, DumpDocument(*doc).find('\n')), empty ? "0|<1:20><mark>" : "0|x") << empty;
    EXPECT_EQ(doc->properties.author, u"Anna");
    EXPECT_EQ(doc->properties.title, u"Anna");
    EXPECT_GE(doc->creationTime, before);
    EXPECT_TRUE(log.Has("layout.SetCaretPos 0:0 keepView"));
    for (const TDocFlag flag : {TDocFlag::KeepShapeSelection, TDocFlag::UpdateRulersAfterScroll, TDocFlag::TypingLanguageChosen,
                                TDocFlag::CountsAsModified})
      EXPECT_TRUE(flags.Test(flag)) << static_cast<int>(flag);
    for (const TDocFlag flag : {TDocFlag::ScrollRecordsOnly, TDocFlag::KeepClientSize, TDocFlag::NoRepaint, TDocFlag::NoWindow,
                                TDocFlag::KeepView, TDocFlag::AllPagesExist})
      EXPECT_FALSE(flags.Test(flag)) << static_cast<int>(flag);
  }
}
