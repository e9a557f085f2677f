// The results text of a fit: deviations, correlation, intersections, parameters with their
// uncertainties and the tests of nullity, the runs test of the residuals; and its LaTeX form.
#include "fit/modelisation_resultat.h"

#include "fit/modelisation.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_incertitude.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "reglages/options_reglages.h"
#include "util/maths_fonctions.h"
#include "util/maths_gamma.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <algorithm>
#include <cmath>

namespace {

// Writes the results of a page's fit as text, from values already stored in the page and its
// models; nothing is fitted here. TecrivainResultat fills a TresultatModele with coloured lines
// and hints and copies the bare lines to the page's TexteResultatModele, while TecrivainLatex
// writes LaTeX to that same list. Each starts by clearing the list, so it holds the form written
// last. Both rely on the same helpers for the nullity test and the precision warning, and both
// reuse page.Stat2 as working storage for the correlation. The screen form can end by
// recalculating the page's computed quantities.
constexpr TColor noir = 0;
constexpr TColor rouge = 255;
// A TColor holds red in its low byte and blue in its third: 16711680 is 0xFF0000, which is blue
// here and not red.
constexpr TColor bleu = 16711680;
constexpr int aideEcart = 17;
const QString texteFormeModele = QStringLiteral("The best straight line is still far from the data: they do "
                                                "not follow a line, try a model of another shape");

const QString texteFonctionne = QStringLiteral("Too precise to be true?");
const QString textePointExclu = QStringLiteral("One point left out: no. ");

QString NomParam(int i)
{
    const Tgrandeur* g = tabParametres[ParamNormal][i];
    return g != nullptr ? g->nom : QString();
}

bool ParamDuModele(const Tmodele& m, int i)
{
    // The depend set is indexed by quantity code, so the parameter number has to be converted
    // first.
    return m.depend.test(CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(i)));
}

// The degrees of freedom of the test of a parameter: the rows left over the parameters (N - p)
// of the models that use it on that page, the very ones its 95 % uncertainty is widened with,
// so that a value whose interval leaves out 0 is not called null.
int LibertesParam(const Tpage& page, int i)
{
    // A parameter shared by two models with 8 and 5 in NbrePointsModele is tested with 13.
    int nu = 0;
    for (int k = 1; k <= NbreModeles; ++k)
        if (ParamDuModele(*tabModeles[k], i))
            nu += page.ResultatModeleP[k].NbrePointsModele;
    // When no model uses the parameter, or the sum is not positive, the figure of model 1 stands
    // in.
    return nu > 0 ? nu : page.ResultatModeleP[1].NbrePointsModele;
}

// The two-sided Student tail of a parameter's value over its uncertainty; NaN when it cannot
// be computed.
double ProbaNulle(const Tpage& page, int i, int nu, bool& erreur)
{
    // The error flag is global: it is reset before the call and read right after it, so that an
    // earlier failure is not blamed on this parameter.
    erreurFonctionSpeciale = esAucune;
    // A value of 3 with an uncertainty of 1 gives t = 3. A zero uncertainty gives infinity, or NaN
    // when the value is 0 too.
    const double t = std::fabs(page.ValeurParam[ParamNormal][i] / page.incertParam[i]);
    const double p = ProbaStudent(nu, t);
    erreur = erreurFonctionSpeciale != esAucune;
    return p;
}

double Rapport(double incertitude, double valeur)
{
    // A zero denominator gives infinity, or NaN for 0/0; both fail the "less than" tests made by
    // the callers.
    return std::fabs(incertitude / valeur);
}

// The standard (or 95 %) uncertainty of a parameter is below 1e-7 of its value.
bool TropPrecis(const Tpage& page, int i, bool standard)
{
    const double u = standard ? page.incertParam[i] : page.incert95Param[i];
    // A value of 2 with an uncertainty of 1e-7 has a ratio of 5e-8 and is flagged. An uncertainty
    // of exactly 0 on a nonzero value is flagged as well.
    return Rapport(u, page.ValeurParam[ParamNormal][i]) < 1e-7;
}

// "name=value unit", or with the digits its uncertainty justifies when it has one.
QString TexteIntersection(TcodeGrandeur index, double valeur, double incertitude)
{
    // An index out of range or an empty slot gives an empty text, which the callers still write.
    Tgrandeur* g = index < NbreMaxGrandeurs ? tabGrandeurs[index] : nullptr;
    if (g == nullptr)
        return QString();
    // A zero, negative or NaN uncertainty falls back to the plain format.
    return incertitude > 0 ? g->formatNomPrecisionUnite(valeur, incertitude)
                           : g->formatNomEtUnite(valeur, false);
}

