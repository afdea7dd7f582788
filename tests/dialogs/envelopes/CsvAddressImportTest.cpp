// CSV address import: reading quoted and unquoted files, the columns chosen at start, ticking and
// dragging columns, and the addresses the records give.

#include "dialogs/envelopes/CsvAddressImport.h"

#include <gtest/gtest.h>

#include "platform/Utf.h"

namespace {

using TFields = std::vector<std::u16string>;

// Splits at CR LF. The piece after the last break is always added, so an empty text gives one
// empty line and a text ending in a break gives an empty last line.
std::vector<std::u16string> Lines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
    lines.emplace_back(text.substr(start, end - start));
  lines.emplace_back(text.substr(start));
  return lines;
}

TCsvTable Table(TFields columns, std::vector<TFields> records) { return {std::move(columns), std::move(records)}; }

// Ends with a line break so that records can be appended directly. It is parted by semicolons,
// which separate fields even when the list separator passed in is a comma.
const char* const kEnglishHeader = "Name;Home Street;Home City;Home Postal Code;Home State;Home Country/Region\r\n";

TEST(CsvAddressImportTest, FilesReadIntoColumnsAndRecords) {
  struct TCase {
    const char* what;
    std::string bytes;
    TFields columns;
    std::vector<TFields> records;
  };
  // The first record has five fields under four columns and the last only one: records are neither
  // cut nor filled up to the header's width. Empty lines give no record, yet a line holding just
  // "" gives one with a single empty field.
  const TCase cases[] = {
      {"unquoted: comma, semicolon and the list separator end fields; quotes are characters",
       "a,b;c|d\r\n1,2\"x;3|4,5\n\n\r\n6\n", {u"a", u"b", u"c", u"d"}, {{u"1", u"2\"x", u"3", u"4", u"5"}, {u"6"}}},
      {"quoted: separators and line breaks inside, \"\" a quotation mark",
       "Name,Street\r\n\"Smith, John\",\"1 Main St\r\nFlat \"\"B\"\"\"\r\nAnn,2 High St\r\n",
       {u"Name", u"Street"}, {{u"Smith, John", u"1 Main St\r\nFlat \"B\""}, {u"Ann", u"2 High St"}}},
      {"a quoted empty field is a record", "a,b\n\"\"\n", {u"a", u"b"}, {{u""}}},
      {"an unclosed quotation runs to the end", "a,b\n\"x,\ny", {u"a", u"b"}, {{u"x,\ny"}}},
      {"UTF-8 after its mark", "\xEF\xBB\xBF" "Nom,Rue\nZo\xC3\xAB,1\n", {u"Nom", u"Rue"}, {{u"Zo\u00EB", u"1"}}},
  };
  for (const TCase& c : cases) {
    // The bar stands in for the system's list separator; comma and semicolon separate besides it.
    const std::optional<TCsvTable> table = ReadCsvTable(c.bytes, u'|');
    ASSERT_TRUE(table) << c.what;
    EXPECT_EQ(table->columns, c.columns) << c.what;
    EXPECT_EQ(table->records, c.records) << c.what;
  }
  // A list separator above code 255 never separates.
  EXPECT_EQ(ReadCsvTable("\xEF\xBB\xBF" "a\u2016b,c\n1\n", u'\u2016').value().columns, (TFields{u"a\u2016b", u"c"}));
  // Refused in turn: nothing at all, a header without records, a single column, and a quoted
  // header whose comma lies inside the quotation marks and so leaves a single column again.
  for (const char* invalid : {"", "a,b\r\n\r\n", "name\r\nAnn\r\n", "\"a,b\"\r\n1\r\n"})
    EXPECT_FALSE(ReadCsvTable(invalid, u',')) << invalid;
}

