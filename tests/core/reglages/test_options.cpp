/*
 * Tests how the settings are loaded, limited, reset and written, with real files in the fixture's
 * temporary folders. A typical test writes a user or administrator file, puts some globals at a
 * value the load must change, calls ChargeConfig or one of the readers, and checks the globals.
 * The administrator file takes precedence over the user's, and ValideOptions writes the accepted
 * settings to the user file. The later tests cover the list of acquisition programs, which has a
 * fixed capacity, and the conversions between dialog items and settings.
 */
#include "options_fixture.h"

#include "shell/options_dialogue.h"
#include "util/inifile.h"

#include <functional>

namespace {

using FichiersReglages = ReglagesFixture;

TEST_F(FichiersReglages, WithNoFileTheUserDefaultsHoldAndAutosaveIsOn)
{
    // One name has a file and the other has none, so the final list must hold acqson alone.
    emplacementsOptions.programmesConnus = {"acqson", "absent"};
    const QString acqson = programme("programme/acqson");
    // Both start opposite to their expected defaults; a load that left them untouched would fail
    // the test.
    avecGraduationPi = false;
    angleEnDegre = true;

    ChargeConfig();

    EXPECT_FALSE(configGeneraleChargee);
    EXPECT_FALSE(modifConfig);
    EXPECT_TRUE(sauvegardeActive);
    EXPECT_TRUE(avecGraduationPi);
    EXPECT_FALSE(angleEnDegre);
    EXPECT_EQ(precisionGlobale, 4);
    EXPECT_EQ(nbrePointsDerivee, 5);
    EXPECT_EQ(degreDerivee, 2);
    EXPECT_TRUE(optionGrapheDefaut.contient(OgQuadrillage));
    EXPECT_FALSE(optionGrapheDefaut.contient(OgZeroGradue));
    EXPECT_EQ(formatCopieGraphe, gcJpeg);
    EXPECT_EQ(taillePointDefaut, 3);
    EXPECT_EQ(traceDefaut, 1);
    EXPECT_DOUBLE_EQ(precisionFFT, 0.005);
    EXPECT_EQ(tailleFonteImpression, 10);
    EXPECT_EQ(styleTangente, psDot);
    EXPECT_EQ(couleurFondReticule, clInfoBk);
    // Settings whose default is the value in force keep their start values.
    EXPECT_EQ(largeurColTexte, 80);
    EXPECT_EQ(nbreMonteCarlo, 1024);
    EXPECT_EQ(nomFonte, "Segoe UI");
    EXPECT_TRUE(fftPeriodique);
    EXPECT_EQ(listeAcquisition.Textes(), QStringList{acqson});
    EXPECT_EQ(repertoireTemp, chemin("tmp/"));
}

TEST_F(FichiersReglages, AnglesAreInRadiansUnlessTheUserChoseDegrees)
{
    // An empty file, an explicit 1 and an explicit 0: a missing key must give radians just as 0
    // does.
    const std::pair<const char*, bool> cas[] = {{"", false}, {"[Calcul]\nDegre=1\n", true}, {"[Calcul]\nDegre=0\n", false}};
    for (const auto& [fichier, degres] : cas) {
        SCOPED_TRACE(fichier);
        ecritUtilisateur(fichier);
        // Starting from the opposite value proves that the load sets the angle unit even when the
        // file says nothing.
        angleEnDegre = !degres;
        ChargeConfig();
        EXPECT_EQ(angleEnDegre, degres);
    }
}

TEST_F(FichiersReglages, AnEmptyAdministratorFileForcesItsFixedValues)
{
    emplacementsOptions.programmesConnus = {"acqson"};
    const QString acqson = programme("Programmes/Tavinexo/acqson");
    const QString perso = programme("outils/perso");
    // The first keys are given values other than the ones forced below, so a forced value cannot
    // be mistaken for one read here. Chiffres and Levenberg serve the reverse purpose: they must
    // survive the administrator file.
    ecritUtilisateur("[Graphe]\nGrille=0\nZeroGradue=1\nZeroIdem=0\nClip=2\nCoeffEllipse=2\nClavier=0\n"
                     "AffIncertParam=2\nReperePage=0\nBandeConfiance=1\nBandePrediction=1\n"
                     "[Point]\nTaille=7\n[Derivee]\nExtrapole=0\n[FFT]\nPrecision=50\n"
                     "[Calcul]\nModelePourCent=1\n[Format]\nChiffres=6\n[Tavinexo]\nLevenberg=1\n"
                     "[Acquisition]\n0=" +
                     perso.toUtf8() + "\n");
    // The existence of the file is what counts: with no key in it, it still sets
    // configGeneraleChargee and imposes the fixed values.
    ecritAdministrateur("");

    ChargeConfig();

    EXPECT_TRUE(configGeneraleChargee);
    EXPECT_TRUE(optionGrapheDefaut.contient(OgQuadrillage));
    EXPECT_TRUE(optionGrapheDefaut.contient(OgMemeZero));
    EXPECT_FALSE(optionGrapheDefaut.contient(OgZeroGradue));
    EXPECT_EQ(formatCopieGraphe, gcJpeg);
    EXPECT_DOUBLE_EQ(coeffElargissement, 1);
    EXPECT_TRUE(avecClavierGraphe);
    EXPECT_EQ(modeAffIncertParam, 0);
    EXPECT_EQ(reperePageDefaut, 2);
    EXPECT_FALSE(avecBandeConfiance);
    EXPECT_FALSE(avecBandePrediction);
    EXPECT_EQ(taillePointDefaut, 3);
    EXPECT_TRUE(deriveeAuxBords);
    EXPECT_DOUBLE_EQ(precisionFFT, 0.005);
    EXPECT_FALSE(modelePourCent);
    EXPECT_TRUE(sauvegardeActive);
    // The user's other values stay; the user's programs give way to the known ones.
    EXPECT_EQ(precisionGlobale, 6);
    EXPECT_TRUE(avecLevenberg);
    EXPECT_EQ(listeAcquisition.Textes(), QStringList{acqson});
}

TEST_F(FichiersReglages, TheAdministratorFileWinsAndAloneSwitchesAutosaveOff)
{
    emplacementsOptions.programmesConnus = {"acqson"};
    // This known program exists, yet must not show up in the list at the end, because the
    // administrator file names its own.
    programme("programme/acqson");
    const QString imposee = programme("outils/imposee");
    const QString perso = programme("outils/perso");
    ecritUtilisateur("[Sauvegarde]\nActive=0\n[Format]\nChiffres=6\n[Fonte]\nTexteGraphe=9\n"
                     "[Color]\nC0=255\nAxis=255\n[Acquisition]\n0=" +
                     perso.toUtf8() + "\n");
    ChargeConfig();
    // The user's Active=0 has no effect, and neither do the user's colours: C0=255 would be red,
    // but the curve stays grey.
    EXPECT_TRUE(sauvegardeActive);
    EXPECT_EQ(tailleFonteGraphe, 9);
    EXPECT_EQ(couleurCourbe[0], clGray);
    EXPECT_EQ(couleurAxe, clMedGray);

    // Colours are numbers with red in the low byte: 255 is red, 65280 (255 × 256) is green and
    // 16711680 (255 × 65536) is blue. The key's letter picks the array and its number the index,
    // S1 being stored at index -1 of couleurModele.
    ecritAdministrateur("[Sauvegarde]\nActive=0\n[Format]\nChiffres=7\n[Fonte]\nTexteGraphe=9\n"
                        "[Color]\nC0=65280\nM2=255\nS1=16711680\n[PointStyle]\nO3=2\n"
                        "[Acquisition]\nprog=" +
                        imposee.toUtf8() + "\n");
    ChargeConfig();
    EXPECT_FALSE(sauvegardeActive);
    EXPECT_EQ(precisionGlobale, 7);
    // The same TexteGraphe=9 gives 9 from the user file but 3 from the administrator file, so the
    // two readers cannot be swapped for this key.
    EXPECT_EQ(tailleFonteGraphe, 3);
    EXPECT_EQ(couleurCourbe[0], clLime);
    EXPECT_EQ(couleurModele[2], clRed);
    EXPECT_EQ(couleurModele[-1], clBlue);
    EXPECT_EQ(motifOrdonnee[3], mCercle);
    // Its non-empty list of programs replaces the user's, and no known program is looked for.
    EXPECT_EQ(listeAcquisition.Textes(), QStringList{imposee});
}

TEST_F(FichiersReglages, ReadValuesAreKeptWithinTheirRanges)
{
    struct Cas {
        const char* contenu;
        // A function and not a value, because the setting has to be read after the load; it also
        // turns integers, booleans and enumerations into one type for the comparison.
        std::function<double()> lu;
        double attendu;
    };
    // Two policies appear here. Some values are brought to the nearest bound, as Chiffres=20 to 15
    // or Degre=0 to 1; others fall back to a default, as Disposition=7 to 0 or a print size of 14
    // to 10. Precision counts thousandths, so 1 is raised to 0.003 and 500 lowered to 0.1.
    // CoeffEllipse is a list position, where 1 stands for the coefficient 2, and Chi2=1 turns the
    // ellipse on in spite of Ellipse=0.
    const Cas cas[] = {
        {"[Format]\nChiffres=2", [] { return precisionGlobale; }, 3},
        {"[Format]\nChiffres=20", [] { return precisionGlobale; }, 15},
        {"[Format]\nChiffres=douze", [] { return precisionGlobale; }, 4},
        {"[Derivee]\nDegre=0", [] { return degreDerivee; }, 1},
        {"[Derivee]\nDegre=5", [] { return degreDerivee; }, 3},
        {"[Derivee]\nNombre=4", [] { return nbrePointsDerivee; }, 5},
        {"[Derivee]\nNombre=9", [] { return nbrePointsDerivee; }, 9},
        {"[FFT]\nPrecision=1", [] { return precisionFFT; }, 0.003},
        {"[FFT]\nPrecision=500", [] { return precisionFFT; }, 0.1},
        {"[Impression]\nFonte=11", [] { return tailleFonteImpression; }, 10},
        {"[Impression]\nFonte=13", [] { return tailleFonteImpression; }, 12},
        {"[Impression]\nFonte=7", [] { return tailleFonteImpression; }, 10},
        {"[Impression]\nFonte=14", [] { return tailleFonteImpression; }, 10},
        {"[Fonte]\nTexteGraphe=9", [] { return tailleFonteGraphe; }, 9},
        {"[Tavinexo]\nChi2=1\n[Graphe]\nEllipse=0", [] { return avecEllipse; }, 1},
        {"[Graphe]\nTracePoint=9", [] { return traceDefaut; }, 1},
        {"[Graphe]\nCoeffEllipse=1", [] { return coeffElargissement; }, 2},
        {"[FENETRE]\nDisposition=7", [] { return dispositionFenetres; }, 0},
        {"[Impression]\nCopies=0", [] { return nbreCopies; }, 1},
        {"[PenStyle]\nTangente=42", [] { return styleTangente; }, psDot},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.contenu);
        ReglagesParDefaut();
        // Set by hand so that no case starts from the result of an earlier one, such as the 15
        // left by Chiffres=20 just before the unreadable "douze".
        precisionGlobale = 4;
        nbrePointsDerivee = 5;
        ecritUtilisateur(c.contenu);
        LitConfigUtilisateur(TfichierIni(fichierIni));
        EXPECT_DOUBLE_EQ(c.lu(), c.attendu);
    }
}

