// The reader of the native document: the head line, the document's sections, the windows' blocks
// and the pages.
#include "io/tw3_lecture.h"

#include "io/tw3_fenetres.h"
#include "io/tw3_lecture_interne.h"
#include "io/tw3_page.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/fft.h"
#include "util/maths_vecteur.h"
#include "util/statcalc.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// The sections of the document, and what a head line may open besides them.
enum class Tsection {
    page,
    blocGrapheConst,
    blocGrapheVar,
    blocFourier,
    blocStatistique,
    blocFenetreTxt,
    nomConst,
    nomVar,
    nomParam,
    nomSauve,
    nomGlb,
    nomTC,
    mecaVar,
    genreVar,
    genreConst,
    largeurVar,
    uniteConst,
    uniteVar,
    uniteParam,
    uniteGraphe,
    formatConst,
    formatVar,
    affConst,
    affVar,
    precisionConst,
    precisionVar,
    signifConst,
    signifVar,
    signifTC,
    incertConst,
    incertConstB,
    incertTypeB,
    incertGlb,
    incertitude,
    memoGrandeurs,
    modelisation,
    trigo,
    chi2,
    ellipse,
    uniteSI,
    triData,
    modeleGlb,
    acquisition,
    logBox,
    pagesIndependantes,
    dateTime,
    valeurParamGlb,
    grandeurTri,
    dosage,
    fftPeriode,
    panelConst,
    saute
};

// The section a head line opens, from the words it holds (letter case included), in this order:
// the first that matches wins.
Tsection Reconnait(const QString& ligne)
{
    const auto contient = [&ligne](const char* mot) { return ligne.contains(QLatin1String(mot)); };
    const auto en4 = [&ligne](const char* mot) { return MotCleEn4(ligne, QLatin1String(mot)); };
    if (en4("PAGE"))
        return Tsection::page;
    if (en4("GRAPHE"))
        return contient("CONST") ? Tsection::blocGrapheConst : Tsection::blocGrapheVar;
    if (en4("FOURIER"))
        return Tsection::blocFourier;
    if (en4("STATISTIQUE"))
        return Tsection::blocStatistique;
    // A word and the words that tell its sections apart; none of them: a section not read.
    struct Famille {
        const char* mot;
        std::vector<std::pair<const char*, Tsection>> sections;
    };
    static const Famille familles[] = {
        {"NOM",
         {{"CONST", Tsection::nomConst},
          {"VAR", Tsection::nomVar},
          {"PARAM", Tsection::nomParam},
          {"SAUVE", Tsection::nomSauve},
          {"GLB", Tsection::nomGlb},
          {"TC", Tsection::nomTC}}},
        {"MECA", {{"VAR", Tsection::mecaVar}}},
        {"GENRE", {{"VAR", Tsection::genreVar}, {"CONST", Tsection::genreConst}}},
        {"LARGEUR", {{"VAR", Tsection::largeurVar}}},
        {"UNITE",
         {{"CONST", Tsection::uniteConst},
          {"VAR", Tsection::uniteVar},
          {"PARAM", Tsection::uniteParam},
          {"GRAPHE", Tsection::uniteGraphe}}},
        {"FORMAT", {{"CONST", Tsection::formatConst}, {"VAR", Tsection::formatVar}}},
        {"AFF", {{"CONST", Tsection::affConst}, {"VAR", Tsection::affVar}}},
        {"PRECISION", {{"CONST", Tsection::precisionConst}, {"VAR", Tsection::precisionVar}}},
        {"SIGNIF",
         {{"CONST", Tsection::signifConst}, {"VAR", Tsection::signifVar}, {"TC", Tsection::signifTC}}},
        {"INCERT",
         {{"B CST", Tsection::incertConstB},
          {"CONST", Tsection::incertConst},
          {"TYPEB", Tsection::incertTypeB},
          {"GLB", Tsection::incertGlb},
          {"TUDE", Tsection::incertitude}}},
        {"GRANDEURS", {{"MEMO", Tsection::memoGrandeurs}}},
    };
    for (const Famille& famille : familles) {
        if (!contient(famille.mot))
            continue;
        // "MECA VAR" needs both words; the other words open a family of their own.
        for (const auto& [mot, section] : famille.sections)
            if (contient(mot))
                return section;
        if (QLatin1String(famille.mot) != QLatin1String("MECA"))
            return Tsection::saute;
    }
    static const std::pair<const char*, Tsection> contenus[] = {{"MODELISATION", Tsection::modelisation},
                                                                {"TRIGO", Tsection::trigo},
                                                                {"CHI2", Tsection::chi2},
                                                                {"ELLIPSE", Tsection::ellipse},
                                                                {"uniteSI", Tsection::uniteSI},
                                                                {"TRIDATA", Tsection::triData},
                                                                {"MODELEGLB", Tsection::modeleGlb},
                                                                {"ACQUISITION", Tsection::acquisition}};
    for (const auto& [mot, section] : contenus)
        if (contient(mot))
            return section;
    if (en4("LOGBOX"))
        return Tsection::logBox;
    if (en4("CBPAGESINDEP"))
        return Tsection::pagesIndependantes;
    if (en4("DATETIME"))
        return Tsection::dateTime;
    // The constants the frame's band shows, kept as the document was saved.
    if (contient("PANEL CONST"))
        return Tsection::panelConst;
    static const std::pair<const char*, Tsection> suite[] = {{"VALEUR PARAM GLB", Tsection::valeurParamGlb},
                                                             {"GrandeurTri", Tsection::grandeurTri},
                                                             {"FenetreTxt", Tsection::blocFenetreTxt},
                                                             {"DOSAGE", Tsection::dosage},
                                                             {"FFTPERIODE", Tsection::fftPeriode}};
    for (const auto& [mot, section] : suite)
        if (contient(mot))
            return section;
    return Tsection::saute;
}

