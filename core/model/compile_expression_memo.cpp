// The frame of a memo compilation: what happens before the first statement, to each statement
// and after the last one.
#include "model/compile_expression.h"
#include "model/compile_incertitude.h"
#include "model/compile_recalcul.h"

#include "model/compile_arbre.h"
#include "model/compile_boucle.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_parseur.h"
#include "util/erreurs.h"
#include "util/maths_vecteur.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

bool PageValide(int p)
{
    return p >= 1 && p <= NbrePages && tabPages[p];
}

bool EstGardee(const Tgrandeur* g)
{
    return GardeeParCompilation(*g);
}

// Where the argument list that opens at ouvre (just after its "(") closes: the matching ")",
// or the end of the line. virgules receives the positions of its own commas, those of inner
// parentheses left out.
qsizetype FinArguments(const QString& ligne, qsizetype ouvre, std::vector<qsizetype>& virgules)
{
    virgules.clear();
    int niveau = 0;
    for (qsizetype i = ouvre; i < ligne.size(); ++i) {
        const QChar c = ligne.at(i);
        if (c == u'(') {
            ++niveau;
        } else if (c == u')') {
            if (niveau == 0)
                return i;
            --niveau;
        } else if (c == u',' && niveau == 0) {
            virgules.push_back(i);
        }
    }
    return ligne.size();
}

// The square and triangle signals now take the time as their first argument.
bool AjouteTemps(QString& ligne, const QString& mot, const QString& nomTemps)
{
    bool change = false;
    std::vector<qsizetype> virgules;
    qsizetype p = ligne.indexOf(mot, 0, Qt::CaseInsensitive);
    while (p >= 0) {
        qsizetype ouvre = p + mot.size();
        FinArguments(ligne, ouvre, virgules);
        const QString premier = virgules.empty() ? QString() : ligne.mid(ouvre, virgules.front() - ouvre);
        if (virgules.size() < 2 && premier.trimmed() != nomTemps) {
            ligne.insert(ouvre, nomTemps + ",");
            ouvre += nomTemps.size() + 1;
            change = true;
        }
        p = ligne.indexOf(mot, ouvre, Qt::CaseInsensitive);
    }
    return change;
}

// NOISE takes one argument: the second one of the old form goes.
bool RetireSecondArgument(QString& ligne)
{
    const QString mot = QStringLiteral("NOISE(");
    bool change = false;
    std::vector<qsizetype> virgules;
    for (qsizetype p = ligne.indexOf(mot, 0, Qt::CaseInsensitive); p >= 0;
         p = ligne.indexOf(mot, p + 1, Qt::CaseInsensitive)) {
        const qsizetype ouvre = p + mot.size();
        const qsizetype ferme = FinArguments(ligne, ouvre, virgules);
        if (!virgules.empty()) {
            ligne.remove(virgules.front(), ferme - virgules.front());
            change = true;
        }
    }
    return change;
}

// Which of the angle units the quantities of given unit use: radians, degrees.
struct TunitesAngle {
    bool radian = false;
    bool degre = false;
    bool operator==(const TunitesAngle&) const = default;
};

TunitesAngle UnitesAngleDonnees()
{
    TunitesAngle u;
    for (int k = 0; k < NbreGrandeurs; ++k) {
        const Tgrandeur& g = *tabGrandeurs[k];
        if (g.UniteDonnee) {
            u.radian = u.radian || g.UniteEgale(uniteRadian);
            u.degre = u.degre || g.UniteEgale(uniteDegre);
        }
    }
    return u;
}

// The angle units of the document when the angle mode was last chosen (by a unit typed, the
// angle commands, the options); none since the document was made, or once the units changed.
std::optional<TunitesAngle> unitesAuChoixAngle;

} // namespace

void NoteChoixAngle()
{
    unitesAuChoixAngle = UnitesAngleDonnees();
}

void OublieChoixAngle()
{
    unitesAuChoixAngle.reset();
}

