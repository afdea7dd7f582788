/*
 * Checks a document from its defaults to its destruction: how stories share one paragraph list,
 * how a window is attached, which objects the document frees, how its state flags are saved and
 * restored, and how new files get their names. Several tests use state that outlives a single
 * document, such as the open-document list, the pools, the name counter and the Documents folder.
 * They set that state up themselves before they rely on it.
 */
#include "document/model/Document.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocNames.h"
#include "document/model/Field.h"
#include "document/model/NullLayout.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/ops/UndoHistory.h"
#include "platform/KnownFolders.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

TEST(Document, NewDocumentHasOneParagraphOneSectionAndTheNextNumber) {
  TDoc first;
  TDoc second;
  // Only the difference is compared, because the absolute number depends on how many documents
  // were created earlier in the process.
  EXPECT_EQ(second.Number(), first.Number() + 1);
  EXPECT_EQ(first.ParCount(), 1);
  EXPECT_EQ(first.StoryParCount(TStory::Main), 1);
  EXPECT_EQ(first.Par(0).Format(), DefaultParFormat());
  ASSERT_EQ(first.Sections().size(), 1u);
  const TSection& section = *first.Sections()[0];
  // Measures are in twips: 12240 x 15840 is 8.5 x 11 inches. The text width follows from the
  // margins: 12240 - 2 * 1440 = 9360.
  EXPECT_EQ(section.pageSettings.pageWidth, 12240);
  EXPECT_EQ(section.pageSettings.pageHeight, 15840);
  EXPECT_EQ(section.pageSettings.marginLeft, 1440);
  EXPECT_EQ(section.pageSettings.headerDistance, 720);
  EXPECT_EQ(section.pageSettings.textWidth, 9360);
  EXPECT_EQ(section.pageNumberStart, -1);
  EXPECT_EQ(section.footnotes.placement, 1);
  EXPECT_EQ(section.endnotes.placement, 3);
  EXPECT_EQ(section.endnotes.numberFormat, 2);
  EXPECT_EQ(&first.SectionOfPar(0), &section);
  EXPECT_EQ(first.footnoteReferenceFormat[cpVerticalPosition], 1);
  // The reference format sets the vertical position and leaves bold unset, so bold is still
  // decided elsewhere.
  EXPECT_EQ(first.footnoteReferenceFormat[cpBold], kUnsetProp);
  EXPECT_EQ(first.View().Zoom(), 100);
  EXPECT_EQ(first.History().savedMarker, -1);
  EXPECT_FALSE(first.IsModified());
  EXPECT_EQ(first.Styles().Doc, &first);
  EXPECT_GE(first.Styles().IndexOfBuiltIn(0), 0) << "a new document starts with the built-in styles";
}

TEST(Document, StoriesPartitionTheParagraphList) {
  TDoc doc;
  // Main text 2, footnotes 1, endnotes 0, headers and footers 2.
  doc.InsertPar(1, NewPar(doc), TStory::Main);
  // The new document already owns paragraph 0, so the insertion before this one made the main text
  // two long and footnotes begin at index 2. The story argument decides whose count grows, and the
  // index has to fall inside that story's stretch.
  doc.InsertPar(2, NewPar(doc), TStory::Footnotes);
  doc.InsertPar(3, NewPar(doc), TStory::HeadersFooters);
  doc.InsertPar(4, NewPar(doc), TStory::HeadersFooters);
  struct TCase {
    // Five paragraphs occupy indices 0 to 4. The indices 5 and -1 lie outside the list and are
    // both reported as headers and footers.
    int32_t par;
    TStory story;
  };
  for (const TCase& c : {TCase{0, TStory::Main}, TCase{1, TStory::Main}, TCase{2, TStory::Footnotes},
                         TCase{3, TStory::HeadersFooters}, TCase{5, TStory::HeadersFooters}, TCase{-1, TStory::HeadersFooters}})
    EXPECT_EQ(doc.StoryOfPar(c.par), c.story) << c.par;
  EXPECT_TRUE(doc.IsNotePar(2));
  EXPECT_EQ(doc.StoryFirstPar(TStory::Main), 0);
  // An empty story still has a first index, the place where its first paragraph would go: 2 main +
  // 1 footnote = 3.
  EXPECT_EQ(doc.StoryFirstPar(TStory::Endnotes), 3);
  EXPECT_EQ(doc.StoryLastPar(TStory::HeadersFooters), doc.ParCount() - 1);
  EXPECT_EQ(doc.StoryOfPar(doc.ParCount()), TStory::HeadersFooters);

  // An empty main text: index 0 belongs to the footnotes.
  doc.RemovePar(0);
  // The list closes up after a removal, so the second main paragraph is now at index 0 as well.
  doc.RemovePar(0);
  EXPECT_EQ(doc.StoryParCount(TStory::Main), 0);
  EXPECT_EQ(doc.StoryOfPar(0), TStory::Footnotes);
}

