#include "shell/tavmain_formats.h"

#include "io/csv.h"
#include "io/fits_spectre.h"
#include "io/hdf5_oscillo.h"
#include "io/loggerpro.h"
#include "io/tw3.h"
#include "io/txml.h"
#include "io/votable.h"
#include "model/compile_document.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain_python.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <new>

namespace {

constexpr auto nbreFormats = static_cast<std::size_t>(TformatFichier::nombre);
constexpr auto nbreEcritures = static_cast<std::size_t>(TformatEcriture::nombre);

std::array<std::array<TlecteurFichier, 2>, nbreFormats> lecteurs;
std::array<TecrivainFichier, nbreEcritures> ecrivains;

const QString& formatIncorrect = texteFormatFichierIncorrect;

TlecteurFichier& Lecteur(TformatFichier format, TusageLecteur usage)
{
    return lecteurs[static_cast<std::size_t>(format)][static_cast<std::size_t>(usage)];
}

// The extension with its dot, in upper case; empty when the name has none.
QString Extension(const QString& nom)
{
    const QString suffixe = QFileInfo(nom).suffix();
    return suffixe.isEmpty() ? QString() : QLatin1Char('.') + suffixe.toUpper();
}

bool Parmi(const QString& extension, std::initializer_list<const char*> liste)
{
    for (const char* e : liste)
        if (extension == QLatin1String(e))
            return true;
    return false;
}

} // namespace

TformatFichier FormatOuverture(const QString& nom, bool isPasco)
{
    const QString e = Extension(nom);
    // A name without extension reads as the native document it most likely is; the text-table
    // reader would take any file for a table.
    if (e.isEmpty() || e == QLatin1String(".TW3"))
        return TformatFichier::tw3;
    if (e == QLatin1String(".CSV"))
        return TformatFichier::csv;
    if (e == QLatin1String(".TXML"))
        return TformatFichier::txml;
    if (Parmi(e, {".XMBL", ".CMBL", ".QMBL"}))
        return TformatFichier::loggerPro;
    if (Parmi(e, {".AVI", ".MP4", ".MPG", ".ASF", ".WMV", ".MOV", ".M4V", ".MPEG"}))
        return TformatFichier::video;
    if (Parmi(e, {".WAV", ".MP3"}))
        return TformatFichier::son;
    if (e == QLatin1String(".XML"))
        return TformatFichier::votable;
    if (Parmi(e, {".BMP", ".JPG", ".PNG", ".JPEG"}))
        return TformatFichier::image;
    if (Parmi(e, {".FIT", ".FITS"}))
        return TformatFichier::fits;
    if (e == QLatin1String(".TXT") && isPasco)
        return TformatFichier::csv;
    if (e == QLatin1String(".H5"))
        return TformatFichier::hdf5;
    return TformatFichier::tableur;
}

TformatFichier FormatFusion(const QString& nom)
{
    const QString e = Extension(nom);
    if (e.isEmpty() || e == QLatin1String(".TW3"))
        return TformatFichier::tw3;
    if (e == QLatin1String(".CSV"))
        return TformatFichier::csv;
    // The Merge dialog offers the XML document beside the native one: it goes to its own
    // reader, not to the text-table reader, which would take its markup for a table.
    if (e == QLatin1String(".TXML"))
        return TformatFichier::txml;
    if (Parmi(e, {".XMBL", ".CMBL", ".QMBL"}))
        return TformatFichier::loggerPro;
    if (Parmi(e, {".AVI", ".MP4", ".MPG", ".ASF", ".WMV", ".MOV", ".M4V", ".MPEG"}))
        return TformatFichier::video;
    if (Parmi(e, {".WAV", ".MP3"}))
        return TformatFichier::son;
    if (Parmi(e, {".FIT", ".FITS"}))
        return TformatFichier::fits;
    if (e == QLatin1String(".XML"))
        return TformatFichier::votable;
    if (e == QLatin1String(".H5"))
        return TformatFichier::hdf5;
    return TformatFichier::tableur;
}

