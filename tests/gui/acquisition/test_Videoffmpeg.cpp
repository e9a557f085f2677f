// The video window reached from the main frame: videos made by the ffmpeg program opened and
// their frames shown, stepped and played; picture lists; the failures of the probe and of the
// program; the rolling-shutter dialog and the window's settings.
#include "../../core/support/video_essai.h"
#include "../quand_modal.h"
#include "../shell/cadre_test.h"

#include "acquisition/RollingShutterCalc.h"
#include "acquisition/RollingShutterU.h"
#include "acquisition/Videoffmpeg.h"
#include "acquisition/Videoffmpeg_images.h"
#include "platform/boitecouleur.h"
#include "platform/images.h"
#include "util/inifile.h"
#include "util/tavutil_nombres.h"

#include "controles_son.h"
#include "photo_exif.h"

#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

namespace {

// Runs the video window inside the main frame on real files: clips, picture lists and a fake
// `ffmpeg` that fails. A test opens the window by its menu command, gives it a file, then waits,
// because frames are extracted to bitmap files while the event loop runs. Those files are the
// reference: the picture shown is compared with the frame on disk, scaled to the window's zoom.
// Files are numbered from 1 but the slider and `indexCourant` from 0, so index 10 shows frame 11.
// The window is reached through the global `ffmpegForm`, and must be destroyed before the
// correction store and the frame it relies on.
class VideoCadre : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        ASSERT_TRUE(QDir().mkpath(repertoireTemp));
        // The global points into the fixture, so it is set before the window can be made and
        // cleared in `TearDown` before `store_` dies.
        CorrectionRS = &store_;
        Cree();
        CableVideo(*cadre);
        cadre->resize(1100, 750);
        cadre->show();
    }
    void TearDown() override
    {
        // The window goes first, while the correction store and the main frame still exist. After
        // a test that has already destroyed it, this relies on `ffmpegForm` being null again.
        Detruit(ffmpegForm);
        CorrectionRS = nullptr;
        FixeTransfertVideo({});
        Cadre::TearDown();
        // One test switches to French, so the locale is put back for the tests that follow.
        setLocaleUtilisateur(QLocale::c());
    }

    // A video in the test's folder, made once per name.
    QString Video(const QString& nom, const QString& cadence, double duree)
    {
        QString erreur;
        const QString chemin = FabriqueVideo(QDir(dossier.path()), nom, cadence, duree, &erreur);
        // `ASSERT_` macros need a function returning void, so a failed creation is recorded with
        // its reason and the empty path is still returned.
        EXPECT_FALSE(chemin.isEmpty()) << erreur.toStdString();
        return chemin;
    }

    // File/New/Video, then the file opened and its first frame waited for.
    TffmpegForm* Ouvre(const QString& video)
    {
        Commande("VideoItem")->trigger();
        TffmpegForm* f = ffmpegForm;
        EXPECT_NE(f, nullptr);
        // The expectation above does not stop the function; this return avoids using a null
        // window, and callers assert on the result.
        if (f == nullptr)
            return nullptr;
        f->OuvreFichier(video);
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->indexCourant == 0; }, 20000));
        return f;
    }

    // As the program's end does it: the window and its place among the frame's children.
    static void Detruit(TffmpegForm* f)
    {
        if (f == nullptr)
            return;
        // Deleting the subwindow deletes the form it holds. Deleting the form alone would leave an
        // empty subwindow in the frame.
        if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(f->parentWidget()))
            delete sousFenetre;
        else
            delete f;
    }

    // The bits per pixel a bitmap file's header announces.
    static int BitsParPixel(const QString& chemin)
    {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        // The bit count is a 16-bit little-endian number at bytes 28 and 29, so 30 bytes are
        // enough. Bytes 24 and 0 give 24 | 0 << 8 = 24. The casts to unsigned keep a byte above
        // 127 from turning negative. A file that is missing or too short gives 0, which matches no
        // expected depth.
        const QByteArray entete = f.read(30);
        return entete.size() < 30
                   ? 0
                   : static_cast<unsigned char>(entete[28]) | static_cast<unsigned char>(entete[29]) << 8;
    }

    static QString Frame(int numero) { return CheminImageVideo(TffmpegForm::RepertoireImages(), numero); }
    // Waits for a complete bitmap and not just for its name, since `ffmpeg` may still be writing
    // it. Gives false after a minute, so callers assert on it before using the frame.
    static bool AttendImage(int numero)
    {
        return QTest::qWaitFor([numero] { return ImageVideoComplete(Frame(numero)); }, 60000);
    }
    // The frame as the window shows it at its zoom.
    static QImage Attendue(const TffmpegForm* f, int numero)
    {
        const QImage image(Frame(numero));
        // The sizes are rounded one by one: at a zoom of 1.5, 160 × 120 becomes 240 × 180. The
        // conversion at the end matters because `QImage` equality also compares the format. The
        // scaling mode must match the window's, or the pixels would differ.
        return image
            .scaled(int(std::lround(image.width() * double(f->zoomBmp))),
                    int(std::lround(image.height() * double(f->zoomBmp))), Qt::IgnoreAspectRatio,
                    Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    }

    TCorrectionRS store_;
};

