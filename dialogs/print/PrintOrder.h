#pragma once
// Which pages a print job sends and in what order: the page ranges typed in the Print dialog,
// the print list they give, and the plan of jobs, sheet sides, prompts and slots that copies,
// collation, manual or duplex two-sided printing, pages per sheet side and booklets demand.
// Nothing here touches a printer; the job carries the plan out.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A run of document pages, 0-based, both ends included.
struct TPageRange {
  int32_t first = 0;
  int32_t last = 0;
  bool operator==(const TPageRange&) const = default;
};

enum class TPageParity : uint8_t { All = 0, OddOnly = 1, EvenOnly = 2 };

// The text of the "Pages:" box: numbers and a-b ranges (1-based) separated by commas or
// semicolons, blanks ignored. Nothing when an item is invalid; no ranges for an empty text.
std::optional<std::vector<TPageRange>> ParsePageRanges(std::u16string_view text, int32_t pageCount);

// Every page of every range in range order (a range that ends before it starts adds none), kept
// by parity ("Odd pages only" keeps even 0-based numbers), reversed as a whole when asked.
std::vector<int32_t> PreparePrintPageList(const std::vector<TPageRange>& ranges, TPageParity parity, bool reverse);

// A printer's two-sided settings.
enum class TPrinterKind : uint8_t { Manual = 0, Duplex = 1 };
enum class TBinding : uint8_t { Book = 0, Tablet = 1 };
struct TDuplexSettings {
  TPrinterKind kind = TPrinterKind::Manual;
  TBinding binding = TBinding::Book;
  // Bit 0: prints on the front side of sheets from the tray; bit 1: sheets leave face up.
  uint8_t paperHandling = 0;
  bool operator==(const TDuplexSettings&) const = default;
};

constexpr int32_t kBookletMax = 0x7FFFFFFF;  // one booklet of all pages
constexpr int32_t kEmptySlot = 0x7FFFFFFF;

// The booklet slot list: print-list positions side by side as the folded sheets need them;
// positions past the list (and kEmptySlot) print nothing.
std::vector<int32_t> BuildBookletSlots(int32_t listLength, int32_t bookletSize, int32_t pagesPerSide, int32_t columns);

struct TPrintOrderInput {
  int32_t listLength = 0;    // N
  int32_t pagesPerSide = 1;  // P
  int32_t columns = 1;       // of the chosen grid
  int32_t copies = 1;        // C
  bool collate = false;
  int32_t copiesTyped = 1;  // multiplies the sheet counts of the prompts
  bool twoSided = false;
  bool booklet = false;
  int32_t bookletSize = kBookletMax;
  TDuplexSettings duplex;
  // Everything in one job (a file): collated copies on a duplex printer start on a sheet of
  // their own through blank sides instead of jobs of their own.
  bool oneJob = false;
};

enum class TPrintStepKind : uint8_t {
  StartJob,
  EndJob,
  Slot,       // value: a print-list position; one past the list only advances the side
  BlankSide,  // an empty sheet side
  AskTurnPaper,  // value: the pass (0, 1); sheets: how many sheets the user handles
};

struct TPrintStep {
  TPrintStepKind kind = TPrintStepKind::Slot;
  int32_t value = 0;
  int32_t sheets = 0;
  bool cutLines = false;  // a slot after which the side, when it ends, gets cut lines
  bool operator==(const TPrintStep&) const = default;
};

struct TPrintOrder {
  bool refused = false;  // a booklet whose grid has an odd number of columns
  std::vector<TPrintStep> steps;
  int32_t progressMaximum = 0;
};

// The message shown instead of printing a booklet whose pages lie landscape on the sheet.
extern const char* const kLandscapeBookletMessage;

TPrintOrder PlanPrintOrder(const TPrintOrderInput& input);
