// The real parameters of the screen-parameter record in one table: for each effect (and the
// advanced block the groove and PlateCell searches read) the doubles of its block, named as its
// topic stores them, with their sample keys.
//
// The rule for each of them: a value is usable when it is finite and every integer the effects
// make of it (a level, a pixel count or offset, a code read from its digits) lies within
// kIntegerRange, the most levels or pixels a tile holds (Ssb::kMaxMaxlevel, 2^30 - 1), so that
// such an integer plus a tile's own level or coordinate is still an int. A row states the largest
// factor by which a use multiplies the value before it becomes an integer, and whether a use also
// takes it as a share of the tile's level range (times its levels) or as a number of pixels at
// the tile's levels per pixel; the value's largest usable magnitude is kIntegerRange over the
// largest of these factors. Without a tile (a record set, loaded or written) only the row's own
// factor counts; the effect that makes levels of a share checks it against the tile it is given.
// A row without factor has no use that makes an integer of a value its effect takes: the
// effect's validity test switches the effect off beyond a range of its own (the CellCenter
// values, a negative ring), the effect refuses the value itself (a ring too wide for any curve, a
// groove ruling or resolution no perforation screen meets) or only compares it. A row may name the
// records in which the effect holds the value within range itself (a Smooth side clamps its
// repositioning): it is usable there.
//
// An unusable value is refused on every road that brings one into a group: a caller's record
// (the class calls, the effect exports), a dot file (the screen information reader refuses a
// value that is not finite, the group's load one too large), a sample topic, and when a group
// makes a tile or writes its topics. A refused value fails the call with -1 and a text naming the
// effect's topic, the parameter and the value ("... is not a finite number (...)" or "... is too
// large for the integers it becomes (...)"); it never switches the effect off quietly (which the
// effect's validity test does with a finite value it marks invalid) and never reaches a fill.
#pragma once

#include <Dottavel/Dottavel_export.h>
#include <Dottavel/EffectParameters.h>
#include <Dottavel/Ssb.h>

#include <cstddef>
#include <string>

struct rdb_db;

namespace EffectRealValues {

// The advanced block in place of an effect index, and every block at once.
constexpr int kAdvancedBlock = -1;
constexpr int kAnyBlock = -2;

constexpr double kIntegerRange = Ssb::kMaxMaxlevel;

// Uses of a value that scale it by a quantity of the tile.
constexpr unsigned kShareOfLevels = 1;  // times the tile's levels: a level
constexpr unsigned kPixelsAtLevels = 2; // factor times the tile's levels per pixel: a level

// The tile quantities of those uses.
struct TileScale {
    double levels = 0;
    double levelsPerPixel = 0;
};

struct DOTTAVEL_EXPORT Parameter {
    int effect;            // effect index, or kAdvancedBlock
    const char* topic;     // the block's topic in a dot file
    const char* name;      // the item in that topic
    const char* sampleKey; // the sample key, null when the value is not one
    std::size_t offset;    // of the double in the record
    double factor;         // the largest factor a use multiplies the value by into an integer; 0: none
    unsigned tileUses;     // kShareOfLevels, kPixelsAtLevels
    bool (*heldIn)(const scrparams& record); // null, or where the effect holds the value in range

    double Value(const scrparams& record) const;
    void Set(scrparams& record, double value) const;
    // Whether value, in place of this parameter of record, is usable (with the tile when given).
    bool Usable(double value, const scrparams& record, const TileScale* tile = nullptr) const;
};

DOTTAVEL_EXPORT const Parameter* begin();
DOTTAVEL_EXPORT const Parameter* end();

// The first parameter of the record (of one effect's block, or of every block) that is not
// usable, or null.
DOTTAVEL_EXPORT const Parameter* FirstUnusable(const scrparams& record, int effect = kAnyBlock,
                                               const TileScale* tile = nullptr);
// "<topic> '<name>' is not a finite number (<value>)" or "<topic> '<name>' is too large for the
// integers it becomes (<value>)" for a value of the record.
DOTTAVEL_EXPORT std::string RefusalText(const Parameter& p, const scrparams& record);

// The first parameter whose sample key in topic holds a number that is not usable in the record
// loaded from it (a number beyond the doubles is not finite), or null; text then names the topic,
// the key and the value as the sample holds it. A text that is no number is not refused.
DOTTAVEL_EXPORT const Parameter* FirstUnusableSample(rdb_db* handle, const char* topic,
                                                     const scrparams& loaded, std::string& text);

} // namespace EffectRealValues
