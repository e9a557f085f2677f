// Random sequences of user commands on the main frame, over a few documents of different kinds: a
// fitted document of three pages with a parameter-graph fit and spectrum peaks, a simulation, a
// keyboard document, a document made from a sound, a document of independent pages, a document
// fitted on its second page only over a quantity its graph does not show first, and an XML
// document animating hand-set parameters. The fixed cases alone also open a document whose
// expressions hold units, a logical and bare numbers, a one-page fit, a document marked UTF-8
// that holds a byte that is no UTF-8 (opened, Save writes what its sound original reads as), and
// the damaged native documents the fuzzer found (each may tell what its reading made of it).
// After every step:
//   1. a step that only looks, exports, prints, copies or is cancelled leaves what Save would
//      write (its digest, window places and sizes left out) and the modified flag as they were,
//      and asks nothing;
//   2. a step that changes what Save would write makes Exit, New and Open ask;
//   3. (at the end of each sequence) Save, reopen, Save gives the same bytes;
//   4. nothing crashed, no box is left open, and the graph draws no page the document lost.
//
// Each random sequence comes from its seed, printed on failure with the steps it took, so that
// it replays: TAV_SEQUENCES=first:count chooses the seeds (scripts/sequences-commandes runs them
// for as long as asked).
//
// Adding a fixed case: a sequence that failed (or a fault met by hand) goes into `casFixes` below
// as a line {document, "step step ..."}, with the names of the steps as the failure printed them
// (the names are those of the table `etapes`). A fault that needs a step the table does not have
// gets a new step there: a name, whether it only looks (regard) or may change the document
// (edition), the documents it applies to, and the member that drives the program's own road
// (menu command, button, key, the dialog answered).
#include "../graphwin/programme_modele_essai.h"
#include "../io/lecture_exports.h"
#include "grille_test.h"

#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg.h"
#include "acquisition/WavMain.h"
#include "analysis/graphfft.h"
#include "analysis/graphpar.h"
#include "fit/optionmodele.h"
#include "fit/sauveparam.h"
#include "graph/courbe.h"
#include "graphwin/animparamdlg.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/reticuledata.h"
#include "graphwin/savepositiondlg.h"
#include "io/formdde.h"
#include "io/latexdlg.h"
#include "io/printdlg.h"
#include "io/selColonne.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_empreinte.h"
#include "io/tw3_fenetres.h"
#include "io/txml.h"
#include "platform/impression.h"
#include "platform/instance.h"
#include "shell/modif.h"
#include "shell/newvar.h"
#include "shell/selpage.h"
#include "shell/supprdlg.h"
#include "shell/valeurs_grille.h"
#include "shell/valeurs.h"
#include "util/fft.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <tuple>