void EnregistreLecteur(TformatFichier format, TusageLecteur usage, TlecteurFichier lecteur)
{
    Lecteur(format, usage) = std::move(lecteur);
}

bool LecteurDisponible(TformatFichier format, TusageLecteur usage)
{
    return bool(Lecteur(format, usage));
}

bool LitSelonFormat(TformatFichier format, TusageLecteur usage, const QString& nom, bool isPasco)
{
    // A copy: a reader may register readers again while it runs (a window created on the way).
    const TlecteurFichier lecteur = Lecteur(format, usage);
    if (!lecteur) {
        erreurFichier = formatIncorrect;
        return false;
    }
    try {
        return lecteur(nom, isPasco);
    } catch (...) {
        erreurFichier.clear();
        return false;
    }
}

void EnregistreEcrivain(TformatEcriture format, TecrivainFichier ecrivain)
{
    ecrivains[static_cast<std::size_t>(format)] = std::move(ecrivain);
}

bool EcrivainDisponible(TformatEcriture format)
{
    return bool(ecrivains[static_cast<std::size_t>(format)]);
}

bool EcritFichierFormat(TformatEcriture format, const QString& nom)
{
    const TecrivainFichier ecrivain = ecrivains[static_cast<std::size_t>(format)];
    // What the writer has to say names the file and what the user can do.
    TmessagesFichier messages(nom, TactionFichier::enregistrement);
    if (!ecrivain) {
        AfficheErreur(formatIncorrect, 0);
        return false;
    }
    bool ecrit = false;
    try {
        ecrit = ecrivain(nom);
    } catch (const EErreur& e) {
        AfficheErreur(e.message(), 0);
    } catch (const std::bad_alloc&) {
        AfficheErreur(QStringLiteral("File write error"), 0);
    }
    messages.Montre(ecrit);
    return ecrit;
}

void LecteursParDefaut()
{
    for (auto& paire : lecteurs)
        paire = {};
    for (auto& ecrivain : ecrivains)
        ecrivain = {};
    EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture, [](const QString& nom, bool) {
        // The native reader reads the document's own name.
        NomFichierData = nom;
        return LitFichierTw3();
    });
    EnregistreLecteur(TformatFichier::tw3, TusageLecteur::fusion, [](const QString& nom, bool) {
        try {
            return AjouteFichierTw3(nom);
        } catch (const EErreur& e) {
            erreurFichier = e.message();
            return false;
        } catch (const std::bad_alloc&) {
            erreurFichier = QStringLiteral("Error reading the file");
            return false;
        }
    });
    EnregistreLecteur(TformatFichier::csv, TusageLecteur::ouverture,
                      [](const QString& nom, bool isPasco) { return ImporteFichierCSV(nom, true, isPasco); });
    EnregistreLecteur(TformatFichier::csv, TusageLecteur::fusion,
                      [](const QString& nom, bool) { return ImporteFichierCSV(nom, false, false); });
    EnregistreLecteur(TformatFichier::csvHorizontal, TusageLecteur::ouverture,
                      [](const QString& nom, bool) { return ImporteCSVhorizontal(nom); });
    EnregistreLecteur(TformatFichier::txml, TusageLecteur::ouverture,
                      [](const QString& nom, bool) { return LitDocumentXML(nom); });
    // The XML reader fills an emptied document: it matches no variable and asks nothing, so it
    // cannot add pages to the open one. The file is refused before anything is read, and the
    // user told how to merge it.
    EnregistreLecteur(TformatFichier::txml, TusageLecteur::fusion, [](const QString&, bool) {
        erreurFichier = texteFusionXml;
        return false;
    });
    // A data set added to a document with pages is matched to its variables by their names.
    for (TusageLecteur usage : {TusageLecteur::ouverture, TusageLecteur::fusion})
        EnregistreLecteur(TformatFichier::loggerPro, usage,
                          [](const QString& nom, bool) { return ImporteLoggerPro(nom); });
    EnregistreLecteur(TformatFichier::fits, TusageLecteur::ouverture,
                      [](const QString& nom, bool) { return ImporteFichierFits(nom); });
    EnregistreLecteur(TformatFichier::fits, TusageLecteur::fusion,
                      [](const QString& nom, bool) { return AjouteFichierFits(nom); });
    EnregistreLecteur(TformatFichier::hdf5, TusageLecteur::ouverture,
                      [](const QString& nom, bool) { return ImporteFichierHDF5(nom); });
    // A waveform is a document of its own: merged, it would be read as a text table of nothing.
    EnregistreLecteur(TformatFichier::hdf5, TusageLecteur::fusion, [](const QString&, bool) {
        erreurFichier = texteFusionImpossible;
        return false;
    });
    EnregistreLecteur(TformatFichier::votable, TusageLecteur::ouverture,
                      [](const QString& nom, bool) { return ImporteVOTable(nom, true); });
    EnregistreLecteur(TformatFichier::votable, TusageLecteur::fusion,
                      [](const QString& nom, bool) { return ImporteVOTable(nom, false); });
    EnregistreEcrivain(TformatEcriture::tw3,
                       [](const QString& nom) { return EcritFichierTw3(nom, TmodeEcritureTw3::sauvegarde); });
    EnregistreEcrivain(TformatEcriture::txml, [](const QString& nom) {
        // The windows answer while the numbers are written: the menus open, what would change
        // the document waits for the end.
        const TtravailLong travail;
        EcritDocumentXML(nom);
        return true;
    });
    EnregistreEcrivain(TformatEcriture::python, [](const QString& nom) {
        ExportePython(nom);
        return true;
    });
}