TEST_F(FichiersReglages, FoldersComeFromTheFilesWhenTheyExist)
{
    // Four situations: a missing video folder is cleared, an empty Data keeps the folder in force,
    // a missing Temp gives the default temporary folder, and an existing WAV folder is accepted.
    ecritUtilisateur("[Repertoire]\nAVI=" + chemin("disparu/").toUtf8() + "\nData=\nTemp=" +
                     chemin("absent/").toUtf8() + "\nWAV=" + chemin("Videos/").toUtf8() + "\n");
    const QString data = repertoireData;
    ChargeConfig();
    EXPECT_EQ(repertoireVideo, "");
    EXPECT_EQ(repertoireData, data);
    EXPECT_EQ(repertoireTemp, chemin("tmp/"));
    EXPECT_EQ(repertoireSon, chemin("Videos/"));

    // A refused folder leaves the current one in place, so the temporary path still leads to an
    // existing folder.
    EXPECT_FALSE(FixeRepertoireTemp(chemin("absent/")));
    EXPECT_EQ(repertoireTemp, chemin("tmp/"));
    EXPECT_TRUE(FixeRepertoireTemp(chemin("Videos/")));
    EXPECT_EQ(repertoireTemp, chemin("Videos/"));
}

TEST_F(FichiersReglages, ResetConfigReadsOneFileAgainUntilTheDialogIsAccepted)
{
    ecritUtilisateur("[Format]\nChiffres=5\n");
    ChargeConfig();
    // Stands for a change made in the dialog and not accepted; the reset must bring back the 5 of
    // the file.
    precisionGlobale = 9;
    ResetConfig();
    EXPECT_EQ(precisionGlobale, 5);

    const QString admin = ecritAdministrateur("[Format]\nChiffres=6\n");
    ChargeConfig();
    // Changes the user file behind the administrator's. The reset must give 6 and keep the grid,
    // which shows that it reads the administrator file and not this one.
    ecritUtilisateur("[Format]\nChiffres=8\n[Graphe]\nGrille=0\n");
    precisionGlobale = 9;
    ResetConfig();
    EXPECT_EQ(precisionGlobale, 6);
    EXPECT_TRUE(optionGrapheDefaut.contient(OgQuadrillage));

    // Once the administrator file is gone, its next reading reads nothing and the user file
    // takes over from the reading after.
    QFile::remove(admin);
    // This call finds no file: it clears configGeneraleChargee and leaves the 6 in force. The flag
    // being down, the next call turns to the user file and gets 8.
    ResetConfig();
    EXPECT_FALSE(configGeneraleChargee);
    EXPECT_EQ(precisionGlobale, 6);
    ResetConfig();
    EXPECT_EQ(precisionGlobale, 8);

    ecritAdministrateur("[Format]\nChiffres=6\n");
    ChargeConfig();
    precisionGlobale = 12;
    // Acceptance raises modifConfig, after which a reset no longer reads a file: 12 stays although
    // the administrator file says 6.
    ValideOptions();
    EXPECT_TRUE(modifConfig);
    ResetConfig();
    EXPECT_EQ(precisionGlobale, 12);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(FichiersReglages, AcceptedSettingsAreWrittenAndReadBack)
{
    const QString prog = programme("outils/acq");
    // Seeds the file with keys that meet different fates when it is rewritten: MRU0 and
    // Disposition must stay, Bold must go, and the old program number 5 must not outlive the new
    // list.
    ecritUtilisateur("[Fichier]\nMRU0=/x/doc.tw3\n[Impression]\nBold=1\n[FENETRE]\nDisposition=2\n"
                     "[Acquisition]\n5=/ancien\n");
    listeAcquisition.Add(prog);
    precisionGlobale = 7;
    precisionFFT = 0.0125;
    dispositionFenetres = 4;
    avecChi2 = true;
    triDonnees = true;
    optionGrapheDefaut = {OgZeroGradue};
    coeffElargissement = 3;
    couleurModele[1] = clLime;
    // The folder does not exist, so acceptance has to fall back to the default temporary folder.
    repertoireTemp = chemin("absent/");
    nomFonte = "DejaVu Sans";

    ValideOptions();

    EXPECT_TRUE(avecEllipse);
    EXPECT_TRUE(sansTri);
    EXPECT_EQ(repertoireTemp, chemin("tmp/"));
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadString("Fichier", "MRU0", ""), "/x/doc.tw3");
    EXPECT_FALSE(ini.ValueExists("Impression", "Bold"));
    // The 4 set in memory is not written by acceptance; the file keeps its 2.
    EXPECT_EQ(ini.ReadInteger("FENETRE", "Disposition", -1), 2);
    // 0.0125 is 12.5 thousandths, and the file holds the whole number 12, so this setting loses a
    // little precision when saved.
    EXPECT_EQ(ini.ReadInteger("FFT", "Precision", -1), 12);
    // The list position is stored, not the coefficient: 3 becomes item 2, and reading item 2 gives
    // 3 again further down.
    EXPECT_EQ(ini.ReadInteger("Graphe", "CoeffEllipse", -1), 2);
    EXPECT_EQ(ini.ReadString("Graphe", "Fonte", ""), "DejaVu Sans");
    EXPECT_FALSE(ini.ValueExists("Color", "M1"));
    EXPECT_FALSE(ini.ValueExists("Sauvegarde", "Active"));
    EXPECT_EQ(ini.ReadSectionValues("Acquisition"), QStringList{"0=" + prog});

    // Puts the globals away from the accepted values first; otherwise the checks would pass
    // without the file being read.
    ReglagesParDefaut();
    precisionGlobale = 4;
    LitConfigUtilisateur(ini);
    EXPECT_EQ(precisionGlobale, 7);
    EXPECT_TRUE(avecChi2);
    EXPECT_TRUE(optionGrapheDefaut.contient(OgZeroGradue));
    EXPECT_FALSE(optionGrapheDefaut.contient(OgQuadrillage));
    EXPECT_DOUBLE_EQ(coeffElargissement, 3);
}

