// Model lines of the graph windows and the units of their parameters.
#include "model/compile_modele.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_unite.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/pages_larges.h"
#include "util/statcalc_ecarts.h"
#include "util/tavutil_texte.h"

#include <algorithm>
#include <cmath>
#include <vector>

TtableauBorne<bool, 1, NbreMaxParam> inversePermis{};
bool inverseAnnule = false;

namespace {

// A fault of the line itself, outside the expression: its message, 1-based position (0 for the
// whole left-hand side) and length.
struct ErreurLigne {
    QString message;
    int position;
    int longueur;
};

// The kind of tree cannot be fitted nor drawn: most often a recurrence whose left-hand side
// lacks its row index.
const QString messageGenreModele = QStringLiteral("Unusable model: a recurrence is written name[i]=...");

bool EstParametreDuPool(const Telement* p, TgenreGrandeur pool)
{
    return p && p->TypeElement == Grandeur && p->Pvar && p->Pvar->genreG == pool;
}

// The number of the fitted parameter that forms p alone; grandeurInconnue when p is anything
// else.
TCodeParam ParametreSeul(const Telement* p)
{
    if (!EstParametreDuPool(p, ParamNormal))
        return grandeurInconnue;
    return CodeParamDeGrandeur(ParamNormal, p->Pvar->indexG);
}

bool NumeroValide(int k)
{
    return k >= 1 && k <= NbreMaxParam;
}

// Parameter k is fitted on its own value from now on.
void RetireInverse(int k)
{
    if (!NumeroValide(k))
        return;
    if (paramInverse[k]) {
        paramInverse[k] = false;
        inverseAnnule = true;
    }
    inversePermis[k] = false;
}

// A parameter that stands only as a divisor is fitted through its inverse: the fit then works
// on a product, which converges better. Anywhere else it keeps its own value.
void ParcoursInverse(Telement* p)
{
    if (!p)
        return;
    switch (p->TypeElement) {
    case Operateur: {
        const TCodeParam r = ParametreSeul(p->OperD.get());
        const TCodeParam l = ParametreSeul(p->OperG.get());
        if (p->CodeOp == u'/' && NumeroValide(r) && inversePermis[r]) {
            paramInverse[r] = true;
            p->CodeOp = u'*';
            ParcoursInverse(p->OperG.get());
        } else {
            RetireInverse(r);
            ParcoursInverse(p->OperG.get());
            ParcoursInverse(p->OperD.get());
        }
        RetireInverse(l);
        break;
    }
    case Fonction:
        ParcoursInverse(p->Operand.get());
        break;
    case IfThenElse:
        ParcoursInverse(p->positif.get());
        ParcoursInverse(p->negatif.get());
        break;
    case PieceWise:
        ParcoursInverse(p->PWthen.get());
        ParcoursInverse(p->PWtestElse.get());
        break;
    case FonctionGlb:
        ParcoursInverse(p->OperandGlb.get());
        break;
    default:
        break;
    }
}

// ---- Roles of the parameters of a sinusoid, read from the upper-cased text

QString NomAvant(const QString& texte, int fin)
{
    while (fin > 0 && texte.at(fin - 1) == u' ')
        --fin;
    int debut = fin;
    while (debut > 0 && IsCaractereNom(texte.at(debut - 1)))
        --debut;
    return texte.mid(debut, fin - debut);
}

QString NomApres(const QString& texte, int debut)
{
    while (debut < texte.size() && texte.at(debut) == u' ')
        ++debut;
    int fin = debut;
    while (fin < texte.size() && IsCaractereNom(texte.at(fin)))
        ++fin;
    return texte.mid(debut, fin - debut);
}

// The parameter of the pool of that (upper-cased) name; grandeurInconnue when none.
TCodeParam ParametreNomme(const QString& nom, TgenreGrandeur genre)
{
    if (nom.isEmpty())
        return grandeurInconnue;
    for (int k = 1; k <= NbreParametres[genre]; ++k)
        if (tabParametres[genre][k]->nom.toUpper() == nom)
            return static_cast<TCodeParam>(k);
    return grandeurInconnue;
}

// The position of `nom` in texte from `depuis` on, standing as a whole name.
int ChercheNom(const QString& texte, const QString& nom, int depuis)
{
    if (nom.isEmpty())
        return -1;
    for (int p = texte.indexOf(nom, depuis); p >= 0; p = texte.indexOf(nom, p + 1)) {
        const int fin = p + nom.size();
        const bool debutNom = p == 0 || !IsCaractereNom(texte.at(p - 1));
        const bool finNom = fin >= texte.size() || !IsCaractereNom(texte.at(fin));
        if (debutNom && finNom)
            return p;
    }
    return -1;
}

// The parameter multiplying the abscissa, or dividing it, in the sine's argument. A page model's
// abscissa is time, the first quantity; a global model's is its own.
TCodeParam PeriodeOuFrequenceEcrite(const Tmodele& m, const QString& argument)
{
    const Tgrandeur* abscisse = tabGrandeurs[m.GenreParam == ParamGlb ? m.indexX : 0];
    const QString temps = abscisse ? abscisse->nom.toUpper() : QString();
    // w*t: the name before the product by time.
    for (int p = ChercheNom(argument, temps, 0); p >= 0; p = ChercheNom(argument, temps, p + 1)) {
        if (p > 0 && argument.at(p - 1) == u'*') {
            const TCodeParam k = ParametreNomme(NomAvant(argument, p - 1), m.GenreParam);
            if (k != grandeurInconnue)
                return k;
        }
    }
    // t/T: the name dividing time.
    for (int p = ChercheNom(argument, temps, 0); p >= 0; p = ChercheNom(argument, temps, p + 1)) {
        const int fin = p + temps.size();
        if (fin < argument.size() && argument.at(fin) == u'/') {
            const TCodeParam k = ParametreNomme(NomApres(argument, fin + 1), m.GenreParam);
            if (k != grandeurInconnue)
                return k;
        }
    }
    return grandeurInconnue;
}

void ChercheSinusoide(Tmodele& m)
{
    m.IsSinusoide = false;
    m.Amplitude = grandeurInconnue;
    m.Phase = grandeurInconnue;
    m.PeriodeOuFrequence = grandeurInconnue;
    const QString texte = m.expression.toUpper();
    int p = texte.indexOf(QStringLiteral("*SIN("));
    if (p >= 0)
        m.IsCosinus = false;
    else {
        p = texte.indexOf(QStringLiteral("*COS("));
        m.IsCosinus = p >= 0;
    }
    if (p <= 0)
        return;
    m.Amplitude = ParametreNomme(NomAvant(texte, p), m.GenreParam);
    if (m.Amplitude == grandeurInconnue)
        return;
    const int debut = p + 5;
    int fin = debut;
    for (int niveau = 1; fin < texte.size(); ++fin) {
        if (texte.at(fin) == u'(')
            ++niveau;
        else if (texte.at(fin) == u')' && --niveau == 0)
            break;
    }
    const QString argument = texte.mid(debut, fin - debut);
    int signe = argument.indexOf(u'+');
    if (signe < 0)
        signe = argument.indexOf(u'-');
    if (signe < 0)
        return;
    m.Phase = ParametreNomme(NomApres(argument, signe + 1), m.GenreParam);
    if (m.Phase == grandeurInconnue)
        return;
    m.IsSinusoide = true;
    m.PeriodeOuFrequence = PeriodeOuFrequenceEcrite(m, argument);
    // Written otherwise (2*pi*t*f), the period or frequency is the parameter of the argument
    // named like one. Only there: an offset T0 outside the sine taken for the period had its
    // sign and the phase turned over after the fit.
    static const QString initiales = QStringLiteral("TtFf\u03C9\u03A9");
    for (int k = 1; k <= NbreParametres[m.GenreParam] && m.PeriodeOuFrequence == grandeurInconnue; ++k) {
        if (k == m.Phase || k == m.Amplitude)
            continue;
        const QString& nom = tabParametres[m.GenreParam][k]->nom;
        if (!nom.isEmpty() && initiales.contains(nom.at(0)) && ChercheNom(argument, nom.toUpper(), 0) >= 0)
            m.PeriodeOuFrequence = static_cast<TcodeGrandeur>(k);
    }
    if (m.GenreParam == ParamNormal) {
        RetireInverse(m.PeriodeOuFrequence);
        RetireInverse(m.Phase);
    }
}

// ---- Abscissa and kind

bool SansAutreQue(const TsetGrandeur& depend, std::initializer_list<int> permis)
{
    TsetGrandeur reste = depend;
    for (int i : permis)
        if (i >= 0 && i < static_cast<int>(reste.size()))
            reste.reset(static_cast<std::size_t>(i));
    return reste.none();
}

void ChoisitAbscisse(Tmodele& m)
{
    const bool grapheParam = m.GenreParam == ParamGlb;
    const TgenreGrandeur cherche = grapheParam ? Constante : Variable;
    for (int i = 0; i < TtabGrandeurs::taille; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (m.depend.test(i) && i != m.indexY && g && g->genreG == cherche) {
            m.indexX = static_cast<TcodeGrandeur>(i);
            return;
        }
    }
    if (grapheParam) {
        for (int i = 0; i < TtabGrandeurs::taille; ++i) {
            const Tgrandeur* g = tabGrandeurs[i];
            if (m.depend.test(i) && g && g->genreG == ParamNormal) {
                m.indexX = static_cast<TcodeGrandeur>(i);
                return;
            }
        }
        return;
    }
    for (int i = 0; i < NbreGrandeurs; ++i) {
        if (i != m.indexY && tabGrandeurs[i]->genreG == Variable) {
            m.indexX = static_cast<TcodeGrandeur>(i);
            return;
        }
    }
}

// A model of an abscissa it does not name directly becomes a function of it through the
// calculated Variables that do.
void SubstitueAbscisse(Tmodele& m)
{
    if (m.indexX == grandeurInconnue || m.depend.test(m.indexX))
        return;
    std::vector<Tgrandeur*> intermediaires;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur* g = tabGrandeurs[i];
        if (m.depend.test(i) && g->genreG == Variable && g->fonct->genreC == g_fonction &&
            g->fonct->depend.test(m.indexX))
            intermediaires.push_back(g);
    }
    for (Tgrandeur* g : intermediaires)
        m.ChangementVariable(g);
}

