// Reading one page of the native document.
#include "io/tw3_fenetres.h"
#include "io/tw3_lecture_interne.h"
#include "io/tw3_page.h"
#include "model/compile_document.h"
#include "model/compile_page_colonnes.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "util/nan.h"
#include "util/statcalc.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_fichier_vue.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_reel_rapide.h"
#include "util/travail_long.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace {

const QString texteIncorrect = QStringLiteral("Incorrect data in file");

enum class TsectionPage {
    valeurVar,
    valeurPython,
    incertVar,
    texteVar,
    valeurConst,
    valeurPyConst,
    incertConst,
    incertGlb,
    texteConst,
    valeurParam,
    incertParam,
    stdevParam,
    valeurStat,
    optStat,
    debut,
    fin,
    options,
    bornesFFT,
    bitmap,
    indicateur,
    modelePage,
    equivalence,
    repere,
    origineTemps,
    autre
};

// The section a head line starts, from the words it holds (letter case included), in this order.
TsectionPage Reconnait(const QString& ligne, int n)
{
    const auto contient = [&ligne](const char* mot) { return ligne.contains(QLatin1String(mot)); };
    if (contient("VALEUR")) {
        if (contient("VAR"))
            return TsectionPage::valeurVar;
        if (contient("PYCONST"))
            return TsectionPage::valeurPyConst;
        if (contient("CONST"))
            return TsectionPage::valeurConst;
        if (contient("PARAM"))
            return TsectionPage::valeurParam;
        // Values of global constants, in older documents: nothing of them is kept.
        if (contient("GLB"))
            return TsectionPage::autre;
        if (contient("STAT"))
            return TsectionPage::valeurStat;
        if (contient("PYTHON"))
            return TsectionPage::valeurPython;
        return TsectionPage::autre;
    }
    if (contient("DEBUT"))
        return TsectionPage::debut;
    if (contient("FIN"))
        return TsectionPage::fin;
    if (contient("OPTIONS"))
        return TsectionPage::options;
    if (contient("INCERT")) {
        if (contient("VAR"))
            return TsectionPage::incertVar;
        if (contient("CONST"))
            return TsectionPage::incertConst;
        if (contient("GLB"))
            return TsectionPage::incertGlb;
        if (contient("PARAM"))
            return TsectionPage::incertParam;
        return TsectionPage::autre;
    }
    if (contient("STDEV") && contient("PARAM"))
        return TsectionPage::stdevParam;
    if (contient("ORIGINE TEMPS"))
        return TsectionPage::origineTemps;
    if (contient("TEXTE") && contient("VAR"))
        return TsectionPage::texteVar;
    if (contient("TEXTE") && contient("CONST"))
        return TsectionPage::texteConst;
    if (contient("EQUIVALENCE"))
        return TsectionPage::equivalence;
    if (contient("INDICATEUR"))
        return TsectionPage::indicateur;
    if (contient("MODELEPAGE"))
        return TsectionPage::modelePage;
    if (contient("BORNES FFT") && n == 2)
        return TsectionPage::bornesFFT;
    if (contient("BITMAP"))
        return TsectionPage::bitmap;
    if (contient("REPERE"))
        return TsectionPage::repere;
    if (contient("OPTSTAT"))
        return TsectionPage::optStat;
    return TsectionPage::autre;
}

