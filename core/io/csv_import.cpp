// The importer of delimited text tables: recognition of the dialects by the first lines, and the
// generic table reader (header analysis, units and meanings lines, rows with numbers, angles,
// dates and times, decimal commas that are also the separator).
#include "io/csv.h"
#include "io/fusion_unites.h"
#include "io/textes_lecture.h"

#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_page_colonnes.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/nom_lu.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/nan.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/travail_long.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace {

bool ContientSeparateur(const QString& ligne)
{
    return ligne.contains(u';') || ligne.contains(u',') || ligne.contains(u'\t');
}

// A line cut by tabs into two fields or more, without quotes that might hold a tab: its commas
// are decimal ones, as in a spreadsheet's copy.
bool LigneTabulee(const QString& ligne)
{
    if (ligne.contains(u'"'))
        return false;
    int pleins = 0;
    for (const QStringView champ : QStringView(ligne).split(u'\t'))
        pleins += champ.trimmed().isEmpty() ? 0 : 1;
    return pleins >= 2;
}

// ";" before TAB before ","; unchanged when the line holds none. A comma goes before a tab that
// does not cut the line into fields.
void ChoisitSeparateurCSV(EtatImportCSV& e, const QString& ligne)
{
    if (ligne.contains(u';'))
        e.separateur = u';';
    else if (LigneTabulee(ligne))
        e.separateur = u'\t';
    else if (ligne.contains(u','))
        e.separateur = u',';
    else if (ligne.contains(u'\t'))
        e.separateur = u'\t';
}

bool EstVariableExp(int g)
{
    const Tgrandeur* q = g >= 0 && g < NbreGrandeurs ? tabGrandeurs[g] : nullptr;
    return q && q->genreG == Variable && q->fonct->genreC == g_experimentale;
}

// An experimental Variable of the document bearing the name; grandeurInconnue otherwise.
int VariableNommee(const QString& nom)
{
    const int g = nom.isEmpty() ? grandeurInconnue : IndexNom(nom);
    return EstVariableExp(g) ? g : grandeurInconnue;
}

bool SansValeur(const Tpage& page, int g)
{
    const TVecteur& v = page.ValeurVar[static_cast<std::size_t>(g)];
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(page.nmes()), v.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isnan(v[i]))
            return false;
    return true;
}

void EcritCellule(Tpage& page, int g, int r, double x)
{
    TVecteur& v = page.ValeurVar[static_cast<std::size_t>(g)];
    if (static_cast<std::size_t>(r) < v.size())
        v[static_cast<std::size_t>(r)] = x;
}

// An ISO date and time "yyyy-mm-ddThh:nn:ss.fff" as "yyyy/mm/dd hh:nn:ss.fff"; the dates of the
// rest of the file are then read year first. The decimals of the seconds stay: a logger writing
// ten rows a second would otherwise give ten rows one time. What follows the time (a "Z", an
// offset "+01:00") is dropped: the time is read as written.
QString NormaliseDateISO(EtatImportCSV& e, QStringView s)
{
    QString t = s.toString();
    const qsizetype iT = t.indexOf(u'T');
    if (iT >= 0) {
        t[iT] = u' ';
        qsizetype fin = iT + 1;
        bool point = false;
        while (fin < t.size() && ((t[fin] >= u'0' && t[fin] <= u'9') || t[fin] == u':' || (t[fin] == u'.' && !point))) {
            point = point || t[fin] == u'.';
            ++fin;
        }
        if (t[fin - 1] == u'.')
            --fin;
        t.truncate(fin);
    }
    for (int k = 0; k < 2; ++k) {
        const qsizetype tiret = t.indexOf(u'-');
        if (tiret >= 0)
            t[tiret] = u'/';
    }
    e.dateISO = true;
    return t;
}

