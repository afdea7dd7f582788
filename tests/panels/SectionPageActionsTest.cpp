// What the Sections page's header and footer links do to a laid-out document: the questions
// before a kind of page exists, making (empty or copied) and removing a section's own headers,
// what happens when no page shows one, and the links' hints.

#include "panels/SectionPageActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Memory.h"
#include "controls/HyperBox.h"
#include "base/MessageBox.h"
#include "commands/ViewCommandHooks.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/RangeText.h"
#include "document/model/Section.h"
#include "document/model/TextRange.h"
#include "document/ops/UndoHistory.h"
#include "formats/WriterFrame.h"
#include "panels/SectionOverview.h"
#include "panels/SectionPage.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ShownPages.h"

namespace {

// Each kind of header or footer has four link numbers in a row, one for each action, so the action
// numbered 1 of kind 2 is the first link plus 9.
constexpr int Link(THeaderAction action, int kind) { return kLinkFirstHeaderAction + 4 * kind + static_cast<int>(action); }

// Three sections on pages of their own; the first has its own odd header "Head one".
constexpr const char* kThreeSections =
    "{\\rtf1\\ansi {\\header\\pard Head one\\par}one\\par\\sect\\sectd two\\par\\sect\\sectd three\\par}";
// The second section follows a continuous break and has an empty own header and its own footer,
// which no page shows: its text sits on the first section's page.
constexpr const char* kContinuous =
    "{\\rtf1\\ansi one\\par\\sect\\sectd\\sbknone{\\header\\pard\\par}{\\footer\\pard Foot two\\par}two\\par}";
// One section of one page with its own even-page header, which the odd page does not show.
constexpr const char* kUnusedEvenHeader = "{\\rtf1\\ansi {\\headerl\\pard Even\\par}one\\par}";

// Records the previews the page asks for, loading each as the preview window would and letting
// the page ready it.
class TPreviewRecorder : public TViewCommandHooks {
 public:
  // Installs itself for its own lifetime and puts the former hooks back at the end, so recorders
  // must end in the reverse order of their creation.
  TPreviewRecorder() : m_previous(SetViewCommandHooks(this)) {}
  ~TPreviewRecorder() override { SetViewCommandHooks(m_previous); }
  void ShowDocumentPreview(const TMemory& bytes, TDocFormat format, const std::function<void(TDoc&)>& prepare) override {
    std::unique_ptr<TDoc> preview = CreateWindowlessDocument();
    TDocOpeningOptions options;
    InitOpeningOptionsFromMemory(options, bytes.Data(), bytes.Length());
    options.format = format;
    // A failed load returns here without recording anything, so the caller's count of previews
    // comes out short.
    ASSERT_TRUE(DocumentFiles().Load(*preview, options).Ok());
    // The page gets to change the preview before its settings are read; reading them earlier would
    // miss what it sets.
    prepare(*preview);
    // The settings are copied because the preview document ends with this call.
    firstSectionSettings.push_back(preview->Sections().front()->pageSettings);
  }
  std::vector<TPageSettings> firstSectionSettings;

 private:
  TViewCommandHooks* m_previous;
};

// Declared ahead of its definition because the fixture below calls it.
std::vector<std::string> Texts(const platform::TScriptedPrompts& prompts);

class SectionPageActionsTest : public testing::Test {
 protected:
  SectionPageActionsTest() { InstallDocumentWriter(); }

  // A new document shown in its window, loaded from the RTF.
  TDoc& Load(const char* rtf) {
    // The old window goes before the new one is built. Assigning the new one alone would keep both
    // alive for a moment.
    shown.reset();
    shown = std::make_unique<TShownPages>();
    // Keeps the bytes in place until the load below is done, as the options are set up from this
    // memory.
    const std::string bytes(rtf);
    TDocOpeningOptions options;
    InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(shown->doc->Load(options));
    shown->doc->UpdateSectionRanges();
    return *shown->doc;
  }
  // Counts from 1, as the messages to the user do.
  TSection& Section(int number) { return *shown->doc->Sections()[static_cast<size_t>(number - 1)]; }
  std::string Text(const TField* container) {
    // A missing container reads "(none)" and an empty one "", so a test can tell a slot without a
    // header from a header without text.
    if (container == nullptr) return "(none)";
    // The paragraph mark comes out as a space in plain text, and the loop below strips trailing
    // spaces to drop it.
    std::string text = platform::Utf16ToUtf8(GetMultiParRangeText(*shown->doc, FieldRange(*shown->doc, *container), rtPlain));
    while (!text.empty() && text.back() == ' ') text.pop_back();  // the paragraph mark
    return text;
  }
  int OwnCount(int number) {
    int count = 0;
    // Empty containers count as well, so a section whose slots are all filled gives
    // kHeaderLinkCount whatever their texts are.
    for (const TField* container : Section(number).headers) count += container != nullptr ? 1 : 0;
    return count;
  }
  std::vector<std::string> AskedTexts() const { return Texts(prompts); }

