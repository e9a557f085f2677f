/*
 * Moves the table of constants between its ini file, where each title is a section, and the three
 * parallel lists read elsewhere. Reading gives the rows as they stand, incomplete ones included;
 * it is the writing that drops those. Writing rebuilds the sections from nothing and replaces the
 * caller's lists only once the file has been updated, so that the lists and the file agree after a
 * failure too.
 */
#include "shell/constante_table.h"

#include "util/inifile.h"

namespace {

const QString cleHint = QStringLiteral("hint");
const QString cleValeur = QStringLiteral("valeur");

} // namespace

void TlistesConstantes::vide()
{
    titreConstante.clear();
    exprConstante.clear();
    hintConstante.clear();
}

// The three lists grow together, one entry each, incomplete text included: skipping one of them
// would shift every later constant against its title.
void TlistesConstantes::ajoute(const TconstanteUniv& constante)
{
    titreConstante << constante.titre;
    exprConstante << constante.valeur;
    hintConstante << constante.aide;
}

// The SI's defining constants (c, h, e, kB, Na) and those that follow from them (F, R) exactly;
// the measured ones (G, μ0, ε0) with the digits of their recommended values of 2018.
const std::vector<TconstanteUniv>& ConstantesDefaut()
{
    // Built at the first call and kept until the program ends, so the reference given out stays
    // valid.
    static const std::vector<TconstanteUniv> table = {
        {QStringLiteral("g"), QStringLiteral("acceleration due to gravity in Paris"),
         QStringLiteral("g=9.809_m/s2")},
        {QStringLiteral("G"), QStringLiteral("gravitational constant"),
         QStringLiteral("G=6.67430e-11_Nm2kg-2")},
        {QStringLiteral("c"), QStringLiteral("speed of light in vacuum"), QStringLiteral("c=299792458_m/s")},
        {QStringLiteral("μ0"), QStringLiteral("vacuum permeability"),
         QStringLiteral("μ0=1.25663706212e-6_H/m")},
        {QStringLiteral("ε0"), QStringLiteral("vacuum permittivity"),
         QStringLiteral("ε0=8.8541878128e-12_F/m")},
        {QStringLiteral("kB"), QStringLiteral("Boltzmann constant"), QStringLiteral("kB=1.380649e-23_J/K")},
        {QStringLiteral("h"), QStringLiteral("Planck constant"), QStringLiteral("h=6.62607015e-34_Js")},
        {QStringLiteral("F"), QStringLiteral("Faraday constant"), QStringLiteral("F=96485.33212_C/mol")},
        {QStringLiteral("e"), QStringLiteral("elementary charge"), QStringLiteral("e=1.602176634e-19_C")},
        {QStringLiteral("Na"), QStringLiteral("Avogadro constant"), QStringLiteral("Na=6.02214076e23_mol-1")},
        {QStringLiteral("R"), QStringLiteral("ideal gas constant"),
         QStringLiteral("R=8.314462618_J.mol-1.K-1")},
        {QStringLiteral("jour"), QStringLiteral("day in seconds"), QStringLiteral("jour=86400_s")},
        {QStringLiteral("ua"), QStringLiteral("astronomical unit in meters"),
         QStringLiteral("ua=149597870700_m")},
    };
    return table;
}

// Titles are data: "g" and "G" are two constants, so section names keep their letter case.
std::optional<std::vector<TconstanteUniv>> LitFichierConstantes(const QString& fichier)
{
    const TfichierIni ini(fichier, Qt::CaseSensitive);
    // A file that was read but has no section gives an empty vector, which callers can tell from
    // this nullopt.
    if (!ini.FichierLu())
        return std::nullopt;
    std::vector<TconstanteUniv> constantes;
    for (const QString& titre : ini.ReadSections())
        constantes.push_back(
            {titre, ini.ReadString(titre, cleHint, QString()), ini.ReadString(titre, cleValeur, QString())});
    return constantes;
}

bool EcritFichierConstantes(const QString& fichier, const std::vector<TconstanteUniv>& lignes,
                            TlistesConstantes& listes)
{
    TfichierIni ini(fichier, Qt::CaseSensitive);
    // Without this erasure a constant deleted or renamed in the table would keep its old section
    // in the file.
    for (const QString& section : ini.ReadSections())
        ini.EraseSection(section);
    TlistesConstantes nouvelles;
    for (const TconstanteUniv& ligne : lignes) {
        // The sections are already erased, so a row left incomplete also loses what the file held
        // for it.
        if (!ligne.complete())
            continue;
        ini.WriteString(ligne.titre, cleHint, ligne.aide);
        ini.WriteString(ligne.titre, cleValeur, ligne.valeur);
        nouvelles.ajoute(ligne);
    }
    if (!ini.UpdateFile())
        return false;
    // Reached only after a successful update; filling the caller's lists in the loop would have
    // changed them even on failure.
    listes = std::move(nouvelles);
    return true;
}