bool QueDesChiffres(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A field whose blanks (plain, no-break or narrow no-break) cut it into groups: a number written
// with its thousands grouped ("1 234,5", "-12 345 678"), every group after the first of exactly
// three digits; else an angle in degrees, minutes and seconds ("12 30 15"), its minutes and
// seconds below 60; else NaN.
double LitGroupesCSV(QStringView s)
{
    QStringList groupes;
    for (const QStringView g : s.tokenize(u' ', Qt::SkipEmptyParts))
        for (const QStringView h : g.tokenize(u'\u00A0', Qt::SkipEmptyParts))
            for (const QStringView k : h.tokenize(u'\u202F', Qt::SkipEmptyParts))
                groupes << k.toString();
    if (groupes.size() < 2)
        return ChampVersReel(groupes.isEmpty() ? QString() : groupes[0]);
    QStringView premier = groupes[0];
    if (premier.startsWith(u'-') || premier.startsWith(u'+'))
        premier = premier.sliced(1);
    bool groupe = premier.size() <= 3 && QueDesChiffres(premier);
    for (qsizetype k = 1; k < groupes.size() && groupe; ++k) {
        QStringView g = groupes[k];
        if (k == groupes.size() - 1) {
            // The last group may carry the decimals and an exponent.
            qsizetype fin = 0;
            while (fin < g.size() && g[fin] >= u'0' && g[fin] <= u'9')
                ++fin;
            if (fin < g.size() && g[fin] != u'.' && g[fin] != u',' && g[fin] != u'e' && g[fin] != u'E')
                groupe = false;
            g = g.left(fin);
        }
        groupe = groupe && g.size() == 3 && QueDesChiffres(g);
    }
    if (groupe)
        return ChampVersReel(groupes.join(QString()));
    if (groupes.size() > 3)
        return NaN;
    for (qsizetype k = 1; k < groupes.size(); ++k) {
        // Minutes and seconds: whole numbers below 60 (the seconds may have decimals).
        QStringView g = groupes[k];
        if (k == 2) {
            qsizetype virgule = g.indexOf(u'.');
            if (virgule < 0)
                virgule = g.indexOf(u',');
            if (virgule >= 0 && QueDesChiffres(g.sliced(virgule + 1)))
                g = g.left(virgule);
        }
        if (!QueDesChiffres(g) || g.size() > 2 || g.toInt() >= 60)
            return NaN;
    }
    try {
        return DMSTexteVersDegre(groupes.join(u' '));
    } catch (const EErreur&) {
        return NaN;
    }
}

// What became of one field of a data row.
enum class Tcellule : std::uint8_t { valeur, vide, illisible };

// One field of a data row into quantity g: its value, or NaN for an empty field or one that
// reads as no value.
double LitValeurCSV(EtatImportCSV& e, QStringView s, int g, Tcellule& cellule)
{
    cellule = Tcellule::vide;
    if (s.isEmpty() || (s.size() == 3 && (s.compare(u"NAN", Qt::CaseInsensitive) == 0 ||
                                          s.compare(u"INF", Qt::CaseInsensitive) == 0)))
        return NaN;
    // One pass for the marks of times, dates, angles and ISO dates.
    qsizetype c = -1, b = -1, degre = -1, blanc = -1;
    bool iso = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        switch (s[i].unicode()) {
        case u':':
            c = c < 0 ? i : c;
            break;
        case u'/':
            b = b < 0 ? i : b;
            break;
        case u'\u00B0':
            degre = degre < 0 ? i : degre;
            break;
        case u' ':
        case u'\u00A0':
        case u'\u202F':
            blanc = blanc < 0 ? i : blanc;
            break;
        case u'T':
            iso = true;
            break;
        default:
            break;
        }
    }
    QString texteISO;
    if (iso) {
        texteISO = NormaliseDateISO(e, s);
        s = texteISO;
        b = s.indexOf(u'/');
    }
    TformatsDate formats = e.formatsDate;
    if (e.dateISO)
        formats.ordre = TformatsDate::anneeMoisJour;
    double x = NaN;
    Tgrandeur* q = tabGrandeurs[g];
    if (c >= 0 && b >= 0) {
        x = LitDateCSV(s, formats);
        e.colonneDateHeure = g;
        q->FormatU = fDateTime;
    } else if (c >= 0) {
        x = LitHeureCSV(s);
        e.colonneHeure = g;
        q->FormatU = fTime;
    } else if (b >= 0) {
        x = LitDateCSV(s, formats);
        e.colonneDate = g;
        q->FormatU = fDate;
    } else if (degre >= 0) {
        try {
            x = DMSTexteVersDegre(s.toString());
        } catch (const EErreur&) {
            x = NaN;
        }
    } else if (blanc >= 0) {
        x = LitGroupesCSV(s);
    } else {
        x = ChampVersReel(s);
    }
    cellule = std::isnan(x) ? Tcellule::illisible : Tcellule::valeur;
    return x;
}

// Columns past the document's variables get the quantities "V" followed by their number; without
// a names line they receive those columns.
void CreeColonnesV(EtatImportCSV& e)
{
    for (int k = NbreVariab + 1; k <= e.nbreColonnes; ++k) {
        const int g = CreeGrandeurCSV(QStringLiteral("V%1").arg(k), QStringLiteral("V"), QString());
        if (g == grandeurInconnue)
            return;
        if (!e.entetesNoms && e.colonneGrandeur[static_cast<std::size_t>(k - 1)] == grandeurInconnue)
            e.colonneGrandeur[static_cast<std::size_t>(k - 1)] = g;
    }
}

// Room for the rows the file may still hold, made at once: a long table does not grow the page
// row after row.
void ReserveLignes(EtatImportCSV& e, Tpage& page)
{
    const int lignes = e.fichier.lignesRestantes(NbreLignesMax - page.nmes() - 1);
    AssureLigne(page, page.nmes() + lignes);
}

// Reads the next line of the rows: in place when it is plain numbers (`nombres`), else field by
// field.
void LitLigneTable(EtatImportCSV& e, bool nombres)
{
    if (!nombres || !LitLigneNombres(e))
        LitChampsCSV(e);
}

// Once a header named the columns, a line inside the table that is no row of it (a comment, a
// line of words, a title) is skipped and counted, and the rows after it are read. Without a
// header such a line ends the table.
void SauteLignesHorsTable(EtatImportCSV& e, bool nombres)
{
    while (e.entetesNoms && !e.finDonnees && !e.ligneValide) {
        ++e.lignesLaissees;
        LitLigneTable(e, nombres);
    }
}

// A line whose first field begins with "#" and that is no data line: a comment, never the units
// or the meanings of the columns.
void SauteCommentaires(EtatImportCSV& e)
{
    while (!e.finDonnees && !e.ligneValide && e.nbreColonnes > 0 && e.liste[0].startsWith(u'#')) {
        ++e.lignesLaissees;
        LitChampsCSV(e);
    }
}

// The page holds no more rows: the lines left are counted as rows left out.
void CompteLignesAuDela(EtatImportCSV& e)
{
    e.lignesAuDela = 1 + e.fichier.lignesRestantes(std::numeric_limits<int>::max());
}

