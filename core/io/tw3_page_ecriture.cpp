// Writing one page of the native document.
#include "io/tw3_fenetres.h"
#include "io/tw3_interne.h"
#include "io/tw3_page.h"
#include "model/compile_document.h"
#include "util/tavutil_fichier.h"
#include "util/nan.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Rows are gathered into pieces of about this size before they go to the file.
constexpr std::size_t taillePaquet = 1 << 20;

void EnTeteSection(int n, const QString& motCle)
{
    EcritEnTete(MarqueurSection, n, motCle);
}

// A column of values as far as it goes: a column shorter than the page's rows (memory refused
// while it grew) holds its first `taille` rows, and the others are missing.
struct TcolonneEcrite {
    const double* valeurs = nullptr;
    int taille = 0;
    double operator[](int i) const { return i < taille && valeurs ? valeurs[i] : NaN; }
};

// The columns of the quantities of an index list on the page.
std::vector<TcolonneEcrite> Colonnes(const std::array<TVecteur, 128>& colonnes, const TtableauIndex& liste, int n)
{
    std::vector<TcolonneEcrite> resultat;
    for (int j = 0; j < n; ++j) {
        const TVecteur& colonne = colonnes[liste[static_cast<std::size_t>(j)]];
        resultat.push_back({colonne.data(), static_cast<int>(colonne.size())});
    }
    return resultat;
}

// The same for uncertainties: a column never given has no storage and reads NaN on its rows.
std::vector<TcolonneEcrite> Colonnes(const TcolonnesDifferees& colonnes, const TtableauIndex& liste, int n)
{
    std::vector<TcolonneEcrite> resultat;
    for (int j = 0; j < n; ++j) {
        const TcolonneDifferee& colonne = colonnes[liste[static_cast<std::size_t>(j)]];
        const TVecteur* v = colonne.Stockage();
        resultat.push_back({v ? v->data() : nullptr, static_cast<int>(colonne.size())});
    }
    return resultat;
}

// The rows 0..lignes-1: on each, every column's value followed by a blank. A column shorter than
// the rows writes `absent` on each row when it is given, else "Nan" past its end.
void EcritLignes(const QString& motCle, const std::vector<TcolonneEcrite>& colonnes, int lignes,
                 QByteArrayView absent)
{
    EnTeteSection(lignes, motCle);
    const std::size_t largeurChamp =
        std::max<std::size_t>(largeurReelFichier + 1, static_cast<std::size_t>(absent.size()));
    const std::size_t largeurLigne = colonnes.size() * largeurChamp + 2;
    std::vector<char> paquet(taillePaquet + largeurLigne);
    std::size_t n = 0;
    for (int i = 0; i < lignes; ++i) {
        for (const TcolonneEcrite& colonne : colonnes) {
            if (colonne.taille < lignes && !absent.isEmpty()) {
                std::copy(absent.begin(), absent.end(), paquet.data() + n);
                n += static_cast<std::size_t>(absent.size());
            } else {
                FormatReelFichier(colonne[i], paquet.data() + n);
                n += largeurReelFichier;
                paquet[n++] = ' ';
            }
        }
        paquet[n++] = '\r';
        paquet[n++] = '\n';
        if (n >= taillePaquet) {
            fichierTexte.EcritBrut(QByteArrayView(paquet.data(), static_cast<qsizetype>(n)));
            n = 0;
        }
    }
    fichierTexte.EcritBrut(QByteArrayView(paquet.data(), static_cast<qsizetype>(n)));
}

// Parameters 1..n.
void EcritParametres(const QString& motCle, const TableauParam& valeurs, int n)
{
    EnTeteSection(n, motCle);
    for (int k = 1; k <= n; ++k)
        EcritReelLigne(valeurs[k]);
}

// The rows up to the last one that holds an experimental value.
int LignesUtiles(const Tpage& page)
{
    const std::vector<TcolonneEcrite> colonnes = Colonnes(page.ValeurVar, indexVariabExp, NbreVariabExp);
    int r = page.nmes();
    const auto vide = [&](int i) {
        return std::all_of(colonnes.begin(), colonnes.end(),
                           [i](const TcolonneEcrite& colonne) { return std::isnan(colonne[i]); });
    };
    while (r > 0 && vide(r - 1))
        --r;
    return r;
}

