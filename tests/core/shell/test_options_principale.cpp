/*
 * Tests of LitConfigPrincipale and EcritConfigPrincipale, which carry the main settings between an
 * ini file and global variables. Reading also passes the stored unclean-exit flag to a callback
 * and then raises it, and writing lowers it again, unless the last argument says the run does not
 * own the autosave. The steps open their own TfichierIni on the same path, so what one step sees
 * has passed through the file.
 */
#include "../reglages/options_fixture.h"
#include "shell/options_principale.h"

#include "util/inifile.h"

#include <optional>

namespace {

using ConfigPrincipale = ReglagesFixture;

TEST_F(ConfigPrincipale, TheUncleanExitFlagIsSeenByTheNextRun)
{
    QStringList recents;
    std::vector<bool> vus;
    const auto recuperation = [&](bool aRecuperer) { vus.push_back(aRecuperer); };
    {
        TfichierIni ini(fichierIni);
        LitConfigPrincipale(ini, recents, recuperation);
    }
    // With nothing stored, the list is still filled to its fixed length with empty names; the two
    // names written below are likewise padded to six.
    EXPECT_EQ(recents, QStringList(nbreFichiersRecents, QString()));
    // The flag is on disk as soon as it is read: a crash now is seen at the next start.
    EXPECT_TRUE(TfichierIni(fichierIni).ReadBool("Sauvegarde", "Arecuperer", false));
    {
        TfichierIni ini(fichierIni);
        LitConfigPrincipale(ini, recents, recuperation);
        EcritConfigPrincipale(ini, {"/x/a.tw3", "/x/b.tw3"}, 3);
    }
    {
        TfichierIni ini(fichierIni);
        LitConfigPrincipale(ini, recents, recuperation);
    }
    // The first run finds no flag. The second finds the one left by the first, which never wrote
    // its settings. The second does write, so the third sees false, and its own read leaves the 1
    // checked at the end.
    EXPECT_EQ(vus, std::vector<bool>({false, true, false}));
    EXPECT_EQ(recents, QStringList({"/x/a.tw3", "/x/b.tw3", "", "", "", ""}));
    const QStringList sauvegarde = TfichierIni(fichierIni).ReadSectionValues("Sauvegarde");
    EXPECT_EQ(sauvegarde, QStringList{"Arecuperer=1"});
}

// A run that does not own the shared autosave (a copy started beside a running one) reads the
// flag but neither sets nor clears it; the rest of its settings is written as usual.
TEST_F(ConfigPrincipale, ARunWithoutTheSharedAutosaveLeavesTheFlagAlone)
{
    const auto drapeau = [&] { return TfichierIni(fichierIni).ReadSectionValues("Sauvegarde"); };
    for (const bool leve : {false, true}) {
        SCOPED_TRACE(leve);
        const QStringList attendu{leve ? "Arecuperer=1" : "Arecuperer=0"};
        {
            TfichierIni ini(fichierIni);
            ini.WriteBool("Sauvegarde", "Arecuperer", leve);
            // Puts the prepared flag on disk before other objects open the file.
            ini.UpdateFile();
        }
        QStringList recents;
        // Optional, so that a callback that was never called differs from one that received false.
        std::optional<bool> vu;
        {
            TfichierIni ini(fichierIni);
            LitConfigPrincipale(
                ini, recents, [&](bool aRecuperer) { vu = aRecuperer; }, false);
        }
        EXPECT_EQ(vu, leve);
        EXPECT_EQ(drapeau(), attendu);
        {
            TfichierIni ini(fichierIni);
            EcritConfigPrincipale(ini, {"/x/a.tw3"}, 2, false);
        }
        EXPECT_EQ(drapeau(), attendu);
        EXPECT_EQ(TfichierIni(fichierIni).ReadString("Fichier", "MRU0", ""), "/x/a.tw3");
    }
}

TEST_F(ConfigPrincipale, GraphAndSpectrumSettingsAreReadWithTheirRules)
{
    ecritUtilisateur("[Tangente]\nLargeur=4\n[Graphe]\nZoneVirage=0\nTangente=3\nmotifIdent=40\n"
                     "[Imprimante]\nMono=0\nNB=1\n[FFT]\nPasSonAff=40\nPasSonCalcul=7\nFreqSonMax=8000\n"
                     "FENETRE=2\nReglePeriode=1\n[Color]\nVitesse=65280\n");
    TfichierIni ini(fichierIni);
    QStringList recents;
    LitConfigPrincipale(ini, recents, {});
    // The file stores the inverse of the width: 4 gives 1/4 = 0.25.
    EXPECT_DOUBLE_EQ(largeurTangente, 0.25);
    // Values outside the accepted ones are replaced: ZoneVirage 0 becomes 2, and PasSonCalcul 7
    // becomes 3 below.
    EXPECT_EQ(zoneVirage, 2);
    EXPECT_EQ(ligneRappelTangente, lrReticule);
    EXPECT_EQ(motifIdent, mtFleche);
    // NB=1 prevails over Mono=0 when both are present.
    EXPECT_TRUE(impressionMonochrome);
    // The file holds thousandths: 40 gives 0.04.
    EXPECT_DOUBLE_EQ(pasSonAff, 0.04);
    EXPECT_EQ(pasSonCalcul, 3);
    EXPECT_DOUBLE_EQ(freqSonMax, 8000);
    EXPECT_EQ(typeFenetreFFT, 2);
    EXPECT_TRUE(analyseSurPeriode);
    // 65280 is 0x00FF00, pure green. The two colours after it are absent from the file and take
    // their defaults.
    EXPECT_EQ(couleurVitesse, clLime);
    EXPECT_EQ(couleurAcceleration, clBlue);
    EXPECT_EQ(couleurFondReticule, clYellow);
    EXPECT_EQ(chiffresCoeffCorrel, 5);

    ecritUtilisateur("[Tangente]\nLargeur=0\n[FFT]\nPasSonAff=-3\nFreqSonMax=0\n");
    TfichierIni autre(fichierIni);
    LitConfigPrincipale(autre, recents, {});
    // Zero has no inverse, so the width falls back to 0.33. The negative step and the zero
    // frequency get defaults too.
    EXPECT_DOUBLE_EQ(largeurTangente, 0.33);
    EXPECT_DOUBLE_EQ(pasSonAff, 0.025);
    EXPECT_DOUBLE_EQ(freqSonMax, 5000);
}

TEST_F(ConfigPrincipale, WrittenValuesComeBack)
{
    largeurTangente = 0.2;
    pasSonAff = 0.0125;
    freqSonMax = 4410.5;
    impressionMonochrome = true;
    motifIdent = mtVert;
    couleurIdent = clAqua;
    optionGrapheDefaut = {OgZeroGradue};
    {
        TfichierIni ini(fichierIni);
        EcritConfigPrincipale(ini, {}, 2);
    }
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadInteger("Tangente", "Largeur", 0), 5);
    // 0.0125 is 12.5 thousandths, stored as the integer 12. The value read back is therefore
    // 0.012, not the original.
    EXPECT_EQ(ini.ReadInteger("FFT", "PasSonAff", 0), 12);
    EXPECT_EQ(ini.ReadInteger("FFT", "FreqSonMax", 0), 4410);
    EXPECT_TRUE(ini.ReadBool("Imprimante", "NB", false));
    EXPECT_EQ(ini.ReadInteger("Fichier", "Filtre", 0), 2);
    EXPECT_FALSE(ini.ReadBool("Graphe", "Grille", true));
    EXPECT_TRUE(ini.ReadBool("Graphe", "ZeroGradue", false));
    EXPECT_EQ(ini.ReadSectionValues("Sauvegarde"), QStringList{"Arecuperer=0"});

    // Overwrites the globals so that the values checked next can only come from the file.
    ReglagesParDefaut();
    TfichierIni relu(fichierIni);
    QStringList recents;
    LitConfigPrincipale(relu, recents, {});
    EXPECT_DOUBLE_EQ(largeurTangente, 0.2);
    EXPECT_DOUBLE_EQ(pasSonAff, 0.012);
    EXPECT_TRUE(impressionMonochrome);
    EXPECT_EQ(motifIdent, mtVert);
    EXPECT_EQ(couleurIdent, clAqua);
}

} // namespace
