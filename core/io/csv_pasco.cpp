// Run exports of an acquisition interface: line 1 labels every column with its run, line 2 names
// its quantity with the unit in parentheses, the rows follow. One page per run; the usual
// quantities get short symbols; short runs, lonely quantities and mostly empty quantities or
// runs are removed.
#include "io/csv_etat.h"
#include "io/fusion_unites.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "util/tavutil_messages.h"
#include "util/nan.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int maxEssais = 16;
constexpr int lignesMinimum = 8;

struct TgrandeurPasco {
    const char* prefixe;
    const char* sens;
    const char* symbole;
};

// Tried in this order, each on the name the previous ones left.
const TgrandeurPasco tableGrandeursPasco[] = {
    {"Velocite", "velocity", "v"},
    {"Vitesseangulaire", "angular velocity", "\u03C9"},
    {"Temps", "time", "t"},
    {"Position", "position", "d"},
    {"PhaseShift", "phase", "\u03C6"},
    {"Frequency", "frequency", "f"},
    {"Velocity", "velocity", "v"},
    {"Angle", "angle", "\u03B8"},
    {"AngularVelocity", "angular velocity", "\u03C9"},
    {"Force", "force", "F"},
    {"AngularAcceleration", "angular acceleration", "\u03B1"},
    {"Time", "time", "t"},
    {"Acceleration", "acceleration", "a"},
    {"Absorbance", "absorbance", "A"},
    {"Transmittance", "transmittance", "T"},
    {"Concentration", "concentration", "c"},
};

struct Tpasco {
    QStringList essais; // labels, in order of first appearance
    std::array<QSet<QString>, maxEssais + 1> nomsEssai;
    std::array<int, maxColonnesCSV> essaiColonne{}; // 0: a column of a run that is not read
    int nbreColonnesPasco = 0;
    std::array<QString, maxColonnesCSV> nomsColonne;
    // From each column's unit to that of the quantity it goes into.
    std::array<TconversionFusion, maxColonnesCSV> conversions;
    bool tropEssais = false;
};

void LitEssais(EtatImportCSV& e, Tpasco& p)
{
    for (int c = 0; c < e.nbreColonnes; ++c) {
        const QString label = e.liste.texte(c);
        qsizetype k = p.essais.indexOf(label);
        if (k < 0) {
            if (p.essais.size() >= maxEssais) {
                p.tropEssais = true;
                p.essaiColonne[static_cast<std::size_t>(c)] = 0;
                continue;
            }
            p.essais << label;
            k = p.essais.size() - 1;
        }
        p.essaiColonne[static_cast<std::size_t>(c)] = static_cast<int>(k) + 1;
    }
    p.nbreColonnesPasco = e.nbreColonnes;
}

// False, the user told, when a column's unit does not convert to its quantity's.
bool GrandeursPasco(EtatImportCSV& e, Tpasco& p)
{
    e.colonneGrandeur.fill(grandeurInconnue);
    for (int c = 0; c < e.nbreColonnes && c < p.nbreColonnesPasco; ++c) {
        const std::size_t uc = static_cast<std::size_t>(c);
        if (p.essaiColonne[uc] == 0)
            continue;
        QString sens = e.liste.texte(c);
        AnalyseEntete(e, c);
        QString& nom = e.noms[uc];
        for (const TgrandeurPasco& entree : tableGrandeursPasco) {
            const QString prefixe = QString::fromUtf8(entree.prefixe);
            if (!nom.startsWith(prefixe))
                continue;
            QString reste = nom.mid(prefixe.size());
            sens = QString::fromUtf8(entree.sens);
            if (reste == QLatin1String("resultante")) {
                reste = QStringLiteral("R");
                sens += QStringLiteral(" r\u00E9sultante");
            }
            nom = QString::fromUtf8(entree.symbole) + reste;
        }
        if (nom.isEmpty())
            continue;
        int& essai = p.essaiColonne[uc];
        const int g = IndexNom(nom);
        if (g != grandeurInconnue) {
            if (g >= NbreGrandeurs || tabGrandeurs[g]->genreG != Variable)
                continue;
            // The column goes into the quantity in its unit: a run in cm into d in metres.
            p.conversions[uc] = ConversionFusion(nom, e.unites[uc], tabGrandeurs[g]->nom, *tabGrandeurs[g], false);
            if (!p.conversions[uc].possible) {
                AfficheErreur(p.conversions[uc].refus, 0);
                erreurFichier.clear();
                return false;
            }
            e.colonneGrandeur[uc] = g;
            if (essai == 1 && p.nomsEssai[1].contains(nom)) {
                // A name repeated within run 1: the file holds several runs under one label. (A
                // name the document already had is no repeat: the file may be added as pages.)
                int b = 2;
                while (b < maxEssais && p.nomsEssai[static_cast<std::size_t>(b)].contains(nom))
                    ++b;
                if (b > p.essais.size()) {
                    p.essais << QString(QChar(65 + b));
                    b = static_cast<int>(p.essais.size());
                }
                essai = b;
            }
        } else {
            const int cree = CreeGrandeurCSV(nom, e.unites[uc], sens);
            if (cree == grandeurInconnue)
                break;
            e.colonneGrandeur[uc] = cree;
        }
        p.nomsEssai[static_cast<std::size_t>(essai)].insert(nom);
    }
    return true;
}