TEST(CsvAddressImportTest, TheEnglishExportImportsAsOneAddressPerRecord) {
  const std::optional<TCsvTable> table =
      ReadCsvTable(std::string(kEnglishHeader) + "Ann;1 Main St;Springfield;12345;IL;USA\r\n", u',');
  ASSERT_TRUE(table);
  const TCsvImportModel model(*table, {}, {});
  // Name on row 0, street and city on row 1, postal code and state on row 2, country on row 3.
  // This layout comes from recognising the header, as no names are remembered.
  EXPECT_EQ(model.Layout(), "011223");
  const TEnvAddressList entries = model.Import();
  ASSERT_EQ(entries.size(), 1u);
  // The entry is named after the first line of its address, and that line also stays in the
  // address.
  EXPECT_EQ(entries[0].name, u"Ann");
  EXPECT_EQ(Lines(entries[0].address), (TFields{u"Ann", u"1 Main St Springfield", u"12345 IL", u"USA"}));
  // The sample is the address of the first imported record, built the same way as the import.
  EXPECT_EQ(model.Sample(), entries[0].address);
}

TEST(CsvAddressImportTest, TheStartingColumnsFollowTheFirstRuleThatFits) {
  const TFields french = {u"Nom", u"Rue (domicile)", u"Code postal (domicile)", u"Ville (domicile)",
                          u"Pays/r\u00E9gion (domicile)", u"D\u00E9partement (domicile)"};
  struct TCase {
    const char* what;
    TFields columns;
    std::vector<std::string> names;
    std::string layout;
    std::vector<int32_t> selected;
    std::string expectedLayout;
  };
  // Selected columns are indexes into the file's header, kept in the remembered order: "c", "a"
  // gives 2, 0. Layout "010" falls back from row 1 to row 0, so it is replaced by two columns per
  // row, "001". One missing name discards the whole remembered choice. The French header is
  // recognised only with its department column, although that column, index 5, isn't selected.
  const TCase cases[] = {
      {"remembered names and layout", {u"a", u"b", u"c"}, {"c", "a"}, "01", {2, 0}, "01"},
      {"a decreasing remembered layout gives two per row", {u"a", u"b", u"c"}, {"a", "b", "c"}, "010", {0, 1, 2}, "001"},
      {"a remembered name the file lacks", {u"a", u"b"}, {"a", "z"}, "01", {}, ""},
      {"the French export with its department column", french, {}, "", {0, 1, 2, 3, 4}, "01223"},
      {"the French export without it", TFields(french.begin(), french.end() - 1), {}, "", {}, ""},
  };
  for (const TCase& c : cases) {
    // A single one-field record is enough here, since the starting choice depends on the headers
    // and not on the values.
    const TCsvImportModel model(Table(c.columns, {{u"x"}}), c.names, c.layout);
    EXPECT_EQ(model.Selected(), c.selected) << c.what;
    EXPECT_EQ(model.Layout(), c.expectedLayout) << c.what;
    EXPECT_EQ(model.CanImport(), !c.selected.empty()) << c.what;
  }
}

