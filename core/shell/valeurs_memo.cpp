#include "shell/valeurs_memo.h"

#include "model/compile_arbre.h"
#include "model/compile_boucle.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_parseur.h"
#include "util/tavutil_texte.h"

#include <algorithm>
#include <cmath>

namespace {

bool EstLigneFinBoucle(const QString& ligne)
{
    return ligne.startsWith(QLatin1String("end")) &&
           (ligne.size() == 3 || ligne.at(3) == u';' || ligne.mid(3, 3) == QLatin1String("for"));
}

// The quantity declared by an "x[0]=" line for the x that a later line defines.
void CreeGrandeursPredefinies(const QString& nom)
{
    const TcodeGrandeur existante = IndexGrandeur(nom);
    if (existante < NbreGrandeurs && tabGrandeurs[existante]->fonct->genreC == g_forward)
        return;
    if (!VerifNom(nom, grandeurInconnue))
        return;
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, QString(), QString(), Variable);
    g->fonct->genreC = g_forward;
    AjouteGrandeur(g);
}

// The faulty text was found in the line without its blanks: it is placed in the line as the
// memo shows it, blanks inside it included.
void PlaceErreurDansLigne(const std::vector<int>& origines, int& posErreur, int& longErreur)
{
    const int n = static_cast<int>(origines.size());
    if (n == 0)
        return;
    // A failure met at the end of the text is shown on its last character.
    posErreur = std::clamp(posErreur, 1, n);
    const int debut = origines[static_cast<std::size_t>(posErreur - 1)];
    const int dernier = std::clamp(posErreur + std::max(longErreur, 1) - 2, posErreur - 1, n - 1);
    const int fin = origines[static_cast<std::size_t>(dernier)];
    posErreur = debut + 1;
    longErreur = fin - debut + 1;
}

bool EstPartieDeNombre(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// The compiler reads a line without its blanks, so that "2 3" would be read as the number 23. The
// first run of blanks between two numbers: its 0-based start in the line and its length; -1 when
// the expression has none. Texts between quotes and the unit after "_" are not read as numbers.
int BlancEntreNombres(const QString& ligne, int& longueur)
{
    const qsizetype n = ligne.size();
    bool entreGuillemets = false;
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = ligne.at(k);
        // A quote that ends a name marks a second derivative (y"); any other opens or closes a text.
        if (c == u'"' && (entreGuillemets || k == 0 || !IsCaractereNom(ligne.at(k - 1))))
            entreGuillemets = !entreGuillemets;
        if (entreGuillemets)
            continue;
        if (c == u'_' || c == u'\t')
            break;
        if (c.unicode() > u' ' || k == 0 || !EstPartieDeNombre(ligne.at(k - 1)))
            continue;
        qsizetype fin = k;
        while (fin < n && ligne.at(fin).unicode() <= u' ' && ligne.at(fin) != u'\t')
            ++fin;
        if (fin < n && EstPartieDeNombre(ligne.at(fin))) {
            longueur = static_cast<int>(fin - k);
            return static_cast<int>(k);
        }
        k = fin - 1;
    }
    return -1;
}

const QString texteBlancEntreNombres = QStringLiteral("syntax error: a blank between two numbers");

bool FinitParIndiceInitial(const QString& nom)
{
    return nom.size() > 3 && (nom.endsWith(QLatin1String("[0]")) || nom.endsWith(QLatin1String("[1]")) ||
                              nom.endsWith(QLatin1String("[2]")));
}

// The experimental constants the differential equations of the expressions start from, as
// they were last compiled, by name. An equation's tree names them; one the user deleted since is
// no longer among the quantities and is passed over.
QStringList ValeursInitialesDesEquations()
{
    QStringList noms;
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tfonction* f = tabGrandeurs[k]->fonct.get();
        const Telement* racine = f != nullptr ? f->calcul.get() : nullptr;
        if (racine == nullptr || racine->TypeElement != FonctionGlb ||
            (racine->CodeFglb != EquaDiff1 && racine->CodeFglb != EquaDiff2))
            continue;
        for (const Tgrandeur* initiale : {racine->varx, racine->vary})
            for (int j = 0; j < NbreGrandeurs && initiale != nullptr; ++j)
                if (tabGrandeurs[j] == initiale && initiale->genreG == Constante &&
                    initiale->fonct->genreC == g_experimentale && !noms.contains(initiale->nom))
                    noms << initiale->nom;
    }
    return noms;
}

