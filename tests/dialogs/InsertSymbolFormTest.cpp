// The Insert Symbol window and its chooser on the installed DejaVu and Liberation fonts: the code
// field and its bases, inserting into the active document with the window left open, a code the
// font lacks, favourites, a symbol's hot key, export to the clip library, the chooser's OK and
// Cancel with a font the system lacks, the SYMBOL field's seam and the font list after a change
// of the system's fonts.

#include "dialogs/InsertSymbolForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/FontManager.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "commands/Command.h"
#include "commands/HotKeys.h"
#include "controls/AdvComboBox.h"
#include "controls/SymbolLargePreviewForm.h"
#include "document/model/RangeText.h"
#include "document/model/Paragraph.h"
#include "editor/DocFormHooks.h"
#include "formats/SavingCommands.h"
#include "formats/WriterFrame.h"
#include "platform/FontDatabase.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ListBox.h"
#include "proofing/SymbolChooser.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TextDocument.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kFont[] = u"DejaVu Sans";

class InsertSymbolFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)CommandManager();  // made first: making it forgets pushed command targets
    HotKeyManager().favoriteSymbols.clear();
    HotKeyManager().symbolList.clear();
    GeneralOptions().flags &= ~kGeneralFlagHexSymbolCodes;
  }
  void TearDown() override { FreeInsertSymbolToolWindow(); }

  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions()};
};

std::u16string ParagraphText(TDoc& doc) {
  return GetFragmentText(doc, {TTextPos{0, 0}, TTextPos{0, doc.Par(0).CharCount()}}, rtPlain);
}

TEST_F(InsertSymbolFormTest, HexadecimalFortyOneSelectsAAndDecimalShowsSixtyFive) {
  TInsertSymbolForm form(TInsertSymbolMode::ToolWindow, kFont, 32);
  ASSERT_EQ(form.CharMap().FontName, kFont);
  form.HexButton().click();
  EXPECT_EQ(form.CodeEdit().text(), "0020") << "the shown code again in hexadecimal";
  form.CodeEdit().setText("41");
  EXPECT_EQ(form.CharMap().SelectedCode(), 0x41);
  EXPECT_EQ(form.ActiveMap(), &form.CharMap());
  form.DecimalButton().click();
  EXPECT_EQ(form.CodeEdit().text(), "65");
  EXPECT_EQ(GeneralOptions().flags & kGeneralFlagHexSymbolCodes, 0u);
  // The tool window's font and code are what the settings keep.
  EXPECT_EQ(GeneralOptions().insertSymbolFont, "DejaVu Sans");
  EXPECT_EQ(GeneralOptions().insertSymbolChar, 65);
  // The subset list follows the selection.
  EXPECT_TRUE(form.SubsetBox().isVisibleTo(&form));
  EXPECT_EQ(form.SubsetBox().Text(), "Basic Latin");
}

TEST_F(InsertSymbolFormTest, InsertPutsTheSymbolIntoTheActiveDocumentAndTheWindowStaysOpen) {
  TTextDoc text({{Text(u"xy")}});
  PushCommandTargetDoc(&text.doc());
  TInsertSymbolForm form(TInsertSymbolMode::ToolWindow, kFont, 0x41);
  form.show();
  form.InsertClick();
  EXPECT_EQ(ParagraphText(text.doc()).substr(0, 3), u"Axy");
  EXPECT_EQ(text.doc().History().Count(), 1) << "one step";
  EXPECT_TRUE(form.isVisible());
  PopCommandTargetDoc();
}

