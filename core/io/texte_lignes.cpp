#include "io/texte_lignes.h"

#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "util/erreurs.h"
#include "util/nan.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

int colHeure = colonneSansGrandeur;
int colDate = colonneSansGrandeur;
int colDateHeure = colonneSansGrandeur;

namespace {

bool EstDebutNombre(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u',' || c == u'-' || c == u'.' || c == u'E' ||
           c == u'e';
}

bool EstCorpsNombre(QChar c)
{
    return EstDebutNombre(c) || c == u'/' || c == u':';
}

bool EstSeparateur(QChar c)
{
    return c == u'\t' || c == u' ' || c == u',' || c == u';';
}

// A prefix letter that no number character can be: E and e read as exponents.
bool EstPrefixeSI(QChar c)
{
    static const QString prefixes = QStringLiteral("GMPTYZafkmnpyz\u00B5");
    return prefixes.contains(c);
}

// Only number and separator characters, at least one number character.
bool EstLigneNombresSepares(const QString& ligne)
{
    bool nombre = false;
    for (const QChar c : ligne) {
        if (EstCorpsNombre(c))
            nombre = true;
        else if (!EstSeparateur(c))
            return false;
    }
    return nombre;
}

// What ends the name of a blank-separated header: a blank, a comma or semicolon, or the start of
// its unit.
bool FinitMotNom(QChar c)
{
    return c.unicode() <= u' ' || c == u',' || c == u';' || c == u'/' || c == u'(' || c == u'[';
}

void SupprimeBlancs(QString& s)
{
    s.removeIf([](QChar c) { return c.unicode() <= u' '; });
}

// The first "[" and the first "]" become parentheses.
void CrochetsEnParentheses(QString& s)
{
    const qsizetype ouvrant = s.indexOf(u'[');
    if (ouvrant >= 0)
        s[ouvrant] = u'(';
    const qsizetype fermant = s.indexOf(u']');
    if (fermant >= 0)
        s[fermant] = u')';
}

// name(unit) with at least one character of unit; otherwise the whole field is the name.
void SepareNomUnite(const QString& champ, QString& nom, QString& unite)
{
    const qsizetype ouvrant = champ.indexOf(u'(');
    const qsizetype fermant = champ.indexOf(u')');
    if (ouvrant >= 0 && fermant >= ouvrant + 2) {
        nom = champ.left(ouvrant);
        unite = champ.mid(ouvrant + 1, fermant - ouvrant - 1);
    } else {
        nom = champ;
        unite.clear();
    }
}

// The typographic minus sign that word processors and web pages write.
constexpr char16_t signeMoins = u'\u2212';

// A final prefix letter that stands after the number ("2k", "4.7 k"), not the last letter of a
// unit written after it ("50 Hz", "100 Pa", "5 km"), which would make the value a power of ten.
bool PrefixeApresNombre(const QString& champ)
{
    if (champ.isEmpty() || !EstPrefixeSI(champ.back()))
        return false;
    qsizetype i = champ.size() - 2;
    while (i >= 0 && champ[i] == u' ')
        --i;
    return i >= 0 && champ[i] >= u'0' && champ[i] <= u'9';
}

// The field of a row as a number text: the number characters, "/" and ":" stay, the rest goes.
// A date with a time keeps one blank between them, or it could not be read back.
QString NettoieChamp(const QString& champ)
{
    const bool dateEtHeure = champ.contains(u'/') && champ.contains(u':');
    QString propre;
    propre.reserve(champ.size());
    for (const QChar c : champ) {
        if (EstCorpsNombre(c))
            propre += c;
        else if (dateEtHeure && c == u' ' && !propre.isEmpty() && !propre.endsWith(u' '))
            propre += c;
    }
    return propre.trimmed();
}

// In tab mode a final SI prefix becomes its power of ten besides.
QString NettoieChampTab(QString champ)
{
    if (PrefixeApresNombre(champ))
        PrefixeSIVersExposant(champ);
    return NettoieChamp(champ);
}

// The quantity of a slot that a column may write into: a user quantity of that kind.
Tgrandeur* GrandeurColonne(int index, TgenreGrandeur genre)
{
    if (index < 0 || index >= NbreGrandeurs)
        return nullptr;
    Tgrandeur* g = tabGrandeurs[index];
    return g && g->genreG == genre ? g : nullptr;
}

} // namespace