// Compiles the right-hand side already stored in m.expression; positions are relative to it.
bool CompileDroite(Tmodele& m, int ordre, int& posErreur, int& LongErreur)
{
    if (m.expression.trimmed().isEmpty())
        throw ErreurLigne{QStringLiteral("Empty expression"), 1, 1};
    m.depend.reset();
    for (int i = 0; i < NbreGrandeurs; ++i)
        m.depend.set(static_cast<std::size_t>(i));
    for (int k = 1; k <= NbreParametres[m.GenreParam]; ++k)
        m.depend.set(CodeGrandeurDeParam(m.GenreParam, static_cast<TCodeParam>(k)));
    if (m.GenreParam == ParamGlb)
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            m.depend.set(CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(k)));
    if (ordre == -1)
        m.depend.set(cDeltaT);
    if (!compileF(m, posErreur, LongErreur, m.Ajuste, m.GenreParam, ordre))
        return false;
    // A page model may take a value from the parameter graph's parameters, but a fit whose every
    // unknown is one of them has nothing of its own to fit: the name it shares is said.
    if (m.Ajuste && m.GenreParam == ParamNormal) {
        bool propre = false;
        QString partage;
        for (int k = 1; k <= NbreMaxParam; ++k) {
            propre = propre || m.depend.test(CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(k)));
            if (partage.isEmpty() && k <= NbreParametres[ParamGlb] &&
                m.depend.test(CodeGrandeurDeParam(ParamGlb, static_cast<TCodeParam>(k))))
                partage = tabParametres[ParamGlb][k]->nom;
        }
        if (!propre && !partage.isEmpty())
            throw ErreurLigne{partage + QStringLiteral(" is a parameter of the parameter graph: name the "
                                                       "parameters this fit adjusts otherwise"),
                              1, static_cast<int>(m.expression.size())};
    }

    const ErreurLigne erreurGenre{messageGenreModele, 1, static_cast<int>(m.expression.size())};
    TgenreGrandeur genreValeur = Variable;
    m.genreFonction(genreValeur);
    // The recurrence form reads the earlier rows of the model's own values, which the tree
    // analysis does not take for a recurrence: the writing name[i]=... decides.
    if (ordre == -1)
        m.genreC = g_euler;
    if (m.genreC == g_euler && ordre != -1)
        throw erreurGenre;
    const bool grapheParam = m.GenreParam == ParamGlb;
    const bool fonctionOuEquation = m.genreC == g_fonction || m.genreC == g_equation;
    if (fonctionOuEquation && m.indexX != grandeurInconnue) {
        const bool variable = tabGrandeurs[m.indexX]->genreG == Variable;
        if (grapheParam == variable)
            m.indexX = grandeurInconnue;
    }
    if (m.indexX == grandeurInconnue && (fonctionOuEquation || m.genreC == g_euler))
        ChoisitAbscisse(m);

    switch (m.genreC) {
    case g_fonction:
        m.Implicite = SansAutreQue(m.depend, {m.indexX});
        SubstitueAbscisse(m);
        m.indexYp = m.indexX == 0 ? IndexDerivee(m.addrY, tabGrandeurs[0], false, false) : grandeurInconnue;
        break;
    case g_equation:
        m.Implicite = true;
        break;
    case g_diff1:
        m.Implicite = SansAutreQue(m.depend, {m.indexX, m.indexY});
        break;
    case g_diff2:
        m.indexYp = m.addrYp ? m.addrYp->indexG : grandeurInconnue;
        m.Implicite = SansAutreQue(m.depend, {m.indexX, m.indexY, m.indexYp});
        break;
    case g_euler:
        m.Implicite = false;
        break;
    default:
        throw erreurGenre;
    }
    if (grapheParam && m.genreC != g_fonction)
        throw ErreurLigne{QStringLiteral("Modeling by function only in parameter space"), 1,
                          static_cast<int>(m.expression.size())};
    // Only functions are looked at for inverses and sinusoids; a line compiled earlier into the
    // same model must not leave its sinusoid behind.
    m.IsSinusoide = false;
    m.Amplitude = grandeurInconnue;
    m.Phase = grandeurInconnue;
    m.PeriodeOuFrequence = grandeurInconnue;
    if (m.genreC == g_fonction) {
        if (m.GenreParam == ParamNormal)
            ParcoursInverse(m.calcul.get());
        // The global models' sinusoids are normalised after their fit as the page models' are.
        if (m.GenreParam == ParamNormal || m.GenreParam == ParamGlb)
            ChercheSinusoide(m);
    }
    return true;
}

