// Text files of instruments: three oscilloscope export formats (record, memory, description),
// an infrared camera logger, a spectrophotometer and a conductimeter. Each makes one page of two
// or three quantities, as a new document or as a page added to the current one. The
// oscilloscopes turn converter counts into volts with the scales of their headers.
#include "io/csv_etat.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/nom_lu.h"
#include "reglages/tavmain_etat.h"
#include "util/enumerations.h"
#include "util/erreurs.h"
#include "util/nan.h"
#include "util/tavutil_nombres_interne.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Counts kept by the memory and description formats.
constexpr int lignesOscilloMinimum = 129;

// The quantities of a reader: made with these names and units in a new document; otherwise the
// document's first experimental Variables. False when the document lacks them or is full.
bool GrandeursLecteur(EtatImportCSV& e, const std::vector<std::pair<QString, QString>>& definitions,
                      std::vector<int>& g)
{
    g.clear();
    for (std::size_t k = 0; k < definitions.size(); ++k) {
        const int index = e.nouveau ? CreeGrandeurCSV(definitions[k].first, definitions[k].second, QString())
                                    : VariableExp(static_cast<int>(k));
        if (index == grandeurInconnue)
            return false;
        g.push_back(index);
        if (e.nouveau)
            continue;
        // Added as a page, the values go into the document's quantities in their units.
        const TconversionFusion c =
            ConversionFusion(definitions[k].first, definitions[k].second, tabGrandeurs[index]->nom, *tabGrandeurs[index], false);
        if (!c.possible) {
            AfficheErreur(c.refus, 0);
            erreurFichier.clear();
            return false;
        }
        if (!c.Identite())
            e.conversionsLecteur.emplace_back(index, c);
    }
    return true;
}

// The second comma-separated field of s, which s becomes, read as a number.
double SecondChamp(QString& s)
{
    const qsizetype v1 = s.indexOf(u',');
    if (v1 >= 0)
        s = s.mid(v1 + 1);
    const qsizetype v2 = s.indexOf(u',');
    if (v2 >= 0)
        s.truncate(v2);
    return ChampVersReel(s.trimmed());
}

// Quantity 1 of an oscilloscope takes the name of its channel: only in a new document, and never
// a name that is empty or taken.
void RenommeVoie(const EtatImportCSV& e, int g, QString ligne)
{
    SecondChamp(ligne);
    const QString nom = ligne.trimmed();
    if (e.nouveau && !nom.isEmpty() && IndexNom(nom) == grandeurInconnue)
        tabGrandeurs[g]->nom = NomGrandeurLue(nom);
}

// Field k (from 0) of a comma-separated line, without its blanks; empty when the line is shorter.
QStringView ChampVirgule(QStringView ligne, int k)
{
    qsizetype debut = 0;
    for (int i = 0; i < k; ++i) {
        const qsizetype virgule = ligne.indexOf(u',', debut);
        if (virgule < 0)
            return {};
        debut = virgule + 1;
    }
    const qsizetype fin = ligne.indexOf(u',', debut);
    return ligne.sliced(debut, (fin < 0 ? ligne.size() : fin) - debut).trimmed();
}

int LitEntier(const QString& s)
{
    return nombres_interne::EntierStrict(s);
}

// The counts of the memory and description formats into t and V.
void ChargeEchantillons(EtatImportCSV& e, const std::vector<int>& g, const std::vector<int>& comptes, double dt,
                        double vs, double vo)
{
    Tpage& page = *tabPages[pageCourante];
    const int n = static_cast<int>(comptes.size());
    if (n > 0 && !AssureLigne(page, n - 1))
        return;
    page.EcritNmes(n);
    for (int i = 0; i < n; ++i) {
        page.ValeurVar[static_cast<std::size_t>(g[0])][static_cast<std::size_t>(i)] = i * dt;
        page.ValeurVar[static_cast<std::size_t>(g[1])][static_cast<std::size_t>(i)] =
            comptes[static_cast<std::size_t>(i)] * vs + vo;
    }
    e.resultat = n >= lignesOscilloMinimum;
}

