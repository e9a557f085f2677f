/*
 * Carries the main settings between the ini file and the global variables that hold them. Many
 * reads pass the variable's present value as the default, so a missing key leaves that setting
 * alone, while others fall back on a fixed value. The two functions also share a recovery flag,
 * raised when the settings are read and lowered when they are written: finding it raised on
 * reading means that no flagged write followed the last flagged read.
 */
#include "shell/options_principale.h"
#include "model/compile_fourier.h"
#include "reglages/options_interne.h"
#include "reglages/options_reglages.h"
#include "util/fft.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"

using namespace options_detail;

namespace {

// Section names as they stand in the file, shared by reading and writing. Changing one makes the
// settings already saved under it unreachable.
const QString sFichier = QStringLiteral("Fichier");
const QString sGraphe = QStringLiteral("Graphe");
const QString sColor = QStringLiteral("Color");
const QString sImprimante = QStringLiteral("Imprimante");
const QString sTangente = QStringLiteral("Tangente");
const QString sModele = QStringLiteral("MODELE");
const QString sFFT = QStringLiteral("FFT");
const QString sCoeffCorrel = QStringLiteral("CoeffCorrel");
const QString sSauvegarde = QStringLiteral("Sauvegarde");
const QString cleRecuperer = QStringLiteral("Arecuperer");

// Keys count from 0: "MRU0", "MRU1" and so on.
QString CleRecent(int i)
{
    return QStringLiteral("MRU") + QString::number(i);
}

} // namespace

// The caller's recents list is replaced, and recuperation may be empty. With avecDrapeau this
// function writes to the file as well as reading it.
void LitConfigPrincipale(TfichierIni& ini, QStringList& recents,
                         const std::function<void(bool)>& recuperation, bool avecDrapeau)
{
    // The list ends with exactly nbreFichiersRecents entries, those missing from the file being
    // empty strings.
    recents.clear();
    for (int i = 0; i < nbreFichiersRecents; ++i)
        recents << ini.ReadString(sFichier, CleRecent(i), QString());

    modeChiffreSignif =
        static_cast<std::uint8_t>(LitEntierBorne(ini, sGraphe, "ChiffreSignif", modeChiffreSignif, 0, 2));
    couleurIdent = ini.ReadInteger(sColor, "Ident", couleurIdent);
    motifIdent =
        static_cast<TmotifTexte>(LitEntierBorne(ini, sGraphe, "motifIdent", motifIdent, 0, motifTexteMax));
    hauteurIdent = LitEntierBorne(ini, sGraphe, "hauteurIdent", hauteurIdent, 1, 100);
    cadreIdent = ini.ReadBool(sGraphe, "cadreIdent", cadreIdent);
    opaqueIdent = ini.ReadBool(sGraphe, "opaqueIdent", opaqueIdent);
    // Unlike the identification colours above, a missing key here gives red, not the present
    // colour.
    couleurVitesse = ini.ReadInteger(sColor, "Vitesse", clRed);
    couleurAcceleration = ini.ReadInteger(sColor, "Acceleration", clBlue);
    couleurVitesseImposee = ini.ReadBool(sColor, "VitesseImposee", true);
    couleurLigne = ini.ReadInteger(sColor, "LIGNE", couleurLigne);
    // Older files kept the black-and-white printing under another name: either one asks for it.
    const bool mono = ini.ReadBool(sImprimante, "Mono", false);
    const bool noirBlanc = ini.ReadBool(sImprimante, "NB", false);
    impressionMonochrome = mono || noirBlanc;
    // Stored as the inverse of the factor; a width that gives no factor falls back to a third.
    const int largeur = ini.ReadInteger(sTangente, "Largeur", 1);
    // A stored 4 gives 0.25; the test also avoids a division by zero.
    largeurTangente = largeur > 0 ? 1.0 / largeur : 0.33;
    avecReticule = ini.ReadBool(sGraphe, "Reticule", true);
    const int zone = LitEntierBorne(ini, sGraphe, "ZoneVirage", 1, 0, 255);
    // A stored 0 is replaced by 2, whereas a missing key gives 1.
    zoneVirage = static_cast<std::uint8_t>(zone == 0 ? 2 : zone);
    couleurFondReticule = ini.ReadInteger(sColor, "FondMarque", clYellow);
    ligneRappelTangente =
        static_cast<TligneRappel>(LitEntierBorne(ini, sGraphe, "Tangente", lrEquivalence, 0, lrPente));
    avecOptionsXY = ini.ReadBool(sGraphe, "OptionsXY", avecOptionsXY);
    uniteParamAuto = ini.ReadBool(sModele, "UnitParam", uniteParamAuto);
    avecModeleManuel = ini.ReadBool(sModele, "Manuel", avecModeleManuel);
    analyseSurPeriode = ini.ReadBool(sFFT, "ReglePeriode", false);
    nbreHarmAff = LitEntierBorne(ini, sFFT, "NbreHarmAff", nbreHarmAff, 0, 1000);
    afficheHarmoniques = ini.ReadBool(sFFT, "HarmAff", afficheHarmoniques);
    chiffresCoeffCorrel = LitEntierBorne(ini, sCoeffCorrel, "Nchiffres", 5, 1, 15);

    // Read before the flag is raised below, or the callback would be told true on every flagged
    // start.
    const bool aRecuperer = ini.ReadBool(sSauvegarde, cleRecuperer, false);
    if (recuperation)
        recuperation(aRecuperer);
    if (avecDrapeau) {
        // Written out at once, so that the raised flag is already in the file if the session ends
        // without saving its settings.
        ini.WriteBool(sSauvegarde, cleRecuperer, true);
        ini.UpdateFile();
    }

    {
        // typeFenetreFFT is assigned under the Fourier lock, and the block releases the lock
        // before the remaining reads.
        const std::lock_guard verrou(VerrouFourier());
        typeFenetreFFT =
            static_cast<std::uint8_t>(LitEntierBorne(ini, sFFT, "FENETRE", typeFenetreFFT, 0, 4));
    }
    // The file holds a whole number of thousandths: 25 stands for 0.025.
    const int pasAffichage = LitEntierBorne(ini, sFFT, "PasSonAff", 25, 1, 1000000);
    pasSonAff = pasAffichage / 1000.0;
    pasSonCalcul = LitEntierLimite(ini, sFFT, "PasSonCalcul", 1, 1, 3);
    freqSonMax = LitEntierBorne(ini, sFFT, "FreqSonMax", 5000, 1, 100000000);
}

