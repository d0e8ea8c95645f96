// The small pieces the effect files share: writing an effect's topic or its sample keys from
// key/value pairs, reading sample values and record texts, and debug lines.
#pragma once

#include <Dottavel/Effect.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

struct rdb_db;

namespace EffectCommon {

// One item of a topic or of sample keys. The failure message names the item by name where it
// has one, else by key; quoted puts a sample value in quotes in that message.
struct Item {
    const char* key;
    std::string value;
    const char* name = nullptr;
    bool quoted = false;
};

// How a failed item is reported: "Error %d in rdb_add_item('name' 'value')" or
// "Error %d in rdb_add_item(<topic> <key> value)".
enum class ItemMessage { Named, Sample };

// Values in the "C" locale, as every topic and sample file stores them.
std::string Int(int value);
std::string Real(double value);
// A fixed text field up to its first NUL.
std::string Text(const char* field, size_t size);

// Adds the items to the topic; the first failure is set on the effect under where.
int AddItems(CEffect& effect, const char* where, rdb_db* handle, const char* topic, const std::vector<Item>& items,
             ItemMessage message);

// Adds the topic under parent, its items and the end-of-topic item.
int WriteTopic(CEffect& effect, const char* where, rdb_db* handle, int parent, const char* topic,
               const std::vector<Item>& items);

// Adds the items to a sample topic.
inline int WriteSampleKeys(CEffect& effect, const char* where, rdb_db* handle, const char* topic,
                           const std::vector<Item>& items)
{
    return AddItems(effect, where, handle, topic, items, ItemMessage::Sample);
}

// Reads the effect's record from a dot's screen information; a dot without the effect's topic
// (the reader's status missing) leaves the effect switched off.
template <typename Record>
int LoadRecord(CEffect& effect, const char* where, scrinfo_handle* handle, const char* dot, Record* record,
               int (*reader)(scrinfo_handle*, const char*, Record*), const char* readerName, int missing)
{
    effect.Invalidate();
    if (record == nullptr)
        return effect.SetError(where, -1, "No valid screen effect parameter handler");
    const int status = reader(handle, dot, record);
    if (status == 1 || status == missing)
        return 0;
    return effect.SetError(where, status, "Error in %s()", readerName);
}

// A sample text into a 64-character record field, NUL-terminated.
void CopyText(char* target, const char* source);

// atoi as the sample files were read: the leading number, 0 without one, held to int; C locale.
int SampleInt(const char* text);

// A sample key's value into a field: a whole number that fits an int, or a finite real (C locale).
// A missing key or a value that is no such number leaves the field as it is.
void ReadSampleInt(rdb_db* handle, const char* topic, const char* key, int& field);
void ReadSampleReal(rdb_db* handle, const char* topic, const char* key, double& field);

// A debug line on standard output, numbers in the "C" locale.
void DebugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace EffectCommon