  // Members are destroyed in reverse order, so the loader outlives the shown document that was
  // loaded with its help.
  testsupport::TInstalledLoader loader;
  std::unique_ptr<TShownPages> shown;
  platform::TScriptedPrompts prompts;
};

const std::string kFirstFooterQuestion =
    "You need to activate \"Different header and footer on the first page of Section 1\" before a First Page footer can "
    "be created.\r\rWould you like Corvanta to activate this option for you?";
const std::string kOddEvenQuestion =
    "You need to activate \"All the document sections have different headers/footers on odd and even pages\" before "
    "specific headers or footers can be created for odd or even pages.\r\rWould you like Corvanta to activate this "
    "option for you?";

// The prompts' texts with their line breaks written \r again, as the program's messages write them.
std::vector<std::string> Texts(const platform::TScriptedPrompts& prompts) {
  std::vector<std::string> texts;
  for (const platform::TPrompt& prompt : prompts.Asked()) {
    texts.push_back(prompt.text);
    std::replace(texts.back().begin(), texts.back().end(), '\n', '\r');
  }
  return texts;
}

// The noun is "header" or "footer". When there is text to preview, the question about a separate
// window follows this message in the same prompt.
std::string UnusedMessage(const std::string& noun, int number) {
  return "Currently, none of the document pages use this " + noun +
         ". Accordingly, it cannot be viewed or edited in the document window.\r\rTo view or edit this " + noun +
         " in the document window, please create the appropriate pages for Section " + std::to_string(number) +
         ", and try again. You might also need to adjust the settings at the bottom of the \"Section properties\" box.";
}

}  // namespace

// In these tests RunHeaderFooterLink returns false when the link leads to editing a header or
// footer, and true when it does not, as after the answer No.
TEST_F(SectionPageActionsTest, CreatingAKindWhosePagesAreOffAsksFirstAndNoChangesNothing) {
  struct TCase {
    int kind;
    std::string question;
  };
  for (const TCase& c : {TCase{hlFirstFooter, kFirstFooterQuestion}, TCase{hlEvenHeader, kOddEvenQuestion}}) {
    SCOPED_TRACE(c.kind);
    TDoc& doc = Load(kThreeSections);
    const uint32_t before = doc.History().LastOperationId();
    // A copy, since a reference would compare the section's settings with themselves.
    const TPageSettings settings = Section(1).pageSettings;
    // The answer has to be queued before the link runs, because the question is asked and answered
    // within that call.
    prompts.PushChoice("No");
    EXPECT_TRUE(RunHeaderFooterLink(doc, Section(1), Link(THeaderAction::Create, c.kind)));
    ASSERT_FALSE(prompts.Asked().empty());
    // The prompts collect over both cases, so only the last text belongs to the current one.
    EXPECT_EQ(AskedTexts().back(), c.question);
    // An unchanged operation id shows that nothing was recorded for undo, not even an empty step.
    EXPECT_EQ(doc.History().LastOperationId(), before);
    EXPECT_TRUE(Section(1).pageSettings == settings);
    EXPECT_EQ(OwnCount(1), 1) << "only the odd header it had";
  }
}

TEST_F(SectionPageActionsTest, YesTurnsFirstPagesOnAndEditsTheNewFooterOnThem) {
  TDoc& doc = Load(kThreeSections);
  prompts.PushChoice("Yes");
  EXPECT_FALSE(RunHeaderFooterLink(doc, Section(1), Link(THeaderAction::Create, hlFirstFooter)));
  EXPECT_EQ(AskedTexts(), std::vector<std::string>{kFirstFooterQuestion});
  // Yes does both things in one call: it turns the option on and then creates the footer that was
  // asked for.
  EXPECT_NE(Section(1).pageSettings.differentFirstPage, 0);
  TField* footer = Section(1).headers[hlFirstFooter];
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(EditedContainer(doc), footer);
  // Pages count from 0, so this is the first page of the document, the one that now shows
  // first-page footers.
  EXPECT_EQ(doc.Navigation().headerFooter.page, 0);
}

