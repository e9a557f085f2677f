// The statistics of one quantity: loading the calculators from the pages, the tables as texts,
// the theoretical curves and the settings block.
#include "analysis/statisti_modele.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/maths_fonctions.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool ModeDonne(TClasseStat c)
{
    return c == csEffectifDonne || c == csFrequenceDonnee;
}

// Pages are numbered from 1; a number outside 1..NbrePages gives null instead of reading the
// table.
Tpage* Page(int p)
{
    return p >= 1 && p <= NbrePages ? tabPages[static_cast<std::size_t>(p)].get() : nullptr;
}

// A negative count or index becomes 0 here; cast directly, it would wrap to a huge unsigned value.
std::size_t Taille(int n)
{
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

} // namespace

TmodeleStatistique::TmodeleStatistique()
{
    // The 33 entries are room, not values: the count stays at 0. Readers of Donnees must therefore
    // go by FNbre and not by the size of the vector.
    StatGlb.FixeNbre(0);
    StatGlb.Donnees.assign(33, 0);
    StatGlb.avecTri = true;
}

// Null when the code is not below grandeurInconnue, but also when the table entry itself is null,
// so callers have to test the result.
Tgrandeur* TmodeleStatistique::GrandeurStat() const
{
    return indexStat < grandeurInconnue ? tabGrandeurs[indexStat] : nullptr;
}

bool TmodeleStatistique::EstVariable() const
{
    const Tgrandeur* g = GrandeurStat();
    return g != nullptr && g->genreG == Variable;
}

// The page must exist: the result is a reference, and there is none to give for a number outside
// the pages.
TcalculStatistique& TmodeleStatistique::StatPage(int p)
{
    return Page(p)->Stat;
}

// 0 is no page number, so it can stand for the gathered calculator: values removed there survive a
// change of page, while those removed from a column belong to the current page.
int TmodeleStatistique::pageRetraits() const
{
    return EstVariable() ? pageCourante : 0;
}

// Takes the removed values out again after a reload. They are matched by value, not by row, and
// each one erases a single equal entry: with 5 removed once, 2, 5, 5, 7 becomes 2, 5, 7. A value
// no longer present is skipped. Nothing happens unless the removals were made for this quantity
// and this page.
void TmodeleStatistique::AppliqueRetraits(TcalculStatistique& s, int page)
{
    if (retraits_.valeurs.empty() || retraits_.index != indexStat || retraits_.page != page)
        return;
    // Only the first FNbre entries are data. The padding zeros behind them must go first, or they
    // would be kept as values once the count is set from the size.
    const std::size_t n = std::min(Taille(s.FNbre), s.Donnees.size());
    TVecteur gardees(s.Donnees.begin(), s.Donnees.begin() + static_cast<std::ptrdiff_t>(n));
    for (double v : retraits_.valeurs) {
        auto it = std::find(gardees.begin(), gardees.end(), v);
        if (it != gardees.end())
            gardees.erase(it);
    }
    s.Donnees = std::move(gardees);
    s.FixeNbre(static_cast<int>(s.Donnees.size()));
    s.Calcul();
}

// premier and dernier are positions in the current order of Donnees, both included, and are cut to
// the data. The given modes are refused because each value is paired there with an entry of
// Effectif, and erasing from Donnees alone would shift the pairs.
void TmodeleStatistique::RetireValeurs(int premier, int dernier)
{
    TcalculStatistique& s = *statCourante;
    premier = std::max(premier, 0);
    dernier = std::min(dernier, s.FNbre - 1);
    if (dernier < premier || ModeDonne(s.ClasseStat))
        return;
    const int page = pageRetraits();
    // Removals on the same quantity and page add up from call to call; any other target starts a
    // new list.
    if (retraits_.index != indexStat || retraits_.page != page)
        retraits_ = {indexStat, page, {}};
    auto debut = s.Donnees.begin() + premier;
    auto fin = s.Donnees.begin() + dernier + 1;
    // The values are copied before the erase, which invalidates both iterators.
    retraits_.valeurs.insert(retraits_.valeurs.end(), debut, fin);
    s.Donnees.erase(debut, fin);
    s.FixeNbre(s.FNbre - (dernier - premier + 1));
    s.Calcul();
}

