/*
 * Maintains listeAcquisition, the paths of the outside programs, and its copy in the settings
 * file. LitListeAcquisition rebuilds the list from a file and ChercheProgrammesConnus fills the
 * room left; both go through AjouteProgrammeAcquisition. A program the user chooses enters through
 * AjouteAcquisitionChoisie. The limit maxAcquisition is kept by these callers, not by the
 * acceptance rule.
 */
#include "reglages/options.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString sAcquisition = QStringLiteral("Acquisition");

// The configuration program of the family of programs is never an acquisition program.
const QString programmeConfiguration = QStringLiteral("DIZODUZORAVUZI");

#ifdef Q_OS_WIN
const QString extensionProgramme = QStringLiteral(".exe");
#else
const QString extensionProgramme;
#endif

// Compares the cleaned texts, so "/a/b/" equals "/a/b"; links are not followed.
bool MemeDossier(const QString& a, const QString& b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

// Paths keep their letter case, since the file system tells letter cases apart; they are compared
// without it, as the list itself does.
QString NomBaseAcquisition(const QString& chemin)
{
    // Only the last extension goes: "acq.v2.exe" gives "ACQ.V2".
    return QFileInfo(chemin).completeBaseName().toUpper();
}

bool AjouteProgrammeAcquisition(const QString& chemin, bool testNomBase)
{
    const QString nomBase = NomBaseAcquisition(chemin);
    if (testNomBase)
        for (int i = 0; i < listeAcquisition.Count(); ++i)
            if (NomBaseAcquisition(listeAcquisition[i]) == nomBase)
                return false;
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile() || listeAcquisition.IndexOf(chemin) >= 0 ||
        nomBase == programmeConfiguration)
        return false;
    listeAcquisition.Add(chemin);
    return true;
}

void LitListeAcquisition(const TfichierIni& ini)
{
    listeAcquisition.Clear();
    for (const QString& ligne : ini.ReadSectionValues(sAcquisition)) {
        if (listeAcquisition.Count() >= maxAcquisition)
            break;
        // Only the first "=" separates: "0=/x/a=b" gives "/x/a=b". Base names are not compared
        // here, so the file may list two programs of the same name from different folders.
        const qsizetype egal = ligne.indexOf(u'=');
        AjouteProgrammeAcquisition(egal < 0 ? ligne : ligne.mid(egal + 1), false);
    }
}

void ChercheProgrammesConnus()
{
    const QString& dossierProgramme = emplacementsOptions.repertoireProgramme;
    QStringList dossiers{dossierProgramme};
    if (!repertoireProgrammes.isEmpty())
        for (const QString& sous : {QStringLiteral("Quorvane/Tavinexo/"), QStringLiteral("Tavinexo/")}) {
            const QString dossier = repertoireProgrammes + sous;
            if (!MemeDossier(dossier, dossierProgramme))
                dossiers << dossier;
        }
    for (const QString& nom : emplacementsOptions.programmesConnus) {
        if (listeAcquisition.Count() >= maxAcquisition)
            break;
        // The first folder that holds the program wins; one whose base name is already listed is
        // refused in every folder.
        for (const QString& dossier : dossiers)
            if (!dossier.isEmpty() && AjouteProgrammeAcquisition(dossier + nom + extensionProgramme, true))
                break;
    }
}

bool AjouteAcquisitionChoisie(const QString& chemin)
{
    if (chemin.isEmpty() || listeAcquisition.IndexOf(chemin) >= 0)
        return false;
    // With 13 entries, the one at index 12 gives way to the new program.
    if (listeAcquisition.Count() >= maxAcquisition)
        listeAcquisition.Delete(listeAcquisition.Count() - 1);
    listeAcquisition.Add(chemin);
    return true;
}

void SupprimeAcquisition(int index)
{
    if (index >= 0 && index < listeAcquisition.Count())
        listeAcquisition.Delete(index);
}

void EcritListeAcquisition(TfichierIni& ini)
{
    // Without this, a list cut from 5 entries to 3 would leave keys "3" and "4" to be read back.
    ini.EraseSection(sAcquisition);
    for (int i = 0; i < listeAcquisition.Count(); ++i)
        ini.WriteString(sAcquisition, QString::number(i), listeAcquisition[i]);
}
