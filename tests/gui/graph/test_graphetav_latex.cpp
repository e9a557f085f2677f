// The pgfplots picture of a graph, its data files, and a document that pdflatex compiles.
#include "sortie_essai.h"

#include "io/latex.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "util/tavutil_couleurs.h"

#include <QDir>
#include <QFile>

namespace {

class LatexGraphe : public SortieEssai {
protected:
    void SetUp() override
    {
        SortieEssai::SetUp();
        listeLatex.clear();
        tex = chemin(QStringLiteral("Mon graphe.tex"));
    }
    void TearDown() override
    {
        listeLatex.clear();
        for (int k = 1; k <= NbreMaxModeles; ++k)
            tabModeles[k].reset();
        SortieEssai::TearDown();
    }

    // The fitted model y = a·x + b (or another expression of a and b), a = 2 and b = -1, drawn
    // over 0..5 by a curve of n + 1 points.
    TCourbe* modele(int n, const QString& expression = QStringLiteral("a*x+b"))
    {
        auto m = std::make_unique<Tmodele>();
        m->expression = expression;
        m->addrY = y;
        m->indexX = x->indexG;
        m->indexY = y->indexG;
        for (int i = 0; i < NbreGrandeurs; ++i)
            m->depend.set(i);
        int pos = 0, lon = 0;
        EXPECT_TRUE(AnalyseExpression(*m, pos, lon, true, ParamNormal, 0));
        tabModeles[1] = std::move(m);
        NbreModeles = 1;
        // The page keeps the fitted values, loaded into the parameters for its model.
        for (const char* nom : {"a", "b"}) {
            const TCodeParam k = CodeParamDeGrandeur(ParamNormal, IndexNom(QString::fromLatin1(nom)));
            tabPages[1]->ValeurParam[ParamNormal][k] = nom[0] == 'a' ? 2 : -1;
            tabPages[1]->incertParam[k] = 0.01;
        }
        TVecteur vx, vy;
        for (int i = 0; i <= n; ++i) {
            vx.push_back(5.0 * i / n);
            vy.push_back(2 * vx.back() - 1);
        }
        TCourbe* c = courbe(vx, vy, {trLigne});
        c->IndexModele = 1;
        c->Couleur = clBlue;
        return c;
    }
    // An annotation "texte" at (1, 10) and a marker at (2, 4) with its reticle on page 1.
    void marques(const QString& texte)
    {
        auto d = std::make_unique<Tdessin>(&g);
        d->Texte = {texte};
        d->x1 = d->x2 = 1;
        d->y1 = d->y2 = 10;
        g.Dessins.Add(std::move(d));
        auto e = std::make_unique<Tequivalence>(2, 4, 2, 4, 2, 4, 0, &g);
        e->ligneRappel = lrReticule;
        g.Equivalences[1].Add(std::move(e));
    }
    QStringList Lignes(const QString& debut) const
    {
        QStringList l;
        for (const QString& s : listeLatex)
            if (s.startsWith(debut))
                l << s;
        return l;
    }
    int Rangees(const QString& nom) const
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom.toStdString();
        return static_cast<int>(f.readAll().count('\n'));
    }

    QString tex;
};

