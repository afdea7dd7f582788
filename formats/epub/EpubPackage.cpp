/*
 * Turns a document into an EPUB 2 package: a temporary folder filled with chapters, style sheets,
 * fonts, toc.ncx and content.opf, then zipped to the target. The text is first cut into topics at
 * headings, full-page pictures, forced breaks and the size limit; small topics are then merged
 * into the file of an earlier one but stay in the list, so that they keep their table-of-contents
 * entry. The shared TEpubState carries topics, classes, manifest and cover from step to step, so
 * the order inside Write matters. A sentinel topic ends the list, and loops over real topics stop
 * one short of it. WriteEpubWithSizeRule repeats the whole write with smaller limits until the
 * largest chapter fits or stops shrinking.
 */
#include "formats/epub/EpubPackage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>

#include "base/ContentToken.h"
#include "base/FileMessage.h"
#include "base/Files.h"
#include "base/FontFiles.h"
#include "base/FontManager.h"
#include "base/StyleSheet.h"
#include "base/TempFiles.h"
#include "base/Zip.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/MainLanguage.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/RangeText.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/model/CaretAttributes.h"
#include "formats/epub/EbookChapter.h"
#include "formats/epub/EbookCovers.h"
#include "formats/epub/EbookStyles.h"
#include "formats/html/HtmlEscaping.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

// The limit passed to the writer is compared with character counts, while the next two values are
// compared with the sizes that writing the chapters returns. Markup makes these differ, so this
// first limit is only an estimate that WriteEpubWithSizeRule corrects.
constexpr int32_t kFirstLimit = 245000;
constexpr int64_t kChapterBytes = 250000;
// Rescaling aims 1000 below kChapterBytes, so that a slightly uneven result still passes the
// check.
constexpr int64_t kRescaleBytes = 249000;

// XML 1.0 does not allow certain control characters even as character references, so they have to
// be dropped before escaping.
std::string Escaped(std::u16string_view text) { return HtmlEscapeAttribute(DropXmlForbiddenChars(text)); }

// The folder goes with everything in it however the write ends.
class TPackageFolder {
 public:
  TPackageFolder() : m_path(CreateTempSubfolder()) {}
  ~TPackageFolder() {
    // The overload with an error code keeps the destructor from throwing on a failed removal,
    // which would end the program if another exception were already under way.
    std::error_code error;
    fs::remove_all(m_path, error);
  }
  // A copy would remove the folder at its own end while the other object still writes into it.
  TPackageFolder(const TPackageFolder &) = delete;
  TPackageFolder &operator=(const TPackageFolder &) = delete;
  const fs::path &Path() const { return m_path; }

 private:
  fs::path m_path;
};

// Only a picture at the paragraph's first position counts, and a picture in a table cell never
// does, since a table has to stay whole in its chapter.
bool IsFullPagePicture(TDoc &doc, int32_t par) {
  if (IsTablePar(doc, par)) return false;
  TShape *shape = PictureAt(doc, par, 0);
  return shape && shape->Props().zoomToFitPage;
}

// Exactly two characters: the page break and the one that closes the paragraph. With any text
// after the break the count is higher and the paragraph is an ordinary one.
bool IsPageBreakPar(const TPar &par) { return par.CharCount() == 2 && GetParChar(par, 0) == scPageBreak; }

// Returns 10, one above the highest level, when the document has no heading. EbookHeadingDepth
// subtracts the result, so a book that starts at heading 2 has its heading 2 at depth 0 and its
// heading 3 at depth 1.
int SmallestHeading(TDoc &doc) {
  int smallest = 10;
  for (int32_t p = 0; p < doc.ParCount(); ++p)
    if (const int level = EbookParLevel(doc, p); level > 0) smallest = std::min(smallest, level);
  return smallest;
}

bool HasNotes(TDoc &doc) { return doc.StoryParCount(TStory::Footnotes) + doc.StoryParCount(TStory::Endnotes) > 0; }

// Call only when HasNotes is true. The notes are treated as one range, footnotes before endnotes;
// with only one kind present, the first and the last paragraph both come from that story.
int32_t NotesFirstPar(TDoc &doc) {
  return doc.StoryParCount(TStory::Footnotes) > 0 ? doc.StoryFirstPar(TStory::Footnotes) : doc.StoryFirstPar(TStory::Endnotes);
}
int32_t NotesLastPar(TDoc &doc) {
  return doc.StoryParCount(TStory::Endnotes) > 0 ? doc.StoryLastPar(TStory::Endnotes) : doc.StoryLastPar(TStory::Footnotes);
}

// Good for one Write on a fresh state: CutTopics, the manifest entries and the anchors are all
// added to what the state already holds, so a second run would double the topics.
class TPackageWriter {
 public:
  TPackageWriter(TEpubState &state, int32_t limit) : m_state(state), m_doc(state.doc), m_limit(limit) {}
  TEpubResult Write(const fs::path &target);

