#include "document/ops/OutlineLevel.h"

#include <string>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/NoteOperations.h"
#include "document/ops/StyleOperations.h"

namespace {

constexpr int kStyleNormal = 0;

int32_t StyleOutlineLevel(const TStyle& style) {
  TParFormat effective;
  ResolveStyleFormats(style, nullptr, &effective);
  const int32_t level = GetParProp(effective, ppOutlineLevel);
  return level == kUnsetProp || level < 0 || level > kBodyTextLevel ? kBodyTextLevel : level;
}

void ApplyStyleTo(TDoc& doc, int32_t par, int32_t style) {
  TTextRange range;
  SetRangeInPar(range, par, 0, 0);
  ApplyStyle(doc, nullptr, &range, nullptr, nullptr, TApplyFormats::Yes, style);
}

void SetLevelDirectly(TDoc& doc, int32_t par, int32_t level) {
  TTextRange range;
  SetRangeInPar(range, par, 0, 0);
  TParFormat format = AllUnsetParFormat();
  SetParProp(format, ppOutlineLevel, level);
  FormatParagraphs(doc, nullptr, &range, format);
}

// "Heading 1" at level 0 gives "Heading 3" for level 2: the style of the same name with the
// other level's digit, when it has that outline level; -1 when there is none.
int SiblingStyle(const TStyleList& styles, const TStyle& style, int32_t currentLevel, int32_t level) {
  const std::u16string& name = style.DisplayName;
  if (currentLevel >= kBodyTextLevel || name.empty() || name.back() != u'1' + currentLevel) return -1;
  std::u16string sibling = name;
  sibling.back() = static_cast<char16_t>(u'1' + level);
  const int index = styles.IndexOfDisplayName(sibling);
  return index >= 0 && StyleOutlineLevel(styles[index]) == level ? index : -1;
}

}  // namespace

void SetOutlineLevel(TDoc& doc, int32_t par, int32_t level) {
  if (par < 0 || par >= doc.ParCount() || level < 0 || level > kBodyTextLevel) return;
  const TStyleList& styles = doc.Styles();
  const int32_t styleIndex = GetParProp(doc.Par(par).Format(), ppStyle);
  const TStyle* style = styles.IsValidIndex(styleIndex) ? &styles[styleIndex] : nullptr;
  if (level == kBodyTextLevel) {
    if (style && StyleOutlineLevel(*style) < kBodyTextLevel) {
      const int normal = styles.IndexOfBuiltIn(kStyleNormal);
      ApplyStyleTo(doc, par, normal < 0 ? 0 : normal);
    }
    if (OutlineLevelOf(doc, par) != kBodyTextLevel) SetLevelDirectly(doc, par, kBodyTextLevel);
    return;
  }
  if (style && style->IsHeading() && styles.IndexOfBuiltIn(level + 1) < 0) {
    const int32_t heading = EnsureBuiltinStyle(doc, level + 1);
    if (heading >= 0) {
      ApplyStyleTo(doc, par, heading);
      return;
    }
  }
  const int sibling = style ? SiblingStyle(styles, *style, OutlineLevelOf(doc, par), level) : -1;
  if (sibling >= 0) ApplyStyleTo(doc, par, sibling);
  else SetLevelDirectly(doc, par, level);
}
