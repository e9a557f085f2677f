/*
 * Gives each settings test a disposable set of folders and a known starting state. The saved copy
 * of the settings is taken when the fixture is constructed, SetUp then points the global paths
 * into the temporary folder, and TearDown puts the copy back. Tests create the user file, the
 * administrator file and fake programs through the writing helpers, whose paths match those set in
 * SetUp, so that a following load finds them.
 */
#pragma once
// A settings fixture: the user folder, the program's folder and the program-files folder live in a
// temporary folder, and every setting the files touch is put back as it was after each test.
#include "reglages/options.h"
#include "util/fft.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include "../support/utilisateur_factice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ReglagesFixture : public ::testing::Test {
protected:
    QTemporaryDir racine;
    TutilisateurFactice utilisateur;

    void SetUp() override
    {
        // A fatal failure here ends SetUp, and the test body is not run with paths that lead
        // nowhere.
        ASSERT_TRUE(racine.isValid());
        for (const char* d : {"Documents/Tavinexo", "programme", "Programmes", "tmp", "Videos"})
            ASSERT_TRUE(QDir(racine.path()).mkpath(d));
        // Comes before the paths are set, so that the defaults cannot overwrite the temporary
        // locations.
        ReglagesParDefaut();
        fichierIni = chemin("Documents/Tavinexo/Tavinexo.ini");
        // The current and the fallback folder start equal; tests that configure a missing
        // temporary folder expect to come back to this one.
        repertoireTemp = repertoireTempDefaut = chemin("tmp/");
        repertoireData = chemin("Documents/Tavinexo");
        repertoireVideo = chemin("Videos/");
        repertoireProgrammes = chemin("Programmes/");
        // No known program is declared at the start, so a load adds none until a test fills
        // programmesConnus.
        emplacementsOptions = {chemin("programme/tavinexo.ini"), chemin("programme/"), {}};
        listeAcquisition.Clear();
        configGeneraleChargee = false;
        modifConfig = false;
    }

    void TearDown() override
    {
        // Defaults first, saved values second: where both touch a setting, the saved value must
        // win.
        ReglagesParDefaut();
        sauvegarde_.restaure();
        listeAcquisition.Clear();
        configGeneraleChargee = false;
        modifConfig = false;
    }

    QString chemin(const QString& relatif) const { return racine.filePath(relatif); }

    // Writes a file (creating its folder) and gives its path.
    QString ecrit(const QString& relatif, const QByteArray& contenu)
    {
        // Opening for writing truncates, so a second call replaces the contents. The file is
        // closed when f goes out of scope, before the caller uses the path.
        const QString c = chemin(relatif);
        QDir().mkpath(QFileInfo(c).absolutePath());
        QFile f(c);
        // EXPECT and not ASSERT, since a fatal assertion can be used only in a function returning
        // void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return c;
    }
    QString ecritUtilisateur(const QByteArray& contenu)
    {
        return ecrit("Documents/Tavinexo/Tavinexo.ini", contenu);
    }
    QString ecritAdministrateur(const QByteArray& contenu)
    {
        // Until this is called there is no administrator file, and a load sees the user's file
        // alone.
        return ecrit("programme/tavinexo.ini", contenu);
    }
    // An executable of the given name.
    QString programme(const QString& relatif) { return ecrit(relatif, "#!/bin/sh\n"); }

    QByteArray lit(const QString& c) const
    {
        QFile f(c);
        // A file that cannot be opened gives the same empty array as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    // The settings of other units that the settings files set.
    struct Sauvegarde {
        // The member initialisers take the copy. A setting added here also needs its line in
        // restaure, otherwise its change leaks into the following tests.
        bool angle = angleEnDegre;
        int points = nbrePointsDerivee, degre = degreDerivee, lissage = ordreLissage;
        bool bords = deriveeAuxBords;
        int precision = precisionGlobale;
        bool uniteSI = uniteSIActive, unitePar = avecUnitePar, pi = avecGraduationPi;
        int memo = tailleFonteMemo;
        QString fonte = nomFonte;
        bool grille = grilleImpression, reticule = avecReticule, optionsXY = avecOptionsXY;
        TligneRappel rappel = ligneRappelTangente;
        bool periodique = fftPeriodique;
        int harm = nbreHarmAff;
        std::uint8_t fenetre = typeFenetreFFT;
        double pasAff = pasSonAff;
        int pasCalcul = pasSonCalcul;
        double freqMax = freqSonMax;
        QString ini = fichierIni, temp = repertoireTemp, tempDefaut = repertoireTempDefaut,
                data = repertoireData, video = repertoireVideo, images = repertoireImages,
                son = repertoireSon, programmes = repertoireProgrammes;
        TemplacementsOptions emplacements = emplacementsOptions;

        void restaure() const
        {
            angleEnDegre = angle;
            nbrePointsDerivee = points;
            degreDerivee = degre;
            ordreLissage = lissage;
            deriveeAuxBords = bords;
            precisionGlobale = precision;
            uniteSIActive = uniteSI;
            avecUnitePar = unitePar;
            avecGraduationPi = pi;
            tailleFonteMemo = memo;
            nomFonte = fonte;
            grilleImpression = grille;
            avecReticule = reticule;
            avecOptionsXY = optionsXY;
            ligneRappelTangente = rappel;
            fftPeriodique = periodique;
            nbreHarmAff = harm;
            typeFenetreFFT = fenetre;
            pasSonAff = pasAff;
            pasSonCalcul = pasCalcul;
            freqSonMax = freqMax;
            fichierIni = ini;
            repertoireTemp = temp;
            repertoireTempDefaut = tempDefaut;
            repertoireData = data;
            repertoireVideo = video;
            repertoireImages = images;
            repertoireSon = son;
            repertoireProgrammes = programmes;
            emplacementsOptions = emplacements;
        }
    };
    // Built with the fixture, hence before SetUp changes anything.
    Sauvegarde sauvegarde_;
};
