/*
 * Turns a chosen kind of curve into model text and parameter names, then carries parameter values
 * between the graph model and the document. Init picks the names, takes template lines from
 * LignesGenre and has Texte replace their placeholders to fill Expression. The option flags for
 * decibels, quality factor, cosine and degrees are read while the text is built, so changing one
 * calls for another Init. The transfers find each parameter by the name Init stored, so Init must
 * come before them.
 */
#include "fit/modelegr.h"

#include "model/compile_document.h"
#include "reglages/options_reglages.h"

#include <utility>

// Indexed from 1 to NbreMaxModeles, the same range that Init accepts for numeroModele.
TtableauBorne<TmodeleGr, 1, NbreMaxModeles> modelesGraphiques;
TtableauBorne<TmodeleGr, 1, NbreMaxModeles> modelesGraphiquesGlb;

namespace {

// Empty until FixePassageEnRadianModeleGr installs a callback; while it is empty, PassageEnRadian
// clears angleEnDegre itself.
std::function<void(bool)> passageEnRadian;

void PassageEnRadian()
{
    if (passageEnRadian)
        passageEnRadian(true);
    else
        angleEnDegre = false;
}

bool EstFiltre(TgenreModeleGr genre)
{
    // Relies on the declaration order of TgenreModeleGr: a kind inserted between these two bounds
    // would be treated as a filter and get the G0 and x0 style names in Init.
    return genre >= mgPasseBas1 && genre <= mgPasseHaut2;
}

// A name of the document's user, or one of its fitted or global parameters.
bool NomPris(const QString& nom)
{
    const TcodeGrandeur index = IndexNom(nom);
    return index < NbreMaxGrandeurs || CodeParamDeGrandeur(ParamNormal, index) != grandeurInconnue ||
           CodeParamDeGrandeur(ParamGlb, index) != grandeurInconnue;
}

// The lines of one kind before substitution: its model lines, then its defined lines. A
// defined line starts with "=" standing for the defined-line head; a line starting with "'="
// is that line commented out.
struct TlignesGenre {
    QStringList modeles;
    QStringList definis;
};

// The denominators of the filter responses.
const QString D1 = QStringLiteral("abs(1+j*{x}/{p2})");
const QString S2 = QStringLiteral("({x}/{p2})^2");

// A function rather than a constant because avecQualite can change between calls. The two forms
// agree when Q = 1/(2m): at x = p2 the square term cancels the 1, leaving 1/Q or 2m, so Q = 2 and
// m = 0.25 both give 0.5.
QString D2()
{
    return avecQualite ? QStringLiteral("abs(1+j*{x}/{p2}/{p3}-") + S2 + u')'
                       : QStringLiteral("abs(1+2*j*{p3}*{x}/{p2}-") + S2 + u')';
}

TlignesGenre LignesGenre(TgenreModeleGr genre)
{
    // In decibels p1 is itself a level in dB, so products and quotients of the linear form become
    // sums and differences of logarithms.
    const bool dB = avecDecibel;
    switch (genre) {
    case mgAffine:
    case mgAffineDouble:
        return {{"{p1}*{x}+{p2}"}, {}};
    case mgParabolique:
        return {{"{p1}+{p2}*{x}+{p3}*{x}^2"}, {}};
    case mgSinus:
        // {w} becomes one full turn in the current angle unit, which keeps p3 a period in both
        // modes: at x = p3 the argument has grown by 360 or by 2*π. The phase p4 is in that same
        // unit.
        return {{"{p1}+{p2}*{trig}({w}*{x}/{p3}+{p4})"}, {}};
    case mgSinusAmorti:
        return {{"{p1}+{p2}*{trig}({w}*{x}/{p3}+{p4})*exp(-{x}/{p5})"},
                {"{p1}+{p2}*exp(-{x}/{p5})", "{p1}-{p2}*exp(-{x}/{p5})"}};
    case mgEchelon:
        // The two models are a rise from 0 to p1 and a decay from p1+p2 to p1. The defined lines
        // are the final level and the tangents at x = 0, each of which reaches p1 at x = p5.
        return {{"{p1}*(1-exp(-{x}/{p5}))", "{p1}+{p2}*exp(-{x}/{p5})"},
                {"{p1}", "{p1}*{x}/{p5}", "{p1}+{p2}*(1-{x}/{p5})"}};
    case mgPuissance:
        return {{"{p1}*{x}^{p2}"}, {}};
    case mgSinusDiverge:
        return {{"{p1}+{p2}*{trig}({w}*{x}/{p3}+{p4})*exp({x}/{p5})"},
                {"{p1}+{p2}*exp({x}/{p5})", "{p1}-{p2}*exp({x}/{p5})"}};
    case mgRadio:
        return {{"{p1}*exp(-{x}/{p2})"}, {"{p1}*(1-{x}/{p2})"}};
    case mgManuel:
        return {};
    case mgQualite:
        // p3 multiplies x directly, without {w}, so the argument is in radians. The square root
        // needs p4 between -1 and 1.
        return {{"{p1}+{p2}*{trig}({p3}*{x}*sqrt(1-{p4}^2)+{p5})*exp(-{p4}*{p3}*{x})"},
                {"{p1}+{p2}*exp(-{p4}*{p3}*{x})", "{p1}-{p2}*exp(-{p4}*{p3}*{x})"}};
    case mgPasseBas1:
        // At x = p2 the denominator is the square root of 2, so p1 = 10 gives about 7.07 in the
        // linear form. The two asymptotes meet there at p1.
        return {{dB ? "{p1}-20*log(" + D1 + ')' : "{p1}/" + D1},
                {"{p1}", dB ? "{p1}-20*log({x}/{p2})" : "{p1}*{p2}/{x}"}};
    case mgPasseHaut1:
        return {{dB ? "{p1}+20*log({x}/{p2})-20*log(" + D1 + ')' : "{p1}*{x}/{p2}/" + D1},
                {"{p1}", dB ? "{p1}+20*log({x}/{p2})" : "{p1}*{x}/{p2}"}};
    case mgPasseBande: {
        const QString d = avecQualite ? QStringLiteral("abs(1+j*({x}/{p2}-{p2}/{x})*{p3})")
                                      : QStringLiteral("abs(1+j*({x}/{p2}-{p2}/{x})/2/{p3})");
        // The asymptotes are offered as comments: the user uncomments them when wanted. Far
        // from the peak the gain falls as G0/(Q·|x/x0 - x0/x|); with the damping m the quality
        // factor is 1/(2m), so that both asymptotes cross at the handle point G0/Q.
        const QString parQ = avecQualite ? QStringLiteral("*{p3}") : QStringLiteral("/2/{p3}");
        const QString surQ = avecQualite ? QStringLiteral("/{p3}") : QStringLiteral("*2*{p3}");
        if (dB)
            return {{"{p1}-20*log(" + d + ')'},
                    {"'{p1}-20*log({x}/{p2}" + parQ + ')', "'{p1}+20*log({x}/{p2}" + surQ + ')'}};
        return {{"{p1}/" + d}, {"'{p1}*{p2}/{x}" + surQ, "'{p1}*{x}/{p2}" + surQ}};
    }
    case mgPasseBas2:
        return {{dB ? "{p1}-20*log(" + D2() + ')' : "{p1}/" + D2()},
                {"{p1}", dB ? "{p1}-40*log({x}/{p2})" : "{p1}*({p2}/{x})^2"}};
    case mgPasseHaut2:
        return {{dB ? "{p1}+40*log({x}/{p2})-20*log(" + D2() + ')' : "{p1}*" + S2 + '/' + D2()},
                {"{p1}", dB ? "{p1}+40*log({x}/{p2})" : "{p1}*({x}/{p2})^2"}};
    case mgHyperbolique:
        return {{"{p1}*{x}/({p2}+{x})"}, {}};
    case mgLineaire:
        return {{"{p1}*{x}"}, {}};
    case mgSigmoide:
        // With a positive p4 the curve starts at p2 for x = 0 and tends to p1 for large x; a
        // negative p4 reverses this. At x = p3 it is halfway: p1 = 0 and p2 = 10 give 5.
        return {{"{p1}+({p2}-{p1})/(1+({x}/{p3})^{p4})"}, {}};
    case mgGauss:
        return {{"{p1}*exp(-(({x}-{p2})/{p3})^2/2)"}, {}};
    case mgLorentz:
        // p3 is the full width at half height, but p1 is not the height: the peak is 4*p1/p3^2, so
        // p1 = 1 and p3 = 1 peak at 4.
        return {{"{p1}/(({x}-{p2})^2+({p3}/2)^2)"}, {}};
    case mgLogistique:
        return {{"{p1}/(1+exp(({p2}-{x})/{p3}))"}, {}};
    case mgDoubleExponentielle:
        // Starts from 0 and tends to p1 for positive time constants. With p2 = 1 and p3 = 2, the
        // bracket at x = 0 is 1+1-2 = 0. The two constants must differ, since their difference is
        // a divisor.
        return {{"{p1}*(1+exp(-{x}/{p2})*{p2}/({p3}-{p2})+exp(-{x}/{p3})*{p3}/({p2}-{p3}))"}, {}};
    }
    return {};
}

} // namespace

