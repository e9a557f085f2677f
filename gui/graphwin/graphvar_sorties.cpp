// The graphs of the window handed to the outside: the printer, the clipboard, image files and
// the LaTeX export.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "graph/graphetav.h"
#include "graph/nomimagegraphe.h"
#include "model/compile_document.h"
#include "platform/impression.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"

#include <QPrinter>

namespace {

// Shares of the printable page height a graph takes.
constexpr double hauteurPaysage = 0.9;
constexpr double hauteurPortraitDocument = 0.32;
constexpr double hauteurPortraitGraphe = 0.43;

bool ImprimantePaysage()
{
    return Imprimante().pageLayout().orientation() == QPageLayout::Landscape;
}

} // namespace

QString NomFichierSuffixe(const QString& NomFichier, const QString& suffixe)
{
    // Both separators count: names typed on another system keep their folders.
    // The suffix goes before the extension: a dot inside the name (run.1.png) is part of the name,
    // and the second graph's file must not read as another name (run2.1.png).
    const qsizetype dossier = std::max(NomFichier.lastIndexOf(u'/'), NomFichier.lastIndexOf(u'\\'));
    const qsizetype point = NomFichier.lastIndexOf(u'.');
    if (point <= dossier)
        return NomFichier + suffixe;
    return NomFichier.left(point) + suffixe + NomFichier.mid(point);
}

void TFgrapheVariab::ImprimerGraphe(int& bas)
{
    const double part = ImprimantePaysage() ? hauteurPaysage : hauteurPortraitDocument;
    for (int i = 1; i <= 3; ++i) {
        if (!PaintBox(i)->isVisibleTo(this))
            continue;
        PrepareGraphe(i);
        VersImprimanteGraphe(*Graphes[static_cast<std::size_t>(i)], part, bas);
        // The graph was scaled to the paper: the screen gets its own scale back.
        InvalideGraphe(i);
    }
}

void TFgrapheVariab::CopierItemClick()
{
    TgrapheTav& G = *GrapheCourant;
    PrepareGraphe(indexGrCourant);
    if (!G.grapheOK)
        return;
    G.VersPressePapier(formatCopieGraphe);
    InvalideGraphe(indexGrCourant);
}

void TFgrapheVariab::VersLatex(const QString& NomFichier)
{
    for (int i = 1; i <= 3; ++i) {
        TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
        if (!PaintBox(i)->isVisibleTo(this))
            continue;
        PrepareGraphe(i);
        if (!G.grapheOK)
            continue;
        G.VersLatex(NomFichier, QChar(u'0' + i));
        InvalideGraphe(i);
    }
}

void TFgrapheVariab::EnregistrerGrapheItemClick()
{
    PrepareGraphe(1);
    if (!Graphes[1]->grapheOK)
        return;
    const QString nom = ChoisitNomImageGraphe(this);
    if (nom.isEmpty())
        return;

    // The graph refuses, with its message, a name it cannot write; the others are not tried.
    const auto ecrit = [this](int i, const QString& fichier) {
        PrepareGraphe(i);
        const bool ecrit = Graphes[static_cast<std::size_t>(i)]->VersFichier(fichier);
        InvalideGraphe(i);
        return ecrit;
    };
    if (!ecrit(1, nom))
        return;
    if (ui->UngrapheItem->isChecked() && ui->ResidusItem->isChecked() && !ecrit(3, NomFichierSuffixe(nom, "R")))
        return;
    if (ui->DeuxGraphesVert->isChecked() && !ecrit(2, NomFichierSuffixe(nom, "2")))
        return;
    if (ui->DeuxGraphesHoriz->isChecked())
        ecrit(3, NomFichierSuffixe(nom, "3"));
}

void TFgrapheVariab::ImprimeGrItemClick()
{
    if (!Graphes[1]->grapheOK)
        return;
    const bool deux = PaintBox(2)->isVisibleTo(this);
    if (deux && !ConfirmeOuiNon(QStringLiteral("Printing graph"), 0))
        return;
    if (!ImprimantePrete(this))
        return;
    try {
        int y = 0;
        if (deux) {
            DebutImpression(poPortrait, y);
            for (int i = 1; i <= 3; ++i)
                if (PaintBox(i)->isVisibleTo(this) &&
                    !VersImprimanteGraphe(*Graphes[static_cast<std::size_t>(i)], hauteurPortraitGraphe, y))
                    throw EInOutError(QString());
        } else {
            const bool paysage = ImprimantePaysage();
            DebutImpression(paysage ? poLandscape : poPortrait, y);
            if (!VersImprimanteGraphe(*Graphes[1], paysage ? hauteurPaysage : hauteurPortraitGraphe, y))
                throw EInOutError(QString());
        }
        FinImpression();
    } catch (const std::exception& erreur) {
        // A graph that failed has said why; other errors are told here. The job is dropped.
        if (PeintreImpression() != nullptr) {
            Imprimante().abort();
            FinImpression();
        }
        const auto* tav = dynamic_cast<const EErreur*>(&erreur);
        const QString texte = tav != nullptr ? tav->message() : QString::fromLocal8Bit(erreur.what());
        if (!texte.isEmpty())
            AfficheMessage(texte);
    }
    for (int i = 1; i <= 3; ++i)
        InvalideGraphe(i);
}
