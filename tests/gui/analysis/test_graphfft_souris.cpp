// The spectrum window's frequency graph: what its paint shows (too few rows, sonogram
// availability, peak labels and their grid, resolution, sonogram axis) and its mouse tools (zoom,
// pan, axis drag, crosshair, text and line annotations).
#include "fenetre_fourier.h"

#include "../../core/support/utilisateur_factice.h"
#include "../quand_modal.h"

#include "analysis/intervallefft.h"
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/monde.h"
#include "io/latex.h"
#include "platform/controles.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>

namespace {

using std::numbers::pi;

void Souris(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton bouton, Qt::MouseButtons boutons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), bouton, boutons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A press at a, moves to b in steps of `pas` pixels, and a release at b, with the left button.
void Glisse(QWidget* w, QPoint a, QPoint b, int pas = 4)
{
    Souris(w, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    const QPoint d = b - a;
    const int n = std::max({std::abs(d.x()) / pas, std::abs(d.y()) / pas, 1});
    for (int k = 1; k <= n; ++k)
        Souris(w, QEvent::MouseMove, a + d * k / n, Qt::NoButton, Qt::LeftButton);
    Souris(w, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

int LabelsRaies(const TgrapheTav& G)
{
    int n = 0;
    for (int i = 0; i < G.Dessins.Count(); ++i)
        n += G.Dessins[i]->Identification == identRaie ? 1 : 0;
    return n;
}

const Tdessin* LabelRaie(const TgrapheTav& G, int k)
{
    for (int i = 0; i < G.Dessins.Count(); ++i)
        if (G.Dessins[i]->Identification == identRaie && k-- == 0)
            return G.Dessins[i];
    return nullptr;
}

using SpectreFourier = FenetreFourier;

TEST_F(SpectreFourier, FifteenRowsOnlySayTooFewPointsAndSixteenTryTheSpectrum)
{
    AttendReconstruction();
    Remplit(15, 8000, [](double t) { return std::sin(2 * pi * 440 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    fenetre->RepeintFrequence();
    BoiteFrequence()->repaint();
    // No rebuild was tried, and the picture holds only the text in its middle.
    EXPECT_TRUE(fenetre->GrapheFrequence->modif.contient(gmXY));
    const QImage& image = *fenetre->GrapheFrequence->bitmapTav;
    const QRgb fond = image.pixel(0, 0);
    int encre = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != fond) {
                ++encre;
                EXPECT_LT(std::abs(y - image.height() / 2), 20) << x << ' ' << y;
            }
    EXPECT_GT(encre, 20);

    Remplit(16, 8000, [](double t) { return std::sin(2 * pi * 440 * t); });
    AttendReconstruction();
    EXPECT_GT(tabPages[1]->PeriodeFFT, 0);
}

TEST_F(SpectreFourier, SonogramNeedsMoreThan8192Rows)
{
    auto* sonagramme = Action("SonagrammeBtn");
    Remplit(8192, 8000, [](double t) { return std::sin(2 * pi * 440 * t); });
    sonagramme->setChecked(true);
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    EXPECT_FALSE(sonagramme->isEnabled());
    EXPECT_FALSE(sonagramme->isChecked());
    EXPECT_EQ(sonagramme->toolTip(), "Sonogram not available: fewer than 8192 points");
    Remplit(8193, 8000, [](double t) { return std::sin(2 * pi * 440 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    EXPECT_TRUE(sonagramme->isEnabled());
    EXPECT_EQ(sonagramme->toolTip(), "Sonogram: plot frequency-intensity vs. time");
}

TEST_F(SpectreFourier, SonogramAxisStaysInItsColumnWhateverTheMaximum)
{
    Remplit(20000, 8000, [](double t) { return std::sin(2 * pi * (300 + 2000 * t) * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    Action("SonagrammeBtn")->trigger();
    AttendReconstruction();
    freqSonMax = 1e12;
    fenetre->RepeintFrequence();
    BoiteFrequence()->repaint();
    const TCourbe& c = *fenetre->GrapheFrequence->courbes[0];
    ASSERT_TRUE(c.trace.contient(trSonagramme));
    const TVecteur& f = *c.valY;
    const int dernier = tailleSonagramme / 2 - 1;
    EXPECT_GT(f[static_cast<std::size_t>(dernier)], 0);
    for (std::size_t k = dernier + 1; k < f.size(); ++k)
        ASSERT_EQ(f[k], 0) << k;
    auto* statut = Enfant<QStatusBar>("ValeurCouranteH");
    EXPECT_TRUE(plateforme::Panneau(statut, 1)->text().trimmed().startsWith(QStringLiteral("Δf=")))
        << plateforme::Panneau(statut, 1)->text().toStdString();
    freqSonMax = 5000;
}

TEST_F(SpectreFourier, PeakLabelsAndTheirGrid)
{
    // 10 s at 102.4 rows per second: peaks exactly at 0.5 Hz and 2 Hz.
    Remplit(1024, 102.4, [](double t) { return std::sin(2 * pi * 0.5 * t) + 0.6 * std::sin(2 * pi * 2 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    afficheHarmoniques = true;
    fenetre->harmoniqueAffItem->setChecked(true);
    nbreHarmAff = 0;
    AttendReconstruction();
    TgrapheTav& G = *fenetre->GrapheFrequence;
    auto* grille = Enfant<QTableWidget>("CurseurGrid");
    EXPECT_EQ(LabelsRaies(G), 0);
    EXPECT_FALSE(grille->isVisible());

    Enfant<QSpinBox>("NbreHarmAffSpin")->setValue(2);
    BoiteFrequence()->repaint();
    ASSERT_EQ(LabelsRaies(G), 2);
    EXPECT_TRUE(grille->isVisible());
    EXPECT_EQ(grille->rowCount(), 4);
    EXPECT_EQ(grille->item(0, 0)->text(), "f");
    EXPECT_EQ(grille->item(0, 1)->text(), "y");
    // The highest peak first: 0.5 Hz, labelled with its period; 2 Hz with its frequency.
    const Tdessin* bas = LabelRaie(G, 0);
    const Tdessin* haut = LabelRaie(G, 1);
    EXPECT_NEAR(bas->x1, 0.5, 1e-9);
    EXPECT_TRUE(bas->Texte[0].startsWith(QStringLiteral("2")) && bas->Texte[0].endsWith(QStringLiteral("s")))
        << bas->Texte[0].toStdString();
    EXPECT_NEAR(haut->x1, 2, 1e-9);
    EXPECT_TRUE(haut->Texte[0].endsWith(QStringLiteral("Hz"))) << haut->Texte[0].toStdString();
    // On a linear scale, 1/32 of the ordinate range above the peak.
    const TlistePic& pics = fenetre->listePic[1];
    EXPECT_DOUBLE_EQ(bas->y1, pics.picsH[0] + G.monde[mondeY].maxi / 32);
    EXPECT_EQ(bas->Identification, identRaie);

    // On a decibel scale, 3 % above.
    G.monde[mondeY].Graduation = gdB;
    fenetre->majRaiesAfaire = true;
    fenetre->RepeintFrequence();
    BoiteFrequence()->repaint();
    ASSERT_EQ(LabelsRaies(G), 2);
    EXPECT_DOUBLE_EQ(LabelRaie(G, 0)->y1, pics.picsH[0] * 1.03);

    // Unticking the local menu's item takes them away.
    fenetre->harmoniqueAffItem->setChecked(false);
    fenetre->RepeintFrequence();
    BoiteFrequence()->repaint();
    EXPECT_EQ(LabelsRaies(G), 0);
    EXPECT_FALSE(afficheHarmoniques);
}

TEST_F(SpectreFourier, ThePeakGridWritesTheUnitsOfItsValuesOnTheFrequencyGraph)
{
    // 1024 rows at 10240 per second: peaks at 440 Hz and 1320 Hz, read in kHz.
    Remplit(1024, 10240,
            [](double t) { return std::sin(2 * pi * 440 * t) + 0.6 * std::sin(2 * pi * 1320 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    afficheHarmoniques = true;
    fenetre->harmoniqueAffItem->setChecked(true);
    AttendReconstruction();
    Enfant<QSpinBox>("NbreHarmAffSpin")->setValue(0);
    Enfant<QSpinBox>("NbreHarmAffSpin")->setValue(2);
    BoiteFrequence()->repaint();
    auto* grille = Enfant<QTableWidget>("CurseurGrid");
    ASSERT_TRUE(grille->isVisible());
    ASSERT_EQ(grille->rowCount(), 4);
    EXPECT_EQ(grille->item(1, 0)->text(), "kHz");
    EXPECT_EQ(grille->item(1, 1)->text(), "V");
    QString premier = grille->item(2, 0)->text();
    EXPECT_NEAR(premier.replace(u',', u'.').toDouble(), 0.44, 1e-3);

    // With the time graph shown, the grid stays at the frequency graph's top right.
    MontreTemps();
    const QWidget* boite = BoiteFrequence();
    ASSERT_GT(boite->mapTo(grille->parentWidget(), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(grille->geometry().topRight() + QPoint(1, 0),
              boite->mapTo(grille->parentWidget(), QPoint(boite->width(), 0)));
    // Dragging the limit between the graphs takes the grid along.
    auto* separation = Enfant<QSplitter>("SplitterTemps");
    separation->setSizes({separation->sizes()[0] + 60, separation->sizes()[1] - 60});
    EXPECT_EQ(grille->geometry().topRight() + QPoint(1, 0),
              boite->mapTo(grille->parentWidget(), QPoint(boite->width(), 0)));
}

TEST_F(SpectreFourier, ResolutionReadOut)
{
    // The read-out the frequency graph writes when it draws the spectrum rebuilt.
    const auto resolution = [this] {
        AttendReconstruction();
        BoiteFrequence()->repaint();
        return plateforme::Panneau(Enfant<QStatusBar>("ValeurCouranteH"), 1)->text().trimmed();
    };
    // 1 / 0.512 s = 1.953 Hz, and 1 / 0.256 s = 3.906 Hz: rounded to the digits shown.
    EXPECT_EQ(resolution(), QStringLiteral("Δf=1.953 Hz"));
    EXPECT_DOUBLE_EQ(tabPages[1]->PeriodeFFT, 0.512);
    Remplit(256, 1000, [](double t) { return std::sin(2 * pi * 50 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    EXPECT_EQ(resolution(), QStringLiteral("Δf=3.906 Hz"));
}

TEST_F(SpectreFourier, ZoomPanAndAxisDrag)
{
    AttendReconstruction();
    TgrapheTav& G = *fenetre->GrapheFrequence;
    QWidget* boite = BoiteFrequence();
    const double miniAvant = G.monde[mondeX].mini;
    const double maxiAvant = G.monde[mondeX].maxi;
    const int y = boite->height() / 2;

    // A click without drag only returns to the standard tool.
    Action("ZoomBtn")->trigger();
    EXPECT_EQ(fenetre->CurseurF, curZoomF);
    Souris(boite, QEvent::MouseButtonPress, {300, y}, Qt::LeftButton, Qt::LeftButton);
    Souris(boite, QEvent::MouseButtonRelease, {300, y}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(fenetre->CurseurF, curSelectF);
    EXPECT_FALSE(G.useDefautX);
    boite->repaint();
    EXPECT_DOUBLE_EQ(G.monde[mondeX].mini, miniAvant);
    EXPECT_DOUBLE_EQ(G.monde[mondeX].maxi, maxiAvant);

    // A band zooms on its frequencies.
    const int x1 = G.WindowX(400);
    const int x2 = G.WindowX(1000);
    Action("ZoomBtn")->trigger();
    Glisse(boite, {x1, y}, {x2, y});
    EXPECT_TRUE(G.useDefautX);
    EXPECT_TRUE(fenetre->CurMovePermis);
    boite->repaint();
    EXPECT_NEAR(G.monde[mondeX].mini, 400, 5);
    EXPECT_NEAR(G.monde[mondeX].maxi, 1000, 5);

    // Panning right moves the axis down to 0 and no further.
    Glisse(boite, {100, y}, {boite->width() - 20, y}, 3);
    boite->repaint();
    EXPECT_LT(G.monde[mondeX].mini, 400);
    Glisse(boite, {100, y}, {boite->width() - 20, y}, 3);
    boite->repaint();
    EXPECT_DOUBLE_EQ(G.monde[mondeX].mini, 0);
    EXPECT_NEAR(G.monde[mondeX].maxi, 600, 10);
    EXPECT_EQ(fenetre->CurseurF, curSelectF);

    // Auto gives the whole band back, and a drag no longer pans it.
    Action("ZoomAutoBtn")->trigger();
    boite->repaint();
    EXPECT_FALSE(fenetre->CurMovePermis);
    const double miniAuto = G.monde[mondeX].mini;
    const double maxiAuto = G.monde[mondeX].maxi;
    EXPECT_GT(maxiAuto, 1000);
    Glisse(boite, {100, y}, {boite->width() - 20, y}, 3);
    boite->repaint();
    EXPECT_DOUBLE_EQ(G.monde[mondeX].mini, miniAuto);
    EXPECT_DOUBLE_EQ(G.monde[mondeX].maxi, maxiAuto);

    // Dragging the graduations of the frequency axis changes its scale.
    int yAxe = -1;
    bool adroite = false;
    for (int yy = Bas(G.LimiteCourbe); yy < boite->height() && yAxe < 0; ++yy)
        if (G.isAxeX(boite->width() / 2, yy, adroite))
            yAxe = yy;
    ASSERT_GE(yAxe, 0);
    const double maxi = G.monde[mondeX].maxi;
    fenetre->CurMovePermis = false;
    Glisse(boite, {boite->width() / 2, yAxe}, {boite->width() / 2 - 100, yAxe});
    EXPECT_EQ(fenetre->CurseurF, curSelectF);
    boite->repaint();
    EXPECT_GT(G.monde[mondeX].maxi, maxi * 1.1);
}

TEST_F(SpectreFourier, CrosshairSnapsToTheNearbyPeak)
{
    AttendReconstruction();
    TgrapheTav& G = *fenetre->GrapheFrequence;
    QWidget* boite = BoiteFrequence();
    fenetre->ReticuleItem->trigger();
    boite->repaint();
    EXPECT_EQ(fenetre->CurseurF, curReticuleF);
    EXPECT_TRUE(Enfant<QLabel>("LabelX")->isVisible());
    Souris(boite, QEvent::MouseMove, {G.WindowX(441), boite->height() / 2}, Qt::NoButton, Qt::NoButton);
    auto* statut = Enfant<QStatusBar>("ValeurCouranteH");
    QString x = plateforme::Panneau(statut, 2)->text().trimmed();
    x = x.left(x.indexOf(u' ')).replace(u',', u'.');
    EXPECT_NEAR(x.toDouble(), 440, 2) << x.toStdString();
    EXPECT_TRUE(Enfant<QLabel>("LabelX")->text().contains(plateforme::Panneau(statut, 2)->text().trimmed()));
    // The crosshair stands on the peak.
    int px = 0;
    int py = 0;
    G.WindowRT(x.toDouble(), 0, mondeY, px, py);
    EXPECT_NEAR(G.CurseurOsc[1].xi, G.WindowX(x.toDouble()), 1);
    EXPECT_LT(G.CurseurOsc[1].yi, py - 20);
}

TEST_F(SpectreFourier, TextAndLineAnnotations)
{
    AttendReconstruction();
    TutilisateurFactice utilisateur;
    TgrapheTav& G = *fenetre->GrapheFrequence;
    QWidget* boite = BoiteFrequence();
    const int avant = G.Dessins.Count();

    // A text confirmed with the line tool and no drag is refused and dropped.
    fenetre->TexteItem->trigger();
    fenetre->CurseurF = curLigneF;
    QuandModal<QDialog>([](QDialog* d) { d->accept(); });
    Souris(boite, QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
    Souris(boite, QEvent::MouseButtonRelease, {301, 200}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(utilisateur.erreurs[0].texte, "Drag to draw the line");
    EXPECT_EQ(G.Dessins.Count(), avant);
    EXPECT_EQ(fenetre->CurseurF, curSelectF);

    // A text cancelled is dropped; confirmed, it is placed where the drag ended.
    fenetre->TexteItem->trigger();
    QuandModal<QDialog>([](QDialog* d) { d->reject(); });
    Glisse(boite, {300, 200}, {340, 180});
    EXPECT_EQ(G.Dessins.Count(), avant);
    fenetre->TexteItem->trigger();
    QuandModal<QDialog>([](QDialog* d) { d->accept(); });
    Glisse(boite, {300, 200}, {340, 180});
    ASSERT_EQ(G.Dessins.Count(), avant + 1);
    EXPECT_TRUE(G.Dessins[avant]->isTexte);

    // A line is finished at once, with its two ends where the drag went.
    fenetre->LigneItem->trigger();
    EXPECT_EQ(fenetre->CurseurF, curLigneF);
    Glisse(boite, {200, 300}, {400, 250});
    ASSERT_EQ(G.Dessins.Count(), avant + 2);
    Tdessin& ligne = *G.Dessins[avant + 1];
    EXPECT_FALSE(ligne.isTexte);
    boite->repaint();
    EXPECT_NEAR(ligne.x1i, 200, 1);
    EXPECT_NEAR(ligne.x2i, 400, 1);

    // The standard tool drags its end.
    Glisse(boite, {ligne.x2i, ligne.y2i}, {450, 260});
    boite->repaint();
    EXPECT_NEAR(ligne.x2i, 450, 2);
    EXPECT_NEAR(ligne.x1i, 200, 1);
    EXPECT_EQ(utilisateur.erreurs.size(), 1u);
}

} // namespace

namespace {

TEST_F(SpectreFourier, ThinnedLineSpectrumKeepsItsPeaks)
{
    // 8192 lines on some 800 columns: the 440 Hz line must still reach its height.
    Remplit(16384, 8000, [](double t) { return std::sin(2 * pi * 440 * t) + 0.5 * std::sin(2 * pi * 1320 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    BoiteFrequence()->repaint();
    TgrapheTav& G = *fenetre->GrapheFrequence;
    const TlistePic& pics = fenetre->listePic[1];
    ASSERT_GE(pics.nbre(), 2);
    const QImage& image = *G.bitmapTav;
    for (int k = 0; k < 2; ++k) {
        int x = 0;
        int y = 0;
        G.WindowRT(pics.picsF[static_cast<std::size_t>(k)], 0.9 * pics.picsH[static_cast<std::size_t>(k)], mondeY, x, y);
        bool trace = false;
        for (int dx = -2; dx <= 2; ++dx)
            trace = trace || image.pixel(x + dx, y) != image.pixel(2, 2);
        EXPECT_TRUE(trace) << pics.picsF[static_cast<std::size_t>(k)];
    }
}

} // namespace

namespace {

TEST_F(SpectreFourier, LatexHoldsTheTimeGraphWithItsIntervalAndTheSpectrum)
{
    MontreTemps();
    listeLatex.clear();
    const QString tex = dossier.filePath(QStringLiteral("rapport.tex"));
    fenetre->VersLatex(tex);
    EXPECT_EQ(listeLatex.count(QStringLiteral("\\begin{tikzpicture}")), 2);
    EXPECT_FALSE(fenetre->GrapheTemps->withDebutFin);
    EXPECT_TRUE(QDir(dossier.path()).entryList({QStringLiteral("rapportT*.txt")}).size() >= 1);
    EXPECT_TRUE(QDir(dossier.path()).entryList({QStringLiteral("rapportF*.txt")}).size() >= 1);
    // The sonogram is not written.
    Remplit(10000, 8000, [](double t) { return std::sin(2 * pi * 440 * t); });
    fenetre->GrapheFrequence->modif = {gmXY};
    AttendReconstruction();
    Action("SonagrammeBtn")->trigger();
    AttendReconstruction();
    listeLatex.clear();
    fenetre->VersLatex(tex);
    EXPECT_EQ(listeLatex.count(QStringLiteral("\\begin{tikzpicture}")), 1);
    listeLatex.clear();
}

} // namespace