// With Numero 2 and the name a, the candidates are a, then a2, then a22. The number is added only
// on a clash, so the first model keeps the plain names when they are free.
QString NomParametreLibre(const QString& nom, int Numero)
{
    if (!NomPris(nom))
        return nom;
    const QString suffixe = QString::number(Numero);
    const QString une = nom + suffixe;
    return NomPris(une) ? une + suffixe : une;
}

void FixePassageEnRadianModeleGr(std::function<void(bool force)> passage)
{
    passageEnRadian = std::move(passage);
}

TmodeleGr::TmodeleGr() = default;
TmodeleGr::~TmodeleGr() = default;

void TmodeleGr::Init(TgenreModeleGr Agenre, TgrapheModeleGr* Agraphe, int Numero, int indiceCoord)
{
    Graphe = Agraphe;
    echelonDecale = false;
    // A caller with no ordinate chosen passes 0; the first ordinate always exists.
    if (Agraphe == nullptr || indiceCoord > Agraphe->NbreOrdonnee() || indiceCoord < 1)
        indiceCoord = 1;
    Genre = Agenre;
    numeroModele = Numero >= 1 && Numero <= NbreMaxModeles ? Numero : 1;
    // Without a graph, the axis names and the world come from a default-constructed ordinate.
    const TordonneeModeleGr ordonnee =
        Agraphe != nullptr ? Agraphe->Ordonnee(indiceCoord) : TordonneeModeleGr{};
    mondeGr = ordonnee.iMondeC;
    nX = ordonnee.nomX;
    nY = ordonnee.nomY;

    auto libre = [Numero](const QString& nom) { return NomParametreLibre(nom, Numero); };
    for (int i = 1; i <= 3; ++i)
        nomParam[i].clear();
    // Slots 5 and 4 are filled for every kind because the switch below reuses them for mgRadio and
    // mgQualite.
    nomParam[5] = libre(QStringLiteral("τ"));
    nomParam[4] = libre(QStringLiteral("φ"));
    if (EstFiltre(Genre)) {
        nomParam[2] = libre(nX + u'0');
        nomParam[1] = libre(QStringLiteral("G0"));
    } else {
        nomParam[1] = libre(QStringLiteral("a"));
        nomParam[2] = libre(QStringLiteral("b"));
    }
    if (Genre == mgPasseBande || Genre == mgPasseBas2 || Genre == mgPasseHaut2)
        nomParam[3] = libre(avecQualite ? QStringLiteral("Q") : QStringLiteral("m"));
    else if (Genre == mgQualite)
        nomParam[3] = libre(QStringLiteral("ω0"));
    else
        nomParam[3] = libre(QStringLiteral("c"));
    if (Genre == mgAffineDouble) {
        nomParam[3] = libre(QStringLiteral("a"));
        nomParam[4] = libre(QStringLiteral("b"));
    }

    switch (Genre) {
    case mgSinus:
    case mgSinusAmorti:
    case mgSinusDiverge:
        nomParam[3] = libre(QStringLiteral("T"));
        break;
    case mgRadio:
        // The mgRadio text uses {p2} as its time constant, so τ moves into slot 2, next to the
        // amplitude in slot 1.
        nomParam[2] = nomParam[5];
        break;
    case mgQualite:
        // The phase name must be copied to slot 5 before slot 4 is overwritten with λ.
        nomParam[5] = nomParam[4];
        nomParam[4] = libre(QStringLiteral("λ"));
        break;
    case mgHyperbolique:
        nomParam[1] = libre(QStringLiteral("Vm"));
        nomParam[2] = libre(QStringLiteral("KM"));
        break;
    case mgSigmoide:
        nomParam[1] = libre(nY + QStringLiteral("min"));
        nomParam[2] = libre(nY + QStringLiteral("max"));
        nomParam[3] = libre(nX + u'0');
        nomParam[4] = libre(QStringLiteral("b"));
        break;
    case mgGauss:
        nomParam[1] = libre(QStringLiteral("A"));
        nomParam[2] = libre(nX + u'0');
        nomParam[3] = libre(QStringLiteral("σ"));
        break;
    case mgLorentz:
        nomParam[1] = libre(QStringLiteral("A"));
        nomParam[2] = libre(nX + u'0');
        nomParam[3] = libre(QStringLiteral("Γ"));
        break;
    case mgLogistique:
        nomParam[1] = libre(nY + u'0');
        nomParam[2] = libre(nX + u'm');
        nomParam[3] = libre(QStringLiteral("δ") + nX);
        break;
    case mgDoubleExponentielle:
        nomParam[1] = libre(nY + u'0');
        nomParam[2] = libre(QStringLiteral("τ1"));
        nomParam[3] = libre(QStringLiteral("τ2"));
        break;
    default:
        break;
    }

    // This kind's text is written in radians whatever the document's mode.
    if (Genre == mgQualite && angleEnDegre)
        PassageEnRadian();

    Expression.clear();
    if (Genre == mgManuel) {
        // LignesGenre has no template for this kind, so Expression gets a single empty line
        // instead.
        Expression.append(QString());
        return;
    }
    const TlignesGenre lignes = LignesGenre(Genre);
    for (const QString& ligne : lignes.modeles)
        Expression.append(Texte(QStringLiteral("{y}=") + ligne));
    // The templates hold only the right-hand side, and the head is added here. A leading
    // apostrophe is moved in front of the head so that it comments out the whole line.
    for (const QString& ligne : lignes.definis) {
        if (ligne.startsWith(u'\''))
            Expression.append(Texte(QStringLiteral("'{y}({x}):=") + ligne.mid(1)));
        else
            Expression.append(Texte(QStringLiteral("{y}({x}):=") + ligne));
    }
}

