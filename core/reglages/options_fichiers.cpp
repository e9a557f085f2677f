/*
 * Moves the settings between global variables and the two settings files. LitConfig reads either
 * file and EcritConfigUtilisateur writes the user's, so their section and key names must agree.
 * ChargeConfig reads the user file and then the administrator file, whose missing keys mostly fall
 * back on the values just loaded; ResetConfig later repeats one of the two readings. ValideOptions
 * ends these repeats by setting modifConfig, then saves. Since the globals serve both as targets
 * and as defaults, the order of the readings decides the result.
 */
#include "reglages/options.h"
#include "reglages/options_interne.h"
#include "util/fft.h"
#include "util/inifile.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace options_detail;

// An empty fichierAdministrateur means the places are not set yet; ChargeConfig then works them
// out.
TemplacementsOptions emplacementsOptions;
bool configGeneraleChargee = false;
bool modifConfig = false;

namespace {

// Section names shared by the reader and the writer. Changing one would leave the values stored
// under the former name unread.
const QString sTavinexo = QStringLiteral("Tavinexo");
const QString sCalcul = QStringLiteral("Calcul");
const QString sGraphe = QStringLiteral("Graphe");
const QString sFonte = QStringLiteral("Fonte");
const QString sFormat = QStringLiteral("Format");
const QString sDerivee = QStringLiteral("Derivee");
const QString sFFT = QStringLiteral("FFT");
const QString sFenetre = QStringLiteral("FENETRE");
const QString sImpression = QStringLiteral("Impression");
const QString sPoint = QStringLiteral("Point");
const QString sCoeffCorrel = QStringLiteral("CoeffCorrel");
const QString sColor = QStringLiteral("Color");
const QString sPenStyle = QStringLiteral("PenStyle");
const QString sPointStyle = QStringLiteral("PointStyle");
const QString sRepertoire = QStringLiteral("Repertoire");
const QString sSauvegarde = QStringLiteral("Sauvegarde");
const QString sModele = QStringLiteral("MODELE");

bool ExisteRepertoire(const QString& dossier)
{
    return !dossier.isEmpty() && QFileInfo(dossier).isDir();
}

bool ExisteFichier(const QString& fichier)
{
    return !fichier.isEmpty() && QFileInfo::exists(fichier);
}

TPenStyle LitStyle(const TfichierIni& ini, const QString& section, const QString& cle, TPenStyle defaut)
{
    // The limits go with the reading because the cast itself checks nothing.
    return static_cast<TPenStyle>(LitEntierBorne(ini, section, cle, defaut, 0, penStyleMax));
}

Tmotif LitMotif(const TfichierIni& ini, const QString& section, const QString& cle, Tmotif defaut)
{
    return static_cast<Tmotif>(LitEntierBorne(ini, section, cle, defaut, 0, motifMax));
}

void LitOptionGraphe(const TfichierIni& ini, const QString& cle, ToptionGraphe option, bool defaut)
{
    optionGrapheDefaut.fixe(option, ini.ReadBool(sGraphe, cle, defaut));
}

// A folder key: a value replaces the folder, an empty or missing one keeps it.
void LitRepertoire(const TfichierIni& ini, const QString& cle, QString& dossier)
{
    const QString valeur = ini.ReadString(sRepertoire, cle, QString());
    if (!valeur.isEmpty())
        dossier = valeur;
}

// Builds the numbered keys of the tables: Cle("O", 3) gives "O3".
QString Cle(const char* prefixe, int i)
{
    return QString::fromLatin1(prefixe) + QString::number(i);
}

// One reader for both files. The user reader takes the user defaults; the administrator reader
// takes the value in force as default (so a missing key keeps the user's value), except for the
// keys that an administrator file imposes by its mere presence, and it alone reads the colour
// tables, autosave and manual fitting. Keys are read in the order of the file's sections.
void LitConfig(const TfichierIni& ini, bool admin)
{
    const bool user = !admin;

    avecLevenberg = ini.ReadBool(sTavinexo, "Levenberg", user ? false : avecLevenberg);
    avecChi2 = ini.ReadBool(sTavinexo, "Chi2", user ? false : avecChi2);
    // These two keys are read from the user file only; the same keys in an administrator file have
    // no effect.
    if (user) {
        ajusteAutoLin = ini.ReadBool(sTavinexo, "AjusteAutoLin", true);
        ajusteAutoGr = ini.ReadBool(sTavinexo, "AjusteAutoGr", false);
    }
    avecGraduationPi = ini.ReadBool(sTavinexo, "GraduationPi", user ? true : avecGraduationPi);
    avecDataModif = ini.ReadBool(sTavinexo, "DataModif", user ? false : avecDataModif);
    sauveConfigAcquisition = ini.ReadBool(sTavinexo, "SaveCfgAcq", user ? true : sauveConfigAcquisition);
    if (user)
        permuteTableau = ini.ReadBool(sTavinexo, "Permute", false);
    avecMathPlayer = ini.ReadBool(sTavinexo, "MathPlayer", user ? true : avecMathPlayer);
    triDonnees = ini.ReadBool(sTavinexo, "DataTrie", user ? false : triDonnees);
    // From here on, several keys take the value in force as default for both files: a user file
    // without the key leaves the value as it stands, whether initial or read earlier.
    avecIncertRect =
        static_cast<std::uint8_t>(LitEntierBorne(ini, sTavinexo, "IncertRect", avecIncertRect, 0, 2));
    avecUnitePar = ini.ReadBool(sTavinexo, "UnitePar", avecUnitePar);
    largeurColTexte = LitEntierBorne(ini, sTavinexo, "LargeurColText", largeurColTexte, 1, 10000);

    avecCosinus = ini.ReadBool(sCalcul, "Cosinus", avecCosinus);
    if (user)
        valeurNonDefNulle = ini.ReadBool(sCalcul, "NonDefNulle", valeurNonDefNulle);
    ordreLissage = LitEntierBorne(ini, sCalcul, "OrdreFiltrage", ordreLissage, 1, 32);
    // The usual roles are reversed: a missing key keeps the value for the user file, but an
    // administrator file without it switches the setting off.
    modelePourCent = ini.ReadBool(sCalcul, "ModelePourCent", user ? modelePourCent : false);
    uniteSIActive = ini.ReadBool(sCalcul, "UniteSI", uniteSIActive);
    // A physics user expects radians: degrees only when the user chose them.
    angleEnDegre = ini.ReadBool(sCalcul, "Degre", user ? false : angleEnDegre);
    avecDecibel = ini.ReadBool(sCalcul, "Decibel", user ? false : avecDecibel);
    avecQualite = ini.ReadBool(sCalcul, "Qualite", user ? true : avecQualite);
    nbreMonteCarlo = LitEntierBorne(ini, sCalcul, "NMC", nbreMonteCarlo, 1, 1 << 20);

    // The default is fixed for both files, so an administrator file without "Clip" puts gcJpeg
    // back over the user's choice.
    formatCopieGraphe = static_cast<TgrapheClipBoard>(LitEntierBorne(ini, sGraphe, "Clip", gcJpeg, 0, gcPng));
    // An administrator file without this key switches the setting on, whatever the user file said.
    avecClavierGraphe = ini.ReadBool(sGraphe, "Clavier", user ? avecClavierGraphe : true);
    LitOptionGraphe(ini, "ZeroGradue", OgZeroGradue,
                    user ? optionGrapheDefaut.contient(OgZeroGradue) : false);
    // This option and the next default to true in both readings, so an administrator file that
    // omits them turns them on again.
    LitOptionGraphe(ini, "Grille", OgQuadrillage, true);
    LitOptionGraphe(ini, "ZeroIdem", OgMemeZero, true);
    // The file holds the item number, not the coefficient: 1 gives 2.0, and a missing key gives
    // item 0, hence 1.0.
    coeffElargissement = CoeffElargissementItem(LitEntierBorne(ini, sGraphe, "CoeffEllipse", 0, 0, 2));
    visuAjustement = ini.ReadBool(sGraphe, "VisuAjuste", user ? false : visuAjustement);
    avecEllipse = ini.ReadBool(sGraphe, "Ellipse", user ? false : avecEllipse);
    traceDefaut =
        static_cast<std::uint8_t>(LitEntierBorne(ini, sGraphe, "TracePoint", user ? 1 : traceDefaut, 0, 2));
    nbreTexteGraphe = LitEntierBorne(ini, sGraphe, "NbreTexte", nbreTexteGraphe, 8, 128);
    epaisseurAxe = LitEntierBorne(ini, sGraphe, "WidthGrid", user ? 1 : epaisseurAxe, 1, 32);
    tailleGraduation = LitEntierBorne(ini, sGraphe, "TailleTick", user ? 1 : tailleGraduation, 1, 32);
    // Set to 1 at each reading. The writer stores it as "WidthEcran", a key this reader does not
    // ask for.
    epaisseurEcran = 1;
    avecRappel3 = ini.ReadBool(sGraphe, "Rappel3", user ? false : avecRappel3);
    afficheProbaP = ini.ReadBool(sGraphe, "Pvaleur", user ? false : afficheProbaP);
    // This key and the next three have fixed defaults: an administrator file that lacks them
    // brings back 0, 2, false and false.
    modeAffIncertParam = static_cast<std::uint8_t>(LitEntierBorne(ini, sGraphe, "AffIncertParam", 0, 0, 2));
    reperePageDefaut = static_cast<std::uint8_t>(LitEntierBorne(ini, sGraphe, "ReperePage", 2, 0, 2));
    avecBandeConfiance = ini.ReadBool(sGraphe, "BandeConfiance", false);
    avecBandePrediction = ini.ReadBool(sGraphe, "BandePrediction", false);
    // The user's "Name" of section "Fonte" wins over this older key; an administrator's older key
    // wins over its "Name".
    if (user)
        nomFonte = ini.ReadString(sGraphe, "Fonte", nomFonte);

    nomFonte = ini.ReadString(sFonte, "Name", nomFonte);
    if (admin)
        nomFonte = ini.ReadString(sGraphe, "Fonte", nomFonte);
    tailleFonteMemo = LitEntierBorne(ini, sFonte, "TailleMemo", user ? 12 : tailleFonteMemo, 6, 72);
    tailleFonteGraphe = LitEntierBorne(ini, sFonte, "TexteGraphe", user ? 3 : tailleFonteGraphe, 1, 100);
    // The test bears on the value in force, not just on the key: a user size of 10 becomes 3 when
    // the administrator file has no "TexteGraphe". Sizes up to 8 pass unchanged.
    if (admin && tailleFonteGraphe > 8)
        tailleFonteGraphe = 3;

    precisionGlobale = LitEntierLimite(ini, sFormat, "Chiffres", user ? 4 : precisionGlobale, 3, 15);

    // Read without limits, because parity has to be checked as well. With 8 points, the user
    // reading falls back to 5, while the administrator reading keeps the number in force.
    const int points = ini.ReadInteger(sDerivee, "Nombre", user ? 5 : nbrePointsDerivee);
    // The derivative window is odd, from 3 to 15 points.
    if (points >= 3 && points <= 15 && points % 2 == 1)
        nbrePointsDerivee = points;
    else if (user)
        nbrePointsDerivee = 5;
    degreDerivee = LitEntierLimite(ini, sDerivee, "Degre", user ? 2 : degreDerivee, 1, 3);
    deriveeAuxBords = ini.ReadBool(sDerivee, "Extrapole", true);

    optimiseFFT = ini.ReadBool(sFFT, "Optimise", user ? false : optimiseFFT);
    afficheHarmoniques = ini.ReadBool(sFFT, "HarmAff", afficheHarmoniques);
    fftPeriodique = ini.ReadBool(sFFT, "Periodique", fftPeriodique);
    // The file counts in thousandths: the default 5 gives 0.005, and the limits 3 and 100 stand
    // for 0.003 and 0.1. Dividing by 1000.0 keeps the fraction, which an integer division would
    // lose.
    precisionFFT = LitEntierLimite(ini, sFFT, "Precision", 5, 3, 100) / 1000.0;

    dispositionFenetres =
        static_cast<std::uint8_t>(LitEntierBorne(ini, sFenetre, "Disposition", dispositionFenetres, 0, 4));

    nbreCopies = LitEntierBorne(ini, sImpression, "Copies", user ? 1 : nbreCopies, 1, 36);
    grilleImpression = ini.ReadBool(sImpression, "Grille", user ? false : grilleImpression);
    if (user) {
        // Even sizes from 8 to 12, as the dialog offers them.
        int taille = ini.ReadInteger(sImpression, "Fonte", 10);
        // Rounds down to an even size before the range test: 11 gives 10, 13 gives 12 and is kept,
        // 7 gives 6 and so ends as 10.
        taille = (taille / 2) * 2;
        tailleFonteImpression = taille < 8 || taille > 12 ? 10 : taille;
    } else {
        // An administrator file is not held to the sizes of the dialog: odd ones and those up to
        // 72 are within its limits.
        tailleFonteImpression = LitEntierBorne(ini, sImpression, "Fonte", tailleFonteImpression, 6, 72);
    }

    taillePointDefaut = LitEntierBorne(ini, sPoint, "Taille", 3, 1, 20);
    afficheCoeffCorrel = ini.ReadBool(sCoeffCorrel, "Affiche", user ? false : afficheCoeffCorrel);

    couleurNonExp = ini.ReadInteger(sColor, "NonExp", couleurNonExp);
    couleurExp = ini.ReadInteger(sColor, "Exp.", couleurExp);
    couleurTangente = ini.ReadInteger(sColor, "Tangente", user ? clBlack : couleurTangente);
    // The user file stores this colour too, but it is read back from an administrator file only.
    if (admin)
        couleurMethodeTangente = ini.ReadInteger(sColor, "MethTangente", couleurMethodeTangente);
    couleurReticule = ini.ReadInteger(sColor, "Reticule", couleurReticule);
    couleurFondReticule = ini.ReadInteger(sColor, "FondReticule", user ? clInfoBk : couleurFondReticule);
    styleTangente = LitStyle(ini, sPenStyle, "Tangente", user ? psDot : styleTangente);
    styleReticule = LitStyle(ini, sPenStyle, "Reticule", styleReticule);
    // The tables of curve colours, styles and markers come back from an administrator file only:
    // the user file keeps them so that it can serve as one.
    if (admin) {
        couleurAxe = ini.ReadInteger(sColor, "Axis", couleurAxe);
        for (int i = 0; i < nbreCouleursCourbe; ++i) {
            couleurCourbe[i] = ini.ReadInteger(sColor, Cle("C", i), couleurCourbe[i]);
            styleCourbe[i] = LitStyle(ini, sPenStyle, Cle("C", i), styleCourbe[i]);
            motifCourbe[i] = LitMotif(ini, sPointStyle, Cle("C", i), motifCourbe[i]);
        }
        // The ordinate tables are filled from index 1, unlike the curve tables, which start at 0;
        // the writer follows the same numbering.
        for (int i = 1; i <= 6; ++i) {
            couleurOrdonnee[i] = ini.ReadInteger(sColor, Cle("O", i), couleurOrdonnee[i]);
            motifOrdonnee[i] = LitMotif(ini, sPointStyle, Cle("O", i), motifOrdonnee[i]);
        }
        // couleurModele is indexed on both sides of zero: "M3" fills entry 3 and "S3" entry -3.
        // The writer does not store these keys, so an administrator file copied from a user file
        // leaves these colours as they stand.
        for (int i = 1; i <= 4; ++i) {
            couleurModele[i] = ini.ReadInteger(sColor, Cle("M", i), couleurModele[i]);
            couleurModele[-i] = ini.ReadInteger(sColor, Cle("S", i), couleurModele[-i]);
        }
    }

    LitRepertoire(ini, "AVI", repertoireVideo);
    LitRepertoire(ini, "Data", repertoireData);
    LitRepertoire(ini, "Images", repertoireImages);
    LitRepertoire(ini, "WAV", repertoireSon);
    LitRepertoire(ini, "Temp", repertoireTemp);
    // Tested even when the key is missing, since a folder kept from an earlier reading may have
    // disappeared meanwhile.
    if (!ExisteRepertoire(repertoireTemp))
        repertoireTemp = repertoireTempDefaut;

    if (admin) {
        // Autosave defaults to true here, so an administrator file has to hold the key with a
        // false value to switch it off.
        sauvegardeActive = ini.ReadBool(sSauvegarde, "Active", true);
        avecModeleManuel = ini.ReadBool(sModele, "Manuel", avecModeleManuel);
    }

    // Comes after all the keys so that it prevails over "Ellipse": a file with "Chi2" on and
    // "Ellipse" off still ends with ellipses shown.
    if (avecChi2)
        avecEllipse = true;
}

} // namespace

