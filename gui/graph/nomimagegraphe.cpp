/*
 * Runs Qt's own save dialog rather than the system's, set up for three picture formats, and hands
 * the result back as one path. The start folder is that of the document file if it has a name,
 * else the data folder.
 */
#include "graph/nomimagegraphe.h"

#include "model/compile_document.h"
#include "platform/dialogue_fichier.h"
#include "util/tavutil_messages.h"

#include <QFileDialog>
#include <QFileInfo>

QString ChoisitNomImageGraphe(QWidget* parent)
{
    const QString dossier = NomFichierData.isEmpty() ? QString() : QFileInfo(NomFichierData).absolutePath();
    QFileDialog dialogue(parent, QStringLiteral("Save graph"),
                         plateforme::DossierDialogue(dossier.isEmpty() ? repertoireData : dossier));
    dialogue.setObjectName(QStringLiteral("SaveDialog"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilters(
        {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("PNG (*.png)"), QStringLiteral("Bitmap (*.bmp)")});
    dialogue.selectNameFilter(QStringLiteral("PNG (*.png)"));
    // Completes a name typed without an extension.
    dialogue.setDefaultSuffix(QStringLiteral("png"));
    // value(0) turns an empty list into an empty string, which is how a cancelled dialog reaches
    // the caller.
    return plateforme::ExecuteDialogueFichier(dialogue).value(0);
}
