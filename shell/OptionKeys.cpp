/*
 * Moves the program's options between a settings storage and the option records that the rest of
 * the program reaches through global accessors such as GeneralOptions() and ViewOptions().
 * Sections are handled by read and write functions that open their own section first, and tables
 * of keys are shared by both directions so that names and defaults agree. ReadOptionSections fills
 * the records, with "General" first because later sections look at its flags and run count, and
 * ends by applying them; WriteOptionSections stores them again. Reading understands an old layout
 * with other section names, while writing uses the current names only. Many values are left out
 * while they equal their default, so a reader's fallback and a writer's default must stay the
 * same.
 */
#include "shell/OptionKeys.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "base/FontSizeList.h"
#include "base/DateTimeFormats.h"
#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/AbbreviatedPaths.h"
#include "commands/HotKeys.h"
#include "commands/OptionsApply.h"
#include "commands/ToolbarManager.h"
#include "dialogs/DropCapModel.h"
#include "base/Folders.h"
#include "document/layout/Caret.h"
#include "document/layout/PageMarks.h"
#include "document/ops/Envelope.h"
#include "document/ops/FormatPalette.h"
#include "document/ops/ListGallery.h"
#include "formats/Backups.h"
#include "formats/SavingCommands.h"
#include "panels/ControlBoardPages.h"
#include "platform/SystemInfo.h"
#include "platform/Utf.h"
#include "proofing/OverusedWordsData.h"
#include "shell/ColorModes.h"
#include "shell/DocDispatcher.h"
#include "shell/OptionsHolder.h"

namespace {

// As a key's range this pair lets every 32-bit value through; the tables use it for colours and
// bit sets.
constexpr int32_t kMinInt = INT_MIN;
constexpr int32_t kMaxInt = INT_MAX;

// ---- Kinds of value ------------------------------------------------------------------------

enum class TWrite { IfNotDefault, Always };

// An integer key of a record: read with its range (a stored default stays as it is), written
// when it differs from the default or always.
template <typename TRecord>
struct TIntegerKey {
  const char* name;
  int32_t TRecord::*field;
  // The default may lie outside the range: "Measurements" has -1 with a range of 0 to 4. Widening
  // the range to take it in would change which stored values are accepted.
  int32_t def, minimum, maximum;
  // A row that leaves this out gets IfNotDefault.
  TWrite write = TWrite::IfNotDefault;
};

// Taking the table as an array reference lets N be deduced, so a row can be added without a count
// to keep in step.
template <typename TRecord, size_t N>
void ReadIntegers(TSettingsStorage& store, TRecord& record, const TIntegerKey<TRecord> (&keys)[N]) {
  // The store takes minimum, maximum, default, while a table row lists default, minimum, maximum.
  for (const auto& key : keys) record.*key.field = store.ReadIntegerInRange(key.name, key.minimum, key.maximum, key.def);
}

// Goes through the same table as ReadIntegers. A value that equals its row's default is left out
// and comes back as that default, so changing a default in a table also changes what settings
// without the key mean.
template <typename TRecord, size_t N>
void WriteIntegers(TSettingsStorage& store, const TRecord& record, const TIntegerKey<TRecord> (&keys)[N]) {
  for (const auto& key : keys) {
    if (key.write == TWrite::Always) {
      store.WriteInteger(key.name, record.*key.field);
    } else {
      store.WriteIntegerIfNotDefault(key.name, record.*key.field, key.def);
    }
  }
}

// Texts are 8-bit settings text; the records hold them as UTF-8.
std::string ReadText(TSettingsStorage& store, std::string_view name, std::string_view def = {}) {
  return platform::Utf16ToUtf8(store.ReadWideString(name, platform::Utf8ToUtf16(def)));
}

// The default given here must be the one ReadText gets for the same key; otherwise a value left
// out as the default would be read back as a different text.
void WriteText(TSettingsStorage& store, std::string_view name, std::string_view value, std::string_view def = {}) {
  store.WriteStringIfNotDefault(name, value, def);
}

// Bit sets are stored as signed integers. The two casts keep all 32 bits: 0x80000000 is stored as
// -2147483648 and comes back as the same bit.
uint32_t ReadFlags(TSettingsStorage& store, std::string_view name, uint32_t def) {
  return static_cast<uint32_t>(store.ReadInteger(name, static_cast<int32_t>(def)));
}

// Written even when the value equals the default, unlike texts and table integers, so a later
// change of a reader's default does not reach flags that were stored once.
void WriteFlags(TSettingsStorage& store, std::string_view name, uint32_t value) {
  store.WriteInteger(name, static_cast<int32_t>(value));
}

// Bytes packed into one integer, lowest first; a byte outside its own range takes the default's.
template <size_t N>
void ReadBytes(TSettingsStorage& store, std::string_view name, std::array<uint8_t, N>& bytes,
               const std::array<uint8_t, N>& def, const std::array<uint8_t, N>& minimum,
               const std::array<uint8_t, N>& maximum) {
  // Packs the default the way a stored value is packed, so that a missing key unpacks to the
  // default itself: {1, 2, 75, 75} becomes 0x4B4B0201. N may be 4 at most, since the bytes share
  // one 32-bit integer.
  const auto pack = [](const std::array<uint8_t, N>& b) {
    uint32_t value = 0;
    for (size_t i = 0; i < N; ++i) value |= static_cast<uint32_t>(b[i]) << (8 * i);
    return static_cast<int32_t>(value);
  };
  const uint32_t value = static_cast<uint32_t>(store.ReadInteger(name, pack(def)));
  for (size_t i = 0; i < N; ++i) {
    const uint8_t b = static_cast<uint8_t>(value >> (8 * i));
    // Each byte is judged alone, so one bad byte does not throw away its neighbours. With
    // "ODlgData" stored as 0x4B4B0204 the lowest byte 4 is above its maximum 3 and becomes 1,
    // while 2, 75 and 75 are kept.
    bytes[i] = b < minimum[i] || b > maximum[i] ? def[i] : b;
  }
}

template <size_t N>
void WriteBytes(TSettingsStorage& store, std::string_view name, const std::array<uint8_t, N>& bytes,
                const std::array<uint8_t, N>& def) {
  // The bytes are stored together or not at all: one differing byte writes the whole integer.
  // Equal bytes leave the store untouched, so nothing here removes a value stored earlier under
  // the name.
  if (bytes != def) {
    uint32_t value = 0;
    for (size_t i = 0; i < N; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    store.WriteInteger(name, static_cast<int32_t>(value));
  }
}

// Lists: entries joined by "||".
std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> lines;
  // Without this, empty text would give a list holding one empty entry instead of an empty list.
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("||", start);
    // Empty entries are kept, because some lists go by position: "a||||b" gives "a", "" and "b",
    // and a text that ends in "||" gives an empty last entry.
    lines.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 2;
  }
  return lines;
}

// The reverse of SplitList, provided no entry contains "||" itself. A list with a single empty
// entry joins to empty text and is read back as an empty list.
std::string JoinList(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "||" : "") + lines[i];
  return text;
}

std::vector<std::string> ReadList(TSettingsStorage& store, std::string_view name) {
  return SplitList(ReadText(store, name));
}

// With the usual empty default an empty list is not written. With a default list given, an emptied
// list differs from it and is stored as empty text, so the reader can tell "emptied" from "never
// changed".
void WriteList(TSettingsStorage& store, std::string_view name, const std::vector<std::string>& lines,
               const std::vector<std::string>& def = {}) {
  if (lines != def) store.WriteString(name, JoinList(lines));
}

// Takes the list by value and sorts the copy. The order is that of the bytes, so capitals come
// before small letters.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The short name of a saved format, or "RTF": only RTF, DOC, DOCX, COD and TXT are saved.
std::string SavedFormatName(const std::string& name) {
  static constexpr std::array<const char*, 5> kSaved{"RTF", "DOC", "DOCX", "COD", "TXT"};
  // The comparison is exact, so "PDF" gives "RTF", and so does "docx" in small letters.
  return std::find(kSaved.begin(), kSaved.end(), name) != kSaved.end() ? name : "RTF";
}

// The position in kFormatShortNames is taken as the TDocFormat value, so the names and the
// enumeration must keep the same order. An unknown name gives Rtf.
TDocFormat FormatOfShortName(const std::string& name) {
  for (size_t i = 0; i < kFormatShortNames.size(); ++i) {
    if (name == kFormatShortNames[i]) return static_cast<TDocFormat>(i);
  }
  return TDocFormat::Rtf;
}

// Bit of "General" "Flags": a new document at start when none opens.
constexpr uint32_t kGeneralFlagNewDocumentAtStart = 0x01000000;

