/*
 * Turns the lines of a text table into a new document or into one more page of the open document.
 * Each reader tries the oscilloscope listing before other layouts; a new document then goes
 * through the other dialects, the general header and last a bare table of numbers. All steps share
 * the cursor ligne, which each leaves on the first line it did not take, and the tables
 * DecodeVariab and DecodeConst, which send a column to its quantity. The columns must therefore be
 * prepared and named before a row is read, and a page must exist to receive the rows. A new
 * document keeps what was read before an error, while an add that ends without rows is undone from
 * a snapshot.
 */
#include "io/texte_echange.h"

#include "io/fusion_unites.h"

#include "io/tw3_fenetres.h"
#include "io/tw3_lecture_interne.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_recalcul.h"
#include "model/nom_lu.h"
#include "model/notification.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_texte.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

namespace {

// A column named with this prefix holds the uncertainties of the quantity whose name follows:
// "sigma_U" goes with "U". It gets no quantity of its own as long as that one can be found.
const QString prefixeIncertitude = QStringLiteral("sigma_");

// The fields of a units line, one per column. A blank-separated table may keep the comma as its
// separator character when its rows hold decimal points: its units are still separated by
// blanks, or by semicolons where its names were (a pointing table saved without its title line).
QStringList ChampsLigneUnites(const QString& s, TformatSepare avecTab, QChar separateurCSV)
{
    // A split at the separator keeps the empty fields, so field k is still column k when a column
    // has no unit.
    if (avecTab != sBlanc)
        return s.split(separateurCSV);
    if (s.contains(u';'))
        return s.split(u';');
    // Runs of blanks count as one separator and those at the ends are dropped: "  s   V " gives
    // the two fields "s" and "V".
    return s.simplified().split(u' ', Qt::SkipEmptyParts);
}

// A user quantity of that kind.
Tgrandeur* GrandeurDeGenre(int index, TgenreGrandeur genre)
{
    // Callers pass whatever the column tables hold, including the marks for a column without a
    // quantity or an unknown name. An index out of range, or a quantity of another kind, gives
    // null, and they then pass the column over.
    if (index < 0 || index >= NbreGrandeurs)
        return nullptr;
    Tgrandeur* g = tabGrandeurs[index];
    return g && g->genreG == genre ? g : nullptr;
}

// The unit of a units line: a field in parentheses loses them; "°" and "rad" choose the unit of
// angles.
void DonneUnite(Tgrandeur& g, QString unite)
{
    // "(m/s)" becomes "m/s". A bare "()" becomes empty and leaves the quantity's unit as it was.
    if (unite.size() >= 2 && unite.startsWith(u'(') && unite.endsWith(u')'))
        unite = unite.mid(1, unite.size() - 2);
    if (unite.isEmpty())
        return;
    g.AffecteNomUnite(unite);
    // The choice holds for the whole document, not for this quantity alone. The comparison is
    // exact, so "rad/s" changes nothing here.
    if (unite == QStringLiteral("\u00B0"))
        angleEnDegre = true;
    else if (unite == QLatin1String("rad"))
        angleEnDegre = false;
}

// The path of this very program, which its own acquisition windows write first in their texts.
bool EstCeProgramme(const QString& ligne)
{
    // The path of the program can only be asked for once the application object exists; without
    // one, no line is taken for this program. Comparing QFileInfo objects compares locations on
    // disk, not the spelling of the two paths.
    return QCoreApplication::instance() != nullptr &&
           QFileInfo(ligne) == QFileInfo(QCoreApplication::applicationFilePath());
}

// AssocieColonnes gives columns by position to such quantities only; a variable of another origin,
// such as a calculated one, must not receive the values of a column.
bool EstExperimentale(int index)
{
    const Tgrandeur* g = GrandeurDeGenre(index, Variable);
    return g && g->fonct && g->fonct->genreC == g_experimentale;
}

} // namespace

// Tells a program path from a title or a row. A line with a tab belongs to the table. A name
// ending in ".exe", in either letter case and with something before the dot, is accepted without
// looking at the disk; another line must start with "/" and lead to an existing executable file.
// The disk is asked last, and only for lines that look like absolute paths.
bool EstProgrammeAcquisition(const QString& ligne)
{
    if (ligne.contains(u'\t'))
        return false;
    if (ligne.size() > 4 && ligne.right(4).toUpper() == QLatin1String(".EXE"))
        return true;
    if (!ligne.startsWith(u'/'))
        return false;
    const QFileInfo fichier(ligne);
    return fichier.isFile() && fichier.isExecutable();
}

void NoteProgrammeAcquisition(const QString& ligne)
{
    if (EstCeProgramme(ligne))
        return;
    // The path keeps its letter case: this file system tells cases apart, and the program is
    // started again from it.
    programmeAcquisition = ligne;
    // A program already in the list keeps its place; it still becomes the current one through the
    // assignment above.
    if (listeAcquisition.IndexOf(programmeAcquisition) >= 0)
        return;
    // Entries go from the last allowed place until one place is free, so the list holds at most
    // its maximum after the addition.
    while (listeAcquisition.Count() >= nbreMaxProgrammesAcquisition)
        listeAcquisition.Delete(nbreMaxProgrammesAcquisition - 1);
    listeAcquisition.Add(programmeAcquisition);
}

// The answer is to cancel, whatever the two lists of names hold. LitDonneesAjout asks when the
// number of columns differs from what the document expects, and on this answer it returns before
// any quantity or page is made.
int TechangeTexte::ChoisitAjoutPage(const QStringList&, const QStringList&)
{
    return resultatAnnule;
}

QString TechangeTexte::Ligne(int i) const
{
    return i >= 0 && i < donnees.size() ? donnees[i] : QString();
}