 private:
  // Levels run from 1 to 9 and the smallest is at least 1, so a heading's depth is at most 8 and 9
  // is left to mean body text.
  bool IsHeading(int32_t par) const { return EbookHeadingDepth(m_doc, par, m_smallest) < 9; }
  int Depth(int32_t par) const { return EbookHeadingDepth(m_doc, par, m_smallest); }
  bool Starts(int topic) const { return StartsEbookChapter(m_doc, m_state.topics[static_cast<size_t>(topic)].firstPar); }
  bool Image(int topic) const { return m_state.topics[static_cast<size_t>(topic)].image; }
  // The topic stays in the list with "#" as a marker until Write replaces it by the real link. Its
  // first paragraph goes into the anchors because that link ends in "#ncx" and the paragraph's
  // number.
  void Merge(int topic) {
    TEbookTopic &t = m_state.topics[static_cast<size_t>(topic)];
    t.name = "#";
    m_state.anchors.insert(t.firstPar);
  }
  void CutTopics();
  void MergeHeadings();
  void MergeEbookTopics();
  void AddNoteTopics();
  void NumberNotes();
  void EmbedFonts();
  void AddNavPoints(std::string &out, size_t &next, int depth, int &order, int &greatest, int indent);

  TEpubState &m_state;
  TDoc &m_doc;
  // Characters per topic, not bytes.
  int32_t m_limit;
  // Set by Write before the topics are cut. With the starting value 10, heading depths would be
  // negative and no heading would be found at depth 0.
  int m_smallest = 10;
};

// Walks the main text once. Each topic takes at least its first paragraph, even one longer than
// the limit, so the loop always moves on and the topics cover the text without gaps.
void TPackageWriter::CutTopics() {
  const int32_t mainLast = m_doc.StoryLastPar(TStory::Main);
  m_state.fullPage.assign(static_cast<size_t>(m_doc.ParCount()), false);
  auto record = [&](int32_t par) { m_state.fullPage[static_cast<size_t>(par)] = true; };
  int number = 0;
  int32_t j = 0;
  while (j <= mainLast) {
    TEbookTopic topic;
    topic.firstPar = j;
    topic.size = m_doc.Par(j).CharCount();
    int32_t next = j + 1;
    if (IsFullPagePicture(m_doc, j)) {
      record(j);
    } else {
      for (; next <= mainLast; ++next) {
        const int64_t length = m_doc.Par(next).CharCount();
        // A table stays whole in its chapter, headings in its cells too.
        const bool insideTable = IsTablePar(m_doc, next) && IsTablePar(m_doc, next - 1) && InSameTable(m_doc, next - 1, next);
        if (IsHeading(next) && !insideTable) break;
        // With a limit of 245000, a topic of 244000 characters does not take a paragraph of 2000;
        // that paragraph begins the next topic. Later paragraphs of a table are exempt, so a long
        // table can carry a topic past the limit.
        if (topic.size + length > m_limit && !insideTable) break;
        if (IsFullPagePicture(m_doc, next) || StartsEbookChapter(m_doc, next)) break;
        topic.size += length;
      }
      // A lone page break or hidden heading right before a full-page picture would otherwise
      // become a chapter with nothing to show. It shares the picture's topic instead, and the
      // picture is recorded as the second paragraph.
      if (next == j + 1 && next <= mainLast && IsHiddenEbookPar(m_doc, j) && IsFullPagePicture(m_doc, next)) {
        record(next);
        topic.size += m_doc.Par(next).CharCount();
        ++next;
      }
    }
    // Covers both ways a picture topic arises: the picture is the first paragraph, or it follows a
    // hidden one. Paragraph j + 1 can be recorded at this point only by the step above.
    topic.image = m_state.fullPage[static_cast<size_t>(j)] ||
                  (IsHiddenEbookPar(m_doc, j) && j + 1 < m_doc.ParCount() && m_state.fullPage[static_cast<size_t>(j + 1)]);
    std::array<char, 16> name{};
    // The number is padded to three digits, as in "007.html", and simply grows wider from 1000 on.
    // Sixteen characters hold even the largest int with its ending. MergeEbookTopics numbers the
    // files again.
    std::snprintf(name.data(), name.size(), "%.3d.html", ++number);
    topic.name = name.data();
    // Only a topic with a title gets an entry in the table of contents, so topics cut by size or
    // by a page break in body text stay out of it.
    if (!topic.image && IsHeading(j)) topic.title = GetParDisplayText(m_doc, j);
    m_state.topics.push_back(std::move(topic));
    j = next;
  }
}

// Joins a heading to the heading directly above it when it lies deeper, so that a chapter title is
// not left alone in a file. For heading 1, heading 2, text, the second topic merges into the
// first; two headings of equal depth stay apart. Pictures and forced starts are never merged.
void TPackageWriter::MergeHeadings() {
  std::vector<TEbookTopic> &topics = m_state.topics;
  for (int t = static_cast<int>(topics.size()) - 1; t >= 1; --t) {
    const int32_t first = topics[static_cast<size_t>(t)].firstPar;
    if (Image(t) || Image(t - 1) || first == 0) continue;
    if (!IsHeading(first - 1) || !IsHeading(first) || Depth(first) <= Depth(first - 1)) continue;
    if (StartsEbookChapter(m_doc, first)) continue;
    Merge(t);
  }
}

