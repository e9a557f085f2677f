#pragma once
// The native document (.tw3): its writer, its pages, and what it asks of the windows.
#include "io/tw3_ecriture.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_page.h"