TEST_F(VideoCadre, VideoOpenedFromTheFrameShowsSteppedAndPlayedFrames)
{
    // French gives the decimal comma expected in the time label.
    setLocaleUtilisateur(QLocale(QLocale::French));
    TffmpegForm* f = Ouvre(Video("v.avi", "25", 4));
    ASSERT_NE(f, nullptr);
    auto* sousFenetre = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sousFenetre, nullptr);
    EXPECT_TRUE(sousFenetre->isMaximized());
    EXPECT_EQ(modeAcquisition, acqVideo);
    EXPECT_TRUE(f->Ouvert());
    EXPECT_EQ(f->windowTitle(), "Playing a video file with ffmpeg [v.avi]");
    EXPECT_DOUBLE_EQ(f->DureeImage, 0.04);
    EXPECT_EQ(Controle<QLabel>(f, "LabelFPS")->text(), "  25 frames/s ");
    EXPECT_EQ(Controle<QSlider>(f, "TrackBar")->minimum(), 0);
    // 4 s at 25 frames/s make 100 frames, hence indexes 0 to 99 and 0.04 s per frame.
    EXPECT_EQ(Controle<QSlider>(f, "TrackBar")->maximum(), 99);
    EXPECT_EQ(f->Largeur, 160);
    EXPECT_EQ(f->Hauteur, 120);
    EXPECT_FALSE(Controle<QLabel>(f, "CibleLabel")->isVisible());
    EXPECT_TRUE(Controle<QAbstractButton>(f, "MesureBtn")->isEnabled());
    EXPECT_EQ(Controle<QLabel>(f, "TempsLabel")->text(), "0,000/4 s ");
    // The axis colour contrasts with the first frame; later frames leave it.
    const TColor contraste = CouleurContrastee(CouleurMoyenneBitmap(QImage(Frame(1))), true);
    EXPECT_EQ(f->Couleur[0], contraste);
    EXPECT_EQ(Controle<BoiteCouleur>(f, "CouleurAxeCB")->couleur(), contraste);
    // A colour unlike the computed one, so the check after the slider moves shows that a later
    // frame does not compute it again.
    f->Couleur[0] = clLime;

    // The slider can only reach frames already on disk, so the whole clip is awaited before
    // moving. Frame 101 must not exist: the extraction adds no frame beyond the clip's 100.
    ASSERT_TRUE(AttendImage(100));
    EXPECT_FALSE(QFile::exists(Frame(101)));
    Controle<QSlider>(f, "TrackBar")->setValue(10);
    // `setValue` signals the change before it returns, so the index, the time and the picture are
    // checked without waiting. Index 10 stands for 10 × 0.04 = 0.4 s.
    EXPECT_EQ(f->indexCourant, 10);
    EXPECT_EQ(Controle<QLabel>(f, "TempsLabel")->text(), "0,400/4 s ");
    EXPECT_EQ(f->bitmapC, Attendue(f, 11));
    EXPECT_EQ(f->bitmapC.format(), QImage::Format_RGB888);
    EXPECT_EQ(f->Couleur[0], clLime);

    Controle<QAbstractButton>(f, "SuivantBtn")->click();
    EXPECT_EQ(f->indexCourant, 11);
    Controle<QAbstractButton>(f, "PrecedentBtn")->click();
    Controle<QAbstractButton>(f, "PrecedentBtn")->click();
    EXPECT_EQ(f->indexCourant, 9);
    EXPECT_TRUE(Controle<QAbstractButton>(f, "SuivantBtn")->isEnabled());

    // Playing runs from the selection start to the end, then stops.
    Controle<QSlider>(f, "TrackBar")->setValue(90);
    // Marks index 90 as the start of the selection. The slider then goes back to 0, so that Play
    // has to jump to 90 by itself.
    Controle<QAbstractButton>(f, "DebutBtn")->click();
    Controle<QSlider>(f, "TrackBar")->setValue(0);
    Controle<QAbstractButton>(f, "PlayBtn")->click();
    EXPECT_EQ(Controle<QSlider>(f, "TrackBar")->value(), 90);
    EXPECT_TRUE(f->TimerPlayImages->isActive());
    EXPECT_TRUE(QTest::qWaitFor([f] { return !f->TimerPlayImages->isActive(); }, 10000));
    EXPECT_EQ(f->indexCourant, 99);
    EXPECT_FALSE(Controle<QAbstractButton>(f, "SuivantBtn")->isEnabled());
    // Rewind returns to the selection start, 90, whereas Stop goes back to the first frame, 0.
    Controle<QAbstractButton>(f, "RewindBtn")->click();
    EXPECT_EQ(f->indexCourant, 90);
    Controle<QAbstractButton>(f, "StopBtn")->click();
    EXPECT_EQ(f->indexCourant, 0);
    EXPECT_EQ(f->BorneSelect, grapheu::bsNone);

    // Closing only minimises: the window and its frames stay.
    EXPECT_FALSE(f->close());
    EXPECT_EQ(ffmpegForm, f);
    EXPECT_TRUE(sousFenetre->isMinimized());
    EXPECT_TRUE(QFile::exists(Frame(1)));
    // The program's end removes the frames.
    Detruit(f);
    EXPECT_FALSE(QFile::exists(Frame(1)));
}