void TPackageWriter::MergeEbookTopics() {
  std::vector<TEbookTopic> &topics = m_state.topics;
  const int count = static_cast<int>(topics.size());
  // These are the character counts from CutTopics. Topics that MergeHeadings has already merged
  // still count with their own size, so sums over a run stay right.
  auto sizeOf = [&](int t) { return topics[static_cast<size_t>(t)].size; };
  // The first test: runs between pictures and forced starts fit.
  bool fits = true;
  for (int t = 0; t < count && fits;) {
    if (Image(t)) {
      ++t;
      continue;
    }
    int64_t sum = sizeOf(t);
    int u = t + 1;
    for (; u < count && !Image(u) && !Starts(u); ++u) {
      sum += sizeOf(u);
      if (sum > m_limit) fits = false;
    }
    if (sum > m_limit) fits = false;
    t = u;
  }
  // When each run fits, every topic is merged except the first, pictures, forced starts and the
  // topic after a picture. That last one must start a file, because a picture chapter takes no
  // text.
  if (fits) {
    for (int t = 1; t < count; ++t) {
      if (!Image(t) && !Starts(t) && !Image(t - 1)) Merge(t);
    }
  } else {
    // Heading groups: from a heading topic up to the next top-level heading, picture or forced start.
    struct TGroup {
      int first;
      int end;
    };
    std::vector<TGroup> groups;
    for (int t = 0; t < count;) {
      // Pictures and body text outside a group are left as they are. A body topic that was cut by
      // size has depth 9, so inside a group it stays with the heading before it.
      if (Image(t) || !IsHeading(topics[static_cast<size_t>(t)].firstPar)) {
        ++t;
        continue;
      }
      int u = t + 1;
      while (u < count && !Image(u) && !Starts(u) && Depth(topics[static_cast<size_t>(u)].firstPar) != 0) ++u;
      groups.push_back({t, u});
      t = u;
    }
    bool groupsFit = true;
    for (const TGroup &group : groups) {
      int64_t sum = 0;
      for (int t = group.first; t < group.end; ++t) sum += sizeOf(t);
      if (sum > m_limit) groupsFit = false;
    }
    for (const TGroup &group : groups) {
      if (groupsFit) {
        for (int t = group.first + 1; t < group.end; ++t) Merge(t);
        continue;
      }
      // Greedy: merge while the running sum fits; the topic that does not fit starts anew when
      // it is a heading, else it and the topics up to the next heading stay chapters of their own.
      int64_t sum = sizeOf(group.first);
      bool open = true;
      for (int t = group.first + 1; t < group.end; ++t) {
        const bool heading = IsHeading(topics[static_cast<size_t>(t)].firstPar);
        if (open && sum + sizeOf(t) <= m_limit) {
          sum += sizeOf(t);
          Merge(t);
          continue;
        }
        // A heading may gather the topics after it again. After body text that did not fit,
        // merging stays closed until a heading comes, so that a new chapter does not collect text
        // from the middle of a section.
        open = heading;
        sum = sizeOf(t);
      }
    }
  }
  // Merging leaves gaps in the first numbering, so the surviving files are counted again from 001.
  // Links must therefore be built after this point, as Write does.
  int number = 0;
  for (TEbookTopic &topic : topics) {
    if (topic.Merged()) continue;
    std::array<char, 16> name{};
    std::snprintf(name.data(), name.size(), "%.3d.html", ++number);
    topic.name = name.data();
  }
}

// Runs after the text topics have their final names and before the sentinel is added. The notes
// are cut by the same limit into notes.html, notes2.html and so on, and their index range is kept
// in the state.
void TPackageWriter::AddNoteTopics() {
  if (!HasNotes(m_doc)) return;
  std::vector<TEbookTopic> &topics = m_state.topics;
  const int32_t first = NotesFirstPar(m_doc);
  const int32_t last = NotesLastPar(m_doc);
  TEbookTopic notes;
  notes.firstPar = first;
  notes.name = "notes.html";
  // A heading at the end of the text ("Notes") becomes the notes file's first paragraph and title.
  if (!topics.empty() && !topics.back().Merged() && !topics.back().image) {
    const int32_t from = topics.back().firstPar;
    bool headings = true;
    // One body paragraph between the topic's start and the notes is enough to leave the topic in
    // the text. StartsEbookChapter makes a heading in the last main paragraph start a topic of its
    // own, which is what lets this test succeed.
    for (int32_t p = from; p < first && headings; ++p) headings = IsHeading(p);
    if (headings && from < first) {
      notes.firstPar = from;
      notes.title = topics.back().title;
      topics.pop_back();
    }
  }
  m_state.notesFirstTopic = static_cast<int>(topics.size());
  int chunk = 1;
  int64_t size = 0;
  for (int32_t p = notes.firstPar; p <= last; ++p) {
    const int64_t length = m_doc.Par(p).CharCount();
    // The first paragraph is taken whatever its length, so no chunk is ever empty.
    if (p > notes.firstPar && size + length > m_limit) {
      notes.size = size;
      topics.push_back(notes);
      // The fresh topic also drops the title, so only the first notes file can appear in the table
      // of contents.
      notes = TEbookTopic{};
      notes.firstPar = p;
      notes.name = "notes" + std::to_string(++chunk) + ".html";
      size = 0;
    }
    size += length;
  }
  notes.size = size;
  topics.push_back(notes);
  m_state.notesLastTopic = static_cast<int>(topics.size()) - 1;
}

