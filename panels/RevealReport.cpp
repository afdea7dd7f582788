/*
 * Builds the text of the formatting report and the table of objects its links refer to.
 * BuildRevealText fixes the scope and the examined fragment first, then TReportWriter collects the
 * formatting and writes the categories in order as marked-up UTF-8, converted to UTF-16 at the
 * end. Each link carries an action and mostly an object number given out by TRevealLinks, and Find
 * checks such a number against the document before use. The collected lists sit in the document's
 * navigation state, so collecting must come before writing.
 */
#include "panels/RevealReport.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/LangManager.h"
#include "base/StyleSheet.h"
#include "controls/InterfaceColors.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/RevealedFormatting.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "panels/FormatComparison.h"
#include "panels/RevealMarkup.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

using namespace reveal;

namespace {

constexpr int32_t kUnavailableColor = 224;
constexpr int kImageCollapsed = 19;
constexpr int kImageExpanded = 20;
constexpr int kImageRange = 16;
constexpr int kImageRemove = 15;
constexpr int kImageAdopt = 18;
constexpr int kImageDelete = 17;
constexpr int kImageChecker = 14;

// This table and the next three phrase tables are indexed by ScopeIndex(), so their order must
// follow TRevealScope: document, header, footer, selection, caret. A new scope needs an entry in
// each of them.
const char* const kFormattedPhrases[] = {
    "\rThe document is formatted with {1}{2}%d{3}%s{1}%s.", "\rThe active header is formatted with {1}{2}%d{3}%s{1}%s.",
    "\rThe active footer is formatted with {1}{2}%d{3}%s{1}%s.", "\rThe selection is formatted with {1}{2}%d{3}%s{1}%s.",
    "\rThe text at current cursor position is formatted with {1}{2}%d{3}%s{1}%s."};
const char* const kIncludesPhrases[] = {"\rThe document includes:\r", "\rThe active header includes:\r",
                                        "\rThe active footer includes:\r", "\rThe selection includes:\r",
                                        "\rThe text at current cursor position includes:\r"};
const char* const kScopeNames[] = {"the document", "the active header", "the active footer", "the selection",
                                   "the text at current cursor position"};
const char* const kScopeSubjects[] = {"The document", "The active header", "The active footer", "The selection",
                                      "The text at current cursor position"};
// Indexed by the rc constants, which are also the bit numbers in expandedCategories. The last
// three are not written by the loop in Build but nested inside the styles and objects categories.
const char* const kCategoryNames[] = {"Font formatting", "Paragraph formatting", "Styles",
                                      "Language", "Objects and special characters", "Fields",
                                      "Unused styles", "Broken bookmark links"};
// Indexed by the result of ObjectKindOf, 0 to 13. Floating pictures and tables have kinds beyond
// the table because WriteObjects takes them from other lists.
const char* const kObjectNames[] = {"section breaks", "column breaks",  "page breaks",       "line breaks",
                                    "tab characters", "nonbreaking spaces", "nonbreaking hyphens", "long dashes",
                                    "short dashes",   "Em spaces",      "En spaces",         "thin spaces",
                                    "optional hyphens", "inline pictures"};
constexpr int kObjectFloating = 14;
constexpr int kObjectTables = 16;

// The report kind of a special the collector lists (its special-character value or code unit).
int ObjectKindOf(int32_t listed) {
  switch (listed) {
    case 3: return 0;  // section break
    case scColumnBreak: return 1;
    case scPageBreak: return 2;
    case scLineBreak: return 3;
    case scTab: return 4;
    case scNonBreakingSpace: return 5;
    case scNonBreakingHyphen: return 6;
    case 0x2014: return 7;
    case 0x2013: return 8;
    case 0x2003: return 9;
    case 0x2002: return 10;
    case 0x2005: return 11;
    case scOptionalHyphen: return 12;
    case 10: return 13;  // inline picture
    default: return -1;
  }
}

std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

uint32_t ShadedWindowColor(const TRevealServices& services) {
  // The leading :: is needed: this one-argument function hides the two-argument one of the same
  // name declared outside the namespace.
  return ::ShadedWindowColor(services.windowColor, services.highContrast);
}

// The paragraphs of the fragment, merged where they follow each other, grouped by style.
std::map<int32_t, TFragmentPtr> ParagraphsByStyle(TDoc& doc, const TCompoundFragment& fragment) {
  std::map<int32_t, TFragmentPtr> styles;
  int32_t lastPar = -1;
  for (int32_t r = 0; r < fragment.GetCount(); ++r) {
    const TTextRange& range = fragment.GetRange(r);
    // Starting after lastPar keeps a paragraph touched by two ranges from being counted twice.
    // This expects the ranges in document order, as paragraphs up to lastPar are passed over.
    for (int32_t p = std::max(range.start.paragraph, lastPar + 1); p <= range.end.paragraph && p < doc.ParCount(); ++p) {
      lastPar = p;
      if (IsRowEnd(doc, p)) continue;
      const int32_t style = GetParProp(doc.Par(p).Format(), ppStyle);
      TTextRange par = GetParRange(doc, p);
      TFragmentPtr& places = styles[style];
      if (!places) {
        places = NewCompoundFragmentFromRange(par);
        continue;
      }
      TTextRange& last = places->Current();
      if (last.end.paragraph + 1 == p) {
        last.end = par.end;
      } else {
        places->InsertRange(places->GetCount(), par);
      }
    }
  }
  return styles;
}

std::vector<int32_t> StylesByName(const TStyleList& styles, const std::map<int32_t, TFragmentPtr>& used) {
  std::vector<int32_t> order;
  for (const auto& [style, places] : used)
    if (styles.IsValidIndex(style)) order.push_back(style);
  std::stable_sort(order.begin(), order.end(), [&styles](int32_t a, int32_t b) {
    return platform::CompareTextNoCase(styles[a].DisplayName, styles[b].DisplayName) < 0;
  });
  return order;
}

// Writes one report and is then thrown away. It keeps references to the document, options,
// services and report, which must all outlive it, and it adds links to the report while it writes
// the text that names them.
class TReportWriter {
 public:
  TReportWriter(TDoc& doc, const TRevealOptions& options, const TRevealServices& services, TRevealReport& report)
      : m_doc(doc), m_options(options), m_services(services), m_report(report), m_out(m_text) {}

