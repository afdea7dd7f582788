/*
 * Runs the envelope dialog around one TEnvelopeModel. Most controls write the user's choice to the
 * model and then call Refresh, which sets the controls from the model again; the four address
 * positions go straight to the shared EnvelopeOptions() instead. The two address texts stay in
 * their memos until ReadAddresses copies them to the model, so printing, adding, previewing and
 * closing all read them before using the model. ShowEnvelopesDialog looks for envelopes in the
 * document before it builds the model, because the answer decides whether printing the selected
 * envelopes is offered. OfferToPrintAttachedEnvelopes prepares a selection over the last pages and
 * then enters by that same route.
 */
#include "dialogs/envelopes/EnvelopeForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/DlgButtons.h"
#include "base/FormatProps.h"
#include "base/MeasureUnits.h"
#include "base/MessageBox.h"
#include "base/PictureConversions.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/SelectionCopy.h"
#include "controls/ValidCmp.h"
#include "dialogs/envelopes/AddressBookEditor.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "dialogs/envelopes/AddressEntryForm.h"
#include "dialogs/envelopes/EnvelopePreview.h"
#include "document/layout/PageThumbnails.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kEnvelopesHelpTopic = 37000;
constexpr int32_t kCommandNewDocument = 100;
constexpr int32_t kCommandHeaderFooter = 7200;
// Serves both as the index into OptionalMessages and as the number handed to ShowOptionalMessage,
// so the two uses must stay in step.
constexpr int kOptMsgPrintAttachedEnvelopes = 13;


// Drops the carriage returns for the Qt text fields, which break lines at a line feed alone:
// "A\r\nB" becomes "A\nB". ReadAddresses goes the other way with ToCrLf.
QString Shown(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)).remove(QLatin1Char('\r')); }

// The paragraph holds an index into the document's style table, which is checked before use; an
// invalid index counts as no address. The comparison is by built-in id, so neither the position of
// a style in the table nor its name matters.
bool IsAddressPar(TDoc& doc, int32_t par) {
  const int32_t style = GetParProp(doc.Par(par).Format(), ppStyle);
  if (!doc.Styles().IsValidIndex(style)) return false;
  const int32_t id = doc.Styles()[style].BuiltInId;
  return id == kDeliveryAddressStyleId || id == kReturnAddressStyleId;
}

// One address paragraph is enough for a yes. With a selection only its paragraphs count, and a
// selection of several ranges is refused outright; without one, the whole page of the caret is
// searched.
bool ShowsEnvelopeHere(TDoc& doc) {
  const int32_t last = doc.StoryLastPar(TStory::Main);
  if (!doc.Selection().IsEmpty()) {
    if (doc.Selection().GetCount() != 1) return false;
    const TTextRange range = doc.Selection().GetRange(0);
    // The end is limited to the last paragraph of the main text, so a range reaching beyond it
    // does not test paragraphs of other stories.
    for (int32_t par = range.start.paragraph; par <= std::min(range.end.paragraph, last); ++par)
      if (IsAddressPar(doc, par)) return true;
    return false;
  }
  // Address paragraphs anywhere on the page count, before or after the caret, so the loop goes
  // through the whole main text and filters by page.
  const int32_t page = doc.PageOfPar(doc.caret.paragraph);
  for (int32_t par = 0; par <= last; ++par)
    if (doc.PageOfPar(par) == page && IsAddressPar(doc, par)) return true;
  return false;
}