TEST_F(VideoCadre, NtscRateAndFrameOneThousand)
{
    setLocaleUtilisateur(QLocale::c());
    TffmpegForm* f = Ouvre(Video("ntsc.avi", "30000/1001", 4));
    ASSERT_NE(f, nullptr);
    // 30000/1001 is about 29.97, shown rounded as 30, while the times keep the exact ratio: index
    // 7 is 7 × 1001 / 30000 = 0.234 s. A clip of 120 whole frames lasts 4.004 s, which fits a
    // total rounded up to 5 in the label.
    EXPECT_EQ(Controle<QLabel>(f, "LabelFPS")->text(), "  30 frames/s ");
    ASSERT_TRUE(AttendImage(8));
    Controle<QSlider>(f, "TrackBar")->setValue(7);
    EXPECT_EQ(Controle<QLabel>(f, "TempsLabel")->text(),
              ReelFixeVersTextePoint(7 * 1001.0 / 30000, 5, 3) + "/5 s ");

    f->OuvreFichier(Video("long.avi", "25", 41));
    // The slider left the index at 7, so 0 shows that the first frame of the new video has
    // arrived.
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->indexCourant == 0; }, 20000));
    // 41 s at 25 frames/s give 1025 frames, enough to pass number 999. The file name must then
    // grow to four digits, both where the frame is written and where it is read back at index 999.
    EXPECT_EQ(Controle<QSlider>(f, "TrackBar")->maximum(), 1024);
    ASSERT_TRUE(AttendImage(1000));
    EXPECT_TRUE(QFile::exists(TffmpegForm::RepertoireImages() + "test1000.bmp"));
    Controle<QSlider>(f, "TrackBar")->setValue(999);
    EXPECT_EQ(f->indexCourant, 999);
    EXPECT_EQ(f->bitmapC, Attendue(f, 1000));
}

TEST_F(VideoCadre, SecondVideoEmptiesTheFirstsFramesAndWebcamRecordingIsReadInPlace)
{
    // A temporary folder with blanks in its path.
    repertoireTemp = dossier.filePath("temp avec blancs") + '/';
    // `SetUp` made the previous folder; the new path needs its own before anything is written
    // there.
    ASSERT_TRUE(QDir().mkpath(repertoireTemp));
    TffmpegForm* f = Ouvre(Video("v.avi", "25", 4));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(AttendImage(100));
    // The short clip is made in the test's folder, then copied to the temporary folder to stand
    // where a webcam recording would.
    ASSERT_TRUE(QFile::copy(Video("court.avi", "25", 1), repertoireTemp + "tavinexo.avi"));
    QFile autre(repertoireTemp + "tavinexo.wav");
    ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
    autre.close();

    f->OuvreFichier(repertoireTemp + "tavinexo.avi");
    // The old frames are gone as soon as the call returns. With 25 frames the short clip would
    // never overwrite numbers 26 to 100, and they would pass for its own.
    EXPECT_FALSE(QFile::exists(Frame(100)));
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->indexCourant == 0; }, 20000));
    // The window keeps the path it was given, and both the recording and the sound file beside it
    // survive the emptying: only the frames are removed.
    EXPECT_EQ(f->nomFichier, repertoireTemp + "tavinexo.avi");
    EXPECT_EQ(Controle<QSlider>(f, "TrackBar")->maximum(), 24);
    ASSERT_TRUE(AttendImage(25));
    EXPECT_TRUE(QFile::exists(repertoireTemp + "tavinexo.avi"));
    EXPECT_TRUE(QFile::exists(repertoireTemp + "tavinexo.wav"));
    EXPECT_FALSE(QFile::exists(Frame(26)));
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
}