// Old settings split long values into a section of their own: the section being read is opened
// again afterwards.
std::string ReadLongValue(TSettingsStorage& store, std::string_view section, std::string_view name) {
  // The caller passes the name of the section it has open; a wrong name here would make the keys
  // read afterwards come from the wrong section.
  std::string text = store.ReadLongString(name, {});
  store.OpenSection(section);
  return text;
}

// The same precaution as ReadLongValue for binary values: the caller's section is opened again
// before the next key is read.
std::vector<uint8_t> ReadBinaryValue(TSettingsStorage& store, std::string_view section, std::string_view name) {
  std::vector<uint8_t> bytes = store.ReadBinary(name);
  store.OpenSection(section);
  return bytes;
}

// Decides only where and how values are read; the writers have no such branch. SettingsVersion
// must therefore hold the version of the stored settings before the first section is read.
bool OldLayout() { return SettingsVersion <= kLastOldLayoutVersion; }

// ---- "General" -----------------------------------------------------------------------------

const std::vector<std::string> kDefaultFavoriteFonts{"Arial", "Calibri", "Times New Roman", "Verdana"};
constexpr uint8_t kDropCapDefault[8] = {1, 3, 0, 0, 0, 0, 0, 0};

// These keys are under "Internal" in the old layout, whereas those of kGeneralLaterIntegers are
// under "General" in both layouts. That is why there are two tables: a row moved from one to the
// other would not be found in old settings.
const TIntegerKey<TGeneralOptions> kGeneralIntegers[] = {
    {"InsSymbol_Char", &TGeneralOptions::insertSymbolChar, 32, 32, 65535},
    {"FntScale", &TGeneralOptions::fontScale, 200, 1, 1000},
    {"HiliteCol", &TGeneralOptions::highlightColor, 0x00FFFF, kMinInt, kMaxInt},
    {"FontCol", &TGeneralOptions::fontColor, 255, kMinInt, kMaxInt},
    {"DefBulList", &TGeneralOptions::defaultBulletList, 0, 0, kMaxInt},
    {"DefNumList", &TGeneralOptions::defaultNumberList, 0, 0, kMaxInt},
    {"DefOutlList", &TGeneralOptions::defaultOutlineList, 0, 0, kMaxInt},
    {"Ftn_CustMarkSymb", &TGeneralOptions::customNoteMarkChar, 61569, 32, 65535},
    {"SideBySide_Zoom", &TGeneralOptions::sideBySideZoom, 100, 10, 500},
    {"SideBySide_ZoomKind", &TGeneralOptions::sideBySideZoomKind, 2, 0, 4},
    {"NavObjType", &TGeneralOptions::navigationObjectType, 4, 0, 12},
    {"InsTableRows", &TGeneralOptions::insertTableRows, 5, 1, 16384},
    {"TableToText_CellSep", &TGeneralOptions::tableToTextCellSeparator, 2, 0, 255},
    {"WritingTarget", &TGeneralOptions::writingTarget, 500, 10, 1000000},
    {"WritingTargetType", &TGeneralOptions::writingTargetType, 2, 0, 2},
};
const TIntegerKey<TGeneralOptions> kGeneralLaterIntegers[] = {
    {"Measurements", &TGeneralOptions::measurements, -1, 0, 4},
    {"Histories", &TGeneralOptions::histories, 10, 0, 30},
    {"TxtRender", &TGeneralOptions::textRendering, 4, 0, 4},
    {"KAccels", &TGeneralOptions::keyboardAccelerators, 0, 0, 2},
};

// Sizes outside 2..2000 go, the rest sorted without repeats; nothing left takes the defaults.
std::vector<int32_t> ReadFontSizes(TSettingsStorage& store) {
  const std::vector<uint8_t> bytes = ReadBinaryValue(store, "General", "FontSizes");
  std::vector<int32_t> sizes;
  // Sizes are four bytes each, lowest byte first: 18 00 00 00 in hexadecimal is 24. The condition
  // leaves out one to three spare bytes at the end instead of reading past them.
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    // The top byte is made unsigned before the shift, because a byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int. A value that turns out negative then fails
    // the range check below.
    const int32_t size = static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                              static_cast<uint32_t>(bytes[i + 3]) << 24);
    if (size >= 2 && size <= 2000) sizes.push_back(size);
  }
  // Sorting has to come first, since std::unique removes only repeats that stand next to each
  // other.
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes.empty() ? DefaultFontSizes() : sizes;
}

// An empty list is skipped like the default one, because ReadFontSizes would turn it into the
// defaults anyway.
void WriteFontSizes(TSettingsStorage& store, const std::vector<int32_t>& sizes) {
  if (sizes == DefaultFontSizes() || sizes.empty()) return;
  std::vector<uint8_t> bytes;
  for (int32_t size : sizes) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(size) >> (8 * i)));
  }
  store.WriteBinary("FontSizes", bytes.data(), bytes.size());
}

// Must run before the other readers: the default templates, the new document settings and the view
// read the selection format, flags and run count that are set here.
void ReadGeneral(TSettingsStorage& store, TOptionsHolder& holder) {
  TGeneralOptions& g = GeneralOptions();
  // In the old layout the first half of these keys is under "Internal" and the second half under
  // "General"; in the current one both OpenSection calls name the same section. A key must stay in
  // its half to be found in old settings.
  store.OpenSection(OldLayout() ? "Internal" : "General");
  g.runCount = store.ReadInteger("RunCount", 0);
  // A missing date counts as today, so a first start looks as if the check had just been made.
  g.lastCheckForUpdate = store.ReadInteger("LastChkForUpd", TodayDayNumber());
  // Bit 0 is switched on whatever was stored. The default also holds 0x01000000 and 0x04000000, so
  // without stored flags a new document opens at start and the numbering of new documents goes on
  // from the last run.
  g.flags = ReadFlags(store, "Flags", 0x250139F0) | 1u;
  // From here on the dispatcher's copy of this bit is the one that counts; WriteGeneral puts it
  // back into the flags.
  DispatcherOptions().newDocumentAtStart = (g.flags & kGeneralFlagNewDocumentAtStart) != 0;
  g.flagsDOn = ReadFlags(store, "FlagsDOn", 0x7FFFFFFF);
  g.flagsDOff = ReadFlags(store, "FlagsDOff", 0);
  ReadBytes<4>(store, "ODlgData", g.openDialogData, {1, 2, 75, 75}, {0, 0, 0, 0}, {3, 3, 95, 95});
  g.favoritesSubfolder = ReadText(store, "FavSubfolder");
  g.saveSelectionFormat = SavedFormatName(ReadText(store, "SaveSelAsFmt", "RTF"));
  ReadBytes<4>(store, "OSDlgData", g.dialogFilters, {8, 8, 1, 8}, {1, 1, 1, 1}, {9, 9, 7, 10});
  g.savePictureTemplate = ReadText(store, "SavePicTmplt", "Picture%s%s");
  g.docTemplate = ReadText(store, "DocTemplate");
  g.importStylesFile = store.ReadPath("ImportStylesFile");
  ReadBytes<2>(store, "CBCats", g.controlBoardCategories, {255, 255}, {0, 0}, {255, 255});
  g.insertSymbolFont = ReadText(store, "InsSymbol_Font");
  ReadIntegers(store, g, kGeneralIntegers);
  g.indexInstruction = ReadText(store, "INDEX_Instr", "INDEX");
  g.lastBulletPicture = store.ReadPath("LastBulPic");
  // The stored truth value stands for the two kinds: false or missing is 1, true is 2.
  // WriteGeneral writes the key for kind 2 only.
  g.noteKind = store.ReadBool("NoteKind", false) ? 2 : 1;
  g.customNoteMarkFont = ReadText(store, "Ftn_CustomMarkFont", "Wingdings");
  ReadBytes<3>(store, "TblData", g.tableData, {5, 2, 1}, {1, 1, 1}, {63, 63, 63});
  g.horizontalRuleProps = ReadText(store, "HRProps", TGeneralOptions{}.horizontalRuleProps);
  g.dropCapData = DropCapRecordFromText(store.ReadStringOrEmpty("DropCapProps"));
  g.dropCapFont = ReadText(store, "DropCapFont");
  // The section name must repeat the choice made at the top of the function, because "BFR" below
  // is read from the section that is opened again here.
  g.savedSearches = platform::Utf16ToUtf8(
      DecodeSettingsText(ReadLongValue(store, OldLayout() ? "Internal" : "General", "SavedSearches")));
  g.batchFindReplace = Sorted(ReadList(store, "BFR"));

  store.OpenSection("General");
  ReadIntegers(store, g, kGeneralLaterIntegers);
  g.fontSizes = ReadFontSizes(store);
  // Without a stored name the system's user name is taken. WriteGeneral leaves the key out while
  // the two are equal, so the name follows a change of the system's user name until the user
  // enters another one.
  g.userName = store.ReadWideString("UsrName", platform::Utf8ToUtf16(platform::UserName()));
  // Bit 0x20 is switched on whatever was stored; the default 0x01F0 already contains it.
  g.spellCheckFlags = store.ReadIntegerInRange("SCFlags", 0, 65535, 0x01F0) | 0x20;
  ReadBytes<3>(store, "InsPgNum", g.insertPageNumbers, {1, 2, 1}, {0, 0, 0}, {1, 4, 1});
  g.tocFieldCode = ReadText(store, "TOC", DefaultTocFieldCode());
  g.tocTemplate = ReadText(store, "TocTempl");
  DecodeOptionalMessageAnswers(ReadBinaryValue(store, "General", "OptMsg"));
  // The fallback "\x01" marks a missing key, so that a stored empty list stays empty instead of
  // turning into the default fonts. The old layout's value is read without such a mark, so there
  // empty text also gives the defaults.
  const std::string fonts = OldLayout() ? ReadLongValue(store, "General", "FontHistory")
                                        : store.ReadString("FavFonts", "\x01");
  g.favoriteFonts = fonts.starts_with('\x01') || (OldLayout() && fonts.empty())
                        ? kDefaultFavoriteFonts
                        : Sorted(SplitList(platform::Utf16ToUtf8(DecodeSettingsText(fonts))));
  holder.EbookMeta.Decode(store.ReadString("EbookMeta", {}));
  holder.WritingData.Decode(store.ReadString("WritingData", {}));
  ToolbarManager().Load(store);
  // The hot-key manager owns its keys, symbols and favourite symbols.
  HotKeyManager().Load(store);
  g.listGallery = store.ReadString("ListGallery", {});
  SetStoredFormatPalette(store.ReadString("FormatPalette", {}));
}