TEST_F(LatexGraphe, OneAxisPerUsedWorldWithEachMarkerAndAnnotationInItsOwn)
{
    echelle();
    g.VersLatex(tex, u'2');
    EXPECT_EQ(listeLatex.first(), "");
    EXPECT_EQ(listeLatex[1], "\\begin{tikzpicture}");
    EXPECT_EQ(Lignes("\\begin{axis}[").size(), 1);
    EXPECT_EQ(listeLatex[3], "height=10cm,width=15cm");
    EXPECT_EQ(listeLatex[4], ",axis x line=bottom,axis y line=left");
    EXPECT_EQ(Lignes(",xlabel={$x").size(), 1);
    EXPECT_EQ(Lignes("\\addplot[draw=red,mark=+] file {Mongraphe20.txt};").size(), 1);
    EXPECT_EQ(Rangees("Mongraphe20.txt"), 51);
    EXPECT_EQ(listeLatex.last(), "");
    EXPECT_EQ(listeLatex[listeLatex.size() - 2], "\\end{tikzpicture}");

    listeLatex.clear();
    TVecteur vx, vy;
    for (int i = 0; i <= 10; ++i) {
        vx.push_back(i * 0.5);
        vy.push_back(100 - i);
    }
    courbe(vx, vy, {trLigne}, 2, x, u);
    marques(QStringLiteral("note"));
    echelle();
    g.VersLatex(tex, u'2');
    EXPECT_EQ(Lignes("\\begin{axis}[").size(), 2);
    EXPECT_EQ(Lignes(",axis x line=none,axis y line=right").size(), 1);
    EXPECT_EQ(Lignes(",xlabel=").size(), 1);
    // The marker and the note, drawn on world 1, are written once, in the first block.
    EXPECT_EQ(Lignes("\\draw[blue] (axis cs:").size(), 1) << listeLatex.join('\n').toStdString();
    EXPECT_EQ(Lignes("\\draw[dash dot,thick] (axis cs:").size(), 1);
    EXPECT_LT(listeLatex.indexOf(Lignes("\\draw[blue] (axis cs:").value(0)),
              listeLatex.indexOf(",axis x line=none,axis y line=right"));
    EXPECT_EQ(Lignes("\\addplot[draw=red,mark=none,smooth] file {Mongraphe21.txt};").size(), 1);
    // The second block follows the first and holds the curve of world 2 with its own title.
    const qsizetype second = listeLatex.indexOf(",axis x line=none,axis y line=right");
    EXPECT_GT(listeLatex.indexOf("\\addplot[draw=red,mark=none,smooth] file {Mongraphe21.txt};"), second);
    EXPECT_GT(listeLatex.indexOf(",ylabel={$u/\\si{\\meter}$}"), second);
}

TEST_F(LatexGraphe, ModelsArePlottedAsFunctionsSampledLikeTheirCurve)
{
    struct Cas {
        int intervalles;
        int rangees;
        const char* samples;
        const char* donnees; // a thinned line is drawn as it is, without smoothing
    };
    for (const Cas& c : {Cas{200, 201, ",samples=200]", "%\\addplot[draw=blue,mark=none,smooth] file {Mongraphe11.txt};"},
                         Cas{5000, -1, ",samples=256]", "%\\addplot[draw=blue,mark=none] file {Mongraphe11.txt};"}}) {
        SCOPED_TRACE(c.intervalles);
        listeLatex.clear();
        while (g.courbes.Count() > 1)
            g.courbes.Delete(1);
        modele(c.intervalles);
        echelle();
        g.VersLatex(tex, u'1');
        const QStringList fonction = Lignes("\\addplot[domain=0:5,blue");
        ASSERT_EQ(fonction.size(), 1) << listeLatex.join('\n').toStdString();
        EXPECT_TRUE(fonction[0].contains(QString::fromLatin1(c.samples))) << fonction[0].toStdString();
        EXPECT_TRUE(fonction[0].endsWith("]{2*x+(-1)};")) << fonction[0].toStdString();
        const qsizetype i = listeLatex.indexOf(fonction[0]);
        EXPECT_EQ(listeLatex[i + 1], "% If the line above gives trouble, uncomment the line below");
        EXPECT_EQ(listeLatex[i + 2], QString::fromLatin1(c.donnees));
        if (c.rangees > 0)
            EXPECT_EQ(Rangees("Mongraphe11.txt"), c.rangees);
        else
            EXPECT_LT(Rangees("Mongraphe11.txt"), 600);
    }
}