// The view hands out its memo as a whole, so a line is added by reading all of them, appending one
// and writing all back. The method is const because it changes the view and not this object.
void TechangeTexte::AjouteMemo(const QString& s) const
{
    TvueDocument& vue = VueDocument();
    QStringList memo = vue.LignesMemo();
    memo << s;
    vue.FixeLignesMemo(memo);
}

// Sets the column tables to what holds when no names line says otherwise. For an added page,
// column j goes to the j-th experimental variable of the document; for a new document it goes to
// quantity j, a mapping that CreeVariablesAnonymes relies on since it leaves the table as it is.
// Columns 101 to 127 start without a quantity.
void TechangeTexte::PrepareColonnes(bool ajout)
{
    for (int j = 0; j < 128; ++j) {
        if (j <= 100) {
            DecodeVariab[j] = ajout ? indexVariabExp[j] : j;
            DecodeConst[j] = indexConstExp[j];
        } else {
            DecodeVariab[j] = colonneSansGrandeur;
            DecodeConst[j] = colonneSansGrandeur;
        }
        isPrecVariab[j] = false;
        isPrecConst[j] = false;
    }
    NbrePrecVariab = 0;
    NbrePrecConst = 0;
}

// Reads rows of variables until LitLigneValeurs refuses one or the text ends. The refused line
// stays under the cursor, where the readers of constants and sections take over; nbre is the
// number of columns expected, uncertainty columns included.
void TechangeTexte::LitLignes(int nbre)
{
    while (ligne < donnees.size() && LitLigneValeurs(false, donnees[ligne], nbre))
        ++ligne;
}

// ---- New document

bool TechangeTexte::LitDonneesNouveau()
{
    TsablierDocument sablier;
    DebutLecture();
    // The destructor calls FinLecture on every way out, early returns and exceptions included, so
    // that each DebutLecture has its end.
    struct Fin {
        TechangeTexte& echange;
        ~Fin() { echange.FinLecture(); }
    } fin{*this};
    sansTri = triDonnees;
    ResetConfig();
    PrepareColonnes(false);
    nbreColonnesTexte = 0;
    cellulesIllisibles = 0;
    lignesNonRangees = 0;
    ChoisitSeparateur();
    colHeure = colDate = colDateHeure = colonneSansGrandeur;
    ligne = 0;
    erreurFichier.clear();
    // A document without a page cannot be made.
    auto PageImpossible = [] {
        erreurFichier = texteDonneesIncorrectes;
        return false;
    };
    try {
        if (TestVellman()) {
            if (!AjoutePage())
                return PageImpossible();
            // The order of these three matters: ChargeVellman takes its columns from the
            // experimental variables in turn and applies the time step to the first, then the
            // steps of the two channels to the second and third.
            for (const auto& [nom, unite] : {std::pair{QStringLiteral("t"), QStringLiteral("s")},
                                             std::pair{QStringLiteral("V1"), QStringLiteral("V")},
                                             std::pair{QStringLiteral("V2"), QStringLiteral("V")}}) {
                if (Tgrandeur* g = GrandeurDeGenre(AjouteGrandeurExp(nom, Variable), Variable))
                    g->AffecteNomUnite(unite);
            }
            pageCourante = 1;
            ChargeVellman();
            return true;
        }
        const bool vernier = TestVernier();
        // The pointing table is not tried once the Vernier test has succeeded, since both tests
        // create the variables as they read the names.
        const bool pointages = !vernier && TestPointages();
        if (vernier || pointages) {
            if (!AjoutePage())
                return PageImpossible();
            LitLignes(NbreVariab);
            if (pointages)
                tabPages[pageCourante]->CommentaireP = Ligne(0);
            return true;
        }
        QString commentaire;
        const int debut = ligne;
        if (LitEntete(commentaire)) {
            if (!AjoutePage())
                return PageImpossible();
            FinEntete(commentaire);
            return true;
        }
        // The header gave no quantity, so the cursor goes back to where the header reading began.
        // A text such as "0 1.2" followed by "1 2.4" has no names and is read from its first row
        // with made-up ones.
        ligne = debut;
        if (CreeVariablesAnonymes()) {
            if (!AjoutePage())
                return PageImpossible();
            pageCourante = 1;
            LitLignes(NbreVariab + NbrePrecVariab);
            return true;
        }
    } catch (const std::bad_alloc&) {
        // What was read before the error is kept when there is a page to show. The result can thus
        // be true with erreurFichier set, and a caller has to look at both.
        erreurFichier = texteErreurLecture;
        return NbrePages >= 1;
    } catch (const EErreur&) {
        erreurFichier = texteErreurLecture;
        return NbrePages >= 1;
    }
    erreurFichier = texteDonneesIncorrectes;
    return false;
}