void ChargeLignes(EtatImportCSV& e)
{
    e.colonneDateHeure = e.colonneHeure = e.colonneDate = grandeurInconnue;
    Tpage& page = *tabPages[pageCourante];
    ReserveLignes(e, page);
    SauteLignesHorsTable(e, true);
    while (!e.finDonnees && e.ligneValide) {
        const int r = page.nmes();
        if (!AssureLigne(page, r)) {
            CompteLignesAuDela(e);
            break;
        }
        if (e.nbreColonnes > NbreVariab)
            CreeColonnesV(e);
        // Missing or unreadable cells: in all, and in the columns that had no value yet.
        int nmanque = 0;
        int nmanqueDebut = 0;
        int nvaleurs = 0;
        std::bitset<maxColonnesCSV> lues;
        std::bitset<maxColonnesCSV> illisibles;
        std::bitset<maxColonnesCSV> perdues;
        for (int j = 0; j < e.nbreColonnes; ++j) {
            const int g = e.colonneGrandeur[static_cast<std::size_t>(j)];
            const auto uj = static_cast<std::size_t>(j);
            if (g == grandeurInconnue) {
                if (e.ligneNombres ? !e.videsNombres.test(uj) : !e.liste[j].isEmpty())
                    perdues.set(uj);
                continue;
            }
            double x = NaN;
            Tcellule cellule = Tcellule::illisible;
            if (e.ligneNombres) {
                x = e.valeurs[uj];
                cellule = !std::isnan(x) ? Tcellule::valeur
                                         : (e.videsNombres.test(uj) ? Tcellule::vide : Tcellule::illisible);
            } else if (!e.colonnesTexte.test(uj)) {
                x = LitValeurCSV(e, e.liste[j], g, cellule);
            } else {
                // A text column holds no number and misses none: only the numbers decide whether
                // the row stays. Its words count as unreadable only if the column keeps values.
                EcritCellule(page, g, r, NaN);
                illisibles.set(uj);
                continue;
            }
            EcritCellule(page, g, r, x);
            if (cellule == Tcellule::valeur) {
                ++nvaleurs;
                lues.set(uj);
                continue;
            }
            ++nmanque;
            if (!e.colonnesLues.test(uj))
                ++nmanqueDebut;
            if (cellule == Tcellule::illisible)
                illisibles.set(uj);
        }
        // A row missing two values is no row, unless they belong to columns that already had
        // values: the runs of a multi-run export end one after the other, and their rows stay.
        if (nmanque < 2 || (nvaleurs > 0 && nmanqueDebut < 2)) {
            page.EcritNmes(r + 1);
            e.colonnesLues |= lues;
            e.colonnesPerdues |= perdues;
            for (int j = 0; j < e.nbreColonnes; ++j)
                e.illisibles[static_cast<std::size_t>(j)] +=
                    illisibles.test(static_cast<std::size_t>(j)) ? 1 : 0;
        } else {
            // The row is dropped: the next line must not inherit its values.
            for (int j = 0; j < e.nbreColonnes; ++j) {
                const int g = e.colonneGrandeur[static_cast<std::size_t>(j)];
                if (g != grandeurInconnue)
                    EcritCellule(page, g, r, NaN);
            }
            if (nvaleurs > 0 || illisibles.any())
                ++e.lignesLaissees;
        }
        LitLigneTable(e, true);
        SauteLignesHorsTable(e, true);
        // Between two rows the page holds together.
        if ((r & 4095) == 0)
            PermetEvenements();
    }

    if (e.colonneHeure != grandeurInconnue && e.colonneDate != grandeurInconnue &&
        e.colonneDateHeure == grandeurInconnue) {
        QStringList memo = VueDocument().LignesMemo();
        memo << QStringLiteral("t=") + tabGrandeurs[e.colonneDate]->nom + u'+' +
                    tabGrandeurs[e.colonneHeure]->nom
             << QStringLiteral("'t=date and time");
        VueDocument().FixeLignesMemo(memo);
    }
    SupprimeGrandeursCSV(e);
    // Columns that received no value at all; an added page deletes none of the document's own.
    for (int k = NbreVariab - 1; k >= 0; --k) {
        const int g = indexVariab[static_cast<std::size_t>(k)];
        if (g >= e.grandeursAvant && EstVariableExp(g) && SansValeur(*tabPages[pageCourante], g)) {
            for (int j = 0; j < maxColonnesCSV; ++j) {
                const std::size_t uj = static_cast<std::size_t>(j);
                if (e.colonneGrandeur[uj] != g || e.illisibles[uj] == 0)
                    continue;
                const QString titre = e.titres[uj].trimmed();
                e.colonnesDeMots << (titre.isEmpty() ? QStringLiteral("column %1").arg(j + 1)
                                                     : QStringLiteral("column %1 \"%2\"").arg(j + 1).arg(titre));
            }
            SupprimeGrandeur(static_cast<TcodeGrandeur>(g));
        }
    }
}

