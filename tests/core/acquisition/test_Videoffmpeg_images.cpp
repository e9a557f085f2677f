/*
 * Checks the path from a video file to its numbered frame files: probing the video, building the
 * ffmpeg arguments, naming the frames, telling when one is fully written, and emptying the folder.
 * The videos are made on the spot in a temporary folder that goes away with the test. The index of
 * the last frame is worked out from the probed duration and the time between frames, and counts
 * from 0.
 */
#include "acquisition/Videoffmpeg_images.h"

#include "../support/video_essai.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ImagesVideo, ProbeReadsSizeRateAndDuration)
{
    QTemporaryDir dossier;
    struct Cas {
        const char* cadence;
        double fps;
        double duree;
        int derniere;
    };
    // At 30000/1001 frames a second, 4 s of video rounds to 120 frames, which last 120 × 1001 /
    // 30000 = 4.004 s; the last index is therefore 119.
    for (const Cas c : {Cas{"25", 25, 4.0, 99}, Cas{"30000/1001", 30000.0 / 1001, 4.004, 119}}) {
        SCOPED_TRACE(c.cadence);
        QString erreur;
        const QString video = FabriqueVideo(QDir(dossier.path()), "v.avi", c.cadence, 4, &erreur);
        ASSERT_FALSE(video.isEmpty()) << erreur.toStdString();
        TsondeVideo sonde;
        ASSERT_TRUE(SondeVideo(video, sonde, erreur)) << erreur.toStdString();
        EXPECT_EQ(sonde.largeur, 160);
        EXPECT_EQ(sonde.hauteur, 120);
        EXPECT_NEAR(sonde.imagesParSeconde, c.fps, 1e-9);
        EXPECT_NEAR(sonde.duree, c.duree, 1e-3);
        EXPECT_EQ(DerniereImageVideo(sonde.duree, 1 / sonde.imagesParSeconde), c.derniere);
    }
}

TEST(ImagesVideo, ProbeRefusesWhatIsNoVideo)
{
    QTemporaryDir dossier;
    const QString faux = dossier.filePath("faux.avi");
    QFile f(faux);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a video at all");
    f.close();
    for (const QString& nom : {faux, dossier.filePath("absent.avi")}) {
        TsondeVideo sonde;
        QString erreur;
        EXPECT_FALSE(SondeVideo(nom, sonde, erreur));
        EXPECT_FALSE(erreur.isEmpty());
        // A failed probe leaves the size at 0, for a missing file as for one with unreadable
        // content.
        EXPECT_EQ(sonde.largeur, 0);
    }
}

TEST(ImagesVideo, FrameFilesNamesCompletenessAndEmptying)
{
    EXPECT_EQ(NomImageVideo(1), "test001.bmp");
    EXPECT_EQ(NomImageVideo(100), "test100.bmp");
    EXPECT_EQ(NomImageVideo(1000), "test1000.bmp");
    QTemporaryDir dossier;
    const QString d = dossier.path() + "/";
    EXPECT_EQ(CheminImageVideo(d, 7), dossier.filePath("test007.bmp"));
    EXPECT_EQ(ArgumentsFfmpeg("/a b/v.avi", d),
              (QStringList{"-nostdin", "-loglevel", "error", "-i", "/a b/v.avi",
                           dossier.filePath("test%03d.bmp")}));

    // A header announcing 100 bytes: complete only once they are all there.
    QByteArray bmp("BM");
    // The size field of a BMP is little-endian and follows "BM": 64 00 00 00 is 100. With 50 more
    // bytes the file has 56, and the 44 added below bring it to exactly 100.
    bmp += QByteArray::fromHex("64000000");
    bmp += QByteArray(50, '\0');
    const auto ecrit = [&](const QString& nom, const QByteArray& contenu) {
        QFile f(dossier.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed when f leaves the lambda, so the bytes are on disk before the next
        // check reads them.
        f.write(contenu);
    };
    ecrit("test001.bmp", bmp);
    EXPECT_FALSE(ImageVideoComplete(dossier.filePath("test001.bmp")));
    ecrit("test001.bmp", bmp + QByteArray(44, '\0'));
    EXPECT_TRUE(ImageVideoComplete(dossier.filePath("test001.bmp")));
    EXPECT_FALSE(ImageVideoComplete(dossier.filePath("test002.bmp")));
    ecrit("test002.bmp", "xx");
    EXPECT_FALSE(ImageVideoComplete(dossier.filePath("test002.bmp")));

    for (const char* nom :
         {"test1000.bmp", "tavinexo.avi", "tavinexo.wav", "test.bmp", "test12.bmp", "photo.bmp"})
        ecrit(nom, "x");
    // Only "test", at least three digits and ".bmp" make a frame name: test001, test002 and
    // test1000 go, while test12 with its two digits and the other files stay.
    VideImagesVideo(d);
    EXPECT_EQ(QDir(d).entryList(QDir::Files, QDir::Name),
              (QStringList{"photo.bmp", "tavinexo.avi", "tavinexo.wav", "test.bmp", "test12.bmp"}));

    EXPECT_EQ(DerniereImageVideo(4.0, 0.04), 99);
    EXPECT_EQ(DerniereImageVideo(0, 0.04), 0);
    EXPECT_EQ(DerniereImageVideo(std::numeric_limits<double>::quiet_NaN(), 0.04), 0);
    // The quotient overflows to infinity; like the NaN and the zero duration above, it gives frame
    // 0 instead of a meaningless integer.
    EXPECT_EQ(DerniereImageVideo(1e300, 1e-300), 0);
}