  std::u16string Build() {
    // A comparison in progress replaces the whole report; neither the scope nor the examined
    // fragment matters then.
    if (m_doc.formattingComparison.state != TComparisonState::None) {
      WriteComparisonText(m_doc, m_report.links, m_out);
      return platform::Utf8ToUtf16(m_text);
    }
    const TRevealScope scope = m_report.scope;
    const bool story = scope <= TRevealScope::Footer;
    // Only selection and caret scopes can stand on a row end alone. The range check comes first
    // because IsRowEnd looks at the paragraph.
    if (!story && m_doc.caret.paragraph < m_doc.ParCount() && IsRowEnd(m_doc, m_doc.caret.paragraph)) {
      m_out.Format("{15}The formatting information is unavailable because %s.",
                   {"the selected fragment in the active document contains only \"end of row\" characters"});
      return platform::Utf8ToUtf16(m_text);
    }
    m_out.Raw("\r");
    m_out.CheckBox(kDirectOnlyBox, m_options.directOnly);
    m_out.Raw("Report only direct formatting (i.e. the formatting that doesn't match the formatting of the "
              "corresponding paragraph styles)");
    TRevealSwitches switches;
    switches.differencesOnly = m_options.directOnly;
    // Fills the lists that Groups, WriteLanguages and WriteObjects read through the document, so
    // it has to run before any category is written. With differencesOnly set, the lists hold just
    // what departs from the paragraph styles.
    RevealFormatting(m_doc, *m_report.examined, switches);
    GetCommonCharFormat(m_doc, *m_report.examined, m_report.commonChars);
    GetCommonParFormat(m_doc, *m_report.examined, m_report.commonPar);
    m_styles = ParagraphsByStyle(m_doc, *m_report.examined);
    for (uint8_t c = rcFont; c <= rcObjects; ++c) {
      m_out.Raw("\r");
      if (m_text.size() > 1) m_out.Raw("\r{17}\r");
      // The header is written for a closed category too, since it is what the user clicks to open
      // it.
      m_out.CategoryHeader(c, kCategoryNames[c], Expanded(c));
      if (!Expanded(c)) continue;
      m_out.Raw("\r");
      switch (c) {
        case rcFont: WriteFormatCategory(true); break;
        case rcParagraph: WriteFormatCategory(false); break;
        case rcStyles: WriteStyles(); break;
        case rcLanguage: WriteLanguages(); break;
        default: WriteObjects(); break;
      }
    }
    m_out.Raw("\r\r");
    return platform::Utf8ToUtf16(m_text);
  }

 private:
  // One bit per category: the value 5 (binary 101) opens the categories at indexes 0 and 2, font
  // formatting and styles.
  bool Expanded(int category) const { return (m_options.expandedCategories >> category) & 1; }
  int ScopeIndex() const { return static_cast<int>(m_report.scope); }
  bool HasSelection() const { return m_report.scope == TRevealScope::Selection; }
  // Open lists are remembered by a text key and not by link number, because link numbers are given
  // out anew in each build.
  bool KeyExpanded(const std::string& key) const { return m_options.expandedKeys.count(key) > 0; }

  std::string FragmentWord(const TCompoundFragment& fragment) const {
    return fragment.GetCount() > 1 ? "fragments" : "fragment";
  }

  // "font/...": the group line's link to its fragments.
  void FragmentLine(const char* format, const std::string& key, const TCompoundFragment& fragment, int32_t action,
                    const TMarkupArg& text, uint32_t actionObject = 0) {
    const uint32_t f = m_report.links.AddFragment(fragment);
    m_out.Format(format, {std::to_string(kSelectFragments), std::to_string(f), key, std::to_string(fragment.GetCount()),
                          FragmentWord(fragment), std::to_string(action), std::to_string(actionObject ? actionObject : f),
                          text});
  }

