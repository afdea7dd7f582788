/*
 * Reads the numbering part in two steps: abstract definitions become source lists of the load,
 * then each numbered instance becomes a list of the document, copied from its definition and
 * changed by its own overrides. Paragraphs later find an instance by its file number. Links to
 * styles are kept aside in context maps keyed by the list's address, so an instance needs its own
 * copy of its definition's entries.
 */
#include "formats/docx/DocxNumbering.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/Xml.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "formats/docx/DocxFormatting.h"
#include "formats/docx/DocxKeywords.h"
#include "formats/docx/DocxPackage.h"
#include "formats/docx/DocxPictureReader.h"
#include "formats/docx/DocxValueNames.h"

namespace {

// "%1." for level index 2 gives code 0 and a full stop; a placeholder of a deeper level than
// the level itself names the level's own number.
std::u16string LevelNumberText(std::u16string_view text, int index) {
  std::u16string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign without a digit from 1 to 9 after it is copied as text. Just one digit
    // belongs to the placeholder, so "%10" is level 1 followed by a 0.
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
      // Levels count from 1 in the file and from 0 here: at level index 1, "%1.%2" becomes code 0,
      // a full stop and code 1, while "%3" is held down to code 1.
      result.push_back(static_cast<char16_t>(std::min(index, text[i + 1] - u'1')));
      ++i;
      continue;
    }
    result.push_back(text[i]);
  }
  return result;
}

TDocxValue WVal(const TXML* node) { return DocxValue(DocxAttribute(node, "w:val")); }

// The "w:numPicBullet" of that id: its VML picture, taken from inside the package only (a linked
// bullet would leave a field in the text).
void ReadPictureBullet(TDocxReadContext& context, TListLevel& level, const TXML* lvlPicBulletId) {
  std::u16string id;
  if (!lvlPicBulletId->GetWAttributeW("val", id)) return;
  // A child that isn't found comes back as the empty node, so the lookups can be chained and a gap
  // shows up as the missing image id below.
  const TXML* bullet = context.NumberingPart.root->FindChildByAttribute("w:numPicBullet", "w:numPicBulletId", id);
  const TXML* pict = bullet->FindChild("w:pict");
  std::u16string imageId;
  const TXML* image = pict->FindChildEither("v:shape", "v:rect")->FindChild("v:imagedata");
  if (!image->GetAttributeW("r:id", imageId) || FindRelationship(context, imageId).entry.empty()) return;
  // If no picture can be read, the level keeps its number text as its sole marker.
  if (TShape* shape = ReadVmlPicture(context, pict)) level.pictureBullet = shape->Handle();
}

void ReadAbstractList(TDocxReadContext& context, const TXML* node) {
  std::unique_ptr<TAutoList> list = CreateAutoList();
  // For a source list the file number is the abstract id; for a document list it is the "w:numId".
  list->fileNumber = DocxIntAttribute(node, "w:abstractNumId", 0);
  if (DocxAttribute(node->FindChild("w:multiLevelType"), "w:val") == "singleLevel") list->flags |= TAutoList::kSingleLevelFlag;
  for (const TXML* child : node->Children()) {
    if (child->tag == "w:lvl") ReadDocxListLevel(context, *list, child);
    // The address stays valid as a key after the move below, which hands over the pointer and
    // leaves the list where it is.
    if (child->tag == "w:numStyleLink") context.ListStyleLinks[list.get()] = DocxAttribute(child, "w:val");
  }
  context.Load.SourceLists.push_back(std::move(list));
}