TEST_F(SectionPageActionsTest, CreateOwnCopiesTheInheritedHeaderAndFillsTheFirstSectionsSlots) {
  TDoc& doc = Load(kThreeSections);
  TField* inherited = Section(1).headers[hlHeader];
  ASSERT_EQ(Text(inherited), "Head one");
  // Section 3 shows the header of Section 1, because neither it nor Section 2 has its own.
  ASSERT_EQ(OwnCount(3), 0);
  const uint32_t before = doc.History().LastOperationId();
  EXPECT_FALSE(RunHeaderFooterLink(doc, Section(3), Link(THeaderAction::CreateOwn, hlHeader)));
  EXPECT_TRUE(prompts.Asked().empty());
  TField* own = Section(3).headers[hlHeader];
  ASSERT_NE(own, nullptr);
  // The copy must be a container of its own; if both sections shared one, an edit in Section 3
  // would change Section 1 too.
  EXPECT_NE(own, inherited);
  EXPECT_EQ(Text(own), "Head one");
  EXPECT_EQ(EditedContainer(doc), own);
  EXPECT_EQ(doc.Navigation().headerFooter.page, 2);
  EXPECT_EQ(OwnCount(1), kHeaderLinkCount) << "the first section gets empty containers for the kinds it lacked";
  EXPECT_EQ(Text(Section(1).headers[hlEvenFooter]), "");
  // Only the first section is filled up. Section 2 keeps its empty slots and so goes on
  // inheriting.
  EXPECT_EQ(OwnCount(2), 0);

  // All of it is one step.
  LeaveHeaderFooterEditing(doc);
  ASSERT_NE(doc.History().LastOperationId(), before);
  doc.History().Undo();
  // A single undo takes back the copy in Section 3 and the containers added to Section 1, and
  // leaves the header that was there before.
  EXPECT_EQ(Section(3).headers[hlHeader], nullptr);
  EXPECT_EQ(OwnCount(1), 1);
  EXPECT_EQ(Text(Section(1).headers[hlHeader]), "Head one");
}

TEST_F(SectionPageActionsTest, AHeaderNoPageCanShowIsUndoneWithoutATrace) {
  struct TCase {
    const char* rtf;
    int section;
    THeaderAction action;
    int kind;
    std::string message;
  };
  // The continuous break keeps Section 2 on the page of Section 1, so no page belongs to it. The
  // first case creates a header from nothing, the second copies an inherited footer; both must
  // fail in the same way.
  const TCase cases[] = {
      {"{\\rtf1\\ansi one\\par\\sect\\sectd\\sbknone two\\par}", 2, THeaderAction::Create, hlHeader,
       "This header cannot be created because currently no page of the required type belongs to Section 2.\rPlease "
       "create the required page type for Section 2, and try again."},
      {"{\\rtf1\\ansi {\\footer\\pard Foot\\par}one\\par\\sect\\sectd\\sbknone two\\par}", 2, THeaderAction::CreateOwn,
       hlFooter,
       "This footer cannot be created because currently no page of the required type belongs to Section 2.\rPlease "
       "create the required page type for Section 2, and try again."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.rtf);
    TDoc& doc = Load(c.rtf);
    // Taken from the loaded document, since it differs by case: 0 in the first and 1, the footer,
    // in the second.
    const int firstOwn = OwnCount(1);
    const bool couldUndo = doc.History().CanUndo();
    EXPECT_TRUE(RunHeaderFooterLink(doc, Section(c.section), Link(c.action, c.kind)));
    EXPECT_EQ(AskedTexts().back(), c.message);
    EXPECT_EQ(OwnCount(c.section), 0);
    EXPECT_EQ(OwnCount(1), firstOwn) << "the first section's containers went with it";
    // The header is made first and then taken back, so the history must look as it did before. A
    // redo left over would let the user bring back a header that no page shows.
    EXPECT_EQ(doc.History().CanUndo(), couldUndo);
    EXPECT_FALSE(doc.History().CanRedo());
    EXPECT_EQ(EditedContainer(doc), nullptr);
  }
}

