#pragma once
// The FITS object classes: the header-and-data unit with its header core and the walk over
// units, the header card list and the card builder.
#include "fits/LumevantClasses_builder.h"
#include "fits/LumevantClasses_fits.h"
#include "fits/LumevantClasses_frame.h"
#include "fits/LumevantClasses_header.h"
