#pragma once
// The option records that documents and their readers and writers read (TDocumentOptions,
// TWriterOptions, TPictureOptions and the like), kept together in one object. The shell makes
// one at start-up, fills it from the user's settings and installs it; until then, and in tests,
// a program-wide default object answers. Each layer declares its own record types and reaches
// them through this object, so the base layer stores records it does not know.

#include <cstddef>
#include <memory>
#include <vector>

class TOptionRecords {
 public:
  TOptionRecords() = default;
  TOptionRecords(const TOptionRecords&) = delete;
  TOptionRecords& operator=(const TOptionRecords&) = delete;

  // The record of the type; made with its defaults on first use.
  template <typename TRecord>
  TRecord& Get() {
    const size_t slot = SlotOf<TRecord>();
    if (slot >= m_records.size()) m_records.resize(slot + 1);
    std::unique_ptr<THeld>& held = m_records[slot];
    if (!held) held = std::make_unique<THeldRecord<TRecord>>();
    return static_cast<THeldRecord<TRecord>&>(*held).record;
  }

 private:
  struct THeld {
    virtual ~THeld() = default;
  };
  template <typename TRecord>
  struct THeldRecord final : THeld {
    TRecord record{};
  };

  // Slots are numbered in the order record types are first asked for, the same for every object.
  static size_t NextSlot();
  template <typename TRecord>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }

  std::vector<std::unique_ptr<THeld>> m_records;
};

// The installed records, or the defaults while none are installed.
TOptionRecords& OptionRecords();
// Installs records (null: the defaults again) and returns the previous ones.
TOptionRecords* SetOptionRecords(TOptionRecords* records);
