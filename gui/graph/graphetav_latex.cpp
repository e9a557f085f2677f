// The TikZ/pgfplots picture of a graph: one axis environment per used ordinate world, the
// curves' points in data files beside the LaTeX file, models as function plots, vectors as
// quiver plots, then the markers and annotations.
#include "graph/couleursgraphe.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_modes.h"
#include "graph/reglagesgraphe.h"
#include "io/latex.h"
#include "io/latex_pgfplots.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_impression.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// "*10^(p)" for a power of ten p other than 0: what a model must be multiplied by.
QString ExposantLatex(double puissance)
{
    const double p = std::nearbyint(puissance);
    if (!std::isfinite(p) || p == 0)
        return QString();
    return QStringLiteral("*10^(") + QString::number(p, 'f', 0) + u')';
}

// A range of a scale: the scale values divided by the axis factor, taken back to values on log
// and decibel scales; none for the other scales.
QString Etendue(const char* axe, const Tmonde& w, double f)
{
    auto valeur = [&w, f](double v) {
        switch (w.Graduation) {
        case gLin:
            return v / f;
        case gLog:
            return std::pow(10.0, v / f);
        default:
            return std::pow(10.0, v / f / 20);
        }
    };
    const QString nom = QString::fromLatin1(axe);
    return u',' + nom + QStringLiteral("min=") + ReelVersTexteLatex(valeur(w.mini), w.ChiffresLatex()) +
           u',' + nom + QStringLiteral("max=") + ReelVersTexteLatex(valeur(w.maxi), w.ChiffresLatex());
}

// The ticks of an axis of durations or dates, at the values and with the labels of the screen
// ("2h", "12/Mar"): pgfplots would write the seconds or the day counts the values are kept in.
QString GraduationCalendrier(const char* axe, const Tmonde& w, double f)
{
    const Tgrandeur* g = w.Axe;
    const bool calendrier = g != nullptr && (g->FormatU == fLongueDuree || g->FormatU == fDateTime ||
                                             g->FormatU == fDate || g->FormatU == fTime);
    if (!calendrier || w.Graduation != gLin || w.formatDuree.isEmpty() || !(w.deltaAxe > 0) ||
        !std::isfinite(w.pointDebut) || !std::isfinite(w.maxi))
        return QString();
    constexpr int ticksMax = 100;
    QStringList valeurs;
    QStringList labels;
    for (int k = 0; k < ticksMax; ++k) {
        const double v = w.pointDebut + k * w.deltaAxe;
        if (v > w.maxi + w.deltaAxe * 1e-9)
            break;
        if (v < w.mini - w.deltaAxe * 1e-9)
            continue;
        valeurs << ReelVersTexteLatex(v / f, w.ChiffresLatex());
        labels << u'{' + TexteBrutVersLatex(w.FormatMonde(std::fabs(v) < w.deltaAxe ? 0 : v)) + u'}';
    }
    // Values kept to a few digits (day counts of close dates) may no longer tell the ticks apart:
    // pgfplots then graduates the axis itself.
    if (valeurs.isEmpty() || valeurs.removeDuplicates() > 0)
        return QString();
    const QString nom = QString::fromLatin1(axe);
    return u',' + nom + QStringLiteral("tick={") + valeurs.join(u',') + QStringLiteral("},") + nom +
           QStringLiteral("ticklabels={") + labels.join(u',') + QStringLiteral("},scaled ") + nom +
           QStringLiteral(" ticks=false");
}

// The title of an axis, LaTeX: the quantity's title and the unit its labels are read in, one
// formula with the name, the description as running text.
QString TitreLatex(Tgrandeur* g, const QString& unite)
{
    if (g == nullptr)
        return QString();
    if (g->TitreSignification())
        return g->TitreAff() + (unite.isEmpty() ? QString() : u'$' + ChaineVersLatexMath(unite) + u'$');
    return u'$' + ChaineVersLatexMath(g->nom + unite) + u'$';
}

class TecrivainPicture {
public:
    TecrivainPicture(TgrapheTav& g, const QString& base) : g_(g), base_(base) {}