namespace {

enum class Tdocument {
    ajuste,
    simulation,
    clavier,
    son,
    independantes,
    video,
    page2,
    animation,
    unites,
    unepage,
    utf8,
    abime1,
    abime2,
    abime3,
    abime4,
    nombre
};
const char* const nomsDocuments[] = {"fitted", "simulation", "keyboard",  "sound",    "independent",
                                     "video",  "page2",      "animation", "units",    "onepage",
                                     "utf8",   "damaged1",   "damaged2",  "damaged3", "damaged4"};
// As a fixed case names them.
const char* const enumDocuments[] = {"ajuste", "simulation", "clavier",   "son",    "independantes",
                                     "video",  "page2",      "animation", "unites", "unepage",
                                     "utf8",   "abime1",     "abime2",    "abime3", "abime4"};
// Drawn in random sequences; a document whose fault is not mended yet is replayed only by the
// fixed cases and by the script with TAV_SEQUENCES_TOUTES=1. The documents from the units' on
// serve the fixed cases alone.
const bool documentsTires[] = {true,  true,  true,  true,  true,  true,  true, true,
                               false, false, false, false, false, false, false};
// Native documents damaged by the fuzzer that the reader accepts, as the fuzz target keeps them.
const char* const documentsAbimes[] = {"genres-changes-apres-page-1.tw3", "genres-changes-apres-page-2.tw3",
                                       "recurrence-sans-definition-1.tw3",
                                       "recurrence-sans-definition-2.tw3"};
// The documents saved as XML, the others natively.
bool DocumentXml(Tdocument d)
{
    return d == Tdocument::animation;
}
const QString filtreTw3 = QStringLiteral("Tavinexo (*.tw3)");
const QString filtreXml = QStringLiteral("Tavinexo XML (*.txml)");

// A step only looks (its digest and flag must stay), or may change the document (then Exit asks
// exactly when the digest changed).
enum class Tgenre { regard, edition };

class SequencesCommandes;
using Taction = void (SequencesCommandes::*)(std::mt19937&);

struct Tetape {
    const char* nom;
    Tgenre genre;
    Taction action;
    // Drawn in random sequences; a step whose fault is not mended yet is replayed only by the
    // fixed cases and by the script with TAV_SEQUENCES_TOUTES=1.
    bool tiree = true;
};

class SequencesCommandes : public ProgrammeModele {
protected:
    void SetUp() override
    {
        ProgrammeModele::SetUp();
        // The video window's store of tracked points, as the program's start makes it.
        CorrectionRS = &correctionRS_;
        pdf_ = Chemin(QStringLiteral("impression.pdf"));
        fichierOracle = Chemin(QStringLiteral("oracle.txml"));
        DirigeImpressionVersPdf(pdf_);
        // A box nobody answers is closed after a while of the loop and counted: a step left it.
        veille_ = new QTimer;
        QObject::connect(veille_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) {
                toursModal_ = 0;
                return;
            }
            if (++toursModal_ < 400)
                return;
            toursModal_ = 0;
            QString texte = modal->windowTitle();
            if (auto* boite = qobject_cast<QMessageBox*>(modal))
                texte += QStringLiteral(": ") + boite->text();
            boitesLaissees_ << texte;
            if (auto* dialogue = qobject_cast<QDialog*>(modal))
                dialogue->reject();
            else
                modal->close();
        });
        veille_->start(5);
    }
    void TearDown() override
    {
        delete veille_;
        DirigeImpressionVersPdf({});
        ModelePagesIndependantes = false;
        ProgrammeModele::TearDown();
        CorrectionRS = nullptr;
        fichierOracle.clear();
    }

    static const std::vector<Tetape>& Etapes();

    // ---- The documents, each made once per test through the program's own roads

    QString Document(Tdocument d)
    {
        auto& nom = documents_[d];
        if (nom.isEmpty()) {
            Redemarre();
            nom = Chemin(
                QStringLiteral("%1.%2").arg(QString::fromLatin1(nomsDocuments[int(d)]),
                                            DocumentXml(d) ? QStringLiteral("txml") : QStringLiteral("tw3")));
            // The documents that are files of their own, not saved by the program as it holds them.
            if (d == Tdocument::utf8) {
                FaitUtf8(nom);
                return nom;
            }
            if (d >= Tdocument::abime1 && d <= Tdocument::abime4) {
                const QString source =
                    QDir::cleanPath(QStringLiteral(TAV_FIXTURES_DIR "/../fuzz/reproducteurs/tw3/") +
                                    QString::fromLatin1(documentsAbimes[int(d) - int(Tdocument::abime1)]));
                EXPECT_TRUE(QFile::copy(source, nom)) << source.toStdString();
                return nom;
            }
            switch (d) {
            case Tdocument::ajuste:
                FaitAjuste();
                break;
            case Tdocument::simulation:
                FaitSimulation();
                break;
            case Tdocument::clavier:
                FaitClavier();
                break;
            case Tdocument::son:
                FaitSon();
                break;
            case Tdocument::independantes:
                FaitIndependantes();
                break;
            case Tdocument::video:
                FaitVideo();
                break;
            case Tdocument::page2:
                FaitPage2();
                break;
            case Tdocument::animation:
                FaitAnimation();
                break;
            case Tdocument::unites:
                FaitUnites();
                break;
            case Tdocument::unepage:
                Ouvre(Series(1));
                AttendDessin();
                TapeModele(QStringLiteral("y=a*t+b"));
                Ajuste();
                break;
            default:
                break;
            }
            EnregistreSous(nom, DocumentXml(d) ? filtreXml : filtreTw3);
            EXPECT_FALSE(modifDonnees) << nomsDocuments[int(d)];
        }
        return nom;
    }
    void FaitAjuste()
    {
        Ouvre(Series(3));
        AttendDessin();
        TapeModele(QStringLiteral("y=a*t+b"));
        Ajuste();
        AjusteAutresPages();
        Commande("GrapheConstBtn")->trigger();
        ASSERT_NE(fgrapheParam, nullptr);
        fgrapheParam->AffichePanelModele(true);
        Enfant<QTextEdit>(fgrapheParam, "MemoModele")->setPlainText(QStringLiteral("a=c*T+d"));
        Enfant<QAbstractButton>(fgrapheParam, "MajBtn")->click();
        Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
        Commande("FourierBtn")->trigger();
        ASSERT_NE(FGrapheFFT, nullptr);
        Enfant<QSpinBox>(FGrapheFFT, "NbreHarmAffSpin")->setValue(3);
        AttendDessin();
    }
    void FaitSimulation()
    {
        Commande("NewSimulationItem")->trigger();
        ASSERT_NE(FValeurs, nullptr);
        FValeurs->FixeLignesMemo({QStringLiteral("x=2*t+1"), QStringLiteral("'falling")});
        Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
        // Saved as the user sees it, its graph drawn.
        Commande("GrapheBtn")->trigger();
        AttendDessin();
    }
    void FaitClavier() { FaitMesures(acqClavier, QStringLiteral("clavier-lu.tw3")); }
    // A document whose pages were pointed on a video: its window is gone once it is reopened.
    void FaitVideo() { FaitMesures(acqVideo, QStringLiteral("video-lu.tw3")); }
    void FaitMesures(TmodeAcquisition mode, const QString& nom)
    {
        RazDocument();
        for (const char* n : {"x", "y"}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QStringLiteral("m"), QString(), Variable);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        EXPECT_TRUE(::NouvellePage());
        tabPages[1]->EcritNmes(3);
        for (int i = 0; i < 3; ++i) {
            tabPages[1]->ValeurVar[0][i] = i + 1;
            tabPages[1]->ValeurVar[1][i] = 10 * (i + 1);
        }
        modeAcquisition = mode;
        // A page pointed on a video names its clip, beside the document.
        if (mode == acqVideo)
            tabPages[1]->setNomFichierBitMap(QStringLiteral("clip.avi"));
        const QString lu = Chemin(nom);
        EXPECT_TRUE(EcritFichierTw3(lu));
        RazDocument();
        Ouvre(lu);
    }
    void FaitSon()
    {
        TvecteurSon son;
        son.freqAudio = 8000;
        son.FNbrePoints = 400;
        for (int i = 0; i < son.FNbrePoints; ++i)
            son.valeur.push_back(float(std::sin(i / 5.0) / 2));
        const QString wav = Chemin(QStringLiteral("son.wav"));
        ASSERT_TRUE(son.ecrit(wav, false, f16));
        cadre->LitFichier(wav, true, false);
        ASSERT_NE(WaveForm, nullptr);
        Enfant<QAbstractButton>(WaveForm, "TavinexoBtn")->click();
        ASSERT_EQ(NbrePages, 1);
    }
    // Two pages of t, d and v, the graph showing d and v against t, v = a·t + b fitted on page 2
    // alone (the question whether the graph should show the model's quantities answered No).
    void FaitPage2()
    {
        RazDocument();
        for (const char* n : {"t", "d", "v"}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QString(), QString(), Variable);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        for (int p = 1; p <= 2; ++p) {
            EXPECT_TRUE(::NouvellePage());
            Tpage& page = *tabPages[p];
            page.EcritNmes(10);
            for (int i = 0; i < 10; ++i) {
                page.ValeurVar[0][i] = 0.1 * i;
                page.ValeurVar[1][i] = p * 0.5 * (0.1 * i) * (0.1 * i);
                page.ValeurVar[2][i] = p * 0.1 * i + (i % 2 == 0 ? 0.01 : -0.01);
            }
        }
        const QString lu = Chemin(QStringLiteral("page2-lu.tw3"));
        EXPECT_TRUE(EcritFichierTw3(lu));
        RazDocument();
        Ouvre(lu);
        AttendDessin();
        VaALaPage(2);
        TapeModele(QStringLiteral("v=a*t+b"));
        Ajuste();
        utilisateur.questions.clear();
    }
    // Series() with y = a·exp(t/b) on page 2, a set by hand, and the constants animated on page 1
    // (the modelling panel closed).
    void FaitAnimation()
    {
        Ouvre(Series(3));
        AttendDessin();
        VaALaPage(2);
        TapeModele(QStringLiteral("y=a*exp(t/b)"));
        auto* a = Enfant<QLineEdit>(FgrapheVariab, "EditValeur1");
        a->setFocus();
        a->selectAll();
        QTest::keyClicks(a, QStringLiteral("1.5"));
        QTest::keyClick(a, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[2]->ModeleCalcule; }, 10000));
        AttendDessin();
        VaALaPage(1);
        Enfant<QAction>(FgrapheVariab, "ModeleBtn")->trigger();
        QuandModal<TAnimParamDlg>([](TAnimParamDlg* d) { d->accept(); });
        Enfant<QAction>(FgrapheVariab, "AnimationParam")->trigger();
        ASSERT_TRUE(Enfant<QAction>(FgrapheVariab, "AnimationParam")->isChecked());
        AttendDessin();
        utilisateur.erreurs.clear();
    }
    // t in s, y in mm and a constant m, with expressions that hold a bare expression, a logical,
    // a constant with a unit and a quantity infinite on a row (v = y/t at t = 0): no model yet.
    void FaitUnites()
    {
        RazDocument();
        for (auto [n, unite, genre] :
             {std::tuple{"t", "s", Variable}, {"y", "mm", Variable}, {"m", "", Constante}}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QString::fromLatin1(unite), QString(), genre);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        EXPECT_TRUE(::NouvellePage());
        Tpage& page = *tabPages[1];
        page.EcritNmes(21);
        for (int i = 0; i < 21; ++i) {
            page.ValeurVar[0][i] = i;
            page.ValeurVar[1][i] = 2 * i + 1 + (i % 3 == 0 ? 0.3 : -0.15);
        }
        page.ValeurConst[IndexNom(QStringLiteral("m"))] = 0.5;
        const QString lu = Chemin(QStringLiteral("unites-lu.tw3"));
        EXPECT_TRUE(EcritFichierTw3(lu));
        RazDocument();
        Ouvre(lu);
        AttendDessin();
        FValeurs->FixeLignesMemo(
            {QStringLiteral("z=2*y"), QStringLiteral("3*4"), QStringLiteral("w = t AND y"),
             QStringLiteral("c0 = 9.81_m/s^2"), QStringLiteral("r=3*y"), QStringLiteral("big=y*t*1000"),
             QStringLiteral("small=y*t/1e6"), QStringLiteral("v=y/t"), QStringLiteral("P=m*c0")});
        Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
        AttendDessin();
    }
    // The keyboard document saved by the program with a comment in its expressions that only
    // UTF-8 writes (a Cyrillic name), so that the file is marked UTF-8; then the UTF-8 bytes of its
    // "é" replaced by the single byte, as an editor of single bytes types it into such a file.
    // Read, it is the document the program saved.
    void FaitUtf8(const QString& nom)
    {
        FaitClavier();
        FValeurs->FixeLignesMemo({QStringLiteral("'caf\u00e9 with \u0416\u0430\u043d\u043d\u0430")});
        Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
        const QString sain = Chemin(QStringLiteral("utf8-sain.tw3"));
        EnregistreSous(sain, filtreTw3);
        QByteArray octets = Octets(sain);
        ASSERT_TRUE(octets.startsWith("\xEF\xBB\xBF"));
        ASSERT_EQ(octets.count("\xC3\xA9"), 1);
        Ecrit(nom, octets.replace("\xC3\xA9", "\xE9"));
        // What Save writes of the file as the program saved it.
        Redemarre();
        Ouvre(sain);
        AttendDessin();
        lusAttendus_[Tdocument::utf8] = Releve().lignes;
    }
    void FaitIndependantes()
    {
        Ouvre(Series(2));
        AttendDessin();
        TapeModele(QStringLiteral("y=a*t+b"));
        Enfant<QAction>(FgrapheVariab, "ModelePagesIndependantesMenu")->trigger();
        Ajuste();
        VaALaPage(2);
        TapeModele(QStringLiteral("y=k*t^2+d"));
        Ajuste();
        VaALaPage(1);
    }

    // ---- The oracle

    struct Etat {
        std::optional<TempreinteDocument> empreinte;
        // The lines a save would write (the long sections of rows aside), to show what changed.
        QByteArray lignes;
        bool modifie = false;
        // Text typed in the expressions and not applied yet, and the lines a save would write.
        bool enAttente = false;
        // Of that, the part leaving the expressions applies (a row typed out of order waits on).
        bool expressions = false;
        // A row typed out of order that waits for its place: leaving the row, the table's sheet,
        // the window or the page puts it there, as a save does.
        bool ligne = false;
        QStringList memo;
        // What Save writes, as the test writes it itself: the native lines (layout aside), or,
        // for a document whose file is XML, the XML bytes (the time of writing aside).
        QByteArray ecrits;
    };
    // The scratch file the test writes an XML document's Save to.
    static inline QString fichierOracle;
    // The time of writing aside, and the data crosshairs, which a look moves and which the
    // native form keeps as layout too.
    static QByteArray SansDate(const QByteArray& xml)
    {
        return QString::fromUtf8(xml)
            .remove(QRegularExpression(QStringLiteral("<Date>[^<]*</Date>")))
            .remove(QRegularExpression(QStringLiteral("\\s*<CurseursDonnees>.*</CurseursDonnees>"),
                                       QRegularExpression::DotMatchesEverythingOption))
            .toUtf8();
    }
    static Etat Releve()
    {
        Etat etat;
        // Text typed and not applied yet is a change as much as the flag: the window applies it
        // when the user leaves it (a look at another window), and the flag then says so.
        etat.enAttente = FValeurs != nullptr && FValeurs->SaisieEnAttente();
        etat.expressions = FValeurs != nullptr && FValeurs->ExpressionsEnAttente();
        for (int p = 1; p <= NbrePages; ++p)
            etat.ligne = etat.ligne || (tabPages[p] && tabPages[p]->TriEnAttente());
        etat.modifie = modifDonnees || etat.enAttente;
        if (FValeurs != nullptr)
            etat.memo = FValeurs->LignesMemoEcrites();
        if (pageCourante <= 0)
            return etat;
        etat.empreinte = EmpreinteDocument();
        const QString natif = fichierOracle.isEmpty() ? QStringLiteral("sequence.tw3")
                                                      : QString(fichierOracle).replace(QStringLiteral(".txml"), QStringLiteral(".tw3"));
        if (const auto instantane = InstantaneTw3(natif)) {
            etat.lignes = SansDisposition(instantane->octets);
            // The whole file, its rows with it, as Save would write it.
            if (!fichierOracle.isEmpty()) {
                QFile::remove(natif);
                etat.ecrits = EcritInstantaneTw3(*instantane) ? SansDisposition(Octets(natif))
                                                              : QByteArray("the document could not be written");
            }
        }
        if (NomFichierData.endsWith(QStringLiteral(".txml")) && !fichierOracle.isEmpty()) {
            QFile::remove(fichierOracle);
            try {
                EcritDocumentXML(fichierOracle);
                etat.ecrits = SansDate(Octets(fichierOracle));
            } catch (...) {
                etat.ecrits = "the XML document could not be written";
            }
        }
        return etat;
    }

    // The quantities, each with its kinds, and the rows of each page, as the document holds them.
    // The file keeps each kind's quantities in a list of their own, in their order: so are they
    // listed here.
    static QString Structure()
    {
        std::vector<std::pair<int, QString>> grandeurs;
        for (int g = 0; g < NbreGrandeurs; ++g) {
            const Tgrandeur& q = *tabGrandeurs[g];
            grandeurs.emplace_back(int(q.genreG), QStringLiteral("%1 %2 %3")
                                                      .arg(q.nom)
                                                      .arg(int(q.genreG))
                                                      .arg(q.fonct ? int(q.fonct->genreC) : -1));
        }
        std::stable_sort(grandeurs.begin(), grandeurs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList s;
        for (const auto& g : grandeurs)
            s << g.second;
        for (int p = 1; p <= NbrePages; ++p)
            s << QStringLiteral("page %1: %2 rows").arg(p).arg(tabPages[p] ? tabPages[p]->nmes() : -1);
        return s.join(u'\n');
    }

    // What the document holds, as a reader of its file must find it again: the quantities, the
    // values typed or measured, the constants of each page, the models and the fits with their
    // parameters, to 13 digits (the file keeps 15). Each number is first rounded as the file
    // keeps it, so that a value read back is not rounded twice across a last digit's half.
    static QString Contenu()
    {
        const auto nombre = [](double x) {
            return QString::number(QString::number(x, 'g', 15).toDouble(), 'g', 13);
        };
        QStringList s{Structure()};
        for (int g = 0; g < NbreGrandeurs; ++g) {
            const Tgrandeur& q = *tabGrandeurs[g];
            s << QStringLiteral("%1 [%2]").arg(q.nom, q.nomUnite());
            const bool experimentale = q.fonct && q.fonct->genreC == g_experimentale;
            for (int p = 1; p <= NbrePages && experimentale; ++p) {
                const Tpage& page = *tabPages[p];
                QStringList v;
                if (q.genreG == Variable)
                    for (int i = 0; i < page.nmes(); ++i)
                        v << nombre(page.ValeurVar[g][i]);
                else if (q.genreG == Constante)
                    v << nombre(page.ValeurConst[g]);
                s << QStringLiteral("  page %1: %2").arg(p).arg(v.join(u' '));
            }
        }
        s << QStringLiteral("model: ") + TexteModelisationEcrit().join(u'|')
          << QStringLiteral("global model: ") + VueDocument().LignesModeleGlb().join(u'|');
        // The parameters by name, in the order the file gives them (each page's own model may
        // name others).
        const int parametres = NbreParametresEcrits();
        const TordreParametres ordre = OrdreParametresEcrits(parametres);
        for (int p = 1; p <= NbrePages; ++p) {
            const Tpage& page = *tabPages[p];
            const bool ajustee = FgrapheVariab != nullptr && FgrapheVariab->PageAjusteeEcrite(p);
            QStringList v;
            for (int i = 1; i <= parametres && ajustee; ++i) {
                const int k = ordre[static_cast<std::size_t>(i)];
                const Tgrandeur* g = tabParametres[ParamNormal][k];
                v << (g ? g->nom : QString()) + u'=' + nombre(page.ValeurParam[ParamNormal][k]) + QStringLiteral("+-") +
                         nombre(page.incertParam[k]);
            }
            s << QStringLiteral("page %1 %2: %3 fit %4")
                     .arg(p)
                     .arg(page.Active ? QStringLiteral("active") : QStringLiteral("inactive"),
                          ModelePagesIndependantes ? page.TexteModeleP.join(u'|') : QString(),
                          ajustee ? v.join(u' ') : QStringLiteral("none"));
        }
        if (fgrapheParam != nullptr)
            if (const auto glb = fgrapheParam->AjustementGlbEcrit()) {
                QStringList v;
                for (int k = 1; k <= glb->n && k <= NbreMaxParam; ++k)
                    if (const Tgrandeur* g = tabParametres[ParamGlb][k])
                        v << g->nom + u'=' + nombre(g->valeurCourante) + QStringLiteral("+-") +
                                 nombre(glb->incert[static_cast<std::size_t>(k)]);
                s << QStringLiteral("global fit: ") + v.join(u' ');
            }
        return s.join(u'\n');
    }

    // The pages of the document's that graph 1 draws a curve of, when one is gone.
    static std::string PagesPerdues()
    {
        if (FgrapheVariab == nullptr || !FgrapheVariab->isVisible())
            return {};
        // As the screen shows it: the curves are made again when the graph is painted.
        FgrapheVariab->PaintBox(1)->repaint();
        std::string perdues;
        const TgrapheTav& G = *FgrapheVariab->Graphes[1];
        // A graph another window covers is not painted: its curves are made again once it shows,
        // which a change of its pages, axes or values waiting for it makes sure of.
        const TsetModifGraphe& attente = G.modif;
        if (FgrapheVariab->PaintBox(1)->visibleRegion().isEmpty() &&
            (attente.contient(gmXY) || attente.contient(gmValeurs) || attente.contient(gmModele) ||
             attente.contient(gmPage)))
            return {};
        for (int i = 0; i < G.courbes.Count(); ++i)
            if (G.courbes[i]->Page > NbrePages)
                perdues += " " + std::to_string(G.courbes[i]->Page);
        return perdues;
    }

    // One step run and checked; false once the sequence cannot go on.
    bool Pas(const Tetape& etape, std::mt19937& alea)
    {
        const Etat avant = Releve();
        const int erreurs = static_cast<int>(utilisateur.erreurs.size());
        const std::size_t questions = utilisateur.questions.size();
        (this->*etape.action)(alea);
        QCoreApplication::processEvents();
        if (etape.action != &SequencesCommandes::SupprimePage)
            avantSuppression_.reset();
        if (::testing::Test::HasFatalFailure())
            return false;
        const Etat apres = Releve();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box is left open";
        EXPECT_TRUE(boitesLaissees_.isEmpty())
            << "boxes nobody answered: " << boitesLaissees_.join(u'|').toStdString();
        boitesLaissees_.clear();
        EXPECT_EQ(PagesPerdues(), "") << "the graph draws pages the document no longer holds";
        if (etape.genre == Tgenre::regard) {
            for (std::size_t i = questions; i < utilisateur.questions.size(); ++i)
                ADD_FAILURE() << "a look asks: " << utilisateur.questions[i].texte.toStdString();
            if ((avant.enAttente && !apres.enAttente) || (avant.expressions && !apres.expressions) ||
                (avant.ligne && !apres.ligne)) {
                // Leaving the expressions applies what was typed there, as a save does before it
                // writes: the quantities the lines define come only then, which the digest taken
                // before could not hold, even while a row typed out of order still waits. The look
                // leaves the lines applied as they were typed.
                EXPECT_EQ(apres.memo.join(u'\n').toStdString(), avant.memo.join(u'\n').toStdString())
                    << "the typed expressions were not applied as typed";
            } else {
                EXPECT_TRUE(apres.empreinte == avant.empreinte)
                    << "what Save writes changed:\n"
                    << Differences(avant.lignes, apres.lignes).toStdString();
                EXPECT_TRUE(apres.ecrits == avant.ecrits)
                    << "what Save writes changed:\n"
                    << Differences(avant.ecrits, apres.ecrits).toStdString();
            }
            EXPECT_EQ(apres.modifie, avant.modifie) << "the modified flag changed";
        } else if (sauve_ && apres.empreinte) {
            // Exit asks exactly when what Save would write differs from what was last saved or
            // opened: bytes the test wrote itself, not the program's digest, which a save takes
            // again and so always agrees with.
            const bool change = apres.ecrits != ecritsSauves_;
            EXPECT_EQ(cadre->ChangementsNonSauves(), change)
                << (change ? "what Save writes changed, and Exit would not ask:\n"
                           : "Exit would ask for nothing")
                << Differences(ecritsSauves_, apres.ecrits).toStdString();
        }
        // What the user was told, when it helps to read a failure.
        for (std::size_t i = static_cast<std::size_t>(erreurs); i < utilisateur.erreurs.size(); ++i)
            messages_ << QStringLiteral("%1: %2").arg(QString::fromLatin1(etape.nom),
                                                      utilisateur.erreurs[i].texte);
        return true;
    }

    // Save, reopen, Save: the same bytes (window places and sizes aside), and nothing to ask after
    // either.
    void Aller_Retour()
    {
        if (pageCourante <= 0)
            return;
        // An XML document goes round as XML, its time of writing aside.
        const bool xml = NomFichierData.endsWith(QStringLiteral(".txml"));
        const QString extension = xml ? QStringLiteral(".txml") : QStringLiteral(".tw3");
        const QString filtre = xml ? filtreXml : filtreTw3;
        const QString un = Chemin(QStringLiteral("aller") + extension);
        const QString deux = Chemin(QStringLiteral("retour") + extension);
        QFile::remove(un);
        QFile::remove(deux);
        EnregistreSous(un, filtre);
        EXPECT_FALSE(cadre->ChangementsNonSauves()) << "saved, and Exit would ask";
        // Taken once saved: a save first applies what waits to be applied.
        const QString contenu = Contenu();
        const QByteArray aller = Octets(un);
        Redemarre();
        utilisateur.questions.clear();
        Ouvre(un);
        AttendDessin();
        const QString relu = Contenu();
        EXPECT_TRUE(relu == contenu) << "the document read back is not the one saved:\n"
                                     << Differences(contenu.toUtf8(), relu.toUtf8()).toStdString();
        EXPECT_FALSE(cadre->ChangementsNonSauves()) << "reopened, and Exit would ask";
        for (const auto& q : utilisateur.questions)
            ADD_FAILURE() << "reopened, and asks: " << q.texte.toStdString();
        EnregistreSous(deux, filtre);
        const QByteArray retour = Octets(deux);
        if (xml) {
            EXPECT_EQ(SansDate(retour).toStdString(), SansDate(aller).toStdString());
        } else {
            EXPECT_EQ(SansDisposition(retour), SansDisposition(aller))
                << Differences(aller, retour).toStdString();
        }
    }
    // The lines where two files differ, each after the head of its section.
    static QString Differences(const QByteArray& a, const QByteArray& b)
    {
        const QList<QByteArray> la = a.split('\n');
        const QList<QByteArray> lb = b.split('\n');
        QStringList d;
        QByteArray section;
        for (qsizetype i = 0; i < std::max(la.size(), lb.size()) && d.size() < 12; ++i) {
            const QByteArray ligne = la.value(i).trimmed();
            if (ligne.startsWith('&') || ligne.startsWith('\xA3'))
                section = ligne;
            if (la.value(i) != lb.value(i))
                d << QStringLiteral("%1 [%2]: %3 -> %4")
                         .arg(i)
                         .arg(QString::fromLatin1(section), QString::fromLatin1(ligne),
                              QString::fromLatin1(lb.value(i).trimmed()));
        }
        return d.join(u'\n');
    }
    static const Tetape* EtapeNommee(const QString& nom)
    {
        for (const Tetape& e : Etapes())
            if (nom == QLatin1String(e.nom))
                return &e;
        return nullptr;
    }

    // The document opened afresh, then the steps in turn, then the round trip.
    void Joue(Tdocument d, const std::vector<const Tetape*>& pas, unsigned graine)
    {
        // The document as it was made, in a file of its own: a save in an earlier sequence leaves
        // it as it was, so that a seed replays alone as it ran in its batch.
        const QString fait = Document(d);
        const QString nom = Chemin(QStringLiteral("ouvert-") + QFileInfo(fait).fileName());
        QFile::remove(nom);
        ASSERT_TRUE(QFile::copy(fait, nom));
        // A deletion the last sequence ended on is not this document's to undo.
        avantSuppression_.reset();
        Redemarre();
        utilisateur.questions.clear();
        const std::size_t erreurs = utilisateur.erreurs.size();
        Ouvre(nom);
        AttendDessin();
        // Each document made by the test is sound: reading it reports nothing, whatever was open
        // before. A damaged one may tell what the reader made of it.
        const bool abime = d >= Tdocument::abime1 && d <= Tdocument::abime4;
        for (std::size_t i = erreurs; i < utilisateur.erreurs.size() && !abime; ++i)
            ADD_FAILURE() << "opened, and tells: " << utilisateur.erreurs[i].texte.toStdString();
        const Etat ouvert = Releve();
        // A document read is saved as read.
        if (const auto lu = lusAttendus_.find(d); lu != lusAttendus_.end()) {
            EXPECT_TRUE(ouvert.lignes == lu->second) << "opened, and Save writes:\n"
                                                     << Differences(lu->second, ouvert.lignes).toStdString();
        }
        sauve_ = ouvert.empreinte;
        lignesSauvees_ = ouvert.lignes;
        ecritsSauves_ = ouvert.ecrits;
        ASSERT_FALSE(cadre->ChangementsNonSauves())
            << "opened, and Exit would ask: " << Differences(Octets(nom), ouvert.lignes).toStdString();
        for (const auto& q : utilisateur.questions)
            ADD_FAILURE() << "opened, and asks: " << q.texte.toStdString();
        std::mt19937 alea(graine);
        for (std::size_t i = 0; i < pas.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i + 1 << " (" << pas[i]->nom << ")");
            if (!Pas(*pas[i], alea))
                return;
        }
        Aller_Retour();
    }

    // The sequence of that seed: its document, then 4 to 10 steps drawn among those drawn.
    void Aleatoire(unsigned graine, bool toutes)
    {
        std::mt19937 alea(graine);
        auto d = Tdocument::nombre;
        // The documents added for fixed cases come after the first ones, and take the place of the
        // document drawn by a draw of their own, so that a seed that keeps its document keeps its
        // sequence.
        // The documents from the units' on serve the fixed cases alone: no draw takes them.
        const int premiers = toutes ? int(Tdocument::unites) : int(Tdocument::page2);
        while (d == Tdocument::nombre || !(documentsTires[int(d)] || toutes))
            d = static_cast<Tdocument>(std::uniform_int_distribution<int>(0, premiers - 1)(alea));
        if (!toutes) {
            std::mt19937 ajoute(graine);
            const auto e = static_cast<Tdocument>(
                std::uniform_int_distribution<int>(0, int(Tdocument::unites) - 1)(ajoute));
            if (int(e) >= premiers && documentsTires[int(e)])
                d = e;
        }
        std::vector<const Tetape*> tirables;
        for (const Tetape& e : Etapes())
            if (e.tiree || toutes)
                tirables.push_back(&e);
        std::vector<const Tetape*> pas(std::uniform_int_distribution<std::size_t>(4, 10)(alea));
        for (auto& p : pas)
            p = tirables[std::uniform_int_distribution<std::size_t>(0, tirables.size() - 1)(alea)];
        QStringList noms;
        for (const Tetape* p : pas)
            noms << QString::fromLatin1(p->nom);
        const std::string cas = QStringLiteral("{Tdocument::%1, \"%2\"}")
                                    .arg(QString::fromLatin1(enumDocuments[int(d)]), noms.join(u' '))
                                    .toStdString();
        SCOPED_TRACE(testing::Message() << "sequence seed " << graine << ": " << cas);
        // A crash names no failure: the last sequence begun is the one.
        std::cout << "SEQUENCE seed " << graine << " " << cas << std::endl;
        const bool avant = ::testing::Test::HasFailure();
        messages_.clear();
        Joue(d, pas, graine);
        if (!avant && ::testing::Test::HasFailure()) {
            std::cout << "FAILED SEQUENCE seed " << graine << " " << cas << "\n";
            if (!messages_.isEmpty())
                std::cout << "  boxes shown: " << messages_.join(QStringLiteral(" | ")).toStdString() << "\n";
        }
    }

    // ---- The steps (each as the user takes it)

    static int Entre(std::mt19937& alea, int a, int b)
    {
        return std::uniform_int_distribution<int>(a, b)(alea);
    }
    void Declenche(const char* nom)
    {
        QAction* commande = Commande(nom);
        if (commande && commande->isEnabled())
            commande->trigger();
    }

    void PageSuivante(std::mt19937&) { Declenche("PageSuivItem"); }
    void PagePrecedente(std::mt19937&) { Declenche("PagePrecItem"); }
    void FenetreGrandeurs(std::mt19937&) { Declenche("GrandeursBtn"); }
    void FenetreGraphe(std::mt19937&)
    {
        Declenche("GrapheBtn");
        AttendDessin();
    }
    void Dispositions(std::mt19937& alea)
    {
        const char* noms[] = {"WindowCascade", "WindowMosaiqueVert", "WindowMosaiqueHoriz", "WindowManuelle"};
        Declenche(noms[Entre(alea, 0, 3)]);
        QCoreApplication::processEvents();
        Declenche("WindowMaxi");
    }
    // File > Export LaTeX, the pages chosen one of the ways the dialog offers, saved or cancelled.
    void Latex(std::mt19937& alea)
    {
        const int choix = Entre(alea, 0, 4);
        Exporte(choix, Entre(alea, 0, 3) == 0);
    }
    // choix: 0 the pages as they are, else the page dialog's OK, OK for all, OK for current,
    // Cancel.
    void Exporte(int choix, bool annule)
    {
        if (!Commande("ExporterLatexItem")->isEnabled())
            return;
        const QString tex = Chemin(QStringLiteral("rapport.tex"));
        QFile::remove(tex);
        QuandModal<TLatexDlg>([=](TLatexDlg* d) {
            auto* choixPages = d->findChild<QRadioButton*>(QStringLiteral("ChoixPagesRB"));
            if (choix > 0 && choixPages && choixPages->isVisibleTo(d)) {
                choixPages->click();
                const char* bouton[] = {"", "OKBtn", "AllOKBtn", "OneOKBtn", "CancelBtn"};
                QuandModal<TSelectPageDlg>([b = bouton[choix]](TSelectPageDlg* s) {
                    s->findChild<QPushButton*>(QString::fromLatin1(b))->click();
                });
                d->findChild<QPushButton*>(QStringLiteral("PagesBtn"))->click();
            }
            if (annule) {
                d->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
                return;
            }
            RepondDialogue(tex);
            d->findChild<QPushButton*>(QStringLiteral("SaveBtn"))->click();
        });
        Commande("ExporterLatexItem")->trigger();
    }
    // One export by the program's own road, read back by a reader of its own and held to what
    // the screen shows: File › Export Python run by python3 (the current page's arrays), Save as
    // CSV or text with every column (Python's csv module: the rows of every page), or File ›
    // Export LaTeX with the fit results (each as the screen's results write it).
    void ExportePython(std::mt19937&) { ExporteEtRelit(0); }
    void ExporteCsv(std::mt19937&) { ExporteEtRelit(1); }
    void ExporteTexte(std::mt19937&) { ExporteEtRelit(2); }
    void ExporteResultatsLatex(std::mt19937&) { ExporteEtRelit(3); }
    void ExporteEtRelit(int route)
    {
        if (pageCourante <= 0)
            return;
        if (route == 0) {
            const QString py = Chemin(QStringLiteral("export.py"));
            QFile::remove(py);
            if (!Commande("ExporterPython")->isEnabled())
                return;
            RepondDialogue(py);
            Commande("ExporterPython")->trigger();
            PythonEgalALaPage(dossier.path(), py);
        } else if (route <= 2) {
            const bool csv = route == 1;
            // The text table takes the extension ".TXT".
            const QString nom = Chemin(csv ? QStringLiteral("table.csv") : QStringLiteral("table.TXT"));
            QFile::remove(nom);
            RepondDialogue(nom, csv ? QStringLiteral("CSV (*.csv)") : QStringLiteral("Tab-separated text (*.txt)"));
            QuandModal<TSelectColonneDlg>(
                [](TSelectColonneDlg* d) { d->findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click(); });
            Commande("FileSaveAsItem")->trigger();
            TableauEgalAuxPages(LitTableauExporte(dossier.path(), nom, csv));
        } else {
            if (!Commande("ExporterLatexItem")->isEnabled() || FgrapheVariab == nullptr)
                return;
            const QString tex = Chemin(QStringLiteral("resultats.tex"));
            QFile::remove(tex);
            QuandModal<TLatexDlg>([=](TLatexDlg* d) {
                if (auto* resultats = d->findChild<QCheckBox*>(QStringLiteral("ModeleVariabCB")))
                    resultats->setChecked(true);
                RepondDialogue(tex);
                d->findChild<QPushButton*>(QStringLiteral("SaveBtn"))->click();
            });
            Commande("ExporterLatexItem")->trigger();
            auto* memo = FgrapheVariab->findChild<QTextEdit*>(QStringLiteral("memoResultat"));
            if (memo != nullptr && memo->isVisible() && tabPages[pageCourante]->ModeleCalcule)
                ResultatsCommeALEcran(memo->toPlainText(), QString::fromUtf8(Octets(tex)));
        }
    }
    // File > Export LaTeX › Choice of pages › Pages…, page 2 left out, OK, then Cancel.
    void LatexChoixAnnule(std::mt19937&)
    {
        if (!Commande("ExporterLatexItem")->isEnabled() || NbrePages < 2)
            return;
        QuandModal<TLatexDlg>([](TLatexDlg* d) {
            auto* choixPages = d->findChild<QRadioButton*>(QStringLiteral("ChoixPagesRB"));
            if (choixPages && choixPages->isVisibleTo(d)) {
                choixPages->click();
                QuandModal<TSelectPageDlg>([](TSelectPageDlg* s) {
                    s->findChild<QListWidget*>(QStringLiteral("PageListBox"))
                        ->item(1)
                        ->setCheckState(Qt::Unchecked);
                    s->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
                });
                d->findChild<QPushButton*>(QStringLiteral("PagesBtn"))->click();
            }
            d->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        });
        Commande("ExporterLatexItem")->trigger();
    }
    // The spectrum window in front, painted.
    void Spectre(std::mt19937&)
    {
        // Opening the window would add it to the document: only one the document has is looked at.
        if (FGrapheFFT == nullptr)
            return;
        Declenche("FourierBtn");
        cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FGrapheFFT->parentWidget()));
        QCoreApplication::processEvents();
        FGrapheFFT->findChild<QWidget*>(QStringLiteral("PaintBoxFrequence"))->repaint();
    }
    // Pages › Select › OK for all: the pages superposed.
    void Superpose(std::mt19937&)
    {
        if (!Commande("PageSelectItem")->isEnabled())
            return;
        QuandModal<TSelectPageDlg>(
            [](TSelectPageDlg* s) { s->findChild<QPushButton*>(QStringLiteral("AllOKBtn"))->click(); });
        Commande("PageSelectItem")->trigger();
        AttendDessin();
    }
    // File › Open of a file that is no document: refused, the document stays.
    void OuvertureRefusee(std::mt19937&)
    {
        // A changed document would first ask to be saved: the refusal is what is looked at here.
        if (cadre->ChangementsNonSauves())
            return;
        const QString faux = Chemin(QStringLiteral("photo.png"));
        Ecrit(faux, QByteArray("\x89PNG\r\n\x1a\nrien", 12));
        const int erreurs = static_cast<int>(utilisateur.erreurs.size());
        Ouvre(faux);
        QCoreApplication::sendPostedEvents();
        EXPECT_GT(static_cast<int>(utilisateur.erreurs.size()), erreurs) << "the file was not refused";
        QCoreApplication::processEvents();
    }
    void Imprime(std::mt19937& alea)
    {
        if (!Commande("FilePrintItem")->isEnabled())
            return;
        const bool annule = Entre(alea, 0, 3) == 0;
        QuandModal<TPrintDlg>([annule](TPrintDlg* d) {
            d->findChild<QPushButton*>(QString::fromLatin1(annule ? "CancelBtn" : "PrintBtn"))->click();
        });
        Commande("FilePrintItem")->trigger();
    }
    void Copie(std::mt19937&) { Declenche("CopyItem"); }
    // Every dialog of the frame's menus that a command opens, cancelled.
    void DialoguesAnnules(std::mt19937& alea)
    {
        const char* noms[] = {"OptionsItem",        "PageSelectItem", "PageCopyItem",   "PageCalculerItem",
                              "EchantillonnerItem", "DistribuerItem", "PageGrouperItem"};
        const char* nom = noms[Entre(alea, 0, int(std::size(noms)) - 1)];
        QAction* commande = Commande(nom);
        if (!commande || !commande->isEnabled())
            return;
        QuandModal<QDialog>([](QDialog* d) { d->reject(); });
        commande->trigger();
        QCoreApplication::processEvents();
    }
    void Onglets(std::mt19937& alea)
    {
        if (FValeurs == nullptr)
            return;
        Declenche("GrandeursBtn");
        auto* feuillets = Enfant<QTabWidget>(FValeurs, "Feuillets");
        for (int fois = 0; fois < 3; ++fois) {
            const int i = Entre(alea, 0, feuillets->count() - 1);
            if (feuillets->isTabEnabled(i))
                feuillets->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
    }
    // An option of the quantities window changed, then changed back.
    void OptionAllerRetour(std::mt19937&)
    {
        if (FValeurs == nullptr)
            return;
        auto* delta = Enfant<QAbstractButton>(FValeurs, "DeltaBtn");
        if (!delta->isEnabled() || !delta->isVisibleTo(FValeurs))
            return;
        delta->click();
        QCoreApplication::processEvents();
        delta->click();
        QCoreApplication::processEvents();
    }
    void Annule(std::mt19937&)
    {
        // As the Edit menu opened shows it.
        Q_EMIT Enfant<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
        Declenche("RestaurerItem");
        QCoreApplication::processEvents();
        // Undo right after a deletion gives back what Save wrote before it.
        if (avantSuppression_) {
            const QByteArray apres = Releve().ecrits;
            EXPECT_TRUE(apres == *avantSuppression_) << "the deletion undone, what Save writes differs:\n"
                                                      << Differences(*avantSuppression_, apres).toStdString();
        }
    }
    // What Save wrote before the deletion the last step made, when nothing waited to be applied.
    void NoteAvantSuppression()
    {
        const Etat etat = Releve();
        if (!etat.enAttente && !etat.ligne)
            avantSuppression_ = etat.ecrits;
    }
    // A page, rows, or a quantity deleted, then Edit > Undo.
    void SupprimePagePuisAnnule(std::mt19937& alea)
    {
        if (NbrePages < 2)
            return;
        SupprimePage(alea);
        Annule(alea);
    }
    void SupprimeLignesPuisAnnule(std::mt19937& alea)
    {
        if (FValeurs == nullptr || pageCourante <= 0)
            return;
        Declenche("GrandeursBtn");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        QCoreApplication::processEvents();
        const int lignes = tabPages[pageCourante]->nmes();
        const QAbstractItemModel& modele = *grille->model();
        if (lignes < 2 || modele.columnCount() < 1 || !Enfant<QAbstractButton>(FValeurs, "DelLinesBtn")->isVisible())
            return;
        const int premiere = Entre(alea, 0, lignes - 2);
        grille->selectionModel()->select(QItemSelection(modele.index(premiere, 0), modele.index(premiere + 1, 0)),
                                         QItemSelectionModel::ClearAndSelect);
        NoteAvantSuppression();
        utilisateur.reponses.push_back(true);
        Enfant<QAbstractButton>(FValeurs, "DelLinesBtn")->click();
        utilisateur.reponses.clear();
        QCoreApplication::processEvents();
        EXPECT_EQ(tabPages[pageCourante]->nmes(), lignes - 2) << "two rows selected, and not deleted";
        Annule(alea);
    }
    void SupprimeGrandeurPuisAnnule(std::mt19937& alea)
    {
        if (FValeurs == nullptr || pageCourante <= 0 || NbreVariabExp < 2)
            return;
        Declenche("GrandeursBtn");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        QCoreApplication::processEvents();
        const QString nom = tabGrandeurs[indexVariabExp[Entre(alea, 0, NbreVariabExp - 1)]]->nom;
        NoteAvantSuppression();
        bool ouvert = false;
        QuandModal<TSuppressionDlg>([&](TSuppressionDlg* d) {
            ouvert = true;
            auto* liste = d->findChild<QListWidget*>(QStringLiteral("ListeVariableBox"));
            liste->setCurrentItem(liste->findItems(nom, Qt::MatchExactly).value(0));
            d->findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
            if (d->isVisible())
                d->reject();
        });
        Enfant<QAbstractButton>(FValeurs, "DeleteVarBtn")->click();
        QCoreApplication::processEvents();
        if (!ouvert || IndexNom(nom) != grandeurInconnue) {
            avantSuppression_.reset();
            return;
        }
        Annule(alea);
    }
    // A cell of the column shows that value (its row may have moved to keep the rows sorted).
    static bool DansLaColonne(QTableView* grille, int colonne, double valeur)
    {
        QCoreApplication::processEvents();
        const QAbstractItemModel& m = *grille->model();
        for (int l = 0; l < m.rowCount(); ++l) {
            bool nombre = false;
            if (m.index(l, colonne).data().toString().toDouble(&nombre) == valeur && nombre)
                return true;
        }
        return false;
    }
    // A value typed into a cell of the table of values.
    void TapeValeur(std::mt19937& alea) { TapeValeurPuisRetour(alea, false); }
    // The same, then the text the cell's editor first held typed over it: the document is back.
    void TapeValeurRetour(std::mt19937& alea) { TapeValeurPuisRetour(alea, true); }
    void TapeValeurPuisRetour(std::mt19937& alea, bool retour)
    {
        if (FValeurs == nullptr || pageCourante <= 0)
            return;
        Declenche("GrandeursBtn");
        auto* feuillets = Enfant<QTabWidget>(FValeurs, "Feuillets");
        feuillets->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        QCoreApplication::processEvents();
        const int lignes = grille->model()->rowCount();
        const int colonnes = grille->model()->columnCount();
        if (lignes < 1 || colonnes < 2)
            return;
        const int nombre = Entre(alea, 1, 99);
        const QString valeur = QString::number(nombre);
        const int ligne = Entre(alea, 0, std::min(lignes, 4) - 1);
        // One value in three goes to the first column, the sort variable's, where it may put its
        // row out of order; the choice takes nothing more from the draws.
        const int colonne = nombre % 3 == 0 ? 0 : 1;
        QString avant;
        const bool modifiable =
            grille->model()->flags(grille->model()->index(ligne, colonne)).testFlag(Qt::ItemIsEditable);
        const bool tape = TapeCellule(grille, ligne, colonne, [&](QWidget* e) {
            if (auto* champ = qobject_cast<QLineEdit*>(e))
                avant = champ->text();
            QTest::keyClicks(e, valeur);
        });
        if (modifiable && tape && !retour)
            EXPECT_TRUE(DansLaColonne(grille, colonne, nombre)) << "the value typed, " << nombre << ", is in no cell of its column";
        if (retour)
            TapeCellule(grille, ligne, colonne, [&avant](QWidget* e) {
                if (auto* champ = qobject_cast<QLineEdit*>(e))
                    champ->selectAll();
                QTest::keyClicks(e, avant);
            });
    }
    // Edit > Paste into the table of values from a cell drawn: of cells of the table copied by
    // Edit > Copy, or of a few values the step puts on the clipboard.
    void Colle(std::mt19937& alea)
    {
        if (FValeurs == nullptr || pageCourante <= 0)
            return;
        Declenche("GrandeursBtn");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        QCoreApplication::processEvents();
        const QAbstractItemModel& modele = *grille->model();
        const int lignes = modele.rowCount();
        const int colonnes = modele.columnCount();
        if (lignes < 1 || colonnes < 1 || !grille->isVisible())
            return;
        // Edit > Paste goes to the grid that has the keys.
        cadre->activateWindow();
        if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(FValeurs->parentWidget()))
            cadre->ZoneClient()->setActiveSubWindow(sousFenetre);
        grille->setFocus();
        if (!QTest::qWaitFor([grille] { return QApplication::focusWidget() == grille; }, 2000))
            return;
        auto* menu = Enfant<QMenu>(cadre.get(), "MenuEdition");
        if (Entre(alea, 0, 1) == 0) {
            const int ligne = Entre(alea, 0, lignes - 1);
            const int colonne = Entre(alea, 0, colonnes - 1);
            const QModelIndex coin = modele.index(std::min(lignes - 1, ligne + Entre(alea, 0, 2)),
                                                  std::min(colonnes - 1, colonne + Entre(alea, 0, 1)));
            grille->setCurrentIndex(modele.index(ligne, colonne));
            grille->selectionModel()->select(QItemSelection(modele.index(ligne, colonne), coin),
                                             QItemSelectionModel::ClearAndSelect);
            Q_EMIT menu->aboutToShow();
            Declenche("CopyItem");
        } else {
            QGuiApplication::clipboard()->setText(QStringLiteral("%1\t%2\n%3\n")
                                                      .arg(Entre(alea, 1, 99))
                                                      .arg(Entre(alea, 1, 99))
                                                      .arg(Entre(alea, 1, 99)));
        }
        // Pasted from a cell that takes typing when the table has one, as the user would: among
        // the first rows and the last (the entry row of a keyboard document).
        std::vector<QModelIndex> cibles;
        for (int l = 0; l < lignes; l = l + 1 < std::min(lignes, 8) ? l + 1 : std::max(l + 1, lignes - 1))
            for (int c = 0; c < colonnes; ++c)
                if (modele.flags(modele.index(l, c)).testFlag(Qt::ItemIsEditable))
                    cibles.push_back(modele.index(l, c));
        const QModelIndex cible = cibles.empty()
                                      ? modele.index(Entre(alea, 0, lignes - 1), Entre(alea, 0, colonnes - 1))
                                      : cibles[static_cast<std::size_t>(
                                            Entre(alea, 0, static_cast<int>(cibles.size()) - 1))];
        grille->setCurrentIndex(cible);
        const int rangees = tabPages[pageCourante]->nmes();
        const QString premiere = QGuiApplication::clipboard()->text().split(u'\n').value(0).split(u'\t').value(0);
        bool numerique = false;
        const double valeur = premiere.toDouble(&numerique);
        Q_EMIT menu->aboutToShow();
        Declenche("PasteItem");
        // A paste adds its rows or writes over those there: it takes none away, and its first
        // value is in the column it was pasted into.
        EXPECT_GE(tabPages[pageCourante]->nmes(), rangees) << "a paste took rows away";
        if (numerique && modele.flags(cible).testFlag(Qt::ItemIsEditable))
            EXPECT_TRUE(DansLaColonne(grille, cible.column(), valeur))
                << "the value pasted, " << valeur << ", is in no cell of its column";
    }
    // A line of the expressions added, a formula or a comment, then Update.
    void EditeMemo(std::mt19937& alea)
    {
        if (AjouteLigneMemo(alea))
            Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    }
    // The same line typed, not yet compiled.
    void TexteMemo(std::mt19937& alea) { AjouteLigneMemo(alea); }
    // A line added, then one that does not compile, then Update: the lines are saved all the same.
    void MemoFautif(std::mt19937& alea)
    {
        if (!AjouteLigneMemo(alea))
            return;
        auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("=("));
        Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    }
    // New > Simulation, a name typed for its control variable (once with Tab, once left as
    // typed), then File > Open of the document again, the simulation given up, and the field
    // left: the names belonged to the simulation alone.
    void NomControle(std::mt19937&)
    {
        if (NomFichierData.isEmpty() || cadre->ChangementsNonSauves() ||
            !Commande("NewSimulationItem")->isEnabled())
            return;
        const QString fichier = NomFichierData;
        const Etat avant = Releve();
        const QString structure = Structure();
        Commande("NewSimulationItem")->trigger();
        ASSERT_NE(FValeurs, nullptr);
        QCoreApplication::processEvents();
        auto* nom = Enfant<QLineEdit>(FValeurs, "NomEdit");
        ASSERT_TRUE(nom->isVisible());
        for (const char* texte : {"u", "w"}) {
            nom->setFocus();
            nom->selectAll();
            QTest::keyClicks(nom, QString::fromLatin1(texte));
            if (texte[0] == 'u')
                QTest::keyClick(nom, Qt::Key_Tab);
        }
        // The simulation is given up unsaved.
        QTimer non;
        QObject::connect(&non, &QTimer::timeout, [] {
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (boite->isVisible() && boite->text().startsWith(QStringLiteral("Save the")))
                    boite->button(QMessageBox::No)->click();
        });
        non.start(5);
        Ouvre(fichier);
        non.stop();
        ASSERT_EQ(NomFichierData, fichier);
        QFocusEvent sortie(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(nom, &sortie);
        AttendDessin();
        Relu(avant, structure, fichier);
    }
    // Save as under a name typed with the other native format's extension than the filter's:
    // the name typed chooses the format.
    void EnregistreSousExtensionTapee(std::mt19937&)
    {
        if (NomFichierData.isEmpty() || pageCourante <= 0)
            return;
        const bool xml = NomFichierData.endsWith(QStringLiteral(".txml"));
        const QString nom = Chemin(xml ? QStringLiteral("tape.tw3") : QStringLiteral("tape.txml"));
        QFile::remove(nom);
        EnregistreSous(nom, xml ? filtreXml : filtreTw3);
        EXPECT_EQ(Octets(nom).startsWith("<?xml"), !xml) << "the typed extension did not choose the format";
        // The file written, native or XML, becomes the document's own.
        EXPECT_EQ(NomFichierData, nom);
        EXPECT_FALSE(cadre->ChangementsNonSauves()) << "saved, and Exit would ask";
        const Etat sauve = Releve();
        sauve_ = sauve.empreinte;
        lignesSauvees_ = sauve.lignes;
        ecritsSauves_ = sauve.ecrits;
    }
    // Ctrl+V in the expressions, and Edit > Paste, with a clipboard that holds nothing at all.
    void ColleRien(std::mt19937&)
    {
        if (FValeurs == nullptr || pageCourante <= 0)
            return;
        Declenche("GrandeursBtn");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "ExpSheet"));
        auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
        if (!memo->isVisible())
            return;
        memo->setFocus();
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        Declenche("PasteItem");
    }
    // Typed at the end of the memo, as the user types it.
    bool AjouteLigneMemo(std::mt19937& alea)
    {
        if (FValeurs == nullptr || pageCourante <= 0)
            return false;
        Declenche("GrandeursBtn");
        auto* feuillets = Enfant<QTabWidget>(FValeurs, "Feuillets");
        feuillets->setCurrentWidget(Enfant<QWidget>(FValeurs, "ExpSheet"));
        auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
        if (!memo->isVisible())
            return false;
        const int k = Entre(alea, 1, 9);
        const QString ligne =
            Entre(alea, 0, 1) == 0 ? QStringLiteral("w%1=%1*t").arg(k) : QStringLiteral("'note %1").arg(k);
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        if (!FValeurs->LignesMemo().isEmpty())
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, ligne);
        return true;
    }
    // Pages > New: an empty page, or the acquisition window the next page comes from.
    void NouvellePage(std::mt19937&) { Declenche("PageAddItem"); }
    void SupprimePage(std::mt19937&)
    {
        if (NbrePages < 2)
            return;
        NoteAvantSuppression();
        QMdiSubWindow* devant = cadre->ZoneClient()->activeSubWindow();
        const std::size_t erreurs = utilisateur.erreurs.size();
        utilisateur.reponses.push_back(true);
        Declenche("PageDelItem");
        utilisateur.reponses.clear();
        EXPECT_EQ(cadre->ZoneClient()->activeSubWindow(), devant)
            << "the deletion put another window in front";
        // The page left is shown as it stands, its stored fit with it: nothing to tell.
        QCoreApplication::processEvents();
        for (std::size_t i = erreurs; i < utilisateur.erreurs.size(); ++i)
            ADD_FAILURE() << "a deletion tells: " << utilisateur.erreurs[i].texte.toStdString();
    }
    // Adjust in the modelling panel, on the page shown.
    void AjustePage(std::mt19937&)
    {
        if (FgrapheVariab == nullptr || !FgrapheVariab->PanelModeleOuvert())
            return;
        auto* ajuste = Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn");
        if (ajuste->isEnabled())
            ajuste->click();
    }
    void SauveParametres(std::mt19937&)
    {
        if (FgrapheVariab == nullptr)
            return;
        auto* sauve = Enfant<QAction>(FgrapheVariab, "SaveParamItem");
        if (!sauve->isEnabled())
            return;
        QuandModal<TSaveParamDlg>([](TSaveParamDlg* d) {
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            if (d->isVisible())
                d->accept();
        });
        sauve->trigger();
        // Every name stays one quantity's: a constant named as a parameter takes its place.
        QStringList noms;
        for (int g = 0; g < NbreGrandeurs; ++g)
            noms << tabGrandeurs[g]->nom;
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            noms << tabParametres[ParamNormal][k]->nom;
        EXPECT_EQ(noms.size(), QSet<QString>(noms.begin(), noms.end()).size())
            << "names given twice: " << noms.join(u' ').toStdString();
    }
    void Reinitialise(std::mt19937&) { Declenche("RazItem"); }
    // The table's Reset of a keyboard page, Yes: the entry row that follows shows none of the rows
    // cleared.
    void VidePage(std::mt19937&)
    {
        if (FValeurs == nullptr || pageCourante <= 0)
            return;
        Declenche("GrandeursBtn");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        auto* raz = Enfant<QAbstractButton>(FValeurs, "RazBtn");
        if (!raz->isVisible() || !raz->isEnabled())
            return;
        utilisateur.reponses.push_back(true);
        raz->click();
        utilisateur.reponses.clear();
        ASSERT_EQ(tabPages[pageCourante]->nmes(), 0);
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        QCoreApplication::processEvents();
        for (int c = 0; c < grille->model()->columnCount(); ++c)
            EXPECT_EQ(grille->model()->index(0, c).data().toString().toStdString(), "")
                << "the entry row shows a value cleared, column " << c;
    }
    // An animation holds Fit back: the user ends it first.
    static void FinAnimationPourAjuster()
    {
        if (!Enfant<QAction>(FgrapheVariab, "ModeleBtn")->isEnabled())
            Enfant<QAction>(FgrapheVariab, "AnimationNone")->trigger();
    }
    // y = a·t + b typed as the model of the page shown, Update, Adjust: fitted, nothing refused.
    void AjusteDroite(std::mt19937&)
    {
        // A line is refused, rightly, on a page of fewer rows than three.
        if (FgrapheVariab == nullptr || IndexNom(QStringLiteral("t")) == grandeurInconnue ||
            IndexNom(QStringLiteral("y")) == grandeurInconnue || pageCourante <= 0 ||
            tabPages[pageCourante]->nmes() < 3)
            return;
        // The graph in front and drawn, as the user sees it before pressing its buttons.
        Declenche("GrapheBtn");
        AttendDessin();
        FinAnimationPourAjuster();
        const std::size_t erreurs = utilisateur.erreurs.size();
        TapeModele(QStringLiteral("y=a*t+b"));
        Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        // The advice that the points do not follow a line (a value typed far from them) comes
        // with the line fitted: it refuses nothing.
        for (std::size_t i = erreurs; i < utilisateur.erreurs.size(); ++i)
            if (!utilisateur.erreurs[i].texte.startsWith(
                    QStringLiteral("The best straight line is still far")))
                ADD_FAILURE() << "the fit tells: " << utilisateur.erreurs[i].texte.toStdString();
        EXPECT_TRUE(tabPages[pageCourante]->ModeleCalcule) << "the page is not fitted";
    }
    // With a model per page, another model typed on the page shown, Update, Adjust: every other
    // page keeps the model and the fit flag that Save writes of it.
    void ModelePage(std::mt19937&)
    {
        if (FgrapheVariab == nullptr || !ModelePagesIndependantes || NbrePages < 2 ||
            IndexNom(QStringLiteral("t")) == grandeurInconnue ||
            IndexNom(QStringLiteral("y")) == grandeurInconnue)
            return;
        // A parameter of its own: a name the parameter graph fits is refused, rightly, as the
        // only unknown of a page's fit.
        QString parametre;
        for (const char* nom : {"c", "q", "w"}) {
            parametre = QString::fromLatin1(nom);
            bool pris = IndexNom(parametre) != grandeurInconnue;
            for (int k = 1; k <= NbreParametres[ParamGlb] && k <= NbreMaxParam; ++k)
                pris = pris || (tabParametres[ParamGlb][k] && tabParametres[ParamGlb][k]->nom == parametre);
            if (!pris)
                break;
        }
        Declenche("GrapheBtn");
        AttendDessin();
        // Page p's own model, and its fit flag, as Save writes them.
        const auto pages = [] {
            const QByteArray lignes = Releve().lignes;
            const QStringList modeles = Sections(lignes, QStringLiteral("MODELEPAGE"));
            const QStringList drapeaux = Sections(lignes, QStringLiteral("MODELECALC")).value(0).split(u'|');
            std::vector<std::pair<QString, QString>> etat;
            for (int p = 1; p <= NbrePages; ++p)
                etat.emplace_back(modeles.size() == NbrePages ? modeles[p - 1] : QString(),
                                  drapeaux.value(p));
            return etat;
        };
        FinAnimationPourAjuster();
        const auto avant = pages();
        const int montree = pageCourante;
        TapeModele(QStringLiteral("y=%1*t*t").arg(parametre));
        auto* ajuste = Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn");
        if (ajuste->isEnabled())
            ajuste->click();
        const auto apres = pages();
        ASSERT_EQ(apres.size(), avant.size());
        for (std::size_t i = 0; i < avant.size(); ++i) {
            if (int(i) + 1 == montree)
                continue;
            if (!avant[i].first.isEmpty()) {
                EXPECT_EQ(apres[i].first.toStdString(), avant[i].first.toStdString())
                    << "page " << i + 1 << " lost its own model";
            }
            if (!avant[i].second.isEmpty()) {
                EXPECT_EQ(apres[i].second.toStdString(), avant[i].second.toStdString())
                    << "page " << i + 1 << " lost its fit";
            }
        }
    }
    // A number of a formula of the expressions changed, the count of quantities kept, then F2.
    void Formule(std::mt19937& alea) { FormulePuisRetour(alea, false); }
    // The same, then the formula set back as it was, F2 again.
    void FormuleRetour(std::mt19937& alea) { FormulePuisRetour(alea, true); }
    void FormulePuisRetour(std::mt19937& alea, bool retour)
    {
        if (FValeurs == nullptr)
            return;
        const QStringList avant = FValeurs->LignesMemo();
        QStringList lignes = avant;
        for (QString& ligne : lignes) {
            const qsizetype egal = ligne.indexOf(u'=');
            if (ligne.startsWith(u'\'') || egal < 0)
                continue;
            for (qsizetype i = egal + 1; i < ligne.size(); ++i)
                if (ligne[i].isDigit()) {
                    ligne[i] = QChar(u'0' + (ligne[i].digitValue() + Entre(alea, 1, 8)) % 10);
                    FValeurs->FixeLignesMemo(lignes);
                    QTest::keyClick(Enfant<QTextEdit>(FValeurs, "Memo"), Qt::Key_F2);
                    if (retour) {
                        FValeurs->FixeLignesMemo(avant);
                        QTest::keyClick(Enfant<QTextEdit>(FValeurs, "Memo"), Qt::Key_F2);
                    }
                    return;
                }
        }
    }
    // The parameter graph's model changed, updated and fitted.
    void ModeleParametres(std::mt19937& alea) { TapeModeleParametres(Entre(alea, 0, 2)); }
    // The model the fitted document was saved with, typed again; another one.
    void ModeleParametresLu(std::mt19937&) { TapeModeleParametres(0); }
    void ModeleParametresAutre(std::mt19937&) { TapeModeleParametres(1); }
    void TapeModeleParametres(int modele)
    {
        if (fgrapheParam == nullptr)
            return;
        fgrapheParam->AffichePanelModele(true);
        const char* modeles[] = {"a=c*T+d", "a=k*sqrt(T)", "b=e*T+f"};
        Enfant<QTextEdit>(fgrapheParam, "MemoModele")->setPlainText(QString::fromLatin1(modeles[modele]));
        Enfant<QAbstractButton>(fgrapheParam, "MajBtn")->click();
        QCoreApplication::processEvents();
        auto* ajuste = Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn");
        if (ajuste->isEnabled())
            ajuste->click();
    }
    // The parameter graph's Pages: page 2 left out of its fit, OK.
    void PagesParametres(std::mt19937&)
    {
        if (fgrapheParam == nullptr || NbrePages < 2)
            return;
        QuandModal<TSelectPageDlg>([](TSelectPageDlg* s) {
            s->findChild<QListWidget*>(QStringLiteral("PageListBox"))->item(1)->setCheckState(Qt::Unchecked);
            s->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        Enfant<QAction>(fgrapheParam, "PagesBtn")->trigger();
    }
    // The macro sent by an outside program to the exchange window, as its socket hands it over.
    void EnvoieMacro(const QString& macro)
    {
        const QString service =
            plateforme::NomServiceDDE(QStringLiteral("SEQUENCES"), QStringLiteral("ServeurDDE"));
        if (macrosEcoutees_ != FormDDE)
            macrosEcoutees_ = FormDDE->EcouteMacros(service) ? FormDDE : nullptr;
        ASSERT_EQ(macrosEcoutees_, FormDDE);
        ASSERT_TRUE(plateforme::ExecuteMacroDDE(service, macro));
        QCoreApplication::processEvents();
    }
    // The document's own file merged into it by an outside program's macro.
    void MacroFusion(std::mt19937&)
    {
        if (NomFichierData.isEmpty() || FormDDE == nullptr)
            return;
        // Under the extension the document was saved with, as an outside program names it.
        const QString copie = Chemin(QStringLiteral("fusion.") + QFileInfo(NomFichierData).suffix());
        QFile::remove(copie);
        ASSERT_TRUE(QFile::copy(NomFichierData, copie));
        EnvoieMacro(QStringLiteral("FILE|ADD(%1)").arg(copie));
    }
    // Columns an outside program adds to the current page (CLIP|ADDCOL): a title line, then a new
    // quantity's column, or the title line alone.
    void MacroColonnes(std::mt19937& alea) { AjouteColonnesMacro(alea, true); }
    void MacroTitre(std::mt19937& alea) { AjouteColonnesMacro(alea, false); }
    void AjouteColonnesMacro(std::mt19937& alea, bool colonne)
    {
        if (NomFichierData.isEmpty() || FormDDE == nullptr || pageCourante <= 0 || !tabPages[pageCourante] ||
            tabPages[pageCourante]->nmes() == 0)
            return;
        const int k = Entre(alea, 1, 9);
        QString texte = QStringLiteral("run %1\n").arg(k);
        if (colonne)
            texte += QStringLiteral("c%1\t\n%1\n%2\n").arg(k).arg(k + 1);
        QGuiApplication::clipboard()->setText(texte);
        EnvoieMacro(QStringLiteral("CLIP|ADDCOL"));
    }
    // Pages > New of the document's own kind, for a document made by an acquisition window.
    void FenetreAcquisition(std::mt19937&)
    {
        QAction* acquisition = Commande("AcquisitionItem");
        if (!acquisition->isVisible() || !acquisition->isEnabled() || modeAcquisition != acqVideo)
            return;
        acquisition->trigger();
        EXPECT_NE(cadre->Fenetre(TfenetreCadre::video), nullptr) << "Window > Video shows no video window";
        Declenche("GrapheBtn");
    }
    void Enregistre(std::mt19937&)
    {
        if (NomFichierData.isEmpty() || pageCourante <= 0)
            return;
        Declenche("FileSaveItem");
        EXPECT_FALSE(cadre->ChangementsNonSauves()) << "saved, and Exit would ask";
        const Etat sauve = Releve();
        sauve_ = sauve.empreinte;
        lignesSauvees_ = sauve.lignes;
        ecritsSauves_ = sauve.ecrits;
    }
    // File > Open of the document's own file, with nothing to ask: the document as its file holds
    // it, read again.
    void Rouvre(std::mt19937&)
    {
        if (NomFichierData.isEmpty() || pageCourante <= 0 || cadre->ChangementsNonSauves())
            return;
        const QString fichier = NomFichierData;
        const Etat avant = Releve();
        const QString structure = Structure();
        const std::size_t questions = utilisateur.questions.size();
        Ouvre(fichier);
        AttendDessin();
        ASSERT_EQ(NomFichierData, fichier);
        for (std::size_t i = questions; i < utilisateur.questions.size(); ++i)
            ADD_FAILURE() << "reopened, and asks: " << utilisateur.questions[i].texte.toStdString();
        Relu(avant, structure, fichier);
    }
    // The document's own file read again over the document `avant`, which it held: the same
    // document, and it is now what the file holds (the modified flag a change undone by hand
    // left set goes with the read).
    void Relu(const Etat& avant, const QString& structure, const QString& fichier)
    {
        const Etat lu = Releve();
        EXPECT_EQ(Structure().toStdString(), structure.toStdString()) << "read again, the document differs";
        // An XML file keeps no list of the constants the frame's band shows: it goes round as XML
        // (the sequence's round trip).
        if (!fichier.endsWith(QStringLiteral(".txml"))) {
            EXPECT_TRUE(lu.empreinte == avant.empreinte)
                << "read again, the document differs:\n"
                << Differences(avant.lignes, lu.lignes).toStdString();
        }
        sauve_ = lu.empreinte;
        lignesSauvees_ = lu.lignes;
        ecritsSauves_ = lu.ecrits;
    }
    // File > New > Video on a few pictures, three frames measured and not handed over, then File >
    // Open of the document's file: the user is asked before the measures go, Yes, and the
    // document is what its file holds (an XML file, which keeps less than the document held, is
    // the document's own from then on).
    void MesuresVideo(std::mt19937&)
    {
        if (NomFichierData.isEmpty() || cadre->ChangementsNonSauves() || !Commande("VideoItem")->isEnabled())
            return;
        const QString fichier = NomFichierData;
        const Etat avant = Releve();
        const QString structure = Structure();
        if (imagesVideo_.isEmpty()) {
            for (int i = 0; i < 4; ++i) {
                QImage image(160, 120, QImage::Format_RGB32);
                image.fill(QColor(128, 128, 128));
                QPainter p(&image);
                p.setBrush(QColor(230, 20, 20));
                p.drawEllipse(QPoint(20 + 10 * i, 60), 3, 3);
                p.end();
                imagesVideo_ << Chemin(QStringLiteral("image%1.png").arg(i));
                ASSERT_TRUE(image.save(imagesVideo_.last()));
            }
        }
        Commande("VideoItem")->trigger();
        TffmpegForm* f = ffmpegForm;
        ASSERT_NE(f, nullptr);
        f->OuvreChoix(imagesVideo_, 2);
        Enfant<QSlider>(f, "TrackBar")->setValue(0);
        Enfant<QAbstractButton>(f, "MesureBtn")->click();
        for (int i = 0; i < 3; ++i) {
            const QPointF clic = QPointF(20 + 10 * i, 60) * double(f->zoomBmp);
            f->PaintBoxMouseDown(clic, Qt::LeftButton);
            f->PaintBoxMouseUp(clic, Qt::LeftButton);
        }
        Enfant<QAbstractButton>(f, "MesureBtn")->click();
        ASSERT_EQ(f->Nmes, 3);
        const std::size_t questions = utilisateur.questions.size();
        utilisateur.reponses.push_back(true);
        Ouvre(fichier);
        utilisateur.reponses.clear();
        ASSERT_EQ(NomFichierData, fichier);
        EXPECT_EQ(ffmpegForm, nullptr);
        bool demande = false;
        for (std::size_t i = questions; i < utilisateur.questions.size(); ++i)
            demande =
                demande || utilisateur.questions[i].texte.contains(QStringLiteral("measured in the video"));
        EXPECT_TRUE(demande) << "the frames measured went without a question";
        AttendDessin();
        Relu(avant, structure, fichier);
    }
    // Options > Angles in degrees ticked or unticked, OK.
    void Angles(std::mt19937&)
    {
        QAction* options = Commande("OptionsItem");
        if (!options->isEnabled())
            return;
        QuandModal<QDialog>([](QDialog* d) {
            d->findChild<QAbstractButton*>(QStringLiteral("angleInDegree"))->click();
            d->findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
        });
        options->trigger();
        QCoreApplication::processEvents();
    }

    // The statistics window opened and painted: a look.
    void Statistiques(std::mt19937&)
    {
        Declenche("StatistiqueItem");
        QCoreApplication::processEvents();
    }
    // Animation › f(t), then Animation › No animation.
    void AnimationTempsPuisAucune(std::mt19937&)
    {
        if (FgrapheVariab == nullptr)
            return;
        auto* temps = Enfant<QAction>(FgrapheVariab, "AnimationTemps");
        if (!temps->isVisible() || !temps->isEnabled())
            return;
        temps->trigger();
        QCoreApplication::processEvents();
        Enfant<QAction>(FgrapheVariab, "AnimationNone")->trigger();
        QCoreApplication::processEvents();
    }
    // The graph's Coordinates dialog answered OK with nothing changed, or Cancel: a look.
    void CoordonneesOK(std::mt19937&) { Coordonnees("OKBtn"); }
    void CoordonneesAnnule(std::mt19937&) { Coordonnees("CancelBtn"); }
    void Coordonnees(const char* bouton)
    {
        if (FgrapheVariab == nullptr || !FgrapheVariab->Graphes[1]->grapheOK)
            return;
        Declenche("GrapheBtn");
        AttendDessin();
        bool ouvert = false;
        QuandModal<TFcoordonneesPhys>([&ouvert, bouton](TFcoordonneesPhys* d) {
            ouvert = true;
            d->findChild<QPushButton*>(QString::fromLatin1(bouton))->click();
            if (d->isVisible())
                d->reject();
        });
        Enfant<QAction>(FgrapheVariab, "CoordonneesItem")->trigger();
        EXPECT_TRUE(ouvert) << "the Coordinates dialog did not show";
        AttendDessin();
    }
    // The properties of the first column's quantity, answered OK with its unit, or its name,
    // changed, then again with it set back as it was.
    void UniteRetour(std::mt19937&) { ProprieteRetour("UniteEdit", QStringLiteral("s")); }
    void NomRetour(std::mt19937&) { ProprieteRetour("NomEdit", QStringLiteral("tz")); }
    void ProprieteRetour(const char* champ, const QString& autre)
    {
        if (FValeurs == nullptr || pageCourante <= 0 || NbreVariab < 1)
            return;
        const QString nom = tabGrandeurs[indexVariab[0]]->nom;
        QString avant;
        const auto proprietes = [&](const QString& nomColonne, const std::function<QString(QLineEdit*)>& texte) {
            Declenche("GrandeursBtn");
            Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
            auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
            QCoreApplication::processEvents();
            int colonne = -1;
            for (int c = 0; c < grille->model()->columnCount(); ++c)
                if (grille->model()->headerData(c, Qt::Horizontal, roleTitre).toString() == nomColonne)
                    colonne = c;
            if (colonne < 0)
                return false;
            QuandModal<TModifDlg>([&](TModifDlg* d) {
                auto* edit = d->findChild<QLineEdit*>(QString::fromLatin1(champ));
                edit->setText(texte(edit));
                d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
                if (d->isVisible())
                    d->reject();
            });
            Q_EMIT grille->horizontalHeader()->sectionDoubleClicked(colonne);
            QCoreApplication::processEvents();
            return true;
        };
        const bool nomChange = QLatin1String(champ) == QLatin1String("NomEdit");
        // Expressions typed and not applied yet are applied by the change: a change of their own.
        const Etat etat = Releve();
        const QByteArray ecrits = etat.ecrits;
        if (!proprietes(nom, [&](QLineEdit* e) {
                avant = e->text();
                return avant == autre ? QString() : autre;
            }))
            return;
        if (proprietes(nomChange ? (avant == autre ? QString() : autre) : nom, [&](QLineEdit*) { return avant; }) &&
            !etat.enAttente && !etat.ligne) {
            // Set back as it was: the document is what it was, its fits with it.
            const QByteArray apres = Releve().ecrits;
            EXPECT_TRUE(apres == ecrits) << "changed and set back, what Save writes differs:\n"
                                         << Differences(ecrits, apres).toStdString();
        }
    }
    // The crosshair with the gaps read, Save position, every reading ticked under the names the
    // dialog offers, OK; or a name refused first, then Cancel.
    void SauvePosition(std::mt19937&) { PositionSauvee(true); }
    void SauvePositionAnnulee(std::mt19937&) { PositionSauvee(false); }
    void PositionSauvee(bool ok)
    {
        if (FgrapheVariab == nullptr || !FgrapheVariab->Graphes[1]->grapheOK || pageCourante <= 0)
            return;
        Declenche("GrapheBtn");
        AttendDessin();
        TgrapheTav& G = *FgrapheVariab->Graphes[1];
        Enfant<QAction>(FgrapheVariab, "CurReticuleItem")->trigger();
        QCoreApplication::processEvents();
        if (FgrapheVariab->Curseur != curReticule)
            return;
        FgrapheVariab->mesureDelta = true;
        G.valeurCurseur[coX] = 0.5;
        G.valeurCurseur[coY] = 2.5;
        G.valeurCurseur[coDeltaX] = 0.25;
        G.valeurCurseur[coDeltaY] = 1.5;
        const int constantes = NbreConst;
        const auto erreurs = utilisateur.textesErreurs().size();
        bool ouvert = false;
        bool accepte = false;
        QuandModal<TSavePositionDlg>([&](TSavePositionDlg* d) {
            ouvert = true;
            auto* liste = d->findChild<QListWidget*>(QStringLiteral("ParamListBox"));
            for (int r = 0; r < liste->count(); ++r)
                if (liste->item(r)->flags().testFlag(Qt::ItemIsEnabled))
                    liste->item(r)->setCheckState(Qt::Checked);
            if (!ok)
                d->edit[3]->setText(QStringLiteral("2bad"));
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            accepte = !d->isVisible();
            if (!ok) {
                EXPECT_TRUE(d->isVisible()) << "a name refused, and the dialog closed";
                d->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            }
            if (d->isVisible())
                d->reject();
        });
        // The graph's menu item, as F10 takes it, without depending on where the keys go.
        Enfant<QAction>(FgrapheVariab, "SavePosItem")->trigger();
        EXPECT_TRUE(ouvert) << "Save position showed no dialog";
        if (ok && ouvert) {
            EXPECT_TRUE(accepte) << "the readings were not saved: "
                                 << utilisateur.textesErreurs().mid(erreurs).join(u'|').toStdString();
            EXPECT_GE(NbreConst, constantes);
        }
        Enfant<QAction>(FgrapheVariab, "FinReticuleItem")->trigger();
        QCoreApplication::processEvents();
    }

    // Parameters › Add a parameter named f, OK, then its value typed where the keys are, Return:
    // the value is the page's.
    void AjouteParametre(std::mt19937& alea)
    {
        if (FValeurs == nullptr || pageCourante <= 0 || IndexNom(QStringLiteral("f")) != grandeurInconnue)
            return;
        Declenche("GrandeursBtn");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "ParamSheet"));
        QCoreApplication::processEvents();
        cadre->activateWindow();
        if (!QTest::qWaitForWindowActive(cadre.get()))
            return;
        if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(FValeurs->parentWidget()))
            cadre->ZoneClient()->setActiveSubWindow(sousFenetre);
        // The tab clicked keeps the keys, as the user's click gives them to it.
        Enfant<QTabWidget>(FValeurs, "Feuillets")->tabBar()->setFocus();
        QCoreApplication::processEvents();
        bool ouvert = false;
        QuandModal<TNewVarDlg>([&ouvert](TNewVarDlg* d) {
            ouvert = true;
            d->findChild<QLineEdit*>(QStringLiteral("NomEdit"))->setText(QStringLiteral("f"));
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            if (d->isVisible())
                d->reject();
        });
        Enfant<QAbstractButton>(FValeurs, "AddParamBtn")->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(ouvert);
        const TcodeGrandeur f = IndexNom(QStringLiteral("f"));
        if (f == grandeurInconnue || tabGrandeurs[f]->genreG != Constante)
            return;
        const int valeur = Entre(alea, 1, 9);
        // The keys go where the frame's focus is once the dialog is gone, as the user's do.
        QWidget* touches = cadre->focusWidget();
        ASSERT_NE(touches, nullptr) << "no widget has the keys";
        const std::string nomTouches = touches->objectName().toStdString();
        QTest::keyClick(touches, char('0' + valeur));
        QCoreApplication::processEvents();
        if (QWidget* editeur = cadre->focusWidget())
            QTest::keyClick(editeur, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(tabPages[pageCourante]->ValeurConst[f], valeur)
            << "the value typed after Add is not f's: the keys went to " << nomTouches;
    }

    // The properties of the first column's quantity answered OK with nothing changed: a look.
    void ProprietesOK(std::mt19937&)
    {
        if (FValeurs == nullptr || pageCourante <= 0 || NbreVariab < 1)
            return;
        const QString nom = tabGrandeurs[indexVariab[0]]->nom;
        Declenche("GrandeursBtn");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        QCoreApplication::processEvents();
        for (int c = 0; c < grille->model()->columnCount(); ++c) {
            if (grille->model()->headerData(c, Qt::Horizontal, roleTitre).toString() != nom)
                continue;
            bool ouvert = false;
            QuandModal<TModifDlg>([&ouvert](TModifDlg* d) {
                ouvert = true;
                d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
                if (d->isVisible())
                    d->reject();
            });
            Q_EMIT grille->horizontalHeader()->sectionDoubleClicked(c);
            QCoreApplication::processEvents();
            EXPECT_TRUE(ouvert) << "the properties dialog did not show";
            return;
        }
    }
    // The graph's Data crosshairs chosen and left on: a look.
    void CurseursDonnees(std::mt19937&)
    {
        if (FgrapheVariab == nullptr || !FgrapheVariab->Graphes[1]->grapheOK || pageCourante <= 0)
            return;
        Declenche("GrapheBtn");
        AttendDessin();
        auto* item = Enfant<QAction>(FgrapheVariab, "curDataItem");
        if (!item->isEnabled() || item->isChecked())
            return;
        bool ouvert = false;
        QuandModal<TReticuleDataDlg>([&ouvert](TReticuleDataDlg* d) {
            ouvert = true;
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            if (d->isVisible())
                d->reject();
        });
        item->trigger();
        EXPECT_TRUE(ouvert) << "the Data cursor dialog did not show";
        AttendDessin();
    }
    // File › Merge of the document's own file, by the menu.
    void FusionMenu(std::mt19937&)
    {
        if (NomFichierData.isEmpty() || pageCourante <= 0 || !Commande("FileAddItem")->isEnabled())
            return;
        const QString copie = Chemin(QStringLiteral("fusion-menu.") + QFileInfo(NomFichierData).suffix());
        QFile::remove(copie);
        ASSERT_TRUE(QFile::copy(NomFichierData, copie));
        RepondDialogue(copie);
        Commande("FileAddItem")->trigger();
        QCoreApplication::processEvents();
    }
    // The graph's Model › Independent pages ticked or unticked.
    void PagesIndependantes(std::mt19937&)
    {
        if (FgrapheVariab == nullptr || pageCourante <= 0)
            return;
        Declenche("GrapheBtn");
        AttendDessin();
        auto* item = Enfant<QAction>(FgrapheVariab, "ModelePagesIndependantesMenu");
        if (!item->isEnabled())
            return;
        item->trigger();
        AttendDessin();
    }
    // The spectrum's count of harmonics shown typed two more; then, for the step that sets it
    // back, typed as it was: the document is what it was.
    void Harmoniques(std::mt19937&) { HarmoniquesPuisRetour(false); }
    void HarmoniquesRetour(std::mt19937&) { HarmoniquesPuisRetour(true); }
    void HarmoniquesPuisRetour(bool retour)
    {
        // Opening the window would add it to the document: only one the document has is used.
        if (FGrapheFFT == nullptr)
            return;
        Declenche("FourierBtn");
        cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FGrapheFFT->parentWidget()));
        auto* nombre = Enfant<QSpinBox>(FGrapheFFT, "NbreHarmAffSpin");
        auto* dessin = FGrapheFFT->findChild<QWidget*>(QStringLiteral("PaintBoxFrequence"));
        dessin->repaint();
        if (!nombre->isEnabled() || nombre->value() + 2 > nombre->maximum())
            return;
        const Etat avant = Releve();
        const int n = nombre->value();
        nombre->setValue(n + 2);
        dessin->repaint();
        EXPECT_EQ(nombre->value(), n + 2);
        if (!retour)
            return;
        nombre->setValue(n);
        dessin->repaint();
        EXPECT_EQ(nombre->value(), n);
        if (!avant.enAttente && !avant.ligne) {
            const QByteArray apres = Releve().ecrits;
            EXPECT_TRUE(apres == avant.ecrits) << "changed and set back, what Save writes differs:\n"
                                               << Differences(avant.ecrits, apres).toStdString();
        }
    }
    // File › Save with nothing to ask: the file keeps its bytes (window places and sizes, and an
    // XML file's time of writing, aside).
    void EnregistreSansChangement(std::mt19937&)
    {
        if (NomFichierData.isEmpty() || pageCourante <= 0 || cadre->ChangementsNonSauves())
            return;
        const QString fichier = NomFichierData;
        const bool xml = fichier.endsWith(QStringLiteral(".txml"));
        const auto lu = [&] { return xml ? SansDate(Octets(fichier)) : SansDisposition(Octets(fichier)); };
        const QByteArray avant = lu();
        Declenche("FileSaveItem");
        const QByteArray apres = lu();
        EXPECT_TRUE(apres == avant) << "nothing to ask, and Save changed the file:\n"
                                    << Differences(avant, apres).toStdString();
        EXPECT_FALSE(cadre->ChangementsNonSauves()) << "saved, and Exit would ask";
    }
    // File › New › Simulation, File › Open of the document's file or File › Exit, the question
    // to save the changes answered Cancel: the document, its changes and its file stay.
    void NouveauAnnule(std::mt19937&) { RemplacementAnnule(0); }
    void OuvreAnnule(std::mt19937&) { RemplacementAnnule(1); }
    void QuitteAnnule(std::mt19937&) { RemplacementAnnule(2); }
    void RemplacementAnnule(int commande)
    {
        if (NomFichierData.isEmpty() || pageCourante <= 0 || !cadre->ChangementsNonSauves())
            return;
        const QString fichier = NomFichierData;
        const QByteArray octets = Octets(fichier);
        QStringList demandes;
        QTimer annule;
        QObject::connect(&annule, &QTimer::timeout, [&demandes] {
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (boite->isVisible() && boite->text().startsWith(QStringLiteral("Save the"))) {
                    demandes << boite->text();
                    boite->button(QMessageBox::Cancel)->click();
                }
        });
        annule.start(5);
        if (commande == 0) {
            Commande("NewSimulationItem")->trigger();
        } else if (commande == 1) {
            RepondDialogue(fichier);
            Commande("FileOpenItem")->trigger();
        } else {
            cadre->close();
        }
        QCoreApplication::processEvents();
        annule.stop();
        EXPECT_EQ(demandes.size(), 1) << "the changes were not asked about once: " << demandes.join(u'|').toStdString();
        EXPECT_EQ(NomFichierData, fichier);
        EXPECT_TRUE(cadre->isVisible()) << "Exit answered Cancel closed the program";
        EXPECT_TRUE(cadre->ChangementsNonSauves()) << "answered Cancel, and the changes are no longer asked about";
        EXPECT_TRUE(Octets(fichier) == octets) << "answered Cancel, and the file changed";
    }

    std::map<Tdocument, QString> documents_;
    // The pictures a video is made of, written once.
    QStringList imagesVideo_;
    TCorrectionRS correctionRS_;
    // The lines Save writes of a document just opened (as Releve takes them), where the test knows
    // them from a sound file the opened one was made from.
    std::map<Tdocument, QByteArray> lusAttendus_;
    // What the document's file holds: as opened, or as last saved.
    std::optional<TempreinteDocument> sauve_;
    QByteArray lignesSauvees_;
    QByteArray ecritsSauves_;
    QString pdf_;
    QTimer* veille_ = nullptr;
    int toursModal_ = 0;
    QStringList boitesLaissees_;
    QStringList messages_;
    // What Save wrote before the deletion the last step made.
    std::optional<QByteArray> avantSuppression_;
    // The exchange window listening to the test's macros (a new frame makes a new one).
    QPointer<TFormDDE> macrosEcoutees_;
};