// ---- Units of parameters

// Empties a parameter's unit; its name and display settings stay.
void VideUnite(Tgrandeur& g)
{
    const QString nom = g.nom;
    const TnombreFormat format = g.FormatU;
    const int precision = g.PrecisionU;
    g.Init();
    g.nom = nom;
    g.FormatU = format;
    g.PrecisionU = precision;
}

Tgrandeur* Parametre(TgenreGrandeur pool, int k)
{
    return tabParametres[pool][k];
}

template <class Action> void PourParametresDe(const Tmodele& m, TgenreGrandeur pool, Action action)
{
    for (int k = 1; k <= NbreParametres[pool]; ++k) {
        const TcodeGrandeur slot = CodeGrandeurDeParam(pool, static_cast<TCodeParam>(k));
        if (m.depend.test(slot))
            action(*Parametre(pool, k), k);
    }
}

// Imposes on each model the unit its tree must give, which fixes the units of the open
// parameters it reaches.
void PasseUnites(const TtabModeles& modeles, int nbre, TgenreGrandeur pool)
{
    for (int i = 1; i <= nbre; ++i) {
        const Tmodele& m = *modeles[i];
        const Tgrandeur* y = tabGrandeurs[m.indexY];
        if (!m.calcul || !y)
            continue;
        Tunite attendue;
        attendue.RecopieUnite(*y);
        const Tgrandeur* x = tabGrandeurs[m.indexX];
        if (pool == ParamNormal && x) {
            if (m.genreC == g_diff1 || m.genreC == g_diff2)
                attendue.MoinsUnite(*x);
            if (m.genreC == g_diff2)
                attendue.MoinsUnite(*x);
        }
        try {
            ImposeUnite(m.calcul.get(), attendue);
        } catch (const EUniteError&) {
            PourParametresDe(m, pool, [](Tgrandeur& g, int) { g.Correct = false; });
        }
    }
}