void InitStat2(Tpage& page, const Tmodele& m, int k)
{
    // The tests keep ValeurVar from being read out of range. Only the rows Debut[k] to Fin[k],
    // those of model k, enter the statistics.
    if (m.indexX < NbreMaxGrandeurs && m.indexY < NbreMaxGrandeurs)
        page.Stat2.Init(page.ValeurVar[m.indexX], page.ValeurVar[m.indexY], page.Debut[k], page.Fin[k]);
}

// Writes the screen form. The member couleur is the current pen: each added line takes it as it
// stands, so a method must set it before adding lines or it inherits the colour of the previous
// section. The window, page and result are held by reference and must outlive the writer.
class TecrivainResultat {
public:
    TecrivainResultat(Tmodelisation& fenetre, Tpage& page, TresultatModele& resultat)
        : fen(fenetre), page(page), res(resultat)
    {
    }

    void Ecrit(bool residusAffiches);

private:
    void AjouteLigneResultat(const QString& s)
    {
        res.lignes.push_back({s, couleur, QString()});
        // The page receives the text alone; colour and hint exist only in res.
        page.TexteResultatModele.append(s);
    }
    // The hint goes to the last line added, so the call must follow that line at once, before
    // another is written.
    void AjouteBulleResultat(const QString& bulle)
    {
        if (!res.lignes.empty())
            res.lignes.back().bulle = bulle;
    }
    void Deviations();
    void Modele(int k);
    void Intersections();
    void Incertitudes(const QString& titre, bool standard, int np);
    void Parametres(int np);
    void TestResidus(bool residusAffiches);

    Tmodelisation& fen;
    Tpage& page;
    TresultatModele& res;
    TColor couleur = noir;
};

void TecrivainResultat::Deviations()
{
    if (modelePourCent) {
        couleur = noir;
        AjouteLigneResultat(QStringLiteral("Relative deviation data/model "));
        for (int k = 1; k <= NbreModeles; ++k) {
            couleur = tabModeles[k]->couleur;
            AjouteLigneResultat(QStringLiteral("  ") + tabModeles[k]->enTete + QStringLiteral(": ") +
                                FormatPourCentage(page.PrecisionModele[k]));
        }
    }
    // With chi2 active this section is left out, and Modele gives the chi2 of each model instead.
    if (!page.chi2Actif) {
        couleur = noir;
        AjouteLigneResultat(QStringLiteral("Standard deviation data/fit "));
        // Why the weighting asked for was given up is told in the line's hint: the text stays what
        // the same fit gives once the document, saved without the weighting, is read again.
        if (!fen.raisonSansChi2.isEmpty())
            AjouteBulleResultat(fen.raisonSansChi2);
        for (int k = 1; k <= NbreModeles; ++k) {
            Tmodele& m = *tabModeles[k];
            couleur = m.couleur;
            // A model without addrY still gets an empty line, which keeps one line per model under
            // the title.
            AjouteLigneResultat(m.addrY != nullptr
                                    ? m.addrY->formatNomEtUnite(page.ResultatModeleP[k].sigmaY, false)
                                    : QString());
        }
    }
}