// Rows whose decimal comma is also the separator: fields 2c and 2c+1 make the value of column c.
// A line with fewer fields keeps its row, the columns it cannot fill missing, and is counted.
void ChargeLignesVirgule(EtatImportCSV& e, int colonnes)
{
    Tpage& page = *tabPages[pageCourante];
    ReserveLignes(e, page);
    SauteLignesHorsTable(e, false);
    QString nombre;
    while (!e.finDonnees && e.ligneValide) {
        const int r = page.nmes();
        if (!AssureLigne(page, r)) {
            CompteLignesAuDela(e);
            break;
        }
        page.EcritNmes(r + 1);
        if (e.nbreColonnes < 2 * colonnes)
            ++e.lignesCourtes;
        for (int c = 0; c < colonnes; ++c) {
            const int g = e.colonneGrandeur[static_cast<std::size_t>(c)];
            if (g == grandeurInconnue) {
                if (2 * c < e.nbreColonnes && !e.liste[2 * c].isEmpty())
                    e.colonnesPerdues.set(static_cast<std::size_t>(c));
                continue;
            }
            if (2 * c + 1 >= e.nbreColonnes) {
                EcritCellule(page, g, r, NaN);
                continue;
            }
            nombre.clear();
            nombre += e.liste[2 * c];
            nombre += u',';
            nombre += e.liste[2 * c + 1];
            const double x = ChampVersReel(nombre);
            EcritCellule(page, g, r, x);
            if (!std::isnan(x))
                e.colonnesLues.set(static_cast<std::size_t>(c));
            else if (nombre.size() > 1)
                ++e.illisibles[static_cast<std::size_t>(c)];
        }
        LitChampsCSV(e);
        SauteLignesHorsTable(e, false);
    }
}

// A field of the units line, with the words some instruments write for their units.
QString UniteLigneUnites(const QString& u)
{
    if (u == QStringLiteral("Volt\u00B2"))
        return QStringLiteral("V2");
    if (u == QStringLiteral("Ampere\u00B2"))
        return QStringLiteral("A2");
    if (u == QLatin1String("Volt"))
        return QStringLiteral("V");
    if (u == QLatin1String("second"))
        return QStringLiteral("s");
    return u;
}

void ChargeTableNouvelle(EtatImportCSV& e)
{
    int colonnesEntete = 0;
    if (e.entetesNoms) {
        e.colonneGrandeur.fill(grandeurInconnue);
        e.aSupprimer.clear();
        do {
            LitChampsCSV(e);
        } while (!e.finDonnees && !EstLigneNoms(e));
        e.uniteTrouvee = false;
        colonnesEntete = e.nbreColonnes;
        for (int j = 0; j < e.nbreColonnes; ++j) {
            const QString sens = e.liste.texte(j);
            e.titres[static_cast<std::size_t>(j)] = sens;
            AnalyseEntete(e, j);
            QString nom = e.noms[static_cast<std::size_t>(j)];
            if (e.liste[j].isEmpty())
                continue;
            // A title that keeps no letter of a name ("%", "№") still names a column.
            if (nom.isEmpty())
                nom = QStringLiteral("Var%1").arg(j);
            if (nom == QLatin1String("xaxis"))
                nom = QStringLiteral("t");
            if (IndexNom(nom) != grandeurInconnue)
                nom += QString::number(j);
            if (nom[0].isDigit()) {
                nom.prepend(u'V');
                if (IndexNom(nom) != grandeurInconnue)
                    nom += QString::number(j);
            }
            // A name taken even so: the first free one made from it, never a column left out.
            if (IndexNom(nom) != grandeurInconnue)
                nom = NomGrandeurLue(nom);
            const int g = CreeGrandeurCSV(nom, e.unites[static_cast<std::size_t>(j)], sens);
            if (g == grandeurInconnue) {
                // The document is full: the further columns are not read, and the user hears so.
                e.colonnesLaissees = std::max(e.colonnesLaissees, colonnesEntete - j);
                e.colonnePleine = j;
                break;
            }
            e.colonneGrandeur[static_cast<std::size_t>(j)] = g;
            // The abscissa of the instruments that title it "xaxis" is t by convention.
            const QString& titre = e.noms[static_cast<std::size_t>(j)];
            if (tabGrandeurs[g]->nom != titre && titre != QLatin1String("xaxis"))
                e.renommees << QStringLiteral("column %1 \"%2\" is named %3")
                                   .arg(j + 1)
                                   .arg(sens.trimmed(), tabGrandeurs[g]->nom);
        }
        e.colonnesTexte.reset();
        e.aSupprimer.clear();
        LitChampsCSV(e);
        SauteCommentaires(e);
        if (!e.uniteTrouvee && !e.ligneValide && !e.finDonnees) {
            // The units line.
            e.aSupprimer.clear();
            for (int j = 0; j < e.nbreColonnes; ++j) {
                QString u = UniteLigneUnites(e.liste.texte(j));
                const int g = e.colonneGrandeur[static_cast<std::size_t>(j)];
                if (u.contains(QLatin1String("_Time"))) {
                    if (u.contains(u'1')) {
                        u = QStringLiteral("s");
                        if (g != grandeurInconnue && IndexNom(QStringLiteral("t")) == grandeurInconnue) {
                            tabGrandeurs[g]->nom = QStringLiteral("t");
                            e.noms[static_cast<std::size_t>(j)] = QStringLiteral("t");
                        }
                    } else if (g != grandeurInconnue) {
                        AjouteASupprimer(e, tabGrandeurs[g]->nom);
                    }
                }
                if (g != grandeurInconnue)
                    tabGrandeurs[g]->AffecteNomUnite(u);
            }
            LitChampsCSV(e);
            SauteCommentaires(e);
        }
        if (!e.ligneValide && !e.finDonnees) {
            // The meanings line.
            for (int j = 0; j < e.nbreColonnes; ++j) {
                const int g = e.colonneGrandeur[static_cast<std::size_t>(j)];
                if (g != grandeurInconnue)
                    tabGrandeurs[g]->fonct->expression = e.liste.texte(j);
            }
            e.colonnesTexte.reset();
            e.aSupprimer.clear();
            LitChampsCSV(e);
        }
    } else {
        e.colonneGrandeur.fill(grandeurInconnue);
        LitChampsCSV(e);
        for (int j = 0; j < e.nbreColonnes; ++j) {
            const int g =
                j == 0 ? CreeGrandeurCSV(QStringLiteral("t"), QStringLiteral("s"), QString())
                       : CreeGrandeurCSV(QStringLiteral("V%1").arg(j + 1), QStringLiteral("V"), QString());
            if (g == grandeurInconnue)
                break;
            e.colonneGrandeur[static_cast<std::size_t>(j)] = g;
        }
    }

    if (!AjoutePage())
        return;
    if (e.separateur == u',' && e.entetesNoms && colonnesEntete > 0 && e.nbreColonnes >= 2 * colonnesEntete)
        ChargeLignesVirgule(e, colonnesEntete);
    else
        ChargeLignes(e);
    if (NbreGrandeurs > 0 && tabPages[pageCourante]->nmes() > 0) {
        e.resultat = true;
        MajListesGrandeurs();
    }
}