QString CheminIniAdministrateur(const QString& cheminProgramme)
{
    const QFileInfo info(cheminProgramme);
    const QString suffixe = info.suffix();
    QString chemin = cheminProgramme;
    // The extra character removed is the dot: "prog.exe" gives "prog.ini". A name without suffix
    // is kept whole, and so is ".prog", whose base name is empty, giving ".prog.ini".
    if (!suffixe.isEmpty() && !info.completeBaseName().isEmpty())
        chemin.chop(suffixe.size() + 1);
    return chemin + QStringLiteral(".ini");
}

void InitialiseEmplacementsOptions(const QString& cheminProgramme)
{
    QString programme = cheminProgramme;
    // The program's path can be asked for only once the application object exists. Without it and
    // without an argument, the places stay as they were.
    if (programme.isEmpty() && QCoreApplication::instance() != nullptr)
        programme = QCoreApplication::applicationFilePath();
    if (programme.isEmpty())
        return;
    emplacementsOptions.fichierAdministrateur = CheminIniAdministrateur(programme);
    emplacementsOptions.repertoireProgramme = QFileInfo(programme).absolutePath();
    // absolutePath gives no final separator, yet program names are appended directly to this
    // folder.
    AjouteBackslash(emplacementsOptions.repertoireProgramme);
}