// A thumbnail of the envelope with its address places.
class TEnvelopePreviewBox : public QWidget {
 public:
  // Keeps a reference to the model and reads it at each paint, so an update() is all it takes to
  // show a change.
  TEnvelopePreviewBox(TEnvelopeModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("PreviewBox"));
    setMinimumSize(150, 100);
  }

 protected:
  // Draws the envelope into a bitmap of the widget's size and then copies that to the screen. When
  // the bitmap cannot be sized, nothing is painted.
  void paintEvent(QPaintEvent*) override {
    platform::TBitmap picture;
    if (!picture.SetSize(width(), height(), platform::TPixelFormat::Bits32)) return;
    const TEnvelopeOptions& options = EnvelopeOptions();
    TEnvelopePreview envelope{options.deliveryLeft, options.deliveryTop, options.returnLeft, options.returnTop, m_model.Omit()};
    TPagePreview preview;
    // Must come before the assignments below, which fill in only the page fields that matter here.
    ClearPageParams(preview.page);
    preview.page.pageWidth = m_model.Width();
    preview.page.pageHeight = m_model.Height();
    preview.page.marginLeft = preview.page.marginRight = preview.page.marginTop = preview.page.marginBottom = 0;
    preview.page.mirrorMargins = 0;
    preview.frame = true;
    // Only the address of a local is stored, so the envelope data has to live until
    // PaintPagePreview has returned.
    preview.envelope = &envelope;
    const QColor background = palette().window().color();
    // Packs the colour with red in the lowest byte and blue in the third: red 0x11, green 0x22,
    // blue 0x33 give 0x332211. QColor::rgb() has red and blue the other way round and would not
    // fit here.
    preview.background = static_cast<uint32_t>(background.red() | background.green() << 8 | background.blue() << 16);
    platform::TPainterCanvas canvas(picture);
    PaintPagePreview(canvas, {0, 0, width(), height()}, preview);
    QPainter painter(this);
    painter.drawImage(0, 0, platform::BitmapImageView(picture));
  }

 private:
  TEnvelopeModel& m_model;
};

// One feed method: its picture, framed twice while chosen.
class TFeedBox : public QWidget {
 public:
  // The box does not change the model itself: a click only runs the callback, which sets the feed
  // method and refreshes the form, so that the box chosen before loses its frames too.
  TFeedBox(TEnvelopeModel& model, int32_t feed, std::function<void()> chosen, QWidget* parent)
      : QWidget(parent), m_model(model), m_feed(feed), m_chosen(std::move(chosen)) {
    setObjectName(QStringLiteral("FeedBox%1").arg(feed));
    setMinimumSize(48, 56);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QImage strip = Strip();
    if (!strip.isNull()) {
      // The strip holds equal cells side by side: first one for each feed method face up, then the
      // same methods face down. Feed 2 is therefore cell 2 face up and cell 2 + kFeedMethodCount
      // face down.
      const int cell = strip.width() / (2 * kFeedMethodCount);
      const int index = m_feed + (m_model.FaceUp() ? 0 : kFeedMethodCount);
      const QImage picture = strip.copy(index * cell, 0, cell, strip.height());
      painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
    }
    if (m_model.Feed() != m_feed) return;
    painter.setPen(palette().highlight().color());
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the reduced right and bottom. In a box 48 pixels wide the outer frame runs from column
    // 0 to 47 and the inner one from 2 to 45, leaving a gap of one pixel.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
  }
  void mousePressEvent(QMouseEvent*) override { m_chosen(); }

 private:
  // Loaded at the first paint and shared by all feed boxes from then on. The copy() gives the
  // image pixels of its own, since the bitmap is gone when the initializer ends. An empty bitmap
  // gives a null image, and the boxes then show just their background and frames.
  static QImage Strip() {
    static const QImage strip = [] {
      const platform::TBitmap bitmap = LoadPngResource("ENVFEED");
      return bitmap.IsEmpty() ? QImage() : platform::BitmapImageView(bitmap).copy();
    }();
    return strip;
  }

  TEnvelopeModel& m_model;
  int32_t m_feed;
  std::function<void()> m_chosen;
};

// The limits are defined in twips but the field counts in the user's unit, so each is converted.
// The step of 144 twips is a tenth of an inch.
TUpDownEdit* MeasureEdit(QWidget* parent, const char* name) {
  auto* edit = new TUpDownEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetUnitTail();
  edit->Min = TwipsToUnits(kMinEnvelopeSide);
  edit->Max = TwipsToUnits(kMaxEnvelopeSide);
  edit->Increment = TwipsToUnits(144);
  return edit;
}