void ChargeLignesPasco(EtatImportCSV& e, const Tpasco& p, int premierePage)
{
    const int nbreEssais = static_cast<int>(p.essais.size());
    std::vector<int> compte(static_cast<std::size_t>(nbreEssais) + 1);
    // The columns of each run that feed a quantity.
    std::vector<int> colonnesEssai(static_cast<std::size_t>(nbreEssais) + 1);
    for (int c = 0; c < p.nbreColonnesPasco; ++c) {
        const int essai = p.essaiColonne[static_cast<std::size_t>(c)];
        if (essai >= 1 && essai <= nbreEssais &&
            e.colonneGrandeur[static_cast<std::size_t>(c)] != grandeurInconnue)
            ++colonnesEssai[static_cast<std::size_t>(essai)];
    }
    while (!e.finDonnees) {
        LitChampsCSV(e);
        if (e.nbreColonnes == 0)
            break;
        std::fill(compte.begin(), compte.end(), 0);
        bool place = true;
        for (int k = 1; k <= nbreEssais; ++k)
            place = place && AssureLigne(*tabPages[premierePage + k - 1], tabPages[premierePage + k - 1]->nmes());
        if (!place)
            break;
        for (int c = 0; c < e.nbreColonnes && c < p.nbreColonnesPasco; ++c) {
            const std::size_t uc = static_cast<std::size_t>(c);
            const int g = e.colonneGrandeur[uc];
            const int essai = p.essaiColonne[uc];
            if (g == grandeurInconnue || essai == 0 || e.liste[c].isEmpty())
                continue;
            Tpage& page = *tabPages[premierePage + essai - 1];
            page.ValeurVar[static_cast<std::size_t>(g)][static_cast<std::size_t>(page.nmes())] =
                p.conversions[uc].Convertit(ChampVersReel(e.liste[c]));
            ++compte[static_cast<std::size_t>(essai)];
        }
        for (int k = 1; k <= nbreEssais; ++k) {
            Tpage& page = *tabPages[premierePage + k - 1];
            const int r = page.nmes();
            const int n = compte[static_cast<std::size_t>(k)];
            if (n > 2 || (n > 0 && n == colonnesEssai[static_cast<std::size_t>(k)])) {
                page.EcritNmes(r + 1);
                continue;
            }
            // A run with fewer than three values on the line, and not a value in each of its
            // columns, does not keep it, nor its values.
            for (int g = 0; g < NbreGrandeurs; ++g)
                if (tabGrandeurs[g]->genreG == Variable && static_cast<std::size_t>(r) < page.ValeurVar[g].size())
                    page.ValeurVar[g][static_cast<std::size_t>(r)] = NaN;
        }
    }
}

// A measured 0 is a value (a cart at rest at the origin): only the rows without a value, empty
// or unreadable in the file, are missing.
bool BienRempli(const Tpage& page, int g)
{
    int manque = 0;
    const TVecteur& v = page.ValeurVar[static_cast<std::size_t>(g)];
    for (int i = 0; i < page.nmes() && static_cast<std::size_t>(i) < v.size(); ++i)
        if (std::isnan(v[static_cast<std::size_t>(i)]))
            ++manque;
    return manque < page.nmes() / 2;
}

} // namespace

