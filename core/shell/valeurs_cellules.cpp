/*
 * Sets the power of ten under which each column of quantities is shown, turns typed text back into
 * stored values, and decides how far an edit reaches. The preparation functions write PuissAff and
 * CoeffAff into the shared quantities, and StockeCelluleVariab later divides by the same CoeffAff.
 * A column must therefore be prepared for the page on display before a text typed into it is
 * stored. The automatic increment, the splitting of a pasted line and the search for calculations
 * that read other rows leave the quantities unchanged.
 */
#include "shell/valeurs_cellules.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_parseur.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_nombres.h"
#include "util/nan.h"

#include <cmath>
#include <limits>

namespace {

bool FormatTemporel(TnombreFormat f)
{
    return f == fLongueDuree || f == fDateTime || f == fDate || f == fTime;
}

// A quantity without a fonct counts as experimental, so callers need no null test of their own.
TgenreCalcul GenreCalcul(const Tgrandeur& g)
{
    return g.fonct ? g.fonct->genreC : g_experimentale;
}

void SansPrefixe(Tgrandeur& g)
{
    g.PuissAff = 0;
    g.CoeffAff = 1;
}

void FixePrefixe(Tgrandeur& g, std::int8_t puissance)
{
    g.PuissAff = puissance;
    // The coefficient is the inverse of the power: with power 3 it is 0.001, and a stored 4700 is
    // shown as 4.7.
    g.CoeffAff = std::pow(10.0, -puissance);
}

// A unit that the user did not give and that reads as a plain unit can take a prefix.
bool UniteCalculee(const Tgrandeur& g)
{
    return g.Correct && !g.UniteDonnee && !g.UnitePart && !FormatTemporel(g.FormatU);
}

// The prefix of a column from its largest magnitude, by the rule of the tables.
void PrefixeColonne(Tgrandeur& g, double maxi, bool uniteExigee)
{
    if (maxi > 0 && (!uniteExigee || !g.nomUnite().isEmpty()) && g.FormatU != fDefaut)
        FixePrefixe(g, PuissanceAffichage(maxi, g.puissance));
}

// The prefix of one value shown alone: its own power of three, none when it has none; corrected
// by the unit's own power as in the tables, so that the unit shown takes a prefix.
void PrefixeValeur(Tgrandeur& g, double valeur)
{
    if (!std::isfinite(valeur) || valeur == 0)
        return;
    // Floor rounds towards the smaller power, for negative logarithms too: 0.0047 has logarithm
    // -2.33, which gives -3 and shows 4.7. There is no 1.001 margin here, so 999.5 keeps power 0.
    int p = 3 * static_cast<int>(std::floor(std::log10(std::abs(valeur)) / 3));
    if (p != 0 && g.puissance != 0)
        p = 3 * static_cast<int>(std::floor((p + g.puissance) / 3.0)) - g.puissance;
    FixePrefixe(g, static_cast<std::int8_t>(p));
}

} // namespace

std::int8_t PuissanceAffichage(double maxi, std::int8_t puissanceUnite)
{
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!(maxi > 0) || !std::isfinite(maxi))
        return 0;
    // The margin of 1.001 moves a maximum just under a step to the next one: 999.5 becomes
    // 1000.4995 and gives power 3, where 990 stays at 0.
    int p = 3 * static_cast<int>(std::floor(std::log10(1.001 * maxi) / 3));
    // With a maximum of 5000 and a unit of power 1, p goes from 3 to 2, and the two powers add up
    // to 3. A column that needs no prefix (p is 0) is left without one, whatever the unit's power.
    if (p != 0 && puissanceUnite != 0)
        p = 3 * static_cast<int>(std::floor((p + puissanceUnite) / 3.0)) - puissanceUnite;
    return static_cast<std::int8_t>(p);
}

void PrepareColonnesVariab(const Tpage* page)
{
    const bool entree = LigneEntreeAutorisee();
    for (int k = 0; k < NbreVariab; ++k) {
        Tgrandeur* g = tabGrandeurs[indexVariab[static_cast<std::size_t>(k)]];
        if (!g)
            continue;
        // Reset before any test, so that a quantity skipped below does not keep the prefix of an
        // earlier page.
        SansPrefixe(*g);
        const TgenreCalcul genre = GenreCalcul(*g);
        // While the entry row exists, experimental columns stay without prefix and their values
        // are typed exactly as stored.
        if (!page || (genre == g_experimentale && entree) || genre == g_texte || !UniteCalculee(*g))
            continue;
        const TVecteur& x = page->ValeurVar[indexVariab[static_cast<std::size_t>(k)]];
        // Only the rows in use count towards the maximum. The inner max keeps a negative count
        // from becoming a huge unsigned size.
        const std::size_t n = std::min(x.size(), static_cast<std::size_t>(std::max(0, page->nmes())));
        double maxi = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (std::isfinite(x[i]) && std::abs(x[i]) > maxi)
                maxi = std::abs(x[i]);
        PrefixeColonne(*g, maxi, true);
    }
}