void DebutCompilation()
{
    AvecBruit = false;
    listeBoucle.Clear();
    ParamModeleUtilise = false;
    posRetireeDebut = posRetiree;
    int gardees = 0;
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (EstGardee(tabGrandeurs[i])) {
            EchangeGrandeurs(static_cast<TcodeGrandeur>(i), static_cast<TcodeGrandeur>(gardees));
            ++gardees;
        }
    for (int i = 0; i < NbreGrandeurs; ++i)
        AvecBruit = AvecBruit || tabGrandeurs[i]->fonct->bruitPresent;
    for (int i = NbreGrandeurs - 1; i >= gardees; --i)
        RetireGrandeur(static_cast<TcodeGrandeur>(i));
    Tgrandeur* pas = tabGrandeurs[cDeltaT];
    if (!pas)
        return;
    if (simulationLog) {
        pas->nom = QStringLiteral("Coeff");
        pas->AffecteNomUnite(QString());
        pas->fonct->expression = QStringLiteral("Multiplying factor");
    } else if (NbreGrandeurs > 0) {
        const Tgrandeur* temps = tabGrandeurs[0];
        pas->nom = QStringLiteral("\u0394") + temps->nom;
        pas->AffecteNomUnite(temps->nomUnite());
        pas->fonct->expression = QStringLiteral("Time step");
    }
}

bool MajSyntaxe(QString& ligne)
{
    bool variable = false;
    for (int i = 0; i < NbreGrandeurs; ++i)
        variable = variable || tabGrandeurs[i]->genreG == Variable;
    if (!variable)
        return false;
    const QString nomTemps = tabGrandeurs[0]->nom;
    const QString creneau = QStringLiteral("CRENEAU(");
    const QString triangle = QStringLiteral("TRIANGLE(");
    if (ligne.contains(creneau, Qt::CaseInsensitive) || ligne.contains(triangle, Qt::CaseInsensitive)) {
        const bool a = AjouteTemps(ligne, creneau, nomTemps);
        const bool b = AjouteTemps(ligne, triangle, nomTemps);
        return a || b;
    }
    bool change = false;
    const QString bruit = QStringLiteral("BRUIT(");
    for (qsizetype p = ligne.indexOf(bruit, 0, Qt::CaseInsensitive); p >= 0;
         p = ligne.indexOf(bruit, p + 1, Qt::CaseInsensitive)) {
        ligne.replace(p, 5, QStringLiteral("Noise"));
        change = true;
    }
    return RetireSecondArgument(ligne) || change;
}

bool CompileDefinitionMemo(const QString& nom, const QString& expression, int ordre, int decalage,
                           int& posErreur, int& LongErreur)
{
    posErreur = 1;
    LongErreur = 1;
    const int nbreAvant = NbreGrandeurs;
    if (!VerifNom(nom, grandeurInconnue)) {
        LongErreur = static_cast<int>(nom.size());
        return false;
    }
    Tgrandeur* g = nullptr;
    const TcodeGrandeur existante = IndexGrandeur(nom);
    if (existante < NbreGrandeurs && tabGrandeurs[existante]->fonct->genreC == g_forward) {
        // A quantity declared before its definition is calculated where it is defined.
        for (int i = existante; i + 1 < NbreGrandeurs; ++i)
            EchangeGrandeurs(static_cast<TcodeGrandeur>(i), static_cast<TcodeGrandeur>(i + 1));
        g = tabGrandeurs[NbreGrandeurs - 1];
        g->fonct->expression = expression;
    } else {
        auto nouvelle = std::make_unique<Tgrandeur>();
        nouvelle->init(nom, QString(), expression, Variable);
        nouvelle->fonct->genreC = g_forward;
        const TcodeGrandeur index = AjouteGrandeur(nouvelle);
        if (index == grandeurInconnue) {
            texteErreurCompile = QStringLiteral("Too many quantities");
            LongErreur = static_cast<int>(nom.size());
            return false;
        }
        g = tabGrandeurs[index];
    }
    if (CompileG(*g, posErreur, LongErreur, ordre))
        return true;
    posErreur += decalage;
    for (int i = NbreGrandeurs - 1; i >= nbreAvant; --i)
        RetireGrandeur(static_cast<TcodeGrandeur>(i));
    return false;
}

bool CompileLigneMemo(QString& ligne, int& posErreur, int& LongErreur)
{
    posErreur = 1;
    LongErreur = 1;
    MajSyntaxe(ligne);
    const qsizetype egal = ligne.indexOf(u'=');
    QString nom = egal < 0 ? QString() : ligne.left(egal).trimmed();
    const int ordre = RetirePrimes(nom);
    if (nom.isEmpty()) {
        texteErreurCompile = QStringLiteral("No variable name to assign");
        return false;
    }
    return CompileDefinitionMemo(nom, ligne.mid(egal + 1), ordre, static_cast<int>(egal) + 1, posErreur,
                                 LongErreur);
}

