// The apple's looks and its drawing, around the apple's body centre.
#pragma once

#include <cairo.h>

#include <vector>

namespace artgen::creature {

enum class Mood { Calm, Worried, Panic };

struct AppleLook {
    Mood mood = Mood::Calm;
    double eyeOpen = 1;        // 1 open, 0 shut
    double lookX = 3;          // pupils' shift, towards the worm
    int worry = 0;             // 1 to 3 after bites
    double shake = 0;          // panic shiver, sideways
    int panicStep = 0;         // varies the open mouth
    std::vector<double> bites; // reach of each bite, right of the centre
};

void drawApple(cairo_t* cr, const AppleLook& look);

} // namespace artgen::creature
