// The sound window driven as a user drives it, on made-up devices.
#include "son_essai.h"

#include "model/compile_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Expected enabled state of the five buttons, filled in this order by the braces in the tests:
// {false, false, true, false, false} means that only "Record" can be clicked.
struct Etat {
    bool play, stop, record, processing, save;
};

// Compares all five buttons even after a mismatch, since EXPECT does not stop the test. The
// failure is reported at a line of this helper, so the label after each check tells which button
// was wrong.
void VerifieEtat(TWaveForm* f, Etat e)
{
    EXPECT_EQ(Controle<QAbstractButton>(f, "PlayBtn")->isEnabled(), e.play) << "Play";
    EXPECT_EQ(Controle<QAbstractButton>(f, "StopBtn")->isEnabled(), e.stop) << "Stop";
    EXPECT_EQ(Controle<QAbstractButton>(f, "RecordBtn")->isEnabled(), e.record) << "Record";
    EXPECT_EQ(Controle<QAbstractButton>(f, "TavinexoBtn")->isEnabled(), e.processing) << "Processing";
    EXPECT_EQ(Controle<QAbstractButton>(f, "SaveBtn")->isEnabled(), e.save) << "Save (wav)";
}

// Gives the whole file as bytes. A file that cannot be opened gives an empty array, just as an
// empty file does, so a comparison of two results says something only when one of them is known to
// have content.
QByteArray Contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(FenetreSon, OuvreUnWavEtLeMontre)
{
    TWaveForm* f = Cree();
    EXPECT_EQ(WaveForm, f);
    EXPECT_EQ(f->windowTitle(), "Reading an audio file");
    VerifieEtat(f, {false, false, true, false, false});

    // The extension is ".wav" whatever its letter case.
    const QString wav = Wav(QStringLiteral("LA.WAV"), 100000, true);
    f->OuvreFichier(wav);
    EXPECT_TRUE(utilisateur.messages.isEmpty()) << utilisateur.messages.join('\n').toStdString();
    EXPECT_EQ(f->NomFichier, wav);
    EXPECT_EQ(f->windowTitle(), "Tavinexo: audio file [LA.WAV]");
    // 100000 samples at 44100 Hz last 2.2676 s, shown with two decimals. The excerpt is the whole
    // sound after an opening, hence the same duration in both labels.
    EXPECT_EQ(Controle<QLabel>(f, "DureeTot")->text(), "Duration: 2.27 s");
    EXPECT_EQ(Controle<QLabel>(f, "DureeLabel")->text(), "Duration: 2.27 s");
    EXPECT_EQ(Controle<QLabel>(f, "FreqLabel")->text(), "Sampling rate: 44100 Hz");
    EXPECT_EQ(Controle<QLabel>(f, "FreqTavLabel")->text(), "Transfer rate: 44100 Hz");
    EXPECT_EQ(f->FreqEch, 44100u);
    EXPECT_EQ(f->debut, 0);
    // The last sample is included in the excerpt: 100000 samples run from 0 to 99999, and an
    // excerpt holds fin - debut + 1 samples.
    EXPECT_EQ(f->fin, 99999);
    VerifieEtat(f, {true, false, true, true, false});
    // The player plays the working file: the left channel in 16-bit mono.
    ASSERT_NE(systeme.lecteur, nullptr);
    EXPECT_EQ(systeme.lecteur->fichier(), f->nomFichierWav);
    EXPECT_TRUE(systeme.lecteur->ouvert());
    // The working file is read back from the disk into a separate object, so the check bears on
    // what was written and not on what the window holds in memory.
    TvecteurSon copie;
    copie.lit(f->nomFichierWav);
    EXPECT_FALSE(copie.stereo);
    EXPECT_EQ(copie.FNbrePoints, 100000);

    // Both plots are drawn: the band of the excerpt covers the whole sound.
    const QImage tout = Controle<QWidget>(f, "PaintBox")->grab().toImage();
    // The band stops 2 pixels short of each side, so width - 4 pixels stand for the whole sound.
    // The mouse test further down uses the same scale.
    EXPECT_EQ(f->debutPB, 2);
    EXPECT_EQ(f->finPB, Controle<QWidget>(f, "PaintBox")->width() - 2);
    // On row 3, a pixel in the middle of the band must differ from one in column 0, which lies in
    // the margin outside the band.
    EXPECT_NE(tout.pixel(Controle<QWidget>(f, "PaintBox")->width() / 2, 3), tout.pixel(0, 3));
    const QImage zoom = Controle<QWidget>(f, "PaintBoxZoom")->grab().toImage();
    EXPECT_EQ(zoom.pixel(zoom.width() / 2, 1), qRgb(0, 0, 0)) << "the frame";
}

