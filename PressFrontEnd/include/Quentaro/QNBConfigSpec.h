// One colour-management configuration of a press: ink set, substrate, screen and ink type.
#pragma once

#include <string>

struct QNBConfigSpec {
    // A TCMS::InkSet value; -1 means none (what the getters return when they find nothing).
    int inkSetNumber = -1;
    // Empty texts mean the press's default substrate, screen and ink type.
    std::string substrate;
    std::string screen;
    std::string inkType;
};