TEST_F(InsertSymbolFormTest, AMissingCodeAsksToSearchInTheWindowButOnlyInformsInAFixedFontChooser) {
  {
    TInsertSymbolForm form(TInsertSymbolMode::ToolWindow, u"Liberation Serif", 0x41);
    form.HexButton().click();
    form.CodeEdit().setText("2603");  // a snowman: DejaVu Sans has one, Liberation Serif not
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("No");
    form.InsertClick();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_NE(prompts.Asked()[0].text.find("Would you like Corvanta to search"), std::string::npos);
    EXPECT_NE(prompts.Asked()[0].text.find("code 2603"), std::string::npos);
    // Yes finds a font with the character and selects it there.
    prompts.PushChoice("Yes");
    form.InsertClick();
    EXPECT_EQ(form.CharMap().SelectedCode(), 0x2603);
    EXPECT_NE(form.CharMap().FontName, u"Liberation Serif");
    EXPECT_TRUE(FontManager().FontCoversChar(form.CharMap().FontName, 0x2603));
    // An unreadable number says so.
    form.CodeEdit().setText("xyz");
    form.InsertClick();
    EXPECT_EQ(prompts.Asked().back().text, kMsgInvalidSymbolNumber);
  }
  const std::vector<int32_t> offered{0x41, 0x42};
  TInsertSymbolForm chooser(TInsertSymbolMode::FixedFontChooser, kFont, 0x41, &offered);
  EXPECT_FALSE(chooser.FontBox().isVisibleTo(&chooser));
  EXPECT_EQ(chooser.CharMap().Codes(), offered);
  chooser.CodeEdit().setText("67");
  platform::TScriptedPrompts prompts;
  chooser.InsertClick();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "The selected font has no character with code 67.");
  EXPECT_EQ(chooser.result(), 0) << "the chooser stays open";
}

TEST_F(InsertSymbolFormTest, FavouritesComeFromTheStoredLinesAndASymbolAddedTwiceStaysOne) {
  HotKeyManager().favoriteSymbols = {u"DejaVu Sans\t65", u"DejaVu Sans 66", u"\t67", u"DejaVu Sans\t31",
                                     u"Liberation Serif\t169"};
  TInsertSymbolForm form(TInsertSymbolMode::ToolWindow, kFont, 0x42);
  EXPECT_EQ(form.Favourites(), (std::vector<TSymbol>{{kFont, 65}, {u"Liberation Serif", 169}}));
  form.AddFavouriteClick();
  form.AddFavouriteClick();
  ASSERT_EQ(form.Favourites().size(), 3u);
  EXPECT_EQ(HotKeyManager().favoriteSymbols.back(), u"DejaVu Sans\t66");
  EXPECT_EQ(form.FavCharMap().SelectedIndex(), 2);
  form.DeleteFavouriteClick();
  EXPECT_EQ(form.Favourites().size(), 2u);
  EXPECT_EQ(form.FavCharMap().SelectedIndex(), 1) << "the one before the removed last";
  EXPECT_TRUE(form.DeleteFavouriteButton().isEnabled());
}

TEST_F(InsertSymbolFormTest, ChangeStoresTheSymbolsHotKeyLine) {
  TInsertSymbolForm form(TInsertSymbolMode::ToolWindow, kFont, 0x41);
  EXPECT_EQ(form.HotKeyEdit().text(), "(None)");
  EXPECT_TRUE(form.HotKeyButton().isEnabled());
  platform::TScriptedPrompts prompts;
  prompts.Push({.choice = 0, .optionChecked = false, .value = std::to_string(MakeHotKey(6, 'A'))});
  form.HotKeyClick();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "'DejaVu Sans' symbol #65");
  EXPECT_EQ(HotKeyManager().symbolList, (std::vector<std::u16string>{u"DejaVu Sans\t65\t" + SymbolCodeText(MakeHotKey(6, 'A'), false)}));
  EXPECT_EQ(form.HotKeyEdit().text().toStdString(), HotKeyToText(MakeHotKey(6, 'A')));
  // A new key replaces the old line (Ctrl+B would belong to Bold).
  prompts.Push({.choice = 0, .optionChecked = false, .value = std::to_string(MakeHotKey(6, 'B'))});
  form.HotKeyClick();
  ASSERT_EQ(HotKeyManager().symbolList.size(), 1u);
  EXPECT_EQ(HotKeyManager().symbolList[0], u"DejaVu Sans\t65\t" + SymbolCodeText(MakeHotKey(6, 'B'), false));
  // With a code the font lacks there is no symbol to give a key.
  form.CodeEdit().setText("1");
  EXPECT_FALSE(form.HotKeyButton().isEnabled());
  EXPECT_TRUE(form.HotKeyEdit().text().isEmpty());
}