void ChargeTablePage(EtatImportCSV& e)
{
    std::array<TconversionFusion, maxColonnesCSV> conversions{};
    int colonnesEntete = 0;
    e.colonneGrandeur.fill(grandeurInconnue);
    for (int j = 0; j < NbreVariabExp && j < maxColonnesCSV; ++j)
        e.colonneGrandeur[static_cast<std::size_t>(j)] = VariableExp(j);
    if (e.entetesNoms) {
        LitChampsCSV(e);
        if (e.nbreColonnes > NbreVariabExp) {
            AfficheErreur(
                QStringLiteral("The file has more columns than the document has experimental variables"), 0);
            // Said already: the caller has nothing to add.
            erreurFichier.clear();
            return;
        }
        std::set<int> prises;
        for (int j = 0; j < e.nbreColonnes; ++j) {
            AnalyseEntete(e, j);
            QString& nom = e.noms[static_cast<std::size_t>(j)];
            const QString titre = nom;
            int g = VariableNommee(nom);
            if (g != grandeurInconnue && prises.count(g)) {
                nom += QString::number(j);
                g = VariableNommee(nom);
            }
            if (g == grandeurInconnue || prises.count(g)) {
                g = grandeurInconnue;
                for (int k = 0; k < NbreVariabExp; ++k) {
                    if (!prises.count(VariableExp(k))) {
                        g = VariableExp(k);
                        break;
                    }
                }
                // A column put by its place is told: the user may have meant another one.
                if (g != grandeurInconnue)
                    e.parPosition << QStringLiteral("column %1%2 went into %3")
                                         .arg(j + 1)
                                         .arg(titre.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(titre))
                                         .arg(tabGrandeurs[g]->nom);
            }
            if (g == grandeurInconnue) {
                AfficheErreur(
                    QStringLiteral("The file's columns do not match the document's experimental variables"),
                    0);
                // Said already: the caller has nothing to add.
                erreurFichier.clear();
                return;
            }
            prises.insert(g);
            e.colonneGrandeur[static_cast<std::size_t>(j)] = g;
        }
        // The units and meanings lines, when there are: the first one is the units when the
        // names gave none.
        const int colonnes = e.nbreColonnes;
        colonnesEntete = colonnes;
        for (int k = 0; k < 3; ++k) {
            LitChampsCSV(e);
            if (e.ligneValide || e.finDonnees)
                break;
            if (k == 0 && !e.uniteTrouvee)
                for (int j = 0; j < std::min(colonnes, e.nbreColonnes); ++j)
                    e.unites[static_cast<std::size_t>(j)] = UniteLigneUnites(e.liste.texte(j).trimmed());
        }
        // Each column goes into its quantity in the quantity's unit, or the file is not merged.
        for (int j = 0; j < colonnes; ++j) {
            const int g = e.colonneGrandeur[static_cast<std::size_t>(j)];
            const QString& nom = e.noms[static_cast<std::size_t>(j)];
            TconversionFusion& c = conversions[static_cast<std::size_t>(j)];
            c = ConversionFusion(nom.isEmpty() ? QStringLiteral("column %1").arg(j + 1) : nom,
                                 e.unites[static_cast<std::size_t>(j)], tabGrandeurs[g]->nom,
                                 *tabGrandeurs[g], false);
            if (!c.possible) {
                AfficheErreur(c.refus, 0);
                erreurFichier.clear();
                return;
            }
        }
    } else {
        LitChampsCSV(e);
    }
    e.colonnesTexte.reset();
    e.aSupprimer.clear();
    if (!AjoutePage())
        return;
    // Rows whose decimal comma is also the separator are read in pairs, as in a new document.
    if (e.separateur == u',' && colonnesEntete > 0 && e.nbreColonnes >= 2 * colonnesEntete)
        ChargeLignesVirgule(e, colonnesEntete);
    else
        ChargeLignes(e);
    Tpage& page = *tabPages[pageCourante];
    for (int j = 0; j < maxColonnesCSV; ++j) {
        const TconversionFusion& c = conversions[static_cast<std::size_t>(j)];
        const int g = e.colonneGrandeur[static_cast<std::size_t>(j)];
        if (c.Identite() || g == grandeurInconnue)
            continue;
        TVecteur& v = page.ValeurVar[g];
        for (int r = 0; r < page.nmes() && static_cast<std::size_t>(r) < v.size(); ++r)
            v[static_cast<std::size_t>(r)] = c.Convertit(v[static_cast<std::size_t>(r)]);
    }
    e.resultat = page.nmes() > 0;
}