void TecrivainResultat::Modele(int k)
{
    Tmodele& m = *tabModeles[k];
    const TresultatModeleP& r = page.ResultatModeleP[k];
    couleur = m.couleur;
    // Chi2 takes precedence: a weighted fit shows neither correlation nor P-values, even for a
    // straight line.
    if (page.chi2Actif) {
        AjouteLigneResultat(QStringLiteral("Chi2/(N-p)=") + FormatReelSignificatif(r.chi2Relatif, 3));
        AjouteBulleResultat(QStringLiteral("Should be close to 1"));
    } else if (m.Lineaire) {
        if (afficheCoeffCorrel) {
            InitStat2(page, m, k);
            // Inside this block r is the correlation and hides the outer r, the model's stored
            // results.
            const double r = page.Stat2.Correlation();
            AjouteLigneResultat(QStringLiteral("Correlation coef.") + QStringLiteral(" r=") +
                                FormatReelSignificatif(r, chiffresCoeffCorrel));
            // The determination coefficient is the square of the correlation: r = 0.98 gives
            // 0.9604.
            AjouteLigneResultat(QStringLiteral("Determination coef.") + QStringLiteral(" r") +
                                QString::fromUtf8("²") + QStringLiteral("=") +
                                FormatReelSignificatif(r * r, chiffresCoeffCorrel));
        }
        // ParamAjustes is required because the test divides by uncertainties, which values set by
        // hand do not bring up to date.
        if (afficheProbaP && page.ParamAjustes)
            for (int i = 1; i <= NbreParametres[ParamNormal]; ++i) {
                if (!ParamDuModele(m, i))
                    continue;
                bool erreur = false;
                const double p = ProbaNulle(page, i, LibertesParam(page, i), erreur);
                // A probability that could not be computed is skipped without a line.
                if (erreur || std::isnan(p))
                    continue;
                AjouteLigneResultat(QStringLiteral("P-value(") + NomParam(i) + QStringLiteral(")") +
                                    FormatPourCentage(p));
            }
    }
    if (page.PrecisionModele[k] > 0.5 && fen.InitiationAfaire) {
        // Cleared before the message is shown, so that one request gives at most one warning even
        // when several models are far from the data.
        fen.InitiationAfaire = false;
        // A straight line fitted by least squares is the best one there is: no other value of its
        // parameters brings it nearer, what does not fit is its shape.
        AfficheErreur(m.Lineaire && page.ParamAjustes
                          ? texteFormeModele
                          : QStringLiteral("The model is far from the data: check the parameters"),
                      aideEcart);
    }
    // A negative position means that no point was left out.
    if (r.PosErreurModele >= 0)
        AjouteLigneResultat(textePointExclu + QString::number(r.PosErreurModele));
}

void TecrivainResultat::Intersections()
{
    // Entry k holds the crossing of models k - 1 and k, hence the start at 2. Models that are not
    // neighbours, such as 1 and 3, are not compared.
    for (int k = 2; k <= NbreModeles; ++k) {
        if (!NombreValide(page.Y_inter[k]) || !NombreValide(page.X_inter[k]))
            continue;
        const Tmodele& m = *tabModeles[k];
        couleur = bleu;
        AjouteLigneResultat(QStringLiteral("Intersection ") + QString::number(k - 1) + QStringLiteral("-") +
                            QString::number(k) + QStringLiteral(": "));
        AjouteLigneResultat(TexteIntersection(m.indexX, page.X_inter[k], page.sigmaX_inter[k]));
        AjouteLigneResultat(TexteIntersection(m.indexY, page.Y_inter[k], page.sigmaY_inter[k]));
        // An empty line separates this intersection from what follows.
        AjouteLigneResultat(QString());
        res.intersectionVisible = true;
    }
}

void TecrivainResultat::Incertitudes(const QString& titre, bool standard, int np)
{
    couleur = noir;
    AjouteLigneResultat(titre);
    for (int i = 1; i <= np; ++i) {
        AjouteLigneResultat(ParamEtPrec(page, static_cast<TcodeGrandeur>(i), standard));
        if (TropPrecis(page, i, standard)) {
            couleur = rouge;
            AjouteLigneResultat(texteFonctionne);
        }
    }
}

void TecrivainResultat::Parametres(int np)
{
    // modeAffIncertParam selects the sections: 0 standard uncertainties, 1 the 95 % intervals, 2
    // both, with the nullity warnings between them.
    if (modeAffIncertParam == 1 || modeAffIncertParam == 2)
        Incertitudes(QStringLiteral("Confidence interval 95%"), false, np);
    // The warnings replace the P-values that Modele writes when afficheProbaP is set, so the two
    // do not appear together.
    if (!afficheProbaP) {
        couleur = rouge;
        for (int i = 1; i <= np; ++i) {
            bool erreur = false;
            const double p = ProbaNulle(page, i, LibertesParam(page, i), erreur);
            const QString nom = NomParam(i);
            // The error flag is not looked at here: a NaN probability fails this test and the
            // next, and so writes nothing.
            if (p > 0.05) {
                AjouteLigneResultat(nom + QStringLiteral("=0?"));
                AjouteBulleResultat(QStringLiteral("H0: ") + nom + QStringLiteral("=0") +
                                    QStringLiteral("\r\n") + QStringLiteral("Proba(fit|H0) = ") +
                                    FormatPourCentage(p));
            } else if (p == 0 && Rapport(page.ValeurParam[ParamNormal][i], page.incertParam[i]) < 1) {
                // The ratio is taken the other way round, value over uncertainty. Below 1 it means
                // t < 1, where a true two-sided tail stays above 0.3, so a p of 0 is no real
                // probability and the hint speaks of the uncertainty instead.
                AjouteLigneResultat(nom + QStringLiteral("=0?"));
                AjouteBulleResultat(nom + QStringLiteral(": uncertainty > value!"));
            }
        }
    }
    if (modeAffIncertParam == 0 || modeAffIncertParam == 2)
        Incertitudes(QStringLiteral("Standard uncertainty"), true, np);
}