void WriteGeneral(TSettingsStorage& store, TOptionsHolder& holder) {
  const TGeneralOptions& g = GeneralOptions();
  // A fresh record supplies the defaults to compare with. Its initial values must match the
  // fallbacks in ReadGeneral, since a value left out here comes back as the reader's fallback.
  const TGeneralOptions def;
  store.OpenSection("General");
  store.WriteInteger("LastRunVer", kCurrentSettingsVersion);
  // Only the stored number goes up and the record keeps its own, so several writes in one run
  // count once: a run that read 4 stores 5 each time.
  store.WriteInteger("RunCount", g.runCount + 1);
  store.WriteInteger("LastChkForUpd", g.lastCheckForUpdate);
  const bool newDocumentAtStart = DispatcherOptions().newDocumentAtStart;
  // The bit is taken from the dispatcher's option, which may have changed since the start, and not
  // from g.flags; the other bits go out as they are.
  WriteFlags(store, "Flags", newDocumentAtStart ? g.flags | kGeneralFlagNewDocumentAtStart
                                                : g.flags & ~kGeneralFlagNewDocumentAtStart);
  if (g.flagsDOn != def.flagsDOn) WriteFlags(store, "FlagsDOn", g.flagsDOn);
  if (g.flagsDOff != def.flagsDOff) WriteFlags(store, "FlagsDOff", g.flagsDOff);
  WriteBytes(store, "ODlgData", g.openDialogData, def.openDialogData);
  WriteText(store, "FavSubfolder", g.favoritesSubfolder);
  WriteText(store, "SaveSelAsFmt", g.saveSelectionFormat, "RTF");
  WriteBytes(store, "OSDlgData", g.dialogFilters, def.dialogFilters);
  WriteText(store, "SavePicTmplt", g.savePictureTemplate, def.savePictureTemplate);
  WriteText(store, "DocTemplate", g.docTemplate);
  store.WritePath("ImportStylesFile", g.importStylesFile);
  WriteBytes(store, "CBCats", g.controlBoardCategories, def.controlBoardCategories);
  WriteText(store, "InsSymbol_Font", g.insertSymbolFont);
  WriteIntegers(store, g, kGeneralIntegers);
  WriteText(store, "INDEX_Instr", g.indexInstruction, def.indexInstruction);
  store.WritePath("LastBulPic", g.lastBulletPicture);
  if (g.noteKind == 2) store.WriteBool("NoteKind", true);
  WriteText(store, "Ftn_CustomMarkFont", g.customNoteMarkFont, def.customNoteMarkFont);
  WriteBytes(store, "TblData", g.tableData, def.tableData);
  WriteText(store, "HRProps", g.horizontalRuleProps, def.horizontalRuleProps);
  // The record is compared with the eight default bytes, so dropCapData must not hold more than
  // eight or the comparison would run past the array.
  if (!std::equal(g.dropCapData.begin(), g.dropCapData.end(), kDropCapDefault)) {
    store.WriteString("DropCapProps", DropCapRecordText(g.dropCapData));
  }
  WriteText(store, "DropCapFont", g.dropCapFont);
  WriteText(store, "SavedSearches", g.savedSearches);
  WriteList(store, "BFR", g.batchFindReplace);
  WriteIntegers(store, g, kGeneralLaterIntegers);
  WriteFontSizes(store, g.fontSizes);
  if (g.userName != platform::Utf8ToUtf16(platform::UserName())) store.WriteWideString("UsrName", g.userName);
  store.WriteIntegerIfNotDefault("SCFlags", g.spellCheckFlags, def.spellCheckFlags);
  WriteBytes(store, "InsPgNum", g.insertPageNumbers, def.insertPageNumbers);
  WriteText(store, "TOC", g.tocFieldCode, DefaultTocFieldCode());
  WriteText(store, "TocTempl", g.tocTemplate);
  // No answers, no key.
  const std::vector<uint8_t> answers = EncodeOptionalMessageAnswers();
  if (!answers.empty()) store.WriteBinary("OptMsg", answers.data(), answers.size());
  WriteList(store, "FavFonts", g.favoriteFonts, kDefaultFavoriteFonts);
  const int32_t today = TodayDayNumber();
  store.WriteStringIfNotEmpty("EbookMeta", holder.EbookMeta.Encode(today));
  store.WriteStringIfNotEmpty("WritingData", holder.WritingData.Encode(today));
  ToolbarManager().Save(store);
  HotKeyManager().Save(store);
  // Without this bit the gallery text is not written, even when g.listGallery holds one.
  if (g.flags & kGeneralListGalleryChanged)
    store.WriteStringIfNotEmpty("ListGallery", ListGallerySettingsText(g.listGallery));
  // Written only while it is not the default palette.
  store.WriteStringIfNotEmpty("FormatPalette", FormatPaletteSettingsText());
}

// ---- "DefDocTemplates", "Envelopes", "MainWnd", "NewDocParams", "Preview", "FindReplace" ----

struct TTemplateKey {
  const char* name;
  std::string TDefDocTemplates::*field;
  const char* def;
};
// One row for each format that SavedFormatName lets through. Plain text starts from its own
// template, the others share one.
const TTemplateKey kTemplateKeys[] = {
    {"Template_RTF", &TDefDocTemplates::templateRtf, "Normal.rtf"},
    {"Template_DOC", &TDefDocTemplates::templateDoc, "Normal.rtf"},
    {"Template_DOCX", &TDefDocTemplates::templateDocx, "Normal.rtf"},
    {"Template_COD", &TDefDocTemplates::templateCod, "Normal.rtf"},
    {"Template_TXT", &TDefDocTemplates::templateTxt, "Plain.rtf"},
};

void ReadDefDocTemplates(TSettingsStorage& store) {
  TDefDocTemplates& t = DefDocTemplates();
  store.OpenSection("DefDocTemplates");
  t.defaultFormat = SavedFormatName(ReadText(store, "DefDocFmt", "RTF"));
  for (const TTemplateKey& key : kTemplateKeys) t.*key.field = ReadText(store, key.name, key.def);
  // The record keeps the format as a name, but saving works with the enumeration, so both formats
  // are converted here. The selection's format comes from the "General" record and is thus right
  // only after ReadGeneral.
  SavingOptions().defaultFormat = FormatOfShortName(t.defaultFormat);
  SavingOptions().selectionFormat = FormatOfShortName(GeneralOptions().saveSelectionFormat);
}

void WriteDefDocTemplates(TSettingsStorage& store) {
  const TDefDocTemplates& t = DefDocTemplates();
  store.OpenSection("DefDocTemplates");
  WriteText(store, "DefDocFmt", t.defaultFormat, "RTF");
  for (const TTemplateKey& key : kTemplateKeys) WriteText(store, key.name, t.*key.field, key.def);
}

