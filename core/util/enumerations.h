#pragma once
// Enumerations shared by every window and by the core.

// Display format of the values of a quantity.
enum TnombreFormat {
    fDefaut,
    fExponent,
    fFixed,
    fLongueDuree,
    fDateTime,
    fDate,
    fTime,
    fDegreMinute,
    fBinary,
    fHexa
};

// Graduation of a graph axis.
enum Tgraduation { gLin, gLog, gInv, gdB, gBits };
