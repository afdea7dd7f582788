/*
 * Loads the eight texts from a record, cuts each to the limit on the way in, and writes them back
 * by position.
 */
#include "dialogs/DocPropertiesModel.h"

namespace {

// The record's texts in the dialog's order.
std::array<std::u16string*, kDocPropFieldCount> Fields(TDocProps& props) {
  // An index here is cast to TDocPropField, so the order must follow the enum.
  return {&props.title,   &props.subject,  &props.author,   &props.manager,
          &props.company, &props.category, &props.keywords, &props.comments};
}

}  // namespace

TDocPropertiesModel::TDocPropertiesModel(const TDocProps& props) {
  // Fields hands out pointers for writing, so the const record is copied first.
  TDocProps copy = props;
  const auto fields = Fields(copy);
  for (size_t i = 0; i < fields.size(); ++i) SetText(static_cast<TDocPropField>(i), *fields[i]);
}

void TDocPropertiesModel::SetText(TDocPropField field, std::u16string text) {
  if (text.size() > kDocPropMaxLength) text.resize(kDocPropMaxLength);
  m_texts[static_cast<size_t>(field)] = std::move(text);
}

void TDocPropertiesModel::CopyTo(TDocProps& props) const {
  const auto fields = Fields(props);
  for (size_t i = 0; i < fields.size(); ++i) *fields[i] = m_texts[i];
}
