// The pop-ups that float at the caret while the user types, in a document window of the test
// host: the Davaz Uvez completions (font, place above or below the line, order, a left edge that
// stays while the word grows, the sound, the focus that stays in the document, the keys) and the
// Vavi Dodezoz quick insert over a small clip tree on disk.

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "editor/ReplaceClipFileNameFrm.h"
#include "editor/WordCompletion.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ListBox.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int vkUp = 38;

class TypingPopupsTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    DocFormHooks().fireSoundEvent = [this](int32_t event) { sounds.push_back(event); };
  }
  void TearDown() override {
    HideInPlacePopupLists();
    DocFormTest::TearDown();
  }

  TDoc& NewTextDoc(std::u16string_view text) {
    TDoc& doc = NewDoc({{TContentBuilder().Text(text).Mark()}});
    Form(doc).Widget()->setFocus();
    QApplication::setActiveWindow(&host);
    doc.caret = PosAt(0, static_cast<int32_t>(text.size()));
    doc.Layout().SetCaretPos(doc, doc.caret, 0);
    return doc;
  }
  static std::u16string ParText(TDoc& doc) {
    TTextRange range;
    SetRangeInPar(range, 0, 0, doc.Par(0).CharCount() - 1);
    return GetFragmentText(doc, range, 0);
  }
  // The caret's lower left corner on the screen.
  static QPoint CaretCorner(TDoc& doc) {
    const platform::TPoint corner =
        Form(doc).DocumentToWindow({doc.caretState.x, doc.caretState.y + doc.caretState.metrics.height});
    return Form(doc).Widget()->mapToGlobal(QPoint(corner.x, corner.y));
  }

  std::vector<int32_t> sounds;
};

TEST_F(TypingPopupsTest, CompletionsShowBelowTheCaretInItsFontWithoutTakingTheFocus) {
  TDoc& doc = NewTextDoc(u"I won");
  const std::vector<std::u16string> suggestions{u"wonderful", u"wondering", u"wonder"};
  ShowWordCompletionPopup(Form(doc), suggestions, 2);
  uitest::RunEventLoop(20);
  QWidget* popup = WordCompletionWindow();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(WordCompletionRows(), suggestions);
  EXPECT_EQ(WordCompletionSelectedRow(), 0);
  EXPECT_EQ(popup->y(), CaretCorner(doc).y());
  EXPECT_LT(popup->x(), CaretCorner(doc).x());  // the typed "won" stands over the list's text
  // Rows of the caret's text height, as wide as the longest suggestion ("wonderful" is more
  // than twice the typed "won", which stands between the list's left edge and the caret).
  EXPECT_GE(popup->height(), 3 * doc.caretState.metrics.height * 3 / 4);
  EXPECT_GT(popup->width(), 2 * (CaretCorner(doc).x() - popup->x()));
  const QImage shown = popup->grab().toImage();
  int dark = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 96 ? 1 : 0;
  EXPECT_GT(dark, 50) << "the list shows no text";
  EXPECT_EQ(sounds, std::vector<int32_t>{kSoundWordCompletion});
  // Shown without activation (the real screen's test sees the focus stay in the document).
  EXPECT_TRUE(popup->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
  // The options window stands at the list's right edge, its bottom on the list's bottom.
  QWidget* options = WordCompletionOptionsWindow();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->x(), popup->x() + popup->width());
  EXPECT_EQ(options->y() + options->height(), popup->y() + popup->height());
  EXPECT_EQ(options->findChild<QToolButton*>()->toolTip(), QStringLiteral("Davaz Uvez options"));

  // The word grows: same place, no second sound.
  const int left = popup->x();
  doc.caret = PosAt(0, 5);
  ShowWordCompletionPopup(Form(doc), {u"wonderful"}, 2);
  EXPECT_EQ(popup->x(), left);
  EXPECT_EQ(sounds.size(), 1u);

  HideWordCompletionPopup();
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FALSE(options->isVisible());
}

TEST_F(TypingPopupsTest, NearTheScreensFootTheListStandsAboveTheLineWithTheBestNextToIt) {
  const QRect available = host.screen()->availableGeometry();
  host.move(available.left(), available.bottom() - 50);
  uitest::RunEventLoop(20);
  TDoc& doc = NewTextDoc(u"I won");
  ShowWordCompletionPopup(Form(doc), {u"wonderful", u"wondering", u"wonder"}, 2);
  QWidget* popup = WordCompletionWindow();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(WordCompletionRows(), (std::vector<std::u16string>{u"wonder", u"wondering", u"wonderful"}));
  EXPECT_EQ(WordCompletionSelectedRow(), 2);
  EXPECT_EQ(popup->y() + popup->height(), CaretCorner(doc).y() - doc.caretState.metrics.height);
}