// Loads page i, which must exist. A column fills the page's own calculator, whereas a constant or
// a parameter only writes one entry of StatGlb: RemplitStatPages must have sized that vector
// before, and computes it after the last page.
void TmodeleStatistique::ChargePage(int i)
{
    Tpage& page = *Page(i);
    TcalculStatistique& s = page.Stat;
    s.StatOK = false;
    s.ClasseStat = classe;
    const Tgrandeur* g = GrandeurStat();
    const auto index = static_cast<std::size_t>(indexStat);
    const auto indexEff = static_cast<std::size_t>(indexEffectif);
    switch (classe) {
    case csEffectifDonne:
    case csFrequenceDonnee: {
        s.SetValeurEffectif(page.ValeurVar[index], page.ValeurVar[indexEff], page.nmes());
        // Each kind is tried once per page. When the second one succeeds, classe itself changes,
        // so the pages loaded afterwards start with that kind.
        if (!s.StatOK) {
            // The data may be of the other given kind.
            const TClasseStat autre = classe == csEffectifDonne ? csFrequenceDonnee : csEffectifDonne;
            s.ClasseStat = autre;
            s.FixeNbre(page.nmes());
            s.Donnees = page.ValeurVar[index];
            s.Effectif = page.ValeurVar[indexEff];
            s.Calcul();
            if (s.StatOK)
                classe = autre;
        }
        break;
    }
    default:
        if (g->genreG == Variable) {
            s.SetValeur(page.ValeurVar[index], page.nmes(), true);
            AppliqueRetraits(s, i);
        } else if (g->genreG == Constante) {
            // Page i goes to entry i - 1, since pages count from 1 and the vector from 0.
            StatGlb.Donnees[Taille(i - 1)] = page.ValeurConst[index];
        } else {
            const TCodeParam k = CodeParamDeGrandeur(ParamNormal, indexStat);
            StatGlb.Donnees[Taille(i - 1)] = page.ValeurParam[ParamNormal][k];
        }
        break;
    }
}

// The order matters for a per-page quantity: the storage is sized first because ChargePage writes
// by index, Calcul waits until every page has given its value, and the removals come last. With 3
// pages the vector has 33 entries and the count is 3.
void TmodeleStatistique::RemplitStatPages()
{
    const Tgrandeur* g = GrandeurStat();
    const bool parPage = g != nullptr && g->genreG != Variable;
    if (parPage) {
        StatGlb.Donnees.assign(std::max<std::size_t>(Taille(NbrePages), 33), 0);
        StatGlb.FixeNbre(NbrePages);
        StatGlb.avecTri = true;
        // Values gathered one per page have no headcount column beside them, so the given modes
        // fall back to csAuto here.
        StatGlb.ClasseStat = ModeDonne(classe) ? csAuto : classe;
        statCourante = &StatGlb;
    }
    for (int i = 1; i <= NbrePages; ++i)
        ChargePage(i);
    if (parPage) {
        StatGlb.StatOK = false;
        StatGlb.Calcul();
        AppliqueRetraits(StatGlb, 0);
    }
}

// A count other than 0 means the calculator is already loaded, and it is left as it is.
void TmodeleStatistique::RemplitStatPage(int p)
{
    if (!EstVariable() || Page(p) == nullptr || Page(p)->Stat.FNbre != 0)
        return;
    ChargePage(p);
}

