/*
 * Gathers what an eBook export needs, checks it and carries it out, without any widgets. The main
 * model starts from the texts stored for the document or, failing that, from its properties, and
 * keeps two positions in the cover list, the selected one and the document's own; a difference
 * between them is what makes a cover change. The caller fills in the texts and validates before a
 * preview or a save, as neither validates by itself. The margin and font models are copies of
 * global options, written back by Store.
 */
#include "dialogs/EbookFormModel.h"

#include <algorithm>
#include <map>

#include "base/ProgramOptions.h"
#include "base/TempFiles.h"
#include "document/model/DocNames.h"
#include "document/model/Document.h"
#include "formats/epub/EbookExport.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kNoneText = u"(None)";
constexpr std::u16string_view kLoadText = u"Load\r\nfrom\r\nfile...";
constexpr std::u16string_view kZoridaVuroKey = u"Zorida Vuro";

class TMemoryMetadataStore : public TEbookMetadataStore {
 public:
  bool Find(std::u16string_view key, std::vector<uint8_t> &record) const override {
    const auto found = m_records.find(std::u16string(key));
    if (found == m_records.end()) return false;
    record = found->second;
    return true;
  }
  void Set(std::u16string_view key, std::vector<uint8_t> record) override { m_records[std::u16string(key)] = std::move(record); }

 private:
  std::map<std::u16string, std::vector<uint8_t>> m_records;
};

