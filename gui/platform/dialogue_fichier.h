#pragma once
// The program's file dialogs show every file by its name alone. The default icon provider of a
// file dialog reads the beginning of each file of a folder to guess its type, on the window's own
// thread when the folder changes: a folder of thousands of recordings, or one on a slow disk,
// froze the dialog for minutes.
#include <QFileIconProvider>
#include <QHash>
#include <QString>

#include <mutex>

class QFileDialog;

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
    // The type of each extension met, from any thread.
    mutable std::mutex verrouTypes_;
    mutable QHash<QString, QString> types_;
};

// The provider the file dialogs share, for the life of the program.
IconesParNom* IconesFichiers();

// The dialog made to show its files by their names, to lay its views out and complete a typed name
// without walking every file of its folder on the window's thread; before it lists a folder when
// possible.
void PrepareDialogueFichier(QFileDialog& dialogue);

// From now on, every file dialog of the program, whoever makes it, is prepared so before it is
// first shown. Needs the application object; a second call changes nothing.
void InstalleDialoguesFichiers();

} // namespace plateforme