void TtableTexte::ChoisitSeparateur()
{
    avecTab = sBlanc;
    separateurCSV = u'\t';
    if (donnees.size() < 3) {
        // Too short to tell a blank table from one of numbers, save by its commas.
        if (donnees.size() == 2 && !donnees[0].contains(u'\t') && !donnees[1].contains(u'\t'))
            ChoisitVirgulesComptees();
        return;
    }
    for (qsizetype i = 0; i <= 4 && i < donnees.size() && avecTab == sBlanc; ++i) {
        if (donnees[i].contains(u'\t')) {
            avecTab = sTab;
            separateurCSV = u'\t';
        }
    }
    if (avecTab != sBlanc)
        return;
    separateurCSV = u' ';
    for (qsizetype i = 1; i <= 3 && i < donnees.size(); ++i) {
        const QString& ligne = donnees[i];
        if (!EstLigneNombresSepares(ligne))
            continue;
        if (ligne.contains(u';')) {
            separateurCSV = u';';
            if (ligne.contains(u','))
                avecTab = sSemiColon;
        }
        if (ligne.contains(u'.')) {
            separateurCSV = u',';
            if (ligne.contains(u','))
                avecTab = sComma;
        }
        break;
    }
    if (avecTab == sBlanc)
        ChoisitVirgulesComptees();
}

void TtableTexte::ChoisitVirgulesComptees()
{
    // The names line: the first line with a comma that is no numbers line, among the first four;
    // the lines after it (units, meanings, rows) hold as many commas, and one at least is a row.
    qsizetype noms = 0;
    while (noms < donnees.size() && noms <= 3 &&
           (!donnees[noms].contains(u',') || EstLigneNombresSepares(donnees[noms])))
        ++noms;
    if (noms > 3 || noms >= donnees.size())
        return;
    const qsizetype virgules = donnees[noms].count(u',');
    int lignes = 0;
    int rangees = 0;
    for (qsizetype i = noms + 1; i < donnees.size() && lignes < 4; ++i) {
        const QString& ligne = donnees[i];
        if (LigneVide(ligne))
            continue;
        ++lignes;
        if (ligne.contains(u'\t') || ligne.count(u',') != virgules)
            return;
        bool nombre = false;
        for (const QString& champ : ligne.split(u',')) {
            // "0,5 1,2": decimal commas in a blank-separated row.
            if (champ.trimmed().contains(u' ') && EstChampNombre(champ))
                return;
            nombre = nombre || EstChampNombre(champ);
        }
        rangees += nombre ? 1 : 0;
    }
    if (rangees == 0)
        return;
    avecTab = sComma;
    separateurCSV = u',';
}

void TtableTexte::DecoupeNoms(const QString& ligne, QStringList& noms, QStringList& unites,
                              bool nomsGeneres) const
{
    noms.clear();
    unites.clear();
    const qsizetype longueur = ligne.size();
    QString nom, unite;
    auto ajoute = [&] {
        if (nomsGeneres && nom.isEmpty())
            nom = QStringLiteral("x") + QString::number(noms.size());
        noms << nom;
        unites << unite;
    };

    if (avecTab == sBlanc) {
        qsizetype pos = 0;
        while (pos < longueur - 1 && noms.size() < nbreMaxNomsLigne) {
            while (pos < longueur - 1 && !IsLettre(ligne[pos]))
                ++pos;
            const qsizetype debut = pos;
            while (pos < longueur && IsCaractereNom(ligne[pos]))
                ++pos;
            if (pos == debut)
                break;
            // A character the name rules refuse ("heat_flux", an accented letter) does not cut the
            // word into two columns: the word is one column's name, which the quantity's name is
            // made from.
            while (pos < longueur && !FinitMotNom(ligne[pos]))
                ++pos;
            nom = ligne.mid(debut, pos - debut).left(nbreMaxNomsLigne);
            QString reste = ligne.mid(pos);
            if (reste.startsWith(u'/')) {
                // "t/s x/m": the unit after the slash runs to the next blank, and the next name
                // follows; "v/(m/s)" keeps its unit within the parentheses.
                if (reste.size() > 1 && reste[1] != u'(' && reste[1] != u'[') {
                    qsizetype fin = 1;
                    while (fin < reste.size() && reste[fin] > u' ')
                        ++fin;
                    noms << nom;
                    unites << reste.mid(1, fin - 1);
                    pos += fin;
                    continue;
                }
                reste.remove(0, 1);
                ++pos;
            }
            CrochetsEnParentheses(reste);
            const qsizetype ouvrant = reste.indexOf(u'(');
            const qsizetype fermant = reste.indexOf(u')');
            if (ouvrant >= 0 && ouvrant <= 1 && fermant > ouvrant) {
                unite = reste.mid(ouvrant + 1, fermant - ouvrant - 1);
                pos += fermant + 1;
            } else {
                unite.clear();
            }
            noms << nom;
            unites << unite;
        }
        return;
    }

    const QChar separateur = avecTab == sTab ? QChar(u'\t') : separateurCSV;
    qsizetype pos = 0;
    while (pos < longueur && noms.size() < nbreMaxNomsLigne) {
        qsizetype fin = ligne.indexOf(separateur, pos);
        if (fin < 0)
            fin = longueur;
        QString champ = ligne.mid(pos, fin - pos);
        if (avecTab == sTab) {
            const qsizetype in = champ.indexOf(QLatin1String(" in "));
            if (in >= 0) {
                champ[in] = u'(';
                champ.remove(in + 1, 3);
                champ += u')';
            }
        }
        SupprimeBlancs(champ);
        if (avecTab == sTab && champ == QLatin1String("Quibex"))
            champ = QStringLiteral("x");
        CrochetsEnParentheses(champ);
        SepareNomUnite(champ, nom, unite);
        ajoute();
        pos = fin + 1;
    }
    // A names line that ends on an empty name counts one more column.
    if (avecTab == sTab && !noms.isEmpty() && noms.back().isEmpty() && noms.size() < nbreMaxNomsLigne) {
        noms << QString();
        unites << QString();
    }
}