void PrepareColonnesParam()
{
    for (int k = 0; k < NbreConst; ++k) {
        const TcodeGrandeur index = indexConst[static_cast<std::size_t>(k)];
        Tgrandeur* g = tabGrandeurs[index];
        if (!g)
            continue;
        SansPrefixe(*g);
        const TgenreCalcul genre = GenreCalcul(*g);
        if (genre == g_experimentale || genre == g_texte || !UniteCalculee(*g))
            continue;
        // One maximum over all the pages, since the column shows the constant of every page under
        // a single prefix.
        double maxi = 0;
        for (int p = 1; p <= NbrePages; ++p) {
            if (!tabPages[p])
                continue;
            const double v = tabPages[p]->ValeurConst[index];
            if (std::isfinite(v) && std::abs(v) > maxi)
                maxi = std::abs(v);
        }
        PrefixeColonne(*g, maxi, true);
    }
    for (int j = 1; j <= NbreParametres[ParamNormal]; ++j) {
        Tgrandeur* g = tabParametres[ParamNormal][j];
        if (!g)
            continue;
        SansPrefixe(*g);
        double maxi = 0;
        for (int p = 1; p <= NbrePages; ++p) {
            if (!tabPages[p])
                continue;
            const double v = tabPages[p]->ValeurParam[ParamNormal][j];
            if (std::isfinite(v) && std::abs(v) > maxi)
                maxi = std::abs(v);
        }
        // Unlike the constants above, a fitted parameter can take a prefix even when its unit name
        // is empty.
        PrefixeColonne(*g, maxi, false);
    }
}

void PrepareColonnesParamGlb()
{
    for (int k = 0; k < NbreConstGlb; ++k) {
        Tgrandeur* g = tabGrandeurs[indexConstGlb[static_cast<std::size_t>(k)]];
        if (!g)
            continue;
        SansPrefixe(*g);
        if (UniteCalculee(*g) && !g->nomUnite().isEmpty())
            PrefixeValeur(*g, g->valeurCourante);
    }
    for (int j = 1; j <= NbreParametres[ParamGlb]; ++j) {
        if (Tgrandeur* g = tabParametres[ParamGlb][j]) {
            SansPrefixe(*g);
            PrefixeValeur(*g, g->valeurCourante);
        }
    }
}

bool LigneEntreeAutorisee()
{
    return modeAcquisition == acqClavier || modeAcquisition == acqFichier ||
           modeAcquisition == acqPressePapier || avecDataModif;
}

TstockageCellule StockeCelluleVariab(Tpage& page, TcodeGrandeur index, int ligne, bool incertitude,
                                     const QString& texte)
{
    Tgrandeur* g = tabGrandeurs[index];
    if (!g || ligne < 0 || ligne >= NbreLignesMax)
        return TstockageCellule::rien;
    const TgenreCalcul genre = GenreCalcul(*g);
    if (genre == g_texte) {
        if (incertitude)
            return TstockageCellule::rien;
        page.setTexteVar(index, ligne, texte);
        return TstockageCellule::texte;
    }
    if (genre != g_experimentale && genre != g_equation)
        return TstockageCellule::rien;
    TVecteur& colonne = incertitude ? page.IncertVar[index] : page.ValeurVar[index];
    // The row must already exist in the column: storing a cell never enlarges it.
    if (static_cast<std::size_t>(ligne) >= colonne.size())
        return TstockageCellule::rien;
    // Stays NaN when the text is blank, which is how a cell is emptied.
    double x = NaN;
    const QString t = texte.trimmed();
    if (!t.isEmpty()) {
        x = incertitude ? GetFloatExpression(t) : TexteVersValeur(t, g->FormatU);
        // The column shows its values times CoeffAff: what is typed is read in that unit.
        if (g->CoeffAff != 0 && g->CoeffAff != 1)
            x /= g->CoeffAff;
    }
    // Reached only once the text has been read, so a reader that raises leaves the old value in
    // place. With a CoeffAff of 0.001, a typed 4.7 arrives here as 4700. Nothing is recalculated
    // here.
    colonne[static_cast<std::size_t>(ligne)] = x;
    return incertitude ? TstockageCellule::incertitude : TstockageCellule::valeur;
}

