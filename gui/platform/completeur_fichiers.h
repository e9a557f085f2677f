#pragma once
// Completion of the name typed in a file dialog, from a list of the names of the typed folder read
// on a thread of its own. The dialog's own completer walks its file model row by row on the
// window's thread at each key: in a folder of a hundred thousand recordings, typing waited.
#include <QCompleter>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QFileDialog;
class QLineEdit;
class QStringListModel;

namespace plateforme {

class CompleteurFichiers : public QCompleter {
    Q_OBJECT
public:
    // Completes in `dialogue`'s name field, offering its folders and the files its chosen filter
    // shows; a typed path is completed in the folder it names.
    CompleteurFichiers(QFileDialog& dialogue, QLineEdit& nom);

    // The last path component: the part completed.
    QStringList splitPath(const QString& chemin) const override;
    // The name chosen, as a path from the dialog's folder or after the folder typed.
    QString pathFromIndex(const QModelIndex& index) const override;

private:
    // The absolute folder `chemin` names its last component in, and the text typed before that
    // component.
    struct Dossier {
        QString absolu;
        QString tape;
    };
    Dossier DossierDe(const QString& chemin) const;
    // Keeps the names to those of the folder `texte` is typed in, reading them when they are not.
    void Suit(const QString& texte);
    void Recoit(const QString& dossier, quint64 demande, const QStringList& noms);

    QFileDialog& dialogue_;
    QLineEdit& nom_;
    QStringListModel* noms_;
    QString dossierListe_;
    QString dossierDemande_;
    // The number of the last listing asked for: an older one stops and its answer is dropped.
    std::shared_ptr<std::atomic<quint64>> courante_;
};

} // namespace plateforme