bool EstBlanc(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Cuts a row into at most `nombre` fields at blanks and control characters, runs of them counting
// as one; double quotes hold a field together. Gives the count of fields found.
int CoupeChamps(QByteArrayView ligne, std::vector<QByteArrayView>& champs, int nombre)
{
    champs.clear();
    qsizetype i = 0;
    const qsizetype n = ligne.size();
    while (static_cast<int>(champs.size()) < nombre) {
        while (i < n && EstBlanc(ligne[i]))
            ++i;
        if (i >= n)
            break;
        qsizetype debut = i;
        qsizetype fin;
        if (ligne[i] == '"') {
            debut = ++i;
            while (i < n && ligne[i] != '"')
                ++i;
            fin = i;
            while (i < n && !EstBlanc(ligne[i]))
                ++i;
        } else {
            while (i < n && !EstBlanc(ligne[i]))
                ++i;
            fin = i;
        }
        champs.push_back(ligne.sliced(debut, fin - debut).trimmed());
    }
    return static_cast<int>(champs.size());
}

// The line begins a section of the page or of the document ("&", or "£" in either of the forms
// documents hold it).
bool DebutSection(QByteArrayView ligne)
{
    return ligne.startsWith('&') || ligne.startsWith('\xA3') || ligne.startsWith("\xC2\xA3");
}

// After a row that cannot be right: the lines up to the end of the file, an empty line or a line
// that begins a section are passed over, and that line becomes the current one.
void Recupere(QByteArray ligne)
{
    while (!ligne.isEmpty() && !DebutSection(ligne))
        ligne = LitLigneBrute();
    // A section cut by the end of the file: one more line asked for, as a complete section asks
    // for the line after it, tells the reader the file was cut short (lecturesApresFin).
    if (finFichier)
        LitLigneBrute();
    FixeLigneCourante(ligne);
}

// A field of a row of values: a number, or one of the words the writer gives the infinities.
double ReelChamp(QByteArrayView champ)
{
    if (champ == "+Inf" || champ == "Inf")
        return std::numeric_limits<double>::infinity();
    if (champ == "-Inf")
        return -std::numeric_limits<double>::infinity();
    return ChampVersReel(champ);
}

// A row whose first `nombre` fields stand without double quotes, read with no copy of a field:
// a plain number the short way, any other field by ReelChamp, as CoupeChamps would cut it. False
// for a row with fewer fields or with a quoted one, which CoupeChamps then cuts.
bool RangeeNombres(QByteArrayView ligne, int nombre, double* valeurs)
{
    const char* p = ligne.begin();
    const char* fin = ligne.end();
    for (int j = 0; j < nombre; ++j) {
        while (p < fin && EstBlanc(*p))
            ++p;
        if (p == fin || *p == '"')
            return false;
        const char* q = reel_rapide::LitReel(p, fin, valeurs[j]);
        if (q == nullptr || (q < fin && !EstBlanc(*q))) {
            for (q = p; q < fin && !EstBlanc(*q);)
                ++q;
            valeurs[j] = ReelChamp(QByteArrayView(p, q - p));
        }
        p = q;
    }
    return true;
}

} // namespace

int LitLignesValeurs(int n, const std::vector<TVecteur*>& colonnes, bool& complet, int debut)
{
    std::vector<QByteArrayView> champs;
    champs.reserve(colonnes.size());
    const int nombre = static_cast<int>(colonnes.size());
    std::vector<double> valeurs(colonnes.size());
    for (int i = 0; i < n; ++i) {
        // The page already has its rows: a window painted meanwhile reads them as they come.
        if ((i & 4095) == 0)
            PermetEvenements();
        const QByteArrayView ligne = LitVueBrute();
        // No row lies past the end of the file, whatever the count says: without columns to
        // read, an empty line would pass for one.
        if (DebutSection(ligne) || (ligne.isEmpty() && finFichier)) {
            complet = false;
            Recupere(ligne.toByteArray());
            return i;
        }
        const auto rang = static_cast<std::size_t>(debut + i);
        if (!RangeeNombres(ligne, nombre, valeurs.data())) {
            if (CoupeChamps(ligne, champs, nombre) < nombre) {
                complet = false;
                Recupere(ligne.toByteArray());
                return i;
            }
            for (int j = 0; j < nombre; ++j)
                valeurs[static_cast<std::size_t>(j)] = ReelChamp(champs[static_cast<std::size_t>(j)]);
        }
        for (std::size_t j = 0; j < colonnes.size(); ++j) {
            TVecteur* colonne = colonnes[j];
            if (colonne && rang < colonne->size())
                (*colonne)[rang] = valeurs[j];
        }
    }
    complet = true;
    return n;
}

namespace {

void FixeNmes(Tpage& page, int n)
{
    page.EcritNmes(n);
    if (page.nmes() != n)
        throw std::bad_alloc();
}

} // namespace

