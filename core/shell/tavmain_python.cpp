#include "shell/tavmain_python.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/erreurs.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <cmath>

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
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g == nullptr || g->genreG != Variable || !g->fonct)
            continue;
        const TgenreCalcul genre = g->fonct->genreC;
        if (genre != g_experimentale && genre != g_fonction)
            continue;
        const QByteArray nom = g->nom.toUtf8();
        const QByteArray expression = g->fonct->expression.toUtf8();
        if (genre == g_experimentale) {
            if (!expression.isEmpty())
                script += "# " + nom + '=' + expression + '\n';
            if (!g->nomUnite().isEmpty())
                script += "# Unit of " + nom + '=' + g->nomUnite().toUtf8() + '\n';
            const TVecteur* valeurs = page ? &page->ValeurVar[static_cast<std::size_t>(i)] : nullptr;
            EcritListe(script, nom, valeurs, valeurs ? std::min(n, static_cast<int>(valeurs->size())) : 0);
            script += nom + "=np.array(" + nom + "List)\n\n";
        } else {
            script += "# " + nom + '=' + expression + '\n';
        }
        if (AvecIncertitudes(page, i)) {
            script += "# Uncertainties of " + nom + '\n';
            EcritListe(script, 'u' + nom, &page->IncertVar[static_cast<std::size_t>(i)], n);
            script += 'u' + nom + "=np.array(u" + nom + "List)\n\n";
        }
    }
    return script;
}

void ExportePython(const QString& NomFichier)
{
    EcritFichierEntier(NomFichier, TextePython());
}