TEST(Document, WindowsComeFromTheInstalledFactory) {
  auto windowless = CreateWindowlessDocument();
  EXPECT_EQ(windowless->Window(), nullptr);
  EXPECT_FALSE(windowless->Flags().Test(TDocFlag::HasWindow));
  EXPECT_TRUE(windowless->Flags().Test(TDocFlag::NoWindow));

  auto noFactory = CreateDocument();  // nothing installed: no window
  EXPECT_FALSE(noFactory->Flags().Test(TDocFlag::HasWindow));

  TCallLog log;
  // Constructing the factory is enough to install it, so the order matters: the documents above
  // were created without it.
  TFakeWindowFactory factory(log);
  auto shown = CreateDocument();
  ASSERT_NE(shown->Window(), nullptr);
  EXPECT_TRUE(shown->Flags().Test(TDocFlag::HasWindow));
  EXPECT_FALSE(shown->Flags().Test(TDocFlag::NoWindow));
  EXPECT_FALSE(shown->Flags().Test(TDocFlag::Constructing));
  EXPECT_EQ(OpenDocuments().back(), shown.get());
  // A windowless document stays so even while a factory is installed.
  auto stillWindowless = CreateWindowlessDocument();
  EXPECT_FALSE(stillWindowless->Flags().Test(TDocFlag::HasWindow));

  // A borrowed document is freed unless it is open in a window.
  FreeUnlessOpenDoc(shown.get());
  // The document is open, so the call left it alone and shown still owns it; its number could not
  // be read here otherwise.
  EXPECT_EQ(shown->Number(), OpenDocuments().back()->Number());
  // This one is not open, so the call deletes it. Ownership must be released first, or the smart
  // pointer would delete it a second time.
  FreeUnlessOpenDoc(stillWindowless.release());
}

TEST(Document, OwnedObjectsAreFreedOnce) {
  // Handles are kept instead of pointers, since a handle can still be looked up after its object
  // is gone without touching freed memory.
  THandle shared = kNoHandle;
  THandle section = kNoHandle;
  THandle shape = kNoHandle;
  {
    TDoc doc;
    auto* field = new TField(TFieldKind::Bookmark);
    shared = field->Handle();
    doc.AddRangeObject(field);
    // Both lists now point to one field, so destruction must delete it once and not once per list.
    doc.EditRangeObjects(3).push_back(field);  // a second list by purpose holds it too
    auto* extra = new TSection(doc);
    section = extra->Handle();
    doc.AddSectionFront(extra);
    auto* picture = new TShape;
    shape = picture->Handle();
    doc.AddShape(picture);
  }
  EXPECT_FALSE(FieldHandles().IsLive(shared));
  EXPECT_FALSE(SectionHandles().IsLive(section));
  EXPECT_FALSE(ShapeHandles().IsLive(shape));
}

TEST(Document, TrimDocumentPoolsEmptiesThePools) {
  NullLayout().ReleaseLine(NullLayout().NewLine());
  NullLayout().FreePageBox(NullLayout().NewBox(TBoxKind::Page));
  { TFragmentPtr fragment = NewCompoundFragment(); }
  // The pools must hold something first, or the zero counts after trimming would prove nothing.
  ASSERT_GT(NullLayout().PooledLineCount(), 0u);
  ASSERT_GT(PooledFragmentCount(), 0);
  TrimDocumentPools();
  EXPECT_EQ(NullLayout().PooledLineCount(), 0u);
  EXPECT_EQ(NullLayout().PooledBoxCount(TBoxKind::Page), 0u);
  EXPECT_EQ(PooledFragmentCount(), 0);
}

