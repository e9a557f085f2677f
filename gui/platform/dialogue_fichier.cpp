#include "platform/dialogue_fichier.h"

#include "platform/completeur_fichiers.h"
#include "platform/modele_dossier.h"

#include <QApplication>
#include <QChildEvent>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMimeDatabase>
#include <QStyle>
#include <QThread>
#include <QTreeView>

namespace plateforme {

namespace {

// Set on a dialog once it was prepared.
constexpr const char* proprieteIcones = "tavIconesParNom";
// Set on a dialog once its file model tells the files by their names.
constexpr const char* proprieteModele = "tavModeleParNom";

// The folder of the last choice made in a file dialog; the window's thread alone reaches it.
QString& DossierRetenu()
{
    static QString dossier;
    return dossier;
}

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
        // A dialog lists the folder it is made with while it is being built, after its file model
        // and before the end of its making: its model is given the provider as its first views
        // come, while the dialog itself is not whole yet.
        if (evenement->type() == QEvent::ChildAdded && objet->isWidgetType())
            if (auto* dialogue = qobject_cast<QFileDialog*>(objet))
                if (!dialogue->property(proprieteModele).toBool())
                    if (auto* modele =
                            dialogue->findChild<QFileSystemModel*>(QString(), Qt::FindDirectChildrenOnly)) {
                        dialogue->setProperty(proprieteModele, true);
                        modele->setIconProvider(IconesFichiers());
                    }
        return false;
    }
};

// The list of the dialog's List mode measures every name it holds each time the folder's files come
// in or are sorted, even while the Detail mode hides it: a folder of a hundred thousand files kept
// the window's thread busy for a second. Hidden, it gives every name the size of the first; shown,
// it measures them a batch at a time between the events.
class ListeCachee : public QObject {
public:
    using QObject::QObject;

    static void Suit(QListView& liste)
    {
        liste.setLayoutMode(QListView::Batched);
        liste.setUniformItemSizes(!liste.isVisible());
        liste.installEventFilter(new ListeCachee(&liste));
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Show || evenement->type() == QEvent::Hide)
            static_cast<QListView*>(objet)->setUniformItemSizes(evenement->type() == QEvent::Hide);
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
    if ((type != Drive && type != Folder && type != File) || qApp == nullptr ||
        QThread::currentThread() != qApp->thread())
        return QFileIconProvider::icon(type);
    // The style draws an icon anew at each call: a drive, a folder and a file are asked for each
    // row shown and each entry the dialog's file model takes in. Made once for the style in use.
    const QStyle* style = QApplication::style();
    if (style != styleIcones_) {
        icones_[Drive] = QFileIconProvider::icon(Drive);
        icones_[Folder] = QFileIconProvider::icon(Folder);
        icones_[File] = QFileIconProvider::icon(File);
        styleIcones_ = style;
    }
    return icones_[type];
}

QIcon IconesParNom::icon(const QFileInfo& info) const
{
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString IconesParNom::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    // The dialog asks for each file of a folder, on its own thread and on the window's: the files
    // of a recorder's folder differ by their numbers alone, and a name tells its type as the names
    // of its kind do. A cache that grew too long starts again.
    // The kind: the name with each run of digits before its first dot made one '#'.
    const QString nom = info.fileName();
    const qsizetype point = nom.indexOf(u'.');
    const qsizetype base = point < 0 ? nom.size() : point;
    QString genre;
    genre.reserve(nom.size());
    bool chiffres = false;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const bool chiffre = i < base && nom.at(i).isDigit();
        if (!chiffre)
            genre += nom.at(i);
        else if (!chiffres)
            genre += u'#';
        chiffres = chiffre;
    }
    {
        const std::lock_guard verrou(verrouTypes_);
        if (const auto trouve = types_.constFind(genre); trouve != types_.cend())
            return *trouve;
    }
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    QString type;
    if (mime.isDefault())
        type = info.suffix().isEmpty() ? QStringLiteral("File")
                                       : info.suffix().toUpper() + QStringLiteral(" File");
    else
        type = mime.comment().isEmpty() ? mime.name() : mime.comment();
    const std::lock_guard verrou(verrouTypes_);
    if (types_.size() >= 4096)
        types_.clear();
    types_.insert(genre, type);
    return type;
}