// The names are what lasts; the codes are looked up again on each call. The quantity and the
// headcount column must be settled before RemplitStatPages, which uses both codes and classe, and
// statCourante is read only after that.
bool TmodeleStatistique::Charge()
{
    if (NbreGrandeurs <= 0 || NbreVariab <= 0 || Page(pageCourante) == nullptr)
        return false;
    indexStat = IndexNom(NomStat);
    if (indexStat == grandeurInconnue || tabGrandeurs[indexStat] == nullptr) {
        classe = csAuto;
        indexStat = indexVariab[0];
        NomStat = tabGrandeurs[indexStat]->nom;
        if (NbreVariabExp >= 2) {
            indexEffectif = indexVariab[1];
            NomEffectif = tabGrandeurs[indexEffectif]->nom;
        }
    }
    // pageRetraits depends on indexStat, so this test has to follow the lookup and its fallback. A
    // reload with the same quantity and page keeps the removals.
    if (retraits_.index != indexStat || retraits_.page != pageRetraits())
        retraits_ = {};
    // Headcounts pair a column with a column.
    if (ModeDonne(classe) && !EstVariable()) {
        indexStat = indexEffectif == indexVariab[0] && NbreVariab > 1 ? indexVariab[1] : indexVariab[0];
        NomStat = tabGrandeurs[indexStat]->nom;
    }
    indexEffectif = IndexNom(NomEffectif);
    if (indexEffectif == grandeurInconnue || tabGrandeurs[indexEffectif] == nullptr ||
        tabGrandeurs[indexEffectif]->genreG != Variable) {
        // Without a usable headcount column the given modes cannot work: the first variable takes
        // its place and the mode returns to csAuto.
        indexEffectif = indexVariab[0];
        NomEffectif = tabGrandeurs[indexEffectif]->nom;
        if (ModeDonne(classe))
            classe = csAuto;
    }
    RemplitStatPages();
    // For a per-page quantity RemplitStatPages has already set the pointer to StatGlb; only a
    // column needs it moved to the current page.
    if (EstVariable())
        statCourante = &Page(pageCourante)->Stat;
    statCourante->Calcul();
    // Moyenne has to be up to date for this test, hence its place after Calcul.
    PoissonPermis = statCourante->StatOK && PoissonPossible(*statCourante);
    return true;
}

// Both tests are written as negations so that a NaN mean or value answers false. A value counts as
// whole within 0.001: 3.0005 passes, 3.01 does not.
bool PoissonPossible(const TcalculStatistique& s)
{
    if (!(s.Moyenne < 64))
        return false;
    const std::size_t n = std::min(Taille(s.FNbre), s.Donnees.size());
    for (std::size_t k = 0; k < n; ++k)
        if (!(std::abs(s.Donnees[k] - std::nearbyint(s.Donnees[k])) <= 0.001))
            return false;
    return true;
}

// ---- Display

TformatStatistique FormatStatistique(const TcalculStatistique& s, const Tunite& unite, int precisionDefaut)
{
    TformatStatistique f;
    const double m = std::max({std::abs(s.Max), std::abs(s.Min), std::abs(s.Moyenne)});
    const bool mValide = std::isfinite(m) && m > 0;
    const int b = mValide ? static_cast<int>(std::floor(std::log10(m))) : 0;
    // The exponent is the multiple of 3 at or below the decade of the largest magnitude: 25000 has
    // b = 4 and gives 3, 0.02 has b = -2 and gives -3. Dividing by 3.0 and taking the floor
    // matters for negatives, as an integer division would turn -2 / 3 into 0.
    f.exposant = mValide ? 3 * static_cast<int>(std::floor(b / 3.0)) : 0;
    int d;
    if (std::isfinite(s.Sigma) && s.Sigma > 0 && mValide) {
        const int a = static_cast<int>(std::floor(std::log10(s.Sigma)));
        // The decimals go one digit below the decade of Sigma, and two when Sigma begins with 1 or
        // 2. For a maximum of 25000 and a Sigma of 150: b = 4, a = 2, d = 3, raised to 4; with
        // exponent 3 that leaves 4 - 4 + 3 = 3 decimals, so 25000 is written 25.000 and its last
        // digit is worth 1.
        d = b - a + 1;
        if (std::floor(s.Sigma * std::pow(10.0, -a)) < 3)
            ++d;
        // Values far from zero in a narrow band need more digits than the seven a power of ten
        // leaves them: written in full, 1000000001.50 and 1000000002.56 stay two bounds, where
        // both read 1.000000·10⁹.
        if (d > 6) {
            f.exposant = 0;
            // A maximum near 1000000001 with a Sigma of 0.5 has b = 9, a = -1 and d = 11, hence 2
            // decimals.
            f.decimales = std::max(d - b, 0);
            f.suffixe = false;
            f.enEntier = true;
            return f;
        }
    } else {
        // No spread or nothing but zeros: as many significant digits as the program's precision.
        d = std::clamp(precisionDefaut, 1, 6);
    }
    f.decimales = std::max(d - b + f.exposant, 0);
    const bool uniteUtile = !unite.nomUnite().isEmpty() && unite.Correct;
    // A usable unit carries the power of ten in its prefix; the suffix is needed only when there
    // is none, or the reader would lose the factor.
    f.suffixe = !uniteUtile && f.exposant != 0;
    return f;
}

