// The document's windows in the frame's layouts: a window opened in any layout shows its content,
// a tiled layout takes the new window in, and a graph first laid out in too little room draws
// once it has room.
#include "programme_essai.h"

#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg.h"
#include "analysis/graphfft.h"
#include "analysis/graphpar.h"
#include "analysis/statisti.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/tw3_ecriture.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "shell/mosaique.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QRegion>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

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
    // The windows in view share the whole area: none runs past it or over another, and together
    // they cover it.
    void Pave() const
    {
        const QRect zone = Zone();
        const QList<QMdiSubWindow*> enVue = EnVue();
        qint64 surface = 0;
        for (qsizetype i = 0; i < enVue.size(); ++i) {
            const QRect f = enVue[i]->geometry();
            EXPECT_TRUE(zone.contains(f)) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
            surface += qint64(f.width()) * f.height();
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(f.intersects(enVue[j]->geometry())) << i << " over " << j;
        }
        EXPECT_EQ(surface, qint64(zone.width()) * zone.height());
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
            if (c.mosaique != 0)
                Pave();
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

// Window > Vertical tile with the spectrum's time graph shown: the time graph's analysis frame
// is drawn at once where the graph now puts the interval's ends.
TEST_F(DispositionsProgramme, TheTimeGraphsIntervalFollowsATile)
{
    OuvreSignal(Signal());
    Commande("FourierBtn")->trigger();
    ASSERT_NE(FGrapheFFT, nullptr);
    Dans<QAction>(FGrapheFFT, "TempsBtn")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return Trace(BoiteTemps()); }, 5000));
    const Tpage& page = *tabPages[pageCourante];
    const auto colonne = [&page](int ligne) {
        return FGrapheFFT->GrapheTemps->WindowX(page.ValeurVar[0][static_cast<std::size_t>(ligne)]);
    };
    ASSERT_EQ(FGrapheFFT->XdebutInt, colonne(page.debutFFT));
    Commande("WindowMosaiqueVert")->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return FGrapheFFT->GrapheTemps->bitmapTav->size() == BoiteTemps()->size(); }, 5000));
    EXPECT_EQ(FGrapheFFT->XdebutInt, colonne(page.debutFFT));
    EXPECT_EQ(FGrapheFFT->XfinInt, colonne(std::min(page.finFFT + 1, page.nmes() - 1)));
}

// The spectrum's interval shortened by dragging its end on the time graph, its start left on the
// first row: saved, reopened and saved again, the document keeps it and the two files are the same.
TEST_F(DispositionsProgramme, AnIntervalEndingBeforeTheLastRowIsSavedAndReadBack)
{
    OuvreSignal(Signal());
    Commande("FourierBtn")->trigger();
    ASSERT_NE(FGrapheFFT, nullptr);
    Dans<QAction>(FGrapheFFT, "TempsBtn")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return Trace(BoiteTemps()); }, 5000));
    QWidget* boite = BoiteTemps();
    const auto souris = [boite](QEvent::Type type, int x, Qt::MouseButton bouton, Qt::MouseButtons boutons) {
        const QPointF p(x, boite->height() / 2);
        QMouseEvent e(type, p, boite->mapToGlobal(p), bouton, boutons, Qt::NoModifier);
        QApplication::sendEvent(boite, &e);
    };
    const int depart = FGrapheFFT->XfinInt;
    souris(QEvent::MouseButtonPress, depart, Qt::LeftButton, Qt::LeftButton);
    for (int x = depart - 5; x >= depart - boite->width() / 3; x -= 5)
        souris(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
    souris(QEvent::MouseButtonRelease, depart - boite->width() / 3, Qt::LeftButton, Qt::NoButton);
    const Tpage& page = *tabPages[1];
    ASSERT_EQ(page.debutFFT, 0);
    ASSERT_LT(page.finFFT, page.nmes() - 9);
    const int fin = page.finFFT;

    const QString premier = Chemin("premier.tw3");
    EnregistreSous(premier);
    Redemarre();
    OuvreSignal(premier);
    EXPECT_EQ(tabPages[1]->debutFFT, 0);
    EXPECT_EQ(tabPages[1]->finFFT, fin);
    const QString second = Chemin("second.tw3");
    EnregistreSous(second);
    EXPECT_EQ(Octets(premier), Octets(second));
}

