#pragma once
// The transfer function of a filter evaluated over blocks of frequency bins: the tree is turned
// once into a list of complex operations, each run over a whole block with the very routines the
// walk of the tree calls at each node, in the same order, so that every bin gets the bits the walk
// would give it. Only the frequency and the bin number change from bin to bin; every other value
// the tree reads is taken when the program is made.
#include "util/maths_lineaire.h"
#include "util/maths_vecteur.h"

#include <memory>

struct Telement;
class Tgrandeur;
class TprogrammeTransfert;

class TtransfertBlocs {
public:
    static constexpr int tailleBloc = 256;

    // frequence and indice are the quantities the walk sets at each bin.
    TtransfertBlocs(const Telement* arbre, const Tgrandeur* frequence, const Tgrandeur* indice);
    ~TtransfertBlocs();
    TtransfertBlocs(const TtransfertBlocs&) = delete;
    TtransfertBlocs& operator=(const TtransfertBlocs&) = delete;

    // False when the tree holds a node the blocks do not run (a condition, a column function, a
    // function of the real line, a comparison): it is then walked bin by bin.
    bool Possible() const { return programme_ != nullptr; }

    // The values at bins debut..debut+nombre-1 (nombre 1..tailleBloc), frequencies[bin] being the
    // frequency; null when a bin's evaluation raised (the walk then tells which and why).
    const Tcomplexe* Evalue(const TVecteur& frequences, int debut, int nombre);

private:
    std::unique_ptr<TprogrammeTransfert> programme_;
};