TEST_F(TypingPopupsTest, KeysMoveTheHighlightAndEnterPutsTheSuggestionInPlaceOfTheTypedWord) {
  TDoc& doc = NewTextDoc(u"I won");
  ShowWordCompletionPopup(Form(doc), {u"wonderful", u"wondering"}, 2);
  ASSERT_TRUE(InPlacePopupKey(Form(doc), vkUp, 0));  // from the first row round to the last
  EXPECT_EQ(HighlightedWordCompletion(), u"wondering");
  EXPECT_FALSE(InPlacePopupKey(Form(doc), vkUp, 1));  // with Shift the key is the document's
  QTest::keyClick(Form(doc).Widget(), Qt::Key_Return);
  EXPECT_EQ(ParText(doc), u"I wondering");
  EXPECT_FALSE(WordCompletionPopupShown());

  ShowWordCompletionPopup(Form(doc), {u"wonderful"}, 2);
  QTest::keyClick(Form(doc).Widget(), Qt::Key_Escape);
  EXPECT_FALSE(WordCompletionPopupShown());
  EXPECT_EQ(ParText(doc), u"I wondering");
}

// The clip library as its search answers: "Letters" (the current folder) with two clips, "Tables"
// with two, "Images" with a picture and "Empty" with none. The search itself is the library's.
class ClipNamesTest : public TypingPopupsTest {
 protected:
  void SetUp() override {
    TypingPopupsTest::SetUp();
    library = testsupport::TempDir() / "clip-names-popup";
    fs::remove_all(library);
    fs::create_directories(library / "Images");
    // Picture rows draw the file itself.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(QString::fromStdString((library / "Images" / "abc logo.png").string()));
    const auto row = [this](const char* name, bool isPicture = false) { return TClipNameRow{library / name, isPicture}; };
    answers[{u"abc", 1}] = {row("Tables/abc table.rtf"), row("Images/abc logo.png", true), row("Letters/ABCorp header.rtf")};
    answers[{u"clos", 1}] = {row("Letters/Closing.rtf")};
    answers[{u"", 3}] = {row("Letters/Closing.rtf"), row("Letters/ABCorp header.rtf")};
    answers[{u"tab", 2}] = {row("Tables/")};
    answers[{u"emp", 2}] = {row("Empty/")};
    folders[library / "Tables"] = {row("Tables/abc table.rtf"), row("Tables/Other.rtf")};
    DocFormHooks().searchClips = [this](std::u16string_view start, int stars) {
      const auto found = answers.find({std::u16string(start), stars});
      return found == answers.end() ? std::vector<TClipNameRow>{} : found->second;
    };
    DocFormHooks().clipsOfFolder = [this](const fs::path& folder) {
      const auto found = folders.find(folder);
      return found == folders.end() ? std::vector<TClipNameRow>{} : found->second;
    };
    DocFormHooks().insertClip = [this](TDoc&, const fs::path& clip) { inserted.push_back(clip); };
    ClipLibraryOptions().flags |= 4;
  }
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (const fs::path& row : ClipNameRows()) names.push_back(row.lexically_relative(library).generic_string());
    return names;
  }
  void TypeText(TDoc& doc, const QString& text) { QTest::keyClicks(Form(doc).Widget(), text); }

  fs::path library;
  std::map<std::pair<std::u16string, int>, std::vector<TClipNameRow>> answers;
  std::map<fs::path, std::vector<TClipNameRow>> folders;
  std::vector<fs::path> inserted;
};

TEST_F(ClipNamesTest, WhatTheAsterisksOffer) {
  struct TCase {
    const char* typed;
    std::vector<std::string> rows;  // empty: nothing offered
  };
  const std::vector<TCase> cases = {
      {"see *ab", {}},
      {"see *abc", {"Images/abc logo.png", "Letters/ABCorp header.rtf", "Tables/abc table.rtf"}},
      {"see ***", {"Letters/ABCorp header.rtf", "Letters/Closing.rtf"}},
      {"see ****abc", {}},
      {"see **tab", {"Tables/"}},
      {"see *xyz", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    TDoc& doc = NewTextDoc(u"");
    TypeText(doc, QString::fromUtf8(c.typed));
    EXPECT_EQ(ClipNameCompletionShown(), !c.rows.empty());
    if (!c.rows.empty()) {
      EXPECT_EQ(RowNames(), c.rows);
    }
    HideInPlacePopupLists();
    docs.clear();
  }
}

TEST_F(ClipNamesTest, FoldersOpenOnEnterAndAPictureListHasInlinePreviewRows) {
  TDoc& doc = NewTextDoc(u"");
  TypeText(doc, "**tab");
  QWidget* popup = ClipNameWindow();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("MainLbl"))->text(), QStringLiteral("Press Enter to open highlighted folder:"));
  EXPECT_FALSE(popup->findChild<QToolButton*>(QStringLiteral("PreviewBtn"))->isVisible());
  QTest::keyClick(Form(doc).Widget(), Qt::Key_Return);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Tables/Other.rtf", "Tables/abc table.rtf"}));
  EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("MainLbl"))->text(), QStringLiteral("Press Enter to insert highlighted clip:"));
  EXPECT_TRUE(popup->findChild<QToolButton*>(QStringLiteral("PreviewBtn"))->isVisible());
  EXPECT_EQ(popup->findChild<platform::ui::TListBox*>()->ItemHeight(), 16);
  HideInPlacePopupLists();

  TypeText(doc, " *abc");
  ASSERT_TRUE(ClipNameCompletionShown());
  EXPECT_EQ(popup->findChild<platform::ui::TListBox*>()->ItemHeight(), 40);
  // Enter puts the clip in place of what was typed.
  QTest::keyClick(Form(doc).Widget(), Qt::Key_Return);
  ASSERT_EQ(inserted.size(), 1u);
  EXPECT_EQ(inserted[0], library / "Images" / "abc logo.png");
  ASSERT_TRUE(HasSelection(doc));
  EXPECT_EQ(doc.Selection().GetRange(0).start.character, 6);
  EXPECT_EQ(doc.Selection().GetRange(0).end.character, 10);
}