// What one read keeps between sections.
struct Tlecture {
    // The quantity each line of "NOM VAR", "NOM CONST" and "NOM TC" made (grandeurInconnue when
    // the table was full): the lines of the sections that follow go to them by position.
    std::vector<TcodeGrandeur> variables, constantes, constantesTexte;
    // Variables whose kind 18 or 20 meant a text variable in older documents, a declared or a
    // recurrent quantity today: the expression lines tell which.
    std::vector<std::pair<TcodeGrandeur, TgenreCalcul>> genresIncertains;
    // The same variables with the kind read, kept after their kinds are settled: those that
    // stay text variables without any text were only declared.
    std::vector<std::pair<TcodeGrandeur, TgenreCalcul>> textesAnciens;
    // The widths of "LARGEUR VAR", by position, until the kinds are settled.
    std::vector<int> largeurs;
    QStringList memo;
    bool pagesPerdues = false;
    bool tronque = false;
};

Tgrandeur* Quantite(const std::vector<TcodeGrandeur>& positions, int i)
{
    if (i < 0 || i >= static_cast<int>(positions.size()))
        return nullptr;
    return tabGrandeurs[positions[static_cast<std::size_t>(i)]];
}

Tgrandeur* Parametre(TgenreGrandeur genre, int i)
{
    return i < NbreMaxParam ? tabParametres[genre][i + 1] : nullptr;
}

// Calls f(i, line) for each of the n lines of a section, read through the program's byte table
// (codec) or as plain text. A file that ends before them is cut short: the lines it lacks are
// not made up.
template <typename F> void PourLignes(Tlecture& l, int n, bool codec, F f)
{
    for (int i = 0; i < n; ++i) {
        if (fichierTexte.FinAtteinte()) {
            l.tronque = true;
            return;
        }
        const QString ligne = codec ? LitLigneOctets() : LitLigne();
        f(i, ligne);
    }
}

[[noreturn]] void ErreurLecture()
{
    throw EInOutError(QStringLiteral("Invalid numeric format"));
}

// A kind read from the file, within its enumeration.
int CodeLu(const QString& ligne, int maximum)
{
    const int code = EntierLu(ligne);
    if (code < 0 || code > maximum)
        ErreurLecture();
    return code;
}

bool BooleenLu(const QString& ligne)
{
    return ligne != QLatin1String("0");
}

// One Boolean line; the further lines of the section are passed over.
template <typename F> void LitBooleen(Tlecture& l, int n, F affecte)
{
    PourLignes(l, n, false, [&](int i, const QString& ligne) {
        if (i == 0)
            affecte(BooleenLu(ligne));
    });
}

