#pragma once
// Each document file's editing time and typed characters, kept between sessions in the path
// records "WritingData": stored when the document is saved, restored when it is opened.

#include <cstdint>
#include <string>
#include <vector>

class TDoc;
class TPathRecords;

// The entry name of the document: its full path, or "Zorida Vuro".
std::u16string WritingDataName(const TDoc& doc);
// Creates or updates the document's entry: whole seconds (rounded), typed characters, the day.
void StoreRecentInfo(TPathRecords& records, const TDoc& doc, int32_t today);
// Takes the editing time and typed characters of the document's entry, when it has one.
void RestoreRecentInfo(const TPathRecords& records, TDoc& doc);
// The document's editing time is not zero.
bool HasWritingTime(const TDoc& doc);
// One of the documents has editing time, or an entry is stored.
bool HasAnyWritingData(const TPathRecords& records, const std::vector<TDoc*>& documents);
// Zeroes the document's editing time and typed characters and drops its stored entry.
void ResetWritingData(TPathRecords& records, TDoc& doc);
// Zeroes those of every document given and drops every stored entry.
void ResetAllWritingData(TPathRecords& records, const std::vector<TDoc*>& documents);
// Saving stores into the settings' "WritingData".
void InstallWritingDataHooks();
