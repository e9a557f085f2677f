// The clipboard builder of the copy commands: blocks of text and tables gathered as paragraphs,
// then put on the clipboard as tab-separated plain text for spreadsheets and as rich text with
// tab stops for word processors.
#include "io/formdde.h"

#include "platform/impression.h"
#include "platform/texteriche.h"
#include "reglages/options_reglages.h"

#include <QApplication>
#include <QTextEdit>

#include <algorithm>
#include <array>

namespace {

constexpr int tailleTexte = 10;
constexpr int tailleGrille = 8;
// Rows of a table copied with rows and columns swapped, per block.
constexpr int lignesParBloc = 9;
constexpr std::array<int, 8> tabulations{0, 48, 96, 144, 192, 240, 288, 336};

} // namespace

void TFormDDE::RazRTF()
{
    Editor.clear();
}

void TFormDDE::AjouteMemo(const QTextEdit& Amemo)
{
    AjouteLigneEditeur(QString());
    const QString texte = Amemo.toPlainText();
    if (!texte.isEmpty())
        for (const QString& ligne : texte.split(u'\n'))
            AjouteLigneEditeur(ligne);
    AjouteLigneEditeur(QString());
}

void TFormDDE::AjouteStringList(const QStringList& AstringList)
{
    tailleEditeur_ = tailleTexte;
    AjouteLigneEditeur(QString());
    for (const QString& ligne : AstringList)
        AjouteLigneEditeur(ligne);
}

void TFormDDE::AjouteGrid(const TgrilleTextes& Agrid)
{
    tailleEditeur_ = tailleGrille;
    AjouteLigneEditeur(QString());
    const int lignes = std::max(Agrid.NbreLignes(), 2);
    const int colonnes = Agrid.NbreColonnes();
    auto cellule = [&Agrid](int c, int l) { return l < Agrid.NbreLignes() ? Agrid.Texte(c, l) : QString(); };
    // Row numbers mean nothing to the program the table goes to.
    const bool numeros = colonnes > 0 && (cellule(0, 0).isEmpty() ||
                                          (cellule(0, 0) == QLatin1String("i") && cellule(0, 1).isEmpty()));
    const int premiere = numeros ? 1 : 0;
    if (!permuteTableau) {
        for (int l = 0; l < lignes; ++l) {
            QString texte;
            for (int c = premiere; c < colonnes; ++c)
                texte += cellule(c, l) + u'\t';
            AjouteLigneEditeur(texte);
        }
    } else {
        for (int debut = 0; debut < lignes; debut += lignesParBloc) {
            const int fin = std::min(debut + lignesParBloc, lignes);
            for (int c = premiere; c < colonnes; ++c) {
                QStringList cellules;
                for (int l = debut; l < fin; ++l)
                    cellules << cellule(c, l);
                AjouteLigneEditeur(cellules.join(u'\t'));
            }
        }
    }
    AjouteLigneEditeur(QString());
    tailleEditeur_ = tailleTexte;
}

void TFormDDE::EnvoieRTF()
{
    QStringList lignes;
    for (const plateforme::TparagrapheRTF& p : Editor)
        lignes << p.texte;
    plateforme::CopieTexteRiche(lignes.join(u'\n'),
                                plateforme::TexteRTF(Editor, QApplication::font().family(), tabulations));
}

void CopieBlocsRTF(const std::function<void(TFormDDE&)>& blocs)
{
    std::unique_ptr<TFormDDE> locale;
    TFormDDE* dde = FormDDE;
    if (dde == nullptr) {
        locale = std::make_unique<TFormDDE>();
        dde = locale.get();
    }
    dde->RazRTF();
    blocs(*dde);
    dde->EnvoieRTF();
}