void ImportePasco(EtatImportCSV& e)
{
    Tpasco p;
    e.finDonnees = false;
    e.fichier.reouvre();
    LitChampsCSV(e);
    LitEssais(e, p);
    LitChampsCSV(e);
    if (!GrandeursPasco(e, p))
        return;
    if (std::all_of(e.colonneGrandeur.begin(), e.colonneGrandeur.end(), [](int g) { return g == grandeurInconnue; }))
        return;
    if (p.tropEssais)
        AfficheMessage(QStringLiteral("Only the first %1 runs of the file are read").arg(maxEssais));

    // Run k fills page premierePage + k - 1.
    const int premierePage = NbrePages + 1;
    const int essaisLus = static_cast<int>(p.essais.size());
    for (int k = 0; k < essaisLus; ++k) {
        if (!NouvellePage()) {
            // No more pages: the runs left are not read.
            for (int c = 0; c < p.nbreColonnesPasco; ++c)
                if (p.essaiColonne[static_cast<std::size_t>(c)] > k)
                    p.essaiColonne[static_cast<std::size_t>(c)] = 0;
            p.essais = p.essais.mid(0, k);
            break;
        }
        tabPages[NbrePages]->CommentaireP = p.essais[k];
    }
    if (p.essais.isEmpty())
        return;
    ChargeLignesPasco(e, p, premierePage);
    MajListesGrandeurs();

    for (int c = 0; c < p.nbreColonnesPasco; ++c) {
        const int g = e.colonneGrandeur[static_cast<std::size_t>(c)];
        p.nomsColonne[static_cast<std::size_t>(c)] = g == grandeurInconnue ? QString() : tabGrandeurs[g]->nom;
    }
    auto pagesLues = [&] { return NbrePages - premierePage + 1; };
    auto colonnesNommees = [&](const QString& nom, int sauf) {
        int n = 0;
        for (int c = 0; c < p.nbreColonnesPasco; ++c)
            if (c != sauf && p.nomsColonne[static_cast<std::size_t>(c)] == nom)
                ++n;
        return n;
    };

    // Short runs, with the quantities only they measured.
    for (int k = pagesLues(); k >= 1; --k) {
        if (tabPages[premierePage + k - 1]->nmes() >= lignesMinimum || pagesLues() <= 1)
            continue;
        SupprimePage(premierePage + k - 1, false);
        for (int c = 0; c < p.nbreColonnesPasco; ++c) {
            const QString& nom = p.nomsColonne[static_cast<std::size_t>(c)];
            if (p.essaiColonne[static_cast<std::size_t>(c)] == k && !nom.isEmpty() && colonnesNommees(nom, c) == 0)
                AjouteASupprimer(e, nom);
        }
    }
    if (pagesLues() > 3) {
        for (int g = e.grandeursAvant; g < NbreGrandeurs; ++g) {
            const QString& nom = tabGrandeurs[g]->nom;
            if (nom != QLatin1String("t") && colonnesNommees(nom, -1) < 2)
                AjouteASupprimer(e, nom);
        }
    }
    if (pagesLues() >= 2) {
        // A run without its own times takes those of the first run.
        const int t = IndexGrandeur(QStringLiteral("t"));
        if (t != grandeurInconnue && t < NbreGrandeurs && tabGrandeurs[t]->genreG == Variable) {
            const Tpage& premiere = *tabPages[premierePage];
            for (int k = premierePage + 1; k <= NbrePages; ++k) {
                Tpage& page = *tabPages[k];
                TVecteur& v = page.ValeurVar[static_cast<std::size_t>(t)];
                if (page.nmes() > 2 && !std::isnan(v[2]))
                    continue;
                const int n = std::min(page.nmes(), premiere.nmes());
                for (int i = 0; i < n; ++i)
                    v[static_cast<std::size_t>(i)] = premiere.ValeurVar[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
            }
        }
    }
    // Quantities that no run fills well, then runs that fill at most one quantity well.
    for (int g = e.grandeursAvant; g < NbreGrandeurs; ++g) {
        if (tabGrandeurs[g]->genreG != Variable)
            continue;
        bool rempli = false;
        for (int k = premierePage; k <= NbrePages && !rempli; ++k)
            rempli = BienRempli(*tabPages[k], g);
        if (!rempli)
            AjouteASupprimer(e, tabGrandeurs[g]->nom);
    }
    for (int k = NbrePages; k >= premierePage; --k) {
        int remplies = 0;
        for (int g = e.grandeursAvant; g < NbreGrandeurs; ++g)
            if (tabGrandeurs[g]->genreG == Variable && BienRempli(*tabPages[k], g))
                ++remplies;
        if (remplies <= 1 && pagesLues() > 1)
            SupprimePage(k, false);
    }
    SupprimeGrandeursCSV(e);

    pageCourante = premierePage <= NbrePages ? premierePage : NbrePages;
    e.resultat = pagesLues() > 0 && pageCourante >= 1 && tabPages[pageCourante]->nmes() > 0 &&
                 NbreGrandeurs > 1;
    if (pageCourante >= 1)
        tabPages[pageCourante]->AffecteVariableP(false);
}
