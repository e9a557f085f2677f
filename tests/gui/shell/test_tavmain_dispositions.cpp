// The document's windows in the frame's layouts: a window opened in any layout shows its content,
// a tiled layout takes the new window in, and a graph first laid out in too little room draws
// once it has room.
#include "programme_essai.h"

#include "analysis/graphfft.h"
#include "analysis/graphpar.h"
#include "analysis/statisti.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/tw3_ecriture.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"

#include <QAction>
#include <QImage>
#include <QSplitter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

class DispositionsProgramme : public Programme {
protected:
    // t (s) and y = sin(2π·440t) (V) sampled at 8 kHz over 1024 rows, on three pages that differ
    // by their constant A, written as the program writes it.
    QString Signal()
    {
        RazDocument();
        for (auto [nom, unite, genre] :
             {std::tuple{"t", "s", Variable}, {"y", "V", Variable}, {"A", "V", Constante}}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(nom), QString::fromLatin1(unite), QString(), genre);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        const TcodeGrandeur A = IndexNom(QStringLiteral("A"));
        constexpr int n = 1024;
        for (int p = 1; p <= 3; ++p) {
            EXPECT_TRUE(NouvellePage());
            Tpage& page = *tabPages[p];
            page.EcritNmes(n);
            page.ValeurConst[A] = p;
            for (int i = 0; i < n; ++i) {
                const double t = i / 8000.0;
                page.ValeurVar[0][i] = t;
                page.ValeurVar[1][i] = p * std::sin(2 * std::numbers::pi * 440 * t);
            }
        }
        pageCourante = 1;
        const QString nom = Chemin("signal.tw3");
        EXPECT_TRUE(EcritFichierTw3(nom));
        RazDocument();
        return nom;
    }
    void OuvreSignal(const QString& nom)
    {
        Ouvre(nom);
        ASSERT_NE(FgrapheVariab, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 10000));
    }

    // The child window that holds a widget.
    static QMdiSubWindow* SousFenetre(QWidget* w)
    {
        while (w != nullptr && qobject_cast<QMdiSubWindow*>(w) == nullptr)
            w = w->parentWidget();
        return qobject_cast<QMdiSubWindow*>(w);
    }
    QList<QMdiSubWindow*> EnVue() const
    {
        QList<QMdiSubWindow*> fenetres;
        for (QMdiSubWindow* f : cadre->ZoneClient()->subWindowList())
            if (f->isVisible() && !f->isMinimized())
                fenetres << f;
        return fenetres;
    }
    QRect Zone() const { return cadre->ZoneClient()->viewport()->rect(); }

    template <typename T> static T* Dans(const QWidget* fenetre, const char* nom)
    {
        auto* enfant = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(enfant, nullptr) << nom;
        return enfant;
    }
    // The graph boxes of the spectrum, statistics and parameter graph windows.
    static QWidget* BoiteFrequence() { return Dans<QWidget>(FGrapheFFT, "PaintBoxFrequence"); }
    static QWidget* BoiteTemps() { return Dans<QWidget>(FGrapheFFT, "PaintBoxTemps"); }
    QWidget* BoiteStatistique() const
    {
        return Dans<QWidget>(cadre->Fenetre(TfenetreCadre::statistique), "PaintBoxStat");
    }
    QWidget* BoiteParametres() const
    {
        return Dans<QWidget>(cadre->Fenetre(TfenetreCadre::grapheParam), "PaintBox");
    }

    // The picture the box shows has the axes and curves of a graph: many pixels differ from its
    // background, not only a centred message.
    static bool Trace(QWidget* boite)
    {
        const QImage image = boite->grab().toImage();
        if (image.isNull())
            return false;
        const QRgb fond = image.pixel(image.width() - 1, image.height() - 1);
        int autres = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                autres += image.pixel(x, y) != fond;
        return autres > 500;
    }
    // The spectrum window's splitter dragged by dy pixels, as the user drags it.
    static void GlisseSeparateur(int dy)
    {
        QWidget* poignee = Dans<QSplitter>(FGrapheFFT, "SplitterTemps")->handle(1);
        const QPoint milieu = poignee->rect().center();
        QTest::mousePress(poignee, Qt::LeftButton, {}, milieu);
        QTest::mouseMove(poignee, milieu + QPoint(0, dy));
        QTest::mouseRelease(poignee, Qt::LeftButton, {}, milieu + QPoint(0, dy));
        QTest::qWait(50);
    }
    // The spectrum window's block of a native document.
    static QByteArray BlocFourier(const QByteArray& octets)
    {
        const auto debut = octets.indexOf("FOURIER");
        const auto fin = octets.indexOf("GRAPHE VAR", debut);
        return debut < 0 || fin < 0 ? QByteArray() : octets.mid(debut, fin - debut);
    }
    // Room for a graph: axes, labels and curves.
    static bool Place(const QWidget* boite) { return boite->width() >= 150 && boite->height() >= 100; }
};

