#include "io/texte_noms.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "util/inifile.h"
#include "util/tavutil_texte.h"

#include <algorithm>
#include <new>

namespace {

Tgrandeur& Variab(int k)
{
    return *tabGrandeurs[indexVariab[k]];
}

// The variable may take this name without two quantities sharing it.
bool NomLibre(const QString& nom, int k)
{
    if (nom.isEmpty())
        return false;
    const TcodeGrandeur index = IndexGrandeur(nom);
    return index == grandeurInconnue || index == indexVariab[k];
}

// A name that the settings file can hold as a key.
bool CleEcrivable(const QString& cle)
{
    return !cle.isEmpty() && !cle.contains(u'=') && !cle.startsWith(u';') && !cle.startsWith(u'[');
}

} // namespace

void TnomsMeteo::Lit(const QString& fichier)
{
    NomRef.clear();
    NomMeteo.clear();
    UniteMeteo.clear();
    SignifMeteo.clear();
    try {
        const TfichierIni ini(fichier);
        for (const QString& cle : ini.ReadSection(sectionNomMeteo)) {
            NomRef << cle;
            NomMeteo << ini.ReadString(sectionNomMeteo, cle, QString());
            UniteMeteo << ini.ReadString(sectionUniteMeteo, cle, QString());
            SignifMeteo << ini.ReadString(sectionSignifMeteo, cle, QString());
        }
    } catch (const std::bad_alloc&) {
        // What was read before stays: the names are a convenience.
        const auto n = std::min({NomRef.size(), NomMeteo.size(), UniteMeteo.size(), SignifMeteo.size()});
        for (QStringList* l : {&NomRef, &NomMeteo, &UniteMeteo, &SignifMeteo})
            l->resize(n);
    }
}

int TnomsMeteo::IndexReference(const QString& nom) const
{
    // Keys of the settings file ignore letter case, and so do the entries read from it.
    for (int j = 0; j < NomRef.size(); ++j)
        if (NomRef[j].compare(nom, Qt::CaseInsensitive) == 0)
            return j;
    return -1;
}

std::vector<TnomsMeteo::Tligne> TnomsMeteo::Prepare()
{
    IndexMeteo.assign(static_cast<std::size_t>(std::max(NbreVariab, 0)), 0);
    significationModifiable = NbreVariab > 0 && Variab(0).nom == QLatin1String("var1");
    if (significationModifiable) {
        const int n = std::min(NbreVariab, static_cast<int>(NomRef.size()));
        for (int k = 0; k < n; ++k)
            if (!NomMeteo[k].isEmpty() && NomLibre(NomRef[k], k))
                Variab(k).nom = NomRef[k];
    }
    std::vector<Tligne> lignes;
    for (int k = 0; k < NbreVariab; ++k) {
        Tgrandeur& g = Variab(k);
        int j = IndexReference(g.nom);
        if (j >= 0) {
            if (NomLibre(NomMeteo[j], k))
                g.nom = NomMeteo[j];
            g.AffecteNomUnite(UniteMeteo[j]);
            g.fonct->expression = SignifMeteo[j];
        } else {
            NomRef << g.nom;
            NomMeteo << g.nom;
            UniteMeteo << g.nomUnite();
            SignifMeteo << g.fonct->expression;
            j = static_cast<int>(NomRef.size()) - 1;
        }
        IndexMeteo[static_cast<std::size_t>(k)] = j;
        lignes.push_back({g.fonct->expression, g.nom, g.nomUnite()});
    }
    return lignes;
}

int TnomsMeteo::Accepte(const std::vector<Tligne>& lignes, const QString& fichier)
{
    TfichierIni ini(fichier);
    int refuse = -1;
    const int n =
        std::min({NbreVariab, static_cast<int>(lignes.size()), static_cast<int>(IndexMeteo.size())});
    for (int k = 0; k < n; ++k) {
        const Tligne& l = lignes[static_cast<std::size_t>(k)];
        QString nom = l.nom;
        // Blanks and the letters no name takes go; Greek letters, which names take, stay.
        nom.removeIf([](QChar c) { return c <= u' ' || (c > u'z' && !IsLettre(c)); });
        if (!VerifNom(nom, static_cast<TcodeGrandeur>(indexVariab[k]))) {
            refuse = k;
            break;
        }
        // Only the blanks go: a unit such as °C or µs keeps its sign.
        QString unite = l.unite;
        SupprimeEspaces(unite);
        Tgrandeur& g = Variab(k);
        g.nom = nom;
        g.AffecteNomUnite(unite);
        if (significationModifiable)
            g.fonct->expression = l.signification;
        const int j = IndexMeteo[static_cast<std::size_t>(k)];
        if (j < 0 || j >= NomRef.size())
            continue;
        NomMeteo[j] = nom;
        UniteMeteo[j] = unite;
        SignifMeteo[j] = g.fonct->expression;
        const QString& cle = NomRef[j];
        if (!CleEcrivable(cle))
            continue;
        ini.WriteString(sectionNomMeteo, cle, nom);
        ini.WriteString(sectionUniteMeteo, cle, unite);
        ini.WriteString(sectionSignifMeteo, cle, SignifMeteo[j]);
    }
    // The names are a convenience: a settings file that cannot be written loses only them.
    ini.UpdateFile();
    return refuse;
}
