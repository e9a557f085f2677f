// Quantities, compiled functions and model lines: creation, destruction, titles.
#include "model/compile_grandeur.h"

#include "model/compile_arbre.h"
#include "util/statcalc.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <limits>

// Builds quantities and model lines together with the objects they own, leaves a quantity's name,
// unit and kind to a separate init, and picks its displayed title.
Tfonction::Tfonction() = default;

Tfonction::~Tfonction() = default;

Tgrandeur::Tgrandeur()
    : valeurCourante(std::numeric_limits<double>::quiet_NaN()), fonct(std::make_unique<Tfonction>()),
      IncertCalcA(std::make_unique<Tfonction>()), IncertCalcB(std::make_unique<Tfonction>())
{
    // The two uncertainty functions keep the default g_fonction; init changes none of these kinds.
    fonct->genreC = g_experimentale;
}

Tgrandeur::~Tgrandeur() = default;

void Tgrandeur::init(const QString& N, const QString& U, const QString& E, TgenreGrandeur Agenre)
{
    // Reset first, so an empty U leaves no earlier unit behind.
    Tunite::Init();
    nom = N;
    fonct->expression = E;
    fonct->addrY = this;
    genreG = Agenre;
    if (!U.isEmpty())
        AffecteNomUnite(U);
}

QString Tgrandeur::TitreAff() const
{
    // For LaTeX the name is a formula and the description running text.
    if (TitreSignification())
        return modeLatex ? TexteBrutVersLatex(fonct->expression) : fonct->expression;
    return modeLatex ? "$" + ChaineVersLatexMath(nom) + "$" : nom;
}

bool Tgrandeur::TitreSignification() const
{
    // An empty description falls back to the name.
    return AffSignif && !fonct->expression.isEmpty();
}

Tmodele::Tmodele() : ResiduStat(std::make_unique<TcalculStatistiqueResidu>()) {}

// Defined here because the header only forward-declares TcalculStatistiqueResidu, which unique_ptr
// needs complete to delete.
Tmodele::~Tmodele() = default;