// Window > Vertical tile (or another layout), then the spectrum, statistics and parameter graph
// buttons: a tiled layout takes each new window in beside the others, the other layouts open it
// at a size where its graph shows, and the spectrum shows in every layout; Cascade afterwards
// gives every window room for its graph.
TEST_F(DispositionsProgramme, EveryWindowOpensShowingItsGraphWhateverTheLayout)
{
    const QString signal = Signal();
    struct Cas {
        const char* disposition;
        int mosaique; // 0 none, 2 side by side, 3 one under the other
    };
    const Cas cas[] = {
        {"WindowMosaiqueVert", 2}, {"WindowMosaiqueHoriz", 3}, {"WindowCascade", 0}, {"WindowManuelle", 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.disposition);
        OuvreSignal(signal);
        Commande(c.disposition)->trigger();
        const std::pair<const char*, std::function<QWidget*()>> ouvertures[] = {
            {"FourierBtn", [] { return BoiteFrequence(); }},
            {"StatistiqueBtn", [this] { return BoiteStatistique(); }},
            {"GrapheConstBtn", [this] { return BoiteParametres(); }}};
        for (const auto& [bouton, boite] : ouvertures) {
            SCOPED_TRACE(bouton);
            ASSERT_TRUE(Commande(bouton)->isVisible() && Commande(bouton)->isEnabled());
            Commande(bouton)->trigger();
            QWidget* graphe = boite();
            ASSERT_NE(graphe, nullptr);
            const QRect zone = Zone();
            const QList<QMdiSubWindow*> enVue = EnVue();
            EXPECT_TRUE(enVue.contains(SousFenetre(graphe)));
            for (QMdiSubWindow* f : enVue)
                EXPECT_TRUE(zone.contains(f->geometry())) << f->geometry().x() << "," << f->geometry().y();
            if (c.mosaique != 0) {
                // The windows in view share the whole area.
                const bool cote = c.mosaique == 2;
                int etendue = 0;
                for (QMdiSubWindow* f : enVue) {
                    EXPECT_EQ(cote ? f->height() : f->width(), cote ? zone.height() : zone.width());
                    etendue += cote ? f->width() : f->height();
                }
                EXPECT_EQ(etendue, cote ? zone.width() : zone.height());
            }
            if (c.mosaique == 0 || graphe == BoiteFrequence()) {
                EXPECT_TRUE(Place(graphe)) << graphe->width() << "x" << graphe->height();
                EXPECT_TRUE(QTest::qWaitFor([&] { return Trace(graphe); }, 5000));
            }
        }
        Commande("WindowCascade")->trigger();
        for (QWidget* graphe : {BoiteFrequence(), BoiteStatistique(), BoiteParametres()}) {
            EXPECT_TRUE(Place(graphe)) << graphe->width() << "x" << graphe->height();
            EXPECT_TRUE(Zone().contains(SousFenetre(graphe)->geometry()));
            EXPECT_TRUE(QTest::qWaitFor([&] { return Trace(graphe); }, 5000));
        }
        Redemarre();
    }
}

// A tiled layout keeps tiling the area when the area changes under it: File > New > Simulation
// brings the page comment bar back above the windows, and the user makes the frame larger then
// smaller. Each time the windows in view share the whole area and none runs past its edge, so the
// graph's abscissa chooser shows whole.
TEST_F(DispositionsProgramme, ATiledLayoutFollowsTheAreaItTiles)
{
    const QString signal = Signal();
    const auto pavage = [this](int mosaique) {
        QCoreApplication::processEvents();
        const QRect zone = Zone();
        const QList<QMdiSubWindow*> enVue = EnVue();
        ASSERT_GE(enVue.size(), 2);
        const bool cote = mosaique == 2;
        int etendue = 0;
        for (QMdiSubWindow* f : enVue) {
            EXPECT_TRUE(zone.contains(f->geometry()))
                << f->geometry().bottom() << " below " << zone.bottom() << ", " << f->geometry().right()
                << " right of " << zone.right();
            EXPECT_EQ(cote ? f->height() : f->width(), cote ? zone.height() : zone.width());
            etendue += cote ? f->width() : f->height();
        }
        EXPECT_EQ(etendue, cote ? zone.width() : zone.height());
        ASSERT_NE(FgrapheVariab, nullptr);
        QWidget* choix = Dans<QWidget>(FgrapheVariab, "AbscisseCB");
        ASSERT_NE(choix, nullptr);
        const QRect visible = SousFenetre(FgrapheVariab)->geometry().intersected(zone);
        const QRect place(choix->mapTo(cadre->ZoneClient()->viewport(), QPoint()), choix->size());
        EXPECT_TRUE(visible.contains(place)) << place.bottom() << " below " << visible.bottom();
    };
    for (const auto& [disposition, mosaique] :
         {std::pair{"WindowMosaiqueVert", 2}, {"WindowMosaiqueHoriz", 3}}) {
        SCOPED_TRACE(disposition);
        OuvreSignal(signal);
        Commande(disposition)->trigger();
        pavage(mosaique);
        Commande("NewSimulationItem")->trigger();
        pavage(mosaique);
        cadre->resize(cadre->size() + QSize(120, 90));
        pavage(mosaique);
        cadre->resize(cadre->size() - QSize(200, 150));
        pavage(mosaique);
        // A window the user has moved, or maximised, stays where the user put it.
        QMdiSubWindow* graphe = SousFenetre(FgrapheVariab);
        graphe->move(graphe->pos() + QPoint(10, 10));
        const QRect deplace = graphe->geometry();
        cadre->resize(cadre->size() + QSize(40, 30));
        QCoreApplication::processEvents();
        EXPECT_EQ(graphe->geometry(), deplace);
        graphe->showMaximized();
        cadre->resize(cadre->size() - QSize(40, 30));
        QCoreApplication::processEvents();
        EXPECT_TRUE(graphe->isMaximized());
        Redemarre();
    }
}