// Runs test: if the model has the right shape, the points fall above and below it in random order.
// Too few or too many changes of side point to a pattern in the residuals. The later part concerns
// only the residual statistics of model 1.
void TecrivainResultat::TestResidus(bool residusAffiches)
{
    res.noteGrapheResidus.clear();
    for (int k = 1; k <= NbreModeles; ++k) {
        Tmodele& m = *tabModeles[k];
        const int debut = page.Debut[k];
        const int fin = page.Fin[k];
        // Accepts from 10 to 256 rows: fin must lie between debut + 9 and debut + 255, both
        // included.
        if (!(debut + 8 < fin && fin < debut + 256) || debut < 0 || m.indexY >= NbreMaxGrandeurs)
            continue;
        // The model values are in the units of the quantity, as the page's values are.
        const TVecteur& y = page.ValeurVar[m.indexY];
        const TVecteur& modele = page.ValeurTheorique[k];
        int dessus = 0;
        int dessous = 0;
        int changements = 0;
        bool precedent = false;
        for (int j = debut; j <= fin; ++j) {
            const auto r = static_cast<std::size_t>(j);
            // The comparison is strict, so a residual of exactly 0 counts as below, as does a row
            // where either value is NaN or lies past the end of its vector.
            const bool auDessus = r < y.size() && r < modele.size() && y[r] > modele[r];
            auDessus ? ++dessus : ++dessous;
            // The first row has no predecessor, so it cannot count as a change of side.
            if (j > debut && auDessus != precedent)
                ++changements;
            precedent = auDessus;
        }
        // Each change of side opens a new run: the signs + + - - + have 2 changes and 3 runs.
        const int suites = changements + 1;
        // With fewer than two points on one side the residuals are flagged directly, without
        // calling the probability function.
        bool signale = suites < 2 || dessus < 2 || dessous < 2;
        if (!signale) {
            m.pValueWald = ProbaTestSuites(suites, dessus, dessous);
            signale = m.pValueWald < 0.05;
        }
        if (signale) {
            AjouteLigneResultat(QStringLiteral("Random residuals?"));
            AjouteBulleResultat(QString::fromUtf8("“Special” distribution of residuals"));
        }
    }
    // Without the residual graph the note stays empty, as cleared above.
    if (!residusAffiches || NbreModeles < 1 || !tabModeles[1]->ResiduStat)
        return;
    const TcalculStatistiqueResidu& stat = *tabModeles[1]->ResiduStat;
    if (!stat.ResiduSignificatif) {
        couleur = rouge;
        AjouteLigneResultat(QStringLiteral("Non-significant residuals?"));
        AjouteBulleResultat(QStringLiteral("Uncertainties on the x-axis"));
        res.noteGrapheResidus = QStringLiteral("Non-significant residuals: uncertainties on the x-axis");
    }
    // The warning about significance has priority: the size of the ellipses is noted only when no
    // note is set yet. The factor is rounded to a whole number, so 1.96 is written as 2.
    if (res.noteGrapheResidus.isEmpty() && stat.avecIncertX && stat.avecIncertY && coeffElargissement > 1)
        res.noteGrapheResidus = QStringLiteral("The ellipses are ") +
                                QString::number(std::nearbyint(coeffElargissement)) +
                                QStringLiteral(" standard uncertainties in size");
}

