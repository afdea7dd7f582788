#pragma once
// What the command core needs of the parts built above or beside it: the executors and enabled
// tests of the identifier ranges, and the window pieces that hints and dispatch ask about. Each
// part installs its implementation at start-up; until then a range runs nothing and answers
// disabled, and the window pieces answer their defaults.

#include <cstdint>
#include <string>
#include <vector>

#include "base/FormatProps.h"

class TDoc;

// The identifier ranges that have an executor.
enum class TCommandRangeKind : uint8_t {
  File, Edit, View, Paragraph, Font, Table, Window, Help,
  FileVar, EditVar, ViewVar, ParagraphVar, FontVar, TableVar,
};
constexpr int kCommandRangeKindCount = 14;

// The formats that format commands compare against for their checked state.
struct TCheckFormats {
  bool hasDocument = false;
  bool fromFormatBrush = false;
  TCharProps chars{};
  TParFormat paragraph{};
};

// The executor of one identifier range. A plain range answers its own enabled test and writes
// its why-disabled codes through TCommandManager::SetWhyDisabled; the parameterised ranges'
// tests belong to the manager. parameter is null for a plain command.
class TCommandRange {
 public:
  virtual ~TCommandRange() = default;
  virtual bool IsEnabled(int32_t /*id*/) { return false; }
  // A parameterised range runs the identifier (its others are disabled as not built yet).
  virtual bool Runs(int32_t /*id*/) const { return true; }
  virtual void Execute(int32_t id, const void* parameter) = 0;
  // 0 not checked, 1 checked, 2 mixed.
  virtual uint8_t GetCheckState(int32_t /*id*/, const TCheckFormats& /*formats*/) { return 0; }
  // The identifier's checked state reads the selection's formats; the others get none, as
  // working them out over a long selection is costly.
  virtual bool ChecksFormats(int32_t /*id*/) const { return true; }
};

// Installs the executor of a range (null: none again) and returns the previous one.
TCommandRange* SetCommandRange(TCommandRangeKind kind, TCommandRange* range);
TCommandRange* CommandRange(TCommandRangeKind kind);

class TCommandHooks {
 public:
  virtual ~TCommandHooks() = default;
  // Hides the in-place pop-ups of the document window (suggestion and quick-insert lists).
  virtual void HideInPlacePopups() {}
  // The texts of the hot keys bound to the command, first one first: the hot-key manager's.
  virtual std::vector<std::string> HotKeyTexts(int32_t id) const;
  // The browse kind of Previous and Next (0 find ... 12 table): the one Select Browse Object chose.
  virtual uint8_t BrowseKind() const;
  // The style selected in the Control Board's styles page.
  virtual std::string ChosenStyleName() const { return {}; }
  // The document bar's selected documents.
  virtual std::vector<TDoc*> SelectedBarDocuments() const { return {}; }
};

TCommandHooks& CommandHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TCommandHooks* SetCommandHooks(TCommandHooks* hooks);
