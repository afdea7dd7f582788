#pragma once
// Lets a test change an option record (DocumentOptions(), WriterOptions(), ...) for one scope:
// the record's values are put back when the scope is left, also when a failed ASSERT leaves it
// early, so no test sees another's options.
//
//   testsupport::TScopedOptions options(DocumentOptions());
//   options->groupUndo = false;

namespace testsupport {

template <typename TRecord>
class TScopedOptions {
 public:
  explicit TScopedOptions(TRecord& record) : m_record(record), m_saved(record) {}
  // Sets the record to values for the scope.
  TScopedOptions(TRecord& record, const TRecord& values) : TScopedOptions(record) { m_record = values; }
  ~TScopedOptions() { m_record = m_saved; }
  TScopedOptions(const TScopedOptions&) = delete;
  TScopedOptions& operator=(const TScopedOptions&) = delete;

  TRecord* operator->() const { return &m_record; }
  TRecord& operator*() const { return m_record; }

 private:
  TRecord& m_record;
  const TRecord m_saved;
};

}  // namespace testsupport
