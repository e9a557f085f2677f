#pragma once
// The document model and its expression language.
#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_parseur.h"
#include "model/compile_types.h"
#include "model/compile_undo.h"
#include "model/compile_unite.h"