// A first column "Date" of a new document becomes t in days from the first row, with a text
// column "Date" that shows each day.
void AppliqueColonneDate()
{
    if (NbreGrandeurs == 0 || tabGrandeurs[0]->nom != QLatin1String("Date"))
        return;
    Tgrandeur* t = tabGrandeurs[0];
    // Another column may be named "t" already.
    t->nom.clear();
    t->nom = NomGrandeurLue(QStringLiteral("t"));
    t->AffecteNomUnite(QStringLiteral("jour"));
    t->FormatU = fDefaut;
    const int d = CreeGrandeurCSV(QStringLiteral("Date"), QString(), QString());
    if (d == grandeurInconnue)
        return;
    tabGrandeurs[d]->fonct->genreC = g_texte;
    MajListesGrandeurs();
    Tpage& page = *tabPages[pageCourante];
    TVecteur& v = page.ValeurVar[0];
    const double t0 = page.nmes() > 0 ? v[0] : NaN;
    const QLocale c = QLocale::c();
    for (int i = 0; i < page.nmes(); ++i) {
        const double x = v[static_cast<std::size_t>(i)];
        const QDateTime jour = JoursVersDateHeure(x);
        page.setTexteVar(d, i,
                         jour.isValid() ? c.toString(jour.date(), QStringLiteral("dd MMM yyyy")) : QString());
        v[static_cast<std::size_t>(i)] = x - t0;
    }
}

// An import that fails leaves the document as it found it: the pages and quantities it added
// go.
void Annule(const EtatImportCSV& e)
{
    for (int p = NbrePages; p > e.pagesAvant && p >= 1; --p)
        SupprimePage(p, false);
    for (int g = NbreGrandeurs - 1; g >= e.grandeursAvant; --g)
        RetireGrandeur(static_cast<TcodeGrandeur>(g));
    if (pageCourante > NbrePages)
        pageCourante = NbrePages;
    if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante])
        tabPages[pageCourante]->AffecteVariableP(false);
}

// The line with the lines after it that a quoted field holding line breaks takes, when a quote
// closes it within a hundred lines. The reading position stays where it was.
QString AvecSuiteGuillemets(EtatImportCSV& e, const QString& ligne)
{
    TguillemetsCSV quotes{QChar()};
    if (!quotes.avance(ligne))
        return ligne;
    const qsizetype position = e.fichier.position();
    QString jointe = ligne;
    bool ouvert = true;
    for (int k = 0; k < 100 && ouvert && !e.fichier.fin(); ++k) {
        const QStringView suite = e.fichier.litLigne();
        jointe += u'\n';
        jointe += suite;
        ouvert = quotes.avance(QStringView(jointe).last(suite.size() + 1));
    }
    e.fichier.revientA(position);
    return ouvert ? ligne : jointe;
}

int ChampsEntreBlancs(QStringView ligne)
{
    int n = 0;
    for ([[maybe_unused]] const QStringView champ : ligne.tokenize(u' ', Qt::SkipEmptyParts))
        ++n;
    return n;
}

// A number written with its thousands grouped by blanks ("1 234 567,5"): a field of its own.
bool MilliersGroupes(QStringView champ)
{
    static const QRegularExpression groupes(QStringLiteral("^[+-]?\\d{1,3}( \\d{3})+([.,]\\d*)?$"));
    return groupes.match(champ.trimmed()).hasMatch();
}

// A line without ";", "," or TAB that names the columns of rows written with blanks between
// their values, and a decimal comma perhaps ("x y" over "15,887 24,651"): the names line and
// the rows from debutLignes on split into as many fields at the blanks, every field of the rows
// a number, and no row holds a number with grouped thousands, which blanks must not cut. The
// reading position stays where it was.
bool NomsEtLignesEntreBlancs(EtatImportCSV& e, const QString& noms, qsizetype debutLignes)
{
    const int n = ChampsEntreBlancs(noms);
    if (n < 2 || noms.startsWith(u'#') || IsLigneNombres(noms) || ContientSeparateur(noms))
        return false;
    const qsizetype position = e.fichier.position();
    e.fichier.revientA(debutLignes);
    int lignes = 0;
    bool accord = true;
    for (int k = 0; k < 20 && accord && !e.fichier.fin(); ++k) {
        const QString ligne = e.fichier.litLigne().trimmed().toString();
        if (ligne.isEmpty() || !IsLigneNombres(ligne))
            break;
        accord = ChampsEntreBlancs(ligne) == n && !ligne.contains(u'"') && !ligne.contains(u'\t');
        for (const QStringView champ : QStringView(ligne).tokenize(u' ', Qt::SkipEmptyParts))
            accord = accord && !std::isnan(ChampVersReel(champ));
        const QChar separateur = ligne.contains(u';') ? QChar(u';') : QChar(u',');
        for (const QStringView champ : QStringView(ligne).tokenize(separateur))
            accord = accord && !MilliersGroupes(champ);
        ++lignes;
    }
    e.fichier.revientA(position);
    return accord && lignes > 0;
}