  // The icon that opens or closes the list of the fragments, then the list when open.
  void Expansion(const std::string& key, const TCompoundFragment& fragment,
                 const std::vector<std::pair<int32_t, int>>& rangeIcons) {
    // A single range needs no list, as the group's own link already selects it.
    if (fragment.GetCount() <= 1) return;
    const bool open = KeyExpanded(key);
    m_out.IconLink(open ? kCollapseFragments : kExpandFragments, 0, key, open ? kImageExpanded : kImageCollapsed);
    if (!open) return;
    m_out.Raw(":\r");
    for (int32_t i = 0; i < fragment.GetCount(); ++i) {
      // All icons of a line share one range object. The link itself shows the position in the
      // list, counted from 1, not the object number.
      const uint32_t r = m_report.links.AddRange(fragment.GetRange(i));
      m_out.Format("\r      {1}{2}%d:%d{3}#{12}%d{12}{1}", {std::to_string(kSelectRange), std::to_string(r), std::to_string(i + 1)});
      for (const auto& [action, image] : rangeIcons) m_out.IconLink(action, r, "", image);
    }
  }

  std::string FontNote(const TCharProps& props, bool alone) const {
    const int32_t font = props[cpFont];
    // No note is given when the font is unset (mixed or not part of the description), when no
    // check is supplied, or when the font is installed.
    if (font == kUnsetProp || !m_services.fontInstalled || m_services.fontInstalled(font)) return {};
    // If the line describes nothing but the font, its name is already there and the note can leave
    // it out. The 224 in both texts repeats kUnavailableColor.
    if (alone) return " {14}224{14}(unavailable on this system){14}{14}";
    const std::string name = m_services.fontName ? Utf8(m_services.fontName(font)) : std::string();
    return " {14}224{14}(the \"" + name + "\" font is unavailable on this system){14}{14}";
  }

  std::string Describe(const TCharProps* chars, const TParFormat* par) const {
    return DescribeFormat(chars, par, ", ", TDescribeFlags::Negatives);
  }

  struct TGroup {
    int32_t slot;
    std::vector<const TRevealedEntry*> entries;
  };