bool TechangeTexte::LitEntete(QString& commentaire)
{
    // Counts the header lines that describe columns: 1 holds the names, 2 the units, 3 the
    // meanings, and later ones are passed over. Titles, program paths and empty lines do not
    // count. With tabs, the lines "Essai", "t U", "s V", "0 1" give a comment, the names, the
    // units, and then the loop stops on the row.
    int n = 0;
    while (ligne < donnees.size()) {
        const QString& s = donnees[ligne];
        // After the names, a row that holds words too is a row, not units nor meanings.
        if (IsLigneNombres(s) || (n >= 1 && EstLigneDonnees(s)))
            break;
        if (s.contains(QLatin1String("Pointages")) && separateurCSV == u';') {
            AjouteCommentaire(s);
            // Each title is added to the document's comments, but the page keeps only the last
            // one, which LitDonneesNouveau passes to FinEntete.
            commentaire = s;
        } else if (!s.contains(u'\t') && avecTab == sTab) {
            if (EstProgrammeAcquisition(s)) {
                NoteProgrammeAcquisition(s);
            } else {
                AjouteCommentaire(s);
                commentaire = s;
            }
        } else if (!s.contains(u'\t') && LigneVide(s)) {
            // An empty line between header lines.
        } else if (EstProgrammeAcquisition(s)) {
            NoteProgrammeAcquisition(s);
        } else {
            ++n;
            if (n == 1) {
                if (NbreVariab == 0) {
                    // A weather station heads its columns with two lines; the first leaves empty
                    // the fields that the second line names alone. Seen before the names are
                    // made, since every column then gets one.
                    QStringList premiers, unites;
                    DecoupeNoms(s, premiers, unites, false);
                    // Empty fields at the end are only the line's last tabs.
                    qsizetype fin = premiers.size();
                    while (fin > 0 && premiers[fin - 1].isEmpty())
                        --fin;
                    // The test looks for an empty field before the last filled one. Fields "A",
                    // empty, "B", empty are cut to "A", empty, "B" and announce a second line of
                    // names; "A", "B", empty are cut to "A", "B" and do not.
                    const bool meteo = avecTab == sTab && premiers.first(fin).contains(QString());
                    // The rows below are looked at before the names are made, because a column of
                    // words must get no quantity at all.
                    LitNoms(s, Variable, ColonnesTexte(ligne + 1));
                    // Setting n back to 0 makes the next header line count as the first again. As
                    // variables now exist, that line goes to LitNomsMeteo, which completes the
                    // names instead of creating them.
                    for (int k = 0; k < NbreVariab; ++k)
                        if (tabGrandeurs[indexVariab[k]]->nom.isEmpty())
                            n = 0;
                    if (meteo) {
                        nomsEntete = premiers;
                        n = 0;
                    }
                } else {
                    LitNomsMeteo(s);
                }
            } else if (n == 2) {
                LitUnites(s, false);
            } else if (n == 3) {
                LitSignifications(s, false);
            }
        }
        ++ligne;
    }
    return NbreGrandeurs > 0;
}

// Finds the columns that hold words in some row and a number in none. The cells "a" and "b" make a
// column of words; "a" and "3" do not, and empty cells decide nothing. A single number is enough
// to keep the column as a quantity. In a blank-separated table no column is set aside.
std::bitset<nbreMaxValeursLigne> TechangeTexte::ColonnesTexte(int debut) const
{
    std::bitset<nbreMaxValeursLigne> texte, nombre;
    if (avecTab == sBlanc)
        return texte;
    int i = debut;
    // The units and meanings may still lie between the names and the rows, and their words must
    // not count as cells.
    while (i < donnees.size() && !EstLigneDonnees(donnees[i]))
        ++i;
    for (; i < donnees.size(); ++i) {
        const QString& s = donnees[i];
        // The first block of rows ends here. Going further would mix in the constants and the "&"
        // sections, whose columns are others.
        if (LigneVide(s) || s.startsWith(u'&') || !EstLigneDonnees(s))
            break;
        const QStringList champs = ChampsLigne(s);
        for (int j = 0; j < champs.size() && j < nbreMaxValeursLigne; ++j) {
            if (EstChampNombre(champs[j]))
                nombre.set(static_cast<std::size_t>(j));
            else if (!champs[j].trimmed().isEmpty())
                texte.set(static_cast<std::size_t>(j));
        }
    }
    return texte & ~nombre;
}

// Creates one quantity per column and fills the column table, the uncertainty marks and their
// count. For "t U sigma_U" in an empty document, the columns go to quantities 0, 1 and 1, the
// third is marked as an uncertainty and the count is 1. The lists of names and units are read at
// the same index, so DecoupeNoms must return them with equal lengths.
void TechangeTexte::LitNoms(const QString& s, TgenreGrandeur genre,
                            const std::bitset<nbreMaxValeursLigne>& texte)
{
    QStringList noms, unites;
    DecoupeNoms(s, noms, unites, true);
    const bool constantes = genre == Constante;
    // LitNomsMeteo joins these words with those of the second heading line, column by column.
    // Constants must not overwrite them.
    if (!constantes)
        nomsEntete = noms;
    auto& decode = constantes ? DecodeConst : DecodeVariab;
    auto& precision = constantes ? isPrecConst : isPrecVariab;
    int& nbrePrec = constantes ? NbrePrecConst : NbrePrecVariab;
    if (!constantes)
        nbreColonnesTexte = 0;
    for (int j = 0; j < noms.size(); ++j) {
        if (texte.test(static_cast<std::size_t>(j))) {
            // A column of words: no quantity, its cells passed over.
            decode[j] = colonneSansGrandeur;
            precision[j] = false;
            ++nbreColonnesTexte;
            continue;
        }
        QString nom = noms[j];
        int index = colonneSansGrandeur;
        bool incertitude = false;
        // The quantity must already exist and be of the same kind, so the uncertainty column comes
        // after its quantity. Otherwise the column becomes a quantity of its own under its full
        // name.
        if (nom.startsWith(prefixeIncertitude)) {
            const int cible = IndexNom(nom.mid(prefixeIncertitude.size()));
            if (GrandeurDeGenre(cible, genre)) {
                index = cible;
                incertitude = true;
            }
        }
        if (!incertitude) {
            // Two quantities cannot share a name: the columns "U" and "U" give "U" and "U1", the
            // number being the column's position from 0.
            if (IndexNom(nom) != grandeurInconnue)
                nom += QString::number(j);
            index = AjouteGrandeurLue(nom, genre);
        }
        decode[j] = index;
        precision[j] = incertitude;
        // The readers of rows add this count to the number of quantities to know how many columns
        // a row has.
        if (incertitude)
            ++nbrePrec;
        // An uncertainty column without a unit leaves its quantity's unit alone.
        if (Tgrandeur* g = GrandeurDeGenre(index, genre))
            if (!unites[j].isEmpty())
                g->AffecteNomUnite(unites[j]);
    }
}

