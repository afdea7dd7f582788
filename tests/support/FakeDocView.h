#pragma once
// A document window and layout for tests: they answer with fixed sizes and record what the
// document asks of them, one line per call, so that a test can compare the calls as text.

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ServiceBitmap.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/NullLayout.h"
#include "document/model/Paragraph.h"

struct TCallLog {
  std::vector<std::string> calls;
  void Add(std::string call) { calls.push_back(std::move(call)); }
  bool Has(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }
  void Clear() { calls.clear(); }
};

class TFakeWindow : public TDocWindow {
 public:
  TFakeWindow(TCallLog& log, TRect clientRect) : client(clientRect), m_log(log) {}
  TRect ArrangeControls() override { return client; }
  bool HasFocus() const override { return focus; }
  void HideCaret() override { m_log.Add("window.HideCaret"); }
  bool CaretNeedsUpdate() const override { return true; }
  void UpdateCaret() override { m_log.Add("window.UpdateCaret"); }
  void ScrollContents(int32_t dx, int32_t dy) override {
    m_log.Add("window.ScrollContents " + std::to_string(dx) + " " + std::to_string(dy));
  }
  void UpdateNow() override { m_log.Add("window.UpdateNow"); }
  void RepaintAll() override { m_log.Add("window.RepaintAll"); }
  void SetScrollBarPositions(int32_t, int32_t) override {}
  void UpdateRulers() override {}
  void ResetRulerCaches() override { m_log.Add("window.ResetRulerCaches"); }
  void UpdateLayout() override { m_log.Add("window.UpdateLayout"); }
  uint32_t InteractionState() const override { return 0; }
  void ForgetHitTestCache() override {}
  void Activate() override { m_log.Add("window.Activate"); }
  int32_t MonitorHeight() const override { return monitorHeight; }
  void SetScrollBarPages(int32_t width, int32_t pageWidth, int32_t height, int32_t pageHeight) override {
    scrollBars = {width, pageWidth, height, pageHeight};
  }
  // Keeps what the bitmap showed there, as the screen would.
  void ShowBitmapRect(const TRect& rect) override;

  TRect client;
  bool focus = true;
  int32_t monitorHeight = 1080;
  struct TScrollBarPages {
    int32_t width = 0, pageWidth = 0, height = 0, pageHeight = 0;
  } scrollBars;
  // The rectangles copied from the off-screen bitmap, in order, and the pixels they carried
  // (window pixels, the size of the client rectangle's right and bottom).
  std::vector<TRect> shownRects;
  platform::TBitmap screen;

 private:
  TCallLog& m_log;
};

inline void TFakeWindow::ShowBitmapRect(const TRect& rect) {
  shownRects.push_back(rect);
  const platform::TBitmap& source = ServiceBitmap().Dib();
  if (screen.Width() != client.right || screen.Height() != client.bottom) {
    if (!screen.SetSize(client.right, client.bottom, platform::TPixelFormat::Bits32)) return;
    screen.Fill(0);
  }
  const int32_t left = std::max(rect.left, 0);
  const int32_t right = std::min({rect.right, screen.Width(), source.Width()});
  const int32_t bottom = std::min({rect.bottom, screen.Height(), source.Height()});
  if (right <= left || source.Format() != platform::TPixelFormat::Bits32) return;
  for (int32_t y = std::max(rect.top, 0); y < bottom; ++y)
    std::memcpy(screen.ScanLine(y) + 4 * left, source.ScanLine(y) + 4 * left, static_cast<size_t>(4 * (right - left)));
}

class TFakeLayout : public TNullLayout {
 public:
  explicit TFakeLayout(TCallLog& log) : m_log(log) {}

  void Paginate(TDoc&, int32_t pagesToKeep, int32_t pageLimit) override {
    m_log.Add("layout.Paginate " + std::to_string(pagesToKeep) + ".." + std::to_string(pageLimit));
  }
  int32_t LastVisiblePage(const TDoc&) const override { return lastVisiblePage; }
  void PaginateToPar(TDoc& doc, int32_t par) override {
    TNullLayout::PaginateToPar(doc, par);
    if (paginateToPar) paginateToPar(doc, par);
  }
  void SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t flags) override {
    TNullLayout::SetCaretPos(doc, pos, flags);
    m_log.Add("layout.SetCaretPos " + std::to_string(pos.paragraph) + ":" + std::to_string(pos.character) +
              (doc.Flags().Test(TDocFlag::KeepView) ? " keepView" : ""));
  }
  void SelectionChanged(TDoc& doc) override {
    const TTextRange r = doc.Selection().GetOuterRange();
    m_log.Add("layout.Selection " + std::to_string(r.start.paragraph) + ":" + std::to_string(r.start.character) + "-" +
              std::to_string(r.end.paragraph) + ":" + std::to_string(r.end.character));
  }
  void ScrollToCaret(TDoc&, TScrollMode mode) override {
    m_log.Add("layout.ScrollToCaret " + std::to_string(static_cast<int>(mode)));
  }
  void Paint(TDoc&, const TTextRange* range) override { m_log.Add(range ? "layout.Paint range" : "layout.Paint all"); }
  std::optional<TRect> GetPageRect(const TDoc&, int32_t page) const override {
    return TRect{0, page * 1000, 800, page * 1000 + 990};
  }

  // Lays the paragraph's first line on page `page`, making pages up to it.
  void PlaceOnPage(TDoc& doc, int32_t parIndex, int32_t page) {
    while (static_cast<int32_t>(doc.Pages().size()) <= page) {
      auto* box = static_cast<TPage*>(NewBox(TBoxKind::Page));
      box->pageIndex = static_cast<int32_t>(doc.Pages().size());
      doc.Pages().push_back(box);
    }
    TPar& par = doc.Par(parIndex);
    par.ReleaseLines();
    TLine* line = NewLine();
    line->Box = doc.Pages()[page];
    doc.Pages()[page]->lines.push_back(line);
    par.Lines().push_back(line);
  }

  int32_t lastVisiblePage = 0;
  // Lays out what pagination up to the paragraph reaches; none: nothing.
  std::function<void(TDoc& doc, int32_t par)> paginateToPar;

 private:
  TCallLog& m_log;
};

// Installs a window factory that gives every document made with a window a fake window.
class TFakeWindowFactory {
 public:
  TFakeWindowFactory(TCallLog& log, TRect client = {0, 0, 800, 600}) {
    m_previous = SetDocWindowFactory([&log, client](TDoc&) { return std::make_unique<TFakeWindow>(log, client); });
  }
  ~TFakeWindowFactory() { SetDocWindowFactory(m_previous); }
  TFakeWindowFactory(const TFakeWindowFactory&) = delete;
  TFakeWindowFactory& operator=(const TFakeWindowFactory&) = delete;

 private:
  TDocWindowFactory m_previous;
};

// A document shown in a fake window with a fake layout, for tests of the history and refresh.
struct TShownDocument {
  TCallLog log;
  TFakeLayout layout{log};
  TFakeWindowFactory factory{log};
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
};