  // Entries pulled together by equal fragments, in slot and value order.
  std::vector<TGroup> Groups(bool font, int32_t onlyStyle) const {
    const TRevealedFormatting& list = RevealedList(m_doc, font ? TRevealedList::Characters : TRevealedList::Paragraphs);
    std::vector<const TRevealedEntry*> entries;
    for (const TRevealedEntry& entry : list.Entries()) {
      // Language and styles have categories of their own, so they are kept out of the font and
      // paragraph lists.
      if (font && (entry.property == cpLanguage || entry.property == cpCharStyle)) continue;
      if (!font && entry.property == ppStyle) continue;
      // An entry that covers the whole examined fragment belongs to the common formatting, which
      // WriteFormatCategory puts into its opening sentence.
      if (!m_options.directOnly && entry.places->SameAs(*m_report.examined)) continue;
      if (onlyStyle != TRevealedFormatting::kAnyStyle) {
        const int32_t par = entry.places->GetRange(0).start.paragraph;
        if (GetParProp(m_doc.Par(par).Format(), ppStyle) != onlyStyle) continue;
      }
      entries.push_back(&entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [this, font](const TRevealedEntry* a, const TRevealedEntry* b) {
      if (a->property != b->property) return a->property < b->property;
      // Font values are handles, whose order means nothing to a reader, so fonts go by name;
      // without a name service they fall back to the value.
      if (font && a->property == cpFont && m_services.fontName)
        return platform::CompareTextNoCase(m_services.fontName(a->value), m_services.fontName(b->value)) < 0;
      return a->value < b->value;
    });
    std::vector<TGroup> groups;
    std::vector<bool> taken(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      if (taken[i]) continue;
      TGroup group{entries[i]->property, {entries[i]}};
      for (size_t j = i + 1; j < entries.size(); ++j) {
        // Comparing with entry i alone is enough, since equal places are equal to each other.
        // Taken entries are skipped later, so each entry lands in exactly one group.
        if (taken[j] || !entries[j]->places->SameAs(*entries[i]->places)) continue;
        group.entries.push_back(entries[j]);
        taken[j] = true;
      }
      groups.push_back(std::move(group));
    }
    return groups;
  }

  void GroupFormats(const TGroup& group, bool font, TCharProps& chars, TParFormat& par) const {
    // Everything starts unset so that the description names only the properties of this group.
    chars = AllUnsetCharProps();
    par = AllUnsetParFormat();
    for (const TRevealedEntry* entry : group.entries) {
      if (font) {
        chars[static_cast<size_t>(entry->property)] = entry->value;
      } else {
        SetParProp(par, entry->property, entry->value);
        // Left indent and line spacing are collected as pairs: the partner holds the first-line
        // indent or the spacing mode, without which the value can't be described properly.
        if (entry->property == ppLeftIndent) SetParProp(par, ppFirstIndent, entry->partner);
        if (entry->property == ppLineSpacing) SetParProp(par, ppLineSpacingMode, entry->partner);
      }
    }
  }

  // Writes the groups' lines; true when any was written.
  bool WriteGroups(bool font, const std::vector<TGroup>& groups, int32_t styleOfLines) {
    bool shaded = false;
    int32_t lastSlot = -1;
    for (const TGroup& group : groups) {
      TCharProps chars;
      TParFormat par;
      GroupFormats(group, font, chars, par);
      const std::string description = font ? Describe(&chars, nullptr) : Describe(nullptr, &par);
      const std::string note = font ? FontNote(chars, group.entries.size() == 1 && group.slot == cpFont) : std::string();
      // lastSlot is -1 until the first line is written. After that the background switches
      // whenever the property changes in the full report. Lines for slots 1, 1, 2, 3 come out
      // plain, plain, shaded, plain.
      if (lastSlot >= 0) {
        if (!m_options.directOnly && group.slot != lastSlot) {
          m_out.Format("\r\r{16}%d{16}", {std::to_string(shaded ? m_services.windowColor : ShadedWindowColor(m_services))});
          shaded = !shaded;
        } else {
          m_out.Raw("\r");
        }
      }
      lastSlot = group.slot;
      const TCompoundFragment& places = *group.entries.front()->places;
      // This combination is the caret scope, where there is just one place to speak of, so the
      // line is a plain sentence without links.
      if (m_options.directOnly && !HasSelection() && !m_options.wholeDocument) {
        m_out.Format("%s%s.", {description, Marked(note)});
        continue;
      }
      const std::string styleName = m_doc.Styles().IsValidIndex(styleOfLines) ? Utf8(m_doc.Styles()[styleOfLines].Name) : "";
      // The style name is part of the key, so equal formatting listed under two styles opens and
      // closes separately.
      const std::string key = std::string(font ? "font/" : "par/") + description + "/" + styleName;
      FragmentLine("\r{1}{2}%d:%d{3}{4}%s{4}{12}%d{12} %s{1} formatted with {1}{2}%d:%d{3}%s{1}", key, places,
                   font ? kFragmentFont : kFragmentParagraph, description);
      m_out.Raw(note);
      const uint32_t f = m_report.links.AddFragment(places);
      // Removing and adopting are offered only for direct formatting, and for fonts only with a
      // selection. The same test decides below whether each range gets its own remove icon.
      if (m_options.directOnly && (HasSelection() || !font)) {
        m_out.IconLink(font ? kRemoveDirectFont : kRemoveDirectParagraph, f, "", kImageRemove);
        m_out.IconLink(font ? kAdoptFont : kAdoptParagraph, f, "", kImageAdopt);
      }
      std::vector<std::pair<int32_t, int>> icons{{font ? kRangeFont : kRangeParagraph, kImageRange}};
      if (m_options.directOnly && (HasSelection() || !font))
        icons.emplace_back(font ? kRemoveRangeFont : kRemoveRangeParagraph, kImageRemove);
      Expansion(key, places, icons);
    }
    return !groups.empty();
  }

  void WriteFormatCategory(bool font) {
    const int scope = ScopeIndex();
    bool written = false;
    if (!m_options.directOnly) {
      // Works on copies, because WriteLanguages later reads the language from
      // m_report.commonChars, which must not be unset here.
      TCharProps chars = m_report.commonChars;
      TParFormat par = m_report.commonPar;
      std::string description;
      if (font) {
        chars[cpLanguage] = kUnsetProp;
        chars[cpCharStyle] = kUnsetProp;
        // Values equal to the defaults are dropped so the sentence names only what stands out. The
        // loop relies on the slots from cpBold to cpKerning being consecutive.
        for (int slot = cpBold; slot <= cpKerning; ++slot)
          if (chars[static_cast<size_t>(slot)] == DefaultCharProps()[static_cast<size_t>(slot)])
            chars[static_cast<size_t>(slot)] = kUnsetProp;
        description = Describe(&chars, nullptr);
      } else {
        ClearParProp(par, ppStyle);
        RemoveEqualParProps(par, DefaultParFormat());
        description = Describe(nullptr, &par);
      }
      if (!description.empty()) {
        m_out.Format(kFormattedPhrases[scope], {std::to_string(font ? kScopeFont : kScopeParagraph), description,
                                                 Marked(font ? FontNote(chars, false) : std::string())});
        written = true;
      }
      // The full report lists groups across all styles, and the -1 below keeps the style name out
      // of their keys.
      const std::vector<TGroup> groups = Groups(font, TRevealedFormatting::kAnyStyle);
      if (!groups.empty()) {
        if (written) m_out.Raw("\r");
        m_out.Raw(kIncludesPhrases[scope]);
        WriteGroups(font, groups, -1);
      }
    } else {
      // Direct formatting is reported style by style, in name order. Each style here comes from
      // m_styles, so the at() below always finds it.
      for (const int32_t style : StylesByName(m_doc.Styles(), m_styles)) {
        const std::vector<TGroup> groups = Groups(font, style);
        if (groups.empty()) continue;
        if (HasSelection() || m_options.wholeDocument) {
          const uint32_t s = m_report.links.AddStyle(style);
          const uint32_t p = m_report.links.AddFragment(*m_styles.at(style));
          // The heading gets the shaded background, and the second color mark returns to the
          // window color for the lines under it. The {20} opened here is closed after the groups.
          m_out.Format("\r{16}%d{16}\rThe {12}{1}{2}%d:%d{3}%s{1}{12} {1}{2}%d:%d{3}paragraphs{1} include fragments with "
                       "direct formatting:\r\r{16}%d{16}{20}",
                       {std::to_string(ShadedWindowColor(m_services)), std::to_string(font ? kStyleFontHeading : kStyleParHeading),
                        std::to_string(s), Utf8(m_doc.Styles()[style].DisplayName), std::to_string(kSelectStyleParagraphs),
                        std::to_string(p), std::to_string(m_services.windowColor)});
          WriteGroups(font, groups, style);
          m_out.Raw("{20}");
        } else {
          m_out.Raw("\rThere is the following direct formatting at current cursor position:\r\r");
          WriteGroups(font, groups, style);
        }
        written = true;
      }
      // Reached with written still false only if no style in the examined fragment had a group, so
      // the text can speak for the whole scope.
      if (!written) {
        m_out.Raw(font ? "{15}\rNo direct font formatting. " : "{15}\rNo direct paragraph formatting. ");
        m_out.Raw(std::string("The ") + (font ? "font" : "paragraph") + " formatting of " + kScopeNames[scope] +
                  " completely corresponds to the " + (font ? "font" : "paragraph") +
                  " formatting of the associated paragraph style(s).{15}");
      }
    }
    // Ends the background color that headings or alternating lines may have set, so it doesn't run
    // into the next category.
    m_out.Raw("{16}{16}");
  }

  void WriteStyles() {
    const TStyleList& styles = m_doc.Styles();
    // At the caret there is one paragraph and so one style, named in a sentence. Other scopes list
    // every style found with its places.
    if (m_report.scope == TRevealScope::Caret) {
      const int32_t style = GetParProp(m_doc.Par(m_doc.caret.paragraph).Format(), ppStyle);
      if (styles.IsValidIndex(style)) {
        m_out.Format("\rThe text at the current cursor position is formatted with the {12}{1}{2}%d:%d{3}%s{1}{12} style.",
                     {std::to_string(kCaretStyle), std::to_string(m_report.links.AddStyle(style)), Utf8(styles[style].DisplayName)});
      }
    } else {
      m_out.Raw(kIncludesPhrases[ScopeIndex()]);
      for (const int32_t style : StylesByName(styles, m_styles)) {
        const TCompoundFragment& places = *m_styles.at(style);
        const std::string key = "style/" + std::to_string(style);
        // The fragment is registered a second time for the style link, so this line's two links
        // have different object numbers though they cover the same places.
        FragmentLine("\r{1}{2}%d:%d{3}{4}%s{4}{12}%d{12} %s{1} formatted with the {1}{2}%d:%d{3}{12}%s{12}{1} style", key,
                     places, kChooseStyle, Utf8(styles[style].DisplayName), m_report.links.AddFragment(places));
        Expansion(key, places, {{kChooseStyleOfRange, kImageRange}});
      }
    }
    WriteUnusedStyles();
  }

  void WriteUnusedStyles() {
    const TStyleList& styles = m_doc.Styles();
    std::vector<bool> used(static_cast<size_t>(styles.Count()));
    // Goes through all paragraphs of the document and not just the examined fragment: a style
    // absent from the selection may still be used elsewhere.
    for (int32_t p = 0; p < m_doc.ParCount(); ++p) {
      const int32_t style = GetParProp(m_doc.Par(p).Format(), ppStyle);
      // A style already marked needs no second walk along its base chain.
      if (!styles.IsValidIndex(style) || used[static_cast<size_t>(style)]) continue;
      used[static_cast<size_t>(style)] = true;
      // A style a used style is based on is in use too.
      for (const int base : styles.GetBaseChain(style)) used[static_cast<size_t>(base)] = true;
    }
    // Collected before the check for an open category, so the report's list is filled even while
    // its header is closed.
    for (const auto& [name, index] : SortedNames(styles))
      if (!used[static_cast<size_t>(index)]) m_report.unusedStyles.emplace_back(name, index);
    if (m_report.unusedStyles.empty()) return;
    m_out.Raw("\r\r   ");
    m_out.CategoryHeader(rcUnusedStyles, kCategoryNames[rcUnusedStyles], Expanded(rcUnusedStyles));
    if (!Expanded(rcUnusedStyles)) return;
    m_out.Raw("\r{21}");
    for (const auto& [name, index] : m_report.unusedStyles) {
      const uint32_t s = m_report.links.AddStyle(index);
      m_out.Format("\r{12}{1}{2}%d:%d{3}%s{1}{12}", {std::to_string(kUnusedStyle), std::to_string(s), Utf8(name)});
      // The style with BuiltInId 0 is listed but gets no delete icon. When it is the only unused
      // style, the line that deletes all of them is left out as well, since nothing on the list
      // offers deletion.
      if (styles[index].BuiltInId != 0) m_out.IconLink(kDeleteUnusedStyle, s, "", kImageDelete);
    }
    const bool onlyNormal = m_report.unusedStyles.size() == 1 && styles[m_report.unusedStyles.front().second].BuiltInId == 0;
    if (!onlyNormal) m_out.Format("\r\r{1}{2}%d{3}Delete all unused styles{1}", {std::to_string(kDeleteUnusedStyles)});
    m_out.Raw("{21}");
  }

  static std::vector<std::pair<std::u16string, int32_t>> SortedNames(const TStyleList& styles) {
    std::vector<std::pair<std::u16string, int32_t>> names;
    for (int32_t i = 0; i < styles.Count(); ++i) names.emplace_back(styles[i].DisplayName, i);
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return platform::CompareTextNoCase(a.first, b.first) < 0; });
    return names;
  }

