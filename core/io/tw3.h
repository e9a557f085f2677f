#pragma once
// The native document (.tw3): its writer and reader, its pages, the merge of another document
// and the import of its calculations, and what it asks of the windows.
#include "io/tw3_ecriture.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_fusion.h"
#include "io/tw3_lecture.h"
#include "io/tw3_page.h"