// Values are whole numbers in hundredths of a percent: 4000 stands for 40 %, and the step of 100
// for one percent. Refresh relies on this scale when it divides by 10000.
TUpDownEdit* PercentEdit(QWidget* parent, const char* name, int32_t minimum, int32_t maximum) {
  auto* edit = new TUpDownEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetSepDigits(2);
  edit->SetTailString(u" %");
  edit->Min = minimum;
  edit->Max = maximum;
  edit->Increment = 100;
  return edit;
}

QPushButton* BookButton(QWidget* parent, const char* hint) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setToolTip(QString::fromLatin1(hint));
  button->setFixedWidth(28);
  return button;
}

}  // namespace

// A selection without an address is final: the caret is moved only when nothing is selected and
// the document has envelope pages. It then stays at the end of the main text, whatever the second
// look finds.
bool FindSelectedEnvelopes(TDoc& doc) {
  if (ShowsEnvelopeHere(doc)) return true;
  if (!doc.Selection().IsEmpty() || CountEnvelopePages(doc) == 0) return false;
  doc.caret = MainTextFinalMark(doc);
  return ShowsEnvelopeHere(doc);
}

// Creates the controls, connects them, and only then calls Refresh for their first values. The
// model is held by reference and has to outlive the form; the active document may be null.
TEnvelopeForm::TEnvelopeForm(TEnvelopeModel& model, TDoc* active)
    : TStdDlgForm(nullptr, 0), m_model(model), m_active(active) {
  setWindowTitle(QStringLiteral("Envelopes"));
  SetHelpContext(kEnvelopesHelpTopic);
  auto* grid = new QGridLayout(this);

  // For whom.
  m_addressPanel = new QGroupBox(this);
  auto* addresses = new QGridLayout(m_addressPanel);
  m_single = new QRadioButton(QStringLiteral("Create envelope for a &single addressee"), m_addressPanel);
  m_single->setObjectName(QStringLiteral("SingleRadBtn"));
  addresses->addWidget(m_single, 0, 0, 1, 2);
  auto* deliveryLabel = new QLabel(QStringLiteral("&Delivery address:"), m_addressPanel);
  addresses->addWidget(deliveryLabel, 1, 0);
  m_delivery = new QPlainTextEdit(m_addressPanel);
  deliveryLabel->setBuddy(m_delivery);
  m_delivery->setObjectName(QStringLiteral("DeliveryMemo"));
  m_delivery->setMinimumSize(260, 80);
  addresses->addWidget(m_delivery, 2, 0);
  auto* deliveryBook = BookButton(m_addressPanel, "Select delivery address");
  addresses->addWidget(deliveryBook, 2, 1, Qt::AlignTop);
  m_multiple = new QRadioButton(QStringLiteral("Create envelopes for &multiple addressees"), m_addressPanel);
  m_multiple->setObjectName(QStringLiteral("MultipleRadBtn"));
  addresses->addWidget(m_multiple, 3, 0, 1, 2);
  auto* chosenLabel = new QLabel(QStringLiteral("&Delivery addresses:"), m_addressPanel);
  addresses->addWidget(chosenLabel, 4, 0);
  m_chosen = new QLineEdit(m_addressPanel);
  chosenLabel->setBuddy(m_chosen);
  m_chosen->setObjectName(QStringLiteral("ChosenEdit"));
  m_chosen->setReadOnly(true);
  addresses->addWidget(m_chosen, 5, 0);
  auto* severalBook = BookButton(m_addressPanel, "Select delivery addresses");
  addresses->addWidget(severalBook, 5, 1);
  addresses->addWidget(new QLabel(QStringLiteral("Envelopes will be printed for all selected addresses."), m_addressPanel), 6, 0);
  auto* returnLabel = new QLabel(QStringLiteral("&Return address:"), m_addressPanel);
  m_omit = new QCheckBox(QStringLiteral("&Omit"), m_addressPanel);
  m_omit->setObjectName(QStringLiteral("OmitChkBx"));
  auto* returnRow = new QHBoxLayout;
  returnRow->addWidget(returnLabel);
  returnRow->addStretch(1);
  returnRow->addWidget(m_omit);
  addresses->addLayout(returnRow, 7, 0);
  // The only place where the model's return address reaches the memo. Refresh leaves the text
  // alone, so that a click elsewhere does not wipe out what the user has typed.
  m_return = new QPlainTextEdit(Shown(m_model.returnAddress), m_addressPanel);
  m_return->setObjectName(QStringLiteral("ReturnMemo"));
  m_return->setMinimumSize(260, 70);
  returnLabel->setBuddy(m_return);
  addresses->addWidget(m_return, 8, 0);
  auto* returnBook = BookButton(m_addressPanel, "Select return address");
  addresses->addWidget(returnBook, 8, 1, Qt::AlignTop);
  grid->addWidget(m_addressPanel, 0, 0);
  m_selected = new QRadioButton(QStringLiteral("Print envelope(s) selected in the document"), this);
  m_selected->setObjectName(QStringLiteral("SelectedRadBtn"));
  m_selected->setEnabled(m_model.SelectedEnvelopesOffered());
  grid->addWidget(m_selected, 1, 0);

  // The envelope.
  m_options = new QGroupBox(QStringLiteral("Options"), this);
  auto* options = new QGridLayout(m_options);
  // Columns: label, field, room for the field's arrows, its tail, a button.
  auto* sizeLabel = new QLabel(QStringLiteral("Envelope si&ze:"), m_options);
  options->addWidget(sizeLabel, 0, 0);
  m_size = new platform::ui::TComboBox(m_options, platform::ui::TComboBox::TStyle::DropDownList);
  m_size->setObjectName(QStringLiteral("SizeCombo"));
  sizeLabel->setBuddy(m_size);
  options->addWidget(m_size, 0, 1, 1, 4);
  auto* widthLabel = new QLabel(QStringLiteral("&Width:"), m_options);
  options->addWidget(widthLabel, 1, 0);
  m_width = MeasureEdit(m_options, "WidthEdit");
  widthLabel->setBuddy(m_width);
  options->addWidget(m_width, 1, 1);
  auto* heightLabel = new QLabel(QStringLiteral("&Height:"), m_options);
  options->addWidget(heightLabel, 2, 0);
  m_height = MeasureEdit(m_options, "HeightEdit");
  heightLabel->setBuddy(m_height);
  options->addWidget(m_height, 2, 1);
  options->setColumnMinimumWidth(2, 22);
  const char* groups[] = {"Delivery address:", "Return address:"};
  const char* captions[] = {"From &left:", "From &top:", "From l&eft:", "From to&p:"};
  const char* names[] = {"DaLeftEdit", "DaTopEdit", "RaLeftEdit", "RaTopEdit"};
  // Least and greatest positions in hundredths of a percent: the delivery address starts 40 to 80
  // % down the envelope, the return address 0 to 20 %. The order, delivery left and top, then
  // return left and top, is shared with the captions, the names, the option fields below and the
  // values in Refresh.
  const int32_t ranges[4][2] = {{0, 8000}, {4000, 8000}, {0, 8000}, {0, 2000}};
  for (int i = 0; i < 4; ++i) {
    // Each pair takes three rows, its heading first: fields 0 and 1 go to rows 4 and 5 under the
    // heading in row 3, fields 2 and 3 to rows 7 and 8 under the one in row 6.
    const int row = 3 + (i / 2) * 3 + i % 2 + 1;
    if (i % 2 == 0) options->addWidget(new QLabel(QString::fromLatin1(groups[i / 2]), m_options), row - 1, 0, 1, 2);
    auto* label = new QLabel(QString::fromLatin1(captions[i]), m_options);
    options->addWidget(label, row, 0);
    m_positions[static_cast<size_t>(i)] = PercentEdit(m_options, names[i], ranges[i][0], ranges[i][1]);
    label->setBuddy(m_positions[static_cast<size_t>(i)]);
    options->addWidget(m_positions[static_cast<size_t>(i)], row, 1);
    m_positionTails[static_cast<size_t>(i)] = new QLabel(m_options);
    options->addWidget(m_positionTails[static_cast<size_t>(i)], row, 3);
    if (i % 2 == 1) {
      const bool delivery = i == 1;
      auto* font = new QPushButton(QString::fromLatin1(delivery ? "&Font..." : "Fo&nt..."), m_options);
      font->setObjectName(QString::fromLatin1(delivery ? "DaFontBtn" : "RaFontBtn"));
      font->setEnabled(HasEnvelopeFormatLoader());
      // The flag is captured by value, because the click comes long after this pass of the loop
      // has ended.
      connect(font, &QPushButton::clicked, this, [this, delivery] {
        if (EditAddressFont(delivery ? kDeliveryAddressStyleId : kReturnAddressStyleId)) Refresh();
      });
      options->addWidget(font, row, 4);
    }
  }
  options->addWidget(new QLabel(QStringLiteral("Preview:"), m_options), 10, 0);
  m_preview = new TEnvelopePreviewBox(m_model, m_options);
  options->addWidget(m_preview, 11, 0, 1, 4);
  auto* zoom = new QPushButton(QStringLiteral("Preview"), m_options);
  zoom->setObjectName(QStringLiteral("PreviewBtn"));
  zoom->setEnabled(HasEnvelopePreviewWindow());
  connect(zoom, &QPushButton::clicked, this, [this] { PreviewClicked(); });
  options->addWidget(zoom, 11, 4, Qt::AlignBottom);
  grid->addWidget(m_options, 0, 1);

  // The feed method and the buttons.
  auto* feedPanel = new QGroupBox(QStringLiteral("Feed method:"), this);
  auto* feed = new QGridLayout(feedPanel);
  for (int32_t method = 0; method < kFeedMethodCount; ++method) {
    m_feeds[static_cast<size_t>(method)] = new TFeedBox(m_model, method, [this, method] {
      m_model.SetFeed(method);
      Refresh();
    }, feedPanel);
    feed->addWidget(m_feeds[static_cast<size_t>(method)], 0, method);
  }
  m_faceUp = new QRadioButton(QStringLiteral("Face &up"), feedPanel);
  m_faceDown = new QRadioButton(QStringLiteral("Fa&ce down"), feedPanel);
  feed->addWidget(m_faceUp, 1, 0, 1, 3);
  feed->addWidget(m_faceDown, 1, 3, 1, 3);
  grid->addWidget(feedPanel, 1, 1, 2, 1);
  auto* buttons = new QHBoxLayout();
  auto* print = new QPushButton(QStringLiteral("Print"), this);
  print->setObjectName(QStringLiteral("PrintBtn"));
  m_add = new QPushButton(QStringLiteral("&Add to Document"), this);
  m_add->setObjectName(QStringLiteral("AddBtn"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(m_add);
  buttons->addWidget(close);
  grid->addLayout(buttons, 3, 0, 1, 2);

  // The clicked signal comes from the user and not from setChecked, so the setChecked calls in
  // Refresh do not lead back into these handlers.
  connect(m_single, &QRadioButton::clicked, this, [this] {
    m_model.choice = TEnvelopeChoice::Single;
    Refresh();
  });
  connect(m_multiple, &QRadioButton::clicked, this, [this] {
    m_model.choice = TEnvelopeChoice::Multiple;
    Refresh();
  });
  connect(m_selected, &QRadioButton::clicked, this, [this] {
    m_model.choice = TEnvelopeChoice::Selected;
    Refresh();
  });
  connect(m_omit, &QCheckBox::clicked, this, [this](bool on) {
    m_model.SetOmit(on);
    Refresh();
  });
  connect(m_faceUp, &QRadioButton::clicked, this, [this] {
    m_model.SetFaceUp(true);
    Refresh();
  });
  connect(m_faceDown, &QRadioButton::clicked, this, [this] {
    m_model.SetFaceUp(false);
    Refresh();
  });
  // Like clicked, activated is sent only for a choice made by the user, not when the list is
  // refilled.
  connect(m_size, &QComboBox::activated, this, [this](int item) {
    m_model.ChooseSizeItem(item);
    Refresh();
  });
  // While m_refreshing is set, the change comes from Refresh itself and is ignored, which prevents
  // a loop. Invalid input does not reach the model, but Refresh still runs and sets the field from
  // the model.
  m_width->OnValChange = [this](TValEdit& edit) {
    if (!m_refreshing && edit.IsValid()) m_model.SetWidth(edit.GetTwips());
    if (!m_refreshing) Refresh();
  };
  m_height->OnValChange = [this](TValEdit& edit) {
    if (!m_refreshing && edit.IsValid()) m_model.SetHeight(edit.GetTwips());
    if (!m_refreshing) Refresh();
  };
  // Must list the members in the order of m_positions; each handler below captures its own one.
  int32_t TEnvelopeOptions::*fields[] = {&TEnvelopeOptions::deliveryLeft, &TEnvelopeOptions::deliveryTop,
                                         &TEnvelopeOptions::returnLeft, &TEnvelopeOptions::returnTop};
  for (size_t i = 0; i < m_positions.size(); ++i) {
    m_positions[i]->OnValChange = [this, field = fields[i]](TValEdit& edit) {
      if (m_refreshing) return;
      // Goes directly to the shared options, where the preview box and Refresh read it, so the new
      // position shows at once.
      if (edit.IsValid()) EnvelopeOptions().*field = edit.Value();
      Refresh();
    };
  }
  connect(deliveryBook, &QPushButton::clicked, this, [this] { ChooseDelivery(); });
  connect(severalBook, &QPushButton::clicked, this, [this] { ChooseSeveral(); });
  connect(returnBook, &QPushButton::clicked, this, [this] { ChooseReturn(); });
  connect(print, &QPushButton::clicked, this, [this] { PrintClicked(); });
  connect(m_add, &QPushButton::clicked, this, [this] { AddClicked(); });
  // Closing keeps the return address even though the dialog is rejected. The memos are read first,
  // since the model otherwise still has the text of the last reading.
  connect(close, &QPushButton::clicked, this, [this] {
    ReadAddresses();
    m_model.StoreReturnAddress();
    reject();
  });
  Refresh();
  // With the third choice the address panel is hidden, so its memo cannot take the focus.
  if (m_model.choice != TEnvelopeChoice::Selected) m_delivery->setFocus();
}

// Carries the state one way, from the model and the options to the controls. The flag stays set
// throughout so that the value handlers ignore these changes; anything that returns early from
// here would have to clear it, or the fields would stop responding. The address texts are
// deliberately not set.
void TEnvelopeForm::Refresh() {
  m_refreshing = true;
  const bool selected = m_model.choice == TEnvelopeChoice::Selected;
  m_single->setChecked(m_model.choice == TEnvelopeChoice::Single);
  m_multiple->setChecked(m_model.choice == TEnvelopeChoice::Multiple);
  m_selected->setChecked(selected);
  // The third choice needs only the feed method.
  m_addressPanel->setVisible(!selected);
  m_options->setVisible(!selected);
  m_add->setVisible(!selected);
  m_chosen->setText(QString::fromStdString(m_model.ChosenText()));
  m_omit->setChecked(m_model.Omit());
  m_return->setReadOnly(m_model.Omit());
  m_return->setEnabled(!m_model.Omit());
  m_size->Clear();
  for (const std::string& item : m_model.SizeItems()) m_size->AddItem(item, 0);
  // Clearing the list loses the current item, so it has to be set again after filling.
  m_size->SetItemIndexSilently(m_model.SizeItem());
  m_width->SetTwips(m_model.Width());
  m_height->SetTwips(m_model.Height());
  const TEnvelopeOptions& options = EnvelopeOptions();
  const int32_t values[] = {options.deliveryLeft, options.deliveryTop, options.returnLeft, options.returnTop};
  for (size_t i = 0; i < m_positions.size(); ++i) {
    m_positions[i]->SetValue(values[i]);
    const bool across = i % 2 == 0;
    const int32_t extent = across ? m_model.Width() : m_model.Height();
    // The position as a distance on the envelope: 2500 on a width of 12000 twips gives 12000 *
    // 2500 / 10000 = 3000 twips. The product is formed in 64 bits and divided last, so that it
    // neither overflows nor loses the fraction early.
    const std::string distance = FormatMeasurement(static_cast<int32_t>(int64_t{extent} * values[i] / 10000));
    m_positionTails[i]->setText(QString::fromStdString(FormatOneArgument(across ? "of width (%s)" : "of height (%s)", distance)));
  }
  m_faceUp->setChecked(m_model.FaceUp());
  m_faceDown->setChecked(!m_model.FaceUp());
  for (QWidget* box : m_feeds) box->update();
  m_preview->update();
  // Hiding the panels does not shrink the window by itself.
  if (selected) adjustSize();
  m_refreshing = false;
}

// The length limit applies after the conversion to CR LF, so each line break uses up two
// characters of it. Shorter and empty texts pass unchanged.
void TEnvelopeForm::ReadAddresses() {
  m_model.delivery = ToCrLf(m_delivery->toPlainText()).substr(0, kMaxAddressLength);
  m_model.returnAddress = ToCrLf(m_return->toPlainText()).substr(0, kMaxAddressLength);
}

// The model's own check comes first and puts the focus on the address it complains about; the
// number fields follow, and the first failure ends the check. The addresses are read again here,
// so PreviewClicked needs no reading of its own.
bool TEnvelopeForm::Validate() {
  ReadAddresses();
  if (const std::optional<TEnvelopeProblem> problem = m_model.Problem()) {
    ShowInfo(problem->message);
    if (problem->field == TEnvelopeField::Delivery) m_delivery->setFocus();
    else if (problem->field == TEnvelopeField::ReturnAddress) m_return->setFocus();
    return false;
  }
  // The size and position fields are hidden for this choice, so an invalid entry left in one of
  // them must not block printing.
  if (m_model.choice == TEnvelopeChoice::Selected) return true;
  for (TValEdit* edit : {static_cast<TValEdit*>(m_width), static_cast<TValEdit*>(m_height)})
    if (!edit->Validate()) return false;
  for (TUpDownEdit* edit : m_positions)
    if (!edit->Validate()) return false;
  return true;
}

// Only the first chosen entry is used, and it goes to the memo; the model gets it at the next
// ReadAddresses. Cancelling or choosing nothing leaves the memo as it was.
void TEnvelopeForm::ChooseDelivery() {
  TEnvAddressList chosen;
  if (!CheckAddressBooks() || !ChooseAddressesFromBooks({}, chosen, false) || chosen.empty()) return;
  m_delivery->setPlainText(Shown(chosen.front().address));
  m_delivery->setFocus();
}

// Unlike the single choices, a confirmed empty list is accepted here and replaces the earlier
// addresses. The list goes straight to the model, as the field showing it is read-only.
void TEnvelopeForm::ChooseSeveral() {
  TEnvAddressList chosen;
  if (!CheckAddressBooks() || !ChooseAddressesFromBooks({}, chosen, true)) return;
  m_model.chosen = std::move(chosen);
  Refresh();
}

void TEnvelopeForm::ChooseReturn() {
  TEnvAddressList chosen;
  if (!CheckAddressBooks() || !ChooseAddressesFromBooks({}, chosen, false) || chosen.empty()) return;
  m_return->setPlainText(Shown(chosen.front().address));
  m_return->setFocus();
}

// The return address is stored before the check, so it is kept even when something else is
// missing. The dialog closes only after printing succeeded; otherwise it stays open with its
// entries.
void TEnvelopeForm::PrintClicked() {
  ReadAddresses();
  m_model.StoreReturnAddress();
  if (!Validate()) return;
  const bool printed = PrintEnvelopes(m_model, m_active, askDevice);
  // Only the single choice prints the address from the delivery memo, which may be one not yet in
  // a book.
  if (printed && m_model.choice == TEnvelopeChoice::Single) OfferToSaveEnvelopeAddress(m_model.delivery);
  if (printed) accept();
}

// Shows the first envelope only, even when several addressees are chosen. The third choice has no
// preview.
void TEnvelopeForm::PreviewClicked() {
  if (m_model.choice == TEnvelopeChoice::Selected || !Validate()) return;
  const std::vector<TEnvelopeInfo> envelopes = m_model.Envelopes();
  if (envelopes.empty()) return;
  const platform::TBitmap picture = PaintEnvelopePreview(envelopes.front());
  if (!picture.IsEmpty()) ShowEnvelopePreviewWindow(platform::BitmapImageView(picture).copy(), this);
}

void TEnvelopeForm::AddClicked() {
  ReadAddresses();
  m_model.StoreReturnAddress();
  if (!Validate()) return;
  TDoc* doc = m_active;
  // Without an active document a new one is made by command and then fetched as the command
  // target. When there is still none, the dialog stays open and nothing is added.
  if (!doc) {
    ExecuteCommand(kCommandNewDocument);
    doc = CommandTargetDoc();
  }
  if (!doc) return;
  // Has to happen before the caret is moved, so that the envelopes are added from the main text
  // and not while a header or footer is being edited.
  if (IsEditingHeaderFooter(*doc)) ExecuteCommand(kCommandHeaderFooter);
  doc->Selection().Clear();
  doc->caret = MainTextFinalMark(*doc);
  AddEnvelopes(*doc, m_model.Envelopes(), false);
  if (m_model.choice == TEnvelopeChoice::Single) OfferToSaveEnvelopeAddress(m_model.delivery);
  accept();
}

void OfferToPrintAttachedEnvelopes(TDoc& doc, int32_t envelopePages) {
  const auto pageCount = static_cast<int32_t>(doc.Pages().size());
  // Also refuses a count larger than the document, which would make the first page below negative.
  if (envelopePages <= 0 || envelopePages > pageCount) return;
  if (ShowOptionalMessage(OptionalMessages[kOptMsgPrintAttachedEnvelopes].text, TMessageKind::Confirmation,
                          kOptMsgPrintAttachedEnvelopes) != kResultYes)
    return;
  // Pages count from 0: with 10 pages, 2 of them envelopes, the first envelope page is 8.
  const int32_t firstPage = pageCount - envelopePages;
  const TTextPos end = MainTextFinalMark(doc);
  // Falls back to the last paragraph when none is found on the envelope pages.
  int32_t first = end.paragraph;
  for (int32_t par = 0; par <= end.paragraph; ++par) {
    if (doc.PageOfPar(par) < firstPage) continue;
    first = par;
    break;
  }
  // The selection makes FindSelectedEnvelopes look at exactly these paragraphs. The caret must be
  // in the main text as well, because ShowEnvelopesDialog does not search the document otherwise.
  doc.Selection().SetRange(first, 0, end.paragraph, end.character);
  doc.caret = end;
  ShowEnvelopesDialog(&doc);
  // Runs however the dialog ended; the selection made here is dropped and the caret is left at the
  // end of the main text.
  doc.Selection().Clear();
  doc.caret = MainTextFinalMark(doc);
}

// The search is skipped without a document or with the caret outside the main text, so the null
// pointer is not dereferenced. The model is declared before the form and thus destroyed after it,
// as the form and its boxes hold references to it.
void ShowEnvelopesDialog(TDoc* active) {
  const bool inMainText = active && active->StoryOfPar(active->caret.paragraph) == TStory::Main;
  TEnvelopeModel model(inMainText && FindSelectedEnvelopes(*active));
  TEnvelopeForm form(model, active);
  (void)ExecuteDialogForm(form);
}