TEST(Document, GuardedChangesNest) {
  TDoc doc;
  EXPECT_EQ(DocumentBeingChanged(), nullptr);
  doc.BeginGuardedChange();
  doc.BeginGuardedChange();
  doc.EndGuardedChange();
  // Two begins and one end leave the outer change open, so the document is still reported.
  EXPECT_EQ(DocumentBeingChanged(), &doc);
  doc.EndGuardedChange();
  EXPECT_EQ(DocumentBeingChanged(), nullptr);
  {
    TDoc lost;
    // The change is left open on purpose; the destructor has to withdraw the document, or the
    // pointer would dangle.
    lost.BeginGuardedChange();
  }
  EXPECT_EQ(DocumentBeingChanged(), nullptr);  // a destroyed document is never reported
}

TEST(DocStateFlags, PushAndPopRestoreValues) {
  TDocStateFlags flags;
  const auto five = static_cast<TDocFlag>(5);
  flags.Push(five);
  EXPECT_TRUE(flags.Test(five));
  // Each push saves the value it finds and then sets the flag. This one saves true and the first
  // saved false, so the first pop leaves the flag set and the second clears it.
  flags.Push(five);
  flags.Pop();
  EXPECT_TRUE(flags.Test(five));
  flags.Pop();
  EXPECT_FALSE(flags.Test(five));

  flags.Set(TDocFlag::KeepView);
  flags.PushCleared(TDocFlag::KeepView);
  EXPECT_FALSE(flags.Test(TDocFlag::KeepView));
  flags.Pop();
  EXPECT_TRUE(flags.Test(TDocFlag::KeepView));
  {
    TFlagGuard guard(flags, TDocFlag::Typing);
    EXPECT_TRUE(flags.Test(TDocFlag::Typing));
  }
  EXPECT_FALSE(flags.Test(TDocFlag::Typing));
  {
    TFlagGuard guard(flags, {TDocFlag::Typing, TDocFlag::KeepView});
    EXPECT_TRUE(flags.Test(TDocFlag::Typing));
    // A guard over two flags pushes one entry for each. KeepView was set before, so it stays set
    // when the guard ends, while Typing goes back to clear.
    EXPECT_EQ(flags.Depth(), 2);
  }
  EXPECT_FALSE(flags.Test(TDocFlag::Typing));
  EXPECT_TRUE(flags.Test(TDocFlag::KeepView));
  EXPECT_EQ(flags.Depth(), 0);
}

TEST(DocStateFlagsDeathTest, PoppingAnEmptyStackIsAProgrammingError) {
  // The threadsafe style starts the test program anew for the child process instead of only
  // forking, which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TDocStateFlags flags;
  EXPECT_DEBUG_DEATH(flags.Pop(), "never pushed");
  // In a debug build the pop dies in a child process and this object is untouched. In a release
  // build the pop runs here and must leave the depth at zero.
  EXPECT_EQ(flags.Depth(), 0);
}

TEST(DocStateFlags, StackGrowsAndKeepsEverySavedValue) {
  TDocStateFlags flags;
  EXPECT_EQ(flags.Capacity(), 16);
  for (int i = 0; i < 17; ++i) {
    const auto flag = static_cast<TDocFlag>(200 + i);
    // Saved values alternate between clear and set, so a slot lost or mixed up when the stack
    // grows shows up after the pops. The seventeenth push is the one that exceeds the 16 slots.
    if (i % 2) flags.Set(flag);  // odd flags start set
    flags.PushCleared(flag);
  }
  EXPECT_EQ(flags.Capacity(), 32);
  EXPECT_EQ(flags.Depth(), 17);
  flags.Pop(17);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(flags.Test(static_cast<TDocFlag>(200 + i)), i % 2 == 1) << i;
}