const TIntegerKey<TEnvelopeOptions> kEnvelopeIntegers[] = {
    {"Width", &TEnvelopeOptions::width, 9360, 1440, 31680},
    {"Height", &TEnvelopeOptions::height, 5220, 1440, 31680},
    {"DA_Left", &TEnvelopeOptions::deliveryLeft, 4000, 0, 8000},
    {"DA_Top", &TEnvelopeOptions::deliveryTop, 5000, 4000, 8000},
    {"RA_Left", &TEnvelopeOptions::returnLeft, 1000, 0, 8000},
    {"RA_Top", &TEnvelopeOptions::returnTop, 1000, 0, 2000},
};

// One section feeds two records: the measurements go to EnvelopeOptions, the texts, flags and
// paths to EnvelopeTexts.
void ReadEnvelopes(TSettingsStorage& store) {
  store.OpenSection(OldLayout() ? "Internal\\Envelopes" : "Envelopes");
  ReadIntegers(store, EnvelopeOptions(), kEnvelopeIntegers);
  TEnvelopeTexts& e = EnvelopeTexts();
  e.lastAddressBook = store.ReadPath("LastAddrBook");
  e.lastAddress = ReadText(store, "LastAddr");
  e.csvNames = ReadList(store, "CSVNames");
  e.csvTemplate = ReadText(store, "CSVTemplate");
  ReadBytes<3>(store, "Flags", e.flags, {0, 5, 0}, {0, 0, 0}, {1, 5, 1});
  e.returnAddress = ReadText(store, "RetAddr");
  e.addressFont = ReadText(store, "AddrFont");
}

void WriteEnvelopes(TSettingsStorage& store) {
  store.OpenSection("Envelopes");
  const TEnvelopeTexts& e = EnvelopeTexts();
  store.WritePath("LastAddrBook", e.lastAddressBook);
  WriteText(store, "LastAddr", e.lastAddress);
  WriteList(store, "CSVNames", e.csvNames);
  WriteText(store, "CSVTemplate", e.csvTemplate);
  WriteBytes(store, "Flags", e.flags, TEnvelopeTexts{}.flags);
  WriteText(store, "RetAddr", e.returnAddress);
  WriteIntegers(store, EnvelopeOptions(), kEnvelopeIntegers);
  WriteText(store, "AddrFont", e.addressFont);
}

void ReadMainWindow(TSettingsStorage& store) {
  TMainWindowPlace& place = MainWindowPlace();
  const platform::TScreenRect screen = platform::ScreenRect();
  // The place is kept separately for each screen size by a suffix on the key names, so a place
  // stored for one screen is not used on another. The window state has no suffix and is shared.
  const std::string suffix = GetScreenSizeSuffix();
  store.OpenSection("MainWnd");
  place.state = store.ReadIntegerInRange("State", 0, 2, 2);
  if (place.state == 1) place.state = 0;  // never start minimised
  // The same 370 as kMinMainWindowSize, scaled with the interface; the two have to change
  // together.
  const int32_t minimum = ScaleByInterfaceScale(370);
  // Without stored values the window starts a sixth in from the left and top and covers two thirds
  // of the screen: on 1920 by 1080 that is 320, 180, 1280 and 720. The std::max calls keep the
  // upper limit from falling below the minimum on a screen smaller than the scaled minimum.
  const platform::TScreenRect stored{
      store.ReadInteger("x" + suffix, screen.width / 6), store.ReadInteger("y" + suffix, screen.height / 6),
      store.ReadIntegerInRange("cx" + suffix, minimum, std::max(minimum, screen.width), 4 * (screen.width / 6)),
      store.ReadIntegerInRange("cy" + suffix, minimum, std::max(minimum, screen.height), 4 * (screen.height / 6))};
  // The stored place may belong to a monitor that is no longer there, so it is checked against the
  // present ones before it reaches the record.
  const platform::TScreenRect placed = PlaceMainWindow(stored, screen, platform::MonitorRects());
  place.left = placed.left;
  place.top = placed.top;
  place.width = placed.width;
  place.height = placed.height;
}

void WriteMainWindow(TSettingsStorage& store) {
  const TMainWindowPlace& place = MainWindowPlace();
  const std::string suffix = GetScreenSizeSuffix();
  store.OpenSection("MainWnd");
  store.WriteIntegerIfNotDefault("State", place.state, 2);
  store.WriteInteger("x" + suffix, place.left);
  store.WriteInteger("y" + suffix, place.top);
  store.WriteInteger("cx" + suffix, place.width);
  store.WriteInteger("cy" + suffix, place.height);
}

void ReadNewDocParams(TSettingsStorage& store) {
  TDispatcherOptions& d = DispatcherOptions();
  store.OpenSection("NewDocParams");
  d.maximize = store.ReadBool("Maximize", true);
  // Without bit 0x04000000 of "General" "Flags" new documents count from 1 at each start.
  NewDocParams().nextIndex =
      GeneralOptions().flags & 0x04000000 ? store.ReadIntegerInRange("NewDoc_Index", 1, 99, 1) : 1;
  // The range 0 to 2 is checked before the cast, so no other number reaches TViewMode. Text
  // documents have a key and a default of their own, 2 instead of 0.
  d.viewMode = static_cast<TViewMode>(store.ReadIntegerInRange("ViewMode", 0, 2, 0));
  d.viewModeText = static_cast<TViewMode>(store.ReadIntegerInRange("ViewModeTXT", 0, 2, 2));
}

void WriteNewDocParams(TSettingsStorage& store) {
  const TDispatcherOptions& d = DispatcherOptions();
  store.OpenSection("NewDocParams");
  if (!d.maximize) store.WriteBool("Maximize", false);
  // Written whatever bit 0x04000000 says; that bit is looked at only when the index is read.
  store.WriteInteger("NewDoc_Index", NewDocParams().nextIndex);
  store.WriteIntegerIfNotDefault("ViewMode", static_cast<int32_t>(d.viewMode), 0);
  store.WriteIntegerIfNotDefault("ViewModeTXT", static_cast<int32_t>(d.viewModeText), 2);
}

// The caller passes the default because "Preview" and "View" share the key name and byte order but
// differ in the scroll bars' byte. That byte goes up to 3, the other three are off or on.
void ReadControlSet(TSettingsStorage& store, TControlSet& set, const std::array<uint8_t, 4>& def) {
  std::array<uint8_t, 4> bytes{};
  ReadBytes<4>(store, "Ctrls", bytes, def, {0, 0, 0, 0}, {1, 1, 3, 1});
  set.horizontalRuler = bytes[0];
  set.verticalRuler = bytes[1];
  set.scrollBars = bytes[2];
  set.statusBar = bytes[3];
}

void WriteControlSet(TSettingsStorage& store, const TControlSet& set, const std::array<uint8_t, 4>& def) {
  // The bytes must stand in the order in which ReadControlSet takes them apart. The mouse mode is
  // not among them: "Preview" stores it under a key of its own.
  WriteBytes(store, "Ctrls", std::array<uint8_t, 4>{set.horizontalRuler, set.verticalRuler, set.scrollBars, set.statusBar},
             def);
}

// These two differ only in the scroll bars, 2 against 3; packed they are 0x01020000 and
// 0x01030000. Each is used for both reading and writing its section.
constexpr std::array<uint8_t, 4> kPreviewControlsDefault{0, 0, 2, 1};
constexpr std::array<uint8_t, 4> kViewControlsDefault{0, 0, 3, 1};

void ReadPreview(TSettingsStorage& store) {
  TPreviewOptions& p = PreviewOptions();
  store.OpenSection("Preview");
  p.zoom = store.ReadIntegerInRange("Zoom", 10, 500, 100);
  p.zoomKind = store.ReadIntegerInRange("ZoomKind", 0, 4, 4);
  ReadControlSet(store, p.controls, kPreviewControlsDefault);
  p.controls.mouseMode = static_cast<uint8_t>(store.ReadIntegerInRange("MouseMode", 0, 6, 3));
}

void WritePreview(TSettingsStorage& store) {
  const TPreviewOptions& p = PreviewOptions();
  store.OpenSection("Preview");
  store.WriteIntegerIfNotDefault("Zoom", p.zoom, 100);
  store.WriteIntegerIfNotDefault("ZoomKind", p.zoomKind, 4);
  WriteControlSet(store, p.controls, kPreviewControlsDefault);
  store.WriteIntegerIfNotDefault("MouseMode", p.controls.mouseMode, 3);
}