void TechangeTexte::LitUnites(const QString& s, bool constantes)
{
    // Such a line holds no units. LitEntete has counted it all the same, so the header line after
    // it is read as the meanings.
    if (s.startsWith(QLatin1String("dt=0")))
        return;
    // The units follow the columns, so that an uncertainty column does not shift them onto the
    // quantities after it.
    LitChampsUnites(ChampsLigneUnites(s, avecTab, separateurCSV), constantes);
}

void TechangeTexte::LitChampsUnites(const QStringList& champs, bool constantes)
{
    const auto& decode = constantes ? DecodeConst : DecodeVariab;
    const TgenreGrandeur genre = constantes ? Constante : Variable;
    // 128 is the extent of the column tables that PrepareColonnes fills; fields beyond it have no
    // column.
    for (int k = 0; k < champs.size() && k < 128; ++k)
        if (Tgrandeur* g = GrandeurDeGenre(decode[k], genre))
            DonneUnite(*g, champs[k].trimmed());
}

void TechangeTexte::LitSignifications(const QString& s, bool constantes)
{
    const QStringList champs = s.split(u'\t');
    const auto& decode = constantes ? DecodeConst : DecodeVariab;
    const auto& precision = constantes ? isPrecConst : isPrecVariab;
    const TgenreGrandeur genre = constantes ? Constante : Variable;
    for (int k = 0; k < champs.size() && k < 128; ++k) {
        const QString& champ = champs[k];
        Tgrandeur* g = GrandeurDeGenre(decode[k], genre);
        // An uncertainty column shares the quantity of its main column, so its text would replace
        // the meaning already given to that quantity.
        if (champ.isEmpty() || !g || precision[k])
            continue;
        // The leading apostrophe marks a meaning, as in "'U=voltage". A memo line without it is a
        // calculation, like the "t=" line of FinEntete.
        AjouteMemo(QStringLiteral("'") + g->nom + u'=' + champ);
        g->fonct->expression = champ;
    }
}

void TechangeTexte::FinEntete(const QString& commentaire)
{
    Tpage& page = *tabPages[pageCourante];
    page.CommentaireP = commentaire;
    pageCourante = 1;
    // A row is as wide as all its columns together, those without a quantity too: "t U sigma_U"
    // and a column of words make 2 + 1 + 1 = 4.
    LitLignes(NbreVariab + NbrePrecVariab + nbreColonnesTexte);

    // The date and the hour stand in two columns and no column holds both. Their sum becomes the
    // time "t", written into the memo as a calculation, and the graph is set to use it as
    // abscissa.
    if (colHeure != colonneSansGrandeur && colDate != colonneSansGrandeur &&
        colDateHeure == colonneSansGrandeur) {
        AjouteMemo(QStringLiteral("t=") + tabGrandeurs[colDate]->nom + u'+' + tabGrandeurs[colHeure]->nom);
        AjouteMemo(QStringLiteral("'t=date and time"));
        TreglagesGrapheTexte& graphe = VueDocument().GrapheVariab();
        // This index runs on from curve to curve, so each takes the next variable that is neither
        // the date nor the hour. With Date, Heure, T and P, curve 1 shows T and curve 2 shows P; a
        // further curve gets only its abscissa.
        int suivante = 0;
        for (int c = 1; c <= TreglagesGrapheTexte::nbreCourbes; ++c) {
            TcourbeTexte& courbe = graphe.coordonnee[c];
            courbe.nomX = QStringLiteral("t");
            while (suivante < NbreGrandeurs && (suivante == colDate || suivante == colHeure ||
                                                tabGrandeurs[suivante]->genreG != Variable))
                ++suivante;
            if (suivante < NbreGrandeurs)
                courbe.nomY = tabGrandeurs[suivante++]->nom;
        }
        graphe.monde[0].Graduation = gLin;
        graphe.monde[0].zeroInclus = false;
        graphe.configCharge = true;
    }

    if (ligne < donnees.size() - 2 && LitConstantesNouveau() && ligne < donnees.size() &&
        IsLigneNombres(donnees[ligne])) {
        LitLigneValeurs(true, donnees[ligne], NbreConst + NbrePrecConst);
        ++ligne;
    }
    // LitSection must have moved the cursor itself when it returns true, or this loop would not
    // end. A line it does not take is passed over.
    while (ligne < donnees.size())
        if (!LitSection(false))
            ++ligne;
}

// Reads the names, the units and, if present, the meanings of the constants, and leaves the cursor
// on the values for FinEntete. It returns false at the end of the text, before a "&" section, or
// when the names line created no quantity; in that last case the line has been consumed.
bool TechangeTexte::LitConstantesNouveau()
{
    const int avant = NbreGrandeurs;
    while (ligne < donnees.size() && LigneVide(donnees[ligne]))
        ++ligne;
    if (ligne >= donnees.size() || donnees[ligne].startsWith(u'&'))
        return false;
    LitNoms(donnees[ligne], Constante);
    ++ligne;
    if (NbreGrandeurs == avant)
        return false;
    // The line after the names is taken as the units without a test. Only the meanings are
    // optional, told from the values by not being a line of numbers.
    if (ligne < donnees.size()) {
        LitUnites(donnees[ligne], true);
        ++ligne;
    }
    if (ligne < donnees.size() && !IsLigneNombres(donnees[ligne])) {
        LitSignifications(donnees[ligne], true);
        ++ligne;
    }
    return true;
}