  std::string LanguageText(int32_t language) const {
    std::string text;
    if (m_services.hasSpellChecker && m_services.hasSpellChecker(language))
      text = "{18}" + std::to_string(kImageChecker) + "{18}{160}";
    std::string name = m_services.languageName ? m_services.languageName(language) : std::to_string(language);
    // The replacement contains no space, so searching on from the same position can't find it
    // again and the loop ends.
    for (size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at)) name.replace(at, 1, "{160}");
    return text + name;
  }

  void WriteLanguages() {
    const TRevealedFormatting& list = RevealedList(m_doc, TRevealedList::Characters);
    std::vector<const TRevealedEntry*> languages;
    for (const TRevealedEntry& entry : list.Entries())
      if (entry.property == cpLanguage) languages.push_back(&entry);
    // When the whole fragment has one language a single sentence covers it; otherwise each
    // language gets its own line with its places.
    const int32_t common = m_report.commonChars[cpLanguage];
    if (common != kUnsetProp) {
      m_out.Format(std::string("\r") + kScopeSubjects[ScopeIndex()] +
                       " is marked as belonging to the {1}{2}%d{3}%s{1} language.",
                   {std::to_string(kScopeLanguage), Marked(LanguageText(common))});
      return;
    }
    if (languages.empty()) return;
    std::stable_sort(languages.begin(), languages.end(), [this](const TRevealedEntry* a, const TRevealedEntry* b) {
      // The compared text includes the checker icon's mark, so languages with a spelling checker
      // are listed together, not mixed in among the others.
      return LanguageText(a->value) < LanguageText(b->value);
    });
    m_out.Raw(kIncludesPhrases[ScopeIndex()]);
    for (const TRevealedEntry* entry : languages) {
      const std::string key = "lang/" + (m_services.languageName ? m_services.languageName(entry->value) : std::string());
      FragmentLine("\r{1}{2}%d:%d{3}{4}%s{4}{12}%d{12} %s{1} associated with the {1}{2}%d:%d{3}%s{1} language", key,
                   *entry->places, kGroupLanguage, Marked(LanguageText(entry->value)));
      Expansion(key, *entry->places, {{kRangeLanguage, kImageRange}});
    }
  }

  void ObjectLine(int32_t action, const std::string& name, const TCompoundFragment& places, const std::string& key) {
    const uint32_t f = m_report.links.AddFragment(places);
    // Recording the action with its object lets ObjectOfId find the fragment from the action
    // alone; the link in the text carries no object number.
    m_report.objectLinks.emplace_back(action, f);
    m_out.Raw("\r   ");
    m_out.Format("{1}{2}%d{3}%s: {12}%d{12}{1}", {std::to_string(action), name, std::to_string(places.GetCount())});
    Expansion(key, places, {});
    // Adds an empty line after an open list. The count is tested because Expansion writes no list
    // for a single range, even if the key is still marked open.
    if (places.GetCount() > 1 && KeyExpanded(key)) m_out.Raw("\r");
  }

  void WriteObjects() {
    const size_t start = m_text.size();
    std::map<int, TFragmentPtr> kinds;
    for (const TRevealedEntry& entry : RevealedList(m_doc, TRevealedList::Specials).Entries()) {
      const int kind = ObjectKindOf(entry.property);
      if (kind < 0) continue;
      TFragmentPtr& places = kinds[kind];
      if (!places) {
        // The first entry is cloned because more ranges may be added to it, which must not alter
        // the document's own list.
        places = CloneCompoundFragment(*entry.places);
      } else {
        places->AddRanges(*entry.places);
      }
    }
    const TRevealedState& state = m_doc.Navigation().revealed;
    // Follows the kind numbers so the lines keep a fixed order. Kind 15 has no name and no places
    // and falls through to the last test.
    for (int kind = 0; kind <= kObjectTables; ++kind) {
      if (kind == kObjectFloating) {
        const auto& shapes = state.anchoredShapes;
        if (shapes.empty()) continue;
        m_out.Raw("\r   ");
        // Shapes have no text range to store, so this line shows a count and its link has an
        // action but no object.
        m_out.Format("{1}{2}%d{3}%s: {12}%d{12}{1}",
                     {std::to_string(kSelectShapes), "floating pictures", std::to_string(shapes.size())});
        continue;
      }
      if (kind == kObjectTables) {
        if (state.tables.empty()) continue;
        TFragmentPtr tables = NewCompoundFragmentFromRange(state.tables.front());
        for (size_t i = 1; i < state.tables.size(); ++i) tables->InsertRange(tables->GetCount(), state.tables[i]);
        ObjectLine(kSelectObjects + kind, "tables", *tables, "obj/" + std::to_string(kind));
        continue;
      }
      const auto found = kinds.find(kind);
      if (found == kinds.end() || kind >= static_cast<int>(std::size(kObjectNames))) continue;
      ObjectLine(kSelectObjects + kind, kObjectNames[kind], *found->second, "obj/" + std::to_string(kind));
    }
    WriteRangeObjects(state);
    // Comparing the length with the one at the start tells whether any object line was written,
    // without a flag in each branch.
    if (m_text.size() == start) {
      m_out.Raw(std::string("{15}\r") + kScopeSubjects[ScopeIndex()] + " contains no objects or special characters.{15}");
      return;
    }
    WriteBrokenLinks(state);
  }

  void WriteRangeObjects(const TRevealedState& state) {
    // Keyed by action id, so fields of one type gather into one fragment whose id can be used
    // directly in the link.
    std::map<int32_t, TFragmentPtr> byId;
    for (TField* field : state.rangeObjects) {
      int32_t id = 0;
      switch (field->Kind()) {
        case TFieldKind::NoteReference: id = kSelectObjects + 17; break;  // footnote or endnote
        case TFieldKind::DropCap: id = kSelectObjects + 20; break;
        case TFieldKind::Field: id = kSelectFields + field->FieldType(); break;
        // Leaves the switch and goes on to the next field; other kinds are not reported.
        default: continue;
      }
      // Notes share one field kind. The story of the range's last paragraph tells them apart, and
      // for endnotes the id moves from 17 to 18.
      if (id == kSelectObjects + 17 && m_doc.StoryOfPar(field->range.end.paragraph) == TStory::Endnotes) ++id;
      TFragmentPtr& places = byId[id];
      if (!places) {
        places = NewCompoundFragmentFromRange(field->range);
      } else {
        places->InsertRange(places->GetCount(), field->range);
      }
    }
    const std::pair<int32_t, const char*> named[] = {{kSelectObjects + 17, "footnote references"},
                                                     {kSelectObjects + 18, "endnote references"},
                                                     {kSelectObjects + 20, "drop caps"},
                                                     {kSelectFields + kFieldTypeHyperlink, "hyperlinks"}};
    for (const auto& [id, name] : named) {
      const auto found = byId.find(id);
      if (found == byId.end()) continue;
      // The number in the key continues the kinds of WriteObjects, for example obj/17 after obj/16
      // for tables, so keys don't collide.
      const std::string key = id == kSelectFields + kFieldTypeHyperlink ? "hlinks" : "obj/" + std::to_string(id - kSelectObjects);
      ObjectLine(id, name, *found->second, key);
    }
    std::vector<std::pair<std::string, int32_t>> fields;
    for (const auto& [id, places] : byId) {
      // Ids below kSelectFields are the notes and drop caps already written above, and hyperlinks
      // have their own line there too.
      if (id < kSelectFields || id == kSelectFields + kFieldTypeHyperlink) continue;
      fields.emplace_back(Utf8(FieldTypeName(id - kSelectFields, u"")), id);
    }
    if (fields.empty()) return;
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return platform::CompareTextNoCase(a.first, b.first) < 0; });
    m_out.Raw("\r\r   ");
    m_out.CategoryHeader(rcFields, kCategoryNames[rcFields], Expanded(rcFields));
    if (!Expanded(rcFields)) return;
    m_out.Raw("\r{21}");
    for (const auto& [name, id] : fields) {
      const TCompoundFragment& places = *byId.at(id);
      // Registered only while the category is open; with it closed, ObjectOfId returns 0 for these
      // ids.
      m_report.objectLinks.emplace_back(id, m_report.links.AddFragment(places));
      m_out.Raw("\r");
      m_out.Format("{1}{2}%d{3}%s: {12}%d{12}{1}", {std::to_string(id), name, std::to_string(places.GetCount())});
      Expansion("fld/" + std::to_string(id - kSelectFields), places, {});
    }
    m_out.Raw("{21}");
  }

  void WriteBrokenLinks(const TRevealedState& state) {
    if (state.missingBookmarks.empty()) return;
    // The color is set before the header, so both the closed and the open path must end with the
    // empty {14}{14} pair.
    m_out.Format("\r\r   {14}%d{14}", {std::to_string(kUnavailableColor)});
    m_out.CategoryHeader(rcBrokenLinks, kCategoryNames[rcBrokenLinks], Expanded(rcBrokenLinks));
    if (!Expanded(rcBrokenLinks)) {
      m_out.Raw("{14}{14}");
      return;
    }
    m_out.Raw("\r{20}");
    int number = 1;
    for (const TField* field : state.missingBookmarks) {
      const uint32_t r = m_report.links.AddRange(field->range);
      m_out.Format("\r      {1}{2}%d:%d{3}#{12}%d{12}{1}", {std::to_string(kSelectRange), std::to_string(r), std::to_string(number++)});
    }
    m_out.Raw("{20}{14}{14}");
  }

  TDoc& m_doc;
  const TRevealOptions& m_options;
  const TRevealServices& m_services;
  TRevealReport& m_report;
  // Must stay declared before m_out, which is constructed on it and writes into it; members are
  // initialized in order of declaration.
  std::string m_text;
  TRevealMarkup m_out;
  std::map<int32_t, TFragmentPtr> m_styles;
};

}  // namespace