// Footnotes and endnotes count separately through the whole book: footnote, endnote, footnote
// gives 1, 1 and 2. The number formats come from the first section for all notes, since a count
// that runs on cannot change its format by section.
void TPackageWriter::NumberNotes() {
  if (!m_state.settings.continuousNotes) return;
  const TSection *section = m_doc.Sections().empty() ? nullptr : m_doc.Sections().front();
  int32_t footnotes = 0;
  int32_t endnotes = 0;
  for (const TField *field : m_doc.RangeObjects()) {
    if (field->Kind() != TFieldKind::NoteReference || !(field->flags & ffAutoNumber)) continue;
    // The kind is read from the partner field where there is one, else from the reference itself.
    const bool endnote = (field->partner ? field->partner->noteKind : field->noteKind) == TNoteKind::Endnote;
    const int format = section ? (endnote ? section->endnotes : section->footnotes).numberFormat : 0;
    m_state.noteMarks[field] = FormatNoteNumber(endnote ? ++endnotes : ++footnotes, format);
  }
}

// Needs the formats counted by Gather, and must run before the manifest and the style sheet are
// made, since both list the embedded fonts.
void TPackageWriter::EmbedFonts() {
  if (m_state.settings.fontSave != 2) return;
  const TFontFileNames scan = m_state.settings.fontFolders.empty() ? ScanFontFiles() : ScanFontFiles(m_state.settings.fontFolders);
  std::vector<size_t> taken;
  // Folds only the letters A to Z; other letters have to match exactly.
  auto sameName = [](std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
             auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
             return lower(x) == lower(y);
           });
  };
  for (const TCharProps &format : m_state.styles.AllCharFormats()) {
    const TRegFont *font = TFontManager::FontOfHandle(static_cast<THandle>(format[cpFont]));
    if (!font) continue;
    // Uses the same bits as TEbookEmbeddedFont: bold italic gives 1 + 2 = 3. A file with the right
    // name but another style is passed over and the search goes on.
    const int style = (format[cpBold] == 1 ? 1 : 0) + (format[cpItalic] == 1 ? 2 : 0);
    for (const auto &[name, index] : scan.names) {
      if (!sameName(name, font->Name)) continue;
      const TFontFileStyle &file = scan.files[static_cast<size_t>(index)];
      if (file.style != style) continue;
      // Many formats share a face, so each file is handled once. An excepted font is marked as
      // taken too and is not looked at again.
      if (std::ranges::find(taken, static_cast<size_t>(index)) != taken.end()) break;
      taken.push_back(static_cast<size_t>(index));
      const bool exception = std::ranges::any_of(m_state.settings.fontExceptions,
                                                 [&](const std::u16string &e) { return sameName(e, font->Name); });
      if (exception) break;
      std::string fileName = platform::Utf16ToUtf8(file.path.filename().u16string());
      // Blanks would have to be encoded in the links to the file: "My Font.ttf" becomes
      // "MyFont.ttf".
      std::erase(fileName, ' ');
      fs::create_directories(m_state.ops / "fonts");
      std::error_code error;
      // A font that cannot be copied is left out of the book, its manifest item and its rule too.
      if (!fs::copy_file(file.path, m_state.ops / "fonts" / fileName, fs::copy_options::overwrite_existing, error)) break;
      if (std::ranges::none_of(m_state.embeddedFonts, [&](const TEbookEmbeddedFont &f) { return f.fileName == fileName; }))
        m_state.embeddedFonts.push_back({font->Name, fileName, file.style});
      break;
    }
  }
}

// Writes the topic at next and, nested in it, the following topics with a deeper heading. Depths
// 0, 1, 2, 1, 0 give one point holding two, the first of which holds one, then a new outer point.
// The nesting grows by one per call, so a jump from depth 0 to 2 leaves no empty level.
void TPackageWriter::AddNavPoints(std::string &out, size_t &next, int depth, int &order, int &greatest, int indent) {
  const std::vector<TEbookTopic> &topics = m_state.topics;
  const size_t index = next++;
  const TEbookTopic &topic = topics[index];
  // next has already moved on, so an untitled topic is skipped without a point and without using
  // up a play order number.
  if (!topic.title) return;
  greatest = std::max(greatest, depth);
  const std::string pad(static_cast<size_t>(indent), ' ');
  const std::string number = std::to_string(order++);
  out += pad + "<navPoint id=\"navpoint-" + number + "\" playOrder=\"" + number + "\">\r\n";
  out += pad + "  <navLabel>\r\n" + pad + "    <text>" + Escaped(*topic.title) + "</text>\r\n" + pad + "  </navLabel>\r\n";
  out += pad + "  <content src=\"" + HtmlEscapeAttribute(std::string_view(topic.name)) + "\"/>\r\n";
  const int own = Depth(topic.firstPar);
  // Stops before the sentinel. An untitled body topic has depth 9, so it is consumed here and does
  // not end the nesting.
  while (next + 1 < topics.size() && Depth(topics[next].firstPar) > own)
    AddNavPoints(out, next, depth + 1, order, greatest, indent + 2);
  out += pad + "</navPoint>\r\n";
}

