#pragma once
// What a person would see as a badly laid out dialog, found from its widgets' geometry once it is
// shown: a control outside the dialog or outside the box that holds it, two controls over each
// other, push buttons touching, a text cut short (a label, a button, a check box, the current text
// of a combo box), a literal "&" where a mnemonic was meant and a list too low to show a row.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QStringList>
#include <algorithm>
#include <typeinfo>
#include <vector>

namespace testsupport {

namespace layoutfaults {

// A widget that only holds others: its children are what the user sees.
inline bool IsContainer(const QWidget& widget) {
  return qobject_cast<const QGroupBox*>(&widget) != nullptr || qobject_cast<const QTabWidget*>(&widget) != nullptr ||
         qobject_cast<const QStackedWidget*>(&widget) != nullptr ||
         qobject_cast<const QSplitter*>(&widget) != nullptr || qobject_cast<const QScrollArea*>(&widget) != nullptr ||
         typeid(widget) == typeid(QWidget) ||
         typeid(widget) == typeid(QFrame);
}

// A container whose children may lie beyond it on purpose (they scroll).
inline bool Scrolls(const QWidget& widget) {
  return qobject_cast<const QAbstractScrollArea*>(&widget) != nullptr ||
         (widget.parentWidget() != nullptr && qobject_cast<const QScrollArea*>(widget.parentWidget()->parentWidget()));
}

// The text as drawn: the mnemonic marks gone, "&&" one "&".
inline QString Shown(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

inline int TextWidth(const QWidget& widget, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
  return widest;
}

inline QString NameOf(const QWidget& widget) {
  QString name = QString::fromUtf8(widget.metaObject()->className());
  if (!widget.objectName().isEmpty()) name += QStringLiteral(" ") + widget.objectName();
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
  else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
  else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) text = group->title();
  else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) text = combo->currentText();
  if (!text.isEmpty())
    name += QStringLiteral(" \"") + Shown(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(40) + QStringLiteral("\"");
  return name;
}

// Where the text of a control is cut; empty when it shows whole.
inline QString CutText(const QWidget& widget) {
  const QFontMetrics metrics = widget.fontMetrics();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
      return {};
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (label->wordWrap()) {
      const int needed = label->heightForWidth(label->width());
      return needed > label->height() ? QStringLiteral("wrapped text needs %1 px of height, has %2").arg(needed).arg(label->height())
                                      : QString();
    }
    const QString text = label->buddy() != nullptr ? Shown(label->text()) : label->text();
    const int needed = TextWidth(widget, text);
    if (needed > room.width()) return QStringLiteral("text needs %1 px, has %2").arg(needed).arg(room.width());
    if (metrics.ascent() + metrics.descent() > room.height())
      return QStringLiteral("text needs %1 px of height, has %2").arg(metrics.ascent() + metrics.descent()).arg(room.height());
    return {};
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    if (button->text().isEmpty() || qobject_cast<const QToolButton*>(&widget) != nullptr) return {};
    int needed = TextWidth(widget, Shown(button->text()));
    if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
    QStyle* style = widget.style();
    if (qobject_cast<const QCheckBox*>(&widget) != nullptr)
      needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &widget) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &widget);
    else if (qobject_cast<const QRadioButton*>(&widget) != nullptr)
      needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &widget) +
                style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &widget);
    else
      needed += 6;  // the button's frame and a pixel of room each side
    if (needed > button->width()) return QStringLiteral("text needs %1 px, has %2").arg(needed).arg(button->width());
    if (metrics.ascent() + metrics.descent() > button->height())
      return QStringLiteral("text needs %1 px of height, has %2").arg(metrics.ascent() + metrics.descent()).arg(button->height());
    return {};
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    if (combo->currentText().isEmpty()) return {};
    int room = 0;
    if (combo->lineEdit() != nullptr) {
      room = combo->lineEdit()->width() - 4;
    } else {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = false;
      option.currentText = combo->currentText();
      room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width() - 2;
    }
    int needed = TextWidth(widget, combo->currentText());
    if (!combo->itemIcon(combo->currentIndex()).isNull()) needed += combo->iconSize().width() + 4;
    if (needed > room) return QStringLiteral("current text needs %1 px, has %2").arg(needed).arg(room);
    return {};
  }
  // A page of controls that the area fits to its width (a picture may scroll sideways).
  if (const auto* area = qobject_cast<const QScrollArea*>(&widget)) {
    if (area->widget() != nullptr && area->widgetResizable() && area->widget()->minimumSizeHint().width() > area->viewport()->width())
      return QStringLiteral("its page needs %1 px, has %2").arg(area->widget()->minimumSizeHint().width()).arg(area->viewport()->width());
    return {};
  }
  if (const auto* list = qobject_cast<const QListView*>(&widget);
      list != nullptr && list->horizontalScrollBar()->isVisible())
    return QStringLiteral("its rows need %1 px, has %2")
        .arg(list->horizontalScrollBar()->maximum() + list->viewport()->width())
        .arg(list->viewport()->width());
  if (const auto* list = qobject_cast<const QAbstractItemView*>(&widget)) {
    const QAbstractItemModel* model = list->model();
    if (model == nullptr || model->rowCount() < 2) return {};
    const int row = list->sizeHintForRow(0);
    // Rows of pictures may stand one at a time; rows of text should not.
    if (row > 0 && row < 3 * list->fontMetrics().height() && list->viewport()->height() < 2 * row)
      return QStringLiteral("shows fewer than two rows (%1 px for rows of %2)").arg(list->viewport()->height()).arg(row);
  }
  return {};
}