void ReadList(TDocxReadContext& context, const TXML* node) {
  std::unique_ptr<TAutoList> list = CreateAutoList();
  const int32_t abstractId = DocxIntAttribute(node->FindChild("w:abstractNumId"), "w:val", -1);
  const auto& sources = context.Load.SourceLists;
  // Stops before entry 0, the placeholder ReadDocxNumbering puts there, whose file number could
  // otherwise match by chance. An instance without a definition keeps its initial levels but is
  // still added, so references to it resolve.
  for (size_t i = sources.size(); i-- > 1;) {
    if (sources[i]->fileNumber != abstractId) continue;
    list->AssignFormat(*sources[i]);
    if (const auto link = context.ListStyleLinks.find(sources[i].get()); link != context.ListStyleLinks.end())
      context.ListStyleLinks[list.get()] = link->second;
    if (const auto links = context.LevelStyleLinks.find(sources[i].get()); links != context.LevelStyleLinks.end())
      context.LevelStyleLinks[list.get()] = links->second;
    break;
  }
  // Set after AssignFormat so that the list ends with its instance number, whatever the copy
  // brought along.
  list->fileNumber = DocxIntAttribute(node, "w:numId", 0);
  for (const TXML* child : node->Children()) {
    if (child->tag != "w:lvlOverride") continue;
    // Changes just what the override names, on top of the copied level; without a "w:lvl" it does
    // nothing.
    ReadDocxListLevel(context, *list, child->FindChild("w:lvl"));
    // A new instance of a list that starts its count again: the restart is the instance's own.
    const TXML* startOverride = child->FindChild("w:startOverride");
    if (startOverride == XmlEmptyNode()) continue;
    // The level comes from the override itself, as it may hold a restart and no "w:lvl".
    const int level = std::clamp(DocxIntAttribute(child, "w:ilvl", 0), 0, kListLevelCount - 1);
    TListLevel& overridden = list->levels[static_cast<size_t>(level)];
    // Applied after the level was read, so it wins over a "w:start" in the same override.
    overridden.startNumber = DocxIntAttribute(startOverride, "w:val", overridden.startNumber);
  }
  context.Doc.AutoLists().push_back(std::move(list));
}

}  // namespace

// Serves definitions and overrides alike: settings without an element keep their value, which is
// the default in the first case and the definition's in the second.
void ReadDocxListLevel(TDocxReadContext& context, TAutoList& list, const TXML* lvl) {
  if (lvl == XmlEmptyNode()) return;
  const int index = std::clamp(DocxIntAttribute(lvl, "w:ilvl", 0), 0, kListLevelCount - 1);
  TListLevel& level = list.levels[static_cast<size_t>(index)];
  for (const TXML* child : lvl->Children()) {
    switch (DocxElement(child->tag)) {
      case deStart: level.startNumber = DocxIntAttribute(child, "w:val", level.startNumber); break;
      case deNumFmt: level.numberFormat = DocxListFormat(DocxAttribute(child, "w:val"), level.numberFormat); break;
      case deLvlText: {
        std::u16string text;
        if (child->GetWAttributeW("val", text)) level.numberText = LevelNumberText(text, index);
        break;
      }
      case deLvlJc: {
        const TDocxValue value = WVal(child);
        // Left and all other values give 0.
        level.alignment = value == dvCenter ? 1 : value == dvRight ? 2 : 0;
        break;
      }
      case deSuff: {
        const TDocxValue value = WVal(child);
        // A tab follows the number unless the file says otherwise, also for unknown values.
        level.follower = value == dvNothing ? TListFollower::Nothing : value == dvSpace ? TListFollower::Space : TListFollower::Tab;
        break;
      }
      // Just 0, which means the count never restarts, is kept; a restart after a particular level
      // is treated as the normal restart.
      case deLvlRestart: level.noRestart = DocxAttribute(child, "w:val") == "0" ? 1 : 0; break;
      case deIsLgl: level.legal = DocxOnOff(child) ? 1 : 0; break;
      case deLvlPicBulletId: ReadPictureBullet(context, level, child); break;
      // The level is itself what paragraphs inherit from, so it is stored as written, without
      // filling from a list.
      case dePPr: ReadDocxParProps(context, level.parFormat, child, TInheritList::No); break;
      case deRPr: ReadDocxRunProps(context, level.charProps, child); break;
      // Remembers which level a paragraph style belongs to, by the style's id in the file.
      case dePStyle: context.LevelStyleLinks[&list][DocxAttribute(child, "w:val")] = index; break;
      default: break;
    }
  }
}

void ReadDocxNumbering(TDocxReadContext& context) {
  context.NumberingPart = OpenPartByType(context, "wordprocessingml.numbering+xml", TDocxSpace::Trim);
  // Stays on the numbering part when the function returns.
  context.CurrentPart = context.NumberingPart;
  // Entry 0 of the source lists names no list of the file.
  if (context.Load.SourceLists.empty()) context.Load.SourceLists.push_back(CreateAutoList());
  const TXML* root = context.NumberingPart.root;
  // All definitions come first, because an instance copies its definition at once and would miss
  // one read later.
  for (const TXML* child : root->Children())
    if (child->tag == "w:abstractNum") ReadAbstractList(context, child);
  for (const TXML* child : root->Children())
    if (child->tag == "w:num") ReadList(context, child);
  context.Load.ListsMerged = true;
}
