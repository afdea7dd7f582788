#pragma once
// Accelerator letters of menu captions: "&" marks the letter, "&&" is a literal ampersand. When
// a caption change makes two siblings share a letter, the later one moves to a free letter.

#include <QChar>
#include <QList>
#include <QString>

class QAction;

// The upper-cased character after the first single "&", or a null QChar.
QChar MenuAccelerator(const QString& caption);
// The caption with its accelerator on the first letter or digit (before any tab) that is not
// among the used ones, when its own letter is used; without an accelerator when none is free.
QString RepairAccelerator(const QString& caption, const QList<QChar>& used);
// Gives the item another accelerator when a sibling (another item of the list) uses its letter.
void RepairMenuAccelerator(QAction* item, const QList<QAction*>& siblings);
