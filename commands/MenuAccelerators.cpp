/*
 * Works out which letter a menu caption uses as its accelerator and rewrites a caption whose
 * letter is already used. RepairMenuAccelerator collects the siblings' letters, has
 * RepairAccelerator build the new caption, and sets the text only if it changed.
 */
#include "commands/MenuAccelerators.h"

#include <QAction>

QChar MenuAccelerator(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
    ++i;  // "&&" stands for one ampersand
  }
  return {};
}

QString RepairAccelerator(const QString& caption, const QList<QChar>& used) {
  const QChar own = MenuAccelerator(caption);
  if (own.isNull() || !used.contains(own)) return caption;
  // First every single "&" is dropped while "&&" pairs stay, then the remaining text is searched
  // for a free letter. With S used, "&Save\tCtrl+S" becomes "Save\tCtrl+S" and then
  // "S&ave\tCtrl+S".
  QString bare;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != u'&') {
      bare += caption[i];
      continue;
    }
    if (i + 1 < caption.size() && caption[i + 1] == u'&') {
      bare += QStringLiteral("&&");
      ++i;
    }
  }
  for (qsizetype i = 0; i < bare.size() && bare[i] != u'\t'; ++i) {
    if (bare[i] == u'&') {
      ++i;  // the second half of a literal ampersand
      continue;
    }
    if (bare[i].isLetterOrNumber() && !used.contains(bare[i].toUpper())) return bare.left(i) + u'&' + bare.mid(i);
  }
  return bare;
}

void RepairMenuAccelerator(QAction* item, const QList<QAction*>& siblings) {
  QList<QChar> used;
  for (const QAction* sibling : siblings) {
    if (sibling == item) continue;
    if (const QChar letter = MenuAccelerator(sibling->text()); !letter.isNull()) used.push_back(letter);
  }
  const QString repaired = RepairAccelerator(item->text(), used);
  if (repaired != item->text()) item->setText(repaired);
}