bool ParametreAdaptable(TgenreGrandeur pool)
{
    for (int k = 1; k <= NbreParametres[pool]; ++k)
        if (Parametre(pool, k)->Adaptable)
            return true;
    return false;
}

void OuvreUnite(Tgrandeur& g)
{
    VideUnite(g);
    g.Correct = true;
    g.Adaptable = true;
    g.UniteDonnee = false;
}

} // namespace

bool compileM(Tmodele& m, const QString& LigneCourante, int& posErreur, int& LongErreur)
{
    texteErreurCompile.clear();
    posErreur = 0;
    LongErreur = 0;
    int posEgal = 0; // 1-based position of the "=" that ends the left-hand side
    try {
        const int definition = LigneCourante.indexOf(QStringLiteral(":="));
        int finGauche = 0;
        if (definition >= 0) {
            m.Ajuste = false;
            finGauche = definition;
            posEgal = definition + 2;
        } else {
            const int egal = LigneCourante.indexOf(u'=');
            if (egal < 0)
                throw ErreurLigne{QStringLiteral("Function syntax: name=expression"), 0, 1};
            m.Ajuste = true;
            finGauche = egal;
            posEgal = egal + 1;
        }
        const QString gauche = LigneCourante.left(finGauche);
        const QString droite = LigneCourante.mid(posEgal);
        m.indexX = grandeurInconnue;
        m.indexYp = grandeurInconnue;
        m.genreC = g_fonction;

        int fin = 0;
        while (fin < gauche.size() && !QStringView(u"('\":=[").contains(gauche.at(fin)))
            ++fin;
        QString nom = gauche.left(fin).trimmed();
        m.indexY = IndexNom(nom);
        // A quantity may really be named with a prime.
        if (m.indexY == grandeurInconnue && fin < gauche.size() &&
            (gauche.at(fin) == u'\'' || gauche.at(fin) == u'"')) {
            const TcodeGrandeur prime = IndexNom(nom + gauche.at(fin));
            if (prime != grandeurInconnue) {
                m.indexY = prime;
                nom += gauche.at(fin);
                ++fin;
            }
        }
        int ordre = 0;
        if (gauche.mid(fin, 3) == QLatin1String("[i]")) {
            ordre = -1;
            fin += 3;
        }
        if (m.indexY == grandeurInconnue)
            throw ErreurLigne{QStringLiteral("Unknown variable: ") + nom, 0, static_cast<int>(nom.size())};
        m.addrY = tabGrandeurs[m.indexY];

        int posAbscisse = 0;
        int longAbscisse = static_cast<int>(gauche.size());
        for (int i = fin; i < gauche.size(); ++i) {
            const QChar c = gauche.at(i);
            if (c == u'(') {
                int ferme = gauche.indexOf(u')', i + 1);
                if (ferme < 0)
                    ferme = static_cast<int>(gauche.size());
                int debutNom = i + 1;
                while (debutNom < ferme && gauche.at(debutNom) == u' ')
                    ++debutNom;
                const QString nomX = gauche.mid(debutNom, ferme - debutNom).trimmed();
                posAbscisse = debutNom + 1;
                longAbscisse = static_cast<int>(nomX.size());
                m.indexX = IndexNom(nomX);
                if (m.indexX == grandeurInconnue)
                    throw ErreurLigne{QStringLiteral("Unknown variable: ") + nomX, posAbscisse, longAbscisse};
                i = ferme;
            } else if (c == u'\'')
                ordre += 1;
            else if (c == u'"')
                ordre += 2;
        }
        if (ordre > 2)
            throw ErreurLigne{QStringLiteral("A differential equation is of the first or second order"), 0,
                              static_cast<int>(gauche.size())};
        if (ordre >= 1) {
            if ((m.indexX != grandeurInconnue && m.indexX != 0) || m.indexY == 0)
                throw ErreurLigne{
                    QStringLiteral(
                        "The explanatory variable in the differential equations is the first column"),
                    posAbscisse, longAbscisse};
            m.indexX = 0;
        }
        m.expression = droite;
        m.enTete = gauche;
        try {
            if (!CompileDroite(m, ordre, posErreur, LongErreur)) {
                posErreur += posEgal;
                m.enTete.clear();
                return false;
            }
        } catch (ErreurLigne& e) {
            e.position += posEgal;
            throw;
        }
        m.SetDependF();
        return true;
    } catch (const ErreurLigne& e) {
        m.enTete.clear();
        texteErreurCompile = e.message;
        posErreur = e.position;
        LongErreur = e.longueur;
        return false;
    } catch (const ECompile& e) {
        m.enTete.clear();
        texteErreurCompile = e.message();
        posErreur += posEgal;
        return false;
    }
}