// Steps hand their results on through m_state: topics are cut, merged and linked, formats are
// counted, chapters are written, and only then come the files that list or describe them.
TEpubResult TPackageWriter::Write(const fs::path &target) {
  TPackageFolder folder;
  m_state.ops = folder.Path() / "Ops";
  fs::create_directories(m_state.ops);
  m_doc.Layout().Paginate(m_doc, 0, INT32_MAX);
  const int32_t language = MainLanguage(m_doc);
  // The low ten bits of a Windows language identifier are its primary language: 1031 (0x407) gives
  // 7, which becomes "de".
  m_state.primaryLanguage = language & 0x3FF;
  m_state.language = EbookLanguageCode(m_state.primaryLanguage);
  RefreshFieldList(m_doc);
  // Taken after the field list is refreshed, so that the numbers match the list as the chapters
  // see it.
  for (size_t i = 0; i < m_doc.RangeObjects().size(); ++i)
    m_state.fieldNumbers[m_doc.RangeObjects()[i]] = static_cast<int32_t>(i);
  m_smallest = SmallestHeading(m_doc);

  CutTopics();
  for (const TAvailableCover &cover : CollectEbookCovers(m_doc)) {
    if (cover.chosen) {
      m_state.cover = cover.shape;
      m_state.coverPar = cover.paragraph;
    }
  }
  MergeHeadings();
  MergeEbookTopics();
  TEpubResult result;
  std::vector<TEbookTopic> &topics = m_state.topics;
  for (int t = static_cast<int>(topics.size()) - 1; t >= 1; --t) {
    // Counted before the merge test, so merged topics are included: it tells how many cuts were
    // made without a picture or forced start. WriteEpubWithSizeRule uses it.
    if (!Image(t) && !Starts(t)) ++result.softStarts;
    if (!topics[static_cast<size_t>(t)].Merged()) continue;
    int u = t - 1;
    while (u > 0 && topics[static_cast<size_t>(u)].Merged()) --u;
    // The link leads to the nearest earlier topic with a file of its own: a topic merged at
    // paragraph 12 into the first file becomes "001.html#ncx12".
    topics[static_cast<size_t>(t)].name = topics[static_cast<size_t>(u)].File() + "#ncx" + std::to_string(topics[static_cast<size_t>(t)].firstPar);
  }
  // Text before the first heading has no title and would be missing from the table of contents. It
  // gets the book's title when it is the only topic, else the words for a title page. The notes
  // are not in the list yet, so they do not affect the count.
  if (!topics.empty() && !topics.front().title && !IsHiddenEbookPar(m_doc, topics.front().firstPar)) {
    topics.front().title = topics.size() == 1 ? m_state.options.title : TitlePageText(m_state.primaryLanguage);
  }
  AddNoteTopics();
  // Its first paragraph is one past the last one written, which gives TopicLastPar an end for the
  // final chapter. The "#" makes it count as merged.
  TEbookTopic sentinel;
  sentinel.firstPar = HasNotes(m_doc) ? NotesLastPar(m_doc) + 1 : m_doc.StoryLastPar(TStory::Main) + 1;
  sentinel.name = "#";
  topics.push_back(sentinel);

  NumberNotes();
  m_state.htmlListItem.assign(static_cast<size_t>(m_doc.ParCount()), false);
  m_state.styles.Gather(m_doc, m_state.settings.fontSave, m_state.fullPage, m_state.htmlListItem);
  EmbedFonts();

  const TSaveDocAsEbook_Options &o = m_state.options;
  // The same value must go into content.opf and into dtb:uid of toc.ncx, so it is made once here.
  // Without an identifier from the options, each write of the package gets a new one.
  const std::u16string identifier = o.identifier.empty() ? u"QEL-" + platform::Utf8ToUtf16(NewGuidText()) : o.identifier;
  std::string metadata;
  // An empty option writes no element at all.
  auto element = [&](const char *name, std::u16string_view value, const std::string &attributes = {}) {
    if (!value.empty()) metadata += std::string("    <") + name + attributes + ">" + Escaped(value) + "</" + name + ">\r\n";
  };
  element("dc:title", o.title);
  element("dc:creator", o.author.empty() ? std::u16string_view(u"Anonymous") : std::u16string_view(o.author),
          " opf:file-as=\"" + Escaped(AuthorSortName(o.author.empty() ? u"Anonymous" : o.author)) + "\" opf:role=\"aut\"");
  element("dc:subject", o.subject);
  element("dc:description", o.description);
  element("dc:publisher", o.publisher);
  element("dc:date", o.date);
  element("dc:identifier", identifier, " id=\"BookId\"");
  element("dc:language", platform::Utf8ToUtf16(m_state.language));
  element("dc:coverage", o.coverage);
  element("dc:rights", o.rights);
  if (!o.price.empty()) metadata += "    <meta name=\"price\" content=\"" + Escaped(o.price) + "\"/>\r\n";

  m_state.manifest.push_back({"ncx", "toc.ncx", "application/x-dtbncx+xml"});
  m_state.manifest.push_back({"style", "style.css", "text/css"});
  const bool fullPageCover = m_state.cover && m_state.cover->Props().zoomToFitPage;
  if (fullPageCover) m_state.manifest.push_back({"coverstyle", "cover.css", "text/css"});
  for (size_t t = 0; t + 1 < topics.size(); ++t) {
    if (topics[t].Merged()) continue;
    const std::string file = topics[t].File();
    // "001.html" gets the id "id001", because an XML id may not begin with a digit. The spine
    // builds its idref in the same way, so the two must change together.
    m_state.manifest.push_back({"id" + file.substr(0, file.rfind('.')), file, "application/xhtml+xml"});
  }
  for (size_t i = 0; i < m_state.embeddedFonts.size(); ++i)
    m_state.manifest.push_back({"idfont" + std::to_string(i + 1), "fonts/" + m_state.embeddedFonts[i].fileName,
                                "application/vnd.ms-opentype"});

  for (size_t t = 0; t + 1 < topics.size(); ++t) {
    if (topics[t].Merged()) continue;
    // Merged topics are not written by themselves; their paragraphs belong to the chapter before
    // them, as TopicLastPar reaches past them.
    const int64_t size = WriteEbookChapter(m_state, static_cast<int>(t));
    result.totalSize += size;
    result.largestSize = std::max(result.largestSize, size);
  }
  if (m_state.cover) metadata += "    <meta name=\"cover\" content=\"cover\"/>\r\n";

  const std::string sheet = m_state.styles.StyleSheet(m_state.embeddedFonts, m_state.settings.sheet);
  WriteEpubFile(m_state.ops / "style.css", sheet);
  if (!m_state.coverChapter.empty()) {
    const std::string cover = "body{margin:0}\r\n.p0{text-indent:0;margin:0;text-align:center}";
    WriteEpubFile(m_state.ops / "cover.css", cover);
  } else if (fullPageCover) {
    // The manifest lists the cover's sheet; a cover that was not shown as a page keeps it plain.
    const std::string cover = "body{margin:0}";
    WriteEpubFile(m_state.ops / "cover.css", cover);
  }

  std::string opf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  opf += "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\" unique-identifier=\"BookId\">\r\n";
  opf += "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:opf=\"http://www.idpf.org/2007/opf\">\r\n";
  opf += metadata + "  </metadata>\r\n  <manifest>\r\n";
  for (const TEpubManifestItem &item : m_state.manifest) {
    opf += "    <item id=\"" + item.id + "\" href=\"" + HtmlEscapeAttribute(std::string_view(item.href)) +
           "\" media-type=\"" + item.mediaType + "\"/>\r\n";
  }
  opf += "  </manifest>\r\n  <spine toc=\"ncx\">\r\n";
  for (size_t t = 0; t + 1 < topics.size(); ++t) {
    if (topics[t].Merged()) continue;
    const std::string file = topics[t].File();
    // The cover page stays in the spine but is marked as outside the linear reading order.
    opf += "    <itemref idref=\"id" + file.substr(0, file.rfind('.')) + "\"" +
           (file == m_state.coverChapter ? " linear=\"no\"" : "") + "/>\r\n";
  }
  opf += "  </spine>\r\n";
  const std::string toc = m_state.settings.tocBookmark.empty() ? std::string() : BookmarkHref(m_state, m_state.settings.tocBookmark, -1);
  const std::string start = m_state.settings.startBookmark.empty() ? std::string() : BookmarkHref(m_state, m_state.settings.startBookmark, -1);
  if (!m_state.coverChapter.empty() || !toc.empty()) {
    opf += "  <guide>\r\n";
    if (!m_state.coverChapter.empty())
      opf += "    <reference type=\"cover\" title=\"Cover\" href=\"" + m_state.coverChapter + "\"/>\r\n";
    if (!toc.empty()) opf += "    <reference type=\"toc\" title=\"Table of Contents\" href=\"" + HtmlEscapeAttribute(std::string_view(toc)) + "\"/>\r\n";
    if (!start.empty()) opf += "    <reference type=\"text\" title=\"Beginning\" href=\"" + HtmlEscapeAttribute(std::string_view(start)) + "\"/>\r\n";
    opf += "  </guide>\r\n";
  }
  opf += "</package>";

  fs::create_directories(folder.Path() / "META-INF");
  // Readers find the book through this file at its fixed place, so the path in it must match the
  // folder and name under which content.opf is saved.
  const std::string container =
      "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
      "<rootfiles><rootfile full-path=\"Ops/content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>"
      "</container>";
  WriteEpubFile(folder.Path() / "META-INF" / "container.xml", container);

  // Built before the rest of toc.ncx because the head states the greatest depth. Play order starts
  // at 1, and the depth is given as at least 1 even when no topic has a title.
  std::string navMap;
  int order = 1;
  int greatest = 0;
  for (size_t next = 0; next + 1 < topics.size();) AddNavPoints(navMap, next, 1, order, greatest, 4);
  std::string ncx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  ncx += "<!DOCTYPE ncx PUBLIC \"-//NISO//DTD ncx 2005-1//EN\" \"http://www.daisy.org/z3986/2005/ncx-2005-1.dtd\">\r\n";
  ncx += "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" xml:lang=\"" + m_state.language + "\" version=\"2005-1\">\r\n";
  ncx += "  <head>\r\n    <meta name=\"dtb:uid\" content=\"" + Escaped(identifier) + "\"/>\r\n";
  ncx += "    <meta name=\"dtb:depth\" content=\"" + std::to_string(std::max(1, greatest)) + "\"/>\r\n";
  ncx += "    <meta name=\"dtb:totalPageCount\" content=\"0\"/>\r\n    <meta name=\"dtb:maxPageNumber\" content=\"0\"/>\r\n";
  ncx += "  </head>\r\n  <docTitle>\r\n    <text>" + Escaped(o.title) + "</text>\r\n  </docTitle>\r\n";
  ncx += "  <navMap>\r\n" + navMap + "  </navMap>\r\n</ncx>";
  WriteEpubFile(m_state.ops / "toc.ncx", ncx);
  WriteEpubFile(m_state.ops / "content.opf", opf);

  TZipFolderOptions zip;
  zip.mimeType = "application/epub+zip";
  // The folder must be complete by now; it is removed when this method returns.
  ZipFolder(folder.Path(), target, zip);
  return result;
}

}  // namespace