int LitLignesPage(Tpage& page, int n, const std::vector<TVecteur*>& colonnes, bool& complet)
{
    complet = true;
    // A count that the bytes left in the file can back (two a field at the least: a digit and a
    // blank) sizes the page once.
    const qint64 parLigne = 2 * std::max<qint64>(static_cast<qint64>(colonnes.size()), 1);
    if (n > 0 && OctetsRestantsFichier() / parLigne >= n) {
        FixeNmes(page, n);
        const int lues = LitLignesValeurs(n, colonnes, complet);
        FixeNmes(page, lues);
        return lues;
    }
    // Any other grows as its rows come in, doubling: a count that the rows do not back costs no
    // memory.
    int lues = 0;
    while (lues < n && complet) {
        const int cible = std::min(n, std::max(static_cast<int>(TailleColonnes(page)) - 1, 2 * lues));
        FixeNmes(page, cible);
        lues += LitLignesValeurs(cible - lues, colonnes, complet, lues);
    }
    FixeNmes(page, lues);
    return lues;
}

namespace {

// The columns of the first n slots of a list. The rows of a page hold the experimental variables
// in the order of indexVariabExp, whatever kinds stand between them in the table.
// An uncertainty column read gets its storage here, and only it.
template <typename Tableau>
std::vector<TVecteur*> Colonnes(Tableau& colonnes, const TtableauIndex* liste, int n)
{
    std::vector<TVecteur*> resultat;
    for (int j = 0; j < n; ++j)
        resultat.push_back(&static_cast<TVecteur&>(colonnes[(*liste)[static_cast<std::size_t>(j)]]));
    return resultat;
}

} // namespace

// Trailing rows whose experimental values are all missing leave the page, as the writer leaves
// them out; a row that holds one experimental value stays.
void RetireLignesVides(Tpage& page)
{
    const std::vector<TVecteur*> colonnes = Colonnes(page.ValeurVar, &indexVariabExp, NbreVariabExp);
    int r = page.nmes();
    const auto vide = [&](int i) {
        for (const TVecteur* colonne : colonnes)
            if (static_cast<std::size_t>(i) < colonne->size() &&
                !std::isnan((*colonne)[static_cast<std::size_t>(i)]))
                return false;
        return true;
    };
    while (r > 0 && vide(r - 1))
        --r;
    page.EcritNmes(r);
}

