#pragma once
// A document of small pages laid out by the real layout and shown in a fake window, with option
// records of its own so that a test's view options end with it.

#include <climits>
#include <memory>
#include <vector>

#include "base/ContentToken.h"
#include "base/OptionRecords.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

struct TShownPages {
  // Pages of 4.5 by 3 inches (432 by 288 pixels at 100 %) with half-inch margins.
  static constexpr int32_t kPageWidth = 6480;
  static constexpr int32_t kPageHeight = 4320;

  explicit TShownPages(TRect client = {0, 0, 800, 600}) : factory(log, client) {
    previousRecords = SetOptionRecords(&records);
    doc = CreateDocument(&layout);
    doc->View().RefreshClientRect();
  }
  ~TShownPages() {
    doc.reset();
    SetOptionRecords(previousRecords);
  }
  TShownPages(const TShownPages&) = delete;
  TShownPages& operator=(const TShownPages&) = delete;

  TFakeWindow& Window() const { return static_cast<TFakeWindow&>(*doc->Window()); }

  // The paragraphs, then small pages for every section.
  void Fill(const std::vector<TParDescription>& pars) {
    FillParagraphs(*doc, pars);
    doc->UpdateSectionRanges();
    for (TSection* section : doc->Sections()) {
      TPageSettings& s = section->pageSettings;
      s.pageWidth = kPageWidth;
      s.pageHeight = kPageHeight;
      s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 720;
      s.headerDistance = s.footerDistance = 300;
      s.textWidth = s.pageWidth - s.marginLeft - s.marginRight;
    }
    doc->View().UpdatePageMetrics();
  }
  // Pages of one short paragraph each.
  void FillPages(int count) {
    std::vector<TParDescription> pars;
    for (int i = 0; i < count; ++i) {
      TContentBuilder content;
      content.Text(u"Page text");
      if (i + 1 < count) content.Token(ttSpecialChar, scPageBreak);
      pars.push_back({content.Mark()});
    }
    Fill(pars);
  }
  void PaginateAll() { Paginate(*doc, 0, INT_MAX); }

  TCallLog log;
  TFakeWindowFactory factory;
  TOptionRecords records;
  TOptionRecords* previousRecords = nullptr;
  TPageLayout layout;
  std::unique_ptr<TDoc> doc;
};