// Counts the numbers of the first line that is not empty and makes that many variables, var1, var2
// and so on. The cursor stays on this line, which is already a row to read. It returns false, with
// no variable made, when the line holds anything but numbers and separators.
bool TechangeTexte::CreeVariablesAnonymes()
{
    while (ligne < donnees.size() && LigneVide(donnees[ligne]))
        ++ligne;
    if (ligne >= donnees.size())
        return false;
    const QString& s = donnees[ligne];
    // The separator is chosen again from this line alone: the tab if there is one, otherwise
    // blanks.
    avecTab = s.contains(u'\t') ? sTab : sBlanc;
    separateurCSV = avecTab == sTab ? QChar(u'\t') : QChar(u' ');
    if (!IsLigneNombres(s))
        return false;
    static const QString prefixesSI = QStringLiteral("EGMPTYZafkmnpyz\u00B5");
    int nombre = 0;
    bool dansNombre = false;
    // Each run of number characters counts once, and a prefix letter belongs to the run only just
    // after a digit. "1.5 2k;3" gives the runs "1.5", "2k" and "3", hence three variables, while
    // "k2" is refused.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const bool chiffreAvant = i > 0 && s[i - 1].isDigit();
        const bool caractereNombre =
            QStringLiteral("+,-./0123456789:Ee").contains(c) || (chiffreAvant && prefixesSI.contains(c));
        if (caractereNombre) {
            if (!dansNombre)
                ++nombre;
            dansNombre = true;
        } else if (c == u'\t' || c == u' ' || c == u';') {
            dansNombre = false;
        } else {
            return false;
        }
    }
    for (int k = 1; k <= nombre && k <= nbreMaxNomsLigne; ++k)
        AjouteGrandeurExp(QStringLiteral("var") + QString::number(k), Variable);
    if (nombre >= 1)
        AffecteNoms();
    return nombre >= 1;
}

// ---- Added page

TechangeTexte::TetatAvantAjout TechangeTexte::EtatAvantAjout()
{
    // The number of quantities is enough to find the new ones again, since they are placed after
    // the existing ones. Units and meanings are copied because reading a header can overwrite
    // them.
    TetatAvantAjout etat;
    etat.grandeurs = NbreGrandeurs;
    etat.memo = VueDocument().LignesMemo();
    etat.angleEnDegre = angleEnDegre;
    etat.programmeAcquisition = programmeAcquisition;
    for (int g = 0; g < NbreGrandeurs; ++g)
        etat.unites << tabGrandeurs[g]->nomUnite();
    for (int g = 0; g < NbreGrandeurs; ++g)
        etat.sens << tabGrandeurs[g]->fonct->expression;
    return etat;
}

void TechangeTexte::RetablitAvantAjout(const TetatAvantAjout& etat)
{
    // The quantities the text made go first, from the last down, so that removing one does not
    // move those still to remove. The remaining indices then match the saved lists again.
    for (int g = NbreGrandeurs - 1; g >= etat.grandeurs; --g)
        RetireGrandeur(static_cast<TcodeGrandeur>(g));
    for (int g = 0; g < std::min<int>(NbreGrandeurs, static_cast<int>(etat.unites.size())); ++g) {
        Tgrandeur& q = *tabGrandeurs[g];
        // Only a unit that changed is assigned again.
        if (q.nomUnite() != etat.unites[g])
            q.AffecteNomUnite(etat.unites[g]);
        q.fonct->expression = etat.sens[g];
    }
    if (VueDocument().LignesMemo() != etat.memo)
        VueDocument().FixeLignesMemo(etat.memo);
    angleEnDegre = etat.angleEnDegre;
    programmeAcquisition = etat.programmeAcquisition;
    if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante])
        tabPages[pageCourante]->AffecteVariableP(false);
}