// Where the file's own column titles hold no unit: "Wavelength [nm]".
std::pair<QString, QString> SepareNomUnite(const QString& titre)
{
    const qsizetype p1 = titre.indexOf(u'[');
    const qsizetype p2 = titre.indexOf(u']');
    if (p1 >= 0 && p2 > p1)
        return {titre.left(p1).trimmed(), titre.mid(p1 + 1, p2 - p1 - 1).trimmed()};
    return {titre.trimmed(), QString()};
}

void FinLecteur(EtatImportCSV& e)
{
    if (e.resultat) {
        Tpage& page = *tabPages[pageCourante];
        for (const auto& [g, c] : e.conversionsLecteur) {
            TVecteur& v = page.ValeurVar[static_cast<std::size_t>(g)];
            for (int i = 0; i < page.nmes() && static_cast<std::size_t>(i) < v.size(); ++i)
                v[static_cast<std::size_t>(i)] = c.Convertit(v[static_cast<std::size_t>(i)]);
        }
    }
    MajListesGrandeurs();
    if (e.resultat)
        tabPages[pageCourante]->AffecteVariableP(false);
}

} // namespace

namespace {

// What a header line of the memory and description formats sets, by the first keyword it holds.
enum class Treglage { echelle, periode, position, voie };

struct TmotOscillo {
    const char* mot;
    Treglage reglage;
    double diviseur;
};

struct TformatOscillo {
    std::vector<TmotOscillo> mots;
    const char* finEntete; // the header ends after the line that holds it
    bool compteSecondChamp; // the count is the second field of a sample line, else the first
};

// The header, then one count per non-empty line: t = row × period, V = count × scale + offset.
void ImporteOscilloEchantillons(EtatImportCSV& e, const TformatOscillo& format)
{
    e.fichier.reouvre();
    std::vector<int> g;
    if (!GrandeursLecteur(e, {{QStringLiteral("t"), QStringLiteral("s")}, {QStringLiteral("V"), QStringLiteral("V")}}, g) ||
        !AjoutePage())
        return;
    double dt = 1E-6, vs = 0.001, vo = 0;
    while (!e.fichier.fin()) {
        QString l = e.fichier.litLigne().toString();
        const bool fin = l.contains(QLatin1String(format.finEntete));
        for (const TmotOscillo& m : format.mots) {
            if (!l.contains(QLatin1String(m.mot)))
                continue;
            switch (m.reglage) {
            case Treglage::echelle:
                vs = SecondChamp(l) / m.diviseur;
                break;
            case Treglage::periode:
                dt = SecondChamp(l) / m.diviseur;
                break;
            case Treglage::position:
                vo = SecondChamp(l);
                break;
            case Treglage::voie:
                RenommeVoie(e, g[1], l);
                break;
            }
            break;
        }
        if (fin)
            break;
    }
    // Every sample a page can hold; the user is told of those past it.
    std::vector<int> comptes;
    while (!e.fichier.fin()) {
        if (static_cast<int>(comptes.size()) == NbreLignesMax) {
            e.lignesAuDela = e.fichier.lignesRestantes(std::numeric_limits<int>::max());
            break;
        }
        QString l = e.fichier.litLigne().toString();
        if (l.trimmed().isEmpty())
            continue;
        const qsizetype v1 = l.indexOf(u',');
        if (format.compteSecondChamp && v1 >= 0) {
            l = l.mid(v1 + 1);
            const qsizetype v2 = l.indexOf(u',');
            if (v2 >= 0)
                l.truncate(v2);
        } else if (!format.compteSecondChamp && v1 >= 0) {
            l.truncate(v1);
        }
        comptes.push_back(LitEntier(l));
    }
    ChargeEchantillons(e, g, comptes, dt, vs, vo);
    FinLecteur(e);
}

} // namespace

void ImporteOscilloMemoire(EtatImportCSV& e)
{
    static const TformatOscillo memoire{{{"Vertical Scale", Treglage::echelle, 25},
                                         {"Sample Period", Treglage::periode, 1},
                                         {"Sampling Period", Treglage::periode, 1},
                                         {"Vertical Position", Treglage::position, 1},
                                         {"Source", Treglage::voie, 1}},
                                        "Waveform Data",
                                        false};
    ImporteOscilloEchantillons(e, memoire);
}