QString TexteIncrementAuto(const QString& texte)
{
    QString pas = texte.trimmed();
    qsizetype fin = pas.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    if (fin < 0)
        fin = pas.size();
    if (fin == 0)
        return {};
    // The last character before the exponent becomes 1 and the other digits become 0, while sign,
    // point and exponent stay: "-0.30" gives "-0.01". A final point is overwritten as well, so
    // "12." gives "001", still one unit.
    pas[fin - 1] = QLatin1Char('1');
    for (qsizetype i = 0; i < fin - 1; ++i)
        if (pas[i].isDigit() && pas[i] != QLatin1Char('0'))
            pas[i] = QLatin1Char('0');
    return pas;
}

double IncrementAuto(const QString& texteDernier, double x1, double x2, double x3)
{
    // The step keeps the sign of the value it was made from: a negative value has the same step.
    const double tolerance = std::abs(TexteVersReel(TexteIncrementAuto(texteDernier))) / 2;
    const double d1 = x3 - x2;
    const double d2 = x2 - x1;
    // The comparison is strict and negated, so a zero step gives NaN even for equal differences.
    // After 0.10, 0.20 and "0.30" the tolerance is 0.005, the differences agree and the result is
    // 0.40.
    if (!std::isfinite(tolerance) || !std::isfinite(d1) || !std::isfinite(d2) ||
        !(std::abs(d1 - d2) < tolerance))
        return NaN;
    return x3 + d1;
}

QStringList ChampsVirgules(const QString& ligne)
{
    QStringList champs;
    const qsizetype n = ligne.size();
    qsizetype i = 0;
    auto blancs = [&] {
        while (i < n && ligne[i] <= QLatin1Char(' '))
            ++i;
    };
    blancs();
    // Each pass starts on a non-blank character and consumes at least one, a quote, a comma or
    // text, so the loop ends. A comma met at once yields an empty field: "a,,b" gives three
    // fields.
    while (i < n) {
        QString champ;
        if (ligne[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (ligne[i] == QLatin1Char('"')) {
                    // A doubled quote is tested before the closing one, otherwise the field would
                    // end at its first half. A quote never closed takes the rest of the line.
                    if (i + 1 < n && ligne[i + 1] == QLatin1Char('"')) {
                        champ += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                champ += ligne[i++];
            }
        } else {
            // Inside an unquoted field a quote is an ordinary character; it groups only at the
            // start of a field.
            while (i < n && ligne[i] > QLatin1Char(' ') && ligne[i] != QLatin1Char(','))
                champ += ligne[i++];
        }
        champs << champ;
        blancs();
        if (i < n && ligne[i] == QLatin1Char(',')) {
            ++i;
            blancs();
            // A comma at the end of the line announces one more, empty field, which the loop would
            // not reach.
            if (i == n)
                champs << QString();
        }
    }
    return champs;
}

namespace {

// The tree reads something else than the values of its own row.
bool LitAutresLignes(const Telement* p)
{
    // An absent operand or branch reads nothing, so the recursion needs no test before each call.
    if (p == nullptr)
        return false;
    // The first group settles the answer by its type alone; the composite elements pass the
    // question on to their operands, and one positive answer is enough.
    switch (p->TypeElement) {
    case FonctionGlb:
    case GrandeurIndicee:
    case IncertIndicee:
    case grandeurEuler:
    case BoucleFor:
        return true;
    case Operateur:
        return LitAutresLignes(p->OperG.get()) || LitAutresLignes(p->OperD.get());
    case Fonction:
        return LitAutresLignes(p->Operand.get());
    case IfThenElse:
        return LitAutresLignes(p->test.get()) || LitAutresLignes(p->positif.get()) ||
               LitAutresLignes(p->negatif.get());
    case PieceWise:
        return LitAutresLignes(p->PWtest.get()) || LitAutresLignes(p->PWthen.get()) ||
               LitAutresLignes(p->PWtestElse.get());
    default:
        return false;
    }
}

} // namespace

bool CalculDependDesAutresLignes()
{
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g == nullptr || g->fonct == nullptr)
            continue;
        switch (g->fonct->genreC) {
        // These kinds do not by themselves call for a whole-page calculation, so the search goes
        // on to the next quantity.
        case g_experimentale:
        case g_texte:
        case g_forward:
        case g_PythonVar:
        case g_PythonConst:
            break;
        case g_fonction:
        case g_equation:
            // A constant calculated from the rows reads them through a function of a column.
            if (LitAutresLignes(g->fonct->calcul.get()))
                return true;
            break;
        // Any kind not named above counts as dependent, so a newly added one leads to a full
        // recalculation until it is listed here.
        default:
            return true;
        }
    }
    return false;
}