// Tests both sides of the limit: 44099 samples, just under one second at 44100 Hz, become a page
// at once, while 44100 samples stay in the window so that an excerpt can be chosen.
TEST_F(FenetreSon, UnSonCourtVaDroitDansLeDocument)
{
    TWaveForm* f = Cree();
    f->OuvreFichier(Wav(QStringLiteral("court.wav"), 44099));
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 44099);
    EXPECT_FALSE(f->isVisible()) << "the window closes once the page is made";
    EXPECT_TRUE(f->NomFichier.isEmpty());

    // The document must be emptied here, or the page made from the first sound would still be
    // counted by the check that the second one makes none.
    RazDocument();
    f = Cree();
    f->OuvreFichier(Wav(QStringLiteral("assez.wav"), 44100));
    EXPECT_EQ(NbrePages, 0);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(Controle<QAbstractButton>(f, "PlayBtn")->isEnabled());
}

TEST_F(FenetreSon, FichiersQuiNeSeLisentPas)
{
    TWaveForm* f = Cree();
    // A good sound is opened first, so that the first failure has a title, a file name and a
    // loaded player to clear.
    f->OuvreFichier(Wav(QStringLiteral("son.wav"), 50000));
    // One file to write and open: its name, whose extension matters to the reading, its raw bytes
    // and the single message expected.
    struct Cas {
        const char* nom;
        QByteArray contenu;
        const char* message;
    };
    // A complete header followed by no sample at all. The bytes are kept in memory because the
    // loop below writes each file itself.
    const QByteArray vide = Contenu(Wav(QStringLiteral("vide.wav"), 0));
    // A rate of 0 would give the samples no time.
    const QByteArray sansFrequence = Contenu(Wav(QStringLiteral("zero.wav"), 50000, false, 0));
    // The .wav cases fail for different reasons but share one message: no sample, a rate of 0, and
    // a file that stops after its first four bytes, well inside the header.
    const Cas cas[] = {
        {"vide.wav", vide, "Problem reading the .wav file"},
        {"zero.wav", sansFrequence, "Problem reading the .wav file"},
        {"faux.mp3", "ID3 but nothing else", "The file does not exist."},
        {"texte.ogg", "OggS", "The file does not exist."},
        {"pas.wav", "RIFF", "Problem reading the .wav file"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        utilisateur.messages.clear();
        const QString chemin = dossier.filePath(QString::fromLatin1(c.nom));
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(c.contenu);
        // The file is closed before the window opens it, because bytes still in the write buffer
        // would not be seen by another reader.
        fichier.close();
        f->OuvreFichier(chemin);
        // Comparing the whole list also proves that a failure is told once only, the list having
        // been cleared at the start of each turn.
        EXPECT_EQ(utilisateur.messages, QStringList{c.message});
        EXPECT_EQ(f->windowTitle(), "Tavinexo: audio file");
        EXPECT_TRUE(f->NomFichier.isEmpty());
        // The player must let go of its file too, otherwise the previous sound could still be
        // played under an empty title.
        EXPECT_TRUE(systeme.lecteur->fichier().isEmpty());
        VerifieEtat(f, {false, false, true, false, false});
        EXPECT_EQ(NbrePages, 0);
    }

    // A recording cut short is read as far as it goes, and the user is told.
    utilisateur.messages.clear();
    const QString coupe = Wav(QStringLiteral("coupe.wav"), 60000);
    QFile fichier(coupe);
    // Cuts the data but leaves the header as it was: 44 bytes of header and 50000 samples of 2
    // bytes make 100044 bytes, while 60000 samples are still declared.
    ASSERT_TRUE(fichier.resize(44 + 2 * 50000));
    f->OuvreFichier(coupe);
    EXPECT_EQ(utilisateur.messages,
              QStringList{"The file is incomplete: 60000 samples were declared, 50000 were read."});
    EXPECT_EQ(f->NomFichier, coupe);
    // The excerpt ends at the last sample really read, 49999, and not at the 59999 that the header
    // promises.
    EXPECT_EQ(f->fin, 49999);
}

TEST_F(FenetreSon, LectureDeLExtraitEtSesBoutons)
{
    TWaveForm* f = Cree();
    f->OuvreFichier(Wav(QStringLiteral("son.wav"), 88200));
    LecteurFactice& lecteur = *systeme.lecteur;

    Clique(Controle<QAbstractButton>(f, "PlayBtn"));
    VerifieEtat(f, {false, true, false, true, false});
    ASSERT_EQ(lecteur.lectures.size(), 1u);
    // The player works in milliseconds and the window in samples: 88200 samples at 44100 Hz give
    // 2000 ms.
    EXPECT_EQ(lecteur.lectures[0], std::make_pair(qint64(0), qint64(2000)));
    EXPECT_TRUE(Controle<QLabel>(f, "PositionLabel")->isVisible());
    // The line follows the player's position.
    lecteur.positionCourante = 1000;
    // The tick is called by hand, so the test does not wait for the real timer. A position of 1000
    // ms is 1.0 s, that is sample 44100, whose abscissa on the plot the line must take.
    f->TimerTimer();
    EXPECT_EQ(Controle<QLabel>(f, "PositionLabel")->text(), "1.0 s");
    EXPECT_EQ(f->positionPB, f->graphe.Xecran(44100));

    // Stands for the player reaching the end of the excerpt by itself, without "Stop".
    lecteur.Termine();
    VerifieEtat(f, {true, false, true, true, false});
    EXPECT_FALSE(Controle<QLabel>(f, "PositionLabel")->isVisible());
    // The timer only has a position to follow while the sound plays, so it must not outlive the
    // playback.
    EXPECT_FALSE(f->Timer->isActive());

    // "Stop" while playing: the excerpt can be played again at once.
    Clique(Controle<QAbstractButton>(f, "PlayBtn"));
    Clique(Controle<QAbstractButton>(f, "StopBtn"));
    VerifieEtat(f, {true, false, true, true, false});
    // A count of 1 shows that the natural end above asked for no stop; only the button did.
    EXPECT_EQ(lecteur.arrets, 1);
    EXPECT_FALSE(lecteur.enCours);

    // Loop playback plays the excerpt again at every end until "Stop".
    Controle<QCheckBox>(f, "BoucleCB")->setChecked(true);
    // The count starts again from zero, so the three playbacks expected are the one from "Play"
    // and one for each of the two ends.
    lecteur.lectures.clear();
    Clique(Controle<QAbstractButton>(f, "PlayBtn"));
    lecteur.Termine();
    lecteur.Termine();
    EXPECT_EQ(lecteur.lectures.size(), 3u);
    VerifieEtat(f, {false, true, false, true, false});
    // The loop box is still ticked here, so the window must remember that "Stop" was asked:
    // otherwise the late end below would start the excerpt again.
    Clique(Controle<QAbstractButton>(f, "StopBtn"));
    lecteur.Termine(); // a late end of play after "Stop" changes nothing
    EXPECT_EQ(lecteur.lectures.size(), 3u);
    VerifieEtat(f, {true, false, true, true, false});
}

TEST_F(FenetreSon, ZoomEtSouris)
{
    TWaveForm* f = Cree();
    f->OuvreFichier(Wav(QStringLiteral("son.wav"), 441000));
    // The whole sound cannot widen.
    Clique(Controle<QAbstractButton>(f, "ZoomPlusBtn"));
    EXPECT_EQ(f->debut, 0);
    EXPECT_EQ(f->fin, 440999);
    Clique(Controle<QAbstractButton>(f, "ZoomMoinsBtn"));
    // The excerpt narrows around its middle, (0 + 440999) / 2 = 220499 in whole numbers, with
    // 65536 samples on each side. That is 131072 samples in all, or 2.97 s. Widening then doubles
    // each side to 131072.
    EXPECT_EQ(f->debut, 220499 - 65536);
    EXPECT_EQ(f->fin, 220499 + 65536);
    EXPECT_EQ(Controle<QLabel>(f, "DureeLabel")->text(), "Duration: 2.97 s");
    Clique(Controle<QAbstractButton>(f, "ZoomPlusBtn"));
    EXPECT_EQ(f->debut, 220499 - 131072);
    // Nine halvings bring each side from 131072 down to 256 samples. The three clicks left over
    // check that the zoom stops there, at a width of 512.
    for (int i = 0; i < 12; ++i)
        Clique(Controle<QAbstractButton>(f, "ZoomMoinsBtn"));
    EXPECT_EQ(f->fin - f->debut, 512);

    // The start edge dragged to the middle of the plot.
    for (int i = 0; i < 12; ++i)
        Clique(Controle<QAbstractButton>(f, "ZoomPlusBtn"));
    // The drag below is worked out for the whole sound, so the test stops here if the widening did
    // not come back to it.
    ASSERT_EQ(f->debut, 0);
    ASSERT_EQ(f->fin, 440999);
    QWidget* boite = Controle<QWidget>(f, "PaintBox");
    // Paints at once instead of waiting for the event loop: the pixel edges of the band must match
    // the new excerpt before the mouse aims at them.
    Controle<QWidget>(f, "PaintBox")->repaint();
    const int milieu = boite->width() / 2;
    // One pixel inside the left edge of a wide band is close enough to seize that edge alone.
    QTest::mousePress(boite, Qt::LeftButton, {}, QPoint(f->debutPB + 1, 10));
    EXPECT_EQ(f->curseurT, curDebut);
    // A move event has no button of its own, hence NoButton, but it must report the left button as
    // held down to count as a drag. sendEvent delivers it before returning.
    QMouseEvent deplace(QEvent::MouseMove, QPointF(milieu, 10), boite->mapToGlobal(QPointF(milieu, 10)),
                        Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(boite, &deplace);
    EXPECT_EQ(f->debutPB, milieu);
    QTest::mouseRelease(boite, Qt::LeftButton, {}, QPoint(milieu, 10));
    EXPECT_EQ(f->curseurT, curNormal);
    // The middle of the plot is sample 220500. The mouse cannot aim finer than one pixel, which
    // covers 441000 / (width - 4) samples, so the tolerance is one pixel plus one sample for
    // rounding.
    EXPECT_NEAR(f->debut, 220500, 441000 / (boite->width() - 4) + 1);
    EXPECT_EQ(f->fin, 440999);
    EXPECT_EQ(Controle<QLabel>(f, "FreqTavLabel")->text(), "Transfer rate: 44100 Hz");

    // A narrow band moves whole, and never past the ends of the plot.
    for (int i = 0; i < 6; ++i)
        Clique(Controle<QAbstractButton>(f, "ZoomMoinsBtn"));
    Controle<QWidget>(f, "PaintBox")->repaint();
    const int largeur = f->finPB - f->debutPB;
    // The rest holds only for a narrow band: pressed on its left edge it is moved whole, whereas
    // the wide band above was resized.
    ASSERT_LT(largeur, 50);
    const int d0 = f->debut;
    // Pixels per sample over the whole plot. With a plot 604 pixels wide, 600 / 440999 is about
    // 0.00136, so a move of 20 pixels is about 14700 samples.
    const double a = (boite->width() - 4) / 440999.0;
    QTest::mousePress(boite, Qt::LeftButton, {}, QPoint(f->debutPB, 10));
    EXPECT_EQ(f->curseurT, curDeplace);
    const int x0 = f->debutPB;
    QMouseEvent loin(QEvent::MouseMove, QPointF(boite->width() + 100, 10), boite->mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(boite, &loin);
    EXPECT_EQ(f->debutPB, x0) << "the band would leave the plot";
    QMouseEvent pres(QEvent::MouseMove, QPointF(x0 - 20, 10), boite->mapToGlobal(QPointF(0, 0)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(boite, &pres);
    // Released where the last move ended, so that the release adds no shift of its own.
    QTest::mouseRelease(boite, Qt::LeftButton, {}, QPoint(x0 - 20, 10));
    EXPECT_EQ(f->finPB - f->debutPB, largeur);
    // The shift is 20 pixels from the point first pressed, so the refused move in between must not
    // have changed the reference. Rounding to pixels is allowed 1.5 pixels, turned into samples.
    EXPECT_NEAR(f->debut, d0 - 20 / a, 1.5 / a);
}

TEST_F(FenetreSon, EnregistrementPuisSauvegarde)
{
    TWaveForm* f = Cree();
    // No input: said, for recording and for the options.
    Clique(Controle<QAbstractButton>(f, "RecordBtn"));
    Clique(Controle<QAbstractButton>(f, "ModeBtn"));
    EXPECT_EQ(utilisateur.messages,
              QStringList({"No sound input: plug in a microphone or enable a sound input, then try again",
                           "No sound input: plug in a microphone or enable a sound input, then try again"}));

    systeme.entrees = {{QStringLiteral("Micro"), 0xFFF}};
    // The format is set directly on the window and differs from 16-bit mono, so that the checks
    // after the recording can tell whether it was really kept.
    f->FreqEch = 22050;
    f->NBits = 8;
    f->stereo = true;
    Clique(Controle<QAbstractButton>(f, "RecordBtn"));
    ASSERT_NE(systeme.derniere, nullptr);
    EXPECT_EQ(systeme.ouvertures.back().second.frequence, 22050);
    VerifieEtat(f, {false, true, false, false, false});
    // Two seconds of a square wave in both channels, 8 bits.
    QByteArray trames;
    // 44100 frames of 2 bytes at 22050 Hz last 2 s. The level flips every 50 frames, and the
    // channels are opposite: 0x40 and 0xc0 lie on either side of 0x80, the middle of unsigned
    // 8-bit sound.
    for (int i = 0; i < 44100; ++i)
        trames += (i / 50) % 2 ? QByteArray("\xc0\x40", 2) : QByteArray("\x40\xc0", 2);
    systeme.derniere->Recoit(trames);

    Clique(Controle<QAbstractButton>(f, "StopBtn"));
    // While the end of the recording is awaited no button may work, not even "Record", since the
    // device is still open.
    VerifieEtat(f, {false, false, false, false, false});
    EXPECT_TRUE(Controle<QLabel>(f, "AttenteLabel")->isVisible());
    // Six ticks of 110 ms after "Stop", the device still records.
    EXPECT_EQ(f->Timer->interval(), 110);
    EXPECT_EQ(f->compteurMax, 5);
    // The device pointer becomes null once the input is released, so each of the first five ticks
    // must leave it set. ASSERT is needed because the pointer is used just after the loop.
    for (int i = 0; i < 5; ++i) {
        f->TimerTimer();
        ASSERT_NE(systeme.derniere, nullptr) << i;
    }
    // 200 bytes, or 100 stereo frames, arriving during the wait: they belong to the recording and
    // must not be lost.
    systeme.derniere->Recoit(trames.left(2 * 100));
    f->TimerTimer();
    EXPECT_EQ(systeme.derniere, nullptr);
    EXPECT_FALSE(Controle<QLabel>(f, "AttenteLabel")->isVisible());
    VerifieEtat(f, {false, false, true, false, true});

    // The recording, kept in its format, is opened once saved.
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->NomFichier == f->nomFichierWav; }));
    EXPECT_TRUE(f->vecteurSon.stereo);
    EXPECT_EQ(f->vecteurSon.formatWave, f8);
    // The 44100 frames received before "Stop" and the 100 received during the wait.
    EXPECT_EQ(f->vecteurSon.FNbrePoints, 44200);
    EXPECT_EQ(f->FreqEch, 22050u);
    // "Save (wav)" stays enabled: the recording is so far only in the working file.
    VerifieEtat(f, {true, false, true, true, true});

    // "Save (wav)" asks before replacing a file, and keeps the player on the working file.
    const QString copie = dossier.filePath(QStringLiteral("copie.wav"));
    {
        QFile existant(copie);
        ASSERT_TRUE(existant.open(QIODevice::WriteOnly));
        existant.write("old");
    }
    // The answer to the next question is prepared before the click, because the click runs the
    // whole dialogue. False is No: the old file and the button must both stay as they were.
    utilisateur.reponses = {false};
    Choisit(copie);
    Clique(Controle<QAbstractButton>(f, "SaveBtn"));
    EXPECT_EQ(utilisateur.questions.size(), 1u);
    EXPECT_EQ(Contenu(copie), "old");
    EXPECT_TRUE(Controle<QAbstractButton>(f, "SaveBtn")->isEnabled());
    utilisateur.reponses = {true};
    // The file is chosen again, since the second click opens a new dialogue.
    Choisit(copie);
    Clique(Controle<QAbstractButton>(f, "SaveBtn"));
    EXPECT_EQ(Contenu(copie), Contenu(f->nomFichierWav));
    EXPECT_FALSE(Controle<QAbstractButton>(f, "SaveBtn")->isEnabled());
    EXPECT_EQ(systeme.lecteur->fichier(), f->nomFichierWav);
}

TEST_F(FenetreSon, EnregistrementImpossible)
{
    TWaveForm* f = Cree();
    // Both inputs are listed, so recording is attempted, but neither of them can be opened.
    systeme.entrees = {{QStringLiteral("A"), 0xFFF, true, false}, {QStringLiteral("B"), 0xFFF, true, false}};
    f->indexAudio = 1;
    Clique(Controle<QAbstractButton>(f, "RecordBtn"));
    // The chosen input, then the first one, were tried.
    ASSERT_EQ(systeme.ouvertures.size(), 2u);
    EXPECT_EQ(systeme.ouvertures[0].first, 1);
    EXPECT_EQ(systeme.ouvertures[1].first, 0);
    // One message for the two attempts: the user is told only once nothing is left to try.
    EXPECT_EQ(utilisateur.messages, QStringList{"Sound device problem"});
    VerifieEtat(f, {false, false, false, false, false});
}

TEST_F(FenetreSon, SauvegardeQuiEchoue)
{
    TWaveForm* f = Cree();
    systeme.entrees = {{QStringLiteral("Micro"), 0xFFF}};
    Clique(Controle<QAbstractButton>(f, "RecordBtn"));
    // Silence will do, as only the saving is tested: 50000 samples of 2 bytes.
    systeme.derniere->Recoit(QByteArray(2 * 50000, '\0'));
    Clique(Controle<QAbstractButton>(f, "StopBtn"));
    // The six ticks after which the input is released and the recording gets saved.
    for (int i = 0; i < 6; ++i)
        f->TimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->NomFichier == f->nomFichierWav; }));
    ASSERT_TRUE(Controle<QAbstractButton>(f, "SaveBtn")->isEnabled());
    // The folder "absent" is never created, so the file cannot be opened for writing.
    Choisit(dossier.filePath(QStringLiteral("absent/copie.wav")));
    Clique(Controle<QAbstractButton>(f, "SaveBtn"));
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"Cannot write the file " + dossier.filePath("absent/copie.wav") +
                          ": check that its folder exists and can be written to, or choose another name."});
    // After a failed save the recording is still unsaved, so the button must stay enabled for
    // another try. This is also why "Processing" asks its question below.
    EXPECT_TRUE(Controle<QAbstractButton>(f, "SaveBtn")->isEnabled());

    // "Processing" first offers to keep the recording; No goes on to the document.
    utilisateur.reponses = {false};
    Clique(Controle<QAbstractButton>(f, "TavinexoBtn"));
    ASSERT_EQ(utilisateur.questions.size(), 1u);
    EXPECT_EQ(utilisateur.questions[0].texte, "Save the sound in a .wav file first?");
    EXPECT_EQ(NbrePages, 1);
}

