// The hand-overs of the acquisition windows through the whole program: each window's "Process"
// clicked as the user clicks it, then the window found again and its next hand-over added as a
// page; and the files those windows refuse, which leave no window behind.
#include "../../core/support/video_essai.h"
#include "../shell/programme_essai.h"
#include "audio_factice.h"
#include "camera_factice.h"
#include "controles_son.h"

#include "acquisition/ChronoBitmap.h"
#include "acquisition/ChronoEch.h"
#include "acquisition/CourbesU.h"
#include "acquisition/OptiqueU.h"
#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg.h"
#include "acquisition/WavMain.h"
#include "acquisition/captureCamera.h"
#include "acquisition/courbesEch.h"
#include "acquisition/fenetre_image.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "platform/messages.h"
#include "util/fft.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

class Remises : public Programme {
protected:
    void SetUp() override
    {
        // The store of the video's measures lives as long as the program.
        CorrectionRS = &store_;
        Programme::SetUp();
        ASSERT_TRUE(QDir().mkpath(repertoireTemp));
        modifConfig = true; // the settings stay those of the test
    }
    void TearDown() override
    {
        Programme::TearDown();
        CorrectionRS = nullptr;
        modifConfig = false;
        modeAcquisition = acqClavier;
    }

    // A white picture with black dots along a line, drawn without antialiasing.
    QString Points(const QString& nom)
    {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::black);
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QPoint(100 + 100 * i, 400 - 40 * i), 4, 4);
        p.end();
        const QString chemin = Chemin(nom);
        EXPECT_TRUE(image.save(chemin));
        return chemin;
    }
    // A mono sound of n samples at 44100 Hz.
    QString Son(const QString& nom, int n)
    {
        TvecteurSon son;
        son.freqAudio = 44100;
        son.FNbrePoints = n;
        for (int i = 0; i < n; ++i)
            son.valeur.push_back(float(std::sin(i / 10.0) / 2));
        const QString chemin = Chemin(nom);
        EXPECT_TRUE(son.ecrit(chemin, false, f16));
        return chemin;
    }
    // File > Add, the file typed in the dialog.
    void Ajoute(const QString& chemin)
    {
        RepondDialogue(chemin);
        Commande("FileAddItem")->trigger();
    }

    // The window's "Process" as the user clicks it, then the windows the new document let go
    // freed as the event loop frees them.
    static void Traite(QWidget* fenetre)
    {
        Clique(Controle<QAbstractButton>(fenetre, "TavinexoBtn"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Page 2 holds what page 1 holds, row for row.
    static void MemesPages()
    {
        ASSERT_EQ(NbrePages, 2);
        ASSERT_EQ(tabPages[2]->nmes(), tabPages[1]->nmes());
        const auto n = static_cast<std::ptrdiff_t>(tabPages[1]->nmes());
        for (int g = 0; g < NbreGrandeurs; ++g) {
            if (tabGrandeurs[g]->genreG != Variable)
                continue;
            const TVecteur& v1 = tabPages[1]->ValeurVar[g];
            const TVecteur& v2 = tabPages[2]->ValeurVar[g];
            ASSERT_GE(std::ssize(v1), n);
            ASSERT_GE(std::ssize(v2), n);
            EXPECT_TRUE(std::equal(v1.begin(), v1.begin() + n, v2.begin()))
                << tabGrandeurs[g]->nom.toStdString();
        }
    }

    TCorrectionRS store_;
    SystemeFactice systeme;
};

// The light-intensity, curve and chronophotography windows: "Process" makes a new document, the
// window stays the program's with what it held, and Window > Image (or Curves, Chronophotography)
// shows it again for a second "Process", which adds the same rows as page 2.
TEST_F(Remises, PictureWindowsMakeTheDocumentThenAddAPage)
{
    const QString image = Points(QStringLiteral("points.png"));
    const auto cliquePoints = [](TfenetreImage* f) {
        Controle<QAbstractButton>(f, "MesureBtn")->click();
        for (int i = 0; i < 5; ++i) {
            const QPointF p = QPointF(100 + 100 * i, 400 - 40 * i) * f->pasZoom;
            f->ImageMouseDown(p, Qt::LeftButton);
            f->ImageMouseUp(p, Qt::LeftButton);
        }
    };
    const struct {
        const char* commande;
        TfenetreCadre genre;
        TmodeAcquisition mode;
        std::function<void(QWidget*)> prepare;
    } cas[] = {
        {"FileNewIntensite", TfenetreCadre::optique, acqRS232,
         [&](QWidget* f) {
             RepondFichier(image);
             Controle<QAbstractButton>(f, "OpenBtn")->click();
         }},
        {"CourbesItem", TfenetreCadre::courbes, acqCourbes,
         [&](QWidget* f) {
             QuandModal<TEchelleBmpDlg>(
                 [](TEchelleBmpDlg* d) { Controle<QAbstractButton>(d, "OKBtn")->click(); });
             RepondFichier(image);
             Controle<QAbstractButton>(f, "FileBtn")->click();
             cliquePoints(static_cast<TCourbesForm*>(f));
         }},
        {"FileNewChronophoto", TfenetreCadre::chrono, acqChronophoto,
         [&](QWidget* f) {
             QuandModal<TEchelleMecaBmpDlg>([](TEchelleMecaBmpDlg* d) {
                 Controle<QAbstractButton>(d, "ReferenceCB")->setChecked(true);
                 Controle<QAbstractButton>(d, "OKBtn")->click();
             });
             RepondFichier(image);
             Controle<QAbstractButton>(f, "FileBtn")->click();
             cliquePoints(static_cast<TChronoForm*>(f));
         }},
    };
    // The hand-over names this program first: no comment of a page, no outside acquisition
    // program.
    const QString programme = QCoreApplication::applicationFilePath();
    const auto sansProgramme = [&programme] {
        for (int p = 1; p <= NbrePages; ++p)
            EXPECT_FALSE(tabPages[p]->CommentaireP.contains(programme))
                << p << ": " << tabPages[p]->CommentaireP.toStdString();
        for (const QString& ligne : VueDocument().LignesMemo())
            EXPECT_FALSE(ligne.contains(programme)) << ligne.toStdString();
        EXPECT_LT(listeAcquisition.IndexOf(programme), 0);
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        if (modifDonnees)
            NeSauvePas();
        Commande(c.commande)->trigger();
        const QPointer<QWidget> f = cadre->Fenetre(c.genre);
        ASSERT_NE(f, nullptr);
        c.prepare(f);
        ASSERT_TRUE(Controle<QAbstractButton>(f, "TavinexoBtn")->isEnabled());

        Traite(f);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(cadre->Fenetre(c.genre), f);
        ASSERT_EQ(NbrePages, 1);
        EXPECT_GE(tabPages[1]->nmes(), 5);
        EXPECT_EQ(modeAcquisition, c.mode);
        EXPECT_TRUE(modifDonnees);
        sansProgramme();
        // Each title or comment of the hand-over stands once in the expressions.
        QStringList memo = VueDocument().LignesMemo();
        EXPECT_EQ(memo.removeDuplicates(), 0) << memo.join(u'|').toStdString();

        Commande("AcquisitionItem")->trigger();
        ASSERT_TRUE(f->isVisible());
        Traite(f);
        ASSERT_NE(f, nullptr);
        MemesPages();
        EXPECT_EQ(modeAcquisition, c.mode);
        sansProgramme();
        EXPECT_EQ(tabPages[2]->CommentaireP, tabPages[1]->CommentaireP);
    }
}

// The sound window after "Processing": Window > Sound shows it empty, without the rate of the
// sound it no longer holds; the next sound opened in it becomes page 2.
TEST_F(Remises, SoundWindowFoundAgainEmptyAfterItsHandOver)
{
    Ouvre(Son(QStringLiteral("son.wav"), 60000));
    const QPointer<TWaveForm> f = WaveForm;
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(Controle<QLabel>(f, "FreqTavLabel")->text().isEmpty());
    Traite(f);
    ASSERT_EQ(NbrePages, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isVisible());

    Commande("AcquisitionItem")->trigger();
    ASSERT_EQ(WaveForm, f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Controle<QLabel>(f, "FreqLabel")->text(), "frequency");
    EXPECT_EQ(Controle<QLabel>(f, "FreqTavLabel")->text(), "");
    EXPECT_EQ(Controle<QLabel>(f, "DureeTot")->text(), " duration");
    EXPECT_FALSE(Controle<QAbstractButton>(f, "TavinexoBtn")->isEnabled());

    RepondFichier(Chemin(QStringLiteral("son.wav")));
    Controle<QAbstractButton>(f, "OpenBtn")->click();
    Traite(f);
    MemesPages();
}

// A document made from a sound, saved as XML by the extension typed in File > Save as, then
// opened: still a sound document, as its native file reads, so Pages > New brings the sound window
// back, and Save as writes the same bytes (the date aside) with nothing to ask before or after.
TEST_F(Remises, ASoundDocumentSavedAsXmlReadsBackAsOne)
{
    Ouvre(Son(QStringLiteral("son.wav"), 60000));
    Traite(WaveForm);
    ASSERT_EQ(NbrePages, 1);
    const QString xml = Chemin(QStringLiteral("son.txml"));
    EnregistreSous(xml);
    ASSERT_EQ(NomFichierData, xml);
    const QByteArray ecrit = Octets(xml);
    ASSERT_TRUE(ecrit.contains("<Acquisition>SON</Acquisition>"));

    Redemarre();
    Ouvre(xml);
    ASSERT_EQ(NbrePages, 1);
    // Read as a file, Pages > New would open File > Add.
    ASSERT_EQ(int(modeAcquisition), int(acqSon));
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    EXPECT_EQ(Commande("AcquisitionItem")->text().toStdString(), "&Sound");
    EXPECT_TRUE(Commande("AcquisitionItem")->isVisible());
    const QString copie = Chemin(QStringLiteral("copie.txml"));
    EnregistreSous(copie, QStringLiteral("Tavinexo XML (*.txml)"));
    const QRegularExpression date(QStringLiteral("<Date>[^<]*</Date>"));
    EXPECT_EQ(QString::fromUtf8(Octets(copie)).remove(date).toStdString(),
              QString::fromUtf8(ecrit).remove(date).toStdString());
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    Commande("PageAddItem")->trigger();
    ASSERT_NE(WaveForm, nullptr);
    EXPECT_TRUE(WaveForm->isVisible());
    EXPECT_EQ(NbrePages, 1);
}

// The webcam's recording handed to the video window, pointed there and handed over as the
// document; Window > Video shows the window with its measures, and a second hand-over adds
// page 2.
TEST_F(Remises, WebcamRecordingPointedInTheVideoWindowThenAPage)
{
    QString erreur;
    CameraEssai cameras;
    cameras.videoEnregistree =
        FabriqueVideo(QDir(dossier.path()), QStringLiteral("prise.avi"), QStringLiteral("10"), 1, &erreur);
    ASSERT_FALSE(cameras.videoEnregistree.isEmpty()) << erreur.toStdString();
    Commande("VideoItem")->trigger();
    const QPointer<TffmpegForm> video = ffmpegForm;
    ASSERT_NE(video, nullptr);
    Controle<QToolButton>(video, "CaptureBtn")->click();
    const QPointer<TVideoForm> webcam = VideoForm;
    ASSERT_NE(webcam, nullptr);
    // Once active, the window lists the cameras.
    const ControlesCamera ui(webcam);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.ComboBoxFormat->currentIndex() >= 0; }));
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    QTest::mouseClick(ui.RecordBtn, Qt::LeftButton);
    ASSERT_TRUE(webcam->acqFaite);
    Clique(Controle<QAbstractButton>(webcam, "ConvertBtn"));
    ASSERT_NE(webcam, nullptr);
    EXPECT_FALSE(webcam->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return video && video->indexCourant == 0; }, 30000));

    const auto pointe = [&video] {
        Controle<QSlider>(video, "TrackBar")->setValue(0);
        Controle<QAbstractButton>(video, "MesureBtn")->click();
        for (int i = 0; i < 5; ++i) {
            // Points of the source frames, wherever the window is drawn.
            const QPointF p = QPointF(20 + 10 * i, 30) * double(video->zoomBmp);
            video->PaintBoxMouseDown(p, Qt::LeftButton);
            video->PaintBoxMouseUp(p, Qt::LeftButton);
        }
        Traite(video);
    };
    pointe();
    ASSERT_NE(video, nullptr);
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 5);
    EXPECT_EQ(modeAcquisition, acqVideo);
    EXPECT_EQ(video->Nmes, 5);

    Commande("AcquisitionItem")->trigger();
    EXPECT_EQ(cadre->ZoneClient()->activeSubWindow(), video->parentWidget());
    pointe();
    ASSERT_NE(video, nullptr);
    MemesPages();
}