// The generic table: from the first line with a separator, after the title and "#" lines. A
// names line whose first field runs over several lines is the table's first line. A names line
// without separator whose count of words is that of the values of the rows below it, cut at
// their blanks, is the first line of a table separated by blanks.
void ImporteTable(EtatImportCSV& e)
{
    int nlignes = 0;
    QString precedente;
    qsizetype debutLigne = 0;
    QString logique = AvecSuiteGuillemets(e, e.ligne);
    ChoisitSeparateurCSV(e, logique);
    while (!ContientSeparateur(logique) && !e.fichier.fin()) {
        ++nlignes;
        precedente = e.ligne;
        debutLigne = e.fichier.position();
        e.ligne = e.fichier.litLigne().toString();
        if (NomsEtLignesEntreBlancs(e, precedente, debutLigne)) {
            e.separateur = u' ';
            --nlignes;
            e.ligne = precedente;
            logique = precedente;
            break;
        }
        logique = AvecSuiteGuillemets(e, e.ligne);
        ChoisitSeparateurCSV(e, logique);
    }
    if (e.separateur != u' ' && !ContientSeparateur(logique)) {
        // No line has a separator: one column, from the first line.
        e.uneColonne = true;
        nlignes = 0;
        e.fichier.reouvre();
        e.ligne = e.fichier.litLigne().toString();
    }
    while (e.ligne.startsWith(u'#') && !e.fichier.fin()) {
        ++nlignes;
        e.ligne = e.fichier.litLigne().toString();
    }
    QString sansGuillemets = e.ligne;
    sansGuillemets.remove(u'"');
    e.entetesNoms = !IsLigneNombres(sansGuillemets);

    for (int k = 0; k < 4 && !e.fichier.fin(); ++k) {
        if (LitLigneSansNul(e).contains(QLatin1String("UviLine"))) {
            ImporteUviLine(e);
            return;
        }
    }

    e.fichier.reouvre();
    e.finDonnees = false;
    e.nbreColonnes = 0;
    e.commentaire.clear();
    for (int i = 0; i < nlignes; ++i) {
        const QStringView l = e.fichier.litLigne();
        if (l.startsWith(u'#'))
            e.commentaire += l.sliced(1);
        else if (i == 0)
            e.commentaire = l.toString();
    }
    if (e.nouveau)
        ChargeTableNouvelle(e);
    else
        ChargeTablePage(e);
    if (!e.resultat)
        return;
    if (e.nouveau) {
        AppliqueColonneDate();
        tabPages[pageCourante]->CommentaireP = e.commentaire;
    }
    tabPages[pageCourante]->AffecteVariableP(false);
}

// One message for all the reading left out or could not read; none when it read everything.
void DitCeQuiEstLaisse(const EtatImportCSV& e)
{
    int illisibles = 0;
    for (std::size_t j = 0; j < e.illisibles.size(); ++j)
        illisibles += e.colonnesLues.test(j) ? e.illisibles[j] : 0;
    QStringList dits;
    if (e.lignesCourtes > 0)
        dits << QStringLiteral(
                    "%1 line(s) of the file hold fewer fields than its header: their missing values are "
                    "left empty.")
                    .arg(e.lignesCourtes);
    if (e.lignesLaissees > 0)
        dits << QStringLiteral(
                    "%1 line(s) inside the table were skipped: comments, words, or rows missing most "
                    "of their values.")
                    .arg(e.lignesLaissees);
    if (illisibles > 0)
        dits << QStringLiteral("%1 value(s) could not be read as numbers: they are left missing.")
                    .arg(illisibles);
    if (e.lignesAuDela > 0)
        dits << QStringLiteral("%1 line(s) past the %2 rows a page holds were left out.")
                    .arg(e.lignesAuDela)
                    .arg(NbreLignesMax);
    if (e.colonnesLaissees > 0)
        dits << QStringLiteral(
                    "%1 column(s) of the file were left out: a document holds at most 100 quantities.")
                    .arg(e.colonnesLaissees);
    QStringList sansNom;
    for (int j = 0; j < e.colonnePleine; ++j) {
        if (!e.colonnesPerdues.test(static_cast<std::size_t>(j)))
            continue;
        const QString titre = e.titres[static_cast<std::size_t>(j)].trimmed();
        sansNom << (titre.isEmpty() ? QStringLiteral("column %1").arg(j + 1)
                                    : QStringLiteral("column %1 \"%2\"").arg(j + 1).arg(titre));
    }
    if (!sansNom.isEmpty())
        dits << QStringLiteral(
                    "Column(s) that the header names no quantity for were left out with their values: %1.")
                    .arg(sansNom.join(QStringLiteral(", ")));
    if (!e.colonnesDeMots.isEmpty())
        dits << QStringLiteral("Column(s) of which no value could be read as a number were left out: %1.")
                    .arg(QStringList(e.colonnesDeMots.rbegin(), e.colonnesDeMots.rend()).join(QStringLiteral(", ")));
    if (!e.renommees.isEmpty())
        dits << QStringLiteral("Column(s) whose title gives no name of their own were named otherwise: %1.")
                    .arg(e.renommees.join(QStringLiteral(", ")));
    if (!e.parPosition.isEmpty())
        dits << QStringLiteral(
                    "Column(s) whose title names no variable of the document were merged by their place: %1.")
                    .arg(e.parPosition.join(QStringLiteral(", ")));
    if (!dits.isEmpty())
        AfficheMessage(dits.join(u'\n'));
}