TEST(CsvAddressImportTest, TickingGivesTheDefaultRows) {
  // For these counts the first column stands alone on row 0 and the others follow in pairs:
  // position i goes to row (i + 1) / 2, so six columns give 0, 1, 1, 2, 2, 3. Three columns
  // differ, as the ticking below shows: they get a row each.
  for (const auto& [count, layout] : std::vector<std::pair<size_t, std::string>>{
           {1, "0"}, {2, "01"}, {6, "011223"}, {12, "011223344556"}})
    EXPECT_EQ(DefaultCsvLayout(count), layout) << count;
  TCsvImportModel model(Table({u"a", u"b", u"c"}, {{u"1", u"2", u"3"}}), {"c", "a"}, "01");
  // The argument is the column's index in the file. Ticking "b" discards the remembered order "c",
  // "a" along with its layout: the selection returns to file order with default rows.
  model.SetTicked(1, true);
  EXPECT_EQ(model.Selected(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(model.Layout(), "012");
  // Unticking resets the rows as well, so the remaining two columns move up to rows 0 and 1.
  model.SetTicked(0, false);
  EXPECT_EQ(model.Selected(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(model.Layout(), "01");
}

TEST(CsvAddressImportTest, DroppingAColumnMovesItAndKeepsTheFirstRowFilled) {
  struct TCase {
    const char* what;
    // The position counts within the selection. The insert count says how many columns of the
    // target row stand before the drop point, the dragged one included when it comes from that
    // row: dropping "a" behind "b" in its own row has the count 2.
    int32_t position, row, insertCount;
    std::vector<int32_t> selected;
    std::string layout;
  };
  // Start: a b on row 0, c d on row 1 (columns 0..3).
  const TCase cases[] = {
      {"to the end of its own row", 0, 0, 2, {1, 0, 2, 3}, "0011"},
      {"to the front of the next row", 1, 1, 0, {0, 1, 2, 3}, "0111"},
      {"beyond the last row", 2, 3, 0, {0, 1, 3, 2}, "0013"},
      {"between two of another row", 0, 1, 1, {1, 2, 0, 3}, "0111"},
      {"the first row emptied moves every row up", 0, 2, 0, {1, 2, 3, 0}, "0112"},
  };
  for (const TCase& c : cases) {
    TCsvImportModel model(Table({u"a", u"b", u"c", u"d"}, {{u"1"}}), {"a", "b", "c", "d"}, "0011");
    model.MoveColumn(c.position, c.row, c.insertCount);
    EXPECT_EQ(model.Selected(), c.selected) << c.what;
    EXPECT_EQ(model.Layout(), c.layout) << c.what;
  }
  // The only column leaves row 0 empty when dropped on row 4, so the rows move up until the first
  // is filled and the layout is "0" again.
  TCsvImportModel alone(Table({u"a", u"b"}, {{u"1"}}), {"a"}, "0");
  alone.MoveColumn(0, 4, 0);
  EXPECT_EQ(alone.Layout(), "0");
}

TEST(CsvAddressImportTest, RecordsGiveAddressesWithoutEmptyLines) {
  // Four columns: name, street, (row 2 skipped), city on row 3.
  const TCsvImportModel model(Table({u"n", u"s", u"z", u"c"}, {{u"Ann", u"1 Main St", u"", u"Springfield"},
                                                                {u"Bob"},
                                                                {u"", u"2 High St"}}),
                              {"n", "s", "z", "c"}, "0113");
  // Bob has only the first of four columns filled and is left out.
  EXPECT_EQ(model.ImportedRecords(), (std::vector<size_t>{0, 2}));
  const TEnvAddressList entries = model.Import();
  ASSERT_EQ(entries.size(), 2u);
  // The empty "z" shares row 1 with the street and adds no trailing space there. The unused row 2
  // becomes a line with one space, since an empty line would split the entry when written to a
  // book.
  EXPECT_EQ(Lines(entries[0].address), (TFields{u"Ann", u"1 Main St", u" ", u"Springfield"}));
  // The first column is empty, so the name comes from the first value there is.
  EXPECT_EQ(entries[1].name, u"2 High St");

  // When every record would be left out, none is.
  const TCsvImportModel onlyNames(Table({u"n", u"s", u"z", u"c"}, {{u"Ann"}, {u"Bob"}}), {"n", "s", "z", "c"}, "0112");
  EXPECT_EQ(onlyNames.ImportedRecords(), (std::vector<size_t>{0, 1}));
  // A record without values is named by its number.
  const TCsvImportModel empty(Table({u"n", u"s"}, {{u"Ann", u"1 Main St"}, {}}), {"n", "s"}, "01");
  const TEnvAddressList named = empty.Import();
  ASSERT_EQ(named.size(), 2u);
  // The number counts records from one, so the second record gives "Address 2" and its address
  // stays empty.
  EXPECT_EQ(named[1].name, u"Address 2");
  EXPECT_EQ(named[1].address, u"");
}

}  // namespace
