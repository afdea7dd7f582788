/*
 * Turns a document into text that a test can compare, in a short form for the paragraphs and a
 * long form for the model. In the long form an object gets its number at the first mention by a
 * paragraph, section, range or style, and joins a list of its kind that a later loop prints. The
 * order of those loops matters: a list may be finished only after the last part that can still add
 * to it. Both forms normalise the paragraphs on the way, so they change the document and take it
 * by non-const reference.
 */
#pragma once
// A document as golden text for tests: one line per paragraph with its story, its normalised
// content (tokens as <tag:value>, <mark> for the paragraph mark) and the paragraph attributes
// that differ from the default format. Also the whole model: paragraphs with the objects their
// tokens carry named by their order in the document (handles differ from document to document),
// then the table rows, sections, range objects, styles, lists and shapes.

#include <algorithm>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "platform/Utf.h"
#include "tests/support/ContentBuilder.h"

// Walks the properties by number and writes those whose value is not the default's. The first
// opens the brace and later ones are joined by commas: if properties 3 and 7 differ with the
// values 720 and 1, the result is " {3=720,7=1}". A format equal to the default gives an empty
// string, without braces.
inline std::string DescribeParFormat(const TParFormat& format) {
  std::string out;
  const TParFormat& base = DefaultParFormat();
  for (int n = 0; n < kParPropCount; ++n) {
    if (GetParProp(format, n) == GetParProp(base, n)) continue;
    out += (out.empty() ? " {" : ",") + std::to_string(n) + "=" + std::to_string(GetParProp(format, n));
  }
  return out.empty() ? out : out + "}";
}

// Normalises every paragraph (the canonical form makes equal states print alike).
inline std::string DumpDocument(TDoc& doc) {
  // A paragraph in a list prints the raw value of its list property here, because
  // DescribeParFormat knows no object names. To compare two documents that hold lists, use
  // DumpDocumentModel, which replaces that value by a name.
  std::string out;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TPar& par = doc.Par(i);
    par.Normalize();
    out += std::to_string(static_cast<int>(doc.StoryOfPar(i))) + "|" + DescribeContent(par.Content()) +
           DescribeParFormat(par.Format()) + "\n";
  }
  return out;
}

// ---- The whole model: two documents that dump alike hold the same model as far as files carry it.

class TModelDump {
 public:
  // Keeps a reference to the document, which must outlive the dumper.
  explicit TModelDump(TDoc& doc) : m_doc(doc) {}

  // Writes the paragraphs first, since their tokens and list attributes fill the object lists that
  // the loops below print. Moving a loop can renumber objects or drop those that a later part
  // would have added.
  std::string Dump() {
    std::string pars;
    for (int32_t i = 0; i < m_doc.ParCount(); ++i) {
      TPar& par = m_doc.Par(i);
      par.Normalize();
      pars += std::to_string(static_cast<int>(m_doc.StoryOfPar(i))) + "|" + Content(par.Content()) +
              Format(par.Format()) + "\n";
    }
    std::string out = pars;
    // Rows are named by tokens in the paragraph content, and writing a row names nothing further,
    // so this list is complete here.
    for (size_t n = 0; n < m_rows.size(); ++n) out += "row " + std::to_string(n) + Row(*m_rows[n]) + "\n";
    m_doc.UpdateSectionRanges();
    // Sections come before the ranges because their header links are fields: one that no paragraph
    // mentioned gets its number here and its own line in the next loop.
    for (const TSection* section : m_doc.Sections()) out += "section " + Name(section->Handle()) + Section(*section) + "\n";
    // The size is read again on every pass because Range may append a partner while the loop runs.
    // The loop still ends, since a field joins the list once. It also has to run before the
    // shapes, because an anchor can add the shape it holds.
    for (size_t n = 0; n < m_fields.size(); ++n) out += "range " + std::to_string(n) + Range(*m_fields[n]) + "\n";
    // Styles go before the lists: a list used by a style alone is first named here and would
    // otherwise have no line of its own.
    for (int i = 0; i < m_doc.Styles().Count(); ++i) out += "style " + Style(m_doc.Styles()[i]) + "\n";
    for (size_t n = 0; n < m_lists.size(); ++n) out += "list " + std::to_string(n) + List(*m_lists[n]) + "\n";
    for (size_t n = 0; n < m_shapes.size(); ++n) out += "shape " + std::to_string(n) + Shape(*m_shapes[n]) + "\n";
    return out;
  }