// Marks the constants the equations start from now, so that they still go with their equation
// when a compilation that fails comes first.
void MarqueValeursInitiales()
{
    for (const QString& nom : ValeursInitialesDesEquations())
        if (const TcodeGrandeur k = IndexNom(nom); k != grandeurInconnue && k < NbreGrandeurs)
            tabGrandeurs[k]->departEquation = true;
}

// The initial values an equation started from that no equation starts from any more and nothing
// reads: they go with their equation, their values with them. True when one went.
bool RetireValeursInitialesDelaissees()
{
    const QStringList apres = ValeursInitialesDesEquations();
    QStringList delaissees;
    for (int k = 0; k < NbreGrandeurs; ++k)
        if (tabGrandeurs[k]->departEquation && !apres.contains(tabGrandeurs[k]->nom))
            delaissees << tabGrandeurs[k]->nom;
    bool retiree = false;
    for (const QString& nom : delaissees) {
        const TcodeGrandeur k = IndexNom(nom);
        if (k == grandeurInconnue || k >= NbreGrandeurs)
            continue;
        Tgrandeur& g = *tabGrandeurs[k];
        // One the user made a measured quantity, or defined by an expression, is no longer the
        // equation's.
        if (g.genreG != Constante || g.fonct->genreC != g_experimentale) {
            g.departEquation = false;
            continue;
        }
        bool lue = false;
        for (int j = 0; j < NbreGrandeurs && !lue; ++j)
            lue = j != k && tabGrandeurs[j]->fonct &&
                  tabGrandeurs[j]->fonct->depend.test(static_cast<std::size_t>(k));
        // Still read, it stays as the user's own.
        if (lue) {
            g.departEquation = false;
            continue;
        }
        for (int p = 1; p <= NbrePages; ++p)
            if (tabPages[p])
                tabPages[p]->SupprimeGrandeurP(k, nullptr);
        // Kept aside as a compilation keeps the quantities it removes: nothing may still point at
        // it until the expressions are compiled again.
        grandeursRetirees[posRetiree] = tabGrandeurs.retire(k);
        posRetiree = (posRetiree + 1) % tailleRingRetirees;
        tabGrandeurs.decale(k, NbreGrandeurs - 1);
        --NbreGrandeurs;
        MajListesGrandeurs();
        retiree = true;
    }
    return retiree;
}

} // namespace

TgenreLigneMemo GenreLigneMemo(const QString& ligne)
{
    if (IsLigneCommentaire(ligne))
        return TgenreLigneMemo::commentaire;
    if (ligne.startsWith(QLatin1String("for ")))
        return TgenreLigneMemo::debutBoucle;
    if (EstLigneFinBoucle(ligne))
        return TgenreLigneMemo::finBoucle;
    QString sansBlancs = ligne;
    SupprimeEspaces(sansBlancs);
    return sansBlancs.indexOf(u'=') <= 0 ? TgenreLigneMemo::expression : TgenreLigneMemo::definition;
}

QString LigneCompilable(const QString& ligne, std::vector<int>* origines)
{
    static const QString mots[] = {QStringLiteral(" XOR "), QStringLiteral(" AND "), QStringLiteral(" OR "),
                                   QStringLiteral(" NAND "), QStringLiteral(" MOD ")};
    QString protegee = ligne;
    for (const QString& mot : mots) {
        // Every occurrence: the blanks of a word operator left unprotected would glue it to its
        // operands.
        QString majuscules = protegee.toUpper();
        for (qsizetype p = majuscules.indexOf(mot); p >= 0; p = majuscules.indexOf(mot, p + mot.size() - 1)) {
            const qsizetype fin = p + mot.size() - 1;
            protegee[p] = u'$';
            protegee[fin] = u'$';
            majuscules[p] = u'$';
            majuscules[fin] = u'$';
        }
    }
    QString resultat;
    resultat.reserve(protegee.size());
    if (origines)
        origines->clear();
    for (qsizetype k = 0; k < protegee.size(); ++k) {
        if (protegee.at(k).unicode() <= 32)
            continue;
        resultat += protegee.at(k);
        if (origines)
            origines->push_back(static_cast<int>(k));
    }
    return resultat;
}

void RangeMemo(QStringList& lignes)
{
    while (!lignes.isEmpty() && lignes.first().isEmpty())
        lignes.removeFirst();
    while (lignes.size() >= 3 && lignes.last().isEmpty() && lignes.at(lignes.size() - 2).isEmpty())
        lignes.removeLast();
}