// A label whose "&" shows as it stands: no buddy takes the mnemonic.
inline bool ShowsLiteralAmpersand(const QWidget& widget) {
  const auto* label = qobject_cast<const QLabel*>(&widget);
  return label != nullptr && label->buddy() == nullptr && label->textFormat() != Qt::RichText &&
         !(label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())) &&
         label->text().contains(QStringLiteral("&&"));
}

// The visible controls among the widget's children, with containers opened: their children
// join the list, the container with them for its own box.
// Controls on a scrolled page are marked: they may lie beyond the view, below or above it.
struct TControl {
  const QWidget* widget;
  bool scrolled;
};
inline void CollectControls(const QWidget& parent, bool scrolled, std::vector<TControl>& controls) {
  for (const QObject* child : parent.children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget == nullptr || widget->isWindow() || !widget->isVisible()) continue;
    controls.push_back({widget, scrolled});
    if (IsContainer(*widget)) CollectControls(*widget, scrolled || Scrolls(*widget), controls);
  }
}

}  // namespace layoutfaults

// Each fault on a line of its own, naming the control; none when the dialog is laid out well.
inline QStringList LayoutFaults(const QWidget& dialog) {
  using namespace layoutfaults;
  QStringList faults;
  std::vector<TControl> collected;
  CollectControls(dialog, false, collected);
  std::vector<const QWidget*> controls;
  const QRect client = dialog.rect();
  for (const auto& [control, scrolled] : collected) {
    controls.push_back(control);
    const QRect box(control->mapTo(&dialog, QPoint(0, 0)), control->size());
    if (!scrolled && !client.contains(box))
      faults << QStringLiteral("%1 lies outside the dialog").arg(NameOf(*control));
    else if (const QWidget* holder = control->parentWidget(); holder != &dialog && !Scrolls(*control) &&
                                                              !holder->rect().contains(control->geometry()))
      faults << QStringLiteral("%1 lies outside %2").arg(NameOf(*control), NameOf(*holder));
    if (const QString cut = CutText(*control); !cut.isEmpty())
      faults << QStringLiteral("%1 is cut (%2)").arg(NameOf(*control), cut);
    if (ShowsLiteralAmpersand(*control)) faults << QStringLiteral("%1 shows a literal \"&&\"").arg(NameOf(*control));
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const QWidget& a = *controls[i];
      const QWidget& b = *controls[j];
      if (a.parentWidget() != b.parentWidget()) continue;
      const QRect overlap = a.geometry().intersected(b.geometry());
      const bool buttons = qobject_cast<const QPushButton*>(&a) != nullptr && qobject_cast<const QPushButton*>(&b) != nullptr;
      if (!overlap.isEmpty()) {
        // A box drawn around controls that are its siblings holds them, and a control may stand
        // on its edge (tabs on their pages' frame); neither covers the other.
        const bool onEdge = std::min(overlap.width(), overlap.height()) <= 2;
        const bool frames = ((IsContainer(a) || IsContainer(b)) && onEdge) ||
                            (IsContainer(a) && a.geometry().contains(b.geometry())) ||
                            (IsContainer(b) && b.geometry().contains(a.geometry()));
        if (!frames) faults << QStringLiteral("%1 overlaps %2").arg(NameOf(a), NameOf(b));
      } else if (buttons && !a.geometry().adjusted(-2, -2, 2, 2).intersected(b.geometry()).isEmpty()) {
        faults << QStringLiteral("%1 touches %2").arg(NameOf(a), NameOf(b));
      }
    }
  }
  return faults;
}

}  // namespace testsupport