// The spectrum window's time graph dragged down to leave the spectrum a thin strip, the document
// saved; then in a vertical tile, with the spectrum window active, File > Open of that document:
// the spectrum shows below the time graph, and the document keeps the height it was saved with.
TEST_F(DispositionsProgramme, OpeningWithTheSpectrumWindowActiveShowsTheSpectrum)
{
    OuvreSignal(Signal());
    Commande("FourierBtn")->trigger();
    ASSERT_NE(FGrapheFFT, nullptr);
    Dans<QAction>(FGrapheFFT, "TempsBtn")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return Trace(BoiteTemps()) && Trace(BoiteFrequence()); }, 5000));
    GlisseSeparateur(BoiteFrequence()->height() - 30);
    ASSERT_LT(BoiteFrequence()->height(), 40);
    const QString document = Chemin("spectre.tw3");
    EnregistreSous(document);
    const QByteArray bloc = BlocFourier(Octets(document));
    ASSERT_FALSE(bloc.isEmpty());

    Commande("WindowMosaiqueVert")->trigger();
    for (int fois = 1; fois <= 2; ++fois) {
        SCOPED_TRACE(fois);
        cadre->ZoneClient()->setActiveSubWindow(SousFenetre(FGrapheFFT));
        Ouvre(document);
        ASSERT_NE(FGrapheFFT, nullptr);
        EXPECT_TRUE(Place(BoiteFrequence())) << BoiteFrequence()->height();
        EXPECT_GT(BoiteTemps()->height(), BoiteFrequence()->height());
        EXPECT_TRUE(QTest::qWaitFor([] { return Trace(BoiteFrequence()); }, 5000));
        EXPECT_TRUE(Trace(BoiteTemps()));
    }
    const QString copie = Chemin("copie.tw3");
    EnregistreSous(copie);
    EXPECT_EQ(BlocFourier(Octets(copie)), bloc);
}

// A graph laid out while its box had no room (the window made small, the splitter dragged down to
// the bottom) is drawn once the box has room again.
TEST_F(DispositionsProgramme, AGraphLaidOutWithoutRoomDrawsOnceItHasRoom)
{
    OuvreSignal(Signal());
    Commande("WindowCascade")->trigger();
    Commande("FourierBtn")->trigger();
    ASSERT_NE(FGrapheFFT, nullptr);
    Dans<QAction>(FGrapheFFT, "TempsBtn")->trigger();
    Commande("StatistiqueBtn")->trigger();
    QWidget* statistique = BoiteStatistique();
    ASSERT_NE(statistique, nullptr);
    const QList<QWidget*> graphes = {BoiteFrequence(), BoiteTemps(), statistique};
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::ranges::all_of(graphes, Trace); }, 5000));

    // The user makes both windows small, then gives them room again.
    for (QMdiSubWindow* f : {SousFenetre(FGrapheFFT), SousFenetre(statistique)}) {
        f->resize(f->width(), 120);
        QTest::qWait(50);
    }
    for (QWidget* graphe : graphes)
        EXPECT_LT(graphe->height(), 40) << graphe->objectName().toStdString();
    Commande("WindowCascade")->trigger();
    for (QWidget* graphe : graphes) {
        EXPECT_TRUE(Place(graphe)) << graphe->width() << "x" << graphe->height();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Trace(graphe); }, 5000))
            << graphe->objectName().toStdString();
    }

    // The splitter dragged to the bottom, then back.
    const int panneau = Dans<QSplitter>(FGrapheFFT, "SplitterTemps")->height();
    GlisseSeparateur(panneau);
    EXPECT_LT(BoiteFrequence()->height(), 40);
    GlisseSeparateur(-panneau / 2);
    EXPECT_TRUE(Place(BoiteFrequence())) << BoiteFrequence()->height();
    EXPECT_TRUE(QTest::qWaitFor([] { return Trace(BoiteFrequence()); }, 5000));
}

} // namespace
