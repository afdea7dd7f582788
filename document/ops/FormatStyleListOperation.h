#pragma once
// An edited copy of a document's style sheet on its way into the document, and the
// sub-operation that installs it: it exchanges the document's style list with the edited one and
// re-styles the paragraphs of renamed, deleted and changed styles in one undo step.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/StyleSheet.h"
#include "document/ops/Operation.h"
#include "document/ops/SubOperation.h"

class TAutoList;
class TDoc;

// Bits of TFormatStyleListInfo::Flags.
enum TFormatStyleListFlag : uint8_t {
  fsRedefineStyleToApply = 0x01,  // redefine StyleToApply from the selection afterwards
  fsStyleIndexOnly = 0x02,        // re-styled paragraphs get the new style index, no formats
  fsFullFormats = 0x04,           // paragraphs of changed styles get the whole style, not its changes
};

struct TStyleNameLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const;
};

class TFormatStyleListInfo {
 public:
  // Styles is a copy of the document's list when a document is given, else empty.
  explicit TFormatStyleListInfo(TDoc* doc);
  ~TFormatStyleListInfo();
  TFormatStyleListInfo(TFormatStyleListInfo&&) noexcept;
  TFormatStyleListInfo& operator=(TFormatStyleListInfo&&) noexcept;

  // Notes the style and every style based on it, directly or not, as changed.
  void AddChangedStyle(int index);

  std::unique_ptr<TStyleList> Styles;
  std::set<std::u16string, TStyleNameLess> ChangedNames;
  int32_t StyleToApply = -1;
  uint8_t Flags = 0;
  // Edited copies of the document's lists in the order of its list of lists; empty: none.
  std::vector<std::unique_ptr<TAutoList>> EditedLists;
  // Hot keys the edited styles took from their owners: they lose them only when the operation
  // takes the styles, so a cancelled dialog leaves every key where it was.
  std::vector<std::function<void()>> KeyReleases;
};

class TFormatStyleListOperation : public TSubOperation {
 public:
  // nested: the operation opened for the re-styling; the first run pops it.
  TFormatStyleListOperation(TDoc& doc, std::unique_ptr<TFormatStyleListInfo> info, std::unique_ptr<TOperation> nested);
  ~TFormatStyleListOperation() override;
  void Redo() override;
  void Undo() override;

 private:
  void RestyleParagraphs(const TStyleList& oldStyles);
  // Installs the stored list, keeping the document's one in its place.
  void ExchangeStyleLists();

  std::unique_ptr<TOperation> m_nested;
  bool m_applied = false;
  std::unique_ptr<TFormatStyleListInfo> m_info;
};
