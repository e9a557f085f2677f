/*
 * Writes chosen variables of the document's pages as a tab-separated or CSV table, and formats the
 * numbers itself. EcritFichierTableur settles columns, pages and separators before it opens
 * anything, then builds each row straight in the buffer of TecritureTableur. That buffer goes to a
 * QSaveFile in large pieces, and only the commit made by Termine puts the result under the
 * requested name. An exception on the way therefore leaves any former file in place.
 */
#include "io/texte_export.h"

#include "model/compile_document.h"
#include "util/erreurs.h"
#include "util/tavutil_nombres.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

const QString texteErreurEcriture = QStringLiteral("File write error");

// Copies without the terminating null and gives the position after the last character, so that
// calls can be chained.
char* Copie(char* p, const char* texte)
{
    const std::size_t n = std::strlen(texte);
    std::memcpy(p, texte, n);
    return p + n;
}

// The buffer is written out in pieces of about this size.
constexpr std::size_t taillePaquet = 1 << 20;

// Callers ask Place for room, write through the pointer, then hand the end position to Avance,
// which alone makes the characters count. The pointer holds only until the next Place or
// PeutVider, since either may empty the buffer and Place may also reallocate it.
class TecritureTableur {
public:
    explicit TecritureTableur(const QString& nom) : fichier_(nom)
    {
        if (!fichier_.open(QIODevice::WriteOnly))
            throw EInOutError(texteErreurEcriture);
        // The margin past taillePaquet lets a row begun just under the threshold usually fit
        // without an early flush in Place.
        tampon_.resize(taillePaquet + 4096);
    }
    // Room for `n` more characters.
    char* Place(std::size_t n)
    {
        if (fin_ + n > tampon_.size()) {
            Vide();
            // After the flush fin_ is 0, so only a request larger than the whole buffer makes it
            // grow.
            if (n > tampon_.size())
                tampon_.resize(n);
        }
        return tampon_.data() + fin_;
    }
    void Avance(char* p) { fin_ = static_cast<std::size_t>(p - tampon_.data()); }
    void AjouteTexte(const QByteArray& texte)
    {
        char* p = Place(static_cast<std::size_t>(texte.size()));
        std::memcpy(p, texte.constData(), static_cast<std::size_t>(texte.size()));
        Avance(p + texte.size());
    }
    void PeutVider()
    {
        if (fin_ >= taillePaquet)
            Vide();
    }
    void Termine()
    {
        Vide();
        if (!fichier_.commit())
            throw EInOutError(texteErreurEcriture);
    }

private:
    void Vide()
    {
        if (fin_ > 0 &&
            fichier_.write(tampon_.data(), static_cast<qint64>(fin_)) != static_cast<qint64>(fin_)) {
            fichier_.cancelWriting();
            throw EInOutError(texteErreurEcriture);
        }
        fin_ = 0;
    }

    QSaveFile fichier_;
    std::vector<char> tampon_;
    std::size_t fin_ = 0;
};

// A text of a text column as one field: in CSV, between double quotes (doubled inside) when it
// holds the separator, a quote or a line break; in tab-separated text, tabs and line breaks
// become blanks, as that text has no quoting.
QByteArray ChampTexte(const QString& texte, char separateur, bool csv)
{
    QByteArray champ = texte.toUtf8();
    if (!csv) {
        for (char& c : champ)
            if (c == '\t' || c == '\r' || c == '\n')
                c = ' ';
        return champ;
    }
    // With ';' as separator, a;b becomes "a;b", and a"b becomes "a""b"; a field with none of these
    // characters stays bare.
    if (champ.contains(separateur) || champ.contains('"') || champ.contains('\n') || champ.contains('\r'))
        champ = '"' + champ.replace('"', "\"\"") + '"';
    return champ;
}

} // namespace