// Until the program installs the settings' store, records live as long as the run.
THookSlot<TEbookMetadataStore, TMemoryMetadataStore> &StoreSlot() {
  static THookSlot<TEbookMetadataStore, TMemoryMetadataStore> slot{"TEbookMetadataStore"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(StoreSlot);

// The fields in dialog order with their keys.
std::array<std::pair<const char *, std::u16string TSaveDocAsEbook_Options::*>, 10> Fields() {
  using O = TSaveDocAsEbook_Options;
  // Encoding copies exactly three bytes of a key and decoding compares them, so keys must stay
  // three characters long, and a renamed key no longer matches stored records.
  return {{{"TTL", &O::title}, {"AUT", &O::author}, {"SUB", &O::subject}, {"DSC", &O::description},
           {"PBL", &O::publisher}, {"IDN", &O::identifier}, {"CVR", &O::coverage}, {"RHT", &O::rights},
           {"PRC", &O::price}, {"DAT", &O::date}}};
}

bool ParseNumber(std::u16string_view text, int &value) {
  if (text.empty()) return false;
  value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  return true;
}

}  // namespace

TEbookMetadataStore &EbookMetadataStore() { return StoreSlot().Get(); }

void SetEbookMetadataStore(TEbookMetadataStore *store) { StoreSlot().Install(store); }

std::vector<uint8_t> EncodeEbookMetadata(const TSaveDocAsEbook_Options &options) {
  std::vector<uint8_t> record;
  for (const auto &[key, member] : Fields()) {
    const std::u16string &text = options.*member;
    if (text.empty()) continue;
    // Little-endian throughout. The title "Hi" becomes 54 54 4C for the key, 04 00 00 00 for the
    // byte length and 48 00 69 00 for the text, 11 bytes in all.
    record.insert(record.end(), key, key + 3);
    const auto bytes = static_cast<uint32_t>(text.size() * 2);
    for (int i = 0; i < 4; ++i) record.push_back(static_cast<uint8_t>(bytes >> (8 * i)));
    for (char16_t c : text) {
      record.push_back(static_cast<uint8_t>(c & 0xFF));
      record.push_back(static_cast<uint8_t>(c >> 8));
    }
  }
  return record;
}

TSaveDocAsEbook_Options DecodeEbookMetadata(const std::vector<uint8_t> &record) {
  TSaveDocAsEbook_Options options;
  size_t at = 0;
  // Seven bytes are the key and length that open a field; a shorter tail is ignored.
  while (at + 7 <= record.size()) {
    const std::string key(record.begin() + static_cast<std::ptrdiff_t>(at), record.begin() + static_cast<std::ptrdiff_t>(at + 3));
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(record[at + 3 + static_cast<size_t>(i)]) << (8 * i);
    at += 7;
    // at is no greater than the record's size here, so the subtraction cannot wrap. An odd length
    // cannot be UTF-16. Fields read before the break are kept.
    if (length > record.size() - at || length % 2 != 0) break;
    std::u16string text;
    for (size_t i = 0; i < length; i += 2) text += static_cast<char16_t>(record[at + i] | (record[at + i + 1] << 8));
    at += length;
    // An unknown key changes nothing, and of two fields with the same key the later one wins.
    for (const auto &[name, member] : Fields()) {
      if (key == name) options.*member = text;
    }
  }
  return options;
}

bool IsValidEbookDate(std::u16string_view date) {
  // Missing parts are filled in with "-01": "1995" grows to "1995-01-01" and "2002-05" to
  // "2002-05-01". Lengths that do not land on 10 fail below, as five characters do at 11 and an
  // empty text at 12.
  std::u16string padded(date);
  while (padded.size() < 10) padded += u"-01";
  if (padded.size() != 10 || padded[4] != u'-' || padded[7] != u'-') return false;
  int year = 0;
  int month = 0;
  int day = 0;
  if (!ParseNumber(std::u16string_view(padded).substr(0, 4), year) ||
      !ParseNumber(std::u16string_view(padded).substr(5, 2), month) ||
      !ParseNumber(std::u16string_view(padded).substr(8, 2), day))
    return false;
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

TEbookFormModel::TEbookFormModel(TDoc &doc, fs::path epubPath, std::u16string userName, std::u16string today)
    : m_doc(doc), m_epubPath(std::move(epubPath)) {
  std::vector<uint8_t> record;
  // A stored record replaces the document's properties altogether, so a text left blank at the
  // last save stays blank instead of being filled in again.
  if (EbookMetadataStore().Find(Key(), record)) {
    options = DecodeEbookMetadata(record);
  } else {
    options.title = DocumentTitle(doc, m_epubPath.stem().u16string());
    options.author = doc.properties.author.empty() ? userName : doc.properties.author;
    options.subject = doc.properties.subject;
    options.description = doc.properties.comments;
    options.date = std::move(today);
    // A new book takes the publisher and rights of the last one.
    const fs::path &last = LoadSaveOptions().ebookLastSavedDoc;
    if (!last.empty() && EbookMetadataStore().Find(last.u16string(), record)) {
      const TSaveDocAsEbook_Options previous = DecodeEbookMetadata(record);
      options.publisher = previous.publisher;
      options.rights = previous.rights;
    }
  }
  m_entries.push_back({std::u16string(kNoneText), {}, true, false});
  for (const TAvailableCover &cover : CollectEbookCovers(doc)) m_entries.push_back({{}, cover, false, false});
  m_entries.push_back({std::u16string(kLoadText), {}, false, true});
  // "(None)" is the choice unless a candidate is marked (the last so marked).
  for (int i = static_cast<int>(m_entries.size()) - 2; i >= 1; --i) {
    if (m_entries[static_cast<size_t>(i)].cover.chosen) {
      m_chosen = i;
      break;
    }
  }
  m_selected = m_chosen;
}

std::u16string TEbookFormModel::Key() const {
  if (m_doc.fileSettings.isZoridaVuro) return std::u16string(kZoridaVuroKey);
  return m_doc.fileName.u16string();
}

void TEbookFormModel::Select(int index) {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
  // "Load from file..." is no choice of its own: the dialog asks for a file instead.
  if (m_entries[static_cast<size_t>(index)].load) return;
  m_selected = index;
}

void TEbookFormModel::AddPictureFile(const fs::path &file) {
  // A file entry sits just before the load entry, so candidates keep their positions and m_chosen
  // stays right. With "(None)", one candidate and the load entry, load is 2: a first file is
  // inserted at 2, a second one replaces it there, and 2 is selected both times.
  const size_t load = m_entries.size() - 1;
  TEntry entry;
  entry.cover.pictureFile = file;
  if (load > 0 && !m_entries[load - 1].cover.pictureFile.empty()) {
    m_entries[load - 1] = entry;
  } else {
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(load), entry);
  }
  m_selected = static_cast<int>(m_entries.size()) - 2;
}

std::optional<TEbookCoverChoice> TEbookFormModel::ChangedCover() const {
  // No value means the cover is left alone. "(None)" picked over another cover is a change,
  // returned as a choice with its default values.
  if (m_selected == m_chosen) return std::nullopt;
  const TEntry &entry = m_entries[static_cast<size_t>(m_selected)];
  TEbookCoverChoice choice;
  if (entry.none) return choice;
  if (!entry.cover.pictureFile.empty()) {
    choice.kind = TEbookCoverChoice::TKind::File;
    choice.pictureFile = entry.cover.pictureFile;
    return choice;
  }
  choice.kind = TEbookCoverChoice::TKind::Candidate;
  choice.paragraph = entry.cover.paragraph;
  choice.character = entry.cover.character;
  return choice;
}

TEbookFormError TEbookFormModel::Validate() const {
  // The first failure is reported, in the order title, date, cover. An empty date is allowed.
  if (options.title.empty()) return TEbookFormError::BlankTitle;
  if (!options.date.empty() && !IsValidEbookDate(options.date)) return TEbookFormError::BadDate;
  const fs::path &file = m_entries[static_cast<size_t>(m_selected)].cover.pictureFile;
  std::error_code error;
  // The error_code overload gives false for a path it cannot query instead of throwing, so such a
  // file counts as missing.
  if (!file.empty() && !fs::is_regular_file(file, error)) return TEbookFormError::MissingCoverFile;
  return TEbookFormError::None;
}

std::string TEbookFormModel::ErrorMessage(TEbookFormError error) const {
  switch (error) {
    case TEbookFormError::BlankTitle: return "This value cannot be blank.";
    case TEbookFormError::BadDate: return "Publication date must be in the form YYYY, YYYY-MM, or YYYY-MM-DD.";
    case TEbookFormError::MissingCoverFile:
      return "Cannot open file \"" + m_entries[static_cast<size_t>(m_selected)].cover.pictureFile.string() + "\".";
    case TEbookFormError::None: break;
  }
  return {};
}

fs::path TEbookFormModel::WritePreview() const {
  const fs::path path = MakeTempFileName(".epub");
  WriteEbook(m_doc, path, options, EbookSettingsFromOptions(), ChangedCover());
  return path;
}

void TEbookFormModel::Save() {
  // Applied before the write, which is given no cover of its own. Making the two positions equal
  // empties ChangedCover, so saving again after a failed write does not apply the cover twice.
  if (const std::optional<TEbookCoverChoice> cover = ChangedCover()) {
    (void)ApplyEbookCover(m_doc, *cover);
    m_chosen = m_selected;
  }
  // When this throws, neither the texts nor the last saved document is recorded.
  WriteEbook(m_doc, m_epubPath, options, EbookSettingsFromOptions());
  EbookMetadataStore().Set(Key(), EncodeEbookMetadata(options));
  LoadSaveOptions().ebookLastSavedDoc = fs::path(Key());
}

TEbookMarginsModel TEbookMarginsModel::FromOptions(char16_t decimalSeparator) {
  TEbookMarginsModel model;
  const TLoadSaveOptions &options = LoadSaveOptions();
  for (size_t i = 0; i < 4; ++i) {
    // The options hold a full stop, so "1.5" is shown as "1,5" where the separator is a comma.
    std::u16string text = platform::Utf8ToUtf16(options.ebookMargins[i]);
    std::ranges::replace(text, u'.', decimalSeparator);
    model.margins[i] = text;
  }
  model.unit = std::clamp(options.ebookMarginUnit, 0, 5);
  return model;
}

int TEbookMarginsModel::InvalidField() const {
  for (size_t i = 0; i < 4; ++i) {
    std::u16string text = margins[i];
    // Comma and full stop both count as the point, whatever the locale. "1,5", ".5" and "5." pass;
    // an empty text, ".", "-1" and "1.2.3" do not.
    std::ranges::replace(text, u',', u'.');
    bool digit = false;
    bool point = false;
    bool valid = !text.empty();
    for (char16_t c : text) {
      if (c >= u'0' && c <= u'9') digit = true;
      else if (c == u'.' && !point) point = true;
      else valid = false;
    }
    if (!valid || !digit) return static_cast<int>(i);
  }
  return -1;
}

void TEbookMarginsModel::Store() const {
  TLoadSaveOptions &options = LoadSaveOptions();
  for (size_t i = 0; i < 4; ++i) {
    std::string text = platform::Utf16ToUtf8(margins[i]);
    std::ranges::replace(text, ',', '.');
    options.ebookMargins[i] = text;
  }
  options.ebookMarginUnit = unit;
}

TEbookEmbedModel TEbookEmbedModel::FromOptions(const std::vector<std::u16string> &installed) {
  TEbookEmbedModel model;
  std::vector<std::u16string> exceptions;
  const std::u16string text = platform::Utf8ToUtf16(LoadSaveOptions().ebookFontEmbed);
  for (size_t start = 0; start < text.size();) {
    // Splits at either character, so a "\r\n" pair leaves an empty piece between the two, which
    // the test end > start drops.
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    if (end > start) exceptions.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  model.fonts = installed;
  // An exception whose font is not installed is listed too; otherwise the next Store would lose
  // it.
  for (const std::u16string &name : exceptions) {
    if (std::ranges::find(model.fonts, name) == model.fonts.end()) model.fonts.push_back(name);
  }
  std::ranges::sort(model.fonts);
  // unique removes only neighbouring repeats, hence the sort before it. checked is filled
  // afterwards so that its positions match the final list.
  model.fonts.erase(std::unique(model.fonts.begin(), model.fonts.end()), model.fonts.end());
  for (const std::u16string &name : model.fonts) model.checked.push_back(std::ranges::find(exceptions, name) != exceptions.end());
  return model;
}

void TEbookEmbedModel::Store() const {
  std::string text;
  for (size_t i = 0; i < fonts.size(); ++i) {
    // fonts and checked run in parallel; with nothing checked the option becomes an empty text.
    if (!checked[i]) continue;
    if (!text.empty()) text += "\r\n";
    text += platform::Utf16ToUtf8(fonts[i]);
  }
  LoadSaveOptions().ebookFontEmbed = text;
}
