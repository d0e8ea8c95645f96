// scrparams: the screen-parameter record that an effect group and its five effects read, one flat
// record of seven blocks copied whole between groups and callers.
#pragma once

#include <Nestovar/Nestovar.h>

// The simple values in front of the effect blocks; the group copies them without reading them.
struct scrparams_simple_t {
    double wendrill_ruling;      // groove approximate ruling
    double wendrill_angle;       // groove approximate angle
    int wendrill_pattern_shape;  // groove pattern shape
    int quillon_mindot;          // highlight mindot
    int quillon_minhole;         // highlight minhole
    int quillon_transition_h;    // highlight transition type minus 2
    int quillon_transition_s;    // shadow transition type minus 2
    double quillon_dist_h;       // highlight dist_h
    double quillon_dist_s;       // shadow dist_s
    int quillon_scafpixels_h;    // highlight scafpixels_h
    int quillon_scafpixels_s;    // shadow scafpixels_s
};

struct scrparams {
    scrparams_simple_t simple;
    wendrill_properties_t wendrill;
    quillon_properties_t quillon;
    advanced_parameters_t advanced;
    cellcenter_properties_t cellcenter;
    platecell_properties_t platecell;
    concentric_properties_t concentric;
};

// Effect indexes of a group.
enum EffectIndex {
    kEffectConcentric = 0,
    kEffectTavernel = 1,
    kEffectCellCenter = 2,
    kEffectWendrill = 3,
    kEffectPlateCell = 4,
    kEffectCount = 5
};
