/*
 * Sorts command identifiers into categories through constant tables. Each row of kCategories joins
 * a band id and a name to a list of identifiers, and the row's position is the category index that
 * the functions take and return. Lookups by command or by band id scan the rows from the start, so
 * where an identifier stands in several lists the lowest index wins. AddCategoryCommands goes the
 * other way, from a set of categories to their commands with hint texts. Nothing here changes at
 * run time, so the functions share no state that needs an order of calls.
 */
#include "commands/CommandCategories.h"

#include <algorithm>
#include <array>

#include "commands/Command.h"

namespace {

// The digits in an array's name are its category index in kCategories, not its band id. Indexes 7,
// 8, 9 and 31 have empty lists and so no array. An identifier may stand in several arrays: 1311 is
// here and in k14Commands, and CategoryOfCommand(1311) gives 0.
constexpr int32_t k00Commands[] = {
    100, 105, 1000, 1001, 1002, 1006, 1004, 643, 120, 1260, 1270, 125, 15500, 180, 200, 205, 231, 230, 202,
    203, 235, 220, 225, 233, 122, 123, 240, 260, 265, 12310, 290, 280, 300, 305, 320, 325, 140, 170, 160,
    1311, 1312, 360};
constexpr int32_t k01Commands[] = {
    3840, 3860, 3880, 3900, 3340, 3420, 3360, 3380, 3400, 3640, 3641, 3645, 3647, 3646, 3648, 4500, 3820,
    4510, 4511, 5065, 5066, 5067, 5068, 5069, 5070, 3200, 3220, 3280, 3240, 3260, 3300, 3320, 3740, 3760,
    3785, 3780, 3800, 3805, 3810, 8050, 3500, 3745, 3680, 5250, 4040, 3980, 4000, 4020, 4025, 4030, 3920,
    3925, 3930, 3931, 3936, 3935, 3720, 3960, 3940, 6400, 3440, 3445, 3480, 3460, 3485};
constexpr int32_t k02Commands[] = {
    212100, 12060, 212200, 12080, 12260, 12280, 12300, 12120, 12140, 12160, 12161, 12162, 12163, 12164,
    12167, 12165, 12166, 12168, 12169, 12150, 12170, 12171, 704, 705, 702, 12180, 12200, 12380, 12400, 12215,
    12210, 12285, 12360, 12340, 12240, 12220, 12020, 12040, 3510, 3511, 12320, 12000};
// 3510 and 3511 stand in k02Commands too, so their category is 2 and not 3.
constexpr int32_t k03Commands[] = {
    209050, 9060, 9310, 9080, 9081, 9082, 9083, 9320, 9321, 9322, 9120, 9100, 9170, 9140, 9160, 9235, 9240,
    9243, 9246, 9250, 9251, 9255, 9256, 9180, 9200, 9220, 9300, 9270, 9271, 9272, 9273, 9274, 9280, 9285,
    9315, 209150, 9020, 9040, 3510, 3511, 9260, 9000};
constexpr int32_t k04Commands[] = {
    3580, 3000, 3001, 3002, 3003, 3007, 3025, 3026, 3027, 3008, 3009, 3010, 3011, 3012, 3014, 3015, 3016,
    3017, 3018, 3019, 3020, 3021, 3022, 3080, 3081, 3082, 3083, 3540, 3560, 3520, 3620, 3600, 3590, 3595,
    15600, 5050, 5051, 5052, 4540, 4531, 4538, 15900, 4600, 5300, 5303, 5295, 3630, 5000, 15750, 5100};
constexpr int32_t k05Commands[] = {
    206100, 6160, 6172, 6173, 6170, 6171, 6174, 6195, 6196, 703, 6200, 8139, 8140, 8141, 8142, 8100, 8102,
    8101, 8110, 4220, 6000, 8120, 7000, 6071, 6070, 6072, 6500, 7200, 6060, 6065, 6020, 6080, 6081, 6100,
    6140, 701, 8125, 90400, 90000, 90020, 90040, 90060, 90080, 90100, 90105, 90106, 90107, 90108, 90109,
    90110, 90111, 90112, 90113};
constexpr int32_t k06Commands[] = {
    800, 845, 816, 12440, 12445, 870, 875, 850, 860, 863, 864, 600, 880, 890, 1200, 4120, 660, 620, 645, 642,
    644, 641, 640, 647};
constexpr int32_t k10Commands[] = {
    4546, 4547, 4548};
constexpr int32_t k11Commands[] = {
    4541, 4545, 4550, 4555, 4560, 4561, 4565};
constexpr int32_t k12Commands[] = {
    4601, 4620, 4630, 4640, 4645, 4650, 4655};
constexpr int32_t k13Commands[] = {
    5330, 5331, 5332, 5333, 5334, 5335};
constexpr int32_t k14Commands[] = {
    1311, 1312, 1313, 1314, 1315, 1316};
constexpr int32_t k15Commands[] = {
    7400, 7401, 7350, 3570, 3571, 15700, 7340, 7300, 7410};
constexpr int32_t k16Commands[] = {
    9560, 9562, 9564, 9370, 9371, 9380, 9340, 9341, 9535, 9530, 9531, 9532};
constexpr int32_t k17Commands[] = {
    9561, 9563, 9565, 9372, 9373, 9381, 9342, 9343, 9536, 9350, 9351};
constexpr int32_t k18Commands[] = {
    90405, 90401, 90402, 90403, 90406, 90407};
constexpr int32_t k19Commands[] = {
    16000, 15950, 16100, 16170, 16180, 16110, 16111, 15940, 16150, 16156, 16155, 16190, 16112, 16160};
constexpr int32_t k20Commands[] = {
    15000, 15001, 3700, 15045, 15046, 15049, 15047, 15092, 15093, 15090, 15091};
constexpr int32_t k21Commands[] = {
    15110, 15115, 15120};
constexpr int32_t k22Commands[] = {
    5074, 5075, 5080, 5085, 5058, 5063};
constexpr int32_t k23Commands[] = {
    5074, 5076, 5081, 5086, 5057, 5064};
// Just 5059 and 5062 get category 24 from this list; the others stand in k22Commands or
// k23Commands already and keep those indexes.
constexpr int32_t k24Commands[] = {
    5074, 5059, 5080, 5085, 5081, 5086, 5062};
constexpr int32_t k25Commands[] = {
    15640, 15641, 15642, 15643};
constexpr int32_t k26Commands[] = {
    8121, 8122};
constexpr int32_t k27Commands[] = {
    8126, 8133, 8127, 8128};
constexpr int32_t k28Commands[] = {
    15130, 15131, 15132};
// 703 is in k05Commands as well and belongs to category 5; 291 is found here first and gives 29.
constexpr int32_t k29Commands[] = {
    703, 291};
constexpr int32_t k30Commands[] = {
    100000, 100070, 101210, 101120, 101121, 101125, 101122, 101123, 101124, 101220, 640};

// Row order is part of the contract: it fixes the returned indexes, the mask bits of
// AddCategoryCommands and which list wins for a shared identifier. Band ids are independent of it,
// as in the Index row, which has index 13 and band id 28. Toolbar layouts store the band id, so
// keep it when a row moves.
const std::array<TCommandCategory, kCommandCategoryCount> kCategories = {{
    {1, "File", k00Commands},
    {2, "Edit", k01Commands},
    {3, "Font", k02Commands},
    {4, "Paragraph", k03Commands},
    {5, "Insert", k04Commands},
    {6, "View", k05Commands},
    {7, "Tools", k06Commands},
    {8, "Custom 1", {}},
    {9, "Custom 2", {}},
    {10, "Custom 3", {}},
    {11, "Hyperlink\rHistory", k10Commands},
    {12, "Hyperlink", k11Commands},
    {13, "Table of\rContents", k12Commands},
    {28, "Index", k13Commands},
    {14, "Document\rProject", k14Commands},
    {15, "Header &\rFooter", k15Commands},
    {16, "Bulleted List", k16Commands},
    {17, "Numbered List", k17Commands},
    {18, "View Side\rBy Side", k18Commands},
    {19, "Table", k19Commands},
    {20, "Picture", k20Commands},
    {29, "Horizontal\rLine", k21Commands},
    {21, "Footnote", k22Commands},
    {22, "Endnote", k23Commands},
    {23, "Footnote &\rEndnote", k24Commands},
    {24, "Section\rBreak", k25Commands},
    {30, "Spotlight", k26Commands},
    {31, "Split", k27Commands},
    {32, "Drop Cap", k28Commands},
    {25, "Print\rPreview", k29Commands},
    {26, "Help", k30Commands},
    {27, "Document Bar", {}},
}};

}  // namespace

