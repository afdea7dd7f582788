// The style dialogs and the language chooser on a real display, for their screenshots: each is
// opened modally on a small document, photographed once it is painted, and closed.
//
//   qel_style_dialog_shots FOLDER
//     FOLDER/<dialog>.png for style, edit-style, import-styles and language; FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "base/LangManager.h"
#include "base/StyleSheet.h"
#include "commands/FontDialogs.h"
#include "dialogs/StyleForms.h"
#include "document/model/Document.h"
#include "tests/support/ModalShots.h"

namespace {

using testsupport::Shoot;

// The base is an index into the same list, so a base style must be added before the styles built
// on it. Name and display name are set alike, and a hot key of 0 is the default for callers that
// pass none.
void AddStyle(TStyleList& styles, const char16_t* name, int32_t base, uint32_t hotKey = 0) {
  auto style = std::make_unique<TStyle>(styles);
  style->Name = name;
  style->DisplayName = name;
  style->BaseIndex = base;
  style->HotKey = hotKey;
  style->CharProps[cpItalic] = 1;
  styles.AddStyle(std::move(style));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TStyleList& styles = doc->Styles();
  AddStyle(styles, u"Quote", 0);
  // Count() - 1 is evaluated before the new style goes in, so it is the index of the last style so
  // far, Quote. That makes a chain of two styles for the style list to show.
  AddStyle(styles, u"Quote Small", styles.Count() - 1);
  AddStyle(styles, u"Address", 0, 0x4106);
  {
    TStyleListDialogModel model(*doc, false);
    // The row is found by name rather than by a fixed index, so adding another style above does
    // not shift the highlight. Its base, Quote, is among the expanded names below.
    model.Highlight(styles.IndexOfName(u"Quote Small"));
    model.ExpandedNames() = {u"Normal", u"Quote"};
    TEditStyleListForm form(model);
    Shoot(folder, "style", form);
  }
  {
    TStyleEditLists lists(*doc);
    TEditStyleModel model(styles, styles.IndexOfName(u"Address"), false, lists);
    TEditStyleForm form(model);
    Shoot(folder, "edit-style", form);
  }
  {
    // The callback ignores which source it is asked for and hands back this same document, so no
    // Normal.rtf has to exist. It passes a bare pointer; doc keeps the ownership and outlives the
    // model.
    TImportStylesModel model({{"Normal.rtf", u"Template \"Normal.rtf\"", false}, {"", u"Zorida Vuro", true}},
                             [&doc](const TImportSource&) { return TImportSourceDocument{doc.get(), nullptr}; });
    model.ChooseSource(0);
    model.SetTicked(1, true);
    TImportStylesForm form(model);
    Shoot(folder, "import-styles", form);
  }
  {
    // The language is added to the shared manager before the model is built on that manager.
    LangManager().AddRecentLanguage(0x0407);
    TChooseLangModel model(LangManager(), 0x0409, kChooseLanguageOfferNone);
    TChooseLangForm form(model, "Language");
    Shoot(folder, "language", form);
  }
  // The exit status reports whether this marker could be created: 0 if so, 1 if not.
  QFile done(folder + QStringLiteral("/done"));
  return done.open(QIODevice::WriteOnly) ? 0 : 1;
}