int DebutErreurMemo(const QStringList& lignes, int ligneErreur, int posErreur)
{
    int s = 0;
    for (int i = 0; i < ligneErreur && i < lignes.size(); ++i)
        s += static_cast<int>(lignes.at(i).size()) + 1;
    return std::max(0, s + posErreur - 1);
}

bool CompileLigne(QStringList& lignes, int i, int& posErreur, int& longErreur, int& aide)
{
    ParamModeleUtilise = false;
    posErreur = 1;
    longErreur = 1;
    aide = 0;
    const QString origine = lignes.at(i);
    if (IsLigneCommentaire(origine))
        return true;
    if (const int blanc = BlancEntreNombres(origine, longErreur); blanc >= 0) {
        texteErreurCompile = texteBlancEntreNombres;
        posErreur = blanc + 1;
        return false;
    }
    std::vector<int> origines;
    QString ligne = LigneCompilable(origine, &origines);
    bool ok = false;
    const qsizetype egal = ligne.indexOf(u'=');
    if (egal <= 0) {
        texteErreurCompile = QStringLiteral("No variable name to assign");
        grandeurAux->fonct->expression = ligne;
        ok = CompileG(*grandeurAux, posErreur, longErreur, 0);
    } else {
        QString nom = ligne.left(egal);
        const int ordre = RetirePrimes(nom);
        if (nom.isEmpty()) {
            texteErreurCompile = QStringLiteral("No variable name to assign");
            return false;
        }
        // The memo keeps the user's blanks: the rewrite is made on its own text too.
        if (MajSyntaxe(ligne)) {
            QString reecrite = origine;
            MajSyntaxe(reecrite);
            lignes[i] = reecrite;
            // Errors are placed in the line the memo now shows.
            ligne = LigneCompilable(reecrite, &origines);
        }
        if (ordre == 0 && nom.endsWith(QLatin1String("[i+1]"))) {
            texteErreurCompile = texteSyntaxeIndice;
            aide = aideSyntaxeIndice;
            longErreur = static_cast<int>(nom.size());
            PlaceErreurDansLigne(origines, posErreur, longErreur);
            return false;
        }
        const bool indiceCourant = ordre == 0 && nom.endsWith(QLatin1String("[i]"));
        if (indiceCourant)
            nom.chop(3);
        const qsizetype debutExpression = ligne.indexOf(u'=') + 1;
        ok = CompileDefinitionMemo(nom, ligne.mid(debutExpression), ordre, static_cast<int>(debutExpression),
                                   posErreur, longErreur);
        if (ok && FinitParIndiceInitial(nom))
            CreeGrandeursPredefinies(nom.chopped(3));
    }
    if (!ok)
        PlaceErreurDansLigne(origines, posErreur, longErreur);
    if (ParamModeleUtilise && !(i + 1 < lignes.size() && lignes.at(i + 1).contains(texteParametreModele)))
        lignes.insert(i + 1, QStringLiteral("'") + texteParametreModele);
    return ok;
}

TresultatCompileMemo CompileLignesMemo(QStringList& lignes)
{
    TresultatCompileMemo r;
    MarqueValeursInitiales();
    DebutCompilation();
    RangeMemo(lignes);
    for (int i = 0; i < lignes.size(); ++i) {
        int posErreur = 1;
        int longErreur = 1;
        int aide = 0;
        bool ok = true;
        switch (GenreLigneMemo(lignes.at(i))) {
        case TgenreLigneMemo::debutBoucle:
            ok = CompileBoucle(lignes.at(i), posErreur, longErreur);
            break;
        case TgenreLigneMemo::finBoucle:
            if (BoucleEnCours) {
                ok = FinBoucle();
            } else {
                texteErreurCompile = QStringLiteral("end is allowed only at the end of a loop");
                ok = false;
            }
            break;
        default:
            ok = CompileLigne(lignes, i, posErreur, longErreur, aide);
            break;
        }
        if (!ok) {
            r.ok = false;
            r.ligne = i;
            r.debut = DebutErreurMemo(lignes, i, posErreur);
            r.longueur = std::max(longErreur, 1);
            r.aide = aide;
            r.message = texteErreurCompile;
            break;
        }
    }
    FinCompilation();
    // Compiled again without them: what was calculated from their places is made anew.
    if (r.ok && RetireValeursInitialesDelaissees())
        return CompileLignesMemo(lignes);
    return r;
}