 private:
  // Returns the object's position in the list, adding it at the end when it is new. With two
  // objects already listed, a third gets "2", and so does any later mention of it. Entries are
  // never removed or moved, so a number once printed stays valid.
  template <typename T>
  static std::string IndexOf(std::vector<T*>& list, T* object) {
    if (object == nullptr) return "?";
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end()) it = list.insert(list.end(), object);
    return std::to_string(it - list.begin());
  }

  // The object a token or attribute names, by its kind's letter and order of appearance.
  std::string Name(THandle handle) {
    // No handle prints as "-", while a handle that no table knows ends as "?", so a missing link
    // and an unresolved one can be told apart.
    if (handle == kNoHandle) return "-";
    if (TField* field = FieldHandles().Lookup(handle)) return "F" + IndexOf(m_fields, field);
    if (TTableRow* row = TableRowHandles().Lookup(handle)) return "R" + IndexOf(m_rows, row);
    if (TShape* shape = ShapeHandles().Lookup(handle)) return "P" + IndexOf(m_shapes, shape);
    if (TAutoList* list = AutoListHandles().Lookup(handle)) return "L" + IndexOf(m_lists, list);
    if (TSection* section = SectionHandles().Lookup(handle)) {
      // Sections are numbered by their place in the document's own list, so they need no list here
      // and their numbers do not depend on the order of mention.
      const auto& sections = m_doc.Sections();
      return "S" + std::to_string(std::find(sections.begin(), sections.end(), section) - sections.begin());
    }
    return "?";
  }

  // Fonts by name and objects by their order, so that two documents compare.
  std::string Content(const TMemory& content) {
    return DescribeContent(content, [this](const TContentToken& token) {
      if (token.tag == cpFont) return "<0:" + FontName(token.value) + ">";
      // Tags from ttSectionBreak upwards hold a handle in their value, except ttCellEnd, whose
      // value is printed as a plain number below.
      if (token.tag >= ttSectionBreak && token.tag != ttCellEnd) {
        return "<" + std::to_string(token.tag) + ":" + Name(static_cast<THandle>(token.value)) + ">";
      }
      return "<" + std::to_string(token.tag) + ":" + std::to_string(token.value) + ">";
    });
  }

  // Checks the kind of the handle before asking the font manager for it. A value that is no font
  // handle, or one without a font, prints as its number.
  static std::string FontName(int32_t handle) {
    const TRegFont* font = HasHandleKind(static_cast<THandle>(handle), THandleKind::Font) ? TFontManager::FontOfHandle(static_cast<THandle>(handle)) : nullptr;
    return font == nullptr ? std::to_string(handle) : platform::Utf16ToUtf8(font->Name);
  }

  std::string Format(const TParFormat& format) {
    // Works on a copy in which the list property is set back to the default, so that
    // DescribeParFormat leaves out the raw handle; the list is then added by name, as in " list
    // L0". The values 0 and kUnsetProp name no list and are left as they are.
    TParFormat named = format;
    const int32_t list = GetParProp(format, ppList);
    const bool hasList = list != 0 && list != kUnsetProp;
    if (hasList) SetParProp(named, ppList, GetParProp(DefaultParFormat(), ppList));
    std::string out = DescribeParFormat(named);
    if (hasList) out += " list " + Name(static_cast<THandle>(list));
    return out;
  }

  static std::string Border(const TBorder& border) {
    return std::to_string(border.width) + "/" + std::to_string(border.style) + "/" + std::to_string(border.color);
  }

  // Writes the row's own settings and then one bracket for each cell in use. The two merge flags
  // stand side by side, so a cell that starts a merge and is not itself merged shows "m10".
  static std::string Row(const TTableRow& row) {
    const TRowFormat& f = row.format;
    std::string out = " align " + std::to_string(f.alignment) + " left " + std::to_string(f.leftEdge) + " height " +
                      std::to_string(f.height) + " width " + std::to_string(f.preferredWidth) + " pad";
    for (int32_t p : f.paddings) out += " " + std::to_string(p);
    out += " shading " + std::to_string(f.shading) + " keep " + std::to_string(f.keepTogether) + " header " +
           std::to_string(f.headerRow) + " cells";
    // The clamp keeps the index inside the cell array even if the count is negative or too large;
    // a negative count prints no cells.
    for (int32_t c = 0; c < std::clamp(f.cellCount, 0, kMaxTableCells); ++c) {
      const TCellFormat& cell = f.cells[static_cast<size_t>(c)];
      out += " [" + std::to_string(cell.rightBoundary) + " v" + std::to_string(cell.verticalAlignment) + " m" +
             std::to_string(cell.mergeStart) + std::to_string(cell.merged) + " r" + std::to_string(cell.relativeWidth) +
             " s" + std::to_string(cell.shading);
      // The first padding stands for all of them: when it is unset the cell's paddings are left
      // out, otherwise they are all printed.
      if (cell.paddings[0] != kUnsetProp)
        for (int32_t p : cell.paddings) out += " " + std::to_string(p);
      // Style 0 and kBorderStyleNone are both skipped, so the two ways to have no border print
      // alike.
      for (const TCellBorder& border : cell.borders)
        if (border.border.style != 0 && border.border.style != kBorderStyleNone) out += " b" + Border(border.border);
      out += "]";
    }
    return out;
  }

  std::string Section(const TSection& s) {
    const TPageSettings& p = s.pageSettings;
    std::string out = " page " + std::to_string(p.pageWidth) + "x" + std::to_string(p.pageHeight) + " o" +
                      std::to_string(p.orientation) + " margins " + std::to_string(p.marginLeft) + " " +
                      std::to_string(p.marginRight) + " " + std::to_string(p.marginTop) + " " +
                      std::to_string(p.marginBottom) + " hf " + std::to_string(p.headerDistance) + " " +
                      std::to_string(p.footerDistance) + " mirror " + std::to_string(p.mirrorMargins) + " facing " +
                      std::to_string(p.facingPages) + " title " + std::to_string(p.differentFirstPage);
    // Where endnotes gather at the end of the document the flag is not written.
    if (s.endnotes.placement != 3) out += " endnhere " + std::to_string(p.endnotesNotHere == 0);
    // The width and gap of the single columns follow only where the columns are not equal;
    // otherwise the count and the common gap describe them.
    out += " break " + std::to_string(static_cast<int>(s.format.breakType)) + " cols " +
           std::to_string(s.format.columnCount) + " gap " + std::to_string(s.format.columnGap) + " line " +
           std::to_string(s.format.lineBetween);
    if (!s.format.equalWidth)
      for (const TColumnFormat& column : s.format.columns)
        out += " [" + std::to_string(column.width) + " " + std::to_string(column.spaceAfter) + "]";
    out += " pgn " + std::to_string(s.pageNumberFormat) + " " + std::to_string(s.pageNumberStart);
    for (const TNoteOptions* notes : {&s.footnotes, &s.endnotes})
      out += " notes " + std::to_string(notes->placement) + " " + std::to_string(notes->numberFormat) + " " +
             std::to_string(notes->startNumber) + " " + std::to_string(notes->restart);
    const TLineNumbering& n = s.lineNumbering;
    // With a count of zero or less the other line numbering values are left out, so differences in
    // them do not show.
    if (n.countBy > 0)
      out += " lines " + std::to_string(n.countBy) + " " + std::to_string(n.start) + " " + std::to_string(n.restart) +
             " " + std::to_string(n.distance);
    // An empty header slot prints "-" instead of being skipped, so a link's position in the line
    // still tells its slot.
    out += " headers";
    for (const TField* link : s.headers) out += " " + (link == nullptr ? std::string("-") : Name(link->Handle()));
    return out;
  }

  // Optional parts are written only when they are set, so a plain range stays short. Naming the
  // partner or the anchored shape may add it to its list, which is why Dump prints the ranges
  // before the shapes.
  std::string Range(const TField& f) {
    std::string out = " kind " + std::to_string(static_cast<int>(f.Kind()));
    if (f.Kind() == TFieldKind::Field) out += " type " + std::to_string(f.FieldType());
    if (!f.text.empty()) out += " \"" + platform::Utf16ToUtf8(f.text) + "\"";
    if (f.flags != 0) out += " flags " + std::to_string(f.flags);
    if (f.IsNotePart()) out += " note " + std::to_string(static_cast<int>(f.noteKind));
    if (f.partner != nullptr) out += " partner " + Name(f.partner->Handle());
    if (f.Kind() == TFieldKind::ShapeAnchor) out += " shape " + Name(f.AnchoredShape());
    return out;
  }

  std::string Style(const TStyle& s) {
    std::string out = "\"" + platform::Utf16ToUtf8(s.Name) + "\" id " + std::to_string(s.BuiltInId) + " base " +
                      std::to_string(s.BaseIndex) + " next " + std::to_string(s.NextIndex) + " chars";
    // Unset properties are skipped, so the line shows what the style itself sets. The font goes by
    // name, since its value is a handle.
    for (int n = 0; n < kCharPropCount; ++n) {
      if (s.CharProps[n] == kUnsetProp) continue;
      out += " " + std::to_string(n) + "=" + (n == cpFont ? FontName(s.CharProps[n]) : std::to_string(s.CharProps[n]));
    }
    out += " pars";
    // The list property is left out of this loop because its value is a handle; it is added by
    // name below.
    for (int n = 0; n < kParPropCount; ++n)
      if (n != ppList && !IsParPropUnset(s.ParFormat, n)) out += " " + std::to_string(n) + "=" + std::to_string(GetParProp(s.ParFormat, n));
    const int32_t list = GetParProp(s.ParFormat, ppList);
    if (list != 0 && list != kUnsetProp) out += " list " + Name(static_cast<THandle>(list));
    return out;
  }

  static std::string List(const TAutoList& list) {
    std::string out = " flags " + std::to_string(list.flags);
    for (int level = 0; level < list.UsedLevelCount(); ++level) {
      const TListLevel& l = list.EffectiveLevel(level);
      out += " [" + std::to_string(l.numberFormat) + " " + std::to_string(l.startNumber) + " ";
      // Characters below 0x20 would be unreadable in the text, so they are written as a percent
      // sign and their code: the character 1 followed by a full stop prints "%1.".
      for (char16_t c : l.numberText) out += c < 0x20 ? "%" + std::to_string(static_cast<int>(c)) : platform::Utf16ToUtf8(std::u16string(1, c));
      out += DescribeParFormat(l.parFormat) + "]";
    }
    return out;
  }

  // The graphic is represented by its kind alone, so two shapes with different picture data but
  // the same kind, size, scale and wrap print alike.
  static std::string Shape(const TShape& shape) {
    const TShapeProps& p = shape.Props();
    return " graphic " + std::to_string(static_cast<int>(shape.Graphic().Kind())) + " size " +
           std::to_string(p.naturalWidth) + "x" + std::to_string(p.naturalHeight) + " scale " +
           std::to_string(p.scaleX) + " " + std::to_string(p.scaleY) + " wrap " + std::to_string(p.wrapKind);
  }

  TDoc& m_doc;
  // These lists hold pointers that they do not own, in order of first mention; the position is the
  // number printed after the kind's letter.
  std::vector<TField*> m_fields;
  std::vector<TTableRow*> m_rows;
  std::vector<TShape*> m_shapes;
  std::vector<TAutoList*> m_lists;
};

// Makes a new dumper for each call, so the numbering starts again at 0 and two results can be
// compared.
inline std::string DumpDocumentModel(TDoc& doc) { return TModelDump(doc).Dump(); }