TEST_F(SectionPageActionsTest, ViewingAHeaderNoPageShows) {
  struct TCase {
    const char* rtf;
    int section;
    int kind;
    std::string answer;            // to the question, when one is asked
    std::vector<std::string> asked;
    size_t previews;
  };
  const std::string evenQuestion =
      UnusedMessage("header", 1) + "\r\rWould you like to preview the contents of this header in a separate window?";
  // What happens depends on the header's text and on the break before its section. An empty one
  // gives the message alone; one with text is previewed, at once after a continuous break and
  // otherwise only if the user agrees.
  const TCase cases[] = {
      // Empty: the message alone, nothing to preview.
      {kContinuous, 2, hlHeader, "", {UnusedMessage("header", 2)}, 0},
      // With text after a continuous break: the preview opens at once.
      {kContinuous, 2, hlFooter, "", {}, 1},
      // With text after a page break: asked first.
      {kUnusedEvenHeader, 1, hlEvenHeader, "Yes", {evenQuestion}, 1},
      {kUnusedEvenHeader, 1, hlEvenHeader, "No", {evenQuestion}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.rtf + std::string(" ") + std::to_string(c.kind) + " " + c.answer);
    // Each case has its own prompts, so the list of questions starts empty and can be compared as
    // a whole.
    platform::TScriptedPrompts scripted;
    // An empty answer means that no question is expected, so none is queued.
    if (!c.answer.empty()) scripted.PushChoice(c.answer);
    TPreviewRecorder previews;
    TDoc& doc = Load(c.rtf);
    ASSERT_NE(Section(c.section).headers[static_cast<size_t>(c.kind)], nullptr);
    const uint32_t before = doc.History().LastOperationId();
    RunHeaderFooterLink(doc, Section(c.section), Link(THeaderAction::ViewOrEdit, c.kind));
    EXPECT_EQ(Texts(scripted), c.asked);
    // Stops on a wrong count, since the first entry is read below.
    ASSERT_EQ(previews.firstSectionSettings.size(), c.previews);
    if (c.previews > 0) {
      // The preview's first section must take over the page settings of the section that owns the
      // header. For the continuous case that is Section 2, not the document's own first section.
      EXPECT_TRUE(previews.firstSectionSettings[0] == Section(c.section).pageSettings);
    }
    // Looking at a header, with or without a preview, must not add to the history or start
    // editing.
    EXPECT_EQ(doc.History().LastOperationId(), before);
    EXPECT_EQ(EditedContainer(doc), nullptr);
  }
}