void LitConfigUtilisateur(const TfichierIni& ini)
{
    LitConfig(ini, false);
}

void LitConfigAdministrateur(const QString& fichier)
{
    // The flag is renewed at each reading: if the file has gone since, the settings are left alone
    // and the next ResetConfig turns to the user file.
    configGeneraleChargee = ExisteFichier(fichier);
    if (!configGeneraleChargee)
        return;
    LitConfig(TfichierIni(fichier), true);
}

void ChargeConfig()
{
    modifConfig = false;
    configGeneraleChargee = false;
    // Places set beforehand by a caller are respected.
    if (emplacementsOptions.fichierAdministrateur.isEmpty())
        InitialiseEmplacementsOptions();
    const QString& admin = emplacementsOptions.fichierAdministrateur;
    const bool adminExiste = ExisteFichier(admin);

    // The list comes from one file only and the two are never merged: the administrator's when it
    // exists, even if its list is empty, else the user's.
    LitListeAcquisition(TfichierIni(adminExiste ? admin : fichierIni));
    // Counted after the acceptance rule has run: an administrator list naming only programs absent
    // from this machine gives 0, and the search below still takes place.
    const bool listeImposee = adminExiste && listeAcquisition.Count() > 0;

    // These two calls cannot be swapped: the administrator reading takes its defaults from what
    // the user reading has just set.
    LitConfigUtilisateur(TfichierIni(fichierIni));
    LitConfigAdministrateur(admin);

    // A video folder that no longer exists is emptied, whereas the temporary folder falls back on
    // a default.
    if (!repertoireVideo.isEmpty() && !ExisteRepertoire(repertoireVideo))
        repertoireVideo.clear();
    if (!listeImposee)
        ChercheProgrammesConnus();
}

