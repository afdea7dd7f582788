/*
 * Formats a calendar time by walking a picture from left to right, taking one quoted literal,
 * day-period marker or run of equal characters at a time, and derives a language's default
 * pictures from Qt's locale formats. Both public functions resolve the language through the same
 * helper, so names and default pictures come from one locale. The translation from Qt's format has
 * to yield just the letters and quoting that the formatter reads. No state is kept between calls.
 */
#include "platform/DateTimePictures.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <algorithm>

#include "platform/LanguageTags.h"

namespace platform {
namespace {

// A tag that is empty or starts with a digit names no language, and QLocale answers a tag it does
// not know with the C locale; both cases end in US English.
QLocale LocaleOf(int languageId) {
  const std::string tag = languageId > 0 ? LanguageTag(languageId) : std::string();
  if (tag.empty() || (tag[0] >= '0' && tag[0] <= '9')) return QLocale(QLocale::English, QLocale::UnitedStates);
  const QLocale locale(QString::fromStdString(tag));
  return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

// The width is a minimum and longer numbers are not cut: 7 at width 2 gives "07", 12 at width 1
// gives "12".
std::u16string Number(int value, int width) {
  std::u16string text = QString::number(value).rightJustified(width, u'0').toStdU16String();
  return text;
}

// The position must not lie past the end, or substr throws; near the end substr is merely shorter
// and the comparison fails.
bool StartsWith(std::u16string_view text, size_t at, std::u16string_view prefix) {
  return text.substr(at, prefix.size()) == prefix;
}

// The length of the run of the same character at the position.
size_t RunLength(std::u16string_view text, size_t at) {
  size_t n = 1;
  while (at + n < text.size() && text[at + n] == text[at]) ++n;
  return n;
}

// Qt's date-format syntax to ours: the letters agree but for the day-period and zone markers.
std::u16string FromQtFormat(const QString& format) {
  std::u16string out;
  const std::u16string qt = format.toStdU16String();
  for (size_t i = 0; i < qt.size();) {
    const char16_t c = qt[i];
    if (c == u'\'') {
      // Quoted text is copied with its quotes so that letters inside are not translated. A doubled
      // quote passes as two adjacent quoted pieces and comes out unchanged; an unclosed one runs
      // to the end.
      const size_t close = qt.find(u'\'', i + 1);
      const size_t end = close == std::u16string::npos ? qt.size() : close + 1;
      out.append(qt, i, end - i);
      i = end;
    } else if (c == u'A' || c == u'a') {
      const bool upper = c == u'A';
      out += upper ? u"AM/PM" : u"am/pm";
      // Qt writes the marker with one letter or two, so "h:mm AP" and "h:mm A" both become "h:mm
      // AM/PM".
      i += (i + 1 < qt.size() && (qt[i + 1] == u'P' || qt[i + 1] == u'p')) ? 2 : 1;
    } else if (c == u't' || c == u'z') {
      // A t let through would be read as a day-period marker by the formatter. The blanks before
      // the run go too: "HH:mm:ss t" becomes "HH:mm:ss".
      i += RunLength(qt, i);
      while (!out.empty() && out.back() == u' ') out.pop_back();
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

std::u16string FormatDateTimePicture(std::u16string_view picture, const TCalendarTime& time, int languageId) {
  const QLocale locale = LocaleOf(languageId);
  // Needed only for the weekday; the numbers are printed straight from the time. An impossible
  // date has weekday 0, for which QLocale gives an empty name.
  const QDate date(time.year, time.month, time.day);
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
  const bool pm = time.hour >= 12;
  std::u16string out;
  for (size_t i = 0; i < picture.size();) {
    const char16_t c = picture[i];
    if (c == u'\'') {
      // Literal text; two quotes inside stand for one.
      size_t j = i + 1;
      for (; j < picture.size(); ++j) {
        if (picture[j] != u'\'') {
          out += picture[j];
        } else if (j + 1 < picture.size() && picture[j + 1] == u'\'') {
          out += u'\'';
          ++j;
        } else {
          break;
        }
      }
      // Steps over the closing quote; without one, j is the size and the outer loop ends.
      i = j + 1;
      continue;
    }
    // The markers must be tried before the letter runs, or the M of "AM/PM" would be taken for a
    // month and the m of "am/pm" for minutes.
    if (StartsWith(picture, i, u"AM/PM") || StartsWith(picture, i, u"am/pm")) {
      const std::u16string marker = (pm ? locale.pmText() : locale.amText()).toStdU16String();
      out += c == u'A' ? QString::fromStdU16String(marker).toUpper().toStdU16String()
                       : QString::fromStdU16String(marker).toLower().toStdU16String();
      i += 5;
      continue;
    }
    if (StartsWith(picture, i, u"A/P") || StartsWith(picture, i, u"a/p")) {
      const char16_t letter = pm ? u'P' : u'A';
      // Lower-case ASCII letters lie 32 above the capitals: P is 80, p is 112.
      out += c == u'A' ? letter : static_cast<char16_t>(letter + 32);
      i += 3;
      continue;
    }
    const size_t run = RunLength(picture, i);
    switch (c) {
      case u'd':
        if (run >= 4) out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat).toStdU16String();
        else if (run == 3) out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat).toStdU16String();
        else out += Number(time.day, static_cast<int>(run));
        break;
      case u'M':
        if (run >= 4) out += locale.monthName(time.month, QLocale::LongFormat).toStdU16String();
        else if (run == 3) out += locale.monthName(time.month, QLocale::ShortFormat).toStdU16String();
        else out += Number(time.month, static_cast<int>(run));
        break;
      case u'y':
        // In 2007, "yyy" and "yyyy" give "2007", "yy" gives "07" and "y" gives "7".
        if (run >= 3) out += Number(time.year, 4);
        else out += Number(time.year % 100, static_cast<int>(run));
        break;
      // Padding stops at two digits for the clock fields, so "hhh" prints like "hh".
      case u'h': out += Number(hour12, static_cast<int>(std::min<size_t>(run, 2))); break;
      case u'H': out += Number(time.hour, static_cast<int>(std::min<size_t>(run, 2))); break;
      case u'm': out += Number(time.minute, static_cast<int>(std::min<size_t>(run, 2))); break;
      case u's': out += Number(time.second, static_cast<int>(std::min<size_t>(run, 2))); break;
      case u't': {
        const QString marker = pm ? locale.pmText() : locale.amText();
        out += run >= 2 ? marker.toStdU16String() : marker.left(1).toStdU16String();
        break;
      }
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

std::vector<std::u16string> DefaultDateTimePictures(int languageId, TPictureKind kind) {
  const QLocale locale = LocaleOf(languageId);
  std::vector<std::u16string> pictures;
  // Keeps the first of equal pictures, so the order of the calls below is the order of preference.
  // The fixed picture added last ensures that the list is not empty.
  const auto add = [&pictures](std::u16string picture) {
    if (!picture.empty() && std::find(pictures.begin(), pictures.end(), picture) == pictures.end())
      pictures.push_back(std::move(picture));
  };
  if (kind == TPictureKind::Date) {
    add(FromQtFormat(locale.dateFormat(QLocale::ShortFormat)));
    add(FromQtFormat(locale.dateFormat(QLocale::LongFormat)));
    add(u"yyyy-MM-dd");
  } else {
    add(FromQtFormat(locale.timeFormat(QLocale::ShortFormat)));
    add(FromQtFormat(locale.timeFormat(QLocale::LongFormat)));
    add(u"HH:mm");
  }
  return pictures;
}

}  // namespace platform