int RetirePrimes(QString& nom)
{
    int ordre = 0;
    if (nom.endsWith(u'\'')) {
        nom.chop(1);
        ordre = 1;
        if (nom.endsWith(u'\'')) {
            nom.chop(1);
            ordre = 2;
        }
    }
    if (nom.endsWith(u'"')) {
        nom.chop(1);
        ordre = 2;
    }
    return ordre;
}

void FinCompilation()
{
    const TunitesAngle unitesAngle = UnitesAngleDonnees();
    int rangPython = 0;
    for (int k = 0; k < NbreGrandeurs; ++k) {
        Tgrandeur& g = *tabGrandeurs[k];
        Tfonction& f = *g.fonct;
        g.indexG = static_cast<TcodeGrandeur>(k);
        if (!g.UniteDonnee)
            g.SetUnite();
        if (g.genreG != Variable)
            for (int p = 1; p <= NbrePages; ++p)
                if (PageValide(p))
                    tabPages[p]->LibereGrandeurP(k);
        switch (f.genreC) {
        case g_equation: {
            g.genreG = ConstanteGlb;
            for (int i = 0; i < NbreConst; ++i)
                if (f.depend.test(indexConst[i]))
                    g.genreG = Constante;
            for (int i = 0; i < NbreVariab; ++i)
                if (indexVariab[i] != k && f.depend.test(indexVariab[i]))
                    g.genreG = Variable;
            break;
        }
        case g_PythonConst:
            g.genreG = Constante;
            for (int p = 1; p <= NbrePages; ++p)
                if (PageValide(p))
                    tabPages[p]->ValeurConst[k] = tabPages[p]->OldValeurConst[g.indexOld];
            break;
        case g_PythonVar:
            if (g.indexOld == 0)
                g.indexOld = static_cast<TcodeGrandeur>(rangPython);
            ++rangPython;
            for (int p = 1; p <= NbrePages; ++p)
                if (PageValide(p))
                    tabPages[p]->RecupereVarP(g.indexOld, k);
            break;
        case g_fonction:
            // The propagated uncertainty of a calculated quantity lives in its type-A tree.
            if (g.fonct && g.IncertCalcA)
                PropageIncertitude(*g.fonct, g.IncertCalcA->calcul);
            break;
        default:
            break;
        }
        f.SetDependF();
    }
    if (uniteSIActive) {
        // Global constants are held in SI: the power of ten of their unit goes into the value.
        std::vector<std::pair<Tgrandeur*, int>> converties;
        for (int k = 0; k < NbreGrandeurs; ++k) {
            Tgrandeur& g = *tabGrandeurs[k];
            if (g.genreG != ConstanteGlb || g.puissance == 0)
                continue;
            converties.emplace_back(&g, g.puissance);
            g.puissance = 0;
            g.coeffSI = 1;
            g.UniteDonnee = false;
            g.UniteImposee = false;
            g.imposeNomUnite(g.NomAff(0));
        }
        // A value that draws its dimension from other quantities is computed from their values,
        // which are in SI here: only a value written as a number (5_mm) is in the unit given.
        for (const auto& [g, puissance] : converties) {
            Tfonction& f = *g->fonct;
            if (!f.calcul)
                continue;
            bool enSI = false;
            if (g->Dimension != TexposantsUnite{})
                try {
                    TuniteCalc calculee;
                    calculee.CalcUnite(f.calcul.get());
                    enSI = calculee.Correct && !calculee.Adaptable && calculee.Dimension == g->Dimension;
                } catch (const EUniteError&) {
                }
            if (!enSI)
                f.calcul = NouvelOperateur(u'*', std::move(f.calcul), NouveauNombre(std::pow(10.0, puissance)));
        }
    }
    MajListesGrandeurs();
    AffecteVariableTri();
    // The units of angles decide the mode, unless it was chosen since with the same units: the
    // user's last choice holds until a unit changes.
    if (unitesAuChoixAngle != unitesAngle) {
        unitesAuChoixAngle.reset();
        if (unitesAngle.radian && !unitesAngle.degre)
            angleEnDegre = false;
        else if (unitesAngle.degre && !unitesAngle.radian)
            angleEnDegre = true;
    }
    RecalculGeneral();
}