bool TexteValeurLigne(const QString& ligne, QString& texte)
{
    int longueurBlanc = 0;
    if (IsLigneCommentaire(ligne) || BlancEntreNombres(ligne, longueurBlanc) >= 0)
        return false;
    if (!ligne.contains(u'=')) {
        Tgrandeur& aux = *grandeurAux;
        aux.fonct->expression = LigneCompilable(ligne);
        int posErreur = 0;
        int longErreur = 0;
        if (!CompileG(aux, posErreur, longErreur, 0) || !aux.fonct->calcul)
            return false;
        if (!aux.UniteDonnee)
            aux.SetUnite();
        // The line is read on the first row, the one its index i stands for: a variable must not
        // give the value of whichever row was calculated last while the same variable indexed by
        // i gives that of the first.
        AffecteLigne(0);
        texte = aux.formatValeurEtUnite(EvalueElement(aux.fonct->calcul));
        return true;
    }
    QString nom = LigneCompilable(ligne);
    nom.truncate(nom.indexOf(u'='));
    RetirePrimes(nom);
    const TcodeGrandeur index = IndexGrandeur(nom);
    if (index >= NbreGrandeurs || tabGrandeurs[index]->genreG != ConstanteGlb)
        return false;
    Tgrandeur& g = *tabGrandeurs[index];
    texte = g.formatNomEtUnite(g.valeurCourante, false);
    return true;
}

QString ParametreExpManquant(TcodeGrandeur* manquant)
{
    if (pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return {};
    const Tpage& page = *tabPages[pageCourante];
    for (int c = 0; c < NbreConstExp; ++c) {
        const TcodeGrandeur k = indexConstExp[static_cast<std::size_t>(c)];
        if (k >= NbreGrandeurs || !std::isnan(page.ValeurConst[k]))
            continue;
        for (int j = 0; j < NbreGrandeurs; ++j) {
            const Tfonction& f = *tabGrandeurs[j]->fonct;
            if (j == k || !f.depend.test(k))
                continue;
            if (manquant != nullptr)
                *manquant = k;
            const QString& nom = tabGrandeurs[k]->nom;
            if (f.genreC == g_diff1 || f.genreC == g_diff2 || f.genreC == g_euler)
                return QStringLiteral("Enter an initial value of %1 in the Parameters tab").arg(nom);
            return QStringLiteral("The value of the experimental parameter %1 is missing").arg(nom);
        }
    }
    return {};
}

bool GrandeurPredefinieIndefinie()
{
    if (modeAcquisition != acqSimulation)
        return false;
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (tabGrandeurs[i]->fonct->genreC == g_forward)
            return true;
    return false;
}

QString LibelleGenreGrandeur(TgenreGrandeur genre)
{
    switch (genre) {
    case Variable:
        return QStringLiteral("variable");
    case Constante:
    case ParamNormal:
        return QStringLiteral("parameter");
    case ConstanteGlb:
        return QStringLiteral("constant");
    default:
        return {};
    }
}

QString LibelleGenreCalcul(TgenreCalcul genre)
{
    switch (genre) {
    case g_experimentale:
        return QStringLiteral("experimental");
    case g_fonction:
        return QStringLiteral("function");
    case g_derivee:
        return QStringLiteral("derivative");
    case g_deriveeSeconde:
        return QStringLiteral("second derivative");
    case g_lissageCentre:
        return QStringLiteral("centered smoothing");
    case g_lissageGlissant:
        return QStringLiteral("sliding smoothing");
    case g_equation:
        return QStringLiteral("equation");
    case g_diff1:
        return QStringLiteral("1st-order diff. equation");
    case g_diff2:
        return QStringLiteral("2nd-order diff. equation");
    case g_filtrage:
        return QStringLiteral("filtering");
    case g_definitionFiltre:
        return QStringLiteral("filter");
    case g_enveloppe:
        return QStringLiteral("envelope");
    case g_harmonique:
        return QStringLiteral("harmonic");
    case g_integrale:
        return QStringLiteral("integral");
    case g_texte:
        return QStringLiteral("text");
    case g_euler:
        return QStringLiteral("Euler");
    case g_decalage:
        return QStringLiteral("shift");
    case g_PythonVar:
    case g_PythonConst:
        return QStringLiteral("Python");
    default:
        return {};
    }
}