int TechangeTexte::LitDonneesAjout()
{
    TsablierDocument sablier;
    DebutLecture();
    struct Fin {
        TechangeTexte& echange;
        ~Fin() { echange.FinLecture(); }
    } fin{*this};
    int resultat = resultatAnnule;
    PrepareColonnes(true);
    cellulesIllisibles = 0;
    lignesNonRangees = 0;
    ligne = 0;
    ChoisitSeparateur();
    erreurFichier.clear();
    const int pageAvant = pageCourante;
    bool pageAjoutee = false;
    // What the text may change besides its page: an add that ends without a page takes it all
    // back, so that the document is as it was.
    const TetatAvantAjout avant = EtatAvantAjout();
    // The columns that go into a quantity of the document written in another unit.
    std::vector<std::pair<int, TconversionFusion>> conversions;
    try {
        if (TestVellman()) {
            if (!AjoutePage())
                return resultatAnnule;
            // Set before the rows are read: if reading raises, FinAjout then knows that there is a
            // page to keep or to delete.
            pageAjoutee = true;
            ChargeVellman();
            return FinAjout(pageAvant, avant, true);
        }
        QString commentaire;
        if (avecTab == sTab) {
            // In a table with tabs, the lines before the first tab are titles, joined into the
            // page's comment, or the path of the acquisition program. The path of this very
            // program is left out of both.
            while (ligne < donnees.size() && !donnees[ligne].contains(u'\t')) {
                const QString& s = donnees[ligne];
                if (!EstProgrammeAcquisition(s))
                    commentaire += s;
                else if (!EstCeProgramme(s))
                    programmeAcquisition = s;
                ++ligne;
            }
        }
        NbreVariabAlire = NbreVariabExp + NbreVariabTexte;
        int ligneNoms = -1;
        // The names are on the first line of more than two characters before the first row of
        // numbers. Without one, ligneNoms stays at -1 and the columns keep the order of the
        // document's variables.
        for (int i = ligne; i < donnees.size() && !IsLigneNombres(donnees[i]); ++i) {
            if (donnees[i].size() > 2) {
                ligneNoms = i;
                break;
            }
        }
        // A text without a row of numbers adds nothing: said before any question on its columns.
        if (std::none_of(donnees.cbegin(), donnees.cend(),
                         [](const QString& s) { return IsLigneNombres(s); })) {
            RetablitAvantAjout(avant);
            erreurFichier = texteAucuneLigne;
            return resultatAnnule;
        }
        if (ligneNoms >= 0) {
            QStringList noms, unites;
            DecoupeNoms(donnees[ligneNoms], noms, unites, false);
            // When the names follow the document's order, the mapping set by PrepareColonnes is
            // already right. Names in another order, or unknown ones, go through AssocieColonnes,
            // which also tells the uncertainty columns apart so that they are not counted as
            // quantities.
            bool egaux = true;
            for (int j = 0; j < noms.size() && j < NbreVariabExp; ++j)
                if (noms[j] != tabGrandeurs[indexVariabExp[j]]->nom)
                    egaux = false;
            int nbreColonnes = static_cast<int>(noms.size());
            std::array<bool, nbreMaxNomsLigne> creees{};
            if (!egaux) {
                AssocieColonnes(noms);
                nbreColonnes = static_cast<int>(noms.size()) - NbrePrecVariab;
            }
            resultat = resultatAjoutPage;
            if (nbreColonnes != NbreVariabAlire) {
                QStringList grandeurs, colonnes;
                for (int k = 0; k < NbreVariabExp; ++k)
                    grandeurs << tabGrandeurs[indexVariabExp[k]]->nom;
                for (int k = 0; k < NbreVariabTexte; ++k)
                    grandeurs << tabGrandeurs[indexVariabTexte[k]]->nom;
                for (int j = 0; j < noms.size(); ++j)
                    if (!isPrecVariab[j])
                        colonnes << noms[j];
                resultat = ChoisitAjoutPage(grandeurs, colonnes);
            }
            if (resultat != resultatAjoutPage)
                return resultat;
            // Quantities are created only here, once the differing number of columns has been
            // accepted.
            if (nbreColonnes > NbreVariabAlire) {
                // The uncertainty columns of the text's own columns come once those have their
                // quantity.
                std::vector<int> ordre;
                for (int j = 0; j < noms.size(); ++j)
                    if (!IncertitudeDUneColonne(noms, j))
                        ordre.push_back(j);
                for (int j = 0; j < noms.size(); ++j)
                    if (IncertitudeDUneColonne(noms, j))
                        ordre.push_back(j);
                for (const int j : ordre) {
                    // AssocieColonnes or the default mapping has already given this column its
                    // quantity.
                    if (DecodeVariab[j] != colonneSansGrandeur)
                        continue;
                    const QString& nom = noms[j];
                    if (nom.startsWith(prefixeIncertitude)) {
                        int cible = IndexNom(nom.mid(prefixeIncertitude.size()));
                        // A column may have gone by position to a quantity with another name: if
                        // "X" was given to "U", no quantity is called "X", and "sigma_X" finds "U"
                        // only through the column.
                        if (cible == grandeurInconnue)
                            cible = GrandeurDeLaColonne(noms, nom.mid(prefixeIncertitude.size()));
                        if (GrandeurDeGenre(cible, Variable)) {
                            DecodeVariab[j] = cible;
                            isPrecVariab[j] = true;
                            ++NbrePrecVariab;
                            continue;
                        }
                    }
                    const int avant = NbreGrandeurs;
                    DecodeVariab[j] = AjouteGrandeurLue(nom, Variable, true);
                    // Only a count that grew proves that a quantity was made. The units line
                    // treats such a quantity differently from one the document already had.
                    if (NbreGrandeurs > avant)
                        creees[static_cast<std::size_t>(j)] = true;
                    if (Tgrandeur* g = GrandeurDeGenre(DecodeVariab[j], Variable))
                        if (!unites[j].isEmpty() && g->nomUnite().isEmpty())
                            g->AffecteNomUnite(unites[j]);
                }
                // The quantities just created widen the rows, so the number of columns to read is
                // taken again.
                NbreVariabAlire = NbreVariabExp + NbreVariabTexte;
            }
            for (int j = 0; j < NbreVariabExp && j < 128; ++j)
                if (DecodeVariab[j] == colonneSansGrandeur)
                    DecodeVariab[j] = indexVariabExp[j];
            ligne = ligneNoms + 1;
            // The units line gives the quantities this page made their units, column by column,
            // so that an uncertainty column shifts none of them. The quantities the document had
            // take the column in their own unit, or the page is refused.
            if (ligne < donnees.size() && !IsLigneNombres(donnees[ligne])) {
                const QStringList champs = ChampsLigneUnites(donnees[ligne], avecTab, separateurCSV);
                for (int j = 0; j < champs.size() && j < noms.size(); ++j) {
                    Tgrandeur* g = isPrecVariab[j] ? nullptr : GrandeurDeGenre(DecodeVariab[j], Variable);
                    if (!g)
                        continue;
                    // A quantity made from this text takes the text's unit as it is, since it has
                    // no earlier values to agree with.
                    if (creees[static_cast<std::size_t>(j)]) {
                        DonneUnite(*g, champs[j].trimmed());
                        continue;
                    }
                    QString unite = champs[j].trimmed();
                    if (unite.size() >= 2 && unite.startsWith(u'(') && unite.endsWith(u')'))
                        unite = unite.mid(1, unite.size() - 2);
                    const TconversionFusion c = ConversionFusion(noms[j], unite, g->nom, *g, false);
                    if (!c.possible) {
                        // New quantities may already exist at this point, so the document is put
                        // back before the refusal is reported.
                        RetablitAvantAjout(avant);
                        erreurFichier = c.refus;
                        return resultatAnnule;
                    }
                    // The values do not exist yet: the conversion is kept and applied once the
                    // rows have been read. One that changes nothing is left out.
                    if (!c.Identite())
                        conversions.emplace_back(g->indexG, c);
                }
            }
        }
        while (ligne < donnees.size() && !IsLigneNombres(donnees[ligne]))
            ++ligne;
        if (ligne >= donnees.size()) {
            // The loop over the titles passes every line without a tab, so a row made of a single
            // number may lie before the cursor. The search starts again from the top.
            ligne = 0;
            while (ligne < donnees.size() && !IsLigneNombres(donnees[ligne]))
                ++ligne;
            if (ligne >= donnees.size()) {
                // Names and no row: nothing to add, and nothing the names made stays.
                RetablitAvantAjout(avant);
                erreurFichier = texteAucuneLigne;
                return resultatAnnule;
            }
        }
        if (!AjoutePage())
            return resultatAnnule;
        pageAjoutee = true;
        tabPages[pageCourante]->CommentaireP = commentaire;
        LitLignesAjout();
        Tpage& page = *tabPages[pageCourante];
        // The values take the whole conversion, the uncertainties only the absolute value of its
        // factor, so that they keep a positive sign: a factor of 0.001 turns 5 into 0.005, and one
        // of -2 turns 3 into 6. A page may have no uncertainties for the quantity, hence the tests
        // on their length.
        for (const auto& [index, c] : conversions) {
            TVecteur& v = page.ValeurVar[index];
            TcolonneDifferee& u = page.IncertVar[index];
            for (int r = 0; r < page.nmes() && static_cast<std::size_t>(r) < v.size(); ++r) {
                v[static_cast<std::size_t>(r)] = c.Convertit(v[static_cast<std::size_t>(r)]);
                if (!u.empty() && static_cast<std::size_t>(r) < u.size())
                    u.Ecrit(static_cast<std::size_t>(r), std::fabs(c.facteur) * u.Lit(r));
            }
        }
    } catch (const std::bad_alloc&) {
        erreurFichier = texteErreurLecture;
    } catch (const EErreur&) {
        erreurFichier = texteErreurLecture;
    }
    return FinAjout(pageAvant, avant, pageAjoutee);
}

