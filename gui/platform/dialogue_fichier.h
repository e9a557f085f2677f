#pragma once
// The program's file dialogs show every file by its name alone. The default icon provider of a
// file dialog reads the beginning of each file of a folder to guess its type, on the window's own
// thread when the folder changes: a folder of thousands of recordings, or one on a slow disk,
// froze the dialog for minutes.
#include <QFileIconProvider>
#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>

class QFileDialog;
class QStyle;
class QWidget;

namespace plateforme {

// Icons and types told by the name: a folder, a drive or a file, with the type its extension
// gives. The file is never opened.
class IconesParNom : public QFileIconProvider {
public:
    IconesParNom();
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    // The icons of a drive, a folder and a file, made by `styleIcones_`; asked on the window's
    // thread, where the style draws them.
    mutable QIcon icones_[File + 1];
    mutable const QStyle* styleIcones_ = nullptr;
    // The type of each extension met, from any thread.
    mutable std::mutex verrouTypes_;
    mutable QHash<QString, QString> types_;
};

// The provider the file dialogs share, for the life of the program.
IconesParNom* IconesFichiers();

// The dialog made to show its files by their names, to lay its views out and complete a typed name
// without walking every file of its folder on the window's thread, its views showing the folder as
// read and sorted on a thread of their own (ModeleDossier); before it lists a folder when possible.
void PrepareDialogueFichier(QFileDialog& dialogue);

// The folder to make a file dialog with: `dossier`, or when the caller gives none, the folder of the
// last choice made in a file dialog of the program (none before the first: the dialog's own
// default). A file dialog lists the folder it is made with: made without one then sent to another,
// it would first list the folder the previous dialog left, a big folder for nothing.
QString DossierDialogue(const QString& dossier = {});

// Runs the dialog modally and gives the files chosen, none when it is cancelled; `dossierQuitte`,
// when given, receives the folder it showed as it closed. The folder of the choice is kept for
// `DossierDialogue`, and the folder the dialog was left in is forgotten: a file dialog being made
// lists that folder first, before the one it is made with.
QStringList ExecuteDialogueFichier(QFileDialog& dialogue, QString* dossierQuitte = nullptr);

// A file to open, a file to write, a folder, chosen as with the file dialog's own functions,
// through `ExecuteDialogueFichier`. `filtre`, when given, is the filter first chosen and receives
// the one chosen.
QString FichierAOuvrir(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtres,
                       QString* filtre = nullptr);
QString FichierAEcrire(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtres,
                       QString* filtre = nullptr);
QString DossierAChoisir(QWidget* parent, const QString& titre, const QString& dossier);

// From now on, every file dialog of the program, whoever makes it, is prepared so before it is
// first shown, its files told by their names before its first folder is listed. Needs the
// application object; a second call changes nothing.
void InstalleDialoguesFichiers();

} // namespace plateforme
