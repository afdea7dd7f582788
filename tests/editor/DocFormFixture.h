#pragma once
// Document windows in the MDI area of a test host, with small pages laid out by the real layout,
// and every hook of the window noted.

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <climits>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ContentToken.h"
#include "base/OptionRecords.h"
#include "base/ResourceMenus.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/ui/Capture.h"
#include "platform/ui/MdiArea.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"

class DocFormTest : public ::testing::Test {
 protected:
  static constexpr int32_t kPageWidth = 6480;  // 432 pixels
  static constexpr int32_t kPageHeight = 4320;  // 288 pixels

  void SetUp() override {
    previousRecords = SetOptionRecords(&records);
    previousFactory = SetDocWindowFactory({});
    InstallDocFormFactory();
    host.resize(1000, 800);
    area = std::make_unique<platform::ui::TMdiArea>(&host);
    area->Widget()->setGeometry(0, 0, 1000, 800);
    AttachDocFormsToMdiArea(*area);
    TDocFormHooks& hooks = DocFormHooks();
    hooks.executeCommand = [this](int32_t id) { commands.push_back(id); };
    hooks.setActiveDocument = [this](TDoc* doc) { active.push_back(doc); };
    hooks.closeDocument = [this](TDoc& doc) { std::erase_if(docs, [&](const auto& d) { return d.get() == &doc; }); };
    hooks.popupMenu = [this](std::string_view name) -> QMenu* {
      auto& menu = sectionMenus[std::string(name)];
      if (!menu) {
        menu = std::make_unique<QMenu>();
        LoadMenuResource(menu.get(), name);
      }
      return menu.get();
    };
    ASSERT_TRUE(uitest::ShowAndWait(&host));
  }
  void TearDown() override {
    platform::ui::ReleaseCapture();
    docs.clear();
    uitest::RunEventLoop(1);
    area.reset();
    DocFormHooks() = {};
    DocFormOptions() = {};
    SetDocWindowFactory(previousFactory);
    SetOptionRecords(previousRecords);
  }

  // A document of that many small pages, shown in its window.
  TDoc& NewDoc(int pages, bool show = true) {
    std::vector<TParDescription> pars;
    for (int i = 0; i < pages; ++i) {
      TContentBuilder content;
      content.Text(u"Page text");
      if (i + 1 < pages) content.Token(ttSpecialChar, scPageBreak);
      pars.push_back({content.Mark()});
    }
    return NewDoc(pars, show);
  }
  // A document of the paragraphs on small pages.
  TDoc& NewDoc(const std::vector<TParDescription>& pars, bool show = true, std::initializer_list<TField*> fields = {}) {
    docs.push_back(CreateDocument(&layout));
    TDoc& doc = *docs.back();
    FillParagraphs(doc, pars, fields);
    doc.UpdateSectionRanges();
    for (TSection* section : doc.Sections()) {
      TPageSettings& s = section->pageSettings;
      s.pageWidth = kPageWidth;
      s.pageHeight = kPageHeight;
      s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 720;
      s.headerDistance = s.footerDistance = 300;
      s.textWidth = s.pageWidth - s.marginLeft - s.marginRight;
    }
    doc.View().UpdatePageMetrics();
    if (show) Show(doc);
    return doc;
  }
  // "a", an inline picture of 1800 x 1200 twips (120 x 80 pixels at 100 %), "b"; shown.
  TDoc& NewPictureDoc(TShape*& picture) {
    TDoc& doc = NewDoc({{TContentBuilder().Text(u"x").Mark()}}, false);
    picture = new TShape(&doc);
    doc.AddShape(picture);
    picture->Props().naturalWidth = 1800;
    picture->Props().naturalHeight = 1200;
    const auto handle = static_cast<int32_t>(picture->Handle());
    FillParagraphs(doc, {{TContentBuilder().Text(u"a").Token(ttShape, handle).Text(u"b").Mark()}});
    doc.UpdateSectionRanges();
    Show(doc);
    return doc;
  }
  // Shows the document in its window, laid out at 100 %.
  static void Show(TDoc& doc) {
    ShowDocForm(doc);
    uitest::RunEventLoop(5);
    Paginate(doc, 0, INT_MAX);
    doc.View().SetZoom(100);
    uitest::RunEventLoop(5);
  }
  static TDocForm& Form(TDoc& doc) { return *DocFormOf(doc); }

  TOptionRecords records;
  TOptionRecords* previousRecords = nullptr;
  TDocWindowFactory previousFactory;
  TPageLayout layout;
  QWidget host;
  std::unique_ptr<platform::ui::TMdiArea> area;
  std::vector<std::unique_ptr<TDoc>> docs;
  std::vector<int32_t> commands;
  std::vector<TDoc*> active;
  // The section menus as the main window keeps them, loaded on first use.
  std::map<std::string, std::unique_ptr<QMenu>> sectionMenus;

  // Runs `look` on the next pop-up menu that opens; the menu then closes without a choice unless
  // `look` chose an item.
  void OnNextMenu(std::function<void(QMenu& menu)> look) {
    auto* timer = new QTimer(&host);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, look = std::move(look)] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      look(*menu);
      if (menu->isVisible()) menu->close();
    });
    timer->start();
  }
};