TEST_F(FenetreSon, TraitementEnNouvellePage)
{
    TWaveForm* f = Cree();
    f->OuvreFichier(Wav(QStringLiteral("stereo.wav"), 100000, true));
    Clique(Controle<QAbstractButton>(f, "TavinexoBtn"));
    ASSERT_EQ(NbrePages, 1);
    // A stereo sound gives two quantities, left then right. The tests read quantities and pages
    // from index 1.
    EXPECT_EQ(tabGrandeurs[1]->nom, "sG");
    EXPECT_EQ(tabGrandeurs[2]->nom, "sD");
    EXPECT_EQ(modeAcquisition, acqSon);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(modifDonnees);

    // The window again, a mono excerpt of the second half: a page, "sD" left empty.
    f->show();
    f->OuvreFichier(Wav(QStringLiteral("mono.wav"), 100000));
    // With the end left at 99999, the excerpt holds 99999 - 50000 + 1 = 50000 samples.
    f->debut = 50000;
    Clique(Controle<QAbstractButton>(f, "TavinexoBtn"));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->nmes(), 50000);
    // The missing right channel is filled with NaN, which is not equal even to itself, so isnan is
    // needed instead of an equality.
    EXPECT_TRUE(std::isnan(tabPages[2]->ValeurVar[2][0]));
    // Point 1 of the page is sample 50001 of the file. At 441 Hz a period is 100 samples, so the
    // value expected is 0.5 * sin(2 pi * 0.01), about 0.0314. Point 0 would be zero and could pass
    // for silence. The tolerance is one step of 16-bit sound.
    EXPECT_NEAR(tabPages[2]->ValeurVar[1][1], 0.5 * std::sin(2 * M_PI * 441 * 50001 / 44100), 1 / 32768.0);
}

