#include "shell/tavmain_python.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/erreurs.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Each line of a list holds this many numbers.
constexpr int nombresParLigne = 11;

// A number as Python reads it: the number writer's text would give NAN or INF, which are no
// Python names.
QByteArray NombrePython(double x)
{
    if (std::isnan(x))
        return QByteArrayLiteral("np.nan");
    if (std::isinf(x))
        return x > 0 ? QByteArrayLiteral("np.inf") : QByteArrayLiteral("-np.inf");
    return ReelVersTextePoint(x).toLatin1();
}

// nom + "List=[" and the n first numbers of the column, eleven a line, then "]".
// colonne: a TVecteur or an uncertainty column, read without giving it storage.
template <typename Colonne>
void EcritListe(QByteArray& script, const QByteArray& nom, const Colonne* colonne, int n)
{
    script += nom + "List=[";
    for (int k = 0; k < n; ++k) {
        script += NombrePython((*colonne)[static_cast<std::size_t>(k)]);
        if (k + 1 < n) {
            script += ',';
            if ((k + 1) % nombresParLigne == 0)
                script += '\n';
        }
    }
    script += "]\n";
}

// The page holds uncertainties for the variable: a column with at least one of its rows given.
bool AvecIncertitudes(const Tpage* page, int index)
{
    if (page == nullptr)
        return false;
    const TcolonneDifferee& incert = page->IncertVar[static_cast<std::size_t>(index)];
    const int n = page->nmes();
    if (n <= 0 || static_cast<int>(incert.size()) < n)
        return false;
    for (int k = 0; k < n; ++k)
        if (!std::isnan(incert[static_cast<std::size_t>(k)]))
            return true;
    return false;
}

// The words Python keeps for itself, and the module the script names np: an array under one of
// these names stops the script or hides numpy from the lines after it.
const QStringList motsReservesPython = {
    QStringLiteral("False"),  QStringLiteral("None"),     QStringLiteral("True"),
    QStringLiteral("and"),    QStringLiteral("as"),       QStringLiteral("assert"),
    QStringLiteral("async"),  QStringLiteral("await"),    QStringLiteral("break"),
    QStringLiteral("class"),  QStringLiteral("continue"), QStringLiteral("def"),
    QStringLiteral("del"),    QStringLiteral("elif"),     QStringLiteral("else"),
    QStringLiteral("except"), QStringLiteral("finally"),  QStringLiteral("for"),
    QStringLiteral("from"),   QStringLiteral("global"),   QStringLiteral("if"),
    QStringLiteral("import"), QStringLiteral("in"),       QStringLiteral("is"),
    QStringLiteral("lambda"), QStringLiteral("nonlocal"), QStringLiteral("not"),
    QStringLiteral("or"),     QStringLiteral("pass"),     QStringLiteral("raise"),
    QStringLiteral("return"), QStringLiteral("try"),      QStringLiteral("while"),
    QStringLiteral("with"),   QStringLiteral("yield"),    QStringLiteral("np")};

// A name Python reads for the quantity's name: letters (Greek ones too) and digits stay, the
// quote, double quote and percent signs a name may hold are spelled out, a reserved word gets a
// final "_". No quantity name holds "_", so a name so made is no other quantity's.
QString NomPythonBrut(const QString& nom)
{
    QString resultat;
    for (const QChar c : nom) {
        if (c == u'\'')
            resultat += QLatin1String("_p");
        else if (c == u'"')
            resultat += QLatin1String("_pp");
        else if (c == u'%')
            resultat += QLatin1String("_pc");
        else if (IsLettre(c) || (c >= u'0' && c <= u'9'))
            resultat += c;
        else
            resultat += u'_';
    }
    if (resultat.isEmpty() || (resultat[0] >= u'0' && resultat[0] <= u'9'))
        resultat.prepend(u'_');
    if (motsReservesPython.contains(resultat))
        resultat += u'_';
    return resultat;
}

// `nom`, or `nom` followed by as many "_" as make it a name not yet taken; then taken.
QString NomLibre(QString nom, QStringList& pris)
{
    while (pris.contains(nom))
        nom += u'_';
    pris << nom;
    return nom;
}

} // namespace

QByteArray TextePython()
{
    const Tpage* page =
        pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    const int n = page ? page->nmes() : 0;

    QByteArray script = "#!/usr/bin/env python3\n"
                        "# -*- coding: utf-8 -*-\n"
                        "import numpy as np\n"
                        "\n"
                        "\n";
    const auto ecrite = [](const Tgrandeur* g) {
        return g != nullptr && g->genreG == Variable && g->fonct &&
               (g->fonct->genreC == g_experimentale || g->fonct->genreC == g_fonction);
    };
    // The arrays' names: the values' first, then those of the uncertainties, none taken twice
    // (the uncertainties of x would else replace a variable named ux).
    std::vector<QString> nomsValeurs(static_cast<std::size_t>(std::max(NbreGrandeurs, 0)));
    QStringList pris;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        if (ecrite(tabGrandeurs[i]) && tabGrandeurs[i]->fonct->genreC == g_experimentale)
            nomsValeurs[static_cast<std::size_t>(i)] = NomLibre(NomPythonBrut(tabGrandeurs[i]->nom), pris);
    }
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (!ecrite(g))
            continue;
        const QByteArray nom = g->nom.toUtf8();
        const QByteArray expression = g->fonct->expression.toUtf8();
        if (g->fonct->genreC == g_experimentale) {
            const QByteArray py = nomsValeurs[static_cast<std::size_t>(i)].toUtf8();
            if (!expression.isEmpty())
                script += "# " + nom + '=' + expression + '\n';
            if (!g->nomUnite().isEmpty())
                script += "# Unit of " + nom + '=' + g->nomUnite().toUtf8() + '\n';
            if (py != nom)
                script += "# " + nom + " is named " + py + " here\n";
            const TVecteur* valeurs = page ? &page->ValeurVar[static_cast<std::size_t>(i)] : nullptr;
            EcritListe(script, py, valeurs, valeurs ? std::min(n, static_cast<int>(valeurs->size())) : 0);
            script += py + "=np.array(" + py + "List)\n\n";
        } else {
            script += "# " + nom + '=' + expression + '\n';
        }
        if (AvecIncertitudes(page, i)) {
            const QByteArray u = NomLibre(NomPythonBrut(u'u' + g->nom), pris).toUtf8();
            script += "# Uncertainties of " + nom + '\n';
            if (u != 'u' + nom)
                script += "# u" + nom + " is named " + u + " here\n";
            EcritListe(script, u, &page->IncertVar[static_cast<std::size_t>(i)], n);
            script += u + "=np.array(" + u + "List)\n\n";
        }
    }
    return script;
}

void ExportePython(const QString& NomFichier)
{
    EcritFichierEntier(NomFichier, TextePython());
}