void WriteEpubFile(const fs::path &path, std::string_view text) {
  platform::WriteFileAtomically(path, reinterpret_cast<const uint8_t *>(text.data()), text.size());
}

// Finds the topic whose file holds the paragraph, so a paragraph of a merged topic yields the
// earlier topic it went into. The search starts below the sentinel and relies on it being there;
// -1 means that no chapter holds the paragraph.
int TEpubState::ChapterTopicOf(int32_t par) const {
  for (int t = static_cast<int>(topics.size()) - 2; t >= 0; --t) {
    if (topics[static_cast<size_t>(t)].Merged()) continue;
    if (topics[static_cast<size_t>(t)].firstPar <= par && TopicLastPar(t) >= par) return t;
  }
  return -1;
}

// Runs up to the next topic with its own file, or to the sentinel. With topics at paragraphs 0, 12
// (merged) and 30, topic 0 ends at 29.
int32_t TEpubState::TopicLastPar(int topic) const {
  for (size_t t = static_cast<size_t>(topic) + 1; t < topics.size(); ++t) {
    if (!topics[t].Merged() || t + 1 == topics.size()) return topics[t].firstPar - 1;
  }
  return doc.ParCount() - 1;
}

// Returns 0 both for the first field of the list and for a field that is not in it.
int32_t TEpubState::FieldNumber(const TField *field) const {
  const auto found = fieldNumbers.find(field);
  return found == fieldNumbers.end() ? 0 : found->second;
}