namespace {

// One real per line into the slots of a list; lines past the list are passed over.
void LitParGrandeur(int n, const TtableauIndex& liste, int nombre, TableauGrandeur& cible)
{
    for (int i = 0; i < n; ++i) {
        double x = 0;
        LitReelLigne(x);
        if (i < nombre)
            cible[liste[static_cast<std::size_t>(i)]] = x;
    }
}

// One real per line into parameters 1..10; further lines are passed over.
void LitParametres(int n, TableauParam& cible)
{
    for (int i = 0; i < n; ++i) {
        double x = 0;
        LitReelLigne(x);
        if (i < NbreMaxParam)
            cible[i + 1] = x;
    }
}

void Saute(int n)
{
    for (int i = 0; i < n; ++i)
        LitLigneBrute();
}

[[noreturn]] void FormatInvalide()
{
    throw EInOutError(QStringLiteral("Invalid numeric format"));
}

// A real of an equivalence line: a number, or the words a missing or infinite value is written
// with.
double ReelStrict(QByteArrayView champ)
{
    if (champ == "Nan" || champ == "NAN" || champ == "NaN")
        return NaN;
    const double x = ReelChamp(champ);
    if (std::isnan(x))
        FormatInvalide();
    return x;
}

int EntierStrict(QByteArrayView champ)
{
    if (champ.startsWith('+'))
        champ = champ.sliced(1);
    int n = 0;
    const auto [fin, erreur] = std::from_chars(champ.begin(), champ.end(), n);
    if (champ.isEmpty() || erreur != std::errc() || fin != champ.end())
        FormatInvalide();
    return n;
}

void LitEquivalences(int n)
{
    std::vector<QByteArrayView> champs;
    for (int i = 0; i < n; ++i) {
        const QByteArray ligne = LitLigneBrute();
        if (CoupeChamps(ligne, champs, 11) < 11)
            FormatInvalide();
        TdonneesEquivalence e;
        double* reels[] = {&e.pente, &e.ve, &e.phe, &e.x1, &e.y1, &e.x2, &e.y2};
        for (std::size_t j = 0; j < 7; ++j)
            *reels[j] = ReelStrict(champs[j]);
        int* entiers[] = {&e.x1i, &e.y1i, &e.x2i, &e.y2i};
        for (std::size_t j = 0; j < 4; ++j)
            *entiers[j] = EntierStrict(champs[7 + j]);
        // A point of slope 0 was never placed.
        if (e.pente != 0)
            VueDocument().AjouteEquivalence(pageCourante, e);
    }
}

void LitStatistiques(Tpage& page, int n)
{
    TcalculStatistique& stat = page.Stat;
    stat.FixeNbre(n);
    stat.Donnees.assign(static_cast<std::size_t>(n) + 1, NaN);
    for (int i = 0; i < n; ++i)
        LitReelLigne(stat.Donnees[static_cast<std::size_t>(i)]);
    stat.StatOK = true;
    statistiquesDuDocument = true;
}

void LitOptionsStatistiques(Tpage& page, int n)
{
    TcalculStatistique& stat = page.Stat;
    for (int i = 0; i < n; ++i) {
        switch (i) {
        case 0: {
            const int classe = LitEntierLigne();
            if (classe < csAuto || classe > csSigma)
                FormatInvalide();
            stat.ClasseStat = static_cast<TClasseStat>(classe);
            break;
        }
        case 1:
            LitReelLigne(stat.EcartDist);
            break;
        case 2:
            LitReelLigne(stat.DebutDist);
            break;
        case 3:
            LitReelLigne(stat.Cible);
            break;
        case 4: {
            const int classes = LitEntierLigne();
            if (stat.ClasseStat == csNombreImpose)
                stat.NbreClasse = classes;
            break;
        }
        default:
            LitLigneBrute();
        }
    }
}

// Reads the section that ligneCourante begins. False when a faulty row ended it: the line to
// examine next is then the current one already.
bool LitSection(Tpage& page, TsectionPage section, int n)
{
    bool complet = true;
    switch (section) {
    case TsectionPage::valeurVar:
        LitLignesPage(page, n, Colonnes(page.ValeurVar, &indexVariabExp, NbreVariabExp), complet);
        RetireLignesVides(page);
        return complet;
    case TsectionPage::valeurPython:
        LitLignesValeurs(n, Colonnes(page.ValeurVar, &indexVariabPython, NbreVariabPython), complet);
        return complet;
    case TsectionPage::incertVar:
        LitLignesValeurs(n, Colonnes(page.IncertVar, &indexVariabExp, NbreVariabExp), complet);
        return complet;
    case TsectionPage::texteVar:
        // Each text variable wrote n lines, the first one's first. A file cut short makes up no
        // empty texts.
        for (int t = 0; t < NbreVariabTexte; ++t)
            for (int i = 0; i < n; ++i) {
                const QString texte = LitLigneOctets();
                if (finFichier)
                    return true;
                page.setTexteVar(indexVariabTexte[static_cast<std::size_t>(t)], i, texte);
            }
        return true;
    case TsectionPage::valeurConst:
        LitParGrandeur(n, indexConstExp, NbreConstExp, page.ValeurConst);
        return true;
    case TsectionPage::valeurPyConst:
        LitParGrandeur(n, indexConstPython, NbreConstPython, page.ValeurConst);
        return true;
    case TsectionPage::incertConst:
        LitParGrandeur(n, indexConstExp, NbreConstExp, page.IncertConst);
        return true;
    case TsectionPage::incertGlb:
        for (int i = 0; i < n; ++i) {
            double x = 0;
            LitReelLigne(x);
            if (i < NbreConstGlb)
                tabGrandeurs[indexConstGlb[static_cast<std::size_t>(i)]]->IncertCourante = x;
        }
        return true;
    case TsectionPage::texteConst:
        for (int i = 0; i < n; ++i) {
            const QString texte = LitLigneOctets();
            if (i < NbreConstTexte) {
                const TcodeGrandeur k = indexConstTexte[static_cast<std::size_t>(i)];
                page.TexteConst[k] = texte;
                page.ValeurConst[k] = 0;
            }
        }
        return true;
    case TsectionPage::valeurParam:
        LitParametres(n, page.ValeurParam[ParamNormal]);
        return true;
    case TsectionPage::incertParam:
        LitParametres(n, page.incertParam);
        return true;
    case TsectionPage::stdevParam:
        LitParametres(n, page.incert95Param);
        return true;
    case TsectionPage::valeurStat:
        LitStatistiques(page, n);
        return true;
    case TsectionPage::optStat:
        statistiquesDuDocument = true;
        LitOptionsStatistiques(page, n);
        return true;
    case TsectionPage::debut:
    case TsectionPage::fin:
        for (int i = 0; i < n; ++i) {
            const int ligne = LitEntierLigne();
            if (i < NbreMaxModeles)
                (section == TsectionPage::debut ? page.Debut : page.Fin)[i + 1] = ligne;
        }
        return true;
    case TsectionPage::options:
        for (int i = 0; i < n; ++i) {
            if (i == 0)
                page.Active = LitBooleenLigne();
            else if (i == 1)
                page.Experimentale = LitBooleenLigne();
            else
                LitLigneBrute();
        }
        return true;
    case TsectionPage::bornesFFT:
        page.debutFFT = LitEntierLigne();
        page.finFFT = LitEntierLigne();
        return true;
    case TsectionPage::bitmap:
        for (int i = 0; i < n; ++i)
            if (i == 0)
                page.setNomFichierBitMap(LitLigne());
            else
                LitLigneBrute();
        return true;
    case TsectionPage::indicateur:
        for (int i = 0; i < n; ++i)
            if (i == 0)
                page.indicateurP = VueDocument().Indicateur(LitEntierLigne());
            else
                LitLigneBrute();
        return true;
    case TsectionPage::modelePage:
        for (int i = 0; i < n; ++i)
            page.TexteModeleP.append(LitLigneOctets());
        ModelePagesIndependantes = true;
        return true;
    case TsectionPage::equivalence:
        LitEquivalences(n);
        return true;
    case TsectionPage::repere:
        LitReperes(page, n);
        return true;
    case TsectionPage::origineTemps:
        // Older documents: one line, whatever the count.
        LitLigneBrute();
        return true;
    case TsectionPage::autre:
        Saute(n);
        return true;
    }
    return true;
}

// The fit bounds read lie within the page's rows: a bound past them (a hand-edited or damaged
// file) would have the fit run past the rows.
void BornesAjustement(Tpage& page)
{
    for (int i = 1; i <= NbreMaxModeles; ++i)
        BornesDansLignes(page.nmes(), page.Debut[i], page.Fin[i]);
}

} // namespace