TEST_F(SectionPageActionsTest, ViewOfAShownHeaderEditsItAndDeleteRemovesItAsOneStep) {
  TDoc& doc = Load(kThreeSections);
  TField* header = Section(1).headers[hlHeader];
  EXPECT_FALSE(RunHeaderFooterLink(doc, Section(1), Link(THeaderAction::ViewOrEdit, hlHeader)));
  EXPECT_EQ(EditedContainer(doc), header);
  // Viewing the header under edit only scrolls to it.
  EXPECT_FALSE(RunHeaderFooterLink(doc, Section(1), Link(THeaderAction::ViewOrEdit, hlHeader)));
  EXPECT_EQ(EditedContainer(doc), header);

  // Deleting runs while this same header is being edited, so editing has to end before its
  // container goes.
  EXPECT_TRUE(RunHeaderFooterLink(doc, Section(1), Link(THeaderAction::Delete, hlHeader)));
  EXPECT_EQ(EditedContainer(doc), nullptr) << "editing ends first";
  EXPECT_EQ(Section(1).headers[hlHeader], nullptr);
  // An empty slot alone would not prove the deletion: header text is kept among the document's
  // paragraphs, so those are searched as well.
  EXPECT_EQ(platform::Utf16ToUtf8(GetMultiParRangeText(doc, {TextPosAt(0, 0), TextPosAt(doc.ParCount() - 1, 0)}, rtPlain))
                .find("Head one"),
            std::string::npos);
  // One undo brings back both the container in its slot and its text.
  doc.History().Undo();
  EXPECT_EQ(Text(Section(1).headers[hlHeader]), "Head one");
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(SectionPageActionsTest, ThePageRunsTheHeaderLinksOfTheHighlightedSection) {
  TDoc& doc = Load(kThreeSections);
  TSectionPanel page;
  page.Refresh(&doc);
  // The link carries a kind and an action but no section, so the panel applies it to the
  // highlighted one. Without this line nothing would tell it to use Section 2.
  page.Highlight(doc, &Section(2));
  page.LinkClicked(Link(THeaderAction::Create, hlFooter));
  TField* footer = Section(2).headers[hlFooter];
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(EditedContainer(doc), footer);
  // The second section's page, counted from 0.
  EXPECT_EQ(doc.Navigation().headerFooter.page, 1);
}

TEST_F(SectionPageActionsTest, TheReportsMenuExpandsOrCollapsesEveryCategory) {
  TDoc& doc = Load(kThreeSections);
  TSectionPanel page;
  page.Refresh(&doc);
  auto* report = page.findChild<THyperBox*>(QStringLiteral("SectionReport"));
  ASSERT_NE(report, nullptr);
  // Asks for the menu by signal, as a right click would, so the commands below have a menu to act
  // on.
  emit report->customContextMenuRequested(QPoint(5, 5));
  ASSERT_TRUE(RunHyperBoxMenuCommand(kHyperBoxExpandAll));
  // The mask is static and thus shared by all panels; this test leaves it at 0, with every
  // category closed.
  EXPECT_EQ(TSectionPanel::ExpandedCategories, kAllOverviewCategories);
  ASSERT_TRUE(RunHyperBoxMenuCommand(kHyperBoxCollapseAll));
  EXPECT_EQ(TSectionPanel::ExpandedCategories, 0);
}

TEST(SectionLinkHints, NameTheActionAndTheKind) {
  // The header links are written out as numbers here: 18 creates, 19 views, 20 creates an own one
  // and 21 deletes, each plus four times the kind. Numbers without a hint, such as the category
  // link 3, must give an empty text.
  const std::pair<int, std::string> cases[] = {
      {kLinkBreakBefore, "Click to change break type"},
      {kLinkBreakAfter, "Click to change break type"},
      {kLinkColumns, "Click to change column settings of highlighted section"},
      {kLinkPaperFormat, "Click to change paper format of highlighted section"},
      {kLinkMargins, "Click to change page margins of highlighted section"},
      {kLinkPageNumbering, "Click to change page numbering options of highlighted section"},
      {kLinkLineNumbers, "Click to change line numbering options of highlighted section"},
      {18 + 4 * hlHeader, "Click to create header for highlighted section"},
      {19 + 4 * hlEvenFooter, "Click to view footer"},
      {20 + 4 * hlFirstHeader, "Click to create own header for highlighted section"},
      {21 + 4 * hlFirstFooter, "Click to delete footer"},
      {kLinkFootnoteOptions, "Click to change the footnote/endnote options"},
      {kLinkEndnoteOptions, "Click to change the footnote/endnote options"},
      {kLinkFirstSection + 3, "Click to highlight Section 3"},
      {kLinkMirrorMargins, ""},
      {kLinkDifferentOddEven, ""},
      {3, ""},
  };
  for (const auto& [id, hint] : cases) EXPECT_EQ(SectionLinkHint(id), hint) << id;
}

// Each document keeps where its section list and its report were scrolled; the report scrolls
// when it is taller than its box.
TEST_F(SectionPageActionsTest, EachDocumentKeepsItsOwnScrollPositions) {
  std::string rtf = "{\\rtf1\\ansi one\\par";
  // Twelve sections make the list long enough to be scrolled to row 5.
  for (int i = 2; i <= 12; ++i) rtf += "\\sect\\sectd section " + std::to_string(i) + "\\par";
  rtf += "}";
  TDoc& first = Load(rtf.c_str());
  // Moving the pointer leaves the first document where it is, so the reference stays valid, and
  // the next Load resets an empty pointer instead of destroying it.
  std::unique_ptr<TShownPages> firstShown = std::move(shown);
  TDoc& second = Load(rtf.c_str());
  TSectionPanel page;
  page.resize(240, 260);
  page.Refresh(&first);
  // Checks the premise: if the report fitted its box, its position could not move and the test
  // would prove nothing.
  ASSERT_GT(page.Report().LineCount(), page.Report().LinesPerPage);
  // The four positions differ, so a list position mixed up with a report position, or one
  // document's with the other's, would show.
  page.List().SetTopIndex(5);
  page.Report().SetFirstLine(3);
  // Switching documents stores the positions of the one being left. The second has none yet and
  // starts at the top.
  page.Refresh(&second);
  EXPECT_EQ(page.List().TopIndex(), 0);
  EXPECT_EQ(page.Report().FirstLine(), 0);
  page.List().SetTopIndex(2);
  page.Report().SetFirstLine(1);
  page.Refresh(&first);
  EXPECT_EQ(page.List().TopIndex(), 5);
  EXPECT_EQ(page.Report().FirstLine(), 3);
  page.Refresh(&second);
  EXPECT_EQ(page.List().TopIndex(), 2);
  EXPECT_EQ(page.Report().FirstLine(), 1);
  // The shown documents hold the program's options in turn: the second goes first.
  shown.reset();
}