bool EstNomCSV(const QString& nom)
{
    return QFileInfo(nom).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

std::vector<TvariableExport> VariablesExportables()
{
    // The index stored with each line is the tabGrandeurs slot, the same numbering that
    // TexportTableur::variables expects.
    std::vector<TvariableExport> variables;
    for (int k = 0; k < NbreVariab; ++k) {
        const Tgrandeur& g = *tabGrandeurs[indexVariab[k]];
        variables.push_back({indexVariab[k], g.nom + QStringLiteral(" : ") + g.fonct->expression});
    }
    return variables;
}

char* EcritReelTableur(char* p, double x, char separateurDecimal)
{
    if (std::isnan(x))
        return Copie(p, "NAN");
    if (std::isinf(x))
        return Copie(p, x > 0 ? "INF" : "-INF");
    // Negative zero also ends here, so it is written without a sign.
    if (x == 0) {
        *p = '0';
        return p + 1;
    }
    constexpr int precision = 15;
    // d.dddddddddddddde±x: the digits rounded to 15, then the power of ten of the first.
    char s[40];
    // One digit, the point and 14 decimals put the 'e' at s[16]; the fixed offsets below rely on
    // this layout.
    const auto r = std::to_chars(s, s + sizeof s, std::fabs(x), std::chars_format::scientific, precision - 1);
    char chiffres[precision];
    chiffres[0] = s[0];
    std::memcpy(chiffres + 1, s + 2, precision - 1);
    int nbre = precision;
    // Trailing zeros are dropped but one digit is kept: 1500 leaves the digits 15 with exponent 3.
    while (nbre > 1 && chiffres[nbre - 1] == '0')
        --nbre;
    const char* e = s + 2 + (precision - 1) + 1; // past the 'e'
    int exposant = 0;
    // from_chars accepts a minus sign but no plus sign, so the plus is stepped over.
    std::from_chars(*e == '+' ? e + 1 : e, r.ptr, exposant);
    if (x < 0)
        *p++ = '-';
    if (exposant >= -5 && exposant < precision) {
        // For 1234.5 the digits are 12345 and the exponent 3: four digits go before the separator
        // and 5 after it. For 1500 the digits run out and zeros fill the units and tens.
        if (exposant >= 0) {
            for (int i = 0; i <= exposant; ++i)
                *p++ = i < nbre ? chiffres[i] : '0';
            if (nbre > exposant + 1) {
                *p++ = separateurDecimal;
                for (int i = exposant + 1; i < nbre; ++i)
                    *p++ = chiffres[i];
            }
        } else {
            *p++ = '0';
            *p++ = separateurDecimal;
            // For 0.00012 the exponent is -4, which gives three zeros after the separator, then
            // 12.
            for (int i = 0; i < -exposant - 1; ++i)
                *p++ = '0';
            for (int i = 0; i < nbre; ++i)
                *p++ = chiffres[i];
        }
        return p;
    }
    *p++ = chiffres[0];
    if (nbre > 1) {
        *p++ = separateurDecimal;
        for (int i = 1; i < nbre; ++i)
            *p++ = chiffres[i];
    }
    *p++ = 'E';
    if (exposant < 0)
        *p++ = '-';
    return std::to_chars(p, p + 8, std::abs(exposant)).ptr;
}

void EcritFichierTableur(const QString& nom, const TexportTableur& choix)
{
    // These early returns come before the file is opened, so an existing file is not touched.
    if (choix.variables.empty() || pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return;
    std::vector<int> indexColonnes;
    // Slots out of range or not holding a Variable are skipped silently; a slot given twice gives
    // two columns.
    for (const int index : choix.variables)
        if (index >= 0 && index < NbreGrandeurs && tabGrandeurs[index]->genreG == Variable)
            indexColonnes.push_back(index);
    if (indexColonnes.empty())
        return;
    // Every page is written, one after the other, a first column telling each row's page; a
    // document of one page is written as its page alone.
    std::vector<int> pages;
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p])
            pages.push_back(p);
    const bool colonnePage = pages.size() > 1;
    // A decimal comma would clash with a comma between fields, hence the semicolon. Tab-separated
    // text always takes the point, because this is false without csv.
    const bool pointVirgule = choix.csv && !choix.vraiCSV && separateurDecimal() != u'.';
    const char separateur = !choix.csv ? '\t' : (pointVirgule ? ';' : ',');
    const char decimal = pointVirgule ? static_cast<char>(separateurDecimal().toLatin1()) : '.';
    const char* finLigne = choix.csv ? "\n" : "\r\n";

    TecritureTableur ecriture(nom);
    if (!choix.valeursSeules) {
        QStringList noms, unites;
        if (colonnePage) {
            noms << QStringLiteral("Page");
            // The empty unit keeps the units line aligned with the names line.
            unites << QString();
        }
        for (const int index : indexColonnes) {
            noms << tabGrandeurs[index]->nom;
            unites << tabGrandeurs[index]->nomUnite();
        }
        const QString sep(QLatin1Char{separateur});
        ecriture.AjouteTexte((noms.join(sep) + QLatin1String(finLigne)).toUtf8());
        ecriture.AjouteTexte((unites.join(sep) + QLatin1String(finLigne)).toUtf8());
    }
    const double NaN = std::nan("");
    // Room for the longest line of numbers: each value, its separator and the end of the line.
    const std::size_t tailleLigne = (indexColonnes.size() + 1) * 26 + 2;
    std::vector<const TVecteur*> colonnes(indexColonnes.size());
    // A text column writes the texts the table shows, not the numbers behind them.
    std::vector<bool> texte(indexColonnes.size());
    for (std::size_t c = 0; c < indexColonnes.size(); ++c)
        texte[c] = tabGrandeurs[indexColonnes[c]]->fonct->genreC == g_texte;
    const bool avecTextes = std::find(texte.begin(), texte.end(), true) != texte.end();
    std::vector<QByteArray> textes(indexColonnes.size());
    for (const int page : colonnePage ? pages : std::vector<int>{pageCourante}) {
        const Tpage& P = *tabPages[page];
        // Each page holds its own values, so the column pointers are taken again for each one.
        for (std::size_t c = 0; c < indexColonnes.size(); ++c)
            colonnes[c] = &P.ValeurVar[static_cast<std::size_t>(indexColonnes[c])];
        const int nmes = P.nmes();
        for (int r = 0; r < nmes; ++r) {
            // Texts have no length limit, so they are prepared and measured first; the whole row
            // is then reserved by a single Place, as a second call could invalidate p.
            std::size_t tailleTextes = 0;
            if (avecTextes)
                for (std::size_t c = 0; c < colonnes.size(); ++c)
                    if (texte[c]) {
                        textes[c] = ChampTexte(P.getTexteVar(indexColonnes[c], r), separateur, choix.csv);
                        tailleTextes += static_cast<std::size_t>(textes[c].size());
                    }
            char* p = ecriture.Place(tailleLigne + tailleTextes);
            const auto rang = static_cast<std::size_t>(r);
            if (colonnePage) {
                p = std::to_chars(p, p + 12, page).ptr;
                *p++ = separateur;
            }
            for (std::size_t c = 0; c < colonnes.size(); ++c) {
                // The page number has already written its own separator, so the first variable
                // adds none.
                if (c > 0)
                    *p++ = separateur;
                if (texte[c]) {
                    std::memcpy(p, textes[c].constData(), static_cast<std::size_t>(textes[c].size()));
                    p += textes[c].size();
                    continue;
                }
                const TVecteur& colonne = *colonnes[c];
                // A column shorter than the page's row count is filled with "NAN", which keeps the
                // rows rectangular.
                p = EcritReelTableur(p, rang < colonne.size() ? colonne[rang] : NaN, decimal);
            }
            p = Copie(p, finLigne);
            ecriture.Avance(p);
            ecriture.PeutVider();
        }
    }
    ecriture.Termine();
}
