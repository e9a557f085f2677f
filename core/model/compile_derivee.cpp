// Partial derivatives of compiled functions.
#include "model/compile_arbre.h"
#include "model/compile_grandeur.h"

void Tfonction::DeriveePartielle(Tgrandeur*, Pelement& d, TsetGrandeur& dep)
{
    // No derivative tree is built yet: callers find d nil and the equation solver falls back
    // on what it does without a derivative.
    dep.reset();
    LibereElement(d);
}