const std::vector<Tetape>& SequencesCommandes::Etapes()
{
    using S = SequencesCommandes;
    static const std::vector<Tetape> etapes = {
        {"next", Tgenre::regard, &S::PageSuivante},
        {"previous", Tgenre::regard, &S::PagePrecedente},
        {"quantities", Tgenre::regard, &S::FenetreGrandeurs},
        {"graph", Tgenre::regard, &S::FenetreGraphe},
        {"layout", Tgenre::regard, &S::Dispositions},
        {"latex", Tgenre::regard, &S::Latex},
        {"latexchoice", Tgenre::regard, &S::LatexChoixAnnule},
        {"fourier", Tgenre::regard, &S::Spectre},
        {"superpose", Tgenre::edition, &S::Superpose},
        {"badopen", Tgenre::regard, &S::OuvertureRefusee},
        {"print", Tgenre::regard, &S::Imprime},
        {"copy", Tgenre::regard, &S::Copie},
        {"pythonread", Tgenre::regard, &S::ExportePython},
        {"csvread", Tgenre::regard, &S::ExporteCsv},
        {"textread", Tgenre::regard, &S::ExporteTexte},
        {"latexread", Tgenre::regard, &S::ExporteResultatsLatex},
        {"dialog", Tgenre::regard, &S::DialoguesAnnules},
        {"tabs", Tgenre::regard, &S::Onglets},
        {"option", Tgenre::regard, &S::OptionAllerRetour},
        {"undo", Tgenre::edition, &S::Annule},
        {"value", Tgenre::edition, &S::TapeValeur},
        {"paste", Tgenre::edition, &S::Colle},
        {"memo", Tgenre::edition, &S::EditeMemo},
        {"memotext", Tgenre::edition, &S::TexteMemo},
        {"addpage", Tgenre::edition, &S::NouvellePage},
        {"delpage", Tgenre::edition, &S::SupprimePage},
        {"fit", Tgenre::edition, &S::AjustePage},
        {"saveparam", Tgenre::edition, &S::SauveParametres},
        {"reset", Tgenre::edition, &S::Reinitialise},
        {"save", Tgenre::edition, &S::Enregistre},
        {"formula", Tgenre::edition, &S::Formule},
        {"parammodel", Tgenre::edition, &S::ModeleParametres},
        {"macromerge", Tgenre::edition, &S::MacroFusion},
        {"macrocolumns", Tgenre::edition, &S::MacroColonnes},
        {"macrotitle", Tgenre::edition, &S::MacroTitre},
        {"acquisition", Tgenre::regard, &S::FenetreAcquisition},
        {"angles", Tgenre::edition, &S::Angles},
        {"memobad", Tgenre::edition, &S::MemoFautif},
        {"controlname", Tgenre::edition, &S::NomControle},
        {"saveastyped", Tgenre::edition, &S::EnregistreSousExtensionTapee},
        {"pastenothing", Tgenre::regard, &S::ColleRien},
        // Two models of parammodel, each alone: the fixed cases replay them whatever their seed.
        {"paramsame", Tgenre::edition, &S::ModeleParametresLu},
        {"paramother", Tgenre::edition, &S::ModeleParametresAutre},
        {"parampages", Tgenre::edition, &S::PagesParametres},
        // A change undone by hand: the document is again what its file holds.
        {"valueback", Tgenre::edition, &S::TapeValeurRetour},
        {"formulaback", Tgenre::edition, &S::FormuleRetour},
        {"reopen", Tgenre::edition, &S::Rouvre},
        {"clearpage", Tgenre::edition, &S::VidePage},
        {"fitline", Tgenre::edition, &S::AjusteDroite},
        {"pagemodel", Tgenre::edition, &S::ModelePage},
        {"videopoints", Tgenre::edition, &S::MesuresVideo},
        {"statistics", Tgenre::regard, &S::Statistiques},
        {"animtime", Tgenre::edition, &S::AnimationTempsPuisAucune},
        {"coordok", Tgenre::regard, &S::CoordonneesOK},
        {"coordcancel", Tgenre::regard, &S::CoordonneesAnnule},
        {"unitback", Tgenre::edition, &S::UniteRetour},
        {"nameback", Tgenre::edition, &S::NomRetour},
        {"saveposition", Tgenre::edition, &S::SauvePosition},
        {"savepositioncancel", Tgenre::edition, &S::SauvePositionAnnulee},
        {"paramadd", Tgenre::edition, &S::AjouteParametre},
        {"delpageundo", Tgenre::edition, &S::SupprimePagePuisAnnule},
        {"delrowsundo", Tgenre::edition, &S::SupprimeLignesPuisAnnule},
        {"delvarundo", Tgenre::edition, &S::SupprimeGrandeurPuisAnnule},
        {"propertiesok", Tgenre::regard, &S::ProprietesOK},
        {"datacursor", Tgenre::regard, &S::CurseursDonnees},
        {"mergemenu", Tgenre::edition, &S::FusionMenu},
        {"independent", Tgenre::edition, &S::PagesIndependantes},
        {"harmonics", Tgenre::edition, &S::Harmoniques},
        {"harmonicsback", Tgenre::edition, &S::HarmoniquesRetour},
        {"savesame", Tgenre::edition, &S::EnregistreSansChangement},
        {"newcancel", Tgenre::regard, &S::NouveauAnnule},
        {"opencancel", Tgenre::regard, &S::OuvreAnnule},
        {"exitcancel", Tgenre::regard, &S::QuitteAnnule},
    };
    return etapes;
}

