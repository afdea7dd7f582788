#pragma once
// Range objects in test documents: putting an object's marks into built paragraphs, and the
// text with every object's marks shown, checked for objects that kept only one.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"

class TRangeMarks {
 public:
  explicit TRangeMarks(TDoc& doc) : m_doc(doc) {}

  // Gives the object to the document with its start in front of everything at startChar of
  // startPar and its end at endChar of endPar, in front of the marks already there.
  void Enclose(char name, std::unique_ptr<TField> field, int32_t startPar, int32_t endPar, int32_t endChar,
               int32_t startChar = 0) {
    TField* object = field.release();
    m_doc.AddRangeObject(object);
    m_names[object->Handle()] = name;
    TMemory token;
    AppendContentToken(token, ttFieldEnd, static_cast<int32_t>(object->Handle()));
    TPar& last = m_doc.Par(endPar);
    last.EditContent().Insert(token.Data(), endChar > 0 ? last.CharEndOffset(endChar - 1) : 0, token.Length());
    last.ContentChanged(0);
    token.Clear();
    AppendContentToken(token, ttFieldStart, static_cast<int32_t>(object->Handle()));
    TPar& first = m_doc.Par(startPar);
    first.EditContent().Insert(token.Data(), startChar > 0 ? first.CharEndOffset(startChar - 1) : 0, token.Length());
    first.ContentChanged(0);
    m_doc.Flags().Set(TDocFlag::RangeObjectsStale);
  }

  // The text as "x$ a| b| #" with each object's start as "<N" and its end as "N>". Fails the
  // test for a mark of an object the document does not hold and for an object without both marks.
  std::string Texts() {
    std::string out;
    std::map<THandle, int> starts;
    std::map<THandle, int> ends;
    for (int32_t i = 0; i < m_doc.ParCount(); ++i) {
      if (i > 0) out += ' ';
      const TMemory& content = m_doc.Par(i).Content();
      TContentWalker walker(content.Data(), content.Length());
      TContentItem item;
      while (walker.Next(item)) {
        if (!item.isToken) {
          for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
            out += static_cast<char>(ReadTextUnit(content.Data(), offset));
          continue;
        }
        const auto handle = static_cast<THandle>(item.token.value);
        switch (item.token.tag) {
          case ttFieldStart:
            ++starts[handle];
            out += std::string("<") + m_names[handle];
            break;
          case ttFieldEnd:
            ++ends[handle];
            out += std::string(1, m_names[handle]) + ">";
            break;
          case ttCellEnd: out += "|"; break;
          case ttRowEnd: out += "#"; break;
          case ttSpecialChar: out += item.token.value == scParagraphMark ? "$" : "?"; break;
          default: break;
        }
      }
    }
    const std::vector<TField*>& held = m_doc.RangeObjects();
    for (const TField* field : held) {
      EXPECT_EQ(starts[field->Handle()], 1) << m_names[field->Handle()];
      EXPECT_EQ(ends[field->Handle()], 1) << m_names[field->Handle()];
    }
    for (const auto* marks : {&starts, &ends}) {
      for (const auto& [handle, count] : *marks) {
        const bool inDocument = std::any_of(held.begin(), held.end(), [&](const TField* f) { return f->Handle() == handle; });
        EXPECT_TRUE(inDocument || count == 0) << m_names[handle];
      }
    }
    return out;
  }

 private:
  TDoc& m_doc;
  std::map<THandle, char> m_names;
};