// Substitutes in a single pass: with x named t, y named U and p1 named a, "{y}={p1}*{x}" becomes
// "U=a*t". Inserted names are not scanned again. An opening brace without a closing one is copied
// as it is, and an unknown key such as {p6} keeps its braces.
QString TmodeleGr::Texte(const QString& modele) const
{
    QString texte;
    texte.reserve(modele.size() * 2);
    qsizetype i = 0;
    while (i < modele.size()) {
        const qsizetype fin = modele.at(i) == u'{' ? modele.indexOf(u'}', i) : -1;
        if (fin < 0) {
            texte.append(modele.at(i));
            ++i;
            continue;
        }
        const QStringView cle = QStringView(modele).mid(i + 1, fin - i - 1);
        if (cle == u"x")
            texte.append(nX);
        else if (cle == u"y")
            texte.append(nY);
        else if (cle == u"trig")
            texte.append(avecCosinus ? QStringLiteral("cos") : QStringLiteral("sin"));
        else if (cle == u"w")
            texte.append(angleEnDegre ? QStringLiteral("360") : QStringLiteral("2*π"));
        else if (cle.size() == 2 && cle.at(0) == u'p' && cle.at(1) >= u'1' && cle.at(1) <= u'5')
            texte.append(nomParam[cle.at(1).unicode() - u'0']);
        else
            texte.append(modele.mid(i, fin - i + 1));
        i = fin + 1;
    }
    return texte;
}