// Sections are written in a fixed order, and what appears depends on two page flags: nothing
// without ModeleCalcule, and parameters with tests only with ParamAjustes. Only the page's text is
// cleared here, so res must arrive freshly made.
void TecrivainResultat::Ecrit(bool residusAffiches)
{
    page.TexteResultatModele.clear();
    TsetGrandeur parametresAjustes;
    // Capped so that the loops over parameters stay within the parameter tables.
    const int np = std::min(NbreParametres[ParamNormal], NbreMaxParam);
    if (page.ModeleCalcule) {
        Deviations();
        for (int k = 1; k <= NbreModeles; ++k)
            Modele(k);
        Intersections();
        if (page.ParamAjustes) {
            for (int i = 1; i <= np; ++i) {
                // Appended in order from i = 1, which puts parameter i at index i - 1 as the
                // parameter edits expect.
                res.valeursParam.append(
                    TexteValeurParametre(page, static_cast<TcodeGrandeur>(i), page.ValeurParam[ParamNormal][i]));
                parametresAjustes.set(CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(i)));
            }
            Parametres(np);
            TestResidus(residusAffiches);
        } else {
            couleur = rouge;
            AjouteLigneResultat(QStringLiteral("Result of manually adjusting"));
            AjouteLigneResultat(QStringLiteral("the parameters. To optimize,"));
            AjouteLigneResultat(QStringLiteral("click Adjust"));
            res.majPermise = true;
        }
    }
    // Quantities computed from the parameters follow the fit.
    if (parametresAjustes.none())
        return;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        // Measured quantities are passed over, because their values do not come from a formula.
        if (g != nullptr && g->fonct->genreC != g_experimentale &&
            (g->fonct->depend & parametresAjustes).any()) {
            // One call is made for the page, so the search stops at the first quantity that
            // depends on a fitted parameter.
            RecalculP(page);
            return;
        }
    }
}

// The LaTeX lines of page p: the values are formulas, every other text is converted.
class TecrivainLatex {
public:
    explicit TecrivainLatex(Tpage& page) : page(page) {}
    void Ecrit();

private:
    void AjouteLigneResultatLatex(const QString& s, TColor couleur)
    {
        // Colour serves to tell models apart, so with a single model every line is written plain,
        // red warnings included.
        if (couleur != noir && NbreModeles > 1)
            page.TexteResultatModele.append(QStringLiteral("{\\color{") + CouleurLatex(couleur) +
                                            QStringLiteral("} ") + s + QStringLiteral("}"));
        else
            page.TexteResultatModele.append(s);
    }
    void Incertitudes(const QString& titre, bool standard, int np);
    void Parametres(int np);

    Tpage& page;
};

void TecrivainLatex::Incertitudes(const QString& titre, bool standard, int np)
{
    AjouteLigneResultatLatex(TexteBrutVersLatex(titre), noir);
    for (int i = 1; i <= np; ++i) {
        const QString texte = ParamEtPrec(page, static_cast<TcodeGrandeur>(i), standard);
        // The warning is joined to the value's own line, whereas the screen form gives it a
        // separate one.
        if (TropPrecis(page, i, standard))
            AjouteLigneResultatLatex(texte + u' ' + TexteBrutVersLatex(texteFonctionne), rouge);
        else
            AjouteLigneResultatLatex(texte, noir);
    }
}

void TecrivainLatex::Parametres(int np)
{
    if (modeAffIncertParam == 1 || modeAffIncertParam == 2)
        Incertitudes(QStringLiteral("The uncertainties are expanded to 95%"), false, np);
    // LaTeX lines have no hints, so the text that the screen puts in a hint is written in the line
    // itself. The conditions repeat those of TecrivainResultat::Parametres and must be changed
    // together with them, or the two forms will disagree.
    if (!afficheProbaP) {
        for (int i = 1; i <= np; ++i) {
            bool erreur = false;
            const double p = ProbaNulle(page, i, LibertesParam(page, i), erreur);
            const QString nom = NomParam(i);
            if (p > 0.05)
                AjouteLigneResultatLatex(TexteBrutVersLatex(QStringLiteral("H0: ") + nom + QStringLiteral("=0") +
                                                            QStringLiteral(" Proba(fit|H0) = ") +
                                                            FormatPourCentage(p) + QStringLiteral("; ") + nom +
                                                            QStringLiteral("=0?")),
                                         rouge);
            else if (p == 0 && Rapport(page.ValeurParam[ParamNormal][i], page.incertParam[i]) < 1)
                AjouteLigneResultatLatex(TexteBrutVersLatex(nom + QStringLiteral(": uncertainty > value!") +
                                                            QStringLiteral("; ") + nom + QStringLiteral("=0?")),
                                         rouge);
        }
    }
    if (modeAffIncertParam == 0 || modeAffIncertParam == 2)
        Incertitudes(QStringLiteral("Uncertainties are standard uncertainties"), true, np);
}