// Hidden are main-text headings whose first character is struck through and paragraphs with
// nothing but a page break. CutTopics still takes the title of a hidden heading that starts a text
// topic, so the heading can appear in the table of contents alone.
bool IsHiddenEbookPar(TDoc &doc, int32_t par) {
  const TPar &p = doc.Par(par);
  if (doc.StoryOfPar(par) == TStory::Main) {
    if (EbookParLevel(doc, par) > 0) {
      // After a leading page break, the format of the first real character decides.
      const int32_t first = GetParChar(p, 0) == scPageBreak ? 1 : 0;
      TCharProps props;
      CharPropsAt(p, first, props);
      if (props[cpStrike] == 1) return true;
    }
  }
  // Shapes anchored to a lone page break would be lost with it, so such a paragraph is kept.
  return IsPageBreakPar(p) && p.AnchoredShapes().empty();
}

// Tells whether the document itself demands a new file here, whatever the sizes; merging never
// crosses such a start, while a plain heading can be merged.
bool StartsEbookChapter(TDoc &doc, int32_t par) {
  const TPar &p = doc.Par(par);
  const TStory story = doc.StoryOfPar(par);
  const bool storyStart = par == doc.StoryFirstPar(story);
  const bool laterInTable = par > 0 && IsTablePar(doc, par) && IsTablePar(doc, par - 1) && InSameTable(doc, par - 1, par);
  // Breaks inside a table are ignored from its second paragraph on, so that the table is not
  // split.
  if (!laterInTable) {
    if (GetParProp(p.Format(), ppPageBreakBefore) == 1) return true;
    const char16_t first = GetParChar(p, 0);
    if (first == scColumnBreak) return true;
    // A break followed by text starts the chapter with its own paragraph. A break standing alone
    // passes the start on to the next paragraph, tested below, unless it is the story's last and
    // has none after it.
    if (first == scPageBreak && (p.CharCount() > 2 || par == doc.StoryLastPar(story))) return true;
    if (!storyStart && IsPageBreakPar(doc.Par(par - 1))) return true;
  }
  // The section break is held by the paragraph before, which at a story's start would belong to
  // another story. A continuous section does not begin a new page and so no chapter either.
  if (!storyStart) {
    if (const THandle handle = doc.Par(par - 1).GetSectionBreak(); handle != kNoHandle) {
      if (const TSection *section = SectionHandles().Lookup(handle); section && section->format.breakType != TSectionBreak::Continuous)
        return true;
    }
  }
  // A closing heading such as "Notes" is split off so that AddNoteTopics can move it to the head
  // of the notes file.
  if (par == doc.StoryLastPar(TStory::Main) && HasNotes(doc) && EbookParLevel(doc, par) > 0) return true;
  return false;
}

// With 2 as the smallest heading, heading 2 gives 0, heading 4 gives 2 and body text gives 9,
// deeper than any heading.
int EbookHeadingDepth(TDoc &doc, int32_t par, int smallestHeading) {
  const int level = EbookParLevel(doc, par);
  return level > 0 ? level - smallestHeading : 9;
}