IconesParNom* IconesFichiers()
{
    static IconesParNom icones;
    return &icones;
}

QString DossierDialogue(const QString& dossier)
{
    return dossier.isEmpty() ? DossierRetenu() : dossier;
}

void PrepareDialogueFichier(QFileDialog& dialogue)
{
    dialogue.setIconProvider(IconesFichiers());
    dialogue.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialogue.setProperty(proprieteIcones, true);
    if (auto* liste = dialogue.findChild<QListView*>(QStringLiteral("listView")))
        ListeCachee::Suit(*liste);
    // The rows of the Detail mode are all of one height: it need not measure each.
    auto* details = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (details)
        details->setUniformRowHeights(true);
    // The views show the folder as read by names on a thread of its own; the columns keep the
    // widths and the sort they were given.
    if (details && dialogue.proxyModel() == nullptr &&
        dialogue.findChild<QFileSystemModel*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QByteArray colonnes = details->header()->saveState();
        dialogue.setProxyModel(new ModeleDossier(&dialogue));
        details->header()->restoreState(colonnes);
    }
    if (auto* nom = dialogue.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        // The dialog's own completer, put aside from the name field, still follows the views'
        // rows with the folder's path as its prefix: it matched every name of the folder on the
        // window's thread each time rows came in or were sorted. It is given no rows.
        for (QCompleter* ancien : dialogue.findChildren<QCompleter*>())
            if (qobject_cast<CompleteurFichiers*>(ancien) == nullptr && ancien->model() != nullptr &&
                (ancien->model() == dialogue.proxyModel() ||
                 qobject_cast<QFileSystemModel*>(ancien->model()) != nullptr))
                ancien->setModel(nullptr);
        nom->setCompleter(new CompleteurFichiers(dialogue, *nom));
    }
}

QStringList ExecuteDialogueFichier(QFileDialog& dialogue, QString* dossierQuitte)
{
    // The choice as the dialog hands it over when accepted.
    QStringList choix;
    const QMetaObject::Connection suivi =
        QObject::connect(&dialogue, &QFileDialog::filesSelected, &dialogue,
                         [&choix](const QStringList& fichiers) { choix = fichiers; });
    if (dialogue.exec() != QDialog::Accepted)
        choix.clear();
    QObject::disconnect(suivi);
    if (dossierQuitte)
        *dossierQuitte = dialogue.directory().absolutePath();
    if (!choix.isEmpty()) {
        // The folder of the file chosen, or the chosen folder itself.
        const QFileInfo choisi(choix.constFirst());
        DossierRetenu() =
            dialogue.fileMode() == QFileDialog::Directory ? choisi.absoluteFilePath() : choisi.absolutePath();
    }
    // The dialog's folder is the one Qt keeps: an empty one is forgotten, and no other is listed.
    dialogue.setDirectory(QString());
    return choix;
}

namespace {

QString Choisit(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtres,
                QString* filtre, QFileDialog::FileMode mode, QFileDialog::AcceptMode acceptation)
{
    QFileDialog dialogue(parent, titre, DossierDialogue(dossier), filtres);
    dialogue.setAcceptMode(acceptation);
    dialogue.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialogue.setOption(QFileDialog::ShowDirsOnly);
    if (filtre && !filtre->isEmpty())
        dialogue.selectNameFilter(*filtre);
    const QStringList choix = ExecuteDialogueFichier(dialogue);
    if (filtre && !choix.isEmpty())
        *filtre = dialogue.selectedNameFilter();
    return choix.value(0);
}

} // namespace

QString FichierAOuvrir(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtres,
                       QString* filtre)
{
    return Choisit(parent, titre, dossier, filtres, filtre, QFileDialog::ExistingFile,
                   QFileDialog::AcceptOpen);
}

QString FichierAEcrire(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtres,
                       QString* filtre)
{
    return Choisit(parent, titre, dossier, filtres, filtre, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

QString DossierAChoisir(QWidget* parent, const QString& titre, const QString& dossier)
{
    return Choisit(parent, titre, dossier, QString(), nullptr, QFileDialog::Directory,
                   QFileDialog::AcceptOpen);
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
