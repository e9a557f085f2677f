#include "platform/dialogue_fichier.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace plateforme {

namespace {

// Set on a dialog once it was prepared.
constexpr const char* proprieteIcones = "tavIconesParNom";

class PreparationDialogues : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // Polished before it is first shown, once built whole.
        if (evenement->type() == QEvent::Polish)
            if (auto* dialogue = qobject_cast<QFileDialog*>(objet))
                if (!dialogue->property(proprieteIcones).toBool())
                    PrepareDialogueFichier(*dialogue);
        return false;
    }
};

} // namespace

IconesParNom::IconesParNom()
{
    // A folder's own icon would be read from a file inside it.
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon IconesParNom::icon(IconType type) const
{
    return QFileIconProvider::icon(type);
}

QIcon IconesParNom::icon(const QFileInfo& info) const
{
    if (info.isRoot())
        return QFileIconProvider::icon(Drive);
    return QFileIconProvider::icon(info.isDir() ? Folder : File);
}

QString IconesParNom::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (mime.isDefault())
        return info.suffix().isEmpty() ? QStringLiteral("File")
                                       : info.suffix().toUpper() + QStringLiteral(" File");
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

IconesParNom* IconesFichiers()
{
    static IconesParNom icones;
    return &icones;
}

void PrepareDialogueFichier(QFileDialog& dialogue)
{
    dialogue.setIconProvider(IconesFichiers());
    dialogue.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialogue.setProperty(proprieteIcones, true);
}

void InstalleDialoguesFichiers()
{
    static PreparationDialogues* preparation = nullptr;
    if (preparation != nullptr || qApp == nullptr)
        return;
    preparation = new PreparationDialogues(qApp);
    qApp->installEventFilter(preparation);
}

} // namespace plateforme