double TtableTexte::ConvertitChamp(const QString& champ, int colonne, bool constantes, bool& dateRatee) const
{
    const bool heure = champ.contains(u':');
    const bool date = champ.contains(u'/');
    if (!heure && !date)
        return TexteVersReel(champ);
    const TnombreFormat format = heure && date ? fDateTime : (heure ? fTime : fDate);
    double valeur = NaN;
    try {
        valeur = TexteVersValeur(champ, format);
    } catch (const EErreur&) {
        dateRatee = true;
        return NaN;
    }
    const int index = colonne < nbreMaxValeursLigne ? (constantes ? DecodeConst : DecodeVariab)[colonne]
                                                    : colonneSansGrandeur;
    if (Tgrandeur* g = GrandeurColonne(index, constantes ? Constante : Variable)) {
        g->FormatU = format;
        if (format == fTime)
            colHeure = index;
        else if (format == fDate)
            colDate = index;
        else if (avecTab == sBlanc)
            colDateHeure = index;
    }
    return valeur;
}

bool TtableTexte::RangeLigne(bool constantes, const double* valeurs, int n) const
{
    if (pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return false;
    Tpage& page = *tabPages[pageCourante];
    if (constantes) {
        for (int j = 0; j < n; ++j) {
            const int index = DecodeConst[j];
            if (!GrandeurColonne(index, Constante))
                continue;
            (isPrecConst[j] ? page.IncertConst : page.ValeurConst)[index] = valeurs[j];
        }
        return true;
    }
    const int ligne = page.nmes();
    page.EcritNmes(ligne + 1);
    if (page.nmes() != ligne + 1)
        return false;
    for (int j = 0; j < n; ++j) {
        const int index = DecodeVariab[j];
        if (!GrandeurColonne(index, Variable))
            continue;
        const auto r = static_cast<std::size_t>(ligne);
        if (isPrecVariab[j]) {
            page.IncertVar[index].Ecrit(r, valeurs[j]);
        } else if (TVecteur& colonne = page.ValeurVar[index]; r < colonne.size()) {
            colonne[r] = valeurs[j];
        }
    }
    return true;
}

bool TtableTexte::LitLigneValeurs(bool constantes, const QString& ligneLue, int Nbre)
{
    // A value written with the typographic minus keeps its sign.
    QString ligne = ligneLue;
    ligne.replace(QChar(signeMoins), QChar(u'-'));
    // A section line ends the rows in every mode: a comma or semicolon table would otherwise take
    // the sections that follow its rows for rows of NaN.
    if (ligne.isEmpty() || ligne.startsWith(u'&'))
        return false;
    std::array<double, nbreMaxValeursLigne> valeurs;
    int n = 0;
    const qsizetype longueur = ligne.size();
    auto garde = [&](double v) {
        // Values past the 128th have no column to go to.
        if (n < nbreMaxValeursLigne)
            valeurs[static_cast<std::size_t>(n)] = v;
        ++n;
    };
    auto compte = [&] { return std::min(n, nbreMaxValeursLigne); };

    if (avecTab == sBlanc) {
        qsizetype pos = 0;
        for (;;) {
            while (pos < longueur - 1 && !EstDebutNombre(ligne[pos]))
                ++pos;
            const qsizetype debut = pos;
            while (pos < longueur && EstCorpsNombre(ligne[pos]))
                ++pos;
            bool dateRatee = false;
            garde(ConvertitChamp(ligne.mid(debut, pos - debut), n, constantes, dateRatee));
            if (pos >= longueur - 1 || (Nbre > 0 && n >= Nbre))
                break;
        }
        try {
            return RangeLigne(constantes, valeurs.data(), compte());
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    const bool modeTab = avecTab == sTab;
    const QChar separateur = modeTab ? QChar(u'\t') : separateurCSV;
    const auto& decode = constantes ? DecodeConst : DecodeVariab;
    auto colonneLue = [&](int j) {
        return j < nbreMaxValeursLigne && GrandeurColonne(decode[j], constantes ? Constante : Variable);
    };
    int illisibles = 0;
    bool ligneRatee = false; // a date or time of the row did not convert
    bool unConverti = false;
    qsizetype pos = 0;
    while (pos < longueur) {
        qsizetype fin = ligne.indexOf(separateur, pos);
        if (fin < 0)
            fin = longueur;
        const QString brut = ligne.mid(pos, fin - pos);
        const QString champ = modeTab ? NettoieChampTab(brut) : NettoieChamp(brut);
        bool dateRatee = false;
        const double v = ConvertitChamp(champ, n, constantes, dateRatee);
        if (std::isnan(v) && colonneLue(n)) {
            const QString texte = brut.trimmed();
            if (!texte.isEmpty() && texte.compare(QLatin1String("NAN"), Qt::CaseInsensitive) != 0)
                ++illisibles;
        }
        garde(v);
        if (dateRatee)
            ligneRatee = true;
        else
            unConverti = true;
        pos = fin + 1;
        // A date that did not convert would push the fields after it out of the row: its NaN
        // makes room for the next field.
        if (ligneRatee && Nbre > 0 && n == Nbre && pos < longueur - 1) {
            for (int j = 0; j < compte(); ++j) {
                if (std::isnan(valeurs[static_cast<std::size_t>(j)])) {
                    for (int k = j; k + 1 < compte(); ++k)
                        valeurs[static_cast<std::size_t>(k)] = valeurs[static_cast<std::size_t>(k) + 1];
                    --n;
                    break;
                }
            }
        }
        if (Nbre > 0 && n >= Nbre)
            break;
    }
    const int nombre = compte();
    // In tab mode a row is kept when its first value is one: the first of a column with a
    // quantity, a column of words taking none.
    int premiere = 0;
    while (premiere + 1 < nombre && !colonneLue(premiere))
        ++premiere;
    const bool range =
        modeTab ? nombre >= 1 && !std::isnan(valeurs[static_cast<std::size_t>(premiere)]) : nombre >= 1;
    if (range)
        cellulesIllisibles += illisibles;
    else if (nombre >= 1 && !constantes)
        ++lignesNonRangees;
    if (range) {
        try {
            RangeLigne(constantes, valeurs.data(), nombre);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return unConverti;
}

QStringList TtableTexte::ChampsLigne(const QString& ligne) const
{
    QStringList champs = ligne.split(avecTab == sTab ? QChar(u'\t') : separateurCSV);
    if (champs.size() > 1 && champs.back().trimmed().isEmpty())
        champs.removeLast();
    return champs;
}

bool TtableTexte::EstChampNombre(const QString& champ)
{
    const QString c = champ.trimmed();
    return IsLigneNombres(c) &&
           std::any_of(c.begin(), c.end(), [](QChar x) { return x >= u'0' && x <= u'9'; });
}

bool TtableTexte::EstLigneDonnees(const QString& ligne) const
{
    if (IsLigneNombres(ligne))
        return true;
    if (avecTab == sBlanc || (avecTab == sTab && !ligne.contains(u'\t')))
        return false;
    const QStringList champs = ChampsLigne(ligne);
    return champs.size() > 1 && std::any_of(champs.begin(), champs.end(), EstChampNombre);
}

bool TtableTexte::LigneVide(const QString& ligne)
{
    for (const QChar c : ligne)
        if (c.unicode() > u' ')
            return false;
    return true;
}

void TtableTexte::AjouteCommentaire(const QString& ligne)
{
    if (ligne.isEmpty())
        return;
    TvueDocument& vue = VueDocument();
    QStringList memo = vue.LignesMemo();
    memo << QStringLiteral("'") + ligne;
    vue.FixeLignesMemo(memo);
}
