/*
 * Renders sample text through the document engine instead of drawing it directly: a temporary
 * document gets a page, the text and its formats, is paginated and painted into a bitmap of its
 * own, and the middle strip of that goes into the caller's picture. The order matters, as the
 * character range counts positions in the text just inserted and the line is measured after
 * pagination. Without a form, a line or the working bitmap, the picture still gets its background
 * and frame.
 */
#include "dialogs/FontPreview.h"

#include <algorithm>
#include <memory>

#include "base/FormatRecords.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "editor/DocForm.h"
#include "platform/PainterCanvas.h"

namespace {

// In twips, 1440 to the inch, this is 22 inches, wide enough for a usual sample to stay on one
// line; only the first line is painted.
constexpr int32_t kPreviewPageWidth = 31680;
const std::u16string kLeadingRule = u"_______   ";
const std::u16string kTrailingRule = u"   _______";
// Has to equal the length of both rules, 7 underscores and 3 spaces, because the sample's range is
// cut out with it.
constexpr size_t kRuleLength = 10;
constexpr int kUnderlineRoomPercent = 140;
// Room above and below the line in the picture the page is painted into.
constexpr int kPaintRoom = 40;

// One layout serves every preview: built on first use and kept until the program ends, it outlives
// each document that is given it.
TPageLayout& PreviewLayout() {
  static TPageLayout layout;
  return layout;
}

std::u16string Trimmed(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

std::u16string FontPreviewText(const std::u16string& callerText, const std::u16string& selectionText,
                               const std::u16string& fontName) {
  std::u16string text = Trimmed(callerText.empty() ? selectionText : callerText);
  if (text.empty()) text = fontName;
  if (text.empty()) text = u"Preview";
  return text;
}

void PaintFontPreview(platform::TBitmap& picture, const TCharProps& format, const std::u16string& text,
                      uint32_t background, uint32_t frame) {
  if (picture.IsEmpty()) return;
  platform::TPainterCanvas canvas(picture);
  canvas.FillRect({0, 0, picture.Width(), picture.Height()}, background);

  std::unique_ptr<TDoc> doc = CreateDocument(&PreviewLayout());
  TDocForm* form = DocFormOf(*doc);
  if (form != nullptr) {
    TPageSettings page;
    ClearPageParams(page);
    page.pageWidth = kPreviewPageWidth;
    page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 0;
    TTextRange all;
    SetTextRange(all, 0, 0, 0, 0);
    (void)PerformOperation(*doc, TOperationKind::ChangePageSettings, TChangePageSettingsArgs{&page, &all});

    std::u16string shown = kLeadingRule + text + kTrailingRule;
    // No-break spaces keep the line from wrapping at a space, and one character replaces one, so
    // the positions below still hold.
    std::replace(shown.begin(), shown.end(), u' ', u'\u00A0');
    (void)PerformOperation(*doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = shown, .flags = 0});

    const int32_t length = static_cast<int32_t>(shown.size());
    TParFormat centred = AllUnsetParFormat();
    SetParProp(centred, ppAlignment, 1);
    SetTextRange(all, 0, 0, 0, length);
    (void)PerformOperation(*doc, TOperationKind::FormatParagraphs, TFormatParagraphsArgs{{nullptr, &all}, &centred});
    // The rules keep the document's format and show where the baseline is.
    TCharProps props = format;
    props[cpLanguage] = kUnsetProp;
    if (static_cast<uint32_t>(props[cpHighlight]) == kColorAny) props[cpHighlight] = static_cast<int32_t>(kColorAuto);
    TTextRange sample;
    // For "Preview", 7 characters, the whole is 27 long and the sample runs from 10 to 17.
    SetTextRange(sample, 0, static_cast<int32_t>(kRuleLength), 0, length - static_cast<int32_t>(kRuleLength));
    (void)PerformOperation(*doc, TOperationKind::FormatCharacters, TFormatCharactersArgs{{nullptr, &sample}, &props, 0});

    TDocView& view = doc->View();
    view.SetZoomMode(TZoomMode::Fixed);
    view.SetZoom(100);
    Paginate(*doc, 0, 1);
    const std::vector<TLine*>& lines = doc->Par(0).Lines();
    const int32_t pageWidth = view.TwipsToPixelsX(kPreviewPageWidth);
    const int32_t lineHeight = lines.empty() ? 0 : view.TwipsToPixelsY(lines.front()->Height);
    platform::TBitmap wide;
    if (lineHeight > 0 && wide.SetSize(pageWidth + 2 * kPaintRoom, lineHeight + 2 * kPaintRoom, platform::TPixelFormat::Bits32)) {
      form->SetPaintArea(wide.Width(), wide.Height());
      doc->Flags().Set(TDocFlag::KeepClientSize);
      ArrangePages(*doc);
      doc->Flags().Set(TDocFlag::DialogPreview);
      doc->Flags().Set(TDocFlag::AllPagesExist);
      form->PaintInto(wide);
      const std::optional<platform::TRect> pageRect = doc->Layout().GetPageRect(*doc, 0);
      const int32_t pageLeft = pageRect ? pageRect->left - view.ScrollPos().x : 0;
      const int32_t lineTop = (pageRect ? pageRect->top - view.ScrollPos().y : 0) + view.TwipsToPixelsY(lines.front()->Top);
      int32_t y = (picture.Height() - lineHeight) / 2;
      const int32_t underlineRoom = lineHeight * kUnderlineRoomPercent / 100;
      // Centred, a line of 40 pixels in a picture of 50 starts at 5; underlined it counts as 56,
      // so it starts at -6 and loses its top rather than its underline.
      if (format[cpUnderline] > 0 && underlineRoom > picture.Height()) y = picture.Height() - underlineRoom;
      // Negative when the page is wider than the picture: with 2112 and 300 pixels x is -906, so
      // the source starts 906 pixels into the page and shows its middle.
      const int32_t x = (picture.Width() - pageWidth) / 2;
      const platform::TRect source{pageLeft - x, lineTop, pageLeft - x + picture.Width(), lineTop + lineHeight};
      canvas.DrawBitmap({0, y, picture.Width(), y + lineHeight}, wide, source, platform::TStretchMode::Fast);
    }
  }
  // Drawn last so that the copied line cannot cover the frame.
  canvas.FrameRect({0, 0, picture.Width(), picture.Height()}, frame);
}