TEST(DocNames, NewNamesCountToNinetyNineAndSkipOpenDocuments) {
  platform::SetKnownFolderPath(platform::TKnownFolder::Documents, testsupport::TempDir());
  TCallLog log;
  TFakeWindowFactory factory(log);
  auto doc = CreateDocument();
  // 99 is the last number handed out; the counter then starts over at 1.
  NewDocumentCounter = 99;
  EXPECT_EQ(MakeNewDocName(*doc), testsupport::TempDir() / "Doc99.rtf");
  EXPECT_EQ(NewDocumentCounter, 1);
  doc->fileName = testsupport::TempDir() / "Doc01.rtf";  // open under the next name
  doc->fileFormat = TDocFormat::PlainText;
  // The format decides the extension, and Doc01.txt does not clash with the open Doc01.rtf.
  EXPECT_EQ(MakeNewDocName(*doc), testsupport::TempDir() / "Doc01.txt");
  doc->fileFormat = TDocFormat::Rtf;
  // The previous call used up number 1, so the counter is put back to make the next call meet the
  // open name and move on to 2.
  NewDocumentCounter = 1;
  EXPECT_EQ(MakeNewDocName(*doc), testsupport::TempDir() / "Doc02.rtf");
  // An empty path takes the override away again, so later tests do not inherit the temporary
  // folder.
  platform::SetKnownFolderPath(platform::TKnownFolder::Documents, {});
}

TEST(DocNames, NamesSuggestedByTheFirstSentence) {
  struct TCase {
    std::u16string text;
    TNameUse use;
    std::u16string name;
  };
  // A suggested file name replaces only the stem and keeps this folder and extension. A slash or
  // colon becomes a blank in a file name but stays in a title. A period inside 3.5 does not end
  // the sentence, text without any usable character returns the fallback whole, and long names are
  // cut to 100 characters.
  const std::u16string fallback = u"/docs/Doc01.rtf";
  for (const TCase& c : {TCase{u"Minutes of the meeting. Present: all", TNameUse::FileName, u"/docs/Minutes of the meeting.rtf"},
                         TCase{u"What now?!", TNameUse::Title, u"What now"},
                         TCase{u"a/b: c?", TNameUse::FileName, u"/docs/a b  c.rtf"},
                         TCase{u"a/b: c?", TNameUse::Title, u"a/b: c"},
                         TCase{u"3.5 kg. Next", TNameUse::Title, u"3.5 kg"},
                         TCase{u" ... ", TNameUse::FileName, fallback},
                         TCase{std::u16string(300, u'x'), TNameUse::FileName, u"/docs/" + std::u16string(100, u'x') + u".rtf"}}) {
    TDoc doc;
    doc.Par(0).AppendText(c.text);
    doc.Par(0).AppendToken(ttSpecialChar, scParagraphMark);
    EXPECT_EQ(SuggestNameFromText(doc, fallback, c.use), c.name);
  }
}

TEST(Document, TemplatesAndTemporarySources) {
  {
    testsupport::TScopedOptions options(DocumentOptions());
    options->templatesFolder = testsupport::TempDir() / "templates";
    TDoc doc;
    doc.fileName = testsupport::TempDir() / "templates" / "letter.rtf";
    EXPECT_TRUE(doc.IsTemplateDocument());
    // Lying in the templates folder is not enough: this flag alone makes the answer false.
    doc.Flags().Set(TDocFlag::CountsAsModified);
    EXPECT_FALSE(doc.IsTemplateDocument());
    doc.fileName = testsupport::TempDir() / "letter.rtf";
    // With the flag cleared again, only the folder can explain the next result.
    doc.Flags().Clear(TDocFlag::CountsAsModified);
    EXPECT_FALSE(doc.IsTemplateDocument());
  }
  const std::filesystem::path source = testsupport::TempDir() / "source.tmp";
  {
    // The unnamed stream closes at the end of this statement, so the file is written and unlocked
    // before the document is destroyed.
    std::ofstream(source) << "x";
    TDoc doc;
    doc.tempSourceFile = source;
    doc.Flags().Set(TDocFlag::TempSourceFile);
  }
  EXPECT_FALSE(std::filesystem::exists(source));
}