// A sound or a video refused, opened on no document or added to one: its one box, the document
// as it was, and no sound or video window left behind.
TEST_F(Remises, ARefusedSoundOrVideoLeavesNoWindowBehind)
{
    QByteArray rifx = Octets(Son(QStringLiteral("bon.wav"), 100));
    rifx.replace(0, 4, "RIFX");
    Ecrit(Chemin(QStringLiteral("gros.wav")), rifx);
    Ecrit(Chemin(QStringLiteral("film.avi")), QByteArray("RIFF\x10\0\0\0AVI rien", 16));
    Ecrit(Chemin(QStringLiteral("mesures.txt")), "t\ty\n0\t1\n1\t2\n2\t5\n");
    const struct {
        const char* fichier;
        bool ajout;
        const char* message;
    } cas[] = {
        {"gros.wav", false, "Big-endian .wav file (RIFX): not supported"},
        {"film.avi", false, "The video "},
        {"gros.wav", true, "Big-endian .wav file (RIFX): not supported"},
        {"film.avi", true, "The video "},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.fichier) + (c.ajout ? " added" : " opened"));
        if (c.ajout && NbrePages == 0) {
            Ouvre(Chemin(QStringLiteral("mesures.txt")));
            ASSERT_EQ(NbrePages, 1);
            ASSERT_FALSE(modifDonnees);
        }
        const int pages = NbrePages;
        const TmodeAcquisition mode = modeAcquisition;
        utilisateur.erreurs.clear();
        utilisateur.messages.clear();
        if (c.ajout)
            Ajoute(Chemin(QString::fromLatin1(c.fichier)));
        else
            Ouvre(Chemin(QString::fromLatin1(c.fichier)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QStringList boites = utilisateur.textesErreurs() + utilisateur.messages;
        ASSERT_EQ(boites.size(), 1) << qPrintable(boites.join(u'\n'));
        EXPECT_TRUE(boites.first().contains(QString::fromLatin1(c.fichier))) << qPrintable(boites.first());
        EXPECT_TRUE(boites.first().contains(QString::fromUtf8(c.message))) << qPrintable(boites.first());
        EXPECT_EQ(NbrePages, pages);
        EXPECT_FALSE(modifDonnees);
        if (c.ajout) {
            EXPECT_EQ(modeAcquisition, mode);
        }
        EXPECT_EQ(cadre->Fenetre(TfenetreCadre::son), nullptr);
        EXPECT_EQ(cadre->Fenetre(TfenetreCadre::video), nullptr);
        EXPECT_EQ(WaveForm, nullptr);
        EXPECT_EQ(ffmpegForm, nullptr);
        EXPECT_TRUE(cadre->findChildren<TffmpegForm*>().isEmpty());
        EXPECT_TRUE(cadre->findChildren<TWaveForm*>().isEmpty());
    }
}