// Puts the surname first for sorting: "Given Middle Surname" becomes "Surname, Given Middle".
// Blanks and commas both separate words, repeated ones make no empty words, and a text without
// words gives an empty result.
std::u16string AuthorSortName(std::u16string_view author) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (char16_t c : author) {
    if (c == u' ' || c == u',') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  if (words.empty()) return {};
  if (words.size() == 1) return words.front();
  // Used only for comparing; the result keeps the letters as typed.
  auto upper = [](std::u16string w) {
    for (char16_t &c : w) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    return w;
  };
  // The particle is joined to the last word: "Given La Surname" becomes "La Surname, Given". At
  // least three words are needed, so that a given name always remains.
  if (words.size() > 2) {
    const std::u16string particle = upper(words[words.size() - 2]);
    if (particle == u"LA" || particle == u"LE") {
      words[words.size() - 2] += u" " + words.back();
      words.pop_back();
    }
  }
  // A closing "Jr" or "III" is not the surname, so the word before it is taken: "Given Surname Jr"
  // becomes "Surname, Given Jr". With just two words the surname is word 0 and the suffix follows
  // the comma, which is why the loop then starts at 2.
  size_t surname = words.size() - 1;
  const std::u16string last = upper(words.back());
  if ((last == u"JR" || last == u"JR." || last == u"II" || last == u"III") && words.size() > 1) surname = words.size() - 2;
  std::u16string result = words[surname] + u", " + words[surname == 0 ? 1 : 0];
  for (size_t i = (surname == 0 ? 2 : 1); i < words.size(); ++i) {
    if (i != surname) result += u" " + words[i];
  }
  return result;
}

// Takes the primary language without its regional part; a language not in the table is declared as
// English.
std::string EbookLanguageCode(int primaryLanguage) {
  static constexpr std::pair<int, const char *> kCodes[] = {
      {3, "ca"},  {6, "da"},  {41, "fa"}, {17, "ja"}, {55, "ka"}, {118, "la"}, {79, "sa"}, {73, "ta"}, {33, "id"},
      {89, "sd"}, {35, "be"}, {7, "de"},  {13, "he"}, {97, "ne"}, {74, "te"},  {54, "af"}, {2, "bg"},  {26, "sh"},
      {30, "th"}, {4, "zh"},  {11, "fi"}, {57, "hi"}, {42, "vi"}, {63, "kk"},  {47, "mk"}, {27, "sk"}, {34, "uk"},
      {8, "el"},  {86, "gl"}, {76, "ml"}, {19, "nl"}, {21, "pl"}, {36, "sl"},  {69, "bn"}, {9, "en"},  {75, "kn"},
      {80, "mn"}, {56, "fo"}, {18, "ko"}, {20, "no"}, {24, "ro"}, {28, "sq"},  {1, "ar"},  {12, "fr"}, {26, "hr"},
      {78, "mr"}, {72, "or"}, {31, "tr"}, {32, "ur"}, {77, "as"}, {5, "cs"},   {10, "es"}, {15, "is"}, {96, "ks"},
      {62, "ms"}, {37, "et"}, {16, "it"}, {39, "lt"}, {22, "pt"}, {68, "tt"},  {45, "eu"}, {71, "gu"}, {14, "hu"},
      {25, "ru"}, {38, "lv"}, {29, "sv"}, {65, "sw"}, {43, "hy"}, {64, "ky"},  {44, "az"}, {67, "uz"}};
  for (const auto &[id, code] : kCodes) {
    if (id == primaryLanguage) return code;
  }
  return "en";
}

// Far fewer languages than in EbookLanguageCode: a Polish book (21) is marked "pl" but gets the
// English words.
std::u16string TitlePageText(int primaryLanguage) {
  switch (primaryLanguage) {
    case 7: return u"Titelblatt";
    case 10: return u"Título página";
    case 12: return u"Page titre";
    case 16: return u"Titolo pagina";
    case 19: return u"Titelblad";
    case 20: return u"Tittelblad";
    case 22: return u"Página de título";
    case 29: return u"Titel siden";
    default: return u"Title page";
  }
}

// The state is new for each call, so nothing from an earlier attempt, such as merged topics or
// class numbers, reaches the next one.
TEpubResult WriteEpubPackage(TDoc &doc, const TSaveDocAsEbook_Options &options, const TEbookExportSettings &settings,
                             const fs::path &path, int32_t limit) {
  TEpubState state(doc, options, settings);
  return TPackageWriter(state, limit).Write(path);
}

// Each attempt writes the complete book to the same path, so the file left there and the returned
// result both belong to the last attempt.
TEpubResult WriteEpubWithSizeRule(TDoc &doc, const TSaveDocAsEbook_Options &options,
                                  const TEbookExportSettings &settings, const fs::path &path, bool limitOn) {
  if (!limitOn) return WriteEpubPackage(doc, options, settings, path, kNoEbookLimit);
  int64_t limit = kFirstLimit;
  TEpubResult result = WriteEpubPackage(doc, options, settings, path, static_cast<int32_t>(limit));
  // The whole book is no larger than one chapter may be, yet it has two or more cuts that nothing
  // forced, so it is written again without a limit.
  if (result.totalSize <= kChapterBytes && result.softStarts >= 2)
    return WriteEpubPackage(doc, options, settings, path, kNoEbookLimit);
  while (result.largestSize > kChapterBytes) {
    // The limit shrinks in proportion to the excess: a largest chapter of 500000 at limit 245000
    // gives 245000 * 249000 / 500000 = 122010. The factor is below 1 whenever the loop runs, and
    // the limit never falls under 1.
    limit = std::max<int64_t>(1, std::llround(static_cast<double>(limit) * kRescaleBytes / static_cast<double>(result.largestSize)));
    const int64_t before = result.largestSize;
    result = WriteEpubPackage(doc, options, settings, path, static_cast<int32_t>(limit));
    // A single long paragraph or table cannot be cut, so a smaller limit may change nothing;
    // without this test the loop would not end.
    if (result.largestSize == before) break;
  }
  return result;
}