void ImporteOscilloDescription(EtatImportCSV& e)
{
    static const TformatOscillo description{{{"VERTICAL SCALE", Treglage::echelle, 25},
                                             {"TIME BASE SCALE", Treglage::periode, 256},
                                             {"Vertical Position", Treglage::position, 1},
                                             {"Channel", Treglage::voie, 1}},
                                            "POINT,VALUE",
                                            true};
    ImporteOscilloEchantillons(e, description);
}

void ImporteOscilloRecord(EtatImportCSV& e)
{
    e.fichier.reouvre();
    std::vector<int> g;
    if (!GrandeursLecteur(e, {{QStringLiteral("t"), QStringLiteral("s")}, {QStringLiteral("V"), QStringLiteral("V")}}, g) ||
        !AjoutePage())
        return;
    Tpage& page = *tabPages[pageCourante];
    double dt = NaN, vs = NaN, vo = 0, pa = 1, y0 = 0;
    bool uniteTemps = false, uniteTension = false;
    std::vector<double> temps, tensions;
    while (!e.fichier.fin()) {
        QString l = e.fichier.litLigne().toString();
        // The sample is the last number of the line.
        qsizetype fin = l.size() - 1;
        while (fin >= 0 && !(l[fin] >= u'0' && l[fin] <= u'9'))
            --fin;
        if (fin >= 0) {
            qsizetype debut = fin;
            while (debut > 0 && (l[debut - 1].isDigit() || l[debut - 1] == u'-' || l[debut - 1] == u'.' ||
                                 l[debut - 1] == u'E'))
                --debut;
            const int r = page.nmes();
            if (!AssureLigne(page, r))
                break;
            page.ValeurVar[static_cast<std::size_t>(g[1])][static_cast<std::size_t>(r)] =
                ChampVersReel(QStringView(l).sliced(debut, fin - debut + 1));
            page.EcritNmes(r + 1);
            temps.push_back(ChampVersReel(ChampVirgule(l, 3)));
            tensions.push_back(ChampVersReel(ChampVirgule(l, 4)));
        }
        if (l.contains(QLatin1String("Vertical Scale")))
            vs = SecondChamp(l) / 2000;
        else if (l.contains(QLatin1String("Horizontal Scale")))
            dt = SecondChamp(l) * 1E-6 / 250;
        else if (l.contains(QLatin1String("Vertical Offset")))
            vo = SecondChamp(l);
        else if (l.contains(QLatin1String("Probe Atten")))
            pa = SecondChamp(l);
        else if (l.contains(QLatin1String("Yzero")))
            y0 = SecondChamp(l);
        else if (l.contains(QLatin1String("Horizontal Units")))
            uniteTemps = true;
        else if (l.contains(QLatin1String("Vertical Units")))
            uniteTension = true;
    }
    // Current instruments write each sample in seconds and volts in fields 4 and 5 beside the
    // header, and name those units: scaling them as counts would turn milliseconds into
    // nanoseconds. Only a file that names no unit, or whose field 4 never changes, holds counts.
    const auto varie = [](const std::vector<double>& v) {
        const auto premier = std::find_if(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
        return premier != v.end() &&
               std::any_of(premier, v.end(), [p = *premier](double x) { return std::isfinite(x) && x != p; });
    };
    const bool valeurs =
        uniteTemps && uniteTension && static_cast<int>(temps.size()) == page.nmes() && varie(temps);
    if (valeurs) {
        e.resultat = page.nmes() >= lignesOscilloMinimum;
        TVecteur& v = page.ValeurVar[static_cast<std::size_t>(g[1])];
        TVecteur& t = page.ValeurVar[static_cast<std::size_t>(g[0])];
        std::copy(temps.begin(), temps.end(), t.begin());
        std::copy(tensions.begin(), tensions.end(), v.begin());
        FinLecteur(e);
        return;
    }
    // Without its scales the counts mean nothing.
    e.resultat = page.nmes() >= lignesOscilloMinimum && std::isfinite(vs) && std::isfinite(dt);
    if (e.resultat) {
        if (!std::isfinite(pa) || pa == 0)
            pa = 1;
        if (!std::isfinite(vo))
            vo = 0;
        if (!std::isfinite(y0))
            y0 = 0;
        const double k = vs / pa;
        TVecteur& v = page.ValeurVar[static_cast<std::size_t>(g[1])];
        TVecteur& t = page.ValeurVar[static_cast<std::size_t>(g[0])];
        for (int i = 0; i < page.nmes(); ++i) {
            t[static_cast<std::size_t>(i)] = i * dt;
            v[static_cast<std::size_t>(i)] = (v[static_cast<std::size_t>(i)] - y0) * k + vo;
        }
    }
    FinLecteur(e);
}

void ImporteCameraIR(EtatImportCSV& e)
{
    e.finDonnees = false;
    e.nbreColonnes = 0;
    e.fichier.reouvre();
    const QString ligne1 = e.fichier.litLigne().toString();
    e.colonneGrandeur.fill(grandeurInconnue);
    if (e.nouveau) {
        std::vector<int> g;
        if (!GrandeursLecteur(e,
                              {{QStringLiteral("index"), QString()},
                               {QStringLiteral("t"), QStringLiteral("s")},
                               {QStringLiteral("T"), QStringLiteral("\u00B0C")}},
                              g))
            return;
        tabGrandeurs[g[1]]->FormatU = fTime;
        for (int j = 0; j < 3; ++j)
            e.colonneGrandeur[static_cast<std::size_t>(j)] = g[static_cast<std::size_t>(j)];
    } else {
        auto variable = [](const QString& nom) {
            const int g = IndexNom(nom);
            return g >= 0 && g < NbreGrandeurs && tabGrandeurs[g]->genreG == Variable ? g : grandeurInconnue;
        };
        const int index = variable(QStringLiteral("index"));
        e.colonneGrandeur[0] = index == grandeurInconnue ? VariableExp(0) : index;
        e.colonneGrandeur[1] = variable(QStringLiteral("t"));
        e.colonneGrandeur[2] = variable(QStringLiteral("T"));
    }
    if (!AjoutePage())
        return;
    Tpage& page = *tabPages[pageCourante];
    page.CommentaireP = ligne1;
    e.fichier.litLigne();
    e.separateur = u';';
    LitChampsCSV(e);
    while (!e.finDonnees) {
        const int r = page.nmes();
        if (!AssureLigne(page, r))
            break;
        page.EcritNmes(r + 1);
        for (int j = 0; j < e.nbreColonnes; ++j) {
            const int g = e.colonneGrandeur[static_cast<std::size_t>(j)];
            if (g == grandeurInconnue)
                continue;
            QStringView champ = e.liste[j];
            double x = NaN;
            if (champ.contains(u'-') && champ.contains(u':')) {
                // A date and a time: the time of day alone.
                const qsizetype blanc = champ.indexOf(u' ');
                if (blanc >= 0)
                    champ = champ.sliced(blanc + 1);
                x = LitHeureCSV(champ.left(8));
            } else {
                x = ChampVersReel(champ);
            }
            page.ValeurVar[static_cast<std::size_t>(g)][static_cast<std::size_t>(r)] = x;
        }
        LitChampsCSV(e);
    }
    e.resultat = page.nmes() > 0;
    FinLecteur(e);
}

void ImporteUviLine(EtatImportCSV& e)
{
    QString l;
    bool entete = false;
    while (!e.fichier.fin()) {
        l = LitLigneSansNul(e);
        if (l.contains(QLatin1String("Absorption"))) {
            entete = true;
            break;
        }
    }
    if (!entete)
        return;
    std::vector<int> g;
    if (e.nouveau) {
        const qsizetype tab = l.indexOf(u'\t');
        const QString titre0 = tab < 0 ? l : l.left(tab);
        const QString titre1 = tab < 0 ? QString() : l.mid(tab + 1);
        for (const QString& titre : {titre0, titre1}) {
            auto [nom, unite] = SepareNomUnite(titre);
            if (nom.isEmpty() || IndexNom(nom) != grandeurInconnue)
                nom = g.empty() ? QStringLiteral("x") : QStringLiteral("y");
            const int index = CreeGrandeurCSV(nom, unite, titre.trimmed());
            if (index == grandeurInconnue)
                return;
            g.push_back(index);
        }
    } else if (!GrandeursLecteur(e, {{QString(), QString()}, {QString(), QString()}}, g)) {
        return;
    }
    if (!AjoutePage())
        return;
    Tpage& page = *tabPages[pageCourante];
    while (!e.fichier.fin()) {
        l = LitLigneSansNul(e);
        const qsizetype tab = l.indexOf(u'\t');
        if (tab < 0)
            continue;
        const int r = page.nmes();
        if (!AssureLigne(page, r))
            break;
        page.ValeurVar[static_cast<std::size_t>(g[0])][static_cast<std::size_t>(r)] =
            ChampVersReel(QStringView(l).left(tab));
        page.ValeurVar[static_cast<std::size_t>(g[1])][static_cast<std::size_t>(r)] =
            ChampVersReel(QStringView(l).sliced(tab + 1));
        page.EcritNmes(r + 1);
    }
    e.resultat = page.nmes() > 2;
    FinLecteur(e);
}

void ImporteConductimetre(EtatImportCSV& e)
{
    // The time format of this file is its own: the program's settings are not touched.
    e.separateur = u',';
    e.guillemets = false;
    e.fichier.reouvre();
    e.fichier.litLigne();
    e.fichier.litLigne();
    bool trouve = false;
    while (!e.fichier.fin()) {
        const QString l = e.fichier.litLigne().toString();
        if (l.contains(QLatin1String("ENREGISTREMENT")) && l.contains(QLatin1String("DONN"))) {
            trouve = true;
            break;
        }
    }
    if (!trouve || e.fichier.fin())
        return;
    e.liste.decoupe(e.fichier.litLigne(), e.separateur, false);
    int colonneTemps = -1, colonneSigma = -1;
    QString unite;
    for (int j = 0; j < e.liste.count(); ++j) {
        const QString champ = e.liste.texte(j).trimmed();
        if (champ == QLatin1String("Heure") && colonneTemps < 0)
            colonneTemps = j;
        if (champ.startsWith(QLatin1String("Conduct")) && colonneSigma < 0) {
            colonneSigma = j;
            const qsizetype p1 = champ.indexOf(u'[');
            const qsizetype p2 = champ.indexOf(u']');
            if (p1 >= 0 && p2 > p1 + 3) {
                qsizetype debut = p1 + 1;
                if (champ[debut] == u'\u00C2')
                    ++debut;
                unite = champ.mid(debut, p2 - debut);
            }
        }
    }
    if (colonneTemps < 0 || colonneSigma < 0)
        return;
    std::vector<int> g;
    if (!GrandeursLecteur(e, {{QStringLiteral("t"), QStringLiteral("s")}, {QStringLiteral("sigma"), unite}}, g) ||
        !AjoutePage())
        return;
    Tpage& page = *tabPages[pageCourante];
    const int dernier = std::max(colonneTemps, colonneSigma);
    while (!e.fichier.fin()) {
        e.liste.decoupe(e.fichier.litLigne(), e.separateur, false);
        if (e.liste.count() <= dernier)
            continue;
        const int r = page.nmes();
        if (!AssureLigne(page, r))
            break;
        page.ValeurVar[static_cast<std::size_t>(g[0])][static_cast<std::size_t>(r)] = LitHeureCSV(e.liste[colonneTemps]);
        page.ValeurVar[static_cast<std::size_t>(g[1])][static_cast<std::size_t>(r)] =
            ChampVersReel(e.liste[colonneSigma].trimmed());
        page.EcritNmes(r + 1);
    }
    e.resultat = page.nmes() > 2;
    if (e.resultat) {
        TVecteur& t = page.ValeurVar[static_cast<std::size_t>(g[0])];
        const double t0 = t[0];
        for (int i = 0; i < page.nmes(); ++i)
            // Seconds since the first measurement, to the microsecond the clock texts can hold.
            t[static_cast<std::size_t>(i)] = std::nearbyint((t[static_cast<std::size_t>(i)] - t0) * 86400E6) / 1E6;
    } else {
        erreurFichier = QStringLiteral("Not enough data in file");
    }
    FinLecteur(e);
}