// The seeds of the random sequences: TAV_SEQUENCES=first:count, else the few that ./test runs.
std::pair<unsigned, unsigned> Graines()
{
    const QStringList valeur = qEnvironmentVariable("TAV_SEQUENCES").split(u':');
    if (valeur.size() == 2)
        return {valeur[0].toUInt(), valeur[1].toUInt()};
    return {1, 50};
}

TEST_F(SequencesCommandes, RandomSequencesKeepTheDocumentAndAskWhenItChanged)
{
    const auto [premiere, nombre] = Graines();
    const bool toutes = qEnvironmentVariable("TAV_SEQUENCES_TOUTES") == QLatin1String("1");
    for (unsigned graine = premiere; graine < premiere + nombre; ++graine)
        Aleatoire(graine, toutes);
}

// Each document's own file merged into it by File > Merge: a native one adds its pages again,
// value for value, and asks nothing; an XML one is refused, by the menu and by an outside
// program's macro, with one box that says how to merge it, the document left as it was.
TEST_F(SequencesCommandes, ADocumentsOwnFileMerges)
{
    for (const Tdocument d :
         {Tdocument::ajuste, Tdocument::simulation, Tdocument::clavier, Tdocument::son,
          Tdocument::independantes, Tdocument::video, Tdocument::page2, Tdocument::animation}) {
        SCOPED_TRACE(nomsDocuments[int(d)]);
        const QString fait = Document(d);
        const QString nom = Chemin(QStringLiteral("ouvert-") + QFileInfo(fait).fileName());
        const QString copie = Chemin(QStringLiteral("fusion.") + QFileInfo(fait).suffix());
        for (const QString& f : {nom, copie}) {
            QFile::remove(f);
            ASSERT_TRUE(QFile::copy(fait, f));
        }
        Redemarre();
        Ouvre(nom);
        AttendDessin();
        ASSERT_FALSE(cadre->ChangementsNonSauves());
        const int pages = NbrePages;
        ASSERT_GT(pages, 0);
        const Etat avant = Releve();
        // The values typed in or measured, by page and quantity, as their bits.
        const auto experimentale = [](int g) {
            return tabGrandeurs[g]->genreG == Variable && tabGrandeurs[g]->fonct->genreC == g_experimentale;
        };
        const auto valeursPage = [&](int p) {
            std::vector<QByteArray> v;
            for (int g = 0; g < NbreGrandeurs; ++g) {
                QByteArray colonne = tabGrandeurs[g]->nom.toUtf8();
                if (experimentale(g))
                    for (int i = 0; i < tabPages[p]->nmes(); ++i)
                        colonne += ' ' + QByteArray::number(tabPages[p]->ValeurVar[g][i], 'g', 17);
                v.push_back(colonne);
            }
            return v;
        };
        std::vector<std::vector<QByteArray>> valeurs(1);
        for (int p = 1; p <= pages; ++p)
            valeurs.push_back(valeursPage(p));
        // Each named parameter with its value and uncertainties on the page, as their bits.
        const auto parametresPage = [](const Tpage& page) {
            QStringList v;
            for (int k = 1; k <= NbreMaxParam; ++k)
                if (const QString nom = tabParametres[ParamNormal][k]->nom; !nom.isEmpty())
                    v << QStringLiteral("%1 %2 %3 %4")
                             .arg(nom)
                             .arg(page.ValeurParam[ParamNormal][k], 0, 'g', 17)
                             .arg(page.incertParam[k], 0, 'g', 17)
                             .arg(page.incert95Param[k], 0, 'g', 17);
            v.sort();
            return v.join(u'|').toStdString();
        };
        // The pages whose fits Save writes.
        const auto ajustees = [pages] {
            QString a;
            for (int p = 1; p <= pages; ++p)
                a += FgrapheVariab != nullptr && FgrapheVariab->PageAjusteeEcrite(p) ? u'1' : u'0';
            return a.toStdString();
        };
        const std::string ajusteesAvant = ajustees();
        utilisateur.erreurs.clear();
        utilisateur.messages.clear();
        utilisateur.questions.clear();
        RepondDialogue(copie);
        Commande("FileAddItem")->trigger();
        QCoreApplication::processEvents();
        const QStringList boites = utilisateur.textesErreurs() + utilisateur.messages;
        if (!DocumentXml(d)) {
            // The pages the parameter graph's fit stood on are no longer all there is: it goes, said once.
            const QStringList lache = boites.filter(QStringLiteral("the fit of the parameter graph no longer holds"));
            EXPECT_EQ(lache.size(), d == Tdocument::ajuste ? 1 : 0);
            EXPECT_EQ(lache.size(), boites.size()) << boites.join(u'|').toStdString();
            // It says what the merge changed: the pages it added.
            for (const QString& dit : lache)
                EXPECT_TRUE(dit.startsWith(QStringLiteral("The pages have changed: "))) << dit.toStdString();
            EXPECT_TRUE(utilisateur.questions.empty());
            ASSERT_EQ(NbrePages, 2 * pages);
            for (int p = 1; p <= pages; ++p) {
                const Tpage& ajoutee = *tabPages[pages + p];
                ASSERT_EQ(ajoutee.nmes(), tabPages[p]->nmes()) << "page " << p;
                EXPECT_EQ(ajoutee.CommentaireP, QStringLiteral("fusion.tw3 : ") + tabPages[p]->CommentaireP);
                EXPECT_EQ(valeursPage(pages + p), valeurs[static_cast<std::size_t>(p)]) << "page " << p;
                // Its model and its parameters, each under its own name, as the file opened alone
                // gave them to the page it copies.
                EXPECT_EQ(ajoutee.TexteModeleP.join(u'\n').toStdString(),
                          tabPages[p]->TexteModeleP.join(u'\n').toStdString())
                    << "page " << p;
                EXPECT_EQ(parametresPage(ajoutee), parametresPage(*tabPages[p])) << "page " << p;
            }
            // The pages there keep their fits.
            EXPECT_EQ(ajustees(), ajusteesAvant);
            EXPECT_TRUE(cadre->ChangementsNonSauves());
            continue;
        }
        const auto refuse = [&](const char* road) {
            SCOPED_TRACE(road);
            const QStringList dites = utilisateur.textesErreurs() + utilisateur.messages;
            EXPECT_EQ(dites.join(u'|').toStdString(),
                      TexteMessageFichier(copie, TactionFichier::fusion, texteFusionXml, true).toStdString());
            EXPECT_TRUE(utilisateur.questions.empty());
            const Etat apres = Releve();
            EXPECT_EQ(NbrePages, pages);
            EXPECT_TRUE(apres.empreinte == avant.empreinte)
                << "what Save writes changed:\n"
                << Differences(avant.lignes, apres.lignes).toStdString();
            EXPECT_EQ(apres.modifie, avant.modifie);
            EXPECT_FALSE(cadre->ChangementsNonSauves());
        };
        refuse("File > Merge");
        utilisateur.erreurs.clear();
        utilisateur.messages.clear();
        EnvoieMacro(QStringLiteral("FILE|ADD(%1)").arg(copie));
        refuse("macro");
        // Saved and read again as what it was.
        Aller_Retour();
    }
}