TEST_F(VideoCadre, PictureListsBecomeFrames)
{
    Commande("VideoItem")->trigger();
    TffmpegForm* f = ffmpegForm;
    ASSERT_NE(f, nullptr);
    const QColor couleurs[] = {Qt::red, Qt::green, Qt::blue};
    const char* noms[] = {"a.png", "b.jpg", "c.bmp"};
    QStringList fichiers;
    for (int k = 0; k < 3; ++k) {
        // Widths of 64, 80 and 96 let a frame be matched to its picture, and the alpha channel
        // gives the conversion to 24 bits something to remove.
        QImage image(64 + 16 * k, 48, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(8, 8, 40, 30, couleurs[k]);
        p.end();
        fichiers << dossier.filePath(noms[k]);
        ASSERT_TRUE(image.save(fichiers.last()));
    }

    f->OuvreChoix(fichiers.mid(0, 2), 2);
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"A video needs at least three images: choose three images or more."});
    EXPECT_FALSE(f->Ouvert());
    // The refusal comes before any frame is written, and the window stays without a video.
    EXPECT_FALSE(QFile::exists(Frame(1)));

    f->OuvreChoix(fichiers, 2);
    ASSERT_TRUE(f->Ouvert());
    EXPECT_EQ(f->filtreOuverture, 2);
    EXPECT_EQ(f->windowTitle(), "Playing a video file with ffmpeg [a.png]");
    for (int k = 0; k < 3; ++k) {
        const QImage frame(Frame(k + 1));
        EXPECT_EQ(BitsParPixel(Frame(k + 1)), 24) << k;
        EXPECT_EQ(frame.width(), 64 + 16 * k);
        // The point (20, 20) lies well inside the coloured rectangle, which starts at 8. The
        // margin of 8 allows for the JPEG loss of the second picture.
        const QColor c = frame.pixelColor(20, 20);
        EXPECT_NEAR(c.red(), couleurs[k].red(), 8) << k;
        EXPECT_NEAR(c.green(), couleurs[k].green(), 8) << k;
        EXPECT_NEAR(c.blue(), couleurs[k].blue(), 8) << k;
    }
    EXPECT_FALSE(QFile::exists(Frame(4)));
    // Three pictures give indexes 0 to 2. A list has no rate of its own and is played at 25
    // frames/s.
    EXPECT_EQ(Controle<QSlider>(f, "TrackBar")->maximum(), 2);
    EXPECT_EQ(Controle<QLabel>(f, "LabelFPS")->text(), "  25 frames/s ");
    EXPECT_EQ(f->indexCourant, 0);
    EXPECT_EQ(f->Largeur, 64);

    // A frame not there leaves the picture, the time and the index as they were.
    const QImage avant = f->bitmapC;
    const QString temps = Controle<QLabel>(f, "TempsLabel")->text();
    // Frame 3 is removed behind the window's back, so the slider at index 2 finds no file. The
    // slider moves but `indexCourant` stays at 0; going to index 1 afterwards shows that the
    // window still works.
    ASSERT_TRUE(QFile::remove(Frame(3)));
    Controle<QSlider>(f, "TrackBar")->setValue(2);
    EXPECT_EQ(f->indexCourant, 0);
    EXPECT_EQ(Controle<QLabel>(f, "TempsLabel")->text(), temps);
    EXPECT_EQ(f->bitmapC, avant);
    Controle<QSlider>(f, "TrackBar")->setValue(1);
    EXPECT_EQ(f->indexCourant, 1);
}