// Settings that were stored in another form are converted back here, so each such conversion must
// stay the inverse of the one made on reading.
void EcritConfigPrincipale(TfichierIni& ini, const QStringList& recents, int indexFiltre, bool avecDrapeau)
{
    // All the slots are written, empty ones past the end of the list; otherwise entries of a
    // longer, older list would come back.
    for (int i = 0; i < nbreFichiersRecents; ++i)
        ini.WriteString(sFichier, CleRecent(i), i < recents.size() ? recents[i] : QString());
    ini.WriteInteger(sGraphe, "ChiffreSignif", modeChiffreSignif);
    ini.WriteInteger(sColor, "Ident", couleurIdent);
    ini.WriteInteger(sGraphe, "motifIdent", motifIdent);
    ini.WriteInteger(sGraphe, "hauteurIdent", hauteurIdent);
    ini.WriteBool(sGraphe, "cadreIdent", cadreIdent);
    ini.WriteBool(sGraphe, "opaqueIdent", opaqueIdent);
    ini.WriteInteger(sColor, "Vitesse", couleurVitesse);
    ini.WriteInteger(sColor, "Acceleration", couleurAcceleration);
    ini.WriteBool(sColor, "VitesseImposee", couleurVitesseImposee);
    ini.WriteInteger(sColor, "Axis", couleurAxe);
    ini.WriteInteger(sColor, "LIGNE", couleurLigne);
    // Both names receive the same value because reading accepts either one: a true left under "NB"
    // would keep the option from ever being switched off.
    ini.WriteBool(sImprimante, "Mono", impressionMonochrome);
    ini.WriteBool(sImprimante, "NB", impressionMonochrome);
    // Inverse of the reading: 0.25 is written as 4. The fallback 0.33 gives about 3.03, stored as
    // 3, and comes back as 1/3. A factor that is not positive is written as 3.
    ini.WriteInteger(sTangente, "Largeur", largeurTangente > 0 ? ArrondiEntier(1 / largeurTangente, 3) : 3);
    ini.WriteBool(sGraphe, "Reticule", avecReticule);
    ini.WriteInteger(sGraphe, "ZoneVirage", zoneVirage);
    ini.WriteInteger(sColor, "FondMarque", couleurFondReticule);
    ini.WriteInteger(sGraphe, "Tangente", ligneRappelTangente);
    ini.WriteInteger(sFichier, "Filtre", indexFiltre);
    ini.WriteBool(sGraphe, "OptionsXY", avecOptionsXY);
    ini.WriteBool(sModele, "UnitParam", uniteParamAuto);
    ini.WriteBool(sModele, "Manuel", avecModeleManuel);
    // Members of one option set, each stored as its own boolean.
    ini.WriteBool(sGraphe, "Grille", optionGrapheDefaut.contient(OgQuadrillage));
    ini.WriteBool(sGraphe, "ZeroIdem", optionGrapheDefaut.contient(OgMemeZero));
    ini.WriteBool(sGraphe, "ZeroGradue", optionGrapheDefaut.contient(OgZeroGradue));
    ini.WriteBool(sCoeffCorrel, "Affiche", afficheCoeffCorrel);
    ini.WriteBool(sGraphe, "Pvaleur", afficheProbaP);
    ini.WriteInteger(sGraphe, "AffIncertParam", modeAffIncertParam);
    ini.WriteBool(sGraphe, "BandeConfiance", avecBandeConfiance);
    ini.WriteBool(sGraphe, "BandePrediction", avecBandePrediction);
    ini.WriteBool(sFFT, "ReglePeriode", analyseSurPeriode);
    ini.WriteInteger(sFFT, "NbreHarmAff", nbreHarmAff);
    ini.WriteBool(sFFT, "HarmAff", afficheHarmoniques);
    ini.WriteInteger(sCoeffCorrel, "Nchiffres", chiffresCoeffCorrel);
    ini.WriteInteger(sFFT, "FENETRE", typeFenetreFFT);
    // Back to whole thousandths, 0.025 giving 25; the second argument repeats the default used on
    // reading.
    ini.WriteInteger(sFFT, "PasSonAff", ArrondiEntier(pasSonAff * 1000, 25));
    ini.WriteInteger(sFFT, "PasSonCalcul", pasSonCalcul);
    ini.WriteInteger(sFFT, "FreqSonMax", ArrondiEntier(freqSonMax, 5000));
    ini.WriteInteger(sColor, "Exp", couleurExp);
    ini.WriteInteger(sColor, "NonExp", couleurNonExp);
    ini.WriteInteger(sGraphe, "TracePoint", traceDefaut);
    // Lowered with the last settings, just before the file is updated. Without avecDrapeau the
    // flag keeps the state it has in the file.
    if (avecDrapeau)
        ini.WriteBool(sSauvegarde, cleRecuperer, false);
    ini.UpdateFile();
}