void EcritValeurs(Tpage& page, int r)
{
    if (r <= 0)
        return;
    EcritLignes(QStringLiteral("VALEUR VAR"), Colonnes(page.ValeurVar, indexVariabExp, NbreVariabExp), r, {});
    if (NbreVariabPython > 0)
        EcritLignes(QStringLiteral("VALEUR PYTHON"),
                    Colonnes(page.ValeurVar, indexVariabPython, NbreVariabPython), r, {});
    if (NbreVariabTexte > 0) {
        EnTeteSection(r, QStringLiteral("TEXTE VAR"));
        for (int t = 0; t < NbreVariabTexte; ++t)
            for (int i = 0; i < r; ++i)
                EcritLigne(page.getTexteVar(indexVariabTexte[static_cast<std::size_t>(t)], i));
    }
    if (page.incertDefinie() && !page.IncertCalculee()) {
        // A variable without an uncertainty column on the page writes 0 on each row.
        EcritLignes(QStringLiteral("INCERT VAR"), Colonnes(page.IncertVar, indexVariabExp, NbreVariabExp), r, "0 ");
    }
}

void EcritConstantes(const Tpage& page)
{
    const auto parConstante = [](const QString& motCle, const TtableauIndex& liste, int n,
                                 const TableauGrandeur& valeurs) {
        EnTeteSection(n, motCle);
        for (int i = 0; i < n; ++i)
            EcritReelLigne(valeurs[liste[static_cast<std::size_t>(i)]]);
    };
    if (NbreConstExp > 0) {
        parConstante(QStringLiteral("VALEUR CONST"), indexConstExp, NbreConstExp, page.ValeurConst);
        parConstante(QStringLiteral("INCERT CONST"), indexConstExp, NbreConstExp, page.IncertConst);
    }
    if (NbreConstPython > 0)
        parConstante(QStringLiteral("VALEUR PYCONST"), indexConstPython, NbreConstPython, page.ValeurConst);
    if (NbreConstTexte > 0) {
        EnTeteSection(NbreConstTexte, QStringLiteral("TEXTE CONST"));
        for (int i = 0; i < NbreConstTexte; ++i)
            EcritLigne(page.TexteConst[indexConstTexte[static_cast<std::size_t>(i)]]);
    }
}

void EcritStatistiques(const Tpage& page)
{
    const TcalculStatistique& stat = page.Stat;
    if (!stat.StatOK)
        return;
    const int s = stat.Nbre();
    EnTeteSection(s, QStringLiteral("VALEUR STAT"));
    for (int i = 0; i < s; ++i)
        EcritReelLigne(i < static_cast<int>(stat.Donnees.size()) ? stat.Donnees[static_cast<std::size_t>(i)]
                                                                 : NaN);
    if (stat.ClasseStat != csAuto) {
        EnTeteSection(5, QStringLiteral("OPTSTAT"));
        EcritEntierLigne(stat.ClasseStat);
        EcritReelLigne(stat.EcartDist);
        EcritReelLigne(stat.DebutDist);
        EcritReelLigne(stat.Cible);
        EcritEntierLigne(stat.NbreClasse);
    }
}