TEST_F(FenetreSon, FermeePuisMontreeElleEstVide)
{
    // A sound shown: closed, the window comes back empty (nothing to play or transfer unseen).
    TWaveForm* f = Cree();
    f->OuvreFichier(Wav(QStringLiteral("son.wav"), 50000));
    // The window is closed in the middle of a playback, so closing must stop the player as well as
    // empty the window.
    Clique(Controle<QAbstractButton>(f, "PlayBtn"));
    f->close();
    f->show();
    EXPECT_TRUE(f->NomFichier.isEmpty());
    EXPECT_EQ(f->windowTitle(), "Tavinexo: audio file");
    // Nor a duration or a rate of the sound gone.
    EXPECT_EQ(Controle<QLabel>(f, "DureeTot")->text(), " duration");
    EXPECT_EQ(Controle<QLabel>(f, "DureeLabel")->text(), "excerpt length");
    EXPECT_EQ(Controle<QLabel>(f, "FreqLabel")->text(), "frequency");
    EXPECT_TRUE(systeme.lecteur->fichier().isEmpty());
    EXPECT_FALSE(systeme.lecteur->enCours);
    VerifieEtat(f, {false, false, true, false, false});

    // A recording under way: closing drops it and frees the input for the next one.
    systeme.entrees = {{QStringLiteral("Micro"), 0xFFF}};
    Clique(Controle<QAbstractButton>(f, "RecordBtn"));
    ASSERT_NE(systeme.derniere, nullptr);
    f->close();
    // The null pointer shows that closing released the input without waiting for the ticks that
    // follow "Stop".
    EXPECT_EQ(systeme.derniere, nullptr);
    f->show();
    VerifieEtat(f, {false, false, true, false, false});
    Clique(Controle<QAbstractButton>(f, "RecordBtn"));
    EXPECT_NE(systeme.derniere, nullptr);
    // No message at all: the second recording found the input free.
    EXPECT_TRUE(utilisateur.messages.isEmpty()) << utilisateur.messages.join('\n').toStdString();
}

