// The real parameters of the screen-parameter record in one table: for each effect (and the
// advanced block the groove and PlateCell searches read) the doubles of its block, named as its
// topic stores them, with their sample keys.
//
// A value that is not finite (NaN, infinity) is refused on every road that brings one into a
// group: a caller's record (the class calls, the effect exports), a dot file (the screen
// information reader refuses it) and a sample topic, and when a group makes a tile. A refused
// value fails the call with a text naming the effect's topic, the parameter and the value; it
// never switches the effect off quietly (which the effect's validity test does with a finite
// value it marks invalid) and never reaches a fill.
#pragma once

#include <Dottavel/Dottavel_export.h>
#include <Dottavel/EffectParameters.h>

#include <cstddef>
#include <string>

struct rdb_db;

namespace EffectRealValues {

// The advanced block in place of an effect index.
constexpr int kAdvancedBlock = -1;

struct DOTTAVEL_EXPORT Parameter {
    int effect;            // effect index, or kAdvancedBlock
    const char* topic;     // the block's topic in a dot file
    const char* name;      // the item in that topic
    const char* sampleKey; // the sample key, null when the value is not one
    std::size_t offset;    // of the double in the record

    double Value(const scrparams& record) const;
    void Set(scrparams& record, double value) const;
};

DOTTAVEL_EXPORT const Parameter* begin();
DOTTAVEL_EXPORT const Parameter* end();

// The first parameter of the record that is not finite, or null.
DOTTAVEL_EXPORT const Parameter* FirstNonFinite(const scrparams& record);
// "<topic> '<name>' is not a finite number (<value>)" for a value of the record.
DOTTAVEL_EXPORT std::string RefusalText(const Parameter& p, const scrparams& record);

// The first parameter whose sample key in topic holds a number that is not finite, or null; text
// then names the topic, the key and the value as the sample holds it.
DOTTAVEL_EXPORT const Parameter* FirstNonFiniteSample(rdb_db* handle, const char* topic, std::string& text);

} // namespace EffectRealValues