QString TformatStatistique::Valeur(double v) const
{
    QString t = QString::number(v / std::pow(10.0, exposant), 'f', decimales);
    t.replace(QLatin1Char('.'), separateurDecimal());
    if (suffixe)
        t += QStringLiteral("·10") + EntierEnExposant(exposant);
    return t;
}

std::vector<std::array<QString, 2>> GrilleCaracteristiques(const TcalculStatistique& s, Tunite& unite,
                                                           const TformatStatistique& f)
{
    const bool cible = !std::isnan(s.Cible);
    // Rows keep fixed positions, so a row that does not apply stays as two empty strings: size and
    // median in the given modes, CV when it is not below 1.
    std::vector<std::array<QString, 2>> g(cible ? 14 : 10);
    const bool donne = ModeDonne(s.ClasseStat);
    // The values of the quantity keep its unit, with the prefix of the table's power of ten: a
    // bare 999 for 0.999 s reads as seconds.
    QString nomUnite;
    if (!unite.nomUnite().isEmpty() && unite.Correct)
        nomUnite = unite.NomAff(static_cast<int8_t>(f.exposant));
    auto valeur = [&](double v) { return nomUnite.isEmpty() ? f.Valeur(v) : f.Valeur(v) + u' ' + nomUnite; };
    if (!donne)
        g[0] = {QStringLiteral("Size "), QString::number(s.FNbreTotal)};
    g[1] = {QStringLiteral("Range: min"), valeur(s.Min)};
    g[2] = {QStringLiteral("Range: max"), valeur(s.Max)};
    if (!donne)
        g[3] = {QStringLiteral("Median "), f.enEntier ? valeur(s.Mediane) : unite.formatValeurEtUnite(s.Mediane)};
    g[4] = {QStringLiteral("Mean "), valeur(s.Moyenne)};
    // A spread below the last digit the values show (data far from zero, all in a narrow band)
    // would read as zero in their format: it takes digits of its own.
    const double dernierChiffre = std::pow(10.0, f.exposant - f.decimales);
    // With exponent 3 and 3 decimals the last digit is worth 1, and a deviation of 0.4 would be
    // written 0.000. A true zero or a non-finite value keeps the table's format.
    auto ecart = [&](double v) {
        return std::isfinite(v) && v != 0 && std::abs(v) < dernierChiffre ? unite.formatValeurEtUnite(v) : valeur(v);
    };
    g[5] = {QStringLiteral("Standard deviation s"), ecart(s.Sigma)};
    g[6] = {QStringLiteral("σ(m)"), ecart(s.SigmaMoyenne)};
    const double cv = s.Sigma / std::abs(s.Moyenne);
    // A zero mean gives an infinite or NaN ratio, which also fails this test and leaves the row
    // empty.
    if (cv < 1)
        g[7] = {QStringLiteral("CV"), FormatPourCentage(cv)};
    if (cible) {
        g[8] = {QStringLiteral("Target "), FormatReelPrecision(s.Cible)};
        g[9] = {QStringLiteral("Z-score"), QString::number(s.Zscore, 'f', f.decimales)
                                               .replace(QLatin1Char('.'), separateurDecimal())};
        g[10] = {QStringLiteral("   absolute"), unite.formatValeurEtUnite(s.Moyenne - s.Cible)};
        g[11] = {QStringLiteral("   relative"), FormatPourCentage(std::abs((s.Moyenne - s.Cible) / s.Cible))};
    }
    return g;
}

// Class j lies between BornesDist[j - 1] and BornesDist[j], so index 0 is no class and the scan
// starts at 1. Counts of 0, 0, 3, 0, 2, 0 give i = 2 and l = 4; empty classes between the two are
// kept. The upper scan starts no higher than class 256.
void ClassesOccupees(const TcalculStatistique& s, int& i, int& l)
{
    const int n = static_cast<int>(s.NbreDist.size());
    i = 1;
    while (i < n && s.NbreDist[Taille(i)] == 0)
        ++i;
    l = std::min(256, n - 1);
    while (l >= 1 && s.NbreDist[Taille(l)] == 0)
        --l;
}

