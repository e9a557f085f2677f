// The "MathPlayer" tab of the quantities window: the formulas of the document written as a
// MathML page, which the desktop's web browser renders.
#include "shell/valeurs.h"

#include "ui_valeurs.h"

#include "shell/mathml_Presentation.h"
#include "shell/mosaique.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

enum : int { ongletExp = 2, ongletMath = 3 };

// How this program shows its formulas, and where to get a browser that renders MathML.
const QString pageAideMathML = QStringLiteral("https://www.tavinexo.org/mathml.html");

// A missing user interface counts as a failed opening, so each caller needs only one message for
// both cases.
bool Ouvre(const QString& adresse)
{
    TinterfaceUtilisateur* utilisateur = InterfaceUtilisateur();
    return utilisateur != nullptr && utilisateur->ouvreDocument(adresse);
}

} // namespace

void TFValeurs::AfficheMathML()
{
    ConstruitPageMathML();
    const QString nom = FichierPageMathML();
    if (nom.isEmpty()) {
        // The pane is cleared on both failure paths, so that no link to an earlier page stays
        // beside the error.
        ui->WebBrowser1->clear();
        AfficheErreur(
            QStringLiteral("Unable to write the page of the formulas: no temporary folder could be made."),
            0);
        return;
    }
    try {
        QDir().mkpath(QFileInfo(nom).absolutePath());
        SauvePageMathML(nom);
    } catch (const EInOutError& e) {
        ui->WebBrowser1->clear();
        AfficheErreur(nom + QStringLiteral(": ") + e.message(), 0);
        return;
    }
    // The link needs the file as a URL, while the reader sees the native path. Both are
    // HTML-escaped because a folder name may hold a character such as &. The two-argument arg()
    // replaces both markers in one pass, so a "%2" inside the path is not taken for a marker.
    const QString lien = QUrl::fromLocalFile(nom).toString();
    ui->WebBrowser1->setHtml(
        QStringLiteral("<p>The formulas of the document are shown in the web browser.</p>"
                       "<p><a href=\"%1\">%2</a></p>")
            .arg(lien.toHtmlEscaped(), QDir::toNativeSeparators(nom).toHtmlEscaped()));
    // The link is already in the pane at this point, so when no browser opens, the message comes
    // on top of a path the user can still read there.
    if (!Ouvre(nom))
        AfficheMessage(
            QStringLiteral(
                "Unable to show %1: no web browser could open it. Open the file in a browser yourself.")
                .arg(QDir::toNativeSeparators(nom)));
}

void TFValeurs::BitBtn1Click()
{
    if (!Ouvre(pageAideMathML))
        AfficheMessage(
            QStringLiteral(
                "Unable to open %1: check the connection to the Internet, or open it in a web browser.")
                .arg(pageAideMathML));
}

void TFValeurs::Button1Click()
{
    MontreFeuillet(ongletExp, true);
    MontreOnglet(ui->Feuillets, ongletMath, false);
}