    void Bloc(TindiceMonde m)
    {
        const Tmonde& m0 = g_.monde[mondeX];
        const Tmonde& mm = g_.monde[static_cast<std::size_t>(m)];
        int c0 = 0;
        for (int i = 0; i < g_.courbes.Count(); ++i) {
            if (g_.courbes[i]->iMondeC == m) {
                c0 = i;
                break;
            }
        }
        // A polar graph is a picture of the plane: both axes read in the same unit and factor,
        // the one of the circles' labels on the screen, and at the same scale.
        const bool polaire = g_.OptionGraphe.contient(OgPolaire);
        QString genre;
        if (!polaire && m0.Graduation == gLog)
            genre = mm.Graduation == gLog ? QStringLiteral("loglog") : QStringLiteral("semilogx");
        else if (!polaire && mm.Graduation == gLog)
            genre = QStringLiteral("semilogy");
        fx_ = m0.Fexposant;
        fy_ = mm.Fexposant;
        if (polaire)
            fx_ = fy_ = (m0.maxi > mm.maxi ? m0 : mm).Fexposant;
        ex_ = fx_ == 1 ? QString() : ExposantLatex(std::log10(fx_));
        ey_ = fy_ == 1 ? QString() : ExposantLatex(-std::log10(fy_));

        AjouteLigneLatex(QStringLiteral("\\begin{") + genre + QStringLiteral("axis}["));
        AjouteLigneLatex(QStringLiteral("height=10cm,width=15cm"));
        if (m == mondeY)
            AjouteLigneLatex(polaire || g_.OptionGraphe.contient(OgZeroGradue)
                                 ? QStringLiteral(",axis x line=center,axis y line=center")
                                 : QStringLiteral(",axis x line=bottom,axis y line=left"));
        else
            AjouteLigneLatex(QStringLiteral(",axis x line=none,axis y line=right"));
        if (m0.Graduation == gLin || m0.Graduation == gLog)
            AjouteLigneLatex(Etendue("x", m0, fx_));
        if (mm.Graduation == gLin || mm.Graduation == gLog || mm.Graduation == gdB)
            AjouteLigneLatex(Etendue("y", mm, fy_));
        if (!polaire) {
            for (const QString& ticks : {m == mondeY ? GraduationCalendrier("x", m0, fx_) : QString(),
                                         GraduationCalendrier("y", mm, fy_)})
                if (!ticks.isEmpty())
                    AjouteLigneLatex(ticks);
        }
        if (g_.OptionGraphe.contient(OgQuadrillage))
            AjouteLigneLatex(QStringLiteral(",grid=major"));
        if (polaire || g_.OptionGraphe.contient(OgOrthonorme))
            AjouteLigneLatex(QStringLiteral(",axis equal=true"));

        QString titreX, titreY, titrePage;
        if (c0 < g_.courbes.Count()) {
            const TCourbe& c = *g_.courbes[c0];
            if (polaire) {
                // As on the screen: the radius's title at the end of the horizontal axis, none
                // for the angle.
                if (c.varY != nullptr)
                    titreX = TitreLatex(c.varY, c.varY->UniteAxe(fy_, mm.ArrondiAxe));
            } else if (c.varX != nullptr)
                titreX = TitreLatex(c.varX, c.varX->UniteAxe(fx_, m0.ArrondiAxe));
            if (c.varY != nullptr && !polaire)
                titreY = TitreLatex(c.varY, mm.Graduation == gdB ? QStringLiteral(" (dB)")
                                                                 : c.varY->UniteAxe(fy_, mm.ArrondiAxe));
            // The curves of the parameter graph stand for all pages and lie on page 0, the work
            // page: no page of the document titles them.
            if (const Tpage* page = PageCourbe(c); page != nullptr && c.Page >= 1)
                titrePage = page->TitrePage();
        }
        AjouteLigneLatex(QStringLiteral(",title={") + TexteBrutVersLatex(titrePage) + u'}');
        if (m == mondeY)
            AjouteLigneLatex(QStringLiteral(",xlabel={") + titreX + u'}');
        if (!polaire)
            AjouteLigneLatex(QStringLiteral(",ylabel={") + titreY + u'}');
        AjouteLigneLatex(QStringLiteral("]"));

        for (int i = 0; i < g_.courbes.Count(); ++i)
            if (g_.courbes[i]->iMondeC == m)
                Courbe(i);

        // Each marker and annotation once, in the block of the world it was drawn in.
        if (pageCourante >= 0 && pageCourante < nbreListesEquivalence) {
            const TlisteEquivalence& marques = g_.Equivalences[static_cast<std::size_t>(pageCourante)];
            for (int i = 0; i < marques.Count(); ++i) {
                if (BlocDuMonde(marques[i]->mondepH) != m)
                    continue;
                QStringList lignes;
                marques[i]->DrawLatex(lignes);
                listeLatex += lignes;
            }
        }
        QStringList dessins;
        for (int i = 0; i < g_.Dessins.Count(); ++i)
            if (BlocDuMonde(g_.Dessins[i]->iMonde) == m)
                g_.Dessins[i]->DrawLatex(dessins);
        listeLatex += dessins;

        AjouteLigneLatex(QStringLiteral("\\end{") + genre + QStringLiteral("axis}"));
    }