// The first two lines of a run export: line 1 labels the columns by run, a run over several
// columns, and line 2 names them, with no value among the names.
bool LignesExportPasco(const QString& ligne1, const QString& ligne2)
{
    QChar separateur = u'\t';
    if (ligne1.contains(u';'))
        separateur = u';';
    else if (ligne1.contains(u','))
        separateur = u',';
    const QStringList essais = ligne1.split(separateur);
    const QStringList titres = ligne2.split(separateur);
    if (essais.size() < 2 || titres.size() < 2)
        return false;
    QSet<QString> etiquettes;
    int remplis = 0;
    // Run labels may be numbers; the names of line 2 never are.
    for (const QString& champ : titres) {
        const QString texte = champ.trimmed().remove(u'"');
        if (texte.isEmpty())
            continue;
        bool nombre = false;
        QString(texte).replace(u',', u'.').toDouble(&nombre);
        if (nombre)
            return false;
    }
    for (const QString& champ : essais) {
        const QString texte = champ.trimmed();
        if (texte.isEmpty())
            continue;
        ++remplis;
        etiquettes.insert(texte);
    }
    return remplis >= 2 && etiquettes.size() < remplis;
}

void Reconnait(EtatImportCSV& e)
{
    e.fichier.reouvre();
    const QString ligne1 = e.fichier.litLigne().toString();
    const QString ligne2 = e.fichier.litLigne().toString();
    e.fichier.reouvre();
    e.ligne = e.fichier.litLigne().toString();
    ChoisitSeparateurCSV(e, e.ligne);
    // The run export the caller chose is read as one only when its lines are one: any other file
    // is read by what it holds.
    if (e.isPasco && !LignesExportPasco(ligne1, ligne2))
        e.isPasco = false;
    if (!e.isPasco) {
        static const QStringList motsEssais{QStringLiteral("Set"),
                                            QStringLiteral("Calibrate"),
                                            QStringLiteral("Run #"),
                                            QStringLiteral("Monitor Run"),
                                            QStringLiteral("Ex\u00C3\u00A9cuter"),
                                            QStringLiteral("Ex\u00E9cuter")};
        for (const QString& mot : motsEssais)
            if (CompteOccurrences(ligne1, mot) > 5)
                e.isPasco = true;
    }
    if (e.isPasco)
        ImportePasco(e);
    else if (ligne1.contains(QLatin1String("Record Length")))
        ImporteOscilloRecord(e);
    else if (ligne1.contains(QLatin1String("IR Camera")))
        ImporteCameraIR(e);
    else if (ligne1.contains(QLatin1String("Memory Length")))
        ImporteOscilloMemoire(e);
    else if (ligne1.contains(QLatin1String("DESCRIPTION")) && ligne2.contains(QLatin1String("MANUFACTURE")))
        ImporteOscilloDescription(e);
    else if (ligne1.contains(QLatin1String("SOMMAIRE")) && ligne2.contains(QLatin1String("BUTER")) &&
             ligne2.contains(QLatin1String("ARR")))
        ImporteConductimetre(e);
    else
        ImporteTable(e);
}

} // namespace

int CreeGrandeurCSV(const QString& nom, const QString& unite, const QString& sens)
{
    const int avant = NbreGrandeurs;
    const int g = AjouteGrandeurLue(nom, Variable, true);
    if (g == grandeurInconnue)
        return grandeurInconnue;
    if (g >= avant) {
        tabGrandeurs[g]->AffecteNomUnite(unite);
        if (!sens.isEmpty())
            tabGrandeurs[g]->fonct->expression = sens;
    }
    return g;
}

bool AssureLigne(Tpage& page, int r)
{
    if (r < 0 || r >= NbreLignesMax)
        return false;
    if (static_cast<std::size_t>(r) < TailleColonnes(page))
        return true;
    const int n = page.nmes();
    page.EcritNmes(r + 1);
    page.EcritNmes(n);
    return static_cast<std::size_t>(r) < TailleColonnes(page);
}

int VariableExp(int k)
{
    return k >= 0 && k < NbreVariabExp ? indexVariabExp[static_cast<std::size_t>(k)] : grandeurInconnue;
}

void SupprimeGrandeursCSV(EtatImportCSV& e)
{
    for (const QString& nom : std::as_const(e.aSupprimer)) {
        const int g = IndexGrandeur(nom);
        if (g >= e.grandeursAvant && g < NbreGrandeurs)
            SupprimeGrandeur(static_cast<TcodeGrandeur>(g));
    }
    e.aSupprimer.clear();
}

bool EstExportPasco(const QString& NomFichier)
{
    TfichierCSV fichier;
    try {
        fichier.ouvre(NomFichier);
    } catch (const std::exception&) {
        return false;
    }
    const QString ligne1 = fichier.litLigne().toString();
    const QString ligne2 = fichier.litLigne().toString();
    return LignesExportPasco(ligne1, ligne2);
}

bool ImporteFichierCSV(const QString& NomFichier, bool nouveau, bool isPasco, const TformatsDate& formats)
{
    EtatImportCSV e;
    e.nomFichier = NomFichier;
    e.nouveau = nouveau;
    e.isPasco = isPasco;
    e.formatsDate = formats;
    e.grandeursAvant = NbreGrandeurs;
    e.pagesAvant = NbrePages;
    erreurFichier = texteDonneesIncorrectes;
    modeAcquisition = acqFichier;
    e.fichier.ouvre(NomFichier);
    try {
        Reconnait(e);
    } catch (const std::exception&) {
        erreurFichier = texteErreurLecture;
        e.resultat = false;
    }
    if (!e.resultat && !nouveau)
        Annule(e);
    if (e.resultat)
        DitCeQuiEstLaisse(e);
    return e.resultat;
}
