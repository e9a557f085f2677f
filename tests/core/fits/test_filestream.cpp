/*
 * Exercises the file stream on a real file in a temporary folder: writing, resizing, seeking and
 * reading, then reopening under each mode. The steps build on one another, as the ten bytes left
 * by the first block are what the later openings measure.
 */
#include "fits/filestream.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Lumevant;

TEST(FitsFluxFichier, CreationLectureEcritureEtTaille)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString nom = dossier.filePath("a.fits");
    EXPECT_FALSE(FichierExiste(nom));
    EXPECT_FALSE(FichierExiste(dossier.path()));

    {
        // The block destroys the writing stream before the file is opened again below.
        TFileStream flux(nom, cCreeFichier);
        EXPECT_EQ(flux.Write("abcdef", 6), 6);
        EXPECT_EQ(flux.Size(), 6);
        flux.SetSize(10);
        EXPECT_EQ(flux.Seek(-2, soEnd), 8);
        char lu[8] = {};
        EXPECT_EQ(flux.Read(lu, 8), 2);
        EXPECT_EQ(flux.Seek(1, soBeginning), 1);
        EXPECT_EQ(flux.Read(lu, 8), 8);
        // The length is given because the expected bytes hold zeros: SetSize filled the file from
        // 6 to 10 bytes with them.
        EXPECT_EQ(QByteArray(lu, 8), QByteArray("bcdef\0\0\0", 8));
    }
    EXPECT_TRUE(FichierExiste(nom));

    // Read access only: nothing can be written.
    TFileStream lecture(nom, cOuvreLecture | cPartageTous);
    EXPECT_EQ(lecture.Size(), 10);
    EXPECT_EQ(lecture.Write("x", 1), 0);

    // Opening an existing file keeps its bytes; the create mode empties it.
    TFileStream(nom, cOuvreLectureEcriture | cPartageTous);
    EXPECT_EQ(TFileStream(nom, cOuvreLecture).Size(), 10);
    TFileStream(nom, cCreeFichier);
    EXPECT_EQ(TFileStream(nom, cOuvreLecture).Size(), 0);

    EXPECT_THROW(TFileStream(dossier.filePath("absent.fits"), cOuvreLecture), EFileStreamError);
}