TEST_F(InsertSymbolFormTest, ExportsLandInTheSymbolsFolderUnderTheirNames) {
  const fs::path library = fs::path(::testing::TempDir()) / "insert-symbol-library";
  fs::remove_all(library);
  testsupport::TScopedOptions<TSavingOptions> saving(SavingOptions());
  SavingOptions().clipLibraryFolder = library;
  TDocumentFiles* previousFiles = SetDocumentFiles(nullptr);
  InstallDocumentWriter();
  platform::TScriptedPrompts prompts;
  TInsertSymbolForm form(TInsertSymbolMode::ToolWindow, kFont, 0x41);
  form.ExportClick(true);
  EXPECT_TRUE(fs::exists(library / "Symbols" / "DejaVu Sans (#00065).rtf"));
  form.Pages().setCurrentIndex(1);
  form.SpecialList().setCurrentRow(7);
  form.ExportClick(true);
  EXPECT_TRUE(fs::exists(library / "Symbols" / "1_4 Em Space.rtf"));
  // A font name holding a slash stays a file of the folder.
  form.Pages().setCurrentIndex(0);
  form.CharMap().FontName = u"../Odd";
  form.CharMap().RefreshFonts();
  form.CharMap().SelectChar(0x41, nullptr, kNoScrollHint, false);
  form.ExportClick(true);
  EXPECT_TRUE(fs::exists(library / "Symbols" / ".._Odd (#00065).rtf"));
  EXPECT_FALSE(fs::exists(library / "Odd (#00065).rtf"));
  EXPECT_TRUE(prompts.Asked().empty());
  fs::remove_all(library);
  SetDocumentFiles(previousFiles);
}

TEST_F(InsertSymbolFormTest, SpecialCharactersAreDrawnRowsOfCharacterNameAndKey) {
  const TSpecialSymbol& first = SpecialSymbols()[0];
  const std::vector<uint32_t> keys = HotKeyManager().GetCommandKeys(first.command);
  HotKeyManager().SetCommandKeys(first.command, {MakeHotKey(6, 'Q')});
  TInsertSymbolForm form(TInsertSymbolMode::ToolWindow, kFont, 0x41);
  form.show();
  form.Pages().setCurrentIndex(1);
  platform::ui::TListBox& list = form.SpecialList();
  ASSERT_EQ(list.Count(), 22);
  EXPECT_EQ(list.ItemText(7), "1/4 Em Space");
  EXPECT_EQ(list.ItemHeight(), ScaleToUIFont(16));
  list.SetItemIndex(1);
  QApplication::processEvents();
  const QImage shot = list.viewport()->grab().toImage();
  const platform::TRect row = list.ItemRect(0);
  const int tenth = (row.right - row.left) / 10;
  const auto ink = [&shot, &row](int left, int right) {
    int dark = 0;
    for (int y = row.top; y < row.bottom && y < shot.height(); ++y)
      for (int x = left; x < right && x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 128;
    return dark;
  };
  EXPECT_GT(ink(row.left, row.left + tenth), 0) << "the character in the first tenth";
  EXPECT_GT(ink(row.left + tenth, row.left + 4 * tenth), 0) << "its name after it";
  EXPECT_GT(ink(row.right - 2 * tenth, row.right), 0) << "the command's key at the right";
  // The favourites buttons show our drawings, not letters.
  EXPECT_FALSE(form.AddFavouriteButton().icon().isNull());
  EXPECT_TRUE(form.AddFavouriteButton().text().isEmpty());
  EXPECT_FALSE(form.DeleteFavouriteButton().icon().isNull());
  HotKeyManager().SetCommandKeys(first.command, keys);
}

// Works the chooser's form as a user would once it is shown, then presses a button.
class TChooserDriver final : public platform::TPromptHandler {
 public:
  TChooserDriver(std::function<void(TInsertSymbolForm&)> work) : m_work(std::move(work)), m_previous(platform::SetPromptHandler(this)) {}
  ~TChooserDriver() override { platform::SetPromptHandler(m_previous); }
  platform::TPromptAnswer Answer(const platform::TPrompt& prompt, const std::function<platform::TPromptAnswer()>& interactive) override {
    asked.push_back(prompt);
    QTimer::singleShot(0, [this] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TInsertSymbolForm*>(window); form && form->isVisible()) m_work(*form);
    });
    return interactive();
  }
  std::vector<platform::TPrompt> asked;

 private:
  std::function<void(TInsertSymbolForm&)> m_work;
  platform::TPromptHandler* m_previous;
};