// Photos of a list taken with the phone on its side become upright frames.
TEST_F(VideoCadre, PhotosOfAListBecomeUprightFrames)
{
    Commande("VideoItem")->trigger();
    TffmpegForm* f = ffmpegForm;
    ASSERT_NE(f, nullptr);
    QStringList fichiers;
    for (int k = 0; k < 3; ++k) {
        fichiers << dossier.filePath(QStringLiteral("photo%1.jpg").arg(k));
        ASSERT_TRUE(EcritPhotoTournee(fichiers.last()));
    }
    f->OuvreChoix(fichiers, 2);
    ASSERT_TRUE(f->Ouvert());
    const QImage frame(Frame(1));
    // Taller than wide: the turn is applied to the pixels of the frame itself, so the width the
    // window reports is 240.
    EXPECT_EQ(frame.size(), QSize(240, 320));
    // The dark part must be at the top; a turn the wrong way round would bring the light one
    // there.
    EXPECT_LT(qGray(frame.pixel(120, 20)), 60);
    EXPECT_EQ(f->Largeur, 240);
}

// Handles are held in displayed pixels, so a change of zoom has to rescale them. The test places
// the origin on source pixel (40, 30), shrinks the frame, and divides by the new zoom to find the
// same pixel again.
TEST_F(VideoCadre, ResizingKeepsTheHandlesOnTheirSpots)
{
    TffmpegForm* f = Ouvre(Video("v.avi", "25", 4));
    ASSERT_NE(f, nullptr);
    const double zoom = f->zoomBmp;
    EXPECT_EQ(f->PointRepere[grapheu::bsOrigine], QPointF(f->LargeurAff / 2.0, f->HauteurAff / 2.0));
    EXPECT_EQ(f->PointRepere[grapheu::bsEchelle2], QPointF(3 * f->LargeurAff / 4.0, 3 * f->HauteurAff / 4.0));
    // The axis handle stands a quarter of the height from the origin, above or below it according
    // to `signeY`.
    EXPECT_EQ(f->PointRepere[grapheu::bsAxeY],
              f->PointRepere[grapheu::bsOrigine] + QPointF(0, f->signeY * f->HauteurAff / 4.0));
    f->PointRepere[grapheu::bsOrigine] = QPointF(40, 30) * zoom; // a pixel of the source
    cadre->resize(700, 500);
    // The new size may reach the window through later events. Requiring a real change of zoom also
    // keeps the next checks from passing on an untouched window.
    QTRY_VERIFY(std::abs(f->zoomBmp - zoom) > 0.01);
    const QPointF source = f->PointRepere[grapheu::bsOrigine] / double(f->zoomBmp);
    EXPECT_NEAR(source.x(), 40, 1e-3);
    EXPECT_NEAR(source.y(), 30, 1e-3);
    EXPECT_EQ(f->bitmapC.width(), f->LargeurAff);
    EXPECT_EQ(f->bitmapC, Attendue(f, 1));
}