void EcritModeles(const Tpage& page, int r)
{
    if (ModelePagesIndependantes && !page.TexteModeleP.isEmpty()) {
        EnTeteSection(static_cast<int>(page.TexteModeleP.size()), QStringLiteral("MODELEPAGE"));
        for (const QString& ligne : page.TexteModeleP)
            EcritLigne(ligne);
    }
    if (page.debutFFT > 0) {
        EnTeteSection(2, QStringLiteral("BORNES FFT"));
        EcritEntierLigne(page.debutFFT);
        EcritEntierLigne(page.finFFT);
    }
    const int p = etatEcritureTw3.nbreParam;
    if (p > 0) {
        EcritParametres(QStringLiteral("VALEUR PARAM"), page.ValeurParam[ParamNormal], p);
        EcritParametres(QStringLiteral("INCERT PARAM"), page.incertParam, p);
        EcritParametres(QStringLiteral("STDEV PARAM"), page.incert95Param, p);
    }
    const int k = std::clamp(NbreModeles, 0, NbreMaxModeles);
    if (k > 0) {
        // The intervals as the rows written hold them, as they are read back.
        TableauBornes debut = page.Debut;
        TableauBornes fin = page.Fin;
        for (int m = 1; m <= k; ++m)
            BornesDansLignes(r, debut[m], fin[m]);
        EnTeteSection(k, QStringLiteral("DEBUT"));
        for (int m = 1; m <= k; ++m)
            EcritEntierLigne(debut[m]);
        EnTeteSection(k, QStringLiteral("FIN"));
        for (int m = 1; m <= k; ++m)
            EcritEntierLigne(fin[m]);
    }
}

void EcritMarques(Tpage& page, int index)
{
    if (!page.FNomFichierBitMap.isEmpty()) {
        if (!etatEcritureTw3.copie)
            page.VerifNomBitmap(etatEcritureTw3.nomFichier);
        EnTeteSection(1, QStringLiteral("BITMAP"));
        EcritLigneAnsi(NomSansDossier(page.FNomFichierBitMap));
    }
    const TvueDocument& vue = VueDocument();
    if (page.indicateurP) {
        const int position = vue.PositionIndicateur(page.indicateurP);
        if (position >= 0) {
            EnTeteSection(1, QStringLiteral("INDICATEUR"));
            EcritEntierLigne(position);
        }
    }
    const std::vector<TdonneesEquivalence> equivalences = vue.Equivalences(index);
    if (!equivalences.empty()) {
        EnTeteSection(static_cast<int>(equivalences.size()), QStringLiteral("EQUIVALENCE"));
        char nombre[largeurReelFichier];
        for (const TdonneesEquivalence& e : equivalences) {
            QByteArray ligne;
            for (double x : {e.pente, e.ve, e.phe, e.x1, e.y1, e.x2, e.y2}) {
                FormatReelFichier(x, nombre);
                ligne.append(nombre, largeurReelFichier).append(' ');
            }
            ligne.append(QByteArray::number(e.x1i) + ' ' + QByteArray::number(e.y1i) + ' ' +
                         QByteArray::number(e.x2i) + ' ' + QByteArray::number(e.y2i));
            fichierTexte.EcritOctets(ligne);
        }
    }
    const int q = page.ListeRepere.Count();
    if (q > 0) {
        EnTeteSection(q, QStringLiteral("REPERE"));
        char nombre[largeurReelFichier];
        for (int i = 0; i < q; ++i) {
            const Trepere& repere = page.ListeRepere.Get(i);
            FormatReelFichier(repere.Valeur, nombre);
            EcritLigneAnsi(QString::fromLatin1(nombre, largeurReelFichier) + QLatin1Char('\t') +
                           repere.Texte);
        }
    }
}

} // namespace

void EcritPage(int index)
{
    Tpage& page = *tabPages[index];
    EcritEnTete(MarqueurFichier, 1, QStringLiteral("PAGE COMMENT"));
    EcritLigne(page.CommentaireP);
    // A copy leaves the page as it is: an empty last row may be the one the user is typing into.
    const int r = LignesUtiles(page);
    if (!etatEcritureTw3.copie && r != page.nmes())
        page.EcritNmes(r);
    EcritValeurs(page, r);
    EcritConstantes(page);
    EnTeteSection(2, QStringLiteral("OPTIONS"));
    EcritBooleenLigne(page.Active);
    EcritBooleenLigne(page.Experimentale);
    EcritStatistiques(page);
    EcritModeles(page, r);
    EcritMarques(page, index);
}

QString NomSansDossier(const QString& chemin)
{
    return chemin.mid(std::max(chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\')) + 1);
}