// The kinds 18 and 20 of older documents meant a text variable; today 18 is a quantity declared
// before its definition and 20 a recurrence, both defined by an expression line. Settled once the
// expression lines are known, before anything depends on which variables hold texts.
void ResoutGenres(Tlecture& l)
{
    if (!l.genresIncertains.empty()) {
        QStringList definis;
        for (const QString& ligne : l.memo)
            definis << NomDefini(ligne);
        for (const auto& [index, genre] : l.genresIncertains)
            if (Tgrandeur* g = tabGrandeurs[index]; g && definis.contains(g->nom))
                g->fonct->genreC = genre;
        l.genresIncertains.clear();
        MajListesGrandeurs();
    }
    for (int i = 0; i < static_cast<int>(l.largeurs.size()); ++i)
        if (const Tgrandeur* g = Quantite(l.variables, i); g && g->fonct->genreC == g_texte)
            largeurColTexte = l.largeurs[static_cast<std::size_t>(i)];
    l.largeurs.clear();
}

void LitGenresVariables(Tlecture& l, int n)
{
    PourLignes(l, n, false, [&](int i, const QString& ligne) {
        Tgrandeur* g = Quantite(l.variables, i);
        if (!g)
            return;
        auto genre = static_cast<TgenreCalcul>(CodeLu(ligne, g_RmsInst));
        if (genre == g_forward || genre == g_euler) {
            l.genresIncertains.emplace_back(g->indexG, genre);
            l.textesAnciens.emplace_back(g->indexG, genre);
            genre = g_texte;
        }
        g->fonct->genreC = genre;
    });
    MajListesGrandeurs();
}

// Returns False when a line that is no width ended the section: that line is then the current
// one.
bool LitLargeurs(Tlecture& l, int n)
{
    int lues = 0;
    for (; lues < n; ++lues) {
        if (fichierTexte.FinAtteinte()) {
            l.tronque = true;
            break;
        }
        bool ok = false;
        const int largeur = LitLigne().trimmed().toInt(&ok);
        if (!ok)
            return false;
        if (lues < static_cast<int>(largeurColVariab.size()))
            largeurColVariab[static_cast<std::size_t>(lues)] = largeur;
        if (lues < static_cast<int>(l.variables.size())) {
            l.largeurs.resize(static_cast<std::size_t>(lues) + 1, 0);
            l.largeurs[static_cast<std::size_t>(lues)] = largeur;
        }
    }
    for (std::size_t k = static_cast<std::size_t>(lues); k < largeurColVariab.size(); ++k)
        largeurColVariab[k] = largeurColVariab[1];
    VueDocument().AppliqueLargeursVariab();
    return true;
}

void LitMecanique(Tlecture& l, int n)
{
    PourLignes(l, n, true, [&](int i, const QString& ligne) {
        Tgrandeur* g = Quantite(l.variables, i);
        if (!g)
            return;
        const int genre = ligne.isEmpty() ? -1 : ligne.front().digitValue();
        if (genre < gm_position || genre > gm_initial)
            ErreurLecture();
        g->GenreMecanique = static_cast<TgenreMecanique>(genre);
        if (genre == gm_position)
            return;
        const QString position = ligne.mid(2);
        g->nomVarPosition = IndexNom(position) == grandeurInconnue ? QString() : position;
    });
}

// An uncertainty expression: a trailing SI prefix after a digit becomes an exponent.
void AffecteIncertitude(Tgrandeur* g, QString texte, bool typeB)
{
    if (!g)
        return;
    PrefixeSIApresChiffre(texte);
    (typeB ? g->IncertCalcB : g->IncertCalcA)->expression = texte;
    CompileIncertitude(*g);
}

// The i-th experimental variable: the writer gives their uncertainty expressions in that order,
// whatever kinds stand between them in the table.
Tgrandeur* VariableExp(int i)
{
    return i < NbreVariabExp ? tabGrandeurs[indexVariabExp[static_cast<std::size_t>(i)]] : nullptr;
}

void LitNoms(Tlecture& l, int n, TgenreGrandeur genre, std::vector<TcodeGrandeur>& positions)
{
    PourLignes(l, n, true, [&](int, const QString& ligne) {
        positions.push_back(AjouteGrandeurExp(NomGrandeurLu(ligne), genre));
    });
}