TEST_F(FenetreSon, Mp3ConvertiPuisMontre)
{
    // Skipped rather than failed where the program is missing, since the test cannot make its MP3
    // without it.
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "the ffmpeg program makes the MP3; install it (scripts/setup-debian)";
    const QString mp3 = dossier.filePath(QStringLiteral("x.mp3"));
    QProcess ffmpeg;
    // Two seconds of a 440 Hz sine at 44100 Hz, in two channels so that the stereo check below
    // means something. -y replaces the file without a question, which nobody could answer here.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:r=44100:d=2", "-ac", "2", mp3});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    TWaveForm* f = Cree();
    QStringList filtres;
    // Besides choosing the file, this call collects the filters that the dialogue offers.
    Choisit(mp3, &filtres);
    Clique(Controle<QAbstractButton>(f, "OpenBtn"));
    EXPECT_EQ(filtres,
              QStringList({"WAV files (*.wav)", "MP3 files (*.mp3)", "AAC files (*.aac)",
                           "MP4 files (*.mp4 *.m4a)", "All sound files (*.mp3 *.wav *.aac *.mp4 *.m4a)"}));
    EXPECT_TRUE(utilisateur.messages.isEmpty());
    // The sound shown is the converted working file and no longer the MP3, hence the name
    // tavinexo.wav in the title.
    EXPECT_EQ(f->NomFichier, f->nomFichierWav);
    EXPECT_EQ(f->windowTitle(), "Tavinexo: audio file [tavinexo.wav]");
    EXPECT_TRUE(f->vecteurSon.stereo);
    EXPECT_EQ(f->FreqEch, 44100u);
    EXPECT_GT(utilisateur.pompes, 0) << "events ran while it converted";
    EXPECT_TRUE(Controle<QAbstractButton>(f, "PlayBtn")->isEnabled());
}