void RazUnitesParam()
{
    for (TgenreGrandeur pool : {ParamGlb, ParamNormal})
        for (int k = 1; k <= NbreMaxParam; ++k) {
            Tgrandeur& g = *Parametre(pool, k);
            VideUnite(g);
            g.Correct = true;
            g.UniteDonnee = false;
        }
}

void CalculUnitesParam()
{
    // The initial values of differential equations carry the unit of their quantity already.
    std::vector<const Tgrandeur*> initiales;
    const bool differentiel =
        NbreModeles >= 1 && (tabModeles[1]->genreC == g_diff1 || tabModeles[1]->genreC == g_diff2);
    if (differentiel) {
        for (int i = 1; i <= NbreModeles; ++i) {
            const Telement* racine = tabModeles[i]->calcul.get();
            if (!racine || racine->TypeElement != FonctionGlb ||
                (racine->CodeFglb != EquaDiff1 && racine->CodeFglb != EquaDiff2))
                continue;
            initiales.push_back(racine->varx);
            if (i == 1 && tabModeles[1]->genreC == g_diff2)
                initiales.push_back(racine->vary);
        }
    }
    const int n = NbreParametres[ParamNormal];
    for (int k = 1; k <= n; ++k) {
        Tgrandeur* g = Parametre(ParamNormal, k);
        if (std::find(initiales.begin(), initiales.end(), g) == initiales.end())
            OuvreUnite(*g);
    }
    PasseUnites(tabModeles, NbreModeles, ParamNormal);
    if (ParametreAdaptable(ParamNormal))
        PasseUnites(tabModeles, NbreModeles, ParamNormal);
    for (int k = 1; k <= n; ++k) {
        Tgrandeur& g = *Parametre(ParamNormal, k);
        if (paramInverse[k])
            g.InverseUnite();
        g.imposeNomUnite(g.NomAff(0));
    }
    for (int i = 1; i <= NbreModeles; ++i) {
        const Tmodele& m = *tabModeles[i];
        Tgrandeur* y = tabGrandeurs[m.indexY];
        if (!y)
            continue;
        const Tgrandeur* x = tabGrandeurs[m.indexX];
        PourParametresDe(m, ParamNormal, [&](Tgrandeur& g, int) {
            if (m.Lineaire && x)
                g.VerifTaux(*y, *x);
            g.VerifUniteDonnee(*y);
        });
    }
}