// The span views the static table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const TCommandCategory> CommandCategories() { return kCategories; }

// The first match ends the search, which is what settles shared identifiers. Indexes stop at 31,
// so the narrowing cast loses nothing and no index can equal kNoCategory.
uint8_t CategoryOfCommand(int32_t id) {
  for (size_t i = 0; i < kCategories.size(); ++i) {
    const auto& commands = kCategories[i].commands;
    if (std::find(commands.begin(), commands.end(), id) != commands.end()) return static_cast<uint8_t>(i);
  }
  return kNoCategory;
}

// An index past the table, kNoCategory included, gives an empty string. The replacement works on a
// copy: "Table of\rContents" comes back as "Table of Contents" and the table keeps its line break.
std::string CategoryDisplayName(uint8_t index) {
  if (index >= kCategories.size()) return {};
  std::string name(kCategories[index].name);
  std::replace(name.begin(), name.end(), '\r', ' ');
  return name;
}

// The stored byte is widened for the comparison, so a band id such as 257 matches no row instead
// of wrapping to 1.
uint8_t CategoryIndexOfBandId(int32_t bandId) {
  for (size_t i = 0; i < kCategories.size(); ++i) {
    if (kCategories[i].bandId == bandId) return static_cast<uint8_t>(i);
  }
  return kNoCategory;
}

void AddCategoryCommands(std::vector<TCommandListItem>& list, uint32_t mask) {
  for (size_t i = 0; i < kCategories.size(); ++i) {
    // The highest shift is 31, the last bit of the mask, so a 33rd category would need a wider
    // mask type.
    if ((mask & (1u << i)) == 0) continue;
    for (const int32_t id : kCategories[i].commands) {
      // The scan covers entries the caller passed in as well as those added here. With bits 0 and
      // 14 set, 1311 is added for File and skipped for Document Project.
      const bool listed = std::any_of(list.begin(), list.end(), [id](const TCommandListItem& item) { return item.second == id; });
      // A command without a hint is still added, with an empty text, so callers must expect blank
      // entries.
      if (!listed) list.emplace_back(CommandManager().GetHint(id, kHintEmptyWhenUnknown), id);
    }
  }
}