// The document's own file merged while its last page is shown, a page whose stored fit lies far
// from its rows: every page there keeps its fit, the one shown as the user saw it, without its
// warning again, the one not shown yet as the file stored it; the pages added keep their own
// models.
TEST_F(SequencesCommandes, AMergeKeepsThePagesFitsAndWarnsOfNothing)
{
    const QString fait = Document(Tdocument::independantes);
    const QString copie = Chemin(QStringLiteral("fusion.tw3"));
    QFile::remove(copie);
    ASSERT_TRUE(QFile::copy(fait, copie));
    Redemarre();
    Ouvre(fait);
    AttendDessin();
    Declenche("PageSuivItem");
    AttendDessin();
    ASSERT_EQ(pageCourante, 2);
    ASSERT_TRUE(FgrapheVariab->PageAjusteeEcrite(1) && FgrapheVariab->PageAjusteeEcrite(2));
    utilisateur.erreurs.clear();
    utilisateur.messages.clear();
    RepondDialogue(copie);
    Commande("FileAddItem")->trigger();
    QCoreApplication::processEvents();
    AttendDessin();
    ASSERT_EQ(NbrePages, 4);
    EXPECT_EQ((utilisateur.textesErreurs() + utilisateur.messages).join(u'|').toStdString(), "");
    EXPECT_TRUE(FgrapheVariab->PageAjusteeEcrite(1));
    EXPECT_TRUE(FgrapheVariab->PageAjusteeEcrite(2));
    for (int p = 3; p <= 4; ++p)
        EXPECT_EQ(tabPages[p]->TexteModeleP.join(u'\n').toStdString(),
                  tabPages[p - 2]->TexteModeleP.join(u'\n').toStdString())
            << "page " << p;
}