TEST_F(FichiersReglages, AReadOnlySettingsFileIsLeftAloneWithoutAMessage)
{
    const QString ini = ecritUtilisateur("[Format]\nChiffres=5\n");
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    precisionGlobale = 9;
    // The value in memory, 9, differs from the file's 5, so an actual write would be seen in the
    // contents.
    sauveOptions();
    EXPECT_EQ(lit(ini), QByteArray("[Format]\nChiffres=5\n"));
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_TRUE(utilisateur.messages.isEmpty());
    // Gives back the write permission, since some platforms refuse to delete a read-only file when
    // the temporary folder is removed.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(FichiersReglages, TheAcquisitionListKeepsOnlyUsablePrograms)
{
    const QString a = programme("outils/acqa");
    const QString b = programme("outils/acqb");
    const QString config = programme("outils/dizoduzoravuzi");
    // Of the entries, only a and b remain, in file order. The others are a missing file, the
    // program in config, which is refused although it exists, a repeat of a, an empty value and a
    // line with no equals sign.
    ecritUtilisateur("[Acquisition]\n0=" + a.toUtf8() + "\n1=" + chemin("outils/absent").toUtf8() + "\n2=" +
                     config.toUtf8() + "\n3=" + a.toUtf8() + "\n4=\nsans egal\n5=" + b.toUtf8() + "\n");
    LitListeAcquisition(TfichierIni(fichierIni));
    EXPECT_EQ(listeAcquisition.Textes(), QStringList({a, b}));

    // A file listing more programs than the menu can hold keeps the first ones.
    QByteArray section = "[Acquisition]\n";
    // The bound is inclusive, which makes one program more than the list can hold. The names are
    // padded to two digits, and p13, the last one written, must be the one left out.
    for (int i = 0; i <= maxAcquisition; ++i)
        section += QByteArray::number(i) + "=" +
                   programme(QString("liste/p%1").arg(i, 2, 10, QChar('0'))).toUtf8() + "\n";
    ecritUtilisateur(section);
    LitListeAcquisition(TfichierIni(fichierIni));
    EXPECT_EQ(listeAcquisition.Count(), maxAcquisition);
    EXPECT_LT(listeAcquisition.IndexOf(chemin("liste/p13")), 0);
    // A missing file empties the list instead of leaving the programs of the previous reading.
    LitListeAcquisition(TfichierIni(chemin("absent.ini")));
    EXPECT_EQ(listeAcquisition.Count(), 0);

    // A known program is not added when a listed program has its base name.
    listeAcquisition.Clear();
    listeAcquisition.Add(a);
    // Same base name as the listed program but in another folder; the comparison is on the name,
    // so the full path does not make it a new entry.
    programme("programme/acqa");
    emplacementsOptions.programmesConnus = {"acqa"};
    ChercheProgrammesConnus();
    EXPECT_EQ(listeAcquisition.Textes(), QStringList{a});
    EXPECT_EQ(NomBaseAcquisition(b), "ACQB");
}

TEST_F(FichiersReglages, KnownProgramsAreLookedForInOrderWhileTheListHasRoom)
{
    // The three folders are tried in order: beside the program, then the nested folder under
    // Programmes, then Programmes/Tavinexo. son exists in the first two and comes from the first,
    // video in the last two and comes from the second, webcam is found only in the third.
    const QString ici = programme("programme/son");
    programme("Programmes/Quorvane/Tavinexo/son");
    const QString quorvane = programme("Programmes/Quorvane/Tavinexo/video");
    programme("Programmes/Tavinexo/video");
    const QString dernier = programme("Programmes/Tavinexo/webcam");
    emplacementsOptions.programmesConnus = {"son", "video", "webcam", "absent"};
    ChercheProgrammesConnus();
    EXPECT_EQ(listeAcquisition.Textes(), QStringList({ici, quorvane, dernier}));

    listeAcquisition.Clear();
    // Fills the list completely. The search must then add nothing, and must not push out a program
    // already listed to make room.
    for (int i = 0; i < maxAcquisition; ++i)
        listeAcquisition.Add(programme(QString("outils/p%1").arg(i, 2, 10, QChar('0'))));
    ChercheProgrammesConnus();
    EXPECT_EQ(listeAcquisition.Count(), maxAcquisition);
    EXPECT_LT(listeAcquisition.IndexOf(ici), 0);
}

TEST_F(FichiersReglages, AFourteenthChosenProgramDropsTheLastEntry)
{
    // These paths have no file behind them: the list itself accepts any text, and the checks on
    // files belong to the readers.
    for (int i = 0; i < maxAcquisition; ++i)
        listeAcquisition.Add(QString("/opt/p%1").arg(i, 2, 10, QChar('0')));
    // A program already listed is reported as not added. A new one goes to the front, and the last
    // entry, p12, drops out to stay within the capacity while p11 remains.
    EXPECT_FALSE(AjouteAcquisitionChoisie("/opt/p05"));
    EXPECT_TRUE(AjouteAcquisitionChoisie("/opt/a"));
    EXPECT_EQ(listeAcquisition.Count(), maxAcquisition);
    EXPECT_EQ(listeAcquisition[0], "/opt/a");
    EXPECT_LT(listeAcquisition.IndexOf("/opt/p12"), 0);
    EXPECT_GE(listeAcquisition.IndexOf("/opt/p11"), 0);
    SupprimeAcquisition(0);
    // An index beyond the end is ignored, so the count goes down by one and not by two.
    SupprimeAcquisition(99);
    EXPECT_EQ(listeAcquisition.Count(), maxAcquisition - 1);
}

TEST_F(FichiersReglages, DialogControlsMapToTheSettings)
{
    // Three points is the lower limit. The argument of ChoisitDegreDerivee is an item counted from
    // 0, so item 2 means degree 3, and that degree raises the number of points from 3 to 5.
    nbrePointsDerivee = 3;
    EXPECT_FALSE(DiminuePointsDerivee());
    ChoisitDegreDerivee(2);
    EXPECT_EQ(degreDerivee, 3);
    EXPECT_EQ(nbrePointsDerivee, 5);
    // Fifteen is the upper limit. Steps are of two points, 15 to 13, which keeps the number odd.
    nbrePointsDerivee = 15;
    EXPECT_FALSE(AugmentePointsDerivee());
    EXPECT_TRUE(DiminuePointsDerivee());
    EXPECT_EQ(nbrePointsDerivee, 13);

    struct Cas {
        double coeff;
        int item;
    };
    // Coefficients that are not in the list still get an item: 1.5 and 2 go with 1.96 at item 1,
    // and 3 goes with 2.58 at item 2.
    for (const Cas c : {Cas{1, 0}, Cas{1.96, 1}, Cas{2.58, 2}, Cas{1.5, 1}, Cas{2, 1}, Cas{3, 2}}) {
        SCOPED_TRACE(c.coeff);
        EXPECT_EQ(ItemCoeffElargissement(c.coeff), c.item);
    }
    EXPECT_EQ(ItemTailleFonteMemo(11), 1);
    EXPECT_EQ(TailleFonteMemoItem(2), 14);
    // The print size 11 is not offered and maps to item 0, in line with the reader, which turns 11
    // into 10.
    EXPECT_EQ(ItemTailleFonteImpression(11), 0);
    EXPECT_EQ(TailleFonteImpressionItem(1), 12);
}

TEST(CheminsOptions, TheAdministratorFileSitsBesideTheProgram)
{
    EXPECT_EQ(CheminIniAdministrateur("/opt/tavinexo/tavinexo"), "/opt/tavinexo/tavinexo.ini");
    // Only the extension of the file name is replaced: the dot in the folder name tav.1 must stay,
    // and a program without extension simply gets .ini added.
    EXPECT_EQ(CheminIniAdministrateur("/opt/tav.1/Tavinexo.exe"), "/opt/tav.1/Tavinexo.ini");
}

} // namespace