// Every window of a document made from a video: the video window, the quantities, the variables
// graph and the parameter graph with their fit panels open, the spectrum and the statistics.
// Tiled side by side and one under the other in a frame 1100 pixels wide (short and taller) and
// 1600 pixels wide, then closed one by one, and lastly maximised: the windows left are tiled again
// over the whole area, each graph and the video's picture keep at least tailleTraceMinimale inside
// their window, and every control of the windows' panels, on each tab of the quantities window,
// shows whole, at its least size, over no other.
class DispositionsVideo : public DispositionsProgramme {
protected:
    void SetUp() override
    {
        CorrectionRS = &store_;
        DispositionsProgramme::SetUp();
        ASSERT_TRUE(QDir().mkpath(repertoireTemp));
    }
    void TearDown() override
    {
        DispositionsProgramme::TearDown();
        CorrectionRS = nullptr;
        modeAcquisition = acqClavier;
    }
    // Eight pictures of a dot moving across.
    QStringList Images() const
    {
        QStringList fichiers;
        for (int i = 0; i < 8; ++i) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setBrush(Qt::black);
            p.drawEllipse(QPoint(20 + 15 * i, 60), 3, 3);
            p.end();
            fichiers << Chemin(QStringLiteral("v%1.png").arg(i));
            EXPECT_TRUE(image.save(fichiers.last()));
        }
        return fichiers;
    }
    // The graphs of a window as the user sees them: each of its boxes inside the window's own
    // area (the part of it not cut off by the window's edge).
    static void GraphesVisibles(QMdiSubWindow* sousFenetre, const QStringList& boites)
    {
        const QRect contenu = sousFenetre->contentsRect();
        for (const QString& nom : boites) {
            SCOPED_TRACE(nom.toStdString());
            auto* boite = sousFenetre->widget()->findChild<QWidget*>(nom);
            ASSERT_NE(boite, nullptr);
            const QRect place(boite->mapTo(sousFenetre, QPoint()), boite->size());
            const QRect vue = place.intersected(contenu);
            EXPECT_GE(vue.width(), tailleTraceMinimale.width()) << place.x() << "+" << place.width();
            EXPECT_GE(vue.height(), tailleTraceMinimale.height()) << place.y() << "+" << place.height();
        }
    }

    // What a user works with in a panel: a control drawn whole is usable, one cut by an edge or
    // squeezed under the least size it needs is not. A table or a text box is one control (its
    // content scrolls), and so is a toolbar (it hides into its extension what has no room); the
    // content of a panel that scrolls is checked whole within that content.
    static bool Controle(const QWidget* w)
    {
        return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QLabel*>(w) ||
               qobject_cast<const QToolBar*>(w) || qobject_cast<const QTabBar*>(w) ||
               (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
    }
    struct ControleVu {
        QWidget* controle;
        QWidget* racine; // the window, or the content of the scrolling panel that holds it
        QRect place;     // in the root
    };
    static void Controles(QWidget* parent, QWidget* racine, std::vector<ControleVu>& controles)
    {
        for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible() || w->isWindow())
                continue;
            if (Controle(w)) {
                controles.push_back({w, racine, QRect(w->mapTo(racine, QPoint()), w->size())});
            } else if (auto* defile = qobject_cast<QScrollArea*>(w); defile != nullptr && defile->widget()) {
                controles.push_back({w, racine, QRect(w->mapTo(racine, QPoint()), w->size())});
                Controles(defile->widget(), defile->widget(), controles);
            } else {
                Controles(w, racine, controles);
            }
        }
    }
    // The least size a layout leaves a control, as Qt's layouts reckon it.
    static QSize Minimum(const QWidget* w)
    {
        const QSizePolicy politique = w->sizePolicy();
        const auto cote = [](int fixe, QSizePolicy::Policy p, int indice, int minimum) {
            if (fixe > 0)
                return fixe;
            if (p == QSizePolicy::Ignored)
                return 0;
            return (p & QSizePolicy::ShrinkFlag) ? minimum : indice;
        };
        const QSize indice = w->sizeHint();
        const QSize minimum = w->minimumSizeHint();
        return {cote(w->minimumWidth(), politique.horizontalPolicy(), indice.width(), minimum.width()),
                cote(w->minimumHeight(), politique.verticalPolicy(), indice.height(), minimum.height())};
    }
    // The tabs of a bar that show, each whole: neither cut by the bar's edge nor under its scroll
    // buttons.
    static void OngletsEntiers(const QTabBar* barre)
    {
        QRegion libre(barre->rect());
        for (const QAbstractButton* b : barre->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (b->isVisible())
                libre -= b->geometry();
        for (int i = 0; i < barre->count(); ++i) {
            const QRect onglet = barre->tabRect(i);
            if (barre->isTabVisible(i) && libre.intersects(onglet)) {
                EXPECT_TRUE(libre.intersected(onglet) == QRegion(onglet))
                    << barre->tabText(i).toStdString() << " cut or under a scroll button";
            }
        }
    }
    // The columns of a table each as wide as their widest cell and their title: a value cut to
    // "0.…" cannot be read; a narrow table scrolls instead.
    static void ColonnesEntieres(const QTableView* table)
    {
        const QHeaderView* entete = table->horizontalHeader();
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            if (table->isColumnHidden(c))
                continue;
            const int besoin = std::max(static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(c), entete->isHidden() ? 0 : entete->sectionSizeHint(c));
            EXPECT_GE(entete->sectionSize(c), besoin) << "column " << c << " of " << table->objectName().toStdString() << " cut";
        }
    }
    // Each control of the panels of a window whole, at least its least size, and none over another.
    // A panel that is a control is checked alone, and a panel of tabs on each of its tabs.
    static void ControlesEntiers(QMdiSubWindow* sousFenetre, const QStringList& panneaux)
    {
        for (const QString& nom : panneaux) {
            SCOPED_TRACE(nom.toStdString());
            auto* panneau = sousFenetre->widget()->findChild<QWidget*>(nom);
            ASSERT_NE(panneau, nullptr);
            if (!panneau->isVisible())
                continue;
            // A text to read shows whole, with no line left under a scroll bar.
            if (auto* texte = qobject_cast<QPlainTextEdit*>(panneau); texte != nullptr && texte->isReadOnly()) {
                EXPECT_EQ(texte->verticalScrollBar()->maximum(), 0) << "text cut";
            }
            auto* onglets = qobject_cast<QTabWidget*>(panneau);
            if (onglets == nullptr) {
                ControlesDuPanneau(sousFenetre, panneau);
                continue;
            }
            // Tabs shown on a strip of their own are checked with their strip, which shows the
            // same tabs.
            QWidget* vu = panneau;
            if (QWidget* ensemble = panneau->parentWidget(); ensemble->objectName() == nom + "Ensemble") {
                vu = ensemble;
                auto* barre = ensemble->findChild<QTabBar*>(nom + "Onglets");
                ASSERT_NE(barre, nullptr);
                for (int i = 0; i < onglets->count(); ++i)
                    EXPECT_EQ(barre->isTabVisible(i), onglets->isTabVisible(i)) << onglets->tabText(i).toStdString();
            }
            const int courant = onglets->currentIndex();
            for (int i = 0; i < onglets->count(); ++i) {
                if (!onglets->isTabVisible(i))
                    continue;
                SCOPED_TRACE(onglets->tabText(i).toStdString());
                onglets->setCurrentIndex(i);
                QCoreApplication::sendPostedEvents();
                ControlesDuPanneau(sousFenetre, vu);
            }
            onglets->setCurrentIndex(courant);
            QCoreApplication::sendPostedEvents();
        }
    }
    static void ControlesDuPanneau(QMdiSubWindow* sousFenetre, QWidget* panneau)
    {
        std::vector<ControleVu> controles;
        if (Controle(panneau))
            controles.push_back({panneau, sousFenetre, QRect(panneau->mapTo(sousFenetre, QPoint()), panneau->size())});
        else
            Controles(panneau, sousFenetre, controles);
        for (std::size_t i = 0; i < controles.size(); ++i) {
            const ControleVu& c = controles[i];
            SCOPED_TRACE(c.controle->objectName().toStdString());
            // Inside every widget that holds it, up to its root.
            QRect vue = c.place;
            if (c.racine == sousFenetre)
                vue &= sousFenetre->contentsRect();
            for (QWidget* p = c.controle->parentWidget(); p != c.racine; p = p->parentWidget())
                vue &= QRect(p->mapTo(c.racine, QPoint()), p->size());
            EXPECT_TRUE(vue == c.place) << "cut to " << vue.width() << "x" << vue.height() << " of "
                                        << c.place.width() << "x" << c.place.height();
            const QSize minimum = Minimum(c.controle);
            EXPECT_GE(c.controle->width(), minimum.width()) << "squeezed";
            EXPECT_GE(c.controle->height(), minimum.height()) << "squeezed";
            if (const auto* barre = qobject_cast<const QTabBar*>(c.controle))
                OngletsEntiers(barre);
            if (const auto* table = qobject_cast<const QTableView*>(c.controle))
                ColonnesEntieres(table);
            for (std::size_t j = 0; j < i; ++j) {
                if (controles[j].racine == c.racine) {
                    EXPECT_FALSE(c.place.intersects(controles[j].place))
                        << "over " << controles[j].controle->objectName().toStdString();
                }
            }
        }
    }

    TCorrectionRS store_;
};