// Each native document saved as XML, opened, and saved natively again gives the bytes it had
// (window places and sizes aside): nothing the XML form writes is lost on the way.
TEST_F(SequencesCommandes, EveryDocumentSurvivesTheXmlRoad)
{
    for (const Tdocument d : {Tdocument::ajuste, Tdocument::simulation, Tdocument::clavier, Tdocument::son,
                              Tdocument::independantes, Tdocument::video, Tdocument::page2}) {
        SCOPED_TRACE(nomsDocuments[int(d)]);
        const QString fait = Document(d);
        const QString nom = Chemin(QStringLiteral("ouvert-") + QFileInfo(fait).fileName());
        const QString xml = Chemin(QStringLiteral("route.txml"));
        const QString natif = Chemin(QStringLiteral("route.tw3"));
        for (const QString& f : {nom, xml, natif})
            QFile::remove(f);
        ASSERT_TRUE(QFile::copy(fait, nom));
        Redemarre();
        Ouvre(nom);
        AttendDessin();
        const QString premier = Chemin(QStringLiteral("route-avant.tw3"));
        QFile::remove(premier);
        EnregistreSous(premier, filtreTw3);
        const QByteArray avant = SansDisposition(Octets(premier));
        // What the road must carry: the parameter graph's fit with its uncertainties, the clip a
        // video page was pointed on.
        if (d == Tdocument::ajuste) {
            EXPECT_TRUE(avant.contains("AJUSTEMENT GLB"));
        }
        if (d == Tdocument::video) {
            EXPECT_TRUE(avant.contains("BITMAP"));
        }
        EnregistreSous(xml, filtreXml);
        Redemarre();
        utilisateur.erreurs.clear();
        Ouvre(xml);
        AttendDessin();
        EXPECT_EQ(utilisateur.textesErreurs().join(u'|').toStdString(), "");
        EXPECT_FALSE(cadre->ChangementsNonSauves()) << "the XML document read, and Exit would ask";
        EnregistreSous(natif, filtreTw3);
        const QByteArray apres = SansDisposition(Octets(natif));
        EXPECT_TRUE(apres == avant) << "the XML road changed:\n" << Differences(avant, apres).toStdString();
    }
}

