#include "graph/nomimagegraphe.h"

#include "model/compile_document.h"
#include "util/tavutil_messages.h"

#include <QFileDialog>
#include <QFileInfo>

QString ChoisitNomImageGraphe(QWidget* parent)
{
    QFileDialog dialogue(parent, QStringLiteral("Save graph"));
    dialogue.setObjectName(QStringLiteral("SaveDialog"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilters(
        {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("PNG (*.png)"), QStringLiteral("Bitmap (*.bmp)")});
    dialogue.selectNameFilter(QStringLiteral("PNG (*.png)"));
    dialogue.setDefaultSuffix(QStringLiteral("png"));
    const QString dossier = NomFichierData.isEmpty() ? QString() : QFileInfo(NomFichierData).absolutePath();
    dialogue.setDirectory(dossier.isEmpty() ? repertoireData : dossier);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    return dialogue.selectedFiles().constFirst();
}