// Joins both counts in one message and says nothing when they are zero. The counts are reset at
// the start of each read, so this must be called before the next one.
void TechangeTexte::DitCeQuiEstLaisse() const
{
    QStringList dits;
    if (lignesNonRangees > 0)
        dits << QStringLiteral("%1 line(s) of the table were not kept: their first value is not a number.")
                    .arg(lignesNonRangees);
    if (cellulesIllisibles > 0)
        dits << QStringLiteral("%1 value(s) could not be read as numbers: they are left missing.")
                    .arg(cellulesIllisibles);
    if (!dits.isEmpty())
        AfficheMessage(dits.join(u'\n'));
}

// A missing value is stored as NaN, so the document holds a number as soon as one constant or one
// variable value is not NaN. A document without a page gives true.
bool TechangeTexte::SansAucunNombre()
{
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage* page = tabPages[p].get();
        if (!page)
            continue;
        for (int g = 0; g < NbreGrandeurs; ++g) {
            if (tabGrandeurs[g]->genreG == Constante && !std::isnan(page->ValeurConst[g]))
                return false;
            if (tabGrandeurs[g]->genreG != Variable)
                continue;
            const TVecteur& v = page->ValeurVar[g];
            // The column and the page each have their own length; only the rows present in both
            // are looked at.
            const auto n = std::min<std::size_t>(v.size(), static_cast<std::size_t>(page->nmes()));
            for (std::size_t r = 0; r < n; ++r)
                if (!std::isnan(v[r]))
                    return false;
        }
    }
    return true;
}

// An added page with rows is recalculated and announced; one without rows goes again, and with
// it all the text changed.
int TechangeTexte::FinAjout(int pageAvant, const TetatAvantAjout& avant, bool pageAjoutee)
{
    if (!pageAjoutee || pageCourante < 1 || pageCourante > NbrePages) {
        RetablitAvantAjout(avant);
        return resultatAnnule;
    }
    Tpage& page = *tabPages[pageCourante];
    // The page is deleted first and the former one made current again, because RetablitAvantAjout
    // also acts on the current page. An error noted during the reading is kept, being more precise
    // than the message that there was no row.
    if (page.nmes() == 0) {
        SupprimePage(pageCourante, false);
        if (pageAvant >= 1 && pageAvant <= NbrePages)
            pageCourante = pageAvant;
        RetablitAvantAjout(avant);
        if (erreurFichier.isEmpty())
            erreurFichier = texteAucuneLigne;
        return resultatAnnule;
    }
    RecalculP(page);
    // The add is over before the others are told of it, and the page has been recalculated by
    // then.
    ajoutEnCours = false;
    EnvoieMaj(MajAjoutPage);
    modifDonnees = true;
    return resultatAjoutPage;
}

bool TechangeTexte::IncertitudeDUneColonne(const QStringList& noms, int j) const
{
    const QString& nom = noms[j];
    // True for "sigma_X" when X is a column of this text and not yet a quantity. The answer
    // changes as soon as X has its quantity, so the callers work out the whole order of the
    // columns before they create or assign one.
    return nom.startsWith(prefixeIncertitude) &&
           IndexNom(nom.mid(prefixeIncertitude.size())) == grandeurInconnue &&
           noms.contains(nom.mid(prefixeIncertitude.size()));
}

int TechangeTexte::GrandeurDeLaColonne(const QStringList& noms, const QString& nom) const
{
    // An uncertainty column is passed over: it points to the quantity of another column and does
    // not stand for one itself.
    for (int k = 0; k < noms.size() && k < 128; ++k)
        if (noms[k] == nom && !isPrecVariab[k] && GrandeurDeGenre(DecodeVariab[k], Variable))
            return DecodeVariab[k];
    return grandeurInconnue;
}