// Fit options answered OK with the weighing by uncertainties switched on: the parameter graph's fit
// is still what Save writes, or the user has been told it is gone.
TEST_F(SequencesCommandes, FitOptionsWithChi2KeepTheParameterGraphsFit)
{
    const QString nom = Chemin(QStringLiteral("chi2-ajuste.tw3"));
    QFile::remove(nom);
    ASSERT_TRUE(QFile::copy(Document(Tdocument::ajuste), nom));
    Redemarre();
    Ouvre(nom);
    AttendDessin();
    const QString premier = Chemin(QStringLiteral("chi2-avant.tw3"));
    const QString second = Chemin(QStringLiteral("chi2-apres.tw3"));
    for (const QString& f : {premier, second})
        QFile::remove(f);
    EnregistreSous(premier, filtreTw3);
    const QByteArray avant = SansDisposition(Octets(premier));
    ASSERT_TRUE(avant.contains("AJUSTEMENT GLB"));
    ASSERT_NE(FgrapheVariab, nullptr);
    utilisateur.erreurs.clear();
    utilisateur.messages.clear();
    bool ouvert = false;
    QuandModal<TOptionModeleDlg>([&ouvert](TOptionModeleDlg* d) {
        ouvert = true;
        d->findChild<QCheckBox*>(QStringLiteral("Chi2CB"))->setChecked(true);
        d->findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
    });
    Enfant<QAction>(FgrapheVariab, "OptionsModeleItem")->trigger();
    AttendDessin();
    ASSERT_TRUE(ouvert);
    EnregistreSous(second, filtreTw3);
    const QByteArray apres = SansDisposition(Octets(second));
    const QString dit = (utilisateur.textesErreurs() + utilisateur.messages).join(u'|');
    EXPECT_TRUE(apres.contains("AJUSTEMENT GLB") || dit.contains(QStringLiteral("parameter graph")))
        << "the parameter graph's fit dropped without a word:\n" << Differences(avant, apres).toStdString();
}

// Rows deleted from a fitted page, or pasted after its last row, move what the parameter graph's
// fit stood on (here a constant worked out from the rows): Save keeps that fit, or the user is
// told it went.
TEST_F(SequencesCommandes, RowsDeletedOrPastedTellWhenTheParameterGraphsFitGoes)
{
    const QString nom = Chemin(QStringLiteral("lignes-ajuste.tw3"));
    const QString apres = Chemin(QStringLiteral("lignes-apres.tw3"));
    QFile::remove(nom);
    ASSERT_TRUE(QFile::copy(Document(Tdocument::ajuste), nom));
    Redemarre();
    Ouvre(nom);
    AttendDessin();
    FValeurs->FixeLignesMemo(FValeurs->LignesMemo() << QStringLiteral("ym=mean(y)"));
    Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
    AttendDessin();
    ASSERT_TRUE(fgrapheParam->AjustementGlbEcrit().has_value());
    QFile::remove(nom);
    EnregistreSous(nom, filtreTw3);
    ASSERT_TRUE(Octets(nom).contains("AJUSTEMENT GLB"));

    const std::pair<const char*, std::function<void(QTableView*)>> cas[] = {
        {"rows deleted",
         [this](QTableView* grille) {
             grille->selectionModel()->select(
                 QItemSelection(grille->model()->index(2, 0), grille->model()->index(4, 1)),
                 QItemSelectionModel::ClearAndSelect);
             utilisateur.reponses.push_back(true);
             Enfant<QAbstractButton>(FValeurs, "DelLinesBtn")->click();
             utilisateur.reponses.clear();
         }},
        {"rows pasted after the last",
         [this](QTableView* grille) {
             grille->setFocus();
             grille->setCurrentIndex(grille->model()->index(9, 0));
             QGuiApplication::clipboard()->setText(QStringLiteral("9\t9.9\n10\t11.1\n11\t11.9\n"));
             Q_EMIT Enfant<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
             Declenche("PasteItem");
         }},
    };
    for (const auto& [route, action] : cas) {
        SCOPED_TRACE(route);
        Redemarre();
        Ouvre(nom);
        AttendDessin();
        Declenche("GrandeursBtn");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        QCoreApplication::processEvents();
        utilisateur.erreurs.clear();
        utilisateur.messages.clear();
        const int lignes = tabPages[pageCourante]->nmes();
        action(Enfant<QTableView>(FValeurs, "gridVariab"));
        AttendDessin();
        ASSERT_NE(tabPages[pageCourante]->nmes(), lignes);
        QFile::remove(apres);
        EnregistreSous(apres, filtreTw3);
        const QString dit = (utilisateur.textesErreurs() + utilisateur.messages).join(u'|');
        EXPECT_TRUE(Octets(apres).contains("AJUSTEMENT GLB") || dit.contains(QStringLiteral("parameter graph")))
            << "the parameter graph's fit dropped without a word";
    }
}

// Every command that moves what the parameter graph's fit stood on (here a constant worked out
// from the rows) drops that fit and says so once; one that leaves it standing says nothing and
// Save keeps the fit.
TEST_F(SequencesCommandes, EveryCommandThatDropsTheParameterGraphsFitSaysSo)
{
    const QString nom = Chemin(QStringLiteral("abandon-ajuste.tw3"));
    const QString apres = Chemin(QStringLiteral("abandon-apres.tw3"));
    QFile::remove(nom);
    ASSERT_TRUE(QFile::copy(Document(Tdocument::ajuste), nom));
    Redemarre();
    Ouvre(nom);
    AttendDessin();
    ASSERT_EQ(NbrePages, 3);
    FValeurs->FixeLignesMemo(FValeurs->LignesMemo() << QStringLiteral("ym=mean(y)"));
    Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
    AttendDessin();
    ASSERT_TRUE(fgrapheParam->AjustementGlbEcrit().has_value());
    QFile::remove(nom);
    EnregistreSous(nom, filtreTw3);
    ASSERT_TRUE(Octets(nom).contains("AJUSTEMENT GLB"));

    const auto tape = [](int colonne, const QString& texte) {
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        ASSERT_TRUE(TapeCellule(grille, 0, colonne, [&texte](QWidget* e) {
            if (auto* champ = qobject_cast<QLineEdit*>(e))
                champ->selectAll();
            QTest::keyClicks(e, texte);
        }));
    };
    const auto memo = [](const QString& de, const QString& en) {
        QStringList lignes = FValeurs->LignesMemo();
        lignes.replaceInStrings(de, en);
        FValeurs->FixeLignesMemo(lignes);
        Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    };
    struct Tcas {
        const char* route;
        std::function<void()> action;
        bool lache;
    };
    const Tcas cas[] = {
        {"Update, the constant changed", [&] { memo(QStringLiteral("ym=mean(y)"), QStringLiteral("ym=2*mean(y)")); },
         true},
        {"Update, nothing changed", [&] { memo(QString(), QString()); }, false},
        {"Update, changed and set back",
         [&] {
             memo(QStringLiteral("ym=mean(y)"), QStringLiteral("ym=2*mean(y)"));
             memo(QStringLiteral("ym=2*mean(y)"), QStringLiteral("ym=mean(y)"));
         },
         true},
        {"a value typed", [&] { tape(1, QStringLiteral("47")); }, true},
        {"rows sorted by y",
         [&] {
             QuandModal<TSuppressionDlg>([](TSuppressionDlg* d) {
                 auto* liste = d->findChild<QListWidget*>(QStringLiteral("ListeVariableBox"));
                 liste->setCurrentItem(liste->findItems(QStringLiteral("y"), Qt::MatchExactly).value(0));
                 d->findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
             });
             Enfant<QAbstractButton>(FValeurs, "TriBtn")->click();
         },
         false},
        // The row moves to its place; the mean of y stays.
        {"a time typed out of order", [&] { tape(0, QStringLiteral("99")); }, false},
        {"a page added", [&] { Declenche("PageAddItem"); }, true},
        {"a page deleted",
         [&] {
             utilisateur.reponses.push_back(true);
             Declenche("PageDelItem");
             utilisateur.reponses.clear();
         },
         true},
    };
    for (const Tcas& c : cas) {
        SCOPED_TRACE(c.route);
        Redemarre();
        Ouvre(nom);
        AttendDessin();
        Declenche("GrandeursBtn");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        QCoreApplication::processEvents();
        utilisateur.erreurs.clear();
        utilisateur.messages.clear();
        c.action();
        AttendDessin();
        QFile::remove(apres);
        EnregistreSous(apres, filtreTw3);
        const QStringList dites = (utilisateur.textesErreurs() + utilisateur.messages).filter(QStringLiteral("parameter graph"));
        EXPECT_EQ(Octets(apres).contains("AJUSTEMENT GLB"), !c.lache);
        EXPECT_EQ(dites.size(), c.lache ? 1 : 0) << dites.join(u'|').toStdString();
    }
}

