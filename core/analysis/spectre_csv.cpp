/*
 * Builds the text of CSV files in memory from borrowed vectors, then writes each file in one go. A
 * curve's range is first cut to what both its vectors hold, so the row loops index without further
 * tests. With separate files each curve writes its own abscissas; in a single file curve 0 sets
 * the rows and the abscissas, and another curve becomes a column only when its abscissas match. An
 * EInOutError during a write turns into a file name in the returned list.
 */
#include "analysis/spectre_csv.h"

#include "util/erreurs.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <algorithm>

namespace {

int Nombre(const TVecteur* v)
{
    return v != nullptr ? static_cast<int>(v->size()) : 0;
}

// The valid range of curve c: within its stored limits and within both vectors.
std::pair<int, int> Etendue(const TcourbeCSV& c)
{
    // A null or empty vector counts 0 points, so fin is at most -1 while the start is at least 0:
    // the loops then write no row.
    const int fin = std::min({c.fin, Nombre(c.X) - 1, Nombre(c.Y) - 1});
    return {std::max(c.debut, 0), fin};
}

bool Ecrit(const QString& nom, const QByteArray& texte)
{
    try {
        EcritFichierEntier(nom, texte);
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}

QByteArray Nombre(double x)
{
    return ReelVersTextePoint(x).toUtf8();
}

// Curve c reads the same frequencies as curve 0 over curve 0's range.
bool MemeAbscisse(const TcourbeCSV& c0, const TcourbeCSV& c, int debut, int fin)
{
    if (c.X == c0.X)
        return true;
    if (Nombre(c.X) <= fin)
        return false;
    // The comparison is exact, without tolerance. When curve 0 has no points at all, nothing is
    // compared and the curve is accepted.
    for (int i = debut; i <= fin; ++i)
        if ((*c.X)[static_cast<std::size_t>(i)] != (*c0.X)[static_cast<std::size_t>(i)])
            return false;
    return true;
}

} // namespace

QString NomFichierCourbe(const QString& nom, int k)
{
    if (k == 0)
        return nom;
    // With k = 2, "spectre.csv" has 11 characters, is cut at 7 and gives "spectre2.csv". A name
    // under four characters gets the number in front.
    const qsizetype position = std::max<qsizetype>(nom.size() - 4, 0);
    return nom.left(position) + QString::number(k) + nom.mid(position);
}

QStringList EcritSpectresCSV(const QString& nom, const QString& nomX, const QString& uniteX,
                             const std::vector<TcourbeCSV>& courbes, bool separes)
{
    QStringList echecs;
    if (courbes.empty())
        return echecs;
    if (separes) {
        for (std::size_t k = 0; k < courbes.size(); ++k) {
            const TcourbeCSV& c = courbes[k];
            QByteArray texte = (nomX + u',' + c.nomY + QStringLiteral("\r\n") + uniteX + u',' + c.uniteY +
                                QStringLiteral("\r\n"))
                                   .toUtf8();
            const auto [debut, fin] = Etendue(c);
            for (int i = debut; i <= fin; ++i)
                texte += Nombre((*c.X)[static_cast<std::size_t>(i)]) + ',' +
                         Nombre((*c.Y)[static_cast<std::size_t>(i)]) + "\r\n";
            const QString fichier = NomFichierCourbe(nom, static_cast<int>(k));
            // A failed file does not stop the loop: the curves after it are still written.
            if (!Ecrit(fichier, texte))
                echecs.append(fichier);
        }
        return echecs;
    }
    const TcourbeCSV& c0 = courbes[0];
    const auto [debut, fin] = Etendue(c0);
    std::vector<const TcourbeCSV*> colonnes;
    for (const TcourbeCSV& c : courbes)
        if (&c == &c0 || MemeAbscisse(c0, c, debut, fin))
            colonnes.push_back(&c);
    QString noms = nomX;
    QString unites = uniteX;
    for (const TcourbeCSV* c : colonnes) {
        noms += u',' + c->nomY;
        unites += u',' + c->uniteY;
    }
    QByteArray texte = (noms + QStringLiteral("\r\n") + unites + QStringLiteral("\r\n")).toUtf8();
    for (int i = debut; i <= fin; ++i) {
        texte += Nombre((*c0.X)[static_cast<std::size_t>(i)]);
        for (const TcourbeCSV* c : colonnes) {
            // The comma comes before the range test, so a missing value leaves an empty field and
            // the later columns stay aligned.
            texte += ',';
            const auto [d, f] = Etendue(*c);
            if (i >= d && i <= f)
                texte += Nombre((*c->Y)[static_cast<std::size_t>(i)]);
        }
        texte += "\r\n";
    }
    if (!Ecrit(nom, texte))
        echecs.append(nom);
    return echecs;
}