void ResetConfig()
{
    if (modifConfig)
        return;
    // Only one file is read again. With an administrator file, the keys it lacks keep the value in
    // force, apart from those with a fixed default in LitConfig.
    if (configGeneraleChargee)
        LitConfigAdministrateur(emplacementsOptions.fichierAdministrateur);
    else
        LitConfigUtilisateur(TfichierIni(fichierIni));
}

// Writes the values in force, wherever they came from: a setting imposed by the administrator file
// ends up in the user file as well.
void EcritConfigUtilisateur(TfichierIni& ini)
{
    ini.WriteBool(sTavinexo, "Levenberg", avecLevenberg);
    ini.WriteBool(sTavinexo, "Chi2", avecChi2);
    ini.WriteBool(sTavinexo, "AjusteAutoLin", ajusteAutoLin);
    ini.WriteBool(sTavinexo, "AjusteAutoGr", ajusteAutoGr);
    ini.WriteBool(sTavinexo, "GraduationPi", avecGraduationPi);
    ini.WriteBool(sTavinexo, "DataModif", avecDataModif);
    ini.WriteBool(sTavinexo, "SaveCfgAcq", sauveConfigAcquisition);
    ini.WriteBool(sTavinexo, "Permute", permuteTableau);
    ini.WriteBool(sTavinexo, "MathPlayer", avecMathPlayer);
    ini.WriteBool(sTavinexo, "DataTrie", triDonnees);
    ini.WriteInteger(sTavinexo, "IncertRect", avecIncertRect);
    ini.WriteBool(sTavinexo, "UnitePar", avecUnitePar);
    ini.WriteInteger(sTavinexo, "LargeurColText", largeurColTexte);

    ini.WriteBool(sCalcul, "Cosinus", avecCosinus);
    ini.WriteBool(sCalcul, "NonDefNulle", valeurNonDefNulle);
    ini.WriteInteger(sCalcul, "OrdreFiltrage", ordreLissage);
    ini.WriteBool(sCalcul, "ModelePourCent", modelePourCent);
    ini.WriteBool(sCalcul, "UniteSI", uniteSIActive);
    ini.WriteBool(sCalcul, "Degre", angleEnDegre);
    ini.WriteBool(sCalcul, "Decibel", avecDecibel);
    ini.WriteBool(sCalcul, "Qualite", avecQualite);
    ini.WriteInteger(sCalcul, "NMC", nbreMonteCarlo);

    ini.WriteInteger(sGraphe, "Clip", formatCopieGraphe);
    ini.WriteBool(sGraphe, "Clavier", avecClavierGraphe);
    ini.WriteBool(sGraphe, "ZeroGradue", optionGrapheDefaut.contient(OgZeroGradue));
    ini.WriteBool(sGraphe, "Grille", optionGrapheDefaut.contient(OgQuadrillage));
    ini.WriteBool(sGraphe, "ZeroIdem", optionGrapheDefaut.contient(OgMemeZero));
    // The inverse of the conversion made on reading: a coefficient of 3 is stored as item 2.
    ini.WriteInteger(sGraphe, "CoeffEllipse", ItemCoeffElargissement(coeffElargissement));
    ini.WriteBool(sGraphe, "VisuAjuste", visuAjustement);
    ini.WriteBool(sGraphe, "Ellipse", avecEllipse);
    ini.WriteInteger(sGraphe, "TracePoint", traceDefaut);
    ini.WriteInteger(sGraphe, "NbreTexte", nbreTexteGraphe);
    ini.WriteInteger(sGraphe, "WidthGrid", epaisseurAxe);
    ini.WriteInteger(sGraphe, "TailleTick", tailleGraduation);
    ini.WriteInteger(sGraphe, "WidthEcran", epaisseurEcran);
    ini.WriteBool(sGraphe, "Rappel3", avecRappel3);
    ini.WriteBool(sGraphe, "Pvaleur", afficheProbaP);
    ini.WriteInteger(sGraphe, "AffIncertParam", modeAffIncertParam);
    ini.WriteInteger(sGraphe, "ReperePage", reperePageDefaut);
    ini.WriteBool(sGraphe, "BandeConfiance", avecBandeConfiance);
    ini.WriteBool(sGraphe, "BandePrediction", avecBandePrediction);
    // The name goes under both keys, so the older one and "Name" agree whichever of them a reading
    // lets win.
    ini.WriteString(sGraphe, "Fonte", nomFonte);

    ini.WriteString(sFonte, "Name", nomFonte);
    ini.WriteInteger(sFonte, "TailleMemo", tailleFonteMemo);
    ini.WriteInteger(sFonte, "TexteGraphe", tailleFonteGraphe);
    ini.WriteInteger(sFormat, "Chiffres", precisionGlobale);
    ini.WriteInteger(sDerivee, "Nombre", nbrePointsDerivee);
    ini.WriteInteger(sDerivee, "Degre", degreDerivee);
    ini.WriteBool(sDerivee, "Extrapole", deriveeAuxBords);
    ini.WriteBool(sFFT, "Optimise", optimiseFFT);
    ini.WriteBool(sFFT, "HarmAff", afficheHarmoniques);
    ini.WriteBool(sFFT, "Periodique", fftPeriodique);
    // Back to thousandths: 0.005 is stored as 5. The product is rounded because it need not come
    // out as an exact integer.
    ini.WriteInteger(sFFT, "Precision", ArrondiEntier(precisionFFT * 1000, 5));
    // The reader accepts 4 but it is not stored: the file keeps the arrangement it already held.
    if (dispositionFenetres != 4)
        ini.WriteInteger(sFenetre, "Disposition", dispositionFenetres);
    ini.WriteInteger(sImpression, "Copies", nbreCopies);
    ini.WriteBool(sImpression, "Grille", grilleImpression);
    ini.WriteInteger(sImpression, "Fonte", tailleFonteImpression);
    // No reading asks for this key, so it is removed if the file still has it.
    ini.DeleteKey(sImpression, "Bold");
    ini.WriteInteger(sPoint, "Taille", taillePointDefaut);
    ini.WriteBool(sCoeffCorrel, "Affiche", afficheCoeffCorrel);

    ini.WriteInteger(sColor, "NonExp", couleurNonExp);
    ini.WriteInteger(sColor, "Exp.", couleurExp);
    ini.WriteInteger(sColor, "Tangente", couleurTangente);
    ini.WriteInteger(sColor, "MethTangente", couleurMethodeTangente);
    ini.WriteInteger(sColor, "Reticule", couleurReticule);
    ini.WriteInteger(sColor, "FondReticule", couleurFondReticule);
    ini.WriteInteger(sColor, "Axis", couleurAxe);
    for (int i = 0; i < nbreCouleursCourbe; ++i)
        ini.WriteInteger(sColor, Cle("C", i), couleurCourbe[i]);
    for (int i = 1; i <= 6; ++i)
        ini.WriteInteger(sColor, Cle("O", i), couleurOrdonnee[i]);
    ini.WriteInteger(sPenStyle, "Tangente", styleTangente);
    ini.WriteInteger(sPenStyle, "Reticule", styleReticule);
    for (int i = 0; i < nbreCouleursCourbe; ++i)
        ini.WriteInteger(sPenStyle, Cle("C", i), styleCourbe[i]);
    for (int i = 0; i < nbreCouleursCourbe; ++i)
        ini.WriteInteger(sPointStyle, Cle("C", i), motifCourbe[i]);
    for (int i = 1; i <= 6; ++i)
        ini.WriteInteger(sPointStyle, Cle("O", i), motifOrdonnee[i]);

    ini.WriteString(sRepertoire, "AVI", repertoireVideo);
    ini.WriteString(sRepertoire, "Data", repertoireData);
    ini.WriteString(sRepertoire, "Images", repertoireImages);
    ini.WriteString(sRepertoire, "WAV", repertoireSon);
    ini.WriteString(sRepertoire, "Temp", repertoireTemp);

    // The list is written as a whole section, so programs the user deleted disappear from the file
    // as well.
    EcritListeAcquisition(ini);
}