// A sound too short to choose an excerpt from, opened by File > Open: it becomes the page at once,
// and its window closes as after Processing, leaving the sound in the variables graph.
TEST_F(Remises, AShortSoundOpenedBecomesThePageAndItsWindowCloses)
{
    Ouvre(Son(QStringLiteral("court.wav"), 20000));
    // What the open left to the event loop.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 20000);
    EXPECT_EQ(modeAcquisition, acqSon);
    ASSERT_NE(WaveForm, nullptr);
    EXPECT_FALSE(WaveForm->isVisible());
    ASSERT_NE(cadre->ZoneClient()->activeSubWindow(), nullptr);
    EXPECT_EQ(cadre->ZoneClient()->activeSubWindow()->widget(), FgrapheVariab);
}

// A sound the reader refuses, opened over a document made from sound: once its box is answered,
// the graph of the document given back is drawn again, axes and all.
TEST_F(Remises, ARefusedSoundLeavesTheGraphOfTheDocumentDrawn)
{
    Ouvre(Son(QStringLiteral("long.wav"), 60000));
    Traite(WaveForm);
    ASSERT_EQ(NbrePages, 1);
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    QTRY_VERIFY(G.grapheOK && G.modif.vide());
    QByteArray rifx = Octets(Son(QStringLiteral("bon.wav"), 100));
    rifx.replace(0, 4, "RIFX");
    Ecrit(Chemin(QStringLiteral("gros.wav")), rifx);

    // The program's own boxes: the box waits for the user while the graph is shown behind it.
    plateforme::MessagesFenetres boites;
    TinterfaceUtilisateur* installee = FixeInterfaceUtilisateur(&boites);
    QString message;
    QuandBoite([&message](QMessageBox* sauve) {
        sauve->button(QMessageBox::No)->click();
        QuandBoite([&message](QMessageBox* boite) {
            message = boite->text();
            QTest::qWait(50);
            boite->button(QMessageBox::Ok)->click();
        });
    });
    Ouvre(Chemin(QStringLiteral("gros.wav")));
    FixeInterfaceUtilisateur(installee);
    ASSERT_TRUE(message.contains("RIFX")) << qPrintable(message);
    ASSERT_EQ(NbrePages, 1);
    QTRY_VERIFY(G.grapheOK && G.modif.vide());
}

} // namespace