TEST_F(LatexGraphe, AxisFactorsDivideTheValuesAndMultiplyTheModel)
{
    modele(10);
    echelle();
    g.monde[mondeY].Fexposant = 1000;
    g.VersLatex(tex, u'1');
    const QStringList fonction = Lignes("\\addplot[domain=");
    ASSERT_EQ(fonction.size(), 1);
    EXPECT_TRUE(fonction[0].endsWith("]{(2*x+(-1))*10^(-3)};")) << fonction[0].toStdString();
    QFile f(chemin("Mongraphe11.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readLine(), "0\t-0.001\n");
    EXPECT_EQ(f.readLine(), "0.5\t0\n");
}

// An abscissa axis that shows a power of ten apart: pgfplots' x is the value divided by it, and
// the model takes the whole product where the abscissa stands, divisor or base of a power.
TEST_F(LatexGraphe, AnAbscissaShownApartFromAPowerOfTenStaysWholeInTheModel)
{
    const std::pair<const char*, const char*> cas[] = {{"a*x+b", "]{2*(x*10^(3))+(-1)};"},
                                                       {"a/x+b", "]{2/(x*10^(3))+(-1)};"},
                                                       {"a*x^2+b", "]{2*(x*10^(3))^2+(-1)};"},
                                                       {"a*x^3+b", "]{2*(x*10^(3))^(3)+(-1)};"}};
    for (const auto& [expression, fin] : cas) {
        SCOPED_TRACE(expression);
        listeLatex.clear();
        while (g.courbes.Count() > 1)
            g.courbes.Delete(1);
        modele(10, QString::fromLatin1(expression));
        echelle();
        g.monde[mondeX].Fexposant = 1000;
        g.VersLatex(tex, u'1');
        const QStringList fonction = Lignes("\\addplot[domain=");
        ASSERT_EQ(fonction.size(), 1) << listeLatex.join('\n').toStdString();
        EXPECT_TRUE(fonction[0].endsWith(QString::fromLatin1(fin))) << fonction[0].toStdString();
    }
}

TEST_F(LatexGraphe, PointMarkersAndThePagesToldApartByMarker)
{
    donnees->trace = {trPoint};
    donnees->Motif = mCarrePlein;
    echelle();
    g.VersLatex(tex, u'1');
    EXPECT_EQ(
        Lignes("\\addplot[draw=red,only marks,mark=square*,mark options={fill=red}] file {Mongraphe10.txt};")
            .size(),
        1)
        << listeLatex.join('\n').toStdString();

    listeLatex.clear();
    donnees->Motif = mCroix;
    donnees->Page = 3;
    g.superposePage = true;
    reperePage = 1;
    motifCourbe[3] = mLosange;
    g.VersLatex(tex, u'1');
    EXPECT_EQ(Lignes("\\addplot[draw=red,only marks,mark=diamond] file").size(), 1)
        << listeLatex.join('\n').toStdString();
}

// The classes 0-1, 1-2 and 2-3 of counts 5, 2 and 7: the graph draws the bar of each class at
// the count written at its upper boundary; the picture draws it as a bar too, from the lower one.
TEST_F(LatexGraphe, AHistogramIsWrittenAsItsBars)
{
    TCourbe* h = courbe({0, 1, 2, 3}, {0, 5, 2, 7}, {trStat});
    h->Couleur = clBlue;
    echelle();
    g.VersLatex(tex, u'1');
    EXPECT_EQ(
        Lignes("\\addplot[draw=blue,fill=blue!20,ybar interval,mark=none] file {Mongraphe11.txt};").size(), 1)
        << listeLatex.join('\n').toStdString();
    QFile f(chemin("Mongraphe11.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "0\t5\n1\t2\n2\t7\n3\t0\n");
}

// Velocities (1, 0) and accelerations (0, 2): each kind is scaled by its own largest component,
// and a kind whose vectors are all zero has no quiver.
TEST_F(LatexGraphe, VectorsAsQuiversScaledByTheirOwnLargestVector)
{
    Tpage& p = *tabPages[1];
    const auto n = static_cast<std::size_t>(p.nmes());
    const auto colonne = [&p](const char* nom, TgenreMecanique genre, const char* position) -> TVecteur& {
        Tgrandeur* q = ajoute(QString::fromLatin1(nom), QStringLiteral("m/s"));
        q->GenreMecanique = genre;
        q->nomVarPosition = QString::fromLatin1(position);
        return p.ValeurVar[static_cast<std::size_t>(q->indexG)];
    };
    colonne("vx", gm_vitesse, "x") = TVecteur(n, 1.0);
    colonne("vy", gm_vitesse, "y") = TVecteur(n, 0.0);
    colonne("ax", gm_acceleration, "x") = TVecteur(n, 0.0);
    TVecteur& ay = colonne("ay", gm_acceleration, "y");
    ay = TVecteur(n, 2.0);
    donnees->trace = {trLigne, trVitesse, trAcceleration};
    echelle();
    ASSERT_EQ(g.mondeVecteur[2].maxi, 2);
    g.VersLatex(tex, u'1');
    const QString quiver =
        QStringLiteral(",line width=1.5,quiver={u=\\thisrow{u},v=\\thisrow{v}},-stealth] table {");
    const qsizetype v = listeLatex.indexOf(QStringLiteral("\\addplot[") + CouleurLatex(couleurVitesse) +
                                           quiver + QStringLiteral("Mongraphe1V.txt};"));
    ASSERT_GE(v, 0) << listeLatex.join('\n').toStdString();
    EXPECT_EQ(listeLatex[v + 1], "% add \",scale arrows=...\" before the closing bracket if needed");
    EXPECT_EQ(listeLatex[v + 2], QStringLiteral("\\addplot[") + CouleurLatex(couleurAcceleration) + quiver +
                                     "Mongraphe1A.txt};");
    // The ordinates (0..25) have the shorter unit: on the screen the longest arrow measures
    // echelleVecteur of the plot's height plus width in pixels along them, and each arrow spans
    // the same part of its axis in the picture (an abscissa-based length drew them 7 times short).
    const Tmonde& m0 = g.monde[mondeX];
    const Tmonde& m1 = g.monde[mondeY];
    const double pixelsY = m1.courbeBottom - m1.courbeTop;
    ASSERT_GT(pixelsY, 0);
    ASSERT_LT(-m1.a, m0.a);
    const double longueurEcran = echelleVecteur * g.mondeVecteur[2].Dimension / pixelsY * (m1.maxi - m1.mini);
    const auto premiereRangee = [this](const char* nom) {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readLine(), "x\ty\tu\tv\n");
        return f.readLine().trimmed().split('\t');
    };
    const QList<QByteArray> rangee = premiereRangee("Mongraphe1A.txt");
    ASSERT_EQ(rangee.size(), 4);
    EXPECT_NEAR(rangee[2].toDouble(), 0, 1e-12);
    EXPECT_NEAR(rangee[3].toDouble(), longueurEcran, 1e-2 * longueurEcran);
    // The velocities have their own scale: the longest, (1, 0), as long along the abscissas.
    const QList<QByteArray> vitesse = premiereRangee("Mongraphe1V.txt");
    ASSERT_EQ(vitesse.size(), 4);
    EXPECT_NEAR(vitesse[2].toDouble(), longueurEcran, 1e-2 * longueurEcran);
    EXPECT_NEAR(vitesse[3].toDouble(), 0, 1e-12);

    QFile::remove(chemin("Mongraphe1A.txt"));
    listeLatex.clear();
    ay = TVecteur(n, 0.0);
    echelle();
    g.VersLatex(tex, u'1');
    EXPECT_EQ(Lignes(QStringLiteral("\\addplot[") + CouleurLatex(couleurVitesse) + quiver).size(), 1);
    EXPECT_EQ(Lignes(QStringLiteral("\\addplot[") + CouleurLatex(couleurAcceleration) + quiver).size(), 0);
    EXPECT_FALSE(QFile::exists(chemin("Mongraphe1A.txt")));
}

// Velocities (1, 1) point at 45 degrees in the units of the axes. An ordinate axis that shows a
// power of ten apart writes its values divided by it: the arrows' ordinate components with them,
// or the arrows would lean a thousand times too far.
TEST_F(LatexGraphe, ArrowsKeepTheirDirectionWhenAnAxisShowsAPowerOfTenApart)
{
    Tpage& p = *tabPages[1];
    const auto n = static_cast<std::size_t>(p.nmes());
    for (const char* nom : {"vx", "vy"}) {
        Tgrandeur* q = ajoute(QString::fromLatin1(nom), QStringLiteral("m/s"));
        q->GenreMecanique = gm_vitesse;
        q->nomVarPosition = QString::fromLatin1(nom + 1);
        p.ValeurVar[static_cast<std::size_t>(q->indexG)] = TVecteur(n, 1.0);
    }
    donnees->trace = {trLigne, trVitesse};
    for (double fy : {1.0, 1000.0, 1e-3}) {
        SCOPED_TRACE(fy);
        listeLatex.clear();
        echelle();
        g.monde[mondeY].Fexposant = fy;
        g.VersLatex(tex, u'1');
        QFile f(chemin("Mongraphe1V.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readLine(), "x\ty\tu\tv\n");
        const QList<QByteArray> rangee = f.readLine().trimmed().split('\t');
        ASSERT_EQ(rangee.size(), 4);
        const double u = rangee[2].toDouble();
        ASSERT_GT(u, 0);
        EXPECT_NEAR(rangee[3].toDouble() / u, 1 / fy, 1e-3 / fy);
    }
}

// A uniform circular motion on a polar graph, r = 2 and the angle growing by 1 rad/s: its
// velocity, kept as r' and the angle's rate, is drawn tangent to the circle and turning the way
// the motion goes, in the plane the points are written in.
TEST_F(LatexGraphe, APolarGraphWritesItsArrowsInThePlane)
{
    angleEnDegre = false;
    TVecteur teta, r;
    for (int i = 0; i <= 60; ++i) {
        teta.push_back(0.1 * i);
        r.push_back(2);
    }
    Tpage& p = *page(teta, r, x, y);
    const auto n = static_cast<std::size_t>(p.nmes());
    for (const char* nom : {"vx", "vy"}) {
        Tgrandeur* q = ajoute(QString::fromLatin1(nom), QStringLiteral("m/s"));
        q->GenreMecanique = gm_vitesse;
        q->nomVarPosition = QString::fromLatin1(nom + 1);
        p.ValeurVar[static_cast<std::size_t>(q->indexG)] = TVecteur(n, nom[1] == 'x' ? 1.0 : 0.0);
    }
    g.courbes.Clear();
    g.OptionGraphe = {OgPolaire};
    courbe(teta, r, {trLigne, trVitesse});
    echelle();
    g.VersLatex(tex, u'1');
    QFile f(chemin("Mongraphe1V.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readLine(), "x\ty\tu\tv\n");
    int rangees = 0;
    while (!f.atEnd()) {
        const QList<QByteArray> champs = f.readLine().trimmed().split('\t');
        ASSERT_EQ(champs.size(), 4);
        const double px = champs[0].toDouble(), py = champs[1].toDouble();
        const double u = champs[2].toDouble(), v = champs[3].toDouble();
        SCOPED_TRACE(testing::Message() << px << " " << py << " " << u << " " << v);
        EXPECT_NEAR(std::hypot(px, py), 2, 2e-3);
        const double longueur = std::hypot(u, v);
        ASSERT_GT(longueur, 0);
        EXPECT_NEAR((u * px + v * py) / (longueur * 2), 0, 2e-3);
        EXPECT_NEAR((px * v - py * u) / (longueur * 2), 1, 2e-3);
        ++rangees;
    }
    EXPECT_GT(rangees, 3);
}

TEST_F(LatexGraphe, NothingForAGraphThatCannotBeDrawnAndDataFileErrorsReachTheCaller)
{
    g.VersLatex(tex, u'1');
    EXPECT_TRUE(listeLatex.isEmpty());
    echelle();
    EXPECT_THROW(g.VersLatex(chemin("missing/graph.tex"), u'1'), EInOutError);
}

// A document with a graph on two worlds, a fitted model, a marker and an annotation, as the
// LaTeX export writes it, compiles.
TEST_F(LatexGraphe, TheExportedDocumentCompiles)
{
    modele(100);
    TVecteur vx, vy;
    for (int i = 0; i <= 20; ++i) {
        vx.push_back(i * 0.25);
        vy.push_back(1000 * std::exp(-i * 0.1));
    }
    courbe(vx, vy, {trLigne, trPoint}, 2, x, u)->Motif = mCerclePlein;
    marques(QStringLiteral("équivalence"));
    g.OptionGraphe.fixe(OgQuadrillage, true);
    echelle();

    const QString document = chemin(QStringLiteral("Rapport de TP.tex"));
    DebutDocumentLatex(QStringLiteral("Chute"));
    AjouteParagrapheLatex(QStringLiteral("Modélisation"));
    AjouteModeleLatex(*tabModeles[1], true);
    g.VersLatex(document, u'1');
    FinDocumentLatex();
    EcritFichierLatex(document);

    outil(QStringLiteral("pdflatex"),
          {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), document},
          dossier.path());
    EXPECT_TRUE(QFile::exists(chemin(QStringLiteral("Rapport de TP.pdf"))));
}

} // namespace
