#pragma once
// Laid-out lines, boxes and pages as text, for golden tests and the converter's layout report. A
// paragraph's lines: per line its content offset and length, first character and count,
// positions (layout units), metrics, height, top and flags.

#include <string>
#include <vector>

struct TBox;
class TDoc;
struct TLine;
struct TPage;
class TPar;

std::string DumpLine(const TLine& line);
std::string DumpParLines(TPar& par);
// The characters each line covers, marks as ¶ and other codes below U+0020 as <n>.
std::vector<std::string> LineTexts(TPar& par);
// A layout box and its tree: kind, flags, story, rectangle and insets (twips), then its lines
// (paragraph, characters, top, height, flags) and its children, indented.
std::string DumpBox(const TBox& box, int depth = 0);
// A page: index, section, header and footer shown, note counters and pending notes, then its tree.
std::string DumpPage(const TPage& page);
std::string DumpPages(const TDoc& doc);