void ReadHistory(TSettingsStorage& store, const char* countKey, char prefix, std::vector<std::string>& history) {
  history.clear();
  const int32_t count = store.ReadIntegerInRange(countKey, 0, 30, 0);
  for (int32_t i = 0; i < count; ++i) {
    // The keys are the prefix and a number from 0, such as "F0" and "F1". Empty entries are
    // dropped, so the history can be shorter than the stored count.
    std::string entry = ReadText(store, prefix + std::to_string(i));
    if (!entry.empty()) history.push_back(std::move(entry));
  }
}

void WriteHistory(TSettingsStorage& store, const char* countKey, char prefix, const std::vector<std::string>& history) {
  // The same limit of 30 as in ReadHistory, so the stored count stays within the range accepted
  // there. The entries after the thirtieth are not stored.
  const size_t count = std::min<size_t>(history.size(), 30);
  // A missing count is read as 0, so an empty history needs no key.
  store.WriteIntegerIfNotZero(countKey, static_cast<int32_t>(count));
  for (size_t i = 0; i < count; ++i) store.WriteString(prefix + std::to_string(i), history[i]);
}

void ReadFindReplace(TSettingsStorage& store) {
  TFindReplaceOptions& f = FindReplaceOptions();
  store.OpenSection(OldLayout() ? "Internal\\FindReplace" : "FindReplace");
  f.size = store.ReadIntegerInRange("Size", 0, 1, 0);
  f.findTextFlags = store.ReadIntegerInRange("FindTextFlags", 0, 255, 0);
  ReadHistory(store, "FindCount", 'F', f.findHistory);
  ReadHistory(store, "ReplaceCount", 'R', f.replaceHistory);
}

void WriteFindReplace(TSettingsStorage& store) {
  const TFindReplaceOptions& f = FindReplaceOptions();
  store.OpenSection("FindReplace");
  store.WriteIntegerIfNotZero("Size", f.size);
  store.WriteIntegerIfNotZero("FindTextFlags", f.findTextFlags);
  // Only the two histories are held back; the size and the find flags have been written by now.
  if (GeneralOptions().flagsDOff & 0x0800) return;  // the search history is cleared on close
  WriteHistory(store, "FindCount", 'F', f.findHistory);
  WriteHistory(store, "ReplaceCount", 'R', f.replaceHistory);
}

// ---- "View" --------------------------------------------------------------------------------

// Stored page sets have a bit per page's settings key.
uint32_t IndexSetOfIdSet(uint32_t ids) {
  // A stored bit is numbered by the page's settings key, a bit in memory by its index. If page 3
  // had key 5, the stored bit 0x20 would become 0x08. Bits that belong to no page are dropped.
  // Keys must stay below 32 to fit the set.
  uint32_t indexes = 0;
  for (int i = 0; i < kControlBoardPageCount; ++i) {
    if (ids & (1u << SettingsKeyOfPage(i))) indexes |= 1u << i;
  }
  return indexes;
}

// The reverse of IndexSetOfIdSet. Storing keys instead of indexes lets the pages be put in another
// order without changing what stored sets mean.
uint32_t IdSetOfIndexSet(uint32_t indexes) {
  uint32_t ids = 0;
  for (int i = 0; i < kControlBoardPageCount; ++i) {
    if (indexes & (1u << i)) ids |= 1u << SettingsKeyOfPage(i);
  }
  return ids;
}

// Gives 0 for an empty set as well, so a caller that must tell the two apart has to check the set
// first.
int HighestPage(uint32_t set) {
  for (int i = kControlBoardPageCount - 1; i >= 0; --i) {
    if (set & (1u << i)) return i;
  }
  return 0;
}

// Repairs the page fields in an order that matters: unknown pages go, at least one page stays
// visible, the first board gets a visible page, and only then is the second board worked out from
// what is left. The first board's page must already be a valid index, because it is used as a
// shift.
void MakeControlBoardPagesConsistent(TViewOptions& v) {
  constexpr uint32_t kAllPages = (1u << kControlBoardPageCount) - 1;
  v.hiddenPages &= kAllPages;
  v.secondBoardPages &= kAllPages;
  // With every page hidden, page 0 is shown again, so that the search for a visible page below
  // finds one.
  if (v.hiddenPages == kAllPages) v.hiddenPages &= ~1u;
  if (v.hiddenPages & (1u << v.firstBoardPage)) v.firstBoardPage = HighestPage(kAllPages & ~v.hiddenPages);
  if (v.controlBoardLayout != 2) {
    v.secondBoardPages = 0;
    return;
  }
  // Runs after the first board's page is settled, since that page may just have moved. If the
  // first board shows page 2 and the second board's set is only that page, 0b100, the set becomes
  // empty and the layout falls back to 0.
  v.secondBoardPages &= ~(v.hiddenPages | (1u << v.firstBoardPage));
  if (v.secondBoardPages == 0) {
    v.controlBoardLayout = 0;
    return;
  }
  // The second board's current page has to be one of its own pages; otherwise the highest of them
  // is taken.
  if (!(v.secondBoardPages & (1u << v.secondBoardPage))) v.secondBoardPage = HighestPage(v.secondBoardPages);
}

const TIntegerKey<TViewOptions> kViewIntegers[] = {
    {"FldShading", &TViewOptions::fieldShading, 2, 0, 2},
    {"CB_cx", &TViewOptions::controlBoardWidth, 0, kMinInt, kMaxInt},
    {"DocMapLvls", &TViewOptions::documentMapLevels, 8, 0, 8},
    {"LstManType", &TViewOptions::listManagerType, 3, 0, 3},
    {"FS_GUI", &TViewOptions::fullScreenHidden, 128, kMinInt, kMaxInt},
    {"DefZoom", &TViewOptions::defaultZoom, 0, -4, 500},
    {"Spotlight", &TViewOptions::spotlight, 201, kMinInt, kMaxInt},
};

// A first start shows the pages as they always looked: the bits of "Flags" that painting reads
// (centred Draft view, gridlines, white space hidden, page margin borders) are the painting's own.
uint32_t FirstStartViewFlags() {
  constexpr uint32_t kPainted = TPageViewOptions::kCenteredDraftView | TPageViewOptions::kGridlines |
                                TPageViewOptions::kHideSpaceBetweenPages | TPageViewOptions::kMarginBorders;
  // Takes the painted bits from one record's defaults and the rest from the other's. This works
  // because those bits have the same positions in both flag words.
  return (TViewOptions{}.flags & ~kPainted) | (TPageViewOptions{}.flags & kPainted);
}

// 72 at 96 dots per inch, so 108 at 144. Reader and writer both call it, so a height left at the
// default follows a change of resolution.
int32_t DefaultSpotlightHeight() { return 72 * platform::ScreenDpi() / 96; }

void ReadView(TSettingsStorage& store) {
  TViewOptions& v = ViewOptions();
  const platform::TScreenRect screen = platform::ScreenRect();
  store.OpenSection("View");
  v.flags = ReadFlags(store, "Flags", FirstStartViewFlags());
  // On a first start side by side view is split on wide screens. The division is a whole-number
  // one: 1920 by 1080 gives 17 and passes, 1280 by 1024 gives 12 and does not, and a ratio of 1.5
  // is the least that does. The height test keeps it from dividing by zero, and the run count
  // needs ReadGeneral to have run.
  if (GeneralOptions().runCount == 0 && screen.height > 0 && screen.width * 10 / screen.height > 14) {
    v.flags |= kViewFlagSplitSideBySide;
  }
  ReadIntegers(store, v, kViewIntegers);
  ReadBytes<3>(store, "Toolbars", v.toolbars, {1, 0, 0}, {0, 0, 0}, {2, 1, 2});
  ReadBytes<3>(store, "DocBar", v.documentBar, {1, 2, 1}, {0, 0, 1}, {1, 4, 5});
  // The bar may take a third of the screen at most; std::max keeps that limit from being negative.
  v.documentBarWidth = store.ReadIntegerInRange("DocBarWidth", 0, std::max(0, screen.width / 3), 0);
  v.statusBarPanels = store.ReadInteger("SBarPanels3", 0xFC075);
  // Settings stored by a version below 40307000 get panel bit 0x80000 switched on; the default
  // 0xFC075 already contains it.
  if (SettingsVersion < 40307000) v.statusBarPanels |= 0x80000;
  // "ControlBoard" means different things in the two layouts: a plain truth value beside "CBAlign"
  // in the old one, two packed bytes in the current one, where shown with layout 2 is 0x0201. The
  // version decides which way it is read.
  if (OldLayout()) {
    v.controlBoardShown = store.ReadBool("ControlBoard", true);
    v.controlBoardLayout = store.ReadIntegerInRange("CBAlign", 0, 2, 0);
  } else {
    std::array<uint8_t, 2> board{};
    ReadBytes<2>(store, "ControlBoard", board, {1, 0}, {0, 0}, {1, 2});
    v.controlBoardShown = board[0] != 0;
    v.controlBoardLayout = board[1];
  }
  // Both boards' pages share one integer, the first board's settings key in the low 16 bits and
  // the second's in the high ones: keys 3 and 5 are stored as 0x00050003.
  const uint32_t tabs = static_cast<uint32_t>(store.ReadInteger("CBTab", 0));
  v.firstBoardPage = PageFromSettingsKey(static_cast<int>(tabs & 0xFFFF));
  v.secondBoardPage = PageFromSettingsKey(static_cast<int>(tabs >> 16));
  v.hiddenPages = IndexSetOfIdSet(static_cast<uint32_t>(store.ReadInteger("DisCBTabs", 0)));
  v.secondBoardPages = IndexSetOfIdSet(static_cast<uint32_t>(store.ReadInteger("CBTabs2", 0)));
  // Needs the layout, both current pages and both page sets, so it has to follow all of the reads
  // above.
  MakeControlBoardPagesConsistent(v);
  // The table allows -4 to 500, and this closes the gap from 1 to 9, so what remains is -4 to 0
  // and 10 to 500.
  if (v.defaultZoom >= 1 && v.defaultZoom <= 9) v.defaultZoom = 0;
  v.spotlightHeight = store.ReadIntegerInRange("SpotlightH", 0, std::max(screen.height, 16), DefaultSpotlightHeight());
  // A height is either 0 or at least 16. This is also why the upper limit above is never less than
  // 16.
  if (v.spotlightHeight >= 1 && v.spotlightHeight <= 15) v.spotlightHeight = 0;
  ReadControlSet(store, v.controls, kViewControlsDefault);
}

