/*
 * Finds the user's language id and time separator from the environment, Qt's system locale and the
 * input method. LanguageIdFromPosixLocale turns locale names into ids, with 0 taken as unknown;
 * InputMethodLanguageId then falls back on UserDefaultLanguageId, which ends at 1033, so neither
 * returns 0.
 */
#include "platform/UserLocale.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <cstdlib>

#include "platform/LanguageTags.h"

namespace platform {

int UserDefaultLanguageId() {
  // The POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first one with a value decides alone: if its language
    // is unknown the answer is 1033, and later variables are not tried.
    if (!value || !*value) continue;
    const int id = LanguageIdFromPosixLocale(value);
    return id ? id : 1033;
  }
  return 1033;
}

char16_t UserTimeSeparator() {
  // The separator is what follows the hour field of the short time format.
  const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
  qsizetype i = 0;
  while (i < format.size() && format[i] != u'h' && format[i] != u'H') ++i;
  while (i < format.size() && (format[i] == u'h' || format[i] == u'H')) ++i;
  // "HH:mm" gives ":" and "h.mm" gives "."; a letter, a space or the format's end after the hours
  // gives ":".
  if (i >= format.size() || format[i].isLetter() || format[i].isSpace()) return u':';
  return format[i].unicode();
}

int InputMethodLanguageId() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return UserDefaultLanguageId();
  const QLocale locale = QGuiApplication::inputMethod()->locale();
  // The C locale names no language to look up.
  if (locale.language() == QLocale::C) return UserDefaultLanguageId();
  const int id = LanguageIdFromPosixLocale(locale.name().toStdString());
  return id != 0 ? id : UserDefaultLanguageId();
}

}  // namespace platform