void LitNomsParametres(Tlecture& l, int n, TgenreGrandeur genre, bool compte)
{
    if (compte)
        NbreParametres[genre] = std::min(n, NbreMaxParam);
    PourLignes(l, n, true, [&](int i, const QString& ligne) {
        if (Tgrandeur* p = Parametre(genre, i))
            p->nom = ligne;
    });
}

void LitAcquisition(Tlecture& l, int n)
{
    PourLignes(l, n, false, [&](int i, const QString& ligne) {
        if (i == 0) {
            modeAcquisition = acqExterne;
            const QString nom = ligne.toUpper();
            for (std::size_t k = 0; k < nomsAcquisition.size(); ++k)
                if (nom == nomsAcquisition[k])
                    modeAcquisition = static_cast<TmodeAcquisition>(k);
        } else if (i == 1) {
            programmeAcquisition = ligne;
        }
    });
}

void LitMemo(Tlecture& l, int n)
{
    QStringList lignes;
    PourLignes(l, n, true, [&](int, const QString& ligne) { lignes << LigneMemoActuelle(ligne); });
    // An empty line to type the next expression into.
    lignes << QString();
    l.memo << lignes;
    TvueDocument& vue = VueDocument();
    vue.FixeLignesMemo(vue.LignesMemo() + lignes);
}

QStringList Lignes(Tlecture& l, int n, bool codec)
{
    QStringList lignes;
    PourLignes(l, n, codec, [&](int, const QString& ligne) { lignes << ligne; });
    return lignes;
}

// A window's block, read by its window, which opens itself; a block that no window reads is
// passed over with its sections.
void LitBloc(Tlecture& l, const QString& motCle, int n)
{
    ResoutGenres(l);
    const TblocFenetre* bloc = BlocFenetre(motCle);
    if (!bloc || !bloc->LitConfig) {
        SauteSectionEtSousSections(n);
        return;
    }
    LitLigne();
    bloc->LitConfig();
}

void LitPageDocument(Tlecture& l)
{
    ResoutGenres(l);
    if (NbrePages >= NbreMaxPages)
        l.pagesPerdues = true;
    LitLigneOctets();
    LitPage();
}