TEST_F(InsertSymbolFormTest, TheChooserReturnsTheCodeAndFontOnOkAndZeroOnCancel) {
  // "Wingdings" is missing here: its name and code stay.
  ASSERT_FALSE(FontManager().FindFont(u"Wingdings") && FontManager().FindFont(u"Wingdings")->Installed);
  std::u16string font = u"Wingdings";
  {
    TChooserDriver driver([](TInsertSymbolForm& form) {
      EXPECT_FALSE(form.Pages().tabBar()->isVisible());
      EXPECT_FALSE(form.FavCharMap().isVisible());
      EXPECT_FALSE(form.ClipButton().isVisible());
      EXPECT_EQ(form.InsertButton().text(), "OK");
      EXPECT_EQ(form.FontBox().Text(), "Wingdings");
      form.InsertButton().click();
    });
    EXPECT_EQ(ChooseSymbol(font, 0x41, nullptr, TInsertSymbolMode::Chooser), 0x41);
    ASSERT_EQ(driver.asked.size(), 1u);
    EXPECT_EQ(driver.asked[0].value, "Wingdings\t65");
  }
  EXPECT_EQ(font, u"Wingdings");
  {
    TChooserDriver driver([](TInsertSymbolForm& form) {
      form.CodeEdit().setText("66");
      form.CloseButton().click();
    });
    EXPECT_EQ(ChooseSymbol(font, 0x41, nullptr, TInsertSymbolMode::Chooser), 0);
  }
  EXPECT_EQ(font, u"Wingdings") << "Cancel keeps the font";
  // A scripted answer goes the same way.
  platform::TScriptedPrompts prompts;
  prompts.Push({.choice = 0, .optionChecked = false, .value = "Symbol\t183"});
  EXPECT_EQ(ChooseSymbol(font, 0, nullptr, TInsertSymbolMode::Chooser), 183);
  EXPECT_EQ(font, u"Symbol");
}

TEST_F(InsertSymbolFormTest, TheWindowOpenedTheFirstTimeShowsAFontInItsBox) {
  // No font remembered yet: the program's default face, which this system may lack.
  GeneralOptions().insertSymbolFont.clear();
  ShowInsertSymbolForm();
  TInsertSymbolForm* window = InsertSymbolToolWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->FontBox().currentText().isEmpty()) << "the font box names the shown font";
  EXPECT_EQ(window->FontBox().currentText().toStdU16String(), window->CharMap().FontName);
}

TEST_F(InsertSymbolFormTest, TheInstalledWindowServesTheSymbolFieldAndTheAutoCorrectChooser) {
  InstallInsertSymbol();
  ASSERT_TRUE(DocFormHooks().showInsertSymbolForm);
  DocFormHooks().showInsertSymbolForm(u"NoSuchFont", 0x42);
  TInsertSymbolForm* window = InsertSymbolToolWindow();
  ASSERT_NE(window, nullptr);
  // The default font for a missing one; where the system lacks the program's default face, the
  // face it draws it in, so that the font box shows a name.
  EXPECT_EQ(window->CharMap().FontName, platform::DrawnFontFamily(FontManager().DefaultFont().Name))
      << "the default font for a missing one";
  EXPECT_EQ(window->FontBox().currentText().toStdU16String(), window->CharMap().FontName) << "the font box is not empty";
  EXPECT_EQ(window->CharMap().SelectedCode(), 0x42);
  EXPECT_TRUE(window->CharMap().PreviewShown());
  // The AutoCorrect dialogs' chooser: a fixed font and its candidates.
  ASSERT_TRUE(SymbolChooserInstalled());
  platform::TScriptedPrompts prompts;
  prompts.Push({.choice = 0, .optionChecked = false, .value = "Times New Roman\t8201"});
  EXPECT_EQ(ChooseCharacter("Times New Roman", u"\u2009\u200A"), u'\u2009');
  EXPECT_EQ(prompts.Asked()[0].value, "Times New Roman\t0");
  // The system's fonts changed: the window's font list is filled again.
  window->FontBox().Clear();
  emit qApp->fontDatabaseChanged();
  EXPECT_GT(window->FontBox().Count(), 0);
  EXPECT_GE(window->FontBox().findText("DejaVu Sans"), 0);
}

}  // namespace