void WriteView(TSettingsStorage& store) {
  const TViewOptions& v = ViewOptions();
  const TViewOptions def;
  store.OpenSection("View");
  WriteFlags(store, "Flags", v.flags);
  WriteIntegers(store, v, kViewIntegers);
  WriteBytes(store, "Toolbars", v.toolbars, def.toolbars);
  WriteBytes(store, "DocBar", v.documentBar, def.documentBar);
  store.WriteIntegerIfNotZero("DocBarWidth", v.documentBarWidth);
  store.WriteInteger("SBarPanels3", v.statusBarPanels);
  WriteBytes(store, "ControlBoard", std::array<uint8_t, 2>{static_cast<uint8_t>(v.controlBoardShown),
                                                          static_cast<uint8_t>(v.controlBoardLayout)},
             {1, 0});
  // Packs the two settings keys the way ReadView splits them; a key must therefore fit in 16 bits.
  store.WriteInteger("CBTab", SettingsKeyOfPage(v.firstBoardPage) | SettingsKeyOfPage(v.secondBoardPage) << 16);
  store.WriteInteger("DisCBTabs", static_cast<int32_t>(IdSetOfIndexSet(v.hiddenPages)));
  store.WriteInteger("CBTabs2", static_cast<int32_t>(IdSetOfIndexSet(v.secondBoardPages)));
  store.WriteIntegerIfNotDefault("SpotlightH", v.spotlightHeight, DefaultSpotlightHeight());
  WriteControlSet(store, v.controls, kViewControlsDefault);
}

// ---- "Edit" --------------------------------------------------------------------------------

const TIntegerKey<TEditOptions> kEditIntegers[] = {
    {"HLinkULine", &TEditOptions::hyperlinkUnderline, 0, kMinInt, kMaxInt},
    {"HLinkColor", &TEditOptions::hyperlinkColor, 0xFF0000, kMinInt, kMaxInt},
    {"WordCompletion_SuggAddedLength", &TEditOptions::wordCompletionAddedLength, 2, 1, 20},
    {"CaretCol", &TEditOptions::caretColor, 0, kMinInt, kMaxInt},
    {"CaretOvrCol", &TEditOptions::caretOverwriteColor, 255, kMinInt, kMaxInt},
    {"CaretIndCol", &TEditOptions::caretThirdColor, 0x00FF00, kMinInt, kMaxInt},
    {"ColH", &TEditOptions::collapsibleHeadings, 0, 0, 2},
    {"ClipFmts", &TEditOptions::clipboardFormatsLeftOut, 0, kMinInt, kMaxInt},
    {"MargBellArea", &TEditOptions::marginBellArea, 720, 0, 15840},
};

// Puts the bytes together lowest first, as ReadBytes took them apart: {0, 0, 5, 1} gives
// 0x01050000.
uint32_t PackedCaretFlags(const std::array<uint8_t, 4>& bytes) {
  return bytes[0] | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
         static_cast<uint32_t>(bytes[3]) << 24;
}

void ReadEdit(TSettingsStorage& store) {
  TEditOptions& e = EditOptions();
  store.OpenSection("Edit");
  e.flags = ReadFlags(store, "Flags", 0x2095BF);
  ReadIntegers(store, e, kEditIntegers);
  ReadBytes<4>(store, "CaretFlags", e.caretFlags, {0, 0, 5, 1}, {0, 0, 0, 0}, {255, 20, 20, 9});
  // The caret is drawn from the text cursor options.
  TTextCursorOptions& caret = TextCursorOptions();
  caret.SetPackedFlags(PackedCaretFlags(e.caretFlags));
  // The stored colours have no range, so the mask cuts them to 24 bits before they reach the
  // caret.
  caret.insertColor = static_cast<uint32_t>(e.caretColor) & 0xFFFFFF;
  caret.overwriteColor = static_cast<uint32_t>(e.caretOverwriteColor) & 0xFFFFFF;
  caret.indicatorColor = static_cast<uint32_t>(e.caretThirdColor) & 0xFFFFFF;
  // Leaving every format out of a copy would leave nothing to paste.
  if ((e.clipboardFormatsLeftOut & 0xF) == 0xF) e.clipboardFormatsLeftOut = 0;
}