TEST_F(VideoCadre, FailuresOfTheProbeAndOfFfmpegAreReported)
{
    Commande("VideoItem")->trigger();
    TffmpegForm* f = ffmpegForm;
    ASSERT_NE(f, nullptr);
    QFile faux(dossier.filePath("faux.avi"));
    ASSERT_TRUE(faux.open(QIODevice::WriteOnly));
    faux.write("no video here");
    faux.close();
    f->OuvreFichier(faux.fileName());
    EXPECT_FALSE(f->Ouvert());
    // No wait for a first frame may go on after a refused file, or it would look for frames that
    // never come.
    EXPECT_FALSE(f->TimerInit->isActive());
    EXPECT_FALSE(Controle<QLabel>(f, "CibleLabel")->isVisible());
    EXPECT_FALSE(Controle<QAbstractButton>(f, "MesureBtn")->isEnabled());
    ASSERT_EQ(utilisateur.erreurs.size(), 1U);
    EXPECT_TRUE(utilisateur.erreurs[0].texte.contains("faux.avi"));

    // A video the probe reads but the ffmpeg program fails on.
    const QString video = Video("v.avi", "25", 1);
    QDir(dossier.path()).mkdir("bin");
    QFile script(dossier.filePath("bin/ffmpeg"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script answers in place of the real program: a line on standard error and a non-zero
    // exit code. That line must turn up in the message to the user.
    script.write("#!/bin/sh\necho 'decoder exploded' >&2\nexit 3\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray chemin = qgetenv("PATH");
    // Only the folder of the script remains in the search path, so the real program cannot be
    // found. The clip was made earlier for that reason, and the path is put back as soon as the
    // opening returns.
    qputenv("PATH", dossier.filePath("bin").toLocal8Bit());
    f->OuvreFichier(video);
    qputenv("PATH", chemin);
    // The program ends on its own time, so its failure arrives through the event loop. Two errors
    // are expected because the unreadable file above already left one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return utilisateur.erreurs.size() == 2; }, 10000));
    EXPECT_TRUE(utilisateur.erreurs[1].texte.contains("decoder exploded"));
    EXPECT_FALSE(f->TimerInit->isActive());
    EXPECT_FALSE(Controle<QLabel>(f, "CibleLabel")->isVisible());
    EXPECT_FALSE(f->Ouvert());
}

TEST_F(VideoCadre, RollingShutterDialogAndSettings)
{
    Commande("VideoItem")->trigger();
    TffmpegForm* f = ffmpegForm;
    ASSERT_NE(f, nullptr);
    // The handler is set before the click, which does not return until the modal dialog is closed.
    QuandModal<TRollingShutterForm>([](TRollingShutterForm* d) {
        EXPECT_EQ(d->windowTitle(), "Rolling shutter");
        EXPECT_TRUE(Controle<QAbstractButton>(d, "UpBtn")->isChecked());
        Controle<QAbstractButton>(d, "LeftBtn")->click();
        Controle<QAbstractButton>(d, "Button1")->click();
    });
    Controle<QAbstractButton>(f, "RollingShutterBtn")->click();
    // The direction is stored as a pair: left is (1, 0), down is (0, -1), and up, put back when a
    // video opens, is (0, 1).
    EXPECT_EQ(store_.X_RS(), 1);
    EXPECT_EQ(store_.Y_RS(), 0);
    // Closed without a choice: the direction stays.
    QuandModal<TRollingShutterForm>([](TRollingShutterForm* d) {
        // The dialog shows Up although left is stored, so the button shown at opening must not be
        // taken for a choice: validating without a click leaves the pair alone.
        EXPECT_TRUE(Controle<QAbstractButton>(d, "UpBtn")->isChecked());
        Controle<QAbstractButton>(d, "Button1")->click();
    });
    Controle<QAbstractButton>(f, "RollingShutterBtn")->click();
    EXPECT_EQ(store_.X_RS(), 1);
    QuandModal<TRollingShutterForm>([](TRollingShutterForm* d) {
        Controle<QAbstractButton>(d, "DownBtn")->click();
        Controle<QAbstractButton>(d, "Button1")->click();
    });
    Controle<QAbstractButton>(f, "RollingShutterBtn")->click();
    EXPECT_EQ(store_.Y_RS(), -1);

    Controle<QSpinBox>(f, "RollingShutterSE")->setValue(12);
    EXPECT_EQ(Controle<QLabel>(f, "RollingShutterLabel")->palette().color(QPalette::WindowText),
              QColor(Qt::red));
    Controle<QAbstractButton>(f, "altitudeCB")->setChecked(false);
    EXPECT_EQ(f->signeY, 1);
    Controle<QSpinBox>(f, "NbreSE")->setValue(3);
    Controle<QSpinBox>(f, "IncertitudeSE")->setValue(4);
    // Closing minimises the window but also writes its settings, which are read here from the file
    // while the window still exists.
    f->close();
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadInteger("AVI", "RollingShutter", 0), 12);
    EXPECT_EQ(ini.ReadInteger("AVI", "NImages", 0), 3);
    EXPECT_FALSE(ini.ReadBool("AVI", "Altitude", true));
    // The window must really be destroyed, so that the next command builds a new one and reads the
    // settings back from the ini file.
    Detruit(f);

    Commande("VideoItem")->trigger();
    f = ffmpegForm;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Controle<QSpinBox>(f, "RollingShutterSE")->value(), 12);
    EXPECT_EQ(Controle<QSpinBox>(f, "NbreSE")->value(), 3);
    EXPECT_EQ(Controle<QSpinBox>(f, "IncertitudeSE")->value(), 4);
    EXPECT_FALSE(Controle<QAbstractButton>(f, "altitudeCB")->isChecked());
    EXPECT_EQ(f->signeY, 1);

    // Opening a video puts the shutter direction back.
    f->OuvreFichier(Video("v.avi", "25", 1));
    // The direction was left at (0, -1) by the dialog; unlike the values of the spin boxes, it
    // does not outlive the opening of a video.
    EXPECT_EQ(store_.X_RS(), 0);
    EXPECT_EQ(store_.Y_RS(), 1);
    // Lets the opening run to its first frame before `TearDown` destroys the window.
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->indexCourant == 0; }, 20000));
}

} // namespace