TRevealServices ProgramRevealServices() {
  TRevealServices services;
  services.fontName = [](int32_t font) {
    const TRegFont* record = TFontManager::FontOfHandle(static_cast<THandle>(font));
    return record ? record->Name : std::u16string();
  };
  services.fontInstalled = [](int32_t font) {
    const TRegFont* record = TFontManager::FontOfHandle(static_cast<THandle>(font));
    // A handle without a record counts as installed, so the report doesn't claim a font is missing
    // when nothing is known about it.
    return !record || record->Installed;
  };
  services.languageName = [](int32_t language) { return GetLanguageName(language); };
  services.hasSpellChecker = [](int32_t language) { return LangManager().CheckerGlyph(language) != nullptr; };
  // A plain value read once at this call, unlike the callbacks above, which ask the program each
  // time.
  services.windowColor = InterfaceColors().window;
  return services;
}

uint32_t TRevealLinks::Add(TRevealLinkObject object) {
  m_objects.push_back(std::move(object));
  // The number is the index plus one: the third object gets 3 and sits at m_objects[2]. That
  // leaves 0 free to mean no object.
  return static_cast<uint32_t>(m_objects.size());
}

uint32_t TRevealLinks::AddFragment(const TCompoundFragment& fragment) {
  // Stores a copy, so the link keeps its places when the document's collected lists are rebuilt.
  return Add({CloneCompoundFragment(fragment), -1});
}