TEST_F(FenetreSon, ReglagesGardes)
{
    TWaveForm* f = Cree();
    // Opening the file sets the window's rate to 48000 Hz, a value other than the 44100 Hz of the
    // other files, so finding it again proves that it was stored.
    f->OuvreFichier(Wav(QStringLiteral("son.wav"), 50000, false, 48000));
    f->indexAudio = 2;
    f->close();
    // WaveForm and f are the same window, so f must not be used again before Cree gives it a new
    // one.
    delete WaveForm;
    // The settings are read from the file into a separate object: this checks the storing by
    // itself, before the new window checks the reading.
    TparametresSon relu;
    relu.LitReglages(TfichierIni(fichierIni));
    EXPECT_EQ(relu.FreqEch, 48000u);
    EXPECT_EQ(relu.indexAudio, 2);
    f = Cree();
    EXPECT_EQ(f->FreqEch, 48000u);
    EXPECT_FALSE(f->stereo);
}


TEST_F(FenetreSon, ToucheDeplaceLePointeur)
{
    TWaveForm* f = Cree();
    f->activateWindow();
    const QPoint origine = f->mapToGlobal(QPoint(300, 300));
    // Some displays ignore a program that moves the pointer, so the position is read back before
    // anything is tested.
    QCursor::setPos(origine);
    if (QCursor::pos() != origine)
        GTEST_SKIP() << "this display does not let the program move the pointer";
    // A key, its modifiers and the step expected in pixels, y growing downwards as on the screen.
    struct Cas {
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        QPoint pas;
    };
    // Arrows move by 1 pixel and the page keys by 10, vertically, or horizontally with Shift.
    // Backspace and Delete must leave the pointer where it is.
    const Cas cas[] = {
        {Qt::Key_Left, {}, {-1, 0}},           {Qt::Key_Right, {}, {1, 0}},
        {Qt::Key_Up, {}, {0, -1}},             {Qt::Key_Down, {}, {0, 1}},
        {Qt::Key_PageUp, {}, {0, -10}},        {Qt::Key_PageDown, {}, {0, 10}},
        {Qt::Key_PageUp, Qt::ShiftModifier, {-10, 0}}, {Qt::Key_PageDown, Qt::ShiftModifier, {10, 0}},
        {Qt::Key_Backspace, {}, {0, 0}},       {Qt::Key_Delete, {}, {0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.touche);
        // Each step is measured from where the pointer stands before the key, so one wrong move
        // does not make the following cases fail.
        const QPoint avant = QCursor::pos();
        QTest::keyClick(f, c.touche, c.modificateurs);
        EXPECT_EQ(QCursor::pos() - avant, c.pas);
    }
}

} // namespace