// ---- Transfers

int TmodeleGr::NbreParam() const
{
    // This count bounds the four transfers below: slots beyond it are not exchanged. Init resets
    // echelonDecale, so a newly chosen step starts with the count from the table.
    return Genre == mgEchelon && echelonDecale ? 3 : NbreParamGr[Genre];
}

// Writes the graph's values into p. Each slot is matched by name, so the document's parameter
// order may differ from the slot order; entries of p whose names are not found stay unchanged.
void TmodeleGr::GetParametres(TtableauBorne<double, 1, NbreMaxParam>& p) const
{
    for (int i = 1; i <= NbreParam(); ++i) {
        const TCodeParam k = CodeParamDeGrandeur(ParamNormal, IndexNom(nomParam[i]));
        if (k != grandeurInconnue)
            p[k] = parametreGr[i];
    }
}

void TmodeleGr::SetParametres(const TtableauBorne<double, 1, NbreMaxParam>& p)
{
    for (int i = 1; i <= NbreParam(); ++i) {
        const TCodeParam k = CodeParamDeGrandeur(ParamNormal, IndexNom(nomParam[i]));
        if (k != grandeurInconnue)
            parametreGr[i] = p[k];
    }
    // Called once, after the loop, so that it runs with every matched value already in place.
    AffecteTout();
}

// Const for the model only: it overwrites the current values of the document's global parameters
// with the graph's values.
void TmodeleGr::GetParamGlb() const
{
    for (int i = 1; i <= NbreParam(); ++i) {
        const TCodeParam k = CodeParamDeGrandeur(ParamGlb, IndexNom(nomParam[i]));
        if (k != grandeurInconnue)
            tabParametres[ParamGlb][k]->valeurCourante = parametreGr[i];
    }
}

// The reverse of GetParamGlb. A slot whose name is not a global parameter keeps its earlier value,
// and AffecteTout runs even when nothing matched.
void TmodeleGr::SetParamGlb()
{
    for (int i = 1; i <= NbreParam(); ++i) {
        const TCodeParam k = CodeParamDeGrandeur(ParamGlb, IndexNom(nomParam[i]));
        if (k != grandeurInconnue)
            parametreGr[i] = tabParametres[ParamGlb][k]->valeurCourante;
    }
    AffecteTout();
}
