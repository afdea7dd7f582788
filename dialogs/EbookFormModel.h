#pragma once
// The "Save As eBook" dialog's model: the ten metadata texts remembered per document, the cover
// choice among the document's candidates and picture files, the export options it sets at once,
// validation, the preview and OK; and the models of its page-margins and font-exceptions dialogs.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/epub/EbookCovers.h"
#include "formats/epub/EpubState.h"

class TDoc;

// Where the metadata of each document's book is kept (the settings' "EbookMeta"): records by the
// document's path, "Zorida Vuro" for the Zorida Vuro.
class TEbookMetadataStore {
 public:
  virtual ~TEbookMetadataStore() = default;
  virtual bool Find(std::u16string_view key, std::vector<uint8_t> &record) const = 0;
  virtual void Set(std::u16string_view key, std::vector<uint8_t> record) = 0;
};
// The installed store (the shell installs the settings' one); an in-memory store until then.
TEbookMetadataStore &EbookMetadataStore();
void SetEbookMetadataStore(TEbookMetadataStore *store);

// Fields of a 3-character key, a 32-bit byte length and UTF-16 text, only the non-empty ones.
std::vector<uint8_t> EncodeEbookMetadata(const TSaveDocAsEbook_Options &options);
// A damaged record reads as far as it is whole.
TSaveDocAsEbook_Options DecodeEbookMetadata(const std::vector<uint8_t> &record);

// YYYY, YYYY-MM or YYYY-MM-DD with a year of 1 to 9999, a month of 1 to 12 and a day of 1 to 31.
bool IsValidEbookDate(std::u16string_view date);

enum class TEbookFormError : uint8_t { None, BlankTitle, BadDate, MissingCoverFile };

class TEbookFormModel {
 public:
  // today: "YYYY-MM-DD"; userName: the "UsrName" option.
  TEbookFormModel(TDoc &doc, std::filesystem::path epubPath, std::u16string userName, std::u16string today);

  TDoc &Doc() const { return m_doc; }
  const std::filesystem::path &EpubPath() const { return m_epubPath; }
  std::u16string Key() const;
  TSaveDocAsEbook_Options options;

  // The cover list: "(None)", the candidates, picture files added, "Load from file...".
  struct TEntry {
    std::u16string text;  // "(None)", "Load\r\nfrom\r\nfile..." or empty for a picture
    TAvailableCover cover;
    bool none = false;
    bool load = false;
  };
  const std::vector<TEntry> &Entries() const { return m_entries; }
  int Selected() const { return m_selected; }
  void Select(int index);
  // The entry marked chosen in the document.
  int Chosen() const { return m_chosen; }
  // A picture file picked with "Load from file...": inserted before the last entry (or replacing
  // a file entry there) and selected.
  void AddPictureFile(const std::filesystem::path &file);
  // The choice as the export takes it; none when it equals the document's own.
  std::optional<TEbookCoverChoice> ChangedCover() const;

  TEbookFormError Validate() const;
  // The message of an error ("This value cannot be blank.", ...).
  std::string ErrorMessage(TEbookFormError error) const;

  // Writes the book with the texts and the changed cover to a temporary ".epub" and returns its
  // path; the document stays as it is.
  std::filesystem::path WritePreview() const;
  // OK: applies a changed cover as one "format picture" step, writes the book, remembers the
  // texts under the key and "Ebook_LastSavedDoc". Throws when the book cannot be written.
  void Save();

 private:
  TDoc &m_doc;
  std::filesystem::path m_epubPath;
  std::vector<TEntry> m_entries;
  int m_selected = 0;
  int m_chosen = 0;
};

// "Page margins": four numbers with the locale's separator and a unit of six.
struct TEbookMarginsModel {
  std::array<std::u16string, 4> margins;  // left, right, top, bottom as shown
  int unit = 2;
  static TEbookMarginsModel FromOptions(char16_t decimalSeparator);
  // The first field (0 left ... 3 bottom) that is no number of 0 or more; -1 when all are.
  int InvalidField() const;
  // Stores them with full stops.
  void Store() const;
};

// "Font Embedding Exceptions": the installed fonts and the exceptions not among them, sorted,
// the exceptions checked.
struct TEbookEmbedModel {
  std::vector<std::u16string> fonts;
  std::vector<bool> checked;
  static TEbookEmbedModel FromOptions(const std::vector<std::u16string> &installed);
  void Store() const;
};
