/*
 * Writes the lists a document uses as numbering markup. WriteDocxNumbering walks usedLists three
 * times in the same reverse order: picture bullets, then an abstract list with its levels through
 * WriteLevel, then a numbering instance. The bullets come first because the levels refer to them
 * by the ids handed out in that pass. A list whose handle no longer resolves is passed over in all
 * three passes, so no instance points at an abstract list that was not written.
 */
#include "formats/docx/DocxNumberingWriter.h"

#include <array>
#include <map>
#include <string>

#include "base/DocxNames.h"
#include "base/StyleSheet.h"
#include "base/Xml.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "formats/WriterFrame.h"
#include "formats/docx/DocxPictureWriter.h"
#include "formats/docx/DocxPropsWriter.h"
#include "formats/docx/DocxValueNames.h"
#include "platform/Utf.h"

namespace {

// Placeholder codes 0..8 stand for the numbers of levels 1..9.
constexpr char16_t kLastPlaceholder = 8;

// A code c from 0 to 8 becomes a percent sign and the digit c + 1, so the codes 0 and 1 with a dot
// between them come out as "%1.%2". Other characters are copied.
std::u16string LevelText(std::u16string_view text) {
  std::u16string written;
  for (const char16_t c : text) {
    if (c <= kLastPlaceholder) {
      written.push_back(u'%');
      written.push_back(static_cast<char16_t>(u'1' + c));
    } else {
      written.push_back(c);
    }
  }
  return written;
}

// The style a list level is linked to: the first style naming the list at that level; -1 for none.
int LinkedStyle(const TStyleList& styles, THandle list, int level) {
  for (int i = 0; i < styles.Count(); ++i) {
    const TParFormat& format = styles[i].ParFormat;
    if (GetParProp(format, ppList) == static_cast<int32_t>(list) && GetParProp(format, ppListLevel) == level) return i;
  }
  return -1;
}

TAutoList* ListOf(THandle handle) { return AutoListHandles().Find(handle); }

void WriteLevel(TDocxWriteContext& context, TXML* abstractNum, const TAutoList& list, int index,
                const std::map<int, int32_t>& pictureIds) {
  static constexpr std::array<std::string_view, 3> kAlignments = {"left", "center", "right"};
  static constexpr std::array<std::string_view, 3> kFollowers = {"tab", "space", "nothing"};
  const TListLevel& level = list.levels[static_cast<size_t>(index)];
  TXML* lvl = abstractNum->AddWChild("lvl");
  lvl->AddWAttributeInt("ilvl", index);
  AddDocxValue(lvl, "start", level.startNumber);
  if (const std::string_view format = DocxListFormatName(level.numberFormat); !format.empty())
    AddDocxValue(lvl, "numFmt", format);
  if (const auto picture = pictureIds.find(index); picture != pictureIds.end())
    AddDocxValue(lvl, "lvlPicBulletId", picture->second);
  WriteDocxRunProps(context, level.charProps, lvl);
  WriteDocxParProps(context, level.parFormat, lvl, -1);
  // Alignment and follower index the name tables, so a value past the end is held to the last
  // name: an alignment of 7 is written as "right".
  AddDocxValue(lvl, "lvlJc", kAlignments[std::min<size_t>(level.alignment, kAlignments.size() - 1)]);
  lvl->AddWChild("lvlText")->AddWValW(LevelText(level.numberText));
  AddDocxValue(lvl, "suff", kFollowers[std::min<size_t>(static_cast<size_t>(level.follower), kFollowers.size() - 1)]);
  // A restart value of 0 keeps the level counting on after a higher level advances; without the
  // element a level starts again.
  if (level.noRestart != 0) AddDocxValue(lvl, "lvlRestart", 0);
  if (level.legal != 0) lvl->AddWChild("isLgl");
  // Style 0 is a valid link, so only the -1 of "none" is left out.
  if (const int style = LinkedStyle(context.Doc.Styles(), list.Handle(), index); style >= 0)
    AddDocxValue(lvl, "pStyle", context.StyleId(style));
}

}  // namespace

void WriteDocxNumbering(TDocxWriteContext& context) {
  const auto& usedLists = context.Write.usedLists;
  if (usedLists.empty()) return;
  TXML* root = context.AddPart("w:numbering", u"word/numbering.xml", OpenXmlContentType("numbering"), false);
  context.AddRelationship(context.MainPart, RelationshipUri("/numbering"), u"numbering.xml", false);

  // Picture bullets first, each level remembering its bullet's id.
  std::map<THandle, std::map<int, int32_t>> pictureIds;
  int32_t pictureCounter = 0;
  TDocxPictureWriter pictures(context);
  for (auto it = usedLists.rbegin(); it != usedLists.rend(); ++it) {
    const TAutoList* list = ListOf(it->first);
    if (list == nullptr) continue;
    for (int index = 0; index < list->UsedLevelCount(); ++index) {
      const THandle picture = list->levels[static_cast<size_t>(index)].pictureBullet;
      // A level without a bullet handle, or with one whose shape is gone, gets no id, and
      // WriteLevel then writes no lvlPicBulletId for it.
      TShape* shape = picture == kNoHandle ? nullptr : ShapeHandles().Find(picture);
      if (shape == nullptr) continue;
      TXML* bullet = root->AddWChild("numPicBullet");
      bullet->AddWAttributeInt("numPicBulletId", pictureCounter);
      pictures.WriteVmlBullet(*shape, root, bullet);
      // The counter runs on across lists, which keeps the ids unique in the part: if one list has
      // bullets on levels 0 and 2, they get 0 and 1, and the next list starts at 2.
      pictureIds[it->first][index] = pictureCounter++;
    }
  }
  for (auto it = usedLists.rbegin(); it != usedLists.rend(); ++it) {
    const TAutoList* list = ListOf(it->first);
    if (list == nullptr) continue;
    TXML* abstractNum = root->AddWChild("abstractNum");
    abstractNum->AddWAttributeInt("abstractNumId", it->second);
    AddDocxValue(abstractNum, "multiLevelType", list->IsSingleLevel() ? "singleLevel" : "multilevel");
    // For a list without picture bullets the lookup creates an empty map, which WriteLevel reads
    // as no bullet on any level.
    for (int index = 0; index < list->UsedLevelCount(); ++index)
      WriteLevel(context, abstractNum, *list, index, pictureIds[it->first]);
  }
  for (auto it = usedLists.rbegin(); it != usedLists.rend(); ++it) {
    if (ListOf(it->first) == nullptr) continue;
    // The format wants the instances behind the abstract lists, hence a pass of their own. Each
    // list has one instance, so both can carry the same number.
    TXML* num = root->AddWChild("num");
    num->AddWAttributeInt("numId", it->second);
    AddDocxValue(num, "abstractNumId", it->second);
  }
}
