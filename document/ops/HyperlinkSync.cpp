/*
 * Carries an edit of a hyperlink's shown text over to its address when the two were the same
 * before. HyperlinksShowingAddress picks the links before the edit, and UpdateHyperlinkAddresses
 * takes that list after it, inside an open operation because the changes go through Perform. The
 * address still stored in the link serves as the old text, so no copy of the text is kept between
 * the calls.
 */
#include "document/ops/HyperlinkSync.h"

#include <algorithm>
#include <memory>
#include <string>

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/ops/FieldPropsOperations.h"
#include "document/ops/SubOperation.h"

namespace {

// Reads the start paragraph alone, so the range has to lie within one paragraph. Offsets beyond
// the text are cut to its size.
std::u16string ShownText(TDoc& doc, const TTextRange& range) {
  std::u16string text;
  doc.Par(range.start.paragraph).BuildText(text);
  const auto from = static_cast<size_t>(std::clamp<int32_t>(range.start.character, 0, static_cast<int32_t>(text.size())));
  const auto to = static_cast<size_t>(std::clamp<int32_t>(range.end.character, 0, static_cast<int32_t>(text.size())));
  return text.substr(from, to - std::min(from, to));
}

std::u16string ShownAddress(const THyperlinkTarget& target) {
  return target.bookmark.empty() ? target.address : target.address + u"#" + target.bookmark;
}

}  // namespace

std::vector<TField*> HyperlinksShowingAddress(TDoc& doc, const TTextRange& range) {
  std::vector<TField*> links;
  CollectFields(doc, range, links, kFieldTypeHyperlink, static_cast<uint8_t>(TFieldKind::Field));
  std::erase_if(links, [&](TField* link) {
    const TTextRange shown = FieldRange(doc, *link);
    return shown.start.paragraph != shown.end.paragraph || SameRange(shown, range) ||
           ShownText(doc, shown) != ShownAddress(ParseHyperlinkField(link->text));
  });
  return links;
}

void UpdateHyperlinkAddresses(TDoc& doc, const std::vector<TField*>& links) {
  if (links.empty()) return;
  // The edit may have deleted some of the links, so a pointer is looked up among the document's
  // present range objects before it is used.
  RefreshFieldList(doc);
  const std::vector<TField*>& alive = doc.RangeObjects();
  for (TField* link : links) {
    if (std::find(alive.begin(), alive.end(), link) == alive.end()) continue;
    const THyperlinkTarget old = ParseHyperlinkField(link->text);
    const std::u16string text = ShownText(doc, FieldRange(doc, *link));
    const std::u16string oldAddress = ShownAddress(old);
    if (text == oldAddress) continue;
    THyperlinkTarget target;
    const size_t hash = text.find(u'#');
    // "a.htm#top" gives "a.htm" and "top". Without a "#" the whole text becomes the address and
    // the link loses its former bookmark.
    target.address = text.substr(0, hash);
    if (hash != std::u16string::npos) target.bookmark = text.substr(hash + 1);
    target.screenTip = old.screenTip == oldAddress ? text : old.screenTip;
    Perform(std::make_unique<TChangeFieldPropsOperation>(doc, *link, kFieldTypeHyperlink, BuildHyperlinkField(target)));
  }
}
