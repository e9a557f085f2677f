// Settings files: the input is read as an INI file. Every section and key is read in every way;
// the store written back reads again as the same sections, keys and values.
#include "fuzz_outils.h"
#include "util/inifile.h"
#include "util/tavutil_nombres.h"

#include <QList>
#include <QPair>

namespace {

constexpr std::size_t tailleMax = 8192;

using Contenu = QList<QPair<QString, QList<QPair<QString, QString>>>>;

// Sections and keys go into lists in the order the store gives them, so comparing two results
// checks order as well as text. Only the ReadString text is kept; the results of the other readers
// are dropped, since those calls are there to run on whatever the input holds.
Contenu LitTout(const TfichierIni& ini)
{
    Contenu contenu;
    for (const QString& section : ini.ReadSections()) {
        fuzz::Exige(ini.SectionExists(section), "TfichierIni::SectionExists", section);
        ini.ReadSectionValues(section);
        QList<QPair<QString, QString>> cles;
        for (const QString& cle : ini.ReadSection(section)) {
            fuzz::Exige(ini.ValueExists(section, cle), "TfichierIni::ValueExists", section + u'/' + cle);
            // The default is a control character rather than an empty string, so that falling back
            // to it does not look like an empty value.
            cles.append({cle, ini.ReadString(section, cle, QStringLiteral("\x01"))});
            ini.ReadInteger(section, cle, -7);
            ini.ReadBool(section, cle, true);
            LitReelIni(ini, section, cle, 2.5);
            int n = 0;
            TfichierIni::TexteVersEntier(cles.back().second, n);
        }
        contenu.append({section, cles});
    }
    return contenu;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("reglages.ini"));
    Contenu avant;
    {
        // This block ends the first store before relu opens the same path, so the second reading
        // rests on the file that UpdateFile left.
        TfichierIni ini(chemin);
        fuzz::Exige(ini.FichierLu(), "TfichierIni", QStringLiteral("an existing file not read"));
        avant = LitTout(ini);
        fuzz::Exige(ini.UpdateFile(), "TfichierIni::UpdateFile", QStringLiteral("cannot write back"));
    }
    TfichierIni relu(chemin);
    const Contenu apres = LitTout(relu);
    // The message gives section counts only: equal counts mean that a name, a key, a value or the
    // order differs.
    fuzz::Exige(
        apres == avant, "TfichierIni::UpdateFile",
        QStringLiteral("%1 sections read, %2 after writing back").arg(avant.size()).arg(apres.size()));

    // Changes made in memory read back at once.
    for (const auto& [section, cles] : avant) {
        relu.WriteString(section, QStringLiteral("Cle neuve"), QStringLiteral("valeur"));
        // The key is written as "Cle neuve" and looked up as "cle NEUVE", so the lookup must
        // ignore case.
        fuzz::Exige(relu.ReadString(section, QStringLiteral("cle NEUVE"), QString()) ==
                        QStringLiteral("valeur"),
                    "TfichierIni::WriteString", section);
        // The loop walks the list in avant, not the store, so deleting from relu does not disturb
        // it.
        for (const auto& cle : cles) {
            relu.DeleteKey(section, cle.first);
            fuzz::Exige(!relu.ValueExists(section, cle.first), "TfichierIni::DeleteKey",
                        section + u'/' + cle.first);
        }
        relu.EraseSection(section);
        fuzz::Exige(!relu.SectionExists(section), "TfichierIni::EraseSection", section);
    }
    return 0;
}