std::vector<QStringList> GrilleClasses(const TcalculStatistique& s, Tunite& unite, const TformatStatistique& f)
{
    std::vector<QStringList> g;
    const QString texteUnite = unite.nomUnite();
    const bool avecUnite = !texteUnite.isEmpty();
    auto entier = [](double v) { return QString::number(std::nearbyint(v), 'f', 0); };
    if (s.ClasseStat == csEffectifDonne) {
        g.push_back({QStringLiteral("Value ") + texteUnite, QStringLiteral("Size ")});
        for (std::size_t k = 0; k < Taille(s.FNbre); ++k)
            g.push_back({unite.formatNombre(s.Donnees[k]), entier(s.Effectif[k])});
        return g;
    }
    if (s.ClasseStat == csFrequenceDonnee) {
        g.push_back(
            {avecUnite ? QStringLiteral("Value (") + texteUnite + QLatin1Char(')') : QStringLiteral("Value "),
             QString()});
        for (std::size_t k = 0; k < Taille(s.FNbre); ++k)
            g.push_back({unite.formatNombre(s.BornesDist[k]), QString()});
        return g;
    }
    int i, l;
    ClassesOccupees(s, i, l);
    const QString u = avecUnite ? unite.NomAff(static_cast<int8_t>(f.exposant)) : QString();
    // Whole-number data in classes of width 1 have one value per class, shown instead of two
    // bounds: 2.5 and 3.5 give 3.
    if (s.DataInteger && s.EcartDist == 1) {
        g.push_back({avecUnite ? QStringLiteral("Value (") + u + QLatin1Char(')') : QStringLiteral("Value "),
                     QStringLiteral("Size "), QString()});
        for (int j = i; j <= l; ++j) {
            const double centre = (s.BornesDist[Taille(j - 1)] + s.BornesDist[Taille(j)]) / 2;
            g.push_back({unite.formatNombre(std::nearbyint(centre)), entier(s.NbreDist[Taille(j)]), QString()});
        }
        return g;
    }
    if (avecUnite)
        g.push_back({QStringLiteral("Min (") + u + QLatin1Char(')'),
                     QStringLiteral("Max (") + u + QLatin1Char(')'), QStringLiteral("Size ")});
    else
        g.push_back({QStringLiteral("Minimum"), QStringLiteral("Maximum"), QStringLiteral("Size ")});
    for (int j = i; j <= l; ++j)
        g.push_back({f.Valeur(s.BornesDist[Taille(j - 1)]), f.Valeur(s.BornesDist[Taille(j)]),
                     entier(s.NbreDist[Taille(j)])});
    return g;
}

// ---- Theoretical curves

TcourbeStatistique CourbeGauss(const TcalculStatistique& s)
{
    // The 61 points run from -3 to +3 Sigma in steps of 0.1, with the mean at index 30.
    // Multiplying the density by the number of values and the class width puts the curve on the
    // scale of the histogram: 100 values in classes one Sigma wide peak at about 39.9. Sigma is a
    // divisor, so it must not be 0.
    TcourbeStatistique c;
    c.X.resize(61);
    c.Y.resize(61);
    const double total = static_cast<double>(s.FNbreTotal);
    for (int i = 0; i <= 60; ++i) {
        const double z = (i - 30) / 10.0;
        c.X[Taille(i)] = s.Moyenne + z * s.Sigma;
        c.Y[Taille(i)] = total * s.EcartDist / s.Sigma * std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi);
    }
    // Positive data: no part of the curve at negative abscissas.
    if (s.Min > 0 && c.X[0] < 0)
        c.debut = std::clamp(static_cast<int>(std::ceil(30 - s.Moyenne / (s.Sigma / 10))), 0, 60);
    // The points before debut stay in X and Y and are only skipped when drawing. A mean of 2 with
    // a Sigma of 1 gives 30 - 20 = 10, the point at abscissa 0.
    return c;
}

int KmaxPoisson(const TcalculStatistique& s)
{
    const double moyenne = std::nearbyint(s.Moyenne);
    const double maxi = std::nearbyint(s.Max);
    const double k = std::max(2 * moyenne, maxi);
    // The bound is limited to 0..1024 before the conversion, since casting a huge or non-finite
    // double to int is undefined. The curves stop before it: 11 draws k = 0 to 10.
    return std::isfinite(k) ? static_cast<int>(std::clamp(k, 0.0, 1024.0)) : 0;
}