void CalculUnitesParamGlb()
{
    // The page parameters the models read take their units from the page models, as the graph of
    // the pages derives them, whichever window derives first: a page parameter without its unit
    // would give its own unit to the global ones.
    bool modelesPages = NbreModeles >= 1;
    for (int i = 1; i <= NbreModeles && modelesPages; ++i)
        modelesPages = tabModeles[i] && tabModeles[i]->calcul;
    if (uniteParamAuto && modelesPages)
        CalculUnitesParam();
    const int n = NbreParametres[ParamGlb];
    for (int k = 1; k <= n; ++k)
        OuvreUnite(*Parametre(ParamGlb, k));
    PasseUnites(tabModelesGlb, NbreModelesGlb, ParamGlb);
    if (ParametreAdaptable(ParamGlb))
        PasseUnites(tabModelesGlb, NbreModelesGlb, ParamGlb);
    for (int k = 1; k <= n; ++k) {
        Tgrandeur& g = *Parametre(ParamGlb, k);
        // The global models are fitted on the values as the pages hold them, in their units with
        // their prefixes (b in g/s, tau in s: c = tau·b is in g). Only with the ordinates
        // converted to SI units does a parameter take the plain SI unit.
        if (uniteSIActive) {
            g.puissance = 0;
            g.coeffSI = 1;
        }
        g.imposeNomUnite(g.NomAff(0));
    }
    for (int i = 1; i <= NbreModelesGlb; ++i) {
        const Tmodele& m = *tabModelesGlb[i];
        Tgrandeur* y = tabGrandeurs[m.indexY];
        const Tgrandeur* x = tabGrandeurs[m.indexX];
        if (!y || !x)
            continue;
        PourParametresDe(m, ParamGlb, [&](Tgrandeur& g, int) { g.VerifTaux(*y, *x); });
    }
}

// ---- Residuals and uncertainties