struct TcasFixe {
    Tdocument document;
    const char* pas;
    // The seed the sequence was found with, for steps whose choices it draws (a paste's cells);
    // else the case's place in the list.
    unsigned graine = 0;
};
// Sequences that failed once, each kept as it was found.
const TcasFixe casFixes[] = {
    // A changed formula, a comment line: a save keeps them, so Exit asks.
    {Tdocument::simulation, "formula"},
    {Tdocument::ajuste, "memo save memo"},
    // Pages merged by an outside program's macro.
    {Tdocument::clavier, "macromerge"},
    // The parameter graph's model changed and fitted.
    {Tdocument::ajuste, "parammodel"},
    // The video window brought back on a reopened video document, which stays unchanged.
    {Tdocument::video, "acquisition addpage"},
    // A LaTeX export through the choice of pages changes neither the document nor its fits, the
    // page choice made for it cancelled or not.
    {Tdocument::ajuste, "latexchoice next latexchoice"},
    // The peaks the spectrum labels are labelled again once reopened (the round trip).
    {Tdocument::ajuste, "graph"},
    // An angle mode a save keeps makes Exit ask; set back as the file holds it, nothing to ask.
    {Tdocument::ajuste, "save angles angles"},
    {Tdocument::simulation, "angles save angles"},
    // A line typed in the expressions and not compiled yet is written by a save.
    {Tdocument::simulation, "memotext"},
    // A page deleted from superposed pages: drawn no more, and Exit asks.
    {Tdocument::ajuste, "superpose delpage graph"},
    // Stored fits shown on reopening, and a refused open, ask nothing.
    {Tdocument::page2, "next previous badopen next"},
    // Hand-set parameters animated, read back from XML as saved.
    {Tdocument::animation, "next previous"},
    // The frame closed while the expressions wait to be compiled and the spectrum is shown: its
    // windows, hidden on the way, do no work.
    {Tdocument::ajuste, "formula copy tabs save undo layout next copy print"},
    // Expressions that do not compile are saved as typed: Exit asks.
    {Tdocument::simulation, "memobad"},
    // Names typed for a simulation's control variable rename nothing in the document opened next.
    {Tdocument::ajuste, "controlname"},
    // An extension typed in Save as chooses the format, native or XML, and the document goes round.
    {Tdocument::ajuste, "saveastyped"},
    {Tdocument::animation, "saveastyped"},
    // A document made from a sound or a video, saved as XML, reads back as one.
    {Tdocument::son, "saveastyped"},
    {Tdocument::video, "saveastyped"},
    // Ctrl+V in the expressions with nothing ever copied.
    {Tdocument::simulation, "pastenothing"},
    // The parameter graph's model the document holds typed again and fitted leaves nothing to
    // ask; another one asks, and set back as it was read, asks nothing again.
    {Tdocument::ajuste, "paramsame"},
    {Tdocument::ajuste, "paramother paramsame"},
    {Tdocument::ajuste, "paramother save paramsame"},
    // A page left out of the parameter graph's fit is written: Exit asks.
    {Tdocument::ajuste, "parampages"},
    // Grid widths a look at the tabs changes are no change to ask about; a save as XML is a save.
    {Tdocument::animation, "tabs memo"},
    // The expressions compiled again drop the parameter graph's fit; saved parameters are new
    // constants: Exit asks for both.
    {Tdocument::ajuste, "reset"},
    {Tdocument::ajuste, "saveparam"},
    // A page added without a fit: the parameter graph leaves it out without making it inactive
    // when the document is read again, and the spectrum's rows are those of the first page.
    {Tdocument::ajuste, "addpage"},
    // An added page visited: the fit it cannot have leaves it no parameters.
    {Tdocument::ajuste, "addpage save previous next"},
    // Independent pages fitted again as they stand: nothing to ask.
    {Tdocument::independantes, "fit next previous fit"},
    // The expressions compiled again drop the fit of the page not shown: Exit asks.
    {Tdocument::independantes, "layout reset"},
    // A value typed then typed back as it was, a formula changed then set back: the document read,
    // or saved, is again what its file holds, and Exit asks nothing.
    {Tdocument::clavier, "valueback"},
    {Tdocument::clavier, "save valueback"},
    {Tdocument::simulation, "formulaback"},
    {Tdocument::simulation, "save formulaback"},
    // Parameters saved again as the constants the file holds already: nothing to ask.
    {Tdocument::ajuste, "saveparam save reopen saveparam"},
    {Tdocument::animation, "previous saveparam save reopen saveparam"},
    // Parameters saved as constants on a document whose band showed none go round as saved.
    {Tdocument::page2, "saveparam"},
    // The last but one page deleted: the window in front stays in front and draws the page left.
    {Tdocument::page2, "next delpage"},
    // A page of its own model visited after its fit was dropped, by Reset or by a value typed on
    // it: shown as it stands, fitted by nobody, no box.
    {Tdocument::independantes, "next reset next"},
    {Tdocument::independantes, "value next previous"},
    // A deleted page put back and left again keeps its own model; the page that takes a deleted
    // page's place keeps the fit the document gave it.
    {Tdocument::independantes, "delpage undo previous"},
    {Tdocument::independantes, "graph delpage"},
    // A page deleted from superposed pages while another window covers the graph, then another
    // page shown: the graph, once it shows, draws the pages left.
    {Tdocument::page2, "superpose quantities delpage previous"},
    // A page holding its own model visited after Reset compiles that model: what Save writes of
    // the pages' fit flags stays as it was, and goes round as saved.
    {Tdocument::independantes, "saveparam reset value previous"},
    {Tdocument::independantes, "copy next valueback option formulaback angles saveparam next"},
    // A fit refused on a page added empty compiles the model and fits nothing: Save, reopen, Save
    // give the same bytes.
    {Tdocument::page2, "fit angles undo addpage previous next fit"},
    // A line typed in the expressions then undone leaves a blank line the compilation a save runs
    // first takes away: a look that applies the expressions changes nothing a save writes.
    {Tdocument::simulation, "memotext undo graph"},
    // Expressions typed and not applied, then another window in front: they are applied as typed.
    {Tdocument::simulation, "memotext graph"},
    {Tdocument::clavier, "memotext tabs next"},
    // The document's own file read again while only a change undone by hand set the flag.
    {Tdocument::simulation, "formulaback controlname"},
    {Tdocument::simulation, "memobad save undo"},
    // A page whose fit a value typed on it dropped stays unfitted when it is shown again.
    {Tdocument::ajuste, "next value next previous"},
    // Pages merged by a macro were never fitted: shown, they stay so.
    {Tdocument::ajuste, "macromerge previous"},
    // With a model per page, a page fitted keeps its model from the fit on: leaving it is a look.
    {Tdocument::independantes, "macromerge fit previous"},
    // A line typed in the expressions then undone: a look that leaves the quantities window
    // applies nothing, and the parameter graph keeps its fit.
    {Tdocument::ajuste, "dialog next memotext undo graph layout delpage"},
    {Tdocument::ajuste, "fourier memotext undo fourier option dialog superpose memo parampages addpage"},
    // With a model per page, another model typed and fitted on page 2 leaves page 1 its own.
    {Tdocument::independantes, "next pagemodel previous"},
    // Frames measured in a new video and not handed over go only after the user's Yes.
    {Tdocument::video, "videopoints"},
    // A keyboard page cleared by the table's Reset, then a value typed in its entry row.
    {Tdocument::clavier, "clearpage value"},
    // A reopened document whose expressions hold units, a logical and bare numbers fits a line.
    {Tdocument::unites, "fitline"},
    // Save parameters on a one-page fit: every name stays one quantity's, and the fit goes round.
    {Tdocument::unepage, "saveparam"},
    // A byte that is no UTF-8 in a document marked UTF-8 is kept, and saved as read.
    {Tdocument::utf8, "save reopen"},
    // Damaged documents the reader accepts are saved as they read.
    {Tdocument::abime1, "save reopen"},
    {Tdocument::abime2, "save reopen"},
    {Tdocument::abime3, "save reopen"},
    {Tdocument::abime4, "save reopen"},
    // A page deleted shows the page left with its own model and stored fit, and tells nothing;
    // the pages left keep their fits, so a page added then deleted leaves nothing to ask, but for
    // the parameter graph's fit, which the page added took away (Exit asks then).
    {Tdocument::independantes, "next previous delpage"},
    {Tdocument::page2, "addpage delpage"},
    {Tdocument::ajuste, "addpage delpage"},
    // The pages holding a model of their own deleted: Save, reopen, Save give the same bytes.
    {Tdocument::independantes, "addpage previous delpage previous delpage"},
    {Tdocument::independantes, "addpage next delpage delpage"},
    // A changed document saved as the other format by the extension typed: that file is the
    // document's own from then on, and goes round as it.
    {Tdocument::ajuste, "value saveastyped"},
    // A page deleted beside hand-set parameters shows them as stored, with no warning.
    {Tdocument::animation, "undo option formula latexchoice delpage"},
    // Expressions that do not compile, saved, then a refused open: the document given back keeps
    // its pages' fit flags, as a read of its file does.
    {Tdocument::ajuste, "memobad save badopen"},
    {Tdocument::independantes, "memobad save badopen"},
    // Pages superposed while the parameter graph's model marks the document, that model then set
    // back: the superposition is still asked about.
    {Tdocument::ajuste, "paramother superpose paramsame"},
    // Expressions typed, then a merge by macro refused (an XML document): the box is all it
    // does, and the typing is still asked about.
    {Tdocument::animation, "memotext macromerge"},
    // A title line an outside program's columns bring goes to the expressions: Exit asks.
    {Tdocument::clavier, "macrotitle"},
    // A page of an XML document cleared by the table's Reset: its fit interval goes round as read.
    {Tdocument::animation, "next clearpage"},
    // A line fitted on a page whose graph comes back in front after another page was shown, and
    // on points a value typed took off the line: the line is fitted.
    {Tdocument::animation, "tabs next fitline"},
    {Tdocument::independantes, "value fitline"},
    // Reopened with expressions that do not compile, a value typed back: nothing to ask.
    {Tdocument::animation, "memobad save controlname valueback"},
    // A page deleted, one left out by the parameter graph's choice, the active one deleted: the
    // page left is active, as a reading makes it.
    {Tdocument::ajuste, "delpage parampages delpage"},
    // A column an outside program adds to a document that calculates a quantity: the new
    // quantity goes among the experimental ones, as a read of the document saved places it.
    {Tdocument::simulation, "macrocolumns"},
    // Expressions that do not compile, saved, then a line typed and undone: the empty line its
    // Return left is no change, since no save writes it.
    {Tdocument::page2, "memobad save memotext undo"},
    // Saved as XML, then frames measured in a video and the document's file opened again: the
    // document is what the XML file holds (its pages all active, the constants band as a read
    // makes it), and nothing is left to ask.
    {Tdocument::ajuste, "parampages reset videopoints macrocolumns saveastyped videopoints memobad copy"},
    {Tdocument::ajuste, "macrotitle saveparam reset tabs saveastyped previous videopoints pagemodel clearpage latex"},
    // A page cleared by the table's Reset before its stored fit was shown: that fit goes with its
    // rows, and is neither saved nor tried on the empty page.
    {Tdocument::ajuste, "clearpage print formulaback undo formula memobad"},
    {Tdocument::ajuste, "clearpage previous memobad quantities graph formulaback saveparam"},
    // Values pasted into the table leave its rows sorted as the paste ends: a print, a look at the
    // graph, the tabs or another layout moves no row, and leaves the other pages their fits.
    {Tdocument::page2, "valueback paste paste memobad print parammodel paste tabs acquisition next", 6000057},
    {Tdocument::independantes, "fit macrotitle angles valueback paste paramother graph dialog angles",
     6000688},
    {Tdocument::ajuste, "paste value macromerge latex clearpage print", 6000926},
    {Tdocument::animation, "paste fourier quantities saveparam valueback layout clearpage valueback",
     7300174},
    {Tdocument::independantes, "latexchoice parammodel paste parammodel valueback formula graph", 6000958},
    // Expressions that do not compile, told once: a line typed or brought by a macro after them,
    // then a page deleted (the expressions applied on the way), shows the same error no more.
    {Tdocument::independantes, "memobad parampages memotext delpage memotext videopoints", 6000742},
    {Tdocument::independantes,
     "angles memobad undo macrotitle delpage macrotitle pastenothing macrotitle clearpage"},
    // A page cleared, then one row typed without y: the fit interval keeps that row, and reopened
    // keeps it too.
    {Tdocument::page2, "undo clearpage value pastenothing quantities reset macrotitle paste formula", 8903210},
    // Values pasted leave the first row of a fit interval without y: the interval starts after it,
    // as it does once the document is reopened.
    {Tdocument::ajuste, "tabs paste videopoints paste valueback layout quantities parammodel", 91210},
    // A row typed out of order, then expressions typed: the row takes its place as the table's sheet
    // is left for the expressions, and the LaTeX export applies the expressions as Save does.
    {Tdocument::page2, "reopen previous value videopoints copy macrotitle memotext fitline latex", 8400092},
    // The same, then the tabs: leaving the expressions applies the lines as typed, the row having
    // taken its place as the table's sheet was left.
    {Tdocument::animation,
     "macromerge option value memotext paramsame paramother tabs formulaback macrotitle pagemodel", 8431035},
    // A row typed out of order, then expressions typed: the row takes its place as the table's sheet
    // is left, and the expressions still wait after another page is shown.
    {Tdocument::page2, "fourier value memotext parampages next copy", 9103555},
    {Tdocument::page2, "option formulaback value memotext previous memotext videopoints memotext memo", 9103615},
    // Expressions typed, then undone back to those compiled: leaving their sheet compiles nothing, so
    // the fit another page read from its file and has not shown yet stays, as a save keeps it.
    {Tdocument::independantes, "memo layout undo tabs option", 12107522},
    // The statistics window looked at adds nothing to what Save writes.
    {Tdocument::ajuste, "statistics"},
    {Tdocument::clavier, "statistics save next statistics"},
    // A time animation given up writes no animated parameter it never set.
    {Tdocument::simulation, "animtime"},
    {Tdocument::ajuste, "animtime save"},
    // Leaving the hand-set parameters' animation for f(t), then none, is a change Exit asks about.
    {Tdocument::animation, "animtime"},
    // The Coordinates dialog answered OK with nothing changed, or Cancel, is a look.
    {Tdocument::simulation, "coordok"},
    {Tdocument::ajuste, "coordok coordcancel"},
    {Tdocument::animation, "coordok"},
    // A unit or a name changed and set back: the pages keep their fits, or Exit asks.
    {Tdocument::independantes, "unitback"},
    {Tdocument::independantes, "nameback"},
    {Tdocument::page2, "unitback"},
    {Tdocument::page2, "nameback"},
    {Tdocument::ajuste, "unitback"},
    {Tdocument::animation, "unitback"},
    {Tdocument::ajuste, "nameback"},
    {Tdocument::ajuste, "unitback saveastyped"},
    {Tdocument::ajuste, "nameback saveastyped"},
    {Tdocument::ajuste, "saveastyped unitback"},
    // The readings saved as t0, then t's unit changed and set back: t0 follows t both ways.
    {Tdocument::page2, "saveposition unitback"},
    {Tdocument::animation, "saveposition unitback"},
    {Tdocument::ajuste, "parampages saveastyped"},
    {Tdocument::ajuste, "parampages save saveastyped"},
    // A value typed or pasted is in its column, and a paste takes no row away.
    {Tdocument::clavier, "value paste"},
    {Tdocument::page2, "paste value paste"},
    {Tdocument::page2, "next unitback"},
    {Tdocument::independantes, "next nameback"},
    // Parameters saved as constants, then a unit or a name changed and set back: the parameter
    // graph keeps its fit and its parameters' units.
    {Tdocument::ajuste, "saveparam unitback"},
    {Tdocument::ajuste, "saveparam nameback"},
    {Tdocument::ajuste, "saveparam saveastyped unitback"},
    // A page, rows or a quantity deleted, then Undo: what Save writes is what it was, the page at
    // its place with its model and fit.
    {Tdocument::ajuste, "delpageundo"},
    {Tdocument::ajuste, "next delpage undo"},
    {Tdocument::independantes, "delpageundo"},
    {Tdocument::page2, "delpageundo"},
    {Tdocument::animation, "next delpageundo"},
    {Tdocument::ajuste, "delrowsundo"},
    {Tdocument::clavier, "delrowsundo"},
    // Rows put back on a merged page never fitted here: no fit is made for them.
    {Tdocument::independantes, "macromerge delrowsundo", 2767},
    // Pages merged with a model each: they keep it, and their parameters under their names, so a
    // page deleted then put back leaves what Save writes.
    {Tdocument::independantes, "previous macromerge delpageundo"},
    // Rows put back before a row without values: they take their place again, before it.
    {Tdocument::clavier, "paste delrowsundo", 2003},
    // A simulation's rows put back are computed on the step they had.
    {Tdocument::simulation, "delrowsundo", 2},
    {Tdocument::page2, "delvarundo"},
    // Rows deleted then put back once Reset dropped every fit: the models' intervals are what
    // they were (the deletion set an unset interval to the rows it left).
    {Tdocument::animation, "macrocolumns paramadd saveastyped saveparam reset valueback delrowsundo", 1426},
    {Tdocument::ajuste, "delvarundo"},
    // The crosshair's readings saved under the names offered, gaps included; a name refused then
    // Cancel makes nothing.
    {Tdocument::ajuste, "saveposition"},
    {Tdocument::ajuste, "savepositioncancel"},
    {Tdocument::simulation, "savepositioncancel saveposition"},
    {Tdocument::clavier, "save savepositioncancel saveposition next"},
    // The first value typed after Parameters › Add is the new parameter's.
    {Tdocument::simulation, "paramadd"},
    {Tdocument::clavier, "paramadd save"},
    // The same on documents whose model is compiled again meanwhile.
    {Tdocument::ajuste, "paramadd"},
    {Tdocument::independantes, "paramadd"},
    // Each export read back and held to the screen: the Python arrays, every page's rows in CSV
    // and text, the fit results in LaTeX; none changes what Save writes.
    {Tdocument::ajuste, "pythonread csvread textread latexread next latexread"},
    {Tdocument::independantes, "csvread latexread next latexread"},
    {Tdocument::page2, "pythonread textread latexread"},
    {Tdocument::simulation, "pythonread csvread"},
    {Tdocument::son, "textread pythonread"},
    {Tdocument::unites, "csvread pythonread latexread"},
    // A quantity's properties answered OK unchanged is a look; the document's own file merged by
    // the menu, independent pages toggled and the spectrum's harmonics changed are asked about
    // exactly when Save would write otherwise; Save with nothing to ask keeps the file's bytes;
    // New, Open and Exit answered Cancel keep the document, its changes and its file.
    {Tdocument::ajuste, "propertiesok savesame harmonicsback savesame harmonics"},
    {Tdocument::simulation, "propertiesok savesame"},
    {Tdocument::animation, "propertiesok savesame"},
    {Tdocument::clavier, "mergemenu newcancel opencancel exitcancel savesame"},
    {Tdocument::animation, "mergemenu independent exitcancel"},
    {Tdocument::ajuste, "independent newcancel opencancel exitcancel"},
    {Tdocument::independantes, "independent savesame"},
    {Tdocument::page2, "independent save independent"},
    // Independent pages ticked on the fitted document, then a name changed and set back: pages 2
    // and 3 keep the fits they had.
    {Tdocument::ajuste, "independent nameback"},
    // Independent pages ticked on the fitted document, whose parameter graph fits c over the
    // pages' a: a page model typed then, with a parameter of its own, is defined and fitted.
    // Reopened on that page, the parameter graph's model no longer finds a: the parameters the
    // file holds stay, and Save writes them again; typed on another page, the same.
    {Tdocument::ajuste, "independent undo pagemodel"},
    {Tdocument::ajuste, "next independent pagemodel"},
    // Rows deleted then put back on a page the line was never fitted on, the model shown: the
    // page stays unfitted, and Save writes what it wrote before the deletion.
    {Tdocument::page2, "acquisition independent delrowsundo", 1498},
    // Saved with expressions that do not compile and a model per page: reopened, the pages not
    // shown keep their stored fits through the parameter graph's evaluation.
    {Tdocument::ajuste, "independent memobad"},
    {Tdocument::son, "harmonics exitcancel"},
    {Tdocument::ajuste, "harmonics"},
    {Tdocument::ajuste, "harmonicsback"},
    // The Data crosshairs looked at change nothing Save writes.
    {Tdocument::ajuste, "datacursor"},
    {Tdocument::clavier, "save datacursor"},
    // The table's uncertainties shown and hidden again: a look, which leaves the modified flag.
    {Tdocument::video, "graph savesame fitline propertiesok layout option", 4047},
    // The parameter graph's fit refused (too many parameters for the pages taken), then a unit
    // changed and set back: the XML document writes the global parameters' units it wrote before.
    {Tdocument::ajuste, "saveastyped parampages unitback"},
    // A fit's uncertainty whose 15 digits end on a half at the 13th: read back as saved.
    {Tdocument::ajuste, "fitline parammodel saveparam paste unitback reopen animtime fitline next", 6822},
    // Page parameters saved as constants, then the next page shown (its own model fitted): the
    // new constants are none the parameter graph's fit stood on, which Save keeps writing.
    {Tdocument::ajuste, "independent saveparam next"},
};

TEST_F(SequencesCommandes, FixedCases)
{
    unsigned graine = 0;
    // TAV_CAS_FIXES=text replays only the cases whose steps hold that text, each with its seed.
    const QString filtre = qEnvironmentVariable("TAV_CAS_FIXES");
    for (const TcasFixe& c : casFixes) {
        if (!filtre.isEmpty() && !QString::fromLatin1(c.pas).contains(filtre)) {
            ++graine;
            continue;
        }
        SCOPED_TRACE(testing::Message() << nomsDocuments[int(c.document)] << ": " << c.pas);
        std::vector<const Tetape*> pas;
        for (const QString& nom : QString::fromLatin1(c.pas).split(u' ', Qt::SkipEmptyParts)) {
            const Tetape* e = EtapeNommee(nom);
            ASSERT_NE(e, nullptr) << nom.toStdString();
            pas.push_back(e);
        }
        ++graine;
        Joue(c.document, pas, c.graine != 0 ? c.graine : graine);
    }
}

} // namespace