// Handles the section that ligneCourante opens and leaves the first line after it current.
void LitSection(Tlecture& l, Tsection section, int n)
{
    const auto variable = [&l](int i) { return Quantite(l.variables, i); };
    const auto constante = [&l](int i) { return Quantite(l.constantes, i); };
    // The quantity of each line gets the line.
    const auto parLigne = [&](bool codec, auto quantite, auto affecte) {
        PourLignes(l, n, codec, [&](int i, const QString& ligne) {
            if (Tgrandeur* g = quantite(i))
                affecte(*g, ligne);
        });
    };
    switch (section) {
    case Tsection::page:
        LitPageDocument(l);
        return;
    case Tsection::blocGrapheConst:
        LitBloc(l, blocGrapheConst, n);
        return;
    case Tsection::blocGrapheVar:
        LitBloc(l, blocGrapheVar, n);
        return;
    case Tsection::blocFourier:
        LitBloc(l, blocFourier, n);
        return;
    case Tsection::blocStatistique:
        statistiquesDuDocument = true;
        LitBloc(l, blocStatistique, n);
        return;
    case Tsection::blocFenetreTxt:
        LitBloc(l, blocFenetreTxt, n);
        return;
    case Tsection::saute:
        SauteSectionEtSousSections(n);
        return;
    case Tsection::largeurVar:
        if (!LitLargeurs(l, n))
            return;
        break;
    case Tsection::nomVar:
        LitNoms(l, n, Variable, l.variables);
        break;
    case Tsection::nomConst:
        LitNoms(l, n, Constante, l.constantes);
        break;
    case Tsection::nomTC:
        PourLignes(l, n, true, [&](int, const QString& ligne) {
            const TcodeGrandeur index = AjouteGrandeurExp(ligne, Constante);
            l.constantesTexte.push_back(index);
            if (Tgrandeur* g = tabGrandeurs[index])
                g->fonct->genreC = g_texte;
        });
        MajListesGrandeurs();
        break;
    case Tsection::genreVar:
        LitGenresVariables(l, n);
        break;
    case Tsection::genreConst:
        parLigne(false, constante, [](Tgrandeur& g, const QString& ligne) {
            g.fonct->genreC = static_cast<TgenreCalcul>(CodeLu(ligne, g_RmsInst));
        });
        MajListesGrandeurs();
        break;
    case Tsection::nomParam:
        LitNomsParametres(l, n, ParamNormal, true);
        break;
    case Tsection::nomSauve:
        LitNomsParametres(l, n, ParamNormal, false);
        break;
    case Tsection::nomGlb:
        LitNomsParametres(l, n, ParamGlb, true);
        break;
    case Tsection::uniteParam:
        parLigne(
            true, [](int i) { return Parametre(ParamNormal, i); },
            [](Tgrandeur& p, const QString& ligne) { p.AffecteNomUnite(ligne); });
        break;
    case Tsection::valeurParamGlb:
        parLigne(
            false, [](int i) { return Parametre(ParamGlb, i); },
            [](Tgrandeur& p, const QString& ligne) { p.valeurCourante = TexteVersReel(ligne); });
        break;
    case Tsection::uniteVar:
    case Tsection::uniteConst:
        parLigne(
            true, [&](int i) { return section == Tsection::uniteVar ? variable(i) : constante(i); },
            [](Tgrandeur& g, const QString& ligne) { g.AffecteNomUnite(ligne); });
        break;
    case Tsection::uniteGraphe:
        parLigne(true, variable, [](Tgrandeur& g, const QString& ligne) {
            g.UniteGraphe = ligne;
            g.UniteGrapheImposee = !ligne.isEmpty();
        });
        break;
    case Tsection::formatVar:
    case Tsection::formatConst:
        parLigne(
            false, [&](int i) { return section == Tsection::formatVar ? variable(i) : constante(i); },
            [](Tgrandeur& g, const QString& ligne) {
                g.FormatU = static_cast<TnombreFormat>(CodeLu(ligne, fHexa));
            });
        break;
    case Tsection::precisionVar:
    case Tsection::precisionConst:
        parLigne(
            false, [&](int i) { return section == Tsection::precisionVar ? variable(i) : constante(i); },
            [](Tgrandeur& g, const QString& ligne) {
                bool ok = false;
                const int precision = ligne.trimmed().toInt(&ok);
                if (ok)
                    g.PrecisionU = precision;
            });
        break;
    case Tsection::affVar:
    case Tsection::affConst:
        parLigne(
            false, [&](int i) { return section == Tsection::affVar ? variable(i) : constante(i); },
            [](Tgrandeur& g, const QString& ligne) { g.AffSignif = BooleenLu(ligne); });
        break;
    case Tsection::signifVar:
    case Tsection::signifConst:
    case Tsection::signifTC:
        parLigne(
            true,
            [&](int i) {
                if (section == Tsection::signifTC)
                    return Quantite(l.constantesTexte, i);
                return section == Tsection::signifVar ? variable(i) : constante(i);
            },
            [](Tgrandeur& g, const QString& ligne) { g.fonct->expression = ligne; });
        break;
    case Tsection::mecaVar:
        LitMecanique(l, n);
        break;
    case Tsection::incertitude:
    case Tsection::incertTypeB:
        PourLignes(l, n, true, [&](int i, const QString& ligne) {
            AffecteIncertitude(VariableExp(i), ligne, section == Tsection::incertTypeB);
        });
        break;
    case Tsection::incertConst:
    case Tsection::incertConstB:
        PourLignes(l, n, true, [&](int i, const QString& ligne) {
            AffecteIncertitude(constante(i), ligne, section == Tsection::incertConstB);
        });
        break;
    case Tsection::incertGlb:
        Lignes(l, n, false);
        break;
    case Tsection::memoGrandeurs:
        LitMemo(l, n);
        break;
    case Tsection::modelisation:
        texteModelisation << Lignes(l, n, true);
        break;
    case Tsection::modeleGlb:
        VueDocument().FixeLignesModeleGlb(Lignes(l, n, true));
        break;
    case Tsection::acquisition:
        LitAcquisition(l, n);
        break;
    case Tsection::trigo:
        LitBooleen(l, n, [](bool b) { angleEnDegre = b; });
        break;
    case Tsection::uniteSI:
        LitBooleen(l, n, [](bool b) { uniteSIActive = b; });
        break;
    case Tsection::ellipse:
        LitBooleen(l, n, [](bool b) { avecEllipse = b; });
        break;
    case Tsection::chi2:
        LitBooleen(l, n, [](bool b) { avecChi2 = b; });
        break;
    case Tsection::triData:
        LitBooleen(l, n, [](bool b) { sansTri = b; });
        break;
    case Tsection::fftPeriode:
        LitBooleen(l, n, [](bool b) { fftPeriodique = b; });
        break;
    case Tsection::logBox:
        LitBooleen(l, n, [](bool b) {
            simulationLog = b;
            VueDocument().FixeLogBox(b);
        });
        break;
    case Tsection::pagesIndependantes:
        LitBooleen(l, n, [](bool b) { VueDocument().FixePagesIndependantes(b); });
        break;
    case Tsection::panelConst:
        ListeParamAffiches = Lignes(l, n, true);
        break;
    case Tsection::grandeurTri:
        PourLignes(l, n, true, [](int i, const QString& ligne) {
            if (i == 0)
                nomTri = ligne;
        });
        break;
    case Tsection::dosage:
        PourLignes(l, n, false, [](int i, const QString& ligne) {
            if (i == 0)
                coeffStoechBecher = EntierLu(ligne);
            else if (i == 1)
                coeffStoechBurette = EntierLu(ligne);
        });
        break;
    case Tsection::dateTime:
        // Older documents: two lines, whatever their count says.
        Lignes(l, 2, false);
        break;
    }
    LitLigne();
}