void WriteEdit(TSettingsStorage& store) {
  // Not const, because the record is first brought up to date from the text cursor options.
  // ReadEdit copied the values the other way, and without this step a caret changed during the run
  // would be stored with its old values.
  TEditOptions& e = EditOptions();
  // The text cursor options dialog changed the caret's record; the other flag bits stay.
  const TTextCursorOptions& caret = TextCursorOptions();
  const uint32_t packed = caret.PackedFlags();
  // Only bit 0 of the first byte comes from the caret, the other three bytes come from it whole: a
  // first byte of 0x06 and a packed value with bit 0 set give 0x07.
  e.caretFlags = {static_cast<uint8_t>((e.caretFlags[0] & ~1u) | (packed & 1u)), static_cast<uint8_t>(packed >> 8),
                  static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
  e.caretColor = static_cast<int32_t>(caret.insertColor);
  e.caretOverwriteColor = static_cast<int32_t>(caret.overwriteColor);
  e.caretThirdColor = static_cast<int32_t>(caret.indicatorColor);
  store.OpenSection("Edit");
  WriteFlags(store, "Flags", e.flags);
  WriteIntegers(store, e, kEditIntegers);
  WriteBytes(store, "CaretFlags", e.caretFlags, TEditOptions{}.caretFlags);
}

// ---- "LoadSave" ----------------------------------------------------------------------------

const TIntegerKey<TLoadSaveOptions> kLoadSaveIntegers[] = {
    {"AutoSave", &TLoadSaveOptions::autoSaveMinutes, 3, 0, 120},
    {"ReuseEncPass", &TLoadSaveOptions::reuseEncryptionPassword, 0, 0, 3},
    {"EbookMargUnit", &TLoadSaveOptions::ebookMarginUnit, 2, 0, 5},
    {"EbookFntSave", &TLoadSaveOptions::ebookFontSave, 1, 0, 2},
    {"TxtEncoding", &TLoadSaveOptions::textEncoding, -1, -1, 11},
    {"TxtLineEnd", &TLoadSaveOptions::textLineEnd, 0, 0, 3},
};
// These keys are in "LoadSave" like those above, but their fields are in another record, which a
// single table cannot cover.
const TIntegerKey<TBackupOptions> kBackupIntegers[] = {
    {"Backup_MaxFiles", &TBackupOptions::maxFilesIndex, 5, 0, 9},
    {"Backup_MinDiff", &TBackupOptions::intervalIndex, 2, 0, 16},
    {"Backup_AutoRemoveAfter", &TBackupOptions::removeAfterDays, 120, 1, 3650},
};
// The order fixes the index in ebookMargins: left 0, right 1, top 2, bottom 3.
constexpr std::array<const char*, 4> kEbookMarginKeys{"EbookMargL", "EbookMargR", "EbookMargT", "EbookMargB"};

struct TRecentListKey {
  TFileList TOptionsHolder::*list;
  // Used for writing in any case, and for reading in the current layout; oldSection serves only to
  // read the old one.
  const char* section;
  const char* oldSection;
  uint32_t clearedBy;  // the "FlagsDOff" bit that clears the list at exit
};
// Bit 0x0400 goes with the two path lists and 0x0200 with the three file lists, so "FlagsDOff"
// with 0x0600 keeps all five from being saved.
const TRecentListKey kRecentLists[] = {
    {&TOptionsHolder::DocPaths, "DocPaths", "OpenDoc_Files", 0x0400},
    {&TOptionsHolder::PicPaths, "PicPaths", "InsertPicture_Folders", 0x0400},
    {&TOptionsHolder::RecentDocs, "RecentDocs", "RecentDocs", 0x0200},
    {&TOptionsHolder::InsertDocs, "InsertDocs", "InsertDoc_Files", 0x0200},
    {&TOptionsHolder::InsertPics, "InsertPics", "InsertPicture_Files", 0x0200},
};

std::filesystem::path DefaultBackupFolder() { return GetProgramFolder(TProgramFolderKind::User) / "Backup"; }

void ReadLoadSave(TSettingsStorage& store, TOptionsHolder& holder) {
  TLoadSaveOptions& l = LoadSaveOptions();
  TDispatcherOptions& d = DispatcherOptions();
  TBackupOptions& b = BackupOptions();
  store.OpenSection("LoadSave");
  l.flags = ReadFlags(store, "Flags", 0x5AB3);
  // Bit 0x40 is not in the default 0x5AB3, so documents are not reopened unless the settings say
  // so.
  d.reopenDocuments = (l.flags & 0x40) != 0;
  // The dispatcher's record outlives this call, so its lists are emptied first: a second read
  // would otherwise add to them, and with reopening off old entries would stay.
  d.docsToReload.clear();
  d.docToActivate.clear();
  d.windowPlacements.clear();
  if (d.reopenDocuments) {
    d.docsToReload = store.ReadWideStringOrEmpty("DocsToReload");
    d.docToActivate = store.ReadWideStringOrEmpty("ReloadDoc_ToActivate");
    for (const std::string& entry : ReadList(store, "DocWndPlacement")) {
      d.windowPlacements.push_back(platform::Utf8ToUtf16(entry));
    }
  }
  d.paths.clear();
  for (const std::string& entry : ReadList(store, "Paths")) d.paths.push_back(platform::Utf8ToUtf16(entry));
  // The three backup bits are handed to the backup record, which is the one that counts from here
  // on; WriteLoadSave gathers them again.
  b.enabled = (l.flags & kLoadSaveFlagBackups) != 0;
  b.separateSubfolders = (l.flags & kLoadSaveFlagBackupSubfolders) != 0;
  b.removeOld = (l.flags & kLoadSaveFlagRemoveOldBackups) != 0;
  b.folder = store.ReadPath("BackupFolder");
  // The record always ends up with a folder, and WriteLoadSave leaves the default one out, so the
  // backups follow the user folder.
  if (b.folder.empty()) b.folder = DefaultBackupFolder();
  ReadIntegers(store, b, kBackupIntegers);
  ReadIntegers(store, l, kLoadSaveIntegers);
  for (size_t i = 0; i < kEbookMarginKeys.size(); ++i) l.ebookMargins[i] = ReadText(store, kEbookMarginKeys[i], "0.5");
  l.ebookFontEmbed = ReadText(store, "EbookFntEmbedEx");
  l.ebookConverterCommand = ReadText(store, "kindlegen_cmdline");
  if (l.ebookConverterCommand.empty()) l.ebookConverterCommand = "\"%1\"";
  l.ebookLastSavedDoc = store.ReadPath("Ebook_LastSavedDoc");
  l.batchConversionFormat = ReadText(store, "BatConv_DestFmt");
  // Saving keeps its own copy of the encoding, which must be taken after the table above has been
  // read.
  SavingOptions().textEncoding = l.textEncoding;
  std::error_code error;
  std::filesystem::create_directories(b.folder, error);  // a folder that cannot be made is reported by the backup
  // The recent lists come last: they are loaded from sections of their own, and every "LoadSave"
  // key has been read by then.
  for (const TRecentListKey& key : kRecentLists) (holder.*key.list).Load(OldLayout() ? key.oldSection : key.section, store);
}

void WriteLoadSave(TSettingsStorage& store, TOptionsHolder& holder) {
  const TLoadSaveOptions& l = LoadSaveOptions();
  const TLoadSaveOptions def;
  const TDispatcherOptions& d = DispatcherOptions();
  const TBackupOptions& b = BackupOptions();
  store.OpenSection("LoadSave");
  // The four bits whose live values are in the dispatcher's and backup records are cleared and set
  // anew from there; the copies in l.flags may be out of date. Another option kept that way needs
  // its bit in this mask too.
  uint32_t flags = l.flags & ~(kLoadSaveFlagBackups | kLoadSaveFlagBackupSubfolders | kLoadSaveFlagRemoveOldBackups | 0x40);
  if (b.enabled) flags |= kLoadSaveFlagBackups;
  if (b.separateSubfolders) flags |= kLoadSaveFlagBackupSubfolders;
  if (b.removeOld) flags |= kLoadSaveFlagRemoveOldBackups;
  if (d.reopenDocuments) flags |= 0x40;
  WriteFlags(store, "Flags", flags);
  if (d.reopenDocuments) {
    store.WriteWideStringIfNotEmpty("DocsToReload", d.docsToReload);
    store.WriteWideStringIfNotEmpty("ReloadDoc_ToActivate", d.docToActivate);
    std::vector<std::string> placements;
    for (const std::u16string& entry : d.windowPlacements) placements.push_back(platform::Utf16ToUtf8(entry));
    WriteList(store, "DocWndPlacement", placements);
  }
  // The position in this list tells which folder an entry is, so default folders stay in it as
  // empty entries: "", "Docs", "" is stored as "||Docs||" and splits into three entries again.
  std::vector<std::string> paths;
  for (size_t i = 0; i < d.paths.size(); ++i) {
    const std::filesystem::path folder(d.paths[i]);
    // A default folder is written empty, so that it follows the user folder.
    const bool isDefault = AddTrailingBackslash(folder) == DefaultPathFolder(static_cast<int>(i));
    paths.push_back(isDefault ? std::string() : platform::Utf16ToUtf8(AbbreviatePath(folder)));
  }
  // When all the folders are defaults the list would hold nothing but separators, so the key is
  // left out.
  if (std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return !p.empty(); })) WriteList(store, "Paths", paths);
  if (b.folder != DefaultBackupFolder()) store.WritePath("BackupFolder", b.folder);
  WriteIntegers(store, b, kBackupIntegers);
  WriteIntegers(store, l, kLoadSaveIntegers);
  for (size_t i = 0; i < kEbookMarginKeys.size(); ++i) WriteText(store, kEbookMarginKeys[i], l.ebookMargins[i], "0.5");
  WriteText(store, "EbookFntEmbedEx", l.ebookFontEmbed);
  store.WriteString("kindlegen_cmdline", l.ebookConverterCommand);
  store.WritePath("Ebook_LastSavedDoc", l.ebookLastSavedDoc);
  WriteText(store, "BatConv_DestFmt", l.batchConversionFormat);
  const uint32_t flagsDOff = GeneralOptions().flagsDOff;
  for (const TRecentListKey& key : kRecentLists) {
    if (!(flagsDOff & key.clearedBy)) (holder.*key.list).Save(key.section, store);
  }
}

// ---- "Print", "Autocorrect", "SaveAsWeb", "ClipLib", "OverusedWords" -------------------------

const std::vector<std::string> kDefaultAutocorrectExtensions{
    "avi", "bmp", "cod", "css",  "dat", "dll", "doc", "docx", "emf", "exe", "gif", "htm",
    "html", "ini", "jpeg", "jpg", "js", "lnk", "log", "mp3", "mpeg", "mpg", "pdf", "php",
    "png", "rtf", "tmp", "txt", "wav", "wmf", "wmv", "wri", "xls", "xml", "zip"};

