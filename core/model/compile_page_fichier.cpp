// The image, sound or video file attached to a page: its look-up beside the document when the
// document moved, and its copy when the document is saved under a new name.
#include "model/compile_document.h"
#include "model/compile_page.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Separator positions: documents written elsewhere may hold either kind.
qsizetype FinDossier(const QString& chemin)
{
    return std::max(chemin.lastIndexOf('/'), chemin.lastIndexOf('\\'));
}

// The folder part, with its final separator; empty for a bare name.
QString Dossier(const QString& chemin)
{
    return chemin.left(FinDossier(chemin) + 1);
}

QString NomSeul(const QString& chemin)
{
    return chemin.mid(FinDossier(chemin) + 1);
}

// The extension of the file name, with its dot; a dot in a folder name is no extension.
QString Extension(const QString& chemin)
{
    const qsizetype point = chemin.lastIndexOf('.');
    return point > FinDossier(chemin) ? chemin.mid(point) : QString();
}

QString SansExtension(const QString& chemin)
{
    const qsizetype point = chemin.lastIndexOf('.');
    return point > FinDossier(chemin) ? chemin.left(point) : chemin;
}

bool Existe(const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
    const QFileInfo info(chemin);
    return info.exists() && info.isFile();
}

bool ExtensionConnue(const QString& extension)
{
    return extension == ".AVI" || extension == ".BMP" || extension == ".JPG" || extension == ".WAV" ||
           extension == ".MPG";
}

} // namespace

void Tpage::setNomFichierBitMap(const QString& nom)
{
    FNomFichierBitMap = nom;
    FextensionBitmap = Extension(nom).toUpper();
}

QString Tpage::NomFichierBitMap()
{
    if (FNomFichierBitMap.isEmpty() || !ExtensionConnue(FextensionBitmap))
        return QString();
    if (Existe(FNomFichierBitMap))
        return FNomFichierBitMap;
    if (NomFichierData.isEmpty())
        return QString();
    // The extension as the name writes it: file names are case-sensitive here.
    const QString extension = Extension(FNomFichierBitMap);
    const QString candidats[] = {
        Dossier(NomFichierData) + NomSeul(FNomFichierBitMap),
        SansExtension(NomFichierData) + extension,
        SansExtension(NomFichierData) + QString::number(Numero) + extension,
    };
    for (const QString& chemin : candidats) {
        if (Existe(chemin)) {
            FNomFichierBitMap = NomSeul(chemin);
            return chemin;
        }
    }
    return QString();
}

bool Tpage::AcquisitionAVI() const
{
    return !FNomFichierBitMap.isEmpty() &&
           (FextensionBitmap == ".AVI" || FextensionBitmap == ".MPG" || FextensionBitmap == ".WMV");
}

void Tpage::VerifNomBitmap(const QString& NouveauNomFichierData)
{
    if (FNomFichierBitMap.isEmpty() || NomFichierData.isEmpty() || !ExtensionConnue(FextensionBitmap))
        return;
    const QString extension = Extension(FNomFichierBitMap);
    QString source = FNomFichierBitMap;
    if (!Existe(source)) {
        source = Dossier(NomFichierData) + NomSeul(FNomFichierBitMap);
        if (!Existe(source)) {
            source = SansExtension(source) + QString::number(Numero) + extension;
            if (!Existe(source))
                return;
        }
    }
    const QString destination = SansExtension(NouveauNomFichierData) + QString::number(Numero) + extension;
    if (destination == source)
        return;
    if (!Existe(destination))
        QFile::copy(source, destination);
    // A copy that failed leaves the page on the file it had.
    if (Existe(destination))
        FNomFichierBitMap = NomSeul(destination);
}
