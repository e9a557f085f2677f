#pragma once
// Writing user arrays into regions of a data array: one routine for every key (stored type, user
// representation, variant, byte order) and the selector that hands out the routine of a key.
#include "fits/LumevantCommon.h"
#include "fits/LumevantDataRead.h"

namespace Lumevant {

// Proc := the write routine of the key, or nil when the key has none. Swapping (byte-reversing)
// routines are chosen when HostOrderReversed answers True.
void SelectProcWrite(TBitPix BitPix, double BScale, double BZero, TRep Rep, TProcDataAccess& Proc);

// The write routine of an explicit key, nil as for ProcReadDeCle.
TProcDataAccess ProcWriteDeCle(TBitPix BitPix, TVariante Variante, TRep Rep, bool Swapping);

} // namespace Lumevant