void ReadOtherSections(TSettingsStorage& store) {
  TPrintOptions& p = PrintOptions();
  store.OpenSection("Print");
  p.flags = store.ReadInteger("Flags", 5);
  p.duplexInfo = ReadText(store, "PrnDuplexInfoEx");
  // The least size of 4 keeps the rounding below from giving 0: 30 becomes 30 / 4 * 4 = 28, 70
  // becomes 64, and the default kMaxInt is passed over unchanged.
  p.bookletSize = store.ReadIntegerInRange("BookletSize", 4, kMaxInt, kMaxInt);
  // Booklets are made of sheets of four pages.
  if (p.bookletSize != kMaxInt) p.bookletSize = p.bookletSize > 64 ? 64 : p.bookletSize / 4 * 4;

  TAutocorrectSectionOptions& a = AutocorrectSectionOptions();
  store.OpenSection("Autocorrect");
  a.flags = store.ReadIntegerInRange("Flags", 0, 0xFFFF, 0x1BFF);
  // The key is read once with a mark as its fallback to find out whether it exists, and then as a
  // list. A stored empty list thus stays empty, and only a missing key gives the default
  // extensions.
  a.fileExtensions = store.ReadString("FileExts", "\x01").starts_with('\x01') ? kDefaultAutocorrectExtensions
                                                                              : ReadList(store, "FileExts");

  TSaveAsWebOptions& w = SaveAsWebOptions();
  store.OpenSection("SaveAsWeb");
  w.separateFolder = store.ReadBool("SepFldr", true);
  // The default has its top bit set, so 0 remains a colour that can be stored. It goes through
  // int32_t because the store holds signed integers, and the writer has to compare with the same
  // cast value.
  w.backgroundColor = store.ReadInteger("BkClr", static_cast<int32_t>(0x80000000));
  w.backgroundImage = store.ReadPath("BkImg");

  TClipLibraryOptions& c = ClipLibraryOptions();
  store.OpenSection("ClipLib");
  c.flags = store.ReadInteger("Flags", 3);
  c.recentClip = store.ReadPath("RecentClip");
  c.textClipFolder = ReadText(store, "AddTextClip_RecentFolder");
  c.graphicClipFolder = ReadText(store, "AddGraphicClip_RecentFolder", "Images");

  TOverusedWordsOptions& o = OverusedWordsOptions();
  store.OpenSection("OverusedWords");
  o.flags = store.ReadInteger("Flags", 91);
  o.minDistance = store.ReadIntegerInRange("MinDistance", 1, 500, 15);
  o.sentenceSize = store.ReadIntegerInRange("SentSize", 2, 500, 25);
  o.customData = OldLayout() ? ReadLongValue(store, "OverusedWords", "OverusedWords\\LangCustomData")
                             : ReadLongValue(store, "OverusedWords", "CustomData");
}

void WritePrint(TSettingsStorage& store) {
  const TPrintOptions& p = PrintOptions();
  store.OpenSection("Print");
  store.WriteInteger("Flags", p.flags);
  WriteText(store, "PrnDuplexInfoEx", p.duplexInfo);
  store.WriteIntegerIfNotDefault("BookletSize", p.bookletSize, kMaxInt);
}

void WriteAutocorrect(TSettingsStorage& store) {
  const TAutocorrectSectionOptions& a = AutocorrectSectionOptions();
  store.OpenSection("Autocorrect");
  store.WriteInteger("Flags", a.flags);
  // Emptying the list stores empty text, which the reader keeps apart from a missing key.
  if (a.fileExtensions != kDefaultAutocorrectExtensions) store.WriteString("FileExts", JoinList(a.fileExtensions));
}

void WriteWebAndClips(TSettingsStorage& store) {
  const TSaveAsWebOptions& w = SaveAsWebOptions();
  store.OpenSection("SaveAsWeb");
  if (!w.separateFolder) store.WriteBool("SepFldr", false);
  store.WriteIntegerIfNotDefault("BkClr", w.backgroundColor, static_cast<int32_t>(0x80000000));
  store.WritePath("BkImg", w.backgroundImage);

  const TClipLibraryOptions& c = ClipLibraryOptions();
  store.OpenSection("ClipLib");
  store.WriteInteger("Flags", c.flags);
  store.WritePath("RecentClip", c.recentClip);
  WriteText(store, "AddTextClip_RecentFolder", c.textClipFolder);
  WriteText(store, "AddGraphicClip_RecentFolder", c.graphicClipFolder, "Images");
}

void WriteOverusedWords(TSettingsStorage& store) {
  const TOverusedWordsOptions& o = OverusedWordsOptions();
  store.OpenSection("OverusedWords");
  store.WriteInteger("Flags", o.flags);
  store.WriteIntegerIfNotDefault("MinDistance", o.minDistance, 15);
  store.WriteIntegerIfNotDefault("SentSize", o.sentenceSize, 25);
  // The text is asked for afresh and not taken from the record's customData, which holds what was
  // read at the start.
  store.WriteStringIfNotEmpty("CustomData", OverusedWordsCustomData());
}

// A section that a writer starts to use needs an entry here, or IsOwnOptionSection will not claim
// it. The list also covers sections written by other objects, such as "LangHistory" and
// "DateTime". Names are compared exactly, capitals included.
constexpr std::string_view kOwnSections[] = {
    "General", "DefDocTemplates", "Envelopes", "MainWnd", "NewDocParams", "Preview", "FindReplace", "View", "Edit",
    "LoadSave", "Print", "LangHistory", "ColorScheme", "Autocorrect", "SaveAsWeb", "ClipLib", "DateTime", "OverusedWords",
    "DocPaths", "PicPaths", "RecentDocs", "InsertDocs", "InsertPics",
    // The old layout's, written in the current one.
    "Internal", "Internal\\Envelopes", "Internal\\FindReplace", "OpenDoc_Files", "InsertPicture_Folders",
    "InsertDoc_Files", "InsertPicture_Files", "OverusedWords\\LangCustomData"};

}  // namespace

// ReadGeneral has to stay first, because ReadDefDocTemplates, ReadNewDocParams and ReadView use
// what it sets. The order of the others can matter too when a reader starts to use another
// section's record.
void ReadOptionSections(TSettingsStorage& store, TOptionsHolder& holder) {
  ReadGeneral(store, holder);
  ReadDefDocTemplates(store);
  ReadEnvelopes(store);
  ReadMainWindow(store);
  ReadNewDocParams(store);
  ReadPreview(store);
  ReadFindReplace(store);
  ReadView(store);
  ReadEdit(store);
  ReadLoadSave(store, holder);
  ReadOtherSections(store);
  ReadColorSchemeSection(store);
  DateTimeFormatInfo().Load(store);
  // Comes last, when all the records above have been filled.
  ApplyOptionRecords();
}

// A new section needs its writer here and its reader in ReadOptionSections. WriteEdit also changes
// its record on the way, taking over the caret's present values.
void WriteOptionSections(TSettingsStorage& store, TOptionsHolder& holder) {
  WriteGeneral(store, holder);
  WriteDefDocTemplates(store);
  WriteEnvelopes(store);
  WriteMainWindow(store);
  WriteNewDocParams(store);
  WritePreview(store);
  WriteFindReplace(store);
  WriteView(store);
  WriteEdit(store);
  WriteLoadSave(store, holder);
  WritePrint(store);
  LangManager().SaveHistory(store);
  WriteColorSchemeSection(store);
  WriteAutocorrect(store);
  WriteWebAndClips(store);
  DateTimeFormatInfo().Save(store);
  WriteOverusedWords(store);
}

bool IsOwnOptionSection(std::string_view section) {
  // The date formats write the languages in use anew, numbered from 0.
  if (IsDateTimeLanguageSection(section)) return true;
  return std::find(std::begin(kOwnSections), std::end(kOwnSections), section) != std::end(kOwnSections);
}

platform::TScreenRect PlaceMainWindow(const platform::TScreenRect& stored, const platform::TScreenRect& screen,
                                      const std::vector<platform::TScreenRect>& monitors) {
  // The window is shrunk by 100 on each side, and what is left must overlap a monitor, so that a
  // usable part of it can be seen. On a single monitor 1920 wide a window at left 1800 stays,
  // since 1900 is less than 1920, while one at left 1900 is moved, since 2000 is not.
  const int left = stored.left + 100, top = stored.top + 100;
  const int right = stored.left + stored.width - 100, bottom = stored.top + stored.height - 100;
  // The comparisons are strict, so merely touching a monitor's edge does not count. An empty
  // monitor list meets nothing and leads to the default place.
  const bool meets = std::any_of(monitors.begin(), monitors.end(), [&](const platform::TScreenRect& m) {
    return left < m.left + m.width && right > m.left && top < m.top + m.height && bottom > m.top;
  });
  if (meets) return stored;
  // The same sixths as the fallbacks in ReadMainWindow; the stored size is given up along with the
  // position.
  const int x = screen.width / 6, y = screen.height / 6;
  return {x, y, 4 * x, 4 * y};
}
