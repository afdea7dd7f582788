#pragma once
// TMoveParsOperation: moves a block of paragraphs in front of another paragraph, optionally into
// another story; each run moves it back to where the previous run took it from. With
// KeepRangeObjects the note texts and header/footer containers that start or end at the place
// are carried across the move.

#include <cstdint>

#include "document/ops/SubOperation.h"

enum class TStory : uint8_t;

struct TMoveParsInfo {
  int32_t from = 0;   // first paragraph of the block
  int32_t count = 0;
  int32_t to = 0;     // the block goes in front of this paragraph (index before the move)
  bool changeStory = false;
  bool keepRangeObjects = false;
  TStory fromStory{};
  TStory toStory{};
};

class TMoveParsOperation : public TSubOperation {
 public:
  TMoveParsOperation(TDoc& doc, const TMoveParsInfo& info) : TSubOperation(doc), m_info(info) {}
  void Undo() override;

 private:
  void MoveBlock();

  TMoveParsInfo m_info;
};