namespace {

Tpage* PageCourante()
{
    if (pageCourante < 1 || pageCourante > NbrePages)
        return nullptr;
    return tabPages[pageCourante].get();
}

double Lit(const TVecteur& v, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : std::nan("");
}

bool IncertExpressionNonVide(const Tgrandeur& g)
{
    return (g.IncertCalcA && !g.IncertCalcA->expression.isEmpty()) ||
           (g.IncertCalcB && !g.IncertCalcB->expression.isEmpty());
}

// enCours: the calculated quantities whose uncertainty is being looked into, so that a
// formula that comes back to itself through others ends the search.
bool IncertDefinieDans(const Tgrandeur& g, std::vector<const Tgrandeur*>& enCours)
{
    if (IncertExpressionNonVide(g))
        return true;
    const Tfonction& f = *g.fonct;
    if (f.genreC != g_experimentale) {
        if (f.genreC != g_fonction && f.genreC != g_derivee && f.genreC != g_deriveeSeconde)
            return false;
        if (std::find(enCours.begin(), enCours.end(), &g) != enCours.end())
            return false;
        enCours.push_back(&g);
        bool definie = true;
        for (int i = 0; i < TtabGrandeurs::taille && definie; ++i) {
            if (!f.depend.test(static_cast<std::size_t>(i)))
                continue;
            const Tgrandeur* d = tabGrandeurs[i];
            definie = d && !(g.indexG < TtabGrandeurs::taille && d->fonct->depend.test(g.indexG)) &&
                      IncertDefinieDans(*d, enCours);
        }
        enCours.pop_back();
        return definie;
    }
    switch (g.genreG) {
    case Variable: {
        const Tpage* page = PageCourante();
        if (!page || g.indexG >= TtabGrandeurs::taille)
            return false;
        const TcolonneDifferee& incert = page->IncertVar[g.indexG];
        if (incert.empty())
            return false;
        // A measured column is judged on its first rows.
        const int n = std::min(page->nmes(), 129);
        for (int i = 0; i < n; ++i)
            if (std::isnan(incert.Lit(i)))
                return false;
        return true;
    }
    case Constante:
        if (g.indexG >= TtabGrandeurs::taille)
            return false;
        for (int p = 1; p <= NbrePages; ++p) {
            const Tpage* page = tabPages[p].get();
            if (page && page->Active && std::isnan(page->IncertConst[g.indexG]))
                return false;
        }
        return true;
    case ConstanteGlb:
        return !std::isnan(g.IncertCourante);
    case ParamGlb:
    case ParamNormal:
        return true;
    default:
        return false;
    }
}

// The page's value of a fitted parameter named by its number or by its slot.
double ValeurParametrePage(const Tpage& page, int parametre)
{
    const int k = NumeroValide(parametre)
                      ? parametre
                      : CodeParamDeGrandeur(ParamNormal, static_cast<TcodeGrandeur>(parametre));
    return NumeroValide(k) ? page.ValeurParam[ParamNormal][k] : std::nan("");
}

// The uncertainty of a quantity says something: it exists and its type-A text is not "0".
bool IncertUtile(const Tgrandeur* g)
{
    return g && IncertDefinie(*g) && !(g->IncertCalcA && g->IncertCalcA->expression == QLatin1String("0"));
}

// The rows of y, the model and x of residuals left to be written, from row debut: only while
// the page of the fit is still there and its columns hold them.
bool LignesEcarts(const Tpage* page, int mC, TcodeGrandeur iy, TcodeGrandeur ix, int debut, int nombre,
                  const double*& y, const double*& modele, const double*& x)
{
    bool presente = false;
    for (int p = 1; p <= NbrePages && !presente; ++p)
        presente = tabPages[p].get() == page;
    if (!presente || debut < 0 || nombre < 1 || iy >= TtabGrandeurs::taille || ix >= TtabGrandeurs::taille)
        return false;
    const auto fin = static_cast<std::size_t>(debut) + static_cast<std::size_t>(nombre);
    const TVecteur& colY = page->ValeurVar[iy];
    const TVecteur& colX = page->ValeurVar[ix];
    const TVecteur& theorique = page->ValeurTheorique[mC];
    if (fin > colY.size() || fin > colX.size() || fin > theorique.size())
        return false;
    const auto d = static_cast<std::size_t>(debut);
    y = colY.data() + d;
    modele = theorique.data() + d;
    x = colX.data() + d;
    return true;
}

// Whether the residuals of model mC are left to be written when first read: a long fit whose rows
// lie whole in their columns, without uncertainties, and whose residuals would need fresh room.
bool EcartsDifferables(const Tpage& page, const Tmodele& m, int mC, int nombre)
{
    const TcalculStatistiqueResidu& stat = *m.ResiduStat;
    const auto lignes = static_cast<std::size_t>(std::max(nombre, 0)) + 1;
    if (lignes * sizeof(double) < octetsPagesLarges ||
        (lignes <= stat.Residus.capacity() && lignes <= stat.ResidusNS.capacity()))
        return false;
    const int debut = page.Debut[mC];
    if (debut < 0 || m.indexY >= TtabGrandeurs::taille || m.indexX >= TtabGrandeurs::taille)
        return false;
    const auto fin = static_cast<std::size_t>(debut) + static_cast<std::size_t>(nombre);
    if (fin > page.ValeurVar[m.indexY].size() || fin > page.ValeurVar[m.indexX].size() ||
        fin > page.ValeurTheorique[mC].size())
        return false;
    return !IncertUtile(tabGrandeurs[m.indexY]) && !(m.Lineaire && IncertUtile(tabGrandeurs[m.indexX]));
}

} // namespace

bool IncertDefinie(const Tgrandeur& g)
{
    std::vector<const Tgrandeur*> enCours;
    return IncertDefinieDans(g, enCours);
}

bool IncertCalculee(const Tgrandeur& g)
{
    return IncertExpressionNonVide(g);
}