uint32_t TRevealLinks::AddRange(const TTextRange& range) { return Add({NewCompoundFragmentFromRange(range), -1}); }

// A null fragment marks the object as a style; Find relies on this to choose its check.
uint32_t TRevealLinks::AddStyle(int32_t style) { return Add({nullptr, style}); }

// The document may have changed since the report was built, so every stored position is checked
// and one bad range rejects the whole object. A position equal to the character count is valid,
// being the paragraph's end: with 10 characters, 0 to 10 pass. The result points into the table,
// so it must not be kept past a rebuild.
const TRevealLinkObject* TRevealLinks::Find(uint32_t number, const TDoc& doc) const {
  if (number == 0 || number > m_objects.size()) return nullptr;
  const TRevealLinkObject& object = m_objects[number - 1];
  if (object.fragment) {
    for (int32_t i = 0; i < object.fragment->GetCount(); ++i) {
      const TTextRange& range = object.fragment->GetRange(i);
      for (const TTextPos& pos : {range.start, range.end})
        if (pos.paragraph < 0 || pos.paragraph >= doc.ParCount() || pos.character < 0 ||
            pos.character > doc.Par(pos.paragraph).CharCount())
          return nullptr;
    }
  } else if (!doc.Styles().IsValidIndex(object.style)) {
    return nullptr;
  }
  return &object;
}