    // The picture holds a block for the right-hand axis.
    bool avecMondeDeux = false;
    // A page's parameters were loaded for a model: the current page's are loaded back at the end.
    bool pageChargee = false;

private:
    // The block an annotation of world w goes in: the right-hand axis's own when there is one,
    // the main one for every other world.
    TindiceMonde BlocDuMonde(TindiceMonde w) const { return w == 2 && avecMondeDeux ? 2 : mondeY; }

    void Courbe(int index)
    {
        TCourbe& c = *g_.courbes[index];
        const Tmonde& m0 = g_.monde[mondeX];
        const bool polaire = g_.OptionGraphe.contient(OgPolaire);
        TVecteur planX, planY;
        if (polaire)
            VersPlan(c, planX, planY);
        const TVecteur& x = polaire ? planX : ValeursCourbe(c.valX);
        const TVecteur& y = polaire ? planY : ValeursCourbe(c.valY);
        const bool histogramme = c.trace.contient(trStat) && !polaire;
        TVecteur hauteurs;
        if (histogramme)
            hauteurs = HauteursBarres(c, x, y);
        TcourbePgf points{&x,
                          histogramme ? &hauteurs : &y,
                          nullptr,
                          nullptr,
                          c.DebutC,
                          c.finC,
                          fx_,
                          fy_,
                          m0.ChiffresLatex(),
                          g_.monde[static_cast<std::size_t>(c.iMondeC)].ChiffresLatex()};
        const bool incertitudes = c.trace.contient(trPoint) && c.Motif == mIncert;
        TVecteur zeros;
        if (incertitudes) {
            zeros.assign(x.size(), 0.0);
            points.incertX = c.incertX ? c.incertX.get() : &zeros;
            points.incertY = c.incertY ? c.incertY.get() : &zeros;
        }
        const QString fichier = base_ + QString::number(index) + QStringLiteral(".txt");
        const TdonneesPgf donnees = EcritDonneesPgf(fichier, points, {m0.mini, m0.maxi, m0.Graduation});
        const int samples = donnees.echantillons;
        points.incertX = nullptr;
        points.incertY = nullptr;

        const bool vitesse = c.trace.contient(trVitesse) && Vecteurs(c, 1, points);
        const bool acceleration = c.trace.contient(trAcceleration) && Vecteurs(c, 2, points);

        const TColor couleur = g_.superposePage && reperePage == 2 ? CouleurPageDefaut(c.Page) : c.Couleur;
        const QString nomCouleur = CouleurLatex(couleur);
        QString debutDonnees;
        // A model of a polar graph is a function of the angle: its computed points draw it.
        if (const Tmodele* modele = Modele(c); modele != nullptr && c.trace.contient(trLigne) && !polaire) {
            // The model is written with its curve's page's parameters, held as the model is
            // computed with them (a parameter written as a divisor holds its inverse), whatever
            // page was loaded last.
            if (Tpage* page = PageCourbe(c); page != nullptr && c.Page >= 1 && !g_.grapheParam) {
                AffecteConstParam(*page, true);
                pageChargee = true;
            }
            QString expression = expressionLatex(*modele, ex_);
            const int fin = std::min(c.finC, static_cast<int>(x.size()) - 1);
            if (!expression.isEmpty() && c.DebutC >= 0 && fin >= c.DebutC) {
                if (!ey_.isEmpty())
                    expression = u'(' + expression + u')' + ey_;
                AjouteLigneLatex(
                    QStringLiteral("\\addplot[domain=") +
                    ReelVersTexteLatex(x[static_cast<std::size_t>(c.DebutC)] / fx_, m0.ChiffresLatex()) +
                    u':' + ReelVersTexteLatex(x[static_cast<std::size_t>(fin)] / fx_, m0.ChiffresLatex()) +
                    u',' + nomCouleur + QStringLiteral(",samples=") + QString::number(samples) +
                    QStringLiteral("]{") + expression + QStringLiteral("};"));
                AjouteLigneLatex(
                    QStringLiteral("% If the line above gives trouble, uncomment the line below"));
                debutDonnees = QStringLiteral("%");
            }
        }

        QString ligne = debutDonnees + QStringLiteral("\\addplot[draw=") + nomCouleur;
        if (histogramme)
            ligne += QStringLiteral(",fill=") + nomCouleur + QStringLiteral("!20,ybar interval,mark=none");
        else if (!c.trace.contient(trLigne))
            ligne += QStringLiteral(",only marks");
        else if (!c.trace.contient(trPoint))
            // Smoothing would move the peaks of a thinned line.
            ligne += donnees.amincie ? QStringLiteral(",mark=none") : QStringLiteral(",mark=none,smooth");
        if (c.trace.contient(trPoint) && !histogramme) {
            Tmotif mk = c.Motif;
            if (g_.superposePage && reperePage == 1 && c.Motif <= mCarrePlein)
                mk = motifCourbe[static_cast<std::size_t>(IndexCouleurPage(c.Page))];
            ligne += OptionsMarquePgf(mk, CouleurLatex(c.Couleur));
        }
        ligne += incertitudes ? QStringLiteral("] table[x error index=2,y error index=3]")
                              : QStringLiteral("] file");
        ligne += QStringLiteral(" {") + QFileInfo(fichier).fileName() + QStringLiteral("};");
        AjouteLigneLatex(ligne);

        if (vitesse) {
            AjouteLigneLatex(Quiver(couleurVitesse, QStringLiteral("V.txt")));
            AjouteLigneLatex(
                QStringLiteral("% add \",scale arrows=...\" before the closing bracket if needed"));
        }
        if (acceleration)
            AjouteLigneLatex(Quiver(couleurAcceleration, QStringLiteral("A.txt")));
    }