void CalculResidu(Tmodele& m, int mC)
{
    Tpage* page = PageCourante();
    if (!page || mC < 1 || mC > NbreMaxModeles)
        return;
    TcalculStatistiqueResidu& stat = *m.ResiduStat;
    const int debut = page->Debut[mC];
    const int nombre = page->Fin[mC] - debut + 1;
    if (EcartsDifferables(*page, m, mC, nombre)) {
        stat.FixeNbre(nombre, false);
        stat.FixeNbreParam(m.NbreParamModele);
        if (!stat.StatOK)
            return;
        const TVecteur& y = page->ValeurVar[m.indexY];
        const TVecteur& x = page->ValeurVar[m.indexX];
        const TVecteur& modele = page->ValeurTheorique[mC];
        const auto d = static_cast<std::size_t>(debut);
        stat.CalculEcartsDifferes(y.data() + d, modele.data() + d, x.data() + d,
                                  [page, mC, debut, nombre, iy = m.indexY, ix = m.indexX](
                                      const double*& ly, const double*& lmodele, const double*& lx) {
                                      return LignesEcarts(page, mC, iy, ix, debut, nombre, ly, lmodele, lx);
                                  });
        return;
    }
    stat.FixeNbre(nombre);
    stat.FixeNbreParam(m.NbreParamModele);
    if (!stat.StatOK)
        return;
    const Tgrandeur* y = tabGrandeurs[m.indexY];
    const Tgrandeur* x = tabGrandeurs[m.indexX];
    stat.avecIncertY = IncertUtile(y);
    stat.avecIncertX = m.Lineaire && IncertUtile(x);
    stat.PrepareIncertitudes();
    double a = 1;
    double b = 1;
    if (stat.avecIncertX) {
        a = ValeurParametrePage(*page, m.indexPente);
        b = ValeurParametrePage(*page, m.indexOrigine);
    }
    static const TVecteur vide;
    const TVecteur& colY = m.indexY < TtabGrandeurs::taille ? page->ValeurVar[m.indexY] : vide;
    const TVecteur& colX = m.indexX < TtabGrandeurs::taille ? page->ValeurVar[m.indexX] : vide;
    static const TcolonneDifferee sansIncert;
    const TcolonneDifferee& incY = m.indexY < TtabGrandeurs::taille ? page->IncertVar[m.indexY] : sansIncert;
    const TcolonneDifferee& incX = m.indexX < TtabGrandeurs::taille ? page->IncertVar[m.indexX] : sansIncert;
    const TVecteur& theorique = page->ValeurTheorique[mC];
    // The leverages read the abscissas where the page holds them; a copy is made only of a
    // column that does not hold every row (read as missing past its end).
    TVecteur copieX;
    const bool xEntier =
        debut >= 0 && static_cast<std::size_t>(debut) + static_cast<std::size_t>(stat.Nbre()) <= colX.size();
    if (!xEntier)
        copieX.resize(static_cast<std::size_t>(stat.Nbre()));
    const auto fin = static_cast<std::size_t>(debut) + static_cast<std::size_t>(stat.Nbre());
    const bool simples =
        xEntier && !stat.avecIncertY && !stat.avecIncertX && fin <= colY.size() && fin <= theorique.size();
    if (simples) {
        // Every row inside the columns, nothing else to gather: the residuals are taken with the
        // statistics' first sums.
        CalculStatistiqueEcarts(stat, colY.data() + debut, theorique.data() + debut, colX.data() + debut);
        return;
    }
    for (int j = 0; j < stat.Nbre(); ++j) {
        const int i = debut + j;
        const std::size_t r = static_cast<std::size_t>(j);
        const double yi = Lit(colY, i);
        const double xi = Lit(colX, i);
        stat.Residus[r] = yi - Lit(theorique, i);
        if (!xEntier)
            copieX[r] = xi;
        if (stat.avecIncertY)
            stat.incertitudesY[r] = incY.Lit(i);
        if (stat.avecIncertX) {
            stat.incertitudesX[r] = incX.Lit(i);
            stat.ResidusX[r] = xi - (yi - b) / a;
        }
    }
    stat.Calcul(xEntier ? colX.data() + debut : copieX.data());
}

bool chi2Permis(const Tmodele& m)
{
    const Tgrandeur* y = tabGrandeurs[m.indexY];
    if (!y || !IncertDefinie(*y))
        return false;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        if (!m.depend.test(static_cast<std::size_t>(i)))
            continue;
        const Tgrandeur& g = *tabGrandeurs[i];
        if (IncertDefinie(g))
            continue;
        if (g.fonct->genreC != g_experimentale || IncertExpressionNonVide(g))
            return false;
        // A measured quantity given without uncertainty is taken as exact: the weights read its
        // missing uncertainty as zero, and its columns stay as the user left them.
        if (g.genreG != Variable && g.genreG != Constante)
            return false;
    }
    return true;
}