TEST_F(ClipNamesTest, PreviewShowsTheHighlightedClipAndThePopUpStaysMeanwhile) {
  TDoc& doc = NewTextDoc(u"");
  TypeText(doc, "see *abc");
  ASSERT_TRUE(ClipNameCompletionShown());
  auto* preview = ClipNameWindow()->findChild<QToolButton*>(QStringLiteral("PreviewBtn"));
  EXPECT_FALSE(preview->isEnabled()) << "no previewer installed";
  HideInPlacePopupLists();

  std::vector<fs::path> previewed;
  bool shownDuringPreview = false;
  DocFormHooks().previewClip = [&](const fs::path& clip, QWidget*) {
    previewed.push_back(clip);
    HideInPlacePopupsOnFocusLoss();  // the preview window takes the activation
    shownDuringPreview = ClipNameCompletionShown();
  };
  TypeText(doc, " *abc");
  ASSERT_TRUE(preview->isEnabled());
  QTest::keyClick(Form(doc).Widget(), Qt::Key_Down);
  preview->click();
  DocFormHooks().previewClip = nullptr;
  ASSERT_EQ(previewed.size(), 1u);
  EXPECT_EQ(previewed[0], ClipNameRows()[static_cast<size_t>(ClipNameSelectedRow())]);
  EXPECT_TRUE(shownDuringPreview);
  EXPECT_TRUE(inserted.empty());
}

TEST_F(ClipNamesTest, AFolderEmptiedOnDiskSaysSoAndInsertsNothing) {
  TDoc& doc = NewTextDoc(u"");
  TypeText(doc, "**emp");
  ASSERT_EQ(RowNames(), std::vector<std::string>{"Empty/"});
  platform::TScriptedPrompts prompts;
  QTest::keyClick(Form(doc).Widget(), Qt::Key_Return);
  EXPECT_FALSE(ClipNameCompletionShown());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "This folder is empty.");
  EXPECT_TRUE(inserted.empty());
  EXPECT_EQ(ParText(doc), u"**emp");

  // Esc takes the typed name away with the pop-up.
  TypeText(doc, " *clos");
  ASSERT_TRUE(ClipNameCompletionShown());
  QTest::keyClick(Form(doc).Widget(), Qt::Key_Escape);
  EXPECT_FALSE(ClipNameCompletionShown());
  EXPECT_EQ(ParText(doc), u"**emp ");
}

TEST(ClipNameQueryTest, AsterisksAndNames) {
  struct TCase {
    std::u16string text;
    int stars;  // 0: nothing offered
    std::u16string name;
    int32_t typedLength;
  };
  const std::vector<TCase> cases = {
      {u"a *ab", 0, u"", 0},     {u"a *abc", 1, u"abc", 4},  {u"a **ta", 0, u"", 0}, {u"a **tab", 2, u"tab", 5},
      {u"***", 3, u"", 3},       {u"a ***x", 3, u"x", 4},    {u"****abc", 0, u"", 0}, {u"no star", 0, u"", 0},
      {u"x*y *abcd", 1, u"abcd", 5},
  };
  for (const TCase& c : cases) {
    const std::optional<TClipNameQuery> query = ParseClipNameQuery(c.text);
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    ASSERT_EQ(query.has_value(), c.stars != 0);
    if (!query) continue;
    EXPECT_EQ(query->stars, c.stars);
    EXPECT_EQ(query->name, c.name);
    EXPECT_EQ(query->typedLength, c.typedLength);
  }
}

}  // namespace