// Variables of the older kinds 18 and 20 that stayed text variables but that no page gave a
// text (an empty line is none) were only declared: they keep the kind read, and the writer gives
// them the empty lines the reader expects. A variable the file gives as a text variable stays
// one, texts or not: a document saved and read again keeps every quantity's kind.
void OublieTextesVides(const Tlecture& l)
{
    bool change = false;
    for (const auto& [index, genre] : l.textesAnciens) {
        Tgrandeur* g = tabGrandeurs[index];
        if (!g || g->fonct->genreC != g_texte)
            continue;
        bool texte = false;
        for (int p = 1; p <= NbrePages && !texte; ++p)
            if (tabPages[p])
                for (const QString& t : tabPages[p]->FTexteVar[index])
                    texte = texte || !t.isEmpty();
        if (!texte) {
            g->fonct->genreC = genre;
            change = true;
        }
    }
    if (change)
        MajListesGrandeurs();
}

} // namespace

QString LigneMemoActuelle(QString ligne)
{
    if (ligne.startsWith(QLatin1String("FOR "), Qt::CaseInsensitive)) {
        const QString nombre = QLatin1Char(' ') + tabGrandeurs[cNpoints]->nom;
        for (const QLatin1String ancien : {QLatin1String(" NOMBRE"), QLatin1String(" NBRE"),
                                           QLatin1String(" NPOINTS"), QLatin1String(" N")}) {
            const qsizetype p = ligne.indexOf(ancien, 0, Qt::CaseInsensitive);
            // Past "FOR i=1 TO", as a word of its own: a name that begins the same way stays.
            const qsizetype fin = p + ancien.size();
            if (p < 10 || (fin < ligne.size() && IsCaractereNom(ligne.at(fin))))
                continue;
            ligne.replace(p, ancien.size(), nombre);
            break;
        }
    }
    const QLatin1String envneg("ENVNEG(");
    for (qsizetype p = ligne.indexOf(envneg, 0, Qt::CaseInsensitive); p >= 0;
         p = ligne.indexOf(envneg, p + 1, Qt::CaseInsensitive)) {
        // ",min" goes before the parenthesis that closes this call.
        qsizetype fermante = -1;
        int profondeur = 0;
        for (qsizetype i = p + envneg.size() - 1; i < ligne.size() && fermante < 0; ++i) {
            if (ligne.at(i) == u'(')
                ++profondeur;
            else if (ligne.at(i) == u')' && --profondeur == 0)
                fermante = i;
        }
        if (fermante < 0)
            break;
        ligne.insert(fermante, QLatin1String(",min"));
        ligne.remove(p + 3, 3);
    }
    return ligne;
}