void sauveOptions()
{
    TfichierIni ini(fichierIni);
    EcritConfigUtilisateur(ini);
    ini.UpdateFile();
}

void ValideOptions()
{
    // From here on ResetConfig returns at once, so opening a document no longer replaces the
    // accepted values with those of a file.
    modifConfig = true;
    // The rule that ends LitConfig, applied again because the dialog may have changed either
    // setting. It must come before the saving, which would otherwise store the pair untied.
    if (avecChi2)
        avecEllipse = true;
    sansTri = triDonnees;
    if (!ExisteRepertoire(repertoireTemp))
        repertoireTemp = repertoireTempDefaut;
    sauveOptions();
}

bool FixeRepertoireTemp(const QString& dossier)
{
    // Both tests come before the assignment, so a refusal leaves the folder in force unchanged. An
    // accepted folder reaches the file only at the next sauveOptions.
    if (!ExisteRepertoire(dossier) || !IsRepertoireInscriptible(dossier))
        return false;
    repertoireTemp = dossier;
    return true;
}

int ItemCoeffElargissement(double coeff)
{
    // The thresholds lie halfway between the coefficients 1, 2 and 3, so a value in between goes
    // to the nearest item: 2.4 gives item 1 and 2.5 gives item 2.
    if (coeff < 1.5)
        return 0;
    return coeff < 2.5 ? 1 : 2;
}

double CoeffElargissementItem(int item)
{
    // The items read "u", "2.u" and "3.u", and the residuals say "2 standard uncertainties".
    switch (item) {
    case 1:
        return 2;
    case 2:
        return 3;
    // Covers item 0 and any number outside the list, so the coefficient is 1, 2 or 3 whatever is
    // passed.
    default:
        return 1;
    }
}