void BornesSimulation(Tpage& page)
{
    const int r = page.nmes();
    TVecteur& x = page.ValeurVar[0];
    if (modeAcquisition != acqSimulation || r <= 0 || x.size() < static_cast<std::size_t>(r))
        return;
    const double a = x[0];
    const double b = x[static_cast<std::size_t>(r) - 1];
    double mini = a;
    double maxi = b;
    if (std::isfinite(a) && std::isfinite(b)) {
        mini = std::min(a, b);
        maxi = std::max(a, b);
    }
    if (mini == maxi)
        maxi = mini + 1;
    x[static_cast<std::size_t>(r) - 1] = maxi;
    x[0] = mini;
    // One row has no step.
    if (r > 1)
        maxi += (maxi - mini) / (r - 1);
    page.miniSimulation = mini;
    page.maxiSimulation = maxi;
}

void BornesDansLignes(int n, int& debut, int& fin)
{
    if (n <= 0 || fin < 0) {
        debut = 0;
        fin = -1;
        return;
    }
    debut = std::clamp(debut, 0, n - 1);
    fin = std::min(fin, n - 1);
}

void LitReperes(Tpage& page, int n)
{
    for (int i = 0; i < n; ++i) {
        const QString ligne = LitLigne();
        if (finFichier)
            return;
        const qsizetype tab = ligne.indexOf(u'\t');
        if (tab < 0)
            page.AjouteRepere(NaN, ligne);
        else
            page.AjouteRepere(TexteVersReel(ligne.left(tab)), ligne.mid(tab + 1));
    }
}

int CompteSection(const QString& ligne)
{
    // A count that is no integer at all is a read error of the file (EInOutError).
    const int n = NombreEnTete(ligne);
    // No section holds more lines than a page holds rows.
    if (n > NbreLignesMax)
        throw EFichierIncorrect(texteIncorrect);
    return n;
}

void LitPage()
{
    // Every page head makes a page, empty ones included.
    if (!NouvellePage()) {
        LitLigne();
        return;
    }
    Tpage& page = *tabPages[pageCourante];
    page.CommentaireP = ligneCourante;
    LitLigne();
    while (ligneCourante.startsWith(MarqueurSection)) {
        const int n = CompteSection(ligneCourante);
        if (LitSection(page, Reconnait(ligneCourante, n), n))
            LitLigne();
    }
    BornesAjustement(page);
    BornesSimulation(page);
}