void TecrivainLatex::Ecrit()
{
    page.TexteResultatModele.clear();
    // The list has already been cleared, so a page without a calculated model ends with no text
    // rather than an old one.
    if (!page.ModeleCalcule)
        return;
    if (modelePourCent)
        for (int k = 1; k <= NbreModeles; ++k)
            AjouteLigneResultatLatex(TexteBrutVersLatex(QStringLiteral("Relative deviation data/model ") +
                                                        QStringLiteral("  ") + tabModeles[k]->enTete +
                                                        QStringLiteral(": ") +
                                                        FormatPourCentage(page.PrecisionModele[k])),
                                     tabModeles[k]->couleur);
    if (!page.chi2Actif)
        for (int k = 1; k <= NbreModeles; ++k) {
            Tmodele& m = *tabModeles[k];
            AjouteLigneResultatLatex(
                TexteBrutVersLatex(QStringLiteral("Standard deviation data/fit ")) + u' ' +
                    (m.addrY != nullptr ? m.addrY->formatNomEtUnite(page.ResultatModeleP[k].sigmaY, false)
                                        : QString()),
                m.couleur);
        }
    for (int k = 1; k <= NbreModeles; ++k) {
        const Tmodele& m = *tabModeles[k];
        const TresultatModeleP& r = page.ResultatModeleP[k];
        if (page.chi2Actif) {
            AjouteLigneResultatLatex(
                TexteBrutVersLatex(QStringLiteral("Chi2/(N-p)=") + FormatReelSignificatif(r.chi2Relatif, 3)),
                m.couleur);
        } else if (m.Lineaire && afficheCoeffCorrel) {
            // Stat2 must be filled for this model just before Correlation reads it, since the same
            // object serves every model of the page.
            InitStat2(page, m, k);
            AjouteLigneResultatLatex(
                TexteBrutVersLatex(QStringLiteral("Correlation coef.") + QStringLiteral("=") +
                                   FormatReelSignificatif(page.Stat2.Correlation(), chiffresCoeffCorrel)),
                m.couleur);
        }
        if (r.PosErreurModele >= 0)
            AjouteLigneResultatLatex(TexteBrutVersLatex(textePointExclu + QString::number(r.PosErreurModele)),
                                     m.couleur);
    }
    for (int k = 2; k <= NbreModeles; ++k) {
        if (!NombreValide(page.Y_inter[k]) || !NombreValide(page.X_inter[k]))
            continue;
        const Tmodele& m = *tabModeles[k];
        // Title and both coordinates form one line here, and only the title is converted because
        // the coordinates are already formulas.
        AjouteLigneResultatLatex(TexteBrutVersLatex(QStringLiteral("Intersection ") + QString::number(k - 1) +
                                                    QStringLiteral("-") + QString::number(k) +
                                                    QStringLiteral(": ")) +
                                     TexteIntersection(m.indexX, page.X_inter[k], page.sigmaX_inter[k]) +
                                     QStringLiteral(", ") +
                                     TexteIntersection(m.indexY, page.Y_inter[k], page.sigmaY_inter[k]),
                                 noir);
    }
    // Values set by hand end the text here, without the advice to click Adjust that the screen
    // form gives.
    if (page.ParamAjustes)
        Parametres(std::min(NbreParametres[ParamNormal], NbreMaxParam));
}

} // namespace

bool Tmodelisation::AfficheResultatModele(TresultatModele& resultat, bool residusAffiches)
{
    // Returns false before touching resultat, so the caller keeps what it had while a Monte Carlo
    // run is active.
    if (MonteCarloActif)
        return false;
    // Starts from an empty result, so a missing current page returns true with no lines.
    resultat = TresultatModele();
    if (pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return true;
    TecrivainResultat(*this, *tabPages[pageCourante], resultat).Ecrit(residusAffiches);
    return true;
}

// Works on any existing page, not just the current one. It replaces the screen text in
// TexteResultatModele; for the current page AfficheResultatModele writes that text again.
void Tmodelisation::MajResultatLatex(TCodePage p)
{
    if (p < 1 || p > NbrePages || !tabPages[p])
        return;
    TecrivainLatex(*tabPages[p]).Ecrit();
}