TcourbeStatistique CourbePoisson(const TcalculStatistique& s)
{
    TcourbeStatistique c;
    const int kmax = KmaxPoisson(s);
    const double facteur = static_cast<double>(s.FNbreTotal) * s.EcartDist;
    // The law is tried at k = 0 first; a NaN there returns a curve without points.
    if (std::isnan(LoiPoisson(0, s.Moyenne)))
        return c;
    for (int k = 0; k < kmax; ++k) {
        c.X.push_back(k);
        c.Y.push_back(LoiPoisson(k, s.Moyenne) * facteur);
    }
    return c;
}

TcourbeStatistique CourbeBinome(const TcalculStatistique& s)
{
    TcourbeStatistique c;
    const int kmax = KmaxPoisson(s);
    const double facteur = static_cast<double>(s.FNbreTotal) * s.EcartDist;
    // The total is capped at 1048576 before it is narrowed to int; the scale factor above keeps
    // the full total.
    const int n = static_cast<int>(std::min<std::int64_t>(s.FNbreTotal, 1 << 20));
    // A mean beyond the number of values leaves no binomial law to draw.
    if (std::isnan(LoiBinomiale(s.Moyenne, n, 0)))
        return c;
    for (int k = 0; k < kmax; ++k) {
        c.X.push_back(k);
        c.Y.push_back(LoiBinomiale(s.Moyenne, n, k) * facteur);
    }
    return c;
}

// ---- Settings block

void EcritBlocStatistique(const TreglagesBlocStatistique& r)
{
    EcritEnTete(MarqueurSection, 1, QStringLiteral("X"));
    EcritLigne(r.NomStat);
    EcritEnTete(MarqueurSection, 1, QStringLiteral("Y"));
    EcritLigne(r.NomEffectif);
    // The count in each head must equal the number of lines written under it, because
    // LitBlocStatistique relies on it to read or skip a section. A new option goes at the end,
    // with the count raised.
    EcritEnTete(MarqueurSection, 5, QStringLiteral("OPTIONS"));
    EcritBooleenLigne(r.gauss);
    EcritBooleenLigne(r.distribution);
    EcritEntierLigne(r.classe);
    EcritBooleenLigne(r.poisson);
    EcritBooleenLigne(r.binome);
    if (r.fenetre) {
        EcritEnTete(MarqueurSection, 5, QStringLiteral("FENETRE"));
        for (int v : *r.fenetre)
            EcritEntierLigne(v);
    }
}

void LitBlocStatistique(TreglagesBlocStatistique& r)
{
    while (!ligneCourante.isEmpty() && ligneCourante.startsWith(MarqueurSection)) {
        const QString entete = ligneCourante;
        const int n = NombreEnTete(entete);
        // The keyword follows the count and the blank.
        const QString motCle = entete.section(QLatin1Char(' '), 1).trimmed();
        if (motCle == QLatin1String("X")) {
            r.NomStat = LitLigneOctets();
        } else if (motCle == QLatin1String("Y")) {
            r.NomEffectif = LitLigneOctets();
        } else if (motCle == QLatin1String("OPTIONS")) {
            r.gauss = LitBooleenLigne();
            // Options are read by position as far as the count allows. With a count of 3, poisson
            // and binome keep the values r had on entry; lines beyond the fifth are skipped.
            if (n > 1)
                r.distribution = LitBooleenLigne();
            if (n > 2)
                r.classe = std::clamp(LitEntierLigne(), 0, static_cast<int>(csFrequenceDonnee));
            if (n > 3)
                r.poisson = LitBooleenLigne();
            if (n > 4)
                r.binome = LitBooleenLigne();
            for (int i = 6; i <= n && !finFichier; ++i)
                LitLigne();
        } else if (motCle == QLatin1String("FENETRE")) {
            // The values go through a local array, so an exception on one of them leaves r.fenetre
            // unchanged.
            std::array<int, 5> f{};
            for (int& v : f)
                v = LitEntierLigne();
            r.fenetre = f;
            for (int i = 6; i <= n && !finFichier; ++i)
                LitLigne();
        } else {
            // An unknown section is passed over by its count, which leaves the sections after it
            // readable.
            for (int i = 1; i <= n && !finFichier; ++i)
                LitLigne();
        }
        // Moves on to the next head, which the loop condition then tests; without this step the
        // same line would be examined again.
        LitLigne();
    }
}
