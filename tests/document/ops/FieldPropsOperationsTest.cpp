/*
 * Applies and reverses recorded changes of a field's code and type and of the document's default
 * language: Redo puts the new value in, and Undo puts the old one back.
 */
#include "document/ops/FieldPropsOperations.h"

#include <gtest/gtest.h>

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/ops/DocumentSettingOperations.h"

TEST(FieldPropsOperations, CodeAndTypeExchangeOnEveryRun) {
  TDoc doc;
  TField field(TFieldKind::Field, kFieldTypePage);
  field.text = u"PAGE";
  TEditFieldOperation edit(doc, field, u"PAGE \\* roman");
  // Cleared first, so the check after Redo shows that the edit itself marks the range objects
  // stale.
  doc.Flags().Clear(TDocFlag::RangeObjectsStale);
  edit.Redo();
  EXPECT_EQ(field.text, u"PAGE \\* roman");
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::RangeObjectsStale));
  edit.Undo();
  EXPECT_EQ(field.text, u"PAGE");

  TChangeFieldPropsOperation change(doc, field, kFieldTypeHyperlink, u"HYPERLINK \"x\"");
  change.Redo();
  EXPECT_EQ(field.FieldType(), kFieldTypeHyperlink);
  EXPECT_EQ(field.text, u"HYPERLINK \"x\"");
  change.Undo();
  EXPECT_EQ(field.FieldType(), kFieldTypePage);
  EXPECT_EQ(field.text, u"PAGE");
}

TEST(DocumentSettingOperations, DefaultLanguageExchanges) {
  TDoc doc;
  const int32_t language = doc.defaultLanguage;
  TChangeDefLangOperation change(doc, 1031);
  change.Redo();
  EXPECT_EQ(doc.defaultLanguage, 1031);
  change.Undo();
  EXPECT_EQ(doc.defaultLanguage, language);
}