    // The points of a curve of a polar graph, kept as angle and radius, as points of the plane
    // the graph is drawn in; a missing value stays missing.
    void VersPlan(const TCourbe& c, TVecteur& px, TVecteur& py) const
    {
        const TVecteur& angles = ValeursCourbe(c.valX);
        const TVecteur& rayons = ValeursCourbe(c.valY);
        const std::size_t n = std::min(angles.size(), rayons.size());
        px.assign(n, std::nan(""));
        py.assign(n, std::nan(""));
        for (std::size_t i = 0; i < n; ++i) {
            double u = angles[i];
            double v = rayons[i];
            if (!std::isfinite(u) || !std::isfinite(v))
                continue;
            g_.RTversXY(u, v, c.iMondeC);
            px[i] = u;
            py[i] = v;
        }
    }

    // The bars of a histogram as pgfplots draws them: a bar from each point to the next at the
    // height of the first, where the graph draws the bar of class i from boundary i - 1 to
    // boundary i at the height of point i. The last point's height is not drawn.
    static TVecteur HauteursBarres(const TCourbe& c, const TVecteur& x, const TVecteur& y)
    {
        TVecteur hauteurs(x.size(), 0.0);
        const int fin = std::min({c.finC, static_cast<int>(x.size()) - 1, static_cast<int>(y.size()) - 1});
        for (int i = std::max(c.DebutC, 0); i < fin; ++i)
            hauteurs[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i) + 1];
        return hauteurs;
    }

    // The model line a curve draws; none for a curve of data. The parameter graph draws the
    // models of its own window.
    const Tmodele* Modele(const TCourbe& c) const
    {
        const int k = c.IndexModele;
        const bool glb = g_.grapheParam;
        if (k > 0 && k <= NbreMaxModeles)
            return glb ? tabModelesGlb[k].get() : tabModeles[k].get();
        if (k < 0 && -k <= NbreMaxModeles)
            return glb ? tabModelesGlbDefinis[-k].get() : tabModelesDefinis[-k].get();
        return nullptr;
    }

    // The vector file of genre 1 (velocities) or 2 (accelerations), scaled so that the largest
    // vector of the graph is as long as on the screen. False when there is nothing to scale.
    bool Vecteurs(const TCourbe& c, int genre, const TcourbePgf& points)
    {
        const TmondeVecteur& echelle = g_.mondeVecteur[genre];
        const TVecteur& u = genre == 1 ? c.valXder : c.valXder2;
        const TVecteur& v = genre == 1 ? c.valYder : c.valYder2;
        if (u.empty() || v.empty() || !(echelle.maxi > 0) || !std::isfinite(echelle.maxi))
            return false;
        const Tmonde& m0 = g_.monde[mondeX];
        // The screen draws the longest vector along the axis whose unit is the shorter; in the
        // units of the quantities both components take one factor, the screen's, so that each
        // arrow ends where it ends on the screen. Twice the abscissa range before the graph
        // was ever scaled.
        double facteur = (m0.maxi - m0.mini) * 2 / echelle.maxi * echelleVecteur;
        if (echelle.ax > 0 && std::isfinite(echelle.ax) && m0.a > 0 && std::isfinite(m0.a))
            facteur = echelle.ax / m0.a;
        const double k = facteur / fx_;
        const int pas = (c.finC - c.DebutC) / std::max(nbreVecteurs, 1) + 1;
        // The screen draws an arrow in the units of the quantities; the picture's ordinates are
        // divided by their own power of ten, the arrows' ordinate components with them.
        TVecteur uImage(u);
        TVecteur vImage(v);
        if (g_.OptionGraphe.contient(OgPolaire)) {
            // Kept as rates of the radius and of the angle: the components in the plane, as the
            // screen draws them.
            const TVecteur& angles = ValeursCourbe(c.valX);
            const TVecteur& rayons = ValeursCourbe(c.valY);
            auto valeur = [](const TVecteur& w, std::size_t i) { return i < w.size() ? w[i] : 0.0; };
            const std::size_t n = std::min({angles.size(), rayons.size(), u.size(), v.size()});
            uImage.assign(n, std::nan(""));
            vImage.assign(n, std::nan(""));
            for (std::size_t i = 0; i < n; ++i) {
                double teta = angles[i];
                AngleEnRadian(teta);
                echelle.GetPolaire(rayons[i], teta, valeur(c.valYder, i), valeur(c.valXder, i),
                                   valeur(c.valYder2, i), valeur(c.valXder2, i), uImage[i], vImage[i]);
            }
        }
        for (double& composante : vImage)
            composante *= fx_ / fy_;
        EcritVecteursPgf(base_ + (genre == 1 ? QStringLiteral("V.txt") : QStringLiteral("A.txt")), points,
                         uImage, vImage, pas, k);
        return true;
    }

    QString Quiver(TColor couleur, const QString& fin) const
    {
        return QStringLiteral("\\addplot[") + CouleurLatex(couleur) +
               QStringLiteral(",line width=1.5,quiver={u=\\thisrow{u},v=\\thisrow{v}},-stealth] table {") +
               QFileInfo(base_ + fin).fileName() + QStringLiteral("};");
    }

    TgrapheTav& g_;
    QString base_;
    double fx_ = 1;
    double fy_ = 1;
    QString ex_;
    QString ey_;
};

} // namespace

void TgrapheTav::VersLatex(const QString& NomFichier, QChar suffixe)
{
    if (!grapheOK)
        return;
    const TmodeLatex latex(true);
    TecrivainPicture picture(*this, BaseFichiersPgf(NomFichier, suffixe));
    AjouteLigneLatex(QString());
    AjouteLigneLatex(QStringLiteral("\\begin{tikzpicture}"));
    for (int i = 0; i < courbes.Count(); ++i)
        picture.avecMondeDeux = picture.avecMondeDeux || courbes[i]->iMondeC == 2;
    picture.Bloc(mondeY);
    if (picture.avecMondeDeux)
        picture.Bloc(2);
    AjouteLigneLatex(QStringLiteral("\\end{tikzpicture}"));
    AjouteLigneLatex(QString());
    if (picture.pageChargee && pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante])
        AffecteConstParam(*tabPages[pageCourante], true);
}