TEST_F(DispositionsVideo, EveryGraphKeepsItsRoomInEveryTile)
{
    Commande("VideoItem")->trigger();
    TffmpegForm* video = ffmpegForm;
    ASSERT_NE(video, nullptr);
    video->OuvreChoix(Images(), 2);
    Dans<QAbstractButton>(video, "MesureBtn")->click();
    for (int i = 0; i < 5; ++i) {
        const QPointF p = QPointF(20 + 15 * i, 60) * double(video->zoomBmp);
        video->PaintBoxMouseDown(p, Qt::LeftButton);
        video->PaintBoxMouseUp(p, Qt::LeftButton);
    }
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            Commande("AcquisitionItem")->trigger();
        Clique(Dans<QAbstractButton>(video, "TavinexoBtn"));
    }
    ASSERT_EQ(NbrePages, 3);
    FgrapheVariab->AffichePanelModele(true);
    Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=a*t+b"));
    Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[pageCourante]->ModeleCalcule);

    const auto ouvreFenetres = [this] {
        for (const char* bouton : {"FourierBtn", "StatistiqueBtn", "GrapheConstBtn"}) {
            ASSERT_TRUE(Commande(bouton)->isVisible() && Commande(bouton)->isEnabled()) << bouton;
            Commande(bouton)->trigger();
        }
        auto* parametres = dynamic_cast<TfgrapheParam*>(cadre->Fenetre(TfenetreCadre::grapheParam));
        ASSERT_NE(parametres, nullptr);
        parametres->AffichePanelModele(true);
    };
    // The windows closed one by one, with the graph boxes each shows and its panels.
    const std::vector<std::tuple<std::function<QWidget*()>, QStringList, QStringList>> fenetres = {
        {[] { return ffmpegForm; }, {"PanelVideo"}, {"PanelReglages", "ToolBar"}},
        {[this] { return cadre->Fenetre(TfenetreCadre::grandeurs); }, {}, {"Feuillets"}},
        {[] { return FGrapheFFT; }, {"PaintBoxFrequence"}, {"PanelSaisieFFT", "OptionsSonagramme"}},
        {[this] { return cadre->Fenetre(TfenetreCadre::statistique); }, {"PaintBoxStat"}, {"PanelValeurs", "MemoVocabulaire"}},
        {[this] { return cadre->Fenetre(TfenetreCadre::grapheParam); }, {"PaintBox"}, {"PanelModele"}},
        {[] { return FgrapheVariab; }, {"PaintBox1"}, {"PanelModele"}}};
    // The main window's size when it first opens, then larger frames.
    for (const QSize taille : {QSize(1024, 700), QSize(1100, 700), QSize(1100, 800), QSize(1600, 900)}) {
        for (const char* disposition : {"WindowMosaiqueVert", "WindowMosaiqueHoriz"}) {
            SCOPED_TRACE(std::to_string(taille.width()) + " " + disposition);
            cadre->resize(taille);
            ouvreFenetres();
            Commande(disposition)->trigger();
            for (std::size_t ferme = 0; ferme < fenetres.size(); ++ferme) {
                SCOPED_TRACE(std::to_string(fenetres.size() - ferme) + " windows");
                // The layout after a close, then the windows' own layouts, as the event loop runs them.
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents();
                ASSERT_EQ(EnVue().size(), static_cast<qsizetype>(fenetres.size() - ferme));
                Pave();
                for (std::size_t i = ferme; i < fenetres.size(); ++i) {
                    GraphesVisibles(SousFenetre(std::get<0>(fenetres[i])()), std::get<1>(fenetres[i]));
                    ControlesEntiers(SousFenetre(std::get<0>(fenetres[i])()), std::get<2>(fenetres[i]));
                }
                if (ferme + 1 < fenetres.size()) {
                    SousFenetre(std::get<0>(fenetres[ferme])())->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            }
        }
    }

    // Maximised in the smallest frame, the windows show their panels whole too, and the bars of
    // buttons of the quantities keep their own height rather than sharing that of the table.
    cadre->resize(1024, 700);
    ouvreFenetres();
    Commande("GrandeursBtn")->trigger();
    Commande("WindowMaxi")->trigger();
    for (std::size_t i = 1; i < fenetres.size(); ++i) {
        QMdiSubWindow* f = SousFenetre(std::get<0>(fenetres[i])());
        ASSERT_NE(f, nullptr);
        cadre->ZoneClient()->setActiveSubWindow(f);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(f->isMaximized());
        GraphesVisibles(f, std::get<1>(fenetres[i]));
        ControlesEntiers(f, std::get<2>(fenetres[i]));
    }
    QWidget* grandeurs = cadre->Fenetre(TfenetreCadre::grandeurs);
    cadre->ZoneClient()->setActiveSubWindow(SousFenetre(grandeurs));
    auto* feuillets = Dans<QTabWidget>(grandeurs, "Feuillets");
    for (int onglet = 0; onglet < feuillets->count(); ++onglet) {
        feuillets->setCurrentIndex(onglet);
        QCoreApplication::sendPostedEvents();
        for (const char* nom : {"ToolBarParam", "ToolBarVariab", "ToolBarExpr"}) {
            const QWidget* barre = Dans<QWidget>(grandeurs, nom);
            if (barre->isVisible()) {
                EXPECT_EQ(barre->height(), barre->sizeHint().height()) << nom;
            }
        }
    }
}

} // namespace