// Gives each column a quantity of the document in three ways: by name, then as the uncertainty of
// a known quantity, then by position, to the first experimental quantity still free. With t and U
// in the document, the columns "temps" and "U" go to t and U: "U" by its name, "temps" because t
// is left. A column that finds nothing stays without a quantity, and LitDonneesAjout may create
// one.
void TechangeTexte::AssocieColonnes(const QStringList& noms)
{
    NbreVariabAlire = NbreVariabExp + NbreVariabTexte;
    // The default mapping has to go first, or a quantity would look taken by a column that merely
    // stands at its position. The entries beyond 100 are already without a quantity.
    for (int j = 0; j <= 100; ++j)
        DecodeVariab[j] = colonneSansGrandeur;
    const int nbreNoms = std::min(static_cast<int>(noms.size()), 128);
    int nbreColonnes = 0;
    for (int j = 0; j < nbreNoms; ++j) {
        const int index = IndexNom(noms[j]);
        if (index != grandeurInconnue) {
            DecodeVariab[j] = index;
            ++nbreColonnes;
        } else if (!noms[j].startsWith(prefixeIncertitude)) {
            ++nbreColonnes;
        }
    }
    auto cible = [&](int candidat) {
        for (int k = 0; k < nbreColonnes && k < nbreNoms; ++k)
            if (DecodeVariab[k] == candidat)
                return true;
        return false;
    };
    // The uncertainty columns of the text's own columns come last, once those have their quantity.
    std::vector<int> ordre;
    for (int j = 0; j < nbreNoms; ++j)
        if (!IncertitudeDUneColonne(noms, j))
            ordre.push_back(j);
    for (int j = 0; j < nbreNoms; ++j)
        if (IncertitudeDUneColonne(noms, j))
            ordre.push_back(j);
    for (const int j : ordre) {
        if (IndexNom(noms[j]) != grandeurInconnue)
            continue;
        if (noms[j].startsWith(prefixeIncertitude)) {
            int index = IndexNom(noms[j].mid(prefixeIncertitude.size()));
            if (index == grandeurInconnue)
                index = GrandeurDeLaColonne(noms, noms[j].mid(prefixeIncertitude.size()));
            if (GrandeurDeGenre(index, Variable)) {
                DecodeVariab[j] = index;
                isPrecVariab[j] = true;
                ++NbrePrecVariab;
                continue;
            }
        }
        // The search moves on while the candidate is already the target of a column, and stops
        // past the last quantity when none is free.
        int candidat = 0;
        while (cible(candidat)) {
            ++candidat;
            while (candidat < NbreGrandeurs && !EstExperimentale(candidat))
                ++candidat;
            if (candidat >= NbreGrandeurs)
                break;
        }
        // Quantity 0 is the starting point and has not been tested for its origin, so the test is
        // made here for it too.
        if (candidat < NbreGrandeurs && !cible(candidat) && EstExperimentale(candidat))
            DecodeVariab[j] = candidat;
    }
}

void TechangeTexte::LitLignesAjout()
{
    LitLignes(NbreVariabAlire + NbrePrecVariab);
    LitConstantesAjout();
    while (ligne < donnees.size()) {
        const QString& s = donnees[ligne];
        // Only a line of at least two characters starting with "&" can open a section. When
        // LitSection takes it, it has moved the cursor itself; any other line is passed over.
        if (!(s.size() >= 2 && s.startsWith(u'&') && LitSection(true)))
            ++ligne;
    }
    if (pageCourante >= 1 && pageCourante <= NbrePages)
        tabPages[pageCourante]->ModifiedP = true;
}

void TechangeTexte::LitConstantesAjout()
{
    while (ligne < donnees.size() && LigneVide(donnees[ligne]))
        ++ligne;
    // The lines of constants may stop after any of them. This test comes before each one, so that
    // the end of the text or a "&" section is not read as units, meanings or values.
    auto reste = [this] { return ligne < donnees.size() && !donnees[ligne].startsWith(u'&'); };
    if (!reste())
        return;
    QStringList noms, unites;
    DecoupeNoms(donnees[ligne], noms, unites, true);
    const int nbreColonnes = std::min(static_cast<int>(noms.size()), 128);
    // The first columns, as many as the document has experimental constants, are found by name,
    // and those after them are created. With two constants in the document, "g m L" looks up g and
    // m and creates L. A name not found among the first ones leaves its column without a constant.
    const int parNom = std::min(NbreConstExp, nbreColonnes);
    for (int j = 0; j < nbreColonnes; ++j) {
        if (j < parNom) {
            DecodeConst[j] = IndexNom(noms[j]);
        } else {
            DecodeConst[j] = AjouteGrandeurLue(noms[j], Constante, true);
            if (Tgrandeur* g = GrandeurDeGenre(DecodeConst[j], Constante))
                if (!unites[j].isEmpty())
                    g->AffecteNomUnite(unites[j]);
        }
    }
    ++ligne;
    if (!reste())
        return;
    const QStringList champsUnites = donnees[ligne].split(separateurCSV);
    for (int k = 0; k < champsUnites.size() && k < nbreColonnes; ++k) {
        const QString& unite = champsUnites[k];
        Tgrandeur* g = GrandeurDeGenre(DecodeConst[k], Constante);
        if (unite.isEmpty() || !g)
            continue;
        g->AffecteNomUnite(unite);
        if (unite.contains(QStringLiteral("\u00B0")))
            angleEnDegre = true;
        else if (unite.contains(QLatin1String("rad")))
            angleEnDegre = false;
    }
    ++ligne;
    // The meanings are optional, as for a new document: a line of numbers here is already the
    // values.
    if (reste() && !IsLigneNombres(donnees[ligne])) {
        const QStringList champs = donnees[ligne].split(separateurCSV);
        for (int k = 0; k < champs.size() && k < nbreColonnes; ++k) {
            Tgrandeur* g = GrandeurDeGenre(DecodeConst[k], Constante);
            if (champs[k].isEmpty() || !g)
                continue;
            AjouteMemo(QStringLiteral("'") + g->nom + u'=' + champs[k]);
            g->fonct->expression = champs[k];
        }
        ++ligne;
    }
    if (reste()) {
        LitLigneValeurs(true, donnees[ligne], NbreConstExp);
        ++ligne;
    }
}