TchoixEcriture ChoixEnregistrement(const QString& nom)
{
    if (Extension(nom) == QLatin1String(".TXML"))
        return {TformatEcriture::txml, nom};
    return {TformatEcriture::tw3, NomFichierTw3(nom)};
}

TchoixEcriture ChoixEnregistrementSous(TformatEcriture filtre, const QString& nom)
{
    // The extension of a format the program writes, typed by the user, says what he wants
    // written whatever filter the dialog showed.
    const QString tapee = Extension(nom);
    if (tapee == QLatin1String(".TW3"))
        filtre = TformatEcriture::tw3;
    else if (tapee == QLatin1String(".TXML"))
        filtre = TformatEcriture::txml;
    else if (tapee == QLatin1String(".CSV"))
        filtre = TformatEcriture::csv;
    else if (tapee == QLatin1String(".TXT"))
        filtre = TformatEcriture::texte;
    // A name that already ends with the format's extension, in any letter case, is the file the
    // user chose.
    const auto avecExtension = [&nom](const QString& extension) {
        return Extension(nom) == extension.toUpper() ? nom : ChangeExtension(nom, extension);
    };
    switch (filtre) {
    case TformatEcriture::tw3:
        return {filtre, NomFichierTw3(nom)};
    case TformatEcriture::texte:
        return {filtre, avecExtension(QStringLiteral(".TXT"))};
    case TformatEcriture::csv:
        return {filtre, avecExtension(QStringLiteral(".csv"))};
    case TformatEcriture::txml:
        return {filtre, avecExtension(QStringLiteral(".txml"))};
    case TformatEcriture::python:
        return {filtre, avecExtension(QStringLiteral(".py"))};
    default:
        return {filtre, nom};
    }
}

bool ConfirmeRemplacement(const QString& nom)
{
    return !QFileInfo::exists(nom) ||
           ConfirmeOuiNonNonParDefaut(QStringLiteral("%1 already exists. Do you want to replace it?")
                                          .arg(QDir::toNativeSeparators(nom)));
}

QString ChangeExtension(const QString& nom, const QString& extension)
{
    const QFileInfo info(nom);
    const QString suffixe = info.suffix();
    const QString base = suffixe.isEmpty() ? nom : nom.left(nom.size() - suffixe.size() - 1);
    return base + extension;
}