uint32_t TRevealReport::ObjectOfId(int32_t actionId) const {
  for (const auto& [id, object] : objectLinks)
    if (id == actionId) return object;
  return 0;
}

TRevealScope RevealScopeOf(TDoc& doc, bool wholeDocument) {
  if (wholeDocument) {
    if (!IsEditingHeaderFooter(doc)) return TRevealScope::Document;
    const TField* container = EditedHeaderFooter(doc);
    // The search is case-sensitive, and with no container the scope is taken to be the header.
    const bool footer = container && container->text.find(u"footer") != std::u16string::npos;
    return footer ? TRevealScope::Footer : TRevealScope::Header;
  }
  return HasSelection(doc) ? TRevealScope::Selection : TRevealScope::Caret;
}

TFragmentPtr RevealExaminedFragment(TDoc& doc, TRevealScope scope) {
  switch (scope) {
    case TRevealScope::Document: return NewCompoundFragmentFromRange(CaretStoryRange(doc));
    case TRevealScope::Header:
    case TRevealScope::Footer: return NewCompoundFragmentFromRange(EditedHeaderFooterRange(doc));
    case TRevealScope::Selection: return CloneCompoundFragment(doc.Selection());
    case TRevealScope::Caret: break;
  }
  // Takes one character on each side of the caret without leaving the paragraph. In a paragraph of
  // 10 characters, a caret at 5 gives 4 to 6, at 0 gives 0 to 1 and at 10 gives 9 to 10. An empty
  // paragraph gives an empty range.
  TTextRange range{doc.caret, doc.caret};
  if (range.start.character > 0) --range.start.character;
  if (range.end.character < doc.Par(range.end.paragraph).CharCount()) ++range.end.character;
  return NewCompoundFragmentFromRange(range);
}

TRevealReport BuildRevealText(TDoc& doc, const TRevealOptions& options, const TRevealServices& services) {
  TRevealReport report;
  // Scope and examined fragment must be set before Build, which reads both from the report.
  report.scope = RevealScopeOf(doc, options.wholeDocument);
  report.examined = RevealExaminedFragment(doc, report.scope);
  TReportWriter writer(doc, options, services, report);
  report.text = writer.Build();
  return report;
}

uint32_t ShadedWindowColor(uint32_t windowColor, bool highContrast) {
  if (highContrast) return 0x606060;
  uint32_t shaded = 0;
  // Scales each of the three color bytes to 97 percent, rounding down: 255 becomes 247, so
  // 0xFFFFFF turns into 0xF7F7F7. Bits above the lowest 24 are dropped.
  for (int shift = 0; shift < 24; shift += 8) shaded |= (((windowColor >> shift) & 0xFF) * 97 / 100) << shift;
  return shaded;
}