TfermeFichierLu::~TfermeFichierLu()
{
    fichierTexte.Abandonne();
}

QString NomGrandeurLu(const QString& nom)
{
    if (nom == QLatin1String("Longueur d'onde") || nom == QLatin1String("Longueur d''onde"))
        return QStringLiteral("λ");
    if (nom == QLatin1String("%"))
        return QStringLiteral("T");
    return nom;
}

QString NomDefini(const QString& ligne)
{
    const qsizetype egal = ligne.indexOf(u'=');
    if (egal < 0)
        return {};
    QString nom = ligne.left(egal);
    for (const QChar fin : {QChar(u'['), QChar(u'\'')})
        if (const qsizetype k = nom.indexOf(fin); k >= 0)
            nom.truncate(k);
    return nom.trimmed();
}

void SauteSectionEtSousSections(int n)
{
    for (int i = 0; i < n; ++i)
        LitLigneBrute();
    LitLigne();
    while (ligneCourante.startsWith(MarqueurSection)) {
        const int m = CompteSection(ligneCourante);
        for (int i = 0; i < m; ++i)
            LitLigneBrute();
        LitLigne();
    }
}

bool MotCleEn4(const QString& ligne, const QString& motCle)
{
    return ligne.indexOf(motCle) == 3;
}

int EntierLu(const QString& ligne)
{
    bool ok = false;
    const int n = ligne.trimmed().toInt(&ok);
    if (!ok)
        ErreurLecture();
    return n;
}

bool OuvreDocumentLu(const QString& nom)
{
    if (!fichierTexte.OuvreLecture(nom))
        throw EInOutError(texteFichierAbsent);
    finFichier = false;
    if (LitEnTeteFichier())
        return true;
    AfficheErreur(texteFormatIncorrect, 0);
    return false;
}

bool LitFichierTw3()
{
    const TfermeFichierLu fermeture;
    erreurFichier = texteDonneesIncorrectes;
    modeAcquisition = acqClavier;
    ModelePagesIndependantes = false;
    if (!OuvreDocumentLu(NomFichierData)) {
        // "Incorrect file format" was told: the frame adds nothing.
        erreurFichier.clear();
        return false;
    }
    lectureEnCours = true;
    Tlecture l;
    bool lu = false;
    VueDocument().FixeLignesMemo({});
    try {
        for (TparamAnimation& parametre : tabParamAnimation)
            parametre.init();
        LitLigne();
        sansTri = triDonnees;
        while (ligneCourante.startsWith(MarqueurFichier))
            LitSection(l, Reconnait(ligneCourante), CompteSection(ligneCourante));
        ResoutGenres(l);
        if (pageCourante > 0) {
            Tpage& page = *tabPages[pageCourante];
            AffecteConstParam(page, false);
            page.AffecteVariableP(false);
            lu = true;
        }
    } catch (const EFichierIncorrect&) {
        erreurFichier = texteDonneesIncorrectes;
        lu = false;
    } catch (const std::exception&) {
        // Input and conversion errors, and memory that ran out.
        erreurFichier = texteErreurLecture;
        lu = false;
    }
    ResoutGenres(l);
    const bool tronque = l.tronque || lecturesApresFin > 1;
    fichierTexte.Abandonne();
    OublieTextesVides(l);
    // A section after a page may change which variables are experimental: a page keeps the rows
    // that hold an experimental value of the document as read, which are the rows its save
    // writes.
    // The mode of acquisition may come after the pages (a damaged or hand-edited file): the pages
    // read before it get the bounds of a simulation too, as a second read of the save gives them.
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p]) {
            RetireLignesVides(*tabPages[p]);
            BornesSimulation(*tabPages[p]);
        }
    lectureEnCours = false;
    if (lu && l.pagesPerdues)
        AfficheMessage(QStringLiteral("The file holds more than %1 pages: only the first %1 were read.")
                           .arg(NbreMaxPages));
    if (lu && tronque)
        AfficheMessage(QStringLiteral("The file ends inside a section: what it lacks could not be read."));
    return lu;
}
